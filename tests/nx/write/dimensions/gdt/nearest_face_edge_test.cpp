// The face edge nearest to an annotation's anchor: a datum feature's text origin or a leader's
// first terminator symbol, in the annotation's plane; the symbol moved onto the edge found.
#include <gtest/gtest.h>

#include "nx/write/dimensions/gdt/display_instances.h"
#include "tests/nx/write/dimensions/gdt/display_instances_fixture.h"

using display_test::BOTTOM;
using display_test::LEFT;
using display_test::Nearest_Edge_Test;
using display_test::quarter_turn;
using display_test::RIGHT;
using display_test::SIDE;
using display_test::TOP;

namespace {

struct Anchor_Case {
    const char* name;
    double x, y; // the datum feature's text origin in its plane
    bool turned; // the plane a quarter turn about z
    int side;
};

// Distances worked out by hand from the model point M·origin to the four sides.
const Anchor_Case anchor_cases[] = {
    {"left, 2 off (top 3, bottom 7, right 8)", 2, 7, false, LEFT},
    {"right, 1 off", 9, 6, false, RIGHT},
    {"bottom, 1 off", 5, 1, false, BOTTOM},
    {"top, from outside the face", 4, 12, false, TOP},
    // (7, -2) turned is the model point (2, 7): the left side, where the unturned point would
    // lie 2 below the bottom.
    {"turned plane: left", 7, -2, true, LEFT},
    // (9, -5) turned is (5, 9), 1 below the top; unturned it lies nearest the bottom.
    {"turned plane: top", 9, -5, true, TOP},
};

} // namespace

TEST_F(Nearest_Edge_Test, ADatumFeatureWithoutLeaderTakesTheEdgeNearestToItsTextOrigin)
{
    const Mat3 turn = quarter_turn();
    for (const Anchor_Case& c : anchor_cases) {
        SCOPED_TRACE(c.name);
        const int datum = annotation(DIM2_DATUM_FEATURE, c.x, c.y, 0, c.turned ? &turn : nullptr);
        int edge = -1;
        EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, face_, datum, &edge), 0);
        EXPECT_EQ(edge, edges_[c.side]);
    }
}

TEST_F(Nearest_Edge_Test, TheLeadersSymbolIsMovedOntoTheFootOfItsNearestEdgeInPlaneCoordinates)
{
    struct Case {
        const char* name;
        bool turned;
        Vec2 symbol, moved;
        int side;
    };
    // Identity: (12, 4) lies 2 right of the face, its foot (10, 4). Turned: the plane point
    // (4, -12) is the model point (12, 4), whose foot (10, 4, 0) is back in the plane (4, -10).
    const Case cases[] = {
        {"world plane", false, {12, 4}, {10, 4}, RIGHT},
        {"turned plane", true, {4, -12}, {4, -10}, RIGHT},
        {"inside, nearest the top", false, {3, 9}, {3, 10}, TOP},
    };
    const Mat3 turn = quarter_turn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A frame's text far from its leader: the symbol decides, not the text.
        const int frame = annotation(DIM2_GDT, 5, 1, 3, c.turned ? &turn : nullptr);
        quillon_test::add_symbol(dim(frame), TERM_ARROW, TERM_CLOSED, c.symbol.x, c.symbol.y);
        int edge = -1;
        ASSERT_EQ(find_nearest_face_edge(slots(), block_.num_ents, face_, frame, &edge), 0);
        EXPECT_EQ(edge, edges_[c.side]);
        const Vec2 at = dim(frame)->term_symbols[0]->position;
        EXPECT_NEAR(at.x, c.moved.x, 1e-9);
        EXPECT_NEAR(at.y, c.moved.y, 1e-9);
    }
}

