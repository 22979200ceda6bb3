// Feature sets as a history reader asks them, on a plate 100 x 100 x 20 with holes of diameter
// 10: an instance set's members in order, the set of a member and the names members answer; mirror
// sets made by the fixture, their mirrored features and members; the sets of a member; what is
// refused; the journal and an injected failure; the sets saved and reopened in another process,
// and the checked loader refusing damaged set records.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_face_features.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using nx_test::objects_of_type;

// Drops const for calls that take their strings as char*. The tests pass literals through it, so
// use it just for arguments the call reads: writing to a literal is undefined behaviour.
char* text(const char* s)
{
    return const_cast<char*>(s);
}

// Copies the name into a std::string and then frees the call's own buffer. A failed query gives
// "?", so a comparison fails with something readable instead of building a string from null.
std::string name_of(tag_t feature)
{
    char* name = nullptr;
    if (UF_MODL_ask_feat_name(feature, &name) != 0 || name == nullptr) return "?";
    std::string n = name;
    UF_free(name);
    return n;
}

// The items of an NX list, the list deleted.
std::vector<tag_t> items_of(uf_list_p_t list)
{
    std::vector<tag_t> items;
    int count = 0;
    // A null list gives an empty vector, so the list of a refused query can be passed here as it
    // is.
    if (list == nullptr || UF_MODL_ask_list_count(list, &count) != 0) return items;
    for (int i = 0; i < count; ++i) {
        tag_t t = NULL_TAG;
        if (UF_MODL_ask_list_item(list, i, &t) == 0) items.push_back(t);
    }
    // The parameter is a copy of the caller's pointer, so the caller's own pointer is not reset.
    // Treat that list as gone once this returns.
    UF_MODL_delete_list(&list);
    return items;
}

// A call's handed-out tags as a vector (the array freed); {} with status -1 stands for a failure.
struct Tags {
    int status = -1;
    std::vector<tag_t> tags;
};

// Works for the three array queries because they share one signature. On a refusal the status is
// kept and tags stays empty, so a caller who looks at tags alone sees "none" for both cases; check
// status where the difference matters.
Tags tags_of(int (*ask)(tag_t, tag_t**, int*), tag_t of)
{
    Tags t;
    tag_t* array = nullptr;
    int count = -1;
    t.status = ask(of, &array, &count);
    if (t.status == 0) {
        t.tags.assign(array, array + count);
        if (count == 0) {
            EXPECT_EQ(array, nullptr) << "none: no array";
        }
    }
    UF_free(array);
    return t;
}

// The number in a name's "(n)" after the text before it.
int number_after(const std::string& name, const std::string& before)
{
    const size_t at = name.find(before);
    // stoi stops at the first character that is no digit: with before "INSTANCE[0](" the name
    // "INSTANCE[0](35)/CYLINDER(21)" gives 35. A missing before gives -1, which the callers'
    // greater-than checks turn into a failure.
    return at == std::string::npos ? -1 : std::stoi(name.substr(at + before.size()));
}

// Supplies the tests with a plate, holes drilled through it and instance sets about its centre, on
// top of the session set-up inherited from Nx_Test. The helpers take plain C++ vectors and keep
// the NX lists made from them until the test ends.
class NxFeatureSets : public Nx_Test {
protected:
    // These hold the plate made last: a second make_plate call overwrites both tags, so a test
    // that needs the first plate afterwards must copy them before.
    tag_t plate_feature = NULL_TAG, plate = NULL_TAG;

