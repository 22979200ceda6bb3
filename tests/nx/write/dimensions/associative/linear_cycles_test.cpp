// The cycles of a linear dimension, their copy into the object records, what a dimension's
// datums call for and the test of a perpendicular dimension's first object.
#include "nx/write/dimensions/associative/linear_cycles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/write/dimensions/associative/datum_helpers_fixture.h"

using namespace datum_helpers_test;

namespace {

// Two different tag values, so that each row of a cycle list shows which object stands first. A
// swapped pair cannot pass for an unswapped one.
constexpr tag_t A = 101, B = 202;

// Runs the lister on a pair of object records and returns just the filled part of its buffer. The
// returned count n bounds the copy, so it has to lie between 0 and DIM_CYCLES_MAX. The longest
// list expected here has eight cycles.
std::vector<Dim_Cycle> cycles_of(const GCO_Dimension2* d, const UF_DRF_object_s& o0,
                                 const UF_DRF_object_s& o1)
{
    Dim_Cycle cycles[DIM_CYCLES_MAX];
    const UF_DRF_object_s objects[2] = {o0, o1};
    const int n = list_linear_dim_cycles(d, cycles, objects);
    return std::vector<Dim_Cycle>(cycles, cycles + n);
}

// Flattens each cycle to {tag1, modifier1, tag2, modifier2}, so that one vector comparison checks
// values, count and order together and a failure prints whole rows. The casts are needed because
// braces refuse to narrow an unsigned tag to int.
std::vector<std::vector<int>> as_rows(const std::vector<Dim_Cycle>& cycles)
{
    std::vector<std::vector<int>> rows;
    for (const Dim_Cycle& c : cycles)
        rows.push_back(
            {static_cast<int>(c.tag1), c.modifier1, static_cast<int>(c.tag2), c.modifier2});
    return rows;
}

// The order of the rows is part of the contract. The pair as given comes first, then the second
// object's other end, then the first object's other end, then both other ends. Two end points thus
// give 2 x 2 = 4 cycles, and an object without another end halves that. A linear variable-axis
// dimension appends the same cycles in the same order with the objects swapped, which makes 8.
TEST(LinearDimCycles, OtherEndsAndTheReversedOrderOfAVariableAxisDimension)
{
    GCO_Dimension2 linear{}, variable{};
    linear.dim_type = variable.dim_type = DIM2_LINEAR;
    variable.sub_type = DIM2_SUB_VARIABLE_AXIS;
    // Copied after the sub type is set, so this record is variable-axis too and differs in
    // dim_type alone. The "not linear" case expects four rows instead of eight, which shows that
    // the sub type adds the swapped cycles on a linear dimension only.
    GCO_Dimension2 radial = variable;
    radial.dim_type = DIM2_RADIAL;
    const int a = static_cast<int>(A), b = static_cast<int>(B);
    const UF_DRF_object_s end1 = drf_object(A, NX_DRF_ASSOC_END_POINT, NX_DRF_END_FIRST);
    const UF_DRF_object_s end2 = drf_object(B, NX_DRF_ASSOC_END_POINT, NX_DRF_END_LAST);
    const UF_DRF_object_s centre = drf_object(A, NX_DRF_ASSOC_ARC_CENTER, 0);
    const UF_DRF_object_s centre_b = drf_object(B, NX_DRF_ASSOC_ARC_CENTER, 0);
    // An end point whose modifier names no end has no other end either.
    const UF_DRF_object_s odd_end = drf_object(A, NX_DRF_ASSOC_END_POINT, 0);
    struct Case {
        const char* name;
        const GCO_Dimension2* d;
        UF_DRF_object_s o0, o1;
        std::vector<std::vector<int>> want;
    };
    const Case cases[] = {
        {"two ends", &linear, end1, end2, {{a, 1, b, 2}, {a, 1, b, 1}, {a, 2, b, 2}, {a, 2, b, 1}}},
        {"two ends, variable axis",
         &variable,
         end1,
         end2,
         {{a, 1, b, 2},
          {a, 1, b, 1},
          {a, 2, b, 2},
          {a, 2, b, 1},
          {b, 2, a, 1},
          {b, 1, a, 1},
          {b, 2, a, 2},
          {b, 1, a, 2}}},
        {"an arc centre halves", &linear, centre, end2, {{a, 0, b, 2}, {a, 0, b, 1}}},
        {"an arc centre, variable axis",
         &variable,
         centre,
         end2,
         {{a, 0, b, 2}, {a, 0, b, 1}, {b, 2, a, 0}, {b, 1, a, 0}}},
        {"two centres", &linear, centre, centre_b, {{a, 0, b, 0}}},
        {"two centres, variable axis", &variable, centre, centre_b, {{a, 0, b, 0}, {b, 0, a, 0}}},
        {"an end of no modifier", &linear, odd_end, end2, {{a, 0, b, 2}, {a, 0, b, 1}}},
        {"not linear",
         &radial,
         end1,
         end2,
         {{a, 1, b, 2}, {a, 1, b, 1}, {a, 2, b, 2}, {a, 2, b, 1}}},
        {"no record", nullptr, centre, centre_b, {{a, 0, b, 0}}},
    };
    // The null record among the cases must still give the unswapped cycles: without a dimension to
    // read, the list rests on the two objects alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(as_rows(cycles_of(c.d, c.o0, c.o1)), c.want);
    }
}

