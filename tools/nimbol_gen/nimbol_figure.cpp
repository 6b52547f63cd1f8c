// The figure is laid out standing on the ground plane z = 0, in the units a
// modeller would sketch it in, and then moved down and scaled so that it is
// centred on the origin and fits the sphere the toy's window leaves it.
#include "nimbol_figure.h"

#include "shapes.h"

// ---- Materials (seen in modelling tools; the toy lights everything alike) ----

enum
{
    MAT_SKIN,
    MAT_EYE_WHITE,
    MAT_PUPIL,
    MAT_MOUTH,
    MAT_GLOVE,
    MAT_ANTENNA_TIP,
    MAT_GRASS,
    MAT_BALL_RED,
    MAT_BALL_BLUE,
    MAT_BALL_YELLOW,
    MAT_WOOD
};

static void AddMaterials(Figure *figure)
{
    figure->materials = {
        {"Nimbol Skin", {255, 160, 60}, {255, 230, 200}, 40},
        {"Eye White", {250, 250, 245}, {255, 255, 255}, 80},
        {"Pupil", {25, 25, 40}, {200, 200, 255}, 90},
        {"Mouth", {160, 40, 50}, {255, 200, 200}, 30},
        {"Glove", {245, 245, 250}, {255, 255, 255}, 30},
        {"Antenna Tip", {250, 80, 130}, {255, 220, 230}, 70},
        {"Grass", {90, 170, 80}, {40, 60, 40}, 5},
        {"Ball Red", {220, 50, 50}, {255, 255, 255}, 70},
        {"Ball Blue", {50, 110, 220}, {255, 255, 255}, 70},
        {"Ball Yellow", {245, 210, 50}, {255, 255, 255}, 70},
        {"Wood", {150, 100, 60}, {80, 60, 40}, 10},
    };
}

// ---- Proportions, in sketch units from the ground up ------------------------

// The sketch's point that becomes the origin (half the height from the soles
// to the antenna's tip), and the factor that brings the farthest points (the
// toes and the antenna's tip) to within 10 file units of it.
static const double CENTRE_HEIGHT = 8.75;
static const double FIGURE_SCALE = 1.08;

static const uint32_t SMOOTH = 1;
static const uint32_t CREASE = 2; // a second group: a sharp edge against SMOOTH

static const Vec3 BODY_CENTRE = {0.0, 0.0, 5.45};
static const Vec3 BODY_RADII = {2.5, 2.25, 2.9};
static const Vec3 HEAD_CENTRE = {0.0, 0.0, 11.65};
static const Vec3 HEAD_RADII = {4.2, 3.8, 3.7};
static const Vec3 NECK = {0.0, 0.0, 8.1};

// ---- Helpers ----------------------------------------------------------------

static int AddPart(Figure *figure, const char *name, int parent, Vec3 joint)
{
    FigurePart part;
    part.name = name;
    part.parent = parent;
    part.joint = joint;
    figure->parts.push_back(part);
    return (int)figure->parts.size() - 1;
}

static GenMesh *MeshOf(Figure *figure, int part)
{
    return &figure->parts[(size_t)part].mesh;
}

// The point of the head's surface in the direction `direction` from its
// centre, and the surface's outward normal there.
static Vec3 HeadSurface(Vec3 direction, Vec3 *normal)
{
    Vec3 d = Unit(direction);
    double t = 1.0 / sqrt((d.x / HEAD_RADII.x) * (d.x / HEAD_RADII.x) +
                          (d.y / HEAD_RADII.y) * (d.y / HEAD_RADII.y) +
                          (d.z / HEAD_RADII.z) * (d.z / HEAD_RADII.z));
    Vec3 local = Mul(d, t);
    if (normal)
        *normal =
            Unit({local.x / (HEAD_RADII.x * HEAD_RADII.x), local.y / (HEAD_RADII.y * HEAD_RADII.y),
                  local.z / (HEAD_RADII.z * HEAD_RADII.z)});
    return Add(HEAD_CENTRE, local);
}

// A frame standing on `origin` along +z, its side along +x.
static ShapeFrame Upright(Vec3 origin)
{
    return {origin, {0.0, 0.0, 1.0}, {1.0, 0.0, 0.0}};
}

// A frame whose axis is `axis` and whose side lies level (at right angles to
// z), so that an ellipsoid's second radius stands upright.
static ShapeFrame LevelFrame(Vec3 origin, Vec3 axis)
{
    Vec3 unitAxis = Unit(axis);
    return {origin, unitAxis, Unit(Cross({0.0, 0.0, 1.0}, unitAxis))};
}

// ---- Head -------------------------------------------------------------------

