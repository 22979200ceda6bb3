// The feature face searches on NX blocks, cylinders, cones and spheres: the placement face lies
// within 0.1 mm (in part units) or the feature goes on a datum plane, ties go to the first face in
// body order; the groove's diameter follows the cone's half-angle on either side of its centre
// point, planes are refused; the slot's end faces are the nearest faces its line meets; the
// feature faces come from the parent or else the reference faces with duplicate centres counted
// once. Every NX failure ends the search with its status, the construction geometry deleted and
// no list left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "nx/write/features/face_searches.h"
#include "nx/write/features/forms/face_search_steps.h"
#include "platform/nx/nx_uf_forms.h"
#include "tests/nx/write/features/face_search_test_support.h"

namespace {

using face_search_test::fault;
using face_search_test::Geometry;
using face_search_test::journal_calls;
using face_search_test::lists_left;
using face_search_test::Parameters;
using writer_test::has;
using writer_test::occurrences;

constexpr double PI = 3.14159265358979323846;

struct Found {
    int status = 0;
    tag_t face = NULL_TAG, second = NULL_TAG;
    std::vector<tag_t> faces;
    std::string log;
};

class FaceSearches : public face_search_test::Face_Search_Test {
protected:
    Found placement(int prim, tag_t target)
    {
        Found r;
        nx_journal_clear();
        r.log = messages([&] {
            r.status = find_placement_face_ug(model_slots(), model_count(), prim, target, &r.face);
        });
        return r;
    }
    Found groove(int prim, tag_t target)
    {
        Found r;
        nx_journal_clear();
        r.log = messages([&] {
            r.status = find_groove_face_ug(model_slots(), model_count(), prim, target, &r.face);
        });
        return r;
    }
    Found slot_ends(int prim, tag_t target)
    {
        Found r;
        nx_journal_clear();
        r.log = messages([&] {
            r.status = find_slot_end_faces_ug(model_slots(), model_count(), prim, target, &r.face,
                                              &r.second);
        });
        return r;
    }
    Found feature_faces(int prim, tag_t body)
    {
        Found r;
        uf_list_p_t list = nullptr;
        nx_journal_clear();
        r.log = messages([&] {
            r.status = select_feature_faces_ug(model_slots(), model_count(), prim, body, &list);
        });
        r.faces = listed(list);
        if (list != nullptr) {
            EXPECT_EQ(UF_MODL_delete_list(&list), 0);
        }
        return r;
    }
    int hole_at(const Vec3& location)
    {
        Geometry g;
        g.location = location;
        return primitive(PSOL_HOLE, g);
    }
    // A slot at the location, its base point half the depth back along the direction.
    int slot(const Vec3& location, const Vec3& direction, double depth, const Vec3& x)
    {
        Geometry g;
        g.location = location;
        g.direction = direction;
        g.x_direction = x;
        Parameters p;
        p.depth = depth;
        return primitive(PSOL_SLOT, g, p);
    }
    int groove_on(int parent, const Vec3& location, const Vec3& axis = {0, 0, 1})
    {
        Geometry g;
        g.location = location;
        g.direction = axis;
        g.parents = {parent};
        return primitive(PSOL_GROOVE, g);
    }
    int shell(const std::vector<int>& parents, const std::vector<int>& references)
    {
        Geometry g;
        g.parents = parents;
        g.references = references;
        return primitive(PSOL_SHELL, g);
    }
};

// The exchange sort: each position takes the strictly nearest of those after it, so the first
// of equal nearest entries stays first.
TEST(FaceSearchSort, FirstOfTheNearestInListOrderComesFirst)
{
    const struct {
        std::vector<double> distances;
        int first;
        int second;
    } cases[] = {{{3, 1, 2, 1}, 1, 3}, {{0, 0, 0}, 0, 1}, {{5, 4, 3}, 2, 1}, {{2, 1e20, 2}, 0, 2}};
    for (const auto& c : cases) {
        std::vector<Face_Distance> f;
        for (size_t i = 0; i < c.distances.size(); ++i)
            f.push_back({static_cast<int>(i), c.distances[i]});
        sort_face_distances(&f);
        EXPECT_EQ(f[0].index, c.first);
        EXPECT_EQ(f[1].index, c.second);
        for (size_t i = 1; i < f.size(); ++i) EXPECT_LE(f[i - 1].distance, f[i].distance);
    }
}

// A block of side 10: a hole on its top face is on it (distance 0); 0.05 mm above is still on
// it, 0.5 mm above is not (datum plane; the nearest planar face still given); in an inch part
// 0.02 above is beyond 0.1 / 25.4 but within the intersection tolerance 1 / 25.4.
TEST_F(FaceSearches, PlacementFaceLiesWithinATenthOfAMillimetre)
{
    const struct {
        double height;
        double units;
        int status;
    } cases[] = {
        {10, 1, 0},
        {10.05, 1, 0},
        {10.5, 1, FACE_SEARCH_USE_DATUM_PLANE},
        {10.02, 1, 0},
        {10.02, 25.4, FACE_SEARCH_USE_DATUM_PLANE},
        {10.003, 25.4, 0},
    };
    std::vector<int> prims;
    for (const auto& c : cases) prims.push_back(hole_at({5, 5, c.height}));
    close_model();
    const tag_t body = block(0, 0, 0);
    const tag_t top = face_at(body, 5, 5, 10);
    for (size_t k = 0; k < prims.size(); ++k) {
        SCOPED_TRACE(k);
        units_factor = cases[k].units;
        const Found r = placement(prims[k], body);
        EXPECT_EQ(r.status, cases[k].status);
        EXPECT_EQ(r.face, top);
        EXPECT_EQ(lists_left(), 0);
        EXPECT_TRUE(objects_of_type(UF_point_type).empty()) << "the point is deleted";
    }
}

// On the edge between the top face and the side x = 10 both are at distance 0: the one first in
// body order is taken. A feature tag answers for its body; under feat_diags the choice is told.
TEST_F(FaceSearches, PlacementTieGoesToTheFirstFaceInBodyOrder)
{
    const int prim = hole_at({10, 5, 10});
    close_model();
    tag_t feature = NULL_TAG;
    const tag_t body = block(0, 0, 0, 10, &feature);
    const tag_t top = face_at(body, 5, 5, 10), side = face_at(body, 10, 5, 5);
    tag_t first = NULL_TAG;
    for (tag_t f : faces_of(body))
        if (first == NULL_TAG && (f == top || f == side)) first = f;
    nx_write_settings.feat_diags = 1;
    const Found r = placement(prim, feature);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.face, first);
    EXPECT_TRUE(has(r.log, "<FEAT> : No. of faces in body = 6\n"));
    EXPECT_TRUE(has(r.log, "<FEAT> : Closest planar face = " + std::to_string(first) +
                               " distance 0.000000 \n"))
        << r.log;
    // The feature's body cannot be asked: that failure, no face.
    ASSERT_EQ(nx_inject_faults(fault("UF_MODL_ask_feat_body", NX_status_bad_value, 1).c_str()), 0);
    const Found unasked = placement(prim, feature);
    nx_clear_faults();
    EXPECT_EQ(unasked.status, NX_status_bad_value);
    EXPECT_EQ(unasked.face, NULL_TAG);
    EXPECT_TRUE(has(unasked.log, "ERROR : Failure to ask feature body - "));
}

