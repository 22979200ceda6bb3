// The semantic drafting aid reader: the kind by NX's subtype, the GD&T test of a datum feature
// symbol, the feature control frame a note names (merged at the note's place; itself, a note
// naming it back and a text of ten characters refused), the fixed preferences when NX gives none,
// rendered drafting aids from loose pieces, ID and user-defined symbols, the traces, and the
// merge of a frame's texts into a label.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/drafting_aid_reader.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/drafting/drf_indices.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_components.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/scratch_dir.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr double kTol = 1e-9;
// The drafting aid text's size, aspect and line spacing factor in the real preferences.
constexpr int kAidTextSize = 44, kAidTextAspect = 45, kAidTextSpacing = 47;

int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string chars_of(const GCO_Dim2_Subtext* s)
{
    std::string out;
    for (int k = 0; k < s->string->nchars; ++k) out += static_cast<char>(s->string->gco_chars[k]);
    return out;
}

class Drafting_Aid_Reader : public Reader_Filter_Test {
protected:
    // The session marks the release as one that gives label leaders.
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        pmi_release_ok = 1;
    }
    void TearDown() override
    {
        pmi_release_ok = 0;
        gco_fail_allocations_after(-1);
        for (GCO_Data& s : slots_)
            if (s.entity != nullptr) free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
        Reader_Filter_Test::TearDown();
    }
    // The reader through the driver's table on the slot at 1; its answer.
    int read(tag_t tag, int subtype, std::string* log = nullptr)
    {
        clear();
        int answer = -2;
        const std::string written = messages([&] {
            int counter = 1;
            answer = nx_pmi_readers.drafting_aid2(tag, subtype, slots_, &counter);
            EXPECT_EQ(counter, 1);
        });
        if (log != nullptr) *log = written;
        return answer;
    }
    GCO_Dimension2* record() const { return static_cast<GCO_Dimension2*>(slots_[1].entity); }
    void clear()
    {
        for (GCO_Data& s : slots_) {
            if (s.entity != nullptr) free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
            s.he_id = -1;
        }
    }
    std::string text(int block = 0, int sub = 0) const
    {
        return chars_of(record()->text[block]->stxt[sub]);
    }

    tag_t note(std::vector<std::string> lines, double x = 10, double y = 20)
    {
        std::vector<char*> p;
        for (std::string& l : lines) p.push_back(l.data());
        const double o[3] = {x, y, 0};
        tag_t n = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(static_cast<int>(p.size()), p.data(), o, 0, &n), 0);
        return n;
    }
    static std::string reference(tag_t frame, const std::string& after = ">")
    {
        return std::string(NX_FCF_REFERENCE) + std::to_string(frame) + after;
    }
    // The drafting aid text of the notes made from now on: the height, its spacing factor (2/3:
    // a line spacing of 1.0).
    void session_text(double height, double spacing_factor)
    {
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char r[NX_DRF_SYMBOL_BUFSIZE] = "", d[NX_DRF_SYMBOL_BUFSIZE] = "";
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
        mpr[kAidTextSize] = height;
        mpr[kAidTextAspect] = 0.5;
        mpr[kAidTextSpacing] = spacing_factor;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, r, d), 0);
    }
    tag_t gdt_symbol(const char* row)
    {
        char rows[1][NX_NOTE_ROW_SIZE] = {};
        std::snprintf(rows[0], NX_NOTE_ROW_SIZE, "%s", row);
        const double at[3] = {5, 5, 0};
        UF_DRF_object_s placed;
        placed.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
        tag_t s = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_gdt_symbol(1, rows, at, NX_GDT_SYMBOL_LEADER_PLAIN,
                                           NX_LEADER_ATTACH_POSITION, &placed, at, 0, &s),
                  0);
        return s;
    }
    // A drafting aid of loose pieces: lines (4 values a segment), arrows (x, y, angle) and texts.
    tag_t assorted(std::vector<double> lines, std::vector<double> arrows,
                   std::vector<std::string> texts)
    {
        UF_DRF_assortpart_arc_t a;
        UF_DRF_assortpart_arrow_t w;
        UF_DRF_assortpart_line_t l;
        UF_DRF_assortpart_text_t t;
        UF_DRF_init_assortpart_arc(&a);
        UF_DRF_init_assortpart_arrow(&w);
        UF_DRF_init_assortpart_line(&l);
        UF_DRF_init_assortpart_text(&t);
        std::vector<int> segments(lines.size() / NX_ASSORT_SEGMENT_VALUES, 1);
        std::vector<int> arrow_types(arrows.size() / NX_ASSORT_ARROW_VALUES, NX_ARROWHEAD_CLOSED);
        std::vector<int> flags(texts.size(), 0);
        std::vector<double> origins;
        std::vector<char*> strings;
        for (std::string& s : texts) {
            strings.push_back(s.data());
            origins.insert(origins.end(), {20, 30});
        }
        l.count = static_cast<int>(segments.size()), l.segments = segments.data();
        l.data = lines.data();
        w.count = static_cast<int>(arrow_types.size()), w.types = arrow_types.data();
        w.data = arrows.data();
        t.count = static_cast<int>(strings.size()), t.flags = flags.data();
        t.data = origins.data(), t.strings = strings.data();
        tag_t aid = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_assortpart_aid(&a, &w, &l, &t, &aid), 0);
        return aid;
    }

    GCO_Data slots_[4] = {{-1, -1, nullptr, nullptr, nullptr, nullptr},
                          {-1, -1, nullptr, nullptr, nullptr, nullptr},
                          {-1, -1, nullptr, nullptr, nullptr, nullptr},
                          {-1, -1, nullptr, nullptr, nullptr, nullptr}};
};

