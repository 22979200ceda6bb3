// The limit analysis of linear sweeps on real NX objects of the stand-in: the sweep line from
// the contour start P along the vector meets the trimming objects made for the limit elements
// (planes, B-surfaces, faces by their surface); the nearest hit, half the spread of the hits, the
// order of the ends along the vector and the normals there give the limits and the sides kept;
// an end the line never meets keeps the default; the record's own planes give the other end, or
// both ends with planes by point and normal 5000 mm past them. Expected values by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/contours.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "nx/write/features/sweeps.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;

constexpr double OVER = 5000.0;

// A limit element: its surface (a plane z . n = d given by point and normal, or a psurface),
// whether a face stands for it, its limit code.
struct Element {
    int surface;
    bool face;
    int code;
};

struct Outputs {
    int status = -99;
    tag_t objects[2] = {NULL_TAG, NULL_TAG};
    int directions[2] = {0, 0};
    double limits[2] = {0, 0};
    std::string log;
};

class SweepLimits : public writer_test::Writer_Test {
protected:
    // The plane through the point with the normal, its frame's axes square to the normal.
    int plane(Vec3 o, Vec3 n)
    {
        Vec3 x = std::fabs(n.z) < 0.9 ? Vec3{n.y, -n.x, 0} : Vec3{1, 0, 0};
        vec_normalise(&x);
        Vec3 y{};
        vec_cross(n, x, &y);
        vec_normalise(&y);
        const double d = -(n.x * o.x + n.y * o.y + n.z * o.z);
        const double org[3] = {o.x, o.y, o.z}, u[3] = {x.x, x.y, x.z}, v[3] = {y.x, y.y, y.z};
        return add(GCO_PLANE, create_plane(GCO_PLANE_FULL, n.x, n.y, n.z, d, org, u, v));
    }

    // The parabolic sheet z = x * x / 40 over x in -40..40, y in -50..50: its surface normal
    // (du x dv) at x is (-x / 20, 0, 1) normalised.
    int parabola()
    {
        const double pts[24] = {-40, -50, 40, 1, 0, -50, -40, 1, 40, -50, 40, 1,
                                -40, 50,  40, 1, 0, 50,  -40, 1, 40, 50,  40, 1};
        return add(GCO_PSURFACE, create_psurface(GCO_PSURFACE_BEZIER, 2, 1, 3, 2, pts, 0.0));
    }

    int face_on(int surface)
    {
        return add(GCO_FACE, create_face(GCO_FACE_FULL, 0, surface, 1, 1, 1));
    }

