// The associative model dimension writer: the record and datums it refuses, the datums resolved
// by gco id, the first text's plane as the WCS on every way out, and the placement from the
// texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/dimensions/associative/associative_3d.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/entities/entities_test_support.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using entities_test::has;
using quillon_test::add_block;
using quillon_test::add_subtext;
using quillon_test::double_array;

constexpr double TOL = 1e-9;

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

class ModelDimension : public entities_test::Entities_Test {
protected:
    // A point slot with its NX point.
    int written_point(double x, double y, double z)
    {
        const int id = add_point(x, y, z);
        const double at[3] = {x, y, z};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(at, &tag), 0);
        slot(id).tg_id = static_cast<int32_t>(tag);
        return id;
    }

    // A horizontal dimension of the value between the two datums' first ends, its value text
    // "10" at (4, 2) in the plane of the frame (columns) at height z.
    GCO_Dimension2* horizontal(int a, int b, double value, const Mat3& frame, double z = 0)
    {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
        d->sub_type = DIM2_LINEAR_HORIZONTAL;
        d->associative = DRAFT_YES;
        d->nvals = 1;
        d->value = double_array({value});
        Gco_char_block2* t = add_block(d, 4, 2, z);
        t->orient = frame;
        t->text_type = TEXT_KIND_VALUE;
        t->nlines = 1;
        add_subtext(t, {'1', '0'});
        add_datum(d, a, DATUM_POINT, DATUM_END_1);
        add_datum(d, b, DATUM_POINT, DATUM_END_1);
        return d;
    }

    static Mat3 identity()
    {
        Mat3 m;
        mat3_identity(&m);
        return m;
    }

    int write(int id, tag_t* tag, int drawing = -1)
    {
        return create_3d_associative_dimension2_ug(slots(), block_.num_ents, id, drawing, tag);
    }

    tag_t wcs()
    {
        tag_t w = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_wcs(&w), 0);
        return w;
    }

    // The origin of the first coordinate system the journal shows made.
    static bool csys_origin(double origin[3])
    {
        const std::string journal = nx_journal_text();
        const size_t at = journal.find("UF_CSYS_create_csys(");
        if (at == std::string::npos) return false;
        const size_t p = journal.find("origin=[", at);
        return p != std::string::npos && std::sscanf(journal.c_str() + p, "origin=[%lf, %lf, %lf]",
                                                     &origin[0], &origin[1], &origin[2]) == 3;
    }

    // Every way out: the caller's WCS back, no coordinate system or matrix left.
    void expect_session_as_before(tag_t wcs_before, int csys_before, int matrices_before,
                                  const std::string& what)
    {
        EXPECT_EQ(wcs(), wcs_before) << what;
        EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before) << what;
        EXPECT_EQ(count_of(NX_matrix_type), matrices_before) << what;
    }
};

TEST_F(ModelDimension, ARecordItCannotPlaceIsRefusedBeforeNxIsTouched)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    GCO_Dimension2* textless = horizontal(a, b, 10, identity());
    free_dimension2_text(&textless->text[0]);
    const int no_text = add(GCO_DIMENSION2, textless);
    GCO_Dimension2* crowded = horizontal(a, b, 10, identity());
    add_datum(crowded, a, DATUM_POINT, DATUM_END_2);
    add_datum(crowded, b, DATUM_POINT, DATUM_END_2);
    const int four = add(GCO_DIMENSION2, crowded);
    struct Case {
        int id;
        std::string message;
    };
    const Case cases[] = {
        {a, "Error - Entity " + std::to_string(a) + " is not a dimension2 to write\n"},
        {-3, "Error - Entity -3 is not a dimension2 to write\n"},
        {no_text, "Error - No text for associative UG dimension " + std::to_string(no_text)},
        {four, "Error - 4 datums for associative UG dimension " + std::to_string(four)},
    };
    for (const Case& c : cases) {
        run_status.write_status = 0;
        const tag_t before = wcs();
        const int csys = count_of(UF_coordinate_system_type);
        nx_journal_clear();
        tag_t tag = 99;
        const std::string text = messages([&] { EXPECT_EQ(write(c.id, &tag), -1) << c.message; });
        EXPECT_TRUE(has(text, c.message)) << text;
        EXPECT_EQ(tag, NULL_TAG) << c.message;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << c.message;
        EXPECT_FALSE(has(nx_journal_text(), "UF_CSYS_")) << c.message;
        EXPECT_EQ(wcs(), before);
        EXPECT_EQ(count_of(UF_coordinate_system_type), csys);
    }
    // A null out tag is refused alike.
    EXPECT_EQ(create_3d_associative_dimension2_ug(slots(), block_.num_ents, four, -1, nullptr), -1);
}

