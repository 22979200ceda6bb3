// Square datum plane faces: a huge rectangular face shrinks to the target
// square about its plane's origin; a small one or one on an axis is left.
#include <gtest/gtest.h>

#include <cmath>

#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/datum_plane_faces.h"
#include "tests/support/breps/brep_fixtures.h"

using namespace brep_fixtures;

namespace {

// One plane face [-a, a] x [-b, b] as a datum plane open solid.
void datum_model(Brep_Model* m, double a, double b)
{
    ASSERT_EQ(
        build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-a, -b, a, b})}, m), 0);
    m->block.gco_data[m->solid_id].header->entity_type = GCO_OPEN_SOLID;
    add_named_int_attribute(m->slots(), m->solid_id, ATTR_DATUM_PLANE, "DATUM", 1);
    add_named_int_attribute(m->slots(), m->solid_id, ATTR_DATUM_PLANE_FACE, "DATUM_FACE", 1);
}

} // namespace

TEST(DatumPlaneFaces, HugeFaceBecomesTheTargetSquare)
{
    Brep_Model m;
    datum_model(&m, 5000000, 5000000);
    // 1, or -1 while the face's (u, v) curves cannot be made again by the
    // edge curve builders; the square is made before that step either way.
    EXPECT_NE(scale_datum_plane_faces(&m.block, m.block.num_ents, 5, 1.0), 0);
    const GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    for (int k = 0; k < 4; ++k) {
        const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[k]);
        for (int end = 0; end < 2; ++end) {
            const GCO_Vertex* v = m.rec<GCO_Vertex>(e->vertid[end]);
            EXPECT_DOUBLE_EQ(std::fabs(v->org.x), 2.5);
            EXPECT_DOUBLE_EQ(std::fabs(v->org.y), 2.5);
        }
    }
}

TEST(DatumPlaneFaces, ShortEdgesOrAVertexOnAnAxisLeaveTheFace)
{
    Brep_Model small;
    datum_model(&small, 1000, 1000);
    EXPECT_EQ(scale_datum_plane_faces(&small.block, small.block.num_ents, 5, 1000000.0), 0);
    Brep_Model on_axis; // the face's corners from 0 along u: on the v axis
    ASSERT_EQ(build_one_shell_brep(
                  {plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -5000, 10000, 5000})}, &on_axis),
              0);
    on_axis.block.gco_data[on_axis.solid_id].header->entity_type = GCO_OPEN_SOLID;
    add_named_int_attribute(on_axis.slots(), on_axis.solid_id, ATTR_DATUM_PLANE, "D", 1);
    add_named_int_attribute(on_axis.slots(), on_axis.solid_id, ATTR_DATUM_PLANE_FACE, "F", 1);
    EXPECT_EQ(scale_datum_plane_faces(&on_axis.block, on_axis.block.num_ents, 5, 1.0), 0);
    // Without the marks the solid is no datum plane.
    Brep_Model plain;
    ASSERT_EQ(
        build_one_shell_brep(
            {plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-5000, -5000, 5000, 5000})}, &plain),
        0);
    EXPECT_EQ(scale_datum_plane_faces(&plain.block, plain.block.num_ents, 5, 1.0), 0);
}
