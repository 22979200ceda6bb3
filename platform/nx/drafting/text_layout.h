// How UF_DRF_render_text lays a text's lines out in our stroke font (kept apart from the calls
// so that any bytes can be laid out without a session).
//
// Each line starts at x = 0 in the text's own frame (x along the baseline from the text origin,
// y up); line k + 1's baseline lies one pitch below line k's. A glyph's height is the text
// size times the size ratio, its cell that height times the aspect ratio, its advance the cell
// plus the gap (the text's gap times the gap ratio) times the height; the pitch is the height
// times the text's line spacing times the line spacing ratio, as they stand at the line's end.
// The codes: "<C r>" size ratio r, "<G g>" gap ratio, "<Z z>" line spacing ratio, "<I deg>"
// slant (x sheared by tan(deg) times the height above the baseline), "<F n>" font n, "<C>" and
// "<F>" back to the start size and font, "<D n>" density (nothing for strokes); a value out of
// range leaves its setting as it was. The frame and score codes "<&70>", "<&80>", "<&90>",
// "<U>", "<A>", and "<+>" inside an open frame draw nothing: a frame's or a score's lines are not
// drawn. "$<", "$>" and "$$" are one glyph each; each drafting symbol's code one glyph (outside
// a frame "<+>" is a blank cell); a '<' that opens no code is the glyph '<'. Settings hold from
// their code to the end of the text.
#pragma once

#include "platform/nx/core/store.h"

#include <vector>

namespace nx {

struct Text_Layout_Start {
    double size = 0;
    double aspect_ratio = 0;
    double gap = 0;
    double line_spacing = 0;
    int font = 0;
};

// One glyph placed: its code (stroke_font.h), the character draw char hands on (the byte; a
// symbol's code), its cell's origin on the baseline in the text's frame, its sizes, the shear
// of its slant and its font.
struct Laid_Glyph {
    int code = 0;
    char character = 0;
    double x = 0, y = 0;
    double cell = 0, height = 0, shear = 0;
    int font = 0;
};

struct Laid_Line {
    std::vector<Laid_Glyph> glyphs;
};

// The x extent of a laid-out line's strokes in the text's frame: from the leftmost to the
// rightmost of its positions (moves too), its arcs' end points and the points where an arc
// passes angle 0 (rightmost) or pi (leftmost); 0 for a line without glyphs.
double laid_line_width(const Laid_Line& line);

std::vector<Laid_Line> lay_out_text(const Text_Layout_Start& start, int line_count,
                                    const char* const* lines);

// Texts as UF_DRF_ask_draft_aid_text_info hands them out, laid out in one block from the one
// allocator: the infos, then every line record (so that each stays aligned), then the lines'
// characters; null without memory (drafting/notes.cpp).
UF_DRF_draft_aid_text_info_t* hand_out_texts(const std::vector<Note_Text>& texts);

} // namespace nx
