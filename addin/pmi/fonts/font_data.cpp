// Stroked font data files: the glyphs of one font's code list, and the lookups over the loaded
// fonts.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/pmi/fonts/char_codes.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "addin/pmi/fonts/text_lines.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/files.h"
#include "runtime/messages.h"

namespace {

constexpr char HEADER_MARK = 'C';
constexpr double COORDINATE_SCALE = 1000.0;
// Room reserved per glyph at the start, and the margins the tables grow by.
constexpr int POINTS_PER_GLYPH = 100;
constexpr int POINTS_MARGIN = 100;
constexpr int INDICES_PER_GLYPH = 4;
constexpr int INDICES_MARGIN = 10;
// No table grows past this many entries: the counts are ints.
constexpr long long MAX_TABLE_ENTRIES = INT_MAX / 2;

long clamp_to_int(long v)
{
    return v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v);
}

// The code of a header line "C<code>" (0 when no number follows).
int header_code(const char* line)
{
    return static_cast<int>(clamp_to_int(std::strtol(line + 1, nullptr, 10)));
}

template <class T>
bool grow_table(T** table, int* capacity, long long need)
{
    if (need <= *capacity) return true;
    if (need > MAX_TABLE_ENTRIES) return false;
    T* grown = static_cast<T*>(gco_realloc(*table, static_cast<size_t>(need) * sizeof(T)));
    if (grown == nullptr) return false;
    *table = grown;
    *capacity = static_cast<int>(need);
    return true;
}

const Stroke_Font_File* font_file_of(int font_id)
{
    if (stroke_fonts.nfont_files <= 0 || stroke_fonts.font_files == nullptr) {
        print_error_message("ERROR - no UTF8 font files read\n");
        return nullptr;
    }
    for (int k = 0; k < stroke_fonts.nfont_files; ++k) {
        const Stroke_Font_File& f = stroke_fonts.font_files[k];
        if (f.font_id != font_id || f.path == nullptr) continue;
        print_debug_message("Font_id (%d) stroke data file found at pos %d\n", font_id, k);
        return &f;
    }
    print_error_message("ERROR - no UTF8 font files read for font %d\n", font_id);
    return nullptr;
}

FILE* open_font_file(const char* path)
{
    if (!file_exists(path)) {
        print_error_message("Stroked font data file '%s' does not exist or is not accessible\n",
                            path);
        return nullptr;
    }
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) print_error_message("Error opening stroked font data file '%s'\n", path);
    return file;
}

// The glyph count of line 1 (0 when the file is empty).
int read_nchars(FILE* file, Text_Line* line)
{
    if (!read_text_line(file, line)) return 0;
    return static_cast<int>(clamp_to_int(std::strtol(line->text, nullptr, 10)));
}

// A file whose count or headers leave no glyph to read: the count traced as the reader always
// did, and one error line naming the file.
int refuse_font_file(const char* path, int nchars, Text_Line* line)
{
    print_debug_message("Error - Java font file 'nchars = %d'\n", nchars);
    print_error_message("ERROR: Stroked font data file '%s' holds no usable glyph count\n", path);
    free_text_line(line);
    return -1;
}

// Numbers of the first and last header (in file order) whose glyphs may be taken.
struct Header_Range {
    int start = 0;
    int end = -1;
};

Header_Range scan_headers(FILE* file, Text_Line* line, const Font_Char_Codes& codes, int nchars)
{
    int first = codes.codes[0], last = codes.codes[codes.count - 1];
    Header_Range r;
    bool start_found = first <= 0, end_found = false;
    for (int number = 0; !end_found && read_text_line(file, line);) {
        if (line->text[0] != HEADER_MARK) continue;
        int code = header_code(line->text);
        if (!start_found && code >= first) {
            start_found = true;
            r.start = number;
            print_debug_message("Found START pos (%d) for 1st char '%d' at pos %d\n", code, first,
                                number);
            if (code != first)
                print_debug_message("Error - 1st char '%d' not in font file\n", first);
        }
        if (start_found && last > 0 && code >= last) {
            end_found = true;
            r.end = number;
            print_debug_message("Found END pos (%d) for last char '%d' at pos %d\n", code, last,
                                number);
            if (code != last)
                print_debug_message("Error - Last char '%d' not in font file\n", last);
        }
        ++number;
    }
    if (!end_found) r.end = nchars - 1;
    return r;
}

