/*
 * Checks, byte for byte in most tests, the text that the record dump functions write to the
 * progress file. Each test builds records by hand on the stack, runs a dump through the fixture's
 * capture helper and compares the bytes added with a literal. The fixture redirects the global
 * progress_log to a temporary file, so the switches and the open file are state shared with the
 * code under test and are reset around each test. Most tests are tables of named cases run by one
 * loop at the end. The last two tests cover flushing while the info channel is off, and a dump
 * triggered from inside a curve conversion.
 */
#include "gco/store/entity_dumps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include "gco/store/records.h"
#include "geometry/curves/curve_convert.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "tests/support/scratch_dir.h"

namespace {

// The closing rules are kept apart because record kinds end differently: string and face dumps end
// with kEnd, point and plane with kLong, edge and brep with kShort. kLong and kShort differ only
// in length, so swapping them looks harmless but fails the exact comparison.
const std::string kEnd = "---------------------- END ---------------------------\n";
const std::string kLong = "---------------------------------------------------\n";
const std::string kShort = "-------------------------------------------------\n";

// A fresh plain progress file per test, with the default switches (info channel on).
class Dumps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The switches are global, so they are put back to defaults before the file is opened; a
        // setting left by earlier code in the same process could otherwise silence a dump and make
        // an expected text come out empty.
        reset_progress_log_switches();
        // mkstemp overwrites the six X characters in place, so this has to be a writable array
        // rather than a pointer to a literal. After the call it holds the real path.
        char name[] = "/tmp/quillon_dumps_XXXXXX";
        int fd = mkstemp(name);
        // Only the unique name is wanted from mkstemp. The descriptor is closed here and the file
        // is opened again below as a stdio stream, which is what progress_log holds.
        close(fd);
        path_ = name;
        progress_log.progress_file = fopen(path_.c_str(), "w");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no dump runs against a
        // null stream.
        ASSERT_NE(progress_log.progress_file, nullptr);
    }
    void TearDown() override
    {
        close_progress_log();
        unlink(path_.c_str());
        // One test turns info_on off and does not restore it, so the reset here keeps that from
        // reaching whatever runs next.
        reset_progress_log_switches();
    }
    // What the call adds to the progress file.
    std::string dumped(const std::function<void()>& call)
    {
        // Text still sitting in the stdio buffer must reach the disk before the size is taken.
        // Otherwise it would be written during or after the call and be counted as the call's own
        // output.
        fflush(progress_log.progress_file);
        size_t before = quillon_test::read_file(path_).size();
        call();
        fflush(progress_log.progress_file);
        // Taking the tail works because the stream only appends to what it has written. If the
        // call writes nothing, before equals the file size and substr returns an empty string,
        // which is what the silent cases expect.
        return quillon_test::read_file(path_).substr(before);
    }
    std::string path_;
};

// One row of a test table. The lambda runs later, in the loop, and usually captures the test's
// local records by reference, so those records must be declared in the test body and stay
// unchanged until the loop is done. The what text only labels a failure.
struct Dump_Case {
    const char* what;
    std::function<void()> call;
    std::string expected;
};

// Expected dump of a string with sections of two points and one point. Numbering restarts at 1 in
// each section, and a line holding a single space closes each one. The adjacent literals are
// joined first and kEnd is then appended at run time, so kEnd has to stay defined above this
// constant in the file.
const std::string kString2 = "----------- ZID STRING OBJECT STRUCTURE -----------\n"
                             "number of sections 2\n"
                             "Segment 1\n"
                             "      1   0.00000000 0.00000000 0.00000000\n"
                             "      2   1.50000000 0.00000000 -2.00000000\n"
                             " \n"
                             "Segment 2\n"
                             "      1   3.00000000 4.00000000 5.00000000\n"
                             " \n" +
                             kEnd;

// The single-section form omits the "Segment" line. The text is also embedded in the expected
// surface dumps below, where a string serves as axis or generator, so a change to the string
// format shows up in those tests as well.
const std::string kString1 = "----------- ZID STRING OBJECT STRUCTURE -----------\n"
                             "number of sections 1\n"
                             "      1   0.00000000 0.00000000 0.00000000\n"
                             "      2   0.00000000 0.00000000 1.00000000\n"
                             " \n" +
                             kEnd;

// Shared by the cone, torus, cylinder and sphere cases, whose records all end with {1, 2, 3}, {1,
// 0, 0}, {0, 0, 1}. The dump prints the third of these as the centre line vector and the second as
// the reference axis, so the printed order is not the storage order.
const std::string kFrame = "Centre line point  1.000000 2.000000 3.000000 \n"
                           "Centre line vector  0.000000 0.000000 1.000000 \n"
                           "Reference axis      1.000000 0.000000 0.000000 \n";

} // namespace

