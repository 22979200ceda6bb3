// The open sequence of the emulated programming interface, run against the model file.
#include "catia4/read/model/open_sequence.h"

#include <cstring>

#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/reader_codes.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Modes of read_model_blocks_v4.
enum { MODE_OPEN = 0, MODE_MODEL_SECTION = 1, MODE_DATA_AND_INDEX = 2 };
enum { SECTION_MODEL = 1, SECTION_DATA = 2, SECTION_INDEX = 3 };
constexpr int TITLE_CHARACTERS = 80;

// A failed section read leaves blocks of two different models, or none, behind:
// drop them all so that no query answers from a stale block, and make the next
// load of any model start from its recorded start.
void discard_loaded_model()
{
    for (int k = 1; k <= 3; ++k) free_block_v4(k);
    drop_model_tables_v4();
    const int none = 0;
    set_current_model_v4(&none);
    set_record_position_v4(&none);
}

// The record before the title of model m, from the current model c and the
// recorded starts; ier set when the scan fails.
int locate_model(int c, int m, int* ier)
{
    int position;
    get_record_position_v4(&position);
    int known = 0;
    get_model_start_record_v4(m - 1, &known); // unchanged (0) beyond the recorded slots
    int from = c;
    if (c > m && m > MODEL_START_SLOTS_V4) {
        // Its start was passed but not kept: scan again from the file's start.
        from = 0;
        position = 0;
    }
    if (from >= m || known != 0) return known;
    int scan = position;
    find_next_model_v4(&scan, ier);
    for (int k = from + 1; *ier == V4_OK && k <= m - 1; ++k) {
        set_model_start_record_v4(k - 1, &scan);
        skip_model_v4(&scan, ier);
        if (*ier == V4_OK) find_next_model_v4(&scan, ier);
    }
    return scan;
}

void read_model_section(int m, int* ier)
{
    int c;
    get_current_model_v4(&c);
    if (c == m) {
        *ier = V4_MODEL_ALREADY_CURRENT;
        return;
    }
    if (m < 1) {
        *ier = V4_NO_MORE_MODELS;
        return;
    }
    int position = locate_model(c, m, ier);
    // A failed scan keeps the position of the model that stays loaded, so
    // that a later scan does not start in the middle of another structure.
    if (*ier != V4_OK) return;
    set_model_start_record_v4(m - 1, &position);
    const int section = SECTION_MODEL;
    read_model_section_v4(&section, &position, ier);
    set_record_position_v4(&position);
    if (*ier != V4_OK) discard_loaded_model();
}

void read_data_and_index(int m, int* ier)
{
    int c;
    get_current_model_v4(&c);
    if (c != m) {
        *ier = V4_MODEL_NOT_CURRENT;
        return;
    }
    int position;
    get_record_position_v4(&position);
    for (int section = SECTION_DATA; section <= SECTION_INDEX && *ier == V4_OK; ++section)
        read_model_section_v4(&section, &position, ier);
    set_record_position_v4(&position);
    if (*ier != V4_OK) discard_loaded_model();
}

} // namespace

void init_interface_stub() {}

void logon_stub(const char*, const char*, const char*, const char*, const char*, int* status)
{
    *status = 0;
}

void allocate_model_stub(const char*, const char*, int*, int*, int* status)
{
    *status = 0;
}

void open_model_interface_v4(const char* path, int*, int*, int*, int* status)
{
    const int mode = MODE_OPEN, model = 0;
    read_model_blocks_v4(&model, &mode, path, status);
}

void read_model_blocks_v4(const int* model_number, const int* mode, const char* path, int* ier)
{
    *ier = V4_OK;
    switch (*mode) {
    case MODE_OPEN: open_model_v4(path, ier); return;
    case MODE_MODEL_SECTION: read_model_section(*model_number, ier); return;
    case MODE_DATA_AND_INDEX: read_data_and_index(*model_number, ier); return;
    default: *ier = V4_UNKNOWN_MODE; return;
    }
}

