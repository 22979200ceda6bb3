// The custom symbol readers on symbols made with the stand-in, in both forms: a tag that is no
// custom symbol reads nothing and sets no undo mark; the lettering colour on every sub-text; the
// smash's lines, arcs, conics and drafting aids by type (a conic only as a pcurve); the entity
// index and the leaders of the pcurve form; an invalid smash; a drafting aid turned against the
// record's plane moved into it, and only its own strokes; and on every way out, an NX exception's
// too, the smash undone and both builders destroyed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/pmi/curve_pmi/custom_smash.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_sket.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::add_block;
using quillon_test::add_graphics;
using quillon_test::add_subtext;
using quillon_test::line_of;
using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr int kEntry = 3;
constexpr int kCapacity = 16;
constexpr double kEps = 1e-9;
// The lettering colour (1.0, 0.5, 0.0): 255, 127 (0.5 x 255 truncated), 0.
constexpr int kLetteringColour = 255 * 65536 + 127 * 256;
constexpr int kOldColour = 5;

using Reader = int (*)(tag_t, GCO_Dimension2*, GCO_Data*, int*);
struct Form {
    const char* name; // the routine, as traced
    Reader reader;
    const char* mark;
    bool pcurves;
};
const Form PLANE{"get_custom_data", get_custom_data, "Custom", false};
const Form PCURVES{"get_custom_data_pcurves", get_custom_data_pcurves, "Smash Custom Symbol", true};
const Form FORMS[] = {PLANE, PCURVES};

// A quarter turn about Z: X along the model's Y, Y along its -X (rows X, Y, Z).
constexpr double kQuarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
// The quarter turn the other way.
constexpr double kBackQuarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The orient (axes as columns) of a plane whose axes are the rows of m.
Mat3 orient_of(const double m[9])
{
    Mat3 o;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) o.m[j][i] = m[3 * i + j];
    return o;
}