TEST_F(Nearest_Edge_Test, EdgesWithoutNxTagsAreNoAnchorButAnotherAnnotationTakesTheFirstEdge)
{
    for (int e : edges_) slot(e).tg_id = GCO_ID_NONE;
    const int datum = annotation(DIM2_DATUM_FEATURE, 2, 7);
    int edge = -7;
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, face_, datum, &edge), -1);
    EXPECT_EQ(edge, -7) << "nothing found, nothing given";

    // Without a leader a frame cannot tell one edge from another: the first will do.
    const int frame = annotation(DIM2_GDT, 2, 7);
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, face_, frame, &edge), 0);
    EXPECT_EQ(edge, edges_[BOTTOM]);

    // Its first entry without geometry: the next one.
    face()->edgeptr[0] = 0;
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, face_, frame, &edge), 0);
    EXPECT_EQ(edge, edges_[RIGHT]);

    // A leader's anchor needs a written edge as much as a datum's does.
    quillon_test::add_symbol(dim(frame), TERM_ARROW, TERM_CLOSED, 12, 4);
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, face_, frame, &edge), -1);
    EXPECT_EQ(dim(frame)->term_symbols[0]->position.x, 12) << "a symbol without an edge stays";
}

TEST_F(Nearest_Edge_Test, AnUnwrittenNearestEdgeGivesWayToTheNearestWrittenOne)
{
    slot(edges_[LEFT]).tg_id = GCO_ID_NONE;
    const int datum = annotation(DIM2_DATUM_FEATURE, 2, 7); // left 2, then top 3
    int edge = -1;
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, face_, datum, &edge), 0);
    EXPECT_EQ(edge, edges_[TOP]);
}

TEST_F(Nearest_Edge_Test, IdsFromTheFileThatNameNothingUsableAreSkippedOrRefused)
{
    const int datum = annotation(DIM2_DATUM_FEATURE, 2, 7);
    int edge = -1;
    // Not a face, not an annotation, outside the block.
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, edges_[0], datum, &edge), -1);
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, face_, face_, &edge), -1);
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, block_.num_ents, datum, &edge), -1);
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, face_, -1, &edge), -1);

    // An entry past the block, an entry naming the face itself, a curve id past the block and an
    // annotation without texts: passed over or refused, never read.
    face()->edgeptr[LEFT] = block_.num_ents + 5;
    face()->edgeptr[TOP] = face_;
    static_cast<GCO_Edge*>(slot(edges_[BOTTOM]).entity)->curvid = block_.num_ents;
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, face_, datum, &edge), 0);
    EXPECT_EQ(edge, edges_[RIGHT]);

    // A datum feature without texts or without a text plane has no anchor.
    const int bare = annotation(DIM2_DATUM_FEATURE, 0, 0);
    dim(bare)->ntext = 0;
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, face_, bare, &edge), -1);
    dim(bare)->ntext = 1;
    const Mat3 none{};
    const int flat = annotation(DIM2_DATUM_FEATURE, 2, 7, 0, &none);
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, face_, flat, &edge), -1);

    // A face without one edge entry: nothing for a frame either.
    for (int k = 0; k < 4; ++k) face()->edgeptr[k] = 0;
    const int frame = annotation(DIM2_GDT, 2, 7);
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, face_, frame, &edge), -1);
}

TEST_F(Nearest_Edge_Test, EdgesOfEveryDomainAreSearched)
{
    // A second loop: one edge, a short line across the middle at y = 6 (an inner boundary).
    const double seg[6] = {4, 6, 0, 6, 6, 0};
    const int curve = add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, seg, GCO_STRING_END));
    const int32_t faces[2] = {face_, -1}, verts[2] = {-1, -1};
    const int inner = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 1, faces, verts));
    slot(inner).tg_id = 200;
    const int holed = add(GCO_FACE, create_face(GCO_FACE_FULL, -1, -1, 2, 5, 1));
    auto* f = static_cast<GCO_Face*>(slot(holed).entity);
    f->nedges[0] = 4;
    f->nedges[1] = 1;
    for (int i = 0; i < 4; ++i) f->edgeptr[i] = edges_[i];
    f->edgeptr[4] = inner;
    const int datum = annotation(DIM2_DATUM_FEATURE, 5, 5.5); // 0.5 from the inner line
    int edge = -1;
    EXPECT_EQ(find_nearest_face_edge(slots(), block_.num_ents, holed, datum, &edge), 0);
    EXPECT_EQ(edge, inner);
}
