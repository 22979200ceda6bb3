// One sketch into its reserved slot, and every sketch of the display part: only current sketches
// are read (older and extracted ones rejected before they are opened), the status line, the
// plane from the coordinate system, the features' sweep primitives; a sketch that fails anywhere
// is given back whole and its slots emptied, an opened sketch is always terminated, and a full
// block is a failure, never a write past its end.
#include "tests/nx/read/sketches/sketch_fixture.h"

#include "gco/attributes/named_attributes.h"
#include "gco/store/feature_records.h"
#include "nx/read/features/parameter_expressions.h"

namespace {

using namespace sketch_cycle_test;

// Each test builds its sketch with the fixture's line, sketch and extrude, sizes the block with
// make_block, arms a fault if it needs one, and then reads. The checks look at the returned
// status, the captured messages, the journal of UF calls, the block's slots and count, and
// run_status. make_block sets the count back to zero, so a loop that calls it again starts each
// case afresh. Constrained_Sketches adds a sketch with constraints and a dimension for the tests
// that need record lists. Slot numbers in the checks follow the order in which things enter the
// block, the sketch's own slot coming before its lines.
class Sketches : public Sketch_Cycle_Test {
protected:
    // Runs the reader inside messages, so its output is captured on every call and handed over
    // only when text is given. The status is carried out of the lambda in result, since messages
    // itself returns the text.
    int read(tag_t sketch, std::string* text = nullptr)
    {
        int result = 0;
        const std::string t =
            messages([&] { result = read_sketch_ug(slots(), capacity(), count(), sketch, name_); });
        if (text != nullptr) *text = t;
        return result;
    }
    // Filled by the reader with the sketch's name. It is a member so that a test can check it
    // after read has returned.
    char name_[UF_OBJ_NAME_BUFSIZE] = "";
};

TEST_F(Sketches, TheStatusLineNamesEachStatusAndTheDegreesLeft)
{
    const struct Case {
        int status;
        const char* text;
    } cases[] = {
        {0, "Unknown"},          {1, "Not evaluated"},    {2, "Under constrained"},
        {3, "Well constrained"}, {4, "Over constrained"}, {5, "Inconsistently constrained"},
        {6, "Unknown"}};
    // A line leaves its four degrees of freedom open.
    const tag_t s = sketch("STAT", {line(0, 0, 10, 0)});
    // Three slots hold the sketch and its line with one to spare, so room plays no part in the
    // result.
    for (const Case& c : cases) {
        make_block(3);
        // "answer" replaces the value the call gives, where "ifail" in other tests makes the call
        // fail. The number after @ picks which call is hit, counted from the injection: @1 works
        // again on each pass although earlier passes made the same call.
        const std::string fault =
            "UF_SKET_ask_sketch_status=answer:" + std::to_string(c.status) + "@1";
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        std::string text;
        read(s, &text);
        // The count stays at 4 even beside "Well constrained", because only the status is replaced
        // and the degrees still come from the real line. Statuses 0 and 6 lie on either side of
        // the known 1 to 5 and both give "Unknown".
        EXPECT_TRUE(has(text, std::string("SKETCH STAT STATUS : ") + c.text +
                                  " - 4 constraints required\n"))
            << c.status << "\n"
            << text;
        nx_clear_faults();
    }
}

TEST_F(Sketches, TheTraceShowsTheSketchAndItsTwelveCoordinateSystemValues)
{
    // x (0, 1, 0), y (0, 0, 1), origin (10, 20, 30): the normal x cross y is (1, 0, 0).
    const double plane[9] = {0, 1, 0, 0, 0, 1, 10, 20, 30};
    const tag_t s = sketch("SIDE", {}, plane);
    make_block(1);
    debug(true);
    std::string text;
    read(s, &text);
    // The nine values given become twelve: x axis, y axis, the computed normal, then the origin.
    // The third csys line, 1 0 0, is the one that was not passed in.
    const std::string lines = "<FEAT> SKETCH : (Type 134,1) Tag = " + std::to_string(s) +
                              " Name = SIDE\n"
                              "<FEAT> SKETCH INFO : sub_type 1 : name SIDE : csys_tag 0\n"
                              "<FEAT> SKETCH INFO : csys : 0.000000 : 1.000000 : 0.000000\n"
                              "<FEAT> SKETCH INFO : csys : 0.000000 : 0.000000 : 1.000000\n"
                              "<FEAT> SKETCH INFO : csys : 1.000000 : 0.000000 : 0.000000\n"
                              "<FEAT> SKETCH INFO : csys : 10.000000 : 20.000000 : 30.000000\n";
    EXPECT_TRUE(has(text, lines)) << text;
}

TEST_F(Sketches, AFailingTerminationIsReportedAndTheResultKept)
{
    const tag_t s = sketch("TERM", {});
    // An empty sketch needs no slot but its own, so a block of one lets the read get as far as the
    // termination.
    make_block(1);
    ASSERT_EQ(nx_inject_faults("UF_SKET_terminate_sketch=ifail:947045@1"), 0);
    std::string text;
    const int result = read(s, &text);
    EXPECT_TRUE(has(text, "ERROR : Failure to terminate sketch - ")) << text;
    // While the dimension and constraint readers are pending the sketch is given back anyway.
    EXPECT_TRUE(result == 0 || has(text, "ERROR : SKETCH TERM not read - status -1\n")) << text;
}

TEST_F(Sketches, OlderAndExtractedSketchesAreRejectedAndNeverOpened)
{
    const struct Case {
        int subtype;
        const char* line;
    } cases[] = {
        {NX_pre_v13_sketch_subtype, "<FEAT> SKETCH INFO : name OLD : Pre-V13 Sketch REJECTED\n"},
        {NX_extracted_sketch_subtype,
         "<FEAT> SKETCH INFO : name OLD : Extracted Sketch REJECTED\n"}};
    const tag_t s = sketch("OLD", {line(0, 0, 10, 0)});
    // The rejection lines are expected with debug off, so they must not depend on the trace being
    // on.
    debug(false);
    for (const Case& c : cases) {
        ASSERT_EQ(nx_set_sketch_subtype(s, c.subtype), 0);
        make_block(3);
        // The point takes slot 0, so the sketch's reserved slot is 1. A count of 1 afterwards then
        // tells "back to where this sketch began" apart from a block that was cleared to 0.
        add_slot(GCO_POINT, 1);
        std::string text;
        // The journal wraps the read, so one call gives both the UF calls made and, through text,
        // the messages printed.
        const std::string journal =
            journal_of([&] { EXPECT_EQ(read(s, &text), SKETCH_NOT_TAKEN); });
        EXPECT_TRUE(has(text, c.line)) << text;
        EXPECT_EQ(*count(), 1) << "back to the reserved slot";
        EXPECT_EQ(calls_of(journal, "UF_SKET_initialize_sketch"), 0) << journal;
        EXPECT_EQ(calls_of(journal, "UF_SKET_terminate_sketch"), 0) << journal;
        EXPECT_EQ(run_status.read_status, 0) << "a rejection is no failure";
        EXPECT_STREQ(name_, "OLD");
    }
    // Not a sketch at all: not taken, no line.
    make_block(1);
    std::string text;
    // The line is given a name, so a missing name cannot be what makes the reader turn it away.
    const tag_t named = line(0, 0, 1, 1);
    ASSERT_EQ(UF_OBJ_set_name(named, "L1"), 0);
    EXPECT_EQ(read(named, &text), SKETCH_NOT_TAKEN);
    EXPECT_FALSE(has(text, "REJECTED")) << text;
}

TEST_F(Sketches, ASketchThatFailsLateIsGivenBackWholeAndTerminated)
{
    const tag_t s = sketch("LATE", {line(0, 0, 10, 0), line(10, 0, 10, 10)});
    // Four slots are an exact fit: the point in 0, the sketch in 1 and the two lines in 2 and 3.
    // The failure can therefore only come from the injected fault, not from lack of room.
    make_block(4);
    add_slot(GCO_POINT, 1);
    // The first geometry cannot be read: the read goes no further, the slots made are emptied.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_ask_line_data=ifail:947004@1"), 0);
    std::string text;
    // A geometry that cannot be read gives -1, not the 947004 of the UF call. Failing feature and
    // constraint queries hand on the NX status instead.
    const std::string journal = journal_of([&] { EXPECT_EQ(read(s, &text), -1); });
    EXPECT_EQ(*count(), 1);
    // Starts at 1 because slot 0 belongs to the point, which was there before the sketch and is
    // not the read's to empty.
    for (int id = 1; id < 4; ++id) {
        EXPECT_EQ(slots()[id].header, nullptr) << id;
        EXPECT_EQ(slots()[id].entity, nullptr) << id;
    }
    EXPECT_EQ(calls_of(journal, "UF_SKET_terminate_sketch"), 1) << journal;
    EXPECT_TRUE(has(text, "ERROR : SKETCH LATE not read - status -1\n")) << text;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    // It was closed: the next sketch opens.
    nx_clear_faults();
    // NX holds one active sketch at a time. Had the failed read left its sketch open, this
    // initialize would be journalled with the sketch-active status.
    const std::string again = journal_of([&] { read(s); });
    EXPECT_TRUE(has(again, "UF_SKET_initialize_sketch(")) << again;
    EXPECT_FALSE(has(again, "status=" + std::to_string(NX_status_sketch_active))) << again;
}

TEST_F(Sketches, AFailureBeforeTheSketchIsOpenedDoesNotTerminateAnother)
{
    const tag_t s = sketch("EARLY", {});
    const struct Case {
        const char* fault;
        const char* line;
        // Whether the sketch was already open when the fault struck, and so whether a terminate is
        // owed. A terminate without an open of its own could close a sketch that someone else has
        // active.
        bool opened;
    } cases[] = {
        {"UF_OBJ_ask_type_and_subtype=ifail:947002@1", "ERROR : Failure to ask sketch type - ",
         false},
        {"UF_OBJ_ask_name=ifail:947014@1", "ERROR : Failure to ask sketch name - ", false},
        {"UF_SKET_initialize_sketch=ifail:947044@1", "ERROR : Failure to initialize sketch - ",
         false},
        {"UF_SKET_ask_sketch_info=ifail:947002@1", "ERROR : Failure to ask sketch info - ", true},
        {"UF_SKET_ask_sketch_status=ifail:947002@1", "ERROR : Failure to ask sketch status - ",
         true},
    };
    for (const Case& c : cases) {
        make_block(2);
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        std::string text;
        int result = 0;
        const std::string journal = journal_of([&] { result = read(s, &text); });
        // The UF status comes back as it is, and those are positive, unlike the -1 of a geometry
        // that fails.
        EXPECT_GT(result, 0) << c.fault;
        EXPECT_TRUE(has(text, c.line)) << c.fault << "\n" << text;
        EXPECT_EQ(calls_of(journal, "UF_SKET_terminate_sketch"), c.opened ? 1 : 0) << journal;
        EXPECT_EQ(*count(), 0);
        nx_clear_faults();
    }
}

TEST_F(Sketches, AFullBlockFailsBeforeAnythingIsAsked)
{
    const tag_t s = sketch("FULL", {line(0, 0, 1, 0)});
    make_block(1);
    // This fills the only slot, so the sketch would need id 1, which equals the capacity. That is
    // the id named in the message.
    add_slot(GCO_POINT, 1);
    std::string text;
    const std::string journal = journal_of([&] { EXPECT_EQ(read(s, &text), SKETCH_NO_ROOM); });
    EXPECT_TRUE(
        has(text, "ERROR : no room for sketch sketch NX id " + std::to_string(s) + " - gco id 1\n"))
        << text;
    EXPECT_EQ(*count(), 1);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    EXPECT_FALSE(has(journal, "UF_SKET_initialize_sketch(")) << journal;
    // Room for the sketch's slot but not for its line: the read fails, nothing past the end.
    make_block(1);
    run_status = Run_Status{0, 0};
    // Here the sketch gets slot 0 and its line would need slot 1, one past the end. The sketch's
    // slot is given back too, hence the count of 0.
    EXPECT_EQ(read(s, &text), SKETCH_NO_ROOM);
    EXPECT_EQ(*count(), 0);
    EXPECT_TRUE(has(text, "ERROR : no room for sketch line NX id ")) << text;
}

TEST_F(Sketches, ASketchsFeaturesAreTheSweepPrimitivesMadeFromIt)
{
    const tag_t s = sketch("PROF", {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 0)});
    const tag_t made = extrude(s);
    ASSERT_NE(made, NULL_TAG);
    make_block(4);
    // Makes a primitive with only its record type and kind set. calloc leaves the rest zero, so a
    // match can rest only on these and on the feature tag passed to add_slot.
    const auto psol = [](int kind) {
        auto* p = static_cast<GCO_Psol*>(std::calloc(1, sizeof(GCO_Psol)));
        p->record_type = GCO_PSOL;
        p->prim_type = kind;
        return p;
    };
    // A box primitive of the same feature and a prism of another come first.
    add_slot(GCO_PSOL, static_cast<int>(made), psol(PSOL_BOX));
    add_slot(GCO_PSOL, static_cast<int>(made) + 1, psol(PSOL_PRISM));
    add_slot(GCO_PSOL, static_cast<int>(made), psol(PSOL_PRISM));
    debug(true);
    int n = 0;
    int* ids = nullptr;
    const std::string text =
        messages([&] { EXPECT_EQ(read_sketch_features_ug(slots(), *count(), s, &n, &ids), 0); });
    ASSERT_EQ(n, 1);
    // The list holds slot ids of the block, not NX feature tags. The caller owns the array and
    // frees it.
    EXPECT_EQ(ids[0], 2);
    std::free(ids);
    EXPECT_TRUE(has(text, "<FEAT> SKETCH FEAT : Tag = " + std::to_string(made)));
    EXPECT_TRUE(has(text, " ZID id 2\n")) << text;
    // The primitive not in use yet is not found; a failing name ends the loop with its status.
    EXPECT_EQ(read_sketch_features_ug(slots(), 2, s, &n, &ids), 0);
    EXPECT_EQ(n, 0);
    std::free(ids);
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_name=ifail:947002@1"), 0);
    const std::string failed = messages([&] {
        EXPECT_EQ(read_sketch_features_ug(slots(), *count(), s, &n, &ids), NX_status_bad_tag);
    });
    EXPECT_EQ(n, 0);
    std::free(ids);
    EXPECT_TRUE(has(failed, "ERROR : Failure to ask sketch feature name - ")) << failed;
}