// ---- the kind

// NX's subtypes into kind and sub-kind; each record carries the aid's tag and, without any text
// of its own, the parameters-only text (one blank).
TEST_F(Drafting_Aid_Reader, SubtypeTable)
{
    const struct {
        int subtype, dim_type, sub_type;
    } cases[] = {{1, 9, -1},  {2, 9, -1},  {4, 11, -1}, {5, 18, 0},  {6, 17, 0},  {7, 16, -1},
                 {8, 20, 1},  {9, 20, 2},  {11, 17, 1}, {12, 17, 2}, {13, 18, 1}, {14, 18, 2},
                 {15, 18, 3}, {16, 19, 0}, {17, 19, 1}, {18, 20, 3}, {19, 18, 4}, {20, 18, 5},
                 {37, 20, 4}, {21, 9, -1}, {0, 9, -1},  {36, 9, -1}, {38, 9, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtype);
        tag_t aid = NULL_TAG;
        ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, c.subtype, &aid), 0);
        ASSERT_EQ(read(aid, c.subtype), 0);
        ASSERT_NE(record(), nullptr);
        EXPECT_EQ(slots_[1].he_id, static_cast<int>(aid));
        EXPECT_EQ(record()->record_type, 37);
        EXPECT_EQ(record()->dim_type, c.dim_type);
        EXPECT_EQ(record()->sub_type, c.sub_type);
        ASSERT_EQ(record()->ntext, 1);
        ASSERT_EQ(record()->text[0]->nstxt, 1);
        EXPECT_EQ(text(), " ");
        EXPECT_EQ(slots_[0].entity, nullptr);
        EXPECT_EQ(slots_[2].entity, nullptr);
    }
}

// A note's own texts and place: no parameters-only text beside them.
TEST_F(Drafting_Aid_Reader, ANoteKeepsItsTextsAtItsOrigin)
{
    const tag_t n = note({"ABC", "DEFG"}, 10, 20);
    ASSERT_EQ(read(n, UF_draft_note_subtype), 0);
    ASSERT_EQ(record()->ntext, 1);
    ASSERT_EQ(record()->text[0]->nstxt, 2);
    EXPECT_EQ(record()->text[0]->nlines, 2);
    EXPECT_EQ(text(0, 0), "ABC");
    EXPECT_EQ(text(0, 1), "DEFG");
    EXPECT_NEAR(record()->text[0]->origin.x, 10, kTol);
    EXPECT_NEAR(record()->text[0]->origin.y, 20, kTol);
    EXPECT_EQ(record()->associative, 'n');
    EXPECT_EQ(record()->ndatum, 0);
}

// A datum feature symbol becomes a GD&T one when any sub-text opens with a characteristic symbol
// (151..164: "$g" is 160, "$b" 151, "<&15>" 164); 165 ("$n") or a symbol inside a string keeps it a
// datum feature. A note opening so stays a note.
TEST_F(Drafting_Aid_Reader, GdtTestOfADatumFeatureSymbol)
{
    const struct {
        const char* row;
        int subtype, dim_type;
    } cases[] = {{"$gABC", 4, 10}, {"$bA", 4, 10}, {"<&15>A", 4, 10},   {"$nABC", 4, 11},
                 {"A$g", 4, 11},   {"ABC", 4, 11}, {"A<F2>$gB", 4, 10}, {"$gABC", 1, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const tag_t aid = c.subtype == 4 ? gdt_symbol(c.row) : note({c.row});
        ASSERT_EQ(read(aid, c.subtype), 0);
        EXPECT_EQ(record()->dim_type, c.dim_type);
    }
}

// ---- a label's leaders

class Label_Leaders : public Drafting_Aid_Reader {
protected:
    tag_t point(double x)
    {
        const double p[3] = {x, 0, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &t), 0);
        return t;
    }
    tag_t view(const char* name)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        tag_t v = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &v), 0);
        return v;
    }
    // A label at (40, 30) whose leader is placed at a position; its leaders then replaced.
    tag_t label(const std::vector<Nx_Label_Leader>& leaders)
    {
        char rows[1][NX_NOTE_ROW_SIZE] = {"LABEL"};
        const double at[3] = {40, 30, 0}, end[3] = {10, 5, 0};
        UF_DRF_object_s placed;
        placed.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
        tag_t l = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_label(1, rows, at, NX_LEADER_ATTACH_POSITION, &placed, end, &l), 0);
        EXPECT_EQ(nx_set_label_leaders(l, leaders), 0);
        return l;
    }
    static Nx_Label_Leader leader(int attach, std::vector<UF_DRF_label_object_s> objects)
    {
        Nx_Label_Leader l;
        l.attach_type = attach;
        l.objects = std::move(objects);
        l.segments = {{10, 5, 0, 40, 30, 0}};
        return l;
    }
};

