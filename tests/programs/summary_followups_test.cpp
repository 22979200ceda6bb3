// What the options start after the list of entities: a simplification that
// changed something lists the entities again, once.
#include <cmath>

#include "gco/store/gco_header.h"
#include "programs/common/summary_followups.h"
#include "programs/v4toneutral/neutral_options.h"
#include "store_ops/reports/entity_summary.h"
#include "tests/programs/program_test_support.h"
#include "tests/support/breps/brep_fixtures.h"

using namespace brep_fixtures;

TEST_F(ProgramTest, SimplifiedSolidsAreListedAgainWithoutSimplifyingTwice)
{
    constexpr double PI = 3.141592653589793;
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(
                  {srev_face(0, 0, 5, -PI / 4, PI / 4, 0, PI, {-PI / 4, 0, PI / 4, PI})}, &m),
              0);
    ASSERT_EQ(parse({"simplify_faces", "simplify_diags"}), 0);
    open_log();
    progress_log.info_on = progress_log.list_ents_on = 1;
    int count = m.block.num_ents;
    testing::internal::CaptureStdout();
    entity_summary_followups = [](GCO_Block* block, int* n) {
        run_summary_followups(neutral_options, block, n);
    };
    print_entity_summary(&m.block, &count);
    entity_summary_followups = nullptr;
    const std::string screen = testing::internal::GetCapturedStdout();
    const std::string log = log_text();
    EXPECT_NE(log.find("changed to surface type Sphere\n"), std::string::npos) << log;
    EXPECT_NE(screen.find("  Following simplification:-\n"), std::string::npos) << screen;
    // The second list counts the sphere; the lists are two, not more.
    EXPECT_NE(screen.find("  Spheres       1                    1       \n"), std::string::npos)
        << screen;
    size_t lists = 0;
    for (size_t at = screen.find("List of entities"); at != std::string::npos;
         at = screen.find("List of entities", at + 1))
        ++lists;
    EXPECT_EQ(lists, 2u);
    EXPECT_EQ(neutral_options.simplify_faces, 1); // restored after the second list
}
