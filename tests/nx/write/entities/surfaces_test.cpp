// Surfaces: the B-surface's knots and poles, the revolved feature and its end angle, the swept
// sheet and its refused directrices, planes with their blanking, and the labels by type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "nx/write/entities/entity_writers.h"
#include "nx/write/entities/surfaces.h"
#include "tests/nx/write/entities/entities_test_support.h"

namespace {

using entities_test::has;

// Builds revolutions, tabulated cylinders, planes and one B-surface as records in memory, hands
// them to the writers, and reads back the NX object, the messages or the journal. The fixture's
// builders give small shapes whose results can be worked out by hand. A test that passes a record
// straight to a writer frees it itself, while one put into a slot with add is left there. Faults
// are injected just before the call they are meant for, and count from that moment.
const double PI = 4 * std::atan(1.0);

// Both swept builders wrap their curves in a generator of curve_type 3, the type that goes with a
// string. The tests free just the outer record, so a curve handed to a builder must not be freed a
// second time.
class Surfaces : public entities_test::Entities_Test {
protected:
    // A generator of a straight line from a to b.
    static GCO_Generator* line_generator(const double a[3], const double b[3])
    {
        const double p[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
        GCO_String* s = create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END);
        GCO_Generator* g = create_generator(0);
        g->curve_type = 3;
        g->curve = s;
        return g;
    }

    // Angles are in radians. The generator runs parallel to the Z axis at radius 5 from z 0 to 3,
    // so a full turn would be a cylinder wall.
    static GCO_Srev* srev(double start, double end)
    {
        const double a[3] = {0, 0, 0}, b[3] = {0, 0, 1}, g0[3] = {5, 0, 0}, g1[3] = {5, 0, 3};
        GCO_Srev* s = create_srevolution(0);
        const double axis[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
        s->axis = create_string(GCO_STRING_POINT_ARRAY, 2, axis, GCO_STRING_END);
        s->start_angle = start;
        s->end_angle = end;
        s->generator = line_generator(g0, g1);
        return s;
    }

    // The directrix is a flat list of x, y, z, so six numbers make two points. Its length must be
    // a multiple of three, since the division drops a remainder.
    static GCO_Tcyl* tcyl(const std::vector<double>& directrix)
    {
        const double g0[3] = {0, 0, 0}, g1[3] = {4, 0, 0};
        GCO_Tcyl* t = create_tcylinder(0);
        t->generator = line_generator(g0, g1);
        GCO_String* s =
            create_string(GCO_STRING_POINT_ARRAY, static_cast<int>(directrix.size() / 3),
                          directrix.data(), GCO_STRING_END);
        t->directrix = create_generator(0);
        t->directrix->curve_type = 3;
        t->directrix->curve = s;
        return t;
    }
};

TEST_F(Surfaces, BsurfaceGetsFullNormalisedKnotsAndHomogeneousPolesRowByRow)
{
    // Degree 1 by 2: 2 columns, 3 rows; the first pole weighted.
    const double poles[24] = {0, 0, 0, 0.5, 1, 0, 0, 1, 0, 1, 0, 1,
                              1, 1, 1, 1,   0, 2, 0, 1, 1, 2, 0, 1};
    // The record stores one knot fewer at each end than NX takes: 2 poles of order 2 need 4 knots,
    // 3 poles of order 3 need 6. The writer repeats the ends and scales to 0..1, so u 2, 4 becomes
    // 0, 0, 1, 1 and v 0, 0, 3, 3 becomes 0, 0, 0, 1, 1, 1.
    const double uk[2] = {2, 4}, vk[4] = {0, 0, 3, 3}, origin[3] = {1, 2, 3};
    GCO_Psurface* ps = create_psurface(GCO_PSURFACE_NURBS, 1, 2, 2, 3, poles, 0.0, uk, vk, origin,
                                       0, 0, 1, 0, 0, 0, 0);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_bsurf_ug(ps, &tag), 0);
    Nx_Bsurf_Data d;
    ASSERT_EQ(nx_bsurf_data(tag, &d), 0);
    EXPECT_EQ(d.num_poles_u, 2);
    EXPECT_EQ(d.num_poles_v, 3);
    EXPECT_EQ(d.order_u, 2);
    EXPECT_EQ(d.order_v, 3);
    const double ku[4] = {0, 0, 1, 1}, kv[6] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(d.knots_u[i], ku[i]);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(d.knots_v[i], kv[i]);
    // The origin is added before the weight is multiplied in: (0 + 1, 0 + 2, 0 + 3) times 0.5
    // gives 0.5, 1, 1.5. The last pole starts at index 20 (five poles of four numbers) and is (1,
    // 2, 0) plus the origin with weight 1.
    const double first[4] = {0.5, 1.0, 1.5, 0.5}, last[4] = {2, 4, 3, 1};
    for (int c = 0; c < 4; ++c) {
        EXPECT_DOUBLE_EQ(d.poles[c], first[c]);
        EXPECT_DOUBLE_EQ(d.poles[20 + c], last[c]);
    }
    UF_free(d.knots_u);
    UF_free(d.knots_v);
    UF_free(d.poles);

