// The surface finish reader on smart model instances made with the stand-in: a material
// modifier's value and tolerances with every NX tolerance type, what keeps the record's value as
// it was (other finish types, no E text, no tolerance type), the lettering and leaders of the
// frame, the symbol drawn after them unless PMI is stroked, NX and other exceptions ending the
// read without a symbol, and the whole path from the smart model instance reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/stroke_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/notes/pmi_note_readers.h"
#include "nx/read/notes/surface_finish_graphics.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::add_block;
using quillon_test::add_subtext;
using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr int kId = 3;
constexpr int kSurfaceFinishType = 9;
constexpr int kOrange = 255 * 65536 + 127 * 256; // (1.0, 0.5, 0.0)
constexpr double kTol = 1e-6;

Nx_Surface_Finish_Bag finish(int type, const std::string& e, int tolerance_type)
{
    Nx_Surface_Finish_Bag f;
    f.tolerance = 0.1;
    f.lower_tolerance = 0.05;
    f.finish = type;
    f.e = e;
    f.tolerance_type = tolerance_type;
    f.tolerance_precision = 2;
    return f;
}

class Surface_Finish_Reader : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        ASSERT_EQ(UF_PART_set_display_part(part_), 0);
        nx_reader_state.initial_capacity = 16;
        run_status.read_status = RUN_STATUS_OK;
        pmi_stroke_settings.stroke = 0;
    }
    void TearDown() override
    {
        for (int id = 0; id < model_.block.num_ents; ++id) {
            auto* d = model_.record<GCO_Dimension2>(id);
            if (d != nullptr) free_dimension2(&d);
            model_.slot(id).entity = nullptr;
        }
        gco_fail_allocations_after(-1);
        nx_clear_faults();
        pmi_stroke_settings.stroke = 0;
        run_status.read_status = RUN_STATUS_OK;
        Reader_Filter_Test::TearDown();
    }

    // A surface finish symbol (a smart model instance of type 9) whose builder shows the
    // lettering (1.0, 0.5, 0.0) of the size, the leaders and the finish values.
    tag_t symbol(const Nx_Surface_Finish_Bag& values, int leaders = 1, double size = 2.0,
                 int type = kSurfaceFinishType)
    {
        Nx_Smart_Instance_Spec s;
        s.record.type = type;
        s.attributes = {{type, "Surface Finish", "SF", {}, {{"T0", {"Ra"}}}}};
        s.origin[0] = 10;
        s.origin[1] = 20;
        s.lines = {"Ra"};
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_smart_model_instance(s, &t), 0);
        Nx_Builder_Bag b;
        b.kind = NX_BUILDER_BAG_NOTE;
        b.text_colour[0] = 1.0;
        b.text_colour[1] = 0.5;
        b.text_colour[2] = 0.0;
        b.text_size = size;
        for (int k = 0; k < leaders; ++k) {
            Nx_Leader_Bag l;
            l.arrow[0] = -5 - k;
            l.arrow[1] = -5;
            b.leaders.push_back(l);
        }
        b.finish = values;
        EXPECT_EQ(nx_set_builder_bag(t, b), 0);
        return t;
    }
    // The roughness record of slot kId as the smart reader leaves it: one text at (10, 20, 0)
    // with seven sub-texts of height and width 1 (slot 4 holds "N8", the others are empty).
    GCO_Dimension2* record(tag_t t, int code = 12, int dim_type = DIM2_KIND_ROUGHNESS)
    {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_BLANK_STYLED);
        d->dim_type = dim_type;
        d->sub_type = code;
        Gco_char_block2* b = add_block(d, 10, 20, 0);
        for (int k = 0; k < SURFACE_FINISH_SLOTS; ++k) {
            GCO_Dim2_Subtext* s = k == 4 ? add_subtext(b, {'N', '8'}) : add_subtext(b, {});
            s->params.height = s->params.width = 1;
            s->params.colour = 5;
        }
        while (model_.block.num_ents < kId) model_.add(GCO_DIMENSION2, nullptr);
        model_.add(GCO_DIMENSION2, d, GCO_REALM_MODEL, 0, static_cast<int>(t));
        return d;
    }
    void clear_slot()
    {
        GCO_Data& slot = model_.slot(kId);
        auto* d = static_cast<GCO_Dimension2*>(slot.entity);
        if (d != nullptr) free_dimension2(&d);
        slot.entity = nullptr;
        if (slot.attributes != nullptr) free_attributes(&slot.attributes);
        if (slot.header != nullptr) free_entity_header(&slot.header);
        model_.block.num_ents = kId;
    }
    struct Run {
        int result = -1;
        std::string log, out;
    };
    Run run(tag_t t, int* counter)
    {
        Run r;
        r.out = quillon_test::stdout_of([&] {
            r.log = messages(
                [&] { r.result = get_pmi_surface_finish_data(t, model_.slots(), counter); });
        });
        return r;
    }
    Run run(tag_t t)
    {
        counter_ = kId;
        return run(t, &counter_);
    }
    GCO_Dimension2* rec() { return model_.record<GCO_Dimension2>(kId); }
    GCO_Dim2_Value_Format* format() { return rec()->appearance->first_value; }
    int symbol_lines()
    {
        int n = 0;
        for (int k = 0; k < rec()->ngraphics; ++k)
            n += rec()->graphics[k]->type == DIM2_ROLE_SYMBOL;
        return n;
    }

    Model model_{16};
    int counter_ = kId;
};

