// A linear dimension2 between an edge's end and a face: its distance measured, and the
// dimension made variable-axis with the face first when the distance is its value.
#include "geometry/analysis/dimension2_datums.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "gco/store/records.h"
#include "tests/support/store/drafting_fixtures.h"

using namespace quillon_test;

namespace {

// An id larger than the number of entities a test here adds, so it falls beyond the block's count.
constexpr int kOutside = 999;

// The plane z = 0 as a face, and an edge along a string from (1, 2, 5) to (3, 4, 7): its
// start lies 5 above the face, its end 7.
struct Face_Edge_Model {
    Model m;
    // Ids given by the model, not pointers; the records are looked up through them.
    int plane = -1, face = -1, line = -1, edge = -1;

    // The order of the additions matters: the face stores the plane's id and the edge stores the
    // line's id, so each of those must exist first.
    Face_Edge_Model()
    {
        // The origin and the two in-plane directions agree with the normal (0, 0, 1) at offset 0,
        // which makes the distance of a point from the face simply its z.
        const double org[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        plane = m.add(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, org, u, v));
        face = m.add(GCO_FACE, create_face(GCO_FACE_FULL, -1, plane, 1, 1, 1));
        line = m.add(GCO_STRING, create_string(GCO_STRING_SEGMENT, 1.0, 2.0, 5.0, 3.0, 4.0, 7.0,
                                               GCO_STRING_END));
        // The edge names no neighbouring faces, so a face can reach the measurement only through a
        // datum.
        const int32_t faces[2] = {-1, -1}, verts[2] = {0, 0};
        edge = m.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, line, 0, faces, verts));
    }

    // A dimension2 of the kind over the datums (he_id, picture, type, dim_point), its values.
    int dimension(int dim_type, int sub_type, const std::vector<GCO_Dim2_Datum>& datums,
                  const std::vector<double>& values)
    {
        // The record is filled by hand and then handed to the model, whose id for it is returned.
        // The counts come from the vectors, so an empty or overlong list makes a dimension the
        // routines must leave alone.
        GCO_Dimension2* d = create_dimension2(0);
        d->dim_type = dim_type;
        d->sub_type = sub_type;
        d->ndatum = static_cast<int>(datums.size());
        // One element more than needed keeps the allocation non-empty when the list is empty, as
        // with the case that has no values.
        d->datum = zeroed_array<GCO_Dim2_Datum*>(datums.size() + 1);
        for (size_t i = 0; i < datums.size(); ++i) {
            // Each datum has an allocation of its own, which lets a later test free one and leave
            // the other intact.
            d->datum[i] = zeroed_array<GCO_Dim2_Datum>();
            *d->datum[i] = datums[i];
        }
        d->nvals = static_cast<int>(values.size());
        d->value = zeroed_array<double>(values.size() + 1);
        for (size_t i = 0; i < values.size(); ++i) d->value[i] = values[i];
        return m.add(GCO_DIMENSION2, d);
    }

    GCO_Dimension2* record(int id) { return m.record<GCO_Dimension2>(id); }
};

GCO_Dim2_Datum datum(int he_id, int picture, int type, int dim_point)
{
    return GCO_Dim2_Datum{he_id, picture, type, dim_point};
}

