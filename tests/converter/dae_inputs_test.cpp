// The inputs of a COLLADA <triangles> with the shipped "rules.txt": inputs
// that share an offset, offsets out of order or with gaps, malformed offsets,
// the inputs of <vertices>, accessor offsets, a second set of texture
// coordinates, empty <triangles>, and the geometries whose faces are not
// <triangles>.
#include "shipped.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using Floats = std::vector<float>;

// Collects the attribute names in the order of mesh.attributes, which is the order their values
// take within each vertex, so tests that compare these lists check the layout as well as which
// inputs were kept.
std::vector<std::string> attributeNames(const PwnMesh& mesh) {
    std::vector<std::string> names;
    for (const PwnAttribute& a : mesh.attributes) {
        names.push_back(a.name);
    }
    return names;
}

// The quad of dae_shared_offsets.dae (positions, normals, texture
// coordinates of corners 0 1 2 and 0 2 3).
const std::vector<Floats> kQuad = {
    {-1, -1, 0, 0, 0, 1, 0, 0}, {1, -1, 0, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 0, 1, 1, 1},
    {-1, -1, 0, 0, 0, 1, 0, 0}, {1, 1, 0, 0, 0, 1, 1, 1},  {-1, 1, 0, 0, 0, 1, 0, 1},
};

// The shared-offsets fixture with its inputs and index list replaced.
std::string quadWith(const std::string& inputs, const std::string& list) {
    // Reads the fixture fresh on each call, so every case starts from the unchanged quad.
    std::string text = ReadFileText(Fixture("dae_shared_offsets.dae"));
    std::size_t from = text.find("<input semantic=\"VERTEX\"");
    std::size_t to = text.find("</p>");
    // Everything from the first VERTEX input up to the first </p> is replaced by the new inputs
    // and an opening <p> with the list, so the fixture's own </p> closes the new list and the text
    // after it stays as it was.
    return text.replace(from, to - from, inputs + "<p>" + list);
}

// Builds one input of the shared-offsets fixture: the source gets the "#id-mesh-3-" prefix, so
// input("NORMAL", "normals", "0") gives <input semantic="NORMAL" source="#id-mesh-3-normals"
// offset="0"/> and a newline.
std::string input(const char* semantic, const char* source, const std::string& offset) {
    std::string text =
        "<input semantic=\"" + std::string(semantic) + "\" source=\"#id-mesh-3-" + source + "\"";
    // An empty offset writes no offset attribute at all, which is how the tests build inputs that
    // the converter must read in turn.
    if (!offset.empty()) {
        text += " offset=\"" + offset + "\"";
    }
    return text + "/>\n";
}

// The corners of kQuad with the values of each part in the order given:
// 'p' position, 'n' normal, 't' texture coordinate.
std::vector<Floats> quadCorners(const std::string& parts) {
    std::vector<Floats> out;
    // Corners keep kQuad's order, six of them for the two triangles 0 1 2 and 0 2 3, so the result
    // compares directly with CornerVertices.
    for (const Floats& corner : kQuad) {
        Floats values;
        for (char part : parts) {
            // Within a corner of kQuad, 'p' takes floats 0 to 2, 'n' floats 3 to 5 and 't' floats
            // 6 and 7; for example "tpn" turns the first corner {-1, -1, 0, 0, 0, 1, 0, 0} into
            // {0, 0, -1, -1, 0, 0, 0, 1}.
            std::size_t from = part == 'p' ? 0 : part == 'n' ? 3 : 6;
            std::size_t to = part == 't' ? 8 : from + 3;
            values.insert(values.end(), corner.begin() + from, corner.begin() + to);
        }
        out.push_back(values);
    }
    return out;
}

// An input of the quad's <vertices>: source names one of its <source>s.
std::string vertexInput(const std::string& semantic, const std::string& source) {
    // Carries no offset attribute: inputs of <vertices> are read at the offset of the VERTEX input
    // that names them.
    return "<input semantic=\"" + semantic + "\" source=\"#id-mesh-3-" + source + "\"/>\n";
}

// The quad with the inputs of its <vertices> replaced too.
std::string quadWithVertices(const std::string& vertexInputs, const std::string& inputs,
                             const std::string& list) {
    // Runs quadWith first; the triangles' inputs that the tests build with input() never use the
    // POSITION semantic, so the first POSITION input found is the one in <vertices>, and
    // everything from it up to </vertices> is replaced.
    std::string text = quadWith(inputs, list);
    std::size_t from = text.find("<input semantic=\"POSITION\"");
    std::size_t to = text.find("</vertices>");
    return text.replace(from, to - from, vertexInputs);
}

// Converts the fixture as shipped, whose VERTEX and NORMAL inputs share an offset and so read one
// index together.
TEST(DaeInputs, InputsThatShareAnOffsetReadOneIndexTogether) {
    MeshwrightRun run;
    PwnFile file = ConvertFixture("dae_shared_offsets.dae", run);
    // The Z-up warning is the only one expected; any other would mean an input was dropped or the
    // index list did not match.
    EXPECT_EQ(Warnings(run), std::vector<std::string>{kZUpWarning}) << run.out;
    ASSERT_EQ(file.meshes.size(), 1u);
    const PwnMesh& mesh = file.meshes[0];
    EXPECT_EQ(attributeNames(mesh), (std::vector<std::string>{"VERTEX", "NORMAL", "TEXCOORD"}));
    // TEXCOORD starts after three position and three normal floats, so at float 6.
    EXPECT_EQ(mesh.attributes[2].offset, 6u);
    // 3 position + 3 normal + 2 texture floats = 8 per vertex.
    EXPECT_EQ(mesh.floatsPerVertex, 8u);
    // Six corners but four vertices: corners with the same index, like 0 and 2 in the list 0 1 2 0
    // 2 3, share one vertex.
    EXPECT_EQ(mesh.vertexCount, 4u);
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(CornerVertices(mesh), kQuad);
}

