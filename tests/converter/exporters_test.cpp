// Small documents shaped like what common exporters write (Blender's OBJ,
// Maya's and 3ds Max's COLLADA), each checked down to the positions that come
// out, and the warnings of models that would show nothing.
#include "shipped.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Each successful run ends its output with this line, so the tests append it to the warnings they
// expect and compare the whole output; any extra line then fails the test.
const std::string kDone = "Conversion completed!\n";

// The positions of a mesh's triangle corners, in index order.
std::vector<std::vector<float>> corners(const PwnMesh& mesh) {
    // One entry per index, not per vertex: a vertex shared by two triangles appears once for each,
    // so the result holds three entries for each triangle in drawing order.
    std::vector<std::vector<float>> out;
    for (uint32_t index : mesh.indices) {
        // Only the first three floats of the vertex are taken as its position; any further floats
        // of the vertex are left out of the comparison.
        const float* v = mesh.vertex(index);
        out.push_back({v[0], v[1], v[2]});
    }
    return out;
}

using Corners = std::vector<std::vector<float>>;

// Blender 3.4's OBJ export with Triangulated Mesh: a "usemtl" for each
// material of an object, and an "o" for each object or (with object and
// material groups) a "g" for each object and each of its materials. The
// model is written as the triangles alone would be, with one warning.
TEST(ObjExporters, BlendersObjectsAndMaterialsAreCountedAndLeftOut) {
    // The named text is passed to NamesLeftOut to build the one warning expected ahead of kDone;
    // corners is the whole expected position list.
    struct Case {
        const char* fixture;
        std::string named;
        Corners corners;
    } cases[] = {
        {"blender_triangulated.obj",
         "2 materials (usemtl) and 2 objects or groups (o, g) that the file names were",
         {{1, 0, 1},
          {-1, 0, -1},
          {-1, 0, 1},
          {1, 0, 1},
          {1, 0, -1},
          {-1, 0, -1},
          {3, 0, 0},
          {4, 0, 0},
          {3, 1, 0}}},
        {"blender_groups.obj",
         "2 materials (usemtl) and 3 objects or groups (o, g) that the file names were",
         {{1, 0, 1}, {-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}}},
    };
    for (const Case& c : cases) {
        MeshwrightRun run;
        PwnFile file = ConvertFixture(c.fixture, run);
        // Comparing the full output proves the left-out names give exactly one warning and nothing
        // else is printed.
        EXPECT_EQ(run.out, NamesLeftOut(c.named) + kDone) << c.fixture;
        ASSERT_EQ(file.materials.size(), 1u) << c.fixture;
        EXPECT_EQ(file.materials[0].name, "DefaultMaterial") << c.fixture;
        ASSERT_EQ(file.meshes.size(), 1u) << c.fixture;
        EXPECT_EQ(file.meshes[0].name, "TriMesh") << c.fixture;
        // In the first fixture, the first two triangles form the square at y = 0 and the third
        // lies apart at x from 3 to 4; though the objects' names are left out, their triangles all
        // stay in the one mesh.
        EXPECT_EQ(corners(file.meshes[0]), c.corners) << c.fixture;
        // Nine floats are written for each vertex here; the models without triangles below expect
        // zero, since there no vertex was assembled.
        EXPECT_EQ(file.meshes[0].floatsPerVertex, 9u) << c.fixture;
    }
}

TEST(ObjExporters, ObjectLinesExponentsAndLinesChangeNoPosition) {
    MeshwrightRun run;
    PwnFile file = ConvertFixture("exporter.obj", run);
    EXPECT_EQ(run.out, NamesLeftOut("1 material (usemtl) and 1 object or group (o, g) that the "
                                    "file names were") +
                           kDone)
        << "the empty middles of a//c pass in silence";
    ASSERT_EQ(file.meshes.size(), 1u);
    EXPECT_EQ(file.meshes[0].vertexCount, 3u) << "\"o Cover\" adds no vertex";
    // Vector equality compares floats with ==, so -0.0f matches a zero of either sign, while
    // -1e-6f must come out as exactly the float nearest that literal.
    EXPECT_EQ(corners(file.meshes[0]), (Corners{{1, 0, -1e-6f}, {0, 0.25f, 0}, {-0.0f, 0, 1.5f}}));
}

