// The open sequence of the emulated programming interface, run against the model file.
#include "catia4/read/model/open_sequence.h"

#include <cstring>

#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A failed section read leaves blocks of two different models, or none, behind:
// drop them all so that no query answers from a stale block, and make the next
// load of any model start from its recorded start.
void discard_loaded_model()
{
    for (int k = 1; k <= 3; ++k) free_block_v4(k);
    const int none = 0;
    set_current_model_v4(&none);
    set_record_position_v4(&none);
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
    const int mode = 0, model = 0;
    read_model_blocks_v4(&model, &mode, path, status);
}

void read_model_blocks_v4(const int* model_number, const int* mode, const char* path, int* ier)
{
    *ier = 0;
    const int m = *model_number;
    int c;
    get_current_model_v4(&c);
    if (*mode == 0) {
        open_model_v4(path, ier);
        return;
    }
    if (*mode == 2) {
        if (c != m) {
            *ier = 21994;
            return;
        }
        int position;
        get_record_position_v4(&position);
        for (int section = 2; section <= 3 && *ier == 0; ++section)
            read_model_section_v4(&section, &position, ier);
        set_record_position_v4(&position);
        if (*ier != 0) discard_loaded_model();
        return;
    }
    if (*mode != 1) {
        *ier = 31994;
        return;
    }
    if (c == m) {
        *ier = 11994;
        return;
    }
    if (m < 1) {
        *ier = 217;
        return;
    }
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
    if (from < m && known != 0) {
        position = known;
    } else if (from < m) {
        int scan = position;
        find_next_model_v4(&scan, ier);
        for (int k = from + 1; *ier == 0 && k <= m - 1; ++k) {
            set_model_start_record_v4(k - 1, &scan);
            skip_model_v4(&scan, ier);
            if (*ier == 0) find_next_model_v4(&scan, ier);
        }
        // A failed scan keeps the position of the model that stays loaded, so
        // that a later scan does not start in the middle of another structure.
        if (*ier != 0) return;
        position = scan;
    } else {
        position = known;
    }
    set_model_start_record_v4(m - 1, &position);
    const int section = 1;
    read_model_section_v4(&section, &position, ier);
    set_record_position_v4(&position);
    if (*ier != 0) discard_loaded_model();
}

void load_model_v4(const int* model_number, const char* path, char* title, int*, int*, int* ier)
{
    *ier = 0;
    const int m = *model_number;
    if (m < 0) {
        *ier = 220;
        return;
    }
    int c;
    get_current_model_v4(&c);
    if (c != m) {
        for (int mode = 1; mode <= 2; ++mode) {
            read_model_blocks_v4(model_number, &mode, path, ier);
            if (*ier != 0) return;
            set_current_model_v4(&m);
        }
    }
    if (title) get_model_title_v4(title);
}

void get_model_unit_words_v4(const int* model_number, int words[2], int* ier)
{
    load_model_v4(model_number, nullptr, nullptr, nullptr, nullptr, ier);
    if (*ier != 0) return;
    // Kept in native order as [0] = byte 1212, [1] = byte 1208; handed out in file order.
    int w1212, w1208;
    get_unit_words_v4(0, &w1212);
    get_unit_words_v4(1, &w1208);
    words[0] = static_cast<int>(swap_bytes4(static_cast<uint32_t>(w1208)));
    words[1] = static_cast<int>(swap_bytes4(static_cast<uint32_t>(w1212)));
}

int open_model_sequence_v4(const char* kind, char* title, const char* path, const int* model_number)
{
    int status = 0;
    read_warning_count = 0;
    init_interface_stub();
    logon_stub("", "", "", "", "", &status);
    if (debug_level == 9) print_screen_message("ddname : %s\n", path ? path : "");
    int out1 = 0, out2 = 0;
    allocate_model_stub(kind, path, &out1, &out2, &status);

    char buffer[81];
    size_t n = title ? strnlen(title, 80) : 0;
    if (n) std::memcpy(buffer, title, n);
    std::memset(buffer + n, ' ', 80 - n);
    buffer[80] = 0;
    if (debug_level == 9) {
        print_screen_message("title  : \"%s\"\n", title ? title : "");
        print_screen_message("titl   : \"%s\"\n", buffer);
    }

    int ignored = 0;
    open_model_interface_v4(path, &ignored, &ignored, &ignored, &status);
    if (status != 0) {
        trace_cat_error(&status);
        print_screen_message("  Cannot open specified model - check title\n");
        print_screen_message("  %s\n", title ? title : "");
    } else {
        if (debug_level == 21)
            print_info_message("INFO: Attempting read with lindex %d ldata %d \n", 0, 0);
        load_model_v4(model_number, path, buffer, &ignored, &ignored, &status);
        if (status != 0) {
            trace_cat_error(&status);
            print_error_message("ERROR: Reading the model file\n");
            run_status.read_status = 1;
        } else {
            int words[2];
            int ier = 0;
            get_model_unit_words_v4(model_number, words, &ier);
            if (ier == 0) {
                unsigned char bytes[8];
                std::memcpy(bytes, words, 8);
                units_factor =
                    mainframe_model == 1 ? ibm_to_ieee_double(bytes) : read_be_double(bytes);
            }
            // The title buffer is blank-padded to 80 characters.
            size_t t = strnlen(buffer, 80);
            std::memset(buffer + t, ' ', 80 - t);
            buffer[80] = 0;
        }
    }
    if (title) {
        std::memcpy(title, buffer, 80);
        title[80] = 0;
    }
    return status;
}
