// Meshwright as a user runs it: its command line, messages, exit statuses,
// output bytes and trace.
#include "shipped.h"

#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Standard output is compared byte for byte, so every character here, including the last two
// lines, is part of what the program must print.
const std::string kUsage =
    "Usage: Meshwright <input> <output>\nSupporter formats:\n  .obj\n  .dae\n]\n";
const std::string kDone = "Conversion completed!\n";

// Builds an expected output file in the little-endian layout the engine's reader takes: tag
// appends 4 raw characters, text a 32-bit length followed by the characters with no terminator,
// u16 two bytes low first, and floats each float's bits as a 32-bit value. For example,
// text("TriMesh") gives 07 00 00 00 followed by 7 characters.
class Bytes {
  public:
    Bytes& tag(const char* t) {
        data.append(t, 4);
        return *this;
    }
    Bytes& text(const std::string& s) {
        // Calls the member u32 below to write the length prefix.
        u32(uint32_t(s.size()));
        data += s;
        return *this;
    }
    Bytes& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            data += char(v >> (8 * i));
        }
        return *this;
    }
    Bytes& u16(uint32_t v) {
        data += char(v);
        data += char(v >> 8);
        return *this;
    }
    Bytes& floats(std::initializer_list<float> values) {
        for (float f : values) {
            uint32_t b;
            std::memcpy(&b, &f, 4);
            u32(b);
        }
        return *this;
    }
    std::string data;
};

// stat succeeds for an entry of any kind, a file or a folder alike.
bool exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Zero, one and three arguments all fail with status 1 and the usage alone; debug.txt exists yet
// is empty, so the trace file is created before the arguments are checked.
TEST(Cli, WrongArgumentCountsPrintTheUsage) {
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {}, {Fixture("triangle.obj")}, {Fixture("triangle.obj"), "a.pwn", "b.pwn"}}) {
        MeshwrightRun run = RunMeshwright(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, kUsage);
        EXPECT_TRUE(exists(run.path("debug.txt"))) << "the trace is opened first";
        EXPECT_EQ(run.debugText(), "");
    }
}

