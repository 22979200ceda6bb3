// What a sketch reader asks of a sketch: its name, subtype and twelve coordinate system values
// (x, y, z = x cross y, origin), the features made from it, its alive members in order; the
// subtype fixture for the kinds the session never makes, saved with the part (reopened in
// another process) and checked by the part loader.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/platform/nx/form_reading/nx_form_reading_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/support/scratch_dir.h"

namespace {

using nx_form_test::items_of;

// The helpers return values, so they check with EXPECT: gtest's ASSERT works only in functions
// that return void. After a failed call, line and sketch go on and return the tag they hold, which
// starts as NULL_TAG.
class NxSketchQueries : public Nx_Test {
protected:
    // The line lies in the plane z = 0, the plane of the triangle sketches.
    tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_t l;
        l.start_point[0] = x0, l.start_point[1] = y0, l.start_point[2] = 0;
        l.end_point[0] = x1, l.end_point[1] = y1, l.end_point[2] = 0;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }
    // A sketch of the name on the matrix rows (x axis, y axis, origin) with the members.
    tag_t sketch(const char* name, const double rows[9], std::vector<tag_t> members)
    {
        // Both sketch calls take this writable copy. snprintf cuts a name that is too long to
        // UF_OBJ_NAME_BUFSIZE - 1 characters and still ends it with a null.
        char n[UF_OBJ_NAME_BUFSIZE];
        std::snprintf(n, sizeof n, "%s", name);
        tag_t s = NULL_TAG;
        EXPECT_EQ(UF_SKET_initialize_sketch(n, &s), 0);
        // The placement call gets its own copy, so the caller's rows can stay const.
        double matrix[9];
        std::copy(rows, rows + 9, matrix);
        // The matrix alone places the sketch, so both reference objects are NULL_TAG.
        tag_t objects[2] = {NULL_TAG, NULL_TAG};
        int references[2] = {0, 0};
        EXPECT_EQ(UF_SKET_create_sketch(n, UF_SKET_ON_MATRIX, matrix, objects, references,
                                        NX_SKET_PLANE_AS_MATRIX, &s),
                  0);
        // A sketch without members is a wanted case, so the call is skipped for an empty vector,
        // whose data() may be null.
        if (!members.empty()) {
            EXPECT_EQ(UF_SKET_add_objects(s, static_cast<int>(members.size()), members.data()), 0);
        }
        // Ends the sketch begun by UF_SKET_initialize_sketch. Tests make several sketches in one
        // part, so each must be ended before the next begins.
        EXPECT_EQ(UF_SKET_terminate_sketch(), 0);
        return s;
    }
    // Makes three new lines for each sketch, running (0, 0), (10, 0), (10, 10) and back. The loop
    // is closed, so it can be extruded to a solid, and two such sketches share no curve.
    tag_t triangle_sketch(const char* name)
    {
        static const double xy[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
        return sketch(name, xy, {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 0)});
    }
    // Copies the array handed out and frees it, so that the caller owns nothing but the vector.
    // With a count of 0 both ends of the range are equal and the vector is empty.
    static std::vector<tag_t> geoms_of(tag_t s)
    {
        int n = -1;
        tag_t* g = nullptr;
        EXPECT_EQ(UF_SKET_ask_geoms_of_sketch(s, &n, &g), 0);
        std::vector<tag_t> out(g, g + n);
        UF_free(g);
        return out;
    }
    // The list belongs to the caller of the query: its tags are copied out before it is deleted.
    static std::vector<tag_t> features_of(tag_t s)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_SKET_ask_sketch_features(s, &list), 0);
        std::vector<tag_t> out = items_of(list);
        UF_MODL_delete_list(&list);
        return out;
    }
};

