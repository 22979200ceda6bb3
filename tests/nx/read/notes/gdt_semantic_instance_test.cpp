// The semantic display instance reader over the drafting objects and curves an instance draws:
// a text block per note, label, GD&T symbol or dimension with its lettering and control codes,
// entries ordered by x, blocks appended after a record's own, a symbol's leaders and the objects
// they point at, the frame's curves, and what NX or memory cannot give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "gco/store/entity_dumps.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/notes/gdt_display_readers.h"
#include "nx/read/notes/gdt_instance_steps.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/read/pmi/gdt/gdt_fixture.h"

namespace {

using gdt_test::has;

constexpr double kEps = 1e-9;
// Colours made with known components: 186 (1.0, 0.5, 0.0), 187 (0.0, 0.0, 1.0), 188 (0, 1, 0).
constexpr int kOrange = 186, kBlue = 187, kGreen = 188;
// One byte per component, red highest and blue lowest: green 255 x 256 = 65280, blue plain 255.
constexpr int kOrangeRgb = 255 * 65536 + 127 * 256, kBlueRgb = 255, kGreenRgb = 255 * 256;

// Preference entries (from 0) the tests set.
constexpr int kJustification = 10, kArrowLine1 = 47, kArrowLine2 = 50, kDimensionText = 78;
// These are indexes into the integer preferences mpi_, while the next line's go into the reals
// mpr_. Entry 47 therefore occurs twice without a clash: kArrowLine1 in one array, kAidSpacing in
// the other.
constexpr int kAidTextColour = 87, kAidTextFont = 88, kDensity = 89;
constexpr int kTextAngle = 3, kAidSize = 44, kAidAspect = 45, kAidGap = 46, kAidSpacing = 47;

// A missing sub-text or string gives an empty list, so a comparison with expected codes fails
// cleanly instead of reading through null.
std::vector<int> codes_of(const GCO_Dim2_Subtext* s)
{
    if (s == nullptr || s->string == nullptr) return {};
    // The length comes from nchars, not from a terminator. The codes are widened to int so that
    // they compare directly with values such as 130.
    return std::vector<int>(s->string->gco_chars, s->string->gco_chars + s->string->nchars);
}

int occurrences(const std::string& log, const std::string& what)
{
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches count too; npos ends
    // the loop.
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
}

// Every list the record counts holds what it counts: no null a dump or writer would meet.
void expect_whole(const GCO_Dimension2* d, const std::string& context)
{
    // A list may be null only while its count is 0. An ASSERT here leaves this helper but not the
    // calling test, which records the failure and goes on.
    ASSERT_TRUE(d->ntext == 0 || d->text != nullptr) << context;
    for (int k = 0; k < d->ntext; ++k) {
        ASSERT_NE(d->text[k], nullptr) << context << " text " << k;
        ASSERT_TRUE(d->text[k]->nstxt == 0 || d->text[k]->stxt != nullptr) << context;
        for (int j = 0; j < d->text[k]->nstxt; ++j)
            ASSERT_NE(d->text[k]->stxt[j], nullptr) << context << " stxt " << j;
    }
    for (int k = 0; k < d->ngraphics; ++k) ASSERT_NE(d->graphics[k], nullptr) << context;
    for (int k = 0; k < d->ndatum; ++k) ASSERT_NE(d->datum[k], nullptr) << context;
}

// The tests follow one path: make objects with the helpers, tell NX through draws() that the
// instance draws them, then read() them into record_ and check both the record and the log. SetUp
// gives each preference of interest a value that can be recognised in the result.
class Gdt_Semantic_Instance : public gdt_test::Gdt_Reader_Test {
protected:
    void SetUp() override
    {
        Gdt_Reader_Test::SetUp();
        const double orange[3] = {1.0, 0.5, 0.0}, blue[3] = {0, 0, 1.0}, green[3] = {0, 1.0, 0};
        ASSERT_EQ(UF_DISP_set_color(kOrange, NX_COLOR_MODEL_RGB, "o", orange), 0);
        ASSERT_EQ(UF_DISP_set_color(kBlue, NX_COLOR_MODEL_RGB, "b", blue), 0);
        ASSERT_EQ(UF_DISP_set_color(kGreen, NX_COLOR_MODEL_RGB, "g", green), 0);
        // A null tag starts the cycle, so this finds the first font table of the displayed part.
        tag_t table = NULL_TAG;
        ASSERT_EQ(UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table),
                  0);
        // NX gives the font numbers back. They are needed below as a preference and in font codes
        // such as <F...>, so the fonts are added first.
        ASSERT_EQ(UF_UGFONT_add_font(table, "kanji", &kanji_), 0);
        ASSERT_EQ(UF_UGFONT_add_font(table, "leroy", &leroy_), 0);
        // The current preferences are read in full first, because prefer() writes all four arrays
        // back; entries not set below keep their values.
        ASSERT_EQ(UF_DRF_ask_preferences(mpi_, mpr_, radius_, diameter_), 0);
        mpi_[kJustification] = 2;
        mpi_[kArrowLine1] = kOrange;
        mpi_[kArrowLine2] = kBlue;
        mpi_[kDimensionText] = kGreen;
        mpi_[kAidTextColour] = kOrange;
        mpi_[kAidTextFont] = kanji_;
        mpi_[kDensity] = 2;
        // In degrees: a block's base angle comes out in radians, a sub-text's slant stays in
        // degrees.
        mpr_[kTextAngle] = 30;
        mpr_[kAidSize] = 3.5;
        mpr_[kAidAspect] = 0.5;
        mpr_[kAidGap] = 0.25;
        mpr_[kAidSpacing] = 2.0;
        // Set before the tests make their notes, symbols and dimensions, which take the
        // preferences in force at that moment.
        prefer();
        // The instance belongs to datum A on the first face. What it draws is set later by
        // draws().
        instance_ = instance(datum(faces_[0], "A"), UF_GDT_DATUM_INSTANCE);
        record_ = create_dimension2(GCO_DIM2_EMPTY);
        ASSERT_NE(record_, nullptr);
    }
    void TearDown() override
    {
        // A test that stops early may leave the allocation limit on, so it is lifted before
        // anything else is torn down.
        gco_fail_allocations_after(-1);
        free_dimension2(&record_);
        Gdt_Reader_Test::TearDown();
    }
    // The session's preferences as mpi_ and mpr_ hold them: the objects made next take them.
    void prefer() { ASSERT_EQ(UF_DRF_set_preferences(mpi_, mpr_, radius_, diameter_), 0); }

