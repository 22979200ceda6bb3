// The frame every CATIA V4 element encoder shares: status codes, record and
// entry constants, the pending view blocks, the element identifier, the
// conversion of values to the model's byte order and flavour, and the build
// of an element's parts.
//
// An element is one or more parts; a part is a Data record (T3) and its Index
// entry (T5), and the element number is the T3 address of its first Data
// record. An encoder builds every record and entry of the element in memory
// first (Catia_Element_Build: each part's addresses are planned from the
// counters), and appends them only when all were built, so that a failure
// leaves nothing of the element in the streams: no header entry linking to a
// geometry entry that never came. Each entry joins its element address list
// right after its own append.
//
// The encoders read the flavour from the model (catia_output_model.mainframe),
// the solid-writing mode, display and identifier settings from
// catia_write_settings, and the model dimension M (the tolerance base:
// 1e-7 M smallest element, 1e-5 M smallest conic) from
// catia_output_model.model_dimension.
#pragma once

#include <cstdint>
#include <vector>

#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/write_settings.h"

// Statuses of the element encoders beside the writer's own 1 (record), 3
// (entry) and 4 (append) of writer_codes.h.
enum Catia_Element_Status {
    CATIA_ELEMENT_TOO_SHORT = 100, // an element too short to write
    CATIA_IDENT_NO_MEMORY = 1001,  // the identifier or value buffer
    CATIA_IDENT_NOT_MADE = 1002,   // make_ident_catia failed
    CATIA_UNKNOWN_CURVE_KIND = -1  // a pcurve of no known kind letter
};

// Sub-record kinds.
enum Catia_Subrecord_Kind {
    CATIA_SUB_IDENT = 1,
    CATIA_SUB_VALUES = 2,
    CATIA_SUB_LIMITS = 3,
    CATIA_SUB_TEXT = 4,
    CATIA_SUB_VIEWS = 44,
    CATIA_SUB_CURVE_SUMMARY = 45,
    CATIA_SUB_SPAN_BOXES = 180,
    CATIA_SUB_SPAN_KINDS = 183
};

// Entry type bytes (4, 5) of the parts.
enum Catia_Part_Type {
    CATIA_PART_POINT = 1,
    CATIA_PART_LINE = 2,
    CATIA_PART_CURVE = 3,
    CATIA_PART_PLANE = 4,
    CATIA_PART_NURBS_CURVE = 46,
    CATIA_PART_LINE_GEOMETRY = 0xF6,
    CATIA_PART_CURVE_GEOMETRY = 0xF7,
    CATIA_PART_CONIC_GEOMETRY = 0xF8
};

// Link codes: the top byte of a link word above a 24-bit T5 address.
enum Catia_Link_Code {
    CATIA_LINK_SUPPORT_PLANE = 0x18,
    CATIA_LINK_HEADER = 0x7A, // header to geometry and geometry to header
    CATIA_LINK_OWN = 0x7C
};

// Bytes 8-9 of a geometry part's Data record besides the plain 1
// (CATIA_RECORD_FLAG_PLAIN): 0 above 2, and 0x80 above 1. Which copy takes
// which differs between lines and curves.
enum Catia_Record_Flag { CATIA_RECORD_GEOMETRY = 0x0002, CATIA_RECORD_MARKED = 0x8001 };

// Display bytes of the geometry parts and of solid copies.
constexpr int CATIA_GEOMETRY_THICKNESS = 2;
constexpr int CATIA_SOLID_HEADER_COLOUR = 125;    // byte 13 of a solid copy's header entry
constexpr int CATIA_SOLID_GEOMETRY_COLOUR = 0x7F; // byte 13 of a solid copy's geometry entry
constexpr int CATIA_LONGEST_IDENT = 80;           // a kept name is cut to this

// The display type byte 15 of a type 0..n.
inline int display_type_byte_catia(int type)
{
    return (type * 16) & 0xFF;
}

// ---- pending view blocks

// Filled for the entity about to be written by the view visibility step and
// copied into a view visibility sub-record (kind 44) by the encoders; the
// dispatch clears what is left after every entity. visibility: 16-byte
// entries, kept by the encoders; trim: 32-byte entries, consumed (cleared) by
// the first geometry record that takes them.
constexpr int CATIA_VIEW_VISIBILITY_ENTRY = 16;
constexpr int CATIA_VIEW_TRIM_ENTRY = 32;
struct Catia_Pending_Views {
    std::vector<unsigned char> visibility;
    std::vector<unsigned char> trim;
};
extern Catia_Pending_Views catia_pending_views;

