// Fonts, the legacy preference calls and the memory NX calls take back: a new part's font table
// holds "blockfont" first, adding finds or appends only installed and unrefused names; uc5520
// and uc5521 are the preferences' own arrays, uf5524 the text block's writer; UF_allocate_memory
// blocks go back through UF_free and UF_free_string_array.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/nx/nx_uf_notes.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

class Nx_Fonts : public Nx_Test {
protected:
    bool bare_new_parts() const override { return false; }

    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("fonts.prt");
    }

    tag_t table() const
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_font_table_type, &t), 0);
        return t;
    }

    std::vector<std::string> names(tag_t t) const
    {
        int count = 0;
        EXPECT_EQ(UF_UGFONT_ask_number_of_fonts(t, &count), 0);
        std::vector<std::string> out;
        for (int i = 1; i <= count; ++i) {
            char* name = nullptr;
            EXPECT_EQ(UF_UGFONT_ask_font_name(t, i, &name), 0);
            out.emplace_back(name == nullptr ? "" : name);
            UF_free(name);
        }
        return out;
    }

    tag_t part_ = NULL_TAG;
};

TEST_F(Nx_Fonts, ANewPartsTableHoldsBlockfontAndAddingFindsOrAppends)
{
    const tag_t t = table();
    ASSERT_NE(t, NULL_TAG);
    EXPECT_EQ(names(t), std::vector<std::string>{"blockfont"});
    struct Case {
        const char* name;
        int position;
    } cases[] = {{"blockfont", 1}, {"leroy", 2}, {"kanji", 3}, {"leroy", 2}, {"full-leroy", 4}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        int font = 0;
        EXPECT_EQ(UF_UGFONT_add_font(t, k.name, &font), 0);
        EXPECT_EQ(font, k.position);
    }
    EXPECT_EQ(names(t), (std::vector<std::string>{"blockfont", "leroy", "kanji", "full-leroy"}));
    // A second table is never made.
    tag_t next = t;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_font_table_type, &next), 0);
    EXPECT_EQ(next, NULL_TAG);
}

TEST_F(Nx_Fonts, OnlyInstalledUnrefusedNamesAreAdded)
{
    const char* installed[] = {"blockfont", "blockvar",  "full_leroy", "full-leroy", "fastfont",
                               "slimfont",  "futura",    "lubalins",   "greek",      "helvet",
                               "iso_font",  "leroy",     "kanji",      "chinesef",   "chinese",
                               "qex_latin", "cadds_font"};
    for (const char* name : installed) EXPECT_TRUE(nx_font_installed(name)) << name;
    const tag_t t = table();
    // Names are compared as given: the writer lower-cases them.
    for (const char* name : {"courier", "Blockfont", "", "blockfont "}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(nx_font_installed(name));
        int font = 7;
        EXPECT_EQ(UF_UGFONT_add_font(t, name, &font), NX_status_bad_value);
        EXPECT_EQ(font, 0);
    }
    EXPECT_FALSE(nx_font_installed(nullptr));
    nx_refuse_font("helvet");
    int font = 7;
    EXPECT_EQ(UF_UGFONT_add_font(t, "helvet", &font), NX_status_bad_value);
    EXPECT_EQ(UF_UGFONT_add_font(t, "greek", &font), 0); // only the refused one
    EXPECT_EQ(font, 2);
    nx_refuse_font(nullptr);
    EXPECT_EQ(UF_UGFONT_add_font(t, "helvet", &font), 0);
    EXPECT_EQ(font, 3);
    EXPECT_EQ(UF_UGFONT_add_font(t, nullptr, &font), NX_status_null_argument);
    EXPECT_EQ(UF_UGFONT_add_font(t, "greek", nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_UGFONT_add_font(point(0, 0, 0), "greek", &font), NX_status_wrong_type);
}

TEST_F(Nx_Fonts, APartWithoutATableGetsOneAtTheFirstFontAdded)
{
    const std::string text = "QPRT version=1\npart file_id=\"nofonts-1\" units=1 tolerance=0.001 "
                             "modified=0 next_id=2 objects=0\n";
    tag_t loaded = NULL_TAG;
    std::string message;
    ASSERT_EQ(
        nx_load_part_text(text.data(), text.size(), path("nofonts.prt").c_str(), &loaded, &message),
        0)
        << message;
    ASSERT_EQ(UF_PART_set_display_part(loaded), 0);
    tag_t t = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(loaded, UF_font_table_type, &t), 0);
    EXPECT_EQ(t, NULL_TAG);
    int font = 0;
    ASSERT_EQ(UF_UGFONT_add_font(NULL_TAG, "leroy", &font), 0);
    EXPECT_EQ(font, 2);
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(loaded, UF_font_table_type, &t), 0);
    ASSERT_NE(t, NULL_TAG);
    EXPECT_EQ(names(t), (std::vector<std::string>{"blockfont", "leroy"}));
    ASSERT_EQ(UF_UGFONT_add_font(NULL_TAG, "blockfont", &font), 0); // the same table again
    EXPECT_EQ(font, 1);
    UF_PART_close_all();
    EXPECT_EQ(UF_UGFONT_add_font(NULL_TAG, "leroy", &font), NX_status_no_work_part);
}