// An 'e' or a '+' is part of a number only where strtof reads it within the
// word (2.5e1, 1e+1, +4); a word that holds one elsewhere is not one number,
// and is refused where a face takes it.
TEST(ObjExporters, AnEOrPlusOutsideANumberMakesAWordThatIsNone) {
    struct Case {
        const char* line;
        const char* word;
    } cases[] = {
        {"v 1 2 e", "e"},     {"v 1 2 +", "+"},     {"v 1 e 2", "e"},
        {"v +4 2e 3", "2e"},  {"v 4 2 3E+", "3E+"}, {"v 1.2.e3 0 0", "1.2.e3"},
        {"v .e5 0 0", ".e5"}, {"v 2.e 0 0", "2.e"}, {"v 2.5e1+ 0 0", "2.5e1+"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RefusedOverAnOldOutput("stray.obj",
                                         std::string(c.line) + "\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"),
                  "The word " + std::string(c.word) +
                      " on line 1 is not a number: a model cannot be drawn from it\n")
            << c.line;
    }
    // Exponents inside the word still parse: 2.5e1 gives 25, -1E-1 gives -0.1f and 1e+1 gives 10,
    // all on the first vertex.
    MeshwrightRun run =
        ConvertTextWithShippedRules("stray.obj", "v 2.5e1 -1E-1 1e+1\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(corners(ReadOutput(run).meshes.at(0))[0], (std::vector<float>{25, -0.1f, 10}));
}

TEST(ObjExporters, NegativeIndicesCountBackFromTheLastEntry) {
    MeshwrightRun run;
    PwnFile file = ConvertFixture("relative_indices.obj", run);
    ASSERT_EQ(file.meshes.size(), 1u);
    // Six corners make two triangles, the second repeating positions by counting back from the
    // last one read.
    EXPECT_EQ(corners(file.meshes[0]),
              (Corners{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}}));
    // With three positions read, -1 is the third and -3 the first, so -4 and -9 reach before the
    // first; 0 names none, since OBJ counts from 1.
    for (auto [face, index] :
         {std::pair{"f -4 -1 -2\n", "-4"}, {"f 0 1 2\n", "0"}, {"f 1 2 -9\n", "-9"}}) {
        MeshwrightRun bad = ConvertTextWithShippedRules("bad.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n" +
                                                                       std::string(face));
        EXPECT_EQ(bad.status, 1) << face;
        EXPECT_EQ(bad.out, "A face names a vertex position that does not exist\nThe face on "
                           "line 4 names position " +
                               std::string(index) + "; 3 were read before it\n")
            << face;
    }
}

// A file of OBJ statements that make no triangle (a file of comments and
// blanks only holds no statement and is refused, see cli_test.cpp).
TEST(ObjExporters, ModelsWithoutTrianglesWarnButComplete) {
    struct Case {
        const char* text;
        // The face of two corners adds its own warning; the other cases expect only the warning
        // that no triangles were written.
        std::string before; // the warnings before the last
    } cases[] = {
        {" \n# only a comment\nmtllib model.mtl\n", ""},
        {"junk\n\x01\x02\ns off\n", ""},
        {"v 0 0 0\nv 1 0 0\nl 1 2\np 1\n", ""},
        {"# positions only\nv 1 2 3\n", ""},
        {"v 0 0 0\nvn 0 0 1\nvt 1 1\nf 1//1 1//1\n",
         "Warning: 1 \"f\" line of fewer than three corners was left out (line 4 has 2 "
         "corners)\n"},
    };
    for (const auto& [text, before] : cases) {
        MeshwrightRun run = ConvertTextWithShippedRules("empty.obj", text);
        EXPECT_EQ(run.status, 0) << text;
        EXPECT_EQ(run.out, before + "Warning: no triangles were written\n" + kDone) << text;
        PwnFile file = ReadOutput(run);
        ASSERT_EQ(file.meshes.size(), 1u) << text;
        // One mesh is still written, empty, rather than none.
        EXPECT_EQ(file.meshes[0].vertexCount, 0u) << text;
        EXPECT_EQ(file.meshes[0].floatsPerVertex, 0u) << text << ": no vertex was assembled";
    }
}

