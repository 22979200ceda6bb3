// What the tests of the view writers share: a new part in a fresh stand-in session with the debug
// channel on, NX model views and drawings, per-view look rows and the view-dependent edits an
// object holds.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "nx/write/session/nx_part_setup.h"
#include "nx/write/views/visual_attributes.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/nx/write/driver/driver_test_support.h"

namespace views_test {

// One per-view look row.
struct Look {
    // Tests fill this struct by position, so the field order matters: {5, 0, 0, 0, 0.9, 0, -1} is
    // view 5, from segment 0 at 0 to segment 0 at 0.9, font 0, thickness -1.
    int view = ENT_VIS_ALL_VIEWS;
    int start_segment = 0;
    double start = 0;
    int end_segment = 0;
    double end = 1;
    int font = -1;
    int thickness = -1;
};

// Slots live in the inherited block_ and NX objects in the new part; a slot's tg_id links the two.
class Views_Test : public driver_test::Driver_Test {
protected:
    void SetUp() override
    {
        Driver_Test::SetUp();
        progress_log.debug_on = 1;
        // A failure here leaves only this SetUp. A derived SetUp carries on, and GoogleTest then
        // skips the test body.
        ASSERT_EQ(create_new_part_ug(path("views").c_str(), NX_SEED_NONE, NX_UNITS_MILLIMETRES, 0,
                                     &part_),
                  0);
    }

    tag_t nx_view(const char* name)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        tag_t view = NULL_TAG;
        // ASSERT macros need a void function, so the helpers that return a value use EXPECT and
        // still return after a failure.
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        return view;
    }

    tag_t nx_point(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &tag), 0);
        return tag;
    }

    tag_t nx_line(double x0, double x1)
    {
        UF_CURVE_line_s l{{x0, 0, 0}, {x1, 0, 0}};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }

    // A ZID view slot of the number, its NX name the given one (when its view exists).
    int add_view(int number, const char* nx_name = nullptr)
    {
        GCO_View* v = create_view(GCO_MODE_DEFAULT);
        // Looks are matched by this number, whereas masks and erase calls work with the returned
        // slot id.
        v->number = number;
        const int id = add(GCO_VIEW, v);
        if (nx_name != nullptr) {
            tag_t tag = NULL_TAG;
            // The NX view must already exist under this name, or the test fails here. Without a
            // name, tg_id is left as it was.
            EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(nx_name, &tag), 0);
            block_.gco_data[id].tg_id = static_cast<int>(tag);
        }
        return id;
    }

    int add_drawing(const char* name, int number = 1)
    {
        return add(GCO_DRAWING,
                   create_drawing(GCO_DRAWING_FULL, name, number, 1.0, 0.0, 0.0, 100.0, 100.0, 1.0,
                                  0, nullptr, 0, nullptr, 0, nullptr, 0, 0));
    }

    // A string slot from (x0, 0, 0) to (x1, 0, 0) written as the NX object.
    int add_line_slot(double x0, double x1, tag_t written)
    {
        const double a[3] = {x0, 0, 0}, b[3] = {x1, 0, 0};
        const int id = add_string(a, b, nullptr);
        block_.gco_data[id].tg_id = static_cast<int>(written);
        return id;
    }

    void add_look(int id, const Look& l, int values = ENT_VIS_VALUE_COUNT)
    {
        // The count says how many of the eight values the row has. The zeros at index 2 and 4 are
        // placeholders for the two curve parameters.
        GCO_Attributes* row = create_attributes(
            GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_ENT_VIS_CODE, ATTR_KNOWN, "ENT VIS ATTR", 'i',
            values, l.view, l.start_segment, 0, l.end_segment, 0, l.font, l.thickness, -1);
        ASSERT_NE(row, nullptr);
        // A shorter row has no index 4, so the parameters are filled in only when it exists. They
        // are written as doubles because the values above are passed as integers.
        if (values > 4) {
            row->rows[0].values[2].d = l.start;
            row->rows[0].values[4].d = l.end;
        }
        ASSERT_EQ(add_attribute_record(block_.gco_data, id, row), 0);
        // The helper releases its own row once it has been added, so callers have nothing to free.
        free_attributes(&row);
    }

    std::vector<UF_VIEW_vde_data_s> edits(tag_t object)
    {
        int count = 0;
        UF_VIEW_vde_data_p_t list = nullptr;
        EXPECT_EQ(UF_VIEW_ask_vde_data(object, &count, &list), 0);
        // The edits are copied before the NX array is freed, so the result stays valid. An object
        // without edits gives an empty vector.
        std::vector<UF_VIEW_vde_data_s> out(list, list + count);
        UF_free(list);
        return out;
    }

    // This is the font of the object itself; a font set for one view is found through edits().
    int font_of(tag_t object)
    {
        UF_OBJ_disp_props_s props;
        EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
        return props.font;
    }

    GCO_Block* block() { return &block_; }
    GCO_Data* slots() { return block_.gco_data; }
    // Ids run from 0 to count() - 1, so count() + 5 names no slot.
    int count() const { return block_.num_ents; }

    tag_t part_ = NULL_TAG;
};

} // namespace views_test
