// The associative ordinate dimension: the quadrant and margin offset a record's drawing direction
// and value call for, the origins and margins shared between dimensions, and the refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/write/dimensions/associative/ordinate_dimension.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using writer_test::has;

// Calls create_ordinate_dimension2_ug on hand-built ordinate records and checks the result, the
// tag, the messages and the calls NX was given. A test fills the object array with objects_on(),
// builds a record with ordinate() and passes both through write(), which returns the status and
// hands back the messages. Further evidence comes from the NX journal and from the origins and
// margins alive in the part. Origins are remembered from one call to the next, which is what the
// sharing tests exercise, so table tests whose rows make origins call fresh() after each row.
constexpr int ORDINATE = 8;
// Values for a record's sub_type. The quadrant table pairs HORIZONTAL with a first line drawn
// along y and VERTICAL with one drawn along x.
constexpr int HORIZONTAL = 0;
constexpr int VERTICAL = 1;
constexpr int ORIGIN_ONLY = 2;

// Each of these changes what the creator does, so a value inherited from the shell would alter the
// expected results. The fixture unsets them on both sides of a test.
const char* const ordinate_variables[] = {"KWL_ORD_OFFSET_FAC", "KWL_TEXT_ORIGIN",
                                          "KWL_ORD_NODISP_ORIGIN", "KWL_CREATE_NEW_ORD"};

