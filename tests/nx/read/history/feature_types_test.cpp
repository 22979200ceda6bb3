// How the history classes NX feature types (a sweep by its name, EXTRACT_BODY by the switch, the
// unsupported ones always warned about) and maps a feature's boolean to a csol operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/csg_records.h"
#include "nx/read/history/feature_types.h"
#include "nx/read/history/line_counts.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Checks how feature types and names become FEAT_ codes, how the first instance of a set is found,
// how a boolean becomes a CSG operation, and how a whole body's features are counted. The table
// tests go through classify(), which passes no feature tag, so type and name alone decide there.
// The instance tests build a model with hole_copies() and rely on its order: the hole at 0, the
// set's instance [0] at 1, later copies at 2 to 4. Failures are provoked by injected faults, which
// are cleared between cases.
char* text(const char* s)
{
    // Writing through this pointer would be undefined for the string literals passed here, so it
    // suits only calls that just read the text.
    return const_cast<char*>(s);
}

// Gives "?" when the name cannot be had, so a failure shows up in a comparison instead of
// dereferencing null.
std::string name_of(tag_t feature)
{
    char* name = nullptr;
    if (UF_MODL_ask_feat_name(feature, &name) != 0 || name == nullptr) return "?";
    // The text is copied before UF_free releases the buffer NX handed out.
    std::string n = name;
    UF_free(name);
    return n;
}

class Feature_Types_Test : public Reader_Filter_Test {
protected:
    // A plate 100 x 100 x 20 with a hole of diameter 10 and three copies of it about its centre:
    // the hole and the copies in their order.
    std::vector<tag_t> hole_copies()
    {
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {text("100"), text("100"), text("20")};
        tag_t plate = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &plate), 0);
        // The cylinder runs from z = -5 to 25 and so passes right through the plate, which spans 0
        // to 20. Its axis is 30 from the centre (50, 50), so quarter turns put the copies at (50,
        // 20), (80, 50) and (50, 80), still inside the plate.
        double origin[3] = {20, 50, -5}, up[3] = {0, 0, 1};
        tag_t hole = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, origin, text("30"), text("10"), up, &hole), 0);
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        EXPECT_EQ(UF_MODL_put_list_item(list, hole), 0);
        double centre[3] = {50, 50, 0};
        tag_t set = NULL_TAG;
        // The number 4 includes the instance at the hole's own place, so the set adds three new
        // holes but yields four instance features.
        EXPECT_EQ(UF_MODL_create_circular_iset(NX_ISET_METHOD_GENERAL, centre, up, text("4"),
                                               text("90"), list, &set),
                  0);
        UF_MODL_delete_list(&list);
        uf_list_p_t copies = nullptr;
        EXPECT_EQ(UF_MODL_ask_instance(set, &copies), 0);
        // The hole goes in first, ahead of the four instances, giving five tags in all. The tests
        // index into this order.
        std::vector<tag_t> out = {hole};
        int count = 0;
        EXPECT_EQ(UF_MODL_ask_list_count(copies, &count), 0);
        for (int i = 0; i < count; ++i) {
            tag_t t = NULL_TAG;
            EXPECT_EQ(UF_MODL_ask_list_item(copies, i, &t), 0);
            out.push_back(t);
        }
        UF_MODL_delete_list(&copies);
        return out;
    }

    int classify(const char* type, const char* name, std::string* log = nullptr)
    {
        // The start value 99 is a code no test expects, so a result that was never assigned cannot
        // pass.
        int code = 99;
        const std::string text = messages([&] { code = feature_type_id(NULL_TAG, type, name); });
        if (log != nullptr) *log = text;
        return code;
    }
};

} // namespace