// A missing path and a folder (CONVERTER_FIXTURES) both count as unreadable, and no output is
// created for the missing input.
TEST(Cli, AMissingOrUnreadableInputPrintsItsMessageAndTheUsage) {
    MeshwrightRun missing = RunMeshwright({"nothing.obj", "out.pwn"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "Unable to open input file\n" + kUsage);
    EXPECT_FALSE(exists(missing.path("out.pwn")));

    MeshwrightRun directory = RunMeshwright({CONVERTER_FIXTURES, "out.pwn"});
    EXPECT_EQ(directory.status, 1);
    EXPECT_EQ(directory.out, "Unable to open input file\n" + kUsage);
}

// The output's folder does not exist; only the output message is printed, without the usage, and
// nothing is read.
TEST(Cli, AnOutputThatCannotBeOpenedStopsBeforeReading) {
    MeshwrightRun run = RunMeshwright({Fixture("quad.obj"), "missing/out.pwn"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Unable to open output file\n");
}

// Three names for one file: its own name, a path through ".", and a hard link under another
// extension. The check must therefore compare the files themselves, not their names, and the input
// must stay byte for byte the same.
TEST(Cli, RefusesToWriteOverItsInput) {
    std::string dir = MakeScratchDir();
    std::string source = ReadFileText(Fixture("triangle.obj"));
    WriteText(dir + "/model.obj", source);
    ASSERT_EQ(link((dir + "/model.obj").c_str(), (dir + "/alias.pwn").c_str()), 0);
    for (const char* output : {"model.obj", "./model.obj", "alias.pwn"}) {
        MeshwrightRun run = RunMeshwright({"model.obj", output}, dir);
        EXPECT_EQ(run.status, 1) << output;
        EXPECT_EQ(run.out, "The output file is the input file\n");
        EXPECT_EQ(ReadFileText(dir + "/model.obj"), source) << output;
    }
}

TEST(Cli, OtherExtensionsPrintTheUsage) {
    std::string dir = MakeScratchDir();
    std::string source = ReadFileText(Fixture("triangle.obj"));
    for (const char* name : {"model.txt", "model", "model.obj.bak"}) {
        WriteText(dir + "/" + name, source);
        MeshwrightRun run = RunMeshwright({name, "out.pwn"}, dir);
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.out, kUsage) << name;
    }
    // COLLADA in any case goes to the rule program, missing here.
    WriteText(dir + "/scene.DAE", source);
    EXPECT_EQ(RunMeshwright({"scene.DAE", "out.pwn"}, dir).out, "Couldn't find rules.txt\n");
}

// Upper-case and mixed-case extensions both convert, and to the same bytes.
TEST(Cli, TheExtensionIsReadInAnyCase) {
    std::string dir = MakeScratchDir();
    WriteText(dir + "/MODEL.OBJ", ReadFileText(Fixture("triangle.obj")));
    WriteText(dir + "/model.Obj", ReadFileText(Fixture("triangle.obj")));
    EXPECT_EQ(RunMeshwright({"MODEL.OBJ", "a.pwn"}, dir).out, kDone);
    EXPECT_EQ(RunMeshwright({"model.Obj", "b.pwn"}, dir).out, kDone);
    EXPECT_EQ(ReadFileText(dir + "/a.pwn"), ReadFileText(dir + "/b.pwn"));
}

// Pins the smallest full conversion byte for byte: the header, one default material, the mesh
// "TriMesh" of three vertices with 2-byte indices, one node record placing mesh 0 with no
// children, and "xxxx". The index array is written before the vertex array, and the engine's
// reader accepts mesh sub-chunks in either order.
TEST(Cli, ATriangleGivesTheExactFileAndTrace) {
    MeshwrightRun run = RunMeshwright({Fixture("triangle.obj"), "out.pwn"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kDone);
    Bytes expected;
    // "pwnd" and version 1 are the values the engine's readHeader checks; the two values after
    // them are written as 1.
    expected.tag("pwnd").u32(1).u32(1).u32(1);
    expected.tag("matl").tag("idnt").text("DefaultMaterial");
    expected.tag("ambi").floats({0.0f, 0.1f, 0.2f}).tag("diff").floats({0.5f, 0.7f, 0.9f});
    expected.tag("spec").floats({0.9f, 1.0f, 1.0f}).tag("shin").floats({3.0f});
    expected.tag("emis").floats({0.25f}).tag("spcl").floats({1.0f});
    expected.tag("mesh").tag("idnt").text("TriMesh").tag("mmat").u32(0);
    expected.tag("attr").u32(1).text("Vertex").u32(0).u32(3);
    expected.tag("idxa").u32(3).u32(2).u16(0).u16(1).u16(2);
    expected.tag("vtxa").u32(3).u32(3).floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    expected.tag("node").tag("nmsh").u32(0).u32(0).tag("xxxx");
    EXPECT_EQ(ReadFileText(run.path("out.pwn")), expected.data);

    // Each tag is traced as "Writing string" followed by its text, and floats appear with three
    // decimals. The counts match the data: [15] is the length of "DefaultMaterial", [7] of
    // "TriMesh" and [6] of "Vertex".
    const char* trace = "Writing string\npwnd\nWriting int array\n[1]\n"
                        "Writing string\nmatl\nWriting string\nidnt\nWriting int array\n[15]\n"
                        "Writing string\nDefaultMaterial\n"
                        "Writing string\nambi\nWriting float array\n[0.000][0.100][0.200]\n"
                        "Writing string\ndiff\nWriting float array\n[0.500][0.700][0.900]\n"
                        "Writing string\nspec\nWriting float array\n[0.900][1.000][1.000]\n"
                        "Writing string\nshin\nWriting float array\n[3.000]\n"
                        "Writing string\nemis\nWriting float array\n[0.250]\n"
                        "Writing string\nspcl\nWriting float array\n[1.000]\n"
                        "Writing string\nmesh\nWriting string\nidnt\n"
                        "Mesh id length\nWriting int array\n[7]\nWriting string\nTriMesh\n"
                        "Writing string\nmmat\nMaterial index\nWriting int array\n[0]\n"
                        "Writing string\nattr\nWriting int array\n[1]\n"
                        "Attribute\nWriting int array\n[6]\n"
                        "Attribute name\nWriting string\nVertex\n"
                        "Attribute offset\nWriting int array\n[0]\n"
                        "Attribute length\nWriting int array\n[3]\n"
                        "Writing string\nidxa\nN indices\nWriting int array\n[3]\n"
                        "Index type size\nWriting int array\n[2]\n"
                        "Index array\nWriting short array\n[0][1][2]\n"
                        "Writing string\nvtxa\nN vertices\nWriting int array\n[3]\n"
                        "Stride\nWriting int array\n[3]\nVertex array\nWriting float array\n"
                        "[0.000][0.000][0.000][1.000][0.000][0.000][0.000][1.000][0.000]\n"
                        "Writing string\nnode\nWriting string\nnmsh\n"
                        "Writing int array\n[0]\nWriting int array\n[0]\n"
                        "Writing string\nxxxx\nWriting int array\n[1]\nWriting int array\n[1]\n";
    EXPECT_EQ(run.debugText(), trace);
}

// Position, texture coordinate and normal give 3 + 3 + 3 = 9 floats per vertex, so TexCoord starts
// at 3 and Normal at 6. The quad's two triangles share two corners, so 6 indices name 4 vertices.
// A notice about one usemtl material left out comes before kDone.
TEST(Cli, TexturedLitFacesGiveNineFloatVertices) {
    MeshwrightRun run = RunMeshwright({Fixture("textured.obj"), "out.pwn"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out, NamesLeftOut("1 material (usemtl) that the file names was") + kDone);
    PwnFile file = ReadOutput(run);
    ASSERT_EQ(file.meshes.size(), 1u);
    const PwnMesh& mesh = file.meshes[0];
    ASSERT_EQ(mesh.attributes.size(), 3u);
    EXPECT_EQ(mesh.attributes[1].name, "TexCoord");
    EXPECT_EQ(mesh.attributes[1].offset, 3u);
    EXPECT_EQ(mesh.attributes[2].name, "Normal");
    EXPECT_EQ(mesh.attributes[2].offset, 6u);
    EXPECT_EQ(mesh.floatsPerVertex, 9u);
    EXPECT_EQ(mesh.vertexCount, 4u) << "shared corners are merged";
    EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    // The vertex reads position 1 1 0, texture coordinate 1 1 with a third value of 0, and the
    // normal scaled to unit length.
    const float* v = mesh.vertex(2);
    EXPECT_EQ(std::vector<float>(v, v + 9), (std::vector<float>{1, 1, 0, 1, 1, 0, 0, 0, 1}))
        << "the normal 0 0 2 is stored as 0 0 1, the missing w as 0";
}

// Faces written as a//c give positions and normals only, so Normal starts at 3 and a vertex holds
// 6 floats.
TEST(Cli, NormalsWithoutTextureCoordinatesGiveSixFloats) {
    MeshwrightRun run = RunMeshwright({Fixture("normals_only.obj"), "out.pwn"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kDone) << "the empty middles of a//c pass in silence";
    PwnFile file = ReadOutput(run);
    ASSERT_EQ(file.meshes.size(), 1u);
    ASSERT_EQ(file.meshes[0].attributes.size(), 2u);
    EXPECT_EQ(file.meshes[0].attributes[1].name, "Normal");
    EXPECT_EQ(file.meshes[0].attributes[1].offset, 3u);
    EXPECT_EQ(file.meshes[0].floatsPerVertex, 6u);
}

// A normal of length zero cannot be scaled to unit length; floats 3 to 5 of the first vertex must
// all be 0.
TEST(Cli, AZeroLengthNormalIsStoredAsZero) {
    MeshwrightRun run = RunMeshwright({Fixture("zero_normal.obj"), "out.pwn"});
    ASSERT_EQ(run.status, 0);
    PwnFile file = ReadOutput(run);
    ASSERT_EQ(file.meshes.size(), 1u);
    const float* v = file.meshes[0].vertex(0);
    EXPECT_EQ(std::vector<float>(v + 3, v + 6), (std::vector<float>{0, 0, 0}));
}

// "1.5." holds two points, so it is no number; the run fails, naming the word and its line.
TEST(Cli, ANumberOfTwoPointsIsRefused) {
    MeshwrightRun run = RunMeshwright({Fixture("bad_fraction.obj"), "out.pwn"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "The word 1.5. on line 1 is not a number: a model cannot be drawn from it\n");
}

// With CRLF line endings and no break after the last line, both faces are still read: the second
// gives the first one's vertices in reverse.
TEST(Cli, CarriageReturnsEndLinesAndTheEndOfTheFileEndsTheLastLine) {
    MeshwrightRun run = RunMeshwright({Fixture("crlf_unterminated.obj"), "out.pwn"});
    ASSERT_EQ(run.status, 0);
    PwnFile file = ReadOutput(run);
    ASSERT_EQ(file.meshes.size(), 1u);
    EXPECT_EQ(file.meshes[0].indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 0}))
        << "the last face, without a line break, counts";
}

// Each malformed face stops the run with status 1 and its own message, and ReadPwn must fail on
// what, if anything, was left at out.pwn. Position 0 is refused like position 4, although 3
// positions exist, because OBJ numbers its positions from 1.
TEST(Cli, EachBadInputStopsWithItsMessage) {
    struct Case {
        const char* fixture;
        std::string out;
    } cases[] = {
        {"polygon.obj", FaceRefusal(5, 6)},
        {"quad.obj", FaceRefusal(4, 5)},
        {"missing_position.obj", "A face names a vertex position that does not exist\n"
                                 "The face on line 4 names position 4; 3 were read before it\n"},
        {"zero_index.obj", "A face names a vertex position that does not exist\n"
                           "The face on line 4 names position 0; 3 were read before it\n"},
        {"missing_texcoord.obj",
         "A face names a texture coordinate that does not exist\n"
         "The face on line 5 names texture coordinate 2; 1 was read before it\n"},
        {"missing_normal.obj", "A face names a normal that does not exist\n"
                               "The face on line 5 names normal 2; 1 was read before it\n"},
    };
    for (const Case& c : cases) {
        MeshwrightRun run = RunMeshwright({Fixture(c.fixture), "out.pwn"});
        EXPECT_EQ(run.status, 1) << c.fixture;
        EXPECT_EQ(run.out, c.out) << c.fixture;
        std::string ignored;
        EXPECT_FALSE(ReadPwn(run.path("out.pwn"), ignored)) << "no finished file for " << c.fixture;
    }
}

// A failure in the OBJ reader, in a built-in of the rule program after a
// material was written, and at the extension test after the output was begun.
TEST(Cli, AFailedConversionLeavesTheOldOutputAsItWas) {
    struct Case {
        const char* fixture;
        const char* input;
        std::string out;
    } cases[] = {
        {"quad.obj", "quad.obj", FaceRefusal(4, 5)},
        {"dae_polylist.dae", "polylist.dae",
         "Rules successfully read\nFetching material\nAssembling mesh\n"
         "Couldn't find index array for mesh\n"
         "The geometry tri holds <polylist> in place of <triangles>: triangulate the model "
         "first (most exporters have an option), or with assimp: assimp export in.dae out.dae "
         "-tri, then Meshwright out.dae out.pwn (the materials and nodes are kept), or go "
         "through OBJ: assimp export in.dae out.obj -tri, then Meshwright out.obj out.pwn (one "
         "mesh with a default material: the "
         "materials, names and nodes are lost)\n"},
        {"triangle.obj", "triangle.txt", kUsage},
    };
    // A good model is first written to keep.pwn, and the rules are copied in so that .dae input
    // reaches the rule program. A failing run over keep.pwn must leave its bytes and the folder's
    // entries unchanged, and a failing run to a new name must create nothing.
    for (const Case& c : cases) {
        std::string dir = MakeScratchDir();
        WriteText(dir + "/rules.txt", ReadFileText(SHIPPED_RULES));
        WriteText(dir + "/" + c.input, ReadFileText(Fixture(c.fixture)));
        ASSERT_EQ(RunMeshwright({Fixture("dae_base.dae"), "keep.pwn"}, dir).status, 0);
        std::string kept = ReadFileText(dir + "/keep.pwn");
        std::set<std::string> names = DirectoryNames(dir);

        MeshwrightRun run = RunMeshwright({c.input, "keep.pwn"}, dir);
        EXPECT_EQ(run.status, 1) << c.input;
        EXPECT_EQ(run.out, c.out) << c.input;
        EXPECT_EQ(ReadFileText(dir + "/keep.pwn"), kept) << c.input;
        EXPECT_EQ(DirectoryNames(dir), names) << c.input << ": no fragment is left beside it";

        EXPECT_EQ(RunMeshwright({c.input, "new.pwn"}, dir).status, 1) << c.input;
        EXPECT_EQ(DirectoryNames(dir), names) << c.input << ": no new output is made";
    }
}

// A rule program that is no regular file (a folder of its name, a pipe that
// would block the program, a link to a device), or that holds no rule, is
// refused before the document is read, the old output kept.
TEST(Cli, RulesThatCannotBeReadOrHoldNoRuleAreRefusedKeepingTheOldOutput) {
    // A folder, a pipe and a link to a device give "Couldn't find"; an empty file and a file of
    // blanks give "Couldn't parse". The refusal must come before the document is read, and the old
    // output must be kept.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string out;
    } cases[] = {
        {"a folder", [](const std::string& path) { mkdir(path.c_str(), 0755); },
         "Couldn't find rules.txt\n"},
        {"a pipe no program writes to", [](const std::string& path) { mkfifo(path.c_str(), 0644); },
         "Couldn't find rules.txt\n"},
        {"a link to a device",
         [](const std::string& path) { ASSERT_EQ(symlink("/dev/null", path.c_str()), 0); },
         "Couldn't find rules.txt\n"},
        {"an empty file", [](const std::string& path) { WriteText(path, ""); },
         "Couldn't parse rules\n"},
        {"a file of blanks", [](const std::string& path) { WriteText(path, " \n\t\r\n\n"); },
         "Couldn't parse rules\n"},
    };
    std::string document = ReadFileText(Fixture("dae_base.dae"));
    for (const Case& c : cases) {
        EXPECT_EQ(RefusedOverAnOldOutput("model.dae", document, c.make), c.out) << c.what;
    }
}

// The shipped rules saved with a byte order mark (as Windows editors save
// text), or reached through a link, read as the rules themselves.
TEST(Cli, RulesWithAByteOrderMarkOrThroughALinkConvertAsTheRules) {
    // The run with the plain shipped rules is the baseline; each variant must match its printed
    // output and its output bytes exactly. The link is relative and is resolved inside the scratch
    // folder.
    MeshwrightRun plain = ConvertWithShippedRules(Fixture("dae_base.dae"));
    ASSERT_EQ(plain.status, 0) << plain.out;
    const std::string rules = ReadFileText(SHIPPED_RULES);
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"a UTF-8 byte order mark first",
         [&](const std::string& dir) { WriteText(dir + "/rules.txt", "\xEF\xBB\xBF" + rules); }},
        {"a link to the file",
         [&](const std::string& dir) {
             WriteText(dir + "/shipped.txt", rules);
             ASSERT_EQ(symlink("shipped.txt", (dir + "/rules.txt").c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        std::string dir = MakeScratchDir();
        c.make(dir);
        MeshwrightRun run = RunMeshwright({Fixture("dae_base.dae"), "out.pwn"}, dir);
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(run.out, plain.out) << c.what;
        EXPECT_EQ(ReadFileText(run.path("out.pwn")), ReadFileText(plain.path("out.pwn"))) << c.what;
    }
}

// An input of no byte, or of a byte order mark only (what a copy cut short
// leaves, or an editor saves of an empty text in UTF-8, UTF-16 or UTF-32), is
// refused as empty in either format, the old output kept: saving it as UTF-8
// would not help.
TEST(Cli, AnEmptyInputIsRefusedKeepingTheOldOutput) {
    // The marks that contain zero bytes are built with an explicit length, since a C string would
    // stop at the first zero.
    const std::string marks[] = {"",
                                 "\xEF\xBB\xBF",
                                 "\xFF\xFE",
                                 "\xFE\xFF",
                                 std::string("\xFF\xFE\0\0", 4),
                                 std::string("\0\0\xFE\xFF", 4)};
    for (const char* name : {"model.obj", "model.dae"}) {
        for (const std::string& text : marks) {
            EXPECT_EQ(RefusedOverAnOldOutput(name, text), "The input file is empty\n")
                << name << " of " << text.size() << " bytes";
        }
    }
}

// A .dae without a <COLLADA> element (blanks, a link file of a version
// control system in place of the model, another XML document) is no model:
// it is refused, the old output kept, not written as an empty model.
TEST(Cli, ADocumentWithoutCOLLADAIsRefusedKeepingTheOldOutput) {
    // Each text lacks a <COLLADA> element. The rules are read first, so the refusal follows "Rules
    // successfully read".
    for (const char* text :
         {" \n", "junk", "version https://git-lfs.github.com/spec/v1\noid sha256:4d7a\nsize 12\n",
          "<?xml version=\"1.0\"?>\n<kml><Placemark/></kml>\n"}) {
        EXPECT_EQ(RefusedOverAnOldOutput("model.dae", text),
                  "Rules successfully read\nThe input file is no COLLADA document: it holds no "
                  "<COLLADA> element\n")
            << text;
    }
}

// A .obj in which no line is an OBJ statement (blanks and comments are none),
// such as the two comment lines Blender writes for an empty scene, a link
// file of a version control system in place of the model, a web page saved
// under the model's name or another program's data, holds no model: it is
// refused, the old output kept, not written as an empty model.
TEST(Cli, AnObjFileWithoutAStatementIsRefusedKeepingTheOldOutput) {
    // "vertex" and "face" must not count as statements, so a keyword has to be the whole first
    // word of a line.
    for (const char* text :
         {" \n\t\r\n", "# Blender 4.1.1\n# www.blender.org\n", "# only a comment\n\n# v 0 0 0\n",
          "junk\n\x01\x02\n",
          "version https://git-lfs.github.com/spec/v1\noid sha256:4d7a\nsize 12\n",
          "<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>\n</html>\n",
          "\xFF\xD8\xFF\xE0\x10JFIF\x01\x01\x01\x48\r\n\x7F v 1 2 3\n",
          "vertex 0 0 0\nface 1 2 3\n"}) {
        EXPECT_EQ(RefusedOverAnOldOutput("model.obj", text),
                  "The input file holds no OBJ statement, such as v, f or usemtl, so no model: its "
                  "lines are all blanks, comments or text of another kind\n")
            << text;
    }
}

// umask can only be read by setting it, so it is set to 0 and then restored. A new output gets
// 0666 less the mask (0644 under a mask of 022). Writing old.pwn directly or through link.pwn must
// keep the mode 0640, keep link.pwn a link, cut the longer old text down to the new model, and add
// no entry to the folder.
TEST(Cli, AConversionReplacesTheOutputKeepingItsModeAndLinks) {
    std::string dir = MakeScratchDir();
    mode_t mask = umask(0);
    umask(mask);
    ASSERT_EQ(RunMeshwright({Fixture("triangle.obj"), "fresh.pwn"}, dir).status, 0);
    std::string converted = ReadFileText(dir + "/fresh.pwn");
    EXPECT_EQ(FileMode(dir + "/fresh.pwn"), 0666 & ~mask) << "a new output as any new file";

    WriteText(dir + "/old.pwn", "an older, longer model than the one written over it");
    ASSERT_EQ(chmod((dir + "/old.pwn").c_str(), 0640), 0);
    ASSERT_EQ(symlink("old.pwn", (dir + "/link.pwn").c_str()), 0);
    std::set<std::string> names = DirectoryNames(dir);
    for (const char* output : {"old.pwn", "link.pwn"}) {
        ASSERT_EQ(RunMeshwright({Fixture("triangle.obj"), output}, dir).status, 0) << output;
        EXPECT_EQ(ReadFileText(dir + "/old.pwn"), converted) << output;
        EXPECT_EQ(FileMode(dir + "/old.pwn"), 0640u) << output;
        EXPECT_TRUE(std::filesystem::is_symlink(dir + "/link.pwn")) << output;
        EXPECT_EQ(DirectoryNames(dir), names) << output;
    }
}

// /dev/full can be opened, but every write to it fails; the failure is reported after the material
// notice, with status 1.
TEST(Cli, AFailedWriteIsReported) {
    MeshwrightRun run = RunMeshwright({Fixture("textured.obj"), "/dev/full"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, NamesLeftOut("1 material (usemtl) that the file names was") +
                           "Unable to write output file\n");
}

// A "v" line with a gap of 100000 spaces and 30000 faces give 90000 indices. The first face, "f 4
// 2 3", numbers vertices 4, 2 and 3 as 0, 1 and 2, so the second face's vertex 1 becomes 3 at
// index 3, and the long line's position comes first in the array.
TEST(Cli, LinesOfAnyLengthAndManyFacesAreRead) {
    std::string dir = MakeScratchDir();
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv" + std::string(100000, ' ') + "1 1 1\n";
    for (int i = 0; i < 30000; ++i) {
        text += i % 2 ? "f 1 2 3\n" : "f 4 2 3\n";
    }
    WriteText(dir + "/big.obj", text);
    MeshwrightRun run = RunMeshwright({"big.obj", "out.pwn"}, dir);
    ASSERT_EQ(run.status, 0);
    PwnFile file = ReadOutput(run);
    ASSERT_EQ(file.meshes.size(), 1u);
    EXPECT_EQ(file.meshes[0].vertexCount, 4u);
    EXPECT_EQ(file.meshes[0].indexWidth, 4u) << "90000 indices need four bytes";
    EXPECT_EQ(file.meshes[0].indices.size(), 90000u);
    EXPECT_EQ(file.meshes[0].indices[3], 3u) << "vertices are numbered by first use";
    EXPECT_EQ(file.meshes[0].vertices[0], 1.0f) << "the long line's position comes first";
}

} // namespace
