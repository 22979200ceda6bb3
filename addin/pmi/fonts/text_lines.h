// Text files of the stroked fonts read line by line, each line whole whatever its length (a
// fixed line buffer would cut a long line and judge its rest as a line of its own).
#pragma once

#include <cstddef>
#include <cstdio>

struct Text_Line {
    char* text;      // the line without its end (LF or CRLF), terminated
    size_t length;   // bytes before the terminator
    bool had_end;    // the line ended with a line end (not with the end of the file)
    char first_byte; // the line's first byte as read, before the line end was removed
    size_t capacity; // room of text
};

// The next line into *line; false at the end of the file (or when memory runs out).
bool read_text_line(FILE* file, Text_Line* line);
void free_text_line(Text_Line* line);
