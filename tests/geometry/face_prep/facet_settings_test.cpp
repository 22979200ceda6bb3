// The faceting's keywords and settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "geometry/face_prep/facet_settings.h"
#include "runtime/settings.h"

namespace {

// The settings are globals shared by the tests in this program, so the reset sits in a destructor:
// it runs however the test body is left, and a switch set here can't leak into the next test.
struct Reset_Guard {
    ~Reset_Guard() { reset_facet_settings(); }
};

// Applies the keyword at position 0 of the words; the matched flag and the position after it.
int apply(std::vector<std::string> words, int* position)
{
    // The pointers aim into the buffers of words, which is taken by value so that they are
    // writable and outlive the call below.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    *position = 0;
    return apply_facet_keyword(static_cast<int>(argv.size()), argv.data(), position);
}

} // namespace

TEST(FacetSettings, KeywordsSetTheirSwitchesAndTheEdgeTolerance)
{
    Reset_Guard guard;
    struct Case {
        std::vector<std::string> words;
        int matched, position;
        double edge_tol;
        int force, diags;
    };
    // After a reset force_continuity is 1, so the noforce row alone shows a 0 there. A position of
    // 1 means that the value after the keyword was consumed, as with 0.002.
    const Case cases[] = {
        {{"noforce"}, 1, 0, EDGE_FACET_TOL_UNSET, 0, 0},
        {{"FORCE_CONT"}, 1, 0, EDGE_FACET_TOL_UNSET, 1, 0},
        {{"soldiag"}, 1, 0, EDGE_FACET_TOL_UNSET, 1, 1},
        {{"edge_tol", "0.002"}, 1, 1, 0.002, 1, 0},
        {{"CURVETOL", "0.5"}, 1, 1, 0.5, 1, 0},
        // a value that is not above 0, or no value: reported, nothing consumed
        {{"edgetol", "-1"}, 1, 0, EDGE_FACET_TOL_UNSET, 1, 0},
        {{"edgetol", "ascii"}, 1, 0, EDGE_FACET_TOL_UNSET, 1, 0},
        {{"edgetol"}, 1, 0, EDGE_FACET_TOL_UNSET, 1, 0},
        {{"Edgetol", "1"}, 0, 0, EDGE_FACET_TOL_UNSET, 1, 0}, // mixed case is no keyword
    };
    for (const Case& c : cases) {
        reset_facet_settings();
        int position = -1;
        EXPECT_EQ(apply(c.words, &position), c.matched) << c.words[0];
        EXPECT_EQ(position, c.position) << c.words[0];
        EXPECT_EQ(edge_facet_tol, c.edge_tol) << c.words[0];
        EXPECT_EQ(force_continuity, c.force) << c.words[0];
        EXPECT_EQ(solid_diags, c.diags) << c.words[0];
    }
}

TEST(FacetSettings, EmptyLabelPrintsAsOrigId)
{
    Reset_Guard guard;
    source_id_label[0] = '\0';
    EXPECT_STREQ(short_source_id_label(), "orig id");
    std::snprintf(source_id_label, sizeof source_id_label, "%s", "CATIA id");
    EXPECT_STREQ(short_source_id_label(), "CATIA id");
    source_id_label[0] = '\0';
    // A negative limit comes back as given, with no clamping. The test puts 0 back itself.
    set_facet_max_face_uv(-7);
    EXPECT_EQ(facet_max_face_uv(), -7);
    set_facet_max_face_uv(0);
}

TEST(FacetSettings, FaceSplitDiagnosticsKeyword)
{
    Reset_Guard guard;
    int position = -1;
    EXPECT_EQ(apply({"ugdiags"}, &position), 1);
    EXPECT_EQ(face_split_diags, 1);
    // The two diagnostics switches are separate: ugdiags leaves the one that soldiag sets at 0.
    EXPECT_EQ(solid_diags, 0);
    reset_facet_settings();
    EXPECT_EQ(face_split_diags, 0);
}
