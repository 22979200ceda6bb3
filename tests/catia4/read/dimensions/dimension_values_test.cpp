// The standard, values, tolerances and parents of a type-91 dimension, and
// the dimension2 texts made from its text table.
#include <cstring>

#include "catia4/read/dimensions/dimension_values.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "tests/support/catia4/catia4_dimension_test_support.h"

// A dimension's standard is read back through cirdis, which fills one Dim_Standard for each
// element number. The same cases run for both flavours, so the expected results must not depend on
// how a model stores its bytes.
TEST_F(Catia4DimensionTest, StandardAndPrecision)
{
    struct Case {
        const char* what;
        int stype, format, decimals;
        bool ansi;
        int itprec;
        double preci;
    };
    // In the distance and radius rows the low four bits of the format carry the decimals: 0x23
    // gives 3 and 0xF0 gives 0, while the decimals field stays 0. In the angle rows the format
    // picks the notation, returned as itprec. Format 1 takes its precision from the decimals
    // field, so 2 gives 0.1 x 0.1, and format 2 has precision 1 although that field also holds 2.
    const Case cases[] = {
        {"distance of 3 decimals", 17, 0x23, 0, false, 0, 0.0010000000000000002},
        {"radius of no decimals", 84, 0xF0, 0, true, 0, 1.0},
        {"decimal degrees", 65, 1, 2, false, 1, 0.010000000000000002},
        {"degrees and minutes", 65, 2, 2, true, 2, 1.0},
    };
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        Catia4Builder b = dim_model(f);
        std::vector<int> ids;
        for (const Case& c : cases) {
            Catia4DimBlock d;
            d.stype = c.stype;
            d.format = c.format;
            d.decimals = c.decimals;
            d.ansi = c.ansi;
            d.values = {1};
            ids.push_back(add_dim(b, d));
        }
        // An element that is no dimension, added to the same model to see how cirdis refuses it.
        const int point =
            static_cast<int>(catia4_add_element(b, typed(1), {{2, model_doubles({0, 0, 0}, f)}}));
        load_on_plane(b);
        for (size_t i = 0; i < ids.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            Dim_Standard s;
            int ier = -1;
            cirdis(1, ids[i], &s, &ier);
            EXPECT_EQ(ier, 0);
            EXPECT_EQ(s.istand, cases[i].ansi ? 1 : 0);
            EXPECT_EQ(s.itprec, cases[i].itprec);
            EXPECT_EQ(s.preci[0], cases[i].preci); // 0.1 multiplied in, not 10^-n
            EXPECT_EQ(s.unit[0], 0.0);
        }
        // The switch is global and decides the unit: 0 in the loop above, where it is off, and 1
        // here. It has to go off again before the next flavour, whose dimensions are expected to
        // have unit 0.
        catia4_drafting_settings.pt_assoc = true;
        Dim_Standard s;
        int ier = 0;
        cirdis(1, point, &s, &ier);
        EXPECT_EQ(ier, -11);
        EXPECT_EQ(s.unit[0], 1.0); // set before the type is known
        EXPECT_EQ(s.unit[1], 1.0);
        catia4_drafting_settings.pt_assoc = false;
        // The next flavour builds and loads its own model, so this one is closed first.
        close_cat_model(0);
    }
}

// Where value i lies in a block depends on the kind of dimension and on what else the block holds.
// Each dimension here has different neighbours (witness groups, text cells, free texts or dual
// words), so an offset that forgets one of them reads a wrong number.
TEST_F(Catia4DimensionTest, ValuesByTheLayoutOfTheirKind)
{
    Catia4Builder b = dim_model(CATIA4_MAINFRAME);
    Catia4DimBlock dist;
    dist.stype = 18;
    dist.values = {3, 4};
    dist.witness = {{1, 5}, {2, -5}}; // two groups before the values
    // Three cells for two values and one free text: each text of a distance has its own cell.
    dist.text_cells = {{1, 1}, {1, 2}, {1, 3}};
    dist.free_texts = {"A"};
    const int d1 = add_dim(b, dist);
    Catia4DimBlock angle;
    angle.stype = 66;
    angle.values = {1.0, 0.5};
    const int a1 = add_dim(b, angle);
    Catia4DimBlock bent;
    bent.stype = 86;
    bent.values = {12.5};
    bent.free_texts = {"X", "Y"};
    const int r1 = add_dim(b, bent);
    Catia4DimBlock dual = bent;
    dual.stype = 84;
    dual.dual = dual.dual_words = true;
    dual.values = {25.4, 1};
    const int r2 = add_dim(b, dual);
    load_on_plane(b);
    struct Case {
        int n, i;
        double value;
    };
    // Angles are stored in radians and come back in degrees. The factor is 180 /
    // 3.1415927410125732, pi in single precision, so 1 radian gives 57.29577791868205. With pi in
    // double precision it would be 57.29577951308232, which EXPECT_DOUBLE_EQ rejects.
    const Case cases[] = {
        {d1, 1, 3},    {d1, 2, 4}, {a1, 1, 57.29577791868205}, {a1, 2, 28.647888959341025},
        {r1, 1, 12.5}, {r2, 2, 1}};
    for (const Case& c : cases) {
        double v = -1;
        int ier = -1;
        cirdiv(1, c.n, c.i, &v, &ier);
        EXPECT_EQ(ier, 0) << c.n << " " << c.i;
        EXPECT_DOUBLE_EQ(v, c.value) << c.n << " " << c.i;
    }
    double v = -7;
    int ier = 0;
    // Values are counted from 1 and this distance has two, so 0 and 3 are the nearest indices
    // outside the range on either side.
    for (int i : {0, 3}) {
        cirdiv(1, d1, i, &v, &ier);
        EXPECT_EQ(ier, 5996);
    }
    EXPECT_EQ(v, -7.0); // kept on a failure
}

