// The checks around a body's feature route over stand-in bodies and features: mass properties
// onto the range's CSG solid, a promoted body's parent given back the features its record
// suppressed, a body no longer alive brought back, convergent features, a linked body's source
// attributes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/csg_records.h"
#include "gco/store/tables/create_modes.h"
#include "nx/read/body_history/body_feature_checks.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_components.h"
#include "tests/nx/read/history/history_fixture.h"

namespace {

using history_test::History_Test;
using quillon_test::Model;
using reader_filter_test::has;

constexpr int INJECTED = 947014;

class Body_Feature_Checks_Test : public History_Test {
protected:
    // A data feature of the kind on the body, named as given (null: "KIND(n)").
    tag_t on_body(const char* kind, tag_t body, tag_t source = NULL_TAG, logical broken = 0)
    {
        const tag_t f = Reader_Filter_Test::feature(kind, body, {}, {}, source);
        if (broken != 0) {
            Nx_Feature_Data data;
            data.link_source = source;
            data.link_broken = 1;
            EXPECT_EQ(nx_set_feature_data(f, &data), 0);
        }
        return f;
    }
    static std::vector<double> mprops_of(Model& m, int id)
    {
        int row = -1;
        if (find_attribute(m.slots(), id, GCO_ATTR_MPROPS_CODE, &row) != 0) return {};
        EXPECT_STREQ(m.slot(id).attributes->rows[row].name, GCO_ATTR_MPROPS_NAME);
        double v[8] = {};
        int n = 8;
        EXPECT_EQ(get_double_attribute_values(m.slots(), id, row, &n, v), 0);
        return std::vector<double>(v, v + n);
    }
    static int csg(Model& m) { return m.add(GCO_CSOL, create_csol(GCO_MODE_DEFAULT)); }
    static std::string str(tag_t t) { return std::to_string(static_cast<int>(t)); }
};

// ---- add_csol_mprops_ug

struct Mprops_Case {
    const char* what;
    int first, end; // offsets from the first slot
    int on;         // the slot that takes them, -1 none
};

// Slots: CSG solid, primitive, CSG solid, primitive. The entry is found by its absolute tag.
TEST_F(Body_Feature_Checks_Test, MassPropertiesGoOnTheLastCsgSolidOfTheRange)
{
    const Mprops_Case cases[] = {
        {"two CSG solids: the later", 0, 4, 2},
        {"the range's end is not in it", 0, 2, 0},
        {"no CSG solid", 1, 2, -1},
        {"nothing below zero is read", -5, 1, 0},
    };
    for (const Mprops_Case& c : cases) {
        SCOPED_TRACE(c.what);
        Model m(16);
        const int base = csg(m);
        primitive(m);
        csg(m);
        primitive(m);
        Feature_Process_Entry e;
        e.body_tag = -77;
        const double v[5] = {1000.5, 600.25, 5, 2.5, -1};
        std::copy(v, v + 5, e.mprops);
        const Feature_Process_List list = {Feature_Process_Entry{}, e};
        int result = -1;
        const std::string log = messages([&] {
            result = add_csol_mprops_ug(77, base + c.first, base + c.end, m.slots(), list);
        });
        EXPECT_EQ(result, 0);
        for (int id = base; id < base + 4; ++id) {
            const std::vector<double> got = mprops_of(m, id);
            if (id == base + c.on)
                EXPECT_EQ(got, std::vector<double>(v, v + 5)) << id;
            else
                EXPECT_TRUE(got.empty()) << id;
        }
        const std::string none = "<FEAT> - Error - No CSGSOL found in gco range (" +
                                 std::to_string(base + c.first) + " - " +
                                 std::to_string(base + c.end) + ")\n" +
                                 "<FEAT> -   No mass property attributes added\n";
        EXPECT_EQ(has(log, none), c.on < 0) << log;
    }
}

TEST_F(Body_Feature_Checks_Test, MassPropertiesOfABodyWithoutEntryAreNotAdded)
{
    Model m(4);
    const int id = csg(m);
    const Feature_Process_List list = {Feature_Process_Entry{}};
    EXPECT_EQ(add_csol_mprops_ug(78, id, id + 1, m.slots(), list), 0);
    EXPECT_TRUE(mprops_of(m, id).empty());
}

// ---- restore_promoted_parent_features

class Promoted_Parent_Test : public Body_Feature_Checks_Test {
protected:
    void SetUp() override
    {
        Body_Feature_Checks_Test::SetUp();
        parent_ = solid_block();
        for (int i = 0; i < 3; ++i) features_.push_back(on_body("BLEND", parent_));
    }
    Promote_Body record(std::vector<int> states)
    {
        Promote_Body p;
        p.body_tag = 999;
        p.parent_body_tag = parent_;
        p.suppress_flag = 1;
        p.num_feat = static_cast<int>(features_.size());
        p.feature_tags = features_;
        p.feature_types.assign(features_.size(), "BLEND");
        p.feature_states = std::move(states);
        return p;
    }
    void suppress(const std::vector<tag_t>& features)
    {
        ASSERT_EQ(UF_MODL_suppress_feature(list_of(features)), 0);
    }
    tag_t parent_ = NULL_TAG;
    std::vector<tag_t> features_;
};

// The first feature suppressed by the record comes back; the second, marked but back already,
// only loses its mark; the third, suppressed before the record, stays suppressed.
TEST_F(Promoted_Parent_Test, FeaturesTheRecordSuppressedComeBackAndTheFlagIsCleared)
{
    suppress({features_[0], features_[2]});
    nx_reader_state.promote_bodies = {
        record({PROMOTE_FEATURE_SUPPRESSED_HERE, PROMOTE_FEATURE_SUPPRESSED_HERE,
                PROMOTE_FEATURE_ALREADY_SUPPRESSED})};
    int result = -1;
    const std::string log = messages([&] { result = restore_promoted_parent_features(parent_); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(suppressed(features_[0]), 0);
    EXPECT_EQ(suppressed(features_[2]), 1);
    const Promote_Body& p = nx_reader_state.promote_bodies[0];
    EXPECT_EQ(p.feature_states, (std::vector<int>{PROMOTE_FEATURE_ACTIVE, PROMOTE_FEATURE_ACTIVE,
                                                  PROMOTE_FEATURE_ALREADY_SUPPRESSED}));
    EXPECT_EQ(p.suppress_flag, 0);
    EXPECT_TRUE(has(log, "<FEAT> - solid '" + str(parent_) + "' is parent of promoted body 999\n"))
        << log;
    EXPECT_TRUE(
        has(log, "<FEAT> -  feat 2 - Tag " + str(features_[2]) + " 'BLEND', suppressed = 2\n"))
        << log;
    // Done: the parent is no longer the parent of a flagged record.
    EXPECT_EQ(restore_promoted_parent_features(parent_), 0);
}

TEST_F(Promoted_Parent_Test, BodyOfNoFlaggedRecordIsNoParent)
{
    suppress({features_[0]});
    Promote_Body unflagged = record({PROMOTE_FEATURE_SUPPRESSED_HERE, 0, 0});
    unflagged.suppress_flag = 0;
    nx_reader_state.promote_bodies = {unflagged};
    EXPECT_EQ(restore_promoted_parent_features(parent_), 0);
    EXPECT_EQ(restore_promoted_parent_features(solid_block(1)), 0);
    EXPECT_EQ(suppressed(features_[0]), 1);
}

// Nothing left to bring back: the flag stays set; a refused unsuppression clears it and keeps
// the marks of what stayed suppressed.
TEST_F(Promoted_Parent_Test, FlagStaysWithNothingToRestoreAndGoesWhenTheUnsuppressionFails)
{
    nx_reader_state.promote_bodies = {record({PROMOTE_FEATURE_SUPPRESSED_HERE, 0, 0})};
    EXPECT_EQ(restore_promoted_parent_features(parent_), 1);
    EXPECT_EQ(nx_reader_state.promote_bodies[0].suppress_flag, 1);
    EXPECT_EQ(nx_reader_state.promote_bodies[0].feature_states[0], PROMOTE_FEATURE_ACTIVE);

    suppress({features_[1]});
    nx_reader_state.promote_bodies = {record({0, PROMOTE_FEATURE_SUPPRESSED_HERE, 0})};
    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:947014@1"), 0);
    const std::string log =
        messages([&] { EXPECT_EQ(restore_promoted_parent_features(parent_), 1); });
    EXPECT_TRUE(has(log, "ERROR : calling UF_MODL_unsuppress_feature - ")) << log;
    EXPECT_EQ(suppressed(features_[1]), 1);
    EXPECT_EQ(nx_reader_state.promote_bodies[0].feature_states[1], PROMOTE_FEATURE_SUPPRESSED_HERE);
    EXPECT_EQ(nx_reader_state.promote_bodies[0].suppress_flag, 0);

    // NX cannot say whether the feature is still suppressed: its mark stays.
    nx_clear_faults();
    nx_reader_state.promote_bodies = {record({0, PROMOTE_FEATURE_SUPPRESSED_HERE, 0})};
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_suppress_feature=ifail:947014@1"), 0);
    EXPECT_EQ(restore_promoted_parent_features(parent_), 1);
    EXPECT_EQ(nx_reader_state.promote_bodies[0].feature_states[1], PROMOTE_FEATURE_SUPPRESSED_HERE);
    EXPECT_EQ(nx_reader_state.promote_bodies[0].suppress_flag, 1);
    EXPECT_EQ(suppressed(features_[1]), 1);
}

// Two promoted bodies of one parent, each with a feature of its own suppressed: one call gives
// both back, so that the parent leaves its read as it came.
TEST_F(Promoted_Parent_Test, EveryFlaggedRecordOfTheParentIsRestored)
{
    suppress({features_[0], features_[1]});
    nx_reader_state.promote_bodies = {record({PROMOTE_FEATURE_SUPPRESSED_HERE, 0, 0}),
                                      record({0, PROMOTE_FEATURE_SUPPRESSED_HERE, 0})};
    EXPECT_EQ(restore_promoted_parent_features(parent_), 1);
    EXPECT_EQ(suppressed(features_[0]), 0);
    EXPECT_EQ(suppressed(features_[1]), 0);
    for (const Promote_Body& p : nx_reader_state.promote_bodies) {
        EXPECT_EQ(p.suppress_flag, 0);
    }
}

// ---- check_body_feature_suppression_ug

TEST_F(Body_Feature_Checks_Test, AliveBodyIsReturnedAtOnceWithoutAMessage)
{
    const tag_t block = block_feature(0, 0, 0, "10", "10", "10");
    const tag_t body = body_of(block);
    Feature_Process_List list(1);
    list[0].body_tag = static_cast<int>(body);
    list[0].feat_tags = {static_cast<int>(block)};
    int type = -7;
    std::string journal, log;
    log = messages([&] {
        journal = journal_of(
            [&] { EXPECT_EQ(check_body_feature_suppression_ug(body, &list, &type), 3); });
    });
    EXPECT_EQ(log, "");
    EXPECT_EQ(type, -7);
    EXPECT_FALSE(has(journal, "UF_MODL_ask_suppress_feature")) << journal;
}

// A body whose feature was suppressed comes back with its features, and its type is told.
TEST_F(Body_Feature_Checks_Test, BodyNoLongerAliveComesBackByUnsuppressingItsFeatures)
{
    const tag_t block = block_feature(0, 0, 0, "10", "10", "10");
    const tag_t body = body_of(block);
    ASSERT_EQ(UF_MODL_suppress_feature(list_of({block})), 0);
    const int dead = UF_OBJ_ask_status(body);
    ASSERT_NE(dead, UF_OBJ_ALIVE);
    Feature_Process_List list(1);
    list[0].body_tag = -static_cast<int>(body);
    list[0].feat_tags = {static_cast<int>(block)};
    int type = 0, status = 0;
    const std::string log =
        messages([&] { status = check_body_feature_suppression_ug(body, &list, &type); });
    EXPECT_EQ(status, UF_OBJ_ALIVE);
    EXPECT_EQ(type, NX_BODY_TYPE_SOLID);
    EXPECT_EQ(suppressed(block), 0);
    const std::string b = str(body);
    EXPECT_TRUE(has(log, "<FEAT> - Warning - Body " + b + " has an invalid status (" +
                             std::to_string(dead) +
                             ")\n"
                             "<FEAT> - Warning -  checking suppression of body features...\n"))
        << log;
    EXPECT_TRUE(has(log, "<FEAT> - feature " + str(block) + " is suppressed \n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - Body " + b + " status OK\n")) << log;
}

// No entry, a refused unsuppression, or a body still not alive after it: the status it has.
TEST_F(Body_Feature_Checks_Test, BodyThatCannotBeBroughtBackKeepsItsStatus)
{
    const tag_t block = block_feature(0, 0, 0, "10", "10", "10");
    const tag_t body = body_of(block);
    ASSERT_EQ(UF_MODL_suppress_feature(list_of({block})), 0);
    const int dead = UF_OBJ_ask_status(body);
    Feature_Process_List list(1);
    list[0].body_tag = static_cast<int>(body);
    list[0].feat_tags = {static_cast<int>(block)};
    int type = -7;
    EXPECT_EQ(check_body_feature_suppression_ug(body, nullptr, &type), dead);
    EXPECT_EQ(suppressed(block), 1);

    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:947014@1"), 0);
    std::string log =
        messages([&] { EXPECT_EQ(check_body_feature_suppression_ug(body, &list, &type), dead); });
    EXPECT_TRUE(has(log, "ERROR : Failure to unsuppress body feature list - ")) << log;
    EXPECT_EQ(type, -7);

    // NX cannot say whether the feature is suppressed: nothing to unsuppress.
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_suppress_feature=ifail:947014@1"), 0);
    std::string journal;
    log = messages([&] {
        journal = journal_of(
            [&] { EXPECT_EQ(check_body_feature_suppression_ug(body, &list, &type), dead); });
    });
    EXPECT_TRUE(has(log, "ERROR : Failure enquiring if body feature suppressed - ")) << log;
    EXPECT_FALSE(has(journal, "UF_MODL_unsuppress_feature")) << journal;

    // NX answers not alive whatever comes back.
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_status=answer:2@1+"), 0);
    log = messages([&] { EXPECT_EQ(check_body_feature_suppression_ug(body, &list, &type), 2); });
    EXPECT_TRUE(has(log, "<FEAT> - <ERROR> Body " + str(body) +
                             " still has an invalid status\n"
                             "<FEAT> - <ERROR>  after unsuppression of features\n"))
        << log;
    EXPECT_EQ(type, -7);
}

// ---- is_convergent_body

// Whether a mark of ours stays in the session: none does when no visible mark is left.
bool marks_left()
{
    try {
        return NXOpen::Session::GetSession()->UndoLastNVisibleMarks(1) > 0;
    } catch (const NXOpen::NXException&) {
        return false;
    }
}

struct Convergent_Case {
    const char* what;
    const char* kind;
    const char* feature_name; // null: "KIND(n)"; a new name is the object name as well
    const char* object_name;  // null: as the feature name leaves it
    int expected;
};

TEST_F(Body_Feature_Checks_Test, FeatureIsConvergentWhenOneOfItsNamesSaysSo)
{
    const Convergent_Case cases[] = {
        {"object name", "BLEND", nullptr, "My Convergent body", 1},
        {"feature name", "Convergent", nullptr, nullptr, 1},
        {"the type is not one of the names", "Convergent", "Plain(4)", nullptr, 0},
        {"case counts", "BLEND", "convergent(4)", "CONVERGENT", 0},
        {"plain", "BLEND", nullptr, "Body", 0},
    };
    const tag_t body = solid_block();
    for (const Convergent_Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tag_t f = feature(c.kind, c.feature_name);
        if (c.object_name != nullptr) {
            ASSERT_EQ(UF_OBJ_set_name(f, c.object_name), 0);
        }
        ASSERT_EQ(UF_UNDO_delete_all_marks(), 0);
        int result = -5;
        const std::string log = messages([&] { result = is_convergent_body(f); });
        EXPECT_EQ(result, c.expected);
        EXPECT_FALSE(marks_left());
        char* name = nullptr;
        ASSERT_EQ(UF_MODL_ask_feat_name(f, &name), 0);
        char object[UF_OBJ_NAME_BUFSIZE] = {};
        UF_OBJ_ask_name(f, object);
        const std::string on = object;
        EXPECT_TRUE(has(log, "Feature name = '" + std::string(name) + "' '" + on + "' '" + on +
                                 "', Type '" + c.kind + "' Tag " + str(f) + "\n"))
            << log;
        UF_free(name);
    }
    // A body is no feature; nor is a tag of nothing.
    ASSERT_EQ(UF_UNDO_delete_all_marks(), 0);
    EXPECT_EQ(is_convergent_body(body), -1);
    EXPECT_EQ(is_convergent_body(NULL_TAG), -1);
    // Said to be a feature, yet the object is none.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=answer:205@1"), 0);
    EXPECT_EQ(is_convergent_body(body), -1);
    EXPECT_FALSE(marks_left());
}

// NX refuses a name part way: the error line on the standard output, what was found so far,
// and the mark undone all the same.
TEST_F(Body_Feature_Checks_Test, ExceptionIsReportedAndLeavesWhatWasFound)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named);
        const tag_t f = feature("BLEND");
        if (named) {
            ASSERT_EQ(UF_OBJ_set_name(f, "Convergent 1"), 0);
        }
        ASSERT_EQ(UF_UNDO_delete_all_marks(), 0);
        ASSERT_EQ(nx_inject_faults("NXOpen::Features::Feature::GetFeatureName=ifail:947014@1"), 0);
        int result = -5;
        const std::string out = screen([&] { result = is_convergent_body(f); });
        nx_clear_faults();
        EXPECT_EQ(result, named ? 1 : 0);
        EXPECT_EQ(out.rfind("ERROR : Exception thrown in 'is_convergent_body' : Message : ", 0), 0u)
            << out;
        EXPECT_TRUE(has(out, " Code : " + std::to_string(INJECTED) + "\n")) << out;
        EXPECT_FALSE(marks_left());
    }
}

