// Points where a point or a line meets a plane or a face, face points and properties, and planes
// by point and normal: a line through a cylinder's side meets it twice, with the side's radius
// and outward normals there; a block's faces all face out; a sheet's normal is its face's (turned
// with the face); B-surfaces answer as sheets of one face; planes by normal are kept, saved and
// reloaded, and trim a body. Part units mm; the kernel's metres in the fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_bodies_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using namespace nx_bodies_test;

struct Hit {
    double point[3];
    double parm1;
    double parm2[2];
};

class NxFaceQueries : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("faces.prt");
    }

    static tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        UF_CURVE_line_t l{{x0, y0, z0}, {x1, y1, z1}};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }

    static tag_t plane(const double origin[3], const double normal[3])
    {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_plane(origin, normal, &tag), 0);
        return tag;
    }

    // The points found, every record and the array given back; the status in *status.
    static std::vector<Hit> intersect(tag_t a, tag_t b, double tolerance, int* status = nullptr)
    {
        int count = -1;
        UF_MODL_intersect_info_p_t* records = nullptr;
        const int s = UF_MODL_intersect_objects(a, b, tolerance, &count, &records);
        if (status != nullptr) *status = s;
        std::vector<Hit> hits;
        for (int i = 0; i < count; ++i) {
            const UF_MODL_intersect_info_s& r = *records[i];
            EXPECT_EQ(r.intersect_type, NX_INTERSECT_POINT);
            hits.push_back({{r.point[0], r.point[1], r.point[2]},
                            r.object_1_parm[0],
                            {r.object_2_parm[0], r.object_2_parm[1]}});
            UF_free(records[i]);
        }
        if (records != nullptr) UF_free(records);
        if (count == 0) {
            EXPECT_EQ(records, nullptr);
        }
        return hits;
    }

    struct Props {
        double point[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
    };

    static Props props_at(tag_t face, const double parm[2])
    {
        Props p{};
        EXPECT_EQ(
            UF_MODL_ask_face_props(face, parm, p.point, p.u1, p.v1, p.u2, p.v2, p.normal, p.radii),
            0);
        return p;
    }

    // The point and normal of the face nearest the reference point.
    static Props nearest(tag_t face, const double reference[3])
    {
        double parm[2] = {0, 0}, at[3] = {0, 0, 0};
        EXPECT_EQ(UF_MODL_ask_face_parm(face, reference, parm, at), 0);
        Props p = props_at(face, parm);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.point[i], at[i], 1e-9);
        return p;
    }

    static void expect_vector(const double v[3], double x, double y, double z, const char* what)
    {
        EXPECT_NEAR(v[0], x, 1e-7) << what;
        EXPECT_NEAR(v[1], y, 1e-7) << what;
        EXPECT_NEAR(v[2], z, 1e-7) << what;
    }

    tag_t part_ = NULL_TAG;
};

// A cylinder of radius 10 mm on the Z axis, 100 mm high; the line y = 0, z = 50 from x = -50 to
// 50 crosses its side at x = -10 and 10: fractions 0.4 and 0.6 along the line. There the side's
// normal points out (-X, then +X) and its radii are 10 and 0 (flat along the axis).
TEST_F(NxFaceQueries, LineThroughCylinderSideMeetsItTwiceWithOutwardNormals)
{
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int kernel = 0;
    ASSERT_EQ(kernel_make_cone(base, axis, 0.01, 0.01, 0.1, &kernel), 0);
    const tag_t cylinder = body_object(kernel);
    const tag_t across = line(-50, 0, 50, 50, 0, 50);
    const std::size_t before = nx_allocated_count();
    tag_t side = NULL_TAG;
    std::vector<Hit> hits;
    for (tag_t face : faces_of(cylinder)) {
        std::vector<Hit> found = intersect(across, face, 0.001);
        if (!found.empty()) {
            side = face;
            hits = found;
        }
    }
    EXPECT_EQ(nx_allocated_count(), before) << "each record and the array given back";
    ASSERT_NE(side, NULL_TAG);
    ASSERT_EQ(hits.size(), 2u);
    const double xs[2] = {-10, 10}, fractions[2] = {0.4, 0.6};
    for (int k = 0; k < 2; ++k) {
        expect_vector(hits[k].point, xs[k], 0, 50, "point");
        EXPECT_NEAR(hits[k].parm1, fractions[k], 1e-9);
        const Props p = props_at(side, hits[k].parm2);
        expect_vector(p.point, xs[k], 0, 50, "the face's point at the parameters");
        expect_vector(p.normal, xs[k] / 10, 0, 0, "out of the material");
        const double big = std::max(p.radii[0], p.radii[1]);
        const double small = std::min(p.radii[0], p.radii[1]);
        EXPECT_NEAR(big, 10, 1e-3);
        EXPECT_NEAR(small, 0, 1e-9);
    }
    // A line inside the cylinder that ends short of the side meets nothing.
    EXPECT_TRUE(intersect(line(-5, 0, 50, 5, 0, 50), side, 0.001).empty());
}