// A sphere has no planar face: a datum plane, no face. A point is no body or feature.
TEST_F(FaceSearches, PlacementWithoutPlanarFaceOrBody)
{
    const int prim = hole_at({0, 0, 5});
    const int not_primitive = square(0, 0, 50);
    close_model();
    const Found none = placement(prim, sphere(0, 0, 0, 10));
    EXPECT_EQ(none.status, FACE_SEARCH_USE_DATUM_PLANE);
    EXPECT_EQ(none.face, NULL_TAG);
    EXPECT_EQ(lists_left(), 0);

    const double xyz[3] = {0, 0, 0};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(xyz, &point), 0);
    const Found invalid = placement(prim, point);
    EXPECT_EQ(invalid.status, -1);
    EXPECT_TRUE(has(invalid.log,
                    "ERROR : solid tag " + std::to_string(point) + " is invalid for feature\n"));
    // Ids outside the block, or of no primitive, name nothing.
    for (int bad : {-1, model_count(), not_primitive}) {
        const Found r = placement(bad, block(20, 0, 0));
        EXPECT_EQ(r.status, -1) << bad;
        EXPECT_EQ(journal_calls("UF_MODL_ask_body_faces"), 0);
    }
}

// Each NX step that fails ends the search with its status: no face, the point deleted, no list
// left, every intersection record released.
TEST_F(FaceSearches, PlacementFailuresEndTheSearch)
{
    const int prim = hole_at({5, 5, 10});
    close_model();
    const tag_t body = block(0, 0, 0);
    const struct {
        const char* call;
        int nth;
        const char* context;
    } faults[] = {
        {"UF_OBJ_ask_type_and_subtype", 1, "Failure to ask object type"},
        {"UF_MODL_ask_body_faces", 1, "Failure to ask body faces"},
        {"UF_MODL_ask_list_count", 1, "Failure to ask body face count"},
        {"UF_CURVE_create_point", 1, "Failure to create point at feature location"},
        {"UF_MODL_create_list", 1, "Failure to create planar face list"},
        {"UF_MODL_ask_list_item", 2, "Failure to ask body face list item"},
        {"UF_MODL_ask_face_type", 3, "Failure asking face type"},
        {"UF_MODL_put_list_item", 2, "Failure to add to planar face list"},
        {"UF_MODL_intersect_objects", 4, "Failure to intersect face with feature position"},
        {"UF_MODL_ask_list_item", 7, "Failure to ask planar body face list sort item"},
        {"UF_OBJ_delete_object", 1, "Failure to delete construction geometry"},
        {"UF_MODL_delete_list", 1, "Failure to delete to feat face list"},
    };
    const size_t allocated = nx_allocated_count();
    for (const auto& f : faults) {
        SCOPED_TRACE(std::string(f.call) + " " + std::to_string(f.nth));
        ASSERT_EQ(nx_inject_faults(fault(f.call, NX_status_bad_value, f.nth).c_str()), 0);
        const Found r = placement(prim, body);
        nx_clear_faults();
        EXPECT_EQ(r.status, NX_status_bad_value);
        EXPECT_EQ(r.face, NULL_TAG);
        EXPECT_TRUE(has(r.log, std::string("ERROR : ") + f.context + " - ")) << r.log;
        EXPECT_EQ(nx_allocated_count(), allocated);
        // A refused deletion leaves that one object; every other path deletes it.
        const bool kept = std::string(f.call) == "UF_OBJ_delete_object";
        EXPECT_EQ(objects_of_type(UF_point_type).size(), kept ? 1u : 0u);
        for (tag_t p : objects_of_type(UF_point_type)) UF_OBJ_delete_object(p);
        if (std::string(f.call) != "UF_MODL_delete_list") {
            EXPECT_EQ(lists_left(), 0);
        }
    }
}

