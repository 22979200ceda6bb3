// The PMI route of the entity reader, with readers of the test's own put into nx_pmi_readers: what
// each PMI mode reads, in which slots, how the pair of a linked read is tied, what is listed as
// unread and what is reported as failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/reader_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/create_modes.h"
#include "nx/read/entities/entity_read_state.h"
#include "nx/read/entities/entity_reader.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using reader_base_test::has;

// What the test readers saw: which reader, the counter it was called at, the PMI pcurves
// setting at the call, and the layer and top-part flag a smart instance reader gets.
struct Reader_Call {
    std::string reader;
    int counter = 0;
    int pcurves = 0;
    int layer = -1, top_part = -1;
};
std::vector<Reader_Call> calls;

// How a test reader answers.
enum class Answer {
    STORE,    // a dimension2 record in the slot at the counter, the counter left (0)
    COMPLETE, // a record with its header at the counter, the counter advanced (0)
    NOTHING,  // nothing stored (0)
    FAIL,     // nothing stored (-1)
    MEMBER,   // as STORE, and a member entity (a leader's pcurve) in the next slot, the counter
              // left on it: the last slot taken (0)
};
Answer answer_of[9] = {};

GCO_Dimension2* new_record()
{
    return create_dimension2(GCO_DIM2_EMPTY);
}

int answer(int which, const char* name, GCO_Data* slots, int* counter)
{
    calls.push_back({name, *counter, addin_options.view.pmi_pcurves});
    switch (answer_of[which]) {
    case Answer::STORE: slots[*counter].entity = new_record(); return 0;
    case Answer::COMPLETE:
        slots[*counter].entity = new_record();
        slots[*counter].header = create_entity_header(600, GCO_DIMENSION2, 7, 'm', 'n', 'y', 'n');
        ++*counter;
        return 0;
    case Answer::NOTHING: return 0;
    case Answer::FAIL: return -1;
    case Answer::MEMBER:
        slots[*counter].entity = new_record();
        ++*counter;
        slots[*counter].header = create_entity_header(600, GCO_PCURVE, 0, 'm', 'y', 'y', 'g');
        slots[*counter].he_id = *counter;
        return 0;
    }
    return -1;
}

enum Which { AID, AID_STROKE, DIM, DIM_STROKE, NOTE_STROKE, GDT, GDT_STROKE, REGION, SMART };

Nx_Pmi_Readers test_readers()
{
    Nx_Pmi_Readers r;
    r.drafting_aid2 = [](tag_t, int, GCO_Data* s, int* c) { return answer(AID, "aid", s, c); };
    r.drafting_aid2_stroke = [](tag_t, int, GCO_Data* s, int* c) {
        return answer(AID_STROKE, "aid stroke", s, c);
    };
    r.dimension2 = [](tag_t, GCO_Data* s, int* c) { return answer(DIM, "dim", s, c); };
    r.dimension2_stroke = [](tag_t, int, GCO_Data* s, int* c) {
        return answer(DIM_STROKE, "dim stroke", s, c);
    };
    r.tabular_note_stroke = [](tag_t, int, GCO_Data* s, int* c) {
        return answer(NOTE_STROKE, "note stroke", s, c);
    };
    r.gdt_info = [](tag_t, int, GCO_Data* s, int* c) { return answer(GDT, "gdt", s, c); };
    r.gdt_stroke_info = [](tag_t, int, GCO_Data* s, int* c) {
        return answer(GDT_STROKE, "gdt stroke", s, c);
    };
    r.drafting_region = [](tag_t, int, GCO_Data* s, int* c) {
        return answer(REGION, "region", s, c);
    };
    r.smart_instance = [](tag_t, int, GCO_Data* s, int* c, int layer, int top) {
        const int result = answer(SMART, "smart", s, c);
        calls.back().layer = layer;
        calls.back().top_part = top;
        return result;
    };
    return r;
}

constexpr int CAPACITY = 12;
constexpr int FIRST_ID = 1; // slot 0 is the design's

