// A feature through the class interface: the manager hands out a Features::Feature with its
// feature name, type and object name; a deleted feature's tag throws NXException; an injected
// failure of a method throws with that code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_history.h"
#include "tests/platform/nx/features/nx_boolean_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using namespace nx_boolean_test;

class NxFeatureClasses : public Nx_Test {};

NXOpen::Features::Feature* feature_object(tag_t tag)
{
    return dynamic_cast<NXOpen::Features::Feature*>(NXOpen::NXObjectManager::Get(tag));
}

TEST_F(NxFeatureClasses, AFeatureAnswersItsNamesAndTypeUntilItIsDeleted)
{
    new_part("classes.prt");
    const Block_Less_Cylinders m = block_less_cylinders({50});
    struct Case {
        size_t feature;
        const char* type;
        const char* name; // before the id in parentheses: a Boolean is named after its operation
    } cases[] = {{0, "BLOCK", "BLOCK"}, {1, "CYLINDER", "CYLINDER"}, {2, "META", "SUBTRACT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const tag_t tag = m.features[c.feature];
        NXOpen::Features::Feature* f = feature_object(tag);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Tag(), tag);
        char* name = nullptr;
        ASSERT_EQ(UF_MODL_ask_feat_name(tag, &name), 0);
        EXPECT_EQ(f->GetFeatureName(), name);
        EXPECT_EQ(f->GetFeatureName().rfind(std::string(c.name) + "(", 0), 0u);
        UF_free(name);
        EXPECT_EQ(f->FeatureType(), c.type);
        EXPECT_EQ(f->Name(), ""); // no object name given
    }
    // An object name is the feature's name too.
    NXOpen::Features::Feature* block = feature_object(m.features[0]);
    block->SetName("Convergent body 1");
    EXPECT_EQ(block->Name(), "Convergent body 1");
    EXPECT_EQ(block->GetFeatureName(), "Convergent body 1");
    EXPECT_EQ(block->FeatureType(), "BLOCK");

    // A method's injected failure throws with its code.
    const std::string fault =
        "NXOpen::Features::Feature::FeatureType=ifail:" + std::to_string(NX_status_kernel_failed) +
        "@1";
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
    try {
        block->FeatureType();
        ADD_FAILURE() << "no exception";
    } catch (const NXOpen::NXException& e) {
        EXPECT_EQ(e.ErrorCode(), NX_status_kernel_failed);
    }
    nx_clear_faults();

    // Deleted: the tag is dead, and the manager says so.
    NXOpen::Features::Feature* boolean = feature_object(m.features[2]);
    ASSERT_EQ(delete_features({m.features[2]}), 0);
    try {
        NXOpen::NXObjectManager::Get(m.features[2]);
        ADD_FAILURE() << "no exception";
    } catch (const NXOpen::NXException& e) {
        EXPECT_EQ(e.ErrorCode(), NX_status_bad_tag);
    }
    // A Feature kept from before answers the dead tag by throwing too.
    try {
        boolean->GetFeatureName();
        ADD_FAILURE() << "no exception";
    } catch (const NXOpen::NXException& e) {
        EXPECT_EQ(e.ErrorCode(), NX_status_bad_tag);
    }
}

} // namespace