void load_model_v4(const int* model_number, const char* path, char* title, int*, int*, int* ier)
{
    *ier = V4_OK;
    const int m = *model_number;
    if (m < 0) {
        *ier = V4_NEGATIVE_MODEL;
        return;
    }
    int c;
    get_current_model_v4(&c);
    if (c != m) {
        // The tables built from the model in memory belong to it alone.
        drop_model_tables_v4();
        for (int mode = MODE_MODEL_SECTION; mode <= MODE_DATA_AND_INDEX; ++mode) {
            read_model_blocks_v4(model_number, &mode, path, ier);
            if (*ier != V4_OK) return;
            set_current_model_v4(&m);
        }
    }
    if (title) get_model_title_v4(title);
}

void get_model_unit_words_v4(const int* model_number, int words[2], int* ier)
{
    load_model_v4(model_number, nullptr, nullptr, nullptr, nullptr, ier);
    if (*ier != V4_OK) return;
    // Kept in native order as [0] = byte 1212, [1] = byte 1208; handed out in file order.
    int w1212, w1208;
    get_unit_words_v4(0, &w1212);
    get_unit_words_v4(1, &w1208);
    words[0] = static_cast<int>(swap_bytes4(static_cast<uint32_t>(w1208)));
    words[1] = static_cast<int>(swap_bytes4(static_cast<uint32_t>(w1212)));
}

namespace {

// The caller's title up to its terminator, blank-padded to 80 characters.
void padded_title(const char* title, char buffer[TITLE_CHARACTERS + 1])
{
    size_t n = title ? strnlen(title, TITLE_CHARACTERS) : 0;
    if (n) std::memcpy(buffer, title, n);
    std::memset(buffer + n, ' ', TITLE_CHARACTERS - n);
    buffer[TITLE_CHARACTERS] = 0;
}

// The read step: the model and its unit; the status.
int read_model(const char* path, const int* model_number, char buffer[TITLE_CHARACTERS + 1])
{
    int ignored = 0, status = 0;
    if (debug_level == V4_DEBUG_READ_INFO)
        print_info_message("INFO: Attempting read with lindex %d ldata %d \n", 0, 0);
    load_model_v4(model_number, path, buffer, &ignored, &ignored, &status);
    if (status != V4_OK) {
        trace_cat_error(&status);
        print_error_message("ERROR: Reading the model file\n");
        run_status.read_status = 1;
        return status;
    }
    int words[2];
    int ier = 0;
    get_model_unit_words_v4(model_number, words, &ier);
    if (ier == V4_OK) {
        unsigned char bytes[8];
        std::memcpy(bytes, words, 8);
        units_factor = input_units_factor(mainframe_model == 1 ? ibm_to_ieee_double(bytes)
                                                               : read_be_double(bytes));
    }
    // The title buffer is blank-padded to 80 characters.
    size_t t = strnlen(buffer, TITLE_CHARACTERS);
    std::memset(buffer + t, ' ', TITLE_CHARACTERS - t);
    buffer[TITLE_CHARACTERS] = 0;
    return status;
}

} // namespace

int open_model_sequence_v4(const char* kind, char* title, const char* path, const int* model_number)
{
    int status = 0;
    read_warning_count = 0;
    init_interface_stub();
    logon_stub("", "", "", "", "", &status);
    if (debug_level == V4_DEBUG_OPEN) print_screen_message("ddname : %s\n", path ? path : "");
    int out1 = 0, out2 = 0;
    allocate_model_stub(kind, path, &out1, &out2, &status);

    char buffer[TITLE_CHARACTERS + 1];
    padded_title(title, buffer);
    if (debug_level == V4_DEBUG_OPEN) {
        print_screen_message("title  : \"%s\"\n", title ? title : "");
        print_screen_message("titl   : \"%s\"\n", buffer);
    }

    int ignored = 0;
    open_model_interface_v4(path, &ignored, &ignored, &ignored, &status);
    if (status != V4_OK) {
        trace_cat_error(&status);
        print_screen_message("  Cannot open specified model - check title\n");
        print_screen_message("  %s\n", title ? title : "");
    } else {
        status = read_model(path, model_number, buffer);
    }
    if (title) {
        std::memcpy(title, buffer, TITLE_CHARACTERS);
        title[TITLE_CHARACTERS] = 0;
    }
    return status;
}