// The record being built, with the room of each table.
struct Font_Build {
    Stroke_Font_Data data{};
    int symbols_room = 0, points_room = 0, indices_room = 0, starts_room = 0;
    bool failed = false;
};

void release_data(Stroke_Font_Data* d)
{
    std::free(d->symbols);
    std::free(d->fontPoints);
    std::free(d->fontIndices);
    std::free(d->indexStartPerSymbol);
    std::free(d->pointStartPerSymbol);
    *d = Stroke_Font_Data{};
}

bool push_index(Font_Build* b, int value)
{
    Stroke_Font_Data& d = b->data;
    if (d.nfontIndices + INDICES_PER_GLYPH >= b->indices_room) {
        int before = b->indices_room;
        if (!grow_table(&d.fontIndices, &b->indices_room, d.nfontIndices + INDICES_MARGIN))
            return false;
        print_debug_message("fontIndices (nfI=%d) realloc'ed from %d to ", d.nfontIndices, before);
        print_debug_message("%d\n", b->indices_room);
    }
    d.fontIndices[d.nfontIndices++] = value;
    return true;
}

// Room for n glyphs; every table but the points begins with one 0.
bool start_build(Font_Build* b, int font_id, int n)
{
    Stroke_Font_Data& d = b->data;
    d.font_id = font_id;
    d.symbol_offset = -1;
    bool ok = grow_table(&d.symbols, &b->symbols_room, n) &&
              grow_table(&d.fontPoints, &b->points_room, 1LL * POINTS_PER_GLYPH * n) &&
              grow_table(&d.fontIndices, &b->indices_room, 1LL * INDICES_PER_GLYPH * n) &&
              grow_table(&d.indexStartPerSymbol, &b->starts_room, n + 2LL);
    int pstarts_room = 0;
    ok = ok && grow_table(&d.pointStartPerSymbol, &pstarts_room, n + 2LL);
    if (!ok) return false;
    print_debug_message("fontPoints alloc'ed %d, nfP = %d\n", b->points_room, d.nfontPoints);
    d.fontIndices[d.nfontIndices++] = 0;
    d.indexStartPerSymbol[d.nindexStartPerSymbol++] = 0;
    d.pointStartPerSymbol[d.npointStartPerSymbol++] = 0;
    return true;
}

// The walk over the headers and stroke lines of the glyph range.
struct Glyph_Walk {
    const Font_Char_Codes* codes = nullptr;
    Header_Range range;
    int cursor = 0;
    int header = -1;          // number of the last header seen
    int headers_seen = 0;     // headers examined inside the range
    bool taking = false;      // stroke lines go to the last taken glyph
    int open_strokes = -1;    // strokes of the last taken glyph not closed yet; -1 none
    int glyph_values = 0;     // integers of the glyph being taken
    std::vector<long> values; // the integers of the stroke line at hand
};

// The last taken glyph with strokes gets its ends in the start tables.
bool close_glyph(Font_Build* b, Glyph_Walk* w)
{
    Stroke_Font_Data& d = b->data;
    if (w->open_strokes <= 0) return true;
    d.pointStartPerSymbol[d.npointStartPerSymbol++] = d.nfontPoints;
    int previous = d.indexStartPerSymbol[d.nindexStartPerSymbol - 1];
    d.indexStartPerSymbol[d.nindexStartPerSymbol++] = previous + w->open_strokes + 1;
    w->open_strokes = -1;
    return push_index(b, 0);
}

// A taken glyph that got no stroke line is dropped again.
void drop_empty_glyph(Font_Build* b, Glyph_Walk* w, bool next_in_range)
{
    if (!w->taking || w->open_strokes != 0) return;
    int code = b->data.symbols[--b->data.nSymbols];
    if (next_in_range)
        print_debug_message("Previous char '%d' (%d) has no stroking data - ignoring\n", code,
                            w->header);
    w->open_strokes = -1;
}