    // The contour: a 10 mm square polyline from P = (1, 2, 0) in the plane z = 0.
    GCO_Cont_Def* square()
    {
        const double p[15] = {1, 2, 0, 11, 2, 0, 11, 12, 0, 1, 12, 0, 1, 2, 0};
        curve_ = add(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 5, p, GCO_STRING_END));
        const int32_t counts[1] = {1}, ids[1] = {curve_};
        const Plane_Frame frame{{1, 2, 0}, {1, 0, 0}, {0, 1, 0}};
        return build_cont_def(1, counts, ids, 1, &frame);
    }

    // The linear sweep along the vector with the record's planes and lengths and the elements.
    int sweep(Vec3 vector, const std::vector<Element>& elements, Plane_Frame start = {},
              Plane_Frame end = {}, double length1 = 0, double length2 = 0)
    {
        std::vector<int32_t> ids, codes;
        for (const Element& e : elements) {
            ids.push_back(e.face ? face_on(e.surface) : e.surface);
            codes.push_back(e.code);
        }
        GCO_Feature_Info fi{};
        fi.num_faces = static_cast<int32_t>(ids.size());
        fi.face_ids = ids.empty() ? nullptr : ids.data();
        fi.face_flags = codes.empty() ? nullptr : codes.data();
        GCO_Cont_Def* contour = square();
        const Plswp_Limits limits{1, {length1, "0.0"}, {length2, "0.0"}, &start, &end};
        GCO_Plswp* w = create_plswp(GCO_FEATURE_FULL, &fi, contour, &vector, &limits, {0, "0.0"},
                                    {0, "0.0"}, {0, "0.0"}, 0);
        free_cont_def(&contour);
        GCO_Psol* p = create_psol(GCO_FEATURE_FULL, PSOL_PRISM);
        p->prim.plswp = w;
        return add(GCO_PSOL, p);
    }

    Outputs run(bool planes, int id)
    {
        Outputs o;
        o.log = messages([&] {
            const auto call = planes ? create_limit_planes_ug : analyse_sweep_limits_ug;
            o.status = call(slots(), block_.num_ents, id, o.objects, o.directions, o.limits);
        });
        return o;
    }

    // A plane object's origin and normal.
    static std::vector<double> plane_data(tag_t plane)
    {
        double o[3] = {0, 0, 0}, n[3] = {0, 0, 0};
        int status = -1;
        uf5375(&plane, o, n, &status);
        EXPECT_EQ(status, 0);
        return {o[0], o[1], o[2], n[0], n[1], n[2]};
    }

    static bool alive(tag_t t) { return t != NULL_TAG && UF_OBJ_ask_status(t) == UF_OBJ_ALIVE; }

    std::vector<tag_t> lines()
    {
        std::vector<tag_t> out;
        for (tag_t t = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part_, UF_line_type, &t) == 0 && t != NULL_TAG;)
            if (alive(t)) out.push_back(t);
        return out;
    }

    // The contour's first point as it now is.
    Vec3 contour_start()
    {
        const auto* s = static_cast<GCO_String*>(slot(curve_).entity);
        const double* p = s->sections[0].points;
        return Vec3{p[0], p[1], p[2]};
    }

    int curve_ = -1;
};

void expect_outputs(const Outputs& o, const int directions[2], const double limits[2],
                    const char* what)
{
    EXPECT_EQ(o.status, 0) << what << o.log;
    for (int e = 0; e < 2; ++e) {
        EXPECT_EQ(o.directions[e], directions[e]) << what << " end " << e;
        EXPECT_NEAR(o.limits[e], limits[e], 1e-6) << what << " end " << e;
    }
}

const Vec3 Z{0, 0, 1}, X{1, 0, 0};

// Two planes z = -20 and z = 30 (normals +Z) along +Z from P = (1, 2, 0): nearest hits 20 and 30,
// one hit each (half spread 50 mm); the start at -(20 + 50), the end at 30 + 50; the start keeps
// the front of its plane (+1), the end the back (-1). Given in the wrong order, the ends are
// exchanged with their objects and directions.
TEST_F(SweepLimits, PlaneLimitsInEitherOrderGiveTheSameEnds)
{
    for (bool reversed : {false, true}) {
        const int low = plane({0, 0, -20}, Z), high = plane({0, 0, 30}, Z);
        const Element a{reversed ? high : low, false, 0}, b{reversed ? low : high, false, 0};
        const Outputs o = run(false, sweep(Z, {a, b}));
        const int directions[2] = {1, -1};
        const double limits[2] = {-70, 80};
        expect_outputs(o, directions, limits, reversed ? "reversed" : "in order");
        ASSERT_TRUE(alive(o.objects[0]) && alive(o.objects[1]));
        EXPECT_NEAR(plane_data(o.objects[0])[2], -20, 1e-9) << "the start's plane";
        EXPECT_NEAR(plane_data(o.objects[1])[2], 30, 1e-9) << "the end's plane";
        EXPECT_TRUE(lines().empty()) << "the sweep line is deleted";
    }
}