// --- The value of a material modifier.

// Finish 3, an E text reading 0.8, tolerance type 1: value 0.8 shown as a decimal with its
// "(+-TOL)" tolerance after it, the builder's tolerances and precision.
TEST_F(Surface_Finish_Reader, AMaterialModifierShowsItsEValueWithItsTolerance)
{
    const tag_t t = symbol(finish(3, "0.8", 1));
    record(t);
    nx_journal_clear();
    const Run r = run(t);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out, "");
    GCO_Dimension2* d = rec();
    ASSERT_EQ(d->nvals, 1);
    EXPECT_DOUBLE_EQ(d->value[0], 0.8);
    EXPECT_DOUBLE_EQ(d->upper_tol_value[0], 0.1);
    EXPECT_DOUBLE_EQ(d->lower_tol_value[0], 0.05);
    EXPECT_EQ(format()->value_show, DIM2_VALUE_SHOW_DECIMAL);
    EXPECT_EQ(format()->tolerance_show, DRAFT_YES);
    EXPECT_EQ(format()->tolerance_type, TOL_TYPE_PLUS_MINUS);
    EXPECT_EQ(format()->tolerance_site, DIM2_TOLERANCE_SITE_AFTER);
    EXPECT_EQ(format()->toler_precision, 2);
    const std::string journal = nx_journal_text();
    EXPECT_TRUE(has(journal, "NXOpen::Annotations::SurfaceFinishBuilder::ToleranceType"));
    EXPECT_TRUE(has(journal, "NXOpen::Builder::Destroy"));
    EXPECT_FALSE(has(journal, "NXOpen::Builder::Commit"));
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

