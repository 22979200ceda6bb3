/*
 * Repairs a solid in repeated passes over its short edges, slivers, spikes and pinched faces.
 * remove_small_features drives the passes: each copies the solid's face list, reads lengths and
 * widths stored as attributes, hands what falls under the tolerance to the repair routines, and
 * reports what it found and changed. Findings lead to a check_viewer_tols analysis before the next
 * pass, and changes lead to another cycle. If the solid itself goes, its slot is filled with an
 * empty open solid.
 */
#include "parasolid/prep/small_features/small_features.h"

#include <vector>

#include "fixer/core/tolerance_analysis.h"
#include "fixer/core/topology_edit_log.h"
#include "gco/store/attributes.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/topology/brep_topology_check.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/topology_edits.h"
#include "parasolid/prep/small_features/edge_spikes.h"
#include "parasolid/prep/small_features/pinched_faces.h"
#include "parasolid/prep/small_features/sliver_faces.h"
#include "runtime/messages.h"

namespace {

constexpr int MAX_CYCLES = 3;
constexpr double SPIKE_FACTOR = 1.01;
constexpr double SLIVER_FACTOR = 1.001;

// Returns a copy, so that a pass can go on while repairs take faces out of the solid's own list.
// An id in the copy may therefore name a face already gone, and the passes look each one up again.
std::vector<int> solid_faces(GCO_Block* block, int solid_id)
{
    const GCO_Brep* b = fixer_solid(block, solid_id);
    return b ? std::vector<int>(b->faceid, b->faceid + brep_face_count(b)) : std::vector<int>{};
}

// Values of the first row of the code; empty when there is none.
std::vector<double> attribute_values(GCO_Block* block, int id, int code)
{
    int row = -1;
    if (find_attribute(block->gco_data, id, code, &row) != 0) return {};
    std::vector<double> v(64);
    int n = static_cast<int>(v.size());
    // A failed read that leaves n above zero is taken to mean that the row holds n values: a row
    // of 100 does not fit the first 64 and is read again into a buffer of 100.
    if (get_double_attribute_values(block->gco_data, id, row, &n, v.data()) != 0 && n > 0) {
        v.resize(static_cast<size_t>(n));
        get_double_attribute_values(block->gco_data, id, row, &n, v.data());
    }
    v.resize(static_cast<size_t>(std::max(n, 0)));
    return v;
}

// found counts the features met, repaired or not, and decides whether the solid is analysed again.
// changed is set when a repair answers 0 and decides whether another cycle runs.
struct Pass_Result {
    int found = 0;
    bool changed = false;
};

Pass_Result small_edges_pass(GCO_Block* block, int solid_id, double tol)
{
    Pass_Result r;
    for (int face_id : solid_faces(block, solid_id)) {
        for (int i = 0;; ++i) {
            // Face and entry count are read again on each turn, because a removal can shorten the
            // loop or take the face itself.
            const GCO_Face* f = fixer_face(block, face_id);
            if (f == nullptr) {
                print_info_message("#AMSG00 Removal of small edge has led to removal of face\n");
                break;
            }
            if (i >= static_cast<int>(face_entry_count(f))) break;
            const int edge_id = f->edgeptr[i];
            const GCO_Edge* e = edge_id > 0 ? fixer_edge(block, edge_id) : nullptr;
            // An edge shared by two faces is handled only under the first face it names, so it is
            // not counted from both.
            if (e == nullptr || e->faceid[0] != face_id) continue;
            const std::vector<double> len =
                attribute_values(block, edge_id, ATTR_EDGE_CURVE_LENGTH);
            if (len.empty() || len[0] >= tol) continue;
            ++r.found;
            const int rc = remove_small_edge(block, edge_id, tol);
            if (rc != 0) {
                print_info_message("#AMSG00 Solid %d Face %d Small Edge remove FAILED (Error=%d)\n",
                                   solid_id, face_id, rc);
                continue;
            }
            print_info_message("#AMSG00 Solid %d Face %d Small Edge REMOVED\n", solid_id, face_id);
            r.changed = true;
            // With edges 5, 6, 7 and 6 removed at i = 1, 7 moves to position 1. Stepping back
            // cancels the loop's ++i, so 7 is not skipped. If the position still names the same
            // edge, i moves on.
            const GCO_Face* g = fixer_face(block, face_id);
            if (g != nullptr && i < static_cast<int>(face_entry_count(g)) &&
                g->edgeptr[i] != edge_id)
                --i;
        }
    }
    return r;
}

Pass_Result slivers_pass(GCO_Block* block, int solid_id, double tol)
{
    Pass_Result r;
    const std::vector<int> faces = solid_faces(block, solid_id);
    for (int face_id : faces) {
        if (fixer_face(block, face_id) == nullptr) continue;
        const std::vector<double> w = attribute_values(block, face_id, ATTR_FACE_SLIVER_WIDTH);
        if (w.empty() || !is_sliver_width(w[0], tol)) continue;
        ++r.found;
        const int rc = remove_sliver_face(block, solid_id, face_id, tol);
        if (rc != 0) {
            print_info_message("#AMSG00 Error - Solid %d Sliver Face %d  NOT removed (Error=%d)\n",
                               solid_id, face_id, rc);
            continue;
        }
        r.changed = true;
        // remove_sliver_face can answer 0 with the face still standing, so the slot decides.
        // Without the old width the next cycle skips the face, unless an analysis has written a
        // new one.
        if (fixer_face(block, face_id) != nullptr) {
            // Removed as written, yet the face is still there.
            delete_first_attribute(block, face_id, ATTR_FACE_SLIVER_WIDTH);
            print_info_message("#AMSG00 Solid %d Sliver Face %d DELETION FAILED\n", solid_id,
                               face_id);
        } else {
            print_info_message("#AMSG00 Solid %d Sliver Face %d REMOVED\n", solid_id, face_id);
        }
    }
    return r;
}

// Widths go by position: value i belongs to loop entry i, and n is the shorter of the two counts.
// The repair gets the whole list at once, so one success covers the face; after a failure the next
// spike, if there is one, starts another try.
Pass_Result spikes_pass(GCO_Block* block, int solid_id, double tol)
{
    Pass_Result r;
    for (int face_id : solid_faces(block, solid_id)) {
        const GCO_Face* f = fixer_face(block, face_id);
        if (f == nullptr) continue;
        std::vector<double> w = attribute_values(block, face_id, ATTR_FACE_EDGE_EDGE_WIDTH);
        const int n = std::min(static_cast<int>(w.size()), static_cast<int>(face_entry_count(f)));
        for (int i = 0; i < n; ++i) {
            if (fixer_face(block, face_id)->edgeptr[i] <= 0 ||
                !is_spike_width(w[static_cast<size_t>(i)], tol))
                continue;
            ++r.found;
            const int rc = fix_face_all_edge_edge_width(block, face_id, n, w.data(), tol);
            if (rc != 0) {
                print_error_message(
                    "#AMSG00 Error=%d from fix_face_all_edge_edge_width (face %d from solid %d)\n",
                    rc, face_id, solid_id);
                continue;
            }
            r.changed = true;
            const GCO_Face* g = fixer_face(block, face_id);
            if (g != nullptr && face_entry_count(g) == 0) {
                if (delete_empty_face(block, face_id) != 0)
                    print_error_message("#AMSG00 Error deleting face %d from solid %d\n", face_id,
                                        solid_id);
                else
                    print_info_message(
                        "#AMSG00 Removal of spike edge has led to removal of face\n");
                if (check_brep_topology(block, solid_id) != 0)
                    print_error_message(
                        "#AMSG00 Error with solid toplology after deleting face %d from solid %d\n",
                        face_id, solid_id);
            }
            // After a success the entries may have moved, and w no longer lines up with them.
            break;
        }
    }
    return r;
}

// Two scans share one repair. The first takes faces whose self-intersection row has exactly 5
// values, whatever they are; the second takes those whose minimum-width row has exactly 9, with
// the third value under tol.
Pass_Result pinches_pass(GCO_Block* block, int solid_id, double tol)
{
    Pass_Result r;
    for (int face_id : solid_faces(block, solid_id)) {
        if (fixer_face(block, face_id) == nullptr ||
            attribute_values(block, face_id, ATTR_FACE_SELF_INTERSECT).size() != 5)
            continue;
        ++r.found;
        const int rc = fix_pinched_face(block, face_id, tol);
        if (rc != 0) {
            print_info_message("#AMSG00 Solid %d Pinched Face %d NOT fixed (err=%d)\n", solid_id,
                               face_id, rc);
            continue;
        }
        print_info_message("#AMSG00 Solid %d Pinched Face %d FIXED\n", solid_id, face_id);
        r.changed = true;
    }
    for (int face_id : solid_faces(block, solid_id)) {
        if (fixer_face(block, face_id) == nullptr) continue;
        const std::vector<double> v = attribute_values(block, face_id, ATTR_FACE_MIN_WIDTH);
        if (v.size() != 9 || v[2] >= tol) continue;
        ++r.found;
        const int rc = fix_pinched_face(block, face_id, tol);
        if (rc != 0) {
            print_info_message("#AMSG00 Solid %d Pinched Face %d NOT fixed (Error=%d)\n", solid_id,
                               face_id, rc);
            continue;
        }
        print_info_message("#AMSG00 Solid %d Pinched Face %d FIXED\n", solid_id, face_id);
        r.changed = true;
    }
    return r;
}

Pass_Result run_pass(GCO_Block* block, int solid_id, double tol, int pass)
{
    switch (pass) {
    case SMALL_FEATURE_EDGES: return small_edges_pass(block, solid_id, tol);
    case SMALL_FEATURE_SLIVERS: return slivers_pass(block, solid_id, tol);
    case SMALL_FEATURE_SPIKES: return spikes_pass(block, solid_id, tol);
    default: return pinches_pass(block, solid_id, tol);
    }
}

// The solid's slot after everything went: an empty open solid of one shell.
void empty_open_solid(GCO_Block* block, int solid_id)
{
    print_info_message("#AMSG00 Removal of small features has led to deletion of solid\n");
    const int32_t nfaces[1] = {0};
    const int32_t none[1] = {0};
    GCO_Data& slot = block->gco_data[solid_id];
    // The old entity is freed and an empty one put in the same slot, so the solid's id stays in
    // use. A header is made only if the slot has none; one already there just has its kind set.
    free_gco_entity(block->gco_data, solid_id);
    slot.entity = create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, none);
    if (slot.header == nullptr)
        slot.header = create_entity_header(GCO_HEADER_FULL, GCO_OPEN_SOLID, 0, 0, 0, 1, 'n');
    if (slot.header != nullptr) slot.header->entity_type = GCO_OPEN_SOLID;
}

} // namespace

