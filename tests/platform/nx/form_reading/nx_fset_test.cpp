// Feature sets and the groups that own objects: a set's members are its parent features, kept
// by the part file (its loader refuses a member made after the set); the owning groups of an
// object; a group's own display; the components of a datum csys; the class interface's
// features of a part, by journal name, their children, containers and a set's members.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// Makes features as data, by kind name, through static helpers that keep no state. They work in
// the part made last, so a test calls new_part before them.
class NxFset : public Nx_Test {
protected:
    static tag_t feature(const char* kind, const std::vector<tag_t>& inputs = {},
                         const std::vector<tag_t>& objects = {})
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        // An empty vector is passed as a null pointer with count 0, since data() of an empty
        // vector may or may not be null.
        spec.inputs = inputs.empty() ? nullptr : inputs.data();
        spec.input_count = static_cast<int>(inputs.size());
        spec.objects = objects.empty() ? nullptr : objects.data();
        spec.object_count = static_cast<int>(objects.size());
        tag_t f = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &f), 0);
        return f;
    }

    // For sets that must succeed; the tests of refusals call nx_create_feature_set themselves to
    // see its status.
    static tag_t fset(const std::vector<tag_t>& members)
    {
        tag_t s = NULL_TAG;
        EXPECT_EQ(nx_create_feature_set(members.data(), static_cast<int>(members.size()), &s), 0);
        return s;
    }

    struct Relatives {
        std::vector<tag_t> parents, children;
    };
    // Copies both arrays into vectors before freeing them, so callers own nothing that needs
    // UF_free. A count of 0 gives an empty vector.
    static Relatives relatives(tag_t f)
    {
        int np = 0, nc = 0;
        tag_t *p = nullptr, *c = nullptr;
        EXPECT_EQ(UF_MODL_ask_feat_relatives(f, &np, &p, &nc, &c), 0);
        Relatives r{std::vector<tag_t>(p, p + np), std::vector<tag_t>(c, c + nc)};
        UF_free(p);
        UF_free(c);
        return r;
    }
};

TEST_F(NxFset, ASetsMembersAreItsParentsAndItIsTheirChild)
{
    new_part("sets.prt");
    const tag_t a = feature("BLOCK"), b = feature("CYLINDER");
    // A set is a feature too, so it can be a member of another: outer holds the block and inner,
    // and inner holds the cylinder.
    const tag_t inner = fset({b});
    const tag_t outer = fset({a, inner});
    // Members come back as parents in the order they were given, and only direct ones: the
    // cylinder is not listed for outer.
    EXPECT_EQ(relatives(outer).parents, (std::vector<tag_t>{a, inner}));
    EXPECT_EQ(relatives(outer).children, std::vector<tag_t>{});
    EXPECT_EQ(relatives(inner).children, std::vector<tag_t>{outer});
    EXPECT_EQ(relatives(a).children, std::vector<tag_t>{outer});
    char* kind = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_type(outer, &kind), 0);
    EXPECT_STREQ(kind, "FSET");
    UF_free(kind);
    // A set has no body, yet the query succeeds; the starting 7 shows that the NULL_TAG was
    // written by it.
    tag_t body = 7;
    ASSERT_EQ(UF_MODL_ask_feat_body(outer, &body), 0);
    EXPECT_EQ(body, NULL_TAG);
}

TEST_F(NxFset, ASetOfWhatIsNoFeatureOfThePartIsRefused)
{
    new_part("other.prt");
    // Made while other.prt is the work part. The next new_part moves work to sets.prt, so this tag
    // stays a valid feature but belongs to a different part from the sets tried below.
    const tag_t elsewhere = feature("BLOCK");
    new_part("sets.prt");
    const tag_t a = feature("BLOCK");
    // A live object of the right part that is not a feature. It is paired with the valid a, so one
    // bad member is enough to refuse the whole set.
    const tag_t p = point(0, 0, 0);
    struct Case {
        const char* what;
        std::vector<tag_t> members;
    } cases[] = {{"no member", {}},
                 {"a point", {a, p}},
                 {"a feature of another part", {elsewhere}},
                 {"a member twice", {a, a}},
                 {"a dead tag", {a, static_cast<tag_t>(999999)}}};
    for (const Case& c : cases) {
        tag_t s = 7;
        EXPECT_EQ(nx_create_feature_set(c.members.data(), static_cast<int>(c.members.size()), &s),
                  NX_status_bad_value)
            << c.what;
        EXPECT_EQ(s, NULL_TAG) << c.what;
    }
    // The member and the count are valid here, so the missing output is the only cause for
    // refusal.
    EXPECT_EQ(nx_create_feature_set(&a, 1, nullptr), NX_status_null_argument);
}