// A first leader on two objects: associative, one point datum at end 1 per object with its tag
// and view, in the leader's order; a second leader's objects are not read. Each datum's kind is
// traced.
TEST_F(Label_Leaders, TheFirstLeadersObjectsAreTheLabelsDatums)
{
    const tag_t a = point(1), b = point(2), c = point(3);
    const tag_t top = view("V_TOP"), front = view("V_FRONT");
    const tag_t l = label({leader(NX_LEADER_ATTACH_OBJECT, {{b, top}, {a, front}}),
                           leader(NX_LEADER_ATTACH_OBJECT, {{c, NULL_TAG}})});
    std::string log;
    ASSERT_EQ(read(l, UF_draft_label_subtype, &log), 0) << log;
    EXPECT_EQ(record()->dim_type, 9);
    EXPECT_EQ(record()->associative, 'y');
    ASSERT_EQ(record()->ndatum, 2) << log;
    const tag_t objects[2] = {b, a}, views[2] = {top, front};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const GCO_Dim2_Datum& d = *record()->datum[k];
        EXPECT_EQ(d.he_id, static_cast<int>(objects[k]));
        EXPECT_EQ(d.picture, static_cast<int>(views[k]));
        EXPECT_EQ(d.type, 2);
        EXPECT_EQ(d.dim_point, 1);
        EXPECT_TRUE(
            has(log, "INFO : datum id " + std::to_string(objects[k]) + " is type, subtype (2 0)\n"))
            << log;
    }
    EXPECT_FALSE(has(log, "leader attach type")) << log;
    addin_options.run.rddim_diags = 1;
    ASSERT_EQ(read(l, UF_draft_label_subtype, &log), 0);
    EXPECT_TRUE(has(log, "leader attach type = 1\n")) << log;
}

// A first leader at a position, or on no object: no datums; only a position leader says 'n'.
// The same leaders on a note are never asked.
TEST_F(Label_Leaders, AFirstLeaderNotOnObjectsGivesNoDatums)
{
    const tag_t a = point(1);
    const struct {
        const char* name;
        std::vector<Nx_Label_Leader> leaders;
        char associative;
    } cases[] = {
        {"position", {leader(NX_LEADER_ATTACH_POSITION, {}), leader(1, {{a, NULL_TAG}})}, 'n'},
        {"object, none", {leader(NX_LEADER_ATTACH_OBJECT, {})}, 'n'},
        {"no leaders", {}, 'n'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(read(label(c.leaders), UF_draft_label_subtype), 0);
        EXPECT_EQ(record()->associative, c.associative);
        EXPECT_EQ(record()->ndatum, 0);
    }
    const tag_t l = label({leader(NX_LEADER_ATTACH_OBJECT, {{a, NULL_TAG}})});
    nx_journal_clear();
    ASSERT_EQ(read(l, UF_draft_note_subtype), 0);
    EXPECT_FALSE(has(nx_journal_text(), "UF_DRF_ask_label_info")) << nx_journal_text();
    EXPECT_EQ(record()->ndatum, 0);
}

// NX refusing the leaders: logged, no datums, the record's 'n' kept. A session that does not
// mark the release as giving label leaders asks nothing and says so, also on the screen.
TEST_F(Label_Leaders, LeadersNxCannotGiveAreLeftOut)
{
    const tag_t l = label({leader(NX_LEADER_ATTACH_OBJECT, {{point(1), NULL_TAG}})});
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_label_info=ifail:947004@1"), 0);
    std::string log;
    ASSERT_EQ(read(l, UF_draft_label_subtype, &log), 0);
    EXPECT_TRUE(has(log, "calling UF_DRF_ask_label_info")) << log;
    EXPECT_EQ(record()->ndatum, 0);
    EXPECT_EQ(record()->associative, 'n');

    pmi_release_ok = 0;
    nx_journal_clear();
    const std::string screen =
        quillon_test::stdout_of([&] { ASSERT_EQ(read(l, UF_draft_label_subtype, &log), 0); });
    const std::string line = "INFO : NX9 label leader info retrieval unsupported for this version "
                             "of NX9 (9.0.1 or later is reqd)\n";
    EXPECT_TRUE(has(log, line)) << log;
    EXPECT_TRUE(has(screen, line)) << screen;
    EXPECT_FALSE(has(nx_journal_text(), "UF_DRF_ask_label_info")) << nx_journal_text();
    EXPECT_EQ(record()->ndatum, 0);
}

// An occurrence read as a label: with dittos off and reference sets on its leaders are asked of
// its prototype (traced with KWL_DEBUG), else of the occurrence itself. (The stand-in gives
// occurrences of a component's points, not of its drafting aids: a point's stands in.)
TEST_F(Label_Leaders, AnOccurrencesLeadersAreItsPrototypesWithDittosOff)
{
    tag_t component = NULL_TAG;
    ASSERT_EQ(UF_PART_new(path("comp.prt").c_str(), UF_PART_METRIC, &component), 0);
    point(1);
    ASSERT_EQ(UF_PART_save(), 0);
    const tag_t top = new_part("asm.prt");
    const double origin[3] = {0, 0, 0}, axes[6] = {1, 0, 0, 0, 1, 0};
    tag_t instance = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_add_part_to_assembly(top, path("comp.prt").c_str(), nullptr, nullptr, origin,
                                            axes, 0, &instance, nullptr),
              0);
    const tag_t part_occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance);
    const tag_t occurrence = UF_ASSEM_cycle_ents_in_part_occ(part_occ, NULL_TAG);
    ASSERT_NE(occurrence, NULL_TAG);
    const tag_t proto = UF_ASSEM_ask_prototype_of_occ(occurrence);
    ASSERT_NE(proto, NULL_TAG);

    nx_reader_environment.debug = true;
    const struct {
        int ditto, ref_set;
        bool prototype;
    } cases[] = {{0, 1, true}, {1, 1, false}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ditto " << c.ditto << " ref_set " << c.ref_set);
        ditto = c.ditto;
        addin_options.assembly.ref_set = c.ref_set;
        nx_journal_clear();
        std::string log;
        ASSERT_EQ(read(occurrence, UF_draft_label_subtype, &log), 0);
        EXPECT_EQ(has(log, "INFO : draft tag is an occurrence tag " + std::to_string(occurrence) +
                               ", proto tag " + std::to_string(proto) + "\n"),
                  c.prototype)
            << log;
        const tag_t asked = c.prototype ? proto : occurrence;
        EXPECT_TRUE(
            has(nx_journal_text(), "UF_DRF_ask_label_info(label=" + std::to_string(asked) + ")"))
            << nx_journal_text();
        EXPECT_EQ(record()->ndatum, 0);
    }
}

