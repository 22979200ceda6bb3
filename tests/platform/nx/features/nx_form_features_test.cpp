// Form features on the edges and faces of a body: the active body, face types, the faces a
// feature made, blends, edge blends, chamfers, tapers, hollows and face offsets made real by the
// kernel, replayed after an expression edit, withdrawn when deleted, saved and reopened in
// another process; and tan in formulas.
#include "tests/platform/nx/nx_bodies_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/support/scratch_dir.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double cube_volume = 1e6; // the 100 mm cube's
// The share a round of radius r takes of the r x r square at an edge.
constexpr double round_share = 1 - pi / 4;

double tan_degrees(double a)
{
    return std::tan(a * pi / 180);
}

tag_t body_of(tag_t feature)
{
    tag_t body = NULL_TAG;
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    return body;
}

// The 100 mm cube from the origin; its body. side names its first length's text.
tag_t cube(const char* side = "100")
{
    double corner[3] = {0, 0, 0};
    char hundred[] = "100";
    char* lengths[3] = {const_cast<char*>(side), hundred, hundred};
    tag_t feature = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
    return body_of(feature);
}

std::vector<tag_t> items_of(uf_list_p_t list)
{
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    std::vector<tag_t> out;
    for (int i = 0; i < n; ++i) {
        tag_t t = NULL_TAG;
        UF_MODL_ask_list_item(list, i, &t);
        out.push_back(t);
    }
    return out;
}

bool box_is(tag_t object, const double want[6])
{
    double box[6];
    if (UF_MODL_ask_bounding_box(object, box) != 0) return false;
    for (int k = 0; k < 6; ++k)
        if (std::fabs(box[k] - want[k]) > 1e-6) return false;
    return true;
}

// The body's face whose box is the one given (NULL_TAG: none).
tag_t face_at(tag_t body, const double box[6])
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
    tag_t found = NULL_TAG;
    for (tag_t t : items_of(list))
        if (box_is(t, box)) found = t;
    UF_MODL_delete_list(&list);
    return found;
}

// The ends of an edge: its points at the start and end of its parameter.
bool edge_ends(tag_t edge, double ends[6])
{
    UF_EVAL_p_t eval = nullptr;
    if (UF_EVAL_initialize(edge, &eval) != 0) return false;
    double limits[2], derivative[3];
    bool ok = UF_EVAL_ask_limits(eval, limits) == 0 &&
              UF_EVAL_evaluate(eval, 0, limits[0], ends, derivative) == 0 &&
              UF_EVAL_evaluate(eval, 0, limits[1], ends + 3, derivative) == 0;
    UF_EVAL_free(eval);
    return ok;
}

bool near(const double* a, const double* b)
{
    return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]) < 1e-6;
}

// The body's straight edge between the points, in either sense (NULL_TAG: none).
tag_t edge_between(tag_t body, const double p[3], const double q[3])
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_edges(body, &list), 0);
    tag_t found = NULL_TAG;
    for (tag_t t : items_of(list)) {
        double ends[6];
        if (edge_ends(t, ends) &&
            ((near(ends, p) && near(ends + 3, q)) || (near(ends, q) && near(ends + 3, p))))
            found = t;
    }
    UF_MODL_delete_list(&list);
    return found;
}

// The cube's edge along x at the y and z given (0 or 100).
tag_t x_edge(tag_t body, double y, double z)
{
    const double p[3] = {0, y, z}, q[3] = {100, y, z};
    return edge_between(body, p, q);
}

// The cube's face at x, y or z (axis 0..2) = at.
tag_t cube_face(tag_t body, int axis, double at)
{
    double box[6] = {0, 0, 0, 100, 100, 100};
    box[axis] = box[axis + 3] = at;
    return face_at(body, box);
}

uf_list_p_t list_of(const std::vector<tag_t>& items)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_create_list(&list), 0);
    for (tag_t t : items) EXPECT_EQ(UF_MODL_put_list_item(list, t), 0);
    return list;
}

int blend(const char* radius, const std::vector<tag_t>& edges, tag_t* feature)
{
    uf_list_p_t list = list_of(edges);
    const int status = UF_MODL_create_blend(const_cast<char*>(radius), list, 0, 0, 0, 0.0, feature);
    UF_MODL_delete_list(&list);
    return status;
}

int chamfer(int subtype, const char* o1, const char* o2, const char* angle,
            const std::vector<tag_t>& edges, tag_t* feature)
{
    uf_list_p_t list = list_of(edges);
    const int status = UF_MODL_create_chamfer(subtype, const_cast<char*>(o1), const_cast<char*>(o2),
                                              const_cast<char*>(angle), list, feature);
    UF_MODL_delete_list(&list);
    return status;
}

// A hollow (true) or a face offset of the faces.
int face_feature(bool hollow, const char* value, const std::vector<tag_t>& faces, tag_t* feature)
{
    uf_list_p_t list = list_of(faces);
    char* text = const_cast<char*>(value);
    const int status = hollow ? UF_MODL_create_hollow(text, list, feature)
                              : UF_MODL_create_face_offset(text, list, feature);
    UF_MODL_delete_list(&list);
    return status;
}

