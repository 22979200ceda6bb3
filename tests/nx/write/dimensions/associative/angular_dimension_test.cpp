// The associative angular dimension: the cycles of ends and order, the construction lines that
// stand for datums NX cannot hang an angle on, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/write/dimensions/associative/angular_dimension.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using writer_test::has;

// Drives create_angular_dimension2_ug and list_angular_dim_cycles through an NX session and judges
// them by the result, the tag, the changed objects, the captured messages, the journal of NX calls
// and the dimensions left alive in the part. A typical test adds ZID records to the block, makes
// NX lines with nx_line, wraps them with end_of, then makes the call inside messages(). The tests
// share process-wide state: environment variables, units_factor, nx_write_settings, injected
// faults and the journal. Tables that change it call fresh() after each case, and tests that count
// calls clear the journal first.
const char* const angular_variables[] = {"KWL_SIMPLIFY_TOL", "KWL_IGNORE_ANGDIM_TOL",
                                         "KWL_ANGULAR_DIM_TOL", "KWL_ANGULAR_DIM_ARROW_TOL",
                                         "KWL_CHECK_ARROW_POS"};

class Angular_Dimension_Test : public writer_test::Writer_Test {
protected:
    // The variables are unset before the base SetUp runs, so a value inherited from the shell that
    // started the tests cannot change a tolerance that a case takes to be the default.
    void SetUp() override
    {
        for (const char* v : angular_variables) unsetenv(v);
        Writer_Test::SetUp();
        progress_log.write_ents_on = 1;
    }
    // The order matters. Faults are cleared first, so that one left armed cannot fire in NX calls
    // made while the base class closes down. The variables are unset before
    // read_nx_write_environment, because reading first would take up the finished case's values
    // again and carry them into the next test.
    void TearDown() override
    {
        nx_clear_faults();
        Writer_Test::TearDown();
        for (const char* v : angular_variables) unsetenv(v);
        read_nx_write_environment();
    }
    // A new session for the next case of a table.
    void fresh()
    {
        // GoogleTest still runs its own SetUp and TearDown around the test body, so the pairs stay
        // balanced: a loop that ends with fresh() leaves a session open for the final TearDown.
        // Tags, block ids and records from before the call belong to the old session, which is why
        // the tables build theirs anew inside the loop.
        TearDown();
        SetUp();
    }

