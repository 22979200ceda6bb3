// The text builders of a product definition's attribute strings: one text record per call (also
// with nothing taken), the one-line-per-string kinds, the composed part identification line, the
// material and process lines, coded specific note lines, the balloon note's one line, the
// notices' line and side text, the note text size or 3.5, long strings and titles kept whole,
// damaged attributes and memory running out; and the control-code text of a surface finish
// string: before a '<', between '#' and '>', to the end without '>', hostile texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/notes/note_attribute_strings.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr double kTextSize = 2.5;

// The answer as a string ("<null>" for none), the text freed.
std::string control_code(const char* text)
{
    char* out = get_control_code_text(text);
    if (out == nullptr) return "<null>";
    std::string s(out);
    std::free(out);
    return s;
}

struct Group {
    std::string title;
    std::vector<std::string> strings;
};
using Groups = std::vector<Group>;

// A product attribute's value data as NX hands it out, its texts held here.
class Attribute {
public:
    explicit Attribute(const Groups& groups)
    {
        for (const Group& g : groups) {
            UF_PD_titled_strings_s t;
            t.title = held(g.title);
            lists_.emplace_back();
            for (const std::string& s : g.strings) lists_.back().push_back(held(s));
            t.dat.num_strings = static_cast<int>(g.strings.size());
            t.dat.strings = lists_.back().data();
            dats_.push_back(t);
        }
        a_.num_value_dats = static_cast<int>(dats_.size());
        a_.value_dats = dats_.empty() ? nullptr : dats_.data();
    }
    const UF_PD_product_attribute_s* get() const { return &a_; }
    UF_PD_product_attribute_s* edit() { return &a_; }
    UF_PD_titled_strings_s& dat(int i) { return dats_[static_cast<size_t>(i)]; }

private:
    char* held(const std::string& s)
    {
        texts_.push_back(s);
        return texts_.back().data();
    }
    std::deque<std::string> texts_;
    std::deque<std::vector<char*>> lists_;
    std::vector<UF_PD_titled_strings_s> dats_;
    UF_PD_product_attribute_s a_;
};

std::string line_of(const GCO_Dim2_Subtext* s)
{
    std::string out;
    for (int i = 0; i < s->string->nchars; ++i)
        out += static_cast<char>(static_cast<signed char>(s->string->gco_chars[i]));
    return out;
}

std::vector<std::string> lines_of(const Gco_char_block2* b)
{
    std::vector<std::string> out;
    for (int i = 0; i < b->nstxt; ++i) out.push_back(line_of(b->stxt[i]));
    return out;
}

std::vector<int> nlines_of(const Gco_char_block2* b)
{
    std::vector<int> out;
    for (int i = 0; i < b->nstxt; ++i) out.push_back(b->stxt[i]->nline);
    return out;
}

// 1, 2, ... n: the line numbers of n lines, one sub-text each.
std::vector<int> numbered(size_t n)
{
    std::vector<int> out;
    for (size_t i = 1; i <= n; ++i) out.push_back(static_cast<int>(i));
    return out;
}

using Builder = std::function<int(GCO_Dimension2*, const UF_PD_product_attribute_s*)>;

// The notice builder with its side text dropped.
int notice_line(GCO_Dimension2* d, const UF_PD_product_attribute_s* a)
{
    char* side = nullptr;
    const int rc = add_product_def_attr_strings(d, a, &side);
    std::free(side);
    return rc;
}

struct Named_Builder {
    const char* name;
    Builder build;
};
const Named_Builder kBuilders[] = {
    {"pos0_3", add_pos0_3_attr_lines_to_dim2},
    {"composed", add_composed_attr_string_to_dim2},
    {"attribute_strings", add_attribute_strings_to_dim2},
    {"pos3", add_pos3_attr_lines_to_dim2},
    {"coded", add_coded_attr_lines_to_dim2},
    {"balloon", add_balloon_note_text_to_dim2},
    {"notice", notice_line},
    {"all", add_all_attr_lines_to_dim2},
};

