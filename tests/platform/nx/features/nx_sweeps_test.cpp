// Sweeps along a path in the stand-in: string lists made, freed and refused; path extrusions,
// tubes and free-form sweeps as real bodies of hand-computed volume (a closed section a solid,
// an open one a sheet), a path extrusion's thin wall, their scripted counts, refusals that leave nothing behind, a replay
// from an edited expression, and the part file's sweep_path records reopened in another
// process or refused when damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr double pi = 3.14159265358979323846;
using P = std::array<double, 3>;

double volume(tag_t body)
{
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.999};
    if (UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                  NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr) != 0)
        return -1;
    return props[NX_MASS_VOLUME] * 1e9;
}

// A failed query gives -1, so it cannot pass for the 0 that `type` starts with.
int body_type(tag_t body)
{
    int type = 0;
    return UF_MODL_ask_body_type(body, &type) == 0 ? type : -1;
}

// Returns NULL_TAG after a reported failure, since ASSERT cannot be used in a function that
// returns a value. Tests call it again after an update to see whether the feature kept its body.
tag_t body_of(tag_t feature)
{
    tag_t body = NULL_TAG;
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    return body;
}

// The result is a string of its own, so it outlives the local buffer. An object whose name cannot
// be read gives an empty string, which fails the checks on a name's prefix.
std::string name_of(tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    return UF_OBJ_ask_name(object, name) == 0 ? name : "";
}

// Creates a new curve in the work part at each call, so tables of cases that call it have to be
// built inside a test, after a part has been opened.
tag_t line(P a, P b)
{
    UF_CURVE_line_t l;
    for (int k = 0; k < 3; ++k) l.start_point[k] = a[k], l.end_point[k] = b[k];
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
    return t;
}

// The quarter circle of radius 20 in the XZ plane about (20, 0, 0), from (20, 0, 20) to the
// origin: it ends where a profile at the origin lies.
tag_t quarter_arc()
{
    // The rows are the arc's X, Y and Z axes: its X is the part's X, its Y the part's Z, and its Z
    // is their cross product (0, -1, 0). The angle t thus lies at (20 + 20 cos t, 0, 20 sin t).
    const double rows[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    tag_t matrix = NULL_TAG, arc_tag = NULL_TAG;
    EXPECT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
    UF_CURVE_arc_t arc;
    arc.matrix_tag = matrix;
    // From pi / 2, the point (20, 0, 20), to pi, the origin. The arc is 10 pi long and meets the
    // plane z = 0 at a right angle, so a profile at the origin lies square across it.
    arc.start_angle = pi / 2;
    arc.end_angle = pi;
    // The centre is on the X axis, which the arc's axes and the part's have in common, so it reads
    // the same in either.
    arc.arc_center[0] = 20;
    arc.radius = 20;
    EXPECT_EQ(UF_CURVE_create_arc(&arc, &arc_tag), 0);
    return arc_tag;
}

// The circle of the radius about the origin in the XY plane.
tag_t full_circle(double radius)
{
    const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG, circle = NULL_TAG;
    EXPECT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
    UF_CURVE_arc_t arc;
    arc.matrix_tag = matrix;
    // A full turn brings the end back to the start, so this one curve is a closed section or a
    // closed path by itself.
    arc.end_angle = 2 * pi;
    arc.radius = radius;
    EXPECT_EQ(UF_CURVE_create_arc(&arc, &circle), 0);
    return circle;
}

// The square of side 10 about the origin in z = 0, as four lines.
std::vector<tag_t> square()
{
    // The fifth point repeats the first, so joining each point to the next also closes the loop.
    const P c[5] = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}, {-5, -5, 0}};
    std::vector<tag_t> lines;
    for (int i = 0; i < 4; ++i) lines.push_back(line(c[i], c[i + 1]));
    return lines;
}

// Keeps the order of the items, on which the cases with shuffled sections and guides depend. The
// caller owns the list and deletes it with UF_MODL_delete_list.
uf_list_p_t list_of(const std::vector<tag_t>& items)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_create_list(&list), 0);
    for (tag_t t : items) EXPECT_EQ(UF_MODL_put_list_item(list, t), 0);
    return list;
}

// Counts features and not curves, so lines made for a case do not disturb a comparison of the
// count before and after a refusal.
int feature_count(tag_t part)
{
    int n = 0;
    tag_t f = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG) ++n;
    return n;
}

// What a sweep call answered: its status, the number of features it reported and the first of
// them. After a refusal the tests expect the count 0 and NULL_TAG.
struct Path_Result {
    int status = 0;
    int count = 0;
    tag_t feature = NULL_TAG;
};

// Runs one path extrusion from plain vectors and releases the lists and the returned array itself,
// so that tags alone come back. The default offsets are both zero, which sweeps the full section
// without a wall.
Path_Result path_extrusion(const std::vector<tag_t>& section, const std::vector<tag_t>& guide,
                           const char* offset1 = "0.0", const char* offset2 = "0.0",
                           logical solid = 1, int sign = UF_NULLSIGN)
{
    uf_list_p_t s = list_of(section), g = list_of(guide);
    char* offsets[2] = {const_cast<char*>(offset1), const_cast<char*>(offset2)};
    double region[3] = {0, 0, 0};
    tag_t* features = nullptr;
    Path_Result r;
    // The third argument is the trim, here null throughout; the test of trims has to call the
    // function directly.
    r.status = UF_MODL_create_extrusion_path1(s, g, nullptr, offsets, region, 0, solid,
                                              NX_PATH_OPTION_DEFAULT, sign, &features, &r.count);
    // The first feature is copied out before the array is freed, and a null array leaves NULL_TAG
    // in the result.
    if (features != nullptr) r.feature = features[0];
    UF_free(features);
    UF_MODL_delete_list(&s);
    UF_MODL_delete_list(&g);
    return r;
}

// The two texts are diameters, so "10" and "4" make a tube of radii 5 and 2. An inner diameter of
// "0" makes a solid rod.
Path_Result tube(const std::vector<tag_t>& path, const char* outer, const char* inner)
{
    uf_list_p_t p = list_of(path), features = nullptr;
    char* limits[2] = {const_cast<char*>(outer), const_cast<char*>(inner)};
    Path_Result r;
    r.status = UF_MODL_create_tube(p, limits, UF_NULLSIGN, &features);
    // The features come back as a list here, not as an array, so they are counted and read through
    // the list calls and released with UF_MODL_delete_list.
    if (features != nullptr) {
        EXPECT_EQ(UF_MODL_ask_list_count(features, &r.count), 0);
        if (r.count > 0) UF_MODL_ask_list_item(features, 0, &r.feature);
        UF_MODL_delete_list(&features);
    }
    UF_MODL_delete_list(&p);
    return r;
}

