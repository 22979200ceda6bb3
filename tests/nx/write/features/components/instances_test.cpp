// Instance operations on a plate of the stand-in with a subtracted cylinder: the earlier
// operation that named the feature, the circular set with its datum axis and texts (6 at 60
// degrees removing the hole six times), the linear set in a coordinate system of the pattern
// with the WCS restored on every path, unknown kinds, missing primitives and lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/csg_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "nx/write/features/csg_features.h"
#include "nx/write/features/instances.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/features/csg_solid_test_support.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;
using writer_test::occurrences;

const double kPi = std::acos(-1.0);

struct Pattern {
    int kind = INSTANCE_CIRCULAR;
    Vec3 location{50, 50, 0};
    Vec3 direction{0, 0, 1};
    Vec3 x_direction{1, 0, 0};
    int count = 6;
    const char* count_exp = "";
    double angle = 60;
    const char* angle_exp = "";
    int count_x = 1, count_y = 1;
    double offset_x = 0, offset_y = 0;
};

struct Instanced {
    int status = -99;
    tag_t tag = NULL_TAG;
    std::string name;
    std::string log;
    std::string journal;
};

class Instances : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        make_plate();
    }
    // A plate 100 x 100 x 20 and a hole of diameter 10 through it at (80, 50), the hole alone in
    // features_ (a new plate each time: a set made twice over the same holes cuts nothing).
    void make_plate()
    {
        double corner[3] = {0, 0, 0};
        char hundred[] = "100", twenty[] = "20", ten[] = "10";
        char* lengths[3] = {hundred, hundred, twenty};
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &plate_), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(plate_, &body_), 0);
        double origin[3] = {80, 50, 0}, up[3] = {0, 0, 1};
        ASSERT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, origin, twenty, ten, up, &hole_), 0);
        UF_MODL_delete_list(&features_);
        ASSERT_EQ(UF_MODL_create_list(&features_), 0);
        ASSERT_EQ(UF_MODL_put_list_item(features_, hole_), 0);
    }
    void TearDown() override
    {
        nx_clear_faults();
        UF_MODL_delete_list(&features_);
        UF_MODL_delete_list(&record_.feature_lists[1]);
        Writer_Test::TearDown();
    }

    int add_pinst(const Pattern& p)
    {
        GCO_Feature_Info fi{};
        fi.location = p.location;
        fi.x_dir = p.direction;
        fi.y_dir = p.x_direction;
        GCO_Feature_Info* info = create_feature_info(GCO_FEATURE_FULL, &fi);
        const Pinst_Counts counts{p.count, p.count_exp, p.count_x, "", p.count_y, ""};
        GCO_Pinst* r = create_pinst(GCO_FEATURE_FULL, info, p.kind, &counts, Feature_Value{0, ""},
                                    Feature_Value{p.angle, p.angle_exp},
                                    Feature_Value{p.offset_x, ""}, Feature_Value{p.offset_y, ""});
        free_feature_info(&info);
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_INSTANCE);
        psol->prim.pinst = r;
        return add(GCO_PSOL, psol);
    }

    Instanced instance(int prim_id, uf_list_p_t list)
    {
        Instanced out;
        record_.operation = CSG_INSTANCE;
        record_.operands[1] = prim_id;
        char name[CSG_FEATURE_NAME_SIZE] = "";
        nx_journal_clear();
        out.log = messages([&] {
            out.status = wr_instance_ug(slots(), block_.num_ents, &record_, list, name, &out.tag);
        });
        out.journal = nx_journal_text();
        out.name = name;
        return out;
    }

    // The journal line of the call.
    static std::string line_of(const std::string& journal, const std::string& call)
    {
        const size_t at = journal.find(call + "(");
        if (at == std::string::npos) return "";
        return journal.substr(at, journal.find('\n', at) - at);
    }

    static double volume(tag_t body)
    {
        double props[NX_MASS_PROPS_COUNT] = {};
        const double accuracy[1] = {0.999};
        EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                            NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
                  0);
        return props[NX_MASS_VOLUME] * 1e9;
    }

    static int list_count(uf_list_p_t list)
    {
        int n = -1;
        EXPECT_EQ(UF_MODL_ask_list_count(list, &n), 0);
        return n;
    }

    tag_t plate_ = NULL_TAG, body_ = NULL_TAG, hole_ = NULL_TAG;
    uf_list_p_t features_ = nullptr;
    Csg_Operation_Record record_;
};