// Gives each test a state without ordinate variables, remembered origins or pending faults.
// Whatever a new test changes beyond these has to be undone here or in the base class, because
// fresh() relies on the same two methods.
class Ordinate_Dimension_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        // Unset ahead of the base set-up, so that a value from the shell is already gone when the
        // base class runs.
        for (const char* v : ordinate_variables) unsetenv(v);
        Writer_Test::SetUp();
        // Drops the remembered origins and restarts the count behind their names, which is why
        // tests can expect the first origin to be ORD_1.
        reset_ordinate_origins();
    }
    void TearDown() override
    {
        reset_ordinate_origins();
        // A fault that was injected but not reached would otherwise strike the next test or row.
        nx_clear_faults();
        Writer_Test::TearDown();
        for (const char* v : ordinate_variables) unsetenv(v);
        // unsetenv changes the process environment alone; the settings read from it keep their old
        // values until they are read again.
        read_nx_write_environment();
    }
    // Runs a full tear-down and set-up inside a test, so that the counts of origins, margins and
    // journal lines start from zero for the next row. Tags taken before the call must not be used
    // after it. When an ASSERT leaves the test early this call is skipped, and the regular
    // TearDown does the cleaning.
    void fresh()
    {
        TearDown();
        SetUp();
    }

    static tag_t nx_point(double x, double y)
    {
        const double at[3] = {x, y, 0};
        tag_t tag = NULL_TAG;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(UF_CURVE_create_point(at, &tag), 0);
        return tag;
    }

    // An ordinate dimension2 with three datums, its first graphic the line given and a leader.
    GCO_Dimension2* ordinate(int sub_type, double x0, double y0, double x1, double y1,
                             double value = -5)
    {
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = ORDINATE;
        d->sub_type = sub_type;
        d->nvals = 1;
        d->value = quillon_test::double_array({value});
        // The line has to be added before other graphics, since the creator takes the direction
        // and the margin's start from the first one. Tests append leaders later.
        quillon_test::add_graphics(d, quillon_test::line_of(x0, y0, x1, y1));
        // Three is a count the creator accepts; the refusal test shows that two are turned down.
        datums(d, 3);
        // The tests go on changing the record after this and never free it themselves.
        add(GCO_DIMENSION2, d);
        return d;
    }
    // Overwrites the datum pointer without freeing what it held, so a caller replacing datums
    // frees the old entries and their array first.
    static void datums(GCO_Dimension2* d, int n)
    {
        d->ndatum = n;
        d->datum = quillon_test::zeroed_array<GCO_Dim2_Datum*>(n);
        for (int k = 0; k < n; ++k) d->datum[k] = quillon_test::zeroed_array<GCO_Dim2_Datum>();
    }

    // The objects: the origin's point, the dimensioned point, none.
    void objects_on(tag_t origin_object, tag_t dimensioned)
    {
        // Initialising all three entries also wipes what a test changed by hand, such as an
        // END_LAST modifier. A test that wants such a change makes it after this call.
        for (UF_DRF_object_s& o : objects_) EXPECT_EQ(UF_DRF_init_object_structure(&o), 0);
        objects_[0].object_tag = origin_object;
        objects_[0].object_assoc_type = NX_DRF_ASSOC_END_POINT;
        objects_[0].object_assoc_modifier = NX_DRF_END_FIRST;
        objects_[1].object_tag = dimensioned;
        objects_[1].object_assoc_type = NX_DRF_ASSOC_END_POINT;
        objects_[1].object_assoc_modifier = NX_DRF_END_FIRST;
    }

    int write(GCO_Dimension2* d, tag_t* tag, std::string* log)
    {
        // The same text origin serves all writes. The expected margin geometry does not come from
        // it but from the record's first line.
        double origin[3] = {30, 40, 0};
        UF_DRF_text_s text;
        int result = 0;
        *log = messages(
            [&] { result = create_ordinate_dimension2_ug(d, 0, origin, &text, objects_, tag); });
        return result;
    }

    // The alive objects of the part of the type (and subtype, -1 any).
    std::vector<tag_t> objects_of(int type, int subtype = -1) const
    {
        std::vector<tag_t> found;
        tag_t o = NULL_TAG;
        // Passing NULL_TAG starts the cycle, and NULL_TAG coming back ends it. Tests read the
        // result in order of creation, with made[0] as the older origin.
        while (UF_OBJ_cycle_objs_in_part(part_, type, &o) == 0 && o != NULL_TAG) {
            int t = 0, st = 0;
            EXPECT_EQ(UF_OBJ_ask_type_and_subtype(o, &t, &st), 0);
            if (subtype < 0 || st == subtype) found.push_back(o);
        }
        return found;
    }
    std::vector<tag_t> origins() const
    {
        return objects_of(UF_dimension_type, UF_dim_ordinate_origin_subtype);
    }
    std::vector<tag_t> margins() const { return objects_of(NX_ordinate_margin_type); }
    static std::string name_of(tag_t tag)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        EXPECT_EQ(UF_OBJ_ask_name(tag, name), 0);
        return name;
    }
    // The journal lines of the call, in order.
    static std::vector<std::string> journal_lines(const std::string& call)
    {
        std::vector<std::string> lines;
        const std::string journal = nx_journal_text();
        size_t at = 0;
        // The parenthesis is part of the search, so a call whose name merely begins with this one
        // is not taken. The text kept starts at the call's name, not at the start of its journal
        // line.
        while ((at = journal.find(call + "(", at)) != std::string::npos) {
            // On a last line without a newline, end is npos: substr takes the rest, and the next
            // find from npos fails, which ends the loop.
            const size_t end = journal.find('\n', at);
            lines.push_back(journal.substr(at, end - at));
            at = end;
        }
        return lines;
    }

    // Filled by objects_on() and kept between writes, so that two writes can share the same origin
    // object.
    UF_DRF_object_s objects_[3];
};

