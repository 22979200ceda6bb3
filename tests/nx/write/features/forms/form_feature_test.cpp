// The form feature writer on blocks of the stand-in: a fillet whose primitive is no fillet,
// UNTIL, transform and instance operations that make no feature, every code reaching its
// creator, no operand bodies, a target NX refuses (a hole then not made), creators that fail,
// unknown codes, and the result always a fresh copy of the bodies given; a real blend named and
// listed, with the name and list calls failing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "nx/write/features/csg_features.h"
#include "nx/write/features/form_features.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/solid_summary.h"
#include "tests/nx/write/features/forms/edge_feature_test_support.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;
using writer_test::occurrences;

constexpr const char* INVALID_FILLET = "ERROR : Fillet operation has invalid primitive type\n";
constexpr const char* NULL_OPERATION =
    "WARNING : NULL operation i.e. it does NOTHING to the model \n";

struct Formed {
    int status = -99;
    std::vector<tag_t> bodies;
    bool fresh = true; // the result array is not the array given
    std::string name;
    uf_list_p_t list = nullptr;
    std::string log;
    std::string journal;
};

class Form_Feature : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        add(GCO_PLANE, nullptr); // gco id 0 names no operand
    }
    void TearDown() override
    {
        nx_clear_faults();
        Writer_Test::TearDown();
    }

    static tag_t block(double x)
    {
        double corner[3] = {x, 0, 0};
        char ten[] = "10";
        char* lengths[3] = {ten, ten, ten};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    // A psol of the kind holding the record.
    int add_psol(int kind, void* record)
    {
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, kind);
        psol->prim.record = record;
        return add(GCO_PSOL, psol);
    }
    // A simple hole of diameter 4 and depth 5 down into the top of block(0) at its centre.
    int hole_psol()
    {
        GCO_Feature_Info fi{};
        fi.location = {5, 5, 10};
        fi.x_dir = {0, 0, -1};
        fi.y_dir = {1, 0, 0};
        GCO_Feature_Info* info = create_feature_info(GCO_FEATURE_FULL, &fi);
        const Feature_Value none{0, "0"};
        GCO_Phole* h = create_phole(GCO_FEATURE_FULL, info, PHOLE_SIMPLE, Feature_Value{4, "4"},
                                    Feature_Value{5, "5"}, none, 0, none, none, none, none);
        free_feature_info(&info);
        return add_psol(PSOL_HOLE, h);
    }
    int fillet(int kind = PSOL_FILLET)
    {
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        void* record = nullptr;
        if (kind == PSOL_CHAMFER)
            record = create_pchmf(GCO_FEATURE_FULL, fi, 1, Feature_Value{1, "1"});
        else if (kind == PSOL_FILLET)
            record = create_pfill(GCO_FEATURE_FULL, fi, Feature_Value{2, "2"});
        free_feature_info(&fi);
        return add_psol(kind, record);
    }

    Formed form(int code, int feature_id, std::vector<tag_t> given, uf_list_p_t list = nullptr)
    {
        Formed f;
        char name[CSG_FEATURE_NAME_SIZE] = "stale";
        int count = -1;
        tag_t* result = nullptr;
        f.list = list;
        nx_journal_clear();
        f.log = messages([&] {
            f.status = wr_form_feature_ug(
                code, slots(), block_.num_ents, feature_id, static_cast<int>(given.size()),
                given.empty() ? nullptr : given.data(), &summary_, name, &f.list, &count, &result);
        });
        f.journal = nx_journal_text();
        EXPECT_TRUE(count == 0 ? result == nullptr : result != nullptr);
        if (count > 0) f.bodies.assign(result, result + count);
        f.fresh = result == nullptr || result != given.data();
        std::free(result);
        f.name = name;
        return f;
    }

    static int feature_count(tag_t body)
    {
        uf_list_p_t features = nullptr;
        int n = 0;
        EXPECT_EQ(UF_MODL_ask_body_feats(body, &features), 0);
        EXPECT_EQ(UF_MODL_ask_list_count(features, &n), 0);
        UF_MODL_delete_list(&features);
        return n;
    }

    Csg_Outcome summary_;
};

