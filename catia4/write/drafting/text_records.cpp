/*
 * Builds a text element from six sub-records and an index entry, and reuses the same six parts for
 * texts inside a symbol. The encode functions allocate parts of whole 8-byte units;
 * create_text_element_catia assembles them into a record and appends it, while
 * append_symbol_text_catia copies them behind a header at the end of a symbol buffer. The two
 * amend functions work on a text already written: they find its string sub-record in the T3 stream
 * and change single words in place. They take font data from catia_text_state, so that must
 * describe the text being amended.
 */
#include "catia4/write/drafting/text_records.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "catia4/read/appearance/fonts.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/symbol_elements.h"
#include "catia4/write/drafting/view_elements.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/write_settings.h"
#include "runtime/byte_order.h"

Catia_Text_State catia_text_state;

void reset_text_state_catia()
{
    catia_text_state = Catia_Text_State{};
}

namespace {

// Pi is rounded to nine decimals here, so a longer value would change the last bits of the stored
// angles.
constexpr double DEGREES_TO_RADIANS = 3.141592654 / 180.0;
constexpr int PARTS = 6;
// The parts stand in this order in Parts and in the record. 162 is followed by 164, so index 4 is
// the string.
constexpr int PART_CODES[PARTS] = {160, 161, 162, 164, 165, 166};
constexpr int STRING_PART = 4; // index of sub-record 165
constexpr int STRING_CODE = 165;
constexpr int RECORD_FLAG = 0x8001;
constexpr int ENTRY_UNITS = 6;
constexpr uint32_t SELF_LINK_TAG = 0x7A000000;
constexpr int ENTRY_EXTRAS = 2;
constexpr int ENTRY_THICKNESS = 2;
// 8 bytes of sub-element header and 8 slots of 8 bytes: 8 + 64 = 72, or 9 units.
constexpr int SUB_ELEMENT_HEADER = 72;
constexpr int SUB_ELEMENT_SLOTS = 8;
constexpr int COLOUR_BASE = 0x80;

// Fixed sizes of the parts other than the string.
constexpr int POSITION_BYTES = 48, LAYOUT_BYTES = 120, SHORT_BYTES = 8, SUB166_BYTES = 48;
constexpr int STRING_FIXED = 44;

// The string's fields.
constexpr int STRING_BASE_HEIGHT = 8, STRING_BASE_WIDTH = 12, STRING_HEIGHT_RATIO = 16,
              STRING_WIDTH_RATIO = 20, STRING_COUNT = 24, STRING_FONT = 27, STRING_COUNT_2 = 42;
constexpr double BASE_HEIGHT_MM = 3.5, BASE_WIDTH_MM = 1.4, WIDTH_RATIO_MM = 2.375;

// The string's data words the amendments change (4-byte words from 0).
enum String_Word {
    // A word is the byte offset divided by 4: the height ratio at byte 16 is word 4, and font byte
    // 27 is the last byte of word 6.
    WORD_BASE_HEIGHT = 2,
    WORD_HEIGHT_RATIO = 4,
    WORD_WIDTH_RATIO = 5,
    WORD_FONT = 6
};

bool mainframe()
{
    return catia_output_model.mainframe;
}

double unit()
{
    return catia_output_model.unit_factor;
}

void put_halfwords(unsigned char* at, std::initializer_list<int> values)
{
    int byte = 0;
    for (int v : values) {
        put_be16_at(at, byte, v);
        byte += 2;
    }
}

// The block is zeroed, so bytes an encoder does not set are written as 0. Whatever out held before
// is overwritten without being freed, so pass an empty part.
int new_part(int size, Catia_Text_Part* out)
{
    *out = Catia_Text_Part{};
    out->data = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(size), 1));
    if (out->data == nullptr) return -1;
    out->size = size;
    return 0;
}

void put_blanks(unsigned char* at, int n)
{
    put_text_at(at, 0, "", n, mainframe());
}

// Frees its parts when it leaves scope, which covers the early returns of its users. Pass it by
// pointer: a copy would free the same blocks twice.
struct Parts {
    Catia_Text_Part p[PARTS];
    ~Parts()
    {
        for (Catia_Text_Part& part : p) free_text_part_catia(&part);
    }
    int bytes() const
    {
        int total = 0;
        for (const Catia_Text_Part& part : p) total += part.size;
        return total;
    }
};

