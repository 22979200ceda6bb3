// The current view of the model being written: every drafting element's
// Index entry records the background plane of the view current when it is
// built. The view registry (the writer state's view table of (view element,
// plane) pairs) says which elements are views; switching marks the new
// view's Index entry current (bytes 4-5 = 30, 128) and the old one's not
// (30, 0), in place in T5.
#pragma once

#include <cstdint>

#include "catia4/write/drafting/view_table.h"

struct GCO_Data;

// Status 0, or 5014 when the element is not a registered view or the switch
// fails (the current view then unchanged). The current view becomes the
// element, its registry plane and its Index address.
void set_current_view_catia(const int32_t* view_element, int* status);

// Clears the current mark of the old view's entry and sets the new one's;
// gives the new view's Index address. 0, -3 when a word cannot be read, -4
// when one cannot be written (the steps done stay done).
int switch_current_view_catia(int32_t old_view, int32_t new_view, int32_t* new_entry);

// The registry pair of a view element: its index, -1 when not registered.
int find_view_pair_catia(int32_t view_element);

// Makes views 1..n of the table current in turn and asks, for every entity
// erased in the view that has an element, that it be hidden there (the
// interface's no-show, which changes nothing). 0, or the status of the first
// view that cannot be made current. The last view stays current.
int view_display(int mnum, const GCO_Data* slots, const Drawing_View_Entry* table, int n,
                 int count);
