// Extrusions trimmed at faces of another body and combined with it by their sign, tapered and
// thin-walled extrusions and revolutions, thickened sheets, their replay and their part records.
#include "tests/platform/nx/features/nx_face_lookup.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/support/scratch_dir.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;
const double up[3] = {0, 0, 1};

// The static helpers build in the current work part, since none of them names a part. A test that
// calls new_part itself therefore carries on in that part, and tags from the earlier one should
// not be mixed in.
class NxSweepFeatures : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("sweeps.prt");
    }

    // Volume in cubic millimetres: the mass properties are asked in metres and scaled by 1e9, so a
    // 100 mm cube, 0.001 cubic metres, gives 1e6. A failed ask gives -1, which lies outside the
    // tolerance of every volume expected here, so the caller's check fails as well.
    static double volume(tag_t body)
    {
        double props[NX_MASS_PROPS_COUNT] = {};
        const double accuracy[1] = {0.999};
        if (UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                      NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr) != 0)
            return -1;
        return props[NX_MASS_VOLUME] * 1e9;
    }

    // The helpers check with EXPECT because they return values: ASSERT leaves the function by a
    // plain return and only compiles in void functions. A failure is recorded, and the caller goes
    // on with the tag as it is.
    static tag_t body_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    static tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        UF_CURVE_line_s l;
        l.start_point[0] = x0, l.start_point[1] = y0, l.start_point[2] = z0;
        l.end_point[0] = x1, l.end_point[1] = y1, l.end_point[2] = z1;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }

    // The square of the side at (x, y) in the plane z.
    static std::vector<tag_t> square(double x, double y, double z, double side)
    {
        // Each line starts where the one before ended and the last closes on the first corner,
        // counter-clockwise seen from +z. A gap would leave the profile open, and an open profile
        // sweeps to a sheet instead of a solid.
        return {line(x, y, z, x + side, y, z), line(x + side, y, z, x + side, y + side, z),
                line(x + side, y + side, z, x, y + side, z), line(x, y + side, z, x, y, z)};
    }

    // The cube of the side from the origin (a text: the first length's; "name=value" names
    // the expression the others use); its body.
    static tag_t cube(const std::string& side)
    {
        double corner[3] = {0, 0, 0};
        // Without '=' find gives npos and the whole text is kept, so "100" yields 100, 100, 100.
        // "side=100" yields "side=100", "side", "side": the expression is defined once, and
        // editing it later resizes all three edges.
        const std::string rest = side.substr(0, side.find('='));
        char* lengths[3] = {const_cast<char*>(side.c_str()), const_cast<char*>(rest.c_str()),
                            const_cast<char*>(rest.c_str())};
        tag_t feature = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        return body_of(feature);
    }

    static tag_t face_at_z(tag_t body, double z) { return nx_test::face_at_z(body, z); }

    // The defaults are a plain new solid, 10 high along +z, so a test sets only what it is about.
    // Lengths and the taper are expression texts, not numbers; the pointers are not owned, so the
    // texts must outlive the call to extrude().
    struct Extrude {
        std::vector<tag_t> profile;
        const char* start = "0";
        const char* end = "10";
        const char* taper = "0.0";
        const char* offsets[2] = {"0.0", "0.0"};
        // The faces have two uses: with a trim option they bound the sweep, and with any option
        // they name the body that the sign combines with. Under NX_SWEEP_TRIM_NONE only the second
        // is left.
        std::vector<tag_t> trim_faces;
        int option = NX_SWEEP_TRIM_NONE;
        int sign = UF_NULLSIGN;
        double direction[3] = {0, 0, 1};
        // Stays 1 for open profiles too; a single line without offsets still comes out as a sheet.
        logical solid = 1;
    };

    // The extrusion; its status and the feature made.
    static int extrude(const Extrude& e, tag_t* feature)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        for (tag_t t : e.profile) EXPECT_EQ(UF_MODL_put_list_item(list, t), 0);
        char* limits[2] = {const_cast<char*>(e.start), const_cast<char*>(e.end)};
        char* offsets[2] = {const_cast<char*>(e.offsets[0]), const_cast<char*>(e.offsets[1])};
        // The trim record needs a pointer to non-const tags and e is const, hence the copy. It has
        // to live until the create call returns, because the record only points into it.
        std::vector<tag_t> faces = e.trim_faces;
        UF_MODL_SWEEP_TRIM_object_s trim;
        trim.trim_objects = faces.data();
        trim.trim_count = static_cast<int>(faces.size());
        trim.trim_option = e.option;
        double region[3] = {0, 0, 0}, d[3] = {e.direction[0], e.direction[1], e.direction[2]};
        tag_t* made = nullptr;
        // Starts at 0 so that a call which fails without writing it gives NULL_TAG below. In the
        // refusal tests a NULL_TAG feature therefore says that no feature was counted.
        int count = 0;
        // A null trim goes in only when there are neither faces nor an option. Faces with option 0
        // still need the record, as they name the target body; a sign without faces arrives with a
        // null one.
        const int status = UF_MODL_create_extrusion(
            list, faces.empty() && e.option == NX_SWEEP_TRIM_NONE ? nullptr : &trim,
            const_cast<char*>(e.taper), limits, offsets, region, 0, e.solid, d, e.sign, &made,
            &count);
        *feature = count > 0 ? made[0] : NULL_TAG;
        UF_free(made);
        UF_MODL_delete_list(&list);
        return status;
    }

    tag_t part_ = NULL_TAG;
};

