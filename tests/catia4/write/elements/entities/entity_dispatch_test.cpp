// The write passes: selection, the writers by kind, the tail (log, tg_id,
// colour, counts), the stops, the detail chains and their close.
#include <cmath>
#include <cstring>

#include "catia4/write/elements/entities/detail_records.h"
#include "catia4/write/elements/entities/ditto_elements.h"
#include "catia4/write/elements/entities/entity_dispatch.h"
#include "catia4/write/elements/entities/solid_entity_writers.h"
#include "catia4/write/elements/wireframe/point_line_elements.h"
#include "catia4/write/tgid_map.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/csg_records.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/structure_records.h"
#include "gco/store/surface_records.h"
#include "runtime/settings.h"
#include "tests/catia4/write/elements/element_test_support.h"
#include "tests/catia4/write/elements/entities/entity_test_support.h"

namespace {

using namespace element_test;
using entity_test::Test_Block;

// A fake solid writer's answer.
int fake_result = 0;
// Counts the calls of all the fakes together, which tells a solid that was skipped from one that
// was tried and failed.
int fake_calls = 0;
// On success it writes a real point, so that the steps after the writer have an actual element to
// log, map and colour. On failure it returns before touching the element.
int fake_fsol(int, GCO_Data*, int32_t* element)
{
    ++fake_calls;
    if (fake_result != 0) return fake_result;
    const double xyz[3] = {0, 0, 0};
    return wr_point_element_catia(xyz, element);
}
int fake_solide(int, GCO_Block*, int, int32_t* element)
{
    ++fake_calls;
    if (fake_result != 0) return fake_result;
    const double xyz[3] = {0, 0, 0};
    return wr_point_element_catia(xyz, element);
}
// This kind of writer returns nothing, so the caller can judge it only by the element it hands
// back; fake_result has no effect here.
void fake_routed(int, GCO_Block*, int, int32_t* element)
{
    ++fake_calls;
    const double xyz[3] = {0, 0, 0};
    wr_point_element_catia(xyz, element);
}
int fake_open_solid(int, GCO_Block*, int, int32_t* element)
{
    ++fake_calls;
    const double xyz[3] = {0, 0, 0};
    return wr_point_element_catia(xyz, element);
}
// Writes nothing even when it returns 0; the tests use it only to feed result codes into the pass.
int fake_face(int, GCO_Block*, int, int, int32_t*, int32_t*)
{
    ++fake_calls;
    return fake_result;
}

// Opens the model in SetUp, so the tests below start writing at once. Those that loop over cases
// call TearDown and SetUp themselves to get a fresh model, fresh counters and default writers.
class Dispatch : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        open();
        fake_result = 0;
        fake_calls = 0;
        // The log lines name the program's own label.
        std::snprintf(source_id_label, sizeof source_id_label, "%s", "ZID id");
    }
    void TearDown() override
    {
        // The writer table, the id map, the detail view and the label are globals. A fake left in
        // the table would otherwise be called by a later test.
        catia_solid_writers = Catia_Solid_Writers{};
        free_catia_tgid_map();
        catia_detail_view = Catia_Detail_View{};
        source_id_label[0] = '\0';
        ElementTest::TearDown();
    }
    // Runs one pass with the default kind, the model pass, and zeroes both counters first, so the
    // results of a second call do not include those of the first.
    int run(Test_Block& b, int* written, int* errors, bool details = false,
            const Catia_Detail_Table* table = nullptr)
    {
        Catia_Write_Pass pass;
        pass.block = &b.block;
        pass.details_written = details;
        pass.details = table;
        *written = *errors = 0;
        return wr_gco_entities_catia(pass, written, errors);
    }
};

// A circular arc: both half axes equal the radius, and the matrix is the identity, since a zeroed
// one would give no plane.
GCO_Conic arc_of(double radius, double sweep)
{
    GCO_Conic c{};
    c.record_type = GCO_CONIC;
    c.type = 'a';
    c.hmajor = c.hminor = radius;
    c.end_angle = sweep;
    for (int i = 0; i < 3; ++i) c.orient.m[i][i] = 1.0;
    return c;
}

