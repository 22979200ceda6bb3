// The neutral-file writer's keywords, through the run's settings pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_ops/neutral_file/writer_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/settings.h"

namespace {

// The settings after the keywords, from their defaults.
void parse(std::vector<std::string> words)
{
    // The pointers lead into the strings of words, which is this function's own copy. They are
    // writable and stay valid until it returns, as the vector is not changed after they are taken.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // The settings are globals, so without the reset the keywords of the previous case would show
    // up in the next.
    reset_run_settings();
    parse_settings_keywords((int)argv.size(), argv.data(), 0);
}

} // namespace

TEST(WriterSettings, DefaultsAndKeywords)
{
    parse({});
    EXPECT_EQ(force_units_code, KVN_UNITS_AS_MODEL);
    EXPECT_EQ(facet_section_on, 0);
    EXPECT_EQ(surf_facet_tol, KVN_FACET_TOL_UNSET);
    EXPECT_EQ(quiet_mode, 0);
    EXPECT_EQ(neutral_file_form, KVN_FORM_BINARY);

    // Each row states all five settings, so a keyword that disturbs a setting other than its own
    // is caught as well.
    struct Case {
        std::vector<std::string> words;
        int units, facets, quiet, form;
        double tolerance;
    } cases[] = {
        {{"force_units_mm"}, KVN_UNITS_MM, 0, 0, KVN_FORM_BINARY, KVN_FACET_TOL_UNSET},
        {{"FORCE_UNITS_INCH"}, KVN_UNITS_INCH, 0, 0, KVN_FORM_BINARY, KVN_FACET_TOL_UNSET},
        {{"force_units_inch", "force_units_m"},
         KVN_UNITS_M,
         0,
         0,
         KVN_FORM_BINARY,
         KVN_FACET_TOL_UNSET},
        {{"quiet", "ascii"}, KVN_UNITS_AS_MODEL, 0, 1, KVN_FORM_TEXT, KVN_FACET_TOL_UNSET},
        {{"quiet", "verbose", "ascii", "binary"},
         KVN_UNITS_AS_MODEL,
         0,
         0,
         KVN_FORM_BINARY,
         KVN_FACET_TOL_UNSET},
        // kvn_prep takes a following number above 0 as its tolerance, and nothing else.
        {{"kvn_prep", "0.05"}, KVN_UNITS_AS_MODEL, 1, 0, KVN_FORM_BINARY, 0.05},
        {{"kvn_prep", "ascii"}, KVN_UNITS_AS_MODEL, 1, 0, KVN_FORM_TEXT, KVN_FACET_TOL_UNSET},
        {{"kvn_prep", "-1"}, KVN_UNITS_AS_MODEL, 1, 0, KVN_FORM_BINARY, KVN_FACET_TOL_UNSET},
        {{"kvn_prep", "0.1x"}, KVN_UNITS_AS_MODEL, 1, 0, KVN_FORM_BINARY, KVN_FACET_TOL_UNSET},
        {{"KVN_PREP"}, KVN_UNITS_AS_MODEL, 1, 0, KVN_FORM_BINARY, KVN_FACET_TOL_UNSET},
        {{"Quiet"}, KVN_UNITS_AS_MODEL, 0, 0, KVN_FORM_BINARY, KVN_FACET_TOL_UNSET},
    };
    // In the rows the later of two conflicting keywords wins: inch then m gives metres.
    // All-capital spellings work, but "Quiet" changes nothing. A word after kvn_prep that is no
    // tolerance is still read as a keyword, as ascii shows, and "0.1x" is not cut down to 0.1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : ""));
        parse(c.words);
        EXPECT_EQ(force_units_code, c.units);
        EXPECT_EQ(facet_section_on, c.facets);
        EXPECT_EQ(quiet_mode, c.quiet);
        EXPECT_EQ(neutral_file_form, c.form);
        EXPECT_EQ(surf_facet_tol, c.tolerance);
    }
    // Puts the defaults back, since the globals outlive this test.
    parse({});
}
