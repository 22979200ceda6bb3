// Field access of the neutral file reader: the open file, its record buffer (a line of the text
// form, a block of 800 bytes of the binary form) and one reader per field encoding (int, double,
// byte, id, string) in both forms. Every record reader of the neutral file reads through these.
//
// Every field reader returns 0, or non-zero when the field cannot be read: -1 (the end of the file,
// a field that holds no number, a count the file cannot hold), or -2 (a read error of the binary
// form). A value it cannot deliver is never made up: the field fails instead.
#pragma once

#include <cstdint>
#include <cstdio>

#include "store_ops/neutral_file/neutral_writer.h"

struct GCO_Data;

// Results of a record read besides 0.
constexpr int KVN_READ_END = -1;   // the end of the file (or a field that cannot be read)
constexpr int KVN_READ_ERROR = -2; // the stream failed

// Characters one text line piece holds at most: 80 and a CR LF.
constexpr int KVN_TEXT_PIECE_SIZE = 82;

struct GcoFileReader {
    FILE* file = nullptr;
    // The stream's buffer of KVN_STREAM_BLOCK_SIZE bytes (null: the library's own of a page),
    // owned by the reader and freed once the file is closed.
    char* stream_buffer = nullptr;
    int mode = KVN_MODE_BINARY; // KVN_MODE_TEXT or KVN_MODE_BINARY
    char buffer[KVN_RECORD_SIZE];
    int length = 0;   // valid bytes in the buffer
    int position = 0; // next byte to consume
    char id_marker = KVN_ID_MARKER;
    // What bounds the counts of a hostile file: its size and the bytes taken from it so far (the
    // magic and line ends included).
    long long file_size = 0;
    long long consumed = 0;
    // Set by the driver: the leading int of the body being read (versions change its layout)
    // and the entity count, which bounds every gco id.
    int body_form = 0;
    int entity_count = 0;
    // Set by the facetted solid being read: its point count bounds the loops' point indices,
    // its facet count the per-face facet lists.
    int point_count = 0;
    int facet_count = 0;
    // Bytes allocated for values the file does not hold (cells of a letter that reads none).
    long long unbacked = 0;
};

// Opens path, takes the 8-byte magic (text "KWC ZID ", binary "kwc gco ") and reads the first
// record; 0, or -1 after "Error - failure to open file %s for read access\n", "Error - failure to
// read header from file %s \n" or "Error - failure to find gco header in file %s \n".
int open_gco_read_file(const char* path, GcoFileReader* reader);
// 0, or -1 after "Error in close of gco file\n".
int close_gco_read_file(GcoFileReader* reader);

// The next record into the buffer: a line of the text form (without its CR LF), or the next
// block of the binary form. 0, KVN_READ_END or KVN_READ_ERROR; a failed read leaves length and
// position as they were.
int read_gco_record(GcoFileReader* reader);
// One line of at most 82 characters into buffer (a longer line comes in pieces), without its
// line feed and a carriage return before it; *length its characters, *taken the bytes taken from
// the file. 0, KVN_READ_END at the end of the file, KVN_READ_ERROR on a read error.
int read_gco_text_line(FILE* file, char* buffer, int* length, int* taken);

int get_gco_int(GcoFileReader* reader, int32_t* value);
// A finite double: an infinity or a NaN fails the field.
int get_gco_double(GcoFileReader* reader, double* value);
// A double field held in single precision: a value beyond its range fails the field.
int get_gco_float(GcoFileReader* reader, float* value);
// A byte field: 0 to 255 in the binary form, the low 8 bits of the decimal in the text form.
int get_gco_byte(GcoFileReader* reader, int32_t* value);
// The id marker and the id in the text form; 4 bytes in the binary form, where a first byte '#'
// stands for 0 (the writer's marker on ids below 2^24).
int get_gco_id(GcoFileReader* reader, int32_t* value);
// A counted string as a new NUL-terminated buffer the caller frees; *text is left alone on
// failure.
int get_gco_string(GcoFileReader* reader, char** text);
// The characters of a string whose length was read already (a reader that tells a missing
// record by its -1 in place of a length).
int get_gco_string_chars(GcoFileReader* reader, int32_t length, char** text);
// he_id, then tg_id, into the slot.
int get_gco_slot_ids(GcoFileReader* reader, GCO_Data* slot);
int get_gco_point(GcoFileReader* reader, double point[3]);
int get_gco_point4(GcoFileReader* reader, double point[4]);
// Nine doubles, a 3x3 matrix by rows; the first failure ends it.
int get_gco_vectors(GcoFileReader* reader, double nine[9]);
// A count, then count points into a new array of 3 x count doubles the caller frees; a count of
// 0 gives no array (*points left alone). A negative count, or one the file cannot hold, fails.
int get_gco_point_list(GcoFileReader* reader, int32_t* count, double** points);

// Bytes of the file not yet consumed (what the buffer holds beyond the position included).
long long kvn_bytes_left(const GcoFileReader* reader);
// 0 when n items of at least item_bytes bytes each in the binary form (item_chars characters each
// in the text form) can still follow; -1 for a negative n or one the rest of the file cannot hold.
int kvn_check_count(const GcoFileReader* reader, long long n, int item_bytes, int item_chars = 1);
// Counts bytes to be allocated for values the file does not hold; -1 once they pass what the
// file's size allows (a few times its size), so that no file makes the reader take huge memory.
int kvn_take_unbacked(GcoFileReader* reader, long long bytes);