    // x shifts the corner, so make_plate(300) gives a separate body from x = 300 to 400. A failed
    // ASSERT returns from this helper alone; the test is marked failed but goes on running.
    void make_plate(double x = 0)
    {
        double corner[3] = {x, 0, 0};
        char* lengths[3] = {text("100"), text("100"), text("20")};
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &plate_feature), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(plate_feature, &plate), 0);
    }

    // A hole of diameter 10 through the plate at (x, y).
    tag_t hole(double x, double y)
    {
        // The cylinder starts at z = -5 and is 30 high, so it runs to z = 25 and passes both faces
        // of the plate (0 and 20). Ending exactly on a face would leave coincident faces for the
        // subtraction.
        double origin[3] = {x, y, -5}, up[3] = {0, 0, 1};
        tag_t f = NULL_TAG;
        // EXPECT and not ASSERT, since an ASSERT cannot be used in a function that returns a
        // value. On failure the test carries on with whatever tag the call left.
        EXPECT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, origin, text("30"), text("10"), up, &f), 0);
        return f;
    }

    // The fixture owns the returned list and deletes it in TearDown. Do not hand it to items_of,
    // which deletes its argument and would cause a second deletion.
    uf_list_p_t list_of(const std::vector<tag_t>& items)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        for (tag_t t : items) EXPECT_EQ(UF_MODL_put_list_item(list, t), 0);
        lists_.push_back(list);
        return list;
    }

    // number places about the plate's centre, 360 / number degrees apart.
    tag_t circular(const std::vector<tag_t>& items, const char* number, const char* angle)
    {
        // The axis is the vertical through (50, 50). A hole at (80, 50) with number 3 and angle
        // 120 gets copies near (35, 76) and (35, 24); with 2 and 180 its copy lands at (20, 50).
        double origin[3] = {50, 50, 0}, axis[3] = {0, 0, 1};
        tag_t set = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_circular_iset(NX_ISET_METHOD_GENERAL, origin, axis, text(number),
                                               text(angle), list_of(items), &set),
                  0);
        return set;
    }

    // The members in the set's own order, the original place first. The list the query hands out
    // is deleted by items_of, so nothing is left for the caller to free.
    std::vector<tag_t> instances_of(tag_t set)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_instance(set, &list), 0);
        return items_of(list);
    }

    void TearDown() override
    {
        // The base TearDown does not run by itself once overridden, so it is called here, after
        // the fixture's own lists are deleted.
        for (uf_list_p_t l : lists_) UF_MODL_delete_list(&l);
        Nx_Test::TearDown();
    }

    // Input lists made by list_of, deleted together at the end of the test.
    std::vector<uf_list_p_t> lists_;
};

TEST_F(NxFeatureSets, AnInstanceSetListsItsCopiesInOrderEachNamedByItsPlaceAndMaster)
{
    const tag_t part = new_part("plate.prt");
    make_plate();
    const tag_t h = hole(80, 50);
    const tag_t set = circular({h}, "3", "120");
    const std::vector<tag_t> members = instances_of(set);
    // Three places counting the original: the member at the original place (instance [0]) and
    // two copies, the features made after the set.
    ASSERT_EQ(members.size(), 3u);
    // Comparing the last three features with the members checks two things at once: the instances
    // are real features of the part, and their creation order is the order of the set.
    const std::vector<tag_t> features = objects_of_type(part, UF_feature_type);
    EXPECT_EQ(std::vector<tag_t>(features.end() - 3, features.end()), members);
    const int set_number = number_after(name_of(set), "CIRCULAR_ISET(");
    ASSERT_GT(set_number, 0) << name_of(set);
    // Starting from the set's own number makes the first member prove that it was numbered after
    // the set; each later member must then exceed the one before it.
    int previous = set_number;
    for (size_t k = 0; k < members.size(); ++k) {
        tag_t iset = NULL_TAG, master = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_instance_iset(members[k], &iset), 0);
        EXPECT_EQ(iset, set);
        EXPECT_EQ(UF_MODL_ask_master(members[k], &master), 0);
        EXPECT_EQ(master, h);
        // "INSTANCE[k](n)/" and the master's name, n rising with creation.
        const std::string name = name_of(members[k]);
        const std::string head = "INSTANCE[" + std::to_string(k) + "](";
        // rfind with position 0 can match at the start of the string alone, so this is a prefix
        // test. It is an ASSERT because the number and master name below are cut out relative to
        // this prefix.
        ASSERT_EQ(name.rfind(head, 0), 0u) << name;
        const int n = number_after(name, head);
        EXPECT_GT(n, previous) << name;
        previous = n;
        // Skips the two characters of ")/", so "INSTANCE[0](35)/CYLINDER(21)" leaves
        // "CYLINDER(21)", to be compared with the master's full name, number included.
        EXPECT_EQ(name.substr(name.find(")/") + 2), name_of(h)) << name;
        // Without this the comparison above could pass on two equal but useless names, such as the
        // "?" of a failed query.
        EXPECT_EQ(name_of(h).rfind("CYLINDER(", 0), 0u) << name_of(h);
    }
    // The set keeps its own name.
    EXPECT_EQ(name_of(set), "CIRCULAR_ISET(" + std::to_string(set_number) + ")");
}