// The part reader's fuzz seed of labels with leaders loads and each drafting aid reads: the label
// with a leader on two points takes them as its datums (the second's view none), in order.
TEST_F(Label_Leaders, TheLabelSeedReads)
{
    const std::string text = quillon_test::read_all(std::string(QUILLON_FIXTURES) +
                                                    "/fuzz/nx_read_part_fuzz/label_leaders.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(
        nx_load_part_text(text.data(), text.size(), path("seed.prt").c_str(), &part, &message), 0)
        << message;
    int read_aids = 0;
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t != NULL_TAG;) {
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(t, &type, &subtype), 0);
        std::string log;
        ASSERT_EQ(read(t, subtype, &log), 0) << log;
        ASSERT_NE(record(), nullptr);
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(t, name);
        if (std::string(name) == "L1") {
            ASSERT_GE(record()->ndatum, 2) << log;
            EXPECT_EQ(record()->associative, 'y');
            for (int k = 0; k < 2; ++k) {
                char datum_name[UF_OBJ_NAME_BUFSIZE] = "";
                UF_OBJ_ask_name(static_cast<tag_t>(record()->datum[k]->he_id), datum_name);
                EXPECT_EQ(std::string(datum_name), k == 0 ? "P2" : "P1");
            }
            EXPECT_EQ(record()->datum[1]->picture, 0);
        }
        ++read_aids;
    }
    EXPECT_EQ(read_aids, 4);
}

// No memory for the datums: the label is still read, without them.
TEST_F(Label_Leaders, NoMemoryForTheDatumsKeepsTheLabel)
{
    const tag_t l = label({leader(NX_LEADER_ATTACH_OBJECT, {{point(1), NULL_TAG}})});
    for (long allowed = 0; allowed < 400; ++allowed) {
        gco_fail_allocations_after(allowed);
        const int r = read(l, UF_draft_label_subtype);
        gco_fail_allocations_after(-1);
        if (r == 0 && record() != nullptr && record()->ndatum == 1) break;
        EXPECT_TRUE(r == -1 || record() != nullptr) << allowed;
    }
}

// ---- the named feature control frame

// A one-line note naming a frame of three lines (height 3.5, spacing 1.0, no composite frame)
// shows the frame's lines at its own origin (50, 60) lowered by 2 x (1.75 + 3.5) = 10.5 and
// raised by 3.5 / 6; it keeps its own kind and tag, and the frame's slot use ends with it.
TEST_F(Drafting_Aid_Reader, ANamedFrameIsShownAtTheNotesPlace)
{
    session_text(3.5, 2.0 / 3.0);
    const tag_t frame = note({"FIRST", "SECOND", "THIRD"}, -5, -7);
    const tag_t label = note({reference(frame)}, 50, 60);
    std::string log;
    ASSERT_EQ(read(label, UF_draft_label_subtype, &log), 0) << log;
    ASSERT_NE(record(), nullptr);
    EXPECT_EQ(slots_[1].he_id, static_cast<int>(label));
    EXPECT_EQ(record()->dim_type, 9);
    ASSERT_EQ(record()->ntext, 1);
    const Gco_char_block2* t = record()->text[0];
    ASSERT_EQ(t->nstxt, 3);
    EXPECT_EQ(t->nlines, 3);
    EXPECT_EQ(text(0, 0), "FIRST");
    EXPECT_EQ(text(0, 2), "THIRD");
    EXPECT_NEAR(t->stxt[0]->params.height, 3.5, kTol);
    EXPECT_NEAR(t->origin.x, 50, kTol);
    EXPECT_NEAR(t->origin.y, 60 - 10.5 + 3.5 / 6, kTol);
    EXPECT_TRUE(has(log, "INFO : adjusting y-coord by -10.500000 for 2 extra lines\n")) << log;
    EXPECT_EQ(slots_[2].entity, nullptr);
}

