// Volume and body elements: the face table, the volume's sub-records and
// links, the bodies over the solid copies, the modes.
#include <gtest/gtest.h>

#include "catia4/write/solids/bodies/volume_elements.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace {

using namespace element_test;

// Six bare elements of this type stand for the faces. No surface, loop or edge is written for
// them, so the tests judge a volume by its links and by the use counts it raises.
constexpr int FACE_TYPE = 6;

// The input describes one shell of three faces in a box of 2 by 4 by 6. It holds pointers to this
// fixture's arrays, so a test can still change an array in place before the write. start() has to
// run before write_volume_catia, because it opens the model, appends the face elements and sets
// the solid mode.
class VolumeElements : public ElementTest {
protected:
    int shell_faces[4] = {3, 0, 0, 0};
    // A face used in its own sense is stored as byte 1 and a reversed one as byte 0, so these
    // three give 1, 0, 1.
    int orientations[3] = {1, -1, 1};
    // Zero means no colour and is stored as the bytes 0x00 0xFF. Colour 5 is stored as 0x80
    // followed by 5 - 1 = 4.
    int colours[3] = {0, 5, 0};
    // Entries 0 to 2 are the faces the volume links; entries 3 to 5 are the solid copies the
    // bodies link.
    std::vector<int32_t> faces;
    Catia_Volume_Input in;
    void SetUp() override
    {
        ElementTest::SetUp();
        // The settings are global, so they are reset before and after a test to keep a mode from
        // leaking into the next one.
        reset_catia_write_settings();
        in.shells = 1;
        in.shell_faces = shell_faces;
        in.orientations = orientations;
        in.colours = colours;
        in.box = Box3{{0, 0, 0}, {2, 4, 6}};
    }
    void TearDown() override
    {
        reset_catia_write_settings();
        ElementTest::TearDown();
    }
    void start(int mode, bool mainframe = false)
    {
        open(mainframe);
        for (int i = 0; i < 6; ++i) faces.push_back(append_element(FACE_TYPE, 4));
        // The pointer is taken after the last push_back, since growing the vector can move its
        // storage. Later assignments such as faces[1] = 0 reach the input through it.
        in.faces = faces.data();
        catia_write_settings.solid_mode = mode;
    }
    static int32_t address_of(int32_t element)
    {
        // Word 0 of a record is the address of its Index entry. Links store this address, not the
        // element number.
        return static_cast<int32_t>(be32(record_at(element), 0));
    }
    static int sub_at(const Bytes& r, int number)
    {
        // Sub-records follow the 16-byte record head and are counted from 1. The word at +4 is a
        // length in doublewords, so a sub-record of 3 units moves the offset on by 24 bytes.
        size_t at = 16;
        for (int i = 1; i < number; ++i) at += 8 * be32(r, at + 4);
        return static_cast<int>(at);
    }
};