// The operations of a solid: union(a, b); null(-1); hole(-2, hole) ; instance(hole, pattern);
// and a later operation that names the hole as its first operand.
TEST_F(Instances, TheFeatureIsFoundInTheFirstEarlierOperationThatNamesIt)
{
    const int a = add(GCO_PLANE, nullptr), b = add(GCO_PLANE, nullptr);
    const int hole = add(GCO_PSOL, nullptr), pattern = add(GCO_PSOL, nullptr);
    const std::vector<Csg_Operation> ops = {{CSG_UNION, a, b},        {CSG_NULL, -1, 0},
                                            {CSG_ADD_HOLE, -2, hole}, {CSG_INSTANCE, hole, pattern},
                                            {CSG_FILLET, hole, a},    {CSG_INSTANCE, a, pattern}};
    const std::vector<int32_t> values(ops.size() + 1, 0);
    const int csol = add(GCO_CSOL, create_csol(GCO_CSOL_FULL, static_cast<int>(ops.size()),
                                               ops.data(), values.data()));
    struct Case {
        int feature, current, operation, operand;
    };
    const Case cases[] = {
        {hole, 3, 2, 1},   // the hole feature: operation 3's second operand
        {hole, 5, 2, 1},   // later operations that name it too do not count
        {hole, 2, -1, -1}, // only operations before the current one are looked at
        {a, 5, 0, 0},      // a first operand is compared before the second
        {b, 1, 0, 1},       {pattern, 3, -1, -1},
        {pattern, 4, 3, 1}, {hole, 99, 2, 1}, // a current index past the history stops at its end
    };
    for (const Case& c : cases) {
        int operation = 7, operand = 7, status = 0;
        const std::string log = messages([&] {
            status =
                find_instanced_feature(slots(), csol, c.feature, c.current, &operation, &operand);
        });
        SCOPED_TRACE(std::to_string(c.feature) + " before " + std::to_string(c.current));
        EXPECT_EQ(operation, c.operation);
        EXPECT_EQ(operand, c.operand);
        if (c.operation >= 0) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(log, "");
        } else {
            EXPECT_EQ(status, -1);
            EXPECT_EQ(log, "ERROR : The instanced feature (" + std::to_string(c.feature) +
                               ") cannot be located \n");
        }
    }
    int operation = 7, operand = 7;
    EXPECT_EQ(find_instanced_feature(slots(), a, hole, 3, &operation, &operand), -1)
        << "a slot that is no CSG solid names no operations";
    EXPECT_EQ(operation, -1);
    EXPECT_EQ(operand, -1);
}

