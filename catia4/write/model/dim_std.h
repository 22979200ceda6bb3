// The drafting master data a model with drawings gets at its close: the
// dimension standard ("DIM STD", a 9512-byte ISO image when no start part
// gives one) and the 2D parameters ("2DP", 536 bytes), each a Data record
// with a 40-byte Index entry of type 202 (subtype 2 and 1) on element
// address list 2; and the record number stored into the first draw-symbol
// record.
//
// Both images are plain big-endian bytes, the same in both flavours but for
// the 2DP field at byte 100 (3 mm in model units, an IBM single in the
// mainframe flavour).
#pragma once

constexpr int CATIA_DIM_STD_BYTES = 9512;
constexpr int CATIA_2DP_BYTES = 536;

// A new DIM STD Data record (the caller frees it) and its length in bytes:
// word 0 the T5 counter, word 3 the record number counter, which then rises
// by one. 0, or 1 when memory runs out.
int make_dim_std_record_catia(unsigned char** record, int* length);
// Its Index entry: 3 when memory runs out, else the status of adding the
// entry's address (the T5 counter) to list 2.
int make_dim_std_index_entry_catia(unsigned char** entry, int record_length);

int make_2dp_record_catia(unsigned char** record, int* length);
int make_2dp_index_entry_catia(unsigned char** entry, int record_length);

// Stores the record number counter into the first contents word of the
// second sub-record of the first draw-symbol record (list 5); nothing when
// the list is empty. 0; -2 (the entry's Data address cannot be read), -3
// (the first sub-record's length cannot be read), -4 (no write).
int put_symbol_record_number_catia();

// The default images, head words 0 and 3 left 0.
void fill_dim_std_image_catia(unsigned char* image);
void fill_2dp_image_catia(unsigned char* image, double unit_factor, bool mainframe);