// Every NX tolerance type of the three modifier finishes: the eight known ones shown as their
// dimension tolerance; any other keeps the value and tolerances but shows neither, with its line.
TEST_F(Surface_Finish_Reader, EveryToleranceTypeIsShownAsItsRowSays)
{
    struct Case {
        int finish, nx_type;
        int tolerance_type; // -1: not shown
    };
    const Case cases[] = {
        {3, 1, TOL_TYPE_PLUS_MINUS},
        {4, 2, TOL_TYPE_UPPER_OVER_LOWER},
        {5, 3, TOL_TYPE_UPPER_OVER_ZERO},
        {3, 4, TOL_TYPE_ZERO_OVER_LOWER},
        {4, 5, TOL_TYPE_LIMITS_HIGH_OVER_LOW},
        {5, 6, TOL_TYPE_LIMITS_LOW_OVER_HIGH},
        {3, 7, TOL_TYPE_LIMITS_HIGH_LOW},
        {4, 8, TOL_TYPE_LIMITS_LOW_HIGH},
        {5, 9, -1},
        {3, -2, -1},
    };
    const std::string unsupported = "INFO : This Tolerance type for Material Modifier surface "
                                    "finish types currently not supported\n";
    for (const Case& c : cases) {
        SCOPED_TRACE("finish " + std::to_string(c.finish) + " type " + std::to_string(c.nx_type));
        const tag_t t = symbol(finish(c.finish, "1.6Ra", c.nx_type));
        record(t);
        const Run r = run(t);
        ASSERT_EQ(rec()->nvals, 1);
        EXPECT_DOUBLE_EQ(rec()->value[0], 1.6);
        EXPECT_DOUBLE_EQ(rec()->upper_tol_value[0], 0.1);
        EXPECT_EQ(format()->toler_precision, 2);
        EXPECT_EQ(format()->tolerance_site, DIM2_TOLERANCE_SITE_AFTER);
        if (c.tolerance_type < 0) {
            EXPECT_EQ(format()->value_show, DIM2_VALUE_SHOW_NONE);
            EXPECT_EQ(format()->tolerance_show, DRAFT_NO);
            EXPECT_TRUE(has(r.log, unsupported)) << r.log;
        } else {
            EXPECT_EQ(format()->value_show, DIM2_VALUE_SHOW_DECIMAL);
            EXPECT_EQ(format()->tolerance_show, DRAFT_YES);
            EXPECT_EQ(format()->tolerance_type, c.tolerance_type);
            EXPECT_FALSE(has(r.log, unsupported));
        }
        clear_slot();
    }
}

