#include "parasolid/prep/splits/prepare_brep.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gco/attributes/transform_settings.h"
#include "gco/copy/block_copy.h"
#include "gco/store/attributes.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_split/face_splits.h"
#include "geometry/face_split/surface_check_points.h"
#include "maths/bspline_basis.h"
#include "geometry/surfaces/conversion/swept_psurfaces.h"
#include "geometry/topology/entity_list_copy.h"
#include "geometry/topology/fixer_access.h"
#include "parasolid/prep/splits/closed_face_prep.h"
#include "parasolid/prep/repairs/edge_vertex_tolerances.h"
#include "parasolid/prep/splits/prep_splits.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int SPARE_CAP = 1000000;
constexpr double END_SPAN_TOL = 5e-4;

bool generator_pcurve_has_c0(const GCO_Generator* g)
{
    if (g == nullptr || g->curve_type != GCO_PCURVE || g->curve == nullptr) return false;
    const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(g->curve);
    if (pc->kind != 'n' || pc->knots == nullptr) return false;
    int count = 0;
    double* values = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults(pc->knots, pc->npoints + pc->degree - 1, &count, &values, &mults);
    bool found = false;
    for (int i = 1; i + 1 < count; ++i) found = found || mults[i] == pc->degree;
    free(values);
    free(mults);
    return found;
}

// The surface slot takes the psurface in place of its record.
void replace_by_psurface(GCO_Block* block, int surface_id, GCO_Psurface* ps)
{
    free_gco_entity(block->gco_data, surface_id);
    block->gco_data[surface_id].entity = ps;
    block->gco_data[surface_id].header->entity_type = GCO_PSURFACE;
}

int surface_of(GCO_Block* block, int face_id)
{
    const GCO_Face* face = fixer_face(block, face_id);
    return face ? face->surfid : -1;
}

// Surfaces whose faces the splitting may cut: psurfaces, spheres and srevs of a conic.
bool split_surface(GCO_Block* block, int surface_id)
{
    const int type = fixer_slot_type(block, surface_id);
    if (type == GCO_PSURFACE || type == GCO_SPHERE) return true;
    if (type != GCO_SREVOLUTION) return false;
    const GCO_Srev* s = static_cast<GCO_Srev*>(block->gco_data[surface_id].entity);
    return s->generator && s->generator->curve_type == GCO_CONIC;
}

} // namespace

int tcyl_face_split_counts(GCO_Block* block, int face_id, int* nu, int* nv)
{
    *nu = *nv = 1;
    const int surface = surface_of(block, face_id);
    GCO_Tcyl* tcyl = fixer_record<GCO_Tcyl>(block, surface, GCO_TCYLINDER);
    if (tcyl == nullptr) return -1;
    if (!generator_pcurve_has_c0(tcyl->generator)) return prepare_closed_face(block, face_id);
    GCO_Psurface* ps = nullptr;
    if (tcyl_to_psurface_linear(tcyl, &ps) != 0) return -1;
    replace_by_psurface(block, surface, ps);
    psurface_split_counts(ps, nu, nv);
    return 0;
}

int srev_face_split_counts(GCO_Block* block, int face_id, int* nu, int* nv)
{
    *nu = *nv = 1;
    const int surface = surface_of(block, face_id);
    GCO_Srev* srev = fixer_record<GCO_Srev>(block, surface, GCO_SREVOLUTION);
    if (srev == nullptr) return -1;
    if (!generator_pcurve_has_c0(srev->generator)) return 0;
    GCO_Psurface* ps = nullptr;
    if (srev_to_psurface_rational(srev, &ps) != 0) return -1;
    replace_by_psurface(block, surface, ps);
    return 0;
}