TEST_F(Feature_Types_Test, EveryTypeOfEachClass)
{
    // The unsupported row holds near misses: "cylinder" in lower case, "BLOCK " with a trailing
    // space, and "TRIM_BODY" beside the known "TRIM_SHT". They show that a type must match exactly
    // and in full.
    const struct {
        int code;
        std::vector<const char*> types;
    } rows[] = {
        {FEAT_PRIM,
         {"CYLINDER", "SPHERE", "CONE", "TORUS", "BLOCK", "EXTRUDE", "SKIN", "BREP", "SEW",
          "THICKEN_SHEET", "FLANGE", "THRU_CURVE", "THRU_CURVE_MESH", "PROMOTION", "LINKED_BODY",
          "EXTRACT_BODY"}},
        {FEAT_BOOL, {"META", "PATCH"}},
        {FEAT_OPER, {"BOSS",          "BLEND",       "FACE_BLEND",      "SIMPLE HOLE",
                     "CBORE_HOLE",    "CSUNK_HOLE",  "TRIM_SHT",        "OFFSET",
                     "HOLLOW",        "RECT_GROOVE", "BALL_END_GROOVE", "U_GROOVE",
                     "MIRROR",        "SCALE",       "TAPER",           "RECT_PAD",
                     "RECT_POCKET",   "CYL_POCKET",  "RECT_SLOT",       "BALL_END_SLOT",
                     "U_SLOT",        "T_SLOT",      "DOVE_TAIL_SLOT",  "INSTANCE",
                     "CIRCULAR_ISET", "LINEAR_ISET", "CHAMFER"}},
        {FEAT_NOPROCESS, {"SUBDIVIDE_FACE"}},
        {FEAT_UNSUPPORTED, {"", "cylinder", "BLOCK ", "TRIM_BODY", "MIRROR_SET"}},
    };
    for (const auto& row : rows)
        for (const char* type : row.types) EXPECT_EQ(classify(type, "F(1)"), row.code) << type;
}

TEST_F(Feature_Types_Test, ASweepIsAPrimitiveByItsNameAndAnyOtherIsWarnedAboutAlways)
{
    // "(REVOLVED)" contains a known word but not at the start of the name, and is refused, so
    // finding the word anywhere in the name is not enough.
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"REVOLVED(3)", FEAT_PRIM}, {"SWEEP(4)", FEAT_PRIM},       {"CABLE(5)", FEAT_PRIM},
        {"EXTRUDED(6)", FEAT_PRIM}, {"TUBE(3)", FEAT_UNSUPPORTED}, {"(REVOLVED)", FEAT_UNSUPPORTED},
    };
    for (const auto& c : cases) {
        std::string log;
        EXPECT_EQ(classify("SWP104", c.name, &log), c.code) << c.name;
        // The warning must appear for exactly the unsupported rows, even though the debug switch
        // is off.
        EXPECT_EQ(has(log, "Warning - feat_type = 'SWP104' unsupported\n"),
                  c.code == FEAT_UNSUPPORTED)
            << c.name << log;
        EXPECT_FALSE(has(log, "feat_type id returned")) << log; // a trace, debug switch off
    }
    std::string log;
    // A null type and name are accepted and classed as unsupported; the warning prints the type as
    // empty.
    EXPECT_EQ(classify(nullptr, nullptr, &log), FEAT_UNSUPPORTED);
    EXPECT_TRUE(has(log, "feat_type = '' unsupported\n")) << log;
}

TEST_F(Feature_Types_Test, TheTraceGivesTypeNameAndClassOnOneLine)
{
    nx_reader_environment.debug = true;
    std::string log;
    EXPECT_EQ(classify("BLOCK", "BLOCK(1)", &log), FEAT_PRIM);
    EXPECT_TRUE(
        has(log, "feat_type = 'BLOCK', feat_name = 'BLOCK(1)' - feat_type id returned  = 1\n"))
        << log;
}

TEST_F(Feature_Types_Test, ExtractBodyIsUnsupportedWithTheSwitch)
{
    // The same call is made before and after the switch is set, so the changed class can come only
    // from the switch.
    EXPECT_EQ(classify("EXTRACT_BODY", "EXTRACT_BODY(2)"), FEAT_PRIM);
    nx_reader_environment.off_extract_body = true;
    std::string log;
    EXPECT_EQ(classify("EXTRACT_BODY", "EXTRACT_BODY(2)", &log), FEAT_UNSUPPORTED);
    EXPECT_TRUE(has(log, "feat_type = 'EXTRACT_BODY' unsupported\n")) << log;
}

TEST_F(Feature_Types_Test, AnInstanceOutsideAnySetIsAnOperation)
{
    // The set query fails: the first instance stays an instance.
    Nx_Feature_Spec spec;
    // This instance is created directly, without a set around it, which is what makes the set
    // query fail.
    spec.kind = "INSTANCE";
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &feature), 0);
    // The value 42 must survive: on failure the lookup returns 1 and leaves the caller's tag
    // untouched.
    tag_t first = 42;
    EXPECT_EQ(get_first_instance_tag(feature, &first), 1);
    EXPECT_EQ(first, 42u);
    nx_reader_environment.debug = true;
    int code = 99;
    // The name begins with INSTANCE[0], which sends the classing into the set lookup; the
    // "Instance (before)" line proves it got there. When the lookup fails, the type stays INSTANCE
    // and so is an operation.
    const std::string log = messages(
        [&] { code = feature_type_id(feature, "INSTANCE", "INSTANCE[0](2)/CYLINDER(1)"); });
    EXPECT_EQ(code, FEAT_OPER);
    EXPECT_TRUE(has(log, "Instance (before) - Tag '" + std::to_string(feature) + "'")) << log;
    EXPECT_TRUE(has(log, "Error calling UF_MODL_ask_instance_iset")) << log;
}

