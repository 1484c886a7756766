// Text over SDL2_ttf: finds the font with fontconfig, measures lines and draws them from cached
// textures, all in output pixels (the canvas converts from layout pixels).
//
// The texts use the Noto Sans CJK collection: face 0 (Japanese forms) for Japanese, face 2
// (Simplified Chinese, which also carries Latin and Cyrillic) for everything else; DejaVu Sans
// stands in when the collection is missing. Each face's font opens once, lazily, and is set to the
// pixel size each measurement or drawing asks for: opening the collection costs FreeType several
// milliseconds every time, so a font per size made the first frame wait for one opening per size.
//
// On Linux the game carries face 2 cut down to Latin, Greek and Cyrillic, hinting and layout
// tables kept (fonts/NotoSansCJK-Latin-hinted.otf): a text of the standard face whose every
// character it has is measured and drawn with it, exactly as with the whole face, which is opened
// only for the first text it does not cover. FreeType and HarfBuzz keep some megabytes of tables
// for the whole face; the cut one needs a tenth of that.
//
// A line is rendered once, in white, into a texture; colour and opacity come from the texture's
// colour and alpha modulation, so one texture serves every colour. Textures and widths are cached
// per (face, pixel size, text) with a least-recently-used bound, and a lookup that hits allocates
// nothing: a frame that draws only texts it drew before renders no text at all.
//
// Measuring needs no renderer; drawing needs the renderer given at construction (a window's or a
// software renderer on a surface). When no font can be found, texts draw nothing and measure 0.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text_width_cache.hpp"
#include "ui/canvas.hpp"

class SdlText {
 public:
  // The renderer may be null: the text system then measures but does not draw. `latin_font` is
  // the file of the cut-down standard face ("": none, every text takes the whole face).
  explicit SdlText(SDL_Renderer* renderer = nullptr, std::string latin_font = default_latin_font());
  // The game's own cut-down standard face beside the binary (fonts/) or in its installed data
  // folder (../share/velvetcrawl/fonts/); "" when there is none, and off Linux.
  static std::string default_latin_font();
  ~SdlText();
  SdlText(const SdlText&) = delete;
  SdlText& operator=(const SdlText&) = delete;

  // Width of one line in output pixels; 0 for an empty text or without a font.
  int width(std::string_view utf8, FontFace face, int pixel_size);
  // Line spacing (TTF_FontLineSkip) in output pixels; 0 without a font.
  int line_skip(FontFace face, int pixel_size);
  // Draws one line with its line box's top-left corner at (x, y), in output pixels.
  void draw(int x, int y, std::string_view utf8, FontFace face, int pixel_size, Uint8 r, Uint8 g,
            Uint8 b, Uint8 alpha);
  // Whether the face's font has a glyph for the code point (false without a font).
  bool has_glyph(char32_t code_point, FontFace face);
  // The font file the face draws with ("" when no font was found): the whole face's, whichever
  // draws a given text.
  std::string font_file(FontFace face);
  // Whether the whole standard face has been opened (a text the cut-down one lacks came).
  bool whole_standard_face_open() const { return fonts_[STANDARD_SLOT] != nullptr; }

  // Closes the fonts and forgets every measurement and rendering: the next text looks for the
  // fonts again (in the browser, a face whose file has arrived since).
  void reload_fonts();

  // Destroys the cached textures; call it before the renderer is destroyed if the text system
  // outlives it. Later draws render again.
  void release_textures();
  // Forgets the cached textures without destroying them, for when SDL already has (its renderer
  // destroyed them); later draws render again.
  void abandon_textures();

  // Texts rendered into textures (texture cache misses) and widths measured (width cache misses)
  // since construction.
  std::uint64_t rendered_count() const { return rendered_count_; }
  std::uint64_t measured_count() const { return measured_count_; }
  std::size_t cached_textures() const { return textures_.size(); }

