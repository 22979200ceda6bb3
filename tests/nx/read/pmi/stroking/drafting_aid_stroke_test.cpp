// The stroked drafting aid reader: the kinds of aids (notes, frames, GD&T and datum target
// symbols, labels, centre lines), strokes in the aid text colour and density, the text box, the
// basic leader (none for drawn geometry or a weld), the default text tag, the cutting plane list,
// the rejected aid, the hand-over of a "#" note (a wide font switching the text mode), the
// readable text, a named frame read once into the same slot (never itself, never back along a
// chain), leaders from a label's information, the weld, the matrix given back on every way out
// of a reoriented aid, and NX failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/stroking/aid_stroke.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/nx/read/pmi/stroking/flipped_views.h"
#include "tests/support/store/drafting_fixtures.h"
#include "tests/support/store/store_allocations.h"

using reader_filter_test::has;
using reader_filter_test::occurrences;
using reader_filter_test::Reader_Filter_Test;

namespace {

namespace A = NXOpen::Annotations;

// Sizes both the model's slot table and the initial capacity the reader is told of, so the two
// agree.
constexpr int kSlots = 16;
// The colour is an index into NX's table, which SetUp defines as pure green, and the second
// constant is what a stroke must then hold. Green is the middle byte, so the value reads the same
// with red first or blue first.
constexpr int kGreen = 3, kGreenRgb = 0x00FF00; // the aid text colour
constexpr int kThin = 2;                        // the aid text density
// These go to the reader as its subtype argument, and two of them also to nx_create_pmi_object.
// The reader is told the subtype, so a test may pass one that differs from how the aid was made.
constexpr int kSubNote = 1, kSubLabel = 2, kSubIdSymbol = 3, kSubGdt = 4, kSubCentreLine = 5;
constexpr int kSubCuttingPlane = 45;

// Fixture that makes aids in a scratch part and reads them into one slot of a small model. Reads
// share that slot, so a record pointer from one read must not be used after the next.
class Aid_Stroke : public Reader_Filter_Test {
protected:
    // The base set-up comes first because the part it leaves in part_ is used on the next line.
    // The empty change at the end applies the base preferences alone, before a test makes its aid.
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        ASSERT_EQ(UF_PART_set_display_part(part_), 0);
        const double green[3] = {0, 1, 0};
        // Gives the colour index a known RGB value, without which the stroke colour checks would
        // depend on the part's own table.
        ASSERT_EQ(UF_DISP_set_color(kGreen, NX_COLOR_MODEL_RGB, "Green", green), 0);
        // A process-wide flag: it is saved here and put back in TearDown, so a test that clears it
        // does not affect later ones. Set to 1, it lets the reader ask NX for label leaders.
        release_ = pmi_release_ok;
        pmi_release_ok = 1;
        nx_reader_state.initial_capacity = kSlots;
        // The slot starts with no record, so read() has nothing to free the first time.
        slot_ = model_.add(GCO_DIMENSION2, nullptr);
        set_preferences([](int*, double*) {});
    }
    // Faults are cleared before the base tear-down, so one that a test set but never reached
    // cannot fire in the clean-up or in a later test.
    void TearDown() override
    {
        pmi_release_ok = release_;
        nx_clear_faults();
        Reader_Filter_Test::TearDown();
    }