class Pmi_Route_Test : public reader_base_test::Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("pmi.prt");
        calls.clear();
        for (Answer& a : answer_of) a = Answer::STORE;
        answer_of[GDT] = answer_of[GDT_STROKE] = Answer::COMPLETE;
        answer_of[SMART] = Answer::COMPLETE;
        nx_pmi_readers = test_readers();
        for (int& m : entity_mask) m = 1; // every kind read, whatever a test before left
        noshow_option = 0;
        for (GCO_Data& s : slots_) s = GCO_Data{-1, -1, nullptr, nullptr, nullptr, nullptr};
        counter_ = FIRST_ID;
        read_.capacity = CAPACITY;
        read_.slots = slots_;
        read_.counter = &counter_;
        read_.part_name = "pmi.prt";
        read_.top_part = true;
        read_.first_id = FIRST_ID;
    }
    void TearDown() override
    {
        nx_pmi_readers = default_pmi_readers();
        addin_options.view.pmi_pcurves = 0;
        for (int id = 0; id < CAPACITY; ++id) release(id);
        std::free(read_.unread_pmi);
        Reader_Base_Test::TearDown();
    }
    // A slot's record that no header owns is the test readers' dimension2.
    void release(int id)
    {
        GCO_Data& s = slots_[id];
        if (s.header == nullptr && s.entity != nullptr)
            free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
        free_gco_entity(slots_, id);
        gco_free(s.header);
        s.header = nullptr;
        if (s.attributes) free_attributes(&s.attributes);
        s = GCO_Data{-1, -1, nullptr, nullptr, nullptr, nullptr};
    }

    // A PMI object of the work part as the loop hands it on: display values set, ids reset.
    Nx_Entity_Object object(int type, int subtype = 1)
    {
        Nx_Entity_Object o;
        EXPECT_EQ(nx_create_pmi_object(type, subtype, &o.tag), 0);
        o.type = type;
        o.subtype = subtype;
        o.layer = 7;
        o.take_it = 1;
        o.colour = 186;
        o.rgb = 0x00ff00;
        return o;
    }
    void route(Nx_Entity_Object* o) { read_pmi_route_ug(&read_, o); }
    std::vector<int> unread() const
    {
        return std::vector<int>(read_.unread_pmi, read_.unread_pmi + read_.num_unread_pmi);
    }
    std::vector<std::string> readers_called() const
    {
        std::vector<std::string> names;
        for (const Reader_Call& c : calls) names.push_back(c.reader);
        return names;
    }
    void set_mode(int mode) { read_.settings.pmi_mode = mode; }

    GCO_Data slots_[CAPACITY];
    int counter_ = FIRST_ID;
    Nx_Entity_Read read_;
};

using Names = std::vector<std::string>;

TEST_F(Pmi_Route_Test, LinkedDraftingAidKeepsTheFirstSlotForTheSemanticRecordAndTiesThePair)
{
    set_mode(PMI_READ_LINKED);
    addin_options.view.pmi_pcurves = 1;
    Nx_Entity_Object o = object(UF_drafting_entity_type);
    route(&o);
    // The stroked record after the kept slot, then the semantic one in it, without pcurves.
    ASSERT_EQ(readers_called(), (Names{"aid stroke", "aid"}));
    EXPECT_EQ(calls[0].counter, FIRST_ID + 1);
    EXPECT_EQ(calls[1].counter, FIRST_ID);
    EXPECT_EQ(calls[0].pcurves, 1);
    EXPECT_EQ(calls[1].pcurves, 0);
    EXPECT_EQ(addin_options.view.pmi_pcurves, 1) << "restored";
    EXPECT_EQ(o.result, ENTITY_READ);
    EXPECT_EQ(o.start_id, FIRST_ID + 1);
    EXPECT_EQ(o.stroked_pmi_id, FIRST_ID + 1);
    EXPECT_EQ(o.semantic_pmi_id, FIRST_ID);
    EXPECT_EQ(o.linked_pmi_id, FIRST_ID);
    EXPECT_EQ(o.zid_type, GCO_DIMENSION2);
    EXPECT_STREQ(o.kind, "drafting aid2");
    // The semantic record is finished by the route; the stroked one waits at the counter for the
    // loop's post-processing.
    ASSERT_NE(slots_[FIRST_ID].header, nullptr);
    EXPECT_EQ(slots_[FIRST_ID].header->entity_type, GCO_DIMENSION2);
    EXPECT_EQ(counter_, FIRST_ID + 1);
    EXPECT_EQ(slots_[FIRST_ID + 1].header, nullptr);
    EXPECT_NE(slots_[FIRST_ID + 1].entity, nullptr);
    EXPECT_TRUE(unread().empty());
}

// One form only: the reader called at the counter, the ids the post-processing is given.
struct Single_Form_Case {
    int type, mode;
    const char* reader;
    int stroked, semantic, linked; // relative to the first id; -1 none (absolute)
};
class Pmi_Single_Form_Test : public Pmi_Route_Test,
                             public ::testing::WithParamInterface<Single_Form_Case> {};

TEST_P(Pmi_Single_Form_Test, ReadsOneFormAtTheCounter)
{
    const Single_Form_Case& c = GetParam();
    set_mode(c.mode);
    Nx_Entity_Object o = object(c.type);
    route(&o);
    ASSERT_EQ(readers_called(), (Names{c.reader}));
    EXPECT_EQ(calls[0].counter, FIRST_ID);
    EXPECT_EQ(o.result, ENTITY_READ);
    EXPECT_EQ(o.start_id, FIRST_ID);
    EXPECT_EQ(o.stroked_pmi_id, c.stroked);
    EXPECT_EQ(o.semantic_pmi_id, c.semantic);
    EXPECT_EQ(o.linked_pmi_id, c.linked);
    EXPECT_EQ(counter_, FIRST_ID) << "the loop's post-processing advances it";
    EXPECT_EQ(slots_[FIRST_ID].header, nullptr);
}
INSTANTIATE_TEST_SUITE_P(
    Forms, Pmi_Single_Form_Test,
    ::testing::Values(
        Single_Form_Case{UF_drafting_entity_type, PMI_READ_RENDERED, "aid stroke", FIRST_ID, 0, -1},
        Single_Form_Case{UF_drafting_entity_type, PMI_READ_SEMANTIC, "aid", -1, FIRST_ID, -1},
        Single_Form_Case{UF_dimension_type, PMI_READ_RENDERED, "dim stroke", FIRST_ID, 0, -1},
        Single_Form_Case{UF_dimension_type, PMI_READ_SEMANTIC, "dim", -1, FIRST_ID, -1},
        Single_Form_Case{UF_tabular_note_type, PMI_READ_RENDERED, "note stroke", FIRST_ID, 0, -1}));