TEST_F(NxFeatureSets, ASetOfTwoFeaturesNumbersItsCopiesAcrossBoth)
{
    new_part("plate.prt");
    make_plate();
    // The second place lies at x = 50, so the copies fall at (50, 10) and (50, 30), clear of the
    // originals and inside the plate.
    const tag_t a = hole(10, 10), b = hole(10, 30);
    // Two by one places 40 apart along X: at the original place a's then b's instance, then one
    // copy of each, a's first.
    tag_t set = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_linear_iset(NX_ISET_METHOD_GENERAL, text("2"), text("40"), text("1"),
                                         text("0"), list_of({a, b}), &set),
              0);
    const std::vector<tag_t> members = instances_of(set);
    ASSERT_EQ(members.size(), 4u);
    // The index k runs place by place and, within a place, feature by feature: k = 2 * place +
    // feature, so [2] is the copy of a and [3] the copy of b.
    const tag_t masters[4] = {a, b, a, b};
    for (size_t k = 0; k < 4; ++k) {
        tag_t master = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_master(members[k], &master), 0);
        EXPECT_EQ(master, masters[k]);
        const std::string name = name_of(members[k]);
        EXPECT_EQ(name.rfind("INSTANCE[" + std::to_string(k) + "](", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.find(")/") + 2), name_of(masters[k])) << name;
    }
    // For an instance set the general member query must agree with UF_MODL_ask_instance, in order
    // as well as content.
    const Tags all = tags_of(UF_MODL_ask_all_members_of_set, set);
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.tags, members);
}

TEST_F(NxFeatureSets, AMirrorSetAnswersItsMirroredFeaturesAndMembers)
{
    const tag_t part = new_part("plate.prt");
    make_plate();
    // Two holes mirrored across x = 50 into two others.
    const tag_t left = hole(20, 30), left2 = hole(20, 70), right = hole(80, 30),
                right2 = hole(80, 70);
    const tag_t mirrored[2] = {left, left2}, members[2] = {right, right2};
    tag_t set = NULL_TAG;
    ASSERT_EQ(nx_create_mirror_set(mirrored, 2, members, 2, &set), 0);
    // The set is a feature of its own, added after the holes it relates, so it comes last in the
    // part.
    EXPECT_EQ(objects_of_type(part, UF_feature_type).back(), set);
    char* type = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_type(set, &type), 0);
    EXPECT_STREQ(type, "MIRROR_SET");
    UF_free(type);
    tag_t body = NULL_TAG;
    EXPECT_EQ(UF_MODL_ask_feat_body(set, &body), 0);
    EXPECT_EQ(body, plate);

    // The two queries split the set into its sources and its results; both keep the order in which
    // the tags were passed in.
    const Tags m = tags_of(UF_MODL_ask_features_of_mirror_set, set);
    EXPECT_EQ(m.status, 0);
    EXPECT_EQ(m.tags, (std::vector<tag_t>{left, left2}));
    const Tags all = tags_of(UF_MODL_ask_all_members_of_set, set);
    EXPECT_EQ(all.status, 0);
    EXPECT_EQ(all.tags, (std::vector<tag_t>{right, right2}));
    // A mirror set adds no copy: the plate keeps its four holes.
    double props[NX_MASS_PROPS_COUNT] = {}, statistics[NX_MASS_STATISTICS_COUNT] = {};
    const double accuracy[1] = {0.999};
    ASSERT_EQ(UF_MODL_ask_mass_props_3d(&plate, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                        NX_MASS_ACCURACY_RELATIVE, accuracy, props, statistics),
              0);
    const double pi = 3.14159265358979323846;
    // The volume comes back in cubic metres, and 1e9 turns it into cubic millimetres: 200000 for
    // the plate less 4 * pi * 25 * 20, about 6283.2, leaves about 193716.8.
    EXPECT_NEAR(props[NX_MASS_VOLUME] * 1e9, 100 * 100 * 20 - 4 * pi * 25 * 20, 1e-3);
}

