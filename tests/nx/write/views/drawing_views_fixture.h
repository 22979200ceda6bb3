// A writer session for the drawing and section view tests: drawings and views as ZID slots,
// the sheets written, their layer flags and the work view's display values; the variables these
// tests set cleared before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "nx/write/views/drawing_view_steps.h"
#include "nx/write/views/drawing_views.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace drawing_views_test {

using writer_test::has;
using writer_test::Writer_Test;

const char* const own_variables[] = {"KWL_PATTERN_LAYER", "KWC_UG_VIEW_SETTINGS",
                                     "KWC_UG_SILHOUETTE_OFF", "KWL_NO_SET_VIEW_HLR"};

class Drawing_Views_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        for (const char* v : own_variables) unsetenv(v);
        Writer_Test::SetUp();
    }

    void TearDown() override
    {
        nx_clear_faults();
        Writer_Test::TearDown();
        for (const char* v : own_variables) unsetenv(v);
        read_nx_write_environment();
    }

    // A drawing of the units and extents (xmin, ymin, xmax, ymax), its he_id its gco id.
    int drawing(const char* name, double units, double x0, double y0, double x1, double y1)
    {
        return add(GCO_DRAWING, create_drawing(GCO_DRAWING_FULL, name, 3, units, x0, y0, x1, y1,
                                               1.0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0));
    }

    // A view on the drawing: number 7, scale, origin and extents as given.
    int view(const char* name, int drawing_id, double scale, double ox, double oy)
    {
        GCO_View* v = create_view(GCO_MODE_DEFAULT);
        std::free(v->name);
        v->name = strdup(name);
        v->number = 7;
        v->drawing_id = slot(drawing_id).he_id;
        v->scale = {scale, scale};
        v->model_origin = {ox, oy};
        v->extents = {{20, 15}, {60, 45}};
        v->zmin = -5;
        v->zmax = 5;
        return add(GCO_VIEW, v);
    }

    tag_t written_drawing(int id)
    {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(wr_drawing_ug(slots(), block_.num_ents, id, &tag), 0);
        slot(id).tg_id = static_cast<int32_t>(tag);
        return tag;
    }

    static UF_DRAW_info_t info_of(tag_t drawing)
    {
        UF_DRAW_info_t info;
        EXPECT_EQ(UF_DRAW_ask_drawing_info(drawing, &info), 0);
        return info;
    }

    static std::vector<int> flags(const std::string& view)
    {
        std::vector<int> out(NX_LAYER_MAX, -1);
        EXPECT_EQ(uc6446(view.c_str(), out.data()), 0) << view;
        return out;
    }

    static std::vector<int> display_values()
    {
        std::vector<int> v(NX_VIEW_DISPLAY_VALUE_COUNT, 0);
        EXPECT_EQ(uc6444("", v.data()), 0);
        return v;
    }
};

// A written drawing with its min_extent at (10, 5), and a prepared model view for a view.
class Drawing_Import_Test : public Drawing_Views_Test {
protected:
    void SetUp() override
    {
        Drawing_Views_Test::SetUp();
        sheet_ = drawing("SHEET1", 1.0, 10, 5, 307, 215);
        written_drawing(sheet_);
        view_ = view("Detail/1", sheet_, 2, 110, 55);
        Nx_Model_View_Spec spec;
        spec.name = "DETAIL_1_D";
        ASSERT_EQ(nx_create_model_view(&spec, &model_), 0);
        nx_write_run.current_view_name = "DETAIL_1_D";
    }

    int sheet_ = -1, view_ = -1;
    tag_t model_ = NULL_TAG;
};

} // namespace drawing_views_test
