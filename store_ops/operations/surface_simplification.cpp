/*
 * Replaces psurfaces, surfaces of revolution and edge pcurves of a model's solids by simpler
 * records. A new record takes the slot of the old one, so faces and edges keep referring to it by
 * the same id. The faces of all live solids are handled first, then, if asked for, the edges solid
 * by solid. A converter delivers a separate record, which either moves into the slot or is freed
 * again. One set of counters runs through both passes and gives the summary and the return value.
 */
#include "store_ops/operations/surface_simplification.h"

#include "fixer/core/tolerance_analysis.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/conversion/psurface_tcylinder.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double ARC_RADIUS_LIMIT_MM = 1e5;
// The order has to match the type codes from GCO_CYLINDER to GCO_TORUS and the analytic counters,
// because analytic_index is the index into all of them.
const char* const analytic_names[] = {"Cylinder", "Cone", "Sphere", "Torus"};

struct Counters {
    int psurfs = 0, srevs_seen = 0, pcurves = 0;
    int from_psurf[7] = {}; // srev, tcyl, plane, cylinder, cone, sphere, torus
    int from_srev[4] = {};  // cylinder, cone, sphere, torus
    int lines = 0, arcs = 0;
};
// P_ANALYTIC is where four consecutive counters start, so from_psurf + P_ANALYTIC has the same
// layout as from_srev and srev_to_slot can count into either. A sphere, index 2, lands in
// from_psurf[5].
enum { P_SREV, P_TCYL, P_PLANE, P_ANALYTIC };

// The format has to take an int and then a string; callers with nothing more to say end it in %s
// and pass an empty string.
void simp(const Simplify_Settings& s, const char* format, int id, const char* what)
{
    if (s.messages) print_info_message(format, id, what);
}

// The slot takes a new record of another type; the old one is freed.
void replace_record(GCO_Block* block, int id, int type, void* record)
{
    // The old record is freed while the header still carries its type; the type changes only
    // afterwards.
    free_gco_entity(block->gco_data, id);
    block->gco_data[id].entity = record;
    block->gco_data[id].header->entity_type = static_cast<uint8_t>(type);
}

// For records that no slot holds, such as an intermediate form that was converted further.
void free_record(int type, void* record)
{
    Gco_Free_Routine f = gco_free_routine(type);
    if (f != nullptr && record != nullptr) f(&record);
}

int analytic_index(int type)
{
    // Relies on the type codes from cylinder to torus being consecutive.
    return type >= GCO_CYLINDER && type <= GCO_TORUS ? type - GCO_CYLINDER : -1;
}

// A srev to its analytic form; true when the slot took it.
bool srev_to_slot(GCO_Block* block, int id, GCO_Face* face, GCO_Srev* srev, double tol,
                  const char* from, const Simplify_Settings& s, int* counter)
{
    void* analytic = nullptr;
    int type = 0, sense = 0;
    // On false the slot is untouched, so the caller can still put the srev there.
    if (srev_to_analytic(srev, tol, &analytic, &type, &sense) != 0 || type <= 0) return false;
    // The slot's old record is freed here but the srev passed in is not; it stays with the caller.
    replace_record(block, id, type, analytic);
    // A negative sense from the conversion is carried by the face, whose own sense is reversed.
    if (sense < 0) reverse_face_sense(face);
    const int k = analytic_index(type);
    if (s.messages) {
        if (k >= 0)
            print_info_message("SIMP : %s entity %d changed to surface type %s\n", from, id,
                               analytic_names[k]);
        else
            print_info_message("SIMP : %s entity %d changed to surface type %d\n", from, id, type);
    }
    if (k >= 0) counter[k] += 1;
    return true;
}

bool simplify_psurface(GCO_Block* block, int id, GCO_Face* face, double tol,
                       const Simplify_Settings& s, Counters* c)
{
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(block->gco_data[id].entity);
    c->psurfs += 1;
    GCO_Srev* srev = nullptr;
    // A surface of revolution is tried first; a tabulated cylinder is considered only when that
    // fails and the mode asks for it.
    if (psurface_to_srev(ps, &srev, tol) == 0 && srev != nullptr) {
        if (s.face_mode == SIMPLIFY_FACES_ANALYTIC &&
            srev_to_slot(block, id, face, srev, tol, "Psurf", s, c->from_psurf + P_ANALYTIC)) {
            // The srev was only a step on the way and never entered the slot, so it is freed
            // separately.
            free_record(GCO_SREVOLUTION, srev);
            return true;
        }
        // Reached in analytic mode too, when no analytic form was found: the srev is then the
        // result.
        replace_record(block, id, GCO_SREVOLUTION, srev);
        simp(s, "SIMP : Psurf entity %d changed to srev%s\n", id, "");
        c->from_psurf[P_SREV] += 1;
        return true;
    }
    GCO_Tcyl* tcyl = nullptr;
    if (s.face_mode != SIMPLIFY_FACES_TCYL || psurface_to_tcylinder(ps, &tcyl, tol) != 0)
        return false;
    GCO_Plane* plane = nullptr;
    // A tabulated cylinder that proves flat is stored as a plane, and the cylinder, which no slot
    // holds, is freed.
    if (tcylinder_to_plane(tcyl, &plane) == 0) {
        replace_record(block, id, GCO_PLANE, plane);
        free_record(GCO_TCYLINDER, tcyl);
        simp(s, "SIMP : Psurf entity %d changed to surface type plane%s\n", id, "");
        c->from_psurf[P_PLANE] += 1;
    } else {
        replace_record(block, id, GCO_TCYLINDER, tcyl);
        simp(s, "SIMP : Psurf entity %d changed to surface type Tcyl%s\n", id, "");
        c->from_psurf[P_TCYL] += 1;
    }
    return true;
}

