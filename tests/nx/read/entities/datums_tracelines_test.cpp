// Trace lines: a spline shape as one pcurve on the trace line's layer with COLOUR and TAG
// "TRACE_LINE_%d"; any other shape -1 with nothing added; exceptions and objects of another kind;
// the routine traces.
#include <gtest/gtest.h>

#include <string>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/read/entities/datums_fixture.h"

namespace {

using namespace datums_test;

// Layer and colour are set on the trace line and not on its shape, so finding them on the slot
// shows which object they were read from.
constexpr int kLayer = 9;
constexpr int kColour = 31;

// A test makes a shape, wraps it in a trace line and reads that. The shape decides whether the
// read can succeed; the trace line supplies the tag, layer, colour and blank status.
class NxReadTracelines : public Datums_Test {
protected:
    // A quadratic spline from (10, 20, 30) to (12, 20, 30).
    tag_t spline()
    {
        // Three poles of order 3 need six knots. With no inner knot the spline is a single
        // quadratic segment that starts and ends on its outer poles.
        const double knots[6] = {0, 0, 0, 1, 1, 1};
        const double poles[12] = {10, 20, 30, 1, 11, 21, 30, 1, 12, 20, 30, 1};
        tag_t s = NULL_TAG;
        int kf = 0, pf = 0;
        EXPECT_EQ(UF_MODL_create_spline(3, 3, knots, poles, &s, &kf, &pf), 0);
        return s;
    }
    // The shape for the refusal test: a valid curve, but not a spline.
    tag_t line()
    {
        UF_CURVE_line_t l;
        l.start_point[0] = 0;
        l.end_point[0] = 1;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }
    tag_t traceline(tag_t shape)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_traceline(shape, &t), 0);
        EXPECT_EQ(UF_OBJ_set_layer(t, kLayer), 0);
        EXPECT_EQ(UF_OBJ_set_color(t, kColour), 0);
        return t;
    }
    int read(tag_t tag, std::string* log = nullptr, std::string* out = nullptr)
    {
        // 99 is neither of the answers the tests expect, 0 and -1, so a call that never set the
        // result cannot pass.
        int result = 99;
        std::string screen_text;
        // Two captures are nested because the reader reports in two places: messages go to the
        // log, while the line about a caught exception goes to the standard output.
        const std::string text = messages([&] {
            screen_text = screen([&] { result = read_traceline_ug(tag, 99, slots_, &count_); });
        });
        // The strings are replaced, not appended to, so a test that reads twice with one string
        // sees only the lines of the latest read.
        if (log != nullptr) *log = text;
        if (out != nullptr) *out = screen_text;
        return result;
    }

    // Both input and output: the reader fills the slot at this index and raises it by one on
    // success. On failure it has to stay as it was.
    int count_ = 0;
};

class NxReadTracelinesUnits : public NxReadTracelines,
                              public ::testing::WithParamInterface<Units_Case> {};

