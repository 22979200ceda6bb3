// The model file, its records and sections, and the three blocks.
#include "catia4/read/model/model_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/reader_codes.h"
#include "runtime/byte_order.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

Model_Block_V4 model_blocks_v4[4] = {};
unsigned index_type_rewrites_v4 = 0;

namespace {

FILE* model_file = nullptr;
Model_Block_V4* const blocks = model_blocks_v4;

const char* const block_names[4] = {"", "Model", "Data", "Index"};

Reader_State_V4& state = reader_state_v4;

// Results of the block accessors.
enum {
    BLOCK_OK = 0,
    BLOCK_END_OF_FILE = -1,
    BLOCK_READ_ERROR = -2,
    BLOCK_OUTSIDE = 3,
    BLOCK_ABSENT = 4,
    BYTES_OUTSIDE = -2,
    BYTES_ABSENT = -3,
};

// Byte offsets of the header words in the Model block.
enum {
    HEADER_DATA_FREE = 40,
    HEADER_INDEX_FREE = 44,
    HEADER_PLANE_ENTRY = 612,
    HEADER_WORKSPACE = 648,
    HEADER_CURRENT_LAYER = 888,
    HEADER_COLOUR_MODE = 923,
    HEADER_CURVE_TOLERANCE = 1104,
    HEADER_POINT_TOLERANCE = 1112,
    HEADER_UNIT_LOW = 1208,
    HEADER_UNIT_HIGH = 1212,
    HEADER_DIMENSION = 1216,
};
// Entries per Index unit that the walk bound counts: index_count = free pointer / 5.
constexpr int UNITS_PER_ENTRY = 5;
// Bytes 10-11 of the entry named by the plane header word hold the current plane.
constexpr int PLANE_ENTRY_FIELD = 10;
// The size a block grows by when a write starts at its end.
constexpr int BLOCK_GROWTH_BYTES = 800;
// Section numbers.
enum { SECTION_MODEL = 1, SECTION_DATA = 2, SECTION_INDEX = 3 };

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

// Advances position and reads the record there; false with ier set on a failure.
bool read_next_record(int* position, long long step, unsigned char* record, int* ier)
{
    if (!advance(position, step)) {
        *ier = V4_UNEXPECTED_END;
        return false;
    }
    read_model_record_v4(position, record, ier);
    return *ier == V4_OK;
}

bool first_word_is_end(const unsigned char* record)
{
    return be_int32_v4(record) == -1;
}

bool is_model_identification(const unsigned char* record)
{
    static const unsigned char ebcdic_cati[4] = {0xC3, 0xC1, 0xE3, 0xC9};
    return std::memcmp(record, "CATIA", 5) == 0 || std::memcmp(record, ebcdic_cati, 4) == 0;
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
    if (get_block_data_v4(MODEL_BLOCK_V4, 1, offset, 8, bytes) != BLOCK_OK) return 0.0;
    if (mainframe_model == 1) return ibm_to_ieee_double(bytes);
    return read_be_double(bytes);
}

int header_word(int offset)
{
    unsigned char bytes[4];
    if (get_block_data_v4(MODEL_BLOCK_V4, 1, offset, 4, bytes) != BLOCK_OK) return -1;
    return be_int32_v4(bytes);
}

// A block is mapped from the file rather than copied: its pages come from the system's file
// cache as the read touches them, and those the read has passed may be let go and are fetched
// again on the next touch. A block that was written keeps its pages, which hold the writes.
struct Block_Map {
    void* base = nullptr; // from the page that holds the block's first byte
    size_t length = 0;
    bool written = false;
};
Block_Map block_maps[4];
bool map_blocks = true;

// The block's bytes mapped; null when the mapping is off or the system refuses it (the block is
// then copied as before).
unsigned char* map_block(int kind, long long start, long long size)
{
    if (!map_blocks || size <= 0 || !model_file) return nullptr;
    const long long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) return nullptr;
    const long long from = start / page * page;
    const size_t length = static_cast<size_t>(start + size - from);
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE, fileno(model_file),
                   static_cast<off_t>(from));
    if (p == MAP_FAILED) return nullptr;
    block_maps[kind] = Block_Map{p, length, false};
    return static_cast<unsigned char*>(p) + (start - from);
}

