// What a sketch reader asks of a sketch's constraints: dimensions and geometric constraints in
// creation order and as stored, and the drafting preferences a dimension was made with, also in
// another process after a save; wrong kinds refused, damaged preference records refusing the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// Copies the array that a sketch query hands out and frees it with UF_free, so callers hold a
// plain vector and own nothing. It takes the query as a function pointer because the dimension and
// the geometric constraint queries share one signature. A failed query is reported with EXPECT,
// since ASSERT cannot be used in a function that returns a value.
std::vector<tag_t> tags_of(int (*ask)(tag_t, int*, tag_t**), tag_t sketch)
{
    // If the query fails without touching its outputs, -1 is clamped to 0 and the null pointer is
    // advanced by nothing, which gives an empty vector.
    int n = -1;
    tag_t* tags = nullptr;
    EXPECT_EQ(ask(sketch, &n, &tags), 0);
    std::vector<tag_t> out(tags, tags + std::max(n, 0));
    UF_free(tags);
    return out;
}

// Preference integer 9, real 32 and the symbols of each dimension of the part's sketch.
std::string describe(tag_t part)
{
    // Default stream formatting drops trailing zeros, so a height of 7.0 appears as 7 in the
    // expected strings while 2.5 stays 2.5. No tags are written, which lets the text be compared
    // between processes.
    std::ostringstream out;
    // The cycle call starts from NULL_TAG and signals the end by handing NULL_TAG back, so the
    // same variable is both cursor and result.
    tag_t s = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_sketch_type, &s) == 0 && s != NULL_TAG)
        for (tag_t d : tags_of(UF_SKET_ask_dimensions_of_sketch, s)) {
            // Cleared for each dimension so that a query that fails still prints defined values.
            // The test of an older file relies on this when it expects "0 0" after the not-found
            // status.
            int integers[NX_DRF_INTEGER_PREFERENCES] = {};
            double reals[NX_DRF_REAL_PREFERENCES] = {};
            char radius[NX_DRF_SYMBOL_BUFSIZE] = "", diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
            const int status = UF_DRF_ask_object_preferences(d, integers, reals, radius, diameter);
            out << "dimension " << status << " " << integers[9] << " " << reals[32] << " " << radius
                << " " << diameter << "\n";
        }
    return out.str();
}

// Gives each test a work part holding one sketch with two lines and an arc as members. The sketch
// is still open when a test body starts, so dimensions and constraints can be added at once; the
// tests that save the part terminate the sketch first.
class NxSketchConstraintQueries : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("sketch.prt");
        // The two lines meet at (10, 0, 0). The arc is centred at x = 20 with radius 4, so it
        // stays at x = 16 or beyond, clear of both.
        a_ = line(0, 0, 0, 10, 0, 0);
        b_ = line(10, 0, 0, 10, 5, 0);
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_t arc;
        // The arc refers to its orientation by tag, so the matrix has to exist before
        // UF_CURVE_create_arc is called.
        ASSERT_EQ(UF_CSYS_create_matrix(identity, &arc.matrix_tag), 0);
        arc.end_angle = 3;
        arc.arc_center[0] = 20;
        arc.radius = 4;
        ASSERT_EQ(UF_CURVE_create_arc(&arc, &c_), 0);
        char name[UF_OBJ_NAME_BUFSIZE] = "SKETCH_1";
        ASSERT_EQ(UF_SKET_initialize_sketch(name, &sketch_), 0);
        double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
        tag_t placed = NULL_TAG;
        ASSERT_EQ(
            UF_SKET_create_sketch(name, UF_SKET_ON_MATRIX, matrix, nullptr, nullptr, 0, &placed),
            0);
        // The curves were created in the part on their own; this call is what makes them members
        // of the sketch.
        tag_t members[3] = {a_, b_, c_};
        ASSERT_EQ(UF_SKET_add_objects(sketch_, 3, members), 0);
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

    // The work part's drafting preferences with integer 9 and real 32 set, and the symbols.
    static void set_preferences(int orientation, double height, const char* radius)
    {
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
        // The set call takes whole arrays, so the current values are read first and just two
        // entries are overwritten. Without this read the remaining entries would be uninitialised
        // stack memory.
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, r, d), 0);
        integers[9] = orientation;
        reals[32] = height;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, "DIA"), 0);
    }

    // Adds a dimension to the fixture's sketch with its origin at (x, 1, 0). The object list is
    // taken by value because the call wants a mutable pointer. Giving each dimension its own x
    // lets a test recognise it again when the origin is read back.
    tag_t dimension(int type, std::vector<UF_SKET_dim_object_t> objects, double x)
    {
        double origin[3] = {x, 1, 0};
        tag_t k = NULL_TAG;
        EXPECT_EQ(UF_SKET_create_dimensional_constraint(
                      sketch_, type, static_cast<int>(objects.size()), objects.data(), origin, &k),
                  0);
        return k;
    }

    // Adds a geometric constraint on a single curve. The help parameter 0.25 is exact in binary,
    // so it can be compared with EXPECT_EQ after being read back.
    tag_t constraint(int type, tag_t on, int vertex)
    {
        UF_SKET_con_geom_t g[1];
        g[0].geom_tag = on, g[0].vertex_type = vertex, g[0].use_help = UF_SKET_help_parameter;
        g[0].help_param = 0.25;
        tag_t k = NULL_TAG;
        EXPECT_EQ(UF_SKET_create_geometric_constraint(sketch_, type, 1, g, &k), 0);
        return k;
    }

    tag_t part_ = NULL_TAG, sketch_ = NULL_TAG, a_ = NULL_TAG, b_ = NULL_TAG, c_ = NULL_TAG;
};

