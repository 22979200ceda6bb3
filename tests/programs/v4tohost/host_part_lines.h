// What the sketch and sweep tests' child writes of a reopened part, and how the parent reads it:
// "sketch <name> members <n>" a sketch, "feature <kind>" a feature in order, "solid <mm3>" a solid
// body.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"

namespace host_part_lines {

// The body's volume in mm3, -1 when it cannot be measured.
inline double solid_volume(tag_t body)
{
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[11] = {0.99};
    if (UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                  NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr) != 0)
        return -1;
    return props[NX_MASS_VOLUME] * 1e9;
}

inline std::vector<std::string> lines_starting(const std::string& lines, const std::string& word)
{
    std::vector<std::string> out;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(word + " ", 0) == 0) out.push_back(line);
    return out;
}

inline void write_part_lines(tag_t part, std::ofstream& out)
{
    for (tag_t s = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_sketch_type, &s) == 0 && s != NULL_TAG;) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(s, name);
        int n = -1;
        tag_t* members = nullptr;
        nx_sketch_members(s, &n, &members);
        UF_free(members);
        out << "sketch " << name << " members " << n << "\n";
    }
    for (tag_t f = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG;) {
        char* kind = nullptr;
        nx_feature_kind(f, &kind);
        out << "feature " << (kind == nullptr ? "?" : kind) << "\n";
        UF_free(kind);
    }
    out.precision(12);
    for (tag_t b = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &b) == 0 && b != NULL_TAG;) {
        int type = 0;
        if (UF_MODL_ask_body_type(b, &type) == 0 && type == NX_BODY_TYPE_SOLID)
            out << "solid " << solid_volume(b) << "\n";
    }
}

// A child's work: the part opened in a fresh session, what write(part, out) gives of it written
// to out_file.
template <typename Write>
inline void describe_part_with(const char* part_file, const char* out_file, Write write)
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    const int opened = UF_PART_open(part_file, &part, &status);
    if (opened != 0) nx_stop();
    ASSERT_EQ(opened, 0);
    std::ofstream out(out_file);
    write(part, out);
    UF_PART_close_all();
    nx_stop();
}

// The child's work: the part's lines.
inline void describe_part(const char* part_file, const char* out_file)
{
    describe_part_with(part_file, out_file, write_part_lines);
}

} // namespace host_part_lines
