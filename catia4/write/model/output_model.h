// The CATIA V4 model being written: one process-wide writer state,
// Catia_Output_Model, beside five temporary record streams (T1..T5) that the
// close joins into the model file.
//
// Units: every multi-byte value in a stream is big-endian. A doubleword is 8
// bytes, a word 4. An address is the 1-based position of a record in its
// stream counted in doublewords (address a starts at byte 8(a-1)); a word
// address is the 1-based position of a 4-byte word (the first word of the
// record at address a has word address 2a-1). A block is 80 bytes.
//
// Streams: T3 holds the Data records, T5 the Index entries, appended back to
// back while the model is written; T1, T2 and T4 receive the header cards and
// the two section heads at the close. T6 is a scratch copy of T5, made only
// when a writer asks for it (open_scratch_stream_catia).
//
// An element is named by the address of its Data record in T3 (its element
// number). A Data record's word 0 holds the T5 address of its own Index entry;
// an Index entry's bytes 20-23 hold its Data record's T3 address. A writer
// builds both first (word 0 = the T5 counter, entry bytes 20-23 = the T3
// counter), then appends the record to T3 and the entry to T5, in that order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum Catia_Stream {
    CATIA_T1 = 0,
    CATIA_T2 = 1,
    CATIA_T3 = 2,
    CATIA_T4 = 3,
    CATIA_T5 = 4,
    CATIA_STREAMS = 5,
    CATIA_T6 = 5, // the scratch copy of T5: a name only
    CATIA_STREAM_NAMES = 6
};

// The element kinds that the writers count and number (identifier prefixes in
// brackets where they differ from the kind's own).
enum Catia_Element_Kind {
    CATIA_POINTS = 0,
    CATIA_LINES,
    CATIA_CURVES,
    CATIA_PLANES,
    CATIA_SURFACES,
    CATIA_FACES,
    CATIA_EDGES,
    CATIA_SKIN,
    CATIA_VOLUMES,
    CATIA_SOLIDS,
    CATIA_DETAILS,
    CATIA_DITTOS,
    CATIA_AXIS,
    CATIA_DRAFTS,
    CATIA_VIEWS,
    CATIA_SETS,
    CATIA_CST,     // "*CST"
    CATIA_SYMBOLS, // "SYM "
    CATIA_ELEMENT_KINDS
};

// Slots of the IRA table: the Index entry addresses of the master records.
enum Catia_Ira_Slot {
    CATIA_IRA_ROOT = 0,
    CATIA_IRA_MISC1 = 1,
    CATIA_IRA_MASTER_WORK_SPACE = 2,
    CATIA_IRA_DRAFT = 3,
    CATIA_IRA_VIEW = 4,
    CATIA_IRA_SET = 5,
    CATIA_IRA_AXIS = 6,
    CATIA_IRA_MISC2 = 7,
    CATIA_IRA_DISPLAY = 8,
    CATIA_IRA_SOLIDE_CHAIN = 9, // the solide chain header, written by the element writers
    CATIA_IRA_SLOTS = 10
};

// The eight element address lists (rows). Each holds T5 addresses of Index
// entries whose rings the close links (address_lists.h).
enum Catia_List_Row {
    CATIA_LIST_MASTER_WORK_SPACE = 0,
    CATIA_LIST_SET = 1,
    CATIA_LIST_ROOT = 2,
    CATIA_LIST_DRAFTS = 3,
    CATIA_LIST_SOLIDE = 4,
    CATIA_LIST_DRAW_SYMBOLS = 5,
    CATIA_LIST_STANDARDS = 6,
    CATIA_LIST_TYPE45 = 7,
    CATIA_ADDRESS_LISTS = 8
};
struct Catia_Address_List {
    int32_t* entries = nullptr; // T5 addresses; a negative one starts a new ring
    int capacity = 0;
    int last = -1;        // index of the last entry, -1 when empty
    int next_to_link = 0; // first entry whose ring pointers are not yet patched
    // The ring around next_to_link as last worked out, so that each ring is
    // scanned once per pass; valid while the list's last index is ring_for_last.
    int ring_first = 0;
    int ring_last = -1;
    int ring_for_last = -2;
};

