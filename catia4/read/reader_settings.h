// Options of the CATIA V4 reader. The program's option parser sets them
// through the reader's keyword table (registered with the run settings).
#pragma once

// Model of a multi-model file to read (keyword "model"); 1 by default.
extern int catia_model_number;
// No-show: 0 off, 1 on (keyword "noshow"), -(layer + 1) from a mask-file NOSHOW line with a layer.
extern int noshow_option;
// Single CSG entity id (keyword "csg_entity"; -1 CSG solids only); 0 by default.
extern int csg_entity;
// Facet colours of faceted solids (keyword "facet_colour" on, "no_facet_colour" off); 0 by default.
extern int facet_colour_option;

// Gives the CATIA V4 reader options their defaults.
void reset_catia4_read_settings();

// The reader's keywords; 1 when the word at *position is one of them.
int apply_catia4_read_keyword(int word_count, char** words, int* position);
