// The part structure dump, the drawings the run selected, and pattern parts: found beside the
// part or in UGII_PATDIR, their objects placed by the pattern's scaled orientation and unscaled
// origin (every slot an object added), a missing part ending the list, a full block -1.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/assemblies/drawing_patterns.h"
#include "nx/read/drawings/view_dependent_objects.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Runs read_drawings_ug and read_pattern_parts_ug on small parts and checks four outcomes
// together: the return value, the logged text, run_status.read_status and the slots added to the
// block. A pattern test writes a part file, names its folder in nx_reader_environment, builds an
// Nx_Pattern_Record and hands both block and record to the reader. Selection, folder, PMI readers
// and read status are globals, so each test sets what it needs before the call, and the fixture
// resets or restores part of that state around it. Faults are injected just before the call they
// are meant to hit.
constexpr double ROTATE_Z_90[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};

// Adds to the base fixture the global state that these readers use, plus builders for pattern
// files and records and a check for placed points.
class Drawing_Patterns_Test : public Reader_Filter_Test {
protected:
    // The base is set up first; then the status is cleared, so a nonzero read_status seen later
    // comes from the test's own calls, and the reader table is copied before a test can replace an
    // entry.
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        part_units_factor = 0;
        run_status.read_status = 0;
        saved_readers_ = nx_pmi_readers;
    }
    // Puts the reader table back and lifts injected faults before the base tears down, so that its
    // cleanup does not meet a fault left over from the test.
    void TearDown() override
    {
        nx_pmi_readers = saved_readers_;
        nx_clear_faults();
        Reader_Filter_Test::TearDown();
    }

    // A pattern part file of the records in the folder (made when missing).
    std::string pattern_part(const std::string& folder, const std::string& name,
                             const std::vector<std::string>& records)
    {
        mkdir(folder.c_str(), 0700);
        // The file is named after the pattern with .prt added, which is how the reader finds it:
        // the record holds "valve" and the folder holds valve.prt.
        const std::string file = folder + "/" + name + ".prt";
        nx_test::write_text(file, nx_test::part_file(name, 10, records));
        return file;
    }

    // Builds a record whose orientation must point at nine doubles. No status is set here; a test
    // that needs an unavailable pattern sets it on the result.
    static Nx_Pattern_Record pattern(const std::string& name, const double* orientation,
                                     double scale, double ox, double oy, double oz)
    {
        Nx_Pattern_Record p;
        p.part_name = name;
        // The nine values are three image axes in turn: 0-2 is where x goes, 3-5 where y goes, 6-8
        // where z goes. ROTATE_Z_90 thus sends x to +y and y to -x.
        for (int i = 0; i < 9; ++i) p.orientation[i] = orientation[i];
        p.scale = scale;
        p.origin[0] = ox;
        p.origin[1] = oy;
        p.origin[2] = oz;
        // The view value and the view id differ on purpose: the realm_id check for 77 shows which
        // of the two was put on the headers.
        p.view_value = 77;
        p.view_name = "SHEET1@1";
        p.view_id = 88;
        return p;
    }

    // Checks the slot's bound, header and type before its record is read as a point. A failed
    // ASSERT leaves only this helper, so the calling test carries on with its next line.
    static void expect_point(Model& m, int id, double x, double y, double z)
    {
        ASSERT_LT(id, m.block.num_ents);
        ASSERT_NE(m.slot(id).header, nullptr);
        ASSERT_EQ(m.slot(id).header->entity_type, GCO_POINT);
        const GCO_Point* p = m.record<GCO_Point>(id);
        EXPECT_NEAR(p->x, x, 1e-12) << id;
        EXPECT_NEAR(p->y, y, 1e-12) << id;
        EXPECT_NEAR(p->z, z, 1e-12) << id;
    }

    // Copy of the whole reader table, needed because a test may overwrite an entry in the shared
    // one.
    Nx_Pmi_Readers saved_readers_{};
};

