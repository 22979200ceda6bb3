// Datum planes, trace lines and PMI objects without data: made by the creation calls, read
// through the class interface as kept (corners by hand), every refusal a status or an
// NXException that changes nothing, every call journalled and its faults injected by name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Runs f and turns an NXException into its error code. A result of 0 means f returned normally,
// which is how the last test shows that a call works again once its fault is used up. Other
// exception types pass through and fail the test.
template <typename F>
int code_of(F&& f)
{
    try {
        f();
    } catch (const NXOpen::NXException& e) {
        return e.ErrorCode();
    }
    return 0;
}

// The normal may have any length, and size is half the side of the displayed square, so size 5
// gives sides of 10. EXPECT records a refused creation but does not stop the caller, which goes on
// with the tag the call left.
tag_t datum_plane(double ox, double oy, double oz, double nx, double ny, double nz, double size)
{
    const double origin[3] = {ox, oy, oz}, normal[3] = {nx, ny, nz};
    tag_t t = NULL_TAG;
    EXPECT_EQ(nx_create_datum_plane(origin, normal, size, &t), 0);
    return t;
}

// Gives null when the tag belongs to an object of another class, but throws for a deleted tag
// because NXObjectManager::Get does. Callers that use the result unchecked must pass a live datum
// plane.
NXOpen::DatumPlane* plane_object(tag_t t)
{
    return dynamic_cast<NXOpen::DatumPlane*>(NXOpen::NXObjectManager::Get(t));
}

// As a vector, a point can be compared whole with == or read by coordinate index.
std::vector<double> xyz(const NXOpen::Point3d& p)
{
    return {p.X, p.Y, p.Z};
}

tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
{
    UF_CURVE_line_t l{{x0, y0, z0}, {x1, y1, z1}};
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
    return t;
}

// An arc names a matrix object for its orientation, so this has to exist before
// UF_CURVE_create_arc. The trace line test also uses the tag as a live object that is not a curve.
tag_t identity_matrix()
{
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CSYS_create_matrix(m, &t), 0);
    return t;
}

class NxDatumPlanes : public Nx_Test {};

TEST_F(NxDatumPlanes, APlaneKeepsItsOriginAndUnitNormalAndTakesItsDisplay)
{
    new_part("plane.prt");
    const tag_t t = datum_plane(1, 2, 3, 0, 0, 2, 10); // the normal made unit
    int type = 0, subtype = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(t, &type, &subtype), 0);
    EXPECT_EQ(type, UF_datum_plane_type);
    EXPECT_EQ(subtype, NX_fixed_datum_plane_subtype);
    NXOpen::DatumPlane* p = plane_object(t);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(plane_object(t), p) << "the same object each time";
    EXPECT_EQ(xyz(p->Origin()), (std::vector<double>{1, 2, 3}));
    const NXOpen::Vector3d n = p->Normal();
    EXPECT_EQ((std::vector<double>{n.X, n.Y, n.Z}), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(p->Color(), NX_DEFAULT_COLOR);
    EXPECT_EQ(p->Layer(), NX_DEFAULT_WORK_LAYER);
    EXPECT_FALSE(p->IsBlanked());
    // The display is set through the tag and read back through p, which was fetched before the
    // change. The object must therefore answer from the part's current data; a copy taken at
    // creation would still give the defaults checked above.
    ASSERT_EQ(UF_OBJ_set_color(t, 36), 0);
    ASSERT_EQ(UF_OBJ_set_layer(t, 61), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(t, UF_OBJ_BLANKED), 0);
    EXPECT_EQ(p->Color(), 36);
    EXPECT_EQ(p->Layer(), 61);
    EXPECT_TRUE(p->IsBlanked());
    // Read after all the calls, since a name can be found only once its call has been made. The
    // search proves that the names are present, not their order or number.
    const std::string journal = nx_journal_text();
    for (const char* name : {"nx_create_datum_plane", "NXOpen::DatumPlane::Origin",
                             "NXOpen::DatumPlane::Normal", "NXOpen::DatumPlane::Color",
                             "NXOpen::DatumPlane::Layer", "NXOpen::DatumPlane::IsBlanked"})
        EXPECT_NE(journal.find(name), std::string::npos) << name;
}

