// Drafting regions: subtype 0 only; each kind to its reader by the PMI pcurves setting, under
// the undo mark "Start" that is gone back to and never left, also after NX's or another
// exception; an object that is no region; the first added dimension2 dumped with the dimension
// diagnostics; and the entity cycle's call for type 151.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/entities/entity_read_state.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/walks/drafting_regions.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using reader_base_test::has;

constexpr int kSlots = 6;

bool start_mark_held()
{
    const std::vector<std::string> names = NXOpen::Session::GetSession()->UndoMarkNames();
    return std::find(names.begin(), names.end(), PMI_REGION_UNDO_MARK) != names.end();
}

// What the test's region readers saw and do.
struct Fake_Read {
    std::string reader;
    bool mark_held = false;
    tag_t made = NULL_TAG; // an NX object made under the mark
};
std::vector<Fake_Read> fake_reads;
int fake_answer = 0;
bool fake_adds = true;
bool fake_throws = false;

int fake(const char* name, GCO_Data* slots, int* gco_id)
{
    Fake_Read r{name, start_mark_held()};
    const double p[3] = {1, 2, 3};
    UF_CURVE_create_point(p, &r.made);
    fake_reads.push_back(r);
    if (fake_throws) throw std::runtime_error("not NX's");
    if (fake_adds) {
        GCO_Data& s = slots[*gco_id];
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = DIM2_KIND_PATTERN;
        s.entity = d;
        s.header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, 1, 'm', 'y', 'y', 'n');
        ++*gco_id;
    }
    return fake_answer;
}
Pmi_Region_Readers fake_readers()
{
    return {[](tag_t, GCO_Data* s, int* c) { return fake("cylindrical", s, c); },
            [](tag_t, GCO_Data* s, int* c) { return fake("arbitrary lines", s, c); },
            [](tag_t, GCO_Data* s, int* c) { return fake("arbitrary pcurves", s, c); },
            [](tag_t, GCO_Data* s, int* c) { return fake("planar", s, c); },
            [](tag_t, GCO_Data* s, int* c) { return fake("rectangular pcurves", s, c); }};
}

class Drafting_Regions : public reader_base_test::Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("regions.prt");
        nx_reader_state.initial_capacity = kSlots;
        for (GCO_Data& s : slots_)
            s = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
        fake_reads.clear();
        fake_answer = 0;
        fake_adds = true;
        fake_throws = false;
    }
    void TearDown() override
    {
        pmi_region_readers = default_pmi_region_readers();
        nx_pmi_readers = default_pmi_readers();
        for (int id = 0; id < kSlots; ++id) release(id);
        Reader_Base_Test::TearDown();
    }
    void release(int id)
    {
        GCO_Data& s = slots_[id];
        free_gco_entity(slots_, id);
        gco_free(s.header);
        s = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    }
    tag_t region(int type, int subtype = 0)
    {
        Nx_Pmi_Region_Spec spec;
        spec.subtype = subtype;
        spec.type = type;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_region(spec, &tag), 0);
        return tag;
    }
    int read(tag_t tag, int subtype, std::string* log)
    {
        int answer = 0;
        *log = messages([&] { answer = RD_drafting_region_UG(tag, subtype, slots_, &counter_); });
        return answer;
    }

    GCO_Data slots_[kSlots];
    int counter_ = 1;
};

// A region of another subtype is refused with its line before NX is asked anything.
TEST_F(Drafting_Regions, AnotherSubtypeIsRefusedAndAddsNothing)
{
    const tag_t tag = region(NXOpen::Annotations::RegionBuilder::TypesCylindrical, 1);
    std::string log;
    std::string journal;
    journal = journal_of([&] { EXPECT_EQ(read(tag, 1, &log), -1); });
    EXPECT_TRUE(has(log, "INFO : UF_drafting_region_subtype supported only (this type = 1) - "
                         "contact Veltrano"))
        << log;
    EXPECT_FALSE(has(journal, "NXOpen::")) << journal;
    EXPECT_EQ(counter_, 1);
    for (const GCO_Data& s : slots_) EXPECT_EQ(s.entity, nullptr);
}

