// Points, strings, espaces, datum axes and the type map: what NX is given, what the model keeps,
// and that every failed point, line, axis and coordinate system fails the write.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "nx/write/entities/entity_writers.h"
#include "nx/write/entities/wireframe.h"
#include "tests/nx/write/entities/entities_test_support.h"

namespace {

using entities_test::has;

// Writes points, strings, coordinate systems and datum axes from small records, then asks NX for
// what was made and looks at the run's write status. Many tests make an object normally first and
// then repeat the call with a fault, so counts taken later include the earlier objects. Where a
// writer has a fallback, the tests refuse the preferred NX call alone and then both, because the
// write may fail only when nothing was made. Blanking hangs on environment variables together with
// the qex setting, and the variables have to be read in again after a change.
class Wireframe : public entities_test::Entities_Test {
protected:
    // Without an offset the origin is (1, 2, 3), three different values, so swapped coordinates
    // would show when it is read back or dumped.
    int add_espace(const double mapping[9], const double offset[3] = nullptr)
    {
        const double o[3] = {offset ? offset[0] : 1, offset ? offset[1] : 2,
                             offset ? offset[2] : 3};
        GCO_Espace* e =
            create_espace(GCO_ESPACE_FULL, "AXES", o[0], o[1], o[2], 1.0, 1.0, 1.0, mapping);
        return add(GCO_ESPACE, e, 7);
    }

    bool blanked(tag_t tag)
    {
        UF_OBJ_disp_props_t p;
        EXPECT_EQ(UF_OBJ_ask_display_properties(tag, &p), 0);
        return p.blank_status == UF_OBJ_BLANKED;
    }

