// The sense of an NX curve or edge against the neutral curve or edge it was made from: whether
// NX starts where the neutral one does.
#include "nx/write/utilities/edge_sense.h"

#include <cmath>
#include <limits>

#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_edit.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double EDGE_SENSE_TOLERANCE = 0.02; // model millimetres

int entity_type(const GCO_Data* slots, int id)
{
    return slots[id].header != nullptr ? static_cast<int>(slots[id].header->entity_type) : 0;
}

// The NX end points of the curve: its evaluator at its two limits; false when NX cannot tell.
bool nx_end_points(tag_t tag, double start[3], double end[3], bool* no_evaluator)
{
    UF_EVAL_p_t e = nullptr;
    *no_evaluator =
        report_uf_failure("Failure to ask edge evaluator", UF_EVAL_initialize(tag, &e)) != 0;
    if (*no_evaluator) return false;
    double limits[2];
    bool ok = report_uf_failure("Failure to ask edge limits", UF_EVAL_ask_limits(e, limits)) == 0;
    ok = ok && report_uf_failure("Failure to ask edge start point",
                                 UF_EVAL_evaluate(e, 0, limits[0], start, nullptr)) == 0;
    ok = ok && report_uf_failure("Failure to ask edge end point",
                                 UF_EVAL_evaluate(e, 0, limits[1], end, nullptr)) == 0;
    UF_EVAL_free(e);
    if (!ok) return false;
    print_debug_message("INFO : UG edge start pt (%f %f %f)\n", start[0], start[1], start[2]);
    print_debug_message("INFO : UG edge end pt (%f %f %f)\n", end[0], end[1], end[2]);
    return true;
}

// The neutral end points of an edge (its vertices) or a curve; false when they cannot be had.
bool neutral_end_points(GCO_Data* slots, int count, int id, int type, double out[6])
{
    if (type != GCO_EDGE) return curve_end_points(slots, id, out) == 0;
    const GCO_Edge* edge = static_cast<const GCO_Edge*>(slots[id].entity);
    for (int k = 0; k < 2; ++k) {
        const int vertex = edge->vertid[k];
        // The vertex ids come from the model: each must name a vertex slot before it is read.
        if (vertex < 0 || vertex >= count || vertex == id || slots[vertex].header == nullptr ||
            slots[vertex].header->entity_type != GCO_VERTEX || slots[vertex].entity == nullptr)
            return false;
        const Vec3& o = static_cast<const GCO_Vertex*>(slots[vertex].entity)->org;
        out[3 * k] = o.x;
        out[3 * k + 1] = o.y;
        out[3 * k + 2] = o.z;
    }
    return true;
}

} // namespace

bool has_curve_sense(int entity_type)
{
    return entity_type == GCO_EDGE || entity_type == GCO_CONIC || entity_type == GCO_STRING ||
           entity_type == GCO_PCURVE;
}

// The sense of the NX curve against the neutral one; ids from the model are checked against the
// slot count.
int edge_sense_in_block_ug(GCO_Data* slots, int count, int id, tag_t tag)
{
    const int type = slots != nullptr && id >= 0 && id < count ? entity_type(slots, id) : 0;
    if (!has_curve_sense(type) || slots[id].entity == nullptr) {
        print_debug_message("INFO : gco id (%d) is not an edge (type = %d)\n", id, type);
        return 1;
    }
    const double tolerance = EDGE_SENSE_TOLERANCE / units_factor;
    double ends[6];
    if (!neutral_end_points(slots, count, id, type, ends)) return 1;
    print_debug_message("INFO : gco edge/curve %d (type %d) end points are (%f %f %f) (%f %f %f)\n",
                        id, type, ends[0], ends[1], ends[2], ends[3], ends[4], ends[5]);
    double start[3], end[3];
    bool no_evaluator = false;
    if (!nx_end_points(tag, start, end, &no_evaluator)) {
        if (no_evaluator && nx_write_environment.debug) {
            int nx_type = 0, nx_subtype = 0;
            UF_OBJ_ask_type_and_subtype(tag, &nx_type, &nx_subtype);
            print_debug_message("INFO : UG (tag %d) type %d, %d\n", tag, nx_type, nx_subtype);
            const int curve =
                type == GCO_EDGE ? static_cast<const GCO_Edge*>(slots[id].entity)->curvid : -1;
            if (curve >= 0 && curve < count) print_curve(slots, curve);
        }
        return 1;
    }
    const double to_start = std::hypot(ends[0] - start[0], ends[1] - start[1], ends[2] - start[2]);
    const double to_end = std::hypot(ends[0] - end[0], ends[1] - end[1], ends[2] - end[2]);
    print_debug_message("INFO : Gco Start/Start dists = %f, Start/End dist =  %f\n", to_start,
                        to_end);
    return to_start > tolerance ? -1 : 1;
}

int compare_edge_sense_ug(GCO_Data* slots, int id, tag_t tag)
{
    // No slot count comes with the call: ids are only known to be in the block when not negative.
    return edge_sense_in_block_ug(slots, std::numeric_limits<int>::max(), id, tag);
}
