// Sketch dimensions: the dimension kinds as NX types, the datums' associations (a perpendicular
// from a point exchanged, tangents at their parameter), origins of dimensions without text, the
// ZID expression taken over (renamed, or referred to when NX keeps it), the model source code,
// and the drafting preferences each dimension sets.
#include <cmath>
#include <string>
#include <vector>

#include "nx/write/attributes/part_attributes.h"
#include "nx/write/features/sketches/sketch_steps.h"
#include "nx/write/settings/nx_write_run.h"
#include "runtime/settings.h"
#include "tests/nx/write/features/sketch_test_support.h"

namespace {

using sketch_test::Datum;
using sketch_test::has;
using sketch_test::occurrences;
using sketch_test::Sketch_Test;
using sketch_test::Text;

// Uses the same two lines as the constraint tests and can run the dimension step alone inside an
// open sketch. That way a test sees the tag returned for each dimension, which the full pass does
// not hand out.
class Sketch_Dimensions : public Sketch_Test {
protected:
    void SetUp() override
    {
        Sketch_Test::SetUp();
        a_ = add_line(0, 0, 0, 10, 0, 0);
        b_ = add_line(10, 0, 0, 10, 5, 0);
    }

    // The sketch of the geometry with the dimensions, each with an expression "dN=N"; written,
    // constrained, the dimension tags into *dims.
    tag_t dimensioned(const std::vector<int>& geoms, const std::vector<int>& dims,
                      std::vector<tag_t>* out, std::string* text)
    {
        // Expressions are paired with dimensions by position, so the lists must have equal length.
        // Two dimensions get "d1=1" and "d2=2".
        std::vector<int> exps;
        for (size_t i = 0; i < dims.size(); ++i) {
            const std::string e = "d" + std::to_string(i + 1) + "=" + std::to_string(i + 1);
            exps.push_back(add_expression(e.c_str()));
        }
        const int sk = add_sketch({geoms, dims, exps, {}, {}});
        tag_t sketch = NULL_TAG;
        *text = messages([&] {
            EXPECT_EQ(wr_sketch_ug(slots(), count(), sk), 0);
            const double size = sketch_char_size(slots(), count(), sk);
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            // A sketch added without a name is written as SKETCH_ and its gco id. The same text
            // has to be built here, because another name would open a new, empty sketch.
            std::snprintf(name, sizeof name, "SKETCH_%d", sk);
            EXPECT_EQ(UF_SKET_initialize_sketch(name, &sketch), 0);
            // The tags start as 1 so that a dimension that is not made has to be set to NULL_TAG
            // by the step itself.
            out->assign(dims.size(), 1);
            // The step works on the sketch that is open at the time, so it stands between the open
            // above and the terminate below. No bodies are passed, hence the 0 and nullptr.
            create_sketch_dimensions_ug(slots(), count(), sk, sketch, 0, nullptr, size,
                                        out->data());
            UF_SKET_terminate_sketch();
        });
        return sketch;
    }

    // Returns the objects a dimension is tied to, in NX's order, and puts the tag of its
    // expression into *exp. The array is copied and then released, so callers free nothing.
    static std::vector<UF_SKET_dim_object_t> objects_of(tag_t sketch, tag_t dim, tag_t* exp)
    {
        tag_t object = NULL_TAG;
        int n = 0;
        UF_SKET_dim_object_t* o = nullptr;
        EXPECT_EQ(UF_SKET_read_dimensional_constraint(sketch, dim, exp, &object, &n, &o), 0);
        std::vector<UF_SKET_dim_object_t> out(o, o + n);
        UF_free(o);
        return out;
    }