    // The row may hold control codes such as <$s>. A row that does not fit NX_NOTE_ROW_SIZE is cut
    // by snprintf.
    tag_t symbol(const char* row, double x = 5, double y = 5)
    {
        char rows[1][NX_NOTE_ROW_SIZE] = {};
        std::snprintf(rows[0], NX_NOTE_ROW_SIZE, "%s", row);
        const double at[3] = {x, y, 0};
        UF_DRF_object_s placed;
        placed.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
        tag_t s = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_gdt_symbol(1, rows, at, NX_GDT_SYMBOL_LEADER_PLAIN,
                                           NX_LEADER_ATTACH_POSITION, &placed, at, 0, &s),
                  0);
        return s;
    }
    // The text is taken by value because NX wants a writable char*, which a string literal is not.
    tag_t note(std::string text, double x = 10, double y = 20)
    {
        char* lines[1] = {text.data()};
        const double o[3] = {x, y, 0};
        tag_t n = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(1, lines, o, NX_NOTE_ORIENTATION_HORIZONTAL, &n), 0);
        return n;
    }
    tag_t line(double x1, double y1, double x2, double y2)
    {
        UF_CURVE_line_s l;
        l.start_point[0] = x1, l.start_point[1] = y1, l.end_point[0] = x2, l.end_point[1] = y2;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }
    // A horizontal dimension of a 10 long line, its value text "10" at (5, 8, 0).
    tag_t dimension()
    {
        // Both ends of the dimension refer to this one line; the FIRST and LAST modifiers pick (0,
        // 0) and (10, 0), hence the value 10.
        const tag_t l = line(0, 0, 10, 0);
        UF_DRF_object_s a, b;
        a.object_tag = b.object_tag = l;
        a.object_assoc_type = b.object_assoc_type = NX_DRF_ASSOC_END_POINT;
        a.object_assoc_modifier = NX_DRF_END_FIRST;
        b.object_assoc_modifier = NX_DRF_END_LAST;
        UF_DRF_text_s text;
        double origin[3] = {5, 8, 0};
        tag_t dim = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &text, origin, &dim), 0);
        return dim;
    }
    // A note of two texts, "8" at (8, 1, 0) and "3" at (3, 1, 0.5), in a part of its own.
    tag_t two_text_note()
    {
        // The text at x = 8 is listed before the one at x = 3, and their depths differ by 0.5, so
        // both the ordering and the depth warning have something to act on.
        const std::string text =
            "QPRT version=1\n"
            "part file_id=\"two\" units=1 tolerance=0.01 modified=0 next_id=3 objects=1\n"
            "note id=2\n"
            "note_text of=@2 type=1 font=0 origin=8,1,0 size=2.5 height=3 gap=0.5 "
            "line_spacing=1 aspect=0.5 lines=\"8\" angle=0\n"
            "note_text of=@2 type=1 font=0 origin=3,1,0.5 size=2.5 height=3 gap=0.5 "
            "line_spacing=1 aspect=0.5 lines=\"3\" angle=0\n";
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("two.prt").c_str(), &part, &message),
            0)
            << message;
        tag_t n = NULL_TAG;
        // The cycle starts from a null tag and the part holds a single object, so the first
        // drafting entity is the note.
        EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &n), 0);
        return n;
    }
    // This sets what UF_GDT_ask_tags answers for the instance. Texts come first here but second in
    // the NX call, and an empty list is passed as null with a count of 0.
    void draws(const std::vector<tag_t>& texts, const std::vector<tag_t>& curves = {})
    {
        ASSERT_EQ(nx_set_gdt_drawn_objects(instance_, static_cast<int>(curves.size()),
                                           curves.empty() ? nullptr : curves.data(),
                                           static_cast<int>(texts.size()),
                                           texts.empty() ? nullptr : texts.data()),
                  0);
    }
    // The reader appends to record_, so a second call in the same test would add to what the first
    // one left.
    std::string read()
    {
        return messages([&] { util_gdt_display_instance(instance_, record_); });
    }
    const GCO_Dim2_Subtext* stxt(int text, int k) const { return record_->text[text]->stxt[k]; }

    // Full-size copies of the drafting preferences. Changing an entry has no effect on NX until
    // prefer() is called.
    int mpi_[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr_[NX_DRF_REAL_PREFERENCES] = {};
    char radius_[NX_DRF_SYMBOL_BUFSIZE] = "", diameter_[NX_DRF_SYMBOL_BUFSIZE] = "";
    int kanji_ = 0, leroy_ = 0;
    tag_t instance_ = NULL_TAG;
    GCO_Dimension2* record_ = nullptr;
};