// --- The legacy preference calls.

class Nx_Legacy_Preferences : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("preferences.prt");
    }
};

TEST_F(Nx_Legacy_Preferences, BothGenerationsShareTheArraysAndSymbols)
{
    int integers[NX_DRF_INTEGER_PREFERENCES];
    double reals[NX_DRF_REAL_PREFERENCES];
    char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(uc5520(integers, reals, r, d), 0);
    integers[NX_NOTE_FONT_INTEGER] = 4;
    reals[NX_NOTE_SIZE_REAL] = 2.5;
    ASSERT_EQ(uc5521(integers, reals, "RAD", d), 0);
    int asked[NX_DRF_INTEGER_PREFERENCES];
    double asked_reals[NX_DRF_REAL_PREFERENCES];
    char ar[NX_DRF_SYMBOL_BUFSIZE], ad[NX_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(UF_DRF_ask_preferences(asked, asked_reals, ar, ad), 0);
    EXPECT_EQ(asked[NX_NOTE_FONT_INTEGER], 4);
    EXPECT_EQ(asked_reals[NX_NOTE_SIZE_REAL], 2.5);
    EXPECT_STREQ(ar, "RAD");
    asked_reals[NX_NOTE_GAP_REAL] = 0.75;
    ASSERT_EQ(UF_DRF_set_preferences(asked, asked_reals, ar, ad), 0);
    ASSERT_EQ(uc5520(integers, reals, r, d), 0);
    EXPECT_EQ(reals[NX_NOTE_GAP_REAL], 0.75);
    // The same rules refuse the same values.
    reals[0] = std::numeric_limits<double>::infinity();
    EXPECT_EQ(uc5521(integers, reals, r, d), NX_status_bad_value);
    EXPECT_EQ(uc5521(integers, asked_reals, "", d), NX_status_bad_value);
    EXPECT_EQ(uc5520(nullptr, reals, r, d), NX_status_null_argument);
    EXPECT_EQ(uc5521(integers, nullptr, r, d), NX_status_null_argument);
}

TEST_F(Nx_Legacy_Preferences, Uf5524WritesTheBlockUf5523Reads)
{
    int block[NX_TEXT_PARAMETER_INTEGERS] = {1, 2, 3, 4, 5};
    double slant[NX_TEXT_PARAMETER_REALS] = {15};
    ASSERT_EQ(uf5524(block, slant), 0);
    int asked[NX_TEXT_PARAMETER_INTEGERS] = {};
    double asked_slant[NX_TEXT_PARAMETER_REALS] = {};
    ASSERT_EQ(uf5523(asked, asked_slant), 0);
    EXPECT_EQ(std::vector<int>(asked, asked + NX_TEXT_PARAMETER_INTEGERS),
              (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(asked_slant[0], 15);
    const double bad[NX_TEXT_PARAMETER_REALS] = {std::numeric_limits<double>::quiet_NaN()};
    EXPECT_EQ(uf5524(block, bad), NX_status_bad_value);
    EXPECT_EQ(uf5524(nullptr, slant), NX_status_null_argument);
    ASSERT_EQ(uf5523(asked, asked_slant), 0);
    EXPECT_EQ(asked_slant[0], 15); // a refused block changes nothing
}

TEST_F(Nx_Legacy_Preferences, WithoutAWorkPartNothingIsReadOrWritten)
{
    UF_PART_close_all();
    int integers[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char r[NX_DRF_SYMBOL_BUFSIZE] = "R", d[NX_DRF_SYMBOL_BUFSIZE] = "D";
    EXPECT_EQ(uc5520(integers, reals, r, d), NX_status_no_work_part);
    EXPECT_EQ(uc5521(integers, reals, r, d), NX_status_no_work_part);
    int block[NX_TEXT_PARAMETER_INTEGERS] = {};
    double slant[NX_TEXT_PARAMETER_REALS] = {};
    EXPECT_EQ(uf5524(block, slant), NX_status_no_work_part);
}

// --- Memory.

TEST_F(Nx_Legacy_Preferences, AllocatedMemoryGoesBackThroughTheFreeCalls)
{
    const size_t before = nx_allocated_count();
    int status = -1;
    auto** strings = static_cast<char**>(UF_allocate_memory(2 * sizeof(char*), &status));
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(status, 0);
    for (int i = 0; i < 2; ++i) {
        strings[i] = static_cast<char*>(UF_allocate_memory(4, &status));
        ASSERT_NE(strings[i], nullptr);
        strings[i][0] = '\0';
    }
    EXPECT_EQ(nx_allocated_count(), before + 3);
    UF_free_string_array(2, strings);
    void* block = UF_allocate_memory(0, &status); // an empty block is still one to give back
    ASSERT_NE(block, nullptr);
    UF_free(block);
    EXPECT_EQ(nx_allocated_count(), before);
    EXPECT_EQ(UF_allocate_memory(8, nullptr), nullptr);
    EXPECT_EQ(nx_allocated_count(), before);
}

} // namespace
