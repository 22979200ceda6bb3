// A cutting plane symbol's text stroked through the text default: the text entry sized from the
// text, the strokes lifted into pcurves lying in the text frame, the pen record grown past 500 and
// 1000 positions, a text drawn with arcs alone adding nothing, and the text default's own
// orientation given back on success and on every failure once it was turned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/cutting_plane_text.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using reader_filter_test::has;
using reader_filter_test::occurrences;
using reader_filter_test::Reader_Filter_Test;

namespace {

// X along the model's Y, Y along its Z, Z along its X.
constexpr double kFrame[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr double kOrigin[3] = {1, 2, 3};
const std::string kNoDefParms =
    "ERROR: can't process CuttingPlane Symbol Text - no def parms - (Contact Veltrano)\n";

TEST(Cutting_Plane_Text_Entry, IsSizedFromTheTextOnOneLineAtTheOrigin)
{
    UF_DRF_draft_aid_text_info_t entry;
    // Preset to a wrong count, so the single line expected below has to come from the call.
    entry.num_lines = 4;
    const double origin[3] = {2, 3, 1};
    set_cutting_plane_text_entry(&entry, "ABC", 5, 2, origin);
    // Three characters at size 5 give 3 * 5 = 15 for the length; the height of 7.5 is one and a
    // half times the size.
    EXPECT_EQ(entry.length, 15);
    EXPECT_EQ(entry.height, 7.5);
    EXPECT_EQ(entry.size, 5);
    EXPECT_EQ(entry.text_font, 2);
    EXPECT_EQ(entry.text_type, NX_NOTE_TEXT_USER);
    EXPECT_EQ(entry.num_lines, 1);
    EXPECT_EQ(entry.origin[0], 2);
    EXPECT_EQ(entry.origin[1], 3);
    EXPECT_EQ(entry.origin[2], 1);
}

// Sets up what the stroking reads: a note as the text default, and a symbol record in a block to
// receive the strokes. The tests hold the next free slot in next_id_, apart from the block's own
// count, and compare the note's matrix with the one saved before anything was stroked.
class Cutting_Plane_Text : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        // Drafting aid text: size 3.5, aspect 0.6, gap 0.1, line spacing 1.
        int mpi[NX_DRF_INTEGER_PREFERENCES];
        double mpr[NX_DRF_REAL_PREFERENCES];
        char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
        // The whole arrays are asked for first because they are set again whole; just the four
        // lettering values are changed in between.
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
        mpr[44] = 3.5, mpr[45] = 0.6, mpr[46] = 0.1, mpr[47] = 1;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, r, d), 0);
        char line[] = "A";
        char* lines[] = {line};
        const double at[3] = {10, 20, 0};
        ASSERT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &note_), 0);
        // The text default is not an argument of the function under test: it is found through the
        // reader state, so a test can swap or clear it here.
        nx_reader_state.default_text_tag = note_;
        symbol_ = create_dimension2(0);
        symbol_id_ = model_.add(GCO_DIMENSION2, symbol_);
        // The first slot after the symbol. It must be taken once the symbol is in the block, since
        // later checks expect strokes from symbol_id_ + 1 on.
        next_id_ = model_.block.num_ents;
        // Read before any stroking, as this is the tag the note has to carry again afterwards.
        saved_ = matrix_of(note_);
    }

    // Stroking moves next_id_ on but the block's count is raised here, and before the base class
    // takes its things down. The larger of the two is used so that the count never drops below
    // what the block already had.
    void TearDown() override
    {
        // The pcurves' slots, freed with the block.
        model_.block.num_ents = std::max(model_.block.num_ents, next_id_);
        Reader_Filter_Test::TearDown();
    }

    // A failed query is recorded as a test failure and gives NULL_TAG, so callers need no check of
    // their own.
    static tag_t matrix_of(tag_t object)
    {
        tag_t m = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_matrix_of_object(object, &m), 0);
        return m;
    }

    // The note's orientation is its own again: the same matrix, identity values.
    void expect_note_restored()
    {
        // The tag and the values are both compared: an equal tag alone would not show that the
        // matrix behind it had been edited in place.
        EXPECT_EQ(matrix_of(note_), saved_);
        double v[9];
        ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix_of(note_), v), 0);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(v[i], kIdentity[i]) << i;
    }

    // Hands over next_id_ by address, so several calls in one test go on filling slots one after
    // the other.
    int stroke(const char* text, double size = 5)
    {
        return add_pmi_cutting_plane_stroke_text(&model_.block, &next_id_, symbol_id_, kOrigin,
                                                 kFrame, size, 1, text);
    }

    tag_t note_ = NULL_TAG, saved_ = NULL_TAG;
    quillon_test::Model model_{4};
    GCO_Dimension2* symbol_ = nullptr;
    int symbol_id_ = -1, next_id_ = 0;
};

