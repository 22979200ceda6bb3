// The nine master records every CATIA V4 model starts with, written right
// after the streams are opened and before any element: Index entries in T5
// at fixed addresses with their Data records in T3, in this order:
//
//  slot  record            entry  bytes  type/subtype  Data (T3)  list row
//   0    model root          1     40      0 / 32          1      2, head
//   1    misc 1              6     40    202 / 0          24      2
//   2    master work space  11     48      0 / 35       at close  0, head
//   3    draft              17     40      0 / 161       145      3, head
//   4    view               22     48     30 / 128       151      3
//   5    set                28     48      0 / 128       168      1, head
//   6    axis               34     40      8 / 131       172      0
//   7    misc 2             39     40     83 / 129       189      0
//   8    display record     44     40    201 / 0         200      2
//
// The T5 counter ends at 49 and the T3 counter at 219: the master work space
// Data record stays in the writer state (its entry's Data address 0) until
// the close appends it. With draw symbols on, a "CH-SYMBD" record (entry 49,
// T3 219, list 5) follows. The model root record carries the display
// settings and the visualisation table cells the options give; the display
// record carries the default view's zoom and centre of the writer state.
//
// With a start part loaded, the root, misc 1, master work space, draft, view
// (drafting off only), set and display records are the start part's own
// (word 0 renewed, word 3 the default's number), the view and misc 2 entries
// take the start part's numbers (drafting off), and the start part's rings
// are copied after the masters (chain_copies.h); a record the start part
// cannot give is built. A copied root record gets this run's user name and
// date stamp and hands its display settings to the run; a copied display
// record its view's zoom and centre.
//
// Builders: each Data record builder takes (out record, out size in bytes)
// and returns 0 or 1 (out of memory); the caller frees the record. Each Index
// entry builder takes (out entry, the Data record's size in bytes) and
// returns 0, 3 when memory runs out (1 for the display entry), or the status
// of its add to an element address list (the misc 2 entry always 0).
#pragma once

#include <cstdint>
#include <cstdio>

// Writes the master records, the start part's rings (when one is loaded) and
// the draw-symbol record when draw symbols are on and the start part gave
// none. 0, or the failing step's code plus its base: 410 + 10 × slot for a
// master record (1, 3 or 4 from its builders or appends), 1000 to 6000 for
// a chain copy (chain_copies.h), 500 for the draw-symbol record.
int write_master_records_catia(FILE* t3, FILE* t5);

// True when the slot's Data record is copied from the loaded start part.
bool master_record_from_start_part_catia(int slot);
// The start part's Data record of the slot, stamped (the master work space
// record goes into the writer state with its first view slot opened): 0, 1
// when memory runs out, CATIA_MASTER_NOT_COPIED when the start part cannot
// give it.
constexpr int CATIA_MASTER_NOT_COPIED = -1;
int copy_master_record_catia(int slot, unsigned char** record, int* size);
// The number (bytes 6-7) of the start part's entry of the slot, and its
// address; -1 (address 0) without a start part, with drafting on, or when
// the entry cannot be read.
int start_part_master_number_catia(int slot, int32_t* address);
// The run's settings from the content of a root record's sub-record 46
// (bytes 8-23: visualisation cells and thickness) and 47 (bytes 9-12: the
// draw thickness and types); the sub-record's start is given.
void take_display_subrecord_catia(const unsigned char* subrecord);
void take_draw_display_subrecord_catia(const unsigned char* subrecord);

int make_root_record_catia(unsigned char** record, int* size);
int make_misc1_record_catia(unsigned char** record, int* size);
// The master work space record goes into the writer state, not to the caller.
int make_master_work_space_record_catia(int* size);
int make_draft_record_catia(unsigned char** record, int* size);
int make_view_record_catia(unsigned char** record, int* size);
int make_set_record_catia(unsigned char** record, int* size);
int make_axis_record_catia(unsigned char** record, int* size);
int make_misc2_record_catia(unsigned char** record, int* size);
int make_display_record_catia(unsigned char** record, int* size);
int make_draw_symbol_record_catia(unsigned char** record, int* size);

int make_root_index_entry_catia(unsigned char** entry, int record_size);
int make_misc1_index_entry_catia(unsigned char** entry, int record_size);
int make_master_work_space_index_entry_catia(unsigned char** entry, int record_size);
int make_draft_index_entry_catia(unsigned char** entry, int record_size);
// start_part_address: the start part view entry its number came from, 0 when none.
// Also puts the pair (T3 counter, view number) first in the view table and
// makes the view current.
int make_view_index_entry_catia(unsigned char** entry, int record_size,
                                int32_t* start_part_address);
int make_set_index_entry_catia(unsigned char** entry, int record_size);
int make_axis_index_entry_catia(unsigned char** entry, int record_size);
int make_misc2_index_entry_catia(unsigned char** entry, int record_size);
int make_display_index_entry_catia(unsigned char** entry, int record_size);
int make_draw_symbol_index_entry_catia(unsigned char** entry, int record_size);

// Writes view 1 into the first slot of the view list of the held master
// work space record (at the writer state's view list position): halfword 1,
// three zero halfwords, the doubles 0, 1, 0, 0, 0, 1, 0, 0, 0.
void put_first_view_slot_catia();