// The frame reference must be the only text and longer than ten characters; a text of exactly
// ten is not even examined, another opening is kept as it is.
TEST_F(Drafting_Aid_Reader, OnlyAnOnlyTextOfMoreThanTenCharactersIsExamined)
{
    const tag_t frame = note({"FRAME"});
    const struct {
        std::vector<std::string> lines;
        bool merged;
    } cases[] = {
        {{reference(frame)}, true},
        {{reference(frame), "MORE"}, true},         // two lines: still one text
        {{"<!FCF=123>"}, false},                    // exactly ten
        {{"<!FCF=" + std::to_string(frame)}, true}, // no closing '>' needed
        {{"<!FCG=" + std::to_string(frame) + ">"}, false},
        {{" <!FCF=" + std::to_string(frame) + ">"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        ASSERT_EQ(read(note(c.lines), UF_draft_note_subtype), 0);
        ASSERT_EQ(record()->ntext, 1);
        EXPECT_EQ(text() == "FRAME", c.merged) << text();
    }
    // Ten characters: the number is never asked of NX; eleven: it is.
    const struct {
        const char* row;
        const char* asked;
        bool examined;
    } lengths[] = {{"<!FCF=123>", "(object=123)", false}, {"<!FCF=1234>", "(object=1234)", true}};
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.row);
        const tag_t n = note({c.row});
        nx_journal_clear();
        ASSERT_EQ(read(n, UF_draft_note_subtype), 0);
        EXPECT_EQ(has(nx_journal_text(), std::string("UF_OBJ_ask_type_and_subtype") + c.asked),
                  c.examined)
            << nx_journal_text();
        EXPECT_EQ(text(), c.row);
    }
    // Two texts: not examined.
    ASSERT_EQ(read(assorted({}, {}, {reference(frame), "X"}), UF_draft_assorted_parts_subtype), 0);
    ASSERT_EQ(record()->ntext, 2);
    EXPECT_EQ(text(0), reference(frame));
}

// A number that is no drafting aid's tag merges nothing: the note keeps its control text.
TEST_F(Drafting_Aid_Reader, ATagOfAnotherKindOrNoneMergesNothing)
{
    const tag_t point = [] {
        const double p[3] = {1, 2, 3};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &t), 0);
        return t;
    }();
    for (const std::string& row : {reference(point), reference(point + 1000),
                                   std::string("<!FCF=-25>xxxx"), std::string("<!FCF=abcdef>")}) {
        SCOPED_TRACE(row);
        ASSERT_EQ(read(note({row}), UF_draft_note_subtype), 0);
        ASSERT_EQ(record()->ntext, 1);
        EXPECT_EQ(text(), row);
    }
}

// A note naming itself is refused; of two notes naming each other the one read shows the other's
// text (its reference back), which is not followed: one step deep. Tags are handed out in order,
// so that a note's text can name the tag it will get.
TEST_F(Drafting_Aid_Reader, ANoteNamingItselfOrNamedBackIsReadOneStepDeep)
{
    const tag_t p1 = note({"probe"}), p2 = note({"probe"});
    const tag_t step = p2 - p1;
    const tag_t self = note({reference(p2 + step)});
    ASSERT_EQ(self, p2 + step);
    const tag_t second = note({reference(self + 2 * step)});
    ASSERT_EQ(second, self + step);
    const tag_t first = note({reference(second)});
    ASSERT_EQ(first, self + 2 * step);

    addin_options.run.print_routine = 1;
    std::string log;
    ASSERT_EQ(read(self, UF_draft_note_subtype, &log), 0) << log;
    EXPECT_EQ(text(), reference(self));
    EXPECT_EQ(count(log, "DEBG : Begin RD_drafting_aid2_UG\n"), 1) << log;

    ASSERT_EQ(read(first, UF_draft_note_subtype, &log), 0) << log;
    EXPECT_EQ(slots_[1].he_id, static_cast<int>(first));
    EXPECT_EQ(text(), reference(first)) << "the second's text, not followed";
    EXPECT_EQ(count(log, "DEBG : Begin RD_drafting_aid2_UG\n"), 2) << log;
    EXPECT_EQ(count(log, "DEBG : End RD_drafting_aid2_UG [0]\n"), 2) << log;
}

// ---- preferences, loose pieces, symbols, traces