TEST(DaeExporters, EffectsWithOnlyAnIdAndNodesNamedApartFromTheirGeometry) {
    MeshwrightRun run;
    PwnFile file = ConvertFixture("dae_maya_like.dae", run);
    // Only the centimetre warning may appear; the camera's node and the effect without a name add
    // none.
    EXPECT_EQ(Warnings(run), std::vector<std::string>{kCentimetreWarning}) << run.out;
    ASSERT_EQ(file.materials.size(), 1u);
    // The effect has no name, so its id names the material.
    EXPECT_EQ(file.materials[0].name, "blinn3-fx") << "named by the effect's id";
    EXPECT_FLOAT_EQ(file.materials[0].diffuse[0], 0.8f);
    EXPECT_FLOAT_EQ(file.materials[0].diffuse[1], 0.4f);
    EXPECT_FLOAT_EQ(file.materials[0].diffuse[2], 0.2f);
    ASSERT_EQ(file.meshes.size(), 1u);
    const PwnMesh& mesh = file.meshes[0];
    EXPECT_EQ(mesh.name, "wedgeShape");
    EXPECT_EQ(mesh.material, std::optional<uint32_t>(0))
        << "the symbol blinn3SG, bound to the material blinn3 of the effect blinn3-fx";
    EXPECT_EQ(corners(mesh), (Corners{{-1e-6f, 0, 15},
                                      {25, -0.0375f, 0},
                                      {0, 1, -7.5f},
                                      {0, 1, -7.5f},
                                      {25, -0.0375f, 0},
                                      {100, 0.002f, -0.0f}}));
    // The node "wedge" places "wedgeShape" by its <instance_geometry>; the
    // camera's node places nothing.
    ASSERT_EQ(file.nodes.size(), 1u);
    EXPECT_EQ(file.nodes[0].mesh, 0u);
    // The node's translation is read from the fixture and applied to the node, not to the
    // positions above.
    EXPECT_EQ(std::vector<float>(file.nodes[0].translation, file.nodes[0].translation + 3),
              (std::vector<float>{1.5f, -2, 0.325f}));
}