// Nine values place a sketch and twelve come back: the normal is put in at csys[6..8], so the
// origin moves from rows[6..8] to csys[9..11].
TEST_F(NxSketchQueries, TheInfoIsTheNameSubtypeAndTheFrameWithItsNormal)
{
    new_part("info.prt");
    // x (0, 1, 0), y (0, 0, 1): the normal x cross y is (1, 0, 0); origin (10, 20, 30).
    const double rows[9] = {0, 1, 0, 0, 0, 1, 10, 20, 30};
    const tag_t s = sketch("SIDE", rows, {});
    UF_SKET_info_t info;
    ASSERT_EQ(UF_SKET_ask_sketch_info(s, &info), 0);
    EXPECT_STREQ(info.name, "SIDE");
    EXPECT_EQ(info.subtype, UF_v13_sketch_subtype);
    EXPECT_EQ(info.csys_tag, NULL_TAG);
    const double csys[12] = {0, 1, 0, 0, 0, 1, 1, 0, 0, 10, 20, 30};
    for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(info.csys[i], csys[i]) << i;
    // A tilted x (made unit by the placement) gives a tilted normal.
    const double tilted[9] = {3, 4, 0, 0, 0, 2, 0, 0, 0};
    ASSERT_EQ(UF_SKET_ask_sketch_info(sketch("TILT", tilted, {}), &info), 0);
    // x is (3, 4, 0) / 5 = (0.6, 0.8, 0) and y is (0, 0, 2) / 2 = (0, 0, 1). Their cross product
    // is (0.8 * 1, -0.6 * 1, 0) = (0.8, -0.6, 0).
    const double tilt[12] = {0.6, 0.8, 0, 0, 0, 1, 0.8, -0.6, 0, 0, 0, 0};
    // Dividing by the length may round, hence a tolerance here where the whole-number frame above
    // is compared more tightly.
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(info.csys[i], tilt[i], 1e-12) << i;
}

