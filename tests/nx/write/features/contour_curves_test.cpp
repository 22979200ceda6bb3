// The contour curves of a primitive: written with the WCS on the contour's plane, a curve NX
// refuses left out, and the WCS and the temporary coordinate system put back on every path.
#include <string>
#include <vector>

#include "nx/write/features/feature_expressions.h"
#include "platform/nx/nx_session.h"
#include "runtime/settings.h"
#include "tests/nx/write/features/analytic_primitives_test_support.h"

namespace {

using creators_test::Creators_Test;
using creators_test::has;
using creators_test::occurrences;

// A plane tilted about x: origin (1, 2, 3), x axis along x, y axis at 30 degrees.
constexpr double kPlane[9] = {1, 2, 3, 1, 0, 0, 0, 0.8660254037844386, 0.5};

// Each test writes contour curves through create_contour_curves_ug on kPlane and then checks what
// the call left behind. SetUp records the WCS tag and the number of coordinate systems, and
// expect_session_restored compares the session with both. The injected faults and the call journal
// show which NX step failed and in what order the steps ran. A test that leaves the WCS moved or a
// coordinate system behind has to renew this baseline itself.
class Contour_Curves : public Creators_Test {
protected:
    void SetUp() override
    {
        Creators_Test::SetUp();
        wcs_ = wcs();
        systems_ = count_of(UF_coordinate_system_type);
    }

    // Full circles of the radii, each its own slot.
    std::vector<int> circles(const std::vector<double>& radii)
    {
        std::vector<int> ids;
        for (double r : radii) ids.push_back(add(GCO_CONIC, conic('a', 0, 2 * M_PI, r, r)));
        return ids;
    }

    int run(const std::vector<int>& ids, int* created, std::vector<tag_t>* tags)
    {
        // One entry per id, preset to NULL_TAG, so an entry the call never filled can be told from
        // a curve.
        tags->assign(ids.size(), NULL_TAG);
        return create_contour_curves_ug(static_cast<int>(ids.size()), ids.data(), slots(), kPlane,
                                        created, tags->data());
    }

    static double radius_of(tag_t arc)
    {
        UF_CURVE_arc_t data;
        // EXPECT, because a fatal ASSERT can only be used in a function returning void.
        EXPECT_EQ(UF_CURVE_ask_arc_data(arc, &data), 0);
        return data.radius;
    }

    // The session as it was: the WCS and no coordinate system left behind.
    void expect_session_restored()
    {
        EXPECT_EQ(wcs(), wcs_);
        EXPECT_EQ(count_of(UF_coordinate_system_type), systems_);
    }