    int a_ = 0, b_ = 0;
};

// Runs supported and unsupported kinds in one sketch. An unsupported kind gives a warning and a
// null tag, and the ones after it are still made.
TEST_F(Sketch_Dimensions, KindsReachNxAsTheirTypesAndUnsupportedOnesAreWarned)
{
    const int arc = add_circle(0, 20, 4);
    struct Case {
        int dim_type, sub_type;
        std::vector<Datum> datums;
        int nx; // 0: not made
        const char* warning;
    };
    // Several ZID sub-types share an NX type: radial 0 and 2 both become a radius, 1 and 3 both a
    // diameter, and linear 2 and 4 both a parallel dimension.
    const std::vector<Case> cases = {
        {DIM2_LINEAR, 0, {{a_}, {b_}}, UF_SKET_horizontal_dim, nullptr},
        {DIM2_LINEAR, 1, {{a_}, {b_}}, UF_SKET_vertical_dim, nullptr},
        {DIM2_LINEAR, 2, {{a_}, {b_}}, UF_SKET_parallel_dim, nullptr},
        {DIM2_LINEAR, 4, {{a_}}, UF_SKET_parallel_dim, nullptr},
        {DIM2_LINEAR, 5, {{a_}, {b_}}, UF_SKET_perpendicular_dim, nullptr},
        {DIM2_RADIAL, 0, {{arc, DATUM_ARC, DATUM_NO_POINT}}, UF_SKET_radius_dim, nullptr},
        {DIM2_RADIAL, 2, {{arc, DATUM_ARC, DATUM_NO_POINT}}, UF_SKET_radius_dim, nullptr},
        {DIM2_RADIAL, 1, {{arc, DATUM_ARC, DATUM_NO_POINT}}, UF_SKET_diameter_dim, nullptr},
        {DIM2_RADIAL, 3, {{arc, DATUM_ARC, DATUM_NO_POINT}}, UF_SKET_diameter_dim, nullptr},
        {DIM2_ANGULAR, 7, {{a_}, {b_}}, UF_SKET_angular_dim, nullptr},
        {DIM2_ARC_LENGTH, 0, {{arc}}, UF_SKET_perimeter_dim, nullptr},
        {DIM2_LINEAR, 3, {{a_}, {b_}}, 0, "WARNING : unsupported linear dim sub-type 3 \n"},
        {DIM2_RADIAL, 4, {{arc}}, 0, "WARNING : unsupported rad-dia dim sub-type 4 \n"},
        {DIM2_TEXT, 0, {{a_}}, 0, "WARNING : unsupported dimension type 9 \n"},
    };
    std::vector<int> dims;
    for (const Case& c : cases) dims.push_back(add_dimension(c.dim_type, c.sub_type, c.datums));
    std::vector<tag_t> tags;
    std::string text;
    dimensioned({a_, b_, arc}, dims, &tags, &text);
    // The expected count is taken from the table: 14 rows with 3 unsupported ones give 11 out of
    // 14.
    int made = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].nx == 0) {
            EXPECT_EQ(tags[i], NULL_TAG) << i;
            EXPECT_TRUE(has(text, cases[i].warning)) << text;
            continue;
        }
        ++made;
        ASSERT_NE(tags[i], NULL_TAG) << i << text;
        EXPECT_EQ(constraint_type(tags[i]), cases[i].nx) << i;
    }
    EXPECT_TRUE(has(text, "INFO : " + std::to_string(made) + " Dimensions out of " +
                              std::to_string(cases.size()) + " successfully created\n"))
        << text;
    EXPECT_EQ(occurrences(text, "ent type Sketch Dimension\n"), made);
}

