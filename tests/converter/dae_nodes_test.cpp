// COLLADA nodes with the shipped "rules.txt": a node's transform elements
// composed in document order and taken apart into the record's translation,
// rotation and scale, checked where the record puts the mesh's corners.
#include "shipped.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using Point = std::vector<float>;

bool hasTag(const PwnNode& node, const char* tag) {
    return std::find(node.tags.begin(), node.tags.end(), tag) != node.tags.end();
}

// Where the record puts p, as the engine places a mesh: T · R · S.
Point place(const PwnNode& node, const Point& p) {
    double v[3] = {p[0], p[1], p[2]};
    if (hasTag(node, "scal")) {
        for (int i = 0; i < 3; ++i) {
            v[i] *= node.scale[i];
        }
    }
    if (hasTag(node, "rota")) {
        double k[3] = {node.rotation[0], node.rotation[1], node.rotation[2]};
        double length = std::sqrt(k[0] * k[0] + k[1] * k[1] + k[2] * k[2]);
        for (double& c : k) {
            c /= length;
        }
        double c = std::cos(node.rotation[3]), s = std::sin(node.rotation[3]);
        double along = k[0] * v[0] + k[1] * v[1] + k[2] * v[2];
        double across[3] = {k[1] * v[2] - k[2] * v[1], k[2] * v[0] - k[0] * v[2],
                            k[0] * v[1] - k[1] * v[0]};
        for (int i = 0; i < 3; ++i) {
            v[i] = v[i] * c + across[i] * s + k[i] * along * (1 - c);
        }
    }
    Point out(v, v + 3);
    if (hasTag(node, "tran")) {
        for (int i = 0; i < 3; ++i) {
            out[i] += node.translation[i];
        }
    }
    return out;
}

// The corners of the mesh the node places, where the node puts them.
std::vector<Point> placedCorners(const PwnFile& file, const PwnNode& node) {
    std::vector<Point> out;
    const PwnMesh& mesh = file.meshes.at(node.mesh);
    for (uint32_t index : mesh.indices) {
        const float* v = mesh.vertex(index);
        out.push_back(place(node, {v[0], v[1], v[2]}));
    }
    return out;
}

void expectNear(const std::vector<Point>& got, const std::vector<Point>& expected,
                const std::string& what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(got[i][k], expected[i][k], 1e-5) << what << " corner " << i;
        }
    }
}

const float kHalf = 0.5f, kRoot3Half = 0.8660254f;

TEST(DaeNodes, TransformsComposeInDocumentOrder) {
    MeshwrightRun run;
    PwnFile file = ConvertFixture("dae_node_transforms.dae", run);
    EXPECT_EQ(Warnings(run), std::vector<std::string>{kCentimetreWarning}) << run.out;
    struct Case {
        const char* mesh;
        std::vector<Point> corners; // of (1, 0, 0), (0, 1, 0), (0, 0, 1)
    } cases[] = {
        {"turnedShape", {{1, 2, 1}, {-1, 2, 3}, {1, 4, 3}}},
        {"pivotedShape", {{6, 0, 0}, {5, -1, 0}, {6, -1, 1}}},
        {"moved_afterShape", {{0, 2, 0}, {-1, 1, 0}, {0, 1, 1}}},
        {"placed_twiceShape", {{11, 0, 4}, {10, 1, 4}, {10, 0, 5}}},
        {"only_xShape", {{1, 0, 0}, {0, kRoot3Half, kHalf}, {0, -kHalf, kRoot3Half}}},
    };
    ASSERT_EQ(file.nodes.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const PwnNode& node = file.nodes[i];
        ASSERT_LT(node.mesh, file.meshes.size());
        EXPECT_EQ(file.meshes[node.mesh].name, cases[i].mesh);
        expectNear(placedCorners(file, node), cases[i].corners, cases[i].mesh);
    }
}

