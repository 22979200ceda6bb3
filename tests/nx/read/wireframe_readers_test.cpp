// The NX readers of points, lines, arcs, conics and splines: NX's data as stored, in the output's
// units, into the slot's record; a failed NX call reported with NX's text (or the text for none),
// the read status set (not by the spline reader) and the slot left alone.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/splines/pcurve_eval.h"
#include "nx/read/wireframe.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using namespace reader_base_test;

// Makes points and curves through NX, reads them back with the reader for their kind, and compares
// the records with values worked out by hand. units sets the two global factors that give the
// readers their scale, so it must come before the read it is meant for. read hands the reader a
// slot pointing at a sentinel, and record views what a good read left there. Records collect in
// held_ until TearDown frees them. The failure tests inject faults into NX calls or make the
// store's allocations fail.
constexpr double TOL = 1e-12;

// The factors are millimetres per unit, and the scale is part over model: inches into millimetres
// give 25.4 / 1, millimetres into inches 1 / 25.4. The other pairs in the table give 1, even zero,
// negative or nearly right ones such as 25.40001, so the match is exact.
TEST(Nx_Length_Factor, OnlyAMetricOrInchPartIntoTheOtherUnitIsScaled)
{
    struct Case {
        double part, model, factor;
    };
    const Case cases[] = {{1, 25.4, 1 / 25.4}, {25.4, 1, 25.4}, {0, 25.4, 1},     {0, 1, 1},
                          {-1, 25.4, 1},       {-25.4, 1, 1},   {1, 1, 1},        {25.4, 25.4, 1},
                          {1, 1000, 1},        {25.4, 1000, 1}, {1, 25.40001, 1}, {2, 1, 1},
                          {25.4, 0, 1},        {0.5, 25.4, 1}};
    for (const Case& c : cases) {
        part_units_factor = c.part;
        units_factor = c.model;
        EXPECT_EQ(nx_length_factor(), c.factor) << c.part << " into " << c.model;
    }
    // These are globals and this test has no fixture, so it leaves a pair that gives a scale of 1.
    part_units_factor = 0;
    units_factor = 1;
}

