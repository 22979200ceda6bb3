// The cuts the NX reader makes to read section views: a 100 mm cube split at a plane (two halves
// of 500,000 mm3, the first keeping the cube's tag; a plane that misses gives the cube itself),
// a 20 x 30 x 40 box extruded from four lines and intersected with the cube (24,000 mm3), a
// component body promoted at its occurrence's place, a face's closest point and distance, points
// mapped between absolute coordinates and a moved WCS; refusals and injected failures.
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_face_queries.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "platform/nx/nx_uf_transforms.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// These tests cut, extrude, promote and measure solid bodies and check the results by volume,
// bounding box, face count and tag. The fixture makes the input geometry, and the free functions
// copy UF lists and arrays into vectors and release the originals. Sizes are chosen so that the
// expected numbers can be worked out by hand. Most tests do the successful operation first and
// then try wrong inputs and injected faults on the same part. Injected faults are cleared again
// before a test ends, so they do not reach the next one.
class Nx_Section_Cuts_Test : public Nx_Test {
protected:
    // A cube of the edge at the corner, its body.
    tag_t cube(double edge = 100, double x = 0, double y = 0, double z = 0)
    {
        double corner[3] = {x, y, z};
        // The block call takes its edge lengths as writable text, so 100 becomes "100.000000" in a
        // char vector with its own terminator. The three lengths can share one buffer because the
        // edges are equal.
        const std::string e = std::to_string(edge);
        std::vector<char> text(e.begin(), e.end());
        text.push_back('\0');
        char* lengths[3] = {text.data(), text.data(), text.data()};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    // The direction of the normal matters: the side it points to is the front, and a split returns
    // the piece on that side first.
    tag_t datum_plane(double x, double y, double z, double nx, double ny, double nz)
    {
        double point[3] = {x, y, z}, normal[3] = {nx, ny, nz};
        tag_t plane = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_fixed_dplane(point, normal, &plane), 0);
        return plane;
    }

    tag_t line(const double a[3], const double b[3])
    {
        UF_CURVE_line_s l;
        for (int i = 0; i < 3; ++i) l.start_point[i] = a[i], l.end_point[i] = b[i];
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }
};

int face_count(tag_t body)
{
    uf_list_p_t list = nullptr;
    // A failed query gives -1, which no real face count can match.
    if (UF_MODL_ask_body_faces(body, &list) != 0) return -1;
    int count = -1;
    UF_MODL_ask_list_count(list, &count);
    UF_MODL_delete_list(&list);
    return count;
}

// A failed query gives an empty vector. List items are numbered from 0, and the list itself has to
// be deleted after the tags are copied out.
std::vector<tag_t> faces_of(tag_t body)
{
    uf_list_p_t list = nullptr;
    std::vector<tag_t> faces;
    if (UF_MODL_ask_body_faces(body, &list) != 0) return faces;
    int count = 0;
    UF_MODL_ask_list_count(list, &count);
    for (int i = 0; i < count; ++i) {
        tag_t f = NULL_TAG;
        UF_MODL_ask_list_item(list, i, &f);
        faces.push_back(f);
    }
    UF_MODL_delete_list(&list);
    return faces;
}

// The status is handed back and not checked here, so callers must look at it themselves. The
// returned tags are a copy, and the array from the call is freed.
std::vector<tag_t> split(tag_t body, tag_t tool, int* status)
{
    int count = -1;
    tag_t* pieces = nullptr;
    *status = UF_MODL_split_body(1, &body, tool, &count, &pieces);
    std::vector<tag_t> out(pieces, pieces + (count > 0 ? count : 0));
    UF_free(pieces);
    return out;
}

// The box of a body: min x y z, max x y z.
std::vector<double> box_of(tag_t body)
{
    double box[6] = {};
    EXPECT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
    return std::vector<double>(box, box + 6);
}

