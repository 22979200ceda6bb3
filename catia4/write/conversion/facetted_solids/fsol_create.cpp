// The face facets of a solid in turn, and the fsol made of the facet data.
#include <cstdlib>
#include <cstring>

#include "catia4/write/conversion/facetted_solids/face_facets.h"
#include "catia4/write/conversion/facetted_solids/fsol_building.h"
#include "catia4/write/conversion/facetted_solids/fsol_checks.h"
#include "catia4/write/conversion/facetted_solids/grid_facets.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/messages.h"

namespace {

using Face_Definition = int (*)(GCO_Block*, Face_Ogl_Record*, int, const Solid_Edge_Ogl_Record*,
                                Fsurf_Work_Arrays*);

// The plane test comes first, so a planar face takes the plane routine whatever its loops or edge
// count. Of the others, only a face with ndom 1 and two, three or four edges gets a routine made
// for its edge count; the rest go to the grid.
Face_Definition face_definition(const Face_Ogl_Record& f)
{
    if (f.surface_type == GCO_PLANE) return facet_plane_face_catia;
    if (f.ndom != 1) return facet_face_on_grid_catia;
    switch (face_record_edge_count(&f)) {
    case 2: return facet_two_edge_face_catia;
    case 3: return facet_three_edge_face_catia;
    case 4: return facet_four_edge_face_catia;
    default: return facet_face_on_grid_catia;
    }
}

// An id outside the block's entities is returned unchanged, so the diagnostic line can print it
// without reading beyond gco_data.
int surface_he_id(const GCO_Block* block, int id)
{
    return id >= 0 && id < block->num_ents ? block->gco_data[id].he_id : id;
}

} // namespace

// Facets are appended face by face, so face k owns those from first_facet[k] up to first_facet[k +
// 1], and the last face those up to work->nfacets. The first failure ends the run: facets already
// added stay in work, and later entries of first_facet are not set.
int define_solid_face_facets_catia(GCO_Block* block, Face_Ogl_Record* faces, int nfaces,
                                   const Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work,
                                   int* first_facet)
{
    for (int k = 0; k < nfaces; ++k) {
        first_facet[k] = work->nfacets;
        // The routine works on a copy, so changes to the record's own fields do not reach the
        // caller's array. Data behind its pointers is still shared.
        Face_Ogl_Record copy = faces[k];
        if (solid_diags)
            print_info_message("Face %d surface %d type %d solid npts %d nfacs %d\n", k,
                               surface_he_id(block, copy.surfid), copy.surface_type, work->npts,
                               work->nfacets);
        if (face_definition(copy)(block, &copy, k, edges, work) != 0) {
            print_error_message("Failure to create facetted definition of face %d", k);
            print_error_message(" surface block %d\n", copy.surfid);
            return -1;
        }
    }
    return 0;
}

namespace {

// A loop list holds, for each loop, its point count and then that many ids. Here n is both the
// running length and the position of the next count: loops of 4 and 3 points give 5, then 9.
long loop_list_length(const Ogl_Work_Facet& f)
{
    long n = 0;
    for (int j = 0; j < f.nloops; ++j) n += 1 + f.loops[n];
    return n;
}

// The fsol's facets from the work facets; false when a loop list cannot be had.
bool copy_facets(const Fsurf_Work_Arrays* work, GCO_Fsol* fsol)
{
    for (int i = 0; i < work->nfacets; ++i) {
        const Ogl_Work_Facet& w = work->facets[i];
        Fsol_Facet& f = fsol->facets[i];
        const long n = loop_list_length(w);
        // At least one entry is requested, so a null result means a failed allocation and not an
        // empty list.
        f.loops = static_cast<int32_t*>(gco_malloc(sizeof(int32_t) * (n > 0 ? n : 1)));
        if (f.loops == nullptr) return false;
        std::memcpy(f.loops, w.loops, sizeof(int32_t) * n);
        f.normal = Vec3{w.normal[0], w.normal[1], w.normal[2]};
        f.nloops = w.nloops;
        f.colour = FACET_NO_COLOUR;
    }
    return true;
}

} // namespace

// The solid in the slot is replaced only after the new fsol is complete, so each error return
// leaves the slot with its old entity and type.
int create_fsol_from_facets_catia(const Fsurf_Work_Arrays* work, GCO_Data* slot)
{
    if (work->nfacets > FSOL_MAX_FACETS || work->npts > FSOL_MAX_POINTS) {
        print_error_message("Error in size of facetted solid\n");
        print_error_message("      Solid requires %d points,  %d facets\n", work->npts,
                            work->nfacets);
        return -1;
    }
    // A missing slot or header gives -1 here and is turned away by the same test as an entity of
    // the wrong type.
    const int type = slot != nullptr && slot->header != nullptr ? slot->header->entity_type : -1;
    if (type != GCO_BREP && type != GCO_OPEN_SOLID) return -1;
    GCO_Fsol* fsol = create_fsol(GCO_FSOL_SIZES, work->npts, work->nfacets);
    // A failed copy ends in the same null test as a failed creation, which relies on free_fsol
    // clearing the pointer it is handed.
    if (fsol != nullptr && !copy_facets(work, fsol)) free_fsol(&fsol);
    if (fsol == nullptr) {
        print_error_message("Unable to allocate sufficient memory for solid\n");
        return -1;
    }
    if (work->npts > 0) std::memcpy(fsol->points, work->points, sizeof(double) * 3 * work->npts);
    print_info_message("Solid creation   %d points,  %d facets\n", fsol->npts, fsol->nfac);
    // Both accepted types are held as a GCO_Brep. It has to be freed before the slot's pointer to
    // it is overwritten.
    GCO_Brep* brep = static_cast<GCO_Brep*>(slot->entity);
    free_brep(&brep);
    slot->entity = fsol;
    // The type changes together with the entity, since readers of the slot choose the cast by it.
    slot->header->entity_type = GCO_FSOL;
    return 0;
}
