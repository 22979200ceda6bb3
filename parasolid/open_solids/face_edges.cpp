// After an open-solid face is accepted: its kernel edges read back into a block of their own,
// each matched to the ZID edge of the face it came from, and the attributes of the face and of
// the matched edges put on the kernel entities.
#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/diagnostics/report_vectors.h"
#include "parasolid/open_solids/face_call.h"
#include "parasolid/open_solids/open_solid_faces.h"
#include "parasolid/readback/rd_faces.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Carries attributes from a model face and its edges over to the kernel face made from them. The
// kernel edges are listed, read back into a temporary block and compared with the edge curves of
// the model face, first by ends and middle, then by end vertices with a wider tolerance. The
// matched ids are collected first; the attributes of the face and then of the matched edges are
// attached afterwards. Ids in the temporary block and ids in the model's block are separate
// numberings, so an id must be used with the block it came from. A failure along the way loses
// edge attributes but not those of the face.
constexpr double MID_MATCH_MM = 0.00254;
// Ten times the limit of the first comparison, used by the fallback that looks at end vertices
// alone.
constexpr double END_MATCH_MM = 0.0254;
constexpr int SLOTS_PER_EDGE = 6; // an edge, its curve and two vertices, with room to spare

// Converts a limit in millimetres to model units: 0.00254 with a units_factor of 25.4 becomes
// 0.0001. A factor that is not positive leaves it unchanged.
double match_tolerance(double mm)
{
    return units_factor > 0.0 ? mm / units_factor : mm;
}

// An empty slot gives type 0. The id is not range-checked here, so callers must do that first.
int type_of(const GCO_Data* slots, int id)
{
    return slots[id].header ? slots[id].header->entity_type : 0;
}

// Start, middle and end of a curve (normalised 0, 0.5, 1), or the ends alone.
int curve_points(GCO_Data* slots, int id, bool middle, Vec3* s, Vec3* m, Vec3* e)
{
    const double with_mid[3] = {0.0, 0.5, 1.0}, ends[2] = {0.0, 1.0};
    double P[9];
    // The end point is the last triple evaluated, so it starts at P + 6 with the middle and at P +
    // 3 without it; *m is left alone in the second case.
    const int n = middle ? 3 : 2;
    const int r = eval_curve_pts(slots, id, n, middle ? with_mid : ends, 1, P);
    if (r != 0) return r;
    *s = vec_at(P);
    if (middle) *m = vec_at(P + 3);
    *e = vec_at(P + 3 * (n - 1));
    return 0;
}

// The tail of an evaluation failure: a pcurve's kind and dump.
void report_eval_tail(const GCO_Data* slots, int id)
{
    if (type_of(slots, id) == GCO_PCURVE && slots[id].entity) {
        const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(slots[id].entity);
        print_message_continuation(" pcurve type %d", pc->kind);
        print_message_continuation("\n");
        print_pcurve(pc);
    } else {
        print_message_continuation("\n");
    }
}

// Distances between the ends of two curves, paired once in the same direction and once reversed,
// since a kernel edge may run against the model edge.
struct Ends_Test {
    double dists, diste, distsv, distev;
    bool pass(double tol) const
    {
        // Both distances must come from the same pairing. Start to start and end to start both
        // being small is not enough, as it would accept curves that share only one corner.
        return (dists < tol && diste < tol) || (distsv < tol && distev < tol);
    }
};

Ends_Test ends_test(const Vec3& s, const Vec3& e, const Vec3& s2, const Vec3& e2)
{
    return Ends_Test{distance3(s, s2), distance3(e, e2), distance3(s, e2), distance3(e, s2)};
}

// Returns null for an id that is not positive, lies outside the block or is not an edge, so the
// entry can be skipped.
const GCO_Edge* face_edge(GCO_Block* block, const GCO_Face* face, int k)
{
    const int g = face->edgeptr[k];
    if (g <= 0 || g >= block->num_ents || type_of(block->gco_data, g) != GCO_EDGE) return nullptr;
    return static_cast<const GCO_Edge*>(block->gco_data[g].entity);
}