// Checks which object, association type and modifier NX holds for a datum. The modifier depends on
// the type: it tells the ends of a line apart, and for a tangency it is the parameter on the arc.
TEST_F(Sketch_Dimensions, AssociationsFollowTheDatumAndAPerpendicularFromAPointIsExchanged)
{
    const int arc = add_arc(8, 0, M_PI);
    const int p = add_point(3, 7, 0);
    // The datums are given as point, then line. NX gets the line first, so the checks below look
    // for a_ at index 0 and for the point at index 1.
    const int perpendicular = add_dimension(DIM2_LINEAR, 5, {{p, DATUM_POINT}, {a_}});
    const int ends = add_dimension(DIM2_LINEAR, 2,
                                   {{a_, DATUM_LINE, DATUM_END_1}, {b_, DATUM_LINE, DATUM_END_2}});
    // The 25 is the position of the tangent point along the arc and must reach NX unchanged as the
    // modifier.
    const int tangent = add_dimension(DIM2_LINEAR, 0, {{arc, DATUM_TANGENT_POINT, 25}, {p}});
    const int centre = add_dimension(DIM2_RADIAL, 0, {{arc, DATUM_ARC, DATUM_NO_POINT}});
    std::vector<tag_t> tags;
    std::string text;
    const tag_t sketch =
        dimensioned({a_, b_, arc, p}, {perpendicular, ends, tangent, centre}, &tags, &text);
    tag_t exp = NULL_TAG;
    std::vector<UF_SKET_dim_object_t> o = objects_of(sketch, tags[0], &exp);
    ASSERT_EQ(o.size(), 2u) << text;
    EXPECT_EQ(o[0].object_tag, static_cast<tag_t>(slot(a_).tg_id)) << "the line first";
    EXPECT_EQ(o[1].object_tag, static_cast<tag_t>(slot(p).tg_id));
    // A point has no first or last end, so it goes as an end point with modifier 0.
    EXPECT_EQ(o[1].object_assoc_type, UF_SKET_end_point);
    EXPECT_EQ(o[1].object_assoc_modifier, 0);
    o = objects_of(sketch, tags[1], &exp);
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0].object_assoc_type, UF_SKET_end_point);
    EXPECT_EQ(o[0].object_assoc_modifier, UF_SKET_first_end);
    EXPECT_EQ(o[1].object_assoc_modifier, UF_SKET_last_end);
    o = objects_of(sketch, tags[2], &exp);
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(o[0].object_assoc_type, UF_SKET_tangency);
    EXPECT_EQ(o[0].object_assoc_modifier, 25);
    o = objects_of(sketch, tags[3], &exp);
    ASSERT_EQ(o.size(), 1u);
    // A radial datum without a point is tied to the centre of the arc and has just the one object.
    EXPECT_EQ(o[0].object_assoc_type, UF_SKET_arc_center);
    EXPECT_EQ(o[0].object_assoc_modifier, 0);
}

// Goes through the sources of an origin in order: the text block's own, the middle of two datum
// points, or the point of a single datum. The fallback to the model origin has its own test below.
TEST_F(Sketch_Dimensions, OriginIsTheTextsElsePointsOfTheDatumsElseTheModelOrigin)
{
    const int arc = add_arc(8, 0, M_PI);
    const int p = add_point(3, 7, 0), q = add_point(5, 1, 0);
    Text text_block;
    // (4, 5, 6) is not the middle of the two points, so finding it shows that the text block was
    // used.
    text_block.origin = Vec3{4, 5, 6};
    struct Case {
        std::vector<Datum> datums;
        const Text* text;
        Vec3 origin;
        const char* warning;
    };
    // The arc's quarter: the point at 45 degrees of its half turn.
    const double c = 8 * std::cos(M_PI / 4), s = 8 * std::sin(M_PI / 4);
    // Without text, (3, 7) and (5, 1) give the middle (4, 4, 0). In the tangent row the point at
    // 25 on the half turn is about (5.66, 5.66), and with (5, 1) the middle is about (5.33, 3.33).
    // The last row has one datum and takes the far end of a_ as it is.
    const std::vector<Case> cases = {
        {{{p, DATUM_POINT}, {q, DATUM_POINT}}, &text_block, {4, 5, 6}, nullptr},
        {{{p, DATUM_POINT}, {q, DATUM_POINT}},
         nullptr,
         {4, 4, 0},
         "WARNING : Origin calculated from dimension points\n"},
        {{{arc, DATUM_TANGENT_POINT, 25}, {q, DATUM_POINT}},
         nullptr,
         {(c + 5) / 2, (s + 1) / 2, 0},
         "WARNING : Origin calculated from dimension points\n"},
        {{{a_, DATUM_LINE, DATUM_END_2}},
         nullptr,
         {10, 0, 0},
         "WARNING : Origin calculated from dimension point\n"},
    };
    std::vector<int> dims;
    for (const Case& k : cases) dims.push_back(add_dimension(DIM2_LINEAR, 2, k.datums, k.text));
    std::vector<tag_t> tags;
    std::string text;
    dimensioned({a_, b_, arc, p, q}, dims, &tags, &text);
    for (size_t i = 0; i < cases.size(); ++i) {
        ASSERT_NE(tags[i], NULL_TAG) << i << text;
        // No expected origin has a negative coordinate, so -1 cannot pass for a value that was
        // read.
        double origin[3] = {-1, -1, -1};
        ASSERT_TRUE(dimension_origin(tags[i], origin)) << nx_journal_text();
        EXPECT_NEAR(origin[0], cases[i].origin.x, 1e-9) << i;
        EXPECT_NEAR(origin[1], cases[i].origin.y, 1e-9) << i;
        EXPECT_NEAR(origin[2], cases[i].origin.z, 1e-9) << i;
        if (cases[i].warning != nullptr) {
            EXPECT_TRUE(has(text, cases[i].warning)) << text;
        }
    }
    // Each dimension here has a text origin or a datum point, so the last fallback must not be
    // reached at all.
    EXPECT_EQ(occurrences(text, "WARNING : No origin stored for dimension \n"), 0) << text;
}

