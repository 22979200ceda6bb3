/*
 * Builds the index entries of elements in memory and later changes how a written element is
 * displayed. The four display bytes of an entry (flags, colour, thickness, style) form one word in
 * T5, found through the element's first word in T3; each change reads that word, replaces bytes
 * and writes it back. The current layer, colour, pick and show settings live in the shared
 * catia_output_model. The remaining functions turn line fonts into style numbers and make
 * identifier text.
 */
#include "catia4/write/model/index_entries.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"

namespace {

// Byte 12 of an entry as new_index_entry_catia lays it out; the shifts below follow its bytes 12
// to 15, flags uppermost.
constexpr int DISPLAY_WORD_BYTE = 12;
enum { FLAG_SHIFT = 24, COLOUR_SHIFT = 16, THICKNESS_SHIFT = 8, STYLE_SHIFT = 0 };
constexpr int PREFIX_CHARACTERS = 4;

// Where an element's display word lies in T5, and the word itself.
struct Display_Word {
    int64_t word_address = 0;
    uint32_t value = 0;
};

int read_display_word(int32_t element, Display_Word* word)
{
    uint32_t entry = 0;
    if (read_host_word_catia(catia_stream(CATIA_T3), catia_stream_path(CATIA_T3),
                             catia_word_address(element, 0), &entry) != 0)
        return CATIA_ENTRY_ADDRESS_UNREAD;
    // Only the low 24 bits of the T3 word are the entry's address; the top byte is masked off.
    word->word_address = catia_word_address(entry & 0xFFFFFF, DISPLAY_WORD_BYTE);
    if (read_host_word_catia(catia_stream(CATIA_T5), catia_stream_path(CATIA_T5),
                             word->word_address, &word->value) != 0)
        return CATIA_DISPLAY_UNREAD;
    return CATIA_OK;
}

int write_display_word(const Display_Word& word)
{
    if (write_host_word_catia(catia_stream(CATIA_T5), catia_stream_path(CATIA_T5),
                              word.word_address, word.value) != 0)
        return CATIA_DISPLAY_UNWRITTEN;
    return CATIA_OK;
}

int byte_of(uint32_t value, int shift)
{
    return static_cast<int>((value >> shift) & 0xFF);
}

uint32_t with_byte(uint32_t value, int shift, int byte)
{
    return (value & ~(0xFFu << shift)) | (static_cast<uint32_t>(byte & 0xFF) << shift);
}

// Reads the word, sets one byte, writes it back; the failure's code or 0.
int set_display_byte(int32_t element, int shift, int byte)
{
    Display_Word word;
    int status = read_display_word(element, &word);
    if (status != CATIA_OK) return status;
    word.value = with_byte(word.value, shift, byte);
    return write_display_word(word);
}

} // namespace

// The caller owns the entry, or gets null when memory runs out. f.units counts 8-byte units and
// must cover 40 bytes plus 4 for each extra: three extras need 52 bytes, so 7 units. The T3 and T5
// counters are stored as they stand at the call, and bytes not set here are zero.
unsigned char* new_index_entry_catia(const Catia_Entry_Frame& f, int record_bytes)
{
    const Catia_Output_Model& m = catia_output_model;
    unsigned char* entry =
        static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(f.units), 8));
    if (entry == nullptr) return nullptr;
    put_be16_at(entry, 0, f.units);
    put_be16_at(entry, 2, CATIA_ENTRY_MARK);
    entry[4] = static_cast<unsigned char>(f.type);
    entry[5] = static_cast<unsigned char>(f.subtype);
    put_be16_at(entry, 6, f.number);
    entry[10] = static_cast<unsigned char>(f.layer);
    entry[12] = static_cast<unsigned char>(f.flags);
    entry[13] = static_cast<unsigned char>(f.colour_byte);
    entry[14] = static_cast<unsigned char>(f.thickness_code);
    entry[15] = static_cast<unsigned char>(f.style_code);
    // The length is stored in 8-byte units on top of the tag, so 96 bytes add 12.
    put_be32_at(entry, 16, CATIA_RECORD_LENGTH_TAG + static_cast<uint32_t>(record_bytes / 8));
    put_be32_at(entry, 20, f.no_data_address ? 0u : static_cast<uint32_t>(m.t3_counter));
    put_be32_at(entry, 24, f.back);
    put_be32_at(entry, 28, f.forward);
    put_be16_at(entry, 32, f.extra_count);
    put_be32_at(entry, 36, static_cast<uint32_t>(m.t5_counter));
    for (int k = 0; k < f.extra_count; ++k) put_be32_at(entry, 40 + 4 * k, f.extras[k]);
    return entry;
}

void set_layer_catia(int layer, int* status)
{
    if (layer < 0 || layer > CATIA_MAX_LAYER) {
        *status = CATIA_BAD_LAYER;
        return;
    }
    catia_output_model.current_layer = layer;
    *status = CATIA_OK;
}

int current_flag_byte_catia()
{
    const Catia_Output_Model& m = catia_output_model;
    // The products add up to a flag byte only while current_pick and current_show are each 0 or 1.
    // The colour flag is not part of it.
    return m.current_pick * CATIA_FLAG_PICK + m.current_show * CATIA_FLAG_SHOW + CATIA_FLAG_BASE;
}