TEST_F(Gdt_Semantic_Instance, SymbolTextBecomesCodesWithTheSymbolsLettering)
{
    const tag_t s = symbol("<$s>0.1");
    draws({s});
    const std::string log = read();
    // The counts are logged as curves, then texts; draws() was given no curves.
    EXPECT_TRUE(has(log, "UF_GDT_ask_tags (util_gdt_display_instance) for tag " +
                             std::to_string(instance_) + " returns 0 curves, 1 texts\n"))
        << log;
    EXPECT_TRUE(has(log, "INFO : text 0 tag " + std::to_string(s) + " is type, subtype (25, 4)\n"))
        << log;
    // An empty record takes sub-type 1 from the reader, whereas one that already has text keeps
    // its own.
    EXPECT_EQ(record_->sub_type, 1);
    ASSERT_EQ(record_->ntext, 1);
    const Gco_char_block2* b = record_->text[0];
    ASSERT_EQ(b->nstxt, 1);
    // The control code <$s> turns into the single code 130 and the rest stays as characters, so
    // seven characters become four codes.
    EXPECT_EQ(codes_of(stxt(0, 0)), (std::vector<int>{130, '0', '.', '1'}));
    const GCO_Dim2_Subtext_Params& p = stxt(0, 0)->params;
    EXPECT_NEAR(p.height, 3.5, kEps);
    // Width is size times aspect: 3.5 x 0.5 = 1.75.
    EXPECT_NEAR(p.width, 1.75, kEps);
    // The gap preference 0.25 is widened by 1.333, giving 0.33325.
    EXPECT_NEAR(p.inter_char_spacing, 0.25 * 1.333, kEps);
    EXPECT_NEAR(p.line_spacing, 3.0, kEps);
    // The colour is stored as packed components, not as the NX colour number 186 that the
    // preference holds.
    EXPECT_EQ(p.colour, kOrangeRgb);
    EXPECT_EQ(p.text_density, 2);
    // A symbol's text names no font of the table: NX gives no name, none is kept.
    EXPECT_EQ(p.font_id, 0);
    EXPECT_STREQ(p.font_name, "");
    EXPECT_EQ(stxt(0, 0)->nline, 1);
    EXPECT_EQ(stxt(0, 0)->origin_in_use, 0);
    EXPECT_EQ(b->text_type, 0);
    EXPECT_EQ(b->nlines, 1);
    // This comes from the justification preference, where 2 means centred.
    EXPECT_EQ(b->params.horiz_just, 'c');
    EXPECT_EQ(b->params.justification, 'l');
    EXPECT_EQ(b->params.vjustification, 'b');
    EXPECT_EQ(b->params.proportional, 'n');
    EXPECT_EQ(b->params.mirror, 'n');
    EXPECT_EQ(b->params.direction, 'l');
    // The text angle of 30 degrees, turned into radians.
    EXPECT_NEAR(b->params.base_angle, std::numbers::pi / 6, kEps);
    // The block has no position of its own from NX; it stands where its first entry does.
    EXPECT_EQ(b->origin.x, stxt(0, 0)->origin.x);
    EXPECT_EQ(b->origin.y, stxt(0, 0)->origin.y);
    // An instance has no matrix of its own: the plane is the identity, and the run is warned.
    EXPECT_TRUE(has(log, "Warning - failed to get GDT positioning matrix\n")) << log;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(b->orient.m[i][j], i == j ? 1.0 : 0.0);
    // A missing matrix is only a warning, so the run's status must stay 0.
    EXPECT_EQ(run_status.read_status, 0) << log;
    EXPECT_EQ(nx_allocated_count(), 0u) << "NX's records are freed";
}

