// The structure-only walk: one entry, one detail and a ditto per shown component of each (part,
// reference set), names of details from their part files and the top part, placements scaled
// for inch parts, missing parts, reference-set substitution and failures of NX.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/structure_records.h"
#include "nx/read/assemblies/structure_walk.h"
#include "nx/read/attributes/part_attributes.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_occurrence_data.h"
#include "runtime/settings.h"
#include "tests/nx/read/assemblies/assembly_walk_fixture.h"

namespace {

using assembly_walk_test::Assembly_Walk_Test;
using assembly_walk_test::Component;
using read_driver_test::has;

constexpr int COLOUR_CODE = 1002;

class Structure_Walk : public Assembly_Walk_Test {
protected:
    // The assembly opened and walked from its root as the driver does; what it wrote.
    std::string walk_struct(const std::string& file, int* result, const std::string& top_name = "")
    {
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path(file).c_str(), &top_, &status), 0);
        UF_PART_free_load_status(&status);
        nx_reader_state.top_part_path = top_name.empty() ? path(file) : top_name;
        EXPECT_EQ(expand_gco_block(&block_, 4), 0);
        block_.num_ents = 1; // slot 0 stands for the design entity
        return messages([&] {
            *result = process_assembly_struct(UF_ASSEM_ask_root_part_occ(top_), &block_, "");
        });
    }

    const std::vector<Struct_Read_Part>& entries() const
    {
        return nx_reader_state.struct_read_parts;
    }

    static Component placed(const std::string& file, const std::string& refset, double x,
                            const std::string& name = "")
    {
        Component c;
        c.file = file;
        c.refset = refset;
        c.instance = name;
        c.origin[0] = x;
        return c;
    }
};

// Structure walk: one part twice under one reference set gives one entry, one detail (named
// with the set, holding no member) and two dittos of it.
TEST_F(Structure_Walk, OnePartTwiceGivesOneDetailAndTwoDittos)
{
    line_part("wheel.prt", 2, {{"MODEL", {0}}});
    assembly("asm.prt", {placed("wheel.prt", "MODEL", 10, "W1"), placed("wheel.prt", "MODEL", 20)});
    int result = -9;
    const std::string log = walk_struct("asm.prt", &result);
    EXPECT_EQ(result, 0) << log;
    ASSERT_EQ(entries().size(), 1u);
    const Struct_Read_Part& e = entries()[0];
    EXPECT_EQ(e.part_name, path("wheel.prt"));
    EXPECT_EQ(e.refset_name, "MODEL");
    EXPECT_EQ(e.curr_part_units, UF_PART_METRIC);
    EXPECT_EQ(e.part_units, UF_PART_METRIC);
    const std::vector<int> details = ids_of(GCO_DETAIL), dittos = ids_of(GCO_DITTO);
    ASSERT_EQ(details.size(), 1u) << "the root makes none";
    ASSERT_EQ(dittos.size(), 2u);
    EXPECT_EQ(e.gco_detail_id, details[0]);
    EXPECT_EQ(e.ditto_ids, dittos);
    EXPECT_TRUE(members(details[0]).empty()) << "a leaf part's detail has no member";
    EXPECT_LT(details[0], dittos[0]) << "the child's detail is made in its own walk, first";
    for (int id : dittos) {
        EXPECT_EQ(ditto(id).detail_id, details[0]);
        EXPECT_EQ(ditto(id).scale, 1.0);
        EXPECT_EQ(usage(id), 'n') << "the root's dittos serve no detail";
        EXPECT_EQ(text(id, STRUCT_ATTR_INSTANCE_REFSET_CODE), "MODEL");
    }
    EXPECT_EQ(ditto(dittos[0]).offset.x, 10);
    EXPECT_EQ(ditto(dittos[1]).offset.x, 20);
    const std::vector<tag_t> children = top_children();
    EXPECT_EQ(block_.gco_data[dittos[0]].he_id, static_cast<int>(children[0]));
    EXPECT_EQ(text(dittos[0], GCO_ATTR_TAG_CODE), "W1");
    EXPECT_EQ(text(dittos[1], GCO_ATTR_TAG_CODE), "WHEEL") << "NX's default instance name";
    EXPECT_EQ(text(details[0], STRUCT_ATTR_REFASSYNAME_CODE), path("wheel_MODEL.prt"));
    EXPECT_EQ(text(details[0], STRUCT_ATTR_REFERENCE_SET_CODE), "MODEL");
    EXPECT_EQ(text(details[0], MPARTNAME_ATTRIBUTE_CODE), "wheel_MODEL");
    EXPECT_TRUE(has(log, "Adding part_name '" + path("wheel.prt") + "' (refset 'MODEL')")) << log;
    EXPECT_TRUE(has(log, "already processed")) << log;
    EXPECT_TRUE(has(log, "Reference Set MODEL\n")) << log;
}