// The counts in a block are not enough to trust an index: the place worked out from them must also
// lie inside the block's bytes.
TEST_F(Catia4DimensionTest, ValuesPastTheBlockAreNotRead)
{
    Catia4Builder b = dim_model();
    // A count of 40 values in a block of 48 bytes: value 1 of a radius lies at 56.
    Bytes block(48, 0);
    // Byte 5 is the count of values. With 40 there, index 1 passes as a valid index, and only the
    // length of the block can stop the read.
    block[5] = 40;
    const int n =
        static_cast<int>(catia4_add_element(b, catia4_dimension_entry(84, 1), {{2, block}}));
    block[1] = 200; // free texts that push the values past the block
    const int m =
        static_cast<int>(catia4_add_element(b, catia4_dimension_entry(20, 1), {{2, block}}));
    load_on_plane(b);
    double v = -7, lower = -1, upper = -2;
    int ier = 0;
    // The code is 1994 and not the 5996 of an index out of range, so a caller can tell a short
    // block from a wrong index. The output keeps its -7 here too.
    cirdiv(1, n, 1, &v, &ier);
    EXPECT_EQ(ier, 1994);
    EXPECT_EQ(v, -7.0);
    cirdit(1, m, 1, &lower, &upper, &ier);
    EXPECT_EQ(ier, 5063); // no layout known for type 20
}