class Attribute_Strings : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char r[NX_DRF_SYMBOL_BUFSIZE] = "", d[NX_DRF_SYMBOL_BUFSIZE] = "";
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
        mpr[NX_NOTE_SIZE_REAL] = kTextSize;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, r, d), 0);
        record_ = create_dimension2(0);
        ASSERT_NE(record_, nullptr);
        run_status.read_status = RUN_STATUS_OK;
    }
    void TearDown() override
    {
        gco_fail_allocations_after(-1);
        free_dimension2(&record_);
        run_status.read_status = RUN_STATUS_OK;
        Reader_Filter_Test::TearDown();
    }
    // The builder run on the groups, its log kept; the text it added.
    const Gco_char_block2* build(const Builder& b, const Groups& groups, std::string* log = nullptr)
    {
        const Attribute a(groups);
        const int before = record_->ntext;
        const std::string out = messages([&] { EXPECT_EQ(b(record_, a.get()), 0); });
        if (log != nullptr) *log = out;
        EXPECT_EQ(record_->ntext, before + 1);
        if (record_->ntext != before + 1) return nullptr;
        return record_->text[record_->ntext - 1];
    }

    GCO_Dimension2* record_ = nullptr;
};

// A text's lines: one sub-text per line, numbered from 1, counted on the text.
void expect_lines(const Gco_char_block2* b, const std::vector<std::string>& want,
                  const std::string& what)
{
    ASSERT_NE(b, nullptr) << what;
    EXPECT_EQ(b->text_type, 0) << what;
    EXPECT_EQ(lines_of(b), want) << what;
    EXPECT_EQ(nlines_of(b), numbered(want.size())) << what;
    EXPECT_EQ(b->nstxt, static_cast<int>(want.size())) << what;
    EXPECT_EQ(b->nlines, static_cast<int>(want.size())) << what;
}

} // namespace

// --- The control-code text of a surface finish string.

TEST(ControlCodeText, LiteralBeforeTheCodeOrInsideIt)
{
    const std::string long_head(5000, 'h');
    struct Case {
        std::string text, want;
    } cases[] = {
        {"Ra<#a3.2>", "RaX"},                   // characters before the first '<'
        {"<#A12.5>", "A12.5X"},                 // after the first '#', before the first '>'
        {"<#a1.6", "a1.6X"},                    // no '>': to the end
        {"<#a>", "aX"},                         // the 'a' of the code is a character after '#'
        {"x<y><#a5>", "xX"},                    // the first '<' decides, not the coded one
        {"<q#z><#a9>", "zX"},                   // '#' and '>' are the first ones
        {"<>#<#a9>", "<null>"},                 // the first '>' is before the '#': nothing between
        {"<#a9#b>", "a9#bX"},                   // a later '#' is an ordinary character
        {"Ra 3.2", "<null>"},                   // no code at all
        {"<#b3.2>", "<null>"},                  // a code, but not "<#a" / "<#A"
        {"#a<", "<null>"},                      // "#a" without '<' before it
        {"", "<null>"},                         // empty
        {"<#a", "aX"},                          // the code alone
        {"<#", "<null>"},                       // cut short: neither code
        {long_head + "<#a1>", long_head + "X"}, // a long literal kept whole
    };
    for (const Case& c : cases) EXPECT_EQ(control_code(c.text.c_str()), c.want) << c.text;
    EXPECT_EQ(control_code(nullptr), "<null>");
}

// --- Every builder.

