// read_ug_gco over parts made with the stand-in's creation calls, and its passes after the loop on
// slots laid out by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/drafting/gdt_codes.h"
#include "gco/store/gco_header.h"
#include "gco/store/relations.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/entities/entity_read_state.h"
#include "nx/read/entities/entity_reader.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/driver/read_driver_fixture.h"

using namespace read_driver_test;

namespace {

// Slot 0 stays in front of every read. A result of FIRST_ID therefore means that nothing was
// stored, and FIRST_ID + n that n slots were filled.
constexpr int FIRST_ID = 1;

int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
} // the design slot's place: a read starts after it

// The helpers are public because the lambdas of the dispatch table call them through an
// Entity_Reader_Test pointer. Each TEST_F is a class derived from this one, and a derived class
// may not use protected members through a pointer to its base.
class Entity_Reader_Test : public Read_Driver_Test {
public:
    tag_t make_point(double x, double y, double z) { return point(x, y, z); }

    void SetUp() override
    {
        Read_Driver_Test::SetUp();
        // The variable belongs to the whole process, so a value from the shell or from an earlier
        // test could switch the table on. A change takes effect only when
        // read_nx_reader_environment() is called, which a test does after its own setenv.
        unsetenv("LIST_ENTITIES");
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        unsetenv("LIST_ENTITIES");
        progress_log.debug_on = 0;
        Read_Driver_Test::TearDown();
    }

    // A block of capacity slots, the read starting at FIRST_ID.
    void make_block(int capacity)
    {
        ASSERT_EQ(expand_gco_block(&block_, capacity), 0);
        ASSERT_GE(block_.max_ents, capacity);
        // The block may get more slots than were asked for. The number asked for is kept and
        // passed to the read, so the tests of a full block meet the limit at an exact slot.
        capacity_ = capacity;
        block_.num_ents = FIRST_ID;
    }

    // read_ug_gco of the tags into the block; what it wrote on every channel and on the screen.
    int read(const std::vector<tag_t>& tags, std::string* log, std::string* out = nullptr,
             const std::string& part_name = "")
    {
        std::vector<tag_t> list = tags;
        // Without a part name the read is given the path of the top part. Tests of a component
        // part pass their own.
        const std::string name = part_name.empty() ? nx_reader_state.top_part_path : part_name;
        int result = 0;
        // Capture starts before the read and ends after it, so text printed to the screen can be
        // checked apart from the message channels.
        testing::internal::CaptureStdout();
        *log = messages([&] {
            // The read moves num_ents through the pointer and returns the counter. A second read
            // into the same block therefore goes on after the slots the first one filled, unless
            // the test makes a new block.
            result = read_ug_gco(capacity_, block_.gco_data, &block_.num_ents, list.data(),
                                 static_cast<int>(list.size()), name.c_str());
        });
        const std::string screen = testing::internal::GetCapturedStdout();
        if (out != nullptr) *out = screen;
        return result;
    }

    tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_s l{{x0, y0, 0}, {x1, y1, 0}};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }
    // A stand-alone axis: its DATUM_AXIS feature holds it.
    tag_t datum_axis()
    {
        const double from[3] = {0, 0, 0}, to[3] = {0, 0, 10};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_fixed_daxis(from, to, &tag), 0);
        Nx_Feature_Spec spec;
        spec.kind = "DATUM_AXIS";
        spec.objects = &tag;
        spec.object_count = 1;
        tag_t feature = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &feature), 0);
        return tag;
    }
    tag_t csys()
    {
        const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, origin[3] = {0, 0, 0};
        tag_t matrix = NULL_TAG, tag = NULL_TAG;
        EXPECT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
        EXPECT_EQ(UF_CSYS_create_csys(origin, matrix, &tag), 0);
        return tag;
    }
    tag_t layer_category(const char* name)
    {
        // The category has one layer in its mask. The table test uses it as an object of a type
        // that the read does not support.
        logical mask[NX_LAYER_MAX] = {};
        mask[0] = 1;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_LAYER_create_category(name, "", mask, &tag), 0);
        return tag;
    }
    tag_t datum_plane(double size)
    {
        const double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_datum_plane(origin, normal, size, &tag), 0);
        return tag;
    }

    // A part in the scratch folder that is the input part of the read.
    void input_part(const std::string& name)
    {
        // Call this before making objects, so that they go into the new part, and before read(),
        // which takes top_part_path as its default name.
        new_part(name);
        nx_reader_state.top_part_path = path(name);
    }

    int capacity_ = 0;
};

// ---- the entity table and LIST_ENTITIES

struct List_Case {
    const char* value; // null: unset
    bool table;
};

