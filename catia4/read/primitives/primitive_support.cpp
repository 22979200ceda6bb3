// Slots, fields, texts and placements of the primitive readers.
#include "catia4/read/primitives/primitive_support.h"

#include <climits>
#include <cstdio>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/records/primitive_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "store_ops/transforms/brep_transforms.h"
#include "store_ops/transforms/entity_transforms.h"

// Gives the primitive readers their shared steps: growing the block and filling its next free
// slot, decoding fixed fields of a sub-record, and moving points or stored entities by a
// placement. Slot making runs through the room check first, which counts in 64 bits so that *next
// + count cannot wrap; the caller's *next is the one cursor and moves only once a slot can be
// filled. Failures come back as false, null or negative values, and who owns the record afterwards
// differs between the slot functions.
bool primitive_room_v4(GCO_Block* block, const int* next, long long count)
{
    if (!block || *next < 0 || count < 0) return false;
    const long long wanted = static_cast<long long>(*next) + count;
    if (wanted > INT_MAX) return false;
    if (wanted <= block->max_ents) return true;
    return expand_gco_block(block, static_cast<int>(wanted - block->max_ents)) == 0 &&
           wanted <= block->max_ents;
}

int new_primitive_slot_v4(GCO_Block* block, int* next, int entity_type, int layer, int usage,
                          void* record, int he_id)
{
    // Tested before the header is made, so a refusal leaves *next and the slots as they were.
    if (!record || !primitive_room_v4(block, next, 1)) return -1;
    GCO_Header* header =
        create_entity_header(GCO_HEADER_FULL, entity_type, layer, 'm', 'y', 'y', usage);
    if (!header) return -1;
    const int id = (*next)++;
    // Looked up only after the room check, because growing the block may move gco_data.
    GCO_Data& slot = block->gco_data[id];
    slot.header = header;
    slot.entity = record;
    slot.he_id = he_id;
    return id;
}

GCO_Psol* psol_holding_v4(int kind, void* record)
{
    if (!record) return nullptr;
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, kind);
    if (psol) psol->prim.record = record;
    return psol;
}

int new_psol_slot_v4(GCO_Block* block, int* next, GCO_Psol* psol, int layer, int solid)
{
    const int id = new_primitive_slot_v4(block, next, GCO_PSOL, layer, 'n', psol, solid);
    // Unlike the plain slot function, this one takes over the psol: after a failure the caller
    // must not free it or its record again.
    if (id < 0) free_psol(&psol);
    return id;
}

bool subrecord_bytes_v4(const Primitive_Subrecord_V4& s, long long offset, int bytes,
                        unsigned char* out)
{
    // The end may equal s.bytes: 72 bytes at offset 48 need a sub-record of at least 120.
    if (offset < 0 || bytes < 0 || offset + bytes > s.bytes) return false;
    return get_block_bytes_v4(DATA_BLOCK_V4, static_cast<int>(s.data + offset), bytes, out) == 0;
}

bool subrecord_i16_v4(const Primitive_Subrecord_V4& s, long long offset, int* value)
{
    unsigned char b[2];
    if (!subrecord_bytes_v4(s, offset, 2, b)) return false;
    *value = be_int16_v4(b);
    return true;
}

bool subrecord_doubles_v4(const Primitive_Subrecord_V4& s, long long offset, int count, double* out)
{
    for (int k = 0; k < count; ++k) {
        unsigned char b[8];
        // Each value is bounds-checked on its own, so a false return can leave the earlier entries
        // of out already written.
        if (!subrecord_bytes_v4(s, offset + 8LL * k, 8, b)) return false;
        out[k] = model_double_v4(b);
    }
    return true;
}

const char* value_text_v4(double value, char text[32])
{
    std::snprintf(text, 32, "%.16g", value);
    return text;
}

int element_layer_v4(int model, int catia_id)
{
    int layer = 0, ier = 0;
    cirlay(&model, &catia_id, &layer, &ier);
    return ier == 0 ? layer : 0;
}

Vec3 carry_point_v4(const Transform4x3& t, const Vec3& p)
{
    // Row 3 of the matrix is the offset; adding it is the only difference from carrying a
    // direction.
    Vec3 q = carry_direction_v4(t, p);
    return Vec3{q.x + t.m[3][0], q.y + t.m[3][1], q.z + t.m[3][2]};
}

Vec3 carry_direction_v4(const Transform4x3& t, const Vec3& d)
{
    Vec3 q;
    // Row vector times matrix: rows 0 to 2 are the images of the x, y and z axes, so d = (1,0,0)
    // yields row 0.
    for (int c = 0; c < 3; ++c) q[c] = d.x * t.m[0][c] + d.y * t.m[1][c] + d.z * t.m[2][c];
    return q;
}

double placement_determinant_v4(const Transform4x3& t)
{
    double det = 0.0;
    triple_product(transform_mat3(t), &det);
    return det;
}

namespace {

template <typename Record>
Record** holder_of(GCO_Data* slot, int type)
{
    // Checking the type here is what makes the cast below valid.
    if (!slot || !slot->header || slot->header->entity_type != type || !slot->entity)
        return nullptr;
    // The address of the slot's own pointer is returned, not a copy, so a transform that replaces
    // the record updates the slot too.
    return reinterpret_cast<Record**>(&slot->entity);
}

} // namespace

int carry_psurface_v4(GCO_Data* slot, const Transform4x3& t)
{
    GCO_Psurface** ps = holder_of<GCO_Psurface>(slot, GCO_PSURFACE);
    return ps ? transform_psurface(t, ps) : -1;
}

int carry_plane_v4(GCO_Data* slot, const Transform4x3& t)
{
    GCO_Plane** plane = holder_of<GCO_Plane>(slot, GCO_PLANE);
    return plane ? transform_plane_rigid(t, plane) : -1;
}

int carry_fsol_v4(GCO_Data* slot, int kind, const Transform4x3& t)
{
    GCO_Fsol** fsol = holder_of<GCO_Fsol>(slot, GCO_FSOL);
    return fsol ? transform_fsol(kind, t, fsol) : -1;
}

int carry_entity_v4(GCO_Data* slot, const Transform4x3& t)
{
    return transform_entity(slot, t);
}

int carry_brep_v4(GCO_Block* block, int brep_id, const Transform4x3& t)
{
    return transform_brep_solid(block, 0, t, brep_id);
}