// A plane element facing against the vector turns the side kept: z = -20 with normal -Z keeps
// its back at the start (-1); z = 30 with normal -Z its front at the end (+1).
TEST_F(SweepLimits, SidesKeptFollowTheNormalsAgainstTheVector)
{
    const Vec3 down{0, 0, -1};
    const Outputs o =
        run(false,
            sweep(Z, {{plane({0, 0, -20}, down), false, 0}, {plane({0, 0, 30}, down), false, 0}}));
    const int directions[2] = {-1, 1};
    const double limits[2] = {-70, 80};
    expect_outputs(o, directions, limits, "normals -Z");
    // A start limit through P has no trim vector: the start limit is the half spread, -50.
    const Outputs at_p =
        run(false, sweep(Z, {{plane({0, 0, 0}, Z), false, 0}, {plane({0, 0, 30}, Z), false, 0}}));
    const int up[2] = {1, -1};
    const double from_p[2] = {-50, 80};
    expect_outputs(at_p, up, from_p, "through P");
}

// One element, the parabolic sheet, swept along +X at z = 10 from P' = (1, 2, 10): hits at
// x = 20 (19 from P, the nearest) and x = -20 (21): half spread 1. The other end is a record
// plane: x = -30 (length1 31) or x = 60 (length2 59), chosen by the code, or for code 0 by the
// plane the hit lies further from (x = 60 is nearer: plane 1). Normal at the hit (-1, 0, 1)/sqrt 2.
TEST_F(SweepLimits, OneElementTakesTheRecordPlaneItsCodeOrPlaceNames)
{
    const Plane_Frame start{{-30, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        end{{60, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const struct {
        int code;
        int directions[2];
        double limits[2];
    } cases[] = {
        // plane 1 at the start: exchanged; the start -(31 + 50), the sheet's end 19 + 1.
        {0, {1, 1}, {-81, 20}},
        {7, {1, 1}, {-81, 20}},
        // plane 2 at the end: the sheet's start 19 - 1, the end 59 + 50.
        {4, {-1, 1}, {18, 109}},
    };
    for (const auto& c : cases) {
        const int id = sweep(X, {{parabola(), false, c.code}}, start, end, 31, 59);
        // The contour raised to z = 10 so that the line runs through both arms of the parabola.
        auto* s = static_cast<GCO_String*>(slot(curve_).entity);
        for (int i = 0; i < 5; ++i) s->sections[0].points[3 * i + 2] = 10;
        const Outputs o = run(false, id);
        expect_outputs(o, c.directions, c.limits, std::to_string(c.code).c_str());
        const int sheet_end = c.code == 4 ? 0 : 1;
        EXPECT_NE(o.objects[sheet_end], NULL_TAG) << c.code;
        EXPECT_EQ(o.objects[1 - sheet_end], NULL_TAG) << c.code;
        EXPECT_EQ(contour_start().x, 1) << "a surface element moves no contour";
    }
}

// A face on the plane z = 40 at one end; the other end the record's plane z = 100 (length2 100),
// its normal along the vector: the contour moves from P onto that plane, by (0, 0, 100). The
// limits: the face's start 40 - 50, the plane's end 100 + 50. A plane element that is no face,
// or a record plane across the sweep at a slant, moves nothing.
TEST_F(SweepLimits, FaceLimitOppositeAPlaneAcrossTheSweepMovesTheContourOntoIt)
{
    const Vec3 slant{0, 0.6, 0.8};
    const struct {
        const char* what;
        bool face;
        Vec3 end_normal;
        double moved;
        double end_limit;
    } cases[] = {
        {"face", true, Z, 100, 150},
        {"surface", false, Z, 0, 150},
        {"slanted plane", true, slant, 0, 150},
    };
    for (const auto& c : cases) {
        Vec3 x{1, 0, 0}, y{};
        vec_cross(c.end_normal, x, &y);
        const Plane_Frame start{{0, 0, -5}, {1, 0, 0}, {0, 1, 0}}, end{{1, 2, 100}, x, y};
        const int id = sweep(Z, {{plane({0, 0, 40}, Z), c.face, 0}}, start, end, 5, 100);
        const Outputs o = run(false, id);
        const int directions[2] = {1, 1};
        const double limits[2] = {-10, c.end_limit};
        expect_outputs(o, directions, limits, c.what);
        EXPECT_NEAR(contour_start().z, c.moved, 1e-9) << c.what;
        EXPECT_EQ(has(o.log, "ERROR"), false) << o.log;
    }
    // The face as the second element, the first unsuitable: the record plane goes to the first
    // end, and the two are exchanged into order along the vector.
    {
        const Plane_Frame start{{0, 0, -5}, X, {0, 1, 0}}, end{{1, 2, 100}, X, {0, 1, 0}};
        const int point = add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
        const int id =
            sweep(Z, {{point, false, 0}, {plane({0, 0, 40}, Z), true, 0}}, start, end, 5, 100);
        const Outputs o = run(false, id);
        const int directions[2] = {1, 1};
        const double limits[2] = {-10, 150};
        expect_outputs(o, directions, limits, "second element");
        EXPECT_NE(o.objects[0], NULL_TAG);
        EXPECT_EQ(o.objects[1], NULL_TAG);
        EXPECT_NEAR(contour_start().z, 100, 1e-9);
    }
    // The record plane the end would take runs along the sweep: that end keeps its default.
    {
        const Plane_Frame along{{0, 0, -5}, {0, 1, 0}, {0, 0, 1}}, end{{1, 2, 100}, X, {0, 1, 0}};
        const Outputs o =
            run(false, sweep(Z, {{plane({0, 0, 40}, Z), true, 0}}, along, end, 5, 100));
        const int directions[2] = {1, 1};
        const double limits[2] = {-10, OVER};
        expect_outputs(o, directions, limits, "record plane along the sweep");
    }
    // A contour curve that cannot be moved is named; the others move; the status -1.
    const Plane_Frame start{{0, 0, -5}, {1, 0, 0}, {0, 1, 0}},
        end{{1, 2, 100}, {1, 0, 0}, {0, 1, 0}};
    const int id = sweep(Z, {{plane({0, 0, 40}, Z), true, 0}}, start, end, 5, 100);
    auto* w = static_cast<GCO_Psol*>(slot(id).entity)->prim.plswp;
    GCO_Cont_Dom* dom = w->contour->sols[0]->doms[0];
    const int missing = block_.num_ents + 7;
    const int32_t ids[2] = {dom->curve_ids[0], missing};
    const double values[2] = {0, 0};
    const char* texts[2] = {"0.0", "0.0"};
    free_cont_dom(&w->contour->sols[0]->doms[0]);
    w->contour->sols[0]->doms[0] = create_cont_dom(GCO_FEATURE_FULL, 2, ids, values, texts);
    const Outputs o = run(false, id);
    EXPECT_EQ(o.status, -1);
    EXPECT_TRUE(
        has(o.log, "ERROR : applying transform to contour curve " + std::to_string(missing) + "\n"))
        << o.log;
    EXPECT_NEAR(contour_start().z, 100, 1e-9);
}

// An element the sweep line never meets (a plane along the vector) leaves no hit: that end drops
// its trimming object (deleted from the part) and keeps the default limit; a met end is set.
TEST_F(SweepLimits, AnElementNeverMetKeepsTheDefaultLimitAndNoObject)
{
    const int along = plane({500, 0, 0}, X);
    nx_write_settings.feat_diags = 1;
    const Outputs alone = run(false, sweep(Z, {{along, false, 0}}));
    const int defaults[2] = {1, 1};
    const double default_limits[2] = {-OVER, OVER};
    expect_outputs(alone, defaults, default_limits, "alone");
    EXPECT_EQ(alone.objects[0], NULL_TAG);
    EXPECT_TRUE(has(alone.log,
                    "<FEAT> : Intersection Tag 0 : Min dist 100000000000000000000.000000 "
                    ": Max dist -100000000000000000000.000000"))
        << alone.log;
    std::vector<tag_t> planes;
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part_, UF_plane_type, &t) == 0 && t != NULL_TAG;)
        if (alive(t)) planes.push_back(t);
    EXPECT_TRUE(planes.empty()) << "the unmet plane is deleted";
    const Outputs pair =
        run(false, sweep(Z, {{plane({0, 0, -20}, Z), false, 0}, {along, false, 0}}));
    const double limits[2] = {-70, OVER};
    expect_outputs(pair, defaults, limits, "with a met start");
    EXPECT_NE(pair.objects[0], NULL_TAG);
    EXPECT_EQ(pair.objects[1], NULL_TAG);
}

// The traces of feat_diags, as the analysis of two planes gives them.
TEST_F(SweepLimits, TracesOfTheAnalysis)
{
    nx_write_settings.feat_diags = 1;
    const Outputs o =
        run(false, sweep(Z, {{plane({0, 0, -20}, Z), true, 0}, {plane({0, 0, 30}, Z), false, 0}}));
    ASSERT_EQ(o.status, 0) << o.log;
    const std::string t0 = std::to_string(o.objects[0]), t1 = std::to_string(o.objects[1]);
    for (const std::string& line :
         {std::string("<FEAT> : Trim Analysis : 1 Faces : 1 Surfaces\n"),
          "<FEAT> : Trim Objects : " + t0 + " - Face - Plane : " + t1 + " - Surface - Plane\n",
          std::string(" : Pt. X=1.000000 Y=2.000000 Z=0.000000 : Vec. X=0.000000 Y=0.000000 "
                      "Z=1.000000\n"),
          "<FEAT> : Intersection Tag " + t0 +
              " : Min dist 20.000000 : Max dist 20.000000 : Pt. X=1.000000 Y=2.000000 Z=-20.000000 "
              "\n",
          std::string("<FEAT> : Face Normal : X=0.000000 Y=0.000000 Z=1.000000 \n"),
          std::string("<FEAT> : Overall Trim Vector : X=0.000000 Y=0.000000 Z=1.000000 : Dot = "
                      "1.000000\n"),
          std::string("<FEAT> : Trim Vector : X=0.000000 Y=0.000000 Z=-20.000000 : Mag = "
                      "20.000000 Dot = -1.000000\n"),
          std::string("<FEAT> : Trim Directions : 1 : -1 \n")})
        EXPECT_TRUE(has(o.log, line)) << line << "\n" << o.log;
    EXPECT_TRUE(has(o.log, "<FEAT> : Sweep Line Tag ")) << o.log;
}

// With no element the limits are the default overshoot, 5000 mm in model units: about 196.85
// in an inch model.
TEST_F(SweepLimits, DefaultOvershootIsFiveThousandMillimetresInModelUnits)
{
    units_factor = 25.4;
    const Outputs o = run(false, sweep(Z, {}));
    const int directions[2] = {1, 1};
    const double limits[2] = {-OVER / 25.4, OVER / 25.4};
    expect_outputs(o, directions, limits, "inch");
    EXPECT_NEAR(o.limits[1], 196.850394, 1e-6);
    EXPECT_EQ(o.objects[0], NULL_TAG);
}

// Elements that cannot be used, and NX failures: the status of the failed step, the error line,
// no sweep line left behind.
TEST_F(SweepLimits, UnusableElementsAndFailures)
{
    nx_write_settings.feat_diags = 1;
    const int point = add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    const Outputs unsuitable = run(false, sweep(Z, {{point, false, 0}}));
    EXPECT_EQ(unsuitable.status, 0);
    EXPECT_TRUE(has(unsuitable.log, "<FEAT> : Unsuitable surface type 1 for trim analysis\n"))
        << unsuitable.log;
    EXPECT_EQ(unsuitable.objects[0], NULL_TAG);
    EXPECT_NEAR(unsuitable.limits[0], -OVER, 1e-9);
    // An id outside the block, and a face whose surface is outside it, are no surfaces.
    const Outputs outside =
        run(false, sweep(Z, {{block_.num_ents + 50, false, 0}, {block_.num_ents + 60, true, 0}}));
    EXPECT_EQ(outside.status, 0);
    EXPECT_EQ(writer_test::occurrences(outside.log,
                                       "<FEAT> : Unsuitable surface type 0 for trim analysis\n"),
              2)
        << outside.log;
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0};
    const int bad = add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, o, u, u));
    const Outputs refused = run(false, sweep(Z, {{bad, false, 0}}));
    EXPECT_EQ(refused.status, -1);
    EXPECT_TRUE(has(refused.log, "ERROR : -1 in creation of prism trimming object\n"))
        << refused.log;
    const struct {
        const char* fault;
        int element; // 0 a plane, 1 the parabolic sheet
        const char* context;
    } faults[] = {
        {"UF_CURVE_create_line", 0, "Failure to create sweep line"},
        {"UF_MODL_intersect_objects", 0, "Failure to intersect plane with sweep line"},
        {"UF_MODL_ask_body_faces", 1, "Failure to ask body faces"},
        {"UF_MODL_intersect_objects", 1, "Failure to intersect face with sweep line"},
        {"UF_MODL_ask_face_parm", 1, "Failure to ask face parameter point"},
        {"UF_MODL_ask_face_props", 1, "Failure to ask face properties"},
        {"UF_MODL_ask_list_count", 1, "Failure to ask body face count"},
        {"UF_MODL_ask_list_item", 1, "Failure to ask body face list item"},
        {"UF_MODL_delete_list", 1, "Failure to delete to body face list"},
    };
    for (const auto& f : faults) {
        const int surface = f.element == 0 ? plane({0, 0, 30}, Z) : parabola();
        const int id = sweep(f.element == 0 ? Z : Vec3{0, 0, 1}, {{surface, false, 0}});
        ASSERT_EQ(nx_inject_faults((std::string(f.fault) +
                                    "=ifail:" + std::to_string(NX_status_bad_value) + "@1")
                                       .c_str()),
                  0);
        const Outputs out = run(false, id);
        nx_clear_faults();
        EXPECT_EQ(out.status, NX_status_bad_value) << f.fault;
        EXPECT_TRUE(has(out.log, std::string("ERROR : ") + f.context + " - ")) << out.log;
        EXPECT_TRUE(lines().empty()) << f.fault;
        EXPECT_NE(out.objects[0], NULL_TAG) << "the object made stays set";
    }
    // The sweep line that cannot be deleted: the analysis done, the status of the deletion.
    const int kept = sweep(Z, {{plane({0, 0, -20}, Z), false, 0}});
    ASSERT_EQ(
        nx_inject_faults(
            ("UF_OBJ_delete_object=ifail:" + std::to_string(NX_status_bad_value) + "@1").c_str()),
        0);
    const Outputs undeleted = run(false, kept);
    nx_clear_faults();
    EXPECT_EQ(undeleted.status, NX_status_bad_value);
    EXPECT_TRUE(has(undeleted.log, "ERROR : Failure to delete sweep line - ")) << undeleted.log;
    EXPECT_NEAR(undeleted.limits[0], -70, 1e-9);
    // No linear sweep, or no contour to start from.
    const Outputs none = run(false, curve_);
    EXPECT_EQ(none.status, -1);
    EXPECT_TRUE(has(none.log, "ERROR : linear sweep " + std::to_string(curve_) +
                                  " has no contour start point\n"))
        << none.log;
    EXPECT_EQ(run(true, block_.num_ents + 3).status, -1);
}