TEST_F(Gdt_Semantic_Instance, EntriesAreOrderedByXAndTheBlockStandsAtTheFirst)
{
    draws({two_text_note()});
    const std::string log = read();
    ASSERT_EQ(record_->ntext, 1) << log;
    const Gco_char_block2* b = record_->text[0];
    ASSERT_EQ(b->nstxt, 2) << log;
    // NX lists "8" first; ordering by x puts "3" (x = 3) ahead of it (x = 8).
    EXPECT_EQ(codes_of(stxt(0, 0)), std::vector<int>{'3'});
    EXPECT_EQ(codes_of(stxt(0, 1)), std::vector<int>{'8'});
    EXPECT_EQ(stxt(0, 0)->origin.x, 3);
    EXPECT_EQ(stxt(0, 1)->origin.x, 8);
    EXPECT_EQ(b->origin.x, 3);
    EXPECT_EQ(b->origin.y, 1);
    // The depth too is the first entry's, 0.5, after the ordering.
    EXPECT_EQ(b->origin.z, 0.5);
    // The entry off the first one's depth is warned of once, with both origins.
    EXPECT_EQ(occurrences(log, "Warning - mismatch in Z co-ordinate for GDT Text!!!!\n"), 1) << log;
    // The two origins appear in NX's order, 8 before 3, not in the order the entries end up in.
    EXPECT_TRUE(has(log, "8.000000, 1.000000, 0.000000\n3.000000, 1.000000, 0.500000\n")) << log;
}

TEST_F(Gdt_Semantic_Instance, NoteTextsTakeTheirFontsAndAngleADimensionsItsTextColour)
{
    // The font code splits the text, so "A" and "B" become two sub-texts, "B" in the second font
    // added in SetUp.
    const std::string text = "A<F" + std::to_string(leroy_) + ">B";
    draws({note(text), dimension(), note("<&70><+>A<+>B<+><&90>")});
    const std::string log = read();
    ASSERT_EQ(record_->ntext, 3) << log;
    ASSERT_EQ(record_->text[0]->nstxt, 2) << log;
    EXPECT_EQ(codes_of(stxt(0, 0)), std::vector<int>{'A'});
    EXPECT_EQ(codes_of(stxt(0, 1)), std::vector<int>{'B'});
    // No code precedes "A", so its font is the one the preferences name.
    EXPECT_EQ(stxt(0, 0)->params.font_id, kanji_);
    EXPECT_STREQ(stxt(0, 0)->params.font_name, "KANJ");
    // The font code's sub-text is named by its own font.
    EXPECT_EQ(stxt(0, 1)->params.font_id, leroy_);
    EXPECT_STREQ(stxt(0, 1)->params.font_name, "leroy");
    // The same preference that gives the block's base angle as pi / 6 is kept here as 30 degrees.
    EXPECT_NEAR(stxt(0, 0)->params.slant, 30.0, 1e-9);
    EXPECT_EQ(stxt(0, 0)->params.colour, kOrangeRgb);
    ASSERT_GE(record_->text[1]->nstxt, 1);
    // A dimension's value takes the dimension text colour, green, although the orange text colour
    // is set as well.
    EXPECT_EQ(stxt(1, 0)->params.colour, kGreenRgb);
    // Frame cells the codes open take their text's colour, inside and out.
    int frames = 0;
    // A sub-text outside a frame cell has a null frame and is passed over; the count afterwards
    // makes sure the loop did meet frames.
    for (int k = 0; k < record_->text[2]->nstxt; ++k) {
        const GCO_Text_Frame* f = stxt(2, k)->frame;
        if (f == nullptr) continue;
        ++frames;
        EXPECT_EQ(f->colour, kOrangeRgb) << k;
        EXPECT_EQ(f->int_colour, kOrangeRgb) << k;
    }
    EXPECT_GE(frames, 2) << log;
}

