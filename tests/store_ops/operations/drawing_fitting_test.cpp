// Fitting view boundaries to what they show, and moving drawings onto a requested origin.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "gco/store/records.h"
#include "runtime/settings.h"
#include "store_ops/operations/drawing_fitting.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

using namespace quillon_test;

namespace {

const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// A drawing numbered 7 (he_id 70) and the views put on it.
struct Sheets {
    Model m;
    int drawing;
    Sheets()
    {
        GCO_Drawing* d = create_drawing(-1);
        d->number = 7;
        drawing = m.add(GCO_DRAWING, d, GCO_REALM_MODEL, 0, 70);
    }
    GCO_Drawing* sheet() { return m.record<GCO_Drawing>(drawing); }
    int view(int number, double x0, double y0, double x1, double y1, double ox = 10, double oy = 20,
             int he_id = -2)
    {
        return m.add(GCO_VIEW,
                     create_view(1601, "V", number, 70, x0, y0, x1, y1, -1.0, 1.0, 1.0, 1.0, ox, oy,
                                 kIdentity, 0, nullptr, 0, nullptr, 0, 0.0, 0.0, 0.0),
                     GCO_REALM_MODEL, 0, he_id);
    }
    void list_views(std::vector<int32_t> ids)
    {
        GCO_Drawing* d = sheet();
        std::free(d->view_ids);
        d->view_ids = zeroed_array<int32_t>(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) d->view_ids[i] = ids[i];
        d->view_count = (int)ids.size();
    }
    int point(double x, double y, double z, char realm = GCO_REALM_MODEL, int realm_id = 0)
    {
        return m.add(GCO_POINT, create_point(100, x, y, z), realm, realm_id);
    }
    const Draft_Extents& extents_of(int view) { return m.record<GCO_View>(view)->extents; }
};

void expect_extents(const Draft_Extents& e, double x0, double y0, double x1, double y1)
{
    EXPECT_NEAR(e.min_extent.x, x0, 1e-12);
    EXPECT_NEAR(e.min_extent.y, y0, 1e-12);
    EXPECT_NEAR(e.max_extent.x, x1, 1e-12);
    EXPECT_NEAR(e.max_extent.y, y1, 1e-12);
}

} // namespace

TEST(DrawingFitting, AViewTightensToTheModelItShowsAndTheSheetToItsViews)
{
    Progress_Capture log;
    Sheets s;
    const int v = s.view(3, 0, 0, 50, 50);
    s.point(1, 2, 0);
    s.point(3, 4, 0);
    s.list_views({s.m.slot(v).he_id});
    EXPECT_EQ(log.written([&] { fit_drawing_views(s.m.slots(), s.m.block.num_ents); }), "");
    // Model box centre (2, 3), half diagonal sqrt 2, placed at the model origin (10, 20).
    const double r = std::sqrt(2.0);
    expect_extents(s.extents_of(v), 12 - r, 23 - r, 12 + r, 23 + r);
    expect_extents(s.sheet()->extents, 12 - r, 23 - r, 12 + r, 23 + r);
}

TEST(DrawingFitting, AWindowMissingWhatTheViewShowsKeepsItsOwnBoundsOnThatAxis)
{
    Sheets s;
    // The model (2, 3) +- sqrt 2 placed at (10, 20): x 10.6..13.4, y 21.6..24.4. The window
    // misses it in x only.
    const int v = s.view(3, 100, 0, 152, 50);
    s.point(1, 2, 0);
    s.point(3, 4, 0);
    s.list_views({s.m.slot(v).he_id});
    fit_drawing_views(s.m.slots(), s.m.block.num_ents);
    const double r = std::sqrt(2.0);
    expect_extents(s.extents_of(v), 100, 23 - r, 152, 23 + r);
    EXPECT_LE(s.sheet()->extents.min_extent.x, s.sheet()->extents.max_extent.x);
}

TEST(DrawingFitting, ViewsFarFromTheSheetOriginStillBoundIt)
{
    Sheets s;
    const int a = s.view(3, 2000, 2000, 3000, 2500), b = s.view(4, 2500, 1500, 2600, 2600);
    s.list_views({s.m.slot(a).he_id, s.m.slot(b).he_id});
    s.m.add(GCO_POINT, create_point(100, 0.0, 0.0, 0.0), GCO_REALM_VIEW, 3);
    s.m.slot(s.m.block.num_ents - 1).header->usage = 'g'; // not a view entity of its own
    fit_drawing_views(s.m.slots(), s.m.block.num_ents);
    expect_extents(s.sheet()->extents, 2000, 1500, 3000, 2600);
    // Entities drawn on the sheet widen it.
    s.point(-10, 4000, 0, GCO_REALM_DRAWING, 7);
    fit_drawing_views(s.m.slots(), s.m.block.num_ents);
    expect_extents(s.sheet()->extents, -10, 1500, 3000, 4000);
}