TEST_F(Attribute_Strings, EveryCallAddsOneTextAlsoWhenNothingIsTaken)
{
    // Empty strings only, no value data at all, and strings only where no kind but "all" and
    // "composed" looks (position 5 and beyond).
    const Groups empty = {{"t0", {"", ""}}, {"t1", {""}}, {"t2", {}}, {"t3", {""}}, {"t4", {""}}};
    const Groups far = {{"", {}}, {"", {}}, {"", {}}, {"", {}}, {"", {}}, {"", {"far"}}};
    for (const Named_Builder& b : kBuilders) {
        for (const Groups& g : {empty, Groups{}}) {
            const Gco_char_block2* t = build(b.build, g);
            ASSERT_NE(t, nullptr) << b.name;
            EXPECT_EQ(t->text_type, 0) << b.name;
            if (std::string(b.name) == "balloon") {
                // Its one sub-text is there, empty and on no line.
                ASSERT_EQ(t->nstxt, 1) << b.name;
                EXPECT_EQ(t->nlines, 1) << b.name;
                EXPECT_EQ(t->stxt[0]->string->nchars, 0) << b.name;
                EXPECT_EQ(t->stxt[0]->nline, 0) << b.name;
            } else {
                expect_lines(t, {}, b.name);
            }
        }
        const std::string name = b.name;
        if (name == "all" || name == "composed") continue;
        const Gco_char_block2* t = build(b.build, far);
        ASSERT_NE(t, nullptr) << b.name;
        EXPECT_EQ(lines_of(t), std::vector<std::string>(t->nstxt)) << b.name; // none, or empty
    }
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

TEST_F(Attribute_Strings, LinesTakeTheNoteTextSizeOrThreeAndAHalf)
{
    const Groups groups = {{"", {"s0"}}, {"", {"s1"}}, {"", {"s2"}}, {"", {"s3"}}, {"", {"s4"}}};
    for (const Named_Builder& b : kBuilders) {
        const Gco_char_block2* t = build(b.build, groups);
        ASSERT_NE(t, nullptr) << b.name;
        ASSERT_GE(t->nstxt, 1) << b.name;
        for (int i = 0; i < t->nstxt; ++i) {
            const GCO_Dim2_Subtext* s = t->stxt[i];
            EXPECT_EQ(s->params.height, kTextSize) << b.name;
            EXPECT_EQ(s->params.width, kTextSize) << b.name;
            EXPECT_EQ(s->params.line_spacing, 1.0) << b.name;
            EXPECT_EQ(s->params.inter_char_spacing, 1.0) << b.name;
        }
        ASSERT_EQ(nx_inject_faults("UF_DRF_ask_preferences=ifail:947004@1"), 0);
        std::string log;
        t = build(b.build, groups, &log);
        ASSERT_NE(t, nullptr) << b.name;
        ASSERT_GE(t->nstxt, 1) << b.name;
        EXPECT_EQ(t->stxt[0]->params.height, 3.5) << b.name;
        EXPECT_EQ(t->stxt[0]->params.width, 3.5) << b.name;
        EXPECT_TRUE(has(log, "ERROR : calling UF_DRF_ask_preferences")) << b.name << log;
    }
}

TEST_F(Attribute_Strings, BytesAboveOneHundredAndTwentySevenAreNegativeCodes)
{
    const Gco_char_block2* t = build(add_all_attr_lines_to_dim2, {{"", {"\xe9t\xff"}}});
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->nstxt, 1);
    const GCO_Dim2_Subtext* s = t->stxt[0];
    ASSERT_EQ(s->string->nchars, 3);
    EXPECT_EQ(s->string->gco_chars[0], 0xe9 - 256);
    EXPECT_EQ(s->string->gco_chars[1], 't');
    EXPECT_EQ(s->string->gco_chars[2], -1);
}

