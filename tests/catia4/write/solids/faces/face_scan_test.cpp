// The boundary scan data: values as patch and fraction, the header item, the
// crossings of the scan lines paired into inside intervals.
#include <gtest/gtest.h>

#include "catia4/write/solids/faces/face_scan.h"
#include "tests/catia4/write/solids/faces/face_test_support.h"

namespace {

using namespace face_test;

// Feeds single values and hand-made closed polygons to the boundary scan encoder and checks the
// eight-byte items it returns. A scan starts with a header item of display bytes; each scan line
// then gives an item for its own value, followed by the entry and exit where it crosses the
// boundary. Item is the decoded form of such a value item and does not fit the header, whose bytes
// are compared one by one. The fixture's log shows whether the loop direction was reported.
struct Item {
    int marker, patch;
    float fraction;
};
// Marker and patch are halfwords at 0 and 2, the fraction a big-endian IEEE single at 4, so this
// does not suit items in IBM numbers.
Item read_item(const Catia_Scan_Item& i)
{
    const Bytes b(i.begin(), i.end());
    return {be16(b, 0), be16(b, 2), be_single(b, 4)};
}

class FaceScan : public FaceTest {};

TEST_F(FaceScan, ValuesBecomePatchAndFraction)
{
    // The plane cases depend on the dimension given here: an entry at 100 becomes 0.5 + 100 x 0.05
    // / 10000 = 0.5005, and an exit at -100 becomes 0.4995.
    open(false, 10000.0);
    struct Case {
        const char* what;
        double value;
        // The role decides the side of a patch boundary: 2.0 as an exit ends patch 2 at fraction
        // 1, as an entry it starts patch 3 at 0.
        Scan_Value_Role role;
        bool plane;
        int patch;
        float fraction;
    } cases[] = {
        {"exit on a patch boundary ends the patch before", 2.0, SCAN_EXIT, false, 2, 1.0f},
        {"exit near a boundary", 2.00005, SCAN_EXIT, false, 2, 1.0f},
        {"entry on a patch boundary starts the next", 2.0, SCAN_ENTRY, false, 3, 0.0f},
        {"exit at 0 is no boundary", 0.0, SCAN_EXIT, false, 1, 0.0f},
        {"line value", 2.5, SCAN_LINE, false, 3, 0.5f},
        {"entry of a tiny fraction", 1.0 + 1e-17, SCAN_ENTRY, false, 2, 0.0f},
        {"entry just inside", 1e-20, SCAN_ENTRY, false, 1, 1.11022e-15f},
        {"plane line keeps its value", 3.25, SCAN_LINE, true, 1, 3.25f},
        {"plane entry scaled by the model dimension", 100.0, SCAN_ENTRY, true, 1, 0.5005f},
        {"plane exit", -100.0, SCAN_EXIT, true, 1, 0.4995f},
    };
    for (const Case& c : cases) {
        const Item i = read_item(scan_value_item(0, c.value, c.role, c.plane));
        EXPECT_EQ(i.marker, 0) << c.what;
        EXPECT_EQ(i.patch, c.patch) << c.what;
        EXPECT_FLOAT_EQ(i.fraction, c.fraction) << c.what;
    }
    EXPECT_EQ(read_item(scan_value_item(1, 0.5, SCAN_LINE, false)).marker, 1);
}

TEST_F(FaceScan, CrossingsAreSortedByParameter)
{
    // The senses must travel with their parameters: the crossing at 3 comes first here with sense
    // -1 and has to arrive last with it.
    std::vector<Scan_Crossing> c = {{3, -1}, {1, 1}, {2, 1}, {0.5, -1}};
    sort_scan_crossings(c);
    EXPECT_EQ(c[0].parameter, 0.5);
    EXPECT_EQ(c[1].parameter, 1);
    EXPECT_EQ(c[2].parameter, 2);
    EXPECT_EQ(c[3].parameter, 3);
    EXPECT_EQ(c[3].sense, -1);
}

// The square [0,4] x [0,2] counter-clockwise, as the face writer samples it.
Scan_Polygon square_polygon(bool reversed)
{
    std::vector<Point2> corners = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
    if (reversed) std::swap(corners[1], corners[3]);
    Scan_Polygon p;
    for (int k = 0; k < 4; ++k) {
        // Each side gives its start corner and 19 points after it but not its end, which the next
        // side adds, so no corner is doubled. With the closing point that makes 81 points.
        const Point2 a = corners[k], b = corners[(k + 1) % 4];
        for (int s = 0; s < 20; ++s) {
            p.u.push_back(a[0] + (b[0] - a[0]) * s / 20.0);
            p.v.push_back(a[1] + (b[1] - a[1]) * s / 20.0);
        }
    }
    p.u.push_back(0);
    p.v.push_back(0);
    return p;
}

TEST_F(FaceScan, OneULineAndOneVLineGiveTheirIntervals)
{
    open();
    std::vector<Scan_Polygon> polygons = {square_polygon(false)};
    const std::vector<Catia_Scan_Item> items = encode_face_scan_catia(polygons, false, 1, 1);
    // The header, then a line item, an entry and an exit for each of the two lines: 1 + 2 x 3.
    ASSERT_EQ(items.size(), 7u);
    // Header: iso-lines shown and pickable, type 1; boundary shown; thickness 2.
    EXPECT_EQ(items[0][0], 1 + 0x22 + 0x44);
    EXPECT_EQ(items[0][2], 2);
    EXPECT_EQ(items[0][3], 16);
    EXPECT_EQ(items[0][4], 1 + 0x44);
    EXPECT_EQ(items[0][7], 0);
    // u = 2 crosses from v = 0 to v = 2; v = 1 from u = 0 to u = 4.
    const Item u = read_item(items[1]), u_in = read_item(items[2]), u_out = read_item(items[3]);
    EXPECT_EQ(u.marker, 0);
    // A line value on a boundary goes to the patch that starts there, so u = 2 gives patch 3,
    // whereas the exit at v = 2 below closes patch 2.
    EXPECT_EQ(u.patch, 3);
    EXPECT_EQ(u_in.patch, 1);
    EXPECT_FLOAT_EQ(u_in.fraction, 0.0f); // exactly 0 stays 0
    EXPECT_EQ(u_out.patch, 2);
    EXPECT_FLOAT_EQ(u_out.fraction, 1.0f);
    const Item v = read_item(items[4]), v_out = read_item(items[6]);
    EXPECT_EQ(v.marker, 1);
    EXPECT_EQ(v.patch, 2);
    EXPECT_EQ(v_out.patch, 4);
    EXPECT_FLOAT_EQ(v_out.fraction, 1.0f);
    EXPECT_EQ(log_text().find("circulation"), std::string::npos);
}

TEST_F(FaceScan, AReversedLoopIsReportedOnce)
{
    open();
    std::vector<Scan_Polygon> polygons = {square_polygon(true)};
    const std::vector<Catia_Scan_Item> items = encode_face_scan_catia(polygons, false, 1, 1);
    EXPECT_EQ(items.size(), 7u);
    const std::string text = log_text();
    const std::string message = "face definition error - boundary may have incorrect circulation\n";
    ASSERT_NE(text.find(message), std::string::npos);
    // The second search starts one character past the first hit, so it finds a repeat if both scan
    // lines report the loop.
    EXPECT_EQ(text.find(message, text.find(message) + 1), std::string::npos);
}

TEST_F(FaceScan, WithoutLinesTheHeaderAloneOrNothing)
{
    open();
    std::vector<Scan_Polygon> polygons = {square_polygon(false)};
    std::vector<Catia_Scan_Item> items = encode_face_scan_catia(polygons, false, 0, 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0][0], 0); // no iso-line display without lines
    EXPECT_EQ(items[0][4], 1 + 0x44);
    int* o = catia_write_settings.visu_settings_table[CATIA_VISU_STDFACE].options;
    // With no lines, the boundary display is what kept the header; once both displays are off
    // nothing is left to encode.
    o[CATIA_VISU_BOUNDSHO] = o[CATIA_VISU_ISOSHO] = 0;
    EXPECT_TRUE(encode_face_scan_catia(polygons, false, 0, 0).empty());
}

