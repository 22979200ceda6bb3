// What the history reader asks of the features the creators made: placement, parameters as
// expression texts, the expressions of a feature and of the part, parent and child features,
// and reference parents with their descriptions; the same after the part is reopened in
// another process.
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Needed for one conversion, the cone angle expected in degrees from std::atan, which answers in
// radians.
constexpr double pi = 3.14159265358979323846;

// The lengths are expression texts, not numbers: "100" is a plain size, "len=100" also makes a
// named expression and "side" refers to one that exists. The casts are there because the call
// takes char*. A failed creation is reported through EXPECT_EQ and the test goes on, with whatever
// tag the call left, NULL_TAG to begin with.
tag_t block_at(double x, double y, double z, const char* dx, const char* dy, const char* dz,
               int sign = UF_NULLSIGN)
{
    double corner[3] = {x, y, z};
    char* lengths[3] = {const_cast<char*>(dx), const_cast<char*>(dy), const_cast<char*>(dz)};
    tag_t feature = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(sign, corner, lengths, &feature), 0);
    return feature;
}

// Height comes before diameter here, the reverse of UF_MODL_ask_cylinder_parms, which answers
// diameter first; both are texts, so swapping them compiles. The direction need not have unit
// length, as the placement test passes (0, 0, 2). A sign such as UF_NEGATIVE makes the cylinder
// cut the body that is there rather than stand as a body of its own.
tag_t cylinder_at(double x, double y, double z, const char* height, const char* diameter, double dx,
                  double dy, double dz, int sign = UF_NULLSIGN)
{
    double origin[3] = {x, y, z}, direction[3] = {dx, dy, dz};
    tag_t feature = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_cyl1(sign, origin, const_cast<char*>(height),
                                  const_cast<char*>(diameter), direction, &feature),
              0);
    return feature;
}

tag_t body_of(tag_t feature)
{
    tag_t body = NULL_TAG;
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    return body;
}

// A failing query gives "?" instead of failing the test, so describe can still print a line for
// that feature. The name is copied before UF_free releases the text the query handed out.
std::string feature_name(tag_t feature)
{
    char* name = nullptr;
    if (UF_MODL_ask_feat_name(feature, &name) != 0) return "?";
    std::string out = name;
    UF_free(name);
    return out;
}

// Takes over a text handed out by a query: it is copied and freed here, so the caller's pointer
// dangles afterwards and must not be passed twice. A null text becomes "(null)", since building a
// std::string from a null pointer is undefined, and the mismatch then reads clearly in the
// failure.
std::string taken(char* text)
{
    std::string out = text == nullptr ? "(null)" : text;
    UF_free(text);
    return out;
}

// The array counterpart of taken. A null array with a count of 0 gives an empty vector, because
// adding 0 to a null pointer is allowed in C++; a null array with any other count is not.
std::vector<tag_t> taken_tags(tag_t* tags, int count)
{
    std::vector<tag_t> out(tags, tags + count);
    UF_free(tags);
    return out;
}

struct Relatives {
    std::vector<tag_t> parents, children;
};

// One query answers both directions. The counts start at 0 and the arrays at null, so a call that
// fails without writing its outputs gives two empty vectors on top of the reported status.
Relatives relatives_of(tag_t feature)
{
    int np = 0, nc = 0;
    tag_t *p = nullptr, *c = nullptr;
    EXPECT_EQ(UF_MODL_ask_feat_relatives(feature, &np, &p, &nc, &c), 0);
    return {taken_tags(p, np), taken_tags(c, nc)};
}

// The defaulted equality lets EXPECT_EQ compare whole vectors of references, and the stream
// operator lets it print them when they differ. The quotes make leading and trailing blanks
// visible, which matter in these texts. Tests fill it by braces, so tag before text is part of the
// contract.
struct Reference {
    tag_t parent;
    std::string text;
    bool operator==(const Reference&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Reference& r)
    {
        return out << r.parent << " '" << r.text << "'";
    }
};

// The query takes an array of features; the address of the one tag serves as an array of length 1.
// It answers two parallel arrays of count entries, one of parents and one of texts.
std::vector<Reference> references_of(tag_t feature)
{
    tag_t* parents = nullptr;
    char** texts = nullptr;
    int count = 0;
    EXPECT_EQ(UF_MODL_ask_references_of_features(&feature, 1, &parents, &texts, &count), 0);
    std::vector<Reference> out;
    for (int i = 0; i < count; ++i) out.push_back({parents[i], texts[i]});
    // The loop has copied each text into a std::string by now, so both arrays can go. The strings
    // need UF_free_string_array, which frees each text as well as the array holding them.
    UF_free_string_array(count, texts);
    UF_free(parents);
    return out;
}

// Turns tags into texts such as "len=100" and keeps their order, so comparing the result checks
// content and order together.
std::vector<std::string> expression_texts(const std::vector<tag_t>& tags)
{
    std::vector<std::string> out;
    for (tag_t t : tags) {
        char* text = nullptr;
        EXPECT_EQ(UF_MODL_ask_exp_tag_string(t, &text), 0);
        out.push_back(taken(text));
    }
    return out;
}

