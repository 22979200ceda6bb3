// The two roads of wr_dimension_ug after its start: the model realm (a 3D note or dimension in
// the text's plane) and the drawing realm (notes, labels, associative attempts, assorted parts),
// over the working state of one call.
#pragma once

#include "nx/write/dimensions/associative_dimensions.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// The four graphics counts of count_dim2_graphics.
struct Dim2_Graphics_Counts {
    int leaders = 0;
    int frames = 0;
    int dimension_lines = 0;
    int others = 0;

    bool none() const { return leaders == 0 && frames == 0 && dimension_lines == 0 && others == 0; }
};

// The working state of one wr_dimension_ug call.
struct Dim2_Write {
    GCO_Data* slots = nullptr;
    int count = 0;
    int id = -1;
    GCO_Dimension2* dimension = nullptr; // the slot's own record
    bool associative_mode = false;       // the run's mode, the switch included
    bool has_colour = false;             // a COLOUR attribute, and its NX colour
    int colour = 0;
    int drawing = -1; // gco id of the drawing opened; -1 model realm or none
    Dim2_Graphics_Counts counts;
    bool label_attempted = false;
    bool assorted_tried = false; // the assorted parts creator ran (it is not run twice)
    bool done = false;
    GCO_Dimension2* working_copy = nullptr; // owned by the call
    Dim2_Frame_Adjustment adjustment;
    int text_count = -1; // sub-texts with characters; -1 not counted
    int result = -1;     // of the last creator called
    tag_t tag = NULL_TAG;
};

// The model road from the WCS save to the end: 0 or -1 (messages printed, WCS restored).
int write_model_dimension(Dim2_Write& w);
// The drawing road from the drawing's opening to the end: 0 or -1. Releases the working copy.
int write_drawing_dimension(Dim2_Write& w);

// The associative attempts of a drawing dimension not yet written (associative mode only): on its
// datums, then on points created from its extension lines; done and coloured when one made it.
void try_associative(Dim2_Write& w);
// The last resort: an assorted parts dimension, coloured when made; in associative mode the info
// line says what it stands for.
enum class Assorted_For { label, dimension };
void write_assorted(Dim2_Write& w, Assorted_For what);
// The call's answer from the last result: 0 when made (label preferences re-applied where
// asked) or a text dimension without text, else the error line and -1.
int finish_drawing_dimension(Dim2_Write& w);

// The object made coloured with the COLOUR attribute's NX colour when there is one.
void colour_dimension(const Dim2_Write& w);
// Counts the graphics of the record into w.counts.
void count_graphics(Dim2_Write& w);
// True when some sub-text of some text has a frame.
bool has_framed_subtext(const GCO_Dimension2* dimension);
// The number of sub-texts holding at least one character.
int count_filled_subtexts(const GCO_Dimension2* dimension);
