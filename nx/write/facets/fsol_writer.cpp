// Facetted solids (fsol) as NX facet models, with the triangles of CGR strips and fans.
#include <cstdint>
#include <cstring>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "geometry/facets/triangulation/polygon_triangulation.h"
#include "nx/write/facets/fsol_facets.h"
#include "nx/write/facets/fsol_writer.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int TRIANGLE = 3;

bool is_cgr(GCO_Data* slots, int id)
{
    // The text belongs to this function, so the comparison has to be finished before it is freed.
    // An entity without the attribute is a plain fsol.
    char* text = get_text_attribute(slots, id, FSOL_CGR_ATTR_CODE);
    const bool cgr = text != nullptr && std::strcmp(text, FSOL_CGR_ATTR_VALUE) == 0;
    gco_free(text);
    return cgr;
}

// Steps 2 to 5: triangles where needed, then the model in the display part; NULL_TAG on failure
// (reported, write status 1).
tag_t start_fsol_model(GCO_Fsol* fsol, bool cgr)
{
    // Must run before any facet is read, since a plain facet is later accepted only with exactly
    // three vertices. CGR strips and fans skip it because they are cut into triangles as they are
    // added.
    if (!cgr && triangulate_fsol_polygons(fsol) != 0) {
        print_error_message("Error converting facetted solid to triangular format\n");
        run_status.write_status = RUN_STATUS_FAILED;
        return NULL_TAG;
    }
    return create_facet_model_ug();
}

// One triangle of a plain fsol: false when the entity must stop (a wrong domain count).
bool add_fsol_triangle(const GCO_Fsol* fsol, int f, tag_t model)
{
    const Fsol_Facet& facet = fsol->facets[f];
    if (facet.nloops != 1 || facet.loops == nullptr) {
        print_error_message("Error number of domains incorrect -facet %d\n", f);
        run_status.write_status = RUN_STATUS_FAILED;
        return false;
    }
    // Unlike a wrong domain count, this costs only the one facet: true lets the caller go on, and
    // the write status records the loss. A facet refused for its indices or by NX is treated the
    // same way.
    if (facet.loops[0] != TRIANGLE) {
        print_error_message("Error number of vertices incorrect -facet %d\n", f);
        run_status.write_status = RUN_STATUS_FAILED;
        return true;
    }
    const int32_t* v = facet.loops + 1;
    // Every point of a plain fsol is a position, so the limit is the full count and not half of it
    // as for CGR. Without a points array the limit is 0 and the facet is refused before anything
    // is copied.
    if (!facet_indices_in_range(v, TRIANGLE, fsol->points != nullptr ? fsol->npts : 0, f))
        return true;
    Facet_Buffers b(TRIANGLE);
    for (int k = 0; k < TRIANGLE; ++k) copy_point(fsol->points, v[k], &b.vertices[3 * k]);
    int facet_id = 0;
    const int status = add_facet_ug(model, b, false, &facet_id);
    if (status != 0) {
        report_facet_failure("Error adding facet in Unigraphics\n", status);
        return true;
    }
    print_facet_added(facet_id, b);
    return true;
}

} // namespace

int create_fsol_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    // Cleared before the other arguments are checked, so each early return leaves the caller with
    // NULL_TAG.
    if (tag != nullptr) *tag = NULL_TAG;
    if (slots == nullptr || tag == nullptr || id < 0 || id >= count) return -1;
    auto* fsol = static_cast<GCO_Fsol*>(slots[id].entity);
    if (fsol == nullptr) return -1;
    const bool cgr = is_cgr(slots, id);
    const tag_t model = start_fsol_model(fsol, cgr);
    if (model == NULL_TAG) return -1;
    // Comes after the triangulation, so the dump shows the solid as it is about to be written.
    if (debug_level > 0) print_fsol(&slots[id]);
    // A solid without a facet array skips the loop and still yields a finished, empty model.
    for (int f = 0; fsol->facets != nullptr && f < fsol->nfac; ++f) {
        if (cgr) {
            // The statuses of strips and fans are not looked at here: a refused one has already
            // set the write status, and the remaining facets are still added.
            if (fsol->facets[f].nloops == FSOL_CGR_FAN_DOMAINS)
                add_fan_facets_ug(fsol, f, model);
            else
                add_tristrip_facets_ug(fsol, f, model);
        } else if (!add_fsol_triangle(fsol, f, model)) {
            return -1;
        }
    }
    // Reached only when no facet stopped the entity; the tag is handed out after the edits are
    // closed. A return of 0 therefore means a model exists, not that every facet went in.
    finish_facet_model_ug(model);
    *tag = model;
    return 0;
}

int add_tristrip_facets_ug(const GCO_Fsol* fsol, int facet, tag_t model)
{
    return add_cgr_triangles(fsol, facet, model, Cgr_Kind::strip);
}

int add_fan_facets_ug(const GCO_Fsol* fsol, int facet, tag_t model)
{
    return add_cgr_triangles(fsol, facet, model, Cgr_Kind::fan);
}
