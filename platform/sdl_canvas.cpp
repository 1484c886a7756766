/*
 * Draws the game's rectangles, lines, text and images with an SDL renderer, scaling layout units
 * to whole pixels. Images are cached by asset name: the first use reads the file and learns its
 * size, and textures are made when a drawing needs them, at the drawn size where that pays. Clips
 * form a stack of pixel rectangles, each cut to the one below it, and an empty one makes the
 * drawing calls return early. Textures belong to the renderer, so they must be released before it
 * goes, or given up if SDL has already shut down.
 */
#include "platform/sdl_canvas.hpp"

#include <cmath>
#include <utility>

#include "core/platform.hpp"
#include "platform/png_file.hpp"
#include "platform/sdl_image_scaling.hpp"

namespace {
// The whole file into `out`; left empty when it cannot be read or is over 16 MiB (no icon is).
void read_image_file(const char* path, std::vector<unsigned char>& out) {
  out.clear();
  SDL_RWops* rw = SDL_RWFromFile(path, "rb");
  if (!rw) return;
  const Sint64 size = SDL_RWsize(rw);
  if (size > 0 && size <= (Sint64{16} << 20)) {
    out.resize(static_cast<std::size_t>(size));
    // A short read leaves nothing rather than half a file.
    if (SDL_RWread(rw, out.data(), 1, out.size()) != out.size()) out.clear();
  }
  SDL_RWclose(rw);
}

// Clamps a colour part or opacity to 0..1 and rounds it to a byte: 0.5 becomes 127.5 and then 128.
Uint8 channel(float v) {
  if (v <= 0.0f) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}
}  // namespace

void SdlCanvas::TextureDeleter::operator()(SDL_Texture* t) const {
  if (t) SDL_DestroyTexture(t);
}

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, double scale, AssetResolver assets)
    : renderer_(renderer),
      scale_(scale),
      assets_(std::move(assets)),
      text_(std::make_unique<SdlText>(renderer)),
      video_was_up_(SDL_WasInit(SDL_INIT_VIDEO) != 0) {
  clips_.reserve(8);
}

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, double scale, const Platform& platform)
    : SdlCanvas(renderer, scale) {
  set_asset_resolver(platform);
}

SdlCanvas::~SdlCanvas() {
  // The flag is needed because a canvas made before video was started would otherwise take "not
  // running" for a shutdown.
  if (video_was_up_ && SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    // SDL_Quit came first: the renderer and every texture of it are already gone.
    text_->abandon_textures();
    // Released without being destroyed, so that clearing the cache below does not hand SDL
    // textures it has already freed.
    for (auto& [asset, img] : images_) {
      (void)img.texture.release();
      for (Image::Scaled& copy : img.scaled) (void)copy.texture.release();
    }
  }
  release_textures();
}

void SdlCanvas::release_textures() {
  text_->release_textures();
  // Drops sizes and file bytes along with the textures; the next use of an asset loads it anew.
  images_.clear();
}

void SdlCanvas::set_asset_resolver(AssetResolver assets) {
  assets_ = std::move(assets);
  // Entries found through the old resolver may name other files, absent ones included.
  images_.clear();
}

void SdlCanvas::set_asset_resolver(const Platform& platform) {
  // Holds the platform by reference, so it must live as long as this resolver is in use.
  set_asset_resolver([&platform](const std::string& asset) { return platform.asset_path(asset); });
}

int SdlCanvas::px(double v) const {
  return static_cast<int>(std::lround(v * scale_));
}

void SdlCanvas::set_color(Color c) {
  SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), 255);
}

void SdlCanvas::clear(Color c) {
  if (!renderer_) return;
  set_color(c);
  SDL_RenderClear(renderer_);
}

void SdlCanvas::fill_rect(double x, double y, double w, double h, Color c, float alpha) {
  if (!renderer_ || clip_empty_) return;
  // Both edges are rounded, so neighbouring rectangles meet without gaps at any scale.
  const int x0 = px(x), y0 = px(y), x1 = px(x + w), y1 = px(y + h);
  // Something thinner than a pixel may round to nothing and is then not drawn. At scale 1.5,
  // unit-wide boxes at 1 and 2 cover pixels 2 to 3 and 3 to 5: uneven widths, but no gap.
  if (x1 <= x0 || y1 <= y0) return;
  const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  if (alpha >= 1.0f) {
    set_color(c);
    SDL_RenderFillRect(renderer_, &r);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(alpha));
  SDL_RenderFillRect(renderer_, &r);
  // The opaque fill above and the lines set no blend mode themselves and count on it being off.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
}

