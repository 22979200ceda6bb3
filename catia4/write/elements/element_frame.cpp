/*
 * Carries an element from its identifier and values to finished records in the T3 and T5 streams.
 * A build copies the two stream counters, then makes each part in two steps, record first and
 * entry second, moving its planned addresses on after each step. Appending compares these plans
 * with the live counters, so nothing else may append between the start of a build and its end. The
 * output model and the pending view blocks are global state that these functions share.
 */
#include "catia4/write/elements/element_frame.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "runtime/byte_order.h"

Catia_Pending_Views catia_pending_views;

namespace {

constexpr int TRIM_START_BYTE = 16;
constexpr int TRIM_END_BYTE = 24;
constexpr int SHORT_IDENT = 8;
constexpr int LONG_IDENT = 16;
constexpr int LONG_IDENT_FROM = 10000; // the counter from which identifiers take 16 bytes

double host_double_at(const unsigned char* bytes)
{
    double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// A kept name's length in whole doublewords, as the identifier field needs.
int kept_ident_length(int length)
{
    // Lengths 1 to 8 give 8 and 9 gives 16; 85 is rounded to 88 and then cut to 80, which is
    // itself a whole number of doublewords.
    const int rounded = (length + 7) / 8 * 8;
    return rounded < CATIA_LONGEST_IDENT ? rounded : CATIA_LONGEST_IDENT;
}

} // namespace

// ---------------------------------------------------------------- view blocks

void clear_pending_views_catia()
{
    catia_pending_views.visibility.clear();
    catia_pending_views.trim.clear();
}

int view_trim_entries_catia()
{
    // The division drops a broken tail: 70 bytes count as two entries of 32.
    return static_cast<int>(catia_pending_views.trim.size()) / CATIA_VIEW_TRIM_ENTRY;
}

// The pointer leads into the vector itself, so it is valid only until the block grows, is cleared
// or is taken. The index is not checked against view_trim_entries_catia().
unsigned char* view_trim_entry_catia(int k)
{
    return catia_pending_views.trim.data() + static_cast<size_t>(k) * CATIA_VIEW_TRIM_ENTRY;
}

double view_trim_start_catia(const unsigned char* entry)
{
    return host_double_at(entry + TRIM_START_BYTE);
}

double view_trim_end_catia(const unsigned char* entry)
{
    return host_double_at(entry + TRIM_END_BYTE);
}

// Stores the range in host byte order, as the two readers above expect it. The change to
// big-endian comes once, when the block is taken.
void set_view_trim_range_catia(unsigned char* entry, double start, double end)
{
    std::memcpy(entry + TRIM_START_BYTE, &start, sizeof start);
    std::memcpy(entry + TRIM_END_BYTE, &end, sizeof end);
}

std::vector<unsigned char> take_view_trim_block_catia()
{
    std::vector<unsigned char> block;
    // The swap empties the global block at once, so a second call before the next fill returns an
    // empty vector.
    block.swap(catia_pending_views.trim);
    // Only whole entries are taken: a block of a broken length loses its tail
    // rather than giving a sub-record whose length is not whole doublewords.
    block.resize(block.size() / CATIA_VIEW_TRIM_ENTRY * CATIA_VIEW_TRIM_ENTRY);
    // Only the two range doubles at bytes 16 and 24 are turned round; the first 16 bytes of each
    // entry go out as they were stored.
    for (size_t at = 0; at < block.size(); at += CATIA_VIEW_TRIM_ENTRY) {
        swap_bytes8(block.data() + at + TRIM_START_BYTE);
        swap_bytes8(block.data() + at + TRIM_END_BYTE);
    }
    return block;
}

// ---------------------------------------------------------------- identifier

int make_element_ident_catia(Catia_Element_Kind kind, const char* prefix,
                             Catia_Element_Ident* ident)
{
    Catia_Output_Model& m = catia_output_model;
    // This is a reference into the model, so the increment below advances the kind's own counter.
    int& counter = m.kind_counters[kind];
    // Counter 9999 still gives 8 bytes and 10000 gives 16. A pending kept name overrides this
    // choice on the next line.
    int length = counter < LONG_IDENT_FROM ? SHORT_IDENT : LONG_IDENT;
    if (m.pending_name_length > 0) length = kept_ident_length(m.pending_name_length);
    ident->text = static_cast<char*>(catia_calloc(static_cast<size_t>(length) + 1, 1));
    if (ident->text == nullptr) return CATIA_IDENT_NO_MEMORY;
    ident->length = length;
    // On this failure the counter stays where it was and the text buffer is still allocated, so
    // the caller has to free the identifier after an error too.
    if (make_ident_catia(prefix, counter, ident->text, length) != 0) return CATIA_IDENT_NOT_MADE;
    ++counter;
    return CATIA_OK;
}

// Resetting the struct after the free lets a caller call this again, or on an identifier whose
// buffer was never allocated.
void free_element_ident_catia(Catia_Element_Ident* ident)
{
    std::free(ident->text);
    *ident = Catia_Element_Ident{};
}

int put_ident_subrecord_catia(unsigned char* record, int at, int number,
                              const Catia_Element_Ident& ident)
{
    // The length of a sub-record counts doublewords, its own header included: a 16-byte identifier
    // gives 16 / 8 + 1 = 3.
    put_subrecord_header(record, at, number, CATIA_SUB_IDENT, ident.length / 8 + 1);
    put_text_at(record, at + CATIA_SUBRECORD_HEADER_BYTES, ident.text, ident.length,
                catia_output_model.mainframe);
    return at + CATIA_SUBRECORD_HEADER_BYTES + ident.length;
}

// ---------------------------------------------------------------- values

double* new_element_values_catia(int n)
{
    // A request for no values still allocates one double, so a null result can be read as lack of
    // memory alone.
    return static_cast<double*>(catia_calloc(static_cast<size_t>(n > 0 ? n : 1), sizeof(double)));
}

void swap_element_values_catia(double* values, int n)
{
    for (int i = 0; i < n; ++i) swap_bytes8(values + i);
}

void ibm_element_values_catia(double* values, int n)
{
    for (int i = 0; i < n; ++i) ieee_to_ibm_double(values + i);
}

void model_element_values_catia(double* values, int n)
{
    // The swap has to come first, because the IBM conversion works on big-endian values.
    swap_element_values_catia(values, n);
    if (catia_output_model.mainframe) ibm_element_values_catia(values, n);
}

float single_value_catia(double value)
{
    // The cut avoids subnormal singles and also drops the sign: -1e-40 becomes plain 0.
    return std::fabs(value) < static_cast<double>(FLT_MIN) ? 0.0f : static_cast<float>(value);
}

// The values are copied byte for byte, so they must have been through model_element_values_catia
// or its equivalent before. Twelve values make a sub-record of 13 doublewords.
int put_values_subrecord_catia(unsigned char* record, int at, int number, int kind,
                               const double* values, int n)
{
    put_subrecord_header(record, at, number, kind, n + 1);
    std::memcpy(record + at + CATIA_SUBRECORD_HEADER_BYTES, values, 8 * static_cast<size_t>(n));
    return at + CATIA_SUBRECORD_HEADER_BYTES + 8 * n;
}

int put_bytes_subrecord_catia(unsigned char* record, int at, int number, int kind,
                              const unsigned char* bytes, int size)
{
    // The size must be a multiple of 8, or the doubleword count and the returned position
    // disagree. With 32 bytes the count is (32 + 8) / 8 = 5.
    put_subrecord_header(record, at, number, kind, (size + CATIA_SUBRECORD_HEADER_BYTES) / 8);
    if (size > 0) std::memcpy(record + at + CATIA_SUBRECORD_HEADER_BYTES, bytes, size);
    return at + CATIA_SUBRECORD_HEADER_BYTES + size;
}

// ---------------------------------------------------------------- parts

void start_element_build_catia(Catia_Element_Build* build)
{
    *build = Catia_Element_Build{};
    build->next_data = catia_output_model.t3_counter;
    build->next_entry = catia_output_model.t5_counter;
}

unsigned char* new_part_record_catia(Catia_Element_Build* build, int units, int flag,
                                     int subrecords)
{
    // The head alone fills two doublewords, so a shorter record could not hold it.
    if (build->count >= CATIA_MAX_ELEMENT_PARTS || units < 2) return nullptr;
    unsigned char* record =
        static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(units), 8));
    if (record == nullptr) return nullptr;
    Catia_Output_Model& m = catia_output_model;
    // The sequence number is drawn here, not at the append, so a build that is later discarded has
    // still used it up.
    put_record_head(record, build->next_entry, units, flag, subrecords, m.record_number++);
    Catia_Element_Part& part = build->parts[build->count++];
    part.record = record;
    part.data_address = build->next_data;
    part.entry_address = build->next_entry;
    // T3 addresses count doublewords: a record of 5 units planned at 100 puts the next one at 105.
    // The entry address moves only in add_part_entry_catia, so each record needs its entry before
    // the next record is made.
    build->next_data += units;
    return record;
}