TEST_F(NxFset, TheGroupsThatOwnAnObjectInCreationOrder)
{
    new_part("groups.prt");
    const tag_t p = point(0, 0, 0), q = point(1, 0, 0);
    tag_t g1 = NULL_TAG, g2 = NULL_TAG;
    ASSERT_EQ(UF_GROUP_create_group(&p, 1, &g1), 0);
    // q is listed before p, so the order of members differs from the order of creation. The owners
    // of p must still be g1 and then g2, following when the groups were made.
    const tag_t both[2] = {q, p};
    ASSERT_EQ(UF_GROUP_create_group(both, 2, &g2), 0);
    // The last case asks about g1, an object that no group holds: that is a success with an empty
    // list, not an error.
    struct Case {
        tag_t object;
        std::vector<tag_t> owners;
    } cases[] = {{p, {g1, g2}}, {q, {g2}}, {g1, {}}};
    for (const Case& c : cases) {
        int n = -1;
        tag_t* owners = nullptr;
        ASSERT_EQ(UF_GROUP_ask_all_owning_groups(c.object, &n, &owners), 0);
        EXPECT_EQ(std::vector<tag_t>(owners, owners + n), c.owners);
        UF_free(owners);
        tag_t first = 7;
        ASSERT_EQ(UF_GROUP_ask_group_of_tag(c.object, &first), 0);
        // The single-owner query agrees with the front of the full list, so p gives g1, the
        // earlier of its two groups, and an object in no group gives NULL_TAG with status 0.
        EXPECT_EQ(first, c.owners.empty() ? NULL_TAG : c.owners.front());
    }
    int n = 0;
    tag_t* owners = nullptr;
    EXPECT_EQ(UF_GROUP_ask_all_owning_groups(static_cast<tag_t>(999999), &n, &owners),
              NX_status_bad_tag);
    EXPECT_EQ(UF_GROUP_ask_all_owning_groups(p, nullptr, &owners), NX_status_null_argument);
    tag_t first = NULL_TAG;
    EXPECT_EQ(UF_GROUP_ask_group_of_tag(static_cast<tag_t>(999999), &first), NX_status_bad_tag);
    ASSERT_EQ(nx_inject_faults("UF_GROUP_ask_all_owning_groups=ifail:947015@1"), 0);
    // The injected code must reach the caller unchanged, not mapped to one of the NX_status
    // values.
    EXPECT_EQ(UF_GROUP_ask_all_owning_groups(p, &n, &owners), 947015);
    nx_clear_faults();
}

TEST_F(NxFset, ADatumCsysGivesTheObjectsItMadeByKind)
{
    new_part("csys.prt");
    double origin[3] = {0, 0, 0}, rows[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), 0);
    const tag_t centre = point(0, 0, 0);
    // The point is passed before the csys, while the query returns the csys first and the point
    // second, so the components are told apart by what they are and not by their place in the
    // list.
    const tag_t f = feature(NX_FEATURE_DATUM_CSYS, {}, {centre, csys});
    tag_t c = NULL_TAG, o = NULL_TAG, axes[3] = {7, 7, 7}, planes[3] = {7, 7, 7};
    ASSERT_EQ(UF_MODL_ask_datum_csys_components(f, &c, &o, axes, planes), 0);
    EXPECT_EQ(c, csys);
    EXPECT_EQ(o, centre);
    // This feature was given no axes or planes, so those slots must be NULL_TAG; they started as 7
    // to show that they are written even then.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(axes[i], NULL_TAG);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(planes[i], NULL_TAG);
    const tag_t other = feature("BLOCK");
    EXPECT_EQ(UF_MODL_ask_datum_csys_components(other, &c, &o, axes, planes), NX_status_wrong_type);
    // c still held the csys from the earlier call, so NULL_TAG here shows that a refused query
    // clears it.
    EXPECT_EQ(c, NULL_TAG);
    EXPECT_EQ(UF_MODL_ask_datum_csys_components(static_cast<tag_t>(999999), &c, &o, axes, planes),
              NX_status_bad_tag);
    EXPECT_EQ(UF_MODL_ask_datum_csys_components(f, nullptr, &o, axes, planes),
              NX_status_null_argument);
}