// The routine returns 0 on success and gives back the index of the edge's datum, 0 or 1, along
// with the distance from the named end to the face.
TEST(FaceEdgeDistance, MeasuresTheNamedEndInEitherOrder)
{
    Face_Edge_Model f;
    struct Case {
        const char* name;
        bool edge_first;
        int dim_point;
        int edge_datum;
        double distance;
    };
    // In the last case the 7 in the dim_point column is an arbitrary end value, unrelated to the
    // distance 7.0: whatever is neither 0 nor DATUM_END_1 is measured at the edge's end.
    const Case cases[] = {
        {"edge start first", true, DATUM_END_1, 0, 5.0},
        {"edge end first", true, DATUM_END_2, 0, 7.0},
        {"face first, edge start", false, DATUM_END_1, 1, 5.0},
        {"face first, any other end value is the end", false, 7, 1, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GCO_Dim2_Datum e = datum(f.edge, 1, DATUM_EDGE, c.dim_point);
        const GCO_Dim2_Datum s = datum(f.face, 1, DATUM_FACE, 0);
        // The dimension's value 1.0 matches neither 5 nor 7, so a right answer can only come from
        // the geometry.
        const int id = f.dimension(DIM2_LINEAR, 0,
                                   c.edge_first ? std::vector{e, s} : std::vector{s, e}, {1.0});
        int edge = -1;
        double distance = -1;
        // A failed call leaves nothing worth comparing, so the test stops here instead of checking
        // the outputs.
        ASSERT_EQ(face_edge_datum_distance(f.m.slots(), f.m.block.num_ents, *f.record(id), &edge,
                                           &distance),
                  0);
        EXPECT_EQ(edge, c.edge_datum);
        EXPECT_NEAR(distance, c.distance, 1e-9);
    }
}

TEST(FaceEdgeDistance, RefusesDatumsThatAreNotAnEdgeEndAndAFace)
{
    Face_Edge_Model f;
    // Taken before the stray entities and the dimensions are added. It still covers the edge named
    // by the single datum below, and the dimension itself is passed as a record, so its own id
    // need not lie under this count.
    const int count = f.m.block.num_ents;
    // Ids from the file that lie outside the block, or name the wrong kinds.
    const int32_t no_faces[2] = {-1, -1}, verts[2] = {0, 0};
    // The stray edge and face are themselves valid entities in the block; only the curve or
    // surface id inside them leads outside. Checking the datum's id alone would let them through.
    const int stray_edge =
        f.m.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, kOutside, 0, no_faces, verts));
    const int stray_face = f.m.add(GCO_FACE, create_face(GCO_FACE_FULL, -1, kOutside, 1, 1, 1));
    struct Case {
        const char* name;
        GCO_Dim2_Datum d0, d1;
    };
    // Each case spoils one thing. A dim_point of 0 on the edge names no end, so there is no point
    // to measure from even though both entities are good.
    const Case cases[] = {
        {"whole edge", datum(f.edge, 1, DATUM_EDGE, 0), datum(f.face, 1, DATUM_FACE, 0)},
        {"two faces", datum(f.face, 1, DATUM_FACE, 1), datum(f.face, 1, DATUM_FACE, 0)},
        {"edge and line", datum(f.edge, 1, DATUM_EDGE, 1), datum(f.line, 1, DATUM_LINE, 0)},
        {"edge id outside", datum(kOutside, 1, DATUM_EDGE, 1), datum(f.face, 1, DATUM_FACE, 0)},
        {"face id negative", datum(f.edge, 1, DATUM_EDGE, 1), datum(-5, 1, DATUM_FACE, 0)},
        {"curve outside", datum(stray_edge, 1, DATUM_EDGE, 1), datum(f.face, 1, DATUM_FACE, 0)},
        {"surface outside", datum(f.edge, 1, DATUM_EDGE, 1), datum(stray_face, 1, DATUM_FACE, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = f.dimension(DIM2_LINEAR, 0, {c.d0, c.d1}, {5.0});
        int edge = -1;
        double distance = -1;
        EXPECT_EQ(face_edge_datum_distance(f.m.slots(), f.m.block.num_ents, *f.record(id), &edge,
                                           &distance),
                  -1);
        // The edge index must still read -1 after a refusal; the distance is not checked.
        EXPECT_EQ(edge, -1);
    }
    // One datum only.
    const int single = f.dimension(DIM2_LINEAR, 0, {datum(f.edge, 1, DATUM_EDGE, 1)}, {5.0});
    int edge = -1;
    double distance = -1;
    EXPECT_EQ(face_edge_datum_distance(f.m.slots(), count, *f.record(single), &edge, &distance),
              -1);
}

// The chain here is one step longer: datum, edge, composite curve, member. Ids have to be checked
// at the last step as well.
TEST(FaceEdgeDistance, CompositeEdgeCurveMembersMustLieInTheBlock)
{
    Face_Edge_Model f;
    const int32_t good[1] = {f.line}, bad[1] = {kOutside}, dirs[1] = {1}, cont[1] = {0};
    // Builds an edge on a composite curve with a single member, so the two edges differ only in
    // that member's id.
    auto edge_on = [&](const int32_t* members) {
        const int cc =
            f.m.add(GCO_COMP_CRV, create_comp_crv(3700, 1, members, dirs, cont, 0, -1.0));
        const int32_t faces[2] = {-1, -1}, verts[2] = {0, 0};
        return f.m.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, cc, 0, faces, verts));
    };
    const int through_line = edge_on(good), through_nothing = edge_on(bad);
    const GCO_Dim2_Datum s = datum(f.face, 1, DATUM_FACE, 0);
    int edge = -1;
    double distance = -1;
    // The composite's only member is the fixture's line, so its second end is again (3, 4, 7), 7
    // above the face.
    const int ok = f.dimension(DIM2_LINEAR, 0, {s, datum(through_line, 1, DATUM_EDGE, 2)}, {7});
    EXPECT_EQ(
        face_edge_datum_distance(f.m.slots(), f.m.block.num_ents, *f.record(ok), &edge, &distance),
        0);
    EXPECT_NEAR(distance, 7.0, 1e-9);
    // Both the edge and its composite curve lie in the block here; only the member id 999 does
    // not, and that alone must give -1.
    const int stray =
        f.dimension(DIM2_LINEAR, 0, {s, datum(through_nothing, 1, DATUM_EDGE, 2)}, {7});
    EXPECT_EQ(face_edge_datum_distance(f.m.slots(), f.m.block.num_ents, *f.record(stray), &edge,
                                       &distance),
              -1);
}

