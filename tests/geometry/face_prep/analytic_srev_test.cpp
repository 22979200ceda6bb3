// Analytic surfaces as surfaces of revolution: the generators, and faces whose
// surfaces are replaced keep describing the same 3D points.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/analytic_srev.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/breps/brep_fixtures.h"

namespace {

const double kPi = std::acos(-1.0);
// Location, reference axis and axis of the analytic surfaces below. Passing &kP.x hands over a
// pointer to the first of three consecutive doubles, so Vec3 has to stay x, y, z without padding.
const Vec3 kP{1, 2, 3}, kA{1, 0, 0}, kZ{0, 0, 1};

// Works only when the generator is a line stored as a GCO_String, because the cast checks nothing.
// Sphere and torus generators are GCO_Conic records and must not be passed here. The returned
// pointer still belongs to s and ends with it.
const double* gen_points(const GCO_Srev* s)
{
    return static_cast<GCO_String*>(s->generator->curve)->sections[0].points;
}

// Distance between the first two points, x y z packed, so it is the whole length only for a
// two-point generator.
double gen_length(const GCO_Srev* s)
{
    const double* p = gen_points(s);
    return std::hypot(std::hypot(p[3] - p[0], p[4] - p[1]), p[5] - p[2]);
}

// An unbounded cylinder gets a finite generator scaled by its radius: 5 * 2.0 = 10, swept through
// a full turn.
TEST(AnalyticSrev, CylinderGeneratorIsFiveRadiiLong)
{
    GCO_Cylinder* c = create_cylinder(3000, 2.0, &kP.x, &kA.x, &kZ.x);
    GCO_Srev* s = nullptr;
    ASSERT_EQ(cylinder_to_srev(c, &s), 0);
    EXPECT_NEAR(gen_length(s), 10.0, 1e-12);
    EXPECT_NEAR(gen_points(s)[0], 3.0, 1e-12); // starts at P + r a
    EXPECT_EQ(s->start_angle, 0.0);
    EXPECT_NEAR(s->end_angle, 2 * kPi, 1e-15);
    free_srevolution(&s);
    free_cylinder(&c);
}

// A narrowing cone (negative angle) reaches its axis after radius / sin(|angle|) along the slant.
// The cap is the plain length 5, not five radii: radius 2 gives 5, not 10. A widening cone never
// meets the axis in that direction and takes the cap directly.
TEST(AnalyticSrev, ConeGeneratorRunsToTheApexCappedAtFive)
{
    struct Case {
        double radius, angle, length;
    };
    const Case cases[] = {
        {1.0, -0.3, 1.0 / std::sin(0.3)}, // 3.3839: ends on the axis
        {2.0, -0.3, 5.0},                 // 6.77 capped
        {1.0, 0.3, 5.0},
    };
    for (const Case& k : cases) {
        GCO_Cone* c = create_cone(3100, k.radius, k.angle, &kP.x, &kA.x, &kZ.x);
        GCO_Srev* s = nullptr;
        ASSERT_EQ(cone_to_srev(c, &s), 0);
        EXPECT_NEAR(gen_length(s), k.length, 1e-12) << k.radius << " " << k.angle;
        free_srevolution(&s);
        free_cone(&c);
    }
    EXPECT_NEAR(1.0 / std::sin(0.3), 3.3839, 1e-4);
}

// A radius of 5e-5 counts as zero, and the conversion writes that zero back into the cone it was
// given, so callers see their input changed.
TEST(AnalyticSrev, ApexConeZeroesItsRadiusAndReversesTheAxis)
{
    GCO_Cone* c = create_cone(3100, 5e-5, -0.3, &kP.x, &kA.x, &kZ.x);
    GCO_Srev* s = nullptr;
    ASSERT_EQ(cone_to_srev(c, &s), 0);
    EXPECT_EQ(c->radius, 0.0);
    // Axis line as two packed points. It starts at z = 3 + 1 = 4 and ends at the cone's location z
    // = 3, so it runs against kZ. The generator then starts on the axis at x = 1, the location
    // itself.
    const double* ax = s->axis->sections[0].points;
    EXPECT_NEAR(ax[2], 4.0, 1e-15);
    EXPECT_NEAR(ax[5], 3.0, 1e-15);
    EXPECT_NEAR(gen_points(s)[0], 1.0, 1e-15);
    EXPECT_NEAR(gen_length(s), 5.0, 1e-12);
    free_srevolution(&s);
    free_cone(&c);
}

TEST(AnalyticSrev, SphereAndTorusCircleRanges)
{
    GCO_Sphere* sp = create_sphere(3200, 3.0, &kP.x, &kA.x, &kZ.x);
    GCO_Srev* s = nullptr;
    ASSERT_EQ(sphere_to_srev(sp, &s), 0);
    // The generator is a circular arc here, so it is read as a conic and not through gen_points. A
    // half circle from pole to pole is enough, as the sweep supplies the rest.
    const GCO_Conic* g = static_cast<GCO_Conic*>(s->generator->curve);
    EXPECT_NEAR(g->start_angle, -kPi / 2, 1e-15);
    EXPECT_NEAR(g->end_angle, kPi / 2, 1e-15);
    EXPECT_NEAR(g->hmajor, 3.0, 1e-15);
    free_srevolution(&s);
    free_sphere(&sp);

    struct Case {
        double R, r, start, end;
    };
    // When |R| < r the tube circle crosses the axis where R + r cos t = 0, and the arc keeps only
    // the part with R + r cos t >= 0. For R = 1, r = 2 that is cos t = -0.5, t = +-2 pi / 3; for R
    // = -1 it is cos t = 0.5, t = +-pi / 3. A ring torus such as R = 3, r = 1 keeps the whole
    // circle from 0.
    const Case cases[] = {
        {2.0, 2.0, -kPi, kPi},
        {2.0001, 2.0, -kPi, kPi}, // within 1.0001 r: horn form
        {3.0, 1.0, 0.0, 2 * kPi},
        {1.0, 2.0, -(kPi - std::acos(0.5)), kPi - std::acos(0.5)},
        {-1.0, 2.0, -std::acos(0.5), std::acos(0.5)},
    };
    for (const Case& k : cases) {
        GCO_Torus* t = create_torus(3300, k.R, k.r, &kP.x, &kA.x, &kZ.x);
        ASSERT_EQ(torus_to_srev(t, &s), 0);
        g = static_cast<GCO_Conic*>(s->generator->curve);
        EXPECT_NEAR(g->start_angle, k.start, 1e-12) << k.R;
        EXPECT_NEAR(g->end_angle, k.end, 1e-12) << k.R;
        free_srevolution(&s);
        free_torus(&t);
    }
    // reference axis along the axis vector: no frame
    GCO_Sphere* bad = create_sphere(3200, 3.0, &kP.x, &kA.x, &kZ.x);
    ASSERT_NE(bad, nullptr);
    bad->reference_axis = kZ;
    // With both vectors equal to (0, 0, 1) no perpendicular direction can be derived. The refusal
    // must also leave the output null, so there is nothing to free.
    EXPECT_EQ(sphere_to_srev(bad, &s), -1);
    EXPECT_EQ(s, nullptr);
    free_sphere(&bad);
}

// 3D points of the face's uv curves on its surface.
std::vector<double> face_points(brep_fixtures::Brep_Model& m, int face_id)
{
    // Samples each uv curve at five parameters and maps them through the face's current surface.
    // The result holds 15 doubles per curve in edge order, so two calls around a conversion can be
    // compared entry by entry.
    const GCO_Face* f = m.rec<GCO_Face>(face_id);
    std::vector<double> out;
    const double t[5] = {0, 0.25, 0.5, 0.75, 1};
    for (size_t k = 0; k < face_entry_count(f); ++k) {
        double uv3[15], uv[10], P[15];
        // EXPECT and not ASSERT, since a fatal assertion needs a function returning void. The
        // curve evaluator yields three doubles per point; the next step drops the third.
        EXPECT_EQ(eval_pcurve_pts(f->edgecurve[k], 5, t, 1, uv3), 0);
        for (int i = 0; i < 5; ++i) uv[2 * i] = uv3[3 * i], uv[2 * i + 1] = uv3[3 * i + 1];
        EXPECT_EQ(eval_surface_pts(m.slots(), f->surfid, 5, uv, P), 0);
        out.insert(out.end(), P, P + 15);
    }
    return out;
}

// The conversion may change the surface's parameters as long as the uv curves change with them, so
// the comparison is made in 3D and not in uv.
TEST(AnalyticSrev, ConvertedFacesKeepTheirPoints)
{
    using namespace brep_fixtures;
    const Vec3 o{0, 0, 0};
    struct Case {
        const char* name;
        Face_Spec spec;
    };
    const Case cases[] = {
        {"cylinder half", cylinder_face(2.0, o, UvBox{-1, 0.5, 3, 0.5 + kPi})},
        {"cylinder full", cylinder_face(2.0, o, UvBox{1, 0, 4, 2 * kPi})},
        {"cone", cone_face(2.0, 0.4, o, UvBox{0.5, 0, 2, 2})},
        {"cone narrowing", cone_face(2.0, -0.3, o, UvBox{0.5, 1, 3, 4})},
        {"apex cone", cone_face(0.0, -0.3, o, UvBox{-4, 1, -1, 3})},
        {"sphere", sphere_face(3.0, o, UvBox{-1, 0.5, 1, 2.5})},
        {"torus", torus_face(5.0, 1.0, o, UvBox{-1, 0.5, 2, 2})},
    };
    for (const Case& c : cases) {
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({c.spec}, &m), 0) << c.name;
        const int face = m.face_ids[0];
        const int surf = m.rec<GCO_Face>(face)->surfid;
        const int type = m.slots()[surf].header->entity_type;
        // Has to be sampled before the conversion, which replaces the surface record under the
        // same id.
        const std::vector<double> before = face_points(m, face);
        // Stays -1 if no branch matches the surface type, so an unhandled type fails the test.
        int rc = -1;
        if (type == GCO_CYLINDER) rc = cylinder_face_to_srev(m.slots(), face, surf);
        if (type == GCO_CONE) rc = cone_face_to_srev(&m.block, face, surf);
        if (type == GCO_SPHERE) rc = sphere_face_to_srev(m.slots(), face, surf);
        if (type == GCO_TORUS) rc = torus_face_to_srev(m.slots(), face, surf);
        ASSERT_EQ(rc, 0) << c.name;
        ASSERT_EQ(m.slots()[surf].header->entity_type, GCO_SREVOLUTION) << c.name;
        const std::vector<double> after = face_points(m, face);
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i)
            ASSERT_NEAR(before[i], after[i], 1e-9) << c.name << " " << i;
    }
}

