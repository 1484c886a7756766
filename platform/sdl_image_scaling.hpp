// A picture made smaller by averaging: each pixel of the result is the mean of the source pixels
// it covers, a source pixel that it covers in part weighed by that part, and the colours weighed
// by their opacity, so that transparent pixels do not darken an icon's edges. A renderer scaling
// an icon down as it draws samples only the four source pixels nearest each output pixel, which
// drops detail and shimmers at sizes far below the icon's own; the copy also takes a fraction of
// the original's texture memory.
#pragma once

#include <SDL.h>

// A new 8-bit RGBA surface (SDL_PIXELFORMAT_RGBA32) of w x h, or null when the sizes are not
// 1 <= w <= src->w and 1 <= h <= src->h, or SDL cannot make it. The caller frees it.
SDL_Surface* average_down(SDL_Surface* src, int w, int h);
