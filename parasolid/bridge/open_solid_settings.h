// The options of the open-solid drivers and their sewing, set through their own keyword table
// beside the bridge's (each keyword in lower or upper case):
//
//   pssew [mm], nosew     pssew (260198; 0), pssew_tolerance (-1: none)  sewing on, its tolerance
//   split_brep            split_brep    (0)     faces stay apart: no sewing, no tiny-body clean-up
//   keep_bodies, no_keep_bodies   keep_bodies (0)  every sewn body is kept
//   sew_increm [n], no_sew_increm  sew_increm (-1; 0)  the number of sewing iterations
//   ps_fix_osol, no_ps_fix_osol   ps_fix_osol (0)  the whole-topology driver (without ps_use2d)
//   create_osol_topol     create_osol_topol (0)  one sheet with topology per piece first
//   csgfix                csgfix        (0; 2496)  edge-curve refix and five tries per face
// Read once from the environment: KW_SEW_CHOP (the batch divisor), KW_SEW_DEL_DUPL (duplicate
// faces deleted while sewing), KW_PS_MEND (a mend of a faulty tolerant sheet), KW_OFFSET_BODY
// (the first body offset by that distance) and DEBUG_FIX_SOLID (the failed faces written out).
#pragma once

// The values some switches are stored as (they are tested for equality).
constexpr int PS_PSSEW_ON = 260198;
constexpr int PS_CSGFIX_ON = 2496;
constexpr double PS_PSSEW_NO_TOLERANCE = -1.0;
constexpr int PS_SEW_INCREM_DEFAULT = -1;

extern int pssew;
extern double pssew_tolerance;
extern int split_brep;
extern int keep_bodies;
extern int sew_increm;
extern int ps_fix_osol;
extern int create_osol_topol;
extern int csgfix;

struct Open_Solid_Environment {
    bool sew_chop_set = false;
    int sew_chop = 0; // KW_SEW_CHOP as an integer
    bool sew_delete_duplicates = false;
    bool ps_mend = false;
    bool offset_body_set = false;
    double offset_body = 0.0; // KW_OFFSET_BODY as a number
    bool debug_fix_solid = false;
};
extern Open_Solid_Environment open_solid_environment;

void reset_open_solid_settings();
void apply_open_solid_environment();
// 1 when the word at *position is one of this table's keywords (pssew and sew_increm move
// *position onto a following number they take), else 0.
int apply_open_solid_keyword(int word_count, char** words, int* position);
