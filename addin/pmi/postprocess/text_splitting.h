// The split of a dimension2 whose one text holds several lines with frames of different kinds
// (a framed value over plain notes, a composite frame over two lines): one text per run of
// consecutive sub-texts of the same frame class, stacked where the lines stood. The later
// checks and the stroking handle a frame per text better than a frame per sub-text.
#pragma once

struct GCO_Block;
struct Gco_char_block2;
struct GCO_Dim2_Subtext;

// Frame class of a sub-text: 1 framed by a rectangle or square, 2 by a composite frame, else 0.
int subtext_frame_class(const GCO_Dim2_Subtext* s);

// The slot's dimension2 replaced by a copy with one text per run of sub-texts of equal frame
// class, when its one text has several sub-texts over several lines, some framed and some not.
// 1 when split; 0 when the record passes unchanged (also when memory runs out, reported).
int split_dim2_texts(GCO_Block* block, int id);
