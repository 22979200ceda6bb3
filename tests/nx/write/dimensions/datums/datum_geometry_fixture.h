// A drawing "sheet_1" (NX "SHEET_1", open) with two member views for the tests of the datum
// services and lines: front (sheet 0..100 square, placed as the model) and top (sheet
// 150..250 by 0..100, scale 2, the model origin at sheet (200, 50), model x along the sheet's
// y), so that sheet (sx, sy) in top is model ((sy - 50) / 2, -(sx - 200) / 2, 0). The view map
// lists front, then top; three datum objects and a fourth entry that no creator may touch.
#pragma once

#include <algorithm>
#include <string>

#include "nx/write/dimensions/datums/created_datums.h"
#include "tests/nx/write/dimensions/associative/datum_helpers_fixture.h"

namespace datum_geometry_test {

using namespace datum_helpers_test;

// A tag no NX object has: the entry past the array keeps it.
constexpr tag_t UNTOUCHED_TAG = static_cast<tag_t>(987654);

class Datum_Geometry_Test : public Datum_Helpers_Test {
protected:
    void SetUp() override
    {
        Datum_Helpers_Test::SetUp();
        drawing_ = add_drawing("sheet_1");
        sheet_ = nx_drawing(drawing_, "SHEET_1");
        front_ = add_view("front", 1, 0, 0, 100, 100);
        View_Frame turned;
        const double quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
        std::copy(quarter, quarter + 9, turned.matrix);
        turned.scale = 2;
        turned.ox = 200;
        turned.oy = 50;
        top_ = add_view("top", 2, 150, 0, 250, 100, turned);
        front_member_ = member_view(sheet_, "FRONT_D", front_);
        top_member_ = member_view(sheet_, "TOP_D", top_);
        map_[0] = front_;
        map_[1] = top_;
        for (UF_DRF_object_s& o : objects_) UF_DRF_init_object_structure(&o);
        objects_[CREATED_DATUMS_MAX].object_tag = UNTOUCHED_TAG;
    }

    void TearDown() override
    {
        nx_clear_faults();
        Datum_Helpers_Test::TearDown();
    }

    // The creators' state on the record of the dimension slot (null: none) with the view map
    // (views: how many of front, top) and used entries already filled.
    Created_Datums state(int dimension, int views = 2, int used = 0)
    {
        count_ = used;
        Created_Datums c;
        c.slots = slots();
        c.count = count();
        c.drawing = drawing_;
        c.record = dimension >= 0 ? static_cast<GCO_Dimension2*>(slot(dimension).entity) : nullptr;
        c.view_map = views > 0 ? map_ : nullptr;
        c.view_count = views;
        c.objects = objects_;
        c.object_count = &count_;
        return c;
    }

    // The sheet view tag of SHEET_1, as NX names it.
    static tag_t sheet_view()
    {
        tag_t view = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_tag_of_view_name("SHEET_1@0", &view), 0);
        return view;
    }

    static void expect_construction(tag_t tag)
    {
        EXPECT_NE(tag, NULL_TAG);
        EXPECT_EQ(name_of(tag), "ENT" + std::to_string(static_cast<unsigned>(tag)));
        EXPECT_TRUE(blanked(tag));
        EXPECT_TRUE(has_blanked_attribute(tag));
    }

    static void expect_point(const double got[3], double x, double y, double z)
    {
        EXPECT_NEAR(got[0], x, 1e-9);
        EXPECT_NEAR(got[1], y, 1e-9);
        EXPECT_NEAR(got[2], z, 1e-9);
    }

    static void expect_line(tag_t line, const double start[3], const double end[3])
    {
        UF_CURVE_line_s data;
        ASSERT_EQ(UF_CURVE_ask_line_data(line, &data), 0);
        expect_point(data.start_point, start[0], start[1], start[2]);
        expect_point(data.end_point, end[0], end[1], end[2]);
    }

    int drawing_ = -1, front_ = -1, top_ = -1;
    tag_t sheet_ = NULL_TAG, front_member_ = NULL_TAG, top_member_ = NULL_TAG;
    int map_[2] = {-1, -1};
    UF_DRF_object_s objects_[CREATED_DATUMS_MAX + 1];
    int count_ = 0;
};

} // namespace datum_geometry_test
