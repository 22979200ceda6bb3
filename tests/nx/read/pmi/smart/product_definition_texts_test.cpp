// The texts of a smart model instance's product attributes: surface finish symbol strings
// (standard and code), NX's surface finish standards, the seven-line surface finish layouts of
// JIS, ANSI and the others ('/' joins, coded ANSI strings, unrecognised positions), the locator
// designator's three lines, a text per attribute value (numbers without trailing zeros, unknown
// types), the builders by kind, the notice text attribute, and values longer than any fixed room.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/smart/product_definition_texts.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/progress_capture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Differs from the 3.5 used when the preferences cannot be read, so a test can tell which of the
// two sizes a text was given.
constexpr double kTextSize = 2.5;

// A product attribute as NX hands it out, its texts held here.
class Pd_Attribute {
public:
    // Copies the given texts and links them into the UF structures. The result points into this
    // object's own containers, so the object must stay alive and in place while a builder uses
    // get().
    explicit Pd_Attribute(const std::vector<Nx_Pd_Titled_Strings>& dats,
                          const std::vector<Nx_Pd_Value_Spec>& values = {})
    {
        for (const Nx_Pd_Titled_Strings& d : dats) {
            UF_PD_titled_strings_s t;
            t.title = held(d.title);
            lists_.emplace_back();
            // The whole list is filled before its data() is taken below, because a push_back may
            // move the vector's storage and leave an earlier pointer dangling.
            for (const std::string& s : d.strings) lists_.back().push_back(held(s));
            t.dat.num_strings = static_cast<int>(d.strings.size());
            t.dat.strings = lists_.back().data();
            dats_.push_back(t);
        }
        for (const Nx_Pd_Value_Spec& v : values) {
            UF_PD_attribute_value_s a;
            a.type = v.type;
            a.title = held(v.title);
            a.integer_value = v.integer_value;
            a.number_value = v.number_value;
            a.string_value = held(v.string_value);
            values_.push_back(a);
        }
        // The array pointers are set last, once both vectors have stopped growing. An empty vector
        // gives a count of 0 with a null list.
        a_.num_value_dats = static_cast<int>(dats_.size());
        a_.value_dats = dats_.empty() ? nullptr : dats_.data();
        a_.num_values = static_cast<int>(values_.size());
        a_.values = values_.empty() ? nullptr : values_.data();
    }
    const UF_PD_product_attribute_s* get() const { return &a_; }
    // Lets a test damage the attribute after it is built, with null strings, missing lists or
    // negative counts that the constructor would not produce.
    UF_PD_product_attribute_s* edit() { return &a_; }

private:
    // Returns a writable pointer, as the UF structures want char*. It stays valid while more texts
    // are added, because a deque does not move its elements on push_back; in a vector, a short
    // string held inside the string object would move with it.
    char* held(const std::string& s)
    {
        texts_.push_back(s);
        return texts_.back().data();
    }
    std::deque<std::string> texts_;
    std::deque<std::vector<char*>> lists_;
    // Vectors here and not deques, since the UF structure needs each of these as one contiguous
    // array.
    std::vector<UF_PD_titled_strings_s> dats_;
    std::vector<UF_PD_attribute_value_s> values_;
    UF_PD_product_attribute_s a_;
};

// A sub-text's characters as the bytes they came from.
std::string line_of(const GCO_Dim2_Subtext* s)
{
    std::string out;
    // Character codes are stored as signed numbers, so a byte above 127 is negative: -23 goes back
    // through signed char to the byte 0xE9.
    for (int i = 0; i < s->string->nchars; ++i)
        out += static_cast<char>(static_cast<signed char>(s->string->gco_chars[i]));
    return out;
}

// Gives one entry per sub-text in stored order, empty ones included, so an index here is the
// sub-text's place in the layout.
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

// Takes an integer, a number and a string together, so a test can fill the fields a type should
// ignore: an integer value of -7 with 9.5 beside it must print -7.
Nx_Pd_Value_Spec value(int type, const std::string& title, int i, double d,
                       const std::string& s = "")
{
    Nx_Pd_Value_Spec v;
    v.type = type;
    v.title = title;
    v.integer_value = i;
    v.number_value = d;
    v.string_value = s;
    return v;
}

// Each test adds its texts to one dimension record, made with no texts, under a known drafting
// text size.
class Product_Definition_Texts : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char r[NX_DRF_SYMBOL_BUFSIZE] = "", d[NX_DRF_SYMBOL_BUFSIZE] = "";
        // The preferences are set as a whole set, so the current ones are read first and a single
        // entry is changed; the others go back as they were.
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
        mpr[NX_NOTE_SIZE_REAL] = kTextSize;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, r, d), 0);
        record_ = create_dimension2(0);
        ASSERT_NE(record_, nullptr);
        // The read status is a global that a failing builder sets to failed. Starting from OK lets
        // a test trust what it finds there afterwards.
        run_status.read_status = RUN_STATUS_OK;
    }
    void TearDown() override
    {
        // The record owns the texts added to it, so freeing it here is enough for them. A test
        // that frees the record itself has to leave a new one or null.
        free_dimension2(&record_);
        run_status.read_status = RUN_STATUS_OK;
        Reader_Filter_Test::TearDown();
    }
    // Needs at least one text in the record: with ntext 0 the index would be -1. Tests therefore
    // check the builder's result or the count first.
    const Gco_char_block2* last_text() const { return record_->text[record_->ntext - 1]; }

    GCO_Dimension2* record_ = nullptr;
};

} // namespace