    static tag_t nx_line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_s line;
        line.start_point[0] = x0;
        line.start_point[1] = y0;
        line.end_point[0] = x1;
        line.end_point[1] = y1;
        tag_t tag = NULL_TAG;
        // EXPECT and not ASSERT here and in the other helpers that return a value: a fatal
        // GoogleTest assertion returns without a value and so compiles only in a void function.
        EXPECT_EQ(UF_CURVE_create_line(&line, &tag), 0);
        return tag;
    }
    static tag_t nx_point(double x, double y)
    {
        const double at[3] = {x, y, 0};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(at, &tag), 0);
        return tag;
    }
    // The association type is fixed to an end point; a test that wants another kind overwrites the
    // field afterwards. The tag and modifier go in unchecked, so a table can pass modifiers such
    // as 0 or 50, or tags that belong to no object.
    static UF_DRF_object_s end_of(tag_t tag, int modifier)
    {
        UF_DRF_object_s o;
        EXPECT_EQ(UF_DRF_init_object_structure(&o), 0);
        o.object_tag = tag;
        o.object_assoc_type = NX_DRF_ASSOC_END_POINT;
        o.object_assoc_modifier = modifier;
        return o;
    }

    // An angular dimension2 of the angle (radians), in a slot so that the block frees it.
    GCO_Dimension2* angular(double value)
    {
        // The number is stored exactly as given. The tests that expect a finished dimension go
        // through drawn_angular and pass degrees, such as 30 or 225. With nvals at 1, value index
        // 0 is the one valid index, which the refusal of index 1 relies on.
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = DIM2_ANGULAR;
        d->nvals = 1;
        d->value = quillon_test::double_array({value});
        add(GCO_DIMENSION2, d);
        return d;
    }
    // A quadratic pcurve from (0, 0) to (10, 0) whose middle control point is bow off the chord.
    int bowed_pcurve(double bow)
    {
        // The bow is that of the control point, not of the curve. With equal weights the middle of
        // a quadratic lies halfway to its middle control point, so a bow of 0.02 takes the curve
        // just 0.01 off the chord. The refusal of that case therefore shows that control points
        // are measured.
        const double points[12] = {0, 0, 0, 1, 5, bow, 0, 1, 10, 0, 0, 1};
        return add(GCO_PCURVE, create_pcurve(GCO_PCURVE_BEZIER, 2, 3, points));
    }
    int segment(double x0, double y0, double x1, double y1)
    {
        return add(GCO_STRING,
                   create_string(GCO_STRING_SEGMENT, x0, y0, 0.0, x1, y1, 0.0, GCO_STRING_END));
    }

    // The call on a dimension of 30 degrees: datum 0 on a point standing for the ZID curve
    // datum0, datum 1 an NX line along x.
    int call_on_curve(int datum0, UF_DRF_object_s objects[2], tag_t* tag, std::string* log)
    {
        // angular() adds a record to the block, so it has to come before the call, where slots()
        // and num_ents are read. The callers look at objects[0] afterwards, since a datum that
        // gives a line has its tag replaced there.
        GCO_Dimension2* d = angular(0.5235987756);
        objects[0] = end_of(nx_point(0, 0), NX_DRF_END_FIRST);
        // This is the first line NX is asked for in the helper, as object 0 is a point.
        // DatumsThatGiveNoLineRefuse arms its fault for the second line created, so another
        // nx_line here would make the fault strike the wrong call.
        objects[1] = end_of(nx_line(0, 0, 10, 0), NX_DRF_END_LAST);
        const int datums[2] = {datum0, -1};
        double origin[3] = {20, 5, 0};
        UF_DRF_text_s text;
        int result = 0;
        *log = messages([&] {
            // messages() hands back the captured text, so the return code has to leave the lambda
            // through the captured result.
            result = create_angular_dimension2_ug(slots(), block_.num_ents, d, -1, 0, origin, &text,
                                                  datums, objects, tag);
        });
        return result;
    }

    // The record of a dimension drawn as the stand-in draws it: its arc about the lines' meeting
    // point (0, 0) of the radius, its arrows at the positions.
    GCO_Dimension2* drawn_angular(double degrees, double radius, std::vector<double> arrows)
    {
        GCO_Dimension2* d = angular(degrees);
        quillon_test::add_graphics(d, quillon_test::arc_of(0, 0, radius, 0, 1));
        // The arrows come as x, y pairs: {20, 0, 17.32, 10} gives two symbols, at (20, 0) and
        // (17.32, 10). Testing k + 1 against the size keeps an empty list at no symbols, where
        // size() - 1 would wrap round to a huge unsigned number, and it drops an odd last number.
        for (size_t k = 0; k + 1 < arrows.size(); k += 2)
            quillon_test::add_symbol(d, TERM_ARROW, TERM_FILLED, arrows[k], arrows[k + 1]);
        return d;
    }
    int create(GCO_Dimension2* d, UF_DRF_object_s objects[2], double origin[3], tag_t* tag,
               std::string* log)
    {
        // With -1 for both datums and for the drawing, the objects are taken on their own and the
        // arrows are compared without a sheet offset. Tests of those two inputs make the call
        // themselves.
        const int datums[2] = {-1, -1};
        UF_DRF_text_s text;
        int result = 0;
        *log = messages([&] {
            result = create_angular_dimension2_ug(slots(), block_.num_ents, d, -1, 0, origin, &text,
                                                  datums, objects, tag);
        });
        return result;
    }
    // The angular dimensions alive in the part.
    std::vector<tag_t> angular_dimensions() const
    {
        std::vector<tag_t> found;
        tag_t o = NULL_TAG;
        // The cycle starts from NULL_TAG and hands NULL_TAG back at its end. Both angular subtypes
        // are collected, so a rejected trial of either kind that was not deleted shows up as an
        // extra entry.
        while (UF_OBJ_cycle_objs_in_part(part_, UF_dimension_type, &o) == 0 && o != NULL_TAG) {
            int type = 0, subtype = 0;
            EXPECT_EQ(UF_OBJ_ask_type_and_subtype(o, &type, &subtype), 0);
            if (subtype == UF_dim_angular_minor_subtype || subtype == UF_dim_angular_major_subtype)
                found.push_back(o);
        }
        return found;
    }
    // Counts the creation calls journalled since the last nx_journal_clear(), so a test must clear
    // the journal just before the call it measures. Trials deleted later still count:
    // LaterCycleReplacesTheCandidateKeptForArrows sees four creations and one dimension alive.
    static size_t creations()
    {
        size_t n = 0;
        const std::string journal = nx_journal_text();
        // Stepping at by one after a match keeps find() from returning the same place for ever.
        for (size_t at = 0;
             (at = journal.find("UF_DRF_create_angular_dim(", at)) != std::string::npos; ++at)
            ++n;
        return n;
    }
    // The (tag, modifier) pairs the dimension hangs on.
    static std::vector<std::pair<tag_t, int>> ends_of(tag_t dimension)
    {
        // The pairs are copied out before UF_free releases the array NX allocated. They keep the
        // order NX reports, and the tests compare that order too, so a dimension made with its two
        // objects swapped would not match.
        int count = 0;
        UF_DRF_object_p_t objects = nullptr;
        EXPECT_EQ(nx_ask_dimension_objects(dimension, &count, &objects), 0);
        std::vector<std::pair<tag_t, int>> ends;
        for (int k = 0; k < count; ++k)
            ends.emplace_back(objects[k].object_tag, objects[k].object_assoc_modifier);
        UF_free(objects);
        return ends;
    }

    // An edge of the type of a new body: a block's (linear) or a cylinder's (circular).
    static tag_t solid_edge(int edge_type)
    {
        double corner[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        // NX takes these sizes as expression strings through non-const char pointers, so they are
        // writable arrays and not literals. The block is 10 on each side; the cylinder is 20 high
        // and 10 across.
        char ten[] = "10", twenty[] = "20";
        char* lengths[3] = {ten, ten, ten};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        if (edge_type == UF_MODL_LINEAR_EDGE)
            EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        else
            EXPECT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, corner, twenty, ten, axis, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        uf_list_p_t edges = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_edges(body, &edges), 0);
        int count = 0;
        EXPECT_EQ(UF_MODL_ask_list_count(edges, &count), 0);
        tag_t found = NULL_TAG;
        for (int k = 0; k < count && found == NULL_TAG; ++k) {
            tag_t edge = NULL_TAG;
            int type = 0;
            EXPECT_EQ(UF_MODL_ask_list_item(edges, k, &edge), 0);
            EXPECT_EQ(UF_MODL_ask_edge_type(edge, &type), 0);
            if (type == edge_type) found = edge;
        }
        UF_MODL_delete_list(&edges);
        EXPECT_NE(found, NULL_TAG);
        return found;
    }

    // Being void, this can use ASSERT, but a fatal failure ends just this helper and the calling
    // test runs on. The start is fixed at (0, 0), so a datum curve checked here has to begin
    // there. Besides its geometry, the line must be blanked, named ENT followed by its tag, and
    // carry the KW_BLANKED attribute.
    static void expect_construction_line(tag_t tag, double x1, double y1)
    {
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(tag, &type, &subtype), 0);
        EXPECT_EQ(type, UF_line_type);
        UF_CURVE_line_s line;
        ASSERT_EQ(UF_CURVE_ask_line_data(tag, &line), 0);
        EXPECT_DOUBLE_EQ(line.start_point[0], 0);
        EXPECT_DOUBLE_EQ(line.start_point[1], 0);
        EXPECT_DOUBLE_EQ(line.end_point[0], x1);
        EXPECT_DOUBLE_EQ(line.end_point[1], y1);
        UF_OBJ_disp_props_t props;
        ASSERT_EQ(UF_OBJ_ask_display_properties(tag, &props), 0);
        EXPECT_EQ(props.blank_status, UF_OBJ_BLANKED);
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        ASSERT_EQ(UF_OBJ_ask_name(tag, name), 0);
        EXPECT_EQ(std::string(name), "ENT" + std::to_string(tag));
        int found = 0;
        EXPECT_EQ(UF_ATTR_find_attribute(tag, UF_ATTR_null, "KW_BLANKED", &found), 0);
        EXPECT_NE(found, 0);
    }
};