TEST_F(Entity_Reader_Test, ListEntitiesAsksForTheTableOnlyEmptyOrAPositiveNumber)
{
    // The table is wanted for an empty value, or for digits alone with at least one that is not
    // zero: "007" passes and "000" does not. A sign, a space or a letter anywhere refuses the
    // value. The twenty nines are beyond 64 bits and still count as positive, so the value cannot
    // be judged by a plain integer conversion.
    const List_Case cases[] = {{nullptr, false}, {"", true},
                               {"0", false},     {"12a", false},
                               {"3", true},      {"007", true},
                               {"000", false},   {"-1", false},
                               {" 1", false},    {"99999999999999999999", true}};
    for (const List_Case& c : cases) {
        if (c.value == nullptr)
            unsetenv("LIST_ENTITIES");
        else
            setenv("LIST_ENTITIES", c.value, 1);
        read_nx_reader_environment();
        EXPECT_EQ(nx_reader_environment.list_entities, c.table)
            << (c.value != nullptr ? c.value : "(unset)");
    }
}

TEST_F(Entity_Reader_Test, TableCountsDatumAxesAndCoordinateSystemsTogetherNotTraceLines)
{
    input_part("table.prt");
    const tag_t p1 = point(1, 0, 0), p2 = point(2, 0, 0);
    const tag_t l1 = line(0, 0, 1, 1);
    const tag_t axis = datum_axis(), cs = csys();
    tag_t trace = NULL_TAG;
    ASSERT_EQ(nx_create_traceline(l1, &trace), 0);
    const tag_t category = layer_category("CAT");
    setenv("LIST_ENTITIES", "", 1);
    read_nx_reader_environment();
    make_block(100);
    std::string log, out;
    // Seven objects go in and the table adds up to six: two points, one line, the axis and the
    // coordinate system in one row of two, and the category under Others. The trace line is in no
    // row.
    read({p1, p2, l1, axis, cs, trace, category}, &log, &out);

    const std::string table = " \n"
                              " List of entities in NX part (" +
                              path("table.prt") +
                              "):-\n"
                              " +--------------------------+\n"
                              "  Points       - 2\n"
                              "  Lines        - 1\n"
                              "  Coord Sys    - 2\n"
                              "  Others       - 1\n"
                              " +--------------------------+\n"
                              " \n";
    // The table must be the last thing on the screen, so only the tail is compared. The size check
    // keeps the subtraction from wrapping round when the output is shorter than the table, which
    // would make substr throw.
    EXPECT_EQ(out.substr(out.size() >= table.size() ? out.size() - table.size() : 0), table) << out;
    EXPECT_TRUE(has(log, "  Coord Sys    - 2\n")) << log; // the read channel has it too
    int type = 0, subtype = 0;
    // The type and subtype are asked from NX, so the expected message does not depend on fixed
    // numbers.
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(category, &type, &subtype), 0);
    EXPECT_TRUE(has(log, "Tag " + std::to_string(category) + " Unsupported type = " +
                             std::to_string(type) + ", " + std::to_string(subtype) + "\n"))
        << log;
    // The unsupported type is counted, not read.
    EXPECT_FALSE(has(log, "Error for UG id " + std::to_string(category))) << log;
}

TEST_F(Entity_Reader_Test, NoTableWhenListEntitiesIsNotANumber)
{
    input_part("quiet.prt");
    const tag_t p = point(1, 2, 3);
    // The value begins with a valid number, so this also shows that a leading number is not
    // enough.
    setenv("LIST_ENTITIES", "12a", 1);
    read_nx_reader_environment();
    make_block(10);
    std::string log, out;
    read({p}, &log, &out);
    EXPECT_FALSE(has(out, "List of entities")) << out;
    EXPECT_FALSE(has(log, "List of entities")) << log;
}

TEST_F(Entity_Reader_Test, EmptyListLeavesTheCounter)
{
    input_part("empty.prt");
    make_block(10);
    std::string log;
    // The returned counter and the one in the block are checked apart, because the read reports
    // the same number in both ways.
    EXPECT_EQ(read({}, &log), FIRST_ID);
    EXPECT_EQ(block_.num_ents, FIRST_ID);
    EXPECT_EQ(run_status.read_status, 0) << log;
}

// ---- failures and the full block