namespace {

// What pass 1 learns: the estimate and the ids the brep uses.
struct Survey {
    int estimate = 0;
    std::vector<char> used; // by gco id of the given block
};

void mark(Survey* s, int id)
{
    if (id >= 0 && id < static_cast<int>(s->used.size())) s->used[static_cast<size_t>(id)] = 1;
}

// The surface conversions and closed-face preparation of one face, with its piece counts.
void survey_surface(GCO_Block* block, int face_id, int* nu, int* nv)
{
    *nu = *nv = 1;
    const int surface = surface_of(block, face_id);
    const int type = fixer_slot_type(block, surface);
    int rc = 0;
    if (type == GCO_PSURFACE) {
        psurface_split_counts(static_cast<GCO_Psurface*>(block->gco_data[surface].entity), nu, nv);
    } else if (type == GCO_TCYLINDER) {
        rc = tcyl_face_split_counts(block, face_id, nu, nv);
    } else if (type == GCO_SREVOLUTION) {
        rc = srev_face_split_counts(block, face_id, nu, nv);
    } else {
        print_debug_message("INFO : Surface %d is type %d\n", surface, type);
        rc = prepare_closed_face(block, face_id);
    }
    if (rc != 0) run_status.write_status = RUN_STATUS_FAILED;
}

// The estimate and the marks of one face's entries, domain by domain.
void survey_entries(GCO_Block* block, int face_id, int nu, int nv, Survey* s)
{
    const GCO_Face* face = fixer_face(block, face_id);
    int first = 0, entries = 0;
    for (int d = 0; d < face->ndom; ++d) {
        const int n = face->nedges[d];
        for (int i = first; i < first + n; ++i) {
            const int id = face->edgeptr[i];
            if (id < 0) mark(s, -id);
            const GCO_Edge* e = id > 0 ? fixer_edge(block, id) : nullptr;
            if (e == nullptr) continue;
            ++entries;
            mark(s, id);
            mark(s, e->curvid);
            mark(s, e->vertid[0]);
            mark(s, e->vertid[1]);
            if (GCO_Pcurve* pc = fixer_record<GCO_Pcurve>(block, e->curvid, GCO_PCURVE)) {
                const int pieces = pcurve_split_count(pc);
                if (pieces > 1) s->estimate += 3 * pieces;
            }
        }
        if (nu * nv >= 2) s->estimate += 3 * entries * std::max(nu, nv) + 5 * (nu + 1) * (nv + 1);
        first += n;
    }
}

// Pass 1. 0, or -1 after an invalid face.
int survey_brep(GCO_Block* block, int brep_id, Survey* s)
{
    const GCO_Brep* brep = fixer_solid(block, brep_id);
    s->used.assign(static_cast<size_t>(block->num_ents), 0);
    const int total = static_cast<int>(brep_face_count(brep));
    for (int f = 0; f < total; ++f) {
        const int face_id = brep->faceid[f];
        if (fixer_face(block, face_id) == nullptr || block->gco_data[face_id].he_id < 0) {
            print_error_message("Error: brep face[%d] (%d) is invalid\n", f, face_id);
            return -1;
        }
        mark(s, face_id);
        int nu = 1, nv = 1;
        survey_surface(block, face_id, &nu, &nv);
        mark(s, surface_of(block, face_id));
        if (split_surface(block, surface_of(block, face_id))) s->estimate += 6;
        survey_entries(block, face_id, nu, nv, s);
    }
    return 0;
}

} // namespace