// 6 at 60 degrees with no expression texts: the texts "6" and "60", a datum axis from the
// location 10 along the axis taken into the list, the hole removed six times.
TEST_F(Instances, ACircularSetOfSixAtSixtyDegreesRemovesTheHoleSixTimes)
{
    const int id = add_pinst(Pattern{});
    const Instanced out = instance(id, features_);
    ASSERT_EQ(out.status, 0) << out.log;
    const std::string call = line_of(out.journal, "UF_MODL_create_circular_iset");
    EXPECT_TRUE(has(call, "\"6\"")) << call;
    EXPECT_TRUE(has(call, "\"60\"")) << call;
    ASSERT_EQ(list_count(features_), 2);
    tag_t axis = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_list_item(features_, 1, &axis), 0);
    tag_t axis_object = axis;
    if (tag_t f = NULL_TAG; UF_MODL_ask_object_feat(axis, &f) == 0 && f == NULL_TAG) {
        double from[3], to[3];
        ASSERT_EQ(nx_datum_axis_points(axis_object, from, to), 0);
        EXPECT_DOUBLE_EQ(from[0], 50);
        EXPECT_DOUBLE_EQ(from[1], 50);
        EXPECT_DOUBLE_EQ(from[2], 0);
        EXPECT_DOUBLE_EQ(to[2], 10);
    }
    // The set's name, the set in the record's list, its body the plate's.
    EXPECT_NE(out.name, "");
    ASSERT_NE(record_.feature_lists[1], nullptr);
    EXPECT_EQ(list_count(record_.feature_lists[1]), 1);
    EXPECT_EQ(out.tag, body_);
    EXPECT_NEAR(volume(body_), 200000 - 6 * kPi * 25 * 20, 1e-6 * 200000);
}

// Expression texts go to NX as they are; a datum axis the call refuses is the status, with no
// set made and the list unchanged.
TEST_F(Instances, CircularTextsAndAxisFailures)
{
    Pattern p;
    p.count_exp = "n=6";
    p.angle_exp = "step=60";
    const Instanced named = instance(add_pinst(p), features_);
    ASSERT_EQ(named.status, 0) << named.log;
    const std::string call = line_of(named.journal, "UF_MODL_create_circular_iset");
    EXPECT_TRUE(has(call, "\"n=6\"")) << call;
    EXPECT_TRUE(has(call, "\"step=60\"")) << call;

    UF_MODL_delete_list(&record_.feature_lists[1]);
    const int before = list_count(features_);
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_fixed_daxis=ifail:947004@1"), 0);
    const Instanced refused = instance(add_pinst(Pattern{}), features_);
    EXPECT_EQ(refused.status, NX_status_bad_value);
    EXPECT_TRUE(has(refused.log, "ERROR : Failure to create fixed datum axis - ")) << refused.log;
    EXPECT_FALSE(has(refused.journal, "UF_MODL_create_circular_iset(")) << refused.journal;
    EXPECT_EQ(list_count(features_), before);
    EXPECT_EQ(record_.feature_lists[1], nullptr);
    EXPECT_EQ(refused.tag, NULL_TAG);
}

