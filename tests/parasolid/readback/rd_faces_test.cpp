// Faces read back from kernel bodies with their loops, edges and vertices, and finished: a
// cuboid read face by face shares its edges and vertices; a solid cylinder's seam takes its
// directions from its fins; reversed faces, capacity and the third face of an edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/splines/pcurve_eval.h"
#include "parasolid/prep/readback_faces/readback_face_finish.h"
#include "parasolid/readback/rd_faces.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/settings.h"
#include "tests/parasolid/readback/readback_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_calls;

namespace {

// Reads faces of kernel cuboids and cylinders with rd_face, which fills slots from next upwards,
// and checks the topology records and how they refer to each other. Tests that go further set
// block.num_ents to next before finish_read_face, which completes the face's curves in (u, v) and
// may add records. Finishing works on the block, so slots is mostly fetched again from
// block.gco_data afterwards. The solid comes last: its faces must be read and finished before the
// brep that lists them is finished in turn.
class Read_Faces : public Readback_Test {
protected:
    int capacity() const { return block.max_ents; }
    std::vector<int> cylinder_faces()
    {
        const double p[3] = {0, 0, 0}, d[3] = {0, 0, 1};
        const double r = 0.002, h = 0.003;
        int body = 0, ifail = 0;
        CRCYSO(p, d, &r, &h, &body, &ifail);
        EXPECT_EQ(ifail, 0);
        return connected(body, KI_class_face);
    }
    // Goes from the face to its surface and asks that for its type, as the type belongs to the
    // surface. The tests use it to find a cylinder's side without relying on the order of the
    // faces.
    int kernel_surface_type(int face)
    {
        int s = 0, flag = 0, ifail = 0, t = 0, sense = 0;
        double pt[3], dir[3], r1, r2;
        IDSOFF(&face, &s, &flag, &ifail);
        OUTSUR(&s, &t, pt, dir, &r1, &r2, &sense, &ifail);
        return t;
    }
    GCO_Face* face(int id) { return rec<GCO_Face>(id); }
    // Length of the face's edgeptr, direction and edgecurve arrays. These are flat and run through
    // the domains one after another, so a domain starts at the sum of the nedges before it.
    int entries(const GCO_Face* f)
    {
        int n = 0;
        for (int d = 0; d < f->ndom; ++d) n += f->nedges[d];
        return n;
    }
};

TEST_F(Read_Faces, ACuboidReadFaceByFaceSharesItsEdgesAndVertices)
{
    const kernel_bodies::Built b =
        kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 0.001, 0.002, 0.003));
    ASSERT_NE(b.body, 0);
    std::vector<int> ids;
    for (int f : b.faces) {
        int id = -1, type = 0;
        // The 0 after next lets the reader match entities from slot 0 on. A face therefore finds
        // the edges and vertices its neighbours have already brought in, and adds just those still
        // missing.
        ASSERT_EQ(rd_face(f, slots, capacity(), &next, 0, &id, &type), 0);
        EXPECT_EQ(type, KI_surface_plane);
        ids.push_back(id);
    }
    // 6 planes, 12 curves, 12 edges, 8 vertices and 6 faces.
    std::map<int, int> count;
    // Six faces with four sides make 24 uses, two for each of the 12 edges. Without sharing there
    // would be 24 edge records and 24 vertex records.
    for (int i = 0; i < next; ++i) ++count[type_of(i)];
    EXPECT_EQ(count[GCO_PLANE], 6);
    EXPECT_EQ(count[GCO_EDGE], 12);
    EXPECT_EQ(count[GCO_VERTEX], 8);
    EXPECT_EQ(count[GCO_FACE], 6);
    for (int i = 0; i < next; ++i) {
        if (type_of(i) == GCO_EDGE) {
            EXPECT_EQ(rec<GCO_Edge>(i)->nface, 2) << i;
        }
        if (type_of(i) == GCO_VERTEX) {
            // Three edges meet at a corner of a cuboid, and an edge must be entered once however
            // many faces bring it in.
            EXPECT_EQ(rec<GCO_Vertex>(i)->ncurves, 3) << i;
        }
    }
    for (int id : ids) {
        EXPECT_EQ(face(id)->ndom, 1);
        EXPECT_EQ(entries(face(id)), 4);
        EXPECT_EQ(slots[id].header->usage, 'g');
    }
    // A third face on an edge is refused.
    int id = -1, type = 0;
    // Reading a face again matches its four edges, which already have two faces each, so the same
    // face serves as the third.
    std::string log = log_of(
        [&] { EXPECT_EQ(rd_face(b.faces[0], slots, capacity(), &next, 0, &id, &type), -1); });
    EXPECT_TRUE(has(log, "Error in number of faces for gco edge id")) << log;
}

