// A neutral text entity (GCO_Text) as NX notes: in the text's own plane through a temporary
// coordinate system, long texts split into several notes, every character code as NX text,
// Kanji texts (font names beginning "KAN") as Kanji notes, each note given the text's colour
// and a name from its TAG.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The text of the slot as notes: 0 and the last note's tag, 0 without writing for a text
// without lines, -1 on failure (the write status set; notes made before stay, the WCS as it was).
int wr_text_ug(GCO_Data* slots, int count, int id, tag_t* tag);

// One Shift-JIS byte pair, in the low bytes of the two integers, into its JIS X 0208 row and
// cell (1..94 each), in place.
void sjis_to_kuten(int* first, int* second);
