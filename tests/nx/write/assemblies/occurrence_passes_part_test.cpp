// The part passes: layer states from the design's mask, the model reference set made or found
// and filled with the part's own bodies once, and instance attributes copied to part
// occurrences ("MATERIAL" renamed, locks kept, arrays entry by entry, every depth).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/nx/write/assemblies/occurrence_fixture.h"

namespace {

using occurrence_test::Occurrence_Test;
using writer_test::has;

// Each test brings a part or the shared assembly into a known state, runs a pass, and compares
// what is read back through UF calls, the captured messages or the journal with fixed
// expectations. The layer and most reference set tests work on the part the writer fixture
// supplies; the attribute tests call open_assembly first, because the occurrence tags are null
// until then. The helpers make geometry or read state back and check their calls with EXPECT, so a
// failing helper marks the test failed but still returns a value, and the test runs on.
class OccurrencePart : public Occurrence_Test {
protected:
    int layer_status(int layer)
    {
        int status = 0;
        EXPECT_EQ(UF_LAYER_ask_status(layer, &status), 0);
        return status;
    }

    // A cube of edge 0.01 with its corner at x on the X axis. Callers step x by 0.02, so cubes at
    // 0, 0.02 and 0.04 span 0 to 0.01, 0.02 to 0.03 and 0.04 to 0.05: they never touch and stay
    // separate bodies.
    tag_t block(double x)
    {
        const double corner[3] = {x, 0, 0}, xa[3] = {1, 0, 0}, ya[3] = {0, 1, 0};
        const double lengths[3] = {0.01, 0.01, 0.01};
        int kernel = 0;
        EXPECT_EQ(kernel_make_block(corner, xa, ya, lengths, &kernel), 0);
        tag_t body = NULL_TAG;
        // kernel_make_block yields a kernel tag, which is not an NX object tag. This call makes
        // the NX body from it, and that body's tag is the one later compared with the reference
        // set members.
        EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel), &body), 0);
        return body;
    }

    // Gives the part an object that is not a body, so a pass that put everything it found into the
    // set would be caught.
    tag_t point()
    {
        const double p[3] = {0, 0, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &t), 0);
        return t;
    }

    // The part's reference sets with their subtypes and members.
    struct Set {
        std::string name;
        int subtype = 0;
        std::vector<tag_t> members;
    };
    // Members keep the order in which NX reports them, and the tests compare whole vectors, so
    // both order and duplicates count. A part without reference sets gives an empty vector.
    std::vector<Set> sets_of(tag_t part)
    {
        std::vector<Set> out;
        for (tag_t t : nx_test::objects_of_type(part, UF_reference_set_type)) {
            Set s;
            // One character more than the longest name, for the terminating null.
            char name[NX_REFSET_NAME_MAX + 1] = {};
            double origin[3], matrix[9];
            int n = 0, type = 0;
            tag_t* members = nullptr;
            EXPECT_EQ(UF_ASSEM_ask_ref_set_data(t, name, origin, matrix, &n, &members), 0);
            EXPECT_EQ(UF_OBJ_ask_type_and_subtype(t, &type, &s.subtype), 0);
            s.name = name;
            // The member array is allocated by the UF call and belongs to the caller, so it is
            // copied before UF_free. An empty set has n = 0 and leaves the vector empty.
            s.members.assign(members, members + n);
            UF_free(members);
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(OccurrencePart, FlagsOnLayersThreeAndSevenMakeThreeWorkAndSevenSelectable)
{
    std::vector<int> mask(LAYER_MASK_VALUES, 0);
    // The mask counts from 0 and layers from 1: entry 2 stands for layer 3, entry 6 for layer 7,
    // and entry 9 below for layer 10.
    mask[2] = mask[6] = LAYER_FLAG_SHOWN;
    mask[9] = 2; // only 1 shows a layer
    EXPECT_EQ(set_layer_status_from_mask_ug(mask.data(), LAYER_MASK_VALUES), 0);
    // Of the two flagged layers the lower one becomes the work layer. Layer 1, the work layer of
    // an untouched part, must give that role up and go invisible; layer 10 shows that a value of 2
    // does not count as shown, and 256 checks the far end of the range.
    const std::pair<int, int> expected[] = {{3, NX_LAYER_STATUS_WORK},
                                            {7, NX_LAYER_STATUS_SELECTABLE},
                                            {1, NX_LAYER_STATUS_INVISIBLE},
                                            {10, NX_LAYER_STATUS_INVISIBLE},
                                            {256, NX_LAYER_STATUS_INVISIBLE}};
    for (const auto& [layer, status] : expected) EXPECT_EQ(layer_status(layer), status) << layer;
}

TEST_F(OccurrencePart, AMaskOfAnotherLengthLeavesTheLayersAlone)
{
    // One entry longer than a proper mask, so the pass may be told LAYER_MASK_VALUES + 1 without
    // reading past the end. Layer 3 is flagged so that a mask wrongly accepted would show up as a
    // changed work layer.
    std::vector<int> mask(LAYER_MASK_VALUES + 1, 0);
    mask[2] = LAYER_FLAG_SHOWN;
    for (int n : {LAYER_MASK_VALUES - 1, LAYER_MASK_VALUES + 1}) {
        SCOPED_TRACE(n);
        nx_journal_clear();
        // A wrong length is not an error to the caller: the status is 0, as for a mask that was
        // applied.
        EXPECT_EQ(set_layer_status_from_mask_ug(mask.data(), n), 0);
        EXPECT_EQ(layer_status(1), NX_LAYER_STATUS_WORK);
        EXPECT_EQ(layer_status(3), NX_LAYER_STATUS_SELECTABLE);
        // The unchanged states alone would not prove that nothing was attempted; the journal,
        // cleared at the start of each round, shows that the layer call was never made.
        EXPECT_FALSE(has(nx_journal_text(), "UF_LAYER_set_many_layers_status"));
    }
}

TEST_F(OccurrencePart, AMaskShowingNoLayerIsRefusedAndReported)
{
    // The length is right, so this mask passes the length check and the refusal comes from the UF
    // layer call itself, which is why its name is in the message.
    const std::vector<int> mask(LAYER_MASK_VALUES, 0);
    int status = 0;
    const std::string out =
        messages([&] { status = set_layer_status_from_mask_ug(mask.data(), LAYER_MASK_VALUES); });
    EXPECT_NE(status, 0) << "the work layer cannot be made invisible";
    EXPECT_TRUE(has(out, "ERROR : UF_LAYER_set_many_layers_status - ")) << out;
    EXPECT_EQ(layer_status(1), NX_LAYER_STATUS_WORK);
    EXPECT_EQ(layer_status(2), NX_LAYER_STATUS_SELECTABLE) << "nothing changed";
}

TEST_F(OccurrencePart, WithoutAModelSetOrANameNoSetIsMade)
{
    // With a body in the part, a missing set can be put down to the missing name and not to a lack
    // of anything to collect.
    block(0);
    struct Case {
        const char* what;
        const char* default_value; // null: the default absent
        std::vector<std::string> lines;
    };
    // The two cases part ways at the default query: an empty default is read successfully but
    // names nothing, while an absent one makes the query return rc 1. Both end in
    // MODEL_REFSET_NONE, so the messages are what tells them apart.
    const Case cases[] = {
        {"an empty default",
         "",
         {"No Model Reference sets exist, and no default name specified\n",
          "==> No reference set body processing done\n"}},
        {"no default",
         nullptr,
         {"ERROR - rc 1 from UF_get_customer_default (Model Reference Set) \n",
          "ERROR : No customer Model reference set has been supplied\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(nx_set_customer_default("Assemblies_ModelReferenceSet", c.default_value), 0);
        int status = 0;
        const std::string out = messages([&] { status = check_model_ref_set_ug(part_); });
        EXPECT_EQ(status, MODEL_REFSET_NONE);
        for (const std::string& line : c.lines) EXPECT_TRUE(has(out, line)) << out;
        // Also keeps the rounds independent: a set left by the first case would be there to be
        // found in the second.
        EXPECT_TRUE(sets_of(part_).empty());
    }
}

TEST_F(OccurrencePart, TheModelSetIsMadeUnderTheDefaultNameWithEachBodyOnce)
{
    ASSERT_EQ(nx_set_customer_default("Assemblies_ModelReferenceSet", "MODEL"), 0);
    const tag_t a = block(0), b = block(0.02);
    point();
    EXPECT_EQ(check_model_ref_set_ug(part_), 0);
    std::vector<Set> sets = sets_of(part_);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].name, "MODEL");
    EXPECT_EQ(sets[0].subtype, UF_reference_design_model_subtype);
    // The point is absent and the bodies stand in the order they were made.
    EXPECT_EQ(sets[0].members, (std::vector<tag_t>{a, b}));
    // Again, with one body more: only the new one is added.
    const tag_t c = block(0.04);
    EXPECT_EQ(check_model_ref_set_ug(part_), 0);
    sets = sets_of(part_);
    ASSERT_EQ(sets.size(), 1u);
    // Adding the first two bodies again would give more than three entries, and a second set under
    // the same name would fail the size check above.
    EXPECT_EQ(sets[0].members, (std::vector<tag_t>{a, b, c}));
}

TEST_F(OccurrencePart, AModelSetOfAnotherNameIsFoundAndFilled)
{
    const tag_t a = block(0), b = block(0.02);
    // The default has to be BODIES while the set of that name is created, so that it counts as the
    // model set; the name is taken away again before the pass runs.
    ASSERT_EQ(nx_set_customer_default("Assemblies_ModelReferenceSet", "BODIES"), 0);
    const double origin[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t model = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_create_ref_set("BODIES", origin, identity, &a, 1, &model), 0);
    // The default names another set now; the model set is found by its subtype.
    ASSERT_EQ(nx_set_customer_default("Assemblies_ModelReferenceSet", "OTHER"), 0);
    // Turns on the debug lines with the member count and the set's tag that are checked at the end
    // of the test.
    set_env("KWL_DEBUG", "1");
    const std::string out = messages([&] { EXPECT_EQ(check_model_ref_set_ug(part_), 0); });
    const std::vector<Set> sets = sets_of(part_);
    ASSERT_EQ(sets.size(), 1u) << "none made under the default's name";
    EXPECT_EQ(sets[0].members, (std::vector<tag_t>{a, b}));
    // The count is the one found before filling: the set was created with a alone, and b joins it
    // afterwards.
    EXPECT_TRUE(has(out, "Num ref set members = 1\n")) << out;
    EXPECT_TRUE(has(out, "Model refset tag = " + std::to_string(model))) << out;
}

TEST_F(OccurrencePart, ABodyOccurrenceIsNeverAdded)
{
    // The same solid record goes into both parts, so top.prt holds one body of its own and sees a
    // second one as an occurrence through component S1.
    const std::string solid = nx_test::block_solid_record(path("shape_source.prt"));
    ASSERT_FALSE(solid.empty());
    nx_test::write_text(path("shape.prt"), nx_test::part_file("shape", 2, {solid}));
    nx_test::write_text(
        path("top.prt"),
        nx_test::part_file("top", 3, {solid, nx_test::component(2, "shape.prt", "", "S1")}));
    tag_t top = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("top.prt").c_str(), &top, &status), 0);
    UF_PART_free_load_status(&status);
    ASSERT_EQ(nx_set_customer_default("Assemblies_ModelReferenceSet", "MODEL"), 0);
    std::vector<tag_t> own;
    // The query by type returns own bodies and body occurrences together; the occurrence test
    // separates them.
    for (tag_t body : nx_test::objects_of_type(top, UF_solid_type))
        if (!UF_ASSEM_is_occurrence(body)) own.push_back(body);
    ASSERT_EQ(own.size(), 1u);
    // Guards the test itself: without a body occurrence in the part, the final comparison would
    // hold even if the pass never told the two apart.
    ASSERT_GT(nx_test::objects_of_type(top, UF_solid_type).size(), 1u) << "a body occurrence";
    EXPECT_EQ(check_model_ref_set_ug(top), 0);
    const std::vector<Set> sets = sets_of(top);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].members, own);
}

