// An ordered list of profile curves split into its closed chains: a new domain after each curve
// that does not meet the next (any two ends, each coordinate within 0.01 model units whatever
// the unit), an unclosed domain said on the debug channel, the counts in list order; the gap
// between a curve's ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nx/read/profiles/profile_curves.h"
#include "tests/nx/read/profiles/curve_list_fixture.h"

namespace {

using curve_list_test::Curve_List_Test;
using curve_list_test::has;

class Curve_Domains_Test : public Curve_List_Test {
protected:
    struct Domains {
        int result;
        std::vector<int> counts;
        std::string text;
    };
    Domains domains(const std::vector<int>& ids)
    {
        Domains d{0, {7}, ""};
        progress_log.debug_on = 1;
        d.text = written([&] {
            d.result =
                get_curve_domains(m_.slots(), ids.data(), static_cast<int>(ids.size()), &d.counts);
        });
        progress_log.debug_on = 0;
        return d;
    }
    static std::vector<int> joined(std::vector<int> a, const std::vector<int>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

// Two squares one after the other: two domains of four. With KWL_DEBUG the joints, the domain
// of each curve and the counts are traced.
TEST_F(Curve_Domains_Test, TwoSquaresOneAfterTheOtherAreTwoDomainsOfFour)
{
    const std::vector<int> ids = joined(square(0, 0, 10), square(20, 0, 5));
    const Domains quiet = domains(ids);
    EXPECT_EQ(quiet.result, 2);
    EXPECT_EQ(quiet.counts, (std::vector<int>{4, 4}));
    EXPECT_EQ(quiet.text, "") << "the traces need KWL_DEBUG";

    nx_reader_environment.debug = true;
    const Domains traced = domains(ids);
    EXPECT_EQ(traced.counts, (std::vector<int>{4, 4}));
    for (const char* line :
         {"<FEAT> - ncurves = 8\n",
          "<FEAT> - Curve 4 (20.000000 0.000000 "
          "0.000000) (25.000000 0.000000 0.000000)\n",
          "<FEAT> - Start of line (0) matches end of line (1)\n",
          "<FEAT> - start of pt (3) matches end of pt (0)\n",
          "<FEAT> - No curves on domain (2) = 4\n", "<FEAT> - tot_ncurves = 8, ncurves = 8\n"})
        EXPECT_TRUE(has(traced.text, line)) << line << traced.text;
    EXPECT_TRUE(has(traced.text, "<FEAT> - dom_info[4].domain = 2, dom_info[4].curveid = " +
                                     std::to_string(ids[4]) + "\n"))
        << traced.text;
    EXPECT_FALSE(has(traced.text, "Start of line (3)")) << "the squares do not meet";
}

// A square listed backwards, with its sides reversed or not, still joins: one domain. A
// full circle alone is a domain of one, and one curve is one domain.
TEST_F(Curve_Domains_Test, CurvesListedAnyWayRoundStillJoin)
{
    const int a = line(0, 0, 10, 0), b = line(10, 10, 10, 0), c = line(10, 10, 0, 10),
              d = line(0, 0, 0, 10);
    const Domains backwards = domains({d, c, b, a});
    EXPECT_EQ(backwards.result, 1);
    EXPECT_EQ(backwards.counts, std::vector<int>{4});
    const int circle = arc(50, 50, 3, 0, 8 * std::atan(1.0));
    const Domains mixed = domains({a, b, c, d, circle, line(70, 0, 80, 0)});
    EXPECT_EQ(mixed.result, 3);
    EXPECT_EQ(mixed.counts, (std::vector<int>{4, 1, 1}));
    const Domains one = domains({a});
    EXPECT_EQ(one.result, 1);
    EXPECT_EQ(one.counts, std::vector<int>{1});
}

// Ends meet when each coordinate differs by less than 0.01, in any unit: a corner 0.009 off in x
// and y (0.0127 apart) joins, one 0.011 off in x does not.
TEST_F(Curve_Domains_Test, EndsMeetWithinAHundredthPerCoordinateWhateverTheUnit)
{
    const int a = line(0, 0, 10, 0);
    const int near = line(10.009, 0.009, 10, 10), off = line(10.011, 0, 10, 10);
    for (double units : {1.0, 25.4, 1000.0}) {
        units_factor = units;
        EXPECT_EQ(domains({a, near}).counts, std::vector<int>{2}) << units;
        EXPECT_EQ(domains({a, off}).counts, (std::vector<int>{1, 1})) << units;
    }
}

// Three curves of an open chain before a square: the first domain does not close, which the
// debug channel says whatever KWL_DEBUG says; the split is made all the same.
TEST_F(Curve_Domains_Test, ADomainThatDoesNotCloseIsSaidAndSplitAllTheSame)
{
    const std::vector<int> open = {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 20, 10)};
    const Domains d = domains(joined(open, square(50, 50, 5)));
    EXPECT_EQ(d.result, 2);
    EXPECT_EQ(d.counts, (std::vector<int>{3, 4}));
    EXPECT_EQ(d.text, "<FEAT> - <ERROR?\?> - Processing curve_domains\n"
                      "<FEAT> -           - start pt of last curve (2) does not match\n"
                      "<FEAT> -             end of first pt (0)\n");
}

// An empty list, no list, and a slot that is no curve: -1, an error line, no counts.
TEST_F(Curve_Domains_Test, AnEmptyListOrACurveWithoutEndsIsRefused)
{
    const int a = line(0, 0, 10, 0), edge = m_.add(GCO_EDGE, nullptr);
    const Domains empty = domains({});
    EXPECT_EQ(empty.result, -1);
    EXPECT_TRUE(empty.counts.empty());
    EXPECT_TRUE(has(empty.text, "no profile curves to split into domains")) << empty.text;
    const Domains no_curve = domains({a, edge});
    EXPECT_EQ(no_curve.result, -1);
    EXPECT_TRUE(no_curve.counts.empty());
    EXPECT_TRUE(
        has(no_curve.text, "no end points for profile curve (gco id " + std::to_string(edge) + ")"))
        << no_curve.text;
    std::vector<int> counts;
    EXPECT_EQ(get_curve_domains(m_.slots(), nullptr, 2, &counts), -1);
    EXPECT_EQ(get_curve_domains(m_.slots(), &a, 1, nullptr), -1);
}

TEST(Curve_End_Gap, IsTheDistanceBetweenTheStartAndTheEnd)
{
    const double ends[6] = {1, 2, 3, 4, 6, 15};
    double gap = -1;
    curve_end_gap(ends, &gap);
    EXPECT_DOUBLE_EQ(gap, 13.0) << "3, 4, 12";
    curve_end_gap(nullptr, &gap);
    EXPECT_DOUBLE_EQ(gap, 13.0) << "no ends: left alone";
    curve_end_gap(ends, nullptr);
}

} // namespace
