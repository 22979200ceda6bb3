// The read driver's entry points.
#include "catia4/read/driver/read_driver.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "catia4/read/appearance/layer_filter.h"
#include "catia4/read/appearance/model_attributes.h"
#include "catia4/read/driver/entity_dispatch.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/open_sequence.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/solid_phases.h"
#include "catia4/read/walk/entity_count.h"
#include "catia4/read/walk/walk_table.h"
#include "gco/attributes/file_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "geometry/face_split/degenerate_brep.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/paths.h"
#include "runtime/settings.h"

// ---------------------------------------------------------------- identification

namespace {

// Where the file signatures lie.
enum { LENGTH_WORD = 32, ASSEMBLY_BASE = 56, SESSION_SPOOL = 136, SESSION_MODSES = 320 };
constexpr unsigned LENGTH_WORD_CAP = 100;
constexpr int TITLE_CHARACTERS = 80;
constexpr int LONG_TITLE = 56;
constexpr char EBCDIC_BLANK = '@';

bool read_at(FILE* f, long offset, void* buffer, size_t length)
{
    return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(buffer, 1, length, f) == length;
}

void screen_and_error(const char* format, const char* path)
{
    print_screen_message(format, path);
    print_error_message(format, path);
}

// The file's kind from its signatures.
int kind_of_open_file(FILE* f)
{
    unsigned char word[4];
    if (!read_at(f, LENGTH_WORD, word, 4)) {
        print_screen_message("  Error failed to read\n");
        print_error_message("  Error failed to read\n");
        return CATIA_INPUT_UNUSABLE;
    }
    // The word is a length: unsigned (a title's text there reads as a large
    // length, not a negative offset), then capped.
    unsigned w =
        (static_cast<unsigned>(word[0]) << 24) | (word[1] << 16) | (word[2] << 8) | word[3];
    if (w > LENGTH_WORD_CAP) w = LENGTH_WORD_CAP;
    char text[9];
    if (!read_at(f, ASSEMBLY_BASE + static_cast<long>(w), text, 9)) return CATIA_INPUT_UNUSABLE;
    if (std::memcmp(text, "CATMPMAss", 9) == 0) return CATIA_INPUT_ASSEMBLY;
    if (!read_at(f, SESSION_SPOOL, text, 5)) return CATIA_INPUT_MODEL;
    if (std::memcmp(text, "SPOOL", 5) == 0) return CATIA_INPUT_SESSION;
    if (!read_at(f, SESSION_MODSES, text, 8)) return CATIA_INPUT_MODEL;
    return std::memcmp(text, "MODSES  ", 8) == 0 ? CATIA_INPUT_SESSION : CATIA_INPUT_MODEL;
}

} // namespace

int identify_cat_file(const char* path, int report)
{
    if (path == nullptr) {
        print_error_message("Error NULL file name passed\n");
        return CATIA_INPUT_UNUSABLE;
    }
    struct stat st;
    if (stat(path, &st) != 0) {
        if (report) screen_and_error("  Error in accessing file - check file name %s\n", path);
        return CATIA_INPUT_UNUSABLE;
    }
    // A device or a pipe would be read for ever: only a regular file is an input.
    if (!S_ISREG(st.st_mode)) {
        if (report) screen_and_error("  Error in opening file - check file name %s\n", path);
        return CATIA_INPUT_UNUSABLE;
    }
    if (access(path, R_OK) != 0) {
        if (report) {
            print_screen_message("  Error in reading file - check permissions on file  %s\n", path);
            print_error_message("  Error in reading file - check permissions %s\n", path);
        }
        return CATIA_INPUT_UNUSABLE;
    }
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        if (report) screen_and_error("  Error in opening file - check file name %s\n", path);
        return CATIA_INPUT_UNUSABLE;
    }
    const int kind = kind_of_open_file(f);
    std::fclose(f);
    return kind;
}

// ---------------------------------------------------------------- opening