    // The session's preferences: aid texts 3.5 high, aspect 0.6, gap 0.1, spacing 1.5, in the
    // aid text colour and density; then the change asked.
    template <typename Change>
    void set_preferences(Change change)
    {
        // The current preferences are asked first and written back changed, so the entries not
        // named here keep their values. A second call therefore keeps what an earlier change set,
        // save for the six entries written again below.
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
        mpr[NX_NOTE_SIZE_REAL] = 3.5;
        mpr[NX_NOTE_ASPECT_REAL] = 0.6;
        mpr[NX_NOTE_GAP_REAL] = 0.1;
        mpr[NX_NOTE_LINE_SPACING_REAL] = 1.5;
        // Offsets 0 and 2 of the aid text style entries are the colour and the density.
        mpi[DRF_I_DRAFT_AID_TEXT_STYLE + 0] = kGreen;
        mpi[DRF_I_DRAFT_AID_TEXT_STYLE + 2] = kThin;
        // Runs after the base values, so a test's change can override them. Tests call this before
        // making the aid that is to carry the preferences.
        change(mpi, mpr);
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, radius, diameter), 0);
    }

    // The lines are taken by value because NX is given pointers to writable characters: the
    // pointers lead into these copies, which live until the call returns. A failure is reported
    // without stopping the test and gives NULL_TAG.
    tag_t note(std::vector<std::string> lines, double x = 10, double y = 20)
    {
        std::vector<char*> p;
        for (std::string& s : lines) p.push_back(s.data());
        const double origin[3] = {x, y, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(static_cast<int>(p.size()), p.data(), origin,
                                     NX_NOTE_ORIENTATION_HORIZONTAL, &t),
                  0);
        return t;
    }
    // A label (or GD&T symbol) of the rows at (10, 20), its leader from end (attached to the
    // object when one is given).
    tag_t label(const std::vector<std::string>& rows, const double end[3], bool gdt = false,
                tag_t object = NULL_TAG)
    {
        // NX takes rows of a fixed width laid end to end. A vector of std::array has that layout,
        // which is what the cast further down relies on.
        std::vector<std::array<char, NX_NOTE_ROW_SIZE>> r(rows.size());
        // A text longer than a row is cut to NX_NOTE_ROW_SIZE - 1 characters and still terminated.
        for (size_t i = 0; i < rows.size(); ++i)
            std::snprintf(r[i].data(), NX_NOTE_ROW_SIZE, "%s", rows[i].c_str());
        const double origin[3] = {10, 20, 0};
        UF_DRF_object_s none;
        UF_DRF_init_object_structure(&none);
        // With no object given this stays NULL_TAG and the leader is attached to a position; with
        // one, to the object. The attach type on the next line must match.
        none.object_tag = object;
        const int attach = object != NULL_TAG ? NX_LEADER_ATTACH_OBJECT : NX_LEADER_ATTACH_POSITION;
        const auto* rp = reinterpret_cast<const char(*)[NX_NOTE_ROW_SIZE]>(r.data());
        tag_t t = NULL_TAG;
        if (gdt)
            EXPECT_EQ(UF_DRF_create_gdt_symbol(static_cast<int>(rows.size()), rp, origin,
                                               NX_GDT_SYMBOL_LEADER_PLAIN, attach, &none, end,
                                               NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT, &t),
                      0);
        else
            EXPECT_EQ(UF_DRF_create_label(static_cast<int>(rows.size()), rp, origin, attach, &none,
                                          end, &t),
                      0);
        return t;
    }
    // A drafting aid of loose pieces: one line (0, 0)-(5, 0), and an arrow when asked.
    tag_t assorted(int arrow_type = 0)
    {
        // All four structures must be passed even when empty, so each is initialised and then only
        // the lines, and perhaps the arrows, are filled. The arrays they point to are locals that
        // outlive the create call.
        UF_DRF_assortpart_arc_t arcs;
        UF_DRF_assortpart_arrow_t arrows;
        UF_DRF_assortpart_line_t lines;
        UF_DRF_assortpart_text_t texts;
        UF_DRF_init_assortpart_arc(&arcs);
        UF_DRF_init_assortpart_arrow(&arrows);
        UF_DRF_init_assortpart_line(&lines);
        UF_DRF_init_assortpart_text(&texts);
        // One line of one segment takes four numbers, the x and y of its start and then of its
        // end.
        int segments[1] = {1};
        double line[4] = {0, 0, 5, 0};
        lines.count = 1;
        lines.segments = segments;
        lines.data = line;
        int types[1] = {arrow_type};
        double arrow[3] = {5, 0, 0};
        // Type 0 stands for no arrow here. Otherwise one arrow goes at (5, 0), the end of the
        // line.
        if (arrow_type != 0) {
            arrows.count = 1;
            arrows.types = types;
            arrows.data = arrow;
        }
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_assortpart_aid(&arcs, &arrows, &lines, &texts, &t), 0);
        return t;
    }
    // The aid attached to the point object at (1, 2, 0).
    void associate(tag_t aid)
    {
        // The point's coordinates are given again as the association point, which is where a basic
        // leader is expected to start.
        UF_DRF_assoc_data_t entry;
        entry.assoc_object_1 = point(1, 2, 0);
        entry.assoc_point[0] = 1;
        entry.assoc_point[1] = 2;
        ASSERT_EQ(nx_set_associativity_data(aid, 1, &entry), 0);
    }

    // Reads the aid into the shared slot and returns the reader's own status, with the messages in
    // log when it is wanted. Tests that need attributes already in the slot call the reader
    // directly, as this would free them.
    int read(tag_t tag, int subtype, std::string* log = nullptr)
    {
        int result = 0;
        // A record left by an earlier read in the test is freed first.
        GCO_Data& s = model_.slot(slot_);
        // The pointer is handed over by address so that it is cleared on freeing. Tests that free
        // the record themselves before calling this depend on that, or it would be freed twice.
        if (s.entity != nullptr) free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
        if (s.attributes != nullptr) free_attributes(&s.attributes);
        // The reader receives the slot number by address, so it is set afresh before each read.
        gco_id_ = slot_;
        const std::string text = messages(
            [&] { result = RD_drafting_aid2_stroke_UG(tag, subtype, model_.slots(), &gco_id_); });
        if (log != nullptr) *log = text;
        return result;
    }

    // The record belongs to the slot and is freed by the next read(), so values to be compared
    // across reads have to be copied first.
    GCO_Dimension2* record() { return model_.record<GCO_Dimension2>(slot_); }
    int count_graphics(int type) const
    {
        auto* d = static_cast<const GCO_Dimension2*>(model_.block.gco_data[slot_].entity);
        int n = 0;
        // Each comparison adds 0 or 1. An empty slot counts as 0 because the loop tests the record
        // before looking at its graphics.
        for (int k = 0; d != nullptr && k < d->ngraphics; ++k) n += d->graphics[k]->type == type;
        return n;
    }
    std::string unicode()
    {
        char* text = nullptr;
        if (get_pmi_polyline_unicode_attribute(model_.slots(), slot_, &text) != 0) return "<none>";
        std::string s = text;
        std::free(text);
        return s;
    }
    // Gives NULL_TAG when NX refuses, after reporting the failure.
    tag_t matrix_of(tag_t t)
    {
        tag_t m = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_matrix_of_object(t, &m), 0);
        return m;
    }

    quillon_test::Model model_{kSlots};
    int slot_ = 0;
    // A member because the reader is given its address.
    int gco_id_ = 0;
    int release_ = 0;
};

// ---- kinds

struct Kind_Case {
    // Also becomes the suffix of the generated test's name, so it must be unique and hold letters,
    // digits or underscores only.
    const char* name;
    int made; // 0 a note, 1 a label, 2 a GD&T symbol
    std::string line;
    int subtype; // as the caller gives it
    // Set in the session before the aid is made.
    int arrowhead_1;
    int dim_type;
    int picture_number;
    const char* label; // the readable text's label
};

class Aid_Stroke_Kinds : public Aid_Stroke, public ::testing::WithParamInterface<Kind_Case> {};

// The subtype, the text and the arrowhead preference together settle the kind, the picture number
// and the label. The same body checks each row of the table below.
TEST_P(Aid_Stroke_Kinds, KindPictureNumberAndLabel)
{
    const Kind_Case& c = GetParam();
    // Without this setting the readable text checked at the end is not what the test is set up to
    // obtain.
    addin_options.view.pmi_attr = 1;
    set_preferences([&](int* mpi, double*) { mpi[DRF_I_ARROWHEAD_1] = c.arrowhead_1; });
    const double end[3] = {0, 0, 0};
    const tag_t t = c.made == 0 ? note({c.line}) : label({c.line}, end, c.made == 2);
    ASSERT_EQ(read(t, c.subtype), 0);
    GCO_Dimension2* d = record();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(model_.slot(slot_).he_id, static_cast<int32_t>(t));
    EXPECT_EQ(d->dim_type, c.dim_type);
    EXPECT_EQ(d->sub_type, DIM2_SUB_RENDERED);
    EXPECT_EQ(d->picture_number, c.picture_number);
    EXPECT_GT(count_graphics(DIM2_ROLE_RENDER_TEXT), 0);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the label followed by a backslash and a w. What follows is the aid's own
    // text.
    EXPECT_EQ(unicode().rfind(std::string(c.label) + "\\w", 0), 0u) << unicode();
}

// The pairs matter here. Two GD&T symbols of one subtype part by their text: "A" is a datum
// feature, a row of frame symbols a GD&T frame. A note showing a frame stays a text kind but
// changes number and label. In both frame rows the last two digits equal the second symbol's
// number: <&5> gives 905 and <&3> gives 1003. The datum target is made as a plain note and differs
// by the subtype passed and its arrowhead preference.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Aid_Stroke_Kinds,
    ::testing::Values(
        Kind_Case{"Note", 0, "HELLO", kSubNote, NX_ARROWHEAD_CLOSED, DIM2_TEXT, 899, "TXT"},
        Kind_Case{"NoteShowingAFrame", 0, "<&70><&5>0.1", kSubNote, NX_ARROWHEAD_CLOSED, DIM2_TEXT,
                  905, "FCF"},
        Kind_Case{"Label", 1, "LBL", kSubLabel, NX_ARROWHEAD_CLOSED, DIM2_TEXT, 902, "FLG"},
        Kind_Case{"DatumFeature", 2, "A", kSubGdt, NX_ARROWHEAD_CLOSED, DIM2_DATUM_FEATURE, 1099,
                  "DTM"},
        Kind_Case{"Frame", 2, "<&70><&3>0.2", kSubGdt, NX_ARROWHEAD_CLOSED, DIM2_GDT, 1003, "FCF"},
        Kind_Case{"DatumTarget", 0, "T1", kSubIdSymbol, NX_ARROWHEAD_NONE, DIM2_DATUM_TARGET, 1201,
                  "TGT"}),
    [](const ::testing::TestParamInfo<Kind_Case>& info) { return info.param.name; });