TEST_F(Entity_Reader_Test, FailedObjectIsReportedAndTheNextOneRead)
{
    input_part("fail.prt");
    const tag_t l = line(0, 0, 1, 0);
    const tag_t p = point(4, 5, 6);
    // There is only one line in the list, so the first call that asks for line data is the one
    // that fails. The point is read by another call and is not touched by the fault.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_ask_line_data=ifail:1@1"), 0);
    make_block(10);
    std::string log;
    const int result = read({l, p}, &log);
    EXPECT_TRUE(has(log, "Error for UG id " + std::to_string(l) + " type line\n")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    // The point after it is read and finished into the next slot.
    EXPECT_EQ(result, FIRST_ID + 1);
    // The failed line used up no slot: the point stands at FIRST_ID, where the line would have
    // gone, and has a header of its own type.
    ASSERT_NE(block_.gco_data[FIRST_ID].header, nullptr);
    EXPECT_EQ(block_.gco_data[FIRST_ID].header->entity_type, GCO_POINT);
}

TEST_F(Entity_Reader_Test, FullBlockStopsWithTheTwoLimitErrors)
{
    input_part("full.prt");
    const tag_t a = point(1, 0, 0), b = point(2, 0, 0), c = point(3, 0, 0);
    setenv("LIST_ENTITIES", "", 1);
    read_nx_reader_environment();
    // The capacity is 3 and slot 0 is taken, so slots 1 and 2 hold the points a and b. The error
    // comes when c finds no slot left.
    make_block(FIRST_ID + 2);
    std::string log;
    EXPECT_EQ(read({a, b, c}, &log), FIRST_ID + 2);
    EXPECT_TRUE(has(log, "Error - limitting number of entity reads for this part reached\n"
                         "        Please contact Veltrano\n"))
        << log;
    EXPECT_EQ(run_status.read_status, 1);
    // The passes after the loop still run: the table counts the two objects the loop met.
    EXPECT_TRUE(has(log, "  Points       - 2\n")) << log;
}

TEST_F(Entity_Reader_Test, BlockFullBeforeTheFirstObjectIsTheSameError)
{
    input_part("none_free.prt");
    const tag_t a = point(1, 0, 0);
    // The capacity equals the first id, so there is no slot for even one object. The counter must
    // come back unchanged.
    make_block(FIRST_ID);
    std::string log;
    EXPECT_EQ(read({a}, &log), FIRST_ID);
    EXPECT_TRUE(has(log, "Error - limitting number of entity reads for this part reached\n"))
        << log;
    EXPECT_EQ(run_status.read_status, 1);
}

TEST_F(Entity_Reader_Test, BlockFilledByTheLastObjectIsNoError)
{
    input_part("exact.prt");
    const tag_t a = point(1, 0, 0), b = point(2, 0, 0);
    make_block(FIRST_ID + 2);
    std::string log;
    // Two objects fill the two free slots exactly. The error depends on an object that finds no
    // room and not on the block being full, so nothing is reported when no object follows.
    EXPECT_EQ(read({a, b}, &log), FIRST_ID + 2);
    EXPECT_FALSE(has(log, "limitting")) << log;
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Entity_Reader_Test, DatumPlaneWithBordersIsNotStartedWithoutRoomForThem)
{
    // A plane and its four border lines need five slots; two are left.
    input_part("room.prt");
    addin_options.view.create_datum_plane_border = 1;
    addin_options.view.read_pmi = PMI_READ_RENDERED;
    const tag_t plane = datum_plane(50);
    make_block(FIRST_ID + 2);
    std::string log;
    // The room for the whole group is checked before the plane is begun. With a capacity of 3 only
    // slots 1 and 2 are free, so nothing is stored at all, where a later check would leave a plane
    // with part of its border.
    EXPECT_EQ(read({plane}, &log), FIRST_ID);
    EXPECT_TRUE(has(log, "Error - limitting number of entity reads for this part reached\n"))
        << log;
    EXPECT_EQ(block_.gco_data[FIRST_ID].header, nullptr);
}

// ---- the completion of self-completing readers

TEST_F(Entity_Reader_Test, DatumAxisGetsColourNameAndLogLineOnce)
{
    input_part("axis.prt");
    addin_options.view.read_datum_axis = 1;
    const tag_t axis = datum_axis();
    ASSERT_EQ(UF_OBJ_set_name(axis, "AXIS_A"), 0);
    make_block(10);
    std::string log;
    EXPECT_EQ(read({axis}, &log), FIRST_ID + 1);
    EXPECT_EQ(text(FIRST_ID, 1001), "AXIS_A");
    // The reader of a datum axis completes its own entity. A second completion by the loop would
    // show up here as a second log line.
    EXPECT_EQ(occurrences(log, "datum axis"), 1) << log; // the read channel's line
    const GCO_Attribute* colour = row(FIRST_ID, 1002);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->values[0].i, 100);
    EXPECT_TRUE(has(log, "Adding NX entity name 'AXIS_A', (length = 6) as tag attr to gco id " +
                             std::to_string(FIRST_ID) + "\n"))
        << log;
    EXPECT_FALSE(has(log, "Error for UG id")) << log;
}

