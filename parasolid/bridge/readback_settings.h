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
#pragma once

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

void reset_readback_settings();
// 1 when the word at *position is a read-back keyword (one taking a value moves *position onto
// it), else 0. trim_face_surfs_tol without a value above 0 writes "Warning - %s option specified
// but no value supplied, default %f assumed\n"; trim_infinite_surfs_tol with a negative value
// writes "Error - %s value invalid - %s, infinite surface trimming switched OFF\n" and stores -1.
int apply_readback_keyword(int word_count, char** words, int* position);

// The read-back's scale: 1000 / units_factor, or 1000 when units_factor is not positive. Kernel
// lengths read back are multiplied by scale_factor.
void set_readback_scale_factor();
