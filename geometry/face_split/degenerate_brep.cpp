#include "geometry/face_split/degenerate_brep.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "gco/attributes/transform_attributes.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/records.h"
#include "geometry/brep/short_edges.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/face_split/face_split_services.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/brep_access.h"
#include "geometry/topology/brep_topology_check.h"
#include "geometry/topology/fixer_codes.h"
#include "geometry/topology/nesting_guard.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"

int degenerate_split_active = 0;

namespace {

// A vertex this close to a pole already lies on it.
constexpr double kOnPole = 1e-10;
// A retrim is worth making beyond this share of the curve's range.
constexpr double kRangeChange = 1e-5;
// Short edges are confirmed and removed at this multiple of the tolerance.
constexpr double kShortEdgeFactor = 2.5;
// Marks of count_face_edges_vertices.
constexpr int kMarkVertex = -2;

// Tolerance of the splits of partly degenerate faces.
constexpr double kPartialSplitTolerance = 0.001;

int repeat_depth = 0;

// The degenerate points of one face's surface: a low side first, then a high side.
struct Face_Poles {
    int count = 0;
    int code = 0; // 4 x u code + v code
};

struct Solid_Poles {
    std::vector<Face_Poles> faces;
    std::vector<double> corners; // 6 per face
};

struct Match {
    int face; // position in the solid's face list
    int side;
};

// The row of the surface's PDEGEN attribute when it holds the integer 6.
bool partial_degeneracy_row(GCO_Block* block, int surface, int* row)
{
    if (find_attribute(block->gco_data, surface, GCO_ATTR_PDEGEN_CODE, row) != 0) return false;
    int32_t value = 0;
    int n = 1;
    if (get_int_attribute_values(block->gco_data, surface, *row, &n, &value) != 0 || n < 1)
        return false;
    return value == GCO_PDEGEN_PARTIAL;
}

// Into the progress file without a prefix; an XML progress file takes it as an error element,
// so that it stays well-formed.
void write_progress(const char* text)
{
    if (progress_log.progress_file == nullptr) return;
    if (progress_log.xml_mode) {
        std::vector<char> copy(text, text + std::strlen(text) + 1);
        write_progress_element("error", copy.data());
    } else {
        std::fputs(text, progress_log.progress_file);
    }
    std::fflush(progress_log.progress_file);
}

Face_Poles face_poles(GCO_Block* block, int surface, double tol, double* corners)
{
    Face_Poles f;
    if (block_entity_type(block, surface) < 0) return f;
    int cu = 0, cv = 0;
    UvBox box{};
    surface_degenerate_flags(block->gco_data, surface, tol, &cu, &cv, &box);
    f.code = DEGENERATE_CODE_PACKING * cu + cv;
    const int c = cu > 0 ? cu : cv;
    const double low[2] = {box.umin, box.vmin}, high[2] = {box.umax, box.vmax};
    if ((c == DEGENERATE_LOW || c == DEGENERATE_BOTH) &&
        eval_surface_pts(block->gco_data, surface, 1, low, corners) == 0)
        ++f.count;
    if ((c == DEGENERATE_HIGH || c == DEGENERATE_BOTH) &&
        eval_surface_pts(block->gco_data, surface, 1, high, corners + 3 * f.count) == 0)
        ++f.count;
    return f;
}

Solid_Poles solid_poles(GCO_Block* block, const GCO_Brep* brep, double tol)
{
    const int n = brep_face_total(brep);
    Solid_Poles p{std::vector<Face_Poles>(n), std::vector<double>(6 * (size_t)n, 0.0)};
    for (int k = 0; k < n; ++k) {
        const GCO_Face* face = block_face(block, brep->faceid[k]);
        if (face != nullptr) p.faces[k] = face_poles(block, face->surfid, tol, &p.corners[6 * k]);
    }
    return p;
}

// Per vertex of a shell, the faces (solid-wide positions) whose loops start an entry at it.
// -1 after the topology error line.
int vertex_faces(GCO_Block* block, const GCO_Brep* brep, int first, int count,
                 std::unordered_map<int, std::vector<int>>* lists)
{
    for (int k = first; k < first + count; ++k) {
        const GCO_Face* face = block_face(block, brep->faceid[k]);
        const int n = face_entry_total(face);
        for (int e = 0; face != nullptr && e < n; ++e) {
            const int entry = face->edgeptr[e];
            if (entry == 0) continue;
            if (entry < 0) {
                std::vector<int>& list = (*lists)[entry == INT32_MIN ? -1 : -entry];
                if (!list.empty()) {
                    write_progress("Error in vertex topology check for degenerate surface\n");
                    return -1;
                }
                list.push_back(k);
                continue;
            }
            const auto* edge = static_cast<const GCO_Edge*>(block_record(block, entry, GCO_EDGE));
            if (edge == nullptr) continue;
            const int vid = face->direction[e] >= 1 ? edge->vertid[0] : edge->vertid[1];
            const auto* v = static_cast<const GCO_Vertex*>(block_record(block, vid, GCO_VERTEX));
            if (v == nullptr) continue;
            std::vector<int>& list = (*lists)[vid];
            if ((int)list.size() >= v->ncurves) {
                char line[256];
                std::snprintf(line, sizeof line,
                              "Error in vertex gco_id %d x,y,z %g, %g, %g topology check for "
                              "degenerate surfaces\n",
                              vid, v->org.x, v->org.y, v->org.z);
                write_progress(line);
                return -1;
            }
            list.push_back(k);
        }
    }
    return 0;
}

// The degenerate points of the vertex's faces within tol; far is set when one of them is not
// already where the vertex is.
std::vector<Match> vertex_matches(const GCO_Vertex* v, const std::vector<int>& faces,
                                  const Solid_Poles& poles, double tol, bool* far)
{
    std::vector<Match> matches;
    *far = false;
    for (int k : faces)
        for (int side = 0; side < poles.faces[k].count; ++side) {
            const double* corner = &poles.corners[6 * k + 3 * side];
            const double d = distance3(v->org, Vec3{corner[0], corner[1], corner[2]});
            if (!(d < tol)) continue;
            matches.push_back(Match{k, side});
            if (d > kOnPole) *far = true;
        }
    return matches;
}

bool merge_vertex(GCO_Block* block, const GCO_Brep* brep, int vid, const std::vector<Match>& m,
                  const Solid_Poles& poles)
{
    std::vector<int> face_idx, side_idx, codes(poles.faces.size());
    for (const Match& x : m) {
        face_idx.push_back(x.face);
        side_idx.push_back(x.side);
    }
    for (size_t k = 0; k < poles.faces.size(); ++k) codes[k] = poles.faces[k].code;
    return snap_vertex_to_degenerate_points(block, vid, (int)m.size(), face_idx.data(),
                                            side_idx.data(), poles.corners.data(), codes.data(),
                                            brep->faceid) == 0;
}

// The curve of one edge of a merged vertex trimmed to the vertex, or the edge noted as short.
// -1 when a range, trim or end move fails.
int follow_vertex_edge(GCO_Block* block, const GCO_Vertex* v, int vid, int edge_id, double tol,
                       std::vector<int>* short_edges)
{
    const auto* e = static_cast<const GCO_Edge*>(block_record(block, edge_id, GCO_EDGE));
    if (e == nullptr || !block_has_id(block, e->curvid)) return 0;
    const int other = e->vertid[0] == vid ? e->vertid[1] : e->vertid[0];
    const auto* d = static_cast<const GCO_Vertex*>(block_record(block, other, GCO_VERTEX));
    if (d == nullptr) return 0;
    const double p[3] = {v->org.x, v->org.y, v->org.z};
    double foot[3], t = 0.0, dist = 0.0;
    if (project_point_to_curve(block->gco_data, e->curvid, p, foot, &t, &dist) != 0) return 0;
    const double length = distance3(d->org, v->org);
    if (length < tol) {
        short_edges->push_back(edge_id);
        return 0;
    }
    if (!(length > tol)) return 0;
    double range[2];
    if (curve_param_range(block->gco_data, e->curvid, &range[0], &range[1]) != 0) return -1;
    const int end = e->vertid[0] == vid ? 0 : 1;
    const double span = range[1] - range[0];
    const double change = span > 0.0 ? std::fabs(range[end] - t) / span : 0.0;
    if (!(dist > kOnPole || change > kRangeChange)) return 0;
    range[end] = t;
    if (trim_curve_to_range(block->gco_data, e->curvid, range[0], range[1]) != 0 ||
        set_curve_end_point(block->gco_data, e->curvid, p, end) != 0)
        return -1;
    return 0;
}

// Step 2 of one shell: false on a topology error (or a solid naming ids outside the block),
// else *result gets the sum of the curve failures.
bool process_shell(GCO_Block* block, const GCO_Brep* brep, int brep_id, int first, int count,
                   const Solid_Poles& poles, double tol, std::vector<int>* short_edges, int* result)
{
    const int max_id = brep_max_gco_id(block, brep_id);
    if (max_id < 0) return false;
    std::vector<int> marks((size_t)max_id + 1);
    int n_edges = 0, n_vertices = 0;
    count_face_edges_vertices(block, max_id + 1, brep->faceid + first, count, marks.data(),
                              &n_edges, &n_vertices);
    std::unordered_map<int, std::vector<int>> lists;
    if (vertex_faces(block, brep, first, count, &lists) != 0) return false;
    for (int vid = 0; vid <= max_id; ++vid) { // in id order, so that repeated runs agree
        if (marks[vid] != kMarkVertex) continue;
        auto* v = static_cast<GCO_Vertex*>(block_record(block, vid, GCO_VERTEX));
        const auto found = lists.find(vid);
        if (v == nullptr || found == lists.end()) continue;
        bool far = false;
        const std::vector<Match> matches = vertex_matches(v, found->second, poles, tol, &far);
        if (far && !merge_vertex(block, brep, vid, matches, poles)) {
            write_progress("Error in processing degenerate surface data\n");
            run_status.write_status = 1;
        }
        if (matches.empty() || v->edgelist == nullptr) continue;
        for (int i = 0; i < v->ncurves; ++i)
            *result += follow_vertex_edge(block, v, vid, v->edgelist[i], tol, short_edges);
    }
    return true;
}

// Step 3: the distinct short edges still there that are confirmed short, removed. The sum of
// the removal results; *removed counts the removals.
int remove_short_edges(GCO_Block* block, std::vector<int>& edges, double tol, int* removed)
{
    int result = 0;
    std::vector<char> seen((size_t)block->num_ents, 0);
    for (int id : edges) {
        if (!block_has_id(block, id) || seen[id]) continue;
        seen[id] = 1;
        if (block->gco_data[id].entity == nullptr) continue;
        if (is_small_edge(block, id, kShortEdgeFactor * tol) != 1) continue;
        const int r = remove_short_edge(block, id, kShortEdgeFactor * tol);
        result += r;
        if (r == 0) ++*removed;
    }
    return result;
}

} // namespace