TEST_F(Aid_Stroke, StrokesInTheAidTextColourAndDensityBoxedAsNxSays)
{
    const tag_t t = note({"AB"});
    ASSERT_EQ(read(t, kSubNote), 0);
    const GCO_Dimension2* d = record();
    ASSERT_GT(d->ngraphics, 0);
    // Starting values beyond any coordinate used here, so the first line sets both.
    double xmin = 1e9, xmax = -1e9;
    for (int k = 0; k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics& g = *d->graphics[k];
        EXPECT_EQ(g.type, DIM2_ROLE_RENDER_TEXT) << k;
        EXPECT_EQ(g.colour, kGreenRgb) << k;
        EXPECT_EQ(g.line_density, kThin) << k;
        EXPECT_EQ(g.line_font, 1) << k;
        // Only lines are measured; colour, density, font and role are checked above for the other
        // graphics too.
        if (g.sub_type != DIM2_GEOM_LINE) continue;
        xmin = std::min({xmin, g.dim_graphics.dim_line.start.x, g.dim_graphics.dim_line.end.x});
        xmax = std::max({xmax, g.dim_graphics.dim_line.start.x, g.dim_graphics.dim_line.end.x});
    }
    // The box NX gives, stored as it lays the text out: upper left c, length L, height H.
    double c[3] = {}, length = 0, height = 0;
    // Asked from NX independently of the reader, so the stored box is compared with the source and
    // not with the strokes.
    ASSERT_EQ(UF_DRF_ask_annotation_text_box(t, c, &length, &height), 0);
    double box[8] = {};
    ASSERT_EQ(get_dim_extents_attribute(model_.slot(slot_).attributes, box), 1);
    // The corners go lower left, lower right, upper left, upper right, as x and y pairs. With c =
    // (10, 23.5), length 4 and height 3.5 that is (10, 20), (14, 20), (10, 23.5), (14, 23.5).
    const double expected[8] = {c[0], c[1] - height, c[0] + length, c[1] - height,
                                c[0], c[1],          c[0] + length, c[1]};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(box[i], expected[i]) << i;
    // The strokes lie within the box's x.
    EXPECT_GE(xmin, c[0] - 1e-9);
    EXPECT_LE(xmax, c[0] + length + 1e-9);
    // Whatever NX allocated for the reader has been given back by the time it returns.
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Aid_Stroke, ACentreLineWithoutTextGetsKindCodeNinetyNineAndNoBasicLeader)
{
    const tag_t t = assorted();
    // The association is there on purpose: a note with the same one gets a basic leader, so its
    // absence below is due to the aid being drawn geometry.
    associate(t);
    ASSERT_EQ(read(t, kSubCentreLine), 0);
    EXPECT_EQ(record()->dim_type, DIM2_KIND_CENTRE_LINE);
    EXPECT_EQ(record()->picture_number, 1899);
    EXPECT_EQ(count_graphics(DIM2_ROLE_LEADER), 0);
}

TEST_F(Aid_Stroke, ANoteWithAnAssociationGetsABasicLeaderToItsBox)
{
    // The association is made before the read, since it is the association that gives the leader
    // its start and the datum checked at the end.
    const tag_t t = note({"AB"});
    associate(t);
    std::string log;
    ASSERT_EQ(read(t, kSubNote, &log), 0);
    EXPECT_TRUE(has(log, "INFO : Creating basic leader using extents\n")) << log;
    // From the association point to the middle of the box's left edge (leader side 1).
    double box[8] = {};
    ASSERT_EQ(get_dim_extents_attribute(model_.slot(slot_).attributes, box), 1);
    int leaders = 0;
    for (int k = 0; k < record()->ngraphics; ++k) {
        const GCO_Dim2_Graphics& g = *record()->graphics[k];
        // Other leader graphics are skipped, so the count below is of leader lines alone.
        if (g.type != DIM2_ROLE_LEADER || g.sub_type != DIM2_GEOM_LINE) continue;
        ++leaders;
        const Dim2_Line& l = g.dim_graphics.dim_line;
        EXPECT_NEAR(l.start.x, 1, 1e-9);
        EXPECT_NEAR(l.start.y, 2, 1e-9);
        EXPECT_NEAR(l.end.x, box[0], 1e-9);
        // Entries 1 and 7 are the y of the lower left and upper right corners. A box from y = 20
        // to y = 23.5 puts the leader's end at 21.75.
        EXPECT_NEAR(l.end.y, (box[1] + box[7]) / 2, 1e-9);
    }
    EXPECT_EQ(leaders, 1);
    // The associated object is recorded as a datum as well as giving the leader its start.
    EXPECT_GE(record()->ndatum, 1);
}

TEST_F(Aid_Stroke, ADatumTargetsArrowsAreReadAsCrosses)
{
    // Set before either aid is made, so both carry the same arrowhead preference and differ only
    // in the subtype passed to the reader.
    set_preferences([](int* mpi, double*) { mpi[DRF_I_ARROWHEAD_1] = NX_ARROWHEAD_NONE; });
    // As a text kind the "none" head draws nothing; as a datum target a cross of two lines.
    const tag_t plain = assorted(NX_ARROWHEAD_NONE);
    ASSERT_EQ(read(plain, kSubNote), 0);
    // Copied out because the next read frees this record.
    const int lines_plain = record()->ngraphics;
    const tag_t target = assorted(NX_ARROWHEAD_NONE);
    ASSERT_EQ(read(target, kSubIdSymbol), 0);
    EXPECT_EQ(record()->dim_type, DIM2_DATUM_TARGET);
    // Both aids hold the same line, so the two extra graphics can only be the cross: with just the
    // line drawn for the first, 1 becomes 3.
    EXPECT_EQ(record()->ngraphics, lines_plain + 2);
    // The aid's own preference is not changed.
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char r[NX_DRF_SYMBOL_BUFSIZE] = {}, dm[NX_DRF_SYMBOL_BUFSIZE] = {};
    // The reader treats the head as a cross for its own drawing. Asking the object again shows the
    // change was not written to NX.
    ASSERT_EQ(UF_DRF_ask_object_preferences(target, mpi, mpr, r, dm), 0);
    EXPECT_EQ(mpi[DRF_I_ARROWHEAD_1], NX_ARROWHEAD_NONE);
}