// A string list of one string per group of objects, direction forward.
void make_strings(const std::vector<std::vector<tag_t>>& strings, UF_STRING_s* list)
{
    // The list is created with its full size, so the objects of all the strings must be counted
    // before any is stored.
    size_t total = 0;
    for (const auto& s : strings) total += s.size();
    ASSERT_EQ(
        UF_MODL_create_string_list(static_cast<int>(strings.size()), static_cast<int>(total), list),
        0);
    size_t at = 0;
    for (size_t i = 0; i < strings.size(); ++i) {
        // The ids lie in one flat array and `string` holds how many belong to each string. The
        // groups {a, b} and {c} are stored as counts 2, 1 and ids a, b, c.
        list->string[i] = static_cast<int>(strings[i].size());
        list->dir[i] = NX_STRING_DIR_FORWARD;
        for (tag_t t : strings[i]) list->id[at++] = t;
    }
}

// The free-form sweep's inputs as a writer gives them: orientation along (0, 0, 1), a constant
// scale of 1, alignment by parameter, cubic interpolation, a solid, tolerances 0.01.
struct Free_Form {
    // The object owns the arrays of these three lists and frees them when it goes, so it is handed
    // on by reference; a copy would free the same arrays a second time.
    UF_STRING_s guide, section, spine;
    UF_METHOD_s orientation, scaling;
    // The settings are members because the sweep call takes the address of each, and because a
    // test can change one of them before calling create().
    int alignment = NX_SWEEP_ALIGN_PARAMETER, interpolation = NX_SWEEP_INTERP_CUBIC,
        body_type = NX_SWEEP_BODY_SOLID;
    double tolerances[3] = {0.01, 0.01, 0.01};

    Free_Form(const std::vector<std::vector<tag_t>>& guides, const std::vector<tag_t>& profile)
    {
        make_strings(guides, &guide);
        make_strings({profile}, &section);
        // No spine is meant, yet the list has to be initialised: the sweep call reads it and the
        // destructor frees it, and both need a valid empty list.
        UF_MODL_init_string_list(&spine);
        orientation.method = NX_SWEEP_ORIENT_VECTOR;
        orientation.value[2] = 1;
        scaling.method = NX_SWEEP_SCALE_CONSTANT;
        scaling.value[0] = 1;
    }
    ~Free_Form()
    {
        UF_MODL_free_string_list(&guide);
        UF_MODL_free_string_list(&section);
        UF_MODL_free_string_list(&spine);
    }
    // Passes the members as they stand at the time of the call, so whatever a test changed after
    // construction is what the sweep sees.
    int create(tag_t* body)
    {
        return UF_MODL_create_sweep(&guide, &section, &spine, &orientation, &scaling, &alignment,
                                    &interpolation, &body_type, UF_NULLSIGN, tolerances, body);
    }
};

class NxPathSweeps : public Nx_Test {
protected:
    // new_part comes from Nx_Test, so the base class is set up before the part is made. The part
    // is in millimetres: a square of 10 along 100 is expected to give 10000 mm3.
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("sweeps.prt");
    }
    // The part that SetUp made. A test that opens another part, as the inch ones do, must not use
    // this tag for it.
    tag_t part_ = NULL_TAG;
};

// --- String lists.
TEST_F(NxPathSweeps, StringListsAreMadeZeroedFreedAndRefused)
{
    // The count of live allocations is compared again below, so an array left behind by a create,
    // a refusal or a free would show.
    const size_t before = nx_allocated_count();
    UF_STRING_s list;
    list.num = 9; // whatever a caller left in it
    ASSERT_EQ(UF_MODL_init_string_list(&list), 0);
    EXPECT_EQ(list.num, 0);
    EXPECT_EQ(list.id, nullptr);
    ASSERT_EQ(UF_MODL_create_string_list(2, 5, &list), 0);
    EXPECT_EQ(list.num, 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(list.string[i] + list.dir[i], 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.id[i], NULL_TAG);
    EXPECT_EQ(UF_MODL_free_string_list(&list), 0);
    EXPECT_EQ(list.num, 0);
    EXPECT_EQ(list.string, nullptr);
    EXPECT_EQ(UF_MODL_free_string_list(&list), 0) << "an empty list is left as it is";
    EXPECT_EQ(nx_allocated_count(), before);
    // Counts out of range make nothing.
    for (const auto& [strings, objects] :
         {std::pair{-1, 1}, std::pair{1, -1}, std::pair{NX_STRING_LIST_MAX + 1, 1}}) {
        // The three pairs are a negative number of strings, a negative number of objects, and one
        // string more than the maximum. A refusal has to leave the list empty, with no array to
        // free.
        EXPECT_EQ(UF_MODL_create_string_list(strings, objects, &list), NX_status_bad_value);
        EXPECT_EQ(list.num, 0);
        EXPECT_EQ(list.string, nullptr);
    }
    // Arrays the stand-in never gave are refused, not freed.
    int mine[1] = {1};
    // The array is a local one. The refused call must leave the pointer in place, and nothing is
    // left to release afterwards.
    list.num = 1;
    list.string = mine;
    EXPECT_EQ(UF_MODL_free_string_list(&list), NX_status_bad_value);
    EXPECT_EQ(list.string, mine);
    EXPECT_EQ(UF_MODL_free_string_list(nullptr), NX_status_null_argument);
    EXPECT_EQ(nx_allocated_count(), before);
}

// --- Extrusions along a path.
// The path extrusions' cases: section, guide, whether a solid is asked for, the body type and
// its volume.
struct Path_Case {
    const char* what;
    std::vector<tag_t> section, guide;
    logical solid;
    int type;
    // Compared for solids alone; the sheet cases carry a 0 that no check reads.
    double volume;
};

// Builds the curves of all cases at once in the work part, so it has to be called with a part
// open, before the first sweep.
std::vector<Path_Case> path_cases()
{
    std::vector<tag_t> shuffled = square();
    // Swapping the first and third sides means that neighbours in the list no longer share an end.
    std::swap(shuffled[0], shuffled[2]); // out of order: the loop is found all the same
    // The hole of radius 5 goes in ahead of the square of side 20 that surrounds it, so the outer
    // loop cannot be found by taking the first.
    std::vector<tag_t> with_hole = {full_circle(5)};
    const P big[5] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}, {-10, -10, 0}};
    for (int i = 0; i < 4; ++i) with_hole.push_back(line(big[i], big[i + 1]));
    // A volume is the section's area times the guide's length. The knee's two legs of 50 give 100
    // x 100 = 10000 as well: the section is centred on the guide, so the mitre gains outside what
    // it loses inside. The holed square gives about 321.46 x 10.
    return {
        {"square along a line",
         square(),
         {line({0, 0, 0}, {0, 0, 100})},
         1,
         NX_BODY_TYPE_SOLID,
         10000},
        // Mitred at the knee; the guide given top piece first and reversed.
        {"square round a knee",
         square(),
         {line({50, 0, 50}, {0, 0, 50}), line({0, 0, 50}, {0, 0, 0})},
         1,
         NX_BODY_TYPE_SOLID,
         10000},
        {"shuffled square", shuffled, {line({0, 0, 0}, {0, 0, 40})}, 1, NX_BODY_TYPE_SOLID, 4000},
        // Guide pieces 0.001 apart, within the part's distance tolerance, run on as one.
        {"a guide joined across its gap",
         square(),
         {line({0, 0, 0}, {0, 0, 20}), line({0, 0, 20.001}, {0, 0, 40})},
         1,
         NX_BODY_TYPE_SOLID,
         4000},
        // Two domains: the circle (listed first, running the same way) is the square's hole.
        {"a square of 20 round a hole of radius 5",
         with_hole,
         {line({0, 0, 0}, {0, 0, 10})},
         1,
         NX_BODY_TYPE_SOLID,
         (400 - 25 * pi) * 10},
        {"one line",
         {line({0, 0, 0}, {10, 0, 0})},
         {line({0, 0, 0}, {0, 0, 40})},
         1,
         NX_BODY_TYPE_SHEET,
         0},
        {"no solid asked", square(), {line({0, 0, 0}, {0, 0, 40})}, 0, NX_BODY_TYPE_SHEET, 0},
    };
}