  static constexpr std::size_t MAX_TEXTURES = 512;
  static constexpr std::size_t MAX_TEXTURE_BYTES = 64u << 20;
  // The width cache keeps up to MAX_WIDTHS texts in two generations (TextWidthCache), each with
  // room for WIDTH_TEXT_BYTES of text.
  static constexpr std::size_t MAX_WIDTHS = 4096;
  static constexpr std::size_t WIDTH_TEXT_BYTES = 48u << 10;
  // Room for a text kept in each reserved cache entry (longer texts take their own).
  static constexpr std::size_t RESERVED_TEXT_BYTES = 48;
  // The size at which a font is opened to ask for its glyphs.
  static constexpr int PROBE_SIZE = 16;

 private:
  struct Key {
    FontFace face;
    int size;
    std::string_view text;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept;
  };

  // A least-recently-used map from (face, size, text) to a value. The index's keys view the text
  // owned by the list node, which never moves, so a lookup builds no string.
  template <class V>
  class Lru {
   public:
    struct Node {
      FontFace face;
      int size;
      std::string text;
      V value;
      std::size_t cost;
    };
    // The node for the key, made the most recent; null on a miss.
    Node* find(const Key& k);
    // Inserts a new node as the most recent. It stays valid until the next trim or clear.
    Node& insert(FontFace face, int size, std::string_view text, V value);
    // Charges the most recent node its cost, then evicts the oldest nodes beyond the bounds (never
    // the most recent one).
    void trim(std::size_t newest_cost, std::size_t max_entries, std::size_t max_cost);
    // Makes room for `n` entries ahead: inserting and evicting then reuse that storage (and a
    // text's storage, where it is long enough), so a steady screen allocates nothing.
    void reserve(std::size_t n);
    void clear();
    template <class F>
    void each(F f) {
      for (Node& n : order_) f(n);
    }
    std::size_t size() const { return index_.size(); }

   private:
    using Index = std::unordered_map<Key, typename std::list<Node>::iterator, KeyHash>;
    std::list<Node> order_;  // most recent first
    Index index_;
    std::size_t cost_ = 0;
    std::list<Node> spare_;                              // evicted or reserved nodes, unused
    std::vector<typename Index::node_type> spare_keys_;  // index nodes to go with them
  };

  struct TextureDeleter {
    void operator()(SDL_Texture* t) const;
  };
  struct LineTexture {
    std::unique_ptr<SDL_Texture, TextureDeleter> texture;  // null when rendering failed
    int w = 0, h = 0;
  };
  struct FontFile {
    std::string path;
    long index = 0;
    bool operator==(const FontFile&) const = default;
  };

  // The fonts by slot: the two faces, and the cut-down standard face.
  static constexpr int STANDARD_SLOT = 0, JAPANESE_SLOT = 1, LATIN_SLOT = 2, SLOTS = 3;
  static int slot_of(FontFace face) {
    return face == FontFace::JAPANESE ? JAPANESE_SLOT : STANDARD_SLOT;
  }
  // The slot's font set to the pixel size (null when none opens or the size is out of range).
  TTF_Font* font(int slot, int pixel_size);
  // The slot's font at whatever size it is set to, opened at `open_size` if need be.
  TTF_Font* opened(int slot, int open_size = PROBE_SIZE);
  // The slot a text of the face is drawn with: the cut-down face when it has every character.
  int slot_for(std::string_view utf8, FontFace face);
  void find_fonts();

  SDL_Renderer* renderer_;
  bool ttf_ready_ = false;
  bool fonts_searched_ = false;
  std::string latin_font_;
  // Candidate files per slot, best first, and which one opened (-1: none yet, -2: none works).
  std::vector<FontFile> candidates_[SLOTS];
  int chosen_[SLOTS] = {-1, -1, -1};
  TTF_Font* fonts_[SLOTS] = {nullptr, nullptr, nullptr};  // per slot, once opened
  int font_sizes_[SLOTS] = {0, 0, 0};                     // the pixel size each is set to
  Lru<LineTexture> textures_;
  TextWidthCache widths_{MAX_WIDTHS / 2, WIDTH_TEXT_BYTES};
  std::string measuring_;  // the text being measured, terminated for SDL_ttf
  std::uint64_t rendered_count_ = 0;
  std::uint64_t measured_count_ = 0;
};