TEST_F(Pmi_Route_Test, LinkedDimensionFinishesTheSemanticRecordThenReadsTheStrokedOneAfterIt)
{
    set_mode(PMI_READ_LINKED);
    Nx_Entity_Object o = object(UF_dimension_type);
    route(&o);
    ASSERT_EQ(readers_called(), (Names{"dim", "dim stroke"}));
    EXPECT_EQ(calls[0].counter, FIRST_ID);
    EXPECT_EQ(calls[1].counter, FIRST_ID + 1) << "after the finished semantic record";
    ASSERT_NE(slots_[FIRST_ID].header, nullptr);
    EXPECT_EQ(o.result, ENTITY_READ);
    EXPECT_EQ(o.start_id, FIRST_ID + 1);
    EXPECT_EQ(o.linked_pmi_id, FIRST_ID);
    EXPECT_EQ(o.stroked_pmi_id, FIRST_ID + 1);
    EXPECT_EQ(o.semantic_pmi_id, 0);
    EXPECT_STREQ(o.kind, "dimension");
}

// A form whose reader stores nothing: a drafting aid is only listed, a dimension is also
// reported as failed; the kept slot of a linked drafting aid is given back.
struct Nothing_Stored_Case {
    int type, mode;
    Which silent;  // the reader that stores nothing
    Answer how;    // nothing with 0, or -1
    Names readers; // called
    bool failed;
    int counter; // after the route
};
class Pmi_Nothing_Stored_Test : public Pmi_Route_Test,
                                public ::testing::WithParamInterface<Nothing_Stored_Case> {};

TEST_P(Pmi_Nothing_Stored_Test, ListsTheTagAndReportsOnlyWhatWasOwed)
{
    const Nothing_Stored_Case& c = GetParam();
    set_mode(c.mode);
    answer_of[c.silent] = c.how;
    Nx_Entity_Object o = object(c.type);
    route(&o);
    EXPECT_EQ(readers_called(), c.readers);
    EXPECT_EQ(o.result, ENTITY_SKIPPED);
    EXPECT_EQ(o.failed, c.failed);
    EXPECT_EQ(unread(), (std::vector<int>{static_cast<int>(o.tag)}));
    EXPECT_EQ(counter_, c.counter);
}
INSTANTIATE_TEST_SUITE_P(
    Forms, Pmi_Nothing_Stored_Test,
    ::testing::Values(
        Nothing_Stored_Case{UF_drafting_entity_type,
                            PMI_READ_RENDERED,
                            AID_STROKE,
                            Answer::NOTHING,
                            {"aid stroke"},
                            false,
                            FIRST_ID},
        Nothing_Stored_Case{UF_drafting_entity_type,
                            PMI_READ_LINKED,
                            AID_STROKE,
                            Answer::FAIL,
                            {"aid stroke"},
                            false,
                            FIRST_ID},
        // A semantic reader that says it read but stored nothing has lost the object.
        Nothing_Stored_Case{UF_drafting_entity_type,
                            PMI_READ_SEMANTIC,
                            AID,
                            Answer::NOTHING,
                            {"aid"},
                            true,
                            FIRST_ID},
        // The kept slot stays empty and the stroked record is not linked to it.
        Nothing_Stored_Case{UF_drafting_entity_type,
                            PMI_READ_LINKED,
                            AID,
                            Answer::NOTHING,
                            {"aid stroke", "aid"},
                            true,
                            FIRST_ID},
        Nothing_Stored_Case{
            UF_dimension_type, PMI_READ_SEMANTIC, DIM, Answer::NOTHING, {"dim"}, true, FIRST_ID},
        Nothing_Stored_Case{
            UF_dimension_type, PMI_READ_LINKED, DIM, Answer::FAIL, {"dim"}, true, FIRST_ID},
        Nothing_Stored_Case{UF_dimension_type,
                            PMI_READ_RENDERED,
                            DIM_STROKE,
                            Answer::NOTHING,
                            {"dim stroke"},
                            true,
                            FIRST_ID},
        // The semantic record stays, finished, before the missing stroked one.
        Nothing_Stored_Case{UF_dimension_type,
                            PMI_READ_LINKED,
                            DIM_STROKE,
                            Answer::FAIL,
                            {"dim", "dim stroke"},
                            true,
                            FIRST_ID + 1},
        Nothing_Stored_Case{UF_tabular_note_type,
                            PMI_READ_RENDERED,
                            NOTE_STROKE,
                            Answer::NOTHING,
                            {"note stroke"},
                            false,
                            FIRST_ID}));

