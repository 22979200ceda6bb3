// Faces as trimmed sheets: a planar face's bilinear B-surface around its (u, v) curves, the
// trim and the curves it deletes, a reversed face, the second attempt from (u, v) curves after
// status 9, the warning of status 13, the refusals of 1..8, and faces that cannot be made.
#include <gtest/gtest.h>

#include <string>

#include "nx/write/entities/curves.h"
#include "nx/write/entities/surfaces.h"
#include "nx/write/entities/trimmed_faces.h"
#include "tests/nx/write/entities/entities_test_support.h"

namespace {

using entities_test::has;
using entities_test::occurrences;

// Builds whole faces in the slot block (surface, edge curves, edges, (u, v) curves) and runs the
// face writer on them, judging it by its result, its tag, its messages and the objects left in the
// part. On the plain path the edge curves are written first, then the surface, then the trim is
// made and the curves are deleted. An injected status on uf5409 steers the trim into its other
// branches. Later fixtures put swept surfaces under a face and refuse single NX calls, to pin down
// what stays behind after a failure.
class TrimmedFaces : public entities_test::Entities_Test {
protected:
    // The XY plane of the model.
    int add_xy_plane()
    {
        const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        return add(GCO_PLANE, create_plane(2500, 0.0, 0.0, 1.0, 0.0, org, u, v));
    }

    // A rectangle 0..10 x 0..4 on the plane: four model lines as edges, the (u, v) lines.
    int add_rectangle_face(int plane, int dirn = 1)
    {
        // The first corner is repeated at the end, so four steps from c[i] to c[i + 1] close the
        // loop. The plane's u and v run along model X and Y from the origin, which lets the same
        // numbers serve for the model lines and the (u, v) lines.
        const double c[5][2] = {{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}};
        std::vector<int> edges;
        std::vector<GCO_Pcurve*> uv;
        for (int i = 0; i < 4; ++i) {
            const int line = add_line(c[i][0], c[i][1], 0, c[i + 1][0], c[i + 1][1], 0);
            edges.push_back(add_edge(line));
            uv.push_back(uv_line(c[i][0], c[i][1], c[i + 1][0], c[i + 1][1]));
        }
        return add_face(plane, edges, uv, dirn);
    }

