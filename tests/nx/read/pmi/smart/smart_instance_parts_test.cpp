// The smart model instance reader's own routines: the text box and its turn about the top-left
// corner, the turn about a normal with its value of pi, the box put right way up, the note
// reader chosen by a product attribute's type (each naming itself as it reports), the surface
// finish symbol's angle, and the reader refusing a slot outside the block.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "nx/read/notes/pmi_note_readers.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/smart/smart_instance.h"
#include "nx/read/pmi/smart/smart_instance_steps.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_labels.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/progress_capture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// --- The text box.

struct Box_Case {
    // Names the case in failure messages and, through the generator below, in the test's own name.
    const char* name;
    // Three rows, each multiplied by the point to give one plane coordinate; the third row's
    // result is the depth and is not part of the corners.
    double matrix[9];
    double upper_left[3];
    double length, height, angle;
    double box[8]; // BL, BR, TL, TR
    // What the routine returns. It tells only whether a turn was made: the corners are written in
    // both cases, as the flat case shows.
    bool turned;
};

class Smart_Text_Box : public ::testing::TestWithParam<Box_Case> {};

TEST_P(Smart_Text_Box, CornersInThePlaneTurnedAboutTheTopLeft)
{
    const Box_Case& c = GetParam();
    double box[8] = {};
    EXPECT_EQ(smart_text_box_corners(c.matrix, c.upper_left, c.length, c.height, c.angle, box),
              c.turned);
    // The tolerance leaves room for a rounded pi. With 3.14159265 the cosine of 90 degrees comes
    // out near 1.8e-9, which over a length of 20 moves a corner by about 3.6e-8.
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(box[k], c.box[k], 1e-6) << c.name << " value " << k;
}
// A quarter turn about a top left of (0, 0) sends (x, y) to (-y, x). The first box starts with its
// bottom left at (0, -5) and its bottom right at (20, -5), which land on (5, 0) and (5, 20). In
// the plane case the bottom is the top's -1 less the height of 1, and the right is 2 plus the
// length of 4.
INSTANTIATE_TEST_SUITE_P(
    Boxes, Smart_Text_Box,
    ::testing::Values(
        // A 20 x 5 box at (0, 0) turned 90 degrees: its length runs up y, its height along +x.
        Box_Case{"turned 90",
                 {1, 0, 0, 0, 1, 0, 0, 0, 1},
                 {0, 0, 0},
                 20,
                 5,
                 90,
                 {5, 0, 5, 20, 0, 0, 0, 20},
                 true},
        // Unturned, the corner carried into the plane first: M (1, 2, 3) = (2, -1, 3).
        Box_Case{"plane",
                 {0, 1, 0, -1, 0, 0, 0, 0, 1},
                 {1, 2, 3},
                 4,
                 1,
                 0,
                 {2, -2, 6, -2, 2, -1, 6, -1},
                 true},
        // A box of no height has no normal to turn about: the unturned corners stay.
        Box_Case{"flat",
                 {1, 0, 0, 0, 1, 0, 0, 0, 1},
                 {1, 1, 0},
                 3,
                 0,
                 45,
                 {1, 1, 4, 1, 1, 1, 4, 1},
                 false}),
    [](const ::testing::TestParamInfo<Box_Case>& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so "turned
        // 90" is registered as "turned_90".
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Smart_Box_Normalise, BottomBelowTopAndLeftLeftOfRight)
{
    // Upside down and mirrored: both swaps.
    double box[8] = {10, 5, 0, 5, 10, 0, 0, 0};
    // The bottom at y 5 lies above the top at y 0, so the two rows change places and give (10, 0),
    // (0, 0), (10, 5), (0, 5). The left at x 10 then lies right of x 0, so the corners of each row
    // change places too.
    EXPECT_TRUE(smart_normalise_box(box));
    const double want[8] = {0, 0, 10, 0, 0, 5, 10, 5};
    for (int k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(box[k], want[k]) << k;
    // Only upside down.
    double upside[8] = {0, 5, 10, 5, 0, 0, 10, 0};
    // One swap is enough for a true result; the x values already run from 0 to 10 and must stay in
    // that order.
    EXPECT_TRUE(smart_normalise_box(upside));
    for (int k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(upside[k], want[k]) << k;
    // Already right: untouched.
    double right[8] = {0, 0, 10, 0, 0, 5, 10, 5};
    // False means that nothing had to move, so a caller can tell a corrected box from one that
    // came in good order.
    EXPECT_FALSE(smart_normalise_box(right));
    for (int k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(right[k], want[k]) << k;
}

TEST(Smart_Rotation, TurnsWithItsOwnPiAndRefusesAnAxisNotOfUnitLength)
{
    const double z[3] = {0, 0, 1};
    double m[9] = {};
    // An ASSERT, because the elements read below mean nothing if the matrix was not written.
    ASSERT_EQ(rotation_about_normal_degrees(z, 180, m), 0);
    // pi as 3.14159265 leaves sin(180 degrees) at 3.58979e-9, not about 1e-16.
    EXPECT_NEAR(m[0], -1, 1e-15);
    // For a turn about z, m[1] is minus the sine and m[3] plus the sine, so the pair fixes the
    // direction of the turn as well as the size. A tolerance of 1e-14 is far below 3.6e-9, so a pi
    // of full double precision would fail here.
    EXPECT_NEAR(m[1], -3.58979e-9, 1e-14);
    EXPECT_NEAR(m[3], 3.58979e-9, 1e-14);
    // The axis itself does not move, whatever the value of pi, so its diagonal element stays
    // exactly 1.
    EXPECT_DOUBLE_EQ(m[8], 1);
    ASSERT_EQ(rotation_about_normal_degrees(z, 90, m), 0);
    EXPECT_NEAR(m[1], -1, 1e-12); // rows: (1, 0, 0) goes to (0, 1, 0)
    EXPECT_NEAR(m[3], 1, 1e-12);

    // An axis twice the unit length and one of no length: the routine does not normalise the first
    // and has no direction to take from the second. Both are refused with -1.
    const double long_axis[3] = {0, 0, 2}, none[3] = {0, 0, 0};
    // Filled with 7, a value that no rotation matrix holds, so that a write made before the axis
    // is refused would show.
    double untouched[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(rotation_about_normal_degrees(long_axis, 90, untouched), -1);
    EXPECT_EQ(rotation_about_normal_degrees(none, 90, untouched), -1);
    for (double v : untouched) EXPECT_EQ(v, 7);
}

// --- The note reader chosen by the attribute.

struct Note_Case {
    // Selects the reader. Type 1 goes on to look at the first value, while 18 and -1 lie outside
    // the range and call nothing, whatever the type name says.
    int type;
    std::vector<int> value_types; // the attribute's values, by type
    // Only "Coordinate Note" has an effect here, and only with types 0, 1 and 14; type 2 with the
    // same name still calls just its string reader.
    const char* type_name;
    std::vector<std::string> readers; // the readers called, in order
};

class Smart_Note_Dispatch : public Reader_Filter_Test,
                            public ::testing::WithParamInterface<Note_Case> {
protected:
    void TearDown() override
    {
        // The run status is shared by the whole program, so a failure noted by one case would
        // otherwise still be there for the next test.
        run_status.read_status = RUN_STATUS_OK;
        Reader_Filter_Test::TearDown();
    }
};

TEST_P(Smart_Note_Dispatch, CallsTheReaderOfTheType)
{
    const Note_Case& c = GetParam();
    // The attribute below holds only pointers into this vector and into type_name, so both have to
    // outlive the call.
    std::vector<UF_PD_attribute_value_s> values(c.value_types.size());
    for (size_t k = 0; k < values.size(); ++k) values[k].type = c.value_types[k];
    std::string type_name = c.type_name;
    UF_PD_product_attribute_s a;
    a.type = c.type;
    a.type_name = type_name.data();
    a.num_values = static_cast<int>(values.size());
    a.values = values.empty() ? nullptr : values.data();
    // The counter names slot 1 of two, which lets the checks at the end see that the slot is still
    // empty and the counter has not moved.
    GCO_Data slots[2] = {};
    int counter = 1;
    run_status.read_status = RUN_STATUS_OK;
    int result = 0;
    std::string log;
    // Two captures are nested: the inner one collects the messages, the outer one whatever goes to
    // standard output. A reader may name itself on either, so the two texts are joined before the
    // search.
    const std::string out = quillon_test::stdout_of(
        [&] { log = messages([&] { result = get_pmi_note_data(55, &a, slots, &counter); }); });
    // Tag 55 is no object: each reader called names itself as it reports it (on standard output,
    // or as not available while it is an interim), in order; none called answers -1.
    const std::string said = out + log;
    size_t at = 0;
    for (const std::string& r : c.readers) {
        // Each search starts where the previous name was found, which is what checks the order.
        // For type 1 with a string value and the name "Coordinate Note", the coordinate reader has
        // to appear after the string reader.
        at = said.find(r, at);
        EXPECT_NE(at, std::string::npos) << r << "\n" << said;
        // After a miss the search goes back to the start; left at npos it would make each later
        // name fail as well and hide which one was really absent.
        if (at == std::string::npos) at = 0;
    }
    // With no reader to call, the dispatcher answers -1 but reports nothing and leaves the run
    // status alone: an attribute without a reader is not an error of the run.
    if (c.readers.empty()) {
        EXPECT_EQ(result, -1);
        EXPECT_FALSE(has(said, "Exception thown")) << said;
        EXPECT_FALSE(has(said, "not available")) << said;
        EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
    }
    // Choosing a note reader does not complete an entity, so the counter stays and the slot
    // receives no record.
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(slots[1].entity, nullptr);
}
INSTANTIATE_TEST_SUITE_P(
    Types, Smart_Note_Dispatch,
    ::testing::Values(
        Note_Case{2, {}, "", {"get_pmi_string_note_data"}},
        Note_Case{3, {}, "", {"get_pmi_integer_note_data"}},
        Note_Case{4, {}, "", {"get_pmi_number_note_data"}},
        Note_Case{5, {}, "", {"get_pmi_enterprise_note_data"}},
        Note_Case{6, {}, "", {"get_pmi_part_identification_note_data"}},
        Note_Case{7, {}, "", {"get_pmi_material_specification_note_data"}},
        Note_Case{8, {}, "", {"get_pmi_process_specification_note_data"}},
        Note_Case{9, {}, "", {"get_pmi_surface_finish_data"}},
        Note_Case{10, {}, "", {"get_pmi_generic_note_data"}},
        Note_Case{11, {}, "", {"get_pmi_specific_note_data"}},
        Note_Case{12, {}, "", {"get_pmi_balloon_note_data"}},
        Note_Case{13, {}, "", {"get_pmi_locator_designator_note_data"}},
        Note_Case{15, {}, "", {"get_pmi_export_control_note_data"}},
        Note_Case{16, {}, "", {"get_pmi_government_security_note_data"}},
        Note_Case{17, {}, "", {"get_pmi_company_proprietary_note_data"}},
        // Type 1 by its first value.
        Note_Case{1, {UF_PD_VALUE_INTEGER, UF_PD_VALUE_STRING}, "", {"get_pmi_integer_note_data"}},
        Note_Case{1, {UF_PD_VALUE_NUMBER}, "", {"get_pmi_number_note_data"}},
        Note_Case{1, {UF_PD_VALUE_STRING}, "", {"get_pmi_string_note_data"}},
        Note_Case{1, {UF_PD_VALUE_URL_NOTE}, "", {"get_pmi_url_note_data"}},
        Note_Case{1, {UF_PD_VALUE_LIST}, "", {}}, Note_Case{1, {}, "", {}},
        // No reader of their own; a coordinate note's for 0, 1 and 14 only.
        Note_Case{0, {}, "", {}}, Note_Case{14, {}, "", {}},
        Note_Case{0, {}, "Coordinate Note", {"get_pmi_coordinate_note_data"}},
        Note_Case{14, {}, "Coordinate Note", {"get_pmi_coordinate_note_data"}},
        Note_Case{1,
                  {UF_PD_VALUE_STRING},
                  "Coordinate Note",
                  {"get_pmi_string_note_data", "get_pmi_coordinate_note_data"}},
        Note_Case{2, {}, "Coordinate Note", {"get_pmi_string_note_data"}},
        // Outside the table.
        Note_Case{18, {}, "Coordinate Note", {}}, Note_Case{-1, {}, "", {}}));

class Smart_Note : public Reader_Filter_Test {};

TEST_F(Smart_Note, NoteDataWithoutAnAttributeCallsNoReader)
{
    GCO_Data slots[1] = {};
    int counter = 0;
    // A null attribute is answered with -1 before a type is looked up, so no reader gets to report
    // tag 55.
    const std::string log =
        messages([&] { EXPECT_EQ(get_pmi_note_data(55, nullptr, slots, &counter), -1); });
    EXPECT_FALSE(has(log, "not available")) << log;
}

// --- The surface finish symbol's angle.

class Smart_Angle : public Reader_Filter_Test {
protected:
    void TearDown() override
    {
        // A fault still armed when a test ends early would otherwise strike a call in the next
        // test.
        nx_clear_faults();
        Reader_Filter_Test::TearDown();
    }
    // Makes a surface finish instance that has no angle of its own yet; the tests set one with
    // nx_set_surface_finish. A failed creation is recorded and gives back NULL_TAG, not an early
    // end of the test.
    tag_t symbol()
    {
        Nx_Smart_Instance_Spec spec;
        spec.subtype = 1;
        spec.record.type = PD_KIND_SURFACE_FINISH;
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_smart_model_instance(spec, &t), 0);
        return t;
    }
};

TEST_F(Smart_Angle, ReadThroughTheBuilder)
{
    const tag_t t = symbol();
    ASSERT_EQ(nx_set_surface_finish(t, 30.0, 1), 0);
    // Starts at a value other than 30, so an angle that was not written cannot pass for one that
    // was read.
    double angle = -1;
    const std::string out = quillon_test::stdout_of(
        [&] { EXPECT_EQ(get_pmi_surface_finish_symbol_angle(t, &angle), 0); });
    EXPECT_DOUBLE_EQ(angle, 30.0);
    EXPECT_EQ(out, "");
}

TEST_F(Smart_Angle, NoSymbolHasNoAngleAndSaysNothing)
{
    // A plain line is a valid object but not a surface finish symbol. The reader returns 0 and
    // keeps the caller's 12, so the caller's starting value acts as the default angle.
    const tag_t not_a_symbol = line(0, 0, 0, 1, 0, 0);
    double angle = 12;
    const std::string out = quillon_test::stdout_of(
        [&] { EXPECT_EQ(get_pmi_surface_finish_symbol_angle(not_a_symbol, &angle), 0); });
    EXPECT_EQ(angle, 12);
    EXPECT_EQ(out, "");
}

TEST_F(Smart_Angle, ExceptionsLeaveTheAngleAndSayWhich)
{
    const tag_t t = symbol();
    ASSERT_EQ(nx_set_surface_finish(t, 30.0, 1), 0);
    double angle = 12;
    // This exception carries a message and a code. The reader prints both with the tag and still
    // returns 0, with the angle unchanged.
    ASSERT_EQ(nx_inject_faults("NXOpen::NXObjectManager::Get=text:3520016/Bad symbol@1"), 0);
    std::string out = quillon_test::stdout_of(
        [&] { EXPECT_EQ(get_pmi_surface_finish_symbol_angle(t, &angle), 0); });
    EXPECT_EQ(angle, 12);
    EXPECT_EQ(out, "ERROR : Exception thown in 'get_pmi_surface_finish_symbol_angle' for tag " +
                       std::to_string(t) + " Message : Bad symbol Code : 3520016\n");

    // Without a code the exception falls to the general report, which has neither message nor
    // code, and the result is -1. The angle is kept here too.
    ASSERT_EQ(nx_inject_faults("NXOpen::NXObjectManager::Get=text:broken@1"), 0);
    out = quillon_test::stdout_of(
        [&] { EXPECT_EQ(get_pmi_surface_finish_symbol_angle(t, &angle), -1); });
    EXPECT_EQ(angle, 12);
    EXPECT_EQ(out, "ERROR : Unknown Exception thown for Surface Finish PMI Tag " +
                       std::to_string(t) + "\n");
}

// --- The slot.

class Smart_Slot : public Reader_Filter_Test {
protected:
    void TearDown() override
    {
        run_status.read_status = RUN_STATUS_OK;
        Reader_Filter_Test::TearDown();
    }
};

TEST_F(Smart_Slot, ACounterOutsideTheBlockWritesNothing)
{
    Nx_Smart_Instance_Spec spec;
    spec.record.type = 2;
    spec.attributes = {{2, "String", "S", {{UF_PD_VALUE_STRING, "T", 0, 0, "v"}}, {}}};
    tag_t t = NULL_TAG;
    ASSERT_EQ(nx_create_smart_model_instance(spec, &t), 0);
    // The reader takes the size of the block from here, not from the array. The array has four
    // slots, so index 3 is outside the block yet still memory that the test may inspect.
    nx_reader_state.initial_capacity = 3;
    GCO_Data slots[4] = {};
    void* guard = &slots; // a slot past the block keeps what it holds
    slots[3].entity = guard;
    // The first index past a block of three, and one below zero: the two edges of the range check.
    for (int start : {3, -1}) {
        int counter = start;
        run_status.read_status = RUN_STATUS_OK;
        const std::string log = messages(
            [&] { EXPECT_EQ(RD_smart_model_instance_UG(t, 0, slots, &counter, 1, 1), -1); });
        // The counter must not move on a refusal, or the ids given out after it would skip a slot
        // that was not filled.
        EXPECT_EQ(counter, start);
        EXPECT_TRUE(has(log, "ERROR : no room in the gco block for smart pmi tag " +
                                 std::to_string(t) + " (gco id " + std::to_string(start) + ")\n"))
            << log;
        EXPECT_EQ(run_status.read_status, 1);
    }
    EXPECT_EQ(slots[3].entity, guard);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(slots[k].entity, nullptr);
    // This counter is in range, so the -1 below comes from the null block and the null counter
    // alone.
    int counter = 0;
    EXPECT_EQ(RD_smart_model_instance_UG(t, 0, nullptr, &counter, 1, 1), -1);
    EXPECT_EQ(RD_smart_model_instance_UG(t, 0, slots, nullptr, 1, 1), -1);
}

} // namespace
