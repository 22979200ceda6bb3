// Background planes: which plane an element lies on (made current), whether a
// plane belongs to a drawing or view that was read, the plane's transform into
// model space and the placement of a draw symbol on its plane.
#pragma once

struct GCO_Data;
struct Transform4x3;

// 1 when one of the first count slots holds a drawing whose number is the plane.
int drawing_exists_gco(const GCO_Data* slots, int count, int plane);
// 1 for plane 0, or when the block's first drawing or any view has the plane;
// 0 otherwise (also without any drawing).
int is_required_bpln(int plane, const GCO_Data* slots, int count);

// The background plane of an element, which becomes the current plane. Draw
// elements, draw dittos, dimensions and draw texts try the planes of the
// current workspace in turn until their query answers; symbols, annotations,
// arrows and areas name their plane in their Index entry. 0 when found (also
// for the types that lie on no plane: plane 0); else the last query's status,
// with the last plane tried current and in *bpln.
int entity_bpln(int model, int jele, int type, int unused, int* bpln);

// Rows v1, v2, v1 x v2 and the origin of the plane; the identity when the
// plane cannot be read. The status of ccrbpl.
int get_bpln_transform(int model, int bpln, Transform4x3* transform);

// The placement of a draw symbol (a, b, c, d, x0, y0: (u, v) goes to
// (u a + v c + x0, u b + v d + y0)) and the CATIA id of its definition, whose
// identifier is written as an information message. A negative scale mirrors
// the symbol's x axis. ier 0, the status of the placement read, or 1994 for
// a symbol without a definition (then nothing is set).
void get_bpln_axes_v4(int model, int jele, int* jsym, double placement[6], int* ier);