// An entry's edge curve evaluated for the matching, its failure reported.
bool entry_points(GCO_Block* block, const GCO_Face* face, int k, bool middle, Vec3* s, Vec3* m,
                  Vec3* e, int* curve)
{
    const GCO_Edge* edge = face_edge(block, face, k);
    if (!edge) return false;
    *curve = edge->curvid;
    // A curve id outside the block gets type 0, which prevents both the evaluation and the dump
    // below from indexing the slots with it.
    const int type = *curve >= 0 && *curve < block->num_ents ? type_of(block->gco_data, *curve) : 0;
    const int r = type ? curve_points(block->gco_data, *curve, middle, s, m, e) : -1;
    if (r == 0) return true;
    print_error_message("Error '%d' from eval_gco_curve for edge %d, %d curve %d (type %d)", r, k,
                        face->edgeptr[k], *curve, type);
    // The error message above has no line end; each branch supplies it.
    if (type)
        report_eval_tail(block->gco_data, *curve);
    else
        print_message_continuation("\n");
    return false;
}

void trace_points(const Vec3& s, const Vec3& m, const Vec3& e)
{
    print_info_message("<DIAGS> - start/End pt %f %f %f  %f %f %f\n", s.x, s.y, s.z, e.x, e.y, e.z);
    print_info_message("<DIAGS> - Middle pt %f %f %f\n", m.x, m.y, m.z);
}

} // namespace

// Compares the read-back curve with every entry of the face and returns 0 with *edge_id set, or -1
// with it untouched. An entry must agree at both ends, in either direction; agreement at the
// middle as well ranks higher. Entries are not marked as used, so two kernel edges may match the
// same model edge.
int match_edge_by_ends_and_mid(GCO_Data* readback, int curve_id, GCO_Block* block,
                               const GCO_Face* face, int* edge_id)
{
    const double tol = match_tolerance(MID_MATCH_MM);
    Vec3 S{}, M{}, E{};
    const int r = curve_points(readback, curve_id, true, &S, &M, &E);
    if (r != 0) {
        print_error_message("Error '%d' from eval_gco_curve for Curve %d (type %d)", r, curve_id,
                            type_of(readback, curve_id));
        report_eval_tail(readback, curve_id);
        return -1;
    }
    if (ps_kwl_debug) {
        print_info_message("<DIAGS> - curve %d to match, (type %d)\n", curve_id,
                           type_of(readback, curve_id));
        trace_points(S, M, E);
    }
    // Entry indices, with -1 for none. The last full match wins, while the first ends-only match
    // is kept as the fallback.
    int full = -1, ends_only = -1;
    const int total = (int)face_entry_count(face);
    for (int k = 0; k < total; ++k) {
        Vec3 s{}, m{}, e{};
        int curve = 0;
        // An entry that cannot be evaluated is passed over, so one bad curve does not stop the
        // search.
        if (!entry_points(block, face, k, true, &s, &m, &e, &curve)) continue;
        // The middle separates curves with common ends: two half circles of radius 10 over the
        // same diameter have identical ends, but their middles lie 20 apart.
        const double distm = distance3(M, m);
        const Ends_Test t = ends_test(S, E, s, e);
        if (ps_kwl_debug) {
            print_info_message("<DIAGS> - checking edge %d, id %d, curve %d (type %d)\n", k,
                               face->edgeptr[k], curve, type_of(block->gco_data, curve));
            trace_points(s, m, e);
            print_info_message("<DIAGS> - distm = %f\n", distm);
            if (!t.pass(tol))
                print_info_message("<DIAGS> - dists = %f, diste = %f, distsv = %f, distev = %f\n",
                                   t.dists, t.diste, t.distsv, t.distev);
        }
        if (!t.pass(tol)) continue;
        if (distm < tol) full = k;
        if (ends_only < 0) ends_only = k;
    }
    const int k = full >= 0 ? full : ends_only;
    if (k < 0) return -1;
    *edge_id = face->edgeptr[k];
    if (ps_kwl_debug)
        print_info_message(full >= 0 ? " Matching edge (ends + mid) %d, gco id %d, he_id = %d\n"
                                     : " Matching edge (ends only) %d, gco id %d, he_id = %d\n",
                           k, *edge_id, block->gco_data[*edge_id].he_id);
    return 0;
}