TEST_F(OccurrencePart, InstanceAttributesReachTheirOccurrencesAtEveryDepth)
{
    open_assembly();
    // The attributes go on the instances, while the results are read from the part occurrences c1_
    // and nested_. The inner instance belongs to s.prt, one level further down.
    const tag_t c1 = UF_ASSEM_ask_inst_of_part_occ(c1_);
    const tag_t inner = UF_ASSEM_ask_inst_of_part_occ(nested_);
    const int when[2] = {20240313, 915};
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(c1, "MATERIAL", UF_ATTR_NOT_ARRAY, "STEEL", 0), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(c1, "COUNT", UF_ATTR_NOT_ARRAY, 4, 0), 0);
    ASSERT_EQ(UF_ATTR_set_time_user_attribute(c1, "MADE", UF_ATTR_NOT_ARRAY, when, 0), 0);
    // The index in place of UF_ATTR_NOT_ARRAY makes NOTES an array attribute, with entries 0 and 1
    // set one by one.
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(c1, "NOTES", 0, "first", 0), 0);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(c1, "NOTES", 1, "second", 0), 0);
    ASSERT_EQ(UF_ATTR_set_null_user_attribute(c1, "EMPTY", UF_ATTR_NOT_ARRAY, 0), 0);
    ASSERT_EQ(UF_ATTR_set_real_user_attribute(c1, "WEIGHT", UF_ATTR_NOT_ARRAY, 2.5, 0), 0);
    ASSERT_EQ(UF_ATTR_set_real_user_attribute(inner, "WEIGHT", UF_ATTR_NOT_ARRAY, 0.75, 0), 0);
    // The occurrence's own weight is locked: it stays.
    ASSERT_EQ(UF_ATTR_set_real_user_attribute(c1_, "WEIGHT", UF_ATTR_NOT_ARRAY, 1.0, 0), 0);
    // The lock comes after the value, and the pass then meets an occurrence whose WEIGHT is 1.0
    // while its instance says 2.5.
    ASSERT_EQ(UF_ATTR_set_user_attribute_lock(c1_, "WEIGHT", UF_ATTR_real, UF_ATTR_NOT_ARRAY, 1),
              0);
    // Starts at a value that is neither success nor the -1 of a failed count, so a result of 0
    // must have come from the pass.
    int result = -2;
    const std::string out =
        messages([&] { result = copy_instance_attrs_ug(slots(), 0, assembly_); });
    EXPECT_EQ(result, 0);
    int count = 0;
    UF_ATTR_part_attr_p_t attrs = nullptr;
    ASSERT_EQ(UF_ATTR_ask_part_attrs(c1_, &count, &attrs), 0);
    std::vector<std::string> got;
    for (int i = 0; i < count; ++i) {
        const UF_ATTR_part_attr_s& a = attrs[i];
        std::string v;
        if (a.value.type == UF_ATTR_string) v = a.value.value.string;
        if (a.value.type == UF_ATTR_integer) v = std::to_string(a.value.value.integer);
        if (a.value.type == UF_ATTR_real) v = std::to_string(a.value.value.real);
        if (a.value.type == UF_ATTR_time)
            v = std::to_string(a.value.value.time[0]) + "/" + std::to_string(a.value.value.time[1]);
        got.push_back(std::string(a.title) + "=" + v);
    }
    // The strings in the array go with it, so got holds copies by now.
    UF_free(attrs);
    // WEIGHT comes first because it was on the occurrence before the pass, and reads 1.000000, not
    // 2.500000. EMPTY is missing: a null attribute is reported in the messages but not copied.
    EXPECT_EQ(got, (std::vector<std::string>{"WEIGHT=1.000000", "MATERIAL_=STEEL", "COUNT=4",
                                             "MADE=20240313/915", "NOTES=first", "NOTES=second"}));
    double nested_weight = 0;
    ASSERT_EQ(UF_ATTR_ask_part_attrs(nested_, &count, &attrs), 0);
    // Exactly one attribute means that nothing from C1 spilled over to another occurrence;
    // stopping here on a mismatch also protects the read of attrs[0].
    ASSERT_EQ(count, 1);
    nested_weight = attrs[0].value.value.real;
    UF_free(attrs);
    EXPECT_DOUBLE_EQ(nested_weight, 0.75);
    EXPECT_TRUE(has(out, "INFO :    NULL value\n")) << out;
    EXPECT_TRUE(has(out, "INFO : leaf node 'C1', tag " + std::to_string(c1_))) << out;
}