TEST_F(NxFeatureSets, AFeatureAnswersEverySetItIsAMemberOf)
{
    new_part("plate.prt");
    make_plate();
    const tag_t h = hole(80, 50), other = hole(20, 80);
    const tag_t iset = circular({h}, "2", "180");
    // Made after the instance set on purpose: it becomes the member of a set that mirrors
    // copies[1], and a member made before what it mirrors is refused.
    const tag_t alone = hole(50, 20);
    const std::vector<tag_t> copies = instances_of(iset);
    ASSERT_EQ(copies.size(), 2u); // the original place, then the copy
    // The copy at (20, 50) is also the member of a mirror set of the hole at (80, 50); the
    // second set mirrors the first's member.
    const tag_t mirrored[1] = {h}, members[2] = {copies[1], other};
    tag_t mirror = NULL_TAG, second = NULL_TAG;
    ASSERT_EQ(nx_create_mirror_set(mirrored, 1, members, 2, &mirror), 0);
    const tag_t alone_list[1] = {alone};
    // A single tag is passed as an array of one by taking its address.
    ASSERT_EQ(nx_create_mirror_set(&copies[1], 1, alone_list, 1, &second), 0);
    // The expected sets are listed in creation order, the instance set before the mirror set.
    // Being mirrored is not membership: h is mirrored by one set and master of another, and still
    // answers none.
    struct Case {
        const char* what;
        tag_t member;
        std::vector<tag_t> sets;
    } cases[] = {
        {"a copy in an instance set and a mirror set", copies[1], {iset, mirror}},
        {"a mirror set's member only", other, {mirror}},
        {"mirrored by the second set, member of it", alone, {second}},
        {"a master mirrored, member of none", h, {}},
        {"a set itself", mirror, {}},
        {"the plate", plate_feature, {}},
    };
    for (const Case& c : cases) {
        // A feature in no set is a success with an empty result, not a refusal, so status 0 is
        // expected in every row.
        const Tags t = tags_of(UF_MODL_ask_sets_of_member, c.member);
        EXPECT_EQ(t.status, 0) << c.what;
        EXPECT_EQ(t.tags, c.sets) << c.what;
    }
}