// The datum still resolves to an NX object, so the dimension is made and tied to it. Only its
// origin is missing and becomes (0, 0, 0).
TEST_F(Sketch_Dimensions, DatumWithoutPointGivesTheModelOriginWithItsWarning)
{
    // A ZID edge whose NX object is the sketch's line: NX says it is no edge, so it counts as a
    // line, and there is no ZID curve to take a point from.
    const int edge = add_edge(a_);
    const int dim = add_dimension(DIM2_LINEAR, 4, {{edge, DATUM_EDGE, DATUM_END_1}});
    const int exp = add_expression("d1=1");
    const int sk = add_sketch({{a_}, {dim}, {exp}, {}, {}});
    messages([&] { ASSERT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
    // The write has to come first, because only then does the line's slot hold a tag that can be
    // given to the edge.
    slot(edge).tg_id = slot(a_).tg_id;
    tag_t sketch = NULL_TAG;
    const std::string text =
        messages([&] { constrain_sketch_ug(slots(), count(), sk, 0, nullptr, &sketch); });
    EXPECT_TRUE(has(text, "WARNING : failed to find edge tag for edge " + std::to_string(edge)))
        << "the matcher is tried first";
    EXPECT_TRUE(has(text, "ERROR : Failure to ask edge type - ")) << text;
    EXPECT_TRUE(has(text, "WARNING : No origin stored for dimension \n")) << text;
    const std::vector<tag_t> cons = constraints_of(sketch);
    ASSERT_EQ(cons.size(), 1u) << text;
    double origin[3] = {-1, -1, -1};
    // The array starts at -1, so the zeros compared below were really read from the dimension.
    ASSERT_TRUE(dimension_origin(cons[0], origin));
    for (double v : origin) EXPECT_EQ(v, 0.0);
    tag_t e = NULL_TAG;
    const std::vector<UF_SKET_dim_object_t> o = objects_of(sketch, cons[0], &e);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].object_tag, static_cast<tag_t>(slot(a_).tg_id));
    // Losing the origin does not affect the association: the first end from the datum is still
    // sent.
    EXPECT_EQ(o[0].object_assoc_type, UF_SKET_end_point);
    EXPECT_EQ(o[0].object_assoc_modifier, UF_SKET_first_end);
}