TEST_F(Nx_Section_Cuts_Test, ACubeSplitAtItsMiddleGivesTwoHalvesTheFirstKeepingItsTag)
{
    new_part("split.prt");
    const tag_t body = cube();
    int status = -1;
    const std::vector<tag_t> pieces = split(body, datum_plane(0, 0, 50, 0, 0, 1), &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(pieces.size(), 2u);
    // The body's tag lives on in the first piece, so code holding the old tag now holds the front
    // half and not the whole.
    EXPECT_EQ(pieces[0], body);
    for (tag_t p : pieces) {
        EXPECT_NEAR(body_volume_mm3(p), 500000, 1e-3);
        EXPECT_EQ(face_count(p), 6) << "each half a box";
    }
    // The first piece lies in front of the plane (its normal's side), the second behind it.
    EXPECT_NEAR(box_of(pieces[0])[2], 50, 1e-6);
    EXPECT_NEAR(box_of(pieces[1])[5], 50, 1e-6);
    // A plane object cuts as a datum plane does, along x here.
    double origin[3] = {25, 0, 0}, normal[3] = {-1, 0, 0};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_plane(origin, normal, &plane), 0);
    // pieces[1] is the lower half, 100 x 100 x 50. The normal points to -x, so the first piece is
    // x from 0 to 25 with 25 x 100 x 50 = 125000, and the second has 75 x 100 x 50 = 375000.
    const std::vector<tag_t> quarters = split(pieces[1], plane, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(quarters.size(), 2u);
    EXPECT_NEAR(body_volume_mm3(quarters[0]), 125000, 1e-3) << "x below 25, in front of -x";
    EXPECT_NEAR(body_volume_mm3(quarters[1]), 375000, 1e-3);
}

TEST_F(Nx_Section_Cuts_Test, AnUndoMarkBeforeASplitGivesTheWholeBodyBack)
{
    const tag_t part = new_part("undo.prt");
    const tag_t body = cube();
    const tag_t plane = datum_plane(0, 0, 50, 0, 0, 1);
    NXOpen::Session* s = NXOpen::Session::GetSession();
    // The plane and the cube are made before the mark, so the undo takes back the split alone.
    s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Trim");
    int status = -1;
    const std::vector<tag_t> pieces = split(body, plane, &status);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(nx_test::objects_of_type(part, UF_solid_type).size(), 2u);
    EXPECT_EQ(s->UndoLastNVisibleMarks(1), 1);
    EXPECT_NEAR(body_volume_mm3(body), 1e6, 1e-3);
    EXPECT_EQ(face_count(body), 6);
    // One solid is left and it has the original tag, so the undo has removed the second piece and
    // restored the first to the whole cube.
    EXPECT_EQ(nx_test::objects_of_type(part, UF_solid_type), std::vector<tag_t>{body});
}

TEST_F(Nx_Section_Cuts_Test, APlaneThatMissesGivesTheBodyItselfWithItsFaces)
{
    new_part("miss.prt");
    const tag_t body = cube();
    int status = -1;
    const std::vector<tag_t> pieces = split(body, datum_plane(0, 0, 150, 0, 0, 1), &status);
    ASSERT_EQ(status, 0);
    // A miss is a success here: status 0 and the body itself as the only piece. A caller has to
    // count the pieces to learn whether anything was cut.
    ASSERT_EQ(pieces, std::vector<tag_t>{body});
    EXPECT_EQ(face_count(body), 6);
    EXPECT_NEAR(body_volume_mm3(body), 1e6, 1e-3);
    // A plane touching a face leaves it whole too.
    EXPECT_EQ(split(body, datum_plane(0, 0, 100, 0, 0, 1), &status), std::vector<tag_t>{body});
    EXPECT_EQ(status, 0);
}

TEST_F(Nx_Section_Cuts_Test, SplitsAreRefusedForWhatIsNoBodyOrNoPlane)
{
    new_part("refused.prt");
    // The second cube spans x 200 to 210 and z 0 to 10, wholly behind the plane at z = 50, so it
    // can serve as the body that is missed.
    tag_t body = cube(), other = cube(10, 200, 0, 0);
    tag_t plane = datum_plane(0, 0, 50, 0, 0, 1);
    // A start of 7 means the 0 expected after the first refusal has to be written by the call.
    int count = 7;
    tag_t* pieces = nullptr;
    tag_t twice[2] = {body, body};
    tag_t both[2] = {body, other};
    const tag_t p = point(1, 2, 3);
    // The count says how many tags are read from the array, so the rows with count 1 pass just the
    // first tag of both, the cube.
    struct Case {
        const char* what;
        int count;
        tag_t* bodies;
        tag_t tool;
        int status;
    } cases[] = {
        {"no bodies", 0, both, plane, NX_status_bad_value},
        {"a body twice", 2, twice, plane, NX_status_bad_value},
        {"a point as the tool", 1, both, p, NX_status_wrong_type},
        {"a body as the tool", 1, both, other, NX_status_wrong_type},
        {"a plane as the body", 1, &plane, plane, NX_status_wrong_type},
        {"a deleted tool", 1, both, NULL_TAG, NX_status_bad_tag},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UF_MODL_split_body(c.count, c.bodies, c.tool, &count, &pieces), c.status)
            << c.what;
        EXPECT_EQ(count, 0) << c.what;
        EXPECT_EQ(pieces, nullptr) << c.what;
    }
    EXPECT_EQ(UF_MODL_split_body(1, &body, plane, nullptr, &pieces), NX_status_null_argument);
    EXPECT_EQ(face_count(body), 6) << "nothing cut";
    // Two bodies at once: the cube in two, the far block (missed) as itself.
    ASSERT_EQ(UF_MODL_split_body(2, both, plane, &count, &pieces), 0);
    // The pieces follow the order of the bodies given: two from the cube at indexes 0 and 1, then
    // the untouched block at index 2.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(pieces[0], body);
    EXPECT_EQ(pieces[2], other);
    UF_free(pieces);
    // An injected failure cuts nothing.
    ASSERT_EQ(nx_inject_faults("UF_MODL_split_body=ifail:1234@1"), 0);
    EXPECT_EQ(UF_MODL_split_body(1, &other, plane, &count, &pieces), 1234);
    nx_clear_faults();
}

