// A part's objects as text, the same in every process: per type in cycling order each object's
// handle, type, display, name, attributes and coordinates (reals as exact hexadecimal), and
// apart from it the tags.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"

namespace nx_test {

// "%a" writes the significand in hexadecimal and the power of two in decimal, so no digit is lost
// to rounding: 0.1 and the next double above it give different text, and -0.0 differs from 0.0.
// The longest finite value, such as -0x1.fffffffffffffp+1023, takes 24 characters, well within the
// 48.
inline std::string exact(double v)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%a", v);
    return buffer;
}

// Joins n reals with commas and no blank, so a group stays one word in the description. An n of 0
// gives an empty string, and v must hold at least n values.
inline std::string exact(const double* v, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + exact(v[i]);
    return s;
}

// Appends to the line of its owner, so it adds no newline, and an object without attributes adds
// nothing. Attributes come in index order as nx_attribute_at gives them, so the same attributes in
// another order give another text. A type other than the three below leaves title, type and index
// with no value after them.
inline std::string describe_attributes(tag_t object)
{
    std::string s;
    int count = 0;
    nx_attribute_count(object, &count);
    for (int i = 0; i < count; ++i) {
        Nx_Attribute_View a;
        nx_attribute_at(object, i, &a);
        s += std::string(" attr ") + a.title + " " + std::to_string(a.type) + " " +
             std::to_string(a.index) + " ";
        if (a.type == UF_ATTR_integer) s += std::to_string(a.value.value.integer);
        if (a.type == UF_ATTR_real) s += exact(a.value.value.real);
        if (a.type == UF_ATTR_string) s += a.value.value.string;
    }
    return s;
}

// Builds one line per object. A query that answers non-zero leaves its piece out instead of
// stopping, so a lost name or display shows up as a difference between two descriptions.
inline std::string describe_object(tag_t o)
{
    std::string s;
    char* handle = UF_TAG_ask_handle_of_tag(o);
    s += handle == nullptr ? "?" : handle;
    // The handle is the caller's to free, and its characters are already copied into s here.
    UF_free(handle);
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
    s += " type " + std::to_string(type) + "/" + std::to_string(subtype);
    UF_OBJ_disp_props_t d;
    if (UF_OBJ_ask_display_properties(o, &d) == 0)
        s += " display " + std::to_string(d.layer) + "," + std::to_string(d.color) + "," +
             std::to_string(d.blank_status) + "," + std::to_string(d.font) + "," +
             std::to_string(d.line_width);
    char name[UF_OBJ_NAME_BUFSIZE];
    if (UF_OBJ_ask_name(o, name) == 0) s += std::string(" name ") + name;
    // One buffer serves each kind of object: 3 values for a point or an origin, all 9 for a
    // matrix, and two triples at v and v + 3 for a datum axis. The type is tested before each
    // query, so a query runs only on an object of its own kind.
    double v[9];
    UF_CURVE_line_t l;
    tag_t m = NULL_TAG;
    if (type == UF_point_type && UF_CURVE_ask_point_data(o, v) == 0) s += " at " + exact(v, 3);
    if (type == UF_line_type && UF_CURVE_ask_line_data(o, &l) == 0)
        s += " from " + exact(l.start_point, 3) + " to " + exact(l.end_point, 3);
    if (type == NX_matrix_type && UF_CSYS_ask_matrix_values(o, v) == 0) s += " " + exact(v, 9);
    if (type == UF_datum_axis_type && nx_datum_axis_points(o, v, v + 3) == 0)
        s += " axis " + exact(v, 3) + " to " + exact(v + 3, 3);
    if (type == UF_coordinate_system_type && UF_CSYS_ask_csys_info(o, &m, v) == 0) {
        // The matrix is named by its handle, not its tag, because a tag in the text would break
        // the comparison between processes.
        char* mh = UF_TAG_ask_handle_of_tag(m);
        s += " origin " + exact(v, 3) + " matrix " + (mh == nullptr ? "?" : mh);
        UF_free(mh);
    }
    return s + describe_attributes(o) + "\n";
}