TEST_F(Sketches, EachFailingFeatureQueryIsReportedAndEndsTheList)
{
    const tag_t s = sketch("PROF", {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 0)});
    ASSERT_NE(extrude(s), NULL_TAG);
    const struct Case {
        const char* fault;
        const char* line;
    } cases[] = {
        {"UF_SKET_ask_sketch_features=ifail:947002@1", "ERROR : Failure to ask sketch features - "},
        {"UF_MODL_ask_list_count=ifail:947004@1", "ERROR : Failure to ask sketch feature count - "},
        {"UF_MODL_ask_list_item=ifail:947004@1", "ERROR : Failure to ask sketch feature tag - "},
        {"UF_MODL_ask_feat_type=ifail:947002@1", "ERROR : Failure to ask sketch feature type - "},
    };
    // No primitives are offered to the feature reader (its count is 0), so each result depends on
    // the failing query alone.
    make_block(1);
    for (const Case& c : cases) {
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        // Starts at -1 so that the 0 checked below must have been written by the reader, even on
        // failure.
        int n = -1;
        int* ids = nullptr;
        int result = 0;
        const std::string text =
            messages([&] { result = read_sketch_features_ug(slots(), 0, s, &n, &ids); });
        std::free(ids);
        EXPECT_GT(result, 0) << c.fault;
        EXPECT_EQ(n, 0) << c.fault;
        EXPECT_TRUE(has(text, c.line)) << c.fault << "\n" << text;
        nx_clear_faults();
    }
    // The sketch read stops at its features: given back, never opened twice.
    ASSERT_EQ(nx_inject_faults("UF_SKET_ask_sketch_features=ifail:947002@1"), 0);
    std::string text;
    EXPECT_EQ(read(s, &text), NX_status_bad_tag);
    EXPECT_EQ(*count(), 0);
    EXPECT_TRUE(has(text, "ERROR : SKETCH PROF not read - status 947002\n")) << text;
}