    // The writer gets the whole block and the face's id, because it has to follow the ids of the
    // edges, curves and surface. The text is replaced on each call, so a test sees just the
    // messages of its latest trim.
    int trim(int face, tag_t* tag, std::string* text)
    {
        int r = 0;
        *text = messages([&] { r = create_trimmed_face_ug(slots(), block_.num_ents, face, tag); });
        return r;
    }
};

TEST_F(TrimmedFaces, PlanarFaceGetsASquareBilinearBsurfaceAroundItsUvCurves)
{
    const int plane = add_xy_plane();
    const int face = add_rectangle_face(plane);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(plane_face_to_bsurf_ug(static_cast<const GCO_Plane*>(slot(plane).entity),
                                     static_cast<const GCO_Face*>(slot(face).entity), &tag),
              0);
    Nx_Bsurf_Data d;
    ASSERT_EQ(nx_bsurf_data(tag, &d), 0);
    EXPECT_EQ(d.order_u, 2);
    EXPECT_EQ(d.order_v, 2);
    // Corners (u, v): (-1, -4), (11, -4), (-1, 8), (11, 8) on the XY plane.
    const double corners[4][2] = {{-1, -4}, {11, -4}, {-1, 8}, {11, 8}};
    for (int p = 0; p < 4; ++p) {
        EXPECT_NEAR(d.poles[4 * p], corners[p][0], 1e-12) << p;
        EXPECT_NEAR(d.poles[4 * p + 1], corners[p][1], 1e-12) << p;
        EXPECT_NEAR(d.poles[4 * p + 2], 0, 1e-12);
        EXPECT_EQ(d.poles[4 * p + 3], 1);
    }
    UF_free(d.knots_u);
    UF_free(d.knots_v);
    UF_free(d.poles);
}

TEST_F(TrimmedFaces, TrimmedFaceIsTheSheetAndItsCurvesAreDeleted)
{
    const int plane = add_xy_plane();
    const int face = add_rectangle_face(plane);
    tag_t tag = NULL_TAG;
    std::string text;
    ASSERT_EQ(trim(face, &tag, &text), 0) << text;
    EXPECT_EQ(type_of(tag), UF_solid_type);
    int body = 0;
    ASSERT_EQ(UF_MODL_ask_body_type(tag, &body), 0);
    EXPECT_EQ(body, NX_BODY_TYPE_SHEET);
    EXPECT_TRUE(has(text, "*** plane converted to psurface\n"));
    EXPECT_TRUE(has(text, "trimmed surface " + std::to_string(tag) + "\n"));
    EXPECT_TRUE(has(text, "Successful trim - delete curves used to trim the surface\n"));
    // One deletion for each of the four edges; a curve deleted twice or left out would change the
    // count.
    EXPECT_EQ(occurrences(text, "Delete curve NX id "), 4);
    EXPECT_EQ(occurrences(text, " ent type edge curve\n"), 4);
    EXPECT_TRUE(has(text, " ent type planar surface\n"));
    // The model lines were made in the part only to cut the sheet, so none may remain once the
    // trim has succeeded.
    EXPECT_EQ(count_of(UF_line_type), 0);
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(TrimmedFaces, ReversedFaceIsTurnedInTheModelBeforeAnythingIsMade)
{
    const int plane = add_xy_plane();
    // A direction of -1 makes the writer turn both the face and its surface, so that the trim
    // deals with a forward face.
    const int face = add_rectangle_face(plane, -1);
    tag_t tag = NULL_TAG;
    std::string text;
    // The result is not looked at here; the test is about the message, its place and the changed
    // record.
    trim(face, &tag, &text);
    const std::string line = "*** face " + std::to_string(face) + " and surface " +
                             std::to_string(plane) + " reversed\n";
    ASSERT_TRUE(has(text, line)) << text;
    // The reversal has to come before the first edge curve, since curves written earlier would
    // belong to the unturned face.
    EXPECT_LT(text.find(line), text.find("ent type edge curve"));
    // The record in the model is itself changed, not a copy made for this write.
    EXPECT_EQ(static_cast<const GCO_Face*>(slot(face).entity)->dirn, 1);
}

TEST_F(TrimmedFaces, RefusedTrimIsRetriedFromTheUvCurvesAndBothPassesCurvesGo)
{
    const int plane = add_xy_plane();
    const int face = add_rectangle_face(plane);
    // Only the first trim is refused, so the second attempt, with curves made from the (u, v)
    // lines, goes through.
    ASSERT_EQ(nx_inject_faults("uf5409=ifail:9@1"), 0);
    tag_t tag = NULL_TAG;
    std::string text;
    ASSERT_EQ(trim(face, &tag, &text), 0) << text;
    EXPECT_EQ(type_of(tag), UF_solid_type);
    EXPECT_EQ(occurrences(text, " ent type created edge curve\n"), 4);
    // Four curves of the first pass and four of the second. The retry must not forget the first
    // set, or its lines would stay in the part.
    EXPECT_EQ(occurrences(text, "Delete curve NX id "), 8);
    EXPECT_EQ(count_of(UF_line_type), 0);
    EXPECT_EQ(count_of(UF_spline_type), 0);

    // Both attempts refused: the second says so, and the face is not made.
    run_status.write_status = 0;
    // A new face is built for the second half, so nothing the first trim did to its records plays
    // a part.
    const int again = add_rectangle_face(plane);
    // The plus sign extends the fault to the later calls too, so the retry is refused as well and
    // its status 9 is returned.
    ASSERT_EQ(nx_inject_faults("uf5409=ifail:9@1+"), 0);
    EXPECT_EQ(trim(again, &tag, &text), 9);
    EXPECT_TRUE(has(text, "Unsuccessful surface trim.\n"));
    EXPECT_EQ(tag, NULL_TAG);
}

TEST_F(TrimmedFaces, TrimWithCurvesOffTheSurfaceSucceedsWithAWarningAndFailsTheRun)
{
    const int plane = add_xy_plane();
    const int face = add_rectangle_face(plane);
    // Status 13 is a half success: the result is 0, the sheet is kept and the curves are deleted,
    // yet the run is marked as failed so that the warning is not lost.
    ASSERT_EQ(nx_inject_faults("uf5409=ifail:13@1"), 0);
    tag_t tag = NULL_TAG;
    std::string text;
    ASSERT_EQ(trim(face, &tag, &text), 0);
    EXPECT_NE(tag, NULL_TAG);
    EXPECT_TRUE(
        has(text, "Successful trim but not all curves lay on the surface - warning only\n"));
    EXPECT_TRUE(has(text, "                   delete curves used to trim the surface\n"));
    EXPECT_EQ(occurrences(text, "Delete curve NX id "), 4);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(TrimmedFaces, RefusedArgumentsAndOtherStatusesAreReported)
{
    const int plane = add_xy_plane();
    struct Case {
        int status;
        const char* message;
        int result;
    };
    // Statuses 2, 4 and 8 come back unchanged, while 11 is turned into -1. The fault covers just
    // the first trim, so a retry would have succeeded; the failures show that only status 9 of
    // those tried here leads to one.
    for (const Case& c : {Case{2, "Invalid tolerance ", 2}, Case{4, "Invalid count of loops\n", 4},
                          Case{8, "Invalid edge curve direction\n", 8},
                          Case{11, "Surface trim failed code 11\n", -1}}) {
        const int face = add_rectangle_face(plane);
        // The temporary string lives until the end of the full expression, so the pointer from
        // c_str is valid throughout the call.
        ASSERT_EQ(nx_inject_faults(("uf5409=ifail:" + std::to_string(c.status) + "@1").c_str()), 0);
        tag_t tag = NULL_TAG;
        std::string text;
        EXPECT_EQ(trim(face, &tag, &text), c.result);
        EXPECT_TRUE(has(text, c.message)) << c.status << text;
        EXPECT_EQ(tag, NULL_TAG);
    }
}

TEST_F(TrimmedFaces, FaceWithAnUnwritableCurveOrABadRecordIsNotTrimmed)
{
    const int plane = add_xy_plane();
    const int point = add_point(0, 0, 0);
    // The edge's curve is the slot of a point, which cannot be written as a curve, so the face is
    // given up before a trim. The message counts edges from 1.
    const int face = add_face(plane, {add_edge(point)}, {uv_line(0, 0, 1, 0)});
    tag_t tag = NULL_TAG;
    std::string text;
    EXPECT_EQ(trim(face, &tag, &text), -1);
    EXPECT_TRUE(has(text, "  Face creation - curve write error\n"));
    EXPECT_TRUE(has(text, "edge number 1 curve "));
    EXPECT_EQ(tag, NULL_TAG);

    // An edge id outside the block, and a surface id outside it.
    const int outside = add_face(plane, {9999}, {uv_line(0, 0, 1, 0)});
    EXPECT_EQ(trim(outside, &tag, &text), -1);
    EXPECT_TRUE(has(text, "  Face creation - curve write error\n"));
    // Edge 0 means no edge, so it is the surface id 4242 that lies outside the block here.
    const int no_surface = add_face(4242, {0}, {uv_line(0, 0, 1, 0)});
    EXPECT_EQ(trim(no_surface, &tag, &text), -1);
    EXPECT_EQ(tag, NULL_TAG);
}

} // namespace

namespace {

// Its surfaces are built from generators of a chosen type, so a test can pick one that converts
// (3, a string), one that is a pcurve (6) or one that is refused (1, a point).
class SweptUnderFaces : public entities_test::Entities_Test {
protected:
    // The curve is an untyped pointer, so the caller must pass the type that matches it; nothing
    // here checks the pair.
    static GCO_Generator* generator(int type, void* curve)
    {
        GCO_Generator* g = create_generator(0);
        g->curve_type = static_cast<char>(type);
        g->curve = curve;
        return g;
    }

    static GCO_String* line(double x0, double y0, double z0, double x1, double y1, double z1)
    {
        const double p[6] = {x0, y0, z0, x1, y1, z1};
        return create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END);
    }
};

TEST_F(SweptUnderFaces, SrevAndTcylUnderAFaceBecomePsurfacesInTheModel)
{
    GCO_Srev* s = create_srevolution(0);
    s->axis = line(0, 0, 0, 0, 0, 1);
    s->start_angle = 0;
    s->end_angle = 2.0;
    s->generator = generator(3, line(5, 0, 0, 5, 0, 3));
    const int srev = add(GCO_SREVOLUTION, s);
    GCO_Tcyl* t = create_tcylinder(0);
    t->directrix = generator(3, line(0, 0, 0, 0, 0, 4));
    t->generator = generator(3, line(0, 0, 0, 3, 0, 0));
    const int tcyl = add(GCO_TCYLINDER, t);
    // The single open (u, v) line bounds no area, so the result of the face is left unchecked and
    // only the conversion counts.
    for (int surface : {srev, tcyl}) {
        const int face = add_face(surface, {0}, {uv_line(0, 0, 1, 0)});
        tag_t tag = NULL_TAG;
        const std::string text =
            messages([&] { create_trimmed_face_ug(slots(), block_.num_ents, face, &tag); });
        EXPECT_TRUE(has(text, surface == srev ? "*** srevolution converted to psurface\n"
                                              : "*** tcylinder converted to psurface\n"))
            << text;
        // The conversion happens inside the slot, so the surface keeps its id and the face's
        // reference to it still holds.
        EXPECT_EQ(slot(surface).header->entity_type, GCO_PSURFACE);
        EXPECT_TRUE(has(text, " ent type psurf\n")) << text;
    }
}

TEST_F(SweptUnderFaces, SrevThatDoesNotConvertIsWrittenAsItStandsAndTheFaceFails)
{
    GCO_Srev* s = create_srevolution(0);
    s->axis = line(0, 0, 0, 0, 0, 1);
    s->end_angle = 2.0;
    // A point sweeps out no surface, so both routes fail in turn: first the conversion, then
    // writing the revolution as it stands. The messages below follow that order and end with the
    // face's own error.
    s->generator = generator(1, create_point(GCO_POINT_XYZ, 5.0, 0.0, 0.0));
    const int srev = add(GCO_SREVOLUTION, s);
    const int face = add_face(srev, {0}, {uv_line(0, 0, 1, 0)});
    tag_t tag = NULL_TAG;
    const std::string text = messages(
        [&] { EXPECT_EQ(create_trimmed_face_ug(slots(), block_.num_ents, face, &tag), -1); });
    EXPECT_TRUE(has(text, "srev conversion error - ")) << text;
    EXPECT_TRUE(has(text, "Srev unsupported generator type 1\n")) << text;
    EXPECT_TRUE(has(text, "  Face creation - surface write error\n")) << text;
    EXPECT_EQ(slot(srev).he_id, -1);
    // A failed conversion leaves the revolution in its slot instead of a half-made psurface.
    EXPECT_EQ(slot(srev).header->entity_type, GCO_SREVOLUTION);
    EXPECT_EQ(tag, NULL_TAG);
}

TEST_F(SweptUnderFaces, TcylSweepNxRefusesLeavesItsGenerator)
{
    GCO_Tcyl* t = create_tcylinder(0);
    t->directrix = generator(3, line(0, 0, 0, 0, 0, 4));
    t->generator = generator(3, line(0, 0, 0, 3, 0, 0));
    // The generator line exists by the time the sweep is refused, and it is not cleaned up: one
    // line stays, where a successful sweep leaves none.
    ASSERT_EQ(nx_inject_faults("uf5340=ifail:947004@1"), 0);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(create_tcyl_ug(t, &tag), -1);
    EXPECT_EQ(count_of(UF_line_type), 1);
    free_tcylinder(&t);
}

TEST_F(SweptUnderFaces, TcylOnAPcurveGeneratorIsWrittenAsItsExactPsurface)
{
    GCO_Tcyl* t = create_tcylinder(0);
    t->directrix = generator(3, line(0, 0, 0, 0, 0, 4));
    // Degree 2 with 3 poles takes 4 stored knots, 3 + 2 - 1. Unlike the revolution's writer, which
    // hands a pcurve generator back to its caller, this one converts it itself, and the result is
    // a B-surface, not a swept sheet body.
    t->generator = generator(6, nurbs(2, {0, 0, 0, 1, 2, 3, 0, 1, 4, 0, 0, 1}, {0, 0, 1, 1}));
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { ASSERT_EQ(create_tcyl_ug(t, &tag), 0); });
    EXPECT_TRUE(has(text, "*** tcylinder with pcurve generator curve converted to psurface\n"));
    EXPECT_EQ(type_of(tag), UF_bsurf_type);
    free_tcylinder(&t);
}

} // namespace