// The square of half side s about the origin: u the in-plane unit of the absolute axis least
// along the normal, the second side along n x u.
TEST_F(NxDatumPlanes, CornersAreTheSquareOfTheDisplaySizeAnticlockwiseAboutTheNormal)
{
    new_part("corners.prt");
    struct Case {
        double origin[3], normal[3], size;
        // In the order the method gives them: -u-v, +u-v, +u+v and -u+v from the origin, times the
        // half side, where v = n x u.
        double corners[4][3];
    };
    // In the first case s = 5, so corner 1 is (1-5, 2-5, 3) = (-4, -3, 3) and corner 3 is (6, 7,
    // 3). In the last, (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8); corner 1 is then -10u -
    // 10v = (-10, -8, 6).
    const Case cases[] = {
        // Normal Z: u = X, n x u = Y.
        {{1, 2, 3}, {0, 0, 1}, 5, {{-4, -3, 3}, {6, -3, 3}, {6, 7, 3}, {-4, 7, 3}}},
        // Normal X: X is along it, u = Y, n x u = Z.
        {{5, 0, 0}, {1, 0, 0}, 2, {{5, -2, -2}, {5, 2, -2}, {5, 2, 2}, {5, -2, 2}}},
        // Normal -Z: u = X, n x u = -Y.
        {{0, 0, 0}, {0, 0, -1}, 1, {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}}},
        // Normal (0, 3, 4)/5: u = X, n x u = (0, 0.8, -0.6).
        {{0, 0, 0}, {0, 3, 4}, 10, {{-10, -8, 6}, {10, -8, 6}, {10, 8, -6}, {-10, 8, -6}}},
    };
    for (const Case& k : cases) {
        const tag_t t = datum_plane(k.origin[0], k.origin[1], k.origin[2], k.normal[0], k.normal[1],
                                    k.normal[2], k.size);
        NXOpen::Point3d c[4];
        plane_object(t)->GetCornerPoints(&c[0], &c[1], &c[2], &c[3]);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(xyz(c[i])[j], k.corners[i][j], 1e-12)
                    << "normal " << k.normal[0] << "," << k.normal[1] << "," << k.normal[2]
                    << " corner " << i + 1 << " coordinate " << j;
    }
    // A slanted normal: corners on the plane, sides 2 s, the turn anticlockwise about n.
    const double s = 3, r = 1 / std::sqrt(3.0);
    const tag_t t = datum_plane(1, 1, 1, 1, 1, 1, s);
    NXOpen::Point3d c[4];
    plane_object(t)->GetCornerPoints(&c[0], &c[1], &c[2], &c[3]);
    for (int i = 0; i < 4; ++i) {
        // Three corners in a row, wrapping round: for i = 3 they are corners 4, 1 and 2, so the
        // closing side is measured as well.
        const std::vector<double> a = xyz(c[i]), b = xyz(c[(i + 1) % 4]), d = xyz(c[(i + 2) % 4]);
        // The dot product of (corner - origin) with the unit normal, which is the corner's
        // distance from the plane.
        EXPECT_NEAR(((a[0] - 1) + (a[1] - 1) + (a[2] - 1)) * r, 0, 1e-12) << "on the plane";
        EXPECT_NEAR(std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]), 2 * s, 1e-12);
        const double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double f[3] = {d[0] - b[0], d[1] - b[1], d[2] - b[2]};
        // The triple product (e x f) . n of two sides that follow each other. With sides of 6 at a
        // right angle it is 36 = 4 * 3 * 3; a clockwise turn would give -36 and a skewed corner
        // less than 36, so one number checks both the angle and the sense.
        const double turn = (e[1] * f[2] - e[2] * f[1]) * r + (e[2] * f[0] - e[0] * f[2]) * r +
                            (e[0] * f[1] - e[1] * f[0]) * r;
        EXPECT_NEAR(turn, 4 * s * s, 1e-9) << "anticlockwise at corner " << i + 1;
    }
}

