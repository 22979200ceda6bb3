// Conic curve elements: their seven values, the support plane, the links and
// counts, the slot writers' trims, layer and hiding, and the refusals.
#include <cmath>

#include "catia4/write/elements/wireframe/conic_elements.h"
#include "gco/store/curve_records.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace {

using namespace element_test;

const double kPi = 4.0 * std::atan(1.0);
const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

GCO_Conic make_conic(char type, double hmajor, double hminor, double theta, double start,
                     double end, Vec3 vertex = {1, 2, 3})
{
    GCO_Conic c{};
    c.record_type = 2;
    c.type = type;
    c.vertex = vertex;
    c.hmajor = hmajor;
    c.hminor = hminor;
    c.theta = theta;
    c.start_angle = start;
    c.end_angle = end;
    std::memcpy(&c.orient.m[0][0], kIdentity, sizeof kIdentity);
    return c;
}

class ConicElements : public ElementTest {
protected:
    // The geometry record of a conic element (after its 4-unit header).
    static Bytes geometry_of(int32_t element) { return record_at(element + 4); }
    // Seven doubles from byte 24 end at byte 80, the size of the whole record. model_double is
    // used because this also runs on MVS models, where be_double would not fit.
    static double value(const Bytes& g, int i) { return model_double(g, 24 + 8 * i); }
};

TEST_F(ConicElements, EachKindGivesItsSevenValues)
{
    // e is the eccentricity of the 10 by 20 ellipse, sqrt(1 - (10/20)^2). h is the parameter whose
    // sinh is 1, that is tan(pi/4), which the hyperbola's end angle of pi/4 turns into.
    const double e = std::sqrt(0.75), h = std::log(1.0 + std::sqrt(2.0));
    struct Case {
        const char* what;
        GCO_Conic conic;
        double values[7];
    };
    // An arc is moved by whole turns until its start lies in the first turn, and its end moves
    // with it: -1 .. 1 becomes 5.283 .. 7.283, so the end may pass 2 pi. An ellipse whose hminor
    // is the larger has its axes exchanged: theta drops by pi/2 and both angles gain pi/2, which
    // leaves the same points. The hyperbola's first value is its eccentricity, sqrt(9 + 16) / 3.
    const Case cases[] = {
        {"arc 7..8", make_conic('a', 5, 0, 0, 7, 8), {0, 0, 0, 5, 0, 7 - 2 * kPi, 8 - 2 * kPi}},
        {"arc -1..1", make_conic('a', 5, 0, 0, -1, 1), {0, 0, 0, 5, 0, 2 * kPi - 1, 2 * kPi + 1}},
        {"full circle", make_conic('a', 5, 0, 0, 0, 2 * kPi), {0, 0, 0, 5, 0, 0, 2 * kPi}},
        {"ellipse exchanged",
         make_conic('e', 10, 20, 0.3, 0.5, 1.0),
         {e, 0, 0, 20, 0.3 - kPi / 2, 0.5 + kPi / 2, 1.0 + kPi / 2}},
        {"ellipse", make_conic('e', 20, 10, 0.3, 0.5, 1.0), {e, 0, 0, 20, 0.3, 0.5, 1.0}},
        {"parabola", make_conic('p', 2, 0, 0.1, -4, 4), {1, 0, 0, 2, 0.1, -2, 2}},
        {"hyperbola", make_conic('h', 3, 4, 0.2, 0, kPi / 4), {5.0 / 3.0, 0, 0, 3, 0.2, 0, h}},
    };
    for (const bool mvs : {false, true})
        for (const Case& c : cases) {
            open(mvs);
            int32_t element[2] = {0, 0};
            ASSERT_EQ(wr_conic_curve_catia(c.conic, element), 0) << c.what;
            const Bytes g = geometry_of(element[0]);
            ASSERT_EQ(g.size(), 80u) << c.what;
            for (int i = 0; i < 7; ++i)
                EXPECT_NEAR(value(g, i), c.values[i], mvs ? 1e-13 : 1e-14) << c.what << " " << i;
            // GoogleTest calls these once per test, so they are called by hand to give each case a
            // fresh model. The closing SetUp leaves a fixture for the framework's own TearDown.
            TearDown();
            SetUp();
        }
}