TEST_F(Cutting_Plane_Text, TheStrokesBecomePcurvesInTheTextFrameAndTheNoteIsTurnedBack)
{
    std::string log;
    log = messages([&] { EXPECT_EQ(stroke("EF"), 0); });
    EXPECT_TRUE(has(log, "INFO :\tProcessing CuttingPlane Symbol Text 'EF'\n")) << log;
    // Stops the test here when nothing was drawn; the loop below would otherwise pass without
    // checking a single stroke.
    ASSERT_GT(symbol_->ngraphics, 0);
    // One slot per graphics entry: with three strokes the next free id would be symbol_id_ + 1 +
    // 3.
    EXPECT_EQ(next_id_, symbol_id_ + 1 + symbol_->ngraphics);
    // The 2D origin is the frame times (1, 2, 3): (2, 3, 1); the frame's Z is the model's x, so
    // every stroke lies at x = 1.
    for (int k = 0; k < symbol_->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = symbol_->graphics[k];
        ASSERT_EQ(g->sub_type, DIM2_GEOM_PCURVE);
        const GCO_Data& s = model_.slot(g->dim_graphics.dim_pcurve);
        ASSERT_NE(s.header, nullptr);
        EXPECT_EQ(s.header->entity_type, GCO_PCURVE);
        const auto* p = static_cast<const GCO_Pcurve*>(s.entity);
        // Points are kept as four numbers x, y, z, w relative to the pcurve's origin, so a model
        // coordinate is the origin plus x / w. The fourth number of point i is at 4 * i + 3.
        for (int i = 0; i < p->npoints; ++i)
            EXPECT_NEAR(p->origin.x + p->points[4 * i] / p->points[4 * i + 3], 1.0, 1e-9) << k;
    }
    expect_note_restored();
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_DRF_render_text"), std::string::npos);
    EXPECT_NE(journal.find("\"EF\""), std::string::npos) << "the one line rendered";
}

// Positions stored and their room, as the stroke dump gives them.
std::vector<std::pair<int, int>> point_room(const std::string& log)
{
    // One pair per dump line found in the log: first the positions stored, then the room allocated
    // for them.
    std::vector<std::pair<int, int>> out;
    const std::regex line(R"(No of points stored = (\d+), \(alloc'd = (\d+)\))");
    for (std::sregex_iterator i(log.begin(), log.end(), line), e; i != e; ++i)
        out.emplace_back(std::stoi((*i)[1]), std::stoi((*i)[2]));
    return out;
}