// Adds nothing to its base. It names the suite and is the common base of the face and edge fixture
// and the line fixture below.
class Linear_Cycles : public Datum_Helpers_Test {};

// Applies the second of two cycles, {B, 2, A, 1}, to records that start with other tags (7 and 8),
// modifier 0 and views 55 and 66. A field that was wrongly kept or wrongly overwritten therefore
// shows.
TEST_F(Linear_Cycles, ACycleSetsTagsAndModifiersOnly)
{
    set_env("KWL_DEBUG", "1");
    const Dim_Cycle cycles[2] = {{A, 1, B, 2}, {B, 2, A, 1}};
    UF_DRF_object_s o0 = drf_object(7, NX_DRF_ASSOC_END_POINT, 0, 55);
    UF_DRF_object_s o1 = drf_object(8, NX_DRF_ASSOC_ARC_CENTER, 0, 66);
    const std::string log = messages([&] { set_cycle_objects(1, cycles, &o0, &o1); });
    EXPECT_EQ(o0.object_tag, B);
    EXPECT_EQ(o0.object_assoc_modifier, 2);
    EXPECT_EQ(o1.object_tag, A);
    EXPECT_EQ(o1.object_assoc_modifier, 1);
    // Views and association kinds stay.
    EXPECT_EQ(o0.object_view_tag, 55u);
    EXPECT_EQ(o0.object_assoc_type, NX_DRF_ASSOC_END_POINT);
    EXPECT_EQ(o1.object_view_tag, 66u);
    EXPECT_EQ(o1.object_assoc_type, NX_DRF_ASSOC_ARC_CENTER);
    EXPECT_TRUE(has(log, "<DIM_INFO> - Datum tag1 202, Mod 2\n")) << log;
    EXPECT_TRUE(has(log, "<DIM_INFO> - Datum tag2 101, Mod 1\n")) << log;
    // An index no cycle list holds changes nothing.
    for (int index : {-1, DIM_CYCLES_MAX}) {
        // Both indices lie just outside 0..DIM_CYCLES_MAX - 1. The array here holds two cycles
        // only, so the index has to be refused before anything is read through it. The first
        // object still carries B from the call above.
        set_cycle_objects(index, cycles, &o0, &o1);
        EXPECT_EQ(o0.object_tag, B);
    }
    unsetenv("KWL_DEBUG");
    // Removing the variable is not enough by itself. The environment is read again so that the
    // trace setting follows, and the next call must then apply cycle 0 without printing.
    read_nx_write_environment();
    EXPECT_FALSE(has(messages([&] { set_cycle_objects(0, cycles, &o0, &o1); }), "Datum tag1"));
}