TEST_F(Entity_Reader_Test, NamesOffLeavesTheDatumAxisWithoutTag)
{
    input_part("axis2.prt");
    addin_options.assembly.read_name = 0;
    addin_options.view.read_datum_axis = 1;
    const tag_t axis = datum_axis();
    ASSERT_EQ(UF_OBJ_set_name(axis, "AXIS_B"), 0);
    make_block(10);
    std::string log;
    EXPECT_EQ(read({axis}, &log), FIRST_ID + 1);
    EXPECT_EQ(text(FIRST_ID, 1001), "<none>");
}

TEST_F(Entity_Reader_Test, SelfCompletingReaderThatStoresNothingIsSkippedQuietly)
{
    // A trace line of no spline and a datum axis read already are skips of their readers.
    input_part("trace.prt");
    addin_options.view.read_datum_axis = 1;
    const tag_t l = line(0, 0, 1, 0);
    tag_t trace = NULL_TAG;
    ASSERT_EQ(nx_create_traceline(l, &trace), 0);
    const tag_t axis = datum_axis();
    make_block(10);
    std::string log;
    // Three objects give one slot: the trace line stores nothing, the first mention of the axis is
    // stored, and the second is skipped. A skip must be told apart from a failure, which would set
    // read_status and log an error.
    EXPECT_EQ(read({trace, axis, axis}, &log), FIRST_ID + 1);
    EXPECT_FALSE(has(log, "Error for UG id")) << log;
    EXPECT_EQ(run_status.read_status, 0);
}

// ---- the dispatch table

struct Dispatch_Case {
    const char* name;
    // A function and not a finished tag, because the table is built before the parts. Each object
    // has to be made in the part created for its own case.
    std::function<tag_t(Entity_Reader_Test*)> make;
    int zid_type; // the first slot's header
    int slots;    // the slots the object gives
};

TEST_F(Entity_Reader_Test, EachTypeReachesItsReaderAndIsFinishedAsItsZidType)
{
    addin_options.view.read_datum_axis = 1;
    const Dispatch_Case cases[] = {
        {"point", [](Entity_Reader_Test* t) { return t->make_point(1, 2, 3); }, GCO_POINT, 1},
        {"line", [](Entity_Reader_Test* t) { return t->line(0, 0, 1, 1); }, GCO_STRING, 1},
        {"circle",
         [](Entity_Reader_Test*) {
             const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
             tag_t matrix = NULL_TAG, arc = NULL_TAG;
             EXPECT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
             // An arc from angle 0 to 3.0 radians with radius 2 about the origin. It is not a
             // closed circle and is still stored as a conic.
             UF_CURVE_arc_s a{matrix, 0, 3.0, {0, 0, 0}, 2};
             EXPECT_EQ(UF_CURVE_create_arc(&a, &arc), 0);
             return arc;
         },
         GCO_CONIC, 1},
        {"datum axis", [](Entity_Reader_Test* t) { return t->datum_axis(); }, GCO_STRING, 1},
        {"datum plane", [](Entity_Reader_Test* t) { return t->datum_plane(10); }, GCO_PLANE, 1},
        {"plane",
         [](Entity_Reader_Test*) {
             const double p1[3] = {1, 2, 3}, p2[3] = {2, 2, 3}, p3[3] = {1, 3, 3};
             tag_t tag = NULL_TAG;
             uf5374(p1, p2, p3, &tag);
             return tag;
         },
         GCO_PLANE, 1},
        {"csys", [](Entity_Reader_Test* t) { return t->csys(); }, GCO_ESPACE, 1},
    };
    int n = 0;
    for (const Dispatch_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The running number gives each case a file name of its own. The part comes before make(),
        // so the object is created in it.
        input_part("dispatch" + std::to_string(n++) + ".prt");
        const tag_t tag = c.make(this);
        ASSERT_NE(tag, NULL_TAG);
        make_block(10);
        std::string log;
        EXPECT_EQ(read({tag}, &log), FIRST_ID + c.slots) << log;
        const GCO_Data& slot = block_.gco_data[FIRST_ID];
        ASSERT_NE(slot.header, nullptr) << log;
        EXPECT_EQ(slot.header->entity_type, c.zid_type);
        EXPECT_NE(slot.entity, nullptr);
        EXPECT_FALSE(has(log, "Error for UG id")) << log;
        EXPECT_EQ(run_status.read_status, 0) << log;
        // A new block for each case makes FIRST_ID the first free slot again, so a slot left by an
        // earlier case cannot satisfy the checks of the next one.
        free_gco_block(&block_);
        block_ = GCO_Block{};
    }
}

