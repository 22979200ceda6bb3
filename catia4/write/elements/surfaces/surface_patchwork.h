// Surface elements (*SUR) in the patchwork form: a grid of polynomial patches
// in power basis with its boundary and iso-line blocks, shading blocks and
// patch summary, written as one Data record and one Index entry (type 5), and
// in the solid-writing modes a solid copy of it.
//
// Packed surface (native byte order until written; a unit is 8 bytes):
//   unit 0     halfwords a (patches along u), b (along v), 0, 0
//   units 1-3  the surface box: six singles xmin, xmax, ymin, ymax, zmin, zmax
//   unit 4 on  the a x b patches, u index major: patch (i, j) is the
//              (i b + j)-th.
// Patch (3cd + 5 units):
//   unit 0     halfwords: its length L = 3cd + 5, c and d (coefficients along
//              u and v: the degrees plus 1), the display count along u
//   unit 1     halfwords: the display count along v, 0, 0, 0
//   units 2-4  the patch box, six singles
//   unit 5 on  c d x-coefficients, then c d y, then c d z (doubles); position
//              k c + i holds the coefficient of u^i v^k, u and v in [0, 1].
// Counts and boxes stay 0 until the patch summary fills them
// (patch_summary.h).
#pragma once

#include <cstdint>

#include "catia4/write/elements/element_frame.h"

constexpr int CATIA_SURFACE_HEAD_UNITS = 4;
constexpr int CATIA_PATCH_HEAD_UNITS = 5;
// Bytes of the fields.
enum Catia_Packed_Surface_Byte {
    CATIA_SURFACE_A_BYTE = 0,
    CATIA_SURFACE_B_BYTE = 2,
    CATIA_SURFACE_BOX_BYTE = 8,
    CATIA_PATCH_LENGTH_BYTE = 0,
    CATIA_PATCH_C_BYTE = 2,
    CATIA_PATCH_D_BYTE = 4,
    CATIA_PATCH_COUNT_U_BYTE = 6,
    CATIA_PATCH_COUNT_V_BYTE = 8,
    CATIA_PATCH_BOX_BYTE = 16,
    CATIA_PATCH_COEFFICIENTS_BYTE = 40
};
constexpr int CATIA_BOX_SINGLES = 6;

// Units of one patch and of a packed surface of a x b patches of c x d.
inline int patch_units_catia(int c, int d)
{
    return 3 * c * d + CATIA_PATCH_HEAD_UNITS;
}
inline int64_t packed_surface_units_catia(int a, int b, int c, int d)
{
    return CATIA_SURFACE_HEAD_UNITS + static_cast<int64_t>(a) * b * patch_units_catia(c, d);
}

// Fills a packed surface (room: packed_surface_units_catia units) from the
// coefficients: patch after patch in patch order, c d points of (x, y, z)
// each, the coefficient of u^i v^k being point k c + i. Counts, boxes and the
// second patch header unit stay 0.
void pack_surface_catia(int a, int b, int c, int d, const double* coefficients,
                        unsigned char* packed);

// The byte of patch k (patch order) of a native packed surface, by walking
// the patches' own lengths.
int64_t packed_patch_byte_catia(const unsigned char* packed, int k);
// P: 4 and the lengths of all a x b patches.
int64_t packed_surface_length_catia(const unsigned char* packed);

// The display of surface elements, from the surface row of the
// visualisation table (the start model's "STDSURF " or the options) and the
// thickness setting; the lengths in model units.
constexpr int CATIA_MOST_ISOLINES = 99; // each way
struct Catia_Surface_Display {
    bool boundary_pick = false, boundary_show = true;
    int boundary_type = 0;
    bool iso_pick = true, iso_show = true;
    int iso_type = 2;
    int nu = 1, nv = 1; // iso-lines along u and along v
    bool shading = false;
    double shading_sag = 0.2, shading_step = 100000.0, sag = 0.0, step = 0.0;
    int thickness = 2;
};
Catia_Surface_Display catia_surface_display();

// The flag byte of a boundary or iso-line block: 0x01, 0x22 pickable, 0x44 shown.
int surface_block_flags_catia(bool pick, bool show);

// The boundary block (5 units): the attribute unit, then the line entries
// (direction, patch from 1, local parameter) (0, a, 1), (1, b, 1), (0, 1, 0),
// (1, 1, 0); native.
constexpr int CATIA_BOUNDARY_BLOCK_UNITS = 5;
void build_surface_boundary_block_catia(int a, int b, const Catia_Surface_Display& display,
                                        unsigned char* block);
// The iso-line block (1 + nu + nv units): the attribute unit, nu lines of
// constant u in patch trunc(a / 2) + 1 at k / (nu + 1), then nv of constant v
// in patch trunc(b / 2) + 1; each step rounded to a single and added k times
// in single precision; native.
void build_surface_isoline_block_catia(int a, int b, const Catia_Surface_Display& display,
                                       unsigned char* block);

// The identifier ("*SUR", the surface counter) and P. 0, 1001 or 1002.
int prep_patch_surface_catia(const unsigned char* packed, Catia_Element_Ident* ident,
                             int64_t* length);

// Every field of the packed surface, of the blocks (nu + nv iso-lines) and
// of the summary (8ab units, patch_summary.h) to big-endian by its width;
// attribute bytes stay. Then, in the mainframe flavour, every double and
// single of them to its IBM form.
void swap_patch_surface_values_catia(unsigned char* packed, unsigned char* boundary,
                                     unsigned char* isolines, int iso_count,
                                     unsigned char* summary);
void ibm_patch_surface_values_catia(unsigned char* packed, unsigned char* boundary,
                                    unsigned char* isolines, int iso_count, unsigned char* summary);

// Writes the native packed surface as a surface element: element[0] the
// ordinary element's number (unless the solid-writing mode is 3), element[1]
// the solid copy's (modes 2 and 3); a slot not written keeps its value. The
// packed surface is completed in place (counts, boxes) and left big-endian
// (IBM in the mainframe flavour); the caller frees it. Nothing is appended
// unless every record and entry was built. 0, 1001, 1002, 1 (no record or
// no summary: "Error: Failed to malloc memory for surface srec5 ni %d nj
// %d\n"), 3, 4 or -2; 100 for a surface of no patch or counts its halfwords
// cannot hold.
int wr_patch_surface_catia(unsigned char* packed, int32_t element[2]);
