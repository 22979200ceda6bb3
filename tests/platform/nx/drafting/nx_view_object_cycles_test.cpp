// The objects of a view by its name, mode by mode: shown, dependent, erased, edited; each cycle
// ends on NULL_TAG and starts again from it; the refusals name their cause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {


// Checks uc6457, which steps through a view's objects with one tag that is both input and output:
// NULL_TAG asks for the first object, an object's tag asks for the one after it, and NULL_TAG
// coming back ends the cycle. The helpers make a view, make a line and gather a whole cycle into a
// vector, so that a test compares a mode's objects in one step. One test marks objects differently
// in two views and checks the list of each mode; the other checks that a refused call returns its
// status and leaves the caller's tag alone.
class NxViewObjectCycles : public Nx_Test {
protected:
    tag_t model_view(const char* name)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        tag_t view = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        return view;
    }

    tag_t line(double length)
    {
        UF_CURVE_line_s l{{0, 0, 0}, {length, 0, 0}};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }

    std::vector<tag_t> cycle(const char* view, int mode)
    {
        std::vector<tag_t> seen;
        tag_t t = NULL_TAG;
        // The guard ends the loop after 100 steps if NULL_TAG never comes back; the lists expected
        // here hold at most three objects.
        for (int guard = 0; guard < 100; ++guard) {
            EXPECT_EQ(uc6457(view, mode, &t), 0);
            if (t == NULL_TAG) break;
            seen.push_back(t);
        }
        return seen;
    }
};

TEST_F(NxViewObjectCycles, EachModeListsItsObjectsOfThatViewOnly)
{
    new_part("c.prt");
    model_view("TOP");
    model_view("FRONT");
    const tag_t p = point(1, 2, 3);
    const tag_t erased = line(10);
    const tag_t edited = line(20);
    const tag_t dependent = point(4, 5, 6);
    ASSERT_EQ(uc6402("TOP", dependent), 0);
    ASSERT_EQ(uc6400("TOP", erased), 0);
    const double range[2] = {0.2, 0.5};
    ASSERT_EQ(uc6406("TOP", edited, range, 3, 2, 1), 0);
    // The line erased in TOP is modified in FRONT, so FRONT must list it as visible and as
    // modified while TOP lists it as erased alone.
    ASSERT_EQ(uc6406("FRONT", erased, range, -1, 2, -1), 0);

    // The vectors compare in order, so each row also fixes the sequence, here that of creation.
    // The dependent point belongs to TOP and is in no list of FRONT.
    const struct {
        const char* view;
        int mode;
        std::vector<tag_t> objects;
    } cases[] = {
        {"TOP", NX_VIEW_OBJECTS_VISIBLE, {p, edited, dependent}},
        {"TOP", NX_VIEW_OBJECTS_DEPENDENT, {dependent}},
        {"TOP", NX_VIEW_OBJECTS_ERASED, {erased}},
        {"TOP", NX_VIEW_OBJECTS_MODIFIED, {edited}}, // an erasure is no modification
        {"FRONT", NX_VIEW_OBJECTS_VISIBLE, {p, erased, edited}},
        {"FRONT", NX_VIEW_OBJECTS_DEPENDENT, {}},
        {"FRONT", NX_VIEW_OBJECTS_ERASED, {}},
        {"FRONT", NX_VIEW_OBJECTS_MODIFIED, {erased}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.view) + " mode " + std::to_string(k.mode));
        EXPECT_EQ(cycle(k.view, k.mode), k.objects);
        EXPECT_EQ(cycle(k.view, k.mode), k.objects); // NULL_TAG starts it again
    }
}

TEST_F(NxViewObjectCycles, RefusalsNameTheirCauseAndLeaveTheObject)
{
    new_part("r.prt");
    model_view("TOP");
    const tag_t p = point(1, 2, 3);
    const struct {
        const char* view;
        int mode;
        tag_t object;
        int status;
    } refused[] = {
        {"TOP", 0, NULL_TAG, NX_status_bad_value},
        {"TOP", 5, NULL_TAG, NX_status_bad_value},
        {"SIDE", NX_VIEW_OBJECTS_VISIBLE, NULL_TAG, NX_VIEW_STATUS_NO_VIEW},
        {"TO P", NX_VIEW_OBJECTS_ERASED, NULL_TAG, NX_VIEW_STATUS_BAD_NAME},
        {"TOP", NX_VIEW_OBJECTS_ERASED, 999999, NX_status_bad_tag},
        {"TOP", NX_VIEW_OBJECTS_VISIBLE, 999999, NX_status_bad_tag},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.view) + " mode " + std::to_string(r.mode));
        tag_t t = r.object;
        EXPECT_EQ(uc6457(r.view, r.mode, &t), r.status);
        EXPECT_EQ(t, r.object);
    }
    EXPECT_EQ(uc6457("TOP", NX_VIEW_OBJECTS_VISIBLE, nullptr), NX_status_null_argument);
    tag_t t = p;
    EXPECT_EQ(uc6457(nullptr, NX_VIEW_OBJECTS_VISIBLE, &t), NX_status_null_argument);
    // p is the part's one object, so nothing follows it.
    EXPECT_EQ(uc6457("TOP", NX_VIEW_OBJECTS_VISIBLE, &t), 0);
    EXPECT_EQ(t, NULL_TAG); // the last object: the cycle ends
}

} // namespace