// A linked drafting aid whose semantic reader fails keeps neither half: the stroked records are
// freed (one left at the counter, or completed past it) and the kept slot is the next object's.
TEST_F(Pmi_Route_Test, SemanticReaderFailingInALinkedDraftingAidIsReportedAndLeavesNoRecord)
{
    set_mode(PMI_READ_LINKED);
    for (Answer stroked : {Answer::STORE, Answer::COMPLETE}) {
        calls.clear();
        answer_of[AID_STROKE] = stroked;
        answer_of[AID] = Answer::FAIL;
        Nx_Entity_Object o = object(UF_drafting_entity_type);
        route(&o);
        EXPECT_EQ(readers_called(), (Names{"aid stroke", "aid"}));
        EXPECT_EQ(o.result, ENTITY_FAILED);
        EXPECT_TRUE(o.failed);
        EXPECT_EQ(o.linked_pmi_id, -1);
        EXPECT_EQ(counter_, FIRST_ID);
        for (int id = FIRST_ID; id < FIRST_ID + 3; ++id) {
            EXPECT_EQ(slots_[id].entity, nullptr) << id;
            EXPECT_EQ(slots_[id].header, nullptr) << id;
        }
    }
}

// Tabular notes: only subtype 1, only stroked; the semantic modes report it as failed.
struct Note_Case {
    int mode, subtype;
    bool top;
    bool read, failed, listed;
};
class Pmi_Note_Test : public Pmi_Route_Test, public ::testing::WithParamInterface<Note_Case> {};

TEST_P(Pmi_Note_Test, ReadsOnlyStrokedNotesOfSubtypeOne)
{
    const Note_Case& c = GetParam();
    set_mode(c.mode);
    read_.top_part = c.top;
    Nx_Entity_Object o = object(UF_tabular_note_type, c.subtype);
    route(&o);
    EXPECT_EQ(!calls.empty(), c.read);
    EXPECT_EQ(o.result, c.read ? ENTITY_READ : ENTITY_SKIPPED);
    EXPECT_EQ(o.failed, c.failed);
    EXPECT_EQ(unread().size(), c.listed ? 1u : 0u);
}
INSTANTIATE_TEST_SUITE_P(
    Notes, Pmi_Note_Test,
    ::testing::Values(Note_Case{PMI_READ_RENDERED, 1, true, true, true, false},
                      Note_Case{PMI_READ_SEMANTIC, 1, true, false, true, false},
                      Note_Case{PMI_READ_LINKED, 1, true, false, true, false},
                      Note_Case{PMI_READ_RENDERED, 0, true, false, false, false},
                      Note_Case{PMI_READ_RENDERED, 2, true, false, false, true},
                      Note_Case{PMI_READ_NONE, 1, true, false, false, true},
                      Note_Case{PMI_READ_RENDERED, 1, false, false, false, true},
                      Note_Case{PMI_READ_NONE, 0, true, false, false, false}));

TEST_F(Pmi_Route_Test, GdtReadsBothFormsUnlinkedAndLogsThemWithoutPostProcessing)
{
    set_mode(PMI_READ_LINKED);
    Nx_Entity_Object o = object(UF_gdt_type, 0);
    const std::string log = messages([&] { route(&o); });
    ASSERT_EQ(readers_called(), (Names{"gdt", "gdt stroke"}));
    EXPECT_EQ(calls[0].counter, FIRST_ID);
    EXPECT_EQ(calls[1].counter, FIRST_ID + 1);
    EXPECT_EQ(counter_, FIRST_ID + 2);
    EXPECT_EQ(o.result, ENTITY_SKIPPED) << "never post-processed";
    EXPECT_FALSE(o.failed);
    EXPECT_EQ(o.linked_pmi_id, -1);
    for (int id : {FIRST_ID, FIRST_ID + 1}) {
        EXPECT_TRUE(has(log, "GD+T Information NX id " + std::to_string(o.tag) +
                                 " layer 7 colour 186 processed - gco id " + std::to_string(id)))
            << log;
        EXPECT_EQ(slots_[id].attributes, nullptr) << "no colour or link added to " << id;
        EXPECT_EQ(slots_[id].header->usage, 'n');
    }
    EXPECT_TRUE(unread().empty());
}

// GD&T: each form that stores nothing lists the tag; mode 0 lists it; another part without
// read assembly PMI is not read.
struct Gdt_Case {
    int mode;
    bool top;
    Answer semantic, stroked;
    Names readers;
    size_t listed;
};
class Pmi_Gdt_Test : public Pmi_Route_Test, public ::testing::WithParamInterface<Gdt_Case> {};

