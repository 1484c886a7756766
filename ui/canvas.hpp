// The drawing surface every picture of the game is painted through, in layout pixels.
//
// The board drawing and the widgets know nothing of SDL: they paint on a Canvas. The SDL canvas
// maps layout pixels to the window's pixels; the recording canvas keeps the calls to replay them
// later (the board's picture survives until its next drawing, as the game requires).
#pragma once

struct Color {
  float r = 0, g = 0, b = 0;
  constexpr bool operator==(const Color&) const = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  // A filled, opaque rectangle.
  virtual void fill_rect(double x, double y, double w, double h, Color c) = 0;
  // A line one pixel wide, without anti-aliasing.
  virtual void draw_line(double x1, double y1, double x2, double y2, Color c) = 0;
};