TEST(DaeExporters, NodesPlacedByAMatrix) {
    MeshwrightRun run;
    PwnFile file = ConvertFixture("dae_blender_like.dae", run);
    ASSERT_EQ(file.materials.size(), 1u);
    EXPECT_EQ(file.materials[0].name, "Material-effect");
    ASSERT_EQ(file.meshes.size(), 1u);
    EXPECT_EQ(file.meshes[0].name, "Plane");
    const float* first = file.meshes[0].vertex(file.meshes[0].indices[0]);
    // The plane lies in z = 0, and the three floats after the first position are 0, 0, 1.
    EXPECT_EQ(std::vector<float>(first, first + 6), (std::vector<float>{1, -1, 0, 0, 0, 1}));
    EXPECT_EQ(corners(file.meshes[0]),
              (Corners{{1, -1, 0}, {-1, 1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}));
    // Translation (2, 0, -1.5), a quarter turn about z, scale 3.
    ASSERT_EQ(file.nodes.size(), 1u);
    const PwnNode& node = file.nodes[0];
    // The matrix is split into three tagged parts, in this order.
    EXPECT_EQ(node.tags, (std::vector<std::string>{"rota", "tran", "scal"}));
    EXPECT_EQ(std::vector<float>(node.translation, node.translation + 3),
              (std::vector<float>{2, 0, -1.5f}));
    EXPECT_EQ(std::vector<float>(node.scale, node.scale + 3), (std::vector<float>{3, 3, 3}));
    // The rotation is kept as the axis (0, 0, 1) and an angle in radians, here a quarter turn; the
    // tolerance allows for the split of the matrix not being exact.
    EXPECT_NEAR(node.rotation[0], 0, 1e-6);
    EXPECT_NEAR(node.rotation[1], 0, 1e-6);
    EXPECT_NEAR(node.rotation[2], 1, 1e-6);
    EXPECT_NEAR(node.rotation[3], 3.14159265f / 2, 1e-6);
}

TEST(DaeExporters, EachTrianglesOfAMeshBecomesAMeshPlacedWithTheFirst) {
    MeshwrightRun run;
    PwnFile file = ConvertFixture("dae_two_triangles.dae", run);
    EXPECT_TRUE(Printed(run, "Warning: mesh Box01: 1 elements other than <triangles> were not "
                             "converted\n"))
        << run.out;
    // Searching again past the first "Warning" and finding none proves the non-triangle element
    // gives the only warning.
    EXPECT_EQ(run.out.find("Warning", run.out.find("Warning") + 1), std::string::npos) << run.out;
    ASSERT_EQ(file.materials.size(), 2u);
    ASSERT_EQ(file.meshes.size(), 2u);
    EXPECT_EQ(file.meshes[0].name, "Box01");
    EXPECT_EQ(file.meshes[0].material, std::optional<uint32_t>(0));
    // The first <triangles> holds one triangle and the second two; each becomes its own mesh with
    // its own material, the second named with ".2".
    EXPECT_EQ(corners(file.meshes[0]), (Corners{{0, 0, 0}, {1, 0, 0}, {0.5f, 0.5f, 1}}));
    EXPECT_EQ(file.meshes[1].name, "Box01.2");
    EXPECT_EQ(file.meshes[1].material, std::optional<uint32_t>(1));
    EXPECT_EQ(
        corners(file.meshes[1]),
        (Corners{{1, 0, 0}, {1, 1, 0}, {0.5f, 0.5f, 1}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}}));
    ASSERT_EQ(file.nodes.size(), 1u);
    const PwnNode& node = file.nodes[0];
    EXPECT_EQ(node.mesh, 0u);
    EXPECT_FLOAT_EQ(node.translation[2], -19.685f);
    // The second part hangs below the first node rather than standing beside it.
    ASSERT_EQ(node.children.size(), 1u) << "the second part hangs below the first";
    EXPECT_EQ(node.children[0].mesh, 1u);
    EXPECT_TRUE(node.children[0].tags.empty()) << "with no transform of its own";
}

TEST(DaeExporters, AGeometryWhoseNameIsTakenIsNamedByItsId) {
    std::string base = ReadFileText(Fixture("dae_base.dae"));
    std::size_t from = base.find("<geometry"), to = base.find("</library_geometries>");
    std::string geometry = base.substr(from, to - from);
    std::string second = geometry;
    // The first "tri-mesh", eight characters, becomes "tri-copy", so the copied geometry keeps the
    // name "tri" but has an id of its own.
    second.replace(second.find("tri-mesh"), 8, "tri-copy");
    std::string text = base.substr(0, to) + second + base.substr(to);
    // Twenty-eight is the length of the node tag replaced, so the whole opening tag is swapped for
    // one placing the copied geometry.
    text.replace(text.find("<node id=\"c\" name=\"nothing\">"), 28,
                 "<node id=\"c\" name=\"x\"><instance_geometry url=\"#tri-copy\"/>");
    // The nodes "a" and "b" place tri through what they instance, as any node
    // of a document that instances geometries.
    for (const char* node : {"<node id=\"a\" name=\"tri\">", "<node id=\"b\" name=\"tri\">"}) {
        // Each instance is inserted right after the node's opening tag, making it the node's first
        // child element.
        std::size_t at = text.find(node) + std::strlen(node);
        text.replace(at, 0, "<instance_geometry url=\"#tri-mesh\"/>");
    }
    MeshwrightRun run = ConvertTextWithShippedRules("copies.dae", text);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_FALSE(Printed(run, "Warning")) << run.out;
    PwnFile file = ReadOutput(run);
    // tri, tri-copy, and the copy of tri written because a second node places it.
    ASSERT_EQ(file.meshes.size(), 3u) << "with the copy of tri for its second node";
    EXPECT_EQ(file.meshes[0].name, "tri");
    EXPECT_EQ(file.meshes[1].name, "tri-copy");
    ASSERT_EQ(file.nodes.size(), 2u);
    EXPECT_EQ(file.nodes[0].mesh, 0u);
    // The second geometry's name is taken by the first, so it is named by its id and is placed by
    // the node that instances it.
    EXPECT_EQ(file.nodes[1].mesh, 1u) << "placed by its <instance_geometry>";
}

