// The frame of every gco id, the file as a whole (put_gco) and its completion report.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "store_ops/neutral_file/neutral_bodies.h"
#include "store_ops/neutral_file/neutral_facets.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "gco/store/relations.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "platform/windows/fs.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/output_status.h"
#include "runtime/settings.h"

// ---- sections of a frame

void put_header(GcoFileWriter* w, const GCO_Header* h, int* status)
{
    if (h == nullptr) {
        *status = KVN_STATUS_FAILED;
        return;
    }
    put_int(w, status, KVN_HEADER_FORM);
    put_byte(w, status, (char)h->entity_type);
    put_int(w, status, h->layer_number);
    put_byte(w, status, h->realm);
    put_int(w, status, h->realm_id);
    put_byte(w, status, h->status);
    put_byte(w, status, h->visible);
    put_byte(w, status, h->usage);
}

void put_relations(GcoFileWriter* w, const GCO_Relations* relations, int* status)
{
    put_int(w, status, KVN_RELATIONS_TAG);
    if (relations == nullptr || relations->count <= 0 || relations->entries == nullptr) {
        put_int(w, status, KVN_NO_ENTRIES);
        return;
    }
    put_int(w, status, relations->count);
    for (int i = 0; i < relations->count && *status == KVN_STATUS_OK; ++i) {
        const GCO_Relation& e = relations->entries[i];
        put_byte(w, status, e.flag);
        put_int(w, status, e.code);
        put_int(w, status, e.value);
    }
}

void put_value_cells(GcoFileWriter* w, int* status, const void* cells, long long n, char letter)
{
    const GCO_Value_Cell* v = static_cast<const GCO_Value_Cell*>(cells);
    const GCO_Value_Cell zero{};
    for (long long i = 0; i < n && *status == KVN_STATUS_OK; ++i) {
        // A row without its cells writes zeros, so that the values still match their count.
        const GCO_Value_Cell& c = v != nullptr ? v[i] : zero;
        switch (letter) {
        case 'c': put_byte(w, status, c.c); break;
        case 'd': put_double(w, status, c.d); break;
        case 'f': put_double(w, status, c.f); break;
        case 'i': put_int(w, status, c.i); break;
        case 's': put_int(w, status, c.s); break;
        case 't': put_string(w, status, c.t); break;
        default: return;
        }
    }
}

namespace {

// A visibility mask row: a bit count and a buffer of (n + 8) / 8 bytes. Only a row that holds
// both is written in that form; any other code-1 row is an ordinary row.
bool is_mask_form(const GCO_Attribute* row)
{
    return row->code == KVN_ATTR_MASK_CODE && (row->value_type == 'i' || row->value_type == 't') &&
           row->nvalues >= 2 && row->values != nullptr && row->values[1].bytes != nullptr;
}

// Only a row of the visibility letter: the cells of any other hold what its letter says.
bool is_visibility_form(const GCO_Attribute* row)
{
    return row->code == KVN_ATTR_VISIBILITY_CODE && row->value_type == KVN_ATTR_VISIBILITY_LETTER &&
           row->nvalues >= KVN_ATTR_VISIBILITY_VALUES && row->values != nullptr;
}

void put_mask_values(GcoFileWriter* w, const GCO_Attribute* row, int* status)
{
    int bits = row->values[0].i;
    put_int(w, status, bits);
    long long bytes = bits >= 0 ? ((long long)bits + 8) / 8 : 0;
    const unsigned char* mask = row->values[1].bytes;
    for (long long i = 0; i < bytes && *status == KVN_STATUS_OK; ++i)
        put_int(w, status, (signed char)mask[i]);
}

// Eight cells typed by position: int, int, double, int, double, int, int, int.
void put_visibility_values(GcoFileWriter* w, const GCO_Attribute* row, int* status)
{
    static const char kLetters[KVN_ATTR_VISIBILITY_VALUES] = {'i', 'i', 'd', 'i',
                                                              'd', 'i', 'i', 'i'};
    for (int i = 0; i < KVN_ATTR_VISIBILITY_VALUES; ++i)
        put_value_cells(w, status, &row->values[i], 1, kLetters[i]);
}

} // namespace

