// Faces written in both flavours, the model closed and read back with the
// CATIA V4 reader: the same loops, the same surface, shared edges shared
// again; every Index entry found at its own address with its Data record
// pointing back.
#include <gtest/gtest.h>

#include <set>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/solids/brep/faces/face_elements.h"
#include "catia4/write/solids/faces/face_writer.h"
#include "tests/catia4/write/solids/faces/face_test_support.h"

namespace {

using namespace face_test;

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
        if (s.header == nullptr || s.header->entity_type != GCO_FACE || s.entity == nullptr)
            continue;
        const GCO_Face* f = static_cast<const GCO_Face*>(s.entity);
        const int sid = f->surfid;
        const int type = sid >= 0 && sid < b.num_ents && b.gco_data[sid].header != nullptr
                             ? b.gco_data[sid].header->entity_type
                             : -1;
        out.push_back({f, type});
    }
    return out;
}

int face_edge_total(const GCO_Face* f)
{
    int total = 0;
    for (int l = 0; l < f->ndom; ++l) total += f->nedges[l];
    return total;
}

class FaceRoundTrip : public FaceTest, public ::testing::WithParamInterface<bool> {
protected:
    void TearDown() override
    {
        reset_catia4_reader_v4();
        reset_catia4_read_settings();
        reset_catia4_driver_settings();
        FaceTest::TearDown();
    }
    // In the model read back: every element's Data record leads to an Index
    // entry holding its own address and naming the element; the shared edge's
    // copies on the two faces are partners along the edge chain.
    void expect_model_links(const std::vector<int32_t>& elements, int32_t e1, int32_t e2)
    {
        reset_catia4_reader_v4();
        reset_catia4_read_settings();
        reset_catia4_driver_settings();
        char title[81] = {};
        ASSERT_EQ(open_cat_model(title, model_path.c_str(), 0, 0), 0);
        for (int32_t e : elements) {
            const int offset = get_index_entry_offset_v4((e - 1) * 8);
            ASSERT_GE(offset, 0) << e;
            int32_t own = 0;
            ASSERT_TRUE(read_index_i32_v4(offset + 36, &own)) << e;
            EXPECT_EQ(own, offset / 8 + 1) << e;
            uint32_t named = 0;
            ASSERT_TRUE(entry_catia_id_v4(offset / 4, &named)) << e;
            EXPECT_EQ(static_cast<int32_t>(named), e) << e;
        }
        // The chain runs backwards: from the second face's edge to the first's.
        int next = 0, is_edge = 0, end = 0, ier = 0;
        cisedg(0, e2, 0, &next, &is_edge, &end, &ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(next, e1);
        EXPECT_EQ(is_edge, 1);
        close_cat_model(0);
    }
};

TEST_P(FaceRoundTrip, ASquareTwoFacesOnOneEdgeAndAFaceOnAPsurface)
{
    for (const bool curves : {false, true}) {
        SCOPED_TRACE(curves);
        open(GetParam());
        catia_write_settings.create_edge_curves = curves;
        Face_Model m;
        const int plane = m.plane();
        const int square = m.face(plane, {m.square(0, 0, 10)});
        const int left = m.face(plane, {m.square(20, 0, 10)});
        const int shared = m.rec<GCO_Face>(left)->edgeptr[1];
        const int right = m.face(plane, {m.square(30, 0, 10, {0, 0, 0, shared})});
        const int grid = m.grid_psurface(3, 2, 10);
        // Its boundary in patch units; 3D curves in millimetres.
        std::vector<Face_Edge> loop;
        const Point2 c[5] = {{0, 0}, {3, 0}, {3, 2}, {0, 2}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            const int e = m.edge(m.segment({10 * c[k][0], 10 * c[k][1] + 100, 0},
                                           {10 * c[k + 1][0], 10 * c[k + 1][1] + 100, 0}));
            loop.push_back({e, 1, c[k], c[k + 1]});
        }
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
                elements.push_back(e->catia_edge[e->faceid[0] == face ? 0 : 1]);
            }
        }
        const GCO_Edge* e = m.rec<GCO_Edge>(shared);
        const int32_t e1 = e->catia_edge[0], e2 = e->catia_edge[1];
        ASSERT_EQ(close_model("FACES"), 0);
        expect_model_links(elements, e1, e2);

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
            for (int i = 0; i < face_edge_total(f.face); ++i)
                if (f.face->edgeptr[i] > 0) {
                    edges.insert(f.face->edgeptr[i]);
                    ++edge_uses;
                }
        }
        EXPECT_EQ(planes + psurfaces, 4);
        EXPECT_EQ(psurfaces, 1);
        // Each face is read into an open solid of its own, with edges of its own.
        EXPECT_EQ(edge_uses, 16);
        EXPECT_EQ(edges.size(), 16u);
        close_temp_streams_catia();
        free_model_state_catia();
        reset_catia4_reader_v4();
        reset_catia4_read_settings();
        reset_catia4_driver_settings();
    }
}

INSTANTIATE_TEST_SUITE_P(BothFlavours, FaceRoundTrip, ::testing::Values(false, true));

} // namespace