TEST_F(Feature_Types_Test, TheCsolOperationOfABoolean)
{
    // For META the name decides and the NX boolean is ignored: "UNITE(3)" gives a union although
    // the boolean says subtract. The match is case sensitive, and a null name gives CSG_NULL. For
    // other types, a null type included, the NX boolean decides.
    const struct {
        const char* type;
        const char* name;
        int ug_boolean, operation;
    } cases[] = {
        {"META", "UNITE(3)", NX_FEATURE_BOOLEAN_SUBTRACT, CSG_UNION},
        {"META", "SUBTRACT(3)", NX_FEATURE_BOOLEAN_UNITE, CSG_SUBTRACT},
        {"META", "INTERSECT(3)", 0, CSG_INTERSECT},
        {"META", "SEW(3)", NX_FEATURE_BOOLEAN_UNITE, CSG_NULL},
        {"META", "unite(3)", NX_FEATURE_BOOLEAN_UNITE, CSG_NULL},
        {"META", nullptr, NX_FEATURE_BOOLEAN_UNITE, CSG_NULL},
        {"CYLINDER", "UNITE(3)", NX_FEATURE_BOOLEAN_UNITE, CSG_UNION},
        {"CYLINDER", "C(3)", NX_FEATURE_BOOLEAN_SUBTRACT, CSG_SUBTRACT},
        {"CYLINDER", "C(3)", NX_FEATURE_BOOLEAN_INTERSECT, CSG_INTERSECT},
        {"CYLINDER", "C(3)", NX_FEATURE_BOOLEAN_NONE, CSG_NULL},
        {"CYLINDER", "C(3)", FEAT_BOOLEAN_UNASKED, CSG_NULL},
        {nullptr, nullptr, NX_FEATURE_BOOLEAN_UNITE, CSG_UNION},
    };
    for (const auto& c : cases) {
        // Starting from -5 shows that CSG_NULL is really written and not just left over.
        int operation = -5;
        EXPECT_EQ(csol_operation_of_boolean(c.type, c.name, c.ug_boolean, &operation), 0);
        EXPECT_EQ(operation, c.operation) << (c.type ? c.type : "-") << (c.name ? c.name : "-");
    }
    // A null output pointer is tolerated and still returns 0.
    EXPECT_EQ(csol_operation_of_boolean("META", "UNITE(1)", 0, nullptr), 0);
}

TEST_F(Feature_Types_Test, TheFirstInstanceOfASetIsClassedAsItsMaster)
{
    // The hole, then its set's instances: [0] at the hole's own place and three copies.
    const std::vector<tag_t> f = hole_copies();
    ASSERT_EQ(f.size(), 5u);
    const std::string first = name_of(f[1]);
    ASSERT_EQ(first.rfind("INSTANCE[0](", 0), 0u) << first;
    nx_reader_environment.debug = true;
    int code = 99;
    // The path is: a name with [0] triggers the set lookup, the first tag found equals the
    // feature's own, and so the master's type replaces INSTANCE. The master is the hole, a
    // CYLINDER, hence a primitive.
    std::string log = messages([&] { code = feature_type_id(f[1], "INSTANCE", first.c_str()); });
    EXPECT_EQ(code, FEAT_PRIM);
    const std::string tag = std::to_string(f[1]);
    EXPECT_TRUE(has(log, "Instance (before) - Tag '" + tag + "', feat_type = 'INSTANCE'")) << log;
    EXPECT_TRUE(has(log, "Tag '" + tag + "', first_instance_tag = '" + tag + "'\n")) << log;
    EXPECT_TRUE(has(log, "4 items in instance list\n")) << log;
    // The final trace carries the hole's type and name, not those of the instance.
    EXPECT_TRUE(has(log, "feat_type = 'CYLINDER', feat_name = '" + name_of(f[0]) + "'")) << log;

    // The later copies are operations of the set, and name the first as their set's first.
    for (int k = 2; k < 5; ++k) {
        const std::string name = name_of(f[static_cast<std::size_t>(k)]);
        log = messages([&] {
            code = feature_type_id(f[static_cast<std::size_t>(k)], "INSTANCE", name.c_str());
        });
        EXPECT_EQ(code, FEAT_OPER) << name;
        // A name without index 0 is settled without entering the first-instance path, so its trace
        // line must be missing.
        EXPECT_FALSE(has(log, "Instance (before)")) << log;
        tag_t found = NULL_TAG;
        // Asked directly, the lookup works from a later copy too and leads back to f[1].
        EXPECT_EQ(get_first_instance_tag(f[static_cast<std::size_t>(k)], &found), 0);
        EXPECT_EQ(found, f[1]);
    }
    // A later copy given a first instance's name is no first instance: it stays an instance.
    EXPECT_EQ(feature_type_id(f[2], "INSTANCE", first.c_str()), FEAT_OPER);
}