// Each row of the table follows one pattern, with m for the given modifier and o for the other
// end: (a m, b m), (b m, a m), (a m, b o), (a o, b m), (a o, b o), (b o, a m), (b o, a o), (b m, a
// o). The order is part of the contract, since the trials stop at the first cycle that passes and
// the creation counts further down depend on it.
TEST_F(Angular_Dimension_Test, CyclesTryEveryEndInBothOrders)
{
    struct Case {
        int m0, m1;
        Dim_Cycle expected[DIM_CYCLES_MAX];
    };
    // These tags name no NX object made here; they serve to tell the two objects apart in the
    // table.
    const tag_t a = 11, b = 22;
    // Ends 1 and 2 swap; any other modifier (a centre, a tangency) has 1 as its other end.
    const Case cases[] = {
        {1,
         2,
         {{a, 1, b, 2},
          {b, 2, a, 1},
          {a, 1, b, 1},
          {a, 2, b, 2},
          {a, 2, b, 1},
          {b, 1, a, 1},
          {b, 1, a, 2},
          {b, 2, a, 2}}},
        {2,
         2,
         {{a, 2, b, 2},
          {b, 2, a, 2},
          {a, 2, b, 1},
          {a, 1, b, 2},
          {a, 1, b, 1},
          {b, 1, a, 2},
          {b, 1, a, 1},
          {b, 2, a, 1}}},
        {0,
         50,
         {{a, 0, b, 50},
          {b, 50, a, 0},
          {a, 0, b, 1},
          {a, 1, b, 50},
          {a, 1, b, 1},
          {b, 1, a, 0},
          {b, 1, a, 1},
          {b, 50, a, 1}}},
    };
    for (const Case& c : cases) {
        UF_DRF_object_s objects[2] = {end_of(a, c.m0), end_of(b, c.m1)};
        Dim_Cycle cycles[DIM_CYCLES_MAX];
        list_angular_dim_cycles(cycles, objects);
        // The expected arrays have DIM_CYCLES_MAX entries as well. Should that constant grow, the
        // rows not written out would be zero and the comparison would fail, not pass unnoticed.
        for (int k = 0; k < DIM_CYCLES_MAX; ++k) {
            SCOPED_TRACE("modifiers " + std::to_string(c.m0) + "," + std::to_string(c.m1) +
                         " cycle " + std::to_string(k));
            EXPECT_EQ(cycles[k].tag1, c.expected[k].tag1);
            EXPECT_EQ(cycles[k].modifier1, c.expected[k].modifier1);
            EXPECT_EQ(cycles[k].tag2, c.expected[k].tag2);
            EXPECT_EQ(cycles[k].modifier2, c.expected[k].modifier2);
        }
    }
}