// Structure walk: with ref_set off two reference sets are one entry, no suffix, "Unset"; with it
// on they are two entries and two details.
TEST_F(Structure_Walk, ReferenceSetsSplitEntriesOnlyWithRefSetOn)
{
    line_part("wheel.prt", 2, {{"MODEL", {0}}, {"LIGHT", {1}}});
    assembly("asm.prt", {placed("wheel.prt", "MODEL", 0), placed("wheel.prt", "LIGHT", 5)});
    struct Case {
        int ref_set;
        const char* single;
        size_t entries;
        std::vector<std::string> names;
        const char* logged;
    } cases[] = {
        {0, "", 1, {path("wheel.prt")}, "Reference Set Unset\n"},
        {1, "", 2, {path("wheel_MODEL.prt"), path("wheel_LIGHT.prt")}, "Reference Set LIGHT\n"},
        // One set for every use of the part: the second use changes the entry, adds none.
        {1, "MODEL", 1, {path("wheel_MODEL.prt")}, "SINGLE REF SET: Part "},
    };
    for (const Case& c : cases) {
        addin_options.assembly.ref_set = c.ref_set;
        addin_options.assembly.single_ref_set = c.single;
        nx_reader_state.struct_read_parts.clear();
        free_gco_block(&block_);
        block_ = GCO_Block{};
        int result = -9;
        const std::string log = walk_struct("asm.prt", &result);
        EXPECT_EQ(result, 0) << log;
        ASSERT_EQ(entries().size(), c.entries) << c.ref_set;
        const std::vector<int> details = ids_of(GCO_DETAIL);
        ASSERT_EQ(details.size(), c.names.size());
        for (size_t k = 0; k < details.size(); ++k)
            EXPECT_EQ(text(details[k], STRUCT_ATTR_REFASSYNAME_CODE), c.names[k]);
        EXPECT_TRUE(has(log, c.logged)) << log;
        // Each ditto uses the detail of its own reference set.
        const std::vector<int> dittos = ids_of(GCO_DITTO);
        ASSERT_EQ(dittos.size(), 2u);
        EXPECT_EQ(ditto(dittos[1]).detail_id, details.back());
        if (c.ref_set == 0) {
            EXPECT_EQ(entries()[0].refset_name, "");
        }
        ASSERT_EQ(UF_PART_close_all(), 0);
    }
}

// A sub-assembly's detail holds its own components' dittos, marked as serving it.
TEST_F(Structure_Walk, ASubAssemblysDetailHoldsItsDittos)
{
    line_part("wheel.prt", 1);
    assembly("axle.prt", {placed("wheel.prt", "", 1), placed("wheel.prt", "", 2)});
    assembly("car.prt", {placed("axle.prt", "", 100)});
    int result = -9;
    const std::string log = walk_struct("car.prt", &result);
    EXPECT_EQ(result, 0) << log;
    ASSERT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries()[0].part_name, path("axle.prt")) << "entries in the order they are met";
    const int wheel = entries()[1].gco_detail_id, axle = entries()[0].gco_detail_id;
    ASSERT_GT(wheel, 0);
    ASSERT_GT(axle, wheel);
    const std::vector<int> inside = members(axle);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside, entries()[1].ditto_ids);
    for (int id : inside) EXPECT_EQ(usage(id), 'g');
    EXPECT_EQ(usage(axle), 'g');
    ASSERT_EQ(entries()[0].ditto_ids.size(), 1u);
    const int top_ditto = entries()[0].ditto_ids[0];
    EXPECT_EQ(usage(top_ditto), 'n');
    EXPECT_EQ(ditto(top_ditto).detail_id, axle);
    EXPECT_EQ(ditto(top_ditto).offset.x, 100);
    EXPECT_EQ(text(axle, STRUCT_ATTR_REFERENCE_SET_CODE), "<none>") << "no set, no attribute";
    EXPECT_EQ(block_.gco_data[axle].he_id,
              static_cast<int>(UF_PART_ask_part_tag(path("axle.prt").c_str())));
}