std::vector<std::string> feature_expressions(tag_t feature)
{
    int count = 0;
    tag_t* tags = nullptr;
    EXPECT_EQ(UF_MODL_ask_exps_of_feature(feature, &count, &tags), 0);
    return expression_texts(taken_tags(tags, count));
}

// The ends of an edge (start, end), or the box of a face.
bool extent_of(tag_t t, bool face, double out[6])
{
    // For a face the six numbers are the lowest corner followed by the highest, which is why
    // callers give the expected box in that order.
    if (face) return UF_MODL_ask_bounding_box(t, out) == 0;
    UF_EVAL_p_t eval = nullptr;
    if (UF_EVAL_initialize(t, &eval) != 0) return false;
    double limits[2], derivative[3];
    // The limits must be read first, as they are the parameters at which the two ends are
    // evaluated: the start goes to out[0..2], the end to out[3..5]. The 0 asks for no derivatives.
    // The chain stops at the first failure but still falls through to UF_EVAL_free, so the
    // evaluator is released either way.
    const bool ok = UF_EVAL_ask_limits(eval, limits) == 0 &&
                    UF_EVAL_evaluate(eval, 0, limits[0], out, derivative) == 0 &&
                    UF_EVAL_evaluate(eval, 0, limits[1], out + 3, derivative) == 0;
    UF_EVAL_free(eval);
    return ok;
}

// The body's face whose box is the one given, or its edge from one point to the other in
// either sense (NULL_TAG: none).
tag_t topology_in_box(tag_t body, bool face, const double want[6])
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(face ? UF_MODL_ask_body_faces(body, &list) : UF_MODL_ask_body_edges(body, &list), 0);
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    tag_t found = NULL_TAG;
    // Adds up the absolute differences of the three coordinates, so the 1e-6 bounds their sum and
    // not each one apart.
    const auto near = [](const double* a, const double* b) {
        return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]) < 1e-6;
    };
    // Stops at the first match in list order. Two edges with the same ends, or two faces with the
    // same box, can't be told apart here, so callers should ask for an extent that one item alone
    // has.
    for (int i = 0; i < n && found == NULL_TAG; ++i) {
        tag_t t = NULL_TAG;
        double e[6];
        UF_MODL_ask_list_item(list, i, &t);
        // An item whose extent can't be read is passed over, and e is then not looked at, as it
        // may be only partly filled.
        if (!extent_of(t, face, e)) continue;
        // An edge may run from either end, so it is also compared with its ends swapped. A face is
        // compared one way only, because its box has a fixed corner order.
        if ((near(e, want) && near(e + 3, want + 3)) ||
            (!face && near(e, want + 3) && near(e + 3, want)))
            found = t;
    }
    UF_MODL_delete_list(&list);
    return found;
}

// The caller owns the list and must release it with UF_MODL_delete_list, as suppress and the tests
// do.
uf_list_p_t list_of(std::vector<tag_t> items)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_create_list(&list), 0);
    for (tag_t t : items) EXPECT_EQ(UF_MODL_put_list_item(list, t), 0);
    return list;
}

// Returns the status instead of checking it, so the caller can assert on it, and deletes the list
// whether or not the call succeeded.
int suppress(tag_t feature, bool on)
{
    uf_list_p_t list = list_of({feature});
    const int status = on ? UF_MODL_suppress_feature(list) : UF_MODL_unsuppress_feature(list);
    UF_MODL_delete_list(&list);
    return status;
}

// Brings the features back in one call (a feature suppressed along with its parent comes back
// only with it).
int unsuppress_all(const std::vector<tag_t>& features)
{
    uf_list_p_t list = list_of(features);
    const int status = UF_MODL_unsuppress_feature(list);
    UF_MODL_delete_list(&list);
    return status;
}

// Each test gets its own newly made part "queries.prt", so expressions and features of one test
// don't show up in another's lists. The reopening test relies on that same file name when it hands
// the path to the child process.
class NxFeatureQueries : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("queries.prt");
    }
    tag_t part_ = NULL_TAG;
};

