// The model views of a part (objects of UF_view_type), its layouts (objects of NX_layout_type)
// and its work view: the current layout's work view, or, when the part has no layout, the
// part's own work view NX_WORK_VIEW_NAME. The work view's orientation, centre, size and display
// values are the part's work view settings; a work view object keeps its orientation in step.
// These helpers run inside the stand-in's calls and write no journal line of their own.
#pragma once

#include "platform/nx/core/store.h"

#include <string>
#include <vector>

namespace nx {

class Call;

// The work part, or null with the call finished (NX_status_no_work_part).
Part* the_work_part(Call& c);

// The rules the calls and the part loader share: layers ascending, each once, within
// NX_LAYER_MIN..NX_LAYER_MAX; a view type NX_VIEW_TYPE_*.
bool valid_view_layers(const std::vector<int>& layers);
bool valid_view_type(int type);

// The part's current layout, or null.
Object* current_layout(Part& part);
// The part's work view object, or null (the part's own work view).
Object* work_view_object(Part& part);
// The alive model view of the part of the name, or null.
Object* model_view_named(Part& part, const std::string& name);
// The work view's name: its object's, or NX_WORK_VIEW_NAME.
std::string work_view_name(Part& part);
// Puts new_view in old_view's place in the layout (the work view with it when old_view was the
// work view); a view already in the layout only becomes the work view when old_view was it.
// 0, NX_status_not_found (old_view not in the layout) or NX_status_bad_value (new_view no model
// view of the part). Nothing changes on failure.
int replace_layout_view(Part& part, Object& layout, tag_t old_view, tag_t new_view);
// Makes the view the work view of the part's current layout (a new layout of it when the part
// has none): 0, NX_status_tags_exhausted or NX_status_wrong_type (no modelling view).
int make_work_view(Part& part, Object& view);
// After the work view settings changed: the work view object's orientation follows them.
void keep_work_view_orientation(Part& part);
// Whether the view shows the object: alive, displayable, unblanked, on a layer the view shows,
// dependent on no view (or one that is gone) or on this one, and not erased from it.
bool view_shows(const Object& view, const Object& object);

} // namespace nx