int add_part_entry_catia(Catia_Element_Build* build, const Catia_Entry_Frame& frame, int row)
{
    if (build->count < 1) return CATIA_ENTRY_NO_MEMORY;
    Catia_Element_Part& part = build->parts[build->count - 1];
    // The record's length is read back from its head, where word 1 holds it in doublewords.
    const int record_bytes = 8 * static_cast<int>(be32_at(part.record, 4));
    unsigned char* entry = new_index_entry_catia(frame, record_bytes);
    if (entry == nullptr) return CATIA_ENTRY_NO_MEMORY;
    // Bytes 20 and 36 take the planned addresses of the record and of the entry itself.
    put_be32_at(entry, 20, static_cast<uint32_t>(part.data_address));
    put_be32_at(entry, 36, static_cast<uint32_t>(part.entry_address));
    part.entry = entry;
    part.row = row;
    build->next_entry += frame.units;
    return CATIA_OK;
}

int append_element_build_catia(Catia_Element_Build* build)
{
    const Catia_Output_Model& m = catia_output_model;
    for (int k = 0; k < build->count; ++k) {
        const Catia_Element_Part& part = build->parts[k];
        // The planned addresses are in the records and links already: a part
        // that would land elsewhere is not written at all.
        if (part.entry == nullptr || m.t3_counter != part.data_address ||
            m.t5_counter != part.entry_address)
            return CATIA_APPEND_FAILED;
        // The record goes before its entry, and the entry's address joins the list last, so a list
        // never names an entry whose append failed.
        int status = put_long_record_catia(catia_stream(CATIA_T3), part.record);
        if (status == CATIA_OK) status = put_short_record_catia(catia_stream(CATIA_T5), part.entry);
        if (status == CATIA_OK) status = add_element_address_catia(part.row, part.entry_address);
        if (status != CATIA_OK) return status;
    }
    return CATIA_OK;
}

