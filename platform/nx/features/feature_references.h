// The reference parents the creators record (the objects a feature was made from, each with the
// description text NX gives it: one table of kind and role) and the parent features a feature's
// inputs stand for. Runs inside the stand-in's calls (no journal line of its own).
#pragma once

#include "platform/nx/core/store.h"

#include <span>
#include <string>
#include <vector>

namespace nx {

// What an object was to the feature that took it.
enum class Reference_Role {
    target_body,      // the body a Boolean, trim or patch works on
    tool_body,        // a Boolean's tool
    primitive_target, // the body a primitive made with a sign combines with
    trim_face,        // a trim's face or plane
    tool_sheet,       // a patch's sheet
    blend_edge,
    chamfer_edge,
    form_face,        // a face a taper or face offset works on
    pierced_face,     // a face a hollow removes
    planar_placement, // the planar face (or datum plane) a hole, slot, pocket, boss or pad stands on
    placement_face,   // the face a groove is placed on
    end_face,         // a hole's through face, a slot's end faces
    attachment_face,  // the planar face a flange is swept out of
    // Scales and mirrors.
    mirror_plane, // the datum plane a mirror body is mirrored in
};

// A row of the table: the description of a parent in the role for a feature of the kind; with
// names_source the name of the feature that made the parent follows it.
struct Reference_Text {
    const char* kind;
    Reference_Role role;
    const char* text;
    bool names_source;
};

// The whole table, for tests that classify every row.
std::span<const Reference_Text> reference_texts();

// The row of the kind and role, or null.
const Reference_Text* reference_text(const std::string& kind, Reference_Role role);

// Records the parent on the feature with its description (once; nothing for a kind and role
// without a row or a NULL_TAG parent).
void add_reference(Object& feature, Reference_Role role, tag_t parent);

// The feature an input of the feature stands for: a feature itself; the feature whose made
// objects hold it (a face or an edge by its label); else the last feature of its body made
// before this one. Null for none.
const Object* feature_of_input(const Object& feature, tag_t input);

// The features the feature's inputs and reference parents stand for, each once, in order.
std::vector<tag_t> input_features(const Object& feature);

} // namespace nx