int encode_parts(double x, double y, double degrees, int n, const unsigned char* chars,
                 int font_kind, float third, Parts* parts)
{
    if (encode_text_position_catia(x, y, &parts->p[0]) != 0 ||
        encode_text_layout_catia(degrees, &parts->p[1]) != 0 ||
        encode_text_sub162_catia(&parts->p[2]) != 0 ||
        encode_text_sub164_catia(&parts->p[3]) != 0 ||
        encode_text_string_catia(n, chars, font_kind, third, &parts->p[STRING_PART]) != 0 ||
        encode_text_sub166_catia(&parts->p[5]) != 0)
        return -1;
    return 0;
}

} // namespace

void free_text_part_catia(Catia_Text_Part* part)
{
    std::free(part->data);
    *part = Catia_Text_Part{};
}

int encode_text_position_catia(double x, double y, Catia_Text_Part* out)
{
    if (new_part(POSITION_BYTES, out) != 0) return -1;
    unsigned char* d = out->data;
    put_halfwords(
        d, {1, 0x10C, 0x0901, 0x0101, 0x1502, 0x0201, 0x0101, 0x0101, 0x0101, 0x0101, 1, 0x0101});
    put_double_at(d, 24, 0.0, mainframe());
    put_double_at(d, 32, x, mainframe());
    put_double_at(d, 40, y, mainframe());
    return 0;
}

int encode_text_layout_catia(double degrees, Catia_Text_Part* out)
{
    if (new_part(LAYOUT_BYTES, out) != 0) return -1;
    unsigned char* d = out->data;
    const bool mf = mainframe();
    // Lengths below are millimetres divided by the unit factor; with a factor of 25.4 the value
    // 5.0 is stored as about 0.19685.
    const double u = unit();
    put_halfwords(d, {7, 0, 7, 0, 1, 14, 0, 1});
    put_double_at(d, 16, 1.0, mf);
    put_double_at(d, 24, 5.0 / u, mf);
    put_double_at(d, 32, 0.0, mf);
    put_double_at(d, 40, 5.0 / u, mf);
    put_double_at(d, 48, 0.0, mf);
    put_double_at(d, 56, 0.0, mf);
    put_double_at(d, 64, degrees * DEGREES_TO_RADIANS, mf);
    put_single_at(d, 72, 1.0 / u, mf);
    for (int k = 0; k < 3; ++k) put_single_at(d, 76 + 4 * k, 2.0 / u, mf);
    put_single_at(d, 88, 5.0 / u, mf);
    put_single_at(d, 96, 0.2 / u, mf);
    put_halfwords(d + 100, {0, 0x0101, 0x0102, 0x0101, 0x0501});
    d[110] = 2;
    d[111] = static_cast<unsigned char>(catia_text_state.justification_code);
    put_be16_at(d, 112, 0x0402);
    d[114] = 1;
    d[115] = static_cast<unsigned char>(catia_write_settings.text_direction_mode);
    return 0;
}

int encode_text_sub162_catia(Catia_Text_Part* out)
{
    if (new_part(SHORT_BYTES, out) != 0) return -1;
    put_halfwords(out->data, {0x0200, 0});
    put_blanks(out->data + 4, 4);
    return 0;
}

int encode_text_sub164_catia(Catia_Text_Part* out)
{
    if (new_part(SHORT_BYTES, out) != 0) return -1;
    put_halfwords(out->data, {0x0201, 0, 0});
    put_blanks(out->data + 6, 2);
    return 0;
}

int encode_text_string_catia(int n, const unsigned char* chars, int font_kind, float third,
                             Catia_Text_Part* out)
{
    const bool kind2 = font_kind == CATIA_TEXT_FONT_KIND_THIRD_FACTOR;
    // Rounds the fixed bytes and the characters up to whole units: n = 10 gives 54, rounded to 56,
    // and the third factor adds one unit to make 64.
    const int size = (STRING_FIXED + n + 7) / 8 * 8 + (kind2 ? 8 : 0);
    if (new_part(size, out) != 0) return -1;
    unsigned char* d = out->data;
    const bool mf = mainframe();
    const double u = unit();
    put_halfwords(d, {0x0201, 1, 0, 0x0103});
    put_single_at(d, STRING_BASE_HEIGHT, BASE_HEIGHT_MM / u, mf);
    put_single_at(d, STRING_BASE_WIDTH, BASE_WIDTH_MM / u, mf);
    put_single_at(d, STRING_HEIGHT_RATIO, 1.0, mf);
    put_single_at(d, STRING_WIDTH_RATIO, 1.0, mf);
    put_be16_at(d, STRING_COUNT, n);
    d[STRING_FONT] = 1;
    put_halfwords(d + 28, {0x0907, kind2 ? 0x050B : 0x0501});
    put_be16_at(d, STRING_COUNT_2, n);
    if (n > 0) std::memcpy(d + STRING_FIXED, chars, static_cast<size_t>(n));
    // Runs on the copy, so the caller's characters stay as they are. Kanji text keeps its bytes
    // even in the mainframe flavour.
    if (mf && !catia_text_state.kanji) convert_ebcdic_ascii(d + STRING_FIXED, n, 1);
    // The factor goes one word past the characters rounded up to 4 bytes: for n = 10 they end at
    // 54, the next word boundary is 56, and the value lands at 60, the last word of the 64 bytes.
    if (kind2) put_single_at(d, 4 * ((STRING_FIXED + n + 3) / 4 + 1), third, mf);
    return 0;
}