TEST_F(Dumps, CurveRecordsPrintTheirFieldsInRecordOrder)
{
    // The leading 1 is the record type, as in the other records here where the first member is the
    // type number. It does not appear in the point's dump.
    GCO_Point point{1, 1.5, -2.0, 0.0};

    GCO_Conic conic{};
    conic.record_type = 2;
    conic.type = 'e';
    conic.vertex = {1, 2, 3};
    conic.theta = 0.5;
    conic.hmajor = 4;
    conic.hminor = 2;
    conic.start_angle = 0;
    conic.end_angle = 1.25;
    // Nine different values make the index order visible: orient[1][0] must print 4. A dump that
    // swapped row and column would print 2 there.
    conic.orient = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};

    double seg1[] = {0, 0, 0, 1.5, 0, -2};
    double seg2[] = {3, 4, 5};
    // Each section pairs a point count with a flat x, y, z array, so seg1 needs 2 * 3 = 6 doubles
    // and seg2 needs 3. A count larger than the array would make the dump read past its end.
    GCO_String_Section sections[] = {{2, seg1}, {1, seg2}};
    GCO_String string2{3, 2, sections};
    double line[] = {0, 0, 0, 0, 0, 1};
    GCO_String_Section one[] = {{2, line}};
    GCO_String string1{3, 1, one};

    GCO_Comp_crv cc{};
    // Three parallel arrays with one entry per member curve. The dump walks each array to its end
    // before starting the next, so the expected text lists both ids, then both directions, then
    // both continuities.
    int ids[] = {4, 5}, dirs[] = {1, -1}, cont[] = {0, 1};
    cc = {44, 2, ids, dirs, cont, 1, 0.01};

    Cst_Vector vecs[] = {{1, 0, 0}, {0, 1, 0}};
    double crv = 0.25;
    // The initialiser names no vector or curve count, yet the dump reports 2 and 1 for constraint
    // code 111. The arrays must match what the code implies: two vectors in vecs and one value
    // behind crv.
    Cst_Point_Block blk{111, 1, {1, 2, 3}, vecs, &crv};
    GCO_Cst cst{39, 1, 0, &blk};

    const Dump_Case cases[] = {
        {"point", [&] { print_point(&point); },
         "----------- ZID POINT OBJECT STRUCTURE -----------\n"
         "<int>\tpoint->x\t\t= 1.500000\n"
         "<int>\tpoint->y\t\t= -2.000000\n"
         "<int>\tpoint->z\t\t= 0.000000\n" +
             kLong},
        {"conic, orient row by row", [&] { print_conic(&conic); },
         "----------- ZID CONIC OBJECT STRUCTURE -----------\n"
         "<char>\t\t conic->type = 'e'\n"
         "<double>\t conic->vertex.x = 1.00000000\n"
         "<double>\t conic->vertex.y = 2.00000000\n"
         "<double>\t conic->vertex.z = 3.00000000\n"
         "<double>\t conic->theta = 0.50000000\n"
         "<double>\t conic->hmajor = 4.00000000\n"
         "<double>\t conic->hminor = 2.00000000\n"
         "<double>\t conic->start_angle = 0.00000000\n"
         "<double>\t conic->end_angle = 1.25000000\n"
         "<double>\t conic->orient[0][0] = 1.00000000\n"
         "<double>\t conic->orient[0][1] = 2.00000000\n"
         "<double>\t conic->orient[0][2] = 3.00000000\n"
         "<double>\t conic->orient[1][0] = 4.00000000\n"
         "<double>\t conic->orient[1][1] = 5.00000000\n"
         "<double>\t conic->orient[1][2] = 6.00000000\n"
         "<double>\t conic->orient[2][0] = 7.00000000\n"
         "<double>\t conic->orient[2][1] = 8.00000000\n"
         "<double>\t conic->orient[2][2] = 9.00000000\n" +
             kEnd},
        {"string of two sections names its segments", [&] { print_string(&string2); }, kString2},
        {"string of one section has no segment line", [&] { print_string(&string1); }, kString1},
        {"comp_crv: members, then all directions, then all continuities",
         [&] { print_comp_crv(&cc); },
         "--------- ZID COMP_CRV OBJECT STRUCTURE ---------\n"
         "<int>    comp_crv->ncurves = 2\n"
         "<int>    comp_crv->curve_ids[0] = 4\n"
         "<int>    comp_crv->curve_ids[1] = 5\n"
         "<int>    comp_crv->directions[0] = 1\n"
         "<int>    comp_crv->directions[1] = -1\n"
         "<int>    comp_crv->continuity[0] = 0\n"
         "<int>    comp_crv->continuity[1] = 1\n"
         "<int>    comp_crv->closed = 1\n"
         "<double> comp_crv->tolerance = 0.010000\n" +
             kShort},
        {"cst: code 111 gives two vectors and a curve value", [&] { print_cst(&cst); },
         "------------ ZID CST OBJECT STRUCTURE ------------\n"
         "<int>\tcst->num_points\t\t= 1\n"
         "<int>\tcst->inv_dir\t\t= 0\n"
         "<dbl>\tcst->cst_pt_blk[0].cst_pt[0]\t\t= 1.000000\n"
         "<dbl>\tcst->cst_pt_blk[0].cst_pt[1]\t\t= 2.000000\n"
         "<dbl>\tcst->cst_pt_blk[0].cst_pt[2]\t\t= 3.000000\n"
         "<int>\tcst->cst_pt_blk[0].pt_lock_con\t\t= 1\n"
         "<int>\tcst->cst_pt_blk[0].constraints\t\t= 111\n"
         "<int>\t            num_vec_constraints\t\t= 2\n"
         "<int>\t            num_crv_constraints\t\t= 1\n"
         "<dbl>\tcst->cst_pt_blk[0].cst_vec[0].i\t\t= 1.000000\n"
         "<dbl>\tcst->cst_pt_blk[0].cst_vec[0].j\t\t= 0.000000\n"
         "<dbl>\tcst->cst_pt_blk[0].cst_vec[0].k\t\t= 0.000000\n"
         "<dbl>\tcst->cst_pt_blk[0].cst_vec[1].i\t\t= 0.000000\n"
         "<dbl>\tcst->cst_pt_blk[0].cst_vec[1].j\t\t= 1.000000\n"
         "<dbl>\tcst->cst_pt_blk[0].cst_vec[1].k\t\t= 0.000000\n"
         "<dbl>\tcst->cst_pt_blk[0].cst_crv\t\t= 0.250000\n" +
             kLong},
        {"null records print nothing",
         [] {
             // Seven null calls share one case whose expected text is empty, so a dump that wrote
             // even its heading before testing the pointer would fail it.
             print_point(nullptr);
             print_conic(nullptr);
             print_string(nullptr);
             print_pcurve(nullptr);
             print_face(nullptr);
             print_material(nullptr);
             print_fsol(nullptr);
         },
         ""},
    };
    // EXPECT_EQ does not stop the loop, so one run reports every mismatching case, each with its
    // name.
    for (const Dump_Case& c : cases) EXPECT_EQ(dumped(c.call), c.expected) << c.what;
}