// Under feat_diags the datum axis is traced; the axis NX does not put into the list, and a set
// NX refuses, are the status.
TEST_F(Instances, CircularTracesAndRefusals)
{
    nx_write_settings.feat_diags = 1;
    Instanced traced = instance(add_pinst(Pattern{}), features_);
    nx_write_settings.feat_diags = 0;
    ASSERT_EQ(traced.status, 0) << traced.log;
    EXPECT_TRUE(
        has(traced.log, "<FEAT> : Fixed datum axis origin : 50.000000 50.000000 0.000000 \n"))
        << traced.log;
    EXPECT_TRUE(
        has(traced.log, "<FEAT> : Fixed datum axis direction : 0.000000 0.000000 1.000000 \n"))
        << traced.log;
    UF_MODL_delete_list(&record_.feature_lists[1]);

    struct Case {
        const char* fault;
        const char* context;
    };
    const Case cases[] = {
        {"UF_MODL_put_list_item=ifail:947004@1", "Failure to add datum axis to feature list"},
        {"UF_MODL_ask_object_feat=ifail:947004@1", "Failure to ask fixed datum axis feature"},
        {"UF_MODL_create_circular_iset=ifail:947004@1", "Failure to create instance feature"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        const Instanced out = instance(add_pinst(Pattern{}), features_);
        nx_clear_faults();
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(out.status, NX_status_bad_value);
        EXPECT_TRUE(has(out.log, std::string("ERROR : ") + c.context + " - ")) << out.log;
        EXPECT_EQ(out.tag, NULL_TAG);
        EXPECT_EQ(out.name, "");
        EXPECT_EQ(record_.feature_lists[1], nullptr);
    }
}

// After the set is made, its name, list and body calls each run; a failing one is reported and
// is the status (the last failing one), the others still done. Each fault hits the last call of
// its name in a clean run: the writer's own, after the set's.
TEST_F(Instances, FailuresAfterTheSetAreReportedAndReturned)
{
    struct Case {
        const char* call;
        const char* context;
        bool named, listed, body;
    };
    const Case cases[] = {
        {"UF_MODL_ask_feat_name", "asking feature name", false, true, true},
        {"UF_MODL_create_list", "Failure to create feature list", true, false, true},
        {"UF_MODL_put_list_item", "Failure to add to feature list", true, false, true},
        {"UF_MODL_ask_feat_body", "Failure to add to feature list", true, true, false},
    };
    for (const Case& c : cases) {
        make_plate();
        Instanced clean = instance(add_pinst(Pattern{}), features_);
        ASSERT_EQ(clean.status, 0) << clean.log;
        UF_MODL_delete_list(&record_.feature_lists[1]);
        const int calls = occurrences(clean.journal, std::string(c.call) + "(");
        ASSERT_GT(calls, 0) << clean.journal;
        const std::string fault = std::string(c.call) + "=ifail:947004@" + std::to_string(calls);
        const int id = add_pinst(Pattern{});
        make_plate();
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        const Instanced out = instance(id, features_);
        nx_clear_faults();
        SCOPED_TRACE(c.call);
        EXPECT_EQ(out.status, NX_status_bad_value);
        EXPECT_TRUE(has(out.log, std::string("ERROR : ") + c.context + " - ")) << out.log;
        EXPECT_EQ(out.name != "", c.named) << out.name;
        EXPECT_EQ(record_.feature_lists[1] != nullptr && list_count(record_.feature_lists[1]) == 1,
                  c.listed);
        EXPECT_EQ(out.tag == body_, c.body);
        UF_MODL_delete_list(&record_.feature_lists[1]);
    }
}

// A linear set 2 x 3, 25 apart along the pattern's first direction (y) and 20 along its second
// (x): made with the pattern's coordinate system as the WCS, which is put back after.
TEST_F(Instances, ALinearSetIsMadeInThePatternsCoordinateSystem)
{
    Pattern p;
    p.kind = INSTANCE_RECTANGULAR;
    p.location = {0, 0, 0};
    p.direction = {0, 1, 0};
    p.x_direction = {-1, 0, 0};
    p.count_x = 2;
    p.count_y = 3;
    p.offset_x = 25;
    p.offset_y = 20;
    tag_t wcs = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
    const Instanced out = instance(add_pinst(p), features_);
    ASSERT_EQ(out.status, 0) << out.log;
    const std::string call = line_of(out.journal, "UF_MODL_create_linear_iset");
    EXPECT_TRUE(has(call, "\"2\"")) << call;
    EXPECT_TRUE(has(call, "\"25\"")) << call;
    EXPECT_TRUE(has(call, "\"3\"")) << call;
    EXPECT_TRUE(has(call, "\"20\"")) << call;
    tag_t now = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_wcs(&now), 0);
    EXPECT_EQ(now, wcs);
    EXPECT_EQ(occurrences(out.journal, "UF_OBJ_delete_object("), 1) << out.journal;
    // The hole at (80, 50) moved along y by 25 and along -x by 20: (80, 75), (60, 50) ... six
    // holes, all within the plate.
    EXPECT_NEAR(volume(body_), 200000 - 6 * kPi * 25 * 20, 1e-6 * 200000);
}