// The record's own planes: NX planes where the line through P along the vector meets them,
// 5000 mm past each: z = 10 and z = 30 from P at z = 0 give 10 - 5000 and 30 + 5000; below P,
// z = -30 and -10 give -(30 + 5000) and -(10 - 5000); in the wrong order they are exchanged with
// their normals; a plane through P gives the default; inch units 196.85 for 5000 mm.
TEST_F(SweepLimits, RecordPlanesGiveLimitsFiveThousandMillimetresPastThem)
{
    const Vec3 down{0, 0, -1};
    const struct {
        const char* what;
        double factor;
        double z1, z2;
        Vec3 n1, n2;
        int directions[2];
        double limits[2];
        double planes[2]; // the trim objects' heights
    } cases[] = {
        {"above", 1, 10, 30, Z, Z, {1, -1}, {10 - OVER, 30 + OVER}, {10, 30}},
        {"end facing back", 1, 10, 30, Z, down, {1, 1}, {10 - OVER, 30 + OVER}, {10, 30}},
        {"below", 1, -30, -10, Z, Z, {1, -1}, {-(30 + OVER), -(10 - OVER)}, {-30, -10}},
        {"wrong order", 1, 30, 10, down, Z, {1, 1}, {10 - OVER, 30 + OVER}, {10, 30}},
        {"through P", 1, 0, 30, Z, Z, {1, -1}, {-OVER, 30 + OVER}, {0, 30}},
        {"inch", 25.4, 10, 30, Z, Z, {1, -1}, {10 - OVER / 25.4, 30 + OVER / 25.4}, {10, 30}},
    };
    for (const auto& c : cases) {
        units_factor = c.factor;
        Vec3 y1{}, y2{};
        const Vec3 x{1, 0, 0};
        vec_cross(c.n1, x, &y1);
        vec_cross(c.n2, x, &y2);
        const Plane_Frame p1{{5, 5, c.z1}, x, y1}, p2{{-5, 5, c.z2}, x, y2};
        const Outputs o = run(true, sweep(Z, {}, p1, p2));
        expect_outputs(o, c.directions, c.limits, c.what);
        for (int e = 0; e < 2; ++e) {
            ASSERT_TRUE(alive(o.objects[e])) << c.what;
            const std::vector<double> d = plane_data(o.objects[e]);
            EXPECT_NEAR(d[0], 1, 1e-9) << c.what << " on the sweep line";
            EXPECT_NEAR(d[1], 2, 1e-9) << c.what;
            EXPECT_NEAR(d[2], c.planes[e], 1e-9) << c.what;
        }
    }
}

