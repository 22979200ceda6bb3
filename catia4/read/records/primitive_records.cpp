// Primitive kinds, characteristics and placement, and the entity estimates.
#include "catia4/read/records/primitive_records.h"

#include <cmath>
#include <cstring>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_reals.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subelement_chain.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/records/solid_record_codes.h"
#include "catia4/read/records/solid_records.h"

namespace {

constexpr int LINK_ELEMENT = 10;
constexpr int PLACEMENT_VALUES = 12;
constexpr int PARAMETER_BYTES = PRIMITIVE_PARAMETER_BYTES;
constexpr int POLYHEDRAL_STYPE = 100;
// A placement whose determinant is this small beside its entries is singular.
constexpr double SINGULAR = 1e-12;

// Secondary types are unique in this table but kinds are not: PRIM_ISOLATE stands in two rows. A
// search by kind returns the first of them, the row of type 0, so the order of these two rows
// matters.
const Primitive_Kind_Row_V4 kind_rows[] = {
    {0, PRIM_ISOLATE, "Isolate", "isolate"},
    {POLYHEDRAL_STYPE, PRIM_ISOLATE, "Isolate", "isolate"},
    {99, PRIM_SPLIT_PLANE, "Split plane", "split plane"},
    {106, PRIM_SKIN, "Skin", "skin"},
    {3, PRIM_CUBOID, "Cuboid", "parallelepiped"},
    {5, PRIM_SPHERE, "Sphere", "sphere"},
    {7, PRIM_CYLINDER, "Cylinder", "cylinder"},
    {9, PRIM_CONE, "Cone", "cone"},
    {11, PRIM_TORUS, "Torus", "torus"},
    {24, PRIM_SWEEP, "Sweep", "sweep"},
    {4, PRIM_PRISM, "Prism", "prism"},
    {6, PRIM_PYRAMID, "Pyramid", "pyramid"},
    {26, PRIM_FILLET, "Fillet", "fillet"},
    {28, PRIM_DRAFT, "Draft", "draft"},
    {30, PRIM_CHAMFER, "Chamfer", "chamfer"},
    {32, PRIM_SHELL, "Shell", "shell"},
    {36, PRIM_UNTIL, "Sprt (until)", "until"},
    {8, PRIM_PIPE, "Pipe", "pipe"},
    {40, PRIM_THICKNESS, "Thickness", "thickness"},
    {44, PRIM_TRANSFORM, "Transform", "transform"},
    {46, PRIM_IMPORT, "Import", "import"},
    {10, PRIM_VASE, "Vase", "vase"},
    {48, PRIM_LIMIT_TRIM, "Limit trim", "limit trim"},
    {16, PRIM_VOLUME, "Volume", "volume"},
    {102, PRIM_POLY_SURFACE, "Poly surface", "polyhedral surface/face"},
    {104, PRIM_PLANAR_FACE, "Planar face", "planar face"},
    {12, PRIM_OFFSET, "Offset", "offset"},
    {14, PRIM_PROJECT, "Project", "project"},
    {18, PRIM_CLOSE, "Close", "close"},
    {20, PRIM_MACRO, "Macro", "macro"},
};

Chain_Walk primitive_walk()
{
    Chain_Walk walk;
    walk.qualifier = Chain_Qualifier::AT_MOST_MINUS_2;
    return walk;
}

// Turns the end of a walk into a reader status. A chain that simply runs out is a broken link
// here, so a caller for whom a missing sub-record is acceptable must test for CHAIN_NO_QUALIFYING
// before calling.
int chain_end_status(Chain_End end, bool without_data)
{
    switch (end) {
    case CHAIN_FOUND: return V4_OK;
    case CHAIN_BOUND: return V4_WALK_BOUND;
    case CHAIN_NO_DATA: return without_data ? V4_NOTHING_FOUND : V4_BROKEN_LINK;
    default: return V4_BROKEN_LINK;
    }
}

Primitive_Subrecord_V4 subrecord_at(long long header, int holder)
{
    Primitive_Subrecord_V4 s;
    int l16 = 0;
    read_data_i16_v4(header + 6, &l16);
    s.data = header + 8;
    // The length counts units of 8 bytes and includes the 8-byte header, so a length word of 13
    // leaves 96 bytes, just one parameter block. The cast to unsigned keeps lengths above 32767
    // from turning negative.
    s.bytes = 8LL * static_cast<uint16_t>(l16) - 8;
    s.holder = holder;
    return s;
}

// [R | t] from twelve values stored column by column, inverted into the same
// order as model doubles; false when R is singular.
bool invert_placement(const double v[PLACEMENT_VALUES], unsigned char out[PARAMETER_BYTES])
{
    double R[3][3], largest = 0.0;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            R[r][c] = v[3 * c + r];
            largest = std::fmax(largest, std::fabs(R[r][c]));
        }
    double A[3][3]; // the adjugate
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
            // The indices run cyclically, which already gives each cofactor its sign. Rows and
            // columns are exchanged at the same time, so A divided by the determinant is the
            // inverse.
            A[r][c] = R[r1][c1] * R[r2][c2] - R[r1][c2] * R[r2][c1];
        }
    const double det = R[0][0] * A[0][0] + R[0][1] * A[1][0] + R[0][2] * A[2][0];
    // The limit grows with the cube of the largest entry, as the determinant does, so uniform
    // scale does not matter: a scale of 0.001 has determinant 1e-9 against a limit of 1e-21. A
    // zero matrix fails because 0 <= 0, and NaN or infinity fails the first test.
    if (!std::isfinite(det) || std::fabs(det) <= SINGULAR * largest * largest * largest)
        return false;
    for (int r = 0; r < 3; ++r) {
        double moved = 0.0;
        for (int c = 0; c < 3; ++c) {
            get_cat_double(A[r][c] / det, out + 8 * (3 * c + r));
            // The inverse offset is minus the inverse matrix times t. With R the identity and t =
            // (5,0,0), the stored offset is (-5,0,0).
            moved += A[r][c] / det * v[9 + c];
        }
        get_cat_double(-moved, out + 8 * (9 + r));
    }
    return true;
}

