// Extrusions and revolutions of curves and of sketches, the order of features and moving them,
// expressions renamed with their users, edge types and the boxes of faces.
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/support/scratch_dir.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Builds small sweeps, blocks and sketches and compares their volumes, boxes, tags and status
// codes with values worked out by hand. The fixture opens a new part for a test, and its static
// helpers turn curves into lists, sketches and features whose bodies are then measured. The
// helpers check their own calls through EXPECT, but extrude and revolve hand the status of the
// sweep back, so that refusals can be tested as well as results. Tags mean something only while
// their object lives, so a body is read from its feature before that feature is deleted.
constexpr double pi = 3.14159265358979323846;

class NxSweeps : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("sweeps.prt");
    }

    static double volume(tag_t body)
    {
        // The properties are asked for in metres, so the volume arrives in cubic metres and is
        // scaled by 1e9 to cubic millimetres. A block of 10 by 10 by 5 reads as 5e-7 and is
        // returned as 500.
        double props[NX_MASS_PROPS_COUNT] = {};
        const double accuracy[1] = {0.999};
        EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                            NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
                  0);
        return props[NX_MASS_VOLUME] * 1e9;
    }

    // Goes from a feature to the body it made, which is what the volume, box and type queries
    // need. The tag is of use only while the feature lives.
    static tag_t body_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    static int body_type(tag_t body)
    {
        int type = 0;
        EXPECT_EQ(UF_MODL_ask_body_type(body, &type), 0);
        return type;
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

    // A circle of radius r about (cx, cy, cz) in the plane of the matrix rows.
    static tag_t circle(const double rows[9], double cx, double cy, double cz, double r)
    {
        UF_CURVE_arc_s a;
        // The arc names its plane by the tag of a matrix object, so the matrix has to be created
        // before the arc. The angles are radians, and 0 to 2 pi closes the circle.
        EXPECT_EQ(UF_CSYS_create_matrix(rows, &a.matrix_tag), 0);
        a.start_angle = 0, a.end_angle = 2 * pi;
        a.arc_center[0] = cx, a.arc_center[1] = cy, a.arc_center[2] = cz;
        a.radius = r;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
        return t;
    }

    // The caller owns the returned list and has to delete it, as extrude and revolve do after
    // their sweep. An empty vector gives an empty list, which is how the case without a profile
    // reaches the extrusion.
    static uf_list_p_t list_of(const std::vector<tag_t>& tags)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        for (tag_t t : tags) EXPECT_EQ(UF_MODL_put_list_item(list, t), 0);
        return list;
    }

    // The extrusion of the objects between the limits along direction; its status.
    static int extrude(const std::vector<tag_t>& objects, const char* start, const char* end,
                       const double direction[3], std::vector<tag_t>* features,
                       const char* taper = "0.0", logical solid = 1)
    {
        uf_list_p_t list = list_of(objects);
        // Limits travel as expression texts, not numbers, so a word such as "five" compiles and is
        // left to the call to refuse. The parameters are non-const char pointers, hence the casts
        // of string constants.
        char* limits[2] = {const_cast<char*>(start), const_cast<char*>(end)};
        char* offsets[2] = {const_cast<char*>("0.0"), const_cast<char*>("0.0")};
        // The direction is copied because the call takes a non-const pointer. The region point is
        // a placeholder: the 0 passed after it says that none is given.
        double region[3] = {0, 0, 0}, d[3] = {direction[0], direction[1], direction[2]};
        tag_t* made = nullptr;
        int count = 0;
        const int status =
            UF_MODL_create_extrusion(list, nullptr, const_cast<char*>(taper), limits, offsets,
                                     region, 0, solid, d, UF_NULLSIGN, &made, &count);
        // Assigning replaces what the vector held, so one vector can serve several extrusions of a
        // test. The pointer and the count begin as null and 0, so a refusal that leaves them alone
        // gives an empty vector. The copy has to be taken before the array is freed.
        if (features != nullptr) features->assign(made, made + count);
        UF_free(made);
        UF_MODL_delete_list(&list);
        return status;
    }

    // Turns the profile through the full 0 to 360 degrees with solid creation on, and gives back
    // the first feature, or NULL_TAG when none was made.
    static int revolve(const std::vector<tag_t>& objects, const double point[3],
                       const double direction[3], tag_t* feature)
    {
        uf_list_p_t list = list_of(objects);
        char* limits[2] = {const_cast<char*>("0.0"), const_cast<char*>("360.0")};
        char* offsets[2] = {const_cast<char*>("0.0"), const_cast<char*>("0.0")};
        double p[3] = {point[0], point[1], point[2]};
        double d[3] = {direction[0], direction[1], direction[2]};
        tag_t* made = nullptr;
        int count = 0;
        // The same point is passed twice, first as the region point, which the 0 after it switches
        // off, and then as the point the axis runs through.
        const int status = UF_MODL_create_revolution(list, nullptr, limits, offsets, p, 0, 1, p, d,
                                                     UF_NULLSIGN, &made, &count);
        *feature = count > 0 ? made[0] : NULL_TAG;
        UF_free(made);
        UF_MODL_delete_list(&list);
        return status;
    }

    // A sketch of the curves on the world XY plane, terminated.
    static tag_t sketch_of(const char* name, const std::vector<tag_t>& curves)
    {
        // The calls take the name as writable text, so it is copied into a buffer. A name that
        // does not fit is cut to UF_OBJ_NAME_BUFSIZE - 1 characters.
        char text[UF_OBJ_NAME_BUFSIZE];
        std::snprintf(text, sizeof text, "%s", name);
        tag_t s = NULL_TAG, placed = NULL_TAG;
        // The steps depend on their order: the sketch is opened, placed on its plane, given its
        // members, updated and then terminated. A caller that wants to add to it later has to
        // initialise it again under the same name.
        EXPECT_EQ(UF_SKET_initialize_sketch(text, &s), 0);
        double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
        EXPECT_EQ(UF_SKET_create_sketch(text, UF_SKET_ON_MATRIX, matrix, nullptr, nullptr,
                                        NX_SKET_PLANE_REVERSED, &placed),
                  0);
        // The vector is copied because the call wants a pointer to non-const tags, which a const
        // vector does not give.
        std::vector<tag_t> members = curves;
        EXPECT_EQ(UF_SKET_add_objects(s, static_cast<int>(members.size()), members.data()), 0);
        EXPECT_EQ(UF_SKET_update_sketch(s), 0);
        EXPECT_EQ(UF_SKET_terminate_sketch(), 0);
        return s;
    }

    static std::vector<tag_t> square(double side)
    {
        // The lines run head to tail from (0,0) to (side,0), (side,side), (0,side) and back.
        // Moving a single end would open the loop, and the extrusions that expect a solid depend
        // on it being closed.
        return {line(0, 0, 0, side, 0, 0), line(side, 0, 0, side, side, 0),
                line(side, side, 0, 0, side, 0), line(0, side, 0, 0, 0, 0)};
    }

    static tag_t next_of(tag_t feature)
    {
        // Starts at 1 instead of NULL_TAG, so a NULL_TAG result shows that the call itself wrote
        // "nothing follows" and did not merely leave the variable alone.
        tag_t next = 1;
        EXPECT_EQ(UF_MODL_ask_next_feature(feature, &next), 0);
        return next;
    }

    // The depth and height are fixed at 10, so the volume is a hundred times dx: "20" gives 2000.
    // The x of the corner lets a test set several blocks apart.
    static tag_t block(const char* dx, double x = 0)
    {
        double corner[3] = {x, 0, 0};
        char* lengths[3] = {const_cast<char*>(dx), const_cast<char*>("10"),
                            const_cast<char*>("10")};
        tag_t feature = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        return feature;
    }
};

