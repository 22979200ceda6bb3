// The nine text slots of a surface finish symbol.
#include "addin/pmi/stroking/sfinish_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/records.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using pmi_test::add_utf8_subtext;
using pmi_test::Clean_Fonts;
using quillon_test::add_block;
using quillon_test::add_subtext;
using quillon_test::Progress_Capture;

namespace {

// A roughness symbol whose first text at (100, 50, 3) holds the slots (characters 2 high and 1
// wide); an empty list is a slot without text.
struct Symbol {
    // Members are initialised in the order declared, so old has to exist before text, whose block
    // is added to it.
    GCO_Dimension2* old = create_dimension2(0);
    GCO_Dimension2* rendered = create_dimension2(0);
    Gco_char_block2* text = add_block(old, 100, 50, 3);
    explicit Symbol(const std::vector<std::vector<int32_t>>& slots)
    {
        for (const auto& codes : slots) {
            GCO_Dim2_Subtext* s = add_subtext(text, {});
            s->string->nchars = static_cast<int32_t>(codes.size());
            // The array made for the empty code list is replaced by a longer one. The extra zeroed
            // element leaves a 0 after the last code, and an empty slot still gets a valid
            // one-element array with nchars 0.
            std::free(s->string->gco_chars);
            s->string->gco_chars = quillon_test::zeroed_array<int32_t>(codes.size() + 1);
            std::copy(codes.begin(), codes.end(), s->string->gco_chars);
            s->params.height = 2;
            s->params.width = 1;
        }
    }
    ~Symbol()
    {
        // text points into old, so it is not freed on its own.
        free_dimension2(&old);
        free_dimension2(&rendered);
    }
    // The destructor frees both records; a copy would free them a second time.
    Symbol(const Symbol&) = delete;
    Symbol& operator=(const Symbol&) = delete;
    // k is not checked against the number of sub-texts. It may exceed 8, as the test with twelve
    // sub-texts needs.
    const GCO_Dim2_Subtext& slot(int k) const { return *text->stxt[k]; }
};

// One character's estimated length: 1.414 w in single precision.
const float L1 = 1.414f;
// W and H are 1.414 times the character width 1 and height 2. They are doubles, while L1 is a
// float, so expected values mix both precisions before at() rounds them.
constexpr double W = 1.414, H = 2.828;

// Rounds an offset to single precision and widens it again. The base coordinate is added
// afterwards in double; without the rounding EXPECT_DOUBLE_EQ would see the difference.
double at(double value)
{
    return static_cast<float>(value);
}

} // namespace

TEST(SurfaceFinish, SlotZeroAloneGoesAboveTheOrigin)
{
    Clean_Fonts clean;
    Symbol s(std::vector<std::vector<int32_t>>{{'A'}});
    EXPECT_EQ(place_sfinish_texts(s.old, nullptr, s.rendered), 0);
    EXPECT_EQ(s.slot(0).origin_in_use, DIM2_ORIGIN_ABSOLUTE);
    // 2.5 x 2.828 = 7.07 above the text's 50, so y is about 57.07.
    EXPECT_DOUBLE_EQ(s.slot(0).origin.y, 50 + at(2.5 * 1.414 * 2));
    // Pulled left by its estimated length: 0.5 W - L / 1.414.
    EXPECT_DOUBLE_EQ(s.slot(0).origin.x, 100 + at(0.5 * W - L1 / 1.414));
    EXPECT_EQ(s.rendered->ngraphics, 3); // the A, stroked into the rendered record
    EXPECT_EQ(s.old->ngraphics, 0);
}

