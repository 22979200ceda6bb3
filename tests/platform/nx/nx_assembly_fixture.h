// Small assemblies as QPRT text in a test's scratch folder: part files written line by line,
// component records, and child parts holding a kernel block saved through the session.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_bodies_fixture.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace nx_test {

// A part file's text: its header and part records (objects counted from the records that make
// one), then the records.
inline std::string part_file(const std::string& file_id, int next_id,
                             const std::vector<std::string>& records)
{
    int objects = 0;
    std::string body;
    for (const std::string& r : records) {
        body += r + "\n";
        const size_t blank = r.find(' ');
        if (blank != std::string::npos && r.compare(blank + 1, 3, "id=") == 0) ++objects;
    }
    return "QPRT version=1\npart file_id=\"" + file_id +
           "\" units=1 tolerance=0.01 modified=0 next_id=" + std::to_string(next_id) +
           " objects=" + std::to_string(objects) + "\n" + body;
}

// A component record: identity matrix unless given, display layer 1 colour 6 shown.
inline std::string component(int id, const std::string& file, const std::string& refset,
                             const std::string& instance, const std::string& origin = "0,0,0",
                             const std::string& matrix = "1,0,0,0,1,0,0,0,1")
{
    return "component id=" + std::to_string(id) + " file=\"" + file + "\" refset=\"" + refset +
           "\" instance=\"" + instance + "\" origin=" + origin + " matrix=" + matrix +
           " layer=1 color=6 blank=0";
}

inline void write_text(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The body record ("solid id=1 body=...") of a part holding one 10 mm block, made and saved in
// the session under a name of its own and closed again.
inline std::string block_solid_record(const std::string& scratch_path)
{
    tag_t part = NULL_TAG;
    EXPECT_EQ(UF_PART_new(scratch_path.c_str(), UF_PART_METRIC, &part), 0);
    nx_bodies_test::body_object(nx_bodies_test::kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
    EXPECT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(UF_PART_close(part, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
    const std::string text = quillon_test::read_all(scratch_path);
    const size_t start = text.find("\nsolid id=");
    if (start == std::string::npos) return "";
    // The solid's record as the part's first object (a new part's views come before it).
    const size_t body = text.find(' ', start + 1 + std::strlen("solid id="));
    return "solid id=1" + text.substr(body, text.find('\n', start + 1) - body);
}

// The alive objects of the type in the part, in cycling order.
inline std::vector<tag_t> objects_of_type(tag_t part, int type)
{
    std::vector<tag_t> out;
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) out.push_back(o);
    return out;
}

// The child part occurrences of a part occurrence.
inline std::vector<tag_t> children_of(tag_t occurrence)
{
    tag_t* children = nullptr;
    const int n = UF_ASSEM_ask_part_occ_children(occurrence, &children);
    std::vector<tag_t> out(children, children + (n > 0 ? n : 0));
    UF_free(children);
    return out;
}

struct Component_Data {
    int status = -1;
    std::string part, refset, instance;
    double origin[3] = {0, 0, 0}, matrix[9] = {}, transform[4][4] = {};
};

inline Component_Data component_data(tag_t occurrence)
{
    Component_Data d;
    char part[MAX_FSPEC_BUFSIZE], refset[NX_REFSET_NAME_BUFSIZE], instance[UF_OBJ_NAME_BUFSIZE];
    d.status = UF_ASSEM_ask_component_data(occurrence, part, refset, instance, d.origin, d.matrix,
                                           d.transform);
    if (d.status == 0) d.part = part, d.refset = refset, d.instance = instance;
    return d;
}

// The load status as "name:code" lines, freed.
inline std::string listed(UF_PART_load_status_t* status)
{
    std::string s = status->failed ? "failed\n" : "";
    for (int i = 0; i < status->n_parts; ++i)
        s += std::string(status->file_names[i]) + ":" + std::to_string(status->statuses[i]) + "\n";
    UF_PART_free_load_status(status);
    return s;
}

} // namespace nx_test