class Custom_Symbols : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        ASSERT_EQ(UF_PART_set_display_part(part_), 0);
        nx_reader_state.initial_capacity = kCapacity;
        run_status.read_status = RUN_STATUS_OK;
        while (model_.block.num_ents < kEntry) model_.add(GCO_DIMENSION2, nullptr);
    }
    void TearDown() override
    {
        // The slots the pcurve adders filled lie past the ones the model counts.
        model_.block.num_ents = model_.block.max_ents;
        nx_clear_faults();
        run_status.read_status = RUN_STATUS_OK;
        Reader_Filter_Test::TearDown();
    }

    // The record of slot kEntry: text 0 in the plane of orient, blocks of two sub-texts each
    // (colour kOldColour).
    GCO_Dimension2* record(const Mat3& orient = orient_of(kIdentity), int blocks = 2,
                           int subtexts = 2)
    {
        GCO_Dimension2* d = create_dimension2(0);
        for (int b = 0; b < blocks; ++b) {
            Gco_char_block2* block = add_block(d, 0, 0, 0);
            block->orient = orient;
            for (int k = 0; k < subtexts; ++k)
                add_subtext(block, {'C'})->params.colour = kOldColour;
        }
        if (model_.block.num_ents == kEntry)
            model_.add(GCO_DIMENSION2, d);
        else
            model_.slot(kEntry).entity = d; // the slot's record handed over to the next read
        return d;
    }
    // A record for a read after the first: the earlier one freed.
    GCO_Dimension2* fresh_record(const Mat3& orient = orient_of(kIdentity))
    {
        auto* old = model_.record<GCO_Dimension2>(kEntry);
        if (old != nullptr) free_dimension2(&old);
        model_.slot(kEntry).entity = nullptr;
        for (int id = kEntry + 1; id < model_.block.max_ents; ++id) {
            clear_gco_entity(model_.slots(), id);
            if (model_.slot(id).header != nullptr) free_entity_header(&model_.slot(id).header);
            model_.slot(id).he_id = -1;
        }
        return record(orient);
    }

    tag_t line(double x0, double y0, double x1, double y1)
    {
        return Reader_Filter_Test::line(x0, y0, 0, x1, y1, 0);
    }
    tag_t matrix(const double values[9])
    {
        tag_t m = NULL_TAG;
        EXPECT_EQ(UF_CSYS_create_matrix(values, &m), 0);
        return m;
    }
    tag_t arc(double cx, double cy, double r)
    {
        UF_CURVE_arc_s a;
        a.matrix_tag = matrix(kIdentity);
        a.end_angle = M_PI;
        a.arc_center[0] = cx;
        a.arc_center[1] = cy;
        a.radius = r;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
        return t;
    }
    tag_t ellipse()
    {
        UF_CURVE_conic_s c;
        c.matrix_tag = matrix(kIdentity);
        c.conic_type = UF_conic_ellipse_subtype;
        c.end_param = M_PI;
        c.k1 = 4;
        c.k2 = 2;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_conic(&c, &t), 0);
        return t;
    }
    // A label at origin with its leader to (0, 0, 0), in the model's plane.
    tag_t label(const double origin[3])
    {
        const char rows[1][NX_NOTE_ROW_SIZE] = {"AID"};
        const double position[3] = {0, 0, 0};
        UF_DRF_object_s association;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_label(1, rows, origin, NX_LEADER_ATTACH_POSITION, &association,
                                      position, &t),
                  0);
        return t;
    }
    // A sketch in the model's plane holding the curves.
    static tag_t sketch(const char* name, std::vector<tag_t> members)
    {
        char n[UF_OBJ_NAME_BUFSIZE];
        std::snprintf(n, sizeof n, "%s", name);
        tag_t s = NULL_TAG;
        EXPECT_EQ(UF_SKET_initialize_sketch(n, &s), 0);
        double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        tag_t objects[2] = {NULL_TAG, NULL_TAG};
        int references[2] = {0, 0};
        EXPECT_EQ(UF_SKET_create_sketch(n, UF_SKET_ON_MATRIX, m, objects, references,
                                        NX_SKET_PLANE_AS_MATRIX, &s),
                  0);
        EXPECT_EQ(UF_SKET_add_objects(s, static_cast<int>(members.size()), members.data()), 0);
        EXPECT_EQ(UF_SKET_terminate_sketch(), 0);
        return s;
    }
    // A custom symbol of the components, lettered (1.0, 0.5, 0.0), with that many leaders.
    tag_t symbol(const std::vector<tag_t>& components, int leaders = 0)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_user_defined_subtype, &t),
                  0);
        Nx_Builder_Bag b;
        b.kind = NX_BUILDER_BAG_CUSTOM_SYMBOL;
        b.text_colour[0] = 1.0;
        b.text_colour[1] = 0.5;
        b.text_size = 3.5;
        for (int k = 0; k < leaders; ++k) {
            Nx_Leader_Bag l;
            l.arrow[0] = -5 - k;
            l.arrow[1] = -5;
            l.stub_size = 2;
            b.leaders.push_back(l);
        }
        EXPECT_EQ(nx_set_builder_bag(t, b), 0);
        EXPECT_EQ(nx_set_custom_symbol_components(t, components), 0);
        return t;
    }
    // The objects of the type the work part's cycle gives.
    int in_part(int type)
    {
        int n = 0;
        tag_t o = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, type, &o) == 0 && o != NULL_TAG) ++n;
        return n;
    }
    std::vector<int> part_objects()
    {
        return {in_part(UF_line_type), in_part(UF_circle_type), in_part(UF_conic_type),
                in_part(UF_drafting_entity_type)};
    }

    struct Run {
        int result = -1;
        std::string log, out, journal;
    };
    Run run(const Form& form, tag_t t, GCO_Dimension2* d)
    {
        Run r;
        gco_id_ = kEntry;
        // As the drafting aid reader leaves it: the slot named by the annotation.
        model_.slot(kEntry).he_id = static_cast<int32_t>(t);
        nx_journal_clear();
        r.out = quillon_test::stdout_of([&] {
            r.log = messages([&] { r.result = form.reader(t, d, model_.slots(), &gco_id_); });
        });
        r.journal = nx_journal_text();
        return r;
    }
    // What a read leaves of the NX session: no undo mark, no builder.
    static void expect_session_given_back(const Run& r, const char* form)
    {
        EXPECT_TRUE(NXOpen::Session::GetSession()->UndoMarkNames().empty()) << form;
        EXPECT_EQ(occurrences(r.journal, "NXOpen::Builder::Destroy"), 2) << form << r.journal;
    }
    static int occurrences(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    static int count_of(const GCO_Dimension2* d, int sub_type)
    {
        int n = 0;
        for (int k = 0; k < d->ngraphics; ++k) n += d->graphics[k]->sub_type == sub_type;
        return n;
    }

    Model model_{kCapacity};
    int gco_id_ = kEntry;
};

// ---- what is no custom symbol

