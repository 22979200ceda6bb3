// The views of a draft: the placement query, the view's transform and layer
// mask, and the view's slot with its visibility bitmap.
#pragma once

#include <cstdint>
#include <string>

struct GCO_Block;

// What the draft being read shares with its views.
struct Draft_Context {
    int model = 0;
    int jdrf = 0;  // the draft's CATIA id
    int layer = 0; // the current layer
    GCO_Block* block = nullptr;
};

// A view's placement as read_view_axis_angles_v4 gives it.
struct View_Placement {
    int jsht = 0, jwsp = 0, ityp = 0, npl = 0, jaxs = 0, isym = 0, ishow = 0;
    double scale = 1.0, ang = 0.0; // ang in degrees
    double tr[2] = {0.0, 0.0};
    double clip[4] = {0.0, 0.0, 0.0, 0.0}; // x min, x max, y max, y min
};

// The placement of view jview (traced at level 4); ier.
int read_view_placement(int model, int jview, View_Placement* p);

// A 256-bit drafting mask as the records hold it: word k holds byte 2k in its
// low 8 bits and byte 2k + 1 in its high 8 bits.
struct Draft_Mask {
    uint16_t words[16];
};
Draft_Mask full_draft_mask();

// The element's identifier without trailing blanks and terminators; the
// first character is always kept.
std::string trimmed_identifier(int model, int n);

// View jview into slot `slot` (the block has room): 0, or -1 when its
// placement cannot be read or its records cannot be made.
int make_view(const Draft_Context& c, int jview, int slot);

// The view's model_to_draw M (rows) and model_origin from its placement and
// the origin and axes of its plane.
void view_transform(const View_Placement& p, const double pt[3], const double v1[3],
                    const double v2[3], double m[9], double origin[2]);