bool on_header(Font_Build* b, Glyph_Walk* w, int code)
{
    ++w->header;
    bool in_range = w->header >= w->range.start && w->header <= w->range.end;
    drop_empty_glyph(b, w, in_range);
    w->taking = false;
    if (!in_range) return true;
    ++w->headers_seen;
    const Font_Char_Codes& c = *w->codes;
    while (w->cursor < c.count && c.codes[w->cursor] < code) {
        print_debug_message("Could not find char '%d' (%d) in stroking file\n", c.codes[w->cursor],
                            w->cursor);
        ++w->cursor;
    }
    if (w->cursor >= c.count || c.codes[w->cursor] != code) return true;
    print_debug_message("Processing char '%d' (%d)\n", code, w->header);
    if (!close_glyph(b, w)) return false;
    b->data.symbols[b->data.nSymbols++] = code;
    ++w->cursor;
    w->taking = true;
    w->open_strokes = 0;
    w->glyph_values = 0;
    return true;
}

// One polyline: its integers in pairs (an unpaired last one would shift every later point of the
// glyph by one coordinate, so it is left out). Reading stops at the first word that is no integer.
bool on_stroke_line(Font_Build* b, Glyph_Walk* w, const char* text)
{
    Stroke_Font_Data& d = b->data;
    w->values.clear();
    for (const char* p = text;;) {
        char* after = nullptr;
        long v = std::strtol(p, &after, 10);
        if (after == p) break;
        w->values.push_back(v);
        p = after;
    }
    long long pairs = static_cast<long long>(w->values.size() / 2);
    print_debug_message("npts read for line = %d, current nfP = %d\n",
                        static_cast<int>(w->values.size()), d.nfontPoints);
    long long need = d.nfontPoints + 2 * pairs;
    if (need > b->points_room) {
        if (!grow_table(&d.fontPoints, &b->points_room, need + POINTS_MARGIN)) return false;
        print_debug_message("fontPoints realloc'ed %d, nfP = %d\n", b->points_room, d.nfontPoints);
    }
    for (long long k = 0; k < 2 * pairs; ++k)
        d.fontPoints[d.nfontPoints++] = static_cast<double>(w->values[k]) / COORDINATE_SCALE;
    w->glyph_values += static_cast<int>(2 * pairs);
    ++w->open_strokes;
    return push_index(b, w->glyph_values / 2);
}

// Step 7 of the read: every line after the count, then the last glyph closed.
bool take_glyphs(FILE* file, Text_Line* line, Font_Build* b, Glyph_Walk* w)
{
    while (read_text_line(file, line)) {
        bool ok = line->text[0] == HEADER_MARK ? on_header(b, w, header_code(line->text))
                  : w->taking                  ? on_stroke_line(b, w, line->text)
                                               : true;
        if (!ok) return false;
    }
    drop_empty_glyph(b, w, false);
    return close_glyph(b, w);
}

void trace_font(const Stroke_Font_Data& d)
{
    print_debug_message("Font id (%d) data :-\n", d.font_id);
    print_debug_message("  symbol_offset = %d\n", d.symbol_offset);
    print_debug_message("  nSymbols = %d\n", d.nSymbols);
    trace_code_list(d.symbols, d.nSymbols, true);
    print_debug_message("  nfontPoints = %d\n", d.nfontPoints);
    print_debug_message("  nfontIndices = %d\n", d.nfontIndices);
    print_debug_message("  nindexStartPerSymbol = %d\n", d.nindexStartPerSymbol);
    print_debug_message("  npointStartPerSymbol = %d\n", d.npointStartPerSymbol);
}

bool append_font(Stroke_Font_Data** data, int* count, const Stroke_Font_Data& d)
{
    size_t n = static_cast<size_t>(*count > 0 ? *count : 0);
    auto* grown =
        static_cast<Stroke_Font_Data*>(gco_realloc(*data, (n + 1) * sizeof(Stroke_Font_Data)));
    if (grown == nullptr) return false;
    grown[n] = d;
    *data = grown;
    *count = static_cast<int>(n + 1);
    return true;
}