// A pair of the view table: a view's Data record address and its view number.
struct Catia_View_Pair {
    int32_t data_address;
    int32_t view_number;
};

// A start part Index entry address and the address its copy took.
struct Catia_Address_Pair {
    int32_t start_part;
    int32_t copy;
};

// The environment the writer reads, once per model (init_model_catia).
struct Catia_Write_Environment {
    std::string export_header; // KW_CATIA_EXPORT_HEADER, empty when unset
    std::string export_hdr;    // KW_CATIA_EXPORT_HDR
    std::string install_dir;   // KW_INST
    bool export_header_set = false;
    bool export_hdr_set = false;
    bool install_dir_set = false;
    bool include_2dp = false;       // KW_INCLUDE_2DP set
    bool dont_include_2dp = false;  // KW_DONT_INCLUDE_2DP set
    bool dont_copy_dim_std = false; // KW_DONT_COPY_DIM_STD set
};

// A section of the model that cannot take a record more: the Index, whose
// addresses must fit the 24-bit ring pointers, or the Data section, whose
// length in bytes must fit its 32-bit head word. The model can then not hold
// what is asked of it, whatever room the disk has.
enum Catia_Full_Section { CATIA_NOT_FULL = 0, CATIA_INDEX_FULL = 1, CATIA_DATA_FULL = 2 };
constexpr int64_t CATIA_MAX_INDEX_COUNTER = 0xFFFFFF;        // doublewords of the Index
constexpr int64_t CATIA_MAX_DATA_COUNTER = 0xFFFFFFFFLL / 8; // doublewords of the Data

constexpr int CATIA_TITLE_BYTES = 80;
constexpr int CATIA_DATE_STAMP_BYTES = 14;
constexpr int CATIA_RELEASE_TEXT_BYTES = 48;
constexpr int CATIA_USER_NAME_BYTES = 8;
constexpr int CATIA_PENDING_NAME_BYTES = 80;
constexpr int CATIA_VIEW_TABLE_START_PAIRS = 256;

struct Catia_Output_Model {
    // ---- set by the driver's open step before init_model_catia; kept by it
    FILE* model_file = nullptr;                             // the output file, closed by the close
    char user_name[CATIA_USER_NAME_BYTES + 1] = "        "; // blank-padded ("catia")
    double view_zoom = 0.0;                                 // Z of the default view
    double view_centre[3] = {0.0, 0.0, 0.0};                // its centre

    // ---- names and streams
    std::string temp_dir;
    std::string stream_paths[CATIA_STREAM_NAMES]; // empty until the stream is created
    FILE* streams[CATIA_STREAMS] = {};
    bool mainframe = false; // the flavour of this model, from mainframe_model ("mvs") at init
    Catia_Write_Environment environment;

    // ---- counters
    // Which model this is: a number no earlier model of the run had, so that
    // tables kept per model (the face writer's written curves) know when to
    // empty themselves.
    uint32_t model_serial = 0;
    int32_t t3_counter = 1;                      // address of the next Data record appended to T3
    int32_t t5_counter = 1;                      // address of the next Index entry appended to T5
    int32_t record_number = 4;                   // number of the next numbered Data record (word 3)
    Catia_Full_Section full = CATIA_NOT_FULL;    // the section that refused a record, if any
    int kind_counters[CATIA_ELEMENT_KINDS] = {}; // next number of each kind; count = value - 1

