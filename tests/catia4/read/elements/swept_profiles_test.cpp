// Swept profile elements through the read driver: the str element (a
// polygon extruded along a vector) and the element of type 165 (a rectangle
// extruded along its normal or turned about an axis in its plane).
#include <cmath>

#include "gco/attributes/named_attributes.h"
#include "gco/store/contours.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

constexpr int STR_TYPE = 18, GPR_BYTE = 24, GPR_STYPE = 101;
constexpr int FIRST_FORM = 11886, SECOND_FORM = 11915;

// A str element: start O, end E, first axis U and the profile points (s, t).
uint32_t add_str(Catia4Builder& b, const std::vector<double>& o, const std::vector<double>& e,
                 const std::vector<double>& u, const std::vector<std::pair<double, double>>& points,
                 const std::string& ident = "")
{
    Bytes geometry(168, 0);
    std::vector<double> oeu = o;
    oeu.insert(oeu.end(), e.begin(), e.end());
    oeu.insert(oeu.end(), u.begin(), u.end());
    for (size_t k = 0; k < oeu.size(); ++k)
        put_model_double(geometry, 48 + 8 * k, oeu[k], b.flavour);
    Bytes pairs(40 + 16 * points.size(), 0);
    put_be16(pairs, 32, static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        put_model_double(pairs, 40 + 16 * i, points[i].first, b.flavour);
        put_model_double(pairs, 48 + 16 * i, points[i].second, b.flavour);
    }
    Catia4Entry entry = typed(STR_TYPE);
    entry.flags = 0x04;
    std::vector<Catia4SubRecord> subs = {{2, geometry}, {41, pairs}};
    if (!ident.empty()) subs.insert(subs.begin(), {1, catia4_text(ident, b.flavour)});
    return catia4_add_element(b, entry, subs);
}

// A type-165 element: form 1 (P, X, Y) or 2 (P, X, Z), half sizes, length or
// angle, and the distance from the axis.
uint32_t add_gpr(Catia4Builder& b, int form, const std::vector<double>& fields)
{
    Bytes data(form == 1 ? 112 : 120, 0);
    for (size_t k = 0; k < fields.size(); ++k)
        put_model_double(data, 16 + 8 * k, fields[k], b.flavour);
    Catia4Entry entry = typed(GPR_BYTE, GPR_STYPE);
    entry.flags = 0x04;
    return catia4_add_element(b, entry, {{form == 1 ? FIRST_FORM : SECOND_FORM, data}});
}

class Catia4SweptProfileTest : public Catia4DriverTest {
protected:
    const GCO_Psol* psol_of(uint32_t n, int* id) const
    {
        for (int i = 1; i < block.num_ents; ++i)
            if (block.gco_data[i].he_id == static_cast<int>(n) &&
                type_of(&block.gco_data[i]) == GCO_PSOL) {
                *id = i;
                return static_cast<const GCO_Psol*>(block.gco_data[i].entity);
            }
        return nullptr;
    }
    // The start point of each edge of the contour's first domain.
    std::vector<Vec3> edge_starts(const GCO_Cont_Def* c)
    {
        std::vector<Vec3> starts;
        const GCO_Cont_Dom* d = c->sols[0]->doms[0];
        for (int k = 0; k < d->num_curves; ++k) {
            const GCO_Pcurve* p =
                static_cast<const GCO_Pcurve*>(block.gco_data[d->curve_ids[k]].entity);
            starts.push_back(Vec3{p->origin.x + p->points[0], p->origin.y + p->points[1],
                                  p->origin.z + p->points[2]});
        }
        return starts;
    }
};

void expect_near(const Vec3& a, const Vec3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

} // namespace

TEST_F(Catia4SweptProfileTest, StrPolygonExtrudedToItsEnd)
{
    Catia4Builder b = catia4_builder(CATIA4_MAINFRAME);
    const uint32_t str =
        add_str(b, {0, 0, 0}, {0, 0, 10}, {2, 0, 0}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, "BLOCK");
    const uint32_t flat = add_str(b, {0, 0, 0}, {0, 0, 10}, {0, 0, 3}, {{0, 0}, {1, 0}, {1, 1}});
    ASSERT_EQ(read_model(b), 0);
    int id = -1;
    const GCO_Psol* psol = psol_of(str, &id);
    ASSERT_NE(psol, nullptr);
    ASSERT_EQ(psol->prim_type, PSOL_PRISM);
    const GCO_Plswp* s = psol->prim.plswp;
    expect_near(s->direction, Vec3{0, 0, 1});
    EXPECT_DOUBLE_EQ(s->end_dist, 10.0);
    EXPECT_STREQ(s->end_dist_exp, "        10");
    EXPECT_EQ(s->parallel_limits, 1);
    expect_near(s->end_plane.origin, Vec3{0, 0, 10});
    expect_near(s->start_plane.y_axis, Vec3{0, 1, 0});
    ASSERT_EQ(s->contour->sols[0]->doms[0]->num_curves, 4);
    const std::vector<Vec3> starts = edge_starts(s->contour);
    const Vec3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int k = 0; k < 4; ++k) expect_near(starts[k], corners[k]);
    char tag[64];
    ASSERT_EQ(get_tag_attribute(block.gco_data, id, tag, sizeof tag), 0);
    EXPECT_STREQ(tag, "BLOCK");
    // A first axis along the sweep gives no frame: nothing is made.
    EXPECT_EQ(psol_of(flat, &id), nullptr);
    EXPECT_EQ(slot_of(flat), nullptr);
    EXPECT_EQ(run_status.read_status, 1);
}

TEST_F(Catia4SweptProfileTest, RectangleExtrudedOrTurned)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t linear = add_gpr(b, 1, {0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 1, 5});
    const uint32_t turned = add_gpr(b, 2, {0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 1, 90, 10});
    ASSERT_EQ(read_model(b), 0);
    int id = -1;
    const GCO_Psol* first = psol_of(linear, &id);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->prim_type, PSOL_PRISM);
    // Counter-clockwise about Z, from (a, -b).
    const std::vector<Vec3> starts = edge_starts(first->prim.plswp->contour);
    const Vec3 corners[4] = {{2, -1, 0}, {2, 1, 0}, {-2, 1, 0}, {-2, -1, 0}};
    for (int k = 0; k < 4; ++k) expect_near(starts[k], corners[k]);
    expect_near(first->prim.plswp->end_plane.origin, Vec3{0, 0, 5});
    EXPECT_STREQ(first->prim.plswp->end_dist_exp, "5");
    const GCO_Psol* second = psol_of(turned, &id);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->prim_type, PSOL_VASE);
    const GCO_Prswp* r = second->prim.prswp;
    EXPECT_NEAR(r->end_angle, 3.1415926536 / 2, 1e-15);
    EXPECT_STREQ(r->end_angle_exp, "90");
    expect_near(r->axis_dir, Vec3{0, -1, 0});
    // The rectangle is centred 10 along X from the axis point.
    const std::vector<Vec3> around = edge_starts(r->contour);
    expect_near(around[0], Vec3{12, 1, 0});
}
