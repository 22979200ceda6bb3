// A part with the drawing "SHEET_1" open, three neutral views, their member views placed as the
// neutral views show the model, and a view map in NX's order, for the tests of the datum
// creators:
//   front  number 1, sheet 0..100 square, the model as it is (identity, scale 1);
//   top    number 2, sheet 150..250 by 0..100, model x along the sheet's y, scale 2, model
//          origin at (200, 50): sheet (210, 70) is model (10, -5, 0);
//   detail number 4, sheet 10..60 square inside front, scale 2 about the sheet origin: sheet
//          (20, 30) is model (10, 15, 0).
// A creator runs on a Created_Datums of the fixture's block, drawing, map and a heap array of
// CREATED_DATUMS_MAX objects (the sanitizer sees a write past it).
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "nx/write/dimensions/associative/dimension_check.h"
#include "nx/write/dimensions/datums/created_datums.h"
#include "tests/nx/write/dimensions/associative/datum_helpers_fixture.h"

namespace datum_creators_test {

using datum_helpers_test::datum;
using datum_helpers_test::View_Frame;
using writer_test::has;
using writer_test::occurrences;

// The dim_point or picture that holds the bits of the single-precision value.
inline int32_t bits_of(float value)
{
    return std::bit_cast<int32_t>(value);
}

// A datum without an entity at the drawing position (x, y).
inline GCO_Dim2_Datum dwg_datum(float x, float y, int type = DATUM_POINT)
{
    return GCO_Dim2_Datum{GCO_ID_NONE, bits_of(y), type, bits_of(x)};
}

// A creator as the tests call it.
using Creator = std::function<int(Created_Datums&)>;

class Datum_Creators_Test : public datum_helpers_test::Datum_Helpers_Test {
protected:
    void SetUp() override
    {
        Datum_Helpers_Test::SetUp();
        drawing_ = add_drawing("SHEET_1");
        sheet_ = nx_drawing(drawing_, "SHEET_1");
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("SHEET_1@0", &sheet_view_), 0);
        const View_Frame as_is;
        front_ = add_view("front", 1, 0, 0, 100, 100, as_is);
        View_Frame turned;
        const double quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
        std::copy(quarter, quarter + 9, turned.matrix);
        turned.scale = 2;
        turned.ox = 200;
        turned.oy = 50;
        top_ = add_view("top", 2, 150, 0, 250, 100, turned);
        View_Frame doubled;
        doubled.scale = 2;
        detail_ = add_view("detail", 4, 10, 10, 60, 60, doubled);
        front_member_ = placed_member("FRONT_D", front_, as_is);
        top_member_ = placed_member("TOP_D", top_, turned);
        detail_member_ = placed_member("DETAIL_D", detail_, doubled);
        map_ = {front_, top_, detail_};
    }