TEST_F(Gdt_Semantic_Instance, BlockOrientHasThePlanesAxesAsColumns)
{
    // A plane turned a quarter about Z: its X along the model's Y, its Y along minus X.
    const double rows[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
    const tag_t n = note("P");
    // With a matrix attached to the note NX can answer for the plane, so no warning is expected
    // this time.
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(n, matrix), 0);
    // This block never joins a record, so the test has to free it itself at the end.
    Gco_char_block2* b = create_dim2_text(0);
    ASSERT_NE(b, nullptr);
    std::string log = messages([&] { gdt_block_orient(n, b); });
    // NX gives the axes as rows and the block keeps them as columns, hence the swapped indexes:
    // m[1][0] is rows[1] = 1 and m[0][1] is rows[3] = -1.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(b->orient.m[i][j], rows[j * 3 + i]) << i << j;
    EXPECT_TRUE(has(log, "UF_CSYS_ask_matrix_values\n  0.000000  1.000000  0.000000\n"
                         "  -1.000000  0.000000  0.000000\n"))
        << log;
    EXPECT_FALSE(has(log, "Warning")) << log;
    // Values NX cannot give: reported, the identity.
    ASSERT_EQ(nx_inject_faults("UF_CSYS_ask_matrix_values=ifail:947002@1"), 0);
    // The block still holds the turned plane from the first call, so finding the identity
    // afterwards shows that a failure overwrites it.
    log = messages([&] { gdt_block_orient(n, b); });
    EXPECT_TRUE(has(log, "ERROR : UF_CSYS_ask_matrix_values")) << log;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(b->orient.m[i][j], i == j ? 1.0 : 0.0);
    free_dimension2_text(&b);
}

TEST_F(Gdt_Semantic_Instance, BlocksAreAppendedAfterTheRecordsOwnWhichKeepsItsSubType)
{
    Gco_char_block2* own = create_dim2_text(0);
    ASSERT_NE(own, nullptr);
    record_->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
    ASSERT_NE(record_->text, nullptr);
    record_->text[0] = own;
    record_->ntext = 1;
    // A value other than the 1 an empty record is given, so that an overwrite would show.
    record_->sub_type = 7;
    draws({note("FIRST"), symbol("B", 2, 2)});
    const std::string log = read();
    ASSERT_EQ(record_->ntext, 3) << log;
    // The same pointer, not a copy: the list may grow, but the block the record already owned
    // stays in place.
    EXPECT_EQ(record_->text[0], own);
    EXPECT_EQ(record_->sub_type, 7);
    // Blocks follow the order of the drawn objects: "FIRST" at x = 10 comes before "B" at x = 2.
    // Ordering by x applies to the entries inside one block.
    EXPECT_EQ(codes_of(stxt(1, 0)), (std::vector<int>{'F', 'I', 'R', 'S', 'T'}));
    EXPECT_EQ(codes_of(stxt(2, 0)), std::vector<int>{'B'});
}

TEST_F(Gdt_Semantic_Instance, JustificationAndDensityFollowThePreferences)
{
    // Justification 1 is left and 2 is centred, and 0, 3 and 9 all give right. Densities 1 to 3
    // are kept, while 0, 4 and -2 fall back to 1.
    const struct {
        int justification;
        char horiz_just;
        int density;
        int text_density;
    } cases[] = {{1, 'l', 1, 1}, {2, 'c', 3, 3}, {3, 'r', 0, 1}, {0, 'r', 4, 1}, {9, 'r', -2, 1}};
    std::vector<tag_t> notes;
    for (const auto& c : cases) {
        mpi_[kJustification] = c.justification;
        mpi_[kDensity] = c.density;
        // A note keeps the preferences it was made under, so they are written before each note and
        // one read can cover all five cases.
        prefer();
        notes.push_back(note("N"));
    }
    draws(notes);
    read();
    ASSERT_EQ(record_->ntext, 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(record_->text[k]->params.horiz_just, cases[k].horiz_just) << k;
        EXPECT_EQ(record_->text[k]->stxt[0]->params.text_density, cases[k].text_density) << k;
    }
}