// Each input takes the index at its own offset, wherever the input stands
// and whatever the offsets between are left unused.
TEST(DaeInputs, EachInputTakesTheIndexAtItsOffset) {
    // In "two shared, one apart" each corner holds two indices, the first read by VERTEX and
    // NORMAL and the second by TEXCOORD, so twelve indices give six corners. In "offsets out of
    // document order" the attributes follow the inputs' document order, not their offsets, so each
    // corner starts with its texture coordinates. In "an offset no input uses" a corner spans
    // three indices, and the 9 at offset 1 is never read, though no position has index 9.
    struct Case {
        const char* what;
        std::string inputs;
        const char* list;
        std::vector<std::string> attributes;
        std::vector<Floats> corners;
    } cases[] = {
        {"two shared, one apart",
         input("VERTEX", "vertices", "0") + input("NORMAL", "normals", "0") +
             input("TEXCOORD", "texcoord-0", "1"),
         "0 0 1 1 2 2 0 0 2 2 3 3",
         {"VERTEX", "NORMAL", "TEXCOORD"},
         kQuad},
        {"offsets out of document order",
         input("TEXCOORD", "texcoord-0", "1") + input("VERTEX", "vertices", "0") +
             input("NORMAL", "normals", "0"),
         "0 0 1 1 2 2 0 0 2 2 3 3",
         {"TEXCOORD", "VERTEX", "NORMAL"},
         {{0, 0, -1, -1, 0, 0, 0, 1},
          {1, 0, 1, -1, 0, 0, 0, 1},
          {1, 1, 1, 1, 0, 0, 0, 1},
          {0, 0, -1, -1, 0, 0, 0, 1},
          {1, 1, 1, 1, 0, 0, 0, 1},
          {0, 1, -1, 1, 0, 0, 0, 1}}},
        {"an offset no input uses",
         input("VERTEX", "vertices", "0") + input("TEXCOORD", "texcoord-0", "2"),
         "0 9 0 1 9 1 2 9 2 0 9 0 2 9 2 3 9 3",
         {"VERTEX", "TEXCOORD"},
         {{-1, -1, 0, 0, 0},
          {1, -1, 0, 1, 0},
          {1, 1, 0, 1, 1},
          {-1, -1, 0, 0, 0},
          {1, 1, 0, 1, 1},
          {-1, 1, 0, 0, 1}}},
    };
    // Each case converts its own text, and the case name prefixes every failure message.
    for (const Case& c : cases) {
        MeshwrightRun run = ConvertTextWithShippedRules("quad.dae", quadWith(c.inputs, c.list));
        // ASSERT ends the test at the first case that fails to convert, since the checks after it
        // read the converted output.
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.out;
        EXPECT_EQ(Warnings(run), std::vector<std::string>{kZUpWarning})
            << c.what << ": " << run.out;
        PwnFile file = ReadOutput(run);
        ASSERT_EQ(file.meshes.size(), 1u) << c.what;
        EXPECT_EQ(attributeNames(file.meshes[0]), c.attributes) << c.what;
        EXPECT_EQ(CornerVertices(file.meshes[0]), c.corners) << c.what;
    }
}

// Each case sets only the NORMAL offset, beside VERTEX at 0 and the six-index list 0 1 2 0 2 3.
// Text that is not a whole number of 0 or more ("-1", "one", "1.5") is refused as such; "6" and
// larger, including a value one past the largest signed 32-bit number and one too long for 64
// bits, lie past the six indices; with "4", offsets 0 and 4 make a corner five indices long, which
// six indices do not fill evenly.
TEST(DaeInputs, MalformedOffsetsStopWithAMessage) {
    struct Case {
        std::string offset;
        const char* message;
    } cases[] = {
        {"-1", "An input's offset is not a whole number of 0 or more\n"},
        {"one", "An input's offset is not a whole number of 0 or more\n"},
        {"1.5", "An input's offset is not a whole number of 0 or more\n"},
        {"6", "An input's offset lies past the end of the index list\n"},
        {"2147483648", "An input's offset lies past the end of the index list\n"},
        {"99999999999999999999999", "An input's offset lies past the end of the index list\n"},
        {"4", "The index list does not match the inputs\n"},
    };
    for (const Case& c : cases) {
        std::string inputs =
            input("VERTEX", "vertices", "0") + input("NORMAL", "normals", c.offset);
        MeshwrightRun run =
            ConvertTextWithShippedRules("quad.dae", quadWith(inputs, "0 1 2 0 2 3"));
        // Status 1 marks a conversion that stopped.
        EXPECT_EQ(run.status, 1) << c.offset;
        std::string out = run.out;
        // The message must be the last thing printed, so the tail of the output is compared; the
        // size check keeps substr from getting an underflowed start, which would throw.
        ASSERT_GE(out.size(), std::strlen(c.message)) << c.offset;
        EXPECT_EQ(out.substr(out.size() - std::strlen(c.message)), c.message) << c.offset;
    }
}

// Without an offset on every input, the inputs take one index each in turn,
// as the converter always read them.
TEST(DaeInputs, InputsWithoutOffsetsAreReadInTurnWithAWarning) {
    // VERTEX alone has an offset; the missing offsets on NORMAL and TEXCOORD switch to reading in
    // turn, so each corner takes three indices, one per input in document order, and the eighteen
    // indices give six corners.
    std::string inputs = input("VERTEX", "vertices", "0") + input("NORMAL", "normals", "") +
                         input("TEXCOORD", "texcoord-0", "");
    MeshwrightRun run = ConvertTextWithShippedRules(
        "quad.dae", quadWith(inputs, "0 0 0 1 1 1 2 2 2 0 0 0 2 2 2 3 3 3"));
    ASSERT_EQ(run.status, 0) << run.out;
    // The warning names the fixture's mesh, Plane.
    EXPECT_TRUE(Printed(run, "Warning: mesh Plane: an input has no offset, so each input takes "
                             "one index of a corner in turn\n"))
        << run.out;
    PwnFile file = ReadOutput(run);
    ASSERT_EQ(file.meshes.size(), 1u);
    EXPECT_EQ(CornerVertices(file.meshes[0]), kQuad);
}

// The fixture's one triangle has two sets of texture coordinates, and the second TEXCOORD input is
// dropped with a warning.
TEST(DaeInputs, OnlyTheFirstSetOfTextureCoordinatesIsKept) {
    MeshwrightRun run;
    PwnFile file = ConvertFixture("dae_two_uv_sets.dae", run);
    EXPECT_TRUE(Printed(run, "Warning: mesh Quad01: a further TEXCOORD input was left out (only "
                             "the first input of a semantic is kept)\n"))
        << run.out;
    ASSERT_EQ(file.meshes.size(), 1u);
    const PwnMesh& mesh = file.meshes[0];
    EXPECT_EQ(attributeNames(mesh), (std::vector<std::string>{"VERTEX", "NORMAL", "TEXCOORD"}));
    // 3 position + 3 normal + 3 texture floats: the kept coordinates have three components here,
    // as the last three values of each corner show.
    EXPECT_EQ(mesh.floatsPerVertex, 9u);
    EXPECT_EQ(CornerVertices(mesh), (std::vector<Floats>{{0, 0, 0, 0, 0, 1, 0, 0, 0},
                                                         {10, 0, 0, 0, 0, 1, 1, 0, 0},
                                                         {0, 10, 0, 0, 0, 1, 0, 1, 0}}));
}

