// Settings of the neutral file reader. neutraltov4's option parser sets them (its keyword
// polys_to_tris_off); get_gco reads them.
#pragma once

// 1: the polygons of marked facetted solids are kept as read (no conversion to triangles).
extern int polys_to_tris_off;

void reset_reader_settings();