TEST_F(NxFeatureQueries, PlacementIsWhatEachKindWasMadeWith)
{
    const tag_t block = block_at(1, 2, 3, "100", "50", "20");
    // The corner (1, 2, 3) plus the sizes 100, 50 and 20 puts the far corner at (101, 52, 23). The
    // top face is flat, so its box has z = 23 at both corners.
    const double top[6] = {1, 2, 23, 101, 52, 23};
    const tag_t top_face = topology_in_box(body_of(block), true, top);
    ASSERT_NE(top_face, NULL_TAG);
    // The direction has length 2, and the axes given further down have lengths 2 and 3, so the
    // unit vectors expected in the table show that the answer is normalised and not echoed.
    double at[3] = {31, 27, 23}, down[3] = {0, 0, -2};
    tag_t hole = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_simple_hole(at, down, const_cast<char*>("5"), const_cast<char*>("10"),
                                         const_cast<char*>("118"), top_face, NULL_TAG, &hole),
              0);
    const tag_t cylinder = cylinder_at(0, 0, 50, "10", "4", 0, 0, 2);
    // Base diameter first, then top.
    char* diameters[2] = {const_cast<char*>("20"), const_cast<char*>("10")};
    double base[3] = {0, 0, -40}, axis[3] = {3, 0, 0};
    tag_t cone = NULL_TAG;
    ASSERT_EQ(
        UF_MODL_create_cone1(UF_NULLSIGN, base, const_cast<char*>("10"), diameters, axis, &cone),
        0);
    double centre[3] = {-40, -40, -40};
    tag_t sphere = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, const_cast<char*>("8"), &sphere), 0);
    // The hole turned half about the block's centre line (x = 51, y = 27), and copied 20 along X.
    uf_list_p_t holes = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&holes), 0);
    ASSERT_EQ(UF_MODL_put_list_item(holes, hole), 0);
    // The axis passes through y = 27, the hole's own y, so half a turn takes x = 31 to 2 * 51 - 31
    // = 71 and leaves y as it was.
    double axis_point[3] = {51, 27, 0}, up[3] = {0, 0, 3};
    tag_t circular = NULL_TAG, linear = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_circular_iset(NX_ISET_METHOD_GENERAL, axis_point, up,
                                           const_cast<char*>("2"), const_cast<char*>("180"), holes,
                                           &circular),
              0);
    // The texts run in pairs, number then spacing: 2 along X at 20, and 1 along Y at 0.
    ASSERT_EQ(UF_MODL_create_linear_iset(NX_ISET_METHOD_GENERAL, const_cast<char*>("2"),
                                         const_cast<char*>("20"), const_cast<char*>("1"),
                                         const_cast<char*>("0"), holes, &linear),
              0);
    UF_MODL_delete_list(&holes);
    // Each set's members: instance [0] at the original place, then the copy.
    const auto members_of = [](tag_t set) {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_instance(set, &list), 0);
        std::vector<tag_t> members(2, NULL_TAG);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(UF_MODL_ask_list_item(list, i, &members[i]), 0);
        UF_MODL_delete_list(&list);
        return members;
    };
    const std::vector<tag_t> turned = members_of(circular), moved = members_of(linear);
    // Example for y: with x = (0, 0, 1) the axes X and Y are equally far from it and X is
    // expected, giving (1, 0, 0); with the cone's x = (1, 0, 0) it is Y. Location and direction
    // have separate statuses because a sphere has only the first and a linear set only the second.
    struct Case {
        const char* what;
        tag_t feature;
        int location_status;
        double location[3];
        int direction_status;
        double x[3], y[3]; // y: the axis least along x made square, for a kind made along one axis
    };
    // The turned copy is the telling row: working y out afresh from x = (0, 0, -1) would give (1,
    // 0, 0), while turning the hole's own y by 180 degrees gives (-1, 0, 0). The moved copy keeps
    // (1, 0, 0).
    const Case cases[] = {
        {"block: corner, WCS axes", block, 0, {1, 2, 3}, 0, {1, 0, 0}, {0, 1, 0}},
        {"hole: on its face, into the body, a length direction square to it",
         hole,
         0,
         {31, 27, 23},
         0,
         {0, 0, -1},
         {1, 0, 0}},
        {"cylinder: base centre, unit axis", cylinder, 0, {0, 0, 50}, 0, {0, 0, 1}, {1, 0, 0}},
        {"cone: base centre, unit axis", cone, 0, {0, 0, -40}, 0, {1, 0, 0}, {0, 1, 0}},
        {"sphere: centre, no direction",
         sphere,
         0,
         {-40, -40, -40},
         NX_status_no_feature_direction,
         {},
         {}},
        {"circular set: axis point, unit axis", circular, 0, {51, 27, 0}, 0, {0, 0, 1}, {1, 0, 0}},
        {"instance [0]: the hole's own placement",
         turned[0],
         0,
         {31, 27, 23},
         0,
         {0, 0, -1},
         {1, 0, 0}},
        {"the copy turned half about x = 51, y = 27: the hole's placement turned",
         turned[1],
         0,
         {71, 27, 23},
         0,
         {0, 0, -1},
         {-1, 0, 0}},
        {"the copy 20 along X: the hole's placement moved",
         moved[1],
         0,
         {51, 27, 23},
         0,
         {0, 0, -1},
         {1, 0, 0}},
        {"linear set: no location, the WCS axes",
         linear,
         NX_status_no_feature_location,
         {},
         0,
         {1, 0, 0},
         {0, 1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The 9s match no expected coordinate, so a query that reports success without writing its
        // output fails the comparison.
        double location[3] = {9, 9, 9}, x[3] = {9, 9, 9}, y[3] = {9, 9, 9};
        ASSERT_EQ(UF_MODL_ask_feat_location(k.feature, location), k.location_status);
        if (k.location_status == 0) {
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(location[i], k.location[i], 1e-12);
        }
        ASSERT_EQ(UF_MODL_ask_feat_direction(k.feature, x, y), k.direction_status);
        // A refused direction has no values to compare, so the zeros in that row of the table are
        // not expectations.
        if (k.direction_status != 0) continue;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(x[i], k.x[i], 1e-12);
            EXPECT_NEAR(y[i], k.y[i], 1e-12);
        }
    }
}