TEST_F(NxPathSweeps, PathExtrusionsAreSolidsOfClosedSectionsAndSheetsOfOpenOnes)
{
    const std::vector<Path_Case> cases = path_cases();
    for (const Path_Case& c : cases) {
        // The offsets are written as "0.0" and "0" on purpose: both texts must evaluate to zero
        // and mean that no wall is wanted.
        const Path_Result r = path_extrusion(c.section, c.guide, "0.0", "0", c.solid);
        ASSERT_EQ(r.status, 0) << c.what;
        ASSERT_EQ(r.count, 1) << c.what;
        char* kind = nullptr;
        ASSERT_EQ(nx_feature_kind(r.feature, &kind), 0);
        EXPECT_STREQ(kind, NX_FEATURE_EXTRUSION);
        UF_free(kind);
        // A feature's name is the sweep name followed by an opening bracket, so the test checks
        // the start and leaves the rest open.
        EXPECT_EQ(name_of(r.feature).rfind(std::string(NX_SWEEP_NAME) + "(", 0), 0u) << c.what;
        const tag_t body = body_of(r.feature);
        EXPECT_EQ(body_type(body), c.type) << c.what;
        if (c.type == NX_BODY_TYPE_SOLID) {
            // The tolerance is 0.2 percent of the expected volume, 20 mm3 in 10000.
            EXPECT_NEAR(volume(body), c.volume, c.volume * 2e-3) << c.what;
        }
    }
}

TEST_F(NxPathSweeps, PathExtrusionRefusalsLeaveNothingAndItsCountIsScriptable)
{
    // This section and the guide `up` sweep well together, so a refusal below comes from what its
    // case changes.
    const std::vector<tag_t> section = square();
    const tag_t up = line({0, 0, 0}, {0, 0, 100});
    tag_t point = NULL_TAG;
    const double at[3] = {0, 0, 0};
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    const int features_before = feature_count(part_);
    // The guide's gap runs from z = 100 to 101. That is 1, far beyond the 0.001 that another test
    // sees joined, so the two pieces are not one path. The united sweep is answered as not built,
    // while the values that make no sense are answered as bad values.
    struct Case {
        const char* what;
        std::vector<tag_t> guide;
        const char* offset1;
        const char* offset2;
        int sign;
        int status;
    } cases[] = {
        // No wall between equal offsets; the square of 10 shrunk by 5 or 6 is no section.
        {"equal offsets", {up}, "1.5", "1.5", UF_NULLSIGN, NX_status_bad_value},
        {"an offset closing the section", {up}, "-5", "0", UF_NULLSIGN, NX_status_bad_value},
        {"an offset past the section", {up}, "0", "-6", UF_NULLSIGN, NX_status_bad_value},
        {"a united sweep", {up}, "0", "0", UF_POSITIVE, NX_status_not_built},
        {"a gap in the guide",
         {up, line({0, 0, 101}, {0, 0, 150})},
         "0",
         "0",
         UF_NULLSIGN,
         NX_status_bad_value},
        {"a point for a guide", {point}, "0", "0", UF_NULLSIGN, NX_status_wrong_type},
        {"an unknown expression", {up}, "nosuch*2", "0", UF_NULLSIGN, NX_status_bad_value},
    };
    // A closed section out of any one plane has no face to sweep.
    const P skew[5] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 5}, {0, 10, 0}, {0, 0, 0}};
    // Three corners lie at z = 0 and the one at (10, 10) is lifted to 5, so the closed loop fits
    // no plane.
    std::vector<tag_t> twisted;
    for (int i = 0; i < 4; ++i) twisted.push_back(line(skew[i], skew[i + 1]));
    const Path_Result bent = path_extrusion(twisted, {up});
    EXPECT_EQ(bent.status, NX_status_bad_value);
    EXPECT_EQ(feature_count(part_), features_before);
    for (const Case& c : cases) {
        const Path_Result r = path_extrusion(section, c.guide, c.offset1, c.offset2, 1, c.sign);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.count, 0) << c.what;
        EXPECT_EQ(r.feature, NULL_TAG) << c.what;
        // The count is compared after each case, so a feature left behind is reported against the
        // case that left it.
        EXPECT_EQ(feature_count(part_), features_before) << c.what;
    }
}