// The groove's construction point (kept under feat_diags) lies half the diameter out along
// r = direction x (1, 0, 0) = (0, 1, 0): on a cylinder of radius 10 at 10; on a cone of radius 10
// at its centre point with half-angle 10 degrees, 5 along its axis D = 20 + 10 tan 10 = 21.763
// and 5 behind it 20 - 10 tan 10 = 18.237. Each point lies on the cone's face.
TEST_F(FaceSearches, GrooveDiameterFollowsTheConeOnEitherSide)
{
    const double half_angle = 10 * PI / 180;
    const int cone_parent = cone_face(10, half_angle, {0, 0, 0}, {0, 0, 1});
    const int cylinder_parent = cylinder_face(10, {0, 0, 0}, {0, 0, 1});
    const struct {
        int parent;
        double z;
        double diameter;
    } cases[] = {{cone_parent, 5, 21.763}, {cone_parent, -5, 18.237}, {cylinder_parent, 5, 20}};
    std::vector<int> prims;
    for (const auto& c : cases) prims.push_back(groove_on(c.parent, {0, 0, c.z}));
    close_model();
    const double t = std::tan(half_angle);
    const tag_t body = cone(-10, 20, 20 - 20 * t, 20 + 20 * t);
    tag_t round = NULL_TAG;
    for (tag_t f : faces_of(body)) {
        int type = 0;
        ASSERT_EQ(UF_MODL_ask_face_type(f, &type), 0);
        if (type == UF_MODL_CONICAL_FACE) round = f;
    }
    ASSERT_NE(round, NULL_TAG);
    nx_write_settings.feat_diags = 1;
    for (size_t k = 0; k < prims.size(); ++k) {
        SCOPED_TRACE(k);
        const Found r = groove(prims[k], body);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.face, round);
        const std::vector<tag_t> points = objects_of_type(UF_point_type);
        ASSERT_EQ(points.size(), 1u) << "kept under feat_diags";
        double at[3];
        ASSERT_EQ(UF_CURVE_ask_point_data(points[0], at), 0);
        EXPECT_NEAR(at[0], 0, 1e-12);
        EXPECT_NEAR(2 * at[1], cases[k].diameter, 5e-4);
        EXPECT_NEAR(at[2], cases[k].z, 1e-12);
        char line[128];
        std::snprintf(line, sizeof line, "<FEAT> : construction point created at %f %f %f\n", at[0],
                      at[1], at[2]);
        EXPECT_TRUE(has(r.log, line)) << r.log;
        EXPECT_TRUE(has(r.log, "<FEAT> : face tag selected = " + std::to_string(round) + "\n"));
        EXPECT_EQ(lists_left(), 0);
        UF_OBJ_delete_object(points[0]);
    }
}