TEST_F(NxFeatureQueries, FeaturesWithoutPlacementAndBadCallsAreRefused)
{
    const tag_t block = block_at(0, 0, 0, "100", "50", "20");
    // Runs from z = -5 to 25, so it passes right through the block, which spans 0 to 20, and no
    // tool face lies on a block face.
    const tag_t cylinder = cylinder_at(10, 10, -5, "30", "6", 0, 0, 1);
    int count = 0;
    tag_t* results = nullptr;
    ASSERT_EQ(UF_MODL_subtract_bodies(body_of(block), body_of(cylinder), &count, &results), 0);
    UF_free(results);
    // A Boolean is its tool's child only.
    const Relatives tool_relatives = relatives_of(cylinder);
    // The subtraction answers the resulting bodies and not the feature it made, so the Boolean is
    // reached as the tool's one child. The size must be asserted before element 0 is read.
    ASSERT_EQ(tool_relatives.children.size(), 1u);
    const tag_t meta = tool_relatives.children[0];
    EXPECT_TRUE(relatives_of(block).children.empty());
    double v[3], w[3];
    EXPECT_EQ(UF_MODL_ask_feat_direction(meta, v, w), NX_status_no_feature_direction);
    EXPECT_EQ(UF_MODL_ask_feat_location(meta, v), NX_status_no_feature_location);
    EXPECT_EQ(UF_MODL_ask_feat_location(block, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_feat_direction(block, v, nullptr), NX_status_null_argument);
    EXPECT_NE(UF_MODL_ask_feat_location(body_of(block), v), 0) << "a body is no feature";
    EXPECT_NE(UF_MODL_ask_feat_direction(NULL_TAG, v, w), 0);
    // A feature made as data keeps no placement, whatever its kind's name.
    const double values[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The spec holds a pointer to values and not a copy, so the array has to outlive the
    // nx_create_feature call.
    Nx_Feature_Spec spec;
    spec.kind = "BLOCK";
    spec.parameters = values;
    spec.parameter_count = 9;
    tag_t data = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &data), 0);
    EXPECT_EQ(UF_MODL_ask_feat_location(data, v), NX_status_no_feature_location);
    EXPECT_EQ(UF_MODL_ask_feat_direction(data, v, w), NX_status_no_feature_direction);
    char* sizes[3] = {};
    // The kind's name "BLOCK" is not enough: without the lengths a block creator records, the
    // feature is refused as a wrong type.
    EXPECT_EQ(UF_MODL_ask_block_parms(data, NX_PARMS_EDIT, sizes), NX_status_wrong_type);
}

TEST_F(NxFeatureQueries, ParametersAnswerTheirExpressionTexts)
{
    tag_t given = NULL_TAG;
    // Must exist before the block is made, because the block's third length is the bare name
    // "side".
    ASSERT_EQ(UF_MODL_create_exp_tag("side=20", &given), 0);
    // Three ways to give a length: a new expression, a new expression with blanks around the sign,
    // and the name of an existing one.
    const tag_t block = block_at(0, 0, 0, "len=100", "wid = 50", "side");
    const tag_t cylinder = cylinder_at(0, 0, 0, "h=50", "20", 0, 0, 1);
    char* diameters[2] = {const_cast<char*>("base=20"), const_cast<char*>("top=10")};
    double origin[3] = {0, 0, 200}, axis[3] = {0, 0, 1};
    tag_t cone = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, const_cast<char*>("ch=10"), diameters, axis,
                                   &cone),
              0);
    double centre[3] = {0, 0, -100};
    tag_t sphere = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, const_cast<char*>("sd=12.5"), &sphere),
              0);

    char* sizes[3] = {};
    ASSERT_EQ(UF_MODL_ask_block_parms(block, NX_PARMS_EDIT, sizes), 0);
    // A bare name answers the expression it names; blanks go as the expression dropped them.
    EXPECT_EQ(taken(sizes[0]), "len=100");
    EXPECT_EQ(taken(sizes[1]), "wid=50");
    EXPECT_EQ(taken(sizes[2]), "side=20");
    char *diameter = nullptr, *height = nullptr;
    ASSERT_EQ(UF_MODL_ask_cylinder_parms(cylinder, NX_PARMS_EDIT, &diameter, &height), 0);
    // A plain number has no expression of its own: it answers as given.
    EXPECT_EQ(taken(diameter), "20");
    EXPECT_EQ(taken(height), "h=50");
    char *b = nullptr, *t = nullptr, *h = nullptr, *angle = nullptr;
    ASSERT_EQ(UF_MODL_ask_cone_parms(cone, NX_PARMS_EDIT, &b, &t, &h, &angle), 0);
    EXPECT_EQ(taken(b), "base=20");
    EXPECT_EQ(taken(t), "top=10");
    EXPECT_EQ(taken(h), "ch=10");
    // Radii 10 and 5 over a height of 10: atan(1/2).
    EXPECT_NEAR(std::atof(taken(angle).c_str()), std::atan(0.5) * 180 / pi, 1e-12);
    char* sd = nullptr;
    ASSERT_EQ(UF_MODL_ask_sphere_parms(sphere, NX_PARMS_EDIT, &sd), 0);
    EXPECT_EQ(taken(sd), "sd=12.5");

    // An edited expression answers as it reads now.
    ASSERT_EQ(UF_MODL_edit_exp("len=120"), 0);
    // The pointers in sizes were freed by taken above, so overwriting them leaks nothing; the call
    // hands out three new texts.
    ASSERT_EQ(UF_MODL_ask_block_parms(block, NX_PARMS_EDIT, sizes), 0);
    EXPECT_EQ(taken(sizes[0]), "len=120");
    // These two are not compared again, so they have to be freed by hand; sizes[0] went through
    // taken.
    UF_free(sizes[1]);
    UF_free(sizes[2]);
}