// ---- the process-wide state

TEST_F(Aid_Stroke, TheFirstAidWithTextIsTheDefaultTextTag)
{
    // Read first, and without text: an aid that merely comes first must not take the place of the
    // default text tag.
    tag_t cutting = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, kSubCuttingPlane, &cutting), 0);
    read(cutting, kSubCuttingPlane);
    EXPECT_EQ(nx_reader_state.default_text_tag, NULL_TAG);
    const tag_t first = note({"ONE"}), second = note({"TWO"});
    read(first, kSubNote);
    // The second note must not replace the first, so the order of these two reads is what the test
    // turns on.
    read(second, kSubNote);
    EXPECT_EQ(nx_reader_state.default_text_tag, first);
}

TEST_F(Aid_Stroke, ACuttingPlaneSymbolRenderingNothingIsKeptAndListed)
{
    tag_t t = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, kSubCuttingPlane, &t), 0);
    std::string log;
    // An empty aid of another subtype is answered with -2 and its slot emptied; this subtype is
    // the exception and returns 0 with a record.
    ASSERT_EQ(read(t, kSubCuttingPlane, &log), 0);
    const std::string tag = std::to_string(t);
    EXPECT_TRUE(has(log, "Warning 1 - No render info returned for tag " + tag + "\n")) << log;
    EXPECT_TRUE(has(log, "Warning 2 - No render info returned for tag " + tag + "\n")) << log;
    ASSERT_NE(record(), nullptr);
    EXPECT_EQ(record()->dim_type, DIM2_CUTTING_PLANE);
    EXPECT_EQ(record()->ngraphics, 0);
    // The list holds slot numbers, not NX tags.
    EXPECT_EQ(nx_reader_state.cutting_plane_symbols, std::vector<int>{slot_});
    // Starts at values unlike a zeroed record, so if NX gave no origin the comparison below would
    // fail instead of passing on zeros.
    double origin[3] = {7, 7, 7};
    UF_DRF_ask_origin(t, origin);
    // With no graphics, the origin is kept in the record's first text.
    ASSERT_GE(record()->ntext, 1);
    EXPECT_DOUBLE_EQ(record()->text[0]->origin.x, origin[0]);
    EXPECT_DOUBLE_EQ(record()->text[0]->origin.y, origin[1]);
    EXPECT_DOUBLE_EQ(record()->text[0]->origin.z, origin[2]);
}

// ---- the ends

TEST_F(Aid_Stroke, AnAidGivingOnlyTheParametersTextIsRejectedItsSlotEmptied)
{
    tag_t t = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, kSubNote, &t), 0);
    // The closing line with the status in brackets, checked below, is a trace message, so tracing
    // is turned on.
    nx_reader_environment.routine_tracing = true;
    // Attributes the slot had before are freed too.
    GCO_Data& s = model_.slot(slot_);
    std::string log;
    log = messages([&] {
        // The reader is called directly because read() would free the attribute planted on the
        // next line, and the test needs the rejection to do it.
        gco_id_ = slot_;
        ASSERT_EQ(add_named_text_attribute(model_.slots(), slot_, 5, "X", "kept?"), 0);
        EXPECT_EQ(RD_drafting_aid2_stroke_UG(t, kSubNote, model_.slots(), &gco_id_), -2);
    });
    // The slot is still at the address taken before the call, so the checks below look at the same
    // one.
    ASSERT_EQ(&s, &model_.slot(slot_));
    EXPECT_TRUE(
        has(log, "Warning - No valid info returned for PMI tag " + std::to_string(t) + "\n"))
        << log;
    EXPECT_TRUE(has(log, "DEBG : End RD_drafting_aid2_stroke_UG [-2]\n")) << log;
    EXPECT_EQ(model_.slot(slot_).entity, nullptr);
    // An empty slot has -1 here, not 0.
    EXPECT_EQ(model_.slot(slot_).he_id, -1);
    EXPECT_EQ(model_.slot(slot_).attributes, nullptr);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Aid_Stroke, ANoteOpeningWithHashIsTheSemanticReadersAndAWideFontSwitchesTheTextMode)
{
    tag_t table = NULL_TAG;
    // Starting from NULL_TAG the cycle yields the part's first font table, to which the wide font
    // is added.
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_font_table_type, &table), 0);
    int kanji = 0;
    ASSERT_EQ(UF_UGFONT_add_font(table, "kanji", &kanji), 0);
    const tag_t plain = note({"#PLAIN"});
    std::string log;
    // Cleared just before the read, so the journal holds that read's calls and none from the
    // set-up.
    nx_journal_clear();
    ASSERT_EQ(read(plain, kSubNote, &log), 0);
    EXPECT_FALSE(has(nx_journal_text(), "UF_TEXT_set_text_mode(mode=1)"));
    // The record is not marked as rendered and has no text strokes, which is how the hand-over to
    // the other reader shows.
    EXPECT_NE(record()->sub_type, DIM2_SUB_RENDERED);
    EXPECT_EQ(count_graphics(DIM2_ROLE_RENDER_TEXT), 0);
    EXPECT_TRUE(has(log, "INFO : Font id " + std::to_string(kanji) + " 'kanji'\n")) << log;

    // Changed after the first note was made and before the second, so the second is the one made
    // with the wide font.
    set_preferences([&](int* mpi, double*) { mpi[NX_NOTE_FONT_INTEGER] = kanji; });
    const tag_t wide = note({"#WIDE"});
    nx_journal_clear();
    // The check that follows has both calls in one string, so it passes only when the texts are
    // asked again directly after the mode is switched.
    ASSERT_EQ(read(wide, kSubNote, &log), 0);
    // The mode switched, then the texts asked again (the semantic reader sets it back after).
    EXPECT_TRUE(has(nx_journal_text(), "UF_TEXT_set_text_mode(mode=1) -> status=0\n"
                                       "UF_DRF_ask_draft_aid_text_info(note=" +
                                           std::to_string(wide) + ")"))
        << nx_journal_text();
    EXPECT_EQ(count_graphics(DIM2_ROLE_RENDER_TEXT), 0);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// ---- the readable text