// --- Surface finish symbol strings.

TEST(SurfaceFinishSymbol, StandardBetweenColonAndUnderscoreAndCodeByRowOrder)
{
    // In the expected codes the units digit is 1 without a removal word, 2 for "mrr" and 3 for
    // "mrp". The tens digit is 1 for the plain, "std" and "with_ra" forms, 2 for the "all" forms
    // and 3 for "basic", so "mrp_all_around" gives 23.
    struct Case {
        const char* symbol;
        // The standard is set before the call and compared after it. Rows that start from -1
        // expect it to be replaced; those that start from 2 or 4 expect it to be left alone. Code
        // and standard are independent: a row may take one and miss the other.
        int standard_before, standard, code;
    } cases[] = {
        {"pmi:iso_surfin_mrr_with_ra", -1, PD_SURFACE_FINISH_ISO, 12},
        {"pmi:ansi_surfin_basic", -1, PD_SURFACE_FINISH_ANSI, 31},
        {"pmi:jis_surfin_mrp_all_around", -1, PD_SURFACE_FINISH_JIS, 23},
        {"pmi:din_surfin_std", -1, PD_SURFACE_FINISH_DIN, 11},
        {"pmi:iso_surfin_all", -1, 0, 21},
        {"pmi:iso_surfin_mrr", -1, 0, 12},
        {"pmi:iso_surfin_mrr_all_around", -1, 0, 22},
        {"pmi:iso_surfin_mrr_basic", -1, 0, 32},
        {"pmi:iso_surfin_mrr_other", -1, 0, -1}, // the standard is still taken
        {"pmi:iso_surfin_mrp", -1, 0, 13},
        {"pmi:iso_surfin_mrp_with_ra", -1, 0, 13},
        {"pmi:iso_surfin_mrp_basic", -1, 0, 33},
        {"pmi:iso_surfin_mrr_mrp_all", -1, 0, 22}, // mrr is looked for first
        {"pmi:iso_surfin_mrp_mrr", -1, 0, -1},     // mrr found, neither its variant
        {"pmi:iso_surfin_basic_all", -1, 0, -1},   // "basic" only as the whole text
        {"pmi:iso_surfin_", -1, 0, -1},
        {"pmi:iso_surfin_other", -1, 0, -1},
        {"surfin_std_surfin_all", 4, 4, 21}, // no ':': the standard stays
        {"q_surfin_mrr_all:x", 4, 4, 22},    // no '_' after the ':'
        {"pmi:_surfin_std", 2, 2, 11},       // an empty name
        {"pmi:gost_surfin_std", 2, 2, 11},   // a name not known
        {"pmi:ISO_surfin_std", 2, 2, 11},    // names are lower case
        {"pmi:iso_sym_std", 2, 2, -1},       // no "_surfin_": at once, untouched
        {"", 2, 2, -1},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row, since the parser writes through the pointer and one row's
        // standard must not reach the next.
        int standard = c.standard_before;
        EXPECT_EQ(parse_surface_finish_symbol(c.symbol, &standard), c.code) << c.symbol;
        EXPECT_EQ(standard, c.standard) << c.symbol;
    }
    int standard = 3;
    // A null symbol is accepted and answered like a text without a code, with the standard
    // unchanged.
    EXPECT_EQ(parse_surface_finish_symbol(nullptr, &standard), -1);
    EXPECT_EQ(standard, 3);
}

TEST(SurfaceFinishSymbol, LongNamesAndCodeTextsAreLoggedWhole)
{
    quillon_test::Progress_Capture capture;
    progress_log.debug_on = 1;
    // Neither the name nor the code is a known one, so the parser returns -1 and leaves the
    // standard at 1. What matters is the log, which must show both 100-character parts uncut.
    const std::string name(100, 'n'), code(100, 'c');
    const std::string symbol = "pmi:" + name + "_surfin_" + code;
    int standard = 1;
    const std::string out = capture.written(
        [&] { EXPECT_EQ(parse_surface_finish_symbol(symbol.c_str(), &standard), -1); });
    EXPECT_EQ(standard, 1);
    EXPECT_TRUE(has(out, "INFO : Surface Finish Standard '" + name + "'\n")) << out;
    EXPECT_TRUE(has(out, "     : parsing roughness string '" + code + "'\n")) << out;
}

// --- NX's surface finish standards.

TEST_F(Product_Definition_Texts, NxStandardsMapToOursThroughTheBuilder)
{
    Nx_Smart_Instance_Spec spec;
    spec.subtype = 1;
    spec.record.type = PD_KIND_SURFACE_FINISH;
    // This display text has no "_surfin_" and names no standard, so the answers below can come
    // only from the number set on the symbol.
    spec.record.symbol_display = "pmi:surfin_std";
    tag_t symbol = NULL_TAG;
    ASSERT_EQ(nx_create_smart_model_instance(spec, &symbol), 0);
    // Six NX numbers fall on four standards: 1 and 4 both give ISO, 3 and 5 both give DIN.
    struct Case {
        int nx, standard;
    } cases[] = {{0, PD_SURFACE_FINISH_ANSI}, {1, PD_SURFACE_FINISH_ISO},
                 {2, PD_SURFACE_FINISH_JIS},  {3, PD_SURFACE_FINISH_DIN},
                 {4, PD_SURFACE_FINISH_ISO},  {5, PD_SURFACE_FINISH_DIN}};
    for (const Case& c : cases) {
        ASSERT_EQ(nx_set_surface_finish(symbol, 30.0, c.nx), 0);
        // Starts from a value that is not expected in the table, so a call that wrote nothing
        // would show.
        int standard = 99;
        EXPECT_EQ(get_pmi_surface_finish_standard(symbol, &standard), 0);
        EXPECT_EQ(standard, c.standard) << c.nx;
    }
}