int taper(const double origin[3], const double direction[3], const char* angle,
          const std::vector<tag_t>& faces, tag_t* feature)
{
    uf_list_p_t list = list_of(faces);
    double o[3] = {origin[0], origin[1], origin[2]};
    double d[3] = {direction[0], direction[1], direction[2]};
    const int status = UF_MODL_create_face_taper(o, d, const_cast<char*>(angle), list, feature);
    UF_MODL_delete_list(&list);
    return status;
}

// The part's features in creation order.
std::vector<tag_t> features_of(tag_t part)
{
    std::vector<tag_t> out;
    tag_t t = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &t) == 0 && t != NULL_TAG)
        out.push_back(t);
    return out;
}

int feature_count(tag_t part)
{
    return static_cast<int>(features_of(part).size());
}

std::string feature_name(tag_t feature)
{
    char* name = nullptr;
    if (UF_MODL_ask_feat_name(feature, &name) != 0) return "";
    std::string out = name;
    UF_free(name);
    return out;
}

std::vector<tag_t> feat_faces(tag_t feature)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_feat_faces(feature, &list), 0);
    std::vector<tag_t> out = items_of(list);
    UF_MODL_delete_list(&list);
    return out;
}

// The unit direction of an edge at its start.
void edge_direction(tag_t edge, double d[3])
{
    UF_EVAL_p_t eval = nullptr;
    ASSERT_EQ(UF_EVAL_initialize(edge, &eval), 0);
    double point[3], derivative[3];
    ASSERT_EQ(UF_EVAL_evaluate(eval, 1, 0.0, point, derivative), 0);
    UF_EVAL_free(eval);
    const double length = std::sqrt(derivative[0] * derivative[0] + derivative[1] * derivative[1] +
                                    derivative[2] * derivative[2]);
    for (int k = 0; k < 3; ++k) d[k] = derivative[k] / length;
}

class NxFormFeatures : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("forms.prt");
    }
    tag_t part_ = NULL_TAG;
};

// --- The active body and face types.

TEST_F(NxFormFeatures, ActiveBodyIsASolidBodyOfTheWorkPart)
{
    const tag_t body = cube();
    EXPECT_EQ(UF_MODL_active_part(body, NX_ACTIVE_PART_BODY), 0);
    EXPECT_EQ(UF_MODL_active_part(body, 1), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_active_part(cube_face(body, 2, 0), NX_ACTIVE_PART_BODY),
              NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_active_part(point(1, 2, 3), NX_ACTIVE_PART_BODY), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_active_part(NULL_TAG, NX_ACTIVE_PART_BODY), NX_status_bad_tag);
    ASSERT_EQ(nx_inject_faults("UF_MODL_active_part=ifail:947048@1"), 0);
    EXPECT_EQ(UF_MODL_active_part(body, NX_ACTIVE_PART_BODY), NX_status_form_failed);
}

TEST_F(NxFormFeatures, FaceTypesFollowTheFacesSurfaces)
{
    const tag_t block = cube();
    double origin[3] = {300, 0, 0}, up[3] = {0, 0, 1};
    char height[] = "10", diameter[] = "20", d0[] = "20", d1[] = "10";
    char* diameters[2] = {d0, d1};
    tag_t cyl = NULL_TAG, cone = NULL_TAG, sphere = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, up, &cyl), 0);
    origin[0] = 600;
    ASSERT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, height, diameters, up, &cone), 0);
    origin[0] = 900;
    ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, origin, diameter, &sphere), 0);
    struct Case {
        const char* what;
        tag_t body;
        std::vector<int> types; // of its faces, in any order
    };
    const Case cases[] = {
        {"block", block, std::vector<int>(6, UF_MODL_PLANAR_FACE)},
        {"cylinder",
         body_of(cyl),
         {UF_MODL_CYLINDRICAL_FACE, UF_MODL_PLANAR_FACE, UF_MODL_PLANAR_FACE}},
        {"cone", body_of(cone), {UF_MODL_CONICAL_FACE, UF_MODL_PLANAR_FACE, UF_MODL_PLANAR_FACE}},
        {"sphere", body_of(sphere), {NX_FACE_OTHER}},
    };
    for (const Case& c : cases) {
        uf_list_p_t faces = nullptr;
        ASSERT_EQ(UF_MODL_ask_body_faces(c.body, &faces), 0);
        std::vector<int> types;
        for (tag_t f : items_of(faces)) {
            int type = -1;
            EXPECT_EQ(UF_MODL_ask_face_type(f, &type), 0) << c.what;
            types.push_back(type);
        }
        UF_MODL_delete_list(&faces);
        std::sort(types.begin(), types.end());
        std::vector<int> want = c.types;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(types, want) << c.what;
    }
    int type = -1;
    EXPECT_EQ(UF_MODL_ask_face_type(x_edge(block, 0, 0), &type), NX_status_wrong_type);
    EXPECT_EQ(type, NX_FACE_OTHER);
    EXPECT_EQ(UF_MODL_ask_face_type(block, &type), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_face_type(cube_face(block, 0, 0), nullptr), NX_status_null_argument);
}