TEST_F(Aid_Stroke, ThreeTextsJoinAfterTheLabelEachAfterItsSeparator)
{
    addin_options.view.pmi_attr = 1;
    const tag_t t = note({"X"});
    // Built by hand so the number and places of the texts are known. Each text points to its line
    // and each line to its word, so the three arrays must live through the render call.
    UF_DRF_draft_aid_text_info_s texts[3];
    UF_DRF_draft_aid_text_line_s lines[3];
    const char* words[3] = {"A1", "B2", "C3"};
    for (int i = 0; i < 3; ++i) {
        lines[i].string = const_cast<char*>(words[i]);
        lines[i].num_chars = 2;
        texts[i].num_lines = 1;
        texts[i].text = &lines[i];
        texts[i].size = 3.5;
        texts[i].aspect_ratio = 0.6;
        texts[i].line_spacing = 1.5;
        // The texts sit at y = 0, -5 and -10, which the height checks at the end rely on.
        texts[i].origin[1] = -5.0 * i;
    }
    // An older readable text is already in the slot. The exact comparison below fails if it is
    // kept or added to.
    ASSERT_EQ(add_named_text_attribute(model_.slots(), slot_, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE,
                                       GCO_ATTR_PMI_POLYLINE_UNICODE_NAME, "old"),
              0);
    // The render step is called alone, so the fields it needs are filled here instead of by the
    // reader.
    Aid_Stroke_Read r;
    r.tag = t;
    r.slots = model_.slots();
    r.slot = slot_;
    r.part = part_;
    r.texts = texts;
    r.ntexts = 3;
    r.text_label = "FLG";
    // This record is not put in the slot, so the test owns it and frees it at the end.
    r.record = create_dimension2(0);
    messages([&] { aid_stroke_render_texts(&r); });
    EXPECT_EQ(unicode(), "FLG\\wA1\\wB2\\wC3");
    // One pen record for all three: strokes at each text's height.
    double ymin = 1e9, ymax = -1e9;
    for (int k = 0; k < r.record->ngraphics; ++k) {
        const GCO_Dim2_Graphics& g = *r.record->graphics[k];
        if (g.sub_type != DIM2_GEOM_LINE) continue;
        ymin = std::min(ymin, g.dim_graphics.dim_line.end.y);
        ymax = std::max(ymax, g.dim_graphics.dim_line.end.y);
    }
    // Strokes below about -10 come from the third text and strokes above 0 from the first, so each
    // kept its own origin within the one record.
    EXPECT_LT(ymin, -10 + 1e-9);
    EXPECT_GT(ymax, 0);
    free_dimension2(&r.record);
}

// ---- a named feature control frame

TEST_F(Aid_Stroke, ANamedFrameIsReadIntoTheSameSlotMovedToTheNoteInColour255)
{
    // The leader ends on the symbol's own origin, so the frame brings no leader of its own into
    // the comparison.
    const double end[3] = {10, 20, 0};
    const tag_t frame = label({"<&70><&5>0.1"}, end, true);
    // Its own read: its graphics where the frame lies.
    ASSERT_EQ(read(frame, kSubGdt), 0);
    // The x values are copied because the record is freed before the note is read. They keep the
    // order of the graphics, which the last loop depends on.
    std::vector<double> frame_x;
    for (int k = 0; k < record()->ngraphics; ++k)
        if (record()->graphics[k]->sub_type == DIM2_GEOM_LINE)
            frame_x.push_back(record()->graphics[k]->dim_graphics.dim_line.start.x);
    const int frame_graphics = record()->ngraphics;
    free_dimension2(reinterpret_cast<GCO_Dimension2**>(&model_.slot(slot_).entity));
    nx_reader_state.cutting_plane_symbols.clear();

    // The text names the frame by its tag in decimal. The note lies at (40, 60) and the frame at
    // (10, 20), hence a move of (30, 40).
    const tag_t n = note({"<!FCF=" + std::to_string(frame)}, 40, 60);
    std::string log;
    ASSERT_EQ(read(n, kSubNote, &log), 0);
    // The space after the tag keeps a longer tag that begins with the same digits from being
    // counted.
    EXPECT_EQ(occurrences(log, "INFO : processing tag " + std::to_string(frame) + " "), 1);
    EXPECT_TRUE(has(log, "FCF transformed origin")) << log;
    GCO_Dimension2* d = record();
    // Although the frame was read into this slot, the slot ends up under the note's tag.
    EXPECT_EQ(model_.slot(slot_).he_id, static_cast<int32_t>(n));
    // The frame's kind and picture number stay; its graphics come first, all 255.
    EXPECT_EQ(d->picture_number, 1005);
    ASSERT_GE(d->ngraphics, frame_graphics);
    for (int k = 0; k < frame_graphics; ++k) EXPECT_EQ(d->graphics[k]->colour, 255) << k;
    // Moved by the note's origin less the frame's: (30, 40).
    int line = 0;
    for (int k = 0; k < frame_graphics; ++k) {
        if (d->graphics[k]->sub_type != DIM2_GEOM_LINE) continue;
        // The index advances on lines alone, in step with how the values were collected. Only x is
        // compared: a line that started at 10 must now start at 40.
        EXPECT_NEAR(d->graphics[k]->dim_graphics.dim_line.start.x, frame_x[line++] + 30, 1e-9) << k;
    }
}

TEST_F(Aid_Stroke, ATenCharacterReferenceOrOneToAnotherObjectNamesNoFrame)
{
    // The reference is exactly ten characters, "<!FCF=" and four digits, and is not followed: no
    // lookup is logged and the note keeps its own number.
    const tag_t n = note({"<!FCF=1234"});
    std::string log;
    ASSERT_EQ(read(n, kSubNote, &log), 0);
    EXPECT_FALSE(has(log, "FCF new_tag origin")) << log;
    EXPECT_EQ(record()->picture_number, 899);
    // A tag of an object that is no drafting aid names no frame either.
    const tag_t p = point(0, 0, 0);
    // This one is long enough to be looked up, so the new tag's origin is logged, but the object
    // is a point and nothing more is read.
    const tag_t other = note({"<!FCF=" + std::to_string(p)});
    ASSERT_EQ(read(other, kSubNote, &log), 0);
    EXPECT_TRUE(has(log, "FCF new_tag origin")) << log;
    // The single entry is for the note itself.
    EXPECT_EQ(occurrences(log, "INFO : processing tag "), 1) << log;
    EXPECT_EQ(record()->picture_number, 899);
    EXPECT_EQ(model_.slot(slot_).he_id, static_cast<int32_t>(other));
}