const double up[3] = {0, 0, 1};
const double xy[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST_F(NxSweeps, AClosedProfileExtrudesToASolidAndAnOpenOneToSheets)
{
    std::vector<tag_t> features;
    ASSERT_EQ(extrude(square(10), "0", "5", up, &features), 0);
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(body_type(body_of(features[0])), NX_BODY_TYPE_SOLID);
    EXPECT_NEAR(volume(body_of(features[0])), 500, 0.5);
    char* kind = nullptr;
    ASSERT_EQ(nx_feature_kind(features[0], &kind), 0);
    EXPECT_STREQ(kind, NX_FEATURE_EXTRUSION);
    UF_free(kind);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(UF_OBJ_ask_name(features[0], name), 0);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix and leaves the rest of the name free.
    EXPECT_EQ(std::string(name).rfind(NX_EXTRUSION_NAME, 0), 0u) << name;

    // The cylinder of the writer's conversion: radius 10 from 0 to 50, a start of 2 shifts it.
    ASSERT_EQ(extrude({circle(xy, 0, 0, 0, 10)}, "2", "52", up, &features), 0);
    // The length is 52 - 2 = 50, which gives about 15708 cubic millimetres. The tolerance is a
    // thousandth of that, about 15.7.
    EXPECT_NEAR(volume(body_of(features[0])), pi * 100 * 50, pi * 100 * 50 * 1e-3);
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(body_of(features[0]), box), 0);
    // The box holds the three minima and then the three maxima, so index 2 is the lowest z and
    // index 5 the highest.
    EXPECT_NEAR(box[2], 2, 1e-6);
    EXPECT_NEAR(box[5], 52, 1e-6);

    // Open: a sheet; a script reports two features.
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_extrusion=answer:2@1"), 0);
    ASSERT_EQ(extrude({line(0, 0, 0, 10, 0, 0)}, "0", "3", up, &features), 0);
    nx_clear_faults();
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(body_type(body_of(features[0])), NX_BODY_TYPE_SHEET);
    // A script also says what body type is reported.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_type=answer:5602@1"), 0);
    tag_t solid = body_of(block("10"));
    EXPECT_EQ(body_type(solid), NX_BODY_TYPE_SHEET);
    nx_clear_faults();
    // The same body reports a solid once the script is cleared, so the script changed the answer
    // and not the body.
    EXPECT_EQ(body_type(solid), NX_BODY_TYPE_SOLID);
}