// The ditto's offset is in the parent's units: an inch assembly in a millimetre model.
TEST_F(Structure_Walk, AnInchAssemblysOffsetsAreScaled)
{
    line_part("wheel.prt", 1, {}, UF_PART_ENGLISH);
    assembly("asm.prt", {placed("wheel.prt", "", 2)}, 0, UF_PART_ENGLISH);
    units_factor = 1.0;
    int result = -9;
    const std::string log = walk_struct("asm.prt", &result);
    EXPECT_EQ(result, 0) << log;
    ASSERT_EQ(ids_of(GCO_DITTO).size(), 1u);
    EXPECT_DOUBLE_EQ(ditto(ids_of(GCO_DITTO)[0]).offset.x, 2 * 25.4);
    EXPECT_EQ(part_units_factor, 25.4);
    EXPECT_EQ(entries()[0].part_units, UF_PART_ENGLISH);
}

// A component whose file is gone is passed over, unless it is a JT part and those are read.
TEST_F(Structure_Walk, MissingPartFilesArePassedOverButJtPartsAreKept)
{
    line_part("wheel.prt", 1);
    line_part("hub_jt.prt", 1);
    assembly("asm.prt", {placed("wheel.prt", "", 0), placed("hub_jt.prt", "", 3)});
    ASSERT_EQ(std::remove(path("wheel.prt").c_str()), 0);
    ASSERT_EQ(std::remove(path("hub_jt.prt").c_str()), 0);
    for (int jt : {1, 0}) {
        addin_options.assembly.read_jt_parts = jt;
        nx_reader_state.struct_read_parts.clear();
        free_gco_block(&block_);
        block_ = GCO_Block{};
        int result = -9;
        const std::string log = walk_struct("asm.prt", &result);
        ASSERT_EQ(entries().size(), jt ? 1u : 0u) << log;
        if (jt) {
            EXPECT_EQ(entries()[0].part_name, path("hub_jt.prt"));
        }
        EXPECT_EQ(ids_of(GCO_DITTO).size(), jt ? 1u : 0u) << log;
        ASSERT_EQ(UF_PART_close_all(), 0);
    }
}

// A FACET component under facet_ref_set is entered under the facet name; its ditto finds that
// detail. A forced set replaces any other.
TEST_F(Structure_Walk, SubstitutedReferenceSetsStillFindTheirDetail)
{
    line_part("wheel.prt", 2, {{"FACET", {0}}, {"MODEL", {1}}});
    assembly("asm.prt", {placed("wheel.prt", "FACET", 0), placed("wheel.prt", "MODEL", 4)});
    struct Case {
        const char* facet;
        const char* force;
        std::vector<std::string> sets;
    } cases[] = {
        {"LIGHT", "", {"LIGHT", "MODEL"}},
        {"", "HEAVY", {"HEAVY"}},
    };
    for (const Case& c : cases) {
        addin_options.assembly.facet_ref_set = c.facet;
        addin_options.assembly.force_ref_set = c.force;
        nx_reader_state.struct_read_parts.clear();
        free_gco_block(&block_);
        block_ = GCO_Block{};
        int result = -9;
        const std::string log = walk_struct("asm.prt", &result);
        EXPECT_EQ(result, 0) << log;
        ASSERT_EQ(entries().size(), c.sets.size()) << log;
        for (size_t k = 0; k < c.sets.size(); ++k) EXPECT_EQ(entries()[k].refset_name, c.sets[k]);
        EXPECT_EQ(ids_of(GCO_DITTO).size(), 2u) << "no ditto lost: " << log;
        EXPECT_FALSE(has(log, "Error obtaining detail number")) << log;
        ASSERT_EQ(UF_PART_close_all(), 0);
    }
}