// ---- copy_linked_body_attributes

TEST_F(Body_Feature_Checks_Test, LinkedBodyTakesItsSourcesAttributes)
{
    const tag_t source = solid_block(0), linked = solid_block(1);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(source, "MATERIAL", UF_ATTR_NOT_ARRAY, "steel", 0),
              0);
    const tag_t link = on_body(NX_FEATURE_LINKED_BODY, linked, source);
    Model m(4);
    const int id = primitive(m);
    const std::string log =
        messages([&] { EXPECT_EQ(copy_linked_body_attributes(m.slots(), id, linked), 0); });
    ASSERT_NE(m.slot(id).attributes, nullptr);
    ASSERT_EQ(m.slot(id).attributes->count, 1);
    EXPECT_STREQ(m.slot(id).attributes->rows[0].name, "MATERIAL");
    EXPECT_TRUE(has(log, "<FEAT> - link body src tag = " + str(source) + " for LINKED_BODY tag " +
                             str(link) + "\n"))
        << log;
    EXPECT_FALSE(has(log, "BROKEN")) << log;
}

// A broken link still names its source: the warning, and the attributes all the same.
TEST_F(Body_Feature_Checks_Test, BrokenLinkIsWarnedOfAndCopiedFromItsSource)
{
    const tag_t source = solid_block(0), linked = solid_block(1);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(source, "MATERIAL", UF_ATTR_NOT_ARRAY, "steel", 0),
              0);
    const tag_t link = on_body(NX_FEATURE_LINKED_BODY, linked, source, 1);
    Model m(4);
    const int id = primitive(m);
    const std::string log =
        messages([&] { EXPECT_EQ(copy_linked_body_attributes(m.slots(), id, linked), 0); });
    EXPECT_TRUE(has(log, "<FEAT> - Warning BROKEN - - - LINK from source body tag " + str(source) +
                             " to LINKED_BODY tag " + str(link) + "\n"))
        << log;
    ASSERT_NE(m.slot(id).attributes, nullptr);
    EXPECT_EQ(m.slot(id).attributes->count, 1);
}