// The writer's hole: a 10 x 10 square through a 100 mm cube, the extrusion subtracting itself
// from the body its trim faces belong to.
TEST_F(NxSweepFeatures, TrimmedExtrusionsCombineWithTheTrimFacesBody)
{
    struct Case {
        const char* what;
        const char* start;
        const char* end;
        double z;                  // the profile's plane
        std::vector<double> faces; // the cube's faces by their z
        int option;
        int sign;
        double volume; // of the cube's body after
    };
    // The cube is 1e6 and the square 100 in area, so each unit of depth inside the cube is worth
    // 100: 100 deep leaves 990000, 80 deep 992000, 50 deep 995000. The post adds only the 30 that
    // stand above the top, 3000, and the intersection keeps just the 100 x 100 column, 10000.
    const Case cases[] = {
        // Between the top and bottom: the limits are not used.
        {"between faces, short limits",
         "0",
         "10",
         0,
         {100, 0},
         NX_SWEEP_TRIM_BETWEEN_FACES,
         UF_NEGATIVE,
         990000},
        {"between faces, profile above",
         "0",
         "1",
         150,
         {0, 100},
         NX_SWEEP_TRIM_BETWEEN_FACES,
         UF_NEGATIVE,
         990000},
        // To the top from 20 above the bottom: 80 deep.
        {"to a face", "20", "30", 0, {100}, NX_SWEEP_TRIM_TO_FACE, UF_NEGATIVE, 992000},
        // Option 0 runs the limits alone: -10..110 cuts through, 0..50 half way.
        {"limits alone, through",
         "-10",
         "110",
         0,
         {100, 0},
         NX_SWEEP_TRIM_NONE,
         UF_NEGATIVE,
         990000},
        {"limits alone, blind", "0", "50", 0, {0}, NX_SWEEP_TRIM_NONE, UF_NEGATIVE, 995000},
        // A post on the top: between z 100 and 130 from the top face only, united.
        {"united post", "0", "130", 0, {0}, NX_SWEEP_TRIM_NONE, UF_POSITIVE, 1003000},
        {"intersected", "0", "10", 0, {100, 0}, NX_SWEEP_TRIM_BETWEEN_FACES, UF_UNSIGNED, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A part for each case: the cubes all sit at the origin and would otherwise lie on top of
        // each other.
        new_part(std::string(c.what) + ".prt");
        const tag_t body = cube("100");
        Extrude e;
        e.profile = square(45, 45, c.z, 10);
        e.start = c.start, e.end = c.end;
        // The faces go in as the case lists them. The first two cases give top then bottom and
        // bottom then top, and both must cut the same hole.
        for (double z : c.faces) e.trim_faces.push_back(face_at_z(body, z));
        e.option = c.option, e.sign = c.sign;
        tag_t f = NULL_TAG;
        ASSERT_EQ(extrude(e, &f), 0);
        EXPECT_EQ(body_of(f), body) << "the extrusion changes the cube's body";
        // The tolerance is relative: about 1 for the cut cubes and 0.01 for the intersected
        // column.
        EXPECT_NEAR(volume(body), c.volume, c.volume * 1e-6);
        // The sign is read back from the feature itself, as the shape alone would not show that it
        // was recorded.
        UF_FEATURE_SIGN sign = -1;
        ASSERT_EQ(nx_feature_sign(f, &sign), 0);
        EXPECT_EQ(sign, c.sign);
    }
}

TEST_F(NxSweepFeatures, AWalledHoleIsCutBetweenTheFacesAndANewBodyNamesItsParent)
{
    // The hole's wall 0..2 out of the square: 14 x 14 less 10 x 10, 100 deep. The cube keeps
    // the outside; the core inside the wall is a body of its own, made by the feature.
    const tag_t body = cube("100");
    Extrude e;
    e.profile = square(45, 45, 0, 10);
    // Only the second offset is set; the first keeps its default of 0. An offset moves all four
    // sides, so 2 turns the side of 10 into 14.
    e.offsets[1] = "2";
    e.trim_faces = {face_at_z(body, 100), face_at_z(body, 0)};
    e.option = NX_SWEEP_TRIM_BETWEEN_FACES;
    e.sign = UF_NEGATIVE;
    tag_t f = NULL_TAG;
    ASSERT_EQ(extrude(e, &f), 0);
    // The wall itself is only (196 - 100) * 100 = 9600, but the cube's body loses the whole 14 x
    // 14 prism, 19600, because the core is no longer connected to it and goes to another body.
    EXPECT_NEAR(volume(body), 1e6 - 196 * 100, 0.5);
    int made = 0;
    tag_t* objects = nullptr;
    // The feature's own objects hold the split-off core and not the cube, so exactly one is
    // expected; the ASSERT on the count guards the read of objects[0].
    ASSERT_EQ(UF_MODL_ask_feat_object(f, &made, &objects), 0);
    ASSERT_EQ(made, 1);
    EXPECT_NEAR(volume(objects[0]), 100 * 100, 0.5);
    UF_free(objects);
    // Option 0 and no sign: the faces only name the body, which stays whole; the sweep is a new
    // body whose feature has the cube's as its parent.
    new_part("apart.prt");
    const tag_t other = cube("100");
    Extrude apart;
    // The sweep from z 0 to 10 lies inside the cube, so the volumes below show that overlapping
    // bodies stay apart when there is no sign: 100 * 10 = 1000 and an unchanged 1e6.
    apart.profile = square(45, 45, 0, 10);
    apart.trim_faces = {face_at_z(other, 100)};
    ASSERT_EQ(extrude(apart, &f), 0);
    EXPECT_NE(body_of(f), other);
    EXPECT_NEAR(volume(body_of(f)), 1000, 1e-3);
    EXPECT_NEAR(volume(other), 1e6, 1e-3);
    int n = 0;
    tag_t* parents = nullptr;
    ASSERT_EQ(nx_feature_parents(f, &n, &parents), 0);
    EXPECT_EQ(n, 1);
    UF_free(parents);
}

TEST_F(NxSweepFeatures, ATrimToAFaceMakesANewBodyUpToItsPlane)
{
    const tag_t body = cube("100");
    Extrude e;
    e.profile = square(200, 0, 20, 10); // beside the cube: the top face's plane still cuts
    // The end limit would stop at z 25, giving 500. The trim replaces it with the plane at z 100,
    // so from the profile at z 20 the sweep is 80 long and 8000 in volume.
    e.start = "0", e.end = "5";
    e.trim_faces = {face_at_z(body, 100)};
    e.option = NX_SWEEP_TRIM_TO_FACE;
    tag_t f = NULL_TAG;
    ASSERT_EQ(extrude(e, &f), 0);
    EXPECT_NE(body_of(f), body);
    EXPECT_NEAR(volume(body_of(f)), 100 * 80, 1e-3);
    EXPECT_NEAR(volume(body), 1e6, 1e-3);
}

TEST_F(NxSweepFeatures, TrimsThatCannotBeMadeFailAndMakeNothing)
{
    const tag_t body = cube("100");
    // This cube shares the corner at the origin with the first. Faces are looked up within one
    // body, so z 0 still tells the two bottoms apart.
    tag_t other = cube("5");
    struct Case {
        const char* what;
        double z;
        std::vector<tag_t> faces;
        int option;
        int sign;
        double direction[3];
        int status;
    };
    // The statuses fall into three groups: well-formed input whose sweep cannot reach the face or
    // the body gives tool_outside, arguments that contradict each other or are out of range give
    // bad_value, and an object that is no face gives wrong_type. Option 1 takes one face; option 2
    // takes two different faces of the same body.
    const Case cases[] = {
        // The face lies behind the start: the writer retries with the direction reversed.
        {"face behind",
         150,
         {face_at_z(body, 100)},
         NX_SWEEP_TRIM_TO_FACE,
         UF_NEGATIVE,
         {0, 0, 1},
         NX_status_tool_outside},
        {"sweep along the face",
         0,
         {face_at_z(body, 100), face_at_z(body, 0)},
         NX_SWEEP_TRIM_BETWEEN_FACES,
         UF_NEGATIVE,
         {1, 0, 0},
         NX_status_tool_outside},
        {"option 1, two faces",
         0,
         {face_at_z(body, 100), face_at_z(body, 0)},
         NX_SWEEP_TRIM_TO_FACE,
         UF_NEGATIVE,
         {0, 0, 1},
         NX_status_bad_value},
        {"option 2, one face",
         0,
         {face_at_z(body, 100)},
         NX_SWEEP_TRIM_BETWEEN_FACES,
         UF_NEGATIVE,
         {0, 0, 1},
         NX_status_bad_value},
        {"a face twice",
         0,
         {face_at_z(body, 100), face_at_z(body, 100)},
         NX_SWEEP_TRIM_BETWEEN_FACES,
         UF_NEGATIVE,
         {0, 0, 1},
         NX_status_bad_value},
        {"faces of two bodies",
         0,
         {face_at_z(body, 100), face_at_z(other, 0)},
         NX_SWEEP_TRIM_BETWEEN_FACES,
         UF_NEGATIVE,
         {0, 0, 1},
         NX_status_bad_value},
        {"a sign without faces",
         0,
         {},
         NX_SWEEP_TRIM_NONE,
         UF_NEGATIVE,
         {0, 0, 1},
         NX_status_bad_value},
        {"a curve as a face",
         0,
         {line(0, 0, 0, 1, 1, 1)},
         NX_SWEEP_TRIM_TO_FACE,
         UF_NEGATIVE,
         {0, 0, 1},
         NX_status_wrong_type},
        {"a bad option", 0, {face_at_z(body, 100)}, 7, UF_NEGATIVE, {0, 0, 1}, NX_status_bad_value},
        {"a bad sign",
         0,
         {face_at_z(body, 100)},
         NX_SWEEP_TRIM_TO_FACE,
         9,
         {0, 0, 1},
         NX_status_bad_value},
        // Subtracting a sweep that misses the body.
        {"subtract apart",
         0,
         {face_at_z(body, 100)},
         NX_SWEEP_TRIM_NONE,
         UF_NEGATIVE,
         {0, 0, -1},
         NX_status_tool_outside},
    };
    for (const Case& c : cases) {
        Extrude e;
        e.profile = square(45, 45, c.z, 10);
        e.trim_faces = c.faces;
        e.option = c.option, e.sign = c.sign;
        std::copy(c.direction, c.direction + 3, e.direction);
        // Any non-null value will do: it must have been replaced by NULL_TAG after the refusal.
        tag_t f = 7;
        EXPECT_EQ(extrude(e, &f), c.status) << c.what;
        EXPECT_EQ(f, NULL_TAG) << c.what;
        // One cube serves all the cases, so a refusal that left a partial cut behind would also
        // spoil the cases after it. Checking inside the loop names the case that did it.
        EXPECT_NEAR(volume(body), 1e6, 1e-3) << c.what << ": the cube is left whole";
    }
    // A sheet is not cut at a trim plane.
    Extrude open;
    // A single line is an open profile, so the sweep is a sheet. No sign is set, which leaves the
    // trim as the only thing to refuse.
    open.profile = {line(45, 45, 0, 55, 45, 0)};
    open.trim_faces = {face_at_z(body, 100)};
    open.option = NX_SWEEP_TRIM_TO_FACE;
    tag_t none = 7;
    EXPECT_EQ(extrude(open, &none), NX_status_bad_value);
    EXPECT_EQ(none, NULL_TAG);
    // A sheet cannot combine with the body; a damaged record is refused.
    Extrude sheet;
    sheet.profile = {line(45, 45, 0, 55, 45, 0)};
    sheet.trim_faces = {face_at_z(body, 100), face_at_z(body, 0)};
    // The trim count fits the option and the faces share a body, so here the sheet and the sign
    // are what clash.
    sheet.option = NX_SWEEP_TRIM_BETWEEN_FACES;
    sheet.sign = UF_NEGATIVE;
    tag_t made = 7;
    EXPECT_EQ(extrude(sheet, &made), NX_status_bad_value);
    EXPECT_EQ(made, NULL_TAG);
    // These records go straight to the create call: extrude() takes the pointer and the count from
    // the same vector and so could never make them disagree.
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&list), 0);
    for (tag_t t : square(45, 45, 0, 10)) UF_MODL_put_list_item(list, t);
    tag_t top = face_at_z(body, 100);
    char* limits[2] = {const_cast<char*>("0"), const_cast<char*>("10")};
    char* offsets[2] = {const_cast<char*>("0"), const_cast<char*>("0")};
    double region[3] = {0, 0, 0}, d[3] = {0, 0, 1};
    struct Record {
        const char* what;
        UF_MODL_SWEEP_TRIM_object_s trim;
    };
    // The last two members are a second object array and its count. The third record has a valid
    // face and option, and is refused because that second array is not empty.
    const Record records[] = {
        {"a negative count", {&top, -1, NX_SWEEP_TRIM_NONE, nullptr, 0}},
        {"no faces for the count", {nullptr, 1, NX_SWEEP_TRIM_TO_FACE, nullptr, 0}},
        {"through bodies", {&top, 1, NX_SWEEP_TRIM_TO_FACE, &top, 1}},
    };
    for (const Record& r : records) {
        // A copy, because the table is const and the call takes a pointer to a non-const record.
        UF_MODL_SWEEP_TRIM_object_s trim = r.trim;
        tag_t* features = nullptr;
        // Starts at 7 to show that a refused call resets the count to 0 and does not merely leave
        // it alone.
        int count = 7;
        EXPECT_EQ(UF_MODL_create_extrusion(list, &trim, const_cast<char*>("0"), limits, offsets,
                                           region, 0, 1, d, UF_NEGATIVE, &features, &count),
                  NX_status_bad_value)
            << r.what;
        EXPECT_EQ(count, 0) << r.what;
    }
    UF_MODL_delete_list(&list);
    EXPECT_NEAR(volume(body), 1e6, 1e-3);
    // A cylinder's side is no plane to trim at.
    double origin[3] = {300, 0, 0};
    tag_t cyl = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, const_cast<char*>("10"),
                                  const_cast<char*>("10"), const_cast<double*>(up), &cyl),
              0);
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_faces(body_of(cyl), &faces), 0);
    int n = 0;
    UF_MODL_ask_list_count(faces, &n);
    tag_t side = NULL_TAG;
    for (int i = 0; i < n; ++i) {
        tag_t t = NULL_TAG;
        double box[6];
        UF_MODL_ask_list_item(faces, i, &t);
        // The box holds the minimum x, y, z and then the maximum, so box[5] - box[2] is the height
        // of the face. The flat ends have next to none and the side has 10, so the limit of 1
        // picks the side.
        if (UF_MODL_ask_bounding_box(t, box) == 0 && box[5] - box[2] > 1) side = t;
    }
    UF_MODL_delete_list(&faces);
    ASSERT_NE(side, NULL_TAG);
    Extrude e;
    // The profile stands beside the cylinder and carries no sign, so the refusal comes from the
    // curved face and not from a combine that misses the body.
    e.profile = square(300, 20, 0, 2);
    e.trim_faces = {side};
    e.option = NX_SWEEP_TRIM_TO_FACE;
    tag_t f = 7;
    EXPECT_EQ(extrude(e, &f), NX_status_bad_value);
}

