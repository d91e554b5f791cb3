// The matrices of COLLADA's <lookat> and <skew>, checked against what they
// mean geometrically rather than against the formulas that build them.
#include "tools/converter/transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using Vec = std::array<double, 3>;

Vec column(const Matrix4& m, int c) {
    return {m.m[0][c], m.m[1][c], m.m[2][c]};
}

double dot(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vec unit(const Vec& v) {
    double length = std::sqrt(dot(v, v));
    return {v[0] / length, v[1] / length, v[2] / length};
}

void expectNear(const Vec& got, const Vec& expected, double tolerance, const std::string& what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got[i], expected[i], tolerance) << what << " [" << i << "]";
    }
}

// A lookat whose up is zero or lies along its view leaves the roll about the
// view open: the node is still placed at the eye with its -Z toward the
// interest, by a rotation, and its +Y is the +Y of the frame it stands in as
// far as the view allows, or, looking straight down or up, the +Y of a node
// pitched there from looking along -Z (its +X staying that frame's +X).
TEST(Transform, ALookatWithoutARollIsAimedWithTheUpChosen) {
    struct Case {
        float values[9]; // eye, interest, up
        const char* chosenUp;
        Vec nodeY; // where the node's +Y points
    } cases[] = {
        {{0, 0, 5, 0, 0, 0, 0, 0, 1}, "+Y", {0, 1, 0}},
        {{5, 0, 0, 0, 0, 0, 0, 0, 0}, "+Y", {0, 1, 0}},
        {{3, 4, 0, 0, 0, 0, 6, 8, 0}, "+Y", {-0.8, 0.6, 0}},
        {{0, 0, 0, 1, 2, 3, 0.1f, 0.2f, 0.3f}, "+Y", unit({-2, 10, -6})},
        {{0, 10, 0, 0, 0, 0, 0, 1, 0}, "-Z", {0, 0, -1}},
        {{7, 3, -2, 7, -8, -2, 0, 0, 0}, "-Z", {0, 0, -1}},
        {{0, -10, 0, 0, 0, 0, 0, -4, 0}, "+Z", {0, 0, 1}},
        // A view off Y by less than its numbers can tell is taken as along it.
        {{0, 5, 1e-7f, 0, 0, 0, 0, 1, 0}, "-Z", {0, 2e-8, -1}},
    };
    for (const Case& c : cases) {
        const float* v = c.values;
        std::string what = "lookat from (" + std::to_string(v[0]) + ", " + std::to_string(v[1]) +
                           ", " + std::to_string(v[2]) + ")";
        Matrix4 m;
        const char* chosenUp = "";
        ASSERT_EQ(lookatMatrix(v, m, chosenUp), Aim::RollChosen) << what;
        EXPECT_STREQ(chosenUp, c.chosenUp) << what;
        EXPECT_EQ(column(m, 3), (Vec{v[0], v[1], v[2]})) << what;
        Vec view = unit({double(v[3]) - v[0], double(v[4]) - v[1], double(v[5]) - v[2]});
        Vec back = column(m, 2);
        expectNear({-back[0], -back[1], -back[2]}, view, 1e-15, what + " -Z");
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                EXPECT_NEAR(dot(column(m, i), column(m, j)), i == j ? 1 : 0, 1e-15) << what;
            }
        }
        EXPECT_NEAR(dot(cross(column(m, 0), column(m, 1)), back), 1, 1e-15) << what;
        expectNear(column(m, 1), c.nodeY, 1e-9, what + " +Y");
    }
}

// v turned by angle radians about the unit axis k.
Vec turn(const Vec& v, const Vec& k, double angle) {
    Vec across = cross(k, v), out;
    double c = std::cos(angle), s = std::sin(angle), along = dot(k, v);
    for (int i = 0; i < 3; ++i) {
        out[i] = v[i] * c + across[i] * s + k[i] * along * (1 - c);
    }
    return out;
}

Vec transformed(const Matrix4& m, const Vec& v) {
    Vec out{};
    for (int r = 0; r < 3; ++r) {
        out[r] = m.m[r][0] * v[0] + m.m[r][1] * v[1] + m.m[r][2] * v[2];
    }
    return out;
}

