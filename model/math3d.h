// Vectors, 3x4 transforms, angle bases and triangle planes, all float32.
// Operands are passed by address, outputs last; nothing allocates.
#pragma once

struct Float3
{
    float x;
    float y;
    float z;
};

// Euler angles are a Float3 read as pitch (x), yaw (y), roll (z), in degrees.
struct AxisBasis
{
    Float3 forward;
    Float3 left;
    Float3 up;
};

// m[0..8]: the 3x3 linear part row by row; m[9..11]: the translation x, y, z.
// Maps p to R*p + t.
struct Mat34
{
    float m[12];
};

// a*x + b*y + c*z + d = 0; (a, b, c) is the unnormalised normal.
struct Plane
{
    float a;
    float b;
    float c;
    float d;
};

extern const Float3 ZeroVector;

float Normalize(Float3 *v);
void Subtract(const Float3 *a, const Float3 *b, Float3 *out);
void Copy(const Float3 *src, Float3 *dst);
void Scale(Float3 *v, float s);
float Dot(const Float3 *a, const Float3 *b);
void AnglesToBasis(const Float3 *angles, Float3 *forward, Float3 *right, Float3 *up);
void AnglesToAxisBasis(const Float3 *angles, AxisBasis *basis);
// The basis vectors as the columns of the rotation, with the translation:
// maps (a, b, c) to translation + a*forward + b*left + c*up.
void BasisMatrix(const AxisBasis *basis, const Float3 *translation, Mat34 *out);
// out = BasisMatrix(AnglesToAxisBasis(angles), position) applied to point.
void EntityPointToWorld(const Float3 *position, const Float3 *angles, const Float3 *point,
                        Float3 *out);
void TrianglePlane(const Float3 *p0, const Float3 *p1, const Float3 *p2, Plane *out);
// out = second applied after first.
void ComposeMat34(const Mat34 *first, const Mat34 *second, Mat34 *out);
void TransformPoint(const Mat34 *m, const Float3 *p, Float3 *out);
