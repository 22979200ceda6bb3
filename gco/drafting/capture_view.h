// The capture view: a 3D view added at the end of a read that records which
// entities are visible then, and the real-array attribute adder it uses.
#pragma once

#include <string>

#include "gco/store/gco_block.h"

constexpr const char* CAPTURE_VIEW_DEFAULT_NAME = "Active View";

// Set by the program's options (create_default_visibility_state_view,
// create_named_visibility_state_view NAME).
struct Capture_View_Request {
    int on = 0;
    std::string name; // empty: the default name
};
extern Capture_View_Request capture_view_request;

// Adds the view in the slot at num_ents (the block grows when full) unless the
// request is off or a model 3D view of that name exists; num_ents grows by one.
void add_capture_view(GCO_Block* block);

// A real-array attribute row (flag 'k' or 'u'); 0, or -1.
int add_double_arr_attribute_k_u(GCO_Data* slots, int id, int code, const char* name, int n,
                                 const double* values, char flag);
// 1 when the slot's first attribute row with the code holds integers and its
// first value is `value`, else 0.
int has_int_attribute_value(GCO_Data* slots, int id, int code, int value);