class NxWireframe : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("wire.prt");
    }

    void units(double part, double model)
    {
        part_units_factor = part;
        units_factor = model;
    }

    tag_t point(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &tag), 0);
        return tag;
    }
    tag_t line(std::array<double, 3> a, std::array<double, 3> b)
    {
        UF_CURVE_line_t l;
        for (int i = 0; i < 3; ++i) {
            l.start_point[i] = a[i];
            l.end_point[i] = b[i];
        }
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }
    // Rows X (0, 1, 0), Y (-1, 0, 0), Z (0, 0, 1): a quarter turn about z.
    tag_t turned_matrix()
    {
        // The matrix is not symmetric, so a reader that did not transpose it would give different
        // numbers.
        const double values[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
        tag_t m = NULL_TAG;
        EXPECT_EQ(UF_CSYS_create_matrix(values, &m), 0);
        return m;
    }
    tag_t arc()
    {
        UF_CURVE_arc_t a;
        a.matrix_tag = turned_matrix();
        a.start_angle = 0.5;
        a.end_angle = 2.0;
        // Chosen to divide evenly by 25.4: the centre becomes (1, 2) and the radius 0.5.
        a.arc_center[0] = 25.4;
        a.arc_center[1] = 50.8;
        a.radius = 12.7;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &tag), 0);
        return tag;
    }
    tag_t conic(int type, double k1, double k2, double start, double end)
    {
        UF_CURVE_conic_t c;
        c.matrix_tag = turned_matrix();
        c.conic_type = type;
        c.rotation_angle = 0.3;
        c.start_param = start;
        c.end_param = end;
        c.center[0] = 1;
        c.center[1] = 2;
        c.center[2] = 3;
        c.k1 = k1;
        c.k2 = k2;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_conic(&c, &tag), 0);
        return tag;
    }
    // The arch (0,0,0) (1,2,0) (2,0,0) as a quadratic spline of weight w throughout.
    tag_t spline(double w = 1)
    {
        const double knots[6] = {0, 0, 0, 1, 1, 1};
        // Each coordinate is already multiplied by its weight: with w = 2 the middle pole (1, 2,
        // 0) is passed as (2, 4, 0, 2). An equal weight throughout leaves the shape unchanged.
        const double poles[12] = {0, 0, 0, w, w, 2 * w, 0, w, 2 * w, 0, 0, w};
        tag_t tag = NULL_TAG;
        int kf = 0, pf = 0;
        EXPECT_EQ(UF_MODL_create_spline(3, 3, knots, poles, &tag, &kf, &pf), 0);
        return tag;
    }

    // Reads into a slot whose record pointer is a sentinel, so that a failed read shows it left
    // the slot alone.
    struct Read {
        int result;
        void* entity;
        std::string text;
    };
    Read read(int (*reader)(tag_t, GCO_Data*), tag_t tag)
    {
        // Blanking the slot drops the pointer to the previous record, so a test that reads again
        // must first put slot_ in held_, or that record is never freed.
        slot_ = GCO_Data{};
        slot_.entity = &sentinel_;
        Read r{0, nullptr, ""};
        r.text = messages([&] { r.result = reader(tag, &slot_); });
        r.entity = slot_.entity;
        return r;
    }

    void TearDown() override
    {
        // Takes in the last record if there is one. The sentinel is a member of the fixture, not a
        // store record, so it must not reach the free routine.
        if (slot_.entity != &sentinel_ && slot_.entity != nullptr) held_.push_back(slot_);
        for (GCO_Data& s : held_) free_record(s.entity);
        Reader_Base_Test::TearDown();
    }
    // A reader's record, told by its first field, freed by the store's routine for that type.
    static void free_record(void* entity)
    {
        // The record's leading int32 is its type number and picks the routine. With no routine for
        // it, the test fails and the record stays unfreed.
        const Gco_Free_Routine routine = gco_free_routine(*static_cast<int32_t*>(entity));
        if (routine == nullptr) {
            ADD_FAILURE() << "a record of another kind";
            return;
        }
        // The routine gets the address of this local copy, so the pointer in held_ is stale
        // afterwards and must not be used.
        routine(&entity);
    }
    // The record of the last read, kept until the test ends.
    template <typename T>
    T* record()
    {
        // The cast is unchecked: T must match the last reader, and the read must have succeeded,
        // or this points at the sentinel.
        return static_cast<T*>(slot_.entity);
    }

    int sentinel_ = 0;
    GCO_Data slot_{};
    std::vector<GCO_Data> held_;
};