// Every input of the <vertices> that VERTEX names is an input of the
// triangles, read at the VERTEX input's offset; its POSITION is the position.
// A mesh holds one <vertices>, which a VERTEX input that names another id
// reads as before.
TEST(DaeInputs, TheInputsOfVerticesAreInputsOfTheTriangles) {
    // The three inputs that the cases put in <vertices>, each naming one of the quad's sources.
    const std::string position = vertexInput("POSITION", "positions");
    const std::string normal = vertexInput("NORMAL", "normals");
    const std::string texcoord = vertexInput("TEXCOORD", "texcoord-0");
    // corners lists the parts of each corner for quadCorners, in the expected attribute order;
    // warning, where set, is a line that must be printed, and nullptr means the Z-up warning must
    // be the only one. The cases show that the inputs of <vertices> take the VERTEX input's place
    // in the attribute order ("VERTEX at the second offset" gives TEXCOORD, VERTEX, NORMAL), keep
    // their own order there ("normals before the positions"), win over a triangles input of the
    // same semantic, and that an unknown semantic such as UV is dropped without a warning.
    struct Case {
        const char* what;
        std::string vertices;
        std::string inputs;
        const char* list;
        std::vector<std::string> attributes;
        std::string corners;
        const char* warning;
    } cases[] = {
        {"normals beside the positions",
         position + normal,
         input("VERTEX", "vertices", "0") + input("TEXCOORD", "texcoord-0", "1"),
         "0 0 1 1 2 2 0 0 2 2 3 3",
         {"VERTEX", "NORMAL", "TEXCOORD"},
         "pnt",
         nullptr},
        {"everything in the vertices",
         position + normal + texcoord,
         input("VERTEX", "vertices", "0"),
         "0 1 2 0 2 3",
         {"VERTEX", "NORMAL", "TEXCOORD"},
         "pnt",
         nullptr},
        {"VERTEX at the second offset",
         position + normal,
         input("TEXCOORD", "texcoord-0", "0") + input("VERTEX", "vertices", "1"),
         "0 0 1 1 2 2 0 0 2 2 3 3",
         {"TEXCOORD", "VERTEX", "NORMAL"},
         "tpn",
         nullptr},
        {"normals before the positions",
         normal + position,
         input("VERTEX", "vertices", "0"),
         "0 1 2 0 2 3",
         {"NORMAL", "VERTEX"},
         "np",
         nullptr},
        {"normals in both",
         position + normal,
         input("VERTEX", "vertices", "0") + input("NORMAL", "normals", "0"),
         "0 1 2 0 2 3",
         {"VERTEX", "NORMAL"},
         "pn",
         "Warning: mesh Plane: a further NORMAL input was left out (only the first input of a "
         "semantic is kept)\n"},
        {"VERTEX naming no <vertices>",
         position + normal,
         input("VERTEX", "elsewhere", "0"),
         "0 1 2 0 2 3",
         {"VERTEX", "NORMAL"},
         "pn",
         "Warning: mesh Plane: the VERTEX input's source #id-mesh-3-elsewhere names no "
         "<vertices>; the mesh's <vertices> was read\n"},
        {"an unknown semantic beside the positions",
         position + vertexInput("UV", "texcoord-0"),
         input("VERTEX", "vertices", "0"),
         "0 1 2 0 2 3",
         {"VERTEX"},
         "p",
         nullptr},
    };
    // quadWithVertices replaces the <vertices> inputs as well as the triangles' inputs and list,
    // so each case is a whole quad of its own.
    for (const Case& c : cases) {
        MeshwrightRun run =
            ConvertTextWithShippedRules("quad.dae", quadWithVertices(c.vertices, c.inputs, c.list));
        ASSERT_EQ(run.status, 0) << c.what << ": " << run.out;
        // Where a warning is expected, only its presence is checked, so the Z-up warning beside it
        // is not compared.
        if (c.warning != nullptr) {
            EXPECT_TRUE(Printed(run, c.warning)) << c.what << ": " << run.out;
        } else {
            EXPECT_EQ(Warnings(run), std::vector<std::string>{kZUpWarning})
                << c.what << ": " << run.out;
        }
        PwnFile file = ReadOutput(run);
        ASSERT_EQ(file.meshes.size(), 1u) << c.what;
        EXPECT_EQ(attributeNames(file.meshes[0]), c.attributes) << c.what;
        EXPECT_EQ(CornerVertices(file.meshes[0]), quadCorners(c.corners)) << c.what;
    }
}

TEST(DaeInputs, VerticesThatCannotGiveThePositionsStopWithAMessage) {
    const std::string position = vertexInput("POSITION", "positions");
    struct Case {
        const char* what;
        std::string vertices;
        std::string inputs;
        std::string message;
    } cases[] = {
        {"no POSITION", vertexInput("NORMAL", "normals"), input("VERTEX", "vertices", "0"),
         "The <vertices> of mesh Plane has no POSITION input\n"},
        {"an input without a semantic", position + "<input source=\"#id-mesh-3-normals\"/>",
         input("VERTEX", "vertices", "0"), "An input has no semantic or source\n"},
        {"an input that names no source", position + vertexInput("NORMAL", "nowhere"),
         input("VERTEX", "vertices", "0"), "No source for array\n"},
    };
    // Each case breaks the <vertices> in one way beside a plain VERTEX input; Printed checks that
    // the message appears anywhere in the output.
    for (const Case& c : cases) {
        MeshwrightRun run = ConvertTextWithShippedRules(
            "quad.dae", quadWithVertices(c.vertices, c.inputs, "0 1 2 0 2 3"));
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_TRUE(Printed(run, c.message)) << c.what << ": " << run.out;
    }
}

// The quad whose positions array holds numbers, read by the accessor given.
std::string quadWithPositions(const std::string& numbers, const std::string& accessor) {
    // Reads the fixture fresh on each call, then swaps its position numbers and the positions'
    // accessor tag.
    std::string text = ReadFileText(Fixture("dae_shared_offsets.dae"));
    // The leading space is part of the text replaced, so numbers given without one follow the
    // preceding text directly.
    const std::string kNumbers = " -1 -1 0 1 -1 0 1 1 0 -1 1 0";
    const std::string kAccessor =
        "<accessor source=\"#id-mesh-3-positions-array\" count=\"4\" stride=\"3\">";
    text.replace(text.find(kNumbers), kNumbers.size(), numbers);
    // Only the opening accessor tag is replaced: its children and closing tag stay, so a
    // replacement must be an open tag too.
    return text.replace(text.find(kAccessor), kAccessor.size(), accessor);
}

// An accessor reads its count x stride numbers from its offset on.
TEST(DaeInputs, AnAccessorReadsFromItsOffset) {
    // Each case puts the twelve position numbers of kQuad after as many leading numbers as the
    // accessor's offset skips; the second case also has two numbers after them, which a count of 4
    // times stride 3 never reaches. The accessors name the array as "#a" or not at all and give
    // their attributes in any order, and all still convert to kQuad.
    struct Case {
        const char* numbers;
        const char* accessor;
    } cases[] = {
        {"7 -1 -1 0 1 -1 0 1 1 0 -1 1 0",
         "<accessor source=\"#a\" count=\"4\" offset=\"1\" stride=\"3\">"},
        {"7 8 9 -1 -1 0 1 -1 0 1 1 0 -1 1 0 5 5",
         "<accessor count=\"4\" offset=\"3\" source=\"#a\" stride=\"3\">"},
        {"-1 -1 0 1 -1 0 1 1 0 -1 1 0", "<accessor offset=\"0\" count=\"4\" stride=\"3\">"},
    };
    for (const Case& c : cases) {
        MeshwrightRun run =
            ConvertTextWithShippedRules("quad.dae", quadWithPositions(c.numbers, c.accessor));
        ASSERT_EQ(run.status, 0) << c.accessor << ": " << run.out;
        // That message must not appear anywhere in the output.
        EXPECT_FALSE(Printed(run, "Couldn't find attribute")) << run.out;
        PwnFile file = ReadOutput(run);
        ASSERT_EQ(file.meshes.size(), 1u) << c.accessor;
        EXPECT_EQ(CornerVertices(file.meshes[0]), kQuad) << c.accessor;
    }
}