TEST_F(Nx_Section_Cuts_Test, ABoxExtrudedFromFourLinesIntersectsTheCubeIn24000)
{
    new_part("extruded.prt");
    const tag_t body = cube();
    // The rectangle 20 x 30 at (10, 20, 30), extruded 40 along z.
    const double p[3] = {10, 20, 30}, p1[3] = {30, 20, 30}, p2[3] = {30, 50, 30},
                 p3[3] = {10, 50, 30};
    uf_list_p_t curves = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&curves), 0);
    // Each line starts where the one before ends, and the last returns to p, which closes the
    // outline so that it can bound a solid.
    for (tag_t l : {line(p, p1), line(p1, p2), line(p2, p3), line(p3, p)})
        ASSERT_EQ(UF_MODL_put_list_item(curves, l), 0);
    // The taper and the limits are passed as writable text, so they are char arrays and not
    // literals. The height is the end limit less the start, 40 - 0.
    char taper[] = "0.0", start[] = "0.0", end[] = "40.000000";
    char* limits[2] = {start, end};
    double base[3] = {10, 20, 30}, direction[3] = {0, 0, 1};
    uf_list_p_t features = nullptr;
    ASSERT_EQ(
        UF_MODL_create_extruded(curves, taper, limits, base, direction, UF_NULLSIGN, &features), 0);
    int count = 0;
    ASSERT_EQ(UF_MODL_ask_list_count(features, &count), 0);
    ASSERT_EQ(count, 1);
    tag_t feature = NULL_TAG, tool = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_list_item(features, 0, &feature), 0);
    // The list of features is done with, but the curves are kept for the refused calls further
    // down and deleted at the end of the test.
    UF_MODL_delete_list(&features);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(feature, &type, &subtype), 0);
    EXPECT_EQ(type, UF_feature_type);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &tool), 0);
    EXPECT_NEAR(body_volume_mm3(tool), 24000, 1e-3);
    int results = 0;
    tag_t* result = nullptr;
    // The two operands overlap, so at least one body comes back. The result array belongs to the
    // caller and is freed after its first body is measured.
    ASSERT_EQ(UF_MODL_intersect_bodies(body, tool, &results, &result), 0);
    ASSERT_GE(results, 1);
    EXPECT_NEAR(body_volume_mm3(result[0]), 24000, 1e-3);
    UF_free(result);
    // A sign, a missing base point or output, an open chain: nothing made.
    EXPECT_EQ(
        UF_MODL_create_extruded(curves, taper, limits, base, direction, UF_POSITIVE, &features),
        NX_status_bad_value);
    EXPECT_EQ(features, nullptr);
    EXPECT_EQ(
        UF_MODL_create_extruded(curves, taper, limits, nullptr, direction, UF_NULLSIGN, &features),
        NX_status_null_argument);
    // A zero vector gives no direction to extrude along. It is refused as a bad value, whereas the
    // missing base point above is a null argument.
    double zero[3] = {0, 0, 0};
    EXPECT_EQ(UF_MODL_create_extruded(curves, taper, limits, base, zero, UF_NULLSIGN, &features),
              NX_status_bad_value);
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_extruded=ifail:77@1"), 0);
    EXPECT_EQ(
        UF_MODL_create_extruded(curves, taper, limits, base, direction, UF_NULLSIGN, &features),
        77);
    nx_clear_faults();
    UF_MODL_delete_list(&curves);
}