// Runs describe on behalf of the reopen test, which names this suite in a string, so a rename has
// to be made in both places. It is a plain TEST under its own suite name because the child needs
// no fixture part, and googletest refuses TEST and TEST_F in one suite.
TEST(NxSketchConstraintQueriesChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxSketchConstraintQueries", describe);
}

TEST_F(NxSketchConstraintQueries, DimensionsAndConstraintsComeBackAsStoredInCreationOrder)
{
    // The geometric constraints are made first and last with the three dimensions between them, so
    // each query must pick out its own kind as well as keep creation order.
    const tag_t horizontal = constraint(UF_SKET_horizontal, a_, UF_SKET_center_vertex);
    const tag_t length = dimension(UF_SKET_vertical_dim, {{b_, UF_SKET_end_point, 0}}, 12);
    const tag_t radius = dimension(UF_SKET_radius_dim, {{c_, UF_SKET_arc_center, 0}}, 25);
    const tag_t between = dimension(UF_SKET_horizontal_dim,
                                    {{a_, UF_SKET_end_point, 0}, {b_, UF_SKET_end_point, 1}}, 5);
    const tag_t slope = constraint(UF_SKET_slope, b_, UF_SKET_anchor_vertex);
    EXPECT_EQ(tags_of(UF_SKET_ask_dimensions_of_sketch, sketch_),
              (std::vector<tag_t>{length, radius, between}));
    EXPECT_EQ(tags_of(UF_SKET_ask_geo_cons_of_sketch, sketch_),
              (std::vector<tag_t>{horizontal, slope}));

    // What reading one dimension back should give: its type, both associated objects and the x of
    // its origin. For example, length was created from end 0 of b_ alone but is expected to return
    // end 0 and end 1 of b_.
    struct Case {
        tag_t dimension;
        int type;
        UF_SKET_dim_object_t first, second;
        double x;
    };
    // One curve of a distance stands for its two ends; one object of a radius leaves none.
    const Case cases[] = {
        {length, UF_SKET_vertical_dim, {b_, UF_SKET_end_point, 0}, {b_, UF_SKET_end_point, 1}, 12},
        {radius, UF_SKET_radius_dim, {c_, UF_SKET_arc_center, 0}, {NULL_TAG, 0, 0}, 25},
        {between,
         UF_SKET_horizontal_dim,
         {a_, UF_SKET_end_point, 0},
         {b_, UF_SKET_end_point, 1},
         5},
    };
    for (const Case& k : cases) {
        int type = 0;
        UF_SKET_dim_object_t first, second;
        double origin[3] = {};
        tag_t exp = NULL_TAG;
        ASSERT_EQ(
            UF_SKET_read_dimension(sketch_, k.dimension, &type, &first, &second, origin, &exp), 0);
        EXPECT_EQ(type, k.type);
        // Runs the same three checks on both objects; the dimension type is streamed so that a
        // failure shows which case it came from.
        for (const auto& [got, want] : {std::pair{first, k.first}, std::pair{second, k.second}}) {
            EXPECT_EQ(got.object_tag, want.object_tag) << k.type;
            EXPECT_EQ(got.object_assoc_type, want.object_assoc_type) << k.type;
            EXPECT_EQ(got.object_assoc_modifier, want.object_assoc_modifier) << k.type;
        }
        EXPECT_EQ(origin[0], k.x);
        // The expression tag has to lead to a readable value; the number itself is not compared.
        double value = 0;
        EXPECT_EQ(UF_MODL_ask_exp_tag_value(exp, &value), 0);
    }

    int type = 0, n = 0;
    UF_SKET_con_geom_t* geoms = nullptr;
    ASSERT_EQ(UF_SKET_read_geometric_constraint(sketch_, slope, &type, &n, &geoms), 0);
    EXPECT_EQ(type, UF_SKET_slope);
    // Fatal because geoms[0] is read next and would be out of bounds for an empty result.
    ASSERT_EQ(n, 1);
    EXPECT_EQ(geoms[0].geom_tag, b_);
    EXPECT_EQ(geoms[0].vertex_type, UF_SKET_anchor_vertex);
    EXPECT_EQ(geoms[0].use_help, UF_SKET_help_parameter);
    EXPECT_EQ(geoms[0].help_param, 0.25);
    UF_free(geoms);
}