// A pcurve datum stands for a line when its control points stay within the tolerance of the
// chord: 0.01 mm, or KWL_SIMPLIFY_TOL, in model units.
TEST_F(Angular_Dimension_Test, PcurveDatumBecomesLineWithinTolerance)
{
    // The tolerance is in millimetres and is divided by units_factor: 0.1 with a factor of 1000
    // gives 0.0001, so a bow of 0.00005 passes and 0.0002 does not. The last case uses that same
    // 0.00005 with the default, 0.01 / 1000 = 0.00001, and is refused.
    struct Case {
        const char* name;
        const char* simplify_tol; // null: unset
        double factor;
        double bow;
        bool line;
    };
    const Case cases[] = {
        {"default, 0.005 off", nullptr, 1, 0.005, true},
        {"default, 0.02 off", nullptr, 1, 0.02, false},
        {"0.1 in metres (0.0001), 0.00005 off", "0.1", 1000, 0.00005, true},
        {"0.1 in metres (0.0001), 0.0002 off", "0.1", 1000, 0.0002, false},
        {"default in metres (0.00001), 0.00005 off", nullptr, 1000, 0.00005, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.simplify_tol != nullptr) set_env("KWL_SIMPLIFY_TOL", c.simplify_tol);
        units_factor = c.factor;
        UF_DRF_object_s objects[2];
        // Starting from a tag that is not null proves that a refusal writes NULL_TAG itself. The
        // other refusal tests start from 99 for the same reason.
        tag_t tag = 99;
        std::string log;
        const int result = call_on_curve(bowed_pcurve(c.bow), objects, &tag, &log);
        EXPECT_EQ(has(log, "created for ang dim datum"), c.line) << log;
        if (c.simplify_tol != nullptr) {
            // The message gives the value as the user set it, 0.100000, in the metre cases too,
            // where the limit applied is 0.0001.
            EXPECT_TRUE(has(log, "<DIM_INFO> - User supplied curve to string tol = 0.100000\n"));
        }
        if (c.line) {
            expect_construction_line(objects[0].object_tag, 10, 0);
            EXPECT_TRUE(has(log, "Line " + std::to_string(objects[0].object_tag) +
                                     " created for ang dim datum\n"));
        } else {
            // Not straight: refused without a word.
            EXPECT_EQ(result, -1);
            EXPECT_EQ(tag, NULL_TAG);
            // Leaving out the first letter catches both "Error" and "error".
            EXPECT_FALSE(has(log, "rror")) << log;
        }
        // The default case at the end of the table comes after two that set KWL_SIMPLIFY_TOL, so
        // it depends on the variable being unset here.
        fresh();
    }
}

// The datum is the id of an edge, and the line has to come from the curve that edge names. That
// curve runs along y while datum 1 runs along x, so an end at (0, 10) can't have come from the
// wrong object. The segment is added first because the edge stores its id.
TEST_F(Angular_Dimension_Test, EdgeDatumHandsOverToItsCurve)
{
    const int curve = segment(0, 0, 0, 10);
    const int32_t faces[2] = {-1, -1}, vertices[2] = {-1, -1};
    const int edge_id = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, vertices));
    UF_DRF_object_s objects[2];
    tag_t tag = NULL_TAG;
    std::string log;
    call_on_curve(edge_id, objects, &tag, &log);
    expect_construction_line(objects[0].object_tag, 0, 10);
}

// Checks just that NX lines pass through untouched: no construction line is reported and both tags
// are the ones handed in. The return code is left out of the test.
TEST_F(Angular_Dimension_Test, LinesAreUsedAsTheyAre)
{
    GCO_Dimension2* d = angular(0.5235987756);
    const tag_t first = nx_line(0, 0, 10, 0), second = nx_line(0, 0, 8.660254, 5);
    UF_DRF_object_s objects[2] = {end_of(first, NX_DRF_END_LAST), end_of(second, NX_DRF_END_LAST)};
    const int datums[2] = {-1, -1};
    double origin[3] = {20, 5, 0};
    UF_DRF_text_s text;
    tag_t tag = NULL_TAG;
    const std::string log = messages([&] {
        create_angular_dimension2_ug(slots(), block_.num_ents, d, -1, 0, origin, &text, datums,
                                     objects, &tag);
    });
    EXPECT_FALSE(has(log, "created for ang dim datum"));
    EXPECT_EQ(objects[0].object_tag, first);
    EXPECT_EQ(objects[1].object_tag, second);
}