// A shaft of two cylinders (diameter 20 up to z = 10, 30 above): each groove's point lies on its
// own cylinder and 5 mm from the other, so the nearer face is taken; without feat_diags the point
// is deleted.
TEST_F(FaceSearches, GrooveTakesTheNearestRoundFace)
{
    const int small = groove_on(cylinder_face(10, {0, 0, 0}, {0, 0, 1}), {0, 0, 5});
    const int large = groove_on(cylinder_face(15, {0, 0, 0}, {0, 0, 1}), {0, 0, 15});
    close_model();
    cylinder(0, 10, 20);
    const tag_t body = cylinder(10, 10, 30, UF_POSITIVE);
    const Found a = groove(small, body), b = groove(large, body);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.face, face_at(body, 0, 0, 5));
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.face, face_at(body, 0, 0, 15));
    EXPECT_NE(a.face, b.face);
    EXPECT_TRUE(objects_of_type(UF_point_type).empty());
}

// An axis with an x component of 0.1 or more crosses (0, 0, 1): along x the point lies at
// r = (1, 0, 0) x (0, 0, 1) = (0, -1, 0) times the radius; an axis of length 0 gives no point.
TEST_F(FaceSearches, GrooveRadialDirectionFollowsTheAxis)
{
    const int along_x = groove_on(cylinder_face(10, {0, 0, 0}, {1, 0, 0}), {5, 0, 0}, {1, 0, 0});
    const int no_axis = groove_on(cylinder_face(10, {0, 0, 0}, {1, 0, 0}), {5, 0, 0}, {0, 0, 0});
    close_model();
    const tag_t body = cylinder(0, 10, 20, UF_NULLSIGN, {1, 0, 0});
    nx_write_settings.feat_diags = 1;
    const Found r = groove(along_x, body);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.face, face_at(body, 5, 0, 0));
    EXPECT_TRUE(has(r.log, "<FEAT> : construction point created at 5.000000 -10.000000 0.000000\n"))
        << r.log;
    for (tag_t p : objects_of_type(UF_point_type)) UF_OBJ_delete_object(p);
    const Found none = groove(no_axis, body);
    EXPECT_EQ(none.status, -1);
    EXPECT_EQ(none.face, NULL_TAG);
    EXPECT_TRUE(has(none.log, "ERROR : Groove axis of feature " + std::to_string(no_axis) +
                                  " is of length 0\n"));
    EXPECT_TRUE(objects_of_type(UF_point_type).empty());
    EXPECT_EQ(lists_left(), 0);
}

// A groove whose parent face is a plane, or that has no parent face: the two error lines and -1;
// a block has no round face: -1 and no face.
TEST_F(FaceSearches, GrooveNeedsACylinderOrConeAndARoundFace)
{
    const int on_plane = groove_on(square(0, 0, 10), {5, 5, 5});
    Geometry none;
    const int without = primitive(PSOL_GROOVE, none);
    const int on_cylinder = groove_on(cylinder_face(5, {5, 5, 0}, {0, 0, 1}), {5, 5, 5});
    close_model();
    const tag_t body = block(0, 0, 0);
    const struct {
        int prim;
        const char* type_line;
    } cases[] = {{on_plane, "ERROR : Groove surface type 22 is invalid\n"},
                 {without, "ERROR : Groove surface type -1 is invalid\n"},
                 {on_cylinder, nullptr}};
    for (const auto& c : cases) {
        const Found r = groove(c.prim, body);
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.face, NULL_TAG);
        EXPECT_EQ(has(r.log, "ERROR : Must be CONE or CYLINDER\n"), c.type_line != nullptr);
        if (c.type_line != nullptr) {
            EXPECT_TRUE(has(r.log, c.type_line)) << r.log;
        }
        EXPECT_TRUE(objects_of_type(UF_point_type).empty());
        EXPECT_EQ(lists_left(), 0);
    }
}

