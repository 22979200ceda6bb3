// The built-in Data records of the master records, big-endian, in the
// model's flavour.
#include <cstring>

#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/master_records.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"

namespace {

// Sub-record types the master records carry.
enum {
    SUB_NAME = 1,
    SUB_AXIS = 2,
    // Same number as SUB_AXIS: a sub-record type has its meaning only within the kind of record
    // that carries it, here misc 2 against axis.
    SUB_MISC2_VALUES = 2,
    SUB_MISC2_CODES = 4,
    SUB_VIEW = 6,
    SUB_VIEW_LIST = 9,
    SUB_COLOUR_SOURCES = 15,
    SUB_DRAFTING_SIZES = 16,
    SUB_COLOUR_TABLE = 17,
    SUB_VIEW_FLAGS = 21,
    SUB_DISPLAY = 46,
    SUB_DRAW_DISPLAY = 47,
    SUB_DISPLAY_VIEW = 107,
    SUB_RECORD_NUMBER = 108,
    SUB_IDENTIFICATION = 117,
    SUB_DISPLAY_ZOOM = 122,
    SUB_VERSION_CODES = 200,
    SUB_NLS = 8583
};

constexpr int UNIT = 8; // bytes per doubleword

// A zeroed record of the size with its head; null when memory runs out.
unsigned char* new_record(int bytes, int flag, int subrecords, int32_t record_number)
{
    // The zero fill matters: the builders skip reserved bytes and whole contents, and the bit
    // cells are ORed in, so a block with old bytes in it would give a wrong record.
    unsigned char* r = static_cast<unsigned char*>(catia_calloc(1, static_cast<size_t>(bytes)));
    if (r == nullptr) return nullptr;
    // The T5 counter at this moment is the address the matching Index entry takes, so the counter
    // must not move between building a record and building its entry. The length goes in as
    // doublewords: 184 bytes give 23.
    put_record_head(r, catia_output_model.t5_counter, bytes / UNIT, flag, subrecords,
                    record_number);
    return r;
}

// A sub-record of type 1 holding an 8-character name, at byte 16.
void put_name_subrecord(unsigned char* r, const char* name, bool ebcdic)
{
    // Two doublewords cover the 8-byte header and the 8 characters, so the next sub-record starts
    // at byte 32.
    put_subrecord_header(r, 16, 1, SUB_NAME, 2);
    put_text_at(r, 24, name, 8, ebcdic);
}

// Common end of the builders: a null record becomes the memory status and leaves *record and *size
// as they were; otherwise the caller gets the block.
int finish(unsigned char* r, int bytes, unsigned char** record, int* size)
{
    if (r == nullptr) return CATIA_RECORD_NO_MEMORY;
    *record = r;
    *size = bytes;
    return CATIA_OK;
}

bool mainframe()
{
    return catia_output_model.mainframe;
}

// Sub-record 46's content bytes (from the sub-record's start) and the
// visualisation cells they carry: a byte holding a cell (plus one where the
// system counts from 1), or bits each telling whether a cell is set.
struct Cell_Byte {
    // row and column index the visualisation table as they stand; plus is added on writing and
    // taken off on reading.
    int byte, row, column, plus;
};
// Used in both directions, so a changed row stays consistent between writing and reading. With {8,
// 3, 3, 1}, a cell value of 0 is stored as 1 in byte 8 and read back as 0.
const Cell_Byte cell_bytes[] = {{8, 3, 3, 1},  {9, 3, 12, 1},  {10, 2, 3, 1},  {13, 3, 8, 1},
                                {16, 6, 3, 1}, {17, 6, 12, 1}, {18, 6, 14, 0}, {19, 6, 15, 0},
                                {20, 1, 3, 1}, {21, 1, 12, 1}, {22, 1, 14, 0}, {23, 1, 15, 0}};
struct Cell_Bit {
    int byte, bit, row, column;
};
// Byte 14 uses two bits and byte 15 all eight. A non-zero cell [2][0] sets bit 1 of byte 15, that
// is 0x02.
const Cell_Bit cell_bits[] = {{14, 0, 1, 1}, {14, 1, 1, 9}, {15, 0, 3, 0}, {15, 1, 2, 0},
                              {15, 2, 2, 2}, {15, 3, 1, 0}, {15, 4, 6, 2}, {15, 5, 6, 1},
                              {15, 6, 6, 9}, {15, 7, 1, 2}};
constexpr int THICKNESS_BYTE = 11;
// Two singles at bytes 24 and 28 end the 32-byte sub-record. They are written as 1.0 and not read
// back.
constexpr int DISPLAY_SINGLES_BYTE = 24;
// Sub-record 47's content: the draw thickness, then the curve, point and
// line types, each plus one.
constexpr int DRAW_THICKNESS_BYTE = 9;
constexpr int DRAW_TYPES_BYTE = 10;

// Gives a reference so that the same tables serve to read and to assign a setting. There is no
// range check: the table needs rows up to 6 and columns up to 15.
int& cell_of(int row, int column)
{
    return catia_write_settings.visu_settings_table[row].options[column];
}

// Sub-record 46's content from the settings; s is the sub-record's start.
void put_display_subrecord(unsigned char* s)
{
    // The sum is cut to one byte, so a cell plus its offset must stay within 0 to 255 to survive
    // the way back.
    for (const Cell_Byte& c : cell_bytes)
        s[c.byte] = static_cast<unsigned char>(cell_of(c.row, c.column) + c.plus);
    // Bits are only set here, not cleared, which relies on bytes 14 and 15 being zero beforehand.
    for (const Cell_Bit& c : cell_bits)
        if (cell_of(c.row, c.column) != 0) s[c.byte] |= static_cast<unsigned char>(1 << c.bit);
    s[THICKNESS_BYTE] = static_cast<unsigned char>(catia_write_settings.display_settings.thickness);
    put_single_at(s, DISPLAY_SINGLES_BYTE, 1.0, mainframe());
    put_single_at(s, DISPLAY_SINGLES_BYTE + 4, 1.0, mainframe());
}

// The types are stored one higher: a curve type of 2 becomes byte 3, and a type of -1 becomes 0.
void put_draw_display_subrecord(unsigned char* s)
{
    const Catia_Display_Settings& d = catia_write_settings.display_settings;
    s[DRAW_THICKNESS_BYTE] = static_cast<unsigned char>(d.draw_thickness);
    s[DRAW_TYPES_BYTE] = static_cast<unsigned char>(d.draw_curve_type + 1);
    s[DRAW_TYPES_BYTE + 1] = static_cast<unsigned char>(d.draw_point_type + 1);
    s[DRAW_TYPES_BYTE + 2] = static_cast<unsigned char>(d.draw_line_type + 1);
}

// Sub-record 117's content: user name, blanks, date stamp, release text.
void put_identification_subrecord(unsigned char* r)
{
    // These offsets count from the start of the record, not of the sub-record, and hold only while
    // the sub-record starts at byte 80. The user name is then at its byte 8 and the date stamp at
    // its byte 18, where the start part copy renews them too.
    const Catia_Output_Model& m = catia_output_model;
    put_text_at(r, 88, m.user_name, CATIA_USER_NAME_BYTES, mainframe());
    put_text_at(r, 96, "", 2, mainframe());
    put_text_at(r, 98, m.date_stamp_plain, CATIA_DATE_STAMP_BYTES, mainframe());
    put_text_at(r, 112, m.release_text, CATIA_RELEASE_TEXT_BYTES, mainframe());
}

void put_halfwords(unsigned char* r, int byte, const int* values, int count)
{
    for (int i = 0; i < count; ++i) put_be16_at(r, byte + 2 * i, values[i]);
}

void put_doubles(unsigned char* r, int byte, const double* values, int count)
{
    for (int i = 0; i < count; ++i) put_double_at(r, byte + 8 * i, values[i], mainframe());
}

void put_singles(unsigned char* r, int byte, const double* values, int count)
{
    for (int i = 0; i < count; ++i) put_single_at(r, byte + 4 * i, values[i], mainframe());
}

// Three triples, (0, 1, 0), (0, 0, 1) and (0, 0, 0), rather than the rows of a unit matrix.
const double identity_view[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
// An 8-byte head with the view number, then nine doubles: 8 + 72 = 80.
constexpr int VIEW_SLOT_BYTES = 80;
// Byte offset of sub-record 9 in the built record: 16 for the head, 16 for the name and 16 for the
// record number.
constexpr int MASTER_WORK_SPACE_VIEW_LIST = 48;

} // namespace

// Reverse of put_display_subrecord, for a record copied from a start part. The caller must make
// sure that 24 bytes are there. A bit cell comes back as 0 or 1, so a setting of 5 written and
// read again is 1.
void take_display_subrecord_catia(const unsigned char* s)
{
    for (const Cell_Byte& c : cell_bytes) cell_of(c.row, c.column) = s[c.byte] - c.plus;
    for (const Cell_Bit& c : cell_bits) cell_of(c.row, c.column) = (s[c.byte] >> c.bit) & 1;
    catia_write_settings.display_settings.thickness = s[THICKNESS_BYTE];
}

// Reverse of put_draw_display_subrecord; needs 13 readable bytes. A stored type of 0 gives -1.
void take_draw_display_subrecord_catia(const unsigned char* s)
{
    Catia_Display_Settings& d = catia_write_settings.display_settings;
    d.draw_thickness = s[DRAW_THICKNESS_BYTE];
    d.draw_curve_type = s[DRAW_TYPES_BYTE] - 1;
    d.draw_point_type = s[DRAW_TYPES_BYTE + 1] - 1;
    d.draw_line_type = s[DRAW_TYPES_BYTE + 2] - 1;
}

void put_first_view_slot_catia()
{
    Catia_Output_Model& m = catia_output_model;
    // In the built record the slot is at 48 + 8 = 56 and ends at 136, exactly where the next
    // sub-record starts.
    const int slot = m.view_list_position + CATIA_SUBRECORD_HEADER_BYTES;
    // A position of 0 means that no view list is known, as after a copy until a slot has been
    // opened. The record is then left alone, as it is when the slot would pass its end.
    if (m.master_work_space == nullptr || m.view_list_position <= 0 ||
        slot + VIEW_SLOT_BYTES > m.master_work_space_bytes)
        return;
    unsigned char* r = m.master_work_space;
    // A copied record may hold old bytes here, so the slot head is cleared before the number 1
    // goes into its first halfword.
    std::memset(r + slot, 0, 8);
    put_be16_at(r, slot, 1);
    put_doubles(r, slot + 8, identity_view, 9);
}

int make_root_record_catia(unsigned char** record, int* size)
{
    // Head 16, then sub-records of 16, 32, 16, 80 and 24 bytes: 184. In each builder the offsets,
    // the lengths in doublewords and this total must be changed together.
    constexpr int bytes = 184;
    unsigned char* r = new_record(bytes, CATIA_RECORD_FLAG_MASTER, 5, 1);
    if (r != nullptr) {
        put_subrecord_header(r, 16, 1, SUB_RECORD_NUMBER, 2);
        put_be32_at(r, 24, 2);
        put_subrecord_header(r, 32, 2, SUB_DISPLAY, 4);
        put_display_subrecord(r + 32);
        put_subrecord_header(r, 64, 3, SUB_DRAW_DISPLAY, 2);
        put_draw_display_subrecord(r + 64);
        put_subrecord_header(r, 80, 4, SUB_IDENTIFICATION, 10);
        put_identification_subrecord(r);
        put_subrecord_header(r, 160, 5, SUB_VERSION_CODES, 3);
        static const int codes[8] = {56, 4, 1, 6, 0, 3, 2, 0};
        put_halfwords(r, 168, codes, 8);
    }
    return finish(r, bytes, record, size);
}

int make_misc1_record_catia(unsigned char** record, int* size)
{
    // 16 + 392 + 40 + 520 = 968. The 384 content bytes of the first sub-record stay zero.
    constexpr int bytes = 968;
    unsigned char* r = new_record(bytes, CATIA_RECORD_FLAG_PLAIN, 3, 1);
    if (r != nullptr) {
        put_subrecord_header(r, 16, 1, SUB_COLOUR_SOURCES, 49);
        put_subrecord_header(r, 408, 2, SUB_DRAFTING_SIZES, 5);
        // Divides the sizes, so it must not be zero. With a factor of 2 the first size, 0.1, is
        // written as 0.05.
        const double u = catia_output_model.unit_factor;
        const double sizes[6] = {0.1 / u, 0.2 / u, 0.4 / u, 0.6 / u, 0.8 / u, 1.0 / u};
        put_singles(r, 416, sizes, 6);
        put_be32_at(r, 440, catia_drafting_on() ? 1 : 2);
        put_subrecord_header(r, 448, 3, SUB_COLOUR_TABLE, 65);
        // Every colour "unset" until the close writes the real table.
        for (int w = 0; w < 128; ++w) put_be32_at(r, 456 + 4 * w, 0x01010101u);
    }
    return finish(r, bytes, record, size);
}

// Unlike the other builders this one hands out no record: the block belongs to the output model,
// and the caller gets only its size and the status.
int make_master_work_space_record_catia(int* size)
{
    constexpr int bytes = 208;
    Catia_Output_Model& m = catia_output_model;
    unsigned char* r = new_record(bytes, CATIA_RECORD_FLAG_MASTER, 4, 2);
    if (r == nullptr) return CATIA_RECORD_NO_MEMORY;
    put_name_subrecord(r, "*MASTER ", mainframe());
    put_subrecord_header(r, 32, 2, SUB_RECORD_NUMBER, 2);
    put_be32_at(r, 40, 188);
    // Eleven doublewords: the header and room for a single 80-byte view slot.
    put_subrecord_header(r, MASTER_WORK_SPACE_VIEW_LIST, 3, SUB_VIEW_LIST, 11);
    put_subrecord_header(r, 136, 4, SUB_NLS, 9);
    static const int head[4] = {0, 1, 0, 0};
    put_halfwords(r, 144, head, 4);
    // Exactly 8 bytes are copied, without a terminating zero; the next field follows at byte 160.
    std::memcpy(r + 152, "DATAMARK", 8); // ASCII in both flavours
    static const int marks[16] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 2};
    put_halfwords(r, 160, marks, 16);
    std::memcpy(r + 192, "CAT_NLS_SUPPORT ", 16);
    // Freed only once the new record is complete, so a lack of memory leaves the earlier one in
    // place.
    std::free(m.master_work_space);
    m.master_work_space = r;
    m.master_work_space_bytes = bytes;
    // Pointer, size and position must all be set before the slot is written, since
    // put_first_view_slot_catia checks the three and otherwise returns without writing.
    m.view_list_position = MASTER_WORK_SPACE_VIEW_LIST;
    put_first_view_slot_catia();
    *size = bytes;
    return CATIA_OK;
}