// cirdit returns the lower and upper tolerance of one value, and success does not mean that it set
// them: a dimension without tolerances gives ier 0 as well. Callers must therefore give both
// outputs a starting value.
TEST_F(Catia4DimensionTest, TolerancesOfTheValues)
{
    Catia4Builder b = dim_model();
    Catia4DimBlock d;
    d.stype = 17;
    d.values = {10, 20};
    d.witness = {{3, 6}};
    d.text_cells = {{1, 5}, {1, 15}};
    d.tolerance = 0x01;
    d.upper = {0.1, 0.2};
    d.lower = {-0.3, -0.4};
    const int tolerated = add_dim(b, d);
    // The same block with only the tolerance kind cleared; its upper and lower lists stay filled,
    // so the kind alone must decide that nothing is returned.
    d.tolerance = 0;
    const int plain = add_dim(b, d);
    Catia4DimBlock a;
    a.stype = 64;
    a.values = {1};
    a.tolerance = 2;
    a.upper = {0.5};
    a.lower = {0.25};
    const int angle = add_dim(b, a);
    load_on_plane(b);
    double lower = 9, upper = 9;
    int ier = -1;
    // Value 2 must get the second number of each list, -0.4 and 0.2; the first pair, -0.3 and 0.1,
    // would show an index off by one.
    cirdit(1, tolerated, 2, &lower, &upper, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_FLOAT_EQ(lower, -0.4f);
    EXPECT_FLOAT_EQ(upper, 0.2f);
    lower = upper = 9;
    cirdit(1, plain, 1, &lower, &upper, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(lower, 9.0); // no tolerance: the outputs as they were
    // Unlike cirdiv, which turns an angle's value into degrees, cirdit does no conversion, so code
    // using both has to convert the tolerances itself.
    cirdit(1, angle, 1, &lower, &upper, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_FLOAT_EQ(upper, 0.5f); // angles stay radians
    EXPECT_FLOAT_EQ(lower, 0.25f);
}

// The links of a dimension name entries, while cirdie and dim_parents_v4 answer with element
// numbers. Both must follow a continued entry to its end, and both keep the order of the links.
TEST_F(Catia4DimensionTest, ParentsThroughTheirLinks)
{
    Catia4Builder b = dim_model();
    const uint32_t p1 = catia4_add_element(b, typed(1), {{2, model_doubles({0, 0, 0}, b.flavour)}});
    const uint32_t real = catia4_add_element(b, typed(2), {{2, model_doubles({0, 1}, b.flavour)}});
    // A parent whose entry continues to another entry stands for that one.
    Catia4Entry through = typed(2);
    // The element that is linked to has to be added first, since catia4_entry_of needs its number.
    through.links = {catia4_link(122, catia4_entry_of(b, real))};
    const uint32_t p2 = catia4_add_element(b, through, {{2, model_doubles({0, 1}, b.flavour)}});
    Catia4DimBlock d;
    d.values = {1};
    const int n = add_dim(b, d, 1, {catia4_entry_of(b, p1), catia4_entry_of(b, p2)});
    load_on_plane(b);
    int parent = -1, ier = -1;
    cirdie(1, n, 1, &parent, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(parent, static_cast<int>(p1));
    cirdie(1, n, 2, &parent, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(parent, static_cast<int>(real));
    // Only two parents are linked, so index 3 is refused with an error of its own.
    cirdie(1, n, 3, &parent, &ier);
    EXPECT_EQ(ier, 5066);
    std::vector<int> all;
    EXPECT_EQ(dim_parents_v4(n, &all), 0);
    EXPECT_EQ(all, (std::vector<int>{static_cast<int>(p1), static_cast<int>(real)}));
}

namespace {

double pair_word(int a, int b)
{
    // Two integers share one word of the table; table_first and table_second take them apart
    // again.
    return table_pair(a, b);
}

double chars_word(const char* eight)
{
    // The word carries eight raw bytes and its value as a number means nothing. Exactly eight
    // bytes are read, with no stop at a terminator, so the caller must supply that many.
    double w = 0;
    std::memcpy(&w, eight, 8);
    return w;
}

// A table of one text block of the type and font, with the characters.
std::vector<double> text_table(int type, const char* font, const std::string& chars)
{
    const int n = static_cast<int>(chars.size());
    // Ten fixed words, then the characters eight to a word, rounded up: 20 characters need 3
    // words, so the block has 13. An empty string adds none.
    const int words = 10 + (n + 7) / 8;
    // Word 0 holds the number of blocks and the length of the whole table, itself included. The
    // block follows with its type and length, x, y, height, width, angle and slant in degrees, and
    // one more number; the font and the character count are appended below.
    std::vector<double> t = {
        pair_word(1, 1 + words), pair_word(type, words), 3.0, 4.0, 2.5, 2.0, 90.0, 15.0, 1.25};
    char name[8] = {};
    std::memcpy(name, font, 4);
    t.push_back(chars_word(name));
    t.push_back(pair_word(n, 0));
    // Zeros fill the last word, so that chars_word finds eight bytes there as well.
    std::string padded = chars;
    padded.resize(8 * static_cast<size_t>((n + 7) / 8), '\0');
    for (size_t k = 0; k < padded.size(); k += 8) t.push_back(chars_word(padded.data() + k));
    return t;
}

} // namespace

TEST(Catia4DimensionTexts, ATextBlockBecomesADimension2Text)
{
    // One header word and a block of 13 make 14 words. The word pushed next is inside the size
    // passed on but outside the block, so the block's own length must end the text.
    std::vector<double> t = text_table(1, "ZZZZ", "ABCDEFGHIJKLMNOPQRST");
    t.push_back(chars_word("XXXXXXXX")); // past the block: not read
    GCO_Dimension2* d = create_dimension2(-2);
    ASSERT_EQ(build_dim_texts(d, 0x0A0B0C, t.data(), static_cast<int>(t.size())), 0);
    ASSERT_EQ(d->ntext, 1);
    const Gco_char_block2* text = d->text[0];
    EXPECT_EQ(text->text_type, 1);
    EXPECT_DOUBLE_EQ(text->origin.x, 3.0);
    // The table's 90 degrees become radians here and a rotation in the orientation, whose element
    // [0][1] is minus the sine, -1.
    EXPECT_DOUBLE_EQ(text->params.base_angle, 3.141592653589793 / 2);
    EXPECT_NEAR(text->orient.m[0][1], -1.0, 1e-12);
    ASSERT_EQ(text->nstxt, 1);
    const GCO_Dim2_Subtext* s = text->stxt[0];
    ASSERT_EQ(s->string->nchars, 20);
    std::string got;
    for (int k = 0; k < 20; ++k) got.push_back(static_cast<char>(s->string->gco_chars[k]));
    EXPECT_EQ(got, "ABCDEFGHIJKLMNOPQRST"); // three chunks, the last of 4
    EXPECT_DOUBLE_EQ(s->params.height, 2.5);
    EXPECT_DOUBLE_EQ(s->params.width, 2.0);
    EXPECT_NEAR(s->params.slant, 15 * 3.141592653589793 / 180, 1e-12);
    EXPECT_STREQ(s->params.font_name, "ZZZZ");
    EXPECT_EQ(s->params.colour, 0x0A0B0C);
    EXPECT_EQ(s->origin.x, 0.0); // relative to its text without pt_assoc
    free_dimension2(&d);
}

TEST(Catia4DimensionTexts, KindsKanjiAndPointAssociativity)
{
    struct Case {
        int block, text_type;
    };
    // The second number is the expected text type, with -1 for no text at all. The mapping is no
    // fixed offset: blocks 3 and 4 share type 3, and 7 becomes 0.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3},  {4, 3},  {5, 4},
                          {6, 5}, {7, 0}, {9, -1}, {-9, -1}};
    for (const Case& c : cases) {
        std::vector<double> t = text_table(c.block, "ZZZZ", "A");
        GCO_Dimension2* d = create_dimension2(-2);
        build_dim_texts(d, 0, t.data(), static_cast<int>(t.size()));
        EXPECT_EQ(d->ntext, c.text_type < 0 ? 0 : 1) << c.block;
        if (d->ntext == 1) {
            EXPECT_EQ(d->text[0]->text_type, c.text_type) << c.block;
        }
        free_dimension2(&d);
    }
    catia4_drafting_settings.pt_assoc = true;
    // In the font KANJ the bytes go in pairs: the first two 0x40 become 0x81 0x40, and the third,
    // which has no partner, becomes 0x14. Three bytes go in and three come out.
    std::vector<double> t = text_table(1, "KANJ", "\x40\x40\x40");
    GCO_Dimension2* d = create_dimension2(-2);
    build_dim_texts(d, 0, t.data(), static_cast<int>(t.size()));
    // Switched off before the first ASSERT, which would leave the test on a failure and keep the
    // setting on for later tests.
    catia4_drafting_settings.pt_assoc = false;
    ASSERT_EQ(d->ntext, 1);
    const GCO_Dim2_Subtext* s = d->text[0]->stxt[0];
    ASSERT_EQ(s->string->nchars, 3);
    EXPECT_EQ(s->string->gco_chars[0], 0x81); // the double-byte blank
    EXPECT_EQ(s->string->gco_chars[1], 0x40);
    EXPECT_EQ(s->string->gco_chars[2], 0x14); // a lone blank
    EXPECT_DOUBLE_EQ(s->origin.x, 3.0);       // the text's own origin
    EXPECT_DOUBLE_EQ(s->origin.y, 4.0);
    free_dimension2(&d);
}

TEST(Catia4DimensionTexts, BlocksThatDoNotFitTheTable)
{
    std::vector<double> t = text_table(1, "ZZZZ", "ABCDEFGHIJ");
    // A count of characters larger than the block holds: only what it holds.
    t[10] = pair_word(500, 0);
    GCO_Dimension2* d = create_dimension2(-2);
    build_dim_texts(d, 0, t.data(), static_cast<int>(t.size()));
    ASSERT_EQ(d->ntext, 1);
    EXPECT_EQ(d->text[0]->stxt[0]->string->nchars, 16);
    free_dimension2(&d);
    // The table has 12 words. A length of 0 would keep a reader on the same block, -3 would send
    // it backwards and 100 past the end; each time the block is dropped, though the header still
    // counts one.
    for (int words : {0, -3, 100}) {
        std::vector<double> u = text_table(1, "ZZZZ", "A");
        u[1] = pair_word(1, words); // a block that does not move on or runs past the table
        d = create_dimension2(-2);
        build_dim_texts(d, 0, u.data(), static_cast<int>(u.size()));
        EXPECT_EQ(d->ntext, 0) << words;
        free_dimension2(&d);
    }
}

TEST(Catia4DraftingSettings, PointAssociativityKeywords)
{
    // The settings are global, so the test starts from the defaults whatever ran before, and
    // restores them at the end.
    reset_catia4_drafting_settings();
    EXPECT_FALSE(catia4_drafting_settings.pt_assoc);
    struct Case {
        const char* word;
        bool on;
    };
    // On and off alternate, so every keyword has to change the setting; one that was accepted
    // without effect would fail.
    for (const Case& c : {Case{"pt_assoc", true}, Case{"no_pt_assoc", false},
                          Case{"PT_ASSOC", true}, Case{"NO_PT_ASSOC", false}}) {
        char* words[] = {const_cast<char*>(c.word)};
        int position = 0;
        EXPECT_EQ(apply_catia4_drafting_keyword(1, words, &position), 1) << c.word;
        EXPECT_EQ(catia4_drafting_settings.pt_assoc, c.on) << c.word;
    }
    reset_catia4_drafting_settings();
}