TEST_F(NxFeatureSets, QueriesOfTheWrongFeatureAreRefused)
{
    new_part("plate.prt");
    make_plate();
    const tag_t h = hole(80, 50), other = hole(20, 80);
    const tag_t iset = circular({h}, "2", "180");
    // Index 0 is the instance at the original place. It counts as a member like the copies do,
    // unlike the master hole h, which is refused as a plain feature.
    const tag_t copy = instances_of(iset).at(0);
    const tag_t mirrored[1] = {h}, members[1] = {other};
    tag_t mirror = NULL_TAG;
    ASSERT_EQ(nx_create_mirror_set(mirrored, 1, members, 1, &mirror), 0);
    // The this-> is needed: the new variable named point already hides the fixture's function
    // inside its own initializer.
    const tag_t point = this->point(1, 2, 3);
    // An instance made as data belongs to no set.
    Nx_Feature_Spec spec;
    spec.kind = "INSTANCE";
    tag_t data_instance = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &data_instance), 0);

    // One expected status for each of the five queries. The general member query accepts both
    // kinds of set, while the two specific ones accept one kind each. The instance made as data
    // has the right type but no set, hence not_found and not wrong_type.
    struct Case {
        const char* what;
        tag_t of;
        int iset, instance, mirrored, members, sets;
    } cases[] = {
        {"an instance copy", copy, 0, NX_status_wrong_type, NX_status_wrong_type,
         NX_status_wrong_type, 0},
        {"an instance set", iset, NX_status_wrong_type, 0, NX_status_wrong_type, 0, 0},
        {"a mirror set", mirror, NX_status_wrong_type, NX_status_wrong_type, 0, 0, 0},
        {"a plain feature", h, NX_status_wrong_type, NX_status_wrong_type, NX_status_wrong_type,
         NX_status_wrong_type, 0},
        {"an instance made as data", data_instance, NX_status_not_found, NX_status_wrong_type,
         NX_status_wrong_type, NX_status_wrong_type, 0},
        {"a point", point, NX_status_wrong_type, NX_status_wrong_type, NX_status_wrong_type,
         NX_status_wrong_type, NX_status_wrong_type},
        {"no object", 999999, NX_status_bad_tag, NX_status_bad_tag, NX_status_bad_tag,
         NX_status_bad_tag, NX_status_bad_tag},
    };
    for (const Case& c : cases) {
        // 77 is a marker: a refused query has to overwrite it with NULL_TAG, which a variable that
        // began as NULL_TAG could not show.
        tag_t set = 77;
        EXPECT_EQ(UF_MODL_ask_instance_iset(c.of, &set), c.iset) << c.what;
        if (c.iset != 0) {
            EXPECT_EQ(set, NULL_TAG) << c.what;
        }
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_instance(c.of, &list), c.instance) << c.what;
        if (c.instance != 0) {
            EXPECT_EQ(list, nullptr) << c.what;
        }
        // Called for its deletion of the list in the rows that succeed; for the refused rows the
        // list is null and nothing happens.
        items_of(list);
        EXPECT_EQ(tags_of(UF_MODL_ask_features_of_mirror_set, c.of).status, c.mirrored) << c.what;
        EXPECT_EQ(tags_of(UF_MODL_ask_all_members_of_set, c.of).status, c.members) << c.what;
        EXPECT_EQ(tags_of(UF_MODL_ask_sets_of_member, c.of).status, c.sets) << c.what;
    }
    int count = 0;
    tag_t* array = nullptr;
    EXPECT_EQ(UF_MODL_ask_instance_iset(copy, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_instance(iset, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_features_of_mirror_set(mirror, nullptr, &count), NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_all_members_of_set(mirror, &array, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_sets_of_member(copy, nullptr, &count), NX_status_null_argument);
}

TEST_F(NxFeatureSets, ARefusedMirrorSetMakesNothing)
{
    const tag_t part = new_part("plate.prt");
    make_plate();
    const tag_t a = hole(20, 50), b = hole(80, 20);
    const tag_t iset = circular({a}, "2", "180");
    // The second plate is a separate body in the same part, so far is a valid hole that differs
    // from a in its body alone.
    make_plate(300);
    const tag_t far = hole(350, 50);
    const tag_t point = this->point(1, 2, 3);
    // A feature made as data has no body to be mirrored on.
    Nx_Feature_Spec spec;
    spec.kind = "DATUM_AXIS";
    tag_t bodiless = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &bodiless), 0);
    // Counted once the set-up is done, so that any feature left behind by a refused call shows in
    // the comparison after the loop.
    const size_t features = objects_of_type(part, UF_feature_type).size();
    // Each row breaks one rule of an otherwise acceptable call. In the order case a was drilled
    // before b, so a cannot be a member of a set that mirrors b.
    struct Case {
        const char* what;
        std::vector<tag_t> mirrored, members;
        int status;
    } cases[] = {
        {"no member", {a}, {}, NX_status_bad_value},
        {"nothing mirrored", {}, {b}, NX_status_bad_value},
        {"a feature twice", {a}, {b, b}, NX_status_bad_value},
        {"mirrored and a member", {a}, {a}, NX_status_bad_value},
        {"a member made before what it mirrors", {b}, {a}, NX_status_bad_value},
        {"features of two bodies", {a}, {far}, NX_status_wrong_type},
        {"an instance set as a member", {a}, {iset}, NX_status_wrong_type},
        {"a point", {a}, {point}, NX_status_wrong_type},
        {"a feature without a body", {bodiless}, {b}, NX_status_wrong_type},
        {"no object", {a}, {999999}, NX_status_bad_tag},
    };
    for (const Case& c : cases) {
        tag_t set = 77;
        // data() of an empty vector may be null, yet the empty rows expect bad_value: a count of 0
        // is judged as a value, while a null array with a count of 1, below, is a null argument.
        EXPECT_EQ(nx_create_mirror_set(c.mirrored.data(), static_cast<int>(c.mirrored.size()),
                                       c.members.data(), static_cast<int>(c.members.size()), &set),
                  c.status)
            << c.what;
        EXPECT_EQ(set, NULL_TAG) << c.what;
    }
    const tag_t one[1] = {a};
    EXPECT_EQ(nx_create_mirror_set(one, 1, nullptr, 1, nullptr), NX_status_null_argument);
    tag_t set = 77;
    // The same call with a place for the result, so the refusal here is due to the null member
    // array alone.
    EXPECT_EQ(nx_create_mirror_set(one, 1, nullptr, 1, &set), NX_status_null_argument);
    EXPECT_EQ(objects_of_type(part, UF_feature_type).size(), features);
    // Features of a part that is not the work part, then no work part at all.
    const tag_t mirrored[1] = {a}, members[1] = {b};
    // The new part becomes the work part while plate.prt stays open, so the hole tags are still
    // valid and the refusal is about where the features live.
    const tag_t other = new_part("other.prt");
    EXPECT_EQ(nx_create_mirror_set(mirrored, 1, members, 1, &set), NX_status_wrong_type);
    EXPECT_TRUE(objects_of_type(other, UF_feature_type).empty());
    ASSERT_EQ(UF_PART_close_all(), 0);
    // The tags went with the closed parts, but the answer is no_work_part and not bad_tag: the
    // missing work part is reported first.
    EXPECT_EQ(nx_create_mirror_set(mirrored, 1, members, 1, &set), NX_status_no_work_part);
    EXPECT_EQ(set, NULL_TAG);
}