    // The fault hits the first call after injection, although the same function has already run
    // above. The tag still holds the good surface, so the null check shows that a refusal clears
    // it.
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_bsurf=ifail:947004@1"), 0);
    const std::string text = messages([&] { EXPECT_EQ(create_bsurf_ug(ps, &tag), -1); });
    EXPECT_TRUE(has(text, "Error 947004 creating bsurf data - "));
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(run_status.write_status, 0);
    free_psurface(&ps);
}

TEST_F(Surfaces, SrevEndJustOverAFullTurnIsRevolvedToAFullTurn)
{
    struct Case {
        double degrees, written;
    };
    // The snap has two edges: 360.005 is pulled down to 360, while 360.02 is too far over and 360
    // + 5e-8 too close to be touched. The comparison tolerance of 1e-9 is fine enough to tell that
    // last case from a plain 360.
    for (const Case& c : {Case{360.005, 360}, Case{360.02, 360.02}, Case{360.0, 360.0},
                          Case{360 + 5e-8, 360 + 5e-8}, Case{90, 90}}) {
        EXPECT_NEAR(srev_end_degrees(c.degrees * PI / 180), c.written, 1e-9) << c.degrees;
    }

    GCO_Srev* s = srev(0, 360.005 * PI / 180);
    // Emptied first, so that the angle found in the journal below can only come from this
    // revolution.
    nx_journal_clear();
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_srev_ug(s, &tag), 0);
    EXPECT_EQ(type_of(tag), UF_feature_type);
    EXPECT_EQ(count_of(UF_line_type), 0); // the generator went with the list
    EXPECT_TRUE(has(nx_journal_text(), "360.000000")) << nx_journal_text();
    free_srevolution(&s);

    // A pcurve generator is left to the caller's conversion; an unknown one refused.
    GCO_Srev* p = srev(0, PI);
    free_generator(&p->generator);
    p->generator = create_generator(0);
    p->generator->curve_type = 6;
    p->generator->curve = nurbs(1, {0, 0, 0, 1, 1, 0, 0, 1}, {0, 1});
    // This result differs from the plain -1 so that a caller can tell a generator to convert from
    // one that cannot be written.
    EXPECT_EQ(create_srev_ug(p, &tag), NX_SREV_PCURVE_GENERATOR);
    p->generator->curve_type = 1;
    const std::string text = messages([&] { EXPECT_EQ(create_srev_ug(p, &tag), -1); });
    EXPECT_TRUE(has(text, "Srev unsupported generator type 1\n"));
    EXPECT_TRUE(has(text, "Failure to create srev generator curve\n"));
    // The curve is still the pcurve made above, so its matching type is put back before the record
    // is freed.
    p->generator->curve_type = 6;
    free_srevolution(&p);
}

