// The 3D curves of face edges: written as curve elements in the edge's sense
// (pcurves always in their own), conics off the model space as pcurves,
// conic centres marked in the solid modes; or only proven writable.
#include <gtest/gtest.h>

#include "catia4/write/elements/wireframe/curve_records.h"
#include "catia4/write/solids/faces/edge_curves.h"
#include "tests/catia4/write/solids/faces/face_test_support.h"

namespace {

using namespace face_test;

// The helpers put a curve into the face model and return its index, which a test turns into an
// entity with m[id]. Since the model stays the same within a test, several curves can be written
// one after another and their element numbers compared.
class EdgeCurves : public FaceTest {
protected:
    Face_Model m;
    // Only the centre's x varies, so this one number decides whether the arc lies in the model
    // space.
    int arc(double x)
    {
        const double vertex[3] = {x, 0, 0};
        const double orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        return m.put(GCO_CONIC, create_conic(GCO_CONIC_ARC, vertex, 5.0, 0.0, 1.5, orient));
    }
    int three_point_string()
    {
        // The corner makes the two legs 10 and 5 long, so the points in reverse order cannot give
        // the same record by symmetry.
        const double pts[9] = {0, 0, 0, 10, 0, 0, 10, 5, 0};
        return m.put(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 3, pts, GCO_STRING_END));
    }
    // This kind of curve is refused by both the check and the writer, which makes it the failing
    // input of the tests below.
    int composite()
    {
        const int32_t ids[1] = {1}, dirs[1] = {1}, cont[1] = {0};
        return m.put(GCO_COMP_CRV, create_comp_crv(GCO_COMP_CRV_FULL, 1, ids, dirs, cont, 0, 0.0));
    }
    // The Data records one write appends, with their heads' T5 address and
    // serial cleared and the curve counter put back first.
    Bytes appended(int id, int direction)
    {
        // The counter moves on with a curve written, so it is put back to let a second write start
        // from the same state and be compared byte for byte.
        const int counter = catia_output_model.kind_counters[CATIA_CURVES];
        const size_t from = stream_bytes(CATIA_T3).size();
        int32_t element[2] = {0, 0};
        EXPECT_EQ(write_edge_curve_catia(&m[id], direction, element), 0);
        catia_output_model.kind_counters[CATIA_CURVES] = counter;
        Bytes all = stream_bytes(CATIA_T3);
        Bytes out(all.begin() + static_cast<long>(from), all.end());
        // The walk goes from record to record by the length word at +4, in doublewords, and needs
        // a whole 16-byte head to be present. A zero length would keep it on the same spot
        // forever, hence the break.
        for (size_t at = 0; at + 16 <= out.size();) {
            const size_t units = be32(out, at + 4);
            // Bytes 0 to 3 hold the entry address and bytes 12 to 15 the serial, which differ
            // between two writes of the same curve.
            for (size_t k : {0, 1, 2, 3, 12, 13, 14, 15}) out[at + k] = 0;
            if (units == 0) break;
            at += 8 * units;
        }
        return out;
    }
};

TEST_F(EdgeCurves, AStringUsedReversedIsWrittenReversedAPcurveAsItIs)
{
    open();
    const int string = three_point_string();
    EXPECT_NE(appended(string, 1), appended(string, -1));
    // The control for the line above: two writes in the same sense compare equal, so the
    // difference found there comes from the direction alone.
    EXPECT_EQ(appended(string, 1), appended(string, 1));
    // These are the string's three points with a fourth value of 1 each, so the different outcome
    // comes from the kind of curve and not from its shape.
    const double pts[12] = {0, 0, 0, 1, 10, 0, 0, 1, 10, 5, 0, 1};
    const int pcurve = m.put(GCO_PCURVE, create_pcurve(700, 1, 3, pts));
    EXPECT_EQ(appended(pcurve, 1), appended(pcurve, -1));
}

TEST_F(EdgeCurves, AConicOffTheModelSpaceBecomesAPcurve)
{
    // With a model space of 100, the arc at x = 10 lies inside and the one at x = 250 outside.
    open(false, 100.0);
    int32_t element[2] = {0, 0};
    // The counter is the number the next element gets. A curve numbered above it had something
    // appended before it; a curve with exactly this number came first.
    const int32_t inside_start = catia_output_model.t3_counter;
    ASSERT_EQ(write_edge_curve_catia(&m[arc(10)], 1, element), 0);
    EXPECT_GT(element[0], inside_start) << "a conic's support plane comes first";
    EXPECT_EQ(log_text().find("invalid plane"), std::string::npos);
    const int32_t start = catia_output_model.t3_counter;
    ASSERT_EQ(write_edge_curve_catia(&m[arc(250)], 1, element), 0);
    EXPECT_EQ(element[0], start) << "no support plane: a pcurve";
    EXPECT_NE(log_text().find("Warn: Found conic on invalid plane converting to pcurve\n"),
              std::string::npos);
}

