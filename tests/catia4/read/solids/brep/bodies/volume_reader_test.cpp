// Volumes read face by face into B-rep solids: the faces stitched into one
// edge per curve and one vertex per corner, shells from the face table
// (empty ones dropped), the raw shell data and the extreme-vertex test that
// orient them, and the failures that undo or open a volume.
#include <string>
#include <vector>

#include "catia4/read/solids/brep/bodies/volume_reader.h"
#include "catia4/read/solids/brep/bodies/volume_shell_checks.h"
#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "tests/support/catia4/catia4_solid_test_support.h"

namespace {

// Writes a volume entry that links its faces in list order, with one block holding the shell sizes
// and one orientation per face. The sizes cut the list into consecutive runs, so {0, 6} is an
// empty shell followed by one of all six faces, and callers keep their sum equal to the number of
// faces.
uint32_t volume_of(Catia4Builder& b, const std::vector<uint32_t>& faces,
                   const std::vector<int>& shells, int orientation = 1)
{
    return catia4_add_owner(
        b, 254, 0, faces,
        {{59, catia4_volume_faces(shells, std::vector<int>(faces.size(), orientation))}});
}

} // namespace

TEST_F(Catia4SolidTest, ACubeIsOneShellOfTwelveEdgesAndEightCorners)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const uint32_t volume = volume_of(b, cube_faces(m), {6});
    load(b);
    capture_all();
    // The reader is given the first free slot in next and moves it past the slots it fills.
    int next = block.num_ents;
    const int brep = next;
    const int status = RD_volume_CATIA(1, volume, map.data(), 3, &block, &next);
    // The reader leaves num_ents as it was, so the new slots have to be counted here.
    block.num_ents = next;
    ASSERT_EQ(status, 0) << take_log();
    EXPECT_EQ(type_at(brep), GCO_BREP);
    EXPECT_EQ(map[volume], brep);
    EXPECT_EQ(slot(brep).he_id, static_cast<int>(volume));
    // After a good read the start for the following item is moved behind this volume's slots.
    EXPECT_EQ(reader_state_v4.item_start, next);
    const GCO_Brep* solid = record<GCO_Brep>(brep);
    ASSERT_EQ(solid->nshells, 1);
    EXPECT_EQ(solid->nfaces[0], 6);
    int edges = 0, merged_edges = 0, vertices = 0, merged_vertices = 0;
    for (int id = brep; id < next; ++id) {
        // A slot can keep its type after its entity is gone, so the entity is tested before the
        // record is read and counted.
        if (type_at(id) == GCO_EDGE && slot(id).entity) {
            ++edges;
            EXPECT_EQ(record<GCO_Edge>(id)->nface, 2) << id;
        }
        if (type_at(id) == GCO_VERTEX && slot(id).entity) {
            ++vertices;
            EXPECT_EQ(record<GCO_Vertex>(id)->ncurves, 3) << id;
        }
        // Six faces bring 4 sides and 4 corners each, 24 of both. Sharing leaves 12 edges and 8
        // vertices, so 12 edge slots and 16 vertex slots must carry the merged marks.
        merged_edges += slot(id).he_id == GCO_HE_ID_MERGED_EDGE;
        merged_vertices += slot(id).he_id == GCO_HE_ID_MERGED_VERTEX;
    }
    EXPECT_EQ(edges, 12);
    EXPECT_EQ(merged_edges, 12);
    EXPECT_EQ(vertices, 8);
    EXPECT_EQ(merged_vertices, 16);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(record<GCO_Face>(solid->faceid[i])->dirn, 1);
}

// The check runs before the volume's slots are counted in the block.
TEST_F(Catia4SolidTest, TheSurfaceCheckStoresPointsOnEveryFaceOfTheVolume)
{
    Surface_Check_On on;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const std::vector<uint32_t> faces = cube_faces(m, 10);
    const uint32_t volume = volume_of(b, faces, {6});
    load(b);
    capture_all();
    int next = block.num_ents;
    ASSERT_EQ(RD_volume_CATIA(1, volume, map.data(), 3, &block, &next), 0) << take_log();
    EXPECT_EQ(block.num_ents, 1); // the slots still the caller's to count
    block.num_ents = next;
    const std::string log = take_log();
    EXPECT_EQ(log.find("Error in processing face"), std::string::npos) << log;
    const std::vector<Frame> frames = unit_cube_frames();
    for (size_t k = 0; k < faces.size(); ++k) {
        Frame f = frames[k];
        // The frames describe the unit cube while the faces were built with side 10. The origins
        // alone are scaled, (1, 0, 0) becoming (10, 0, 0), because the side length is passed to
        // the point check separately.
        for (double& c : f.o) c *= 10;
        EXPECT_GT(check_points_on_square(face_slot_of(faces[k]), f, 10), 0u) << k;
    }
}

