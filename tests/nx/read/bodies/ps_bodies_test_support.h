// The fixture of the kernel body reader's tests: the solid fixture's session and slots with room
// for a block's brep, the reading settings reset around each test, and what a read left.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/display_props.h"
#include "platform/nx/nx_session.h"
#include "tests/nx/read/bodies/solid_test_support.h"

namespace ps_bodies_test {

using solid_test::Solid_Test;
using writer_test::has;

constexpr int ROOM = 400; // slots enough for a block read back, or its six faces as sheets

class Ps_Bodies_Test : public Solid_Test {
protected:
    void SetUp() override
    {
        Solid_Test::SetUp();
        reset();
        if (block_.max_ents < ROOM) {
            ASSERT_EQ(expand_gco_block(&block_, ROOM), 0);
        }
    }
    void TearDown() override
    {
        Solid_Test::TearDown();
        reset();
    }
    static void reset()
    {
        catia4_solid_settings = Catia4_Solid_Settings{};
        addin_options.body = Addin_Body_Options{};
        units_factor = 1.0;
        run_status = Run_Status{0, 0};
    }

    // RD_ps_solid_UG into the fixture's slots; the messages written in *log.
    int read(tag_t body, int layer = 0, int colour = 0, std::string* log = nullptr)
    {
        int result = -100;
        const std::string text = messages([&] {
            result = RD_ps_solid_UG(body, layer, slots(), block_.max_ents, &block_.num_ents,
                                    &merge_, colour);
        });
        if (log != nullptr) *log = text;
        return result;
    }

    std::vector<int> ids_of(int type, int first = 0) const
    {
        std::vector<int> ids;
        for (int id = first; id < block_.num_ents; ++id) {
            const GCO_Data& s = block_.gco_data[id];
            if (s.header != nullptr && s.header->entity_type == type && s.he_id >= 0)
                ids.push_back(id);
        }
        return ids;
    }
    std::set<int> he_ids_of(int type, int first = 0) const
    {
        std::set<int> out;
        for (const int id : ids_of(type, first)) out.insert(block_.gco_data[id].he_id);
        return out;
    }
    int colour_of(int id)
    {
        int first = 0, rgb = -1;
        return get_colour_attribute(slots(), id, &first, &rgb) == 0 ? rgb : -1;
    }

    // The first text attribute of the code on the slot; "" without one.
    std::string text_of(int id, int code)
    {
        char* text = get_text_attribute(slots(), id, code);
        const std::string out = text != nullptr ? text : "";
        gco_free(text);
        return out;
    }

    int merge_ = 0;
};

inline std::set<int> as_ints(const std::vector<tag_t>& tags)
{
    return std::set<int>(tags.begin(), tags.end());
}

} // namespace ps_bodies_test