void simplify_face(GCO_Block* block, int face_id, double tol, const Simplify_Settings& s,
                   Counters* c)
{
    GCO_Data& fs = block->gco_data[face_id];
    if (fs.header == nullptr || fs.header->entity_type != GCO_FACE || fs.entity == nullptr) return;
    GCO_Face* f = static_cast<GCO_Face*>(fs.entity);
    const int id = f->surfid;
    if (id < 0 || id >= block->num_ents || block->gco_data[id].header == nullptr ||
        block->gco_data[id].entity == nullptr)
        return;
    const int type = block->gco_data[id].header->entity_type;
    bool changed = false;
    if (type == GCO_PSURFACE) {
        changed = simplify_psurface(block, id, f, tol, s, c);
    } else if (type == GCO_SREVOLUTION && s.face_mode == SIMPLIFY_FACES_ANALYTIC) {
        c->srevs_seen += 1;
        GCO_Srev* srev = static_cast<GCO_Srev*>(block->gco_data[id].entity);
        // replace_record frees what the slot holds. With the srev left in place it would be freed
        // there and again below.
        block->gco_data[id].entity = nullptr; // the slot takes the analytic form, or this back
        changed = srev_to_slot(block, id, f, srev, tol, "Srev", s, c->from_srev);
        if (changed)
            free_record(GCO_SREVOLUTION, srev);
        else
            block->gco_data[id].entity = srev;
    }
    // The face's uv edges belong to the parameters of the old surface, so they are made anew when
    // the face had them. A failure is reported and the new surface stays.
    if (changed && f->edgecurve != nullptr && f->edgecurve[0] != nullptr &&
        generate_face_edge_data_alt(block, face_id) != 0)
        print_error_message("ERROR : Failure to create uv edges for simplified face %d \n",
                            face_id);
}

bool live_solid(const GCO_Block* block, int id)
{
    const GCO_Data& s = block->gco_data[id];
    return s.he_id >= 0 && s.header != nullptr && s.entity != nullptr &&
           (s.header->entity_type == GCO_BREP || s.header->entity_type == GCO_OPEN_SOLID);
}

template <class F>
void each_face(GCO_Block* block, int solid_id, F f)
{
    // faceid is one flat list over the shells: shells of 6 and 4 faces give k = 0 to 9.
    const GCO_Brep* b = static_cast<const GCO_Brep*>(block->gco_data[solid_id].entity);
    int total = 0;
    for (int s = 0; s < b->nshells; ++s) total += b->nfaces[s];
    for (int k = 0; k < total; ++k) {
        // The solid is looked up afresh for each face, because the callback may change the block.
        const int face = static_cast<const GCO_Brep*>(block->gco_data[solid_id].entity)->faceid[k];
        if (face >= 0 && face < block->num_ents) f(face);
    }
}

void simplify_edge_curve(GCO_Block* block, int edge_id, double tol, const Simplify_Settings& s,
                         Counters* c)
{
    const GCO_Edge* e = static_cast<const GCO_Edge*>(block->gco_data[edge_id].entity);
    const int id = e->curvid;
    if (id < 0 || id >= block->num_ents || block->gco_data[id].header == nullptr ||
        block->gco_data[id].header->entity_type != GCO_PCURVE || !block->gco_data[id].entity)
        return;
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(block->gco_data[id].entity);
    c->pcurves += 1;
    GCO_String* line = nullptr;
    // A line is tried before an arc, and if neither fits within the tolerance the pcurve stays.
    if (pcurve_to_line(pc, tol, &line) == 0 && line != nullptr) {
        replace_record(block, id, GCO_STRING, line);
        simp(s, "SIMP : Pcurve entity %d changed to string%s\n", id, "");
        c->lines += 1;
        return;
    }
    GCO_Conic* arc = nullptr;
    if (pcurve_to_arc(pc, tol, &arc) != 0 || arc == nullptr) return;
    // The limit is converted from millimetres to model units: with units_factor = 1000 it is 100.
    // Written as a negated "less than", the test also turns away a radius that is not a number.
    if (!(arc->hmajor < ARC_RADIUS_LIMIT_MM / units_factor)) {
        free_conic(&arc); // arcs of 100 m radius and more stay pcurves
        return;
    }
    replace_record(block, id, GCO_CONIC, arc);
    simp(s, "SIMP : Pcurve entity %d changed to arc%s\n", id, "");
    c->arcs += 1;
}

