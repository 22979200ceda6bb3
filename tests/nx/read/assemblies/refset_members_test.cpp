// Reference-set membership of a detail's members, repeated solids copied for another reference
// set, the detail of a ditto, CSG generators, the REF_SET attribute and a component's own colour.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/read/assemblies/listing_values.h"
#include "nx/read/assemblies/refset_members.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_components.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/block_copy_fixtures.h"

using block_test::add_lens_solid;
using block_test::Lens;
using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr double IDENTITY[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr double ORIGIN[3] = {0, 0, 0};

class Refset_Members_Test : public Reader_Filter_Test {
protected:
    static tag_t ref_set(const char* name, const std::vector<tag_t>& members)
    {
        tag_t set = NULL_TAG;
        EXPECT_EQ(nx_create_ref_set(name, ORIGIN, IDENTITY, members.data(),
                                    static_cast<int>(members.size()), &set),
                  0)
            << name;
        return set;
    }

    static int add(Model& m, int type, int he_id, char usage = 'n')
    {
        void* record = nullptr;
        if (type == GCO_CSOL) record = create_csol(GCO_MODE_EMPTY);
        if (type == GCO_PSOL) record = create_psol(GCO_FEATURE_FULL, PSOL_BOX);
        if (type == GCO_DITTO) record = create_ditto(GCO_MODE_EMPTY);
        if (type == GCO_POINT) record = create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0);
        // A sketch or expression: its header alone.
        const int id = m.add(type, record, GCO_REALM_MODEL, 0, he_id);
        m.slot(id).header->usage = usage;
        return id;
    }

    // A csol whose one operation combines the two operands.
    static int csol(Model& m, int he_id, int left, int right)
    {
        const Csg_Operation op{CSG_UNION, left, right};
        const int32_t value = 0;
        return m.add(GCO_CSOL, create_csol(GCO_CSOL_FULL, 1, &op, &value, 0, nullptr),
                     GCO_REALM_MODEL, 0, he_id);
    }

    static char usage(Model& m, int id) { return m.slot(id).header->usage; }
    // What the call writes on the standard output (the exception lines).
    static std::string screen(const std::function<void()>& call)
    {
        testing::internal::CaptureStdout();
        call();
        return testing::internal::GetCapturedStdout();
    }
    static int tag_int(tag_t t) { return static_cast<int>(t); }
};

// --- copy_repeat_solid_ug

class Repeat_Solid_Test : public Refset_Members_Test {
protected:
    static constexpr int SOLID_TAG = 777;
    void SetUp() override
    {
        Refset_Members_Test::SetUp();
        lens_ = add_lens_solid(model_, 1, SOLID_TAG, SOLID_TAG);
        model_.slot(lens_.solid()).header->usage = 'g'; // a member of the detail
        const int32_t members[] = {lens_.solid()};
        detail_ = model_.add(GCO_DETAIL, create_detail(2700, 1, members), GCO_REALM_MODEL, 0, 0);
        Part_Struc entry;
        entry.part_name = "/parts/wheel.prt";
        entry.refset_name = "MODEL";
        entry.gco_detail_id = detail_;
        nx_reader_state.part_struc.push_back(entry);
    }
    Model model_{4};
    Lens lens_{};
    int detail_ = -1;
};

TEST_F(Repeat_Solid_Test, ASolidReadUnderAnotherReferenceSetIsCopiedWithUsageNormal)
{
    const int before = model_.block.num_ents;
    EXPECT_EQ(copy_repeat_solid_ug("/parts/wheel.prt", "LIGHT", SOLID_TAG, &model_.block), 1);
    ASSERT_EQ(model_.block.num_ents, before + (lens_.last() - lens_.first + 1))
        << "the solid and the eight entities of its face";
    EXPECT_LE(model_.block.num_ents, model_.block.max_ents);
    const GCO_Data& copy = model_.slot(before);
    ASSERT_NE(copy.header, nullptr);
    EXPECT_EQ(copy.header->entity_type, GCO_BREP);
    EXPECT_EQ(copy.header->usage, 'n') << "the copy stands alone, the original stays a member";
    EXPECT_EQ(usage(model_, lens_.solid()), 'g');
    const auto* brep = model_.record<GCO_Brep>(before);
    ASSERT_NE(brep, nullptr);
    EXPECT_GE(brep->faceid[0], before) << "the copy's face is a copy too";
}