// A fillet whose primitive is not one of the two blends (a chamfer's kind 25, a sphere, a slot
// that holds no primitive, an id outside the block) fails before any creator runs.
TEST_F(Form_Feature, AFilletOfAnotherPrimitiveKindFailsWithoutACreator)
{
    const tag_t a = block(0), b = block(20);
    const int chamfer = fillet(PSOL_CHAMFER);
    const int sphere = fillet(PSOL_SPHERE);
    const int plain = add(GCO_PSOL, nullptr);
    for (const int id : {chamfer, sphere, plain, block_.num_ents + 5, -3}) {
        const Formed f = form(CSG_FILLET, id, {a, b});
        SCOPED_TRACE(id);
        EXPECT_EQ(f.status, -1);
        EXPECT_EQ(occurrences(f.log, INVALID_FILLET), 1) << f.log;
        EXPECT_FALSE(has(f.journal, "UF_MODL_create_blend")) << f.journal;
        EXPECT_FALSE(has(f.journal, "UF_MODL_create_edge_blend")) << f.journal;
        EXPECT_EQ(f.bodies, (std::vector<tag_t>{a, b}));
        EXPECT_TRUE(f.fresh);
        EXPECT_EQ(f.name, "");
        EXPECT_EQ(f.list, nullptr);
    }
    EXPECT_EQ(summary_.fillets_ok + summary_.fillets_failed + summary_.fillets_problem, 0);

    // The two blend kinds go on to their creators.
    for (const int kind : {PSOL_FILLET, PSOL_VAR_FILLET}) {
        const Formed f = form(CSG_FILLET, add_psol(kind, nullptr), {a, b});
        SCOPED_TRACE(kind);
        EXPECT_FALSE(has(f.log, INVALID_FILLET)) << f.log;
        EXPECT_EQ(f.bodies, (std::vector<tag_t>{a, b}));
    }
}

// Every form feature code reaches a creator: none is refused as unknown, and a primitive slot
// holding no record fails in the creator with the bodies handed back.
TEST_F(Form_Feature, EveryFormFeatureCodeReachesItsCreator)
{
    const tag_t a = block(0);
    const int codes[] = {CSG_DRAFT,    CSG_CHAMFER,    CSG_SHELL,      CSG_THICK,    CSG_ADD_HOLE,
                         CSG_ADD_SLOT, CSG_ADD_GROOVE, CSG_ADD_POCKET, CSG_ADD_BOSS, CSG_ADD_PAD};
    const int empty = add(GCO_PSOL, nullptr);
    for (const int code : codes) {
        const Formed f = form(code, empty, {a});
        SCOPED_TRACE(code);
        EXPECT_NE(f.status, 0);
        EXPECT_FALSE(has(f.log, "is not known")) << f.log;
        EXPECT_EQ(occurrences(f.journal, "UF_MODL_active_part("), 1) << f.journal;
        EXPECT_EQ(f.bodies, (std::vector<tag_t>{a}));
        EXPECT_EQ(f.list, nullptr);
        EXPECT_EQ(f.name, "");
    }
}

// UNTIL warns and makes nothing; transforms and instances built their bodies with the operands.
// None of them changes the body's features, and an instance's list (made by the instance
// writer) is kept as it is.
TEST_F(Form_Feature, OperationsWithoutAFeatureKeepTheirBodiesAndTheirList)
{
    const tag_t a = block(0), b = block(20);
    uf_list_p_t kept = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&kept), 0);
    for (const int code : {CSG_UNTIL, CSG_TRANSFORM, CSG_INSTANCE}) {
        const int before = feature_count(a);
        const Formed f = form(code, fillet(), {a, b}, kept);
        SCOPED_TRACE(code);
        EXPECT_EQ(f.status, 0) << f.log;
        EXPECT_EQ(occurrences(f.log, NULL_OPERATION), code == CSG_UNTIL ? 1 : 0) << f.log;
        EXPECT_EQ(f.bodies, (std::vector<tag_t>{a, b}));
        EXPECT_TRUE(f.fresh);
        EXPECT_EQ(f.name, "");
        EXPECT_EQ(f.list, kept);
        EXPECT_EQ(feature_count(a), before);
        EXPECT_EQ(occurrences(f.journal, "UF_MODL_active_part("), 1) << f.journal;
    }
    int n = -1;
    EXPECT_EQ(UF_MODL_ask_list_count(kept, &n), 0);
    EXPECT_EQ(n, 0);
    UF_MODL_delete_list(&kept);
}