int encode_text_sub166_catia(Catia_Text_Part* out)
{
    if (new_part(SUB166_BYTES, out) != 0) return -1;
    unsigned char* d = out->data;
    put_halfwords(d, {0x0201, 3, 0x0101, 0, 0, 0x2700, 0x1B01, 2, 1, 0x1200, 0x4701, 3, 0, 0});
    put_single_at(d, 28, -4.9 / unit(), mainframe());
    put_halfwords(d + 32, {2, 0x0500, 0x4F00, 1});
    return 0;
}

int assemble_text_record_catia(const Catia_Text_Part parts[6], Catia_Text_Part* out)
{
    int data = 0;
    for (int k = 0; k < PARTS; ++k) data += parts[k].size;
    const int bytes = CATIA_RECORD_HEAD_BYTES + PARTS * CATIA_SUBRECORD_HEADER_BYTES + data;
    if (new_part(bytes, out) != 0) return -1;
    Catia_Output_Model& m = catia_output_model;
    // The record number is taken after the allocation has succeeded, so a failed one uses up none.
    put_record_head(out->data, m.t5_counter, bytes / 8, RECORD_FLAG, PARTS, m.record_number++);
    int at = CATIA_RECORD_HEAD_BYTES;
    for (int k = 0; k < PARTS; ++k) {
        // The length counts the sub-record's own header as one more unit: the 48-byte position
        // part is 6 units and gets 7. find_string_data steps from one sub-record to the next by
        // this number.
        put_subrecord_header(out->data, at, k + 1, PART_CODES[k], parts[k].size / 8 + 1);
        std::memcpy(out->data + at + CATIA_SUBRECORD_HEADER_BYTES, parts[k].data,
                    static_cast<size_t>(parts[k].size));
        at += CATIA_SUBRECORD_HEADER_BYTES + parts[k].size;
    }
    return 0;
}

int encode_text_index_catia(int record_bytes, Catia_Text_Part* out)
{
    *out = Catia_Text_Part{};
    const Catia_Output_Model& m = catia_output_model;
    const uint32_t self = static_cast<uint32_t>(m.t5_counter) + SELF_LINK_TAG;
    const uint32_t extras[ENTRY_EXTRAS] = {self, self};
    Catia_Entry_Frame f;
    f.units = ENTRY_UNITS;
    f.type = CATIA_TEXT_TYPE;
    f.subtype = CATIA_TEXT_SUBTYPE;
    f.number = m.current_view_number;
    f.layer = m.current_layer;
    f.flags = current_flag_byte_catia();
    // Colour 0 sets neither the flag nor the byte; colour 5 sets the flag and stores 4.
    if (m.current_colour != 0) {
        f.flags += CATIA_FLAG_COLOUR;
        f.colour_byte = m.current_colour - 1;
    }
    f.thickness_code = ENTRY_THICKNESS;
    f.style_code = 0;
    f.extra_count = ENTRY_EXTRAS;
    f.extras = extras;
    out->data = new_index_entry_catia(f, record_bytes);
    if (out->data == nullptr) return -1;
    out->size = ENTRY_UNITS * 8;
    // The entry is already allocated when this step fails, so the caller has to free out in that
    // case too.
    return add_element_address_catia(CATIA_LIST_SET, m.t5_counter);
}