// A linear solid edge takes the angle as it is; a circular one hands over to the curve its ZID
// edge names.
TEST_F(Angular_Dimension_Test, SolidEdgeDatumsByTheirEdgeType)
{
    struct Case {
        int edge_type;
        bool line;
    };
    // The ZID edge and its curve along y are the same in both cases, so the type of the NX edge
    // alone decides the outcome. The linear edge keeps its own tag in objects[0]; the circular one
    // is replaced by a line from (0, 0) to (0, 10).
    for (const Case& c : {Case{UF_MODL_LINEAR_EDGE, false}, Case{UF_MODL_CIRCULAR_EDGE, true}}) {
        SCOPED_TRACE(c.edge_type);
        set_env("KWL_DEBUG", "1");
        const int32_t faces[2] = {-1, -1}, vertices[2] = {-1, -1};
        const int edge_id =
            add(GCO_EDGE, create_edge(GCO_EDGE_FULL, segment(0, 0, 0, 10), 0, faces, vertices));
        GCO_Dimension2* d = angular(0.5235987756);
        const tag_t edge = solid_edge(c.edge_type);
        UF_DRF_object_s objects[2] = {end_of(edge, NX_DRF_END_FIRST),
                                      end_of(nx_line(0, 0, 10, 0), NX_DRF_END_LAST)};
        const int datums[2] = {edge_id, -1};
        double origin[3] = {20, 5, 0};
        UF_DRF_text_s text;
        tag_t tag = NULL_TAG;
        const std::string log = messages([&] {
            create_angular_dimension2_ug(slots(), block_.num_ents, d, -1, 0, origin, &text, datums,
                                         objects, &tag);
        });
        EXPECT_TRUE(has(log, "<DIM_INFO> - Datum edge '" + std::to_string(edge) +
                                 "' is of UG type '" + std::to_string(c.edge_type) + "'\n"))
            << log;
        EXPECT_EQ(has(log, "created for ang dim datum"), c.line) << log;
        if (c.line) {
            expect_construction_line(objects[0].object_tag, 0, 10);
        } else {
            EXPECT_EQ(objects[0].object_tag, edge);
        }
        fresh();
    }
}

// Curves that cannot stand for a line: a conic ends the call quietly, a string without two points
// is named as the fault, and a line NX will not make leaves the datums unusable.
TEST_F(Angular_Dimension_Test, DatumsThatGiveNoLineRefuse)
{
    struct Case {
        const char* name;
        int kind; // 0 conic, 1 one-point string, 2 line refused by NX
        const char* error;
    };
    const Case cases[] = {
        {"conic", 0, nullptr},
        {"one-point string", 1, "holds no line for an angular dimension datum\n"},
        {"line refused", 2,
         "Error attempting to create angular dimension\n"
         "      datums must be lines or straight solid edges\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int datum = -1;
        if (c.kind == 0) {
            GCO_Conic* conic = create_conic(0);
            conic->type = 'a';
            conic->hmajor = 5;
            datum = add(GCO_CONIC, conic);
        } else if (c.kind == 1) {
            const double one[3] = {1, 2, 0};
            datum = add(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 1, one, GCO_STRING_END));
        } else {
            // The segment is straight and would give a line, so this case can fail only through
            // the fault injected below.
            datum = segment(0, 0, 10, 0);
        }
        if (c.kind == 2) {
            // The datum's line is the first line made after the NX line of datum 1.
            ASSERT_EQ(nx_inject_faults("UF_CURVE_create_line=ifail:947017@2"), 0);
        }
        UF_DRF_object_s objects[2];
        tag_t tag = 99;
        std::string log;
        // Each kind of bad datum must give -1 and a null tag; what sets them apart is the log. A
        // null error in the table means that no error text at all may appear, not that the text
        // goes unchecked.
        EXPECT_EQ(call_on_curve(datum, objects, &tag, &log), -1);
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_FALSE(has(log, "created for ang dim datum"));
        if (c.error == nullptr) {
            EXPECT_FALSE(has(log, "rror")) << log;
        } else {
            EXPECT_TRUE(has(log, c.error)) << log;
        }
        fresh();
    }
}