void identity_placement(unsigned char out[PARAMETER_BYTES])
{
    // Values 0, 4 and 8 are the diagonal of the matrix; the others, with the offset in 9 to 11,
    // are zero.
    for (int k = 0; k < PLACEMENT_VALUES; ++k)
        get_cat_double(k % 4 == 0 && k < 9 ? 1.0 : 0.0, out + 8 * k);
}

// Sub-records 2 and 34 along the primitive's chain. 0 or the status.
int read_parameters_and_placement(int id, unsigned char parameters[96], unsigned char placement[96])
{
    long long sr2 = -1, sr34 = -1;
    bool without_data = false;
    const Chain_End end = visit_subelement_chain_v4(
        id, primitive_walk(),
        [&](long long h, int type, int holder) {
            if (type == V4_SUB_GEOMETRY && sr2 < 0) sr2 = h;
            if (type == V4_SUB_PLACEMENT && sr34 < 0) sr34 = h;
            (void)holder;
            // The walk stops once both are known. The first sub-record of each type counts, and
            // later ones of the same type are ignored.
            return sr2 >= 0 && sr34 >= 0;
        },
        &without_data);
    // Reaching the end of the chain is no error yet, since the placement may be absent. The
    // missing parameters are tested separately below.
    if (end != CHAIN_FOUND && end != CHAIN_NO_QUALIFYING)
        return chain_end_status(end, without_data);
    if (sr2 < 0) return V4_BROKEN_LINK;
    // The holder is not needed for reading the values, so -1 is passed.
    const Primitive_Subrecord_V4 p = subrecord_at(sr2, -1);
    // Both fixed blocks must lie whole in their sub-records.
    if (p.bytes < PARAMETER_BYTES || get_block_bytes_v4(DATA_BLOCK_V4, static_cast<int>(p.data),
                                                        PARAMETER_BYTES, parameters) != 0)
        return V4_INVALID_VALUES;
    if (sr34 < 0) {
        identity_placement(placement);
        return V4_OK;
    }
    const Primitive_Subrecord_V4 q = subrecord_at(sr34, -1);
    unsigned char raw[PARAMETER_BYTES];
    if (q.bytes < PARAMETER_BYTES ||
        get_block_bytes_v4(DATA_BLOCK_V4, static_cast<int>(q.data), PARAMETER_BYTES, raw) != 0)
        return V4_INVALID_VALUES;
    double v[PLACEMENT_VALUES];
    for (int k = 0; k < PLACEMENT_VALUES; ++k) v[k] = model_double_v4(raw + 8 * k);
    // The record's placement is handed out inverted, so callers receive the opposite mapping to
    // the one stored. A singular matrix has no inverse and makes the whole read fail, although the
    // parameters have already been copied.
    return invert_placement(v, placement) ? V4_OK : V4_INVALID_VALUES;
}

} // namespace