// The thin wall lies between the section's loops moved out in its plane by the two offsets
// (sharp corners): the square of 10 with 0 and 1 gives the wall between it and the square of 12.
TEST_F(NxPathSweeps, OffsetsMakeAThinWallBetweenTheSectionGrownByEach)
{
    struct Case {
        const char* what;
        std::vector<tag_t> section, guide;
        const char* offsets[2];
        double volume;
    };
    // An offset d turns the square of 10 into one of side 10 + 2d, and the wall is the difference
    // of the two areas: 1 and 2 give 14 x 14 - 12 x 12 = 52, times 100. Swapping the offsets gives
    // the same wall, and a negative one moves the loop inward.
    const Case cases[] = {
        {"0 and 1", square(), {line({0, 0, 0}, {0, 0, 100})}, {"0", "1"}, (144 - 100) * 100},
        {"1 and 0", square(), {line({0, 0, 0}, {0, 0, 100})}, {"1", "0"}, (144 - 100) * 100},
        {"-1 and 1", square(), {line({0, 0, 0}, {0, 0, 100})}, {"-1", "1"}, (144 - 64) * 100},
        {"1 and 2", square(), {line({0, 0, 0}, {0, 0, 100})}, {"1", "2"}, (196 - 144) * 100},
        {"-2 and -1", square(), {line({0, 0, 0}, {0, 0, 100})}, {"-2", "-1"}, (64 - 36) * 100},
        // Turned with the arc, the annulus of radii 5 and 6 (Pappus): 11 pi along 10 pi.
        {"a ring round the arc", {full_circle(5)}, {quarter_arc()}, {"0", "1"}, 110 * pi * pi},
        // An open section: its sheet (10 x 40) thickened between the offsets along its normal.
        {"an open section",
         {line({0, 0, 0}, {10, 0, 0})},
         {line({0, 0, 0}, {0, 0, 40})},
         {"-1", "1"},
         10 * 40 * 2},
    };
    for (const Case& c : cases) {
        const Path_Result r = path_extrusion(c.section, c.guide, c.offsets[0], c.offsets[1]);
        ASSERT_EQ(r.status, 0) << c.what;
        ASSERT_EQ(r.count, 1) << c.what;
        const tag_t body = body_of(r.feature);
        // A wall is a solid even when its section is open, whereas the same single line without
        // offsets sweeps to a sheet.
        EXPECT_EQ(body_type(body), NX_BODY_TYPE_SOLID) << c.what;
        EXPECT_NEAR(volume(body), c.volume, c.volume * 2e-3) << c.what;
    }
}

// A wall that would come in two pieces (round a hole: as an extrusion's) and a loop of an arc
// among lines are refused and leave nothing.
TEST_F(NxPathSweeps, WallsThatCannotBeMadeAreRefused)
{
    std::vector<tag_t> with_hole = {full_circle(5)};
    const P big[5] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}, {-10, -10, 0}};
    for (int i = 0; i < 4; ++i) with_hole.push_back(line(big[i], big[i + 1]));
    const double rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG, half = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
    UF_CURVE_arc_t arc;
    arc.matrix_tag = matrix;
    // The half circle runs from (5, 0, 0) over the top to (-5, 0, 0), and the line below leads
    // back to its start, so the two close a loop.
    arc.end_angle = pi;
    arc.radius = 5;
    ASSERT_EQ(UF_CURVE_create_arc(&arc, &half), 0);
    const std::vector<tag_t> d_shape = {half, line({-5, 0, 0}, {5, 0, 0})};
    const tag_t up = line({0, 0, 0}, {0, 0, 100});
    // Both sections sweep whole without offsets.
    ASSERT_EQ(path_extrusion(d_shape, {up}).status, 0);
    ASSERT_EQ(path_extrusion(with_hole, {up}).status, 0);
    // Taken after the two sweeps that succeed, so their features belong to the number that the
    // refusals must leave unchanged.
    const int features_before = feature_count(part_);
    for (const auto& [what, section] :
         {std::pair{"round a hole", with_hole}, std::pair{"an arc among lines", d_shape}}) {
        const Path_Result r = path_extrusion(section, {up}, "0", "1");
        EXPECT_EQ(r.status, NX_status_bad_value) << what;
        EXPECT_EQ(r.feature, NULL_TAG) << what;
        EXPECT_EQ(feature_count(part_), features_before) << what;
    }
}

// In an inch part the offsets are inches too: the square of 10 in along 100 in, 0 and 1.
TEST_F(NxPathSweeps, AnInchPartsWallIsMeasuredInInches)
{
    // The new part becomes the one that the curves and the sweep are made in; part_ still names
    // the millimetre part.
    new_part("inch_wall.prt", UF_PART_ENGLISH);
    const Path_Result r = path_extrusion(square(), {line({0, 0, 0}, {0, 0, 100})}, "0", "1");
    ASSERT_EQ(r.status, 0);
    const double cubic_inch = 25.4 * 25.4 * 25.4; // mm3
    // The wall has the section 12 x 12 - 10 x 10 = 44 square inches, and along 100 inches that is
    // 4400 cubic inches, turned into mm3 for comparison.
    EXPECT_NEAR(volume(body_of(r.feature)), 4400 * cubic_inch, 4400 * cubic_inch * 2e-3);
}