TEST_F(Product_Definition_Texts, StandardExceptionsLeaveTheStandardAndSayWhy)
{
    // A line has a valid tag but is no surface finish symbol, so the lookup gets an object and
    // fails on its kind.
    const tag_t not_a_symbol = line(0, 0, 0, 1, 0, 0);
    int standard = 4;
    // These errors are looked for on standard output, not through messages(). The call still
    // returns 0: an unknown standard does not stop the caller, which keeps the value it had.
    std::string out = quillon_test::stdout_of(
        [&] { EXPECT_EQ(get_pmi_surface_finish_standard(not_a_symbol, &standard), 0); });
    EXPECT_EQ(standard, 4);
    EXPECT_TRUE(has(out, "ERROR : Exception thown in 'get_pmi_surface_finish_standard' for tag " +
                             std::to_string(not_a_symbol) + " Message : "))
        << out;
    EXPECT_TRUE(has(out, " Code : ")) << out;

    // With the same tag, the injected fault makes the lookup itself throw something that carries
    // no NX code, and the second form of the message is written.
    ASSERT_EQ(nx_inject_faults("NXOpen::NXObjectManager::Get=text:broken@1"), 0);
    out = quillon_test::stdout_of(
        [&] { EXPECT_EQ(get_pmi_surface_finish_standard(not_a_symbol, &standard), 0); });
    EXPECT_EQ(standard, 4);
    EXPECT_TRUE(has(out, "ERROR : Unknown Exception thown for Surface Finish Standard PMI Tag " +
                             std::to_string(not_a_symbol) + "\n"))
        << out;
}

TEST_F(Product_Definition_Texts, WithoutADisplayPartTheStandardStays)
{
    // With every part closed, the tag's value does not matter; 7 is there to be found in the
    // message.
    ASSERT_EQ(UF_PART_close_all(), 0);
    int standard = 2;
    const std::string out = quillon_test::stdout_of(
        [&] { EXPECT_EQ(get_pmi_surface_finish_standard(7, &standard), 0); });
    EXPECT_EQ(standard, 2);
    EXPECT_TRUE(has(out, "ERROR : Exception thown in 'get_pmi_surface_finish_standard' for tag 7 "))
        << out;
}

// --- Surface finish texts.

using Finish_Builder = int (*)(GCO_Dimension2*, const UF_PD_product_attribute_s*);

TEST_F(Product_Definition_Texts, SurfaceFinishLayoutsPlaceEachPositionOnItsLine)
{
    // Value data position p holds "s<p>"; position 8 is beyond every layout.
    std::vector<Nx_Pd_Titled_Strings> dats;
    // Title and string carry their position number, so each expected line below shows directly
    // which positions went into it and in what order.
    for (int p = 0; p <= 8; ++p)
        dats.push_back({"T" + std::to_string(p), {"s" + std::to_string(p)}});
    const Pd_Attribute attribute(dats);
    // Lines and line numbers are listed by sub-text index. Filled sub-texts are numbered in
    // sequence and an empty one keeps 1 without using up a number: JIS leaves index 3 empty, so
    // the numbers run 1, 2, 3, then 1 for the gap, then 4, 5, 6.
    struct Case {
        const char* name;
        Finish_Builder builder;
        std::vector<std::string> lines;
        std::vector<int> nline;
        std::vector<std::string> unrecognised;
    } cases[] = {
        {"JIS",
         add_jis_surface_finish_text_to_dim2,
         {"s0", "s1", "s4", "", "s2", "s5/s6s7", "s3"},
         {1, 2, 3, 1, 4, 5, 6},
         {"INFO : Unrecognised surf finish string 's8' at pos 8\n"}},
        {"ANSI",
         add_ansi_surface_finish_text_to_dim2,
         {"", "s0", "s4", "s1", "s2/s5", "", "s3"},
         {1, 1, 2, 3, 4, 1, 5},
         {"INFO : Unrecognised (ANSI) surf finish string 's6' at pos 6\n",
          "INFO : Unrecognised (ANSI) surf finish string 's7' at pos 7\n",
          "INFO : Unrecognised (ANSI) surf finish string 's8' at pos 8\n"}},
        {"ISO",
         add_iso_surface_finish_text_to_dim2,
         {"s0", "s1", "s5", "s2", "s3/s6", "s7", "s4"},
         {1, 2, 3, 4, 5, 6, 7},
         {"INFO : Unrecognised surf finish string 's8' at pos 8\n"}},
    };
    for (const Case& c : cases) {
        // The same record is used for the three layouts, so the count is compared with its value
        // before the call.
        const int before = record_->ntext;
        const std::string out =
            messages([&] { EXPECT_EQ(c.builder(record_, attribute.get()), 0); });
        ASSERT_EQ(record_->ntext, before + 1) << c.name;
        const Gco_char_block2* b = last_text();
        EXPECT_EQ(b->text_type, 0) << c.name;
        EXPECT_EQ(b->nstxt, 7) << c.name;
        EXPECT_EQ(lines_of(b), c.lines) << c.name;
        EXPECT_EQ(nlines_of(b), c.nline) << c.name;
        int filled = 0;
        for (int i = 0; i < b->nstxt; ++i) {
            const GCO_Dim2_Subtext_Params& q = b->stxt[i]->params;
            // An empty sub-text keeps zero size and spacing; size and spacing are set when text is
            // put into it.
            const bool empty = c.lines[i].empty();
            EXPECT_EQ(q.height, empty ? 0.0 : kTextSize) << c.name << i;
            EXPECT_EQ(q.width, empty ? 0.0 : kTextSize) << c.name << i;
            EXPECT_EQ(q.line_spacing, empty ? 0.0 : 1.0) << c.name << i;
            EXPECT_EQ(q.inter_char_spacing, empty ? 0.0 : 1.0) << c.name << i;
            filled += empty ? 0 : 1;
        }
        // For these layouts nlines counts the filled sub-texts: 6 for JIS, 5 for ANSI and 7 for
        // ISO.
        EXPECT_EQ(b->nlines, filled) << c.name;
        for (const std::string& u : c.unrecognised) EXPECT_TRUE(has(out, u)) << c.name << out;
        EXPECT_TRUE(has(out, "INFO :      Attr value dat 3 title = 'T3'\n")) << c.name;
        EXPECT_TRUE(has(out, "INFO :      Pos 6, string = 's")) << c.name;
    }
    EXPECT_EQ(record_->ntext, 3); // each call one more text, those before kept
}

