// The open solid writer: each shell's faces as face elements and, where the
// shell is to be one, a skin element over them; the switches that decide,
// the invalid and failed faces, colours, names and hiding.
#include <gtest/gtest.h>

#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/solids/bodies/skin_writer.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "runtime/settings.h"
#include "tests/catia4/write/solids/faces/face_test_support.h"

namespace {

using namespace face_test;

// The type byte at offset 4 of an index entry, by which the tests tell a face element from a skin.
constexpr int FACE_ENTRY = 6, SKIN_ENTRY = 13;

class SkinWriter : public FaceTest {
protected:
    Face_Model m{512};
    int plane = 0;
    void SetUp() override
    {
        FaceTest::SetUp();
        open();
        plane = m.plane();
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT between setting the debug level and clearing it
        // would otherwise leave it to the next test.
        debug_level = 0;
        FaceTest::TearDown();
    }
    // n unit squares side by side on the plane, each a face of its own.
    std::vector<int> faces(int n)
    {
        std::vector<int> ids;
        // The squares are 10 wide and start 20 apart, so the centres lie at x = 5, 25 and 45 with
        // y = 5, which the skin's centre is checked against. A second call starts at x = 0 again
        // with new faces.
        for (int i = 0; i < n; ++i) ids.push_back(m.face(plane, {m.square(20.0 * i, 0, 10)}));
        return ids;
    }
    // The open solid over the shells.
    int open_solid(const std::vector<std::vector<int>>& shells)
    {
        std::vector<int32_t> counts, ids;
        for (const auto& s : shells) {
            counts.push_back(static_cast<int32_t>(s.size()));
            ids.insert(ids.end(), s.begin(), s.end());
        }
        return m.put(GCO_OPEN_SOLID,
                     create_bsolid(GCO_BSOLID_FULL, 0, static_cast<int>(counts.size()),
                                   counts.data(), ids.data()));
    }
    int write(int solid, int32_t* element)
    {
        return write_open_solid_catia(0, &m.b, solid, element);
    }
    // The Index entries of the elements of that type written since the model opened.
    static std::vector<int32_t> elements_of_type(int type)
    {
        std::vector<int32_t> out;
        // Walks the records from index 1, moving on by the length in each record's second word, up
        // to the counter, which is the next free index. The result is in the order of writing, so
        // back() is the newest element.
        for (int32_t e = 1; e < catia_output_model.t3_counter;) {
            const Bytes r = record_at(e);
            if (r.empty()) break;
            if (entry_of(e)[4] == type) out.push_back(e);
            e += static_cast<int32_t>(be32(r, 4));
        }
        return out;
    }
    Catia_Visu_Settings& row(int r) { return catia_write_settings.visu_settings_table[r]; }
};

TEST_F(SkinWriter, AOneFaceShellIsASkinOnlyWhenMarkedAsOne)
{
    // The unmarked solid goes first: both rounds write to the same model, and the check that there
    // is no skin would fail once the marked one had made its own.
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked);
        const int face = faces(1)[0];
        const int solid = open_solid({{face}});
        if (marked) {
            ASSERT_EQ(add_single_face_skin_attribute(m.b.gco_data, solid), 0);
        }
        int32_t element = 0;
        ASSERT_EQ(write(solid, &element), 0) << log_text();
        const Bytes e = entry_of(element);
        if (!marked) {
            EXPECT_EQ(e[4], FACE_ENTRY) << "the face element itself";
            // tg_id of the face's slot holds the index of its element after the write, and the
            // solid hands back that same index when no skin is made.
            EXPECT_EQ(m[face].tg_id, element);
            EXPECT_TRUE(elements_of_type(SKIN_ENTRY).empty());
            continue;
        }
        ASSERT_EQ(e[4], SKIN_ENTRY);
        const std::vector<Subrecord> subs = subrecords(record_at(element));
        const Subrecord* orientations = nullptr;
        for (const Subrecord& s : subs)
            if (s.kind == 31) orientations = &s;
        ASSERT_NE(orientations, nullptr);
        EXPECT_EQ(orientations->units, 3);
        EXPECT_EQ(be16(e, 32), 1);
        EXPECT_EQ(be32(e, 40), static_cast<uint32_t>(entry_address_of(m[face].tg_id)));
    }
}