void free_element_build_catia(Catia_Element_Build* build)
{
    for (int k = 0; k < build->count; ++k) {
        std::free(build->parts[k].record);
        std::free(build->parts[k].entry);
    }
    // With the count at zero a second call frees nothing. The planned addresses are not reset, so
    // a new build must begin with start_element_build_catia.
    build->count = 0;
}

// ---------------------------------------------------------------- display

Catia_Display_Bytes element_display_bytes_catia(bool hidden)
{
    const Catia_Output_Model& m = catia_output_model;
    // Hiding leaves out just the show part; the pick and colour parts still follow the current
    // state.
    int flags = CATIA_FLAG_BASE + m.current_pick * CATIA_FLAG_PICK;
    if (!hidden) flags += m.current_show * CATIA_FLAG_SHOW;
    // Current colours count from 1 and the byte from 0: colour 1 gives byte 0 with the colour bit
    // set, while colour 0 gives byte 0 without it.
    if (m.current_colour > 0) return {flags | CATIA_FLAG_COLOUR, m.current_colour - 1};
    return {flags, 0};
}

Catia_Display_Bytes solid_copy_display_bytes_catia()
{
    const Catia_Display_Bytes shown = element_display_bytes_catia(false);
    return {shown.flags & ~CATIA_FLAG_COLOUR, CATIA_SOLID_HEADER_COLOUR};
}

int solid_writing_mode_catia()
{
    return catia_write_settings.solid_mode;
}
