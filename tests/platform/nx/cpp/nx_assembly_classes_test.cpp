// The assembly classes: the root component (none without components), its children in
// instance order with their display names, blanking an occurrence (its contents go from the
// work view with it), hiding one in the work view only, the properties builder recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using namespace nx_test;

// Tests work on two handles to the same part: the pointer open_top returns for the class
// interface, and top_ for the UF calls. top_ is set by open_top, so a test must call that first.
class NxAssemblyClasses : public Nx_Test {
protected:
    // top.prt: S1 and S2 of shape.prt (one block each), a work view showing layer 1.
    NXOpen::Part* open_top()
    {
        const std::string solid = block_solid_record(path("source.prt"));
        EXPECT_FALSE(solid.empty());
        // Both files must be written before the open, since top.prt names shape.prt as its
        // component twice. The two instances share one part and differ in name and, for S2, in the
        // position 50,0,0.
        write_text(path("shape.prt"), part_file("shape", 2, {solid}));
        write_text(path("top.prt"),
                   part_file("top", 5,
                             {component(1, "shape.prt", "", "S1"),
                              component(2, "shape.prt", "", "S2", "50,0,0"),
                              "modelview id=3 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
                              "name of=@3 text=\"TOP\"", "layout id=4 views=3 work=@3 current=1",
                              "name of=@4 text=\"L1\""}));
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path("top.prt").c_str(), &top_, &status), 0) << nx_last_load_error();
        // EXPECT does not leave the function on a failed open, so the load status is freed on
        // either outcome.
        UF_PART_free_load_status(&status);
        return NXOpen::Session::GetSession()->Parts()->Display();
    }

    std::vector<tag_t> visible()
    {
        int n = 0, clipped_n = 0;
        tag_t *shown = nullptr, *clipped = nullptr;
        EXPECT_EQ(UF_VIEW_ask_visible_objects(NULL_TAG, &n, &shown, &clipped_n, &clipped), 0);
        // The tags are copied out before the array is freed. With a count of 0 and a null pointer
        // the range is empty, so an empty view gives an empty vector.
        std::vector<tag_t> out(shown, shown + n);
        UF_free(shown);
        UF_free(clipped);
        return out;
    }

    // The occurrence and the body occurrence below it that the work view shows.
    int shown_of(const std::vector<tag_t>& shown, tag_t occurrence)
    {
        // The result is 2 when both the occurrence and its one body are shown and 0 when both are
        // gone; 1 would mean that they had been treated differently. Bodies count by their direct
        // part occurrence, so deeper levels are not included.
        int n = 0;
        for (tag_t t : shown)
            if (t == occurrence || (UF_ASSEM_is_occurrence(t) && t != occurrence &&
                                    UF_ASSEM_ask_part_occurrence(t) == occurrence))
                ++n;
        return n;
    }

    tag_t top_ = NULL_TAG;
};

TEST_F(NxAssemblyClasses, APartWithoutComponentsHasNoRootComponent)
{
    new_part("plain.prt");
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    ASSERT_NE(part, nullptr);
    // The assembly object can be used even in a part without components; it is the root that is
    // null, so callers have to test it before asking for children.
    EXPECT_EQ(part->ComponentAssembly()->RootComponent(), nullptr);
}

TEST_F(NxAssemblyClasses, TheRootsChildrenComeInInstanceOrder)
{
    NXOpen::Part* top = open_top();
    ASSERT_NE(top, nullptr);
    NXOpen::Assemblies::Component* root = top->ComponentAssembly()->RootComponent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Tag(), UF_ASSEM_ask_root_part_occ(top_));
    EXPECT_EQ(root->DisplayName(), "top");
    const std::vector<NXOpen::Assemblies::Component*> children = root->GetChildren();
    ASSERT_EQ(children.size(), 2u);
    // Name is the instance's own name, which tells S1 from S2, while DisplayName is that of the
    // part, "shape" here and "top" for the root.
    EXPECT_EQ(children[0]->Name(), "S1");
    EXPECT_EQ(children[1]->Name(), "S2");
    EXPECT_EQ(children[1]->DisplayName(), "shape");
    // shape.prt has no components of its own, and a leaf gives an empty list.
    EXPECT_TRUE(children[0]->GetChildren().empty());
}