// Two links, or none: no attributes.
TEST_F(Body_Feature_Checks_Test, BodyLinkedTwiceOrNotAtAllTakesNoAttributes)
{
    const tag_t a = solid_block(0), b = solid_block(1), twice = solid_block(2),
                plain = solid_block(3);
    for (const tag_t s : {a, b})
        ASSERT_EQ(UF_ATTR_set_string_user_attribute(s, "MATERIAL", UF_ATTR_NOT_ARRAY, "x", 0), 0);
    on_body(NX_FEATURE_LINKED_BODY, twice, a);
    on_body(NX_FEATURE_LINKED_BODY, twice, b);
    on_body("BLEND", plain);
    const tag_t unlinked = solid_block(5);
    on_body(NX_FEATURE_LINKED_BODY, unlinked); // a link of no source
    Model m(4);
    const int id = primitive(m);
    const std::string log =
        messages([&] { EXPECT_EQ(copy_linked_body_attributes(m.slots(), id, twice), 0); });
    EXPECT_EQ(m.slot(id).attributes, nullptr);
    EXPECT_TRUE(has(log, "<FEAT> - Error - Body " + str(twice) +
                             " is linked to more than one source body. Cannot copy attributes "
                             "from more than one source body to linked body\n"))
        << log;
    EXPECT_EQ(copy_linked_body_attributes(m.slots(), id, plain), 0);
    EXPECT_EQ(copy_linked_body_attributes(m.slots(), id, solid_block(4)), 0);
    EXPECT_EQ(copy_linked_body_attributes(m.slots(), id, unlinked), 0);
    EXPECT_EQ(m.slot(id).attributes, nullptr);
}

} // namespace
