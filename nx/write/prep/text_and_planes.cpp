// Text sizes scaled, and planar four-point surfaces of faces made planes.
#include <cstring>

#include "gco/store/records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/surface_box.h"
#include "nx/write/prep/nx_model_prep.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The control net of the four-point surfaces made planes.
constexpr int PLANAR_NET_SIZE = 2;

void scale_dimension2(GCO_Dimension2* dim, double factor)
{
    // A null text block ends the whole scan, while a null sub-text further in is only skipped.
    for (int i = 0; i < dim->ntext && dim->text != nullptr; ++i) {
        Gco_char_block2* block = dim->text[i];
        if (block == nullptr) break;
        for (int j = 0; j < block->nstxt && block->stxt != nullptr; ++j) {
            GCO_Dim2_Subtext* sub = block->stxt[j];
            if (sub == nullptr) continue;
            sub->params.height *= factor;
            sub->params.width *= factor;
        }
    }
}

// The psurface of the face when it is a 2x2 net, else null.
GCO_Psurface* four_point_surface(GCO_Block* block, const GCO_Face* face)
{
    const int s = face->surfid;
    // surfid is used as an index into the block, so it is checked against the slot count before
    // the slot is touched.
    if (s < 0 || s >= block->num_ents) return nullptr;
    const GCO_Data& slot = block->gco_data[s];
    if (slot.header == nullptr || slot.header->entity_type != GCO_PSURFACE) return nullptr;
    auto* ps = static_cast<GCO_Psurface*>(slot.entity);
    if (ps == nullptr || ps->ncols != PLANAR_NET_SIZE || ps->nrows != PLANAR_NET_SIZE)
        return nullptr;
    return ps;
}

// The entries of the face's first loop without geometry taken out; those after them move up.
void drop_first_loop_gaps(GCO_Face* face)
{
    // Edge arrays hold the loops one after another, so a gap closed in the first loop shifts the
    // later loops too. With nedges {3, 2} and edgeptr {7, 0, 9, 4, 5} the result is nedges {2, 2}
    // and edgeptr {7, 9, 4, 5}.
    if (face->ndom < 1 || face->nedges == nullptr || face->edgeptr == nullptr) return;
    int total = 0;
    for (int d = 0; d < face->ndom; ++d) total += face->nedges[d];
    int write = 0;
    // Taken before the loop, since nedges[0] shrinks with each gap and would otherwise move the
    // boundary of the first loop while it is being read.
    const int first = face->nedges[0];
    for (int read = 0; read < total; ++read) {
        if (read < first && face->edgeptr[read] == 0) {
            // The dropped entry's curve must be freed here, before a later entry is moved over its
            // pointer.
            if (face->edgecurve != nullptr) free_pcurve(&face->edgecurve[read]);
            --face->nedges[0];
            continue;
        }
        face->edgeptr[write] = face->edgeptr[read];
        if (face->direction != nullptr) face->direction[write] = face->direction[read];
        if (face->edgecurve != nullptr) face->edgecurve[write] = face->edgecurve[read];
        ++write;
    }
    // The tail still holds pointers that were moved down; clearing them leaves one owner for each
    // curve.
    for (int i = write; i < total && face->edgecurve != nullptr; ++i) face->edgecurve[i] = nullptr;
}

// One face: the plane in its surface's slot, its edges made again on it; back as it was when
// they cannot be.
void face_to_plane(GCO_Block* block, int face_id, double t, double u)
{
    auto* face = static_cast<GCO_Face*>(block->gco_data[face_id].entity);
    GCO_Psurface* ps = four_point_surface(block, face);
    if (ps == nullptr) return;
    GCO_Plane* plane = nullptr;
    // The tolerance is divided by the units factor to bring it into model units: 0.0254 with a
    // factor of 25.4 becomes 0.001.
    if (psurface_to_plane(ps, &plane, t / u) != 0 || plane == nullptr) return;
    // Copied before anything changes, because dropping gaps and making the edges again both work
    // on the face in place.
    GCO_Face* kept = copy_face(&face);
    if (kept == nullptr) {
        free_plane(&plane);
        return;
    }
    GCO_Data& surface = block->gco_data[face->surfid];
    // Entity and type change together, as readers cast the entity by its type. The slot index
    // stays, so the face's surfid still holds, and ps stays alive for the degeneracy test and for
    // putting it back.
    surface.entity = plane;
    surface.header->entity_type = GCO_PLANE;
    int udegen = 0, vdegen = 0;
    UvBox box{};
    psurface_degenerate_flags(ps, t, &udegen, &vdegen, &box);
    if (udegen > 0 || vdegen > 0) {
        print_debug_message(
            "INFO : psurf -> plane (psurf is degenerate, udegen = %d, vdegen = %d)\n", udegen,
            vdegen);
        drop_first_loop_gaps(face);
    }
    if (generate_face_edge_data(block, face_id, t / u, 0) != 0) {
        // Undoes the swap in full: the psurface and its type return to the slot, the plane is
        // freed, and the untouched copy replaces the altered face. Pointers to the former face are
        // invalid from here on.
        surface.entity = ps;
        surface.header->entity_type = GCO_PSURFACE;
        free_plane(&plane);
        free_face(&face);
        block->gco_data[face_id].entity = kept;
        return;
    }
    // On success the slot owns the plane, so the spare face copy and the replaced psurface are
    // released.
    free_face(&kept);
    free_psurface(&ps);
}

} // namespace

// Sizes are multiplied in place, so repeated calls compound: a factor of 2 applied twice gives
// four times the size.
int scale_dimension_text(GCO_Block* block, double factor)
{
    if (block == nullptr) return 0;
    for (int id = 0; id < block->num_ents; ++id) {
        GCO_Data& s = block->gco_data[id];
        if (s.header == nullptr || s.entity == nullptr) continue;
        if (s.header->entity_type == GCO_DIMENSION2) {
            scale_dimension2(static_cast<GCO_Dimension2*>(s.entity), factor);
        } else if (s.header->entity_type == GCO_TEXT) {
            auto* text = static_cast<GCO_Text*>(s.entity);
            text->params.height *= factor;
            text->params.width *= factor;
        }
    }
    return 0;
}

int convert_planar_psurfaces(GCO_Block* block)
{
    if (block == nullptr) return 0;
    const double t = nx_write_settings.plane_create_tolerance;
    // A factor of zero or less counts as 1, which keeps the later division of the tolerance
    // defined.
    const double u = units_factor > 0.0 ? units_factor : 1.0;
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Data& s = block->gco_data[id];
        // Slots with a negative he_id are passed over, as are those without a header or an entity,
        // before the entity is cast to a face.
        if (s.he_id < 0 || s.header == nullptr || s.header->entity_type != GCO_FACE ||
            s.entity == nullptr)
            continue;
        face_to_plane(block, id, t, u);
    }
    return 0;
}
