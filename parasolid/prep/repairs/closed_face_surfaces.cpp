/*
 * Cuts a closed psurface back to the part its face uses, building temporary (u,v) edge curves when
 * the face has none. Missing faces, other surface types and psurfaces open in both directions
 * leave early. Failures are reported as messages, since the result is 0 either way.
 */
#include "parasolid/prep/repairs/closed_face_surfaces.h"

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_prep/surface_face_trims.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

int entry_count(const GCO_Face* face)
{
    int n = 0;
    for (int d = 0; d < face->ndom; ++d) n += face->nedges[d];
    return n;
}

} // namespace

int trim_closed_face_surfaces(GCO_Block* block, int face_id)
{
    GCO_Face* face = fixer_face(block, face_id);
    if (face == nullptr || face->nedges == nullptr || face->edgecurve == nullptr) return 0;
    const int surface_id = face->surfid;
    GCO_Psurface* ps = fixer_record<GCO_Psurface>(block, surface_id, GCO_PSURFACE);
    if (ps == nullptr) return 0;
    int uclosed = 0, vclosed = 0;
    UvBox box;
    psurface_closed_flags_default(ps, &uclosed, &vclosed, &box);
    if (!uclosed && !vclosed) return 0;
    // The first entry stands for all: a null there means the edge curves have yet to be built. A
    // face without entries has nothing to build.
    const bool built = entry_count(face) > 0 && face->edgecurve[0] == nullptr;
    if (built && regenerate_face_edge_data(block, face_id) != 0) {
        print_error_message("Error in processing closed face surface %d edges\n", surface_id);
        return 0;
    }
    const int he_id = block->gco_data[surface_id].he_id;
    // The outcome comes back through this shared flag, so it is cleared first. A value left from
    // an earlier face would print the trimmed line for a surface that was not cut.
    surface_trimmed_flag = 0;
    if (trim_closed_surface_to_face(block, face_id) != 0) {
        print_info_message("ERROR Trimming Surface %s %d ", source_id_label, he_id);
        print_message_continuation("to avoid continuity problems\n");
    } else if (surface_trimmed_flag) {
        print_info_message("Surface %s %d has been ", source_id_label, he_id);
        print_message_continuation("trimmed to avoid continuity problems\n");
    }
    // The face leaves as it came: without edge curves when it had none.
    if (built) free_face_uv_curves(fixer_face(block, face_id));
    return 0;
}
