// The view table of one drawing: entry 0 the drawing and its draft view,
// entries 1..n its views, each four 32-bit integers. put_drawing_catia builds
// it; the second drafting pass, view_display and the 2D writers read it.
#pragma once

#include <cstdint>

struct Drawing_View_Entry {
    int32_t gco_id = 0;
    int32_t number = 0;       // the realm_id that the drawing's or view's entities carry
    int32_t plane = 0;        // background plane number
    int32_t view_element = 0; // the element that makes it the current view
};
