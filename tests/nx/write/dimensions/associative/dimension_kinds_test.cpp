// What the associative writers share: the datums a dimension uses, their associations on the NX
// objects, the same-end rule, the object dump, the radius text angle rule, and the creation by
// kind's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/write/dimensions/associative/kinds_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using kinds_test::add_datum;
using kinds_test::has;

// ---- the datums used

struct Datum_Spec {
    // he_id is -1 for a datum without an entity. dim_point holds an end code or, with other
    // values, a vertex id or parameters.
    int he_id, type, dim_point;
};

TEST(AssocDatums, TheThirdDatumMayBeLeftOutOnlyWhereItsKindAllows)
{
    constexpr int PARAMS = 7; // a vertex id or parameters
    // These two are usable for every kind, so the outcome of a row depends on the datum put beside
    // them.
    const Datum_Spec line{4, DATUM_LINE, DATUM_END_1}, point{5, DATUM_POINT, DATUM_END_2};
    struct Case {
        const char* name;
        int dim_type, sub_type;
        std::vector<Datum_Spec> datums;
        int used;
    };
    // A third datum that cannot be used is dropped, leaving 2, when the dimension is an ordinate
    // or has a variable axis; for other kinds the same datum refuses the whole dimension with -1.
    // A line without an id is the exception and is dropped in third place even for a radius. The
    // first two datums cannot be dropped: parameters in second place give -1 for an ordinate too,
    // whether or not a third datum follows.
    const std::vector<Case> cases = {
        {"one", DIM2_LINEAR, 0, {line}, 1},
        {"three kept", DIM2_LINEAR, 0, {line, point, line}, 3},
        {"variable axis, parameters third",
         DIM2_LINEAR,
         DIM2_SUB_VARIABLE_AXIS,
         {line, point, {6, DATUM_LINE, PARAMS}},
         2},
        {"ordinate, parameters third",
         DIM2_KIND_ORDINATE,
         0,
         {line, point, {6, DATUM_LINE, -2}},
         2},
        {"horizontal, parameters third",
         DIM2_LINEAR,
         0,
         {line, point, {6, DATUM_LINE, PARAMS}},
         -1},
        {"parameters second", DIM2_KIND_ORDINATE, 0, {line, {6, DATUM_LINE, PARAMS}, point}, -1},
        {"parameters, two datums", DIM2_KIND_ORDINATE, 0, {line, {6, DATUM_LINE, PARAMS}}, -1},
        {"ordinate, point without id third",
         DIM2_KIND_ORDINATE,
         0,
         {line, point, {-1, DATUM_POINT, DATUM_END_1}},
         2},
        {"radius, point without id third",
         DIM2_RADIAL,
         0,
         {line, point, {-1, DATUM_POINT, DATUM_END_1}},
         -1},
        {"any kind, line without id third",
         DIM2_RADIAL,
         0,
         {line, point, {-1, DATUM_LINE, DATUM_END_1}},
         2},
        {"line without id first", DIM2_LINEAR, 0, {{-1, DATUM_LINE, 0}, point}, -1},
    };
    for (const Case& c : cases) {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
        d->dim_type = c.dim_type;
        d->sub_type = c.sub_type;
        for (const Datum_Spec& s : c.datums) add_datum(d, s.he_id, s.type, s.dim_point);
        // The status is shared by the whole run, so it is cleared per row; otherwise a failure set
        // earlier would be taken for this row's.
        run_status.write_status = 0;
        EXPECT_EQ(count_used_datums(d, 9), c.used) << c.name;
        // The refusals of datums the dimension cannot use are silent.
        EXPECT_EQ(run_status.write_status, 0) << c.name;
        free_dimension2(&d);
    }
}

// Pairs a neutral entity in a slot of the block with an NX object made separately, so that the two
// can differ in sense or in type. The tests then look at how set_datum_association fills the NX
// object structure from such a pair.
class AssocDatumObjects : public entities_test::Entities_Test {
protected:
    // A line in NX from a to b.
    static tag_t nx_line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_s l;
        l.start_point[0] = x0;
        l.start_point[1] = y0;
        l.end_point[0] = x1;
        l.end_point[1] = y1;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }

    static tag_t nx_circle()
    {
        // An NX arc names its plane by the tag of a matrix object, so the matrix has to exist
        // before the arc. The identity puts the arc in the XY plane.
        const double values[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_s a;
        EXPECT_EQ(UF_CSYS_create_matrix(values, &a.matrix_tag), 0);
        // An end angle of a full turn (2 pi) closes the arc to a circle.
        a.end_angle = 6.283185307179586;
        a.radius = 5;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &tag), 0);
        return tag;
    }

    // The association of a datum on the NX object of the tag: its type and modifier.
    std::pair<int, int> associate(int slot_id, GCO_Dim2_Datum* datum, int object_index, tag_t tag)
    {
        // The structure is initialised before the tag is set, because initialising afterwards
        // would wipe the tag. The datum goes in by pointer since the call may change its type, and
        // callers look at it again afterwards.
        UF_DRF_object_s o;
        UF_DRF_init_object_structure(&o);
        o.object_tag = tag;
        EXPECT_EQ(
            set_datum_association(slots(), block_.num_ents, slot_id, datum, object_index, 9, &o),
            0);
        return {o.object_assoc_type, o.object_assoc_modifier};
    }
};