TEST_F(Repeat_Solid_Test, NoEntryOfAnotherReferenceSetHoldingTheSolidMeansNoCopy)
{
    const struct {
        const char* part;
        const char* refset;
        int tag;
        int detail_id; // the entry's
        const char* why;
    } cases[] = {
        {"/parts/wheel.prt", "MODEL", SOLID_TAG, -1, "the same reference set"},
        {"/parts/tyre.prt", "LIGHT", SOLID_TAG, -1, "another part"},
        {"/parts/wheel.prt", "LIGHT", SOLID_TAG + 1, -1, "another solid"},
        {"/parts/wheel.prt", "LIGHT", SOLID_TAG, 0, "an entry whose detail id is 0"},
        {"/parts/wheel.prt", "LIGHT", SOLID_TAG, 1, "an entry whose detail slot holds no detail"},
    };
    const int before = model_.block.num_ents;
    for (const auto& c : cases) {
        nx_reader_state.part_struc[0].gco_detail_id = c.detail_id < 0 ? detail_ : c.detail_id;
        EXPECT_EQ(copy_repeat_solid_ug(c.part, c.refset, c.tag, &model_.block), 0) << c.why;
        EXPECT_EQ(model_.block.num_ents, before) << c.why;
    }
}

TEST_F(Repeat_Solid_Test, AFailedCopyIsReportedAndLeavesTheBlock)
{
    // A point as an edge's curve: the solid cannot be copied.
    GCO_Header* curve = model_.slot(lens_.curve(0, 0)).header;
    curve->entity_type = GCO_POINT;
    const int before = model_.block.num_ents;
    int result = -1;
    const std::string log = messages([&] {
        result = copy_repeat_solid_ug("/parts/wheel.prt", "LIGHT", SOLID_TAG, &model_.block);
    });
    curve->entity_type = GCO_STRING;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(has(log, "Error in copying repeat of solid 777\n")) << log;
    EXPECT_EQ(model_.block.num_ents, before);
}

// --- find_ditto_detail_ug

TEST_F(Refset_Members_Test, TheLastMatchingEntryWithADetailGivesItAndTheExtractListItsKind)
{
    const auto entry = [](const char* part, const char* refset, int occ, int detail) {
        Part_Struc e;
        e.part_name = part;
        e.refset_name = refset;
        e.occ_tag = occ;
        e.gco_detail_id = detail;
        return e;
    };
    nx_reader_state.part_struc = {entry("a.prt", "MODEL", 11, 5), entry("a.prt", "MODEL", 12, 9),
                                  entry("a.prt", "LIGHT", 11, 14), entry("a.prt", "MODEL", 13, -1),
                                  entry("b.prt", "MODEL", 13, 20)};
    const auto extract = [](const char* name, int detail) {
        Extract_Body e;
        e.extract_name = name;
        e.detail_id = detail;
        return e;
    };
    nx_reader_state.extract_bodies = {extract("LINKED_BODY(4)", 5), extract("EXTRACT_BODY(2)", 9),
                                      extract("PROMOTIONxyz", 9), extract("PROMOTIO", 14)};
    const struct {
        int unique_occ, ref_set;
        const char* part;
        int occ;
        const char* refset;
        int result, detail;
        const char* why;
    } cases[] = {
        {0, 1, "a.prt", 11, "MODEL", 0, 9,
         "the last MODEL entry; PROMOTIONxyz decides after "
         "another name passed"},
        {1, 1, "a.prt", 11, "MODEL", 0, 5, "the occurrence's own entry, a LINKED_BODY detail"},
        {0, 0, "a.prt", 12, "", 1, 14, "any reference set; PROMOTIO is too short to decide"},
        {0, 1, "b.prt", 11, "MODEL", 1, 20, "no extract entry: ordinary"},
        {1, 1, "a.prt", 13, "MODEL", -1, -3, "the occurrence's entry has no detail"},
        {0, 1, "c.prt", 11, "MODEL", -1, -3, "no entry of the part"},
        {0, 1, "a.prt", 11, "Empty", -1, -3, "no entry of the reference set"},
    };
    nx_reader_environment.debug = true;
    for (const auto& c : cases) {
        addin_options.assembly.unique_occ = c.unique_occ;
        addin_options.assembly.ref_set = c.ref_set;
        int detail = -3, result = 99;
        const std::string log = messages([&] {
            result = find_ditto_detail_ug(c.part, static_cast<tag_t>(c.occ), c.refset, &detail);
        });
        EXPECT_EQ(result, c.result) << c.why;
        EXPECT_EQ(detail, c.detail) << c.why << ": not written without a detail";
        EXPECT_EQ(has(log, "Error obtaining detail number for ditto\n"), c.result == -1) << c.why;
        EXPECT_EQ(has(log, "  match in part_struc, detail_id = " + std::to_string(c.detail) + "\n"),
                  c.result != -1)
            << c.why;
        EXPECT_TRUE(has(log, "ipart->part_name = b.prt, refset_name = MODEL,gco_detail_id = 20, "
                             "occ_tag = 13\n"))
            << c.why << ": every entry listed";
    }
}

