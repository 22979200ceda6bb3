// What the Kanji and Chinese note writers share: the dimension and its attributes, the fonts
// found in the part's font table, the UTF-8 text mode and the kept font preference (given back
// by the frame's destructor on any way out), and the making of one note with its preferences,
// view independence, colour and name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maths/vecmath.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;
struct GCO_Dim2_Subtext;
struct Gco_char_block2;

// The fonts the notes take.
constexpr const char* CJK_KANJI_FONT = "kanji";
constexpr const char* CJK_CHINESE_FONT = "chinesef";
constexpr const char* CJK_LATIN_FONT = "qex_latin";
// Font name prefixes of the sub-texts.
constexpr const char* CJK_KANJI_PREFIX = "KAN";
constexpr const char* CJK_CHINESE_PREFIX = "chinese";
constexpr const char* CJK_CHINESE_KANJI_PREFIX = "chinese_KAN";
// A position of a font that is not in the font table.
constexpr int CJK_NO_FONT = -1;

bool cjk_font_begins(const GCO_Dim2_Subtext* subtext, const char* prefix);

// The dimension2 of the slot, or null (error line, write status).
GCO_Dimension2* cjk_dimension(GCO_Data* slots, int count, int id);
int cjk_text_count(const GCO_Dimension2* dimension);
int cjk_subtext_count(const Gco_char_block2* text);

// How a font search traces with KWL_DEBUG: the count always, the fonts when listed, on the
// debug channel or the info channel.
struct Cjk_Font_Trace {
    bool list_fonts = false;
    bool info_channel = false;
};
// The position of the font in the display part's font table, CJK_NO_FONT when it is not there.
int cjk_find_font(const char* name, Cjk_Font_Trace trace);

// The dimension's COLOUR and TAG attributes.
struct Cjk_Attributes {
    bool has_colour = false;
    int colour_kind = 0, colour_value = 0;
    std::string base_name; // sanitised; empty without TAG
};
Cjk_Attributes cjk_attributes(const GCO_Data* slots, int id);

// How one note looks and where its preferences come from.
struct Cjk_Note_Look {
    int font = CJK_NO_FONT;                  // CJK_NO_FONT: the font preference in force
    double angle = 0;                        // radians
    const GCO_Dim2_Subtext* sized = nullptr; // gives size, aspect and colour
    bool bottom_left = true;                 // the justification preferences set
    bool tag_name = true;                    // named from TAG ("#n"), else by set_ent_name_ug
};
// The contexts of its NX calls' reports and the line of a note NX did not make.
struct Cjk_Note_Calls {
    const char* set_prefs;
    const char* create;
    const char* no_note; // with the dimension's gco id
};
extern const Cjk_Note_Calls CJK_KANJI_CALLS;
extern const Cjk_Note_Calls CJK_CHINESE_CALLS;
extern const Cjk_Note_Calls CJK_LATIN_CALLS;

// One call's run: started with the fonts it needs (UTF-8 mode on, font preference kept), ended
// by finish() or the destructor (font preference back, locale mode).
class Cjk_Note_Run {
public:
    Cjk_Note_Run(GCO_Data* slots, int count, int id, int drawing, GCO_Dimension2* dimension);
    Cjk_Note_Run(const Cjk_Note_Run&) = delete;
    Cjk_Note_Run& operator=(const Cjk_Note_Run&) = delete;
    ~Cjk_Note_Run() { finish(); }

    // The fonts found or added (a position each, into positions), the preferences asked and
    // UTF-8 mode on: 0, or -1 when a font cannot be added.
    int start(const std::vector<const char*>& fonts, Cjk_Font_Trace trace,
              std::vector<int>* positions);
    // The attributes and the drawing offset alone (a note made within another run, which
    // keeps the text mode and the font preference): 0, or -1 for a drawing id of no drawing.
    int prepare();
    void finish();

    bool in_drawing() const;
    // The position on the note plane: less the drawing's lower left corner on a drawing.
    Vec3 placed(double x, double y, double z) const;
    // One note of the lines: 0 with *note, -1 after its error (no note, or one that could not be
    // made independent of views; the write status set).
    int make_note(const std::vector<std::string>& lines, Vec3 at, const Cjk_Note_Look& look,
                  const Cjk_Note_Calls& calls, tag_t* note);

    GCO_Data* slots;
    int count, id, drawing;
    GCO_Dimension2* dimension;
    Cjk_Attributes attributes;
    bool print_preferences = false; // the first note's preferences printed (Kanji, KWL_DEBUG)
    tag_t last = NULL_TAG;

private:
    int notes_ = 0;
    int kept_font_ = 0;
    bool kept_ = false;
    bool utf8_ = false;
    bool printed_ = false;
    Vec2 offset_ = {0, 0};
};

// The drawing's lower left corner for a dimension on a drawing with a gco id; false (error
// line, write status) when that id names no drawing.
bool cjk_drawing_offset(GCO_Data* slots, int count, int id, int drawing, Vec2* offset);

// The code units as UTF-8.
std::string cjk_utf8(const std::vector<uint16_t>& units);
// The text's base angle as the text angle preference: degrees, 0..360.
double cjk_angle_degrees(double radians);
// Justification factors of the text's horizontal and vertical justification letters.
double cjk_horizontal_factor(char justification);
double cjk_vertical_factor(char vjustification);
