// What the cutting plane pass knows of one symbol and its section, and the arrows it draws: the
// shaft and head of each arrow as pcurve entities listed by the symbol, and the symbol's text
// stroked beyond the arrow's tip.
#pragma once

#include <string>

#include "maths/vecmath.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Block;
struct GCO_Dimension2;

struct Cutting_Plane_Symbol {
    int id = -1;
    GCO_Dimension2* record = nullptr;
    int colour = 0; // its first sub-text's
    tag_t tag = NULL_TAG;
    int layer = 0;
    Vec3 anchor{0, 0, 0}; // its first text block's origin, as the PMI reader recorded it
};

// The section's symbol style.
struct Cutting_Plane_Style {
    double arrow_length = 0;
    double text_size = 0;
    int text_font = 0;
    std::string text;
    int direction = 0; // 1: the arrows start on the plane and point against its normal
    bool two_arrows = false;
};

// The plane's frame: unit axes x, y (the datum plane's sides) and z = x X y; m their columns
// (plane to model), mt its transpose (model to plane); the datum plane's origin.
struct Cutting_Plane_Frame {
    Vec3 x{0, 0, 0}, y{0, 0, 0}, z{0, 0, 0};
    Mat3 m{}, mt{};
    Vec3 origin{0, 0, 0};
};

// The points of the arrow at the plane corner p: direction 1 starts it on the plane and ends its
// tip 3 L against z (L the arrowhead length), any other ends it on the plane from 3 L along z;
// its head's corners L back from the tip and L / 3 either side along x; the text's origin 2 L
// beyond the tip.
struct Cutting_Plane_Arrow {
    Vec3 base{0, 0, 0}, tip{0, 0, 0}, head1{0, 0, 0}, head2{0, 0, 0}, text_origin{0, 0, 0};
};
Cutting_Plane_Arrow cutting_plane_arrow_points(const Vec3& p, const Cutting_Plane_Frame& f,
                                               const Cutting_Plane_Style& style);

// One arrow at the plane corner p, of length 3 L along z (L the arrowhead length), its head of
// three lines L back from the tip and L / 3 across along x, each line a pcurve at the next slot
// (header type 3 made a pcurve, the symbol's layer, usage 'g', he_id 0) listed by the symbol:
// the shaft in the section's colour and weight, the head lines in the symbol's. Then the text,
// stroked at 2 L beyond the tip in the frame of x and z, when a text default exists.
void add_cutting_plane_arrow(GCO_Block* block, const Cutting_Plane_Symbol& s,
                             const Cutting_Plane_Frame& f, const Cutting_Plane_Style& style,
                             const Vec3& p);