// The same datum on a body that has the edge: the matcher finds it and the dimension is
// associated with the body's edge, not the sketch's line.
TEST_F(Sketch_Dimensions, DatumOnAFoundEdgeUsesTheBodysEdge)
{
    // A block of side 10 at the origin has a side from (0, 0, 0) to (10, 0, 0), the same place as
    // the line a_.
    double corner[3] = {0, 0, 0};
    char ten[] = "10";
    char* lengths[3] = {ten, ten, ten};
    tag_t block = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(block, &body), 0);
    const int edge = add_edge(a_);
    const int dim = add_dimension(DIM2_LINEAR, 4, {{edge, DATUM_EDGE, DATUM_END_1}});
    const int exp = add_expression("d1=1");
    const int sk = add_sketch({{a_}, {dim}, {exp}, {}, {}});
    messages([&] { ASSERT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
    tag_t sketch = NULL_TAG;
    const std::string text =
        messages([&] { constrain_sketch_ug(slots(), count(), sk, 1, &body, &sketch); });
    EXPECT_FALSE(has(text, "failed to find edge tag")) << text;
    EXPECT_FALSE(has(text, "ERROR : Failure to ask edge type - ")) << text;
    // The pass stores the edge it found in the slot. The tag has to be valid before its type is
    // asked for.
    ASSERT_GT(slot(edge).tg_id, 0);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(static_cast<tag_t>(slot(edge).tg_id), &type, &subtype),
              0);
    EXPECT_EQ(type, UF_solid_type) << "an edge of the block";
    const std::vector<tag_t> cons = constraints_of(sketch);
    ASSERT_EQ(cons.size(), 1u) << text;
    tag_t e = NULL_TAG;
    const std::vector<UF_SKET_dim_object_t> o = objects_of(sketch, cons[0], &e);
    ASSERT_EQ(o.size(), 1u);
    EXPECT_EQ(o[0].object_tag, static_cast<tag_t>(slot(edge).tg_id));
}

// The datum names a slot that exists but has no NX object. The association cannot be built, so the
// dimension is left out before NX is asked to create it.
TEST_F(Sketch_Dimensions, UnresolvedDatumSkipsTheDimension)
{
    const int unresolved = add_dimension(DIM2_LINEAR, 4, {{add(GCO_STRING, nullptr)}});
    std::vector<tag_t> tags;
    std::string text;
    dimensioned({a_}, {unresolved}, &tags, &text);
    EXPECT_TRUE(has(text, "ERROR : Dimension not created - failure to get association\n")) << text;
    EXPECT_EQ(tags[0], NULL_TAG);
}

// An id of 0 gets a different message from a slot without a tag, and it names the dimension so
// that the record can be found. The summary still counts it among those tried: 0 out of 1.
TEST_F(Sketch_Dimensions, UnsetDatumIsAnErrorAndTheDimensionIsSkipped)
{
    const int unset = add_dimension(DIM2_LINEAR, 4, {{0}});
    std::vector<tag_t> tags;
    std::string text;
    dimensioned({a_}, {unset}, &tags, &text);
    EXPECT_TRUE(
        has(text, "ERROR : Dimension " + std::to_string(unset) + " datum has ZID entity unset\n"))
        << text;
    EXPECT_EQ(tags[0], NULL_TAG);
    EXPECT_TRUE(has(text, "INFO : 0 Dimensions out of 1 successfully created\n")) << text;
}

