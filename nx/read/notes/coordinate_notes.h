// A coordinate note's text: one line per element switched on (X, Y, Z, I, J, K, Label, Level), of
// its prefix, value and suffix, in place of the sub-texts of the record's main text block. The
// reader itself, get_pmi_coordinate_note_data, is declared in pmi_note_readers.h.
#pragma once

#include <string>
#include <vector>

struct GCO_Dimension2;
struct GCO_Dim2_Subtext;

// The most decimal places a value is shown with; more (or fewer than 0) are taken as this (0).
constexpr int COORDINATE_PLACES_MAX = 64;
// The decimal places a note that shows none is given.
constexpr int COORDINATE_PLACES_DEFAULT = 4;

// A line list grows as lines are named: each line a byte string in the locale's encoding, "" for
// one not started.
using Note_Lines = std::vector<std::string>;

// The text appended to line n (the list grown to hold it, so any line number may come): 0; 1,
// nothing changed, for an empty or null text; -1 for a null list or a negative n.
int append_text_to_line(Note_Lines* lines, int n, const char* text);

// Each non-empty line, in order, as a new sub-text at the end of the record's main text block:
// a copy of style (its characters replaced by the line's bytes, each read as a signed 8-bit
// code), on the next line of the block (nlines raised, the sub-text's nline the new count). 0;
// 1, nothing added, with "ERROR: NO main text block\n" on the error channel for a record
// without a text block; -1 for a null style, or when memory runs out (the lines added so far
// kept, "ERROR: out of memory adding coordinate note line %d\n").
int add_text_lines_to_dim2(GCO_Dimension2* record, const GCO_Dim2_Subtext* style,
                           const Note_Lines& lines);

// A value with places decimal places ("%.<places>f"), whole however long.
std::string format_coordinate_value(double value, int places);