TEST_F(Custom_Symbols, ATagThatIsNoCustomSymbolReadsNothingAndSetsNoMark)
{
    const double origin[3] = {1, 2, 0};
    const tag_t plain_label = label(origin);
    for (const Form& f : FORMS) {
        for (const tag_t t : {plain_label, static_cast<tag_t>(77)}) {
            GCO_Dimension2* d = fresh_record();
            nx_reader_environment.routine_tracing = true;
            const Run r = run(f, t, d);
            nx_reader_environment.routine_tracing = false;
            EXPECT_EQ(r.result, 0) << f.name;
            EXPECT_EQ(gco_id_, kEntry) << f.name;
            EXPECT_EQ(d->ngraphics, 0) << f.name;
            EXPECT_EQ(d->text[0]->stxt[0]->params.colour, kOldColour) << f.name;
            EXPECT_FALSE(has(r.journal, "SetUndoMark")) << f.name << r.journal;
            EXPECT_FALSE(has(r.journal, "CreatePmiCustomSymbolBuilder")) << f.name;
            EXPECT_EQ(r.out, "") << f.name;
            EXPECT_TRUE(has(r.log, std::string("DEBG : Begin ") + f.name + "\n")) << r.log;
            EXPECT_TRUE(has(r.log, std::string("DEBG : End ") + f.name + " [0]\n")) << r.log;
            EXPECT_EQ(run_status.read_status, RUN_STATUS_OK) << f.name;
        }
    }
}

// ---- the smash read in each form

// A line, an arc and an ellipse in the plane of the record: the plane form draws the line and the
// arc and passes the conic over; the pcurve form makes a pcurve entity of each after the record.
TEST_F(Custom_Symbols, EachFormReadsTheSmashedCurvesAndGivesThePartBack)
{
    const tag_t t = symbol({line(0, 0, 10, 0), arc(5, 5, 2), ellipse()}, 1);
    const std::vector<int> before = part_objects();
    for (const Form& f : FORMS) {
        GCO_Dimension2* d = fresh_record();
        const Run r = run(f, t, d);
        EXPECT_EQ(r.result, 0) << f.name;
        EXPECT_EQ(r.out, "") << f.name;
        EXPECT_TRUE(
            has(r.log, "INFO : RGB text colour (1.000000 0.500000 0.000000), gco_colour = " +
                           std::to_string(kLetteringColour) + ")\n"))
            << r.log;
        EXPECT_TRUE(has(r.log, "INFO : No of smashed objects = 3\n")) << r.log;
        for (int b = 0; b < d->ntext; ++b)
            for (int k = 0; k < d->text[b]->nstxt; ++k)
                EXPECT_EQ(d->text[b]->stxt[k]->params.colour, kLetteringColour) << f.name;
        EXPECT_TRUE(has(r.journal, std::string("\"") + f.mark + "\"")) << r.journal;
        expect_session_given_back(r, f.name);
        EXPECT_EQ(part_objects(), before) << f.name;
        EXPECT_EQ(run_status.read_status, RUN_STATUS_OK) << f.name;
    }
}

TEST_F(Custom_Symbols, ThePlaneFormDrawsLinesAndArcsAndPassesConicsOver)
{
    const tag_t l = line(0, 0, 10, 0);
    const tag_t t = symbol({l, arc(5, 5, 2), ellipse()}, 1);
    GCO_Dimension2* d = record();
    const Run r = run(PLANE, t, d);
    // The first smashed object is the line: type 3, subtype 0, in the line's colour.
    EXPECT_TRUE(has(r.log, "INFO : Object 0, Tag ")) << r.log;
    EXPECT_TRUE(has(r.log, " is type, subtype 3 0 colour ")) << r.log;
    EXPECT_TRUE(has(r.log, "INFO : Smash entities type 6 not currently supported\n")) << r.log;
    ASSERT_EQ(d->ngraphics, 2); // the plane form reads no leaders
    const GCO_Dim2_Graphics& g0 = *d->graphics[0];
    EXPECT_EQ(g0.sub_type, DIM2_GEOM_LINE);
    EXPECT_NEAR(g0.dim_graphics.dim_line.start.x, 0, kEps);
    EXPECT_NEAR(g0.dim_graphics.dim_line.end.x, 10, kEps);
    const GCO_Dim2_Graphics& g1 = *d->graphics[1];
    EXPECT_EQ(g1.sub_type, DIM2_GEOM_ARC);
    EXPECT_NEAR(g1.dim_graphics.dim_arc.origin.x, 5, kEps);
    EXPECT_NEAR(g1.dim_graphics.dim_arc.origin.y, 5, kEps);
    EXPECT_NEAR(g1.dim_graphics.dim_arc.radius, 2, kEps);
    EXPECT_EQ(gco_id_, kEntry); // nothing stored in the model
}