    tag_t wcs_ = NULL_TAG;
    int systems_ = 0;
};

TEST_F(Contour_Curves, CurvesAreMadeWithTheWcsOnThePlaneAndTheSessionIsPutBack)
{
    const std::vector<int> ids = circles({1, 2, 3});
    // Starts at -1 so that the count checked below must have been written by the call.
    int created = -1;
    std::vector<tag_t> tags;
    // Clears earlier calls, so the two UF_CSYS_set_wcs entries counted below both come from run.
    nx_journal_clear();
    ASSERT_EQ(run(ids, &created, &tags), 0);
    EXPECT_EQ(created, 3);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(radius_of(tags[i]), i + 1.0);
    const std::string journal = nx_journal_text();
    const size_t first_set = journal.find("UF_CSYS_set_wcs"),
                 arc = journal.find("UF_CURVE_create_arc"),
                 last_set = journal.rfind("UF_CSYS_set_wcs");
    EXPECT_EQ(occurrences(journal, "UF_CSYS_set_wcs"), 2);
    // The first set must precede the first arc and the last set must follow it. A missing call
    // gives npos, the largest size_t, and the comparison then fails.
    EXPECT_TRUE(first_set < arc && arc < last_set) << journal;
    expect_session_restored();
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Contour_Curves, ACurveNxRefusesIsIgnoredAndTheNextTakesItsPlace)
{
    const std::vector<int> ids = circles({1, 2, 3});
    // The @2 fails the second arc only, the circle of radius 2. The warning calls it curve 1
    // because it counts from zero.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_arc=ifail:875136@2"), 0);
    int created = -1;
    std::vector<tag_t> tags;
    const std::string out = messages([&] { EXPECT_EQ(run(ids, &created, &tags), 0); });
    EXPECT_TRUE(has(out, "Warning Contour curve 1 being ignored\n")) << out;
    ASSERT_EQ(created, 2);
    // The results are packed: radii 1 and 3 land in tags[0] and tags[1], and tags[2] keeps its
    // preset NULL_TAG.
    EXPECT_DOUBLE_EQ(radius_of(tags[0]), 1);
    EXPECT_DOUBLE_EQ(radius_of(tags[1]), 3);
    EXPECT_EQ(tags[2], NULL_TAG);
    expect_session_restored();
}

TEST_F(Contour_Curves, ACurveOfAnotherKindStopsTheContourWithTheSessionPutBack)
{
    std::vector<int> ids = circles({1});
    // The point sits between two good circles, so the test sees both that the first is kept and
    // that the third is never reached.
    ids.push_back(add_point(0, 0, 0));
    ids.push_back(circles({3})[0]);
    int created = -1;
    std::vector<tag_t> tags;
    const std::string out = messages([&] { EXPECT_EQ(run(ids, &created, &tags), -1); });
    EXPECT_TRUE(
        has(out, "Error in creation of curve id " + std::to_string(ids[1]) + " for contour\n"))
        << out;
    EXPECT_EQ(created, 1) << "the curves made are the caller's to keep or delete";
    EXPECT_EQ(count_of(UF_circle_type), 1) << "nothing after the failed curve";
    expect_session_restored();
}

TEST_F(Contour_Curves, FailuresOfTheSessionStepsFailTheWriteAndPutBackWhatTheyCan)
{
    struct Case {
        const char* fault;
        const char* message;
        bool wcs_back; // a WCS NX will not set back stays on the plane
        int csys_left; // a coordinate system NX would not delete stays
        // False where the call still returns -1 but run_status.write_status stays 0.
        bool fails_write = true;
    };
    // Call 1 of UF_CSYS_set_wcs moves the WCS onto the plane and call 2 moves it back, so the same
    // ifail leaves different remains depending on which call it hits.
    const Case cases[] = {
        {"UF_MTX3_initialize=ifail:947004@1", "", true, 0, false},
        {"UF_CSYS_create_csys=ifail:947004@1", "Error 947004 creating CSYS - ", true, 0},
        {"UF_CSYS_ask_wcs=ifail:947002@1", "Error 947002 asking WCS - ", true, 0},
        {"UF_CSYS_set_wcs=ifail:947002@1", "Error 947002 setting WCS - ", true, 0},
        {"UF_CSYS_set_wcs=ifail:947002@2", "Error 947002 setting WCS - ", false, 1},
        {"UF_OBJ_delete_object=ifail:947023@1", "Error 947023 deleting coordinate system UG tag ",
         true, 1},
    };
    for (const Case& c : cases) {
        const std::vector<int> ids = circles({1});
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        // An earlier case may have left RUN_STATUS_FAILED here, which would hide a case that fails
        // to set it.
        run_status.write_status = 0;
        int created = -1;
        std::vector<tag_t> tags;
        const std::string out = messages([&] { EXPECT_EQ(run(ids, &created, &tags), -1); });
        // Cleared before the checks, as the loop itself calls UF_CSYS_set_wcs below.
        nx_clear_faults();
        EXPECT_TRUE(has(out, c.message)) << c.fault << "\n" << out;
        EXPECT_EQ(run_status.write_status, c.fails_write ? RUN_STATUS_FAILED : 0) << c.fault;
        EXPECT_EQ(wcs() == wcs_, c.wcs_back) << c.fault;
        EXPECT_EQ(count_of(UF_coordinate_system_type), systems_ + c.csys_left) << c.fault;
        // Undoes the case that left the WCS on the plane, so the next one starts from wcs_ again.
        ASSERT_EQ(UF_CSYS_set_wcs(wcs_), 0);
        // Coordinate systems left over are not deleted but counted into the baseline: after a case
        // that leaves one, systems_ rises by 1 and the next case is measured from there.
        systems_ = count_of(UF_coordinate_system_type);
    }
}

TEST_F(Contour_Curves, AContourWithoutCurvesOrWithABadIdIsAnError)
{
    add_point(0, 0, 0);
    int created = -1;
    tag_t tags[1] = {NULL_TAG};
    const int none[1] = {0};
    EXPECT_EQ(create_contour_curves_ug(0, none, slots(), kPlane, &created, tags), -1);
    // The count is set to 0 even on this error, not left at -1.
    EXPECT_EQ(created, 0);
    const int bad[1] = {-4};
    const std::string out = messages(
        [&] { EXPECT_EQ(create_contour_curves_ug(1, bad, slots(), kPlane, &created, tags), -1); });
    EXPECT_TRUE(has(out, "Error in creation of curve id -4 for contour\n")) << out;
    expect_session_restored();
}

} // namespace