// Another finish type, an empty E text or tolerance type 0: no value, and NX is asked no more
// than it takes to know it.
TEST_F(Surface_Finish_Reader, WithoutAModifierValueTheRecordKeepsItsOwn)
{
    struct Case {
        const char* what;
        Nx_Surface_Finish_Bag values;
        bool asks_e, asks_type, asks_precision;
    };
    const Case cases[] = {
        {"finish 2", finish(2, "0.8", 1), false, false, false},
        {"finish 6", finish(6, "0.8", 1), false, false, false},
        {"finish 0", finish(0, "0.8", 1), false, false, false},
        {"no E text", finish(3, "", 1), true, false, false},
        {"tolerance type 0", finish(4, "0.8", 0), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t t = symbol(c.values);
        record(t);
        nx_journal_clear();
        const Run r = run(t);
        EXPECT_EQ(rec()->nvals, 0);
        EXPECT_EQ(rec()->value, nullptr);
        EXPECT_EQ(format()->tolerance_show, ' '); // the blank format as it was
        const std::string journal = nx_journal_text();
        EXPECT_TRUE(has(journal, "NXOpen::Annotations::SurfaceFinishBuilder::Finish"));
        EXPECT_EQ(has(journal, "NXOpen::Annotations::SurfaceFinishBuilder::E"), c.asks_e);
        EXPECT_EQ(has(journal, "NXOpen::Annotations::SurfaceFinishBuilder::ToleranceType"),
                  c.asks_type);
        EXPECT_EQ(has(journal, "ToleranceValuePrecision"), c.asks_precision);
        EXPECT_EQ(symbol_lines(), 4); // the symbol is drawn all the same
        clear_slot();
    }
}

// An E text without a leading number is the value 0; a record without an appearance gets one.
TEST_F(Surface_Finish_Reader, AnEWithoutANumberIsZeroAndAnAppearanceIsMadeWhenMissing)
{
    const tag_t t = symbol(finish(5, "Ra max", 2));
    GCO_Dimension2* d = record(t);
    free_dim2_appearance(&d->appearance);
    ASSERT_EQ(d->appearance, nullptr);
    run(t);
    ASSERT_EQ(rec()->nvals, 1);
    EXPECT_DOUBLE_EQ(rec()->value[0], 0.0);
    ASSERT_NE(rec()->appearance, nullptr);
    ASSERT_NE(format(), nullptr);
    EXPECT_EQ(format()->tolerance_type, TOL_TYPE_UPPER_OVER_LOWER);
}

// A record that already holds a value has it replaced (its dual tolerances kept); an empty slot
// takes no value and is reported when the symbol would be drawn.
TEST_F(Surface_Finish_Reader, AnEarlierValueIsReplacedAndAnEmptySlotReported)
{
    const tag_t t = symbol(finish(3, "0.8", 1), 0);
    GCO_Dimension2* d = record(t);
    d->nvals = 1;
    for (double** a : {&d->value, &d->upper_tol_value, &d->lower_tol_value,
                       &d->dual_lower_tol_value, &d->dual_upper_tol_value}) {
        *a = static_cast<double*>(gco_calloc(1, sizeof(double)));
        **a = 9;
    }
    run(t);
    ASSERT_EQ(rec()->nvals, 1);
    EXPECT_DOUBLE_EQ(rec()->value[0], 0.8);
    EXPECT_DOUBLE_EQ(rec()->upper_tol_value[0], 0.1);
    EXPECT_DOUBLE_EQ(rec()->lower_tol_value[0], 0.05);
    ASSERT_NE(rec()->dual_upper_tol_value, nullptr);
    EXPECT_DOUBLE_EQ(rec()->dual_upper_tol_value[0], 9);
    clear_slot();

    while (model_.block.num_ents <= kId) model_.add(GCO_DIMENSION2, nullptr);
    const Run r = run(t);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(has(r.log, "INFO : Gco id 3 is not a dim2 roughness symbol\n")) << r.log;
}

// Memory running out for the value: no value, one error line, the read marked as lossy.
TEST_F(Surface_Finish_Reader, NoRoomForTheValueIsReported)
{
    const tag_t t = symbol(finish(3, "0.8", 1), 0);
    record(t);
    gco_fail_allocations_after(0);
    const Run r = run(t);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(rec()->nvals, 0);
    EXPECT_EQ(rec()->value, nullptr);
    EXPECT_TRUE(has(r.log, "ERROR : No memory for the value of surface finish tag " +
                               std::to_string(t) + "\n"))
        << r.log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

// --- The frame and the symbol.

// The lettering's colour and size on every slot, the leader, then the symbol in the new size
// (W = H = 2 from (10, 20)) styled like the leader, and the slots placed.
TEST_F(Surface_Finish_Reader, TheSymbolIsDrawnInTheLetteringSizeAfterTheLeaders)
{
    const tag_t t = symbol(finish(0, "", 0), 1, 2.0);
    record(t);
    const Run r = run(t);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.out, "");
    GCO_Dimension2* d = rec();
    for (int k = 0; k < SURFACE_FINISH_SLOTS; ++k) {
        EXPECT_DOUBLE_EQ(d->text[0]->stxt[k]->params.height, 2.0) << k;
        EXPECT_EQ(d->text[0]->stxt[k]->params.colour, kOrange) << k;
    }
    ASSERT_GT(d->ngraphics, 4);
    EXPECT_EQ(d->graphics[0]->type, DIM2_ROLE_LEADER);
    const int first = d->ngraphics - 4;
    EXPECT_EQ(symbol_lines(), 4);
    for (int k = first; k < d->ngraphics; ++k) {
        EXPECT_EQ(d->graphics[k]->type, DIM2_ROLE_SYMBOL);
        EXPECT_EQ(d->graphics[k]->colour, d->graphics[0]->colour);
        EXPECT_EQ(d->graphics[k]->line_font, d->graphics[0]->line_font);
    }
    const Dim2_Line& leg = d->graphics[first + 2]->dim_graphics.dim_line;
    EXPECT_NEAR(leg.end.x, 10 + 2.8, kTol);
    EXPECT_NEAR(leg.end.y, 20 + 5.6, kTol);
    const Dim2_Line& bar = d->graphics[first + 3]->dim_graphics.dim_line;
    EXPECT_NEAR(bar.end.x, 10 + 12 / 2.828, kTol);
    // Slot 4 ("N8") at 1.5 w, 1.5 h of w = h = 1.414 x 2.
    const GCO_Dim2_Subtext* n8 = d->text[0]->stxt[4];
    EXPECT_EQ(n8->origin_in_use, DIM2_ORIGIN_ABSOLUTE);
    EXPECT_NEAR(n8->origin.x, 10 + 1.5 * 2.828, 1e-5);
    EXPECT_NEAR(n8->origin.y, 20 + 1.5 * 2.828, 1e-5);
    EXPECT_TRUE(has(r.log, "INFO : creating text 4 'N8' at (")) << r.log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

// With PMI stroked the symbol is not drawn and the slots stay; the value is still taken.
TEST_F(Surface_Finish_Reader, StrokedPmiDrawsNoSymbol)
{
    pmi_stroke_settings.stroke = 1;
    const tag_t t = symbol(finish(3, "0.8", 1), 1);
    record(t);
    const Run r = run(t);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(symbol_lines(), 0);
    EXPECT_GT(rec()->ngraphics, 0); // the leader
    EXPECT_EQ(rec()->text[0]->stxt[4]->origin_in_use, DIM2_ORIGIN_RELATIVE);
    EXPECT_FALSE(has(r.log, "get_surface_finish_graphics")) << r.log;
    ASSERT_EQ(rec()->nvals, 1);
    EXPECT_DOUBLE_EQ(rec()->value[0], 0.8);
}

// A code without a symbol and a record of another kind: the frame's work stays, no symbol.
TEST_F(Surface_Finish_Reader, ARecordWithoutASymbolKeepsTheFramesWork)
{
    const tag_t t = symbol(finish(0, "", 0), 0);
    record(t, 41);
    Run r = run(t);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(rec()->ngraphics, 0);
    EXPECT_EQ(rec()->text[0]->stxt[0]->params.colour, kOrange);
    EXPECT_EQ(rec()->text[0]->stxt[4]->origin_in_use, DIM2_ORIGIN_RELATIVE);
    clear_slot();

    record(t, 12, DIM2_TEXT);
    r = run(t);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(rec()->ngraphics, 0);
    EXPECT_TRUE(has(r.log, "INFO : Gco id 3 is not a dim2 roughness symbol\n")) << r.log;
}

// An NX exception in the builder's values (after the value's first calls) or from the factory of a
// surface finish, and any other exception: the line on standard output, no lettering, no symbol,
// 0, and the read marked as lossy; the routine trace ends all the same.
TEST_F(Surface_Finish_Reader, AnExceptionEndsTheReadWithoutASymbol)
{
    struct Case {
        const char* what;
        const char* fault;
        std::string head;
    };
    nx_reader_environment.routine_tracing = true;
    const tag_t t = symbol(finish(3, "0.8", 1));
    const std::string tag = std::to_string(t);
    const Case cases[] = {
        {"NX", "NXOpen::Annotations::SurfaceFinishBuilder::ToleranceType=ifail:947002@1",
         "ERROR : Exception thown in 'get_pmi_surface_finish_data' for tag " + tag + " Message : "},
        {"factory",
         "NXOpen::Annotations::PmiAttributeCollection::CreateSurfaceFinishBuilder="
         "ifail:947003@1",
         "ERROR : Exception thown in 'get_pmi_surface_finish_data' for tag " + tag + " Message : "},
        {"other", "NXOpen::NXObjectManager::Get=text:broken@1",
         "ERROR : Unknown Exception thown for Surface Finish PMI Tag " + tag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record(t);
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        nx_journal_clear();
        run_status.read_status = RUN_STATUS_OK;
        const Run r = run(t);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.out.rfind(c.head, 0), 0u) << r.out;
        EXPECT_EQ(rec()->ngraphics, 0);
        EXPECT_EQ(rec()->text[0]->stxt[0]->params.colour, 5);
        EXPECT_EQ(rec()->nvals, 0);
        EXPECT_TRUE(has(r.log, "DEBG : Begin get_pmi_surface_finish_data\n"));
        EXPECT_TRUE(has(r.log, "DEBG : End get_pmi_surface_finish_data [0]\n"));
        EXPECT_FALSE(has(nx_journal_text(), "NXOpen::Builder::Commit"));
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
        nx_clear_faults();
        clear_slot();
    }
    EXPECT_TRUE(has(cases[0].head, "get_pmi_surface_finish_data"));
}

// An object that is no surface finish gets no builder: reported, nothing drawn, the read status
// left to the reader of its own class; a null entity index reads nothing, the read marked.
TEST_F(Surface_Finish_Reader, AnotherClassOrNoEntityIndexReadsNothing)
{
    const tag_t other = symbol(finish(3, "0.8", 1), 1, 2.0, 11); // a specific note
    record(other);
    Run r = run(other);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(has(r.out, "ERROR : Exception thown in 'get_pmi_surface_finish_data' for tag " +
                               std::to_string(other) + " Message : "))
        << r.out;
    EXPECT_EQ(rec()->ngraphics, 0);
    EXPECT_EQ(rec()->nvals, 0);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
    clear_slot();

    const tag_t t = symbol(finish(3, "0.8", 1));
    record(t);
    run_status.read_status = RUN_STATUS_OK;
    r = run(t, nullptr);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(rec()->ngraphics, 0);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

// --- From the smart model instance reader.

// A surface finish instance whose symbol names "mrr" (code 12) read whole: its seven slots, the
// value, the leader and the symbol; its entity completed.
TEST_F(Surface_Finish_Reader, TheSmartInstanceReaderHandsTheSymbolOver)
{
    Nx_Smart_Instance_Spec s;
    s.record.type = kSurfaceFinishType;
    s.record.symbol_display = "pmi:iso_std_surfin_mrr";
    s.attributes = {{kSurfaceFinishType, "Surface Finish", "SF", {}, {{"T0", {"Ra 0.8"}}}}};
    s.origin[0] = 10;
    s.origin[1] = 20;
    s.lines = {"Ra 0.8"};
    tag_t t = NULL_TAG;
    ASSERT_EQ(nx_create_smart_model_instance(s, &t), 0);
    Nx_Builder_Bag b;
    b.kind = NX_BUILDER_BAG_NOTE;
    b.text_colour[0] = 1.0;
    b.text_colour[1] = 0.5;
    b.text_size = 2.5;
    b.finish = finish(3, "0.8", 1);
    ASSERT_EQ(nx_set_builder_bag(t, b), 0);
    GCO_Data slots[8] = {};
    int counter = 1;
    const std::string log = messages([&] {
        quillon_test::stdout_of(
            [&] { EXPECT_EQ(RD_smart_model_instance_UG(t, 0, slots, &counter, 7, 1), 0); });
    });
    auto* d = static_cast<GCO_Dimension2*>(slots[1].entity);
    ASSERT_NE(d, nullptr) << log;
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(d->dim_type, DIM2_KIND_ROUGHNESS);
    EXPECT_EQ(d->sub_type, 12);
    ASSERT_EQ(d->nvals, 1);
    EXPECT_DOUBLE_EQ(d->value[0], 0.8);
    EXPECT_EQ(d->appearance->first_value->tolerance_type, TOL_TYPE_PLUS_MINUS);
    ASSERT_EQ(d->ntext, 1);
    EXPECT_EQ(d->text[0]->nstxt, SURFACE_FINISH_SLOTS);
    EXPECT_EQ(d->text[0]->stxt[0]->params.colour, kOrange);
    int symbols = 0;
    for (int k = 0; k < d->ngraphics; ++k) symbols += d->graphics[k]->type == DIM2_ROLE_SYMBOL;
    EXPECT_EQ(symbols, 4) << log;
    EXPECT_TRUE(has(log, "In get_surface_finish_graphics(), GCO_ID = 1\n")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK) << log;
    for (GCO_Data& slot : slots) {
        auto* r = static_cast<GCO_Dimension2*>(slot.entity);
        if (r != nullptr) free_dimension2(&r);
        slot.entity = nullptr;
        if (slot.attributes != nullptr) free_attributes(&slot.attributes);
        if (slot.header != nullptr) free_entity_header(&slot.header);
    }
}

} // namespace