TEST_P(Pmi_Gdt_Test, ListsWhatGaveNothing)
{
    const Gdt_Case& c = GetParam();
    set_mode(c.mode);
    read_.top_part = c.top;
    answer_of[GDT] = c.semantic;
    answer_of[GDT_STROKE] = c.stroked;
    Nx_Entity_Object o = object(UF_gdt_type, 0);
    route(&o);
    EXPECT_EQ(readers_called(), c.readers);
    EXPECT_EQ(o.result, ENTITY_SKIPPED);
    EXPECT_FALSE(o.failed);
    EXPECT_EQ(unread().size(), c.listed);
}
INSTANTIATE_TEST_SUITE_P(
    Gdt, Pmi_Gdt_Test,
    ::testing::Values(
        Gdt_Case{PMI_READ_LINKED, true, Answer::NOTHING, Answer::FAIL, {"gdt", "gdt stroke"}, 2},
        Gdt_Case{PMI_READ_SEMANTIC, true, Answer::COMPLETE, Answer::COMPLETE, {"gdt"}, 0},
        Gdt_Case{PMI_READ_RENDERED, true, Answer::COMPLETE, Answer::NOTHING, {"gdt stroke"}, 1},
        Gdt_Case{PMI_READ_NONE, true, Answer::COMPLETE, Answer::COMPLETE, {}, 1},
        Gdt_Case{PMI_READ_LINKED, false, Answer::COMPLETE, Answer::COMPLETE, {}, 1}));

// The gate: PMI of a part other than the top part only with read assembly PMI; no PMI in mode 0.
struct Gate_Case {
    int type, mode;
    bool top, assy_pmi, read;
};
class Pmi_Gate_Test : public Pmi_Route_Test, public ::testing::WithParamInterface<Gate_Case> {};

TEST_P(Pmi_Gate_Test, SkipsAndListsWhatTheGateStops)
{
    const Gate_Case& c = GetParam();
    set_mode(c.mode);
    read_.top_part = c.top;
    read_.settings.read_assy_pmi = c.assy_pmi;
    Nx_Entity_Object o = object(c.type);
    route(&o);
    EXPECT_EQ(!calls.empty(), c.read);
    if (c.read) return;
    EXPECT_EQ(o.result, ENTITY_SKIPPED);
    EXPECT_FALSE(o.failed);
    EXPECT_EQ(unread(), (std::vector<int>{static_cast<int>(o.tag)}));
}
INSTANTIATE_TEST_SUITE_P(
    Gate, Pmi_Gate_Test,
    ::testing::Values(Gate_Case{UF_drafting_entity_type, PMI_READ_SEMANTIC, false, false, false},
                      Gate_Case{UF_drafting_entity_type, PMI_READ_SEMANTIC, false, true, true},
                      Gate_Case{UF_dimension_type, PMI_READ_NONE, true, true, false},
                      Gate_Case{UF_dimension_type, PMI_READ_RENDERED, false, false, false},
                      Gate_Case{UF_drafting_region_type, PMI_READ_NONE, true, false, false},
                      Gate_Case{UF_drafting_region_type, PMI_READ_RENDERED, false, true, true},
                      Gate_Case{UF_smart_object_type, PMI_READ_SEMANTIC, false, false, false},
                      Gate_Case{UF_smart_object_type, PMI_READ_NONE, true, false, false}));

// Drafting regions: one reader in every mode; what it did decides the result.
struct Region_Case {
    Answer how;
    int result;
    bool failed, listed;
};
class Pmi_Region_Test : public Pmi_Route_Test, public ::testing::WithParamInterface<Region_Case> {};

TEST_P(Pmi_Region_Test, TakesTheReadersOwnCompletionOrItsRecord)
{
    const Region_Case& c = GetParam();
    set_mode(PMI_READ_LINKED);
    answer_of[REGION] = c.how;
    // A record that no object owns left at the counter is not taken for the region's.
    GCO_Dimension2* stale = new_record();
    slots_[FIRST_ID].entity = stale;
    Nx_Entity_Object o = object(UF_drafting_region_type, 0);
    route(&o);
    free_dimension2(&stale);
    ASSERT_EQ(readers_called(), (Names{"region"}));
    EXPECT_EQ(o.start_id, FIRST_ID);
    EXPECT_EQ(o.result, c.result);
    EXPECT_EQ(o.failed, c.failed);
    EXPECT_EQ(unread().size(), c.listed ? 1u : 0u);
    EXPECT_STREQ(o.kind, "drafting aid2");
}
INSTANTIATE_TEST_SUITE_P(
    Regions, Pmi_Region_Test,
    ::testing::Values(Region_Case{Answer::COMPLETE, ENTITY_SKIPPED, false, false},
                      Region_Case{Answer::STORE, ENTITY_READ, true, false},
                      Region_Case{Answer::NOTHING, ENTITY_SKIPPED, false, true},
                      Region_Case{Answer::FAIL, ENTITY_SKIPPED, false, true}));

TEST_F(Pmi_Route_Test, RegionCompletedByItsReaderTakesTheUserAttributesWhenAsked)
{
    set_mode(PMI_READ_RENDERED);
    answer_of[REGION] = Answer::COMPLETE;
    Nx_Entity_Object o = object(UF_drafting_region_type, 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(o.tag, "ZONE", UF_ATTR_NOT_ARRAY, 4, false), 0);
    route(&o);
    EXPECT_EQ(slots_[FIRST_ID].attributes, nullptr) << "read attributes off";
    release(FIRST_ID);
    counter_ = FIRST_ID;
    read_.settings.read_attrs = true;
    route(&o);
    ASSERT_NE(slots_[FIRST_ID].attributes, nullptr);
    ASSERT_EQ(slots_[FIRST_ID].attributes->count, 1);
    EXPECT_STREQ(slots_[FIRST_ID].attributes->rows[0].name, "ZONE");
}

