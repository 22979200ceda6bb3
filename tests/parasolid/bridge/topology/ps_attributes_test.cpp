// Attributes written to kernel entities: the types found or defined, a face's colour,
// translucency, he_id and moniker, a body's GUID table, and their failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/topology_records.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/windows/uuid.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/breps/closed_breps.h"

namespace {

// Checks what the bridge attaches to kernel entities, by running it on a cube and reading the
// calls back from the kernel's journal. Each test starts with the cube, its kernel topology and no
// attribute types known. define_ps_attribute_types has to run before anything is attached, because
// a type whose tag is 0 is skipped without an error. Every look at the journal covers just the
// calls since the last look, so the tests look once to drop old calls and then identify the new
// ones by their position. Injected faults lead into the failure paths.
class Ps_Attributes : public Bridge_Test {
protected:
    void SetUp() override
    {
        // The base part goes first, because creating the topology needs a running kernel session.
        Bridge_Test::SetUp();
        // The type tags are kept outside the fixture and would otherwise carry over from an
        // earlier test.
        reset_ps_attribute_types();
        ASSERT_EQ(closed_breps::build_cube(1.0, &cube), 0);
        ASSERT_EQ(create_ps_topology(&cube.block, 0, &topology), 0);
        // Drops the calls made while building the cube, so that a test's first look shows its own.
        journal();
    }
    void TearDown() override
    {
        // The UUID source is shared by all tests, so failing_uuid must not stay in place after its
        // own.
        set_moniker_uuid_source(nullptr);
        reset_ps_attribute_types();
        free_ps_topology(&topology);
        Bridge_Test::TearDown();
    }
    int face_id(int i) const { return cube.face_ids[i]; }
    // One array holds all tags: the body at 0, the faces from first_face, the edges from
    // first_edge. The result belongs to face_id(i) only while the topology lists faces in the
    // order of cube.face_ids.
    int face_tag(int i) const { return topology.tags[topology.first_face + i]; }
    // The CREATT calls of the journal since the last look.
    std::vector<std::string> attached() { return calls_of(journal(), "CREATT"); }
    brep_fixtures::Brep_Model cube;
    Ps_Topology topology;
};

TEST_F(Ps_Attributes, TypesAreFoundOrDefinedWithTheirKeyedLists)
{
    EXPECT_EQ(define_ps_attribute_types(), 0);
    // A reference to the live record, so it shows whatever a later definition pass writes.
    const Ps_Attribute_Types& t = ps_attribute_types();
    EXPECT_NE(t.colour, 0);
    EXPECT_NE(t.translucency, 0);
    EXPECT_NE(t.he_id, 0);
    EXPECT_NE(t.body_id, 0);
    EXPECT_NE(t.guid_table, 0);
    EXPECT_NE(t.moniker_data, 0);
    const std::vector<std::string> defined = calls_of(journal(), "CRATDF");
    ASSERT_EQ(defined.size(), 4u); // the system types are only looked up
    for (const std::string& line : defined)
        EXPECT_EQ(input_of(line, "keys"), (std::vector<double>{14203, 14201, 14202}));
    EXPECT_TRUE(has(defined[0], "KWL/HE_ID")) << defined[0];
    // a second body finds them all and defines nothing
    const Ps_Attribute_Types first = t;
    define_ps_attribute_types();
    EXPECT_TRUE(calls_of(journal(), "CRATDF").empty());
    EXPECT_EQ(ps_attribute_types().he_id, first.he_id);
    EXPECT_EQ(ps_attribute_types().moniker_data, first.moniker_data);
}

TEST_F(Ps_Attributes, ASessionWithoutTheColourTypeNeverDefinesIt)
{
    // This ends the session in which the fixture's topology was made. Its tags mean nothing in the
    // next session, so this test attaches nothing.
    kernel_stop();
    Kernel_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    options.no_system_attributes = true;
    ASSERT_EQ(kernel_start(&options), 0);
    const std::string log = log_of([] { define_ps_attribute_types(); });
    // The 0 is the kernel's own code: the lookup went through but found no such type, so the tag
    // stays 0.
    EXPECT_TRUE(has(log, "Error 0 attempting to get COLOUR attribute tag\n")) << log;
    EXPECT_TRUE(has(log, "Error 0 attempting to get TRANSLUCENCY attribute tag\n")) << log;
    EXPECT_EQ(ps_attribute_types().colour, 0);
    for (const std::string& line : calls_of(journal(), "CRATDF"))
        EXPECT_FALSE(has(line, "SDL/TYSA")) << line;
}

// The type tags of a session that ended name nothing in the next one: they are forgotten and
// found again, so a face of the new session gets its colour (a stale tag: CREATT refuses it).
TEST_F(Ps_Attributes, ANewKernelSessionFindsItsOwnTypes)
{
    define_ps_attribute_types();
    ASSERT_NE(ps_attribute_types().guid_table, 0);
    // Freed while its own session still runs, because its tags name nothing after kernel_stop.
    free_ps_topology(&topology);
    kernel_stop();
    Kernel_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    ASSERT_EQ(kernel_start(&options), 0);
    ASSERT_EQ(create_ps_topology(&cube.block, 0, &topology), 0);
    // No definition pass has run in this session yet, so a tag other than 0 here could only be a
    // stale one.
    EXPECT_EQ(ps_attribute_types().guid_table, 0);
    EXPECT_EQ(ps_attribute_types().colour, 0);
    journal();
    define_ps_attribute_types();
    EXPECT_EQ(calls_of(journal(), "CRATDF").size(), 4u);
    add_colour_attribute(cube.slots(), face_id(0), GCO_COLOUR_SOURCE_RGB, 0xFF7F00);
    EXPECT_EQ(attach_ps_attributes(&cube.block, face_id(0), face_tag(0)), 0);
    EXPECT_EQ(attach_ps_attributes(&cube.block, 0, topology.tags[0]), 0); // the body's GUID table
}

TEST_F(Ps_Attributes, AFaceGetsItsColourTranslucencyHeIdAndMoniker)
{
    define_ps_attribute_types();
    journal();
    GCO_Data* slots = cube.slots();
    add_colour_attribute(slots, face_id(0), GCO_COLOUR_SOURCE_RGB, 0xFF7F00);
    add_material_property_attribute(slots, face_id(0), 100, 0.25, 6, 'k');
    const GCO_Face* face = cube.rec<GCO_Face>(face_id(0));
    // Takes the surface's he_id away to force the fallback for the moniker.
    slots[face->surfid].he_id = -1;
    EXPECT_EQ(attach_ps_attributes(&cube.block, face_id(0), face_tag(0)), 0);
    // The checks below rely on the order of attachment: colour, translucency, he_id, moniker.
    const std::vector<std::string> calls = attached();
    ASSERT_EQ(calls.size(), 4u);
    // Each colour byte is divided by 255: 0xFF7F00 splits into 255, 127 and 0, giving 1, 127/255
    // and 0.
    expect_near(input_of(calls[0], "reals"), {1.0, 127.0 / 255.0, 0.0});
    // The kernel receives one minus the stored value: 0.25 becomes 0.75.
    expect_near(input_of(calls[1], "reals"), {0.75});
    EXPECT_EQ(input_of(calls[2], "ints"), std::vector<double>{double(slots[face_id(0)].he_id)});
    // the surface's he_id is -1: its gco id is the moniker
    EXPECT_EQ(input_of(calls[3], "ints"), (std::vector<double>{0, double(face->surfid)}));
    EXPECT_EQ(input_of(calls[3], "lengths"), std::vector<double>{0});
    // with face_monikers the face's own he_id
    surface_monikers = 0;
    // The colour and the material property are still on the face, so four calls are made again and
    // the moniker is still at index 3.
    attach_ps_attributes(&cube.block, face_id(0), face_tag(0));
    EXPECT_EQ(input_of(attached()[3], "ints"),
              (std::vector<double>{0, double(slots[face_id(0)].he_id)}));
}

TEST_F(Ps_Attributes, OnlyRgbColourKindsAreAttached)
{
    define_ps_attribute_types();
    journal();
    // The he_id and the moniker make two calls for each kind, and a third call is the colour. This
    // face has no material property, so no translucency is attached.
    for (const auto& [kind, count] :
         std::vector<std::pair<int, size_t>>{{9, 3}, {100, 3}, {5, 2}, {0, 2}}) {
        set_colour_attribute(cube.slots(), face_id(1), kind, 0x102030);
        attach_ps_attributes(&cube.block, face_id(1), face_tag(1));
        EXPECT_EQ(attached().size(), count) << kind;
    }
}

TEST_F(Ps_Attributes, EdgesAndVerticesGetTheirHeIdAndOtherTypesNothing)
{
    define_ps_attribute_types();
    journal();
    ps_kwl_debug = 1;
    const int edge = topology.edge_ids[0], tag = topology.tags[topology.first_edge];
    cube.slots()[edge].he_id = 4711;
    const std::string log = log_of([&] { attach_ps_attributes(&cube.block, edge, tag); });
    std::vector<std::string> calls = attached();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(input_of(calls[0], "ints"), std::vector<double>{4711});
    EXPECT_TRUE(has(log, "<ATTR> - entity (gco_id " + std::to_string(edge) +
                             "), he_id (4711) attribute attached to PS tag " + std::to_string(tag) +
                             "\n"))
        << log;
    const GCO_Face* face = cube.rec<GCO_Face>(face_id(0));
    // A surface id given with a valid face tag, and an id that names no entity of the cube, both
    // return 0: having nothing to attach is not a failure.
    EXPECT_EQ(attach_ps_attributes(&cube.block, face->surfid, face_tag(0)), 0);
    EXPECT_EQ(attach_ps_attributes(&cube.block, 9999, face_tag(0)), 0);
    EXPECT_TRUE(attached().empty());
}

int failing_uuid(Platform_Uuid*)
{
    // This code, 5 on Linux, is the number shown in the error line of the log.
    return EIO;
}

TEST_F(Ps_Attributes, ABodyGetsAGuidTableAndTheFixedTextWhenNoUuidCanBeMade)
{
    define_ps_attribute_types();
    journal();
    // Id 0 is the brep itself, which goes with the body's tag at index 0.
    EXPECT_EQ(attach_ps_attributes(&cube.block, 0, topology.tags[0]), 0);
    std::vector<std::string> calls = attached();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(input_of(calls[0], "ints"), std::vector<double>{0});
    // Two texts are stored back to back and separated by their lengths: 38 is a 36-character UUID
    // with its two braces, and 27 is the fixed text that follows.
    EXPECT_EQ(input_of(calls[0], "lengths"), (std::vector<double>{38, 27}));
    EXPECT_TRUE(has(calls[0], "}Quillon Solutions Vextorian")) << calls[0];
    set_moniker_uuid_source(failing_uuid);
    // A failed source does not stop the attachment. The table is written with a constant UUID, so
    // bodies attached in this state all carry the same one.
    const std::string log = log_of([&] { attach_ps_attributes(&cube.block, 0, topology.tags[0]); });
    EXPECT_TRUE(has(log, "ERROR : 5 generating UUID for monikers\n")) << log;
    EXPECT_TRUE(has(attached()[0], "{5f0c2a7e-91d4-4b3a-8e6f-2c7d1a9b0e34}Quillon")) << log;
}

TEST_F(Ps_Attributes, NewUuidsAreRandomVersionFourTexts)
{
    char* a = create_moniker_uuid();
    char* b = create_moniker_uuid();
    // 32 hex digits and four hyphens make 36. Index 14 holds the version digit. Index 19 holds the
    // variant, whose top two bits are 10, which leaves 8, 9, a or b.
    ASSERT_EQ(std::strlen(a), 36u);
    EXPECT_STRNE(a, b);
    EXPECT_EQ(a[8], '-');
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(std::strchr("89ab", a[19]), nullptr) << a;
    // The caller owns each text and releases it with free, so it has to come from malloc or its
    // kin, not from new.
    std::free(a);
    std::free(b);
}

TEST_F(Ps_Attributes, EveryFaceOfABodyGetsItsOwnTagAsMoniker)
{
    EXPECT_EQ(attach_moniker_attributes(topology.tags[0]), 0); // no types yet: nothing
    EXPECT_TRUE(attached().empty());
    define_ps_attribute_types();
    journal();
    EXPECT_EQ(attach_moniker_attributes(topology.tags[0]), 0);
    const std::vector<std::string> calls = attached();
    ASSERT_EQ(calls.size(), 7u); // six faces and the body's GUID table
    for (int i = 0; i < 6; ++i) {
        // The moniker is compared with the entity of the same call, so the order of the faces does
        // not matter, only that the body's table comes after them.
        const double tag = input_of(calls[i], "entity").at(0);
        EXPECT_EQ(input_of(calls[i], "ints"), (std::vector<double>{0, tag}));
    }
    ASSERT_EQ(kernel_inject_faults("PK_BODY_ask_shells=ifail:13@1"), 0);
    // Failing to list the shells returns -1 rather than the kernel's 13, whereas a refused
    // attachment returns the kernel's code.
    const std::string log =
        log_of([&] { EXPECT_EQ(attach_moniker_attributes(topology.tags[0]), -1); });
    EXPECT_TRUE(
        has(log, "Failed to retrieve shells for body " + std::to_string(topology.tags[0]) + ".\n"))
        << log;
}

TEST_F(Ps_Attributes, FailuresAreReportedAndTheTypeLeftOff)
{
    // The fault hits the first definition only, and KWL/HE_ID is the first type to be defined.
    ASSERT_EQ(kernel_inject_faults("CRATDF=ifail:96@1"), 0);
    const std::string log = log_of([] { define_ps_attribute_types(); });
    EXPECT_TRUE(has(log, "Error 96 creating attr type def for KWL/HE_ID \n")) << log;
    EXPECT_TRUE(has(log, "<ATTR> - NOTE. Face/Edge KWL/HE_ID attributes will NOT be stored\n"))
        << log;
    EXPECT_EQ(ps_attribute_types().he_id, 0);
    journal();
    const int edge = topology.edge_ids[0];
    // Without its type the he_id is passed over, and the call still counts as a success.
    EXPECT_EQ(attach_ps_attributes(&cube.block, edge, topology.tags[topology.first_edge]), 0);
    EXPECT_TRUE(attached().empty());
    // the next body tries again
    define_ps_attribute_types();
    // The fault is used up by now. A type left at 0 is tried again in the next pass, not
    // remembered as failed.
    EXPECT_NE(ps_attribute_types().he_id, 0);
    ASSERT_EQ(kernel_inject_faults("CREATT=ifail:103@1"), 0);
    int code = 0;
    const std::string failed = log_of([&] {
        code = attach_ps_attributes(&cube.block, edge, topology.tags[topology.first_edge]);
    });
    EXPECT_EQ(code, 103);
    EXPECT_TRUE(has(failed, "Error 103 attaching KWL/HE_ID attribute\n")) << failed;
}

TEST_F(Ps_Attributes, DebugNotesAndAttachmentFailuresOfAFace)
{
    define_ps_attribute_types();
    ps_kwl_debug = 1;
    GCO_Data* slots = cube.slots();
    add_colour_attribute(slots, face_id(2), GCO_COLOUR_SOURCE_RGB, 0x0A141E);
    add_material_property_attribute(slots, face_id(2), 100, 0.5, 6, 'k');
    const std::string log =
        log_of([&] { attach_ps_attributes(&cube.block, face_id(2), face_tag(2)); });
    const std::string ids = "(gco_id " + std::to_string(face_id(2)) + "), he_id " +
                            std::to_string(slots[face_id(2)].he_id);
    EXPECT_TRUE(has(log, ">> DIAGS >> Face " + ids + " has colour attributes attached\n")) << log;
    // The log shows the bytes themselves, 0x0A, 0x14 and 0x1E, not the fractions that the kernel
    // receives.
    EXPECT_TRUE(has(log, ">> DIAGS >>   RGB values 10 20 30\n")) << log;
    EXPECT_TRUE(
        has(log, ">> DIAGS >> Face " + ids + " has translucency (0.500000) attribute attached\n"))
        << log;
    // every attachment refused: each told, the last code returned
    ASSERT_EQ(kernel_inject_faults("CREATT=ifail:103@1+"), 0);
    int code = 0;
    const std::string failed =
        log_of([&] { code = attach_ps_attributes(&cube.block, face_id(2), face_tag(2)); });
    EXPECT_EQ(code, 103);
    // the colour and the translucency are both told as the colour
    const std::string colour = "Error 103 attaching face colour attribute\n";
    ASSERT_TRUE(has(failed, colour)) << failed;
    // Different first and last positions prove that the line occurs at least twice.
    EXPECT_NE(failed.find(colour), failed.rfind(colour)) << failed;
    EXPECT_TRUE(has(failed, "Error 103 attaching KWL/HE_ID attribute\n")) << failed;
    EXPECT_TRUE(has(failed, "Error 103 attaching face MONIKER/MONIKER_DATA_ATTRIB attribute\n"))
        << failed;
    const std::string body =
        log_of([&] { EXPECT_EQ(attach_moniker_attributes(topology.tags[0]), 103); });
    EXPECT_TRUE(has(body, "Error 103 attaching body MONIKER/GUID_TABLE_ATTRIB attribute\n"))
        << body;
}

} // namespace