// NX leaves the arrays unset when it cannot give the preferences: the lines and arrows take the
// fixed defaults (arrow size 0, the filled choice 0: a filled arrow; colour 0), not the aid's own
// (arrow size 4, not filled: a closed arrow; arrow lines in colour 5).
TEST_F(Drafting_Aid_Reader, AFailedPreferenceQueryReadsWithTheDefaults)
{
    const tag_t aid = assorted({0, 0, 10, 0}, {0, 0, 0}, {"AB"});
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char r[NX_DRF_SYMBOL_BUFSIZE] = "", d[NX_DRF_SYMBOL_BUFSIZE] = "";
    ASSERT_EQ(UF_DRF_ask_object_preferences(aid, mpi, mpr, r, d), 0);
    mpr[DRF_R_ARROW_SIZE] = 4;
    mpi[DRF_I_FILLED_ARROWHEAD] = DRF_CHOICE_NO;
    mpi[static_cast<int>(DRF_I_ARROW_LINE_1_STYLE) + static_cast<int>(DRF_STYLE_COLOUR)] = 5;
    ASSERT_EQ(UF_DRF_set_object_preferences(aid, mpi, mpr, r, d), 0);
    const struct {
        const char* faults;
        double length;
        int variant, colour;
    } cases[] = {
        {"", 4, TERM_CLOSED, ug_colour_to_rgb(5)},
        {"UF_DRF_ask_object_preferences=ifail:947004@1", 0, TERM_FILLED, ug_colour_to_rgb(0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        std::string log;
        ASSERT_EQ(read(aid, UF_draft_assorted_parts_subtype, &log), 0);
        EXPECT_EQ(has(log, "calling UF_DRF_ask_object_preferences"), *c.faults != '\0') << log;
        ASSERT_EQ(record()->nsymbols, 1);
        ASSERT_EQ(record()->ngraphics, 1);
        EXPECT_NEAR(record()->term_symbols[0]->length, c.length, kTol);
        EXPECT_EQ(record()->term_symbols[0]->sub_type, c.variant);
        EXPECT_EQ(record()->graphics[0]->colour, c.colour);
        EXPECT_EQ(text(), "AB");
    }
}

// Loose pieces with lines, no arrows and one text are rendered; rendered text when that text is
// one blank. Two texts, an arrow or no lines keep the kind.
TEST_F(Drafting_Aid_Reader, LoosePiecesWithOneBlankTextAreRenderedText)
{
    const std::vector<double> line = {0, 0, 10, 0};
    const std::vector<double> arrow = {0, 0, 0};
    const struct {
        const char* name;
        std::vector<double> lines, arrows;
        std::vector<std::string> texts;
        int dim_type, sub_type;
    } cases[] = {
        {"blank", line, {}, {" "}, 23, 99},          {"word", line, {}, {"AB"}, 16, 99},
        {"two texts", line, {}, {" ", " "}, 16, -1}, {"arrow", line, arrow, {" "}, 16, -1},
        {"no lines", {}, {}, {" "}, 16, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(read(assorted(c.lines, c.arrows, c.texts), UF_draft_assorted_parts_subtype), 0);
        EXPECT_EQ(record()->dim_type, c.dim_type);
        EXPECT_EQ(record()->sub_type, c.sub_type);
    }
}

// An ID symbol frames its text (a circle's frame); a user-defined symbol is stroked into lines.
TEST_F(Drafting_Aid_Reader, IdAndUserDefinedSymbolsGetTheirFigures)
{
    const double origin[3] = {4, 5, 0};
    tag_t id = NULL_TAG;
    ASSERT_EQ(nx_create_id_symbol(NX_ID_SYMBOL_CIRCLE, origin, 8, 0, nullptr, 0, nullptr, &id), 0);
    ASSERT_EQ(read(id, UF_draft_id_symbol_subtype), 0);
    EXPECT_EQ(record()->dim_type, 13);
    ASSERT_GE(record()->ntext, 1);
    EXPECT_NE(record()->text[0]->frame, nullptr);

    UF_DRF_symbol_data_t data;
    data.length = data.height = 10;
    UF_DRF_symbol_font_point_s points[2] = {{NX_UD_PEN_MOVE, 0, 0}, {NX_UD_PEN_DRAW, 127, 0}};
    UF_DRF_ud_symbol_font_info_t entry;
    entry.num_points = 2, entry.points = points;
    tag_t ud = NULL_TAG;
    ASSERT_EQ(nx_create_ud_symbol(&data, 1, &entry, &ud), 0);
    ASSERT_EQ(read(ud, UF_draft_user_defined_subtype), 0);
    EXPECT_EQ(record()->dim_type, 14);
    EXPECT_EQ(record()->ngraphics, 1);
}

// Routine tracing brackets the read; the diagnostics dump the record.
TEST_F(Drafting_Aid_Reader, TracesAndDiagnostics)
{
    const tag_t n = note({"ABC"});
    std::string log;
    ASSERT_EQ(read(n, UF_draft_note_subtype, &log), 0);
    EXPECT_FALSE(has(log, "DEBG : Begin RD_drafting_aid2_UG")) << log;
    EXPECT_FALSE(has(log, "ZID DIMENSION2 OBJECT STRUCTURE")) << log;
    const std::string id = std::to_string(n);
    EXPECT_TRUE(has(log, "INFO : Calling dr_ug_dim2_associativity for draft aid tag " + id +
                             "\nINFO : number"))
        << log;
    EXPECT_TRUE(has(log, "INFO : After   dr_ug_dim2_associativity for draft aid tag " + id + "\n"))
        << log;
    addin_options.run.print_routine = 1;
    addin_options.run.rddim_diags = 1;
    ASSERT_EQ(read(n, UF_draft_note_subtype, &log), 0);
    EXPECT_TRUE(has(log, "DEBG : Begin RD_drafting_aid2_UG\n")) << log;
    EXPECT_TRUE(has(log, "DEBG : End RD_drafting_aid2_UG [0]\n")) << log;
    EXPECT_TRUE(has(log, "ZID DIMENSION2 OBJECT STRUCTURE")) << log;
}

TEST_F(Drafting_Aid_Reader, MissingSlotsOrCounterAreRefused)
{
    int counter = 0;
    EXPECT_EQ(RD_drafting_aid2_UG(note({"A"}), 1, nullptr, &counter), -1);
    EXPECT_EQ(RD_drafting_aid2_UG(note({"A"}), 1, slots_, nullptr), -1);
    counter = -1;
    EXPECT_EQ(RD_drafting_aid2_UG(note({"A"}), 1, slots_, &counter), -1);
    for (const GCO_Data& s : slots_) EXPECT_EQ(s.entity, nullptr);
    EXPECT_EQ(default_pmi_readers().drafting_aid2, &RD_drafting_aid2_UG);
}

// No memory for the record: nothing stored, -1.
TEST_F(Drafting_Aid_Reader, NoMemoryForTheRecordStoresNothing)
{
    const tag_t n = note({"A"});
    gco_fail_allocations_after(0);
    EXPECT_EQ(read(n, UF_draft_note_subtype), -1);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(record(), nullptr);
}

// ---- the merge itself

// A text block of the lines (one sub-text each) of the height and spacing at the origin.
Gco_char_block2* block(const std::vector<std::string>& lines, double height, double spacing,
                       double x, double y)
{
    Gco_char_block2* b = create_dim2_text(0);
    b->nlines = static_cast<int>(lines.size());
    b->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(lines.size(), sizeof(GCO_Dim2_Subtext*)));
    for (const std::string& line : lines) {
        GCO_Dim2_Subtext* s = create_dim2_subtext(0);
        s->nline = b->nstxt + 1;
        s->params.height = height;
        s->params.line_spacing = spacing;
        s->string->gco_chars = static_cast<int32_t*>(gco_calloc(line.size() + 1, sizeof(int32_t)));
        for (char c : line) s->string->gco_chars[s->string->nchars++] = c;
        b->stxt[b->nstxt++] = s;
    }
    b->origin = {x, y, 0};
    return b;
}

GCO_Dimension2* with_text(Gco_char_block2* b)
{
    GCO_Dimension2* d = create_dimension2(0);
    d->ntext = 1;
    d->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
    d->text[0] = b;
    return d;
}

class Fcf_Merge : public Drafting_Aid_Reader {};

// The shift over the frame's extra lines: e x (gap + frame gap + h), the gap h (s - 1) above a
// spacing of 1, else h / 2; doubled under a composite frame; nothing when the frame has no more
// lines than the label. Then up by h / 6 from the label's origin (7, 40).
TEST_F(Fcf_Merge, TheFrameMovesOverItsExtraLines)
{
    const struct {
        int frame_lines, label_lines;
        double h, s;
        bool composite;
        double shift;
    } cases[] = {
        {3, 1, 3.5, 1.0, false, 10.5}, // 2 x (1.75 + 3.5)
        {3, 1, 3.5, 1.0, true, 14.0},  // 2 x (1.75 + 1.75 + 3.5)
        {2, 1, 2.0, 1.5, false, 3.0},  // 1 x (1.0 + 2.0)
        {2, 1, 2.0, 1.5, true, 4.0},   // 1 x (1.0 + 1.0 + 2.0)
        {4, 1, 1.0, 0.8, false, 4.5},  // 3 x (0.5 + 1.0)
        {1, 1, 3.5, 1.0, false, 0.0},  {1, 2, 3.5, 1.0, true, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.frame_lines << " " << c.h << " " << c.s << " " << c.composite);
        std::vector<std::string> frame_lines(c.frame_lines, "F");
        GCO_Dimension2* frame = with_text(block(frame_lines, c.h, c.s, -3, -3));
        if (c.composite) {
            frame->text[0]->frame =
                static_cast<GCO_Text_Frame*>(gco_calloc(1, sizeof(GCO_Text_Frame)));
            frame->text[0]->frame->type = TEXT_FRAME_COMPOSITE;
        }
        GCO_Dimension2* label = with_text(block({"L"}, 9, 1, 7, 40));
        label->text[0]->nlines = c.label_lines;
        label->text[0]->orient.m[0][1] = 0.25;
        slots_[2].entity = frame;
        std::string log = messages([&] { EXPECT_EQ(merge_fcf_record(label, slots_, 2, 99), 0); });
        EXPECT_EQ(slots_[2].entity, nullptr);
        ASSERT_EQ(label->ntext, 1);
        const Gco_char_block2* t = label->text[0];
        EXPECT_EQ(t->nstxt, c.frame_lines);
        EXPECT_EQ(chars_of(t->stxt[0]), "F");
        EXPECT_NEAR(t->origin.x, 7, kTol);
        EXPECT_NEAR(t->origin.y, 40 - c.shift + c.h / 6, kTol);
        EXPECT_EQ(t->orient.m[0][1], 0.25);
        EXPECT_EQ(has(log, "INFO : adjusting y-coord"), c.shift != 0) << log;
        free_dimension2(&label);
    }
}

// The label's sub-texts after its first follow the frame's; its graphics, symbols and kind stay,
// the frame's graphics and symbols are warned of and dropped with it.
TEST_F(Fcf_Merge, TheLabelsLaterSubTextsFollowAndItsOwnPartsStay)
{
    GCO_Dimension2* frame = with_text(block({"F1", "F2"}, 2, 1, 0, 0));
    frame->ngraphics = 2;
    frame->graphics = static_cast<GCO_Dim2_Graphics**>(gco_calloc(2, sizeof(GCO_Dim2_Graphics*)));
    frame->nsymbols = 1;
    frame->term_symbols =
        static_cast<GCO_Dim2_Term_Symbol**>(gco_calloc(1, sizeof(GCO_Dim2_Term_Symbol*)));
    GCO_Dimension2* label = with_text(block({"L1", "L2", "L3"}, 9, 1, 7, 40));
    label->dim_type = 9;
    label->associative = 'y';
    slots_[2].entity = frame;
    const std::string log = messages([&] { EXPECT_EQ(merge_fcf_record(label, slots_, 2, 99), 0); });
    ASSERT_EQ(label->text[0]->nstxt, 4);
    const char* expected[] = {"F1", "F2", "L2", "L3"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(chars_of(label->text[0]->stxt[k]), expected[k]);
    EXPECT_EQ(label->dim_type, 9);
    EXPECT_EQ(label->associative, 'y');
    EXPECT_TRUE(has(log, "FCF sub entity read - missing 2 graphics\n")) << log;
    EXPECT_TRUE(has(log, "FCF sub entity read - missing 1 symbols\n")) << log;
    EXPECT_EQ(slots_[2].entity, nullptr);
    free_dimension2(&label);

    // Without parts of its own the frame warns of nothing.
    slots_[2].entity = with_text(block({"F"}, 2, 1, 0, 0));
    label = with_text(block({"L"}, 9, 1, 7, 40));
    const std::string quiet =
        messages([&] { EXPECT_EQ(merge_fcf_record(label, slots_, 2, 99), 0); });
    EXPECT_FALSE(has(quiet, "FCF sub entity read")) << quiet;
    free_dimension2(&label);
}

// The frame's sub-text list cannot grow: the label as it was goes back into the slot under its
// own tag, the frame is freed, -1.
TEST_F(Fcf_Merge, AMergeThatCannotGrowPutsTheLabelBack)
{
    GCO_Dimension2* frame = with_text(block({"F1", "F2", "F3"}, 3.5, 1, 0, 0));
    GCO_Dimension2* label = with_text(block({"L1", "L2"}, 9, 1, 7, 40));
    slots_[2].entity = frame;
    slots_[2].he_id = 12345;
    gco_fail_allocations_after(0);
    EXPECT_EQ(merge_fcf_record(label, slots_, 2, 99), -1);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(slots_[2].entity, label);
    EXPECT_EQ(slots_[2].he_id, 99);
    ASSERT_EQ(label->ntext, 1);
    ASSERT_EQ(label->text[0]->nstxt, 2);
    EXPECT_EQ(chars_of(label->text[0]->stxt[0]), "L1");
    EXPECT_EQ(chars_of(label->text[0]->stxt[1]), "L2");
    EXPECT_NEAR(label->text[0]->origin.y, 40, kTol);
}

// A frame whose first text has no sub-text gives nothing to measure: freed, the label as it was.
// Missing records refuse.
TEST_F(Fcf_Merge, AFrameWithoutSubTextsOrMissingRecords)
{
    GCO_Dimension2* frame = with_text(block({}, 0, 0, 0, 0));
    GCO_Dimension2* label = with_text(block({"L1"}, 9, 1, 7, 40));
    slots_[2].entity = frame;
    EXPECT_EQ(merge_fcf_record(label, slots_, 2, 99), 0);
    EXPECT_EQ(slots_[2].entity, nullptr);
    EXPECT_EQ(chars_of(label->text[0]->stxt[0]), "L1");
    EXPECT_EQ(merge_fcf_record(label, slots_, 2, 99), -1) << "no frame in the slot";
    EXPECT_EQ(merge_fcf_record(nullptr, slots_, 2, 99), -1);
    EXPECT_EQ(merge_fcf_record(label, nullptr, 2, 99), -1);
    free_dimension2(&label);
}

} // namespace