TEST_F(Feature_Types_Test, AFailedSetQueryLeavesTheFirstInstanceAnInstance)
{
    const std::vector<tag_t> f = hole_copies();
    const std::string first = name_of(f[1]);
    // Each fault breaks one step of the path, and classing falls back to an operation in every
    // row. The direct lookup fails in the first three rows but succeeds in the last, because the
    // master is asked for only after the first instance has been found.
    const struct {
        const char* fault;
        const char* report;
        int first_result;
    } cases[] = {
        {"UF_MODL_ask_instance_iset=ifail:947048@1", "Error calling UF_MODL_ask_instance_iset", 1},
        {"UF_MODL_ask_instance=ifail:947048@1", "Error calling UF_MODL_ask_instance", 1},
        {"UF_MODL_ask_list_item=ifail:947048@1", "Error calling UF_MODL_ask_list_item", 1},
        {"UF_MODL_ask_master=ifail:947048@1", "Error calling UF_MODL_ask_master", 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        int code = 99;
        const std::string log =
            messages([&] { code = feature_type_id(f[1], "INSTANCE", first.c_str()); });
        EXPECT_EQ(code, FEAT_OPER) << c.fault;
        EXPECT_TRUE(has(log, c.report)) << c.fault << log;
        nx_clear_faults();
        // The fault strikes only the first matching call, which the classing above has used up, so
        // it is cleared and injected again for the direct lookup.
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        tag_t found = NULL_TAG;
        EXPECT_EQ(get_first_instance_tag(f[1], &found), c.first_result) << c.fault;
        nx_clear_faults();
    }
    // Without the count the first copy is still found.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_list_count=ifail:947048@1"), 0);
    tag_t found = NULL_TAG;
    // A failed count is not treated like a failed set query: the lookup still returns 0 and the
    // first instance's tag.
    EXPECT_EQ(get_first_instance_tag(f[3], &found), 0);
    EXPECT_EQ(found, f[1]);
}

TEST_F(Feature_Types_Test, APlateWithAHoleAndItsCopiesCountsEachBooleanedPrimitiveAndTheSet)
{
    const std::vector<tag_t> f = hole_copies();
    tag_t body = NULL_TAG;
    // The hole was cut from the plate, so its body is the plate's body, and the list below covers
    // the plate, the hole's instances and the set.
    ASSERT_EQ(UF_MODL_ask_feat_body(f[0], &body), 0);
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_feats(body, &list), 0);
    int count = 0;
    ASSERT_EQ(UF_MODL_ask_list_count(list, &count), 0);
    std::vector<Feat_struc> feat(static_cast<std::size_t>(count));
    // The records are initialised before classing fills them, one for each feature in the list.
    init_feature_records(feat.data(), count);
    int prim_ops = 0;
    const int lines = classify_body_features(count, feat.data(), list, &prim_ops);
    // The list is released only after the classing that reads it.
    UF_MODL_delete_list(&list);
    std::string classes;
    // The type text stays INSTANCE even for the first instance; only its class becomes 1, so the
    // two must be read together.
    for (const Feat_struc& r : feat) classes += r.ftype + "=" + std::to_string(r.ftype_id) + " ";
    // The body lists the hole as its set's instance [0], before the set: the plate and the first
    // instance (as the hole) are primitives, the set an operation; the later copies are not
    // lines of their own.
    EXPECT_EQ(classes, "BLOCK=1 INSTANCE=1 CIRCULAR_ISET=0 INSTANCE=0 INSTANCE=0 INSTANCE=0 ");
    // The plate has no boolean and adds no line. The hole's subtraction adds one and the set adds
    // one, which makes 2; the three later copies add none.
    EXPECT_EQ(lines, 2);
    // Only the hole, met as the first instance, is a primitive with a boolean, so it alone is
    // counted here.
    EXPECT_EQ(prim_ops, 1);
}