TEST_F(Custom_Symbols, ThePcurveFormMakesAnEntityOfEachCurveAndReadsTheLeaders)
{
    const tag_t t = symbol({line(0, 0, 10, 0), arc(5, 5, 2), ellipse()}, 2);
    GCO_Dimension2* d = record();
    const Run r = run(PCURVES, t, d);
    EXPECT_TRUE(has(r.log, "is type, subtype 6, ")) << r.log;
    EXPECT_FALSE(has(r.log, "not currently supported")) << r.log;
    // Three pcurve graphics, the conic's among them, referencing the slots after the record.
    ASSERT_EQ(count_of(d, DIM2_GEOM_PCURVE), 3) << r.log;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(d->graphics[k]->dim_graphics.dim_pcurve, kEntry + 1 + k);
        ASSERT_NE(model_.slot(kEntry + 1 + k).header, nullptr);
        EXPECT_EQ(model_.slot(kEntry + 1 + k).header->usage, 'g');
    }
    // The last one holds an entity: the index goes one past it.
    EXPECT_EQ(gco_id_, kEntry + 4);
    // The leaders drawn against the entry slot, which holds the record.
    EXPECT_EQ(model_.slot(kEntry).entity, d);
    EXPECT_GT(d->ngraphics, 3);
}

// A sketch goes to the sketch adder of the form: its line a line graphic in the plane, or a
// pcurve entity after the record.
TEST_F(Custom_Symbols, ASketchIsDrawnByTheSketchAdderOfEachForm)
{
    const tag_t t = symbol({sketch("CUSTOM", {line(0, 0, 4, 0)})});
    for (const Form& f : FORMS) {
        GCO_Dimension2* d = fresh_record();
        const Run r = run(f, t, d);
        EXPECT_TRUE(has(r.journal, "UF_SKET_ask_geoms_of_sketch")) << f.name;
        ASSERT_EQ(d->ngraphics, 1) << f.name << r.log;
        if (f.pcurves) {
            EXPECT_EQ(d->graphics[0]->sub_type, DIM2_GEOM_PCURVE);
            EXPECT_EQ(d->graphics[0]->dim_graphics.dim_pcurve, kEntry + 1);
            EXPECT_EQ(gco_id_, kEntry + 2);
        } else {
            EXPECT_EQ(d->graphics[0]->sub_type, DIM2_GEOM_LINE);
            EXPECT_NEAR(d->graphics[0]->dim_graphics.dim_line.end.x, 4, kEps);
        }
        expect_session_given_back(r, f.name);
    }
}

TEST_F(Custom_Symbols, ASymbolWithoutLeadersStillLeavesTheRecordInTheEntrySlot)
{
    const tag_t t = symbol({line(0, 0, 10, 0)});
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* b = add_block(d, 0, 0, 0);
    add_subtext(b, {'C'});
    model_.add(GCO_DIMENSION2, nullptr);
    const Run r = run(PCURVES, t, d);
    EXPECT_EQ(model_.slot(kEntry).entity, d);
    EXPECT_EQ(d->ngraphics, 1) << r.log;
    EXPECT_EQ(gco_id_, kEntry + 2);
}

// Without a text block the colour goes nowhere and the plane-form adders draw nothing; a first
// block without sub-texts takes no colour, yet gives the plane. The read gives the part back.
TEST_F(Custom_Symbols, ARecordWithoutTextsTakesNoColourAndNoPlaneGraphics)
{
    const tag_t t = symbol({line(0, 0, 10, 0), arc(5, 5, 2)});
    for (const int blocks : {0, 1}) {
        fresh_record();
        auto* d = model_.record<GCO_Dimension2>(kEntry);
        free_dimension2(&d);
        d = create_dimension2(0);
        for (int k = 0; k < blocks; ++k) add_block(d, 0, 0, 0);
        model_.slot(kEntry).entity = d;
        const Run r = run(PLANE, t, d);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(d->ngraphics, 2 * blocks) << r.log;
        EXPECT_EQ(has(r.log, "ERROR: Can't add line to dim2 - no text (orient)\n"), blocks == 0)
            << r.log;
        EXPECT_EQ(has(r.log, "ERROR: Can't add arc to dim2 - no text (orient)\n"), blocks == 0)
            << r.log;
        expect_session_given_back(r, "no text");
    }
}