TEST_F(Nx_Section_Cuts_Test, AFacesClosestPointGivesTheDistanceWithinTheFace)
{
    new_part("evalsf.prt");
    const tag_t body = cube();
    // The top face: the one whose box lies at z 100.
    tag_t top = NULL_TAG;
    // The side faces and the bottom reach down to z = 0, so the top is the one face whose lowest z
    // is above 99.999. The margin allows for rounding in the box.
    for (tag_t f : faces_of(body))
        if (box_of(f)[2] > 99.999) top = f;
    ASSERT_NE(top, NULL_TAG);
    UF_EVALSF_p_t e = nullptr;
    ASSERT_EQ(UF_EVALSF_initialize(top, &e), 0);
    // Distances are unsigned: the point at z = 90 gives 10 although it lies below the face. For
    // (130, 50, 140) the nearest point is on the edge at x = 100, so the distance is the root of
    // 30 x 30 + 40 x 40 = 2500, which is 50. The first two rows differ by only 0.0005, far more
    // than the tolerance of 1e-9, so they must be told apart.
    struct Case {
        double point[3];
        double distance;
        double foot[3];
    } cases[] = {
        {{50, 50, 100.0005}, 0.0005, {50, 50, 100}},
        {{50, 50, 100.001}, 0.001, {50, 50, 100}},
        {{20, 70, 90}, 10, {20, 70, 100}},    // below the face, inside the solid
        {{130, 50, 140}, 50, {100, 50, 100}}, // beyond its edge: the edge's point (3-4-5)
    };
    for (const Case& c : cases) {
        UF_EVALSF_pos3_t at;
        ASSERT_EQ(UF_EVALSF_find_closest_point(e, c.point, &at), 0);
        EXPECT_NEAR(at.distance, c.distance, 1e-9) << c.point[0] << " " << c.point[2];
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(at.pnt3[i], c.foot[i], 1e-9);
    }
    // Freeing sets e to null, so a copy is kept to show that a handle already freed is refused
    // with a status.
    UF_EVALSF_p_t stale = e;
    ASSERT_EQ(UF_EVALSF_free(&e), 0);
    EXPECT_EQ(e, nullptr);
    UF_EVALSF_pos3_t at;
    const double p[3] = {0, 0, 0};
    EXPECT_EQ(UF_EVALSF_find_closest_point(stale, p, &at), NX_status_bad_value) << "freed";
    // A null handle is accepted and does nothing, but a null address for the handle is refused
    // further down.
    EXPECT_EQ(UF_EVALSF_free(&e), 0) << "null: nothing to free";
    EXPECT_EQ(UF_EVALSF_initialize(body, &e), NX_status_wrong_type) << "a body";
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(UF_EVALSF_initialize(point(1, 1, 1), &e), NX_status_wrong_type);
    EXPECT_EQ(UF_EVALSF_initialize(top, nullptr), NX_status_null_argument);
    // The handle was freed above, so a new one is needed for these checks to fail on the null
    // argument and not on the handle.
    ASSERT_EQ(UF_EVALSF_initialize(top, &e), 0);
    EXPECT_EQ(UF_EVALSF_find_closest_point(e, nullptr, &at), NX_status_null_argument);
    EXPECT_EQ(UF_EVALSF_find_closest_point(e, p, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_EVALSF_free(nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_EVALSF_free(&e), 0);
    // The fault names the closest point call alone, so the evaluator is still made and freed
    // normally around it.
    ASSERT_EQ(nx_inject_faults("UF_EVALSF_find_closest_point=ifail:5@1"), 0);
    ASSERT_EQ(UF_EVALSF_initialize(top, &e), 0);
    EXPECT_EQ(UF_EVALSF_find_closest_point(e, p, &at), 5);
    nx_clear_faults();
    EXPECT_EQ(UF_EVALSF_free(&e), 0);
}

TEST_F(Nx_Section_Cuts_Test, PointsMapBetweenAbsoluteAndAMovedWcs)
{
    new_part("map.prt");
    const double absolute[3] = {3, 4, 5};
    double out[3] = {};
    // At first the WCS is the absolute system: every code gives the point back.
    for (int from : {UF_CSYS_ROOT_COORDS, UF_CSYS_ROOT_WCS_COORDS, UF_CSYS_WORK_COORDS}) {
        ASSERT_EQ(UF_CSYS_map_point(from, absolute, UF_CSYS_ROOT_COORDS, out), 0);
        EXPECT_DOUBLE_EQ(out[1], 4);
    }
    // The WCS at (10, 0, 0) turned 90 degrees about z: its X the absolute Y, its Y -X.
    const double rows[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, origin[3] = {10, 0, 0};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    // The matrix has to exist before the coordinate system that uses it, and points are mapped
    // through the new system only once it is set as the WCS.
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), 0);
    ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
    ASSERT_EQ(UF_CSYS_map_point(UF_CSYS_ROOT_COORDS, absolute, UF_CSYS_ROOT_WCS_COORDS, out), 0);
    // (3, 4, 5) - (10, 0, 0) = (-7, 4, 5): along X (0,1,0) 4, along Y (-1,0,0) 7.
    EXPECT_NEAR(out[0], 4, 1e-12);
    EXPECT_NEAR(out[1], 7, 1e-12);
    EXPECT_NEAR(out[2], 5, 1e-12);
    double back[3] = {};
    // This takes the WCS result (4, 7, 5) back and must give (3, 4, 5) again, so the two
    // directions of the mapping are checked against each other.
    ASSERT_EQ(UF_CSYS_map_point(UF_CSYS_ROOT_WCS_COORDS, out, UF_CSYS_WORK_COORDS, back), 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], absolute[i], 1e-12);
    ASSERT_EQ(UF_CSYS_map_point(UF_CSYS_WORK_COORDS, absolute, UF_CSYS_ROOT_COORDS, back), 0);
    // Work coordinates stay absolute even with the WCS moved, so this mapping must leave the point
    // as it is.
    EXPECT_DOUBLE_EQ(back[0], 3) << "work coordinates are the absolute ones";
    EXPECT_EQ(UF_CSYS_map_point(4, absolute, UF_CSYS_ROOT_COORDS, out), NX_status_bad_value);
    EXPECT_EQ(UF_CSYS_map_point(UF_CSYS_ROOT_COORDS, absolute, 0, out), NX_status_bad_value);
    EXPECT_EQ(UF_CSYS_map_point(UF_CSYS_ROOT_COORDS, nullptr, 1, out), NX_status_null_argument);
    // A coordinate that is not a number is refused as a bad value and not carried into the result.
    const double bad[3] = {NAN, 0, 0};
    EXPECT_EQ(UF_CSYS_map_point(UF_CSYS_ROOT_COORDS, bad, 1, out), NX_status_bad_value);
}