// "Empty" components are no entry and no ditto, and no error either.
TEST_F(Structure_Walk, EmptyReferenceSetComponentsAreSkipped)
{
    line_part("wheel.prt", 1, {{"Empty", {}}});
    assembly("asm.prt", {placed("wheel.prt", "Empty", 0)});
    int result = -9;
    const std::string log = walk_struct("asm.prt", &result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(ids_of(GCO_DITTO).empty());
    EXPECT_TRUE(has(log, "added using \"Empty\" Ref Set")) << log;
    EXPECT_FALSE(has(log, "Error")) << log;
}

// A blanked component is a ditto only with NOSHOW; a coloured one carries its RGB colour.
TEST_F(Structure_Walk, ShownComponentsBecomeDittosWithTheirColour)
{
    line_part("wheel.prt", 1);
    assembly("asm.prt", {placed("wheel.prt", "", 0), placed("wheel.prt", "", 1)});
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("asm.prt").c_str(), &top_, &status), 0);
    UF_PART_free_load_status(&status);
    const std::vector<tag_t> children = top_children();
    ASSERT_EQ(UF_OBJ_set_blank_status(children[1], UF_OBJ_BLANKED), 0);
    ASSERT_EQ(UF_OBJ_set_color(children[0], 186), 0);
    for (int noshow : {0, 1}) {
        noshow_option = noshow;
        nx_reader_state.struct_read_parts.clear();
        free_gco_block(&block_);
        block_ = GCO_Block{};
        int result = -9;
        const std::string log = walk_struct("asm.prt", &result);
        const std::vector<int> dittos = ids_of(GCO_DITTO);
        EXPECT_EQ(dittos.size(), noshow ? 2u : 1u) << log;
        ASSERT_FALSE(dittos.empty());
        EXPECT_NE(row(dittos[0], COLOUR_CODE), nullptr);
        EXPECT_TRUE(has(log, "Colour 186")) << log;
    }
}

// With read_attrs a ditto carries its occurrence's attributes; in layer mode 0 a detail carries
// its part's layer status. Neither without.
TEST_F(Structure_Walk, AttributesAndLayerStatusOnlyWhenAsked)
{
    line_part("wheel.prt", 1);
    assembly("axle.prt", {placed("wheel.prt", "", 0)});
    assembly("car.prt", {placed("axle.prt", "", 0)});
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("car.prt").c_str(), &top_, &status), 0);
    UF_PART_free_load_status(&status);
    ASSERT_EQ(
        UF_ATTR_set_string_user_attribute(top_children()[0], "MAKER", UF_ATTR_NOT_ARRAY, "ACME", 0),
        0);
    for (int asked : {0, 1}) {
        addin_options.body.read_attrs = asked;
        addin_options.assembly.layer_mode = asked ? ALL_LAYERS : VISIBLE_LAYERS;
        nx_reader_state.struct_read_parts.clear();
        free_gco_block(&block_);
        block_ = GCO_Block{};
        int result = -9;
        const std::string log = walk_struct("car.prt", &result);
        EXPECT_EQ(result, 0) << log;
        ASSERT_EQ(entries().size(), 2u);
        const int top_ditto = entries()[0].ditto_ids.at(0);
        const GCO_Attributes* list = block_.gco_data[top_ditto].attributes;
        bool maker = false;
        for (int r = 0; list != nullptr && r < list->count; ++r)
            maker = maker ||
                    (list->rows[r].name != nullptr && std::string(list->rows[r].name) == "MAKER");
        EXPECT_EQ(maker, asked == 1);
        EXPECT_EQ(row(entries()[0].gco_detail_id, NX_ATTR_PART_LAYMASK_CODE) != nullptr,
                  asked == 1);
    }
}

