// What the work view shows, listed at once: shown layers only, blanked objects left out, other
// parts' objects never listed, no work view object refused; and the part an object is in.
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"

#include <algorithm>
#include <vector>

namespace {

// Listing in one call replaces the tag-by-tag cycle: the call allocates two arrays, which the
// helper turns into a vector and releases.
class Nx_Visible_Objects_Test : public Nx_Test {
protected:
    // Making the view is not enough: the layout's fourth argument turns it into the work view,
    // which a NULL_TAG view then stands for.
    tag_t work_view(std::vector<int> layers)
    {
        Nx_Model_View_Spec spec;
        spec.name = "SHOWN";
        spec.layers = layers.empty() ? nullptr : layers.data();
        spec.layer_count = static_cast<int>(layers.size());
        tag_t view = NULL_TAG, layout = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        EXPECT_EQ(nx_create_layout("L1", &view, 1, view, &layout), 0);
        return view;
    }
    std::vector<tag_t> visible(tag_t view, int* clipped_count = nullptr)
    {
        int n = -1, nc = -1;
        tag_t *v = nullptr, *c = nullptr;
        EXPECT_EQ(UF_VIEW_ask_visible_objects(view, &n, &v, &nc, &c), 0);
        // If the call fails, n may still be -1, and the maximum turns that into an empty range.
        // The copy has to be made before the arrays are freed.
        std::vector<tag_t> out(v, v + std::max(n, 0));
        if (clipped_count != nullptr) *clipped_count = nc;
        UF_free(v);
        UF_free(c);
        return out;
    }
};

TEST_F(Nx_Visible_Objects_Test, TheWorkViewListsShownLayersLessBlankedObjects)
{
    new_part("views.prt");
    const tag_t on_one = point(0, 0, 0), on_two = point(1, 0, 0), blanked = point(2, 0, 0);
    ASSERT_EQ(UF_OBJ_set_layer(on_two, 2), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(blanked, UF_OBJ_BLANKED), 0);
    const tag_t view = work_view({1});
    int clipped = -1;
    // The point on layer 2 and the blanked one are both left out, for different reasons. Asking by
    // NULL_TAG and by the view's own tag must agree.
    EXPECT_EQ(visible(NULL_TAG, &clipped), std::vector<tag_t>{on_one});
    EXPECT_EQ(clipped, 0);
    EXPECT_EQ(visible(view), std::vector<tag_t>{on_one});
    ASSERT_EQ(UF_OBJ_set_blank_status(blanked, UF_OBJ_NOT_BLANKED), 0);
    // Unblanking takes effect on the next listing without touching the view.
    EXPECT_EQ(visible(view), (std::vector<tag_t>{on_one, blanked}));
}

TEST_F(Nx_Visible_Objects_Test, NoWorkViewObjectOrAViewThatIsNoneIsRefused)
{
    new_part("views.prt");
    const tag_t p = point(0, 0, 0);
    // Non-zero starting counts show that the refused call clears its output.
    int n = 5, nc = 5;
    tag_t *v = nullptr, *c = nullptr;
    EXPECT_EQ(UF_VIEW_ask_visible_objects(NULL_TAG, &n, &v, &nc, &c), NX_status_not_found);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(v, nullptr);
    // A point is reported as a bad tag here, where UF_VIEW_cycle_objects answers wrong type.
    EXPECT_EQ(UF_VIEW_ask_visible_objects(p, &n, &v, &nc, &c), NX_status_bad_tag);
    EXPECT_EQ(UF_VIEW_ask_visible_objects(NULL_TAG, nullptr, &v, &nc, &c), NX_status_null_argument);
}

TEST_F(Nx_Visible_Objects_Test, TheOwningPartIsThePartTheObjectWasMadeIn)
{
    const tag_t first_part = new_part("first.prt");
    const tag_t p = point(0, 0, 0);
    const tag_t second = new_part("second.prt");
    const tag_t q = point(0, 0, 0);
    tag_t owner = NULL_TAG;
    // The second part is the current one by now, so the answer has to come from the object and not
    // from the work part.
    EXPECT_EQ(UF_OBJ_ask_owning_part(p, &owner), 0);
    EXPECT_EQ(owner, first_part);
    EXPECT_EQ(UF_OBJ_ask_owning_part(q, &owner), 0);
    EXPECT_EQ(owner, second);
    EXPECT_EQ(UF_OBJ_ask_owning_part(static_cast<tag_t>(999999), &owner), NX_status_bad_tag);
    // The owner still held the second part, so the failed call must have reset it.
    EXPECT_EQ(owner, NULL_TAG);
    // The second part's work view lists nothing of the first.
    const tag_t view = work_view({});
    EXPECT_EQ(visible(view), std::vector<tag_t>{q});
    (void)view;
}

} // namespace