// Each face of a 10 x 20 x 30 mm block: the point nearest the block's centre is the face's
// centre and the normal there points from the centre to it.
TEST_F(NxFaceQueries, BlockFacesAllFaceOut)
{
    const tag_t block = body_object(kernel_block(0, 0, 0, 0.01, 0.02, 0.03));
    const double centre[3] = {5, 10, 15};
    const std::vector<tag_t> faces = faces_of(block);
    ASSERT_EQ(faces.size(), 6u);
    int seen = 0;
    for (tag_t face : faces) {
        const Props p = nearest(face, centre);
        const double out[3] = {p.point[0] - centre[0], p.point[1] - centre[1],
                               p.point[2] - centre[2]};
        const double length = std::hypot(out[0], out[1], out[2]);
        ASSERT_GT(length, 4.9);
        expect_vector(p.normal, out[0] / length, out[1] / length, out[2] / length, "outward");
        EXPECT_NEAR(p.radii[0], 0, 1e-9);
        EXPECT_NEAR(p.radii[1], 0, 1e-9);
        for (int axis = 0; axis < 3; ++axis)
            if (std::fabs(p.normal[axis]) > 0.5) seen |= 1 << (2 * axis + (p.normal[axis] > 0));
    }
    EXPECT_EQ(seen, 0x3f) << "all six directions";
}

// A sheet's normal is its face's: the plane z = 2 mm sheet along its surface's +Z, the same
// sheet turned over along -Z.
TEST_F(NxFaceQueries, SheetNormalIsItsFacesAndTurnsWithIt)
{
    for (bool turned : {false, true}) {
        const double origin[3] = {0, 0, 0.002}, up[3] = {0, 0, 1};
        int surface = 0, body = 0, ifail = 0;
        const int none = 0;
        CRPLSU(origin, up, &surface, &ifail);
        CRBYGE(&surface, &none, nullptr, nullptr, &body, &ifail);
        if (turned) NEGENT(&body, &ifail);
        ASSERT_EQ(ifail, 0);
        const std::vector<tag_t> faces = faces_of(body_object(body));
        ASSERT_EQ(faces.size(), 1u);
        const double above[3] = {3, 4, 9};
        const Props p = nearest(faces[0], above);
        expect_vector(p.point, 3, 4, 2, "foot");
        expect_vector(p.normal, 0, 0, turned ? -1 : 1, turned ? "turned" : "as made");
    }
}