// Every path that made the temporary system puts the WCS back and deletes the system, unless
// feat_diags keeps it; a refused matrix makes neither.
TEST_F(Instances, TheWcsIsRestoredOnEveryPath)
{
    Pattern p;
    p.kind = INSTANCE_RECTANGULAR;
    p.count_x = 2;
    p.offset_x = 5;
    struct Case {
        const char* fault;
        int feat_diags;
        const char* message;
        int deletes;
        int status = NX_status_bad_value;
    };
    const Case cases[] = {
        {"UF_MODL_create_linear_iset=ifail:947004@1", 0, "Failure to create instance feature", 1},
        {"UF_CSYS_set_wcs=ifail:947004@1", 0, "Failure to set WCS", 1},
        {"UF_CSYS_ask_wcs=ifail:947004@1", 0, "Failure to ask WCS", 1},
        {"UF_MTX3_initialize=ifail:947004@1", 0, "Failure to initialise matrix", 0},
        {"UF_CSYS_create_csys=ifail:947004@1", 0, "Error 947004 creating CSYS", 0, -1},
        {"UF_MODL_create_linear_iset=ifail:947004@1", 1, "Failure to create instance feature", 0},
    };
    tag_t wcs = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
    for (const Case& c : cases) {
        nx_write_settings.feat_diags = c.feat_diags;
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        tag_t feature = NULL_TAG;
        int status = 0;
        nx_journal_clear();
        const std::string log = messages([&] {
            status = create_linear_instance_ug(slots(), block_.num_ents, add_pinst(p), features_,
                                               &feature);
        });
        const std::string journal = nx_journal_text();
        nx_clear_faults();
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(has(log, c.message)) << log;
        EXPECT_EQ(feature, NULL_TAG);
        tag_t now = NULL_TAG;
        ASSERT_EQ(UF_CSYS_ask_wcs(&now), 0);
        EXPECT_EQ(now, wcs);
        EXPECT_EQ(occurrences(journal, "UF_OBJ_delete_object("), c.deletes) << journal;
        EXPECT_FALSE(has(log, "Failure to reset WCS")) << log;
    }
    nx_write_settings.feat_diags = 0;
}

// An instance primitive of another kind, a slot holding no instance primitive, and a feature
// list that is missing: -1 with the error, no NX set asked for.
TEST_F(Instances, UnknownKindsAndMissingInputsFailBeforeAnySet)
{
    Pattern p;
    p.kind = 3;
    const int unknown = add_pinst(p);
    Instanced out = instance(unknown, features_);
    EXPECT_EQ(out.status, -1);
    EXPECT_EQ(out.log, "ERROR : Unknown INSTANCE type 3 found");
    EXPECT_FALSE(has(out.journal, "iset(")) << out.journal;
    EXPECT_EQ(out.tag, NULL_TAG);

    const int empty = add(GCO_PSOL, nullptr);
    GCO_Psol* other = create_psol(GCO_FEATURE_FULL, PSOL_FILLET);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    other->prim.pfill = create_pfill(GCO_FEATURE_FULL, fi, Feature_Value{2, "2"});
    free_feature_info(&fi);
    const int fillet = add(GCO_PSOL, other);
    for (const int id : {empty, fillet, block_.num_ents + 3}) {
        out = instance(id, features_);
        EXPECT_EQ(out.status, -1);
        EXPECT_TRUE(has(out.log, "is not an INSTANCE primitive")) << out.log;
    }
    for (const int kind : {INSTANCE_CIRCULAR, INSTANCE_RECTANGULAR}) {
        Pattern q;
        q.kind = kind;
        out = instance(add_pinst(q), nullptr);
        SCOPED_TRACE(kind);
        EXPECT_EQ(out.status, -1);
        EXPECT_TRUE(has(out.log, "made no NX feature to instance")) << out.log;
        EXPECT_EQ(out.journal.find("UF_MODL_create_fixed_daxis"), std::string::npos);
    }
    EXPECT_EQ(record_.feature_lists[1], nullptr);
}

