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

inline std::string exact(double v)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%a", v);
    return buffer;
}

inline std::string exact(const double* v, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + exact(v[i]);
    return s;
}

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

inline std::string describe_object(tag_t o)
{
    std::string s;
    char* handle = UF_TAG_ask_handle_of_tag(o);
    s += handle == nullptr ? "?" : handle;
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
    double v[9];
    UF_CURVE_line_t l;
    tag_t m = NULL_TAG;
    if (type == UF_point_type && UF_CURVE_ask_point_data(o, v) == 0) s += " at " + exact(v, 3);
    if (type == UF_line_type && UF_CURVE_ask_line_data(o, &l) == 0)
        s += " from " + exact(l.start_point, 3) + " to " + exact(l.end_point, 3);
    if (type == NX_matrix_type && UF_CSYS_ask_matrix_values(o, v) == 0) s += " " + exact(v, 9);
    if (type == UF_coordinate_system_type && UF_CSYS_ask_csys_info(o, &m, v) == 0) {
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
    const int types[] = {UF_point_type, UF_line_type, NX_matrix_type, UF_coordinate_system_type};
    for (int type : types) {
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
            s += describe_object(o);
            if (tags != nullptr) tags->push_back(o);
        }
    }
    return s;
}

} // namespace nx_test