// No operand bodies: no target is set and the result is empty; UNTIL still warns and succeeds.
// The hole's creator still runs, on body 0: it looks for the hole's face on no body.
TEST_F(Form_Feature, NoOperandBodiesSetNoTargetAndGiveNoBodies)
{
    const int hole = hole_psol();
    const Formed h = form(CSG_ADD_HOLE, hole, {});
    EXPECT_NE(h.status, 0);
    EXPECT_TRUE(has(h.log, "Face for hole feature " + std::to_string(hole) + " not obtained"))
        << h.log;
    EXPECT_TRUE(h.bodies.empty());

    for (const int code : {CSG_UNTIL, CSG_ADD_HOLE, CSG_SHELL, CSG_FILLET}) {
        const Formed f = form(code, fillet(), {});
        SCOPED_TRACE(code);
        EXPECT_FALSE(has(f.journal, "UF_MODL_active_part")) << f.journal;
        EXPECT_TRUE(f.bodies.empty());
        EXPECT_EQ(f.list, nullptr);
        EXPECT_EQ(f.name, "");
        if (code == CSG_UNTIL) {
            EXPECT_EQ(f.status, 0);
        }
    }
}

// A target NX refuses: its status. A placed feature is not made on whichever body was active
// before; UNTIL keeps the status; the bodies still come back.
TEST_F(Form_Feature, ARefusedTargetIsTheStatusAndStopsPlacedFeatures)
{
    const tag_t a = block(0);
    const int hole = hole_psol();
    // Made as it should be, the hole is made (the creator works on this block) ...
    Formed made = form(CSG_ADD_HOLE, hole, {a});
    ASSERT_EQ(made.status, 0) << made.log;
    EXPECT_TRUE(has(made.journal, "UF_MODL_create_simple_hole(")) << made.journal;
    UF_MODL_delete_list(&made.list);
    // ... and with the target refused it is not.
    const tag_t b = block(0);
    for (const int code : {CSG_ADD_HOLE, CSG_UNTIL}) {
        ASSERT_EQ(nx_inject_faults("UF_MODL_active_part=ifail:947004@1"), 0);
        const Formed f = form(code, hole, {b});
        SCOPED_TRACE(code);
        EXPECT_EQ(f.status, NX_status_bad_value);
        EXPECT_TRUE(has(f.log, "ERROR : Failure to set active part - ")) << f.log;
        EXPECT_EQ(f.bodies, (std::vector<tag_t>{b}));
        EXPECT_EQ(f.list, nullptr);
        EXPECT_FALSE(has(f.journal, "UF_MODL_create_simple_hole")) << f.journal;
        nx_clear_faults();
    }
}

// A creator that fails, and a code no form feature has: the status, an empty name, no list,
// the bodies given.
TEST_F(Form_Feature, FailuresLeaveTheNameEmptyAndMakeNoList)
{
    const tag_t a = block(0);
    const int empty_psol = add_psol(PSOL_DRAFT, nullptr);
    struct Case {
        int code;
        const char* message;
    };
    const Case cases[] = {{CSG_DRAFT, nullptr},
                          {CSG_UNION, "ERROR : Form feature operation 1 is not known\n"},
                          {CSG_ADD_USER, "ERROR : Form feature operation 106 is not known\n"},
                          {CSG_ASSEMBLE, "ERROR : Form feature operation 6 is not known\n"}};
    for (const Case& c : cases) {
        const Formed f = form(c.code, empty_psol, {a});
        SCOPED_TRACE(c.code);
        EXPECT_NE(f.status, 0);
        if (c.message != nullptr) {
            EXPECT_EQ(f.status, -1);
            EXPECT_TRUE(has(f.log, c.message)) << f.log;
        }
        EXPECT_EQ(f.name, "");
        EXPECT_EQ(f.list, nullptr);
        EXPECT_EQ(f.bodies, (std::vector<tag_t>{a}));
    }
}

} // namespace