TEST_F(AssocDatumObjects, AnEndIsNamedBySenseOfTheNxCurveAgainstItsEntity)
{
    // The entity runs from (0, 0, 0) to (10, 0, 0). The two NX lines cover the same stretch in
    // opposite senses, so which NX end matches the entity's start depends on the line chosen.
    const int line = add_line(0, 0, 0, 10, 0, 0);
    const tag_t forward = nx_line(0, 0, 10, 0);
    const tag_t reversed = nx_line(10, 0, 0, 0);
    struct Case {
        tag_t tag;
        int dim_point, object_index, modifier;
    };
    // With the reversed line the entity's first end (0, 0) is where the NX line stops, so
    // DATUM_END_1 becomes NX_DRF_END_LAST and DATUM_END_2 becomes NX_DRF_END_FIRST. A dim_point of
    // 0 skips this comparison: the object index alone picks the end, whatever the sense of the
    // curve.
    const Case cases[] = {
        {forward, DATUM_END_1, 0, NX_DRF_END_FIRST},
        {forward, DATUM_END_2, 0, NX_DRF_END_LAST},
        {reversed, DATUM_END_1, 0, NX_DRF_END_LAST},
        {reversed, DATUM_END_2, 1, NX_DRF_END_FIRST},
        // The whole element: the first object its first end, the second its last.
        {reversed, 0, 0, NX_DRF_END_FIRST},
        {forward, 0, 1, NX_DRF_END_LAST},
        // A vertex id names no end: left as initialised.
        {forward, 12, 0, 0},
    };
    for (const Case& c : cases) {
        GCO_Dim2_Datum datum{line, 0, DATUM_LINE, c.dim_point};
        const auto [type, modifier] = associate(line, &datum, c.object_index, c.tag);
        EXPECT_EQ(type, NX_DRF_ASSOC_END_POINT) << c.dim_point << " " << c.tag;
        EXPECT_EQ(modifier, c.modifier) << c.dim_point << " " << c.tag;
        // A line's datum keeps its type; the change to an arc tested below needs a circle in NX.
        EXPECT_EQ(datum.type, DATUM_LINE);
    }
}

TEST_F(AssocDatumObjects, AnArcIsTakenAtItsCentreOrByTangencyAndACircleMakesTheDatumAnArc)
{
    // A point has no sense to compare: its ends are taken as NX gives them.
    const int slot = add_point(0, 0, 0);
    const tag_t circle = nx_circle();
    struct Case {
        int type, dim_point, assoc, modifier, type_after;
    };
    // DATUM_NO_POINT leads to the arc's centre and a dim_point of 0 to tangency. The NX object
    // decides whether a spline or conic datum is treated as an arc, and the new type is written
    // back into the datum. With a named end the object's type is not looked at, so the last row
    // keeps DATUM_SPLINE and gets an end point.
    const Case cases[] = {
        {DATUM_ARC, DATUM_NO_POINT, NX_DRF_ASSOC_ARC_CENTER, 0, DATUM_ARC},
        {DATUM_ARC, 0, NX_DRF_ASSOC_TANGENCY, NX_DRF_TANGENCY_MODIFIER, DATUM_ARC},
        // A spline datum whose NX object is a circle: an arc datum from then on.
        {DATUM_SPLINE, DATUM_NO_POINT, NX_DRF_ASSOC_ARC_CENTER, 0, DATUM_ARC},
        {DATUM_CONIC, 0, NX_DRF_ASSOC_TANGENCY, NX_DRF_TANGENCY_MODIFIER, DATUM_ARC},
        // An end of it is asked for: no type asked, an end point.
        {DATUM_SPLINE, DATUM_END_1, NX_DRF_ASSOC_END_POINT, NX_DRF_END_FIRST, DATUM_SPLINE},
    };
    for (const Case& c : cases) {
        // The datum is built anew in each round, because the call may overwrite its type.
        GCO_Dim2_Datum datum{slot, 0, c.type, c.dim_point};
        const auto [assoc, modifier] = associate(slot, &datum, 0, circle);
        EXPECT_EQ(assoc, c.assoc) << c.type << "/" << c.dim_point;
        EXPECT_EQ(modifier, c.modifier) << c.type << "/" << c.dim_point;
        EXPECT_EQ(datum.type, c.type_after) << c.type << "/" << c.dim_point;
    }
    // A line stays what it was.
    GCO_Dim2_Datum datum{slot, 0, DATUM_POINT, DATUM_NO_POINT};
    // DATUM_NO_POINT alone does not ask for a centre: on a line the same code gives an end point.
    EXPECT_EQ(associate(slot, &datum, 0, nx_line(0, 0, 1, 1)).first, NX_DRF_ASSOC_END_POINT);
    EXPECT_EQ(datum.type, DATUM_POINT);
}

