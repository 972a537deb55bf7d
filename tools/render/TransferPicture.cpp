/*
 * Turns one or two loaded transfer files into SVG text. Collect reduces a file to a Layer of
 * finite segments and circles, a Box takes the extent of both layers, and a single Mapping made
 * from that Box places both, so an answer lies exactly over its drawing. Draw then appends one
 * group per layer, coloured through ColourText. Both layers must be in the Box before the Mapping
 * is built, because the scale and the picture size are fixed in its constructor.
 */
#include "tools/render/TransferPicture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "transfer/JwwGaibu.h"

namespace render {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Segment {
  double x1, y1, x2, y2;
  int col;
  bool dimension;
};

struct Circle {
  double cx, cy, r;
  int col;
};

struct Layer {
  std::vector<Segment> segments;
  std::vector<Circle> circles;
};

bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The entities of one file that a picture can place.
Layer Collect(const TJGdata& g) {
  Layer layer;
  for (int i = 0; i < g.EntLineN; ++i) {
    const TJwwEntLine& l = g.EntLine[static_cast<size_t>(i)];
    if (!Finite({l.x1, l.y1, l.x2, l.y2})) continue;
    // Bit 4 of Attr is the one S_Attr sends as z3; Draw dashes the segments that carry it.
    layer.segments.push_back({l.x1, l.y1, l.x2, l.y2, l.att.Col, (l.att.Attr & 4) != 0});
  }
  for (int i = 0; i < g.EntCircN; ++i) {
    // The radius test below is a negated comparison so that a NaN radius, which compares false, is
    // dropped along with zero and negative ones.
    const TJwwEntCircle& c = g.EntCirc[static_cast<size_t>(i)];
    // The extent is checked too: a centre near the largest double plus a
    // radius leaves the range of doubles.
    if (!(c.cr > 0) ||
        !Finite({c.cx, c.cy, c.cr, c.cx - c.cr, c.cx + c.cr, c.cy - c.cr, c.cy + c.cr}))
      continue;
    layer.circles.push_back({c.cx, c.cy, c.cr, c.att.Col});
  }
  return layer;
}

struct Box {
  // The corners start inverted at infinity, so the first point added sets both of them, and a box
  // that got no point still has x1 > x2, which is what Empty tests.
  double x1 = kInf, y1 = kInf, x2 = -kInf, y2 = -kInf;
  void Add(double x, double y) {
    x1 = std::min(x1, x);
    y1 = std::min(y1, y);
    x2 = std::max(x2, x);
    y2 = std::max(y2, y);
  }
  void Add(const Layer& layer) {
    for (const Segment& s : layer.segments) {
      Add(s.x1, s.y1);
      Add(s.x2, s.y2);
    }
    for (const Circle& c : layer.circles) {
      Add(c.cx - c.r, c.cy - c.r);
      Add(c.cx + c.r, c.cy + c.r);
    }
  }
  bool Empty() const { return x1 > x2; }
};

// Drawing coordinates to pixels. Halves are subtracted so that a drawing
// spanning nearly the whole range of doubles does not overflow.
class Mapping {
 public:
  Mapping(const Box& box, const PictureOptions& o) {
    double halfW = 0.5, halfH = 0.5;  // a picture of nothing, or of one point
    if (!box.Empty()) {
      left_ = box.x1;
      top_ = box.y2;
      halfW = box.x2 / 2 - box.x1 / 2;
      halfH = box.y2 / 2 - box.y1 / 2;
    }
    // At least one pixel is left for the drawing even when the margins use up the size, which
    // keeps the scale above zero.
    const double inner = std::max(1, o.size - 2 * o.margin);
    halfScale_ = inner / std::max(halfW, halfH);  // pixels per half unit
    if (!std::isfinite(halfScale_)) {             // all in one point, or within a few tiny doubles
      halfW = halfH = 0.5;
      halfScale_ = inner / 0.5;
    }
    margin_ = o.margin;
    // With size 800 and margin 16, a drawing of 6144 x 2048 has halves 3072 and 1024, inner 768
    // and a half scale of 0.25, which gives a picture of 800 x 288 pixels.
    width_ = static_cast<int>(std::ceil(halfW * halfScale_)) + 2 * o.margin;
    height_ = static_cast<int>(std::ceil(halfH * halfScale_)) + 2 * o.margin;
  }
  double X(double x) const { return margin_ + (x / 2 - left_ / 2) * halfScale_; }
  // Measured downwards from the top edge of the box, because SVG's y axis points down.
  double Y(double y) const { return margin_ + (top_ / 2 - y / 2) * halfScale_; }
  double Length(double d) const { return d / 2 * halfScale_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  double left_ = 0, top_ = 0, halfScale_ = 1;
  int margin_ = 0, width_ = 0, height_ = 0;
};

// Pixels with two decimals, locale-free.
void Number(std::string& out, double v) {
  // The largest double has 309 digits before the point; with sign, point and two decimals that is
  // 313 characters, so the conversion always fits.
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  out.append(buf, r.ptr);
}

void Attribute(std::string& out, const char* name, double v) {
  out += ' ';
  out += name;
  out += "=\"";
  Number(out, v);
  out += '"';
}

void Draw(std::string& out, const Layer& layer, const Mapping& m, const char* id) {
  out += "<g id=\"";
  out += id;
  out += "\">\n";
  for (const Segment& s : layer.segments) {
    out += "<line";
    Attribute(out, "x1", m.X(s.x1));
    Attribute(out, "y1", m.Y(s.y1));
    Attribute(out, "x2", m.X(s.x2));
    Attribute(out, "y2", m.Y(s.y2));
    out += " stroke=\"" + ColourText(s.col) + '"';
    if (s.dimension) out += " stroke-dasharray=\"6 4\"";
    out += "/>\n";
  }
  for (const Circle& c : layer.circles) {
    out += "<circle";
    Attribute(out, "cx", m.X(c.cx));
    Attribute(out, "cy", m.Y(c.cy));
    Attribute(out, "r", m.Length(c.r));
    out += " stroke=\"" + ColourText(c.col) + "\"/>\n";
  }
  out += "</g>\n";
}

}  // namespace

std::string ColourText(int col) {
  const bool listed = (col >= 1 && col <= 9) || (col >= 101 && col <= 116);
  const int rgb = listed ? TJGdata::GetColorDisp(col) : 0x808080;
  char buf[8];
  static constexpr char kHex[] = "0123456789abcdef";
  buf[0] = '#';
  // Packed with red in the low byte.
  const int parts[3] = {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
  for (int i = 0; i < 3; ++i) {
    buf[1 + 2 * i] = kHex[parts[i] >> 4];
    buf[2 + 2 * i] = kHex[parts[i] & 15];
  }
  // The length is passed because buf holds no terminating null.
  return std::string(buf, 7);
}

std::string DrawPicture(const TJGdata& drawing, const TJGdata* answer,
                        const PictureOptions& options) {
  const Layer below = Collect(drawing);
  const Layer above = answer ? Collect(*answer) : Layer{};
  Box box;
  box.Add(below);
  box.Add(above);
  const Mapping m(box, options);

  std::string out;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(m.Width()) +
         "\" height=\"" + std::to_string(m.Height()) + "\" viewBox=\"0 0 " +
         std::to_string(m.Width()) + ' ' + std::to_string(m.Height()) + "\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  out += "<g fill=\"none\" stroke-linecap=\"round\" stroke-width=\"";
  Number(out, options.stroke);
  out += "\">\n";
  Draw(out, below, m, "drawing");
  // An answer that was given but holds nothing to draw still gets its empty group; a null one gets
  // none.
  if (answer) Draw(out, above, m, "answer");
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace render
