// Fixture of the session and assembly tests: the read driver fixture, run in
// a scratch folder of its own (the current folder is one of the places models
// are looked for), with the session and structure state reset and no search
// path from the environment.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "catia4/read/reader_settings.h"
#include "catia4/read/structure/part_models.h"
#include "catia4/read/structure/session_file.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/structure_records.h"
#include "runtime/settings.h"
#include "tests/support/catia4/catia4_assembly_builder.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

class Catia4StructureTest : public Catia4DriverTest {
protected:
    std::string dir;
    std::string old_cwd;

    void SetUp() override
    {
        Catia4DriverTest::SetUp();
        for (const char* v : {"KW_CATIA_SEARCH_PATH", "KW_SEARCH_PATH", "VOZ_PATH"}) unsetenv(v);
        if (search_path_option) set_search_path_option(nullptr);
        reset_structure_read_state();
        ses_close();
        dir = catia4_test_path(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
              ".d";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        old_cwd = std::filesystem::current_path().string();
        std::filesystem::current_path(dir);
    }

    void TearDown() override
    {
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(dir);
        ses_close();
        reset_structure_read_state();
        if (search_path_option) set_search_path_option(nullptr);
        only_use_search_path = 0;
        add_refassyname = 0;
        catia4_read_environment = Catia4_Read_Environment{};
        Catia4DriverTest::TearDown();
    }

    // Writes the bytes under the scratch folder; the full path.
    std::string put(const std::string& name, const Bytes& bytes)
    {
        const std::string full = dir + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        catia4_write_file(full, bytes);
        return full;
    }

    // A model of one point at (x, y, z) under the title.
    static Bytes point_model_bytes(double x, double y, double z, const std::string& title)
    {
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Catia4Entry p = catia4_typed_entry(1);
        p.flags = 0x84;
        catia4_add_element(b, p, {{2, model_doubles({x, y, z}, CATIA4_WORKSTATION)}});
        const Bytes ebcdic = catia4_ebcdic(title); // titles are EBCDIC in both flavours
        return catia4_file_bytes({catia4_structure(b, std::string(ebcdic.begin(), ebcdic.end()))});
    }

    // The search folders, as the search_path option gives them.
    static void search_in(const std::string& folders) { set_search_path_option(folders.c_str()); }

    // Slots of the block of an entity type, in gco id order.
    std::vector<int> slots_of_type(int type) const
    {
        std::vector<int> ids;
        for (int i = 0; i < block.num_ents; ++i)
            if (block.gco_data[i].header && block.gco_data[i].header->entity_type == type)
                ids.push_back(i);
        return ids;
    }

    std::string tag_of(int id) const
    {
        char* t = dup_tag_attribute(block.gco_data, id);
        std::string s = t ? t : "<none>";
        std::free(t);
        return s;
    }

    std::string text_attribute(int id, int code) const
    {
        char* t = get_text_attribute(block.gco_data, id, code);
        std::string s = t ? t : "<none>";
        std::free(t);
        return s;
    }

    const GCO_Detail* detail_at(int id) const
    {
        return static_cast<const GCO_Detail*>(block.gco_data[id].entity);
    }

    const GCO_Ditto* ditto_at(int id) const
    {
        return static_cast<const GCO_Ditto*>(block.gco_data[id].entity);
    }

    static size_t count_of(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};