TEST_F(NxSweeps, ExtrusionsRefuseWhatTheyCannotMake)
{
    // Each row spoils one argument of an otherwise valid extrusion, so the refusal can be traced
    // to that argument. In the second row, for instance, both limits are 5 and the length is 0.
    struct Case {
        const char* what;
        const char* taper;
        const char* start;
        const char* end;
        double direction[3];
        int status;
    };
    const Case cases[] = {
        {"a taper of 90", "90", "0", "5", {0, 0, 1}, NX_status_bad_value},
        {"no length", "0.0", "5", "5", {0, 0, 1}, NX_status_bad_value},
        {"no direction", "0.0", "0", "5", {0, 0, 0}, NX_status_bad_value},
        {"a text no formula", "0.0", "0", "five", {0, 0, 1}, NX_status_bad_value},
    };
    for (const Case& c : cases) {
        std::vector<tag_t> features;
        EXPECT_EQ(extrude(square(1), c.start, c.end, c.direction, &features, c.taper), c.status)
            << c.what;
    }
    // No features are wanted here, and extrude accepts a null vector pointer and just returns the
    // status.
    EXPECT_EQ(extrude({}, "0", "5", up, nullptr), NX_status_bad_value) << "no profile";
    // A sketch of points only has no profile.
    const tag_t points = sketch_of("POINTS", {point(0, 0, 0), point(1, 0, 0)});
    EXPECT_EQ(extrude({points}, "0", "5", up, nullptr), NX_status_bad_value);
    // A closed profile without solid creation is a sheet a curve.
    std::vector<tag_t> features;
    // The taper is spelled out with its default value only to reach the last parameter, which
    // turns solid creation off.
    ASSERT_EQ(extrude(square(2), "0", "1", up, &features, "0.0", 0), 0);
    EXPECT_EQ(body_type(body_of(features[0])), NX_BODY_TYPE_SHEET);
}