namespace {

// A blend of radius 2 on the front top edge of a 100 mm cube, through the writer: the feature
// named and listed, and the failures of those three calls.
class Form_Feature_Blend : public edge_feature_test::Edge_Feature_Test {
protected:
    struct Outcome {
        int status = -99;
        std::string name;
        uf_list_p_t list = nullptr;
        std::vector<tag_t> bodies;
        std::string log;
    };
    Outcome blend(tag_t body, uf_list_p_t list = nullptr, double y = 0)
    {
        const int prim = fillet({zid_edge({0, y, 100}, {100, y, 100})}, 2, "2");
        Outcome o;
        o.list = list;
        char name[CSG_FEATURE_NAME_SIZE] = "stale";
        int count = 0;
        tag_t* result = nullptr;
        o.log = messages([&] {
            o.status = wr_form_feature_ug(CSG_FILLET, slots(), block_.num_ents, prim, 1, &body,
                                          &summary_, name, &o.list, &count, &result);
        });
        if (count > 0) o.bodies.assign(result, result + count);
        std::free(result);
        o.name = name;
        return o;
    }
    static std::vector<tag_t> items(uf_list_p_t list)
    {
        std::vector<tag_t> out;
        int n = 0;
        if (list == nullptr || UF_MODL_ask_list_count(list, &n) != 0) return out;
        for (int i = 0; i < n; ++i) {
            tag_t t = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &t);
            out.push_back(t);
        }
        return out;
    }
    Csg_Outcome summary_;
};

TEST_F(Form_Feature_Blend, AMadeFeatureIsNamedAndListed)
{
    const tag_t body = cube();
    Outcome o = blend(body);
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.bodies, std::vector<tag_t>{body});
    const std::vector<tag_t> listed = items(o.list);
    ASSERT_EQ(listed.size(), 1u);
    char* name = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_name(listed[0], &name), 0);
    EXPECT_EQ(o.name, name);
    EXPECT_EQ(o.name.rfind(NX_FEATURE_BLEND, 0), 0u) << o.name;
    UF_free(name);
    EXPECT_EQ(summary_.fillets_ok, 1);

    // A list the operation already has takes the next feature: no second list is made.
    uf_list_p_t kept = o.list;
    o = blend(body, kept, 100);
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_EQ(o.list, kept);
    EXPECT_EQ(items(o.list).size(), 2u);
    UF_MODL_delete_list(&o.list);
}

// A name NX does not give leaves the buffer as it was and is not the status (the list's calls
// come after it); a list NX does not make is the status, with no list handed out; a feature NX
// does not put into it is the status. Each fault hits the writer's own call: the last of its
// name in a clean run (the creator's come first).
TEST_F(Form_Feature_Blend, FailuresOfTheNameAndListCalls)
{
    struct Case {
        const char* call;
        const char* context;
        int status;
        const char* name; // "" for the feature's own name
        size_t listed;
        bool list;
    };
    const Case cases[] = {
        {"UF_MODL_ask_feat_name", "Failure to ask feature name", 0, "stale", 1, true},
        {"UF_MODL_create_list", "Failure to create feature list", NX_status_bad_value, "", 0,
         false},
        {"UF_MODL_put_list_item", "Failure to add to feature list", NX_status_bad_value, "", 0,
         true},
    };
    for (const Case& c : cases) {
        nx_journal_clear();
        Outcome clean = blend(cube());
        ASSERT_EQ(clean.status, 0) << clean.log;
        UF_MODL_delete_list(&clean.list);
        const int calls = occurrences(nx_journal_text(), std::string(c.call) + "(");
        ASSERT_GT(calls, 0);
        const tag_t body = cube();
        const std::string fault = std::string(c.call) + "=ifail:947004@" + std::to_string(calls);
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        Outcome o = blend(body);
        nx_clear_faults();
        SCOPED_TRACE(c.call);
        EXPECT_EQ(o.status, c.status) << o.log;
        EXPECT_TRUE(has(o.log, std::string("ERROR : ") + c.context + " - ")) << o.log;
        if (std::string(c.name) == "stale") {
            EXPECT_EQ(o.name, "stale");
        } else {
            EXPECT_EQ(o.name.rfind(NX_FEATURE_BLEND, 0), 0u) << o.name;
        }
        EXPECT_EQ(o.list != nullptr, c.list);
        EXPECT_EQ(items(o.list).size(), c.listed);
        EXPECT_EQ(o.bodies, std::vector<tag_t>{body});
        UF_MODL_delete_list(&o.list);
    }
}

} // namespace
