// The history walk's dispatch: what each kind of feature gives the records, the counts and the
// slots, and a feature read on its own for a face.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/csg_records.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/history/feature_dispatch.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_history.h"
#include "tests/nx/read/history/history_fixture.h"

using history_test::has;
using history_test::History_Test;
using quillon_test::Model;

namespace {

constexpr int LEFT_ALONE = 77; // a feat_oper value no row writes

class Feature_Dispatch_Test : public History_Test {
protected:
    // Walks the records over the features; the walk's result.
    int walk(std::vector<Feat_struc>& feat, const std::vector<tag_t>& features, Model& m,
             int* next_id, int* lhis, Feature_Process_Entry* entry, std::vector<int>* oper)
    {
        int merge_status = 0, processed = 0;
        oper->assign(feat.size(), LEFT_ALONE);
        const int result =
            get_feature_info(body_, list_of(features), static_cast<int>(feat.size()), feat.data(),
                             0, 1, lhis, &merge_status, entry, 0, &processed, oper->data(),
                             m.slots(), m.block.max_ents, next_id);
        adopt(m, *next_id);
        return result;
    }

    tag_t body_ = NULL_TAG;
};

// A type whose reader is not there (none exists, or it is not built yet) is given up: counted
// failed, out of the line count unless it is a primitive, and its operation code left alone.
TEST_F(Feature_Dispatch_Test, ATypeWithoutAReaderIsGivenUpAndCountedFailed)
{
    struct Case {
        const char* kind;
        int klass;
        int lines_after; // of 5
    };
    const Case cases[] = {
        {"TORUS", FEAT_PRIM, 5},
        {"WIDGET", FEAT_OPER, 4},
        {"WIDGET", FEAT_UNSUPPORTED, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Model m;
        const int earlier = primitive(m);
        const tag_t f = feature(c.kind);
        std::vector<Feat_struc> feat = records({f}, {c.klass});
        Feature_Process_Entry entry;
        int next_id = m.block.num_ents, lhis = 5;
        std::vector<int> oper;
        EXPECT_EQ(walk(feat, {f}, m, &next_id, &lhis, &entry, &oper), 0);
        EXPECT_EQ(feat[0].ftype_id, FEAT_SUPPRESSED);
        EXPECT_EQ(entry.num_failed, 1);
        EXPECT_EQ(entry.num_partial, 0);
        EXPECT_EQ(lhis, c.lines_after);
        EXPECT_EQ(oper[0], LEFT_ALONE);
        EXPECT_EQ(next_id, earlier + 1);
        EXPECT_EQ(tag_of(m, earlier), ""); // a feature given up names nothing
    }
}

// Without the body's queue entry the counts have nowhere to go; the walk goes on.
TEST_F(Feature_Dispatch_Test, AMissingBodyEntryIsNoCrash)
{
    Model m;
    primitive(m);
    const tag_t torus = feature("TORUS"), blend = feature("BLEND");
    std::vector<Feat_struc> feat = records({torus, blend}, {FEAT_PRIM, FEAT_OPER});
    int next_id = 1, lhis = 1;
    std::vector<int> oper;
    EXPECT_EQ(walk(feat, {torus, blend}, m, &next_id, &lhis, nullptr, &oper), 0);
    EXPECT_EQ(feat[0].ftype_id, FEAT_SUPPRESSED);
    EXPECT_EQ(feat[1].ftype_id, FEAT_SUPPRESSED);
    EXPECT_EQ(lhis, 0);
}

// A boolean feature has no reader: its operation comes from its name, and the name goes to the
// newest entity, the tool primitive read just before it, unless that one is named already.
TEST_F(Feature_Dispatch_Test, ABooleanFeatureTakesItsOperationByNameAndNamesTheToolPrimitive)
{
    struct Case {
        const char* name;
        int operation;
        bool tool_named;
    };
    const Case cases[] = {
        {"UNITE(3)", CSG_UNION, false},         {"SUBTRACT(4)", CSG_SUBTRACT, false},
        {"INTERSECT(5)", CSG_INTERSECT, false}, {"COMBINE(6)", CSG_NULL, false},
        {"UNITE(7)", CSG_UNION, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        primitive(m);
        const int tool = primitive(m);
        if (c.tool_named) {
            ASSERT_EQ(add_tag_attribute(m.slots(), tool, "CYLINDER(2)"), 0);
        }
        const tag_t meta = feature("META", c.name);
        std::vector<Feat_struc> feat = records({meta}, {FEAT_BOOL});
        Feature_Process_Entry entry;
        int next_id = m.block.num_ents, lhis = 1;
        std::vector<int> oper;
        EXPECT_EQ(walk(feat, {meta}, m, &next_id, &lhis, &entry, &oper), 0);
        EXPECT_EQ(oper[0], c.operation);
        EXPECT_EQ(feat[0].ftype_id, FEAT_BOOL);
        EXPECT_EQ(lhis, 1);
        EXPECT_EQ(entry.num_failed, 0);
        EXPECT_EQ(tag_of(m, tool), c.tool_named ? "CYLINDER(2)" : c.name);
        EXPECT_EQ(tag_of(m, 0), "");
        EXPECT_EQ(next_id, tool + 1);
    }
}

// A primitive whose parameters NX cannot give makes nothing and is given up; the newest entity
// is not named after it. One whose parameters come makes its primitive, named after it.
TEST_F(Feature_Dispatch_Test, APrimitiveWhoseParametersFailMakesNothingAndNamesNothing)
{
    struct Case {
        const char* fault;
        bool made;
    };
    const Case cases[] = {{"UF_MODL_ask_cylinder_parms=ifail:947005@1+", false}, {nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault != nullptr ? c.fault : "no fault");
        Model m;
        const int earlier = primitive(m);
        const tag_t cyl = cylinder_feature(0, 0, 0, "50", "20", UF_NULLSIGN);
        body_ = body_of(cyl);
        std::vector<Feat_struc> feat = records({cyl}, {FEAT_PRIM});
        if (c.fault != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.fault), 0);
        }
        Feature_Process_Entry entry;
        int next_id = m.block.num_ents, lhis = 0;
        std::vector<int> oper;
        EXPECT_EQ(walk(feat, {cyl}, m, &next_id, &lhis, &entry, &oper), 0);
        nx_clear_faults();
        EXPECT_EQ(tag_of(m, earlier), "");
        if (c.made) {
            ASSERT_EQ(next_id, earlier + 2);
            EXPECT_EQ(m.slot(earlier + 1).header->entity_type, GCO_PSOL);
            EXPECT_EQ(tag_of(m, earlier + 1), feat[0].fname);
            EXPECT_EQ(feat[0].ftype_id, FEAT_PRIM);
            EXPECT_EQ(entry.num_failed, 0);
        } else {
            EXPECT_EQ(next_id, earlier + 1);
            EXPECT_EQ(feat[0].ftype_id, FEAT_SUPPRESSED);
            EXPECT_EQ(entry.num_failed, 1);
        }
        UF_PART_close_all();
        new_part(c.made ? "next.prt" : "other.prt");
    }
}

// A copied body's feature whose ditto cannot be made (its extract record missing) is read in
// part and makes nothing: it names no one else's entity. One whose ditto is made names the ditto.
TEST_F(Feature_Dispatch_Test, ACopyWhoseDittoFailsNamesNothing)
{
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "recorded" : "no record");
        nx_reader_state = Nx_Reader_State{};
        Model m;
        const int detail = m.add(GCO_DETAIL, create_detail(GCO_MODE_DEFAULT));
        const tag_t copied = body_of(block_feature(0, 0, 0, "10", "10", "10"));
        const tag_t copy = feature("EXTRACT_BODY", "EXTRACT_BODY(4)");
        const char* const tool[] = {"Tool Body"};
        Nx_Feature_Data data;
        data.parents = &copied;
        data.descriptions = tool;
        data.parent_count = 1;
        ASSERT_EQ(nx_set_feature_data(copy, &data), 0);
        Part_Struc p;
        p.body_tag = static_cast<int>(copied);
        p.gco_detail_id = detail;
        nx_reader_state.part_struc.push_back(p);
        if (recorded) {
            Extract_Body e;
            e.extract_tag = copy;
            e.detail_id = detail;
            nx_reader_state.extract_bodies.push_back(e);
        }
        std::vector<Feat_struc> feat = records({copy}, {FEAT_PRIM});
        Feature_Process_Entry entry;
        int next_id = m.block.num_ents, lhis = 0;
        std::vector<int> oper;
        EXPECT_EQ(walk(feat, {copy}, m, &next_id, &lhis, &entry, &oper), 0);
        EXPECT_EQ(tag_of(m, detail), "");
        EXPECT_EQ(entry.num_partial, recorded ? 0 : 1);
        ASSERT_EQ(next_id, recorded ? detail + 2 : detail + 1);
        if (recorded) {
            EXPECT_EQ(m.slot(detail + 1).header->entity_type, GCO_DITTO);
            EXPECT_EQ(tag_of(m, detail + 1), "EXTRACT_BODY(4)");
            EXPECT_EQ(feat[0].gco_id, detail + 1);
        }
    }
}