TEST_F(Entity_Reader_Test, SmartSkipsAPlaneAFeatureGaveAlready)
{
    input_part("smart.prt");
    const double p1[3] = {1, 2, 3}, p2[3] = {2, 2, 3}, p3[3] = {1, 3, 3};
    tag_t plane = NULL_TAG;
    uf5374(p1, p2, p3, &plane);
    make_block(10);
    // Slot 0 lies below the first id of the read, so the search for planes already read has to
    // cover the slots before it too.
    block_.gco_data[0].he_id = static_cast<int>(plane); // what the feature route left
    catia4_driver_settings.smart = 1;
    std::string log;
    EXPECT_EQ(read({plane}, &log), FIRST_ID);
    EXPECT_TRUE(has(log, "plane (" + std::to_string(plane) + ") already processed via features\n"))
        << log;
    EXPECT_EQ(run_status.read_status, 0);

    catia4_driver_settings.smart = 0; // without smart the plane is read again
    // The first read stored nothing, so the counter is still FIRST_ID and the plane goes into that
    // slot. Slot 0 still has the plane's tag, which without smart does not matter.
    EXPECT_EQ(read({plane}, &log), FIRST_ID + 1);
}

TEST_F(Entity_Reader_Test, SurfaceThatCannotBeReadIsReportedUnderItsKind)
{
    input_part("badplane.prt");
    const double p1[3] = {1, 2, 3}, p2[3] = {2, 2, 3}, p3[3] = {1, 3, 3};
    tag_t plane = NULL_TAG;
    uf5374(p1, p2, p3, &plane);
    const tag_t after = make_point(0, 0, 1);
    // The fault hits the call that asks for the plane's data, so the plane is created normally and
    // fails only when it is read.
    ASSERT_EQ(nx_inject_faults("uf5375=ifail:1@1"), 0);
    make_block(10);
    std::string log;
    // One slot is filled, by the point: the failed plane leaves no gap and does not end the loop.
    EXPECT_EQ(read({plane, after}, &log), FIRST_ID + 1);
    EXPECT_TRUE(has(log, "Error for UG id " + std::to_string(plane) + " type plane\n")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    ASSERT_NE(block_.gco_data[FIRST_ID].header, nullptr);
    EXPECT_EQ(block_.gco_data[FIRST_ID].header->entity_type, GCO_POINT);
}

TEST_F(Entity_Reader_Test, BodiesAreCountedInTheSolidsRow)
{
    input_part("body.prt");
    const double corner[3] = {0, 0, 0}, xa[3] = {1, 0, 0}, ya[3] = {0, 1, 0};
    const double lengths[3] = {0.01, 0.01, 0.01};
    int kernel_body = 0;
    ASSERT_EQ(kernel_make_block(corner, xa, ya, lengths, &kernel_body), 0);
    tag_t solid = NULL_TAG;
    // The body is made in the kernel first and then given an NX tag, since the read takes NX tags.
    ASSERT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel_body), &solid), 0);
    setenv("LIST_ENTITIES", "1", 1);
    read_nx_reader_environment();
    make_block(10);
    std::string log;
    // The counter does not move, yet the solid is counted below: the rows of the table count the
    // objects the loop met and not the slots that were filled.
    EXPECT_EQ(read({solid}, &log), FIRST_ID);
    EXPECT_TRUE(has(log, "  Solids       - 1\n")) << log;
    // The solid route reads it (its outcomes: solid_routes_test.cpp).
    EXPECT_FALSE(has(log, "reader is not available")) << log;
}