// The eyes look straight along +y, at the viewer, whose light then grazes
// the pupils' groove walls: they stay dark, while the catchlight on each
// pupil's rim catches the light full on.
static void AddEyeParts(Figure *figure, int head)
{
    const char *names[2] = {"L Eye", "R Eye"};
    const EyeShape shape = {{1.02, 1.36, 1.0}, 0.6, 0.38, 5};
    const Vec3 gaze = {0.0, 1.0, 0.0};
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex)
    {
        double side = sideIndex == 0 ? -1.0 : 1.0; // the character's left is -x
        Vec3 surface = HeadSurface({side * 0.40, 0.90, 0.02}, nullptr);
        Vec3 centre = Sub(surface, Mul(gaze, shape.radii.z - 0.6));
        int eye = AddPart(figure, names[sideIndex], head, centre);
        GenMesh *mesh = MeshOf(figure, eye);
        AddEye(mesh, LevelFrame(centre, gaze), shape, 16, 8, {MAT_EYE_WHITE, SMOOTH},
               {MAT_PUPIL, CREASE});

        // High on the pupil's rim, towards the nose.
        double rimAhead = shape.radii.z * sqrt(1.0 - shape.pupilRadius * shape.pupilRadius);
        Vec3 glint = Add(centre, {-side * 0.22, rimAhead - 0.05, 0.42});
        AddEllipsoid(mesh, Upright(glint), {0.17, 0.12, 0.17}, 8, 5, {MAT_EYE_WHITE, SMOOTH});
    }
}

static void AddMouthPart(Figure *figure, int head)
{
    const int samples = 11;
    const double halfWidth = 1.15;
    std::vector<Vec3> path, outward;
    for (int i = 0; i < samples; ++i)
    {
        double x = -halfWidth + 2.0 * halfWidth * i / (samples - 1);
        double rise = 0.5 * (x / halfWidth) * (x / halfWidth);
        Vec3 direction = {x / HEAD_RADII.x, 0.93, (-1.75 + rise) / HEAD_RADII.z};
        Vec3 normal;
        Vec3 surface = HeadSurface(direction, &normal);
        path.push_back(Add(surface, Mul(normal, 0.04)));
        outward.push_back(normal);
    }
    int mouth = AddPart(figure, "Mouth", head, path[samples / 2]);
    AddTube(MeshOf(figure, mouth), path, outward, 0.17, 6, 3, {MAT_MOUTH, SMOOTH});
}

static void AddAntennaPart(Figure *figure, int head)
{
    Vec3 base = {0.0, -0.4, 14.95};
    Vec3 tip = {0.0, 0.35, 16.5};
    int antenna = AddPart(figure, "Antenna", head, base);
    GenMesh *mesh = MeshOf(figure, antenna);
    AddCapsule(mesh, base, 0.2, tip, 0.13, 6, 6, {MAT_SKIN, SMOOTH});
    AddEllipsoid(mesh, Upright({0.0, 0.42, 16.9}), {0.55, 0.55, 0.55}, 10, 8,
                 {MAT_ANTENNA_TIP, SMOOTH});
}

static int AddHeadParts(Figure *figure, int body)
{
    int head = AddPart(figure, "Head", body, NECK);
    AddEllipsoid(MeshOf(figure, head), Upright(HEAD_CENTRE), HEAD_RADII, 32, 22,
                 {MAT_SKIN, SMOOTH});
    AddEyeParts(figure, head);
    AddMouthPart(figure, head);
    AddAntennaPart(figure, head);
    return head;
}

// ---- Limbs ------------------------------------------------------------------

// The upper arm's first point is its shoulder joint: the toy swings the arm
// about its first vertex.
static void AddArmParts(Figure *figure, int body, double side, const char *upperName,
                        const char *lowerName, const char *handName)
{
    Vec3 shoulder = {side * 2.0, 0.0, 7.15};
    Vec3 elbow = Add(shoulder, {side * 1.3, 0.05, -1.5});
    Vec3 wrist = Add(elbow, {side * 0.45, 0.3, -1.3});
    Vec3 palm = Add(wrist, {side * 0.1, 0.1, -0.5});

    int upper = AddPart(figure, upperName, body, shoulder);
    AddLoosePoint(MeshOf(figure, upper), shoulder);
    AddCapsule(MeshOf(figure, upper), shoulder, 0.72, elbow, 0.6, 12, 8, {MAT_SKIN, SMOOTH});

    int lower = AddPart(figure, lowerName, upper, elbow);
    AddCapsule(MeshOf(figure, lower), elbow, 0.6, wrist, 0.52, 12, 8, {MAT_SKIN, SMOOTH});

    int hand = AddPart(figure, handName, lower, wrist);
    GenMesh *mesh = MeshOf(figure, hand);
    AddEllipsoid(mesh, Upright(palm), {0.82, 0.78, 0.85}, 12, 10, {MAT_GLOVE, SMOOTH});
    Vec3 thumbFrom = Add(palm, {-side * 0.35, 0.45, 0.15});
    Vec3 thumbTo = Add(palm, {-side * 0.55, 0.85, 0.4});
    AddCapsule(mesh, thumbFrom, 0.3, thumbTo, 0.24, 8, 6, {MAT_GLOVE, SMOOTH});
}