TEST_F(Sketch_Dimensions, DimensionTakesTheZidExpressionByNameOrRefersToItWhenNxKeepsIt)
{
    // d1 is free: the dimension's expression becomes d1 with its formula. d2 is used by another
    // expression: NX keeps it and the dimension's expression refers to it.
    const int d1 = add_expression("d1=12.5");
    const int d2 = add_expression("d2=7");
    const int user = add_expression("twice=d2*2");
    const std::vector<int> exps = {d1, d2, user};
    // The expressions are in NX before the sketch is written, so the names d1 and d2 are already
    // taken when the dimensions make their own.
    messages([&] { create_expressions_ug(slots(), count(), 3, exps.data()); });
    ASSERT_GT(slot(d2).tg_id, 0);
    const int first = add_dimension(DIM2_LINEAR, 4, {{a_}});
    const int second = add_dimension(DIM2_LINEAR, 4, {{b_}});
    const int sk = add_sketch({{a_, b_}, {first, second}, {d1, d2}, {}, {}});
    // Set to another value first, so the check after the write shows that the run changed it.
    nx_write_run.gco_source_system = 1;
    tag_t sketch = NULL_TAG;
    std::string text;
    sketch = write_and_constrain(sk, &text);
    EXPECT_EQ(nx_write_run.gco_source_system, GCO_BLOCK_NX) << "the model source code";
    int n = 0;
    tag_t* cons = nullptr;
    ASSERT_EQ(nx_sketch_constraints(sketch, &n, &cons), 0);
    std::vector<tag_t> dims;
    // The sketch's list can hold other constraints as well. Only the parallel dimensions are
    // picked, and both linear ones with sub-type 4 are of that type.
    for (int i = 0; i < n; ++i)
        if (constraint_type(cons[i]) == UF_SKET_parallel_dim) dims.push_back(cons[i]);
    UF_free(cons);
    ASSERT_EQ(dims.size(), 2u) << text;
    tag_t exp = NULL_TAG;
    // The call is made for *exp alone, and the returned objects are ignored.
    objects_of(sketch, dims[0], &exp);
    EXPECT_EQ(expression_text(exp), "d1=12.5") << text;
    // Taking over the name replaces the expression written earlier, so the slot must now hold the
    // tag of the dimension's expression. Otherwise later users of d1 would look up an expression
    // that is gone.
    EXPECT_EQ(slot(d1).tg_id, static_cast<int32_t>(exp)) << "the slot follows its expression";
    objects_of(sketch, dims[1], &exp);
    const std::string own = expression_text(exp);
    // The name that NX generates is not fixed, so the text is cut at the equals sign. The formula
    // must be d2, and the name must start with the p of NX's own expressions.
    EXPECT_EQ(own.substr(own.find('=')), "=d2") << own;
    EXPECT_EQ(own.substr(0, 1), "p") << own;
    // d2 keeps its value and its slot because "twice" still depends on it.
    EXPECT_EQ(expression_text(static_cast<tag_t>(slot(d2).tg_id)), "d2=7");
}

// Writes one dimension for each kind of text block and reads the preferences back. The arrays
// count from 0, so MPI 10 is mpi[9] and MPR 7 is mpr[6].
TEST_F(Sketch_Dimensions, PreferencesFollowTheTextBlock)
{
    // A -1 in the expected values means that the writer must leave the marker set below as it was.
    struct Case {
        Text text;
        bool has_text;
        int mpi10;
        double mpr4, mpr7;
    };
    // These two differ only in distance. With 2 the text goes over the dimension line and the
    // distance is stored as MPR 7. With 0 it becomes aligned text and MPR 7 is not touched.
    Text over;
    over.relative_to = DIM2_ORIENT_DIM_LINE, over.orientation = 1, over.distance = 2;
    Text aligned = over;
    aligned.distance = 0;
    Text horizontal;
    horizontal.orientation = 1;
    Text perpendicular;
    perpendicular.relative_to = DIM2_ORIENT_DIM_LINE, perpendicular.orientation = 2;
    Text vertical;
    vertical.orientation = 2;
    // The angle is stored in degrees from 0 up: -pi/2 is -90, which becomes 270.
    Text angle;
    angle.orientation = 3, angle.base_angle = -M_PI / 2;
    // An orientation the writer does not know changes neither the orientation, the angle nor the
    // distance.
    Text odd;
    odd.orientation = 7;
    const std::vector<Case> cases = {
        {over, true, DRF_TEXT_OVER_DIM_LINE, -1, 2},
        {aligned, true, DRF_TEXT_ALIGNED, -1, -1},
        {horizontal, true, DRF_TEXT_HORIZONTAL, -1, -1},
        {perpendicular, true, DRF_TEXT_PERPENDICULAR, -1, -1},
        {vertical, true, DRF_TEXT_BY_ANGLE, 90, -1},
        {angle, true, DRF_TEXT_BY_ANGLE, 270, -1},
        {odd, true, -1, -1, -1},
        {Text{}, false, -1, -1, -1},
    };
    for (const Case& c : cases) {
        const int dim = add_dimension(DIM2_LINEAR, 4, {{a_}}, c.has_text ? &c.text : nullptr);
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char r[NX_DRF_SYMBOL_BUFSIZE] = "", d[NX_DRF_SYMBOL_BUFSIZE] = "";
        // The current values are read first because the set call takes the whole arrays, and only
        // the three markers are meant to change.
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
        // Markers the writer must leave alone where the text block says nothing.
        mpi[DRF_I_TEXT_ORIENTATION] = -1, mpr[DRF_R_TEXT_ANGLE] = -1,
        mpr[DRF_R_TEXT_TO_DIM_LINE] = -1;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, r, d), 0);
        ASSERT_EQ(set_sketch_dim_preferences_ug(slots(), dim, 4.25), 0);
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
        // c refers to an element of the vector, so the difference of the two addresses is the
        // index of the row.
        EXPECT_EQ(mpi[9], c.mpi10) << "MPI 10, case " << &c - cases.data();
        EXPECT_EQ(mpr[3], c.mpr4) << "MPR 4, case " << &c - cases.data();
        EXPECT_EQ(mpr[6], c.mpr7) << "MPR 7, case " << &c - cases.data();
        // MPI 1, 2, 3 = 1; 29 = 1, 30 = 2, 33 = 1, 38 = 2, 39 = 2, 40 = 2.
        for (int n : {1, 2, 3, 29, 33}) EXPECT_EQ(mpi[n - 1], 1) << "MPI " << n;
        for (int n : {30, 38, 39, 40}) EXPECT_EQ(mpi[n - 1], 2) << "MPI " << n;
        // The text blocks in this table set no height, so MPR 33 falls back to the size passed in.
        EXPECT_EQ(mpr[32], 4.25) << "MPR 33: no sub-text, the character size";
    }
}