TEST_F(VolumeElements, FaceTablePadsTheCountsAndPairsOrientations)
{
    // The expected table in big-endian half-words: the shell count and the faces of each shell,
    // padded to a multiple of four half-words, then one orientation byte per face, padded to eight
    // bytes. Four shells take five half-words and so are padded to eight; orientations 1, -1, 1
    // become 0x0100, 0x0100, 0, 0.
    struct Case {
        int shells;
        std::vector<int> halves;
    } cases[] = {
        {1, {1, 3, 0, 0, 0x0100, 0x0100, 0, 0}},
        {3, {3, 1, 1, 1, 0x0100, 0x0100, 0, 0}},
        {4, {4, 1, 1, 1, 0, 0, 0, 0, 0x0100, 0x0100, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shells);
        int counts[4] = {1, 1, 1, 0};
        // The unused counts stay 1 here, so the zeros expected after the single shell's count must
        // come from padding and not from the input array.
        if (c.shells == 1) counts[0] = 3;
        in.shells = c.shells;
        in.shell_faces = counts;
        const std::vector<unsigned char> t = volume_face_table_catia(in);
        const Bytes b(t.begin(), t.end());
        ASSERT_EQ(b.size(), 2 * c.halves.size());
        for (size_t i = 0; i < c.halves.size(); ++i) EXPECT_EQ(be16(b, 2 * i), c.halves[i]) << i;
    }
}

TEST_F(VolumeElements, PlainVolumeLinksTheFacesAndShowsItsSubrecords)
{
    start(0);
    catia_write_settings.visu_settings_table[CATIA_VISU_STDVOL].options[CATIA_VISU_DISPMODE] = 1;
    // A filled list is planted so that the check below can tell that the write emptied it.
    catia_pending_views.visibility.assign(16, 1);
    // The slots start at 9 to show that the two body outputs are set to zero and not just left
    // alone.
    int32_t out[3] = {9, 9, 9};
    ASSERT_EQ(write_volume_catia(in, out), 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
    const Bytes r = record_at(out[0]);
    EXPECT_EQ(text(r, 24, 8), "*VOL1   ");
    const std::vector<Subrecord> subs = subrecords(r);
    // By default a volume shows its edges (solid, pickable), not its iso-lines.
    ASSERT_EQ(subs.size(), 5u);
    EXPECT_EQ(subs[1].kind, 2);
    EXPECT_EQ(subs[1].units, 3);
    EXPECT_EQ(subs[2].kind, 177);
    EXPECT_EQ(subs[3].kind, 173);
    EXPECT_EQ(subs[4].kind, 44);
    EXPECT_TRUE(catia_pending_views.visibility.empty());
    const int display = sub_at(r, 3);
    EXPECT_EQ(be32(r, display + 8), 1u);
    EXPECT_EQ(r[display + 12], 0x01) << "iso-lines hidden, not pickable";
    EXPECT_EQ(be_double(r, display + 16), 30.0);
    EXPECT_EQ(be_double(r, display + 24), 1000.0);
    EXPECT_EQ(r[display + 36], 0x67) << "edges shown and pickable";
    EXPECT_EQ(r[display + 39], 0x00) << "solid";
    const int shade = sub_at(r, 4);
    EXPECT_EQ(be_double(r, shade + 24), 100000.0);
    EXPECT_EQ(be32(r, shade + 40), 65u);
    const Bytes e = entry_of(out[0]);
    EXPECT_EQ(e[4], 7);
    EXPECT_EQ(be16(e, 0), 7); // 40 + 12, then a zero word
    EXPECT_EQ(be16(e, 32), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(be32(e, 40 + 4 * k), uint32_t(address_of(faces[k])));
        // The half-word at 34 of an entry is its use count, raised once by the volume's link.
        EXPECT_EQ(be16(entry_of(faces[k]), 34), 1);
    }
}

TEST_F(VolumeElements, SolidvHidesTheVolumeAndBuildsOneBody)
{
    start(2);
    // Both displays are switched on, but the hidden volume gets just the identifier one: three
    // sub-records, where the plain volume with its display mode on has five.
    catia_write_settings.visu_settings_table[CATIA_VISU_STDVOL].options[CATIA_VISU_AUTOID] = 1;
    catia_write_settings.visu_settings_table[CATIA_VISU_STDVOL].options[CATIA_VISU_DISPMODE] = 1;
    int32_t out[3] = {};
    ASSERT_EQ(write_volume_catia(in, out), 0);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(entry_of(out[0])[12] & 0x44, 0);
    const std::vector<Subrecord> subs = subrecords(record_at(out[0]));
    ASSERT_EQ(subs.size(), 3u); // vol_ids keeps the identifier display
    EXPECT_EQ(subs[2].kind, 4);
    EXPECT_EQ(be_double(record_at(out[0]), sub_at(record_at(out[0]), 3) + 32), 3.0); // centre z

    const Bytes b = record_at(out[1]);
    // This is 160 bytes or 20 doublewords: 64 before the faces, 24 for each of the three faces,
    // and 24 for the closing list, whose three orientation bytes are padded to eight.
    EXPECT_EQ(be32(b, 4), uint32_t((72 + 24 * 3 + 8 * 2) / 8));
    EXPECT_EQ(be16(b, 8), 0x8001);
    EXPECT_EQ(be32(b, 24), 3u);
    EXPECT_EQ(be16(b, 36), 91);
    EXPECT_EQ(be_single(b, 44), 2.0f); // max x
    EXPECT_EQ(be_single(b, 60), 6.0f); // max z
    // Faces: colour bytes, shell, number + 2, number.
    EXPECT_EQ(b[64 + 4], 0x00);
    EXPECT_EQ(b[64 + 5], 0xFF);
    EXPECT_EQ(b[64 + 24 + 4], 0x80);
    EXPECT_EQ(b[64 + 24 + 5], 4);
    EXPECT_EQ(be16(b, 64 + 24 + 10), 4);
    EXPECT_EQ(be32(b, 64 + 24 + 16), 2u);
    const int list = 64 + 72;
    EXPECT_EQ(be16(b, list + 2), 59);
    EXPECT_EQ(be16(b, list + 10), 3);
    EXPECT_EQ(b[list + 16], 1);
    EXPECT_EQ(b[list + 17], 0);
    EXPECT_EQ(b[list + 18], 1);

    const Bytes e = entry_of(out[1]);
    EXPECT_EQ(e[4], 254);
    EXPECT_EQ(e[13], 0x7F);
    // Five links: the body's own address comes first, and the three solid copies start at the
    // third, byte 48.
    EXPECT_EQ(be16(e, 32), 5);
    EXPECT_EQ(be16(e, 34), 1);
    EXPECT_EQ(be32(e, 40), (0x7Au << 24) | uint32_t(address_of(out[1])));
    EXPECT_EQ(be32(e, 48), uint32_t(address_of(faces[3])));
    EXPECT_EQ(catia_volume_kept.faces, 3);
    const std::vector<int32_t> solide = list_entries(CATIA_LIST_SOLIDE);
    EXPECT_NE(std::find(solide.begin(), solide.end(), address_of(out[1])), solide.end());
}

TEST_F(VolumeElements, SolideWritesTwoBodiesAndNoVolume)
{
    start(3);
    int32_t out[3] = {};
    ASSERT_EQ(write_volume_catia(in, out), 0);
    EXPECT_EQ(out[0], 0);
    ASSERT_NE(out[1], 0);
    ASSERT_NE(out[2], 0);
    // Both bodies link the same three solid copies, so those are counted twice, while the ordinary
    // faces stay unused without a volume.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(be16(entry_of(faces[k]), 34), 0);
        EXPECT_EQ(be16(entry_of(faces[3 + k]), 34), 2);
    }
    EXPECT_EQ(record_at(out[1]).size(), record_at(out[2]).size());
}

TEST_F(VolumeElements, ShadingLengthsAreInModelUnits)
{
    start(0);
    units_factor = 25.4;
    int32_t out[3] = {};
    ASSERT_EQ(write_volume_catia(in, out), 0);
    const Bytes r = record_at(out[0]);
    const int shade = sub_at(r, 4);
    // The offsets below have a meaning only inside the shading sub-record, so its kind is asserted
    // first.
    ASSERT_EQ(be16(r, shade + 2), 173);
    EXPECT_DOUBLE_EQ(be_double(r, shade + 16), 0.2 / 25.4);
    EXPECT_DOUBLE_EQ(be_double(r, shade + 24), 100000.0 / 25.4);
}

// The faces' use counts rise only once the volume that links them is in the model.
TEST_F(VolumeElements, AVolumeThatIsNotAppendedCountsNoUse)
{
    start(0);
    const int32_t before = catia_output_model.t3_counter;
    // The fault is armed after start(), whose own appends would otherwise meet it first.
    arm_catia_file_fault(CATIA_OP_WRITE, 1);
    int32_t out[3] = {};
    EXPECT_EQ(write_volume_catia(in, out), 4);
    reset_catia_file_faults();
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(catia_output_model.t3_counter, before);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(be16(entry_of(faces[k]), 34), 0) << k;
}

TEST_F(VolumeElements, AnIdentifierThatCannotBeMadeStopsTheVolume)
{
    start(0);
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    int32_t out[3] = {};
    EXPECT_EQ(write_volume_catia(in, out), 1001);
    reset_catia_file_faults();
    EXPECT_EQ(out[0], 0);
}

TEST_F(VolumeElements, AFaceNotInTheModelFailsTheVolume)
{
    start(0);
    faces[1] = 0;
    int32_t out[3] = {};
    EXPECT_EQ(write_volume_catia(in, out), 951);
    EXPECT_EQ(out[0], 0);
}

// A body that cannot be built after its volume leaves the volume in the model and in output [0].
TEST_F(VolumeElements, ABodyThatFailsKeepsTheVolumeWritten)
{
    start(2);
    // The volume links faces 0 to 2 and so still succeeds; the missing element is met only when
    // the body is built.
    faces[4] = 0; // a solid copy its writer failed
    int32_t out[3] = {};
    EXPECT_EQ(write_volume_catia(in, out), 951);
    ASSERT_GT(out[0], 0);
    EXPECT_EQ(entry_of(out[0])[4], 7);
    EXPECT_EQ(out[1], 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(be16(entry_of(faces[k]), 34), 1) << "the volume's";
    // faces[3] comes before the missing faces[4], so its zero count shows that uses are not raised
    // while the links are still being gathered.
    EXPECT_EQ(be16(entry_of(faces[3]), 34), 0) << "no body counts it";
}

} // namespace
