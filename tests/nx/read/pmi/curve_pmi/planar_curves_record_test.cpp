// A region's curves as one pattern record in their common plane: the plane's axes as text 0's
// orient, its origin the first curve's start in the plane, each curve a graphic; curves out of
// the plane by more than 0.01 mm, or too few to make one, give no record; the region's layer, or
// the slot's before; the sub-type by the PMI read mode; no slot past the block.
#include <cmath>
#include <numbers>

#include "addin/options/addin_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/curve_entities.h"
#include "nx/read/pmi/curve_pmi/dim2_curve_graphics.h"
#include "runtime/settings.h"
#include "tests/nx/read/pmi/curve_pmi/curve_pmi_fixture.h"

namespace {

using namespace curve_pmi_test;
using reader_base_test::has;

constexpr double kTol = 1e-9;

class Planar_Curves_Record : public Curve_Pmi_Test {
protected:
    void TearDown() override
    {
        free_gco_block(&curves_);
        Curve_Pmi_Test::TearDown();
    }
    // The curves read into a temporary block, one slot each (he_id the tag), as the region
    // readers hold them.
    void read_curves(const std::vector<tag_t>& tags)
    {
        free_gco_block(&curves_);
        curves_ = GCO_Block{};
        ASSERT_EQ(expand_gco_block(&curves_, static_cast<int>(tags.size())), 0);
        int at = 0;
        for (tag_t t : tags) ASSERT_EQ(add_ug_curve_entity(t, curves_.gco_data, &at), 0);
        curves_.num_ents = at;
    }
    // The "region": an object on layer 7 for its display.
    tag_t region()
    {
        const tag_t r = point(0, 0, 0);
        EXPECT_EQ(UF_OBJ_set_layer(r, 7), 0);
        return r;
    }
    int make(tag_t r, GCO_Dimension2** d, int* id)
    {
        return make_planar_dim2_from_curves(r, curves_.gco_data, curves_.num_ents, d, slots(), id);
    }
    GCO_Block curves_{};
};

TEST_F(Planar_Curves_Record, CurvesInOnePlaneBecomeAPatternRecordInIt)
{
    const double centre[3] = {5, 5, 5};
    read_curves(
        {line(0, 0, 5, 10, 0, 5), line(10, 0, 5, 10, 10, 5), arc(centre, 2, 0, std::numbers::pi)});
    const tag_t r = region();
    GCO_Dimension2* d = nullptr;
    int id = 4;
    const std::string log = messages([&] { EXPECT_EQ(make(r, &d, &id), 0); });
    ASSERT_NE(d, nullptr) << log;
    EXPECT_EQ(id, 5);
    const GCO_Data& slot = slots()[4];
    EXPECT_EQ(slot.entity, d);
    EXPECT_EQ(slot.he_id, static_cast<int32_t>(r));
    ASSERT_NE(slot.header, nullptr);
    EXPECT_EQ(slot.header->entity_type, GCO_DIMENSION2);
    EXPECT_EQ(slot.header->layer_number, 7);
    EXPECT_EQ(slot.header->usage, DRAFT_USAGE_NORMAL);
    EXPECT_EQ(slot.header->visible, 'y');
    EXPECT_EQ(d->dim_type, DIM2_KIND_PATTERN);
    EXPECT_EQ(d->sub_type, DIM2_SUB_CROSS_HATCHING);
    // The plane through P0 (0,0,5) and the middles (5,0,5), (10,5,5): its y along
    // v = (10,5,0), its x the unit v x n = (1,-2,0)/sqrt 5, z up.
    const double a = 1 / std::sqrt(5.0), b = 2 / std::sqrt(5.0);
    const Mat3& o = d->text[0]->orient;
    const double expected[3][3] = {{a, b, 0}, {-b, a, 0}, {0, 0, 1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(o.m[r][c], expected[r][c], kTol) << r << c;
    EXPECT_NEAR(d->text[0]->origin.x, 0, kTol);
    EXPECT_NEAR(d->text[0]->origin.z, 5, kTol);
    ASSERT_EQ(d->ngraphics, 3);
    EXPECT_EQ(d->graphics[0]->sub_type, DIM2_GEOM_LINE);
    // (10, 10, 5) -> (10a - 10b, 10b + 10a)
    const Dim2_Line& second = d->graphics[1]->dim_graphics.dim_line;
    EXPECT_NEAR(second.end.x, 10 * a - 10 * b, kTol);
    EXPECT_NEAR(second.end.y, 10 * a + 10 * b, kTol);
    EXPECT_EQ(d->graphics[2]->sub_type, DIM2_GEOM_ARC);
    EXPECT_NEAR(d->graphics[2]->dim_graphics.dim_arc.origin.x, 5 * a - 5 * b, kTol);
    EXPECT_NEAR(d->graphics[2]->dim_graphics.dim_arc.origin.y, 5 * a + 5 * b, kTol);
    EXPECT_TRUE(has(log, "INFO : Abs Org (0.000000 0.000000 5.000000)\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Org  inv_orient(0.000000 0.000000 5.000000)\n")) << log;
    EXPECT_TRUE(has(log, "INFO :  curve 2 Tag ")) << log;
}

TEST_F(Planar_Curves_Record, ATiltedPlaneGivesItsAxesAsColumnsAndTheOriginInIt)
{
    // Curves in the plane x = 3: the first along +y, the second up +z.
    read_curves({line(3, 0, 0, 3, 4, 0), line(3, 4, 0, 3, 4, 6)});
    GCO_Dimension2* d = nullptr;
    int id = 0;
    ASSERT_EQ(make(region(), &d, &id), 0);
    ASSERT_NE(d, nullptr);
    const Mat3& o = d->text[0]->orient;
    // P0 (3,0,0), middles (3,2,0) and (3,4,3): n = (1,0,0), y along v = (0,4,3), x the unit
    // v x n = (0,3,-4)/5; z = x cross y = n.
    const double expected[3][3] = {{0, 0, 1}, {0.6, 0.8, 0}, {-0.8, 0.6, 0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(o.m[r][c], expected[r][c], kTol) << r << c;
    // T x (3, 0, 0) = (0, 0, 3)
    EXPECT_NEAR(d->text[0]->origin.x, 0, kTol);
    EXPECT_NEAR(d->text[0]->origin.z, 3, kTol);
    ASSERT_EQ(d->ngraphics, 2);
    // (3,4,0) -> (2.4, 3.2); (3,4,6) -> (2.4 - 4.8, 3.2 + 3.6)
    const Dim2_Line& up = d->graphics[1]->dim_graphics.dim_line;
    EXPECT_NEAR(up.start.x, 2.4, kTol);
    EXPECT_NEAR(up.start.y, 3.2, kTol);
    EXPECT_NEAR(up.end.x, -2.4, kTol);
    EXPECT_NEAR(up.end.y, 6.8, kTol);
}

TEST_F(Planar_Curves_Record, CurvesOutOfThePlaneOrTooFewGiveNoRecord)
{
    struct Case {
        const char* what;
        double lift; // of the third curve's middle above the others' plane, mm
        int count;
        bool record;
    } cases[] = {
        {"in the plane", 0.0, 3, true},
        {"0.005 mm off", 0.005, 3, true},
        // All the planes pass through P0: the middle (5, 10) lies 6.7 from the line P0 to the
        // other middle, so a lift of 0.05 tilts the plane by 0.0075 rad, past what
        // compare_planes takes as one direction (cos within 1e-5: 0.0045 rad).
        {"0.05 mm off", 0.05, 3, false},
        {"1 mm off", 1.0, 3, false},
        {"one curve makes no plane", 0.0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_block(12);
        std::vector<tag_t> tags = {line(0, 0, 0, 10, 0, 0), line(10, 0, 0, 10, 10, 0),
                                   line(10, 10, 0, 0, 10, 2 * c.lift)};
        tags.resize(static_cast<size_t>(c.count));
        read_curves(tags);
        GCO_Dimension2 sentinel{};
        GCO_Dimension2* d = &sentinel; // set to null when no record is made
        int id = 2;
        EXPECT_EQ(make(region(), &d, &id), 0);
        EXPECT_EQ(d != nullptr, c.record);
        EXPECT_EQ(id, c.record ? 3 : 2);
        EXPECT_EQ(used_slots(), c.record ? 1 : 0);
    }
}

TEST_F(Planar_Curves_Record, MiddlesInLineWithTheFirstStartLeaveThePlaneToTheNextPair)
{
    // Curves 0 and 1 lie along x: P0 and their middles are in a line, no plane. Curves 1 and 2
    // make it (middles (15,0,0) and (20,5,0)); curve 3 is then checked against it.
    read_curves({line(0, 0, 0, 10, 0, 0), line(10, 0, 0, 20, 0, 0), line(20, 0, 0, 20, 10, 0),
                 line(20, 10, 0, 0, 10, 0)});
    GCO_Dimension2* d = nullptr;
    int id = 0;
    ASSERT_EQ(make(region(), &d, &id), 0);
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(std::fabs(d->text[0]->orient.m[2][2]), 1, kTol) << "the plane z = 0";
    EXPECT_EQ(d->ngraphics, 4);
    // Lift the last curve: the plane of curves 1 and 2 refuses it.
    make_block(12);
    read_curves({line(0, 0, 0, 10, 0, 0), line(10, 0, 0, 20, 0, 0), line(20, 0, 0, 20, 10, 0),
                 line(20, 10, 0, 0, 10, 4)});
    EXPECT_EQ(make(region(), &d, &id), 0);
    EXPECT_EQ(d, nullptr);
}

TEST_F(Planar_Curves_Record, TheSubTypeFollowsTheReadMode)
{
    struct Case {
        int mode, sub_type;
    } cases[] = {{PMI_READ_NONE, DIM2_SUB_CROSS_HATCHING},
                 {PMI_READ_RENDERED, DIM2_SUB_RENDERED},
                 {PMI_READ_SEMANTIC, DIM2_SUB_CROSS_HATCHING},
                 {PMI_READ_LINKED, DIM2_SUB_RENDERED}};
    read_curves({line(0, 0, 0, 10, 0, 0), line(10, 0, 0, 10, 10, 0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        make_block(12);
        addin_options.view.read_pmi = c.mode;
        GCO_Dimension2* d = nullptr;
        int id = 0;
        ASSERT_EQ(make(region(), &d, &id), 0);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->sub_type, c.sub_type);
    }
}

TEST_F(Planar_Curves_Record, WithoutTheRegionsDisplayTheLayerIsTheSlotsBefore)
{
    read_curves({line(0, 0, 0, 10, 0, 0), line(10, 0, 0, 10, 10, 0)});
    slots()[2].header = create_entity_header(GCO_HEADER_FULL, GCO_POINT, 33, GCO_REALM_MODEL, 'y',
                                             'y', DRAFT_USAGE_NORMAL);
    slots()[2].entity = create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0);
    slots()[2].he_id = 1;
    const tag_t r = region();
    const std::string fault =
        "UF_OBJ_ask_display_properties=ifail:" + std::to_string(NX_status_bad_value) + "@3";
    // The two curves' displays are asked first (add_curve_to_dim2), then the region's.
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
    GCO_Dimension2* d = nullptr;
    int id = 3;
    EXPECT_EQ(make(r, &d, &id), NX_status_bad_value);
    nx_clear_faults();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(slots()[3].header->layer_number, 33);
}

TEST_F(Planar_Curves_Record, NoRecordIsStoredPastTheBlockOrOverASlotInUse)
{
    {
        read_curves({line(0, 0, 0, 10, 0, 0), line(10, 0, 0, 10, 10, 0)});
        slots()[5].header = create_entity_header(GCO_HEADER_FULL, GCO_POINT, 1, GCO_REALM_MODEL,
                                                 'y', 'y', DRAFT_USAGE_NORMAL);
        slots()[5].entity = create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0);
        slots()[5].he_id = -5;
        GCO_Dimension2* d = nullptr;
        int id = 5;
        const std::string log = messages([&] { EXPECT_EQ(make(region(), &d, &id), -1); });
        EXPECT_EQ(d, nullptr);
        EXPECT_EQ(id, 5);
        EXPECT_EQ(slots()[5].header->entity_type, GCO_POINT);
        EXPECT_TRUE(has(log, "ERROR : gco id 5 is in use - make_planar_dim2_from_curves")) << log;
        run_status.read_status = 0;
    }
    read_curves({line(0, 0, 0, 10, 0, 0), line(10, 0, 0, 10, 10, 0)});
    GCO_Dimension2* d = nullptr;
    int id = capacity();
    const std::string log = messages([&] { EXPECT_EQ(make(region(), &d, &id), -1); });
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(id, capacity());
    EXPECT_TRUE(has(log, "ERROR : No room in the entity block for make_planar_dim2_from_curves"))
        << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

} // namespace
