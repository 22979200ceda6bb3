/*
 * Walks a solid's faces and their loop entries top down and turns what the link and distance
 * checks answer into error lines. validate_brep owns a Walk that check_face and check_entry fill
 * with the current face, entry and edge, so the report functions can build a line's heading from
 * it. The walk goes on after a fault, and the Walk keeps a fault flag and the largest distance for
 * the closing line and the result. check_edge_vertex_link works without the Walk and can be called
 * for one vertex alone.
 */
#include "parasolid/prep/structure/brep_validator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/brep_access.h"
#include "geometry/topology/brep_topology_check.h"
#include "runtime/messages.h"

namespace {

// Tolerance of the projection of a vertex onto its face's surface.
constexpr double SURFACE_PROJECTION_TOL = 1e-6;
// Answers of check_edge_face_links.
constexpr int LINKS_OK = 0;
constexpr int LINKS_NOT_TWO_FACES = 1;
// Accepted with either sign by report_edge_links, which prints the number as it came.
constexpr int LINKS_SAME_SENSE = 2;
constexpr int LINKS_BROKEN = 3;

double squared_distance(const double* a, const double* b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

// Where one walk is: the numbers that every line's heading carries, and what it found.
struct Walk {
    GCO_Block* block;
    int brep_id;
    double tol;
    int face_number = 0;
    int face_id = 0;
    // Counted through all loops of the face, since edgeptr, direction and edgecurve are indexed
    // with it directly.
    int entry = 0;
    int edge_id = 0;
    bool faulty = false;
    // Takes only distances above tol, so 0 at the end means that no vertex was measured too far
    // off.
    double largest = 0.0;
};

// "Error - solid %d face %d (id %d) edge %d (id %d) " and the rest of the line after it.
void report_edge_line(Walk* w, const char* rest)
{
    // rest goes through %s and is not part of the format, so it must bring its own newline.
    print_error_message("Error - solid %d face %d (id %d) edge %d (id %d) %s", w->brep_id,
                        w->face_number, w->face_id, w->entry, w->edge_id, rest);
    w->faulty = true;
}

void report_edge_links(Walk* w, const GCO_Edge* edge)
{
    const int answer = check_edge_face_links(w->block, w->edge_id);
    if (answer == LINKS_OK) return;
    char rest[64];
    if (answer == LINKS_NOT_TWO_FACES)
        std::snprintf(rest, sizeof rest, "- nfaces incorrect %d\n", edge->nface);
    else if (answer == LINKS_SAME_SENSE || answer == -LINKS_SAME_SENSE)
        std::snprintf(rest, sizeof rest, "- usage incorrect %d\n", answer);
    else if (answer == LINKS_BROKEN)
        std::snprintf(rest, sizeof rest, "- linkage incorrect\n");
    else
        std::snprintf(rest, sizeof rest, " \n");
    report_edge_line(w, rest);
}

void report_vertex(Walk* w, int number, int vertex_id)
{
    if (vertex_id <= 0) {
        char rest[64];
        std::snprintf(rest, sizeof rest, "vertex %d (id %d) invalid\n", number, vertex_id);
        report_edge_line(w, rest);
        return;
    }
    double distance = 0.0;
    const int code = check_edge_vertex_link(w->block, vertex_id, w->edge_id, w->face_id, w->brep_id,
                                            w->tol, w->entry, &distance);
    if (code == EDGE_VERTEX_OK) return;
    // Codes 4 to 6 carry a distance, and the range test relies on these three staying next to each
    // other in Edge_Vertex_Link_Code. The link codes carry none and must not feed largest.
    const bool measured = code >= EDGE_VERTEX_OFF_CURVE && code <= EDGE_VERTEX_OFF_SURFACE;
    if (measured && distance * distance <= w->tol * w->tol) return;
    if (measured) w->largest = std::max(w->largest, distance);
    char rest[96];
    switch (code) {
    case EDGE_VERTEX_NOT_VERTEX:
        std::snprintf(rest, sizeof rest, "vertex %d (id %d) is not a vertex\n", number, vertex_id);
        break;
    case EDGE_VERTEX_NO_EDGE_LINK:
        std::snprintf(rest, sizeof rest, "vertex %d (id %d) does not link to edge\n", number,
                      vertex_id);
        break;
    case EDGE_VERTEX_NO_SOLID_LINK:
        std::snprintf(rest, sizeof rest, "vertex %d (id %d) does not link to solid\n", number,
                      vertex_id);
        break;
    case EDGE_VERTEX_OFF_CURVE:
        std::snprintf(rest, sizeof rest, "vertex %d (id %d) not on curve %f\n", number, vertex_id,
                      distance);
        break;
    case EDGE_VERTEX_OFF_UV_CURVE:
        std::snprintf(rest, sizeof rest, "vertex %d (id %d) not on face uv curve %f\n", number,
                      vertex_id, distance);
        break;
    case EDGE_VERTEX_OFF_SURFACE:
        std::snprintf(rest, sizeof rest, "vertex %d (id %d) not on surface %f\n", number, vertex_id,
                      distance);
        break;
    default: std::snprintf(rest, sizeof rest, " \n");
    }
    report_edge_line(w, rest);
}

// The checks of one entry that names an edge (edgeptr above 0).
void check_entry(Walk* w)
{
    const auto* edge = static_cast<const GCO_Edge*>(block_record(w->block, w->edge_id, GCO_EDGE));
    if (edge == nullptr) {
        report_edge_line(w, "is not a edge\n");
        return;
    }
    // At most two places of faceid are searched: an nface of 7 is held to 2 and a negative one to
    // 0. With 0 the range is empty and the edge counts as not naming the face.
    const int named = std::clamp(static_cast<int>(edge->nface), 0, 2);
    if (std::find(edge->faceid, edge->faceid + named, w->face_id) == edge->faceid + named)
        report_edge_line(w, "does not link to face\n");
    // The remaining checks run even when the edge does not name the face, so one broken edge can
    // give several lines.
    report_edge_links(w, edge);
    for (int k = 0; k < 2; ++k) report_vertex(w, k, edge->vertid[k]);
}

void check_face(Walk* w)
{
    const GCO_Face* face = block_face(w->block, w->face_id);
    if (face == nullptr) {
        print_error_message("Error - solid %d face %d (id %d) is not a face\n", w->brep_id,
                            w->face_number, w->face_id);
        w->faulty = true;
        return;
    }
    const int entries = face_entry_total(face);
    // The loop counts in the Walk itself, so that a report made deeper down names this entry.
    // Entries of 0 or less name no edge and are passed over.
    for (w->entry = 0; w->entry < entries; ++w->entry) {
        w->edge_id = face->edgeptr[w->entry];
        if (w->edge_id > 0) check_entry(w);
    }
}

// The (u,v) curve end that meets the vertex: the curve's end (1) when the vertex starts the
// edge and the entry runs against it, or ends the edge and the entry runs along it.
double uv_curve_end_at(bool vertex_starts_edge, int direction)
{
    // For direction 1 the start vertex gives true == false, so 0.0, and the end vertex gives 1.0;
    // for direction -1 the two swap. A direction of 0 counts as running against the edge.
    return vertex_starts_edge == (direction < 1) ? 1.0 : 0.0;
}

// Steps 5 to 7 of the vertex check: the vertex against the entry's (u,v) curve on the face's
// surface, then against the surface. 0 when the entry has no (u,v) curve or an evaluation fails.
int check_vertex_on_face(GCO_Block* block, const GCO_Vertex* vertex, bool starts_edge, int face_id,
                         double tol, int entry, double* distance)
{
    const GCO_Face* face = block_face(block, face_id);
    // The entry number can come from any caller of check_edge_vertex_link, so it is tested against
    // the face before it indexes direction and edgecurve.
    if (face == nullptr || entry < 0 || entry >= face_entry_total(face)) return EDGE_VERTEX_OK;
    GCO_Pcurve* uv_curve = face->edgecurve != nullptr ? face->edgecurve[entry] : nullptr;
    if (uv_curve == nullptr) return EDGE_VERTEX_OK;
    const double t = uv_curve_end_at(starts_edge, face->direction[entry]);
    double uvw[3], uv[2], on_surface[3];
    if (eval_pcurve_pts(uv_curve, 1, &t, 1, uvw) != 0) return EDGE_VERTEX_OK;
    uv[0] = uvw[0];
    uv[1] = uvw[1];
    if (eval_surface_pts(block->gco_data, face->surfid, 1, uv, on_surface) != 0)
        return EDGE_VERTEX_OK;
    const double* org = &vertex->org.x;
    const double tol2 = tol * tol;
    const double d2 = squared_distance(on_surface, org);
    if (d2 <= tol2) return EDGE_VERTEX_OK;

    // The surface point at the curve's end is off, so the projection tells whether the vertex
    // misses the surface itself or just the curve. With tol 0.001, a vertex 0.005 from the curve's
    // end and 0.0002 from its projection gives code 5 with 0.005; a projection 0.003 away gives
    // code 6 with 0.003. If the projection fails, code 5 stands.
    double projected[9];
    if (project_point_to_surface(org, block->gco_data, face->surfid, SURFACE_PROJECTION_TOL, 1, 1,
                                 projected, uv) == 0) {
        const double p2 = squared_distance(projected, org);
        if (p2 > tol2) {
            *distance = std::sqrt(p2);
            return EDGE_VERTEX_OFF_SURFACE;
        }
    }
    *distance = std::sqrt(d2);
    return EDGE_VERTEX_OFF_UV_CURVE;
}

} // namespace

int check_edge_vertex_link(GCO_Block* block, int vertex_id, int edge_id, int face_id, int brep_id,
                           double tol, int entry, double* distance)
{
    // The links come first: a result other than 0 is handed on as the code and *distance stays as
    // the caller set it. The vertex record is read below on the strength of this check.
    const int link = check_vertex_edge_link(block, vertex_id, edge_id, brep_id);
    if (link != 0) return link;
    const auto* vertex = static_cast<const GCO_Vertex*>(block_record(block, vertex_id, GCO_VERTEX));
    const auto* edge = static_cast<const GCO_Edge*>(block_record(block, edge_id, GCO_EDGE));
    if (edge == nullptr) return EDGE_VERTEX_OK;
    const bool starts_edge = edge->vertid[0] == vertex_id;
    const double t = starts_edge ? 0.0 : 1.0;
    double end[3];
    if (eval_curve_pts(block->gco_data, edge->curvid, 1, &t, 1, end) == 0) {
        const double d2 = squared_distance(end, &vertex->org.x);
        if (d2 > tol * tol) {
            *distance = std::sqrt(d2);
            return EDGE_VERTEX_OFF_CURVE;
        }
    }
    // Reached only when the vertex meets the edge's curve end or that curve gave no point, so the
    // nearest cause is the one reported.
    return check_vertex_on_face(block, vertex, starts_edge, face_id, tol, entry, distance);
}

int validate_brep(GCO_Block* block, int id, double tol)
{
    const GCO_Brep* brep =
        block_entity_type(block, id) == GCO_BREP ? block_brep(block, id) : nullptr;
    if (brep == nullptr) {
        print_error_message("Error - entity %d is not a brep solid\n", id);
        return -1;
    }
    Walk w{block, id, tol};
    const int faces = brep_face_total(brep);
    for (w.face_number = 0; w.face_number < faces; ++w.face_number) {
        w.face_id = brep->faceid[w.face_number];
        check_face(&w);
    }
    if (w.largest * w.largest > tol * tol)
        print_error_message("Maximum distance error found was %f\n", w.largest);
    return w.faulty ? -1 : 0;
}

int validate_brep_default_tol(GCO_Block* block, int id)
{
    return validate_brep(block, id, BREP_VALIDATE_DEFAULT_TOL);
}