TEST_F(Aid_Stroke, ANoteNamingItselfOrAChainBackIsReadOnce)
{
    // Tags are handed out in turn: the next note's is the one after this point's.
    const tag_t probe = point(0, 0, 0);
    const tag_t self = note({"<!FCF=" + std::to_string(probe + 1)});
    // Stops the test if tags were not handed out in turn, since the text would then name some
    // other object.
    ASSERT_EQ(self, probe + 1);
    std::string log;
    ASSERT_EQ(read(self, kSubNote, &log), 0);
    EXPECT_EQ(occurrences(log, "INFO : processing tag " + std::to_string(self) + " "), 1) << log;
    EXPECT_TRUE(has(log, "names itself")) << log;

    // a names b, b names a: b is read once for a, and not a again within it.
    const tag_t probe2 = point(0, 0, 0);
    // The first note will have the probe's tag plus 1 and the second plus 2, so the first can name
    // the second before it exists.
    const tag_t a = note({"<!FCF=" + std::to_string(probe2 + 2)});
    const tag_t b = note({"<!FCF=" + std::to_string(a)});
    ASSERT_EQ(b, probe2 + 2);
    free_dimension2(reinterpret_cast<GCO_Dimension2**>(&model_.slot(slot_).entity));
    ASSERT_EQ(read(a, kSubNote, &log), 0);
    // One entry for each note: the first reads the second, and the second, though it names the
    // first, does not start it again.
    EXPECT_EQ(occurrences(log, "INFO : processing tag " + std::to_string(a) + " "), 1) << log;
    EXPECT_EQ(occurrences(log, "INFO : processing tag " + std::to_string(b) + " "), 1) << log;
    EXPECT_EQ(model_.slot(slot_).he_id, static_cast<int32_t>(a));
}

// ---- leaders and welds

TEST_F(Aid_Stroke, ALabelsLeadersComeFromItsInformationWithTheAllAroundCircle)
{
    set_preferences([](int* mpi, double*) { mpi[DRF_I_GDT_ALL_AROUND] = 1; });
    // The leader's end on the origin: the annotation data hold no leader of their own.
    const double end[3] = {10, 20, 0};
    const tag_t t = label({"L"}, end);
    Nx_Label_Leader leader;
    leader.attach_type = NX_LEADER_ATTACH_POSITION;
    // Six numbers to a segment, start then end in x, y, z. The path (0, 0) to (5, 5) to (10, 20)
    // must come out as two leader lines.
    leader.segments = {{0, 0, 0, 5, 5, 0}, {5, 5, 0, 10, 20, 0}};
    ASSERT_EQ(nx_set_label_leaders(t, {leader}), 0);
    ASSERT_EQ(read(t, kSubLabel), 0);
    const GCO_Dimension2* d = record();
    int lines = 0, arcs = 0;
    for (int k = 0; k < d->ngraphics; ++k) {
        if (d->graphics[k]->type != DIM2_ROLE_LEADER) continue;
        // Lines and arcs are counted apart: the lines are the leader's segments and the arc is the
        // all-around circle from the preference set above.
        lines += d->graphics[k]->sub_type == DIM2_GEOM_LINE;
        arcs += d->graphics[k]->sub_type == DIM2_GEOM_ARC;
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(arcs, 1);

    // With basic leaders NX's leaders are not drawn.
    free_dimension2(reinterpret_cast<GCO_Dimension2**>(&model_.slot(slot_).entity));
    // The same label is read again with one setting changed, so the missing leaders are due to
    // that setting.
    addin_options.view.basic_leaders = 1;
    ASSERT_EQ(read(t, kSubLabel), 0);
    EXPECT_EQ(count_graphics(DIM2_ROLE_LEADER), 0);
}

TEST_F(Aid_Stroke, AWeldSymbolIsAWeldWithoutDatums)
{
    const double end[3] = {1, 2, 0};
    const tag_t p = point(1, 2, 0);
    // A label attached to a point has it as its datum; as a weld it has none.
    const tag_t plain = label({"W"}, end, false, p);
    ASSERT_EQ(read(plain, kSubLabel), 0);
    EXPECT_EQ(record()->dim_type, DIM2_TEXT);
    EXPECT_GE(record()->ndatum, 1);
    const tag_t weld = label({"W"}, end, false, p);
    ASSERT_EQ(nx_set_weld_symbol(weld, 1), 0);
    std::string log;
    ASSERT_EQ(read(weld, kSubLabel, &log), 0);
    EXPECT_EQ(record()->dim_type, DIM2_WELD);
    EXPECT_EQ(record()->picture_number, 1502);
    // A weld is not marked as rendered, unlike the text aids.
    EXPECT_EQ(record()->sub_type, DIM2_SUB_UNDEFINED);
    EXPECT_EQ(record()->ndatum, 0);
    // The label is attached to a point, yet no basic leader is even logged for it.
    EXPECT_FALSE(has(log, "basic leader")) << log;
    EXPECT_TRUE(has(log, "INFO : RGB text colour (")) << log; // the weld reader laid its lettering
}

// ---- more leaders, frames and readers

TEST_F(Aid_Stroke, ALabelsLeaderSymbolsBecomeTerminationSymbols)
{
    const double end[3] = {10, 20, 0};
    const tag_t t = label({"L"}, end);
    Nx_Label_Leader leader;
    leader.attach_type = NX_LEADER_ATTACH_POSITION;
    // A single segment from (0, 0) to (10, 20), so the start, where the symbol belongs, is the
    // origin.
    leader.segments = {{0, 0, 0, 10, 20, 0}};
    ASSERT_EQ(nx_set_label_leaders(t, {leader}), 0);
    // A filled arrow at the leader's start, pointing back along it.
    UF_DRF_label_symbol_s arrow;
    arrow.type = 1;
    arrow.filled = 1;
    // The direction from (10, 20) back to (0, 0), about -2.03 radians or -116.6 degrees. Both
    // arguments are negative, so atan2 gives the third quadrant, where a plain arctangent of 2
    // would point the other way.
    arrow.angle = std::atan2(-20.0, -10.0);
    arrow.size = 2;
    ASSERT_EQ(nx_set_leader_symbols(t, {arrow}), 0);
    ASSERT_EQ(read(t, kSubLabel), 0);
    const GCO_Dimension2* d = record();
    // Stops here unless there is exactly one symbol, as the next line reads the first.
    ASSERT_EQ(d->nsymbols, 1);
    EXPECT_EQ(d->term_symbols[0]->location, 1);
    EXPECT_EQ(d->sub_type, DIM2_SUB_UNDEFINED); // symbols attached
}

TEST_F(Aid_Stroke, WithoutTheLabelLeaderReleaseALabelIsStillStroked)
{
    // TearDown restores the flag, so clearing it here does not reach other tests.
    pmi_release_ok = 0;
    const double end[3] = {10, 20, 0};
    const tag_t t = label({"L"}, end);
    std::string log;
    ASSERT_EQ(read(t, kSubLabel, &log), 0);
    EXPECT_TRUE(has(log, "INFO : NX9 label leader info retrieval unsupported for this version of "
                         "NX9 (9.0.1 or later is reqd)\n"))
        << log;
    EXPECT_GT(count_graphics(DIM2_ROLE_RENDER_TEXT), 0);
    // NX's label information failing alike draws none of its leaders.
    pmi_release_ok = 1;
    // The number after the @ picks the call that fails, here the first one after this line. The
    // label must still be stroked, with the error logged.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_label_info=ifail:947004@1"), 0);
    ASSERT_EQ(read(t, kSubLabel, &log), 0);
    EXPECT_TRUE(has(log, "ERROR : calling UF_DRF_ask_label_info - ")) << log;
    EXPECT_GT(count_graphics(DIM2_ROLE_RENDER_TEXT), 0);
}

TEST_F(Aid_Stroke, ANamedFrameThatGivesNothingLeavesTheNoteItsOwnRecordAndBox)
{
    // An aid with nothing to draw, which the reader rejects and for which it empties the slot. The
    // note shares that slot, so it must come through the rejection.
    tag_t empty = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, kSubNote, &empty), 0);
    const tag_t n = note({"<!FCF=" + std::to_string(empty)});
    std::string log;
    ASSERT_EQ(read(n, kSubNote, &log), 0);
    EXPECT_TRUE(has(log, "Warning - No valid info returned for PMI tag " + std::to_string(empty)))
        << log;
    EXPECT_EQ(model_.slot(slot_).he_id, static_cast<int32_t>(n));
    // The number of a plain note, so nothing of the frame's kind remains.
    EXPECT_EQ(record()->picture_number, 899);
    double box[8] = {};
    // The box is an attribute of the slot, and rejecting an aid frees those, so this shows the
    // note's box is there after the frame's read has ended.
    EXPECT_EQ(get_dim_extents_attribute(model_.slot(slot_).attributes, box), 1);
}

