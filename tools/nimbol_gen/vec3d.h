// Double-precision vectors for building the figure: the shapes are worked out
// in doubles and stored as the file's 32-bit floats only when written.
#pragma once
#include <math.h>

struct Vec3
{
    double x;
    double y;
    double z;
};

inline Vec3 Add(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vec3 Sub(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vec3 Mul(Vec3 a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}

inline double DotD(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double Length(Vec3 a)
{
    return sqrt(DotD(a, a));
}

inline Vec3 Unit(Vec3 a)
{
    double length = Length(a);
    return length > 0.0 ? Mul(a, 1.0 / length) : a;
}

// Any unit vector at right angles to the unit vector `axis`.
inline Vec3 AnyPerpendicular(Vec3 axis)
{
    Vec3 helper = fabs(axis.z) < 0.9 ? Vec3{0.0, 0.0, 1.0} : Vec3{1.0, 0.0, 0.0};
    return Unit(Cross(helper, axis));
}