TEST_F(NxFset, TheClassInterfaceListsAndFindsFeaturesAndASetsMembers)
{
    const tag_t part = new_part("classes.prt");
    const tag_t a = feature("BLOCK"), iset = feature("CIRCULAR_ISET");
    // The instance takes the iset as its input, which is what makes the iset its container further
    // down.
    const tag_t copy = feature("INSTANCE", {iset});
    const tag_t set = fset({a, copy});
    auto* p = dynamic_cast<NXOpen::Part*>(NXOpen::NXObjectManager::Get(part));
    ASSERT_NE(p, nullptr);
    NXOpen::Features::FeatureCollection* features = p->Features();
    std::vector<tag_t> listed;
    for (NXOpen::Features::Feature* f : features->GetFeatures()) listed.push_back(f->Tag());
    EXPECT_EQ(listed, (std::vector<tag_t>{a, iset, copy, set}));

    // The set was made last, so it is the last feature listed. Its journal name differs from its
    // feature name: substr(4) cuts off "FSET" and keeps the id in brackets, so "FSET(12)" would be
    // looked up as "FEATURE_SET(12)".
    const std::string name = features->GetFeatures().back()->GetFeatureName(); // "FSET(id)"
    ASSERT_EQ(name.rfind("FSET(", 0), 0u) << name;
    auto* group = dynamic_cast<NXOpen::Features::FeatureGroup*>(
        features->FindObject("FEATURE_SET" + name.substr(4)));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Tag(), set);
    std::vector<tag_t> members;
    for (NXOpen::Features::Feature* m : group->GetMembers()) members.push_back(m->Tag());
    EXPECT_EQ(members, (std::vector<tag_t>{a, copy}));

    NXOpen::Features::Feature* block = features->GetFeatures().front();
    // For a block the feature name itself is the key; only the set needs the other prefix.
    EXPECT_EQ(features->FindObject(block->GetFeatureName())->Tag(), a); // "BLOCK(id)"
    ASSERT_EQ(block->GetAllChildren().size(), 1u);
    EXPECT_EQ(block->GetAllChildren()[0]->Tag(), set);
    // Being a member of a set doesn't make the set a container: the block has the set as its child
    // but no container, while the instance has the iset.
    EXPECT_EQ(block->ContainerFeature(), nullptr);
    auto* instance = dynamic_cast<NXOpen::Features::Feature*>(NXOpen::NXObjectManager::Get(copy));
    ASSERT_NE(instance->ContainerFeature(), nullptr);
    EXPECT_EQ(instance->ContainerFeature()->Tag(), iset);

    // A failed lookup throws and does not return null, so reaching the line after the call is
    // itself a failure.
    for (const char* unknown : {"FEATURE_SET(999)", "FSET" /* no id */, "BLOCK(x)", ""}) {
        try {
            features->FindObject(unknown);
            ADD_FAILURE() << unknown << ": no exception";
        } catch (const NXOpen::NXException& e) {
            EXPECT_EQ(e.ErrorCode(), NX_status_not_found) << unknown;
        }
    }
    const std::string fault = "NXOpen::Features::FeatureGroup::GetMembers=ifail:" +
                              std::to_string(NX_status_kernel_failed) + "@1";
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
    try {
        // The result is dropped because only the exception matters; its code must be the one built
        // into the fault text above.
        group->GetMembers();
        ADD_FAILURE() << "no exception";
    } catch (const NXOpen::NXException& e) {
        EXPECT_EQ(e.ErrorCode(), NX_status_kernel_failed);
    }
    nx_clear_faults();
}