// A negative value is not taken as a width. With tol = 0.01 the limit is 0.0101, so 0.01005 is a
// spike.
bool is_spike_width(double width, double tol)
{
    return width >= 0 && width < SPIKE_FACTOR * tol;
}
// The margin is ten times narrower than for spikes: with tol = 0.01 the limit is 0.01001, and
// 0.01005 is no sliver.
bool is_sliver_width(double width, double tol)
{
    return width >= 0 && width < SLIVER_FACTOR * tol;
}

// Gives -1 for an id that is no solid and once an analysis has failed, which a later good cycle
// does not reset. Repairs that fail inside a pass show only in the messages.
int remove_small_features(GCO_Block* block, double tol, int solid_id)
{
    if (fixer_solid(block, solid_id) == nullptr) return -1;
    int result = 0;
    // A cycle without a change ends the work early, and the cap ends it when repairs keep changing
    // the solid.
    for (int cycle = 0; cycle < MAX_CYCLES; ++cycle) {
        bool changed = false, analysis_failed = false;
        for (int pass = SMALL_FEATURE_EDGES; pass <= SMALL_FEATURE_PINCHES && !analysis_failed;
             ++pass) {
            print_debug_message("INFO : Processing fix_opt=%d loop\n", pass);
            const Pass_Result r = run_pass(block, solid_id, tol, pass);
            changed = changed || r.changed;
            // delete_empty_face clears the solid along with its last face, so the slot is tested
            // after each pass and no later pass runs on it.
            if (fixer_solid(block, solid_id) == nullptr) {
                empty_open_solid(block, solid_id);
                return result;
            }
            // A pass that found nothing needs no new analysis, and a solid without faces gets
            // none. A failure ends the passes of this cycle only; the next cycle still runs if
            // something had changed.
            if (r.found > 0 && !solid_faces(block, solid_id).empty() &&
                check_viewer_tols(block, solid_id, tol, tol, tol) != 0) {
                print_error_message("Error in analysis for solid id %d\n", solid_id);
                result = -1;
                analysis_failed = true;
            }
        }
        if (!changed) break;
    }
    return result;
}

