/*
 * Builds the small records that the primitive conversions put together: straight (u,v) curves,
 * single-loop faces and two-point strings. A face from one_loop_face has its edges and directions
 * filled in, and set_polygon_uv_lines then supplies the curve of each entry in the same order.
 */
#include "parasolid/convert/convert_common.h"

#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"

namespace convert {

GCO_Pcurve* uv_line(double u0, double v0, double u1, double v1, int iges_type, int planar)
{
    const double poles[8] = {u0, v0, 0.0, 1.0, u1, v1, 0.0, 1.0};
    const double knots[2] = {0.0, 1.0};
    const double origin[3] = {0.0, 0.0, 0.0};
    const double extents[2] = {0.0, 1.0};
    return create_pcurve(GCO_PCURVE_NURBS, 1, 2, poles, knots, origin, 0, extents, 0, 0, 0,
                         iges_type, planar);
}

GCO_Face* one_loop_face(int solid, int surface, int dirn, int n, const int* edge_ids,
                        const int* directions)
{
    GCO_Face* f = create_face(GCO_FACE_FULL, solid, surface, 1, n, dirn);
    if (f == nullptr) return nullptr;
    f->nedges[0] = n;
    for (int i = 0; i < n; ++i) {
        f->edgeptr[i] = edge_ids[i];
        f->direction[i] = directions != nullptr ? directions[i] : 1;
    }
    return f;
}

bool set_polygon_uv_lines(GCO_Face* face, int n, const double* corners, int iges_type)
{
    for (int i = 0; i < n; ++i) {
        const double* a = corners + 2 * i;
        // The modulo closes the polygon: with n = 4, entry 3 runs from corner 3 to corner 0.
        const double* b = corners + 2 * ((i + 1) % n);
        face->edgecurve[i] = uv_line(a[0], a[1], b[0], b[1], iges_type);
        // Curves made before a failure stay in the face and are left to its owner.
        if (face->edgecurve[i] == nullptr) return false;
    }
    return true;
}

GCO_String* segment_string(const Vec3& a, const Vec3& b)
{
    return create_string(GCO_STRING_SEGMENT, a.x, a.y, a.z, b.x, b.y, b.z, GCO_STRING_END);
}

} // namespace convert
