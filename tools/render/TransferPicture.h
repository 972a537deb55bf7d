// Pictures of transfer files: what a drawing holds, and what an answer adds
// to it, as an SVG image that a browser or rsvg-convert shows.
#pragma once

#include <string>

class TJGdata;

namespace render {

struct PictureOptions {
  int size = 800;       // pixels of the picture's longer side
  int margin = 16;      // pixels kept free round the drawing
  double stroke = 1.5;  // width of every line and circle, in pixels
};

// Draws the line segments and circles of drawing, then those of answer (when
// given) over them, each in the display colour of its line colour; segments
// with the dimension attribute are dashed. One <line> per segment and one
// <circle> per circle: entities with a coordinate or extent that is not
// finite, and circles of radius zero or less, cannot be placed and are left
// out. The drawing is scaled to fit, its y axis pointing up; arcs, texts and
// the other kinds are not drawn.
std::string DrawPicture(const TJGdata& drawing, const TJGdata* answer,
                        const PictureOptions& options = {});

// The display colour of a line-colour number as "#rrggbb"; numbers without a
// display colour of their own (solid colours, SXF colours above 16) are grey.
std::string ColourText(int col);

}  // namespace render