TEST_F(Attribute_Strings, NullRecordOrAttributeAddNothingDamagedListsReadAsEmpty)
{
    const Attribute a(Groups{{"", {"x"}}});
    char stale[] = "stale";
    char* side = stale;
    for (const Named_Builder& b : kBuilders) {
        EXPECT_EQ(b.build(nullptr, a.get()), -1) << b.name;
        EXPECT_EQ(b.build(record_, nullptr), -1) << b.name;
    }
    EXPECT_EQ(add_product_def_attr_strings(record_, nullptr, &side), -1);
    EXPECT_EQ(side, nullptr);
    EXPECT_EQ(record_->ntext, 0);

    // A count without its list, a negative count, a null string and a null title.
    Attribute damaged({{"", {"a", "b"}}, {"", {"c"}}, {"", {"d"}}, {"", {"e", "f"}}});
    damaged.dat(0).dat.strings = nullptr;
    damaged.dat(1).dat.num_strings = -4;
    damaged.dat(2).title = nullptr;
    damaged.dat(3).dat.strings[0] = nullptr;
    const std::string log =
        messages([&] { EXPECT_EQ(add_all_attr_lines_to_dim2(record_, damaged.get()), 0); });
    ASSERT_EQ(record_->ntext, 1);
    expect_lines(record_->text[0], {"d", "f"}, "damaged");
    EXPECT_TRUE(has(log, "INFO :      Attr value dat 2 title = ''\n")) << log;
    // No value data list, or a negative count of them: an empty text.
    Attribute none(Groups{{"", {"x"}}});
    none.edit()->value_dats = nullptr;
    EXPECT_EQ(add_pos3_attr_lines_to_dim2(record_, none.get()), 0);
    none.edit()->value_dats = &none.dat(0);
    none.edit()->num_value_dats = -1;
    EXPECT_EQ(add_composed_attr_string_to_dim2(record_, none.get()), 0);
    ASSERT_EQ(record_->ntext, 3);
    expect_lines(record_->text[1], {}, "no list");
    expect_lines(record_->text[2], {}, "negative count");
}

TEST_F(Attribute_Strings, MemoryRunningOutLosesNoTextSilently)
{
    // Every allocation refused in turn: either the whole text, or -1 with the read status set;
    // ntext never counts a text that was not made.
    const Groups groups = {{"", {"g0"}}, {"", {"g1"}}, {"", {"g2"}}, {"", {"g3"}}, {"", {"g4"}}};
    for (const Named_Builder& b : kBuilders) {
        bool whole = false;
        for (long k = 0; k < 64 && !whole; ++k) {
            const Attribute a(groups);
            GCO_Dimension2* d = create_dimension2(0);
            ASSERT_NE(d, nullptr);
            run_status.read_status = RUN_STATUS_OK;
            gco_fail_allocations_after(k);
            int rc = 0;
            testing::internal::CaptureStdout(); // the store's refusal reports
            messages([&] { rc = b.build(d, a.get()); });
            gco_fail_allocations_after(-1);
            testing::internal::GetCapturedStdout();
            for (int i = 0; i < d->ntext; ++i) EXPECT_NE(d->text[i], nullptr) << b.name << k;
            if (rc == 0) {
                whole = true;
                EXPECT_EQ(d->ntext, 1) << b.name;
                EXPECT_EQ(run_status.read_status, RUN_STATUS_OK) << b.name << k;
            } else {
                EXPECT_EQ(rc, -1) << b.name << k;
                EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << b.name << k;
            }
            free_dimension2(&d);
        }
        EXPECT_TRUE(whole) << b.name;
    }
}

// --- One line per string.

TEST_F(Attribute_Strings, OneLinePerStringFromThePositionsOfItsKind)
{
    const Groups groups = {{"T0", {"a", "", "b"}}, {"T1", {"c"}}, {"T2", {}},
                           {"T3", {"d", "e"}},     {"T4", {"f"}}, {"T5", {"g"}}};
    struct Case {
        const char* name;
        Builder build;
        std::vector<std::string> lines;
        std::vector<std::string> skipped; // "string' at pos N"
    } cases[] = {
        {"pos0_3",
         add_pos0_3_attr_lines_to_dim2,
         {"a", "b", "c", "d", "e"},
         {"f' at pos 4", "g' at pos 5"}},
        {"pos3",
         add_pos3_attr_lines_to_dim2,
         {"d", "e"},
         {"a' at pos 0", "b' at pos 0", "c' at pos 1", "f' at pos 4", "g' at pos 5"}},
        {"coded", add_coded_attr_lines_to_dim2, {"d", "e"}, {"a' at pos 0", "g' at pos 5"}},
        {"all", add_all_attr_lines_to_dim2, {"a", "b", "c", "d", "e", "f", "g"}, {}},
    };
    for (const Case& c : cases) {
        std::string log;
        expect_lines(build(c.build, groups, &log), c.lines, c.name);
        for (int p = 0; p < 6; ++p)
            EXPECT_TRUE(has(log, "INFO :      Attr value dat " + std::to_string(p) + " title = 'T" +
                                     std::to_string(p) + "'\n"))
                << c.name << log;
        for (const std::string& s : c.skipped)
            EXPECT_TRUE(has(log, "INFO : skipping attr string '" + s + "\n")) << c.name << log;
        if (c.skipped.empty()) {
            EXPECT_FALSE(has(log, "skipping")) << c.name << log;
        }
        EXPECT_FALSE(has(log, "skipping attr string ''")) << c.name << log; // empties: no word
    }
}