TEST_F(Catia4SolidTest, AnEmptyShellIsDroppedWithAWarning)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    // The table claims no faces for shell 0 and all six for shell 1, so dropping the first must
    // not shift or lose any face of the second.
    const uint32_t volume = volume_of(b, cube_faces(m), {0, 6});
    load(b);
    capture_all();
    int next = block.num_ents;
    const int brep = next;
    EXPECT_EQ(RD_volume_CATIA(1, volume, map.data(), 3, &block, &next), 0);
    block.num_ents = next;
    EXPECT_EQ(record<GCO_Brep>(brep)->nshells, 1);
    EXPECT_NE(take_log().find("Warn: volume " + std::to_string(volume) +
                              " shell 0 has 0 faces removing shell\n"),
              std::string::npos);
}

TEST_F(Catia4SolidTest, AFaceThatCannotBeReadUndoesTheVolumeOrLeavesItOpen)
{
    // The same damaged cube is read under both settings: without the allowance the whole volume is
    // undone, with it the five good faces remain as an open solid.
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        catia4_solid_environment.allow_face_failure = allowed;
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Brep_Model m(b);
        std::vector<uint32_t> faces = cube_faces(m);
        // the last face's base surface is an edge
        const uint32_t broken =
            catia4_add_face(b, m.edges[0], {{m.edges[20], m.edges[21], m.edges[22], m.edges[23]}});
        faces.back() = broken;
        const uint32_t volume = volume_of(b, faces, {6});
        load(b);
        capture_all();
        // The reader writes into the map as it goes, so a copy from before the call is needed to
        // show that every entry was put back.
        const std::vector<int> before = map;
        int next = block.num_ents;
        const int brep = next;
        const int status = RD_volume_CATIA(1, volume, map.data(), 3, &block, &next);
        // An undone read leaves next at its starting value and an open one moves it forward;
        // taking the larger value keeps the count from falling in either case.
        block.num_ents = std::max(block.num_ents, next);
        if (!allowed) {
            // The face's own failure code comes through, shifted by the reader offset, so a caller
            // can tell why the volume was given up.
            EXPECT_EQ(status, SURFACE_NOT_PLANE_OR_SURFACE - READER_STATUS_OFFSET);
            EXPECT_EQ(next, brep);  // nothing counted
            EXPECT_EQ(map, before); // and no element read
            // The scan runs to the end of the allocated slots, not to next, because slots filled
            // before the failure lie beyond the restored next.
            for (int id = brep; id < block.max_ents; ++id)
                EXPECT_EQ(slot(id).header, nullptr) << id;
        } else {
            EXPECT_EQ(status, VOLUME_OPEN_AFTER_FACE_FAILURE);
            EXPECT_EQ(type_at(brep), GCO_OPEN_SOLID);
            // Five of the six faces stay in the shell, and the broken one keeps its unread mark in
            // the map.
            EXPECT_EQ(record<GCO_Brep>(brep)->nfaces[0], 5);
            EXPECT_EQ(map[broken], -1);
        }
        EXPECT_NE(take_log().find("Error: whilst reading face " + std::to_string(broken) +
                                  " for volume " + std::to_string(volume) + "\n"),
                  std::string::npos);
    }
}

TEST_F(Catia4SolidTest, AnOpenBoxFailsTheTopologyCheckAndStaysAnOpenSolid)
{
    catia4_solid_environment.check_solid = true;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    std::vector<uint32_t> faces = cube_faces(m);
    faces.pop_back(); // no face at x = 1
    // The shell size follows the shortened list. The four sides around the missing face now belong
    // to one face each, which the topology check rejects.
    const uint32_t volume = volume_of(b, faces, {5});
    load(b);
    capture_all();
    int next = block.num_ents;
    const int brep = next;
    EXPECT_EQ(RD_volume_CATIA(1, volume, map.data(), 3, &block, &next), VOLUME_TOPOLOGY_FAILED)
        << take_log();
    block.num_ents = next;
    EXPECT_EQ(type_at(brep), GCO_OPEN_SOLID);
    const std::string log = take_log();
    EXPECT_NE(log.find(" is referenced by only 1 edge (id "), std::string::npos) << log;
    EXPECT_NE(log.find(" of a volume\nError: Invalid solid\n"), std::string::npos) << log;
    // with the failure allowed to give the solid up, nothing stays
    catia4_solid_environment.allow_solide_failure = true;
    // The first read left its slots in the map. Resetting the entries makes the second call read
    // the same volume afresh instead of meeting elements that are already converted.
    std::fill(map.begin() + 1, map.end(), -1);
    // The first open solid stays in the block, so the second read starts behind it, and an
    // unchanged value afterwards proves that all its slots were given back.
    int again = next;
    EXPECT_EQ(RD_volume_CATIA(1, volume, map.data(), 3, &block, &again), -1);
    EXPECT_EQ(again, next);
    EXPECT_EQ(map[volume], -1);
}