TEST_F(Custom_Symbols, AnInvalidSmashIsReportedAndThePcurveFormStillReadsTheLeaders)
{
    const tag_t t = symbol({line(0, 0, 10, 0)}, 1);
    ASSERT_EQ(nx_set_custom_symbol_smashable(t, false), 0);
    for (const Form& f : FORMS) {
        GCO_Dimension2* d = fresh_record();
        run_status.read_status = RUN_STATUS_OK;
        const Run r = run(f, t, d);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(has(r.log, "INFO : Custom symbol (Tag " + std::to_string(t) +
                                   ") cannot be smashed (invalid)\n"))
            << r.log;
        EXPECT_FALSE(has(r.log, "No of smashed objects")) << r.log;
        EXPECT_FALSE(has(r.journal, "NXOpen::Builder::Commit")) << r.journal;
        EXPECT_EQ(count_of(d, DIM2_GEOM_PCURVE), 0) << f.name;
        EXPECT_EQ(count_of(d, DIM2_GEOM_LINE) > 0, f.pcurves) << f.name; // the leader's lines
        EXPECT_EQ(d->text[0]->stxt[0]->params.colour, kLetteringColour) << f.name;
        // The symbol's geometry is lost: the run says so.
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << f.name;
        expect_session_given_back(r, f.name);
    }
}

// An object whose type NX cannot give is passed over, the others read; its display properties
// failing are reported only with the debug setting.
TEST_F(Custom_Symbols, AnObjectNxCannotTypeIsPassedOver)
{
    const tag_t t = symbol({line(0, 0, 10, 0), line(0, 1, 10, 1)});
    // The type query the reader makes of the first smashed object: the first after the smash's
    // objects are taken.
    const Run dry = run(PLANE, t, fresh_record());
    const std::string before = dry.journal.substr(0, dry.journal.find("GetCommittedObjects"));
    const std::string fault =
        "UF_OBJ_ask_type_and_subtype=ifail:" + std::to_string(NX_status_bad_tag) + "@" +
        std::to_string(occurrences(before, "UF_OBJ_ask_type_and_subtype") + 1);
    GCO_Dimension2* d = fresh_record();
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
    const Run r = run(PLANE, t, d);
    EXPECT_TRUE(has(r.log, "ERROR : UF_OBJ_ask_type_and_subtype")) << r.log;
    EXPECT_FALSE(has(r.log, "INFO : Object 0,")) << r.log;
    ASSERT_EQ(d->ngraphics, 1) << r.log;
    EXPECT_NEAR(d->graphics[0]->dim_graphics.dim_line.start.y, 1, kEps);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Custom_Symbols, DisplayPropertiesFailingAreReportedOnlyWithDebug)
{
    const tag_t t = symbol({line(0, 0, 10, 0)});
    for (const bool debug : {false, true}) {
        GCO_Dimension2* d = fresh_record();
        nx_reader_environment.debug = debug;
        const std::string fault =
            "UF_OBJ_ask_display_properties=ifail:" + std::to_string(NX_status_bad_tag) + "@1";
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        const Run r = run(PLANE, t, d);
        nx_clear_faults();
        EXPECT_FALSE(has(r.log, " is type, subtype 3 0 colour")) << r.log;
        EXPECT_EQ(has(r.log, "ERROR : UF_OBJ_ask_display_properties"), debug) << r.log;
        EXPECT_EQ(d->ngraphics, 1) << debug;
    }
}

// ---- smashed drafting aids

// The shift of an aid's strokes: S = T (A' O) - O, none when A is within 0.2 of T everywhere.
struct Shift_Case {
    const char* name;
    const double* plane; // T, rows
    const double* aid;   // A, rows
    bool moved;
    double sx, sy;
};
constexpr double kNear[9] = {0.995004165, 0.099833417, 0, -0.099833417, 0.995004165, 0, 0, 0, 1};
const Shift_Case SHIFTS[] = {
    // O = (10, 20, 0): A' O = (-20, 10, 0) in the model's plane.
    {"aid turned", kIdentity, kQuarter, true, -30, -10},
    // T O = (20, -10, 0).
    {"plane turned", kQuarter, kIdentity, true, 10, -30},
    // orient (T's transpose) equals A, yet the two face different ways: A' O = (20, -10, 0),
    // T (A' O) = (-10, -20, 0).
    {"orient equals the aid's matrix", kQuarter, kBackQuarter, true, -20, -40},
    {"a tenth of a radian off", kNear, kIdentity, false, 0, 0},
    {"the same", kQuarter, kQuarter, false, 0, 0},
};