// A B-surface is a sheet of one face, itself: z = 5 over 0..10 x 0..10, its normal du x dv = +Z;
// the line x = 2, y = 3 from z = -10 to 10 meets it at fraction 0.75, at parameters (0.2, 0.3).
TEST_F(NxFaceQueries, BSurfaceAnswersAsSheetOfOneFace)
{
    const double knots[4] = {0, 0, 1, 1};
    const double poles[16] = {0, 0, 5, 1, 10, 0, 5, 1, 0, 10, 5, 1, 10, 10, 5, 1};
    tag_t bsurf = NULL_TAG;
    int knot_fix = 0, pole_fix = 0;
    ASSERT_EQ(UF_MODL_create_bsurf(2, 2, 2, 2, knots, knots, poles, &bsurf, &knot_fix, &pole_fix),
              0);
    EXPECT_EQ(faces_of(bsurf), std::vector<tag_t>{bsurf});
    uf_list_p_t edges = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_edges(bsurf, &edges), NX_status_wrong_type);
    const std::vector<Hit> hits = intersect(line(2, 3, -10, 2, 3, 10), bsurf, 0.001);
    ASSERT_EQ(hits.size(), 1u);
    expect_vector(hits[0].point, 2, 3, 5, "point");
    EXPECT_NEAR(hits[0].parm1, 0.75, 1e-9);
    EXPECT_NEAR(hits[0].parm2[0], 0.2, 1e-7);
    EXPECT_NEAR(hits[0].parm2[1], 0.3, 1e-7);
    const Props p = props_at(bsurf, hits[0].parm2);
    expect_vector(p.normal, 0, 0, 1, "du x dv");
    expect_vector(p.u1, 10, 0, 0, "du");
    expect_vector(p.v1, 0, 10, 0, "dv");
    // Beyond its edge the line misses; a point on it within the tolerance meets it.
    EXPECT_TRUE(intersect(line(12, 3, -10, 12, 3, 10), bsurf, 0.001).empty());
    const std::vector<Hit> near = intersect(point(4, 4, 5.0005), bsurf, 0.001);
    ASSERT_EQ(near.size(), 1u);
    expect_vector(near[0].point, 4, 4, 5, "the face's point nearest");
    EXPECT_TRUE(intersect(point(4, 4, 5.01), bsurf, 0.001).empty());
}

// A plane by point and normal: the normal kept unit, read back as given; against it a line
// crosses once (its fraction along the line), runs along it (no point), ends short (none unless
// within tolerance); a point on it within tolerance meets it.
TEST_F(NxFaceQueries, PlaneByNormalAndWhatMeetsIt)
{
    const double origin[3] = {1, 2, 10}, normal[3] = {0, 0, 4};
    const tag_t p = plane(origin, normal);
    double o[3], n[3];
    int status = -1;
    uf5375(&p, o, n, &status);
    ASSERT_EQ(status, 0);
    expect_vector(o, 1, 2, 10, "origin");
    expect_vector(n, 0, 0, 1, "unit normal");
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(p, &type, &subtype), 0);
    EXPECT_EQ(type, UF_plane_type);
    const struct {
        const char* what;
        tag_t object;
        std::size_t count;
        double fraction;
    } cases[] = {
        {"crossing", line(0, 0, 0, 0, 0, 40), 1, 0.25},
        {"along it", line(0, 0, 10, 5, 5, 10), 0, 0},
        {"short", line(0, 0, 0, 0, 0, 9.99), 0, 0},
        {"short within tolerance", line(0, 0, 0, 0, 0, 9.9995), 1, 10 / 9.9995},
        {"point on it", point(7, 7, 10.0004), 1, 0},
        {"point off it", point(7, 7, 10.01), 0, 0},
    };
    // A datum plane is met as a plane.
    tag_t datum = NULL_TAG;
    ASSERT_EQ(nx_create_datum_plane(origin, normal, 10, &datum), 0);
    const std::vector<Hit> on_datum = intersect(cases[0].object, datum, 0.001);
    ASSERT_EQ(on_datum.size(), 1u);
    EXPECT_NEAR(on_datum[0].parm1, 0.25, 1e-9);
    for (const auto& c : cases) {
        const std::vector<Hit> hits = intersect(c.object, p, 0.001);
        ASSERT_EQ(hits.size(), c.count) << c.what;
        if (c.count == 0) continue;
        EXPECT_NEAR(hits[0].parm1, c.fraction, 1e-9) << c.what;
        // A point's hit is its foot on the plane.
        EXPECT_NEAR(hits[0].point[2], 10, 1e-9) << c.what;
        if (c.object == cases[4].object) expect_vector(hits[0].point, 7, 7, 10, "foot");
    }
}

// Planes by normal are saved as the part's planes are and read back.
TEST_F(NxFaceQueries, PlaneByNormalIsSavedAndReloaded)
{
    const double origin[3] = {3, 4, 5}, normal[3] = {0, 2, 0};
    plane(origin, normal);
    ASSERT_EQ(UF_PART_save(), 0);
    UF_PART_close_all();
    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t load{};
    ASSERT_EQ(UF_PART_open(path("faces.prt").c_str(), &reopened, &load), 0);
    UF_PART_free_load_status(&load);
    tag_t p = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(reopened, UF_plane_type, &p), 0);
    ASSERT_NE(p, NULL_TAG);
    double o[3], n[3];
    int status = -1;
    uf5375(&p, o, n, &status);
    ASSERT_EQ(status, 0);
    expect_vector(o, 3, 4, 5, "origin");
    expect_vector(n, 0, 1, 0, "normal");
}

