// Sketches of the stand-in: made and reopened by name, placed, their members renamed, their
// status by the degrees of freedom left open, geometric constraints, and dimensions whose
// expressions hold the values measured from their objects.
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_uf.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Arc angles are given in radians, and the expected arc length is derived from it too.
constexpr double pi = 3.14159265358979323846;

// Gives each test its own empty part and short helpers for curves, sketches and read-back. Helpers
// that return a value use EXPECT checks, since gtest's ASSERT macros need a void function.
class NxSketch : public Nx_Test {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because new_part relies on what the base fixture prepares.
        Nx_Test::SetUp();
        new_part("sketch.prt");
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

    // Makes an arc in a plane parallel to the world's XY, through an identity matrix object whose
    // tag the arc refers to. Angles are in radians, so 0 to 2 * pi is a full circle.
    static tag_t arc(double cx, double cy, double r, double start, double end)
    {
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_s a;
        EXPECT_EQ(UF_CSYS_create_matrix(identity, &a.matrix_tag), 0);
        a.start_angle = start, a.end_angle = end;
        a.arc_center[0] = cx, a.arc_center[1] = cy;
        a.radius = r;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
        return t;
    }

    // A new sketch, placed and current: x and y axes, origin.
    static tag_t sketch(const char* name, const double x[3] = nullptr, const double y[3] = nullptr)
    {
        // A null axis falls back to the world's x or y, each on its own.
        const double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0};
        const double* ax = x == nullptr ? ex : x;
        const double* ay = y == nullptr ? ey : y;
        // The last three values are the origin, here always the world's.
        double matrix[9] = {ax[0], ax[1], ax[2], ay[0], ay[1], ay[2], 0, 0, 0};
        char text[UF_OBJ_NAME_BUFSIZE];
        // The calls below are given a writable buffer of the name size; a longer name would be cut
        // to fit.
        std::snprintf(text, sizeof text, "%s", name);
        tag_t s = NULL_TAG, placed = NULL_TAG;
        EXPECT_EQ(UF_SKET_initialize_sketch(text, &s), 0);
        tag_t objects[2] = {NULL_TAG, NULL_TAG};
        int refs[2] = {0, 0};
        EXPECT_EQ(UF_SKET_create_sketch(text, UF_SKET_ON_MATRIX, matrix, objects, refs, 0, &placed),
                  0);
        // Placing must hand back the tag that initialising gave, not a second sketch. The sketch
        // stays current on return, so a test has to terminate it before starting another.
        EXPECT_EQ(placed, s);
        return s;
    }

    static std::string name_of(tag_t t)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        EXPECT_EQ(UF_OBJ_ask_name(t, name), 0);
        return name;
    }

    static std::pair<int, int> status_of(tag_t s)
    {
        // The count starts at -1, which is not a possible answer, so a call that leaves it unset
        // cannot pass for a sketch with nothing open.
        int status = 0, dof = -1;
        EXPECT_EQ(UF_SKET_ask_sketch_status(s, &status, &dof), 0);
        return {status, dof};
    }

    // Copies the name=value text into a string before freeing the returned buffer; a null text
    // becomes an empty string.
    static std::string expression_text(tag_t exp)
    {
        char* text = nullptr;
        EXPECT_EQ(UF_MODL_ask_exp_tag_string(exp, &text), 0);
        std::string out = text == nullptr ? "" : text;
        UF_free(text);
        return out;
    }

    // Reaches the value through the dimension's expression, so it checks the link between the two
    // as well as the measurement.
    static double dimension_value(tag_t s, tag_t dim)
    {
        tag_t exp = NULL_TAG, object = NULL_TAG;
        int n = 0;
        UF_SKET_dim_object_t* objects = nullptr;
        EXPECT_EQ(UF_SKET_read_dimensional_constraint(s, dim, &exp, &object, &n, &objects), 0);
        UF_free(objects);
        // If the value is not filled in, NaN makes a later EXPECT_NEAR fail, whatever number is
        // expected.
        double value = NAN;
        EXPECT_EQ(UF_MODL_ask_exp_tag_value(exp, &value), 0);
        return value;
    }
};

