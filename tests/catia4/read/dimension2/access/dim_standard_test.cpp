// Dimension-standard parameters by key, answered from the annotation.
#include "catia4/read/dimension2/access/dim_standard.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "catia4/read/drafting/drafting_settings.h"
#include "tests/support/catia4/dimension2_test_support.h"

namespace {

// The status starts at -1, so a call that leaves it unset cannot pass for a good one.
struct Answer {
    int status = -1;
    int second = 0;
    std::vector<int> ints;
    std::string text;
};

Answer ask(const char* key, int size, int count)
{
    Answer a;
    // The answer comes back as a block that the caller owns and releases with free, so its content
    // is copied out first. When there is none, the status and second value are still handed on.
    void* v = util_dim_yrepn(0, 1, key, size, count, "test", &a.second, &a.status);
    if (v == nullptr) return a;
    if (size == PARAM_TEXT) a.text = static_cast<const char*>(v);
    if (size == PARAM_INT) {
        a.ints.resize(static_cast<size_t>(count));
        std::memcpy(a.ints.data(), v, 4 * static_cast<size_t>(count));
    }
    std::free(v);
    return a;
}

} // namespace

TEST_F(Dimension2Test, StandardNameAndItsOverride)
{
    Ann a = plain(1);
    a.general = general(1, 0, 3);
    cache(a);
    EXPECT_EQ(ask("UNMSTD  ", PARAM_TEXT, 1).text, "DIN");
    setenv("KW_CATIA4_DIM_STD", "5", 1);
    apply_catia4_drafting_environment();
    // The annotation still says standard 3, but the override 5 wins, and the second value 2 comes
    // with it. Keys are eight characters long, filled up with blanks.
    const Answer asme = ask("UNMSTD  ", PARAM_TEXT, 1);
    EXPECT_EQ(asme.status, 0);
    EXPECT_EQ(asme.second, 2);
    EXPECT_EQ(asme.text, "ASME");
}

TEST_F(Dimension2Test, JustificationByTheStandard)
{
    for (const auto& [standard, expected] : {std::pair{2, 3}, {1, 5}, {3, 5}}) {
        SCOPED_TRACE(standard);
        Ann a = plain(1);
        a.general = general(1, 0, standard);
        cache(a);
        const Answer j = ask("SPTACT  ", PARAM_INT, 1);
        ASSERT_EQ(j.status, 0);
        EXPECT_EQ(j.ints[0], expected);
    }
}

TEST_F(Dimension2Test, ChamferRepresentationByMeasureSymbolsAndLines)
{
    Ann a = plain(6);
    // Distance then angle: measure 3. One symbol (single extension line at
    // halfword 24, symbols at halfword 48), two dimension line components.
    a.values = catia4_ann_values({{2.0, 0.1, 1.0f, 1}, {45.0, 1, 1.0f, 6}}, {}, WS);
    // The values sit in the low bytes of big-endian halfwords: byte 49 is 2 * 24 + 1 and byte 97
    // is 2 * 48 + 1.
    a.geometry = geometry_bytes(200, {{49, 1}, {97, 1}, {69, 2}, {5, 2}});
    cache(a);
    const Answer r = ask("SMESRE  ", PARAM_INT, 8);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.ints, (std::vector<int>{0, 0, 2, 0, 0, 0, 0, 0}));
}

TEST_F(Dimension2Test, RefusedKeysAndCounts)
{
    // A readable annotation is cached, so the refusals come from the key, the size or the count.
    // SPTACT, for one, is answered above as one integer, but not with count 0 or as a real.
    cache(plain(1));
    for (const auto& [key, size, count] : {std::tuple{"STRPAR  ", PARAM_INT, 1},
                                           {"UNMSTD  ", PARAM_TEXT, 0},
                                           {"SPTACT  ", PARAM_INT, 0},
                                           {"SPTACT  ", PARAM_REAL, 1},
                                           {"NOSUCH  ", PARAM_INT, 1}}) {
        SCOPED_TRACE(key);
        const Answer r = ask(key, size, count);
        EXPECT_EQ(r.status, 1994);
        EXPECT_EQ(r.second, 0);
    }
}