// Each kind goes to its reader: cylindrical whatever PMI pcurves holds, arbitrary to lines or
// pcurves, any other to planar or rectangular pcurves; the reader answers 0 whatever the region
// reader's answer, and no "Start" mark is left.
TEST_F(Drafting_Regions, EachKindGoesToItsReader)
{
    namespace NXA = NXOpen::Annotations;
    pmi_region_readers = fake_readers();
    fake_answer = -1;
    struct Case {
        int type, pcurves;
        const char* reader;
    } cases[] = {
        {NXA::RegionBuilder::TypesCylindrical, 0, "cylindrical"},
        {NXA::RegionBuilder::TypesCylindrical, 1, "cylindrical"},
        {NXA::RegionBuilder::TypesArbitrary, 0, "arbitrary lines"},
        {NXA::RegionBuilder::TypesArbitrary, 1, "arbitrary pcurves"},
        {NXA::RegionBuilder::TypesRectangular, 0, "planar"},
        {NXA::RegionBuilder::TypesCircular, 0, "planar"},
        {NXA::RegionBuilder::TypesAnnular, 0, "planar"},
        {NXA::RegionBuilder::TypesRectangular, 1, "rectangular pcurves"},
        {NXA::RegionBuilder::TypesCircular, 1, "rectangular pcurves"},
        {NXA::RegionBuilder::TypesAnnular, 1, "rectangular pcurves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reader) + " " + std::to_string(c.pcurves));
        for (int id = 0; id < kSlots; ++id) release(id);
        counter_ = 1;
        fake_reads.clear();
        addin_options.view.pmi_pcurves = c.pcurves;
        const tag_t tag = region(c.type);
        std::string log;
        EXPECT_EQ(read(tag, 0, &log), 0);
        ASSERT_EQ(fake_reads.size(), 1u);
        EXPECT_EQ(fake_reads[0].reader, c.reader);
        EXPECT_EQ(counter_, 2);
        EXPECT_FALSE(start_mark_held());
    }
}

// A test's readers: the one called sees the mark; what it made in NX under the mark is gone
// after the read and the mark deleted. With the dimension diagnostics, a first added dimension2
// is dumped when the reader answered 0; not when it answered otherwise, added nothing, or the
// diagnostics are off.
TEST_F(Drafting_Regions, TheReadIsUndoneAndItsRecordDumpedWithTheDiagnostics)
{
    pmi_region_readers = fake_readers();
    const tag_t tag = region(NXOpen::Annotations::RegionBuilder::TypesArbitrary);
    const std::string dump = "----------- ZID DIMENSION2 OBJECT STRUCTURE ----------";
    struct Case {
        const char* what;
        int diags, answer;
        bool adds, dumped;
    } cases[] = {
        {"dumped", RDDIM_DIAGS_ON, 0, true, true},
        {"the reader failed", RDDIM_DIAGS_ON, -1, true, false},
        {"nothing added", RDDIM_DIAGS_ON, 0, false, false},
        {"no diagnostics", 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int id = 0; id < kSlots; ++id) release(id);
        counter_ = 1;
        fake_reads.clear();
        addin_options.run.rddim_diags = c.diags;
        fake_answer = c.answer;
        fake_adds = c.adds;
        std::string log;
        EXPECT_EQ(read(tag, 0, &log), 0);
        ASSERT_EQ(fake_reads.size(), 1u);
        EXPECT_EQ(fake_reads[0].reader, "arbitrary lines");
        EXPECT_TRUE(fake_reads[0].mark_held);
        EXPECT_FALSE(start_mark_held());
        EXPECT_NE(UF_OBJ_ask_status(fake_reads[0].made), UF_OBJ_ALIVE) << "made under the mark";
        EXPECT_EQ(counter_, c.adds ? 2 : 1);
        EXPECT_EQ(has(log, dump), c.dumped) << log;
    }
}

// An object that is no region: -1 from the dispatcher, no reader called, no mark left; the
// entry still answers 0 and adds nothing.
TEST_F(Drafting_Regions, AnObjectThatIsNoRegionIsNotRead)
{
    pmi_region_readers = fake_readers();
    const double p[3] = {0, 0, 0};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(p, &point), 0);
    int gco_id = 1;
    EXPECT_EQ(get_pmi_region_data(point, slots_, &gco_id), -1);
    EXPECT_TRUE(fake_reads.empty());
    EXPECT_FALSE(start_mark_held());
    std::string log;
    EXPECT_EQ(read(point, 0, &log), 0);
    EXPECT_EQ(counter_, 1);
    EXPECT_FALSE(start_mark_held());
}

