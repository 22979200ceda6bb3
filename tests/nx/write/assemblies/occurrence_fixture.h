// A written assembly for the occurrence pass tests: a.prt with three components (C1 of b.prt,
// C2 of the sub-assembly s.prt, which holds b.prt once as B_IN_S, and C3 of b.prt) and a work
// view TOP, opened as the display part, with the gco block's ditto slots the passes look up.
#pragma once

#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "nx/write/assemblies/occurrence_passes.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_occurrence_data.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

namespace occurrence_test {

class Occurrence_Test : public writer_test::Writer_Test {
protected:
    // Opens the assembly; c1_, c2_, c3_ its top-level occurrences, nested_ B_IN_S under C2.
    void open_assembly()
    {
        using nx_test::component;
        nx_test::write_text(path("b.prt"), nx_test::part_file("b", 1, {}));
        nx_test::write_text(path("s.prt"),
                            nx_test::part_file("s", 2, {component(1, "b.prt", "", "B_IN_S")}));
        nx_test::write_text(
            path("a.prt"),
            nx_test::part_file("a", 6,
                               {component(1, "b.prt", "", "C1", "10,0,0"),
                                component(2, "s.prt", "", "C2"), component(3, "b.prt", "", "C3"),
                                "modelview id=4 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                                "name of=@4 text=\"TOP\"", "layout id=5 views=4 work=@4 current=1",
                                "name of=@5 text=\"L1\""}));
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &assembly_, &status), 0);
        UF_PART_free_load_status(&status);
        root_ = UF_ASSEM_ask_root_part_occ(assembly_);
        const std::vector<tag_t> top = nx_test::children_of(root_);
        ASSERT_EQ(top.size(), 3u);
        c1_ = top[0], c2_ = top[1], c3_ = top[2];
        const std::vector<tag_t> below = nx_test::children_of(c2_);
        ASSERT_EQ(below.size(), 1u);
        nested_ = below[0];
    }

    // The ditto key as the ditto writer leaves it on a part occurrence: the negated gco id.
    void key(tag_t occurrence, int gco_id)
    {
        ASSERT_EQ(UF_ATTR_set_integer_user_attribute(occurrence, DITTO_ID_TITLE, UF_ATTR_NOT_ARRAY,
                                                     -gco_id, 1),
                  0);
    }

    // Ditto slots up to the highest id asked (other slots points), each ditto tagged "D<id>".
    void add_dittos(const std::vector<int>& ids)
    {
        int last = 0;
        for (int id : ids) last = std::max(last, id);
        for (int i = 0; i <= last; ++i) {
            const bool ditto = std::find(ids.begin(), ids.end(), i) != ids.end();
            const int id = add(ditto ? GCO_DITTO : GCO_POINT, nullptr);
            if (ditto) add_tag_attribute(slots(), id, ("D" + std::to_string(id)).c_str());
        }
    }

    int colour_of(tag_t object)
    {
        UF_OBJ_disp_props_t props;
        EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
        return props.color;
    }

    int blank_of(tag_t object)
    {
        UF_OBJ_disp_props_t props;
        EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
        return props.blank_status;
    }

    tag_t assembly_ = NULL_TAG, root_ = NULL_TAG;
    tag_t c1_ = NULL_TAG, c2_ = NULL_TAG, c3_ = NULL_TAG, nested_ = NULL_TAG;
};

} // namespace occurrence_test
