#include "platform/sdl_text.hpp"

// Linux finds the fonts with fontconfig; a browser and Windows have none.
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#define VC_FONTCONFIG 1
#include <fontconfig/fontconfig.h>
#endif
#include <cstring>
#include <functional>
#include <utility>

#include "core/utf8.hpp"
#include "platform/file_store.hpp"

namespace {

#ifdef __EMSCRIPTEN__
// A browser has no fontconfig and no system fonts: the page brings subsets of ours. The first
// frame has the Latin, Greek and Cyrillic of the Chinese face; the two faces with the Japanese and
// Chinese characters come when those languages are shown (see reload_fonts).
constexpr const char* WEB_FONT_LATIN = "/fonts/NotoSansCJK-Latin-subset.otf";
constexpr const char* WEB_FONT_CHINESE = "/fonts/NotoSansCJK-SC-subset.otf";
constexpr const char* WEB_FONT_JAPANESE = "/fonts/NotoSansCJK-JP-subset.otf";
#elif defined(_WIN32)
// Windows: the game carries the same subsets, and DejaVu Sans, in fonts/ beside velvetcrawl.exe.
constexpr const char* WIN_FONT_CHINESE = "fonts/NotoSansCJK-SC-subset.otf";
constexpr const char* WIN_FONT_JAPANESE = "fonts/NotoSansCJK-JP-subset.otf";
constexpr const char* WIN_FONT_DEJAVU = "fonts/DejaVuSans.ttf";
#else
constexpr const char* NOTO_CJK_FILE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr long NOTO_CJK_JAPANESE_INDEX = 0;
constexpr long NOTO_CJK_CHINESE_INDEX = 2;
constexpr const char* DEJAVU_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* LATIN_FONT_FILE = "NotoSansCJK-Latin-hinted.otf";
#endif
constexpr int MAX_PIXEL_SIZE = 2048;

bool is_file(const std::string& path) {
  return path_kind(path) == PathKind::file;
}

#ifdef VC_FONTCONFIG
// Asks fontconfig for a family; succeeds only when the match really is that family (fontconfig
// always answers with something, usually a font of another family).
bool fontconfig_match(FcConfig* config, const char* family, std::string& path, long& index) {
  if (!config) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  bool same_family = false;
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (std::strcmp(reinterpret_cast<const char*>(name), family) == 0) same_family = true;
  }
  FcChar8* file = nullptr;
  int face_index = 0;
  const bool ok = same_family && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
  if (ok) {
    path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &face_index) != FcResultMatch) face_index = 0;
    index = face_index;
  }
  FcPatternDestroy(match);
  return ok;
}
#endif

}  // namespace

// --- the least-recently-used cache ----------------------------------------------------------