TEST_F(NxPathSweeps, AnEditedOffsetReplaysTheWall)
{
    // The text "w=1" creates the expression w as well as giving the offset, and that is what makes
    // the wall editable below.
    const Path_Result r = path_extrusion(square(), {line({0, 0, 0}, {0, 0, 100})}, "w=1", "0");
    ASSERT_EQ(r.status, 0);
    const tag_t body = body_of(r.feature);
    EXPECT_NEAR(volume(body), 4400, 4400 * 2e-3);
    ASSERT_EQ(UF_MODL_edit_exp("w=2"), 0);
    // Editing the expression does not rebuild the wall by itself; the update replays the feature.
    // With w = 2 the outer square is 14, so the volume is (196 - 100) x 100 = 9600.
    ASSERT_EQ(UF_MODL_update(), 0);
    // The replay must keep the body's tag, so that a tag taken before the edit still names the
    // wall.
    EXPECT_EQ(body_of(r.feature), body);
    EXPECT_NEAR(volume(body), 9600, 9600 * 2e-3);
    // Both offsets 0: the full section again.
    ASSERT_EQ(UF_MODL_edit_exp("w=0"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    // Two offsets of 0 mean no wall at all, not a wall without thickness, unlike the equal offsets
    // of 1.5 that are refused elsewhere.
    EXPECT_NEAR(volume(body_of(r.feature)), 10000, 10000 * 2e-3);
    // An offset that closes the section fails the replay and keeps the model as it was.
    ASSERT_EQ(UF_MODL_edit_exp("w=-5"), 0);
    EXPECT_EQ(UF_MODL_update(), NX_status_bad_value);
    EXPECT_NEAR(volume(body_of(r.feature)), 10000, 10000 * 2e-3);
}

TEST_F(NxPathSweeps, PathExtrusionTakesNoTrimAndReportsTheScriptedCount)
{
    const tag_t up = line({0, 0, 0}, {0, 0, 100});
    // One pair of lists serves all the calls below: neither a refusal nor a success uses them up,
    // and the test deletes them at the end.
    uf_list_p_t s = list_of(square()), g = list_of({up});
    char* offsets[2] = {const_cast<char*>("0"), const_cast<char*>("0")};
    double region[3] = {0, 0, 0};
    tag_t* features = nullptr;
    int count = 0;
    UF_MODL_SWEEP_TRIM_object_s trim;
    // A trim is refused for being given at all; nothing has been filled in on it.
    EXPECT_EQ(UF_MODL_create_extrusion_path1(s, g, &trim, offsets, region, 0, 1,
                                             NX_PATH_OPTION_DEFAULT, 0, &features, &count),
              NX_status_not_built);
    EXPECT_EQ(UF_MODL_create_extrusion_path1(s, g, nullptr, nullptr, region, 0, 1,
                                             NX_PATH_OPTION_DEFAULT, 0, &features, &count),
              NX_status_null_argument);
    // Scripts the answer of the call that follows, so that it reports two features where one is
    // made. This is how a caller's handling of an unexpected count can be tried.
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_extrusion_path1=answer:2@1"), 0);
    ASSERT_EQ(UF_MODL_create_extrusion_path1(s, g, nullptr, offsets, region, 0, 1,
                                             NX_PATH_OPTION_DEFAULT, 0, &features, &count),
              0);
    ASSERT_EQ(count, 2);
    // Both entries name the same feature, and the part holds just one, which also shows that the
    // two refused calls above left none.
    EXPECT_EQ(features[0], features[1]);
    EXPECT_EQ(feature_count(part_), 1);
    UF_free(features);
    UF_MODL_delete_list(&s);
    UF_MODL_delete_list(&g);
}

// --- Tubes.
TEST_F(NxPathSweeps, TubesAreDiscsOrAnnuliSweptAlongTheirPath)
{
    struct Case {
        const char* what;
        std::vector<tag_t> path;
        const char* outer;
        const char* inner;
        double volume;
    };
    // The texts are diameters: 10 gives the area 25 pi, and 10 with 4 gives (25 - 4) pi, times
    // 100. The three guides are 40 + 30 + 30 = 100 long, so they match the straight rod. On the
    // closed circle, 25 pi times the path of 40 pi is the torus's volume.
    const Case cases[] = {
        {"a rod of radius 5 along 100", {line({0, 0, 0}, {100, 0, 0})}, "10", "0", 2500 * pi},
        {"a tube 10 / 4 along 100", {line({0, 0, 0}, {0, 100, 0})}, "10", "4", 2100 * pi},
        // Three guides in one path list, the middle one first: one tube, mitred corners.
        {"three guides",
         {line({0, 0, 40}, {0, 30, 40}), line({0, 0, 0}, {0, 0, 40}),
          line({0, 30, 40}, {0, 30, 70})},
         "10",
         "0",
         2500 * pi},
        {"round the arc (Pappus)", {quarter_arc()}, "10", "0", 25 * pi * 10 * pi},
        // A closed path has no free end: the disc is set at its start, the tube a torus.
        {"round a full circle", {full_circle(20)}, "10", "0", 2 * pi * pi * 20 * 25},
    };
    for (const Case& c : cases) {
        const Path_Result r = tube(c.path, c.outer, c.inner);
        ASSERT_EQ(r.status, 0) << c.what;
        ASSERT_EQ(r.count, 1) << c.what;
        EXPECT_EQ(name_of(r.feature).rfind(std::string(NX_TUBE_NAME) + "(", 0), 0u) << c.what;
        const tag_t body = body_of(r.feature);
        EXPECT_EQ(body_type(body), NX_BODY_TYPE_SOLID) << c.what;
        EXPECT_NEAR(volume(body), c.volume, c.volume * 2e-3) << c.what;
        tag_t found = NULL_TAG;
        // Asks the way back as well, from the body to the feature that made it.
        EXPECT_EQ(UF_MODL_ask_object_feat(body, &found), 0);
        EXPECT_EQ(found, r.feature) << c.what;
    }
}

// In an inch part the diameter and path are inches: a rod of diameter 1 along 10.
TEST_F(NxPathSweeps, AnInchPartsTubeIsMeasuredInInches)
{
    new_part("inch.prt", UF_PART_ENGLISH);
    const Path_Result r = tube({line({0, 0, 0}, {10, 0, 0})}, "1", "0");
    ASSERT_EQ(r.status, 0);
    const double cubic_inch = 25.4 * 25.4 * 25.4; // mm3
    // The radius is 0.5, so the area is 0.25 pi and the rod along 10 holds 2.5 pi cubic inches.
    // Reading the diameter as a radius would give four times as much.
    EXPECT_NEAR(volume(body_of(r.feature)), pi * 0.25 * 10 * cubic_inch,
                2.5 * pi * cubic_inch * 2e-3);
}

TEST_F(NxPathSweeps, TubeRefusalsAndScriptedCount)
{
    const tag_t path = line({0, 0, 0}, {100, 0, 0});
    // In order: no wall between equal diameters, no outer diameter, a negative inner one, and an
    // inner one larger than the outer.
    for (const auto& [outer, inner] : {std::pair{"10", "10"}, std::pair{"0", "0"},
                                       std::pair{"10", "-2"}, std::pair{"10", "12"}}) {
        const Path_Result r = tube({path}, outer, inner);
        EXPECT_EQ(r.status, NX_status_bad_value) << outer << " / " << inner;
        EXPECT_EQ(r.count, 0);
    }
    EXPECT_EQ(feature_count(part_), 0);
    // The calls below need signs and null arguments that the helper does not let through, so they
    // go straight to the function.
    uf_list_p_t p = list_of({path}), features = nullptr;
    char* limits[2] = {const_cast<char*>("10"), const_cast<char*>("0")};
    EXPECT_EQ(UF_MODL_create_tube(p, limits, UF_NEGATIVE, &features), NX_status_not_built);
    EXPECT_EQ(features, nullptr);
    EXPECT_EQ(UF_MODL_create_tube(p, nullptr, UF_NULLSIGN, &features), NX_status_null_argument);
    // A missing path counts as a bad value, while missing limits are reported as a null argument.
    EXPECT_EQ(UF_MODL_create_tube(nullptr, limits, UF_NULLSIGN, &features), NX_status_bad_value);
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_tube=answer:2@1"), 0);
    ASSERT_EQ(UF_MODL_create_tube(p, limits, UF_NULLSIGN, &features), 0);
    int count = 0;
    EXPECT_EQ(UF_MODL_ask_list_count(features, &count), 0);
    EXPECT_EQ(count, 2);
    // The scripted count of 2 comes with a single feature in the part, and the refusals before it
    // have added nothing.
    EXPECT_EQ(feature_count(part_), 1);
    UF_MODL_delete_list(&features);
    UF_MODL_delete_list(&p);
}

TEST_F(NxPathSweeps, AnEditedDiameterReplaysTheTube)
{
    const Path_Result r = tube({line({0, 0, 0}, {100, 0, 0})}, "d=10", "0");
    ASSERT_EQ(r.status, 0);
    const tag_t body = body_of(r.feature);
    // Doubling the diameter makes the radius 10 and the volume 100 pi x 100 = 10000 pi, four times
    // that of the first tube.
    ASSERT_EQ(UF_MODL_edit_exp("d=20"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    EXPECT_EQ(body_of(r.feature), body);
    EXPECT_NEAR(volume(body), 10000 * pi, 10000 * pi * 2e-3);
    // A diameter the tube cannot take fails the replay and keeps the model as it was.
    ASSERT_EQ(UF_MODL_edit_exp("d=0"), 0);
    // The update reports the failure, not the edit before it. The body is then measured through
    // its old tag, so it must have survived the failed replay with its size.
    EXPECT_EQ(UF_MODL_update(), NX_status_bad_value);
    EXPECT_NEAR(volume(body), 10000 * pi, 10000 * pi * 2e-3);
}

// --- Free-form sweeps.
TEST_F(NxPathSweeps, AFreeFormSweepGivesABodyWhoseFeatureFindsIt)
{
    struct Case {
        const char* what;
        std::vector<std::vector<tag_t>> guides;
        double volume;
    };
    // The square's area is 100, so the line of 60 gives 6000. In the last case the strings are 30
    // and 90 long, and 3000 shows that the first was followed.
    const Case cases[] = {
        {"along a line", {{line({0, 0, 0}, {0, 0, 60})}}, 6000},
        // Kept level along the arc the square rises 20: area x rise (turned with the arc it
        // would be Pappus's 1000 pi).
        {"level along the arc", {{quarter_arc()}}, 2000},
        {"the first guide string only",
         {{line({0, 0, 0}, {0, 0, 30})}, {line({0, 0, 0}, {0, 0, 90})}},
         3000},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so its lists are freed before the next sweep begins.
        Free_Form sweep(c.guides, square());
        tag_t body = NULL_TAG;
        ASSERT_EQ(sweep.create(&body), 0) << c.what;
        EXPECT_EQ(body_type(body), NX_BODY_TYPE_SOLID) << c.what;
        EXPECT_NEAR(volume(body), c.volume, c.volume * 2e-3) << c.what;
        tag_t feature = NULL_TAG;
        ASSERT_EQ(UF_MODL_ask_object_feat(body, &feature), 0);
        EXPECT_EQ(name_of(feature).rfind(std::string(NX_SWEEP_NAME) + "(", 0), 0u) << c.what;
        EXPECT_EQ(body_of(feature), body) << c.what;
    }
    // An open section gives a sheet.
    Free_Form open({{line({0, 0, 0}, {0, 0, 60})}}, {line({0, 0, 0}, {10, 0, 0})});
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(open.create(&sheet), 0);
    // The sweep was still asked for a solid, so it is the open section that decides the body's
    // type here.
    EXPECT_EQ(body_type(sheet), NX_BODY_TYPE_SHEET);
}

TEST_F(NxPathSweeps, FreeFormMethodsNotBuiltAreRefused)
{
    const tag_t guide = line({0, 0, 0}, {0, 0, 60});
    const std::vector<tag_t> profile = square();
    // Each case changes one setting of a sweep that would otherwise be made. The lambdas capture
    // nothing, so they fit a plain function pointer. A method that is not supported answers not
    // built, while a zero direction or tolerance and counts that cannot fit are bad values. The
    // section has four ids, so a count of 40 points far past them.
    struct Case {
        const char* what;
        void (*spoil)(Free_Form&);
        int status;
    } cases[] = {
        {"another orientation method",
         [](Free_Form& f) { f.orientation.method = NX_SWEEP_ORIENT_VECTOR - 1; },
         NX_status_not_built},
        {"no direction", [](Free_Form& f) { f.orientation.value[2] = 0; }, NX_status_bad_value},
        {"scaled by 2", [](Free_Form& f) { f.scaling.value[0] = 2; }, NX_status_not_built},
        {"another scaling", [](Free_Form& f) { f.scaling.method = NX_SWEEP_SCALE_CONSTANT + 2; },
         NX_status_not_built},
        {"another alignment", [](Free_Form& f) { f.alignment = NX_SWEEP_ALIGN_PARAMETER + 1; },
         NX_status_not_built},
        {"a sheet body type", [](Free_Form& f) { f.body_type = NX_SWEEP_BODY_SOLID - 1; },
         NX_status_not_built},
        {"a tolerance of 0", [](Free_Form& f) { f.tolerances[1] = 0; }, NX_status_bad_value},
        {"a method's string", [](Free_Form& f) { f.scaling.s_curve = &f.spine; },
         NX_status_not_built},
        {"a spine", [](Free_Form& f) { make_strings({{f.guide.id[0]}}, &f.spine); },
         NX_status_not_built},
        {"a direction of 0", [](Free_Form& f) { f.guide.dir[0] = 0; }, NX_status_bad_value},
        {"a count past the ids", [](Free_Form& f) { f.section.string[0] = 40; },
         NX_status_bad_value},
        {"a negative count of strings", [](Free_Form& f) { f.guide.num = -1; },
         NX_status_bad_value},
        {"a string of no objects", [](Free_Form& f) { f.guide.string[0] = 0; },
         NX_status_bad_value},
    };
    for (const Case& c : cases) {
        Free_Form sweep({{guide}}, profile);
        c.spoil(sweep);
        // Starts away from NULL_TAG, so the check below shows that a refused sweep clears the
        // caller's tag.
        tag_t body = 7;
        EXPECT_EQ(sweep.create(&body), c.status) << c.what;
        EXPECT_EQ(body, NULL_TAG) << c.what;
    }
    EXPECT_EQ(feature_count(part_), 0);
}

TEST_F(NxPathSweeps, FreeFormListsOfTheCallersOwnArraysAndNullsAreRefused)
{
    const tag_t guide = line({0, 0, 0}, {0, 0, 60});
    // A list whose arrays are the caller's own: its length cannot be trusted.
    Free_Form sweep({{guide}}, square());
    // The counts agree with the ids, one string of one line, so it is where the arrays come from
    // that gets the list refused.
    int counts[1] = {1}, dirs[1] = {1};
    tag_t ids[1] = {guide};
    UF_STRING_s own;
    own.num = 1, own.string = counts, own.dir = dirs, own.id = ids;
    tag_t body = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_sweep(&own, &sweep.section, &sweep.spine, &sweep.orientation,
                                   &sweep.scaling, &sweep.alignment, &sweep.interpolation,
                                   &sweep.body_type, UF_NULLSIGN, sweep.tolerances, &body),
              NX_status_bad_value);
    // The same list with a sign that is not built answers not built, so the sign is judged before
    // the lists are.
    EXPECT_EQ(UF_MODL_create_sweep(&own, &sweep.section, &sweep.spine, &sweep.orientation,
                                   &sweep.scaling, &sweep.alignment, &sweep.interpolation,
                                   &sweep.body_type, UF_POSITIVE, sweep.tolerances, &body),
              NX_status_not_built);
    // The guide is a good one again, so the missing tolerances are the reason for this refusal.
    EXPECT_EQ(UF_MODL_create_sweep(&sweep.guide, &sweep.section, &sweep.spine, &sweep.orientation,
                                   &sweep.scaling, &sweep.alignment, &sweep.interpolation,
                                   &sweep.body_type, UF_NULLSIGN, nullptr, &body),
              NX_status_null_argument);
    EXPECT_EQ(feature_count(part_), 0);
}

// --- The part file.
std::string describe(tag_t part)
{
    std::ostringstream out;
    tag_t f = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG) {
        char* kind = nullptr;
        nx_feature_kind(f, &kind);
        tag_t body = NULL_TAG;
        UF_MODL_ask_feat_body(f, &body);
        char v[64];
        // Rounded to a whole mm3 so that texts from two processes can be compared: the rod's 2500
        // pi, about 7853.98, prints as 7854.
        std::snprintf(v, sizeof v, "%.0f", body == NULL_TAG ? 0.0 : volume(body));
        // Five characters keep the word SWEEP or CABLE and drop the bracketed part of the name
        // after it.
        out << (kind == nullptr ? "?" : kind) << " " << name_of(f).substr(0, 5) << " volume " << v
            << "\n";
        UF_free(kind);
    }
    return out.str();
}

class NxPathSweepsRecords : public NxPathSweeps {
protected:
    // The order matters: the free-form sweep comes last, so its record is the third sweep_path
    // line, which the damage tests look for. Its section stays at the origin while its guide
    // starts at y = 100, so the two need not touch.
    void make_sweeps()
    {
        ASSERT_EQ(path_extrusion(square(), {line({0, 0, 0}, {0, 0, 100})}).status, 0);
        ASSERT_EQ(tube({line({100, 0, 0}, {200, 0, 0})}, "10", "0").status, 0);
        Free_Form sweep({{line({0, 100, 0}, {0, 100, 60})}}, square());
        tag_t body = NULL_TAG;
        ASSERT_EQ(sweep.create(&body), 0);
    }
    // Saves and closes the part, so part_ must not be used after this; the tests go on with the
    // text.
    std::string saved_text()
    {
        make_sweeps();
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("sweeps.prt"));
    }
};

TEST(NxPathSweepsRecordsChild, DescribesThePartItIsGiven)
{
    // Runs in the child process, and describe() yields the text that the parent compares with its
    // own.
    nx_test::describe_in_child("NxPathSweepsRecords", describe);
}

TEST_F(NxPathSweepsRecords, SweepsReopenInAnotherProcessWithTheirBodies)
{
    make_sweeps();
    // Described before the part is saved and closed, as the bodies are gone from this process
    // afterwards.
    const std::string expected = describe(part_);
    char rod[64];
    // Uses the same format as describe(), so the rod's volume is rounded in the same way on both
    // sides.
    std::snprintf(rod, sizeof rod, "%.0f", 2500 * pi);
    EXPECT_EQ(expected, std::string("SWP104 SWEEP volume 10000\nSWP104 CABLE volume ") + rod +
                            "\nSWP104 SWEEP volume 6000\n");
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string text = quillon_test::read_all(path("sweeps.prt"));
    EXPECT_NE(text.find("sweep_path of=@"), std::string::npos);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    EXPECT_EQ(nx_test::reopened_in_child("NxPathSweepsRecordsChild", path("sweeps.prt"),
                                         path("child.txt")),
              expected);
}

TEST_F(NxPathSweepsRecords, AWallReopensInAnotherProcessFromItsOffsetTexts)
{
    // The offsets 1 and -1 give squares of 12 and 8, so the wall holds (144 - 64) x 100 = 8000.
    // The larger offset comes first, and both are expressions that the child has to evaluate anew.
    ASSERT_EQ(path_extrusion(square(), {line({0, 0, 0}, {0, 0, 100})}, "w=1", "v=-1").status, 0);
    const std::string expected = describe(part_);
    EXPECT_EQ(expected, "SWP104 SWEEP volume 8000\n");
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    EXPECT_EQ(nx_test::reopened_in_child("NxPathSweepsRecordsChild", path("sweeps.prt"),
                                         path("child.txt")),
              expected);
}

TEST_F(NxPathSweepsRecords, DamagedSweepRecordsRefuseTheFileNamingTheirLine)
{
    const std::string good = saved_text();
    // The free-form sweep's record: the third sweep_path line.
    size_t at = 0;
    // The newline in the search ties each match to the start of a line, and starting one past the
    // last match moves on to the next record.
    for (int i = 0; i < 3; ++i) at = good.find("\nsweep_path ", at + 1);
    ASSERT_NE(at, std::string::npos) << good;
    // Moves from the newline to the first character of the record, so that `record` and the
    // spliced texts keep the line break before it.
    ++at;
    const size_t end = good.find('\n', at);
    const std::string record = good.substr(at, end - at);
    const int line_no = static_cast<int>(std::count(good.begin(), good.begin() + at, '\n')) + 1;
    // Returns a changed copy and leaves the record alone, so the cases do not build on one
    // another. A text that is not found is reported as a failure.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string r = record;
        const size_t p = r.find(from);
        EXPECT_NE(p, std::string::npos) << from << " in " << record;
        return p == std::string::npos ? r : r.replace(p, from.size(), to);
    };
    struct Case {
        std::string record;
        std::string reason;
        // Stays 0 when the fault is in the edited line itself. The repeated record has 1, because
        // the second copy, one line further down, is the one refused.
        int line = 0; // past the record's own
    };
    // The record has form 1, one guide string and a section string of four curves. A count of 5
    // therefore disagrees with the ids, and 99999999999 does not fit a 32-bit integer. The
    // settings must be three numbers, and the minus sign makes the first tolerance negative.
    const Case cases[] = {
        {with("form=1", "form=9"), "unknown sweep form"},
        {with("form=1", "form=3"), "strings of the wrong number for the form"},
        {with("form=1", "form=2"), "a sweep_path whose feature keeps other texts or values"},
        {with("section=4", "section=5"), "strings that do not count the objects"},
        {with("guide_dirs=1", "guide_dirs=0"), "a string count or direction out of range"},
        {with("guide=1", "guide=99999999999"), "bad value of field \"guide\""},
        {with("settings=1,2,1", "settings=1,2"), "bad value of field \"settings\""},
        {with("scaling=1,0,0", "scaling=1,0,99999"), "@99999 names no object"},
        {with("tolerances=", "tolerances=-"), "a tolerance not above 0"},
        {with("orientation=2,", "orientation=3,"), "an orientation method other than a vector"},
        {record + "\n" + record, "a second sweep_path of the feature", 1},
    };
    for (const Case& k : cases) {
        const std::string text = good.substr(0, at) + k.record + good.substr(end);
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << k.record;
        EXPECT_EQ(part, NULL_TAG);
        // The line and the reason are looked for separately, because more text can stand between
        // them, such as the record's name.
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line_no + k.line) + ": "),
                  std::string::npos)
            << k.record << ": " << message;
        EXPECT_NE(message.find(k.reason), std::string::npos) << k.record << ": " << message;
    }
    tag_t part = NULL_TAG;
    std::string message;
    // The untouched text has to load after all the refusals, so they come from the edits and not
    // from the text they started with.
    EXPECT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
}