TEST_F(Pmi_Route_Test, SmartInstanceInStrokedModeOnlyWithStrokePmi)
{
    set_mode(PMI_READ_RENDERED);
    Nx_Entity_Object o = object(UF_smart_object_type, 0);
    route(&o);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(o.failed);
    EXPECT_EQ(unread().size(), 1u);
    read_.settings.stroke_pmi = true;
    read_.top_part = false;
    read_.settings.read_assy_pmi = true;
    route(&o);
    ASSERT_EQ(readers_called(), (Names{"smart"}));
    EXPECT_EQ(calls[0].layer, 7);
    EXPECT_EQ(calls[0].top_part, 0);
    EXPECT_STREQ(o.kind, "smart pmi");
}

TEST_F(Pmi_Route_Test, SmartInstanceSlotGetsColourNameAndVisibilityAndIsLogged)
{
    set_mode(PMI_READ_SEMANTIC);
    Nx_Entity_Object o = object(UF_smart_object_type, 0);
    ASSERT_EQ(UF_OBJ_set_name(o.tag, "BALLOON_3"), 0);
    o.take_it = 0;
    const std::string log = messages([&] { route(&o); });
    EXPECT_EQ(o.result, ENTITY_SKIPPED);
    EXPECT_FALSE(o.failed);
    EXPECT_EQ(counter_, FIRST_ID + 1);
    EXPECT_TRUE(has(log, "smart pmi NX id " + std::to_string(o.tag) +
                             " ident BALLOON_3 layer 7 colour 186 processed - gco id 1"))
        << log;
    int first = 0, rgb = 0;
    ASSERT_EQ(get_colour_attribute(slots_, FIRST_ID, &first, &rgb), 0);
    EXPECT_EQ(first, 100);
    EXPECT_EQ(rgb, 0x00ff00);
    int row = -1;
    ASSERT_EQ(find_attribute(slots_, FIRST_ID, 1001, &row), 0);
    EXPECT_STREQ(slots_[FIRST_ID].attributes->rows[row].values[0].t, "BALLOON_3");
    ASSERT_EQ(find_attribute(slots_, FIRST_ID, 60000, &row), 0) << "the colour's name";
    EXPECT_STRNE(slots_[FIRST_ID].attributes->rows[row].values[0].t, "");
    EXPECT_EQ(slots_[FIRST_ID].header->visible, 'n');
    EXPECT_TRUE(unread().empty());
}

TEST_F(Pmi_Route_Test, SmartInstanceWithoutNamesOrColourAddsNeitherAndFailureIsNotLogged)
{
    set_mode(PMI_READ_SEMANTIC);
    read_.settings.read_names = false;
    Nx_Entity_Object o = object(UF_smart_object_type, 0);
    ASSERT_EQ(UF_OBJ_set_name(o.tag, "BALLOON_3"), 0);
    o.rgb = -1;
    // The reader completed a slot but answered a failure: kept, not logged, still not reported.
    answer_of[SMART] = Answer::COMPLETE;
    nx_pmi_readers.smart_instance = [](tag_t, int, GCO_Data* s, int* c, int, int) {
        answer(SMART, "smart", s, c);
        return -1;
    };
    const std::string log = messages([&] { route(&o); });
    EXPECT_FALSE(has(log, "processed")) << log;
    EXPECT_EQ(o.result, ENTITY_SKIPPED);
    EXPECT_FALSE(o.failed);
    int row = -1;
    EXPECT_NE(find_attribute(slots_, FIRST_ID, GCO_ATTR_COLOUR_CODE, &row), 0);
    EXPECT_NE(find_attribute(slots_, FIRST_ID, 1001, &row), 0);
    EXPECT_EQ(slots_[FIRST_ID].header->visible, 'y');
}

TEST_F(Pmi_Route_Test, SmartInstanceThatStoredNothingIsListed)
{
    set_mode(PMI_READ_LINKED);
    answer_of[SMART] = Answer::STORE; // a record, but the counter not advanced
    Nx_Entity_Object o = object(UF_smart_object_type, 0);
    route(&o);
    EXPECT_EQ(o.result, ENTITY_SKIPPED);
    EXPECT_FALSE(o.failed);
    EXPECT_EQ(unread().size(), 1u);
    EXPECT_EQ(counter_, FIRST_ID);
}

