// The drafting keywords of v4toneutral reach the dimension reader: a model
// in inches with one distance dimension gives another neutral file with
// "pt_assoc validate" than without (the value factor 1 and the units "IN").
#include <string>

#include "tests/programs/drafting_model.h"
#include "tests/programs/program_runner.h"

TEST(DraftingOptions, PtAssocAndValidateChangeTheDimensionInTheNeutralFile)
{
    program_test::Scratch s("drafting_options");
    catia4_write_file(s.path("inch.model"), inch_model_with_a_distance());
    using program_test::run_program;
    ASSERT_EQ(run_program(s, {s.path("inch.model"), s.path("plain.kvn"), "draft", "ascii"}).code,
              0);
    ASSERT_EQ(run_program(s, {s.path("inch.model"), s.path("assoc.kvn"), "draft", "ascii",
                              "pt_assoc", "validate"})
                  .code,
              0);
    const std::string plain = quillon_test::read_file(s.path("plain.kvn"));
    const std::string assoc = quillon_test::read_file(s.path("assoc.kvn"));
    ASSERT_FALSE(plain.empty());
    EXPECT_NE(plain, assoc);
    // The units of the distance's value: millimetres unless pt_assoc names
    // the model's inches.
    EXPECT_NE(plain.find(",MM,"), std::string::npos);
    EXPECT_EQ(plain.find(",IN,"), std::string::npos);
    EXPECT_NE(assoc.find(",IN,"), std::string::npos);
}
