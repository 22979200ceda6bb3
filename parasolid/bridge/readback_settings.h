// The read-back's options, set through its own keyword table beside the bridge's (each keyword
// in lower or upper case), and the read-back's length scale.
//
//   read_nurbs, no_read_nurbs, read_native_surfaces   read_nurbs (1)  face surfaces as B-splines;
//                                                     off: cylinders, cones, spheres, tori native
//   rd_native_edge, no_rd_native_edge  rd_native_edge (0)  edges read from their own curves
//   read_diags            read_diags     (0)   read-channel traces of the read-back
//   jt_read_diags         jt_read_diags  (0)   the JT and moniker attribute lines
//   surf_tol, surftol <value > 0>  surf_tol (not given: -1)  approximation tolerance
//   trim_face_surfs (1 when it is 0), no_trim_face_surfs (0), trim_face_surfs_tol <value> (2)
//                         face_surf_trim_mode (1), face_surf_trim_tol (0)
//   trim_infinite_surfs_tol <value >= 0>  infinite_surf_trim_tol (0; a negative value: -1)
//   checksol, nochecksol  checksol (0)     the kernel check of a body before it is read
//   no_mergen             mergen (1)       MERGEN may run on a body
//   ditto, noditto        ditto (1)        the assembly structure; while on MERGEN never runs
//   draft                 draft (-1; 2)    MERGEN runs only while it is negative
//   prepsol, liteprep, noprep  prepsol (1; 2; 0)  face finishing, re-reading and regrouping
//   mprops, mprops_off    mprops (0; MPROPS_ON)  mass properties evaluated and stored
//   density               density (0)      a body's density stored
//   soltol, sol_tol, facet_tol <value > 0>  readback_facet_tol (not given: -1)  the surface
//                         check's facet tolerance
// The program's mask sets mask_solid_entry and mask_face_entry (1 without a mask).
// The environment, read once by the settings pass: KW_UG_MASS_PROP_ACC (the accuracy of the
// mass properties), KWL_SURF_FACET_TOL and KWL_MAX_FACETS (the surface check).
#pragma once

#include <string>

extern int read_nurbs;
extern int rd_native_edge;
extern int read_diags;
extern int jt_read_diags;
// Not given: a negative value.
extern double surf_tol;

// How a face's surface is approximated: over the surface's own box, fitted to the face, or over
// the face's box extended by face_surf_trim_tol.
enum Face_Surf_Trim_Mode {
    FACE_SURF_TRIM_SURFACE_BOX = 0,
    FACE_SURF_TRIM_FIT_FACE = 1,
    FACE_SURF_TRIM_FACE_BOX = 2,
};
extern int face_surf_trim_mode;
extern double face_surf_trim_tol;
extern double infinite_surf_trim_tol;

extern int checksol;
extern int mergen;
extern int ditto;
constexpr int DRAFT_UNSET = -1;
constexpr int DRAFT_NONE = 0;
constexpr int DRAFT_NAMED = 1; // the one drawing draft_name names
constexpr int DRAFT_ALL = 2;
extern int draft;
// The drawing read with draft at DRAFT_NAMED (the mask file's drawing entry); "" by default.
extern std::string draft_name;
enum Prepare_Solid_Mode {
    PREPSOL_NONE = 0,
    PREPSOL_FULL = 1,
    PREPSOL_LITE = 2,
};
extern int prepsol;
// The value mprops holds while on (it is tested for equality).
constexpr int MPROPS_ON = 11295;
extern int mprops;
extern int density;
constexpr double READBACK_FACET_TOL_UNSET = -1.0;
extern double readback_facet_tol;
extern int mask_solid_entry;
extern int mask_face_entry;
// The mode of the Parasolid body reader, beside scale_factor: a reader of one face sets it to
// PS_READ_MODE_FACE for the read and gives it back its value on every way out. No keyword sets
// it.
constexpr int PS_READ_MODE_FACE = 0;
constexpr int PS_READ_MODE_DEFAULT = 0;
extern int ps_read_mode;

struct Readback_Environment {
    // KW_UG_MASS_PROP_ACC as a number, or 0.99 when unset or outside 0 to 1 (ends allowed).
    double mass_accuracy = 0.99;
    // KWL_SURF_FACET_TOL: set means present, the value as a number.
    bool facet_tol_set = false;
    double facet_tol = 0.0;
    // KWL_MAX_FACETS: the most check points of a face; 0 or below is no limit.
    long long max_facets = 0;
};
extern Readback_Environment readback_environment;

// Every read-back setting and the environment read to their defaults.
void reset_readback_settings();
// Reads the read-back's environment (the settings pass does, once per run).
void apply_readback_environment();
// 1 when the word at *position is a read-back keyword (one taking a value moves *position onto
// it), else 0. trim_face_surfs_tol without a value above 0 writes "Warning - %s option specified
// but no value supplied, default %f assumed\n"; trim_infinite_surfs_tol with a negative value
// writes "Error - %s value invalid - %s, infinite surface trimming switched OFF\n" and stores -1.
int apply_readback_keyword(int word_count, char** words, int* position);

// The read-back's scale: 1000 / units_factor, or 1000 when units_factor is not positive. Kernel
// lengths read back are multiplied by scale_factor.
void set_readback_scale_factor();