// The sub type matters for a linear dimension: 0 and 5 give the linear code, while 6 and the
// undefined one are unhandled. An ordinate dimension gets the code for a perpendicular second
// datum from its kind alone.
TEST_F(Linear_Cycles, TheKindOfADimensionGivesItsCode)
{
    struct Case {
        int dim_type, sub_type, code;
    };
    const Case cases[] = {
        {DIM2_ANGULAR, 0, DIM_DATUMS_ANGULAR},
        {DIM2_KIND_ORDINATE, 0, DIM_DATUMS_PERP_SECOND},
        {DIM2_RADIAL, 0, DIM_DATUMS_UNHANDLED},
        {DIM2_TEXT, 0, DIM_DATUMS_UNHANDLED},
        {DIM2_LINEAR, 0, DIM_DATUMS_LINEAR},
        {DIM2_LINEAR, 5, DIM_DATUMS_LINEAR},
        {DIM2_LINEAR, 6, DIM_DATUMS_UNHANDLED},
        {DIM2_LINEAR, DIM2_SUB_UNDEFINED, DIM_DATUMS_UNHANDLED},
        // Variable axis with neither two nor three datums.
        {DIM2_LINEAR, DIM2_SUB_VARIABLE_AXIS, DIM_DATUMS_LINEAR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dim_type << "/" << c.sub_type);
        // The dimension gets no datums, so the code can come from its kind and sub type only. This
        // is also how the variable-axis row reaches the plain linear code.
        const int id = add_dimension(c.dim_type, c.sub_type, {});
        EXPECT_EQ(get_dim2_datum_type(slots(), count(), id), c.code);
    }
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const int line = add_line(a, b);
    // One id before the block, one slot that holds a line and not a dimension, and one id just
    // past the end. All give the unhandled code.
    for (int id : {-1, line, count()})
        EXPECT_EQ(get_dim2_datum_type(slots(), count(), id), DIM_DATUMS_UNHANDLED);
    set_env("KWL_DEBUG", "1");
    const int ordinate = add_dimension(DIM2_KIND_ORDINATE, 0, {});
    EXPECT_TRUE(has(messages([&] { get_dim2_datum_type(slots(), count(), ordinate); }),
                    "<DIM_INFO> - Datum type '5' returned\n"));
}

// A face on the plane z = 0 and an edge whose string runs from 5 to 7 above it.
class Face_Edge_Types : public Linear_Cycles {
protected:
    void SetUp() override
    {
        Linear_Cycles::SetUp();
        // The plane passes through the origin with its normal along z, so the distance of a point
        // from the face is simply its z.
        const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        const int plane =
            add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, org, u, v));
        face_ = add(GCO_FACE, create_face(GCO_FACE_FULL, -1, plane, 1, 1, 1));
        // The ends lie at different heights, 5 and 7, so a matching value also tells which end of
        // the edge was measured.
        const double s[3] = {1, 2, 5}, e[3] = {3, 4, 7};
        const int32_t faces[2] = {-1, -1}, verts[2] = {0, 0};
        edge_ = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, add_line(s, e), 0, faces, verts));
    }
    int face_ = -1, edge_ = -1;
};

