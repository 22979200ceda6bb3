// A member view into a neutral view: its fields, the layer mask of a view's own layers, the view
// kinds by name, clipping, where the model origin lands for each pair of units, a view read once,
// and each NX failure that ends the view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/drawings/drawing_views.h"
#include "nx/read/drawings/drawings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Reads member views from a metric sheet into a GCO block through RD_drawing_view_UG and checks
// the GCO_View that results. The usual path is member() to place a model view on the sheet, NX
// calls to change its layers, borders, scale or display, read() to run the reader, and view_at()
// to look at the stored record. The settings have to be made before read(), because a view already
// in the block is not read again. units_factor is shared with the reader, so the fixture pins it
// to 1.0 for a test and puts the old value back afterwards.
constexpr double SIDE[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};

class Drawing_View_Read_Test : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        // Kept before the next line overwrites it; TearDown would otherwise have nothing to
        // restore and later tests would run with this fixture's factor.
        saved_units_ = units_factor;
        units_factor = 1.0;
        UF_DRAW_info_s info;
        info.size_state = NX_DRAW_SIZE_METRIC;
        info.size.metric_size_code = 1;
        info.drawing_scale = 1.0;
        info.units = NX_DRAW_UNITS_METRIC;
        info.projection_angle = NX_DRAW_PROJECTION_THIRD_ANGLE;
        EXPECT_EQ(UF_DRAW_create_drawing("SHEET1", &info, &drawing_), 0);
    }
    void TearDown() override
    {
        units_factor = saved_units_;
        Reader_Filter_Test::TearDown();
    }

    // The model view named base (matrix SIDE) placed on the sheet at (100, 100).
    tag_t member(const char* base)
    {
        Nx_Model_View_Spec spec;
        spec.name = base;
        spec.matrix = SIDE;
        tag_t view = NULL_TAG, placed = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        UF_DRAW_view_info_s info;
        EXPECT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        const double at[2] = {100, 100};
        EXPECT_EQ(UF_DRAW_import_view_nocheck(drawing_, view, at, &info, &placed), 0);
        // The placed member is a different object from the model view, with its own tag and a name
        // built from the base, such as "SIDE@1" for "SIDE". The tests pass this tag to the reader
        // and to the NX calls.
        return placed;
    }

    static std::string name_of(tag_t object)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        EXPECT_EQ(UF_OBJ_ask_name(object, name), 0);
        return name;
    }

    // The reader takes the next free index and moves it on when it stores a view. Writing it back
    // to num_ents lets a second read append after the first, and leaves the count as it was when a
    // view fails, is skipped or is already there.
    int read(tag_t view, Model& m, std::string* log = nullptr, int unit_code = 2)
    {
        int next = m.block.num_ents, result = 0;
        const std::string text = messages([&] {
            result = RD_drawing_view_UG("SHEET1", drawing_, unit_code, name_of(view).c_str(), view,
                                        &m.block, &next);
        });
        if (log != nullptr) *log = text;
        m.block.num_ents = next;
        return result;
    }

    // Casts without a check, so id must be below num_ents and the slot must hold a GCO_View. A
    // test that expects no view has to look at num_ents instead.
    static const GCO_View& view_at(const Model& m, int id)
    {
        return *static_cast<const GCO_View*>(m.block.gco_data[id].entity);
    }

    tag_t drawing_ = NULL_TAG;
    double saved_units_ = 1.0;
};

// The mask is kept in 16-bit words with the lower byte first: byte 0 is the low half of word 0,
// byte 1 its high half, and byte 32 the low half of word 16. Shifting keeps the result independent
// of the machine's byte order.
uint8_t mask_byte(const GCO_View& v, int byte)
{
    return static_cast<uint8_t>(v.layer_mask[byte / 2] >> ((byte % 2) * 8));
}

