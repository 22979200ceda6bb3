// Skin elements: identifier, orientation floats, the optional display
// sub-records and the links to the faces.
#include <gtest/gtest.h>

#include "catia4/write/model/file_ops.h"
#include "catia4/write/solids/faces/face_writer.h"
#include "catia4/write/solids/bodies/skin_elements.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace {

using namespace element_test;

class SkinElements : public ElementTest {
protected:
    std::vector<int32_t> faces;
    void SetUp() override
    {
        ElementTest::SetUp();
        reset_catia_write_settings();
        // The skin takes its centre from sums kept in this global state, so what an earlier test
        // left there would show up in the record.
        catia_face_writer_state = Catia_Face_Writer_State{};
    }
    void TearDown() override
    {
        reset_catia_write_settings();
        ElementTest::TearDown();
    }
    // The faces are bare elements, not the output of the face writer: a skin needs only their
    // entry addresses and use counts. Ids are added to faces without clearing it, so a test calls
    // this once.
    void start(int n, bool mainframe = false)
    {
        open(mainframe);
        for (int i = 0; i < n; ++i) faces.push_back(append_element(6, 4));
    }
    Catia_Visu_Settings& skin_row()
    {
        return catia_write_settings.visu_settings_table[CATIA_VISU_STDSKIN];
    }
    // No identifier, display or shading: the skin's identifier and orientations only.
    void bare_skin_row()
    {
        for (int column : {CATIA_VISU_AUTOID, CATIA_VISU_BOUNDSHO, CATIA_VISU_EDGESHO,
                           CATIA_VISU_ISOSHO, CATIA_VISU_DISPMODE})
            skin_row().options[column] = 0;
    }
};

TEST_F(SkinElements, ThreeFacesGiveFourUnitsOfOrientationsAndThreeLinks)
{
    start(3);
    bare_skin_row();
    const int orientations[3] = {1, -1, 1};
    int32_t skin = 0;
    ASSERT_EQ(write_skin_catia(3, faces.data(), orientations, &skin), 0);
    const Bytes r = record_at(skin);
    EXPECT_EQ(text(r, 24, 8), "*SKI1   ");
    const std::vector<Subrecord> subs = subrecords(r);
    ASSERT_EQ(subs.size(), 2u);
    EXPECT_EQ(subs[1].kind, 31);
    // 8 bytes of head, two zero singles and three orientations are 28 bytes, rounded up to 32, or
    // 4 units.
    EXPECT_EQ(subs[1].units, 4);
    ASSERT_EQ(r.size(), 64u);
    EXPECT_EQ(be_single(r, 40), 0.0f);
    EXPECT_EQ(be_single(r, 44), 0.0f);
    EXPECT_EQ(be_single(r, 48), 1.0f);
    EXPECT_EQ(be_single(r, 52), -1.0f);
    EXPECT_EQ(be_single(r, 56), 1.0f);
    const Bytes e = entry_of(skin);
    EXPECT_EQ(e[4], 13);
    EXPECT_EQ(be16(e, 0), 7); // 40 + 12 and a zero word
    EXPECT_EQ(be16(e, 32), 3);
    EXPECT_EQ(be32(e, 52), 0u);
    for (int k = 0; k < 3; ++k) {
        // A link is the address of the face's entry, which is also the first word of the face's
        // record. The use count at byte 34 of that entry goes from 0 to 1.
        EXPECT_EQ(be32(e, 40 + 4 * k), be32(record_at(faces[k]), 0));
        EXPECT_EQ(be16(entry_of(faces[k]), 34), 1);
    }
}

TEST_F(SkinElements, OneFaceHasAThreeUnitOrientationSubrecord)
{
    start(1);
    bare_skin_row();
    const int orientation = -1;
    int32_t skin = 0;
    ASSERT_EQ(write_skin_catia(1, faces.data(), &orientation, &skin), 0);
    // 8 + 2 * 4 + 4 = 20 bytes, rounded up to 24. The entry is 40 bytes and one link, 44, rounded
    // up to 48, or 6 units.
    EXPECT_EQ(subrecords(record_at(skin))[1].units, 3);
    EXPECT_EQ(be16(entry_of(skin), 0), 6);
}

