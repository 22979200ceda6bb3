// Drafts, views and 2D geometry written in both flavours, the model closed
// and read back by the CATIA V4 reader with drafting on: the same names,
// boxes, scales and curves.
#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/reader_settings.h"
#include "catia4/write/drafting/drawings.h"
#include "catia4/write/drafting/geometry_2d.h"
#include "gco/store/curve_records.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;

// Writes a drawing with two views, two arcs, an ellipse and a trimmed spline, closes the model,
// reads it back and compares the result with the input. The views and the drawing are written
// first, because that call fills the view table which the geometry writer then needs. Each written
// slot keeps its element number in tg_id, and the reader reports the same number in he_id, which
// is how a curve is paired with its read copy. Curves are compared by evaluated points where the
// reader may describe the same shape differently.
const double kPi = 4.0 * std::atan(1.0);

class DraftRoundTrip : public DraftingReadBackTest, public ::testing::WithParamInterface<bool> {
protected:
    std::vector<const GCO_Data*> of_type(int type)
    {
        // A vector of GCO_Data* does not convert to a vector of const GCO_Data*, so the pointers
        // are copied over; the records themselves are not.
        const std::vector<GCO_Data*> read = read_of_type(type);
        return std::vector<const GCO_Data*>(read.begin(), read.end());
    }
    const GCO_Data* read_slot(int32_t element) const
    {
        // Slots without a header are passed over, so a null result means that no filled slot
        // carries this element number.
        for (int i = 0; i < read_block.num_ents; ++i)
            if (read_block.gco_data[i].he_id == element && read_block.gco_data[i].header)
                return &read_block.gco_data[i];
        return nullptr;
    }
};

// Builds a full-size arc in the z = 0 plane from zeroed memory, so fields not set here are 0. The
// mirrored form uses diag(1, -1, -1), a half turn about x that keeps the axes right-handed, and
// stores the centre with y negated to match: (30, 20) is kept as (30, -20). Its angles then run
// the other way round in the plane.
GCO_Conic* circle(double cx, double cy, double r, double a0, double a1, bool mirrored)
{
    auto* c = static_cast<GCO_Conic*>(std::calloc(1, sizeof(GCO_Conic)));
    c->record_type = 2;
    c->type = 'a';
    c->vertex = Vec3{cx, mirrored ? -cy : cy, 0};
    c->hmajor = c->hminor = r;
    c->start_angle = a0;
    c->end_angle = a1;
    c->orient.m[0][0] = 1;
    c->orient.m[1][1] = mirrored ? -1 : 1;
    c->orient.m[2][2] = mirrored ? -1 : 1;
    return c;
}

// Points of a conic in the plane (x, y) at n parameters through its range.
std::vector<Vec3> conic_points(const GCO_Conic* c, int n = 9)
{
    std::vector<double> t(n), p(3 * size_t(n));
    // Parameters are fractions of the conic's range, from 0 to 1 inclusive, so n must be at least
    // 2. With n = 9 the step is 1/8.
    for (int i = 0; i < n; ++i) t[i] = i / double(n - 1);
    EXPECT_EQ(eval_conic_pts(c, n, t.data(), 1, p.data()), 0);
    std::vector<Vec3> out;
    for (int i = 0; i < n; ++i) out.push_back({p[3 * i], p[3 * i + 1], 0});
    return out;
}