TEST_F(Dispatch, UnsupportedTypesAreSilentAndShortConicsMarked)
{
    Test_Block b;
    GCO_Point p{GCO_POINT, 1, 2, 3};
    // Radius 1e-3 times angle 1e-3 gives a length of about 1e-6, too short to be written.
    GCO_Conic tiny = arc_of(1e-3, 1e-3);
    int dummy = 0;
    // The dummy int is enough as a record here because entities of these types are passed over
    // without an element or an error.
    const int dimension = b.add(GCO_DIMENSION, &dummy);
    const int drawing = b.add(GCO_DRAWING, &dummy);
    const int conic = b.add(GCO_CONIC, &tiny);
    const int point = b.add(GCO_POINT, &p);
    const int member = b.add(GCO_POINT, &p, 'm', 'g'); // a detail member: not in the model pass
    int written = 0, errors = 0;
    EXPECT_EQ(run(b, &written, &errors), 0);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(b[dimension].tg_id, -1);
    EXPECT_EQ(b[drawing].tg_id, -1);
    // The short conic counts as an error, yet it gets a mark of its own in place of the -1 that
    // stays on entities passed over.
    EXPECT_EQ(b[conic].tg_id, CATIA_TGID_TOO_SHORT);
    EXPECT_GT(b[point].tg_id, 0);
    EXPECT_EQ(b[member].tg_id, -1);
    const std::string log = captured();
    char expect[80];
    std::snprintf(expect, sizeof expect, "Catia write error 100 on gco id %d  type conic", conic);
    EXPECT_NE(log.find(expect), std::string::npos) << log;
    std::snprintf(expect, sizeof expect, "gco id %d ZID id %d catia id %d ident *PT1", point,
                  b[point].he_id, b[point].tg_id);
    EXPECT_NE(log.find(expect), std::string::npos) << log;
    EXPECT_NE(log.find("ent type point"), std::string::npos);
    EXPECT_EQ(log.find("gco id 0 "), std::string::npos) << "nothing for the dimension";
}

TEST_F(Dispatch, DittosOfUnwrittenDetailsAndCsgWithoutRouting)
{
    Test_Block b;
    GCO_Ditto d{};
    d.record_type = GCO_DITTO;
    // The table handed to the pass is empty, so detail 40 has no written address and the ditto
    // cannot refer to anything.
    d.detail_id = 40;
    const int ditto = b.add(GCO_DITTO, &d);
    Csg_Operation ops[2] = {{0, 5, 0}, {0, 0, 0}};
    int32_t values[1] = {0};
    GCO_Csol csol{GCO_CSOL, 1, ops, values, 0, nullptr};
    b.add(GCO_CSOL, &csol);
    b.add(GCO_CSOL, &csol);
    GCO_Dimension2 two{};
    two.record_type = GCO_DIMENSION2;
    // Skipped for having two texts: it adds to neither counter.
    two.ntext = 2;
    b.add(GCO_DIMENSION2, &two);
    catia_write_settings.routed = CATIA_ROUTED_OFF;
    int written = 0, errors = 0;
    Catia_Detail_Table none;
    run(b, &written, &errors, true, &none);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(errors, 3) << "the ditto and both CSG solids";
    EXPECT_EQ(b[ditto].tg_id, -1);
    const std::string log = captured();
    EXPECT_EQ(log.find("ditto"), std::string::npos) << "no log line for -9";
    size_t at = 0;
    // The search moves on one character after each hit, so the loop counts every message once, and
    // one is expected for each of the two CSG solids.
    int csg = 0;
    while ((at = log.find("ERROR : CSG write NOT available", at)) != std::string::npos) ++csg, ++at;
    EXPECT_EQ(csg, 2);
    EXPECT_EQ(log.find("type text"), std::string::npos) << "a dimension2 of two texts is skipped";
}

// The neutral file's ditto of a missing detail comes without its record: it is
// refused as a ditto whose detail was not written (one error, its error line),
// whether details are written or not, and the rest of the pass is written.
TEST_F(Dispatch, ADittoWithoutItsRecordIsRefusedAndTheRestWritten)
{
    catia_write_settings.validate = true;
    for (const bool details : {true, false}) {
        SCOPED_TRACE(details ? "details written" : "no details written");
        Test_Block b;
        GCO_Point p{GCO_POINT, 1, 2, 3};
        b.add(GCO_POINT, &p);
        const int ditto = b.add(GCO_DITTO, nullptr);
        // The 'd' realm is looked at before the missing record: this ditto is marked as a
        // drawing's and brings neither an error nor a message.
        const int drawing_ditto = b.add(GCO_DITTO, nullptr, 'd');
        const int last = b.add(GCO_POINT, &p);
        Catia_Detail_Table none;
        int written = 0, errors = 0;
        // The log grows across both rounds and the gco ids are the same in each, so only the text
        // added by this run is searched.
        const size_t before = captured().size();
        EXPECT_EQ(run(b, &written, &errors, details, &none), 0);
        const std::string log = captured().substr(before);
        EXPECT_EQ(written, 2);
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(b[ditto].tg_id, -1);
        EXPECT_EQ(b[drawing_ditto].tg_id, CATIA_TGID_DRAWING_REALM) << "a drawing's, not written";
        // With validate on, the id is a map index that starts at 0. The first point may hold 0, so
        // the last one is the point that can be tested as above zero.
        EXPECT_GT(b[last].tg_id, 0);
        char expect[80];
        std::snprintf(expect, sizeof expect,
                      "Error - ditto gco id %d has no detail record: not written\n", ditto);
        EXPECT_NE(log.find(expect), std::string::npos) << log;
        std::snprintf(expect, sizeof expect, "gco id %d has no", drawing_ditto);
        EXPECT_EQ(log.find(expect), std::string::npos);
    }
}