// A sheet body's face has its type too; the sheet takes no form feature (a solid body's only).
TEST_F(NxFormFeatures, SheetFacesHaveTypesButTakeNoFormFeatures)
{
    UF_CURVE_line_s l;
    l.start_point[0] = 0, l.start_point[1] = 0, l.start_point[2] = 0;
    l.end_point[0] = 10, l.end_point[1] = 0, l.end_point[2] = 0;
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    uf_list_p_t profile = list_of({line});
    char start[] = "0", end[] = "5", taper[] = "0", o0[] = "0", o1[] = "0";
    char* limits[2] = {start, end};
    char* offsets[2] = {o0, o1};
    double region[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    tag_t* made = nullptr;
    int count = 0;
    ASSERT_EQ(UF_MODL_create_extrusion(profile, nullptr, taper, limits, offsets, region, 0, 0, up,
                                       UF_NULLSIGN, &made, &count),
              0);
    ASSERT_EQ(count, 1);
    const tag_t sheet = body_of(made[0]);
    UF_free(made);
    UF_MODL_delete_list(&profile);
    const double box[6] = {0, 0, 0, 10, 0, 5};
    const tag_t face = face_at(sheet, box);
    int type = -1;
    ASSERT_EQ(UF_MODL_ask_face_type(face, &type), 0);
    EXPECT_EQ(type, UF_MODL_PLANAR_FACE);
    const double p[3] = {0, 0, 0}, q[3] = {10, 0, 0};
    tag_t feature = NULL_TAG;
    EXPECT_EQ(blend("1", {edge_between(sheet, p, q)}, &feature), NX_status_wrong_type);
    EXPECT_EQ(face_feature(false, "1", {face}, &feature), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_active_part(sheet, NX_ACTIVE_PART_BODY), NX_status_wrong_type);
}

// --- Blends.

// A round of radius 2 along one 100 mm edge takes (1 - pi/4) * 2^2 * 100 mm^3; the feature made
// one face, on the cube's body, named as features are.
TEST_F(NxFormFeatures, BlendRoundsOneEdgeOfTheCube)
{
    const tag_t body = cube();
    tag_t feature = NULL_TAG;
    ASSERT_EQ(blend("2", {x_edge(body, 0, 0)}, &feature), 0);
    ASSERT_NE(feature, NULL_TAG);
    EXPECT_EQ(body_of(feature), body);
    EXPECT_NEAR(body_volume_mm3(body), cube_volume - round_share * 4 * 100, 1e-3);
    EXPECT_EQ(feature_name(feature).rfind("BLEND(", 0), 0u) << feature_name(feature);
    const std::vector<tag_t> made = feat_faces(feature);
    ASSERT_EQ(made.size(), 1u);
    const double blend_box[6] = {0, 0, 0, 100, 2, 2};
    EXPECT_TRUE(box_is(made[0], blend_box));
    uf_list_p_t none = nullptr;
    EXPECT_EQ(UF_MODL_ask_feat_faces(body, &none), NX_status_wrong_type);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(UF_MODL_ask_feat_faces(feature, nullptr), NX_status_null_argument);
    // The block made the cube's six faces, the blend none of them.
    EXPECT_EQ(feat_faces(features_of(part_).front()).size(), 6u);
}

// What the kernel cannot blend, and what the call refuses, fails with nothing made: no feature,
// the body as it was.
TEST_F(NxFormFeatures, BlendsRefusedMakeNothing)
{
    const tag_t body = cube();
    const tag_t other = body_of([] {
        double corner[3] = {300, 0, 0};
        char ten[] = "10";
        char* lengths[3] = {ten, ten, ten};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &f), 0);
        return f;
    }());
    const tag_t edge = x_edge(body, 0, 0);
    const double p[3] = {300, 0, 0}, q[3] = {310, 0, 0};
    const tag_t other_edge = edge_between(other, p, q);
    ASSERT_NE(other_edge, NULL_TAG);
    struct Case {
        const char* what;
        const char* radius;
        std::vector<tag_t> edges;
        const char* faults; // injected before the call, or null
        int status;
    };
    const Case cases[] = {
        {"a radius larger than the body", "150", {edge}, nullptr, NX_status_form_failed},
        {"a radius of 0", "0", {edge}, nullptr, NX_status_bad_value},
        {"a radius that is no formula", "2+", {edge}, nullptr, NX_status_bad_value},
        {"edges of two bodies", "2", {edge, other_edge}, nullptr, NX_status_bad_value},
        {"a face for an edge", "2", {cube_face(body, 2, 0)}, nullptr, NX_status_wrong_type},
        {"a body for an edge", "2", {body}, nullptr, NX_status_wrong_type},
        {"an empty list", "2", {}, nullptr, NX_status_bad_value},
        {"an injected failure",
         "2",
         {edge},
         "UF_MODL_create_blend=ifail:947048@1",
         NX_status_form_failed},
    };
    const int features = feature_count(part_);
    for (const Case& c : cases) {
        if (c.faults != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        tag_t feature = 99;
        EXPECT_EQ(blend(c.radius, c.edges, &feature), c.status) << c.what;
        EXPECT_EQ(feature, c.faults != nullptr ? 99u : NULL_TAG) << c.what;
        EXPECT_EQ(feature_count(part_), features) << c.what;
        EXPECT_NEAR(body_volume_mm3(body), cube_volume, 1e-3) << c.what;
    }
    // A list never made, a radius missing.
    std::vector<tag_t> items = {edge};
    tag_t feature = NULL_TAG;
    char two[] = "2";
    EXPECT_EQ(
        UF_MODL_create_blend(two, reinterpret_cast<uf_list_p_t>(&items), 0, 0, 0, 0, &feature),
        NX_status_bad_value);
    uf_list_p_t list = list_of({edge});
    EXPECT_EQ(UF_MODL_create_blend(nullptr, list, 0, 0, 0, 0, &feature), NX_status_null_argument);
    UF_MODL_delete_list(&list);
    // A radius of "name=formula" that fails leaves no expression behind.
    EXPECT_EQ(blend("big=150", {edge}, &feature), NX_status_form_failed);
    tag_t exp = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_exp_tag("big=1", &exp), 0);
}

