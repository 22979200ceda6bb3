// The part's named views walked: its model views read into view_3d entities, a view's
// publish-for-disclosure flag, and the layers any view shows through a layer mask of its own.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The walk over a part's named views (NX type 60) in order, passing over views whose name
// cannot be read or is empty. Each cycle call's status goes to report_uf_failure, the first as
// "UF_OBJ_cycle_objs_in_part (view type)", the later ones as "... (visible )", unless
// report_next was cleared before it (then once unreported).
struct Nx_View_Cycle {
    tag_t part = NULL_TAG;
    tag_t view = NULL_TAG;
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    bool first = true;
    bool report_next = true;
};
// The next named view into cycle->view and cycle->name: true, or false at the walk's end (a null
// tag or a failing cycle call).
bool nx_next_named_view(Nx_View_Cycle* cycle);

// The reader of one model view into a new view_3d slot at *counter: its gco id, -1 when the view
// cannot be read, 0 when pfd_views_filter is on and the view is not published for disclosure.
// Called through a table so that the view cycle can be tried with a reader of a test's own.
using Nx_Model_View_Reader = int (*)(tag_t view, const char* name, GCO_Data* slots, int* counter);
struct Nx_Model_View_Readers {
    Nx_Model_View_Reader view_3d; // RD_view_3d_UG
};
extern Nx_Model_View_Readers nx_model_view_readers;
Nx_Model_View_Readers default_model_view_readers();
// The view read by Read_view_3d_UG (nx/read/model_views/view_3d_reader.h) unless pfd_views_filter
// is on and the view is not published for disclosure (0, nothing stored).
int RD_view_3d_UG(tag_t view, const char* name, GCO_Data* slots, int* counter);

// Reads every model view of the part (NX view type 0) at *counter through the model view
// reader and makes each read view the work view; with ignore_std_views, standard views (a
// standard view showing PMI counts as a user view when PMI is read) are left out. 0.
int read_3d_views(tag_t part, GCO_Data* slots, int* counter);

// The answers of is_publish_for_disclosure.
constexpr int NX_VIEW_PUBLISHED = 1;
constexpr int NX_VIEW_NOT_PUBLISHED = 0;
constexpr int NX_VIEW_PUBLISH_UNKNOWN = -1; // an exception that is not NX's
// The view's "NX_Disclosure" boolean user attribute (the first of the title): published or not;
// not published without one, for an object that is no model view, and after an NX exception.
int is_publish_for_disclosure(tag_t view);

// Sets layer_flags[L] (L 1..256) to 1 for every layer some named view of the part shows through
// a layer mask of its own; never clears one. 0.
int get_visible_layers_in_3d_views(tag_t part, int* layer_flags);