TEST_F(Read_Faces, EveryFaceOfACuboidIsFinishedWithJoinedUvCurves)
{
    const kernel_bodies::Built b =
        kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 0.001, 0.002, 0.003));
    for (int f : b.faces) {
        int id = -1, type = 0;
        ASSERT_EQ(rd_face(f, slots, capacity(), &next, 0, &id, &type), 0);
        // The finishing step gets the block and not slots, so the block's count must first include
        // what rd_face has just added.
        block.num_ents = next;
        ASSERT_EQ(finish_read_face(&block, &next, id, type), 0);
        slots = block.gco_data;
        const GCO_Face* fc = face(id);
        // The end of each curve in (u, v) must meet the start of the next, and % n joins the last
        // to the first. This holds because the face has a single domain; with several, the wrap
        // would have to stay within each.
        for (int i = 0, n = entries(fc); i < n; ++i) {
            ASSERT_NE(fc->edgecurve[i], nullptr);
            double a[6], c[6];
            const double t[2] = {0, 1};
            eval_pcurve_pts(fc->edgecurve[i], 2, t, 1, a);
            eval_pcurve_pts(fc->edgecurve[(i + 1) % n], 2, t, 1, c);
            // With two points evaluated, a[3] and a[4] are the end's u and v, while c[0] and c[1]
            // are the start's.
            EXPECT_NEAR(a[3], c[0], 1e-6);
            EXPECT_NEAR(a[4], c[1], 1e-6);
        }
    }
}

TEST_F(Read_Faces, ASeamTakesPlusAndMinusFromItsFinsAndTheCylinderFinishes)
{
    const std::vector<int> faces = cylinder_faces();
    int side = 0;
    for (int f : faces)
        if (kernel_surface_type(f) == KI_surface_cylinder) side = f;
    int id = -1, type = 0;
    ASSERT_EQ(rd_face(side, slots, capacity(), &next, 0, &id, &type), 0);
    const GCO_Face* f = face(id);
    std::map<int, std::vector<int>> uses;
    // Groups the directions by edge. An edge that occurs twice in one face is a seam, run through
    // once each way; the rims occur once and are passed over below.
    for (int i = 0, n = entries(f); i < n; ++i) uses[f->edgeptr[i]].push_back(f->direction[i]);
    int seams = 0;
    for (const auto& [edge, dirs] : uses)
        if (dirs.size() == 2) {
            ++seams;
            EXPECT_EQ(dirs[0] + dirs[1], 0) << "one +1 and one -1";
        }
    EXPECT_EQ(seams, 1);
    block.num_ents = next;
    ASSERT_EQ(finish_read_face(&block, &next, id, type), 0);
    for (int i = 0, n = entries(face(id)); i < n; ++i) EXPECT_NE(face(id)->edgecurve[i], nullptr);
}

TEST_F(Read_Faces, AReversedFaceHasItsEntriesNegatedAndInReverseOrder)
{
    const std::vector<int> faces = cylinder_faces();
    int side = 0;
    for (int f : faces)
        if (kernel_surface_type(f) == KI_surface_cylinder) side = f;
    int ids[2], type = 0;
    ASSERT_EQ(rd_face(side, slots, capacity(), &next, 0, &ids[0], &type), 0);
    read_nurbs = 0; // the face's flag 0 against OUTSUR's 1: dirn -1
    // The second reading starts its matching at its own first slot, so it makes separate records
    // and doesn't add to the edges of the first. That is why the edges are compared by he_id and
    // not by slot number.
    const int first = next;
    ASSERT_EQ(rd_face(side, slots, capacity(), &next, first, &ids[1], &type), 0);
    const GCO_Face* a = face(ids[0]);
    const GCO_Face* r = face(ids[1]);
    EXPECT_EQ(a->dirn, 1);
    ASSERT_EQ(r->dirn, -1);
    ASSERT_EQ(a->ndom, r->ndom);
    int start = 0;
    for (int d = 0; d < a->ndom; ++d) {
        const int n = a->nedges[d];
        // Reversal stays within a domain: with n = 4, entry 0 pairs with entry 3 and entry 1 with
        // entry 2, with opposite signs. The domains themselves keep their order, so start moves on
        // equally for both faces.
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(slots[a->edgeptr[start + i]].he_id,
                      slots[r->edgeptr[start + n - 1 - i]].he_id);
            EXPECT_EQ(a->direction[start + i], -r->direction[start + n - 1 - i]);
        }
        start += n;
    }
}

TEST_F(Read_Faces, TooLittleRoomFailsBeforeAnythingIsRead)
{
    const kernel_bodies::Built b =
        kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 0.001, 0.002, 0.003));
    int id = -1, type = 0;
    next = 10;
    // A four-sided face needs 4 curves, 4 edges, 4 vertices, a surface and the face: 14 slots, 10
    // + 14 = 24. The check demands one slot beyond that, so 24 is refused and 25 is enough.
    const int room = next + 3 * 4 + 2;
    std::string log =
        log_of([&] { EXPECT_EQ(rd_face(b.faces[0], slots, room, &next, 10, &id, &type), -1); });
    EXPECT_TRUE(has(log, "Error in entity input - 24 allocated, 24 input")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(next, 10);
    // The failed read leaves the status at 1, so it is cleared by hand before the second read.
    run_status.read_status = 0;
    ASSERT_EQ(rd_face(b.faces[0], slots, room + 1, &next, 10, &id, &type), 0);
}

