#include "tools/vc_driver/screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "platform/sdl_canvas.hpp"
#include "ui/colors.hpp"

namespace {

// Larger pictures are refused rather than attempted: a window is never this big.
constexpr double MAX_SIDE = 16384.0;

bool sdl_fail(std::string& err, const char* what) {
  err = std::string(what) + ": " + SDL_GetError();
  return false;
}

}  // namespace

bool save_screenshot(Main& main, const std::string& path, std::string& err) {
  const double w = std::round(main.window_w);
  const double h = std::round(main.window_h);
  if (!(w >= 1.0 && h >= 1.0 && w <= MAX_SIDE && h <= MAX_SIDE)) {
    err = "the window size cannot be pictured";
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h),
                                                        32, SDL_PIXELFORMAT_RGB888);
  if (!surface) return sdl_fail(err, "cannot make the picture");
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return sdl_fail(err, "cannot paint the picture");
  }
  // The canvas is scoped so that its textures go before their renderer.
  {
    // Assets (the icons) resolve through the game's platform, as in the window; the texts use the
    // face the layout measured with.
    SdlCanvas canvas(renderer, 1.0, main.platform);
    canvas.set_font_face(main.font_face());
    canvas.clear(WINDOW_BG);
    main.board_picture.replay(canvas);
    main.draw_ui(canvas);
    SDL_RenderPresent(renderer);  // the software renderer paints its queued commands here
  }

  bool ok = true;
  if (IMG_SavePNG(surface, path.c_str()) != 0) {
    err = "cannot save \"" + path + "\": " + IMG_GetError();
    ok = false;
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return ok;
}