namespace {

void report_bad_pointer(int rc)
{
    static const char* const screen[] = {
        "  Internal pointer not positive\n", "  Internal pointer not divisible by 4\n",
        "  Invalid character in pointer record\n", "  Unexpected end of file found\n"};
    static const char* const error[] = {
        "Error: Internal pointer not positive\n", "Error: Internal pointer not divisible by 4\n",
        "Error: Invalid character in pointer record\n", "Error: Unexpected end of file found\n"};
    print_screen_message("  The binary file is not a valid CATIA file\n");
    print_screen_message("%s", screen[rc - V4_POINTER_NEGATIVE]);
    print_error_message("%s", error[rc - V4_POINTER_NEGATIVE]);
    print_error_message("\n\nNote : This can be caused by ascii FTP to a PC\n");
}

void report_open_failure(int rc, char* title, const char* path)
{
    print_screen_message("  Error opening the required CATIA model file\n   %s\n", path);
    print_error_message("Error: opening the required CATIA model file\n    %s\n", path);
    if (rc >= V4_POINTER_NEGATIVE && rc <= V4_UNEXPECTED_END) {
        report_bad_pointer(rc);
    } else if (rc == V4_DATA_NOT_LOADED) {
        print_screen_message("  Model data too big\n");
        print_error_message("Error: Model data too big\n");
    } else if (rc == V4_INDEX_NOT_LOADED) {
        print_screen_message("  Model index too big\n");
        print_error_message("Error: Model index too big\n");
    } else {
        print_cat_title(title);
        if (std::strlen(title) > 1) {
            print_screen_message("%s\n  Error code %d\n", title, rc);
            print_error_message("%s\nError: code %d\n", title, rc);
        } else {
            print_screen_message("  Error code %d\n", rc);
            print_error_message("Error: code %d\n", rc);
        }
    }
}

} // namespace

int open_cat_model(char* title, const char* path, int, int report)
{
    struct stat st;
    if (path == nullptr || stat(path, &st) != 0) {
        if (report) {
            print_screen_message("  Error in accessing file - check file name\n");
            print_error_message("Error: in accessing file - check file name\n%s\n",
                                path ? path : "");
        }
        return -1;
    }
    // A device or a pipe would be read for ever: only a regular file is an input.
    if (!S_ISREG(st.st_mode)) {
        if (report) screen_and_error("  Error in opening file - check file name %s\n", path);
        return CATIA_INPUT_UNUSABLE;
    }
    if (access(path, R_OK) != 0) {
        if (report) {
            print_screen_message("  Error in reading file - check permissions\n");
            print_error_message("Error: in reading file - check permissions\n%s\n", path);
        }
        return -1;
    }
    const int rc = open_model_sequence_v4("MODEL   ", title, path, &catia_model_number);
    if (rc != 0) {
        if (report) report_open_failure(rc, title, path);
        return -1;
    }
    read_run_state_v4.model_path = path;
    return 0;
}

void print_cat_title(char* title)
{
    int n = static_cast<int>(strnlen(title, TITLE_CHARACTERS));
    while (n > 0 && (title[n - 1] == ' ' || title[n - 1] == EBCDIC_BLANK)) --n;
    title[n] = 0;
    // Titles are EBCDIC whatever the flavour of the model.
    convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(title), n, 0);
    if (n == 0) return;
    const char* format =
        n <= LONG_TITLE ? "    CATIA title   : %s\n" : "    CATIA title   : \n    %s\n";
    print_screen_message(format, title);
    print_info_message(format, title);
    print_screen_message(" \n");
    print_info_message(" \n");
}

void ask_data_size_v4(int* size)
{
    get_data_free_pointer_v4(size);
}

void reset_component_search()
{
    read_run_state_v4.detail_reading_on = 1;
    read_run_state_v4.component_found = 0;
}

void close_cat_model(int)
{
    int status = 0;
    release_walk_table();
    release_model_tables_v4(&status);
    reset_reader_state_v4();
}

// ---------------------------------------------------------------- the comment page

