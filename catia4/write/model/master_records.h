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
// Builders: each Data record builder takes (out record, out size in bytes)
// and returns 0 or 1 (out of memory); the caller frees the record. Each Index
// entry builder takes (out entry, the Data record's size in bytes) and
// returns 0, 3 when memory runs out (1 for the display entry), or the status
// of its add to an element address list (the misc 2 entry always 0).
#pragma once

#include <cstdint>
#include <cstdio>

// Writes the master records (and the draw-symbol record when draw symbols
// are on). 0, or the failing step's code plus its base: 410 + 10 × slot for
// a master record (1, 3 or 4 from its builders or appends), 500 for the
// draw-symbol record.
int write_master_records_catia(FILE* t3, FILE* t5);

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