void clear_pending_views_catia();
// Entry k of the trim block.
unsigned char* view_trim_entry_catia(int k);
int view_trim_entries_catia();
// Bytes 16-23 and 24-31 of a trim entry: the range as host doubles.
double view_trim_start_catia(const unsigned char* entry);
double view_trim_end_catia(const unsigned char* entry);
void set_view_trim_range_catia(unsigned char* entry, double start, double end);
// The trim block as a view sub-record takes it: each entry's range made
// big-endian; then the block is cleared. The bytes are returned.
std::vector<unsigned char> take_view_trim_block_catia();

// ---- identifier

// The identifier of an element: L bytes (a multiple of 8) and a terminator.
struct Catia_Element_Ident {
    char* text = nullptr; // L + 1 bytes
    int length = 0;       // L
};

// Makes the identifier of an element of the kind: L from the kept-name
// identifier (rounded up to whole doublewords, at most 80) or from the kind's
// counter (8 below 10000, else 16), the text by make_ident_catia, and the
// counter advanced. 0, 1001 (no buffer) or 1002.
int make_element_ident_catia(Catia_Element_Kind kind, const char* prefix,
                             Catia_Element_Ident* ident);
void free_element_ident_catia(Catia_Element_Ident* ident);

// ---- values

// A new value array of n doubles (zero); null when memory runs out (1001).
double* new_element_values_catia(int n);
// Every value made big-endian in place.
void swap_element_values_catia(double* values, int n);
// Every big-endian value turned into the IBM form in place.
void ibm_element_values_catia(double* values, int n);
// Both steps for the model's flavour.
void model_element_values_catia(double* values, int n);

// A value written as a single: the double rounded to single precision, 0
// when its magnitude is below the smallest normal single (2^-126).
float single_value_catia(double value);

// ---- parts

constexpr int CATIA_MAX_ELEMENT_PARTS = 4;

struct Catia_Element_Part {
    unsigned char* record = nullptr;
    unsigned char* entry = nullptr;
    int row = CATIA_LIST_SET;
    int32_t data_address = 0;  // the T3 address the record will take
    int32_t entry_address = 0; // the T5 address the entry will take
};

struct Catia_Element_Build {
    Catia_Element_Part parts[CATIA_MAX_ELEMENT_PARTS];
    int count = 0;
    int32_t next_data = 0;  // the T3 address of the next part's record
    int32_t next_entry = 0; // the T5 address of the next part's entry
};

// Plans from the current T3 and T5 counters.
void start_element_build_catia(Catia_Element_Build* build);

// The record of the next part: zero-filled, with its head (word 0 the T5
// address its entry will take, the record sequence number drawn). Null (status
// 1) when memory runs out or the element has no room for another part.
unsigned char* new_part_record_catia(Catia_Element_Build* build, int units, int flag,
                                     int subrecords);

// The entry of the part whose record was made last, from the frame, with its
// planned addresses; the entry joins list `row` once appended. 0, or 3.
int add_part_entry_catia(Catia_Element_Build* build, const Catia_Entry_Frame& frame, int row);

// The T5 address the entry of the part being built will take, and the one
// after it.
inline int32_t part_entry_address_catia(const Catia_Element_Build& build)
{
    return build.next_entry;
}

// Appends every part (record to T3, entry to T5) in order and adds each
// entry to its list. 0, 4 (append; also when another append moved the
// counters since the build started) or the list's status.
int append_element_build_catia(Catia_Element_Build* build);
void free_element_build_catia(Catia_Element_Build* build);

// The flag byte (with the colour bit) and colour byte of a new header entry
// from the current element state; show taken as 0 when hidden.
struct Catia_Display_Bytes {
    int flags;
    int colour;
};
Catia_Display_Bytes element_display_bytes_catia(bool hidden);
// The same for the header of a solid copy: no colour bit, colour byte 125.
Catia_Display_Bytes solid_copy_display_bytes_catia();

// Writes the sub-record header and the identifier (EBCDIC in the mainframe
// flavour) at byte `at`; returns the byte after it.
int put_ident_subrecord_catia(unsigned char* record, int at, int number,
                              const Catia_Element_Ident& ident);
// Writes a sub-record of n big-endian model values at byte `at`; returns the
// byte after it.
int put_values_subrecord_catia(unsigned char* record, int at, int number, int kind,
                               const double* values, int n);
// A sub-record of the bytes; returns the byte after it.
int put_bytes_subrecord_catia(unsigned char* record, int at, int number, int kind,
                              const unsigned char* bytes, int size);

// The solid-writing mode as the writers see it: above 0 only while a solid
// is written (2 solidv, 3 solide).
int solid_writing_mode_catia();
// While a solid is written the modes are the settings' negated.
inline bool ordinary_copy_wanted_catia()
{
    return solid_writing_mode_catia() != -CATIA_SOLID_MODE_SOLIDE;
}
inline bool solid_copy_wanted_catia()
{
    return solid_writing_mode_catia() >= -CATIA_SOLID_MODE_SOLIDV;
}