TEST_P(NxReadTracelinesUnits, ASplineShapeIsAPcurveNamedForTheTraceLine)
{
    const Units_Case& u = GetParam();
    const tag_t t = traceline(spline());
    set_units(u);
    // Starting at 2 shows that the curve is put behind the slots already used: it lands in slot 2
    // and the count becomes 3.
    count_ = 2;
    EXPECT_EQ(read(t), 0);
    ASSERT_EQ(count_, 3);
    ASSERT_EQ(type_of(2), GCO_PCURVE);
    EXPECT_EQ(slots_[2].header->layer_number, kLayer);
    EXPECT_EQ(slots_[2].header->visible, 'y');
    EXPECT_EQ(slots_[2].header->usage, 'n');
    EXPECT_EQ(slots_[2].he_id, static_cast<int32_t>(t));
    // The name and he_id carry the tag of the trace line, not that of the spline beneath it.
    EXPECT_EQ(text(2, 1001), "TRACE_LINE_" + std::to_string(t));
    char* name = nullptr;
    double rgb[3] = {0, 0, 0};
    ASSERT_EQ(UF_DISP_ask_color(kColour, NX_COLOR_MODEL_RGB, &name, rgb), 0);
    // The colour name is allocated by NX and belongs to the caller, so it is freed though the test
    // has no use for it.
    UF_free(name);
    char flag = 0;
    EXPECT_EQ(colour(2, &flag), nx_packed_rgb(rgb));
    // The flag differs from that of a datum plane's border lines, whose colour rows carry 'k'.
    EXPECT_EQ(flag, 'u');
    const auto* pc = static_cast<const GCO_Pcurve*>(slots_[2].entity);
    ASSERT_NE(pc, nullptr);
    // Order 3 gives degree 2.
    EXPECT_EQ(pc->degree, 2);
    EXPECT_EQ(pc->npoints, 3);
    // The trace line's lengths are the spline reader's: scaled once.
    EXPECT_NEAR(pc->origin.x, 10 * u.factor, 1e-9);
    EXPECT_NEAR(pc->origin.z, 30 * u.factor, 1e-9);
    // Points are stored relative to the origin in groups of four, so index 8 is the x of the third
    // pole: 12 - 10 = 2 before scaling. With inch_into_mm that is 50.8; a second scaling would
    // give 1290.32.
    EXPECT_NEAR(pc->points[8], 2 * u.factor, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Units, NxReadTracelinesUnits, ::testing::ValuesIn(kUnitsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NxReadTracelines, ABlankedTraceLineIsInvisibleAndAnUnknownColourAddsNoColour)
{
    const tag_t t = traceline(spline());
    ASSERT_EQ(UF_OBJ_set_blank_status(t, UF_OBJ_BLANKED), 0);
    // A missing colour is no failure: the read still answers 0 and the name row is still written,
    // only the COLOUR row is left out.
    ASSERT_EQ(nx_inject_faults("UF_DISP_ask_color=ifail:947004@1+"), 0);
    EXPECT_EQ(read(t), 0);
    ASSERT_EQ(count_, 1);
    EXPECT_EQ(slots_[0].header->visible, 'n');
    EXPECT_EQ(colour(0), -1);
    EXPECT_EQ(text(0, 1001), "TRACE_LINE_" + std::to_string(t));
}

TEST_F(NxReadTracelines, AShapeThatIsNoSplineGivesMinusOneAndNoSlot)
{
    const tag_t t = traceline(line());
    std::string log;
    EXPECT_EQ(read(t, &log), -1);
    EXPECT_EQ(count_, 0);
    // Record and header are both checked, since a slot with only one of them would be half built
    // although the count says it is free.
    EXPECT_EQ(slots_[0].entity, nullptr);
    EXPECT_EQ(slots_[0].header, nullptr);
    EXPECT_TRUE(has(log, "INFO : Traceline is type 3 - unsupported\n")) << log;
}

// Failures before the curve is read leave nothing: an exception (on the standard output), a
// display NX cannot give, an object that is no trace line, a spline NX cannot give.
struct Failure_Case {
    const char* name;
    const char* fault;
    const char* line;   // in the log
    const char* screen; // on the standard output
};
// The two throwing cases check different ends of the same report: the first its opening words, the
// second the error code at its end. The other cases are failures by return code, which are
// reported in the log.
const Failure_Case kFailures[] = {
    {"shape_throws", "NXOpen::AutomaticTraceline::AskShape=ifail:947004@1", "",
     "ERROR : Exception thown in 'get_traceline_data' for tag "},
    {"blank_throws", "NXOpen::AutomaticTraceline::IsBlanked=ifail:947004@1", "",
     " Code : 947004\n"},
    {"display_fails", "UF_OBJ_ask_display_properties=ifail:947004@1",
     "ERROR : UF_OBJ_ask_display_properties - ", ""},
    {"shape_type_fails", "UF_OBJ_ask_type_and_subtype=ifail:947004@1",
     "ERROR : UF_OBJ_ask_type_and_subtype - ", ""},
    {"spline_fails", "UF_CURVE_ask_spline_data=ifail:947004@1", "reading spline data", ""},
};

class NxReadTracelinesFailures : public NxReadTracelines,
                                 public ::testing::WithParamInterface<Failure_Case> {};

TEST_P(NxReadTracelinesFailures, NothingIsAddedAndTheAnswerIsMinusOne)
{
    const Failure_Case& f = GetParam();
    const tag_t t = traceline(spline());
    // Set after the spline and trace line are made, so the fault meets the read and not the
    // preparation.
    ASSERT_EQ(nx_inject_faults(f.fault), 0);
    std::string log, out;
    EXPECT_EQ(read(t, &log, &out), -1);
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(slots_[0].entity, nullptr);
    EXPECT_EQ(slots_[0].header, nullptr);
    EXPECT_TRUE(has(log, f.line)) << log;
    EXPECT_TRUE(has(out, f.screen)) << out;
}

INSTANTIATE_TEST_SUITE_P(Failures, NxReadTracelinesFailures, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NxReadTracelines, AnObjectOfAnotherKindIsNoTraceLine)
{
    // The bare spline would be a readable shape inside a trace line. It is refused because the tag
    // handed in must itself be a trace line.
    const tag_t s = spline();
    std::string log;
    EXPECT_EQ(read(s, &log), -1);
    EXPECT_EQ(count_, 0);
    EXPECT_TRUE(has(log, "Error - tag " + std::to_string(s) + " is not a trace line\n")) << log;
}

TEST_F(NxReadTracelines, TheRoutineTracesCarryTheAnswer)
{
    // Has to be on before the first read, or the Begin line is not there to be found.
    nx_reader_environment.routine_tracing = true;
    std::string log;
    ASSERT_EQ(read(traceline(spline()), &log), 0);
    EXPECT_TRUE(has(log, "DEBG : Begin get_traceline_data\n")) << log;
    EXPECT_TRUE(has(log, "DEBG : End get_traceline_data [0]\n")) << log;
    // The end line is written on the refusal as well and carries the answer, so Begin and End stay
    // paired on both paths.
    ASSERT_EQ(read(traceline(line()), &log), -1);
    EXPECT_TRUE(has(log, "DEBG : End get_traceline_data [-1]\n")) << log;
}

} // namespace