TEST_F(ConicElements, TheSupportPlaneComesFirstAndTheGeometryLinksToIt)
{
    open();
    int status = 0;
    set_layer_catia(30, &status);
    GCO_Conic c = make_conic('a', 5, 0, 0, 0, 1);
    // A frame turned about z: X = (0, 1, 0), Y = (-1, 0, 0); the centre is
    // orient x vertex.
    const double turned[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(&c.orient.m[0][0], turned, sizeof turned);
    // The counters hold the next free addresses, so taken before the write they give the plane's
    // record and entry, the first things written.
    const int32_t plane = catia_output_model.t3_counter,
                  plane_entry = catia_output_model.t5_counter;
    int32_t element[2] = {0, 0};
    ASSERT_EQ(wr_conic_curve_catia(c, element), 0);
    // Addresses count 8-byte units: the plane's 96-byte record takes 12, and the curve's header
    // follows directly.
    EXPECT_EQ(element[0], plane + 12);

    const Bytes pr = record_at(plane);
    ASSERT_EQ(pr.size(), 96u);
    EXPECT_EQ(be16(pr, 10), 1);
    const std::vector<Subrecord> ps = subrecords(pr);
    EXPECT_EQ(ps[0].kind, 2);
    EXPECT_EQ(ps[0].units, 10);
    // The nine values run by coordinate, each row holding the centre, X and Y. The centre is the
    // turned vertex (-2, 1, 3), so the x row is -2, 0, -1.
    const double plane_values[9] = {-2, 0, -1, 1, 1, 0, 3, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(be_double(pr, ps[0].data + 8 * i), plane_values[i]) << i;
    const Bytes pe = entry_at(plane_entry);
    const int bytes[16] = {0, 5, 0, 191, 4, 24, 0, 0, 0, 0, 30, 0, 1, 0, 2, 0};
    for (int b = 0; b < 16; ++b) EXPECT_EQ(pe[b], bytes[b]) << b;
    EXPECT_EQ(be16(pe, 32), 0);
    EXPECT_EQ(be16(pe, 34), 1) << "one geometry entry links to it";
    EXPECT_EQ(list_entries(CATIA_LIST_MASTER_WORK_SPACE).back(), plane_entry);

    const Bytes g = geometry_of(element[0]);
    EXPECT_EQ(g[8], 0x80);
    EXPECT_EQ(g[9], 1);
    // A plane entry takes 5 units and a header entry 6, so the three entries lie one behind the
    // other.
    const int32_t header_entry = plane_entry + 5, geometry_entry = header_entry + 6;
    const Bytes ge = entry_at(geometry_entry);
    ASSERT_EQ(ge.size(), 64u);
    EXPECT_EQ(ge[4], 0xF8);
    EXPECT_EQ(ge[5], 3);
    EXPECT_EQ(ge[10], 0);
    EXPECT_EQ(be16(ge, 32), 5);
    // The words checked here carry a tag in the top byte and an entry address below it: the
    // header's, the geometry's own and the plane's. A zero word follows the plane link.
    EXPECT_EQ(be32(ge, 40), 0x7A000000u | uint32_t(header_entry));
    EXPECT_EQ(be32(ge, 48), 0x7C000000u | uint32_t(geometry_entry));
    EXPECT_EQ(be32(ge, 56), 0x18000000u | uint32_t(plane_entry));
    EXPECT_EQ(be32(ge, 60), 0u);
    EXPECT_EQ(entry_at(header_entry)[10], 30);
}

TEST_F(ConicElements, ModeTwoWritesOnePlaneAndTwoCopiesCountedOnIt)
{
    for (const char type : {'a', 'e'}) {
        open();
        catia_write_settings.solid_mode = 2;
        catia_output_model.current_colour = 4;
        const int32_t plane_entry = catia_output_model.t5_counter;
        int32_t element[2] = {0, 0};
        ASSERT_EQ(wr_conic_curve_catia(make_conic(type, 5, 3, 0, 0, 1), element), 0);
        EXPECT_EQ(be16(entry_at(plane_entry), 34), 2);
        // One plane entry of 5 units, then a header of 6 and a geometry of 8 for each copy: 33
        // units. A second plane would add another 5.
        EXPECT_EQ(catia_output_model.t5_counter - plane_entry, 5 + 2 * (6 + 8));
        // The first copy takes a 4-unit header record and a 10-unit (80-byte) geometry record.
        EXPECT_EQ(element[1], element[0] + 4 + 10);
        EXPECT_EQ(entry_of(element[0])[12], 0x23 | 0x80) << "the ordinary header unshown";
        // The second copy's header record is 2 units long and not 4, so geometry_of doesn't fit it
        // and its geometry is looked up at + 2.
        const Bytes ordinary = entry_of(element[0] + 4), copy = entry_of(element[1] + 2);
        EXPECT_EQ(geometry_of(element[0])[8], 0x80);
        EXPECT_EQ(record_at(element[1] + 2)[9], 2);
        if (type == 'a') {
            EXPECT_EQ(ordinary[12], 0x67);
            EXPECT_EQ(ordinary[13], 0);
            EXPECT_EQ(copy[13], 0x7F);
        } else { // an ellipse's geometry shows the element's own bytes, never hidden
            EXPECT_EQ(ordinary[12], 0x67 | 0x80);
            EXPECT_EQ(ordinary[13], 3);
            EXPECT_EQ(copy[12], 0x67);
            EXPECT_EQ(copy[13], 125);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ConicElements, TheBackReferenceCountStaysInItsHalfword)
{
    open();
    // Read by coordinate as centre, X and Y, this is the xy plane through the origin.
    const double plane[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
    int32_t element = 0;
    ASSERT_EQ(wr_conic_plane_catia(plane, &element), 0);
    Catia_Plane_Link link;
    // The word holds two halfwords: 1 link word above, and a count of 65534 below. One more
    // reference fills the lower half; the next would carry and turn the upper 1 into 2, so it is
    // refused with 965.
    ASSERT_EQ(read_conic_plane_link_catia(element, &link), 0);
    // One link word above a count one short of full.
    ASSERT_EQ(write_host_word_catia(catia_stream(CATIA_T5), catia_stream_path(CATIA_T5),
                                    link.count_word_address, 0x0001FFFEu),
              0);
    // The link is a snapshot of the count word, so it is read again after each change before it is
    // used or compared.
    ASSERT_EQ(read_conic_plane_link_catia(element, &link), 0);
    EXPECT_EQ(add_conic_plane_references_catia(link, 1), 0);
    ASSERT_EQ(read_conic_plane_link_catia(element, &link), 0);
    EXPECT_EQ(link.count_word, 0x0001FFFFu);
    EXPECT_EQ(add_conic_plane_references_catia(link, 1), 965);
    ASSERT_EQ(read_conic_plane_link_catia(element, &link), 0);
    EXPECT_EQ(link.count_word, 0x0001FFFFu) << "the link word count is never carried into";
}

TEST_F(ConicElements, TheSupportPlaneReportsItsFailingStep)
{
    struct Case {
        Catia_File_Op op;
        long call;
        int status;
    };
    const double plane[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
    // The thousands digit of the status follows the order of the steps: two allocations, then two
    // writes.
    for (const Case& c : {Case{CATIA_OP_ALLOC, 1, 1001}, Case{CATIA_OP_ALLOC, 2, 2003},
                          Case{CATIA_OP_WRITE, 1, 3004}, Case{CATIA_OP_WRITE, 2, 4004}}) {
        open();
        // Armed after open(), so that the fault strikes in the plane writer and not while the
        // model is being opened.
        arm_catia_file_fault(c.op, c.call);
        int32_t element = -5;
        EXPECT_EQ(wr_conic_plane_catia(plane, &element), c.status);
        // On failure the caller's element number is left as it was.
        EXPECT_EQ(element, -5);
        TearDown();
        SetUp();
    }
}

TEST_F(ConicElements, AFailedCurvePartLeavesOnlyThePlane)
{
    // Allocations: identifier, values, plane record, plane entry, header
    // record, header entry, geometry record.
    open();
    const int32_t t5 = catia_output_model.t5_counter;
    // The seventh allocation is the curve's geometry record, by which time the header's record and
    // entry have been allocated. The counter checked below still stands just behind the plane, so
    // the header entry doesn't remain.
    arm_catia_file_fault(CATIA_OP_ALLOC, 7);
    int32_t element[2] = {0, 0};
    EXPECT_EQ(wr_conic_curve_catia(make_conic('p', 2, 0, 0, -1, 1), element), 1);
    reset_catia_file_faults();
    EXPECT_EQ(catia_output_model.t5_counter, t5 + 5) << "the plane alone";
    // No geometry entry links to the plane, so its back-reference count is 0.
    EXPECT_EQ(be16(entry_at(t5), 34), 0);
}

TEST_F(ConicElements, AConicOffTheModelSpaceGoesThePcurveWay)
{
    // The model space is given as 100 here, and the centre at x = 150 lies outside it.
    open(false, 100.0);
    const size_t planes = list_entries(CATIA_LIST_MASTER_WORK_SPACE).size();
    int32_t element[2] = {0, 0};
    const GCO_Conic c = make_conic('a', 5, 0, 0, 0, 1, Vec3{150.0, 0, 0});
    ASSERT_EQ(wr_conic_curve_catia(c, element), 0);
    EXPECT_EQ(captured(), "Warn: Found conic on invalid plane converting to pcurve\n");
    EXPECT_EQ(entry_of(element[0])[4], 3);
    // A conic's own geometry entry has 0xF8 in this byte; 0xF7 shows that the curve was written as
    // a pcurve.
    EXPECT_EQ(entry_of(element[0] + 4)[4], 0xF7);
    EXPECT_EQ(list_entries(CATIA_LIST_MASTER_WORK_SPACE).size(), planes) << "no support plane";
}

TEST_F(ConicElements, AnUnknownTypeLetterWarnsAndWritesNothing)
{
    open();
    const int32_t t3 = catia_output_model.t3_counter;
    int32_t element[2] = {-7, -7};
    // The status is 0 although nothing was written, so a caller can tell only from the untouched
    // element number or the warning.
    EXPECT_EQ(wr_conic_curve_catia(make_conic('x', 5, 0, 0, 0, 1), element), 0);
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    EXPECT_EQ(element[0], -7);
    EXPECT_NE(captured().find("conic of unknown type"), std::string::npos);
}

TEST_F(ConicElements, SlotWritersShiftTrimsSetTheLayerAndHide)
{
    open();
    const double vertex[3] = {1, 2, 3};
    GCO_Conic* conic = create_conic(200, vertex, 5.0, 7.0, 8.0, kIdentity);
    GCO_Header header{};
    header.entity_type = 2;
    header.layer_number = 17;
    header.visible = 'n';
    GCO_Data slot{5, 0, &header, nullptr, nullptr, conic};
    // The trim is given in the arc's own range 7 .. 8 and has to be pending before the writer
    // runs. It moves by the same -2 pi as the arc, so 7.25 is written as about 0.967.
    catia_pending_views.trim = trim_entry(2, 7.25, 7.75);
    int32_t element[2] = {0, 0};
    ASSERT_EQ(wr_arc_element_catia(&slot, element), 0);
    const Bytes he = entry_of(element[0]);
    EXPECT_EQ(he[10], 17);
    EXPECT_EQ(he[12], 0x23) << "hidden";
    const Bytes g = geometry_of(element[0]);
    const std::vector<Subrecord> subs = subrecords(g);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_NEAR(be_double(g, subs[1].data + 16), 7.25 - 2 * kPi, 1e-14);
    EXPECT_NEAR(be_double(g, subs[1].data + 24), 7.75 - 2 * kPi, 1e-14);

    // Hiding that fails is reported and its status returned (reads: the
    // plane's two words, then the element's entry address).
    arm_catia_file_fault(CATIA_OP_READ, 3);
    EXPECT_EQ(wr_arc_element_catia(&slot, element), 901);
    reset_catia_file_faults();
    EXPECT_NE(captured().find("Warning failed to noshow arc\n"), std::string::npos);
    // The slot only borrows the conic, which is freed once both writes are done.
    free_conic(&conic);
}

TEST_F(ConicElements, EverySlotWriterHidesAnInvisibleConic)
{
    struct Case {
        int (*writer)(GCO_Data*, int32_t*);
        GCO_Conic conic;
    };
    const Case cases[] = {
        {wr_ellipse_element_catia, make_conic('e', 4, 2, 0, 0, 1)},
        {wr_parabola_element_catia, make_conic('p', 2, 0, 0, -1, 1)},
        {wr_hyperbola_element_catia, make_conic('h', 3, 4, 0, -0.5, 0.5)},
    };
    for (const Case& c : cases) {
        open();
        // A local copy, since the case is const and the slot needs a writable pointer.
        GCO_Conic conic = c.conic;
        GCO_Header header{};
        header.entity_type = 2;
        header.layer_number = 3;
        header.visible = 'n';
        GCO_Data slot{5, 0, &header, nullptr, nullptr, &conic};
        int32_t element[2] = {0, 0};
        ASSERT_EQ(c.writer(&slot, element), 0) << conic.type;
        EXPECT_EQ(entry_of(element[0])[12], 0x23) << conic.type;
        EXPECT_EQ(entry_of(element[0])[10], 3) << conic.type;
        TearDown();
        SetUp();
    }
    open();
    // A slot with neither header nor entity is refused with status 1.
    GCO_Data empty{5, 0, nullptr, nullptr, nullptr, nullptr};
    int32_t element[2] = {0, 0};
    EXPECT_EQ(wr_arc_element_catia(&empty, element), 1);
}

TEST_F(ConicElements, TrimsOfAnEllipseStayInItsRangeAndSnapToItsEnds)
{
    open();
    // Range 0.5 .. 1.5: one entry reaching past both ends, one within 1e-4 of
    // them, one for the whole ellipse.
    catia_pending_views.trim = trim_entry(1, 0.25, 1.75);
    // The pending trims are one run of bytes, so further entries are appended behind the first.
    for (const Bytes& e : {trim_entry(2, 0.50005, 1.49995), trim_entry(3, 0.0, 0.0)})
        catia_pending_views.trim.insert(catia_pending_views.trim.end(), e.begin(), e.end());
    int32_t element[2] = {0, 0};
    ASSERT_EQ(wr_conic_curve_catia(make_conic('e', 4, 2, 0, 0.5, 1.5), element), 0);
    const Bytes g = geometry_of(element[0]);
    const std::vector<Subrecord> subs = subrecords(g);
    ASSERT_EQ(subs.size(), 2u);
    const size_t t = subs[1].data;
    // 0.25 .. 1.75 is cut to the ellipse's range. 0.50005 and 1.49995 lie 5e-5 from the ends and
    // snap onto them. The pair 0, 0 stands for the whole ellipse and is written unchanged, not cut
    // to 0.5.
    const double expected[6] = {0.5, 1.5, 0.5, 1.5, 0.0, 0.0};
    for (int k = 0; k < 3; ++k) {
        // A written trim takes 32 bytes, its start at byte 16 and its end at byte 24.
        EXPECT_NEAR(be_double(g, t + 32 * k + 16), expected[2 * k], 1e-15) << k;
        EXPECT_NEAR(be_double(g, t + 32 * k + 24), expected[2 * k + 1], 1e-15) << k;
    }
}

TEST_F(ConicElements, UnreadablePlaneWordsAndUnconvertibleConicsAreReported)
{
    // Reads: the plane record's word 0, then its entry's count word.
    for (const auto& [call, status] : {std::pair{1L, 962}, std::pair{2L, 952}}) {
        open();
        arm_catia_file_fault(CATIA_OP_READ, call);
        int32_t element[2] = {0, 0};
        EXPECT_EQ(wr_conic_curve_catia(make_conic('a', 5, 0, 0, 0, 1), element), status);
        reset_catia_file_faults();
        TearDown();
        SetUp();
    }
    open(false, 100.0);
    int32_t element[2] = {0, 0};
    // The same unknown letter inside the model space gives 0 and a warning. Off it the conic goes
    // to the pcurve conversion, which can't handle the type, and the status is 1.
    EXPECT_EQ(wr_conic_curve_catia(make_conic('x', 5, 0, 0, 0, 1, Vec3{500, 0, 0}), element), 1);
    EXPECT_NE(captured().find("Error failed to convert conic to pcurve\n"), std::string::npos);
}

TEST_F(ConicElements, AFailingBareArcSaysSoOnStandardOutput)
{
    open();
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    ::testing::internal::CaptureStdout();
    int32_t element[2] = {0, 0};
    // EXPECT and not ASSERT, so that a wrong status doesn't return before the standard output
    // capture is ended.
    EXPECT_EQ(wr_conic_curve_catia(make_conic('a', 5, 0, 0, 0, 1), element), 1001);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "circle error 1001\n");
}

} // namespace