TEST_F(AssocDatumObjects, AnUnknownDatumTypeFailsTheWrite)
{
    const int slot = add_line(0, 0, 0, 10, 0, 0);
    // The type 0 is none of the datum types the writer knows. The NX line and the end are valid,
    // so the failure can come from the type alone.
    GCO_Dim2_Datum datum{slot, 0, 0, DATUM_END_1};
    UF_DRF_object_s o;
    UF_DRF_init_object_structure(&o);
    o.object_tag = nx_line(0, 0, 10, 0);
    const std::string text = messages([&] {
        // The 41 is the dimension's id, which the call needs for its error line.
        EXPECT_EQ(set_datum_association(slots(), block_.num_ents, slot, &datum, 0, 41, &o), -1);
    });
    EXPECT_TRUE(has(text, "Error - Datum type UNKNOWN for UG dimension 41\n")) << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(AssocDatumObjects, DatumsTheWriterCannotHoldFailWithAnErrorLine)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    // Four usable datums are one more than an associative dimension can hold, so it is their
    // number that is refused. Unlike the datums refused silently in the table above, these cases
    // print an error and fail the write.
    for (int k = 0; k < 4; ++k) add_datum(d, k, DATUM_POINT, DATUM_END_1);
    std::string text = messages([&] { EXPECT_EQ(count_used_datums(d, 17), -1); });
    EXPECT_TRUE(has(text, "Error - 4 datums for associative UG dimension 17 (at most 3)\n"))
        << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);

    // The failure of the first case is cleared, so that the status checked below belongs to the
    // empty dimension.
    run_status.write_status = 0;
    // The four datums are still in the record; the count alone makes it one without datums.
    d->ndatum = 0;
    text = messages([&] { EXPECT_EQ(count_used_datums(d, 17), -1); });
    EXPECT_TRUE(has(text, "Error - No datums for associative UG dimension 17\n")) << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);

    // The count is valid again, so the check has to get as far as looking at each pointer to find
    // that datum 1 is gone.
    d->ndatum = 2;
    std::free(d->datum[1]);
    d->datum[1] = nullptr;
    text = messages([&] { EXPECT_EQ(count_used_datums(d, 17), -1); });
    EXPECT_TRUE(has(text, "Error - Datum 1 missing for associative UG dimension 17\n")) << text;
    // The true count goes back before the record is freed, so that datums 2 and 3 are reached as
    // well.
    d->ndatum = 4;
    free_dimension2(&d);
}

// ---- the same ends and the dump

TEST(AssocDatums, TwoEqualEndsOfOneCurveBecomeItsTwoEnds)
{
    struct Case {
        tag_t tag1;
        int type1, modifier1;
        tag_t tag2;
        int type2, modifier2;
        int expected1, expected2;
    };
    constexpr int END = NX_DRF_ASSOC_END_POINT;
    // Two objects are changed only if they name the same curve, are both end points and carry the
    // same modifier. If that modifier is 1, the second becomes 2; otherwise the first becomes 1.
    // So 1/1 and 2/2 both end as 1/2, while 0/0 ends as 1/0 with the second still naming no end.
    const Case cases[] = {
        {7, END, 1, 7, END, 1, 1, 2}, // the second takes the last end
        {7, END, 2, 7, END, 2, 1, 2}, // the first takes the first end
        {7, END, 0, 7, END, 0, 1, 0},
        {7, END, 1, 7, END, 2, 1, 2}, // already apart
        {7, END, 1, 8, END, 1, 1, 1}, // two curves
        {7, NX_DRF_ASSOC_ARC_CENTER, 1, 7, END, 1, 1, 1},
        {7, END, 1, 7, NX_DRF_ASSOC_TANGENCY, 1, 1, 1},
    };
    for (const Case& c : cases) {
        UF_DRF_object_s a, b;
        a.object_tag = c.tag1;
        a.object_assoc_type = c.type1;
        a.object_assoc_modifier = c.modifier1;
        b.object_tag = c.tag2;
        b.object_assoc_type = c.type2;
        b.object_assoc_modifier = c.modifier2;
        // Both structures may be changed in place, which is why both modifiers are compared
        // afterwards.
        separate_same_ends(&a, &b);
        EXPECT_EQ(a.object_assoc_modifier, c.expected1) << c.modifier1 << " " << c.modifier2;
        EXPECT_EQ(b.object_assoc_modifier, c.expected2) << c.modifier1 << " " << c.modifier2;
    }
}

TEST_F(AssocDatumObjects, TheObjectDumpShowsADrawingPositionOnlyForThatAssociation)
{
    UF_DRF_object_s o;
    o.object_tag = 12;
    o.object_view_tag = 3;
    o.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    o.object_assoc_modifier = 2;
    o.object2_tag = 0;
    // The position is filled in from the start, so its absence from the first dump is due to the
    // association type and not to missing values.
    o.assoc_dwg_pos[0] = 1.5;
    o.assoc_dwg_pos[1] = -2;
    std::string text = messages([&] { print_drf_object(o); });
    EXPECT_TRUE(has(text, "<DATUM INFO> - object.object_tag = 12\n"
                          "<DATUM INFO> - object.object_view_tag = 3\n"
                          "<DATUM INFO> - object.object_assoc_type = 1\n"
                          "<DATUM INFO> - object.object_assoc_modifier = 2\n"
                          "<DATUM INFO> - object.object2_tag = 0\n\n"))
        << text;
    EXPECT_FALSE(has(text, "assoc_dwg_pos")) << text;

    // Nothing but the type changes between the two dumps. The position lines then come after
    // object2_tag and before the blank line that ends the dump.
    o.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    text = messages([&] { print_drf_object(o); });
    EXPECT_TRUE(has(text, "<DATUM INFO> - object.object2_tag = 0\n"
                          "<DATUM INFO> - object.assoc_dwg_pos[0] = 1.500000\n"
                          "<DATUM INFO> - object.assoc_dwg_pos[1] = -2.000000\n\n"))
        << text;
}