    // ---- current element state
    int current_layer = 0;
    int current_colour = 0;
    int current_show = 1;
    int current_pick = 1;
    // The display codes of new 2D drafting entries: thickness code (byte 14),
    // line type of circles and conics and of lines (byte 15 = value x 16).
    int current_thickness = 2;
    int current_line_type = 0;
    int current_line_type_line = 0;
    char pending_name[CATIA_PENDING_NAME_BYTES + 1] = ""; // identifier for the next element
    int pending_name_length = 0;
    std::string pending_axis_name; // set by the axis writer while it writes an axis system

    // ---- master records
    int32_t ira[CATIA_IRA_SLOTS] = {};
    int32_t misc1_address = 0;                  // T3 address of the misc 1 Data record
    unsigned char* master_work_space = nullptr; // its Data record, appended at the close
    int master_work_space_bytes = 0;
    int view_list_position = 0; // byte of the view list in that record, 0 when not known
    int active_standard = -1;   // new address of the active standard, -1 when none
    std::vector<Catia_Address_Pair> draw_symbol_addresses; // draw-symbol ring members copied
    std::vector<std::string> draft_names; // names of the drafts met in a start part

    // ---- views
    Catia_View_Pair* view_table = nullptr;
    int view_pairs = 0;
    int view_capacity = 0;
    int current_view_number = 1;
    int32_t current_view_entry = 0;   // T5 address of the current view's entry
    int32_t current_view_element = 0; // T3 address of the current view's Data record
    int32_t current_draft = 0;        // T5 address of the last draft made without a start part
    int last_view_number = 0;         // record number of the last view element written

    // ---- model values
    double unit_factor = 1.0;     // millimetres per model unit (u)
    double model_dimension = 0.0; // D, in model units
    double real_one = 1.0;
    int constant_34 = 34;

    // ---- element address lists
    Catia_Address_List lists[CATIA_ADDRESS_LISTS];

    // ---- texts
    unsigned char flavour_marker[4] = {};                  // "DATA" or "ASCI", EBCDIC
    unsigned char blank_pair[2] = {};                      // two blanks, EBCDIC
    unsigned char date_stamp[CATIA_DATE_STAMP_BYTES] = {}; // EBCDIC
    char date_stamp_plain[CATIA_DATE_STAMP_BYTES + 1] = "";
    char release_text[CATIA_RELEASE_TEXT_BYTES + 1] = ""; // ASCII, blank-padded
    unsigned char title[CATIA_TITLE_BYTES] = {};          // EBCDIC, set at the close
};

extern Catia_Output_Model catia_output_model;

// Names the temporary folder, reads the writer's environment, and gives the
// state its start values for a model of unit factor u (millimetres per model
// unit) and model dimension D (model units). Logs "Using temporary directory
// : %s\n". Frees what a previous model left in the state. Returns 0, 201
// (text conversion), 202 (out of memory) or 203 (no temporary folder).
int init_model_catia(double unit_factor, double model_dimension);

// Creates T1 to T5 (status 311 to 315 for the first that fails), then writes
// the master records (their status, master_records.h).
int open_model_streams_catia();

// Releases the names, the view table, the lists, the held master work space
// record and the start part tables. Streams are left as they are.
void free_model_state_catia();

// Appends the pair (view Data record address, view number) to the view table,
// growing it when full. 0, or 4 when it cannot grow.
int add_view_pair_catia(int32_t data_address, int32_t view_number);

// The message that names the limit a full section met, ending in a line end;
// "" for CATIA_NOT_FULL.
const char* catia_full_message(Catia_Full_Section section);

// The date stamp "%02d.%03d%02d.%02d.%02d" of a local time: the year's last
// two digits, the day of the year from 1, hour, minute and second (14
// characters and a terminator).
void format_date_stamp_catia(const struct tm& time, char stamp[CATIA_DATE_STAMP_BYTES + 1]);

// The stream and path of a temporary stream of the state.
inline FILE* catia_stream(Catia_Stream s)
{
    return catia_output_model.streams[s];
}
inline const char* catia_stream_path(Catia_Stream s)
{
    return catia_output_model.stream_paths[s].c_str();
}
