// The font table of the CATIA V4 reader: 52 built-in fonts, replaced or
// extended by the font file. Built on first use, freed when the model closes.
#pragma once

// Number of built-in fonts (graphism ids 1 to 52).
constexpr int DEFAULT_FONTS = 52;

// Builds the table when there is none.
void load_font_table();
// Fills the entry at a position (0-based; one past the end appends), making it
// a user entry not yet reported. 0, or -2 when memory runs out or the
// position lies beyond the end.
int set_font_entry(int position, int number, const char* long_name, const char* short_name,
                   int type, float f1, float f2, float f3, int id);
// The font of a graphism id: its long name (width 8) or short name (other
// widths) into name (at least width + 1 bytes), its type and factors.
void find_graphism_v4(int graphism, int width, char* name, int* type, float* f1, float* f2,
                      float* f3);
// The number of the font with that long name (1 when unknown), recording the
// font id among the fonts used.
int note_used_font(const char* long_name, int font_id, int* type, float* f1, float* f2, float* f3);
// The number of the first entry with that long name, or 1.
int font_number_by_name(const char* long_name);
// Frees the table; the next lookup builds it again. The fonts used stay.
void free_font_table();
// The font ids noted so far, in order of first use.
const int* used_font_ids(int* count);
