// What each kind of placed feature keeps, shared by the calls that make one and by the part
// loader, so that a loaded placed feature is one the calls would have made: one row a kind (its
// call, the number of its texts, the faces it takes after its body, the sign combining its tool
// with the body). The tools themselves are the features' (features/placed_model.h).
#pragma once

#include "platform/nx/nx_tokens.h"

#include <cstddef>
#include <string>

namespace nx {

// Object::values of a placed feature: location (part units), unit direction, unit length
// direction square to it (for a tool without one: the first absolute axis least along the
// direction, made square).
constexpr int placed_value_count = 9;

// The faces a kind takes after its body in Object::inputs.
enum class Placed_Faces {
    through, // holes: a face the hole passes
    ends,    // slots: faces the slot runs between
    groove,  // grooves: the cylindrical or conical face cut into
    none,
};

struct Placed_Rule {
    const char* kind;
    const char* call;
    std::size_t text_count;
    Placed_Faces faces;
    int sign; // UF_NEGATIVE subtracted, UF_POSITIVE united
};

// Texts in order. Holes: diameter, depth, [countersink diameter, angle | counterbore diameter,
// depth], tip angle. Slots: width, depth, [corner radius | top width, top depth | angle], length.
// Grooves: groove diameter, width or ball diameter, [corner radius]. Rect pocket: length, width,
// depth, corner radius, floor radius, taper; cylindrical: diameter, depth, floor radius, taper.
// Boss: diameter, height, taper. Rect pad: length, width, height, corner radius, taper.
inline constexpr Placed_Rule placed_rules[] = {
    {NX_FEATURE_SIMPLE_HOLE, "UF_MODL_create_simple_hole", 3, Placed_Faces::through, UF_NEGATIVE},
    {NX_FEATURE_CSUNK_HOLE, "UF_MODL_create_c_sunk_hole", 5, Placed_Faces::through, UF_NEGATIVE},
    {NX_FEATURE_CBORE_HOLE, "UF_MODL_create_c_bore_hole", 5, Placed_Faces::through, UF_NEGATIVE},
    {NX_FEATURE_RECT_SLOT, "UF_MODL_create_rect_slot", 3, Placed_Faces::ends, UF_NEGATIVE},
    {NX_FEATURE_BALL_SLOT, "UF_MODL_create_ball_slot", 3, Placed_Faces::ends, UF_NEGATIVE},
    {NX_FEATURE_U_SLOT, "UF_MODL_create_u_slot", 4, Placed_Faces::ends, UF_NEGATIVE},
    {NX_FEATURE_T_SLOT, "UF_MODL_create_t_slot", 5, Placed_Faces::ends, UF_NEGATIVE},
    {NX_FEATURE_DOVE_TAIL_SLOT, "UF_MODL_create_dove_tail_slot", 4, Placed_Faces::ends,
     UF_NEGATIVE},
    {NX_FEATURE_RECT_GROOVE, "UF_MODL_create_rect_groove", 2, Placed_Faces::groove, UF_NEGATIVE},
    {NX_FEATURE_BALL_GROOVE, "UF_MODL_create_ball_groove", 2, Placed_Faces::groove, UF_NEGATIVE},
    {NX_FEATURE_U_GROOVE, "UF_MODL_create_u_groove", 3, Placed_Faces::groove, UF_NEGATIVE},
    {NX_FEATURE_RECT_POCKET, "UF_MODL_create_rect_pocket", 6, Placed_Faces::none, UF_NEGATIVE},
    {NX_FEATURE_CYL_POCKET, "UF_MODL_create_cyl_pocket", 4, Placed_Faces::none, UF_NEGATIVE},
    {NX_FEATURE_BOSS, "UF_MODL_create_boss", 3, Placed_Faces::none, UF_POSITIVE},
    {NX_FEATURE_RECT_PAD, "UF_MODL_create_rect_pad", 5, Placed_Faces::none, UF_POSITIVE},
};

// The row of the kind, or null.
inline const Placed_Rule* placed_rule_of(const std::string& kind)
{
    for (const Placed_Rule& r : placed_rules)
        if (kind == r.kind) return &r;
    return nullptr;
}

} // namespace nx
