// Counting the facetted items of a model and filling their section records.
#include "store_ops/neutral_file/facet_section.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "geometry/facets/drivers/facet_items.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/neutral_facets.h"

namespace {

// Kept in a detail's tg_id once its members have been given indices. It is negative, so
// build_ogl_fsurfs passes over the detail itself, which owns no records.
constexpr int kDetailCounted = -2;
constexpr double kUnitScaleTol = 1e-7;
constexpr double kCoarseFactor = 10.0;

// The range test comes first because ids from ditto and detail records index gco_data directly. An
// id outside the block counts as having no record.
bool has_record(const GCO_Block* b, int id)
{
    return id >= 0 && id < b->num_ents && b->gco_data[id].header && b->gco_data[id].entity;
}

int type_of(const GCO_Block* b, int id)
{
    return has_record(b, id) ? b->gco_data[id].header->entity_type : -1;
}

bool is_detail(const GCO_Block* b, int id)
{
    return type_of(b, id) == GCO_DETAIL;
}

// The type is tested before the cast, since entity points to a different record for each type.
bool is_pipe(const GCO_Block* b, int id)
{
    return type_of(b, id) == GCO_PSOL &&
           static_cast<GCO_Psol*>(b->gco_data[id].entity)->prim_type == PSOL_PIPE;
}

// Records the entity needs: a solid's face count, 1 for the single items, 0 else.
int items_of(const GCO_Block* b, int id)
{
    switch (type_of(b, id)) {
    case GCO_BREP:
    case GCO_OPEN_SOLID:
        return static_cast<int>(brep_face_count(static_cast<GCO_Brep*>(b->gco_data[id].entity)));
    case GCO_PSURFACE:
    case GCO_TCYLINDER:
    case GCO_SREVOLUTION:
    case GCO_RSURFACE:
    case GCO_FSOL: return 1;
    case GCO_PSOL: return is_pipe(b, id) ? 1 : 0;
    default: return 0;
    }
}

// The scale test of a ditto; nested ones also report on the error channel.
void check_ditto_scale(const GCO_Ditto* d, bool nested)
{
    // A scale of 1.00000005 passes and 1.001 is reported. Either way the caller goes on counting.
    if (std::fabs(d->scale - 1.0) <= kUnitScaleTol) return;
    if (nested) print_error_message("Error - non unit scale %f\n", d->scale);
    print_screen_message("Error - non unit scale %f\n", d->scale);
}

// Visits of counted details during one walk: a detail holding a ditto of
// itself is walked once.
struct Detail_Walk {
    // One flag per entity slot, indexed by id, so an id must be known to lie in the block before
    // it is looked up here.
    std::vector<char> seen;
    explicit Detail_Walk(const GCO_Block* b) : seen(static_cast<size_t>(b->num_ents), 0) {}
};

void recount(GCO_Block* b, int detail_id, Detail_Walk* walk);

// A ditto met at the top (nested false) or inside a detail.
void visit_ditto(GCO_Block* b, int id, bool nested, int* n, Detail_Walk* walk)
{
    // The detail's tg_id decides the work. The first ditto of a detail counts its members into n;
    // later ones only repeat the scale checks, because all dittos share one set of records. Two
    // dittos of a detail holding a six-face solid add 6, not 12.
    const GCO_Ditto* d = static_cast<GCO_Ditto*>(b->gco_data[id].entity);
    check_ditto_scale(d, nested);
    const int det = d->detail_id;
    if (!is_detail(b, det)) return;
    if (b->gco_data[det].tg_id == GCO_ID_NONE)
        count_detail_ogl_fsurfs(b, det, n);
    else if (b->gco_data[det].tg_id == kDetailCounted)
        recount(b, det, walk);
}

bool live_model_member(const GCO_Block* b, int id)
{
    return has_record(b, id) && b->gco_data[id].he_id >= 0 && b->gco_data[id].header->realm == 'm';
}

// Follows nested dittos for their scale messages alone: neither n nor any tg_id changes. The seen
// flag is set before the members are walked, which ends the recursion when details refer to each
// other in a circle.
void recount(GCO_Block* b, int detail_id, Detail_Walk* walk)
{
    if (!is_detail(b, detail_id) || walk->seen[detail_id]) return;
    walk->seen[detail_id] = 1;
    const GCO_Detail* det = static_cast<GCO_Detail*>(b->gco_data[detail_id].entity);
    for (int k = 0; k < det->num_ents; ++k) {
        const int id = det->ents[k];
        if (!live_model_member(b, id) || type_of(b, id) != GCO_DITTO) continue;
        const GCO_Ditto* d = static_cast<GCO_Ditto*>(b->gco_data[id].entity);
        check_ditto_scale(d, true);
        if (is_detail(b, d->detail_id) && b->gco_data[d->detail_id].tg_id == kDetailCounted)
            recount(b, d->detail_id, walk);
    }
}

// The first record index of each facetted item in pairs mode or not.
int first_index(int mode, int tg)
{
    // In pairs mode item 3 owns records 6 and 7, the fine one first and the coarse one after it.
    return mode == OGL_FSURF_PAIRS ? 2 * tg : tg;
}

void facet_surface_pair(GCO_Block* b, int id, int mode, OGL_Fsurf** f, int at)
{
    if (facet_surface_entity(b, id, f[at]) != 0)
        print_error_message("Error in getting facet data for surface id %d\n", id);
    if (mode != OGL_FSURF_PAIRS) return;
    const double tol = surf_facet_tol;
    // The tolerance is shared state read by the faceting, so the coarse pass changes it for one
    // call. It must be put back before leaving, or every later item would be facetted ten times
    // coarser.
    surf_facet_tol = tol * kCoarseFactor;
    if (facet_surface_entity(b, id, f[at + 1]) != 0)
        print_error_message("Error in getting facet data for surface id %d\n", id);
    surf_facet_tol = tol;
}

void facet_solid_faces(GCO_Block* b, int id, int mode, OGL_Fsurf** f, int at, int n)
{
    const GCO_Brep* s = static_cast<GCO_Brep*>(b->gco_data[id].entity);
    const int F = static_cast<int>(brep_face_count(s));
    const int per = mode == OGL_FSURF_PAIRS ? 2 : 1;
    // The last record a face needs must lie below n. In pairs mode with at 4 and n 9, faces 0 and
    // 1 use records 4 to 7, and face 2 would need record 9, so the loop stops.
    for (int k = 0; k < F && at + per * k + per - 1 < n; ++k) {
        const int face = s->faceid[k];
        OGL_Fsurf* fine = f[at + per * k];
        const int rc = per == 2 ? facet_face_into_fsurf(b, face, fine, f[at + 2 * k + 1])
                                : create_face_ogl_facets(b, face, fine);
        if (rc != 0) {
            // the section falls short of the solid: the run reports errors
            print_error_message("Error in processing face %d of solid %d\n", face, id);
            run_status.write_status = RUN_STATUS_FAILED;
        }
        // a face facetted in part keeps what was made, marked as its own
        if (rc != 0 && rc != FACE_FACETS_INCOMPLETE) continue;
        mark_fsurf_facets_owner(fine, face);
        if (per == 2) mark_fsurf_facets_owner(f[at + 2 * k + 1], face);
    }
}

void facet_pipe_pair(GCO_Block* b, int id, int mode, OGL_Fsurf** f, int at)
{
    facet_pipe_primitive(b, id, f[at]);
    if (mode != OGL_FSURF_PAIRS) return;
    const double tol = surf_facet_tol;
    surf_facet_tol = tol * kCoarseFactor;
    facet_pipe_primitive(b, id, f[at + 1]);
    surf_facet_tol = tol;
}

} // namespace