// --- filter_ref_set_members_ug

class Filter_Test : public Refset_Members_Test {
protected:
    void SetUp() override
    {
        Refset_Members_Test::SetUp();
        in_model_ = point(0, 0, 0);
        in_light_ = point(1, 0, 0);
        in_both_ = point(2, 0, 0);
        in_none_ = point(3, 0, 0);
        ref_set("MODEL", {in_model_, in_both_});
        ref_set("LIGHT", {in_light_, in_both_});
    }
    tag_t in_model_ = NULL_TAG, in_light_ = NULL_TAG, in_both_ = NULL_TAG, in_none_ = NULL_TAG;
};

TEST_F(Filter_Test, MembersAllInTheReferenceSetOrInNoneKeepTheList)
{
    Model m;
    const int a = add(m, GCO_POINT, tag_int(in_model_)), b = add(m, GCO_POINT, tag_int(in_both_));
    const int c = add(m, GCO_POINT, tag_int(in_none_));
    std::vector<int> members = {a, b, c};
    std::string log;
    log = messages([&] {
        EXPECT_EQ(filter_ref_set_members_ug(m.slots(), m.block.num_ents, 40, &members, "MODEL"), 0);
    });
    EXPECT_EQ(members, (std::vector<int>{a, b, c})) << "\"None\" counts as the detail's set";
    EXPECT_FALSE(has(log, "NOT a refset member")) << log;
    for (int id : members) EXPECT_EQ(usage(m, id), 'n');
}

TEST_F(Filter_Test, AMemberOfAnotherSetLeavesAsAGeneratorAndAPsolIsNegated)
{
    Model m;
    const int kept = add(m, GCO_POINT, tag_int(in_model_));
    const int other = add(m, GCO_POINT, tag_int(in_light_));
    const int psol = add(m, GCO_PSOL, tag_int(in_light_));
    const int removed = add(m, GCO_POINT, -1);
    const int sketch = add(m, GCO_SKETCH, tag_int(in_light_)); // kept whatever its set
    const int ditto = add(m, GCO_DITTO, tag_int(in_light_));
    const int own = add(m, GCO_POINT, 0);
    const int member_psol = add(m, GCO_PSOL, tag_int(in_both_));
    std::vector<int> members = {kept, other, psol, removed, sketch, ditto, own, member_psol};
    nx_reader_environment.debug = true;
    const std::string log = messages([&] {
        EXPECT_EQ(filter_ref_set_members_ug(m.slots(), m.block.num_ents, 40, &members, "MODEL"), 0);
    });
    // Kept ones not in the set make a second pass, which drops every psol.
    EXPECT_EQ(members, (std::vector<int>{kept, sketch, ditto, own}));
    EXPECT_EQ(usage(m, other), 'g');
    EXPECT_TRUE(has(log, " <INFO> - setting gco ent " + std::to_string(other) + " (he_id " +
                             std::to_string(in_light_) + ") to GENERATOR\n"))
        << log;
    EXPECT_EQ(m.slot(psol).he_id, -tag_int(in_light_));
    EXPECT_EQ(usage(m, psol), 'n') << "a psol is negated, not made a generator";
    EXPECT_EQ(m.slot(member_psol).he_id, tag_int(in_both_));
    EXPECT_TRUE(has(log, "New num_ents for detail 40 = 4\n")) << log;
}