struct Kind_Reader_Case {
    const char* name;
    int subtype;
    bool pcurves;
    // The status the reader must return: -2 for an aid rejected, 0 for one kept.
    int result;
    bool kind_reader; // a reader of its kind is tried
};
class Aid_Stroke_Kind_Readers : public Aid_Stroke,
                                public ::testing::WithParamInterface<Kind_Reader_Case> {};

// An aid nothing was drawn for is tried with the reader of its kind; what that cannot fill is
// rejected, but for a cutting plane symbol.
TEST_P(Aid_Stroke_Kind_Readers, TheKindsReaderIsTried)
{
    const Kind_Reader_Case& c = GetParam();
    // Set before the read; the custom symbol is run with it both on and off, and is rejected
    // either way.
    addin_options.view.pmi_pcurves = c.pcurves ? 1 : 0;
    tag_t t = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, c.subtype, &t), 0);
    std::string log;
    EXPECT_EQ(read(t, c.subtype, &log), c.result);
    EXPECT_TRUE(has(log, "Warning 1 - No render info returned for tag")) << log;
    EXPECT_TRUE(has(log, "Warning 2 - No render info returned for tag")) << log;
    // The aid is no centre line or custom symbol of NX's: the reader of its kind reads nothing.
    if (c.kind_reader) {
        EXPECT_FALSE(has(log, "not available")) << log;
    }
}

// The three kinds with a reader of their own still end in -2, because an object made this way has
// nothing for that reader to read. The cutting plane symbol has none and is kept.
INSTANTIATE_TEST_SUITE_P(
    Readers, Aid_Stroke_Kind_Readers,
    ::testing::Values(Kind_Reader_Case{"CylindricalCentreLine", 19, false, -2, true},
                      Kind_Reader_Case{"CustomSymbol", 10, false, -2, true},
                      Kind_Reader_Case{"CustomSymbolAsPcurves", 10, true, -2, true},
                      Kind_Reader_Case{"CuttingPlane", kSubCuttingPlane, false, 0, false}),
    [](const ::testing::TestParamInfo<Kind_Reader_Case>& info) { return info.param.name; });

// ---- the text box when NX's first answer fails

TEST_F(Aid_Stroke, WithoutNxsFirstBoxTheExtentsComeFromNxOrTheStrokes)
{
    // The setting is run both ways because it bears on where the box comes from when the first
    // answer fails.
    for (const int pcurves : {0, 1}) {
        addin_options.view.pmi_pcurves = pcurves;
        const tag_t t = note({"AB"});
        // Only the first request fails, so a later request for the box in the same read can still
        // succeed.
        ASSERT_EQ(nx_inject_faults("UF_DRF_ask_annotation_text_box=ifail:947004@1"), 0);
        ASSERT_EQ(read(t, kSubNote), 0) << pcurves;
        nx_clear_faults();
        double box[8] = {};
        ASSERT_EQ(get_dim_extents_attribute(model_.slot(slot_).attributes, box), 1) << pcurves;
        // From the strokes: the box of the render lines; from NX: its box (wider than "AB"'s
        // strokes by the last glyph's spacing or not): both start at the first stroke or the
        // origin and are as high as the glyphs.
        EXPECT_GT(box[2] - box[0], 0) << pcurves;
        // Entries 5 and 1 are the upper and lower y on the left side, so this is the height.
        EXPECT_GT(box[5] - box[1], 0) << pcurves;
        // The note's origin is at x = 10. The tolerance allows for the first stroke starting a
        // little to the right of it.
        EXPECT_NEAR(box[0], 10, 0.5) << pcurves;
    }
}

// ---- memory