TEST_F(NxSketch, MembersAreRenamedAndTheStatusFollowsTheDegreesOfFreedom)
{
    const tag_t s = sketch("SKETCH_1");
    const tag_t a = line(0, 0, 0, 10, 0, 0), b = line(10, 0, 0, 10, 5, 0);
    const tag_t p = point(1, 2, 0);
    // Gives the line a name of its own first, to show that joining a sketch replaces it.
    ASSERT_EQ(UF_OBJ_set_name(a, "A"), 0);
    tag_t members[3] = {a, b, p};
    ASSERT_EQ(UF_SKET_add_objects(s, 3, members), 0);
    // Members are numbered by their place in the sketch and not by kind, so the point in third
    // place is also called CURVE, with number 3.
    EXPECT_EQ(name_of(a), "SKETCH_1_CURVE_1");
    EXPECT_EQ(name_of(p), "SKETCH_1_CURVE_3");
    // Before the first update: not evaluated, yet the open degrees are given.
    EXPECT_EQ(status_of(s), std::make_pair(UF_SKET_not_evaluated, 4 + 4 + 2));
    // The update changes the status but not the count: 4 for each line and 2 for the point stay
    // 10.
    ASSERT_EQ(UF_SKET_update_sketch(s), 0);
    EXPECT_EQ(status_of(s), std::make_pair(UF_SKET_under_constrained, 10));

    // Fixing every member leaves none open; one more constraint over-constrains.
    UF_SKET_con_geom_t g[3];
    g[0].geom_tag = a, g[1].geom_tag = b, g[2].geom_tag = p;
    tag_t con = NULL_TAG;
    // Fixing all three takes up 4 + 4 + 2 = 10 degrees. The status follows at once, without
    // another update.
    ASSERT_EQ(UF_SKET_create_geometric_constraint(s, UF_SKET_fixed, 3, g, &con), 0);
    EXPECT_EQ(status_of(s), std::make_pair(UF_SKET_well_constrained, 0));
    // The count of 1 passes only g[0], the first line. With nothing left to take up, the degrees
    // stay at 0 and do not go negative; only the status tells the difference.
    ASSERT_EQ(UF_SKET_create_geometric_constraint(s, UF_SKET_horizontal, 1, g, &con), 0);
    EXPECT_EQ(status_of(s), std::make_pair(UF_SKET_over_constrained, 0));
    UF_SKET_con_type_t type = 0;
    ASSERT_EQ(nx_sketch_constraint_type(con, &type), 0);
    EXPECT_EQ(type, UF_SKET_horizontal);

    // A script decides the status.
    ASSERT_EQ(nx_inject_faults("UF_SKET_ask_sketch_status=answer:5@1"), 0);
    EXPECT_EQ(status_of(s).first, UF_SKET_inconsistent);
    // The script is cleared so that it cannot affect later calls.
    nx_clear_faults();
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    // Terminating ends the current sketch, so a second call finds none and says so.
    EXPECT_EQ(UF_SKET_terminate_sketch(), NX_status_no_active_sketch);
}