// The kind letter alone selects the layout: 's' gives control points only, 'n' adds weights, knots
// and flags, and a letter such as 'x' gives one line saying the type is unknown.
TEST_F(Dumps, PcurveByKind)
{
    // Control points are stored four doubles each, even for a curve without weights. The second
    // point is 1, 2, 3 with fourth value 1, and the B-spline dump prints only the first three.
    double line_points[] = {0, 0, 0, 1, 1, 2, 3, 1};
    GCO_Pcurve bspline{};
    bspline.record_type = 6;
    bspline.kind = 's';
    bspline.degree = 1;
    bspline.npoints = 2;
    bspline.points = line_points;
    bspline.origin = {0.5, 0, 0};
    // The 7s are markers: they appear nowhere in the expected B-spline text, so any knot output
    // for this kind would break the comparison.
    double not_shown[] = {7, 7};
    bspline.knots = not_shown; // knots and flags belong to the NURBS dump only
    bspline.trim = 1;

    double arc_points[] = {1, 0, 0, 1, 1, 1, 0, 0.5, 0, 1, 0, 1};
    // The knot count follows from the curve as npoints + degree - 1, here 3 + 2 - 1 = 4. The dump
    // takes no separate length, so a shorter array would be overrun.
    double arc_knots[] = {0, 0, 1, 1};
    GCO_Pcurve nurbs{};
    nurbs.record_type = 6;
    nurbs.kind = 'n';
    nurbs.degree = 2;
    nurbs.npoints = 3;
    nurbs.points = arc_points;
    nurbs.knots = arc_knots;
    nurbs.trim = 1;
    nurbs.extents[0] = 0;
    nurbs.extents[1] = 1;
    nurbs.rational = 1;
    nurbs.iges_type = 126;
    nurbs.planar = 1;

    // Everything but the kind is copied from a valid curve. The short output is therefore due to
    // the kind letter and not to empty data.
    GCO_Pcurve unknown = bspline;
    unknown.kind = 'x';

    const Dump_Case cases[] = {
        {"B-spline: no knots, no flag lines", [&] { print_pcurve(&bspline); },
         "----------- ZID PCURVE OBJECT STRUCTURE -----------\n"
         "Bspline curve\n"
         "pcurve  degree u 1\n"
         "pcurve  npoints 2\n"
         "      origin 0.500000000 0.000000000 0.000000000\n"
         "Control points\n"
         "      0   0.000000000 0.000000000 0.000000000\n"
         "      1   1.000000000 2.000000000 3.000000000\n"
         " \n" +
             kEnd},
        {"rational NURBS: weights, knots and flags", [&] { print_pcurve(&nurbs); },
         "----------- ZID PCURVE OBJECT STRUCTURE -----------\n"
         "Nurbs curve\n"
         "pcurve  degree u 2\n"
         "pcurve  npoints 3\n"
         "      origin 0.000000000 0.000000000 0.000000000\n"
         "Control points\n"
         "      0   1.000000000 0.000000000 0.000000000 1.000000\n"
         "      1   1.000000000 1.000000000 0.000000000 0.500000\n"
         "      2   0.000000000 1.000000000 0.000000000 1.000000\n"
         " \nknots      0.000000000 0.000000000 1.000000000 1.000000000"
         "  trim flag set\n"
         "  extents 0.000000000 1.000000000\n"
         "  uniform 0\n"
         "  rational 1\n"
         "  closed 0\n"
         "  iges_type 126\n"
         "  planar 1\n"
         " \n" +
             kEnd},
        {"unknown kind", [&] { print_pcurve(&unknown); },
         "----------- ZID PCURVE OBJECT STRUCTURE -----------\n"
         "Unknown curve type\n"
         " \n" +
             kEnd},
    };
    for (const Dump_Case& c : cases) EXPECT_EQ(dumped(c.call), c.expected) << c.what;
}

// Pins where long knot lists wrap. The first line shares its width with a label and so holds fewer
// values than the lines after it.
TEST_F(Dumps, KnotLinesHoldFiveThenSixForCurvesAndSevenThenEightForSurfaces)
{
    double points[12 * 4] = {};
    double knots[12];
    // Knots are numbered from 1, so the expected text shows directly which knot starts each line.
    // The curve has 12 points of degree 1 and so 12 + 1 - 1 = 12 knots.
    for (int i = 0; i < 12; ++i) knots[i] = i + 1;
    GCO_Pcurve pc{};
    pc.record_type = 6;
    pc.kind = 'n';
    pc.degree = 1;
    pc.npoints = 12;
    pc.points = points;
    pc.knots = knots;
    std::string text = dumped([&] { print_pcurve(&pc); });
    // Only the knot part is searched for, as the twelve zero control points before it do not
    // matter here. Knots 1 to 5 fill the first line, 6 to 11 the second, and 12 stands alone on
    // the third, followed directly by the trim text.
    EXPECT_NE(
        text.find(" \nknots      1.000000000 2.000000000 3.000000000 4.000000000 5.000000000\n"
                  " 6.000000000 7.000000000 8.000000000 9.000000000 10.000000000 11.000000000\n"
                  " 12.000000000  trim flag not set\n"),
        std::string::npos)
        << text;

    double row[9 * 4] = {};
    double* rows[] = {row};
    double vk[] = {0.5};
    GCO_Psurface ps{};
    ps.record_type = 7;
    ps.kind = 'n';
    ps.degree_u = 1;
    ps.degree_v = 1;
    // Nine columns of degree 1 use 9 + 1 - 1 = 9 U knots, so the shared knots array is read only
    // up to 9. One row of degree 1 uses a single V knot.
    ps.ncols = 9;
    ps.nrows = 1;
    ps.rows = rows;
    ps.uknots = knots;
    ps.vknots = vk;
    text = dumped([&] { print_psurface(&ps); });
    // Seven U knots fit on the labelled line, and 8 and 9 wrap to the next. The match runs on into
    // the "uniform in u" line, which also fixes the blank line after the V knots.
    EXPECT_NE(
        text.find(" \nU knots  1.000000 2.000000 3.000000 4.000000 5.000000 6.000000 7.000000\n"
                  " 8.000000 9.000000 \nV knots  0.500000\n\n  uniform in u 0\n"),
        std::string::npos)
        << text;
}

