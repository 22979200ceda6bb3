// What the note writers share: the text plane made the WCS and the caller's WCS back on every
// way out with nothing left made, and note names from a tag and a number.
#include <gtest/gtest.h>

#include <string>

#include "nx/write/text/note_support.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;

constexpr const char* DELETE_MESSAGE = "Error %d deleting coordinate system NX tag %d \n";

// The plane whose X axis is the model's Y and whose Y axis is the model's -X.
Mat3 turned_axes()
{
    return Mat3{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
}

class NoteSupport : public writer_test::Writer_Test {
protected:
    tag_t wcs()
    {
        tag_t w = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_wcs(&w), 0);
        return w;
    }
    int count_of(int type)
    {
        int n = 0;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, type, &t) == 0 && t != NULL_TAG) ++n;
        return n;
    }
    std::string name_of(tag_t tag)
    {
        char name[NX_OBJECT_NAME_BUFFER] = "";
        int length = 0;
        ask_ent_name_ug(tag, name, &length);
        return name;
    }
    tag_t point()
    {
        const double at[3] = {1, 2, 3};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(at, &tag), 0);
        return tag;
    }
};

TEST_F(NoteSupport, ThePlaneIsTheWcsUntilLeftAndThenNothingOfItRemains)
{
    const tag_t before = wcs();
    const int csys_before = count_of(UF_coordinate_system_type);
    const int matrices_before = count_of(NX_matrix_type);
    {
        Text_Wcs plane(DELETE_MESSAGE);
        ASSERT_EQ(plane.enter(turned_axes()), 0);
        const tag_t now = wcs();
        EXPECT_NE(now, before);
        tag_t matrix = NULL_TAG;
        double values[9] = {}, origin[3] = {1, 1, 1};
        ASSERT_EQ(UF_CSYS_ask_csys_info(now, &matrix, origin), 0);
        ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix, values), 0);
        // Rows X, Y, Z: the plane's X axis is the model's Y.
        EXPECT_DOUBLE_EQ(values[1], 1);
        EXPECT_DOUBLE_EQ(values[3], -1);
        EXPECT_DOUBLE_EQ(origin[0] * origin[0] + origin[1] * origin[1] + origin[2] * origin[2], 0);
        EXPECT_EQ(plane.leave(), 0);
        EXPECT_EQ(wcs(), before);
        EXPECT_EQ(plane.leave(), 0) << "a second leave has nothing to do";
    }
    EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before);
    EXPECT_EQ(count_of(NX_matrix_type), matrices_before);
    {
        // Left by the destructor (an early return of a writer): the same.
        Text_Wcs plane(DELETE_MESSAGE);
        ASSERT_EQ(plane.enter(turned_axes()), 0);
    }
    EXPECT_EQ(wcs(), before);
    EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before);
    {
        // A second plane entered in place of the first: the first goes, the caller's WCS is
        // what is put back.
        Text_Wcs plane(DELETE_MESSAGE);
        ASSERT_EQ(plane.enter(turned_axes()), 0);
        ASSERT_EQ(plane.enter(Mat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}), 0);
        EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before + 1);
        EXPECT_EQ(plane.leave(), 0);
    }
    EXPECT_EQ(wcs(), before);
    EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before);
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(NoteSupport, AFailedEnterLeavesTheWcsAndNothingMade)
{
    struct Case {
        const char* faults;
        const char* message;
    };
    const Case cases[] = {
        {"UF_CSYS_ask_wcs=ifail:947004@1", "Error 947004 asking WCS - "},
        {"UF_CSYS_set_wcs=ifail:947004@1", "Error 947004 setting WCS - "},
        {"UF_CSYS_set_wcs=ifail:947004@1;UF_get_fail_message=ifail:1@1+",
         "Error 947004 setting WCS - Unable to obtain UF error message \n"},
        {"UF_CSYS_create_csys=ifail:947004@1", "Error 947004 creating CSYS - "},
    };
    for (const Case& c : cases) {
        const tag_t before = wcs();
        const int csys_before = count_of(UF_coordinate_system_type);
        const int matrices_before = count_of(NX_matrix_type);
        run_status.write_status = 0;
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        Text_Wcs plane(DELETE_MESSAGE);
        const std::string text = messages([&] { EXPECT_EQ(plane.enter(turned_axes()), -1); });
        nx_clear_faults();
        EXPECT_TRUE(has(text, c.message)) << c.faults << "\n" << text;
        EXPECT_EQ(wcs(), before) << c.faults;
        EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before) << c.faults;
        // create_csys_ug keeps the matrix of a coordinate system NX refused.
        if (std::string(c.faults).find("create_csys") == std::string::npos) {
            EXPECT_EQ(count_of(NX_matrix_type), matrices_before) << c.faults;
        }
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << c.faults;
        EXPECT_EQ(plane.leave(), 0) << "nothing was entered";
    }
}

TEST_F(NoteSupport, AFailedLeaveIsReported)
{
    struct Case {
        const char* faults;
        const char* message;
        bool wcs_back;
    };
    // The first set makes the plane the WCS; the second puts the caller's back.
    const Case cases[] = {
        {"UF_CSYS_set_wcs=ifail:947004@2", "Error 947004 setting WCS - ", false},
        {"UF_OBJ_delete_object=ifail:947004@1", "Error 947004 deleting coordinate system NX tag ",
         true},
    };
    for (const Case& c : cases) {
        const tag_t before = wcs();
        run_status.write_status = 0;
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        Text_Wcs plane(DELETE_MESSAGE);
        std::string text = messages([&] {
            ASSERT_EQ(plane.enter(turned_axes()), 0);
            EXPECT_EQ(plane.leave(), -1);
        });
        nx_clear_faults();
        EXPECT_TRUE(has(text, c.message)) << c.faults << "\n" << text;
        EXPECT_EQ(wcs() == before, c.wcs_back) << c.faults;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << c.faults;
        // The plane left as the WCS is never deleted from under it: the part keeps a WCS.
        tag_t w = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_wcs(&w), 0);
        EXPECT_EQ(UF_CSYS_set_wcs(before), 0);
    }
}

TEST_F(NoteSupport, NotesAreNamedByTheirTagAndNumber)
{
    const std::string long_tag(140, 'T'), just_under(125, 'U');
    struct Case {
        const char* base;
        int number;
        std::string expected; // "ENT" for the default name
    };
    const Case cases[] = {
        {"LABEL", 1, "LABEL#1"},
        {"LABEL", 12, "LABEL#12"},
        {long_tag.c_str(), 3, std::string(126, 'T') + "#3"},
        {long_tag.c_str(), 100, std::string(124, 'T') + "#100"},
        {just_under.c_str(), 7, std::string(125, 'U') + "#7"}, // 127: untouched
        {"", 1, "ENT"},
        {nullptr, 1, "ENT"},
    };
    for (const Case& c : cases) {
        const tag_t note = point();
        name_note_ug(note, c.base, c.number);
        const std::string name = name_of(note);
        if (c.expected == "ENT") {
            EXPECT_EQ(name, "ENT" + std::to_string(note));
        } else {
            EXPECT_EQ(name, c.expected);
            EXPECT_LE(name.size(), static_cast<size_t>(NOTE_NAME_MAX));
        }
    }
    // A name NX refuses: the default name.
    const tag_t note = point();
    ASSERT_EQ(nx_inject_faults("UF_OBJ_set_name=ifail:947004@1"), 0);
    name_note_ug(note, "LABEL", 1);
    nx_clear_faults();
    EXPECT_EQ(name_of(note), "ENT" + std::to_string(note));
}

} // namespace
