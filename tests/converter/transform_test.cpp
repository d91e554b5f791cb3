// The matrix of COLLADA's <skew>, checked against what it means
// geometrically rather than against the formula that builds it.
#include "tools/converter/transform.h"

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

} // namespace
