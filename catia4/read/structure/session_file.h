// The session file's access layer: the kinds of the file's structures, the
// wanted structure and where its Model, Data and Index sections lie, its header
// records with the heads of its IRA lists (SES_IRA), and single Index entries
// and Data records read straight from the file by pointer.
//
// The session keeps its own state, apart from the model reader's, so that the
// session file stays open while the models it names are read. Nothing is
// loaded: every read is a seek and a read on the open file, bounded by the
// section it belongs to.
#pragma once

#include <array>
#include <cstdio>
#include <vector>

#include "catia4/read/structure/structure_codes.h"

constexpr int SES_RECORD_BYTES = 80;
using Session_Record = std::array<unsigned char, SES_RECORD_BYTES>;

struct Session_State {
    FILE* file = nullptr;
    long long file_size = 0; // of the open file
    int kind = SES_KIND_UNKNOWN;
    int header_count = 0;
    std::vector<Session_Record> header_records;
    int model_start = -1; // file offset of the structure's title record; -1 not located
    int data_start = 0;   // first data record of the Data section
    int index_start = 0;  // first data record of the Index section
    int model_length = 0; // span of the Model section (with the MODSES section for a session)
    int data_length = 0;  // span of the Data section
    int index_length = 0; // span of the Index section
    // The lengths the Data and Index sections' pointer records give: every
    // record read by pointer lies inside them.
    int data_bytes = 0;
    int index_bytes = 0;
    int ses_ira[SES_IRA_ENTRIES] = {};
};
extern Session_State session_state;

// ---- file access

// Reads count bytes at offset from the start of the state's file: 0, -1 at the
// end of the file, -2 on a read error (or no file open).
int ses_read_cat_file(const Session_State& s, long long offset, int count, void* buffer);
inline int ses_read_cat_file(long long offset, int count, void* buffer)
{
    return ses_read_cat_file(session_state, offset, count, buffer);
}
// Opens (with a path and no file open) and prepares the file: 0, or
// Session_File_Status 2, 3, 5 or 7 + i.
int ses_open(const char* path, int model_number);
// Closes the file and frees the header records: 0, or 1 when no file was open.
int ses_close();
// The user's messages for a status of ses_open: the screen line, then "\n" and
// the error line on the error channel.
void report_session_open_failure(int status, const char* path);
// ses_open(path, 1) with the user's messages; 1 when the structure found is a session.
int open_cat_session(const char* path);
void ses_get_state(int* kind, int* header_count, int* model_start, int* index_start,
                   int* data_start, int* model_length, int* index_length, int* data_length);

// ---- structures and sections

// The kind from the three 8-byte name fields (only their first 6 bytes count);
// QOV_CATIA_FILE_TYPE replaces it when it holds one of the four kind names.
int get_cat_file_type(const unsigned char* name1, const unsigned char* name2,
                      const unsigned char* name3);
// Finds the wanted structure (counting those of kind 1, 3 or 5): 0 with
// *position its first section's first data record and *length that section's
// span; otherwise -1, -2, -3 or 7.
int find_model_block(int wanted, int* position, int* length);
// The span of a section from its length (its pointer record and whole data
// records); false for a negative length or a span past what the 32-bit
// offsets reach from position.
bool ses_section_span(int length, long long position, int* span);
// The section whose first data record is at position: its span and its length
// as its pointer record gives it. 0, the read status, or -2 for a length that
// gives no span.
int ses_section_at(const Session_State& s, int position, int* span, int* bytes);
// The span of the section whose first data record is at position.
int ses_get_block_length(int position, int* length);
int ses_locate_blocks(int wanted);
int ses_read_header_records();
// Reads count header records from the state's model start, numbered h =
// first_h, first_h + 1, ...; takes the IRA heads from records 12, 13 and 15
// and writes the check lines of records 13 and 14 (naming the table, as
// "SES_IRA"). 0, or 7 + i when record i (from 0) cannot be read: then no
// record is kept.
int ses_read_header_cards(Session_State& s, int count, int first_h, const char* table);
// Header record h (a model's card h) of the state, 80 bytes; null when it is
// not loaded.
const unsigned char* ses_get_header_record(const Session_State& s, int card);

// ---- records

// type = the word's top 8 bits (arithmetic shift); the word keeps its low 24 bits.
void split_ses_pointer(int* word, int* type);
// The Index entry at the pointer with its extra words; empty when there is no
// file, the pointer is not positive or the entry does not lie whole inside the
// Index section.
std::vector<unsigned char> ses_read_record(const Session_State& s, int pointer);
// The Data record that the pointer word designates; empty under the same
// conditions, inside the Data section, and for a record shorter than its head.
std::vector<unsigned char> ses_read_word_list(const Session_State& s, int pointer_word);
// The Data record at the pointer (all of its bits a pointer).
std::vector<unsigned char> ses_read_data_record(const Session_State& s, int pointer);
// The Index entry that IRA head entry (0 to 9) names.
std::vector<unsigned char> ses_read_ira_record(const Session_State& s, int entry);
// The Data record of that Index entry (its word 5).
std::vector<unsigned char> ses_read_ira_list(const Session_State& s, int entry);
// The first 16 bytes of the Data record at the pointer (its owner and length
// words), without the record: false when they are not inside the Data section.
bool ses_read_record_head(const Session_State& s, int pointer, unsigned char head[16]);

// The same reads of the session's state.
inline std::vector<unsigned char> ses_read_record(int pointer)
{
    return ses_read_record(session_state, pointer);
}
inline std::vector<unsigned char> ses_read_word_list(int pointer_word)
{
    return ses_read_word_list(session_state, pointer_word);
}
inline std::vector<unsigned char> ses_read_data_record(int pointer)
{
    return ses_read_data_record(session_state, pointer);
}
inline std::vector<unsigned char> ses_read_ira_record(int entry)
{
    return ses_read_ira_record(session_state, entry);
}
inline bool ses_read_record_head(int pointer, unsigned char head[16])
{
    return ses_read_record_head(session_state, pointer, head);
}