TEST_F(FaceScan, AVertexOnALineIsMovedOffIt)
{
    // A diamond with its corners on the lines u = 1 and v = 1.
    Scan_Polygon p;
    p.u = {1, 2, 1, 0, 1};
    p.v = {0, 1, 2, 1, 0};
    std::vector<Scan_Polygon> polygons = {p};
    std::vector<double> u_lines, v_lines;
    // The lines stay at the middle of the 0..2 box, exactly 1, and the vertices lying on them
    // move, by at most half the 1e-4 given here.
    make_scan_lines(polygons, 1, 1, 1e-4, &u_lines, &v_lines);
    ASSERT_EQ(u_lines.size(), 1u);
    EXPECT_DOUBLE_EQ(u_lines[0], 1.0);
    EXPECT_DOUBLE_EQ(v_lines[0], 1.0);
    const Scan_Polygon& q = polygons[0];
    // Stops before the closing point, which must still equal the first one after the move or the
    // polygon would be open.
    for (size_t i = 0; i + 1 < q.u.size(); ++i) {
        EXPECT_NE(q.u[i], 1.0) << i;
        EXPECT_NE(q.v[i], 1.0) << i;
        EXPECT_LE(std::fabs(q.u[i] - std::round(q.u[i])), 5e-5 + 1e-12) << i;
    }
    EXPECT_EQ(q.u.back(), q.u.front());
    EXPECT_EQ(q.v.back(), q.v.front());
}

} // namespace
