/*
 * Carries names, line styles, thickness and colours from GCO entities to CATIA elements, and
 * reports on what was written. A name travels ahead of its element: it is prepared in the pending
 * name of catia_output_model, which can be saved and restored around other writes. The attribute
 * functions work the other way round and need the address of an element already written. The log
 * and the validation lines read the identifier back from the T3 record, so they show what the
 * model holds and not what was asked for.
 */
#include "catia4/write/elements/entities/entity_attributes.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "catia4/write/conversion_keywords.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "store_ops/transforms/mass_properties.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int TAG_BYTES = 4096;
constexpr int LOG_IDENT_BYTES = 100;       // the log shows at most 99 characters
constexpr int VALIDATION_IDENT_BYTES = 80; // validation lines at most 79
constexpr int DEBUG_COLOUR = 1;
constexpr int DISK_FULL_CODES[] = {4, 3004, 4004};
constexpr int IDENT_UNREADABLE = 901;
// Bounds the walk when the stored count is damaged. An identifier beyond this many sub-records is
// reported as none.
constexpr int SUBRECORD_WALK_MAX = 4096; // a record's sub-record count is a halfword

// Deletes occurrences of c from the left and stops as soon as the name fits the limit, so later
// ones may survive.
void remove_each(char* name, int* length, int limit, char c)
{
    int i = 0;
    while (*length > limit && i < *length) {
        if (name[i] != c) {
            ++i;
            continue;
        }
        // Moves the terminating zero along with the tail. The index stays put, so a run of the
        // same character is handled too.
        std::memmove(name + i, name + i + 1, static_cast<size_t>(*length - i));
        --*length;
    }
}

} // namespace

// Gives up the least telling characters first: trailing blanks, then inner blanks, then
// underscores, and cuts the end if that is not enough. With a limit of 8, "AB CD_EF_G" loses its
// blank and its first underscore and becomes "ABCDEF_G". A name that already fits is left alone,
// blanks included.
void shorten_name_catia(char* name, int limit)
{
    int length = static_cast<int>(std::strlen(name));
    if (length <= limit) return;
    while (length > limit - 1 && name[length - 1] == ' ') name[--length] = '\0';
    remove_each(name, &length, limit, ' ');
    remove_each(name, &length, limit, '_');
    if (length > limit) name[limit] = '\0';
}