TEST_F(NxFeatureQueries, ParameterQueriesRefuseOtherKindsFlagsAndNullOutputs)
{
    const tag_t block = block_at(0, 0, 0, "100", "50", "20");
    const tag_t cylinder = cylinder_at(0, 0, 0, "50", "20", 0, 0, 1);
    char *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    char* sizes[3] = {};
    struct Case {
        const char* what;
        int status, expected;
    };
    // The calls run while the table is being filled, top to bottom, and share the same output
    // pointers. The checks after the loop therefore cover all these refusals at once.
    const Case cases[] = {
        {"cylinder parms of a block", UF_MODL_ask_cylinder_parms(block, NX_PARMS_EDIT, &a, &b),
         NX_status_wrong_type},
        {"block parms of a cylinder", UF_MODL_ask_block_parms(cylinder, NX_PARMS_EDIT, sizes),
         NX_status_wrong_type},
        {"sphere parms of a block", UF_MODL_ask_sphere_parms(block, NX_PARMS_EDIT, &a),
         NX_status_wrong_type},
        {"cone parms of a cylinder",
         UF_MODL_ask_cone_parms(cylinder, NX_PARMS_EDIT, &a, &b, &c, &d), NX_status_wrong_type},
        {"another edit flag", UF_MODL_ask_cylinder_parms(cylinder, 0, &a, &b), NX_status_bad_value},
        {"no height output", UF_MODL_ask_cylinder_parms(cylinder, NX_PARMS_EDIT, &a, nullptr),
         NX_status_null_argument},
        {"no sizes", UF_MODL_ask_block_parms(block, NX_PARMS_EDIT, nullptr),
         NX_status_null_argument},
        {"a body", UF_MODL_ask_block_parms(body_of(block), NX_PARMS_EDIT, sizes),
         NX_status_wrong_type},
    };
    for (const Case& k : cases) EXPECT_EQ(k.status, k.expected) << k.what;
    // Also covers the row with a null height output: the valid diameter pointer beside it must
    // stay unset when the call is refused.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(sizes[0], nullptr);
}

// Each query is journalled with what it answered, and an injected failure answers its status
// and hands out nothing.
TEST_F(NxFeatureQueries, QueriesAreJournalledAndInjectable)
{
    const tag_t cylinder = cylinder_at(0, 0, 0, "h=50", "d=20", 0, 0, 1);
    // Creating the cylinder passed the text "d=20" as well, so without clearing, the search below
    // could find it in the creation's entry instead of the query's.
    nx_journal_clear();
    char *d = nullptr, *h = nullptr;
    ASSERT_EQ(UF_MODL_ask_cylinder_parms(cylinder, NX_PARMS_EDIT, &d, &h), 0);
    UF_free(d);
    UF_free(h);
    double x[3], y[3];
    ASSERT_EQ(UF_MODL_ask_feat_direction(cylinder, x, y), 0);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_MODL_ask_cylinder_parms"), std::string::npos) << journal;
    EXPECT_NE(journal.find("d=20"), std::string::npos) << journal;
    EXPECT_NE(journal.find("UF_MODL_ask_feat_direction"), std::string::npos) << journal;
    // Each rule names a function, the status it is to answer and, after the @, which use fails; a
    // semicolon separates rules.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_cylinder_parms=ifail:947048@1;"
                               "UF_MODL_ask_exps_of_feature=ifail:947048@1"),
              0);
    // Both pointers were freed above and still hold the old addresses. Only after this reset do
    // the null checks show that the failing call handed out nothing.
    d = h = nullptr;
    EXPECT_EQ(UF_MODL_ask_cylinder_parms(cylinder, NX_PARMS_EDIT, &d, &h), 947048);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(h, nullptr);
    int count = -1;
    tag_t* tags = nullptr;
    EXPECT_EQ(UF_MODL_ask_exps_of_feature(cylinder, &count, &tags), 947048);
    EXPECT_EQ(tags, nullptr);
    // Only the first use fails.
    EXPECT_EQ(feature_expressions(cylinder), (std::vector<std::string>{"h=50", "d=20"}));
}

