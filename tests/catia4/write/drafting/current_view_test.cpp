// The current view: the registry check, the marks a switch leaves in the
// Index entries, view_display over erased entities, and many drawings' views.
#include "catia4/write/drafting/drafting_codes.h"
#include "gco/drafting/drafting_visibility.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;

class CurrentView : public DraftingTest {
protected:
    static std::pair<int, int> mark(int32_t view)
    {
        const Bytes e = entry_of(view);
        return {e[4], e[5]};
    }
};

TEST_F(CurrentView, AnElementThatIsNotARegisteredViewIsRefused)
{
    open();
    const Made a = new_view();
    const int32_t point = append_element(1);
    for (int32_t element : {point, int32_t(0), int32_t(-5), int32_t(999999)}) {
        int status = 0;
        set_current_view_catia(&element, &status);
        EXPECT_EQ(status, CATIA_NOT_A_VIEW) << element;
        EXPECT_EQ(catia_output_model.current_view_element, a.view);
        EXPECT_EQ(catia_output_model.current_view_number, a.plane);
    }
}

TEST_F(CurrentView, ASwitchMarksTheNewViewAndClearsTheOld)
{
    open();
    const Made a = new_view(), b = new_view();
    EXPECT_EQ(mark(a.view), std::make_pair(30, 0));
    EXPECT_EQ(mark(b.view), std::make_pair(30, 128));
    int status = -1;
    set_current_view_catia(&a.view, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(mark(a.view), std::make_pair(30, 128));
    EXPECT_EQ(mark(b.view), std::make_pair(30, 0));
    EXPECT_EQ(catia_output_model.current_view_number, a.plane);
    EXPECT_EQ(catia_output_model.current_view_entry, int32_t(be32(record_at(a.view), 0)));
    // Again: nothing visible changes.
    set_current_view_catia(&a.view, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(mark(a.view), std::make_pair(30, 128));
    // Bytes 6-7 (the plane) are left as they were.
    EXPECT_EQ(be16(entry_of(a.view), 6), a.plane);
}

TEST_F(CurrentView, ViewDisplayLeavesElementsAsTheyAreAndItsLastViewCurrent)
{
    open();
    Block block;
    const int drawing = block.add(GCO_DRAWING, make_drawing("SHEET", 1, {}));
    const int v1 = block.add(GCO_VIEW, make_view("A", 11), 'd');
    const int v2 = block.add(GCO_VIEW, make_view("B", 12), 'd');
    const int32_t element = append_element(1);
    const int line = block.add(GCO_POINT, std::calloc(1, sizeof(GCO_Point)));
    block.slots()[line].tg_id = element;
    // View B erases the point: a mask of the first 8 ids with the point's bit off.
    unsigned char bits[2] = {static_cast<unsigned char>(0xFF & ~(0x80 >> line)), 0xFF};
    GCO_Attributes* mask = create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_MASK_CODE,
                                             ATTR_KNOWN, "VIEW ENT VIS BITMASK", 'i', 2, 8, bits);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(is_ent_erased_in_view(mask, line), 1);
    block.slots()[v2].attributes = mask;
    const Made a = new_view(), b = new_view();
    const Made d = new_view();
    std::vector<Drawing_View_Entry> table = {
        {drawing, 1, d.plane, d.view}, {v1, 11, a.plane, a.view}, {v2, 12, b.plane, b.view}};
    const Bytes before = entry_of(element);
    EXPECT_EQ(view_display(1, block.slots(), table.data(), 2, block.count()), 0);
    EXPECT_EQ(entry_of(element), before);
    EXPECT_EQ(catia_output_model.current_view_element, b.view);
    EXPECT_EQ(mark(b.view), std::make_pair(30, 128));
    EXPECT_EQ(mark(d.view), std::make_pair(30, 0));

    // A view that is not registered stops the walk with its status.
    table[1].view_element = element;
    EXPECT_EQ(view_display(1, block.slots(), table.data(), 2, block.count()), CATIA_NOT_A_VIEW);
    EXPECT_NE(captured().find("ERROR : 5014 changing view in view_display"), std::string::npos);
}

TEST_F(CurrentView, NinetyOneViewDrawingsRegisterAndSwitchEveryView)
{
    open();
    // The registry starts with room for 256 pairs; each drawing brings a
    // draft main view, a draft view and its view.
    std::vector<int32_t> views;
    for (int i = 0; i < 90 * 3; ++i) {
        const Made m = new_view();
        ASSERT_EQ(m.status, 0) << i;
        views.push_back(m.view);
    }
    EXPECT_GT(catia_output_model.view_pairs, 256);
    for (int32_t v : views) {
        int status = -1;
        set_current_view_catia(&v, &status);
        ASSERT_EQ(status, 0) << v;
        EXPECT_EQ(catia_output_model.current_view_element, v);
    }
}

} // namespace
