// The pieces of the dimension2 note writer: the services it calls (tests put their own in), the
// dimension's colour and name its notes take, and the phases that build one text's note lines.
#pragma once

#include <string>

#include "addin/pmi/pmi_codes.h"
#include "maths/vecmath.h"
#include "nx/write/text/dimension_notes.h"
#include "nx/write/text/text_codes.h"
#include "nx/write/text/text_prefs.h"
#include "platform/nx/nx_uf_drawing_parts.h"

struct GCO_Text_Frame;
struct GCO_Text_Score;

// The reference font of a note with the qex option on: every other font ends with "<C><F>".
constexpr int DIM2_NOTE_QEX_FONT = 17;
// A sub-text origin counts as given (a positioned dimension) beyond this magnitude.
constexpr double DIM2_POSITION_TOLERANCE = 0.00001;
// Mirror flags of a text that NX notes cannot show.
constexpr char DIM2_MIRROR_X = 'x';
constexpr char DIM2_MIRROR_Y = 'y';
constexpr char DIM2_MIRROR_BOTH = 'b';
// build_text_param_codes_ug's flag: against the drafting-aid text preferences.
constexpr int DIM2_CODES_AID_TEXT = 0;

// What the note writer calls that lies outside it.
struct Dim2_Note_Services {
    int (*preprocess)(GCO_Dimension2* dimension);
    int (*dimension_prefs)(GCO_Data* slots, int count, int id, int value_index, int arc_id,
                           int appended_site, GCO_Dimension2* dimension);
    int (*text_prefs)(const Gco_char_block2* text, int integer_base, int real_base, int colour_mode,
                      int tolerance_type);
    void (*param_codes)(const GCO_Dim2_Subtext* subtext, int appended, char* codes);
    int (*map_char)(int code, char* text);
    int (*create_note)(int line_count, char* lines[], const double origin[3], int orientation,
                       tag_t* note);
    int (*detach_view)(const char* view_name, tag_t object);
    // A note's first text and NX's length of it for characters of the width: 0, or -1.
    int (*note_text)(tag_t note, double width, char text[NX_ANN_TEXT_BUFSIZE], double* length);
    int (*text_width)(tag_t annotation, double* width);
};
Dim2_Note_Services default_dim2_note_services();
extern Dim2_Note_Services dim2_note_services;

// The colour and name the notes of the dimension being written take.
struct Dim2_Note_Attributes {
    bool has_colour = false;
    int colour = 0;
    bool has_name = false;
    std::string base_name;
};
extern Dim2_Note_Attributes dim2_note_attributes;

// The note's first text segment (UF_DRF_ask_ann_data, uc5574) and its length / 64 x width.
int ask_note_text_ug(tag_t note, double width, char text[NX_ANN_TEXT_BUFSIZE], double* length);

// What one dimension's notes share while its texts are written.
struct Dim2_Note_Run {
    GCO_Data* slots = nullptr;
    int count = 0;
    int id = 0;
    int drawing = -1;
    GCO_Dimension2* dimension = nullptr;
    char orientation = DIM2_DIRECTION_X_AXIS;
    bool positioned = false;
    int reference_font = -1;
    Vec2 reference = {0, 0};
    Vec2 offset = {0, 0};
    tag_t last = NULL_TAG;
};

// One text's lines while they are built.
struct Dim2_Note_Lines {
    char* lines[DIM2_NOTE_LINES] = {};
    int line = 0;
    bool text_box = false, text_score = false, sub_box = false, sub_score = false;
    bool use_candidate = false;
    Vec2 candidate = {0, 0};
};

// The texts of the dimension and the sub-texts of a text that can be read (0 for a null array).
int dim2_text_count(const GCO_Dimension2* dimension);
int dim2_subtext_count(const Gco_char_block2* text);

bool is_box_frame(const GCO_Text_Frame* frame);
// "<U>" or "<A>" for the score, null for one that is not written.
const char* score_code(const GCO_Text_Score* score);
// Appends the text to the current line: 0, or non-zero when it was refused.
int append_note_text(Dim2_Note_Lines* lines, const char* text);
// Moves the current line on by n, held at the last line that takes text (the rows warnings).
void advance_note_line(Dim2_Note_Lines* lines, int n);
// Line placement of sub-text k of the text (reference and candidate position included).
void place_subtext_line(Dim2_Note_Run* run, const Gco_char_block2* text, int k,
                        Dim2_Note_Lines* lines);
// The lines of one text, its notes made (an absolute sub-text's own note first).
void write_text_notes(Dim2_Note_Run* run, int text_index);