// A solid split into its faces ("split_brep") makes no element of its own: what was written of
// it is its faces, whether it is a B-rep solid, a routed primitive or a member of a CSG solid.
TEST_F(Dispatch, ASolidSplitIntoItsFacesCountsTheFacesWritten)
{
    catia_solid_writers.solide = [](int, GCO_Block*, int, int32_t* element) {
        catia_split_brep_faces = 6;
        *element = 0;
        return 0;
    };
    catia_solid_writers.routed = [](int, GCO_Block*, int, int32_t* element) {
        catia_split_brep_faces = 3;
        *element = 0;
    };
    Test_Block b;
    int dummy = 0;
    b.add(GCO_BREP, &dummy);
    b.add(GCO_PSOL, &dummy);
    // As a detail member it is not visited by the model pass itself; it is written only because
    // the CSG solid below lists it.
    const int member = b.add(GCO_PSOL, &dummy, 'm', 'g');
    Csg_Operation ops[1] = {{0, member, 0}};
    int32_t values[1] = {0};
    GCO_Csol csol{GCO_CSOL, 1, ops, values, 0, nullptr};
    b.add(GCO_CSOL, &csol);
    int written = 0, errors = 0;
    EXPECT_EQ(run(b, &written, &errors), 0);
    // Six from the B-rep, three from the primitive and three from the member reached through the
    // CSG solid, 12 in all.
    EXPECT_EQ(written, 6 + 3 + 3);
    EXPECT_EQ(errors, 0);
    // The pass has to clear the counter after adding it, or the next entity would count the same
    // faces again.
    EXPECT_EQ(catia_split_brep_faces, 0) << "counted once";
}

TEST_F(Dispatch, ARefusedOpenSolidIsAnErrorAndNotAnEntityWritten)
{
    // A face of it refused: the writer's failure, nothing mapped.
    catia_solid_writers.open_solid = [](int, GCO_Block*, int, int32_t* element) {
        *element = 0;
        return -1;
    };
    Test_Block b;
    int dummy = 0;
    const int open_solid = b.add(GCO_OPEN_SOLID, &dummy);
    int written = 0, errors = 0;
    run(b, &written, &errors);
    EXPECT_EQ(written, 0);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(b[open_solid].tg_id, -1);
}

TEST_F(Dispatch, FatalResultsEndThePassUncounted)
{
    // These results come back from the pass as they are and are not counted as errors. An ordinary
    // failure such as the -1 of the next test is counted, and the pass goes on.
    for (const int fatal : {7, 4, -101}) {
        catia_solid_writers.face = fake_face;
        fake_result = fatal;
        Test_Block b;
        int dummy = 0;
        GCO_Point p{GCO_POINT, 1, 2, 3};
        b.add(GCO_FACE, &dummy);
        // Added after the face, so its id shows whether the pass went any further.
        const int point = b.add(GCO_POINT, &p);
        int written = 0, errors = 0;
        EXPECT_EQ(run(b, &written, &errors), fatal);
        EXPECT_EQ(errors, 0) << fatal;
        EXPECT_EQ(written, 0);
        EXPECT_EQ(b[point].tg_id, -1) << "the pass ended before it";
        TearDown();
        SetUp();
    }
}

TEST_F(Dispatch, TheErrorLimitStopsThePassAndIsReportedOnlyWhenSet)
{
    struct Case {
        int max_nerr;
        int calls, errors;
        bool message;
    };
    // With a limit of 2 the third face is never tried. A limit of 0 means no limit, and 5 is not
    // reached by three failures, so in both cases all three faces are tried and no message
    // appears.
    for (const Case c : {Case{2, 2, 2, true}, Case{0, 3, 3, false}, Case{5, 3, 3, false}}) {
        catia_solid_writers.face = fake_face;
        fake_result = -1;
        catia_write_settings.max_nerr = c.max_nerr;
        Test_Block b;
        int dummy = 0;
        for (int i = 0; i < 3; ++i) b.add(GCO_FACE, &dummy);
        int written = 0, errors = 0;
        run(b, &written, &errors);
        EXPECT_EQ(fake_calls, c.calls) << c.max_nerr;
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(captured().find("Error Maximum number of errors exceeded") != std::string::npos,
                  c.message)
            << c.max_nerr;
        TearDown();
        SetUp();
    }
}

TEST_F(Dispatch, AFacettedSolidIsColouredOnlyUnderNoFacetColour)
{
    for (const bool no_facet : {false, true}) {
        catia_solid_writers.fsol = fake_fsol;
        catia_write_settings.no_facet_colour = no_facet;
        Test_Block b;
        int dummy = 0;
        const int fsol = b.add(GCO_FSOL, &dummy);
        b.colour(fsol, 1, 9);
        int written = 0, errors = 0;
        EXPECT_EQ(run(b, &written, &errors), 0);
        EXPECT_EQ(written, 1);
        const Bytes e = entry_of(b[fsol].tg_id);
        // The colour is stored less one, so 9 appears as 8. Without the setting the byte keeps its
        // 0, although the entity has a colour.
        EXPECT_EQ(e[13], no_facet ? 8 : 0) << no_facet;
        TearDown();
        SetUp();
    }
}