// An edge blend: an edge without points takes the default radius, one with points a radius
// growing from 2 to 4 along it: the volume taken lies between those of rounds of 2 and 4.
TEST_F(NxFormFeatures, EdgeBlendTakesRadiiByTheirPoints)
{
    const tag_t body = cube();
    UF_MODL_edge_blend_point_s points[2];
    std::strcpy(points[0].radius, "2");
    points[0].parameter = 0;
    std::strcpy(points[1].radius, "4");
    points[1].parameter = 1;
    UF_MODL_edge_blend_edge_s edges[2];
    edges[0].edge = x_edge(body, 0, 0);
    edges[1].edge = x_edge(body, 100, 100);
    edges[1].point_count = 2;
    edges[1].points = points;
    UF_MODL_edge_blend_data_s data;
    std::strcpy(data.default_radius, "3");
    data.edge_count = 2;
    data.edges = edges;
    tag_t feature = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_edge_blend(&data, &feature), 0);
    const double taken = cube_volume - body_volume_mm3(body) - round_share * 9 * 100;
    EXPECT_GT(taken, round_share * 4 * 100 + 1);
    EXPECT_LT(taken, round_share * 16 * 100 - 1);
    EXPECT_EQ(feat_faces(feature).size(), 2u);
    EXPECT_EQ(feature_name(feature).rfind("BLEND(", 0), 0u);

    // The points in either order make the same blend; two at one parameter are refused.
    const double first_volume = body_volume_mm3(body);
    std::swap(points[0], points[1]);
    const tag_t reversed = cube();
    edges[0].edge = x_edge(reversed, 0, 0);
    edges[1].edge = x_edge(reversed, 100, 100);
    ASSERT_EQ(UF_MODL_create_edge_blend(&data, &feature), 0);
    EXPECT_NEAR(body_volume_mm3(reversed), first_volume, 1e-6);
    std::swap(points[0], points[1]);
    points[1].parameter = 0;
    const tag_t again = cube();
    edges[0].edge = x_edge(again, 0, 0);
    edges[1].edge = x_edge(again, 100, 100);
    EXPECT_EQ(UF_MODL_create_edge_blend(&data, &feature), NX_status_bad_value);
    points[1].parameter = 1;

    // A radius text that fills its buffer without an end is refused, never read past.
    UF_MODL_edge_blend_data_s bad = data;
    std::memset(bad.default_radius, '7', sizeof bad.default_radius);
    EXPECT_EQ(UF_MODL_create_edge_blend(&bad, &feature), NX_status_bad_value);
    points[1].parameter = 1.5;
    EXPECT_EQ(UF_MODL_create_edge_blend(&data, &feature), NX_status_bad_value);
    points[1].parameter = 1;
    edges[1].point_count = -1;
    EXPECT_EQ(UF_MODL_create_edge_blend(&data, &feature), NX_status_bad_value);
    edges[1].point_count = 0;
    edges[1].edge = edges[0].edge; // the same edge twice
    EXPECT_EQ(UF_MODL_create_edge_blend(&data, &feature), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_create_edge_blend(nullptr, &feature), NX_status_null_argument);
    EXPECT_NEAR(body_volume_mm3(again), cube_volume, 1e-3);
}

// --- Chamfers.

// Legs a and b across a 100 mm edge take a * b / 2 * 100 mm^3: single offset 5 (5, 5), double
// offsets 2 and 5, and offset 4 at 30 degrees (4, 4 tan 30).
TEST_F(NxFormFeatures, ChamfersOfEachSubtypeTakeTheirLegs)
{
    struct Case {
        int subtype;
        const char* o1;
        const char* o2;
        const char* angle;
        double taken;
    };
    const Case cases[] = {
        {NX_CHAMFER_SINGLE_OFFSET, "5", "0", "0", 5 * 5 / 2.0 * 100},
        {NX_CHAMFER_DOUBLE_OFFSET, "2", "5", "0", 2 * 5 / 2.0 * 100},
        {NX_CHAMFER_OFFSET_ANGLE, "4", "0", "30", 4 * 4 * tan_degrees(30) / 2 * 100},
    };
    for (const Case& c : cases) {
        const tag_t body = cube();
        tag_t feature = NULL_TAG;
        ASSERT_EQ(chamfer(c.subtype, c.o1, c.o2, c.angle, {x_edge(body, 0, 0)}, &feature), 0)
            << c.subtype;
        EXPECT_NEAR(cube_volume - body_volume_mm3(body), c.taken, 1e-3) << c.subtype;
        EXPECT_EQ(feature_name(feature).rfind("CHAMFER(", 0), 0u) << c.subtype;
        const std::vector<tag_t> made = feat_faces(feature);
        ASSERT_EQ(made.size(), 1u) << c.subtype;
        int type = 0;
        EXPECT_EQ(UF_MODL_ask_face_type(made[0], &type), 0);
        EXPECT_EQ(type, UF_MODL_PLANAR_FACE);
    }
    const tag_t body = cube();
    const tag_t edge = x_edge(body, 0, 0);
    tag_t feature = NULL_TAG;
    EXPECT_EQ(chamfer(4, "5", "5", "0", {edge}, &feature), NX_status_bad_value);
    EXPECT_EQ(chamfer(NX_CHAMFER_OFFSET_ANGLE, "4", "0", "90", {edge}, &feature),
              NX_status_bad_value);
    EXPECT_EQ(chamfer(NX_CHAMFER_DOUBLE_OFFSET, "2", "-5", "0", {edge}, &feature),
              NX_status_bad_value);
    EXPECT_EQ(chamfer(NX_CHAMFER_SINGLE_OFFSET, "150", "0", "0", {edge}, &feature),
              NX_status_form_failed);
    // An unused text makes no expression.
    ASSERT_EQ(chamfer(NX_CHAMFER_SINGLE_OFFSET, "1", "unused=3", "0", {edge}, &feature), 0);
    tag_t exp = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_exp_tag("unused=4", &exp), 0);
}