TEST_F(NxFeatureQueries, ExpressionsOfAFeatureAndOfThePartInCreationOrder)
{
    // Starts at -1 so that the 0 expected for a part without expressions must have been written by
    // the query.
    int count = -1;
    tag_t* tags = nullptr;
    ASSERT_EQ(UF_MODL_ask_exps_of_part(part_, &count, &tags), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(tags, nullptr);
    tag_t early = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("early=7", &early), 0);
    // The plain "20" makes no expression, so this block of three lengths lists only two.
    const tag_t block = block_at(0, 0, 0, "len=100", "20", "wid=50");
    // The cylinder's height uses the block's expression; its diameter is its own.
    const tag_t cylinder = cylinder_at(0, 0, 0, "len", "dia=early*2", 0, 0, 1);
    EXPECT_EQ(feature_expressions(block), (std::vector<std::string>{"len=100", "wid=50"}));
    // The expression early, used inside dia's formula, is not listed: the list holds what the
    // feature's parameters name directly. The formula is answered as written, not as its value 14.
    EXPECT_EQ(feature_expressions(cylinder), (std::vector<std::string>{"len=100", "dia=early*2"}));
    ASSERT_EQ(UF_MODL_ask_exps_of_part(part_, &count, &tags), 0);
    // len is used by two features and yet appears once, at the place of its creation.
    EXPECT_EQ(expression_texts(taken_tags(tags, count)),
              (std::vector<std::string>{"early=7", "len=100", "wid=50", "dia=early*2"}));
    EXPECT_EQ(UF_MODL_ask_exps_of_part(block, &count, &tags), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_exps_of_feature(part_, &count, &tags), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_exps_of_feature(block, nullptr, &tags), NX_status_null_argument);
}

// Parents are the features a feature's inputs stand for; children the reverse, in creation
// order. A blend has its block, a Boolean its target's and tool's features (the tool's body
// used up), a signed primitive its target's, a hole the body it cuts.
TEST_F(NxFeatureQueries, RelativesFollowTheInputsToTheFeaturesThatMadeThem)
{
    const tag_t block = block_at(0, 0, 0, "100", "50", "20");
    // The top edge along y = 0, given by its ends (0, 0, 20) and (100, 0, 20). A blend there stays
    // clear of both cylinders, which reach from y = 22 to 28.
    const double top_edge[6] = {0, 0, 20, 100, 0, 20};
    const tag_t edge = topology_in_box(body_of(block), false, top_edge);
    ASSERT_NE(edge, NULL_TAG);
    uf_list_p_t edges = list_of({edge});
    tag_t blend = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_blend(const_cast<char*>("2"), edges, 0, 0, 0, 0, &blend), 0);
    UF_MODL_delete_list(&edges);
    // The two cylinders cut in different ways: this one subtracts itself through its sign, while
    // the next is a separate body that UF_MODL_subtract_bodies removes. They stand 60 apart in x,
    // so neither touches the other's hole.
    const tag_t signed_cut = cylinder_at(80, 25, -5, "30", "6", 0, 0, 1, UF_NEGATIVE);
    const tag_t tool = cylinder_at(20, 25, -5, "30", "6", 0, 0, 1);
    int count = 0;
    tag_t* results = nullptr;
    ASSERT_EQ(UF_MODL_subtract_bodies(body_of(block), body_of(tool), &count, &results), 0);
    UF_free(results);
    const Relatives of_tool = relatives_of(tool);
    ASSERT_EQ(of_tool.children.size(), 1u);
    const tag_t meta = of_tool.children[0];

    // The bore's face is the signed cylinder's (by its label), in the block's body.
    const double bore[6] = {77, 22, 0, 83, 28, 20};
    const tag_t bore_face = topology_in_box(body_of(block), true, bore);
    ASSERT_NE(bore_face, NULL_TAG);
    uf_list_p_t faces = list_of({bore_face});
    tag_t offset = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_face_offset(const_cast<char*>("0.5"), faces, &offset), 0);
    UF_MODL_delete_list(&faces);
    // Two parents from a single input face: the block for the body it lies in and the signed
    // cylinder for having made the face.
    EXPECT_EQ(relatives_of(offset).parents, (std::vector<tag_t>{block, signed_cut}));
    EXPECT_EQ(relatives_of(signed_cut).children, std::vector<tag_t>{offset});
    EXPECT_EQ(relatives_of(blend).parents, std::vector<tag_t>{block});
    EXPECT_EQ(relatives_of(signed_cut).parents, std::vector<tag_t>{block});
    // The Boolean's target body goes on as its result: the block is no parent of it.
    EXPECT_EQ(relatives_of(meta).parents, std::vector<tag_t>{tool});
    EXPECT_TRUE(relatives_of(meta).children.empty());
    // In creation order, and without the Boolean, although it cut the block's body.
    EXPECT_EQ(relatives_of(block).children, (std::vector<tag_t>{blend, signed_cut, offset}));
    EXPECT_TRUE(relatives_of(block).parents.empty());
}

