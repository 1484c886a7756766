// The widths of measured lines by (face, pixel size, text), in a fixed amount of memory that is
// set aside once: a lookup or an insertion never allocates, and an entry costs its text's bytes
// and 24 more, where a node per text cost some 200. Sizes beyond
// 16 bits are not kept.
//
// Two generations stand in for a least-recently-used order: new widths go into the young one;
// when it is full, the old one is dropped and the young one takes its place; a width found in
// the old one is copied into the young one, so the texts of the screen in use survive the turn.
// Texts are compared whole (the hash only finds their slot).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas.hpp"

class TextWidthCache {
 public:
  // Room for `entries` texts of `text_bytes` in all, per generation.
  TextWidthCache(std::size_t entries, std::size_t text_bytes);

  // The width cached for the text, or -1.
  int find(FontFace face, int size, std::string_view text);
  // Caches a width. A text longer than a generation's room for texts is not kept.
  void put(FontFace face, int size, std::string_view text, int width);
  void clear();
  std::size_t size() const { return young_.entries.size() + old_.entries.size(); }

 private:
  struct Entry {
    std::uint64_t hash;
    std::uint32_t offset, length;  // the text in the generation's `texts`
    std::int32_t width;
    std::int16_t size;  // the text system's pixel sizes go up to 2048
    std::uint8_t face;
  };
  struct Generation {
    std::size_t max_entries = 0, max_text_bytes = 0;
    std::vector<Entry> entries;        // reserved to capacity, never beyond
    std::vector<std::uint16_t> slots;  // open addressing into `entries`; EMPTY when free
    std::string texts;                 // reserved to capacity, never beyond
    void clear();
    const Entry* find(std::uint64_t hash, FontFace face, int size, std::string_view text) const;
    // False when the generation has no room for it.
    bool insert(std::uint64_t hash, FontFace face, int size, std::string_view text, int width);
  };
  static constexpr std::uint16_t EMPTY = 0xFFFF;
  static std::uint64_t hash_of(FontFace face, int size, std::string_view text);

  std::size_t max_entries_, max_text_bytes_;
  Generation young_, old_;
};