TEST_F(NxFeatureSets, TheQueriesAreJournalledAndTakeAnInjectedFailure)
{
    new_part("plate.prt");
    make_plate();
    const tag_t h = hole(80, 50);
    const tag_t iset = circular({h}, "2", "180");
    const tag_t copy = instances_of(iset).at(0);
    tag_t set = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_instance_iset(copy, &set), 0);
    // Read after both queries have run: instances_of called UF_MODL_ask_instance and the line
    // above asked for the set, so both entries must be present.
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_MODL_ask_instance_iset(instance=" + std::to_string(copy)),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("iset=" + std::to_string(iset)), std::string::npos) << journal;
    EXPECT_NE(journal.find("UF_MODL_ask_instance(iset=" + std::to_string(iset)), std::string::npos)
        << journal;

    // The @1 aims the failure at the first call made after the injection; the earlier call through
    // instances_of does not count.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_instance=ifail:947048@1"), 0);
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_instance(iset, &list), 947048);
    EXPECT_EQ(list, nullptr);
    // Besides the count, this shows that the failure is used up and that the failed query left the
    // set usable.
    EXPECT_EQ(instances_of(iset).size(), 2u) << "the failure answered once";
}

struct Relatives {
    std::vector<tag_t> parents, children;
};

// Copies both arrays before freeing them, so the result can outlive the call. Order is kept, which
// the check on the last parent relies on.
Relatives relatives_of(tag_t feature)
{
    Relatives r;
    int np = 0, nc = 0;
    tag_t *parents = nullptr, *children = nullptr;
    EXPECT_EQ(UF_MODL_ask_feat_relatives(feature, &np, &parents, &nc, &children), 0);
    r.parents.assign(parents, parents + np);
    r.children.assign(children, children + nc);
    UF_free(parents);
    UF_free(children);
    return r;
}

bool holds(const std::vector<tag_t>& list, tag_t t)
{
    return std::find(list.begin(), list.end(), t) != list.end();
}

// A reader registers a mirror set from a mirrored feature's children, and meets it again among
// its members' parents.
TEST_F(NxFeatureSets, AMirrorSetIsAChildOfWhatItMirrorsAndAParentOfItsMembers)
{
    new_part("plate.prt");
    make_plate();
    const tag_t left = hole(20, 50), right = hole(80, 50);
    tag_t set = NULL_TAG;
    ASSERT_EQ(nx_create_mirror_set(&left, 1, &right, 1, &set), 0);
    const Relatives of_set = relatives_of(set);
    EXPECT_EQ(of_set.parents, std::vector<tag_t>{left});
    EXPECT_EQ(of_set.children, std::vector<tag_t>{right});
    EXPECT_TRUE(holds(relatives_of(left).children, set));
    const Relatives of_member = relatives_of(right);
    // An ASSERT, since back() on an empty vector is undefined.
    ASSERT_FALSE(of_member.parents.empty());
    EXPECT_EQ(of_member.parents.back(), set) << "after its own parents";
    // The set lies on the plate's body but mirrors just the hole, so it must not appear among the
    // plate's own children.
    EXPECT_FALSE(holds(relatives_of(plate_feature).children, set));
}

// Starts from -1 so that a failed query matches neither 0 nor 1 in the caller's check.
int suppressed(tag_t feature)
{
    int s = -1;
    EXPECT_EQ(UF_MODL_ask_suppress_feature(feature, &s), 0);
    return s;
}

// A set's members depend on it, as a member of a mirror set does in NX: suppressing a mirrored
// feature takes the set and its members along, and a member does not come back without them.
TEST_F(NxFeatureSets, AMirrorSetsMembersGoAndComeBackWithItsMirroredFeatures)
{
    new_part("plate.prt");
    make_plate();
    const tag_t free_hole = hole(50, 80), left = hole(20, 50), right = hole(80, 50);
    const tag_t mirrored[1] = {left}, members[1] = {right};
    tag_t set = NULL_TAG;
    ASSERT_EQ(nx_create_mirror_set(mirrored, 1, members, 1, &set), 0);
    // Taking the vector by value lets the calls below name their features in braces; the list
    // built from it stays with the fixture.
    const auto change = [&](int (*call)(uf_list_s*), std::vector<tag_t> items) {
        return call(list_of(items));
    };
    ASSERT_EQ(change(UF_MODL_suppress_feature, {left}), 0);
    EXPECT_EQ(suppressed(set), 1);
    EXPECT_EQ(suppressed(right), 1);
    EXPECT_EQ(suppressed(free_hole), 0);
    // The member stays suppressed while its set is, made after it though the set is.
    EXPECT_EQ(change(UF_MODL_unsuppress_feature, {left, right}), NX_status_parent_suppressed);
    EXPECT_EQ(suppressed(left), 0);
    EXPECT_EQ(suppressed(right), 1);
    // With left already active, naming the set together with its member is enough to bring both
    // back.
    ASSERT_EQ(change(UF_MODL_unsuppress_feature, {set, right}), 0);
    EXPECT_EQ(suppressed(right), 0);
    EXPECT_EQ(suppressed(set), 0);
    // An instance set's copies go with their master.
    const tag_t iset = circular({free_hole}, "2", "180");
    const std::vector<tag_t> copies = instances_of(iset);
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_EQ(change(UF_MODL_suppress_feature, {free_hole}), 0);
    EXPECT_EQ(suppressed(iset), 1);
    // This includes copies[0], the instance at the original place.
    for (tag_t c : copies) EXPECT_EQ(suppressed(c), 1);
}