// A mirror set (inputs the features it mirrors, made objects its members) is a parent of each
// member, after the member's own parents.
TEST_F(NxFeatureQueries, AMirrorSetIsItsMembersParent)
{
    const tag_t block = block_at(0, 0, 0, "100", "50", "20");
    const tag_t body = body_of(block);
    // The member has to be made first, because the set takes its tag as a made object. Both specs
    // point at local variables, which must stay alive until their nx_create_feature call.
    Nx_Feature_Spec spec;
    spec.kind = "MIRROR";
    spec.inputs = &body;
    spec.input_count = 1;
    spec.body = body;
    tag_t member = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &member), 0);
    Nx_Feature_Spec set_spec;
    set_spec.kind = NX_FEATURE_MIRROR_SET;
    set_spec.inputs = &block;
    set_spec.input_count = 1;
    set_spec.objects = &member;
    set_spec.object_count = 1;
    set_spec.body = body;
    tag_t set = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&set_spec, &set), 0);
    // The set comes last although it was made after the member it is a parent of, so a parent is
    // not necessarily an older feature.
    EXPECT_EQ(relatives_of(member).parents, (std::vector<tag_t>{block, set}));
    EXPECT_EQ(relatives_of(set).parents, std::vector<tag_t>{block});
    EXPECT_EQ(relatives_of(set).children, std::vector<tag_t>{member});
    EXPECT_EQ(relatives_of(block).children, (std::vector<tag_t>{member, set}));
}

TEST_F(NxFeatureQueries, CreatorsRecordTheirReferenceParentsWithNxTexts)
{
    const tag_t block = block_at(0, 0, 0, "100", "50", "20");
    // The reference texts end in the name of the source feature, so the expected ones are built
    // from the name asked here and not from a fixed string.
    const std::string block_name = feature_name(block);
    const double top_edge[6] = {0, 0, 20, 100, 0, 20};
    const double top_face[6] = {0, 0, 20, 100, 50, 20};
    // Edge and face are looked up before the chamfer is made: afterwards the edge is consumed and
    // the top face starts at y = 1, so neither would match its box.
    const tag_t edge = topology_in_box(body_of(block), false, top_edge);
    const tag_t face = topology_in_box(body_of(block), true, top_face);
    ASSERT_NE(edge, NULL_TAG);
    ASSERT_NE(face, NULL_TAG);
    uf_list_p_t edges = list_of({edge});
    tag_t chamfer = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_chamfer(NX_CHAMFER_SINGLE_OFFSET, const_cast<char*>("1"),
                                     const_cast<char*>("1"), const_cast<char*>("45"), edges,
                                     &chamfer),
              0);
    UF_MODL_delete_list(&edges);
    double location[3] = {30, 25, 20}, down[3] = {0, 0, -1};
    tag_t hole = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_simple_hole(location, down, const_cast<char*>("5"),
                                         const_cast<char*>("10"), const_cast<char*>("118"), face,
                                         NULL_TAG, &hole),
              0);
    const tag_t signed_cut = cylinder_at(80, 25, -5, "30", "6", 0, 0, 1, UF_NEGATIVE);
    const tag_t tool = cylinder_at(60, 25, -5, "30", "6", 0, 0, 1);
    // Kept from before the subtraction uses the body up, for comparison with the tag the Boolean
    // records.
    const tag_t tool_body = body_of(tool);
    int count = 0;
    tag_t* results = nullptr;
    ASSERT_EQ(UF_MODL_subtract_bodies(body_of(block), tool_body, &count, &results), 0);
    UF_free(results);
    // at(0) throws if the Boolean is missing from the children, which fails the test rather than
    // reading past the end.
    const tag_t meta = relatives_of(tool).children.at(0);

    // The chamfered edge is named while the chamfer consumes it (not alive, as NX's), and is
    // alive again while the chamfer is rolled back.
    const std::vector<Reference> chamfered = {{edge, " Reference Edge  for " + block_name}};
    EXPECT_EQ(references_of(chamfer), chamfered);
    EXPECT_EQ(UF_OBJ_ask_status(edge), NX_OBJ_CONSUMED);
    ASSERT_EQ(suppress(chamfer, true), 0);
    EXPECT_EQ(references_of(chamfer), chamfered);
    EXPECT_EQ(UF_OBJ_ask_status(edge), UF_OBJ_ALIVE);
    // The features built on the block after the chamfer went with it.
    ASSERT_EQ(unsuppress_all({chamfer, hole, signed_cut, meta}), 0);
    EXPECT_EQ(references_of(hole),
              (std::vector<Reference>{{face, "Planar Placement Face  for " + block_name}}));
    // The sign of a primitive gives the text " target" with a leading blank, unlike the "Target
    // Body" of a Boolean or a trim.
    EXPECT_EQ(references_of(signed_cut), (std::vector<Reference>{{body_of(block), " target"}}));
    // The tool body is used up, yet named by its tag, which comes back alive when the Boolean is
    // rolled back.
    const std::vector<Reference> operands = {{body_of(block), "Target Body"},
                                             {tool_body, "Tool Body"}};
    EXPECT_EQ(references_of(meta), operands);
    ASSERT_EQ(suppress(meta, true), 0);
    EXPECT_EQ(references_of(meta), operands);
    ASSERT_EQ(suppress(meta, false), 0);
    // A primitive made without a sign has none.
    EXPECT_EQ(references_of(block).size(), 0u);
    // A trim's plane no feature made: the text without a source.
    const double p1[3] = {0, 0, 15}, p2[3] = {1, 0, 15}, p3[3] = {0, 1, 15};
    tag_t plane = NULL_TAG;
    uf5374(p1, p2, p3, &plane);
    // The call's result is not looked at, so the tag is the sign that a plane was made.
    ASSERT_NE(plane, NULL_TAG);
    tag_t trim = NULL_TAG;
    ASSERT_EQ(UF_MODL_trim_body(body_of(block), plane, 0, &trim), 0);
    EXPECT_EQ(references_of(trim), (std::vector<Reference>{{body_of(block), "Target Body"},
                                                           {plane, " Trim Face  for"}}));
    // The plane is a reference parent but brings in no parent feature, since no feature made it.
    EXPECT_EQ(relatives_of(trim).parents, std::vector<tag_t>{block});
}