TEST_F(Entity_Reader_Test, FacetModelsCountAsFsolsOnlyWhileStandAloneModelsAreRead)
{
    const tag_t part = new_part("facets_row.prt");
    nx_reader_state.top_part_path = path("facets_row.prt");
    tag_t model = NULL_TAG;
    ASSERT_EQ(UF_FACET_create_model(part, &model), 0);
    const double v[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    int facet = -1;
    ASSERT_EQ(UF_FACET_add_facet_to_model(model, 3, v, nullptr, nullptr, &facet), 0);
    // The edits have to be closed before the model is read; until then the added facet is part of
    // an unfinished change.
    ASSERT_EQ(UF_FACET_model_edits_done(model), 0);
    setenv("LIST_ENTITIES", "", 1);
    read_nx_reader_environment();
    make_block(10);
    const int modes[] = {READ_FACET_STANDALONE, READ_FACET_ALL, READ_FACET_NONE};
    for (const int mode : modes) {
        addin_options.body.read_facet = mode;
        std::string log;
        // Each mode starts with a new block, so the result can be compared with FIRST_ID and not
        // with what the mode before left.
        free_gco_block(&block_);
        make_block(10);
        // A model without a solid is read unless no facets are read.
        EXPECT_EQ(read({model}, &log), FIRST_ID + (mode != READ_FACET_NONE ? 1 : 0)) << log;
        // The Fsols row and the reading do not go together: with READ_FACET_ALL the model is
        // stored but gets no row there, and with READ_FACET_NONE it is neither stored nor counted.
        EXPECT_EQ(has(log, "  Fsols        - 1\n"), mode == READ_FACET_STANDALONE) << mode;
        EXPECT_FALSE(has(log, "reader is not available")) << log;
    }
}

TEST_F(Entity_Reader_Test, FacetParametersAreAskedOnlyWhenFacetsAreMade)
{
    input_part("facets.prt");
    make_block(10);
    std::string log;
    // The journal also holds the calls made while the test was set up, so it is cleared before
    // each read that is judged by it.
    nx_journal_clear();
    read({}, &log);
    EXPECT_FALSE(has(nx_journal_text(), "UF_FACET_ask_default_parameters"));
    addin_options.body.create_facet = CREATE_FACET_ALL;
    nx_journal_clear();
    // The list is empty in both reads, so the question depends on the setting alone and not on
    // there being an object to facet.
    read({}, &log);
    EXPECT_TRUE(has(nx_journal_text(), "UF_FACET_ask_default_parameters"));
}

TEST_F(Entity_Reader_Test, PmiNamesAreAskedForOnlyWithPmiNamesAndPmiObjects)
{
    input_part("names.prt");
    tag_t note = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 0, &note), 0);
    make_block(10);
    // The reads below go from PMI off, to names off, to both on, to both on with no object; only
    // the third may log this line. read() replaces the log each time, so the line from the third
    // read cannot spoil the check of the fourth.
    const std::string line =
        "INFO : calling 'get_pmi_instance_names' for part '" + path("names.prt") + "'\n";
    std::string log;
    read({note}, &log); // PMI mode 0
    EXPECT_FALSE(has(log, line)) << log;
    addin_options.view.read_pmi = PMI_READ_RENDERED;
    addin_options.view.read_views = 0;
    addin_options.assembly.read_name = 0;
    read({note}, &log);
    EXPECT_FALSE(has(log, line)) << log;
    addin_options.assembly.read_name = 1;
    read({note}, &log);
    EXPECT_TRUE(has(log, line)) << log;
    read({}, &log); // no PMI object counted
    EXPECT_FALSE(has(log, line)) << log;
}

// Through the driver: a note a PMI shows is read into a dimension2, which then carries the PMI's
// tree name.
TEST_F(Entity_Reader_Test, PmiReadWithNamesGivesTheirDimension2TheTreeName)
{
    input_part("tree.prt");
    tag_t note = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &note), 0);
    // The object needs the class of a note before it is fetched. Otherwise the cast to Annotation
    // below may give null, and there would be nothing to build the PMI from.
    ASSERT_EQ(nx_set_instance_class(note, Nx_Class::note), 0);
    auto* a = dynamic_cast<NXOpen::Annotations::Annotation*>(NXOpen::NXObjectManager::Get(note));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(NXOpen::Session::GetSession()->Parts()->Work()->PmiManager()->Pmis()->CreatePmi(
                  NX_PMI_KIND_OTHER, {a}, {}, ""),
              nullptr);
    make_block(10);
    addin_options.view.read_pmi = PMI_READ_SEMANTIC;
    addin_options.view.read_views = 0;
    std::string log;
    read({note}, &log);
    int named = 0;
    for (int id = FIRST_ID; id < block_.num_ents; ++id) {
        const GCO_Data& s = block_.gco_data[id];
        // The read may store other entities beside the note, so the slot is found by both its type
        // and the note's tag in he_id and not by a fixed index.
        if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2 ||
            s.he_id != static_cast<int>(note))
            continue;
        // The name comes back as a copy that the test owns and has to free.
        char* tag = dup_tag_attribute(block_.gco_data, id);
        EXPECT_STREQ(tag, "Note (1)") << log;
        std::free(tag);
        ++named;
    }
    // Without this count the test would pass when no slot matched, since the name is checked only
    // inside the loop.
    EXPECT_EQ(named, 1) << log;
}

// ---- the part displayed for PMI