// The part's sets with their members' kinds and its groups' display, in creation order.
std::string describe(tag_t part)
{
    std::ostringstream out;
    // t is both the cursor and the result: it starts as NULL_TAG, each call moves it to the next
    // feature, and the loop ends on an error or when it is NULL_TAG again.
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &t) == 0 && t != NULL_TAG;) {
        char* kind = nullptr;
        UF_MODL_ask_feat_type(t, &kind);
        // Copied before the text is freed, with a null replaced first, since building a
        // std::string from a null pointer is undefined.
        const std::string k = kind != nullptr ? kind : "";
        UF_free(kind);
        if (k != "FSET") continue;
        int np = 0, nc = 0;
        tag_t *p = nullptr, *c = nullptr;
        UF_MODL_ask_feat_relatives(t, &np, &p, &nc, &c);
        out << "set of";
        for (int i = 0; i < np; ++i) {
            char* member = nullptr;
            UF_MODL_ask_feat_type(p[i], &member);
            // Prints the members' kinds, not their tags, so that the text can be compared between
            // processes.
            out << " " << (member != nullptr ? member : "");
            UF_free(member);
        }
        // The number of children: 1 for a set that lies inside another, 0 for the outermost.
        out << " held by " << nc << "\n";
        UF_free(p);
        UF_free(c);
    }
    for (tag_t g = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_group_type, &g) == 0 && g != NULL_TAG;) {
        UF_OBJ_disp_props_t d;
        UF_OBJ_ask_display_properties(g, &d);
        out << "group layer " << d.layer << " blank " << d.blank_status << "\n";
    }
    return out.str();
}

// Run by the save test in another process, under this suite's name, to describe the reopened part.
TEST(NxFsetChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxFset", describe);
}

TEST_F(NxFset, SetsAndGroupsAreSavedAndReopenInAnotherProcess)
{
    const tag_t part = new_part("kept.prt");
    const tag_t a = feature("BLOCK"), b = feature("CYLINDER");
    // The inner set is an argument of the outer one, so it is made first, and describe prints it
    // first: "set of BLOCK held by 1", then "set of CYLINDER FSET held by 0".
    fset({b, fset({a})});
    const tag_t p = point(0, 0, 0);
    tag_t g = NULL_TAG;
    ASSERT_EQ(UF_GROUP_create_group(&p, 1, &g), 0);
    // The layer and the blank status are set on the group, not on its point, so finding them after
    // the reopen shows that a group keeps a display of its own.
    ASSERT_EQ(UF_OBJ_set_layer(g, 12), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(g, UF_OBJ_BLANKED), 0);
    const std::string expected = describe(part);
    EXPECT_EQ(expected, "set of BLOCK held by 1\nset of CYLINDER FSET held by 0\n"
                        "group layer 12 blank 1\n");
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(nx_test::reopened_in_child("NxFsetChild", path("kept.prt"), path("child.txt")),
              expected);
}

TEST_F(NxFset, TheSeedLoadsAndASetOfALaterOrMissingFeatureIsRefused)
{
    const std::string good = quillon_test::read_all(std::string(QUILLON_FIXTURES) +
                                                    "/fuzz/nx_part_fuzz/feature_sets.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "sets.prt", &part, &message), 0)
        << message;
    EXPECT_EQ(describe(part), "set of BLOCK held by 1\nset of CYLINDER FSET held by 0\n"
                              "group layer 12 blank 1\n");
    // The outer set's record, which is entry 4 of the seed as the cases below show: 5 is made
    // after it and 6 is a point. Each case changes only the second input, so 2 stays a valid
    // member throughout.
    const std::string set_line = "kind=\"FSET\" inputs=2,3";
    struct Case {
        const char* what;
        std::string changed, message;
    } cases[] = {
        {"a member made after the set", "kind=\"FSET\" inputs=2,5", "names no earlier feature"},
        {"the set itself", "kind=\"FSET\" inputs=2,4", "names no object of the list"},
        {"a member twice", "kind=\"FSET\" inputs=2,2", "names no earlier feature"},
        {"a point", "kind=\"FSET\" inputs=2,6", "names no earlier feature"},
    };
    for (const Case& c : cases) {
        // Starts again from the good text each time, so a loader message can come only from the
        // one change made.
        std::string damaged = good;
        const size_t at = damaged.find(set_line);
        ASSERT_NE(at, std::string::npos) << c.what;
        damaged.replace(at, set_line.size(), c.changed);
        tag_t other = 7;
        EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "twin.prt", &other, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
}

} // namespace