// The description of the part (its attributes first) and its objects' tags in the same order.
inline std::string describe_part(tag_t part, std::vector<tag_t>* tags)
{
    int units = 0;
    UF_PART_ask_units(part, &units);
    std::string s = "part units " + std::to_string(units) + describe_attributes(part) + "\n";
    // The order of this list is the order of the text. Changing it changes each description that
    // holds more than one of these types.
    const int types[] = {UF_point_type, UF_line_type, NX_matrix_type, UF_coordinate_system_type,
                         UF_datum_axis_type};
    for (int type : types) {
        // The cycle starts from NULL_TAG, takes the last object found as its place and ends when
        // it gives NULL_TAG back, so o must start afresh for each type.
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
            s += describe_object(o);
            // Tags go out beside the text, never in it. The first one pushed belongs to the first
            // object described after the part's own line. Tags already in the vector stay, as it
            // is not cleared.
            if (tags != nullptr) tags->push_back(o);
        }
    }
    return s;
}

inline std::string ints(const int* v, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + std::to_string(v[i]);
    return s;
}

// The work part's settings: tolerance, display parameters, GD&T, WCS, layers, creation
// defaults, palette, work view, drafting preferences and text parameters.
inline std::string describe_settings(tag_t part)
{
    std::string s;
    // Several queries below take no part and answer for the session's current state, while the
    // GD&T and view ones take the argument. The two agree only when part is the work part.
    double tolerance = 0;
    UF_MODL_ask_distance_tolerance(&tolerance);
    s += "tolerance " + exact(tolerance) + "\n";
    UF_DISP_system_params_t p;
    UF_DISP_ask_system_parameters(&p);
    s += "display " + ints(p.parameters, NX_DISP_SYSTEM_PARAMETER_COUNT) + "\n";
    int standard = 0, selection = 0;
    nx_gdt_settings(part, &standard, &selection);
    s += "gdt " + std::to_string(standard) + " " + std::to_string(selection) + "\n";
    tag_t wcs = NULL_TAG, matrix = NULL_TAG;
    double origin[3], m[9];
    // These three calls form a chain: the WCS tag leads to its matrix tag and origin, and the
    // matrix tag to the nine values.
    UF_CSYS_ask_wcs(&wcs);
    UF_CSYS_ask_csys_info(wcs, &matrix, origin);
    UF_CSYS_ask_matrix_values(matrix, m);
    char* handle = UF_TAG_ask_handle_of_tag(wcs);
    s += std::string("wcs ") + (handle == nullptr ? "?" : handle) + " " + exact(origin, 3) + " " +
         exact(m, 9) + "\n";
    UF_free(handle);
    s += "layers";
    for (int layer = 1; layer <= NX_LAYER_MAX; ++layer) {
        int status = 0;
        UF_LAYER_ask_status(layer, &status);
        // Only layers that differ from selectable are written, as number:status, so a bare
        // "layers" means that each one is selectable.
        if (status != NX_LAYER_STATUS_SELECTABLE)
            s += " " + std::to_string(layer) + ":" + std::to_string(status);
    }
    int color = 0, font = 0, width = 0;
    UF_OBJ_ask_def_cre_settings(&color, &font, &width);
    s += "\ncreate " + std::to_string(color) + "," + std::to_string(font) + "," +
         std::to_string(width) + "\npalette";
    for (int n = 0; n < NX_COLOR_COUNT; ++n) {
        char* name = nullptr;
        double rgb[3];
        // A colour that can't be read is skipped. The number written before each name keeps such a
        // gap visible.
        if (UF_DISP_ask_color(n, NX_COLOR_MODEL_RGB, &name, rgb) != 0) continue;
        s += " " + std::to_string(n) + ":" + name + ":" + exact(rgb, 3);
        UF_free(name);
    }
    Nx_View_State view;
    nx_work_view_state(part, &view);
    int display[NX_VIEW_DISPLAY_VALUE_COUNT];
    uc6444("", display);
    s += "\nview " + exact(view.matrix, 9) + " " + exact(view.centre, 3) + " " + exact(view.size) +
         " " + ints(display, NX_VIEW_DISPLAY_VALUE_COUNT) + "\n";
    int mpi[NX_DRF_INTEGER_PREFERENCES];
    double mpr[NX_DRF_REAL_PREFERENCES];
    char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
    UF_DRF_ask_preferences(mpi, mpr, radius, diameter);
    s += "drafting " + ints(mpi, NX_DRF_INTEGER_PREFERENCES) + " " +
         exact(mpr, NX_DRF_REAL_PREFERENCES) + " " + radius + " " + diameter + "\n";
    int text_ints[NX_TEXT_PARAMETER_INTEGERS];
    double text_reals[NX_TEXT_PARAMETER_REALS];
    uf5523(text_ints, text_reals);
    s += "text " + ints(text_ints, NX_TEXT_PARAMETER_INTEGERS) + " " +
         exact(text_reals, NX_TEXT_PARAMETER_REALS) + "\n";
    return s;
}

} // namespace nx_test