TEST_F(ModelDimension, ADatumWithoutAnNxObjectFailsWithTheWcsGivenBack)
{
    const int a = written_point(0, 0, 0);
    const int unwritten = add_point(10, 0, 0);
    struct Case {
        int he_id;
        bool debug;
        std::string message;
    };
    const Case cases[] = {
        {unwritten, false, "<DIM_INFO> - Error - Cannot find datum object for UG dimension "},
        {999, false, "<DIM_INFO> - Error - Cannot find datum object for UG dimension "},
        {-5, true,
         "<DIM_INFO> - Error - Cannot find datum object (iobj 1, datum id '-5')  for UG "
         "dimension "},
    };
    for (const Case& c : cases) {
        if (c.debug) {
            setenv("KWL_DEBUG", "1", 1);
            read_nx_write_environment();
        }
        const int id = add(GCO_DIMENSION2, horizontal(a, c.he_id, 10, identity()));
        const tag_t before = wcs();
        const int csys = count_of(UF_coordinate_system_type);
        const int matrices = count_of(NX_matrix_type);
        run_status.write_status = 0;
        tag_t tag = 99;
        const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
        EXPECT_TRUE(has(text, c.message + std::to_string(id) + "\n")) << text;
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
        expect_session_as_before(before, csys, matrices, c.message);
    }
}

TEST_F(ModelDimension, TheWcsIsTheFirstTextsPlaneAtItsHeightAndComesBack)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    // Axes X = model Y, Y = model Z, Z = model X: the third column is (1, 0, 0).
    const Mat3 side{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
    struct Case {
        double z;
        double x; // origin = z times the third column
    };
    const Case cases[] = {{4, 4}, {-2.5, -2.5}, {1e-6, 0}, {0, 0}};
    for (const Case& c : cases) {
        const int id = add(GCO_DIMENSION2, horizontal(a, b, 10, side, c.z));
        const tag_t before = wcs();
        const int csys = count_of(UF_coordinate_system_type);
        const int matrices = count_of(NX_matrix_type);
        nx_journal_clear();
        tag_t tag = NULL_TAG;
        messages([&] { write(id, &tag); });
        double origin[3] = {9, 9, 9};
        ASSERT_TRUE(csys_origin(origin)) << c.z;
        EXPECT_NEAR(origin[0], c.x, TOL) << c.z;
        EXPECT_NEAR(origin[1], 0, TOL) << c.z;
        EXPECT_NEAR(origin[2], 0, TOL) << c.z;
        expect_session_as_before(before, csys, matrices, std::to_string(c.z));
    }
}

TEST_F(ModelDimension, WcsFailuresEndTheCallAndLeaveNothingBehind)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    struct Case {
        const char* faults;
        std::string message;
    };
    const Case cases[] = {
        {"UF_CSYS_ask_wcs=ifail:947004@1", "Error 947004 asking WCS - "},
        {"UF_CSYS_set_wcs=ifail:947004@1", "Error 947004 setting WCS - "},
    };
    for (const Case& c : cases) {
        const int id = add(GCO_DIMENSION2, horizontal(a, b, 10, identity()));
        const tag_t before = wcs();
        const int csys = count_of(UF_coordinate_system_type);
        const int matrices = count_of(NX_matrix_type);
        run_status.write_status = 0;
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        tag_t tag = 99;
        const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
        nx_clear_faults();
        EXPECT_TRUE(has(text, c.message)) << text;
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
        expect_session_as_before(before, csys, matrices, c.faults);
    }
}

TEST_F(ModelDimension, WithoutValuesTheDatumsAndDimensionDisagree)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    GCO_Dimension2* d = horizontal(a, b, 10, identity());
    d->nvals = 0;
    const int id = add(GCO_DIMENSION2, d);
    nx_write_settings.dev_debug = 1;
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
    EXPECT_TRUE(has(text, "DEBG : Begin create_3d_associative_dimension2_ug\n")) << text;
    EXPECT_TRUE(has(text, "Error - Datum/Dimension inconsistency for UG dimension " +
                              std::to_string(id) + "\n"))
        << text;
    EXPECT_TRUE(has(text, "DEBG : End create_3d_associative_dimension2_ug [-1]\n")) << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(ModelDimension, TheDatumsOfAnUnknownTypeFailTheWrite)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    GCO_Dimension2* d = horizontal(a, b, 10, identity());
    d->datum[1]->type = 0;
    const int id = add(GCO_DIMENSION2, d);
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
    EXPECT_TRUE(has(text, "Error - Datum type UNKNOWN for UG dimension " + std::to_string(id)))
        << text;
    EXPECT_EQ(tag, NULL_TAG);
}