// A match sets the sub type and puts the face's datum first, swapping the two if the edge led.
// Without a match, neither the sub type nor the order may change.
TEST(ClassifyFaceEdgeDim, DistanceEqualToTheValueMakesAVariableAxisDimensionFaceFirst)
{
    struct Case {
        const char* name;
        bool edge_first;
        int dim_point;
        double value;
        bool reclassified;
    };
    // The cases bracket a tolerance of 0.001 around the start's distance 5: 5.0009 and 4.9995
    // match, 5.0011 is off by 0.0011 and does not. In the last case 7.0 is the distance of the end
    // that the datum does not name, so it must not match.
    const Case cases[] = {
        {"edge first, end at 7", true, DATUM_END_2, 7.0, true},
        {"face first, start at 5 within 0.001", false, DATUM_END_1, 5.0009, true},
        {"edge first, just under", true, DATUM_END_1, 4.9995, true},
        {"just beyond the tolerance", false, DATUM_END_1, 5.0011, false},
        {"the other end's distance", true, DATUM_END_1, 7.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case, since classifying changes the dimension in place.
        Face_Edge_Model f;
        // Pictures 4 and 6 differ so that a swap which moved only the ids would show.
        const GCO_Dim2_Datum e = datum(f.edge, 4, DATUM_EDGE, c.dim_point);
        const GCO_Dim2_Datum s = datum(f.face, 6, DATUM_FACE, 0);
        const int id = f.dimension(DIM2_LINEAR, 0,
                                   c.edge_first ? std::vector{e, s} : std::vector{s, e}, {c.value});
        // The return is 0 whether or not the dimension was changed; only the record tells the two
        // apart.
        EXPECT_EQ(classify_face_edge_dim(f.m.slots(), f.m.block.num_ents, id), 0);
        const GCO_Dimension2* d = f.record(id);
        EXPECT_EQ(d->sub_type, c.reclassified ? DIM2_SUB_VARIABLE_AXIS : 0);
        // Every field of the datums travels with its entity.
        const bool face_first = !c.edge_first || c.reclassified;
        const GCO_Dim2_Datum& first = *d->datum[0];
        const GCO_Dim2_Datum& second = *d->datum[1];
        const GCO_Dim2_Datum& want_first = face_first ? s : e;
        const GCO_Dim2_Datum& want_second = face_first ? e : s;
        EXPECT_EQ(first.he_id, want_first.he_id);
        EXPECT_EQ(first.picture, want_first.picture);
        EXPECT_EQ(first.type, want_first.type);
        EXPECT_EQ(first.dim_point, want_first.dim_point);
        EXPECT_EQ(second.he_id, want_second.he_id);
        EXPECT_EQ(second.picture, want_second.picture);
        EXPECT_EQ(second.type, want_second.type);
        EXPECT_EQ(second.dim_point, want_second.dim_point);
    }
}

TEST(ClassifyFaceEdgeDim, OtherDimensionsAreLeftAlone)
{
    Face_Edge_Model f;
    // This end lies 7 above the face and the cases with a value use 7, so distance alone would
    // qualify them; the one property each case varies must hold them back.
    const GCO_Dim2_Datum e = datum(f.edge, 1, DATUM_EDGE, DATUM_END_2);
    const GCO_Dim2_Datum s = datum(f.face, 1, DATUM_FACE, 0);
    struct Case {
        const char* name;
        int dim_type, sub_type;
        std::vector<GCO_Dim2_Datum> datums;
        std::vector<double> values;
    };
    const Case cases[] = {
        {"already variable axis, edge first", DIM2_LINEAR, DIM2_SUB_VARIABLE_AXIS, {e, s}, {7}},
        {"radial", DIM2_RADIAL, 0, {e, s}, {7}},
        {"no values", DIM2_LINEAR, 0, {e, s}, {}},
        {"three datums", DIM2_LINEAR, 0, {e, s, s}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = f.dimension(c.dim_type, c.sub_type, c.datums, c.values);
        EXPECT_EQ(classify_face_edge_dim(f.m.slots(), f.m.block.num_ents, id), 0);
        EXPECT_EQ(f.record(id)->sub_type, c.sub_type);
        // The edge still leading shows that the datums were not swapped either.
        EXPECT_EQ(f.record(id)->datum[0]->he_id, f.edge);
    }
    // Datums counted but not there, as a damaged file may give them.
    for (int missing : {0, 1}) {
        const int id = f.dimension(DIM2_LINEAR, 0, {e, s}, {7});
        std::free(f.record(id)->datum[missing]);
        // The slot is cleared after the free, while the datum count stays 2, so the count promises
        // a datum that the array does not have.
        f.record(id)->datum[missing] = nullptr;
        EXPECT_EQ(classify_face_edge_dim(f.m.slots(), f.m.block.num_ents, id), 0);
        EXPECT_EQ(f.record(id)->sub_type, 0);
    }
    // Ids that name no dimension2.
    for (int id : {-1, f.face, kOutside})
        EXPECT_EQ(classify_face_edge_dim(f.m.slots(), f.m.block.num_ents, id), 0);
    // With a count of 0 even id 0 is out of range, so the null slot array must not be read.
    EXPECT_EQ(classify_face_edge_dim(nullptr, 0, 0), 0);
}

} // namespace