TEST_F(NxSweepFeatures, TapersDraftTheSidesAndOffsetsMakeAThinWall)
{
    // A 10 x 10 square 10 high tapered by t: the frustum of squares 10 and 10 - 20 tan t.
    const double top = 10 - 20 * std::tan(pi / 36);
    // Height / 3 times the two areas plus the root of their product; that root, of 100 * top *
    // top, is 10 * top. It comes to about 835.
    const double frustum = 10 / 3.0 * (100 + top * top + 10 * top);
    struct Case {
        const char* what;
        const char* start;
        const char* end;
        const char* taper;
        const char* offsets[2];
        double volume;
    };
    // With an offset d the side of 10 becomes 10 + 2d, and the wall is the larger square less the
    // smaller. Offsets 0 and -2 give sides 10 and 6, so 100 - 36; 1 and -1 give 12 and 8, so 144 -
    // 64.
    const Case cases[] = {
        {"taper 5", "0", "10", "5", {"0.0", "0.0"}, frustum},
        {"taper -5 widens",
         "0",
         "10",
         "-5",
         {"0.0", "0.0"},
         10 / 3.0 *
             (100 + std::pow(10 + 20 * std::tan(pi / 36), 2) + 10 * (10 + 20 * std::tan(pi / 36)))},
        // A wall 0..2 out: 14 x 14 less 10 x 10 (the corners square), 10 high.
        {"wall out", "0", "10", "0", {"0", "2"}, (196 - 100) * 10},
        {"wall in, either order", "0", "10", "0", {"0", "-2"}, (100 - 36) * 10},
        {"wall across", "0", "10", "0", {"1", "-1"}, (144 - 64) * 10},
        {"reversed limits", "10", "0", "0", {"0.0", "0.0"}, 1000},
        {"negative limits", "-15", "-5", "0", {"0.0", "0.0"}, 1000},
    };
    // All the cases sweep from the same place in one part. They carry no sign, so each makes its
    // own body and the overlap does not disturb the volumes.
    for (const Case& c : cases) {
        Extrude e;
        e.profile = square(0, 0, 0, 10);
        e.start = c.start, e.end = c.end, e.taper = c.taper;
        e.offsets[0] = c.offsets[0], e.offsets[1] = c.offsets[1];
        tag_t f = NULL_TAG;
        ASSERT_EQ(extrude(e, &f), 0) << c.what;
        EXPECT_NEAR(volume(body_of(f)), c.volume, c.volume * 1e-4) << c.what;
    }
    // An open profile's sheet thickened 0..1 along its normal: 10 x 10 x 1.
    Extrude open;
    open.profile = {line(100, 0, 0, 110, 0, 0)};
    open.offsets[1] = "1";
    tag_t f = NULL_TAG;
    ASSERT_EQ(extrude(open, &f), 0);
    int type = 0;
    ASSERT_EQ(UF_MODL_ask_body_type(body_of(f), &type), 0);
    // The offsets turn what would be a sheet into a solid, so the type is checked before the
    // volume, which is asked as that of a solid.
    EXPECT_EQ(type, NX_BODY_TYPE_SOLID);
    EXPECT_NEAR(volume(body_of(f)), 100, 1e-3);
    // What cannot be made is refused, never swept plain.
    struct Bad {
        const char* what;
        const char* taper;
        const char* offsets[2];
        std::vector<tag_t> profile;
    };
    // At 40 degrees the top would be 10 - 20 tan 40, about -6.8, so the sides meet before the
    // height is reached. Offsets -6 and -5.5 both pass the middle, which is 5 from each side: 10 -
    // 12 and 10 - 11 are negative. Equal offsets leave a wall of no thickness.
    const Bad bad[] = {
        {"a taper of 90", "90", {"0", "0"}, square(0, 0, 0, 10)},
        {"a taper closing the top", "40", {"0", "0"}, square(0, 0, 0, 10)},
        {"equal offsets", "0", {"2", "2"}, square(0, 0, 0, 10)},
        {"a wall through the middle", "0", {"-6", "-5.5"}, square(0, 0, 0, 10)},
        {"a tapered sheet", "5", {"0", "0"}, {line(0, 50, 0, 10, 50, 0)}},
    };
    for (const Bad& b : bad) {
        Extrude e;
        e.profile = b.profile, e.taper = b.taper;
        e.offsets[0] = b.offsets[0], e.offsets[1] = b.offsets[1];
        tag_t made = 7;
        // Only the failure is asked for here, not a particular status.
        EXPECT_NE(extrude(e, &made), 0) << b.what;
        EXPECT_EQ(made, NULL_TAG) << b.what;
    }
}