TEST(DaeInputs, AnAccessorPastItsArrayStopsWithAMessage) {
    // With offset 2, thirteen numbers leave eleven from the offset, short of 4 x 3 = 12. Offset
    // 2147483647 lies far past twelve numbers and gets the same message. Eleven numbers without an
    // offset fall short from the start, which gives the message without "from its offset on". A
    // negative offset has a message of its own.
    struct Case {
        const char* numbers;
        const char* accessor;
        const char* message;
    } cases[] = {
        {"7 -1 -1 0 1 -1 0 1 1 0 -1 1 0", "<accessor count=\"4\" offset=\"2\" stride=\"3\">",
         "An array holds fewer numbers than its accessor counts from its offset on\n"},
        {"-1 -1 0 1 -1 0 1 1 0 -1 1 0", "<accessor count=\"4\" offset=\"2147483647\" stride=\"3\">",
         "An array holds fewer numbers than its accessor counts from its offset on\n"},
        {"-1 -1 0 1 -1 0 1 1 0 -1 1", "<accessor count=\"4\" stride=\"3\">",
         "An array holds fewer numbers than its accessor counts\n"},
        {"-1 -1 0 1 -1 0 1 1 0 -1 1 0", "<accessor count=\"4\" offset=\"-1\" stride=\"3\">",
         "An accessor's offset is below 0\n"},
    };
    for (const Case& c : cases) {
        MeshwrightRun run =
            ConvertTextWithShippedRules("quad.dae", quadWithPositions(c.numbers, c.accessor));
        EXPECT_EQ(run.status, 1) << c.accessor;
        EXPECT_TRUE(Printed(run, c.message)) << c.accessor << ": " << run.out;
    }
}

// Positions of two coordinates (an accessor of X and Y) lie in the plane
// z = 0: they are written as a "VERTEX" of three components, which the
// engine draws.
TEST(DaeInputs, PositionsOfTwoCoordinatesLieAtZZero) {
    // Erasing the first Z param of the fixture leaves the positions' accessor with only X and Y;
    // the test takes that first Z param to be the positions'.
    const std::string kZ = "<param name=\"Z\" type=\"float\"/>";
    for (const char* accessor : {"<accessor count=\"4\" stride=\"2\">",
                                 "<accessor count=\"4\" offset=\"2\" stride=\"2\">"}) {
        // With stride 2 the numbers are pairs; the accessor with offset 2 gets two 7s before them
        // to skip, so both accessors read the same positions (-1, -1), (1, -1), (1, 1) and (-1,
        // 1).
        std::string numbers =
            std::strstr(accessor, "offset") ? "7 7 -1 -1 1 -1 1 1 -1 1" : "-1 -1 1 -1 1 1 -1 1";
        std::string text = quadWithPositions(numbers, accessor);
        text.erase(text.find(kZ), kZ.size());
        MeshwrightRun run = ConvertTextWithShippedRules("quad.dae", text);
        ASSERT_EQ(run.status, 0) << accessor << ": " << run.out;
        EXPECT_EQ(Warnings(run), std::vector<std::string>{kZUpWarning}) << run.out;
        PwnFile file = ReadOutput(run);
        ASSERT_EQ(file.meshes.size(), 1u);
        const PwnMesh& mesh = file.meshes[0];
        ASSERT_EQ(attributeNames(mesh), (std::vector<std::string>{"VERTEX", "NORMAL", "TEXCOORD"}));
        // The written position still has three components, z being 0 as in kQuad.
        EXPECT_EQ(mesh.attributes[0].components, 3u) << accessor;
        // NORMAL starts after three position floats, not two, so the layout is that of
        // three-coordinate positions.
        EXPECT_EQ(mesh.attributes[1].offset, 3u) << accessor;
        EXPECT_EQ(mesh.floatsPerVertex, 8u) << accessor;
        EXPECT_EQ(CornerVertices(mesh), kQuad) << accessor;
    }
}

// The two-triangles fixture with its <triangles> of material "top" (one
// triangle) replaced by triangles.
std::string boxWithTop(const std::string& triangles) {
    // The closing tag is searched for from the top <triangles>, so the end found is its own, and
    // its length is added so the closing tag is replaced too.
    std::string text = ReadFileText(Fixture("dae_two_triangles.dae"));
    std::size_t from = text.find("<triangles material=\"top\"");
    std::size_t to = text.find("</triangles>", from) + std::strlen("</triangles>");
    return text.replace(from, to - from, triangles);
}

// A <triangles> that holds no triangle is left out with a warning that says
// what it holds; the geometry's other triangles are converted.
TEST(DaeInputs, EmptyTrianglesAreLeftOut) {
    // Each case replaces the top <triangles> by one that holds no triangle; held is the text the
    // warning must give for it, naming the count or its absence and the state of <p>. A <p> of
    // only whitespace counts as empty.
    const std::string kVertex =
        "<input semantic=\"VERTEX\" source=\"#Box01-mesh-vertices\" offset=\"0\"/>";
    struct Case {
        std::string triangles;
        const char* held;
    } cases[] = {
        {"<triangles material=\"top\" count=\"0\">" + kVertex + "</triangles>",
         "count 0 and no <p>"},
        {"<triangles material=\"top\" count=\"0\">" + kVertex + "<p></p></triangles>",
         "count 0 and an empty <p>"},
        {"<triangles material=\"top\" count=\"0\">" + kVertex + "<p> \n </p></triangles>",
         "count 0 and an empty <p>"},
        {"<triangles material=\"top\" count=\"1\">" + kVertex + "<p></p></triangles>",
         "count 1 and an empty <p>"},
        {"<triangles material=\"top\">" + kVertex + "<p></p></triangles>",
         "no count and an empty <p>"},
        {"<triangles material=\"top\"></triangles>", "no count and no <p>"},
    };
    for (const Case& c : cases) {
        MeshwrightRun run = ConvertTextWithShippedRules("box.dae", boxWithTop(c.triangles));
        ASSERT_EQ(run.status, 0) << c.held << ": " << run.out;
        EXPECT_TRUE(Printed(run, "Warning: mesh Box01: a <triangles> holds no triangles (" +
                                     std::string(c.held) + "); it was left out\n"))
            << c.held << ": " << run.out;
        // Leaving the triangles out must not leave the node placing a geometry it cannot find.
        EXPECT_FALSE(Printed(run, "names no geometry")) << run.out;
        PwnFile file = ReadOutput(run);
        // Only the side triangles remain: one mesh, of material side, with its two triangles.
        ASSERT_EQ(file.meshes.size(), 1u) << c.held;
        const PwnMesh& mesh = file.meshes[0];
        EXPECT_EQ(mesh.name, "Box01") << c.held;
        ASSERT_TRUE(mesh.material.has_value()) << c.held;
        EXPECT_EQ(file.materials[*mesh.material].name, "side") << c.held;
        EXPECT_EQ(
            CornerVertices(mesh),
            (std::vector<Floats>{
                {1, 0, 0}, {1, 1, 0}, {0.5f, 0.5f, 1}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}}))
            << c.held;
        // The one node still places mesh 0.
        ASSERT_EQ(file.nodes.size(), 1u) << c.held;
        EXPECT_EQ(file.nodes[0].mesh, 0u) << c.held;
    }
}

// A count of 0 beside an index list is taken as the list stands, as any
// other count that the list does not match.
TEST(DaeInputs, ACountOfZeroBesideIndicesTakesTheList) {
    // The index list 0 1 4 holds one triangle beside a count of 0: the list is taken, with a
    // warning, and the top triangles are written.
    MeshwrightRun run = ConvertTextWithShippedRules(
        "box.dae", boxWithTop("<triangles material=\"top\" count=\"0\"><input "
                              "semantic=\"VERTEX\" source=\"#Box01-mesh-vertices\" "
                              "offset=\"0\"/><p>0 1 4</p></triangles>"));
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(Printed(run, "Warning: mesh Box01: the index list holds 1 triangles, the count "
                             "says 0\n"))
        << run.out;
    PwnFile file = ReadOutput(run);
    // Two meshes, the first holding the one triangle of the list.
    ASSERT_EQ(file.meshes.size(), 2u);
    EXPECT_EQ(CornerVertices(file.meshes[0]),
              (std::vector<Floats>{{0, 0, 0}, {1, 0, 0}, {0.5f, 0.5f, 1}}));
}