TEST_F(NxSketchQueries, AnotherObjectOrADeadSketchIsRefusedByEveryQuery)
{
    new_part("refused.prt");
    const tag_t l = line(0, 0, 1, 0);
    const tag_t dead = triangle_sketch("DEAD");
    // The tag's value is kept past the deletion, so that the cases can ask with the tag of a dead
    // object.
    ASSERT_EQ(UF_OBJ_delete_object(dead), 0);
    const struct Case {
        tag_t tag;
        int status;
    } cases[] = {
        {l, NX_status_wrong_type}, {dead, NX_status_bad_tag}, {NULL_TAG, NX_status_bad_tag}};
    for (const Case& c : cases) {
        UF_SKET_info_t info;
        EXPECT_EQ(UF_SKET_ask_sketch_info(c.tag, &info), c.status);
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_SKET_ask_sketch_features(c.tag, &list), c.status);
        EXPECT_EQ(list, nullptr);
        // The count starts at -1, so reading 0 afterwards proves that a refusing query writes it.
        int n = -1;
        tag_t* g = nullptr;
        EXPECT_EQ(UF_SKET_ask_geoms_of_sketch(c.tag, &n, &g), c.status);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(g, nullptr);
        // The subtype given is a valid one, so the refusal can come only from the tag.
        EXPECT_EQ(nx_set_sketch_subtype(c.tag, NX_pre_v13_sketch_subtype), c.status);
    }
    // The null arguments are tried on a live sketch, so that its tag cannot be the reason for the
    // refusal.
    const tag_t s = triangle_sketch("LIVE");
    EXPECT_EQ(UF_SKET_ask_sketch_info(s, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_SKET_ask_sketch_features(s, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_SKET_ask_geoms_of_sketch(s, nullptr, nullptr), NX_status_null_argument);
}

TEST_F(NxSketchQueries, TheGeometryIsTheAliveMembersInTheOrderAdded)
{
    new_part("members.prt");
    const tag_t a = line(0, 0, 10, 0), b = line(10, 0, 10, 10), c = line(10, 10, 0, 0);
    const double xy[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    // The order c, a, b differs from the order in which the lines were made, so an answer sorted
    // by creation would fail here.
    const tag_t s = sketch("ORDER", xy, {c, a, b});
    EXPECT_EQ(geoms_of(s), (std::vector<tag_t>{c, a, b}));
    // Deleting a member takes it out of the answer and leaves the others in their order: c, a, b
    // becomes c, b.
    ASSERT_EQ(UF_OBJ_delete_object(a), 0);
    EXPECT_EQ(geoms_of(s), (std::vector<tag_t>{c, b}));
    EXPECT_TRUE(geoms_of(sketch("NONE", xy, {})).empty());
}

TEST_F(NxSketchQueries, TheFeaturesAreThoseMadeFromTheSketchAlone)
{
    new_part("features.prt");
    const tag_t s = triangle_sketch("PROF");
    // This second sketch has the same geometry as the first. Only the link from feature to sketch
    // tells them apart, so a query that matched by position would list the extrusion for both.
    const tag_t other = triangle_sketch("OTHER");
    EXPECT_TRUE(features_of(s).empty());
    // The list holds the sketch itself, not its curves; that is what ties the extrusion to the
    // sketch.
    uf_list_p_t list = nx_form_test::list_of({s});
    char* limits[2] = {const_cast<char*>("0.0"), const_cast<char*>("5")};
    char* offsets[2] = {const_cast<char*>("0.0"), const_cast<char*>("0.0")};
    char taper[] = "0.0";
    double at[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
    tag_t* made = nullptr;
    int n = 0;
    // The flags false and true say that no region point is given and that a solid is wanted.
    ASSERT_EQ(UF_MODL_create_extrusion(list, nullptr, taper, limits, offsets, at, false, true,
                                       direction, UF_NULLSIGN, &made, &n),
              0);
    UF_MODL_delete_list(&list);
    ASSERT_EQ(n, 1);
    const tag_t extrusion = made[0];
    UF_free(made);
    // A block beside it is made from no sketch.
    double corner[3] = {50, 0, 0};
    char five[] = "5";
    char* edges[3] = {five, five, five};
    tag_t block = NULL_TAG;
    // The block shows that the query does not simply list the features of the part.
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, edges, &block), 0);
    EXPECT_EQ(features_of(s), (std::vector<tag_t>{extrusion}));
    EXPECT_TRUE(features_of(other).empty());
    uf_list_p_t gone = nx_form_test::list_of({extrusion});
    ASSERT_EQ(UF_MODL_delete_feature(gone), 0);
    UF_MODL_delete_list(&gone);
    EXPECT_TRUE(features_of(s).empty()) << "a deleted feature is no longer made from it";
}

TEST_F(NxSketchQueries, TheSubtypeFixtureTakesOnlyNXsKindsOfSketch)
{
    new_part("kinds.prt");
    const tag_t s = triangle_sketch("KIND");
    // The current kind comes last on purpose: the check after the refusals expects the sketch to
    // be left with it.
    for (int subtype :
         {NX_pre_v13_sketch_subtype, NX_extracted_sketch_subtype, UF_v13_sketch_subtype}) {
        ASSERT_EQ(nx_set_sketch_subtype(s, subtype), 0);
        int type = 0, got = -1;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(s, &type, &got), 0);
        EXPECT_EQ(got, subtype);
        UF_SKET_info_t info;
        ASSERT_EQ(UF_SKET_ask_sketch_info(s, &info), 0);
        EXPECT_EQ(info.subtype, subtype);
    }
    // The three kinds are 0, 1 and 2, so -1 and 3 are the nearest values outside the range on
    // either side.
    for (int bad : {-1, 3, 134}) EXPECT_EQ(nx_set_sketch_subtype(s, bad), NX_status_bad_value);
    int type = 0, got = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(s, &type, &got), 0);
    EXPECT_EQ(got, UF_v13_sketch_subtype) << "a refused subtype changes nothing";
}

// Each sketch of the part: its name, subtype, members and features.
std::string describe(tag_t part)
{
    // The text holds names, counts and coordinates but no tags, since a tag need not have the same
    // value in another process. That is what lets the parent and the child compare their texts.
    std::ostringstream out;
    tag_t s = NULL_TAG;
    // The cycle starts from NULL_TAG, takes the last sketch found to give the next, and ends when
    // it hands back NULL_TAG.
    while (UF_OBJ_cycle_objs_in_part(part, UF_sketch_type, &s) == 0 && s != NULL_TAG) {
        UF_SKET_info_t info;
        // A sketch whose info is refused leaves no line, so it shows as a difference from the
        // expected text.
        if (UF_SKET_ask_sketch_info(s, &info) != 0) continue;
        int n = 0;
        tag_t* g = nullptr;
        UF_SKET_ask_geoms_of_sketch(s, &n, &g);
        // Only the count is printed, so the array is freed at once.
        UF_free(g);
        uf_list_p_t list = nullptr;
        UF_SKET_ask_sketch_features(s, &list);
        int f = 0;
        UF_MODL_ask_list_count(list, &f);
        UF_MODL_delete_list(&list);
        out << info.name << " subtype " << info.subtype << " members " << n << " features " << f
            << " origin " << info.csys[9] << "," << info.csys[10] << "," << info.csys[11] << "\n";
    }
    return out.str();
}

