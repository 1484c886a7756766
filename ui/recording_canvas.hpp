// A Canvas that records what is painted on it, to be replayed on another canvas.
#pragma once

#include <string>
#include <vector>

#include "ui/canvas.hpp"

class RecordingCanvas : public Canvas {
 public:
  struct Op {
    enum Kind { RECT, LINE, TEXT, IMAGE, PUSH_CLIP, POP_CLIP } kind;
    double a = 0, b = 0, c = 0, d = 0;  // rect/clip: x, y, w, h; line: x1, y1, x2, y2; text: x, y
    Color color;
    float alpha = 1.0f;  // rect alpha, text and image opacity
    int font_size = 0;
    std::string text;  // text, or the image's asset
  };

  void fill_rect(double x, double y, double w, double h, Color c, float alpha = 1.0f) override {
    ops_.push_back({Op::RECT, x, y, w, h, c, alpha, 0, {}});
  }
  void draw_line(double x1, double y1, double x2, double y2, Color c) override {
    ops_.push_back({Op::LINE, x1, y1, x2, y2, c, 1.0f, 0, {}});
  }
  void draw_text(double x, double y, std::string_view utf8, int font_size, Color c,
                 float opacity) override {
    ops_.push_back({Op::TEXT, x, y, 0, 0, c, opacity, font_size, std::string(utf8)});
  }
  void draw_image(const std::string& asset, double x, double y, double w, double h,
                  float opacity) override {
    ops_.push_back({Op::IMAGE, x, y, w, h, {}, opacity, 0, asset});
  }
  void push_clip(const Rect& r) override {
    ops_.push_back({Op::PUSH_CLIP, r.x, r.y, r.w, r.h, {}, 1.0f, 0, {}});
  }
  void pop_clip() override { ops_.push_back({Op::POP_CLIP, 0, 0, 0, 0, {}, 1.0f, 0, {}}); }

  // Keeps the capacity, so a steady redraw allocates nothing.
  void clear() { ops_.clear(); }
  // Room for `n` operations ahead, so that a longer drawing later allocates nothing either.
  void reserve(std::size_t n) { ops_.reserve(n); }
  const std::vector<Op>& ops() const { return ops_; }

  void replay(Canvas& target) const {
    for (const Op& op : ops_) {
      switch (op.kind) {
        case Op::RECT:
          target.fill_rect(op.a, op.b, op.c, op.d, op.color, op.alpha);
          break;
        case Op::LINE:
          target.draw_line(op.a, op.b, op.c, op.d, op.color);
          break;
        case Op::TEXT:
          target.draw_text(op.a, op.b, op.text, op.font_size, op.color, op.alpha);
          break;
        case Op::IMAGE:
          target.draw_image(op.text, op.a, op.b, op.c, op.d, op.alpha);
          break;
        case Op::PUSH_CLIP:
          target.push_clip({op.a, op.b, op.c, op.d});
          break;
        case Op::POP_CLIP:
          target.pop_clip();
          break;
      }
    }
  }

 private:
  std::vector<Op> ops_;
};