TEST_F(OccurrencePart, AnInstanceWithoutAttributesOrWhoseAttributesCannotBeCounted)
{
    open_assembly();
    const tag_t c3 = UF_ASSEM_ask_inst_of_part_occ(c3_);
    // Having nothing to copy counts as success; the type line shows that the instance was looked
    // at.
    std::string out = messages([&] { EXPECT_EQ(copy_instance_attrs_to_occ_ug(c3, c3_), 0); });
    EXPECT_TRUE(has(out, "INFO : Obj " + std::to_string(c3) + " is type (")) << out;
    // No object has this tag, so counting its attributes fails, and that gives -1 instead of 0.
    EXPECT_EQ(copy_instance_attrs_to_occ_ug(0xFFFFFF, c3_), -1);
}

TEST_F(OccurrencePart, AFailedCopyIsReportedAndIsTheResult)
{
    open_assembly();
    const tag_t c1 = UF_ASSEM_ask_inst_of_part_occ(c1_);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(c1, "COUNT", UF_ATTR_NOT_ARRAY, 4, 0), 0);
    // Armed after COUNT is set, since the suffix @1 makes the first such call fail and the setup
    // would otherwise use the fault up.
    ASSERT_EQ(nx_inject_faults("UF_ATTR_set_integer_user_attribute=ifail:947004@1"), 0);
    int result = 0;
    const std::string out =
        messages([&] { result = copy_instance_attrs_ug(slots(), 0, assembly_); });
    nx_clear_faults();
    EXPECT_EQ(result, NX_status_bad_value) << "not masked by the instances copied after it";
    EXPECT_TRUE(has(out, "ERROR : UF_ATTR_set_integer_user_attribute - ")) << out;
}