Mat3 rows_of(const double m[9])
{
    Mat3 r;
    for (int i = 0; i < 9; ++i) r.m[i / 3][i % 3] = m[i];
    return r;
}

TEST(Custom_Aid_Shift, ByThePlaneAndTheAidsMatrix)
{
    for (const Shift_Case& c : SHIFTS) {
        Vec3 s{99, 99, 99};
        EXPECT_EQ(custom_aid_shift(rows_of(c.plane), rows_of(c.aid), {10, 20, 0}, &s), c.moved)
            << c.name;
        EXPECT_NEAR(s.x, c.moved ? c.sx : 99, kEps) << c.name;
        EXPECT_NEAR(s.y, c.moved ? c.sy : 99, kEps) << c.name;
        EXPECT_NEAR(s.z, c.moved ? 0 : 99, kEps) << c.name;
    }
}

// A symbol of a line and a label (origin O = (10, 20, 0), in the model's plane: A = I); the
// graphics of a read of it into a record in the plane of the rows plane.
class Custom_Aids : public Custom_Symbols {
protected:
    struct Read {
        std::vector<GCO_Dim2_Graphics> graphics;
        std::string log;
    };
    Read read(const Form& f, const double plane[9], int orient_in_view)
    {
        const double origin[3] = {10, 20, 0};
        const tag_t t = symbol({line(0, 0, 10, 0), label(origin)});
        GCO_Dimension2* d = fresh_record(orient_of(plane));
        addin_options.view.orient_pmi_in_view = orient_in_view;
        const double box[8] = {0, 0, 8, 0, 0, 3, 8, 3};
        EXPECT_EQ(set_dim_extents_attribute(model_.slots(), kEntry, box), 0);
        const Run r = run(f, t, d);
        Read out;
        for (int k = 0; k < d->ngraphics; ++k) out.graphics.push_back(*d->graphics[k]);
        out.log = r.log;
        expect_session_given_back(r, f.name);
        return out;
    }
    // Each graphic of turned as in plain, but from the aid's first one on moved by (sx, sy).
    static void expect_moved(const Read& plain, const Read& turned, int first, double sx, double sy)
    {
        ASSERT_EQ(plain.graphics.size(), turned.graphics.size());
        ASSERT_GT(plain.graphics.size(), static_cast<size_t>(first));
        for (size_t k = 0; k < plain.graphics.size(); ++k) {
            const double dx = k < static_cast<size_t>(first) ? 0 : sx;
            const double dy = k < static_cast<size_t>(first) ? 0 : sy;
            const GCO_Dim2_Graphics& a = plain.graphics[k];
            const GCO_Dim2_Graphics& b = turned.graphics[k];
            ASSERT_EQ(a.sub_type, b.sub_type) << k;
            if (a.sub_type == DIM2_GEOM_LINE) {
                const Dim2_Line &la = a.dim_graphics.dim_line, &lb = b.dim_graphics.dim_line;
                EXPECT_NEAR(lb.start.x, la.start.x + dx, kEps) << k;
                EXPECT_NEAR(lb.start.y, la.start.y + dy, kEps) << k;
                EXPECT_NEAR(lb.end.x, la.end.x + dx, kEps) << k;
                EXPECT_NEAR(lb.end.y, la.end.y + dy, kEps) << k;
            } else if (a.sub_type == DIM2_GEOM_ARC) {
                EXPECT_NEAR(b.dim_graphics.dim_arc.origin.x, a.dim_graphics.dim_arc.origin.x + dx,
                            kEps)
                    << k;
                EXPECT_NEAR(b.dim_graphics.dim_arc.origin.y, a.dim_graphics.dim_arc.origin.y + dy,
                            kEps)
                    << k;
            }
        }
    }
};

