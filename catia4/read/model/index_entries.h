// Index entries of a CATIA V4 model: addressing between the Data and Index
// blocks, links and their walks, the owner of an element, and the element type
// codes.
//
// e = byte offset of an Index entry, w = its word offset, r = byte offset of a
// Data record. A pointer p addresses the 8-byte unit at byte (p-1)*8.
#pragma once

#include <cstdint>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/reader_settings.h"

// Bounded reads of the blocks (big-endian fields); false when outside the block.
// Every query reads through them, so they are inline.
inline bool read_index_u8_v4(long long byte_offset, int* value)
{
    const unsigned char* b = block_bytes_at_v4(INDEX_BLOCK_V4, byte_offset, 1);
    if (!b) return false;
    *value = *b;
    return true;
}

inline bool read_index_i16_v4(long long byte_offset, int* value)
{
    const unsigned char* b = block_bytes_at_v4(INDEX_BLOCK_V4, byte_offset, 2);
    if (!b) return false;
    *value = be_int16_v4(b);
    return true;
}

inline bool read_index_i32_v4(long long byte_offset, int32_t* value)
{
    const unsigned char* b = block_bytes_at_v4(INDEX_BLOCK_V4, byte_offset, 4);
    if (!b) return false;
    *value = be_int32_v4(b);
    return true;
}

inline bool read_data_i16_v4(long long byte_offset, int* value)
{
    const unsigned char* b = block_bytes_at_v4(DATA_BLOCK_V4, byte_offset, 2);
    if (!b) return false;
    *value = be_int16_v4(b);
    return true;
}

inline bool read_data_i32_v4(long long byte_offset, int32_t* value)
{
    const unsigned char* b = block_bytes_at_v4(DATA_BLOCK_V4, byte_offset, 4);
    if (!b) return false;
    *value = be_int32_v4(b);
    return true;
}

// 1 when n names a Data record inside the loaded Data block and at most the
// Data free pointer.
inline bool valid_catia_id_v4(long long n)
{
    return n >= 1 && n <= reader_state_v4.data_free_pointer &&
           (n - 1) * 8 < get_block_size_v4(DATA_BLOCK_V4);
}

// The CATIA id that word 5 of an Index entry holds: all 32 bits, or only the
// low 24 when KW_QOV_FULL_DRA is set.
inline uint32_t catia_id_of_word5_v4(uint32_t word5)
{
    return catia4_read_environment.full_dra ? word5 & 0xFFFFFFu : word5;
}

// Word 5 of the entry at word offset w as a CATIA id; false when it lies outside the Index.
inline bool entry_catia_id_v4(long long w, uint32_t* n)
{
    int32_t v;
    if (w < 0 || !read_index_i32_v4(w * 4 + 20, &v)) return false;
    *n = catia_id_of_word5_v4(static_cast<uint32_t>(v));
    return true;
}

inline int get_index_entry_offset_v4(int r)
{
    int32_t w0;
    if (!read_data_i32_v4(r, &w0)) return -2;
    uint32_t p = static_cast<uint32_t>(w0) & 0xFFFFFFu;
    return (static_cast<int>(p) - 1) * 8;
}
int get_entity_slot_v4(int e);
int get_index_types_v4(int e, int* type, int* secondary_type, int* plane);
int get_entry_plane_v4(int e);
int get_ring_next_v4(int e);
int get_link6_v4(int e);
int get_index_pointer_count_v4(int e);
int get_index_extra_pointer_v4(int e, int b);
int get_link_typed_v4(int e, int b, int* type);
int find_nth_link_v4(int e, int type, int count);
int get_index_link_v4(int w, int k);
int find_typed_link_v4(int w, int type, int count);
int entity_ptype_v4(int w);
int entity_ptype_at_v4(int e);
int entity_stype_v4(int w);
int entity_stype_at_v4(int e);
int element_data_kind_v4(int w);
int check_polyhedral_v4(int w);
int get_halfword_v4(int32_t word, int half);
int get_ira_head_v4(int ira_type);
int resolve_missing_data_v4(int w);

// Member and geometry walks (CATIA ids in and out).
void next_member_v4(const int* owner, const int* previous, int* member, int* end, int* ier);
void get_face_base_surface_v4(const int* element, int* surface, int* type, int* ier);
void cirmnp(const int* edge, int* curve, int* kind, int* ier);

// Word offset 2p-2 of the entry at Index pointer p; -1 when p is below 1 or
// too large for a byte offset.
int pointer_word_v4(long long p);

// Word offset of the Index entry of element n (through word 0 of its Data
// record); -1 when n is no valid CATIA id or the record cannot be read.
inline int element_entry_word_v4(int n)
{
    if (!valid_catia_id_v4(n)) return -1;
    int e = get_index_entry_offset_v4((n - 1) * 8);
    return e < 0 ? -1 : e / 4;
}

// The owner (a set-type entry) of an element and the entry the walk took as
// its first, from the element's own ring (kind not -1 on entry) or from the
// entry the element search visited last (kind -1). owner is a 1-based Index
// pointer (1 when none), first a CATIA id.
void find_parent_entity_v4(int model, int jent, int* owner, int* kind, int* first, int* plane,
                           int* ier);
