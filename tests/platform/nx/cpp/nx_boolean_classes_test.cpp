// The Boolean builder of the class interface: a 20 x 30 x 40 box inside a 100 mm cube
// intersected through a collector's body rule (24,000 mm3, one body the feature's entity and its
// faces' body), the operations and operands refused, a tool that misses, undo marks taking it all
// back, a feature's bodies, injected failures thrown.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"

#include <string>
#include <vector>

namespace {

using nx_class_test::as;
using nx_class_test::code_of;
using NXOpen::Features::BooleanBuilder;

// Makes a block in the work part and returns the tag of its body, not of the feature, because the
// Boolean operands and the volume checks need bodies. A failed call is recorded by EXPECT and the
// test runs on.
tag_t block(double x, double y, double z, const char* dx, const char* dy, const char* dz)
{
    double corner[3] = {x, y, z};
    // The UF call takes the edge lengths as writable char pointers, so the literals are copied
    // first. Each buffer holds 15 characters and the terminator; snprintf would cut a longer
    // length short.
    char a[16], b[16], c[16];
    std::snprintf(a, sizeof a, "%s", dx);
    std::snprintf(b, sizeof b, "%s", dy);
    std::snprintf(c, sizeof c, "%s", dz);
    char* lengths[3] = {a, b, c};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    return body;
}

// Asks the session anew on each call, so the answer follows a change of the work part in the
// middle of a test.
NXOpen::Part* work()
{
    return NXOpen::Session::GetSession()->Parts()->Work();
}

NXOpen::Body* body_of(tag_t tag)
{
    return as<NXOpen::Body>(tag);
}

// A builder set up as the section reader sets it: tolerance, operation, the target in the
// target list and the region select, the tools through a collector's dumb body rule.
BooleanBuilder* builder(const std::vector<tag_t>& targets, const std::vector<tag_t>& tools,
                        int operation = NX_BOOLEAN_INTERSECT)
{
    // Null asks for a builder of a new feature. The caller owns the matching Destroy call, also
    // when Commit was refused.
    BooleanBuilder* b = work()->Features()->CreateBooleanBuilderUsingCollector(nullptr);
    b->SetTolerance(0.01);
    b->SetOperation(operation);
    std::vector<NXOpen::TaggedObject*> region;
    // Each target goes into two places, the Targets list and the region select. An empty tag list
    // leaves both empty, which the refusal cases use.
    for (tag_t t : targets) {
        b->Targets()->Add(body_of(t));
        region.push_back(body_of(t));
    }
    b->BooleanRegionSelect()->AssignTargets(region);
    std::vector<NXOpen::Body*> tool_list;
    for (tag_t t : tools) tool_list.push_back(body_of(t));
    NXOpen::ScCollector* collector = work()->ScCollectors()->CreateCollector();
    collector->ReplaceRules({work()->ScRuleFactory()->CreateRuleBodyDumb(tool_list, true)}, false);
    b->SetToolBodyCollector(collector);
    return b;
}

// Counts the part's features by cycling from a null tag until the cycle gives null again. A
// nonzero status ends the count as well, so the number is useful for comparing before and after.
int features_of_part(tag_t part)
{
    int n = 0;
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &o) == 0 && o != NULL_TAG) ++n;
    return n;
}

class Nx_Boolean_Classes_Test : public Nx_Test {};

