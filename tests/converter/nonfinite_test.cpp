// Numbers that are not finite (nan, inf, infinity, and decimals past a
// float's range such as 1e39): read as the numbers they are, and refused by
// their line (and in COLLADA their element) wherever the model would carry
// them; values the model does not carry leave the conversion as it was.
#include "shipped.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

std::string NotFinite(const std::string& number, int line) {
    return "The number " + number + " on line " + std::to_string(line) +
           " is not finite: a model cannot be drawn from it\n";
}

TEST(NotFinite, ObjNumbersThatAFaceTakesAreRefusedByTheirLine) {
    struct Case {
        std::string text;
        std::string number;
        int line;
    } cases[] = {
        // Today's reading skipped the word and wrote (5, 6, 0).
        {"v nan 5 6\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", "nan", 1},
        {kTriangle + "v 0 1e39 0\nf 4 2 3\n", "1e39", 4},
        {kTriangle + "v -1E39 0 0\nf 1 2 -1\n", "-1E39", 4},
        {kTriangle + "v 0 0 -Infinity # a comment\nf 1 2 4\n", "-Infinity", 4},
        {kTriangle + "v 0 \\\n INF 0\nf 1 2 4\n", "INF", 4},
        {kTriangle + "vt 0.5 NaN\nf 1/1 2/1 3/1\n", "NaN", 4},
        {kTriangle + "vt 0 0 inf\nvt 0 0\nf 1/2 2/2 3/1\n", "inf", 4},
        {kTriangle + "vn 0 0 -nan\nf 1//1 2//1 3//1\n", "-nan", 4},
        {kTriangle + "vn 0 0 1\nvn 0 infinity 1\nf 1//1 2//2 3//1\n", "infinity", 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RefusedOverAnOldOutput("model.obj", c.text), NotFinite(c.number, c.line))
            << c.text;
    }
}

// An entry that no face names carries nothing into the model; letters that
// begin no such number are skipped as before; a zero normal stays zero, and
// one of finite numbers whose squares overflow or underflow a float keeps its
// direction.
TEST(NotFinite, ObjEntriesNoFaceTakesAndOtherLettersConvert) {
    const float kThird = static_cast<float>(1 / std::sqrt(3.0));
    struct Case {
        std::string text;
        std::vector<std::vector<float>> corners;
        std::string warning;
    } cases[] = {
        {"v nan nan nan\n" + kTriangle + "vt inf 0\nvn 0 NaN 0\nf 2 3 4\n",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         ""},
        {"v in 5 6\nv na5 nab1 2\nv 0 1 0\nf 1 2 3\n", {{5, 6, 0}, {5, 1, 2}, {0, 1, 0}}, ""},
        {kTriangle + "vn 1e30 1e30 1e30\nvn 0 0 0\nvn 0 -1e-30 0\nf 1//1 2//2 3//3\n",
         {{0, 0, 0, kThird, kThird, kThird}, {1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, -1, 0}},
         ""},
        {kTriangle + "v 0 0 1 nan\nf 1 2 3\n",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         "Warning: the \"v\" line on line 4 holds more than a position: a weight (x y z w); "
         "only x y z were read\n"},
    };
    for (const Case& c : cases) {
        MeshwrightRun run = ConvertTextWithShippedRules("model.obj", c.text);
        ASSERT_EQ(run.status, 0) << c.text << run.out;
        EXPECT_EQ(run.out, c.warning + "Conversion completed!\n") << c.text;
        PwnFile file = ReadOutput(run);
        ASSERT_EQ(file.meshes.size(), 1u) << c.text;
        EXPECT_EQ(CornerVertices(file.meshes[0]), c.corners) << c.text;
    }
}

std::string BaseDocument() {
    return ReadFileText(Fixture("dae_base.dae"));
}

// The document with its first from replaced by to.
std::string Edited(std::string document, const std::string& from, const std::string& to) {
    std::size_t at = document.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? document : document.replace(at, from.size(), to);
}

const std::string kPositions = ">0 0 0 1 0 0 0 1 0<";
// The scale of the outer node tri and the translation of the node tri inside it.
const std::string kInner = "<node id=\"b\" name=\"tri\">";
const std::string kOuterAndInner =
    "<scale>2 2 2</scale>\n" + kInner + "<translate>0 0 1</translate>";
const std::string kNormals = ">0 0 1<";
const std::string kUntilMesh = "Rules successfully read\nFetching material\nAssembling mesh\n";

std::string Refusal(const std::string& value, const std::string& of) {
    return "The number " + value + " of " + of +
           ", is not finite: a model cannot be drawn from it\n";
}

