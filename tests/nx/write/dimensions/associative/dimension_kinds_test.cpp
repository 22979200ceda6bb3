// What the associative writers share: the datums a dimension uses, their associations on the NX
// objects, the same-end rule, the object dump, the radius text angle rule, and the creation by
// kind's refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/entities/entities_test_support.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using entities_test::has;

GCO_Dim2_Datum* add_datum(GCO_Dimension2* d, int he_id, int type, int dim_point)
{
    GCO_Dim2_Datum* datum = quillon_test::zeroed_array<GCO_Dim2_Datum>();
    datum->he_id = he_id;
    datum->type = type;
    datum->dim_point = dim_point;
    d->datum = static_cast<GCO_Dim2_Datum**>(
        std::realloc(d->datum, sizeof(GCO_Dim2_Datum*) * (d->ndatum + 1)));
    d->datum[d->ndatum++] = datum;
    return datum;
}

// ---- the datums used

struct Datum_Spec {
    int he_id, type, dim_point;
};

TEST(AssocDatums, TheThirdDatumMayBeLeftOutOnlyWhereItsKindAllows)
{
    constexpr int PARAMS = 7; // a vertex id or parameters
    const Datum_Spec line{4, DATUM_LINE, DATUM_END_1}, point{5, DATUM_POINT, DATUM_END_2};
    struct Case {
        const char* name;
        int dim_type, sub_type;
        std::vector<Datum_Spec> datums;
        int used;
    };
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
        run_status.write_status = 0;
        EXPECT_EQ(count_used_datums(d, 9), c.used) << c.name;
        // The refusals of datums the dimension cannot use are silent.
        EXPECT_EQ(run_status.write_status, 0) << c.name;
        free_dimension2(&d);
    }
}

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
        const double values[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_s a;
        EXPECT_EQ(UF_CSYS_create_matrix(values, &a.matrix_tag), 0);
        a.end_angle = 6.283185307179586;
        a.radius = 5;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &tag), 0);
        return tag;
    }

    // The association of a datum on the NX object of the tag: its type and modifier.
    std::pair<int, int> associate(int slot_id, GCO_Dim2_Datum* datum, int object_index, tag_t tag)
    {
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
    const int line = add_line(0, 0, 0, 10, 0, 0);
    const tag_t forward = nx_line(0, 0, 10, 0);
    const tag_t reversed = nx_line(10, 0, 0, 0);
    struct Case {
        tag_t tag;
        int dim_point, object_index, modifier;
    };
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
        GCO_Dim2_Datum datum{slot, 0, c.type, c.dim_point};
        const auto [assoc, modifier] = associate(slot, &datum, 0, circle);
        EXPECT_EQ(assoc, c.assoc) << c.type << "/" << c.dim_point;
        EXPECT_EQ(modifier, c.modifier) << c.type << "/" << c.dim_point;
        EXPECT_EQ(datum.type, c.type_after) << c.type << "/" << c.dim_point;
    }
    // A line stays what it was.
    GCO_Dim2_Datum datum{slot, 0, DATUM_POINT, DATUM_NO_POINT};
    EXPECT_EQ(associate(slot, &datum, 0, nx_line(0, 0, 1, 1)).first, NX_DRF_ASSOC_END_POINT);
    EXPECT_EQ(datum.type, DATUM_POINT);
}

TEST_F(AssocDatumObjects, AnUnknownDatumTypeFailsTheWrite)
{
    const int slot = add_line(0, 0, 0, 10, 0, 0);
    GCO_Dim2_Datum datum{slot, 0, 0, DATUM_END_1};
    UF_DRF_object_s o;
    UF_DRF_init_object_structure(&o);
    o.object_tag = nx_line(0, 0, 10, 0);
    const std::string text = messages([&] {
        EXPECT_EQ(set_datum_association(slots(), block_.num_ents, slot, &datum, 0, 41, &o), -1);
    });
    EXPECT_TRUE(has(text, "Error - Datum type UNKNOWN for UG dimension 41\n")) << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(AssocDatumObjects, DatumsTheWriterCannotHoldFailWithAnErrorLine)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    for (int k = 0; k < 4; ++k) add_datum(d, k, DATUM_POINT, DATUM_END_1);
    std::string text = messages([&] { EXPECT_EQ(count_used_datums(d, 17), -1); });
    EXPECT_TRUE(has(text, "Error - 4 datums for associative UG dimension 17 (at most 3)\n"))
        << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);

    run_status.write_status = 0;
    d->ndatum = 0;
    text = messages([&] { EXPECT_EQ(count_used_datums(d, 17), -1); });
    EXPECT_TRUE(has(text, "Error - No datums for associative UG dimension 17\n")) << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);

    d->ndatum = 2;
    std::free(d->datum[1]);
    d->datum[1] = nullptr;
    text = messages([&] { EXPECT_EQ(count_used_datums(d, 17), -1); });
    EXPECT_TRUE(has(text, "Error - Datum 1 missing for associative UG dimension 17\n")) << text;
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

} // namespace
