// How the history classes NX feature types (a sweep by its name, EXTRACT_BODY by the switch, the
// unsupported ones always warned about) and maps a feature's boolean to a csol operation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/csg_records.h"
#include "nx/read/history/feature_types.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

class Feature_Types_Test : public Reader_Filter_Test {
protected:
    int classify(const char* type, const char* name, std::string* log = nullptr)
    {
        int code = 99;
        const std::string text = messages([&] { code = feature_type_id(NULL_TAG, type, name); });
        if (log != nullptr) *log = text;
        return code;
    }
};

} // namespace

TEST_F(Feature_Types_Test, EveryTypeOfEachClass)
{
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
        EXPECT_EQ(has(log, "Warning - feat_type = 'SWP104' unsupported\n"),
                  c.code == FEAT_UNSUPPORTED)
            << c.name << log;
        EXPECT_FALSE(has(log, "feat_type id returned")) << log; // a trace, debug switch off
    }
    std::string log;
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
    spec.kind = "INSTANCE";
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &feature), 0);
    tag_t first = 42;
    EXPECT_EQ(get_first_instance_tag(feature, &first), 1);
    EXPECT_EQ(first, 42u);
    nx_reader_environment.debug = true;
    int code = 99;
    const std::string log = messages(
        [&] { code = feature_type_id(feature, "INSTANCE", "INSTANCE[0](2)/CYLINDER(1)"); });
    EXPECT_EQ(code, FEAT_OPER);
    EXPECT_TRUE(has(log, "Instance (before) - Tag '" + std::to_string(feature) + "'")) << log;
    EXPECT_TRUE(has(log, "Error calling UF_MODL_ask_instance_iset")) << log;
}

TEST_F(Feature_Types_Test, TheCsolOperationOfABoolean)
{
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
        int operation = -5;
        EXPECT_EQ(csol_operation_of_boolean(c.type, c.name, c.ug_boolean, &operation), 0);
        EXPECT_EQ(operation, c.operation) << (c.type ? c.type : "-") << (c.name ? c.name : "-");
    }
    EXPECT_EQ(csol_operation_of_boolean("META", "UNITE(1)", 0, nullptr), 0);
}
