// The text sub-record of a draw text (sub-record 2), read by the queries it
// stands in for: its general data, one sub-text, the model's text settings
// and the leaders of a note. Every count, offset and string length is checked
// against the record's length: a record that does not hold what it claims
// answers 1994.
#pragma once

#include <vector>

// The record's length in 8-byte words: the cached length for a member of a
// symbol, else its sub-record 2's; -1 when it has none.
int text_record_length_v4(int entity);

struct Draw_Text_General {
    int ityptx = 0; // 0 note, 1 text, 2-5 kinds not converted
    int iboxed = 0, nstext = 0, ipar = 0;
    double pt[2] = {0.0, 0.0};
    double ang = 0.0; // degrees
    int istand = 0;
    double xlinsp = 0.0;
    int iustv = 1, iusth = 1;
};
// ier 0; 14 when the entity is not on the current plane; 1994 unreadable.
void cirdtg(int model, int entity, Draw_Text_General* g, int* ier);

constexpr int SUBTEXT_CHARACTERS = 256;
struct Draw_Subtext {
    int numlin = 0, nbchar = 0;
    unsigned char ltext[SUBTEXT_CHARACTERS] = {}; // nbchar characters, then a terminator
    double pt1[2] = {0.0, 0.0};
    double ang = 0.0;            // degrees
    int icset1 = 0;              // font index 1-4
    double size[2] = {0.0, 0.0}; // height, width
    double cspa1 = 0.0, slant = 0.0;
};
// Sub-text l (from 1). ier 0, 1994 unreadable or no such sub-text, 1998 no memory.
void cirdts(int model, int entity, int l, Draw_Subtext* s, int* ier);

// The model's text settings: four font names (blank when the settings cannot
// be read), the symbol angle (degrees) and length.
struct Text_Settings {
    char fonts[4][5] = {"    ", "    ", "    ", "    "};
    int ivisu = 2;
    double symang = 0.0, symlen = 0.0;
};
void cinrgc(int model, Text_Settings* t, int* ier);

// The leaders of a note, with the view scale: the box's left and right
// anchors, then the leader ends (the left ones first) and their targets.
struct Note_Geometry {
    int isymb = 1;
    double ptleft[2] = {0.0, 0.0}, ptright[2] = {0.0, 0.0};
    int naleft = 0, naright = 0;
    std::vector<double> ends; // x, y of each leader end
    std::vector<int> targets; // the CATIA id each leader points at, or 0
};
void read_note_geometry_v4(int model, int entity, double scale, Note_Geometry* g, int* ier);
