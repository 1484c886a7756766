// Reads a PNG file into an SDL surface: with SDL_image where the game is built with it (Windows,
// the browser), and with libpng alone on Linux, where SDL_image would bring the TIFF, JPEG and
// WebP libraries along into the game's memory for icons that are all PNG.
#pragma once

#include <SDL.h>

#include <cstddef>

// The image as 8-bit RGBA (SDL_PIXELFORMAT_RGBA32) on Linux, in SDL_image's format of the file
// elsewhere; null when the file is absent or not an image. The caller frees it.
SDL_Surface* load_png_file(const char* path);
// The same from a file's bytes in memory.
SDL_Surface* load_png_memory(const void* data, std::size_t size);