TEST_F(Cutting_Plane_Text, ThePenRecordGrowsTo1000PastItsFirst500PositionsThenTo2000)
{
    // The counts checked here are visible only in the trace, so the debug switches have to be on
    // before the first stroke.
    nx_reader_environment.debug = true;
    nx_reader_environment.debug_level = 6;
    addin_options.run.rddim_diags = 1; // traces every position drawn
    bool met_1000 = false, met_2000 = false;
    // The same symbol takes all three texts, so its earlier count is noted each time and only the
    // difference is compared.
    for (int length : {40, 150, 300}) {
        const std::string text(static_cast<size_t>(length), 'E');
        const int before = symbol_->ngraphics;
        const std::string log = messages([&] { EXPECT_EQ(stroke(text.c_str(), 1), 0); });
        const auto room = point_room(log);
        ASSERT_EQ(room.size(), 1u) << log.substr(0, 2000);
        const auto [stored, alloc] = room[0];
        SCOPED_TRACE(stored);
        // Room goes up in steps as positions arrive: 500 stored still fit the first 500, 501 need
        // 1000, and 1001 need 2000. The message about a new allocation is expected exactly when
        // the first step was passed.
        EXPECT_EQ(alloc, stored <= 500 ? 500 : stored <= 1000 ? 1000 : 2000);
        EXPECT_EQ(has(log, "re-alloc pen_data->line"), stored > 500);
        // Remembers which sizes were really met. Without the check after the loop, lettering with
        // fewer strokes could leave the growth untried and the test would still pass.
        met_1000 |= alloc == 1000;
        met_2000 |= alloc == 2000;
        // Every position drawn kept: a pcurve each ('E' is drawn with lines only).
        int drawn = 0;
        // Counts the traced moves with the pen down. Those draw a line and so give a pcurve, which
        // makes the trace an independent count of the entries to expect.
        for (size_t at = log.find("(Pen = 1)"); at != std::string::npos;
             at = log.find("(Pen = 1)", at + 1))
            ++drawn;
        EXPECT_EQ(symbol_->ngraphics - before, drawn);
        EXPECT_TRUE(has(log, "INFO : Orient matrix is\n")) << "always traced under debug";
        EXPECT_EQ(occurrences(log, "Draw to position\n"), drawn);
    }
    EXPECT_TRUE(met_1000 && met_2000);
    expect_note_restored();
}

TEST_F(Cutting_Plane_Text, ATextDrawnWithArcsAloneAddsNothingToTheSymbol)
{
    nx_reader_environment.debug = true;
    nx_reader_environment.debug_level = 6;
    // The text succeeds with 0 although nothing is added: the arc is collected and traced, but no
    // pcurve comes of it, and the next free slot stays where it was.
    const std::string log = messages([&] { EXPECT_EQ(stroke("O"), 0); });
    EXPECT_TRUE(has(log, "Draw arc\n")) << log;
    EXPECT_TRUE(has(log, "INFO :  No of arcs stored = 1, (alloc'd = 100)\n")) << log;
    EXPECT_TRUE(has(log, "    centre[0] = ")) << log;
    EXPECT_EQ(symbol_->ngraphics, 0);
    EXPECT_EQ(next_id_, symbol_id_ + 1);
    expect_note_restored();
}

TEST_F(Cutting_Plane_Text, WithoutUsableTextInformationTheNoteIsTurnedBackAndNothingAdded)
{
    // NX will not give the text information.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_draft_aid_text_info=ifail:947004@1"), 0);
    std::string log = messages([&] { EXPECT_EQ(stroke("A"), -1); });
    EXPECT_TRUE(has(log, kNoDefParms)) << log;
    EXPECT_TRUE(has(log, "ERROR : UF_DRF_ask_draft_aid_text_info for def tag in CuttingPlane"))
        << log;
    expect_note_restored();
    // A text default without texts.
    tag_t empty = NULL_TAG;
    // A note object made without any text, unlike the one from the fixture, to reach the same
    // message by another way.
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &empty), 0);
    nx_reader_state.default_text_tag = empty;
    // The fixture's check looks at note_ alone, so this note's matrix is remembered and compared
    // separately.
    const tag_t own = matrix_of(empty);
    log = messages([&] { EXPECT_EQ(stroke("A"), -1); });
    EXPECT_TRUE(has(log, kNoDefParms)) << log;
    EXPECT_EQ(matrix_of(empty), own);
    // Holds for both failures above, as neither may leave an entry or use up a slot.
    EXPECT_EQ(symbol_->ngraphics, 0);
    EXPECT_EQ(next_id_, symbol_id_ + 1);
}