TEST_F(Face_Edge_Types, AVariableAxisFaceEdgeDistanceEqualToTheValueIsPerpendicular)
{
    struct Case {
        const char* name;
        bool face_first;
        int dim_point;
        std::vector<double> values;
        int code;
    };
    const Case cases[] = {
        {"face first", true, DATUM_END_2, {7.0}, DIM_DATUMS_PERP_FIRST},
        {"edge first", false, DATUM_END_1, {5.0}, DIM_DATUMS_PERP_SECOND},
        {"edge first, within 0.001", false, DATUM_END_2, {7.0009}, DIM_DATUMS_PERP_SECOND},
        {"another distance", true, DATUM_END_1, {7.0}, DIM_DATUMS_LINEAR},
        {"no values", true, DATUM_END_1, {}, DIM_DATUMS_LINEAR},
        {"whole edge", true, 0, {5.0}, DIM_DATUMS_LINEAR},
    };
    // The whole-edge case has a value of 5, which equals the height of end 1, yet stays linear: a
    // datum that names no end gives no point to measure from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GCO_Dim2_Datum f = datum(face_, DATUM_FACE),
                             e = datum(edge_, DATUM_EDGE, c.dim_point);
        const int id =
            add_dimension(DIM2_LINEAR, DIM2_SUB_VARIABLE_AXIS,
                          c.face_first ? std::vector{f, e} : std::vector{e, f}, c.values);
        EXPECT_EQ(get_dim2_datum_type(slots(), count(), id), c.code);
    }
    // The same datums on a dimension that is not variable-axis: only its kind counts.
    const int plain =
        add_dimension(DIM2_LINEAR, 0, {datum(face_, DATUM_FACE), datum(edge_, DATUM_EDGE, 2)}, {7});
    EXPECT_EQ(get_dim2_datum_type(slots(), count(), plain), DIM_DATUMS_LINEAR);
}

// Datum 0 a line in the model, repeated as the third datum; the dimension in view 4.
class Line_Datum_Types : public Linear_Cycles {
protected:
    // The model line along the direction, its slot's he_id a source id unlike its gco id.
    int source_line(double dx, double dy, char realm = GCO_REALM_MODEL)
    {
        const double a[3] = {10, 10, 0}, b[3] = {10 + dx, 10 + dy, 0};
        const int id = add_line(a, b, realm);
        // A slot with id 3 gets he_id 7003, for example. Code that took a datum's he_id for a slot
        // index would miss the line, so these tests pass only if the slot is found by its he_id.
        slot(id).he_id = SOURCE_BASE + id;
        return id;
    }

    // Datums 0 and 2 carry the same he_id, which is what makes the third datum a repeat of the
    // first. The middle datum is a point with no id. third_type changes the type of the third
    // datum alone, and dim_angle is in degrees.
    int dimension_on(int line, double dim_angle, int third_type = DATUM_LINE)
    {
        const int he_id = slot(line).he_id;
        return add_dimension(
            DIM2_LINEAR, DIM2_SUB_VARIABLE_AXIS,
            {datum(he_id, DATUM_LINE), datum(-1, DATUM_POINT), datum(he_id, third_type)}, {10.0},
            dim_angle, PICTURE);
    }

    static constexpr int SOURCE_BASE = 7000;
    // The number that ties a dimension to its view. A test has to add a view of this number before
    // a model line can be mapped.
    static constexpr int PICTURE = 4;
};