// Each feature of the part in order: its name, and by kind its set, members, mirrored features
// and the sets it is a member of, each by name.
std::string describe(tag_t part)
{
    // Puts each query to each feature and writes just what is answered, so a query that starts or
    // stops accepting a kind changes the text. Names are used because tags are not kept from one
    // session to the next.
    std::ostringstream out;
    const auto names = [](const std::vector<tag_t>& tags) {
        std::string s;
        for (tag_t t : tags) s += " " + name_of(t);
        return s;
    };
    for (tag_t f : objects_of_type(part, UF_feature_type)) {
        out << name_of(f);
        tag_t set = NULL_TAG;
        if (UF_MODL_ask_instance_iset(f, &set) == 0) out << " in " << name_of(set);
        uf_list_p_t list = nullptr;
        if (UF_MODL_ask_instance(f, &list) == 0) out << " copies" << names(items_of(list));
        if (const Tags m = tags_of(UF_MODL_ask_features_of_mirror_set, f); m.status == 0)
            out << " mirrors" << names(m.tags);
        if (const Tags m = tags_of(UF_MODL_ask_all_members_of_set, f); m.status == 0)
            out << " members" << names(m.tags);
        // Tested by content and not by status: this query also succeeds for a feature in no set,
        // which would add an empty "member of" to plain features.
        if (const Tags s = tags_of(UF_MODL_ask_sets_of_member, f); !s.tags.empty())
            out << " member of" << names(s.tags);
        out << "\n";
    }
    return out.str();
}

// Meant to run in the process that reopened_in_child starts. The suite name is also passed there
// as a string, so rename both together.
TEST(NxFeatureSetsChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxFeatureSets", describe);
}

TEST_F(NxFeatureSets, TheSetsReopenInAnotherProcessWithTheSameAnswers)
{
    const tag_t part = new_part("plate.prt");
    make_plate();
    const tag_t h = hole(80, 50), other = hole(20, 70);
    const tag_t iset = circular({h}, "3", "120");
    const std::vector<tag_t> copies = instances_of(iset);
    ASSERT_EQ(copies.size(), 3u); // the original place's instance and two copies
    const tag_t mirrored[1] = {h}, members[2] = {copies[1], other};
    tag_t mirror = NULL_TAG;
    ASSERT_EQ(nx_create_mirror_set(mirrored, 1, members, 2, &mirror), 0);
    // Taken before the save, so it records the answers of the live session, which the other
    // process has to reproduce character for character.
    const std::string expected = describe(part);
    const std::string i0 = name_of(copies[0]), i1 = name_of(copies[1]), i2 = name_of(copies[2]);
    const std::string is = name_of(iset), m = name_of(mirror);
    const std::string all = i0 + " " + i1 + " " + i2;
    // The closing newline matters: it shows that the line ends after the members, so the instance
    // set is a member of nothing.
    EXPECT_NE(expected.find(is + " copies " + all + " members " + all + "\n"), std::string::npos)
        << expected;
    // This copy belongs to both sets, and the instance set, made first, is named first.
    EXPECT_NE(expected.find(i1 + " in " + is + " member of " + is + " " + m + "\n"),
              std::string::npos)
        << expected;
    EXPECT_NE(expected.find(m + " mirrors " + name_of(h) + " members " + i1 + " " + name_of(other) +
                            "\n"),
              std::string::npos)
        << expected;
    // The child reads plate.prt from disk, so the sets must be saved before it is started.
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("NxFeatureSetsChild", path("plate.prt"), path("child.txt")),
        expected);
}

// These are the seed files of the fuzz corpus. The tests below depend on their exact ids, field
// text and line numbers, so an edited seed needs matching changes here.
std::string seed(const std::string& name)
{
    return quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/" + name);
}