// A record plane along the vector meets no line: an error, no plane made; a plane NX refuses
// leaves the one made before.
TEST_F(SweepLimits, RecordPlanesThatCannotBeMade)
{
    const Plane_Frame across{{0, 0, 10}, {1, 0, 0}, {0, 1, 0}},
        along{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const int parallel = sweep(X, {}, across, along);
    const Outputs o = run(true, parallel);
    EXPECT_EQ(o.status, -1);
    EXPECT_TRUE(has(o.log, "ERROR : sweep of " + std::to_string(parallel) +
                               " runs along its limit plane 1\n"))
        << o.log;
    EXPECT_EQ(o.objects[0], NULL_TAG);
    const Plane_Frame higher{{0, 0, 30}, {1, 0, 0}, {0, 1, 0}};
    const int id = sweep(Z, {}, across, higher);
    ASSERT_EQ(
        nx_inject_faults(
            ("UF_MODL_create_plane=ifail:" + std::to_string(NX_status_bad_value) + "@2").c_str()),
        0);
    const Outputs second = run(true, id);
    EXPECT_EQ(second.status, NX_status_bad_value);
    EXPECT_TRUE(has(second.log, "ERROR : Failure to create non-parallel plane 2 - ")) << second.log;
    EXPECT_TRUE(alive(second.objects[0]));
    EXPECT_EQ(second.objects[1], NULL_TAG);
    const double limits[2] = {-OVER, OVER};
    EXPECT_NEAR(second.limits[0], limits[0], 1e-9) << "limits stay at their defaults";
}

} // namespace