// The scale works both ways: 25.4 and -50.8 mm become 1 and -2 inches, and a one-inch line becomes
// 25.4 mm long. With the part's units unset, the same point comes back exactly as made.
TEST_F(NxWireframe, PointsAndLinesAreScaledByTheLengthFactor)
{
    const tag_t p = point(25.4, 0, -50.8);
    units(1, 25.4); // a metric part read into inches
    ASSERT_EQ(read(get_point_data, p).result, 0);
    GCO_Point* pt = record<GCO_Point>();
    EXPECT_EQ(pt->record_type, 1);
    EXPECT_NEAR(pt->x, 1, TOL);
    EXPECT_NEAR(pt->y, 0, TOL);
    EXPECT_NEAR(pt->z, -2, TOL);
    held_.push_back(slot_);

    const tag_t l = line({0, 0, 0}, {1, 0, 0});
    units(25.4, 1); // an inch part read into millimetres
    ASSERT_EQ(read(get_line_data, l).result, 0);
    // The points lie end to end, x, y, z of the start and then of the end.
    const double* ends = record<GCO_String>()->sections[0].points;
    EXPECT_EQ(record<GCO_String>()->sections[0].npts, 2);
    const double expected[6] = {0, 0, 0, 25.4, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(ends[i], expected[i], TOL);
    held_.push_back(slot_);

    units(0, 25.4); // units not asked yet: as stored
    ASSERT_EQ(read(get_point_data, p).result, 0);
    EXPECT_EQ(record<GCO_Point>()->x, 25.4);
    EXPECT_EQ(record<GCO_Point>()->z, -50.8);
}

// Lengths are scaled, but the angles are compared exactly because no factor may touch them. The
// radius goes into hmajor. NX's row X, (0, 1, 0), becomes the first column, so m[1][0] is 1 and
// m[0][1] is -1.
TEST_F(NxWireframe, ArcsKeepTheirRadianAnglesAndTakeNxsMatrixTransposed)
{
    const tag_t a = arc();
    units(1, 25.4);
    ASSERT_EQ(read(get_arc_data, a).result, 0);
    const GCO_Conic* c = record<GCO_Conic>();
    EXPECT_EQ(c->type, 'a');
    EXPECT_NEAR(c->vertex.x, 1, TOL);
    EXPECT_NEAR(c->vertex.y, 2, TOL);
    EXPECT_NEAR(c->hmajor, 0.5, TOL);
    EXPECT_EQ(c->hminor, 0);
    EXPECT_EQ(c->theta, 0);
    EXPECT_EQ(c->start_angle, 0.5);
    EXPECT_EQ(c->end_angle, 2.0);
    // NX's rows X, Y, Z are the columns.
    const double orient[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(c->orient.m[i][j], orient[i][j]) << i << "," << j;
}

// At a factor of 25.4, k1 = 2 becomes 50.8 for each type, while k2 = 1 becomes 25.4 but is stored
// as 0 for a parabola. The parabola's parameters are lengths here, so -0.5 becomes -12.7; the
// other two types keep theirs.
TEST_F(NxWireframe, ConicsTakeTheirLetterAndOnlyAParabolaScalesItsParameters)
{
    struct Case {
        int type;
        char letter;
        double k2_read, start_read, end_read;
    };
    // Read from inches into millimetres (factor 25.4); k1 2, k2 1, parameters -0.5 .. 1.
    const Case cases[] = {
        {UF_conic_ellipse_subtype, 'e', 25.4, -0.5, 1},
        {UF_conic_hyperbola_subtype, 'h', 25.4, -0.5, 1},
        {UF_conic_parabola_subtype, 'p', 0, -12.7, 25.4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.letter);
        units(0, 1);
        const tag_t t = conic(k.type, 2, 1, -0.5, 1);
        units(25.4, 1);
        ASSERT_EQ(read(get_conic_data, t).result, 0);
        const GCO_Conic* c = record<GCO_Conic>();
        EXPECT_EQ(c->type, k.letter);
        EXPECT_NEAR(c->vertex.x, 25.4, 1e-9);
        EXPECT_NEAR(c->vertex.z, 76.2, 1e-9);
        EXPECT_EQ(c->theta, 0.3);
        EXPECT_NEAR(c->hmajor, 50.8, 1e-9);
        EXPECT_NEAR(c->hminor, k.k2_read, 1e-9);
        EXPECT_NEAR(c->start_angle, k.start_read, 1e-9);
        EXPECT_NEAR(c->end_angle, k.end_read, 1e-9);
        EXPECT_EQ(c->orient.m[1][0], 1);
        EXPECT_EQ(c->orient.m[0][1], -1);
        held_.push_back(slot_);
        // TearDown also takes whatever slot_ holds, so without this the last conic would be freed
        // twice.
        slot_ = GCO_Data{};
    }
}

// The subtype is asked in a call of its own. A failure there ends the read, although the call for
// the conic's data is left working.
TEST_F(NxWireframe, AConicWhoseSubtypeNxCannotGiveIsNotRead)
{
    const tag_t t = conic(UF_conic_ellipse_subtype, 2, 1, 0, 1);
    const std::string faults =
        "UF_OBJ_ask_type_and_subtype=ifail:" + std::to_string(NX_status_bad_value) + "@1";
    ASSERT_EQ(nx_inject_faults(faults.c_str()), 0);
    const Read r = read(get_conic_data, t);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.entity, &sentinel_);
}

// The common weight of 2 is divided out, leaving weights of 1 and a curve not marked rational. At
// t = 0.5, x is (0 + 2 * 1 + 2) / 4 = 1 and y is (0 + 2 * 2 + 0) / 4 = 1, so the middle lies at
// 25.4 in both after scaling.
TEST_F(NxWireframe, ASplineOverItsWholeRangeIsUntrimmedWithScaledPolesAndKeptWeights)
{
    const tag_t s = spline(2);
    units(25.4, 1);
    const std::size_t before = nx_allocated_count();
    ASSERT_EQ(read(get_spline_data, s).result, 0);
    EXPECT_EQ(nx_allocated_count(), before); // NX's knots and poles given back
    GCO_Pcurve* pc = record<GCO_Pcurve>();
    EXPECT_EQ(pc->trim, 0);
    EXPECT_EQ(pc->rational, 0);
    EXPECT_EQ(pc->degree, 2);
    EXPECT_EQ(pc->npoints, 3);
    // A point takes four numbers, x, y, z and weight, so the weight of point i is at 4 * i + 3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pc->points[4 * i + 3], 1);
    std::array<double, 6> e{};
    ASSERT_EQ(pcurve_end_points(pc, e.data()), 0);
    EXPECT_NEAR(e[3], 50.8, 1e-9);
    double t = 0.5;
    std::array<double, 3> mid{};
    ASSERT_EQ(eval_pcurve_n_pts(pc, 1, &t, 0, mid.data()), 0);
    EXPECT_NEAR(mid[0], 25.4, 1e-9);
    EXPECT_NEAR(mid[1], 25.4, 1e-9);
}

// The cut takes away the end at (2, 0, 0), so the record must run from (0, 0, 0) to (1, 1, 0) and
// not over the whole arch.
TEST_F(NxWireframe, ATrimmedSplineIsCutToNxsRange)
{
    const tag_t s = spline();
    const tag_t bound = point(1, 1, 0); // the arch's middle
    const double far_end[3] = {2, 0, 0}, help[3] = {0, 0, 0};
    ASSERT_EQ(UF_CURVE_edit_trim_curve(s, bound, far_end, help), 0);
    ASSERT_EQ(read(get_spline_data, s).result, 0);
    GCO_Pcurve* pc = record<GCO_Pcurve>();
    std::array<double, 6> e{};
    ASSERT_EQ(pcurve_end_points(pc, e.data()), 0);
    const double expected[6] = {0, 0, 0, 1, 1, 0};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(e[i], expected[i], 1e-9) << i;
}

// One row of the table below. The same call may stand in two rows with different words, as
// UF_CSYS_ask_matrix_values does for arcs and conics.
struct Failing_Call {
    const char* call;                // the NX call made to fail
    int (*reader)(tag_t, GCO_Data*); // the reader asked
    const char* what;                // the error line's middle
};

// Arcs depend on two of these calls and conics on three, so failures after a first success are
// tried as well. The sentinel must survive each of them: nothing half read may be stored.
TEST_F(NxWireframe, AFailedNxCallIsReportedWithNxsTextAndFailsTheRead)
{
    const tag_t p = point(1, 2, 3), l = line({0, 0, 0}, {1, 1, 1}), a = arc();
    const tag_t c = conic(UF_conic_ellipse_subtype, 2, 1, 0, 1);
    const Failing_Call calls[] = {
        {"UF_CURVE_ask_point_data", get_point_data, "asking point data"},
        {"UF_CURVE_ask_line_data", get_line_data, "asking line data"},
        {"UF_CURVE_ask_arc_data", get_arc_data, "asking arc data"},
        {"UF_CSYS_ask_matrix_values", get_arc_data, "asking matrix data"},
        {"UF_CURVE_ask_conic_data", get_conic_data, "asking conic data"},
        {"UF_CSYS_ask_matrix_of_object", get_conic_data, "asking matrix of object"},
        {"UF_CSYS_ask_matrix_values", get_conic_data, "asking matrix values"},
    };
    for (const Failing_Call& f : calls) {
        SCOPED_TRACE(std::string(f.call) + " / " + f.what);
        const tag_t tag = f.reader == get_point_data  ? p
                          : f.reader == get_line_data ? l
                          : f.reader == get_arc_data  ? a
                                                      : c;
        // An earlier pass has left the status at 1, so it is cleared to make the check below speak
        // for this call.
        run_status.read_status = 0;
        nx_clear_faults();
        // Two faults parted by a semicolon: the call returns the error code, and the request for
        // its text yields the words expected in the line.
        const std::string faults = std::string(f.call) +
                                   "=ifail:" + std::to_string(NX_status_bad_value) +
                                   "@1;UF_get_fail_message=text:value refused@1";
        ASSERT_EQ(nx_inject_faults(faults.c_str()), 0);
        const Read r = read(f.reader, tag);
        EXPECT_EQ(r.result, -1);
        EXPECT_EQ(r.entity, &sentinel_);
        EXPECT_EQ(run_status.read_status, 1);
        const std::string line =
            "Error " + std::to_string(NX_status_bad_value) + " " + f.what + " - value refused \n";
        EXPECT_TRUE(has(r.text, line)) << r.text;
    }
}

// The request for the error's text fails too, so a fixed phrase takes its place; the code is still
// given and the read still returns -1.
TEST_F(NxWireframe, WithoutNxsTextTheLineSaysSo)
{
    const tag_t l = line({0, 0, 0}, {1, 1, 1});
    const std::string faults =
        "UF_CURVE_ask_line_data=ifail:" + std::to_string(NX_status_bad_value) +
        "@1;UF_get_fail_message=ifail:" + std::to_string(NX_status_bad_value) + "@1";
    ASSERT_EQ(nx_inject_faults(faults.c_str()), 0);
    const Read r = read(get_line_data, l);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(has(r.text, "Error " + std::to_string(NX_status_bad_value) +
                                " asking line data - Unable to obtain UF error message \n"))
        << r.text;
}

// No fault is injected here: NX itself refuses the deleted tag, and the reader must not store zero
// coordinates as if they had been read.
TEST_F(NxWireframe, AGonePointIsAFailedReadNotAPointAtTheOrigin)
{
    const tag_t p = point(4, 5, 6);
    ASSERT_EQ(UF_OBJ_delete_object(p), 0);
    const Read r = read(get_point_data, p);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.entity, &sentinel_);
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_TRUE(has(r.text, "Error " + std::to_string(NX_status_bad_tag) + " asking point data - "))
        << r.text;
    // Cleared so that the 1 expected next comes from the line reader, not from the point above.
    run_status.read_status = 0;
    // An object of another kind is refused the same way.
    const Read other = read(get_line_data, point(1, 1, 1));
    EXPECT_EQ(other.result, -1);
    EXPECT_EQ(run_status.read_status, 1);
}

