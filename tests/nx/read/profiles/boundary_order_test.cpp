// Boundary curves put end to end: a later curve brought up to meet the one before, the list
// turned round when none does, ends joined within 0.1 mm in model units, crossing curves and
// chains that cannot be built refused, the chain's free ends compared last; its traces straight
// in the progress file, escaped in an XML one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/curves/curve_edit.h"
#include "maths/vecmath.h"
#include "nx/read/profiles/profile_curves.h"
#include "tests/nx/read/profiles/curve_list_fixture.h"

namespace {

using curve_list_test::Curve_List_Test;
using curve_list_test::has;
using curve_list_test::parses_as_progress_body;

class Boundary_Order_Test : public Curve_List_Test {
protected:
    struct Ordered {
        int result;
        std::vector<int> ids;
        std::string text;
    };
    Ordered order(std::vector<int> ids)
    {
        Ordered o{0, {}, ""};
        o.text = written([&] {
            o.result = order_boundary_curves(m_.slots(), ids.data(), static_cast<int>(ids.size()));
        });
        o.ids = ids;
        return o;
    }
    // Whether the two curves share an end.
    bool meet(int p, int q)
    {
        double a[6], b[6];
        if (curve_end_points(m_.slots(), p, a) != 0 || curve_end_points(m_.slots(), q, b) != 0)
            return false;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                if (distance3(a + 3 * i, b + 3 * j) < 1e-9) return true;
        return false;
    }
    // The open chain a (0,0)-(10,0), b up to (10,10), c on to (20,10), d up to (20,20).
    void open_chain(int* a, int* b, int* c, int* d)
    {
        *a = line(0, 0, 10, 0);
        *b = line(10, 0, 10, 10);
        *c = line(10, 10, 20, 10);
        *d = line(20, 10, 20, 20);
    }
};

// The empty list is refused whatever KWL_DEBUG says; one or two curves are never reordered, even
// two that do not meet.
TEST_F(Boundary_Order_Test, AnEmptyListIsRefusedAndShortListsAreLeftAlone)
{
    const Ordered empty = order({});
    EXPECT_EQ(empty.result, -1);
    EXPECT_EQ(empty.text, "<DIM_INFO> - Error - No curves in xhatch boundary\n");
    EXPECT_EQ(order_boundary_curves(m_.slots(), nullptr, 3), -1);

    nx_reader_environment.debug = true;
    const int a = line(0, 0, 10, 0), far = line(50, 50, 60, 60);
    const Ordered two = order({far, a});
    EXPECT_EQ(two.result, 0);
    EXPECT_EQ(two.ids, (std::vector<int>{far, a}));
    EXPECT_EQ(two.text, "");
    const Ordered one = order({a});
    EXPECT_EQ(one.result, 0);
    EXPECT_EQ(one.ids, std::vector<int>{a});
    std::vector<int> three = {a, far, a};
    EXPECT_EQ(order_boundary_curves(nullptr, three.data(), 3), -1) << "no block";
}

// A square listed bottom, top, right, left: the right side is brought up after the bottom.
// Without KWL_DEBUG nothing is written; with it the traces keep their bytes in a plain file.
TEST_F(Boundary_Order_Test, ALaterCurveMeetingTheOneBeforeIsBroughtUp)
{
    const std::vector<int> s = square(0, 0, 10);
    const Ordered quiet = order({s[0], s[2], s[1], s[3]});
    EXPECT_EQ(quiet.result, 0);
    EXPECT_EQ(quiet.ids, s);
    EXPECT_EQ(quiet.text, "");

    nx_reader_environment.debug = true;
    const Ordered traced = order({s[0], s[2], s[1], s[3]});
    EXPECT_EQ(traced.ids, s);
    EXPECT_EQ(traced.text, "<INFO> - Boundary curves - checking non-cyclic\n"
                           "<INFO> - Boundary curves 2 and 3 re-ordered\n");
}

// An open chain listed b, d, a, c: a brought up after b, then the list turned round when nothing
// meets a, then b brought up after a; the free ends stay apart, which is said, and the chain is
// kept. In an XML progress file the same traces are escaped and the file parses.
TEST_F(Boundary_Order_Test, TheListIsTurnedRoundWhenNoCurveMeetsTheOneBefore)
{
    int a, b, c, d;
    open_chain(&a, &b, &c, &d);
    nx_reader_environment.debug = true;
    const Ordered plain = order({b, d, a, c});
    EXPECT_EQ(plain.result, 0);
    EXPECT_EQ(plain.ids, (std::vector<int>{a, b, c, d}));
    const std::string expected = "<INFO> - Boundary curves - checking non-cyclic\n"
                                 "<INFO> - Boundary curves 2 and 3 re-ordered\n"
                                 "<INFO> - Boundary curves - checking non-cyclic\n"
                                 "<INFO> - Boundary curves checking cycle loop 1\n"
                                 "<INFO> - Boundary curves - checking non-cyclic\n"
                                 "<INFO> - Boundary curves 2 and 4 re-ordered\n"
                                 "<FEAT> INFO -Contour not closed\n";
    EXPECT_EQ(plain.text, expected);

    progress_log.xml_mode = 1;
    const Ordered xml = order({b, d, a, c});
    const Ordered empty = order({});
    progress_log.xml_mode = 0;
    EXPECT_EQ(xml.ids, plain.ids);
    EXPECT_TRUE(has(xml.text, "&lt;INFO&gt; - Boundary curves checking cycle loop 1\n"))
        << xml.text;
    EXPECT_TRUE(has(xml.text, "&lt;FEAT&gt; INFO -Contour not closed\n")) << xml.text;
    EXPECT_FALSE(has(xml.text, "<INFO>")) << xml.text;
    EXPECT_EQ(empty.text, "&lt;DIM_INFO&gt; - Error - No curves in xhatch boundary\n");
    EXPECT_TRUE(parses_as_progress_body(xml.text + empty.text)) << xml.text;
    EXPECT_FALSE(parses_as_progress_body(plain.text)) << "the plain form is no XML";
}

// A square whose corners are 0.05 apart: joined in a mm model (limit 0.1), kept in its order;
// in an inch model (limit 0.1 / 25.4) no chain can be built and the list is given back as it
// came, shuffled as it was.
TEST_F(Boundary_Order_Test, EndsAreJoinedWithinATenthOfAMillimetreInModelUnits)
{
    const std::vector<int> s = {line(0, 0, 10, 0), line(10, 0.05, 10, 10), line(9.95, 10, 0, 10),
                                line(0, 9.95, 0, 0.05)};
    const std::vector<int> shuffled = {s[0], s[2], s[1], s[3]};
    const Ordered mm = order(shuffled);
    EXPECT_EQ(mm.result, 0);
    EXPECT_EQ(mm.ids, s);
    units_factor = 25.4;
    const Ordered inch = order(shuffled);
    EXPECT_EQ(inch.result, -1);
    EXPECT_EQ(inch.ids, shuffled);
    units_factor = 1000;
    EXPECT_EQ(order(s).ids, s) << "given back in its order after the rounds";
}

// Curves that cross with their ends apart, inside the chain or as its last and first curve, a
// last curve that meets nothing, and a slot that is no curve: -1.
TEST_F(Boundary_Order_Test, CrossingCurvesAndChainsThatCannotBeBuiltAreRefused)
{
    nx_reader_environment.debug = true;
    const int a = line(0, 0, 10, 0), b = line(10, 0, 10, 10);
    const int across = line(5, -5, 5, 5), far = line(50, 50, 60, 60);
    // From b's end down through a to (5,-5): its free end is 50^0.5 from a's start.
    const int back_through_a = line(10, 10, 5, -5);
    const int edge = m_.add(GCO_EDGE, nullptr);
    struct Case {
        const char* what;
        std::vector<int> ids;
        std::string line;
    } cases[] = {
        {"a crossing pair",
         {a, across, b},
         "<INFO> - Intersecting boundary curves - checking not completed\n"},
        {"a last curve meeting nothing",
         {a, b, far},
         "<INFO> - Boundary curves checking not completed\n"},
        {"last and first crossing",
         {a, b, back_through_a},
         "<INFO> - Intersecting (first/last) boundary curves - checking not completed\n"},
        {"no curve", {a, edge, b}, ""},
    };
    for (const Case& c : cases) {
        const Ordered o = order(c.ids);
        EXPECT_EQ(o.result, -1) << c.what;
        EXPECT_TRUE(has(o.text, c.line)) << c.what << ": " << o.text;
    }
    EXPECT_TRUE(has(order({a, edge, b}).text,
                    "no end points for curve (gco id " + std::to_string(edge) + ")"));
}

// A closed loop of eight curves (arcs among them, some listed backwards) shuffled: one chain
// whose neighbours meet and whose free ends meet too.
TEST_F(Boundary_Order_Test, AShuffledLoopBecomesOneClosedChain)
{
    const double half_pi = 2 * std::atan(1.0);
    // The rounded square: sides of 10 with quarter circles of radius 2 at the corners.
    const std::vector<int> loop = {line(2, 0, 12, 0),   arc(12, 2, 2, -half_pi, 0),
                                   line(14, 12, 14, 2), arc(12, 12, 2, 0, half_pi),
                                   line(12, 14, 2, 14), arc(2, 12, 2, half_pi, 2 * half_pi),
                                   line(0, 2, 0, 12),   arc(2, 2, 2, 2 * half_pi, 3 * half_pi)};
    const std::vector<int> shuffled = {loop[5], loop[2], loop[7], loop[0],
                                       loop[3], loop[6], loop[1], loop[4]};
    const Ordered o = order(shuffled);
    ASSERT_EQ(o.result, 0);
    ASSERT_EQ(o.ids.size(), loop.size());
    std::vector<int> sorted = o.ids, expected = loop;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected) << "every curve once";
    for (size_t k = 0; k < o.ids.size(); ++k)
        EXPECT_TRUE(meet(o.ids[k], o.ids[(k + 1) % o.ids.size()])) << "positions " << k;
}

} // namespace
