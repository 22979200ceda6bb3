// Font table of the CATIA V4 reader.
#pragma once

// Frees the user entries of the font table and the table itself.
void free_font_table();