// The line's direction is taken in the dimension's view and not in the model. Only a line across
// the dimension gives the perpendicular code; one along it or at 45 degrees gives the parallel
// code.
TEST_F(Line_Datum_Types, TheThirdDatumsLineAcrossTheDimensionInItsViewIsPerpendicular)
{
    // The view turns the model a quarter turn: model x is the sheet's y.
    View_Frame turned;
    // Taken by rows, this sends model (x, y) to sheet (-y, x). The line (5, 0) becomes (0, 5),
    // which is across a dimension at 0 degrees, while (0, 5) becomes (-5, 0), which is along it. A
    // drawing line skips this step, so the same two directions give the opposite codes.
    const double quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    std::copy(quarter, quarter + 9, turned.matrix);
    add_view("TOP", PICTURE, 0, 0, 200, 200, turned);
    struct Case {
        const char* name;
        double dx, dy, dim_angle;
        char realm;
        int code;
    };
    const Case cases[] = {
        {"model x is sheet y: across a 0 degree dimension", 5, 0, 0, GCO_REALM_MODEL,
         DIM_DATUMS_PERP_FIRST},
        {"model y is sheet x: along it", 0, 5, 0, GCO_REALM_MODEL, DIM_DATUMS_PARALLEL},
        {"model y across a 90 degree dimension", 0, -5, 90, GCO_REALM_MODEL, DIM_DATUMS_PERP_FIRST},
        {"at 45 degrees", 5, 5, 0, GCO_REALM_MODEL, DIM_DATUMS_PARALLEL},
        {"a drawing line is not mapped", 5, 0, 0, GCO_REALM_DRAWING, DIM_DATUMS_PARALLEL},
        {"a drawing line across", 0, 5, 0, GCO_REALM_DRAWING, DIM_DATUMS_PERP_FIRST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = dimension_on(source_line(c.dx, c.dy, c.realm), c.dim_angle);
        EXPECT_EQ(get_dim2_datum_type(slots(), count(), id), c.code);
    }
}

TEST_F(Line_Datum_Types, AnyOtherThirdDatumMakesItParallel)
{
    add_view("TOP", PICTURE, 0, 0, 200, 200);
    // Under this unturned view (0, 5) stays across a 0 degree dimension. The first check below
    // confirms the perpendicular code, and the later ones each spoil the third datum in a
    // different way.
    const int across = source_line(0, 5);
    EXPECT_EQ(get_dim2_datum_type(slots(), count(), dimension_on(across, 0)),
              DIM_DATUMS_PERP_FIRST);
    // The third datum not a line.
    EXPECT_EQ(get_dim2_datum_type(slots(), count(), dimension_on(across, 0, DATUM_POINT)),
              DIM_DATUMS_PARALLEL);
    // A third datum counted but not there, as a damaged file may give it.
    const int missing = dimension_on(across, 0);
    GCO_Dimension2* d = static_cast<GCO_Dimension2*>(slot(missing).entity);
    // The datum count stays at three while the last entry becomes null, so the entry itself has to
    // be tested before it is read. Clearing the pointer after the free keeps it from dangling.
    std::free(d->datum[2]);
    d->datum[2] = nullptr;
    EXPECT_EQ(get_dim2_datum_type(slots(), count(), missing), DIM_DATUMS_PARALLEL);
    // The third datum naming neither of the others.
    const int other = add_dimension(
        DIM2_LINEAR, DIM2_SUB_VARIABLE_AXIS,
        {datum(slot(across).he_id, DATUM_LINE), datum(-1, DATUM_POINT), datum(12345, DATUM_LINE)},
        {10.0}, 0, PICTURE);
    EXPECT_EQ(get_dim2_datum_type(slots(), count(), other), DIM_DATUMS_PARALLEL);
    // The source id found on a slot that holds no string.
    const int arc = add_arc(0, 0, 5, 0, 1);
    // The same 9100 stands in datums 0 and 2, so the search by source id succeeds. What stops the
    // line test is the kind of slot found, and the trace reports that kind as a number.
    slot(arc).he_id = 9100;
    const int on_arc =
        add_dimension(DIM2_LINEAR, DIM2_SUB_VARIABLE_AXIS,
                      {datum(9100, DATUM_LINE), datum(-1, DATUM_POINT), datum(9100, DATUM_LINE)},
                      {10.0}, 0, PICTURE);
    const std::string log = messages(
        [&] { EXPECT_EQ(get_dim2_datum_type(slots(), count(), on_arc), DIM_DATUMS_PARALLEL); });
    EXPECT_TRUE(has(log, "<DIM_INFO> - Line datum (gco id " + std::to_string(arc) +
                             ") is type '2', not a string\n"))
        << log;
}

// A parallel line may run either way and have any length, so the sign and size of its vector do
// not count. A line of no length has no direction and gives -1, which is kept apart from the
// oblique code.
TEST_F(Line_Datum_Types, LineDirectionAgainstTheDimension)
{
    add_view("TOP", PICTURE, 0, 0, 200, 200);
    const int dim = add_dimension(DIM2_LINEAR, 0, {}, {}, 30, PICTURE);
    // The unit direction of the 30 degree dimension, about (0.866, 0.5). Its dot product with a
    // unit line vector is 1 along, -1 against and 0 across: -0.5 x 0.866 + 0.866 x 0.5. For (1, 0)
    // it is 0.866, so that line is oblique.
    const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
    struct Case {
        const char* name;
        double dx, dy;
        int code;
    };
    const Case cases[] = {
        {"along", 2 * c30, 2 * s30, DATUM_LINE_PARALLEL},
        {"against", -c30, -s30, DATUM_LINE_PARALLEL},
        {"across", -s30, c30, DATUM_LINE_PERPENDICULAR},
        {"neither", 1, 0, DATUM_LINE_OBLIQUE},
        {"zero length", 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classify_datum_line_direction(slots(), count(), dim, source_line(c.dx, c.dy)),
                  c.code);
    }
    // Not a two-point line.
    const int three = add(GCO_STRING, create_string(GCO_STRING_POINTS, 3, 0.0, 0.0, 0.0, 1.0, 0.0,
                                                    0.0, 2.0, 1.0, 0.0, GCO_STRING_END));
    const int arc = add_arc(0, 0, 1, 0, 1);
    // A string of three points, an arc and ids outside the block all count as oblique, not as a
    // failure.
    for (int line : {three, arc, -1, count() + 3})
        EXPECT_EQ(classify_datum_line_direction(slots(), count(), dim, line), DATUM_LINE_OBLIQUE);
    // A model line in a view the block does not hold, or no dimension.
    const int elsewhere = add_dimension(DIM2_LINEAR, 0, {}, {}, 30, PICTURE + 1);
    const int line = source_line(1, 0);
    // The dimension names view 5, and only view 4 was added. A model line then cannot be mapped,
    // and the result is -1 instead of a guess from its model direction.
    EXPECT_EQ(classify_datum_line_direction(slots(), count(), elsewhere, line), -1);
    // The line's own id stands in for the dimension, so there is no dimension angle to compare
    // with.
    EXPECT_EQ(classify_datum_line_direction(slots(), count(), line, line), -1);
}

// The numbers follow from the set-up: source_line starts at (10, 10), so a direction of (0, 5)
// ends at (10, 15), and the unturned view leaves both ends as they are. The unit vector (0, 1)
// against 90 degrees (1.570796 radians) gives a dot product of 1, which is the parallel answer.
TEST_F(Line_Datum_Types, DebugTraceOfTheMapping)
{
    add_view("TOP", PICTURE, 0, 0, 200, 200);
    set_env("KWL_DEBUG", "1");
    const int dim = add_dimension(DIM2_LINEAR, 0, {}, {}, 90, PICTURE);
    const int line = source_line(0, 5);
    const std::string log =
        messages([&] { EXPECT_EQ(classify_datum_line_direction(slots(), count(), dim, line), 2); });
    // Each text is looked for on its own, so their order in the trace is not checked.
    for (const char* line_text :
         {"<DIM_INFO> - Mapping Model datum string ends thru view pic 4\n",
          "<DIM_INFO> - Model datum string ends (10.000000 10.000000 0.000000) (10.000000 "
          "15.000000 0.000000)\n",
          "<DIM_INFO> - Mapped datum string ends (10.000000 10.000000 0.000000) (10.000000 "
          "15.000000 0.000000)\n",
          "<DIM_INFO> - vec1 = 0.000000 1.000000 0.000000\n",
          "<DIM_INFO> - Points = 10.000000 10.000000 0.000000\n",
          "<DIM_INFO> - dim_angle = 90.000000 dim_ang (radians) = 1.570796\n",
          "<DIM_INFO> - dot product of vec1 and vec2 = 1.000000\n"})
        EXPECT_TRUE(has(log, line_text)) << line_text << log;
}

// Acceptance needs both a perpendicular code and an object that is neither a point nor an arc. The
// same line passes with either perpendicular code and is refused with the parallel and linear
// codes.
TEST_F(Linear_Cycles, APerpendicularDimensionsLineOrFaceIsNeitherAPointNorAnArc)
{
    set_env("KWL_DEBUG", "1");
    const double at[3] = {1, 2, 3};
    tag_t point = NULL_TAG, line = NULL_TAG, arc = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    UF_CURVE_line_s l{{0, 0, 0}, {10, 0, 0}};
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    const int arc_slot = add_arc(0, 0, 5, 0, M_PI);
    UF_CURVE_arc_s a;
    const double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // An NX arc refers to its plane by a matrix tag, so the matrix has to exist before the arc is
    // created.
    ASSERT_EQ(UF_CSYS_create_matrix(axes, &a.matrix_tag), 0);
    a.start_angle = 0;
    a.end_angle = M_PI;
    a.radius = 5;
    ASSERT_EQ(UF_CURVE_create_arc(&a, &arc), 0);
    (void)arc_slot;
    double origin[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
    // The call takes the two sizes as writable char pointers, so they are arrays here; a string
    // literal would not convert.
    char height[] = "10", diameter[] = "10";
    tag_t feature = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, direction, &feature), 0);
    // Creating the cylinder returns the tag of the feature. The body has to be asked for
    // separately, as it is the body that has the solid type expected below.
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    struct Case {
        const char* name;
        int code;
        tag_t object;
        int accepted, nx_type;
    };
    const Case cases[] = {
        {"point", DIM_DATUMS_PERP_FIRST, point, 0, UF_point_type},
        {"arc", DIM_DATUMS_PERP_SECOND, arc, 0, UF_circle_type},
        {"line", DIM_DATUMS_PERP_FIRST, line, 1, UF_line_type},
        {"line, second", DIM_DATUMS_PERP_SECOND, line, 1, UF_line_type},
        {"solid", DIM_DATUMS_PERP_FIRST, body, 1, UF_solid_type},
        {"line, parallel code", DIM_DATUMS_PARALLEL, line, 0, UF_line_type},
        {"line, linear code", DIM_DATUMS_LINEAR, line, 0, UF_line_type},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so a type left from the case before cannot satisfy the check. The
        // type is reported for refused objects as well.
        int type = -1;
        const std::string log = messages(
            [&] { EXPECT_EQ(check_perp_datum_object(c.code, c.object, &type), c.accepted); });
        EXPECT_EQ(type, c.nx_type);
        EXPECT_TRUE(
            has(log, "<DIM_INFO> - datum is object type is " + std::to_string(c.nx_type) + ", "))
            << log;
    }
    // With a null tag no type is asked for, and the caller's variable keeps its -1.
    int type = -1;
    std::string log = messages(
        [&] { EXPECT_EQ(check_perp_datum_object(DIM_DATUMS_PERP_FIRST, NULL_TAG, &type), 0); });
    EXPECT_TRUE(has(log, "Error - datum object tag is NULL_TAG\n")) << log;
    EXPECT_EQ(type, -1);
    // Has to come after the cases, which still use the line. The variable keeps the old tag, so
    // the call now meets an object that is no longer alive: the type query fails, the error is
    // logged and the answer is 0.
    ASSERT_EQ(UF_OBJ_delete_object(line), 0);
    log = messages(
        [&] { EXPECT_EQ(check_perp_datum_object(DIM_DATUMS_PERP_FIRST, line, &type), 0); });
    EXPECT_TRUE(has(log, "ERROR : UF_OBJ_ask_type_and_subtype - ")) << log;
}

} // namespace
