// Solids written and read back with the CATIA V4 reader, in both flavours: a
// cube as a volume, as a volume under a solid element and as bodies under
// one, a three-face open solid as a skin, a tetrahedron as a polyhedral
// solid.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "catia4/write/solids/bodies/polyhedral_solids.h"
#include "catia4/write/solids/bodies/skin_writer.h"
#include "catia4/write/solids/bodies/solid_elements.h"
#include "catia4/write/solids/bodies/solid_writer.h"
#include "gco/store/topology_records.h"
#include "tests/catia4/write/solids/faces/face_test_support.h"
#include "tests/support/breps/closed_breps.h"

namespace {

using namespace face_test;

// What the reader made of the model: its solids' shells and faces, their edges.
struct Read_Solids {
    struct Solid {
        int type = 0;
        std::vector<int> shell_faces;
        std::map<int, int> edge_uses; // edge id -> faces using it
    };
    std::vector<Solid> solids;
    // These point into the block that was read, so the ReadBack that holds it has to outlive them.
    std::vector<const GCO_Fsol*> fsols;
};

Read_Solids read_solids(const GCO_Block& b)
{
    Read_Solids out;
    for (int i = 0; i < b.num_ents; ++i) {
        const GCO_Data& s = b.gco_data[i];
        if (s.header == nullptr || s.entity == nullptr) continue;
        const int type = s.header->entity_type;
        if (type == GCO_FSOL) out.fsols.push_back(static_cast<const GCO_Fsol*>(s.entity));
        if (type != GCO_BREP && type != GCO_OPEN_SOLID) continue;
        const auto* brep = static_cast<const GCO_Brep*>(s.entity);
        Read_Solids::Solid solid;
        solid.type = type;
        // faceid is one list for all shells, so k runs on from shell to shell. With shells of 2
        // and 4 faces, the second starts at k = 2.
        int k = 0;
        for (int sh = 0; sh < brep->nshells; ++sh) {
            solid.shell_faces.push_back(brep->nfaces[sh]);
            for (int j = 0; j < brep->nfaces[sh]; ++j, ++k) {
                const auto* f = static_cast<const GCO_Face*>(b.gco_data[brep->faceid[k]].entity);
                // edgeptr runs through all loops of the face as one list, so the loop lengths are
                // added up first.
                int total = 0;
                for (int l = 0; l < f->ndom; ++l) total += f->nedges[l];
                // This counts uses, so an edge that occurs twice in one face adds two. Ids of 0 or
                // below are left out.
                for (int e = 0; e < total; ++e)
                    if (f->edgeptr[e] > 0) ++solid.edge_uses[f->edgeptr[e]];
            }
        }
        out.solids.push_back(solid);
    }
    return out;
}

// The parameter is the flavour handed to open, true for the mainframe form. Each test writes into
// the model that SetUp opened, then close_and_read ends it and reads the file back.
class SolidRoundTrip : public FaceTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        FaceTest::SetUp();
        open(GetParam());
    }
    void TearDown() override
    {
        reset_catia4_reader_v4();
        reset_catia4_read_settings();
        reset_catia4_driver_settings();
        FaceTest::TearDown();
    }
    Read_Solids close_and_read(ReadBack* r)
    {
        EXPECT_EQ(close_model("SOLIDS"), 0);
        EXPECT_EQ(r->read(model_path), 0) << log_text();
        return read_solids(r->block);
    }
};

TEST_P(SolidRoundTrip, ACubeComesBackAsOneShellOfSixFacesInEachMode)
{
    for (const int mode :
         {CATIA_SOLID_MODE_OFF, CATIA_SOLID_MODE_SOLIDV, CATIA_SOLID_MODE_SOLIDE}) {
        SCOPED_TRACE(mode);
        brep_fixtures::Brep_Model cube;
        ASSERT_EQ(closed_breps::build_cube(10.0, &cube), 0);
        catia_write_settings.solid_mode = mode;
        int32_t element = 0;
        ASSERT_EQ(WR_solide_CATIA(0, &cube.block, cube.solid_id, &element), 0) << log_text();
        ReadBack r;
        const Read_Solids read = close_and_read(&r);
        // The volume or bodies under a solid element must not come back as solids of their own, so
        // the count is 1 in all three modes.
        ASSERT_EQ(read.solids.size(), 1u) << log_text();
        const Read_Solids::Solid& s = read.solids[0];
        EXPECT_EQ(s.type, GCO_BREP);
        EXPECT_EQ(s.shell_faces, std::vector<int>{6});
        // Six faces of 4 sides make 24 uses, and in a closed shell two faces share each edge: 24 /
        // 2 = 12.
        EXPECT_EQ(s.edge_uses.size(), 12u);
        for (const auto& [edge, uses] : s.edge_uses) EXPECT_EQ(uses, 2) << edge;
        // What writing and reading left behind has to go before a model is opened for the next
        // mode. After the last pass a fresh model stays open for TearDown.
        close_temp_streams_catia();
        free_model_state_catia();
        open(GetParam());
    }
}