void set_ident_from_name_catia(GCO_Block* block, int gco_id)
{
    Catia_Output_Model& m = catia_output_model;
    // Cleared before any early return, so an entity without a tag cannot inherit the name of the
    // one before it.
    m.pending_name_length = 0;
    m.pending_name[0] = '\0';
    if (!catia_write_settings.use_tag) return;
    char name[TAG_BYTES];
    if (get_tag_attribute(block->gco_data, gco_id, name, sizeof name) != 0 || name[0] == '\0')
        return;
    for (char* p = name; *p != '\0'; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    shorten_name_catia(name, CATIA_PENDING_NAME_BYTES);
    const int length = static_cast<int>(std::strlen(name));
    // Stored in whole 8-byte units: 5 characters become 8 and 9 become 16. The padding stays
    // within the limit as long as the limit is a multiple of 8.
    const int padded = (length + 7) / 8 * 8;
    std::memset(m.pending_name, ' ', static_cast<size_t>(padded));
    std::memcpy(m.pending_name, name, static_cast<size_t>(length));
    m.pending_name[padded] = '\0';
    m.pending_name_length = padded;
}

std::optional<std::string> save_pending_name_catia()
{
    const Catia_Output_Model& m = catia_output_model;
    if (!catia_write_settings.use_tag || m.pending_name_length <= 0) return std::nullopt;
    return std::string(m.pending_name, static_cast<size_t>(m.pending_name_length));
}

// Without a saved name the pending name ends up empty, whatever was set in the meantime. The saved
// copy is used up, so a second restore with it clears the name.
void restore_pending_name_catia(std::optional<std::string>& saved)
{
    Catia_Output_Model& m = catia_output_model;
    m.pending_name_length = 0;
    m.pending_name[0] = '\0';
    if (saved.has_value() && !saved->empty() && saved->size() <= CATIA_PENDING_NAME_BYTES) {
        std::memcpy(m.pending_name, saved->data(), saved->size());
        m.pending_name[saved->size()] = '\0';
        m.pending_name_length = static_cast<int>(saved->size());
    }
    saved.reset();
}

// Zero and negative widths share class 2 with width 2. Above that, two widths go to a class: 3 and
// 4 give 3, 7 and 8 give 5, and from 9 on it is 6.
int thickness_class_catia(int width)
{
    if (width == 1) return 1;
    if (width == 2 || width < 1) return 2;
    if (width <= 4) return 3;
    if (width <= 6) return 4;
    if (width <= 8) return 5;
    return 6;
}

// Applies the first ENT_VIS row that holds for all views and has a non-zero font, then stops. An
// entity without such a row is left as it is and counts as success. An unreadable row makes the
// result 1, but the search goes on and a later row can still be applied.
int apply_line_attributes_catia(int32_t element, GCO_Block* block, int gco_id)
{
    int result = 0;
    int row = -1;
    while (find_next_attribute(block->gco_data, gco_id, CATIA_ATTR_ENT_VIS, &row) == 0) {
        int n = CATIA_ENT_VIS_VALUES;
        int32_t v[CATIA_ENT_VIS_VALUES] = {};
        if (get_int_attribute_values(block->gco_data, gco_id, row, &n, v) != 0) {
            print_error_message("Error retrieving ENT_VIS_ATTR for gco entity %d\n", gco_id);
            result = 1;
            continue;
        }
        if (v[0] != CATIA_ENT_VIS_ALL_VIEWS || v[5] == 0) continue;
        int status = 0;
        put_line_style_catia(element, map_line_font_catia(v[5]), &status);
        if (status != 0) {
            print_error_message("ERROR failure to modify line style\n");
            result = 1;
        }
        // Reset so that a failed line style neither prevents the thickness nor is reported twice.
        status = 0;
        put_thickness_catia(element, thickness_class_catia(v[6]), &status);
        if (status != 0) {
            print_error_message("ERROR failure to modify line thickness\n");
            result = 1;
        }
        break;
    }
    return result;
}

void get_element_ident_catia(int32_t element, int room, int* length, char* text, int* status)
{
    *length = 0;
    *status = CATIA_OK;
    if (room > 0) text[0] = '\0';
    if (element <= 0 || room < 1) return;
    FILE* t3 = catia_stream(CATIA_T3);
    const char* path = catia_stream_path(CATIA_T3);
    uint32_t word = 0;
    // Element addresses count 8-byte units and these reads count 4-byte words: element 100 has its
    // sub-record count in word 201 and its first sub-record at word 203. The widening to 64 bits
    // keeps the doubling from overflowing.
    if (read_host_word_catia(t3, path, 2 * int64_t(element) + 1, &word) != 0) {
        *status = IDENT_UNREADABLE;
        return;
    }
    const int count = static_cast<int>(word & 0xFFFF);
    int64_t at = 2 * int64_t(element) + 3; // word address of the first sub-record
    for (int k = 0; k < count && k < SUBRECORD_WALK_MAX; ++k) {
        uint32_t head = 0, units = 0;
        if (read_host_word_catia(t3, path, at, &head) != 0 ||
            read_host_word_catia(t3, path, at + 1, &units) != 0) {
            *status = IDENT_UNREADABLE;
            return;
        }
        const auto n = static_cast<int32_t>(units);
        // A size below one unit would keep the walk in place or send it backwards.
        if (n < 1) return; // a broken record: no identifier
        if ((head & 0xFFFF) == 1) {
            // The size includes the 8-byte header, so 3 units hold 16 characters. With a room of
            // 10 just 9 are taken, which leaves a byte for the terminating zero.
            const int bytes = 8 * n - 8 < room - 1 ? 8 * n - 8 : room - 1;
            for (int b = 0; b < bytes; b += 4) {
                unsigned char w[4];
                if (read_word_catia(t3, path, at + 2 + b / 4, w) != 0) {
                    // The text keeps the part read so far while the length stays 0, so callers
                    // should go by the length or the status.
                    text[b] = '\0';
                    *status = IDENT_UNREADABLE;
                    return;
                }
                std::memcpy(text + b, w, static_cast<size_t>(bytes - b < 4 ? bytes - b : 4));
            }
            text[bytes] = '\0';
            *length = bytes;
            return;
        }
        at += 2 * int64_t(n);
    }
}

namespace {

// The identifier of an element for the log, in ASCII; empty when none.
int element_ident_text(int32_t element, char* text, int room)
{
    // The read status is not passed on: an unreadable identifier gives length 0, the same as an
    // element that has none.
    int length = 0, status = 0;
    get_element_ident_catia(element, room, &length, text, &status);
    if (length > 0 && catia_output_model.mainframe)
        convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(text), length, 0);
    return length;
}

} // namespace

