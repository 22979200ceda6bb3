// The B-rep preparation before the CATIA V4 solid writers: one fixed sequence of passes over the
// whole model, in place, that leaves every face on a psurface or plane in patch form with its
// edge curves in patch coordinates, edge and vertex tolerances repaired, solids that cannot be
// written as B-rep facetted and the faces of solids marked.
//
// Shared by every pass:
// - A slot is live when its he_id is 0 or more. A pass removes an entity by setting its he_id to
//   -1 (the record stays; the writers skip it) and adds one to the caller's failure count, which
//   all passes of one run share and none resets. One bad entity never stops a pass.
// - The usage letter of a header tells the writers whether a face is free ('n') or belongs to a
//   solid written as a solid ('g').
// - A pass that may add slots (the block may move) re-reads the slot array; the count it walks
//   is the block's number of slots.
//
// Settings come from their homes through current_brep_prep_settings (solid_settings.h).
#pragma once

#include "gco/store/gco_block.h"

// ---- the sequence

// Exits of the sequence.
enum Brep_Preparation_Exit {
    BREP_PREP_DONE = 0,
    BREP_PREP_SURFACES_LEFT = -4, // a surface could not be made a psurface
    BREP_PREP_PASS_FAILED = -3,   // tolerance repair, solid-as-faces switch or refit
    BREP_PREP_INITIAL_DATA = -5,  // the trimming pass lost a face
    BREP_PREP_NO_MEMORY = -6,     // the block could not be grown
};

// What the write driver does itself at its places in the sequence (each may be null), and the
// growth of the block (replaceable for tests).
struct Brep_Preparation_Steps {
    // After a successful simplification: the entity summary of the model.
    void (*after_simplify)(GCO_Block* model) = nullptr;
    // Step 4: the driver's removal of small features.
    void (*small_features)(GCO_Block* model) = nullptr;
    // After the solid-as-faces switch: the driver's optional data file.
    void (*after_solid_faces)(GCO_Block* model) = nullptr;
    int (*expand)(GCO_Block* block, int request) = expand_gco_block;
};

// The ten steps in order, with the conditions of the settings:
//   1 simplify on: simplify_face_surfaces_catia ("Error simplifying solid\n" goes on; else
//     "Following simplification:-\n" info and "  Following simplification:-\n" screen);
//   2 the block grown for the writers (-6, "Error in processing - insufficient memory\n");
//   3 sew check on: resew_failed_solid_catia on each live solid or open solid present then;
//   4 the driver's small features;
//   5 trim_face_surfaces_catia (non-zero: "Error in initial data pre-processing\n", -5);
//   6 fix_edge_face_tolerances_catia (-1: -3);
//   7 SOLID mask entry on and BREP off: apply_solid_face_option_catia (-1: -3), the data file;
//   8 FACE or BREP entry on: refit_face_surfaces_catia (-1: -3);
//   9 BREP entry on: apply_planar_solid_fix_catia ("Error in planar solid conversion\n" on -1,
//     goes on), then fix_solide_catia;
//  10 convert_surfaces_to_psurfaces_catia (-1: -4).
// A Brep_Preparation_Exit.
int prepare_brep_for_catia(GCO_Block* model, int* failures, const Brep_Preparation_Steps& steps);

// Step 2 alone: when the capacity is below five times the number of slots or below 1000, expand
// asks for max(2 x slots, 1000) more. 0, or expand's non-zero result.
int grow_block_for_catia_writers(GCO_Block* block, int (*expand)(GCO_Block* block, int request));

// ---- the passes

// Psurfaces of the faces of every solid and open solid (live or not), then free psurfaces (usage
// 'n'), recognised as surfaces of revolution and, where possible, analytic surfaces within tol;
// a face whose analytic surface runs the other way is reversed; the edge data of every face on a
// converted surface is made again ("ERROR : Failure to create uv edges for simplified face %d
// \n" when that fails; the face stays). Returns 0.
int simplify_face_surfaces_catia(GCO_Block* model, double tol);

// The sewing check of one solid or open solid, and its resewing when it fails
// (solid_sewing.h). 0 when the solid passes or stays as it was, -1 when the check or the
// resewing fails on the way.
int resew_failed_solid_catia(GCO_Block* model, int solid_id, double tol);

// The face surfaces trimmed and converted (face_surface_trimming.h for the steps). 0, or
// TRIM_FACES_LOST when a face had to be given up (removed and counted).
constexpr int TRIM_FACES_LOST = 1;
int trim_face_surfaces_catia(GCO_Block* model, int* failures);

// Short edges, two-edge faces and tiny solids, vertex edge lists and positions, and the
// pcurves made lines, chord-length pcurves, arcs or NURBS without surplus knots. Returns 0.
int fix_edge_face_tolerances_catia(GCO_Block* model, int* failures);

// Every live B-rep solid facetted; its faces removed unless the solid-as-faces switch is ON.
// Returns 0.
int apply_solid_face_option_catia(GCO_Block* model, int* failures);

// Every live face refitted onto a patch surface with its edge curves in patch coordinates; the
// faces of open solids marked 'g'. 0, or -1 when a psurface cannot be reparametrised (the faces
// after it are left as they were).
int refit_face_surfaces_catia(GCO_Block* model, int* failures);

// With the planar-solid switch ON, every live B-rep solid of planes only facetted and its faces
// marked 'g'. Returns 0.
int apply_planar_solid_fix_catia(GCO_Block* model, int* failures);

// The faces of every live B-rep solid marked 'g'; a face whose every edge reference is 0 (no
// edges, or edges without geometry only) leaves its solid's face list (its slot stays).
void fix_solide_catia(GCO_Block* model);

// Every live slot made a psurface or plane where it is another surface kind (quietly: other
// kinds stay); a failed conversion removes the slot and counts it. 0; -1 for a block without a
// slot array.
int convert_surfaces_to_psurfaces_catia(GCO_Block* model, int* failures);