TEST_F(Catia4SolidTest, ShellDataTurnsAShellThatDisagreesAndNamesAMixedOne)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    const uint32_t volume = volume_of(b, cube_faces(m), {6});
    load(b);
    int next = block.num_ents;
    const int brep = next;
    ASSERT_EQ(RD_volume_CATIA(1, volume, map.data(), 3, &block, &next), 0);
    block.num_ents = next;
    const GCO_Brep* solid = record<GCO_Brep>(brep);
    // Collects the directions anew at each call, since the check under test changes them in the
    // face records.
    auto dirns = [&]() {
        std::vector<int> d;
        for (int i = 0; i < 6; ++i) d.push_back(record<GCO_Face>(solid->faceid[i])->dirn);
        return d;
    };
    // word 0 the shell count, word 1 its faces, orientations from word 4 two per word
    Bytes data(16, 0);
    // Each orientation takes one byte from byte 8 on, so six faces end at byte 13 and fit in the
    // 16 bytes. The zero bytes mean against, while the faces were read as 1: all six disagree, and
    // the shell can be turned as a whole.
    put_be16(data, 0, 1);
    put_be16(data, 2, 6);
    EXPECT_EQ(check_volume_shell_data(&block, brep, data.data(), 16), 0); // all -1: turned
    EXPECT_EQ(dirns(), std::vector<int>(6, -1));
    put_be16(data, 8, 0x0100); // face 0 along (first of the pair above 255), face 1 against
    // The faces are all -1 by now. Face 0 is given as along and disagrees, face 1 is given as
    // against and agrees, so no single turn of the shell fits and the slot of face 1 is returned.
    EXPECT_EQ(check_volume_shell_data(&block, brep, data.data(), 16), solid->faceid[1]);
    put_be16(data, 2, 5);
    // Five faces in the data against six in the solid gives a code of its own, separate from the
    // other mismatches.
    EXPECT_EQ(check_volume_shell_data(&block, brep, data.data(), 16), -2);
    put_be16(data, 0, 2);
    // The face count is still wrong here, yet the result is -1 and not -2: the shell count is
    // compared first.
    EXPECT_EQ(check_volume_shell_data(&block, brep, data.data(), 16), -1);
    // Both counts are made right again so that the short length is the one thing left to fail.
    put_be16(data, 0, 1);
    put_be16(data, 2, 6);
    // Nine bytes reach just the orientation of face 0; those of faces 1 to 5 would be read from
    // bytes 9 to 13.
    EXPECT_EQ(check_volume_shell_data(&block, brep, data.data(), 9),
              -1); // orientations past the data
}