TEST_F(Entity_Reader_Test, ComponentPartIsDisplayedOnlyWithAssemblyPmi)
{
    input_part("top.prt");
    const tag_t top = UF_PART_ask_display_part();
    const tag_t component = new_part("component.prt");
    // Creating the component part may change the displayed part. The top part is put back so that
    // a switch made by the read can be seen.
    ASSERT_EQ(UF_PART_set_display_part(top), 0);
    make_block(10);
    std::string log;
    read({}, &log, nullptr, path("component.prt"));
    EXPECT_EQ(UF_PART_ask_display_part(), top);

    addin_options.view.read_assy_pmi = 1;
    // The name is given without its extension here, and the loaded part must still be found.
    read({}, &log, nullptr, path("component"));
    EXPECT_EQ(UF_PART_ask_display_part(), component) << log;

    // NX refusing the switch is reported under its context; the read goes on.
    ASSERT_EQ(UF_PART_set_display_part(top), 0);
    // The displayed part was set back to the top part before the fault was placed, so the fault
    // hits the switch made by the read and not the one made by the test.
    ASSERT_EQ(nx_inject_faults("UF_PART_set_display_part=ifail:947014@1"), 0);
    EXPECT_EQ(read({}, &log, nullptr, path("component.prt")), FIRST_ID);
    EXPECT_TRUE(has(log, "ERROR : UF_PART_set_display_part to input part - ")) << log;
    EXPECT_EQ(UF_PART_ask_display_part(), top);
}

// ---- the passes after the loop, on slots laid out by hand

class Entity_Passes_Test : public Entity_Reader_Test {
protected:
    void SetUp() override
    {
        Entity_Reader_Test::SetUp();
        make_block(20);
        read_.capacity = capacity_;
        read_.slots = block_.gco_data;
        // A pointer to the block's own counter, so slots added by slot() are seen by the pass, and
        // entities added by the pass are seen by the test.
        read_.counter = &block_.num_ents;
        read_.first_id = FIRST_ID;
    }
    // A slot with a header of the type and the he_id, at the counter.
    int slot(int type, int he_id, char usage = 'n')
    {
        // Takes the next slot without checking the capacity. The block has 20 slots and the first
        // is skipped, so a test may add at most 19.
        const int id = block_.num_ents++;
        block_.gco_data[id].header = create_entity_header(600, type, 1, 'm', 'y', 'y', usage);
        block_.gco_data[id].he_id = he_id;
        return id;
    }
    std::string run(void (*pass)(Nx_Entity_Read*))
    {
        return messages([&] { pass(&read_); });
    }
    Nx_Entity_Read read_;
};

TEST_F(Entity_Passes_Test, GdtRelationsTakeTheLowestGcoIdOfTheirTag)
{
    block_.gco_data[0].he_id = 500; // below the read's first id: still looked up
    const int again = slot(GCO_POINT, 500);
    const int face = slot(GCO_FACE, 610);
    const int gdt = slot(GCO_DIMENSION2, 0);
    // Each relation is a code, a kind and a value, where the value is a tag until the pass
    // replaces it with a slot number. Tag 500 is in slots 0 and 1 and must become 0; 610 becomes
    // the face's slot; 777 is in no slot and stays as it is.
    block_.gco_data[gdt].relations =
        create_relations(1700, 4, REL_APPLIES_TO, 'k', 500, REL_DIRECTED_FACE, 'k', 610,
                         REL_DIRECTED_FACE, 'k', 777, 1025, 'k', 610);
    // A slot with he_id -1 is retired, so its relation keeps the tag 500 even though that tag
    // could be resolved.
    const int retired = slot(GCO_DIMENSION2, -1);
    block_.gco_data[retired].relations = create_relations(1700, 1, REL_APPLIES_TO, 'k', 500);
    const std::string log = run(resolve_gdt_relations);
    const GCO_Relation* r = block_.gco_data[gdt].relations->entries;
    EXPECT_EQ(r[0].value, 0);
    EXPECT_EQ(r[1].value, face);
    EXPECT_EQ(r[2].value, 777);
    EXPECT_EQ(r[3].value, 610); // another code is left
    EXPECT_EQ(block_.gco_data[retired].relations->entries[0].value, 500);
    EXPECT_TRUE(has(log, "Error - Cannot find GD+T Relationship - NX tag 777\n")) << log;
    // Counts the message without a loop: one if it is found at all, and one more if its first and
    // last places differ. The sum is 1 only for exactly one message, so the retired slot and the
    // code 1025 must not log it.
    EXPECT_EQ(static_cast<int>(log.find("Cannot find GD+T") != std::string::npos) +
                  static_cast<int>(log.find("Cannot find GD+T") != log.rfind("Cannot find GD+T")),
              1);
    EXPECT_EQ(run_status.read_status, 1);
    (void)again;
}