TEST_F(Drawing_View_Read_Test, AViewsOwnLayersClearTheirBitsAndLayer256AlsoBitZero)
{
    const tag_t view = member("SIDE");
    std::vector<int> flags(NX_LAYER_MAX, 1);
    // Layers count from 1 and the flags from 0, hence the minus one. Layers 10 and 256 are turned
    // off and the others stay visible.
    flags[10 - 1] = 0;
    flags[256 - 1] = 0;
    ASSERT_EQ(uc6447(name_of(view).c_str(), flags.data(), NX_VIEW_LAYERS_FROM_FLAGS), 0);
    const double rect[4] = {10, 20, 300, 400};
    ASSERT_EQ(UF_DRAW_define_view_manual_rect(view, rect), 0);
    ASSERT_EQ(UF_DRAW_set_view_angle(view, 30), 0);
    Model m;
    ASSERT_EQ(read(view, m), 0);
    ASSERT_EQ(m.block.num_ents, 1);
    const GCO_Data& s = m.block.gco_data[0];
    EXPECT_EQ(s.he_id, static_cast<int32_t>(view));
    EXPECT_EQ(s.tg_id, 0);
    EXPECT_EQ(s.header->entity_type, GCO_VIEW);
    EXPECT_EQ(s.header->realm, 'm');
    EXPECT_EQ(s.header->usage, 'n');
    const GCO_View& v = view_at(m, 0);
    EXPECT_STREQ(v.name, "SIDE@1");
    EXPECT_EQ(v.number, static_cast<int32_t>(view));
    EXPECT_EQ(v.drawing_id, static_cast<int32_t>(drawing_));
    EXPECT_EQ(v.extents.min_extent.x, 10);
    EXPECT_EQ(v.extents.min_extent.y, 20);
    EXPECT_EQ(v.extents.max_extent.x, 300);
    EXPECT_EQ(v.extents.max_extent.y, 400);
    EXPECT_EQ(v.layer_mask_count, 257);
    // Bits run from the high end of each byte, and layer n has bit n. Layer 10 is byte 1, third
    // bit from the top, so 0xFF loses 0x20 and gives 0xDF. Layer 256 is the top bit of byte 32,
    // and it clears bit 0 too, which makes byte 0 0x7F. Bits 0 to 256 make the count of 257.
    EXPECT_EQ(mask_byte(v, 0), 0x7F);
    EXPECT_EQ(mask_byte(v, 1), 0xDF);
    for (int byte = 2; byte < 32; ++byte) EXPECT_EQ(mask_byte(v, byte), 0xFF) << byte;
    EXPECT_EQ(mask_byte(v, 32) & 0x80, 0);
    EXPECT_EQ(v.entity_mask_count, 257);
    for (int w = 0; w < 16; ++w) EXPECT_EQ(v.entity_mask[w], 0xFFFF);
    // Sixteen full words cover bits 0 to 255; bit 256 is the top bit of the low byte in the
    // seventeenth.
    EXPECT_EQ(v.entity_mask[16] & 0x80, 0x80);
    EXPECT_EQ(v.draw_data, 1);
    // The angle is set in degrees and stored in radians: 30 degrees is pi / 6, with pi written as
    // four times atan(1).
    EXPECT_NEAR(v.draw_angle, std::atan(1.0) * 4 / 6, 1e-12);
    EXPECT_EQ(v.draw_tr[0], v.model_origin.x);
    EXPECT_EQ(v.draw_tr[1], v.model_origin.y);
    // SIDE is stored row by row, so its first row (0, 1, 0) puts a 1 at m[0][1] and its last row
    // (1, 0, 0) puts one at m[2][0]. A transposed copy would fail here.
    EXPECT_EQ(v.model_to_draw.m[0][1], 1);
    EXPECT_EQ(v.model_to_draw.m[2][0], 1);
    EXPECT_EQ(v.model_to_draw.m[0][0], 0);
    EXPECT_EQ(v.view_type, 0);
    EXPECT_EQ(v.parent_view, -1);
    EXPECT_EQ(v.section_line, -1);
    EXPECT_EQ(v.parms->section_background, 1);
    EXPECT_EQ(v.parms->section_xhatch, 1);
    EXPECT_EQ(v.parms->hidden_line_width, -1.0);

    // Read again: still one view.
    ASSERT_EQ(read(view, m), 0);
    EXPECT_EQ(m.block.num_ents, 1);
}