// The quadrant code and offset factor follow the first graphic's drawing direction and the
// value's sign; the debug trace shows them before the origin is made.
TEST_F(Ordinate_Dimension_Test, QuadrantAndOffsetFactorFollowTheRecord)
{
    struct Case {
        const char* name;
        int sub_type;
        double x0, y0, x1, y1, value;
        const char* factor; // KWL_ORD_OFFSET_FAC, null unset
        int pos_quad;
        const char* off_fac;
    };
    // A line from (5, 10) to (5, 0) runs down y, which gives quadrant 4 and factor -1. A positive
    // value turns the quadrant into 5 for either direction, while the factor keeps the direction's
    // sign. Zero counts with the negative values: right to left it stays in quadrant 2.
    const Case cases[] = {
        {"horizontal, upwards", HORIZONTAL, 5, 0, 5, 10, -5, nullptr, 1, "1.000000"},
        {"horizontal, downwards", HORIZONTAL, 5, 10, 5, 0, -5, nullptr, 4, "-1.000000"},
        {"horizontal, upwards, positive", HORIZONTAL, 5, 0, 5, 10, 5, nullptr, 5, "1.000000"},
        {"vertical, left to right", VERTICAL, 0, 5, 10, 5, -5, nullptr, 1, "1.000000"},
        {"vertical, right to left", VERTICAL, 10, 5, 0, 5, -5, nullptr, 2, "-1.000000"},
        {"vertical, right to left, positive", VERTICAL, 10, 5, 0, 5, 5, nullptr, 5, "-1.000000"},
        {"vertical, zero value", VERTICAL, 10, 5, 0, 5, 0, nullptr, 2, "-1.000000"},
        {"horizontal downwards, factor 2", HORIZONTAL, 5, 10, 5, 0, -5, "2", 4, "-2.000000"},
        // A factor the offset could not be divided by is refused.
        {"factor 0", VERTICAL, 0, 5, 10, 5, -5, "0", 1, "1.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two lines looked for belong to the debug trace, so the setting is made anew for each
        // row.
        set_env("KWL_DEBUG", "1");
        if (c.factor != nullptr) set_env("KWL_ORD_OFFSET_FAC", c.factor);
        objects_on(nx_point(0, 0), nx_point(20, 30));
        tag_t tag = NULL_TAG;
        std::string log;
        write(ordinate(c.sub_type, c.x0, c.y0, c.x1, c.y1, c.value), &tag, &log);
        EXPECT_TRUE(has(log, "<DIM_INFO> - pos_quad = " + std::to_string(c.pos_quad) + "\n"))
            << log;
        EXPECT_TRUE(has(log, std::string("<DIM_INFO> - off_fac = ") + c.off_fac + "\n")) << log;
        // With a factor of "0" the trace shows 1.000000 and a warning names the rejected text.
        if (c.factor != nullptr && std::atof(c.factor) == 0) {
            EXPECT_TRUE(has(log, "KWL_ORD_OFFSET_FAC '0' is no usable factor: 1 used")) << log;
        }
        fresh();
    }
}

// Records the creator cannot set out: an origin-only kind quietly, the others with an error line.
TEST_F(Ordinate_Dimension_Test, RecordsItCannotSetOutRefuse)
{
    struct Case {
        const char* name;
        int kind; // 0 origin-only, 1 two datums, 2 no graphics, 3 arc first, 4 null first
        const char* error;
    };
    const Case cases[] = {
        {"origin-only kind", 0, nullptr},
        {"two datums", 1,
         "Error - Cannot create associative UG dimension - type 8 - DIM2_ORDINATE \n"},
        {"no graphics", 2, "Error - Ordinate dimension has no line as its first graphic\n"},
        {"arc first", 3, "Error - Ordinate dimension has no line as its first graphic\n"},
        {"null first graphic", 4, "Error - Ordinate dimension has no line as its first graphic\n"},
    };
    // No fresh() is needed between these rows, as a refused record makes no origin that a later
    // one could find.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        objects_on(nx_point(0, 0), nx_point(20, 30));
        GCO_Dimension2* d = ordinate(c.kind == 0 ? ORIGIN_ONLY : VERTICAL, 0, 5, 10, 5);
        if (c.kind == 1) {
            // The old datums go first, because datums() only overwrites the pointer.
            for (int k = 0; k < d->ndatum; ++k) std::free(d->datum[k]);
            std::free(d->datum);
            datums(d, 2);
        } else if (c.kind == 2) {
            std::free(d->graphics[0]);
            // The count has to drop along with the freed graphic, or the record would still lead
            // to released memory.
            d->ngraphics = 0;
        } else if (c.kind == 3) {
            std::free(d->graphics[0]);
            d->graphics[0] = quillon_test::arc_of(0, 0, 5, 0, 1);
        } else if (c.kind == 4) {
            std::free(d->graphics[0]);
            // Here ngraphics stays 1, so the creator meets a null entry rather than an empty list.
            d->graphics[0] = nullptr;
        }
        // Starting from a tag that is not null proves that the call itself writes NULL_TAG when it
        // refuses.
        tag_t tag = 99;
        std::string log;
        EXPECT_EQ(write(d, &tag, &log), -1);
        EXPECT_EQ(tag, NULL_TAG);
        if (c.error == nullptr) {
            EXPECT_TRUE(log.empty()) << log;
        } else {
            EXPECT_TRUE(has(log, c.error)) << log;
        }
        EXPECT_FALSE(has(log, "UF_DRF_create_ordorigin")) << log;
    }
}

