// The feature of an object and a feature's relatives, expressions in their groups through the
// class interface, and the modelling preference: answers as made, refusals as statuses or
// NXException, every array handed back through UF_free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Checks the answers of the platform through two doors, the UF calls that return a status and the
// NXOpen classes that throw. The helpers make features and expressions by tag and check their own
// calls, so a test can state just its graph or list. Arrays that come back are copied into vectors
// before they are freed, and code_of turns a thrown NXException into its number, 0 when nothing is
// thrown, so both doors compare against the same NX_status values. Tests run in the order made,
// deleted, refused, since later checks use tags that earlier steps have killed.
template <typename F>
int code_of(F&& f)
{
    try {
        f();
    } catch (const NXOpen::NXException& e) {
        return e.ErrorCode();
    }
    return 0;
}

// The vectors are taken by value and own the arrays the spec points into, so those pointers hold
// until nx_create_feature returns. A refusal is reported by EXPECT and the function still returns
// t, because gtest's ASSERT cannot be used in a function that returns a value.
tag_t feature(const char* kind, std::vector<tag_t> inputs, std::vector<tag_t> objects)
{
    Nx_Feature_Spec spec;
    spec.kind = kind;
    spec.inputs = inputs.data();
    spec.input_count = static_cast<int>(inputs.size());
    spec.objects = objects.data();
    spec.object_count = static_cast<int>(objects.size());
    tag_t t = NULL_TAG;
    EXPECT_EQ(nx_create_feature(&spec, &t), 0);
    return t;
}

tag_t datum_plane()
{
    const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    tag_t t = NULL_TAG;
    EXPECT_EQ(nx_create_datum_plane(o, n, 10, &t), 0);
    return t;
}

// With an empty group the second call is skipped and the expression stays where its creation put
// it, a group whose name is empty and which groups_of shows as ": p1=10*p2".
tag_t expression(const char* text, const char* group = "")
{
    tag_t t = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_exp_tag(text, &t), 0) << text;
    if (group[0] != '\0') {
        EXPECT_EQ(nx_set_expression_group(t, group), 0);
    }
    return t;
}

// Copies of one answer, so a test can compare them after the arrays themselves have been freed.
struct Relatives {
    int status = -1;
    std::vector<tag_t> parents, children;
};

Relatives relatives_of(tag_t f)
{
    Relatives r;
    // With -1 a call that fails without writing the counts copies nothing and skips the null
    // checks below, which belong to a count of 0.
    int np = -1, nc = -1;
    tag_t *parents = nullptr, *children = nullptr;
    r.status = UF_MODL_ask_feat_relatives(f, &np, &parents, &nc, &children);
    if (np > 0) r.parents.assign(parents, parents + np);
    if (nc > 0) r.children.assign(children, children + nc);
    if (np == 0) {
        EXPECT_EQ(parents, nullptr);
    }
    if (nc == 0) {
        EXPECT_EQ(children, nullptr);
    }
    // Freed on failure too, when the pointers may still be null; the tests compare
    // nx_allocated_count around this helper, so an early return here would upset them.
    UF_free(parents);
    UF_free(children);
    return r;
}

// The equations of the part's groups, each group "name: equation, ...".
std::vector<std::string> groups_of(NXOpen::Part* part)
{
    std::vector<std::string> out;
    for (NXOpen::ExpressionGroup* g : part->ExpressionGroups()->GetAllExpressionGroupsInPart()) {
        // The blank goes before each equation and not after the colon, so a group with no
        // expressions reads "Gone:" without a trailing blank.
        std::string line = g->Name() + ":";
        for (NXOpen::Expression* e : g->GetExpressions()) line += " " + e->Equation();
        out.push_back(line);
    }
    return out;
}

class NxExpressionGroups : public Nx_Test {};