TEST_F(EdgeCurves, InTheSolidModesNoConicEdgesWritesArcsAsPcurvesWithTheirCentres)
{
    open();
    catia_write_settings.solid_mode = 2;
    catia_write_settings.no_conic_edges = true;
    // This is the layer for the centre points. It differs from the current layer 7, so the entries
    // show which of the two was used.
    catia_write_settings.conic_centers = 12;
    int status = 0;
    set_layer_catia(7, &status);
    const int32_t start = catia_output_model.t3_counter;
    int32_t element[2] = {0, 0};
    ASSERT_EQ(write_edge_curve_catia(&m[arc(10)], -1, element), 0);
    const Bytes point = entry_of(start);
    EXPECT_EQ(point[4], 1); // a point element
    EXPECT_EQ(point[10], 12);
    const Bytes r = record_at(start);
    // The point goes to layer 12, but layer 7 must be current again before the curves are written.
    EXPECT_EQ(catia_output_model.current_layer, 7);
    EXPECT_GT(element[0], start);
    // In this mode the curve is written twice, the ordinary element first and then its solid copy.
    EXPECT_GT(element[1], element[0]);
    EXPECT_EQ(entry_of(element[0])[10], 7);
    // Without a centre layer no point.
    catia_write_settings.conic_centers = CATIA_CONIC_CENTERS_OFF;
    const int32_t next = catia_output_model.t3_counter;
    ASSERT_EQ(write_edge_curve_catia(&m[arc(10)], 1, element), 0);
    EXPECT_EQ(element[0], next);
}

TEST_F(EdgeCurves, TheCheckWritesNothingAndTellsWhyACurveCannotBeWritten)
{
    open();
    const int32_t t3 = catia_output_model.t3_counter;
    // The count is cleared first, so a positive value afterwards shows that the check really
    // worked the curve out, although it appended nothing.
    catia_curve_display_points = 0;
    EXPECT_EQ(check_edge_curve_catia(&m[three_point_string()], -1), 0);
    EXPECT_GT(catia_curve_display_points, 0);
    EXPECT_EQ(check_edge_curve_catia(&m[arc(10)], 1), 0);
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    EXPECT_EQ(log_text().find("ERROR"), std::string::npos);
    const int comp = composite();
    // The check and the writer must agree on the refusal, so both are called on the same curve and
    // compared with one code.
    EXPECT_EQ(check_edge_curve_catia(&m[comp], 1), CATIA_EDGE_CURVE_BAD_KIND);
    int32_t element[2] = {0, 0};
    EXPECT_EQ(write_edge_curve_catia(&m[comp], 1, element), CATIA_EDGE_CURVE_BAD_KIND);
    const std::string text = log_text();
    EXPECT_NE(text.find("ERROR calculating edge curve "), std::string::npos);
    EXPECT_NE(text.find("- invalid geometric curve type\n"), std::string::npos);
    // A curve too short to keep.
    clear_log();
    // The two ends are 1e-9 apart, so the string is valid in form and fails on its length alone.
    const double pts[6] = {0, 0, 0, 1e-9, 0, 0};
    const int tiny =
        m.put(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 2, pts, GCO_STRING_END));
    EXPECT_EQ(check_edge_curve_catia(&m[tiny], 1), CATIA_EDGE_CURVE_TOO_SHORT);
    EXPECT_NE(log_text().find("- curve too short\n"), std::string::npos);
}

TEST_F(EdgeCurves, AFaceWhoseEdgeCurveCannotBeWrittenStops)
{
    open();
    const int plane = m.plane();
    std::vector<Face_Edge> loop = m.square(0, 0, 10);
    // The third side gets the curve before the face is built, so two good edges come before the
    // one that stops the face.
    m.rec<GCO_Edge>(loop[2].edge)->curvid = composite();
    const int face = m.face(plane, {loop});
    int32_t out[2] = {0, 0};
    // The composite curve's 3D ends are not evaluated: no (u,v) gap asks for them.
    EXPECT_EQ(wr_face_catia(0, &m.b, face, 0, &out[0], &out[1]), CATIA_FACE_CURVE_NOT_WRITABLE);
    EXPECT_NE(log_text().find("  Face creation - edge curve calc error\n"), std::string::npos);
    // With curve elements the writer refuses it.
    catia_write_settings.create_edge_curves = true;
    clear_log();
    EXPECT_EQ(wr_face_catia(0, &m.b, face, 0, &out[0], &out[1]), CATIA_EDGE_CURVE_BAD_KIND);
    EXPECT_NE(log_text().find("  Face creation - curve write error\n"), std::string::npos);
}

} // namespace
