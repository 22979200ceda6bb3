// The neutral file (.kvn): the stored form of one gco block, in a text or a binary form. This
// header holds the framing: the writer state, the encoders of every primitive item in both
// forms, the file header, the frame of each gco id (identifiers, header, relations, attributes)
// and the completion report. The typed bodies are in neutral_bodies.h, the facet section in
// neutral_facets.h.
//
// Every encoder returns 0, or -1 when the stream refused the bytes. Every section and body
// writer takes the running status of the file by address: it writes nothing when the status is
// non-zero on entry and leaves the first failure in it, so once one item fails the rest of the
// file stays unwritten while the writers still run through their lists.
#pragma once

#include <cstdint>
#include <cstdio>

struct GCO_Block;
struct GCO_Data;
struct GCO_Header;
struct GCO_Relations;
struct GCO_Attributes;
struct GCO_Attribute;

// Form selected by put_gco's mode: 1 text, anything else binary.
constexpr int KVN_MODE_TEXT = 1;
constexpr int KVN_MODE_BINARY = 0;

constexpr int KVN_MAGIC_SIZE = 8;
constexpr const char* KVN_TEXT_MAGIC = "KWC ZID ";
constexpr const char* KVN_BINARY_MAGIC = "kwc gco ";
constexpr int KVN_FORMAT_VERSION = 9;

// The record buffer: one line of at most 80 characters in the text form, a block of 800 bytes
// in the binary form.
constexpr int KVN_RECORD_SIZE = 800;
constexpr int KVN_TEXT_LINE_SIZE = 80;
// The stream under the record buffer is written out in blocks of this size.
constexpr int KVN_STREAM_BLOCK_SIZE = 1 << 16;
constexpr char KVN_ID_MARKER = '#';

// Leading ints of the frame's sections.
constexpr int KVN_HEADER_FORM = 2;
constexpr int KVN_RELATIONS_TAG = 10;
constexpr int KVN_ATTRIBUTES_TAG = 1;
constexpr int KVN_NO_ENTRIES = 0;

// The header a slot without one gets (type 0, layer 0): model realm, shown, visible, used.
constexpr char KVN_ADDED_REALM = 'm';
constexpr char KVN_ADDED_STATUS = 'y';
constexpr char KVN_ADDED_VISIBLE = 'y';
constexpr char KVN_ADDED_USAGE = 'g';

// Attribute codes whose values the file lays out by position (see put_attributes).
constexpr int KVN_ATTR_MASK_CODE = 1;
constexpr int KVN_ATTR_VISIBILITY_CODE = 2;
constexpr int KVN_ATTR_VISIBILITY_VALUES = 8;
// The letter of a visibility row, whose cells are ints but for two doubles.
constexpr char KVN_ATTR_VISIBILITY_LETTER = 'i';

// The running status of a file: 0 while all is well, else the first failure.
enum Kvn_Status {
    KVN_STATUS_OK = 0,
    KVN_STATUS_FAILED = -1,
    KVN_STATUS_BAD_GENERATOR = 10, // a generator of a curve kind the file cannot carry
};

struct GcoFileWriter {
    int text_mode; // 1 text form, 0 binary form
    FILE* file;
    char record[KVN_RECORD_SIZE + 1];
    int record_capacity; // 80 text, 800 binary
    int record_length;
    char id_marker; // always '#'
    // Written under a temporary name beside the target and renamed into place
    // when closed whole (both null when the target is no regular file, such as
    // a device, and is written directly). Owned by the writer.
    char* target_path;
    char* temp_path;
    // The stream's buffer of KVN_STREAM_BLOCK_SIZE bytes (null: the library's own), owned by the
    // writer and freed once the stream is closed.
    char* stream_buffer;
};

// Debug level of the writer, set by every put_gco from PUTGCODEBUG (its value minus 20000 when
// above 20000, else 0); the drawing body traces its items when it is not 0.
extern int put_gco_debug_level;
constexpr int KVN_DEBUG_BASE = 20000;

// Writes slots 0 to count-1 of the block to path: mode 1 the text form, any other value the
// binary form. Applies force_units_code first, adds a header to a slot without one, writes a slot
// of a kind the file cannot carry (or without the record its body needs) as a header of type 0
// and counts it omitted, appends the facet section when facet_section_on is set, and ends with
// the completion report. 0, or -1 (the run's write status then becomes 1).
int put_gco(const char* path, int mode, GCO_Block* block, int count);

