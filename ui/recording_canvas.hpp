// A Canvas that records what is painted on it, to be replayed on another canvas.
#pragma once

#include <vector>

#include "ui/canvas.hpp"

class RecordingCanvas : public Canvas {
 public:
  struct Op {
    enum Kind { RECT, LINE } kind;
    double a, b, c, d;  // rect: x, y, w, h; line: x1, y1, x2, y2
    Color color;
  };

  void fill_rect(double x, double y, double w, double h, Color c) override {
    ops_.push_back({Op::RECT, x, y, w, h, c});
  }
  void draw_line(double x1, double y1, double x2, double y2, Color c) override {
    ops_.push_back({Op::LINE, x1, y1, x2, y2, c});
  }

  // Keeps the capacity, so a steady redraw allocates nothing.
  void clear() { ops_.clear(); }
  const std::vector<Op>& ops() const { return ops_; }

  void replay(Canvas& target) const {
    for (const Op& op : ops_) {
      if (op.kind == Op::RECT) target.fill_rect(op.a, op.b, op.c, op.d, op.color);
      else target.draw_line(op.a, op.b, op.c, op.d, op.color);
    }
  }

 private:
  std::vector<Op> ops_;
};