TEST_F(Pmi_Route_Test, ABlockWithoutRoomForTheFormsReadsNoneAndSaysSo)
{
    // One slot left: a linked drafting aid needs two; it is reported, not half read.
    set_mode(PMI_READ_LINKED);
    counter_ = CAPACITY - 1;
    Nx_Entity_Object aid = object(UF_drafting_entity_type);
    route(&aid);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(aid.failed);
    EXPECT_NE(aid.result, ENTITY_READ);
    EXPECT_EQ(counter_, CAPACITY - 1);
    // The semantic record of a linked dimension takes the last slot: the stroked form is not
    // read past the block (the loop reports the full block).
    Nx_Entity_Object dim = object(UF_dimension_type);
    route(&dim);
    EXPECT_EQ(readers_called(), (Names{"dim"}));
    EXPECT_EQ(counter_, CAPACITY);
    EXPECT_EQ(dim.result, ENTITY_SKIPPED);
    EXPECT_EQ(unread().size(), 2u);
    // Nothing is read into a full block.
    calls.clear();
    for (int type : {UF_gdt_type, UF_drafting_region_type}) {
        Nx_Entity_Object full = object(type, 0);
        route(&full);
        EXPECT_TRUE(calls.empty()) << type;
        EXPECT_TRUE(full.failed) << type;
    }
    EXPECT_EQ(unread().size(), 4u);
    // A GD&T object's semantic record takes the last slot: its stroked form is not read.
    release(CAPACITY - 1);
    counter_ = CAPACITY - 1;
    Nx_Entity_Object gdt = object(UF_gdt_type, 0);
    route(&gdt);
    EXPECT_EQ(readers_called(), (Names{"gdt"}));
    EXPECT_EQ(counter_, CAPACITY);
    EXPECT_FALSE(gdt.failed);
    EXPECT_EQ(unread().size(), 5u);
}

// Through the entity reading driver: the objects listed, the settings taken as the read starts,
// the post-processing and the failure reports the loop adds.
class Pmi_Route_Loop_Test : public Pmi_Route_Test {
protected:
    std::string read(std::vector<tag_t> tags)
    {
        nx_reader_state.top_part_path = "pmi.prt";
        return messages([&] {
            read_ug_gco(CAPACITY, slots_, &counter_, tags.data(), static_cast<int>(tags.size()),
                        "pmi.prt");
        });
    }
    int int_attribute(int id, int code)
    {
        int row = -1;
        if (find_attribute(slots_, id, code, &row) != 0) return -1;
        return slots_[id].attributes->rows[row].values[0].i;
    }
};

TEST_F(Pmi_Route_Loop_Test, LinkedDraftingAidGivesTheSemanticRecordThenTheStrokedOneLinkedToIt)
{
    addin_options.view.read_pmi = PMI_READ_LINKED;
    Nx_Entity_Object aid = object(UF_drafting_entity_type);
    const std::string log = read({aid.tag});
    ASSERT_EQ(counter_, FIRST_ID + 2) << log;
    const int semantic = FIRST_ID, stroked = FIRST_ID + 1;
    for (int id : {semantic, stroked}) {
        ASSERT_NE(slots_[id].header, nullptr) << id;
        EXPECT_EQ(slots_[id].header->entity_type, GCO_DIMENSION2);
        EXPECT_EQ(slots_[id].he_id, static_cast<int>(aid.tag));
    }
    EXPECT_EQ(slots_[semantic].header->usage, 'g');
    EXPECT_EQ(slots_[stroked].header->usage, 'n');
    EXPECT_EQ(int_attribute(stroked, GCO_ATTR_LINKED_DIM2_CODE), semantic);
    EXPECT_EQ(int_attribute(semantic, GCO_ATTR_LINKED_DIM2_CODE), -1);
    EXPECT_EQ(run_status.read_status, 0) << log;
}

// The process's own readers: a vertical dimension is stroked in the rendered mode, and in the
// linked mode its semantic record comes first, the stroked one after it linked to it; both keep
// the kind (linear, vertical), the stroked one in its picture number.
TEST_F(Pmi_Route_Loop_Test, ADimensionIsStrokedByTheProcesssOwnReaderInTheRenderedModes)
{
    nx_pmi_readers = default_pmi_readers();
    for (const int mode : {PMI_READ_RENDERED, PMI_READ_LINKED}) {
        SCOPED_TRACE(mode);
        for (int id = 0; id < CAPACITY; ++id) release(id);
        counter_ = FIRST_ID;
        addin_options.view.read_pmi = mode;
        Nx_Entity_Object dim = object(UF_dimension_type, UF_dim_vertical_subtype);
        Nx_Dimension_Text_Spec value;
        value.type = NX_DIM_TEXT_VALUE;
        value.lines = {"12"};
        ASSERT_EQ(nx_set_dimension_texts(dim.tag, {value}, 0), 0);
        const std::string log = read({dim.tag});
        const int stroked = mode == PMI_READ_LINKED ? FIRST_ID + 1 : FIRST_ID;
        ASSERT_EQ(counter_, stroked + 1) << log;
        const auto* d = static_cast<const GCO_Dimension2*>(slots_[stroked].entity);
        ASSERT_NE(d, nullptr) << log;
        EXPECT_EQ(slots_[stroked].he_id, static_cast<int>(dim.tag));
        EXPECT_EQ(d->dim_type, 0);
        EXPECT_EQ(d->sub_type, 99);
        EXPECT_EQ(d->picture_number, 1);
        EXPECT_GT(d->ngraphics, 0);
        if (mode == PMI_READ_LINKED) {
            const auto* semantic = static_cast<const GCO_Dimension2*>(slots_[FIRST_ID].entity);
            ASSERT_NE(semantic, nullptr);
            EXPECT_EQ(semantic->dim_type, 0);
            EXPECT_EQ(semantic->sub_type, 1);
            EXPECT_EQ(int_attribute(stroked, GCO_ATTR_LINKED_DIM2_CODE), FIRST_ID);
            EXPECT_EQ(int_attribute(FIRST_ID, GCO_ATTR_LINKED_DIM2_CODE), -1);
        }
        EXPECT_FALSE(has(log, "not available")) << log;
        EXPECT_EQ(run_status.read_status, 0) << log;
    }
}