TEST_F(NxSweeps, ASketchIsSweptByItsMembersAndHasTheSweepAsItsChild)
{
    const tag_t s = sketch_of("SKETCH_1", {circle(xy, 0, 0, 0, 4)});
    std::vector<tag_t> features;
    ASSERT_EQ(extrude({s}, "0.0", "50", up, &features), 0);
    ASSERT_EQ(features.size(), 1u);
    // An area of 16 pi over a height of 50 comes to about 2513 cubic millimetres.
    EXPECT_NEAR(volume(body_of(features[0])), pi * 16 * 50, pi * 16 * 50 * 1e-3);
    tag_t sketch_feature = NULL_TAG;
    ASSERT_EQ(nx_sketch_feature(s, &sketch_feature), 0);
    int np = 0, nc = 0;
    tag_t *parents = nullptr, *children = nullptr;
    // The call allocates both arrays, so both are freed here, including the parents that are not
    // looked at.
    ASSERT_EQ(UF_MODL_ask_feat_relatives(sketch_feature, &np, &parents, &nc, &children), 0);
    ASSERT_EQ(nc, 1);
    EXPECT_EQ(children[0], features[0]);
    UF_free(parents), UF_free(children);
    // The sketch cannot go after the sweep that uses it.
    uf_list_p_t list = list_of({sketch_feature});
    EXPECT_EQ(UF_MODL_reorder_feature(features[0], list, UF_MODL_REORDER_AFTER),
              NX_status_reorder_refused);
    UF_MODL_delete_list(&list);
    // The refused move must leave the history as it was, with the sweep still directly after the
    // sketch.
    EXPECT_EQ(next_of(sketch_feature), features[0]);

    // The sketch stays while its sweep lives; the sweep goes with its body, then the sketch
    // with its feature.
    EXPECT_EQ(UF_OBJ_delete_object(s), NX_status_in_use);
    // The body is fetched before the deletion, because afterwards there is no feature left to ask
    // for it.
    const tag_t body = body_of(features[0]);
    ASSERT_EQ(UF_OBJ_delete_object(features[0]), 0);
    EXPECT_NE(UF_OBJ_ask_status(body), UF_OBJ_ALIVE) << "a feature takes the body it made";
    ASSERT_EQ(UF_OBJ_delete_object(sketch_feature), 0);
    EXPECT_NE(UF_OBJ_ask_status(s), UF_OBJ_ALIVE) << "the sketch goes with its feature";
}

