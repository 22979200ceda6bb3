// The solid writer over a cube of six plane faces: the volume of the plain
// mode, the solid element over volume and bodies in the solide modes, the
// fall-backs (a skin after a failed face, separate faces with split_brep, no
// volume), hiding, the regrouping into shells and the surface-check line.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>

#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/solids/bodies/solid_elements.h"
#include "catia4/write/solids/bodies/solid_writer.h"
#include "catia4/write/write_keywords.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/topology_records.h"
#include "runtime/settings.h"
#include "tests/catia4/write/elements/element_test_support.h"
#include "tests/catia4/write/solids/bodies/fixed_clock.h"
#include "tests/support/breps/closed_breps.h"

namespace {

using namespace element_test;

constexpr int FACE_IDENT_BYTES = 256;
// Values of byte 4 of an Index entry. Bodies and result nodes share 254 and are told apart by byte
// 5, which is 0 for a body.
constexpr int FACE_ENTRY = 6, SKIN_ENTRY = 13, SOLID_ENTRY = 17, VOLUME_ENTRY = 7, NODE_ENTRY = 254;

// The elements written, by the type and secondary type of their entries.
struct Written {
    // Element numbers in the order of writing, so back() is the newest.
    std::vector<int32_t> faces, skins, solids, volumes, bodies, nodes;
};

// A solid is written once into a model: the face writer keeps on its edges
// what it wrote for them, so each write takes a cube of its own.
struct Cube {
    std::unique_ptr<brep_fixtures::Brep_Model> model;
    Cube() { rebuild(); }
    // Replaces the whole model, so record pointers taken from the old cube are dead afterwards and
    // have to be fetched again.
    void rebuild()
    {
        model = std::make_unique<brep_fixtures::Brep_Model>();
        EXPECT_EQ(closed_breps::build_cube(10.0, model.get()), 0);
    }
    GCO_Block* block() { return &model->block; }
    int solid_id() const { return model->solid_id; }
    const std::vector<int>& face_ids() const { return model->face_ids; }
    template <typename T>
    T* rec(int id)
    {
        return model->rec<T>(id);
    }
};

// write runs the solid writer over the current cube, and written scans the open model for what
// came of it. The model gathers everything written since it was opened, so tests that write more
// than once compare with an earlier scan or take the last element of a list.
class SolidWriter : public ElementTest {
protected:
    Cube cube;
    Fixed_Clock clock;
    void SetUp() override
    {
        ElementTest::SetUp();
        reset_catia_write_settings();
        open();
        // The messages name source identifiers by the program's label.
        std::snprintf(source_id_label, sizeof source_id_label, "%s", "NX id");
    }
    void TearDown() override
    {
        // The run environment, the settings, the debug level and the label are global. Tests
        // change them freely and rely on this to put them back.
        catia_write_run_environment = Catia_Write_Run_Environment{};
        reset_catia_write_settings();
        debug_level = 0;
        source_id_label[0] = '\0';
        ElementTest::TearDown();
    }
    int write(int32_t* element)
    {
        return WR_solide_CATIA(0, cube.block(), cube.solid_id(), element);
    }
    GCO_Brep* brep() { return cube.rec<GCO_Brep>(cube.solid_id()); }
    static Written written()
    {
        Written w;
        // Elements are numbered from 1, and each step adds the record's length in 8-byte units, so
        // the walk goes from one record start to the next. An empty record gives no length to step
        // by and ends it.
        for (int32_t e = 1; e < catia_output_model.t3_counter;) {
            const Bytes r = record_at(e);
            if (r.empty()) break;
            const Bytes x = entry_of(e);
            // Byte 5 is read below, so an entry needs at least 6 bytes.
            if (x.size() > 5) {
                if (x[4] == FACE_ENTRY) w.faces.push_back(e);
                if (x[4] == SKIN_ENTRY) w.skins.push_back(e);
                if (x[4] == SOLID_ENTRY) w.solids.push_back(e);
                if (x[4] == VOLUME_ENTRY) w.volumes.push_back(e);
                if (x[4] == NODE_ENTRY && x[5] == 0) w.bodies.push_back(e);
                if (x[4] == NODE_ENTRY && x[5] != 0) w.nodes.push_back(e);
            }
            e += static_cast<int32_t>(be32(r, 4));
        }
        return w;
    }
    // Either of the two bits is enough for the element to count as shown.
    static bool shown(int32_t element) { return (entry_of(element)[12] & 0x44) != 0; }
    std::string log_text() { return quillon_test::read_from_start(log); }
    const int* face_row() const
    {
        return catia_write_settings.visu_settings_table[CATIA_VISU_STDFACE].options;
    }
    // The three STDFACE options that tests compare before and after a write. They belong to the
    // global settings and have to come back as they were, after a failed face or volume too.
    std::vector<int> face_display() const
    {
        return {face_row()[CATIA_VISU_DISPMODE], face_row()[CATIA_VISU_BOUNDSHO],
                face_row()[CATIA_VISU_ISOSHO]};
    }
};

TEST_F(SolidWriter, ThePlainModeWritesOneVolumeOverTheSixFaces)
{
    const std::vector<int> display = face_display();
    int32_t element = 0;
    ASSERT_EQ(write(&element), 0) << log_text();
    const Written w = written();
    ASSERT_EQ(w.volumes.size(), 1u);
    EXPECT_EQ(element, w.volumes[0]);
    EXPECT_TRUE(w.solids.empty());
    EXPECT_TRUE(w.bodies.empty());
    EXPECT_EQ(w.faces.size(), 6u);
    const Bytes e = entry_of(element);
    EXPECT_EQ(be16(e, 32), 6);
    EXPECT_TRUE(shown(element));
    // The volume links its faces by bare address, so its words can be compared with the first word
    // of each face record. The set makes the order irrelevant.
    std::set<uint32_t> linked;
    for (int k = 0; k < 6; ++k) linked.insert(be32(e, 40 + 4 * k));
    for (int32_t f : w.faces) {
        EXPECT_EQ(linked.count(be32(record_at(f), 0)), 1u) << f;
        EXPECT_EQ(be16(entry_of(f), 34), 1) << f;
    }
    EXPECT_EQ(catia_solid_box().min[0], 0.0);
    EXPECT_EQ(catia_solid_box().max[2], 10.0);
    EXPECT_EQ(face_display(), display) << "STDFACE put back";
    EXPECT_EQ(catia_write_settings.solid_mode, 0);
    const std::string log = log_text();
    EXPECT_NE(log.find("gco id " + std::to_string(cube.face_ids()[0]) + " NX id " +
                       std::to_string(cube.face_ids()[0]) + " catia id "),
              std::string::npos);
    EXPECT_NE(log.find("ident *FAC1    ent type face\n"), std::string::npos);
}

TEST_F(SolidWriter, SolidvAddsABodyAndTheSolidElementAndArmsTheModeAgain)
{
    catia_write_settings.solid_mode = CATIA_SOLID_MODE_SOLIDV;
    int32_t element = 0;
    ASSERT_EQ(write(&element), 0) << log_text();
    // The mode has to survive the write, or the next solid would get no solid element.
    EXPECT_EQ(catia_write_settings.solid_mode, CATIA_SOLID_MODE_SOLIDV);
    const Written w = written();
    ASSERT_EQ(w.solids.size(), 1u);
    EXPECT_EQ(element, w.solids[0]);
    ASSERT_EQ(w.volumes.size(), 1u);
    EXPECT_FALSE(shown(w.volumes[0])) << "the volume of a solid is hidden";
    ASSERT_EQ(w.bodies.size(), 1u);
    EXPECT_EQ(be16(entry_of(w.bodies[0]), 32), 8) << "itself twice, then the six solid copies";
    EXPECT_EQ(w.faces.size(), 12u) << "each face and its solid copy";
    EXPECT_EQ(text(record_at(element), 24, 8), "*SOL1   ");
}

TEST_F(SolidWriter, SolideWritesTwoBodiesOverTheSameFacesAndNoVolume)
{
    catia_write_settings.solid_mode = CATIA_SOLID_MODE_SOLIDE;
    int32_t element = 0;
    ASSERT_EQ(write(&element), 0) << log_text();
    EXPECT_EQ(catia_write_settings.solid_mode, CATIA_SOLID_MODE_SOLIDE);
    const Written w = written();
    EXPECT_TRUE(w.volumes.empty());
    ASSERT_EQ(w.solids.size(), 1u);
    EXPECT_EQ(element, w.solids[0]);
    ASSERT_EQ(w.bodies.size(), 2u);
    const Bytes b1 = entry_of(w.bodies[0]), b2 = entry_of(w.bodies[1]);
    // Words 0 and 1 link a body to itself, so the faces take words 2 to 7, at bytes 48 to 68 of
    // the entry.
    for (int k = 2; k < 8; ++k) {
        EXPECT_EQ(be32(b1, 40 + 4 * k), be32(b2, 40 + 4 * k)) << k;
        // The low 24 bits are the address without the kind byte. entry_at takes such an address,
        // while entry_of takes an element number.
        const int32_t copy = static_cast<int32_t>(be32(b1, 40 + 4 * k) & 0xFFFFFF);
        EXPECT_EQ(be16(entry_at(copy), 34), 2) << "counted by both bodies";
    }
    EXPECT_EQ(w.faces.size(), 6u) << "solid copies only";
}

TEST_F(SolidWriter, AHiddenSolidHidesSolidVolumeAndFirstBody)
{
    struct Case {
        int mode;
        bool solid;
    } cases[] = {{CATIA_SOLID_MODE_SOLIDV, true}, {CATIA_SOLID_MODE_OFF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        cube.rebuild();
        // Both passes write into one model, so the number of solids is compared with the one
        // before this pass.
        const Written before = written();
        catia_write_settings.solid_mode = c.mode;
        cube.block()->gco_data[cube.solid_id()].header->visible = 'n';
        int32_t element = 0;
        ASSERT_EQ(write(&element), 0) << log_text();
        const Written w = written();
        // In the plain mode the element is the volume itself, so this check and the next look at
        // the same entry.
        EXPECT_FALSE(shown(element));
        EXPECT_FALSE(shown(w.volumes.back()));
        if (c.solid) {
            EXPECT_FALSE(shown(w.bodies.back()));
        }
        EXPECT_EQ(w.solids.size() - before.solids.size(), c.solid ? 1u : 0u);
    }
}

TEST_F(SolidWriter, AFailedFaceMakesASkinOfTheOthers)
{
    const std::vector<int> display = face_display();
    // The id names an existing record of the wrong kind, so this face has nothing to lie on and
    // fails, while the other five can still be written.
    cube.rec<GCO_Face>(cube.face_ids()[2])->surfid = cube.face_ids()[0]; // no surface
    int32_t element = 99;
    EXPECT_EQ(write(&element), CATIA_SOLID_AS_SKIN);
    // The number of the skin is not handed out: the caller's variable keeps its value, and the
    // status alone tells of the fall-back.
    EXPECT_EQ(element, 99);
    const Written w = written();
    EXPECT_TRUE(w.volumes.empty());
    ASSERT_EQ(w.skins.size(), 1u);
    EXPECT_EQ(be16(entry_of(w.skins[0]), 32), 5);
    const std::string log = log_text();
    EXPECT_NE(log.find("Error creating subordinate face NX id " +
                       std::to_string(cube.face_ids()[2]) + "\n"),
              std::string::npos);
    EXPECT_NE(log.find("Error creating volume due to earlier problems with 1 subordinate faces\n"),
              std::string::npos);
    EXPECT_NE(log.find("      Created as skin instead\n"), std::string::npos);
    EXPECT_EQ(face_display(), display);
}

// The fall-back skin that cannot be written is not announced; the result is -5 all the same.
TEST_F(SolidWriter, AFallBackSkinThatCannotBeWrittenIsNotAnnounced)
{
    // The last allocation of a solid with a failed face is the skin's Index entry.
    cube.rec<GCO_Face>(cube.face_ids()[2])->surfid = cube.face_ids()[0];
    // A first run on an equally broken cube counts the allocations, so that the second can fail
    // exactly the last one. The count is cleared just before the write and read before the model
    // is closed, which keeps it to the writer's own allocations.
    reset_catia_file_faults();
    int32_t element = 0;
    ASSERT_EQ(write(&element), CATIA_SOLID_AS_SKIN);
    ASSERT_EQ(written().skins.size(), 1u);
    const long allocations = catia_file_faults.calls[CATIA_OP_ALLOC];
    ASSERT_EQ(close_model(), 0);
    open();
    // The first write left its marks on the old cube's edges. A new cube with the same face broken
    // makes both runs allocate in the same order.
    cube.rebuild();
    cube.rec<GCO_Face>(cube.face_ids()[2])->surfid = cube.face_ids()[0];
    const std::vector<int> display = face_display();
    // The first run did announce its skin, so its lines have to go before the log is searched.
    clear_log();
    arm_catia_file_fault(CATIA_OP_ALLOC, allocations);
    element = 8;
    EXPECT_EQ(write(&element), CATIA_SOLID_AS_SKIN);
    reset_catia_file_faults();
    EXPECT_EQ(element, 8);
    EXPECT_TRUE(written().skins.empty());
    EXPECT_EQ(written().faces.size(), 5u) << "the written faces stay";
    const std::string log = log_text();
    EXPECT_NE(log.find("earlier problems with 1 subordinate faces\n"), std::string::npos);
    EXPECT_EQ(log.find("Created as skin instead"), std::string::npos);
    EXPECT_EQ(face_display(), display);
}

// With no face written there is nothing to gather: no skin of no faces.
TEST_F(SolidWriter, ASolidWhoseFacesAllFailWritesNoSkin)
{
    for (int id : cube.face_ids()) cube.rec<GCO_Face>(id)->surfid = cube.face_ids()[0];
    int32_t element = 3;
    EXPECT_EQ(write(&element), CATIA_SOLID_AS_SKIN);
    EXPECT_EQ(element, 3);
    const Written w = written();
    EXPECT_TRUE(w.faces.empty());
    EXPECT_TRUE(w.skins.empty());
    // The counter stands at 1 before the first skin, so an unchanged value means that the next
    // skin still gets number 1.
    EXPECT_EQ(catia_output_model.kind_counters[CATIA_SKIN], 1) << "no identifier taken";
    const std::string log = log_text();
    EXPECT_NE(log.find("earlier problems with 6 subordinate faces\n"), std::string::npos);
    EXPECT_EQ(log.find("Created as skin instead"), std::string::npos);
}

TEST_F(SolidWriter, SplitBrepLeavesTheFacesAlone)
{
    catia_write_settings.split_brep = true;
    for (const bool failed : {false, true}) {
        SCOPED_TRACE(failed);
        cube.rebuild();
        const Written before = written();
        if (failed) cube.rec<GCO_Face>(cube.face_ids()[4])->surfid = cube.face_ids()[0];
        int32_t element = 5;
        EXPECT_EQ(write(&element), failed ? CATIA_SOLID_AS_SKIN : 0);
        const Written w = written();
        EXPECT_EQ(w.faces.size() - before.faces.size(), failed ? 5u : 6u);
        EXPECT_TRUE(w.volumes.empty());
        EXPECT_TRUE(w.skins.empty());
        // A successful split sets the element to 0, while a failed face leaves the caller's 5 as
        // it was.
        EXPECT_EQ(element, failed ? 5 : 0) << "no element to give";
    }
}

// Shown members of an unmasked skin class: the faces a split solid leaves.
TEST_F(SolidWriter, SplitFacesOfAnUnmaskedSkinClassAreShown)
{
    catia_write_settings.split_brep = true;
    catia_write_settings.solid_mode = CATIA_SOLID_MODE_SOLIDV;
    catia_write_settings.visu_settings_table[CATIA_VISU_STDSKIN].options[CATIA_VISU_MASK] = 0;
    int32_t element = 0;
    // No volume, so no bodies: the solid element cannot be built and says so.
    EXPECT_EQ(write(&element), 1994);
    EXPECT_EQ(element, 0);
    EXPECT_EQ(catia_write_settings.solid_mode, CATIA_SOLID_MODE_SOLIDV);
    const Written w = written();
    // Faces that carry the solid header colour are passed over; the rule about the skin class is
    // checked on the others.
    for (int32_t f : w.faces)
        if (entry_of(f)[13] != CATIA_SOLID_HEADER_COLOUR) {
            EXPECT_TRUE(shown(f)) << f;
        }
    const std::string log = log_text();
    EXPECT_NE(log.find("Error 1994 creating isolated solid from VOLume\n"), std::string::npos);
    EXPECT_NE(log.find("      VOLume created.\n"), std::string::npos);
}

TEST_F(SolidWriter, AVolumeThatCannotBeBuiltLeavesItsFaces)
{
    // The last allocation of the plain mode is the volume's Index entry.
    reset_catia_file_faults();
    int32_t element = 0;
    ASSERT_EQ(write(&element), 0);
    // The same method as for the skin: count in a run that succeeds, then fail the last allocation
    // in a new model with a new cube.
    const long allocations = catia_file_faults.calls[CATIA_OP_ALLOC];
    ASSERT_EQ(close_model(), 0);
    open();
    cube.rebuild();
    const std::vector<int> display = face_display();
    arm_catia_file_fault(CATIA_OP_ALLOC, allocations);
    element = 7;
    EXPECT_EQ(write(&element), CATIA_SOLID_NO_VOLUME);
    reset_catia_file_faults();
    // The caller's 7 stays, and so do the six faces, which are already in the model when the
    // volume fails.
    EXPECT_EQ(element, 7);
    EXPECT_EQ(written().faces.size(), 6u);
    EXPECT_TRUE(written().volumes.empty());
    EXPECT_NE(log_text().find("Error 3 creating volume from faces\n"), std::string::npos);
    EXPECT_EQ(face_display(), display);
    // The working lists themselves.
    clear_log();
    cube.rebuild();
    // The working lists are allocated first, so this write stops before it comes to a face.
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    EXPECT_EQ(write(&element), CATIA_SOLID_LISTS_FAILED);
    reset_catia_file_faults();
    const std::string log = log_text();
    EXPECT_NE(log.find("Error allocating memory space for Solide generation\n"), std::string::npos);
    EXPECT_NE(log.find("     solid NX id 0\n"), std::string::npos);
    EXPECT_EQ(face_display(), display);
}

TEST_F(SolidWriter, VersionThreeModelsGetNoSolidElement)
{
    // SOLIDE on its own writes two bodies and no volume. In a version 3 model it has to fall back
    // to the volume of the plain mode, and the setting itself stays as it was.
    catia_write_settings.solid_mode = CATIA_SOLID_MODE_SOLIDE;
    catia_write_settings.catia_v3_model = CATIA_V3_MODEL_ON;
    int32_t element = 0;
    ASSERT_EQ(write(&element), 0);
    EXPECT_EQ(catia_write_settings.solid_mode, CATIA_SOLID_MODE_SOLIDE);
    const Written w = written();
    EXPECT_TRUE(w.solids.empty());
    ASSERT_EQ(w.volumes.size(), 1u);
    EXPECT_EQ(element, w.volumes[0]);
    EXPECT_NE(log_text().find("Warning - no solide created for sol 0 as incompatible with V3.2.1 "
                              "model\n"),
              std::string::npos);
}

TEST_F(SolidWriter, SortingRegroupsTheShellsOnlyWhenEveryFaceFindsOne)
{
    catia_write_run_environment.sort_volume = true;
    GCO_Brep* b = brep();
    // The six faces are declared as two shells of 3, although shared edges join them all. Sorting
    // has to find the one shell of 6.
    b->nshells = 2;
    // The array held the count of a single shell, so it has to grow before a second count is
    // stored.
    b->nfaces = static_cast<int32_t*>(std::realloc(b->nfaces, 2 * sizeof(int32_t)));
    b->nfaces[0] = b->nfaces[1] = 3;
    int32_t element = 0;
    ASSERT_EQ(write(&element), 0) << log_text();
    // The regrouping is done in the source record itself, not in a copy.
    EXPECT_EQ(b->nshells, 1);
    EXPECT_EQ(b->nfaces[0], 6);
    const Bytes r = record_at(element);
    const std::vector<Subrecord> subs = subrecords(r);
    // The data of the volume's second sub-record begins with the shell count, followed by the face
    // count of the shell.
    EXPECT_EQ(be16(r, subs[1].data), 1);
    EXPECT_EQ(be16(r, subs[1].data + 2), 6);
    // A face id that names no slot finds no shell: the shells stay.
    cube.rebuild();
    b = brep();
    // The id -1 stops the regrouping and also makes that face fail, hence the skin status. The
    // shell count and its 6 faces must stay, as a regrouping is taken over whole or not at all.
    b->faceid[5] = -1;
    EXPECT_EQ(write(&element), CATIA_SOLID_AS_SKIN);
    EXPECT_EQ(b->nshells, 1);
    EXPECT_EQ(b->nfaces[0], 6);
}

TEST_F(SolidWriter, TheSurfaceCheckFileGetsTheSolidsIdentifier)
{
    for (const bool mainframe : {false, true}) {
        SCOPED_TRACE(mainframe);
        // SetUp has already opened a model; it is closed first so that each pass gets one of its
        // own flavour.
        ASSERT_EQ(close_model(), 0);
        open(mainframe);
        cube.rebuild();
        FILE* check = std::tmpfile();
        catia_write_settings.surf_check_file = check;
        catia_write_settings.solid_mode = CATIA_SOLID_MODE_SOLIDV;
        int32_t element = 0;
        ASSERT_EQ(write(&element), 0);
        // The setting lets go of the stream before it is closed, so that no later write can reach
        // a closed file.
        catia_write_settings.surf_check_file = nullptr;
        const std::string all = quillon_test::read_from_start(check);
        std::fclose(check);
        // With fewer than 6 characters, size() - 6 would wrap round to a huge position and substr
        // would throw.
        ASSERT_GE(all.size(), 6u);
        EXPECT_EQ(all.substr(all.size() - 6), "*SOL1\n") << "in ASCII, its blanks cut";
    }
}

// The colour of each face's COLOUR attribute, when it is an index, goes to the body.
TEST_F(SolidWriter, FaceColourIndexesReachTheBody)
{
    catia_write_settings.solid_mode = CATIA_SOLID_MODE_SOLIDV;
    GCO_Data* slots = cube.block()->gco_data;
    // The two calls differ in the face and in the third argument: 1 goes with a colour index, 2
    // with a colour that is none.
    ASSERT_EQ(add_colour_attribute_k_u(slots, cube.face_ids()[0], 1, 7, 'k'), 0);
    ASSERT_EQ(add_colour_attribute_k_u(slots, cube.face_ids()[1], 2, 7, 'k'), 0);
    int32_t element = 0;
    ASSERT_EQ(write(&element), 0);
    const Bytes body = record_at(written().bodies[0]);
    // Each face has 24 bytes from byte 64 on, so the second starts at 88. The index 7 is stored as
    // 6 with 0x80 before it, while a colour that is no index gives 0x00 and 0xFF.
    EXPECT_EQ(body[64 + 4], 0x80);
    EXPECT_EQ(body[64 + 5], 6);
    EXPECT_EQ(body[64 + 24 + 4], 0x00) << "a colour that is no index";
    EXPECT_EQ(body[64 + 24 + 5], 0xFF);
}

TEST_F(SolidWriter, TheTenThousandthIdentifiersAreSixteenCharacters)
{
    catia_write_settings.solid_mode = CATIA_SOLID_MODE_SOLIDV;
    // Five digits after *SOL or *VOL make 9 characters, one too many for the 8-character field, so
    // both identifiers take 16.
    catia_output_model.kind_counters[CATIA_SOLIDS] = 10000;
    catia_output_model.kind_counters[CATIA_VOLUMES] = 10000;
    int32_t element = 0;
    ASSERT_EQ(write(&element), 0);
    EXPECT_EQ(text(record_at(element), 24, 16), "*SOL10000       ");
    EXPECT_EQ(text(record_at(written().volumes[0]), 24, 16), "*VOL10000       ");
    // Element 0 has no identifier to read back, and that is no failure.
    int length = -1, status = -1;
    // Length, status and text start with values that the call has to replace, so a call that did
    // nothing would be noticed.
    char ident[FACE_IDENT_BYTES] = "x";
    get_element_ident_catia(0, sizeof ident, &length, ident, &status);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(ident, "");
}

TEST_F(SolidWriter, DebugLevelFourTracesTheVolumeLists)
{
    debug_level = 4;
    int32_t element = 0;
    ASSERT_EQ(write(&element), 0);
    const std::string log = log_text();
    EXPECT_NE(log.find("DEBUG in WR_solide_CATIA solid id 0\n"), std::string::npos);
    // The list of face counts is printed with a comma after each entry, the last one included.
    EXPECT_NE(log.find("DEBUG in WR_solide_CATIA nbdom 1 nbfac [6,]\n"), std::string::npos);
    EXPECT_NE(log.find("jfac ["), std::string::npos);
    EXPECT_NE(log.find("Face " + std::to_string(written().faces[0]) + " created\n"),
              std::string::npos);
}

TEST_F(SolidWriter, ARecordThatIsNoSolidIsRefused)
{
    int32_t element = 4;
    // A face id names a record of another kind, and the -3 below names no slot at all; both are
    // refused with the same status.
    EXPECT_EQ(WR_solide_CATIA(0, cube.block(), cube.face_ids()[0], &element),
              CATIA_SOLID_NO_VOLUME);
    EXPECT_EQ(WR_solide_CATIA(0, cube.block(), -3, &element), CATIA_SOLID_NO_VOLUME);
    // A shell needs at least one face. With a count of 0 the solid is refused before a face is
    // written, and the caller's element keeps its 4.
    brep()->nfaces[0] = 0;
    EXPECT_EQ(write(&element), CATIA_SOLID_NO_VOLUME);
    EXPECT_EQ(element, 4);
    EXPECT_NE(log_text().find("Error: solid 0 has no valid shells\n"), std::string::npos);
    EXPECT_TRUE(written().faces.empty());
}

} // namespace