TEST_F(Nx_Section_Cuts_Test, AComponentBodyIsPromotedAtItsOccurrencesPlace)
{
    using namespace nx_test;
    const std::string solid = block_solid_record(path("shape.prt"));
    ASSERT_FALSE(solid.empty());
    write_text(path("c.prt"), part_file("c", 2, {solid}));
    // The assembly has no solid of its own, only a component that places c.prt 100 along x. The
    // one solid found in it below is therefore an occurrence of c's block.
    write_text(path("a.prt"), part_file("a", 3, {component(2, "c.prt", "", "C", "100,0,0")}));
    tag_t a = NULL_TAG;
    UF_PART_load_status_t load;
    ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &a, &load), 0);
    UF_PART_free_load_status(&load);
    const std::vector<tag_t> bodies = objects_of_type(a, UF_solid_type);
    ASSERT_EQ(bodies.size(), 1u);
    const tag_t occurrence = bodies[0];
    ASSERT_TRUE(UF_ASSEM_is_occurrence(occurrence));
    tag_t feature = NULL_TAG, promoted = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_promotion(occurrence, &feature), 0);
    char* kind = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_type(feature, &kind), 0);
    EXPECT_STREQ(kind, "PROMOTION");
    UF_free(kind);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &promoted), 0);
    EXPECT_EQ(UF_OBJ_is_object_a_promotion(promoted), 1);
    EXPECT_FALSE(UF_ASSEM_is_occurrence(promoted));
    tag_t owner = NULL_TAG;
    ASSERT_EQ(UF_OBJ_ask_owning_part(promoted, &owner), 0);
    // The promoted body belongs to the assembly and not to the component's part, so it is an
    // object of its own there.
    EXPECT_EQ(owner, a);
    EXPECT_NEAR(body_volume_mm3(promoted), 1000, 1e-6) << "the 10 mm block";
    const std::vector<double> box = box_of(promoted);
    // The 10 mm block placed at x = 100 spans 100 to 110, which shows that the promotion carries
    // the component's position into the assembly.
    EXPECT_NEAR(box[0], 100, 1e-6);
    EXPECT_NEAR(box[3], 110, 1e-6);
    tag_t base = NULL_TAG;
    // Mapping down leads from the promoted body to the solid it was made from.
    ASSERT_EQ(UF_MODL_prom_map_object_down(promoted, &base), 0);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(base, &type, &subtype), 0);
    EXPECT_EQ(type, UF_solid_type);
    // What is no occurrence is refused; an injected failure promotes nothing.
    tag_t again = 7;
    // The promoted body is itself a solid in the same part, but it is no occurrence, so it cannot
    // be promoted again.
    EXPECT_EQ(UF_MODL_create_promotion(promoted, &again), NX_status_wrong_type);
    EXPECT_EQ(again, NULL_TAG);
    EXPECT_EQ(UF_MODL_create_promotion(occurrence, nullptr), NX_status_null_argument);
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_promotion=ifail:9@1"), 0);
    EXPECT_EQ(UF_MODL_create_promotion(occurrence, &again), 9);
    nx_clear_faults();
    // The refused and the failed calls would have added a third solid had they made anything.
    EXPECT_EQ(objects_of_type(a, UF_solid_type).size(), 2u) << "the occurrence and one promotion";
}

