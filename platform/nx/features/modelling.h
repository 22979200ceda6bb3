// The modelling features' engine: a feature is applied from what it keeps (Feature_Model, its
// kind, values, inputs), both when it is made and when it is replayed, so that a replay builds
// exactly what the first application built. These helpers run inside the stand-in's calls: they
// write no journal line of their own (the kernel calls they make do).
#pragma once

#include "platform/nx/core/store.h"

#include <string>
#include <vector>

namespace nx {

// A parameter text's value from the part's expressions: "name=formula" the named expression's,
// anything else its formula's; *used gets the expressions it names. 0 or NX_status_bad_value.
int text_value(const Part& part, const std::string& text, double* value, std::vector<tag_t>* used);

// The alive expression of the part with the name, or null.
Object* part_expression(const Part& part, const std::string& name);

// The texts made ready for a new feature: each "name=formula" made an expression (refused when
// one of that name exists), the expressions every text uses gathered in f.model.expressions.
// 0 or a status (expressions made here are deleted again).
int prepare_texts(Part& part, Object& f);

// Applies the new feature: takes the kernel mark and the part's body states before, runs its
// work and labels the faces and edges it made. On failure everything it did is undone (the
// feature object is deleted). 0 or a status.
int make_modelling_feature(Part& part, Object& f);

// The intersection of the target with the tool (alive solid bodies of the work part, not the
// same) as a Boolean feature of the part, as UF_MODL_intersect_bodies makes it (the target keeps
// its object, further pieces are the feature's bodies, the tool is used up). 0, NX_status_wrong_
// type, NX_status_bad_value, NX_status_tool_outside (no shared volume) or a kernel status.
int make_intersect_feature(Part& part, tag_t target, tag_t tool, tag_t* feature);

// The alive solid body of the part that UF_MODL_active_part made the target of the next placed
// features, or null (none set, or gone since).
Object* active_body(const Part& part);

// The new feature's texts made ready (prepare_texts) and the feature applied
// (make_modelling_feature); a feature whose texts are refused is deleted. 0 or a status.
int make_feature_with_texts(Part& part, Object& f);

// The body of the part's last alive modelling feature with a body, or null.
Object* last_feature_body(const Part& part);

// The last modelling feature whose bodies hold the body joins the feature's parents (once).
void add_body_parent(const Part& part, Object& f, tag_t body);

// A reopened part's Booleans and patches get their used-up tool bodies back as dead objects of
// the tool features, named again as the operations' tools (the part file keeps alive objects
// only), so that readers see the history as it was made. Done once; nothing for other parts.
void restore_used_up_tools(Part& part);

// Replays from the first modelling feature of the part whose expressions' values changed since
// it was applied: back to its mark, it and every later one applied again. 0 when nothing changed
// or the replay succeeded; else the failing feature's status, the model then rebuilt as it was.
int replay_part(Part& part);

// A copy of the kernel body, with its attributes, made in the body's own partition (the current
// one unchanged). 0 or a status.
int copy_in_partition(int kernel_body, int* copy);

// The body object of index in the feature's bodies: the one it made before (a replay) revived
// with the kernel body, else a new one of the part kept in links. Null when none can be made.
Object* place_body(Part& part, Object& f, size_t index, int kernel_body);

// "p%d" with the first number from the part's next object id whose expression name is free.
std::string bare_name(const Part& part);

// The part's alive features in history order (creation order, as UF_MODL_reorder_feature left
// it).
std::vector<Object*> features_in_history(const Part& part);

// Moves the features after the target in the history and applies the modelling features again
// from the first whose place changed; 0, or a status with the history and model as they were.
int reorder_history(Part& part, tag_t target, const std::vector<tag_t>& moved);

// Whether an expression is used by an alive feature or by another expression's formula.
bool expression_in_use(const Part& part, const Object& exp);

// The clash of two solid body objects' kernel bodies: NX_CLASH_VOLUME, NX_CLASH_TOUCHING or
// NX_CLASH_NONE; 0 or a status.
int body_clash(const Part& part, const Object& a, const Object& b, int* clash);

} // namespace nx

namespace nx {

class Call;

// The values of the feature's texts in order: from the part's expressions now, or with
// use_applied from the values the feature was last applied with. 0 or NX_status_bad_value.
int feature_text_values(const Part& part, const Object& f, bool use_applied,
                        std::vector<double>* values);

// The names a formula refers to (its own evaluation aside).
std::vector<std::string> formula_names(const std::string& formula);

// The "name=formula" text of the feature's expression that its parameter text names, as it
// reads now (after edits); a plain formula has no expression of its own and answers as given
// (without blanks).
std::string parameter_text(const Object& f, const std::string& given);
// Whether the object is a body object over a kernel solid (not a sheet or wire).
bool is_solid_body(const Object& o);
// The kernel type (KI_surface_*) of the surface a face object lies on; 0 when the kernel cannot
// say.
int face_surface_type(const Object& face);

// Each text handed out (allocated, journalled as an output of the call) into outs, all or none.
// 0 or NX_status_no_memory.
int hand_out_texts(Call& c, const std::vector<std::string>& texts, char** const* outs);

} // namespace nx