int process_degenerate_surfaces(GCO_Block* block, int brep_id, void* context, double tol)
{
    const GCO_Brep* brep = block_brep(block, brep_id);
    if (brep == nullptr) return -1;
    Nesting_Guard guard(repeat_depth);
    if (!guard.ok()) return -1;
    const Solid_Poles poles = solid_poles(block, brep, tol);
    std::vector<int> short_edges;
    int result = 0;
    for (int shell = 0, first = 0; shell < brep->nshells && brep->nfaces != nullptr; ++shell) {
        const int count = brep->nfaces[shell] > 0 ? brep->nfaces[shell] : 0;
        if (count == 0) continue;
        // A topology error ends the repair; what earlier shells changed stays.
        if (!process_shell(block, brep, brep_id, first, count, poles, tol, &short_edges, &result))
            return -1;
        first += count;
    }
    int removed = 0;
    result += remove_short_edges(block, short_edges, tol, &removed);
    if (removed > 0 && block_brep(block, brep_id) != nullptr)
        result += process_degenerate_surfaces(block, brep_id, context, tol);
    return result;
}

namespace {

// The splits along v, then u, of the face and of the faces the v split made; the new face ids
// gathered in *ids. Non-zero when a split failed.
int split_face(GCO_Block* block, int face_id, double tol, std::vector<int>* ids)
{
    int count = 0, nnew = 0;
    int* list = nullptr;
    int result = split_face_degenerate_v(block, face_id, tol, &count, &nnew, &list);
    const int from_v = nnew;
    if (result == 0) result = split_face_degenerate_u(block, face_id, tol, &count, &nnew, &list);
    for (int i = 0; result == 0 && i < from_v && list != nullptr; ++i)
        result = split_face_degenerate_u(block, list[i], tol, &count, &nnew, &list);
    for (int i = 0; list != nullptr && i < nnew; ++i) ids->push_back(list[i]);
    std::free(list);
    return result;
}

// The face's surface copied aside before the split, for the surface-check data; false when a
// copy was wanted and could not be made. *made tells whether there is one.
bool keep_surface_before_split(GCO_Block* block, int face_id, GCO_Block* before, bool* made)
{
    *made = false;
    if (!surf_check || update_face_surface_check_data(block, face_id) != 0) return true;
    const GCO_Face* face = block_face(block, face_id);
    if (face == nullptr) return true;
    const int surface = face->surfid;
    if (copy_entity_list(block->gco_data, &surface, 1, before) != 0) return false;
    *made = true;
    return true;
}

} // namespace