TEST_F(NxExpressionGroups, AnObjectsFeatureIsTheFirstAliveFeatureThatMadeIt)
{
    const tag_t part = new_part("feat.prt");
    const tag_t plane = datum_plane(), sub = datum_plane(), loose = datum_plane();
    const tag_t own = feature("DATUM_PLANE", {}, {plane});
    // plane is held by two features. own was made first and wins until it is deleted, after which
    // csys answers for plane as well as for sub.
    const tag_t csys = feature("DATUM_CSYS", {}, {sub, plane});
    tag_t f = 7;
    ASSERT_EQ(UF_MODL_ask_object_feat(plane, &f), 0);
    EXPECT_EQ(f, own);
    ASSERT_EQ(UF_MODL_ask_object_feat(sub, &f), 0);
    EXPECT_EQ(f, csys);
    // 7 stands in f beforehand, so a NULL_TAG afterwards shows that the call wrote it: an object
    // without a feature is a success with a null answer, not a refusal.
    f = 7;
    ASSERT_EQ(UF_MODL_ask_object_feat(loose, &f), 0);
    EXPECT_EQ(f, NULL_TAG) << "no feature holds it";
    ASSERT_EQ(UF_OBJ_delete_object(own), 0);
    ASSERT_EQ(UF_MODL_ask_object_feat(plane, &f), 0);
    EXPECT_EQ(f, csys) << "a deleted feature holds nothing";

    f = 7;
    // A part is a live tag of the wrong type, while own was deleted above and is a bad tag.
    // Neither refusal writes f, which keeps its 7.
    EXPECT_EQ(UF_MODL_ask_object_feat(part, &f), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_object_feat(own, &f), NX_status_bad_tag);
    EXPECT_EQ(f, 7);
    EXPECT_EQ(UF_MODL_ask_object_feat(plane, nullptr), NX_status_null_argument);
    EXPECT_NE(nx_journal_text().find("UF_MODL_ask_object_feat"), std::string::npos);
}

TEST_F(NxExpressionGroups, RelativesAreFeatureInputsOnceAndTheFeaturesTakingIt)
{
    new_part("relatives.prt");
    // p is a point, so it is an input of f1 and f2 but appears in no parents list. That leaves f1
    // with no parents at all.
    const tag_t p = point(0, 0, 0);
    const tag_t f1 = feature("DATUM_AXIS", {p}, {});
    const tag_t f2 = feature("EXTRUDE", {f1, p}, {});
    // f2 is named twice but is one parent, and the order is that of first mention: {f2, f1, f2}
    // gives {f2, f1}.
    const tag_t f3 = feature("BLEND", {f2, f1, f2}, {});
    // Taken after the setup, so a later difference can come only from the queries between the two
    // readings.
    const std::size_t before = nx_allocated_count();
    struct Case {
        tag_t feature;
        std::vector<tag_t> parents, children;
    };
    const Case cases[] = {{f1, {}, {f2, f3}}, {f2, {f1}, {f3}}, {f3, {f2, f1}, {}}};
    for (const Case& k : cases) {
        const Relatives r = relatives_of(k.feature);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.parents, k.parents);
        EXPECT_EQ(r.children, k.children);
    }
    EXPECT_EQ(nx_allocated_count(), before) << "every array came back";
    // f3 names f1 directly as well as through f2, so deleting f2 removes one link on each side and
    // the link between f1 and f3 stays.
    ASSERT_EQ(UF_OBJ_delete_object(f2), 0);
    EXPECT_EQ(relatives_of(f1).children, std::vector<tag_t>{f3});
    EXPECT_EQ(relatives_of(f3).parents, std::vector<tag_t>{f1});

    // Refusals: both counts 0, both arrays null.
    for (tag_t bad : {p, f2}) {
        // The counts and pointers start as something other than 0 and null, so the checks show
        // that the refusal itself clears them. The pointers lead to a local and must not reach
        // UF_free.
        int np = 7, nc = 7;
        tag_t *parents = &bad, *children = &bad;
        EXPECT_NE(UF_MODL_ask_feat_relatives(bad, &np, &parents, &nc, &children), 0);
        EXPECT_EQ(np, 0);
        EXPECT_EQ(nc, 0);
        EXPECT_EQ(parents, nullptr);
        EXPECT_EQ(children, nullptr);
    }
    EXPECT_EQ(relatives_of(p).status, NX_status_wrong_type);
    EXPECT_EQ(relatives_of(f2).status, NX_status_bad_tag);
    int n = 0;
    tag_t* a = nullptr;
    // One missing output is enough for the refusal, here the count of children.
    EXPECT_EQ(UF_MODL_ask_feat_relatives(f1, &n, &a, nullptr, &a), NX_status_null_argument);
    // The injected number comes back as the status of the next call, although the function has
    // been called many times before. The count below shows that this failure left no array behind.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_relatives=ifail:91@1"), 0);
    EXPECT_EQ(relatives_of(f1).status, 91);
    EXPECT_EQ(nx_allocated_count(), before);
}