TEST_F(Aid_Stroke, WhenTheRecordCannotBeMadeNothingIsStored)
{
    const tag_t t = note({"AB"});
    int result = 0;
    messages([&] {
        gco_id_ = slot_;
        // Passing 0 leaves no store allocation to succeed, so making the record is the first thing
        // to fail. The limit covers the reader's call alone, not the test's own set-up.
        result = quillon_test::with_store_allocations(
            0, [&] { return RD_drafting_aid2_stroke_UG(t, kSubNote, model_.slots(), &gco_id_); });
    });
    // Being unable to make the record gives -1, distinct from the -2 of an aid with nothing to
    // show.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(model_.slot(slot_).entity, nullptr);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Aid_Stroke, LinesNxCannotBeGivenMemoryForAreNotRendered)
{
    const tag_t t = note({"AB"});
    // The line array, then the first line.
    for (const int call : {1, 2}) {
        // Builds a fault for the first allocation, then for the second. The second case fails with
        // the line array already held, so it also checks that a half-built text is given back.
        const std::string fault =
            "UF_allocate_memory=ifail:" + std::to_string(NX_status_no_memory) + "@" +
            std::to_string(call);
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        std::string log;
        // With its one text lost the note has nothing left to render and is rejected like an empty
        // one.
        EXPECT_EQ(read(t, kSubNote, &log), -2) << call;
        nx_clear_faults();
        EXPECT_TRUE(has(log, "ERROR : no memory for the lines of text 0 of tag")) << log;
        EXPECT_EQ(nx_allocated_count(), 0u) << call;
    }
}

TEST_F(Aid_Stroke, AnEarlierReadableTextIsLoggedAndReplaced)
{
    addin_options.view.pmi_attr = 1;
    ASSERT_EQ(add_named_text_attribute(model_.slots(), slot_, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE,
                                       GCO_ATTR_PMI_POLYLINE_UNICODE_NAME, "OLD"),
              0);
    const tag_t t = note({"NEW"});
    std::string log;
    // Called directly, since read() would free the attribute planted above.
    gco_id_ = slot_;
    log = messages(
        [&] { EXPECT_EQ(RD_drafting_aid2_stroke_UG(t, kSubNote, model_.slots(), &gco_id_), 0); });
    EXPECT_TRUE(has(log, "INFO : Dim has unicode attr 'OLD'\n")) << log;
    // The whole text is compared, so nothing of the old one may remain.
    EXPECT_EQ(unicode(), "TXT\\wNEW");
}

// ---- the matrix given back

class Aid_Stroke_Views : public Aid_Stroke {
protected:
    // Needs the part made current by the set-up it calls first. The tolerance log is reset because
    // it outlasts a single test.
    void SetUp() override
    {
        Aid_Stroke::SetUp();
        reset_pmi_flip_tolerance_log();
        addin_options.view.orient_pmi_in_view = 1;
        views_.make();
        work_ = views_.work;
        behind_ = views_.behind;
    }
    // The aid shown in the view that draws it flipped, as a PMI's display instance.
    void show_flipped(tag_t aid) { views_.show_flipped(aid, NX_PMI_KIND_FCF); }
    flipped_views::Views views_;
    tag_t work_ = NULL_TAG, behind_ = NULL_TAG;
};

TEST_F(Aid_Stroke_Views, AReorientedAidGetsItsMatrixBackWhenStoredAndWhenRejected)
{
    const tag_t t = note({"AB"});
    show_flipped(t);
    // Taken after the aid is shown in the flipped view and before it is read, so the comparison
    // sees only what the read changed.
    const tag_t initial = matrix_of(t);
    std::string log;
    ASSERT_EQ(read(t, kSubNote, &log), 0);
    EXPECT_TRUE(has(log, "INFO : Reset dim2 orient\n")) << log;
    // The reader turns the aid to face the view while it works; without putting the matrix back,
    // reading would alter the user's part.
    EXPECT_EQ(matrix_of(t), initial);
    // Faced to the view seen from behind: the strokes run the other way in x.
    double xmax = -1e9;
    for (int k = 0; k < record()->ngraphics; ++k)
        if (record()->graphics[k]->sub_type == DIM2_GEOM_LINE)
            xmax = std::max(xmax, record()->graphics[k]->dim_graphics.dim_line.end.x);
    // The note starts at x = 10, so strokes that were not turned would have positive x.
    EXPECT_LE(xmax, 0.0) << log;

    // A label's leader from the annotation data is carried into the view too.
    const double end[3] = {30, 25, 0};
    // This leader ends away from the label's origin, so the annotation data do hold one.
    const tag_t l = label({"L"}, end);
    show_flipped(l);
    ASSERT_EQ(read(l, kSubLabel, &log), 0);
    int leaders = 0;
    for (int k = 0; k < record()->ngraphics; ++k) {
        const GCO_Dim2_Graphics& g = *record()->graphics[k];
        if (g.type != DIM2_ROLE_LEADER || g.sub_type != DIM2_GEOM_LINE) continue;
        ++leaders;
        // The larger x of the two ends is tested, so both ends must have been turned.
        EXPECT_LE(std::max(g.dim_graphics.dim_line.start.x, g.dim_graphics.dim_line.end.x), 0.0);
    }
    EXPECT_GE(leaders, 1) << log;

    // The rejected aid leaves the reader by another way than the stored one, and the matrix must
    // be put back there as well.
    tag_t empty = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, kSubNote, &empty), 0);
    show_flipped(empty);
    const tag_t empty_initial = matrix_of(empty);
    ASSERT_EQ(read(empty, kSubNote, &log), -2);
    EXPECT_TRUE(has(log, "INFO : Reset dim2 orient\n")) << log;
    EXPECT_EQ(matrix_of(empty), empty_initial);
}

// ---- failures and arguments

TEST_F(Aid_Stroke, WithoutTheAidsPreferencesTheDefaultsHold)
{
    const tag_t t = note({"AB"});
    // The note was made green and of density 2, but the reader cannot ask for that, so it falls
    // back to colour 1 and density 1.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_object_preferences=ifail:947004@1"), 0);
    ASSERT_EQ(read(t, kSubNote), 0);
    ASSERT_GT(record()->ngraphics, 0);
    EXPECT_EQ(record()->graphics[0]->colour, ug_colour_to_rgb(1));
    EXPECT_EQ(record()->graphics[0]->line_density, 1);
}

TEST_F(Aid_Stroke, AnotherAidWithoutTextsIsReadForItsGraphics)
{
    const tag_t t = assorted();
    std::string log;
    // A subtype with no text reading of its own still succeeds, because the aid's one line gives
    // the record something to hold.
    ASSERT_EQ(read(t, 7, &log), 0);
    EXPECT_TRUE(has(log, "Error - unsupported gtag text type 25, 7\n")) << log;
    EXPECT_TRUE(has(log, "No text info read from draft aid (tag " + std::to_string(t) +
                             ", subtype = 7) for rendering\n"))
        << log;
    EXPECT_EQ(record()->ngraphics, 1);
    // The kind times 100 plus 99, the ending a plain note has too in 899.
    EXPECT_EQ(record()->picture_number, DIM2_KIND_ASSORTED_PARTS * 100 + 99);
}

TEST_F(Aid_Stroke, MissingSlotsAreRefused)
{
    // Three refusals in turn: no slot table, no slot number, and a slot number below zero. Each is
    // answered with -1.
    int id = 0;
    EXPECT_EQ(RD_drafting_aid2_stroke_UG(1, kSubNote, nullptr, &id), -1);
    EXPECT_EQ(RD_drafting_aid2_stroke_UG(1, kSubNote, model_.slots(), nullptr), -1);
    id = -1;
    EXPECT_EQ(RD_drafting_aid2_stroke_UG(1, kSubNote, model_.slots(), &id), -1);
}

TEST_F(Aid_Stroke, TheDiagnosticsSettingDumpsTheRecord)
{
    // This setting adds a dump of the record to the messages, and the read itself must still
    // succeed.
    addin_options.run.rddim_diags = 1;
    std::string log;
    ASSERT_EQ(read(note({"AB"}), kSubNote, &log), 0);
    EXPECT_TRUE(has(log, "ZID DIMENSION2 OBJECT STRUCTURE")) << log;
}

} // namespace