TEST_F(NxFeatureSets, AnOlderInstanceSetFileNamesItsCopies)
{
    const std::string t = seed("instance_sets.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(t.data(), t.size(), "sets.prt", &part, &message), 0) << message;
    // The file's ids: the cylinder 21, the set 26, its copies 35 and 36.
    EXPECT_EQ(describe(part),
              "BLOCK(1)\nCYLINDER(21)\nCIRCULAR_ISET(26) copies INSTANCE[0](35)/CYLINDER(21) "
              "INSTANCE[1](36)/CYLINDER(21) members INSTANCE[0](35)/CYLINDER(21) "
              "INSTANCE[1](36)/CYLINDER(21)\n"
              "INSTANCE[0](35)/CYLINDER(21) in CIRCULAR_ISET(26) member of CIRCULAR_ISET(26)\n"
              "INSTANCE[1](36)/CYLINDER(21) in CIRCULAR_ISET(26) member of CIRCULAR_ISET(26)\n");
    // An instance whose input is no set (one made as data) loads as it is, in no set.
    std::string data = t;
    const std::string copy = "feature id=36 kind=\"INSTANCE\" inputs=26 ";
    const size_t at = data.find(copy);
    // Stops the test if the seed's text has changed; replace would throw when given npos.
    ASSERT_NE(at, std::string::npos);
    // Input 2 is an object of the file but not a set, so the second copy loses its set while the
    // file stays loadable.
    data.replace(at, copy.size(), "feature id=36 kind=\"INSTANCE\" inputs=2 ");
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t other = NULL_TAG;
    ASSERT_EQ(nx_load_part_text(data.data(), data.size(), "data.prt", &other, &message), 0)
        << message;
    const std::string d = describe(other);
    // With no set there is no place index and no master in the name, and the newlines on both
    // sides show that no query answered for it.
    EXPECT_NE(d.find("\nINSTANCE(36)\n"), std::string::npos) << d;
    // The set now lists one copy: "members" follows straight after the first name.
    EXPECT_NE(d.find("copies INSTANCE[0](35)/CYLINDER(21) members"), std::string::npos) << d;
}

TEST_F(NxFeatureSets, TheMirrorSetSeedLoadsAndDamagedSetRecordsAreRefused)
{
    const std::string good = seed("mirror_sets.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "sets.prt", &part, &message), 0)
        << message;
    EXPECT_NE(describe(part).find("MIRROR_SET("), std::string::npos) << describe(part);
    // The seeds with one field changed each: the set's record is line 63, the second copy's 72.
    const std::string set_line = "kind=\"MIRROR_SET\" inputs=21 parameters= objects=26";
    const std::string copy_line = "feature id=36 kind=\"INSTANCE\" inputs=26 parameters= objects= "
                                  "body=@2 master=@21";
    // line refers to one of the two strings above, which therefore must outlive the table. The
    // edits add no line break, so the line numbers in the expected messages stay those of the
    // seed.
    struct Case {
        const char* what;
        const char* seed;
        const std::string& line;
        std::string changed;
        const char* message;
    } cases[] = {
        {"a face as a member", "mirror_sets.prt", set_line,
         "kind=\"MIRROR_SET\" inputs=21 parameters= objects=3",
         "line 63: @3 names no feature of the mirror set"},
        {"a feature both mirrored and a member", "mirror_sets.prt", set_line,
         "kind=\"MIRROR_SET\" inputs=21 parameters= objects=21",
         "line 63: @21 is both mirrored and a member"},
        {"a member beyond the part's objects", "mirror_sets.prt", set_line,
         "kind=\"MIRROR_SET\" inputs=21 parameters= objects=99",
         "line 63: @99 names no object of the list"},
        {"a copy of a feature its set does not list", "instance_sets.prt", copy_line,
         "feature id=36 kind=\"INSTANCE\" inputs=26 parameters= objects= body=@2 master=@1",
         "line 72: @1 is no feature its set lists"},
    };
    for (const Case& c : cases) {
        std::string damaged = seed(c.seed);
        const size_t at = damaged.find(c.line);
        ASSERT_NE(at, std::string::npos) << c.what;
        damaged.replace(at, c.line.size(), c.changed);
        // A marker that is not NULL_TAG, so the check below proves that the refused load cleared
        // it.
        tag_t other = 7;
        EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "twin.prt", &other, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(other, NULL_TAG) << c.what;
        // The loader puts the name given to the call before its message, so the text must start
        // with twin.prt and not with the seed's file name.
        EXPECT_NE(message.find(std::string("twin.prt: ") + c.message), std::string::npos)
            << c.what << ": " << message;
    }
}

} // namespace