// With validate on, tg_id is no longer the element but its place in the id map, counted from 0;
// get_tgid_jele turns the place back into the element.
TEST_F(Dispatch, WithValidateTgIdHoldsTheMapIndex)
{
    catia_write_settings.validate = true;
    Test_Block b;
    GCO_Point p{GCO_POINT, 1, 2, 3};
    b.add(GCO_POINT, &p);
    const int second = b.add(GCO_POINT, &p);
    int written = 0, errors = 0;
    run(b, &written, &errors);
    EXPECT_EQ(b[second].tg_id, 1);
    EXPECT_GT(get_tgid_jele(1), 0);
}

// A detail frame written as the driver does, its pass run.
struct Written_Detail {
    // Keeps the outcome of the pass next to the addresses of the frame, which the tests need to
    // find the detail's records again.
    Catia_Detail_Addresses addresses;
    int written = 0, errors = 0, result = 0;
};
// The order is fixed: the view is computed first, then the frame is written, and only then can the
// pass run, since it needs the det, set and axs addresses the frame returns. The result of the
// pass is handed back unchecked, as one test expects it to fail.
Written_Detail write_detail(Test_Block& b, int detail, const char* name)
{
    Written_Detail w;
    compute_detail_view_catia(&b.block, detail);
    // The record writer takes a writable buffer and its size, so the literal is copied first.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s", name);
    EXPECT_EQ(wr_detail_records_catia(buffer, sizeof buffer, &w.addresses), 0);
    // Maps the detail to the position of its count word, since the pass writes only the members.
    b[detail].tg_id = map_catia_tgid(detail, static_cast<int>(w.addresses.count_position));
    Catia_Write_Pass pass;
    pass.block = &b.block;
    pass.kind = CATIA_PASS_DETAIL;
    pass.detail_id = detail;
    pass.det = w.addresses.det;
    pass.set = w.addresses.set;
    pass.axs = w.addresses.axs;
    pass.details_written = true;
    w.result = wr_gco_entities_catia(pass, &w.written, &w.errors);
    return w;
}

TEST_F(Dispatch, AnEmptyDetailOpensAndClosesItsChains)
{
    // Taken before the detail is begun. The pass switches to lists of the detail's own, and
    // closing it must bring this one back unchanged.
    const std::vector<int32_t> model_set = list_entries(CATIA_LIST_SET);
    Test_Block b;
    GCO_Detail d{GCO_DETAIL, 0, nullptr};
    const int detail = b.add(GCO_DETAIL, &d);
    const Written_Detail w = write_detail(b, detail, "EMPTY");
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(w.written, 0);
    // Turns the byte position of the count word into the record's address: the word lies 40 bytes
    // into the record, and addresses count 8-byte units from 1. A position of 840 would give (840
    // - 40) / 8 + 1 = 101.
    const Bytes det = record_at(static_cast<int32_t>((w.addresses.count_position - 40) / 8 + 1));
    EXPECT_EQ(be32(det, 40), uint32_t(catia_output_model.record_number))
        << "the count word took the record counter";
    EXPECT_EQ(list_entries(CATIA_LIST_SET), model_set) << "the model's list is back";
    // A last element of -1 marks an empty list.
    EXPECT_EQ(catia_output_model.lists[CATIA_LIST_SOLIDE].last, -1);
    EXPECT_TRUE(temp_files("catdet").empty()) << "the temporary file is gone";
}

TEST_F(Dispatch, ANewModelKeepsItsOwnListsAsideEvenAfterAnUnfinishedOne)
{
    char name[32] = "D";
    Catia_Detail_Addresses a;
    ASSERT_EQ(wr_detail_records_catia(name, sizeof name, &a), 0);
    // Leaves the detail's lists active on purpose. The second model must put its own lists aside,
    // not keep those saved for the first.
    ASSERT_EQ(begin_detail_lists_catia(a.set, a.det, a.axs), 0); // never closed
    TearDown();
    SetUp();
    const std::vector<int32_t> model_set = list_entries(CATIA_LIST_SET);
    ASSERT_EQ(wr_detail_records_catia(name, sizeof name, &a), 0);
    ASSERT_EQ(begin_detail_lists_catia(a.set, a.det, a.axs), 0);
    ASSERT_EQ(close_detail_write_catia(a.count_position), 0);
    EXPECT_EQ(list_entries(CATIA_LIST_SET), model_set);
}

