// The one share group of the layer's GL contexts. Every context the layer
// makes shares its objects with the others, so that a pbuffer's colour
// texture, made once, can be drawn into by the pbuffer's contexts and shown
// by any other (glx_framebuffer.h). The price, unlike Windows without
// wglShareLists: textures and display lists named by hand in two contexts are
// the same objects; the layer's own names stay clear of small hand-picked ones.
#pragma once
#include <GL/glx.h>

// A live member to share with when making a context; null when there is none.
GLXContext GlxShareGroupMember(void);
// The context was made sharing with GlxShareGroupMember(); 0 when memory ran
// out (the context then stays outside the record and must be destroyed).
int GlxJoinShareGroup(GLXContext context);
void GlxLeaveShareGroup(GLXContext context);
int GlxInShareGroup(GLXContext context);
