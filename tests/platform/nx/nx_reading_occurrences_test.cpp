// The reader's classes and counts on an assembly: a body occurrence's prototype and owning
// component, the component's name and layer option, and the faces of an occurrence.
#include "tests/platform/nx/nx_assembly_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"

#include <string>
#include <vector>

using namespace nx_test;

namespace {

class Nx_Reading_Occurrences_Test : public Nx_Test {
protected:
    // a.prt with one component B1 of b.prt, which holds one block; a opened.
    tag_t open_assembly()
    {
        const std::string solid = block_solid_record(path("shape.prt"));
        EXPECT_FALSE(solid.empty());
        write_text(path("b.prt"), part_file("b", 2, {solid}));
        write_text(path("a.prt"), part_file("a", 2, {component(1, "b.prt", "MODEL", "B1")}));
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path("a.prt").c_str(), &part, &status), 0);
        UF_PART_free_load_status(&status);
        return part;
    }
};

TEST_F(Nx_Reading_Occurrences_Test, ABodyOccurrenceNamesItsPrototypeAndComponent)
{
    const tag_t a = open_assembly();
    ASSERT_NE(a, NULL_TAG);
    const tag_t b = UF_PART_ask_part_tag(path("b.prt").c_str());
    const std::vector<tag_t> prototypes = objects_of_type(b, UF_solid_type);
    const std::vector<tag_t> occurrences = objects_of_type(a, UF_solid_type);
    ASSERT_EQ(prototypes.size(), 1u);
    ASSERT_EQ(occurrences.size(), 1u);
    auto* body = dynamic_cast<NXOpen::Body*>(NXOpen::NXObjectManager::Get(occurrences[0]));
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsOccurrence());
    ASSERT_NE(body->Prototype(), nullptr);
    EXPECT_EQ(body->Prototype()->Tag(), prototypes[0]);
    NXOpen::Assemblies::Component* owner = body->OwningComponent();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->Tag(), children_of(UF_ASSEM_ask_root_part_occ(a))[0]);
    EXPECT_EQ(owner->DisplayName(), "b");
    EXPECT_EQ(owner->GetLayerOption(), 1); // the component record's layer
    // The occurrence counts its prototype's faces.
    int flag = -1, count = 0;
    uf6546(&occurrences[0], &flag, &count);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(count, 6);
    // The manager gives the part occurrence its class.
    EXPECT_NE(
        dynamic_cast<NXOpen::Assemblies::Component*>(NXOpen::NXObjectManager::Get(owner->Tag())),
        nullptr);
}

TEST_F(Nx_Reading_Occurrences_Test, ALinkToAPartNotLoadedIsBrokenAndNamesNoSource)
{
    const std::string solid = block_solid_record(path("shape.prt"));
    write_text(path("w.prt"),
               part_file("w", 3,
                         {solid, "feature id=2 kind=\"LINKED_BODY\" inputs= parameters= "
                                 "objects= body=@1 link=\"elsewhere:5\""}));
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("w.prt").c_str(), &part, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    const std::vector<tag_t> features = objects_of_type(part, UF_feature_type);
    ASSERT_EQ(features.size(), 1u);
    tag_t source = 1;
    EXPECT_EQ(UF_WAVE_ask_link_source(features[0], 1, &source), NX_status_not_found);
    EXPECT_EQ(source, NULL_TAG);
    logical broken = 0;
    ASSERT_EQ(UF_WAVE_is_link_broken(features[0], &broken), 0);
    EXPECT_EQ(broken, 1);
}

TEST_F(Nx_Reading_Occurrences_Test, ABodyOccurrenceIsOfItsPrototypesBodyType)
{
    const tag_t a = open_assembly();
    ASSERT_NE(a, NULL_TAG);
    const std::vector<tag_t> occurrences = objects_of_type(a, UF_solid_type);
    ASSERT_EQ(occurrences.size(), 1u);
    int type = 0;
    ASSERT_EQ(UF_MODL_ask_body_type(occurrences[0], &type), 0);
    EXPECT_EQ(type, NX_BODY_TYPE_SOLID);
    // Its prototype's part closed: the occurrence stands for nothing that can be asked.
    const tag_t b = UF_PART_ask_part_tag(path("b.prt").c_str());
    ASSERT_EQ(UF_PART_close(b, 0, 1), 0);
    EXPECT_NE(UF_MODL_ask_body_type(occurrences[0], &type), 0);
}

} // namespace