// A second dimension on the origin's object, view, quadrant and direction hangs on the first
// one's origin and margin; a change in any of them, or KWL_CREATE_NEW_ORD, makes a new pair.
TEST_F(Ordinate_Dimension_Test, OriginAndMarginAreSharedOnlyWhenAllMatch)
{
    struct Case {
        const char* name;
        int sub_type;
        double value;
        bool other_object, other_end, create_new;
        // Expected number of origins, and equally of margins and of origin calls in the journal: 1
        // when the second dimension shares, 2 when it makes its own pair.
        size_t origins;
    };
    // The first dimension runs left to right with value -5 and so has quadrant 1. The row with
    // value 5 keeps that direction but moves to quadrant 5, enough to stop the sharing.
    const Case cases[] = {
        {"all the same", VERTICAL, -5, false, false, false, 1},
        {"other direction", HORIZONTAL, -5, false, false, false, 2},
        {"other quadrant (positive value)", VERTICAL, 5, false, false, false, 2},
        {"other origin object", VERTICAL, -5, true, false, false, 2},
        {"other end of the origin object", VERTICAL, -5, false, true, false, 2},
        {"KWL_CREATE_NEW_ORD", VERTICAL, -5, false, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.create_new) set_env("KWL_CREATE_NEW_ORD", "1");
        const tag_t base = nx_point(0, 0);
        objects_on(base, nx_point(20, 30));
        tag_t first = NULL_TAG, second = NULL_TAG;
        std::string log;
        ASSERT_EQ(write(ordinate(VERTICAL, 0, 5, 10, 5), &first, &log), 0) << log;
        // The dimensioned point differs in all rows, including the one that shares, so it is shown
        // to play no part in the match.
        objects_on(c.other_object ? nx_point(1, 1) : base, nx_point(25, 35));
        // Must come after objects_on(), which sets the modifier back to END_FIRST.
        if (c.other_end) objects_[0].object_assoc_modifier = NX_DRF_END_LAST;
        ASSERT_EQ(write(ordinate(c.sub_type, 0, 5, 10, 5, c.value), &second, &log), 0) << log;
        EXPECT_NE(first, NULL_TAG);
        EXPECT_NE(second, NULL_TAG);
        EXPECT_NE(first, second);
        EXPECT_EQ(origins().size(), c.origins);
        EXPECT_EQ(margins().size(), c.origins);
        // write() replaces the log, so this looks at the second call's messages alone.
        EXPECT_EQ(has(log, "<DIM_INFO> - matching ordinate\n"), c.origins == 1) << log;
        EXPECT_EQ(journal_lines("UF_DRF_create_ordorigin").size(), c.origins);
        fresh();
    }
}

// The debug trace of a reuse: the list searched, newest first, and the origin found.
TEST_F(Ordinate_Dimension_Test, ReuseTraceShowsTheListAndTheOriginFound)
{
    set_env("KWL_DEBUG", "1");
    objects_on(nx_point(0, 0), nx_point(20, 30));
    tag_t tag = NULL_TAG;
    std::string log;
    ASSERT_EQ(write(ordinate(VERTICAL, 10, 5, 0, 5), &tag, &log), 0) << log;
    ASSERT_EQ(write(ordinate(HORIZONTAL, 5, 0, 5, 10), &tag, &log), 0) << log;
    // Same direction, quadrant and origin object as the first write. The search meets the
    // horizontal origin first, passes it over and finds the older vertical one.
    ASSERT_EQ(write(ordinate(VERTICAL, 10, 5, 0, 5), &tag, &log), 0) << log;
    const std::vector<tag_t> made = origins();
    ASSERT_EQ(made.size(), 2u);
    const std::string newest = "<DIM_INFO> - origin_tag = " + std::to_string(made[1]) + "\n";
    const std::string oldest = "<DIM_INFO> - origin_tag = " + std::to_string(made[0]) + "\n";
    ASSERT_TRUE(has(log, newest) && has(log, oldest)) << log;
    // Both tags are in the third call's log, and the order of their positions is the order in
    // which the list was searched.
    EXPECT_LT(log.find(newest), log.find(oldest));
    EXPECT_TRUE(has(log, "<DIM_INFO> - pos_quad_id = 2\n<DIM_INFO> - object.object_tag = ")) << log;
    EXPECT_TRUE(has(log, "<DIM_INFO> - matching ordinate\n")) << log;
    EXPECT_TRUE(has(log, "<DIM_INFO> -   pos_quad_id 2\n")) << log;
}