// "p1=10*p2" keeps its right-hand side as written; a second group may name p1 again.
TEST_F(NxExpressionGroups, GroupsComeInFirstSeenOrderWithTheirExpressionsInCreationOrder)
{
    new_part("groups.prt");
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Work();
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->ExpressionGroups()->GetAllExpressionGroupsInPart().empty());
    // Sizes is seen first through p2, then the unnamed group through p1, then Other. p3 joins
    // Sizes behind p2, and its equation comes back without the blanks it was typed with.
    expression("p2=5", "Sizes");
    expression("p1=10*p2");
    expression("p3 = p1 + 1", "Sizes");
    const tag_t q = expression("q=2", "Other");
    EXPECT_EQ(groups_of(part),
              (std::vector<std::string>{"Sizes: p2=5 p3=p1+1", ": p1=10*p2", "Other: q=2"}));
    // The vectors hold pointers, so equality means the same objects in the same order and not just
    // equal names.
    const auto first = part->ExpressionGroups()->GetAllExpressionGroupsInPart();
    EXPECT_EQ(part->ExpressionGroups()->GetAllExpressionGroupsInPart(), first)
        << "the same group objects each time";
    // Moving an expression between groups, and a group emptied by deletion stays.
    ASSERT_EQ(nx_set_expression_group(q, "Sizes"), 0);
    // Other lost its one expression by a move and is no longer listed. Gone, below, loses its own
    // by deletion and stays as a name without equations.
    EXPECT_EQ(groups_of(part), (std::vector<std::string>{"Sizes: p2=5 p3=p1+1 q=2", ": p1=10*p2"}));
    const tag_t r = expression("r=1", "Gone");
    ASSERT_EQ(UF_OBJ_delete_object(r), 0);
    EXPECT_EQ(groups_of(part),
              (std::vector<std::string>{"Sizes: p2=5 p3=p1+1 q=2", ": p1=10*p2", "Gone:"}));

    // Refused group names and objects change nothing.
    const std::string long_name(NX_EXPRESSION_NAME_MAX + 1, 'g');
    // One character over the limit is refused here and exactly the limit is taken below. r was
    // deleted above, so it is a bad tag, while a point is a live object of the wrong type.
    EXPECT_EQ(nx_set_expression_group(q, long_name.c_str()), NX_status_name_too_long);
    EXPECT_EQ(nx_set_expression_group(q, "two\nlines"), NX_status_bad_value);
    EXPECT_EQ(nx_set_expression_group(q, nullptr), NX_status_null_argument);
    EXPECT_EQ(nx_set_expression_group(r, "Sizes"), NX_status_bad_tag);
    EXPECT_EQ(nx_set_expression_group(point(0, 0, 0), "Sizes"), NX_status_wrong_type);
    const std::string longest(NX_EXPRESSION_NAME_MAX, 'g');
    EXPECT_EQ(nx_set_expression_group(q, longest.c_str()), 0) << "the longest name is taken";

    // A new group is a change the part must save; the group it has already is none.
    ASSERT_EQ(UF_PART_save(), 0);
    // The save clears the modified flag, so it has to come first. Setting the same name again
    // leaves the flag at 0, and moving q to the unnamed group raises it to 1.
    ASSERT_EQ(nx_set_expression_group(q, longest.c_str()), 0);
    EXPECT_EQ(UF_PART_is_modified(part->Tag()), 0);
    ASSERT_EQ(nx_set_expression_group(q, ""), 0);
    EXPECT_EQ(UF_PART_is_modified(part->Tag()), 1);
}