// A feature read on its own: an instance is refused, the kinds that make no primitive give 0
// and the unread ones are reported; none of them names the face's entity before them.
TEST_F(Feature_Dispatch_Test, AFeatureReadOnItsOwnAnswersByItsKind)
{
    struct Case {
        const char* kind;
        int result;
        const char* line;
    };
    const Case cases[] = {
        {"INSTANCE", FEATURE_HISTORY_ABANDON, "ERROR : Unexpected INSTANCE feature tag : "},
        {"TORUS", 0, "<FEAT> : Unsupported feature type : TORUS\n"},
        {"EXTRUDE", 0, "<FEAT> : Unsupported feature type : EXTRUDE\n"},
        {"BREP", 0, "<FEAT> : Unsupported feature type : BREP\n"},
        {"WIDGET", 0, "<FEAT> : Unsupported feature type : WIDGET\n"},
        {"SEW", 0, "<FEAT> : Feature type : SEW - No Primitive for FACE FEATURE ATTRIBUTE\n"},
        {"META", 0, "<FEAT> : Feature type : META - No Primitive for FACE FEATURE ATTRIBUTE\n"},
        {"TRIM_SHT", 0,
         "<FEAT> : Feature type : TRIM_SHT - No Primitive for FACE FEATURE ATTRIBUTE\n"},
    };
    nx_reader_environment.debug = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Model m;
        const int face = primitive(m);
        const tag_t f = feature(c.kind);
        int next_id = m.block.num_ents, merge_status = 0, result = 0;
        const std::string text = messages([&] {
            result = get_feature_info_for_tag(f, 1, m.slots(), m.block.max_ents, &next_id, 0,
                                              &merge_status);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(has(text, c.line)) << text;
        EXPECT_EQ(next_id, face + 1);
        EXPECT_EQ(tag_of(m, face), "");
    }
}

// A face's cylinder read on its own becomes its primitive, named after the feature.
TEST_F(Feature_Dispatch_Test, AFeatureReadOnItsOwnMakesItsPrimitive)
{
    Model m;
    primitive(m);
    const tag_t cyl = cylinder_feature(0, 0, 0, "50", "20", UF_NULLSIGN);
    char* name = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_name(cyl, &name), 0);
    const std::string fname = name;
    UF_free(name);
    int next_id = 1, merge_status = 0;
    nx_reader_state.single_feature_mode = 1;
    EXPECT_EQ(
        get_feature_info_for_tag(cyl, 1, m.slots(), m.block.max_ents, &next_id, 0, &merge_status),
        0);
    adopt(m, next_id);
    ASSERT_EQ(next_id, 2);
    EXPECT_EQ(m.slot(1).header->entity_type, GCO_PSOL);
    EXPECT_EQ(tag_of(m, 1), fname);
    EXPECT_EQ(tag_of(m, 0), "");
}