// Over every whole degree of a turn: a skew is a shear along its translation
// axis that takes its rotation axis onto the ray of that axis turned by the
// angle toward the translation axis, wherever that ray lies on the rotation
// axis's side of the translation axis's line; on that line (an infinite
// shear) and past it (which no shear along the line reaches) it is none.
TEST(Transform, ASkewIsTheShearThatTurnsItsRotationAxisByItsAngle) {
    const float kAxes[][6] = {
        {0, 1, 0, 1, 0, 0},     {0, 1, 1, 0, 0, 1},     {0, 2, 0, 0, 0, 3},
        {1, 2, 3, -1, 0.5f, 2}, {-4, 1, 0, 0.5f, 0, 0}, {0, -1, 3, 0, 1, 0},
    };
    for (const auto& axes : kAxes) {
        Vec a = {axes[0], axes[1], axes[2]}, b = unit({axes[3], axes[4], axes[5]});
        Vec k = unit(cross(a, b));
        double between = std::acos(dot(unit(a), b)) * 180 / M_PI;
        for (int degrees = -360; degrees <= 360; ++degrees) {
            float v[7] = {float(degrees), axes[0], axes[1], axes[2], axes[3], axes[4], axes[5]};
            std::string what = std::to_string(degrees) + " degrees, axes " +
                               std::to_string(between) + " degrees apart";
            Skew skew = skewMatrix(v);
            Vec turned = turn(a, k, degrees * M_PI / 180);
            double side = dot(turned, cross(b, k)) / std::sqrt(dot(a, a)); // across the line
            SkewFault expected = std::fabs(side) < 1e-9 ? SkewFault::OntoAxis
                                 : side < 0             ? SkewFault::PastAxis
                                                        : SkewFault::None;
            ASSERT_EQ(skew.fault, expected) << what;
            if (skew.fault != SkewFault::None) {
                EXPECT_NEAR(skew.axesDegrees, between, 1e-9) << what;
                for (int c = 0; c < 4; ++c) {
                    EXPECT_EQ(column(skew.matrix, c), column(Matrix4{}, c)) << what;
                }
                continue;
            }
            Vec image = transformed(skew.matrix, a);
            double length = std::sqrt(dot(image, image) * dot(turned, turned));
            EXPECT_NEAR(dot(image, turned) / length, 1, 1e-12) << what;
            // Points move along the translation axis only.
            for (int c = 0; c < 3; ++c) {
                Vec moved = column(skew.matrix, c);
                moved[c] -= 1;
                Vec off = cross(moved, b);
                EXPECT_NEAR(std::sqrt(dot(off, off)), 0, 1e-12) << what;
            }
        }
    }
}

// The engine normalises a rotation's axis in floats: an axis it normalises to
// length 1 is written as given, byte for byte, and one whose squares overflow
// or underflow a float (or lose their digits below its normal range) is
// written normalised in doubles. A zero axis names no turn.
TEST(Transform, ARotationIsWrittenAboutAnAxisTheEngineNormalises) {
    const float kThird = static_cast<float>(1 / std::sqrt(3.0));
    const float kHalfRoot2 = static_cast<float>(1 / std::sqrt(2.0));
    struct Case {
        float axis[3];
        float written[3];
    } cases[] = {
        {{0, 1, 0}, {0, 1, 0}},
        {{1, 0, 0}, {1, 0, 0}},
        {{0.7071f, 0.7071f, 0}, {0.7071f, 0.7071f, 0}},
        {{0.57735f, -0.57735f, 0.57735f}, {0.57735f, -0.57735f, 0.57735f}},
        {{0, 0, 2}, {0, 0, 2}},
        {{0, -1e19f, 0}, {0, -1e19f, 0}},
        {{1e-23f, 0, 0}, {1, 0, 0}},
        {{3e38f, 0, 0}, {1, 0, 0}},
        {{1e30f, 1e30f, 1e30f}, {kThird, kThird, kThird}},
        {{0, -1e-20f, 1e-20f}, {0, -kHalfRoot2, kHalfRoot2}},
    };
    for (const Case& c : cases) {
        std::string what = "axis (" + std::to_string(c.axis[0]) + ", " + std::to_string(c.axis[1]) +
                           ", " + std::to_string(c.axis[2]) + ")";
        float written[3] = {};
        ASSERT_TRUE(writtenAxis(c.axis, written)) << what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(written[i], c.written[i]) << what << " [" << i << "]";
        }
    }
    const float zero[3] = {0, -0.0f, 0};
    float written[3] = {};
    EXPECT_FALSE(writtenAxis(zero, written));
}

// The world matrix of a node as the engine composes it in floats, down the
// tree: finite transforms of nodes that each place a mesh may reach past a
// float's range only in their product.
TEST(Transform, AWorldMatrixIsComposedDownTheTreeInFloats) {
    auto scaled = [](float factor) {
        NodeRecord node;
        node.hasScale = true;
        std::fill(node.scale, node.scale + 3, factor);
        return node;
    };
    NodeRecord moved;
    moved.hasTranslation = true;
    moved.translation[0] = 1e10f;
    NodeRecord turned = scaled(1e30f);
    turned.hasRotation = true;
    turned.rotation[1] = 1;
    turned.rotation[3] = static_cast<float>(M_PI / 4);
    auto finite = [](const FloatMatrix& m) {
        return std::all_of(m.m, m.m + 16, [](float v) { return std::isfinite(v); });
    };
    FloatMatrix big = engineWorld(FloatMatrix(), scaled(1e30f));
    EXPECT_TRUE(finite(big));
    EXPECT_EQ(big.m[0], 1e30f);
    EXPECT_FALSE(finite(engineWorld(big, scaled(1e30f))));
    EXPECT_FALSE(finite(engineWorld(big, moved)));
    EXPECT_FALSE(finite(engineWorld(engineWorld(FloatMatrix(), turned), scaled(1e10f))));
    FloatMatrix near = engineWorld(big, scaled(1e8f));
    EXPECT_TRUE(finite(near));
    EXPECT_EQ(near.m[10], 1e38f);
    moved.translation[0] = 2;
    FloatMatrix placed = engineWorld(engineWorld(FloatMatrix(), turned), moved);
    EXPECT_FLOAT_EQ(placed.m[12], static_cast<float>(2e30 / std::sqrt(2.0)));
    EXPECT_FLOAT_EQ(placed.m[14], static_cast<float>(-2e30 / std::sqrt(2.0)));
    EXPECT_EQ(placed.m[15], 1.0f);
}

} // namespace