TEST_F(NxPathSweepsRecords, SweepRecordsOutOfPlaceOrOverOtherObjectsAreRefused)
{
    const std::string good = saved_text();
    size_t at = 0;
    for (int i = 0; i < 3; ++i) at = good.find("\nsweep_path ", at + 1);
    ASSERT_NE(at, std::string::npos) << good;
    ++at;
    const size_t end = good.find('\n', at);
    const std::string record = good.substr(at, end - at);
    // A feature for one of the free-form sweep's curves.
    const std::string feature = "feature id=40 kind=\"SWP104\" inputs=39,";
    const size_t inputs = good.find(feature);
    // The ids 40 and 39 follow from the order and number of objects that make_sweeps creates.
    // Adding a curve or a sweep there shifts them, and this check then stops the test.
    ASSERT_NE(inputs, std::string::npos) << good;
    std::string not_curve = good;
    // Points the curve's feature at object 6, which the loader must find to be no curve when it
    // resolves the sweep.
    not_curve.replace(inputs, feature.size(), "feature id=40 kind=\"SWP104\" inputs=6,");
    tag_t none = 7;
    std::string why;
    EXPECT_EQ(nx_load_part_text(not_curve.data(), not_curve.size(), "nc.prt", &none, &why),
              NX_status_file_damaged);
    EXPECT_NE(why.find("a sweep along a path of @6, no curve"), std::string::npos) << why;
    // The record moved before its feature's feature_model.
    const size_t model = good.rfind("\nfeature_model ", at) + 1;
    // Puts the text together from four pieces: all before the feature_model line, the sweep
    // record, the lines from feature_model up to the record's old place, and the rest. Skipping
    // one past `end` drops the old line's break, so no empty line is left.
    const std::string early = good.substr(0, model) + record + "\n" +
                              good.substr(model, at - model) + good.substr(end + 1);
    tag_t part = 7;
    std::string message;
    EXPECT_EQ(nx_load_part_text(early.data(), early.size(), "early.prt", &part, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("a sweep_path before its feature's feature_model"), std::string::npos)
        << message;
}

} // namespace

namespace {

// The unnamed namespace opened again here is the same one within this source file, so the fixture
// class and describe() are in reach.
TEST_F(NxPathSweepsRecords, ThePathSweepFuzzSeedsLoadOrAreRefused)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "path_sweeps.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "path_sweeps.prt", &part, &message), 0)
        << message;
    char rod[64];
    std::snprintf(rod, sizeof rod, "%.0f", 2500 * pi);
    // The seed holds the same three sweeps as make_sweeps() builds, so a change to those sizes
    // needs a new seed.
    EXPECT_EQ(describe(part), std::string("SWP104 SWEEP volume 10000\nSWP104 CABLE volume ") + rod +
                                  "\nSWP104 SWEEP volume 6000\n");
    // Its damaged twin: the tube's guide string counts two curves, the tube has one.
    const std::string damaged = quillon_test::read_all(dir + "path_sweeps_bad_count.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_EQ(other, NULL_TAG);
    // The line number belongs to the stored seed, so writing that file anew can move it.
    EXPECT_NE(message.find("bad.prt: line 59: bad sweep_path: strings that do not count the "
                           "objects"),
              std::string::npos)
        << message;
}

} // namespace
