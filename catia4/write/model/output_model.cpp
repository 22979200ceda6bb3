/*
 * Sets up and releases catia_output_model, the one writer state that the open, the element writers
 * and the close share. init_model_catia must come first: it frees what an earlier model left, then
 * fills in the folder, environment, texts, counters and tables. open_model_streams_catia follows,
 * opening the streams and writing the master records from that state. free_model_state_catia gives
 * back the memory the state owns, both at the next init and after a good close.
 */
#include "catia4/write/model/output_model.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/master_records.h"
#include "catia4/write/model/temp_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "platform/windows/fs.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

Catia_Output_Model catia_output_model;

namespace {

constexpr int EBCDIC_FROM_ASCII = 1;
// Room a stream name needs beyond its folder: a separator, "T1" and six
// unique characters, and the terminator.
constexpr size_t STREAM_NAME_ROOM = 10;

// Capacity and last index of each list at the open: rows 0 to 3 start with
// their head (entry 0, value 0) in place, rows 4 to 7 empty.
struct List_Start {
    int capacity;
    int last;
};
constexpr List_Start list_starts[CATIA_ADDRESS_LISTS] = {{100, 0},  {1000, 0}, {100, 0}, {100, 0},
                                                         {100, -1}, {10, -1},  {10, -1}, {10, -1}};

const char* const release_mvs_v3 = "CATIA/MVS VERSION 3     RELEASE 2.1          ";
const char* const release_mvs = "CATIA SOLUTIONS V4      RELEASE 1.5 FR 4.1.5 ";
const char* const release_v3 = "  CATIA VERSION 3           RELEASE 2.1         ";
const char* const release_format = "CATIA SOLUTIONS V4      RELEASE %3s 4.%3s ";
const char* const default_release = "1.5";

// A variable's value when it is set and not empty.
const char* env_value(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// Copies the values into the state, as later environment calls may change the text getenv returns.
// The separate flag keeps a variable that is set but empty apart from one that is not set.
void read_environment(Catia_Write_Environment& env)
{
    auto text = [](const char* name, std::string& value, bool& set) {
        const char* v = std::getenv(name);
        set = v != nullptr;
        value = v != nullptr ? v : "";
    };
    text("KW_CATIA_EXPORT_HEADER", env.export_header, env.export_header_set);
    text("KW_CATIA_EXPORT_HDR", env.export_hdr, env.export_hdr_set);
    text("KW_INST", env.install_dir, env.install_dir_set);
    // Presence alone counts for these three: a variable set to 0 or to nothing still turns its
    // flag on.
    env.include_2dp = std::getenv("KW_INCLUDE_2DP") != nullptr;
    env.dont_include_2dp = std::getenv("KW_DONT_INCLUDE_2DP") != nullptr;
    env.dont_copy_dim_std = std::getenv("KW_DONT_COPY_DIM_STD") != nullptr;
}

// KWC_TEMP_DIR, else TEMP, else the host's temporary folder; 203 when the
// names would not fit a path.
int name_temp_dir(Catia_Output_Model& m)
{
    const char* dir = env_value("KWC_TEMP_DIR");
    if (dir == nullptr) dir = env_value("TEMP");
    if (dir == nullptr) dir = PLATFORM_DEFAULT_TEMP_DIR;
    // The room includes the terminator, so with a PATH_MAX of 4096 a folder name of 4086
    // characters just passes. Whether the folder exists is not tested here.
    if (std::strlen(dir) + STREAM_NAME_ROOM > PATH_MAX) return CATIA_INIT_NO_NAME;
    m.temp_dir = dir;
    print_info_message("Using temporary directory : %s\n", dir);
    return CATIA_OK;
}

int set_texts(Catia_Output_Model& m)
{
    std::memcpy(m.flavour_marker, m.mainframe ? "DATA" : "ASCI", 4);
    std::memcpy(m.blank_pair, "  ", 2);
    if (convert_ebcdic_ascii(m.flavour_marker, 4, EBCDIC_FROM_ASCII) != 0 ||
        convert_ebcdic_ascii(m.blank_pair, 2, EBCDIC_FROM_ASCII) != 0)
        return CATIA_INIT_TEXT;
    std::time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    format_date_stamp_catia(local, m.date_stamp_plain);
    // The stamp is kept twice, as plain text with a terminator and as 14 converted bytes without
    // one.
    std::memcpy(m.date_stamp, m.date_stamp_plain, CATIA_DATE_STAMP_BYTES);
    if (convert_ebcdic_ascii(m.date_stamp, CATIA_DATE_STAMP_BYTES, EBCDIC_FROM_ASCII) != 0)
        return CATIA_INIT_TEXT;
    const Catia_Write_Settings& s = catia_write_settings;
    const bool v3 = s.catia_v3_model != 0;
    char text[CATIA_RELEASE_TEXT_BYTES + 1];
    if (m.mainframe)
        std::snprintf(text, sizeof text, "%s", v3 ? release_mvs_v3 : release_mvs);
    else if (v3)
        std::snprintf(text, sizeof text, "%s", release_v3);
    else {
        // A version that is not exactly 3 characters long gives way to the default. The text is
        // used twice: "1.5" yields "RELEASE 1.5 4.1.5 ".
        const char* version = s.version.size() == 3 ? s.version.c_str() : default_release;
        std::snprintf(text, sizeof text, release_format, version, version);
    }
    // Blank-padded to its full width and, unlike the flavour marker and the date stamp, left
    // unconverted here.
    std::memset(m.release_text, ' ', CATIA_RELEASE_TEXT_BYTES);
    std::memcpy(m.release_text, text, std::strlen(text));
    m.release_text[CATIA_RELEASE_TEXT_BYTES] = '\0';
    return CATIA_OK;
}

void set_counters(Catia_Output_Model& m, double unit_factor, double model_dimension)
{
    m.unit_factor = unit_factor;
    m.model_dimension = model_dimension;
    m.real_one = 1.0;
    m.constant_34 = 34;
    // Both counters are doubleword addresses that start at 1, which leaves 0 free to mean "none",
    // as in ira and misc1_address below.
    m.t3_counter = 1;
    m.t5_counter = 1;
    m.record_number = 4;
    m.full = CATIA_NOT_FULL;
    for (int& k : m.kind_counters) k = 1;
    m.kind_counters[CATIA_AXIS] = 2; // the master axis system *AXS1
    m.kind_counters[CATIA_SETS] = 2; // the master set *SET1
    m.current_layer = 0;
    m.current_colour = 0;
    m.current_show = 1;
    m.current_pick = 1;
    m.current_thickness = 2;
    m.current_line_type = 0;
    m.current_line_type_line = 0;
    m.pending_name[0] = '\0';
    m.pending_name_length = 0;
    m.pending_axis_name.clear();
    std::memset(m.ira, 0, sizeof m.ira);
    m.misc1_address = 0;
    m.view_list_position = 0;
    m.active_standard = -1;
    m.current_view_number = 1;
    m.current_view_entry = 0;
    m.current_view_element = 0;
    m.current_draft = 0;
    m.last_view_number = 0;
    for (std::string& path : m.stream_paths) path.clear();
}

int allocate_tables(Catia_Output_Model& m)
{
    m.view_table = static_cast<Catia_View_Pair*>(
        catia_calloc(CATIA_VIEW_TABLE_START_PAIRS, sizeof(Catia_View_Pair)));
    // What was allocated before a failure stays in the state, where the next
    // free_model_state_catia finds it.
    if (m.view_table == nullptr) return CATIA_INIT_NO_MEMORY;
    m.view_capacity = CATIA_VIEW_TABLE_START_PAIRS;
    m.view_pairs = 0;
    for (int row = 0; row < CATIA_ADDRESS_LISTS; ++row) {
        Catia_Address_List& list = m.lists[row];
        list = Catia_Address_List{};
        list.entries =
            static_cast<int32_t*>(catia_calloc(list_starts[row].capacity, sizeof(int32_t)));
        if (list.entries == nullptr) return CATIA_INIT_NO_MEMORY;
        list.capacity = list_starts[row].capacity;
        // In rows 0 to 3 the zero from catia_calloc already is the head's value, so nothing more
        // needs storing.
        list.last = list_starts[row].last;
    }
    return CATIA_OK;
}

} // namespace

// The limits are the largest 24-bit and 32-bit values, 2^24 - 1 and 2^32 - 1. The texts are
// literals, so the caller must not free them.
const char* catia_full_message(Catia_Full_Section section)
{
    switch (section) {
    case CATIA_INDEX_FULL:
        return "CATIA model full - its Index cannot pass 16777215 doublewords, the most a 24-bit "
               "ring pointer addresses\n";
    case CATIA_DATA_FULL:
        return "CATIA model full - its Data section cannot pass 4294967295 bytes, the most its "
               "32-bit length holds\n";
    case CATIA_NOT_FULL: break;
    }
    return "";
}

// Two-digit year, day of the year from 1, then the time, with no separator between day and hour.
// tm_year 105, tm_yday 41 and 09:03:07 give "05.04209.03.07".
void format_date_stamp_catia(const struct tm& time, char stamp[CATIA_DATE_STAMP_BYTES + 1])
{
    // Room for any int the fields might hold; a real time fills exactly 14.
    char text[64] = {};
    std::snprintf(text, sizeof text, "%02d.%03d%02d.%02d.%02d", (time.tm_year + 1900) % 100,
                  time.tm_yday + 1, time.tm_hour, time.tm_min, time.tm_sec);
    std::memcpy(stamp, text, CATIA_DATE_STAMP_BYTES);
    stamp[CATIA_DATE_STAMP_BYTES] = '\0';
}

int init_model_catia(double unit_factor, double model_dimension)
{
    static uint32_t models_opened = 0;
    Catia_Output_Model& m = catia_output_model;
    // Counted before any step can fail, so a failed init uses up a number too.
    m.model_serial = ++models_opened;
    // Has to come before allocate_tables, which overwrites the table pointers without freeing
    // them.
    free_model_state_catia();
    int status = name_temp_dir(m);
    if (status != CATIA_OK) return status;
    read_environment(m.environment);
    take_catia_write_debug_level();
    m.mainframe = mainframe_model != 0;
    status = set_texts(m);
    if (status != CATIA_OK) return status;
    set_counters(m, unit_factor, model_dimension);
    return allocate_tables(m);
}

int open_model_streams_catia()
{
    const int status = open_temp_streams_catia();
    if (status != CATIA_OK) return status;
    return write_master_records_catia(catia_stream(CATIA_T3), catia_stream(CATIA_T5));
}

// Can be called repeatedly, since the pointers are nulled and freeing null does nothing. Counters,
// texts and the model file pointer are left alone; the file must be closed separately.
void free_model_state_catia()
{
    Catia_Output_Model& m = catia_output_model;
    for (std::string& path : m.stream_paths) path.clear();
    std::free(m.view_table);
    m.view_table = nullptr;
    m.view_pairs = m.view_capacity = 0;
    for (Catia_Address_List& list : m.lists) {
        std::free(list.entries);
        list = Catia_Address_List{};
    }
    std::free(m.master_work_space);
    m.master_work_space = nullptr;
    m.master_work_space_bytes = 0;
    m.draft_names.clear();
    m.draw_symbol_addresses.clear();
}

int add_view_pair_catia(int32_t data_address, int32_t view_number)
{
    Catia_Output_Model& m = catia_output_model;
    // Also true for a released table, where both are 0; the realloc of a null pointer then makes
    // the first table.
    if (m.view_pairs == m.view_capacity) {
        // Drawings with more views than the first room are common enough; the
        // table grows rather than being written past its end.
        const int capacity =
            m.view_capacity > 0 ? 2 * m.view_capacity : CATIA_VIEW_TABLE_START_PAIRS;
        // The result goes to its own pointer, so a failure leaves the old table and its capacity
        // valid and still owned by the state.
        void* grown = catia_realloc(m.view_table, sizeof(Catia_View_Pair) * capacity);
        if (grown == nullptr) return CATIA_APPEND_FAILED;
        m.view_table = static_cast<Catia_View_Pair*>(grown);
        m.view_capacity = capacity;
    }
    // Pairs keep the order in which they were added, and duplicates are not looked for.
    m.view_table[m.view_pairs++] = {data_address, view_number};
    return CATIA_OK;
}