namespace {

bool geometry_type(int type)
{
    return gco_type_is_curve(type) || gco_type_is_surface(type);
}

int renumber(const std::vector<int>& map, int id)
{
    return id >= 0 && id < static_cast<int>(map.size()) && map[static_cast<size_t>(id)] > 0
               ? map[static_cast<size_t>(id)]
               : -1;
}

// The topology records with their ids renumbered; null when one cannot be made.
void* renumbered_record(GCO_Block* block, int id, const std::vector<int>& map)
{
    const int type = fixer_slot_type(block, id);
    if (type == GCO_VERTEX) {
        const GCO_Vertex* v = fixer_vertex(block, id);
        std::vector<int32_t> edges(static_cast<size_t>(std::max(v->ncurves, 0)));
        for (size_t i = 0; i < edges.size(); ++i)
            edges[i] = v->edgelist[i] < 0 ? v->edgelist[i] : renumber(map, v->edgelist[i]);
        const double org[3] = {v->org.x, v->org.y, v->org.z};
        return create_vertex(GCO_VERTEX_FULL, org, 0, v->ncurves, edges.data());
    }
    if (type == GCO_EDGE) {
        const GCO_Edge* e = fixer_edge(block, id);
        const int32_t faces[2] = {renumber(map, e->faceid[0]), renumber(map, e->faceid[1])};
        const int32_t verts[2] = {renumber(map, e->vertid[0]), renumber(map, e->vertid[1])};
        return create_edge(GCO_EDGE_FULL, renumber(map, e->curvid), e->nface, faces, verts);
    }
    GCO_Face* src = fixer_face(block, id);
    GCO_Face* f = copy_face(&src);
    if (f == nullptr) return nullptr;
    f->solid = 0;
    f->surfid = renumber(map, f->surfid);
    const int n = static_cast<int>(face_entry_count(f));
    for (int i = 0; i < n; ++i)
        if (f->edgeptr[i] != 0)
            f->edgeptr[i] =
                f->edgeptr[i] > 0 ? renumber(map, f->edgeptr[i]) : -renumber(map, -f->edgeptr[i]);
    return f;
}

// Copies one marked slot into its new slot. 0, or -1 (unsupported type or memory).
int copy_member(GCO_Block* block, int id, GCO_Block* out, int new_id, const std::vector<int>& map)
{
    const int type = fixer_slot_type(block, id);
    GCO_Data& dst = out->gco_data[new_id];
    if (geometry_type(type))
        return copy_gco_data(block->gco_data, id, out->gco_data, new_id) == 0 ? 0 : -1;
    if (type != GCO_VERTEX && type != GCO_EDGE && type != GCO_FACE) {
        print_error_message("Error in prepare brep - unsupported type %d\n", type);
        return -1;
    }
    dst.he_id = block->gco_data[id].he_id;
    dst.header = copy_entity_header(&block->gco_data[id].header);
    if (type == GCO_FACE && block->gco_data[id].attributes != nullptr)
        dst.attributes = copy_attributes(&block->gco_data[id].attributes);
    dst.entity = renumbered_record(block, id, map);
    return dst.header && dst.entity ? 0 : -1;
}

// Frees every slot of the work block and its slot array (whatever KW_DONT_FREE_BLOCK says: the
// block is ours).
void free_new_block(GCO_Block* out)
{
    if (out->gco_data != nullptr)
        for (int i = 0; i < out->max_ents; ++i) release_gco_slot(&out->gco_data[i]);
    std::free(out->gco_data);
    *out = GCO_Block{};
}

// A block of exactly n empty slots. 0 or -1.
int allocate_block(GCO_Block* out, int n)
{
    *out = GCO_Block{};
    out->gco_data = static_cast<GCO_Data*>(std::malloc(sizeof(GCO_Data) * static_cast<size_t>(n)));
    if (out->gco_data == nullptr) return -1;
    for (int i = 0; i < n; ++i)
        out->gco_data[i] = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    out->max_ents = n;
    out->block_mode = GCO_BLOCK_BREP_COPY;
    return 0;
}

// The brep and what it uses, renumbered, in a new block with spare slots. 0 or -1.
int copy_into_new_block(GCO_Block* block, int brep_id, const Survey& s, GCO_Block* out,
                        Prepare_Brep_Info* info)
{
    std::vector<int> map(s.used.size(), 0);
    int marked = 0;
    for (size_t id = 0; id < s.used.size(); ++id)
        if (s.used[id]) map[id] = ++marked;
    const int spare = std::min(2 * s.estimate, SPARE_CAP);
    if (allocate_block(out, 1 + marked + spare) != 0) {
        print_error_message("Error in prepare brep - insufficient memory to perform split\n");
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    info->capacity = out->max_ents;
    out->num_ents = 1 + marked;
    for (size_t id = 0; id < s.used.size(); ++id)
        if (map[id] > 0 && copy_member(block, static_cast<int>(id), out, map[id], map) != 0)
            return -1;
    const GCO_Brep* brep = fixer_solid(block, brep_id);
    const int total = static_cast<int>(brep_face_count(brep));
    std::vector<int32_t> faces(static_cast<size_t>(std::max(total, 1)));
    for (int f = 0; f < total; ++f) faces[static_cast<size_t>(f)] = renumber(map, brep->faceid[f]);
    GCO_Data& slot0 = out->gco_data[0];
    slot0.he_id = block->gco_data[brep_id].he_id;
    slot0.header = copy_entity_header(&block->gco_data[brep_id].header);
    slot0.entity =
        create_bsolid(GCO_BSOLID_FULL, brep->complet, brep->nshells, brep->nfaces, faces.data());
    return slot0.header && slot0.entity ? 0 : -1;
}

} // namespace

namespace {

// Pass 2: degenerate points split off the edges, and the edge data of every face.
void build_edge_data(GCO_Block* out)
{
    const GCO_Brep* brep = fixer_solid(out, 0);
    const int total = static_cast<int>(brep_face_count(brep));
    for (int f = 0; f < total; ++f) {
        const int face_id = fixer_solid(out, 0)->faceid[f];
        if (fixer_face(out, face_id) == nullptr) continue;
        if (split_surface(out, surface_of(out, face_id)))
            split_edges_at_degeneracy(face_id, out, &out->num_ents);
        if (generate_face_edge_data_alt(out, face_id) != 0) generate_simple_edge_data(out, face_id);
    }
}

// The surface check points of a split face shared among its pieces. 0 or -1.
int share_check_points(GCO_Block* out, int face_id, const std::vector<int>& made, size_t from,
                       GCO_Block* scratch, bool refreshed)
{
    const GCO_Data& src = out->gco_data[face_id];
    for (size_t i = from; i < made.size(); ++i) {
        GCO_Data& dst = out->gco_data[made[i]];
        dst.he_id = src.he_id;
        if (src.attributes != nullptr && dst.attributes == nullptr) {
            GCO_Attributes* copy = src.attributes;
            dst.attributes = copy_attributes(&copy);
        }
    }
    if (!refreshed || made.size() == from) return 0;
    std::vector<int> list{face_id};
    list.insert(list.end(), made.begin() + static_cast<long>(from), made.end());
    return apportion_surface_check_data(out, list.data(), static_cast<int>(list.size()), scratch,
                                        0);
}

// Pass 3 for one psurface face. 0, the split's failure code, or -2 for a memory failure.
int split_one_face(GCO_Block* out, int face_id, int* changed, std::vector<int>* made)
{
    GCO_Block scratch{};
    bool refreshed = false;
    if (surf_check && update_face_surface_check_data(out, face_id) == 0) {
        const int surface = surface_of(out, face_id);
        if (copy_entity_list(out->gco_data, &surface, 1, &scratch) != 0) {
            print_error_message("Memory allocation error in surface split process for face %d\n",
                                face_id);
            run_status.write_status = RUN_STATUS_FAILED;
            free_gco_block(&scratch);
            return -2;
        }
        refreshed = true;
    }
    const size_t from = made->size();
    const int rc = split_psurface_face(out, face_id, changed, made);
    if (rc == 0 && surf_check &&
        share_check_points(out, face_id, *made, from, &scratch, refreshed) != 0) {
        print_error_message("Memory allocation error in surface split process for face %d\n",
                            face_id);
        free_gco_block(&scratch);
        return -2;
    }
    free_gco_block(&scratch);
    return rc;
}

// Pass 3 and the new faces into their shells. -1 for a memory failure, else 0.
int split_faces(GCO_Block* out, int* changed)
{
    GCO_Brep* brep = fixer_solid(out, 0);
    std::vector<std::vector<int>> per_shell(static_cast<size_t>(std::max(brep->nshells, 0)));
    bool failed = false;
    int index = 0;
    for (int sh = 0; sh < brep->nshells && !failed; ++sh) {
        const int count = fixer_solid(out, 0)->nfaces[sh];
        for (int k = 0; k < count && !failed; ++k) {
            const int face_id = fixer_solid(out, 0)->faceid[index + k];
            if (fixer_face(out, face_id) == nullptr) continue;
            if (fixer_slot_type(out, surface_of(out, face_id)) != GCO_PSURFACE) {
                extend_face_surface(out, face_id);
                continue;
            }
            const int rc =
                split_one_face(out, face_id, changed, &per_shell[static_cast<size_t>(sh)]);
            if (rc == -2) return -1;
            failed = rc != 0;
        }
        index += count;
    }
    for (int id = 0; id < out->num_ents; ++id)
        if (fixer_slot_type(out, id) == GCO_VERTEX) extend_vertex_edge_curves(out, id);
    size_t added = 0;
    for (const auto& s : per_shell) added += s.size();
    if (failed || added == 0) return 0;
    brep = fixer_solid(out, 0);
    std::vector<int32_t> faces, counts;
    int at = 0;
    for (int sh = 0; sh < brep->nshells; ++sh) {
        faces.insert(faces.end(), brep->faceid + at, brep->faceid + at + brep->nfaces[sh]);
        at += brep->nfaces[sh];
        faces.insert(faces.end(), per_shell[static_cast<size_t>(sh)].begin(),
                     per_shell[static_cast<size_t>(sh)].end());
        counts.push_back(brep->nfaces[sh] +
                         static_cast<int>(per_shell[static_cast<size_t>(sh)].size()));
    }
    GCO_Brep* grown =
        create_bsolid(GCO_BSOLID_FULL, brep->complet, brep->nshells, counts.data(), faces.data());
    if (grown == nullptr) return -1;
    free_brep(&brep);
    out->gco_data[0].entity = grown;
    *changed = 1;
    return 0;
}

} // namespace

namespace {

// Pass 5: edge curves of the new block, each edge once (from its first face). 0 or -1.
int divide_edge_curves(GCO_Block* out, int* changed)
{
    const GCO_Brep* brep = fixer_solid(out, 0);
    const int total = static_cast<int>(brep_face_count(brep));
    for (int f = 0; f < total; ++f) {
        const int face_id = fixer_solid(out, 0)->faceid[f];
        if (fixer_face(out, face_id) == nullptr || out->gco_data[face_id].he_id < 0) continue;
        for (int i = 0; i < static_cast<int>(face_entry_count(fixer_face(out, face_id))); ++i) {
            const int edge_id = fixer_face(out, face_id)->edgeptr[i];
            GCO_Edge* e = edge_id > 0 ? fixer_edge(out, edge_id) : nullptr;
            if (e == nullptr || e->faceid[0] != face_id) continue;
            GCO_Pcurve* pc = fixer_record<GCO_Pcurve>(out, e->curvid, GCO_PCURVE);
            if (pc == nullptr) continue;
            const bool spans_failed = trim_degenerate_end_spans(&pc, END_SPAN_TOL) != 0;
            out->gco_data[e->curvid].entity = pc;
            if (spans_failed) print_error_message("Error in curve segment checks");
            if (divide_edge_curve(out, edge_id, changed) != 0) {
                if (spans_failed)
                    print_message_continuation(" and in curve division at multiple knot\n");
                else
                    print_error_message("Error in curve division at multiple knot\n");
                print_pcurve(
                    fixer_record<GCO_Pcurve>(out, fixer_edge(out, edge_id)->curvid, GCO_PCURVE));
                return -1;
            }
            if (spans_failed) print_message_continuation(" \n");
        }
    }
    return 0;
}

// Every face on a psurface of the solid through the closed-psurface preparation.
void prepare_psurface_faces(GCO_Block* block, int brep_id)
{
    const GCO_Brep* brep = fixer_solid(block, brep_id);
    const int total = static_cast<int>(brep_face_count(brep));
    for (int f = 0; f < total; ++f) {
        const int face_id = fixer_solid(block, brep_id)->faceid[f];
        if (fixer_slot_type(block, surface_of(block, face_id)) == GCO_PSURFACE &&
            prepare_closed_psurface_face(block, face_id) != 0)
            run_status.write_status = RUN_STATUS_FAILED;
    }
}

} // namespace

int prepare_brep(GCO_Block* block, int brep_id, int* changed, GCO_Block* new_block,
                 Prepare_Brep_Info* info)
{
    Prepare_Brep_Info local;
    if (info == nullptr) info = &local;
    *info = Prepare_Brep_Info{};
    *changed = 0;
    if (fixer_solid(block, brep_id) == nullptr) return -1;
    Survey survey;
    if (survey_brep(block, brep_id, &survey) != 0) return -1;
    info->estimate = survey.estimate;
    if (survey.estimate == 0) return 0;
    GCO_Block out{};
    if (copy_into_new_block(block, brep_id, survey, &out, info) != 0) {
        free_new_block(&out);
        return -1;
    }
    build_edge_data(&out);
    if (split_faces(&out, changed) != 0) {
        free_new_block(&out);
        return -1;
    }
    const int before = out.num_ents;
    const int result = divide_edge_curves(&out, changed);
    if (result != 0) *changed = 0;
    if (out.num_ents > before) *changed = 1;
    if (*changed) {
        prepare_psurface_faces(&out, 0);
        *new_block = out;
        return result;
    }
    free_new_block(&out);
    prepare_psurface_faces(block, brep_id);
    return result;
}