TEST_F(Drawing_View_Read_Test, DetailAndSectionViewsByTheirNames)
{
    const tag_t detail = member("DETAIL");
    const tag_t parent = member("BASE");
    UF_DRF_object_t line;
    ASSERT_EQ(UF_DRF_init_object_structure(&line), 0);
    line.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    const double step[3] = {1, 0, 0}, arrow[3] = {0, 1, 0}, at[2] = {200, 50};
    tag_t sx = NULL_TAG;
    ASSERT_EQ(UF_DRAW_create_simple_sxview(drawing_, 2, step, arrow, parent, &line, at, &sx), 0);
    UF_DRAW_sxview_display_t display;
    // The two flags differ so that a mix-up between them would show. The detail view, which has no
    // section display, is expected to have 1 for the background.
    display.show_background = 0;
    display.show_crosshatch = 1;
    ASSERT_EQ(UF_DRAW_set_sxview_display(sx, &display), 0);
    Model m;
    ASSERT_EQ(read(detail, m), 0);
    ASSERT_EQ(read(sx, m), 0);
    ASSERT_EQ(m.block.num_ents, 2);
    EXPECT_EQ(view_at(m, 0).view_type, 2);
    EXPECT_EQ(view_at(m, 0).parms->section_background, 1);
    const GCO_View& s = view_at(m, 1);
    EXPECT_EQ(std::string(s.name).rfind("SX@", 0), 0u);
    // A section view keeps type 0, unlike the detail view's 2; what sets it apart here is its
    // background flag.
    EXPECT_EQ(s.view_type, 0);
    EXPECT_EQ(s.parms->section_background, 0);
    EXPECT_EQ(s.parms->section_xhatch, 1);
}

TEST_F(Drawing_View_Read_Test, ASideThatDoesNotClipLiesAt1e20)
{
    const tag_t view = member("SIDE");
    // The first side is off, so its distance of 0 plays no part and zmin becomes -1e20. The second
    // side clips at -5, which arrives as zmax.
    ASSERT_EQ(uc6437(name_of(view).c_str(), NX_VIEW_CLIP_OFF, NX_VIEW_CLIP_AT_DISTANCE, 0, -5), 0);
    Model m;
    ASSERT_EQ(read(view, m), 0);
    EXPECT_EQ(view_at(m, 0).zmin, -1e20);
    EXPECT_EQ(view_at(m, 0).zmax, -5);
}

// The model point of the drawing parameters P = (100, 100, 0), matrix SIDE: V.P = (100, 0, 100).
TEST_F(Drawing_View_Read_Test, TheModelOriginFollowsTheUnitFactorOfPartAndDrawing)
{
    // f is the part's factor divided by the drawing's, which is 25.4 for unit code 1 and 1 for
    // code 2. A part factor of 1 on a code 1 drawing gives 1 / 25.4, and matching units give 1.
    const struct {
        double part_units;
        int unit_code;
        double f;
    } cases[] = {{1.0, 2, 1.0}, {25.4, 1, 1.0}, {1.0, 1, 1 / 25.4}, {25.4, 2, 25.4}};
    const tag_t view = member("SIDE");
    const double reference[2] = {100, 100};
    ASSERT_EQ(uc6443(name_of(view).c_str(), reference, 2.0), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.part_units) + " " + std::to_string(c.unit_code));
        units_factor = c.part_units;
        // A fresh block for each pair of units; in a shared one the view would count as read and
        // keep the first result.
        Model m;
        ASSERT_EQ(read(view, m, nullptr, c.unit_code), 0);
        // The sheet position 100 less f times the turned x of 100 times the scale of 2: f = 1
        // gives -100 and f = 25.4 gives -4980. The turned y is 0, so y stays at 100 whatever the
        // units.
        EXPECT_NEAR(view_at(m, 0).model_origin.x, 100 - c.f * 100 * 2, 1e-9);
        EXPECT_NEAR(view_at(m, 0).model_origin.y, 100, 1e-9);
        EXPECT_EQ(view_at(m, 0).scale.x, 2);
        EXPECT_EQ(view_at(m, 0).scale.y, 2);
    }
}