// The record's plane turned a quarter about Z against the label's: S = (10, -30, 0). Only the
// label's strokes move; the line smashed before it stays where it was drawn.
TEST_F(Custom_Aids, AnAidTurnedAgainstThePlaneHasOnlyItsOwnStrokesMovedByS)
{
    for (const Form& f : FORMS) {
        const Read plain = read(f, kQuarter, 0);
        const Read turned = read(f, kQuarter, 1);
        expect_moved(plain, turned, 1, 10, -30);
        EXPECT_TRUE(has(turned.log, "INFO : Custom tag origin - (orig) (10.000000 20.000000 "
                                    "0.000000)\n"))
            << turned.log;
        EXPECT_TRUE(has(turned.log, " matrix :\n1.000000 0.000000 0.000000\n0.000000 1.000000 "
                                    "0.000000\n0.000000 0.000000 1.000000\n"))
            << turned.log;
        EXPECT_EQ(has(turned.log, "INFO : Org shift"), f.pcurves) << turned.log;
    }
}

// The pcurve form's diagnostics of a turned aid: the axes' angles, the flips they show, the text
// box offset (8 by 3) that goes with them, then S and what the aid added.
struct Turn_Case {
    const char* name;
    const double* plane;
    const char* angles;
    const char* flips;
    const char* offset;
    const char* shift;
};
// Half a turn about X: Y and Z reversed.
constexpr double kUpsideDown[9] = {1, 0, 0, 0, -1, 0, 0, 0, -1};
const Turn_Case TURNS[] = {
    {"quarter about Z", kQuarter, "1.570796 1.570796 0.000000", "xflip = 1, yflip = 0",
     "8.000000 0.000000 0.000000", "10.000000 -30.000000 0.000000"},
    {"half about X", kUpsideDown, "0.000000 3.141593 3.141593", "xflip = 0, yflip = 1",
     "0.000000 -3.000000 0.000000", "0.000000 -40.000000 0.000000"},
};

TEST_F(Custom_Aids, ThePcurveFormLogsTheTurnOfTheAid)
{
    for (const Turn_Case& c : TURNS) {
        const Read turned = read(PCURVES, c.plane, 1);
        const std::string& log = turned.log;
        EXPECT_TRUE(has(log, "INFO : dim_extents => box length = 8.000000, box_height = "
                             "3.000000\n"))
            << log;
        EXPECT_TRUE(
            has(log, std::string("INFO : Ann-View Vector angle diff (X Y Z) = ") + c.angles + "\n"))
            << c.name << log;
        EXPECT_TRUE(has(log, std::string("INFO : ") + c.flips + "\n")) << c.name << log;
        EXPECT_TRUE(has(log, std::string("INFO : Org shift ") + c.offset + "\n")) << c.name << log;
        EXPECT_TRUE(has(log, std::string("INFO : Org shift ") + c.shift + "\n")) << c.name << log;
        const int added = static_cast<int>(turned.graphics.size()) - 1;
        EXPECT_TRUE(has(
            log, "INFO : No of graphics added from exploded draft aid = " + std::to_string(added) +
                     " (1 - " + std::to_string(added + 1) + ")\n"))
            << log;
    }
}

// Within 0.2 of the plane in every element (a turn of 0.1 about Z), or with the setting off, an
// aid is drawn as it strokes.
TEST_F(Custom_Aids, AnAidInThePlaneOrWithTheSettingOffIsNotMoved)
{
    for (const Form& f : FORMS) {
        expect_moved(read(f, kNear, 0), read(f, kNear, 1), 1, 0, 0);
        EXPECT_FALSE(has(read(f, kNear, 1).log, "Org shift")) << f.name;
        EXPECT_FALSE(has(read(f, kQuarter, 0).log, "Org shift")) << f.name;
    }
}

// Without the aid's origin or matrix there is no shift to know: the aid is drawn as it strokes,
// the failure reported.
TEST_F(Custom_Aids, AnAidWhoseFrameNxCannotGiveIsNotMoved)
{
    for (const char* call : {"UF_DRF_ask_origin", "UF_CSYS_ask_matrix_of_object"}) {
        const Read plain = read(PLANE, kQuarter, 0);
        const std::string fault =
            std::string(call) + "=ifail:" + std::to_string(NX_status_bad_tag) + "@1";
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        const Read turned = read(PLANE, kQuarter, 1);
        nx_clear_faults();
        expect_moved(plain, turned, 1, 0, 0);
        EXPECT_TRUE(has(turned.log, std::string("ERROR : ") + call)) << turned.log;
    }
}

// ---- NX exceptions

struct Fault_Case {
    const char* name;
    const char* fault; // the call that throws, its first use
    bool pcurves_only;
};
const Fault_Case FAULTS[] = {
    // After the commit: the smash is in the part.
    {"committed objects", "NXOpen::Builder::GetCommittedObjects", false},
    {"leaders", "NXOpen::Annotations::LeaderBuilder::Leaders", true},
    // Before the smash: the symbol builder alone.
    {"lettering", "NXOpen::Annotations::LetteringStyleBuilder::GeneralTextColor", false},
};