TEST_F(Sketches, NoBlockOrNoDisplayPartReadsNothing)
{
    const tag_t s = sketch("ANY", {});
    make_block(1);
    // The block, the count and the name buffer are left out in turn. Each gives SKETCH_NOT_MADE,
    // and the count stays at 0.
    EXPECT_EQ(read_sketch_ug(nullptr, 1, count(), s, name_), SKETCH_NOT_MADE);
    EXPECT_EQ(read_sketch_ug(slots(), 1, nullptr, s, name_), SKETCH_NOT_MADE);
    EXPECT_EQ(read_sketch_ug(slots(), 1, count(), s, nullptr), SKETCH_NOT_MADE);
    EXPECT_EQ(*count(), 0);
    // Must come after the reads above, since closing the parts takes the sketch with it. With no
    // display part the cycle returns 0, as having nothing to read is no failure.
    UF_PART_close_all();
    const std::string journal =
        journal_of([&] { EXPECT_EQ(cycle_sketches_ug(slots(), capacity(), count()), 0); });
    EXPECT_FALSE(has(journal, "UF_OBJ_cycle_objs_in_part(")) << journal;
    EXPECT_EQ(*count(), 0);
}

TEST_F(Sketches, AReadSketchHoldsItsPlaneAndListsInItsReservedSlot)
{
    // x axis (0, 1, 0), y axis (0, 0, 1), origin (10, 20, 30): the plane x = 10.
    const double plane[9] = {0, 1, 0, 0, 0, 1, 10, 20, 30};
    const tag_t a = line(0, 0, 10, 0);
    const tag_t s = sketch("PLANE", {a}, plane);
    make_block(3);
    add_slot(GCO_POINT, 1);
    EXPECT_EQ(read(s), 0);
    ASSERT_EQ(*count(), 3);
    const auto* k = static_cast<const GCO_Sketch*>(slots()[1].entity);
    ASSERT_NE(k, nullptr);
    // The record puts the origin first and then the x and y axes, while the input gives the axes
    // first: 10 20 30 moves from the end to the front.
    const double cpln[9] = {10, 20, 30, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(k->cpln[i], cpln[i]) << i;
    ASSERT_EQ(k->no_of_geoms, 1);
    EXPECT_EQ(k->geom_ids[0], 2) << "the line comes after the sketch's own slot";
    EXPECT_EQ(k->no_of_prims, 0);
    EXPECT_EQ(k->no_of_dim2s, 0);
    EXPECT_EQ(k->no_of_cons, 0);
    EXPECT_EQ(slots()[1].header, nullptr) << "the caller makes the header";
}

TEST_F(Sketches, ASketchWithNothingGivesEmptyListsAndItsPlane)
{
    const tag_t s = sketch("NONE", {});
    make_block(1);
    EXPECT_EQ(read(s), 0);
    const auto* k = static_cast<const GCO_Sketch*>(slots()[0].entity);
    ASSERT_NE(k, nullptr);
    // A sketch made without a plane lies in the model's xy plane, so the origin is zero and the
    // axes are (1, 0, 0) and (0, 1, 0).
    const double cpln[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(k->cpln[i], cpln[i]) << i;
    EXPECT_EQ(k->no_of_prims + k->no_of_geoms + k->no_of_dim2s + k->no_of_cons, 0);
    // An empty list has no array at all, so users of the record must go by the counts before
    // touching the pointers.
    EXPECT_EQ(k->prim_ids, nullptr);
    EXPECT_EQ(k->geom_ids, nullptr);
    EXPECT_EQ(k->con_ids, nullptr);
}

// Two lines each constrained horizontal, the second with a horizontal dimension too.
class Constrained_Sketches : public Sketches {
protected:
    void SetUp() override
    {
        Sketches::SetUp();
        a_ = line(0, 0, 10, 0);
        b_ = line(0, 5, 10, 5);
        sketch_ = sketch("CONS", {a_, b_});
        char name[UF_OBJ_NAME_BUFSIZE] = "CONS";
        tag_t s = NULL_TAG;
        // The sketch has to be active while constraints are added, and is terminated at the end of
        // SetUp. Left open, it would block the initialize made by the read under test.
        ASSERT_EQ(UF_SKET_initialize_sketch(name, &s), 0);
        for (tag_t t : {a_, b_}) {
            UF_SKET_con_geom_t g;
            g.geom_tag = t;
            tag_t c = NULL_TAG;
            ASSERT_EQ(UF_SKET_create_geometric_constraint(s, UF_SKET_horizontal, 1, &g, &c), 0);
        }
        UF_SKET_dim_object_t ends[2];
        // Both ends lie on the second line, so the dimension spans that line from its first end
        // (0, 5) to its last (10, 5), a length of 10.
        ends[0].object_tag = ends[1].object_tag = b_;
        ends[0].object_assoc_modifier = UF_SKET_first_end;
        ends[1].object_assoc_modifier = UF_SKET_last_end;
        double origin[3] = {5, 8, 0};
        ASSERT_EQ(UF_SKET_create_dimensional_constraint(s, UF_SKET_horizontal_dim, 2, ends, origin,
                                                        &dimension_),
                  0);
        ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    }
    tag_t a_ = NULL_TAG, b_ = NULL_TAG, sketch_ = NULL_TAG, dimension_ = NULL_TAG;
};

TEST_F(Constrained_Sketches, ALastConstraintThatFailsGivesTheSketchBackWhole)
{
    // The point, the sketch, two lines, one dimension and two constraints need seven slots, so
    // eight leave one spare and room cannot cause the failure.
    make_block(8);
    add_slot(GCO_POINT, 1);
    // @2 lets the first constraint through and fails the second, which is the last. Its status
    // becomes the result of the whole read, whereas a failure on the first is passed over when a
    // later one succeeds, as the next test shows.
    ASSERT_EQ(nx_inject_faults("UF_SKET_read_geometric_constraint=ifail:947004@2"), 0);
    std::string text;
    const std::string journal =
        journal_of([&] { EXPECT_EQ(read(sketch_, &text), NX_status_bad_value); });
    EXPECT_EQ(*count(), 1) << "back to the reserved slot" << text;
    for (int id = 1; id < 8; ++id) {
        EXPECT_EQ(slots()[id].header, nullptr) << id;
        EXPECT_EQ(slots()[id].entity, nullptr) << id;
        EXPECT_EQ(slots()[id].attributes, nullptr) << id;
    }
    EXPECT_EQ(calls_of(journal, "UF_SKET_terminate_sketch"), 1) << journal;
    EXPECT_TRUE(has(text, "ERROR : SKETCH CONS not read - status 947004\n")) << text;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

TEST_F(Constrained_Sketches, TheRecordListsHoldWhatWasReadWithEachDimensionsExpression)
{
    make_block(10);
    // The part's expressions come first, as the smart pass reads them.
    ASSERT_EQ(read_part_expressions(slots(), capacity(), count()), 0);
    ASSERT_EQ(*count(), 1) << "the dimension's one expression";
    // The first constraint cannot be read: the second and the dimension still are.
    ASSERT_EQ(nx_inject_faults("UF_SKET_read_geometric_constraint=ifail:947004@1"), 0);
    std::string text;
    ASSERT_EQ(read(sketch_, &text), 0) << text;
    const auto* k = static_cast<const GCO_Sketch*>(slots()[1].entity);
    ASSERT_NE(k, nullptr);
    // Slots: 0 expression, 1 sketch, 2 and 3 the lines, 4 the dimension, 5 the second constraint.
    EXPECT_EQ(std::vector<int>(k->geom_ids, k->geom_ids + k->no_of_geoms),
              (std::vector<int>{2, 3}));
    ASSERT_EQ(k->no_of_dim2s, 1);
    EXPECT_EQ(k->dim2_ids[0], 4);
    EXPECT_EQ(k->exp_ids[0], 0);
    // The list is packed: it has one entry for the constraint that was read, and no gap for the
    // one that failed.
    EXPECT_EQ(std::vector<int>(k->con_ids, k->con_ids + k->no_of_cons), (std::vector<int>{5}))
        << "the constraint not read leaves no -1 behind";
    // One expression, one sketch, two lines, one dimension and one constraint make six. The
    // constraint that failed uses up no slot.
    EXPECT_EQ(*count(), 6);
}

TEST_F(Sketches, EverySketchOfThePartIsCycledAndTheReadOnesGetTheSketchHeader)
{
    const tag_t old = sketch("OLD", {line(0, 0, 1, 0)});
    ASSERT_EQ(nx_set_sketch_subtype(old, NX_pre_v13_sketch_subtype), 0);
    const tag_t s = sketch("NONE", {});
    debug(false);
    make_block(3);
    std::string text =
        messages([&] { EXPECT_EQ(cycle_sketches_ug(slots(), capacity(), count()), 0); });
    EXPECT_TRUE(has(text, "Pre-V13 Sketch REJECTED")) << text;
    {
        // The rejected sketch gives its reserved slot back, so the one that is read ends in slot 0
        // whichever of the two the cycle meets first.
        ASSERT_EQ(*count(), 1) << text;
        const GCO_Data& slot = slots()[0];
        ASSERT_NE(slot.header, nullptr);
        EXPECT_EQ(slot.header->entity_type, GCO_SKETCH);
        EXPECT_EQ(slot.header->layer_number, 0);
        EXPECT_EQ(slot.header->usage, DRAFT_USAGE_NORMAL);
        // The header comes from the cycle, not from read_sketch_ug, which leaves it null. The
        // slot's he_id carries the sketch's NX tag, and the name is stored as a tag attribute.
        EXPECT_EQ(slot.he_id, static_cast<int>(s));
        EXPECT_EQ(slot.tg_id, 0);
        char tag[16] = "";
        EXPECT_EQ(get_tag_attribute(slots(), 0, tag, sizeof tag), 0);
        EXPECT_STREQ(tag, "NONE");
        EXPECT_TRUE(has(text, "sketch NX id " + std::to_string(s))) << text;
        // Turning an old sketch away does not mark the run as failed, while the failing cycle
        // below does.
        EXPECT_EQ(run_status.read_status, 0);
    }
    // A failing cycle ends the pass with its status and marks the run.
    make_block(3);
    run_status = Run_Status{0, 0};
    ASSERT_EQ(nx_inject_faults("UF_OBJ_cycle_objs_in_part=ifail:947002@1"), 0);
    text = messages(
        [&] { EXPECT_EQ(cycle_sketches_ug(slots(), capacity(), count()), NX_status_bad_tag); });
    EXPECT_TRUE(has(text, "ERROR : Failure to cycle sketches - ")) << text;
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
}

} // namespace