// Opens path in the form of mode and writes the magic; 0, or -1 after its message. The file is
// written under a temporary name beside path (the text form with KW_APPEND_TO_CONFIRM_FILE set
// starts as a copy of an existing file of that name, as open_confirm_file would append to it).
int open_gco_file(const char* path, int mode, GcoFileWriter* writer);
// Writes out what the record holds, closes the file and renames it into place; 0, or -1 after
// "Error in close of gco file\n" (the temporary file removed, an earlier file kept).
int close_gco_file(GcoFileWriter* writer);
// Closes the file of a write that failed: the temporary file goes and an earlier file of the
// target's name stays as it was.
void discard_gco_file(GcoFileWriter* writer);
// Removes the temporary file of a write in progress; async-signal-safe, for the fatal-signal
// path of a program, so a run stopped part-way leaves no unfinished file.
void remove_unfinished_gco_file();
// A text output file, appended to when KW_APPEND_TO_CONFIRM_FILE is set (any value), else
// written afresh; 0 or -1.
int open_confirm_file(const char* path, FILE** file);

// ---- encoders
int put_gco_bytes(GcoFileWriter* w, const void* data, int n);
int put_gco_int(GcoFileWriter* w, int value);
// Text form: "%.16g" when that reads back to the same bits, else "%.17g".
int put_gco_double(GcoFileWriter* w, double value);
// n doubles in turn, as put_gco_double writes each.
int put_gco_double_array(GcoFileWriter* w, const double* values, long long n);
int put_gco_byte(GcoFileWriter* w, char value);
int put_gco_short(GcoFileWriter* w, int16_t value);
int put_gco_ushort(GcoFileWriter* w, uint16_t value);
int put_gco_id(GcoFileWriter* w, int id);
// Null is written as the empty string.
int put_gco_string(GcoFileWriter* w, const char* text);
// A string of at most n characters (a fixed-size text field that may lack its terminator).
int put_gco_text_field(GcoFileWriter* w, const char* text, int n);
int put_gco_point(GcoFileWriter* w, double x, double y, double z);
int put_gco_vectors(GcoFileWriter* w, const double* nine);
int put_gco_point_list(GcoFileWriter* w, int16_t count, const double* points);
// Writes out the record into the stream: in the text form its characters and a newline; in the
// binary form its bytes. The stream reaches the file in blocks, and whole at close_gco_file. An
// empty record writes nothing.
int flush_gco_record(GcoFileWriter* w);

// ---- the same encoders under the status rule (nothing once *status is non-zero)
void put_int(GcoFileWriter* w, int* status, int value);
void put_double(GcoFileWriter* w, int* status, double value);
void put_doubles(GcoFileWriter* w, int* status, const double* values, long long n);
void put_byte(GcoFileWriter* w, int* status, char value);
void put_string(GcoFileWriter* w, int* status, const char* text);
void put_text_field(GcoFileWriter* w, int* status, const char* text, int n);
void put_ints(GcoFileWriter* w, int* status, const int32_t* values, long long n);
// Text form: the record is written out, so the next item starts a line.
void put_new_line(GcoFileWriter* w, int* status);

// ---- sections of a frame
void put_header(GcoFileWriter* w, const GCO_Header* header, int* status);
void put_relations(GcoFileWriter* w, const GCO_Relations* relations, int* status);
void put_attributes(GcoFileWriter* w, const GCO_Attributes* attributes, int* status);
// One attribute row: flag, code, name, letter, count, values.
void put_attribute_row(GcoFileWriter* w, const GCO_Attribute* row, int* status);
// Values of a cell array by their letter: 'c' byte, 'd' double, 'f' float as double, 'i' int,
// 's' short as int, 't' string; other letters write nothing.
void put_value_cells(GcoFileWriter* w, int* status, const void* cells, long long n, char letter);
// The frame of gco id `id`: the id, he_id, tg_id and the three sections.
void neutral_entity_record(GcoFileWriter* w, const GCO_Data* slot, int id, int* status);

// 1 when the slot's entity type has a body writer, else 0 after "Unsupported entity id %d -
// %s\n" (errors channel); a slot of type 0 gives 0 without a message.
int check_gco_entity_written(const GCO_Data* slots, int id);

// The completion report of put_gco: status 0 or the failure, the gco ids whose frame was
// attempted and the count of those omitted.
void print_kvn_write_status(const char* file_name, int status, int attempted, int omitted);