TEST_F(Product_Definition_Texts, IsoJoinsWithSlashOncePerStringAndSkipsEmptyStrings)
{
    // Position 3 "1.6", position 6 "Ra": line 4 reads "1.6/Ra"; two strings at 6 get a '/' each;
    // empty strings add nothing, not even a '/'.
    const Pd_Attribute one(
        {{"", {}}, {"", {}}, {"", {}}, {"", {"1.6"}}, {"", {}}, {"", {}}, {"", {"Ra"}}});
    ASSERT_EQ(add_iso_surface_finish_text_to_dim2(record_, one.get()), 0);
    EXPECT_EQ(lines_of(last_text()), (std::vector<std::string>{"", "", "", "", "1.6/Ra", "", ""}));
    EXPECT_EQ(last_text()->nlines, 1);
    EXPECT_EQ(nlines_of(last_text()), (std::vector<int>{1, 1, 1, 1, 1, 1, 1}));

    // The slash belongs to position 6, not to joining in general: "a" and "b" at position 0 become
    // "ab", while "Ra" and "Rz" at position 6 each bring their own slash after "3.2".
    const Pd_Attribute two({{"", {"a", "", "b"}},
                            {"", {}},
                            {"", {}},
                            {"", {"3.2"}},
                            {"", {}},
                            {"", {}},
                            {"", {"Ra", "", "Rz"}}});
    ASSERT_EQ(add_iso_surface_finish_text_to_dim2(record_, two.get()), 0);
    EXPECT_EQ(lines_of(last_text()),
              (std::vector<std::string>{"ab", "", "", "", "3.2/Ra/Rz", "", ""}));
    EXPECT_EQ(nlines_of(last_text()), (std::vector<int>{1, 1, 1, 1, 2, 1, 1}));
    EXPECT_EQ(last_text()->nlines, 2);
}

TEST_F(Product_Definition_Texts, AllEmptySurfaceFinishStillGivesSevenEmptyLines)
{
    // One attribute has entries without any characters, the other has no entries and a null list.
    // Both must give the same result.
    const Pd_Attribute empty({{"A", {"", ""}}, {"B", {}}});
    const Pd_Attribute none({});
    for (const Pd_Attribute* a : {&empty, &none})
        for (Finish_Builder f :
             {add_jis_surface_finish_text_to_dim2, add_ansi_surface_finish_text_to_dim2,
              add_iso_surface_finish_text_to_dim2}) {
            const int before = record_->ntext;
            ASSERT_EQ(f(record_, a->get()), 0);
            ASSERT_EQ(record_->ntext, before + 1);
            const Gco_char_block2* b = last_text();
            EXPECT_EQ(b->nstxt, 7);
            // With nothing filled the count is still 1, not 0, unlike the locator designator,
            // which reports no lines in that case.
            EXPECT_EQ(b->nlines, 1);
            for (int i = 0; i < 7; ++i) {
                EXPECT_EQ(b->stxt[i]->nline, 1);
                EXPECT_EQ(b->stxt[i]->string->nchars, 0);
                EXPECT_EQ(b->stxt[i]->params.height, 0.0);
            }
        }
}

TEST_F(Product_Definition_Texts, AnsiCodedStringGoesToLineTwoAndEndsItsEntry)
{
    // "<#aRa>" gives "aRaX" on line 2; "B" after it in the same entry is dropped; the next entry
    // goes on. "#9" has no control code: nothing added, the rest of its entry still dropped. A
    // coded string at a position the layout does not take is still converted.
    const Pd_Attribute a({{"", {"A", "<#aRa>", "B"}},
                          {"", {"C"}},
                          {"", {"#9", "D"}},
                          {"", {"E"}},
                          {"", {}},
                          {"", {}},
                          {"", {"Rz<#a>"}}});
    const std::string out =
        messages([&] { ASSERT_EQ(add_ansi_surface_finish_text_to_dim2(record_, a.get()), 0); });
    // Index 2 collects the coded strings from any position: "aRaX" from position 0, then "RzX"
    // from position 6. "C" goes to index 3 and "E" to index 6 as in the plain layout, and index 4
    // stays empty because "D" followed "#9".
    EXPECT_EQ(lines_of(last_text()),
              (std::vector<std::string>{"", "A", "aRaXRzX", "C", "", "", "E"}));
    // The ANSI layout reports a plain string at position 6 as unrecognised. A coded one is
    // converted first, so no such line is written.
    EXPECT_FALSE(has(out, "Unrecognised")) << out;
    // The same strings in the ISO layout are plain text.
    ASSERT_EQ(add_iso_surface_finish_text_to_dim2(record_, a.get()), 0);
    // Nothing is converted or dropped here: position 0 joins its three strings, "#9" and "D" both
    // stay, and position 6 follows "E" after a slash.
    EXPECT_EQ(lines_of(last_text()),
              (std::vector<std::string>{"A<#aRa>B", "C", "", "#9D", "E/Rz<#a>", "", ""}));
}

