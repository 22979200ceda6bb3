// Text elements: a point element (*PT) whose Data record carries one more
// sub-record, the text (kind 4): position, size, the characters as positions
// of the "DSUS" set, and with KW_CATIAV4_USE_TEXT_ANGLE an angle block. One
// element per line of a text (type 4) or of the first text block of a
// dimension2 (type 37).
#pragma once

#include <cstdint>
#include <vector>

struct GCO_Data;
struct Vec3;

constexpr int CATIA_TEXT_LINE_MAX = 256;   // characters of a line; more are cut
constexpr int CATIA_TEXT_SIZE_DEFAULT = 2; // the size value of plain texts
constexpr int CATIA_TEXT_SIZE_LARGE = 60;  // stands for a height of 256 or more

// The angle block of a text: the angle in whole degrees and the first two
// rows of its orientation.
struct Catia_Text_Angle {
    int degrees = 0;
    double rows[6] = {};
};

// Enlarges the Data record (*record of *record_bytes, a malloc'ed block) by
// the text sub-record of the n character bytes (EBCDIC in the mainframe
// flavour), at the position (three model values, already in the model's
// form), of the size value, with the angle block when angle is given; the
// record's length word and sub-record count follow. 0, or 1 when the record
// cannot grow (it is then unchanged).
int add_text_subrecord_catia(const unsigned char* characters, int n, const double position[3],
                             int size, const Catia_Text_Angle* angle, unsigned char** record,
                             int* record_bytes);

// One text element at the position (host values). Its element number in
// *element; 0 or the frame's status.
int wr_text_element_catia(const double position[3], const unsigned char* characters, int n,
                          int size, const Catia_Text_Angle* angle, int32_t* element);

// The text elements of the slot (a text or a dimension2): one per line,
// their element numbers in *elements (0 for a line not written), *count the
// number of lines. The mode is not used. 0, or the first failing status (the
// lines before it stay written).
int wr_txt_catia(int mode, const GCO_Data* slot, int* count, std::vector<int32_t>* elements);

void vec_scale(Vec3* v, double factor);