TEST_F(NxSketchConstraintQueries, WrongKindsAndDeadTagsAreRefused)
{
    // One valid object of each kind, so that every refusal below comes from the one argument that
    // is wrong.
    const tag_t geometric = constraint(UF_SKET_fixed, a_, UF_SKET_no_vertex);
    const tag_t dim = dimension(UF_SKET_parallel_dim, {{a_, UF_SKET_end_point, 0}}, 3);
    int type = 0, n = 0;
    UF_SKET_dim_object_t first, second;
    double origin[3];
    tag_t exp = NULL_TAG;
    UF_SKET_con_geom_t* geoms = nullptr;
    EXPECT_EQ(UF_SKET_read_dimension(sketch_, geometric, &type, &first, &second, origin, &exp),
              NX_status_wrong_type);
    EXPECT_EQ(UF_SKET_read_geometric_constraint(sketch_, dim, &type, &n, &geoms),
              NX_status_wrong_type);
    // The refused read left the pointer null, so there is nothing to free here.
    EXPECT_EQ(geoms, nullptr);
    // The dimension is genuine, but the tag given as its sketch is the line a_.
    EXPECT_EQ(UF_SKET_read_dimension(a_, dim, &type, &first, &second, origin, &exp),
              NX_status_wrong_type)
        << "a dimension of another sketch";
    tag_t* tags = nullptr;
    EXPECT_EQ(UF_SKET_ask_dimensions_of_sketch(a_, &n, &tags), NX_status_wrong_type);
    // A tag far past the part's own stands for no object, which is told apart from a live object
    // of the wrong kind by its status.
    EXPECT_EQ(UF_SKET_ask_geo_cons_of_sketch(part_ + 9999, &n, &tags), NX_status_bad_tag);
    int integers[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
    EXPECT_EQ(UF_DRF_ask_object_preferences(geometric, integers, reals, r, d),
              NX_status_wrong_type);
    EXPECT_EQ(UF_DRF_ask_object_preferences(a_, integers, reals, r, d), NX_status_wrong_type);
    EXPECT_EQ(UF_DRF_ask_object_preferences(dim, nullptr, reals, r, d), NX_status_null_argument);
}

TEST_F(NxSketchConstraintQueries, ADimensionKeepsThePreferencesItWasMadeWithAcrossAReopen)
{
    set_preferences(3, 2.5, "RAD");
    dimension(UF_SKET_vertical_dim, {{b_, UF_SKET_end_point, 0}}, 12);
    set_preferences(5, 7.0, "R");
    dimension(UF_SKET_radius_dim, {{c_, UF_SKET_arc_center, 0}}, 25);
    set_preferences(1, 1.0, "X"); // after both: neither takes it
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    // Taken before the close, because part_ cannot be used after it.
    const std::string expected = describe(part_);
    EXPECT_EQ(expected, "dimension 0 3 2.5 RAD DIA\n"
                        "dimension 0 5 7 R DIA\n");
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    // The child process shares no memory with this one, so equal text means the preferences came
    // from the saved file.
    EXPECT_EQ(nx_test::reopened_in_child("NxSketchConstraintQueriesChild", path("sketch.prt"),
                                         path("child.txt")),
              expected);
}

TEST_F(NxSketchConstraintQueries, SettingADimensionsPreferencesChangesItsCopyOnly)
{
    // Both dimensions start from the same work part values, so the second one staying at 3, 2.5
    // and RAD shows that the change to the first did not reach it.
    set_preferences(3, 2.5, "RAD");
    const tag_t first = dimension(UF_SKET_vertical_dim, {{b_, UF_SKET_end_point, 0}}, 12);
    dimension(UF_SKET_radius_dim, {{c_, UF_SKET_arc_center, 0}}, 25);
    const tag_t geometric = constraint(UF_SKET_fixed, a_, UF_SKET_no_vertex);
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    int integers[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
    // The dimension's full set is read before it is written back. Passing d on unchanged is why
    // DIA survives while the radius symbol becomes R.
    ASSERT_EQ(UF_DRF_ask_object_preferences(first, integers, reals, r, d), 0);
    integers[9] = 4;
    reals[32] = 6;
    ASSERT_EQ(UF_DRF_set_object_preferences(first, integers, reals, "R", d), 0);
    EXPECT_EQ(describe(part_), "dimension 0 4 6 R DIA\n"
                               "dimension 0 3 2.5 RAD DIA\n");
    EXPECT_EQ(UF_DRF_set_object_preferences(geometric, integers, reals, "R", d),
              NX_status_wrong_type);
}

TEST_F(NxSketchConstraintQueries, DamagedPreferenceRecordsRefuseTheFileAndOldDimensionsHaveNone)
{
    dimension(UF_SKET_vertical_dim, {{b_, UF_SKET_end_point, 0}}, 12);
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    const std::string good = quillon_test::read_all(path("sketch.prt"));
    // The leading newline pins the match to the start of a line, and adding 1 steps over it. If
    // nothing is found, npos + 1 wraps to 0, which the next check catches.
    const size_t at = good.find("\nobject_preferences ") + 1;
    ASSERT_NE(at, 0u) << good;
    // One past the record's newline, so record is a complete line that can be repeated or cut out
    // without disturbing its neighbours.
    const size_t end = good.find('\n', at) + 1;
    const std::string record = good.substr(at, end - at);
    // The record up to its second space, that is the keyword and its of= reference. The search
    // starts after the keyword's own space; cutting this length off lets a case put of=@1 in its
    // place.
    const std::string of =
        record.substr(0, record.find(' ', std::string("object_preferences ").size()));
    struct Case {
        std::string text;
        const char* reason;
    };
    std::string nan_real = record;
    // Overwrites the first character after "reals=", which is six characters long, so the first
    // real starts with nan.
    nan_real.replace(nan_real.find("reals=") + 6, 1, "nan");
    std::string long_symbol = record;
    // A replace of length zero inserts: thirty R's go in just after the opening quote of the
    // radius symbol.
    long_symbol.replace(long_symbol.find("radius=\"") + 8, 0, std::string(30, 'R'));
    const Case cases[] = {
        {good.substr(0, at) + record + record + good.substr(end), "has its preferences twice"},
        {good.substr(0, at) + "object_preferences of=@1" + record.substr(of.size()) +
             good.substr(end),
         "names no drafting object or sketch dimension"},
        {good.substr(0, at) + nan_real + good.substr(end), ""},
        {good.substr(0, at) + long_symbol + good.substr(end), "bad object preferences"},
    };
    for (const Case& k : cases) {
        // Starts as a non-null value so that the NULL_TAG check proves the failed load reset it.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(k.text.data(), k.text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << k.reason;
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find(k.reason), std::string::npos) << message;
    }
    // Without its record a dimension of an older file answers that it kept none.
    const std::string old = good.substr(0, at) + good.substr(end);
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(old.data(), old.size(), "old.prt", &part, &message), 0) << message;
    EXPECT_EQ(describe(part), "dimension " + std::to_string(NX_status_not_found) + " 0 0  \n");
}

} // namespace

namespace {

TEST_F(NxSketchConstraintQueries, ThePreferenceFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "sketch_object_preferences.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    // These values are stored in the seed file, so changing the seed's record means changing this
    // string too.
    EXPECT_EQ(describe(part), "dimension 0 3 3.5 R DIA\n");
    const std::string bad = quillon_test::read_all(dir + "sketch_object_preferences_dangling.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_EQ(other, NULL_TAG);
    // Both the line number and @28 depend on the seed's exact text; adding or removing a line
    // above the record shifts the number expected here.
    EXPECT_NE(message.find("line 62: @28 names no drafting object or sketch dimension"),
              std::string::npos)
        << message;
}

} // namespace