TEST_F(Nx_Boolean_Classes_Test, ABoxInsideTheCubeIntersectsIn24000)
{
    new_part("intersect.prt");
    const tag_t cube = block(0, 0, 0, "100", "100", "100");
    const tag_t box = block(10, 20, 30, "20", "30", "40");
    BooleanBuilder* b = builder({cube}, {box});
    EXPECT_DOUBLE_EQ(b->Tolerance(), 0.01);
    EXPECT_EQ(b->Operation(), NX_BOOLEAN_INTERSECT);
    // The region select was filled by AssignTargets, apart from the Targets list, so it is checked
    // for itself.
    EXPECT_EQ(b->BooleanRegionSelect()->Targets().size(), 1u);
    ASSERT_TRUE(b->Validate());
    NXOpen::NXObject* committed = b->Commit();
    ASSERT_NE(dynamic_cast<NXOpen::Features::BooleanFeature*>(committed), nullptr);
    // After the commit the list holds just the feature Commit returned, and it must be read before
    // the builder is destroyed.
    const std::vector<NXOpen::NXObject*> objects = b->GetCommittedObjects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0], committed);
    b->Destroy();
    // The feature belongs to the part, so it is still usable after its builder is gone.
    auto* feature = dynamic_cast<NXOpen::Features::Feature*>(committed);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->FeatureType(), NX_FEATURE_BOOLEAN);
    // rfind from position 0 can match only at the start, so this tests that the name begins with
    // the prefix, whatever follows the bracket.
    EXPECT_EQ(feature->GetFeatureName().rfind("INTERSECT(", 0), 0u);
    const std::vector<NXOpen::NXObject*> bodies = feature->GetEntities();
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_NE(dynamic_cast<NXOpen::Body*>(bodies[0]), nullptr);
    EXPECT_EQ(bodies[0]->Tag(), cube) << "the target keeps its object";
    // The box spans 10 to 30, 20 to 50 and 30 to 70, wholly inside the cube, so the common volume
    // is the box's own: 20 x 30 x 40 = 24000.
    EXPECT_NEAR(body_volume_mm3(cube), 24000, 1e-3);
    // The feature's faces belong to that body.
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_faces(committed->Tag(), &faces), 0);
    int count = 0;
    ASSERT_EQ(UF_MODL_ask_list_count(faces, &count), 0);
    // Without this an empty face list would skip the loop and the ownership check would pass on
    // nothing.
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        tag_t face = NULL_TAG, owner = NULL_TAG;
        ASSERT_EQ(UF_MODL_ask_list_item(faces, i, &face), 0);
        ASSERT_EQ(UF_MODL_ask_face_body(face, &owner), 0);
        EXPECT_EQ(owner, cube);
    }
    // The list was allocated for the caller, who must free it; deleting it does not touch the
    // faces themselves.
    UF_MODL_delete_list(&faces);
    int type = 0, subtype = 0;
    // A nonzero status means the tag no longer names a live object: the commit consumed the tool
    // body.
    EXPECT_NE(UF_OBJ_ask_type_and_subtype(box, &type, &subtype), 0) << "the tool used up";
    // An existing Boolean is not edited.
    EXPECT_EQ(code_of([&] {
                  work()->Features()->CreateBooleanBuilderUsingCollector(
                      dynamic_cast<NXOpen::Features::BooleanFeature*>(committed));
              }),
              NX_status_bad_value);
}