namespace {

// Derives from the face fixture to reuse its plane, rectangle and trim helpers.
class NxRefusals : public TrimmedFaces {};

TEST_F(NxRefusals, EachRefusedCallIsNamedAndLeavesWhatTheWriterPromises)
{
    // A spline NX refuses fails the write.
    GCO_Pcurve* pc = nurbs(1, {0, 0, 0, 1, 1, 0, 0, 1}, {0, 1});
    tag_t tag = NULL_TAG;
    // A refused spline marks the run as failed, whereas the refused hyperbola further down reports
    // through its result and message alone.
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_spline=ifail:947004@1"), 0);
    std::string text = messages([&] { EXPECT_EQ(create_spline_ug(&pc, &tag), -1); });
    EXPECT_TRUE(has(text, "Error 947004 creating spline - "));
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    free_pcurve(&pc);

    // A hyperbola NX refuses names its angles; the write status is left alone.
    run_status.write_status = 0;
    GCO_Conic* h = conic('h', -2.0, -1.0);
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_conic=ifail:947004@1"), 0);
    text = messages([&] { EXPECT_EQ(create_hyperbola_ug(h, &tag), -1); });
    EXPECT_TRUE(has(text, "(start/end angle = -2.000000, -1.000000)\n")) << text;
    EXPECT_EQ(run_status.write_status, 0);
    free_conic(&h);
}

TEST_F(NxRefusals, RevolvedAndSweptSheetsNxRefusesLeaveTheirGenerators)
{
    const double axis[6] = {0, 0, 0, 0, 0, 1}, gen[6] = {5, 0, 0, 5, 0, 3};
    // The faults cover the making of the list, the adding of the generator to it and the revolve
    // itself. The line has been created before any of the three, so it is left behind in each
    // case.
    for (const char* fault :
         {"UF_MODL_create_revolved=ifail:947004@1", "UF_MODL_create_list=ifail:947004@1",
          "UF_MODL_put_list_item=ifail:947004@1"}) {
        GCO_Srev* s = create_srevolution(0);
        s->axis = create_string(GCO_STRING_POINT_ARRAY, 2, axis, GCO_STRING_END);
        s->end_angle = 1;
        s->generator = create_generator(0);
        s->generator->curve_type = 3;
        s->generator->curve = create_string(GCO_STRING_POINT_ARRAY, 2, gen, GCO_STRING_END);
        // Lines of earlier passes are still in the part, so the count is taken afresh: the second
        // pass starts at 1 and must end at 2.
        const int lines = count_of(UF_line_type);
        ASSERT_EQ(nx_inject_faults(fault), 0);
        tag_t tag = NULL_TAG;
        const std::string text = messages([&] { EXPECT_EQ(create_srev_ug(s, &tag), -1); });
        EXPECT_TRUE(has(text, "Error 947004 ")) << fault << text;
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_EQ(count_of(UF_line_type), lines + 1) << fault;
        free_srevolution(&s);
    }
}

TEST_F(NxRefusals, FaceWhoseSurfaceOrRetrimFailsIsNotMade)
{
    const int plane = add_xy_plane();
    const int face = add_rectangle_face(plane);
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_bsurf=ifail:947004@1"), 0);
    tag_t tag = NULL_TAG;
    std::string text;
    EXPECT_EQ(trim(face, &tag, &text), -1);
    EXPECT_TRUE(has(text, "  Face creation - planar surface write error\n")) << text;
    // The edge curves are written before the surface, so its failure finds four lines already
    // made.
    EXPECT_EQ(count_of(UF_line_type), 4) << "the curves made stay";

    // The retrim cannot carry a missing (u, v) curve: it never reaches the trim.
    const int other = add_rectangle_face(plane);
    GCO_Face* f = static_cast<GCO_Face*>(slot(other).entity);
    // The first pass works from the model lines and can do without this entry; the retry needs a
    // (u, v) curve for each edge.
    free_pcurve(&f->edgecurve[2]);
    ASSERT_EQ(nx_inject_faults("uf5409=ifail:9@1"), 0);
    EXPECT_EQ(trim(other, &tag, &text), -1);
    // There is no full stop here, unlike the message for a refused second trim, so the text tells
    // the two failures apart.
    EXPECT_TRUE(has(text, "Unsuccessful surface trim\n")) << text;
    EXPECT_EQ(tag, NULL_TAG);
}

} // namespace