    // A result of 0 says only that the search ran; whether the attribute exists is in found, so
    // both are tested.
    bool marked(tag_t tag)
    {
        int found = 0;
        return UF_ATTR_find_attribute(tag, UF_ATTR_null, NX_BLANKED_TITLE, &found) == 0 &&
               found != 0;
    }
};

TEST_F(Wireframe, PointIsMadeWhereTheRecordSaysAndAFailedOneFailsTheWrite)
{
    GCO_Point p{GCO_POINT, 1.5, -2, 7};
    // The tag starts as neither null nor a real object, so the checks show that the writer sets it
    // on success and clears it on failure.
    tag_t tag = 99;
    ASSERT_EQ(create_point_ug(&p, &tag), 0);
    double at[3] = {};
    ASSERT_EQ(UF_CURVE_ask_point_data(tag, at), 0);
    EXPECT_EQ(at[0], 1.5);
    EXPECT_EQ(at[1], -2);
    EXPECT_EQ(at[2], 7);
    EXPECT_EQ(run_status.write_status, 0);

    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947004@1"), 0);
    tag = 99;
    EXPECT_EQ(create_point_ug(&p, &tag), -1);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(Wireframe, PointsAndCsysAreBlankedAndMarkedOnlyWithQex)
{
    setenv("KW_BLANK_POINTS", "1", 1);
    setenv("KW_BLANK_WCS_SYMBOL", "1", 1);
    setenv("KWL_DEBUG", "1", 1);
    read_nx_write_environment();
    GCO_Point p{GCO_POINT, 0, 0, 0};
    Mat3 axes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const double origin[3] = {0, 0, 0};
    tag_t plain = NULL_TAG, plain_csys = NULL_TAG;
    // The variables are set and read by now, but qex is not, so these two objects must stay
    // visible and unmarked.
    ASSERT_EQ(create_point_ug(&p, &plain), 0);
    ASSERT_EQ(create_csys_ug(origin, axes, &plain_csys), 0);
    EXPECT_FALSE(blanked(plain));
    EXPECT_FALSE(marked(plain_csys));

    nx_write_settings.qex = 1;
    tag_t point = NULL_TAG, csys = NULL_TAG;
    const std::string text = messages([&] {
        // A failed ASSERT inside the lambda leaves only the lambda, not the test, so the checks
        // after it would still run.
        ASSERT_EQ(create_point_ug(&p, &point), 0);
        ASSERT_EQ(create_csys_ug(origin, axes, &csys), 0);
    });
    for (tag_t t : {point, csys}) {
        EXPECT_TRUE(blanked(t));
        EXPECT_TRUE(marked(t));
    }
    EXPECT_TRUE(has(text, "<INFO> - Point ent '" + std::to_string(point) + "' blanked\n"));
    EXPECT_TRUE(has(text, "<INFO> - WCS symbol '" + std::to_string(csys) + "' blanked\n"));
    EXPECT_TRUE(has(text, "<ATTR> - null attr successfully assigned\n"));

    // A blanking NX refuses leaves the point made, unmarked.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_set_blank_status=ifail:947004@1"), 0);
    tag_t refused = NULL_TAG;
    EXPECT_EQ(create_point_ug(&p, &refused), 0);
    EXPECT_NE(refused, NULL_TAG);
    EXPECT_FALSE(marked(refused));
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Wireframe, StringSectionsBecomeLinesOrDegreeOneSplinesAndTheLastCurveIsKept)
{
    // One section of three points: a degree-1 spline whose knots 0, 1, 2 come to 0 .. 1.
    const double three[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    GCO_String* s = create_string(GCO_STRING_POINT_ARRAY, 3, three, GCO_STRING_END);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(create_string_ug(s, &tag), 0);
    ASSERT_EQ(type_of(tag), UF_spline_type);
    UF_CURVE_spline_t data;
    ASSERT_EQ(UF_CURVE_ask_spline_data(tag, &data), 0);
    ASSERT_EQ(data.num_poles, 3);
    EXPECT_EQ(data.order, 2);
    // NX wants 3 poles + order 2 = 5 knots: the ends are doubled to 0, 0, 1, 2, 2 and then divided
    // by 2.
    const double knots[5] = {0, 0, 0.5, 1, 1};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(data.knots[i], knots[i], 1e-12) << i;
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(data.poles[4 * i + c], three[3 * i + c]);
    // The arrays were allocated by the spline query and belong to the caller, so they go back
    // through UF_free.
    UF_free(data.knots);
    UF_free(data.poles);
    free_string(&s);

    // A line section then a spline section: two curves, the tag the spline's.
    const double two[6] = {0, 0, 0, 0, 0, 5};
    // The argument list has a kind, a count and the points for each section, and the end marker
    // must close it.
    s = create_string(GCO_STRING_POINT_ARRAY, 2, two, GCO_STRING_POINT_ARRAY, 3, three,
                      GCO_STRING_END);
    ASSERT_EQ(create_string_ug(s, &tag), 0);
    EXPECT_EQ(type_of(tag), UF_spline_type);
    EXPECT_EQ(count_of(UF_line_type), 1);
    // One spline comes from the first half of the test and one from this string.
    EXPECT_EQ(count_of(UF_spline_type), 2);
    EXPECT_EQ(run_status.write_status, 0);

    // A line NX refuses ends the string there, with the write failed.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_line=ifail:947004@1"), 0);
    const std::string text = messages([&] { EXPECT_EQ(create_string_ug(s, &tag), -1); });
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(has(text, "Error 947004 Creating Line - "));
    EXPECT_EQ(count_of(UF_spline_type), 2);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    free_string(&s);
}

TEST_F(Wireframe, LeftHandedEspaceMakesNothingAndFailsTheWrite)
{
    // Turning the Z row round makes the determinant -1, which is a left-handed system.
    const double mirrored[9] = {1, 0, 0, 0, 1, 0, 0, 0, -1};
    const int id = add_espace(mirrored);
    // Counted before the call, so that a matrix or system left behind by the refused write would
    // show as a difference.
    const int matrices = count_of(NX_matrix_type), systems = count_of(UF_coordinate_system_type);
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { EXPECT_EQ(wr_espace_ug(&slot(id), &tag), -1); });
    EXPECT_TRUE(
        has(text, "Error - CSYS matrix supplied is not right handed - unsupported in UG\n"));
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(count_of(NX_matrix_type), matrices);
    EXPECT_EQ(count_of(UF_coordinate_system_type), systems);
    EXPECT_EQ(count_of(UF_feature_type), 0);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(Wireframe, EspaceIsADatumCsysOrAPlainOneWhenTheFeatureIsRefused)
{
    // Rows of the mapping are the axes: X along model Y, Y along -X.
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const int id = add_espace(turned);
    tag_t tag = NULL_TAG;
    const std::string quiet = messages([&] { ASSERT_EQ(wr_espace_ug(&slot(id), &tag), 0); });
    EXPECT_EQ(type_of(tag), UF_coordinate_system_type);
    EXPECT_EQ(count_of(UF_feature_type), 1);
    EXPECT_FALSE(has(quiet, "not orthogonal"));
    EXPECT_FALSE(has(quiet, "dumb"));

    // With the feature refused, a plain coordinate system takes its place. The feature count stays
    // at the 1 made above, and the write still counts as good.
    ASSERT_EQ(nx_inject_faults("NXOpen::Builder::Commit=ifail:947004@1"), 0);
    tag = NULL_TAG;
    const std::string text = messages([&] { ASSERT_EQ(wr_espace_ug(&slot(id), &tag), 0); });
    EXPECT_TRUE(has(text, "WARN : Unable to create csys: '"));
    EXPECT_TRUE(has(text, "INFO : Creating 'dumb' datum csys\n"));
    ASSERT_EQ(type_of(tag), UF_coordinate_system_type);
    EXPECT_EQ(count_of(UF_feature_type), 1);
    // Read back through the matrix, because the fallback has to keep the same axes and origin as
    // the feature would have had.
    tag_t matrix = NULL_TAG;
    double origin[3] = {}, values[9] = {};
    ASSERT_EQ(UF_CSYS_ask_csys_info(tag, &matrix, origin), 0);
    ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix, values), 0);
    EXPECT_EQ(origin[0], 1);
    EXPECT_EQ(origin[2], 3);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(values[i], turned[i], 1e-12) << i;
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Wireframe, AxesOffSquareByMoreThanTheToleranceAreWarnedOfAndStillMade)
{
    // X and Y have the dot product 1e-6, well over the tolerance of 1e-10 but far too small to
    // matter for handedness, so it ends in a warning only.
    const double skew[9] = {1, 1e-6, 0, 0, 1, 0, 0, 0, 1};
    const int id = add_espace(skew);
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { ASSERT_EQ(wr_espace_ug(&slot(id), &tag), 0); });
    EXPECT_TRUE(has(text, "WARN : Matrix is not orthogonal to a tolerance 1e-10\n"));
    EXPECT_NE(tag, NULL_TAG);
}