void put_attribute_row(GcoFileWriter* w, const GCO_Attribute* row, int* status)
{
    put_byte(w, status, row->unknown);
    put_int(w, status, row->code);
    put_text_field(w, status, row->name, GCO_ATTR_NAME_SIZE);
    put_byte(w, status, row->value_type);
    put_int(w, status, row->nvalues);
    if (is_mask_form(row))
        put_mask_values(w, row, status);
    else if (is_visibility_form(row))
        put_visibility_values(w, row, status);
    else
        put_value_cells(w, status, row->values, row->nvalues, row->value_type);
}

void put_attributes(GcoFileWriter* w, const GCO_Attributes* attributes, int* status)
{
    put_int(w, status, KVN_ATTRIBUTES_TAG);
    if (attributes == nullptr || attributes->count <= 0 || attributes->rows == nullptr) {
        put_int(w, status, KVN_NO_ENTRIES);
        return;
    }
    put_int(w, status, attributes->count);
    for (int i = 0; i < attributes->count && *status == KVN_STATUS_OK; ++i)
        put_attribute_row(w, &attributes->rows[i], status);
}

void neutral_entity_record(GcoFileWriter* w, const GCO_Data* slot, int id, int* status)
{
    if (*status == KVN_STATUS_OK && put_gco_id(w, id) != 0) *status = KVN_STATUS_FAILED;
    put_int(w, status, slot->he_id);
    put_int(w, status, slot->tg_id);
    put_header(w, slot->header, status);
    put_relations(w, slot->relations, status);
    put_attributes(w, slot->attributes, status);
}

// ---- kinds the file carries

int check_gco_entity_written(const GCO_Data* slots, int id)
{
    const GCO_Header* h = slots != nullptr && id >= 0 ? slots[id].header : nullptr;
    if (h == nullptr || h->entity_type == GCO_EMPTY) return 0;
    if (kvn_type_has_body(h->entity_type)) return 1;
    // The type byte is taken as signed, so codes 128 to 255 are named by negative numbers.
    int type = (signed char)h->entity_type;
    char name[32];
    if (type == GCO_DESIGN_INSTANCE)
        std::snprintf(name, sizeof name, "Design Instance");
    else if (type == GCO_COMPLEX)
        std::snprintf(name, sizeof name, "Complex");
    else
        std::snprintf(name, sizeof name, "type %d", type);
    print_error_message("Unsupported entity id %d - %s\n", id, name);
    return 0;
}

// ---- opening and closing

namespace {

// Messages of a text file that cannot be opened go straight into the progress file.
void report_text_open_failure(const char* path)
{
    FILE* to = progress_log.progress_file != nullptr ? progress_log.progress_file : stderr;
    std::fprintf(to, "Error - failure to open text file for write access\n");
    std::fprintf(to, "File name %s\n", path != nullptr ? path : "");
    std::fflush(to);
}

} // namespace

int open_confirm_file(const char* path, FILE** file)
{
    if (path == nullptr || file == nullptr) return -1;
    *file = std::fopen(path, std::getenv("KW_APPEND_TO_CONFIRM_FILE") != nullptr ? "a" : "w");
    return *file != nullptr ? 0 : -1;
}

namespace {

// The temporary file of the write in progress, removed by the fatal-signal path.
char unfinished_path[4096] = "";

void free_paths(GcoFileWriter* w)
{
    std::free(w->target_path);
    std::free(w->temp_path);
    w->target_path = w->temp_path = nullptr;
    unfinished_path[0] = '\0';
}

bool append_copy_of(const char* path, FILE* to)
{
    FILE* from = std::fopen(path, "rb");
    if (from == nullptr) return false;
    char buffer[1 << 16];
    size_t n = 0;
    bool ok = true;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, from)) > 0)
        ok = std::fwrite(buffer, 1, n, to) == n;
    ok = ok && !std::ferror(from);
    std::fclose(from);
    return ok;
}