// A geometry whose every <triangles> is empty (and that holds no other
// faces) gives no mesh, and the node that places it places nothing, without
// being told that the geometry is not there.
TEST(DaeInputs, AGeometryOfEmptyTrianglesGivesNoMesh) {
    // Empties both <p>s of the fixture, the top's and the side's, then erases its <lines>, so the
    // geometry holds no faces and nothing else to read.
    std::string text = ReadFileText(Fixture("dae_two_triangles.dae"));
    for (const char* p : {"<p>0 1 4</p>", "<p>1 2 4 2 3 4</p>"}) {
        text.replace(text.find(p), std::strlen(p), "<p></p>");
    }
    // The erased span runs from the start of <lines to the end of its closing tag.
    std::size_t lines = text.find("<lines");
    text.erase(lines, text.find("</lines>") + std::strlen("</lines>") - lines);
    MeshwrightRun run = ConvertTextWithShippedRules("box.dae", text);
    ASSERT_EQ(run.status, 0) << run.out;
    // The counts in the two warnings, 1 and 2, are those the two <triangles> of the fixture still
    // carry.
    EXPECT_TRUE(Printed(run, "Warning: mesh Box01: a <triangles> holds no triangles (count 1 and "
                             "an empty <p>); it was left out\n"))
        << run.out;
    EXPECT_TRUE(Printed(run, "Warning: mesh Box01: a <triangles> holds no triangles (count 2 and "
                             "an empty <p>); it was left out\n"))
        << run.out;
    // With no mesh written, the run still succeeds and only warns.
    EXPECT_TRUE(Printed(run, "Warning: no triangles were written\n")) << run.out;
    // The node that placed Box01 must not be reported as naming a missing geometry.
    EXPECT_FALSE(Printed(run, "names no geometry")) << run.out;
    EXPECT_TRUE(ReadOutput(run).meshes.empty());
}

// A geometry of empty <triangles> beside polygons holds its faces in the
// polygons, and is refused as one without <triangles>.
TEST(DaeInputs, EmptyTrianglesBesidePolygonsAreNoTriangles) {
    std::string text = ReadFileText(Fixture("dae_polylist.dae"));
    // An empty <triangles> goes before the <polylist>, so the geometry has a <triangles> but no
    // triangle in it.
    std::size_t at = text.find("<polylist");
    text.insert(at, "<triangles count=\"0\"></triangles>");
    MeshwrightRun run = ConvertTextWithShippedRules("model.dae", text);
    EXPECT_EQ(run.status, 1);
    // The three lines must come in this order: the empty triangles are left out first, then no
    // index array is found, then the geometry is refused for its <polylist>.
    EXPECT_TRUE(Printed(run, "Warning: mesh tri: a <triangles> holds no triangles (count 0 and "
                             "no <p>); it was left out\nCouldn't find index array for mesh\nThe "
                             "geometry tri holds <polylist> in place of <triangles>"))
        << run.out;
}

// Debian's assimp-testmodels: COLLADA_triangulate.dae lists the floor's
// normals inside its <vertices>, and Maya's sphere_triangulate.dae all of its
// normals, beside the texture coordinates of its <triangles>.
TEST(DaeInputs, DebiansModelsKeepTheNormalsOfTheirVertices) {
    const std::string kModels = "/usr/share/assimp/models/Collada/";
    // FileMode returning 0 is taken here to mean the models are not installed, and the test is
    // skipped rather than failed.
    if (FileMode(kModels + "COLLADA_triangulate.dae") == 0) {
        GTEST_SKIP() << "needs assimp-testmodels";
    }
    MeshwrightRun run = ConvertWithShippedRules(kModels + "COLLADA_triangulate.dae");
    ASSERT_EQ(run.status, 0) << run.out;
    PwnFile file = ReadOutput(run);
    ASSERT_GE(file.meshes.size(), 1u);
    const PwnMesh& floor = file.meshes[0];
    EXPECT_EQ(floor.name, "floor");
    // The floor's normals come from its <vertices>, so NORMAL follows VERTEX.
    EXPECT_EQ(attributeNames(floor), (std::vector<std::string>{"VERTEX", "NORMAL"}));
    // Six corners of a rectangle at y = 0, x from -400 to 400 and z from -200 to 200, all with the
    // normal (0, 1, 0).
    EXPECT_EQ(CornerVertices(floor), (std::vector<Floats>{{-400, 0, -200, 0, 1, 0},
                                                          {-400, 0, 200, 0, 1, 0},
                                                          {400, 0, 200, 0, 1, 0},
                                                          {-400, 0, -200, 0, 1, 0},
                                                          {400, 0, 200, 0, 1, 0},
                                                          {400, 0, -200, 0, 1, 0}}));
    MeshwrightRun sphere = ConvertWithShippedRules(kModels + "sphere_triangulate.dae");
    ASSERT_EQ(sphere.status, 0) << sphere.out;
    PwnFile sphereFile = ReadOutput(sphere);
    ASSERT_EQ(sphereFile.meshes.size(), 1u);
    const PwnMesh& mesh = sphereFile.meshes[0];
    ASSERT_EQ(attributeNames(mesh), (std::vector<std::string>{"VERTEX", "NORMAL", "TEXCOORD"}));
    // 760 triangles of three corners each.
    ASSERT_EQ(mesh.indices.size(), 760u * 3);
    // Positions are the first three floats of each vertex and normals the next three, matching the
    // attribute order VERTEX, NORMAL.
    for (uint32_t v = 0; v < mesh.vertexCount; ++v) {
        const float* p = mesh.vertex(v);
        const float* n = p + 3;
        float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        float radius = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        // Each normal has unit length within 0.001.
        ASSERT_NEAR(length, 1, 1e-3) << v;
        // A sphere's normal points along its position.
        EXPECT_NEAR((p[0] * n[0] + p[1] * n[1] + p[2] * n[2]) / radius, 1, 1e-2) << v;
    }
}

// Printed just before the line that says what a geometry holds in place of triangles, in each
// refusal below.
const std::string kNoIndexArray = "Couldn't find index array for mesh\n";