int make_draft_record_catia(unsigned char** record, int* size)
{
    constexpr int bytes = 48;
    unsigned char* r = new_record(bytes, CATIA_RECORD_FLAG_PLAIN, 2, 3);
    if (r != nullptr) {
        put_name_subrecord(r, "*DRAFT  ", mainframe());
        put_subrecord_header(r, 32, 2, SUB_RECORD_NUMBER, 2);
        put_be32_at(r, 40, 1);
    }
    return finish(r, bytes, record, size);
}

int make_view_record_catia(unsigned char** record, int* size)
{
    constexpr int bytes = 136;
    unsigned char* r = new_record(bytes, CATIA_RECORD_FLAG_PLAIN, 3, 1);
    if (r != nullptr) {
        put_name_subrecord(r, "*VU 1   ", mainframe());
        // The content starts at byte 40 but the axes only at 48; the doubleword between stays
        // zero.
        put_subrecord_header(r, 32, 2, SUB_VIEW, 8);
        const double axes[8] = {1, 0, 0, 1, 0, 0, 1, 0};
        put_singles(r, 48, axes, 8);
        // Half the side of the view box: a model dimension of 1000 gives limits of -10000 and
        // 10000 in both pairs.
        const double d = 10.0 * catia_output_model.model_dimension;
        const double box[4] = {-d, d, -d, d};
        put_singles(r, 80, box, 4);
        put_subrecord_header(r, 96, 3, SUB_VIEW_FLAGS, 5);
        for (int w = 0; w < 8; ++w) put_be32_at(r, 104 + 4 * w, 0xFFFFFFFFu);
    }
    return finish(r, bytes, record, size);
}