int add_split_faces_to_solid(GCO_Block* block, int face_id, const int* new_faces, int count)
{
    const GCO_Face* face = block_face(block, face_id);
    GCO_Brep* brep = face != nullptr ? block_brep(block, face->solid) : nullptr;
    if (brep == nullptr || brep->nfaces == nullptr || count < 0) return -1;
    const int total = brep_face_total(brep);
    int shell = -1;
    for (int s = 0, first = 0; s < brep->nshells && shell < 0; ++s) {
        const int n = brep->nfaces[s] > 0 ? brep->nfaces[s] : 0;
        for (int k = first; k < first + n; ++k)
            if (brep->faceid[k] == face_id) shell = s;
        if (shell < 0) first += n;
    }
    if (shell < 0) return -1;
    auto* ids = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (size_t)(total + count + 1)));
    if (ids == nullptr) {
        print_error_message("Memory allocation error in degenerate surface split process for "
                            "face %d\n",
                            face_id);
        return -1;
    }
    int out = 0;
    for (int s = 0, first = 0; s < brep->nshells; ++s) {
        const int n = brep->nfaces[s] > 0 ? brep->nfaces[s] : 0;
        for (int k = first; k < first + n; ++k) ids[out++] = brep->faceid[k];
        if (s == shell)
            for (int k = 0; k < count; ++k) ids[out++] = new_faces[k];
        first += n;
    }
    brep->nfaces[shell] += count;
    std::free(brep->faceid);
    brep->faceid = ids;
    return 0;
}