TEST_F(Filter_Test, ADroppedSolidAndTheSolidOfAVolumePsolLoseTheirSourceIds)
{
    const tag_t body = solid_block(0);
    ref_set("HEAVY", {body});
    Model m;
    const Lens lens = add_lens_solid(m, 1, tag_int(body), tag_int(body));
    const Lens named = add_lens_solid(m, 1, 5, 5);
    const int psol = m.add(GCO_PSOL, create_psol(GCO_FEATURE_FULL, PSOL_VOLUME), GCO_REALM_MODEL, 0,
                           tag_int(body));
    m.record<GCO_Psol>(psol)->prim.solid_id = named.solid();
    std::vector<int> members = {lens.solid(), psol};
    int result = -5;
    const std::string log = messages([&] {
        result = filter_ref_set_members_ug(m.slots(), m.block.num_ents, 3, &members, "MODEL");
    });
    EXPECT_EQ(result, 0) << "the last invalidation's result";
    EXPECT_TRUE(members.empty());
    for (int id = lens.first; id <= lens.last(); ++id) EXPECT_EQ(m.slot(id).he_id, -1) << id;
    for (int id = named.first; id <= named.last(); ++id) EXPECT_EQ(m.slot(id).he_id, -1) << id;
    EXPECT_EQ(m.slot(psol).he_id, -tag_int(body));
    EXPECT_TRUE(has(log, " <INFO> - brep '" + std::to_string(named.solid()) + "' invalidated\n"))
        << log;
}

TEST_F(Filter_Test, ACsolWithoutHeIdStaysOnlyWithAMemberOperandOrAlone)
{
    Model m;
    add(m, GCO_POINT, 0); // gco id 0, the design entity's place: never a CSG operand
    const int member = add(m, GCO_POINT, tag_int(in_model_));
    const int outside = add(m, GCO_POINT, tag_int(in_light_));
    const int with_member = csol(m, 0, outside, member);
    const int without = csol(m, 0, outside, -1);
    std::vector<int> members = {member, outside, with_member, without};
    EXPECT_EQ(filter_ref_set_members_ug(m.slots(), m.block.num_ents, 9, &members, "MODEL"), 0);
    EXPECT_EQ(members, (std::vector<int>{member, with_member}));
    EXPECT_EQ(m.slot(without).he_id, -1);
    EXPECT_EQ(m.slot(with_member).he_id, 0);

    std::vector<int> alone = {without};
    m.slot(without).he_id = 0;
    EXPECT_EQ(filter_ref_set_members_ug(m.slots(), m.block.num_ents, 9, &alone, "MODEL"), 0);
    EXPECT_EQ(alone, (std::vector<int>{without})) << "a detail of one csol keeps it";
    EXPECT_EQ(m.slot(without).he_id, 0);
}

TEST_F(Filter_Test, AReferencedBodyOutsideTheSetStaysAndAFailedQuestionDropsTheMember)
{
    // The tool body a promoted body's history names stays, outside the set as it is.
    const tag_t tool = solid_block(0), promoted = solid_block(1);
    ref_set("HEAVY", {tool});
    Promote_Body entry;
    entry.body_tag = promoted;
    entry.tool_body_tag = tool;
    nx_reader_state.promote_bodies.push_back(entry);
    Model m;
    const int referenced = csol(m, tag_int(tool), 0, 0);
    const int asked = add(m, GCO_POINT, tag_int(in_model_));
    std::vector<int> members = {referenced, asked};
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_ref_sets=ifail:947014@2"), 0);
    const std::string log = messages([&] {
        EXPECT_EQ(filter_ref_set_members_ug(m.slots(), m.block.num_ents, 9, &members, "MODEL"), 0);
    });
    EXPECT_EQ(members, (std::vector<int>{referenced}));
    EXPECT_TRUE(has(log, "gco id " + std::to_string(asked) + " is NOT a refset member\n")) << log;
    EXPECT_FALSE(has(log, "gco id " + std::to_string(referenced) + " is NOT")) << log;
    EXPECT_EQ(usage(m, asked), 'n') << "dropped, nothing else";
}