// A geometry whose faces lie in elements that are not read (a <polylist>
// with a polygon of more than three corners, <polygons>, strips or fans)
// stops the conversion, saying what the geometry holds in place of
// triangles; a <polylist> of triangles beside them does not make them read.
// A <polylist> of indices whose <vcount> counts no polygon (which assimp
// cannot read either) is said to be one.
TEST(DaeInputs, AGeometryWithoutTrianglesSaysWhatItHolds) {
    // Each expected refusal line ends with a newline; cases that add more drop that newline with
    // substr(0, size - 1), add kNeither and the reasons, then end with a newline again.
    const std::string kTriangulate =
        " in place of <triangles>: triangulate the model first (most exporters have an "
        "option), or with assimp: assimp export in.dae out.dae -tri, then Meshwright out.dae "
        "out.pwn (the materials and nodes are kept), or go through OBJ: assimp export in.dae "
        "out.obj -tri, then Meshwright out.obj out.pwn (one mesh with a default material: the "
        "materials, names and nodes are lost)\n";
    // Where a skin deforms a mesh, assimp's COLLADA export writes the mesh
    // under its skin controller, which is not read: the way through OBJ,
    // which places it, comes first.
    const std::string kTriangulateSkinned =
        " in place of <triangles>: triangulate the model first (most exporters have an "
        "option), or go through OBJ: assimp export in.dae out.obj -tri, then Meshwright out.obj "
        "out.pwn (one mesh with a default material: the materials, names and nodes are lost), or "
        "with assimp's COLLADA export: assimp export in.dae out.dae -tri, then Meshwright out.dae "
        "out.pwn (the materials and nodes are kept, but this document holds a <skin>: assimp "
        "writes a mesh that a skin deforms under its skin controller, which Meshwright does not "
        "read, so no node places it unless one is named like it)\n";
    // What assimp places by neither way is said after both: a mesh that a
    // <morph> deforms, and what an <instance_node> leads to whose node
    // assimp does not find (it looks among the nodes of <library_nodes> that
    // no node holds and the nodes of the visual scene placed only).
    const std::string kNeither = "; but neither way places all of the model: ";
    const std::string kMorph =
        "this document holds a <morph>, and assimp places no mesh through a morph controller";
    // Builds the clause for an <instance_node> whose url names a node assimp would not find; the
    // url is quoted as given, so "#held" stays "#held".
    auto lostInstance = [](const char* url) {
        return "assimp finds no node that <instance_node url=\"" + std::string(url) +
               "\"> names (it looks only among the nodes of <library_nodes> that no node holds "
               "and the nodes of the visual scene placed), so it places nothing that this "
               "instance leads to";
    };
    // Every variant starts from the same polylist fixture, whose geometry tri has a <polylist> of
    // a triangle and a quad.
    const std::string base = ReadFileText(Fixture("dae_polylist.dae"));
    // Inserts what before the first occurrence of before, in text or, when text is empty, in base;
    // text is taken by value, so the caller's string is left as it was.
    auto inserted = [&](const char* before, const std::string& what, std::string text = "") {
        text = text.empty() ? base : text;
        return text.insert(text.find(before), what);
    };
    // The opening tag of node c, which instancing and the skin case rewrite.
    const std::string kUser = "<node id=\"c\" name=\"nothing\">";
    // The document with the node c instancing url, and what goes before
    // <library_visual_scenes>, before </library_visual_scenes> and after it.
    auto instancing = [&](const char* url, const std::string& libraries,
                          const std::string& scenes = "", const std::string& scene = "") {
        // libraries goes before <library_visual_scenes>, and scenes inside it, before its closing
        // tag.
        std::string text = inserted("<library_visual_scenes>", libraries);
        text = inserted("</library_visual_scenes>", scenes, text);
        // 24 is the length of "</library_visual_scenes>", so scene goes straight after that
        // closing tag.
        text.insert(text.find("</library_visual_scenes>") + 24, scene);
        // Node c keeps its tag and gains an <instance_node> of url as its first child.
        return text.replace(text.find(kUser), kUser.size(),
                            kUser + "<instance_node url=\"" + url + "\"/>");
    };
    // lib is a top node of <library_nodes>, while held sits inside outer; the cases expect an
    // instance of lib to add nothing to the refusal and an instance of held to add a lostInstance
    // clause.
    const std::string kLibrary =
        "<library_nodes><node id=\"lib\"><instance_geometry url=\"#tri-mesh\"/></node>"
        "<node id=\"outer\"><node id=\"held\"><instance_geometry url=\"#tri-mesh\"/></node>"
        "</node></library_nodes>\n";
    // A second visual scene whose node far places tri; kScene makes #scene the scene placed, so
    // far is not in it.
    const std::string kOtherScene =
        "<visual_scene id=\"other\"><node id=\"far\" name=\"far\">"
        "<instance_geometry url=\"#tri-mesh\"/></node></visual_scene>\n";
    const std::string kScene = "\n<scene><instance_visual_scene url=\"#scene\"/></scene>";
    // A morph controller of tri-mesh, which adds kMorph to the refusal.
    const std::string kMorphs = "<library_controllers><controller id=\"m\"><morph "
                                "source=\"#tri-mesh\" method=\"NORMALIZED\"/></controller>"
                                "</library_controllers>\n";
    // A skin controller of tri-mesh, with node c renamed rigged and instancing it, which turns the
    // advice into kTriangulateSkinned.
    std::string skinned =
        inserted("<library_visual_scenes>", "<library_controllers><controller id=\"rig\"><skin "
                                            "source=\"#tri-mesh\"/></controller>"
                                            "</library_controllers>\n");
    const std::string node = "<node id=\"c\" name=\"nothing\">";
    skinned.replace(skinned.find(node), node.size(),
                    "<node id=\"c\" name=\"rigged\"><instance_controller url=\"#rig\"/>");
    // A skin element of another namespace inside <extra> is not a COLLADA <skin>: its case expects
    // the plain kTriangulate.
    std::string otherSkin =
        inserted("</visual_scene>", "<extra><technique profile=\"x\"><x:skin xmlns:x=\"urn:x\"/>"
                                    "</technique></extra>\n");
    // Renames every "polylist", eight characters, to element; the search resumes after the name
    // just written.
    auto renamed = [&](const char* element) {
        std::string text = base;
        for (std::size_t at = 0; (at = text.find("polylist", at)) != std::string::npos;
             at += std::strlen(element)) {
            text.replace(at, 8, element);
        }
        return text;
    };
    // Replaces the fixture's "<vcount>3 4</vcount>", 20 characters, by vcount, which may be empty
    // so that no <vcount> is left.
    auto withCounts = [&](const char* vcount) {
        std::string text = base;
        return text.replace(text.find("<vcount>3 4</vcount>"), 20, vcount);
    };
    const std::string kUnsized = "The geometry tri has a <polylist> whose <vcount> is empty or "
                                 "missing, so the sizes of its polygons are not known: export "
                                 "the model again\n";
    // A <polylist> of one triangle, material red, placed before the fixture's own <polylist>; it
    // does not make the geometry read.
    std::string besideTriangles = base;
    besideTriangles.insert(besideTriangles.find("<polylist"),
                           "<polylist material=\"red\" count=\"1\"><input semantic=\"VERTEX\" "
                           "source=\"#tri-vtx\" offset=\"0\"/><vcount>3</vcount><p>0 1 2</p>"
                           "</polylist>\n");
    // Each case gives the document and the line expected after kNoIndexArray; an instance of no
    // node, or of another document, adds nothing, while a morph and a lost instance are joined by
    // "; " after kNeither.
    struct Case {
        const char* what;
        std::string text;
        std::string line;
    } cases[] = {
        {"polylist", base, "The geometry tri holds <polylist>" + kTriangulate},
        {"polygons", renamed("polygons"), "The geometry tri holds <polygons>" + kTriangulate},
        {"tristrips", renamed("tristrips"), "The geometry tri holds <tristrips>" + kTriangulate},
        {"trifans", renamed("trifans"), "The geometry tri holds <trifans>" + kTriangulate},
        {"a polylist of triangles beside", besideTriangles,
         "The geometry tri holds <polylist>" + kTriangulate},
        {"a skin", skinned, "The geometry tri holds <polylist>" + kTriangulateSkinned},
        {"a skin of another namespace", otherSkin,
         "The geometry tri holds <polylist>" + kTriangulate},
        {"a morph", inserted("<library_visual_scenes>", kMorphs),
         "The geometry tri holds <polylist>" + kTriangulate.substr(0, kTriangulate.size() - 1) +
             kNeither + kMorph + "\n"},
        {"a morph beside a skin",
         inserted("</library_controllers>",
                  "<controller id=\"m\"><morph source=\"#tri-mesh\"/></controller>", skinned),
         "The geometry tri holds <polylist>" +
             kTriangulateSkinned.substr(0, kTriangulateSkinned.size() - 1) + kNeither + kMorph +
             "\n"},
        {"an instance of a node of <library_nodes>", instancing("#lib", kLibrary),
         "The geometry tri holds <polylist>" + kTriangulate},
        {"an instance of a node held by a node of <library_nodes>", instancing("#held", kLibrary),
         "The geometry tri holds <polylist>" + kTriangulate.substr(0, kTriangulate.size() - 1) +
             kNeither + lostInstance("#held") + "\n"},
        {"an instance of a node of the visual scene placed", instancing("#b", "", "", kScene),
         "The geometry tri holds <polylist>" + kTriangulate},
        {"an instance of a node of another visual scene",
         instancing("#far", "", kOtherScene, kScene),
         "The geometry tri holds <polylist>" + kTriangulate.substr(0, kTriangulate.size() - 1) +
             kNeither + lostInstance("#far") + "\n"},
        {"a morph and an instance of a node of another visual scene",
         instancing("#far", kMorphs, kOtherScene, kScene),
         "The geometry tri holds <polylist>" + kTriangulate.substr(0, kTriangulate.size() - 1) +
             kNeither + kMorph + "; " + lostInstance("#far") + "\n"},
        {"an instance of no node", instancing("#nowhere", ""),
         "The geometry tri holds <polylist>" + kTriangulate},
        {"an instance of another document beside a node of an empty id",
         instancing("other.dae#far", "", "<visual_scene id=\"v\"><node id=\"\"/></visual_scene>"),
         "The geometry tri holds <polylist>" + kTriangulate},
        {"a polylist without a <vcount>", withCounts(""), kUnsized},
        {"a polylist of an empty <vcount>", withCounts("<vcount> </vcount>"), kUnsized},
    };
    // The whole output is compared, so no other line, warning or message may be printed before the
    // refusal.
    for (const Case& c : cases) {
        MeshwrightRun run = ConvertTextWithShippedRules("model.dae", c.text);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_EQ(run.out, "Rules successfully read\nFetching material\nAssembling mesh\n" +
                               kNoIndexArray + c.line)
            << c.what;
    }
    // A fixture whose <triangles> has no <p>: the refusal names that instead, after the same
    // index-array line.
    MeshwrightRun both = ConvertWithShippedRules(Fixture("dae_no_index_array.dae"));
    EXPECT_EQ(both.status, 1);
    EXPECT_TRUE(Printed(both, kNoIndexArray + "The geometry tri has a <triangles> without a <p>\n"))
        << both.out;
}