void SdlCanvas::draw_line(double x1, double y1, double x2, double y2, Color c) {
  if (!renderer_ || clip_empty_) return;
  set_color(c);
  SDL_RenderDrawLine(renderer_, px(x1), px(y1), px(x2), px(y2));
}

// --- text -------------------------------------------------------------------------------------

int SdlCanvas::pixel_size(int font_size) const {
  const double size = std::round(font_size * scale_);
  // Zero means no text: it stands for sizes that round below one pixel, and for huge or undefined
  // ones that an int could not hold.
  return size >= 1.0 && size <= 1e6 ? static_cast<int>(size) : 0;
}

void SdlCanvas::draw_text(double x, double y, std::string_view utf8, int font_size, Color c,
                          float opacity) {
  if (!renderer_ || clip_empty_) return;
  const int size = pixel_size(font_size);
  if (size == 0) return;
  text_->draw(px(x), px(y), utf8, face_, size, channel(c.r), channel(c.g), channel(c.b),
              channel(opacity));
}

double SdlCanvas::text_width(std::string_view utf8, int font_size) {
  const int size = pixel_size(font_size);
  // Measured at the rounded pixel size that is drawn, then scaled back. Size 15 at scale 1.5 is
  // drawn at 23 pixels, and a width of 46 pixels is reported as about 30.67.
  return size == 0 ? 0.0 : text_->width(utf8, face_, size) / scale_;
}

double SdlCanvas::line_height(int font_size) {
  const int size = pixel_size(font_size);
  return size == 0 ? 0.0 : text_->line_skip(face_, size) / scale_;
}

// --- images -----------------------------------------------------------------------------------

SdlCanvas::Image& SdlCanvas::image(const std::string& asset) {
  // Absent images are cached as well, so a missing file is not looked for at every frame.
  if (const auto it = images_.find(asset); it != images_.end()) return it->second;
  ++image_loads_;
  Image img;
  img.path = assets_ ? assets_(asset) : asset;
  if (!img.path.empty()) read_image_file(img.path.c_str(), img.file);
  // Decoded here just for the size; the bytes stay for the first drawing, which then need not read
  // the file again.
  if (SDL_Surface* s = decode(img)) {
    img.present = true;
    img.w = s->w;
    img.h = s->h;
    SDL_FreeSurface(s);
  }
  // Swapped with an empty vector because clearing would keep the memory.
  if (!img.present) std::vector<unsigned char>().swap(img.file);
  return images_.emplace(asset, std::move(img)).first->second;
}

SDL_Surface* SdlCanvas::decode(const Image& img) {
  // Once the bytes are let go, or if they were never read (a file over the limit), the path is
  // read instead.
  if (!img.file.empty()) return load_png_memory(img.file.data(), img.file.size());
  return img.path.empty() ? nullptr : load_png_file(img.path.c_str());
}

bool SdlCanvas::image_size(const std::string& asset, double& w, double& h) {
  const Image& img = image(asset);
  // The caller's width and height stay untouched for a missing image.
  if (!img.present) return false;
  w = img.w;
  h = img.h;
  return true;
}

void SdlCanvas::draw_image(const std::string& asset, double x, double y, double w, double h,
                           float opacity) {
  if (!renderer_ || clip_empty_ || opacity <= 0.0f) return;
  const int x0 = px(x), y0 = px(y), x1 = px(x + w), y1 = px(y + h);
  if (x1 <= x0 || y1 <= y0) return;
  SDL_Texture* t = drawn(image(asset), x1 - x0, y1 - y0);
  if (!t) return;
  // The alpha stays with the cached texture, so each drawing sets its own or would inherit the
  // last fade.
  SDL_SetTextureAlphaMod(t, channel(opacity));
  const SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderCopy(renderer_, t, nullptr, &dst);
}

SDL_Texture* SdlCanvas::drawn(Image& img, int w, int h) {
  if (!img.present) return nullptr;
  for (Image::Scaled& copy : img.scaled) {
    // A copy serves its exact pixel size alone, so it is drawn without further scaling.
    if (copy.texture && copy.w == w && copy.h == h) return copy.texture.get();
  }
  // Averaging is for shrinking: a 128 x 128 image drawn at 32 x 32 qualifies, but at 32 x 200 it
  // does not, as one side grows. A failure is remembered for the image at every size, to avoid
  // decoding it in vain each frame.
  if (w <= img.w && h <= img.h && (w < img.w || h < img.h) && !img.averaging_failed) {
    if (SDL_Texture* t = averaged_copy(img, w, h)) return t;
    img.averaging_failed = true;
  }
  SDL_Texture* original = whole(img);
  if (!original || (w == img.w && h == img.h)) return original;
  // A graphics card scales as it draws, with nothing to allocate, and may lose what was drawn
  // into textures when its device is reset: only the software renderer is given copies.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE) ||
      !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
    return original;
  }
  SDL_Texture* copy = rendered_copy(img, w, h);
  return copy ? copy : original;
}

