// Small pieces the stroked readers of drafting aids and dimensions share: the names their logs give
// the alignment position, the dump of the orientation a rendered text pushed, and the parameter
// texts of a record dropped before it is placed again.
#pragma once

struct GCO_Dimension2;
struct Pen_Data;

// The alignment position ('Entity Site', 1 top left .. 9 bottom right, row by row) as the logs
// name it; any other value is named as the first.
const char* stroked_entity_site_name(int site);

// "INFO : Orient matrix is\n" and the pen record's nine orientation values, each "%f" and a blank,
// a newline after every third, on the debug channel.
void log_stroked_pen_orient(const Pen_Data& pen);

// Frees every text block of the record and leaves it with none (its graphics kept).
void free_dimension2_texts(GCO_Dimension2* dimension2);