// Also for a body lying wholly below x = -100000.
TEST_F(Catia4SolidTest, TheExtremeVertexTurnsAnInwardFirstShellOnly)
{
    // With side 4 the second body spans x from -200010 to -200006, so a search for the extreme
    // vertex must not depend on a fixed starting bound such as -100000.
    for (double at : {-10.0, -200010.0}) {
        SCOPED_TRACE(at);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Brep_Model m(b);
        const uint32_t outer = volume_of(b, cube_faces(m, 4, {at, -10, -10}), {6});
        // The inner cube has side 1 and starts one unit inside the outer one on each axis, so it
        // lies wholly within it and can serve as a void.
        const uint32_t inner = volume_of(b, cube_faces(m, 1, {at + 1, -9, -9}), {6});
        load(b);
        int next = block.num_ents;
        const int a = next;
        ASSERT_EQ(RD_volume_CATIA(1, outer, map.data(), 3, &block, &next), 0);
        const int c = next;
        // The second volume goes straight behind the first through the same next, and both are
        // counted together afterwards.
        ASSERT_EQ(RD_volume_CATIA(1, inner, map.data(), 3, &block, &next), 0);
        block.num_ents = next;
        // one solid of both shells, every face turned inwards
        std::vector<int32_t> faces(record<GCO_Brep>(a)->faceid, record<GCO_Brep>(a)->faceid + 6);
        faces.insert(faces.end(), record<GCO_Brep>(c)->faceid, record<GCO_Brep>(c)->faceid + 6);
        for (int f : faces) record<GCO_Face>(f)->dirn = -1;
        const int32_t per[2] = {6, 6};
        // Room for one more slot has to be made before the combined solid is stored there.
        ASSERT_TRUE(brep_room(&block, next, 1));
        // The sizes {6, 6} cut the joined list so that the outer cube is the first shell and the
        // inner cube the second. The faces are shared with the two solids read before, not copied.
        slot(next).entity = create_bsolid(GCO_BSOLID_FULL, 0, 2, per, faces.data());
        slot(next).header = create_entity_header(GCO_HEADER_FULL, GCO_BREP, 0, 'm', 'y', 'y', 'n');
        const int both = next++;
        block.num_ents = next;
        EXPECT_EQ(check_volume_orientation(&block, both), 0);
        // The outer faces turn to 1. The inner ones keep -1, which points into the void and so
        // away from the material.
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(record<GCO_Face>(faces[i])->dirn, i < 6 ? 1 : -1) << i;
        // the first shell outward already: nothing turns
        EXPECT_EQ(check_volume_orientation(&block, both), 0);
        EXPECT_EQ(record<GCO_Face>(faces[0])->dirn, 1);
        // The block is freed before it is replaced, since the empty one drops the pointers to its
        // slots; the next pass then starts with nothing loaded.
        free_gco_block(&block);
        block = GCO_Block{};
    }
}

