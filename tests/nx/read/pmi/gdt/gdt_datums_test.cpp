// The datum of a GD&T object (a datum feature through the identifier reader, a compound datum as
// a group naming its datum features), the display instances that show an object, and a frame's
// display texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/structure_records.h"
#include "nx/read/pmi/gdt/gdt_readers.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/settings.h"
#include "tests/nx/read/pmi/gdt/gdt_fixture.h"

namespace {

using gdt_test::has;

// Helpers for looking into the slot where a compound datum should land, and for the log lines that
// show which reader was asked. The display instance and datum kind fixtures below build on it.
class Gdt_Datums_Test : public gdt_test::Gdt_Reader_Test {
protected:
    // The cast is unchecked: ask only for a slot that is empty, which gives null, or that should
    // hold a group. A dimension record read through this pointer would give nonsense.
    const GCO_Detail* detail(int id) const
    {
        return static_cast<const GCO_Detail*>(block_.gco_data[id].entity);
    }
    // Copies the member ids in stored order, so comparing with a vector checks the order as well
    // as the set. A slot without an entity gives an empty list, and the test then fails on the
    // comparison instead of crashing.
    std::vector<int> members(int id) const
    {
        const GCO_Detail* d = detail(id);
        return d == nullptr ? std::vector<int>{} : std::vector<int>(d->ents, d->ents + d->num_ents);
    }
    static std::string not_read(const char* reader, tag_t tag)
    {
        return std::string("ERROR : ") + reader + " not available - NX tag " + std::to_string(tag) +
               " not read\n";
    }
    // The semantic instance reader's first line for an instance that draws nothing.
    static std::string asked_tags(tag_t instance)
    {
        // The routine's name in parentheses matters: the rendering routine and the frame text
        // routine log the same NX call under their own names, so this line proves that the
        // semantic reader did the asking.
        return "UF_GDT_ask_tags (util_gdt_display_instance) for tag " + std::to_string(instance) +
               " returns 0 curves, 0 texts\n";
    }
};

TEST_F(Gdt_Datums_Test, CompoundDatumIsOneGroupOfItsDatumFeaturesInNxOrder)
{
    const tag_t a = datum(faces_[0], "A"), b = datum(faces_[1], "B");
    // Slot 1 has A's tag but is no datum feature: passed over for the one at 2.
    put_datum_feature(1, a);
    // The record is only reachable as const here, hence the cast. Slot 1 keeps A's tag but changes
    // its type, so a lookup by tag alone would answer 1 where the test wants 2.
    const_cast<GCO_Dimension2*>(record(1))->dim_type = DIM2_GDT;
    put_datum_feature(2, a);
    put_datum_feature(5, b);
    // B is named first on purpose: the expected members 5, 2 follow neither slot order nor the
    // order in which the datums were made, so a reader that sorted or scanned the slots would
    // fail.
    const tag_t m = multiple({b, a});
    int gco = 7;
    std::string log;
    log = messages([&] { EXPECT_EQ(RD_GDT_datum_UG(m, slots(), &gco), 7); });
    // The call returns the slot the group was stored in (7) and moves the counter to the next free
    // one (8).
    EXPECT_EQ(gco, 8);
    const GCO_Data& s = slot(7);
    EXPECT_EQ(s.he_id, static_cast<int>(m));
    ASSERT_NE(s.header, nullptr);
    EXPECT_EQ(s.header->entity_type, GCO_GROUP);
    EXPECT_EQ(s.header->layer_number, 0);
    EXPECT_EQ(s.header->realm, 'm');
    EXPECT_EQ(s.header->status, 'y');
    EXPECT_EQ(s.header->visible, 'y');
    EXPECT_EQ(s.header->usage, 'g');
    EXPECT_EQ(s.attributes, nullptr);
    EXPECT_EQ(s.relations, nullptr);
    ASSERT_NE(detail(7), nullptr);
    EXPECT_EQ(detail(7)->record_type, GCO_GROUP);
    EXPECT_EQ(members(7), (std::vector<int>{5, 2}));
    EXPECT_EQ(run_status.read_status, 0) << log;
    EXPECT_EQ(nx_allocated_count(), 0u) << "the NX records are released";
}

TEST_F(Gdt_Datums_Test, CompoundDatumMemberNotReadYetGoesToTheIdentifierReader)
{
    const tag_t a = datum(faces_[0], "A"), b = datum(faces_[1], "B");
    put_datum_feature(3, a);
    // Two slots are used up from here: B's datum feature takes 6, the group that names it takes 7,
    // and the counter ends at 8. The returned id is therefore the group's and not the counter's
    // starting value.
    int gco = 6;
    const std::string log = messages([&] {
        EXPECT_EQ(RD_GDT_datum_UG(multiple({a, b}), slots(), &gco), 7);
    });
    // B is read by the identifier reader into the next slot, then named after A.
    EXPECT_EQ(record(6)->dim_type, DIM2_DATUM_FEATURE);
    EXPECT_EQ(slot(6).he_id, static_cast<int>(b));
    EXPECT_EQ(run_status.read_status, 0) << log;
    EXPECT_EQ(members(7), (std::vector<int>{3, 6}));
    EXPECT_EQ(gco, 8);
}

TEST_F(Gdt_Datums_Test, CompoundDatumWithoutAnyReadMemberStoresNothing)
{
    // A is deliberately not put into a slot, so the compound reader has to turn to the identifier
    // reader, whose label query is then made to fail.
    const tag_t a = datum(faces_[0], "A");
    const tag_t m = multiple({a});
    // A member the identifier reader cannot read (NX gives no label) has no entity to name.
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_label_of_datum=ifail:947002@1"), 0);
    int gco = 4;
    messages([&] { EXPECT_EQ(RD_GDT_datum_UG(m, slots(), &gco), -1); });
    // With the counter still at 4 and both pointers null, the next object can take this slot. A
    // group with no members must not use up an id.
    EXPECT_EQ(gco, 4);
    EXPECT_EQ(slot(4).entity, nullptr);
    EXPECT_EQ(slot(4).header, nullptr);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Gdt_Datums_Test, CompoundDatumInAFullBlockIsAnErrorWithNothingWritten)
{
    const tag_t a = datum(faces_[0], "A");
    // A is already read, so the group's own slot is the only one needed and the failure can't come
    // from reading a member.
    put_datum_feature(2, a);
    // A capacity of 6 allows ids 0 to 5, so the counter at 6 is the first id past the end. Only
    // the limit is lowered, which is why the test can still look at slot 6 to see that nothing was
    // written there.
    nx_reader_state.initial_capacity = 6; // slots 6 .. belong to no one
    int gco = 6;
    const tag_t m = multiple({a});
    const std::string log = messages([&] { EXPECT_EQ(RD_GDT_datum_UG(m, slots(), &gco), -1); });
    EXPECT_TRUE(has(log, "ERROR : no free gco id for compound datum of GDT tag " +
                             std::to_string(m) + "\n"))
        << log;
    EXPECT_EQ(gco, 6);
    EXPECT_EQ(slot(6).header, nullptr);
    EXPECT_EQ(slot(6).entity, nullptr);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Gdt_Datums_Test, CompoundDatumNxOrMemoryCannotGiveStoresNothing)
{
    const tag_t a = datum(faces_[0], "A");
    put_datum_feature(1, a);
    const tag_t m = multiple({a});
    int gco = 2;
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_datum_multiple_parms=ifail:947002@1"), 0);
    std::string log = messages([&] { EXPECT_EQ(RD_GDT_datum_UG(m, slots(), &gco), -1); });
    EXPECT_TRUE(has(log, "UF_GDT_ask_datum_multiple_parms")) << log;
    EXPECT_EQ(slot(2).entity, nullptr);
    // Out of memory for the group: an error, nothing stored, the NX records released.
    for (long after : {0L, 1L}) {
        // With 0 the first allocation already fails; with 1 the first succeeds and the next fails.
        // The second round thus checks that a partly built group is not left behind in the slot.
        gco_fail_allocations_after(after);
        log = messages([&] { EXPECT_EQ(RD_GDT_datum_UG(m, slots(), &gco), -1); });
        // Turned off before the checks, since the failure setting is global and would otherwise
        // hit later allocations as well.
        gco_fail_allocations_after(-1);
        EXPECT_TRUE(
            has(log, "ERROR : no memory for compound datum of GDT tag " + std::to_string(m) + "\n"))
            << after << log;
        EXPECT_EQ(gco, 2);
        EXPECT_EQ(slot(2).entity, nullptr);
        EXPECT_EQ(slot(2).header, nullptr);
    }
    // Checked once after all the failures above, so a record list kept on any of those paths would
    // show up here.
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(Gdt_Datums_Test, DatumIdentifierIsTheIdentifierReadersAnswer)
{
    const tag_t a = datum(faces_[0], "A");
    int gco = 3;
    // A single identifier gets no group around it: the returned slot 3 holds the datum feature
    // itself, and only one id is used.
    const std::string log = messages([&] { EXPECT_EQ(RD_GDT_datum_UG(a, slots(), &gco), 3); });
    EXPECT_EQ(gco, 4);
    ASSERT_NE(record(3), nullptr) << log;
    EXPECT_EQ(record(3)->dim_type, DIM2_DATUM_FEATURE);
    EXPECT_EQ(slot(3).he_id, static_cast<int>(a));
}

// Of a datum identifier and a datum multiple the last one listed counts.
struct Last_Kind_Case {
    // The type list NX is made to report for the object, in order. In the cases below 3 selects
    // the identifier reader and 4 the compound one; other values have no say.
    std::vector<int> types;
    bool compound;
};
class Gdt_Datum_Kind_Test : public Gdt_Datums_Test,
                            public ::testing::WithParamInterface<Last_Kind_Case> {};

TEST_P(Gdt_Datum_Kind_Test, LastDatumTypeCounts)
{
    const tag_t a = datum(faces_[0], "A");
    put_datum_feature(1, a);
    const tag_t m = multiple({a});
    const std::vector<int>& types = GetParam().types;
    // The object stays a datum multiple and only its reported types change, so the outcome shows
    // that the reader chooses by this list. With {4, 3} the identifier reader is handed an object
    // without a label and slot 2 stays empty.
    ASSERT_EQ(nx_set_gdt_tolerance_types(m, static_cast<int>(types.size()), types.data()), 0);
    int gco = 2;
    const std::string log = messages([&] { RD_GDT_datum_UG(m, slots(), &gco); });
    EXPECT_EQ(slot(2).entity != nullptr, GetParam().compound) << log;
    // The identifier reader asks the object's label (a multiple datum has none: nothing stored).
    EXPECT_EQ(has(log, "UF_GDT_ask_label_of_datum"), !GetParam().compound) << log;
}
// Traced by the last datum type: {4, 3} ends on 3, so no group; in {3, 5, 4, 6} the 4 comes after
// the 3 and the trailing 6 is ignored, so a group; {4} alone is a group.
INSTANTIATE_TEST_SUITE_P(Types, Gdt_Datum_Kind_Test,
                         ::testing::Values(Last_Kind_Case{{4, 3}, false},
                                           Last_Kind_Case{{3, 5, 4, 6}, true},
                                           Last_Kind_Case{{4}, true}));

TEST_F(Gdt_Datums_Test, ObjectWithoutDatumTypesIsNoDatumAndIsTraced)
{
    tag_t fcf = NULL_TAG;
    const tag_t feature = fcf_on({faces_[2]}, {{0.1, {NULL_TAG, NULL_TAG, NULL_TAG}}}, &fcf);
    // Without this switch the Begin and End lines expected below would not be asked for; it stays
    // on for the later calls in this test, the last of which checks the End line again.
    nx_reader_environment.routine_tracing = true;
    int gco = 1;
    std::string journal;
    const std::string log = messages([&] {
        journal = journal_of([&] { EXPECT_EQ(RD_GDT_datum_UG(feature, slots(), &gco), -1); });
    });
    EXPECT_TRUE(has(log, "DEBG : Begin RD_GDT_datum_UG\n")) << log;
    EXPECT_TRUE(has(log, "DEBG : End RD_GDT_datum_UG [-1]\n")) << log;
    // The journal lists the NX calls made, so this shows that the reader stopped after the types
    // and never asked for the members.
    EXPECT_FALSE(has(journal, "UF_GDT_ask_datum_multiple_parms")) << journal;
    EXPECT_EQ(gco, 1);
    // A failed type query is no datum either, and is reported.
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_tolerance_types=ifail:947002@1"), 0);
    const std::string failed =
        messages([&] { EXPECT_EQ(RD_GDT_datum_UG(feature, slots(), &gco), -1); });
    EXPECT_TRUE(has(failed, "UF_GDT_ask_tolerance_types")) << failed;
    const tag_t a = datum(faces_[0], "A");
    put_datum_feature(1, a);
    gco = 2;
    const std::string read =
        messages([&] { EXPECT_EQ(RD_GDT_datum_UG(multiple({a}), slots(), &gco), 2); });
    // The End line carries a status and not the slot: the call returns 2 here while the trace says
    // 0.
    EXPECT_TRUE(has(read, "DEBG : End RD_GDT_datum_UG [0]\n")) << read;
}

// --- display instances

class Gdt_Instances_Test : public Gdt_Datums_Test {
protected:
    // A feature with one FCF and n FCF display instances.
    tag_t shown_feature(int n, std::vector<tag_t>* shown)
    {
        tag_t fcf = NULL_TAG;
        const tag_t feature = fcf_on({faces_[2]}, {{0.1, {NULL_TAG, NULL_TAG, NULL_TAG}}}, &fcf);
        // The tags are appended in the order of creation, and the tests count on NX listing them
        // in that order: shown[0] is the first instance, the one semantic mode keeps.
        for (int k = 0; k < n; ++k) shown->push_back(instance(feature));
        return feature;
    }
    // A headerless record left in the slot, as a reader's temporary one.
    void leave_temporary(int id)
    {
        // Only the entity is set; the header stays null, unlike a finished record such as a datum
        // feature, which the reader must refuse to replace.
        slot(id).entity = create_dimension2(GCO_DIM2_EMPTY);
        ASSERT_NE(slot(id).entity, nullptr);
    }
};

TEST_F(Gdt_Instances_Test, SemanticModeKeepsTheFirstInstanceAsOneTemporaryRecord)
{
    addin_options.view.read_pmi = PMI_READ_SEMANTIC;
    std::vector<tag_t> shown;
    const tag_t feature = shown_feature(2, &shown);
    leave_temporary(4); // a stray one is freed, not lost
    // Kept for comparing addresses only. The reader frees this record, so it must not be
    // dereferenced after the call.
    void* stray = slot(4).entity;
    int gco = 4;
    const std::string log =
        messages([&] { read_gdt_display_instances(feature, slots(), &gco, GDT_INSTANCE_FCF); });
    EXPECT_EQ(gco, 4) << "the caller merges it";
    ASSERT_NE(slot(4).entity, nullptr);
    EXPECT_NE(slot(4).entity, stray);
    EXPECT_EQ(slot(4).header, nullptr);
    // The second instance gets no record of its own in the following slot either.
    EXPECT_EQ(slot(5).entity, nullptr);
    const std::string id = std::to_string(feature);
    EXPECT_TRUE(has(log, " UF_GDT_ask_tol_feat_instance returns 2 instances (req type,subtype = "
                         "(248, 0))\n"))
        << log;
    // Instances are numbered from 0 in the log, so instance 1 is shown[1]: it is still queried for
    // its type although it is then ignored.
    EXPECT_TRUE(has(log, "INFO : instance 1 (tag " + std::to_string(shown[1]) +
                             ") is type, subtype (248, 0)\n"))
        << log;
    EXPECT_TRUE(has(log, "Multiple Display Instances found for GDT Tag Id " + id + "\n")) << log;
    EXPECT_TRUE(has(log, "Ignoring subsequent display instance\n")) << log;
    EXPECT_FALSE(has(log, "adding subsequent")) << log;
    // Only the first is handed to the instance reader; drawing nothing, it adds nothing.
    EXPECT_TRUE(has(log, asked_tags(shown[0]))) << log;
    EXPECT_FALSE(has(log, asked_tags(shown[1]))) << log;
    EXPECT_EQ(static_cast<const GCO_Dimension2*>(slot(4).entity)->ntext, 0);
    EXPECT_EQ(run_status.read_status, 0) << log;
}

TEST_F(Gdt_Instances_Test, RenderedModeRendersEveryInstanceAndLeavesNoRecord)
{
    addin_options.view.read_pmi = PMI_READ_RENDERED;
    std::vector<tag_t> shown;
    const tag_t feature = shown_feature(2, &shown);
    int gco = 4;
    const std::string log =
        messages([&] { read_gdt_display_instances(feature, slots(), &gco, GDT_INSTANCE_FCF); });
    EXPECT_EQ(slot(4).entity, nullptr);
    // Ours draw nothing: each instance is asked for its objects and renders none.
    EXPECT_EQ(gco, 4);
    // Both tags must appear, in contrast to semantic mode, where only the first is passed on.
    for (tag_t t : shown)
        EXPECT_TRUE(has(log, "UF_GDT_ask_tags (util_gdt_render_display_instance) for tag " +
                                 std::to_string(t) + " returns 0 curves, 0 texts\n"))
            << log;
    EXPECT_FALSE(has(log, "not available")) << log;
    EXPECT_TRUE(has(log, "Multiple Display Instances found for GDT Tag Id")) << log;
    EXPECT_TRUE(has(log, "adding subsequent display instance\n")) << log;
    EXPECT_FALSE(has(log, "Ignoring subsequent")) << log;
}

TEST_F(Gdt_Instances_Test, InstancesOfAnotherSubtypeArePassedOver)
{
    addin_options.view.read_pmi = PMI_READ_LINKED;
    std::vector<tag_t> shown;
    const tag_t feature = shown_feature(1, &shown);
    int gco = 2;
    std::string log =
        messages([&] { read_gdt_display_instances(feature, slots(), &gco, GDT_INSTANCE_DATUM); });
    // No matching instance means no temporary record, so the caller finds nothing to merge. The
    // counter is still 2 for the second half, where the same slot does receive one.
    EXPECT_EQ(slot(2).entity, nullptr);
    EXPECT_FALSE(has(log, "not available")) << log;
    // A datum's instance is of the datum subtype.
    const tag_t a = datum(faces_[0], "A");
    const tag_t shows_a = instance(a, UF_GDT_DATUM_INSTANCE);
    log = messages([&] { read_gdt_display_instances(a, slots(), &gco, GDT_INSTANCE_DATUM); });
    EXPECT_NE(slot(2).entity, nullptr);
    EXPECT_TRUE(has(log, asked_tags(shows_a))) << log;
}

TEST_F(Gdt_Instances_Test, FailedInstanceQueryReadsNothingAndLeavesTheSlotEmpty)
{
    addin_options.view.read_pmi = PMI_READ_SEMANTIC;
    std::vector<tag_t> shown;
    const tag_t feature = shown_feature(1, &shown);
    // Planted so the test can tell "cleared" from "never filled": if it survived the failed query,
    // the caller could merge an old record into this object.
    leave_temporary(3);
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_tol_feat_instance=ifail:947002@1"), 0);
    int gco = 3;
    const std::string log =
        messages([&] { read_gdt_display_instances(feature, slots(), &gco, GDT_INSTANCE_FCF); });
    EXPECT_EQ(slot(3).entity, nullptr);
    EXPECT_TRUE(has(log, " UF_GDT_ask_tol_feat_instance")) << log;
    // The line with the instance count is written only after a successful query.
    EXPECT_FALSE(has(log, "returns")) << log;
}

TEST_F(Gdt_Instances_Test, TemporaryRecordNeverOverwritesAnEntityOrLeavesTheBlock)
{
    addin_options.view.read_pmi = PMI_READ_SEMANTIC;
    std::vector<tag_t> shown;
    const tag_t feature = shown_feature(1, &shown);
    const tag_t a = datum(faces_[0], "A");
    put_datum_feature(3, a);
    // The same pointer after the call shows that the datum feature was neither freed nor replaced.
    void* kept = slot(3).entity;
    int gco = 3;
    std::string log =
        messages([&] { read_gdt_display_instances(feature, slots(), &gco, GDT_INSTANCE_FCF); });
    EXPECT_EQ(slot(3).entity, kept);
    EXPECT_TRUE(has(log, "ERROR : gco id 3 is not free for display instance of GDT tag")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    // Reset so that the second refusal has to set the failure itself and can't pass on the first
    // one's status.
    run_status.read_status = 0;
    // Ids 0 to 4 remain valid, so the counter at 5 lies just outside the block. This refusal has
    // its own message, apart from the one for an occupied slot.
    nx_reader_state.initial_capacity = 5;
    gco = 5;
    log = messages([&] { read_gdt_display_instances(feature, slots(), &gco, GDT_INSTANCE_FCF); });
    EXPECT_EQ(slot(5).entity, nullptr);
    EXPECT_TRUE(has(log, "ERROR : no free gco id for display instance of GDT tag")) << log;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Gdt_Instances_Test, FrameDisplayTextsOfAnInstanceWithoutTextsAddNothing)
{
    std::vector<tag_t> shown;
    shown_feature(1, &shown);
    // This record never enters a slot, so the test owns it and must free it at the end.
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    ASSERT_NE(d, nullptr);
    const std::string log = messages([&] { util_gdt_fcf_display_instance(shown[0], d); });
    EXPECT_TRUE(has(log, "UF_GDT_ask_tags (util_gdt_fcf_display_instance) for tag " +
                             std::to_string(shown[0]) + " returns 0 curves, 0 texts\n"))
        << log;
    EXPECT_EQ(d->ntext, 0);
    EXPECT_EQ(d->ngraphics, 0);
    // NX refusing the tags is reported, the record left as it was.
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_tags=ifail:947002@1"), 0);
    const std::string failed = messages([&] { util_gdt_fcf_display_instance(shown[0], d); });
    EXPECT_TRUE(has(failed, "UF_GDT_ask_tags")) << failed;
    EXPECT_FALSE(has(failed, "returns")) << failed;
    free_dimension2(&d);
}

// A frame whose display draws two notes: each walked into the record at its own origin, their
// types, boxes and associativity logged, and their model-space origins.
TEST_F(Gdt_Instances_Test, FrameDisplayTextsAreWalkedIntoTheRecord)
{
    tag_t fcf = NULL_TAG;
    fcf_on({faces_[2]}, {{0.1, {NULL_TAG, NULL_TAG, NULL_TAG}}}, &fcf);
    char first[] = "0.1", second[] = "A";
    char* lines1[] = {first};
    char* lines2[] = {second};
    // The origins differ only in x (5 and 15), which is enough to tell the two notes apart in the
    // log and in the record.
    const double at1[3] = {5, 5, 12}, at2[3] = {15, 5, 12};
    tag_t notes[2] = {NULL_TAG, NULL_TAG};
    ASSERT_EQ(UF_DRF_create_note(1, lines1, at1, NX_NOTE_ORIENTATION_HORIZONTAL, &notes[0]), 0);
    ASSERT_EQ(UF_DRF_create_note(1, lines2, at2, NX_NOTE_ORIENTATION_HORIZONTAL, &notes[1]), 0);
    const double p0[3] = {0, 0, 12}, p1[3] = {20, 0, 12};
    tag_t line = NULL_TAG;
    UF_CURVE_line_t l{{p0[0], p0[1], p0[2]}, {p1[0], p1[1], p1[2]}};
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    // The frame's own tag stands in for a display instance: the curve and the notes are attached
    // to it, and the same tag is then given to the text routine.
    ASSERT_EQ(nx_set_gdt_drawn_objects(fcf, 1, &line, 2, notes), 0);
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    ASSERT_NE(d, nullptr);
    d->dim_type = DIM2_GDT;
    const std::string log = messages([&] { util_gdt_fcf_display_instance(fcf, d); });
    EXPECT_TRUE(has(log, "UF_GDT_ask_tags (util_gdt_fcf_display_instance) for tag " +
                             std::to_string(fcf) + " returns 1 curves, 2 texts\n"))
        << log;
    EXPECT_TRUE(has(log, "INFO : text 0 tag " + std::to_string(notes[0]) +
                             " has org (5.000000, 5.000000 12.000000)\n"))
        << log;
    EXPECT_TRUE(has(log, "INFO : text 1 tag " + std::to_string(notes[1]) +
                             " has org (15.000000, 5.000000 12.000000)\n"))
        << log;
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(has(log, "INFO : text " + std::to_string(k) + " tag " +
                                 std::to_string(notes[k]) + " is type, subtype (25, 1)\n"))
            << log;
    // Plain notes keep no text layout the box is measured from: NX's refusal is reported.
    EXPECT_TRUE(has(log, "ERROR : UF_DRF_ask_annotation_text_box - ")) << log;
    EXPECT_TRUE(has(log, "INFO : number of associative items 0\n")) << log;
    // An assertion that stops the test, because the lines below index text[0] and text[1] and
    // would read past the list if fewer were walked in.
    ASSERT_EQ(d->ntext, 2) << log;
    EXPECT_NEAR(d->text[0]->origin.x, 5.0, 1e-9);
    EXPECT_NEAR(d->text[1]->origin.x, 15.0, 1e-9);
    EXPECT_EQ(d->text[1]->stxt[0]->string->gco_chars[0], 'A');
    free_dimension2(&d);
    EXPECT_EQ(nx_allocated_count(), 0u) << "the lists NX gave are released";
    // The hook refuses what no display could draw.
    EXPECT_EQ(nx_set_gdt_drawn_objects(faces_[0], 0, nullptr, 0, nullptr), NX_status_bad_tag);
    // The display tag is valid from here on, so each refusal is down to the lists: a negative
    // count, then a count of 1 with no list behind it.
    EXPECT_EQ(nx_set_gdt_drawn_objects(fcf, -1, nullptr, 0, nullptr), NX_status_bad_value);
    EXPECT_EQ(nx_set_gdt_drawn_objects(fcf, 1, nullptr, 0, nullptr), NX_status_null_argument);
    // The tag is copied before the note is deleted, to show that the listed objects are checked
    // too and not just the display they are attached to.
    const tag_t dead = notes[1];
    ASSERT_EQ(UF_OBJ_delete_object(dead), 0);
    EXPECT_EQ(nx_set_gdt_drawn_objects(fcf, 0, nullptr, 1, &dead), NX_status_bad_tag);
}

} // namespace