TEST_F(FaceSearches, GrooveFailuresDeleteThePoint)
{
    const int prim = groove_on(cylinder_face(10, {0, 0, 0}, {0, 0, 1}), {0, 0, 5});
    close_model();
    const tag_t body = cylinder(0, 10, 20);
    const struct {
        const char* call;
        int nth;
        const char* context;
    } faults[] = {
        {"UF_CURVE_create_point", 1, "Failure to create point"},
        {"UF_MODL_create_list", 1, "Failure to create cyl/conic face list"},
        {"UF_MODL_put_list_item", 1, "Failure to add to cyl/conic face list"},
        {"UF_MODL_intersect_objects", 1, "Failure to intersect face with construction point"},
        {"UF_MODL_ask_list_item", 4, "Failure to ask cyl/conic body face list sort item"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.call);
        ASSERT_EQ(nx_inject_faults(fault(f.call, NX_status_bad_value, f.nth).c_str()), 0);
        const Found r = groove(prim, body);
        nx_clear_faults();
        EXPECT_EQ(r.status, NX_status_bad_value);
        EXPECT_EQ(r.face, NULL_TAG);
        EXPECT_TRUE(has(r.log, std::string("ERROR : ") + f.context + " - ")) << r.log;
        EXPECT_TRUE(objects_of_type(UF_point_type).empty());
        EXPECT_EQ(lists_left(), 0);
    }
    // Under feat_diags the point stays even when the search fails.
    nx_write_settings.feat_diags = 1;
    ASSERT_EQ(nx_inject_faults(fault("UF_MODL_intersect_objects", NX_status_bad_value, 1).c_str()),
              0);
    const Found r = groove(prim, body);
    nx_clear_faults();
    EXPECT_EQ(r.status, NX_status_bad_value);
    EXPECT_EQ(objects_of_type(UF_point_type).size(), 1u);
    EXPECT_EQ(lists_left(), 0);
}

// A slot at x = 3 on the block's top face, 4 deep with its direction out of the top: its base
// point (3, 5, 8) is 3 from the side x = 0 and 7 from x = 10, which end it in that order; the
// trace labels the hit on the x direction's side positive. A sphere has one face: the second end
// face is 0. A line that meets no face ends nothing.
TEST_F(FaceSearches, SlotEndFacesAreTheNearestFacesTheLineMeets)
{
    const int across = slot({3, 5, 10}, {0, 0, 1}, 4, {1, 0, 0});
    const int ball = slot({5, 5, 10}, {0, 0, 1}, 4, {0, 1, 0});
    const int above = slot({3, 5, 10}, {0, 0, -1}, 4, {1, 0, 0});
    close_model();
    const tag_t body = block(0, 0, 0);
    const tag_t low = face_at(body, 0, 5, 5), high = face_at(body, 10, 5, 5);
    nx_write_settings.feat_diags = 1;
    const Found r = slot_ends(across, body);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.face, low);
    EXPECT_EQ(r.second, high);
    EXPECT_TRUE(has(r.log, "<FEAT> : Negative intersection " + std::to_string(low) + "\n"));
    EXPECT_TRUE(has(r.log, "<FEAT> : Positive intersection " + std::to_string(high) + "\n"));
    EXPECT_EQ(occurrences(r.log, "<FEAT> : Number of  intersections = 1\n"), 2);
    EXPECT_EQ(occurrences(r.log, " is of type 22 and has status 3\n"), 6);
    EXPECT_TRUE(has(r.log, "<FEAT> : Face tags selected = " + std::to_string(low) + " " +
                               std::to_string(high) + "\n"));
    nx_write_settings.feat_diags = 0;

    const tag_t round = sphere(5, 5, 5, 10);
    const Found one = slot_ends(ball, round);
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(one.face, faces_of(round)[0]);
    EXPECT_EQ(one.second, NULL_TAG);

    const Found missed = slot_ends(above, body);
    EXPECT_EQ(missed.status, 0);
    EXPECT_EQ(missed.face, NULL_TAG);
    EXPECT_EQ(missed.second, NULL_TAG);
    EXPECT_TRUE(objects_of_type(UF_line_type).empty());
    EXPECT_EQ(lists_left(), 0);
}

