// What the tests of the full assembly walk share: small assemblies saved into the scratch folder
// (parts holding lines, optionally in reference sets; assemblies of placed components), read
// through read_ug_part with the walk on, and the details and dittos of the block.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "nx/read/assemblies/assembly_walk.h"
#include "nx/read/driver/display_setup.h"
#include "nx/read/driver/entity_count.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_components.h"
#include "platform/nx/nx_uf_occurrence_data.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/progress.h"
#include "tests/nx/read/driver/read_driver_fixture.h"

namespace assembly_walk_test {

using read_driver_test::has;

// One component of an assembly.
struct Component {
    std::string file; // in the scratch folder
    std::string refset;
    std::string instance;
    double origin[3] = {0, 0, 0};
    double matrix[6] = {1, 0, 0, 0, 1, 0}; // X and Y axes
};

class Assembly_Walk_Test : public read_driver_test::Read_Driver_Test {
protected:
    // A part of lines along X at the heights given, each reference set holding the lines of its
    // indices.
    void line_part(const std::string& name, int lines,
                   const std::map<std::string, std::vector<int>>& refsets = {},
                   int units = UF_PART_METRIC)
    {
        save_part(
            name,
            [&] {
                std::vector<tag_t> made;
                for (int k = 0; k < lines; ++k) {
                    UF_CURVE_line_t line;
                    line.start_point[1] = line.end_point[1] = k;
                    line.end_point[0] = 10;
                    tag_t tag = NULL_TAG;
                    ASSERT_EQ(UF_CURVE_create_line(&line, &tag), 0);
                    made.push_back(tag);
                }
                add_refsets(made, refsets);
            },
            units);
    }

    static void add_refsets(const std::vector<tag_t>& objects,
                            const std::map<std::string, std::vector<int>>& refsets)
    {
        const double origin[3] = {0, 0, 0}, matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (const auto& [set_name, members] : refsets) {
            std::vector<tag_t> tags;
            for (int k : members) tags.push_back(objects[static_cast<size_t>(k)]);
            tag_t set = NULL_TAG;
            ASSERT_EQ(UF_ASSEM_create_ref_set(set_name.c_str(), origin, matrix, tags.data(),
                                              static_cast<int>(tags.size()), &set),
                      0);
        }
    }

    // An assembly of the components (and lines of its own), saved and closed.
    void assembly(const std::string& name, const std::vector<Component>& components,
                  int own_lines = 0, int units = UF_PART_METRIC)
    {
        const tag_t part = new_part(name, units);
        for (int k = 0; k < own_lines; ++k) {
            UF_CURVE_line_t line;
            line.end_point[2] = 5 + k;
            tag_t tag = NULL_TAG;
            ASSERT_EQ(UF_CURVE_create_line(&line, &tag), 0);
        }
        for (const Component& c : components) {
            tag_t instance = NULL_TAG;
            ASSERT_EQ(UF_ASSEM_add_part_to_assembly(part, path(c.file).c_str(), c.refset.c_str(),
                                                    c.instance.c_str(), c.origin, c.matrix, 0,
                                                    &instance, nullptr),
                      0)
                << c.file;
        }
        ASSERT_EQ(UF_PART_save(), 0);
        ASSERT_EQ(UF_PART_close_all(), 0);
    }

    // read_ug_part of the file with what it wrote; the result in *result.
    std::string walk(const std::string& file, int* result)
    {
        progress_log.debug_on = 1; // the walk's diagnostics are asked for too
        return read(file, result);
    }

    // The assembly opened in the session and walked by process_assembly_tag alone, as the
    // driver calls it (its tags stay asked for afterwards); what it wrote.
    std::string walk_open(const std::string& file, int* result)
    {
        open(file);
        nx_reader_state.top_part_path = path(file);
        EXPECT_EQ(expand_gco_block(&block_, 8), 0);
        block_.num_ents = 1; // slot 0 stands for the design entity
        progress_log.debug_on = 1;
        assembly_walk_services = services_;
        return messages([&] {
            *result = process_assembly_tag(path(file).c_str(), UF_ASSEM_ask_root_part_occ(top_),
                                           top_, &block_, "None");
        });
    }

    // The assembly open in the session (opened unless it is loaded already).
    void open(const std::string& file)
    {
        top_ = UF_PART_ask_part_tag(path(file).c_str());
        if (top_ != NULL_TAG) return;
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path(file).c_str(), &top_, &status), 0);
        UF_PART_free_load_status(&status);
    }

    // The root's child part occurrences of the open assembly, and their instances.
    std::vector<tag_t> top_children() const
    {
        tag_t* children = nullptr;
        const int n = UF_ASSEM_ask_part_occ_children(UF_ASSEM_ask_root_part_occ(top_), &children);
        std::vector<tag_t> out(children, children + (n > 0 ? n : 0));
        UF_free(children);
        return out;
    }

    tag_t top_ = NULL_TAG;
    // What walk_open hands the walk (the driver's own by default).
    Assembly_Walk_Services services_{count_ents_ug, set_part_layer_mask_ug};

    int type_of(int id) const
    {
        const GCO_Header* h = block_.gco_data[id].header;
        return h == nullptr ? -1 : h->entity_type;
    }
    std::vector<int> ids_of(int type) const
    {
        std::vector<int> out;
        for (int id = 0; id < block_.num_ents; ++id)
            if (type_of(id) == type) out.push_back(id);
        return out;
    }
    const GCO_Ditto& ditto(int id) const
    {
        return *static_cast<const GCO_Ditto*>(block_.gco_data[id].entity);
    }
    const GCO_Detail& detail(int id) const
    {
        return *static_cast<const GCO_Detail*>(block_.gco_data[id].entity);
    }
    std::vector<int> members(int detail_id) const
    {
        const GCO_Detail& d = detail(detail_id);
        return std::vector<int>(d.ents, d.ents + d.num_ents);
    }
    char usage(int id) const { return block_.gco_data[id].header->usage; }
};

} // namespace assembly_walk_test
