// Faces written in both flavours, the model closed and read back with the
// CATIA V4 reader: the same loops, the same surface, shared edges shared
// again; every Index entry found at its own address with its Data record
// pointing back.
#include <gtest/gtest.h>

#include <set>

#include "catia4/write/solids/face_writer.h"
#include "tests/catia4/write/solids/face_test_support.h"

namespace {

using namespace face_test;

// The face pointer leads into the block it was read from, so a Read_Face must not outlive that
// block.
struct Read_Face {
    const GCO_Face* face;
    int surface_type;
};

// The faces of the open solids the reader made, in slot order.
std::vector<Read_Face> read_faces(const GCO_Block& b)
{
    std::vector<Read_Face> out;
    for (int i = 0; i < b.num_ents; ++i) {
        const GCO_Data& s = b.gco_data[i];
        if (s.header == nullptr || s.header->entity_type != GCO_FACE || s.entity == nullptr) continue;
        const GCO_Face* f = static_cast<const GCO_Face*>(s.entity);
        const int sid = f->surfid;
        // The surface index is range-checked before it is used as a slot. A face whose surface
        // does not resolve is kept with type -1, so it still counts as a face but matches neither
        // surface kind.
        const int type = sid >= 0 && sid < b.num_ents && b.gco_data[sid].header != nullptr
                             ? b.gco_data[sid].header->entity_type
                             : -1;
        out.push_back({f, type});
    }
    return out;
}

// edgeptr is one flat array that runs through the loops one after another, so the sum of the
// loops' edge counts is its length.
int face_edge_total(const GCO_Face* f)
{
    int total = 0;
    for (int l = 0; l < f->ndom; ++l) total += f->nedges[l];
    return total;
}

// The parameter goes straight to open() and picks the flavour of the model. The reader keeps
// global state, which is reset after a test here and also between the two passes inside the test.
class FaceRoundTrip : public FaceTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override
    {
        reset_catia4_reader_v4();
        reset_catia4_read_settings();
        reset_catia4_driver_settings();
        FaceTest::TearDown();
    }
    // Every element written: its entry at its own address, its record's word 0 naming it.
    void expect_framing(const std::vector<int32_t>& elements)
    {
        // The assertion on an empty entry leaves only this helper, not the calling test, so a
        // failure here does not stop the read-back.
        for (int32_t e : elements) {
            const int address = entry_address_of(e);
            const Bytes entry = entry_at(address);
            ASSERT_FALSE(entry.empty()) << e;
            EXPECT_EQ(static_cast<int>(be32(entry, 36)), address) << e;
            EXPECT_EQ(static_cast<int32_t>(be32(entry, 20)), e) << e;
        }
    }
};

TEST_P(FaceRoundTrip, ASquareTwoFacesOnOneEdgeAndAFaceOnAPsurface)
{
    // One pass writes the faces without 3D edge curves and one with them; the read-back must give
    // the same counts either way.
    for (const bool curves : {false, true}) {
        SCOPED_TRACE(curves);
        open(GetParam());
        catia_write_settings.create_edge_curves = curves;
        Face_Model m;
        const int plane = m.plane();
        const int square = m.face(plane, {m.square(0, 0, 10)});
        const int left = m.face(plane, {m.square(20, 0, 10)});
        // The left square spans x from 20 to 30, and its second edge is the side at x = 30. The
        // right square starts there and takes this edge as its fourth, with zeros asking for new
        // edges on the other three sides.
        const int shared = m.rec<GCO_Face>(left)->edgeptr[1];
        const int right = m.face(plane, {m.square(30, 0, 10, {0, 0, 0, shared})});
        const int grid = m.grid_psurface(3, 2, 10);
        // Its boundary in patch units; 3D curves in millimetres.
        std::vector<Face_Edge> loop;
        // The grid has 3 by 2 patches of size 10, so the corner (3, 2) in patch units lies at (30,
        // 120) in space once the offset of 100 in y is added. The fifth point repeats the first to
        // close the loop.
        const Point2 c[5] = {{0, 0}, {3, 0}, {3, 2}, {0, 2}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            const int e = m.edge(m.segment({10 * c[k][0], 10 * c[k][1] + 100, 0},
                                           {10 * c[k + 1][0], 10 * c[k + 1][1] + 100, 0}));
            loop.push_back({e, 1, c[k], c[k + 1]});
        }
        // The surface is moved by the same 100 in y that was added to the edge segments, so that
        // the boundary lies on it.
        m.rec<GCO_Psurface>(grid)->origin = {0, 100, 0};
        const int patches = m.face(grid, {loop});
        std::vector<int32_t> elements;
        for (int face : {square, left, right, patches}) {
            int32_t out[2] = {0, 0};
            ASSERT_EQ(wr_face_catia(0, &m.b, face, 0, &out[0], &out[1]), 0) << face << log_text();
            elements.push_back(out[0]);
            const GCO_Face* f = m.rec<GCO_Face>(face);
            for (int i = 0; i < 4; ++i) {
                const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[i]);
                // An edge keeps one element number per adjoining face, in the order of faceid. The
                // shared edge therefore adds two different elements, and the list ends with 4
                // faces and 16 edges.
                elements.push_back(e->catia_edge[e->faceid[0] == face ? 0 : 1]);
            }
        }
        // The framing is checked while the model is still open, before it is closed into the file
        // that the reader takes.
        expect_framing(elements);
        ASSERT_EQ(close_model("FACES"), 0);

        ReadBack r;
        ASSERT_EQ(r.read(model_path), 0) << log_text();
        const std::vector<Read_Face> faces = read_faces(r.block);
        ASSERT_EQ(faces.size(), 4u) << log_text();
        int planes = 0, psurfaces = 0;
        std::set<int> edges;
        int edge_uses = 0;
        for (const Read_Face& f : faces) {
            EXPECT_EQ(f.face->ndom, 1);
            EXPECT_EQ(f.face->nedges[0], 4);
            planes += f.surface_type == GCO_PLANE ? 1 : 0;
            psurfaces += f.surface_type == GCO_PSURFACE ? 1 : 0;
            // Uses are counted one by one, while the set keeps distinct edges. Four faces of four
            // sides make 16 uses, and the shared side is counted twice, which leaves 15 edges.
            for (int i = 0; i < face_edge_total(f.face); ++i)
                if (f.face->edgeptr[i] > 0) {
                    edges.insert(f.face->edgeptr[i]);
                    ++edge_uses;
                }
        }
        EXPECT_EQ(planes + psurfaces, 4);
        EXPECT_EQ(psurfaces, 1);
        EXPECT_EQ(edge_uses, 16);
        EXPECT_EQ(edges.size(), 15u) << "the two faces share one edge";
        // The next pass opens a new model, and TearDown runs just once for both passes, so the
        // streams, the model state and the reader are cleared here.
        close_temp_streams_catia();
        free_model_state_catia();
        reset_catia4_reader_v4();
        reset_catia4_read_settings();
        reset_catia4_driver_settings();
    }
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, FaceRoundTrip, ::testing::Values(false, true));

} // namespace