void count_detail_ogl_fsurfs(GCO_Block* b, int detail_id, int* n)
{
    if (!is_detail(b, detail_id)) return;
    // Marked before the members are walked, so a ditto that leads back to this detail finds it
    // counted and does not count it again.
    b->gco_data[detail_id].tg_id = kDetailCounted;
    Detail_Walk walk(b);
    walk.seen[detail_id] = 1;
    const GCO_Detail* det = static_cast<GCO_Detail*>(b->gco_data[detail_id].entity);
    for (int k = 0; k < det->num_ents; ++k) {
        const int id = det->ents[k];
        if (!live_model_member(b, id)) continue;
        if (type_of(b, id) == GCO_DITTO) {
            visit_ditto(b, id, true, n, &walk);
            continue;
        }
        const int items = items_of(b, id);
        // A solid without faces still gets an index, the same one the next item will take. This
        // does no harm, as its face loop never runs.
        if (items > 0 || type_of(b, id) == GCO_BREP || type_of(b, id) == GCO_OPEN_SOLID) {
            b->gco_data[id].tg_id = *n;
            *n += items;
        }
    }
}

void recount_detail_ogl_fsurfs(GCO_Block* b, int detail_id)
{
    Detail_Walk walk(b);
    recount(b, detail_id, &walk);
}