// Unlike the point, line, arc and conic readers, this one leaves read_status at 0, so a caller has
// to go by the -1. Its line also differs, with the code in brackets and the object's number.
TEST_F(NxWireframe, ASplineFailureIsReportedButLeavesTheReadStatus)
{
    const tag_t s = spline();
    const std::string faults =
        "UF_CURVE_ask_spline_data=ifail:" + std::to_string(NX_status_bad_value) + "@1";
    ASSERT_EQ(nx_inject_faults(faults.c_str()), 0);
    const Read r = read(get_spline_data, s);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.entity, &sentinel_);
    EXPECT_EQ(run_status.read_status, 0);
    EXPECT_TRUE(has(r.text, "Error (" + std::to_string(NX_status_bad_value) +
                                ") reading spline data for ent id " +
                                std::to_string(static_cast<int>(s)) + "\n"))
        << r.text;
    // The builder failing: NX's arrays still go back, the slot stays as it was.
    const std::size_t before = nx_allocated_count();
    // A count of 0 makes the store's next allocation fail; -1 turns that off again before later
    // code needs the store.
    gco_fail_allocations_after(0);
    const Read built = read(get_spline_data, s);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(built.result, -1);
    EXPECT_EQ(built.entity, &sentinel_);
    EXPECT_EQ(nx_allocated_count(), before);
    EXPECT_EQ(run_status.read_status, 0);
}

