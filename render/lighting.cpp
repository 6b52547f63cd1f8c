// Per-vertex point lighting, in world coordinates (Z up).
#include "render/lighting.h"

static const Float3 Black = {0.0f, 0.0f, 0.0f};

// ---- One vertex -------------------------------------------------------------

// How one light reaches w: the way from the light and the distance.
static void ReachLight(const PointLight *light, const Float3 *w, LightReach *reach)
{
    Subtract(w, &light->position, &reach->direction);
    reach->dist = Normalize(&reach->direction);
}

// What the light adds at a vertex it reaches so, on a face with normal n:
// its colour, attenuated linearly to nothing at its range, times the cosine
// between the normal and the way to the light. A cosine of exactly 0
// (degenerate face, vertex at the light, light in the face's plane) takes
// the full factor.
static void AddReach(const PointLight *light, const LightReach *reach, const Float3 *n,
                     Float3 *colour)
{
    float dist = reach->dist;
    if (!(dist < light->range))
        return;
    float k = Dot(n, &reach->direction);
    if (k > 0.0f)
        return; // the light is behind the face
    float f = k < 0.0f ? 1.0f - (k + 1.0f) : 1.0f;
    // The same products in the same order as ((range - dist) / range *
    // colour) * f for each channel, the quotient taken once. The quotient is
    // taken here, not with the distance: on an x87 build it then stays at the
    // precision it had when face by face.
    float attenuation = (light->range - dist) / light->range;
    colour->x = colour->x + (attenuation * light->colour[0]) * f;
    colour->y = colour->y + (attenuation * light->colour[1]) * f;
    colour->z = colour->z + (attenuation * light->colour[2]) * f;
}

static float ClampAbove(float channel)
{
    return channel > 1.0f ? 1.0f : channel;
}

// Once, after every light: two lights of 0.8 make 1.0, not 1.6. No lower
// clamp.
static void ClampOnce(const Float3 *sum, Float3 *colour)
{
    colour->x = ClampAbove(sum->x);
    colour->y = ClampAbove(sum->y);
    colour->z = ClampAbove(sum->z);
}

void LightVertex(const Float3 *w, const Float3 *n, Float3 *colour)
{
    Float3 sum = Black; // a local: the light records cannot alias it
    for (const PointLight *light = g_lightList; light; light = light->next)
    {
        LightReach reach;
        ReachLight(light, w, &reach);
        AddReach(light, &reach, n, &sum);
    }
    ClampOnce(&sum, colour);
}

// ---- One face ---------------------------------------------------------------

void EntityToWorld(const Entity *entity, Mat34 *toWorld)
{
    AxisBasis basis;
    AnglesToAxisBasis(&entity->angles, &basis);
    BasisMatrix(&basis, &entity->position, toWorld);
}

// The unit normal of the face w1, w2, w3 in world space; zero when the face
// is degenerate.
static void FaceNormal(const Float3 *w1, const Float3 *w2, const Float3 *w3, Float3 *n)
{
    Plane plane;
    TrianglePlane(w1, w2, w3, &plane);
    n->x = plane.a;
    n->y = plane.b;
    n->z = plane.c;
    Normalize(n);
}

// The lighting follows EntityPointToWorld, not the GL entity transform.
// The two agree only while angles.x and angles.z are 0: at other tumble
// angles the side that faces the light here is not the side the eye sees,
// and the figure shows dark.
void LightPlacedFace(const Mat34 *toWorld, const Float3 *p1, const Float3 *p2, const Float3 *p3,
                     Float3 *c1, Float3 *c2, Float3 *c3)
{
    if (!g_lightList)
    {
        *c1 = Black;
        *c2 = Black;
        *c3 = Black;
        return;
    }
    Float3 w1, w2, w3;
    TransformPoint(toWorld, p1, &w1);
    TransformPoint(toWorld, p2, &w2);
    TransformPoint(toWorld, p3, &w3);

    Float3 n;
    FaceNormal(&w1, &w2, &w3, &n);
    LightVertex(&w1, &n, c1);
    LightVertex(&w2, &n, c2);
    LightVertex(&w3, &n, c3);
}

void LightFace(const Entity *entity, const Float3 *p1, const Float3 *p2, const Float3 *p3,
               Float3 *c1, Float3 *c2, Float3 *c3)
{
    Mat34 toWorld = {};
    if (g_lightList) // with no lights nothing is placed
        EntityToWorld(entity, &toWorld);
    LightPlacedFace(&toWorld, p1, p2, p3, c1, c2, c3);
}

// ---- Vertices shared by faces -----------------------------------------------

int CountLights(void)
{
    int count = 0;
    for (const PointLight *light = g_lightList; light; light = light->next)
        ++count;
    return count;
}

void ReachLights(const Mat34 *toWorld, const Float3 *p, Float3 *w, LightReach *reach)
{
    TransformPoint(toWorld, p, w);
    for (const PointLight *light = g_lightList; light; light = light->next)
        ReachLight(light, w, reach++);
}

// LightVertex with the lights already reached.
static void LightReachedVertex(const LightReach *reach, const Float3 *n, Float3 *colour)
{
    Float3 sum = Black;
    for (const PointLight *light = g_lightList; light; light = light->next)
        AddReach(light, reach++, n, &sum);
    ClampOnce(&sum, colour);
}

void LightReachedFace(const Float3 *w1, const Float3 *w2, const Float3 *w3, const LightReach *r1,
                      const LightReach *r2, const LightReach *r3, Float3 *c1, Float3 *c2,
                      Float3 *c3)
{
    if (!g_lightList)
    {
        *c1 = Black;
        *c2 = Black;
        *c3 = Black;
        return;
    }
    Float3 n;
    FaceNormal(w1, w2, w3, &n);
    LightReachedVertex(r1, &n, c1);
    LightReachedVertex(r2, &n, c2);
    LightReachedVertex(r3, &n, c3);
}