TEST_F(Dumps, SurfaceRecords)
{
    double r0[] = {0, 0, 0, 1, 1, 0, 0, 2};
    double r1[] = {0, 1, 0, 1, 1, 1, 0, 1};
    // A surface holds an array of row pointers, nrows of them, each row with ncols points of four
    // doubles. The weight 2 on the last point of row 0 shows that weights are printed as stored.
    double* rows[] = {r0, r1};
    double uk[] = {0, 1}, vk[] = {0, 1};
    GCO_Psurface ps{};
    ps.record_type = 7;
    ps.kind = 'n';
    ps.degree_u = 1;
    ps.degree_v = 1;
    ps.ncols = 2;
    ps.nrows = 2;
    ps.rows = rows;
    ps.uknots = uk;
    ps.vknots = vk;
    ps.uniform_u = 1;
    ps.uniform_v = 1;
    ps.rational = 1;
    // Only the V direction is closed. As uclosed stays 0, swapped flags would show, both in the
    // heading line and in the flag list further down, where the pair is printed again.
    ps.vclosed = 1;
    ps.planar = 1;

    double axis_points[] = {0, 0, 0, 0, 0, 1};
    GCO_String_Section axis_section[] = {{2, axis_points}};
    GCO_String axis{3, 1, axis_section};
    GCO_Point gen_point{1, 5, 0, 0};
    // A generator is a type number with an untyped-looking record behind it. Type 3 leads to the
    // string dump, while type 1, a point, leaves only the heading that the caller has already
    // written.
    GCO_Generator point_gen{20, 1, &gen_point};
    GCO_Generator string_gen{20, 3, &axis};
    GCO_Srev srev{9, &axis, 0.0, 1.5, &point_gen, nullptr};
    // The directrix comes first and the generator second. Giving them different types shows the
    // order: nothing follows "Directrix", and the string's text follows "Generator curve".
    GCO_Tcyl tcyl{8, 0.0, 2.0, &point_gen, &string_gen, nullptr};
    // The jdir value 2 exercises the fallback text, and pform 1 one of the named forms. Both
    // generator pointers are null, so each generator heading is followed by nothing but its blank
    // line.
    GCO_Rsurface rs{10, 2, 1, 0.0, 1.0, nullptr, nullptr};

    // The numbers describe one consistent plane: with a, b, c, d = 0, 0, 1, -2 the origin (0, 0,
    // 2) gives 1 * 2 - 2 = 0.
    GCO_Plane plane{22, 0, 0, 1, -2, {0, 0, 2}, {1, 0, 0}, {0, 1, 0}};
    GCO_Cone cone{32, 2, 0.5, {1, 2, 3}, {1, 0, 0}, {0, 0, 1}};
    GCO_Torus torus{34, 10, 1, {1, 2, 3}, {1, 0, 0}, {0, 0, 1}};

    const Dump_Case cases[] = {
        {"rational NURBS psurface", [&] { print_psurface(&ps); },
         "----------- ZID PSURFACE OBJECT STRUCTURE -----------\n"
         "psurface  degree u 1,  v 1\n"
         "psurface  ncols 2,  nrows 2\n"
         "psurface  uclosed 0,  vclosed 1\n"
         "      origin 0.000000000 0.000000000 0.000000000\n"
         "Row 0\n"
         "      0   0.000000000 0.000000000 0.000000000 1.000000\n"
         "      1   1.000000000 0.000000000 0.000000000 2.000000\n"
         "Row 1\n"
         "      0   0.000000000 1.000000000 0.000000000 1.000000\n"
         "      1   1.000000000 1.000000000 0.000000000 1.000000\n"
         " \nU knots  0.000000 1.000000"
         " \nV knots  0.000000 1.000000"
         "\n\n  uniform in u 1\n"
         "  uniform in v 1\n"
         "  rational 1\n"
         "  uclosed 0\n"
         "  vclosed 1\n"
         "  iges_type 0\n"
         "  planar 1"
         " \n"
         " \n" +
             kEnd},
        {"srevolution: axis string, point generator prints nothing",
         [&] { print_srevolution(&srev); },
         "----------- ZID SREV OBJECT STRUCTURE -----------\n"
         "   start angle 0.000000   end angle 1.500000\n"
         "Axis \n" +
             kString1 +
             "Generator curve \n----- SREVOLUTION ---- END ---------------------------\n"},
        {"tcylinder: directrix and generator", [&] { print_tcylinder(&tcyl); },
         "----------- ZID TCYL OBJECT STRUCTURE -----------\n \n"
         "   low bound 0.000000   high bound 2.000000\n"
         "Directrix \n"
         "Generator curve \n" +
             kString1 + "----- TCYLINDER   ---- END ---------------------------\n"},
        {"rsurface with unknown jdir", [&] { print_rsurface(&rs); },
         "----------- ZID RSURFACE OBJECT STRUCTURE -----------\n"
         "   jdir = 2 unknown type\n"
         "   pform = 1 => relative distance on each curve joined\n"
         "   Vstart 0.000000  Vend 1.000000\n\n"
         "Generator curve 1\n"
         " \nGenerator curve 2\n"
         " \n----- RSURFACE ---- END ---------------------------\n"},
        {"plane", [&] { print_plane(&plane); },
         "----------- ZID PLANE OBJECT STRUCTURE -----------\n"
         "<double>\tplane->a\t\t= 0.000000\n"
         "<double>\tplane->b\t\t= 0.000000\n"
         "<double>\tplane->c\t\t= 1.000000\n"
         "<double>\tplane->d\t\t= -2.000000\n"
         "<double>\tplane->org[0]\t= 0.000000\n"
         "<double>\tplane->org[1]\t= 0.000000\n"
         "<double>\tplane->org[2]\t= 2.000000\n"
         "<double>\tplane->uvec[0]\t= 1.000000\n"
         "<double>\tplane->uvec[1]\t= 0.000000\n"
         "<double>\tplane->uvec[2]\t= 0.000000\n"
         "<double>\tplane->vvec[0]\t= 0.000000\n"
         "<double>\tplane->vvec[1]\t= 1.000000\n"
         "<double>\tplane->vvec[2]\t= 0.000000\n" +
             kLong},
        {"cone", [&] { print_cone(&cone); },
         "----------- ZID CONE OBJECT STRUCTURE -----------\n"
         "   radius 2.000000   cone angle 0.500000\n" +
             kFrame + "----- CONE ----------- END ---------------------------\n"},
        {"torus", [&] { print_torus(&torus); },
         "----------- ZID TORUS    OBJECT STRUCTURE -------\n"
         "   major radius 10.000000   minor radius 1.000000\n" +
             kFrame + "----- TORUS    ------- END ---------------------------\n"},
    };
    for (const Dump_Case& c : cases) EXPECT_EQ(dumped(c.call), c.expected) << c.what;
}

