// A PMI cutting plane symbol's text stroked into the model: the part's text default, turned into
// the symbol's text frame, renders the text through NX into pen strokes, which become 3D pcurves
// listed among the symbol's graphics.
#pragma once

struct GCO_Block;
struct UF_DRF_draft_aid_text_info_s;

// The text entry a cutting plane text is rendered with: a user text of one line in the font at
// the 2D origin (in the text frame), sized by the text: length its characters times the size,
// height 1.5 times the size.
void set_cutting_plane_text_entry(UF_DRF_draft_aid_text_info_s* entry, const char* text,
                                  double text_size, int text_font, const double origin_2d[3]);

// Strokes the text into the symbol's dimension2 (slot symbol_id): at the 3D origin in the frame
// (nine values, its rows the frame's axes) with the size and font; the pcurves take slots from
// *next_id on, which ends past them. The text default gets its own orientation back whatever
// happens once it was turned. 0; -1 without a text default, a frame matrix or usable text
// information of the text default (the symbol unchanged), and for a slot that holds no
// dimension2 or a missing argument.
int add_pmi_cutting_plane_stroke_text(GCO_Block* block, int* next_id, int symbol_id,
                                      const double origin[3], const double frame[9],
                                      double text_size, int text_font, const char* text);
