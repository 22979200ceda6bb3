// Bodies read as faces: each face extracted as a sheet and read back in the face's colour; what
// does not qualify answers -99, and the last face's outcome is the answer.
#include "tests/nx/read/bodies/ps_bodies_test_support.h"

#include "tests/platform/nx/nx_bodies_fixture.h"

using namespace ps_bodies_test;

namespace {

// Runs the face-by-face read on the fixture's own slot block, so each test can compare the slots
// before and after a call.
class Ps_Faces_Test : public Ps_Bodies_Test {
protected:
    // Passes 3 as the layer, which the colour test later finds in the face slots' headers. The
    // reader advances block_.num_ents itself, so repeated calls append to the same block.
    int read_faces(tag_t object, std::string* log = nullptr)
    {
        // -100 is none of the answers expected here (0, -1, -99), so a result that was never
        // assigned cannot pass for one of them.
        int result = -100;
        const std::string text = messages([&] {
            result =
                read_solid_faces_ug(object, 3, slots(), block_.max_ents, &block_.num_ents, &merge_);
        });
        if (log != nullptr) *log = text;
        return result;
    }
};

TEST_F(Ps_Faces_Test, EveryFaceIsReadAsASheetOfItsOwnInItsOwnColour)
{
    const tag_t body = cube(0, 0, 0, 10, 20, 30);
    const std::vector<tag_t> faces = nx_bodies_test::faces_of(body);
    // Six different colours, 20 to 25, let a face slot be traced to the one face it came from.
    for (size_t i = 0; i < faces.size(); ++i)
        ASSERT_EQ(UF_OBJ_set_color(faces[i], static_cast<int>(20 + i)), 0);
    // Slots from this count on are the ones the read adds; the searches below start here.
    const int first = block_.num_ents;
    std::string log;
    ASSERT_EQ(read_faces(body, &log), 0) << log;
    const std::vector<int> sheets = ids_of(GCO_OPEN_SOLID, first);
    ASSERT_EQ(sheets.size(), 6u);
    // A set drops duplicates, so six entries mean that no two sheets share a tag; the body's own
    // tag must not be among them either.
    std::set<int> sheet_tags;
    for (const int id : sheets) sheet_tags.insert(slot(id).he_id);
    EXPECT_EQ(sheet_tags.size(), 6u);
    EXPECT_EQ(sheet_tags.count(static_cast<int>(body)), 0u);
    // One face slot per sheet, coloured as the face it came from, in face order.
    const std::vector<int> face_ids = ids_of(GCO_FACE, first);
    ASSERT_EQ(face_ids.size(), 6u);
    for (size_t i = 0; i < face_ids.size(); ++i) {
        EXPECT_EQ(colour_of(face_ids[i]), ug_colour_to_rgb(static_cast<int>(20 + i))) << i;
        EXPECT_EQ(slot(face_ids[i]).header->layer_number, 3);
    }
    EXPECT_EQ(writer_test::occurrences(log, "Solid " + std::to_string(body) + " face "), 6);
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Ps_Faces_Test, WhatIsNoLiveBodyIsNotReadAtAll)
{
    const double at[3] = {0, 0, 0};
    tag_t pt = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &pt), 0);
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    const tag_t face = nx_bodies_test::faces_of(body).at(0);
    // A point, a face of a live body and the null tag: each must answer -99 and leave the slot
    // count as it was.
    for (const tag_t object : {pt, face, NULL_TAG}) {
        const int before = block_.num_ents;
        EXPECT_EQ(read_faces(object), -99) << object;
        EXPECT_EQ(block_.num_ents, before);
    }
    ASSERT_EQ(nx_inject_faults("uf6542=ifail:947002@1"), 0);
    EXPECT_EQ(read_faces(body), -99); // the check itself failed
}

TEST_F(Ps_Faces_Test, TheLastFacesOutcomeIsTheAnswer)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    struct Case {
        const char* faults;
        // The number after @ picks the call that fails. A cube has six faces, so @1 fails the
        // first face and the five good ones after it bring the answer back to 0, while @6 fails
        // the last and leaves -1.
        int result;
    } const cases[] = {{"UF_MODL_extract_face=ifail:947017@1", 0},
                       {"UF_MODL_extract_face=ifail:947017@6", -1},
                       {"UF_MODL_ask_list_item=ifail:947004@6", -1},
                       {"UF_MODL_ask_list_item=ifail:947004@1", 0}};
    for (const Case& c : cases) {
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        // Cleared for each case, or the 1 left by the case before would satisfy the check below.
        run_status.read_status = 0;
        std::string log;
        EXPECT_EQ(read_faces(body, &log), c.result) << c.faults;
        EXPECT_EQ(run_status.read_status, 1) << c.faults; // a face failed, whatever the answer
    }
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("UF_MODL_extract_face=ifail:947017@1"), 0);
    std::string log;
    read_faces(body, &log);
    EXPECT_TRUE(has(log, "Error in creating solid surface for face")) << log;
}

TEST_F(Ps_Faces_Test, AFaceListThatCannotBeHadAnswersMinusOne)
{
    const tag_t body = cube(0, 0, 0, 10, 10, 10);
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_faces=ifail:947015@1"), 0);
    std::string log;
    // The body passes the live-body check, so the answer is -1 and not the -99 of an object that
    // does not qualify.
    EXPECT_EQ(read_faces(body, &log), -1);
    EXPECT_TRUE(has(log, "Error 947015 getting faces for UG body (tag " + std::to_string(body)))
        << log;
}

} // namespace