TEST(SurfaceFinish, EverySlotHasItsPlaceAndItsTurn)
{
    Clean_Fonts clean;
    Symbol s({{'A'}, {'A'}, {'A'}, {'A'}, {'A'}, {'A'}, {'A'}, {'A'}, {'A'}});
    Progress_Capture capture;
    progress_log.debug_on = 1;
    std::string out = capture.written([&] { place_sfinish_texts(s.old, nullptr, s.rendered); });
    // Offsets are from the text's (100, 50). Slots 7 and 8 end up at 100 - 1.414 - 1 = 97.586;
    // slot 2 goes a further W and one estimated length left, to 95.172.
    struct Case {
        int slot;
        double dx, dy;
    } cases[] = {
        {0, 0.5 * W - L1 / 1.414, 2.5 * H},
        {1, 0.5 * W - L1 / 1.414, 1.5 * H},
        {2, -(W + W) - (L1 + L1) / 1.414, 0.5 * H}, // left of 7 and 8
        {7, -W - L1 / 1.414, 0.6 * H},
        {8, -W - L1 / 1.414, 0.1 * H},
        {4, 1.5 * W, 1.5 * H},
        {5, 2 * W, 0.5 * H},
        {6, W, 0.5 * H},
        {3, 2 * W, 2.5 * H},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(s.slot(c.slot).origin.x, 100 + at(c.dx)) << c.slot;
        EXPECT_DOUBLE_EQ(s.slot(c.slot).origin.y, 50 + at(c.dy)) << c.slot;
    }
    std::vector<int> order;
    // The searched prefix is 21 characters long, so stoi starts at the slot number and stops at
    // the blank after it.
    for (size_t p = out.find("INFO : creating text "); p != std::string::npos;
         p = out.find("INFO : creating text ", p + 1))
        order.push_back(std::stoi(out.substr(p + 21)));
    // Slot 1 is created before slot 0, and slot 3 comes last.
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2, 7, 8, 4, 5, 6, 3}));
    // Slot 1: x = 100 + 0.707 - 1 = 99.707 and y = 50 + 1.5 x 2.828 = 54.242. The match stops
    // after three decimals of y, so later digits are free to vary.
    EXPECT_NE(out.find("INFO : creating text 1 'A' at (99.707000 54.242"), std::string::npos);
    EXPECT_EQ(s.rendered->ngraphics, 9 * 3);
}

TEST(SurfaceFinish, SlotsSevenAndEightNeedSlotTwo)
{
    Clean_Fonts clean;
    // Slots 7 and 8 have characters but slot 2 is empty: their origins stay relative and nothing
    // is stroked.
    Symbol s({{}, {}, {}, {}, {}, {}, {}, {'A'}, {'A'}});
    place_sfinish_texts(s.old, nullptr, s.rendered);
    EXPECT_EQ(s.slot(7).origin_in_use, DIM2_ORIGIN_RELATIVE);
    EXPECT_EQ(s.slot(8).origin_in_use, DIM2_ORIGIN_RELATIVE);
    EXPECT_EQ(s.rendered->ngraphics, 0);

    // With slot 2, by length: slot 8's own length (AA) sets Lm for both.
    Symbol t({{}, {}, {'A'}, {}, {}, {}, {}, {'A'}, {'A', 'A'}});
    place_sfinish_texts(t.old, nullptr, t.rendered);
    // The longer of slots 7 and 8 counts, here two characters: -2.828 - (1 + 2) = -5.828, so x is
    // about 94.172.
    EXPECT_DOUBLE_EQ(t.slot(2).origin.x, 100 + at(-(W + W) - (L1 + 2.0 * L1) / 1.414));
    // Slot 7 has one character yet shares slot 8's x, 100 - 1.414 - 2 = 96.586.
    EXPECT_DOUBLE_EQ(t.slot(7).origin.x, 100 + at(-W - 2 * L1 / 1.414));
    EXPECT_DOUBLE_EQ(t.slot(8).origin.x, 100 + at(-W - 2 * L1 / 1.414));
    // Slot 2 without 7 and 8: only its own width counts.
    Symbol u({{}, {}, {'A'}});
    place_sfinish_texts(u.old, nullptr, u.rendered);
    // This symbol has just three sub-texts, so slots 7 and 8 do not exist at all; x is 97.586.
    EXPECT_DOUBLE_EQ(u.slot(2).origin.x, 100 + at(-W - L1 / 1.414));
}

