/*
 * Gives each side of a split its own surface, by copying the old one into the slot at the caller's
 * counter and cutting the copy in the one direction the line crosses. A psurface may first lose
 * control columns and rows outside the kept range; the other two types are copied whole and rely
 * on the cut alone. The counter moves only after the cut has succeeded, and each failure after the
 * header is made empties the slot again.
 */
#include "geometry/face_split/split_surfaces.h"

#include <vector>

#include "gco/store/tables/gco_errors.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/face_split/split_slots.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/edits/surface_range_trims.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

namespace {

// Control columns (rows) whose knots lie wholly below lo, counted up from index p + 1 while the
// index is below N - 2, and wholly above hi, counted down from N - 3 while above p + 2.
void outside_counts(const double* k, int p, int N, double lo, double hi, int* below, int* above)
{
    *below = 0;
    *above = 0;
    // For degree 3, 10 columns and knots 0 0 0 0 1 2 3 4 5 6 7 7 7 7, lo = 2.5 counts the knots 1
    // and 2, so below is 2. The kept knots then start at index 2 and the reduced range at knot 2,
    // still at or before lo.
    for (int i = p + 1; i < N - 2 && k[i] < lo; ++i) ++*below;
    for (int i = N - 3; i > p + 2 && k[i] > hi; --i) ++*above;
}

GCO_Psurface* reduced_psurface(const GCO_Psurface* P, int gu, int cu, int gv, int cv)
{
    // The knot arrays are passed from gu and gv on; the knots dropped at the far end are left out
    // through the smaller nc and nr.
    const int nc = P->ncols - gu - cu, nr = P->nrows - gv - cv;
    std::vector<double> net;
    net.reserve(4 * (size_t)nc * nr);
    for (int r = gv; r < P->nrows - cv; ++r)
        for (int q = gu; q < P->ncols - cu; ++q)
            net.insert(net.end(), P->rows[r] + 4 * q, P->rows[r] + 4 * q + 4);
    const double origin[3] = {P->origin.x, P->origin.y, P->origin.z};
    return create_psurface(GCO_PSURFACE_NURBS, (int)P->degree_u, (int)P->degree_v, nc, nr,
                           net.data(), P->aux_value, P->uknots + gu, P->vknots + gv, origin,
                           (int)P->uniform_u, (int)P->uniform_v, (int)P->rational, (int)P->uclosed,
                           (int)P->vclosed, (int)P->iges_type, (int)P->planar);
}

// The surface's range on its side of the line.
bool side_range(int side, int e, double c, const UvBox& box, double r[4])
{
    // A range of 0 to 10 in u cut at c = 4 becomes 0 to 4 for side 1 and 4 to 10 for side 2. The
    // other direction keeps its full range.
    r[0] = box.umin, r[1] = box.umax, r[2] = box.vmin, r[3] = box.vmax;
    if (e != 1 && e != 2) return false;
    double* lo = e == 1 ? &r[0] : &r[2];
    double* hi = e == 1 ? &r[1] : &r[3];
    if (side == 1)
        *hi = c;
    else
        *lo = c;
    return true;
}

void* copy_for_split(int type, void* record, const double r[4])
{
    // The range matters to the psurface only. A type not listed gives null, which the caller
    // treats as a failed copy.
    switch (type) {
    case GCO_PSURFACE:
        return copy_partial_psurface(static_cast<GCO_Psurface*>(record), r[0], r[1], r[2], r[3]);
    case GCO_TCYLINDER: return copy_tcylinder(reinterpret_cast<GCO_Tcyl* const*>(&record));
    case GCO_SREVOLUTION: return copy_srevolution(reinterpret_cast<GCO_Srev* const*>(&record));
    default: return nullptr;
    }
}

} // namespace

GCO_Psurface* copy_partial_psurface(GCO_Psurface* P, double u_lo, double u_hi, double v_lo,
                                    double v_hi)
{
    if (!P) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "copy_partial_psurface");
        return nullptr;
    }
    if (P->kind != 'n' || !P->uknots || !P->vknots || !P->rows) return copy_psurface(&P);
    int gu, cu, gv, cv;
    outside_counts(P->uknots, P->degree_u, P->ncols, u_lo, u_hi, &gu, &cu);
    outside_counts(P->vknots, P->degree_v, P->nrows, v_lo, v_hi, &gv, &cv);
    if (gu + cu + gv + cv == 0) return copy_psurface(&P);
    GCO_Psurface* reduced = reduced_psurface(P, gu, cu, gv, cv);
    if (!reduced) return nullptr;
    // An exact trim that succeeds on the reduced net means the whole surface can be cut as well.
    const bool trimmed = gu + cu > 0 ? trim_psurface_u_clamped(reduced, u_lo, u_hi) == 0
                                     : trim_psurface_v_clamped(reduced, v_lo, v_hi) == 0;
    if (!trimmed) return reduced;
    free_psurface(&reduced);
    return copy_psurface(&P);
}

int make_split_face_surface(int side, int e, double c, GCO_Block* block, int* num_ents,
                            int surface_id, int* new_id, double shift[2])
{
    if (!num_ents || !new_id) return -1;
    *new_id = *num_ents;
    const int id = *new_id;
    const int type = block_entity_type(block, surface_id);
    UvBox box{0, 0, 1, 1};
    double r[4];
    if (type < 0) return -1;
    surface_uv_box(block->gco_data, surface_id, &box);
    if (!side_range(side, e, c, box, r)) return -1;
    if (type != GCO_PSURFACE && type != GCO_TCYLINDER && type != GCO_SREVOLUTION) return -1;
    // Has to precede the two references below, since growing the block may move the slot array and
    // leave them dangling.
    if (room_for_slots(block, id, 1) != 0) return -1;
    const GCO_Data& old = block->gco_data[surface_id];
    GCO_Data& s = block->gco_data[id];
    s.header = split_entity_header(type, old.header->layer_number);
    if (!s.header) return -1;
    s.entity = copy_for_split(type, old.entity, r);
    s.he_id = old.he_id;
    void* copy = s.entity;
    if (!copy) {
        empty_slot(block, id);
        return -1;
    }
    const int cut = e == 1 ? cut_surface_u_range(block->gco_data, id, r[0], r[1])
                           : cut_surface_v_range(block->gco_data, id, r[2], r[3]);
    // A part of a closed surface no longer meets itself across the cut, so the closed flag of that
    // direction is cleared; the other direction keeps its own.
    if (type == GCO_PSURFACE) {
        auto* ps = static_cast<GCO_Psurface*>(copy);
        (e == 1 ? ps->uclosed : ps->vclosed) = 0;
    }
    if (cut != 0) {
        print_error_message("Error in trimming of split surface\n");
        empty_slot(block, id);
        return -1;
    }
    // With a box of 0 to 10 by 0 to 5 and a u line at 4, side 1 gets (0, 0) and side 2 gets (4,
    // 0).
    shift[0] = e == 1 ? r[0] : box.umin;
    shift[1] = e == 1 ? box.vmin : r[2];
    count_slots(block, num_ents, 1);
    return 0;
}