TEST_F(Dumps, TopologyAndFacetRecords)
{
    int edgelist[] = {4, 6};
    GCO_Vertex vertex{23, {1, 2, 3}, 9, 2, edgelist};
    // Both face ids and both vertex ids are printed, the -1 included. The two trailing pairs of
    // zeros have no line in the expected text.
    GCO_Edge edge{24, 5, 2, {7, -1}, {3, 4}, {0, 0}, {0, 0}};

    // The face dump prints the first, second and fourth value of each edge curve point and leaves
    // out the third. The second point, stored as 1, 0.5, 0, 2, therefore appears as 1.0 0.5 2.0.
    double uv[] = {0, 0, 0, 1, 1, 0.5, 0, 2};
    double uv_knots[] = {0, 1};
    GCO_Pcurve uv_curve{};
    uv_curve.record_type = 6;
    uv_curve.kind = 'n';
    uv_curve.degree = 1;
    uv_curve.npoints = 2;
    uv_curve.points = uv;
    uv_curve.knots = uv_knots;
    uv_curve.trim = 1;
    uv_curve.extents[0] = 0.25;
    uv_curve.extents[1] = 0.75;
    uv_curve.rational = 1;
    // The edge arrays are flat across all loops and nedges cuts them up. Loop 0 takes entries 0
    // and 1, loop 1 takes entry 2, whose printed edge number starts again at 0. The arrays need as
    // many entries as the nedges values add up to, here 2 + 1 = 3.
    int nedges[] = {2, 1}, edgeptr[] = {5, 0, -7}, direction[] = {1, -1, 1};
    // Two entries have no curve, but only the one whose edgeptr is 0 prints "null geometry edge".
    // The entry with edgeptr -7 prints its id and direction and nothing more, so the id decides
    // the message, not the null curve.
    GCO_Pcurve* curves[] = {&uv_curve, nullptr, nullptr};
    GCO_Face face{25, 3, 4, 2, nedges, edgeptr, direction, curves, -1};

    // The number of face ids is not stored separately in this record; it is the sum of the shell
    // counts, 2 + 1 = 3. The index inside faceid[ ] is padded to width three in the output.
    int shells[] = {2, 1}, faces[] = {10, 11, 12};
    GCO_Brep brep{26, 1, 2, shells, faces};

    double p[6] = {};
    Facet2 f2{};
    // Arrays are reported only as Allocated or NULL, so the zeroed points and the empty facet
    // serve just as non-null addresses, with nulls for the normals and the face facets.
    GCO_Fsol2 fsol2{47, 2, 1, p, nullptr, &f2, 0, nullptr};

    const Dump_Case cases[] = {
        {"vertex", [&] { print_vertex(&vertex); },
         "----------- ZID VERTEX OBJECT STRUCTURE -----------\n"
         "<int>\tvertex->org[0]\t\t= 1.000000000\n"
         "<int>\tvertex->org[1]\t\t= 2.000000000\n"
         "<int>\tvertex->org[2]\t\t= 3.000000000\n"
         "<int>\tvertex->solid\t\t= 9\n"
         "<int>\tvertex->ncurves\t\t= 2\n"
         "<int>\tvertex->edgelist[0]\t= 4\n"
         "<int>\tvertex->edgelist[1]\t= 6\n" +
             kLong},
        {"edge", [&] { print_edge(&edge); },
         "----------- ZID EDGE OBJECT STRUCTURE -----------\n"
         "<int>\tedge->curvid\t= 5\n"
         "<int>\tedge->nface\t= 2\n"
         "<int>\tedge->faceid[0]\t= 7\n"
         "<int>\tedge->faceid[1]\t= -1\n"
         "<int>\tedge->vertid[0]\t= 3\n"
         "<int>\tedge->vertid[1]\t= 4\n" +
             kShort},
        {"face: two loops, an edge curve, a null geometry edge", [&] { print_face(&face); },
         "----------- ZID FACE OBJECT STRUCTURE -----------\n"
         "face->solid  3\n"
         "face->surfid 4\n"
         "face->dirn   -1\n"
         "face->ndom   2\n"
         "domain 0\n"
         "   face->nedges[0] 2\n"
         "   edge   0\n"
         "     edgeptr 5, direction 1\n"
         "     edgecurve degree 1\n"
         "     edgecurve npts 2\n"
         "      origin 0.000000 0.000000 0.000000\n"
         "      0   0.000000 0.000000 1.000000\n"
         "      1   1.000000 0.500000 2.000000\n"
         "      knot 0  0.000000 \n"
         "      knot 1  1.000000 \n"
         "      trim params 0.250000 0.750000\n"
         "   edge   1\n"
         "     edgeptr 0, direction -1\n"
         "   null geometry edge\n"
         "domain 1\n"
         "   face->nedges[1] 1\n"
         "   edge   0\n"
         "     edgeptr -7, direction 1\n" +
             kEnd},
        {"brep", [&] { print_brep(&brep); },
         "----------- ZID BREP OBJECT STRUCTURE -----------\n"
         "<int>   brep->complet  = 1\n"
         "<int>   brep->nshells  = 2\n"
         "<int>   brep->nfaces[0]  = 2\n"
         "<int>   brep->nfaces[1]  = 1\n"
         "<int>   brep->faceid[  0]  = 10\n"
         "<int>   brep->faceid[  1]  = 11\n"
         "<int>   brep->faceid[  2]  = 12\n" +
             kShort},
        {"fsol2", [&] { print_fsol2(&fsol2); },
         "----------- ZID FSOL2 OBJECT STRUCTURE -----------\n"
         "<int>   fsol2->npts   = 2\n"
         "<int>   fsol2->nfac   = 1\n"
         "<Avector>   fsol2->points = Allocated\n"
         "<Avector>   fsol2->normals = NULL\n"
         "<Facet2>   fsol->facets = Allocated\n"
         "<int>   fsol2->nfaces   = 0\n"
         "<Face_facets>   fsol->ffac = NULL\n"
         "\n" +
             kShort},
    };
    for (const Dump_Case& c : cases) EXPECT_EQ(dumped(c.call), c.expected) << c.what;
}

