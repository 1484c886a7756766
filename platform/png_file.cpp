/*
 * Turns a PNG, from a path or from bytes, into a surface the caller owns, with one of two decoders
 * chosen at build time by VC_LIBPNG. With libpng, both loaders open the image and share one
 * finishing step; otherwise SDL_image does the work.
 */
#include "platform/png_file.hpp"

#ifdef VC_LIBPNG
#include <png.h>

#include <cstring>

namespace {
// Reads the image that png_image_begin_read_* opened.
SDL_Surface* finish_reading(png_image& image) {
  // Straight (not premultiplied) 8-bit RGBA, in memory order, as SDL_image gives an RGBA file.
  image.format = PNG_FORMAT_RGBA;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(image.width), static_cast<int>(image.height), 32, SDL_PIXELFORMAT_RGBA32);
  // The surface's own pitch is the row stride, so rows land where SDL expects them.
  if (!s || !png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
    // Needed when no surface could be made: the opened image still holds libpng's read state.
    png_image_free(&image);
    if (s) SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}
}  // namespace

SDL_Surface* load_png_file(const char* path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!path || !png_image_begin_read_from_file(&image, path)) return nullptr;
  return finish_reading(image);
}

SDL_Surface* load_png_memory(const void* data, std::size_t size) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!data || size == 0 || !png_image_begin_read_from_memory(&image, data, size)) return nullptr;
  return finish_reading(image);
}
#else
#include <SDL_image.h>

SDL_Surface* load_png_file(const char* path) {
  return path ? IMG_Load(path) : nullptr;
}

SDL_Surface* load_png_memory(const void* data, std::size_t size) {
  // SDL takes the size as an int, so a larger one would not survive the cast below.
  if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  return IMG_Load_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
}
#endif