TEST_F(Sketch_Dimensions, SubTextGivesTheTextSizeAndFailedPreferencesFailTheWrite)
{
    Text sized;
    sized.height = 3;
    const int dim = add_dimension(DIM2_LINEAR, 4, {{a_}}, &sized);
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char r[NX_DRF_SYMBOL_BUFSIZE] = "", d[NX_DRF_SYMBOL_BUFSIZE] = "";
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
    const double before = mpr[32];
    // If the preferences already held 3, the check below would pass without the writer doing
    // anything.
    ASSERT_NE(before, 3);
    ASSERT_EQ(set_sketch_dim_preferences_ug(slots(), dim, before + 9), 0);
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
    EXPECT_EQ(mpr[32], 3) << "the sub-text's height, not the character size";
    // The text kind reads and writes the preferences first; the dimension's own calls follow.
    for (const char* fault :
         {"UF_DRF_ask_preferences=ifail:947095@2", "UF_DRF_set_preferences=ifail:947095@2"}) {
        ASSERT_EQ(nx_inject_faults(fault), 0);
        // Reset in both rounds, so that the second failure has to set the status again and cannot
        // pass on what the first one left.
        run_status.write_status = 0;
        const std::string text =
            messages([&] { EXPECT_EQ(set_sketch_dim_preferences_ug(slots(), dim, 1), -1); });
        nx_clear_faults();
        // Only the end of the message is compared, so the same check serves the failed read and
        // the failed write.
        EXPECT_TRUE(has(text, "drafting parameters for dimension " + std::to_string(dim) + "\n"))
            << text;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    }
}

// A type query that fails ends the loop, while a datum that cannot be resolved skips just its own
// dimension. The step is called directly here, so the sketch is opened and closed by hand.
TEST_F(Sketch_Dimensions, FailedTypeQueryEndsTheDimensionLoop)
{
    const int first = add_dimension(DIM2_LINEAR, 4, {{a_}});
    const int second = add_dimension(DIM2_LINEAR, 4, {{b_}});
    const int exps[2] = {add_expression("d1=1"), add_expression("d2=2")};
    const int sk = add_sketch({{a_, b_}, {first, second}, {exps[0], exps[1]}, {}, {}});
    messages([&] { ASSERT_EQ(wr_sketch_ug(slots(), count(), sk), 0); });
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    std::snprintf(name, sizeof name, "SKETCH_%d", sk);
    tag_t sketch = NULL_TAG;
    ASSERT_EQ(UF_SKET_initialize_sketch(name, &sketch), 0);
    const std::string fault =
        "UF_OBJ_ask_type_and_subtype=ifail:" + std::to_string(NX_status_bad_value) + "@1";
    // The fault is set after the write and the open, so the first type query counted is one made
    // by the dimension step.
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
    std::vector<tag_t> tags(2, 1);
    const std::string text = messages([&] {
        create_sketch_dimensions_ug(slots(), count(), sk, sketch, 0, nullptr, 1.0, tags.data());
    });
    nx_clear_faults();
    UF_SKET_terminate_sketch();
    EXPECT_TRUE(has(text, "ERROR : Failure to ask object type - ")) << text;
    EXPECT_TRUE(has(text, "INFO : 0 Dimensions out of 2 successfully created\n")) << text;
    // One processing line for two dimensions shows that the loop stopped at the first.
    EXPECT_EQ(occurrences(text, "INFO : Processing Gco id"), 1) << "the second is not reached";
    EXPECT_FALSE(has(text, "failure to get association")) << text;
    EXPECT_EQ(tags[0], NULL_TAG);
}

