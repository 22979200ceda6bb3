// The boundary chain's own options and refusals: tags moved with the ids, positions traced from
// 0 or 1 through the caller's sink, no trace without one, and lists it cannot chain.
#include "nx/write/dimensions/boundary_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/nx/read/profiles/curve_list_fixture.h"

namespace {

std::string traced;

void keep(const char* line)
{
    traced += line;
}

using Boundary_Chain_Test = curve_list_test::Curve_List_Test;

// A square listed 1, 3, 2, 4: the ids and their tags in order, the swap said by each count.
TEST_F(Boundary_Chain_Test, TagsMoveWithTheIdsAndPositionsAreCountedAsAsked)
{
    const std::vector<int> s = square(0, 0, 10);
    for (bool from_one : {true, false}) {
        std::vector<int> ids = {s[0], s[2], s[1], s[3]};
        std::vector<tag_t> tags = {10, 12, 11, 13};
        Boundary_Chain_Options options;
        options.tags = tags.data();
        options.positions_from_one = from_one;
        options.trace = keep;
        traced.clear();
        double first[3], last[3];
        EXPECT_EQ(chain_boundary_curves(m_.slots(), ids.data(), 4, options, first, last),
                  BOUNDARY_CHAIN_CLOSED);
        EXPECT_EQ(ids, s);
        EXPECT_EQ(tags, (std::vector<tag_t>{10, 11, 12, 13}));
        EXPECT_EQ(traced, std::string("<INFO> - Boundary curves - checking non-cyclic\n") +
                              (from_one ? "<INFO> - Boundary curves 2 and 3 re-ordered\n"
                                        : "<INFO> - Boundary curves 1 and 2 re-ordered\n"));
    }
    // Three sides: open, with the free ends of the first and the last curve.
    std::vector<int> u = {s[0], s[1], s[2]};
    double first[3], last[3];
    EXPECT_EQ(chain_boundary_curves(m_.slots(), u.data(), 3, {}, first, last), BOUNDARY_CHAIN_OPEN);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[1], 0);
    EXPECT_EQ(last[0], 0);
    EXPECT_EQ(last[1], 10);
}

TEST_F(Boundary_Chain_Test, ListsThatCannotBeChainedAreRefused)
{
    const std::vector<int> s = square(0, 0, 10);
    std::vector<int> two = {s[0], s[1]};
    double first[3], last[3];
    const std::string out = written([&] {
        EXPECT_EQ(chain_boundary_curves(m_.slots(), two.data(), 2, {}, first, last),
                  BOUNDARY_CHAIN_FAILED);
        EXPECT_EQ(chain_boundary_curves(nullptr, two.data(), 3, {}, first, last),
                  BOUNDARY_CHAIN_FAILED);
    });
    EXPECT_TRUE(curve_list_test::has(out, "Error - no chain of 2 boundary curves to build\n"))
        << out;
    EXPECT_TRUE(curve_list_test::has(out, "Error - no gco block for the boundary curves\n"));
}

} // namespace