// What the loop reports: a dimension that gave nothing and a tabular note in a semantic mode
// fail the read; a drafting aid that gave nothing and a GD&T object do not.
struct Loop_Report_Case {
    int type, subtype, mode;
    Which silent;
    bool reported;
    const char* kind;
    int slots_filled;
};
class Pmi_Loop_Report_Test : public Pmi_Route_Loop_Test,
                             public ::testing::WithParamInterface<Loop_Report_Case> {};

TEST_P(Pmi_Loop_Report_Test, ReportsOnlyWhatWasOwed)
{
    const Loop_Report_Case& c = GetParam();
    addin_options.view.read_pmi = c.mode;
    answer_of[c.silent] = Answer::NOTHING;
    Nx_Entity_Object o = object(c.type, c.subtype);
    const std::string log = read({o.tag});
    const std::string line = "Error for UG id " + std::to_string(o.tag) + " type " + c.kind + "\n";
    EXPECT_EQ(has(log, line), c.reported) << log;
    EXPECT_EQ(run_status.read_status, c.reported ? 1 : 0) << log;
    EXPECT_EQ(counter_, FIRST_ID + c.slots_filled);
}
INSTANTIATE_TEST_SUITE_P(
    Reports, Pmi_Loop_Report_Test,
    ::testing::Values(
        Loop_Report_Case{UF_dimension_type, 1, PMI_READ_SEMANTIC, DIM, true, "dimension", 0},
        Loop_Report_Case{UF_tabular_note_type, 1, PMI_READ_SEMANTIC, AID, true, "drafting aid2", 0},
        Loop_Report_Case{UF_drafting_entity_type, 1, PMI_READ_RENDERED, AID_STROKE, false,
                         "drafting aid2", 0},
        Loop_Report_Case{UF_gdt_type, 0, PMI_READ_LINKED, GDT, false, "GD+T Information", 1}));

// A reader that took a member slot after its record leaves the counter on the member: the next
// object is read past it, in every mode (linked: the semantic record, the stroked one, its member).
TEST_F(Pmi_Route_Loop_Test, TheNextObjectIsReadPastTheMembersAReaderTook)
{
    struct Case {
        int mode;
        Which reader;
        int aid, member, dim, counter; // after the first id
    };
    const Case cases[] = {{PMI_READ_RENDERED, AID_STROKE, 0, 1, 2, 3},
                          {PMI_READ_SEMANTIC, AID, 0, 1, 2, 3},
                          {PMI_READ_LINKED, AID_STROKE, 1, 2, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        for (int id = 0; id < CAPACITY; ++id) release(id);
        counter_ = FIRST_ID;
        addin_options.view.read_pmi = c.mode;
        answer_of[c.reader] = Answer::MEMBER;
        Nx_Entity_Object aid = object(UF_drafting_entity_type);
        Nx_Entity_Object dim = object(UF_dimension_type);
        const std::string log = read({aid.tag, dim.tag});
        answer_of[c.reader] = Answer::STORE;
        EXPECT_EQ(counter_, FIRST_ID + c.counter) << log;
        EXPECT_EQ(slots_[FIRST_ID + c.aid].he_id, static_cast<int>(aid.tag));
        ASSERT_NE(slots_[FIRST_ID + c.member].header, nullptr);
        EXPECT_EQ(slots_[FIRST_ID + c.member].header->entity_type, GCO_PCURVE) << "kept";
        EXPECT_EQ(slots_[FIRST_ID + c.member].he_id, FIRST_ID + c.member);
        EXPECT_EQ(slots_[FIRST_ID + c.dim].he_id, static_cast<int>(dim.tag));
        if (c.mode == PMI_READ_LINKED) {
            EXPECT_EQ(int_attribute(FIRST_ID + 1, GCO_ATTR_LINKED_DIM2_CODE), FIRST_ID);
        }
        EXPECT_EQ(run_status.read_status, 0) << log;
    }
}

TEST_F(Pmi_Route_Loop_Test, GdtRecordsAreNeverPostProcessed)
{
    addin_options.view.read_pmi = PMI_READ_SEMANTIC;
    Nx_Entity_Object gdt = object(UF_gdt_type, 0);
    Nx_Entity_Object dim = object(UF_dimension_type);
    read({gdt.tag, dim.tag});
    // The GD&T record keeps what its reader gave: no he_id, colour or name from the loop; the
    // dimension after it is finished in the next slot.
    ASSERT_EQ(counter_, FIRST_ID + 2);
    EXPECT_EQ(slots_[FIRST_ID].he_id, -1);
    EXPECT_EQ(slots_[FIRST_ID].attributes, nullptr);
    EXPECT_EQ(slots_[FIRST_ID + 1].he_id, static_cast<int>(dim.tag));
}

} // namespace