int delete_empty_face(GCO_Block* block, int face_id)
{
    const GCO_Face* f = fixer_face(block, face_id);
    // Refuses a face that still has a loop, or entries counted in its first one.
    if (f == nullptr || f->ndom > 0 || (f->nedges != nullptr && f->nedges[0] > 0)) return -1;
    // Both ids are copied now, as the face's record is gone by the time the solid is looked at
    // again.
    const int solid = f->solid, surface = f->surfid;
    print_info_message("INFO  : deleting face %d from solid %d\n", face_id, solid);
    remove_face_from_solid_list(block, solid, face_id);
    // Logged before the slots are cleared, because he_id and the surface's kind are read from
    // them.
    if (topology_edit_log_on == 1) {
        log_topology_edit(face_id, block->gco_data[face_id].he_id, TOPOLOGY_EDIT_REMOVED, GCO_FACE);
        if (fixer_slot_type(block, surface) > 0)
            log_topology_edit(surface, block->gco_data[surface].he_id, TOPOLOGY_EDIT_REMOVED,
                              fixer_slot_type(block, surface));
    }
    if (fixer_slot_type(block, surface) > 0) clear_gco_entity(block->gco_data, surface);
    clear_gco_entity(block->gco_data, face_id);
    const GCO_Brep* b = fixer_solid(block, solid);
    // The face has already left the solid's list, so a count of 0 means it was the last one. The
    // solid is cleared too, and remove_small_features then puts an empty one in its slot.
    if (b != nullptr && b->nshells == 1 && b->nfaces[0] == 0) {
        if (topology_edit_log_on == 1)
            log_topology_edit(solid, block->gco_data[solid].he_id, TOPOLOGY_EDIT_REMOVED,
                              fixer_slot_type(block, solid));
        clear_gco_entity(block->gco_data, solid);
    }
    return 0;
}
