// The drawn form of type-91 dimensions: the counts and lengths of the graphic
// tables, the lines and symbols the generators write into them, and the
// refusals of blocks and defaults that do not hold what is needed.
#include <cmath>

#include "catia4/read/dimensions/dimension_generators.h"
#include "tests/support/catia4/catia4_dimension_test_support.h"

namespace {

constexpr double PI_SINGLE = 3.1415927410125732;

Catia4DimBlock distance_block(int stype, std::vector<double> values, double witness = 5.0)
{
    Catia4DimBlock d;
    d.stype = stype;
    d.values = values;
    const int lines = static_cast<int>(values.size()) + 1;
    if (stype != 16) d.witness = {{lines, witness}};
    double at = 0;
    for (double v : values) {
        d.text_cells.push_back({1, at + v / 2});
        at += v;
    }
    return d;
}

// Entry k (from 0) of a table of entries of `words` words: its words after
// the type word.
std::vector<double> entry(const std::vector<double>& t, int k, int words)
{
    const size_t at = 1 + static_cast<size_t>(words) * k;
    return std::vector<double>(t.begin() + at + 1, t.begin() + at + words);
}

} // namespace

TEST_F(Catia4DimensionTest, ThreeValuesWithArrowheads)
{
    Catia4DimDefaults defaults;
    Catia4Builder b = dim_model(CATIA4_WORKSTATION, defaults);
    const int n = add_dim(b, distance_block(18, {10, 20, 30}));
    load_on_plane(b);
    Dim_Graphic_Counts c;
    int ier = -1;
    const Dim_Table_Store t = tables_of(n, &c, &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(c.nbwit, 4);
    EXPECT_EQ(c.nbsmb, 6);
    EXPECT_EQ(c.lensmb, 8 * 6 + 1);
    EXPECT_EQ(pair_at(t.ldl, 0), std::make_pair(1, 6));
    const std::vector<double> line = entry(t.ldl, 0, 5);
    EXPECT_NEAR(line[2], 60.0, 1e-5); // as long as the values together
    EXPECT_NEAR(line[3], 0.0, 1e-5);
    // Witness lines from the last: at 60, 30, 10 and 0, from the overrun
    // below the line to their length above it.
    EXPECT_EQ(pair_at(t.wit, 0), std::make_pair(4, 21));
    const double at[] = {60, 30, 10, 0};
    for (int k = 0; k < 4; ++k) {
        const std::vector<double> w = entry(t.wit, k, 5);
        EXPECT_NEAR(w[0], at[k], 1e-5) << k;
        EXPECT_NEAR(w[1], -2.0, 1e-5) << k;
        EXPECT_NEAR(w[3], 5.0, 1e-5) << k;
    }
    // The first arrowhead: tip at the origin, barbs into the span.
    EXPECT_EQ(pair_at(t.smb, 0), std::make_pair(6, 49));
    const std::vector<double> a = entry(t.smb, 0, 8);
    const double alpha = static_cast<float>(defaults.arrow_angle);
    EXPECT_NEAR(a[0], 3 * std::cos(alpha), 1e-6);
    EXPECT_NEAR(a[1], -3 * std::sin(alpha), 1e-6);
    EXPECT_NEAR(a[2], 0.0, 1e-9);
    EXPECT_NEAR(a[5], 3 * std::sin(alpha), 1e-6);
    EXPECT_EQ(table_first(a[6]), 0); // the fill flag
    const std::vector<double> last = entry(t.smb, 5, 8);
    EXPECT_NEAR(last[2], 60.0, 1e-5);
    EXPECT_NEAR(last[0], 60 - 3 * std::cos(alpha), 1e-5);
}

TEST_F(Catia4DimensionTest, DualValuesPlaceTheirWitnessLinesByTheFirstOfEachPair)
{
    Catia4Builder b = dim_model();
    Catia4DimBlock d = distance_block(18, {10, 0.3937, 20, 0.7874});
    d.dual = true;
    d.witness = {{3, 4.0}};
    // Each value's texts within its span: the line keeps its length.
    d.text_cells = {{1, 3}, {1, 3}, {1, 15}, {1, 15}};
    const int n = add_dim(b, d);
    load_on_plane(b);
    Dim_Graphic_Counts c;
    int ier = -1;
    const Dim_Table_Store t = tables_of(n, &c, &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(c.nbwit, 3);
    EXPECT_EQ(c.nbsmb, 4);
    EXPECT_NEAR(entry(t.ldl, 0, 5)[2], 30.0, 1e-5);
    const double at[] = {30, 10, 0};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(entry(t.wit, k, 5)[0], at[k], 1e-5) << k;
}

TEST_F(Catia4DimensionTest, SymbolKindsAndTheirThresholds)
{
    struct Case {
        int kind;
        int words;
    };
    for (const Case& k : {Case{2, 4}, Case{3, 5}, Case{1, 8}}) {
        SCOPED_TRACE(k.kind);
        Catia4DimDefaults defaults;
        defaults.symbol_kind = k.kind;
        defaults.dot_diameter = 2.0; // dots need 2.2
        defaults.arrow_length = 1.5; // slashes need 1.1 x 1.5 x cos 45: 1.167
        Catia4Builder b = dim_model(CATIA4_MAINFRAME, defaults);
        const int n = add_dim(b, distance_block(18, {2.1, 2.5, 1.0}));
        load_on_plane(b);
        Dim_Graphic_Counts c;
        int ier = -1;
        const Dim_Table_Store t = tables_of(n, &c, &ier);
        ASSERT_EQ(ier, 0);
        const int expected = k.kind == 2 ? 2 : k.kind == 3 ? 4 : 6;
        EXPECT_EQ(c.nbsmb, expected);
        EXPECT_EQ(c.lensmb, k.words * expected + 1);
        EXPECT_EQ(pair_at(t.smb, 1).second, k.words);
        if (k.kind == 2) { // the dots of 2.5, which starts at 2.1
            const std::vector<double> dot = entry(t.smb, 0, 4);
            EXPECT_NEAR(dot[0], 2.1, 1e-5);
            EXPECT_NEAR(dot[2], 1.0, 1e-6);
            EXPECT_NEAR(entry(t.smb, 1, 4)[0], 4.6, 1e-5);
        }
        if (k.kind == 3) { // a slash of 1.5 at 45 degrees through the point
            const std::vector<double> s = entry(t.smb, 0, 5);
            EXPECT_NEAR(s[0], 0.75 * std::sin(0.7853981), 1e-6);
            EXPECT_NEAR(s[3], -0.75 * std::cos(0.7853981), 1e-6);
        }
        close_cat_model(0);
    }
}

TEST_F(Catia4DimensionTest, AWitnessOfNoLengthIsLeftOut)
{
    Catia4Builder b = dim_model();
    Catia4DimBlock d = distance_block(17, {10, 20});
    d.witness = {{1, 4.0}, {1, 0.0}, {1, -6.0}};
    const int n = add_dim(b, d);
    load_on_plane(b);
    Dim_Graphic_Counts c;
    int ier = -1;
    const Dim_Table_Store t = tables_of(n, &c, &ier);
    ASSERT_EQ(ier, 0);
    ASSERT_EQ(c.nbwit, 2);
    // The last line first (below the dimension line: the overrun goes up),
    // the first in the place of the one of no length.
    const std::vector<double> w0 = entry(t.wit, 0, 5), w1 = entry(t.wit, 1, 5);
    EXPECT_NEAR(w0[0], 30.0, 1e-5);
    EXPECT_NEAR(w0[1], 2.0, 1e-5);
    EXPECT_NEAR(w0[3], -6.0, 1e-5);
    EXPECT_NEAR(w1[0], 0.0, 1e-5);
    EXPECT_NEAR(w1[3], 4.0, 1e-5);
}

TEST_F(Catia4DimensionTest, KindsWithoutGraphicsAndUnknownKinds)
{
    Catia4Builder b = dim_model();
    std::vector<int> silent;
    for (int stype : {32, 33, 34, 50, 112})
        silent.push_back(add_dim(b, distance_block(stype, {1})));
    const int unknown = add_dim(b, distance_block(20, {1}));
    const int plain = add_dim(b, distance_block(16, {7}));
    load_on_plane(b);
    capture_all();
    Dim_Graphic_Counts c;
    int ier = 0;
    for (int n : silent) {
        cirdgl(nullptr, n, &c, &ier);
        EXPECT_EQ(ier, 5064) << n;
    }
    EXPECT_EQ(take_log(), "");
    cirdgl(nullptr, unknown, &c, &ier);
    EXPECT_EQ(ier, 5063);
    EXPECT_EQ(take_log(), "Error: Dimension has unknown secondary type of 20\n");
    const Dim_Table_Store t = tables_of(plain, &c, &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(c.lenwit, 1);
    EXPECT_EQ(pair_at(t.wit, 0), std::make_pair(0, 1));
    EXPECT_EQ(pair_at(t.cdl, 0), std::make_pair(0, 1));
    EXPECT_EQ(pair_at(t.vdl, 0), std::make_pair(0, 1));
}

TEST_F(Catia4DimensionTest, WithoutTheDraftingDefaultsNoKindIsDrawn)
{
    Catia4Builder b = dim_model(CATIA4_WORKSTATION, Catia4DimDefaults{}, true);
    Catia4DimBlock angle;
    angle.stype = 64;
    angle.values = {1};
    Catia4DimBlock radius;
    radius.stype = 85;
    radius.values = {5};
    const int ids[] = {add_dim(b, distance_block(16, {1})), add_dim(b, angle), add_dim(b, radius)};
    // Defaults too short for the fields the graphics read count as none.
    catia4_add_misc_record(b, 1, {{2, catia4_drafting_defaults({}, 1, b.flavour)}});
    load_on_plane(b);
    for (int n : ids) {
        Dim_Graphic_Counts c;
        int ier = 0;
        cirdgl(nullptr, n, &c, &ier);
        EXPECT_EQ(ier, 5063) << n;
        Dim_Tables t;
        cirdgv(nullptr, n, &t, &ier);
        EXPECT_EQ(ier, 5063) << n;
    }
}

TEST_F(Catia4DimensionTest, BlocksAndSizesThatDoNotHoldWhatIsNeeded)
{
    Catia4Builder b = dim_model();
    // Counts that place the values past the block.
    Bytes block = catia4_dimension_block(distance_block(17, {4}), b.flavour);
    block[5] = 30;
    const int short_block =
        static_cast<int>(catia4_add_element(b, catia4_dimension_entry(17, 1), {{2, block}}));
    // A free text whose string runs past the block keeps what the block holds.
    Catia4DimBlock cut = distance_block(16, {4});
    cut.free_texts = {"ABCDEFGHIJ"};
    cut.text_cells.push_back({3, 1});
    Bytes cut_block = catia4_dimension_block(cut, b.flavour);
    cut_block.resize(cut_block.size() - 8);
    const int cut_text =
        static_cast<int>(catia4_add_element(b, catia4_dimension_entry(16, 1), {{2, cut_block}}));
    Catia4DimBlock big = distance_block(16, {4});
    big.text_size = 4; // the defaults hold sizes 0 to 3
    const int big_text = add_dim(b, big);
    load_on_plane(b);
    Dim_Graphic_Counts c;
    int ier = 0;
    cirdgl(nullptr, short_block, &c, &ier);
    EXPECT_EQ(ier, 1994);
    const Dim_Table_Store t = tables_of(cut_text, &c, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(c.nbtxt, 2);
    EXPECT_LT(c.lentxt, 10 * 2 + 1 + 3); // the string as far as the block goes
    tables_of(big_text, &c, &ier);
    EXPECT_EQ(ier, 1994);
}

TEST_F(Catia4DimensionTest, AngleArcsWitnessesAndArrowheads)
{
    Catia4Builder b = dim_model();
    Catia4DimBlock wide;
    wide.stype = 65;
    wide.values = {PI_SINGLE / 2};
    wide.radius = 10;
    wide.witness_run = 2;
    wide.witness_length = 3;
    const int w = add_dim(b, wide);
    Catia4DimBlock narrow = wide;
    narrow.values = {0.1};
    narrow.witness_run = 5; // its low byte is not nbval + 1: no witness lines
    const int nw = add_dim(b, narrow);
    load_on_plane(b);
    Dim_Graphic_Counts c;
    int ier = -1;
    Dim_Table_Store t = tables_of(w, &c, &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(c.nbwit, 2);
    EXPECT_EQ(pair_at(t.cdl, 0), std::make_pair(1, 8));
    const std::vector<double> arc = entry(t.cdl, 0, 7);
    EXPECT_NEAR(arc[2], 10.0, 1e-6);
    EXPECT_NEAR(arc[4], 0.0, 1e-9);
    EXPECT_NEAR(arc[5], 90.0, 1e-4);
    // The last witness line first: at 90 degrees, from R - overrun to R + length.
    const std::vector<double> first = entry(t.wit, 0, 5);
    EXPECT_NEAR(first[1], 8.0, 1e-5);
    EXPECT_NEAR(first[3], 13.0, 1e-5);
    // A wide span: the barbs of the start arrowhead inside it (above y = 0).
    const std::vector<double> a = entry(t.smb, 0, 8);
    EXPECT_GT(a[1], 0.0);
    EXPECT_GT(a[5], 0.0);
    t = tables_of(nw, &c, &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(c.nbwit, 0);
    // A span shorter than 2.2 L cos(alpha): the barbs turn round, outside it.
    const std::vector<double> turned = entry(t.smb, 0, 8);
    EXPECT_LT(turned[1], 0.0);
    EXPECT_LT(turned[5], 0.0);
}

TEST(Catia4DimensionGenerators, RadiusLeadersByKind)
{
    struct Case {
        const char* what;
        int stype;
        bool ansi;
        double e, sigma;
        int lines;
        double x0, x1; // line 1 along x (theta 0), centre at the origin, r 10
    };
    const Case cases[] = {
        {"radius 4, ANSI, ending inside", 84, true, -1, 1, 1, 9, 10},
        {"radius 4, ISO, no extension", 84, false, 0, 1, 1, 0, 10},
        {"radius 4, ANSI, outside", 84, true, 2, 1, 2, 12, 11},
        {"radius 5, ANSI, outside", 85, true, 2, 1, 2, 0, 12},
        {"radius 5, ANSI, side not given", 85, true, 2, 0, 2, 0, -12},
        {"radius 5, ANSI, inside", 85, true, 2, -1, 2, 10, -12},
        {"diameter 1, ISO", 81, false, 0, 1, 1, -5, 5},
        {"diameter 1, ANSI", 81, true, 0, 1, 2, -5, 0},
        {"radius 5, ISO, outside", 85, false, 3, 1, 1, 10, 13},
        {"radius 5, ISO, inside", 85, false, 3, -1, 1, 10, -13},
        {"radius 6, bent", 86, false, 3, 1, 2, 13, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Catia4DimBlock d;
        d.stype = c.stype;
        d.ansi = c.ansi;
        d.values = {10};
        d.at20 = c.e;
        d.sigma = c.sigma;
        d.second_angle = 3.1415927 / 2;
        d.second_length = 4;
        Dim_Block b;
        b.bytes = catia4_dimension_block(d, CATIA4_WORKSTATION);
        const int k = c.stype - 80;
        const int nbldl = k == 3 || k == 6 || c.ansi ? 2 : 1;
        std::vector<double> ldl(5 * nbldl + 1, 0.0), smb(1, 0.0);
        Dim_Table lt{ldl.data(), static_cast<int>(ldl.size())}, st{smb.data(), 1};
        ASSERT_EQ(dim_radius_graphics(1, nbldl, 0, k, c.ansi, b, lt, st), 0);
        EXPECT_EQ(table_first(ldl[0]), c.lines);
        EXPECT_EQ(table_second(ldl[0]), 5 * c.lines + 1);
        EXPECT_NEAR(ldl[2], c.x0, 1e-5);
        EXPECT_NEAR(ldl[4], c.x1, 1e-5);
        if (k == 6) { // the second segment turned a quarter, then the leader to it
            EXPECT_NEAR(ldl[5], 4.0, 1e-5);
            EXPECT_NEAR(ldl[7], 10.0, 1e-5);
            EXPECT_NEAR(ldl[9], 13.0, 1e-5);
        }
    }
    // A radius whose side is not given starts at its centre, wherever the
    // centre is: not at the origin.
    Catia4DimBlock d;
    d.stype = 85;
    d.ansi = true;
    d.values = {10};
    d.at20 = 2;
    d.sigma = 0;
    d.origin[0] = 3;
    d.origin[1] = 4;
    Dim_Block b;
    b.bytes = catia4_dimension_block(d, CATIA4_WORKSTATION);
    std::vector<double> ldl(11, 0.0), smb(1, 0.0);
    Dim_Table lt{ldl.data(), static_cast<int>(ldl.size())}, st{smb.data(), 1};
    ASSERT_EQ(dim_radius_graphics(1, 2, 0, 5, true, b, lt, st), 0);
    EXPECT_NEAR(ldl[2], 3.0, 1e-5);
    EXPECT_NEAR(ldl[3], 4.0, 1e-5);
    EXPECT_NEAR(ldl[4], 3.0 - 12.0, 1e-5); // C - (r + e) u along theta 0
    EXPECT_NEAR(ldl[5], 4.0, 1e-5);
}

TEST(Catia4DimensionGenerators, CountsThatDoNotFitWriteNothing)
{
    Dim_Block b;
    b.bytes.assign(64, 0);
    double words[16] = {};
    Dim_Table wit{words, 16}, ldl{words, 16}, smb{words, 16}, cdl{words, 16};
    float angles[2];
    EXPECT_EQ(dim_distance_graphics(1, 2, 0, 2, 0, b, wit, ldl, smb), -2);
    EXPECT_EQ(dim_distance_graphics(1, 2, -1, 1, 0, b, wit, ldl, smb), -2);
    EXPECT_EQ(dim_angle_graphics(1, 64, 0, 0, 2, 0, b, wit, cdl, smb, angles), -2);
    EXPECT_EQ(dim_angle_graphics(1, 64, 0, 0, 1, 3, b, wit, cdl, smb, angles), -2);
    EXPECT_EQ(dim_radius_graphics(1, 3, 1, 4, 0, b, ldl, smb), -2);
    EXPECT_EQ(dim_radius_graphics(1, 1, 1, 1, 0, b, ldl, smb), -2); // a diameter: 0 or 2
    EXPECT_EQ(dim_radius_graphics(1, 1, 2, 5, 0, b, ldl, smb), -2);
    EXPECT_EQ(dim_radius_graphics(1, 1, 0, 7, 0, b, ldl, smb), -3);
    for (double w : words) EXPECT_EQ(w, 0.0);
}