TEST_F(NxSweepFeatures, TrimmedExtrusionsReplayWithTheirParameters)
{
    // Named, so that the size can be edited below; a bare "100" would leave no name to edit it by.
    const tag_t body = cube("side=100");
    Extrude e;
    e.profile = square(45, 45, 0, 10);
    e.trim_faces = {face_at_z(body, 100), face_at_z(body, 0)};
    e.option = NX_SWEEP_TRIM_BETWEEN_FACES;
    e.sign = UF_NEGATIVE;
    // Defines the expression "taper" at 0: the hole starts straight, and the feature must keep the
    // link to the expression for the later edit to reach it.
    e.taper = "taper=0";
    tag_t f = NULL_TAG;
    ASSERT_EQ(extrude(e, &f), 0);
    ASSERT_NEAR(volume(body), 990000, 1);
    // The cube grows to 120: the hole still runs between its (moved) top and bottom faces.
    ASSERT_EQ(UF_MODL_edit_exp(const_cast<char*>("side=120")), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    // 1728000 less a hole of 100 * 120 = 12000. A hole that had kept its old depth of 100 would be
    // off by 2000, far beyond the tolerance of 1.
    EXPECT_NEAR(volume(body), 120 * 120 * 120 - 100 * 120, 1);
    // A taper now: the hole narrows going up (a frustum from 10 at z 0).
    ASSERT_EQ(UF_MODL_edit_exp(const_cast<char*>("taper=1")), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    // pi / 180 is 1 degree, and the height is now 120, so the side shrinks by 240 tan 1, about
    // 4.19, to 5.81. The hole is then about 7675 instead of 12000.
    const double top = 10 - 2 * 120 * std::tan(pi / 180);
    EXPECT_NEAR(volume(body), 120 * 120 * 120 - 120 / 3.0 * (100 + top * top + 10 * top), 1);
}

TEST_F(NxSweepFeatures, RevolutionsTakeOffsetsAsAThinWall)
{
    // The square 10..20 in x, 0..10 in z turned about Z: a ring of area 100 at mean radius 15.
    const std::vector<tag_t> profile = {line(10, 0, 0, 20, 0, 0), line(20, 0, 0, 20, 0, 10),
                                        line(20, 0, 10, 10, 0, 10), line(10, 0, 10, 10, 0, 0)};
    struct Case {
        const char* what;
        const char* offsets[2];
        const char* end;
        double volume;
    };
    // A full turn sweeps the area times the path of its centre, 2 pi 15. The offsets move opposite
    // sides equally, so the centre stays at radius 15 and only the area changes: 12 x 12 less 10 x
    // 10 outwards, 10 x 10 less 8 x 8 inwards.
    const Case cases[] = {
        {"full", {"0.0", "0.0"}, "360", 2 * pi * 15 * 100},
        // Out by 1: a 12 x 12 square about radius 15, less the full one.
        {"wall out", {"0", "1"}, "360", 2 * pi * 15 * (144 - 100)},
        {"half wall", {"0", "1"}, "180", pi * 15 * (144 - 100)},
        {"wall in, either order", {"0", "-1"}, "360", 2 * pi * 15 * (100 - 64)},
    };
    for (const Case& c : cases) {
        uf_list_p_t list = nullptr;
        ASSERT_EQ(UF_MODL_create_list(&list), 0);
        for (tag_t t : profile) UF_MODL_put_list_item(list, t);
        char* limits[2] = {const_cast<char*>("0"), const_cast<char*>(c.end)};
        char* offsets[2] = {const_cast<char*>(c.offsets[0]), const_cast<char*>(c.offsets[1])};
        double point[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        tag_t* made = nullptr;
        int count = 0;
        // The origin is passed twice, first as the region point and then as the point the axis
        // runs through. The ASSERT also guards made[0], which is read below.
        ASSERT_EQ(UF_MODL_create_revolution(list, nullptr, limits, offsets, point, 0, 1, point,
                                            axis, UF_NULLSIGN, &made, &count),
                  0)
            << c.what;
        UF_MODL_delete_list(&list);
        EXPECT_NEAR(volume(body_of(made[0])), c.volume, c.volume * 1e-4) << c.what;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        ASSERT_EQ(UF_OBJ_ask_name(made[0], name), 0);
        // rfind from position 0 can match only at the start, so this is a prefix test: the name
        // may go on after NX_REVOLUTION_NAME.
        EXPECT_EQ(std::string(name).rfind(NX_REVOLUTION_NAME, 0), 0u) << name;
        UF_free(made);
    }
}

TEST_F(NxSweepFeatures, AnOpenRevolutionIsThickenedAndEqualOffsetsAreRefused)
{
    // The line x 10..20 turned a half turn about Z, thickened 0..1 along its sheet's normal: a
    // half annulus of radii 10 and 20, 1 thick.
    struct Case {
        const char* what;
        const char* offsets[2];
        int status;
        double volume;
    };
    // Half the area between the circles, pi / 2 * 300, times the thickness of 1: about 471.
    // Offsets 1 and 1 put both sides of the wall on the same surface.
    const Case cases[] = {
        {"thickened", {"0", "1"}, 0, pi / 2 * (400 - 100)},
        {"equal offsets", {"1", "1"}, NX_status_bad_value, 0},
    };
    for (const Case& c : cases) {
        uf_list_p_t list = nullptr;
        ASSERT_EQ(UF_MODL_create_list(&list), 0);
        UF_MODL_put_list_item(list, line(10, 0, 0, 20, 0, 0));
        char* limits[2] = {const_cast<char*>("0"), const_cast<char*>("180")};
        char* offsets[2] = {const_cast<char*>(c.offsets[0]), const_cast<char*>(c.offsets[1])};
        double point[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        tag_t* made = nullptr;
        int count = 0;
        EXPECT_EQ(UF_MODL_create_revolution(list, nullptr, limits, offsets, point, 0, 1, point,
                                            axis, UF_NULLSIGN, &made, &count),
                  c.status)
            << c.what;
        UF_MODL_delete_list(&list);
        // A refusal leaves no feature to look at, so made[0] is touched only on success, and after
        // the count is checked.
        if (c.status == 0) {
            ASSERT_EQ(count, 1);
            int type = 0;
            ASSERT_EQ(UF_MODL_ask_body_type(body_of(made[0]), &type), 0);
            EXPECT_EQ(type, NX_BODY_TYPE_SOLID);
            EXPECT_NEAR(volume(body_of(made[0])), c.volume, c.volume * 1e-4) << c.what;
        }
        EXPECT_EQ(count, c.status == 0 ? 1 : 0) << c.what;
        UF_free(made);
    }
}

TEST_F(NxSweepFeatures, ASheetIsThickenedIntoASolidInPlace)
{
    // The sheet a 10 line extruded 10 makes, thickened 1 along its normal and 0.5 against it.
    Extrude e;
    e.profile = {line(0, 0, 0, 10, 0, 0)};
    tag_t sweep = NULL_TAG;
    ASSERT_EQ(extrude(e, &sweep), 0);
    const tag_t sheet = body_of(sweep);
    tag_t f = NULL_TAG;
    // The first thickness gets a name so that it can be edited; the second stays fixed at 0.5.
    // They add up on a sheet of 10 x 10: 1 + 0.5 gives 150, and after the edit 2 + 0.5 gives 250.
    ASSERT_EQ(UF_MODL_create_thicken_sheet(sheet, const_cast<char*>("wall=1"),
                                           const_cast<char*>("0.5"), UF_NULLSIGN, &f),
              0);
    // The sheet's own tag is now the solid's, so a tag taken before the thickening stays usable,
    // and the same tag is refused as a solid further down.
    EXPECT_EQ(body_of(f), sheet);
    int type = 0;
    ASSERT_EQ(UF_MODL_ask_body_type(sheet, &type), 0);
    EXPECT_EQ(type, NX_BODY_TYPE_SOLID);
    EXPECT_NEAR(volume(sheet), 100 * 1.5, 1e-3);
    char* kind = nullptr;
    ASSERT_EQ(nx_feature_kind(f, &kind), 0);
    EXPECT_STREQ(kind, NX_FEATURE_THICKEN);
    UF_free(kind);
    ASSERT_EQ(UF_MODL_edit_exp(const_cast<char*>("wall=2")), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    EXPECT_NEAR(volume(sheet), 100 * 2.5, 1e-3);
    // Refusals: a solid (the one just made too), a sign, offsets summing to nothing, a curve.
    Extrude other;
    // A second sheet is needed because the first is now a solid and would be refused for its type
    // before the sign or the thickness could matter.
    other.profile = {line(0, 50, 0, 10, 50, 0)};
    tag_t second = NULL_TAG;
    ASSERT_EQ(extrude(other, &second), 0);
    struct Case {
        const char* what;
        tag_t body;
        const char* first;
        const char* second;
        int sign;
        int status;
    };
    // The two thicknesses are measured in opposite directions, so 1 and -1 end on the same surface
    // and enclose nothing. The two cases on the second sheet share it, as a refusal must leave it
    // a sheet.
    const Case cases[] = {
        {"a solid", cube("5"), "1", "0", UF_NULLSIGN, NX_status_wrong_type},
        {"thickened already", sheet, "1", "0", UF_NULLSIGN, NX_status_wrong_type},
        {"a sign", body_of(second), "1", "0", UF_POSITIVE, NX_status_bad_value},
        {"no thickness", body_of(second), "1", "-1", UF_NULLSIGN, NX_status_bad_value},
        {"a curve", e.profile[0], "1", "0", UF_NULLSIGN, NX_status_wrong_type},
    };
    for (const Case& c : cases) {
        tag_t made = 7;
        EXPECT_EQ(UF_MODL_create_thicken_sheet(c.body, const_cast<char*>(c.first),
                                               const_cast<char*>(c.second), c.sign, &made),
                  c.status)
            << c.what;
        EXPECT_EQ(made, NULL_TAG) << c.what;
    }
    // The body is already a solid here, which alone would give wrong_type; the status shows that
    // null arguments are checked before the body's type.
    EXPECT_EQ(UF_MODL_create_thicken_sheet(sheet, nullptr, const_cast<char*>("1"), 0, &f),
              NX_status_null_argument);
}

TEST_F(NxSweepFeatures, ABsurfaceIsThickenedWholeIntoANewBody)
{
    // The flat 10 x 10 patch (bilinear, weights 1) thickened 1 each way: 200; then 2 and 1.
    const double knots[4] = {0, 0, 1, 1};
    // Four numbers for each pole, x, y, z and the weight: the corners (0, 0), (10, 0), (0, 10) and
    // (10, 10) at z 0, with x changing first.
    const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
    tag_t bsurf = NULL_TAG;
    int knot_fix = 0, pole_fix = 0;
    // Two poles and order 2 each way need 2 + 2 = 4 knots, and the same array serves both
    // directions.
    ASSERT_EQ(UF_MODL_create_bsurf(2, 2, 2, 2, knots, knots, poles, &bsurf, &knot_fix, &pole_fix),
              0);
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_thicken_sheet(bsurf, const_cast<char*>("up=1"), const_cast<char*>("1"),
                                           UF_NULLSIGN, &f),
              0);
    const tag_t body = body_of(f);
    // A sheet is thickened in place, but a B-surface is left as it is and the solid gets a tag of
    // its own.
    ASSERT_NE(body, bsurf);
    int type = 0;
    ASSERT_EQ(UF_MODL_ask_body_type(body, &type), 0);
    EXPECT_EQ(type, NX_BODY_TYPE_SOLID);
    EXPECT_NEAR(volume(body), 200, 1e-3);
    // The thicknesses add up on an area of 100: 1 + 1 gives 200, and 2 + 1 after the edit gives
    // 300.
    ASSERT_EQ(UF_MODL_edit_exp(const_cast<char*>("up=2")), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    EXPECT_EQ(body_of(f), body) << "the replay keeps the body's tag";
    EXPECT_NEAR(volume(body), 300, 1e-3);
}

} // namespace