TEST_F(NxDatumPlanes, BadPlanesAreRefusedAndMakeNothing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    // 7 is neither a tag made here nor NULL_TAG, so it shows whether a call has written to its
    // output.
    tag_t t = 7;
    // Has to come before new_part, as it needs a session in which no part is the work part.
    EXPECT_EQ(nx_create_datum_plane(o, z, 1, &t), NX_status_no_work_part);
    const tag_t part = new_part("bad.prt");
    struct Case {
        double origin[3], normal[3], size;
    };
    // One value is bad in each case, so the refusal has a single cause. In the last two the inputs
    // are finite, but 1e308 + 1e308 passes the largest double, about 1.8e308.
    const Case cases[] = {{{0, 0, 0}, {0, 0, 0}, 1},
                          {{0, 0, 0}, {nan, 0, 1}, 1},
                          {{0, 0, 0}, {inf, 0, 0}, 1},
                          {{0, 0, 0}, {0, 0, 1}, 0},
                          {{0, 0, 0}, {0, 0, 1}, -1},
                          {{0, 0, 0}, {0, 0, 1}, inf},
                          {{0, 0, 0}, {0, 0, 1}, nan},
                          {{nan, 0, 0}, {0, 0, 1}, 1},
                          {{0, inf, 0}, {0, 0, 1}, 1},
                          // A square beyond the doubles: its corners would be infinite.
                          {{1e308, 0, 0}, {0, 0, 1}, 1e308},
                          {{-1e308, 0, 0}, {0, 1, 0}, 1e308}};
    for (const Case& k : cases) {
        // Set again for each case; otherwise the NULL_TAG left by the case before would satisfy
        // the check on t.
        t = 7;
        const int status = nx_create_datum_plane(k.origin, k.normal, k.size, &t);
        EXPECT_EQ(status, NX_status_bad_value) << k.normal[0] << " size " << k.size;
        EXPECT_EQ(t, NULL_TAG);
    }
    EXPECT_EQ(nx_create_datum_plane(nullptr, z, 1, &t), NX_status_null_argument);
    EXPECT_EQ(nx_create_datum_plane(o, nullptr, 1, &t), NX_status_null_argument);
    EXPECT_EQ(nx_create_datum_plane(o, z, 1, nullptr), NX_status_null_argument);
    // Cycling from NULL_TAG gives the first object of the type, so NULL_TAG coming back means that
    // none of the refused calls left a plane in the part.
    tag_t cycled = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_datum_plane_type, &cycled), 0);
    EXPECT_EQ(cycled, NULL_TAG);

    // Normals far from unit length keep their direction.
    struct Unit {
        double normal[3], unit[3];
    };
    const double h = std::sqrt(0.5);
    // Squaring these components fails: 1e-320 squared underflows to 0 and 1e300 squared overflows
    // to infinity. 1e-320 is also only about 2024 steps of the smallest double, so a length taken
    // at that scale is too coarse for the 1e-15 checks; the components have to be scaled before
    // the length is taken.
    for (const Unit& k : {Unit{{1e-320, 0, 0}, {1, 0, 0}}, Unit{{1e-320, -1e-320, 0}, {h, -h, 0}},
                          Unit{{1e300, 1e300, 0}, {h, h, 0}}, Unit{{0, -3, 4}, {0, -0.6, 0.8}}}) {
        // ASSERT and not EXPECT, because the next line uses the plane without a null check.
        ASSERT_EQ(nx_create_datum_plane(o, k.normal, 1, &t), 0) << k.normal[0];
        const NXOpen::Vector3d n = plane_object(t)->Normal();
        EXPECT_NEAR(n.X, k.unit[0], 1e-15) << k.normal[0];
        EXPECT_NEAR(n.Y, k.unit[1], 1e-15) << k.normal[0];
        EXPECT_NEAR(n.Z, k.unit[2], 1e-15) << k.normal[0];
    }
}