TEST_F(Drawing_View_Read_Test, EachFailingQueryEndsTheViewWithItsStatus)
{
    const tag_t view = member("SIDE");
    const std::string name = name_of(view);
    const struct {
        const char* fault;
        std::string line;
    } cases[] = {
        {"uc6446=ifail:947014@1", "Error 947014 trying to obtain layer visibility of view " + name},
        {"uc6483=ifail:947014@1", "Error 947014 trying to obtain reference point of view " + name},
        {"uc6485=ifail:947014@1", "Error 947014 trying to obtain borders for view " + name},
        {"uc6430=ifail:947014@1",
         "Error 947014 trying to obtain centre and scale for view " + name},
        {"uc6442=ifail:947014@1", "Error 947014 in getting view " + std::to_string(view) + " (" +
                                      name + ") drawing parameters"},
        {"uc6436=ifail:947014@1", "Error 947014 trying to obtain clipping for view " + name},
        {"uc6433=ifail:947014@1", "Error 947014 trying to obtain matrix for view " + name},
    };
    // One query fails per pass. The status must come back unchanged, the log line must name that
    // query, and the block's count must stay at 0 so that no half-read view is left in it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        Model m;
        std::string log;
        EXPECT_EQ(read(view, m, &log), 947014);
        EXPECT_TRUE(has(log, c.line)) << log;
        EXPECT_EQ(m.block.num_ents, 0);
        nx_clear_faults();
    }
}

TEST_F(Drawing_View_Read_Test, DisplayAndAngleFailuresOnlyLog)
{
    const tag_t view = member("SIDE");
    // Two faults in one string, parted by a semicolon, so a single read meets both failures and
    // must still store the view.
    ASSERT_EQ(nx_inject_faults("UF_DRAW_ask_view_display=ifail:947014@1;"
                               "UF_DRAW_ask_view_angle=ifail:947014@1"),
              0);
    Model m;
    std::string log;
    ASSERT_EQ(read(view, m, &log), 0);
    EXPECT_TRUE(has(log, "Error in reading Draw view settings- 947014")) << log;
    EXPECT_TRUE(has(log, "Error in getting view angle- 947014")) << log;
    EXPECT_EQ(view_at(m, 0).draw_angle, 0);
    nx_clear_faults();
}

TEST_F(Drawing_View_Read_Test, HiddenLineAndSmoothEdgeSettingsAreMapped)
{
    const tag_t view = member("SIDE");
    UF_DRAW_view_display_t d;
    // Asked for first so that fields not set below keep the view's own values when the whole
    // structure is written back.
    ASSERT_EQ(UF_DRAW_ask_view_display(view, &d), 0);
    d.hidden_line = 1;
    d.hidden_line_font = 3;
    d.hidden_line_width = NX_WIDTH_THIN;
    d.smooth = 0;
    d.silhouettes = 1;
    ASSERT_EQ(UF_DRAW_set_view_display(view, &d), 0);
    Model m;
    ASSERT_EQ(read(view, m), 0);
    const GCO_View_Parms& p = *view_at(m, 0).parms;
    EXPECT_EQ(p.hidden_line, 1);
    EXPECT_EQ(p.hidden_line_font, 3);
    // The colour, like the smooth edge font and density below, is not set by this test; the values
    // expected are what an otherwise untouched view gives.
    EXPECT_EQ(p.hidden_line_colour, 0);
    EXPECT_EQ(p.hidden_line_density, 3);
    EXPECT_EQ(p.smooth_edges, 0);
    EXPECT_EQ(p.smooth_edge_font, 0);
    EXPECT_EQ(p.smooth_edge_density, 1);
    EXPECT_EQ(p.silhouettes, 1);
}

TEST_F(Drawing_View_Read_Test, ThePublishForDisclosureFilterSkipsAViewNotMarked)
{
    const tag_t view = member("SIDE");
    addin_options.view.pfd_views_filter = 1;
    Model m;
    // A filtered view is no error: the status is 0, as for a view that was read, and the unchanged
    // count is what shows the skip.
    EXPECT_EQ(read(view, m), 0);
    EXPECT_EQ(m.block.num_ents, 0);
}

} // namespace