TEST_F(Ordinate_Dimension_Test, OriginsAreNamedByTheRunCounter)
{
    // Without this the second write, identical to the first, would share its origin and no ORD_2
    // would be made.
    set_env("KWL_CREATE_NEW_ORD", "1");
    objects_on(nx_point(0, 0), nx_point(20, 30));
    tag_t tag = NULL_TAG;
    std::string log;
    for (int k = 0; k < 2; ++k) ASSERT_EQ(write(ordinate(VERTICAL, 0, 5, 10, 5), &tag, &log), 0);
    const std::vector<tag_t> made = origins();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(name_of(made[0]), "ORD_1");
    EXPECT_EQ(name_of(made[1]), "ORD_2");

    // A new part's write starts the count again and never reuses the earlier part's origins.
    reset_ordinate_origins();
    // With the variable gone, sharing is possible again. A third origin therefore proves that the
    // list was emptied, not that the setting forced a new one.
    unsetenv("KWL_CREATE_NEW_ORD");
    read_nx_write_environment();
    ASSERT_EQ(write(ordinate(VERTICAL, 0, 5, 10, 5), &tag, &log), 0);
    ASSERT_EQ(origins().size(), 3u);
    // The part now holds two origins called ORD_1, so the name alone does not identify an origin.
    EXPECT_EQ(name_of(origins()[2]), "ORD_1");
}