// A stale plane, an object of another kind taken for a plane and null corner pointers throw.
TEST_F(NxDatumPlanes, MethodsThrowForStaleTagsOtherKindsAndNullPointers)
{
    new_part("stale.prt");
    const tag_t t = datum_plane(0, 0, 0, 0, 0, 1, 1);
    NXOpen::DatumPlane* p = plane_object(t);
    NXOpen::Point3d c[4];
    // Marks the first output. The third pointer is the null one, so a method that wrote its
    // outputs as it went would already have changed this value before finding it.
    c[0].X = 7;
    EXPECT_EQ(code_of([&] { p->GetCornerPoints(&c[0], &c[1], nullptr, &c[3]); }),
              NX_status_null_argument);
    EXPECT_EQ(c[0].X, 7);
    const tag_t l = line(0, 0, 0, 1, 0, 0);
    // Built directly on a line's tag, past the manager that would have chosen the class by type.
    // Construction accepts it, so the type check has to happen in each method call.
    const NXOpen::DatumPlane not_a_plane(l);
    EXPECT_EQ(code_of([&] { not_a_plane.Normal(); }), NX_status_wrong_type);
    EXPECT_EQ(code_of([&] { not_a_plane.Color(); }), NX_status_wrong_type);
    const NXOpen::AutomaticTraceline not_a_traceline(l);
    EXPECT_EQ(code_of([&] { not_a_traceline.AskShape(); }), NX_status_wrong_type);
    // p is used after its plane is deleted: the object stays callable and reports the stale tag by
    // throwing. Get, further down, throws as well and does not return null.
    ASSERT_EQ(UF_OBJ_delete_object(t), 0);
    EXPECT_EQ(code_of([&] { p->Origin(); }), NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { p->Normal(); }), NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { p->Color(); }), NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { p->Layer(); }), NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { p->IsBlanked(); }), NX_status_bad_tag);
    EXPECT_EQ(code_of([&] { p->GetCornerPoints(&c[0], &c[1], &c[2], &c[3]); }), NX_status_bad_tag);
    EXPECT_EQ(c[0].X, 7);
    EXPECT_EQ(code_of([&] { NXOpen::NXObjectManager::Get(t); }), NX_status_bad_tag);
}

TEST_F(NxDatumPlanes, ATraceLineShowsACurveOfItsPartAndKeepsItAlive)
{
    const tag_t part = new_part("trace.prt");
    const tag_t m = identity_matrix();
    UF_CURVE_arc_t a;
    a.matrix_tag = m;
    a.end_angle = 1;
    a.radius = 2;
    tag_t arc = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_arc(&a, &arc), 0);
    // Order 2 with 2 poles takes 2 + 2 = 4 knots, and a pole is four numbers x, y, z, weight,
    // which makes 8.
    const double k[4] = {0, 0, 1, 1}, poles[8] = {0, 0, 0, 1, 1, 0, 0, 1};
    tag_t spline = NULL_TAG;
    int kf = 0, pf = 0;
    ASSERT_EQ(UF_MODL_create_spline(2, 2, k, poles, &spline, &kf, &pf), 0);
    const tag_t l = line(0, 0, 0, 1, 0, 0), p = point(1, 1, 1);
    // A line, an arc, a spline and a point may all be shown. Each pass deletes its trace line
    // again, so the four shapes are left free for the checks below.
    for (tag_t shape : {l, arc, spline, p}) {
        tag_t t = NULL_TAG;
        ASSERT_EQ(nx_create_traceline(shape, &t), 0);
        int type = 0, subtype = -1;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(t, &type, &subtype), 0);
        EXPECT_EQ(type, UF_traceline_type);
        auto* trace = dynamic_cast<NXOpen::AutomaticTraceline*>(NXOpen::NXObjectManager::Get(t));
        ASSERT_NE(trace, nullptr);
        NXOpen::NXObject* shown = trace->AskShape();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Tag(), shape);
        EXPECT_FALSE(trace->IsBlanked());
        ASSERT_EQ(UF_OBJ_set_blank_status(t, UF_OBJ_BLANKED), 0);
        EXPECT_TRUE(trace->IsBlanked());
        // The trace line holds its shape, so the shape cannot be deleted first. Deleting the trace
        // line releases it, as the later delete of l proves.
        EXPECT_EQ(UF_OBJ_delete_object(shape), NX_status_in_use) << "shown by the trace line";
        ASSERT_EQ(UF_OBJ_delete_object(t), 0);
        EXPECT_EQ(code_of([&] { trace->AskShape(); }), NX_status_bad_tag);
    }
    // The shape's class is its type's: a line's object is a Line, an arc's an Arc.
    tag_t t = NULL_TAG;
    // The arc was shown by a trace line that is now gone and can be shown again.
    ASSERT_EQ(nx_create_traceline(arc, &t), 0);
    auto* trace = dynamic_cast<NXOpen::AutomaticTraceline*>(NXOpen::NXObjectManager::Get(t));
    EXPECT_NE(dynamic_cast<NXOpen::Arc*>(trace->AskShape()), nullptr);
    // This delete has a second use: l becomes the stale curve that is refused with
    // NX_status_bad_tag below.
    EXPECT_EQ(UF_OBJ_delete_object(l), 0) << "no longer shown";

    // Refusals: another object kind, a stale curve, a curve of another part, no output.
    const tag_t plane = datum_plane(0, 0, 0, 0, 0, 1, 1);
    t = 7;
    EXPECT_EQ(nx_create_traceline(plane, &t), NX_status_wrong_type);
    EXPECT_EQ(t, NULL_TAG);
    // A matrix and the part itself are live tags, so the answer is the wrong type and not a bad
    // tag.
    EXPECT_EQ(nx_create_traceline(m, &t), NX_status_wrong_type);
    EXPECT_EQ(nx_create_traceline(part, &t), NX_status_wrong_type);
    EXPECT_EQ(nx_create_traceline(l, &t), NX_status_bad_tag);
    // p is still a live point, which leaves the missing output as the sole reason to refuse.
    EXPECT_EQ(nx_create_traceline(p, nullptr), NX_status_null_argument);
    // Makes another part the work part. The spline is still alive in the first one, and a curve
    // from elsewhere is answered as a wrong type.
    new_part("other.prt");
    EXPECT_EQ(nx_create_traceline(spline, &t), NX_status_wrong_type);
    EXPECT_EQ(t, NULL_TAG);
}