TEST_F(Wireframe, DatumAxisFeatureOrTheFixedAxisAndTheWriteFailsOnlyWhenNeitherIsMade)
{
    const double a[3] = {0, 0, 0}, b[3] = {0, 0, 4};
    tag_t tag = NULL_TAG;
    EXPECT_EQ(create_datum_axis(a, b, &tag), 0);
    EXPECT_EQ(type_of(tag), UF_datum_axis_type);
    EXPECT_EQ(count_of(UF_feature_type), 1);
    double from[3] = {}, to[3] = {};
    ASSERT_EQ(nx_datum_axis_points(tag, from, to), 0);
    EXPECT_EQ(to[2], 4);

    // The feature refused: still 0, the tag untouched, the exception line on the output.
    ASSERT_EQ(nx_inject_faults("NXOpen::Builder::Commit=ifail:947004@1"), 0);
    tag = NULL_TAG;
    // The exception line goes to standard output and not to the message channel. GoogleTest allows
    // one capture at a time, so each must be collected before the next begins.
    testing::internal::CaptureStdout();
    EXPECT_EQ(create_datum_axis(a, b, &tag), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'create_datum_axis' - Message : "));
    EXPECT_TRUE(has(out, " Code : 947004\n"));

    // Through the dispatch: the fixed axis stands in, and the write is whole.
    const int axis = add_string(a, b, "Axis");
    ASSERT_EQ(nx_inject_faults("NXOpen::Builder::Commit=ifail:947004@1"), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(process_entity(path("ent").c_str(), slots(), block_.num_ents, axis, 1.0,
                             NX_IDENTITY_TRANSFORM),
              0);
    testing::internal::GetCapturedStdout();
    // The dispatch stores the tag in the slot, which is the only place this test can get it from.
    EXPECT_EQ(type_of(static_cast<tag_t>(slot(axis).tg_id)), UF_datum_axis_type);
    EXPECT_EQ(run_status.write_status, 0);

    // Neither made: the entity's write fails the part's.
    ASSERT_EQ(nx_inject_faults("NXOpen::Builder::Commit=ifail:947004@1;"
                               "UF_MODL_create_fixed_daxis=ifail:947004@1"),
              0);
    testing::internal::CaptureStdout();
    EXPECT_NE(process_entity(path("ent").c_str(), slots(), block_.num_ents, axis, 1.0,
                             NX_IDENTITY_TRANSFORM),
              0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(Wireframe, RefusedPlainCsysOrMatrixFailsTheWriteAndAnEspaceIsDumpedUnderDebug)
{
    const double square[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int id = add_espace(square);
    setenv("KWL_DEBUG", "1", 1);
    read_nx_write_environment();
    // The feature and the plain system behind it are both refused, so the espace has nothing left
    // to fall back on. The dump and the notice of the fallback are still printed before the error.
    ASSERT_EQ(nx_inject_faults("NXOpen::Builder::Commit=ifail:947004@1;"
                               "UF_CSYS_create_csys=ifail:947004@1"),
              0);
    tag_t tag = NULL_TAG;
    std::string text = messages([&] { EXPECT_EQ(wr_espace_ug(&slot(id), &tag), -1); });
    EXPECT_TRUE(has(text, "Espace->name = 'AXES'\n"));
    EXPECT_TRUE(has(text, "Espace->offset = 1.000000 2.000000 3.000000\n"));
    EXPECT_TRUE(has(text, "Espace->rot matrix\n1.000000 0.000000 0.000000\n"));
    EXPECT_TRUE(has(text, "INFO : Creating 'dumb' datum csys\n"));
    EXPECT_TRUE(has(text, "Error 947004 creating CSYS - "));
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);

    // Parallel axes give NX no matrix.
    run_status.write_status = 0;
    // The axes are the columns here, unlike the rows of an espace's mapping: the first and second
    // columns are both (1, 0, 0), so they span no plane.
    const Mat3 flat{{{1, 1, 0}, {0, 0, 0}, {0, 0, 1}}};
    const double origin[3] = {0, 0, 0};
    EXPECT_EQ(create_csys_ug(origin, flat, &tag), -1);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

// One point makes neither a line nor a degree-1 spline, both of which need two, so the section is
// reported with its count and the write fails.
TEST_F(Wireframe, StringSectionOfOnePointIsRefusedClearly)
{
    const double one[3] = {1, 2, 3};
    GCO_String* s = create_string(GCO_STRING_POINT_ARRAY, 1, one, GCO_STRING_END);
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { EXPECT_EQ(create_string_ug(s, &tag), -1); });
    EXPECT_TRUE(has(text, "Error - string section of 1 points cannot be written\n")) << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    free_string(&s);
}

TEST_F(Wireframe, NxObjectTypesMapToZidTypesAndAnUnknownOneIsWarnedOf)
{
    struct Case {
        int type, subtype, zid;
    };
    // For type 70 the subtype decides: 3 gives 24, 2 gives 25, and 0 and 1 both give 26. For types
    // 3 and 6 the two subtypes tried lead to the same answer.
    for (const Case& c :
         {Case{2, 0, 1}, Case{3, 0, 3}, Case{3, 2, 3}, Case{5, 0, 2}, Case{6, 2, 2}, Case{6, 4, 2},
          Case{9, 0, 6}, Case{70, 0, 26}, Case{70, 3, 24}, Case{70, 2, 25}, Case{70, 1, 26}}) {
        const std::string text =
            messages([&] { EXPECT_EQ(gco_type_of_ug_object(c.type, c.subtype), c.zid); });
        EXPECT_FALSE(has(text, "Unexpected")) << c.type;
    }
    // An unknown type gives 0 together with a warning that names both numbers; type 0 itself is
    // treated as unknown too.
    for (int type : {4, 8, 0, 43}) {
        const std::string text = messages([&] { EXPECT_EQ(gco_type_of_ug_object(type, 1), 0); });
        EXPECT_TRUE(has(text, "WARNING : Unexpected object type " + std::to_string(type) +
                                  " sub_type 1 - cannot process \n"));
    }
}

} // namespace