// What NX is handed: the quadrant, the flags, and the margin set out from the first graphic's
// start along the direction at the leaders' length over the factor.
TEST_F(Ordinate_Dimension_Test, NxIsHandedTheQuadrantFlagsAndMargin)
{
    struct Case {
        const char* name;
        int sub_type;
        double x0, y0, x1, y1, value;
        const char* factor;
        // text_origin is expected to turn text_origin_flag from 1 to 2, and hide_origin to turn
        // the origin's display from 1 to 2.
        bool text_origin, hide_origin;
        const char* origin_call; // parts of the journal lines
        int margin_type;
        // The offset is the leaders' length over the signed factor. Right to left with no variable
        // set gives 7 / -1 = -7; upwards with factor 2 gives 7 / 2 = 3.5. The margin's direction
        // is at right angles to the first line.
        const char* margin_geometry;
    };
    // Leaders (0, 0)-(3, 4) and (10, 2)-(6, -1): 3 + 4 = 7 along x, 4 + 3 = 7 along y.
    const Case cases[] = {
        {"vertical, right to left, positive", VERTICAL, 10, 5, 0, 5, 5, nullptr, false, false,
         "pos_quad=5, inherit=1, display=1, name=\"ORD_1\"", NX_ORD_MARGIN_VERTICAL,
         "point=[10, 5, 0], direction=[0, 1, 0], offset=-7"},
        {"horizontal, upwards, factor 2, both flags", HORIZONTAL, 5, 0, 5, 10, -5, "2", true, true,
         "pos_quad=1, inherit=1, display=2, name=\"ORD_1\"", NX_ORD_MARGIN_HORIZONTAL,
         "point=[5, 0, 0], direction=[1, 0, 0], offset=3.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.factor != nullptr) set_env("KWL_ORD_OFFSET_FAC", c.factor);
        if (c.text_origin) set_env("KWL_TEXT_ORIGIN", "1");
        if (c.hide_origin) set_env("KWL_ORD_NODISP_ORIGIN", "1");
        objects_on(nx_point(0, 0), nx_point(20, 30));
        GCO_Dimension2* d = ordinate(c.sub_type, c.x0, c.y0, c.x1, c.y1, c.value);
        quillon_test::add_graphics(d, quillon_test::line_of(0, 0, 3, 4, DIM2_ROLE_LEADER));
        quillon_test::add_graphics(d, quillon_test::line_of(10, 2, 6, -1, DIM2_ROLE_LEADER));
        // Not a leader, and a leader that is no line: neither counts.
        quillon_test::add_graphics(d, quillon_test::line_of(0, 0, 50, 50, DIM2_ROLE_EXTENSION));
        GCO_Dim2_Graphics* arc = quillon_test::arc_of(0, 0, 40, 0, 1);
        // The leader role is set so that the arc can be left out for its shape alone, not for its
        // role.
        arc->type = DIM2_ROLE_LEADER;
        quillon_test::add_graphics(d, arc);
        tag_t tag = NULL_TAG;
        std::string log;
        ASSERT_EQ(write(d, &tag, &log), 0) << log;
        const auto origin = journal_lines("UF_DRF_create_ordorigin");
        const auto margin = journal_lines("UF_DRF_create_ordmargin");
        const auto dimension = journal_lines("UF_DRF_create_orddimension");
        // The counts are fatal checks because the first element of each list is read below.
        ASSERT_EQ(origin.size(), 1u);
        ASSERT_EQ(margin.size(), 1u);
        ASSERT_EQ(dimension.size(), 1u);
        const std::string type = "margin_type=" + std::to_string(c.margin_type);
        EXPECT_TRUE(has(origin[0], c.origin_call)) << origin[0];
        EXPECT_TRUE(has(margin[0], type + ", origin=")) << margin[0];
        EXPECT_TRUE(has(margin[0], c.margin_geometry)) << margin[0];
        EXPECT_TRUE(has(dimension[0], type)) << dimension[0];
        EXPECT_TRUE(has(dimension[0], "dogleg_angle=0, dogleg_distance=0")) << dimension[0];
        EXPECT_TRUE(
            has(dimension[0], std::string("text_origin_flag=") + (c.text_origin ? "2" : "1")))
            << dimension[0];
        fresh();
    }
}

// A margin NX would not make leaves its origin in the list, but no later dimension hangs on it:
// the next one makes a pair of its own.
TEST_F(Ordinate_Dimension_Test, OriginWithoutItsMarginIsNotReused)
{
    objects_on(nx_point(0, 0), nx_point(20, 30));
    // Makes the first margin call fail with this status; the second write below gets its margin.
    ASSERT_EQ(nx_inject_faults("UF_DRF_create_ordmargin=ifail:947017@1"), 0);
    tag_t tag = 99;
    std::string log;
    EXPECT_EQ(write(ordinate(VERTICAL, 0, 5, 10, 5), &tag, &log), -1);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(has(log, "947017 calling UF_DRF_create_ordmargin")) << log;
    // The creator does not stop at the missing margin: it still tries the dimension, and that call
    // is reported as well.
    EXPECT_TRUE(has(log, "calling UF_DRF_create_orddimension")) << log;

    // Same record and objects as before, so only the missing margin can keep the first origin from
    // matching.
    EXPECT_EQ(write(ordinate(VERTICAL, 0, 5, 10, 5), &tag, &log), 0) << log;
    EXPECT_NE(tag, NULL_TAG);
    EXPECT_FALSE(has(log, "matching ordinate")) << log;
    const std::vector<tag_t> made = origins();
    ASSERT_EQ(made.size(), 2u);
    // The origin left without a margin has used up ORD_1, so the count moves on.
    EXPECT_EQ(name_of(made[1]), "ORD_2");
}

// NX refusing the origin or the dimension ends the call with the status in the error line.
TEST_F(Ordinate_Dimension_Test, RefusedOriginOrDimensionFails)
{
    struct Case {
        const char* fault;
        const char* error;
    };
    // The second row fails at the last of the NX calls, when the origin has already been made; the
    // tag must come back null all the same.
    const Case cases[] = {
        {"UF_DRF_create_ordorigin=ifail:947017@1", "947017 calling UF_DRF_create_ordorigin"},
        {"UF_DRF_create_orddimension=ifail:947017@1", "947017 calling UF_DRF_create_orddimension"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        objects_on(nx_point(0, 0), nx_point(20, 30));
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        tag_t tag = 99;
        std::string log;
        EXPECT_EQ(write(ordinate(VERTICAL, 0, 5, 10, 5), &tag, &log), -1);
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_TRUE(has(log, c.error)) << log;
        fresh();
    }
}

} // namespace
