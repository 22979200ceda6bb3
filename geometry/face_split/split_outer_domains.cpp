/*
 * Builds one new face of a split from the sorted entries of the old one. The boundary is traced
 * first, following joined ends and jumping along the line where an end lies on it; then come the
 * face's slot, its own surface and a record whose gaps are bridged by new edges on the line.
 * Iso_Split_Work is shared by all the faces of a split: its table lets the second face along a
 * stretch reuse the edge the first one made, so that both meet in a single edge. The journal notes
 * the slots taken, so that a failed split can be undone.
 */
#include "geometry/face_split/split_outer_domains.h"

#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_split/split_slots.h"
#include "geometry/face_split/split_surfaces.h"
#include "geometry/splines/uv_primitives.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

namespace {

// Slots of a split-line edge: its 3D curve, then the edge.
constexpr int kSlotsPerLineEdge = 2;
constexpr int kLineCurveHeId = 0;
constexpr int kLineEdgeHeId = 1;
// A start farther ahead than this along the line is no candidate.
constexpr double kFarAhead = 1000000.0;

// The direction a face of the side runs along the line when it travels its boundary
// anticlockwise in (u, v): +1 towards greater coordinate along it.
int sigma_of(int side, int e)
{
    // On a u line the low side lies to the left, and its anticlockwise boundary climbs its right
    // edge towards greater v. On a v line the low side lies beneath, and its boundary runs back
    // along its top towards smaller u.
    if (e == 1) return side == kSideLow ? 1 : -1;
    return side == kSideLow ? -1 : 1;
}

} // namespace

// Picks the nearest start ahead in the direction of travel: from x = 2 going up, starts at 1, 5
// and 3 lie at -1, 3 and 1, so the one at 3 wins. *slot is untouched on failure.
int next_edge_on_split_line(double x, int side, const Iso_Split_Work& w, int* slot)
{
    const int sigma = sigma_of(side, w.e);
    int best = -1;
    double best_d = 0.0;
    for (int j = 0; j < w.n; ++j) {
        if (w.edge_side[j] != side || w.curvends[2 * j] != kEndOnLine) continue;
        const double d = (w.curveuv[2 * j] - x) * sigma;
        // A start at x itself is not ahead, and of two equally near the lower entry is kept.
        if (d > 0.0 && d < kFarAhead && (best < 0 || d < best_d)) best = j, best_d = d;
    }
    if (best < 0) return -1;
    *slot = best;
    return 0;
}

// Counts a visit for each entry taken, so that w.visits tells which entries already belong to a
// loop.
int trace_split_face_boundary(int start, Iso_Split_Work& w, std::vector<int>* loop, int* gaps)
{
    loop->assign(1, start);
    ++w.visits[start];
    *gaps = 0;
    const int side = w.edge_side[start];
    // No loop can hold more than w.n entries, so the bound ends a chain that never comes back to
    // its start.
    for (int cur = start, step = 0; step < w.n; ++step) {
        int next = -1;
        // Only a value above 0 is an open end on the line. A joined end holds minus the next
        // entry, and entry 0 is therefore plain 0, which must fall to the other branch.
        if (w.curvends[2 * cur + 1] > 0) {
            if (next_edge_on_split_line(w.curveuv[2 * cur + 1], side, w, &next) != 0) {
                print_error_message("Error in split face assembly - unlinked gap in boundary\n");
                return -1;
            }
            // Counted before the test for the start, so the gap that closes the loop is included;
            // the face's arrays are sized by this count.
            ++*gaps;
        } else {
            next = -w.curvends[2 * cur + 1];
        }
        if (next == start) return 0;
        if (next < 0 || next >= w.n) break; // an end joined to nothing
        loop->push_back(next);
        ++w.visits[next];
        cur = next;
    }
    print_error_message("Error in split face assembly - face not closed\n");
    return -1;
}