// The block's buffer released, mapped or copied.
void release_buffer(int kind)
{
    Block_Map& m = block_maps[kind];
    if (m.base) {
        munmap(m.base, m.length);
        m = Block_Map{};
    } else {
        std::free(blocks[kind].buffer);
    }
}

// The buffer at new_size bytes, its bytes kept (realloc's contract): a mapped block becomes a
// heap copy, since a mapping does not grow. Null when there is no memory, the block unchanged.
unsigned char* resized_buffer(int kind, size_t new_size)
{
    if (!block_maps[kind].base)
        return static_cast<unsigned char*>(std::realloc(blocks[kind].buffer, new_size));
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(new_size));
    if (!copy) return nullptr;
    const size_t keep = std::min(new_size, static_cast<size_t>(blocks[kind].size));
    std::memcpy(copy, blocks[kind].buffer, keep);
    release_buffer(kind);
    return copy;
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

// A heap buffer for a block that is copied from the file; null after its report.
unsigned char* heap_block(int kind, long long size)
{
    unsigned char* buffer =
        static_cast<unsigned char*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (!buffer) {
        if (debug_level == V4_DEBUG_ERRORS)
            print_error_message("Error: failed to malloc memory for %s block\n", block_names[kind]);
        return nullptr;
    }
    advise_large_block(buffer, size);
    return buffer;
}

void clamp_free_pointer(int* free_pointer, int kind)
{
    const int limit = blocks[kind].size / 8 + 1;
    if (*free_pointer > limit) *free_pointer = limit;
}

void report_absent_block(int kind)
{
    if (debug_level == V4_DEBUG_ERRORS)
        print_error_message("Error: %s block doesn't exist\n",
                            valid_kind(kind) ? block_names[kind] : "");
}

bool valid_element_size(int element_size)
{
    return element_size == 1 || element_size == 2 || element_size == 4;
}

} // namespace

// ---------------------------------------------------------------- file access

