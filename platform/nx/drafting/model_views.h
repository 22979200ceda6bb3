// The model views of a part (objects of UF_view_type), its layouts (objects of NX_layout_type)
// and its work view: the current layout's work view, or, when the part has no layout, the
// part's own work view NX_WORK_VIEW_NAME. The work view's orientation, centre, size and display
// values are the part's work view settings; a work view object keeps its orientation in step.
// These helpers run inside the stand-in's calls and write no journal line of their own.
#pragma once

#include "platform/nx/core/store.h"

#include <cstddef>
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
// After the work view settings changed: the work view object's state follows them.
void keep_work_view_state(Part& part);

// A model view's state: orientation (its values), centre, size, display values, clipping.
View_Settings view_state_of(const Object& view);
void set_view_state(Object& view, const View_Settings& state);

// A view the calls by name reach: the part, the view object (null: the part's own work view)
// and the state the call reads and changes (the part's work view settings for the work view).
struct View_Ref {
    Part* part = nullptr;
    Object* object = nullptr;
    View_Settings* state = nullptr;
};
// The work part's view of the name: "" (or NX_WORK_VIEW_NAME when no view has that name) the
// work view, else its model view of the name. 0, NX_status_null_argument,
// NX_status_no_work_part or NX_VIEW_STATUS_NO_VIEW.
int find_view_by_name(const char* name, View_Ref* ref);
// The model view of the tag likewise: 0, or the status of a tag that is no alive view.
int find_view_by_tag(tag_t view, View_Ref* ref);
// After a call changed ref's state: the view object (or the work view object) keeps it.
void view_state_changed(View_Ref& ref);
// Whether a layout of the part holds the view.
bool in_a_layout(Part& part, tag_t view);
// A new model view of the part: the name (checked: 1..NX_OBJ_NAME_MAX characters, no view of
// it), the state, layers and display settings given. Null with *status set.
Object* add_model_view(Part& part, const std::string& name, const View_Settings& state,
                       const std::vector<int>& layers, int* status);
// Deletes the view: 0, or NX_status_in_use for a view a layout holds (the work view among
// them).
int delete_model_view(Part& part, Object& view);
// Whether the view shows the object: alive, displayable, unblanked, on a layer the view shows,
// dependent on no view (or one that is gone) or on this one, and not erased from it.
bool view_shows(const Object& view, const Object& object);
// What the view shows (view_shows), in its part's creation order.
std::vector<tag_t> visible_objects(const Object& view);
// The next object of the view's part after *object (NULL_TAG: from the start) that the kind
// takes (NX_VIEW_CYCLE_VISIBLE, NX_VIEW_CYCLE_DEPENDENT; a sheet view's are its drawing's);
// NULL_TAG after the last. 0, or NX_status_bad_tag for an *object not of the view's part.
int cycle_view(const Object& sheet_or_view, int kind, tag_t* object);
// Where a cycle over the view's part goes on after `object` (NULL_TAG: from the start): the
// index in the part's creation order into *from. 0, or NX_status_bad_tag for a part that is not
// loaded or an object not of the view's part.
int cycle_start(const Object& view, tag_t object, std::size_t* from);

} // namespace nx