// print_fsol takes the slot rather than the record, because the type number it prints is worked
// out from the slot's attributes. No marker gives 0, the CGR flag gives 1 and the texture
// attribute gives 2.
TEST_F(Dumps, FsolTypeComesFromTheSlotAttributes)
{
    double p[9] = {};
    GCO_Fsol fsol{28, 3, 0, p, nullptr};
    GCO_Value_Cell cgr_value, uv_value;
    cgr_value.t = const_cast<char*>("CGR");
    uv_value.t = const_cast<char*>("yes");
    GCO_Attribute cgr{'u', 't', 1, 46238, "CGR_FLAG", &cgr_value};
    GCO_Attribute uv{'k', 't', 1, 46239, "TEXTURE_UV", &uv_value};
    // The copy still points at the first attribute's value cell, so it is given a cell of its own
    // below. Writing through the shared pointer would change the plain CGR case too.
    GCO_Attribute other_text_cgr = cgr;
    GCO_Value_Cell other_value;
    other_value.t = const_cast<char*>("CATIA");
    other_text_cgr.values = &other_value;

    // The last two rows hold the same attributes in opposite order and both expect 2, so texture
    // must win wherever it stands in the list. The row with another text value shows that the
    // attribute's presence alone is not enough for 1.
    struct Case {
        const char* what;
        std::initializer_list<GCO_Attribute> rows;
        int kind;
    } cases[] = {
        {"no attributes", {}, 0},
        {"CGR flag", {cgr}, 1},
        {"CGR flag of another value", {other_text_cgr}, 0},
        {"texture after CGR", {cgr, uv}, 2},
        {"texture before CGR", {uv, cgr}, 2},
    };
    for (const Case& c : cases) {
        // The attribute list keeps a bare pointer to its rows, so they are copied into a vector
        // that lives until the dump for this case has returned.
        std::vector<GCO_Attribute> rows(c.rows);
        // The cast is needed because brace initialisation does not allow an implicit narrowing
        // from size_t to a 16-bit count.
        GCO_Attributes list{(int16_t)rows.size(), rows.data()};
        // With no rows the slot gets a null list pointer instead of a list of length zero, so the
        // first case covers a slot that has no attribute list at all.
        GCO_Data slot{1, 2, nullptr, nullptr, rows.empty() ? nullptr : &list, &fsol};
        EXPECT_EQ(dumped([&] { print_fsol(&slot); }),
                  "----------- ZID FSOL OBJECT STRUCTURE -----------\n"
                  "<int>   fsol->npts   = 3\n"
                  "<int>   fsol->nfac   = 0\n"
                  "<int>   fsol->points = Allocated\n"
                  "<int>   fsol->facets = NULL\n"
                  "\n"
                  "         fsol type " +
                      std::to_string(c.kind) + "\n\n" + kShort)
            << c.what;
    }
}