TEST_F(Nx_Boolean_Classes_Test, OtherOperationsAndOperandsAreRefusedAndMakeNothing)
{
    const tag_t part = new_part("refused.prt");
    const tag_t cube = block(0, 0, 0, "100", "100", "100");
    const tag_t box = block(10, 20, 30, "20", "30", "40");
    const tag_t second = block(50, 50, 50, "10", "10", "10");
    // Taken after the three blocks exist, so that any feature left behind by a refused commit
    // shows up as a difference at the end.
    const int features = features_of_part(part);
    const struct {
        const char* what;
        std::vector<tag_t> targets, tools;
        int operation;
        // What Validate is to answer. It looks at the operands, not at the operation: unite,
        // subtract and an unset operation pass it and are refused only by Commit.
        bool valid;
    } cases[] = {
        {"unite", {cube}, {box}, 1, true},
        {"subtract", {cube}, {box}, 2, true},
        {"no operation set", {cube}, {box}, -1, true},
        {"no target", {}, {box}, NX_BOOLEAN_INTERSECT, false},
        {"no tool", {cube}, {}, NX_BOOLEAN_INTERSECT, false},
        {"the target as its tool", {cube}, {cube}, NX_BOOLEAN_INTERSECT, false},
        {"two targets", {cube, second}, {box}, NX_BOOLEAN_INTERSECT, false},
        {"two tools", {cube}, {box, second}, NX_BOOLEAN_INTERSECT, false},
    };
    // Each row gets its own builder over the same bodies. That works only because a refused commit
    // leaves cube, box and second alive for the next row.
    for (const auto& k : cases) {
        BooleanBuilder* b = builder(k.targets, k.tools, k.operation);
        EXPECT_EQ(b->Validate(), k.valid) << k.what;
        EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_value) << k.what;
        EXPECT_TRUE(b->GetCommittedObjects().empty()) << k.what;
        b->Destroy();
    }
    // No collector at all.
    BooleanBuilder* b = work()->Features()->CreateBooleanBuilderUsingCollector(nullptr);
    b->SetOperation(NX_BOOLEAN_INTERSECT);
    b->Targets()->Add(body_of(cube));
    // Add answers false for a body already listed and for null instead of throwing, so the list
    // still holds the cube once.
    EXPECT_FALSE(b->Targets()->Add(body_of(cube))) << "once";
    EXPECT_FALSE(b->Targets()->Add(nullptr));
    EXPECT_FALSE(b->Validate());
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_value);
    b->Destroy();
    EXPECT_EQ(features_of_part(part), features);
    // 100 x 100 x 100 = 1e6, so none of the refused commits cut the cube.
    EXPECT_NEAR(body_volume_mm3(cube), 1e6, 1e-3);
    // A body of another part.
    const tag_t other_part = new_part("other.prt");
    // Both blocks land in the new part, which is the work part until it is switched back below.
    // They overlap from 5 to 10 on each axis, so a missed intersection cannot explain the later
    // refusal.
    const tag_t foreign = block(0, 0, 0, "10", "10", "10");
    const tag_t foreign_tool = block(5, 5, 5, "10", "10", "10");
    ASSERT_EQ(UF_ASSEM_set_work_part(part), 0);
    b = builder({cube}, {foreign});
    EXPECT_FALSE(b->Validate());
    b->Destroy();
    // A builder of the other part while it is not the work part: valid, not committed.
    b = as<NXOpen::Part>(other_part)->Features()->CreateBooleanBuilderUsingCollector(nullptr);
    b->SetOperation(NX_BOOLEAN_INTERSECT);
    b->Targets()->Add(body_of(foreign));
    // The collector and its rule come from the work part, while the builder and both bodies are
    // the other part's. Validate accepts this; Commit then fails on the work part alone.
    NXOpen::ScCollector* collector = work()->ScCollectors()->CreateCollector();
    collector->ReplaceRules(
        {work()->ScRuleFactory()->CreateRuleBodyDumb({body_of(foreign_tool)}, true)}, false);
    b->SetToolBodyCollector(collector);
    EXPECT_TRUE(b->Validate());
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_no_work_part);
    b->Destroy();
    EXPECT_NEAR(body_volume_mm3(foreign), 1000, 1e-6);
}