// ---- the placement from the texts

class TextOrigin : public ::testing::Test {
protected:
    void TearDown() override { free_dimension2(&d_); }

    Gco_char_block2* text(int type, double x, double y,
                          std::initializer_list<int32_t> codes = {'1'}, double height = 2)
    {
        Gco_char_block2* t = add_block(d_, x, y, 0);
        t->text_type = type;
        add_subtext(t, codes)->params.height = height;
        return t;
    }

    void place(double* x, double* y)
    {
        double origin[3] = {d_->text[0]->origin.x, d_->text[0]->origin.y, 0};
        EXPECT_EQ(get_dim2_text_origin(d_, origin), 0);
        *x = origin[0];
        *y = origin[1];
        EXPECT_EQ(origin[2], 0);
    }

    GCO_Dimension2* d_ = create_dimension2(GCO_DIM2_LINEAR_STYLED);
};

TEST_F(TextOrigin, TheLastValueTextPlacesAndBeforeTextsAndSymbolsPullLeft)
{
    text(TEXT_KIND_PREFIX, 1, 5);
    text(TEXT_KIND_VALUE, 20, 5);
    text(TEXT_KIND_VALUE, 30, 6);
    double x = 0, y = 0;
    place(&x, &y);
    EXPECT_EQ(x, 30); // the last value text; the prefix shows no symbol
    EXPECT_EQ(y, 5);  // the lowest text's row
    text(TEXT_KIND_BEFORE, 25, 40);
    place(&x, &y);
    EXPECT_EQ(x, 25); // a before text wherever it stands
    EXPECT_EQ(y, 5);
}

TEST_F(TextOrigin, ALeadingDiameterOrHoleSymbolOnTheRowMovesTheOriginToIt)
{
    struct Case {
        int code;
        double y;
        double x;
    };
    const Case cases[] = {
        {ZID_CHAR_DIAMETER, 6.05, 12}, {133, 6, 12}, {137, 5.95, 12}, {'M', 6, 20}, // no symbol
        {ZID_CHAR_DIAMETER, 6.2, 20},                                               // another row
    };
    for (const Case& c : cases) {
        free_dimension2(&d_);
        d_ = create_dimension2(GCO_DIM2_LINEAR_STYLED);
        text(TEXT_KIND_VALUE, 20, 6);
        text(TEXT_KIND_PREFIX, 12, c.y, {c.code, '5'});
        double x = 0, y = 0;
        place(&x, &y);
        EXPECT_EQ(x, c.x) << c.code << " at " << c.y;
    }
}

TEST_F(TextOrigin, TheOriginDropsToTheLowestTextAndBelowAFrameOrABasicBox)
{
    text(TEXT_KIND_VALUE, 20, 6, {'1'}, 3);
    Gco_char_block2* low = text(TEXT_KIND_LOWER_TOL, 25, 4, {'1'}, 1);
    double x = 0, y = 0;
    place(&x, &y);
    EXPECT_EQ(y, 4);
    // A framed sub-text reaches half its height lower.
    low->stxt[0]->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
    place(&x, &y);
    EXPECT_EQ(y, 3.5);
    // A basic value: half the first text's height below the value text, no other text counts.
    d_->appearance->first_value->tolerance_type = TOL_TYPE_BASIC;
    place(&x, &y);
    EXPECT_EQ(y, 4.5);
    EXPECT_EQ(x, 20);
}

TEST_F(TextOrigin, TextsWithoutSubTextsOrStringsAreNoSymbols)
{
    text(TEXT_KIND_VALUE, 20, 6);
    Gco_char_block2* empty = add_block(d_, 10, 6, 0);
    empty->text_type = TEXT_KIND_PREFIX;
    Gco_char_block2* blank = text(TEXT_KIND_PREFIX, 11, 6, {});
    double x = 0, y = 0;
    place(&x, &y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(blank->stxt[0]->string->nchars, 0);
    // A basic value whose first text has no sub-text keeps its row.
    free_dimension2(&d_);
    d_ = create_dimension2(GCO_DIM2_LINEAR_STYLED);
    add_block(d_, 3, 4, 0)->text_type = TEXT_KIND_VALUE;
    d_->appearance->first_value->tolerance_type = TOL_TYPE_BASIC;
    place(&x, &y);
    EXPECT_EQ(y, 4);
}

} // namespace