TEST(SurfaceFinish, ASlotOfZeroLengthIsPlacedByItsWidth)
{
    Clean_Fonts clean;
    // A width of 0 gives a length of 0: the placement by width applies.
    Symbol s({{'A'}, {}, {'A'}, {}, {}, {}, {}, {'A'}});
    // Set after construction, because the constructor gives each slot a width of 1.
    s.text->stxt[0]->params.width = 0;
    s.text->stxt[2]->params.width = 0;
    s.text->stxt[7]->params.width = 0;
    place_sfinish_texts(s.old, nullptr, s.rendered);
    // The zeros stand for the widths, so all three slots land on x = 100.
    EXPECT_DOUBLE_EQ(s.slot(0).origin.x, 100 + at(-0.5 * 0));
    EXPECT_DOUBLE_EQ(s.slot(2).origin.x, 100 + at(-2 * (0 + 0)));
    EXPECT_DOUBLE_EQ(s.slot(7).origin.x, 100);
}

// A slot was copied into 254 bytes and the first text held at most ten sub-texts: a longer
// string and more sub-texts wrote past them.
TEST(SurfaceFinish, LongSlotsAndManySubtextsAreTakenWhole)
{
    Clean_Fonts clean;
    // Parentheses matter here: braces would make a list of the two values 300 and '-'.
    std::vector<int32_t> long_slot(300, '-');
    std::vector<std::vector<int32_t>> slots(12, std::vector<int32_t>{'A'});
    slots[0] = long_slot;
    Symbol s(slots);
    Progress_Capture capture;
    progress_log.debug_on = 1;
    std::string out = capture.written([&] { place_sfinish_texts(s.old, nullptr, s.rendered); });
    // 0.707 - 300 puts the origin at about x = -199.293.
    EXPECT_DOUBLE_EQ(s.slot(0).origin.x, 100 + at(0.5 * W - 300 * L1 / 1.414));
    EXPECT_NE(out.find("INFO : creating text 0 '" + std::string(300, '-') + "'"),
              std::string::npos);
    EXPECT_EQ(s.slot(9).origin_in_use, DIM2_ORIGIN_RELATIVE); // beyond the nine slots
    EXPECT_EQ(s.slot(11).origin_in_use, DIM2_ORIGIN_RELATIVE);
    // Slots 1 to 8 add three lines each, 324 in all; sub-texts 9 to 11 add none.
    EXPECT_EQ(s.rendered->ngraphics, 300 + 8 * 3); // each '-' is one line
}

TEST(SurfaceFinish, EachSlotTakesItsOwnSubtextsCharacters)
{
    Clean_Fonts clean;
    Symbol s({{}, {'C'}});
    GCO_Dim2_Subtext* utf8 = add_utf8_subtext(s.text, "xy");
    // The constructor sized just its own slots, so this added sub-text needs its size set here.
    utf8->params.width = 1;
    utf8->params.height = 2;
    // The new sub-text was appended at index 2; the swap makes it slot 0 and moves the empty one
    // to slot 2.
    std::swap(s.text->stxt[0], s.text->stxt[2]); // slot 0 in UTF-8
    Progress_Capture capture;
    progress_log.debug_on = 1;
    std::string out = capture.written([&] { place_sfinish_texts(s.old, nullptr, s.rendered); });
    EXPECT_NE(out.find("INFO : creating text 0 'xy'"), std::string::npos);
    EXPECT_NE(out.find("INFO : creating text 1 'C'"), std::string::npos);
    // Two characters count: 100 + 0.707 - 2 = 98.707.
    EXPECT_DOUBLE_EQ(s.slot(0).origin.x, 100 + at(0.5 * W - 2 * L1 / 1.414));
}

TEST(SurfaceFinish, TheSizeEstimateIsBytesTimesWidth)
{
    float size[2];
    // The result is the byte count, 3; size[0] is 3 x 1.5 = 4.5 and size[1] the height unchanged.
    // These values are exact in a float, so EXPECT_EQ suits them.
    EXPECT_EQ(estimate_text_size("ABC", 1.5f, 2.0f, size), 3);
    EXPECT_EQ(size[0], 4.5f);
    EXPECT_EQ(size[1], 2.0f);
    EXPECT_EQ(estimate_text_size("", 1.5f, 2.0f, size), 0);
    EXPECT_EQ(size[0], 0.0f);
}

TEST(SurfaceFinish, ASymbolWithoutTextsPlacesNothing)
{
    GCO_Dimension2* old = create_dimension2(0);
    // One record serves as source and target; with no text block in it the call still returns 0.
    EXPECT_EQ(place_sfinish_texts(old, nullptr, old), 0);
    free_dimension2(&old);
}
