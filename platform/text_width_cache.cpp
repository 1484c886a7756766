/*
 * Keeps measured widths in two equal hash tables, young and old. A lookup hashes the key once and
 * tries the young table, then the old; a hit in the old one goes back through put. When the young
 * table refuses an entry, put swaps the two, empties the new young one and inserts again. Entries
 * are reached by index and texts by offset, so none is removed singly: a table is emptied whole.
 */
#include "platform/text_width_cache.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

namespace {
std::size_t slot_count_for(std::size_t entries) {
  // Stays a power of two, because the probes wrap with a mask: 2048 entries give 4096 slots.
  std::size_t n = 16;
  while (n < entries * 2) n *= 2;  // at most half full: short probes
  return n;
}
}  // namespace

// The upper clamp keeps every entry index below EMPTY in 16 bits; the lower one lets an emptied
// table take an entry.
TextWidthCache::TextWidthCache(std::size_t entries, std::size_t text_bytes)
    : max_entries_(std::clamp<std::size_t>(entries, 1, EMPTY - 1)), max_text_bytes_(text_bytes) {
  for (Generation* g : {&young_, &old_}) {
    g->max_entries = max_entries_;
    g->max_text_bytes = max_text_bytes_;
    g->entries.reserve(max_entries_);
    g->slots.assign(slot_count_for(max_entries_), EMPTY);
    g->texts.reserve(max_text_bytes_);
  }
}

std::uint64_t TextWidthCache::hash_of(FontFace face, int size, std::string_view text) {
  const std::uint64_t h = std::hash<std::string_view>{}(text);
  // Size and face share one number: size 16 gives 33 for Japanese and 32 otherwise.
  const std::uint64_t extra = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(size)) << 1) |
                              (face == FontFace::JAPANESE ? 1u : 0u);
  return h ^ (extra * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
}

void TextWidthCache::Generation::clear() {
  entries.clear();
  std::fill(slots.begin(), slots.end(), EMPTY);
  texts.clear();
}

const TextWidthCache::Entry* TextWidthCache::Generation::find(std::uint64_t hash, FontFace face,
                                                              int size,
                                                              std::string_view text) const {
  const std::size_t mask = slots.size() - 1;
  // Ends without a counter because at least half the slots stay EMPTY.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    if (slots[i] == EMPTY) return nullptr;
    const Entry& e = entries[slots[i]];
    if (e.hash == hash && e.size == size && e.face == static_cast<std::uint8_t>(face) &&
        std::string_view(texts).substr(e.offset, e.length) == text) {
      return &e;
    }
  }
}

bool TextWidthCache::Generation::insert(std::uint64_t hash, FontFace face, int size,
                                        std::string_view text, int width) {
  // Subtracting cannot wrap, as texts never grows past max_text_bytes.
  if (entries.size() >= max_entries || max_text_bytes - texts.size() < text.size()) {
    return false;
  }
  const std::size_t mask = slots.size() - 1;
  std::size_t i = hash & mask;
  while (slots[i] != EMPTY) i = (i + 1) & mask;
  // The index the entry is about to get, so this must precede the push_back.
  slots[i] = static_cast<std::uint16_t>(entries.size());
  entries.push_back(Entry{hash, static_cast<std::uint32_t>(texts.size()),
                          static_cast<std::uint32_t>(text.size()), width,
                          static_cast<std::int16_t>(size), static_cast<std::uint8_t>(face)});
  texts.append(text);
  return true;
}

int TextWidthCache::find(FontFace face, int size, std::string_view text) {
  const std::uint64_t hash = hash_of(face, size, text);
  if (const Entry* e = young_.find(hash, face, size, text)) return e->width;
  const Entry* e = old_.find(hash, face, size, text);
  if (!e) return -1;
  const int width = e->width;
  put(face, size, text, width);  // may drop the old generation: `e` is not used past here
  return width;
}

void TextWidthCache::put(FontFace face, int size, std::string_view text, int width) {
  // Turning these away first ensures that the insertion after the swap finds room, and that the
  // size fits its 16-bit field.
  if (text.size() > max_text_bytes_ || size < 0 || size > INT16_MAX) return;
  const std::uint64_t hash = hash_of(face, size, text);
  if (young_.insert(hash, face, size, text, width)) return;
  std::swap(young_, old_);
  young_.clear();
  young_.insert(hash, face, size, text, width);
}

void TextWidthCache::clear() {
  young_.clear();
  old_.clear();
}