// The whole picture of the part's features as the reader asks it, independent of tags.
std::string describe(tag_t part)
{
    std::ostringstream out;
    std::vector<tag_t> features;
    // NULL_TAG starts the cycle and is also what ends it. The features are gathered before any are
    // printed, because name_of needs the full list to recognise a child that comes later.
    for (tag_t f = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG;)
        features.push_back(f);
    // Tags can differ from one process to another, so a feature is written by its name and
    // anything else, such as a target body, by its type number.
    const auto name_of = [&](tag_t t) {
        for (tag_t f : features)
            if (f == t) return feature_name(f);
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        return "object of type " + std::to_string(type);
    };
    for (tag_t f : features) {
        out << name_of(f) << ":";
        double x[3], y[3], l[3];
        // A refused query adds nothing to the line. Numbers print with the stream's default six
        // digits, so a smaller difference after reopening would not show in the comparison.
        if (UF_MODL_ask_feat_location(f, l) == 0)
            out << " at " << l[0] << "," << l[1] << "," << l[2];
        if (UF_MODL_ask_feat_direction(f, x, y) == 0)
            out << " x " << x[0] << "," << x[1] << "," << x[2] << " y " << y[0] << "," << y[1]
                << "," << y[2];
        char* sizes[3] = {};
        char *d = nullptr, *h = nullptr;
        // The features are of mixed kinds, so each parameter query is simply tried and a refusal
        // skipped. The texts are freed by taken as they are printed.
        if (UF_MODL_ask_block_parms(f, NX_PARMS_EDIT, sizes) == 0)
            for (char* s : sizes) out << " '" << taken(s) << "'";
        if (UF_MODL_ask_cylinder_parms(f, NX_PARMS_EDIT, &d, &h) == 0)
            out << " '" << taken(d) << "' '" << taken(h) << "'";
        // The three lists keep the order in which they were answered, so a reopened part that
        // answers the same entries in another order fails the test.
        for (const std::string& e : feature_expressions(f)) out << " exp " << e;
        const Relatives r = relatives_of(f);
        for (tag_t p : r.parents) out << " parent " << name_of(p);
        for (tag_t c : r.children) out << " child " << name_of(c);
        for (const Reference& ref : references_of(f))
            out << " ref " << name_of(ref.parent) << " '" << ref.text << "'";
        out << "\n";
    }
    return out.str();
}

TEST(NxFeatureQueriesChild, DescribesThePartItIsGiven)
{
    // Passes the same describe the parent process uses, so both texts come from one function and
    // any difference comes from the reopened part.
    nx_test::describe_in_child("NxFeatureQueries", describe);
}

TEST_F(NxFeatureQueries, ABlockLessCylindersReopensInAnotherProcessWithTheSameAnswers)
{
    const tag_t block = block_at(0, 0, 0, "len=100", "50", "20");
    cylinder_at(80, 25, -5, "30", "d=6", 0, 0, 1, UF_NEGATIVE);
    const tag_t tool = cylinder_at(20, 25, -5, "h=30", "6", 0, 0, 1);
    int count = 0;
    tag_t* results = nullptr;
    ASSERT_EQ(UF_MODL_subtract_bodies(body_of(block), body_of(tool), &count, &results), 0);
    UF_free(results);
    const std::string expected = describe(part_);
    // These searches make sure the description holds lengths, references and parents before it is
    // used as the expectation; otherwise two equally poor descriptions would count as a match.
    ASSERT_NE(expected.find("'len=100' '50' '20'"), std::string::npos) << expected;
    ASSERT_NE(expected.find("ref object of type"), std::string::npos) << expected;
    ASSERT_NE(expected.find("parent " + feature_name(tool)), std::string::npos) << expected;
    // Saving has to come before closing, as the child process reads the part from its file.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    // part_ refers to a closed part by now and is not used again. The first argument is the suite
    // name of the child test above, so renaming one means renaming the other.
    EXPECT_EQ(
        nx_test::reopened_in_child("NxFeatureQueriesChild", path("queries.prt"), path("child.txt")),
        expected);
}

} // namespace