// Steps 4 to 9 on the open file.
int read_glyphs(FILE* file, const char* path, const Font_Char_Codes& codes, int font_id,
                Stroke_Font_Data** data, int* count)
{
    Text_Line line{};
    // No font has more glyphs than unicode has code points: a larger count is damage.
    int nchars = read_nchars(file, &line);
    if (nchars <= 0 || nchars > FONT_FILE_MAX_CHARS) return refuse_font_file(path, nchars, &line);
    Header_Range range = scan_headers(file, &line, codes, nchars);
    long long n = 1LL * range.end - range.start + 1;
    if (n <= 0) return refuse_font_file(path, static_cast<int>(n), &line);
    // At most one glyph per code is taken: the code count bounds the room whatever nchars says.
    int room = static_cast<int>(n < codes.count ? n : codes.count);
    Font_Build build;
    Glyph_Walk walk;
    walk.codes = &codes;
    walk.range = range;
    std::rewind(file);
    bool ok = start_build(&build, font_id, room) && read_text_line(file, &line) &&
              take_glyphs(file, &line, &build, &walk);
    free_text_line(&line);
    print_debug_message("inum=%d, nchars=%d, num = %d\n", walk.headers_seen, static_cast<int>(n),
                        build.data.nSymbols);
    if (!ok || !append_font(data, count, build.data)) {
        print_error_message("ERROR: Unable to store the stroked font data of font %d\n", font_id);
        release_data(&build.data);
        return -1;
    }
    trace_font(build.data);
    return 0;
}

} // namespace

int read_stroked_font_data(Font_Char_Codes codes, Stroke_Font_Data** data, int* count)
{
    int font_id = codes.font_id;
    if (font_id == FONT_ID_NONE) {
        char name[DEFAULT_FONT_NAME_SIZE];
        get_default_font(name, &font_id);
    }
    if (codes.count <= 0 || codes.codes == nullptr) {
        print_error_message("ERROR - no character codes to read for font %d\n", font_id);
        return -1;
    }
    const Stroke_Font_File* font = font_file_of(font_id);
    if (font == nullptr) return -1;
    FILE* file = open_font_file(font->path);
    if (file == nullptr) return -1;
    int result = read_glyphs(file, font->path, codes, font_id, data, count);
    std::fclose(file);
    return result;
}

int find_font_data(int font_id)
{
    for (int k = 0; k < stroke_fonts.nfonts; ++k)
        if (stroke_fonts.fonts[k].font_id == font_id) return k;
    const Stroke_Font_Map& map = stroke_fonts.map;
    if (map.count == 0) return -1;
    for (int e = 0; e < map.count; ++e) {
        if (std::strcmp(map.font_sys[e], "DEFAULT") != 0) continue;
        for (int k = 0; k < stroke_fonts.nfonts; ++k)
            if (stroke_fonts.fonts[k].font_id == map.font_id[e]) return k;
        return -1;
    }
    return -1;
}

int free_stroke_fonts(Stroke_Font_File** files, int* nfiles, Stroke_Font_Data** data, int* ndata)
{
    print_debug_message("nfontFiles = %d\n", *nfiles);
    if (*files != nullptr && *nfiles > 0) {
        for (int k = 0; k < *nfiles; ++k) std::free((*files)[k].path);
        std::free(*files);
        *files = nullptr;
        *nfiles = 0;
    }
    print_debug_message("nfonts = %d\n", *ndata);
    if (*data != nullptr && *ndata > 0) {
        for (int k = 0; k < *ndata; ++k) release_data(&(*data)[k]);
        std::free(*data);
        *data = nullptr;
        *ndata = 0;
    }
    return 0;
}

void clear_stroke_font_tables()
{
    free_font_map(&stroke_fonts.map);
    free_stroke_fonts(&stroke_fonts.font_files, &stroke_fonts.nfont_files, &stroke_fonts.fonts,
                      &stroke_fonts.nfonts);
    std::free(stroke_fonts.font_files);
    std::free(stroke_fonts.fonts);
    stroke_fonts.font_files = nullptr;
    stroke_fonts.fonts = nullptr;
    stroke_fonts.nfont_files = -1;
    stroke_fonts.nfonts = 0;
    stroke_fonts.default_font_id = FONT_ID_NONE;
}
