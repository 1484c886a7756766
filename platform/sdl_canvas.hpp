// A Canvas over an SDL renderer: layout pixels are scaled by one uniform factor to the output.
//
// Text is rendered at the output pixel size (font pixel size = round(font size x scale)), so it
// stays crisp on scaled and high-DPI windows; measurements are converted back to layout pixels.
// Images are looked at once per asset (an asset that fails to load is remembered as absent) and
// scaled into the rectangle they are drawn in. An image drawn smaller than its own size is drawn
// from a copy averaged down to that size (sdl_image_scaling.hpp), made from its file when the size
// is first drawn; one drawn at its size or larger comes from a texture of the whole image, which
// the software renderer is given scaled copies of too (it would otherwise make and free a picture
// of that size for every drawing). The copies of the two latest sizes are kept. Clip rectangles
// nest by intersection.
//
// The canvas owns its textures: destroy it (or call release_textures) before its renderer. After
// SDL_Quit the textures are gone with the renderer and the canvas leaves them alone.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl_text.hpp"
#include "ui/canvas.hpp"

class Platform;

class SdlCanvas : public Canvas, public TextMetrics {
 public:
  // Turns an asset name ("assets/icons/icon_snake.png") into a file path.
  using AssetResolver = std::function<std::string(const std::string&)>;

  // The renderer may be null for a canvas that only measures. Without a resolver, asset names are
  // used as file paths.
  SdlCanvas(SDL_Renderer* renderer, double scale, AssetResolver assets = {});
  // Assets resolved through the platform, which must outlive the canvas.
  SdlCanvas(SDL_Renderer* renderer, double scale, const Platform& platform);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  void set_scale(double scale) { scale_ = scale; }
  double scale() const { return scale_; }
  // Replaces how asset names become paths; the images loaded so far are forgotten.
  void set_asset_resolver(AssetResolver assets);
  void set_asset_resolver(const Platform& platform);

  void clear(Color c);
  void fill_rect(double x, double y, double w, double h, Color c, float alpha = 1.0f) override;
  void draw_line(double x1, double y1, double x2, double y2, Color c) override;
  void draw_text(double x, double y, std::string_view utf8, int font_size, Color c,
                 float opacity) override;
  void draw_image(const std::string& asset, double x, double y, double w, double h,
                  float opacity) override;
  void push_clip(const Rect& r) override;
  void pop_clip() override;

  void set_font_face(FontFace face) override { face_ = face; }
  FontFace font_face() const { return face_; }
  double text_width(std::string_view utf8, int font_size) override;
  double line_height(int font_size) override;
  // The image's size in its own pixels.
  bool image_size(const std::string& asset, double& w, double& h) override;

  // The font pixel size a layout font size is rendered at (0 when too small to draw).
  int pixel_size(int font_size) const;
  // The text system: glyph coverage and its cache counters.
  SdlText& text() { return *text_; }
  // Images loaded from files (image cache misses), absent ones included.
  std::uint64_t image_loads() const { return image_loads_; }
  // Destroys every texture held (texts and images); later draws load them again.
  void release_textures();

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const;
  };
  struct Image {
    std::string path;
    // The file's bytes, read when the image is first looked at and let go once it has been
    // drawn: the first drawing decodes them without reading the file in that frame.
    std::vector<unsigned char> file;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture;  // the whole image, once drawn so
    int w = 0, h = 0;
    bool present = false;
    bool whole_tried = false, averaging_failed = false;
    struct Scaled {
      std::unique_ptr<SDL_Texture, TextureDeleter> texture;  // the image at w x h
      int w = 0, h = 0;
    };
    Scaled scaled[2];  // the latest first
  };

  void set_color(Color c);
  int px(double v) const;
  Image& image(const std::string& asset);
  // The texture an image drawn at w x h output pixels is drawn from: a kept copy of that size,
  // else one made now, else the whole image, which the renderer scales as it draws.
  SDL_Texture* drawn(Image& img, int w, int h);
  // The whole image's texture, made from its file the first time (null when that fails).
  SDL_Texture* whole(Image& img);
  // A copy averaged down to w x h from the file, or made by the software renderer's own scaling
  // from the whole image; kept as the latest copy. Null when none can be made.
  SDL_Texture* averaged_copy(Image& img, int w, int h);
  SDL_Texture* rendered_copy(Image& img, int w, int h);
  SDL_Texture* keep_copy(Image& img, SDL_Texture* copy, int w, int h);
  // The image's picture, from the bytes read ahead or else its file (null when neither decodes).
  static SDL_Surface* decode(const Image& img);

  SDL_Renderer* renderer_;
  double scale_;
  AssetResolver assets_;
  FontFace face_ = FontFace::STANDARD;
  std::unique_ptr<SdlText> text_;
  std::unordered_map<std::string, Image> images_;
  std::uint64_t image_loads_ = 0;
  std::vector<SDL_Rect> clips_;  // output pixels, each already intersected with the one below
  bool clip_empty_ = false;      // the current clip is empty: nothing draws
  bool video_was_up_ = false;    // SDL video ran when the canvas was made
};