namespace {

// The (u, v) box range of the surface along the line: the parameters of a string iso curve
// run over it as 0 .. 1.
void along_line_range(GCO_Block* block, int surface_id, int e, double* lo, double* hi)
{
    // The unit box is what remains should the call write nothing, as its result is not looked at.
    UvBox box{0, 0, 1, 1};
    surface_uv_box(block->gco_data, surface_id, &box);
    *lo = e == 1 ? box.vmin : box.umin;
    *hi = e == 1 ? box.vmax : box.umax;
}

// The 3D curve of a split-line edge in slot id, running from t0 to t1. 0, or -1 after the
// message (the slot left empty).
int make_line_curve(GCO_Block* block, int id, int surface_id, double t0, double t1, double c, int e)
{
    int type = 0;
    void* curve = nullptr;
    if (extract_iso_curve(block->gco_data, surface_id, e, c, 0, &type, &curve) != 0) {
        print_error_message("Error in generation of surface edge curve\n");
        return -1;
    }
    GCO_Header* header =
        split_entity_header(type, block->gco_data[surface_id].header->layer_number);
    if (!header) {
        // The curve is in no slot yet and has to be freed by itself; once it is stored below,
        // empty_slot clears it along with the header.
        free_entity_record(type, &curve);
        print_error_message("Error in generation of surface edge curve\n");
        return -1;
    }
    GCO_Data& s = block->gco_data[id];
    s.header = header;
    s.entity = curve;
    s.he_id = kLineCurveHeId;
    // The trim is given a rising range; the direction of travel is restored by the reversal at the
    // end.
    double a = t0 < t1 ? t0 : t1, b = t0 < t1 ? t1 : t0;
    if (type == GCO_STRING) { // a straight line over the whole range, parametrised 0 .. 1
        double lo = 0.0, hi = 1.0;
        along_line_range(block, surface_id, e, &lo, &hi);
        // With a range of 2 to 10, a stretch from 4 to 6 becomes 0.25 to 0.5. An empty range is
        // left alone, which avoids a division by zero.
        if (hi > lo) a = (a - lo) / (hi - lo), b = (b - lo) / (hi - lo);
    }
    if (trim_curve_to_range(block->gco_data, id, a, b) != 0) {
        print_error_message("Error in trim of surface edge curve\n");
        empty_slot(block, id);
        return -1;
    }
    if (t0 > t1) reverse_curve(&block->gco_data[id]);
    return 0;
}

} // namespace

int create_split_line_edge(double t0, double t1, double c, int e, int surface_id, GCO_Block* block,
                           int* edge_id, int* num_ents, int nface, const int vertices[2],
                           const int faces[2])
{
    // The curve goes in the next free slot and the edge right after it; add_split_line_edge relies
    // on this when it journals edge - 1.
    const int curve = *num_ents, edge = curve + 1;
    // Room is made before any slot is referred to, as growing the block may move its array.
    if (block_entity_type(block, surface_id) < 0 ||
        room_for_slots(block, curve, kSlotsPerLineEdge) != 0) {
        print_error_message("Error in generation of surface edge curve\n");
        return -1;
    }
    if (make_line_curve(block, curve, surface_id, t0, t1, c, e) != 0) return -1;
    const int layer = block->gco_data[surface_id].header->layer_number;
    GCO_Data& s = block->gco_data[edge];
    s.header = split_entity_header(GCO_EDGE, layer);
    s.entity = create_edge(GCO_EDGE_FULL, curve, nface, faces, vertices);
    s.he_id = kLineEdgeHeId;
    const bool made = s.header && s.entity;
    const bool first = made && add_vertex_edge(block, vertices[0], edge) == 0;
    if (!first || add_vertex_edge(block, vertices[1], edge) != 0) {
        if (first) { // the first vertex lists it already: taken off again
            auto* v = static_cast<GCO_Vertex*>(block_record(block, vertices[0], GCO_VERTEX));
            --v->ncurves;
        }
        print_error_message("Error in generation of surface edge curve\n");
        empty_slot(block, edge);
        empty_slot(block, curve);
        return -1;
    }
    // The count moves only once both records stand, so a failure leaves *num_ents as it was.
    count_slots(block, num_ents, kSlotsPerLineEdge);
    *edge_id = edge;
    return 0;
}