TEST_F(Surfaces, TcylIsSweptAlongItsDirectrixAndOtherDirectricesAreRefused)
{
    GCO_Tcyl* t = tcyl({0, 0, 0, 0, 0, 7});
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_tcyl_ug(t, &tag), 0);
    EXPECT_EQ(type_of(tag), UF_solid_type);
    int body = 0;
    ASSERT_EQ(UF_MODL_ask_body_type(tag, &body), 0);
    EXPECT_EQ(body, NX_BODY_TYPE_SHEET);
    EXPECT_EQ(count_of(UF_line_type), 0);
    free_tcylinder(&t);

    struct Case {
        std::vector<double> directrix;
        const char* message;
    };
    // Three points still count as one segment but are not a straight sweep, and a length of 5e-5
    // falls under the minimum. The tag enters the first case with the good sheet's value, so the
    // null check proves it is reset.
    for (const Case& c :
         {Case{{0, 0, 0, 0, 0, 1, 0, 1, 1},
               "Tcyl unsupported directrix definition nsegs 1 nlocs 3\n"},
          Case{{0, 0, 0, 0, 0, 5e-5}, "Tcyl - length of tcyl too small (0.000050)\n"}}) {
        GCO_Tcyl* bad = tcyl(c.directrix);
        const std::string text = messages([&] { EXPECT_EQ(create_tcyl_ug(bad, &tag), -1); });
        EXPECT_TRUE(has(text, c.message)) << text;
        EXPECT_EQ(tag, NULL_TAG);
        free_tcylinder(&bad);
    }
}

TEST_F(Surfaces, PlaneThroughItsThreePointsBlankedOnlyWithTheSwitchAndQex)
{
    const double org[3] = {1, 1, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    GCO_Plane* p = create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_plane_ug(p, &tag), 0);
    EXPECT_EQ(type_of(tag), UF_plane_type);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(tag, &props), 0);
    EXPECT_EQ(props.blank_status, UF_OBJ_NOT_BLANKED);

    // The variable has no effect until the environment is read again, so the read must follow
    // setenv.
    setenv("KW_BLANK_PLANES", "1", 1);
    read_nx_write_environment();
    nx_write_settings.qex = 1;
    ASSERT_EQ(create_plane_ug(p, &tag), 0);
    ASSERT_EQ(UF_OBJ_ask_display_properties(tag, &props), 0);
    EXPECT_EQ(props.blank_status, UF_OBJ_BLANKED);
    int found = 0;
    EXPECT_EQ(UF_ATTR_find_attribute(tag, UF_ATTR_null, "KW_BLANKED", &found), 0);
    EXPECT_NE(found, 0);

    // Three points in a line give no plane.
    const double same[3] = {2, 0, 0};
    // The points are (1, 1, 0) and twice (2, 0, 0). The record still carries the normal 0, 0, 1,
    // so the failure shows that the plane is made from the points and not from its coefficients.
    GCO_Plane* flat = create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, same, same);
    EXPECT_EQ(create_plane_ug(flat, &tag), -1);
    EXPECT_EQ(tag, NULL_TAG);
    free_plane(&p);
    free_plane(&flat);
}

TEST_F(Surfaces, SurfaceOfASlotIsMadeByItsTypeWithItsLabel)
{
    const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const int plane = add(GCO_PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v));
    const int tc = add(GCO_TCYLINDER, tcyl({0, 0, 0, 0, 0, 2}));
    const int sr = add(GCO_SREVOLUTION, srev(0, PI));
    const int point = add_point(0, 0, 0);
    struct Case {
        int id;
        const char* label;
        int result;
    };
    for (const Case& c : {Case{plane, "plane", 0}, Case{tc, "tcyl", 0}, Case{sr, "srev", 0},
                          Case{point, " ", -1}}) {
        // Preset to a value no case expects, so the point's single blank proves that the label is
        // written even when the surface is refused.
        char label[16] = "x";
        tag_t tag = NULL_TAG;
        EXPECT_EQ(create_surface_ug(&slot(c.id), label, sizeof label, &tag), c.result);
        EXPECT_STREQ(label, c.label);
    }
}

} // namespace
