// Faces read alone as open solids: a cube's face with its edges and vertices claimed, a cube's
// shell face by face, and no room for the open solid's slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/topology_records.h"
#include "parasolid/readback/rd_single_face.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/settings.h"
#include "tests/parasolid/readback/readback_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"

namespace {

// Reads faces of a cuboid without a body around them, one at a time as open solids or a shell's
// faces together, and checks who owns what afterwards. The calls work on block and move next past
// what they keep, so slots is fetched again from the block before the records are looked at. The
// failure tests first read with plenty of room to learn how many slots are needed, then repeat the
// read near the end of the block. What a failed read took must be empty again from next onwards.
class Single_Faces : public Readback_Test {
protected:
    kernel_bodies::Built cube()
    {
        return kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 0.001, 0.002, 0.003));
    }
    int shell_of(int face)
    {
        int list = 0, count = 0, ifail = 0, shell = 0, one = 1;
        const int cls = KI_class_shell;
        IDCOEN(&face, &cls, &list, &count, &ifail);
        GTTGLI(&list, &one, &one, &shell, &ifail);
        return shell;
    }
};

TEST_F(Single_Faces, AFaceReadAloneBecomesAnOpenSolidThatClaimsItsEntities)
{
    const kernel_bodies::Built b = cube();
    // Starting at 2 shows that the reader counts from next and not from slot 0. The face's
    // entities follow from slot 2, and the open solid comes last, at next - 1.
    next = 2;
    std::string log = log_of([&] { EXPECT_EQ(read_ps_single_face(b.faces[0], &block, &next), 0); });
    ASSERT_NE(type_of(next - 1), 0) << log;
    slots = block.gco_data;
    const int solid = next - 1;
    ASSERT_EQ(type_of(solid), GCO_OPEN_SOLID);
    // The solid bears the identifier of the kernel face it was made from, since no kernel body was
    // read for it.
    EXPECT_EQ(slots[solid].he_id, ps_identifier_of(b.faces[0]));
    const GCO_Brep* brep = rec<GCO_Brep>(solid);
    EXPECT_EQ(brep->complet, 1);
    ASSERT_EQ(brep->nshells, 1);
    ASSERT_EQ(brep->nfaces[0], 1);
    const int face = brep->faceid[0];
    EXPECT_EQ(rec<GCO_Face>(face)->solid, solid);
    int edges = 0;
    for (int id = 2; id < solid; ++id) {
        if (type_of(id) == GCO_VERTEX) {
            EXPECT_EQ(rec<GCO_Vertex>(id)->solid, solid);
        }
        if (type_of(id) == GCO_EDGE) {
            ++edges;
            EXPECT_EQ(slots[rec<GCO_Edge>(id)->curvid].header->usage, 'g');
        }
    }
    EXPECT_EQ(edges, 4);
    EXPECT_EQ(slots[rec<GCO_Face>(face)->surfid].header->usage, 'g');
}

TEST_F(Single_Faces, AShellReadFaceByFaceGivesAnOpenSolidPerFace)
{
    const kernel_bodies::Built b = cube();
    // Every face gets a solid of its own here, so six solids are expected, where RD_shell below
    // gives faces that share edges and vertices.
    ASSERT_EQ(RD_shell_faces(shell_of(b.faces[0]), &block, &next), 0);
    slots = block.gco_data;
    int solids = 0;
    for (int id = 0; id < next; ++id) solids += type_of(id) == GCO_OPEN_SOLID;
    EXPECT_EQ(solids, 6);
}

