// Options of the CATIA V4 reader. The program's option parser sets them
// through the reader's keyword table (registered with the run settings).
#pragma once

#include <string>

// Model of a multi-model file to read (keyword "model"); 1 by default.
extern int catia_model_number;
// No-show: 0 off, 1 on (keyword "noshow"), -(layer + 1) from a mask-file NOSHOW line with a layer.
extern int noshow_option;
// Single CSG entity id (keyword "csg_entity"; -1 CSG solids only); 0 by default.
extern int csg_entity;
// Facet colours of faceted solids (keyword "facet_colour" on, "no_facet_colour" off); 0 by default.
extern int facet_colour_option;
// Models of sessions and assemblies are looked for in the search path folders
// only (keyword "only_use_search_path", lower case only); 0 by default.
extern int only_use_search_path;
// The part models of an assembly are only located and opened, not read
// (keyword "add_refassyname"); 0 by default.
extern int add_refassyname;

// The reader's environment switches (set means present, whatever the value),
// read once per run by the settings pass, never per element.
struct Catia4_Read_Environment {
    // KW_QOV_FULL_DRA: only the low 24 bits of word 5 of an Index entry are the CATIA id.
    bool full_dra = false;
    // KW_ALLOW_CATIA_POL_ENT: polyhedral entries are solids, CSG primitives of kind 16 are read.
    bool allow_polyhedral = false;
    // KW_CATIA4_CATIA5_FACES: faces of colour 125 or more get colour 0 instead of being hidden.
    bool catia5_faces = false;
    // KW_CATIA5_CATIA4: elements of colour 127 keep show and pick.
    bool catia5_colour = false;
    // QOV_CATIA_FILE_TYPE: replaces the kind of every structure of a session file
    // when it is "model", "mvs_model", "session" or "export".
    bool file_type_set = false;
    std::string file_type;
};
extern Catia4_Read_Environment catia4_read_environment;

// Gives the CATIA V4 reader options their defaults (the switches unset).
void reset_catia4_read_settings();
// Reads the four environment switches.
void apply_catia4_read_environment();

// The reader's keywords; 1 when the word at *position is one of them.
int apply_catia4_read_keyword(int word_count, char** words, int* position);