TEST_F(SkinWriter, AShellOfThreeFacesListsThemWithTheirOrientations)
{
    run_status = Run_Status{0, 0};
    const std::vector<int> ids = faces(3);
    m.rec<GCO_Face>(ids[1])->dirn = -1;
    const int solid = open_solid({ids});
    // Points into the live settings, so the values are copied to kept before the write. The writer
    // must leave the row of the faces as it found it, or later faces would be drawn differently.
    const int* face_row = row(CATIA_VISU_STDFACE).options;
    const int kept[3] = {face_row[CATIA_VISU_DISPMODE], face_row[CATIA_VISU_BOUNDSHO],
                         face_row[CATIA_VISU_ISOSHO]};
    int32_t skin = 0;
    ASSERT_EQ(write(solid, &skin), 0) << log_text();
    const Bytes e = entry_of(skin);
    ASSERT_EQ(e[4], SKIN_ENTRY);
    EXPECT_EQ(be16(e, 0), 7) << "40 + 3 links + a zero word";
    EXPECT_EQ(be16(e, 32), 3);
    EXPECT_EQ(be32(e, 52), 0u);
    const Bytes r = record_at(skin);
    const std::vector<Subrecord> subs = subrecords(r);
    // By default: identifier, its display, orientations, display, shading.
    const int kinds[5] = {1, 4, 31, 177, 173};
    ASSERT_EQ(subs.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(subs[i].kind, kinds[i]) << i;
    EXPECT_EQ(subs[2].units, 4);
    // The orientations begin after two singles, at data + 8. The middle face has dirn -1 and is
    // listed as -1.
    EXPECT_EQ(be_single(r, subs[2].data + 8), 1.0f);
    EXPECT_EQ(be_single(r, subs[2].data + 12), -1.0f);
    EXPECT_EQ(be_single(r, subs[2].data + 16), 1.0f);
    // The skin's centre: the mean of the faces' centres (5, 25 and 45; 5).
    EXPECT_DOUBLE_EQ(be_double(r, subs[1].data + 8), 25.0);
    EXPECT_DOUBLE_EQ(be_double(r, subs[1].data + 16), 5.0);
    for (int k = 0; k < 3; ++k) {
        const int32_t face = m[ids[k]].tg_id;
        EXPECT_EQ(be32(e, 40 + 4 * k), static_cast<uint32_t>(entry_address_of(face))) << k;
        const Bytes fe = entry_of(face);
        EXPECT_EQ(be16(fe, 34), 1) << "counted once by the skin";
        EXPECT_EQ(fe[12] & 0x44, 0) << "a member of a masked skin is hidden";
    }
    EXPECT_EQ(face_row[CATIA_VISU_DISPMODE], kept[0]);
    EXPECT_EQ(face_row[CATIA_VISU_BOUNDSHO], kept[1]);
    EXPECT_EQ(face_row[CATIA_VISU_ISOSHO], kept[2]);
    EXPECT_NE(log_text().find("INFO: Face id " + std::to_string(m[ids[1]].tg_id) + " gco " +
                              std::to_string(ids[1]) + " orient -1\n"),
              std::string::npos);
    EXPECT_EQ(run_status.write_status, 0) << "every face was written";
}

// Two shells of two faces are written for each case into the same model. Masked skins hide their
// faces; without skins the faces stay shown; and debug level 101 lists the reversed face as 1 like
// the others.
TEST_F(SkinWriter, SwitchesAndDebugLevelDecideWhatIsWritten)
{
    struct Case {
        const char* name;
        bool skins;
        int mask;
        int debug;
        int skins_written;
        bool faces_shown;
        float second_orientation;
    } cases[] = {
        {"default", true, 1, 0, 2, false, -1.0f},
        {"unmasked skins leave their faces shown", true, 0, 0, 2, true, -1.0f},
        {"noskins", false, 1, 0, 0, true, 0.0f},
        {"debug level 101", true, 1, CATIA_DEBUG_UNIT_ORIENTATIONS, 2, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> a = faces(2), b = faces(2);
        m.rec<GCO_Face>(a[1])->dirn = -1;
        const int solid = open_solid({a, b});
        catia_write_settings.skins = c.skins;
        row(CATIA_VISU_STDSKIN).options[CATIA_VISU_MASK] = c.mask;
        debug_level = c.debug;
        // Skins of earlier cases are still in the model, so the new ones are counted from here,
        // and skins[before] is the one over shell a, which holds the reversed face.
        const size_t before = elements_of_type(SKIN_ENTRY).size();
        int32_t last = 0;
        ASSERT_EQ(write(solid, &last), 0) << log_text();
        // Put back before the checks, which are not to run at the case's debug level.
        debug_level = 0;
        const std::vector<int32_t> skins = elements_of_type(SKIN_ENTRY);
        ASSERT_EQ(skins.size() - before, size_t(c.skins_written));
        for (int face : {a[0], a[1], b[0], b[1]})
            EXPECT_EQ((entry_of(m[face].tg_id)[12] & 0x44) != 0, c.faces_shown) << face;
        if (c.skins_written == 0) {
            EXPECT_EQ(last, m[b[1]].tg_id) << "the last face";
            continue;
        }
        EXPECT_EQ(last, skins.back());
        const Bytes r = record_at(skins[before]);
        for (const Subrecord& s : subrecords(r))
            if (s.kind == 31) {
                EXPECT_EQ(be_single(r, s.data + 12), c.second_orientation);
            }
    }
}

TEST_F(SkinWriter, AnInvalidFaceIsLeftOutAndNoSkinIsMade)
{
    const std::vector<int> ids = faces(3);
    // A face without a half-edge is invalid, which is milder than failed: it is skipped, its
    // neighbours are written, the status stays 0, and the index returned is that of the last good
    // face. The shell gets no skin, since one would lack a face.
    m[ids[1]].he_id = -1;
    const int solid = open_solid({ids});
    int32_t last = 0;
    EXPECT_EQ(write(solid, &last), 0);
    EXPECT_EQ(last, m[ids[2]].tg_id);
    EXPECT_EQ(m[ids[1]].tg_id, -1) << "not written";
    EXPECT_TRUE(elements_of_type(SKIN_ENTRY).empty());
    EXPECT_NE(log_text().find("Error: failed to generate skin invalid face found\n"),
              std::string::npos);
    // Without skins the face is left out as quietly.
    clear_log();
    catia_write_settings.skins = false;
    EXPECT_EQ(write(solid, &last), 0);
    EXPECT_EQ(log_text().find("invalid face"), std::string::npos);
}

TEST_F(SkinWriter, AFailedFaceFailsTheSkinAndTheSolid)
{
    const std::vector<int> ids = faces(2);
    // The id is that of a face, so the face looks valid and fails only when it is written. Unlike
    // an invalid face, this gives -1 and leaves the caller's index alone.
    m.rec<GCO_Face>(ids[1])->surfid = ids[0]; // no surface: the face writer refuses it
    const int solid = open_solid({ids});
    const int32_t before_skin = catia_output_model.kind_counters[CATIA_SKIN];
    int32_t element = 77;
    // Starts from a clean status so that the failure seen below comes from this write, and is set
    // back after the check so that it does not reach later tests.
    run_status = Run_Status{0, 0};
    EXPECT_EQ(write(solid, &element), -1);
    // The face lost fails the run, whatever the rest of it writes.
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    run_status = Run_Status{0, 0};
    EXPECT_EQ(element, 77);
    EXPECT_GT(m[ids[0]].tg_id, 0) << "the good face stays";
    EXPECT_TRUE(elements_of_type(SKIN_ENTRY).empty()) << "element 0 refuses the skin";
    // The good face is in the model but no skin uses it, so its use count stays 0, and the skin
    // counter has not given out a number.
    EXPECT_EQ(be16(entry_of(m[ids[0]].tg_id), 34), 0);
    EXPECT_EQ(catia_output_model.kind_counters[CATIA_SKIN], before_skin);
}

TEST_F(SkinWriter, FacesTakeTheirOwnOrTheSolidsColourAndTheSkinTheSolids)
{
    for (const bool face_colours : {true, false}) {
        SCOPED_TRACE(face_colours);
        const std::vector<int> ids = faces(2);
        const int solid = open_solid({ids});
        ASSERT_EQ(add_colour_attribute_k_u(m.b.gco_data, ids[0], 1, 7, 'k'), 0);
        ASSERT_EQ(add_colour_attribute_k_u(m.b.gco_data, solid, 1, 3, 'k'), 0);
        catia_write_settings.face_colours = face_colours;
        int32_t skin = 0;
        ASSERT_EQ(write(solid, &skin), 0);
        // The entry holds one less than the attribute's colour: 7 gives 6 and 3 gives 2. With
        // face_colours on, the second face, which has none of its own, holds 0; with it off, both
        // faces take the 2 of the solid. The skin has 2 either way.
        EXPECT_EQ(entry_of(m[ids[0]].tg_id)[13], face_colours ? 6 : 2);
        EXPECT_EQ(entry_of(m[ids[1]].tg_id)[13], face_colours ? 0 : 2);
        EXPECT_EQ(entry_of(skin)[13], 2);
        EXPECT_NE(entry_of(skin)[12] & 0x80, 0);
    }
}

TEST_F(SkinWriter, ANamedSolidNamesItsSkinAndEachFaceItsOwnElement)
{
    const std::vector<int> ids = faces(2);
    const int solid = open_solid({ids});
    ASSERT_EQ(add_tag_attribute(m.b.gco_data, solid, "lid"), 0);
    ASSERT_EQ(add_tag_attribute(m.b.gco_data, ids[0], "lid_top"), 0);
    m[solid].header->visible = 'n';
    // Has to run before the write, as it hands the solid's name over to the element written next;
    // that name must end up on the skin and not on the faces written before it.
    set_ident_from_name_catia(&m.b, solid); // as the dispatch does
    int32_t skin = 0;
    ASSERT_EQ(write(solid, &skin), 0);
    // Names are put in capitals and filled up with blanks to eight characters. The face without a
    // tag gets an automatic identifier instead.
    EXPECT_EQ(text(record_at(skin), 24, 8), "LID     ");
    EXPECT_EQ(text(record_at(m[ids[0]].tg_id), 24, 8), "LID_TOP ");
    EXPECT_EQ(text(record_at(m[ids[1]].tg_id), 24, 4), "*FAC");
    EXPECT_EQ(entry_of(skin)[12] & 0x44, 0) << "hidden with its solid";
}

TEST_F(SkinWriter, WhatCannotBeWalkedOrAllocatedIsAnError)
{
    int dummy = 0;
    // A slot of another kind than an open solid, to show that the kind is checked before the
    // entity is read as one.
    const int point = m.put(GCO_POINT, &dummy);
    int32_t element = 5;
    EXPECT_EQ(write(point, &element), -1);
    EXPECT_EQ(write(-1, &element), -1);
    const int broken = open_solid({faces(1)});
    // A negative face count leaves no shell to walk, which is logged, and the caller's index keeps
    // its 5.
    m.rec<GCO_Brep>(broken)->nfaces[0] = -2;
    EXPECT_EQ(write(broken, &element), -1);
    EXPECT_EQ(element, 5);
    EXPECT_NE(log_text().find("has no valid shells"), std::string::npos);
    // The model outlives the local dummy, so its slot must not keep the address.
    m[point].entity = nullptr;
    // A shell whose lists cannot be had: counted, the next shell still written.
    const std::vector<int> a = faces(2), b = faces(2);
    const int solid = open_solid({a, b});
    // The first allocation of the write is for the lists of shell a. Its faces keep tg_id -1,
    // shell b is written all the same, and the solid as a whole still returns -1.
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    EXPECT_EQ(write(solid, &element), -1);
    reset_catia_file_faults();
    EXPECT_EQ(m[a[0]].tg_id, -1);
    EXPECT_GT(m[b[0]].tg_id, 0);
}

} // namespace
