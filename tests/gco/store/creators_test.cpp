// The creators' full modes that take records of the caller (they copy them), and every creator
// under memory running out at any point: a null result or a whole record, never a leak.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "gco/store/record_kinds.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"

namespace {

// Checks the record creators in two ways. The first test builds swept and ruled surfaces from
// records it owns and compares pointers and contents, to show that the results hold copies at
// every level. The second runs a table of creators under a growing allocation budget, frees
// whatever comes back through the routine for its type, then creates once more without a limit.
// The constants here are shared input for the creators and are only read.
const double kPts[32] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1,
                         4, 0, 0, 1, 5, 1, 0, 1, 6, 0, 1, 1, 7, 1, 1, 1};
const double kKnots[8] = {0, 0, 0, 1, 2, 3, 3, 3};
const double kOrigin[3] = {1, 2, 3};
const double kExt[2] = {0.5, 2.5};
const double kAxes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Returns what fn printed to stdout, which is where the creators report errors. GoogleTest allows
// one stdout capture at a time, so fn must not call out_of itself.
std::string out_of(const std::function<void()>& fn)
{
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

// One segment with both ends at z = 0: segment(0, 0, 0, 5) runs from (0, 0, 0) to (0, 5, 0). The
// caller owns the string and frees it.
GCO_String* segment(double x0, double y0, double x1, double y1)
{
    const double p[6] = {x0, y0, 0, x1, y1, 0};
    return create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END);
}

} // namespace

TEST(GcoCreators, SweptAndRuledSurfacesCopyWhatTheyAreGiven)
{
    GCO_String* axis = segment(0, 0, 0, 5);
    GCO_String* corners = segment(0, 0, 1, 1);
    GCO_Conic* circle = create_conic(GCO_MODE_DEFAULT);
    GCO_Generator* gen = create_generator(GCO_GENERATOR_COPY, GCO_CONIC, &circle);
    // A default generator has curve type GCO_POINT where gen has GCO_CONIC, so the check on
    // generators[1] also proves that the two arguments keep their order.
    GCO_Generator* other = create_generator(GCO_MODE_DEFAULT);

    GCO_Srev* sr = create_srevolution(GCO_SREVOLUTION_FULL, 0.5, 1.5, &axis, &gen);
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->start_angle, 0.5);
    EXPECT_EQ(sr->end_angle, 1.5);
    EXPECT_NE(sr->axis, axis);
    EXPECT_TRUE(string_equal(sr->axis, axis));
    EXPECT_NE(sr->generator, gen);
    // The copy has to go down to the curve: a new generator around the same conic would pass the
    // check before this one.
    EXPECT_NE(sr->generator->curve, gen->curve);
    EXPECT_TRUE(generator_equal(sr->generator, gen));

    GCO_Rsurface* rs = create_rsurface(GCO_RSURFACE_FULL, 1, 0, -2.0, 3.0, &corners, &gen, &other);
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->jdir, 1);
    EXPECT_EQ(rs->pform, 0);
    EXPECT_EQ(rs->vstart, -2.0);
    EXPECT_EQ(rs->vend, 3.0);
    EXPECT_TRUE(string_equal(rs->corners, corners));
    EXPECT_NE(rs->generators[1], other);
    EXPECT_EQ(rs->generators[1]->curve_type, GCO_POINT);

    // A member missing from the arguments is reported and left out.
    GCO_Generator* none = nullptr;
    GCO_Srev* half = nullptr;
    EXPECT_EQ(
        out_of([&] { half = create_srevolution(GCO_SREVOLUTION_FULL, 0.0, 1.0, &axis, &none); }),
        "\n%GCO_ERR% 1 in Function [create_srevolution]\n [BAD OBJECT TYPE]\n");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->generator, nullptr);
    // half was given an axis but has no generator; its copy drops the axis too instead of being
    // copied in part.
    GCO_Srev* empty_copy = copy_srevolution(&half);
    EXPECT_EQ(empty_copy->axis, nullptr); // copied as the empty record
    free_srevolution(&empty_copy);
    free_srevolution(&half);

    // Results and sources are freed separately, so a record shared between them would be released
    // twice here.
    free_rsurface(&rs);
    free_srevolution(&sr);
    free_generator(&other);
    free_generator(&gen);
    free_conic(&circle);
    free_string(&corners);
    free_string(&axis);
}