namespace {

constexpr int COMMENT_LINE = 80;
constexpr int LABEL_WIDTH = 9;
constexpr int TEXT_OFFSET = 10;
constexpr int TEXT_WIDTH = 70;
constexpr int IRA_COMMENT = 0;
constexpr int COMMENT_NOT_LOCATED = -2;

// The comment page's sub-record: a new buffer (the caller frees it) or null with the status.
unsigned char* comment_page(int* length, int* ier)
{
    *length = 0;
    const int head = get_ira_head_v4(IRA_COMMENT);
    uint32_t n = 0;
    if (head < 0 || !entry_catia_id_v4(2LL * head, &n) || !valid_catia_id_v4(n)) {
        *ier = COMMENT_NOT_LOCATED;
        return nullptr;
    }
    return get_subrecord_v4(static_cast<int>((n - 1) * 8), V4_SUB_COMMENT_PAGE, 1, length, ier);
}

void comment_line_of(const unsigned char* page, int length, int line, int* text_length, char* text,
                     char* label)
{
    text[0] = label[0] = 0;
    *text_length = 0;
    const long long at = static_cast<long long>(COMMENT_LINE) * (line - 1);
    if (line < 1 || at + COMMENT_LINE > length) return;
    std::memcpy(label, page + at, LABEL_WIDTH);
    label[LABEL_WIDTH] = 0;
    std::memcpy(text, page + at + TEXT_OFFSET, TEXT_WIDTH);
    text[TEXT_WIDTH] = 0;
    *text_length = TEXT_WIDTH;
}

} // namespace

void get_comment_line_count_v4(int, int* count, int* ier)
{
    int length = 0;
    unsigned char* page = comment_page(&length, ier);
    *count = page ? length / COMMENT_LINE : 0;
    std::free(page);
}

void get_comment_line_v4(int, int line, int* length, char* text, char* label, int* ier)
{
    int bytes = 0;
    unsigned char* page = comment_page(&bytes, ier);
    if (page)
        comment_line_of(page, bytes, line, length, text, label);
    else
        *length = 0;
    std::free(page);
}

// ---------------------------------------------------------------- reading the model

namespace {

constexpr double TOLERANCE_ADVICE_CURVE = 100000.0;
constexpr double TOLERANCE_ADVICE_POINT = 10000000.0;
constexpr double TOLERANCE_SLACK = 1e-5;
constexpr double INCH_MM = 25.4;
constexpr double UNIT_NEAR = 0.1;
constexpr double CONT_INCH = 0.001, CONT_MM = 0.025;
constexpr double PDEGEN_MM = 0.001;
constexpr int DESIGN_HE_ID = 10;
constexpr int CATIA_READ_LEG = 6;
// The slot multipliers of the first block size, by the Data block's size.
constexpr int MULTIPLIER_DEFAULT = 3;
struct Size_Band {
    int above, multiplier;
};
constexpr Size_Band size_bands[] = {{15000000, 8}, {10000000, 5}, {6000000, 4}};
constexpr int EXTRA_SLOTS = 100;

void report_tolerances()
{
    const double dimension = model_dimension_v4();
    const double curve = model_curve_tolerance_v4(), point = model_point_tolerance_v4();
    print_info_message("Model dimension           %-18g\n", dimension);
    print_info_message("Identical Curve Tolerance %-18g %s\n", curve,
                       std::fabs(curve - dimension / TOLERANCE_ADVICE_CURVE) > TOLERANCE_SLACK
                           ? "(Non recommended)"
                           : "");
    print_info_message("Identical Point Tolerance %-18g %s\n", point,
                       std::fabs(point - dimension / TOLERANCE_ADVICE_POINT) > TOLERANCE_SLACK
                           ? "(Non recommended)"
                           : "");
    print_info_message("\n");
}

void print_stars()
{
    const std::string stars(COMMENT_LINE, '*');
    print_info_message("%s\n", stars.c_str());
}

// The comment page printed and gathered; false when the model has none.
bool read_comment(int model, std::string* comment)
{
    int length = 0, ier = 0;
    unsigned char* page = comment_page(&length, &ier);
    if (!page) return false;
    const int lines = length / COMMENT_LINE;
    comment->reserve(static_cast<size_t>(lines) * (COMMENT_LINE + 1));
    print_info_message("\n");
    print_info_message("Info: Catia Comment Page\n");
    print_stars();
    print_stars();
    for (int i = 1; i <= lines; ++i) {
        char text[TEXT_WIDTH + 1], label[LABEL_WIDTH + 1];
        int n = 0;
        comment_line_of(page, length, i, &n, text, label);
        if (n == 0) continue;
        if (mainframe_model == 1) {
            convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(label), LABEL_WIDTH, 0);
            convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(text), TEXT_WIDTH, 0);
        }
        print_info_message("%s %s\n", label, text);
        comment->append(text).append("\n");
    }
    print_stars();
    print_stars();
    std::free(page);
    (void)model;
    return true;
}