// Offset 1 lies on the edge's first face: the face whose boundary runs along the edge in the
// edge's direction (with the face's outward normal n and the edge's direction d, the face lies
// on the n x d side of the edge). Swapping the offsets moves the chamfer's legs across.
TEST_F(NxFormFeatures, DoubleOffsetChamferPutsOffsetOneOnTheEdgesFirstFace)
{
    for (const bool swapped : {false, true}) {
        const tag_t body = cube();
        const tag_t edge = x_edge(body, 0, 0); // between the faces y = 0 and z = 0
        double d[3];
        edge_direction(edge, d);
        ASSERT_NEAR(std::fabs(d[0]), 1, 1e-9);
        // The face y = 0 (n = -y) lies at n x d = -y x d: +z for d = +x, so it is first then.
        const bool y_face_first = d[0] > 0;
        tag_t feature = NULL_TAG;
        ASSERT_EQ(chamfer(NX_CHAMFER_DOUBLE_OFFSET, swapped ? "5" : "2", swapped ? "2" : "5", "0",
                          {edge}, &feature),
                  0);
        const std::vector<tag_t> made = feat_faces(feature);
        ASSERT_EQ(made.size(), 1u);
        // Offset 1 along the first face from the edge.
        const double first = swapped ? 5 : 2, second = swapped ? 2 : 5;
        const double on_y = y_face_first ? first : second; // the leg up the face y = 0 (in z)
        const double on_z = y_face_first ? second : first; // the leg along z = 0 (in y)
        const double want[6] = {0, 0, 0, 100, on_z, on_y};
        EXPECT_TRUE(box_is(made[0], want)) << "swapped " << swapped << " y first " << y_face_first;
    }
}

// --- Tapers, hollows and face offsets.

// The face x = 100 turned by 10 degrees about its line on the plane z = 0, going up into the
// body: a wedge of 100 * (100 tan 10) / 2 * 100 goes.
TEST_F(NxFormFeatures, TaperTurnsAFaceAboutItsLineOnTheNeutralPlane)
{
    const tag_t body = cube();
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 2};
    tag_t feature = NULL_TAG;
    ASSERT_EQ(taper(origin, up, "10", {cube_face(body, 0, 100)}, &feature), 0);
    EXPECT_NEAR(body_volume_mm3(body), cube_volume - 100 * 100 * tan_degrees(10) / 2 * 100, 1e-2);
    EXPECT_EQ(feature_name(feature).rfind("TAPER(", 0), 0u);
    const double zero[3] = {0, 0, 0};
    const tag_t face = cube_face(cube(), 0, 100);
    EXPECT_EQ(taper(origin, zero, "10", {face}, &feature), NX_status_bad_value);
    EXPECT_EQ(taper(origin, up, "90", {face}, &feature), NX_status_bad_value);
    EXPECT_EQ(taper(origin, up, "10", {x_edge(body, 0, 0)}, &feature), NX_status_wrong_type);
}

// A hollow of -2 with the top removed keeps walls of 2 inside: the cube less 96 x 96 x 98. A
// face offset moves the top by the offset.
TEST_F(NxFormFeatures, HollowsAndFaceOffsetsChangeTheVolumeByHand)
{
    struct Case {
        bool hollow;
        const char* value;
        double volume;
        size_t made; // faces the feature made
    };
    const Case cases[] = {
        // Five walls inside and the rim where the top was.
        {true, "-2", cube_volume - 96.0 * 96 * 98, 6},
        {false, "5", cube_volume + 5 * 100 * 100, 0},
        {false, "-5", cube_volume - 5 * 100 * 100, 0},
    };
    for (const Case& c : cases) {
        const tag_t body = cube();
        tag_t feature = NULL_TAG;
        ASSERT_EQ(face_feature(c.hollow, c.value, {cube_face(body, 2, 100)}, &feature), 0)
            << c.value;
        EXPECT_NEAR(body_volume_mm3(body), c.volume, 1e-2) << c.value;
        EXPECT_EQ(feat_faces(feature).size(), c.made) << c.value;
        EXPECT_EQ(feature_name(feature).rfind(c.hollow ? "HOLLOW(" : "OFFSET(", 0), 0u);
    }
    const tag_t body = cube();
    tag_t feature = NULL_TAG;
    EXPECT_EQ(face_feature(true, "0", {cube_face(body, 2, 100)}, &feature), NX_status_bad_value);
    EXPECT_EQ(face_feature(true, "-60", {cube_face(body, 2, 100)}, &feature),
              NX_status_form_failed);
    EXPECT_EQ(face_feature(false, "1", {x_edge(body, 0, 0)}, &feature), NX_status_wrong_type);
    EXPECT_NEAR(body_volume_mm3(body), cube_volume, 1e-3);
}