// Blender leaves out the attributes that COLLADA lets an element leave out,
// such as an effect's name and, for an object without a material, the
// <triangles>' material: no line calls them missing, and only the mesh
// without a material is warned of.
TEST(DaeExporters, AttributesAnElementMayLeaveOutAreNotCalledMissing) {
    const std::string base = ReadFileText(Fixture("dae_blender_hierarchy.dae"));
    // Only the first occurrence of the text is replaced; each case alters one element of the
    // exported document.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = base;
        return text.replace(text.find(from), from.size(), to);
    };
    auto noMaterial = [](const std::string& mesh) {
        return "Warning: mesh " + mesh + " has no material (its <triangles> names none)";
    };
    const std::string shear = "Warning: node Child: its transform is not a translation, a "
                              "rotation and a scale (it shears); the nearest of those was "
                              "converted, and the node inside it moves with it";
    // The order of these warnings is the order the converter prints them; each case's list is
    // compared whole and in order.
    const std::vector<std::string> exported = {kZUpWarning, shear, noMaterial("Cube.002"),
                                               noMaterial("Cube.001")};
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> warnings;
    } cases[] = {
        {"as Blender wrote it", base, exported},
        {"a node without name and id",
         with("<node id=\"Grand\" name=\"Grand\" type=\"NODE\">", "<node type=\"NODE\">"),
         exported},
        {"a geometry without a name",
         with("<geometry id=\"Cube_002-mesh\" name=\"Cube.002\">",
              "<geometry id=\"Cube_002-mesh\">"),
         {kZUpWarning, shear, noMaterial("Cube_002-mesh"), noMaterial("Cube.001")}},
        // What follows from a material without an id is said: nothing binds it.
        {"a material without an id",
         with("<material id=\"Material-material\" name=\"Material\">",
              "<material name=\"Material\">"),
         {"Warning: node Cube: <instance_material symbol=\"Material-material\" "
          "target=\"#Material-material\"> names no material of the document",
          kZUpWarning, shear, noMaterial("Cube.002"), noMaterial("Cube.001"),
          "Warning: mesh Cube has no material (none is named \"Material-material\")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshwrightRun run = ConvertTextWithShippedRules("blender.dae", c.text);
        ASSERT_EQ(run.status, 0) << run.out;
        // No line may call an attribute missing, though each case leaves one out.
        EXPECT_FALSE(Printed(run, "Couldn't find attribute")) << run.out;
        EXPECT_EQ(Warnings(run), c.warnings) << run.out;
    }
}

// The cut keeps the geometry but drops every node, and the root is closed again so the document
// still parses.
TEST(DaeExporters, DocumentsThatWouldShowNothingWarn) {
    std::string base = ReadFileText(Fixture("dae_base.dae"));
    std::string unplaced = base.substr(0, base.find("<library_visual_scenes>")) + "</COLLADA>\n";
    MeshwrightRun run = ConvertTextWithShippedRules("unplaced.dae", unplaced);
    EXPECT_EQ(run.status, 0);
    // The warning must stand directly before kDone, so it is the last line before completion.
    EXPECT_TRUE(Printed(run, "Warning: mesh tri is placed by no node\n" + kDone)) << run.out;

    // The document's only node places a camera, so no triangle reaches the output, yet the run
    // still completes.
    const char* cameras = "<COLLADA><library_visual_scenes><visual_scene><node name=\"cam\">"
                          "<instance_camera url=\"#c\"/></node></visual_scene>"
                          "</library_visual_scenes></COLLADA>\n";
    MeshwrightRun empty = ConvertTextWithShippedRules("empty.dae", cameras);
    EXPECT_EQ(empty.status, 0);
    EXPECT_NE(empty.out.find("Warning: no triangles were written\n" + kDone), std::string::npos)
        << empty.out;
}

} // namespace
