// The close of the model being written: the streams are finished (drafting
// master data, the held master work space record, the colour table image,
// section padding and heads, the 24 header cards) and joined, in order, into
// the model file that the driver opened:
//
//   [export header]  export mode only: bytes of the export header file
//   header cards     24 × 80 bytes                          (T1)
//   Data head        80: word 0 = 8 × T3 counter, blanks    (T2)
//   Data section     the Data records, then padding          (T3)
//   Index head       80: word 0 = 8 × T5 counter, blanks    (T4)
//   Index section    the Index entries with their rings linked, padding,
//                    two end blocks (word 0 = 0xFFFFFFFF, blanks)   (T5)
//
// Padding fills the section's last block: 2 zero words, then blank filler
// words (0x40404040); a section ending on a block end gets a whole block.
// Then the temporary files are removed (kept with tmp_files), the model file
// closed and the writer state released. A failure returns at once and leaves
// the state and the temporary files as they are.
#pragma once

#include <cstdio>
#include <string>

constexpr int CATIA_BLOCK_BYTES = 80;
constexpr int CATIA_HEADER_CARDS = 24;

// title: 80 characters, upper-cased and blank-padded by the driver. The first
// failing status of finish_model_streams_catia or assemble_model_file_catia.
int close_model_catia(const char* title);

int finish_model_streams_catia();
// 0; the code of a failed drafting record or master work space step (1, 3,
// 4, -1, -4), of the colour table image (1, -1, -3, -4); 610, 620, 640, 650.
int finish_sections_catia(FILE* t2, FILE* t3, FILE* t4, FILE* t5);
// 100 + k when card k cannot be built, 200 + k when it cannot be written.
int write_header_cards_catia(FILE* t1);
// Card k (1 to 24) into 80 bytes; 0, or 1 for another k.
int make_header_card_catia(int k, unsigned char* card);

int assemble_model_file_catia(FILE* model_file);
// 0; 801 when a block cannot be written; 802 to 806 when a block of T1 to
// T5 cannot be read.
int copy_streams_to_model_catia(FILE* model_file);
// Closes the model file (99 on failure); after a good close it frees the
// writer state.
int close_model_file_catia();

// The section trailers: 0, or -1 when the write fails.
int pad_section_catia(FILE* stream, int counter);
int put_section_head_catia(FILE* stream, int counter);
int put_index_end_blocks_catia(FILE* stream);

// The export header in front of the model (export mode without a start part):
// the file named by export_header, KW_CATIA_EXPORT_HEADER, KW_CATIA_EXPORT_HDR,
// KW_INST's "data/catia/export_header", or the installation default. A
// missing, unreadable or unopenable file gives three warning lines and no
// header (0); 801 when its bytes cannot be copied.
int put_export_header_catia(FILE* model_file);
// The header file's path by that order.
std::string export_header_path_catia();
// The export header from the loaded start part (its bytes before its model).
// When the start part cannot give one: "Error: Unable to create export
// file\n" (no model file), the three warning lines ending "start part isn't
// an export file" (a plain model), or two warning lines (memory, read or
// write); the model follows in every case (0).
int put_start_part_export_header_catia(FILE* model_file);
// True when the last export file asked for took no header and is a plain
// model file (the two calls above clear it first); the write summary says so.
bool export_written_as_model_catia();
void forget_export_fallback_catia();

// Writes the list of created elements (plain log, or XML into the progress file).
void print_created_summary_catia();