TEST_P(DraftRoundTrip, TheReaderFindsTheDraftsViewsAndGeometry)
{
    catia_write_settings.drafting_mode = 1;
    open(GetParam());
    Block block;
    const int v_named = block.add(GCO_VIEW, make_view("FRONT", 11, {{-50, -30}, {50, 30}}, 2.0));
    const int v_plain = block.add(GCO_VIEW, make_view("", 12, {{0, 0}, {100, 80}}, 0.5));
    // The drawing names its views by he_id, so both views must already have their slots in the
    // block.
    const int d = block.add(
        GCO_DRAWING,
        make_drawing("SHEET_A", 1, {block.slots()[v_named].he_id, block.slots()[v_plain].he_id}));
    std::vector<Drawing_View_Entry> table;
    int n = 0;
    ASSERT_EQ(put_drawing_catia(1, d, block.slots(), block.count(), 0, &n, &table), 0);

    const int c1 = block.add(GCO_CONIC, circle(10, 20, 5, 0, kPi / 2, false));
    const int c2 = block.add(GCO_CONIC, circle(30, 20, 4, 0.5, 2.0, true));
    auto* e = static_cast<GCO_Conic*>(std::calloc(1, sizeof(GCO_Conic)));
    e->record_type = 2;
    e->type = 'e';
    e->vertex = Vec3{50, 40, 0};
    e->hmajor = 8;
    e->hminor = 3;
    e->theta = 0;
    e->start_angle = 0;
    e->end_angle = 2 * kPi;
    for (int i = 0; i < 3; ++i) e->orient.m[i][i] = 1;
    const int el = block.add(GCO_CONIC, e);
    const double poles[28] = {0, 0, 0,  1,  10, 20, 0,  1,  30, 30, 0,  1,  40, 0,
                              0, 1, 60, 10, 0,  1,  70, 40, 0,  1,  90, 20, 0,  1};
    GCO_Pcurve* spline = create_pcurve(700, 3, 7, poles);
    spline->trim = 1;
    spline->extents[0] = 1.5;
    spline->extents[1] = 3.25;
    const int sp = block.add(GCO_PCURVE, spline);
    for (int id : {c1, c2, el, sp})
        ASSERT_EQ(wr_2d_geometry_catia(&block.block, id, n - 1, table.data()), 0);
    ASSERT_EQ(close_model(), 0);
    ASSERT_EQ(read_back(), 0) << captured();

    // The model's own draft master and the drawing's draft.
    std::vector<std::string> drafts;
    for (const GCO_Data* s : of_type(GCO_DRAWING))
        drafts.push_back(static_cast<const GCO_Drawing*>(s->entity)->name);
    // The whole list is compared, so the order counts and an extra draft would fail.
    EXPECT_EQ(drafts, std::vector<std::string>({"*DRAFT", "SHEET_A"}));
    const auto views = of_type(GCO_VIEW);
    std::vector<std::string> names;
    int matched = 0;
    for (const GCO_Data* v : views) {
        const auto* view = static_cast<const GCO_View*>(v->entity);
        names.push_back(view->name ? view->name : "");
        // Views are matched by element number because a name may be empty. Table row 1 is the view
        // with scale 2 and row 2 the one with scale 0.5.
        if (v->he_id == table[1].view_element) {
            ++matched;
            EXPECT_NEAR(view->scale.x, 2.0, 1e-6);
            EXPECT_NEAR(view->extents.min_extent.x, -50, 1e-4);
            EXPECT_NEAR(view->extents.max_extent.y, 30, 1e-4);
        }
        if (v->he_id == table[2].view_element) {
            ++matched;
            EXPECT_EQ(names.back(), "");
            EXPECT_NEAR(view->scale.x, 0.5, 1e-6);
            EXPECT_NEAR(view->extents.max_extent.x, 100, 1e-4);
        }
    }
    // The checks above sit inside conditions and would pass silently if a view were absent, so the
    // count proves that both were met.
    EXPECT_EQ(matched, 2);
    EXPECT_NE(std::find(names.begin(), names.end(), "FRONT"), names.end());
    // The expected arcs are built afresh and are not in the block, so the loop frees them itself.
    for (const auto& [id, written] : {std::pair{c1, circle(10, 20, 5, 0, kPi / 2, false)},
                                      std::pair{c2, circle(30, 20, 4, 0.5, 2.0, true)}}) {
        const GCO_Data* s = read_slot(block.slots()[id].tg_id);
        ASSERT_NE(s, nullptr) << id;
        const auto* c = static_cast<const GCO_Conic*>(s->entity);
        EXPECT_NEAR(c->hmajor, written->hmajor, 1e-9);
        const std::vector<Vec3> a = conic_points(written), b = conic_points(c);
        // The same arc, maybe run the other way.
        const bool same = std::hypot(a[0].x - b[0].x, a[0].y - b[0].y) < 1e-6;
        for (size_t i = 0; i < a.size(); ++i) {
            const Vec3& q = same ? b[i] : b[a.size() - 1 - i];
            EXPECT_NEAR(a[i].x, q.x, 1e-6) << id << " " << i;
            EXPECT_NEAR(a[i].y, q.y, 1e-6) << id << " " << i;
        }
        std::free(written);
    }
    const GCO_Data* es = read_slot(block.slots()[el].tg_id);
    ASSERT_NE(es, nullptr);
    const auto* er = static_cast<const GCO_Conic*>(es->entity);
    EXPECT_EQ(er->type, 'e');
    EXPECT_NEAR(er->hmajor, 8, 1e-9);
    EXPECT_NEAR(er->hminor, 3, 1e-9);
    const GCO_Data* ss = read_slot(block.slots()[sp].tg_id);
    ASSERT_NE(ss, nullptr);
    auto* sr = static_cast<GCO_Pcurve*>(ss->entity);
    // The trimmed B-spline from t = 1.5 to 3.25 of the written one.
    double t0 = 1.5, p0[3], q0[3], t1 = 3.25, p1[3], q1[3];
    ASSERT_EQ(eval_pcurve_pts(spline, 1, &t0, 0, p0), 0);
    ASSERT_EQ(eval_pcurve_pts(spline, 1, &t1, 0, p1), 0);
    // The read spline may be trimmed or cut down to the piece. Untrimmed, it runs from the first
    // knot to the last, at index npoints + degree - 2: 7 poles of degree 3 would give index 8.
    double r0 = sr->trim == 1 ? sr->extents[0] : sr->knots[0];
    double r1 = sr->trim == 1 ? sr->extents[1] : sr->knots[sr->npoints + sr->degree - 2];
    ASSERT_EQ(eval_pcurve_pts(sr, 1, &r0, 0, q0), 0);
    ASSERT_EQ(eval_pcurve_pts(sr, 1, &r1, 0, q1), 0);
    // Only the end points are compared, since the two splines need not share a parameter range.
    EXPECT_NEAR(p0[0], q0[0], 1e-6);
    EXPECT_NEAR(p0[1], q0[1], 1e-6);
    EXPECT_NEAR(p1[0], q1[0], 1e-6);
    EXPECT_NEAR(p1[1], q1[1], 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Flavours, DraftRoundTrip, ::testing::Bool());

} // namespace