TEST(NotFinite, ColladaNumbersThatTheModelCarriesAreRefusedByLineAndElement) {
    const std::string kPositionArray = "<float_array id=\"tri-pos-array\">";
    struct Case {
        std::string from, to, printed;
    } cases[] = {
        // Today's reading printed "No number found" and wrote 0.
        {kPositions, ">0 NaN 0 1 0 0 0 1 0<",
         kUntilMesh + Refusal("NaN on line 13, in " + kPositionArray, "the geometry tri")},
        {kPositions, ">0 0 0 1 0 0 0 1 -INF<",
         kUntilMesh + Refusal("-INF on line 13, in " + kPositionArray, "the geometry tri")},
        {kPositions, ">0 0 0\n1 0 0\n<![CDATA[0\r\n1]]> n&#97;n<",
         kUntilMesh + Refusal("nan on line 16, in " + kPositionArray, "the geometry tri")},
        {kNormals, ">0 0 1e39<",
         kUntilMesh +
             Refusal("1e39 on line 15, in <float_array id=\"tri-nrm-array\">", "the geometry tri")},
        {"<translate>1 2 3", "<translate>1 inf 3",
         kUntilMesh + "Push node\n" + Refusal("inf on line 24, in <translate>", "the node tri")},
        {"<translate>0 0 1", "<translate>0 0 nan",
         kUntilMesh + "Push node\nPush node\n" +
             Refusal("nan on line 25, in <translate>", "the node tri")},
        {"<rotate>0 0 1 90", "<rotate>0 0 1 Infinity",
         kUntilMesh + "Push node\n" + Refusal("Infinity on line 24, in <rotate>", "the node tri")},
        {"<node id=\"c\" name=\"nothing\">",
         "<node id=\"c\" name=\"nothing\"><matrix sid=\"m\">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 "
         "NAN</matrix>",
         kUntilMesh + "Push node\nPush node\nPush node\n" +
             Refusal("NAN on line 27, in <matrix>", "the node nothing")},
    };
    for (const Case& c : cases) {
        std::string document = Edited(BaseDocument(), c.from, c.to);
        EXPECT_EQ(RefusedOverAnOldOutput("model.dae", document), c.printed) << c.to;
    }
}

// Finite transforms that compose past a float's range, within a node, through
// a group that places nothing, or down the nodes that place a mesh (whose
// world matrices the engine composes in floats), would place a mesh at an
// infinite size. Just inside that range a model converts.
TEST(NotFinite, ATransformComposedPastAFloatsRangeIsRefused) {
    const std::string kRefusal = "Rules were executed successfully!\nThe transform of the node "
                                 "tri, composed of the document's transforms, reaches past a "
                                 "float's range: a model cannot be drawn from it\n";
    struct Case {
        std::string from, to, printed;
    } cases[] = {
        {"<scale>2 2 2</scale>",
         "<matrix>1e30 0 0 0 0 1e30 0 0 0 0 1e30 0 0 0 0 1</matrix><scale>1e30 1e30 1e30</scale>",
         kUntilMesh + "Push node\nPush node\nPush node\n" + kRefusal},
        {"<node id=\"c\" name=\"nothing\"></node>",
         "<node id=\"c\" name=\"nothing\"><scale>1e30 1e30 1e30</scale><node id=\"d\" "
         "name=\"tri\"><scale>1e30 1e30 1e30</scale></node></node>",
         kUntilMesh + "Push node\nPush node\nPush node\nPush node\n" + kRefusal},
        {kOuterAndInner,
         "<scale>1e30 1e30 1e30</scale>\n" + kInner + "<scale>1e30 1e30 1e30</scale>",
         kUntilMesh + "Push node\nPush node\nPush node\n" + kRefusal},
        {kOuterAndInner,
         "<scale>1e30 1e30 1e30</scale>\n" + kInner + "<translate>1e10 0 0</translate>",
         kUntilMesh + "Push node\nPush node\nPush node\n" + kRefusal},
        {kOuterAndInner,
         "<scale>3e29 3e29 3e29</scale>\n" + kInner + "<translate>3e9 3e9 0</translate>",
         kUntilMesh + "Push node\nPush node\nPush node\n" + kRefusal},
        {"<node id=\"c\" name=\"nothing\"></node>",
         "<node id=\"c\" name=\"nothing\"><scale>1e20 1e20 1e20</scale><node id=\"d\" "
         "name=\"tri\"><scale>1e10 1e10 1e10</scale><node id=\"e\" name=\"tri\"><scale>1e10 "
         "1e10 1e10</scale></node></node></node>",
         kUntilMesh + "Push node\nPush node\nPush node\nPush node\nPush node\n" + kRefusal},
    };
    for (const Case& c : cases) {
        std::string document = Edited(BaseDocument(), c.from, c.to);
        EXPECT_EQ(RefusedOverAnOldOutput("model.dae", document), c.printed) << c.to;
    }
    MeshwrightRun inside =
        ConvertTextWithShippedRules("model.dae", Edited(BaseDocument(), kOuterAndInner,
                                                        "<scale>1e30 1e30 1e30</scale>\n" + kInner +
                                                            "<translate>1e7 0 0</translate>"));
    EXPECT_EQ(inside.status, 0) << inside.out;
    EXPECT_EQ(ReadOutput(inside).nodes.at(0).children.at(0).translation[0], 1e7f);
}

