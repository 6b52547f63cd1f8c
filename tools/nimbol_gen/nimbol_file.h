// Lays the figure out as a 3DS file, the way a modelling tool saves a scene:
// editor data (materials, one named triangle object per part, a light and a
// camera), then keyframer data with one object node per part.
#pragma once
#include "nimbol_figure.h"

#include <vector>

void WriteFigureFile(const Figure &figure, std::vector<unsigned char> *bytes);

// The shipped model's bytes: the figure built and laid out.
void BuildNimbolFile(std::vector<unsigned char> *bytes);