int open_model_file_v4(const char* path)
{
    if (!path || !*path) return 2;
    // A new file invalidates every block, every table and every recorded model
    // start of the old one.
    if (model_file) close_model_file_v4();
    for (int k = 1; k <= 3; ++k) free_block_v4(k);
    drop_model_tables_v4();
    state.current_model = 0;
    state.record_position = 0;
    std::memset(state.model_start_records, 0, sizeof state.model_start_records);
    // Only a regular file: a device or a pipe as model would be read for ever.
    model_file = open_regular_file(path, "rb");
    if (!model_file) {
        if (debug_level == V4_DEBUG_ERRORS)
            print_error_message("Error: Opeining catia model file %s\n", path);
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
    if (!model_file || offset < 0 || length < 0 || !buffer) return BLOCK_READ_ERROR;
    if (std::fseek(model_file, offset, SEEK_SET) != 0) return BLOCK_READ_ERROR;
    size_t got = std::fread(buffer, 1, static_cast<size_t>(length), model_file);
    if (got < static_cast<size_t>(length)) {
        if (std::feof(model_file)) {
            std::clearerr(model_file);
            if (debug_level == V4_DEBUG_ERRORS)
                print_error_message("Error: catia model end of file found\n");
            return BLOCK_END_OF_FILE;
        }
        if (std::ferror(model_file)) {
            std::clearerr(model_file);
            if (debug_level == V4_DEBUG_ERRORS)
                print_error_message("Error: catia model file access error occured\n");
            return BLOCK_READ_ERROR;
        }
    }
    return BLOCK_OK;
}

void read_model_record_v4(const int* record, unsigned char* buffer, int* ier)
{
    int offset = 0;
    if (!record_offset(*record, &offset)) {
        *ier = V4_UNEXPECTED_END;
        return;
    }
    int res = read_model_bytes_v4(offset, MODEL_RECORD_BYTES_V4, buffer);
    *ier = res == BLOCK_OK            ? V4_OK
           : res == BLOCK_END_OF_FILE ? V4_UNEXPECTED_END
                                      : V4_FILE_READ_ERROR;
}

void parse_pointer_record_v4(const unsigned char* record, int* count, int* ier)
{
    int length = be_int32_v4(record);
    *ier = V4_OK;
    if (length < 0) {
        *ier = V4_POINTER_NEGATIVE;
        return;
    }
    if (length % 4 != 0) {
        *ier = V4_POINTER_NOT_WORDS;
        return;
    }
    for (int w = 1; w < 20; ++w) {
        uint32_t word = static_cast<uint32_t>(be_int32_v4(record + 4 * w));
        if (word != 0x40404040u && word != 0u) {
            *ier = V4_POINTER_BAD_PAD;
            return;
        }
    }
    *count = length / MODEL_RECORD_BYTES_V4 + (length % MODEL_RECORD_BYTES_V4 != 0 ? 1 : 0);
}

int close_model_file_v4()
{
    if (!model_file) return V4_NO_FILE_OPEN;
    std::fclose(model_file);
    model_file = nullptr;
    for (int k = 1; k <= 3; ++k) free_block_v4(k);
    return 0;
}

void open_model_v4(const char* path, int* ier)
{
    *ier = open_model_file_v4(path) == 0 ? V4_OK : V4_FILE_NOT_OPENED;
}

// ---------------------------------------------------------------- structures and sections

namespace {

// From the record after a structure's identification record: steps over its
// sections up to its closing record.
void skip_other_structure(int* position, int* ier)
{
    unsigned char record[MODEL_RECORD_BYTES_V4];
    if (!read_next_record(position, 2, record, ier)) return;
    do {
        int count = 0;
        parse_pointer_record_v4(record, &count, ier);
        if (*ier != V4_OK) return;
        if (!read_next_record(position, static_cast<long long>(count) + 1, record, ier)) return;
    } while (!first_word_is_end(record));
}

} // namespace

void find_next_model_v4(int* position, int* ier)
{
    unsigned char record[MODEL_RECORD_BYTES_V4];
    for (;;) {
        if (!read_next_record(position, 1, record, ier)) return;
        if (first_word_is_end(record)) {
            *position -= 1;
            *ier = V4_NO_MORE_MODELS;
            return;
        }
        if (!read_next_record(position, 1, record, ier)) return;
        if (is_model_identification(record)) {
            *position -= 2;
            *ier = V4_OK;
            return;
        }
        skip_other_structure(position, ier);
        if (*ier != V4_OK) return;
    }
}

void skip_model_v4(int* position, int* ier)
{
    unsigned char record[MODEL_RECORD_BYTES_V4];
    *ier = V4_OK;
    if (!advance(position, 4)) {
        *ier = V4_UNEXPECTED_END;
        return;
    }
    for (int s = 0; s < 3; ++s) {
        read_model_record_v4(position, record, ier);
        if (*ier != V4_OK) return;
        int count = 0;
        parse_pointer_record_v4(record, &count, ier);
        if (*ier != V4_OK) return;
        if (!advance(position, static_cast<long long>(count) + 1)) {
            *ier = V4_UNEXPECTED_END;
            return;
        }
    }
}

void set_model_flavour_v4(int flavour)
{
    int previous = mainframe_model;
    if (debug_level == V4_DEBUG_ERRORS) {
        if (flavour == 0)
            print_debug_message(previous != 0 ? "Debug: Part is AIX but MVS was selected\n"
                                              : "Debug: Part is AIX and MVS was not selected\n");
        else
            print_debug_message(previous != 0 ? "Debug: Part is MVS and MVS was selected\n"
                                              : "Debug: Part is MVS and MVS was not selected\n");
    }
    mainframe_model = flavour;
}

namespace {

// Section 1 only: the title and identification records before the pointer
// record; position ends on the pointer record.
bool read_title_and_flavour(int* position, int* ier)
{
    unsigned char record[MODEL_RECORD_BYTES_V4];
    if (!read_next_record(position, 1, record, ier)) return false;
    char title[MODEL_RECORD_BYTES_V4 + 1];
    std::memcpy(title, record, MODEL_RECORD_BYTES_V4);
    title[MODEL_RECORD_BYTES_V4] = 0;
    set_model_title_v4(title);
    if (!read_next_record(position, 1, record, ier)) return false;
    if (std::memcmp(record, "CATIA   ", 8) == 0)
        set_model_flavour_v4(0);
    else if (be_uint16_v4(record) == 0xC3C1 && be_uint16_v4(record + 2) == 0xE3C9)
        set_model_flavour_v4(1);
    if (!advance(position, 2)) {
        *ier = V4_UNEXPECTED_END;
        return false;
    }
    return true;
}

// The pointer record at position and the section's block; the result of the load.
int load_section(int section, int* position, int* ier)
{
    unsigned char record[MODEL_RECORD_BYTES_V4];
    read_model_record_v4(position, record, ier);
    if (*ier != V4_OK) return *ier;
    int count = 0;
    parse_pointer_record_v4(record, &count, ier);
    if (*ier != V4_OK) return *ier;
    int res = load_block_v4(section, *position, count);
    if (!advance(position, count)) res = res == BLOCK_OK ? BLOCK_END_OF_FILE : res;
    return res;
}

void take_model_header()
{
    state.data_free_pointer = header_word(HEADER_DATA_FREE);
    state.index_free_pointer = header_word(HEADER_INDEX_FREE);
    state.index_count = state.index_free_pointer / UNITS_PER_ENTRY;
    state.background_plane = header_word(HEADER_PLANE_ENTRY);
    state.workspace_entry = header_word(HEADER_WORKSPACE);
    state.current_layer = header_word(HEADER_CURRENT_LAYER);
    state.curve_tolerance = read_header_double(HEADER_CURVE_TOLERANCE);
    state.point_tolerance = read_header_double(HEADER_POINT_TOLERANCE);
    state.unit_words[0] = header_word(HEADER_UNIT_HIGH);
    state.unit_words[1] = header_word(HEADER_UNIT_LOW);
    state.dimension = read_header_double(HEADER_DIMENSION);
}

void take_index_header()
{
    // The free pointer bounds every Index pointer and, through the entry
    // count, every walk: a header that claims more than the block holds
    // would let a looping ring run for billions of steps.
    clamp_free_pointer(&state.index_free_pointer, INDEX_BLOCK_V4);
    state.index_count = state.index_free_pointer / UNITS_PER_ENTRY;
    // The plane header word names the Index entry that holds the current plane.
    const int v = state.background_plane;
    unsigned char half[2];
    long long offset = (static_cast<long long>(v) - 1) * 8 + PLANE_ENTRY_FIELD;
    if (v >= 1 && offset <= INT_MAX - 2 &&
        get_block_bytes_v4(INDEX_BLOCK_V4, static_cast<int>(offset), 2, half) == BLOCK_OK)
        state.background_plane = be_int16_v4(half);
    else
        state.background_plane = 0;
}

} // namespace

void read_model_section_v4(const int* section, int* position, int* ier)
{
    const int s = *section;
    if (s < SECTION_MODEL || s > SECTION_INDEX) {
        *ier = V4_UNKNOWN_SECTION;
        return;
    }
    if (s == SECTION_MODEL) {
        if (!read_title_and_flavour(position, ier)) return;
    } else if (!advance(position, 1)) {
        *ier = V4_UNEXPECTED_END;
        return;
    }
    const int res = load_section(s, position, ier);
    if (*ier != V4_OK) return;
    if (s == SECTION_MODEL) {
        *ier = res == V4_BLOCK_NO_MEMORY ? V4_DATA_NOT_LOADED : res;
        if (*ier == V4_OK) take_model_header();
    } else if (s == SECTION_DATA) {
        *ier = (res == BLOCK_END_OF_FILE || res == V4_BLOCK_NO_MEMORY) ? V4_DATA_NOT_LOADED : res;
        // The free pointer bounds every Data pointer: it cannot lie beyond the block.
        if (*ier == V4_OK) clamp_free_pointer(&state.data_free_pointer, DATA_BLOCK_V4);
    } else {
        *ier = (res == BLOCK_END_OF_FILE || res == V4_BLOCK_NO_MEMORY) ? V4_INDEX_NOT_LOADED : res;
        if (*ier != V4_OK) return;
        take_index_header();
        if (!advance(position, 1)) *ier = V4_UNEXPECTED_END;
    }
}

// ---------------------------------------------------------------- blocks

void free_block_v4(int kind)
{
    if (!valid_kind(kind)) return;
    release_buffer(kind);
    blocks[kind].buffer = nullptr;
    blocks[kind].size = 0;
    ++blocks[kind].changes;
}

int load_block_v4(int kind, int pointer_record, int count)
{
    if (!valid_kind(kind) || count < 0) return BLOCK_READ_ERROR;
    if (blocks[kind].buffer) {
        if (debug_level == V4_DEBUG_BLOCKS)
            print_debug_message("Debug: %s block already exists\n", block_names[kind]);
        free_block_v4(kind);
    }
    if (!model_file) {
        if (debug_level == V4_DEBUG_ERRORS)
            print_error_message("Error: catia model file not opened\n");
        return V4_NO_FILE_OPEN;
    }
    const long long size = static_cast<long long>(count) * MODEL_RECORD_BYTES_V4;
    const long long start = static_cast<long long>(pointer_record) * MODEL_RECORD_BYTES_V4;
    if (size > INT_MAX || start > INT_MAX) {
        if (debug_level == V4_DEBUG_ERRORS)
            print_error_message("Error: failed to malloc memory for %s block\n", block_names[kind]);
        return V4_BLOCK_NO_MEMORY;
    }
    // A section longer than the rest of the file cannot load: refuse it before
    // allocating what the untrusted pointer record asks for.
    const long long fsize = file_size();
    if (fsize >= 0 && start + size > fsize) {
        if (debug_level == V4_DEBUG_ERRORS)
            print_error_message("Error: catia model end of file found\n");
        return BLOCK_END_OF_FILE;
    }
    // Mapping needs the whole section inside the file, which only a known size shows.
    unsigned char* mapped = fsize >= 0 ? map_block(kind, start, size) : nullptr;
    unsigned char* buffer = mapped ? mapped : heap_block(kind, size);
    if (!buffer) return V4_BLOCK_NO_MEMORY;
    if (debug_level == V4_DEBUG_BLOCKS) {
        print_debug_message("Debug: %s block malloc'ed %dK ", block_names[kind],
                            static_cast<int>(size / 1024));
        print_message_continuation(" read start %d, length %d\n", static_cast<int>(start),
                                   static_cast<int>(size));
    }
    int res = size > 0 && !mapped
                  ? read_model_bytes_v4(static_cast<int>(start), static_cast<int>(size), buffer)
                  : BLOCK_OK;
    blocks[kind].buffer = buffer;
    blocks[kind].size = static_cast<int>(size);
    ++blocks[kind].changes;
    return res;
}

int get_block_data_v4(int kind, int element_size, int index, int count, void* destination)
{
    if (!valid_kind(kind) || !blocks[kind].buffer) {
        report_absent_block(kind);
        return BLOCK_ABSENT;
    }
    if (!valid_element_size(element_size)) return BLOCK_OUTSIDE;
    const int n = blocks[kind].size / element_size;
    if (index >= 0 && count >= 0 && static_cast<long long>(index) + count - 1 < n) {
        if (count > 0)
            std::memcpy(destination,
                        blocks[kind].buffer + static_cast<size_t>(index) * element_size,
                        static_cast<size_t>(count) * element_size);
        return BLOCK_OK;
    }
    if (debug_level == V4_DEBUG_ERRORS && (index < 0 || index >= n))
        print_error_message("%s: Invalid index for %s block %d size %d\n",
                            index == n ? "Warning" : "Error", block_names[kind], index, count);
    return BLOCK_OUTSIDE;
}

int get_block_value_v4(int kind, int element_size, int index)
{
    if (!valid_kind(kind) || !blocks[kind].buffer) {
        report_absent_block(kind);
        return -1;
    }
    if (!valid_element_size(element_size)) return -1;
    const int n = blocks[kind].size / element_size;
    if (index < 0 || index >= n) {
        if (debug_level == V4_DEBUG_ERRORS)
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
        return BLOCK_OK;
    }
    int res = get_block_data_v4(kind, 1, byte_offset, length, destination);
    return res == BLOCK_OUTSIDE ? BYTES_OUTSIDE : res == BLOCK_ABSENT ? BYTES_ABSENT : res;
}

namespace {

// A write that starts at or after the end of the block (and ends at most 800
// bytes past it) grows the block by 800 bytes first. False when the growth
// failed; the block is then as it was.
bool grow_for_write(int kind, int element_size, int index, int count)
{
    const int n = blocks[kind].size / element_size;
    const long long end = static_cast<long long>(index) + count;
    if (!(index >= n && end >= n && end <= n + BLOCK_GROWTH_BYTES / element_size)) return true;
    if (debug_level == V4_DEBUG_BLOCKS)
        print_debug_message("Debug: %s block index %d or %d + %d are beyond bounds %d\n",
                            block_names[kind], index, index, count, n);
    const long long new_size = static_cast<long long>(n) * element_size + BLOCK_GROWTH_BYTES;
    unsigned char* grown =
        new_size <= INT_MAX ? resized_buffer(kind, static_cast<size_t>(new_size)) : nullptr;
    if (!grown) {
        print_error_message("Error: Failed to reallocate %s block to %d\n", block_names[kind],
                            static_cast<int>(new_size > INT_MAX ? INT_MAX : new_size));
        return false;
    }
    std::memset(grown + blocks[kind].size, 0, static_cast<size_t>(new_size - blocks[kind].size));
    blocks[kind].buffer = grown;
    blocks[kind].size = static_cast<int>(new_size);
    ++blocks[kind].changes;
    if (debug_level == V4_DEBUG_BLOCKS)
        print_debug_message("Debug: %s block realloc'ed max index %d in %dK\n", block_names[kind],
                            blocks[kind].size / element_size, blocks[kind].size / 1024);
    return true;
}

struct Block_Write {
    int kind, element_size, index, count;
    const int32_t* source;
    bool keeps_tables; // the write changes nothing a table is built from
};

int write_block(const Block_Write& w)
{
    if (!valid_element_size(w.element_size)) return BLOCK_OUTSIDE;
    if (!valid_kind(w.kind) || !blocks[w.kind].buffer ||
        !grow_for_write(w.kind, w.element_size, w.index, w.count)) {
        report_absent_block(w.kind);
        return BLOCK_ABSENT;
    }
    Model_Block_V4& b = blocks[w.kind];
    const int n = b.size / w.element_size;
    if (w.index < 0 || w.count < 0 || static_cast<long long>(w.index) + w.count > n) {
        if (debug_level == V4_DEBUG_ERRORS)
            print_error_message("Error: Invalid index for %s block %d %d %d\n", block_names[w.kind],
                                w.index, w.count, n);
        return BLOCK_OUTSIDE;
    }
    // The written pages hold what the file does not: they are never let go.
    block_maps[w.kind].written = true;
    unsigned char* dst = b.buffer + static_cast<size_t>(w.index) * w.element_size;
    for (int i = 0; i < w.count; ++i)
        std::memcpy(dst + i * w.element_size, &w.source[i], w.element_size);
    if (w.keeps_tables)
        ++index_type_rewrites_v4;
    else
        ++b.changes;
    if (debug_level == V4_DEBUG_BLOCKS)
        print_debug_message("Updated %s block %d %d %d\n", block_names[w.kind], w.index, w.count,
                            n);
    return BLOCK_OK;
}

} // namespace

int put_block_data_v4(int kind, int element_size, int index, int count, const int32_t* source)
{
    return write_block({kind, element_size, index, count, source, false});
}

int put_entry_type_bytes_v4(int e, int type, int secondary_type)
{
    const int32_t bytes[2] = {type, secondary_type};
    return write_block({INDEX_BLOCK_V4, 1, e + 4, 2, bytes, true});
}

void get_colour_mode_v4(const int*, int* mode, int*)
{
    *mode = get_block_value_v4(MODEL_BLOCK_V4, 1, HEADER_COLOUR_MODE) + 1;
}

void release_model_tables_v4(int* status)
{
    drop_model_tables_v4();
    *status = close_model_file_v4();
}

void drop_block_pages_v4()
{
    for (int k = 1; k <= 3; ++k) {
        const Block_Map& m = block_maps[k];
        if (m.base && !m.written) madvise(m.base, m.length, MADV_DONTNEED);
    }
}

bool map_model_blocks_v4(bool on)
{
    const bool was = map_blocks;
    map_blocks = on;
    return was;
}