TEST_F(Gdt_Semantic_Instance, LeaderObjectsAlreadyDatumsAddNoReferences)
{
    // The leader, its arrow and the record's own datum are all set up before the read, which must
    // merge the first face instead of listing it twice.
    const tag_t s = symbol("L");
    Nx_Label_Leader leader;
    leader.attach_type = NX_LEADER_ATTACH_OBJECT;
    leader.objects = {{faces_[1], NULL_TAG}, {faces_[2], NULL_TAG}};
    // Two joined segments: (0, 0) to (10, 0), then up to (10, 5).
    leader.segments = {{{0, 0, 0, 10, 0, 0}}, {{10, 0, 0, 10, 5, 0}}};
    ASSERT_EQ(nx_set_label_leaders(s, {leader}), 0);
    UF_DRF_label_symbol_s arrow;
    arrow.type = 1;
    arrow.filled = 1;
    arrow.angle = std::numbers::pi;
    arrow.size = 2;
    ASSERT_EQ(nx_set_leader_symbols(s, {arrow}), 0);
    // The record already refers to the first face.
    record_->datum = static_cast<GCO_Dim2_Datum**>(gco_calloc(1, sizeof(GCO_Dim2_Datum*)));
    ASSERT_NE(record_->datum, nullptr);
    record_->datum[0] = static_cast<GCO_Dim2_Datum*>(gco_calloc(1, sizeof(GCO_Dim2_Datum)));
    ASSERT_NE(record_->datum[0], nullptr);
    *record_->datum[0] = {static_cast<int>(faces_[1]), 0, DATUM_FACE, 0};
    record_->ndatum = 1;
    draws({s});
    const std::string log = read();
    EXPECT_EQ(record_->associative, 'y');
    // Two leader objects on top of one existing datum make two, not three: the first face was
    // there already and only the second is added.
    ASSERT_EQ(record_->ndatum, 2) << log;
    EXPECT_EQ(record_->datum[0]->type, DATUM_FACE);
    EXPECT_EQ(record_->datum[1]->he_id, static_cast<int>(faces_[2]));
    // The new reference is of type DATUM_POINT although the object is a face; the record's own
    // entry keeps DATUM_FACE.
    EXPECT_EQ(record_->datum[1]->type, DATUM_POINT);
    EXPECT_EQ(record_->datum[1]->dim_point, 1);
    // The leader's two segments, last among the graphics: arrow line 1's colour, then 2's.
    ASSERT_GE(record_->ngraphics, 2);
    // Counted from the end, so any graphics that come before the leader do not matter.
    const GCO_Dim2_Graphics* first = record_->graphics[record_->ngraphics - 2];
    const GCO_Dim2_Graphics* second = record_->graphics[record_->ngraphics - 1];
    EXPECT_EQ(first->type, DIM2_ROLE_LEADER);
    EXPECT_EQ(first->colour, kOrangeRgb);
    EXPECT_EQ(second->colour, kBlueRgb);
    EXPECT_EQ(first->dim_graphics.dim_line.end.x, 10);
    EXPECT_EQ(second->dim_graphics.dim_line.end.y, 5);
    // The arrow at (0, 0) ends a leader line there.
    ASSERT_GE(record_->nsymbols, 1) << log;
    const GCO_Dim2_Term_Symbol* t = record_->term_symbols[record_->nsymbols - 1];
    // This is an index into the record's graphics, so it is checked for a negative value before it
    // is used.
    ASSERT_GE(t->assoc_graphics, 0);
    const Dim2_Line& ended = record_->graphics[t->assoc_graphics]->dim_graphics.dim_line;
    EXPECT_EQ(ended.start.x, 0);
    EXPECT_EQ(ended.start.y, 0);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Gdt_Semantic_Instance, CurvesOfTheFrameAndObjectsOfOtherKinds)
{
    // The test covers both lists the instance gives: a line where texts are expected, and a point
    // where frame curves are expected.
    const tag_t l = line(0, 0, 4, 0);
    UF_CURVE_arc_s a;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &a.matrix_tag), 0);
    a.radius = 1;
    a.end_angle = 1;
    tag_t c = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_arc(&a, &c), 0);
    const double at[3] = {1, 1, 1};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    const tag_t n = note("T");
    // A line among the texts is none of them; the point among the curves is only listed.
    draws({line(0, 1, 1, 1), n}, {l, c, point});
    const std::string log = read();
    // Two objects were listed as texts, but the line makes no block.
    ASSERT_EQ(record_->ntext, 1);
    EXPECT_EQ(codes_of(stxt(0, 0)), std::vector<int>{'T'});
    EXPECT_TRUE(has(log, "FCF line " + std::to_string(l) + " read successful\n")) << log;
    EXPECT_TRUE(has(log, "FCF arc " + std::to_string(c) + " read successful\n")) << log;
    // The number is the place in the curve list, counted from 0, so the point after the line and
    // the arc is curve 2.
    EXPECT_TRUE(has(log, "INFO : curve 2 tag " + std::to_string(point) + " is type, subtype (2, "))
        << log;
    int frame_entries = 0;
    // Entries are picked by type -1, so graphics from other sources would not be counted. The line
    // and the arc give two and the point none.
    for (int k = 0; k < record_->ngraphics; ++k)
        if (record_->graphics[k]->type == -1) ++frame_entries;
    EXPECT_EQ(frame_entries, 2);
    // A curve NX cannot give is an error of its own; the others are read.
    GCO_Dimension2* again = create_dimension2(GCO_DIM2_EMPTY);
    // A second record keeps the entries of the first read out of this one.
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(nx_inject_faults("UF_CURVE_ask_line_data=ifail:3@1"), 0);
    const std::string failed = messages([&] { util_gdt_display_instance(instance_, again); });
    nx_clear_faults();
    // The fault hits the line, and the arc after it must still be read: one failed curve does not
    // end the loop.
    EXPECT_TRUE(has(failed, "FCF line " + std::to_string(l) + " read error\n")) << failed;
    EXPECT_TRUE(has(failed, "FCF arc " + std::to_string(c) + " read successful\n")) << failed;
    EXPECT_EQ(run_status.read_status, 1);
    free_dimension2(&again);
}

