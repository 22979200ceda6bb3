// The members of a view's display settings (UF_DRAW_view_display_s) described once: each with
// its key (as the part file and the journal name it) and the values it takes. The view display
// calls check a record against it and the part file's view_display record is built from it.
#pragma once

#include "platform/nx/nx_uf_drawings.h"

#include <vector>

namespace nx {

struct View_Display_Member {
    const char* key;
    // One of the three holds the member.
    int UF_DRAW_view_display_s::*integer = nullptr;
    double UF_DRAW_view_display_s::*real = nullptr;
    unsigned char UF_DRAW_view_display_s::*flag = nullptr;
    // An integer's values: min..max, or one of the widths when widths is set.
    int min = 0, max = 1;
    bool widths = false;
    bool numbered = false; // NX_VIEW_NUMBERED_WIDTH_NONE or a numbered width
    // May be left out of the part file: read as 0, a numbered width's 0 as none (0 is never
    // one it holds, so never left out).
    bool optional = false;
};

const std::vector<View_Display_Member>& view_display_members();
// Whether every member holds a value it takes (a real finite and not below 0).
bool valid_view_display(const UF_DRAW_view_display_s& display);
bool same_view_display(const UF_DRAW_view_display_s& a, const UF_DRAW_view_display_s& b);
// The member's value as a real (an integer or flag converted).
double view_display_value(const UF_DRAW_view_display_s& display, const View_Display_Member& m);
// Sets the member from a real; false when it is no value the member can hold as read (an
// integer or flag given a fraction or a value out of int).
bool set_view_display_value(UF_DRAW_view_display_s* display, const View_Display_Member& m,
                            double value);

// Whether sheet data holds values a sheet takes (the size state's size or code, scale, units,
// projection): the drawing calls and the part loader share it.
struct Sheet_Data;
bool valid_sheet(const Sheet_Data& sheet);

} // namespace nx