TEST_F(Attribute_Strings, SpecificNoteLinesWithBothBracketsAreReadForControlCodes)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"<$s>A<$t>", {"\\X2\\00B0\\X0\\A\\X2\\00B1\\X0\\"}}, // symbols as their code points
        {"A>B<", {"A>B<"}},                                   // both, but no code: unchanged
        {"<A><N>", {}},                                       // codes that stand for nothing
        {"2<3", {"2<3"}},                                     // only one of them: as it is
        {"x>y", {"x>y"}},
        {"$s", {"$s"}}, // an escape outside brackets is not looked at
    };
    for (const Case& c : cases) {
        std::string log;
        const Gco_char_block2* t =
            build(add_coded_attr_lines_to_dim2,
                  {{"", {}}, {"", {}}, {"", {}}, {"", {c.text, "end"}}}, &log);
        std::vector<std::string> want = c.lines;
        want.push_back("end");
        expect_lines(t, want, c.text);
    }
    // The converter sees the string as one text with an empty key.
    std::string log;
    build(add_coded_attr_lines_to_dim2, {{"", {}}, {"", {}}, {"", {}}, {"", {"<$s>"}}}, &log);
    EXPECT_TRUE(has(log, "INFO : >>> Processing 0 of 1 texts")) << log;
    EXPECT_TRUE(has(log, "INFO :     Current key = ''")) << log;
    // The general note's strings are not read for codes.
    const Gco_char_block2* t =
        build(add_pos3_attr_lines_to_dim2, {{"", {}}, {"", {}}, {"", {}}, {"", {"<$s>"}}});
    expect_lines(t, {"<$s>"}, "general note");
}

// --- Composed lines.

TEST_F(Attribute_Strings, PartIdentificationIsOneComposedLine)
{
    struct Case {
        const char* what;
        Groups groups;
        std::string line;     // "<none>": no line
        std::string mismatch; // the "(Mis-match)" debug line's numbers, or ""
    } cases[] = {
        {"one string in each of 0 to 4",
         {{"", {"g0"}}, {"", {"g1"}}, {"", {"g2"}}, {"", {"g3"}}, {"", {"g4"}}},
         "g0 (g1) g2, g3 - g4",
         ""},
        {"several strings: each with its joins",
         {{"", {"a", "b"}}, {"", {"c", "d"}}, {"", {}}, {"", {}}, {"", {"e", "f"}}},
         "ab (c) (d) - e - f",
         ""},
        {"only position 1", {{"", {}}, {"", {"P"}}}, " (P)", ""},
        {"only strings beyond 4: an empty line",
         {{"", {}}, {"", {}}, {"", {}}, {"", {}}, {"", {}}, {"", {"abc"}}},
         "",
         "len = 0, attr_str_len = 3"},
        {"a skipped string is counted",
         {{"", {"x"}}, {"", {}}, {"", {}}, {"", {}}, {"", {}}, {"", {}}, {"", {"yy"}}},
         "x",
         "len = 1, attr_str_len = 3"},
        {"empty strings only", {{"", {""}}, {"", {""}}}, "<none>", ""},
    };
    for (const Case& c : cases) {
        std::string log;
        const Gco_char_block2* t = build(add_composed_attr_string_to_dim2, c.groups, &log);
        if (c.line == "<none>") {
            expect_lines(t, {}, c.what);
            EXPECT_FALSE(has(log, "Adding str")) << c.what << log;
            continue;
        }
        expect_lines(t, {c.line}, c.what);
        EXPECT_TRUE(has(log, "INFO : Adding str '" + c.line + "' to dimension2\n"))
            << c.what << log;
        if (c.mismatch.empty())
            EXPECT_FALSE(has(log, "Mis-match")) << c.what << log;
        else
            EXPECT_TRUE(has(log, "INFO : (Mis-match) " + c.mismatch + "\n")) << c.what << log;
    }
}