// Both sheets exist, but asking their size fails, so each drawing that is attempted leaves one
// size error in the log. Counting those errors tells how many drawings passed the selection, even
// though no entity is stored.
TEST_F(Drawing_Patterns_Test, OnlyTheSelectedDrawingsAreRead)
{
    tag_t d1 = NULL_TAG, d2 = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHEET1", &d1), 0);
    ASSERT_EQ(nx_create_drawing("SHEET2", &d2), 0);
    Model m;
    // A name that matches no sheet is not an error and gives 0. DRAFT_ALL expects two reads, which
    // shows that a failure on the first drawing does not stop the second.
    const struct {
        int selection;
        const char* name;
        int result;
        int reads;
    } cases[] = {
        {DRAFT_NAMED, "NO_SUCH_SHEET", 0, 0},
        {DRAFT_NAMED, "SHEET2", NX_status_not_found, 1},
        {DRAFT_ALL, "", NX_status_not_found, 2},
    };
    for (const auto& c : cases) {
        draft = c.selection;
        draft_name = c.name;
        // Cleared for each case, since otherwise the 1 left by a failed drawing would carry over
        // into the next.
        run_status.read_status = 0;
        int result = 0;
        const std::string log = messages([&] { result = read_drawings_ug(&m.block); });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(reader_filter_test::has(log, "Error trying to retrieve drawing \n"), c.reads > 0)
            << log;
        size_t n = 0;
        // Counts the occurrences of the size error; searching from at + 1 steps past the hit just
        // found, so the loop ends.
        for (size_t at = log.find("trying to obtain size of drawing "); at != std::string::npos;
             at = log.find("trying to obtain size of drawing ", at + 1))
            ++n;
        EXPECT_EQ(n, static_cast<size_t>(c.reads)) << c.name << log;
        EXPECT_EQ(run_status.read_status, c.reads > 0 ? 1 : 0);
        EXPECT_EQ(m.block.num_ents, 0);
    }
}

TEST_F(Drawing_Patterns_Test, ADrawingCycleThatFailsGivesItsStatus)
{
    Model m;
    draft = DRAFT_ALL;
    // Fails the first step of the drawing cycle, before any drawing is known; the injected status
    // itself must come back as the result.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_cycle_objs_in_part=ifail:947004@1"), 0);
    int result = 0;
    const std::string log = messages([&] { result = read_drawings_ug(&m.block); });
    EXPECT_EQ(result, 947004);
    EXPECT_TRUE(has(log, "Error trying to obtain tag of first drawing\n")) << log;
    // No drawings: nothing read, 0.
    nx_clear_faults();
    EXPECT_EQ(read_drawings_ug(&m.block), 0);
}

TEST_F(Drawing_Patterns_Test, APatternPartInPatdirIsPlacedScaledAboutItsOrigin)
{
    const std::string folder = path("patdir");
    pattern_part(folder, "valve",
                 {"point id=1 at=1,2,3", "line id=2 start=0,0,0 end=1,0,0", "point id=3 at=0,0,0"});
    nx_reader_environment.patdir_set = true;
    nx_reader_environment.patdir = folder;
    // Remembered because reading a pattern part must leave the display as it was; it is compared
    // after the call.
    const tag_t shown = UF_PART_ask_display_part();
    Model m;
    const std::vector<Nx_Pattern_Record> patterns = {pattern("valve", ROTATE_Z_90, 2.0, 10, 0, 0)};
    // Starts at a value none of these tests expects, so the 0 checked below must have come from
    // the call.
    int result = -5;
    const std::string log = messages([&] { result = read_pattern_parts_ug(&m.block, patterns); });
    EXPECT_EQ(result, 0) << log;
    EXPECT_TRUE(has(log, "Retrieving entities from pattern part valve\n")) << log;
    ASSERT_EQ(m.block.num_ents, 3) << log;
    // p' = x*2*(0,1,0) + y*2*(-1,0,0) + z*2*(0,0,1) + (10,0,0)
    expect_point(m, 0, 6, 2, 6);
    // The point at the pattern's own zero lands exactly on the origin, at x = 10; had the scale of
    // 2 been applied to the origin too, it would be at 20.
    expect_point(m, 2, 10, 0, 0);
    const GCO_String* line = m.record<GCO_String>(1);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->nsections, 1);
    // Points are stored as consecutive x, y, z, so p[0..2] is the start and p[3..5] the end. The
    // start goes to (10,0,0) and the end (1,0,0) to (10,2,0).
    const double* p = line->sections[0].points;
    EXPECT_NEAR(std::hypot(p[3] - p[0], p[4] - p[1], p[5] - p[2]), 2.0, 1e-12) << "length doubled";
    EXPECT_NEAR(p[3], 10, 1e-12);
    EXPECT_NEAR(p[4], 2, 1e-12);
    for (int id = 0; id < 3; ++id) {
        EXPECT_EQ(m.slot(id).header->realm, 'v');
        EXPECT_EQ(m.slot(id).header->realm_id, 77);
    }
    EXPECT_EQ(UF_PART_ask_display_part(), shown) << "the part being read is displayed again";
    // A null tag for the full path means the session no longer holds the pattern part.
    EXPECT_EQ(UF_PART_ask_part_tag((folder + "/valve.prt").c_str()), NULL_TAG) << "closed";
    EXPECT_EQ(run_status.read_status, 0) << log;
}