TEST_F(Nx_Section_Cuts_Test, ABodyOfASubassemblysComponentIsNotPromotedThrough)
{
    using namespace nx_test;
    const std::string solid = block_solid_record(path("shape.prt"));
    ASSERT_FALSE(solid.empty());
    write_text(path("c.prt"), part_file("c", 2, {solid}));
    write_text(path("b.prt"), part_file("b", 3, {component(2, "c.prt", "", "C")}));
    // There are two levels here: a holds b, and b holds c with the solid. The body is still listed
    // in a as an occurrence, so being one is not enough to be promoted.
    write_text(path("a.prt"), part_file("a", 3, {component(2, "b.prt", "", "B")}));
    tag_t a = NULL_TAG;
    UF_PART_load_status_t load;
    ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &a, &load), 0);
    UF_PART_free_load_status(&load);
    const std::vector<tag_t> bodies = objects_of_type(a, UF_solid_type);
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_TRUE(UF_ASSEM_is_occurrence(bodies[0]));
    // Its component is b's, not a's: a promotion names a component of the work part.
    tag_t feature = 7;
    EXPECT_EQ(UF_MODL_create_promotion(bodies[0], &feature), NX_status_wrong_type);
    EXPECT_EQ(feature, NULL_TAG);
    EXPECT_EQ(objects_of_type(a, UF_solid_type).size(), 1u) << "nothing made";
}

} // namespace