TEST_F(Attribute_Strings, MaterialAndProcessNotesComposeLineOneThenOneLinePerString)
{
    struct Case {
        const char* what;
        Groups groups;
        std::vector<std::string> lines;
        std::vector<std::string> skipped;
    } cases[] = {
        {"one string in each of 0 to 3: three lines",
         {{"", {"g0"}}, {"", {"g1"}}, {"", {"g2"}}, {"", {"g3"}}},
         {"g0 (g1)", "g2", "g3"},
         {}},
        {"several strings and a later position",
         {{"", {"a", "b"}}, {"", {"c", "d"}}, {"", {"e", "f"}}, {"", {}}, {"", {"z"}}},
         {"ab (c) (d)", "e", "f"},
         {"z' at pos 4"}},
        {"a single entry: its line, then its strings skipped",
         {{"", {"m", "n"}}},
         {"mn"},
         {"m' at pos 0", "n' at pos 0"}},
        {"two entries: line one only", {{"", {"m"}}, {"", {"p"}}}, {"m (p)"}, {}},
        {"nothing in 0 and 1: lines from 2 start at 1",
         {{"", {}}, {"", {""}}, {"", {"x"}}},
         {"x"},
         {}},
    };
    for (const Case& c : cases) {
        std::string log;
        expect_lines(build(add_attribute_strings_to_dim2, c.groups, &log), c.lines, c.what);
        for (const std::string& s : c.skipped)
            EXPECT_TRUE(has(log, "INFO : skipping attr string '" + s + "\n")) << c.what << log;
        if (c.skipped.empty()) {
            EXPECT_FALSE(has(log, "skipping")) << c.what << log;
        }
        EXPECT_FALSE(has(log, "Mis-match")) << c.what << log;
    }
}

TEST_F(Attribute_Strings, BalloonNoteRunsPositionFourTogether)
{
    std::string log;
    const Gco_char_block2* t = build(
        add_balloon_note_text_to_dim2,
        {{"", {"a"}}, {"", {"b"}}, {"", {"c"}}, {"", {"d"}}, {"", {"1", "", "2A"}}, {"", {"u"}}},
        &log);
    expect_lines(t, {"12A"}, "balloon");
    EXPECT_TRUE(has(log, "INFO :      Pos 4, string = '12A'\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Unrecognised attr string 'u' at pos 5\n")) << log;
    EXPECT_FALSE(has(log, "'a'")) << log; // positions 0 to 3 pass without a word
    EXPECT_FALSE(has(log, "DEBG : ")) << log;

    nx_reader_environment.routine_tracing = true;
    t = build(add_balloon_note_text_to_dim2, {{"", {"x"}}}, &log);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->nstxt, 1);
    EXPECT_EQ(t->stxt[0]->nline, 0);
    EXPECT_FALSE(has(log, "Pos 4")) << log;
    EXPECT_TRUE(has(log, "DEBG : Begin add_balloon_note_text_to_dim2\n")) << log;
    EXPECT_TRUE(has(log, "DEBG : End add_balloon_note_text_to_dim2 [0]\n")) << log;
}

// --- Notices.