TEST_F(Read_Faces, ColourAndTranslucencyBecomeAttributes)
{
    const kernel_bodies::Built b =
        kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 0.001, 0.002, 0.003));
    // Attaches an attribute that has real values alone; the other value counts are zero. An ASSERT
    // inside the lambda leaves the lambda and not the test.
    auto attach = [](int entity, const char* name, std::vector<double> reals) {
        const int length = static_cast<int>(std::strlen(name));
        int definition = 0, ifail = 0, attribute = 0;
        ENDFNM(name, &length, &definition, &ifail);
        const int zero = 0, n = static_cast<int>(reals.size());
        CREATT(&entity, &definition, &zero, nullptr, &n, reals.data(), &zero, nullptr, &zero,
               nullptr, &attribute, &ifail);
        ASSERT_EQ(ifail, 0);
    };
    attach(b.faces[0], "SDL/TYSA_COLOUR", {1.0, 0.5, 0.0});
    attach(b.faces[0], "SDL/TYSA_TRANSLUCENCY", {0.3});
    int id = -1, type = 0;
    ASSERT_EQ(rd_face(b.faces[0], slots, capacity(), &next, 0, &id, &type), 0);
    int kind = 0, colour = 0;
    ASSERT_EQ(get_colour_attribute(slots, id, &kind, &colour), 0);
    // The components are scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and so 7F. Red is
    // in the highest byte.
    EXPECT_EQ(colour, 0xFF7F00);
    // The OPACITY render property: (first, value).
    int row = -1, n = 2;
    ASSERT_EQ(find_attribute(slots, id, 99991006, &row), 0);
    double values[2] = {0, 0};
    ASSERT_EQ(get_double_attribute_values(slots, id, row, &n, values), 0);
    // Opacity is the complement of translucency: 1 - 0.3 = 0.7.
    EXPECT_NEAR(values[1], 0.7, 1e-12);
}

} // namespace

namespace {

TEST_F(Read_Faces, ASolidCylinderReadBackHasItsClosedFaceSplit)
{
    const std::vector<int> faces = cylinder_faces();
    std::vector<int32_t> ids;
    for (int f : faces) {
        int id = -1, type = 0;
        ASSERT_EQ(rd_face(f, slots, capacity(), &next, 0, &id, &type), 0);
        block.num_ents = next;
        ASSERT_EQ(finish_read_face(&block, &next, id, type), 0);
        slots = block.gco_data;
        ids.push_back(id);
    }
    const int32_t nfaces[1] = {static_cast<int32_t>(ids.size())};
    GCO_Brep* brep = create_bsolid(GCO_BSOLID_FULL, 0, 1, nfaces, ids.data());
    // The brep takes the slot after its faces, and next moves on at once so that records added by
    // the finishing step can't land on it.
    const int brep_id = next++;
    ASSERT_EQ(place_readback_slot(slots, brep_id, GCO_BREP, brep, 'n', 0), 0);
    block.num_ents = next;
    ASSERT_EQ(finish_read_back_brep(&block, brep_id, 0, &next), 0);
    slots = block.gco_data;
    const GCO_Brep* b = rec<GCO_Brep>(brep_id);
    // The cylinder starts with three faces, so a larger count shows the split. The face list is
    // read back from the brep because ids no longer covers it.
    EXPECT_GT(b->nfaces[0], 3) << "the closed side face was split";
    for (int i = 0; i < b->nfaces[0]; ++i) {
        const GCO_Face* f = face(b->faceid[i]);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->solid, brep_id);
    }
}

} // namespace

namespace {

TEST_F(Read_Faces, APlaneFaceAgainstItsSurfaceGetsTheReversedPlane)
{
    const kernel_bodies::Built b =
        kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 0.001, 0.002, 0.003));
    int ifail = 0;
    // Turning the body inside out reverses its faces but not the surfaces beneath them, so face
    // and plane now point opposite ways. The faces are fetched after this call.
    NEGENT(&b.body, &ifail);
    ASSERT_EQ(ifail, 0);
    const int f = connected(b.body, KI_class_face)[0];
    int surface = 0, flag = 0;
    IDSOFF(&f, &surface, &flag, &ifail);
    int id = -1, type = 0;
    ASSERT_EQ(rd_face(f, slots, capacity(), &next, 0, &id, &type), 0);
    const GCO_Plane* p = rec<GCO_Plane>(face(id)->surfid);
    double kernel_normal[3], pt[3], r1, r2;
    int t = 0, sense = 0;
    OUTSUR(&surface, &t, pt, kernel_normal, &r1, &r2, &sense, &ifail);
    // Both normals have length 1, so -1 means exactly opposite. The reversal is carried by the
    // plane record's own normal, which is why dirn stays 1.
    const double dot = p->a * kernel_normal[0] + p->b * kernel_normal[1] + p->c * kernel_normal[2];
    ASSERT_EQ(flag, 1) << "turned inside out, the face runs against its plane";
    EXPECT_NEAR(dot, -1.0, 1e-12);
    EXPECT_EQ(face(id)->dirn, 1);
}

} // namespace