// The two-triangles fixture (the geometry Box01 of two <triangles> and a
// <lines>, placed by the node Box01) with a geometry Wire of the content
// given, placed by a node that holds a further node placing Box01.
std::string withWire(const std::string& content) {
    // WireNode moves by 0 0 5, places Wire, and holds Inner, which places Box01 again.
    const std::string kNode =
        "<node id=\"WireNode\" name=\"WireNode\"><translate>0 0 5</translate><instance_geometry "
        "url=\"#Wire-mesh\"/><node id=\"Inner\" name=\"Inner\"><instance_geometry "
        "url=\"#Box01-mesh\"/></node></node>\n";
    std::string text = ReadFileText(Fixture("dae_two_triangles.dae"));
    // The two-space and four-space indents are part of the searched text, so these finds depend on
    // the fixture's layout.
    text.insert(text.find("  </library_geometries>"),
                "<geometry id=\"Wire-mesh\" name=\"Wire\">" + content + "</geometry>\n");
    return text.insert(text.find("    </visual_scene>"), kNode);
}

// The content of a geometry whose <mesh> holds three positions and the
// primitives given.
std::string wireMesh(const std::string& primitives) {
    // Nine floats, three positions, read by an accessor of stride 3 and named through the
    // <vertices> Wire-vtx; primitives goes after <vertices>, inside <mesh>.
    return "<mesh><source id=\"Wire-pos\"><float_array id=\"Wire-pos-array\" count=\"9\">0 0 0 "
           "1 0 0 1 1 0</float_array><technique_common><accessor count=\"3\" "
           "stride=\"3\"/></technique_common></source><vertices id=\"Wire-vtx\"><input "
           "semantic=\"POSITION\" source=\"#Wire-pos\"/></vertices>" +
           primitives + "</mesh>";
}

// A geometry of lines (edges, which have no face), of no primitive at all or
// without a <mesh> (a curve, a collision hull) is left out with a warning
// that names it; the rest of the document converts, and a node that places
// the geometry places nothing, the node inside it standing in its place.
TEST(DaeInputs, AGeometryOfLinesOrOfNothingIsLeftOut) {
    // The lines warning names the geometry, Wire, not a mesh; a geometry with no <mesh> gets a
    // warning of its own.
    const std::string kLines = "Warning: the geometry Wire holds lines and no triangles; it was "
                               "left out";
    const std::string kNoMesh = "Warning: the geometry Wire holds no <mesh>; it was left out";
    // Reads the Wire positions at offset 0.
    const std::string kVertex = "<input semantic=\"VERTEX\" source=\"#Wire-vtx\" offset=\"0\"/>";
    // The cases cover <lines>, <linestrips>, an empty <triangles> beside lines (which warns twice,
    // in order), a <mesh> of no primitive, and content that is no <mesh>: a <spline>, a
    // <convex_mesh>, or nothing.
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> warnings;
    } cases[] = {
        {"lines", wireMesh("<lines count=\"1\">" + kVertex + "<p>0 1</p></lines>"), {kLines}},
        {"linestrips",
         wireMesh("<linestrips count=\"1\">" + kVertex + "<p>0 1 2</p></linestrips>"),
         {kLines}},
        {"lines and an empty <triangles>",
         wireMesh("<triangles count=\"0\"/><lines count=\"2\">" + kVertex +
                  "<p>0 1 1 2</p></lines><lines count=\"1\">" + kVertex + "<p>0 2</p></lines>"),
         {"Warning: mesh Wire: a <triangles> holds no triangles (count 0 and no <p>); it was left "
          "out",
          kLines}},
        {"no primitive",
         wireMesh(""),
         {"Warning: the geometry Wire holds neither triangles nor lines; it was left out"}},
        {"a <spline>",
         "<spline closed=\"false\"><source id=\"Wire-pos\"><float_array id=\"Wire-pos-array\" "
         "count=\"6\">0 0 0 1 0 0</float_array></source><control_vertices><input "
         "semantic=\"POSITION\" source=\"#Wire-pos\"/></control_vertices></spline>",
         {kNoMesh}},
        {"a <convex_mesh>", "<convex_mesh convex_hull_of=\"#Box01-mesh\"/>", {kNoMesh}},
        {"no content", "", {kNoMesh}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshwrightRun run = ConvertTextWithShippedRules("wire.dae", withWire(c.content));
        ASSERT_EQ(run.status, 0) << run.out;
        // Every run also warns once for the <lines> that Box01 holds, before the Wire warnings.
        std::vector<std::string> warnings = {
            "Warning: mesh Box01: 1 elements other than <triangles> were not converted"};
        warnings.insert(warnings.end(), c.warnings.begin(), c.warnings.end());
        EXPECT_EQ(Warnings(run), warnings) << run.out;
        PwnFile file = ReadOutput(run);
        std::vector<std::string> names;
        for (const PwnMesh& mesh : file.meshes) {
            names.push_back(mesh.name);
        }
        // Four meshes, all named from Box01: none comes from Wire.
        EXPECT_EQ(names, (std::vector<std::string>{"Box01", "Box01.2", "Box01@2", "Box01.2@2"}));
        // Two nodes: WireNode, which places nothing, is not written, and Inner stands in its
        // place.
        ASSERT_EQ(file.nodes.size(), 2u);
        // Inner is the second node, places mesh 2 and carries WireNode's translation 0 0 5.
        EXPECT_EQ(file.nodes[1].mesh, 2u) << "Inner, in the place of WireNode";
        EXPECT_EQ(std::vector<float>(file.nodes[1].translation, file.nodes[1].translation + 3),
                  (std::vector<float>{0, 0, 5}));
    }
}