// The cases share one session, one record and one pair of lines. The lines stand at a right angle
// and the record holds the matching value, so what is wrong lies in the value index or the drawing
// id alone.
TEST_F(Angular_Dimension_Test, RecordWithoutTheValueOrDrawingRefuses)
{
    const tag_t first = nx_line(0, 0, 10, 0), second = nx_line(0, 0, 0, 10);
    UF_DRF_object_s objects[2] = {end_of(first, NX_DRF_END_LAST), end_of(second, NX_DRF_END_LAST)};
    const int datums[2] = {-1, -1};
    double origin[3] = {20, 5, 0};
    UF_DRF_text_s text;
    GCO_Dimension2* d = angular(1.5707963268);
    struct Case {
        const char* name;
        int drawing, value_index;
        const char* error;
    };
    const int not_a_drawing = segment(0, 0, 1, 1);
    // The value cases pass -1 for the drawing, meaning none, so the drawing lookup cannot be what
    // refuses them. The drawing cases use the valid index 0 in turn. One id exists in the block
    // but belongs to a string, the other lies beyond the block's end, and both must be reported as
    // a missing drawing.
    const Case cases[] = {
        {"value index past nvals", -1, 1, "Error - Angular dimension has no value 1\n"},
        {"negative value index", -1, -1, "Error - Angular dimension has no value -1\n"},
        {"drawing id of a string", not_a_drawing, 0, "Cannot find Drawing"},
        {"drawing id past the block", 1000, 0, "Cannot find Drawing 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tag_t tag = 99;
        int result = 0;
        const std::string log = messages([&] {
            result =
                create_angular_dimension2_ug(slots(), block_.num_ents, d, c.drawing, c.value_index,
                                             origin, &text, datums, objects, &tag);
        });
        EXPECT_EQ(result, -1);
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_TRUE(has(log, c.error)) << log;
    }
}

// Both objects on the same end of their lines: object 0 takes its other end before the cycles.
TEST_F(Angular_Dimension_Test, SameEndTwiceMovesObjectZeroToItsOtherEnd)
{
    // The move needs two end points that share modifier 1 or 2: 1, 1 becomes 2, 1 and 2, 2 becomes
    // 1, 2. A centre on object 1 prevents it, and a shared modifier of 0 stays as it is and is
    // traced in the log. Object 1 keeps its modifier in each case.
    struct Case {
        const char* name;
        int type0, m0, type1, m1;
        int expected_m0;
        bool traced;
    };
    const int end = NX_DRF_ASSOC_END_POINT, centre = NX_DRF_ASSOC_ARC_CENTER;
    const Case cases[] = {
        {"both first", end, 1, end, 1, 2, false},
        {"both last", end, 2, end, 2, 1, false},
        {"different ends", end, 1, end, 2, 1, false},
        {"object 1 a centre", end, 1, centre, 1, 1, false},
        {"both end points, modifier 0", end, 0, end, 0, 0, true},
    };
    set_env("KWL_DEBUG", "1");
    GCO_Dimension2* d = angular(0.5235987756);
    const int datums[2] = {-1, -1};
    UF_DRF_text_s text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UF_DRF_object_s objects[2] = {end_of(nx_line(0, 0, 10, 0), c.m0),
                                      end_of(nx_line(0, 0, 0, 10), c.m1)};
        objects[0].object_assoc_type = c.type0;
        objects[1].object_assoc_type = c.type1;
        double origin[3] = {20, 5, 0};
        tag_t tag = NULL_TAG;
        const std::string log = messages([&] {
            create_angular_dimension2_ug(slots(), block_.num_ents, d, -1, 0, origin, &text, datums,
                                         objects, &tag);
        });
        EXPECT_EQ(objects[0].object_assoc_modifier, c.expected_m0);
        EXPECT_EQ(objects[1].object_assoc_modifier, c.m1);
        EXPECT_EQ(has(log, "<DIM_INFO> - object_assoc_modifier for angular dim is 0\n"), c.traced)
            << log;
        // This table has no fresh() between cases, so a dimension that was created is deleted here
        // and does not stay in the part for the next one.
        if (tag != NULL_TAG) {
            EXPECT_EQ(UF_OBJ_delete_object(tag), 0);
        }
    }
}

// Rays along x and at 30 degrees from (0, 0), the text 20 from the meeting point between them.
constexpr double COS30 = 0.8660254037844386;
// This is 20 cos 15 and 20 sin 15, the direction halfway between the rays at 0 and 30 degrees. The
// tests copy it into a local array because the call takes a non-const origin.
constexpr double ORIGIN_AT_15[3] = {19.318516525781366, 5.176380902050415, 0};

TEST_F(Angular_Dimension_Test, FirstCycleThatPassesEndsTheTrials)
{
    // The x line is drawn towards the meeting point, so its first end is the far one, at (10, 0),
    // while the ray's far end is its last. The ends as given thus measure 30 degrees, and arrows
    // at radius 20 fall on the recorded (20, 0) and (17.32, 10), so the first cycle already
    // passes.
    const tag_t x_axis = nx_line(10, 0, 0, 0), ray = nx_line(0, 0, 10 * COS30, 5);
    UF_DRF_object_s objects[2] = {end_of(x_axis, NX_DRF_END_FIRST), end_of(ray, NX_DRF_END_LAST)};
    GCO_Dimension2* d = drawn_angular(30, 20, {20, 0, 20 * COS30, 10});
    double origin[3] = {ORIGIN_AT_15[0], ORIGIN_AT_15[1], 0};
    tag_t tag = NULL_TAG;
    std::string log;
    nx_journal_clear();
    ASSERT_EQ(create(d, objects, origin, &tag, &log), 0) << log;
    EXPECT_EQ(creations(), 1u);
    EXPECT_EQ(angular_dimensions(), std::vector<tag_t>{tag});
    const std::vector<std::pair<tag_t, int>> expected = {{x_axis, NX_DRF_END_FIRST},
                                                         {ray, NX_DRF_END_LAST}};
    EXPECT_EQ(ends_of(tag), expected);
}

