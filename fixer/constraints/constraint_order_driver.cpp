// order_surface_constraints: the sweeps of the local rules, the stall
// handling, and the placement of the classified faces.
#include <vector>

#include "fixer/constraints/constraint_ordering.h"
#include "fixer/constraints/fillet_block_ordering.h"
#include "geometry/topology/fixer_access.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/constraints/vertex_constraint_ordering.h"
#include "runtime/messages.h"

namespace {

// A group of this many faces gets the full dump when it cannot be ordered.
constexpr int kFullDumpGroupSize = 9999;
// Stalled sweeps before the unclassified constraints are deleted, and before
// the sweeps end.
constexpr int kStallsBeforeDelete = 5;
constexpr int kStallsBeforeEnd = 10;

struct Order_Run {
    GCO_Block* block;
    Face_Edge_Map* face_data;
    Edge_Data* edge_data;
    Vertex_Data* vertex_data;
    surface_constraints* records;
    const int* group;
    int n;
    double tol;
    std::vector<char> flags;
};

// Rule 1: a face with one constraint left to classify comes after the first
// neighbour it can follow.
void rule1(surface_constraints* records, int f)
{
    const surface_constraints& r = records[f];
    for (int j = 0; j < r.fconstraint; ++j) {
        const int n = r.constraints[j].face_id;
        // A vertex constraint among the face constraints names a vertex row.
        if (r.constraints[j].type == CONSTRAINT_VERTEX || in_after_list(r, n)) continue;
        if (record_after(records, n, f, "constraint 1 - %d is after %d\n", print_info_message) == 0)
            return;
    }
}

// One face of a sweep; true when it became done.
bool sweep_face(Order_Run& run, int f)
{
    surface_constraints* records = run.records;
    const surface_constraints& r = records[f];
    if (r.nbefore + r.nafter == r.fconstraint) return true;
    if (r.fconstraint - r.nafter == 1)
        rule1(records, f);
    else
        order_face_by_kind(run.block, records, f, fixer_slot_type(run.block, r.surf_gco_id),
                           run.tol);
    const int classified = records[f].nbefore + records[f].nafter;
    if (records[f].fconstraint < classified && fix_solid_debug)
        print_info_message("Error in constraints for order evaluation\n");
    return records[f].fconstraint <= classified;
}

// The sweeps; the number of faces done.
int sweep_group(Order_Run& run)
{
    const int n = run.n, limit = 2 * n * n;
    int productive = 0, stalls = 0, done = 0;
    bool last = false;
    for (int sweep = 0; sweep < limit && done < n && !last; ++sweep) {
        int c = 0;
        for (int i = 0; i < n; ++i) {
            if (!run.flags[i] && sweep_face(run, run.group[i])) run.flags[i] = 1;
            if (run.flags[i]) ++c;
        }
        done = c;
        if (c != productive) {
            productive = c;
            stalls = 0;
            continue;
        }
        if (stalls > kStallsBeforeEnd) {
            delete_unordered_constraints(run.records, run.group, n);
            last = true;
        } else if (stalls > kStallsBeforeDelete) {
            delete_unordered_constraints(run.records, run.group, n);
        }
        ++stalls;
    }
    return done;
}

void report_unordered(const Order_Run& run)
{
    if (!fix_solid_debug) return;
    print_info_message("Error - no order definition for constraint processing\n");
    for (int k = 0; k < run.n; ++k)
        if (!run.flags[k]) print_unordered_face(run.records, run.face_data, k, run.group[k]);
    if (run.n == kFullDumpGroupSize) print_surface_constraints(run.records, run.group, run.n);
}

// The placement: every face after all of its before faces. The number placed.
int place_faces(Order_Run& run, int* order)
{
    const int n = run.n;
    run.flags.assign(n, 0);
    int k = 0;
    for (int pass = 0; pass < n * n && k < n; ++pass)
        for (int i = 0; i < n && k < n; ++i) {
            const int f = run.group[i];
            if (run.flags[i] || faces_before_placed(run.records, f, order, k) != 0) continue;
            order[k++] = f;
            run.flags[i] = 1;
            place_linked_faces(run.block, run.records, f, order, &k, run.flags.data(), run.group,
                               n);
        }
    return k;
}

bool psurface_face(const Order_Run& run, int f)
{
    return fixer_slot_type(run.block, run.records[f].surf_gco_id) == GCO_PSURFACE;
}

// Psurface faces move behind the others; each kind keeps its order.
void psurfaces_last(const Order_Run& run, int* order)
{
    for (int pass = 0; pass < run.n; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < run.n; ++i)
            if (psurface_face(run, order[i]) && !psurface_face(run, order[i + 1])) {
                std::swap(order[i], order[i + 1]);
                swapped = true;
            }
        if (!swapped) return;
    }
}

void print_order(const int* order, int n)
{
    print_info_message("Solution order -\n");
    for (int i = 0; i < n; ++i) {
        print_info_message("%d  ", order[i]);
        if (i % 10 == 9) print_info_message(" \n");
    }
    if (n % 10 != 0) print_info_message("\n");
}

// Before the sweeps: the surfaces named, the psurface rule, the fillet blocks.
void special_configurations(Order_Run& run)
{
    for (int i = 0; i < run.n; ++i) {
        const int f = run.group[i];
        if (fix_solid_debug)
            print_info_message("face constraint %d is surface %d\n", f, run.records[f].surf_gco_id);
    }
    for (int i = 0; i < run.n; ++i)
        if (psurface_face(run, run.group[i]))
            order_psurf_constraints(run.block, run.records, run.group[i]);
    if (check_fillet_blocks(run.block, run.records, run.group, run.n, run.tol) != 0 &&
        fix_solid_debug)
        print_info_message("Error return from fillet block check\n");
}

} // namespace

int order_surface_constraints(GCO_Block* block, Face_Edge_Map* face_data, Edge_Data* edge_data,
                              Vertex_Data* vertex_data, surface_constraints* records,
                              const int* group, int n, double tol, int* order)
{
    Order_Run run{
        block, face_data, edge_data, vertex_data, records, group, n, tol, std::vector<char>(n, 0)};
    special_configurations(run);
    if (sweep_group(run) < n) {
        report_unordered(run);
        return -1;
    }
    if (order_vertex_constraints(block, face_data, edge_data, vertex_data, records, group, n) !=
            0 &&
        fix_solid_debug)
        print_info_message("Error - point constraints not fulfilled\n");
    if (place_faces(run, order) < n) {
        if (fix_solid_debug) print_info_message("Error in order sort for constraint processing\n");
        return -1;
    }
    psurfaces_last(run, order);
    if (fix_solid_debug) print_order(order, n);
    return 0;
}