void put_show_flag_catia(int32_t element, int mode, int* status)
{
    // Status is written only on failure here, so the caller has to set it beforehand.
    if (element <= 0) return;
    if (mode != 0 && mode != 1) {
        *status = CATIA_BAD_SHOW_MODE;
        return;
    }
    Display_Word word;
    const int read = read_display_word(element, &word);
    if (read != CATIA_OK) {
        *status = read;
        return;
    }
    int flag = byte_of(word.value, FLAG_SHIFT);
    const bool shown = (flag & CATIA_FLAG_SHOW) != 0;
    // Nothing is written when the element is already as asked, or when its flag byte is the bare
    // base value.
    if (shown == (mode == 1) || flag == CATIA_FLAG_BASE) return;
    if (mode == 1) {
        flag |= CATIA_FLAG_SHOW;
    } else if ((flag & CATIA_FLAG_PICK) != 0) {
        // The show flag is cleared only while the pick flag is set; without it the hide is refused
        // and the word in T5 stays as it was.
        flag &= ~CATIA_FLAG_SHOW;
    } else {
        *status = CATIA_HIDE_REFUSED;
        return;
    }
    word.value = with_byte(word.value, FLAG_SHIFT, flag);
    const int written = write_display_word(word);
    if (written != CATIA_OK) *status = written;
}

void put_colour_catia(int32_t element, int colour, int* status)
{
    *status = CATIA_OK;
    if (element <= 0) return;
    if (colour < 0 || colour > CATIA_MAX_COLOUR) {
        *status = CATIA_BAD_COLOUR;
        return;
    }
    // The colour becomes the current one before the element is read, so it stays so even if the
    // read fails or the base flag below ends the call.
    catia_output_model.current_colour = colour;
    Display_Word word;
    *status = read_display_word(element, &word);
    if (*status != CATIA_OK) return;
    int flag = byte_of(word.value, FLAG_SHIFT);
    if (flag == CATIA_FLAG_BASE) return;
    flag = colour > 0 ? flag | CATIA_FLAG_COLOUR : flag & ~CATIA_FLAG_COLOUR;
    word.value = with_byte(word.value, FLAG_SHIFT, flag);
    // Colours are stored one lower: 5 as 4, and 1 as 0. No colour is stored as 0 too, so only the
    // colour flag tells it from colour 1.
    word.value = with_byte(word.value, COLOUR_SHIFT, colour > 0 ? colour - 1 : 0);
    *status = write_display_word(word);
}

int thickness_code_catia(int thickness)
{
    // Thickness 1 to 5 gives 0, 2, 4, 6, 8; any other value is taken as 10 and not refused.
    return thickness >= 1 && thickness <= 5 ? 2 * (thickness - 1) : 10;
}

void put_thickness_catia(int32_t element, int thickness, int* status)
{
    const int result = set_display_byte(element, THICKNESS_SHIFT, thickness_code_catia(thickness));
    if (result != CATIA_OK) *status = result;
}

void put_line_style_catia(int32_t element, int style, int* status)
{
    // The style goes into the upper four bits: 1 gives 0 and 3 gives 32. The mask keeps one byte,
    // so 17 would give 0 again.
    const int result = set_display_byte(element, STYLE_SHIFT, ((style - 1) * 16) & 0xFF);
    if (result != CATIA_OK) *status = result;
}

int map_line_font_catia(int font)
{
    // Several fonts share a style (2 and 6, 4 and 7), so the font cannot be told from the result.
    // Font 1 and unknown ones give 1.
    switch (font) {
    case 2:
    case 6: return 3;
    case 3: return 5;
    case 4:
    case 7: return 4;
    case 5: return 2;
    case 8: return 6;
    default: return 1;
    }
}

int make_ident_catia(const char* prefix, int number, char* field, int length)
{
    // The field needs length + 1 bytes, as the terminator goes to field[length]; a negative length
    // leaves just the terminator.
    if (length < 0) length = 0;
    const Catia_Output_Model& m = catia_output_model;
    // A pending name replaces prefix and number altogether. It is cut to the shortest of its
    // buffer, its stated length and the field, then filled up with zero bytes, where a made
    // identifier is filled with blanks.
    if (catia_write_settings.use_tag && m.pending_name_length > 0 && m.pending_name[0] != '\0') {
        int n = static_cast<int>(strnlen(m.pending_name, CATIA_PENDING_NAME_BYTES));
        if (n > m.pending_name_length) n = m.pending_name_length;
        if (n > length) n = length;
        std::memcpy(field, m.pending_name, static_cast<size_t>(n));
        std::memset(field + n, 0, static_cast<size_t>(length - n));
        field[length] = '\0';
        return 0;
    }
    std::memset(field, ' ', static_cast<size_t>(length));
    int k = 0;
    for (; k < PREFIX_CHARACTERS && k < length && prefix[k] != '\0'; ++k) field[k] = prefix[k];
    // Digits start at the fifth character, or at the fourth when a full prefix ends in a blank:
    // with length 8, "PT" and 12 give "PT  12  ", while "LIN " and 12 give "LIN12   ". Testing k
    // first keeps a shorter prefix from being read past its end.
    const int start = k == PREFIX_CHARACTERS && prefix[PREFIX_CHARACTERS - 1] == ' '
                          ? PREFIX_CHARACTERS - 1
                          : PREFIX_CHARACTERS;
    char digits[16];
    const int count =
        static_cast<int>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    // A number wider than the field is cut rather than written past its end.
    for (int d = 0; d < count && start + d < length; ++d) field[start + d] = digits[d];
    field[length] = '\0';
    return 0;
}
