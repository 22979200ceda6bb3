// Stroked fonts: the font map file (which stroked font serves which model font name), the stroked
// font data files (glyphs as polylines, only the glyphs a model uses are loaded), and the
// process-wide font tables built from them before a model's dimensions are stroked.
//
// Font map file, text, one entry a line: the model's font name (at most 63 characters), the target
// (at most 55: KOREAN, CHINESE, JAPANESE, ENGLISH or another word) and optionally the data file
// (at most 511, relative to the stroked data folder), separated by blanks. Lines that are empty or
// begin with '*' or a blank are comments. A line whose first word is DEFAULT names the default
// font.
//
// Stroked font data file, text: line 1 the number of glyphs; then per glyph, in ascending code
// order, a header "C<unicode>" followed by stroke lines, each one polyline of integer pairs
// x y x y ... (coordinate x 1000, in character heights).
//
// Glyph layout of Stroke_Font_Data: stroke t of glyph g runs from point
// fontIndices[indexStartPerSymbol[g] + t] to point fontIndices[indexStartPerSymbol[g] + t + 1]
// (end excluded), points numbered from the glyph's first point, whose values start at
// fontPoints[pointStartPerSymbol[g]] (counted in doubles). A glyph of k strokes owns k + 1 index
// entries, the first 0; both start tables begin with 0 and end with the totals.
//
// Messages: traces on the debug channel; lines that begin "INFO", "Warning" or "     :" (after any
// line ends) on the info channel; the rest on the error channel.
#pragma once

#include <string>

struct GCO_Block;
struct GCO_Dimension2;
struct GCO_Dim2_Subtext;

// Font ids. -2 to -5 select the UTF-8 stroked fonts; -2 also marks a sub-text whose string holds
// UTF-8 bytes. Any other id is drawn with the built-in stroke font (tess_frames.h).
enum Stroke_Font_Id {
    FONT_ID_NONE = -1, // no font found; in a code list: the default font
    FONT_ID_KOREAN = -2,
    FONT_ID_CHINESE = -3,
    FONT_ID_JAPANESE = -4,
    FONT_ID_ENGLISH = -5,
    FONT_ID_BUILTIN = 1,         // the built-in font's letters
    FONT_ID_BUILTIN_SYMBOLS = 9, // the built-in font's drafting symbols
};

// Longest words of a font map line, and the room get_default_font fills.
constexpr int FONT_MAP_SYS_MAX = 63;
constexpr int FONT_MAP_TARGET_MAX = 55;
constexpr int FONT_MAP_FILE_MAX = 511;
constexpr int DEFAULT_FONT_NAME_SIZE = FONT_MAP_TARGET_MAX + 1;
// No font has more glyphs than unicode has code points: a larger count in a data file is damage.
constexpr int FONT_FILE_MAX_CHARS = 0x110000;

struct Stroke_Font_Map {
    int count;
    char** font_sys;  // upper-case model font names
    char** font_map;  // upper-case targets
    char** font_file; // the optional third word as written, or null
    int* font_id;
};

struct Stroke_Font_File {
    int font_id;
    char* path;
};

// The unicode values a model's texts use in one font.
struct Font_Char_Codes {
    int font_id;
    int count;
    int capacity;
    int* codes;
};

struct Stroke_Font_Data {
    int font_id;
    // -1: glyphs are found through symbols. When nSymbols is 0 and this is 0 or more, glyph index
    // = code - symbol_offset.
    int symbol_offset;
    int nSymbols;
    int* symbols; // unicode of each loaded glyph, ascending
    int nfontPoints;
    double* fontPoints;
    int nfontIndices;
    int* fontIndices;
    int nindexStartPerSymbol;
    int* indexStartPerSymbol;
    int npointStartPerSymbol;
    int* pointStartPerSymbol;
};

// The process-wide font tables. map_path survives a stroking run (a later run reuses it); the
// map, the file list and the font data are rebuilt by each gather_char_stroke_data.
struct Stroke_Font_Tables {
    char* map_path;      // the font map file, null until set
    int default_font_id; // starts at -1
    Stroke_Font_Map map; // count 0: no map loaded
    int nfont_files;     // -1: nothing set up
    Stroke_Font_File* font_files;
    int nfonts;
    Stroke_Font_Data* fonts;
};

extern Stroke_Font_Tables stroke_fonts;

// The font map file path the add-in's "map_font_stroked" option names (a copy; null clears it).
void set_font_map_path(const char* path);

// The stroked data folder, "<KW_INST>/data/stroked_data/" (KW_INST read once per call). Without
// KW_INST: "ERROR : KW_INST not set\n" and the host's temporary "pmi" folder.
std::string stroked_data_folder();

// Finds the font map file when none was named: KW_MAP_FONT_STROKED_FILE when it names a file,
// else "font_map.txt" in the stroked data folder. 0 with *path a new string (the caller frees
// it), or -1 with the reasons reported.
int set_stroked_font_map_file(char** path);

// Reads a font map (lines of any length) into an empty map (free an earlier one first).
// *default_id becomes -5, then the last DEFAULT line's target id. 0, or -1 with the map empty (no file, no entry line, allocation failure). A line
// with fewer than two words, or a word over its limit, is reported and skipped.
int read_font_map_file(const char* path, Stroke_Font_Map* map, int* default_id);
void free_font_map(Stroke_Font_Map* map);

// The default font's target name (name: DEFAULT_FONT_NAME_SIZE characters) and id from the
// map's DEFAULT entry; without one "ENGLISH" and -5, which also becomes the default stroke font
// id. Always 0.
int get_default_font(char* name, int* id);

// The stroked font id for a sub-text's font name: -1 for an empty name or one a loaded map does
// not hold. Without a map, name prefixes decide (an unknown name gives the default stroke font
// id, with an error line).
int font_name_to_id(const GCO_Dim2_Subtext* subtext);

// True when a sub-text of any text has a font id from -5 to -2.
bool has_special_font_text(const GCO_Dimension2* d);

// The per-font code lists and the unknown font names of one model, filled by the collectors.
struct Char_Code_Collection {
    int nlists;
    Font_Char_Codes* lists;
    int nnames;
    char** names;
};
void free_char_code_collection(Char_Code_Collection* collection);

// The codes of one dimension2's texts: the UTF-8 collector takes the sub-texts of font id -2,
// the ZID collector the others. 0; -1 when memory runs out (the collection stays valid).
int collect_utf8_text_codes(const GCO_Dimension2* d, Char_Code_Collection* collection);
int collect_gco_text_codes(const GCO_Dimension2* d, Char_Code_Collection* collection);

// Appends the unfilled square's code, growing the list by one when it is full. 0, or -1.
int add_unfilled_square_code(Font_Char_Codes* codes);

// Loads the glyphs of one font's sorted, duplicate-free code list from its data file and appends
// one record. 0, or -1 (reported) with the array and its count unchanged.
int read_stroked_font_data(Font_Char_Codes codes, Stroke_Font_Data** data, int* count);

// Index in stroke_fonts.fonts of the font's data; without it, and with a map loaded, that of the
// map's DEFAULT entry's font. -1 otherwise.
int find_font_data(int font_id);

// The whole loading step for one model: font map, font file list, the codes of every model-realm
// dimension2, and the glyphs of those codes. 0.
int gather_char_stroke_data(GCO_Block* block);

// Releases the font file list and the font data (each passed by address); counts to 0. 0.
int free_stroke_fonts(Stroke_Font_File** files, int* nfiles, Stroke_Font_Data** data, int* ndata);
// The map, the file list and the data released; default font id -1. The map path is kept.
void clear_stroke_font_tables();
