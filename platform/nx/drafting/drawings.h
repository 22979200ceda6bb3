// The drawings of a part (UF_drawing_type objects, each named, its sheet view's shown layers in
// Object::layers) and the part's current drawing. Helpers inside the stand-in's calls; no
// journal line of their own.
#pragma once

#include "platform/nx/core/store.h"

#include <string>
#include <vector>

namespace nx {

class Call;

// The drawing of the work part the tag names, or null with the call finished.
Object* work_drawing(Call& c, tag_t drawing);
// The part's alive drawings in creation order.
std::vector<tag_t> drawings_of(Part& part);
// The alive drawing of the part of the name, or null.
Object* drawing_named(Part& part, const std::string& name);
// The part's current drawing (alive, of the part), or null: none open.
Object* current_drawing(Part& part);
// Places a new drafting object: on the current drawing in drawing display (its positions the
// drawing's, dependent on its sheet view), else in the WCS plane (matrix and origin kept) and the
// work view (none when the part has only its own); with a copy of the drafting preferences in
// force.
void place_drafting_object(Part& part, Object& o);
// The shown layers of the part's view of the name: "<drawing>@0" a drawing's sheet view, a
// model view's name, or "" the work view object; null for none. *owner is the object holding
// them.
std::vector<int>* view_layers(Part& part, const std::string& name, Object** owner);

// The drawing's sheet view object (made when first asked for), or null without tags.
Object* sheet_view_of(Object& drawing);
// The alive drawing whose sheet view the view is, or null for any other view.
Object* drawing_of_sheet_view(const Object& view);
// The object view dependence and erasures name for the view: a sheet view's drawing, else the
// view itself.
const Object& view_key(const Object& view);
// The object view dependence and erasures name for the view of the name: a model view, or a
// drawing for its sheet view "<drawing>@0"; null for none (and for "").
Object* view_key_named(Part& part, const std::string& name);

// The alive member views of the part on the drawing (NULL_TAG: any drawing) in placement order.
std::vector<Object*> member_views_of(Part& part, tag_t drawing);

} // namespace nx