TEST_F(NxDatumPlanes, PmiObjectsOfEachTypeAreMadeWithoutDataAndOthersRefused)
{
    tag_t none = 7;
    EXPECT_EQ(nx_create_pmi_object(UF_gdt_type, 0, &none), NX_status_no_work_part);
    // The shape is bad here too, yet the answer is the missing work part: that check comes before
    // the shape is looked at.
    EXPECT_EQ(nx_create_traceline(NULL_TAG, &none), NX_status_no_work_part);
    EXPECT_EQ(none, NULL_TAG);
    const tag_t part = new_part("pmi.prt");
    struct Case {
        int type, subtype;
    };
    // The order matters, since the colour checks at the end pick tags[3] and tags[5] from it.
    // Subtype 999 is the largest accepted, as 1000 is refused below.
    const Case made[] = {{UF_drafting_entity_type, 3}, {UF_dimension_type, 0},
                         {UF_drafting_region_type, 1}, {UF_smart_object_type, 999},
                         {UF_tabular_note_type, 1},    {UF_gdt_type, 2}};
    std::vector<tag_t> tags;
    for (const Case& k : made) {
        tag_t t = NULL_TAG;
        ASSERT_EQ(nx_create_pmi_object(k.type, k.subtype, &t), 0) << k.type;
        int type = 0, subtype = -1;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(t, &type, &subtype), 0);
        EXPECT_EQ(type, k.type);
        EXPECT_EQ(subtype, k.subtype);
        tags.push_back(t);
    }
    // The cycle continues from the tag it is given until NULL_TAG. Comparing the whole list also
    // shows that no extra object was made along the way.
    std::vector<tag_t> cycled;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t))
        cycled.push_back(t);
    EXPECT_EQ(cycled, tags) << "in creation order";
    // Points, datum planes and trace lines are kinds with creation calls of their own, and -1 and
    // 1000 lie just outside the subtype range.
    const Case refused[] = {{UF_point_type, 0},
                            {UF_datum_plane_type, 0},
                            {UF_traceline_type, 0},
                            {UF_dimension_type, -1},
                            {UF_dimension_type, 1000},
                            {0, 0},
                            // a data-less object never passes for a tolerance feature
                            {UF_gdt_type, NX_gdt_feature_subtype}};
    for (const Case& k : refused) {
        tag_t t = 7;
        EXPECT_EQ(nx_create_pmi_object(k.type, k.subtype, &t), NX_status_bad_value)
            << k.type << "/" << k.subtype;
        EXPECT_EQ(t, NULL_TAG);
    }
    EXPECT_EQ(nx_create_pmi_object(UF_gdt_type, 0, nullptr), NX_status_null_argument);
    // The displayable kinds take a colour; a smart object is not displayed.
    EXPECT_EQ(UF_OBJ_set_color(tags[5], 186), 0);
    EXPECT_NE(UF_OBJ_set_color(tags[3], 186), 0);
}