// Directions and location: zeros where the feature has none, a report only for a real failure.
TEST_F(Feature_Dispatch_Test, PlacementIsZerosWhereTheFeatureHasNone)
{
    const tag_t f = feature("TORUS");
    std::string type, name;
    double x[3] = {9, 9, 9}, y[3] = {9, 9, 9}, at[3] = {9, 9, 9};
    std::string text =
        messages([&] { EXPECT_EQ(ask_feature_type_and_placement(f, &type, &name, x, y, at), 0); });
    EXPECT_EQ(type, "TORUS");
    EXPECT_EQ(name.rfind("TORUS(", 0), 0u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(x[k], 0.0);
        EXPECT_EQ(y[k], 0.0);
        EXPECT_EQ(at[k], 0.0);
    }
    EXPECT_FALSE(has(text, "Failure to ask feature direction")) << text;
    EXPECT_FALSE(has(text, "Failure to ask feature location")) << text;

    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_direction=ifail:947005@1;"
                               "UF_MODL_ask_feat_location=ifail:947005@1"),
              0);
    text =
        messages([&] { EXPECT_EQ(ask_feature_type_and_placement(f, &type, &name, x, y, at), 0); });
    EXPECT_TRUE(has(text, "Failure to ask feature direction")) << text;
    EXPECT_TRUE(has(text, "Failure to ask feature location")) << text;
}

} // namespace