// A half turn from 0.5 keeps its own limits, 0.5 to 0.5 + pi. A full turn starting at 0.5 is
// normalised to 0 .. 2 pi.
TEST(AnalyticSrev, CylinderFaceAnglesFollowAPartialTurnOnly)
{
    using namespace brep_fixtures;
    struct Case {
        UvBox box;
        double start, end;
    };
    const Case cases[] = {
        {UvBox{0, 0.5, 1, 0.5 + kPi}, 0.5, 0.5 + kPi},
        {UvBox{0, 0.5, 1, 0.5 + 2 * kPi}, 0.0, 2 * kPi},
    };
    for (const Case& c : cases) {
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({cylinder_face(1.0, {0, 0, 0}, c.box)}, &m), 0);
        const int face = m.face_ids[0], surf = m.rec<GCO_Face>(face)->surfid;
        ASSERT_EQ(cylinder_face_to_srev(m.slots(), face, surf), 0);
        const GCO_Srev* s = m.rec<GCO_Srev>(surf);
        EXPECT_NEAR(s->start_angle, c.start, 1e-12);
        EXPECT_NEAR(s->end_angle, c.end, 1e-12);
        // Unlike cylinder_to_srev, which would give 5 for this radius, the face version trims the
        // generator to the face's u range.
        EXPECT_NEAR(gen_length(s), 1.0, 1e-12); // u 0 .. 1 of the face
    }
}