// The line's half-length is 5000 mm: a block 300 mm off is met in a metric part, not in an inch
// part (196.85 in); a hole primitive is no slot; a failed step deletes the line.
TEST_F(FaceSearches, SlotLineFollowsTheUnitsAndFailuresDeleteIt)
{
    const int far = slot({303, 5, 10}, {0, 0, 1}, 4, {-1, 0, 0});
    const int hole = hole_at({0, 0, 0});
    const int no_length = slot({3, 5, 10}, {0, 0, 1}, 4, {0, 0, 0});
    close_model();
    const tag_t body = block(0, 0, 0);
    const Found metric = slot_ends(far, body);
    EXPECT_EQ(metric.face, face_at(body, 10, 5, 5));
    units_factor = 25.4;
    const Found inch = slot_ends(far, body);
    EXPECT_EQ(inch.status, 0);
    EXPECT_EQ(inch.face, NULL_TAG);
    units_factor = 1;

    const Found wrong = slot_ends(hole, body);
    EXPECT_EQ(wrong.status, -1);
    EXPECT_TRUE(
        has(wrong.log, "ERROR : gco id " + std::to_string(hole) + " is no slot primitive\n"));
    const Found unaligned = slot_ends(no_length, body);
    EXPECT_EQ(unaligned.status, -1);
    EXPECT_TRUE(has(unaligned.log, "ERROR : Slot length direction of feature " +
                                       std::to_string(no_length) + " is of length 0\n"));
    EXPECT_EQ(journal_calls("UF_CURVE_create_line"), 0);

    for (const char* call : {"UF_CURVE_create_line", "UF_MODL_intersect_objects"}) {
        ASSERT_EQ(nx_inject_faults(fault(call, NX_status_bad_value, 1).c_str()), 0);
        const Found r = slot_ends(far, body);
        nx_clear_faults();
        EXPECT_EQ(r.status, NX_status_bad_value) << call;
        EXPECT_EQ(r.face, NULL_TAG);
        EXPECT_TRUE(objects_of_type(UF_line_type).empty());
        EXPECT_EQ(lists_left(), 0);
    }
}

// A shell without parent faces uses its three reference faces (top, sides x = 0 and y = 0).
TEST_F(FaceSearches, ReferenceFacesServeWithoutParentFaces)
{
    const int prim = shell({}, {square(0, 0, 10), square_x(0, 0, 0), square_y(0, 0, 0)});
    close_model();
    const tag_t body = block(0, 0, 0);
    const Found r = feature_faces(prim, body);
    EXPECT_EQ(r.status, 0);
    std::vector<tag_t> expected = {face_at(body, 5, 5, 10), face_at(body, 0, 5, 5),
                                   face_at(body, 5, 0, 5)};
    std::vector<tag_t> chosen = r.faces;
    std::sort(expected.begin(), expected.end());
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, expected);
    EXPECT_FALSE(has(r.log, "WARNING : "));
    EXPECT_EQ(lists_left(), 0);
}