TEST_F(Dispatch, DetailMembersJoinTheDetailsSetRing)
{
    // The ring is followed through the index entries: the low 24 bits at byte 28 hold the address
    // of the next entry, and the top byte is masked off because it is not part of the address.
    Test_Block b;
    GCO_Point p{GCO_POINT, 1, 2, 3};
    int32_t members[2];
    members[0] = b.add(GCO_POINT, &p, 'm', 'g');
    members[1] = b.add(GCO_POINT, &p, 'm', 'g');
    GCO_Detail d{GCO_DETAIL, 2, members};
    const int detail = b.add(GCO_DETAIL, &d);
    const Written_Detail w = write_detail(b, detail, "PAIR");
    ASSERT_EQ(w.result, 0);
    EXPECT_EQ(w.written, 2);
    // The *SET ring: set -> first -> second -> set.
    const Bytes set = entry_at(w.addresses.set);
    // The first word of a data record is the address of its index entry, which leads from the
    // mapped element to its place in the ring.
    const int32_t first = be32(record_at(b[members[0]].tg_id), 0);
    const int32_t second = be32(record_at(b[members[1]].tg_id), 0);
    EXPECT_EQ(be32(set, 28) & 0xFFFFFF, uint32_t(first));
    EXPECT_EQ(be32(entry_at(first), 28) & 0xFFFFFF, uint32_t(second));
    EXPECT_EQ(be32(entry_at(second), 28) & 0xFFFFFF, uint32_t(w.addresses.set));
}

TEST_F(Dispatch, ACloseWithoutATemporaryFileFails)
{
    Test_Block b;
    GCO_Detail d{GCO_DETAIL, 0, nullptr};
    const int detail = b.add(GCO_DETAIL, &d);
    // The fault hits the first open after this point, so the detail has no temporary file. The
    // failure comes out as the result of the whole pass.
    arm_catia_file_fault(CATIA_OP_OPEN, 1);
    const Written_Detail w = write_detail(b, detail, "EMPTY");
    // Disarmed before the checks, so nothing later in the test can meet the fault.
    reset_catia_file_faults();
    EXPECT_EQ(w.result, -4);
    EXPECT_NE(captured().find("Close detail write error -4"), std::string::npos);
}

TEST_F(Dispatch, EachStepOfTheCloseHasItsCode)
{
    struct Case {
        Catia_File_Op op;
        int call; // writes: the count word, the detail's blocks (one chunk), then T5
        int code;
    };
    // Each failing operation must give its own code, so that a log tells which step broke. The two
    // write cases differ only in which write fails: the second gives -30, the third -50.
    const Case cases[] = {{CATIA_OP_OPEN, 1, -4},   {CATIA_OP_READ, 1, -109},
                          {CATIA_OP_WRITE, 2, -30}, {CATIA_OP_WRITE, 3, -50},
                          {CATIA_OP_ALLOC, 1, -1},  {CATIA_OP_CLOSE, 1, -9},
                          {CATIA_OP_REMOVE, 1, -10}};
    for (const Case& c : cases) {
        char name[32] = "D";
        Catia_Detail_Addresses a;
        ASSERT_EQ(wr_detail_records_catia(name, sizeof name, &a), 0);
        ASSERT_EQ(begin_detail_lists_catia(a.set, a.det, a.axs), 0);
        // Armed only after the frame and the lists are in place, so the calls counted are those of
        // the close.
        arm_catia_file_fault(c.op, c.call);
        EXPECT_EQ(close_detail_write_catia(a.count_position), c.code) << c.op << " " << c.call;
        // The fault is lifted before the fixture is rebuilt; otherwise the next model could run
        // into it while opening.
        reset_catia_file_faults();
        TearDown();
        SetUp();
    }
}

TEST_F(Dispatch, TwoDittosOfAWrittenDetail)
{
    Test_Block b;
    GCO_Point p{GCO_POINT, 1, 2, 3};
    int32_t member = b.add(GCO_POINT, &p, 'm', 'g');
    GCO_Detail d{GCO_DETAIL, 1, &member};
    const int detail = b.add(GCO_DETAIL, &d);
    GCO_Ditto d1{}, d2{};
    for (GCO_Ditto* x : {&d1, &d2}) {
        x->record_type = GCO_DITTO;
        x->detail_id = detail;
        x->scale = 1.0;
        for (int i = 0; i < 3; ++i) x->matrix.m[i][i] = 1.0;
    }
    d2.offset = {100, 0, 0};
    const int a = b.add(GCO_DITTO, &d1), c = b.add(GCO_DITTO, &d2);
    b.tag(a, "BOLT");
    b.tag(c, "BOLT");
    // Has to run before the pass, which writes the names as it finds them. The second BOLT becomes
    // BOLT-1, padded to eight characters in the record.
    make_ditto_names_unique_catia(&b.block, b.block.num_ents);
    const Written_Detail w = write_detail(b, detail, "SCREW");
    // The table can be filled only now, because the detail's address is known once its frame is
    // written.
    Catia_Detail_Table table = {{detail, w.addresses.det}};
    int written = 0, errors = 0;
    EXPECT_EQ(run(b, &written, &errors, true, &table), 0);
    EXPECT_EQ(written, 2);
    // The detail's index entry keeps the number of dittos that refer to it.
    EXPECT_EQ(be16(entry_at(w.addresses.det), 34), 2);
    EXPECT_EQ(text(record_at(b[c].tg_id), 24, 8), "BOLT-1  ");
}

} // namespace

