// What the drawing and section view writers share: the drawing of a view, the layer flags of a
// drawing or view with their debug listing, the NX error line of a failed call, and the state
// and settings they read.
#pragma once

#include "platform/nx/nx_tokens.h"

#include <string>

struct GCO_Data;
struct GCO_Drawing;
struct GCO_View;

// The NX sheet sizes of a drawing without extents: English size code for an inch drawing,
// metric code for any other.
constexpr int NX_DRAWING_ENGLISH_SIZE_CODE = 2;
constexpr int NX_DRAWING_METRIC_SIZE_CODE = 4;
// Drawing units (millimetres per unit) the writer takes, and how near a value must be.
constexpr double GCO_DRAWING_UNITS_MM = 1.0;
constexpr double GCO_DRAWING_UNITS_INCH = 25.4;
constexpr double GCO_DRAWING_UNITS_TOLERANCE = 1e-6;
// View names: the suffix of a prepared modelling view, the longest kept whole and the part kept
// from each end of a longer one; the longest member view name NX takes.
constexpr const char* NX_PREPARED_VIEW_SUFFIX = "_D";
constexpr size_t NX_PREPARED_VIEW_NAME_MAX = 27;
constexpr size_t NX_PREPARED_VIEW_NAME_END = 13;
constexpr size_t NX_MEMBER_VIEW_NAME_MAX = 30;
// A view's view_type.
constexpr int GCO_VIEW_TYPE_NORMAL = 0;
constexpr int GCO_VIEW_TYPE_SECTION = 1;
// The attribute on solids naming the views drawn with hidden-line removal.
constexpr int GCO_ATTR_HLRERASE = 102110;
// The entity types the erased-type listing runs through.
constexpr int GCO_ENTITY_TYPE_LISTED = 256;

// The drawing slot in from..to-1 (entity type GCO_DRAWING, a header) whose he_id is he_id, or
// -1.
int find_view_drawing(const GCO_Data* slots, int from, int to, int he_id);
// "Error code %d, %s\n" with NX's text of the status, or "Unable to obtain UF error message".
void print_view_error_code(int status);
// The layer flags (NX_LAYER_MAX) of the drawing or view slots[id]; with KWL_DEBUG the listing
// of its visible layers and entity types under "<DIAGS> - <heading> is '<name>'".
void layer_flags_of(GCO_Data* slots, int id, const char* heading, const std::string& name,
                    int flags[NX_LAYER_MAX]);
// Whether KWL_DEBUG, dim_diags or the routine trace is on.
bool kwl_debug();
bool dim_diags_on();
bool routine_trace_on();
// Whether KWL_NO_SET_VIEW_HLR counts: set, with qex.
bool no_set_view_hlr();
// The view's name, upper-cased in place.
void to_upper(std::string& text);