TEST_F(Entity_Passes_Test, FacetSolidRetiresItsBodyUnlessAssociationIsKept)
{
    const int tag = 4242;
    const int brep = slot(GCO_BREP, tag);
    const int fsol = slot(GCO_FSOL, 0, 'g');
    ASSERT_EQ(put_body_facet_association_attr(block_.gco_data, fsol, GCO_FSOL, GCO_BREP, tag), 0);
    // Both rows have to be above zero, or the pass does nothing, as the next test shows.
    read_.rows[ROW_FSOLS] = read_.rows[ROW_SOLIDS] = 1;
    read_.settings.read_facet = READ_FACET_STANDALONE;
    read_.settings.read_groups = true;

    // The first run must change nothing, so the second can work on the same slots, and the only
    // difference between them is this setting.
    read_.settings.facet_solid_read = true;
    run(retire_facetted_bodies);
    EXPECT_EQ(block_.gco_data[brep].he_id, tag);

    read_.settings.facet_solid_read = false;
    const std::string log = run(retire_facetted_bodies);
    EXPECT_EQ(block_.gco_data[brep].he_id, -1);
    // The facet solid keeps the tag of the body it replaces, with the sign turned: 4242 becomes
    // -4242. The body loses its own he_id, so the tag no longer leads to it.
    EXPECT_EQ(block_.gco_data[fsol].tg_id, -tag);
    EXPECT_EQ(block_.gco_data[fsol].header->usage, 'n');
    // The number is the character code of 'g', the usage the facet solid had before the pass
    // changed it to 'n'.
    EXPECT_TRUE(has(log, "INFO : Fsol (" + std::to_string(fsol) + ") usage = 103\n")) << log;
    EXPECT_TRUE(has(log, "INFO : invalidating solid (gco id " + std::to_string(brep) +
                             ") associated to Fsol " + std::to_string(fsol) + "\n"))
        << log;
}

TEST_F(Entity_Passes_Test, NoBodyRetiredWithoutBothRows)
{
    const int brep = slot(GCO_BREP, 77);
    const int fsol = slot(GCO_FSOL2, 0);
    ASSERT_EQ(put_body_facet_association_attr(block_.gco_data, fsol, GCO_FSOL2, GCO_BREP, 77), 0);
    // Only the row of the facet solids is set. The association to the body is there, so the
    // missing solids row alone keeps the body.
    read_.rows[ROW_FSOLS] = 1;
    read_.settings.read_facet = READ_FACET_STANDALONE;
    run(retire_facetted_bodies);
    EXPECT_EQ(block_.gco_data[brep].he_id, 77);
}

TEST_F(Entity_Passes_Test, InternalModeTakesTheDisplayedPartForTheViews)
{
    input_part("internal.prt");
    // The name belongs to no loaded part, so it is of no use for finding the part by name. The
    // journal shows which of the two ways was taken.
    read_.part_name = "not a loaded part name";
    read_.top_part = true;
    read_.settings.read_views = 1;
    read_.settings.internal_mode = true;
    nx_journal_clear();
    run(read_part_3d_views);
    EXPECT_TRUE(has(nx_journal_text(), "UF_PART_ask_display_part")) << nx_journal_text();
    EXPECT_FALSE(has(nx_journal_text(), "UF_PART_ask_part_tag")) << nx_journal_text();
    read_.settings.internal_mode = false;
    nx_journal_clear();
    run(read_part_3d_views);
    EXPECT_TRUE(has(nx_journal_text(), "UF_PART_ask_part_tag")) << nx_journal_text();
}

TEST_F(Entity_Passes_Test, ViewsAskedForAreReadOnlyForTheTopPartOrWithAssemblyPmi)
{
    input_part("views.prt");
    read_.part_name = nx_reader_state.top_part_path.c_str();
    read_.top_part = true;
    read_.settings.read_views = 0;
    run(read_part_3d_views);
    EXPECT_EQ(run_status.read_status, 0);
    read_.settings.read_views = 1;
    read_.top_part = false; // a component part's views are read only with assembly PMI
    run(read_part_3d_views);
    EXPECT_EQ(run_status.read_status, 0);
    // Neither run may store anything: in the first no views were asked for, and in the second the
    // part was not the top part and assembly PMI was off.
    EXPECT_EQ(block_.num_ents, FIRST_ID) << "no view read";
    read_.top_part = true;
    nx_reader_state.initial_capacity = capacity_;
    const std::string log = run(read_part_3d_views);
    // The new part's eight standard views, each into a view_3d entity.
    EXPECT_EQ(run_status.read_status, 0) << log;
    EXPECT_FALSE(has(log, "could not be read")) << log;
    // An assert and not an expectation, because the loop below reads the header of each slot up to
    // the counter. Eight views after slot 0 bring it to 9, well within the 20 slots.
    ASSERT_EQ(block_.num_ents, FIRST_ID + 8) << log;
    for (int id = FIRST_ID; id < block_.num_ents; ++id)
        EXPECT_EQ(block_.gco_data[id].header->entity_type, GCO_VIEW_3D) << id;
}

} // namespace