// --- Replay and deletion.

// The blend's radius an expression: edited, the blend is made again on the same edge with it.
TEST_F(NxFormFeatures, ExpressionEditReplaysTheBlend)
{
    const tag_t body = cube("side=100");
    tag_t feature = NULL_TAG;
    ASSERT_EQ(blend("r=2", {x_edge(body, 0, 0)}, &feature), 0);
    ASSERT_EQ(UF_MODL_edit_exp("r=5"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    EXPECT_NEAR(body_volume_mm3(body), cube_volume - round_share * 25 * 100, 1e-3);
    const double blend_box[6] = {0, 0, 0, 100, 5, 5};
    ASSERT_EQ(feat_faces(feature).size(), 1u);
    EXPECT_TRUE(box_is(feat_faces(feature)[0], blend_box));
    // A radius the body cannot take fails the update; the model stays as it was.
    ASSERT_EQ(UF_MODL_edit_exp("r=200"), 0);
    EXPECT_NE(UF_MODL_update(), 0);
    EXPECT_NEAR(body_volume_mm3(body), cube_volume - round_share * 25 * 100, 1e-3);
}

// A chamfer deleted takes its work and its expressions off the body, so that it can be made
// again with the offsets swapped; a feature a later one builds on is kept.
TEST_F(NxFormFeatures, DeletingAChamferTakesItOffTheBody)
{
    const tag_t body = cube();
    const tag_t edge = x_edge(body, 0, 0);
    tag_t first = NULL_TAG;
    ASSERT_EQ(chamfer(NX_CHAMFER_DOUBLE_OFFSET, "c1=2", "c2=5", "0", {edge}, &first), 0);
    tag_t kept = NULL_TAG; // an expression another uses stays
    ASSERT_EQ(UF_MODL_create_exp_tag("twice=2*c2", &kept), 0);
    ASSERT_EQ(UF_OBJ_delete_object(first), 0);
    EXPECT_NEAR(body_volume_mm3(body), cube_volume, 1e-3);
    // Its expressions went with it (but the one in use): the same texts make them again.
    tag_t again = NULL_TAG;
    EXPECT_EQ(chamfer(NX_CHAMFER_DOUBLE_OFFSET, "c2=5", "c1=2", "0", {edge}, &again),
              NX_status_bad_value);
    ASSERT_EQ(chamfer(NX_CHAMFER_DOUBLE_OFFSET, "c2", "c1=2", "0", {edge}, &again), 0);
    EXPECT_NEAR(cube_volume - body_volume_mm3(body), 500, 1e-3);
    tag_t later = NULL_TAG;
    ASSERT_EQ(blend("1", {x_edge(body, 100, 100)}, &later), 0);
    EXPECT_EQ(UF_OBJ_delete_object(again), NX_status_in_use);
    EXPECT_NEAR(cube_volume - body_volume_mm3(body), 500 + round_share * 100, 1e-3);
}

// The calls' arguments refused before anything is made: nulls, a text clashing with an
// expression, an edge blend's edges or points missing, sizes of 0.
TEST_F(NxFormFeatures, ArgumentsRefusedMakeNothing)
{
    const tag_t body = cube("side=100");
    const tag_t edge = x_edge(body, 0, 0), top = cube_face(body, 2, 100);
    uf_list_p_t edges = list_of({edge}), faces = list_of({top});
    char text[] = "2", clash[] = "side=5", zero[] = "0";
    double up[3] = {0, 0, 1};
    tag_t f = NULL_TAG;
    UF_MODL_edge_blend_data_s none;
    std::strcpy(none.default_radius, "2");
    UF_MODL_edge_blend_edge_s pointless;
    pointless.edge = edge;
    pointless.point_count = 1; // its points missing
    UF_MODL_edge_blend_data_s missing = none;
    missing.edge_count = 1;
    missing.edges = &pointless;
    UF_MODL_edge_blend_point_s flat;
    std::strcpy(flat.radius, "0");
    UF_MODL_edge_blend_edge_s flat_edge;
    flat_edge.edge = edge;
    flat_edge.point_count = 1;
    flat_edge.points = &flat;
    UF_MODL_edge_blend_data_s flat_data = none;
    flat_data.edge_count = 1;
    flat_data.edges = &flat_edge;
    struct Case {
        const char* what;
        int status;
        int want;
    };
    const Case cases[] = {
        {"blend, no feature address", UF_MODL_create_blend(text, edges, 0, 0, 0, 0, nullptr),
         NX_status_null_argument},
        {"blend, a clashing name", UF_MODL_create_blend(clash, edges, 0, 0, 0, 0, &f),
         NX_status_bad_value},
        {"edge blend, no edges", UF_MODL_create_edge_blend(&none, &f), NX_status_bad_value},
        {"edge blend, points missing", UF_MODL_create_edge_blend(&missing, &f),
         NX_status_bad_value},
        {"edge blend, a point of radius 0", UF_MODL_create_edge_blend(&flat_data, &f),
         NX_status_bad_value},
        {"chamfer, no angle", UF_MODL_create_chamfer(1, text, text, nullptr, edges, &f),
         NX_status_null_argument},
        {"chamfer, offset 0", UF_MODL_create_chamfer(1, zero, text, text, edges, &f),
         NX_status_bad_value},
        {"chamfer, angle 0", UF_MODL_create_chamfer(3, text, text, zero, edges, &f),
         NX_status_bad_value},
        {"taper, no origin", UF_MODL_create_face_taper(nullptr, up, text, faces, &f),
         NX_status_null_argument},
        {"hollow, no thickness", UF_MODL_create_hollow(nullptr, faces, &f),
         NX_status_null_argument},
        {"offset, a clashing name", UF_MODL_create_face_offset(clash, faces, &f),
         NX_status_bad_value},
        {"offset, edges", UF_MODL_create_face_offset(text, edges, &f), NX_status_wrong_type},
    };
    for (const Case& c : cases) EXPECT_EQ(c.status, c.want) << c.what;
    EXPECT_EQ(feature_count(part_), 1);
    EXPECT_NEAR(body_volume_mm3(body), cube_volume, 1e-3);
    char message[UF_UI_MAX_STRING_BUFSIZE];
    EXPECT_EQ(UF_get_fail_message(NX_status_form_failed, message), 0);
    EXPECT_GT(std::strlen(message), 0u);
    UF_MODL_delete_list(&edges);
    UF_MODL_delete_list(&faces);
}

// A part reopened builds its body again from the features to take a feature's work off.
TEST_F(NxFormFeatures, AReopenedPartsBlendIsDeletedWithItsWork)
{
    const tag_t body = cube();
    tag_t feature = NULL_TAG;
    ASSERT_EQ(blend("2", {x_edge(body, 0, 0)}, &feature), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("forms.prt").c_str(), &part_, &status), 0);
    const std::vector<tag_t> features = features_of(part_);
    ASSERT_EQ(features.size(), 2u);
    const tag_t reopened = body_of(features[1]);
    EXPECT_NEAR(body_volume_mm3(reopened), cube_volume - round_share * 4 * 100, 1e-3);
    EXPECT_EQ(feature_name(features[1]).rfind("BLEND(", 0), 0u);
    EXPECT_EQ(UF_OBJ_delete_object(features[1]), 0);
    EXPECT_NEAR(body_volume_mm3(reopened), cube_volume, 1e-3);
    EXPECT_EQ(feature_count(part_), 1);
}

// --- Save and reopen.

std::string describe(tag_t)
{
    std::ostringstream out;
    char buffer[64];
    tag_t f = NULL_TAG;
    UF_MODL_ask_object(UF_feature_type, NX_feature_subtype, &f);
    for (; f != NULL_TAG; UF_MODL_ask_object(UF_feature_type, NX_feature_subtype, &f)) {
        out << feature_name(f) << " faces " << feat_faces(f).size();
        tag_t body = NULL_TAG;
        if (UF_MODL_ask_feat_body(f, &body) == 0) {
            std::snprintf(buffer, sizeof buffer, " volume %.3f", body_volume_mm3(body));
            out << buffer;
        }
        out << "\n";
    }
    return out.str();
}

TEST(NxFormFeaturesChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxFormFeatures", describe);
}

TEST_F(NxFormFeatures, FormFeaturesReopenInAnotherProcessWithTheirVolume)
{
    const tag_t body = cube();
    tag_t feature = NULL_TAG;
    ASSERT_EQ(blend("r=2", {x_edge(body, 0, 0)}, &feature), 0);
    ASSERT_EQ(
        chamfer(NX_CHAMFER_OFFSET_ANGLE, "3", "0", "a=30", {x_edge(body, 100, 100)}, &feature), 0);
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    ASSERT_EQ(taper(origin, up, "5", {cube_face(body, 0, 100)}, &feature), 0);
    ASSERT_EQ(face_feature(false, "3", {cube_face(body, 0, 0)}, &feature), 0);
    const tag_t other = cube();
    UF_MODL_edge_blend_point_s points[2];
    std::strcpy(points[0].radius, "2");
    std::strcpy(points[1].radius, "far=4");
    points[1].parameter = 1;
    UF_MODL_edge_blend_edge_s edges[2];
    edges[0].edge = x_edge(other, 0, 0);
    edges[1].edge = x_edge(other, 100, 0);
    edges[1].point_count = 2;
    edges[1].points = points;
    UF_MODL_edge_blend_data_s data;
    std::strcpy(data.default_radius, "3");
    data.edge_count = 2;
    data.edges = edges;
    ASSERT_EQ(UF_MODL_create_edge_blend(&data, &feature), 0);
    const tag_t third = cube();
    ASSERT_EQ(face_feature(true, "-2", {cube_face(third, 2, 100)}, &feature), 0);
    const std::string expected = describe(part_);
    EXPECT_NE(expected.find("BLEND("), std::string::npos) << expected;
    EXPECT_NE(expected.find("HOLLOW("), std::string::npos) << expected;
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string text = quillon_test::read_all(path("forms.prt"));
    EXPECT_NE(text.find("kind=\"CHAMFER\""), std::string::npos);
    EXPECT_NE(text.find("targets="), std::string::npos);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("NxFormFeaturesChild", path("forms.prt"), path("child.txt")),
        expected);
}