TEST_F(Nx_Boolean_Classes_Test, AToolThatMissesLeavesTheTargetAndUndoTakesItAllBack)
{
    const tag_t part = new_part("undo.prt");
    const tag_t cube = block(0, 0, 0, "100", "100", "100");
    // The tool starts at x = 300 and the cube ends at x = 100, so they share no volume.
    const tag_t far = block(300, 0, 0, "10", "10", "10");
    BooleanBuilder* b = builder({cube}, {far});
    // Validate does not compare the geometry: a tool that misses is valid and is found out only
    // when Commit tries the intersection.
    ASSERT_TRUE(b->Validate());
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_tool_outside);
    b->Destroy();
    EXPECT_NEAR(body_volume_mm3(cube), 1e6, 1e-3);
    EXPECT_NEAR(body_volume_mm3(far), 1000, 1e-6);
    // Under a mark: the intersection, then one undo gives the cube and the tool back.
    const int features = features_of_part(part);
    NXOpen::Session* s = NXOpen::Session::GetSession();
    // The visible mark comes before the box is made, so undoing to it removes the box as well as
    // the intersection.
    s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Box Section");
    const tag_t box = block(10, 20, 30, "20", "30", "40");
    // An invisible mark is not counted by UndoLastNVisibleMarks. Undoing one visible mark
    // therefore passes over this one and goes back to the mark before the box.
    s->SetUndoMark(NXOpen::Session::MarkVisibilityInvisible, "Intersect");
    b = builder({cube}, {box});
    b->Commit();
    b->Destroy();
    EXPECT_NEAR(body_volume_mm3(cube), 24000, 1e-3);
    EXPECT_EQ(s->UndoLastNVisibleMarks(1), 1);
    // The cube existed before the mark, so its tag is still good and its full volume is back.
    EXPECT_NEAR(body_volume_mm3(cube), 1e6, 1e-3);
    int type = 0, subtype = 0;
    EXPECT_NE(UF_OBJ_ask_type_and_subtype(box, &type, &subtype), 0) << "made after the mark";
    EXPECT_EQ(features_of_part(part), features);
}

TEST_F(Nx_Boolean_Classes_Test, InjectedFailuresAreThrown)
{
    new_part("faults.prt");
    const tag_t cube = block(0, 0, 0, "100", "100", "100");
    const tag_t box = block(10, 20, 30, "20", "30", "40");
    // Each call in turn fails; up to the commit nothing is made, after it the cube is cut.
    const struct {
        // The function named before the equals sign throws the number given after ifail.
        const char* fault;
        int code;
        double volume;
    } cases[] = {
        {"NXOpen::Features::BooleanBuilder::Validate=ifail:947003@1", 947003, 1e6},
        {"NXOpen::Features::BooleanBuilder::GetCommittedObjects=ifail:947004@1", 947004, 1e6},
        {"NXOpen::Builder::Commit=ifail:947005@1", 947005, 1e6},
        {"NXOpen::Features::Feature::GetEntities=ifail:947006@1", 947006, 24000},
    };
    // The order of the rows matters. The first three stop before the cut and leave the box for the
    // next builder; the last lets Commit run, which uses up the box, so no row could follow it.
    for (const auto& k : cases) {
        BooleanBuilder* b = builder({cube}, {box});
        ASSERT_EQ(nx_inject_faults(k.fault), 0);
        // The first throw leaves the lambda. With the fault in GetCommittedObjects, Validate
        // passes and Commit is never reached, so the volume stays 1e6; with the fault in
        // GetEntities, Commit has already cut the cube to 24000.
        const int code = code_of([&] {
            b->Validate();
            b->GetCommittedObjects();
            b->Commit();
            for (NXOpen::Features::Feature* f : work()->Features()->GetFeatures()) f->GetEntities();
        });
        // Cleared before the checks, so that no fault can reach the volume query or the next row's
        // builder.
        nx_clear_faults();
        EXPECT_EQ(code, k.code) << k.fault;
        EXPECT_NEAR(body_volume_mm3(cube), k.volume, 1e-3) << k.fault;
        b->Destroy();
    }
    // A failed ASSERT in here returns from the lambda only, not from the test. The creator itself
    // throws, so there is no builder to destroy.
    EXPECT_EQ(code_of([&] {
                  ASSERT_EQ(nx_inject_faults("NXOpen::Features::FeatureCollection::"
                                             "CreateBooleanBuilderUsingCollector=ifail:947007@1"),
                            0);
                  work()->Features()->CreateBooleanBuilderUsingCollector(nullptr);
              }),
              947007);
    nx_clear_faults();
}

} // namespace