int make_set_record_catia(unsigned char** record, int* size)
{
    constexpr int bytes = 32;
    unsigned char* r = new_record(bytes, CATIA_RECORD_FLAG_PLAIN, 1, 1);
    if (r != nullptr) put_name_subrecord(r, "*SET1   ", mainframe());
    return finish(r, bytes, record, size);
}

int make_axis_record_catia(unsigned char** record, int* size)
{
    // 16 + 16 + 104 = 136; the last sub-record is a header and twelve doubles.
    constexpr int bytes = 136;
    unsigned char* r = new_record(bytes, CATIA_RECORD_FLAG_PLAIN, 2, 2);
    if (r != nullptr) {
        put_name_subrecord(r, "*AXS1   ", mainframe());
        put_subrecord_header(r, 32, 2, SUB_AXIS, 13);
        const double axis[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        put_doubles(r, 40, axis, 12);
    }
    return finish(r, bytes, record, size);
}

int make_misc2_record_catia(unsigned char** record, int* size)
{
    constexpr int bytes = 88;
    unsigned char* r = new_record(bytes, CATIA_RECORD_FLAG_PLAIN, 2, 3);
    if (r != nullptr) {
        put_subrecord_header(r, 16, 1, SUB_MISC2_VALUES, 7);
        const double values[6] = {1, 0, 0, 1, 0, 0};
        put_doubles(r, 24, values, 6);
        put_subrecord_header(r, 72, 2, SUB_MISC2_CODES, 2);
        static const int codes[4] = {14, 28, 0, 0};
        put_halfwords(r, 80, codes, 4);
    }
    return finish(r, bytes, record, size);
}

int make_display_record_catia(unsigned char** record, int* size)
{
    constexpr int bytes = 152;
    const Catia_Output_Model& m = catia_output_model;
    unsigned char* r = new_record(bytes, CATIA_RECORD_FLAG_MASTER, 2, 2);
    if (r != nullptr) {
        put_subrecord_header(r, 16, 1, SUB_DISPLAY_VIEW, 12);
        // The fifth to seventh values, 257, 265 and 2561, are what take_display_view looks for
        // when it picks the default view of a copied record, so both places must agree.
        static const int modes[8] = {256, 0, 0, 0, 257, 265, 2561, 0};
        put_halfwords(r, 24, modes, 8);
        // The scaled zoom goes here and the plain one at byte 144: a zoom of 100 is stored as 122
        // and 100.
        put_single_at(r, 44, 1.22 * m.view_zoom, mainframe());
        // The default view looks along (1, 1, 1): its axes as the system
        // stores them, bit for bit.
        put_single_bits_at(r, 48, 0xBF3504FFu, mainframe());
        // 0x3F3504FF is 12 steps above the single nearest to the root of one half (0x3F3504F3), so
        // computing the axes would change the stored bytes.
        put_single_bits_at(r, 52, 0x3F3504FFu, mainframe());
        put_single_at(r, 56, 0.0, mainframe());
        put_single_bits_at(r, 60, 0xBED105FEu, mainframe());
        put_single_bits_at(r, 64, 0xBED105FEu, mainframe());
        // The last three land at byte 84, which is byte 68 of the sub-record, where the copy reads
        // the centre.
        const double rest[7] = {0.8164968,        0.5773501,        0.5773501,       0.5773501,
                                m.view_centre[0], m.view_centre[1], m.view_centre[2]};
        put_singles(r, 68, rest, 7);
        put_subrecord_header(r, 112, 2, SUB_DISPLAY_ZOOM, 5);
        put_double_at(r, 144, m.view_zoom, mainframe());
    }
    return finish(r, bytes, record, size);
}

int make_draw_symbol_record_catia(unsigned char** record, int* size)
{
    constexpr int bytes = 48;
    Catia_Output_Model& m = catia_output_model;
    unsigned char* r = new_record(bytes, CATIA_RECORD_FLAG_MASTER, 2, m.record_number);
    if (r != nullptr) {
        // The number is used up only when the record exists; a failed allocation leaves it for the
        // next record.
        ++m.record_number;
        put_name_subrecord(r, "CH-SYMBD", mainframe());
        // Only the header is written: the number itself stays zero from the allocation.
        put_subrecord_header(r, 32, 2, SUB_RECORD_NUMBER, 2);
    }
    return finish(r, bytes, record, size);
}