TEST_F(OccurrencePart, AFailingDefaultSetOrMemberAddIsReportedAndIsTheResult)
{
    const tag_t body = block(0);
    struct Case {
        const char* what;
        const char* faults;
        int expected;
        const char* line;
    };
    // The faults follow the steps of the pass: ask the default, make the set, add the bodies. The
    // member case has to come last, because it leaves a set behind; a later round would find that
    // set and never reach the call that makes one.
    const Case cases[] = {
        {"the default cannot be asked", "UF_get_customer_default=ifail:947024@1",
         NX_status_no_memory,
         "ERROR - rc 947024 from UF_get_customer_default (Model Reference "
         "Set) \nERROR : UF_get_customer_default - Memory ran out\n"},
        {"the set cannot be made", "UF_ASSEM_create_ref_set=ifail:947004@1", NX_status_bad_value,
         "ERROR : UF_ASSEM_create_ref_set - "},
        {"the bodies cannot be added", "UF_ASSEM_add_ref_set_members=ifail:947004@1",
         NX_status_bad_value, "ERROR : UF_ASSEM_add_ref_set_members - "},
    };
    ASSERT_EQ(nx_set_customer_default("Assemblies_ModelReferenceSet", "MODEL"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        int status = 0;
        const std::string out = messages([&] { status = check_model_ref_set_ug(part_); });
        // Cleared before the checks, so that no fault still pending can hit the calls that follow.
        nx_clear_faults();
        EXPECT_EQ(status, c.expected);
        EXPECT_TRUE(has(out, c.line)) << out;
    }
    // The set the last case made holds nothing yet; the next check fills it.
    EXPECT_EQ(check_model_ref_set_ug(part_), 0);
    const std::vector<Set> sets = sets_of(part_);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].members, std::vector<tag_t>{body});
}

} // namespace