TEST(GcoCreators, EveryCreatorUnderMemoryRunningOutLeavesNothingBehind)
{
    GCO_String* axis = segment(0, 0, 0, 5);
    GCO_Pcurve* curve = create_pcurve(GCO_PCURVE_BSPLINE, 3, 6, kPts);
    GCO_Generator* gen = create_generator(GCO_GENERATOR_COPY, GCO_PCURVE, &curve);
    // In the brep case the counts in nf, 2 + 1, add up to the three ids.
    const int32_t ids[3] = {4, 5, 6}, nf[2] = {2, 1};
    const int codes[4] = {1, 111, 0, 0};
    const double values[13] = {1, 2, 3, 0, 0, 1, 1, 0, 0, 0.5, 7, 8, 9};
    const char* texts[2] = {"a", "bc"};
    struct Case {
        const char* what;
        int type; // the type whose free routine releases the result
        // The lambdas return different record types, all turned into void*, so type must name the
        // matching kind or the wrong free routine gets the record.
        std::function<void*()> create;
    } cases[] = {
        {"string", GCO_STRING,
         [] {
             return create_string(GCO_STRING_POINT_ARRAY, 3, kPts, GCO_STRING_SEGMENT, 0.0, 0.0,
                                  0.0, 1.0, 1.0, 1.0, GCO_STRING_END);
         }},
        {"default string", GCO_STRING, [] { return create_string(GCO_MODE_DEFAULT); }},
        {"nurbs", GCO_PCURVE,
         [] {
             return create_pcurve(GCO_PCURVE_NURBS, 3, 6, kPts, kKnots, kOrigin, 1, kExt, 0, 0, 0,
                                  0, 0);
         }},
        {"default pcurve", GCO_PCURVE, [] { return create_pcurve(GCO_MODE_DEFAULT); }},
        {"nurbs surface", GCO_PSURFACE,
         [] {
             return create_psurface(GCO_PSURFACE_NURBS, 1, 1, 4, 2, kPts, 0.0, kKnots, kKnots,
                                    kOrigin, 0, 0, 0, 0, 0, 0, 0);
         }},
        {"default psurface", GCO_PSURFACE, [] { return create_psurface(GCO_MODE_DEFAULT); }},
        {"comp_crv", GCO_COMP_CRV,
         [&] { return create_comp_crv(GCO_COMP_CRV_FULL, 3, ids, ids, ids, 0, 0.1); }},
        {"cst", GCO_CST, [&] { return create_cst(GCO_CST_FULL, 2, 1, codes, values); }},
        {"tcylinder", GCO_TCYLINDER,
         [&] {
             return create_tcylinder(GCO_TCYLINDER_FULL, 0.0, 1.0, GCO_STRING, &axis, GCO_PCURVE,
                                     &curve);
         }},
        {"default tcylinder", GCO_TCYLINDER, [] { return create_tcylinder(GCO_MODE_DEFAULT); }},
        {"srevolution", GCO_SREVOLUTION,
         [&] { return create_srevolution(GCO_SREVOLUTION_FULL, 0.0, 1.0, &axis, &gen); }},
        {"default srevolution", GCO_SREVOLUTION,
         [] { return create_srevolution(GCO_MODE_DEFAULT); }},
        {"rsurface", GCO_RSURFACE,
         [&] { return create_rsurface(GCO_RSURFACE_FULL, 0, 0, 0.0, 1.0, &axis, &gen, &gen); }},
        {"default rsurface", GCO_RSURFACE, [] { return create_rsurface(GCO_MODE_DEFAULT); }},
        {"vertex", GCO_VERTEX, [&] { return create_vertex(GCO_VERTEX_FULL, kOrigin, 1, 3, ids); }},
        {"face", GCO_FACE, [] { return create_face(GCO_FACE_FULL, 1, 2, 2, 3, 1); }},
        {"brep", GCO_BREP, [&] { return create_bsolid(GCO_BSOLID_FULL, 1, 2, nf, ids); }},
        {"fsol", GCO_FSOL, [] { return create_fsol(GCO_FSOL_SIZES, 3, 2); }},
        {"fsol2", GCO_FSOL2, [] { return create_fsol2(GCO_FSOL2_SIZES, 3, 2); }},
        {"design", GCO_DESIGN, [] { return create_design(GCO_DESIGN_FULL, "PART", 6, 1, 2, 1.0); }},
        {"espace", GCO_ESPACE,
         [] { return create_espace(GCO_ESPACE_FULL, "E", 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, kAxes); }},
        {"detail", GCO_DETAIL, [&] { return create_detail(GCO_DETAIL_MEMBERS, 3, ids); }},
        {"material", GCO_MATERIAL,
         [&] {
             // This runs under the same budget as create_material, so p may already be null when
             // it is passed on.
             GCO_Material_parameter* p =
                 create_material_parameter(GCO_PARAMETER_VALUES, 'k', 1, "N", 't', 2, texts);
             // The same p fills both lists. The material needs a separate copy for each, or
             // freeing it would release one parameter twice.
             GCO_Material* m =
                 create_material(GCO_MATERIAL_COPIES, "steel", "metal", 1, 1, &p, 1, &p);
             free_material_parameter(&p);
             return m;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int nulls = 0;
        // The budget is the number of allocations that succeed before they start to fail. A
        // creator that needs 4 meets a failure at budgets 0 to 3 and runs undisturbed from 4 on.
        for (long budget = 0; budget < 40; ++budget) {
            void* made = nullptr;
            out_of([&] {
                gco_fail_allocations_after(budget);
                made = c.create();
                // Lifts the limit; otherwise the unlimited create after the loop would fail as
                // well.
                gco_fail_allocations_after(-1);
            });
            // Both outcomes are accepted. A record that does come back must be complete enough for
            // its free routine, and memory left behind shows when the test runs under a leak
            // checker.
            if (made == nullptr)
                ++nulls;
            else
                gco_free_routine(c.type)(&made);
        }
        EXPECT_GE(nulls, 1); // the record itself, at least, could not be made
        void* whole = c.create();
        ASSERT_NE(whole, nullptr);
        gco_free_routine(c.type)(&whole);
    }
    // The lambdas in cases hold these by reference, so they must outlive the loop.
    free_generator(&gen);
    free_pcurve(&curve);
    free_string(&axis);
}