// A document whose only geometry is of lines converts to a model without
// triangles, and says so.
TEST(DaeInputs, ADocumentOfLinesOnlyWritesNoTriangles) {
    // Erases from the first <triangles up to the first <lines, which in this fixture takes both
    // <triangles> and leaves the <lines>.
    std::string text = ReadFileText(Fixture("dae_two_triangles.dae"));
    std::size_t from = text.find("<triangles");
    text.erase(from, text.find("<lines") - from);
    MeshwrightRun run = ConvertTextWithShippedRules("lines.dae", text);
    ASSERT_EQ(run.status, 0) << run.out;
    // Exactly two warnings, in this order: the geometry left out, then nothing written.
    EXPECT_EQ(Warnings(run),
              (std::vector<std::string>{"Warning: the geometry Box01 holds lines and no triangles; "
                                        "it was left out",
                                        "Warning: no triangles were written"}))
        << run.out;
    PwnFile file = ReadOutput(run);
    EXPECT_TRUE(file.meshes.empty());
    // No node is written either, since the only geometry placed was left out.
    EXPECT_TRUE(file.nodes.empty());
}

// The document with its nth <triangles> (from 0) written as a <polylist>
// of triangles: the same element, with a <vcount> of counts before its <p>.
std::string asPolylist(std::string text, int nth, const std::string& counts) {
    // The kth <triangles> is found by searching again from one past the last match, so nth = 1
    // gives the second.
    std::size_t from = text.find("<triangles");
    for (int k = 0; k < nth; ++k) {
        from = text.find("<triangles", from + 1);
    }
    // Every edit lies at or after from, so from stays the start of the element through all three;
    // the closing tag is searched for from from, so it is this element's.
    std::size_t end = text.find("</triangles>", from);
    text.replace(end, std::strlen("</triangles>"), "</polylist>");
    // The <vcount> goes before this element's <p>, with counts giving one 3 per triangle.
    text.insert(text.find("<p>", from), "<vcount>" + counts + "</vcount>");
    // "<triangles" becomes "<polylist", keeping every attribute of the tag.
    return text.replace(from, std::strlen("<triangles"), "<polylist");
}

// A <polylist> whose every polygon is a triangle, as Blender 2.7x writes
// with Triangulate set and assimp always, reads as the <triangles> of the
// same count, material, inputs and <p>: the same model, to the byte, and
// the same warnings.
TEST(DaeInputs, APolylistOfTrianglesReadsAsTriangles) {
    // box has two <triangles>, of one and two triangles; quad has one of two, with inputs that
    // share an offset.
    const std::string box = ReadFileText(Fixture("dae_two_triangles.dae"));
    const std::string quad = ReadFileText(Fixture("dae_shared_offsets.dae"));
    std::string miscounted = quad;
    // The 20 characters replaced are exactly <triangles count="2", so the count becomes 5, which
    // the list does not match.
    miscounted.replace(miscounted.find("<triangles count=\"2\""), 20, "<triangles count=\"5\"");
    // In "both" the first element is turned into a <polylist>, then nth 0 is used again, since the
    // one left is now the first <triangles>.
    struct Case {
        const char* what;
        std::string triangles, polylist;
    } cases[] = {
        {"the first of two", box, asPolylist(box, 0, "3")},
        {"the second of two", box, asPolylist(box, 1, "3 3")},
        {"both", box, asPolylist(asPolylist(box, 0, "3"), 0, "3 3")},
        {"inputs that share an offset", quad, asPolylist(quad, 0, "3 3")},
        {"a count that its list does not match", miscounted, asPolylist(miscounted, 0, "3 3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pair converts the same model both ways under the same file name.
        MeshwrightRun triangles = ConvertTextWithShippedRules("model.dae", c.triangles);
        MeshwrightRun polylist = ConvertTextWithShippedRules("model.dae", c.polylist);
        ASSERT_EQ(triangles.status, 0) << triangles.out;
        ASSERT_EQ(polylist.status, 0) << polylist.out;
        // The warnings must be equal line for line, the count-mismatch warning included.
        EXPECT_EQ(Warnings(polylist), Warnings(triangles)) << polylist.out;
        EXPECT_FALSE(ReadOutput(polylist).meshes.empty());
        // The written files must be equal byte for byte.
        EXPECT_EQ(ReadFileText(polylist.path("out.pwn")), ReadFileText(triangles.path("out.pwn")));
    }
    // Drops the 23 characters of the material attribute, its space included, from the <polylist>
    // tag, so the warning must name <polylist>, not <triangles>.
    std::string unnamed = asPolylist(quad, 0, "3 3");
    unnamed.erase(unnamed.find(" material=\"Material-fx\""), 23);
    MeshwrightRun run = ConvertTextWithShippedRules("model.dae", unnamed);
    EXPECT_TRUE(Printed(run, "Warning: mesh Plane has no material (its <polylist> names none)\n"))
        << run.out;
}

// An element list holds at most 1048576 values: a longer one stops the
// conversion with the way on.
TEST(DaeInputs, AnElementListPastTheLimitNamesTheWayOn) {
    std::string values;
    // The loop runs for i from 0 to 1048576 inclusive, so 1048577 values, one past the limit.
    for (std::size_t i = 0; i <= 1048576; ++i) {
        values += "0 ";
    }
    MeshwrightRun run =
        ConvertTextWithShippedRules("big.dae", quadWith(input("VERTEX", "vertices", "0"), values));
    EXPECT_EQ(run.status, 1);
    // The output ends after fetching the material, with no "Assembling mesh" line, so the run
    // stops while the list is read.
    EXPECT_EQ(run.out,
              "Rules successfully read\nFetching material\nAn element list holds more than 1048576 "
              "values\nSplit the model's largest objects into smaller ones, or go through OBJ, "
              "which has no such limit: Blender's own OBJ export with its option to triangulate "
              "set, or assimp export in.dae out.obj -tri, then Meshwright out.obj out.pwn (one "
              "mesh with a default material: the materials, names and nodes are lost)\n");
}

} // namespace