void take_debug_level()
{
    const Catia4_Driver_Environment& env = catia4_driver_environment;
    if (debug_level != 0 || !env.getcatdebug_set) return;
    debug_level = env.getcatdebug;
    if (debug_level > GETCATDEBUG_OFFSET) {
        print_screen_message("Debug: get catia debug level %d\n", debug_level);
        print_debug_message("Debug: get catia debug level %d\n", debug_level);
        debug_level -= GETCATDEBUG_OFFSET;
    }
}

void take_tolerances()
{
    Catia4_Driver_Settings& s = catia4_driver_settings;
    if (s.cont_tolerance < 0) {
        if (std::fabs(units_factor - INCH_MM) < UNIT_NEAR)
            s.cont_tolerance = CONT_INCH;
        else if (std::fabs(units_factor - 1.0) < UNIT_NEAR)
            s.cont_tolerance = CONT_MM;
        else
            s.cont_tolerance = CONT_MM / units_factor;
    }
    if (s.pdegen && s.pdegen_tolerance < 0) s.pdegen_tolerance = PDEGEN_MM / units_factor;
}

// QOV_KW_COUNT as a whole positive integer; 0 when it is anything else.
long long count_multiplier_option()
{
    const std::string& text = catia4_driver_environment.kw_count;
    char* end = nullptr;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && end && *end == 0 && n > 0 ? n : 0;
}

// The first number of slots. The estimate is taken at most at the model's
// element room (Data and Index units): a count beyond it sizes nothing real.
long long first_block_size(long long count, int data_size)
{
    const long long room = static_cast<long long>(data_size) + reader_state_v4.index_count + 1;
    if (count > room) count = room;
    long long multiplier = MULTIPLIER_DEFAULT;
    if (catia4_driver_environment.kw_count_set) {
        const long long n = count_multiplier_option();
        if (n > 0) multiplier = n;
    } else {
        for (const Size_Band& b : size_bands)
            if (data_size > b.above) {
                multiplier = b.multiplier;
                break;
            }
    }
    const long long size = multiplier * count + EXTRA_SLOTS;
    return size > INT32_MAX / static_cast<long long>(sizeof(GCO_Data))
               ? INT32_MAX / sizeof(GCO_Data)
               : size;
}

// The slot array: the first size, then count, count/4 and count/16 slots.
bool allocate_slots(GCO_Block* block, long long first, long long count)
{
    const long long tries[] = {first, count, count / 4, count / 16};
    for (long long n : tries) {
        if (n < 1) continue;
        if (debug_level == V4_DEBUG_MEMORY)
            print_debug_message("Malloc: gco_block->gco_data %d\n",
                                static_cast<int>(n * sizeof(GCO_Data)));
        void* slots = std::malloc(static_cast<size_t>(n) * sizeof(GCO_Data));
        if (!slots) continue;
        block->gco_data = static_cast<GCO_Data*>(slots);
        block->max_ents = static_cast<int>(n);
        block->num_ents = 0;
        for (long long i = 0; i < n; ++i)
            block->gco_data[i] =
                GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
        return true;
    }
    print_error_message("Error: in memory allocation for gco read - insufficient memory\n");
    return false;
}

