// A mirrored extrusion from its source's primitive: the contour copied with its curves, each
// curve copied to a slot of its own and carried through the set's mirror, then the source psol
// copied naming the new curves and mirrored as a whole (direction, limit planes, contour plane).
#include "nx/read/profiles/mirrored_extrusion.h"
#include "gco/copy/block_copy.h"
#include "gco/store/contours.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/feature_faces.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/profiles/sweep_steps.h"
#include "store_ops/transforms/matrix_transforms.h"

namespace {

constexpr GCO_Data EMPTY_SLOT{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};

// What one mirrored copy works on.
struct Mirror_Copy {
    Sweep_Work* w;
    Transform4x3 mirror;
    int first;           // the first slot of the copies
    bool partly = false; // a copy could not be mirrored
};

// The linear sweep the slot's psol holds, or null.
GCO_Plswp* plswp_of(const GCO_Data& s)
{
    if (s.header == nullptr || s.header->entity_type != GCO_PSOL || s.entity == nullptr)
        return nullptr;
    auto* psol = static_cast<GCO_Psol*>(s.entity);
    return psol->prim_type == PSOL_PRISM ? psol->prim.plswp : nullptr;
}

// The curves the contour names, every solid and domain.
int contour_curve_count(const GCO_Cont_Def& c)
{
    int n = 0;
    for (int s = 0; c.sols != nullptr && s < c.num_sols; ++s) {
        const GCO_Cont_Sol* sol = c.sols[s];
        for (int d = 0; sol != nullptr && sol->doms != nullptr && d < sol->num_doms; ++d)
            if (sol->doms[d] != nullptr && sol->doms[d]->curve_ids != nullptr &&
                sol->doms[d]->num_curves > 0)
                n += sol->doms[d]->num_curves;
    }
    return n;
}

void release_copies(const Mirror_Copy& m)
{
    const Feature_Read& f = m.w->read;
    for (int id = m.first; id < *f.num_ents; ++id) {
        remove_gco_entity(f.slots, id);
        f.slots[id] = EMPTY_SLOT;
    }
    *f.num_ents = m.first;
}

// The slot just copied to the next gco id taken into the block and carried through the mirror;
// false when the mirror could not move it.
bool take_mirrored(Mirror_Copy* m, int id)
{
    const Feature_Read& f = m->w->read;
    ++*f.num_ents;
    GCO_Block block{f.slots, *f.num_ents, f.capacity, 0};
    if (transform_entity_with_scale(&block, id, m->mirror) == 0) return true;
    m->partly = true;
    return false;
}

// Each curve the contour names copied (he_id 0) and mirrored, the contour naming the copy.
// False when a curve could not be copied.
bool copy_contour_curves(Mirror_Copy* m, GCO_Cont_Def* contour)
{
    const Feature_Read& f = m->w->read;
    for (int s = 0; contour->sols != nullptr && s < contour->num_sols; ++s) {
        GCO_Cont_Sol* sol = contour->sols[s];
        for (int d = 0; sol != nullptr && sol->doms != nullptr && d < sol->num_doms; ++d) {
            GCO_Cont_Dom* dom = sol->doms[d];
            for (int k = 0; dom != nullptr && dom->curve_ids != nullptr && k < dom->num_curves;
                 ++k) {
                const int source = dom->curve_ids[k];
                const int to = *f.num_ents;
                // A curve id from the block's own record, yet checked: a copy reads the slot.
                if (source < 0 || source >= m->first ||
                    copy_gco_data(f.slots, source, f.slots, to) != 0) {
                    print_debug_message("<FEAT> - Error copying contour curve ent (gco id %d) for "
                                        "mirrored feature\n",
                                        source);
                    return false;
                }
                f.slots[to].he_id = 0;
                dom->curve_ids[k] = to;
                if (!take_mirrored(m, to))
                    print_debug_message("<FEAT> - Error transforming contour curve ent (gco id %d) "
                                        "for mirrored feature\n",
                                        source);
            }
        }
    }
    return true;
}

// The source psol copied to the next gco id with the mirrored contour (taken over) in place of
// its own, then mirrored. Its gco id, or -1 (nothing copied, the contour freed).
int copy_source_psol(Mirror_Copy* m, int source, GCO_Cont_Def** contour)
{
    const Feature_Read& f = m->w->read;
    const int to = *f.num_ents;
    GCO_Plswp* copy = nullptr;
    if (copy_gco_data(f.slots, source, f.slots, to) == 0) copy = plswp_of(f.slots[to]);
    if (copy == nullptr) {
        print_debug_message("<FEAT> - Error copying plswp ent (gco id %d) for mirrored feature\n",
                            source);
        remove_gco_entity(f.slots, to);
        f.slots[to] = EMPTY_SLOT;
        free_cont_def(contour);
        return -1;
    }
    free_cont_def(&copy->contour);
    copy->contour = *contour;
    *contour = nullptr;
    if (!take_mirrored(m, to))
        print_debug_message(
            "<FEAT> - Error transforming plswp ent (gco id %d) for mirrored feature\n", to);
    return to;
}

// The copies of the source's curves and psol; the psol's gco id, or -1 (every copy released).
int copy_mirrored_sweep(Mirror_Copy* m, int source, const GCO_Plswp& sweep)
{
    GCO_Cont_Def* const held = sweep.contour;
    GCO_Cont_Def* contour = held != nullptr ? copy_cont_def(&held) : nullptr;
    if (held != nullptr && contour == nullptr) {
        print_debug_message("<FEAT> - Error copying the contour of plswp ent (gco id %d) for "
                            "mirrored feature\n",
                            source);
        return -1;
    }
    const int id = contour == nullptr || copy_contour_curves(m, contour)
                       ? copy_source_psol(m, source, &contour)
                       : -1;
    free_cont_def(&contour);
    if (id < 0) release_copies(*m);
    return id;
}

} // namespace

bool read_mirrored_extrusion(Sweep_Work* w, int* result)
{
    if (w == nullptr || result == nullptr || w->read.alone) return false;
    tag_t source = NULL_TAG;
    const tag_t set = find_mirror_set_of_member(w->read.feature, &source);
    if (set == NULL_TAG) return false;
    Mirror_Copy m{w, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}}, *w->read.num_ents};
    int source_psol = -1;
    get_mirror_set_transform(set, source, &m.mirror, &source_psol, w->read.slots, w->read.num_ents);
    if (source_psol < 0 || source_psol >= m.first) return false;
    const GCO_Plswp* sweep = plswp_of(w->read.slots[source_psol]);
    if (sweep == nullptr) return false;
    const int curves = sweep->contour != nullptr ? contour_curve_count(*sweep->contour) : 0;
    if (curves + 1 > w->read.capacity - m.first) {
        print_error_message("<FEAT> - Error - no room to copy the mirrored extrusion %d\n",
                            as_int(w->read.feature));
        *result = FEATURE_READ_FAILED;
        return true;
    }
    const int id = copy_mirrored_sweep(&m, source_psol, *sweep);
    if (id < 0) {
        *result = FEATURE_READ_FAILED;
        return true;
    }
    FEAT_TRACE("<FEAT> -    mirrored linear sweep prim copied to gco id %d\n", id);
    w->read.slots[id].he_id = as_int(w->read.feature);
    if (w->read.rec != nullptr) w->read.rec->gco_id = id;
    *result = m.partly ? FEATURE_READ_PARTLY : FEATURE_READ;
    return true;
}