TEST_F(Gdt_Semantic_Instance, TypeFailureEndsTheTextsWithoutNullBlocks)
{
    const tag_t first = note("ONE"), second = note("TWO", 30, 20);
    const tag_t l = line(0, 0, 4, 0);
    draws({first, second}, {l});
    // Each use of the type query in turn fails (or answers a type none of ours): wherever it
    // falls, ntext counts the blocks built, every one there, and the frame line is still read.
    struct Fault {
        const char* kind;
        const char* message;
    } faults[] = {{"ifail:3", "Error getting object type/subtype for tag "},
                  {"answer:5", "Unsupported type 5, subtype 1 in util_gdt_display_instance\n"}};
    for (const Fault& f : faults) {
        // Becomes true when a failure comes after the first block is built and before the second.
        // Without it the loop could pass while never meeting that case.
        bool stopped_at_second = false;
        // The reader asks for types at several points, so the fault is moved one use further each
        // round: "...=ifail:3@1", then "@2", up to "@12".
        for (int use = 1; use <= 12; ++use) {
            GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
            ASSERT_NE(d, nullptr);
            run_status.read_status = 0;
            const std::string fault =
                std::string("UF_OBJ_ask_type_and_subtype=") + f.kind + "@" + std::to_string(use);
            ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
            // The dump walks the finished record, so a null entry that is counted would be met
            // here as well as in expect_whole.
            const std::string log = messages([&] {
                util_gdt_display_instance(instance_, d);
                print_dimension2(d);
            });
            // When the read makes fewer queries than the chosen use, the fault is still waiting;
            // it must not reach the next round.
            nx_clear_faults();
            expect_whole(d, fault);
            // Checked only when the fault led to this message, since a later use may fall
            // elsewhere or not be reached.
            if (has(log, f.message)) {
                EXPECT_EQ(run_status.read_status, 1) << fault;
                // Of the two notes at most the first has a block, since a failed type query ends
                // the text loop.
                EXPECT_LE(d->ntext, 1) << fault;
                if (d->ntext == 1) stopped_at_second = true;
            }
            free_dimension2(&d);
        }
        EXPECT_TRUE(stopped_at_second) << f.kind;
    }
}

