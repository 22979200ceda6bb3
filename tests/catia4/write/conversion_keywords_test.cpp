/*
 * Checks how conversion keywords reach their settings, and the two getters that read a facet
 * tolerance and a source id label with their fallbacks. Words go in as an argument array with a
 * position, and results land in process-wide variables, so each test restores what it changes,
 * through Reset or by hand. A return of 1 means that the keyword was recognised, even if its value
 * is missing or refused; the position moves only when a value is taken.
 */
#include "catia4/write/conversion_keywords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "store_ops/neutral_file/writer_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Words as the option parser hands them over.
struct Words {
    std::vector<std::string> text;
    std::vector<char*> ptrs;
    // The pointers lead into the strings held in text, so they are taken once text is complete. A
    // copy of a Words would still point into the strings of the first one.
    explicit Words(std::vector<std::string> w) : text(std::move(w))
    {
        for (auto& s : text) ptrs.push_back(s.data());
    }
    int count() const { return static_cast<int>(ptrs.size()); }
    char** data() { return ptrs.data(); }
};

// Clears the settings on entry and again on leaving the scope, so that neither an earlier test nor
// a failed check leaks into the next case.
struct Reset {
    Reset()
    {
        solid_diags = 0;
        surf_facet_tol = KVN_FACET_TOL_UNSET;
    }
    ~Reset()
    {
        solid_diags = 0;
        surf_facet_tol = KVN_FACET_TOL_UNSET;
        units_factor = 1.0;
    }
};

TEST(ConversionKeywords, EverySpellingReachesItsSetting)
{
    for (const char* word : {"soldiags", "SOLDIAGS", "soldiag", "SOLDIAG"}) {
        Reset r;
        Words w({word});
        int p = 0;
        EXPECT_EQ(apply_catia_conversion_keyword(w.count(), w.data(), &p), 1) << word;
        EXPECT_EQ(solid_diags, 1) << word;
    }
    for (const char* word : {"soltol", "SOLTOL", "sol_tol", "SOL_TOL", "facet_tol", "FACET_TOL"}) {
        Reset r;
        Words w({word, "0.5", "next"});
        int p = 0;
        EXPECT_EQ(apply_catia_conversion_keyword(w.count(), w.data(), &p), 1) << word;
        EXPECT_EQ(surf_facet_tol, 0.5) << word;
        // The position ends on the value itself, not on the word after it.
        EXPECT_EQ(p, 1) << word;
    }
    Reset r;
    // Spellings are accepted in all lower or all upper case; mixed case is not recognised.
    Words w({"SolTol"});
    int p = 0;
    EXPECT_EQ(apply_catia_conversion_keyword(w.count(), w.data(), &p), 0);
}

TEST(ConversionKeywords, ToleranceMustBeAPositiveNumber)
{
    const struct {
        std::vector<std::string> words;
        const char* message;
    } cases[] = {{{"soltol"}, "SOLTOL option specified with no tolerance value\n"},
                 {{"soltol", "-1"}, "Invalid SOLTOL supplied\n"},
                 {{"soltol", "0"}, "Invalid SOLTOL supplied\n"},
                 {{"soltol", "fine"}, "Invalid SOLTOL supplied\n"}};
    for (const auto& c : cases) {
        Reset r;
        Words w(c.words);
        int p = 0;
        const int screen = progress_log.screen_on;
        // The messages are compared as they appear on stdout, so screen output is forced on for
        // the call and put back afterwards.
        progress_log.screen_on = 1;
        testing::internal::CaptureStdout();
        EXPECT_EQ(apply_catia_conversion_keyword(w.count(), w.data(), &p), 1);
        const std::string out = testing::internal::GetCapturedStdout();
        progress_log.screen_on = screen;
        EXPECT_EQ(p, 0);
        EXPECT_EQ(surf_facet_tol, KVN_FACET_TOL_UNSET);
        EXPECT_EQ(out, c.message);
    }
}

TEST(ConversionKeywords, FacetToleranceDefaultsByTheModelUnits)
{
    Reset r;
    // The default is 0.25 divided by the units factor, but factors close to 25.4 or 1 count as
    // those units: 25.45 still gives the round 0.01, while 25.6 gives 0.25 / 25.6.
    const double cases[][2] = {
        {25.4, 0.01}, {25.45, 0.01}, {25.6, 0.25 / 25.6}, {1.0, 0.25}, {1.05, 0.25},
        {1000.0, 0.00025}, {10.0, 0.025}};
    for (const auto& c : cases) {
        units_factor = c[0];
        EXPECT_DOUBLE_EQ(catia_surface_facet_tol(), c[1]) << c[0];
    }
    // A tolerance that was set is returned unscaled, although the units factor is still 10 from
    // the last case.
    surf_facet_tol = 0.5;
    EXPECT_EQ(catia_surface_facet_tol(), 0.5);
}

TEST(ConversionKeywords, SourceIdLabelFallsBackWhenUnsetOrTooLong)
{
    // The whole buffer is saved and restored, since a later step fills it without a terminator.
    char saved[SOURCE_ID_LABEL_SIZE];
    std::memcpy(saved, source_id_label, sizeof saved);
    source_id_label[0] = '\0';
    EXPECT_STREQ(catia_source_id_label(), "original id");
    std::strcpy(source_id_label, CATIA_WRITE_SOURCE_ID_LABEL);
    EXPECT_STREQ(catia_source_id_label(), "NX id");
    std::strcpy(source_id_label, "abcdefghijklmnopqrs"); // 19 characters
    EXPECT_STREQ(catia_source_id_label(), "abcdefghijklmnopqrs");
    std::memset(source_id_label, 'x', sizeof saved); // no end within the room
    EXPECT_STREQ(catia_source_id_label(), "original id");
    std::memcpy(source_id_label, saved, sizeof saved);
}

} // namespace