TEST_F(NxSketch, OneSketchIsCurrentAtATimeAndItsNameReopensIt)
{
    const tag_t s = sketch("PROFILE");
    char other[UF_OBJ_NAME_BUFSIZE] = "OTHER";
    tag_t t = NULL_TAG;
    // While PROFILE is current, even a sketch with an unused name is refused; once it is
    // terminated, initialising works again.
    EXPECT_EQ(UF_SKET_initialize_sketch(other, &t), NX_status_sketch_active);
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    char same[UF_OBJ_NAME_BUFSIZE] = "PROFILE";
    ASSERT_EQ(UF_SKET_initialize_sketch(same, &t), 0);
    EXPECT_EQ(t, s) << "an existing name reopens its sketch";
    // Placed once only.
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    tag_t placed = NULL_TAG;
    EXPECT_EQ(UF_SKET_create_sketch(same, UF_SKET_ON_MATRIX, matrix, nullptr, nullptr, 0, &placed),
              NX_status_bad_value);
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    // A placed sketch has a feature of its own, which is how it takes its place in the feature
    // order.
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_sketch_feature(s, &feature), 0);
    char* kind = nullptr;
    ASSERT_EQ(nx_feature_kind(feature, &kind), 0);
    EXPECT_STREQ(kind, NX_FEATURE_SKETCH);
    UF_free(kind);

    // A sketch initialised but never placed is not kept; nor are bad placements taken.
    ASSERT_EQ(UF_SKET_initialize_sketch(other, &t), 0);
    // The second axis (2, 0, 0) is a multiple of the first, so the two span no plane.
    double parallel[9] = {1, 0, 0, 2, 0, 0, 0, 0, 0};
    EXPECT_EQ(
        UF_SKET_create_sketch(other, UF_SKET_ON_MATRIX, parallel, nullptr, nullptr, 0, &placed),
        NX_status_bad_value);
    // The matrix is a good one here, so the refusal can only come from the placement option.
    EXPECT_EQ(UF_SKET_create_sketch(other, 1, matrix, nullptr, nullptr, 0, &placed),
              NX_status_bad_value);
    // Terminating succeeds even without a placement, and it is this step that drops the sketch:
    // its tag is no longer alive afterwards.
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    EXPECT_NE(UF_OBJ_ask_status(t), UF_OBJ_ALIVE);
}

// A refused call must leave both sides as they were: no member is added and no object is renamed.
TEST_F(NxSketch, RefusedObjectsKeepTheirNames)
{
    const tag_t first = sketch("FIRST");
    const tag_t a = line(0, 0, 0, 1, 0, 0), b = line(1, 0, 0, 1, 1, 0);
    tag_t one[1] = {a};
    ASSERT_EQ(UF_SKET_add_objects(first, 1, one), 0);
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    const tag_t second = sketch("SECOND");
    ASSERT_EQ(UF_OBJ_set_name(b, "B"), 0);
    // A matrix is a live object of the wrong kind, so it tests the type check and not merely an
    // unknown tag.
    tag_t matrix = NULL_TAG;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &matrix), 0);
    // a is the first sketch's, a matrix no curve, b refused by the script (position 3).
    ASSERT_EQ(nx_inject_faults("UF_SKET_add_objects=answer:3@1"), 0);
    // Each of the three is refused for its own reason, while the call returns a single status for
    // them all.
    tag_t three[3] = {a, matrix, b};
    EXPECT_EQ(UF_SKET_add_objects(second, 3, three), NX_status_wrong_type);
    nx_clear_faults();
    EXPECT_EQ(name_of(a), "FIRST_CURVE_1");
    EXPECT_EQ(name_of(b), "B");
    // Starts at -1, so the 0 below has to come from the call.
    int n = -1;
    tag_t* members = nullptr;
    ASSERT_EQ(nx_sketch_members(second, &n, &members), 0);
    EXPECT_EQ(n, 0);
    UF_free(members);
    // Without the script b is taken.
    tag_t just_b[1] = {b};
    ASSERT_EQ(UF_SKET_add_objects(second, 1, just_b), 0);
    // The refused attempt used up no number: the first member really taken is number 1.
    EXPECT_EQ(name_of(b), "SECOND_CURVE_1");
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    // The sketch's tag is still valid, but members can be added only while a sketch is current.
    EXPECT_EQ(UF_SKET_add_objects(second, 1, just_b), NX_status_no_active_sketch);
}

