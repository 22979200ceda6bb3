// The loose pieces of an NX assorted parts object gathered before it is made, shared by the
// drawing and the model writers: arcs, arrows, line entries and text strings, all in 2D (drawing
// coordinates less the drawing's corner, or the annotation plane's).
#pragma once

#include "platform/nx/nx_tokens.h"

#include <string>
#include <vector>

struct Gco_char_block2;

// A termination symbol without an arrowhead type: its graphics are drawn as lines and arcs.
constexpr int NX_ARROWHEAD_AS_GRAPHICS = -1;

// The flag NX takes with every arc and every text string.
constexpr int NX_ASSORT_ITEM_FLAG = 1;

struct Assorted_Sets {
    std::vector<double> arcs; // NX_ASSORT_ARC_VALUES an arc: centre x, y, radius, start, end
    std::vector<int> arrow_types;
    std::vector<double> arrows;       // NX_ASSORT_ARROW_VALUES an arrow: x, y, angle (radians)
    std::vector<int> line_segments;   // per line entry
    std::vector<double> lines;        // NX_ASSORT_SEGMENT_VALUES a segment: start x, y, end x, y
    std::vector<std::string> texts;   // annotation texts with control codes
    std::vector<double> text_origins; // NX_ASSORT_TEXT_VALUES a string
};

enum class Assorted_Kind { dimension, drafting_aid };

// An arc whose end follows its start by at most a full turn: while the end lies before the
// start a turn is added to it; a sweep then above a full turn becomes exactly one. An end more
// than a turn behind ends where its remainder of a turn puts it, at once and never behind the
// start, however far it lies; angles that are not finite are passed as given.
void add_assorted_arc(Assorted_Sets& sets, double cx, double cy, double radius, double start,
                      double end);
// One line entry of one segment; of points - 1 segments through points (x, y) pairs (nothing
// for fewer than two points).
void add_assorted_line(Assorted_Sets& sets, double x0, double y0, double x1, double y1);
void add_assorted_polyline(Assorted_Sets& sets, const double* xy, int points);
// An arrow of the NX arrowhead type at (x, y), pointing along angle (radians).
void add_assorted_arrow(Assorted_Sets& sets, int type, double x, double y, double angle);

// The rows of one text of dimension id (make_dim2_text_rows with the offset) appended as strings
// at their origins, row k at origin k; a missing row is a single blank (with debug,
// "<DEBUG> - NULL stxt at pos %d in text[%d]\n"). 0 (also for a text of no rows). When the rows
// cannot be made (no text, a sub-text list missing or with a missing entry, the maker failed)
// nothing is appended, the
// text is lost: "Error - No text rows for text %d of dimension %d - text left out\n", the write
// status set, -1.
int add_dim2_text_rows(Assorted_Sets& sets, const Gco_char_block2* text, int id, int text_index,
                       double ox, double oy, bool debug);

// Prepares NX's four records (a failing init prints "Error %d from UF_DRF_init_assortpart_arc\n"
// and the line, arrow and text forms, and the work goes on), fills those that have items from
// the sets and makes the dimension or drafting aid. NX's status; *tag the new object, NULL_TAG
// on failure. A non-zero status prints "Error %d from UF_DRF_create_assortpart_dim\n". Sets
// whose vectors disagree (a partial item, segments the line values do not hold, more than an
// int counts) are -1 with an error line, and NX is not asked.
int create_assorted_object(const Assorted_Sets& sets, Assorted_Kind kind, tag_t* tag);
