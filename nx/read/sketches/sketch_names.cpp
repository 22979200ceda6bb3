// NX's names for the numbers of sketch constraints, dimension associations, vertices and help
// data, as the sketch traces print them.
#include <cstddef>

#include "nx/read/sketches/sketch_entities.h"
#include "platform/nx/nx_uf_sket.h"

namespace {

// Turns an NX sketch number into printable text by scanning a small constant table from the top
// and returning the text of the first row that matches. Each public function pairs one table with
// the shared search and chooses what an unlisted number gives. The tables are constant and no
// state is kept, so calls may come in any order. Returned pointers refer to string literals:
// callers must neither free nor change them.
constexpr const char* UNKNOWN_NAME = "Unknown";

struct Number_Name {
    int number;
    const char* name;
};

// Row order matters only if two constants share a number: the earlier row's name is then returned,
// so UF_SKET_last_con_type, placed last, yields to any row above it.
constexpr Number_Name CONSTRAINT_TYPE_NAMES[] = {
    {UF_SKET_no_con, "UF_SKET_no_con"},
    {UF_SKET_fixed, "UF_SKET_fixed"},
    {UF_SKET_horizontal, "UF_SKET_horizontal"},
    {UF_SKET_vertical, "UF_SKET_vertical"},
    {UF_SKET_parallel, "UF_SKET_parallel"},
    {UF_SKET_perpendicular, "UF_SKET_perpendicular"},
    {UF_SKET_collinear, "UF_SKET_collinear"},
    {UF_SKET_equal_length, "UF_SKET_equal_length"},
    {UF_SKET_equal_radius, "UF_SKET_equal_radius"},
    {UF_SKET_constant_length, "UF_SKET_constant_length"},
    {UF_SKET_constant_angle, "UF_SKET_constant_angle"},
    {UF_SKET_coincident, "UF_SKET_coincident"},
    {UF_SKET_concentric, "UF_SKET_concentric"},
    {UF_SKET_mirror, "UF_SKET_mirror"},
    {UF_SKET_point_on_curve, "UF_SKET_point_on_curve"},
    {UF_SKET_midpoint, "UF_SKET_midpoint"},
    {UF_SKET_tangent, "UF_SKET_tangent"},
    {UF_SKET_radius_dim, "UF_SKET_radius_dim"},
    {UF_SKET_diameter_dim, "UF_SKET_diameter_dim"},
    {UF_SKET_horizontal_dim, "UF_SKET_horizontal_dim"},
    {UF_SKET_vertical_dim, "UF_SKET_vertical_dim"},
    {UF_SKET_parallel_dim, "UF_SKET_parallel_dim"},
    {UF_SKET_perpendicular_dim, "UF_SKET_perpendicular_dim"},
    {UF_SKET_angular_dim, "UF_SKET_angular_dim"},
    {UF_SKET_point_on_string, "UF_SKET_point_on_string"},
    {UF_SKET_slope, "UF_SKET_slope"},
    {UF_SKET_uniform_scaled, "UF_SKET_uniform_scaled"},
    {UF_SKET_non_uniform_scaled, "UF_SKET_non_uniform_scaled"},
    {UF_SKET_assoc_trim, "UF_SKET_assoc_trim"},
    {UF_SKET_assoc_offset, "UF_SKET_assoc_offset"},
    {UF_SKET_perimeter_dim, "UF_SKET_perimeter_dim"},
    {UF_SKET_last_con_type, "UF_SKET_last_con_type"},
};

constexpr Number_Name ASSOC_TYPE_NAMES[] = {
    {UF_SKET_assoc_type_none, "UF_SKET_assoc_type_none"},
    {UF_SKET_end_point, "UF_SKET_end_point"},
    {UF_SKET_arc_center, "UF_SKET_arc_center"},
    {UF_SKET_tangency, "UF_SKET_tangency"},
    {UF_SKET_curve_point, "UF_SKET_curve_point"},
    {UF_SKET_anchor_point, "UF_SKET_anchor_point"},
};

constexpr Number_Name END_POINT_NAMES[] = {
    {UF_SKET_first_end_point, "UF_SKET_first_end_point"},
    {UF_SKET_last_end_point, "UF_SKET_last_end_point"},
};

constexpr Number_Name VERTEX_TYPE_NAMES[] = {
    {UF_SKET_no_vertex, "UF_SKET_no_vertex"},
    {UF_SKET_start_vertex, "UF_SKET_start_vertex"},
    {UF_SKET_end_vertex, "UF_SKET_end_vertex"},
    {UF_SKET_center_vertex, "UF_SKET_center_vertex"},
    {UF_SKET_spline_defining_point, "UF_SKET_spline_defining_point"},
    {UF_SKET_anchor_vertex, "UF_SKET_anchor_vertex"},
};

// The texts here differ from the constants' own spelling: UF_SKET_help_point gives
// "UF_SKET_use_help_pt", so searching the code for a printed name will not find the constant.
constexpr Number_Name HELP_TYPE_NAMES[] = {
    {UF_SKET_no_help, "UF_SKET_no_help_data"},
    {UF_SKET_help_point, "UF_SKET_use_help_pt"},
    {UF_SKET_help_parameter, "UF_SKET_use_help_param"},
};

// N is deduced from the array passed by reference, so a table can gain rows without a count to
// update; a plain pointer would not compile here.
template <std::size_t N>
const char* name_of(const Number_Name (&table)[N], int number, const char* missing)
{
    for (const Number_Name& row : table)
        if (row.number == number) return row.name;
    return missing;
}

} // namespace

const char* sketch_constraint_type_name(int type)
{
    return name_of(CONSTRAINT_TYPE_NAMES, type, UNKNOWN_NAME);
}

const char* sketch_assoc_type_name(int assoc_type)
{
    return name_of(ASSOC_TYPE_NAMES, assoc_type, UNKNOWN_NAME);
}

// Gives nullptr, not "Unknown", for a number that is neither end point, so a caller must test the
// result before printing it as a string.
const char* sketch_end_point_name(int modifier)
{
    return name_of(END_POINT_NAMES, modifier, nullptr);
}

const char* sketch_vertex_type_name(int vertex_type)
{
    return name_of(VERTEX_TYPE_NAMES, vertex_type, UNKNOWN_NAME);
}

// A use_help matching none of the three rows gives "Unknown", never null, so the result can go
// straight to a %s.
const char* sketch_help_type_name(int use_help)
{
    return name_of(HELP_TYPE_NAMES, use_help, UNKNOWN_NAME);
}