// An NX exception anywhere in the read is written and ends it, yet the smash is undone and both
// builders destroyed: the part holds none of the smashed objects and no undo mark is left.
TEST_F(Custom_Symbols, AfterAnExceptionTheSmashIsUndoneAndTheBuildersDestroyed)
{
    const tag_t t = symbol({line(0, 0, 10, 0), arc(5, 5, 2)}, 1);
    const std::vector<int> before = part_objects();
    for (const Fault_Case& c : FAULTS) {
        for (const Form& f : FORMS) {
            if (c.pcurves_only && !f.pcurves) continue;
            GCO_Dimension2* d = fresh_record();
            run_status.read_status = RUN_STATUS_OK;
            const std::string fault =
                std::string(c.fault) + "=ifail:" + std::to_string(NX_status_bad_value) + "@1";
            ASSERT_EQ(nx_inject_faults(fault.c_str()), 0) << fault;
            const Run r = run(f, t, d);
            nx_clear_faults();
            EXPECT_EQ(r.result, 0);
            EXPECT_TRUE(has(r.out, "ERROR : Exception thrown in 'get_custom_data' for tag " +
                                       std::to_string(t) + " Message : "))
                << c.name << " " << f.name << r.out;
            EXPECT_TRUE(has(r.out, " Code : " + std::to_string(NX_status_bad_value) + "\n"))
                << r.out;
            EXPECT_EQ(part_objects(), before) << c.name << " " << f.name;
            const int made = c.pcurves_only || std::string(c.name) != "lettering" ? 2 : 1;
            EXPECT_TRUE(NXOpen::Session::GetSession()->UndoMarkNames().empty()) << c.name;
            EXPECT_EQ(occurrences(r.journal, "NXOpen::Builder::Destroy"), made)
                << c.name << " " << f.name << r.journal;
            EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << c.name;
        }
    }
}

// Any other exception is written without a line end, and gives the part back alike.
TEST_F(Custom_Symbols, AnyOtherExceptionIsWrittenAndThePartGivenBack)
{
    const tag_t t = symbol({line(0, 0, 10, 0)});
    const std::vector<int> before = part_objects();
    for (const Form& f : FORMS) {
        GCO_Dimension2* d = fresh_record();
        ASSERT_EQ(nx_inject_faults("NXOpen::Builder::GetCommittedObjects=text:broken@1"), 0);
        const Run r = run(f, t, d);
        nx_clear_faults();
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.out, "ERROR : Unknown Exception thrown for Custom PMI Tag " + std::to_string(t))
            << f.name;
        EXPECT_EQ(part_objects(), before) << f.name;
        expect_session_given_back(r, f.name);
        EXPECT_EQ(d->ngraphics, 0) << f.name;
    }
}

// ---- arguments

TEST_F(Custom_Symbols, NoRecordOrNoEntityIndexReadsNothing)
{
    const tag_t t = symbol({line(0, 0, 10, 0)});
    GCO_Dimension2* d = record();
    int outside = kCapacity;
    struct Case {
        const char* name;
        Reader reader;
        GCO_Dimension2* record;
        GCO_Data* slots;
        int* gco_id;
    };
    const Case cases[] = {
        {"plane without record", get_custom_data, nullptr, model_.slots(), &gco_id_},
        {"pcurves without record", get_custom_data_pcurves, nullptr, model_.slots(), &gco_id_},
        {"pcurves without slots", get_custom_data_pcurves, d, nullptr, &gco_id_},
        {"pcurves without index", get_custom_data_pcurves, d, model_.slots(), nullptr},
        {"pcurves outside the block", get_custom_data_pcurves, d, model_.slots(), &outside},
    };
    for (const Case& c : cases) {
        run_status.read_status = RUN_STATUS_OK;
        nx_journal_clear();
        const std::string log =
            messages([&] { EXPECT_EQ(c.reader(t, c.record, c.slots, c.gco_id), 0) << c.name; });
        EXPECT_TRUE(has(log, "ERROR : ")) << c.name << log;
        EXPECT_FALSE(has(nx_journal_text(), "SetUndoMark")) << c.name;
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << c.name;
    }
    EXPECT_EQ(d->ngraphics, 0);
}

} // namespace