// The seed of the part fuzzer loads; each damage to a form feature's records refuses the file
// naming the line and the fault.
TEST_F(NxFormFeatures, DamagedFormFeatureRecordsRefuseTheFile)
{
    const std::string seeds = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string good = quillon_test::read_all(seeds + "forms.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "forms.prt", &part, &message), 0)
        << message;
    EXPECT_EQ(UF_PART_close(part, 1, 1), 0);
    struct Case {
        const char* what;
        std::string record; // the start of the line changed
        std::string from, to;
        int line_offset; // of the line refused from the line changed
        std::string reason;
    };
    const char* mismatch = "a form feature whose values or texts do not match its kind";
    const Case cases[] = {
        {"targets of a block", "feature_model of=@1 ", "edges=", "targets=1 edges=", 0,
         "targets of a feature that is no form feature"},
        {"a target twice", "feature_model of=@21 ", "targets=9", "targets=9,9", 0,
         "a target twice"},
        {"a label of 0", "feature_model of=@21 ", "targets=9", "targets=0", 0, "bad target label"},
        {"no targets", "feature_model of=@21 ", " targets=9", "", 0,
         "a form feature without targets"},
        {"a sign", "feature_model of=@21 ", "sign=0", "sign=1", 0, "a form feature with a sign"},
        {"two bodies", "feature id=21 ", "inputs=2", "inputs=2,38", 1,
         "a form feature without its one body"},
        {"a chamfer of subtype 7", "feature id=28 ", "parameters=3", "parameters=7", 1, mismatch},
        {"a taper's direction not unit", "feature id=35 ", "0,0,0,0,0,1", "0,0,0,0,0,2", 1,
         mismatch},
        {"an edge blend's points beyond its values", "feature id=57 ", "parameters=0,2,0,1",
         "parameters=0,5,0,1", 1, mismatch},
        {"an edge blend's parameter beyond 1", "feature id=57 ", "parameters=0,2,0,1",
         "parameters=0,2,0,1.5", 1, mismatch},
        {"an edge blend short of a text", "feature_model of=@57 ", "texts=\"3\\n2\\nfar=4\"",
         "texts=\"3\\n2\"", 0, mismatch},
        {"a hollow of two texts", "feature_model of=@89 ", "texts=\"-2\"", "texts=\"-2\\n3\"", 0,
         mismatch},
    };
    for (const Case& c : cases) {
        const size_t at = good.find("\n" + c.record) + 1;
        ASSERT_NE(at, 0u) << c.what;
        const size_t end = good.find('\n', at);
        std::string r = good.substr(at, end - at);
        const size_t p = r.find(c.from);
        ASSERT_NE(p, std::string::npos) << c.what << ": " << r;
        r.replace(p, c.from.size(), c.to);
        const std::string text = good.substr(0, at) + r + good.substr(end);
        const int line =
            static_cast<int>(std::count(good.begin(), good.begin() + at, '\n')) + 1 + c.line_offset;
        tag_t bad = 7;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &bad, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(bad, NULL_TAG) << c.what;
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": " + c.reason),
                  std::string::npos)
            << c.what << ": " << message;
    }
    // The damaged seed: its chamfer of subtype 7.
    const std::string damaged = quillon_test::read_all(seeds + "forms_chamfer_subtype.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "subtype.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("subtype.prt: line 53: " + std::string(mismatch)), std::string::npos)
        << message;
}