// false when the measurement step fails: the edge pass stops.
bool simplify_edges(GCO_Block* block, int solid_id, double tol, const Simplify_Settings& s,
                    Counters* c)
{
    if (remove_viewer_tol_attributes(block, solid_id) != 0) return false;
    // Edges are measured and improved at a tenth of the tolerance for replacing curves: 0.01 gives
    // 0.001. This has to come before the curves are replaced.
    const double t = tol / 10.0;
    if (check_viewer_tols(block, solid_id, t, t, t) != 0) return false;
    improve_edge_tolerances(block, solid_id, t, 0);
    each_face(block, solid_id, [&](int face_id) {
        const GCO_Data& fs = block->gco_data[face_id];
        if (fs.header == nullptr || fs.header->entity_type != GCO_FACE || !fs.entity) return;
        const GCO_Face* f = static_cast<const GCO_Face*>(fs.entity);
        int n = 0;
        // edgeptr is one flat list over the domains, so their edge counts are added up.
        for (int d = 0; d < f->ndom; ++d) n += f->nedges[d];
        for (int k = 0; k < n; ++k) {
            const int e = f->edgeptr[k];
            // Entries of 0 or below name no edge and are skipped.
            if (e <= 0 || e >= block->num_ents || !block->gco_data[e].header ||
                block->gco_data[e].header->entity_type != GCO_EDGE || !block->gco_data[e].entity)
                continue;
            // An edge shared by two faces is met from both; taking it only from its first face
            // handles it once.
            if (static_cast<const GCO_Edge*>(block->gco_data[e].entity)->faceid[0] == face_id)
                simplify_edge_curve(block, e, tol, s, c);
        }
    });
    return true;
}

int print_summary(const Counters& c, const Simplify_Settings& s)
{
    // The totals are formed even with messages off, since the caller gets the sum back: 3
    // psurfaces, 2 lines and 1 arc give 6 outside analytic mode.
    int p = 0, sr = 0;
    for (int v : c.from_psurf) p += v;
    for (int v : c.from_srev) sr += v;
    const bool analytic = s.face_mode == SIMPLIFY_FACES_ANALYTIC;
    const int total = p + (analytic ? sr : 0) + c.lines + c.arcs;
    if (!s.messages) return total;
    print_info_message("SIMP : Summary :-\n");
    if (p > 0) print_info_message("SIMP : %d Psurfs out of %d simplified ....\n", p, c.psurfs);
    const int* a = c.from_psurf + P_ANALYTIC;
    if (analytic && p > 0)
        print_info_message(
            "SIMP : .... to %d Srevs, %d Cylinders, %d Cones, %d Spheres and %d Tori\n",
            c.from_psurf[P_SREV], a[0], a[1], a[2], a[3]);
    if (analytic && sr > 0) {
        print_info_message("SIMP : %d Srevs out of %d simplified to ....\n", sr, c.srevs_seen);
        print_info_message("SIMP : .... to %d Cylinders, %d Cones, %d Spheres and %d Tori\n",
                           c.from_srev[0], c.from_srev[1], c.from_srev[2], c.from_srev[3]);
    }
    if (!analytic && p > 0)
        print_info_message("SIMP : .... to %d Srevs, %d Tcyls and %d Planes\n",
                           c.from_psurf[P_SREV], c.from_psurf[P_TCYL], c.from_psurf[P_PLANE]);
    if (c.lines + c.arcs > 0) {
        print_info_message("SIMP : %d Pcurves out of %d simplified ....\n", c.lines + c.arcs,
                           c.pcurves);
        print_info_message("SIMP : .... to %d Lines and %d Arcs\n", c.lines, c.arcs);
    }
    if (total > 0) print_info_message("SIMP : %d Entities successfully simplified \n", total);
    return total;
}

} // namespace

int simplify_model_solids(GCO_Block* block, int count, double surface_tol, double edge_tol,
                          const Simplify_Settings& s)
{
    Counters c;
    if (block == nullptr) return 0;
    // The count may exceed the block; the smaller number is the limit.
    const int n = count < block->num_ents ? count : block->num_ents;
    for (int id = 0; id < n; ++id)
        if (live_solid(block, id))
            each_face(block, id, [&](int face) { simplify_face(block, face, surface_tol, s, &c); });
    // A failing measurement in one solid ends the edge pass for the solids after it too.
    // Replacements made before that stay and are counted.
    for (int id = 0; s.edges && id < n; ++id)
        if (live_solid(block, id) && !simplify_edges(block, id, edge_tol, s, &c)) break;
    return print_summary(c, s);
}