TEST_P(SolidRoundTrip, AThreeFaceOpenSolidComesBackAsOneShell)
{
    Face_Model m(128);
    const int plane = m.plane();
    // Three squares in a row, each sharing an edge with the next.
    const int a = m.face(plane, {m.square(0, 0, 10)});
    // Entry 1 is the side of the square at x = 10. It is handed to the next square as its fourth
    // side; the zeros there leave the other sides with edges of their own.
    const int shared_ab = m.rec<GCO_Face>(a)->edgeptr[1];
    const int b = m.face(plane, {m.square(10, 0, 10, {0, 0, 0, shared_ab})});
    const int shared_bc = m.rec<GCO_Face>(b)->edgeptr[1];
    const int c = m.face(plane, {m.square(20, 0, 10, {0, 0, 0, shared_bc})});
    const int32_t counts[1] = {3}, ids[3] = {a, b, c};
    const int solid = m.put(GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, 0, 1, counts, ids));
    int32_t skin = 0;
    ASSERT_EQ(write_open_solid_catia(0, &m.b, solid, &skin), 0) << log_text();
    ReadBack r;
    const Read_Solids read = close_and_read(&r);
    ASSERT_EQ(read.solids.size(), 1u) << log_text();
    EXPECT_EQ(read.solids[0].type, GCO_OPEN_SOLID);
    EXPECT_EQ(read.solids[0].shell_faces, std::vector<int>{3});
    int shared = 0;
    for (const auto& [edge, uses] : read.solids[0].edge_uses) shared += uses == 2 ? 1 : 0;
    EXPECT_EQ(shared, 2) << "the two inner sides";
    // Three squares have 12 sides, and each of the 2 shared edges stands for two of them: 12 - 2 =
    // 10.
    EXPECT_EQ(read.solids[0].edge_uses.size(), 10u);
}

TEST_P(SolidRoundTrip, ATetrahedronComesBackWithItsPointsFacetsAndEdges)
{
    GCO_Fsol* fsol = create_fsol(GCO_FSOL_SIZES, 4, 4);
    const double points[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy(points, points + 12, fsol->points);
    const int facets[4][3] = {{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {0, 3, 2}};
    for (int j = 0; j < 4; ++j) {
        fsol->facets[j].nloops = 1;
        // A loop is stored as its point count followed by point indices from 0, so the first facet
        // holds 3, 0, 2, 1.
        fsol->facets[j].loops = static_cast<int32_t*>(std::malloc(4 * sizeof(int32_t)));
        fsol->facets[j].loops[0] = 3;
        for (int k = 0; k < 3; ++k) fsol->facets[j].loops[1 + k] = facets[j][k];
        // One normal does for every facet, as no check below reads the normals.
        fsol->facets[j].normal = Vec3{1, 1, 1};
    }
    GCO_Data slot{};
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_FSOL, 0, 'm', 'y', 'y', 'n');
    slot.entity = fsol;
    int32_t element = 0;
    ASSERT_EQ(write_fsol_catia(0, &slot, &element), 0) << log_text();
    // The source is freed before the file is read, so the values compared below come from the
    // file.
    free_entity_header(&slot.header);
    free_fsol(&fsol);
    ReadBack r;
    const Read_Solids read = close_and_read(&r);
    ASSERT_EQ(read.fsols.size(), 1u) << log_text();
    const GCO_Fsol* back = read.fsols[0];
    EXPECT_EQ(back->npts, 4);
    EXPECT_EQ(back->nfac, 4);
    std::set<std::pair<int, int>> edges;
    for (int j = 0; j < back->nfac; ++j) {
        const Fsol_Facet& f = back->facets[j];
        ASSERT_EQ(f.loops[0], 3);
        // minmax orders the two ends, so a side walked as 0 2 by one facet and as 2 0 by another
        // is one entry. The modulo joins the last point to the first. Four facets of 3 sides give
        // 12 walks over 6 edges.
        for (int k = 0; k < 3; ++k)
            edges.insert(std::minmax(f.loops[1 + k], f.loops[1 + (k + 1) % 3]));
    }
    EXPECT_EQ(edges.size(), 6u);
    // Euler's formula for a closed body without holes: 4 - 6 + 4 = 2.
    EXPECT_EQ(back->npts - static_cast<int>(edges.size()) + back->nfac, 2);
    // 0 and 1 are exact in both the IEEE and the mainframe floating-point formats, so exact
    // equality can be asked of both flavours.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(back->points[i], points[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, SolidRoundTrip, ::testing::Values(false, true));

} // namespace