// A failure asking the placement of a ditto ends that part's pass: no further ditto, no detail,
// the result as it was; a failure on the occurrence itself fails the walk with its NX error.
TEST_F(Structure_Walk, FailuresOfNxEndThePassOrTheWalk)
{
    line_part("wheel.prt", 1);
    assembly("axle.prt", {placed("wheel.prt", "", 1), placed("wheel.prt", "", 2)});
    assembly("car.prt", {placed("axle.prt", "", 100)});
    // Calls: car (1), axle entered (2), axle (3), wheel entered (4), wheel (5), wheel again (6:
    // already listed), axle's first ditto (7) fails.
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_component_data=ifail:947014@7"), 0);
    int result = -9;
    std::string log = walk_struct("car.prt", &result);
    EXPECT_EQ(result, 0) << log;
    EXPECT_TRUE(has(log, "Error 947014 obtaining component data for ditto")) << log;
    ASSERT_EQ(entries().size(), 2u);
    EXPECT_EQ(entries()[0].gco_detail_id, -1) << "the axle got no detail";
    EXPECT_TRUE(entries()[0].ditto_ids.empty()) << "so the car's ditto of it is missing";
    EXPECT_TRUE(has(log, "Error obtaining detail number for ditto")) << log;
    EXPECT_TRUE(entries()[1].ditto_ids.empty());

    nx_clear_faults();
    nx_reader_state.struct_read_parts.clear();
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_component_data=ifail:947014@1"), 0);
    const int before = block_.num_ents;
    run_status.read_status = 0;
    log = messages(
        [&] { result = process_assembly_struct(UF_ASSEM_ask_root_part_occ(top_), &block_, ""); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(block_.num_ents, before);
    EXPECT_TRUE(has(log, "Error code 947014, ")) << log;
    EXPECT_EQ(run_status.read_status, 1);
}

// A block full to its last slot grows for the dittos and detail.
TEST_F(Structure_Walk, AFullBlockGrows)
{
    line_part("wheel.prt", 1);
    assembly("asm.prt", {placed("wheel.prt", "", 0), placed("wheel.prt", "", 1)});
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("asm.prt").c_str(), &top_, &status), 0);
    UF_PART_free_load_status(&status);
    nx_reader_state.top_part_path = path("asm.prt");
    ASSERT_EQ(expand_gco_block(&block_, 1), 0);
    block_.num_ents = block_.max_ents;
    int result = -9;
    messages(
        [&] { result = process_assembly_struct(UF_ASSEM_ask_root_part_occ(top_), &block_, ""); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ids_of(GCO_DITTO).size(), 2u);
    EXPECT_EQ(ids_of(GCO_DETAIL).size(), 1u);
    EXPECT_LE(block_.num_ents, block_.max_ents);
}

// Structure walk: the names of a detail from its file and the top part.
TEST_F(Structure_Walk, DetailNamesFollowTheTopPart)
{
    struct Case {
        const char* path;
        const char* top;
        const char* tag;
        const char* mpartname;
    } cases[] = {
        {"/out/asm_wheel.prt", "/work/asm", "wheel", "asm_wheel"},
        {"/out/asm_wheel.prt", "/work/asm.prt", "asm_wheel", "asm_wheel"},
        {"C:\\out\\asm_wheel.prt", "C:\\work\\asm", "wheel", "asm_wheel"},
        {"/out/asm_wheel.PRT", "asm", "wheel.PRT", "asm_wheel"}, // TAG cuts ".prt" exactly
        {"/out/wheel.prt", "asm", "wheel", "wheel"},
        {"/out/asm.prt", "asm", "asm", "asm"}, // nothing after the top's name: the base name
        {"/out/.prt", "", ".prt", ".prt"},     // too short to lose its extension
    };
    expand_gco_block(&block_, 8);
    int id = 1;
    for (const Case& c : cases) {
        block_.gco_data[id].header =
            create_entity_header(GCO_HEADER_FULL, GCO_DETAIL, 0, 'm', 'y', 'y', 'g');
        messages([&] { EXPECT_EQ(set_detail_name_ug(c.path, c.top, block_.gco_data, id), 0); });
        EXPECT_EQ(text(id, GCO_ATTR_TAG_CODE), c.tag) << c.path << " under " << c.top;
        EXPECT_EQ(text(id, MPARTNAME_ATTRIBUTE_CODE), c.mpartname) << c.path;
        EXPECT_EQ(text(id, STRUCT_ATTR_REFASSYNAME_CODE), c.path);
        ++id;
    }
    block_.num_ents = id;
    // A second TAG is refused and is the call's result.
    std::string log =
        messages([&] { EXPECT_EQ(set_detail_name_ug("/out/a.prt", "", block_.gco_data, 1), -2); });
    EXPECT_TRUE(has(log, "Error adding name to detail 1")) << log;
    messages([&] { EXPECT_EQ(add_reference_set_attribute("MODEL", block_.gco_data, 2), 0); });
    EXPECT_EQ(text(2, STRUCT_ATTR_REFERENCE_SET_CODE), "MODEL");
}

} // namespace