// Lines through (0, 0) both ways: the ends first named measure 150 degrees (value refused), the
// first ends at 30 degrees draw the arrows on the far side (kept for want of better, then
// deleted), the last ends pass.
TEST_F(Angular_Dimension_Test, LaterCycleReplacesTheCandidateKeptForArrows)
{
    // Both lines cross (0, 0), so the chosen end decides the direction. First end of x with last
    // end of the ray is 180 against 30 degrees, which gives 150, and swapping the order changes
    // nothing. The third cycle takes both first ends, 180 and 210 degrees: the value is 30 but the
    // arrows lie around (-20, 0). The fourth takes both last ends and passes, hence four
    // creations.
    const tag_t x_axis = nx_line(-10, 0, 10, 0), ray = nx_line(-10 * COS30, -5, 10 * COS30, 5);
    UF_DRF_object_s objects[2] = {end_of(x_axis, NX_DRF_END_FIRST), end_of(ray, NX_DRF_END_LAST)};
    GCO_Dimension2* d = drawn_angular(30, 20, {20, 0, 20 * COS30, 10});
    double origin[3] = {ORIGIN_AT_15[0], ORIGIN_AT_15[1], 0};
    tag_t tag = NULL_TAG;
    std::string log;
    nx_journal_clear();
    ASSERT_EQ(create(d, objects, origin, &tag, &log), 0) << log;
    EXPECT_EQ(creations(), 4u);
    EXPECT_EQ(angular_dimensions(), std::vector<tag_t>{tag});
    const std::vector<std::pair<tag_t, int>> expected = {{x_axis, NX_DRF_END_LAST},
                                                         {ray, NX_DRF_END_LAST}};
    EXPECT_EQ(ends_of(tag), expected);
}

// An arc three times the radius NX draws fails every cycle whose value passes: the first such
// dimension is kept only with the qex option and KWL_IGNORE_ANGDIM_TOL both.
TEST_F(Angular_Dimension_Test, CandidateOutsideTheLimitsStaysOnlyWhenQexIgnoresThem)
{
    struct Case {
        bool qex, ignore;
        int result;
    };
    // All four combinations are listed to show that neither setting is enough alone.
    const Case cases[] = {
        {false, false, -1}, {false, true, -1}, {true, false, -1}, {true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("qex ") + (c.qex ? "on" : "off") + ", ignore " +
                     (c.ignore ? "set" : "unset"));
        nx_write_settings.qex = c.qex ? 1 : 0;
        if (c.ignore) set_env("KWL_IGNORE_ANGDIM_TOL", "1");
        set_env("KWL_DEBUG", "1");
        const tag_t x_axis = nx_line(10, 0, 0, 0), ray = nx_line(0, 0, 10 * COS30, 5);
        UF_DRF_object_s objects[2] = {end_of(x_axis, NX_DRF_END_FIRST),
                                      end_of(ray, NX_DRF_END_LAST)};
        // The text stays 20 from the meeting point, so NX draws radius 20, while the record has
        // radius 60 and arrows at (60, 0) and (51.96, 30). The value of 30 degrees still agrees,
        // so it is the drawn arc and arrows that fail and not the angle.
        GCO_Dimension2* d = drawn_angular(30, 60, {60, 0, 60 * COS30, 30});
        double origin[3] = {ORIGIN_AT_15[0], ORIGIN_AT_15[1], 0};
        tag_t tag = 99;
        std::string log;
        EXPECT_EQ(create(d, objects, origin, &tag, &log), c.result) << log;
        EXPECT_TRUE(has(log, "<DIM_INFO> - return code 2 from check_created_angular_dim\n")) << log;
        if (c.result == 0) {
            EXPECT_EQ(angular_dimensions(), std::vector<tag_t>{tag});
            EXPECT_TRUE(has(log, "<DIM_INFO> - Accepting Angular dim ENT" + std::to_string(tag) +
                                     " outside tol\n"));
        } else {
            EXPECT_EQ(tag, NULL_TAG);
            // The candidate exists while the other cycles are tried, so a refusal has to delete it
            // as well as return a null tag.
            EXPECT_TRUE(angular_dimensions().empty());
        }
        fresh();
    }
}

// The ZID arrows lie on the sheet, NX's measured from the drawing's minimum extent: the drawing's
// offset lets them meet.
TEST_F(Angular_Dimension_Test, ArrowsAreComparedLessTheDrawingsMinimumExtent)
{
    struct Case {
        const char* name;
        bool drawing;
        int result;
    };
    // The sheet record is added in both cases and only the id handed to the call differs.
    for (const Case& c : {Case{"drawing at (100, 50)", true, 0}, Case{"no drawing", false, -1}}) {
        SCOPED_TRACE(c.name);
        GCO_Drawing* sheet = create_drawing(0);
        sheet->extents.min_extent = {100, 50};
        const int drawing = add(GCO_DRAWING, sheet);
        const tag_t x_axis = nx_line(10, 0, 0, 0), ray = nx_line(0, 0, 10 * COS30, 5);
        UF_DRF_object_s objects[2] = {end_of(x_axis, NX_DRF_END_FIRST),
                                      end_of(ray, NX_DRF_END_LAST)};
        // Less the minimum extent of (100, 50), these arrows become (20, 0) and (17.32, 10), the
        // positions that pass in FirstCycleThatPassesEndsTheTrials. Without the drawing they stay
        // 100 and 50 away from NX's arrows, and no cycle can pass.
        GCO_Dimension2* d = drawn_angular(30, 20, {120, 50, 100 + 20 * COS30, 60});
        double origin[3] = {ORIGIN_AT_15[0], ORIGIN_AT_15[1], 0};
        const int datums[2] = {-1, -1};
        UF_DRF_text_s text;
        tag_t tag = NULL_TAG;
        int result = 0;
        const std::string log = messages([&] {
            result =
                create_angular_dimension2_ug(slots(), block_.num_ents, d, c.drawing ? drawing : -1,
                                             0, origin, &text, datums, objects, &tag);
        });
        EXPECT_EQ(result, c.result) << log;
        EXPECT_EQ(angular_dimensions().size(), c.result == 0 ? 1u : 0u);
        fresh();
    }
}