// The mode a file made by fopen would get, or the one of the file it replaces.
mode_t new_file_mode(const struct stat* existing)
{
    if (existing != nullptr) return existing->st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The stream written in blocks of KVN_STREAM_BLOCK_SIZE (before its first byte). The buffer is
// the writer's: given no buffer, the library keeps its own of a page whatever size is asked.
FILE* block_buffered(FILE* f, GcoFileWriter* w)
{
    if (f == nullptr) return f;
    w->stream_buffer = static_cast<char*>(std::malloc(KVN_STREAM_BLOCK_SIZE));
    if (w->stream_buffer != nullptr)
        std::setvbuf(f, w->stream_buffer, _IOFBF, KVN_STREAM_BLOCK_SIZE);
    return f;
}

// Closes the stream, then lets its buffer go.
int close_stream(GcoFileWriter* w)
{
    const int closed = std::fclose(w->file);
    w->file = nullptr;
    std::free(w->stream_buffer);
    w->stream_buffer = nullptr;
    return closed;
}

// A stream on a new file beside path that close_gco_file renames into place;
// a target that exists and is no regular file (a device) is written directly.
FILE* open_output(const char* path, bool text, bool append, GcoFileWriter* w)
{
    struct stat st;
    const bool exists = stat(path, &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return block_buffered(std::fopen(path, append ? "a" : text ? "w" : "wb"), w);
    const std::string whole = path;
    const size_t cut = whole.find_last_of('/');
    const std::string dir = cut == std::string::npos ? "." : whole.substr(0, cut == 0 ? 1 : cut);
    const std::string prefix =
        (cut == std::string::npos ? whole : whole.substr(cut + 1)) + ".part_";
    std::string temp(dir.size() + prefix.size() + 16, '\0');
    int fd = -1;
    // The name is known to the signal path from the moment the file exists.
    sigset_t held;
    hold_stop_signals(&held);
    const int created =
        platform_create_unique_file(dir.c_str(), prefix.c_str(), &temp[0], temp.size(), &fd);
    if (created == 0) std::snprintf(unfinished_path, sizeof unfinished_path, "%s", temp.c_str());
    release_stop_signals(&held);
    if (created != 0) return nullptr;
    temp.resize(std::strlen(temp.c_str()));
    FILE* f = block_buffered(
        fchmod(fd, new_file_mode(exists ? &st : nullptr)) == 0 ? fdopen(fd, "wb") : nullptr, w);
    if (f == nullptr || (append && exists && !append_copy_of(path, f))) {
        if (f != nullptr) {
            w->file = f;
            close_stream(w);
        } else {
            close(fd);
        }
        unlink(temp.c_str());
        unfinished_path[0] = '\0';
        return nullptr;
    }
    w->target_path = strdup(path);
    w->temp_path = strdup(temp.c_str());
    return f;
}

} // namespace

int open_gco_file(const char* path, int mode, GcoFileWriter* w)
{
    std::memset(w, 0, sizeof *w);
    w->text_mode = mode == KVN_MODE_TEXT ? 1 : 0;
    w->record_capacity = w->text_mode ? KVN_TEXT_LINE_SIZE : KVN_RECORD_SIZE;
    w->id_marker = KVN_ID_MARKER;
    // The text form goes where a confirm file would: appended to with KW_APPEND_TO_CONFIRM_FILE.
    const bool append = w->text_mode && std::getenv("KW_APPEND_TO_CONFIRM_FILE") != nullptr;
    w->file = path != nullptr ? open_output(path, w->text_mode, append, w) : nullptr;
    if (w->file == nullptr) {
        if (w->text_mode) {
            report_text_open_failure(path);
        } else {
            print_error_message("Error - failure to open binary file for write access\n");
            print_error_message("File name %s\n", path != nullptr ? path : "");
        }
        return -1;
    }
    const char* magic = w->text_mode ? KVN_TEXT_MAGIC : KVN_BINARY_MAGIC;
    if (put_gco_bytes(w, magic, KVN_MAGIC_SIZE) != 0) {
        print_error_message("Error - failure to write file header\n");
        discard_gco_file(w);
        return -1;
    }
    return 0;
}

int close_gco_file(GcoFileWriter* w)
{
    if (w == nullptr || w->file == nullptr) return -1;
    int flushed = flush_gco_record(w);
    int closed = close_stream(w);
    bool ok = flushed == 0 && closed == 0;
    if (w->temp_path != nullptr) {
        if (ok) ok = platform_move(w->temp_path, w->target_path) == 0;
        if (!ok) unlink(w->temp_path);
    }
    free_paths(w);
    if (!ok) {
        print_error_message("Error in close of gco file\n");
        return -1;
    }
    return 0;
}

void discard_gco_file(GcoFileWriter* w)
{
    if (w == nullptr) return;
    if (w->file != nullptr) close_stream(w);
    if (w->temp_path != nullptr) unlink(w->temp_path);
    free_paths(w);
}

void remove_unfinished_gco_file()
{
    if (unfinished_path[0] != '\0') unlink(unfinished_path);
}

// ---- put_gco

namespace {

constexpr double kFinestFacetTolMm = 1e-8;
constexpr double kDefaultFacetTolMm = 0.1;

struct Write_Counts {
    int attempted = 0;
    int omitted = 0;
};

void apply_forced_units()
{
    switch (force_units_code) {
    case KVN_UNITS_MM: units_factor = 1.0; break;
    case KVN_UNITS_INCH: units_factor = 25.4; break;
    case KVN_UNITS_M: units_factor = 1000.0; break;
    default: break;
    }
}

void read_debug_level()
{
    put_gco_debug_level = 0;
    const char* value = std::getenv("PUTGCODEBUG");
    long level = value != nullptr ? std::strtol(value, nullptr, 10) : 0;
    if (level <= KVN_DEBUG_BASE) return;
    if (level > KVN_DEBUG_BASE + INT16_MAX) level = KVN_DEBUG_BASE + INT16_MAX;
    put_gco_debug_level = (int)(level - KVN_DEBUG_BASE);
    print_screen_message("DEBUG put gco debug level %d\n", put_gco_debug_level);
    print_debug_message("DEBUG put gco debug level %d\n", put_gco_debug_level);
}

// Slots a block holds: a block made by hand may leave max_ents at 0.
int slots_held(const GCO_Block* block)
{
    return block->num_ents > block->max_ents ? block->num_ents : block->max_ents;
}

// Before its frame: a slot without header gets one (kept in the model); a slot the file cannot
// carry becomes type 0 and is counted omitted. -1 when the header cannot be made.
int prepare_slot(GCO_Data* slots, int id, Write_Counts* counts)
{
    GCO_Data* slot = &slots[id];
    if (slot->header == nullptr) {
        slot->header = create_entity_header(GCO_HEADER_FULL, GCO_EMPTY, 0, KVN_ADDED_REALM,
                                            KVN_ADDED_STATUS, KVN_ADDED_VISIBLE, KVN_ADDED_USAGE);
        return slot->header != nullptr ? 0 : -1;
    }
    if (slot->header->entity_type == GCO_EMPTY) return 0;
    bool carried = check_gco_entity_written(slots, id) != 0;
    if (carried && kvn_record_missing(slot)) {
        // Its body would be empty, and a reader would take the next frame for it.
        print_error_message("Entity id %d has no %s record - not written\n", id,
                            kvn_type_name(slot->header->entity_type));
        carried = false;
    }
    if (!carried) {
        slot->header->entity_type = GCO_EMPTY;
        counts->omitted++;
    }
    return 0;
}

void put_file_header(GcoFileWriter* w, int count, int* status)
{
    put_int(w, status, KVN_FORMAT_VERSION);
    put_int(w, status, count);
    put_double(w, status, units_factor);
    put_new_line(w, status);
    // The text form's first line reaches the file at once (the rest goes in blocks): a file that
    // cannot take even that is reported as one that holds no data, before any frame is tried.
    if (*status == KVN_STATUS_OK && w->text_mode && std::fflush(w->file) != 0)
        *status = KVN_STATUS_FAILED;
}

void put_frames(GcoFileWriter* w, GCO_Data* slots, int count, int* status, Write_Counts* counts)
{
    for (int id = 0; id < count && *status == KVN_STATUS_OK; ++id) {
        counts->attempted++;
        if (prepare_slot(slots, id, counts) != 0) {
            *status = KVN_STATUS_FAILED;
            break;
        }
        neutral_entity_record(w, &slots[id], id, status);
        put_new_line(w, status);
        put_gco_body(w, &slots[id], status);
        put_new_line(w, status);
    }
}

void put_facet_section(GcoFileWriter* w, GCO_Block* block, int* status)
{
    if (*status != KVN_STATUS_OK) return;
    // A tolerance that is unset or too fine for the model's units becomes 0.1 mm.
    bool positive = units_factor > 0.0;
    if (!positive || surf_facet_tol < kFinestFacetTolMm / units_factor)
        surf_facet_tol = positive ? kDefaultFacetTolMm / units_factor : kDefaultFacetTolMm;
    OGL_Fsurf** fsurfs = nullptr;
    int n = build_ogl_fsurf_section(block, &fsurfs);
    if (n < 0) {
        // No section follows a failed build; the file counts as failed.
        *status = KVN_STATUS_FAILED;
        return;
    }
    put_ogl_fsurf_section(w, fsurfs, n, status);
    free_ogl_fsurf_section(&fsurfs, n);
}

} // namespace

int put_gco(const char* path, int mode, GCO_Block* block, int count)
{
    apply_forced_units();
    read_debug_level();
    GcoFileWriter w;
    bool opened = open_gco_file(path, mode, &w) == 0;
    bool usable =
        block != nullptr && block->gco_data != nullptr && count > 0 && count <= slots_held(block);
    if (!opened || !usable) {
        if (opened) discard_gco_file(&w);
        run_status.write_status = 1;
        print_kvn_write_status(path, KVN_STATUS_FAILED, 0, 0);
        return -1;
    }
    int status = KVN_STATUS_OK;
    Write_Counts counts;
    put_file_header(&w, count, &status);
    put_frames(&w, block->gco_data, count, &status, &counts);
    if (facet_section_on) put_facet_section(&w, block, &status);
    // Only a whole file takes the target's name; a failed one leaves an earlier file as it was.
    if (status != KVN_STATUS_OK)
        discard_gco_file(&w);
    else if (close_gco_file(&w) != 0)
        status = KVN_STATUS_FAILED;
    if (status != KVN_STATUS_OK) run_status.write_status = 1;
    print_kvn_write_status(path, status, counts.attempted, counts.omitted);
    return status == KVN_STATUS_OK ? 0 : -1;
}

// ---- completion report

namespace {

const char* const kErrorsLine = " \n  Write errors found - see progress file\n \n";
const char* const kStars = "  *******************************************\n";

void both_error(const char* line)
{
    std::fputs(line, stderr);
    print_error_message("%s", line);
}

void viewer_report(int status, int attempted, int omitted)
{
    if (status != KVN_STATUS_OK) {
        std::fputs(kErrorsLine, stderr);
        if (attempted > 1) {
            both_error("  KVN write failure during part output\n");
            both_error("  Not all of part has been output\n");
        } else {
            both_error("  Failure to write entities to KVN file\n");
        }
        return;
    }
    const char* screen = "  *   Model successfully processed          *\n";
    const char* footer = screen;
    if (omitted > 0) {
        std::fputs(kErrorsLine, stderr);
        screen = "  *       Model processed  with omissions   *\n";
        footer = "  *       Model processed with omissions    *\n";
    }
    std::fprintf(stderr, "%s%s%s", kStars, screen, kStars);
    print_footer_message("%s", kStars);
    print_footer_message("%s", footer);
    print_footer_message("%s", kStars);
}

} // namespace

void print_kvn_write_status(const char* file_name, int status, int attempted, int omitted)
{
    if (viewer_mode) {
        viewer_report(status, attempted, omitted);
        return;
    }
    int code = OUTPUT_CREATED;
    if (status != KVN_STATUS_OK) {
        std::fputs(kErrorsLine, stderr);
        code = attempted > 1 ? OUTPUT_INCOMPLETE : OUTPUT_NO_DATA;
    } else if (omitted > 0) {
        std::fputs(kErrorsLine, stderr);
        code = OUTPUT_INCOMPLETE;
    }
    if (!quiet_mode) print_output_status("KVN", "", file_name != nullptr ? file_name : "", 1, code);
}