int count_ogl_fsurfs(GCO_Block* b)
{
    int n = 0;
    // One walk serves all top-level dittos, so a detail is recounted at most once here, however
    // many dittos place it.
    Detail_Walk walk(b);
    for (int id = 0; id < b->num_ents; ++id) {
        const GCO_Data& s = b->gco_data[id];
        if (s.he_id < 0 || !s.header || !s.entity || s.header->realm != 'm' ||
            s.header->usage != 'n')
            continue;
        if (s.header->entity_type == GCO_DITTO) {
            visit_ditto(b, id, false, &n, &walk);
            continue;
        }
        const int items = items_of(b, id);
        if (items > 0 || s.header->entity_type == GCO_BREP ||
            s.header->entity_type == GCO_OPEN_SOLID) {
            // Indices run on in slot order: a six-face solid at 0 is followed by a surface at 6,
            // and the total is 7.
            b->gco_data[id].tg_id = n;
            n += items;
        }
    }
    return n;
}

int build_ogl_fsurfs(GCO_Block* b, int mode, OGL_Fsurf** f, int n)
{
    for (int id = 0; id < b->num_ents; ++id) {
        // Relies on the tg_id values left by the count. Here n is a number of records, not items:
        // 7 items in pairs mode need 14.
        const int at = first_index(mode, b->gco_data[id].tg_id);
        if (at < 0 || at >= n || !has_record(b, id)) continue;
        // Surfaces and pipes write f[at + 1] in pairs mode, so they are skipped when only the
        // first record fits.
        const bool pair_fits = mode != OGL_FSURF_PAIRS || at + 1 < n;
        switch (type_of(b, id)) {
        case GCO_PSURFACE:
        case GCO_TCYLINDER:
        case GCO_SREVOLUTION:
        case GCO_RSURFACE:
            if (pair_fits) facet_surface_pair(b, id, mode, f, at);
            break;
        case GCO_BREP:
        case GCO_OPEN_SOLID: facet_solid_faces(b, id, mode, f, at, n); break;
        case GCO_FSOL:
            if (add_fsol_to_fsurf(static_cast<GCO_Fsol*>(b->gco_data[id].entity), f[at]) != 0)
                print_error_message("Error in getting facet data for fsol id %d\n", id);
            break;
        case GCO_PSOL:
            if (is_pipe(b, id) && pair_fits) facet_pipe_pair(b, id, mode, f, at);
            break;
        default: break;
        }
    }
    // Failures do not show in the result; they are reported as messages, and for solid faces also
    // in run_status.
    return 0;
}

void ogl_fsurfs_bounds(OGL_Fsurf* const* f, int n, Box3* box)
{
    // The box starts inside out so that the first point sets both corners. If no record has
    // points, it stays that way, with min above max.
    for (int c = 0; c < 3; ++c) {
        box->min[c] = DBL_MAX;
        box->max[c] = -DBL_MAX;
    }
    for (int i = 0; i < n; ++i)
        for (int p = 0; f[i] && f[i]->points && p < f[i]->npts; ++p)
            box_add_point(
                Vec3{f[i]->points[3 * p], f[i]->points[3 * p + 1], f[i]->points[3 * p + 2]}, box);
}