// Takes the ends from the read-back edge's vertices instead of evaluating its curve, so it can
// still succeed where the curve comparison failed. The first entry that agrees in either direction
// is returned; the middle plays no part.
int match_edge_by_ends(GCO_Data* readback, int readback_edge, GCO_Block* block,
                       const GCO_Face* face, int* edge_id)
{
    const double tol = match_tolerance(END_MATCH_MM);
    const GCO_Edge* rb = static_cast<const GCO_Edge*>(readback[readback_edge].entity);
    const GCO_Vertex* a =
        rb ? static_cast<const GCO_Vertex*>(readback[rb->vertid[0]].entity) : nullptr;
    const GCO_Vertex* b =
        rb ? static_cast<const GCO_Vertex*>(readback[rb->vertid[1]].entity) : nullptr;
    if (!a || !b) return -1;
    int at = 0;
    // The entries of all domains lie one after another in edgeptr, and at is the index where the
    // current domain starts. With nedges of 4 and 3, domain 0 covers entries 0 to 3 and domain 1
    // covers 4 to 6.
    for (int d = 0; d < face->ndom; at += face->nedges[d], ++d) {
        if (ps_kwl_debug)
            print_info_message("<DIAGS> - Domain %d, nedges = %d\n", d, face->nedges[d]);
        for (int k = at; k < at + face->nedges[d]; ++k) {
            Vec3 s{}, m{}, e{};
            int curve = 0;
            if (!entry_points(block, face, k, false, &s, &m, &e, &curve)) continue;
            if (!ends_test(a->org, b->org, s, e).pass(tol)) continue;
            *edge_id = face->edgeptr[k];
            if (ps_kwl_debug)
                print_info_message(" Matching edge %d, gco id %d, he_id = %d\n", k, *edge_id,
                                   block->gco_data[*edge_id].he_id);
            return 0;
        }
    }
    return -1;
}

namespace {

// The vertices are traced only when both could be read back.
void trace_read_edge(const GCO_Data* temp, int edge_id, int num_ents, int tag, int i)
{
    const GCO_Edge* e = static_cast<const GCO_Edge*>(temp[edge_id].entity);
    print_info_message("INFO : edge curve (vgco id %d) created, num_ents created = %d\n", edge_id,
                       num_ents);
    print_info_message("INFO :     PS edge tag = %d\n", tag);
    if (!e) return;
    print_info_message("INFO :     edge %d, vgco id %d, curve vgco id = %d\n", i, edge_id,
                       e->curvid);
    print_info_message("INFO :     vert1 = %d, vert2 = %d\n", e->vertid[0], e->vertid[1]);
    const GCO_Vertex* a = static_cast<const GCO_Vertex*>(temp[e->vertid[0]].entity);
    const GCO_Vertex* b = static_cast<const GCO_Vertex*>(temp[e->vertid[1]].entity);
    if (a && b)
        print_info_message("INFO :       curve verts %f %f %f, %f %f %f\n", a->org.x, a->org.y,
                           a->org.z, b->org.x, b->org.y, b->org.z);
}

// The ZID edge that kernel edge tag came from, read back into temp; -1 when none matches.
int read_and_match(Face_Call* c, GCO_Block* temp, int* num_ents, int tag, int i)
{
    int edge_id = -1;
    // num_ents is carried from edge to edge, so the block fills up across the calls, with max_ents
    // as the limit handed to the reader.
    const int r = rd_edge_ps(tag, temp->gco_data, temp->max_ents, num_ents, 0, &edge_id);
    if (r != 0 || edge_id < 0) {
        print_error_message("ERROR :%d determining edge curve %d\n", r, i);
        return -1;
    }
    if (ps_kwl_debug) trace_read_edge(temp->gco_data, edge_id, *num_ents, tag, i);
    // The temporary block's ids are no gco ids of the model: without the matching the edges
    // get no attributes of the model's edges.
    if (no_match) return -1;
    const GCO_Edge* e = static_cast<const GCO_Edge*>(temp->gco_data[edge_id].entity);
    int matched = -1;
    // The stricter comparison goes first because it can tell apart edges with the same ends; the
    // wider one is tried only after it finds nothing.
    if (match_edge_by_ends_and_mid(temp->gco_data, e->curvid, c->block, c->face, &matched) == 0)
        return matched;
    if (ps_kwl_debug) {
        print_info_message("INFO : unable to match edge %d, tag %d\n", i, tag);
        print_curve(temp->gco_data, e->curvid);
    }
    if (match_edge_by_ends(temp->gco_data, edge_id, c->block, c->face, &matched) == 0)
        return matched;
    if (ps_kwl_debug) print_info_message("INFO : unable to match edge ends %d, tag %d\n", i, tag);
    return -1;
}

// gco_id is an id of the model's block, and tag is the kernel edge that receives its attributes.
void attach_edge(Face_Call* c, int i, int gco_id, int tag)
{
    GCO_Data* slots = c->block->gco_data;
    if (ps_kwl_debug)
        print_info_message("INFO : gco_edge_ids[%d] = %d he_id %d\n", i, gco_id,
                           slots[gco_id].he_id);
    // An edge with a negative he_id or without a header gets no attributes, only a message.
    if (slots[gco_id].he_id < 0 || !slots[gco_id].header) {
        print_info_message("INFO : No attributes added - edge_id %d he_id %d \n", gco_id,
                           slots[gco_id].he_id);
        return;
    }
    // This only reports; the attributes are attached whatever the type is.
    if (slots[gco_id].header->entity_type != GCO_EDGE)
        print_info_message("INFO : Gco id %d is not an edge type (type = %d)\n", gco_id,
                           slots[gco_id].header->entity_type);
    attach_ps_attributes(c->block, gco_id, tag);
}

} // namespace