// --- mark_csg_generators_ug

TEST_F(Refset_Members_Test, ACsgSolidMakesItselfDittosAndNormalMembersGeneratorsAndDropsTheRest)
{
    Model m;
    const int solid = csol(m, 0, 0, 0);
    const int ditto = add(m, GCO_DITTO, 5);
    const int ditto_no_he = add(m, GCO_DITTO, 0);
    const int normal = add(m, GCO_POINT, 3);
    const int serving = add(m, GCO_POINT, 4, 'g');
    const int removed = add(m, GCO_POINT, -1);
    std::vector<int> members = {solid, ditto, ditto_no_he, normal, serving, removed};
    nx_reader_environment.debug = true;
    const std::string log =
        messages([&] { EXPECT_EQ(mark_csg_generators_ug(m.slots(), 7, &members), 1); });
    EXPECT_TRUE(has(log, "<FEAT> - setting CSG '" + std::to_string(solid) +
                             "' to ENTITY_USAGE_GENERATOR\n"))
        << log;
    EXPECT_TRUE(has(log, "<FEAT> - setting DITTO '" + std::to_string(ditto) +
                             "' to ENTITY_USAGE_GENERATOR\n"))
        << log;
    EXPECT_TRUE(has(log, "New num_ents for detail 7 = 4\n")) << log;
    EXPECT_EQ(members, (std::vector<int>{solid, ditto, ditto_no_he, normal}))
        << "a ditto without he_id is kept as a normal member";
    for (int id : members) EXPECT_EQ(usage(m, id), 'g') << id;
    EXPECT_EQ(usage(m, serving), 'g');
    EXPECT_EQ(usage(m, removed), 'n');

    std::vector<int> plain = {normal, removed};
    m.slot(normal).header->usage = 'n';
    const int gone = csol(m, -1, 0, 0);
    plain.push_back(gone);
    EXPECT_EQ(mark_csg_generators_ug(m.slots(), 7, &plain), 0) << "no CSG solid of he_id >= 0";
    EXPECT_EQ(plain, (std::vector<int>{normal, removed, gone}));
    EXPECT_EQ(usage(m, normal), 'n');
}

// --- add_ref_set_attribute

TEST_F(Refset_Members_Test, TheRefSetAttributeIsAddedOnceAndAppendedToOtherAttributes)
{
    Model m;
    const int bare = add(m, GCO_POINT, 1), named = add(m, GCO_POINT, 2);
    ASSERT_EQ(add_text_attribute_k_u(m.slots(), named, 1001, "TAG", "wheel", ATTR_KNOWN), 0);
    EXPECT_EQ(add_ref_set_attribute(m.slots(), bare, "MODEL"), 0);
    EXPECT_EQ(add_ref_set_attribute(m.slots(), named, "LIGHT"), 0);
    EXPECT_EQ(add_ref_set_attribute(m.slots(), bare, "OTHER"), REF_SET_ALREADY_THERE);
    EXPECT_EQ(m.slot(bare).attributes->count, 1) << "nothing added the second time";
    EXPECT_EQ(m.slot(named).attributes->count, 2);
    for (const auto& [id, text] : {std::pair{bare, "MODEL"}, std::pair{named, "LIGHT"}}) {
        char* value = get_text_attribute(m.slots(), id, REF_SET_ATTRIBUTE_CODE);
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(value, text);
        gco_free(value);
        int row = -1;
        ASSERT_EQ(find_attribute(m.slots(), id, REF_SET_ATTRIBUTE_CODE, &row), 0);
        EXPECT_EQ(m.slot(id).attributes->rows[row].unknown, ATTR_KNOWN);
        EXPECT_STREQ(m.slot(id).attributes->rows[row].name, "REF_SET");
    }
    EXPECT_EQ(add_ref_set_attribute(nullptr, 0, "MODEL"), -1);
}

// --- ask_part_occ_colour