TEST_F(Cutting_Plane_Text, NoTextDefaultNoFrameNoSavedMatrixAndNoSymbolAreFailures)
{
    // The first two rows are the same direction, so they are not at right angles and span no
    // frame.
    const double bad_frame[9] = {1, 0, 0, 1, 0, 0, 0, 0, 1}; // not a matrix NX makes
    std::string log = messages([&] {
        EXPECT_EQ(add_pmi_cutting_plane_stroke_text(&model_.block, &next_id_, symbol_id_, kOrigin,
                                                    bad_frame, 5, 1, "A"),
                  -1);
    });
    EXPECT_TRUE(has(log, "ERROR : UF_CSYS_create_matrix for CuttingPlane Text")) << log;
    expect_note_restored();

    // The note's own matrix cannot be had: it is never turned.
    nx_journal_clear();
    ASSERT_EQ(nx_inject_faults("UF_CSYS_ask_matrix_of_object=ifail:947004@1"), 0);
    EXPECT_EQ(stroke("A"), -1);
    // With no matrix to give back later, turning the note could not be undone, so the edit must
    // not be made at all.
    EXPECT_EQ(nx_journal_text().find("UF_CSYS_edit_matrix_of_object"), std::string::npos);
    expect_note_restored();

    // The slot after the symbol holds no symbol. The text default is still good at this point, so
    // the refusal is due to the id.
    EXPECT_EQ(add_pmi_cutting_plane_stroke_text(&model_.block, &next_id_, symbol_id_ + 1, kOrigin,
                                                kFrame, 5, 1, "A"),
              -1);
    // Cleared last, because without a text default the cases above would fail for this reason and
    // not for their own.
    nx_reader_state.default_text_tag = NULL_TAG;
    nx_reader_environment.routine_tracing = true;
    log = messages([&] { EXPECT_EQ(stroke("A"), -1); });
    EXPECT_TRUE(has(log, "ERROR: can't process Cutting Plane Text  -no text default (Contact "
                         "Veltrano)\n"))
        << log;
    EXPECT_TRUE(has(log, "DEBG : End add_pmi_cutting_plane_stroke_text [-1]\n")) << log;
    EXPECT_EQ(symbol_->ngraphics, 0);
}

TEST_F(Cutting_Plane_Text, AFailedRenderingCollectsNothingAndTheNoteIsTurnedBack)
{
    ASSERT_EQ(nx_inject_faults("UF_DRF_render_text=ifail:947004@1"), 0);
    nx_reader_environment.routine_tracing = true;
    // A failed rendering counts as a text without strokes and answers 0, whereas missing text
    // information answers -1. The error is still written to the log.
    const std::string log = messages([&] { EXPECT_EQ(stroke("EF"), 0); });
    EXPECT_TRUE(has(log, "ERROR : UF_DRF_render_text - ")) << log;
    EXPECT_TRUE(has(log, "DEBG : End UF_DRF_render_text [947004]\n")) << log;
    EXPECT_TRUE(has(log, "DEBG : End add_pmi_cutting_plane_stroke_text [0]\n")) << log;
    EXPECT_EQ(symbol_->ngraphics, 0);
    expect_note_restored();
}

TEST_F(Cutting_Plane_Text, MemoryRunningOutIsAFailureAndTheNoteIsTurnedBack)
{
    // No allocation succeeds from here on. The limit is lifted directly after the call, before the
    // log is examined and the fixture taken down.
    gco_fail_allocations_after(0);
    const std::string log = messages([&] { EXPECT_EQ(stroke("EF"), -1); });
    gco_fail_allocations_after(-1);
    EXPECT_TRUE(has(log, "ERROR: can't process CuttingPlane Symbol Text - out of memory\n")) << log;
    EXPECT_EQ(symbol_->ngraphics, 0);
    expect_note_restored();
}

} // namespace