SDL_Texture* SdlCanvas::whole(Image& img) {
  // One try only: after a failure this keeps returning null until the cache is cleared.
  if (img.texture || img.whole_tried) return img.texture.get();
  img.whole_tried = true;
  if (SDL_Surface* s = decode(img)) {
    img.texture.reset(SDL_CreateTextureFromSurface(renderer_, s));
    if (img.texture) {
      SDL_SetTextureBlendMode(img.texture.get(), SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(img.texture.get(), SDL_ScaleModeLinear);
    }
    SDL_FreeSurface(s);
  }
  std::vector<unsigned char>().swap(img.file);
  return img.texture.get();
}

SDL_Texture* SdlCanvas::averaged_copy(Image& img, int w, int h) {
  SDL_Surface* s = decode(img);
  if (!s) return nullptr;
  SDL_Surface* small = average_down(s, w, h);
  SDL_FreeSurface(s);
  std::vector<unsigned char>().swap(img.file);  // another size reads the file again
  if (!small) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, small);
  SDL_FreeSurface(small);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return keep_copy(img, t, w, h);
}

SDL_Texture* SdlCanvas::rendered_copy(Image& img, int w, int h) {
  // The caller must have made the whole texture first, as `drawn` does.
  SDL_Texture* original = img.texture.get();
  std::unique_ptr<SDL_Texture, TextureDeleter> copy(
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
  if (!copy) return nullptr;
  // Copied as it is, transparency included, by the renderer's own scaling: the same pixels it
  // would draw into the frame. The frame's clip and viewport come back with its target.
  SDL_Texture* frame = SDL_GetRenderTarget(renderer_);
  // The clear below changes the draw colour, which setting the target back does not restore.
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
  if (SDL_SetRenderTarget(renderer_, copy.get()) != 0) return nullptr;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // Blending would mix the image with the cleared target and spoil its half-transparent edges;
  // unblended, colour and alpha are copied as they are. The alpha is reset because an earlier fade
  // may still be set on the original.
  SDL_SetTextureBlendMode(original, SDL_BLENDMODE_NONE);
  SDL_SetTextureAlphaMod(original, 255);
  SDL_RenderCopy(renderer_, original, nullptr, nullptr);
  // The original can itself be drawn to the frame, so it gets its blending back.
  SDL_SetTextureBlendMode(original, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, frame);
  SDL_SetRenderDrawColor(renderer_, r, g, b, a);
  SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
  return keep_copy(img, copy.release(), w, h);
}

SDL_Texture* SdlCanvas::keep_copy(Image& img, SDL_Texture* copy, int w, int h) {
  // The newest copy goes first and the one before it second. From A, B the swap gives B, A, and
  // storing C destroys B and leaves C, A. Age decides, not use, so an image drawn at three sizes
  // in turn keeps remaking copies.
  std::swap(img.scaled[0], img.scaled[1]);
  img.scaled[0] = Image::Scaled{std::unique_ptr<SDL_Texture, TextureDeleter>(copy), w, h};
  return copy;
}

// --- clipping ---------------------------------------------------------------------------------

void SdlCanvas::push_clip(const Rect& r) {
  const int x0 = px(r.x), y0 = px(r.y), x1 = px(r.x + r.w), y1 = px(r.y + r.h);
  SDL_Rect clip{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
  if (!clips_.empty()) {
    SDL_Rect both;
    // A nested clip can only shrink: 80,80 sized 50 x 50 inside 0,0 sized 100 x 100 leaves 20 x
    // 20. Without overlap it becomes empty.
    clip = SDL_IntersectRect(&clips_.back(), &clip, &both) ? both : SDL_Rect{0, 0, 0, 0};
  }
  clips_.push_back(clip);
  // SDL takes an empty clip rectangle for no clipping at all, so an empty one is kept here.
  clip_empty_ = clip.w <= 0 || clip.h <= 0;
  // For an empty clip the renderer keeps its old rectangle, and `clip_empty_` holds back the
  // drawing.
  if (renderer_ && !clip_empty_) SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlCanvas::pop_clip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  // The clip below may be empty too, so the flag is worked out again rather than just cleared.
  clip_empty_ = !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0);
  if (!renderer_ || clip_empty_) return;
  // With no clip left, null turns clipping off.
  SDL_RenderSetClipRect(renderer_, clips_.empty() ? nullptr : &clips_.back());
}
