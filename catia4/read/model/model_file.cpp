// The model file, its records and sections, the three blocks and the reader state.
#include "catia4/read/model/model_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/appearance/fonts.h"
#include "catia4/read/model/big_endian.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

Model_Block_V4 model_blocks_v4[4] = {};
Reader_State_V4 reader_state_v4;

namespace {

FILE* model_file = nullptr;
Model_Block_V4* const blocks = model_blocks_v4;

const char* const block_names[4] = {"", "Model", "Data", "Index"};

Reader_State_V4& state = reader_state_v4;
double curve_tolerance = 0.0;
double point_tolerance = 0.0;
double dimension = 0.0;

bool valid_kind(int kind)
{
    return kind >= 1 && kind <= 3;
}

// A record number turned into its file offset; false when the offset lies
// beyond what the 32-bit record arithmetic can address.
bool record_offset(int record, int* offset)
{
    if (record < 1) return false;
    long long off = static_cast<long long>(record - 1) * MODEL_RECORD_BYTES_V4;
    if (off + MODEL_RECORD_BYTES_V4 > INT_MAX) return false;
    *offset = static_cast<int>(off);
    return true;
}

// position + step without leaving the addressable record range.
bool advance(int* position, long long step)
{
    long long next = static_cast<long long>(*position) + step;
    if (next < 0 || next > INT_MAX / MODEL_RECORD_BYTES_V4) return false;
    *position = static_cast<int>(next);
    return true;
}

bool first_word_is_end(const unsigned char* record)
{
    return be_int32_v4(record) == -1;
}

long long file_size()
{
    if (!model_file) return -1;
    struct stat st;
    if (fstat(fileno(model_file), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

double read_header_double(int offset)
{
    unsigned char bytes[8];
    if (get_block_data_v4(MODEL_BLOCK_V4, 1, offset, 8, bytes) != 0) return 0.0;
    if (mainframe_model == 1) return ibm_to_ieee_double(bytes);
    return read_be_double(bytes);
}

int header_word(int offset)
{
    unsigned char bytes[4];
    if (get_block_data_v4(MODEL_BLOCK_V4, 1, offset, 4, bytes) != 0) return -1;
    return be_int32_v4(bytes);
}

// A block of a big model is hundreds of megabytes that are written once by the
// read: large pages cut the page faults of that first touch by a factor of 512.
// Only advice; the block is an ordinary heap buffer either way.
void advise_large_block(unsigned char* buffer, long long size)
{
    constexpr uintptr_t huge = 2u << 20;
    if (size < 4 * static_cast<long long>(huge)) return;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(buffer) + huge - 1) & ~(huge - 1);
    const uintptr_t to =
        (reinterpret_cast<uintptr_t>(buffer) + static_cast<uintptr_t>(size)) & ~(huge - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void clamp_free_pointer(int* free_pointer, int kind)
{
    const int limit = blocks[kind].size / 8 + 1;
    if (*free_pointer > limit) *free_pointer = limit;
}

} // namespace

// ---------------------------------------------------------------- file access

int open_model_file_v4(const char* path)
{
    if (!path || !*path) return 2;
    // A new file invalidates every block and every recorded model start of the old one.
    if (model_file) close_model_file_v4();
    for (int k = 1; k <= 3; ++k) free_block_v4(k);
    state.current_model = 0;
    state.record_position = 0;
    std::memset(state.model_start_records, 0, sizeof state.model_start_records);
    model_file = std::fopen(path, "rb");
    if (!model_file) {
        if (debug_level == 4) print_error_message("Error: Opeining catia model file %s\n", path);
        return 1;
    }
    return 0;
}

bool model_file_is_open_v4()
{
    return model_file != nullptr;
}

int read_model_bytes_v4(int offset, int length, void* buffer)
{
    if (!model_file || offset < 0 || length < 0 || !buffer) return -2;
    if (std::fseek(model_file, offset, SEEK_SET) != 0) return -2;
    size_t got = std::fread(buffer, 1, static_cast<size_t>(length), model_file);
    if (got < static_cast<size_t>(length)) {
        if (std::feof(model_file)) {
            std::clearerr(model_file);
            if (debug_level == 4) print_error_message("Error: catia model end of file found\n");
            return -1;
        }
        if (std::ferror(model_file)) {
            std::clearerr(model_file);
            if (debug_level == 4)
                print_error_message("Error: catia model file access error occured\n");
            return -2;
        }
    }
    return 0;
}

void read_model_record_v4(const int* record, unsigned char* buffer, int* ier)
{
    int offset = 0;
    if (!record_offset(*record, &offset)) {
        *ier = 4004;
        return;
    }
    int res = read_model_bytes_v4(offset, MODEL_RECORD_BYTES_V4, buffer);
    *ier = res == 0 ? 0 : res == -1 ? 4004 : 61994;
}

void parse_pointer_record_v4(const unsigned char* record, int* count, int* ier)
{
    int length = be_int32_v4(record);
    *ier = 0;
    if (length < 0) {
        *ier = 4001;
        return;
    }
    if (length % 4 != 0) {
        *ier = 4002;
        return;
    }
    for (int w = 1; w < 20; ++w) {
        uint32_t word = static_cast<uint32_t>(be_int32_v4(record + 4 * w));
        if (word != 0x40404040u && word != 0u) {
            *ier = 4003;
            return;
        }
    }
    *count = length / MODEL_RECORD_BYTES_V4 + (length % MODEL_RECORD_BYTES_V4 != 0 ? 1 : 0);
}

int close_model_file_v4()
{
    if (!model_file) return 99999;
    std::fclose(model_file);
    model_file = nullptr;
    for (int k = 1; k <= 3; ++k) free_block_v4(k);
    return 0;
}

void open_model_v4(const char* path, int* ier)
{
    *ier = open_model_file_v4(path) == 0 ? 0 : 71994;
}

// ---------------------------------------------------------------- structures and sections

void find_next_model_v4(int* position, int* ier)
{
    unsigned char record[MODEL_RECORD_BYTES_V4];
    for (;;) {
        if (!advance(position, 1)) {
            *ier = 4004;
            return;
        }
        read_model_record_v4(position, record, ier);
        if (*ier != 0) return;
        if (first_word_is_end(record)) {
            *position -= 1;
            *ier = 217;
            return;
        }
        if (!advance(position, 1)) {
            *ier = 4004;
            return;
        }
        read_model_record_v4(position, record, ier);
        if (*ier != 0) return;
        static const unsigned char ebcdic_cati[4] = {0xC3, 0xC1, 0xE3, 0xC9};
        if (std::memcmp(record, "CATIA", 5) == 0 || std::memcmp(record, ebcdic_cati, 4) == 0) {
            *position -= 2;
            *ier = 0;
            return;
        }
        // Another kind of structure: step over its sections up to its closing record.
        if (!advance(position, 2)) {
            *ier = 4004;
            return;
        }
        read_model_record_v4(position, record, ier);
        if (*ier != 0) return;
        do {
            int count = 0;
            parse_pointer_record_v4(record, &count, ier);
            if (*ier != 0) return;
            if (!advance(position, static_cast<long long>(count) + 1)) {
                *ier = 4004;
                return;
            }
            read_model_record_v4(position, record, ier);
            if (*ier != 0) return;
        } while (!first_word_is_end(record));
    }
}

void skip_model_v4(int* position, int* ier)
{
    unsigned char record[MODEL_RECORD_BYTES_V4];
    *ier = 0;
    if (!advance(position, 4)) {
        *ier = 4004;
        return;
    }
    for (int s = 0; s < 3; ++s) {
        read_model_record_v4(position, record, ier);
        if (*ier != 0) return;
        int count = 0;
        parse_pointer_record_v4(record, &count, ier);
        if (*ier != 0) return;
        if (!advance(position, static_cast<long long>(count) + 1)) {
            *ier = 4004;
            return;
        }
    }
}

void set_model_flavour_v4(int flavour)
{
    int previous = mainframe_model;
    if (debug_level == 4) {
        if (flavour == 0)
            print_debug_message(previous != 0 ? "Debug: Part is AIX but MVS was selected\n"
                                              : "Debug: Part is AIX and MVS was not selected\n");
        else
            print_debug_message(previous != 0 ? "Debug: Part is MVS and MVS was selected\n"
                                              : "Debug: Part is MVS and MVS was not selected\n");
    }
    mainframe_model = flavour;
}

void read_model_section_v4(const int* section, int* position, int* ier)
{
    const int s = *section;
    if (s < 1 || s > 3) {
        *ier = 41994;
        return;
    }
    unsigned char record[MODEL_RECORD_BYTES_V4 + 1];
    if (s == 1) {
        if (!advance(position, 1)) {
            *ier = 4004;
            return;
        }
        read_model_record_v4(position, record, ier);
        if (*ier != 0) return;
        record[MODEL_RECORD_BYTES_V4] = 0;
        char title[MODEL_RECORD_BYTES_V4 + 1];
        std::memcpy(title, record, MODEL_RECORD_BYTES_V4);
        title[MODEL_RECORD_BYTES_V4] = 0;
        set_model_title_v4(title);
        if (!advance(position, 1)) {
            *ier = 4004;
            return;
        }
        read_model_record_v4(position, record, ier);
        if (*ier != 0) return;
        if (std::memcmp(record, "CATIA   ", 8) == 0)
            set_model_flavour_v4(0);
        else if (be_uint16_v4(record) == 0xC3C1 && be_uint16_v4(record + 2) == 0xE3C9)
            set_model_flavour_v4(1);
        if (!advance(position, 2)) {
            *ier = 4004;
            return;
        }
    } else {
        if (!advance(position, 1)) {
            *ier = 4004;
            return;
        }
    }

    read_model_record_v4(position, record, ier);
    if (*ier != 0) return;
    int count = 0;
    parse_pointer_record_v4(record, &count, ier);
    if (*ier != 0) return;
    int res = load_block_v4(s, *position, count);
    if (!advance(position, count)) res = res == 0 ? -1 : res;

    if (s == 1) {
        *ier = res == 99997 ? 203 : res;
        if (*ier != 0) return;
        state.data_free_pointer = header_word(40);
        state.index_free_pointer = header_word(44);
        state.index_count = state.index_free_pointer / 5;
        state.background_plane = header_word(612);
        state.workspace_entry = header_word(648);
        state.current_layer = header_word(888);
        curve_tolerance = read_header_double(1104);
        point_tolerance = read_header_double(1112);
        state.unit_words[0] = header_word(1212);
        state.unit_words[1] = header_word(1208);
        dimension = read_header_double(1216);
    } else if (s == 2) {
        *ier = (res == -1 || res == 99997) ? 203 : res;
        // The free pointer bounds every Data pointer: it cannot lie beyond the block.
        if (*ier == 0) clamp_free_pointer(&state.data_free_pointer, DATA_BLOCK_V4);
    } else {
        *ier = (res == -1 || res == 99997) ? 204 : res;
        if (*ier != 0) return;
        // The free pointer bounds every Index pointer and, through the entry
        // count, every walk: a header that claims more than the block holds
        // would let a looping ring run for billions of steps.
        clamp_free_pointer(&state.index_free_pointer, INDEX_BLOCK_V4);
        state.index_count = state.index_free_pointer / 5;
        // The type-4 head names the Index entry that holds the current plane.
        const int v = state.background_plane;
        unsigned char half[2];
        long long offset = (static_cast<long long>(v) - 1) * 8 + 10;
        if (v >= 1 && offset <= INT_MAX - 2 &&
            get_block_bytes_v4(INDEX_BLOCK_V4, static_cast<int>(offset), 2, half) == 0)
            state.background_plane = be_int16_v4(half);
        else
            state.background_plane = 0;
        if (!advance(position, 1)) *ier = 4004;
    }
}

// ---------------------------------------------------------------- blocks

void free_block_v4(int kind)
{
    if (!valid_kind(kind)) return;
    std::free(blocks[kind].buffer);
    blocks[kind].buffer = nullptr;
    blocks[kind].size = 0;
}

int load_block_v4(int kind, int pointer_record, int count)
{
    if (!valid_kind(kind) || count < 0) return -2;
    if (blocks[kind].buffer) {
        if (debug_level == 20)
            print_debug_message("Debug: %s block already exists\n", block_names[kind]);
        free_block_v4(kind);
    }
    if (!model_file) {
        if (debug_level == 4) print_error_message("Error: catia model file not opened\n");
        return 99999;
    }
    const long long size = static_cast<long long>(count) * MODEL_RECORD_BYTES_V4;
    const long long start = static_cast<long long>(pointer_record) * MODEL_RECORD_BYTES_V4;
    if (size > INT_MAX || start > INT_MAX) {
        if (debug_level == 4)
            print_error_message("Error: failed to malloc memory for %s block\n", block_names[kind]);
        return 99997;
    }
    // A section longer than the rest of the file cannot load: refuse it before
    // allocating what the untrusted pointer record asks for.
    const long long fsize = file_size();
    if (fsize >= 0 && start + size > fsize) {
        if (debug_level == 4) print_error_message("Error: catia model end of file found\n");
        return -1;
    }
    unsigned char* buffer =
        static_cast<unsigned char*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (!buffer) {
        if (debug_level == 4)
            print_error_message("Error: failed to malloc memory for %s block\n", block_names[kind]);
        return 99997;
    }
    advise_large_block(buffer, size);
    if (debug_level == 20) {
        print_debug_message("Debug: %s block malloc'ed %dK ", block_names[kind],
                            static_cast<int>(size / 1024));
        print_message_continuation(" read start %d, length %d\n", static_cast<int>(start),
                                   static_cast<int>(size));
    }
    int res =
        size > 0 ? read_model_bytes_v4(static_cast<int>(start), static_cast<int>(size), buffer) : 0;
    blocks[kind].buffer = buffer;
    blocks[kind].size = static_cast<int>(size);
    return res;
}

int get_block_data_v4(int kind, int element_size, int index, int count, void* destination)
{
    if (!valid_kind(kind) || !blocks[kind].buffer) {
        if (debug_level == 4)
            print_error_message("Error: %s block doesn't exist\n",
                                valid_kind(kind) ? block_names[kind] : "");
        return 4;
    }
    if (element_size != 1 && element_size != 2 && element_size != 4) return 3;
    const int n = blocks[kind].size / element_size;
    if (index >= 0 && count >= 0 && static_cast<long long>(index) + count - 1 < n) {
        if (count > 0)
            std::memcpy(destination,
                        blocks[kind].buffer + static_cast<size_t>(index) * element_size,
                        static_cast<size_t>(count) * element_size);
        return 0;
    }
    if (debug_level == 4 && (index < 0 || index >= n))
        print_error_message("%s: Invalid index for %s block %d size %d\n",
                            index == n ? "Warning" : "Error", block_names[kind], index, count);
    return 3;
}

int get_block_value_v4(int kind, int element_size, int index)
{
    if (!valid_kind(kind) || !blocks[kind].buffer) {
        if (debug_level == 4)
            print_error_message("Error: %s block doesn't exist\n",
                                valid_kind(kind) ? block_names[kind] : "");
        return -1;
    }
    if (element_size != 1 && element_size != 2 && element_size != 4) return -1;
    const int n = blocks[kind].size / element_size;
    if (index < 0 || index >= n) {
        if (debug_level == 4)
            print_error_message("Error: Invalid index for %s block %d\n", block_names[kind], index);
        return -1;
    }
    const unsigned char* p = blocks[kind].buffer + static_cast<size_t>(index) * element_size;
    if (element_size == 1) return *p;
    if (element_size == 2) {
        int16_t h;
        std::memcpy(&h, p, 2);
        return h;
    }
    int32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

int get_block_bytes_v4(int kind, int byte_offset, int length, void* destination)
{
    // Hot path of every query: the common in-range case skips the message logic.
    if (valid_kind(kind) && blocks[kind].buffer && byte_offset >= 0 && length >= 0 &&
        static_cast<long long>(byte_offset) + length <= blocks[kind].size) {
        std::memcpy(destination, blocks[kind].buffer + byte_offset, static_cast<size_t>(length));
        return 0;
    }
    int res = get_block_data_v4(kind, 1, byte_offset, length, destination);
    return res == 3 ? -2 : res == 4 ? -3 : res;
}

int put_block_data_v4(int kind, int element_size, int index, int count, const int32_t* source)
{
    if (element_size != 1 && element_size != 2 && element_size != 4) return 3;
    bool usable = valid_kind(kind) && blocks[kind].buffer;
    if (usable) {
        int n = blocks[kind].size / element_size;
        const long long end = static_cast<long long>(index) + count;
        if (index >= n && end >= n && end <= n + 800 / element_size) {
            if (debug_level == 20)
                print_debug_message("Debug: %s block index %d or %d + %d are beyond bounds %d\n",
                                    block_names[kind], index, index, count, n);
            const long long new_size = static_cast<long long>(n) * element_size + 800;
            unsigned char* grown =
                new_size <= INT_MAX
                    ? static_cast<unsigned char*>(std::realloc(blocks[kind].buffer, new_size))
                    : nullptr;
            if (!grown) {
                print_error_message("Error: Failed to reallocate %s block to %d\n",
                                    block_names[kind],
                                    static_cast<int>(new_size > INT_MAX ? INT_MAX : new_size));
                usable = false;
            } else {
                std::memset(grown + blocks[kind].size, 0,
                            static_cast<size_t>(new_size - blocks[kind].size));
                blocks[kind].buffer = grown;
                blocks[kind].size = static_cast<int>(new_size);
                n = blocks[kind].size / element_size;
                if (debug_level == 20)
                    print_debug_message("Debug: %s block realloc'ed max index %d in %dK\n",
                                        block_names[kind], n, blocks[kind].size / 1024);
            }
        }
        if (usable) {
            if (index >= 0 && count >= 0 && static_cast<long long>(index) + count <= n) {
                unsigned char* dst =
                    blocks[kind].buffer + static_cast<size_t>(index) * element_size;
                for (int i = 0; i < count; ++i)
                    std::memcpy(dst + i * element_size, &source[i], element_size);
                if (debug_level == 20)
                    print_debug_message("Updated %s block %d %d %d\n", block_names[kind], index,
                                        count, n);
                return 0;
            }
            if (debug_level == 4)
                print_error_message("Error: Invalid index for %s block %d %d %d\n",
                                    block_names[kind], index, count, n);
            return 3;
        }
    }
    if (debug_level == 4)
        print_error_message("Error: %s block doesn't exist\n",
                            valid_kind(kind) ? block_names[kind] : "");
    return 4;
}

// ---------------------------------------------------------------- reader state

#define READER_STATE_ACCESSORS(field)                                                              \
    void get_##field##_v4(int* value)                                                              \
    {                                                                                              \
        *value = state.field;                                                                      \
    }                                                                                              \
    void set_##field##_v4(const int* value)                                                        \
    {                                                                                              \
        state.field = *value;                                                                      \
    }

READER_STATE_ACCESSORS(data_free_pointer)
READER_STATE_ACCESSORS(index_free_pointer)
READER_STATE_ACCESSORS(index_count)
READER_STATE_ACCESSORS(workspace_entry)
READER_STATE_ACCESSORS(current_model)
READER_STATE_ACCESSORS(record_position)
READER_STATE_ACCESSORS(background_plane)
READER_STATE_ACCESSORS(current_layer)
READER_STATE_ACCESSORS(last_search_entry)
#undef READER_STATE_ACCESSORS

void get_model_title_v4(char* title)
{
    std::memcpy(title, state.model_title, sizeof state.model_title);
}

void set_model_title_v4(const char* title)
{
    if (!title || !*title) {
        std::strcpy(state.model_title, " ");
        return;
    }
    size_t n = strnlen(title, MODEL_RECORD_BYTES_V4);
    std::memcpy(state.model_title, title, n);
    state.model_title[n] = 0;
}

void get_unit_words_v4(int index, int* value)
{
    if (index >= 0 && index <= 1) *value = state.unit_words[index];
}

void set_unit_words_v4(int index, const int* value)
{
    if (index >= 0 && index <= 1) state.unit_words[index] = *value;
}

void get_model_start_record_v4(int index, int* value)
{
    if (index >= 0 && index < MODEL_START_SLOTS_V4) *value = state.model_start_records[index];
}

void set_model_start_record_v4(int index, const int* value)
{
    if (index >= 0 && index < MODEL_START_SLOTS_V4) state.model_start_records[index] = *value;
}

void reset_reader_state_v4()
{
    state = Reader_State_V4{};
    curve_tolerance = point_tolerance = dimension = 0.0;
}

double model_curve_tolerance_v4()
{
    return curve_tolerance;
}
double model_point_tolerance_v4()
{
    return point_tolerance;
}
double model_dimension_v4()
{
    return dimension;
}

void get_colour_mode_v4(const int*, int* mode, int*)
{
    *mode = get_block_value_v4(MODEL_BLOCK_V4, 1, 923) + 1;
}

void release_model_tables_v4(int* status)
{
    release_colour_index_table();
    release_mode_colour_cache();
    release_view_cache();
    free_font_table();
    *status = close_model_file_v4();
}