void create_text_element_catia(double x, double y, double degrees, int n,
                               const unsigned char* chars, int32_t* element, int* status)
{
    *status = CATIA_DRAFTING_RECORD_FAILED;
    const Catia_Text_Font_State& font = catia_text_state.font;
    Parts parts;
    if (encode_parts(x, y, degrees, n, chars, font.kind, font.factors[2], &parts) != 0) return;
    Catia_Text_Part record, entry;
    if (assemble_text_record_catia(parts.p, &record) != 0) return;
    // Read before the append, and given to the caller as the element number whatever status the
    // append returns.
    const int32_t number = catia_output_model.t3_counter;
    if (encode_text_index_catia(record.size, &entry) != 0) {
        free_text_part_catia(&record);
        free_text_part_catia(&entry);
        return;
    }
    *element = number;
    *status = append_drafting_element_catia(record.data, entry.data);
}

void append_symbol_text_catia(double x, double y, double degrees, int n, const unsigned char* chars,
                              double height, double width, int colour, const char* graphism,
                              int font_id, Catia_Symbol_Buffer* buffer, int* status)
{
    int kind = 1;
    float fh = 1.0f, fw = 1.0f, third = 1.0f;
    const int font = note_used_font(graphism, font_id, &kind, &fh, &fw, &third);
    Parts parts;
    if (encode_parts(x, y, degrees, n, chars, 1, 0.0f, &parts) != 0) {
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    unsigned char* string = parts.p[STRING_PART].data;
    const double u = unit();
    string[STRING_FONT] = static_cast<unsigned char>(font & 0xFF);
    // The ratio relates the wanted height to 3.5 mm times the font's factor: 7 mm with factor 1
    // gives 2. A height of 0 or less keeps the ratio 1 from the encoder.
    if (height * u > 0.0)
        put_single_at(string, STRING_HEIGHT_RATIO, height * u / (BASE_HEIGHT_MM * fh), mainframe());
    // Width is measured against 2.375 mm, not the 1.4 stored as base width, so 4.75 mm with factor
    // 1 gives 2. A negative width is written as well.
    if (width * u != 0.0)
        put_single_at(string, STRING_WIDTH_RATIO, width * u / (WIDTH_RATIO_MM * fw), mainframe());
    const int grow = SUB_ELEMENT_HEADER + parts.bytes();
    // The result goes into a second pointer, so a failed call leaves data and length describing
    // the old block.
    void* grown = catia_realloc(buffer->data, static_cast<size_t>(buffer->length + grow));
    if (grown == nullptr) {
        *status = CATIA_SYMBOL_NO_MEMORY;
        return;
    }
    buffer->data = static_cast<unsigned char*>(grown);
    unsigned char* h = buffer->data + buffer->length;
    std::memset(h, 0, static_cast<size_t>(grow));
    put_be16_at(h, 0, grow / 8);
    h[2] = CATIA_TEXT_TYPE;
    h[3] = CATIA_TEXT_SUBTYPE;
    h[5] = static_cast<unsigned char>(colour >= 1 ? COLOUR_BASE + colour - 1 : COLOUR_BASE);
    h[6] = ENTRY_THICKNESS;
    // Slots of (data position, length) in units: 160, 161, 162, none, 164,
    // 165, 166, none.
    static const int slot_part[SUB_ELEMENT_SLOTS] = {0, 1, 2, -1, 3, 4, 5, -1};
    // Positions count units from the start of the whole buffer, not of this sub-element: with 160
    // bytes already present, 20 units and the 9 of the header put the first part at 29. Moving the
    // sub-element afterwards would make them wrong.
    int position = buffer->length / 8 + SUB_ELEMENT_HEADER / 8;
    int at = SUB_ELEMENT_HEADER;
    for (int s = 0; s < SUB_ELEMENT_SLOTS; ++s) {
        if (slot_part[s] < 0) continue;
        const Catia_Text_Part& part = parts.p[slot_part[s]];
        put_be32_at(h, 8 + 8 * s, static_cast<uint32_t>(position));
        put_be32_at(h, 12 + 8 * s, static_cast<uint32_t>(part.size / 8));
        std::memcpy(h + at, part.data, static_cast<size_t>(part.size));
        position += part.size / 8;
        at += part.size;
    }
    buffer->length += grow;
    *status = CATIA_DRAFTING_OK;
}

namespace {

// The word address of the data of the element's first sub-record 165: 0,
// 1 when it has none, 1994 when a word cannot be read.
int find_string_data(int32_t element, int64_t* data)
{
    FILE* t3 = catia_stream(CATIA_T3);
    const char* path = catia_stream_path(CATIA_T3);
    uint32_t word = 0;
    // Addresses count 4-byte words and an element number counts 8-byte units, hence the factor 2:
    // for element 100 the count is in the low half of word 201 and the first sub-record header
    // starts at word 203.
    if (read_host_word_catia(t3, path, 2 * int64_t(element) + 1, &word) != 0)
        return CATIA_DRAFTING_RECORD_FAILED;
    const int count = static_cast<int>(word & 0xFFFF);
    int64_t at = 2 * int64_t(element) + 3;
    for (int k = 0; k < count; ++k) {
        uint32_t length = 0;
        if (read_host_word_catia(t3, path, at, &word) != 0 ||
            read_host_word_catia(t3, path, at + 1, &length) != 0)
            return CATIA_DRAFTING_RECORD_FAILED;
        if ((word & 0xFFFF) == STRING_CODE) {
            *data = at + 2;
            return 0;
        }
        // A length that does not move on ends the walk: the record is ours,
        // but its words are read back from the stream.
        if (static_cast<int32_t>(length) <= 0) return 1;
        // The length is in units and includes the header: 7 units move on from word 203 to 217.
        at += 2 * int64_t(length);
    }
    return 1;
}

int write_single(int64_t address, double value)
{
    unsigned char bytes[4];
    put_single_at(bytes, 0, value, mainframe());
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return write_word_catia(catia_stream(CATIA_T3), catia_stream_path(CATIA_T3), address, word);
}

double read_single(const unsigned char bytes[4])
{
    return mainframe() ? ibm_to_ieee_single(bytes) : static_cast<double>(read_be_float(bytes));
}

// The font byte the amendment gives the text.
int amended_font(const char* graphism)
{
    // A font number set in the state wins over the name. Otherwise the name decides, except that
    // font 1 becomes CATIA_TEXT_FONT_EXPORT in an export file without a start part.
    const int number = catia_text_state.font.number;
    if (number >= 0) return number;
    const int named = font_number_by_name(graphism);
    if (!start_part_loaded() && catia_write_settings.catia_file_type == CATIA_FILE_EXPORT &&
        named == 1)
        return CATIA_TEXT_FONT_EXPORT;
    return named;
}

} // namespace

void amend_text_size_catia(int32_t element, double h, double w, int* status)
{
    *status = CATIA_DRAFTING_OK;
    // A width of 0 leaves the height unchanged too. A text without a string sub-record is also
    // left alone, with status OK.
    if (w == 0.0) return;
    int64_t data = 0;
    const int found = find_string_data(element, &data);
    if (found != 0) {
        if (found == CATIA_DRAFTING_RECORD_FAILED) *status = found;
        return;
    }
    const Catia_Text_Font_State& font = catia_text_state.font;
    const double u = unit();
    if (h * u > 0.0 &&
        write_single(data + WORD_HEIGHT_RATIO, h * u / (BASE_HEIGHT_MM * font.factors[0])) != 0) {
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    if (w * u != 0.0 &&
        write_single(data + WORD_WIDTH_RATIO, w * u / (WIDTH_RATIO_MM * font.factors[1])) != 0)
        *status = CATIA_DRAFTING_RECORD_FAILED;
}

void amend_text_font_catia(int32_t element, const char* graphism, double q, int* status)
{
    *status = CATIA_DRAFTING_OK;
    if (q == 0.0) return;
    int64_t data = 0;
    const int found = find_string_data(element, &data);
    if (found != 0) {
        if (found == CATIA_DRAFTING_RECORD_FAILED) *status = found;
        return;
    }
    FILE* t3 = catia_stream(CATIA_T3);
    const char* path = catia_stream_path(CATIA_T3);
    unsigned char base[4], font_word[4];
    // Dividing q by the stored base height gives the new ratio: base 3.5 and q 7 give 2. This
    // replaces a height ratio written by amend_text_size_catia, so when both run on one text the
    // later call decides.
    if (read_word_catia(t3, path, data + WORD_BASE_HEIGHT, base) != 0 ||
        write_single(data + WORD_HEIGHT_RATIO, q / read_single(base)) != 0 ||
        read_word_catia(t3, path, data + WORD_FONT, font_word) != 0) {
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    const int font = amended_font(graphism);
    // Fonts up to 1 leave the byte as it is; the string encoder has set it to 1.
    if (font <= 1) return;
    // The word was read back so that its last byte alone changes: the character count in its upper
    // half has to survive.
    font_word[3] = static_cast<unsigned char>(font & 0xFF);
    uint32_t word;
    std::memcpy(&word, font_word, 4);
    if (write_word_catia(t3, path, data + WORD_FONT, word) != 0)
        *status = CATIA_DRAFTING_RECORD_FAILED;
}