// Each creation call and method by its name: the injected code, nothing made or changed.
TEST_F(NxDatumPlanes, InjectedFaultsAnswerByNameAndChangeNothing)
{
    const tag_t part = new_part("faults.prt");
    // Made before the faults are set, because the first use of either creation call would
    // otherwise take the fault meant for the calls under test.
    const tag_t plane = datum_plane(0, 0, 0, 0, 0, 1, 1), l = line(0, 0, 0, 1, 0, 0);
    tag_t trace_tag = NULL_TAG;
    ASSERT_EQ(nx_create_traceline(l, &trace_tag), 0);
    // An entry is a name, the code to answer and, after the @, the use that gets it; @1 is the
    // first. The codes differ, so an answer taken from the wrong entry would show.
    ASSERT_EQ(nx_inject_faults("nx_create_datum_plane=ifail:81@1;nx_create_traceline=ifail:82@1;"
                               "nx_create_pmi_object=ifail:83@1;"
                               "NXOpen::DatumPlane::GetCornerPoints=ifail:84@1;"
                               "NXOpen::DatumPlane::Normal=ifail:85@1;"
                               "NXOpen::AutomaticTraceline::AskShape=ifail:86@1;"
                               "NXOpen::AutomaticTraceline::IsBlanked=ifail:87@1"),
              0);
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    tag_t t = 7;
    EXPECT_EQ(nx_create_datum_plane(o, z, 1, &t), 81);
    EXPECT_EQ(nx_create_traceline(l, &t), 82);
    EXPECT_EQ(nx_create_pmi_object(UF_gdt_type, 0, &t), 83);
    // An injected fault leaves the output alone, unlike the real refusals in the tests above,
    // which set it to NULL_TAG.
    EXPECT_EQ(t, 7);
    NXOpen::DatumPlane* p = plane_object(plane);
    NXOpen::Point3d c[4];
    c[0].X = 7;
    EXPECT_EQ(code_of([&] { p->GetCornerPoints(&c[0], &c[1], &c[2], &c[3]); }), 84);
    EXPECT_EQ(c[0].X, 7);
    EXPECT_EQ(code_of([&] { p->Normal(); }), 85);
    auto* trace =
        dynamic_cast<NXOpen::AutomaticTraceline*>(NXOpen::NXObjectManager::Get(trace_tag));
    EXPECT_EQ(code_of([&] { trace->AskShape(); }), 86);
    EXPECT_EQ(code_of([&] { trace->IsBlanked(); }), 87);
    // Counts what is in the part after the three failed creations.
    int count = 0;
    for (tag_t x = UF_OBJ_cycle_all(part, NULL_TAG); x != NULL_TAG; x = UF_OBJ_cycle_all(part, x))
        ++count;
    EXPECT_EQ(count, 3) << "the plane, the line and the trace line only";
    // The fault was set for use 1, so the same call now runs normally and must not have been
    // harmed by the failure before it.
    EXPECT_EQ(code_of([&] { p->GetCornerPoints(&c[0], &c[1], &c[2], &c[3]); }), 0)
        << "the second use is not injected";
    EXPECT_EQ(trace->AskShape()->Tag(), l);
}

} // namespace
