#include "shapes.h"

static const double PI = 3.14159265358979323846;

// ---- Frames -----------------------------------------------------------------

ShapeFrame FrameAlong(Vec3 origin, Vec3 axis)
{
    Vec3 unitAxis = Unit(axis);
    return {origin, unitAxis, AnyPerpendicular(unitAxis)};
}

static Vec3 FrameSecondSide(const ShapeFrame &frame)
{
    return Cross(frame.axis, frame.side);
}

// A ring of the frame `axial` along its axis, with radii along its two sides.
static SweepRing FrameRing(const ShapeFrame &frame, double axial, double radiusU, double radiusV)
{
    return {Add(frame.origin, Mul(frame.axis, axial)), frame.side, FrameSecondSide(frame), radiusU,
            radiusV};
}

static Sweep FrameSweep(const ShapeFrame &frame, double startAxial, double endAxial, int segments,
                        ShapeLook look)
{
    Sweep sweep;
    sweep.startPole = Add(frame.origin, Mul(frame.axis, startAxial));
    sweep.endPole = Add(frame.origin, Mul(frame.axis, endAxial));
    sweep.segments = segments;
    sweep.startAngle = 0.0;
    sweep.material = look.material;
    sweep.smoothGroup = look.smoothGroup;
    return sweep;
}

// ---- Round shapes -----------------------------------------------------------

void AddEllipsoid(GenMesh *mesh, const ShapeFrame &frame, Vec3 radii, int segments, int rings,
                  ShapeLook look)
{
    Sweep sweep = FrameSweep(frame, -radii.z, radii.z, segments, look);
    for (int k = 1; k < rings; ++k)
    {
        double latitude = -PI / 2.0 + PI * k / rings;
        double c = cos(latitude);
        sweep.rings.push_back(FrameRing(frame, radii.z * sin(latitude), radii.x * c, radii.y * c));
    }
    AddSweep(mesh, sweep);
}

void AddCapsule(GenMesh *mesh, Vec3 from, double fromRadius, Vec3 to, double toRadius, int segments,
                int rings, ShapeLook look)
{
    ShapeFrame frame = FrameAlong(from, Sub(to, from));
    double length = Length(Sub(to, from));
    // The cone touches both spheres at the latitude whose sine is the
    // difference of the radii over the distance of the centres.
    double touch = asin((fromRadius - toRadius) / length);
    Sweep sweep = FrameSweep(frame, -fromRadius, length + toRadius, segments, look);

    int capRings = rings / 2;
    for (int k = 1; k <= capRings; ++k)
    {
        double latitude = -PI / 2.0 + (touch + PI / 2.0) * k / capRings;
        double r = fromRadius * cos(latitude);
        sweep.rings.push_back(FrameRing(frame, fromRadius * sin(latitude), r, r));
    }
    for (int k = 0; k < capRings; ++k)
    {
        double latitude = touch + (PI / 2.0 - touch) * k / capRings;
        double r = toRadius * cos(latitude);
        sweep.rings.push_back(FrameRing(frame, length + toRadius * sin(latitude), r, r));
    }
    AddSweep(mesh, sweep);
}

void AddEye(GenMesh *mesh, const ShapeFrame &frame, const EyeShape &eye, int segments, int rings,
            ShapeLook white, ShapeLook pupil)
{
    // On the unit sphere the pupil's rim lies at the latitude whose cosine is
    // the pupil's radius; from there the grooves run in to the axis, their
    // floors grooveDepth below the rim and their crests level with it.
    double rimLatitude = acos(eye.pupilRadius);
    double rimHeight = sin(rimLatitude);
    // The last groove's floor rises to a crest on the axis: a flat floor
    // there would face the light and show as a bright dot.
    Sweep sweep = FrameSweep(frame, -eye.radii.z, eye.radii.z * rimHeight, segments, white);
    for (int k = 1; k <= rings; ++k)
    {
        double latitude = -PI / 2.0 + (rimLatitude + PI / 2.0) * k / rings;
        double c = cos(latitude);
        sweep.rings.push_back(
            FrameRing(frame, eye.radii.z * sin(latitude), eye.radii.x * c, eye.radii.y * c));
    }
    const int steps = 2 * eye.grooves;
    for (int i = 1; i < steps; ++i)
    {
        double c = eye.pupilRadius * (1.0 - (double)i / steps);
        double axial = rimHeight - (i % 2 == 1 ? eye.grooveDepth : 0.0);
        sweep.rings.push_back(
            FrameRing(frame, eye.radii.z * axial, eye.radii.x * c, eye.radii.y * c));
    }
    // Bands from the rim inward (band `rings` on) make the pupil.
    sweep.bandMaterial.assign(sweep.rings.size() + 1, white.material);
    sweep.bandSmooth.assign(sweep.rings.size() + 1, white.smoothGroup);
    for (size_t band = (size_t)rings; band < sweep.bandMaterial.size(); ++band)
    {
        sweep.bandMaterial[band] = pupil.material;
        sweep.bandSmooth[band] = pupil.smoothGroup;
    }
    AddSweep(mesh, sweep);
}