// What the calls refuse, each giving nothing.
TEST_F(NxFaceQueries, RefusalsGiveNothing)
{
    const double origin[3] = {0, 0, 0}, zero[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    tag_t p = 99;
    EXPECT_EQ(UF_MODL_create_plane(origin, zero, &p), NX_status_bad_value);
    EXPECT_EQ(p, NULL_TAG);
    const double nan[3] = {0, std::nan(""), 0};
    EXPECT_EQ(UF_MODL_create_plane(nan, up, &p), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_create_plane(origin, nullptr, &p), NX_status_null_argument);
    const tag_t good = plane(origin, up);
    const tag_t across = line(0, 0, -1, 0, 0, 1);
    const tag_t block = body_object(kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
    const tag_t edge = edges_of(block)[0];
    const struct {
        const char* what;
        tag_t first, second;
        double tolerance;
        int status;
    } cases[] = {
        {"a plane is no point or line", good, across, 0.001, NX_status_wrong_type},
        {"an edge is no plane or face", across, edge, 0.001, NX_status_wrong_type},
        {"a body is no face", across, block, 0.001, NX_status_wrong_type},
        {"no tolerance", across, good, 0, NX_status_bad_value},
        {"no object", across, NULL_TAG, 0.001, NX_status_bad_tag},
    };
    for (const auto& c : cases) {
        int status = 0;
        EXPECT_TRUE(intersect(c.first, c.second, c.tolerance, &status).empty()) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
    }
    int count = 0;
    EXPECT_EQ(UF_MODL_intersect_objects(across, good, 0.001, &count, nullptr),
              NX_status_null_argument);
    double parm[2] = {0, 0}, at[3], values[3][6], radii[2];
    EXPECT_EQ(UF_MODL_ask_face_parm(edge, origin, parm, at), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_face_parm(NULL_TAG, origin, parm, at), NX_status_bad_tag);
    const tag_t face = faces_of(block)[0];
    EXPECT_EQ(UF_MODL_ask_face_parm(face, nan, parm, at), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_ask_face_parm(face, nullptr, parm, at), NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_face_props(good, parm, at, values[0], values[1], values[2], values[0] + 3,
                                     values[1] + 3, radii),
              NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_face_props(faces_of(block)[0], nan, at, values[0], values[1], values[2],
                                     values[0] + 3, values[1] + 3, radii),
              NX_status_bad_value);
}

// A body trimmed by a plane by normal and by a B-surface keeps the side asked for.
TEST_F(NxFaceQueries, PlaneByNormalAndBSurfaceTrimABody)
{
    const double knots[4] = {0, 0, 1, 1};
    const double poles[16] = {-5, -5, 3, 1, 15, -5, 3, 1, -5, 15, 3, 1, 15, 15, 3, 1};
    tag_t bsurf = NULL_TAG;
    int knot_fix = 0, pole_fix = 0;
    ASSERT_EQ(UF_MODL_create_bsurf(2, 2, 2, 2, knots, knots, poles, &bsurf, &knot_fix, &pole_fix),
              0);
    const double origin[3] = {0, 0, 6}, up[3] = {0, 0, 1};
    const struct {
        const char* what;
        tag_t tool;
        int side;
        double low, high; // the kept z range, mm
    } cases[] = {
        {"plane, front", plane(origin, up), NX_TRIM_KEEP_FRONT, 6, 10},
        {"plane, back", plane(origin, up), NX_TRIM_KEEP_BACK, 0, 6},
        {"B-surface, front", bsurf, NX_TRIM_KEEP_FRONT, 3, 10},
        {"B-surface, back", bsurf, NX_TRIM_KEEP_BACK, 0, 3},
    };
    for (const auto& c : cases) {
        const tag_t body = body_object(kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
        tag_t feature = NULL_TAG;
        ASSERT_EQ(UF_MODL_trim_body(body, c.tool, c.side, &feature), 0) << c.what;
        double box[6];
        ASSERT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
        EXPECT_NEAR(box[2], c.low, 1e-6) << c.what;
        EXPECT_NEAR(box[5], c.high, 1e-6) << c.what;
    }
}

} // namespace