namespace nx_test {

// A part's assembly as text: each part occurrence depth first (its part file's base name,
// reference set, instance name and transform), then per type 63 and 70 object whether it is an
// occurrence and its prototype's handle; promotions mapped down by handle.
inline std::string base_name(const std::string& file)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string is returned;
    // "/tmp/x/b.prt" gives "b.prt". Dropping the directory keeps the text equal wherever the parts
    // are stored.
    return file.substr(file.rfind('/') + 1);
}

// Gives "-" both for NULL_TAG and for a tag without a handle, and asks for no handle in the first
// case.
inline std::string handle_text(tag_t o)
{
    char* handle = o == NULL_TAG ? nullptr : UF_TAG_ask_handle_of_tag(o);
    std::string s = handle == nullptr ? "-" : handle;
    UF_free(handle);
    return s;
}

// Writes the occurrence, then calls itself for each child one level deeper, with two blanks per
// level: depth 2 is indented by four. Only the first three rows of the transform are written.
inline std::string describe_occurrence(tag_t occurrence, int depth)
{
    char part[MAX_FSPEC_BUFSIZE], refset[NX_REFSET_NAME_BUFSIZE], instance[UF_OBJ_NAME_BUFSIZE];
    double origin[3], matrix[9], transform[4][4];
    std::string s(static_cast<size_t>(depth) * 2, ' ');
    // An occurrence without component data becomes an indented "?" and its children are not
    // visited.
    if (UF_ASSEM_ask_component_data(occurrence, part, refset, instance, origin, matrix,
                                    transform) != 0)
        return s + "?\n";
    s += base_name(part) + " [" + refset + "] " + instance + " " + exact(transform[0], 4) + ";" +
         exact(transform[1], 4) + ";" + exact(transform[2], 4) + "\n";
    tag_t* children = nullptr;
    const int n = UF_ASSEM_ask_part_occ_children(occurrence, &children);
    for (int i = 0; i < n; ++i) s += describe_occurrence(children[i], depth + 1);
    // The array is freed only after the recursion has read its last child; each level frees its
    // own.
    UF_free(children);
    return s;
}

inline std::string describe_assembly(tag_t part)
{
    const tag_t root = UF_ASSEM_ask_root_part_occ(part);
    std::string s = root == NULL_TAG ? "no root\n" : describe_occurrence(root, 0);
    for (int type : {UF_component_type, UF_solid_type}) {
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
            s += std::to_string(type) + " occ " + std::to_string(UF_ASSEM_is_occurrence(o)) +
                 " proto " + handle_text(UF_ASSEM_ask_prototype_of_occ(o));
            tag_t base = NULL_TAG;
            // The map down is tried only for a promotion, and its answer is written only on
            // success.
            if (UF_OBJ_is_object_a_promotion(o) && UF_MODL_prom_map_object_down(o, &base) == 0)
                s += " promotes " + handle_text(base);
            s += "\n";
        }
    }
    int count = 0;
    tag_t* explosions = nullptr;
    // Only the number of explosions is wanted, so the array is freed at once.
    if (UF_ASSEM_ask_explosions(part, &count, &explosions) == 0) UF_free(explosions);
    return s + "explosions " + std::to_string(count) + "\n";
}

} // namespace nx_test