// ---- Tubes ------------------------------------------------------------------

void AddTube(GenMesh *mesh, const std::vector<Vec3> &path, const std::vector<Vec3> &outward,
             double radius, int segments, int capRings, ShapeLook look)
{
    size_t count = path.size();
    Vec3 startTangent = Unit(Sub(path[1], path[0]));
    Vec3 endTangent = Unit(Sub(path[count - 1], path[count - 2]));

    Sweep sweep;
    sweep.startPole = Sub(path[0], Mul(startTangent, radius));
    sweep.endPole = Add(path[count - 1], Mul(endTangent, radius));
    sweep.segments = segments;
    sweep.startAngle = 0.0;
    sweep.material = look.material;
    sweep.smoothGroup = look.smoothGroup;

    // Each ring is square to the path's direction there; u leans outward,
    // v = tangent x u, so that u x v is the tangent.
    auto ringAt = [&](size_t i, Vec3 tangent, double along, double r)
    {
        Vec3 u = Unit(Sub(outward[i], Mul(tangent, DotD(outward[i], tangent))));
        Vec3 v = Cross(tangent, u);
        return SweepRing{Add(path[i], Mul(tangent, along)), u, v, r, r};
    };
    for (int k = 1; k < capRings; ++k)
    {
        double latitude = -PI / 2.0 + (PI / 2.0) * k / capRings;
        sweep.rings.push_back(
            ringAt(0, startTangent, radius * sin(latitude), radius * cos(latitude)));
    }
    for (size_t i = 0; i < count; ++i)
    {
        size_t before = i == 0 ? 0 : i - 1;
        size_t after = i + 1 < count ? i + 1 : count - 1;
        Vec3 tangent = Unit(Sub(path[after], path[before]));
        sweep.rings.push_back(ringAt(i, tangent, 0.0, radius));
    }
    for (int k = 1; k < capRings; ++k)
    {
        double latitude = (PI / 2.0) * k / capRings;
        sweep.rings.push_back(
            ringAt(count - 1, endTangent, radius * sin(latitude), radius * cos(latitude)));
    }
    AddSweep(mesh, sweep);
}

// ---- Flat shapes ------------------------------------------------------------

void AddDisc(GenMesh *mesh, const ShapeFrame &frame, double radius, double height, int segments,
             ShapeLook side, ShapeLook caps)
{
    Sweep sweep = FrameSweep(frame, 0.0, height, segments, side);
    sweep.rings.push_back(FrameRing(frame, 0.0, radius, radius));
    sweep.rings.push_back(FrameRing(frame, height, radius, radius));
    sweep.bandMaterial = {caps.material, side.material, caps.material};
    sweep.bandSmooth = {caps.smoothGroup, side.smoothGroup, caps.smoothGroup};
    AddSweep(mesh, sweep);
}

void AddBox(GenMesh *mesh, const ShapeFrame &frame, Vec3 size, int material)
{
    // Four ring points at 45 degrees are the corners; a ring radius of
    // half the edge times the square root of two puts them there.
    const double toCorner = sqrt(2.0) / 2.0;
    Sweep sweep = FrameSweep(frame, 0.0, size.z, 4, {material, 0});
    sweep.startAngle = PI / 4.0;
    sweep.rings.push_back(FrameRing(frame, 0.0, size.x * toCorner, size.y * toCorner));
    sweep.rings.push_back(FrameRing(frame, size.z, size.x * toCorner, size.y * toCorner));
    AddSweep(mesh, sweep);
}
