// The text writer: the texts of a dimension2 (its text blocks of sub-texts)
// written into the CATIA V4 drawing. Every run of characters of one set
// (text_runs.h) is one text element (text_records.h): standalone in the
// current view for a dimension written as drafting elements, a sub-element
// of the symbol buffer for a dimension drawn as a symbol. Frames and score
// lines of the sub-texts become 2D lines or line sub-elements.
//
// Graphic flags: one flag per graphic of the dimension (the caller's; the
// caller draws the graphics whose flag is still 1). The writer clears the
// flags of the graphics that draw a text's frame or score; an index outside
// the flags is ignored. Both members first reset the texts' line flags
// (reset_text_line_flags, gco/drafting/dim2_helpers.h).
#pragma once

#include <vector>

struct GCO_Data;
struct Catia_Symbol_Buffer;

// The texts as standalone elements on the dimension's layer (the drawing
// layer option when it lies in 0..254; a layer outside 0..255 is 0; layer
// 255 writes no text). Text heights are amended by the scale. Every element
// of a text of a hidden dimension is hidden. Returns 0; failures are logged.
int wr_dim_txt_catia(int mnum, GCO_Data* slots, int gco_id, std::vector<int>* flags, double scale);

// The texts as sub-elements of the symbol buffer, neighbouring sub-texts of
// one line merged (unless KW_DONT_CONCAT_STXT), record sizes times the
// symbol scale. Each run's position is added to *sum_x and *sum_y, and the
// sums become their mean over the runs written (when there were any); *size
// rises to (|W| + |pitch|) / 4 of a run when that is larger. The first failed
// append ends the writing. Returns 0.
int wr_sym_txt_catia(GCO_Data* slots, int gco_id, std::vector<int>* flags, double scale,
                     double* sum_x, double* sum_y, double* size, Catia_Symbol_Buffer* buffer);