// The suite's name is the one that the save test gives to reopened_in_child; the two strings must
// be changed together.
TEST(NxSketchQueriesChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxSketchQueries", describe);
}

TEST_F(NxSketchQueries, SubtypesAreSavedAndReopenInAnotherProcess)
{
    const tag_t part = new_part("subtypes.prt");
    // The origin at z = 7 sets this sketch apart from the triangles at 0, so the frame too is seen
    // to survive the reopening.
    const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 7};
    const tag_t old = sketch("OLD", rows, {line(0, 0, 1, 0)});
    const tag_t copy = triangle_sketch("COPY");
    // This sketch keeps the subtype it was made with, so the saved part holds all three kinds.
    triangle_sketch("NOW");
    ASSERT_EQ(nx_set_sketch_subtype(old, NX_pre_v13_sketch_subtype), 0);
    ASSERT_EQ(nx_set_sketch_subtype(copy, NX_extracted_sketch_subtype), 0);
    const std::string expected = describe(part);
    // The literal pins the text before the save. Comparing only parent with child would pass if
    // both were wrong in the same way.
    EXPECT_EQ(expected, "OLD subtype 0 members 1 features 0 origin 0,0,7\n"
                        "COPY subtype 2 members 3 features 0 origin 0,0,0\n"
                        "NOW subtype 1 members 3 features 0 origin 0,0,0\n");
    // The child reads the file and not this session, so the part must be saved first.
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("NxSketchQueriesChild", path("subtypes.prt"), path("child.txt")),
        expected);
}

std::string seed(const std::string& name)
{
    return quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/" + name);
}

TEST_F(NxSketchQueries, TheSeedLoadsAndABadSubtypeRecordIsRefused)
{
    const std::string good = seed("sketch_subtypes.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "seed.prt", &part, &message), 0)
        << message;
    EXPECT_EQ(describe(part), "OLD subtype 0 members 1 features 0 origin 0,0,7\n"
                              "COPY subtype 2 members 3 features 0 origin 0,0,0\n");
    // Closes the good part, so that the damaged loads below start with no part open.
    UF_PART_close_all();
    // This offset into the good text is used again for each damaged copy, which is why each case
    // starts from a fresh copy.
    const size_t at = good.find("sketch_subtype of=");
    ASSERT_NE(at, std::string::npos);
    // The line is taken without its newline, so a replacement leaves the line break in place.
    const std::string line = good.substr(at, good.find('\n', at) - at);
    // Holds the record up to its subtype field, so the cases can change or drop that field and
    // still name the right sketch.
    const std::string of = line.substr(0, line.find(" subtype="));
    // A record stands only for a kind other than the current one, so subtype 1 is refused just as
    // the unknown 7 is. The doubled line gives two whole records for one sketch.
    const struct Case {
        const char* what;
        std::string replacement;
        const char* message;
    } cases[] = {
        {"the current kind written", of + " subtype=1", "bad sketch subtype"},
        {"an unknown kind", of + " subtype=7", "bad sketch subtype"},
        {"a line named", "sketch_subtype of=@1 subtype=0", "@1 names no sketch"},
        {"given twice", line + "\n" + line, "a second sketch_subtype of the sketch"},
        {"no subtype", of, "missing field \"subtype\""},
    };
    for (const Case& c : cases) {
        std::string damaged = good;
        damaged.replace(at, line.size(), c.replacement);
        tag_t p = NULL_TAG;
        std::string m;
        // The status only has to be a failure here; the message checked below tells which rule
        // refused the text.
        EXPECT_NE(nx_load_part_text(damaged.data(), damaged.size(), "bad.prt", &p, &m), 0)
            << c.what;
        EXPECT_NE(m.find(c.message), std::string::npos) << c.what << ": " << m;
        UF_PART_close_all();
    }
}

} // namespace
