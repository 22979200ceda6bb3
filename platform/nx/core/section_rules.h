// What a section's selection rules hold, shared by the section fixture and the part loader so
// that a loaded section is one the fixture would have made: per rule type the kinds of objects
// its lists and single objects take, how many logicals and reals (tolerances) it has and
// whether it nests rules; the checks of a rule's values.
#pragma once

#include "platform/nx/core/store.h"

#include <cstddef>
#include <functional>

namespace nx {

// The kind of object a field of a rule's inputs names.
enum class Section_Object {
    edge,
    face,
    feature,
    body,  // a solid or sheet body
    curve, // a line, arc, conic or spline, or an edge
    face_or_feature,
};

// A rule type's inputs in their field order: lists, single objects, logicals, reals, nesting.
struct Section_Input_Shape {
    int type = 0;
    std::size_t list_count = 0;
    Section_Object lists[2] = {Section_Object::edge, Section_Object::edge};
    std::size_t tag_count = 0;
    Section_Object tags[2] = {Section_Object::edge, Section_Object::edge};
    std::size_t flag_count = 0;
    std::size_t real_count = 0;
    bool nests = false;
};

// The shape of a rule type's inputs; a type the listing does not name has none (all counts 0).
Section_Input_Shape section_input_shape(int type);

// The values of an input (and its nested rules) fit its type's shape: as many lists, single
// objects, logicals (0 or 1) and reals (finite, not below 0) as the shape, lists of at most
// NX_SECTION_ITEMS_MAX, nested rules only where the type nests and at most
// NX_SECTION_NESTING_MAX deep (depth: the input's own, from 1). Objects are checked by the caller.
bool valid_section_input(const Section_Input& input, int depth);
// A rule's tolerances finite and not below 0, its points finite, its inputs and outputs at most
// NX_SECTION_ITEMS_MAX, each input valid; the output objects' points finite.
bool valid_section_rule(const Section_Rule& rule);
// The section's rules at most NX_SECTION_ITEMS_MAX, each valid, its point and direction finite.
bool valid_section(const Section_Data& section);

// Every object an input names with the kind its field takes, nested rules too, in field order;
// NULL_TAG single objects left out. False as soon as the visit answers false.
bool visit_section_objects(const Section_Input& input,
                           const std::function<bool(tag_t, Section_Object)>& visit);

} // namespace nx
