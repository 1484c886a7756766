#include "tracks/pruned_json.hpp"

#include <iterator>

namespace {

using json = nlohmann::json;

// A character iterator that tells how far the parser has read: the parser takes the text one
// character at a time through it, so when it reports the start of a list or an object the
// bracket is the last character taken, and when it reports the end, the closing one is.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* p, const char** furthest) : p_(p), furthest_(furthest) {}
  reference operator*() const { return *p_; }
  CountingIterator& operator++() {
    *furthest_ = ++p_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator old = *this;
    ++*this;
    return old;
  }
  bool operator==(const CountingIterator& o) const { return p_ == o.p_; }
  bool operator!=(const CountingIterator& o) const { return p_ != o.p_; }

 private:
  const char* p_;
  const char** furthest_;
};

// Builds the pruned tree from the parser's events.
class PruningReader {
 public:
  PruningReader(const char* text, const char* const* furthest, const JsonShape& shape,
                PrunedJson& out)
      : text_(text), furthest_(furthest), root_shape_(&shape), out_(out) {}

  bool null() { return scalar(json(nullptr)); }
  bool boolean(bool v) { return scalar(json(v)); }
  bool number_integer(json::number_integer_t v) { return scalar(json(v)); }
  bool number_unsigned(json::number_unsigned_t v) { return scalar(json(v)); }
  bool number_float(json::number_float_t v, const json::string_t&) { return scalar(json(v)); }
  bool string(json::string_t& v) { return scalar(json(std::move(v))); }
  bool binary(json::binary_t&) { return scalar(json(nullptr)); }  // never in JSON text
  bool start_object(std::size_t) { return open(true); }
  bool start_array(std::size_t) { return open(false); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(json::string_t& k) {
    if (skip_depth_ > 0) return true;
    Frame& f = frames_.back();
    f.key_shape = f.shape ? f.shape->member(k) : nullptr;
    f.key = std::move(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    out_.error_at = position();
    return false;
  }

 private:
  struct Frame {
    const JsonShape* shape;  // WHOLE frames keep everything below them
    json* node;
    bool is_object;
    int depth;
    std::size_t count = 0;  // elements seen (lists)
    std::string key = {};   // the member being read (objects)
    const JsonShape* key_shape = nullptr;
    std::size_t span = NO_SPAN;
  };
  static constexpr std::size_t NO_SPAN = static_cast<std::size_t>(-1);

  // Where the next value goes: its shape (nullptr: left out), and how it is named.
  struct Slot {
    const JsonShape* shape;
    int depth;
    const std::string* key;
    std::size_t index;
  };

  std::size_t position() const { return static_cast<std::size_t>(*furthest_ - text_); }

  Slot next_slot() {
    if (frames_.empty()) return {root_shape_, 0, nullptr, 0};
    Frame& f = frames_.back();
    if (f.shape && f.shape->kind == JsonShape::Kind::WHOLE) {
      return {f.shape, f.depth + 1, f.is_object ? &f.key : nullptr, f.count++};
    }
    if (f.is_object) return {f.key_shape, f.depth + 1, &f.key, 0};
    const std::size_t index = f.count++;
    if (index >= f.shape->max_elements) return {nullptr, f.depth + 1, nullptr, index};
    return {f.shape->element, f.depth + 1, nullptr, index};
  }

  // Puts a value into the tree under the current frame (or as the root); returns where it is.
  json* place(json value) {
    if (frames_.empty()) {
      out_.value = std::move(value);
      return &out_.value;
    }
    Frame& f = frames_.back();
    if (f.is_object) {
      json& slot = (*f.node)[f.key];
      slot = std::move(value);
      return &slot;
    }
    f.node->push_back(std::move(value));
    return &f.node->back();
  }

  bool scalar(json value) {
    if (skip_depth_ > 0) return true;
    const Slot s = next_slot();
    if (s.shape) place(std::move(value));
    return true;
  }

  std::size_t note_span(const Slot& s) {
    JsonSpan span;
    span.depth = s.depth;
    if (s.key) span.key = *s.key;
    span.index = s.index;
    span.begin = position() - 1;  // the opening bracket was the last character read
    out_.spans.push_back(std::move(span));
    return out_.spans.size() - 1;
  }

  bool open(bool is_object) {
    if (skip_depth_ > 0) {
      ++skip_depth_;
      return true;
    }
    const Slot s = next_slot();
    if (!s.shape) {
      skip_depth_ = 1;
      skip_span_ = NO_SPAN;
      return true;
    }
    using Kind = JsonShape::Kind;
    const Kind kind = s.shape->kind;
    const bool noted = s.shape->span || kind == Kind::SPAN;
    const std::size_t span = noted ? note_span(s) : NO_SPAN;
    const bool descend = kind == Kind::WHOLE || (kind == Kind::OBJECT && is_object) ||
                         (kind == Kind::ARRAY && !is_object);
    if (kind == Kind::SPAN) {
      skip_depth_ = 1;
      skip_span_ = span;
      return true;
    }
    json* node = place(is_object ? json::object() : json::array());
    if (!descend) {
      skip_depth_ = 1;
      skip_span_ = span;
      return true;
    }
    frames_.push_back(
        Frame{.shape = s.shape, .node = node, .is_object = is_object, .depth = s.depth});
    frames_.back().span = span;
    return true;
  }

  bool close() {
    if (skip_depth_ > 0) {
      if (--skip_depth_ == 0 && skip_span_ != NO_SPAN) out_.spans[skip_span_].end = position();
      return true;
    }
    if (frames_.back().span != NO_SPAN) out_.spans[frames_.back().span].end = position();
    frames_.pop_back();
    return true;
  }

  const char* text_;
  const char* const* furthest_;
  const JsonShape* root_shape_;
  PrunedJson& out_;
  std::vector<Frame> frames_;
  int skip_depth_ = 0;  // inside a list or object left out: how deep
  std::size_t skip_span_ = NO_SPAN;
};

}  // namespace

const JsonShape* JsonShape::member(std::string_view key) const {
  for (const auto& [name, shape] : members) {
    if (name == key) return shape;
  }
  return other_members;
}

PrunedJson read_pruned_json(std::string_view text, const JsonShape& shape) {
  PrunedJson out;
  const char* furthest = text.data();
  PruningReader reader(text.data(), &furthest, shape, out);
  const CountingIterator first(text.data(), &furthest), last(text.data() + text.size(), &furthest);
  out.ok = json::sax_parse(first, last, &reader);
  if (!out.ok) {
    out.value = nullptr;
    out.spans.clear();
  }
  return out;
}