// ---- the radius text angle

TEST(AssocRadius, TheTextAngleFitsItsDefaultOrItsMirror)
{
    struct Case {
        double expected, actual, tolerance;
        bool fits;
    };
    // An angle fits if it is within the tolerance of the default, or if the sum of the two comes
    // close to a full turn. For 20 and 330 the sum is 350, 10 short of 360. The limits differ: a
    // direct difference of exactly 30 fits (50 against 20), but a sum exactly 30 short does not
    // (310 + 20 = 330).
    const Case cases[] = {
        {20, 200, 30, false},                       // the text on the far side
        {20, 50, 30, true},                         // up to the tolerance apart
        {20, 50.5, 30, false}, {20, 330, 30, true}, // mirrored: 350, 10 short of a full turn
        {20, 310, 30, false},  {20, 369, 30, true}, // 389, 29 past a full turn
        {20, 200, 200, true},  {45, 45, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(radius_text_angle_fits(c.expected, c.actual, c.tolerance), c.fits)
            << c.expected << " " << c.actual << " " << c.tolerance;
}

// ---- kinds that are never made

class AssocKinds : public AssocDatumObjects {
protected:
    // Asks for a dimension of the given kind from a record without datums, although the call
    // claims two. These kinds have to be refused before a datum is touched.
    std::string create(int dim_type, int sub_type, int* result)
    {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
        d->dim_type = dim_type;
        d->sub_type = sub_type;
        Dim_Kind_Call call;
        call.slots = slots();
        call.count = block_.num_ents;
        call.id = 23;
        call.dimension = d;
        call.datums_used = 2;
        // The tag starts as a value other than NULL_TAG, so that the check below shows it was
        // reset by the refused call.
        tag_t tag = 99;
        const std::string text =
            messages([&] { *result = create_dimension_by_kind(call, Dim_Kind_Options{}, &tag); });
        EXPECT_EQ(tag, NULL_TAG) << dim_type << "/" << sub_type;
        free_dimension2(&d);
        return text;
    }
};

TEST_F(AssocKinds, KindsAndSubTypesWithoutAnNxDimensionAreRefused)
{
    struct Case {
        int dim_type, sub_type;
        std::string message;
        bool fails_write;
    };
    // Two sorts of refusal are told apart. A kind that has no associative NX dimension returns -1
    // and leaves the write status alone; the folded kind does not even print an error. A sub-type
    // outside those known for its kind, negative or too large, means a bad record and fails the
    // whole write.
    const Case cases[] = {
        {DIM2_KIND_FOLDED, 0, "", false},
        {DIM2_KIND_SLOPE, 0,
         "Error - Cannot create associative UG dimension - type 5 - DIM2_SLOPE \n", false},
        {DIM2_KIND_CHAMFER, 0,
         "Error - Cannot create associative UG dimension - type 6 - DIM2_CHAMFER \n", false},
        {DIM2_KIND_THICKNESS, 0,
         "Error - Cannot create associative UG dimension - type 7 - DIM2_THICKNESS \n", false},
        {DIM2_TEXT, 0, "<DIM_INFO> - Error - Cannot create associative UG dimension - type 9 \n",
         false},
        {DIM2_LINEAR, 6, "Error - Dim2 Linear sub-type undefined for dimension 23 \n", true},
        {DIM2_LINEAR, -1, "Error - Dim2 Linear sub-type undefined for dimension 23 \n", true},
        {DIM2_RADIAL, 15, "Error - Dim2 Rad-dia sub-type invalid for dimension 23 \n", true},
        {DIM2_RADIAL, -1, "Error - Dim2 Rad-dia sub-type invalid for dimension 23 \n", true},
    };
    for (const Case& c : cases) {
        run_status.write_status = 0;
        // The result starts at 0, the value for success, so a -1 must have come from the call.
        int result = 0;
        const std::string text = create(c.dim_type, c.sub_type, &result);
        EXPECT_EQ(result, -1) << c.dim_type << "/" << c.sub_type;
        if (c.message.empty())
            EXPECT_FALSE(has(text, "Error")) << text;
        else
            EXPECT_TRUE(has(text, c.message)) << c.dim_type << "/" << c.sub_type << "\n" << text;
        EXPECT_EQ(run_status.write_status, c.fails_write ? RUN_STATUS_FAILED : 0)
            << c.dim_type << "/" << c.sub_type;
    }
}

// ---- the NX dimension by kind

class AssocCreation : public kinds_test::Kinds_Test {
protected:
    // The call a writer makes for the record: its datums resolved to their slots' NX objects in
    // the work view, associated, the same ends separated, the origin at the first text.
    Dim_Kind_Call call_of(GCO_Dimension2* d, int id)
    {
        Dim_Kind_Call c;
        c.slots = slots();
        c.count = block_.num_ents;
        c.id = id;
        c.dimension = d;
        // The count comes first because the loop below runs over it: a datum that may be left out
        // gets no object, and a refused record (-1) leaves the loop unentered.
        c.datums_used = count_used_datums(d, id);
        tag_t view = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_work_view(&view), 0);
        for (int l = 0; l < c.datums_used; ++l) {
            UF_DRF_object_s& o = c.objects[l];
            UF_DRF_init_object_structure(&o);
            // The tag is taken from the datum's slot, so the entity must have been written to NX
            // before this call is built.
            o.object_tag = static_cast<tag_t>(slot(d->datum[l]->he_id).tg_id);
            o.object_view_tag = view;
            c.datum_ids[l] = d->datum[l]->he_id;
            EXPECT_EQ(set_datum_association(slots(), block_.num_ents, c.datum_ids[l], d->datum[l],
                                            l, id, &o),
                      0);
        }
        // With one datum the second object is a copy of the first. The separation that follows
        // turns two equal ends of a line into its first and last end, so one line can be measured
        // over its length. Done in the reverse order, both objects would keep the same end.
        if (c.datums_used == 1) c.objects[1] = c.objects[0];
        separate_same_ends(&c.objects[0], &c.objects[1]);
        // The origin is read from the first text, so the record needs at least one.
        c.origin[0] = d->text[0]->origin.x;
        c.origin[1] = d->text[0]->origin.y;
        // An empty user text leaves the dimension with the value text that NX forms itself, which
        // is what the check of the created dimension reads.
        text_.user_dim_text = empty_;
        c.text = &text_;
        return c;
    }

    // The record's dimension made by kind: the result, *tag, what was printed in *text.
    int create(GCO_Dimension2* d, tag_t* tag, const Dim_Kind_Options& options = {},
               std::string* text = nullptr)
    {
        // The record goes into the block first, because the slot number it gets there is the id
        // used in the call and in the messages.
        const int id = add(GCO_DIMENSION2, d);
        Dim_Kind_Call c = call_of(d, id);
        int result = 0;
        const std::string t = messages([&] { result = create_dimension_by_kind(c, options, tag); });
        // The string is overwritten and not appended to, so a test may pass the same one to
        // several calls and see the output of the last.
        if (text != nullptr) *text = t;
        return result;
    }

    // A radius or diameter dimension of the sub-type on the arc slot, its text 10 from the
    // centre at the angle (degrees) from the default text angle.
    GCO_Dimension2* radial(int arc, int kind, int sub_type, double value, double degrees = 5)
    {
        // The default text angle is asked from NX and not assumed, because a radius is judged by
        // how far its text lies from it. The usual offset of 5 degrees is well within the 30
        // allowed.
        double b = 0;
        EXPECT_EQ(get_text_angle_pref_ug(NULL_TAG, &b), 0);
        const double a = (b + degrees) * std::numbers::pi / 180;
        GCO_Dimension2* d =
            dimension(kind, sub_type, arc, arc, value, 10 * std::cos(a), 10 * std::sin(a));
        // One datum is kept, since a radius or diameter is taken from a single arc. Setting it to
        // DATUM_ARC with DATUM_NO_POINT then associates the dimension with the arc's centre.
        kinds_test::keep_datums(d, 1);
        d->datum[0]->type = DATUM_ARC;
        d->datum[0]->dim_point = DATUM_NO_POINT;
        return d;
    }

    // The text structure and its empty string are members because the call keeps pointers to them
    // after call_of has returned.
    UF_DRF_text_s text_;
    char empty_[1] = {'\0'};
};

TEST_F(AssocCreation, TheLinearSubTypeAndItsAnglesChooseTheNxKind)
{
    // From the line along X (its start at the model origin) to the point (6, 8).
    const int line = written_line(0, 0, 20, 0), point = written_point(6, 8);
    struct Case {
        int sub_type;
        double dim_angle, proj_angle, value;
        int nx_subtype;
    };
    // The distances from the origin to (6, 8) are 6 across, 8 up and 10 direct, and the point lies
    // 8 from the line. A dim_angle of 0 or 180 makes a parallel sub-type horizontal, and 90 or -90
    // makes a perpendicular one vertical. At 30 degrees neither axis fits, so the dimension is
    // taken point to point (10) or square to the line (8). Horizontal and vertical cannot be
    // confused unnoticed, as NX's 6 would fail the check against 8.
    const Case cases[] = {
        {DIM2_LINEAR_HORIZONTAL, 0, 0, 6, UF_dim_horizontal_subtype},
        {DIM2_LINEAR_VERTICAL, 0, 0, 8, UF_dim_vertical_subtype},
        {DIM2_LINEAR_POINT_TO_POINT, 0, 0, 10, UF_dim_parallel_subtype},
        {DIM2_LINEAR_PARALLEL, 0, 90, 6, UF_dim_horizontal_subtype},
        {DIM2_LINEAR_PARALLEL, 180, -90, 6, UF_dim_horizontal_subtype},
        {DIM2_LINEAR_PERPENDICULAR, 90, 0, 8, UF_dim_vertical_subtype},
        {DIM2_LINEAR_PERPENDICULAR, -90, 180, 8, UF_dim_vertical_subtype},
        // Oblique: perpendicular / distance point to point, parallel / length from the line.
        {DIM2_LINEAR_PERPENDICULAR, 30, 0, 10, UF_dim_parallel_subtype},
        {DIM2_LINEAR_PARALLEL, 30, 0, 8, UF_dim_perpendicular_subtype},
    };
    for (const Case& c : cases) {
        GCO_Dimension2* d = dimension(DIM2_LINEAR, c.sub_type, line, point, c.value);
        // The first datum has to be marked as a line, because the perpendicular kind measures from
        // a line to a point.
        d->datum[0]->type = DATUM_LINE;
        d->dim_angle = c.dim_angle;
        d->proj_angle = c.proj_angle;
        tag_t tag = NULL_TAG;
        std::string text;
        EXPECT_EQ(create(d, &tag, {}, &text), 0) << c.sub_type << " " << c.dim_angle << text;
        EXPECT_EQ(subtype_of(tag), c.nx_subtype) << c.sub_type << " " << c.dim_angle;
    }
}

TEST_F(AssocCreation, AVariableAxisDimensionIsMadeAsItsDatumsCallFor)
{
    const int a = written_point(0, 0), b = written_point(6, 8);
    // A third datum on datum 0 called a line that is no string: a parallel dimension.
    GCO_Dimension2* d = dimension(DIM2_LINEAR, DIM2_SUB_VARIABLE_AXIS, a, b, 10);
    add_datum(d, a, DATUM_LINE, DATUM_END_1);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(create(d, &tag), 0);
    EXPECT_EQ(subtype_of(tag), UF_dim_parallel_subtype);

    // Two points call for nothing a variable axis can be made of.
    run_status.write_status = 0;
    // The parallel dimension made above is still there, so the count is compared with this number
    // and not with 0.
    const int before = dimensions();
    std::string text;
    EXPECT_EQ(create(dimension(DIM2_LINEAR, DIM2_SUB_VARIABLE_AXIS, a, b, 10), &tag, {}, &text),
              -1);
    EXPECT_TRUE(has(text, "Error - Dim2 Linear sub-type variable axis for dimension ")) << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(dimensions(), before);
}

TEST_F(AssocCreation, TheDrawingWriterDeletesARoundedLinearDimensionAndRegeneratesAKeptOne)
{
    const int a = written_point(0, 0), b = written_point(10, 0);
    GCO_Dimension2* rounded = dimension(DIM2_LINEAR, DIM2_LINEAR_HORIZONTAL, a, b, 10);
    // The value 10 agrees with NX, but the text says 9.9 and no tolerance explains the 0.1. The
    // check therefore reports a rounding difference, not a mismatch.
    kinds_test::set_value_text(rounded, "9.9");
    Dim_Kind_Options drawing;
    // With this option off a rounded linear dimension is deleted again. DIM_ASSOC_REFUSED lets the
    // caller tell this from an error, which gives -1 in the tests below.
    drawing.keep_rounded_linear = false;
    tag_t tag = NULL_TAG;
    EXPECT_EQ(create(rounded, &tag, drawing), DIM_ASSOC_REFUSED);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(dimensions(), 0);

    drawing.regenerate_after_cycle = true;
    // The journal is emptied so that the searches below find the calls of the kept dimension and
    // not those of the deleted one.
    nx_journal_clear();
    EXPECT_EQ(create(dimension(DIM2_LINEAR, DIM2_LINEAR_HORIZONTAL, a, b, 10), &tag, drawing), 0);
    EXPECT_EQ(dimensions(), 1);
    const std::string journal = nx_journal_text();
    const size_t made = journal.find("UF_DRF_create_horizontal_dim(");
    const size_t set = journal.find("UF_DRF_set_object_preferences(");
    ASSERT_NE(set, std::string::npos) << journal;
    // The preferences have to be set after the dimension exists, as that call is what regenerates
    // it. Had the create call been missing, its position would be npos and this comparison would
    // fail too.
    EXPECT_LT(made, set);
}

TEST_F(AssocCreation, EveryRadialSubTypeMakesItsNxKindAndAWrongValueIsDeleted)
{
    const int circle = written_arc(5);
    struct Case {
        int sub_type;
        double value;
        int nx_subtype;
    };
    // The circle has a radius of 5, so the radial sub-types carry 5 and the diameters 10. A
    // sub-type mapped to the wrong one of the two would be measured at half or double the value
    // and be deleted by the check. DIM2_DIAMETER_HOLE has an NX kind of its own, while
    // DIM2_RADIAL_HOLE becomes a plain radius.
    const Case cases[] = {
        {DIM2_RADIAL_OUTER, 5, UF_dim_radius_subtype},
        {DIM2_DIAMETER_OUTER, 10, UF_dim_diameter_subtype},
        {DIM2_RADIAL_INNER, 5, UF_dim_radius_subtype},
        {DIM2_DIAMETER_INNER, 10, UF_dim_diameter_subtype},
        {DIM2_DIAMETER_HOLE, 10, UF_dim_hole_subtype},
        {DIM2_DIAMETER_TANGENTIAL, 10, UF_dim_diameter_subtype},
        {DIM2_DIAMETER_CONE, 10, UF_dim_diameter_subtype},
        {DIM2_DIAMETER_EDGE, 10, UF_dim_diameter_subtype},
        {DIM2_RADIAL_HOLE, 5, UF_dim_radius_subtype},
        {DIM2_RADIAL_EDGE, 5, UF_dim_radius_subtype},
    };
    for (const Case& c : cases) {
        tag_t tag = NULL_TAG;
        std::string text;
        EXPECT_EQ(create(radial(circle, DIM2_RADIAL, c.sub_type, c.value), &tag, {}, &text), 0)
            << c.sub_type << text;
        EXPECT_EQ(subtype_of(tag), c.nx_subtype) << c.sub_type;
    }
    // An arc length of a 2 radian arc of radius 5.
    const int arc = written_arc(5, 2);
    tag_t tag = NULL_TAG;
    // The length of the arc is its radius times its angle, 5 * 2 = 10.
    EXPECT_EQ(create(radial(arc, DIM2_ARC_LENGTH, 0, 10), &tag), 0);
    EXPECT_EQ(subtype_of(tag), UF_dim_arc_length_subtype);

    // A diameter NX measures as 10 where the record says 12: made, deleted, a failure.
    const int before = dimensions();
    std::string text;
    EXPECT_EQ(create(radial(circle, DIM2_RADIAL, DIM2_DIAMETER_OUTER, 12), &tag, {}, &text), -1);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(dimensions(), before);
}

TEST_F(AssocCreation, ConcentricCirclesAndACylinderTakeTwoObjects)
{
    const int outer = written_arc(5), inner = written_arc(3);
    // The value of a concentric dimension is the gap between the circles, 5 - 3 = 2.
    GCO_Dimension2* d = radial(outer, DIM2_RADIAL, DIM2_DIAMETER_CONCENTRIC, 2);
    // radial() leaves one datum in the record, so the inner circle has to be added as the second
    // object.
    add_datum(d, inner, DATUM_ARC, DATUM_NO_POINT);
    tag_t tag = NULL_TAG;
    std::string text;
    EXPECT_EQ(create(d, &tag, {}, &text), 0) << text;
    EXPECT_EQ(subtype_of(tag), UF_dim_concentric_circle_subtype);

    const int a = written_point(0, 0), b = written_point(6, 8);
    // A cylinder's diameter is taken between two points, here (0, 0) and (6, 8), which are 10
    // apart.
    EXPECT_EQ(create(dimension(DIM2_RADIAL, DIM2_DIAMETER_CYLINDER, a, b, 10), &tag, {}, &text), 0)
        << text;
    EXPECT_EQ(subtype_of(tag), UF_dim_cylindrical_subtype);
}

TEST_F(AssocCreation, TheRadiusOptionsOfTheDrawingWriterWidenTheAngleAndRefuseDoglegs)
{
    const int circle = written_arc(5);
    // 40 degrees off the default: beyond the 30 of the model writer, within a tolerance of 50.
    tag_t tag = NULL_TAG;
    std::string text;
    // The radius itself is right, 5 on a circle of radius 5, so the angle of the text alone leads
    // to the refusal, and the dimension already made is removed again.
    EXPECT_EQ(create(radial(circle, DIM2_RADIAL, DIM2_RADIAL_OUTER, 5, 40), &tag, {}, &text), -1);
    EXPECT_TRUE(has(text, "<DIM_INFO> - Warning - radial dim text angle '")) << text;
    EXPECT_EQ(dimensions(), 0);
    Dim_Kind_Options wide;
    // Just the tolerance is changed: 40 is within 50, and the same record now gives a dimension
    // that is kept.
    wide.radius_angle_tolerance = 50;
    EXPECT_EQ(create(radial(circle, DIM2_RADIAL, DIM2_RADIAL_OUTER, 5, 40), &tag, wide), 0);
    EXPECT_EQ(dimensions(), 1);

    // A leader makes a dogleg: refused only when asked.
    struct Case {
        bool refuse;
        int result;
    };
    for (const Case c : {Case{true, -1}, Case{false, 0}}) {
        GCO_Dimension2* d = radial(circle, DIM2_RADIAL, DIM2_RADIAL_OUTER, 5);
        // A line with the leader role among the record's graphics is what marks the dogleg. The
        // text stays at the usual 5 degrees, so the angle cannot be the cause of a refusal.
        quillon_test::add_graphics(d, quillon_test::line_of(0, 0, 8, 1, DIM2_ROLE_LEADER));
        Dim_Kind_Options options;
        options.refuse_dogleg_radius = c.refuse;
        EXPECT_EQ(create(d, &tag, options, &text), c.result) << c.refuse;
        // The warning belongs to the refusal: with the option off the dimension is made and
        // nothing is said about the leader.
        EXPECT_EQ(
            has(text, "<DIM_INFO> - Warning - radius dim with dogleg leader - not supported\n"),
            c.refuse)
            << text;
    }
}

TEST_F(AssocCreation, ARadiusOnADatumThatGivesNoArcIsNotMade)
{
    const int point = written_point(5, 0);
    // The value 5 and the single datum would suit a radius; the datum's NX object is a point,
    // though, and has no radius to measure.
    GCO_Dimension2* d = dimension(DIM2_RADIAL, DIM2_RADIAL_OUTER, point, point, 5);
    kinds_test::keep_datums(d, 1);
    tag_t tag = 99;
    std::string text;
    // The result is checked for being other than 0 because what matters here is that the creation
    // fails and leaves nothing.
    EXPECT_NE(create(d, &tag, {}, &text), 0);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(has(text, "<DIM_INFO> - object type is not an arc - radius dim creation not "
                          "possible\n"))
        << text;
    EXPECT_EQ(dimensions(), 0);
}

// A radius NX refuses is traced under KWL_DEBUG and nothing is left; only a solid edge would be
// tried again on its curve, an arc is not.
TEST_F(AssocCreation, ARefusedRadiusIsTracedAndNotTriedAgainOnAnArc)
{
    const int circle = written_arc(5);
    GCO_Dimension2* d = radial(circle, DIM2_RADIAL, DIM2_RADIAL_OUTER, 5);
    nx_write_environment.debug = true;
    // The fault hits the first call alone, so a second try would succeed and show as a dimension
    // in the count below.
    ASSERT_EQ(nx_inject_faults("UF_DRF_create_radius_dim=ifail:947004@1"), 0);
    tag_t tag = 99;
    std::string text;
    // NX's own error code is handed on to the caller, not the -1 used for refusals the writer
    // decides itself.
    EXPECT_EQ(create(d, &tag, {}, &text), 947004);
    nx_clear_faults();
    // The debug switch is shared by all tests, so it goes back before the checks.
    nx_write_environment.debug = false;
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(dimensions(), 0);
    EXPECT_TRUE(has(text, "<DIM_INFO> - UF_DRF_create_radius_dim failed, rc = 947004\n")) << text;
    EXPECT_TRUE(has(text, "<DIM_INFO> - object[0] - type = ")) << text;
    EXPECT_FALSE(has(text, "<DIM_INFO> - Retry with object_tag = ")) << text;
}

// Without the default text angle there is nothing to compare the new radius's with: it is kept.
TEST_F(AssocCreation, ARadiusWithoutTheDefaultTextAngleIsKept)
{
    // radial() asks NX for the default text angle as well. The record is therefore built before
    // the fault is set, or its own ask would be counted and the fault would hit the wrong call.
    const int circle = written_arc(5);
    // 40 degrees off the default: deleted when the angles can be compared.
    GCO_Dimension2* d = radial(circle, DIM2_RADIAL, DIM2_RADIAL_OUTER, 5, 40);
    // The first ask reads the radius-to-centre default, the second the text angle.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_preferences=ifail:947004@2"), 0);
    tag_t tag = NULL_TAG;
    std::string text;
    EXPECT_EQ(create(d, &tag, {}, &text), 0) << text;
    // The fault is cleared before the sub-type is asked, so the checks read NX undisturbed.
    nx_clear_faults();
    // The failed ask is reported but does not turn into a failed creation: the result is 0 and the
    // dimension stays.
    EXPECT_TRUE(has(text, "ERROR : UF_DRF_ask_preferences - ")) << text;
    EXPECT_EQ(subtype_of(tag), UF_dim_radius_subtype);
    EXPECT_EQ(dimensions(), 1);
}

// Under dim_diags a radius whose datum has no NX object says so before it is refused.
TEST_F(AssocCreation, ARadiusOnAnUnwrittenDatumIsReportedUnderDimDiags)
{
    const int circle = written_arc(5);
    GCO_Dimension2* d = radial(circle, DIM2_RADIAL, DIM2_RADIAL_OUTER, 5);
    // The circle does exist in NX, but its slot no longer says so. The slot is cleared before
    // create(), because the call takes its object tag from there.
    slot(circle).tg_id = 0;
    // The message about the null object depends on this setting; the refusal tested below comes
    // with it.
    nx_write_settings.dim_diags = NX_DIM_DIAGS_ON;
    tag_t tag = 99;
    std::string text;
    EXPECT_NE(create(d, &tag, {}, &text), 0);
    EXPECT_TRUE(has(text, "<ERROR> - Rad Dim ")) << text;
    EXPECT_TRUE(has(text, " has null object\n")) << text;
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(dimensions(), 0);
}

TEST_F(AssocCreation, AnOrdinateOnADrawingWithoutItsNxViewIsNotMade)
{
    // The drawing is in the block but NX has no drawing of its name: its view cannot be had.
    const int drawing =
        add(GCO_DRAWING, create_drawing(GCO_DRAWING_FULL, "sheet", 1, 1.0, 0.0, 0.0, 400.0, 300.0,
                                        1.0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0));
    // The points and the value are valid for an ordinate (6 across), so the view that cannot be
    // found is the one reason for the refusal.
    const int a = written_point(0, 0), b = written_point(6, 8);
    GCO_Dimension2* d = dimension(DIM2_KIND_ORDINATE, 0, a, b, 6);
    const int id = add(GCO_DIMENSION2, d);
    // The call is built by hand instead of through create(), because the drawing has to be set in
    // it before the dimension is made.
    Dim_Kind_Call c = call_of(d, id);
    c.drawing = drawing;
    tag_t tag = 99;
    const std::string text =
        messages([&] { EXPECT_EQ(create_dimension_by_kind(c, Dim_Kind_Options{}, &tag), -1); });
    // The view is looked up by the drawing's name in capitals with "@0" after it, so "sheet"
    // appears as SHEET@0.
    EXPECT_TRUE(has(text, "Error in getting view tag for drawing view SHEET@0\n")) << text;
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(dimensions(), 0); // no ordinate origin either
}

} // namespace