TEST_F(Gdt_Semantic_Instance, InstanceNxCannotAskIsAnErrorThatAddsNothing)
{
    draws({note("X")});
    // Remembered instead of assumed, as the check below is that the failed read leaves it alone.
    const int sub_type = record_->sub_type;
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_tags=ifail:947002@1"), 0);
    const std::string log = read();
    EXPECT_TRUE(has(log, "ERROR : UF_GDT_ask_tags")) << log;
    EXPECT_EQ(record_->ntext, 0);
    EXPECT_EQ(record_->sub_type, sub_type);
    EXPECT_EQ(run_status.read_status, 1);
    util_gdt_display_instance(instance_, nullptr); // nothing to read into
}

TEST_F(Gdt_Semantic_Instance, TextsNxCannotGiveLoseTheirBlockAndTellTheRun)
{
    draws({symbol("S"), note("N"), dimension()});
    // Each text query failing in turn: its object has no block, the others keep theirs in order.
    const struct {
        const char* query;
        // The first code of each block that remains, in order: 'S' for the symbol, 'N' for the
        // note, '1' for the dimension's value "10". With the symbol failing, 'N' and '1' are left.
        std::vector<int> first_codes;
    } cases[] = {{"UF_DRF_ask_gdt_symbol_info", {'N', '1'}},
                 {"UF_DRF_ask_draft_aid_text_info", {'S', '1'}},
                 {"UF_DRF_ask_dim_info", {'S', 'N'}}};
    for (const auto& c : cases) {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
        ASSERT_NE(d, nullptr);
        run_status.read_status = 0;
        ASSERT_EQ(nx_inject_faults((std::string(c.query) + "=ifail:947002@1").c_str()), 0);
        const std::string log = messages([&] { util_gdt_display_instance(instance_, d); });
        nx_clear_faults();
        EXPECT_TRUE(has(log, std::string("ERROR : ") + c.query)) << log;
        EXPECT_EQ(run_status.read_status, 1) << c.query;
        // Fatal on purpose: the loop below indexes two blocks.
        ASSERT_EQ(d->ntext, 2) << c.query;
        std::vector<int> firsts;
        // at() throws on an empty list, so a block without codes ends the test instead of being
        // read out of range.
        for (int k = 0; k < 2; ++k) firsts.push_back(codes_of(d->text[k]->stxt[0]).at(0));
        EXPECT_EQ(firsts, c.first_codes) << c.query;
        free_dimension2(&d);
    }
    // NX's records must be released on the failing paths too.
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Gdt_Semantic_Instance, MemoryRunningOutKeepsAWholeRecord)
{
    // The objects are chosen to take the read through many allocations: a symbol with font codes
    // and a leader, a dimension, a note of two texts, another font change and a frame line.
    const tag_t s = symbol("<$s>0.1<F2>AB");
    Nx_Label_Leader leader;
    leader.objects = {{faces_[1], NULL_TAG}};
    leader.segments = {{{0, 0, 0, 10, 0, 0}}};
    ASSERT_EQ(nx_set_label_leaders(s, {leader}), 0);
    draws({s, dimension(), two_text_note(), note("N<F2>M")}, {line(0, 0, 1, 0)});
    // Every allocation in turn fails, until a read needs no more than are let through.
    int reports = 0;
    long n = 0;
    // n is the number of allocations let through before one fails. It grows until a read
    // completes, and 2000 is a stop in case that never happens.
    for (bool whole = false; !whole && n < 2000; ++n) {
        // Made before the limit is set, so the failures fall inside the read and not on the record
        // itself.
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
        ASSERT_NE(d, nullptr);
        run_status.read_status = 0;
        gco_fail_allocations_after(n);
        const std::string log = messages([&] { util_gdt_display_instance(instance_, d); });
        // Lifted before the checks and the clean-up, so that the limit covers the read alone.
        gco_fail_allocations_after(-1);
        expect_whole(d, "allocation " + std::to_string(n));
        // Three outcomes are told apart: the reader reports the loss and the status is 1, some
        // other routine logs "Out of Memory", or neither appears and the read was complete.
        if (has(log, "in Routine util_gdt_display_instance")) {
            ++reports;
            EXPECT_EQ(run_status.read_status, 1) << n; // what it could not hold is lost
        } else if (!has(log, "Out of Memory")) {
            whole = true;
            // One block for each of the four text objects; the note of two texts still counts
            // once.
            EXPECT_EQ(d->ntext, 4) << n;
            // The single face the symbol's leader points at.
            EXPECT_EQ(d->ndatum, 1) << n;
        }
        free_dimension2(&d);
    }
    // Shows that the loop ended with a complete read and not by reaching its limit.
    EXPECT_LT(n, 2000);
    // Guards against a loop in which no failure ever reached the reader's own report.
    EXPECT_GT(reports, 0);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

} // namespace