void log_entity_written_catia(int gco_id, int he_id, int32_t element, int result,
                              const char* type_name)
{
    // Success without an element address, like a negative result, prints nothing.
    if (result == 0 && element > 0) {
        // The line reads the identifier back from the model: not for a channel that drops it.
        if (!write_messages_kept()) {
            skip_write_message();
            return;
        }
        // The program's own label ("ZID id" in neutraltov4), as every other
        // message of the write names a source identifier.
        char source[64] = "";
        std::snprintf(source, sizeof source, "%s %d", catia_source_id_label(), he_id);
        char ident[LOG_IDENT_BYTES];
        if (element_ident_text(element, ident, sizeof ident) > 0)
            print_write_message("gco id %d %s catia id %d ident %s", gco_id, source, element,
                                ident);
        else
            print_write_message("gco id %d %s catia id %d no ident", gco_id, source, element);
        print_write_message("    ent type %s\n", type_name);
        return;
    }
    if (result <= 0) return;
    print_error_message("Catia write error %d on gco id %d  type %s\n", result, gco_id, type_name);
    // A record the model had no room for: the model's limit, not the disk's.
    if (catia_output_model.full != CATIA_NOT_FULL) {
        print_info_message("%s", catia_full_message(catia_output_model.full));
        return;
    }
    for (int code : DISK_FULL_CODES)
        if (result == code) print_info_message("Check file system - disk may be full\n");
}

int attach_colour_catia(GCO_Block* block, int gco_id, int32_t element)
{
    int kind = 0, colour = 0;
    // A missing colour, or one that is not an index, becomes colour 0 and is still written to the
    // element.
    if (get_colour_attribute(block->gco_data, gco_id, &kind, &colour) != 0 ||
        kind != CATIA_COLOUR_KIND_INDEX)
        colour = 0;
    int status = 0;
    put_colour_catia(element, colour, &status);
    if (status != 0) {
        print_error_message("Error in attachment of colour %d to entity %d\n", colour, element);
        return -1;
    }
    if (debug_level == DEBUG_COLOUR)
        print_info_message("Colour %d attached to entity %d\n", colour, element);
    return 0;
}

void print_validation_props_catia(GCO_Block* block, int gco_id, int32_t element)
{
    FILE* file = catia_write_settings.validation_props;
    if (file == nullptr || element <= 0) return;
    char ident[VALIDATION_IDENT_BYTES];
    // The length is ignored, since a line is printed for an element without an identifier too.
    element_ident_text(element, ident, sizeof ident);
    double p[5];
    if (get_mprops_attribute(block->gco_data, gco_id, p) != 0) return;
    // The order is volume, area, then the three coordinates of the centre of gravity. This line
    // does not depend on the progress log, which may be closed.
    std::fprintf(file, "%g %g %g %g %g %s\n", p[0], p[1], p[2], p[3], p[4], ident);
    FILE* log = progress_log.progress_file;
    if (log == nullptr) return;
    std::fprintf(log, "Info: VALIDATION PROPERTIES PRINT %s\n", ident);
    std::fprintf(log, "Info: Total volume      : %-15.8g mm**3\n", p[0]);
    std::fprintf(log, "Info: Wetted Area       : %-15.8g mm**2\n", p[1]);
    std::fprintf(log, "Info: Centre of gravity : %-15.8g %-15.8g %-15.8g mm\n", p[2], p[3], p[4]);
    std::fflush(log);
}
