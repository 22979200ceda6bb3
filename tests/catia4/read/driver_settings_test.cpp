// The read driver's keywords and environment variables.
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/read/masks/mask_file.h"
#include "runtime/settings.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

// Applies the words as a command line from its first word; the position the
// last keyword left.
int apply(std::vector<std::string> words)
{
    // The pointers lead into the strings of words, which is taken by value and so lives until the
    // function returns.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    int position = 0, last = 0;
    while (position < static_cast<int>(argv.size())) {
        // A keyword moves position to the last word it took, and the step below goes past it. For
        // "components WHEEL" position goes 0, 1, 2 and the result is 0, where that keyword began.
        // A word that is no keyword ends the run with -1, and the words after it are not applied.
        last = position;
        if (apply_catia4_driver_keyword(static_cast<int>(argv.size()), argv.data(), &position) == 0)
            return -1;
        ++position;
    }
    return last;
}

} // namespace

TEST_F(Catia4DriverTest, KeywordsSetTheDriverSettings)
{
    // A reference to the global settings, so each check sees what the keywords have just changed.
    const Catia4_Driver_Settings& s = catia4_driver_settings;
    struct Case {
        std::vector<std::string> words;
        bool (*check)(const Catia4_Driver_Settings&);
    };
    // The keywords are given in lower, upper and mixed case because case does not matter. A case
    // of three words has a value its keyword must refuse; in the shorter ones each word is taken.
    const Case cases[] = {
        {{"draft"}, [](const Catia4_Driver_Settings& s) { return s.drafting_level == 2; }},
        {{"SMART"}, [](const Catia4_Driver_Settings& s) { return s.smart == 1; }},
        {{"csg_brep"}, [](const Catia4_Driver_Settings& s) { return s.csg_brep == 1; }},
        {{"components", "WHEEL"},
         [](const Catia4_Driver_Settings& s) {
             return s.component_mode == 2 && s.component_name == "WHEEL";
         }},
        {{"struct_read"}, [](const Catia4_Driver_Settings& s) { return s.struct_read == 1; }},
        {{"Off_Ditto"}, [](const Catia4_Driver_Settings& s) { return s.ditto_structure == 0; }},
        {{"KEEP_SETS"}, [](const Catia4_Driver_Settings& s) { return s.set_read == 1; }},
        {{"group_pipes"}, [](const Catia4_Driver_Settings& s) { return s.pipe_grouping == 2; }},
        {{"group_pipelines"}, [](const Catia4_Driver_Settings& s) { return s.pipe_grouping == 1; }},
        {{"pdegen", "0.5"},
         [](const Catia4_Driver_Settings& s) {
             return s.pdegen == 1 && s.pdegen_tolerance == 0.5;
         }},
        {{"pdegen", "2", "draft"},
         [](const Catia4_Driver_Settings& s) {
             // "2" is refused as a tolerance, so it is tried as a keyword and stops the run.
             // "draft" is then not reached, and drafting_level is still the -1 of the reset.
             return s.pdegen_tolerance == -1.0 && s.drafting_level == -1;
         }},
        {{"cont", "0.01"},
         [](const Catia4_Driver_Settings& s) { return s.cont == 1 && s.cont_tolerance == 0.01; }},
        {{"cvm", "LAYER"}, [](const Catia4_Driver_Settings& s) { return s.colour_mode == 2; }},
        {{"cvm", "3"}, [](const Catia4_Driver_Settings& s) { return s.colour_mode == 3; }},
        {{"cvm", "9"}, [](const Catia4_Driver_Settings& s) { return s.colour_mode == 0; }},
        {{"use_axs_name"}, [](const Catia4_Driver_Settings& s) { return s.axis_text_names == 0; }},
        {{"ppoint"}, [](const Catia4_Driver_Settings& s) { return s.node_mode == 61095; }},
        {{"catia_fonts", "/fonts.dat"},
         [](const Catia4_Driver_Settings& s) { return s.font_file == "/fonts.dat"; }},
        {{"props", "/no/such/file", "draft"},
         [](const Catia4_Driver_Settings& s) {
             // The switch itself is on although the file was refused; only its name stays empty.
             return s.read_attributes == 1 && s.attribute_file.empty();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        // Without the reset a setting made by an earlier case could satisfy a later check.
        reset_catia4_driver_settings();
        const int last = apply(c.words);
        if (c.words.size() == 3) {
            // The value word was not taken: it is a keyword of its own.
            EXPECT_EQ(last, -1);
        } else {
            // A result of 0 proves that the second word was consumed. This holds for "cvm 9" too:
            // the number is taken, but the mode becomes 0.
            EXPECT_EQ(last, 0);
        }
        EXPECT_TRUE(c.check(s));
    }
    reset_catia4_driver_settings();
    std::vector<std::string> unknown = {"nonsense"};
    char* word = unknown[0].data();
    int position = 0;
    // Zero tells the caller that the word is not one of this driver's.
    EXPECT_EQ(apply_catia4_driver_keyword(1, &word, &position), 0);
}

TEST_F(Catia4DriverTest, DefaultsHaveEveryMaskOn)
{
    reset_catia4_driver_settings();
    for (int k = 0; k <= LAST_MASK_KIND; ++k) EXPECT_EQ(entity_mask[k], 1) << k;
    // This entry is off by default and lies outside the range of kinds checked above.
    EXPECT_EQ(entity_mask[MASK_FILE_READ], 0);
    EXPECT_EQ(layer_mask[1024], 1);
    EXPECT_EQ(layer_filter_request.state, FILTER_NONE);
    EXPECT_EQ(catia4_driver_settings.ditto_structure, 1);
    EXPECT_EQ(catia4_driver_settings.entity_messages, 1);
    // With no masks given, a set or tag filter lets an element through.
    EXPECT_EQ(match_set_mask(1, 5), 1);
    EXPECT_EQ(match_ent_tag_mask(1, 5), 1);
}

TEST_F(Catia4DriverTest, EnvironmentIsReadOnceBySettingsPass)
{
    setenv("QOV_KW_COUNT", "4", 1);
    setenv("KW_CATIA_FONTS", "/env/fonts", 1);
    setenv("KW_QOV_FONTS", "", 1);
    // The values are copied here, so the variables can be unset at once and the checks below still
    // find them.
    apply_settings_environment();
    unsetenv("QOV_KW_COUNT");
    unsetenv("KW_CATIA_FONTS");
    unsetenv("KW_QOV_FONTS");
    const Catia4_Driver_Environment& env = catia4_driver_environment;
    EXPECT_TRUE(env.kw_count_set);
    // The count is kept as text, not as a number; a value such as "text" is therefore dealt with
    // later, when the block is sized.
    EXPECT_EQ(env.kw_count, "4");
    EXPECT_EQ(env.font_file, "/env/fonts");
    EXPECT_TRUE(env.no_default_fonts);
    // A second pass starts afresh: a variable that is no longer set loses its stored value too.
    apply_settings_environment();
    EXPECT_FALSE(catia4_driver_environment.kw_count_set);
}
