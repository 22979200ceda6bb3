/*
 * Puts psols into the slots of a block and keeps the arrays that hang on them the same length. New
 * and copied psols go into the slot at num_ents, and that count is raised last, so a failure
 * leaves the number of entities as it was. The lookups answer null for a slot of another type,
 * which the copying and appending code uses as its test. Adding a face to a thickness ends in a
 * rebuild of its offsets, because these are counted by its faces.
 */
#include "catia4/read/solids/csg/feature_slots.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catia4/read/solids/brep/brep_slots.h"
#include "gco/copy/block_copy.h"
#include "gco/store/gco_header.h"

namespace {
constexpr int FEATURE_LAYER = 1;
}

std::string feature_text(const char* format, double value)
{
    // A "%.16g" text needs at most 23 characters and fits; snprintf cuts a text that is too long
    // instead of running past the buffer.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

GCO_Psol* slot_psol(const GCO_Block* block, int id)
{
    if (brep_slot_type(block, id) != GCO_PSOL) return nullptr;
    return brep_record<GCO_Psol>(block, id, GCO_PSOL);
}

GCO_Feature_Info* slot_feature_info(const GCO_Block* block, int id)
{
    const GCO_Psol* p = slot_psol(block, id);
    return p ? psol_feature_info(p) : nullptr;
}

int place_feature_psol(GCO_Block* block, int prim_type, void* record, int he_id, char usage)
{
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, prim_type);
    if (psol) psol->prim.record = record;
    const int id = block->num_ents;
    if (!psol || !brep_room(block, id, 1)) {
        free_psol(&psol);
        return -1;
    }
    GCO_Data& s = block->gco_data[id];
    s.entity = psol;
    s.header = brep_header(GCO_PSOL, FEATURE_LAYER, usage);
    s.he_id = he_id;
    s.tg_id = -1;
    block->num_ents = id + 1;
    return id;
}

int copy_feature_psol(GCO_Block* block, int id)
{
    const int to = block->num_ents;
    if (!slot_psol(block, id) || !brep_room(block, to, 1)) return -1;
    // gco_data is taken from the block after brep_room, which may have grown it.
    if (copy_gco_data(block->gco_data, id, block->gco_data, to) != 0) {
        empty_brep_slot(block->gco_data, to);
        return -1;
    }
    block->num_ents = to + 1;
    return to;
}

bool refit_thickness_offsets(GCO_Pthck* t, int old_count, const std::vector<double>& values)
{
    // The feature information already has its new face count here, so the old texts can be counted
    // only by old_count.
    if (t->offsets_exp)
        for (int i = 0; i < old_count; ++i) std::free(t->offsets_exp[i]);
    std::free(t->offsets_exp);
    std::free(t->offsets);
    t->offsets = nullptr;
    t->offsets_exp = nullptr;
    const int n = t->feature_info ? t->feature_info->num_faces : 0;
    if (n < 1) return true;
    t->offsets = static_cast<double*>(std::malloc(sizeof(double) * n));
    // Zeroed, so that after a failed text the clean-up can free all n entries, those not yet made
    // being null.
    t->offsets_exp = static_cast<char**>(std::calloc(static_cast<size_t>(n), sizeof(char*)));
    bool ok = t->offsets && t->offsets_exp;
    for (int i = 0; ok && i < n; ++i) {
        // With values {2, 5} and three faces the offsets become 2, 5, 2.
        const double v =
            i < static_cast<int>(values.size()) ? values[i] : (values.empty() ? 0.0 : values[0]);
        const std::string text = feature_text("%.16g", v);
        t->offsets[i] = v;
        t->offsets_exp[i] = static_cast<char*>(std::malloc(text.size() + 1));
        ok = t->offsets_exp[i] != nullptr;
        if (ok) std::memcpy(t->offsets_exp[i], text.c_str(), text.size() + 1);
    }
    if (ok) return true;
    // Texts made so far are freed; the face count is the store's count.
    if (t->offsets_exp)
        for (int i = 0; i < n; ++i) std::free(t->offsets_exp[i]);
    std::free(t->offsets_exp);
    std::free(t->offsets);
    t->offsets = nullptr;
    t->offsets_exp = nullptr;
    t->feature_info->num_faces = 0;
    return false;
}

bool append_feature_face(GCO_Block* block, int id, int face)
{
    GCO_Psol* p = slot_psol(block, id);
    GCO_Feature_Info* fi = p ? psol_feature_info(p) : nullptr;
    if (!fi) return false;
    const size_t n = static_cast<size_t>(fi->num_faces) + 1;
    int32_t* ids = static_cast<int32_t*>(std::realloc(fi->face_ids, sizeof(int32_t) * n));
    if (!ids) return false;
    // Stored at once, since realloc may have freed the old list; num_faces keeps its old value
    // until both lists have grown.
    fi->face_ids = ids;
    const bool had_flags = fi->face_flags != nullptr;
    int32_t* flags = static_cast<int32_t*>(std::realloc(fi->face_flags, sizeof(int32_t) * n));
    if (!flags) return false;
    // A list without flags gets them, all 0, beside every face.
    if (!had_flags) std::memset(flags, 0, sizeof(int32_t) * n);
    fi->face_flags = flags;
    std::vector<double> offsets;
    GCO_Pthck* t = p->prim_type == PSOL_THICK ? p->prim.pthck : nullptr;
    // Copied out because the refit frees t->offsets. The new face lies past these values and takes
    // the first of them: {3, 4} becomes {3, 4, 3}.
    if (t && t->offsets) offsets.assign(t->offsets, t->offsets + fi->num_faces);
    ids[n - 1] = face;
    flags[n - 1] = 0;
    fi->num_faces = static_cast<int32_t>(n);
    if (t) return refit_thickness_offsets(t, static_cast<int>(n) - 1, offsets);
    return true;
}