// A wrong entry in the expression list costs the dimension its ZID name and formula but not its
// existence. The error names the sketch and the position in the list, counted from 0.
TEST_F(Sketch_Dimensions, MissingZidExpressionKeepsNxsOwnAndIsAnError)
{
    const int dim = add_dimension(DIM2_LINEAR, 4, {{a_}});
    // A point is a valid slot of the wrong kind, so the entry is there but cannot be used as an
    // expression.
    const int not_an_expression = add_point(0, 0, 0);
    const int sk = add_sketch({{a_}, {dim}, {not_an_expression}, {}, {}});
    std::string text;
    const tag_t sketch = write_and_constrain(sk, &text);
    EXPECT_TRUE(
        has(text, "ERROR : Sketch " + std::to_string(sk) + " dimension 0 has no ZID expression\n"))
        << text;
    const std::vector<tag_t> cons = constraints_of(sketch);
    ASSERT_EQ(cons.size(), 1u) << "the dimension stays, with NX's expression";
    tag_t exp = NULL_TAG;
    objects_of(sketch, cons[0], &exp);
    EXPECT_EQ(expression_text(exp).substr(0, 1), "p");
    // The failure is also reported under the gco id of the dimension, although the dimension
    // itself was made.
    EXPECT_TRUE(has(text, "ERROR : Error in NX write on gco id " + std::to_string(dim))) << text;
}

// Combines two troubles: the slot's tag does not match the expression of that name, and the rename
// is refused. The expression found by name is the one used, and its text must survive.
TEST_F(Sketch_Dimensions, RefusedRenameKeepsTheZidExpressionAndAMismatchedTagIsWarned)
{
    const int d1 = add_expression("d1=12.5");
    messages([&] { create_expressions_ug(slots(), count(), 1, &d1); });
    // The real tag is saved before the slot is changed, because the messages below must show this
    // one as the expression found.
    const int32_t written = slot(d1).tg_id;
    ASSERT_GT(written, 0);
    slot(d1).tg_id = written + 1000; // not the expression of that name
    const int dim = add_dimension(DIM2_LINEAR, 4, {{a_}});
    const int sk = add_sketch({{a_}, {dim}, {d1}, {}, {}});
    // Only the first rename fails, which is the one that would give the dimension's expression the
    // name d1.
    const std::string fault =
        "UF_MODL_rename_exp=ifail:" + std::to_string(NX_status_bad_value) + "@1";
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
    nx_write_settings.feat_diags = 1;
    std::string text;
    write_and_constrain(sk, &text);
    nx_clear_faults();
    EXPECT_TRUE(has(text, "WARNING : dimension expression tag " + std::to_string(written) +
                              " tg_id " + std::to_string(written + 1000) + " mis-match \n"))
        << text;
    EXPECT_TRUE(has(text, "<FEAT> : Replacement dimension expression tag " +
                              std::to_string(written) + " string 'd1=12.5'\n"))
        << text;
    EXPECT_TRUE(has(text, "ERROR : Failure to rename expression - ")) << text;
    // Deleted before the refused rename: made again from its text, and its slot follows.
    ASSERT_GT(slot(d1).tg_id, 0);
    // Both the name and the formula have to be back, so the text is read through the slot's new
    // tag and compared whole.
    EXPECT_EQ(expression_text(static_cast<tag_t>(slot(d1).tg_id)), "d1=12.5");
}

} // namespace