TEST_F(Attribute_Strings, NoticesPositionZeroIsTheLinePositionOneTheSideText)
{
    struct Case {
        const char* what;
        Groups groups;
        std::vector<std::string> lines;
        const char* side; // null: none
        const char* mismatch;
    } cases[] = {
        {"line and side text",
         {{"T0", {"AB", "CD"}}, {"T1", {"S1", "", "S2"}}, {"T2", {"late"}}},
         {"ABCD"},
         "\nS1\nS2",
         "len = 4, attr_str_len = 2"}, // the count is the last string's length
        // The count is the length of the last string met: "xyz" after "ab" on the line.
        {"no side text", {{"T0", {"ab", "xyz"}}}, {"abxyz"}, nullptr, "len = 5, attr_str_len = 3"},
        {"only the side text: an empty line",
         {{"T0", {}}, {"T1", {"S"}}},
         {""},
         "\nS",
         "len = 0, attr_str_len = 1"},
        {"nothing", {{"T0", {""}}, {"T1", {""}}}, {}, nullptr, nullptr},
        {"beyond position 1: not looked at",
         {{"", {}}, {"", {}}, {"", {"x"}}},
         {},
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        const Attribute a(c.groups);
        char stale[] = "stale";
        char* side = stale;
        const std::string log =
            messages([&] { EXPECT_EQ(add_product_def_attr_strings(record_, a.get(), &side), 0); });
        expect_lines(record_->text[record_->ntext - 1], c.lines, c.what);
        if (c.side == nullptr)
            EXPECT_EQ(side, nullptr) << c.what;
        else
            EXPECT_STREQ(side, c.side) << c.what;
        std::free(side);
        if (c.mismatch == nullptr)
            EXPECT_FALSE(has(log, "Mis-match")) << c.what << log;
        else
            EXPECT_TRUE(has(log, std::string("INFO : (Mis-match) ") + c.mismatch + "\n"))
                << c.what << log;
        EXPECT_FALSE(has(log, "Attr value dat")) << c.what << log; // its own title lines
        EXPECT_FALSE(has(log, "'x'")) << c.what << log;
    }
    const Attribute a({{"Export", {"E"}}, {"Note", {"", "N"}}});
    char* side = nullptr;
    const std::string log =
        messages([&] { EXPECT_EQ(add_product_def_attr_strings(record_, a.get(), &side), 0); });
    std::free(side);
    for (const char* line :
         {"INFO : attr_title [0] = 'Export'\n", "INFO : attr_title [1] = 'Note'\n",
          "INFO : attr_data.value_dats[0].dat.strings[0] = 'E'\n",
          "INFO : attr_data.value_dats[1].dat.strings[1] = 'N'\n",
          "INFO : skipping attr title 'Note' string 'N' at pos 1\n",
          "INFO : Adding str 'E' to dimension2\n"})
        EXPECT_TRUE(has(log, line)) << line << log;
    // The side text is the caller's to take or leave: with no room for it, it is dropped.
    EXPECT_EQ(add_product_def_attr_strings(record_, a.get(), nullptr), 0);
    expect_lines(record_->text[record_->ntext - 1], {"E"}, "no room for the side text");
}

// --- No fixed rooms.

TEST_F(Attribute_Strings, LongStringsAndTitlesAreKeptWhole)
{
    const std::string s300(300, 's'), t300(300, 't'), b300(300, 'b');
    std::string log;
    const Gco_char_block2* t =
        build(add_composed_attr_string_to_dim2,
              {{t300, {s300}}, {"", {s300}}, {"", {}}, {"", {}}, {"", {s300}}}, &log);
    expect_lines(t, {s300 + " (" + s300 + ") - " + s300}, "part identification");
    EXPECT_TRUE(has(log, "title = '" + t300 + "'\n")) << log.size();

    t = build(add_balloon_note_text_to_dim2,
              {{"", {}}, {"", {}}, {"", {}}, {"", {}}, {"", {b300, "!"}}});
    expect_lines(t, {b300 + "!"}, "balloon");

    const Attribute a({{t300, {s300, s300}}, {t300, {b300}}});
    char* side = nullptr;
    log = messages([&] { EXPECT_EQ(add_product_def_attr_strings(record_, a.get(), &side), 0); });
    expect_lines(record_->text[record_->ntext - 1], {s300 + s300}, "notice");
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(std::string(side), "\n" + b300);
    std::free(side);
    EXPECT_TRUE(has(log, "INFO : attr_title [1] = '" + t300 + "'\n")) << log.size();
    EXPECT_TRUE(has(log, "INFO : skipping attr title '" + t300 + "' string '" + b300))
        << log.size();

    t = build(add_attribute_strings_to_dim2, {{"", {s300}}, {"", {s300}}, {"", {b300}}});
    expect_lines(t, {s300 + " (" + s300 + ")", b300}, "material");
}