std::size_t SdlText::KeyHash::operator()(const Key& k) const noexcept {
  const std::size_t h = std::hash<std::string_view>{}(k.text);
  const std::size_t extra =
      (static_cast<std::size_t>(k.size) << 1) | (k.face == FontFace::JAPANESE);
  return h ^ (extra * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

template <class V>
typename SdlText::Lru<V>::Node* SdlText::Lru<V>::find(const Key& k) {
  const auto it = index_.find(k);
  if (it == index_.end()) return nullptr;
  if (it->second != order_.begin()) order_.splice(order_.begin(), order_, it->second);
  return &*it->second;
}

template <class V>
typename SdlText::Lru<V>::Node& SdlText::Lru<V>::insert(FontFace face, int size,
                                                        std::string_view text, V value) {
  if (spare_.empty()) {
    order_.push_front(Node{face, size, std::string(text), std::move(value), 0});
  } else {
    order_.splice(order_.begin(), spare_, spare_.begin());
    Node& n = order_.front();
    n.face = face;
    n.size = size;
    n.text.assign(text);
    n.value = std::move(value);
    n.cost = 0;
  }
  Node& node = order_.front();
  const Key key{node.face, node.size, node.text};
  if (spare_keys_.empty()) {
    index_.emplace(key, order_.begin());
  } else {
    typename Index::node_type nh = std::move(spare_keys_.back());
    spare_keys_.pop_back();
    nh.key() = key;
    nh.mapped() = order_.begin();
    index_.insert(std::move(nh));
  }
  return node;
}

template <class V>
void SdlText::Lru<V>::reserve(std::size_t n) {
  index_.reserve(n);
  spare_keys_.reserve(n);
  const std::size_t have = index_.size() + spare_.size();
  for (std::size_t i = have; i < n; ++i) {
    spare_.emplace_back(Node{FontFace::STANDARD, 0, std::string(), V{}, 0});
    spare_.back().text.reserve(RESERVED_TEXT_BYTES);
    // An index node is only had by inserting a key; each is taken out again at once.
    auto [it, inserted] =
        index_.emplace(Key{FontFace::STANDARD, -1, std::string_view()}, order_.end());
    if (inserted) spare_keys_.push_back(index_.extract(it));
  }
}

template <class V>
void SdlText::Lru<V>::trim(std::size_t newest_cost, std::size_t max_entries, std::size_t max_cost) {
  if (order_.empty()) return;
  order_.front().cost += newest_cost;
  cost_ += newest_cost;
  while (order_.size() > 1 && (order_.size() > max_entries || cost_ > max_cost)) {
    Node& old = order_.back();
    typename Index::node_type nh = index_.extract(Key{old.face, old.size, old.text});
    if (!nh.empty() && spare_keys_.size() < spare_keys_.capacity())
      spare_keys_.push_back(std::move(nh));
    cost_ -= old.cost;
    old.value = V{};  // a texture goes now; the node and its text's storage wait for reuse
    spare_.splice(spare_.begin(), order_, std::prev(order_.end()));
  }
}

template <class V>
void SdlText::Lru<V>::clear() {
  index_.clear();
  order_.clear();
  spare_.clear();
  spare_keys_.clear();
  cost_ = 0;
}

void SdlText::TextureDeleter::operator()(SDL_Texture* t) const {
  if (t) SDL_DestroyTexture(t);
}

// --- fonts ------------------------------------------------------------------------------------

std::string SdlText::default_latin_font() {
#ifdef VC_FONTCONFIG
  std::string base;
  if (char* p = SDL_GetBasePath()) {
    base = p;
    SDL_free(p);
  }
  for (const std::string& dir : {base + "fonts/", base + "../share/velvetcrawl/fonts/"}) {
    if (!base.empty() && is_file(dir + LATIN_FONT_FILE)) return dir + LATIN_FONT_FILE;
  }
#endif
  return {};
}

SdlText::SdlText(SDL_Renderer* renderer, std::string latin_font)
    : renderer_(renderer), latin_font_(std::move(latin_font)) {
  // TTF_Init counts its calls; each text system pairs its own with a TTF_Quit.
  ttf_ready_ = TTF_Init() == 0;
  textures_.reserve(MAX_TEXTURES);
  measuring_.reserve(256);
}

SdlText::~SdlText() {
  release_textures();
  for (TTF_Font*& font : fonts_) {
    if (font) TTF_CloseFont(font);
    font = nullptr;
  }
  if (ttf_ready_) TTF_Quit();
}

void SdlText::release_textures() {
  textures_.clear();
}

void SdlText::abandon_textures() {
  textures_.each([](auto& node) { (void)node.value.texture.release(); });
  textures_.clear();
}

void SdlText::reload_fonts() {
  release_textures();
  widths_.clear();
  textures_.reserve(MAX_TEXTURES);
  for (TTF_Font*& font : fonts_) {
    if (font) TTF_CloseFont(font);
    font = nullptr;
  }
  for (int f = 0; f < SLOTS; ++f) {
    candidates_[f].clear();
    chosen_[f] = -1;
    font_sizes_[f] = 0;
  }
  fonts_searched_ = false;
}

void SdlText::find_fonts() {
  fonts_searched_ = true;
  std::vector<FontFile>& standard = candidates_[STANDARD_SLOT];
  std::vector<FontFile>& japanese = candidates_[JAPANESE_SLOT];
  auto add = [](std::vector<FontFile>& list, FontFile f) {
    if (!is_file(f.path)) return;
    for (const FontFile& other : list) {
      if (other == f) return;
    }
    list.push_back(std::move(f));
  };
#ifdef __EMSCRIPTEN__
  add(standard, {WEB_FONT_CHINESE, 0});
  add(standard, {WEB_FONT_LATIN, 0});
  add(japanese, {WEB_FONT_JAPANESE, 0});
  add(japanese, {WEB_FONT_CHINESE, 0});
  add(japanese, {WEB_FONT_LATIN, 0});
#elif defined(_WIN32)
  std::string dir;
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  for (const char* file : {WIN_FONT_CHINESE, WIN_FONT_DEJAVU}) add(standard, {dir + file, 0});
  for (const char* file : {WIN_FONT_JAPANESE, WIN_FONT_CHINESE, WIN_FONT_DEJAVU}) {
    add(japanese, {dir + file, 0});
  }
#else
  // A configuration of our own, dropped after the search: the shared one is never freed.
  FcConfig* config = FcInitLoadConfigAndFonts();
  FontFile f;
  if (fontconfig_match(config, "Noto Sans CJK SC", f.path, f.index)) add(standard, f);
  add(standard, {NOTO_CJK_FILE, NOTO_CJK_CHINESE_INDEX});
  if (fontconfig_match(config, "Noto Sans CJK JP", f.path, f.index)) add(japanese, f);
  add(japanese, {NOTO_CJK_FILE, NOTO_CJK_JAPANESE_INDEX});
  // Without the Japanese face, Japanese is better shown in the Chinese one than in DejaVu.
  for (const FontFile& s : standard) add(japanese, s);
  FontFile dejavu{DEJAVU_FILE, 0};
  if (fontconfig_match(config, "DejaVu Sans", f.path, f.index)) dejavu = f;
  for (std::vector<FontFile>* list : {&standard, &japanese}) {
    add(*list, dejavu);
    add(*list, {DEJAVU_FILE, 0});
  }
  if (config) FcConfigDestroy(config);
#endif
}

TTF_Font* SdlText::opened(int f, int open_size) {
  if (!ttf_ready_) return nullptr;
  if (fonts_[f]) return fonts_[f];
  if (chosen_[f] == -2) return nullptr;  // no candidate of this slot opens

  // The cut standard face is a file of the game's own; the system's faces are looked for only
  // when a text needs one, so that a game whose texts the cut face covers never asks fontconfig
  // (which reads its whole configuration and keeps some hundreds of KB of code in use).
  if (f == LATIN_SLOT) {
    if (candidates_[f].empty() && !latin_font_.empty() && is_file(latin_font_)) {
      candidates_[f].push_back({latin_font_, 0});
    }
  } else if (!fonts_searched_) {
    find_fonts();
  }
  // The first candidate that opens is the slot's font from now on.
  TTF_Font* font = nullptr;
  for (std::size_t i = 0; i < candidates_[f].size() && !font; ++i) {
    const FontFile& file = candidates_[f][i];
    font = TTF_OpenFontIndex(file.path.c_str(), open_size, file.index);
    if (font) chosen_[f] = static_cast<int>(i);
  }
  if (!font) {
    chosen_[f] = -2;
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // The web's subsets carry no hints: hinting them would only cost time.
  TTF_SetFontHinting(font, TTF_HINTING_NONE);
#endif
  fonts_[f] = font;
  font_sizes_[f] = open_size;
  return font;
}

TTF_Font* SdlText::font(int f, int pixel_size) {
  if (pixel_size < 1 || pixel_size > MAX_PIXEL_SIZE) return nullptr;
  TTF_Font* open = opened(f, pixel_size);
  if (open && font_sizes_[f] != pixel_size) {
    if (TTF_SetFontSize(open, pixel_size) != 0) return nullptr;
    font_sizes_[f] = pixel_size;
  }
  return open;
}

int SdlText::slot_for(std::string_view utf8, FontFace face) {
  if (face != FontFace::STANDARD) return slot_of(face);
  TTF_Font* latin = opened(LATIN_SLOT);
  if (!latin) return STANDARD_SLOT;
  for (std::size_t i = 0; i < utf8.size(); i += utf8_char_len(utf8, i)) {
    // An invalid byte decodes as U+FFFD, which the cut face has; the whole face draws it as the
    // same replacement glyph, but the text goes to the whole face as before, to be sure.
    const char32_t cp = utf8_decode(utf8, i);
    if ((cp == U'\uFFFD' && utf8_char_len(utf8, i) != 3) || cp < 0x20 ||
        TTF_GlyphIsProvided32(latin, static_cast<Uint32>(cp)) == 0) {
      return STANDARD_SLOT;
    }
  }
  return LATIN_SLOT;
}

std::string SdlText::font_file(FontFace face) {
  const int f = slot_of(face);
  if (!opened(f)) return {};
  return candidates_[f][chosen_[f]].path;
}

bool SdlText::has_glyph(char32_t code_point, FontFace face) {
  const Uint32 cp = static_cast<Uint32>(code_point);
  if (face == FontFace::STANDARD) {
    if (TTF_Font* latin = opened(LATIN_SLOT); latin && TTF_GlyphIsProvided32(latin, cp) != 0)
      return true;
  }
  TTF_Font* f = opened(slot_of(face));
  return f && TTF_GlyphIsProvided32(f, cp) != 0;
}

// --- measuring and drawing --------------------------------------------------------------------

int SdlText::line_skip(FontFace face, int pixel_size) {
  // The cut standard face has the whole one's metrics: asking it opens nothing more.
  TTF_Font* f = font(slot_for("", face), pixel_size);
  return f ? TTF_FontLineSkip(f) : 0;
}

int SdlText::width(std::string_view utf8, FontFace face, int pixel_size) {
  if (utf8.empty() || pixel_size < 1) return 0;
  if (const int cached = widths_.find(face, pixel_size, utf8); cached >= 0) return cached;
  TTF_Font* f = font(slot_for(utf8, face), pixel_size);
  if (!f) return 0;
  ++measured_count_;
  // SDL_ttf takes a terminated text: the kept buffer is reused, growing only for a longer one.
  measuring_.assign(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, measuring_.c_str(), &w, &h) != 0 || w < 0) w = 0;
  widths_.put(face, pixel_size, utf8, w);
  return w;
}

void SdlText::draw(int x, int y, std::string_view utf8, FontFace face, int pixel_size, Uint8 r,
                   Uint8 g, Uint8 b, Uint8 alpha) {
  if (!renderer_ || utf8.empty() || pixel_size < 1 || alpha == 0) return;
  const Key key{face, pixel_size, utf8};
  auto* node = textures_.find(key);
  if (!node) {
    TTF_Font* f = font(slot_for(utf8, face), pixel_size);
    if (!f) return;
    ++rendered_count_;
    auto& fresh = textures_.insert(face, pixel_size, utf8, LineTexture{});
    const SDL_Color white{255, 255, 255, 255};
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, fresh.text.c_str(), white)) {
      fresh.value.texture.reset(SDL_CreateTextureFromSurface(renderer_, s));
      if (fresh.value.texture) {
        SDL_SetTextureBlendMode(fresh.value.texture.get(), SDL_BLENDMODE_BLEND);
        fresh.value.w = s->w;
        fresh.value.h = s->h;
      }
      SDL_FreeSurface(s);
    }
    // A text that failed to render stays cached too (empty), so it is not retried every frame.
    node = &fresh;
    textures_.trim(static_cast<std::size_t>(fresh.value.w) * fresh.value.h * 4, MAX_TEXTURES,
                   MAX_TEXTURE_BYTES);
  }
  SDL_Texture* t = node->value.texture.get();
  if (!t) return;
  SDL_SetTextureColorMod(t, r, g, b);
  SDL_SetTextureAlphaMod(t, alpha);
  const SDL_Rect dst{x, y, node->value.w, node->value.h};
  SDL_RenderCopy(renderer_, t, nullptr, &dst);
}
