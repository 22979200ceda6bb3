// CATIA V4 model file: 80-byte records, structures and sections, the three
// in-memory blocks (Model, Data, Index) and the process-wide reader state.
#pragma once

#include <cstdint>

#include "catia4/read/model/reader_state.h"

// Block kinds.
enum { MODEL_BLOCK_V4 = 1, DATA_BLOCK_V4 = 2, INDEX_BLOCK_V4 = 3 };

// Length of one record of the model file.
constexpr int MODEL_RECORD_BYTES_V4 = 80;

// ---- file access ----
int open_model_file_v4(const char* path);
int read_model_bytes_v4(int offset, int length, void* buffer);
void read_model_record_v4(const int* record, unsigned char* buffer, int* ier);
void parse_pointer_record_v4(const unsigned char* record, int* count, int* ier);
int close_model_file_v4();
void open_model_v4(const char* path, int* ier);
bool model_file_is_open_v4();

// ---- structures and sections ----
void find_next_model_v4(int* position, int* ier);
void skip_model_v4(int* position, int* ier);
void read_model_section_v4(const int* section, int* position, int* ier);
void set_model_flavour_v4(int flavour);

// ---- blocks ----
int load_block_v4(int kind, int pointer_record, int count);
int get_block_data_v4(int kind, int element_size, int index, int count, void* destination);
int get_block_value_v4(int kind, int element_size, int index);
int get_block_bytes_v4(int kind, int byte_offset, int length, void* destination);
int put_block_data_v4(int kind, int element_size, int index, int count, const int32_t* source);
// put_block_data_v4 of the type and secondary type bytes (4-5) of the Index
// entry at byte offset e, for a rewrite that leaves every link and every
// background plane as it was: the tables built from the Index stay valid.
int put_entry_type_bytes_v4(int e, int type, int secondary_type);
// The three blocks (index 1 to 3 by kind; absent = null buffer). Read them
// through the accessors; the table is here so that the bounds check of the
// hottest one can be inlined.
struct Model_Block_V4 {
    unsigned char* buffer;
    int size;
    unsigned changes; // counts every load, release and write: tables built from
                      // the block are valid while it stays the same
};
extern Model_Block_V4 model_blocks_v4[4];
// Rewrites of Index type bytes that leave the tables built from the block valid (they keep its
// change count): what walks the types counts them too.
extern unsigned index_type_rewrites_v4;

// The length bytes at byte_offset of a block, in place; null when they do not
// all lie inside the block or it is absent. Valid until the block changes.
inline const unsigned char* block_bytes_at_v4(int kind, long long byte_offset, int length)
{
    if (kind < 1 || kind > 3) return nullptr;
    const Model_Block_V4& b = model_blocks_v4[kind];
    if (!b.buffer || byte_offset < 0 || length < 0 || byte_offset + length > b.size) return nullptr;
    return b.buffer + byte_offset;
}
// Size in bytes of a block; 0 when it is absent.
inline int get_block_size_v4(int kind)
{
    return kind >= 1 && kind <= 3 ? model_blocks_v4[kind].size : 0;
}
// Frees one block and marks it absent.
void free_block_v4(int kind);
// Blocks are mapped from the model file: the pages of those that were not written may be let go,
// and are read again from the file when next touched. A long read calls this now and then, so
// that what it has passed of the file is not held to its end.
void drop_block_pages_v4();
// Blocks loaded from now on mapped (true, the default) or copied; the previous setting.
bool map_model_blocks_v4(bool on);

// ---- reader state accessors (reader_state.h holds the state) ----
void get_data_free_pointer_v4(int* value);
void set_data_free_pointer_v4(const int* value);
void get_index_free_pointer_v4(int* value);
void set_index_free_pointer_v4(const int* value);
void get_index_count_v4(int* value);
void set_index_count_v4(const int* value);
void get_workspace_entry_v4(int* value);
void set_workspace_entry_v4(const int* value);
void get_model_title_v4(char* title); // at least 81 bytes
void set_model_title_v4(const char* title);
void get_unit_words_v4(int index, int* value);
void set_unit_words_v4(int index, const int* value);
void get_current_model_v4(int* value);
void set_current_model_v4(const int* value);
void get_record_position_v4(int* value);
void set_record_position_v4(const int* value);
void get_model_start_record_v4(int index, int* value);
void set_model_start_record_v4(int index, const int* value);
void get_background_plane_v4(int* value);
void set_background_plane_v4(const int* value);
void get_current_layer_v4(int* value);
void set_current_layer_v4(const int* value);
void get_last_search_entry_v4(int* value);
void set_last_search_entry_v4(const int* value);

// Model header doubles, converted to native doubles when the Model section is read.
double model_curve_tolerance_v4();
double model_point_tolerance_v4();
double model_dimension_v4();

void get_colour_mode_v4(const int* ignored, int* mode, int* ignored2);
void clear_cached_entity_v4();
// Drops the tables of the model (drop_model_tables_v4), then closes the file.
void release_model_tables_v4(int* status);
