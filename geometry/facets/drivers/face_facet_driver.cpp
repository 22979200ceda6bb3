// The face facetting drivers: one facetted definition, or a fine and a
// coarse one, of a face of a brep solid.
#include "geometry/facets/drivers/face_facet_driver.h"

#include <cstdlib>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_prep/solid_face_validation.h"
#include "geometry/face_split/degenerate_edge_splits.h"
#include "geometry/facets/base_surface/base_surface_facets.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/solid_prep/brep_ogl_prep.h"
#include "geometry/facets/solid_prep/ogl_work_reload.h"
#include "geometry/facets/solid_prep/solid_facet_data.h"
#include "geometry/facets/triangulation/polygon_triangulation.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int kCoarseLimit = 4;
constexpr double kDefaultFacetTol = 0.01;

// The private block with its one-face brep prepared and its work records.
struct Face_Work {
    GCO_Block block{};
    int brep = -1;
    Face_Ogl_Record* faces = nullptr;
    Solid_Edge_Ogl_Record* edges = nullptr;
    int nfaces = 0, nedges = 0;
    int type_before = -1, type_after = -1;
    Face_Work() { block.block_mode = GCO_BLOCK_FACE_FACETS; }
    ~Face_Work()
    {
        if (faces || edges) free_ogl_work_records(faces, edges, nfaces, nedges);
        free_gco_block(&block);
    }
};

int surface_type(const GCO_Block& b, int brep)
{
    const GCO_Data& face = b.gco_data[brep + 1];
    const int sid = face.entity ? static_cast<GCO_Face*>(face.entity)->surfid : -1;
    if (sid < 0 || sid >= b.num_ents || !b.gco_data[sid].header) return -1;
    return b.gco_data[sid].header->entity_type;
}

// Extraction, preparation, facet data and work records. false on a failure.
bool prepare_face_work(GCO_Block* model, int face_id, Face_Work* w)
{
    if (extract_face_as_brep(model, face_id, 0, &w->block, &w->brep) != 0) return false;
    w->type_before = surface_type(w->block, w->brep);
    if (prepare_brep_for_ogl(&w->block, w->brep) != 0) return false;
    w->type_after = surface_type(w->block, w->brep);
    return init_face_fsurf_grid(&w->block, w->brep) == 0 &&
           reinit_ogl_work_records(&w->block, w->brep, &w->faces, &w->edges, &w->nfaces,
                                   &w->nedges) == 0;
}

bool is_face(const GCO_Block* m, int id)
{
    return m && id >= 0 && id < m->num_ents && m->gco_data[id].header && m->gco_data[id].entity &&
           m->gco_data[id].header->entity_type == GCO_FACE;
}

// One surface block into local; its facets appended to out. The status of
// the facetting; appended false when the append failed.
int facet_block(Face_Work* w, int i, OGL_Fsurf* local, OGL_Fsurf* out, bool* appended)
{
    clear_ogl_fsurf(local);
    Face_Ogl_Record copy = w->faces[i];
    const int status = facet_face_surface(&w->block, &copy, i, w->edges, local);
    *appended = add_facets_to_fsurf(local, out) == 0;
    return status;
}

struct Block_Report {
    const char* partial; // "Errors in creation of OGL ... facetted definition of face %d"
    const char* failed;
};
constexpr Block_Report kFine = {"Errors in creation of OGL facetted definition of face %d",
                                "Error in creation of OGL facetted definition of face %d"};
constexpr Block_Report kCoarse = {"Errors in creation of OGL coarse facetted definition of face %d",
                                  "Error in creation of OGL coarse facetted definition of face %d"};

// Reports a block's status; true when it succeeded or was partial.
bool report_block(const Block_Report& r, int status, const OGL_Fsurf* local, int face_id,
                  int surfid)
{
    if (status == 0) return true;
    const bool partial = status == -2 && local->nfacets > 0;
    print_error_message(partial ? r.partial : r.failed, face_id);
    print_error_message(" surface block %d\n", surfid);
    if (partial) print_error_message("   ...continuing with partial facetting performed\n");
    return partial;
}

void free_and_clear(OGL_Fsurf* f)
{
    free_ogl_fsurf(f);
    clear_ogl_fsurf(f);
}

} // namespace

void thin_coarse_face_grid(Face_Ogl_Record* face)
{
    auto thin = [](double* values, int32_t* n) {
        if (!values || *n <= kCoarseLimit) return;
        const double mid = values[*n / 2], last = values[*n - 1];
        values[1] = mid;
        values[2] = last;
        *n = 3;
    };
    thin(face->uvals, &face->nuvals);
    thin(face->vvals, &face->nvvals);
}

int create_face_ogl_facets(GCO_Block* model, int face_id, OGL_Fsurf* out)
{
    if (!is_face(model, face_id)) return -1;
    clear_ogl_fsurf(out);
    // An unset tolerance is settled before preparation sizes anything by it.
    if (surf_facet_tol < 0.0) surf_facet_tol = kDefaultFacetTol / units_factor;
    Face_Work w;
    if (!prepare_face_work(model, face_id, &w)) return -1;
    // A block short of its surface leaves the face's facets short of its area: never a success.
    bool whole = true;
    for (int i = 0; i < w.nfaces; ++i) {
        OGL_Fsurf local;
        bool appended = true;
        const int status = facet_block(&w, i, &local, out, &appended);
        if (!appended) free_and_clear(out);
        const bool go_on = report_block(kFine, status, &local, face_id, w.faces[i].surfid);
        free_ogl_fsurf(&local);
        whole = whole && status == 0 && appended;
        if (!go_on) break;
    }
    return whole ? 0 : FACE_FACETS_INCOMPLETE;
}

int facet_face_into_fsurf(GCO_Block* model, int face_id, OGL_Fsurf* fine, OGL_Fsurf* coarse)
{
    if (!is_face(model, face_id)) return -1;
    clear_ogl_fsurf(fine);
    clear_ogl_fsurf(coarse);
    Face_Work w;
    if (!prepare_face_work(model, face_id, &w)) return -1;
    // a face made a surface of revolution keeps its full grid when coarse
    const bool to_srev = w.type_after == GCO_SREVOLUTION && w.type_before != GCO_SREVOLUTION;
    bool whole = true;
    for (int i = 0; i < w.nfaces; ++i) {
        define_face_uv_grid(&w.block, i, w.faces, surf_facet_tol);
        OGL_Fsurf local;
        bool appended = true;
        int status = facet_block(&w, i, &local, fine, &appended);
        if (!appended) {
            free_ogl_fsurf(&local);
            free_and_clear(fine);
            return -1;
        }
        report_block(kFine, status, &local, face_id, w.faces[i].surfid);
        whole = whole && status == 0;
        free_and_clear(&local);
        if (!to_srev) thin_coarse_face_grid(&w.faces[i]);
        status = facet_block(&w, i, &local, coarse, &appended);
        if (!appended) {
            free_ogl_fsurf(&local);
            free_and_clear(coarse);
            return -1;
        }
        report_block(kCoarse, status, &local, face_id, w.faces[i].surfid);
        whole = whole && status == 0;
        free_ogl_fsurf(&local);
    }
    return whole ? 0 : FACE_FACETS_INCOMPLETE;
}