int split_faces_at_degenerate_surface(GCO_Block* block, int face_id, double tol)
{
    degenerate_split_active = 1;
    GCO_Block before{};
    bool have_copy = false;
    if (!keep_surface_before_split(block, face_id, &before, &have_copy)) {
        degenerate_split_active = 0;
        free_gco_block(&before);
        return -1;
    }
    // The split leaves the pieces' solid at 0: they belong to the face's solid.
    const GCO_Face* face = block_face(block, face_id);
    const int solid = face != nullptr ? face->solid : -1;
    std::vector<int> ids;
    int result = split_face(block, face_id, tol, &ids);
    degenerate_split_active = 0;
    if (!ids.empty()) {
        ids.push_back(face_id);
        for (int id : ids)
            if (GCO_Face* piece = block_face(block, id)) piece->solid = solid;
        ids.pop_back();
        if (have_copy) {
            std::vector<int> faces{face_id};
            faces.insert(faces.end(), ids.begin(), ids.end());
            apportion_surface_check_data(block, faces.data(), (int)faces.size(), &before, 0);
        }
        if (add_split_faces_to_solid(block, face_id, ids.data(), (int)ids.size()) != 0) result = -1;
    }
    free_gco_block(&before);
    return result;
}

void fix_partial_degeneracy(GCO_Block* block, int* failures)
{
    if (block == nullptr || block->gco_data == nullptr) return;
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Brep* brep = block_brep(block, id);
        if (brep == nullptr || block->gco_data[id].he_id < 0) continue;
        const int total = brep_face_total(brep); // faces the splits add are not revisited
        for (int k = 0; k < total; ++k) {
            const int face_id = block_brep(block, id)->faceid[k];
            const GCO_Face* face = block_face(block, face_id);
            const auto* ps = face != nullptr ? static_cast<const GCO_Psurface*>(
                                                   block_record(block, face->surfid, GCO_PSURFACE))
                                             : nullptr;
            if (ps == nullptr || ps->kind != 'n') continue;
            const int surface = face->surfid;
            int row = -1;
            if (!partial_degeneracy_row(block, surface, &row)) continue;
            if (split_faces_at_degenerate_surface(block, face_id, kPartialSplitTolerance) != 0) {
                print_error_message("Error whilst checking Face id %d for partial degeneracy\n",
                                    face_id);
                if (failures != nullptr) ++*failures;
                continue;
            }
            print_info_message("Surface edge partial degeneracy fixed for Face id %d\n", face_id);
            delete_attribute(block->gco_data, surface, row);
        }
    }
}