TEST_F(Single_Faces, NoRoomForTheOpenSolidFreesTheFacesSlots)
{
    const kernel_bodies::Built b = cube();
    ASSERT_EQ(read_ps_single_face(b.faces[0], &block, &next), 0);
    const int needed = next; // the face's slots and the open solid
    // the face's slots end at the block's last slot: none left for the open solid
    const int start = block.max_ents - (needed - 1);
    // Keeps the second read clear of the first one's slots, so the emptiness check below looks at
    // the failed read alone.
    ASSERT_GT(start, needed);
    next = start;
    const std::string log =
        log_of([&] { EXPECT_EQ(read_ps_single_face(b.faces[0], &block, &next), -1); });
    slots = block.gco_data;
    EXPECT_EQ(next, start);
    EXPECT_TRUE(has(log, "Error in entity input")) << log;
    for (int id = start; id < block.max_ents; ++id) EXPECT_EQ(slots[id].header, nullptr) << id;
}

// Every vertex lists only live edges: a failed attempt left no edge on an older vertex.
void expect_vertex_lists_live(GCO_Data* slots, int end)
{
    for (int id = 0; id < end; ++id) {
        if (slots[id].header == nullptr || slots[id].header->entity_type != GCO_VERTEX) continue;
        const GCO_Vertex* v = static_cast<const GCO_Vertex*>(slots[id].entity);
        for (int k = 0; k < v->ncurves; ++k) {
            const int e = v->edgelist[k];
            // The range test comes first so that a bad number is never used as an index. A slot
            // that has been emptied, or used again for something other than an edge, fails as
            // well.
            ASSERT_TRUE(e >= 0 && e < end && slots[e].header != nullptr &&
                        slots[e].header->entity_type == GCO_EDGE)
                << "vertex " << id << " lists " << e;
        }
    }
}

TEST_F(Single_Faces, AShellReadTogetherSharesEdgesAndVertices)
{
    const kernel_bodies::Built b = cube();
    // Going in, count is the room in ids and kinds; coming out, it is the number of faces read. It
    // has to be set again before another call.
    int count = 6, ids[6] = {}, kinds[6] = {};
    ASSERT_EQ(RD_shell(shell_of(b.faces[0]), &block, &next, &count, ids, kinds), 0);
    slots = block.gco_data;
    EXPECT_EQ(count, 6);
    int vertices = 0, edges = 0;
    for (int id = 0; id < next; ++id) {
        vertices += type_of(id) == GCO_VERTEX;
        edges += type_of(id) == GCO_EDGE;
    }
    EXPECT_EQ(vertices, 8);
    EXPECT_EQ(edges, 12);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(type_of(ids[k]), GCO_FACE);
        EXPECT_EQ(kinds[k], KI_surface_plane);
    }
    expect_vertex_lists_live(slots, next);
}

TEST_F(Single_Faces, AFaceThatFailsInAShellTakesBackItsSlotsAndItsEdgesFromOlderVertices)
{
    const kernel_bodies::Built b = cube();
    int count = 6, ids[6] = {}, kinds[6] = {};
    ASSERT_EQ(RD_shell(shell_of(b.faces[0]), &block, &next, &count, ids, kinds), 0);
    const int whole = next;
    // the same shell again at the block's end, with room for only part of it
    const int start = block.max_ents - (whole - 6);
    ASSERT_GT(start, whole);
    next = start;
    count = 6;
    int result = 0;
    const std::string log =
        log_of([&] { result = RD_shell(shell_of(b.faces[0]), &block, &next, &count, ids, kinds); });
    slots = block.gco_data;
    EXPECT_LT(result, 0);
    // The faces read before the failure are kept and counted, so the result is negative although
    // count is above zero.
    EXPECT_GT(count, 0);
    EXPECT_LT(count, 6);
    EXPECT_TRUE(has(log, "Error in entity input")) << log;
    EXPECT_TRUE(has(log, "Error in creating single face")) << log;
    // From next on nothing may be left of the failed face. Its edges may also have been entered on
    // vertices of faces that were kept, and the last check makes sure those entries are gone too.
    for (int id = next; id < block.max_ents; ++id) EXPECT_EQ(slots[id].header, nullptr) << id;
    expect_vertex_lists_live(slots, next);
}

} // namespace