TEST_F(NxSketch, OnlySwitchedPreferencesChange)
{
    const tag_t s = sketch("PREFS");
    double values[NX_SKET_PREFERENCES] = {};
    ASSERT_EQ(UF_SKET_ask_preferences(s, values), 0);
    // A new sketch starts with the default text height, before any preference is set.
    EXPECT_EQ(values[NX_SKET_PREF_TEXT_HEIGHT], NX_SKET_DEFAULT_TEXT_HEIGHT);
    int switches[NX_SKET_PREFERENCES] = {};
    switches[NX_SKET_PREF_TEXT_HEIGHT] = 1;
    double asked[NX_SKET_PREFERENCES];
    // Every entry that is not switched on holds 99, a value that would show up below if the
    // switches were ignored.
    for (int i = 0; i < NX_SKET_PREFERENCES; ++i) asked[i] = 99;
    asked[NX_SKET_PREF_TEXT_HEIGHT] = 6185.9;
    ASSERT_EQ(UF_SKET_set_preferences(s, switches, asked), 0);
    ASSERT_EQ(UF_SKET_ask_preferences(s, values), 0);
    EXPECT_EQ(values[NX_SKET_PREF_TEXT_HEIGHT], 6185.9);
    EXPECT_EQ(values[0], 0) << "not switched";
    // The entry is still switched on, so a text height of 0 is really considered, and refused.
    asked[NX_SKET_PREF_TEXT_HEIGHT] = 0;
    EXPECT_EQ(UF_SKET_set_preferences(s, switches, asked), NX_status_bad_value);
}