// When the store cannot allocate, these readers return -1 without an error line, so the result is
// the caller's only sign. The slot must stay untouched here too.
TEST_F(NxWireframe, RecordsThatCannotBeMadeFailWithoutAMessage)
{
    const tag_t p = point(1, 2, 3), l = line({0, 0, 0}, {1, 1, 1}), a = arc();
    const tag_t c = conic(UF_conic_parabola_subtype, 2, 0, 0, 1);
    for (auto reader : {get_point_data, get_line_data, get_arc_data, get_conic_data}) {
        const tag_t tag = reader == get_point_data  ? p
                          : reader == get_line_data ? l
                          : reader == get_arc_data  ? a
                                                    : c;
        gco_fail_allocations_after(0);
        const Read r = read(reader, tag);
        gco_fail_allocations_after(-1);
        EXPECT_EQ(r.result, -1);
        EXPECT_EQ(r.entity, &sentinel_);
        EXPECT_FALSE(has(r.text, "Error")) << r.text;
    }
    EXPECT_EQ(get_point_data(p, nullptr), -1);
}

// The ZID type get_curve_data last gave, for the fixture's reader signature.
int curve_type_read = -1;
// read takes a reader with two arguments, so the type, a third one, goes out through
// curve_type_read. Set that to -1 before a read, or an old type could pass for a new one.
int read_curve_data(tag_t tag, GCO_Data* slot)
{
    return get_curve_data(tag, slot, &curve_type_read);
}