TEST(DrawingFitting, AnEmptyUndeterminedViewIsRemovedAndDroppedFromItsSheet)
{
    Progress_Capture log;
    Sheets s;
    // Slot 0 is the drawing (he_id 70); a view with he_id 0 on the sheet as well.
    const int kept = s.view(3, 0, 0, 10, 10, 0, 0, 0);
    const int open = s.view(4, -DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX);
    const int open_id = s.m.slot(open).he_id;
    ASSERT_EQ(s.m.slot(kept).he_id, 0);
    s.list_views({0, open_id});
    units_factor = 1;
    const std::string said =
        log.written([&] { fit_drawing_views(s.m.slots(), s.m.block.num_ents); });
    EXPECT_EQ(s.m.slot(open).he_id, -1);
    EXPECT_NE(said.find("Warning - View " + std::to_string(open) +
                        " - V removed from drawing\n"
                        "          as it contains no model or view entities\n"
                        "          and its boundaries cannot be determined.\n"),
              std::string::npos);
    EXPECT_NE(
        said.find("Warning - View he_id " + std::to_string(open_id) + " removed from drawing\n"),
        std::string::npos);
    EXPECT_EQ(s.sheet()->view_count, 0); // the id 0 entries go too
}

TEST(DrawingFitting, AnUndeterminedViewThatShowsTheModelIsWidened)
{
    Sheets s;
    const int v = s.view(3, -DBL_MAX, -DBL_MAX, DBL_MAX, DBL_MAX, 0, 0);
    s.point(0, 0, 0);
    s.point(2, 0, 0);
    units_factor = 1;
    fit_drawing_views(s.m.slots(), s.m.block.num_ents);
    // The square of half diagonal 1 round (1, 0), widened by 5 % of its size on each side.
    expect_extents(s.extents_of(v), -0.1, -1.1, 2.1, 1.1);
}

TEST(DrawingFitting, ASheetMovesOntoTheRequestedOrigin)
{
    Progress_Capture log;
    Sheets s;
    GCO_Drawing* d = s.sheet();
    d->extents = Draft_Extents{{5, 5}, {15, 25}};
    const int text = s.point(6, 6, 1, GCO_REALM_DRAWING, 7);
    const int v = s.view(3, 0, 0, 50, 50, 100, 200);
    const int off_sheet = s.point(6, 6, 1, GCO_REALM_DRAWING, 8);
    EXPECT_EQ(reset_drawing_origins(&s.m.block, 0, 0), 0);
    const GCO_Point* p = s.m.record<GCO_Point>(text);
    EXPECT_EQ(p->x, 1.0);
    EXPECT_EQ(p->y, 1.0);
    EXPECT_EQ(p->z, 1.0);
    EXPECT_EQ(s.m.record<GCO_Point>(off_sheet)->x, 6.0);
    expect_extents(s.extents_of(v), -5, -5, 45, 45);
    EXPECT_EQ(s.m.record<GCO_View>(v)->model_origin.x, 95.0);
    expect_extents(d->extents, 0, 0, 10, 20);
    // Within 1e-6 of the target nothing moves; another target moves the sheet onto it once.
    EXPECT_EQ(reset_drawing_origins(&s.m.block, 1e-7, 0), 0);
    EXPECT_EQ(p->x, 1.0);
    EXPECT_EQ(reset_drawing_origins(&s.m.block, 100, 0), 0);
    EXPECT_EQ(reset_drawing_origins(&s.m.block, 100, 0), 0);
    EXPECT_EQ(p->x, 101.0);
    expect_extents(d->extents, 100, 0, 110, 20);
    // An entity on the sheet that cannot be moved is reported and fails the run.
    const int group = s.m.add(GCO_GROUP, create_detail(-2), GCO_REALM_DRAWING, 7);
    run_status.write_status = 0;
    const std::string said = log.written([&] { reset_drawing_origins(&s.m.block, 0, 0); });
    EXPECT_EQ(said, "Error in transformation for id " + std::to_string(group) +
                        " (type 45) to reset drawing origin (dwg id 0)\n");
    EXPECT_EQ(run_status.write_status, 1);
    run_status.write_status = 0;
}
