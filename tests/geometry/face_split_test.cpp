// Faces divided along an iso line: the pieces, their boundaries, holes, surfaces and slots.
#include "geometry/face_splits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "gco/gco_header.h"
#include "geometry/face_access.h"
#include "tests/geometry/face_split_fixtures.h"

using namespace split_test;

namespace {

struct Split {
    int rc = -1, n_new = 0;
    int* ids = nullptr;
    ~Split() { std::free(ids); }
};

Split split(Model& m, int face, int e, double c)
{
    Split s;
    s.rc = process_split_face(&m.b, face, &m.next, e, c, &s.n_new, &s.ids);
    return s;
}

int count_type(Model& m, int type)
{
    int n = 0;
    for (int id = 0; id < m.next; ++id) n += m.type(id) == type;
    return n;
}

const std::vector<Uv> kUnitSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

} // namespace

TEST(ProcessSplitFace, UnitSquareAtHalfMakesTwoFacesSharingTheSplitLine)
{
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1, 0.5));
    Face_Builder fb{m, ps};
    const int face = fb.face({kUnitSquare});
    m.link();
    m.solid({face});
    const int before = m.next;
    const Split s = split(m, face, 1, 0.5);
    ASSERT_EQ(s.rc, 0);
    ASSERT_EQ(s.n_new, 1);
    EXPECT_EQ(m.next, before + 11);
    EXPECT_EQ(count_type(m, GCO_EDGE), 7);
    EXPECT_EQ(count_type(m, GCO_VERTEX), 6);
    EXPECT_EQ(m.type(ps), GCO_EMPTY);
    EXPECT_EQ(m[ps].he_id, -1);
    const GCO_Face* low = m.rec<GCO_Face>(face);
    const GCO_Face* high = m.rec<GCO_Face>(s.ids[0]);
    ASSERT_EQ(low->ndom, 1);
    ASSERT_EQ(high->ndom, 1);
    EXPECT_EQ(low->nedges[0], 4);
    EXPECT_EQ(high->nedges[0], 4);
    EXPECT_EQ(low->solid, 0);
    EXPECT_EQ(high->solid, 0);
    const GCO_Header* h = m[s.ids[0]].header;
    EXPECT_EQ(h->entity_type, GCO_FACE);
    EXPECT_EQ(h->realm, 'm');
    EXPECT_EQ(h->status, 'y');
    EXPECT_EQ(h->visible, 'y');
    EXPECT_EQ(h->usage, 'g');
    // the split-line edge: made by the low face (direction 1), used back by the high one
    int line = -1;
    for (int k = 0; k < 4; ++k)
        if (low->edgeptr[k] > before) line = k;
    ASSERT_GE(line, 0);
    const int line_edge = low->edgeptr[line];
    EXPECT_EQ(low->direction[line], 1);
    const GCO_Edge* le = m.rec<GCO_Edge>(line_edge);
    EXPECT_EQ(le->nface, 2);
    EXPECT_EQ(le->faceid[0], face);
    EXPECT_EQ(le->faceid[1], s.ids[0]);
    bool found = false;
    for (int k = 0; k < 4; ++k)
        if (high->edgeptr[k] == line_edge) {
            found = true;
            EXPECT_EQ(high->direction[k], -1);
        }
    EXPECT_TRUE(found);
    // the low face lies in u <= 0.5 on its surface; the high face's curves follow its surface,
    // which starts at 0 again: u in 0 .. 0.5 there too
    UvBox lb{}, hb{};
    ASSERT_EQ(face_uv_box(low, &lb), 0);
    ASSERT_EQ(face_uv_box(high, &hb), 0);
    EXPECT_NEAR(lb.umin, 0.0, 1e-12);
    EXPECT_NEAR(lb.umax, 0.5, 1e-12);
    EXPECT_NEAR(hb.umin, 0.0, 1e-12);
    EXPECT_NEAR(hb.umax, 0.5, 1e-12);
    // each old edge names the face that holds it now
    for (const GCO_Face* f : {low, high}) {
        const int id = f == low ? face : s.ids[0];
        for (int k = 0; k < 4; ++k) {
            const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[k]);
            EXPECT_TRUE(e->faceid[0] == id || e->faceid[1] == id) << k;
        }
    }
}