TEST_F(NxSweeps, RevolutionsCloseOnTheAxisAndTurnACircleIntoABall)
{
    const double origin[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    // The pointed cone's profile: axis point to the rim, rim to the apex on the axis.
    tag_t cone = NULL_TAG;
    // The profile is open, but both free ends lie on the axis, so a full turn still encloses a
    // volume. With a base radius of 10 and a height of 20 that is 2000 pi / 3, about 2094.
    ASSERT_EQ(revolve({line(0, 0, 0, 10, 0, 0), line(10, 0, 0, 0, 0, 20)}, origin, z, &cone), 0);
    EXPECT_NEAR(volume(body_of(cone)), pi * 100 * 20 / 3, pi * 100 * 20 / 3 * 1e-3);
    // The sphere of radius 5 at (1,2,3): a circle in z = 3 about the x axis through its centre.
    const double centre[3] = {1, 2, 3}, x[3] = {1, 0, 0};
    tag_t ball = NULL_TAG;
    const tag_t s = sketch_of("BALL", {circle(xy, 1, 2, 3, 5)});
    ASSERT_EQ(revolve({s}, centre, x, &ball), 0);
    // A radius of 5 gives 4/3 * pi * 125 = 500 pi / 3, about 523.6.
    EXPECT_NEAR(volume(body_of(ball)), 500 * pi / 3, 500 * pi / 3 * 1e-3);
    double box[6];
    ASSERT_EQ(UF_MODL_ask_bounding_box(body_of(ball), box), 0);
    // The ball reaches from its centre by the radius: the lowest x is 1 - 5 = -4 and the highest z
    // is 3 + 5 = 8.
    EXPECT_NEAR(box[0], -4, 1e-3);
    EXPECT_NEAR(box[5], 8, 1e-3);
}

TEST_F(NxSweeps, FeaturesAreMovedAfterTheTargetAndTheHistoryIsAppliedAgain)
{
    // The order of creation is the order of the history, so a, then b, then the sketch is the
    // starting point for the moves below.
    const tag_t a = block("10"), b = block("20", 100);
    const tag_t s = sketch_of("LATE", {line(0, 0, 0, 1, 0, 0)});
    tag_t sf = NULL_TAG;
    ASSERT_EQ(nx_sketch_feature(s, &sf), 0);
    EXPECT_EQ(next_of(a), b);
    EXPECT_EQ(next_of(b), sf);
    EXPECT_EQ(next_of(sf), NULL_TAG) << "after the last";
    // a after the sketch: b first, then the sketch, then a; both bodies rebuilt as they were.
    uf_list_p_t list = list_of({a});
    ASSERT_EQ(UF_MODL_reorder_feature(sf, list, UF_MODL_REORDER_AFTER), 0);
    EXPECT_EQ(next_of(b), sf);
    EXPECT_EQ(next_of(sf), a);
    EXPECT_EQ(next_of(a), NULL_TAG);
    // Applying the history again must not change the shapes: 10 * 10 * 10 is 1000 and 20 * 10 * 10
    // is 2000. The tags a and b still lead to their bodies after the move.
    EXPECT_NEAR(volume(body_of(a)), 1000, 1);
    EXPECT_NEAR(volume(body_of(b)), 2000, 1);
    // Refused: method 1, the target itself, a feature listed twice.
    EXPECT_EQ(UF_MODL_reorder_feature(b, list, UF_MODL_REORDER_BEFORE), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_reorder_feature(a, list, UF_MODL_REORDER_AFTER), NX_status_reorder_refused);
    UF_MODL_put_list_item(list, a);
    UF_MODL_delete_list(&list);
    // A feature made after a move comes last.
    const tag_t c = block("5", 200);
    // By now a is the last feature, so the new block has to follow a and not the sketch, which was
    // last before the move.
    EXPECT_EQ(next_of(a), c);
}

TEST_F(NxSweeps, ARenamedExpressionKeepsItsUsers)
{
    double corner[3] = {0, 0, 0};
    // Writing the length as "len=10" gives the block's expression a name, so it can be renamed and
    // edited later.
    char* lengths[3] = {const_cast<char*>("len=10"), const_cast<char*>("10"),
                        const_cast<char*>("10")};
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &f), 0);
    tag_t twice = NULL_TAG, longer = NULL_TAG;
    // This name begins with "len" on purpose of the check: a plain text replacement would turn
    // "lena" into "widtha" in the formula that uses both.
    ASSERT_EQ(UF_MODL_create_exp_tag("lena=1", &longer), 0);
    ASSERT_EQ(UF_MODL_create_exp_tag("twice=len*2+lena", &twice), 0);
    ASSERT_EQ(UF_MODL_rename_exp(const_cast<char*>("len"), const_cast<char*>("width")), 0);
    char* text = nullptr;
    ASSERT_EQ(UF_MODL_ask_exp_tag_string(twice, &text), 0);
    EXPECT_STREQ(text, "twice=width*2+lena") << "whole names only";
    UF_free(text);
    ASSERT_EQ(UF_MODL_edit_exp("width=30"), 0);
    // The edit changes the expression, and the update rebuilds the block from it. The volume is
    // read after that and is 30 * 10 * 10 = 3000.
    ASSERT_EQ(UF_MODL_update(), 0);
    EXPECT_NEAR(volume(body_of(f)), 3000, 1);
    double v = 0;
    ASSERT_EQ(UF_MODL_ask_exp_tag_value(twice, &v), 0);
    // The formula now gives 30 * 2 + 1 = 61. These small whole numbers are exact in a double, so
    // no tolerance is needed.
    EXPECT_EQ(v, 61);
    // Refused: a name in use, not a name, no such expression.
    EXPECT_EQ(UF_MODL_rename_exp(const_cast<char*>("width"), const_cast<char*>("twice")),
              NX_status_bad_value);
    EXPECT_EQ(UF_MODL_rename_exp(const_cast<char*>("width"), const_cast<char*>("2x")),
              NX_status_bad_value);
    // The old name was given up by the rename, so it is no longer found.
    EXPECT_EQ(UF_MODL_rename_exp(const_cast<char*>("len"), const_cast<char*>("y")),
              NX_status_not_found);
}