TEST_F(NxSketch, GeometricConstraintsRefuseWhatNxRefuses)
{
    const tag_t s = sketch("CHECKS");
    const tag_t a = line(0, 0, 0, 1, 0, 0);
    UF_SKET_con_geom_t g[1];
    g[0].geom_tag = a;
    tag_t con = NULL_TAG;
    // A dimension type is not accepted here, just as the dimension call refuses geometric types.
    EXPECT_EQ(UF_SKET_create_geometric_constraint(s, UF_SKET_radius_dim, 1, g, &con),
              NX_status_bad_value);
    EXPECT_EQ(UF_SKET_create_geometric_constraint(s, UF_SKET_coincident + 100, 1, g, &con),
              NX_status_bad_value);
    // No vertex type has the value 7. The field is set right again before the next check, so that
    // each refusal has one cause.
    g[0].vertex_type = 7;
    EXPECT_EQ(UF_SKET_create_geometric_constraint(s, UF_SKET_fixed, 1, g, &con),
              NX_status_bad_value);
    g[0].vertex_type = UF_SKET_start_vertex;
    g[0].use_help = 3;
    EXPECT_EQ(UF_SKET_create_geometric_constraint(s, UF_SKET_fixed, 1, g, &con),
              NX_status_bad_value);
    // A help parameter is chosen, yet a help point coordinate is filled in as well; both must be
    // stored and come back unchanged.
    g[0].use_help = UF_SKET_help_parameter;
    g[0].help_param = 0.5;
    g[0].help_point[1] = 7;
    ASSERT_EQ(UF_SKET_create_geometric_constraint(s, UF_SKET_assoc_offset, 1, g, &con), 0);
    int n = 0;
    UF_SKET_con_geom_t* stored = nullptr;
    ASSERT_EQ(nx_sketch_constraint_geoms(con, &n, &stored), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(stored[0].vertex_type, UF_SKET_start_vertex);
    EXPECT_EQ(stored[0].use_help, UF_SKET_help_parameter);
    EXPECT_EQ(stored[0].help_param, 0.5);
    EXPECT_EQ(stored[0].help_point[1], 7);
    UF_free(stored);
    // After the successful call above, con is the tag of a constraint, which cannot serve as
    // geometry for another one.
    g[0].geom_tag = con;
    EXPECT_EQ(UF_SKET_create_geometric_constraint(s, UF_SKET_fixed, 1, g, &con),
              NX_status_wrong_type);
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    // The geometry is made good again, so that the only thing wanting is a current sketch.
    g[0].geom_tag = a;
    EXPECT_EQ(UF_SKET_create_geometric_constraint(s, UF_SKET_fixed, 1, g, &con),
              NX_status_no_active_sketch);
}

// One row of the measurement table: the objects to dimension and the value their expression must
// hold. Angles are in degrees, although arcs are made with radians.
struct Dimension_Case {
    const char* what;
    int type;
    std::vector<UF_SKET_dim_object_t> objects; // object_tag: index into the fixture's objects
    double value;
};

TEST_F(NxSketch, DimensionsHoldTheValueMeasuredFromTheirObjects)
{
    // In a sketch whose x axis is the world's y and whose y axis is the world's z.
    const double x[3] = {0, 1, 0}, y[3] = {0, 0, 1};
    const tag_t s = sketch("DIMS", x, y);
    // The cases refer to these by position, so a new object belongs at the end.
    const std::vector<tag_t> objects = {
        line(0, 0, 0, 0, 30, 40), // 0: 30 along x, 40 along y
        point(0, 0, 10),          // 1
        line(0, -5, 0, 0, 5, 0),  // 2: along the x axis
        arc(0, 0, 5, 0, 2 * pi),  // 3: a full circle r 5 about the origin in world XY
        line(0, 0, 0, 0, 10, 10), // 4: at 45 degrees to 2
        arc(0, 0, 2, 0, pi),      // 5: a half circle r 2
    };
    // Builds an entry with an index in place of a tag; without further arguments it refers to an
    // end point with modifier 0, the first end.
    auto obj = [](int i, int assoc = UF_SKET_end_point, int modifier = 0) {
        UF_SKET_dim_object_t d;
        d.object_tag = static_cast<tag_t>(i);
        d.object_assoc_type = assoc;
        d.object_assoc_modifier = modifier;
        return d;
    };
    // The parallel dimension takes the true length, sqrt(30 * 30 + 40 * 40) = 50. Point to point
    // runs from (0, 0, 0) to the second end (0, 5, 0), which is 5. The half circle of radius 2 has
    // length pi * 2.
    const Dimension_Case cases[] = {
        {"horizontal of one line", UF_SKET_horizontal_dim, {obj(0)}, 30},
        {"vertical of one line", UF_SKET_vertical_dim, {obj(0)}, 40},
        {"parallel of one line", UF_SKET_parallel_dim, {obj(0)}, 50},
        {"point to point: start of 0 to end of 2",
         UF_SKET_parallel_dim,
         {obj(0, UF_SKET_end_point, UF_SKET_first_end), obj(2, UF_SKET_end_point, 1)},
         5},
        {"perpendicular, point first", UF_SKET_perpendicular_dim, {obj(1), obj(2)}, 10},
        {"perpendicular, line first", UF_SKET_perpendicular_dim, {obj(2), obj(1)}, 10},
        {"radius", UF_SKET_radius_dim, {obj(3)}, 5},
        {"diameter", UF_SKET_diameter_dim, {obj(3)}, 10},
        {"angle", UF_SKET_angular_dim, {obj(2), obj(4)}, 45},
        {"arc length", UF_SKET_perimeter_dim, {obj(5)}, 2 * pi},
        // The circle's point at a quarter of its range (0, 5, 0) to its centre: 5 along x.
        {"tangency 25 to the centre",
         UF_SKET_horizontal_dim,
         {obj(3, UF_SKET_tangency, 25), obj(3, UF_SKET_arc_center)},
         5},
    };
    for (const Dimension_Case& c : cases) {
        std::vector<UF_SKET_dim_object_t> given = c.objects;
        // Turns each index into the real tag. This works on a copy, since the table is const and
        // has to keep its indices.
        for (UF_SKET_dim_object_t& d : given) d.object_tag = objects[d.object_tag];
        double origin[3] = {1, 2, 3};
        tag_t dim = NULL_TAG;
        ASSERT_EQ(UF_SKET_create_dimensional_constraint(s, c.type, static_cast<int>(given.size()),
                                                        given.data(), origin, &dim),
                  0)
            << c.what;
        // The tolerance grows with the value: for 50 it is 0.000051, and it stays above zero for
        // small values.
        EXPECT_NEAR(dimension_value(s, dim), c.value, 1e-6 * (1 + c.value)) << c.what;
    }
}

TEST_F(NxSketch, ADimensionIsReadBackWithItsExpressionAndObjects)
{
    const tag_t s = sketch("READ");
    const tag_t a = line(0, 0, 0, 12, 0, 0);
    UF_SKET_dim_object_t d[1];
    // Only the tag is set, so the association type read back below is the default one, an end
    // point.
    d[0].object_tag = a;
    double origin[3] = {6, 1, 0};
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_SKET_create_dimensional_constraint(s, UF_SKET_horizontal_dim, 1, d, origin, &dim),
              0);
    tag_t exp = NULL_TAG, object = NULL_TAG;
    int n = 0;
    UF_SKET_dim_object_t* objects = nullptr;
    ASSERT_EQ(UF_SKET_read_dimensional_constraint(s, dim, &exp, &object, &n, &objects), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(objects[0].object_tag, a);
    EXPECT_EQ(objects[0].object_assoc_type, UF_SKET_end_point);
    // The object handed back is the dimension itself and not the line it measures, which comes in
    // the array.
    EXPECT_EQ(object, dim);
    UF_free(objects);
    // The origin is asked for separately, since reading the dimension does not return it.
    double at[3] = {};
    ASSERT_EQ(nx_sketch_dimension_origin(dim, at), 0);
    EXPECT_EQ(at[0], 6);
    EXPECT_EQ(at[1], 1);
    // The expression's name starts with p and its number is left open; the part from the equals
    // sign on must be the line's length, 12.
    const std::string text = expression_text(exp);
    EXPECT_EQ(text.substr(0, 1), "p");
    EXPECT_EQ(text.substr(text.find('=')), "=12");
    // The dimension uses its expression: it cannot be deleted, but renamed and edited.
    const std::string name = text.substr(0, text.find('='));
    EXPECT_EQ(UF_MODL_delete_exp(name.c_str()), NX_status_expression_in_use);

    // Refusals: no objects, a geometric type, a missing origin, a line as a radius.
    EXPECT_EQ(UF_SKET_create_dimensional_constraint(s, UF_SKET_horizontal_dim, 0, d, origin, &dim),
              NX_status_bad_value);
    EXPECT_EQ(UF_SKET_create_dimensional_constraint(s, UF_SKET_fixed, 1, d, origin, &dim),
              NX_status_bad_value);
    EXPECT_EQ(UF_SKET_create_dimensional_constraint(s, UF_SKET_horizontal_dim, 1, d, nullptr, &dim),
              NX_status_null_argument);
    EXPECT_EQ(UF_SKET_create_dimensional_constraint(s, UF_SKET_radius_dim, 1, d, origin, &dim),
              NX_status_wrong_type);
    // Set before two is filled from d[0], so both entries carry the modifier 2, and the second
    // differs only in its object.
    d[0].object_assoc_modifier = 2;
    tag_t b = line(0, 0, 0, 0, 1, 0);
    UF_SKET_dim_object_t two[2] = {d[0], d[0]};
    two[1].object_tag = b;
    EXPECT_EQ(UF_SKET_create_dimensional_constraint(s, UF_SKET_parallel_dim, 2, two, origin, &dim),
              NX_status_bad_value)
        << "an end point's modifier is 0 or 1";
    // A line's tag is valid but names no dimension, so the read is refused by type.
    EXPECT_EQ(UF_SKET_read_dimensional_constraint(s, a, &exp, &object, &n, &objects),
              NX_status_wrong_type);
}

} // namespace
