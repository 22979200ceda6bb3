// The start part: an existing CATIA V4 model (a plain model file, or a model
// inside an export file) that the writer takes as its template. Its master
// data, rings, colour table, dimension standard, standards and export header
// are copied into the model written; its unit and model dimension become the
// run's. At most one is open at a time; nothing of it is ever written.
//
// The file is read with the session file's record readers over a state of
// its own (start_part_state.file): every record read by pointer lies inside
// its section, every read is a seek and a read. STP_IRA is that state's IRA
// table (slots as Catia_Ira_Slot: 0 root, 1 misc 1, 2 master work space, 3
// draft, 4 view, 5 set, 6 axis, 7 misc 2, 8 display record; 9 stays 0).
//
// Index entry as read (40 bytes, then its extra pointers): bytes 0-1 its
// length in doublewords, 4 type, 5 subtype, 6-7 a number, word 5 its Data
// record, words 6 and 7 its ring (back, forward), bytes 32-33 the number n of
// extra pointers, word 9 its own address, the extra pointers from byte 40. A
// pointer word holds a tag byte above a 24-bit address.
#pragma once

#include <cstdint>
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "catia4/read/structure/session_file.h"

// What the file is (read_start_part).
enum Start_Part_Kind {
    START_PART_NONE = 0,
    START_PART_MODEL = 1,     // an ASCII model at the start of the file
    START_PART_SPOOL = 2,     // a blank marker card with "SPOOL " at its byte 56
    START_PART_MVS_MODEL = 3, // an EBCDIC model at the start of the file
    START_PART_EXPORT = 5,    // an ASCII model after other data
    START_PART_MVS_EXPORT = 6 // an EBCDIC model after other data
};

// read_start_part.
enum Start_Part_Status {
    START_PART_OK = 0,
    START_PART_NO_PATH = 1,
    START_PART_NOT_OPENED = 2,
    START_PART_NO_MODEL = 3, // no model found, or a section length unreadable
    START_PART_NEGATIVE_OFFSET = 4,
    START_PART_NO_MEMORY = 5,
    START_PART_WRONG_FLAVOUR = 6, // the file stays open for the caller to close
    START_PART_CARD_FAILED = 7    // + k: header card k + 1 unreadable
};

// close_start_part.
enum { START_PART_CLOSED = 0, START_PART_NOTHING_OPEN = 1 };

// copy_start_part_export_header.
enum Start_Part_Export_Status {
    START_PART_EXPORT_COPIED = 0,
    START_PART_EXPORT_NO_OUTPUT = 1,
    START_PART_EXPORT_NOT_EXPORT = 2,
    START_PART_EXPORT_NO_MEMORY = 3,
    START_PART_EXPORT_READ_FAILED = 4,
    START_PART_EXPORT_WRITE_FAILED = 5
};

struct Start_Part_State {
    // The file, the model offset (model_start), the header section size
    // (model_length), the Data and Index section starts, sizes and lengths,
    // the 25 header cards and STP_IRA (ses_ira).
    Session_State file;
    int kind = START_PART_NONE;
};
extern Start_Part_State start_part_state;

using Start_Part_Bytes = std::vector<unsigned char>;

// Opens the file ("rb") and reads it: finds the model, its sections, its
// header cards and STP_IRA, and takes its unit and model dimension into the
// writer's settings (marker 4480). A start part still open is closed first.
// Start_Part_Status; after 0 and 6 the file stays open, else it is closed.
int read_start_part(const char* path);
// START_PART_CLOSED, or START_PART_NOTHING_OPEN. STP_IRA, the offsets and
// the settings keep their values.
int close_start_part();
// True while the file is open with its header cards loaded.
bool start_part_loaded();

// Reads length bytes at a byte offset of the file: 0, -1 at its end, -2 on a
// read error.
int read_start_part_bytes(long long offset, int length, void* buffer);
// The Index entry at the address with its extra pointers; empty when it is
// not readable inside the Index section, or when its length halfword is not
// the 5 + (n + 1) / 2 doublewords it was read as (it could not be copied).
Start_Part_Bytes read_start_part_entry(int32_t address);
// The Data record that a pointer word names (its 24-bit address); empty
// when it is not readable inside the Data section or shorter than its head.
Start_Part_Bytes read_start_part_record(uint32_t pointer_word);
// STP_IRA slot's Index entry, and the Data record of that entry.
Start_Part_Bytes read_start_part_ira_entry(int slot);
Start_Part_Bytes read_start_part_ira_record(int slot);
// Header card k (1 to 25), 80 bytes; null when none is loaded.
const unsigned char* start_part_header_card(int card);
// The Index entry address STP_IRA holds for the slot (0 outside 0 to 9).
int32_t start_part_ira(int slot);
// True when the start part is of the mainframe flavour (EBCDIC, IBM reals).
bool start_part_mainframe();

// Fields of an entry as read; 0 for an empty entry.
int32_t start_part_entry_data_address(const Start_Part_Bytes& entry); // word 5, 24 bits
int32_t start_part_entry_previous(const Start_Part_Bytes& entry);     // word 6, 24 bits
int32_t start_part_entry_next(const Start_Part_Bytes& entry);         // word 7, 24 bits
int32_t start_part_entry_own_address(const Start_Part_Bytes& entry);  // word 9
int start_part_entry_extra_count(const Start_Part_Bytes& entry);      // bytes 32-33, at least 0
// Extra pointer i (from 1) as a whole word; 0 past the entry's count.
uint32_t start_part_extra_pointer(const Start_Part_Bytes& entry, int i);
// Type (byte 4) and subtype (byte 5); left unchanged for an empty entry.
void start_part_entry_type(const Start_Part_Bytes& entry, int* type, int* subtype);
// Word 9 plus the length at bytes 0-1: the entry that follows in the Index
// section; 0 for an empty entry or a sum past a word.
int32_t start_part_next_entry_address(const Start_Part_Bytes& entry);

// Copies the file's bytes before the model (an export file's head) to the
// output file in one write: Start_Part_Export_Status.
int copy_start_part_export_header(FILE* output);

// Guards one walk over the start part's Index entries: each address is
// visited at most once, and only addresses inside the Index section, so that
// no ring, list or scan the file describes can keep a walk going longer than
// the section has entries. Its cost follows the walk, not the section.
class Start_Part_Walk {
public:
    Start_Part_Walk();
    // True the first time a valid address is met; false after that, and for
    // an address outside the Index section.
    bool visit(int32_t address);

private:
    int64_t last_ = 0; // the last address inside the Index section
    std::unordered_set<int32_t> seen_;
};