// --- tan in formulas: degrees; a pole refused.
TEST_F(NxFormFeatures, TanOfDegreesInFormulas)
{
    struct Case {
        const char* text;
        int status;
        double value;
    };
    tag_t a = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("ang=30", &a), 0);
    const Case cases[] = {
        {"t1=tan(45)", 0, 1},
        {"t2=tan(-45)", 0, -1},
        {"t3=4/tan(90-(ang))", 0, 4 * tan_degrees(30)},
        {"t4=2*tan ( 30 )+1", 0, 2 * tan_degrees(30) + 1},
        {"t5=tan(180)", 0, 0},
        {"t6=tan(90)", NX_status_bad_value, 0},
        {"t7=tan(-270)", NX_status_bad_value, 0},
        {"t8=tan", NX_status_bad_value, 0},
        {"t9=tan(30", NX_status_bad_value, 0},
        {"tan=5", NX_status_bad_value, 0}, // the function's name is no expression's
    };
    for (const Case& c : cases) {
        tag_t exp = NULL_TAG;
        const int status = UF_MODL_create_exp_tag(c.text, &exp);
        EXPECT_EQ(status != 0, c.status != 0) << c.text << " " << status;
        double value = 0;
        if (status == 0) {
            EXPECT_EQ(UF_MODL_ask_exp_tag_value(exp, &value), 0);
            EXPECT_NEAR(value, c.value, 1e-12) << c.text;
        }
    }
    // The angle a formula's tan takes is a name it uses: edited, the value follows.
    tag_t leg = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("leg=3/tan(90-(ang))", &leg), 0);
    ASSERT_EQ(UF_MODL_edit_exp("ang=60"), 0);
    char from[] = "ang", to[] = "tan";
    EXPECT_NE(UF_MODL_rename_exp(from, to), 0);
    double value = 0;
    ASSERT_EQ(UF_MODL_ask_exp_tag_value(leg, &value), 0);
    EXPECT_NEAR(value, 3 * tan_degrees(60), 1e-12);
}

} // namespace
