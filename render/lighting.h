// Per-vertex point lighting on the CPU: a diffuse term with one flat normal
// per face, falling off linearly to the light's range, summed over the light
// list and clamped once. There is no ambient term.
#pragma once
#include "model/math3d.h"
#include "render/entity_list.h"

// Colours (red, green, blue in x, y, z) of a face's three vertices p1, p2, p3,
// given as DrawModel sends them; the entity's position and angles carry
// them into world space. All black when the light list is empty.
void LightFace(const Entity *entity, const Float3 *p1, const Float3 *p2, const Float3 *p3,
               Float3 *c1, Float3 *c2, Float3 *c3);

// The matrix that carries the entity's points into world space, as
// EntityPointToWorld does one point at a time.
void EntityToWorld(const Entity *entity, Mat34 *toWorld);

// LightFace with that matrix made beforehand, once for all the faces of an
// entity: the same colours, bit for bit.
void LightPlacedFace(const Mat34 *toWorld, const Float3 *p1, const Float3 *p2, const Float3 *p3,
                     Float3 *c1, Float3 *c2, Float3 *c3);

// The colour at world position w on a face with unit normal n (the zero
// vector for a degenerate face), from every light of the light list.
void LightVertex(const Float3 *w, const Float3 *n, Float3 *colour);

// One light as one vertex sees it. Only the face's normal is still missing,
// so a vertex that several faces share is reached once, not once per face.
struct LightReach
{
    Float3 direction; // unit, from the light to the vertex; zero at the light
    float dist;       // from the light to the vertex
};

// The number of lights in the light list: the LightReach entries a vertex
// needs.
int CountLights(void);

// Carries p (as DrawModel sends it) into world space with toWorld, into w,
// and fills reach with one entry per light of the light list, in list order.
void ReachLights(const Mat34 *toWorld, const Float3 *p, Float3 *w, LightReach *reach);

// LightPlacedFace for vertices that ReachLights has placed and reached with
// the same light list: the same colours, bit for bit. All black when the
// light list is empty.
void LightReachedFace(const Float3 *w1, const Float3 *w2, const Float3 *w3, const LightReach *r1,
                      const LightReach *r2, const LightReach *r3, Float3 *c1, Float3 *c2,
                      Float3 *c3);
