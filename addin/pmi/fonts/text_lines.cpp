/*
 * One Text_Line serves a whole file: getline grows its buffer as needed and read_text_line
 * overwrites it until free_text_line releases it.
 */
#include "addin/pmi/fonts/text_lines.h"

#include <cstdlib>
#include <sys/types.h>

bool read_text_line(FILE* file, Text_Line* line)
{
    ssize_t n = getline(&line->text, &line->capacity, file);
    if (n < 0) return false;
    line->length = static_cast<size_t>(n);
    line->first_byte = n > 0 ? line->text[0] : '\0';
    line->had_end = n > 0 && line->text[n - 1] == '\n';
    if (line->had_end) line->text[--line->length] = '\0';
    // "ab\r\n" has length 4, then 3, then 2.
    if (line->length > 0 && line->text[line->length - 1] == '\r') line->text[--line->length] = '\0';
    return true;
}

void free_text_line(Text_Line* line)
{
    std::free(line->text);
    *line = Text_Line{};
}