class Part_Occ_Colour_Test : public Refset_Members_Test {
protected:
    void SetUp() override
    {
        Refset_Members_Test::SetUp();
        tag_t child = NULL_TAG;
        ASSERT_EQ(UF_PART_new(path("wheel.prt").c_str(), UF_PART_METRIC, &child), 0);
        ASSERT_EQ(UF_PART_save(), 0);
        top_ = new_part("asm.prt");
        const double origin[3] = {0, 0, 0}, axes[6] = {1, 0, 0, 0, 1, 0};
        tag_t instance = NULL_TAG;
        ASSERT_EQ(UF_ASSEM_add_part_to_assembly(top_, path("wheel.prt").c_str(), nullptr, nullptr,
                                                origin, axes, 0, &instance, nullptr),
                  0);
        tag_t* children = nullptr;
        ASSERT_EQ(UF_ASSEM_ask_part_occ_children(UF_ASSEM_ask_root_part_occ(top_), &children), 1);
        occ_ = children[0];
        UF_free(children);
    }
    tag_t top_ = NULL_TAG, occ_ = NULL_TAG;
};

TEST_F(Part_Occ_Colour_Test, AnExceptionLeavesTheFlagClearedNotThePreviousAnswer)
{
    bool specific = true; // what the previous component answered
    ASSERT_EQ(
        nx_inject_faults("NXOpen::PropertiesManager::CreateAssembliesGeneralPropertiesBuilder="
                         "ifail:947014@1"),
        0);
    std::string out = screen([&] { EXPECT_EQ(ask_part_occ_colour(occ_, &specific), 0); });
    EXPECT_FALSE(specific);
    EXPECT_EQ(out.rfind("ERROR : Exception thrown in 'ask_part_occ_colour' for part occ tag " +
                            std::to_string(occ_) + " Message : ",
                        0),
              0u)
        << out;
    EXPECT_TRUE(has(out, " Code : 947014\n")) << out;
}

TEST_F(Part_Occ_Colour_Test, ATagThatIsNoComponentAnswersNoSpecificColour)
{
    for (const tag_t tag : {NULL_TAG, top_}) {
        bool specific = true;
        const std::string out = screen([&] { EXPECT_EQ(ask_part_occ_colour(tag, &specific), 0); });
        EXPECT_FALSE(specific) << tag;
        EXPECT_EQ(out, "") << tag;
    }
    EXPECT_EQ(ask_part_occ_colour(occ_, nullptr), 0);
}

TEST_F(Part_Occ_Colour_Test, AComponentColouredApartFromItsRecordHasASpecificColour)
{
    bool specific = true;
    EXPECT_EQ(ask_part_occ_colour(occ_, &specific), 0);
    EXPECT_FALSE(specific) << "the colour its record gives";
    ASSERT_EQ(UF_OBJ_set_color(occ_, 186), 0);
    EXPECT_EQ(ask_part_occ_colour(occ_, &specific), 0);
    EXPECT_TRUE(specific);
}

TEST_F(Part_Occ_Colour_Test, TheDittoLayerIsTheComponentsListingLayer)
{
    int layer = 5;
    EXPECT_EQ(ask_ditto_layer_ug(occ_, &layer), 0);
    EXPECT_GE(layer, NX_LAYER_MIN) << "the component's own layer";
    EXPECT_LE(layer, NX_LAYER_MAX);
    auto* component =
        dynamic_cast<NXOpen::Assemblies::Component*>(NXOpen::NXObjectManager::Get(occ_));
    ASSERT_NE(component, nullptr);
    component->SetLayerOption(NXOpen::NX_COMPONENT_LAYER_ORIGINAL);
    EXPECT_EQ(ask_ditto_layer_ug(occ_, &layer), 0);
    EXPECT_EQ(layer, COMPONENT_ORIGINAL_LAYER) << "its objects keep their own layers";
}

TEST_F(Part_Occ_Colour_Test, TheBuilderIsDestroyedAfterTheQuestion)
{
    bool specific = true;
    nx_journal_clear();
    EXPECT_EQ(ask_part_occ_colour(occ_, &specific), 0);
    const std::string journal = nx_journal_text();
    EXPECT_TRUE(has(journal, "CreateAssembliesGeneralPropertiesBuilder")) << journal;
    EXPECT_TRUE(has(journal, "Destroy")) << journal;
}

} // namespace
