// The surface-check file (.fcp) entry of a written face: outside the solid
// modes the face's identifier and its FACET_POINT points; in them the loop
// and edge counts, a point inside the face, the widened face box and the
// points.
#include <cstdio>
#include <cstring>
#include <vector>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/solids/faces/face_writer.h"
#include "catia4/write/solids/faces/face_writer_steps.h"
#include "catia4/write/write_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/settings.h"

namespace {

constexpr int FACET_POINT = 241103;
constexpr int FACET_POINT_VALUES = 5;
constexpr double BOX_MARGIN_MM = 0.02;
// The tries for a point inside the face when its middle is outside the box:
// fractions of the (u,v) box.
constexpr double INSIDE_TRIES[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};

std::vector<double> facet_points(const Face_Job& job)
{
    std::vector<double> points;
    int row = -1;
    while (find_next_attribute(job.block->gco_data, job.face_id, FACET_POINT, &row) == 0) {
        double values[FACET_POINT_VALUES] = {};
        int n = FACET_POINT_VALUES;
        if (get_double_attribute_values(job.block->gco_data, job.face_id, row, &n, values) != 0 ||
            n < 3)
            continue;
        points.insert(points.end(), values, values + 3);
    }
    return points;
}

bool inside_box(const double p[3], const Box3& b)
{
    for (int a = 0; a < 3; ++a)
        if (p[a] < b.min[a] || p[a] > b.max[a]) return false;
    return true;
}

// The surface point at the middle of the face's (u,v) box, or the first of
// the quarter points inside the face box when the middle is not.
void face_inside_point(const Face_Job& job, double point[3])
{
    UvBox box{};
    const bool has_box = face_uv_box(job.face, &box) == 0;
    double uv[2] = {0.5, 0.5};
    if (has_box) {
        uv[0] = (box.umin + box.umax) / 2;
        uv[1] = (box.vmin + box.vmax) / 2;
    }
    GCO_Data* slots = job.block->gco_data;
    if (eval_surface_pts(slots, job.surface_id, 1, uv, point) != 0)
        point[0] = point[1] = point[2] = 0.0;
    const Box3& face_box = catia_face_writer_state.box;
    if (!has_box || inside_box(point, face_box)) return;
    for (const auto& t : INSIDE_TRIES) {
        const double q[2] = {box.umin + t[0] * (box.umax - box.umin),
                             box.vmin + t[1] * (box.vmax - box.vmin)};
        double p[3];
        if (eval_surface_pts(slots, job.surface_id, 1, q, p) == 0 && inside_box(p, face_box)) {
            std::memcpy(point, p, sizeof p);
            return;
        }
    }
}

void write_plain_entry(FILE* f, const Face_Job& job, const int32_t face[2])
{
    char ident[80];
    element_ident_text_catia(face[0] > 0 ? face[0] : face[1], ident);
    int length = static_cast<int>(std::strlen(ident));
    while (length > 1 && ident[length - 1] == ' ') --length;
    ident[length] = '\0';
    if (length == 0 || (length == 1 && ident[0] == ' ')) {
        std::fputs("\n", f);
        return;
    }
    const std::vector<double> points = facet_points(job);
    for (size_t k = 0; k < points.size(); k += 3) {
        if (k == 0) std::fprintf(f, "%s\n", ident);
        std::fprintf(f, "%15.10g %15.10g %g\n", points[k], points[k + 1], points[k + 2]);
    }
    std::fputs("\n", f);
}

void write_solid_entry(FILE* f, const Face_Job& job)
{
    double* inside = catia_face_writer_state.point;
    face_inside_point(job, inside);
    const std::vector<double> points = facet_points(job);
    std::fprintf(f, "FACE\n%d %d %d %15.10g %15.10g %g\n", job.face->ndom, job.edge_total,
                 static_cast<int>(points.size() / 3), inside[0], inside[1], inside[2]);
    const Box3& b = catia_face_writer_state.box;
    const double d = BOX_MARGIN_MM / units_factor;
    std::fprintf(f, "%15.10g %15.10g %15.10g %15.10g %15.10g %g\n", b.min[0] - d, b.min[1] - d,
                 b.min[2] - d, b.max[0] + d, b.max[1] + d, b.max[2] + d);
    for (size_t k = 0; k < points.size(); k += 3)
        std::fprintf(f, "%15.10g %15.10g %g\n", points[k], points[k + 1], points[k + 2]);
    std::fputs("\n", f);
}

} // namespace

void write_face_check_entry_catia(const Face_Job& job, const int32_t face[2])
{
    FILE* f = catia_write_settings.surf_check_file;
    if (f == nullptr) return;
    if (solid_writing_mode_catia() > 0)
        write_solid_entry(f, job);
    else
        write_plain_entry(f, job, face);
}
