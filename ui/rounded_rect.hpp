// A filled rectangle with rounded corners, painted through any Canvas as thin horizontal strips
// that meet edge to edge (the canvases round both edges of a rectangle alike), so a blended one
// covers each pixel once.
#pragma once

#include "ui/canvas.hpp"

void fill_rounded_rect(Canvas& canvas, const Rect& r, double radius, Color color,
                       float alpha = 1.0f);