TEST_F(NxSweeps, EdgesHaveTheirNxTypesAndFacesTheirBoxes)
{
    std::vector<tag_t> features;
    ASSERT_EQ(extrude({circle(xy, 0, 0, 0, 10)}, "0", "50", up, &features), 0);
    const tag_t body = body_of(features[0]);
    uf_list_p_t edges = nullptr, faces = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_edges(body, &edges), 0);
    int n = 0, circular = 0, linear = 0;
    ASSERT_EQ(UF_MODL_ask_list_count(edges, &n), 0);
    for (int i = 0; i < n; ++i) {
        tag_t e = NULL_TAG;
        int type = 0;
        ASSERT_EQ(UF_MODL_ask_list_item(edges, i, &e), 0);
        ASSERT_EQ(UF_MODL_ask_edge_type(e, &type), 0);
        // A comparison adds 1 or 0, so the loop counts both types without branches. Their sum is
        // later compared with n, which shows that no edge has a third type.
        circular += type == UF_MODL_CIRCULAR_EDGE;
        linear += type == UF_MODL_LINEAR_EDGE;
    }
    EXPECT_EQ(circular, 2) << "the two rims";
    EXPECT_EQ(circular + linear, n);
    UF_MODL_delete_list(&edges);
    int type = 0;
    EXPECT_EQ(UF_MODL_ask_edge_type(body, &type), NX_status_wrong_type);
    ASSERT_EQ(UF_MODL_ask_body_faces(body, &faces), 0);
    ASSERT_EQ(UF_MODL_ask_list_count(faces, &n), 0);
    int caps = 0;
    for (int i = 0; i < n; ++i) {
        tag_t f = NULL_TAG;
        double box[6];
        ASSERT_EQ(UF_MODL_ask_list_item(faces, i, &f), 0);
        ASSERT_EQ(UF_MODL_ask_bounding_box(f, box), 0);
        // The caps and the side share the full width of the cylinder, so the lowest x is -10 and
        // the highest y is 10 for whichever face is asked.
        EXPECT_NEAR(box[0], -10, 1e-3);
        EXPECT_NEAR(box[4], 10, 1e-3);
        // A cap lies in one z plane, so its box has no height, while the side face spans the whole
        // 50.
        caps += std::fabs(box[5] - box[2]) < 1e-6;
    }
    EXPECT_EQ(caps, 2) << "the flat ends, their boxes of no height";
    UF_MODL_delete_list(&faces);
}

} // namespace