// Centres 0.005 apart count once (one face chosen), 0.02 apart twice; under feat_diags every
// centre is filed as a point named after its position in the face set, a plane entry (position
// 0) skipped but counted.
TEST_F(FaceSearches, DuplicateCentresCountOnce)
{
    const struct {
        double shift;
        size_t chosen;
    } cases[] = {{0.005, 1}, {0.02, 2}};
    std::vector<int> prims, seconds;
    for (const auto& c : cases) {
        const Vec3 o{0, 0, 0}, u{1, 0, 0}, v{0, 1, 0};
        const int plane = sheets_.put(
            GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, &o.x, &u.x, &v.x));
        const int a = square(0, 0, 10), b = square(c.shift, 0, 10);
        seconds.push_back(b);
        prims.push_back(shell({plane, a, b}, {}));
    }
    close_model();
    const tag_t body = block(0, 0, 0);
    nx_write_settings.feat_diags = 1;
    for (size_t k = 0; k < prims.size(); ++k) {
        SCOPED_TRACE(cases[k].shift);
        const Found r = feature_faces(prims[k], body);
        EXPECT_EQ(r.status, 0);
        ASSERT_EQ(r.faces.size(), cases[k].chosen);
        EXPECT_EQ(r.faces[0], face_at(body, 5, 5, 10));
        EXPECT_EQ(
            has(r.log, "<FEAT> : Duplicate face " + std::to_string(seconds[k]) + " ignored\n"),
            cases[k].chosen == 1);
        EXPECT_TRUE(has(r.log, "<FEAT> : No. of parent faces in input part = 3\n"));
        EXPECT_TRUE(has(r.log, "<FEAT> : No. of non-duplicate faces in input part = " +
                                   std::to_string(cases[k].chosen) + "\n"));
        EXPECT_EQ(named("F" + std::to_string(prims[k]) + "FACE0"), NULL_TAG);
        EXPECT_NE(named("F" + std::to_string(prims[k]) + "FACE1"), NULL_TAG);
        EXPECT_NE(named("F" + std::to_string(prims[k]) + "FACE2"), NULL_TAG);
    }
}

// More distinct centres than the body has faces: every face taken and the shortfall told; a
// chosen face far from its centre is told too.
TEST_F(FaceSearches, FeatureFaceShortfallAndFarFacesAreTold)
{
    std::vector<int> squares;
    for (int k = 0; k < 7; ++k) squares.push_back(square(20.0 * k, 0, 10));
    const int many = shell(squares, {});
    const int far = shell({square(0, 0, 22)}, {});
    close_model();
    const tag_t body = block(0, 0, 0);
    const Found r = feature_faces(many, body);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.faces.size(), 6u);
    EXPECT_TRUE(has(r.log, "WARNING : Mismatch in the number of faces selected for feature \n"));
    EXPECT_TRUE(has(r.log, "WARNING : This may cause a modelling error - check output part \n"));
    const Found f = feature_faces(far, body);
    ASSERT_EQ(f.faces.size(), 1u);
    EXPECT_EQ(f.faces[0], face_at(body, 5, 5, 10));
    EXPECT_TRUE(has(f.log, "WARNING : Face " + std::to_string(f.faces[0]) +
                               " selected for feature " + std::to_string(far) + " lies 12.000000"))
        << f.log;
    EXPECT_FALSE(has(f.log, "Mismatch"));
}

TEST_F(FaceSearches, FeatureFaceFailuresHandOutNoList)
{
    const int prim = shell({square(0, 0, 10)}, {});
    close_model();
    const tag_t body = block(0, 0, 0);
    const struct {
        const char* call;
        int nth;
        const char* context;
    } faults[] = {
        {"UF_MODL_ask_body_faces", 1, "Failure to ask body faces"},
        {"UF_MODL_ask_list_item", 1, "Failure to ask body face type list item"},
        {"UF_MODL_ask_bounding_box", 2, "Failure to ask body face bounding box"},
        {"UF_MODL_create_list", 1, "Failure to create feature face list"},
        {"UF_MODL_ask_list_item", 7, "Failure to ask body face list sort item"},
        {"UF_MODL_put_list_item", 1, "Failure to add to feature face list"},
        {"UF_MODL_ask_list_count", 2, "Failure to ask feature face count"},
        {"UF_MODL_delete_list", 1, "Failure to delete to feat face list"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(std::string(f.call) + " " + std::to_string(f.nth));
        ASSERT_EQ(nx_inject_faults(fault(f.call, NX_status_bad_value, f.nth).c_str()), 0);
        const Found r = feature_faces(prim, body);
        nx_clear_faults();
        EXPECT_EQ(r.status, NX_status_bad_value);
        EXPECT_TRUE(r.faces.empty());
        EXPECT_TRUE(has(r.log, std::string("ERROR : ") + f.context + " - ")) << r.log;
        if (std::string(f.call) != "UF_MODL_delete_list") {
            EXPECT_EQ(lists_left(), 0);
        }
    }
}

} // namespace
