// Vectors, 3x4 transforms, angle bases and triangle planes.
#include "model/math3d.h"

#include <math.h>

const Float3 ZeroVector = {0.0f, 0.0f, 0.0f};

float Normalize(Float3 *v)
{
    float length = sqrtf(v->x * v->x + v->y * v->y + v->z * v->z);
    // A zero vector has no direction, so it stays unchanged and 0 is returned; dividing would fill
    // it with NaN. Otherwise (3, 4, 0) becomes (0.6, 0.8, 0) and 5 is returned.
    if (length == 0.0f)
        return 0.0f;
    float inverse = 1.0f / length;
    v->x *= inverse;
    v->y *= inverse;
    v->z *= inverse;
    return length;
}

void Subtract(const Float3 *a, const Float3 *b, Float3 *out)
{
    // Each component reads only its own counterparts in a and b, so out may be either operand;
    // KeepPivotInPlace relies on this.
    out->x = a->x - b->x;
    out->y = a->y - b->y;
    out->z = a->z - b->z;
}

void Copy(const Float3 *src, Float3 *dst)
{
    *dst = *src;
}

void Scale(Float3 *v, float s)
{
    v->x *= s;
    v->y *= s;
    v->z *= s;
}

float Dot(const Float3 *a, const Float3 *b)
{
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

static const float DEGREES_TO_RADIANS = 0.017453292f;

// A null output is skipped. All angles 0 give forward (1, 0, 0), right (0, -1, 0) and up (0, 0,
// 1), so +y lies to the left.
void AnglesToBasis(const Float3 *angles, Float3 *forward, Float3 *right, Float3 *up)
{
    float pitch = angles->x * DEGREES_TO_RADIANS;
    float yaw = angles->y * DEGREES_TO_RADIANS;
    float roll = angles->z * DEGREES_TO_RADIANS;
    float sp = sinf(pitch), cp = cosf(pitch);
    float sy = sinf(yaw), cy = cosf(yaw);
    float sr = sinf(roll), cr = cosf(roll);

    if (forward)
    {
        forward->x = cp * cy;
        forward->y = cp * sy;
        // A positive pitch tips forward down: 90 degrees gives z = -1.
        forward->z = -sp;
    }
    if (right)
    {
        right->x = cr * sy - sr * sp * cy;
        right->y = -(sr * sp * sy + cr * cy);
        right->z = -(sr * cp);
    }
    if (up)
    {
        up->x = cr * sp * cy + sr * sy;
        up->y = cr * sp * sy - sr * cy;
        up->z = cr * cp;
    }
}

void AnglesToAxisBasis(const Float3 *angles, AxisBasis *basis)
{
    Float3 right;
    AnglesToBasis(angles, &basis->forward, &right, &basis->up);
    // 0 - right rather than a negation, so that a zero component stays +0.
    Subtract(&ZeroVector, &right, &basis->left);
}

void BasisMatrix(const AxisBasis *basis, const Float3 *translation, Mat34 *out)
{
    // The basis vectors are the columns of the rotation.
    // clang-format off
    Mat34 m = {{basis->forward.x, basis->left.x, basis->up.x,
                basis->forward.y, basis->left.y, basis->up.y,
                basis->forward.z, basis->left.z, basis->up.z,
                translation->x, translation->y, translation->z}};
    // clang-format on
    *out = m;
}

void EntityPointToWorld(const Float3 *position, const Float3 *angles, const Float3 *point,
                        Float3 *out)
{
    AxisBasis basis;
    AnglesToAxisBasis(angles, &basis);
    Mat34 m;
    BasisMatrix(&basis, position, &m);
    TransformPoint(&m, point, out);
}

// The normal is (p1 - p0) x (p2 - p0), so swapping two corners flips it, and corners on one line
// give (0, 0, 0). Corners (0, 0, 2), (1, 0, 2), (0, 1, 2) give the plane (0, 0, 1, -2).
void TrianglePlane(const Float3 *p0, const Float3 *p1, const Float3 *p2, Plane *out)
{
    out->a = p0->y * (p1->z - p2->z) + p1->y * (p2->z - p0->z) + p2->y * (p0->z - p1->z);
    out->b = p0->z * (p1->x - p2->x) + p1->z * (p2->x - p0->x) + p2->z * (p0->x - p1->x);
    out->c = p0->x * (p1->y - p2->y) + p1->x * (p2->y - p0->y) + p2->x * (p0->y - p1->y);
    out->d = -(p0->x * (p1->y * p2->z - p1->z * p2->y) + p1->x * (p0->z * p2->y - p0->y * p2->z) +
               p2->x * (p0->y * p1->z - p0->z * p1->y));
}

// out is written while both inputs are still being read, so it must be neither of them.
void ComposeMat34(const Mat34 *first, const Mat34 *second, Mat34 *out)
{
    const float *f = first->m;
    const float *s = second->m;
    float *o = out->m;
    for (int i = 0; i < 3; ++i)
    {
        const float *row = s + 3 * i;
        for (int j = 0; j < 3; ++j)
            o[3 * i + j] = row[0] * f[j] + row[1] * f[3 + j] + row[2] * f[6 + j];
        // The linear part of second turns first's translation before second's own is added: (1, 0,
        // 0) followed by RootMatrix gives (0, 1, 0).
        o[9 + i] = row[0] * f[9] + row[1] * f[10] + row[2] * f[11] + s[9 + i];
    }
}

void TransformPoint(const Mat34 *m, const Float3 *p, Float3 *out)
{
    const float *a = m->m;
    // out must not be p: x is overwritten before the y and z rows read it.
    out->x = a[0] * p->x + a[1] * p->y + a[2] * p->z + a[9];
    out->y = a[3] * p->x + a[4] * p->y + a[5] * p->z + a[10];
    out->z = a[6] * p->x + a[7] * p->y + a[8] * p->z + a[11];
}