namespace {

TEST_F(NxSweeps, DimensionsMeasureEdgesOfBodies)
{
    std::vector<tag_t> features;
    ASSERT_EQ(extrude({circle(xy, 0, 0, 0, 10)}, "0", "50", up, &features), 0);
    uf_list_p_t edges = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_edges(body_of(features[0]), &edges), 0);
    int n = 0;
    ASSERT_EQ(UF_MODL_ask_list_count(edges, &n), 0);
    // The loop sorts edges into circular and other and keeps the last of each. Either rim will do,
    // as both have radius 10.
    tag_t rim = NULL_TAG, seam = NULL_TAG;
    for (int i = 0; i < n; ++i) {
        tag_t e = NULL_TAG;
        int type = 0;
        UF_MODL_ask_list_item(edges, i, &e);
        UF_MODL_ask_edge_type(e, &type);
        (type == UF_MODL_CIRCULAR_EDGE ? rim : seam) = e;
    }
    UF_MODL_delete_list(&edges);
    ASSERT_NE(rim, NULL_TAG);
    ASSERT_NE(seam, NULL_TAG);
    const tag_t s = sketch_of("EDGES", {line(0, 0, 0, 1, 0, 0)});
    char name[UF_OBJ_NAME_BUFSIZE] = "EDGES";
    tag_t again = NULL_TAG;
    // The sketch was terminated by sketch_of, so it is opened again by name before dimensions are
    // added. It stays open until the terminate call ahead of the save.
    ASSERT_EQ(UF_SKET_initialize_sketch(name, &again), 0);
    struct Case {
        const char* what;
        int type;
        tag_t edge;
        double value;
    };
    // The values follow from a radius of 10 and a height of 50: the diameter is 20, the seam is as
    // long as the extrusion is high, and the rim measures 20 pi, about 62.8.
    const Case cases[] = {
        {"radius of the rim", UF_SKET_radius_dim, rim, 10},
        {"diameter of the rim", UF_SKET_diameter_dim, rim, 20},
        {"length of the seam", UF_SKET_parallel_dim, seam, 50},
        {"arc length of the rim", UF_SKET_perimeter_dim, rim, 20 * pi},
    };
    for (const Case& c : cases) {
        UF_SKET_dim_object_t d[1];
        d[0].object_tag = c.edge;
        double origin[3] = {0, 0, 0};
        tag_t dim = NULL_TAG;
        ASSERT_EQ(UF_SKET_create_dimensional_constraint(s, c.type, 1, d, origin, &dim), 0)
            << c.what;
        tag_t exp = NULL_TAG, object = NULL_TAG;
        int count = 0;
        UF_SKET_dim_object_t* objects = nullptr;
        // The dimension does not give its value directly: reading it yields the tag of its
        // expression, and the value is asked of that. The objects array is allocated by the call
        // and freed at once.
        ASSERT_EQ(UF_SKET_read_dimensional_constraint(s, dim, &exp, &object, &count, &objects), 0);
        UF_free(objects);
        double v = 0;
        ASSERT_EQ(UF_MODL_ask_exp_tag_value(exp, &v), 0);
        EXPECT_NEAR(v, c.value, 1e-3 * c.value) << c.what;
    }
    UF_SKET_dim_object_t d[1];
    d[0].object_tag = seam;
    double origin[3] = {0, 0, 0};
    tag_t dim = NULL_TAG;
    EXPECT_EQ(UF_SKET_create_dimensional_constraint(s, UF_SKET_radius_dim, 1, d, origin, &dim),
              NX_status_wrong_type)
        << "a straight edge has no radius";
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    // Saved and loaded again with its dimensions of edges.
    ASSERT_EQ(UF_PART_save(), 0);
    // The saved text is read into memory before the parts are closed, and the load below takes it
    // from there under the same part name.
    const std::string text = quillon_test::read_all(path("sweeps.prt"));
    ASSERT_NE(text.find("sketch_dimension "), std::string::npos);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    std::string message;
    EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "sweeps.prt", &part, &message), 0)
        << message;
}

} // namespace
