#include "nx/write/text/text_note_chunks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gco/store/structure_records.h"
#include "nx/write/text/text_notes.h"
#include "runtime/messages.h"

namespace {

// A Kanji note's cell is this much larger than the text's character box.
constexpr double KANJI_CELL_FACTOR = 1.25;
constexpr int BYTES_PER_KANJI = 2;
constexpr unsigned BYTE_MASK = 0xFF;

// How far the note's corner lies from the text's anchor, as a part of the note's extent.
double horizontal_factor(char justification)
{
    switch (justification) {
    case 'c': return 0.5;
    case 'r': return 1.0;
    default: return 0.0;
    }
}

double vertical_factor(char justification)
{
    switch (justification) {
    case 'm': return 0.5;
    case 't': return 1.0;
    default: return 0.0;
    }
}

void warn_limit(bool kanji, int gco_id)
{
    if (kanji) {
        print_warn_message("Warning : ZID Kanji Text %d has > 650 Characters\n", gco_id);
        print_warn_message("Text will be shortened\n");
    } else {
        print_warn_message("Warning : ZID Text %d has > 600 Characters\n", gco_id);
        print_warn_message("Text will be subdivided\n");
    }
}

// The number of bytes of the line a Kanji note takes, with the warnings of what it leaves.
int kanji_line_bytes(const Text_Line& line, int line_index, int gco_id)
{
    int bytes = text_line_length(line);
    if (bytes > KANJI_LINE_BYTES_MAX) {
        print_warn_message("Warning : ZID Kanji Text %d has > 132 Characters in line %d\n", gco_id,
                           line_index);
        print_warn_message("Line will be shortened\n");
        bytes = KANJI_LINE_BYTES_MAX;
    }
    if (bytes % BYTES_PER_KANJI != 0) {
        print_warn_message("Warning : ZID Kanji Text %d has odd number of bytes\n", gco_id);
        print_warn_message("Warning : Kanji Text will be truncated \n");
    }
    return bytes - bytes % BYTES_PER_KANJI;
}

} // namespace

int text_line_length(const Text_Line& line)
{
    return line.gco_chars == nullptr || line.nchars < 0 ? 0 : line.nchars;
}

Text_Chunk scan_text_chunk(const GCO_Text& text, int first, bool kanji, int gco_id)
{
    Text_Chunk chunk;
    chunk.first = first;
    const long long limit = kanji ? KANJI_NOTE_BYTES_MAX : TEXT_NOTE_CHARS_MAX;
    const long long end = std::min<long long>(text.nlines, 1LL * first + NX_NOTE_ROWS_MAX);
    long long total = 0;
    int line = first;
    bool over = false;
    for (; line < end && !over; ++line) {
        const int length = text_line_length(text.string[line]);
        total += length;
        chunk.widest = std::max(chunk.widest, length);
        over = total > limit;
    }
    // The line that crossed the limit, or the last of a full scan short of the text's end,
    // starts the next chunk.
    if (over || line < text.nlines) --line;
    if (over) warn_limit(kanji, gco_id);
    // A first line past the limit alone: without it the next chunk would start here again.
    chunk.count = std::max(1, line - first);
    chunk.last = 1LL * first + chunk.count >= text.nlines;
    return chunk;
}

void text_note_row(const Text_Line& line, int line_index, int gco_id, char row[NX_NOTE_ROW_SIZE],
                   Char_Text_Fn char_text)
{
    const int length = text_line_length(line);
    bool shortened = length > TEXT_NOTE_LINE_CHARS_MAX;
    const int take = std::min(length, TEXT_NOTE_LINE_CHARS_MAX);
    size_t used = 0;
    for (int c = 0; c < take; ++c) {
        char code[NX_CHAR_TEXT_SIZE] = "";
        char_text(line.gco_chars[c], code);
        const size_t size = strnlen(code, NX_CHAR_TEXT_SIZE - 1);
        // Codes of several bytes can fill the row before the characters run out; a code is
        // never split.
        if (used + size > static_cast<size_t>(NX_NOTE_ROW_TEXT)) {
            shortened = true;
            break;
        }
        std::memcpy(row + used, code, size);
        used += size;
    }
    row[used] = '\0';
    if (shortened) {
        print_warn_message("Warning : ZID Text %d has > 132 Characters in line %d\n", gco_id,
                           line_index);
        print_warn_message("Line will be shortened\n");
    }
}

int kanji_note_codes(const GCO_Text& text, const Text_Chunk& chunk, int gco_id,
                     int codes[NX_KANJI_CODES_MAX])
{
    int at = 0, written = 0;
    const long long end =
        std::min<long long>({1LL * chunk.first + chunk.count, text.nlines, KANJI_TEXT_LINES_MAX});
    for (int l = std::max(0, chunk.first); l < end; ++l) {
        const Text_Line& line = text.string[l];
        const int chars = kanji_line_bytes(line, l, gco_id) / BYTES_PER_KANJI;
        // The count, the codes and the closing 0 must fit.
        if (at + chars + 2 > NX_KANJI_CODES_MAX) break;
        codes[at++] = chars;
        for (int c = 0; c < chars; ++c) {
            // The text keeps its bytes: a copy of each pair is converted.
            int row = line.gco_chars[BYTES_PER_KANJI * c];
            int cell = line.gco_chars[BYTES_PER_KANJI * c + 1];
            sjis_to_kuten(&row, &cell);
            codes[at++] = row * NX_KANJI_ROW_FACTOR + cell;
        }
        ++written;
    }
    codes[at] = 0;
    return written;
}

void text_note_origin(const GCO_Text& text, int first, double origin[3])
{
    const GCO_Text_Params& p = text.params;
    const double along = first * (2 * p.line_spacing - 1) * p.height;
    origin[0] = text.origin.x + along * std::sin(p.base_angle);
    origin[1] = text.origin.y - along * std::cos(p.base_angle);
    origin[2] = text.origin.z;
}

Kanji_Cell kanji_note_cell(const GCO_Text& text)
{
    Kanji_Cell cell;
    cell.height = KANJI_CELL_FACTOR * text.params.height;
    cell.width = KANJI_CELL_FACTOR * text.params.width;
    const double gap =
        (text.params.inter_char_spacing - KANJI_CELL_FACTOR) / KANJI_CELL_FACTOR * cell.width;
    cell.gap = std::max(0.0, gap);
    return cell;
}

void justify_kanji_origin(const GCO_Text& text, const Kanji_Cell& cell, int widest, int lines,
                          double origin[3])
{
    const int chars = widest / BYTES_PER_KANJI;
    const double extent = (chars - 1) * (cell.width + cell.gap) + cell.width;
    origin[0] -= horizontal_factor(text.params.justification) * extent;
    origin[1] -= vertical_factor(text.params.vjustification) * lines * cell.height;
}

void sjis_to_kuten(int* first, int* second)
{
    if (first == nullptr || second == nullptr) return;
    const int b1 = static_cast<int>(static_cast<unsigned>(*first) & BYTE_MASK);
    const int b2 = static_cast<int>(static_cast<unsigned>(*second) & BYTE_MASK);
    const int adjust = b2 < 159 ? 1 : 0;
    const int row_offset = b1 < 160 ? 112 : 176;
    const int cell_offset = adjust == 0 ? 126 : (b2 > 127 ? 32 : 31);
    *first = (b1 - row_offset) * 2 - adjust - 32;
    *second = b2 - (cell_offset + 32);
}