TEST_F(SkinElements, DisplayShadingAutoidAndViewsFollowTheSkinSettings)
{
    start(2, true);
    skin_row().options[CATIA_VISU_AUTOID] = 1;
    skin_row().options[CATIA_VISU_EDGESHO] = 1;
    skin_row().options[CATIA_VISU_EDGETYP] = 2;
    skin_row().options[CATIA_VISU_DISPMODE] = 1;
    // Set by hand as no face went through the face writer; it must come out as the z of the centre
    // in the second sub-record.
    catia_face_writer_state.centre_sum[2] = 5.0;
    catia_pending_views.visibility.assign(16, 3);
    catia_output_model.kind_counters[CATIA_SKIN] = 10000;
    const int orientations[2] = {1, 1};
    int32_t skin = 0;
    ASSERT_EQ(write_skin_catia(2, faces.data(), orientations, &skin), 0);
    const Bytes r = record_at(skin);
    EXPECT_EQ(ebcdic_text(r, 24, 16), "*SKI10000       ");
    const std::vector<Subrecord> subs = subrecords(r);
    const int kinds[6] = {1, 4, 31, 177, 173, 44};
    ASSERT_EQ(subs.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(subs[i].kind, kinds[i]) << i;
    // Offsets are built from the lengths of the sub-records before them, because the wider
    // mainframe identifier moves everything behind it.
    const int autoid = 16 + 8 * subs[0].units;
    EXPECT_EQ(be16(r, autoid + 14), 528);
    EXPECT_EQ(ibm_double(r, autoid + 32), 5.0);
    // Steps over the sub-records of kinds 4 and 31, then over the 8 bytes that head the one of
    // kind 177.
    const int display = autoid + 8 * (subs[1].units + subs[2].units) + 8;
    EXPECT_EQ(ibm_double(r, display + 8), 30.0);
    EXPECT_EQ(r[display + 28], 0x45); // edge group shown
    EXPECT_EQ(r[display + 31], 0x20);
    const int shading = display + 32;
    EXPECT_EQ(ibm_double(r, shading + 16), 0.2);
    EXPECT_EQ(ibm_double(r, shading + 24), 100000.0);
    // The skin takes the pending views with it; left in place, they would also be written to the
    // next element.
    EXPECT_TRUE(catia_pending_views.visibility.empty());
}

TEST_F(SkinElements, AFailedFaceRefusesTheSkinAndAppendsNothing)
{
    start(2);
    // Index 0 marks the missing face. The good face comes first in the list, so the check of its
    // use count shows that it was not counted before the bad one was found.
    faces[1] = 0; // a face its writer failed
    const int orientations[2] = {1, 1};
    const int32_t before = catia_output_model.t3_counter;
    int32_t skin = 9;
    EXPECT_EQ(write_skin_catia(2, faces.data(), orientations, &skin), 951);
    // The index is cleared on failure, so the 9 the caller had does not survive as if it were a
    // skin.
    EXPECT_EQ(skin, 0);
    EXPECT_EQ(catia_output_model.t3_counter, before);
    EXPECT_EQ(be16(entry_of(faces[0]), 34), 0);
}

// Every failing stream operation or allocation gives its status, the face
// counted only once the skin is in.
TEST_F(SkinElements, EachFailingStepGivesItsStatus)
{
    struct Case {
        Catia_File_Op op;
        long n;
        int status;
        int use_count;
    } cases[] = {
        {CATIA_OP_READ, 1, 951, 0},   // the face's first word
        {CATIA_OP_ALLOC, 1, 1001, 0}, // the identifier
        {CATIA_OP_ALLOC, 2, 1, 0},    // the record
        {CATIA_OP_ALLOC, 3, 3, 0},    // the entry
        {CATIA_OP_WRITE, 1, 4, 0},    // the record's append
        {CATIA_OP_WRITE, 2, 4, 0},    // the entry's append
        {CATIA_OP_READ, 2, 952, 0},   // the face's use count
        {CATIA_OP_WRITE, 3, 953, 0},
    };
    // One face serves all the cases, so a count raised by any failed write would also show in the
    // cases after it.
    start(1);
    const int orientation = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        arm_catia_file_fault(c.op, c.n);
        int32_t skin = 0;
        EXPECT_EQ(write_skin_catia(1, faces.data(), &orientation, &skin), c.status);
        // Disarmed before the entry is looked at, so that neither the check nor the next case
        // meets a fault meant for the write.
        reset_catia_file_faults();
        EXPECT_EQ(be16(entry_of(faces[0]), 34), c.use_count);
    }
}

} // namespace
