// The smooth primitives of the figure, all built as sweeps (sweep_mesh.h).
#pragma once
#include "sweep_mesh.h"

// Where a shape stands: its origin, the axis it is swept along and the
// direction of its ring's first point (both unit, at right angles).
struct ShapeFrame
{
    Vec3 origin;
    Vec3 axis;
    Vec3 side;
};

// A frame along `axis` from `origin`, its side chosen at right angles.
ShapeFrame FrameAlong(Vec3 origin, Vec3 axis);

// Surface look of a shape in a modelling tool.
struct ShapeLook
{
    int material;
    uint32_t smoothGroup;
};

// An ellipsoid about frame.origin: radii along the side, along axis x side,
// and along the axis.
void AddEllipsoid(GenMesh *mesh, const ShapeFrame &frame, Vec3 radii, int segments, int rings,
                  ShapeLook look);

// A capsule from `from` (radius fromRadius) to `to` (radius toRadius): two
// spheres joined by the cone that touches both.
void AddCapsule(GenMesh *mesh, Vec3 from, double fromRadius, Vec3 to, double toRadius, int segments,
                int rings, ShapeLook look);

// An eyeball: an ellipsoid looking along frame.axis whose front holds a
// pupil of steep concentric grooves. The grooves' walls face across the line
// of sight, so under a light beside the viewer they stay dark and the pupil
// reads as a dark spot; being shallow, the grooves need no deep eyeball.
struct EyeShape
{
    Vec3 radii;         // as for AddEllipsoid
    double pupilRadius; // as a fraction of the side radius
    double grooveDepth; // as a fraction of the axis radius
    int grooves;
};
void AddEye(GenMesh *mesh, const ShapeFrame &frame, const EyeShape &eye, int segments, int rings,
            ShapeLook white, ShapeLook pupil);

// A round tube through `path` with rounded ends. `outward` gives, for each
// path point, the direction the tube's rings start from.
void AddTube(GenMesh *mesh, const std::vector<Vec3> &path, const std::vector<Vec3> &outward,
             double radius, int segments, int capRings, ShapeLook look);

// A cylinder with flat ends, standing on `base` along frame.axis.
void AddDisc(GenMesh *mesh, const ShapeFrame &frame, double radius, double height, int segments,
             ShapeLook side, ShapeLook caps);

// A box with flat faces: `size` along frame.side, along axis x side and
// along frame.axis, standing on frame.origin.
void AddBox(GenMesh *mesh, const ShapeFrame &frame, Vec3 size, int material);