TEST_F(Drawing_Patterns_Test, AMissingPatternPartEndsTheListWithZero)
{
    const std::string folder = path("patdir");
    pattern_part(folder, "valve", {"point id=1 at=1,2,3"});
    nx_reader_environment.patdir_set = true;
    nx_reader_environment.patdir = folder;
    Model m;
    // The missing pattern comes first and a readable one second, so an empty block proves that the
    // list stopped rather than skipped one name.
    const std::vector<Nx_Pattern_Record> patterns = {pattern("gone", ROTATE_Z_90, 1, 0, 0, 0),
                                                     pattern("valve", ROTATE_Z_90, 1, 0, 0, 0)};
    int result = -5;
    std::string log;
    const std::string out = quillon_test::stdout_of(
        [&] { log = messages([&] { result = read_pattern_parts_ug(&m.block, patterns); }); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m.block.num_ents, 0) << "the later pattern is not read";
    EXPECT_TRUE(has(log, "Error - pattern part gone is not found or no read access\n")) << log;
    EXPECT_FALSE(has(log, "Retrieving entities from pattern part valve")) << log;
    // Without UGII_PATDIR the part beside the current folder alone is looked for.
    nx_reader_environment.patdir_set = false;
    // The folder name is still in patdir; with patdir_set false it is not searched, so the same
    // valve that lies there is not found.
    EXPECT_EQ(read_pattern_parts_ug(&m.block, {pattern("valve", ROTATE_Z_90, 1, 0, 0, 0)}), 0);
    EXPECT_EQ(m.block.num_ents, 0);
}

TEST_F(Drawing_Patterns_Test, AnUnavailablePatternIsReportedYetRead)
{
    const std::string folder = path("patdir");
    pattern_part(folder, "valve", {"point id=1 at=1,2,3"});
    nx_reader_environment.patdir_set = true;
    nx_reader_environment.patdir = folder;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Nx_Pattern_Record p = pattern("valve", identity, 1, 0, 0, 0);
    // A nonzero status marks the pattern as unavailable. That sets read_status to 1 but does not
    // stop the read: the point is still stored, unmoved by the identity, scale 1 and zero origin.
    p.status = 1;
    Model m;
    const std::string log = messages([&] { EXPECT_EQ(read_pattern_parts_ug(&m.block, {p}), 0); });
    EXPECT_TRUE(has(log, "Error - Pattern Part valve not available\n")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    ASSERT_EQ(m.block.num_ents, 1);
    expect_point(m, 0, 1, 2, 3);
}

TEST_F(Drawing_Patterns_Test, AFullBlockEndsWithMinusOneKeepingWhatWasRead)
{
    const std::string folder = path("patdir");
    pattern_part(folder, "valve", {"point id=1 at=1,2,3", "point id=2 at=4,5,6"});
    nx_reader_environment.patdir_set = true;
    nx_reader_environment.patdir = folder;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Model m(1);
    ASSERT_GE(m.block.max_ents, 1);
    // The limit is lowered by hand because the model may have allocated more slots than asked for.
    // The first point takes slot 0 and the second finds no room, which gives -1.
    m.block.max_ents = 1; // room for one slot only
    int result = 0;
    const std::string log = messages([&] {
        result = read_pattern_parts_ug(&m.block, {pattern("valve", identity, 1, 0, 0, 0)});
    });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(log, "Error No more ZID space for pattern part valve\n")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    ASSERT_EQ(m.block.num_ents, 1);
    expect_point(m, 0, 1, 2, 3);
    // The part has to be closed on this early exit as well, not only after a full read.
    EXPECT_EQ(UF_PART_ask_part_tag((folder + "/valve.prt").c_str()), NULL_TAG) << "closed";
}

// A drafting reader that stores its entity and a member after it, both points, leaving the
// counter on the last slot it took (as the PMI readers do).
int two_point_reader(tag_t, GCO_Data* slots, int* counter)
{
    // Entered with the counter on a free slot, the loop fills that slot, then moves the counter
    // and fills the next: from 0 it fills 0 and 1 and leaves 1. It does not check for room, so the
    // block needs two free slots.
    for (int i = 0; i < 2; ++i) {
        if (i > 0) ++*counter;
        GCO_Data& s = slots[*counter];
        s.header = create_entity_header(GCO_HEADER_FULL, GCO_POINT, 1, 'm', 'y', 'y', 'n');
        // The x values 1 and 2 tell the two slots apart after placing.
        s.entity = create_point(100, 1.0 + i, 0.0, 0.0);
    }
    return 0;
}

TEST_F(Drawing_Patterns_Test, EverySlotAnObjectAddedIsPlaced)
{
    const std::string folder = path("patdir");
    pattern_part(folder, "valve", {"pmi_object id=1 type=26 subtype=1"});
    nx_reader_environment.patdir_set = true;
    nx_reader_environment.patdir = folder;
    // The one PMI record in the part is read through this entry, so a single object adds two
    // slots.
    nx_pmi_readers.dimension2 = two_point_reader;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Model m(8);
    const std::string log = messages([&] {
        EXPECT_EQ(read_pattern_parts_ug(&m.block, {pattern("valve", identity, 3, 0, 10, 0)}), 0);
    });
    ASSERT_EQ(m.block.num_ents, 2) << log;
    expect_point(m, 0, 3, 10, 0);
    // The second point goes from x = 2 to 2*3 = 6 and y to 10. If only the object's first slot
    // were placed, it would still be at (2,0,0).
    expect_point(m, 1, 6, 10, 0);
}

TEST_F(Drawing_Patterns_Test, AnUnopenablePatternPartEndsTheListAndAFailedCloseIsAnError)
{
    const std::string folder = path("patdir");
    mkdir(folder.c_str(), 0700);
    // The file exists and is found, but its content cannot be opened as a part, which is a
    // different path from a missing file. The valid valve after it shows that the list ends here
    // too.
    nx_test::write_text(folder + "/broken.prt", "not a part file\n");
    pattern_part(folder, "valve", {"point id=1 at=1,2,3"});
    nx_reader_environment.patdir_set = true;
    nx_reader_environment.patdir = folder;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const tag_t shown = UF_PART_ask_display_part();
    Model m;
    std::string log;
    const std::string out = quillon_test::stdout_of([&] {
        log = messages([&] {
            EXPECT_EQ(read_pattern_parts_ug(&m.block, {pattern("broken", identity, 1, 0, 0, 0),
                                                       pattern("valve", identity, 1, 0, 0, 0)}),
                      0);
        });
    });
    EXPECT_TRUE(has(log, "in opening UG pattern part - " + folder + "/broken.prt\n")) << log;
    EXPECT_EQ(m.block.num_ents, 0) << "the later pattern is not read";
    EXPECT_EQ(UF_PART_ask_display_part(), shown);
    // A part that will not close is reported and fails the read; its objects stay read.
    addin_options.run.rddim_diags = 1;
    // Only the close fails, and it comes after the object has been read, so the call still returns
    // 0 and the block keeps its one point.
    ASSERT_EQ(nx_inject_faults("UF_PART_close=ifail:947004@1"), 0);
    log = messages([&] {
        EXPECT_EQ(read_pattern_parts_ug(&m.block, {pattern("valve", identity, 1, 0, 0, 0)}), 0);
    });
    EXPECT_TRUE(has(log, "Error 947004 in closing a pattern part in Unigraphics system\n")) << log;
    EXPECT_TRUE(has(log, " reading pattern part, ngco = 0\n")) << log;
    EXPECT_TRUE(has(log, "Total number of objects in pattern valve = 1\n")) << log;
    EXPECT_TRUE(has(log, " finished reading pattern part, ngco = 1\n")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(m.block.num_ents, 1);
}

TEST_F(Drawing_Patterns_Test, ADrawingWhoseNameCannotBeAskedIsReportedAndTheCycleGoesOn)
{
    tag_t d1 = NULL_TAG, d2 = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHEET1", &d1), 0);
    ASSERT_EQ(nx_create_drawing("SHEET2", &d2), 0);
    draft = DRAFT_NAMED;
    draft_name = "SHEET2";
    // Only the first name request fails, which is the one for the first drawing in the cycle; the
    // next request works and can match SHEET2.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_name=ifail:947004@1"), 0);
    Model m;
    int result = 0;
    const std::string log = messages([&] { result = read_drawings_ug(&m.block); });
    EXPECT_TRUE(has(log, "Error 947004 trying to obtain drawing name\n")) << log;
    EXPECT_TRUE(has(log, "Error 947014 trying to obtain size of drawing SHEET2\n"))
        << "the next drawing is still asked: " << log;
    // The result is the status of the later size failure on SHEET2, not the 947004 from the name
    // request.
    EXPECT_EQ(result, NX_status_not_found);
}

} // namespace