// A curve read by its NX type: a line as a string, an arc or conic as a conic, a spline as a
// pcurve, each the record of that type's reader with its ZID type given; a point, a body, a B-surface, or the
// reader failing: -1, the slot and the type left alone.
TEST_F(NxWireframe, ACurveIsReadByItsNxTypeIntoItsZidType)
{
    struct Case {
        const char* what;
        tag_t tag;
        int type;
    } cases[] = {{"a line", line({0, 0, 0}, {1, 0, 0}), GCO_STRING},
                 {"an arc", arc(), GCO_CONIC},
                 {"an ellipse", conic(UF_conic_ellipse_subtype, 2, 1, 0, 1), GCO_CONIC},
                 {"a spline", spline(), GCO_PCURVE}};
    for (const Case& c : cases) {
        curve_type_read = -1;
        const Read r = read(read_curve_data, c.tag);
        EXPECT_EQ(r.result, 0) << c.what << r.text;
        EXPECT_EQ(curve_type_read, c.type) << c.what;
        ASSERT_NE(r.entity, &sentinel_) << c.what;
        // The type handed back must agree with the record's first field, by which free_record
        // picks its routine.
        EXPECT_EQ(*static_cast<int32_t*>(r.entity), c.type) << c.what << ": the record's own type";
        held_.push_back(slot_);
        slot_ = GCO_Data{};
    }

    double corner[3] = {0, 0, 0};
    char* lengths[3] = {const_cast<char*>("1"), const_cast<char*>("1"), const_cast<char*>("1")};
    tag_t block = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(block, &body), 0);
    // With weights of 1 these four poles make a flat unit square, the same knots serving both
    // directions.
    const double knots[4] = {0, 0, 1, 1};
    const double poles[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    tag_t bsurf = NULL_TAG;
    int knot_fixup = 0, pole_fixup = 0;
    ASSERT_EQ(
        UF_MODL_create_bsurf(2, 2, 2, 2, knots, knots, poles, &bsurf, &knot_fixup, &pole_fixup), 0);
    // The first three rows are objects that are not curves, and their line names the NX type
    // number. The last is a proper line whose data call fails, so the message is the line reader's
    // own, and the type must stay at -1 although the kind was known.
    struct Refused {
        const char* what;
        tag_t tag;
        const char* faults;
        std::string line;
    } refused[] = {
        {"a point", point(1, 2, 3), "", "Error - unsupported curve type 2\n"},
        {"a body", body, "", "Error - unsupported curve type 70\n"},
        {"a B-surface", bsurf, "", "Error - unsupported curve type 43\n"},
        {"no line data", line({0, 0, 0}, {0, 1, 0}), "UF_CURVE_ask_line_data=ifail:947002@1",
         "Error 947002 asking line data"},
    };
    for (const Refused& c : refused) {
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        curve_type_read = -1;
        const Read r = read(read_curve_data, c.tag);
        EXPECT_EQ(r.result, -1) << c.what;
        EXPECT_EQ(r.entity, &sentinel_) << c.what;
        EXPECT_EQ(curve_type_read, -1) << c.what;
        EXPECT_TRUE(has(r.text, c.line)) << c.what << ": " << r.text;
    }
    ASSERT_EQ(nx_inject_faults(""), 0);
}

} // namespace