// The design slot: header, record, the model's attributes, the comment page,
// the TAG and the file attributes of the model file.
void make_design_slot(int model, GCO_Block* block, const std::string& comment, bool has_comment)
{
    const std::string& path = read_run_state_v4.model_path;
    std::vector<char> copy(path.begin(), path.end());
    copy.push_back(0);
    char *dir = nullptr, *name = nullptr, *ext = nullptr;
    split_path(copy.data(), &dir, &name, &ext);
    const char* base = name ? name : "";
    GCO_Data* slot = &block->gco_data[0];
    slot->header = create_entity_header(GCO_HEADER_FULL, GCO_DESIGN, 0, 'm', 'n', 'n', 'n');
    slot->entity = create_design(GCO_DESIGN_FULL, base, CATIA_READ_LEG, 0, 0, units_factor);
    read_model_attributes(model, 0, GCO_DESIGN, slot);
    if (has_comment)
        add_named_text_attribute(block->gco_data, 0, ATTR_CODE_COMMENT, "CATIA Comment",
                                 comment.c_str());
    add_tag_attribute(block->gco_data, 0, base);
    if (!path.empty()) add_file_attributes(path.c_str(), block, 0);
    block->num_ents = 1;
    slot->he_id = DESIGN_HE_ID;
}

void dump_and_trim(GCO_Block* block)
{
    if (debug_level == V4_DEBUG_DUMP) {
        print_debug_message("Debug: in get_cat_gco after read_cat_gco()\n");
        print_debug_message("Debug: in get_cat_gco gco_block->num_ents %d\n", block->num_ents);
        print_debug_message("Debug: ***** DEBUG PRINT ***** \n");
        for (int i = 0; i < block->num_ents; ++i) print_gco_data(&block->gco_data[i]);
    }
    trim_gco_block(block);
}

// The element-to-slot table: every entry -1, entry 0 -data_size. Null when
// there is no memory (reported).
int* allocate_gco_ids(int data_size)
{
    const size_t bytes = (static_cast<size_t>(data_size) + 1) * sizeof(int);
    if (debug_level == V4_DEBUG_MEMORY)
        print_debug_message("Malloc: gco_ids %d\n", static_cast<int>(bytes));
    int* ids = static_cast<int*>(std::malloc(bytes));
    if (!ids) {
        print_screen_message("Memory allocation error for ids array size %d\n", data_size);
        print_error_message("Memory allocation error for ids array size %d\n", data_size);
        return nullptr;
    }
    for (int i = 1; i <= data_size; ++i) ids[i] = -1;
    ids[0] = -data_size;
    return ids;
}

int read_into(int model, GCO_Block* block, int count, const std::string& comment, bool has_comment)
{
    int data_size = 0;
    ask_data_size_v4(&data_size);
    if (data_size < 0) data_size = 0;
    int* gco_ids = allocate_gco_ids(data_size);
    // Without the table nothing can be read: the read failed.
    if (!gco_ids) {
        run_status.read_status = 1;
        return -1;
    }
    if (block->num_ents == 0 && block->gco_data) free_gco_block(block);
    if (block->gco_data || !allocate_slots(block, first_block_size(count, data_size), count)) {
        std::free(gco_ids);
        return -1;
    }
    make_design_slot(model, block, comment, has_comment);
    read_cat_gco(model, gco_ids, block, count);
    if (catia4_driver_settings.pdegen) {
        int failed = 0;
        fix_partial_degeneracy(block, &failed);
        if (failed > 0)
            print_error_message("Found checking for partial degeneracies ... continuing\n");
    }
    dump_and_trim(block);
    std::free(gco_ids);
    return 0;
}

} // namespace

int get_cat_gco(GCO_Block* block)
{
    if (open_feature_audit_file() == 0 && feature_audit_file)
        std::fseek(feature_audit_file, 0, SEEK_END);
    reset_component_search();
    int model = 0;
    get_current_model_v4(&model);
    report_tolerances();
    std::string comment;
    const bool has_comment = read_comment(model, &comment);
    take_debug_level();
    take_tolerances();
    Count_Session_V4 session;
    int largest = 0;
    const int count = count_ents_catia(model, &largest);
    int result = -1;
    if (count > 0) {
        if (debug_level == V4_DEBUG_COUNTS)
            print_debug_message("Debug: count_ents_catia() final count = %d\n", count);
        int ier = 0;
        dr_cat_filter(model, count, &ier);
        if (ier == 0) {
            if (debug_level == V4_DEBUG_STEPS)
                print_debug_message("Debug: in get_cat_gco after dr_cat_filter()\n");
            result = read_into(model, block, count, comment, has_comment);
        }
    }
    close_feature_audit_file();
    close_surface_check_file();
    return result;
}