TEST_F(Dumps, StructureRecords)
{
    // Besides the null name, this record fixes the number style: values print in short form, 2.5
    // and 1, unlike the fixed decimals of the curve and surface dumps.
    GCO_Espace espace{16, nullptr, {1, 2.5, 0}, {1, 1, 1}, {{{1, 0, 0}, {0, 0.5, 0}, {0, 0, 1}}}};
    int ents[] = {4, 9};
    GCO_Detail detail{35, 2, ents};
    // The three matrix rows and the closing vector print in the same form, so the distinct 10, 0,
    // -1 identifies the vector and shows it comes last. The scale 2.0 prints as 2.
    GCO_Ditto ditto{36, 3, 2.0, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {10, 0, -1}};

    // Each cell has just one member set. The format letter of the parameter that uses it, 'd', 'f'
    // or 't', must name that same member, since it decides which one the dump reads and which type
    // label it prints.
    GCO_Value_Cell density, weight, shine;
    density.d = 7.85;
    weight.f = 0.5f;
    shine.t = const_cast<char*>("shiny");
    GCO_Material_parameter a0{'k', 5, const_cast<char*>("density"), 'd', 1, &density};
    GCO_Material_parameter a1{'u', 6, const_cast<char*>("weight"), 'f', 1, &weight};
    GCO_Material_parameter r0{'u', 1, const_cast<char*>("name"), 't', 1, &shine};
    GCO_Material_parameter* analysis[] = {&a0, &a1};
    GCO_Material_parameter* render[] = {&r0};
    // The first 2 is the material type and the second the number of analysis parameters. That
    // count and the 1 before render must match the pointer arrays, since they bound the dump's
    // loops.
    GCO_Material material{
        48, const_cast<char*>("steel"), const_cast<char*>("metal"), 2, 2, analysis, 1, render};

    const Dump_Case cases[] = {
        {"espace without a name", [&] { print_espace(&espace); },
         "----------- ZID ESPACE OBJECT STRUCTURE -----------\n"
         "<char *>\tespace->name\t\t= NULL\n"
         "<Vector>\tespace->offset\t\t= 1, 2.5, 0\n"
         "<Scale>\tespace->scale\t\t= 1, 1, 1\n"
         "<Mat3x3>\tespace->mapping[0]\t= 1, 0, 0\n"
         "<Mat3x3>\tespace->mapping[1]\t= 0, 0.5, 0\n"
         "<Mat3x3>\tespace->mapping[2]\t= 0, 0, 1\n" +
             kLong},
        {"detail, no closing rule", [&] { print_detail(&detail); },
         "----------- ZID DETAIL OBJECT STRUCTURE -----------\n"
         "Info: num_ents 2\n"
         "\nInfo: 4 "
         "\nInfo: 9 "
         "\n"},
        {"ditto, no closing rule", [&] { print_ditto(&ditto); },
         "----------- ZID DITTO OBJECT STRUCTURE -----------\n"
         "Info: Detail id 3\n"
         "Info: Scale 2\n"
         "Info: 1, 0, 0\n"
         "Info: 0, 1, 0\n"
         "Info: 0, 0, 1\n"
         "Info: 10, 0, -1\n"},
        {"material: items by format", [&] { print_material(&material); },
         "----------- ZID MATERIAL OBJECT STRUCTURE ------------\n"
         "<char*>        rd->name = steel\n"
         "<char*>        rd->family = metal\n"
         "<short>        rd->type = 2\n"
         "<int>          rd->num_analysis_parameters = 2\n"
         "<char>         rd->analysis[0]->unknown = k\n"
         "<int>          rd->analysis[0]->type = 5\n"
         "<char*>        rd->analysis[0]->ctype = density\n"
         "<char>         rd->analysis[0]->format = d\n"
         "<short>        rd->analysis[0]->numitems = 1\n"
         "<double>       rd->analysis[0]->item[0].double_value = 7.85\n"
         "<char>         rd->analysis[1]->unknown = u\n"
         "<int>          rd->analysis[1]->type = 6\n"
         "<char*>        rd->analysis[1]->ctype = weight\n"
         "<char>         rd->analysis[1]->format = f\n"
         "<short>        rd->analysis[1]->numitems = 1\n"
         "<float>        rd->analysis[1]->item[0].float_value = 0.5\n"
         "<int>          rd->num_render_parameters = 1\n"
         "<char>         rd->render[0]->unknown = u\n"
         "<int>          rd->render[0]->type = 1\n"
         "<char*>        rd->render[0]->ctype = name\n"
         "<char>         rd->render[0]->format = t\n"
         "<short>        rd->render[0]->numitems = 1\n"
         "<char*>        rd->render[0]->item[0].text_value = shiny\n" +
             kEnd},
    };
    for (const Dump_Case& c : cases) EXPECT_EQ(dumped(c.call), c.expected) << c.what;
}

// Shows the stages of a slot dump: identifiers first, then the header if there is one, then the
// record chosen by the header's entity type. Each case stops at a different stage.
TEST_F(Dumps, SlotDumpDispatchesOnTheHeaderType)
{
    const std::string ids = "----------- GCO_DATA OBJECT ----------- \n"
                            " \n<int>     he_id  12\n \n"
                            " \n<int>     tg_id  -1\n \n";
    // Only the entity type varies. The remaining values are written out to match point_hd, from
    // which the other headers are copied, so changing point_hd means changing this text too.
    auto header_text = [](int type) {
        return "----------- ZID HEADER OBJECT STRUCTURE -----------\n"
               "<int>\t hd->entity_type = " +
               std::to_string(type) +
               "\n"
               "<long>\t hd->layer_number = 7\n"
               "<char>\t hd->realm = r\n"
               "<int>\t hd->realm_id = '3'\n"
               "<char>\t hd->status = 'a'\n"
               "<char>\t hd->visible = 'v'\n"
               "<char>\t hd->usage = n\n" +
               kEnd;
    };
    GCO_Header point_hd{1, 7, 'r', 3, 'a', 'v', 'n'};
    GCO_Header design_hd = point_hd;
    design_hd.entity_type = 13;
    GCO_Header rsurface_hd = point_hd;
    rsurface_hd.entity_type = 10;
    GCO_Point point{1, 1, 2, 3};
    GCO_Design design{13, const_cast<char*>("model"), 6, 0, 0, 1.0};
    GCO_Rsurface rs{10, 0, 0, 0.0, 1.0, nullptr, nullptr};

    // The record is present but there is no header, so there is no type to choose a dump by and
    // the output ends after the identifiers.
    GCO_Data bare{12, -1, nullptr, nullptr, nullptr, &point};
    GCO_Data empty{12, -1, &point_hd, nullptr, nullptr, nullptr};
    GCO_Data design_slot{12, -1, &design_hd, nullptr, nullptr, &design};
    // The record is valid and print_rsurface can print it, as an earlier test shows, but the slot
    // dump writes only the header for type 10.
    GCO_Data rsurface_slot{12, -1, &rsurface_hd, nullptr, nullptr, &rs};
    GCO_Data point_slot{12, -1, &point_hd, nullptr, nullptr, &point};

    const Dump_Case cases[] = {
        {"no header: identifiers only", [&] { print_gco_data(&bare); }, ids},
        {"no record", [&] { print_gco_data(&empty); },
         ids + header_text(1) + "gco_data.entity = NULL\n"},
        {"design: no record lines", [&] { print_gco_data(&design_slot); }, ids + header_text(13)},
        {"rsurface only through the surface dump", [&] { print_gco_data(&rsurface_slot); },
         ids + header_text(10)},
        {"point", [&] { print_gco_data(&point_slot); },
         ids + header_text(1) +
             "----------- ZID POINT OBJECT STRUCTURE -----------\n"
             "<int>\tpoint->x\t\t= 1.000000\n"
             "<int>\tpoint->y\t\t= 2.000000\n"
             "<int>\tpoint->z\t\t= 3.000000\n" +
             kLong},
        {"null slot", [] { print_gco_data(nullptr); }, ""},
    };
    for (const Dump_Case& c : cases) EXPECT_EQ(dumped(c.call), c.expected) << c.what;
}