static void AddLegParts(Figure *figure, int body, double side, const char *legName,
                        const char *footName)
{
    Vec3 hip = {side * 1.15, 0.0, 3.15};
    Vec3 ankle = {side * 1.25, 0.05, 1.15};
    int leg = AddPart(figure, legName, body, hip);
    AddCapsule(MeshOf(figure, leg), hip, 0.95, ankle, 0.8, 14, 8, {MAT_SKIN, SMOOTH});

    int foot = AddPart(figure, footName, leg, ankle);
    AddEllipsoid(MeshOf(figure, foot), Upright({side * 1.3, 0.55, 0.6}), {0.95, 1.35, 0.6}, 12, 8,
                 {MAT_GLOVE, SMOOTH});
}

// ---- Scenery (hidden by the toy, seen in any modelling tool) ----------------

static void AddScenery(Figure *figure)
{
    int ground = AddPart(figure, "ground", -1, {0.0, 0.0, 0.0});
    AddDisc(MeshOf(figure, ground), Upright({0.0, 0.0, -0.4}), 11.0, 0.4, 32, {MAT_GRASS, SMOOTH},
            {MAT_GRASS, 0});

    struct BallSpot
    {
        const char *name;
        Vec3 centre;
        double radius;
        int material;
    };
    const BallSpot balls[3] = {{"ball", {-6.2, 3.0, 1.6}, 1.6, MAT_BALL_RED},
                               {"ball01", {5.8, 4.2, 1.1}, 1.1, MAT_BALL_BLUE},
                               {"ball02", {7.6, 1.4, 0.75}, 0.75, MAT_BALL_YELLOW}};
    for (const BallSpot &spot : balls)
    {
        int ball = AddPart(figure, spot.name, -1, spot.centre);
        Vec3 radii = {spot.radius, spot.radius, spot.radius};
        AddEllipsoid(MeshOf(figure, ball), Upright(spot.centre), radii, 16, 10,
                     {spot.material, SMOOTH});
    }

    Vec3 seat = {5.0, -5.0, 2.2};
    int bench = AddPart(figure, "bench", -1, seat);
    GenMesh *mesh = MeshOf(figure, bench);
    AddBox(mesh, Upright(seat), {5.0, 1.8, 0.4}, MAT_WOOD);
    const double legX[2] = {-2.1, 2.1};
    const double legY[2] = {-0.6, 0.6};
    for (double x : legX)
        for (double y : legY)
        {
            AddBox(mesh, Upright({seat.x + x, seat.y + y, 0.0}), {0.35, 0.35, seat.z}, MAT_WOOD);
        }
}

// ---- Placing the whole ------------------------------------------------------

static Vec3 Centred(Vec3 p)
{
    return Mul(Sub(p, {0.0, 0.0, CENTRE_HEIGHT}), FIGURE_SCALE);
}

static void CentreOnOrigin(Figure *figure)
{
    for (FigurePart &part : figure->parts)
    {
        part.joint = Centred(part.joint);
        for (Vec3 &p : part.mesh.points)
            p = Centred(p);
    }
}

void BuildFigure(Figure *figure)
{
    figure->materials.clear();
    figure->parts.clear();
    AddMaterials(figure);

    // The body comes first: the toy's reader gives the first keyframer node
    // no pivot, and only the arms need one.
    int body = AddPart(figure, "Body", -1, BODY_CENTRE);
    AddEllipsoid(MeshOf(figure, body), Upright(BODY_CENTRE), BODY_RADII, 24, 14,
                 {MAT_SKIN, SMOOTH});
    // A round tummy on the front of the body: a teddy's belly patch.
    Vec3 tummy = {0.0, BODY_RADII.y - 0.25, BODY_CENTRE.z - 0.45};
    AddEllipsoid(MeshOf(figure, body), LevelFrame(tummy, {0.0, 1.0, 0.0}), {1.45, 1.7, 0.45}, 16, 8,
                 {MAT_SKIN, SMOOTH});
    AddHeadParts(figure, body);
    AddArmParts(figure, body, -1.0, "L Arm_Uppr", "L Arm_Lowr", "L Hand");
    AddArmParts(figure, body, 1.0, "R Arm_Uppr", "R Arm_Lowr", "R Hand");
    AddLegParts(figure, body, -1.0, "L Leg", "L Foot");
    AddLegParts(figure, body, 1.0, "R Leg", "R Foot");
    AddScenery(figure);
    CentreOnOrigin(figure);
}