// Returns 0 on every path, because the face itself is already accepted and missing edge attributes
// do not undo it.
int attach_face_and_edge_attributes(Face_Call* c)
{
    if (ps_kwl_debug)
        print_info_message("INFO : face (%d) has been created by CRTSFA\n", c->face_tag);
    const int cls = KI_class_edge, first = 1;
    int list = 0, count = 0, ifail = 0;
    // Without the edge list the face still gets its own attributes before the return; the same
    // holds for the read of the tags below.
    if (ps_call(IDCOEN, &c->face_tag, &cls, &list, &count, &ifail) != 0) {
        print_error_message("ERROR : %d in idcoen call for edges\n", ifail);
        attach_ps_attributes(c->block, c->face_id, c->face_tag);
        return 0;
    }
    std::vector<int> tags((size_t)(count > 0 ? count : 0), 0);
    if (count > 0 && ps_call(GTTGLI, &list, &first, &count, tags.data(), &ifail) != 0) {
        print_error_message("ERROR : %d from GTTGLI\n", ifail);
        attach_ps_attributes(c->block, c->face_id, c->face_tag);
        return 0;
    }
    if (ps_kwl_debug) print_info_message("INFO : %d edges found for face %d\n", count, c->face_id);
    GCO_Block temp{};
    // Parallel to tags; an entry of -1 means that no attributes are attached to that edge.
    std::vector<int> matched(tags.size(), -1);
    int num_ents = 0;
    // Twelve edges reserve 72 slots. If the block cannot be allocated the matches stay at -1 and
    // only the face is given attributes.
    if (!tags.empty() && expand_gco_block(&temp, SLOTS_PER_EDGE * (int)tags.size()) == 0)
        for (size_t i = 0; i < tags.size(); ++i)
            matched[i] = read_and_match(c, &temp, &num_ents, tags[i], (int)i);
    attach_ps_attributes(c->block, c->face_id, c->face_tag);
    for (size_t i = 0; i < tags.size(); ++i)
        if (matched[i] >= 0) attach_edge(c, (int)i, matched[i], tags[i]);
    // The entities were counted in a local variable while reading, so the block is given its count
    // before it is freed.
    temp.num_ents = num_ents;
    free_gco_block(&temp);
    return 0;
}
