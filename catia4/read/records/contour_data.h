// The contour fields of a contour-based primitive (prism, pyramid, pipe,
// vase, sweep): decoded from its sub-record 14 by the contour kind, the
// secondary type of its Index entry.
#pragma once

// Contour kinds (secondary types of the primitive's entry).
enum Catia4_Contour_Kind : int {
    CONTOUR_PRISM = 4,
    CONTOUR_PYRAMID = 6,
    CONTOUR_PIPE = 8,
    CONTOUR_VASE = 10,
    CONTOUR_SWEEP = 24,
};

// The number of contour curves, the contour plane block (host doubles), the
// closure flag and the number of domains of the primitive (a CATIA id).
// status: 0; the status of get_subrecord_v4 when sub-record 14 cannot be
// had; 1889 when it is too short for the kind's fields or holds negative
// counts; 3032 for another kind; the status of the support plane's search.
void get_contour_data_v4(int model, int primitive, int* curves, double plane[9], int* closed,
                         int* domains, int* status);
