// A square face of four straight edges and the annotations that point at it, for the tests of
// the display instances and of the face edge nearest to an annotation.
#pragma once

#include <gtest/gtest.h>

#include <array>

#include "gco/store/records.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace display_test {

// The face [0, SIDE] x [0, SIDE] on z = 0; its edges in loop order: bottom (y = 0), right
// (x = SIDE), top (y = SIDE), left (x = 0).
constexpr double SIDE = 10;
enum Side { BOTTOM, RIGHT, TOP, LEFT };

// The plane turned a quarter about z: x along the model's y, y along the model's -x.
inline Mat3 quarter_turn()
{
    Mat3 m{};
    m.m[0][0] = 0, m.m[0][1] = -1, m.m[0][2] = 0;
    m.m[1][0] = 1, m.m[1][1] = 0, m.m[1][2] = 0;
    m.m[2][0] = 0, m.m[2][1] = 0, m.m[2][2] = 1;
    return m;
}

class Nearest_Edge_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        const double corners[4][2] = {{0, 0}, {SIDE, 0}, {SIDE, SIDE}, {0, SIDE}};
        face_ = add(GCO_FACE, create_face(GCO_FACE_FULL, -1, -1, 1, 4, 1));
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            const double seg[6] = {corners[i][0], corners[i][1], 0,
                                   corners[j][0], corners[j][1], 0};
            const int curve =
                add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, seg, GCO_STRING_END));
            const int32_t faces[2] = {face_, -1}, verts[2] = {-1, -1};
            edges_[i] = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 1, faces, verts));
            slot(edges_[i]).tg_id = 100 + i; // written: an NX tag of its own
            face()->edgeptr[i] = edges_[i];
            face()->direction[i] = 1;
        }
        face()->nedges[0] = 4;
    }

    GCO_Face* face() { return static_cast<GCO_Face*>(slot(face_).entity); }
    GCO_Dimension2* dim(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }

    // An annotation of the kind with its text at (x, y, z) of the plane m.
    int annotation(int kind, double x, double y, double z = 0, const Mat3* m = nullptr)
    {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
        d->dim_type = kind;
        Gco_char_block2* b = quillon_test::add_block(d, x, y, z);
        if (m != nullptr) b->orient = *m;
        return add(GCO_DIMENSION2, d);
    }

    int face_ = -1;
    std::array<int, 4> edges_{};
};

} // namespace display_test
