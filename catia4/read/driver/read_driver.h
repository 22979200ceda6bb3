// The front door of the CATIA V4 reader: what kind of input a file is, the
// opening of one model, its title, the read of the whole model into a gco
// block, and its close.
#pragma once

struct GCO_Block;

// Catia4_Input_Kind: 1 assembly, 2 session, -1 single model, 0 unusable. The
// report flag governs the messages about missing, unreadable and unopenable files.
int identify_cat_file(const char* path, int report);
// Opens the model of the `model` option: 0 open, -1 otherwise (messages when
// reporting). title receives 80 characters and a terminator.
int open_cat_model(char* title, const char* path, int spare, int report);
// Trims, converts and prints the title in place.
void print_cat_title(char* title);
// Reads the open model into an empty block: 0, or -1 when nothing could be read.
int get_cat_gco(GCO_Block* block);
// Closes the model and returns the reader to its state before the open.
void close_cat_model(int spare);

void ask_data_size_v4(int* size);
void get_comment_line_count_v4(int model, int* count, int* ier);
// Line i (from 1) of the comment page: label of 9 and text of 70 characters
// (label and text at least 10 and 71 bytes); length 70, or 0 without line i.
void get_comment_line_v4(int model, int line, int* length, char* text, char* label, int* ier);
// The flags of the component search, reset at every read.
void reset_component_search();
