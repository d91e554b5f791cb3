#pragma once

#include "engine/types.h"
#include "tools/converter/records.h"

#include <string>

// A node's transform as COLLADA composes it: a 4x4 matrix of doubles that
// maps column vectors (row r, column c at m[r][c]), and its parting into the
// translation, rotation and scale of a node record.
struct Matrix4 {
    f64 m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

// a · b.
Matrix4 multiply(const Matrix4& a, const Matrix4& b);

// The matrices of COLLADA's transform elements: <translate> (x, y, z),
// <rotate> (axis x, y, z, then the angle in degrees), <scale> (x, y, z) and
// <matrix> (16 values, row by row).
Matrix4 translateMatrix(const f32* xyz);
Matrix4 rotateMatrix(const f32* axisAngleDegrees);
Matrix4 scaleMatrix(const f32* xyz);
Matrix4 rowsMatrix(const f32* rows);
// A turn about the axis (x, y, z) by angle radians; none for a zero axis.
Matrix4 turnMatrix(const f32* axis, f64 angle);
// How a <lookat> aims: with the up it gives, with an up chosen for it where
// its up is zero or lies along the view (which leaves the roll about the view
// open), or not at all where its interest is its eye.
enum class Aim { AsGiven, RollChosen, NotAimed };

// <lookat> (eye, interest, up: 9 values) aims what the node places as a
// camera is aimed: placed at the eye, its -Z toward the interest and its +Y
// toward up, all in the frame the lookat stands in (its parent's, after the
// node's transforms before it). Where the lookat gives no roll, the up chosen
// is that frame's +Y, or, for a view along Y, that of a node pitched from
// looking along -Z (-Z looking down, +Z looking up), named in chosenUp. out
// is the move to the eye alone where the lookat gives no view.
Aim lookatMatrix(const f32* eyeInterestUp, Matrix4& out, const char*& chosenUp);

// Why a <skew> is no shear that can be converted.
enum class SkewFault {
    None,
    ZeroRotationAxis,
    ZeroTranslationAxis,
    ParallelAxes,
    OntoAxis, // the turn brings the rotation axis onto the translation axis's line
    PastAxis, // the turn brings it past that line, which no shear does
};

struct Skew {
    Matrix4 matrix; // the identity where there is a fault
    SkewFault fault = SkewFault::None;
    f64 axesDegrees = 0; // the angle between the axes
};

// <skew> (the angle in degrees, the rotation axis, the translation axis: 7
// values): the shear along the translation axis that turns the rotation axis
// by the angle toward it. A shear moves points along the translation axis
// only, so it keeps the side of that axis each point lies on: it turns the
// rotation axis by more than axesDegrees - 180 and less than axesDegrees, and
// by no other angle (but for whole turns). An angle of 0 changes nothing,
// whatever the axes.
Skew skewMatrix(const f32* angleAxes);

// The record's own transform, T · R · S of the parts it has (its rotation
// angle in radians).
Matrix4 recordMatrix(const NodeRecord& node);

// Sets the record's translation, rotation (radians) and scale to the parts of
// m. A matrix that is not a translation, a rotation and a scale (a shear, or
// a scale that is not uniform under a rotation) is given the nearest such
// parts: the length of each axis as its scale, the rotation nearest to the
// axes; false then, for the caller to warn of.
bool setRecordTransform(NodeRecord& node, const Matrix4& m);

// What the engine makes of a record, computed as it computes, in floats: a
// .pwn holds only transforms that it draws with finite matrices.

// A 4x4 matrix of floats laid out as the engine's, column by column (row r,
// column c at m[c * 4 + r]).
struct FloatMatrix {
    f32 m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// The axis of a rotation as it is written for the engine, which normalises
// an axis in floats: as given where that normalisation comes out of length 1
// to a float's rounding, else normalised in doubles (an axis whose squares
// overflow or underflow a float). False for a zero axis, which names no turn
// and is not written.
bool writtenAxis(const f32* axis, f32* out);

// The world matrix of a node of the record's written transform under a node
// of world matrix above: above · T · R · S, as the engine composes it.
FloatMatrix engineWorld(const FloatMatrix& above, const NodeRecord& node);

// Warns on standard output when the record scales an axis to 0 (what it
// places is then flat, and its normals cannot be turned).
void warnIfFlat(const NodeRecord& node, const std::string& shown);