int add_split_line_edge(double t_from, double t_to, int from_vertex, int to_vertex,
                        const Iso_Split_Work& w, GCO_Face* face, int* k, int face_id,
                        int surface_id, GCO_Block* block, int* num_ents,
                        std::vector<Split_Edge_Record>* table, Split_Journal* journal)
{
    GCO_Pcurve* uv = nullptr;
    if (w.e == 1)
        create_uv_line_pcurve(w.c, t_from, w.c, t_to, &uv);
    else
        create_uv_line_pcurve(t_from, w.c, t_to, w.c, &uv);
    if (!uv) {
        print_error_message("Error - Out of Memory in Assemble Split Domain\n");
        return -1;
    }
    // Tells the direction of travel along the line, so that a stretch is matched by more than its
    // two vertices.
    const int sense = t_from < t_to ? 1 : -1;
    int edge = -1, direction = 1;
    // A face running from vertex 7 to 9 with t rising leaves the record (7, 9, 1). The face across
    // runs from 9 to 7 with t falling, finds that record and enters the edge with direction -1.
    for (Split_Edge_Record& r : *table)
        if (r.from_vertex == to_vertex && r.to_vertex == from_vertex && r.sense == -sense) {
            // the same stretch, made by the face on the other side
            auto* made = static_cast<GCO_Edge*>(block_record(block, r.edge_id, GCO_EDGE));
            made->faceid[1] = face_id;
            made->nface = 2;
            // No stretch has sense 0, so a record already shared by two faces cannot match again.
            r.sense = 0;
            edge = r.edge_id, direction = -1;
            break;
        }
    if (edge < 0) {
        // The edge starts with one face; the second place is filled when the face on the other
        // side finds the record.
        const int vertices[2] = {from_vertex, to_vertex}, faces[2] = {face_id, -1};
        if (create_split_line_edge(t_from, t_to, w.c, w.e, surface_id, block, &edge, num_ents, 1,
                                   vertices, faces) != 0) {
            // The face does not hold the line curve yet, so the caller's free_face would not reach
            // it.
            free_pcurve(&uv);
            return -1;
        }
        journal->slots.push_back(edge - 1);
        journal->slots.push_back(edge);
        journal->line_edges.push_back(edge);
        table->push_back(Split_Edge_Record{from_vertex, to_vertex, sense, edge, 1});
    }
    face->edgeptr[*k] = edge;
    face->direction[*k] = direction;
    face->edgecurve[*k] = uv;
    // The count is kept in step with the filled entries, so that freeing a half-built face
    // releases just the curves it has.
    face->nedges[0] = ++*k;
    return 0;
}