// The common way of writing a node, one translate, rotate and scale in that
// order, gives the record those very values.
TEST(DaeNodes, OneTranslateRotateAndScaleAreTakenAsWritten) {
    MeshwrightRun run;
    PwnFile file = ConvertFixture("dae_base.dae", run);
    ASSERT_EQ(file.nodes.size(), 1u);
    const PwnNode& node = file.nodes[0];
    EXPECT_EQ(node.tags, (std::vector<std::string>{"rota", "tran", "scal"}));
    EXPECT_EQ(Point(node.rotation, node.rotation + 4),
              (Point{0, 0, 1, 90 * (3.14159265358979f / 180.0f)}));
    EXPECT_EQ(Point(node.translation, node.translation + 3), (Point{1, 2, 3}));
    EXPECT_EQ(Point(node.scale, node.scale + 3), (Point{2, 2, 2}));
}

// dae_base.dae with the transform of its node "a" replaced.
MeshwrightRun convertNodeWith(const std::string& transform) {
    std::string text = ReadFileText(Fixture("dae_base.dae"));
    const std::string old = "<translate>1 2 3</translate><rotate>0 0 1 90</rotate><scale>2 2 "
                            "2</scale>";
    text.replace(text.find(old), old.size(), transform);
    return ConvertTextWithShippedRules("node.dae", text);
}

// The node "a" of dae_base.dae holds the node "b", which moves with it.
const std::string kSheared = "Warning: node tri: its transform is not a translation, a rotation "
                             "and a scale (it shears); the nearest of those was converted, and "
                             "the node inside it moves with it\n";
const std::string kFlat =
    "Warning: node tri: its transform scales an axis to 0, so what it places is flat\n";