TEST(AnalyticSrev, CylinderFaceWithoutWidthIsRefused)
{
    using namespace brep_fixtures;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({cylinder_face(1.0, {0, 0, 0}, UvBox{0, 0, 1, 1})}, &m), 0);
    const int face = m.face_ids[0], surf = m.rec<GCO_Face>(face)->surfid;
    // every uv curve at u = 0.5: a face of no width
    GCO_Face* f = m.rec<GCO_Face>(face);
    // Curve points take four doubles each, u first, hence the stride. Only u is flattened; the v
    // values keep their spread.
    for (size_t k = 0; k < face_entry_count(f); ++k)
        for (int i = 0; i < f->edgecurve[k]->npoints; ++i) f->edgecurve[k]->points[4 * i] = 0.5;
    EXPECT_EQ(cylinder_face_to_srev(m.slots(), face, surf), -1);
    // A refused conversion must leave the original surface in its slot.
    EXPECT_EQ(m.slots()[surf].header->entity_type, GCO_CYLINDER);
}

} // namespace

namespace {

// Relies on create_string copying the coordinates, because p is gone on return. The caller frees
// the result.
GCO_String* seg(double x0, double y0, double z0, double x1, double y1, double z1)
{
    const double p[6] = {x0, y0, z0, x1, y1, z1};
    return create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END);
}

