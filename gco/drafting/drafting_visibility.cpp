/*
 * Answers layer and erasure questions from stored bit masks, folds layer numbers into a range, and
 * projects model points onto the sheet. The two mask queries share one bit reader, and the slot
 * lookups accept a record only when its header type matches, since the entity pointer is untyped.
 * The functions keep no state of their own; the layer fold also depends on the global settings
 * base_layer and cycle_layer.
 */
#include "gco/drafting/drafting_visibility.h"

#include "gco/store/records.h"
#include "gco/store/settings/store_settings.h"
#include "runtime/messages.h"

namespace {

// Bit k of a byte mask, most significant bit first.
int mask_bit(const unsigned char* bytes, int k)
{
    return (bytes[k / 8] >> (7 - k % 8)) & 1;
}

bool has_header(const GCO_Data& s, int type)
{
    return s.header != nullptr && s.header->entity_type == type && s.entity != nullptr;
}

} // namespace

int check_layer_visibility(const GCO_Data* slots, int id, int layer)
{
    const GCO_Data* s = slots != nullptr && id >= 0 ? &slots[id] : nullptr;
    int bits = 0;
    const uint16_t* mask = nullptr;
    if (s != nullptr && has_header(*s, GCO_VIEW)) {
        bits = static_cast<const GCO_View*>(s->entity)->layer_mask_count;
        mask = static_cast<const GCO_View*>(s->entity)->layer_mask;
    } else if (s != nullptr && has_header(*s, GCO_DRAWING)) {
        bits = static_cast<const GCO_Drawing*>(s->entity)->layer_mask_count;
        mask = static_cast<const GCO_Drawing*>(s->entity)->layer_mask;
    } else {
        print_error_message("Error - wrong ZID type for layer visibility check\n");
        return -1;
    }
    if (layer < 0 || layer >= bits || mask == nullptr) return 1;
    // The 16-bit units are read as bytes in memory order: layer 9 is bit 6 of the second byte.
    return mask_bit(reinterpret_cast<const unsigned char*>(mask), layer);
}

int is_ent_erased_in_view(const GCO_Attributes* list, int gco_id)
{
    if (list == nullptr || list->rows == nullptr || gco_id < 0) return 0;
    int erased = 0;
    for (int i = 0; i < list->count; ++i) {
        const GCO_Attribute& r = list->rows[i];
        if (r.code != GCO_ATTR_MASK_CODE || r.nvalues < 2 || r.values == nullptr) continue;
        int bits = r.values[0].i;
        const unsigned char* bytes = r.values[1].bytes;
        if (bits < 0 || bytes == nullptr) continue;
        // The (n + 8) / 8 bytes always hold bit n: the spare bit ids beyond the mask read.
        int k = gco_id > bits ? bits : gco_id;
        // The sense is inverted: a clear bit means erased. Skipped rows leave the earlier result
        // standing.
        erased = mask_bit(bytes, k) == 0 ? 1 : 0;
    }
    return erased;
}

int map_layers_into_range(GCO_Data* slots, int count, int lo, int hi)
{
    if (lo < 0 || hi <= lo) return -1;
    if (base_layer != -1 && (base_layer < lo || base_layer > hi)) return -1;
    // Despite its name, this also receives layers above hi when cycling is off.
    int below = base_layer != -1 ? base_layer : hi;
    long span = static_cast<long>(hi) - lo + 1;
    for (int i = 0; slots != nullptr && i < count; ++i) {
        GCO_Header* h = slots[i].header;
        if (slots[i].he_id < 0 || h == nullptr) continue;
        int layer = h->layer_number;
        // Testing this first keeps the remainder below non-negative. With lo 1 and hi 256, layer
        // 300 cycles to 1 + 299 % 256 = 44, while layers already in range map to themselves.
        if (layer < lo)
            h->layer_number = below;
        else if (cycle_layer)
            h->layer_number = static_cast<int>(lo + (static_cast<long>(layer) - lo) % span);
        else if (layer > hi)
            h->layer_number = below;
    }
    return 0;
}

int map_point_to_view(const GCO_Data* slots, int count, int view_number, double* x, double* y,
                      double* z)
{
    if (slots == nullptr || count <= 0) return -1;
    for (int i = 0; i < count; ++i) {
        if (!has_header(slots[i], GCO_VIEW)) continue;
        const GCO_View* v = static_cast<const GCO_View*>(slots[i].entity);
        if (v->number != view_number) continue;
        Vec3 m;
        // The rotated point goes into a temporary because each result needs all three inputs. With
        // scale.x 2 and origin (10, 5), a rotated (3, 4) lands at (16, 13).
        mat3_apply(v->model_to_draw, Vec3{*x, *y, *z}, &m);
        // Both axes take scale.x, as the views of the source systems are scaled alike.
        *x = m.x * v->scale.x + v->model_origin.x;
        *y = m.y * v->scale.x + v->model_origin.y;
        *z = m.z;
        return 0;
    }
    return -1;
}