TEST_F(Dumps, CurveAndSurfaceOfASlotByType)
{
    GCO_Header point_hd{1, 0, 'r', 0, 'a', 'v', 'n'};
    GCO_Header string_hd = point_hd, cyl_hd = point_hd, sphere_hd = point_hd;
    string_hd.entity_type = 3;
    cyl_hd.entity_type = 31;
    sphere_hd.entity_type = 33;
    GCO_Point point{1, 1, 2, 3};
    double line[] = {0, 0, 0, 0, 0, 1};
    GCO_String_Section one[] = {{2, line}};
    GCO_String string1{3, 1, one};
    GCO_Cylinder cyl{31, 3, {1, 2, 3}, {1, 0, 0}, {0, 0, 1}};
    GCO_Sphere sphere{33, 5, {1, 2, 3}, {1, 0, 0}, {0, 0, 1}};
    // The case table addresses these slots by index: 0 is the point, 1 the string, 2 the cylinder
    // and 3 the sphere. Inserting a slot shifts the indexes used in the cases.
    GCO_Data slots[] = {
        {0, 0, &point_hd, nullptr, nullptr, &point},
        {0, 0, &string_hd, nullptr, nullptr, &string1},
        {0, 0, &cyl_hd, nullptr, nullptr, &cyl},
        {0, 0, &sphere_hd, nullptr, nullptr, &sphere},
    };
    // Each function acts only on slots of its own family and stays silent on others, without a
    // message. A point counts as neither here, although the full slot dump prints it.
    const Dump_Case cases[] = {
        {"curve of a string slot", [&] { print_curve(slots, 1); }, kString1},
        {"curve of a point slot: nothing", [&] { print_curve(slots, 0); }, ""},
        {"curve of a cylinder slot: nothing", [&] { print_curve(slots, 2); }, ""},
        {"surface of a string slot: nothing", [&] { print_surface(slots, 1); }, ""},
        {"surface of a cylinder slot", [&] { print_surface(slots, 2); },
         "----------- ZID CYLINDER OBJECT STRUCTURE -------\n"
         "   radius 3.000000\n" +
             kFrame + "----- CYLINDER-------- END ---------------------------\n"},
        {"surface of a sphere slot", [&] { print_surface(slots, 3); },
         "----------- ZID SPHERE   OBJECT STRUCTURE -------\n"
         "   radius 5.000000\n" +
             kFrame + "----- SPHERE   ------- END ---------------------------\n"},
    };
    for (const Dump_Case& c : cases) EXPECT_EQ(dumped(c.call), c.expected) << c.what;
}

TEST_F(Dumps, InfoChannelOffSilencesDumpsButCurveAndSurfaceStillFlush)
{
    GCO_Header hd{3, 0, 'r', 0, 'a', 'v', 'n'};
    double line[] = {0, 0, 0, 0, 0, 1};
    GCO_String_Section one[] = {{2, line}};
    GCO_String string1{3, 1, one};
    GCO_Data slots[] = {{0, 0, &hd, nullptr, nullptr, &string1}};
    // Set after SetUp has restored the defaults, and undone by TearDown.
    progress_log.info_on = 0;

    std::fputs("pending curve", progress_log.progress_file); // buffered, not yet on disk
    print_curve(slots, 0);
    // The file is read directly because the capture helper flushes the stream itself and would
    // hide a missing flush. The text can be on disk only if print_curve flushed it, and the exact
    // match shows that no dump was added.
    EXPECT_EQ(quillon_test::read_file(path_), "pending curve");

    std::fputs(" pending surface", progress_log.progress_file);
    // A string slot has no surface to print even with the channel on, so this also shows that the
    // flush does not depend on finding something to dump.
    print_surface(slots, 0);
    EXPECT_EQ(quillon_test::read_file(path_), "pending curve pending surface");

    EXPECT_EQ(dumped([&] {
                  print_string(&string1);
                  print_gco_data(&slots[0]);
              }),
              "");
}

TEST_F(Dumps, HyperbolaConversionWithANegativeMiddleWeightDumpsTheConic)
{
    // A short hyperbola span ending just short of the asymptote angle drives the middle
    // weight's square below zero.
    GCO_Conic conic{};
    conic.record_type = 2;
    conic.type = 'h';
    conic.hmajor = 1;
    conic.hminor = 1;
    // The angles lie just below pi/2, about 1.570796: the span is only 0.0025 wide and ends about
    // 0.0003 short of it. Moving either one may leave the branch this test is after.
    conic.start_angle = 1.568;
    conic.end_angle = 1.5705;
    conic.orient = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    GCO_Pcurve* pc = nullptr;
    std::string text = dumped([&] { conic_to_pcurve_exact(&conic, &pc); });
    // Released before the assertions, because a failing ASSERT returns from the test at once and
    // would skip the call.
    free_pcurve(&pc);
    const size_t warn = text.find("CONIC_HYPERBOLA - warning hsq -ve value = ");
    ASSERT_NE(warn, std::string::npos) << text;
    const size_t dump = text.find("----------- ZID CONIC OBJECT STRUCTURE -----------\n"
                                  "<char>\t\t conic->type = 'h'\n");
    // This check has to be fatal. If the dump were missing, find would return npos, the largest
    // size_t, and the order check below would pass with nothing to compare.
    ASSERT_NE(dump, std::string::npos) << text;
    EXPECT_LT(warn, dump);
    // The end angle ties the dump to the conic passed in: 1.5705 with eight decimals reads
    // 1.57050000.
    EXPECT_NE(text.find("<double>\t conic->end_angle = 1.57050000\n"), std::string::npos) << text;
}