namespace {

TEST_F(Dispatch, EveryLineOfATextIsColouredAndTheLastMapped)
{
    // The three lines share one character array; each becomes a text element of its own, while the
    // entity is counted once.
    Test_Block b;
    std::vector<int32_t> chars = {'A'};
    Text_Line lines[3] = {{1, chars.data()}, {1, chars.data()}, {1, chars.data()}};
    GCO_Text t{};
    t.record_type = GCO_TEXT;
    t.nlines = 3;
    t.string = lines;
    t.params.height = 2.0;
    t.params.line_spacing = 1.0;
    for (int i = 0; i < 3; ++i) t.orient.m[i][i] = 1.0;
    const int id = b.add(GCO_TEXT, &t);
    b.colour(id, 1, 4);
    // Hidden, so the test can also see that visibility reaches each line: the 0x44 bits must be
    // clear in every entry.
    b[id].header->visible = 'n';
    // The T3 counter before the run is the address the first text element will get.
    const int32_t first = catia_output_model.t3_counter;
    int written = 0, errors = 0;
    EXPECT_EQ(run(b, &written, &errors), 0);
    EXPECT_EQ(written, 1);
    const int32_t last = b[id].tg_id;
    // The three text elements follow one another in T3.
    int32_t element = first;
    int texts = 0;
    // Steps from record to record by the length stored at byte 4. It stops before the last
    // element, which is the mapped one, so two texts are counted here and the third is checked
    // after the loop.
    for (; element < last; element += be32(record_at(element), 4)) {
        const Bytes r = record_at(element);
        // Records that do not end in a sub-record of kind 4 are not texts and are stepped over.
        if (subrecords(r).back().kind != 4) continue;
        ++texts;
        EXPECT_EQ(entry_of(element)[13], 3);
        EXPECT_EQ(entry_of(element)[12] & 0x44, 0) << "hidden with the entity";
    }
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(entry_of(last)[13], 3);
    EXPECT_EQ(entry_of(last)[12] & 0x44, 0);
}

TEST_F(Dispatch, AGroupIsAnIdentityDittoOfItsOwnDetailNamedAfterIt)
{
    Test_Block b;
    // A group uses the detail record with another type. Its own gco id is the key in the table,
    // where a ditto would use the id of the detail it refers to.
    GCO_Detail g{GCO_GROUP, 0, nullptr};
    const int group = b.add(GCO_GROUP, &g);
    b.tag(group, "HANDLES");
    char name[32] = "HANDLES";
    Catia_Detail_Addresses a;
    ASSERT_EQ(wr_detail_records_catia(name, sizeof name, &a), 0);
    Catia_Detail_Table table = {{group, a.det}};
    int written = 0, errors = 0;
    EXPECT_EQ(run(b, &written, &errors, true, &table), 0);
    ASSERT_EQ(written, 1);
    const Bytes r = record_at(b[group].tg_id);
    EXPECT_EQ(text(r, 24, 8), "HANDLES ");
    // The second sub-record starts with the first matrix term, 1 for an identity.
    EXPECT_EQ(be_double(r, subrecords(r)[1].data), 1.0);
    // The ditto's index entry refers back to the detail through the address at byte 40.
    EXPECT_EQ(be32(entry_of(b[group].tg_id), 40), uint32_t(a.det));
    // Without details written, nothing.
    b[group].tg_id = -1;
    run(b, &written, &errors, false, &table);
    // The table is still passed, so the details_written flag alone is what holds the group back.
    EXPECT_EQ(written, 0);
    EXPECT_EQ(b[group].tg_id, -1);
}

TEST_F(Dispatch, AConicOutsideTheModelSpaceIsWrittenAsACurve)
{
    Test_Block b;
    GCO_Conic far = arc_of(5.0, 1.0);
    // Only the centre is moved, to x = 20000; the arc itself is an ordinary one that would be
    // written as a conic near the origin. The change to a curve brings a warning but no error.
    far.vertex = {2 * 10000.0, 0, 0};
    const int id = b.add(GCO_CONIC, &far);
    int written = 0, errors = 0;
    EXPECT_EQ(run(b, &written, &errors), 0) << captured();
    EXPECT_EQ(written, 1);
    EXPECT_NE(captured().find("Warn: Found conic on invalid plane converting to pcurve"),
              std::string::npos);
    EXPECT_EQ(entry_of(b[id].tg_id)[4], 3) << "a curve element";
}

TEST_F(Dispatch, AWrittenSolidPrintsItsValidationProperties)
{
    catia_solid_writers.solide = fake_solide;
    // A temporary file receives the properties line and vanishes when closed.
    FILE* props = std::tmpfile();
    catia_write_settings.validation_props = props;
    Test_Block b;
    int dummy = 0;
    const int solid = b.add(GCO_BREP, &dummy);
    const double mprops[5] = {8, 24, 1, 1, 1};
    set_mass_property_attribute(b.block.gco_data, solid, mprops, 5);
    // This solid has id 1. It is left out with a warning and adds to neither counter.
    b.add(GCO_BREP, &dummy, 'd'); // not in the model realm
    int written = 0, errors = 0;
    EXPECT_EQ(run(b, &written, &errors), 0);
    EXPECT_EQ(written, 1);
    // C requires a flush or a repositioning between writing to a stream and reading from it; the
    // rewind also returns to the first line.
    std::fflush(props);
    std::rewind(props);
    char line[128] = "";
    ASSERT_NE(std::fgets(line, sizeof line, props), nullptr);
    EXPECT_STREQ(line, "8 24 1 1 1 *PT1    \n");
    std::fclose(props);
    // Cleared before the next run, which would otherwise print to a closed file.
    catia_write_settings.validation_props = nullptr;
    const std::string log = captured();
    EXPECT_NE(log.find("Info: Total volume      : 8"), std::string::npos);
    EXPECT_NE(log.find("Warning - Solid id 1 not model realm ignored"), std::string::npos);
    // The writer's counted failures: written and an error at once, and the
    // result's error, for each of the two model-realm solids.
    fake_result = -5;
    // The block now holds three solids, of which the drawing one is still ignored. The other two
    // count one written and two errors each, hence 2 and 4.
    b.add(GCO_BREP, &dummy);
    run(b, &written, &errors);
    EXPECT_EQ(written, 2);
    EXPECT_EQ(errors, 4);
}

TEST_F(Dispatch, TheModelPassGivesViewBlocksWhenViewsAreOn)
{
    // View data is wanted only with drawn lines and this drafting mode set together with a view
    // list on the pass.
    catia_write_settings.draw_lines = CATIA_DRAW_LINES;
    catia_write_settings.drafting_mode = 2;
    Test_Block b;
    GCO_Point p{GCO_POINT, 1, 2, 3};
    const int point = b.add(GCO_POINT, &p);
    GCO_View view{};
    view.record_type = GCO_VIEW;
    view.number = 2;
    const int v = b.add(GCO_VIEW, &view, 'd');
    GCO_Attribute row{};
    GCO_Value_Cell cells[2]{};
    // The bits run from the highest down: 0x7F is 0111 1111, so only the first bit, for id 0, is
    // off. That is the point's own id, as it was added first.
    unsigned char bits[1] = {0x7F}; // id 0 erased
    row.code = 1;
    row.value_type = 'i';
    row.nvalues = 2;
    row.values = cells;
    cells[0].i = 7;
    cells[1].bytes = bits;
    GCO_Attributes list{1, &row};
    b[v].attributes = &list;
    // One row per view: its gco id, its number and the value that must turn up in the point's
    // record, here 33. The first row is left blank.
    const Catia_Drawing_View_Lists views = {{{0, 0, 0, 0}, {v, 2, 33, 0}}};
    Catia_Write_Pass pass;
    pass.block = &b.block;
    pass.views = &views;
    int written = 0, errors = 0;
    EXPECT_EQ(wr_gco_entities_catia(pass, &written, &errors), 0);
    // The list is a local declared after the block and so ends before it; taking it off leaves the
    // block with no pointer to it.
    b[v].attributes = nullptr;
    const Bytes r = record_at(b[point].tg_id);
    // The view data is the last sub-record of the point, of kind 44, and begins with the 33 from
    // the view's row.
    ASSERT_EQ(subrecords(r).back().kind, 44);
    EXPECT_EQ(be16(r, subrecords(r).back().data), 33);
    EXPECT_TRUE(catia_pending_views.visibility.empty()) << "cleared after the entity";
}

} // namespace

