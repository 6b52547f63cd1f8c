// Whether a space-separated extension list (GL's or GLX's) names an
// extension: a whole word of it, not the start of a longer name.
#pragma once

int GlListHasExtension(const char *list, const char *name);