namespace {

// The vertex where entry s of the old face ends (starts), by its direction; -1 for an entry
// without an edge.
int entry_vertex(GCO_Block* block, const GCO_Face* old, int s, bool at_end)
{
    const auto* edge = static_cast<const GCO_Edge*>(block_record(block, old->edgeptr[s], GCO_EDGE));
    if (old->edgeptr[s] <= 0 || !edge) return -1;
    const bool forward = old->direction[s] >= 1;
    // A forward entry ends at vertid[1] and starts at vertid[0]; a reversed one ends at vertid[0]
    // and starts at vertid[1].
    return edge->vertid[at_end == forward ? 1 : 0];
}

// The face's slot: the old face's, or a new one with the old face's header layer, he_id and
// attributes.
int take_face_slot(GCO_Block* block, int face_id, int* num_ents, const GCO_Face* old,
                   int* face_slot, Split_Journal* journal)
{
    // 0 marks the first face, which takes over the old face's slot. That slot is not new and so
    // does not enter the journal.
    if (*face_slot == 0) {
        *face_slot = face_id;
        return 0;
    }
    const int id = *num_ents;
    if (room_for_slots(block, id, 1) != 0) {
        print_error_message("Error - Out of Memory in Assemble Split Domain\n");
        return -1;
    }
    // Referred to only after room was made, since the array may have moved.
    const GCO_Data& was = block->gco_data[face_id];
    GCO_Data& s = block->gco_data[id];
    s.header = split_entity_header(GCO_FACE, was.header->layer_number);
    s.he_id = was.he_id >= 0 ? was.he_id : block->gco_data[old->surfid].he_id;
    if (was.attributes) s.attributes = copy_attributes(&was.attributes);
    // Journalled before the header and attributes are checked, so a slot left incomplete by a
    // failure is still on record.
    journal->slots.push_back(id);
    count_slots(block, num_ents, 1);
    *face_slot = id;
    return s.header && (s.attributes || !was.attributes) ? 0 : -1;
}

// The new surface takes the old one's attributes, but for a mark of partial degeneracy: the
// piece is split where it was partly degenerate.
void copy_surface_attributes(GCO_Block* block, int old_surface, int new_surface)
{
    GCO_Data& from = block->gco_data[old_surface];
    if (!from.attributes) return;
    GCO_Data* slots = block->gco_data;
    slots[new_surface].attributes = copy_attributes(&from.attributes);
    for (int row = -1; find_next_attribute(slots, new_surface, GCO_ATTR_PDEGEN_CODE, &row) == 0;) {
        int code = 0, n = 0;
        char type = 0;
        int32_t value = 0;
        int one = 1;
        if (get_attribute_info(slots, new_surface, row, &code, &type, &n) == 0 && type == 'i' &&
            n == 1 && get_int_attribute_values(slots, new_surface, row, &one, &value) == 0 &&
            value == GCO_PDEGEN_PARTIAL) {
            delete_attribute(slots, new_surface, row);
            // Stepping back lets the search take in whatever row now stands where the deleted one
            // was.
            --row;
        }
    }
}

// Step 7: the entries of the loop copied, with the gaps along the line bridged.
int fill_boundary(GCO_Block* block, int face_id, int* num_ents, Iso_Split_Work& w,
                  const std::vector<int>& loop, int slot, const GCO_Face* old, GCO_Face* f,
                  Split_Journal* journal)
{
    const int m = (int)loop.size();
    int k = 0;
    for (int i = 0; i < m; ++i) {
        const int s = loop[i];
        // A copy, not the curve itself: the old face keeps its own, so it can be put back if the
        // split fails later.
        f->edgecurve[k] = old->edgecurve[s] ? copy_pcurve(&old->edgecurve[s]) : nullptr;
        if (!f->edgecurve[k]) {
            print_error_message("Error - Out of Memory in Assemble Split Domain\n");
            return -1;
        }
        f->edgeptr[k] = old->edgeptr[s];
        f->direction[k] = old->direction[s];
        f->nedges[0] = ++k;
        auto* edge = static_cast<GCO_Edge*>(block_record(block, old->edgeptr[s], GCO_EDGE));
        if (old->edgeptr[s] > 0 && edge && edge->nface > 0)
            for (int j = 0; j < edge->nface && j < 2; ++j)
                if (edge->faceid[j] == face_id) {
                    edge->faceid[j] = slot;
                    // One mention per entry. An edge that lies twice on the old face, as a seam
                    // does, names it twice, and its other entry deals with the second mention.
                    break;
                }
        if (w.curvends[2 * s + 1] <= 0) continue;
        // The remainder takes the last entry back to the first. A loop of one entry is bridged
        // from its own end to its own start.
        const int s2 = loop[(i + 1) % m];
        int from = entry_vertex(block, old, s, true);
        // An entry without an edge has no vertex to offer, so the end of the entry before it
        // serves; below, the start of the entry after s2 does the same.
        if (old->edgeptr[s] <= 0) from = entry_vertex(block, old, loop[(i + m - 1) % m], true);
        int to = entry_vertex(block, old, s2, false);
        if (old->edgeptr[s2] <= 0) to = entry_vertex(block, old, loop[(i + 2) % m], false);
        if (add_split_line_edge(w.curveuv[2 * s + 1], w.curveuv[2 * s2], from, to, w, f, &k, slot,
                                old->surfid, block, num_ents, &w.table, journal) != 0)
            return -1;
    }
    return 0;
}

} // namespace

int assemble_split_domain(GCO_Block* block, int face_id, int* num_ents, Iso_Split_Work& w,
                          int start, int* face_slot, const GCO_Face* old_face,
                          Split_Journal* journal, double shift[2])
{
    std::vector<int> loop;
    loop.reserve(2 * (size_t)w.n);
    int gaps = 0;
    const int side = w.edge_side[start];
    // Traced before anything is made, so an open boundary fails with nothing but the visit counts
    // changed.
    if (trace_split_face_boundary(start, w, &loop, &gaps) != 0) return -1;
    if (take_face_slot(block, face_id, num_ents, old_face, face_slot, journal) != 0) return -1;
    int surface = -1;
    if (make_split_face_surface(side, w.e, w.c, block, num_ents, old_face->surfid, &surface,
                                shift) != 0)
        return -1;
    journal->slots.push_back(surface);
    copy_surface_attributes(block, old_face->surfid, surface);
    // One place per traced entry and one per bridged gap: five entries with two gaps need seven.
    GCO_Face* f =
        create_face(GCO_FACE_FULL, 0, surface, 1, (int)loop.size() + gaps, old_face->dirn);
    if (!f) {
        print_error_message("Error - Out of Memory in Assemble Split Domain\n");
        return -1;
    }
    if (fill_boundary(block, face_id, num_ents, w, loop, *face_slot, old_face, f, journal) != 0) {
        free_face(&f);
        return -1;
    }
    // The old face's slot takes the record in place of the old one, which the split still holds.
    block->gco_data[*face_slot].entity = f;
    return 0;
}