// Values that no corner takes (past the accessor's count, in an entry that no
// index names, in a source that no input reads, beyond the numbers a
// transform reads) leave the model as it was.
TEST(NotFinite, ColladaValuesTheModelDoesNotCarryConvertAsBefore) {
    using Edit = std::pair<std::string, std::string>;
    const std::string kVertices = "<vertices id=\"tri-vtx\">";
    const std::string kSpare =
        "<source id=\"spare\"><float_array id=\"spare-array\" count=\"3\">nan "
        "nan nan</float_array><technique_common><accessor "
        "source=\"#spare-array\" count=\"1\" stride=\"3\"/>"
        "</technique_common></source>";
    const std::string kPositionCount = "count=\"3\" stride=\"3\"/>";
    struct Case {
        std::vector<Edit> edits;
        std::vector<std::string> warnings;
    } cases[] = {
        {{{kPositions, ">0 0 0 1 0 0 0 1 0 nan<"}}, {}},
        {{{kPositions, ">0 0 0 1 0 0 0 1 0 inf 0 0<"},
          {kPositionCount, "count=\"4\" stride=\"3\"/>"}},
         {}},
        {{{kVertices, kSpare + kVertices}}, {}},
        {{{"<translate>1 2 3", "<translate>1 2 3 inf"}},
         {"Warning: node tri: a <translate> holds 4 numbers, not 3"}},
    };
    MeshwrightRun base = ConvertTextWithShippedRules("model.dae", BaseDocument());
    ASSERT_EQ(base.status, 0) << base.out;
    ASSERT_EQ(Warnings(base), std::vector<std::string>{});
    for (const Case& c : cases) {
        std::string document = BaseDocument();
        for (const Edit& edit : c.edits) {
            document = Edited(document, edit.first, edit.second);
        }
        MeshwrightRun run = ConvertTextWithShippedRules("model.dae", document);
        ASSERT_EQ(run.status, 0) << c.edits[0].second << run.out;
        EXPECT_EQ(Warnings(run), c.warnings) << c.edits[0].second;
        EXPECT_EQ(ReadFileText(run.path("out.pwn")), ReadFileText(base.path("out.pwn")))
            << c.edits[0].second;
    }
}

// A colour or a shininess that is not finite is left out of its material,
// with a warning; the model still draws. A value the material does not read
// (a colour's alpha) changes nothing.
TEST(NotFinite, AMaterialLeavesOutAValueThatIsNotFinite) {
    struct Case {
        std::string from, to, warning;
        std::vector<std::string> tags;
    } cases[] = {
        {"0.5 0.6 0.7 1",
         "0.5 nan 0.7 1",
         "Warning: material red: the number nan on line 6, in <color> of its diffuse, is not "
         "finite; its diffuse was left out",
         {"ambi", "shin"}},
        {">20<",
         ">-Infinity<",
         "Warning: material red: the number -Infinity on line 7, in <float> of its shininess, "
         "is not finite; its shininess was left out",
         {"ambi", "diff"}},
        {"0.5 0.6 0.7 1", "0.5 0.6 0.7 nan", "", {"ambi", "diff", "shin"}},
    };
    for (const Case& c : cases) {
        MeshwrightRun run =
            ConvertTextWithShippedRules("model.dae", Edited(BaseDocument(), c.from, c.to));
        ASSERT_EQ(run.status, 0) << c.to << run.out;
        EXPECT_EQ(Warnings(run),
                  c.warning.empty() ? std::vector<std::string>{} : std::vector{c.warning})
            << c.to;
        PwnFile file = ReadOutput(run);
        ASSERT_EQ(file.materials.size(), 1u) << c.to;
        std::vector<std::string> tags = file.materials[0].tags;
        tags.erase(std::remove(tags.begin(), tags.end(), "idnt"), tags.end());
        EXPECT_EQ(tags, c.tags) << c.to;
    }
}

} // namespace