// Instance operations inside a solid's history: a plate 100 x 100 x 20, a through hole of
// diameter 10 at (80, 50) placed on it, the hole instanced 6 times at 60 degrees about the
// plate's centre line; then an instance whose first operand is a result, which locates nothing.
class Instance_History : public csg_test::Csg_Test {
protected:
    int add_psol(int kind, void* record)
    {
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, kind);
        psol->prim.record = record;
        return add_slot(GCO_PSOL, psol);
    }
    int plate()
    {
        const Vec3 origin{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
        const double lengths[3] = {100, 100, 20};
        const char* texts[3] = {"100", "100", "20"};
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        GCO_Ppipd* p = create_ppipd(GCO_FEATURE_FULL, fi, &origin, &x, &y, &z, lengths, texts,
                                    Feature_Value{0.0, "0.0"});
        free_feature_info(&fi);
        return add_psol(PSOL_BOX, p);
    }
    // A simple through hole from the plate's top, into the material.
    int hole()
    {
        GCO_Feature_Info fi{};
        fi.location = {80, 50, 20};
        fi.x_dir = {0, 0, -1};
        fi.y_dir = {1, 0, 0};
        GCO_Feature_Info* info = create_feature_info(GCO_FEATURE_FULL, &fi);
        const Feature_Value none{0, "0"};
        GCO_Phole* h = create_phole(GCO_FEATURE_FULL, info, PHOLE_SIMPLE, Feature_Value{10, "10"},
                                    Feature_Value{20, "20"}, none, 1, none, none, none, none);
        free_feature_info(&info);
        return add_psol(PSOL_HOLE, h);
    }
    int pattern()
    {
        GCO_Feature_Info fi{};
        fi.location = {50, 50, 0};
        fi.x_dir = {0, 0, 1};
        fi.y_dir = {1, 0, 0};
        GCO_Feature_Info* info = create_feature_info(GCO_FEATURE_FULL, &fi);
        const Pinst_Counts counts{6, "", 1, "", 1, ""};
        GCO_Pinst* r =
            create_pinst(GCO_FEATURE_FULL, info, INSTANCE_CIRCULAR, &counts, Feature_Value{0, ""},
                         Feature_Value{60, ""}, Feature_Value{0, ""}, Feature_Value{0, ""});
        free_feature_info(&info);
        return add_psol(PSOL_INSTANCE, r);
    }
    static double volume(tag_t body)
    {
        double props[NX_MASS_PROPS_COUNT] = {};
        const double accuracy[1] = {0.999};
        EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                            NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
                  0);
        return props[NX_MASS_VOLUME] * 1e9;
    }
};

// The instance repeats what the hole operation listed; the next instance, whose first operand is
// operation 3's result, must not take operation 3's location for its own: it fails and the
// solid keeps operation 3's result, with one instance set made.
TEST_F(Instance_History, AnInstanceThatLocatedNothingNeverUsesAnotherOperationsLocation)
{
    const int base = plate(), h = hole(), p = pattern(), q = pattern();
    nx_journal_clear();
    const csg_test::Written w = write(add_csol(
        {{CSG_NULL, base, 0}, {CSG_ADD_HOLE, -1, h}, {CSG_INSTANCE, h, p}, {CSG_INSTANCE, -3, q}}));
    const std::string journal = nx_journal_text();
    EXPECT_TRUE(has(w.log, "INFO : HOLE FEATURE Operation successful - 1 bodies")) << w.log;
    EXPECT_TRUE(has(w.log, "ERROR : no instanced feature located for operation 4\n")) << w.log;
    EXPECT_EQ(occurrences(journal, "UF_MODL_create_circular_iset("), 1) << journal;
    EXPECT_NE(w.status, 0);
    ASSERT_EQ(w.bodies.size(), 1u) << w.log;
    EXPECT_NEAR(volume(w.bodies[0]), 200000 - 6 * kPi * 25 * 20, 1e-6 * 200000);
}

} // namespace
