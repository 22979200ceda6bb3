// A drawing through CATIA V4 and back with draft: a view of scale 0.5 whose
// plane does not pass through the model origin keeps its draw_tr (the sheet
// point of its plane's origin) and its model_origin, a text in it keeps its
// height, and a point drawn in it stays where it was on the sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tests/programs/program_runner.h"
#include "tests/support/catia4/catia4_model_builder.h"

using program_test::run_program;
using program_test::Scratch;

namespace {

// A draft of one view on plane 1 (origin (100, 50) in the model), scale 0.5,
// at (20, 10) on the sheet; in it a text of height 3.5 and a point.
Bytes drawing_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, catia4_typed_entry(1, 0), {{2, Bytes(24, 0)}});
    std::vector<Catia4Plane> planes(1);
    planes[0].number = 1;
    planes[0].origin[0] = 100;
    planes[0].origin[1] = 50;
    catia4_add_planes(b, planes);
    catia4_add_misc_record(b, 1, {{2, catia4_dimension_defaults(Catia4DimDefaults{}, b.flavour)}});
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View v;
    v.plane = 1;
    v.scale = 0.5;
    v.tr[0] = 20;
    v.tr[1] = 10;
    catia4_add_view(b, d, v);
    Catia4DrawText t;
    t.subtexts = {{1, "AB"}};
    t.height = 3.5;
    Catia4Entry text = catia4_draw_entry(99, 1);
    text.stype = 1;
    catia4_add_element(b, text, {{2, catia4_draw_text_record(t, b.flavour)}});
    catia4_add_element(b, catia4_draw_entry(80, 1), {{2, model_doubles({4, 6}, b.flavour)}});
    return catia4_file_bytes({catia4_structure(b)});
}

struct Drawing_Read {
    GCO_Block block{};
    ~Drawing_Read() { free_gco_block(&block); }
    const GCO_View* view = nullptr;
    double text_height = 0;
    const GCO_Point* point = nullptr;
};

void read_drawing(const std::string& path, Drawing_Read* r)
{
    testing::internal::CaptureStdout();
    ASSERT_GT(get_gco(path.c_str(), &r->block), 0);
    testing::internal::GetCapturedStdout();
    for (int id = 0; id < r->block.num_ents; ++id) {
        const GCO_Data& s = r->block.gco_data[id];
        if (s.header == nullptr || s.entity == nullptr || s.he_id < 0) continue;
        const int type = s.header->entity_type;
        if (type == GCO_VIEW && std::string(static_cast<const GCO_View*>(s.entity)->name) == "VIEW")
            r->view = static_cast<const GCO_View*>(s.entity);
        if (type == GCO_DIMENSION2) {
            const auto* d = static_cast<const GCO_Dimension2*>(s.entity);
            if (d->ntext > 0 && d->text[0]->nstxt > 0)
                r->text_height = d->text[0]->stxt[0]->params.height;
        }
        if (type == GCO_POINT) r->point = static_cast<const GCO_Point*>(s.entity);
    }
}

} // namespace

TEST(DrawingRoundTrip, AViewKeepsItsPlacementAndItsTextItsHeight)
{
    Scratch s("drawing_round_trip");
    const std::string model = s.path("draw.model");
    catia4_write_file(model, drawing_model());
    ASSERT_EQ(run_program(s, {model, s.path("first.kvn"), "draft"}, s.path("1.log")).code, 0);
    const auto w = run_program(s, {s.path("first.kvn"), s.path("trip.model"), "T", "draft"},
                               s.path("2.log"), NEUTRALTOV4_PATH);
    ASSERT_EQ(w.code, 0) << w.screen;
    ASSERT_EQ(
        run_program(s, {s.path("trip.model"), s.path("back.kvn"), "draft"}, s.path("3.log")).code,
        0);
    Drawing_Read first, back;
    read_drawing(s.path("first.kvn"), &first);
    read_drawing(s.path("back.kvn"), &back);
    ASSERT_NE(first.view, nullptr);
    ASSERT_NE(back.view, nullptr);
    // As read: draw_tr the sheet point of the plane's origin, model_origin that of
    // the model origin, (20, 10) - 0.5 x (100, 50).
    EXPECT_DOUBLE_EQ(first.view->draw_tr[0], 20);
    EXPECT_DOUBLE_EQ(first.view->draw_tr[1], 10);
    EXPECT_DOUBLE_EQ(first.view->model_origin.x, -30);
    EXPECT_DOUBLE_EQ(first.view->model_origin.y, -15);
    for (int k = 0; k < 2; ++k) EXPECT_NEAR(back.view->draw_tr[k], first.view->draw_tr[k], 1e-4);
    EXPECT_NEAR(back.view->model_origin.x, first.view->model_origin.x, 1e-4);
    EXPECT_NEAR(back.view->model_origin.y, first.view->model_origin.y, 1e-4);
    EXPECT_NEAR(back.view->scale.x, 0.5, 1e-6);
    EXPECT_NEAR(first.text_height, 3.5, 1e-6);
    EXPECT_NEAR(back.text_height, first.text_height, 1e-5);
    ASSERT_NE(first.point, nullptr);
    ASSERT_NE(back.point, nullptr);
    EXPECT_NEAR(back.point->x, first.point->x, 1e-4);
    EXPECT_NEAR(back.point->y, first.point->y, 1e-4);
    EXPECT_NEAR(back.point->z, first.point->z, 1e-4);
}