TEST_F(Product_Definition_Texts, LongSurfaceFinishStringsAreKeptWhole)
{
    // The two lengths are joined on one line as well as used alone, so a limit on a single string
    // and a limit on the joined line would both show.
    const std::string s100(100, 'q'), s300(300, 'w');
    const Pd_Attribute a(
        {{"", {s100}}, {"", {s300, s100}}, {"", {}}, {"", {}}, {"", {}}, {"", {}}, {"", {s300}}});
    ASSERT_EQ(add_jis_surface_finish_text_to_dim2(record_, a.get()), 0);
    const std::vector<std::string> lines = lines_of(last_text());
    EXPECT_EQ(lines[0], s100);
    EXPECT_EQ(lines[1], s300 + s100);
    // Position 5 is empty, yet position 6 still brings its slash, so the line begins with one and
    // is 301 characters long.
    EXPECT_EQ(lines[5], "/" + s300);
}

TEST_F(Product_Definition_Texts, TextSizeIsTheDraftAidSizeOrThreeAndAHalf)
{
    const Pd_Attribute a(std::vector<Nx_Pd_Titled_Strings>{{"", {"\xe9t\xe9"}}});
    ASSERT_EQ(add_iso_surface_finish_text_to_dim2(record_, a.get()), 0);
    const GCO_Dim2_Subtext* s = last_text()->stxt[0];
    EXPECT_EQ(s->params.height, kTextSize);
    // Bytes as signed 8-bit character codes.
    ASSERT_EQ(s->string->nchars, 3);
    // The byte 0xE9 is 233, which as a signed 8-bit value is 233 - 256 = -23.
    EXPECT_EQ(s->string->gco_chars[0], -23);
    EXPECT_EQ(s->string->gco_chars[1], 't');

    // Unreadable preferences do not fail the builder. It logs the error, uses 3.5 for height and
    // width and still returns 0.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_preferences=ifail:947004@1"), 0);
    const std::string out =
        messages([&] { ASSERT_EQ(add_iso_surface_finish_text_to_dim2(record_, a.get()), 0); });
    EXPECT_EQ(last_text()->stxt[0]->params.height, 3.5);
    EXPECT_EQ(last_text()->stxt[0]->params.width, 3.5);
    EXPECT_TRUE(has(out, "ERROR : calling UF_DRF_ask_preferences")) << out;
}

TEST_F(Product_Definition_Texts, NullOrDamagedAttributesAddNothingOrReadAsEmpty)
{
    // A null attribute or record is refused with -1 before a text is added, so the count stays 0.
    EXPECT_EQ(add_iso_surface_finish_text_to_dim2(record_, nullptr), -1);
    EXPECT_EQ(add_locator_designator_text_to_dim2(nullptr, nullptr), -1);
    EXPECT_EQ(add_attribute_values_to_dim2(record_, nullptr), -1);
    EXPECT_EQ(record_->ntext, 0);
    // Counts without lists, negative counts and null strings are read as nothing.
    Pd_Attribute a(std::vector<Nx_Pd_Titled_Strings>{{"", {"x"}}});
    // The damage builds up from step to step: first a null string in a list of one, then the list
    // itself missing while its count still says 1, then a negative count.
    a.edit()->value_dats[0].dat.strings[0] = nullptr;
    ASSERT_EQ(add_ansi_surface_finish_text_to_dim2(record_, a.get()), 0);
    EXPECT_EQ(last_text()->nlines, 1);
    a.edit()->value_dats[0].dat.strings = nullptr;
    ASSERT_EQ(add_jis_surface_finish_text_to_dim2(record_, a.get()), 0);
    a.edit()->num_value_dats = -4;
    // Three values are announced but the list is null. add_attribute_values_to_dim2 then returns 0
    // and adds nothing, which is why the record ends with 3 texts after four calls.
    a.edit()->num_values = 3; // values null
    ASSERT_EQ(add_iso_surface_finish_text_to_dim2(record_, a.get()), 0);
    ASSERT_EQ(add_attribute_values_to_dim2(record_, a.get()), 0);
    EXPECT_EQ(record_->ntext, 3);
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < 7; ++i) EXPECT_EQ(record_->text[t]->stxt[i]->string->nchars, 0);
}

// --- Locator designators.