// The end (1, 0, 1) is closer to the apex than (2, 0, 2), so it moves to the origin and the far
// end keeps its exact x of 2.
TEST(AnalyticSrev, ApexExtensionMovesTheNearerEndOntoTheAxis)
{
    GCO_String* axis = seg(0, 0, 0, 0, 0, 1);
    GCO_String* gen = seg(1, 0, 1, 2, 0, 2); // its line meets the axis at the origin
    GCO_Generator* g = create_generator(GCO_GENERATOR_COPY, GCO_STRING, &gen);
    GCO_Srev* s = create_srevolution(GCO_SREVOLUTION_FULL, 0.0, 2 * kPi, &axis, &g);
    ASSERT_EQ(extend_cone_srev_to_apex(s), 0);
    const double* p = gen_points(s);
    EXPECT_NEAR(std::hypot(std::hypot(p[0], p[1]), p[2]), 0.0, 1e-12);
    EXPECT_EQ(p[3], 2.0);
    // a generator parallel to the axis never meets it
    GCO_String* par = seg(1, 0, 0, 1, 0, 1);
    GCO_Generator* gp = create_generator(GCO_GENERATOR_COPY, GCO_STRING, &par);
    GCO_Srev* t = create_srevolution(GCO_SREVOLUTION_FULL, 0.0, 2 * kPi, &axis, &gp);
    EXPECT_EQ(extend_cone_srev_to_apex(t), -1);
    // The source curves are freed while both surfaces still exist, and one axis served for two
    // surfaces, so each surface has to hold its own copies.
    for (GCO_String** x : {&axis, &gen, &par}) free_string(x);
    free_generator(&g);
    free_generator(&gp);
    free_srevolution(&s);
    free_srevolution(&t);
}

// Slot 0 of the block holds the face and slot 1 its ruled surface; the conversion replaces slot 1
// and rewrites the face's curves to match.
TEST(AnalyticSrev, RuledFaceBecomesAPsurfaceWithItsCurvesMapped)
{
    GCO_Block b{};
    expand_gco_block(&b, 2);
    b.num_ents = 2;
    GCO_String* a = seg(0, 0, 0, 4, 0, 0);
    GCO_String* c = seg(0, 2, 1, 4, 2, 3);
    GCO_Generator* ga = create_generator(GCO_GENERATOR_COPY, GCO_STRING, &a);
    GCO_Generator* gc = create_generator(GCO_GENERATOR_COPY, GCO_STRING, &c);
    GCO_String* corners = seg(0, 0, 0, 4, 2, 3);
    b.gco_data[1].header =
        create_entity_header(GCO_HEADER_FULL, GCO_RSURFACE, 0, 'm', 'y', 'y', 'g');
    b.gco_data[1].entity = create_rsurface(GCO_RSURFACE_FULL, 0, 0, 0.0, 1.0, &corners, &ga, &gc);
    free_string(&a);
    free_string(&c);
    free_string(&corners);
    free_generator(&ga);
    free_generator(&gc);
    UvBox A{};
    surface_uv_box(b.gco_data, 1, &A);
    // a face over the middle of the surface's box
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, 1, 1, 4, 1);
    f->nedges[0] = 4;
    // The face covers the middle half of each parameter range, from 25% to 75%, so its corners lie
    // inside the surface and a wrong mapping of the curves would move them.
    const double u0 = A.umin + 0.25 * (A.umax - A.umin), u1 = A.umin + 0.75 * (A.umax - A.umin);
    const double v0 = A.vmin + 0.25 * (A.vmax - A.vmin), v1 = A.vmin + 0.75 * (A.vmax - A.vmin);
    const double cu[4] = {u0, u1, u1, u0}, cv[4] = {v0, v0, v1, v1};
    for (int k = 0; k < 4; ++k) {
        f->edgeptr[k] = 0;
        f->direction[k] = 1;
        // The modulo closes the loop: curve 3 runs from corner 3 back to corner 0. Each curve
        // therefore starts at corner k, which the check after the conversion depends on.
        f->edgecurve[k] = brep_fixtures::uv_segment(cu[k], cv[k], cu[(k + 1) % 4], cv[(k + 1) % 4]);
    }
    b.gco_data[0].header = create_entity_header(GCO_HEADER_FULL, GCO_FACE, 0, 'm', 'y', 'y', 'g');
    b.gco_data[0].entity = f;
    double before[12], after[12];
    for (int k = 0; k < 4; ++k) {
        const double uv[2] = {cu[k], cv[k]};
        ASSERT_EQ(eval_surface_pts(b.gco_data, 1, 1, uv, before + 3 * k), 0);
    }
    // The corner points must be evaluated before this call, while slot 1 still holds the ruled
    // surface.
    ASSERT_EQ(rsurface_face_to_psurface(b.gco_data, 0, 1), 0);
    ASSERT_EQ(b.gco_data[1].header->entity_type, GCO_PSURFACE);
    for (int k = 0; k < 4; ++k) {
        const GCO_Pcurve* pc = f->edgecurve[k];
        // Curve points are stored relative to the curve's origin, so the origin has to be added to
        // get the real uv of the start point. f is read through the old pointer, which requires
        // the conversion to edit the face in place.
        const double uv[2] = {pc->origin.x + pc->points[0], pc->origin.y + pc->points[1]};
        ASSERT_EQ(eval_surface_pts(b.gco_data, 1, 1, uv, after + 3 * k), 0);
    }
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(before[i], after[i], 1e-9) << i;
    free_gco_block(&b);
}

} // namespace