namespace {

TEST_F(Dispatch, RoutedSolidsOpenSolidsAndDrawingDittos)
{
    catia_solid_writers.routed = fake_routed;
    catia_solid_writers.open_solid = fake_open_solid;
    catia_write_settings.validate = true;
    Test_Block b;
    int dummy = 0;
    const int psol = b.add(GCO_PSOL, &dummy);
    const int member = b.add(GCO_PSOL, &dummy, 'm', 'g');
    // Both operations have code 0, so the CSG solid counts as routed and its member is written in
    // its place. The code 3 in the second solid is enough to have it refused as a whole.
    Csg_Operation routed_ops[2] = {{0, member, 0}, {0, 0, 0}};
    int32_t values[2] = {0, 0};
    GCO_Csol routed{GCO_CSOL, 2, routed_ops, values, 0, nullptr};
    const int csg = b.add(GCO_CSOL, &routed);
    Csg_Operation mixed_ops[1] = {{3, member, 0}};
    GCO_Csol mixed{GCO_CSOL, 1, mixed_ops, values, 0, nullptr};
    const int mixed_csg = b.add(GCO_CSOL, &mixed); // not all routed: refused, and counted
    const int open_solid = b.add(GCO_OPEN_SOLID, &dummy);
    GCO_Ditto d{};
    d.record_type = GCO_DITTO;
    const int drawing_ditto = b.add(GCO_DITTO, &d, 'd');
    Catia_Detail_Table none;
    int written = 0, errors = 0;
    EXPECT_EQ(run(b, &written, &errors, true, &none), 0);
    EXPECT_EQ(fake_calls, 3) << "the psol, the CSG member, the open solid";
    EXPECT_EQ(written, 3);
    EXPECT_EQ(errors, 1) << "the CSG solid not all routed";
    // Zero is a valid id here because validate is on and the id is a map index.
    EXPECT_GE(b[psol].tg_id, 0);
    EXPECT_GE(b[member].tg_id, 0) << "mapped under the member's own gco id";
    // The CSG solid has no element of its own, so it stays unmapped although its member was
    // written and counted.
    EXPECT_EQ(b[csg].tg_id, -1);
    EXPECT_GE(b[open_solid].tg_id, 0);
    // Marked as belonging to a drawing and not refused: the single error comes from the mixed CSG
    // solid alone.
    EXPECT_EQ(b[drawing_ditto].tg_id, CATIA_TGID_DRAWING_REALM);
    char expect[64];
    std::snprintf(expect, sizeof expect, "gco id %d ZID id %d catia id", member, b[member].he_id);
    EXPECT_NE(captured().find(expect), std::string::npos);
    std::snprintf(expect, sizeof expect, "Info - CSG solid id %d is not all routed: not written\n",
                  mixed_csg);
    EXPECT_NE(captured().find(expect), std::string::npos) << captured();
}

TEST_F(Dispatch, CurvesInTheModelPassTakeTheirTrimBlockAndLineAttributes)
{
    catia_write_settings.draw_lines = CATIA_DRAW_LINES;
    catia_write_settings.drafting_mode = 2;
    debug_level = 1234;
    Test_Block b;
    double points[6] = {0, 0, 0, 10, 0, 0};
    GCO_String_Section section{2, points};
    GCO_String line{GCO_STRING, 1, &section};
    const int id = b.add(GCO_STRING, &line);
    // Two edits on one curve with separate effects: the one for view 3 goes into the view data,
    // and the one for all views sets font 4 and thickness 9 in the index entry.
    b.view_edit(id, 3, 0, 0.0, 0, 0.5, 0, 0);
    b.view_edit(id, -1, 0, 0.0, 0, 0.0, 4, 9);
    GCO_View view{};
    view.record_type = GCO_VIEW;
    view.number = 3;
    // Depth limits this wide keep the whole line, which lies at z = 0, inside the view.
    view.zmin = -1e9;
    view.zmax = 1e9;
    const int v = b.add(GCO_VIEW, &view, 'd');
    const Catia_Drawing_View_Lists views = {{{0, 0, 0, 0}, {v, 3, 44, 0}}};
    Catia_Write_Pass pass;
    pass.block = &b.block;
    pass.views = &views;
    int written = 0, errors = 0;
    EXPECT_EQ(wr_gco_entities_catia(pass, &written, &errors), 0);
    ASSERT_EQ(written, 1);
    // A curve is written in two parts, and the mapped id is that of the header. The geometry
    // record follows directly, so adding the length in the header's second word gives its address.
    const int32_t header = b[id].tg_id;
    const Bytes e = entry_of(header);
    EXPECT_EQ(e[15], 0x30) << "the all-views font";
    EXPECT_EQ(e[14], 10) << "thickness 9: class 6";
    // The geometry part after the header carries the view sub-record.
    const Bytes g = record_at(header + static_cast<int32_t>(be32(record_at(header), 4)));
    EXPECT_EQ(subrecords(g).back().kind, 44);
    EXPECT_NE(captured().find("DEBUG i 0 type 3"), std::string::npos);
}

TEST_F(Dispatch, SolidCopiesOfAPassGetTheirChainHeader)
{
    Test_Block b;
    double points[6] = {0, 0, 0, 10, 0, 0};
    GCO_String_Section section{2, points};
    GCO_String line{GCO_STRING, 1, &section};
    b.add(GCO_STRING, &line);
    b.add(GCO_STRING, &line);
    catia_write_settings.solid_mode = CATIA_SOLID_MODE_SOLIDE;
    // The lines write as if a solid were being written: their solid copies join list 4.
    catia_write_settings.solid_mode = -CATIA_SOLID_MODE_SOLIDV;
    int written = 0, errors = 0;
    run(b, &written, &errors);
    // The sign is turned back before the chain header is asked for, as the negative mode was meant
    // only for writing the lines.
    catia_write_settings.solid_mode = CATIA_SOLID_MODE_SOLIDV;
    ASSERT_GT(catia_output_model.lists[CATIA_LIST_SOLIDE].last, 0);
    // The header goes to the next free place in T5, so the counter read beforehand is the address
    // that must end up in the ira slot.
    const int32_t header = catia_output_model.t5_counter;
    EXPECT_EQ(wr_solide_chain_header_catia(CATIA_PASS_MODEL, 0, 0), 0);
    EXPECT_EQ(catia_output_model.ira[CATIA_IRA_SOLIDE_CHAIN], header);
    catia_write_settings.solid_mode = CATIA_SOLID_MODE_OFF;
    // With solid output off the call still returns 0, even though the list has entries, and the
    // unchanged counter shows that no record was added.
    const int32_t t5 = catia_output_model.t5_counter;
    EXPECT_EQ(wr_solide_chain_header_catia(CATIA_PASS_MODEL, 0, 0), 0);
    EXPECT_EQ(catia_output_model.t5_counter, t5) << "no solid output asked: nothing";
}

} // namespace
