// The session's facet parameters: a new session's record, a record set whole and asked back, a
// bad member refusing the record without a change, and a new session starting afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Sets and reads back the one facet record a session holds. A set takes the whole record, so the
// tests ask for the current one, change a few members and send it back, with asked() as the reader
// in both. One test follows accepted values across a restart, the other shows that a refused or
// failed set leaves the stored record as it was.
class NxFacetParameters : public Nx_Test {};

UF_FACET_parameters_t asked()
{
    UF_FACET_parameters_t p;
    // With -1 a query that wrote nothing would fail the comparisons in the tests.
    p.max_facet_edges = -1;
    EXPECT_EQ(UF_FACET_ask_default_parameters(&p), 0);
    return p;
}

TEST_F(NxFacetParameters, TheRecordSetIsAskedBackAndANewSessionStartsAfresh)
{
    UF_FACET_parameters_t p = asked();
    EXPECT_EQ(p.max_facet_edges, 3);
    EXPECT_EQ(p.specify_surface_tolerance, 0);
    EXPECT_EQ(p.specify_curve_tolerance, 0);
    EXPECT_EQ(p.store_face_tags, 0);
    // What the reader does: more edges a facet and the face tags kept, the rest as asked.
    p.max_facet_edges = 30;
    p.store_face_tags = 1;
    // A specified tolerance needs both its distance and its angle above 0, so the flag is set
    // along with the two values. The curve flag stays 0 and its tolerances are left as asked.
    p.specify_surface_tolerance = 1;
    p.surface_dist_tolerance = 0.01;
    p.surface_angular_tolerance = 0.2;
    ASSERT_EQ(UF_FACET_set_default_parameters(&p), 0);
    const UF_FACET_parameters_t back = asked();
    EXPECT_EQ(back.max_facet_edges, 30);
    EXPECT_EQ(back.store_face_tags, 1);
    EXPECT_EQ(back.specify_surface_tolerance, 1);
    EXPECT_EQ(back.surface_dist_tolerance, 0.01);
    EXPECT_EQ(back.surface_angular_tolerance, 0.2);
    EXPECT_EQ(back.specify_curve_tolerance, 0);
    // The stored record now differs from the starting one, 30 edges against 3 and face tags 1
    // against 0, so the values read after the restart show that it was not carried over.
    nx_stop();
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    ASSERT_EQ(nx_start(&options), 0);
    EXPECT_EQ(asked().max_facet_edges, 3) << "the record is the session's";
    EXPECT_EQ(asked().store_face_tags, 0);
}

TEST_F(NxFacetParameters, ABadMemberRefusesTheRecordWhole)
{
    UF_FACET_parameters_t kept = asked();
    // 4 is not the starting 3, so a refusal that reset the record would be noticed as well as one
    // that stored it.
    kept.max_facet_edges = 4;
    ASSERT_EQ(UF_FACET_set_default_parameters(&kept), 0);
    // Put into a curve tolerance whose flag is off: the value must be a number even when it is not
    // used.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the NaN is passed in as
        // the second argument.
        void (*change)(UF_FACET_parameters_t&, double);
    };
    const Case cases[] = {
        {"two edges", [](UF_FACET_parameters_t& p, double) { p.max_facet_edges = 2; }},
        {"too many edges",
         [](UF_FACET_parameters_t& p, double) { p.max_facet_edges = NX_FACET_EDGES_MAX + 1; }},
        {"a face tag flag of 2", [](UF_FACET_parameters_t& p, double) { p.store_face_tags = 2; }},
        {"a surface flag of -1",
         [](UF_FACET_parameters_t& p, double) { p.specify_surface_tolerance = -1; }},
        {"a specified surface tolerance of 0",
         [](UF_FACET_parameters_t& p, double) {
             // Only the angle is given, so the distance keeps the 0 it has in kept. The curve case
             // below is the mirror image, with the distance given and the angle left.
             p.specify_surface_tolerance = 1;
             p.surface_angular_tolerance = 0.1;
         }},
        {"a specified curve angle of 0",
         [](UF_FACET_parameters_t& p, double) {
             p.specify_curve_tolerance = 1;
             p.curve_dist_tolerance = 0.1;
         }},
        {"an unused tolerance not a number",
         [](UF_FACET_parameters_t& p, double n) { p.curve_dist_tolerance = n; }},
    };
    for (const Case& c : cases) {
        // A fresh copy each round, so a record carries just the change of its own case.
        UF_FACET_parameters_t p = kept;
        c.change(p, nan);
        EXPECT_EQ(UF_FACET_set_default_parameters(&p), NX_status_bad_value) << c.what;
        EXPECT_EQ(asked().max_facet_edges, 4) << c.what;
    }
    UF_FACET_parameters_t upper = kept;
    // The largest count is taken, where one more was refused above. This record is now the stored
    // one, so the check after the injected failure expects its count and not 4.
    upper.max_facet_edges = NX_FACET_EDGES_MAX;
    EXPECT_EQ(UF_FACET_set_default_parameters(&upper), 0) << "the most edges is taken";
    EXPECT_EQ(UF_FACET_set_default_parameters(nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_FACET_ask_default_parameters(nullptr), NX_status_null_argument);
    ASSERT_EQ(nx_inject_faults("UF_FACET_set_default_parameters=ifail:77@1"), 0);
    EXPECT_EQ(UF_FACET_set_default_parameters(&kept), 77);
    EXPECT_EQ(asked().max_facet_edges, NX_FACET_EDGES_MAX) << "an injected failure sets nothing";
    nx_stop();
    UF_FACET_parameters_t p;
    // 9 must survive, as a query without a session does not write the record.
    p.max_facet_edges = 9;
    EXPECT_EQ(UF_FACET_ask_default_parameters(&p), NX_status_not_initialized);
    EXPECT_EQ(p.max_facet_edges, 9);
}

} // namespace