int find_primitive_subrecord_v4(int n, int type, Primitive_Subrecord_V4* found)
{
    long long header = -1;
    int holder = -1;
    bool without_data = false;
    const Chain_End end = visit_subelement_chain_v4(
        n, primitive_walk(),
        [&](long long h, int t, int w) {
            if (t != type) return false;
            header = h;
            holder = w;
            return true;
        },
        &without_data);
    // *found is written only on success, so a caller must look at the status before using it.
    if (end != CHAIN_FOUND) return chain_end_status(end, without_data);
    *found = subrecord_at(header, holder);
    return V4_OK;
}

int subrecord_link10_element_v4(const Primitive_Subrecord_V4& found)
{
    // A missing holder, a missing link and an entry without an id all give 0, so a caller can't
    // tell them apart.
    const int linked = found.holder >= 0 ? get_index_link_v4(found.holder, LINK_ELEMENT) : -1;
    uint32_t n = 0;
    if (linked < 0 || !entry_catia_id_v4(linked, &n)) return 0;
    return static_cast<int>(n);
}

const Primitive_Kind_Row_V4* primitive_kind_of_stype_v4(int stype)
{
    for (const Primitive_Kind_Row_V4& row : kind_rows)
        if (row.stype == stype) {
            // Type 100 is in the table but is refused unless the setting allows it.
            // get_primitive_data_v4 then reports it as unsupported, exactly like an unknown type.
            if (stype == POLYHEDRAL_STYPE && !catia4_read_environment.allow_polyhedral)
                return nullptr;
            return &row;
        }
    return nullptr;
}

const Primitive_Kind_Row_V4* primitive_kind_row_v4(int kind)
{
    for (const Primitive_Kind_Row_V4& row : kind_rows)
        if (row.kind == kind) return &row;
    return nullptr;
}

void get_primitive_data_v4(const int* mnum, const int*, const int* id, int* kind, int* colour,
                           unsigned char parameters[96], unsigned char placement[96], int* ier)
{
    // The type is checked before anything else is read. From here on *kind is set even if the
    // colour or the values fail, so only *ier tells whether the outputs are complete.
    const Primitive_Kind_Row_V4* row =
        primitive_kind_of_stype_v4(entity_stype_v4(element_entry_word_v4(*id)));
    if (!row) {
        *ier = V4_UNSUPPORTED_PRIMITIVE;
        return;
    }
    *kind = row->kind;
    int sho = 0, pic = 0, blnk = 0, thk = 0, lng = 0;
    *ier = V4_OK;
    // Just the colour is passed on; the other display values go to locals because cirvis wants
    // somewhere to put them.
    cirvis(mnum, id, &sho, &pic, colour, &blnk, &thk, &lng, ier);
    if (*ier != V4_OK) return;
    *ier = read_parameters_and_placement(*id, parameters, placement);
}

Transform4x3 primitive_transform_v4(const unsigned char values[96])
{
    Transform4x3 t;
    // Each group of three values becomes a row of m, with the offset in row 3. Value 5, for
    // example, goes to m[1][2].
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c) cat_real8_to_host(values + 8 * (3 * k + c), &t.m[k][c]);
    return t;
}

void get_primitive_solid_v4(const int*, const int*, const int* primitive, int* solid, int* ier)
{
    *solid = 0;
    Primitive_Subrecord_V4 found;
    *ier = find_primitive_subrecord_v4(*primitive, V4_SUB_CHARACTERISTICS, &found);
    if (*ier != V4_OK) return;
    *solid = subrecord_link10_element_v4(found);
    // The characteristics were found but link 10 leads to no element, which counts as a broken
    // link and not as an empty result.
    if (*solid == 0) *ier = V4_BROKEN_LINK;
}