TEST_F(NxExpressionGroups, ExpressionsAndGroupsThrowForStaleTagsClosedPartsAndFaults)
{
    const tag_t part_tag = new_part("throws.prt");
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Work();
    const tag_t e = expression("a=1");
    // The manager answers with a base class pointer, and the cast is null if the tag was given
    // another class.
    auto* exp = dynamic_cast<NXOpen::Expression*>(NXOpen::NXObjectManager::Get(e));
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(exp->Equation(), "a=1");
    NXOpen::ExpressionGroup* group = part->ExpressionGroups()->GetAllExpressionGroupsInPart()[0];
    // Each fault is spent by one call: Equation throws 92 once, and its next throw further down is
    // the bad tag of the deleted expression.
    ASSERT_EQ(nx_inject_faults("NXOpen::Expression::Equation=ifail:92@1;"
                               "NXOpen::ExpressionGroup::GetExpressions=ifail:93@1;"
                               "NXOpen::ExpressionGroupCollection::GetAllExpressionGroupsInPart="
                               "ifail:94@1"),
              0);
    EXPECT_EQ(code_of([&] { exp->Equation(); }), 92);
    EXPECT_EQ(code_of([&] { group->GetExpressions(); }), 93);
    EXPECT_EQ(code_of([&] { part->ExpressionGroups()->GetAllExpressionGroupsInPart(); }), 94);
    ASSERT_EQ(UF_OBJ_delete_object(e), 0);
    EXPECT_EQ(code_of([&] { exp->Equation(); }), NX_status_bad_tag);
    // The group object outlives its last expression and answers with an empty list. Once the part
    // is closed the same pointer throws instead, as does the collection reached through the old
    // part pointer.
    EXPECT_TRUE(group->GetExpressions().empty());
    ASSERT_EQ(UF_PART_close(part_tag, 1, 1), 0);
    EXPECT_EQ(code_of([&] { group->GetExpressions(); }), NX_status_not_part);
    EXPECT_EQ(code_of([&] { part->ExpressionGroups()->GetAllExpressionGroupsInPart(); }),
              NX_status_not_part);
}

TEST_F(NxExpressionGroups, TheUpdatePendingPreferenceIsTheSessionsAndStartsOff)
{
    // This pointer is kept across nx_stop and nx_start at the end, so the object must stay usable
    // while the value behind it goes back to off.
    NXOpen::PreferencesModeling* modeling =
        NXOpen::Session::GetSession()->Preferences()->Modeling();
    EXPECT_FALSE(modeling->UpdatePending());
    modeling->SetUpdatePending(true);
    EXPECT_TRUE(modeling->UpdatePending());
    ASSERT_EQ(nx_inject_faults("NXOpen::PreferencesModeling::SetUpdatePending=ifail:95@1"), 0);
    EXPECT_EQ(code_of([&] { modeling->SetUpdatePending(false); }), 95);
    EXPECT_TRUE(modeling->UpdatePending()) << "a failed set changes nothing";
    modeling->SetUpdatePending(false);
    EXPECT_FALSE(modeling->UpdatePending());
    // The journal writes the flag as a number, and status=0 picks the set that succeeded, not the
    // injected failure before it.
    EXPECT_NE(nx_journal_text().find(
                  "NXOpen::PreferencesModeling::SetUpdatePending(pending=0) -> status=0"),
              std::string::npos)
        << nx_journal_text();
    // Switched on just before the stop, so the false read afterwards can come only from the new
    // session.
    modeling->SetUpdatePending(true);
    nx_stop();
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    EXPECT_FALSE(modeling->UpdatePending()) << "a new session starts with none pending";
}

} // namespace