// Exceptions end the read with 0 and no mark left: NX's on the info channel (the region's
// builder refused, its kind not given, the undo refused), any other on standard output.
TEST_F(Drafting_Regions, AnExceptionEndsTheReadWithoutLeavingTheMark)
{
    pmi_region_readers = fake_readers();
    const tag_t tag = region(NXOpen::Annotations::RegionBuilder::TypesCylindrical);
    const std::string t = std::to_string(tag);
    struct Case {
        const char* what;
        const char* faults;
        bool read;
    } cases[] = {
        {"no builder",
         "NXOpen::Annotations::PmiRegionCollection::CreateRegionBuilder=ifail:947002@1", false},
        {"no kind", "NXOpen::Annotations::RegionBuilder::Type=ifail:947002@1", false},
        {"no undo", "NXOpen::Session::UndoToMarkWithStatus=ifail:947002@1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake_reads.clear();
        run_status.read_status = RUN_STATUS_OK;
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        int gco_id = 1, answer = -1;
        const std::string log =
            messages([&] { answer = get_pmi_region_data(tag, slots_, &gco_id); });
        nx_clear_faults();
        EXPECT_EQ(answer, 0);
        EXPECT_TRUE(has(log, "INFO : 'Error' Exception thrown in 'get_pmi_region_data' for tag " +
                                 t + " Message : "))
            << log;
        EXPECT_TRUE(has(log, " Code : 947002\n")) << log;
        EXPECT_EQ(fake_reads.size(), c.read ? 1u : 0u);
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
        EXPECT_FALSE(start_mark_held());
        for (int id = 0; id < kSlots; ++id) release(id);
    }

    fake_throws = true;
    fake_reads.clear();
    run_status.read_status = RUN_STATUS_OK;
    int gco_id = 1, answer = -1;
    const std::string out = screen([&] { answer = get_pmi_region_data(tag, slots_, &gco_id); });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    EXPECT_EQ(out, "ERROR : Unknown Exception thrown for PMI Region Tag " + t + "\n");
    EXPECT_FALSE(start_mark_held());
    ASSERT_EQ(fake_reads.size(), 1u);
    EXPECT_NE(UF_OBJ_ask_status(fake_reads[0].made), UF_OBJ_ALIVE) << "undone on the way out too";

    // The reader's exception and then the undo refused: the mark is still deleted.
    ASSERT_EQ(nx_inject_faults("NXOpen::Session::UndoToMarkWithStatus=ifail:947002@1"), 0);
    const std::string both = screen([&] { answer = get_pmi_region_data(tag, slots_, &gco_id); });
    nx_clear_faults();
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(has(both, "ERROR : Unknown Exception thrown for PMI Region Tag " + t)) << both;
    EXPECT_FALSE(start_mark_held());

    // Without a display part there is no region to read: NX's exception, no mark set.
    fake_throws = false;
    fake_reads.clear();
    UF_PART_close_all();
    const std::string none =
        messages([&] { EXPECT_EQ(get_pmi_region_data(tag, slots_, &gco_id), 0); });
    EXPECT_TRUE(has(none, "INFO : 'Error' Exception thrown in 'get_pmi_region_data' for tag " + t))
        << none;
    EXPECT_TRUE(fake_reads.empty());
    EXPECT_FALSE(start_mark_held());
}

// The entity cycle hands a region (151) to this reader in every PMI mode but 0: a region read
// into entities is counted as read; one whose reader added nothing is listed as not read.
TEST_F(Drafting_Regions, TheCycleCallsItForType151)
{
    const tag_t tag = region(NXOpen::Annotations::RegionBuilder::TypesRectangular);
    for (bool adds : {true, false}) {
        for (int mode : {PMI_READ_NONE, PMI_READ_RENDERED, PMI_READ_SEMANTIC, PMI_READ_LINKED}) {
            SCOPED_TRACE(std::to_string(mode) + (adds ? " adds" : " adds nothing"));
            for (int id = 0; id < kSlots; ++id) release(id);
            pmi_region_readers = adds ? fake_readers() : default_pmi_region_readers();
            fake_reads.clear();
            int counter = 1;
            Nx_Entity_Read read;
            read.capacity = kSlots;
            read.slots = slots_;
            read.counter = &counter;
            read.part_name = "regions.prt";
            read.top_part = true;
            read.first_id = 1;
            read.settings.pmi_mode = mode;
            Nx_Entity_Object o;
            o.tag = tag;
            o.type = UF_drafting_region_type;
            o.subtype = 0;
            o.layer = 1;
            o.take_it = 1;
            std::string journal;
            const std::string log =
                messages([&] { journal = journal_of([&] { read_pmi_route_ug(&read, &o); }); });
            const bool called = mode != PMI_READ_NONE;
            // The process's planar reader asks for the region's curves (none here) when called.
            EXPECT_EQ(has(journal, "NXOpen::Annotations::Region::GetBoundaryCurves") ||
                          !fake_reads.empty(),
                      called)
                << log;
            EXPECT_EQ(counter, called && adds ? 2 : 1);
            const bool listed =
                read.num_unread_pmi == 1 && read.unread_pmi[0] == static_cast<int>(tag);
            EXPECT_EQ(listed, !(called && adds));
            std::free(read.unread_pmi);
        }
    }
}

} // namespace