TEST_F(NxAssemblyClasses, ABlankedOccurrenceTakesItsBodyFromTheView)
{
    NXOpen::Part* top = open_top();
    const std::vector<tag_t> occ = children_of(UF_ASSEM_ask_root_part_occ(top_));
    ASSERT_EQ(occ.size(), 2u);
    // The count of 2 is checked first, so that the 0 after blanking shows a change and not an
    // occurrence that was never visible.
    ASSERT_EQ(shown_of(visible(), occ[0]), 2) << "the occurrence and its body";
    auto* s1 = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(occ[0]));
    NXOpen::Session::GetSession()->DisplayManager()->BlankObjects({s1});
    // The journal is cleared after the blanking, so the search below can match just what is
    // recorded from here on.
    nx_journal_clear();
    top->ModelingViews()->WorkView()->FitAfterShowOrHide(1);
    EXPECT_NE(nx_journal_text().find("NXOpen::ModelingView::FitAfterShowOrHide(view="),
              std::string::npos);
    const std::vector<tag_t> shown = visible();
    EXPECT_EQ(shown_of(shown, occ[0]), 0);
    // S2 comes from the same part as S1; that it still counts 2 shows that blanking acts on the
    // occurrence and not on the shared body in shape.prt.
    EXPECT_EQ(shown_of(shown, occ[1]), 2);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(occ[0], &props), 0);
    EXPECT_EQ(props.blank_status, UF_OBJ_BLANKED);
}

// Hiding and blanking look alike in the visible list, where the count falls from 2 to 0. They
// differ in the display properties: the hidden occurrence stays UF_OBJ_NOT_BLANKED.
TEST_F(NxAssemblyClasses, AHiddenComponentLeavesTheWorkViewUnblanked)
{
    NXOpen::Part* top = open_top();
    const std::vector<tag_t> occ = children_of(UF_ASSEM_ask_root_part_occ(top_));
    auto* s2 = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(occ[1]));
    NXOpen::Assemblies::HideComponentBuilder* builder =
        top->AssemblyManager()->CreateHideComponentBuilder();
    builder->Components()->Add(s2);
    // A successful commit returns null, so the return value cannot serve as a sign of failure;
    // failure comes as an exception.
    EXPECT_EQ(builder->Commit(), nullptr);
    builder->Destroy();
    const std::vector<tag_t> shown = visible();
    EXPECT_EQ(shown_of(shown, occ[1]), 0);
    EXPECT_EQ(shown_of(shown, occ[0]), 2);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(occ[1], &props), 0);
    EXPECT_EQ(props.blank_status, UF_OBJ_NOT_BLANKED);
    // A tag that is no part occurrence is refused at the commit, nothing hidden.
    builder = top->AssemblyManager()->CreateHideComponentBuilder();
    // top_ is the tag of the part itself. Add takes it without complaint, so the check falls to
    // Commit, and the builder still has to be destroyed after the throw.
    builder->Components()->Add(dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(top_)));
    EXPECT_THROW(builder->Commit(), NXOpen::NXException);
    builder->Destroy();
}

TEST_F(NxAssemblyClasses, ThePropertiesBuilderKeepsTheSpecificColourSwitch)
{
    NXOpen::Part* top = open_top();
    const std::vector<tag_t> occ = children_of(UF_ASSEM_ask_root_part_occ(top_));
    auto* s1 = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(occ[0]));
    NXOpen::Assemblies::AssembliesGeneralPropertiesBuilder* builder =
        top->PropertiesManager()->CreateAssembliesGeneralPropertiesBuilder({s1});
    EXPECT_FALSE(builder->SpecificColor());
    builder->SetSpecificColor(true);
    EXPECT_TRUE(builder->SpecificColor());
    // The builder gives back the objects it was created with, and setting the switch does not
    // alter them.
    EXPECT_EQ(builder->Objects(), std::vector<NXOpen::NXObject*>{s1});
    // Left undestroyed, as the colouring pass leaves it: the session keeps it.
    auto* point_object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(top_));
    // Here the wrong kind of object is refused when the builder is created, unlike the hide
    // builder, which refuses at its commit; no builder comes back to be destroyed.
    EXPECT_THROW(top->PropertiesManager()->CreateAssembliesGeneralPropertiesBuilder({point_object}),
                 NXOpen::NXException)
        << "only components";
}

} // namespace