// With the solid checked, the faces are paired and grouped into shells by
// their edges: a cube is one shell, a cube with a void two, and a void whose
// faces are listed among the outer ones cannot be split in list order.
TEST_F(Catia4SolidTest, ACheckedSolidIsSplitIntoShellsByItsEdges)
{
    // One input and its expected outcome: where the void's faces go in the list, then the status,
    // the type of the solid and the number of faces in each shell.
    struct Case {
        const char* name;
        bool with_void, interleaved;
        int status, type;
        std::vector<int> shells;
    };
    const std::vector<Case> cases = {
        {"cube", false, false, 0, GCO_BREP, {6}},
        {"void", true, false, 0, GCO_BREP, {6, 6}},
        {"void among the outer faces", true, true, VOLUME_SHELLS_FAILED, GCO_OPEN_SOLID, {12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        catia4_solid_environment.check_solid = true;
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Brep_Model m(b);
        // The outer cube runs from -2 to 2 and the void from 0 to 1, so the two share no edge.
        std::vector<uint32_t> faces = cube_faces(m, 4, {-2, -2, -2});
        if (c.with_void) {
            const std::vector<uint32_t> inner = cube_faces(m, 1, {0, 0, 0});
            // Inserting at position 5 gives five outer faces, six inner ones and the last outer
            // one. The outer shell is then no longer one unbroken run of the list.
            faces.insert(c.interleaved ? faces.begin() + 5 : faces.end(), inner.begin(),
                         inner.end());
        }
        // The table declares a single shell in every case, so a result of {6, 6} can come from the
        // grouping by edges alone.
        const uint32_t volume = volume_of(b, faces, {static_cast<int>(faces.size())});
        load(b);
        capture_all();
        int next = block.num_ents;
        const int brep = next;
        EXPECT_EQ(RD_volume_CATIA(1, volume, map.data(), 3, &block, &next), c.status) << take_log();
        block.num_ents = next;
        EXPECT_EQ(type_at(brep), c.type);
        const GCO_Brep* solid = record<GCO_Brep>(brep);
        ASSERT_NE(solid, nullptr);
        // When the split fails, the solid keeps its one shell of 12 faces instead of a partial
        // division.
        EXPECT_EQ(std::vector<int>(solid->nfaces, solid->nfaces + solid->nshells), c.shells);
        int edges = 0;
        for (int id = brep; id < next; ++id)
            if (type_at(id) == GCO_EDGE && slot(id).entity) {
                ++edges;
                EXPECT_EQ(record<GCO_Edge>(id)->nface, 2) << id;
            }
        // The void adds 12 edges of its own. The count and the two faces per edge hold for the
        // failed case too, so there the pairing worked and just the split did not.
        EXPECT_EQ(edges, c.with_void ? 24 : 12);
        free_gco_block(&block);
        block = GCO_Block{};
    }
}

// Faces of a cube whose shared boundaries between its two halves lie on two
// line elements of the same ends: a checked solid fails on curves of one
// edge, unless identical curves may be paired.
TEST_F(Catia4SolidTest, IdenticalCurvesArePairedOnlyWhenEdgesMayMerge)
{
    for (int merge : {0, 1}) {
        SCOPED_TRACE(merge);
        catia4_solid_environment.check_solid = true;
        catia4_solid_settings.merge_edges = merge;
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        // Two models write into one builder but keep their own lines, so a boundary used by both
        // halves gets two line elements with the same ends.
        Brep_Model first_half(b), second_half(b);
        // Both halves' lines run the same way: from the corner nearer the origin.
        for (int corner = 0; corner < 8; ++corner)
            for (int d = 0; d < 3; ++d) {
                // The bits of the corner number are its coordinates: corner 5 is binary 101 and
                // gives (1, 0, 1).
                Point3 p = {double(corner & 1), double((corner >> 1) & 1), double(corner >> 2)};
                // A line is made just where the coordinate can still go from 0 to 1. That keeps 12
                // of the 24 pairs of corner and axis, each cube edge once and in one direction.
                if (p[d] != 0) continue;
                Point3 q = p;
                q[d] = 1;
                // The lines are made before any face, so their direction does not depend on the
                // order in which the faces go round their boundaries.
                first_half.line_of(p, q);
                second_half.line_of(p, q);
            }
        std::vector<uint32_t> faces;
        const std::vector<Frame> frames = unit_cube_frames();
        for (int k = 0; k < 6; ++k)
            faces.push_back((k < 3 ? first_half : second_half).face(frames[k], {unit_square}));
        const uint32_t volume = volume_of(b, faces, {6});
        load(b);
        capture_all();
        int next = block.num_ents;
        const int brep = next;
        const int status = RD_volume_CATIA(1, volume, map.data(), 3, &block, &next);
        block.num_ents = next;
        const std::string log = take_log();
        if (merge) {
            EXPECT_EQ(status, 0) << log;
            EXPECT_EQ(type_at(brep), GCO_BREP);
            // the eight boundaries between {z = 0, z = 1, y = 0} and {y = 1, x = 0, x = 1}
            size_t merges = 0;
            for (size_t at = log.find("Warning: Merged edges (ids "); at != std::string::npos;
                 at = log.find("Warning: Merged edges (ids ", at + 1))
                ++merges;
            // Each half has 3 faces with 12 sides, two pairs of which meet inside the half,
            // leaving 10 edges. Of the 20 edges in both halves, 8 merge away and the cube's 12
            // remain.
            EXPECT_EQ(merges, 8u) << log;
            EXPECT_NE(log.find("         as they reference identical curves (ids "),
                      std::string::npos)
                << log;
            int edges = 0;
            for (int id = brep; id < next; ++id)
                edges += type_at(id) == GCO_EDGE && slot(id).entity != nullptr;
            EXPECT_EQ(edges, 12);
        } else {
            // Unmerged, each of the eight common boundaries stays as two edges with one face each,
            // and the checked solid is left open.
            EXPECT_EQ(status, VOLUME_TOPOLOGY_FAILED) << log;
            EXPECT_EQ(type_at(brep), GCO_OPEN_SOLID);
            EXPECT_NE(log.find(" is referenced by only 1 edge (id "), std::string::npos) << log;
        }
        free_gco_block(&block);
        block = GCO_Block{};
    }
}

// A damaged volume whose links come back to its first face: the walk ends
// there, and the cube is read once.
TEST_F(Catia4SolidTest, AMemberListThatComesBackEndsAtTheRepeat)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Brep_Model m(b);
    std::vector<uint32_t> faces = cube_faces(m);
    // Eight links are written for six faces, the last two repeating the first two.
    std::vector<uint32_t> links = faces;
    links.push_back(faces[0]);
    links.push_back(faces[1]);
    // The volume is put together here because volume_of would write one orientation per link,
    // eight in place of the six that match the shell table.
    const uint32_t volume = catia4_add_owner(
        b, 254, 0, links, {{59, catia4_volume_faces({6}, std::vector<int>(6, 1))}});
    load(b);
    capture_all();
    int next = block.num_ents;
    const int brep = next;
    ASSERT_EQ(RD_volume_CATIA(1, volume, map.data(), 3, &block, &next), 0) << take_log();
    block.num_ents = next;
    EXPECT_EQ(type_at(brep), GCO_BREP);
    EXPECT_EQ(record<GCO_Brep>(brep)->nfaces[0], 6);
    // The count over the whole block shows that the repeated links made no second copy of a face.
    EXPECT_EQ(count_of_type(GCO_FACE), 6);
}