    // A member view placed as the neutral view of the slot is (its matrix, scale and the sheet
    // point of the model origin), so that NX sees the model as the drawing shows it.
    tag_t placed_member(const char* name, int view_slot, const View_Frame& frame)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        spec.matrix = frame.matrix;
        tag_t model = NULL_TAG, member = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &model), 0);
        UF_DRAW_view_info_t info;
        EXPECT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        info.view_scale = frame.scale;
        const double reference[2] = {frame.ox, frame.oy};
        EXPECT_EQ(UF_DRAW_import_view_nocheck(sheet_, model, reference, &info, &member), 0);
        slot(view_slot).tg_id = static_cast<int32_t>(member);
        return member;
    }

    void TearDown() override
    {
        nx_clear_faults();
        Datum_Helpers_Test::TearDown();
    }

    GCO_Dimension2* record(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }

    // A linear dimension of the datums and picture, with its extension lines and arrows.
    int linear(const std::vector<GCO_Dim2_Datum>& datums, int picture = 0)
    {
        return add_dimension(DIM2_LINEAR, 0, datums, {10.0}, 0, picture);
    }
    void extension_line(int dimension, double x0, double y0, double x1, double y1)
    {
        quillon_test::add_graphics(record(dimension),
                                   quillon_test::line_of(x0, y0, x1, y1, DIM2_ROLE_EXTENSION));
    }
    void arrow(int dimension, double x, double y)
    {
        quillon_test::add_symbol(record(dimension), TERM_ARROW, TERM_FILLED, x, y);
    }

    // A neutral point in the realm.
    int add_point(double x, double y, double z, char realm = GCO_REALM_MODEL)
    {
        const int id = add(GCO_POINT, create_point(GCO_POINT_XYZ, x, y, z));
        slot(id).header->realm = realm;
        return id;
    }

    // A model line from a to b written to NX: its tag in the slot's tg_id.
    int nx_line(const double a[3], const double b[3], char realm = GCO_REALM_MODEL)
    {
        const int id = add_line(a, b, realm);
        UF_CURVE_line_s l;
        std::copy(a, a + 3, l.start_point);
        std::copy(b, b + 3, l.end_point);
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        slot(id).tg_id = static_cast<int32_t>(tag);
        return id;
    }

    // What a creator left.
    struct Run {
        int result = -99;
        int count = 0;
        std::vector<UF_DRF_object_s> objects;
        std::string log;
    };
    Run run(const Creator& creator, int dimension, std::vector<int> map)
    {
        Run r;
        r.objects.resize(CREATED_DATUMS_MAX);
        for (UF_DRF_object_s& o : r.objects) UF_DRF_init_object_structure(&o);
        Created_Datums c;
        c.slots = slots();
        c.count = count();
        c.drawing = drawing_;
        c.record = record(dimension);
        c.view_map = map.empty() ? nullptr : map.data();
        c.view_count = static_cast<int>(map.size());
        c.objects = r.objects.data();
        c.object_count = &r.count;
        r.log = messages([&] { r.result = creator(c); });
        return r;
    }
    Run run(const Creator& creator, int dimension) { return run(creator, dimension, map_); }

    static std::vector<double> point_of(tag_t point)
    {
        double p[3] = {0, 0, 0};
        EXPECT_EQ(UF_CURVE_ask_point_data(point, p), 0);
        return {p[0], p[1], p[2]};
    }

    // A datum point: blanked, named after its tag, marked, at the model position.
    void expect_datum_point(tag_t point, std::vector<double> at)
    {
        ASSERT_NE(point, NULL_TAG);
        const std::vector<double> p = point_of(point);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], at[k], 1e-9) << k;
        EXPECT_TRUE(blanked(point));
        EXPECT_TRUE(has_blanked_attribute(point));
        EXPECT_EQ(name_of(point), "ENT" + std::to_string(static_cast<unsigned>(point)));
    }

    // The value NX gives a dimension the call makes on the first two objects (measured through
    // their views), -1 without a value text.
    using Dimension_Call = int (*)(UF_DRF_object_p_t, UF_DRF_object_p_t, UF_DRF_text_p_t, double*,
                                   tag_t*);
    static double measured(Dimension_Call call, const std::vector<UF_DRF_object_s>& objects)
    {
        UF_DRF_object_s first = objects[0], second = objects[1];
        UF_DRF_text_s text;
        double origin[3] = {50, 150, 0};
        tag_t dimension = NULL_TAG;
        EXPECT_EQ(call(&first, &second, &text, origin, &dimension), 0);
        const int texts[NX_ANN_MASK_SIZE] = {0, 0, 1, 0};
        std::string value;
        for_each_dim_ann_item(dimension, texts, [&](const Dim_Ann_Item& item) {
            if (value.empty() && item.type == NX_ANN_TYPE_TEXT) value = dim_ann_item_text(item);
        });
        return value.empty() ? -1 : std::atof(value.c_str());
    }

    // NX left on the dimension's drawing, in the drawing display.
    void expect_back_on_sheet()
    {
        EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
        EXPECT_EQ(current_drawing(), sheet_);
    }

    int drawing_ = -1, front_ = -1, top_ = -1, detail_ = -1;
    tag_t sheet_ = NULL_TAG, sheet_view_ = NULL_TAG, front_member_ = NULL_TAG,
          top_member_ = NULL_TAG, detail_member_ = NULL_TAG;
    std::vector<int> map_;
};

} // namespace datum_creators_test
