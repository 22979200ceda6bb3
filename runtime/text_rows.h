// A table of text rows: n row pointers, each null or a heap text the table owns. Writers that
// build a text line by line (note lines, laid-out dimension texts) append to the current row;
// reports that print rows grouped by an integer tag sort them by it.
#pragma once

// The rows a laid-out dimension text, a label or an assorted parts text may use.
constexpr int TEXT_ROW_LIMIT = 100;

// Appends the text (null: nothing) to row `row` of the table of `count` rows: an empty row gets a
// new copy, a filled one grows. 0; 1 when the row is outside the table (the two warning lines
// "Warning : ZID Dimension Text has too many Rows\n" and "Text will be truncated\n", the table
// unchanged); -1 when memory runs out (the row unchanged).
int append_text_row(char** rows, int count, const char* text, int row);

// Frees every row of the table and nulls it.
void free_text_rows(char** rows, int count);

// Sorts the count rows by tag, ascending; rows with equal tags keep their order. The texts move
// with their tags. A count below 2 (or null arrays) leaves the rows as they are; when memory for
// the order runs out the rows are left as they are too (false).
bool sort_tagged_rows(int* tags, char** texts, int count);