TEST_F(Product_Definition_Texts, LocatorDesignatorThreeLinesByPosition)
{
    std::vector<Nx_Pd_Titled_Strings> dats;
    for (int p = 0; p <= 7; ++p) dats.push_back({"", {"p" + std::to_string(p)}});
    const Pd_Attribute a(dats);
    const std::string out =
        messages([&] { ASSERT_EQ(add_locator_designator_text_to_dim2(record_, a.get()), 0); });
    ASSERT_EQ(record_->ntext, 1);
    const Gco_char_block2* b = last_text();
    EXPECT_EQ(b->nstxt, 3);
    EXPECT_EQ(b->nlines, 3);
    EXPECT_EQ(lines_of(b), (std::vector<std::string>{"p1", "p2  p4  ", "p3  p5  p6"}));
    EXPECT_EQ(nlines_of(b), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(b->stxt[1]->params.height, kTextSize);
    EXPECT_TRUE(has(out, "INFO :      Pos 1, string = 'p2  p4  '\n")) << out;

    // Only position 6: the first two lines keep the sub-text defaults.
    const Pd_Attribute six(
        {{"", {}}, {"", {}}, {"", {}}, {"", {}}, {"", {}}, {"", {}}, {"", {"X"}}});
    ASSERT_EQ(add_locator_designator_text_to_dim2(record_, six.get()), 0);
    EXPECT_EQ(nlines_of(last_text()), (std::vector<int>{0, 0, 3}));
    EXPECT_EQ(last_text()->stxt[0]->params.height, 0.0);
    // nlines is 3 although one sub-text is filled, so it must not be read as a count of filled
    // lines.
    EXPECT_EQ(last_text()->nlines, 3);

    // Nothing at the positions taken: three empty sub-texts, no lines.
    const Pd_Attribute zero(std::vector<Nx_Pd_Titled_Strings>{{"", {"only position 0"}}});
    // A string at position 0 alone is ignored, and the call still succeeds and adds an empty text.
    ASSERT_EQ(add_locator_designator_text_to_dim2(record_, zero.get()), 0);
    EXPECT_EQ(last_text()->nstxt, 3);
    EXPECT_EQ(last_text()->nlines, 0);
    EXPECT_EQ(nlines_of(last_text()), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(record_->ntext, 3);
}

// --- Attribute values.

TEST_F(Product_Definition_Texts, AttributeValuesTwoLinesEachByValueType)
{
    // Long enough to show that a value's line is not built in a small fixed buffer.
    const std::string long_value(300, 'v');
    const Pd_Attribute a(
        {},
        {value(UF_PD_VALUE_INTEGER, "I", -7, 9.5), value(UF_PD_VALUE_NUMBER, "N", 0, 12.5),
         value(UF_PD_VALUE_NUMBER, "N", 0, 12.0), value(UF_PD_VALUE_NUMBER, "N", 0, 12.345678),
         value(UF_PD_VALUE_NUMBER, "N", 0, 100.0), value(UF_PD_VALUE_NUMBER, "N", 0, -0.25),
         value(UF_PD_VALUE_NUMBER, "N", 0, 0.0), value(UF_PD_VALUE_STRING, "S", 0, 0, long_value),
         value(UF_PD_VALUE_LIST, "L", 0, 0, "x,y"),
         value(UF_PD_VALUE_URL_NOTE, "U", 0, 0, "http://q/"), value(9, "T", 0, 0, "ignored")});
    // Each value gives a type line and a "title: value" line. Zeros are cut only behind the
    // decimal point, and the point goes with them when nothing is left: 12.0 becomes "12" and
    // 100.0 stays "100". An unknown type still gives two lines, and its string is not shown.
    const std::vector<std::vector<std::string>> want = {
        {"Integer", "I: -7"}, {"Number", "N: 12.5"},
        {"Number", "N: 12"},  {"Number", "N: 12.345678"},
        {"Number", "N: 100"}, {"Number", "N: -0.25"},
        {"Number", "N: 0"},   {"String", "S: " + long_value},
        {"List", "L: x,y"},   {"URL Note", "U: http://q/"},
        {"?", "T: ?????"}};
    const std::string out =
        messages([&] { ASSERT_EQ(add_attribute_values_to_dim2(record_, a.get()), 0); });
    // One text per value, in the order given, so index i in the record matches index i in the
    // expected list.
    ASSERT_EQ(record_->ntext, static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        const Gco_char_block2* b = record_->text[i];
        EXPECT_EQ(b->text_type, 0);
        EXPECT_EQ(b->nlines, 2) << i;
        EXPECT_EQ(b->nstxt, 2) << i;
        EXPECT_EQ(lines_of(b), want[i]) << i;
        EXPECT_EQ(nlines_of(b), (std::vector<int>{1, 2})) << i;
        EXPECT_EQ(b->stxt[1]->params.height, kTextSize);
    }
    // An unknown type is logged as an error, but the call returns 0 and the other values are kept.
    EXPECT_TRUE(has(out, "ERROR: Unrecognised attr value type 9\n")) << out;
    EXPECT_TRUE(has(out, "INFO :      Attr value 0 type 0 value = 'Integer'\n")) << out;
    EXPECT_TRUE(has(out, "INFO :      Attr value 0 type 0 value = 'I: -7'\n")) << out;
}

TEST_F(Product_Definition_Texts, HugeNumbersAndNullTitlesAreNotCut)
{
    Pd_Attribute a(
        {}, {value(UF_PD_VALUE_NUMBER, "N", 0, 1e300), value(UF_PD_VALUE_STRING, "S", 0, 0, "")});
    // The title and the string are made null after construction, because the helper always gives
    // the structure real strings.
    a.edit()->values[1].title = nullptr;
    a.edit()->values[1].string_value = nullptr;
    ASSERT_EQ(add_attribute_values_to_dim2(record_, a.get()), 0);
    ASSERT_EQ(record_->ntext, 2);
    const std::string big = lines_of(record_->text[0])[1];
    // 1e300 has 301 digits before the point; the zeros after it go with the point.
    EXPECT_EQ(big.size(), 3u + 301u);
    EXPECT_EQ(big.substr(0, 4), "N: 1");
    EXPECT_EQ(big.find('.'), std::string::npos);
    // A null title and a null value read as empty, which leaves just the separator on the second
    // line.
    EXPECT_EQ(lines_of(record_->text[1]), (std::vector<std::string>{"String", ": "}));
}

// --- Builders by kind.

TEST_F(Product_Definition_Texts, KindsGoToTheirBuilders)
{
    // Position p holds "p<p>": each kind's lines show which positions it takes and how.
    std::vector<Nx_Pd_Titled_Strings> dats;
    for (int p = 0; p <= 5; ++p) dats.push_back({"", {"p" + std::to_string(p)}});
    const Pd_Attribute a(dats);
    const std::vector<std::string> all = {"p0", "p1", "p2", "p3", "p4", "p5"};
    const std::vector<std::string> notice_line = {"p0"};
    // The expected notice is null for kinds that return none. The export, security and proprietary
    // kinds put position 0 on the line and hand the rest back through the notice pointer, starting
    // with a line break. Kinds without a layout of their own, such as 0 and 18, get one line per
    // position.
    struct Case {
        int kind;
        std::vector<std::string> lines;
        const char* notice;
    } cases[] = {
        {0, all, nullptr},
        {1, all, nullptr},
        {PD_KIND_ENTERPRISE_IDENTIFICATION, {"p0", "p1", "p2", "p3"}, nullptr},
        {PD_KIND_PART_IDENTIFICATION, {"p0 (p1) p2, p3 - p4"}, nullptr},
        {PD_KIND_MATERIAL_SPECIFICATION, {"p0 (p1)", "p2", "p3"}, nullptr},
        {PD_KIND_PROCESS_SPECIFICATION, {"p0 (p1)", "p2", "p3"}, nullptr},
        {PD_KIND_SURFACE_FINISH, all, nullptr}, // its own builders are the reader's choice
        {PD_KIND_GENERAL_NOTE, {"p3"}, nullptr},
        {PD_KIND_SPECIFIC_NOTE, {"p3"}, nullptr},
        {PD_KIND_BALLOON_NOTE, {"p4"}, nullptr},
        {PD_KIND_EXPORT_CONTROL, notice_line, "\np1"},
        {PD_KIND_GOVERNMENT_SECURITY, notice_line, "\np1"},
        {PD_KIND_COMPANY_PROPRIETARY, notice_line, "\np1"},
        {18, all, nullptr},
    };
    for (const Case& c : cases) {
        const int before = record_->ntext;
        char stale[] = "stale";
        // Set to something other than null before the call, so a null afterwards proves that the
        // builder cleared it and did not merely leave it alone.
        char* notice = stale;
        EXPECT_EQ(add_product_def_text_to_dim2(record_, a.get(), c.kind, &notice), 0) << c.kind;
        ASSERT_EQ(record_->ntext, before + 1) << c.kind;
        EXPECT_EQ(lines_of(last_text()), c.lines) << c.kind;
        if (c.notice == nullptr)
            EXPECT_EQ(notice, nullptr) << c.kind;
        else
            EXPECT_STREQ(notice, c.notice) << c.kind;
        // The notice belongs to the caller and is released with free; for the kinds without one
        // this is a free of null, which does nothing.
        std::free(notice);
    }
    // The locator designator's three lines are this file's own.
    char* notice = nullptr;
    EXPECT_EQ(add_product_def_text_to_dim2(record_, a.get(), PD_KIND_LOCATOR_DESIGNATOR, &notice),
              0);
    EXPECT_EQ(notice, nullptr);
    // The general layout would begin with "p0". Beginning with "p1" shows that the locator builder
    // was chosen, as it ignores position 0.
    EXPECT_EQ(lines_of(last_text())[0], "p1");
    // Nothing is lost: the run stays good.
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
    // Without room for the notice it is dropped, the line still made.
    EXPECT_EQ(add_product_def_text_to_dim2(record_, a.get(), PD_KIND_EXPORT_CONTROL, nullptr), 0);
    EXPECT_EQ(lines_of(last_text()), notice_line);
}

TEST_F(Product_Definition_Texts, KindDispatchIsTracedWhenRoutinesAre)
{
    const Pd_Attribute a({});
    char* notice = nullptr;
    // The first run is made with tracing off, so the lines found in the second run are there
    // because of the switch.
    std::string out =
        messages([&] { add_product_def_text_to_dim2(record_, a.get(), 13, &notice); });
    EXPECT_FALSE(has(out, "DEBG : ")) << out;
    nx_reader_environment.routine_tracing = true;
    out = messages([&] { add_product_def_text_to_dim2(record_, a.get(), 13, &notice); });
    // The closing line carries the return value in brackets, so the trace shows success without a
    // separate message.
    EXPECT_TRUE(has(out, "DEBG : Begin add_product_def_text_to_dim2\n")) << out;
    EXPECT_TRUE(has(out, "DEBG : End add_product_def_text_to_dim2 [0]\n")) << out;
}

// --- The notice text attribute.

TEST_F(Product_Definition_Texts, NoticeTextMadeThenAppendedAfterABlankLine)
{
    // The slot starts without an attribute list, so the first notice has to create the list as
    // well as its row.
    GCO_Data slot{-1, -1, nullptr, nullptr, nullptr, nullptr};
    const std::string long_text(400, 'c');
    EXPECT_EQ(add_notice_text_attribute(&slot, 0, "(c) First"), 0);
    ASSERT_NE(slot.attributes, nullptr);
    ASSERT_EQ(slot.attributes->count, 1);
    const GCO_Attribute& r = slot.attributes->rows[0];
    EXPECT_EQ(r.code, PD_NOTICE_ATTR_CODE);
    EXPECT_EQ(r.unknown, 'k');
    EXPECT_EQ(r.value_type, 't');
    EXPECT_STREQ(r.name, "ATTR_COPYRIGHT_NOTICE_TEXT");
    ASSERT_EQ(r.nvalues, 1);
    EXPECT_STREQ(r.values[0].t, "(c) First");

    // A second notice does not add a row. The text already there is logged, then the new one is
    // joined to it in the same row.
    const std::string out =
        messages([&] { EXPECT_EQ(add_notice_text_attribute(&slot, 0, long_text.c_str()), 0); });
    EXPECT_TRUE(has(out, "INFO : Current Copyright text '(c) First'\n")) << out;
    ASSERT_EQ(slot.attributes->count, 1);
    // The two texts are separated by two line breaks, giving 9 + 2 + 400 = 411 characters, all of
    // which must be kept.
    EXPECT_EQ(std::string(slot.attributes->rows[0].values[0].t), "(c) First\n\n" + long_text);

    const std::string none = messages([&] {
        // An empty and a null notice are both refused with -1, and the row made earlier stays as
        // it is.
        EXPECT_EQ(add_notice_text_attribute(&slot, 0, ""), -1);
        EXPECT_EQ(add_notice_text_attribute(&slot, 0, nullptr), -1);
    });
    EXPECT_TRUE(has(none, "INFO : No Copyright text  set!!\n")) << none;
    EXPECT_EQ(slot.attributes->count, 1);
    // The slot is local to the test and TearDown knows only the record, so the attribute list is
    // freed here.
    free_attributes(&slot.attributes);
}

TEST_F(Product_Definition_Texts, NoticeTextBesideOtherRowsOrOnARowOfAnotherType)
{
    GCO_Data slot{-1, -1, nullptr, nullptr, nullptr, nullptr};
    // A row with another code is no place for the notice: it is left alone and the notice becomes
    // a second row, at index 1.
    ASSERT_EQ(add_int_attribute_k_u(&slot, 0, 77, "OTHER", 5, 'u'), 0);
    EXPECT_EQ(add_notice_text_attribute(&slot, 0, "N"), 0);
    ASSERT_EQ(slot.attributes->count, 2);
    EXPECT_EQ(slot.attributes->rows[1].code, PD_NOTICE_ATTR_CODE);
    // The list is emptied so that the next row added is the only one, and the search for the
    // notice code finds that row.
    free_attributes(&slot.attributes);

    // A row with the code that holds no text cannot take the notice: an error, not a success.
    ASSERT_EQ(add_int_attribute_k_u(&slot, 0, PD_NOTICE_ATTR_CODE, "ODD", 5, 'u'), 0);
    const std::string out =
        messages([&] { EXPECT_EQ(add_notice_text_attribute(&slot, 0, "N"), -1); });
    EXPECT_TRUE(has(out, "ERROR : the notice text could not be kept on gco id 0\n")) << out;
    // The run is marked as failed here because a text was lost. The empty notice in the test
    // before is refused too, but there was nothing to lose.
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    free_attributes(&slot.attributes);
    EXPECT_EQ(add_notice_text_attribute(nullptr, 0, "N"), -1);
}

// --- Running out of memory.

TEST_F(Product_Definition_Texts, OutOfMemoryIsAnErrorAndTheRecordStaysWhole)
{
    // Seven positions give the surface finish and locator builders several lines to allocate. Two
    // values let an allocation fail after the first value's text is already complete.
    const Pd_Attribute a(
        {{"", {"1"}}, {"", {"2"}}, {"", {"3"}}, {"", {"4"}}, {"", {"5"}}, {"", {"6"}}, {"", {"7"}}},
        {value(UF_PD_VALUE_INTEGER, "I", 1, 0), value(UF_PD_VALUE_INTEGER, "J", 2, 0)});
    using Build = std::function<int()>;
    const Build builds[] = {
        [&] { return add_iso_surface_finish_text_to_dim2(record_, a.get()); },
        [&] { return add_locator_designator_text_to_dim2(record_, a.get()); },
        [&] { return add_attribute_values_to_dim2(record_, a.get()); },
    };
    // For each builder the allowance n grows from 0 until the call succeeds, so the failure falls
    // on each allocation in turn. The inner loop has no condition of its own and ends at the first
    // result of 0.
    for (size_t k = 0; k < std::size(builds); ++k)
        for (long n = 0;; ++n) {
            // The previous pass left the status at failed, so without this reset a failure that
            // forgot to set it would go unnoticed.
            run_status.read_status = RUN_STATUS_OK;
            gco_fail_allocations_after(n);
            const int rc = builds[k]();
            // The limit is lifted before anything is checked, so that the checks and the next pass
            // run with normal allocation.
            gco_fail_allocations_after(-1);
            if (rc == 0) break;
            EXPECT_EQ(rc, -1);
            EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED) << k << " " << n;
            // Stops the test if a builder keeps failing however many allocations it is allowed;
            // the loop would otherwise not end.
            ASSERT_LT(n, 200);
        }
    free_dimension2(&record_); // the sanitizer sees every partial text freed
    // TearDown frees record_, so a new record takes the place of the freed one.
    record_ = create_dimension2(0);
}