TEST(DaeNodes, TransformsThatAreNoRotationAndScaleAreWarnedOf) {
    struct Case {
        const char* transform;
        std::vector<std::string> warnings;
        std::vector<Point> corners; // of the triangle (0 0 0) (1 0 0) (0 1 0); none: not exact
    } cases[] = {
        {"<matrix>1 1 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>", {kSheared}, {}},
        {"<scale>2 1 1</scale><rotate>0 0 1 45</rotate>", {kSheared}, {}},
        {"<scale>0 0 0</scale>", {kFlat}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"<matrix>0 0 0 1 0 0 0 2 0 0 0 3 0 0 0 1</matrix>",
         {kFlat},
         {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}},
        {"<rotate>0 0 1 90</rotate><scale>1 0 1</scale>",
         {kFlat},
         {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}},
        {"<matrix>1 0 0</matrix>",
         {"Warning: node tri: a <matrix> holds 3 numbers, not 16\n", kFlat},
         {}},
        {"<rotate>0 0 0 90</rotate><translate>1 0 0</translate>",
         {"Warning: node tri: a <rotate> of 90 degrees names no turn (its axis is zero); it was "
          "left out\n"},
         {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}},
        // A mirror under a rotation is a negative scale.
        {"<scale>-1 1 1</scale><rotate>0 0 1 90</rotate>", {}, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        MeshwrightRun run = convertNodeWith(c.transform);
        ASSERT_EQ(run.status, 0) << c.transform << run.out;
        for (const std::string& warning : c.warnings) {
            EXPECT_TRUE(Printed(run, warning)) << c.transform << ": " << run.out;
        }
        if (c.warnings.empty()) {
            EXPECT_FALSE(Printed(run, "Warning: node")) << c.transform << ": " << run.out;
        }
        PwnFile file = ReadOutput(run);
        ASSERT_EQ(file.nodes.size(), 1u) << c.transform;
        const PwnNode& node = file.nodes[0];
        for (float v : {node.rotation[0], node.rotation[1], node.rotation[2], node.rotation[3]}) {
            EXPECT_TRUE(std::isfinite(v)) << c.transform;
        }
        if (!c.corners.empty()) {
            std::vector<Point> corners = placedCorners(file, node);
            corners.resize(3);
            expectNear(corners, c.corners, c.transform);
        }
    }
}

// A <rotate> is written about an axis the engine normalises in floats: as
// given where it can, else normalised in doubles (an axis whose squares
// overflow or underflow a float). A zero axis names no turn: the rotation is
// left out, with a warning where its angle is not a whole number of turns.
TEST(DaeNodes, ARotateIsWrittenAboutAnAxisTheEngineNormalises) {
    const float kThird = static_cast<float>(1 / std::sqrt(3.0));
    auto noTurn = [](const std::string& degrees) {
        return "Warning: node tri: a <rotate> of " + degrees +
               " degrees names no turn (its axis is zero); it was left out";
    };
    const std::vector<Point> kAsPlaced = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<Point> kAboutX = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    struct Case {
        const char* transform;
        std::string warning;        // none where empty
        std::vector<float> axis;    // none: no rotation written
        std::vector<Point> corners; // of the triangle (0 0 0) (1 0 0) (0 1 0)
    } cases[] = {
        {"<rotate>0 0 0 0</rotate>", "", {}, kAsPlaced},
        {"<rotate>0 0 0 -720</rotate>", "", {}, kAsPlaced},
        {"<rotate>0 0 0 45</rotate>", noTurn("45"), {}, kAsPlaced},
        {"<translate>1 2 3</translate><rotate>0 0 0 -30</rotate><scale>2 2 2</scale>",
         noTurn("-30"),
         {},
         {{1, 2, 3}, {3, 2, 3}, {1, 4, 3}}},
        {"<rotate>1e-23 0 0 90</rotate>", "", {1, 0, 0}, kAboutX},
        {"<rotate>3e38 0 0 90</rotate>", "", {1, 0, 0}, kAboutX},
        {"<rotate>1e30 1e30 1e30 120</rotate>",
         "",
         {kThird, kThird, kThird},
         {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"<rotate>2 0 0 90</rotate>", "", {2, 0, 0}, kAboutX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transform);
        MeshwrightRun run = convertNodeWith(c.transform);
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(Warnings(run), c.warning.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.warning});
        PwnFile file = ReadOutput(run);
        ASSERT_EQ(file.nodes.size(), 1u);
        const PwnNode& node = file.nodes[0];
        EXPECT_EQ(hasTag(node, "rota"), !c.axis.empty());
        if (!c.axis.empty()) {
            EXPECT_EQ(std::vector<float>(node.rotation, node.rotation + 3), c.axis);
        }
        std::vector<Point> corners = placedCorners(file, node);
        corners.resize(3);
        expectNear(corners, c.corners, c.transform);
    }
}

// A shear keeps the length of each axis as its scale and turns by the
// rotation nearest to the axes: halfway between x and the sheared y.
TEST(DaeNodes, AShearIsConvertedToTheNearestRotationAndScale) {
    MeshwrightRun run = convertNodeWith("<matrix>1 1 0 5 0 1 0 6 0 0 1 7 0 0 0 1</matrix>");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(Printed(run, kSheared)) << run.out;
    PwnFile file = ReadOutput(run);
    ASSERT_EQ(file.nodes.size(), 1u);
    const PwnNode& node = file.nodes[0];
    EXPECT_EQ(Point(node.translation, node.translation + 3), (Point{5, 6, 7}));
    EXPECT_NEAR(node.scale[0], 1, 1e-6);
    EXPECT_NEAR(node.scale[1], std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(node.scale[2], 1, 1e-6);
    EXPECT_NEAR(std::fabs(node.rotation[2]), 1, 1e-6) << "about z";
    EXPECT_NEAR(node.rotation[3] * node.rotation[2], -3.14159265 / 8, 1e-6);
}

// A <lookat> aims the node as a camera is aimed: placed at the eye, its -Z
// toward the interest and its +Y toward up, in document order with the
// node's other transforms. One that gives no roll (its up is zero or lies
// along the view) is aimed with +Y of the frame it stands in as its up, or,
// looking straight down or up, with the up of a node pitched from looking
// along -Z; one whose interest is its eye is only moved there.
TEST(DaeNodes, ALookatAimsTheNodeAsACameraIsAimed) {
    const std::string kNoAim = "Warning: node tri: a <lookat> gives no way to aim (its interest "
                               "is its eye); only the move to its eye was converted";
    auto rollChosen = [](const std::string& up) {
        return "Warning: node tri: a <lookat> gives no roll (its up is zero or lies along its "
               "view); it was aimed with " +
               up +
               " of the frame it stands in (its parent's, after the node's transforms before the "
               "<lookat>) as its up";
    };
    struct Case {
        const char* transform;
        std::vector<Point> corners; // of the triangle (0 0 0) (1 0 0) (0 1 0)
        std::string warning;        // none where empty
    } cases[] = {
        // Looking down -Z already: a move to the eye.
        {"<lookat>0 0 5 0 0 0 0 1 0</lookat>", {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, ""},
        // From +X toward the origin: -Z turns to -X, +90 degrees about Y.
        {"<lookat>5 0 0 0 0 0 0 1 0</lookat>", {{5, 0, 0}, {5, 0, -1}, {5, 1, 0}}, ""},
        {"<translate>1 0 0</translate><lookat>5 0 0 0 0 0 0 1 0</lookat>",
         {{6, 0, 0}, {6, 0, -1}, {6, 1, 0}},
         ""},
        {"<lookat>5 0 0 0 0 0 0 1 0</lookat><translate>1 0 0</translate>",
         {{5, 0, -1}, {5, 0, -2}, {5, 1, -1}},
         ""},
        // An up not square to the view turns +Y only as far as it is square.
        {"<lookat>0 0 5 0 0 0 0 1 1</lookat>", {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, ""},
        // Looking down from above with up toward -Z: -90 degrees about X.
        {"<lookat>0 10 0 0 0 0 0 0 -1</lookat>", {{0, 10, 0}, {1, 10, 0}, {0, 10, -1}}, ""},
        {"<lookat>1 2 3 1 2 3 0 1 0</lookat>", {{1, 2, 3}, {2, 2, 3}, {1, 3, 3}}, kNoAim},
        {"<lookat>1 2 3 1 2 3 0 0 0</lookat>", {{1, 2, 3}, {2, 2, 3}, {1, 3, 3}}, kNoAim},
        // No roll given: +Y as up where the view is not along Y.
        {"<lookat>0 0 5 0 0 0 0 0 2</lookat>", {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}, rollChosen("+Y")},
        {"<lookat>5 0 0 0 0 0 -3 0 0</lookat>",
         {{5, 0, 0}, {5, 0, -1}, {5, 1, 0}},
         rollChosen("+Y")},
        {"<lookat>5 0 0 0 0 0 0 0 0</lookat>",
         {{5, 0, 0}, {5, 0, -1}, {5, 1, 0}},
         rollChosen("+Y")},
        // An up that differs from the view only by the rounding of its
        // decimals gives no roll either.
        {"<lookat>0 0 0 1 2 3 0.1 0.2 0.3</lookat>",
         {{0, 0, 0}, {-0.9486833f, 0, 0.3162278f}, {-0.1690309f, 0.8451543f, -0.5070926f}},
         rollChosen("+Y")},
        // The roll is chosen in the frame the lookat stands in: after a turn
        // of 90 degrees about Z, its +Y is the document's -X.
        {"<rotate>0 0 1 90</rotate><lookat>0 0 5 0 0 0 0 0 1</lookat>",
         {{0, 0, 5}, {0, 1, 5}, {-1, 0, 5}},
         rollChosen("+Y")},
        // Looking straight down or up: pitched from looking along -Z, so +X
        // stays +X and +Y turns to -Z (down) or +Z (up).
        {"<lookat>0 10 0 0 0 0 0 1 0</lookat>",
         {{0, 10, 0}, {1, 10, 0}, {0, 10, -1}},
         rollChosen("-Z")},
        {"<lookat>2 10 0 2 -1 0 0 0 0</lookat>",
         {{2, 10, 0}, {3, 10, 0}, {2, 10, -1}},
         rollChosen("-Z")},
        {"<lookat>0 -10 0 0 0 0 0 -1 0</lookat>",
         {{0, -10, 0}, {1, -10, 0}, {0, -10, 1}},
         rollChosen("+Z")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transform);
        MeshwrightRun run = convertNodeWith(c.transform);
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(Warnings(run), c.warning.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.warning})
            << run.out;
        PwnFile file = ReadOutput(run);
        ASSERT_EQ(file.nodes.size(), 1u);
        std::vector<Point> corners = placedCorners(file, file.nodes[0]);
        corners.resize(3);
        expectNear(corners, c.corners, c.transform);
    }
}

// Where the node "a" of a run puts the corners of its mesh.
std::vector<Point> cornersOf(const MeshwrightRun& run) {
    PwnFile file = ReadOutput(run);
    return file.nodes.empty() ? std::vector<Point>{} : placedCorners(file, file.nodes[0]);
}

// A <skew> is the shear COLLADA defines, composed in document order and
// converted, with the warning of a shear, as the <matrix> of that shear.
TEST(DaeNodes, ASkewIsConvertedAsTheShearItIs) {
    struct Case {
        const char* skew;
        const char* matrix; // the same transform
    } cases[] = {
        // Along x by y: y turns 45 degrees toward x.
        {"<skew>45 0 1 0 1 0 0</skew>", "<matrix>1 1 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>"},
        {"<skew>-45 0 2 0 3 0 0</skew>", "<matrix>1 -1 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>"},
        {"<skew>30 0 1 0 0 0 1</skew>",
         "<matrix>1 0 0 0 0 1 0 0 0 0.57735027 1 0 0 0 0 1</matrix>"},
        // A rotation axis 45 degrees from the translation axis turns to 60:
        // the slope goes from 1 to tan 60.
        {"<skew>15 1 1 0 1 0 0</skew>", "<matrix>1 0.7320508 0 0 0 1 0 0 0 0 1 0 0 0 0 1</matrix>"},
        {"<skew>45 0 1 0 1 0 0</skew><translate>0 1 0</translate>",
         "<matrix>1 1 0 1 0 1 0 1 0 0 1 0 0 0 0 1</matrix>"},
        {"<translate>0 1 0</translate><skew>45 0 1 0 1 0 0</skew>",
         "<matrix>1 1 0 0 0 1 0 1 0 0 1 0 0 0 0 1</matrix>"},
        // No skew at all: exact, without a warning.
        {"<skew>0 0 1 0 1 0 0</skew><translate>1 2 3</translate>", "<translate>1 2 3</translate>"},
        // Just inside the angles these axes shear by (-135 to 45): the
        // slope goes from 1 to tan 89 and tan -89.
        {"<skew>44 0 1 1 0 0 1</skew>",
         "<matrix>1 0 0 0 0 1 0 0 0 56.28996163 1 0 0 0 0 1</matrix>"},
        {"<skew>-134 0 1 1 0 0 1</skew>",
         "<matrix>1 0 0 0 0 1 0 0 0 -58.28996163 1 0 0 0 0 1</matrix>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skew);
        MeshwrightRun skewed = convertNodeWith(c.skew);
        MeshwrightRun matrix = convertNodeWith(c.matrix);
        ASSERT_EQ(skewed.status, 0) << skewed.out;
        ASSERT_EQ(matrix.status, 0) << matrix.out;
        EXPECT_EQ(Printed(skewed, kSheared), Printed(matrix, kSheared)) << skewed.out;
        expectNear(cornersOf(skewed), cornersOf(matrix), c.skew);
    }
}

// A <skew> that is no shear to convert is left out, by a warning that says
// why, and the node keeps the rest of its transform: a shear moves points
// along the translation axis only, so it turns the rotation axis short of
// that axis's line on the side it starts (here between -135 and 45 degrees
// for axes 45 degrees apart), never onto the line (an infinite shear) or
// past it.
TEST(DaeNodes, ASkewThatIsNoShearIsLeftOutSayingWhy) {
    auto turned = [](const std::string& angle, const std::string& how, const std::string& range) {
        return "its angle of " + angle + " degrees turns the rotation axis " + how +
               " the line of the translation axis, " +
               (how == "onto" ? "an infinite shear" : "which no shear does") +
               "; these axes shear by more than " + range + " degrees";
    };
    const std::string kRange45 = "-135 and less than 45", kRange90 = "-90 and less than 90";
    struct Case {
        const char* skew;
        std::string why;
    } cases[] = {
        {"<skew>45 0 1 1 0 0 1</skew>", turned("45", "onto", kRange45)},
        {"<skew>-135 0 1 1 0 0 1</skew>", turned("-135", "onto", kRange45)},
        {"<skew>90 1 0 0 0 1 0</skew>", turned("90", "onto", kRange90)},
        {"<skew>-90 1 0 0 0 1 0</skew>", turned("-90", "onto", kRange90)},
        // 0.8660254 is sin 60 as far as its decimals go.
        {"<skew>30 0 0.5 0.8660254 0 0 1</skew>", turned("30", "onto", "-150 and less than 30")},
        {"<skew>45.001 0 1 1 0 0 1</skew>", turned("45.001", "past", kRange45)},
        {"<skew>100 0 1 0 1 0 0</skew>", turned("100", "past", kRange90)},
        {"<skew>-170 0 1 0 1 0 0</skew>", turned("-170", "past", kRange90)},
        {"<skew>30 1 0 0 2 0 0</skew>", "its rotation and translation axes are parallel"},
        {"<skew>30 1 0 0 -1 0 0</skew>", "its rotation and translation axes are parallel"},
        {"<skew>30 0 0 0 1 0 0</skew>", "its rotation axis is zero"},
        {"<skew>30 1 0 0 0 0 0</skew>", "its translation axis is zero"},
    };
    const std::vector<Point> kMoved = {{1, 2, 3}, {2, 2, 3}, {1, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skew);
        MeshwrightRun run = convertNodeWith(std::string("<translate>1 2 3</translate>") + c.skew);
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(Warnings(run), std::vector<std::string>{"Warning: node tri: a <skew> names no "
                                                          "finite shear (" +
                                                          c.why + "); it was left out"})
            << run.out;
        std::vector<Point> corners = cornersOf(run);
        corners.resize(3);
        expectNear(corners, kMoved, c.skew);
    }
    // A skew that turns nothing changes nothing, whatever its axes.
    MeshwrightRun run = convertNodeWith("<translate>1 2 3</translate><skew>0 0 0 0 0 0 0</skew>");
    EXPECT_EQ(Warnings(run), std::vector<std::string>{}) << run.out;
    std::vector<Point> corners = cornersOf(run);
    corners.resize(3);
    expectNear(corners, kMoved, "a skew of 0 degrees");
}

// The warnings of converted transforms among the run's warnings.
std::vector<std::string> shearWarnings(const MeshwrightRun& run) {
    std::vector<std::string> out;
    for (const std::string& line : Warnings(run)) {
        if (line.find("its transform is not") != std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

std::string sheared(const std::string& node, const std::string& moved) {
    return "Warning: node " + node +
           ": its transform is not a translation, a rotation and a "
           "scale (it shears); the nearest of those was converted" +
           moved;
}

// Blender writes a node's transform relative to its parent's: under a parent
// scaled unevenly and turned, the node "Child" shears, and the nearest
// transform converted moves the nodes inside it too.
TEST(DaeNodes, TheNodesInsideAConvertedTransformAreSaidToMoveWithIt) {
    const std::string base = ReadFileText(Fixture("dae_blender_hierarchy.dae"));
    const std::string grand = "<instance_geometry url=\"#Cube_002-mesh\" name=\"Grand\"/>";
    const std::string child = "<instance_geometry url=\"#Cube_001-mesh\" name=\"Child\"/>";
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = base;
        return text.replace(text.find(from), from.size(), to);
    };
    const std::string one = ", and the node inside it moves with it";
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> warnings;
    } cases[] = {
        {"as Blender wrote it", base, {sheared("Child", one)}},
        {"a node inside the node inside it",
         with(grand, grand + "<node id=\"Tip\" name=\"Tip\"><instance_geometry "
                             "url=\"#Cube-mesh\"/></node>"),
         {sheared("Child", ", and the 2 nodes inside it move with it")}},
        {"a camera beside it, which places nothing",
         with(child, child + "<node id=\"Eye\" name=\"Eye\"><instance_camera "
                             "url=\"#Camera-camera\"/></node>"),
         {sheared("Child", one)}},
        {"a second geometry of the node itself",
         with(child, child + "<instance_geometry url=\"#Cube-mesh\"/>"),
         {sheared("Child", one)}},
        // Its transform is composed into the node inside it.
        {"a node that places nothing", with(child, ""), {sheared("Child", one)}},
        {"nothing inside it", with(grand, ""), {sheared("Child", "")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshwrightRun run = ConvertTextWithShippedRules("hierarchy.dae", c.text);
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(shearWarnings(run), c.warnings) << run.out;
    }
}

} // namespace

// Every placement of the file with the corners of its mesh where the engine
// puts them, parents' transforms included, in the order of the records.
void placements(const PwnFile& file, const std::vector<PwnNode>& nodes,
                const std::vector<const PwnNode*>& above, std::vector<std::vector<Point>>& out) {
    for (const PwnNode& node : nodes) {
        std::vector<Point> corners = placedCorners(file, node);
        for (auto parent = above.rbegin(); parent != above.rend(); ++parent) {
            for (Point& p : corners) {
                p = place(**parent, p);
            }
        }
        out.push_back(corners);
        std::vector<const PwnNode*> inner = above;
        inner.push_back(&node);
        placements(file, node.children, inner, out);
    }
}

std::vector<std::vector<Point>> placements(const PwnFile& file) {
    std::vector<std::vector<Point>> out;
    placements(file, file.nodes, {}, out);
    return out;
}

TEST(DaeNodes, AnInstanceNodePlacesWhatTheNodeItNamesPlaces) {
    MeshwrightRun run;
    PwnFile file = ConvertFixture("dae_instance_nodes.dae", run);
    const std::vector<Point> top = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    const std::vector<Point> leg = {{0, 0, 1}, {0.1f, 0, 1}, {0, 0, 0}};
    auto moved = [](std::vector<Point> corners, float x, float y) {
        for (Point& p : corners) {
            p[0] += x;
            p[1] += y;
        }
        return corners;
    };
    // The table with its leg from the library, the loop's own top, the two
    // legs of the library's "pair" under the stool (which places no mesh, so
    // they stand among the roots), and the copy of the table with its leg.
    const std::vector<std::vector<Point>> expected = {
        top, leg, top, moved(leg, 10, 2), moved(leg, 13, 2), moved(top, 0, 5), moved(leg, 0, 5),
    };
    std::vector<std::vector<Point>> got = placements(file);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        expectNear(got[i], expected[i], "placement " + std::to_string(i));
    }
    for (const char* warning : {
             "Warning: node ghost: <instance_node url=\"#nothing\"> names no node of the "
             "document; it was left out\n",
             "Warning: node ghost: <instance_node url=\"other.dae#leg-node\"> names another "
             "document, which is not read; it was left out\n",
             "Warning: node loop: <instance_node url=\"#loop-node\"> names a node that holds it, "
             "so it would stand inside itself; it was left out\n",
             "Warning: node pong: <instance_node url=\"#ping-node\"> names a node that holds it, "
             "so it would stand inside itself; it was left out\n",
             "Warning: node pingpong: <instance_node url=\"#ping-node\"> names a node that places "
             "no mesh\n",
         }) {
        EXPECT_TRUE(Printed(run, warning)) << warning << run.out;
    }
}

// Library nodes that each instance the next twice would double the copies at
// every level: past a bound the rest are left out with a warning.
TEST(DaeNodes, InstancesThatMultiplyAreBounded) {
    std::string text = ReadFileText(Fixture("dae_instance_nodes.dae"));
    std::string library = "<library_nodes>\n";
    for (int level = 0; level < 14; ++level) {
        std::string next = "#level" + std::to_string(level + 1);
        library += "<node id=\"level" + std::to_string(level) + "\" name=\"l\">";
        library += level == 13 ? "<instance_geometry url=\"#Leg-mesh\"/>"
                               : "<instance_node url=\"" + next + "\"/><instance_node url=\"" +
                                     next + "\"/>";
        library += "</node>\n";
    }
    text.replace(text.find("<library_nodes>"), 15, library);
    text.replace(text.find("#pair-node"), 10, "#level0");
    MeshwrightRun run = ConvertTextWithShippedRules("many.dae", text);
    EXPECT_TRUE(Printed(run, "Warning: more than 4096 nodes were made by <instance_node>; the "
                             "rest were left out\n"))
        << run.out;
    // Each further placement is a copy of the mesh, so even the bounded
    // copies are more meshes than the engine reads from one file.
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(Printed(run, "The model needs 2049 meshes; the engine reads at most 256 from one "
                             "file\n"))
        << run.out;
}