TEST_F(Angular_Dimension_Test, AngleAboveHalfATurnIsMajor)
{
    // 225 degrees the long way round from x to the ray at 135 degrees; the text below.
    const double h = 5 * std::numbers::sqrt2;
    const tag_t x_axis = nx_line(10, 0, 0, 0), ray = nx_line(0, 0, -h, h);
    UF_DRF_object_s objects[2] = {end_of(x_axis, NX_DRF_END_FIRST), end_of(ray, NX_DRF_END_LAST)};
    GCO_Dimension2* d = drawn_angular(
        225, 20, {20, 0, -20 * std::numbers::sqrt2 / 2, 20 * std::numbers::sqrt2 / 2});
    // The major angle runs from 135 to 360 degrees, which is 225, and its middle is 135 + 112.5 =
    // 247.5. Placing the text there puts it inside the angle being dimensioned.
    const double a = 247.5 * std::numbers::pi / 180;
    double origin[3] = {20 * std::cos(a), 20 * std::sin(a), 0};
    tag_t tag = NULL_TAG;
    std::string log;
    nx_journal_clear();
    ASSERT_EQ(create(d, objects, origin, &tag, &log), 0) << log;
    UF_DRF_dim_info_s info;
    ASSERT_EQ(UF_DRF_ask_dim_info(tag, &info), 0);
    EXPECT_EQ(info.subtype, UF_dim_angular_major_subtype);

    // Values are degrees: above 180 asks for the major angle; 30 and 4.0 (degrees, not radians)
    // the minor.
    struct Case {
        double value;
        const char* kind;
    };
    // 180.0 itself must still ask for the minor angle, so the limit is exclusive.
    for (const Case& c : {Case{180.5, "angle_kind=2"}, Case{180.0, "angle_kind=1"},
                          Case{30.0, "angle_kind=1"}, Case{4.0, "angle_kind=1"}}) {
        SCOPED_TRACE(c.value);
        GCO_Dimension2* other = angular(c.value);
        // The objects are built anew for each value because the call may change the array it is
        // given.
        UF_DRF_object_s again[2] = {end_of(x_axis, NX_DRF_END_FIRST), end_of(ray, NX_DRF_END_LAST)};
        nx_journal_clear();
        // The result is ignored, as these values do not match the 225 or 135 degrees between the
        // lines. The check is just that a creation call was journalled with the expected kind as
        // its first argument.
        create(other, again, origin, &tag, &log);
        const std::string journal = nx_journal_text();
        EXPECT_TRUE(has(journal, std::string("UF_DRF_create_angular_dim(") + c.kind)) << journal;
    }
}

// Objects on different member views: cycling ends and order cannot mend a failed check, so the
// first one ends the trials.
TEST_F(Angular_Dimension_Test, FailedCheckOnDifferentViewsEndsTheTrials)
{
    tag_t drawing = NULL_TAG, model_view = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHT1", &drawing), 0);
    Nx_Model_View_Spec spec;
    spec.name = "FRONT_A";
    ASSERT_EQ(nx_create_model_view(&spec, &model_view), 0);
    UF_DRAW_view_info_t info;
    ASSERT_EQ(UF_DRAW_initialize_view_info(&info), 0);
    const double left[2] = {100, 100}, right[2] = {300, 100};
    tag_t view0 = NULL_TAG, view1 = NULL_TAG;
    ASSERT_EQ(UF_DRAW_import_view_nocheck(drawing, model_view, left, &info, &view0), 0);
    ASSERT_EQ(UF_DRAW_import_view_nocheck(drawing, model_view, right, &info, &view1), 0);
    const tag_t x_axis = nx_line(0, 0, 10, 0), ray = nx_line(0, 0, 10 * COS30, 5);
    UF_DRF_object_s objects[2] = {end_of(x_axis, NX_DRF_END_LAST), end_of(ray, NX_DRF_END_LAST)};
    // The two views show the same model view at different places on the sheet. The differing view
    // tags are what stops the cycling here.
    objects[0].object_view_tag = view0;
    objects[1].object_view_tag = view1;
    // A value no cycle measures.
    GCO_Dimension2* d = drawn_angular(77, 20, {});
    double origin[3] = {200, 150, 0};
    tag_t tag = 99;
    std::string log;
    nx_journal_clear();
    EXPECT_EQ(create(d, objects, origin, &tag, &log), -1) << log;
    EXPECT_EQ(tag, NULL_TAG);
    // One creation and not eight shows that the remaining cycles were skipped, and the empty list
    // below shows that the failed dimension was deleted.
    EXPECT_EQ(creations(), 1u);
    EXPECT_TRUE(angular_dimensions().empty());
    // Both messages are matched as one string, so the second must follow the first directly.
    EXPECT_TRUE(has(log, "<DIM_INFO> - Angular dim checking failed\n"
                         "<DIM_INFO> - Attempting non_assoc\n"))
        << log;
}

} // namespace
