/*
 * Builds the Data record and Index entry of a patchwork surface, as an ordinary element, a solid
 * copy or both. wr_patch_surface_catia has prepare_surface_parts make the identifier, line blocks
 * and summary in native order and then convert them in place; both copies are assembled from that
 * one Surface_Parts. For a copy, plan_record fixes the size and sub-record count, and
 * build_patch_surface_record fills the record in the same sequence. Code that reads counts or
 * lengths as native halfwords must run before the byte swap. Appending comes last, so an earlier
 * failure adds nothing.
 */
#include "catia4/write/elements/surfaces/surface_patchwork.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "catia4/write/elements/wireframe/curve_records.h"
#include "catia4/write/elements/surfaces/patch_summary.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "runtime/byte_order.h"

namespace {

constexpr int PATCH_SURFACE_TYPE = 5;
constexpr int SURFACE_ENTRY_UNITS = 5;
constexpr int LINE_ENTRY_BYTES = 8; // halfword direction, halfword patch, single parameter
constexpr int SUMMARY_UNITS_PER_PATCH = 8;
constexpr int SUMMARY_PAIR_UNITS = 4; // units 0-3 of a patch: two singles each
constexpr int SHADING_THICKNESS = 2;
// The largest record: its byte offsets stay within an int.
constexpr int64_t LARGEST_RECORD_UNITS = INT_MAX / 8;

// Sub-record kinds of the patchwork form.
enum Surface_Subrecord {
    SUB_BOUNDARY = 30,
    SUB_ISOLINES = 29,
    SUB_SHADING_LINES = 177,
    SUB_SHADING = 173,
    SUB_SUMMARY = 45
};
constexpr int SHADING_LINES_UNITS = 5;
constexpr int SHADING_UNITS = 6;
// The fixed values of the shading blocks.
constexpr int SHADING_WORD = 1;
constexpr int SHADING_HALFWORD = 0xFFFF; // -1
constexpr double SHADING_SINGLE = 0.7;
constexpr int SHADING_LAST_WORD = 65;

// What the surface adds to the frame, made once and shared by both copies.
struct Surface_Parts {
    Catia_Element_Ident ident;
    // Borrowed from the caller, so free_surface_parts leaves it alone; by the time a copy is built
    // it is in file byte order.
    unsigned char* packed = nullptr;
    int64_t length = 0; // P
    Catia_Surface_Display display;
    // True when the boundary or the iso-lines are shown. It decides whether the block is written;
    // preparation fills and converts the block either way.
    bool boundary_present = false;
    unsigned char boundary[8 * CATIA_BOUNDARY_BLOCK_UNITS] = {};
    unsigned char* isolines = nullptr; // 1 + nu + nv units
    unsigned char* summary = nullptr;  // 8ab units
    // plan_record divides this by 8 to get the patch count, because a and b in the packed surface
    // are already swapped by then.
    int summary_units = 0;
};

// Can follow a preparation that stopped halfway: isolines and summary start null, and freeing null
// does nothing.
void free_surface_parts(Surface_Parts* s)
{
    free_element_ident_catia(&s->ident);
    std::free(s->isolines);
    std::free(s->summary);
}

// Fills one 8-byte entry in native order. The single is copied bytewise, so the address needs no
// float alignment; walk_line_fields later visits the same offsets 0, 2 and 4.
void put_line_entry(unsigned char* at, int direction, int patch, float parameter)
{
    set_packed_halfword_catia(at, 0, direction);
    set_packed_halfword_catia(at, 2, patch);
    std::memcpy(at + 4, &parameter, sizeof parameter);
}

// The attribute bytes of a block: flags, 0, thickness, type x 16.
void put_attributes(unsigned char* at, int flags, int thickness, int type)
{
    // Single bytes have no byte order, so the field walkers skip this unit and the shading blocks
    // can use the same helper after the swap.
    at[0] = static_cast<unsigned char>(flags);
    at[1] = 0;
    at[2] = static_cast<unsigned char>(thickness);
    at[3] = static_cast<unsigned char>(display_type_byte_catia(type));
}

// ---- the fields of the values, by width

enum Field_Width { HALFWORD, SINGLE, DOUBLE };

// Visits every field of the packed surface; halfword(byte) reads a
// halfword in the surface's current order.
template <typename Halfword, typename Visit>
void walk_packed_fields(unsigned char* packed, Halfword halfword, Visit visit)
{
    // Taken before the head is visited, because a swapping visitor changes a and b: on a
    // little-endian host a count of 3 would then read as 768.
    const int patches = halfword(CATIA_SURFACE_A_BYTE) * halfword(CATIA_SURFACE_B_BYTE);
    for (int h = 0; h < 4; ++h) visit(packed + 2 * h, HALFWORD);
    for (int s = 0; s < CATIA_BOX_SINGLES; ++s)
        visit(packed + CATIA_SURFACE_BOX_BYTE + 4 * s, SINGLE);
    int64_t at = 8 * CATIA_SURFACE_HEAD_UNITS;
    for (int k = 0; k < patches; ++k) {
        const int at32 = static_cast<int>(at);
        // Length, c and d are read before the visits below alter them. For c = d = 4 the length is
        // 3 x 16 + 5 = 53 units with 48 doubles, so the next patch starts 424 bytes on.
        const int length = halfword(at32 + CATIA_PATCH_LENGTH_BYTE);
        const int doubles =
            3 * halfword(at32 + CATIA_PATCH_C_BYTE) * halfword(at32 + CATIA_PATCH_D_BYTE);
        for (int h = 0; h < 8; ++h) visit(packed + at + 2 * h, HALFWORD);
        for (int s = 0; s < CATIA_BOX_SINGLES; ++s)
            visit(packed + at + CATIA_PATCH_BOX_BYTE + 4 * s, SINGLE);
        for (int d = 0; d < doubles; ++d)
            visit(packed + at + CATIA_PATCH_COEFFICIENTS_BYTE + 8 * d, DOUBLE);
        at += 8 * static_cast<int64_t>(length);
    }
}

// The line entries of a block after its attribute unit.
template <typename Visit>
void walk_line_fields(unsigned char* block, int entries, Visit visit)
{
    for (int e = 1; e <= entries; ++e) {
        unsigned char* at = block + LINE_ENTRY_BYTES * e;
        visit(at, HALFWORD);
        visit(at + 2, HALFWORD);
        visit(at + 4, SINGLE);
    }
}

template <typename Visit>
void walk_summary_fields(unsigned char* summary, int patches, Visit visit)
{
    for (int k = 0; k < patches; ++k) {
        // A patch takes 64 bytes: eight singles in bytes 0 to 31, then four doubles in bytes 32 to
        // 63.
        unsigned char* unit = summary + 8 * static_cast<size_t>(k) * SUMMARY_UNITS_PER_PATCH;
        for (int s = 0; s < 2 * SUMMARY_PAIR_UNITS; ++s) visit(unit + 4 * s, SINGLE);
        for (int d = SUMMARY_PAIR_UNITS; d < SUMMARY_UNITS_PER_PATCH; ++d)
            visit(unit + 8 * d, DOUBLE);
    }
}

template <typename Halfword, typename Visit>
void walk_surface_fields(unsigned char* packed, Halfword halfword, unsigned char* boundary,
                         unsigned char* isolines, int iso_count, unsigned char* summary,
                         Visit visit)
{
    // Needed for the summary walk at the end, but read here since walk_packed_fields may have
    // swapped a and b by then.
    const int patches = halfword(CATIA_SURFACE_A_BYTE) * halfword(CATIA_SURFACE_B_BYTE);
    walk_packed_fields(packed, halfword, visit);
    if (boundary != nullptr) walk_line_fields(boundary, CATIA_BOUNDARY_BLOCK_UNITS - 1, visit);
    if (isolines != nullptr) walk_line_fields(isolines, iso_count, visit);
    if (summary != nullptr) walk_summary_fields(summary, patches, visit);
}

// Reads a halfword after the swap, whatever the host's own order. The cast to 16 bits restores the
// sign: bytes FF FF give -1, not 65535.
int big_endian_halfword(const unsigned char* packed, int byte)
{
    return static_cast<int16_t>((packed[byte] << 8) | packed[byte + 1]);
}

// ---- the record

struct Record_Plan {
    bool solid_copy;
    bool shading_lines, shading, views;
    // The pending views cut down to whole units: 20 bytes give 16, and fewer than 8 give no views
    // sub-record.
    int view_bytes;
    int64_t units;
    int subrecords;
};

// Adds up the record before it is allocated. The add calls mirror the conditions and sequence of
// the put calls in build_patch_surface_record; a sub-record changed in one place alone would make
// the size or count disagree with what is written.
Record_Plan plan_record(const Surface_Parts& s, bool solid_copy)
{
    const Catia_Surface_Display& d = s.display;
    Record_Plan p{solid_copy, false, false, false, 0, 2, 0};
    const int patches = s.summary_units / SUMMARY_UNITS_PER_PATCH;
    // The solid copy goes without identifier, shading and views. Shading lines also need the
    // boundary or the iso-lines shown.
    p.shading = !solid_copy && d.shading;
    p.shading_lines = p.shading && (d.boundary_show || d.iso_show);
    p.view_bytes = solid_copy ? 0 : static_cast<int>(catia_pending_views.visibility.size()) / 8 * 8;
    p.views = p.view_bytes > 0;
    auto add = [&p](bool present, int64_t units) {
        if (!present) return;
        p.units += units;
        ++p.subrecords;
    };
    // The extra unit in these sums is the sub-record header, which the two shading constants
    // already include. With nu = nv = 1 the iso-lines take 4 units: header, attribute unit and two
    // lines.
    add(!solid_copy, s.ident.length / 8 + 1);
    add(true, s.length + 1);
    add(s.boundary_present, CATIA_BOUNDARY_BLOCK_UNITS + 1);
    add(true, d.nu + d.nv + 2);
    add(p.shading_lines, SHADING_LINES_UNITS);
    add(p.shading, SHADING_UNITS);
    add(true, static_cast<int64_t>(SUMMARY_UNITS_PER_PATCH) * patches + 1);
    add(p.views, (p.view_bytes + CATIA_SUBRECORD_HEADER_BYTES) / 8);
    return p;
}

// Writes big-endian values directly, with the mainframe flag passed along for the reals, because
// the shading blocks are not among the fields the swap and IBM passes walk. Iso-line attributes
// come first, boundary attributes last. Returns the offset of the next sub-record.
int put_shading_lines(unsigned char* r, int at, int number, const Catia_Surface_Display& d)
{
    const bool mainframe = catia_output_model.mainframe;
    put_subrecord_header(r, at, number, SUB_SHADING_LINES, SHADING_LINES_UNITS);
    unsigned char* data = r + at + CATIA_SUBRECORD_HEADER_BYTES;
    put_be32_at(data, 0, SHADING_WORD);
    put_attributes(data + 4, surface_block_flags_catia(d.iso_pick, d.iso_show), SHADING_THICKNESS,
                   d.iso_type);
    put_double_at(data, 8, d.sag, mainframe);
    put_double_at(data, 16, d.step, mainframe);
    put_attributes(data + 24, surface_block_flags_catia(d.boundary_pick, d.boundary_show),
                   SHADING_THICKNESS, d.boundary_type);
    return at + 8 * SHADING_LINES_UNITS;
}

int put_shading(unsigned char* r, int at, int number, const Catia_Surface_Display& d)
{
    const bool mainframe = catia_output_model.mainframe;
    put_subrecord_header(r, at, number, SUB_SHADING, SHADING_UNITS);
    unsigned char* data = r + at + CATIA_SUBRECORD_HEADER_BYTES;
    put_be32_at(data, 0, SHADING_WORD);
    put_be32_at(data, 4, SHADING_WORD);
    put_double_at(data, 8, d.shading_sag, mainframe);
    put_double_at(data, 16, d.shading_step, mainframe);
    put_be16_at(data, 24, SHADING_HALFWORD);
    put_be16_at(data, 26, SHADING_HALFWORD);
    put_single_at(data, 28, SHADING_SINGLE, mainframe);
    put_be32_at(data, 32, SHADING_LAST_WORD);
    return at + 8 * SHADING_UNITS;
}

// Fills the planned record from front to back, carrying the next free byte and the next sub-record
// number from one put to the next. Null means no record was obtained.
unsigned char* build_patch_surface_record(Catia_Element_Build* build, const Surface_Parts& s,
                                          const Record_Plan& p)
{
    unsigned char* r =
        new_part_record_catia(build, static_cast<int>(p.units), CATIA_RECORD_MARKED, p.subrecords);
    if (r == nullptr) return nullptr;
    const Catia_Surface_Display& d = s.display;
    int number = 1;
    int at = CATIA_RECORD_HEAD_BYTES;
    if (!p.solid_copy) at = put_ident_subrecord_catia(r, at, number++, s.ident);
    // The size fits an int because build_surface_copy has refused records above
    // LARGEST_RECORD_UNITS; the same bound covers the summary below.
    at = put_bytes_subrecord_catia(r, at, number++, CATIA_SUB_VALUES, s.packed,
                                   static_cast<int>(8 * s.length));
    if (s.boundary_present)
        at =
            put_bytes_subrecord_catia(r, at, number++, SUB_BOUNDARY, s.boundary, sizeof s.boundary);
    at =
        put_bytes_subrecord_catia(r, at, number++, SUB_ISOLINES, s.isolines, 8 * (1 + d.nu + d.nv));
    if (p.shading_lines) at = put_shading_lines(r, at, number++, d);
    if (p.shading) at = put_shading(r, at, number++, d);
    at = put_bytes_subrecord_catia(r, at, number++, SUB_SUMMARY, s.summary, 8 * s.summary_units);
    if (p.views)
        put_bytes_subrecord_catia(r, at, number, CATIA_SUB_VIEWS,
                                  catia_pending_views.visibility.data(), p.view_bytes);
    return r;
}

// The solid copy goes to the solide list with fixed flags and colour; the ordinary one goes to the
// set list with display bytes that depend on whether a solid-writing mode is on. Layer and
// thickness are chosen alike for both.
int add_patch_surface_entry(Catia_Element_Build* build, const Catia_Surface_Display& d,
                            bool solid_copy)
{
    const Catia_Display_Bytes display =
        solid_copy ? Catia_Display_Bytes{CATIA_SHOWN_FLAGS, CATIA_SOLID_GEOMETRY_COLOUR}
                   : element_display_bytes_catia(solid_writing_mode_catia() > 0);
    Catia_Entry_Frame frame;
    frame.units = SURFACE_ENTRY_UNITS;
    frame.type = PATCH_SURFACE_TYPE;
    frame.layer = catia_output_model.current_layer;
    frame.flags = display.flags;
    frame.colour_byte = display.colour;
    frame.thickness_code = d.thickness;
    frame.style_code = 0;
    return add_part_entry_catia(build, frame, solid_copy ? CATIA_LIST_SOLIDE : CATIA_LIST_SET);
}

// The record comes before its entry, so a failed allocation adds no entry. The planned size is
// compared while still 64 bits wide, before the build narrows it to int.
int build_surface_copy(Catia_Element_Build* build, const Surface_Parts& s, bool solid_copy)
{
    const Record_Plan p = plan_record(s, solid_copy);
    // A record whose offsets would leave an int cannot be built.
    if (p.units > LARGEST_RECORD_UNITS) return CATIA_RECORD_NO_MEMORY;
    if (build_patch_surface_record(build, s, p) == nullptr) return CATIA_RECORD_NO_MEMORY;
    return add_patch_surface_entry(build, s.display, solid_copy);
}

// Steps 1 to 5: identifier, blocks, summary, byte order and flavour.
int prepare_surface_parts(unsigned char* packed, Surface_Parts* s)
{
    s->packed = packed;
    // Read once, so that block sizes, block contents and both copies agree on nu and nv.
    s->display = catia_surface_display();
    const int a = packed_halfword_catia(packed, CATIA_SURFACE_A_BYTE);
    const int b = packed_halfword_catia(packed, CATIA_SURFACE_B_BYTE);
    int status = prep_patch_surface_catia(packed, &s->ident, &s->length);
    if (status != CATIA_OK) return status;
    const Catia_Surface_Display& d = s->display;
    s->boundary_present = d.boundary_show || d.iso_show;
    build_surface_boundary_block_catia(a, b, d, s->boundary);
    s->isolines = static_cast<unsigned char*>(catia_calloc(1 + d.nu + d.nv, 8));
    if (s->isolines == nullptr) return CATIA_IDENT_NO_MEMORY;
    build_surface_isoline_block_catia(a, b, d, s->isolines);
    // Must precede the swap: it works on the native surface and also completes the counts and
    // boxes inside it.
    status = build_patch_summary_catia(packed, &s->summary, &s->summary_units);
    if (status != CATIA_OK) return status;
    // From here on the surface and its blocks are in file order. This pass must run once, as a
    // second swap would undo the first, and the IBM pass must follow it because it reads the
    // counts as big-endian.
    swap_patch_surface_values_catia(packed, s->boundary, s->isolines, d.nu + d.nv, s->summary);
    if (catia_output_model.mainframe)
        ibm_patch_surface_values_catia(packed, s->boundary, s->isolines, d.nu + d.nv, s->summary);
    return CATIA_OK;
}

bool usable_counts(const unsigned char* packed)
{
    return packed_halfword_catia(packed, CATIA_SURFACE_A_BYTE) >= 1 &&
           packed_halfword_catia(packed, CATIA_SURFACE_B_BYTE) >= 1;
}

} // namespace

// ---------------------------------------------------------------- the packed surface

void pack_surface_catia(int a, int b, int c, int d, const double* coefficients,
                        unsigned char* packed)
{
    std::memset(packed, 0, 8 * CATIA_SURFACE_HEAD_UNITS);
    set_packed_halfword_catia(packed, CATIA_SURFACE_A_BYTE, a);
    set_packed_halfword_catia(packed, CATIA_SURFACE_B_BYTE, b);
    const size_t block = static_cast<size_t>(c) * d;
    unsigned char* patch = packed + 8 * CATIA_SURFACE_HEAD_UNITS;
    for (int64_t k = 0; k < static_cast<int64_t>(a) * b; ++k) {
        std::memset(patch, 0, 8 * CATIA_PATCH_HEAD_UNITS);
        // The walkers find the next patch through this stored length, so 3cd + 5 has to fit the
        // halfword. The loop here steps by the computed value instead.
        set_packed_halfword_catia(patch, CATIA_PATCH_LENGTH_BYTE, patch_units_catia(c, d));
        set_packed_halfword_catia(patch, CATIA_PATCH_C_BYTE, c);
        set_packed_halfword_catia(patch, CATIA_PATCH_D_BYTE, d);
        unsigned char* to = patch + CATIA_PATCH_COEFFICIENTS_BYTE;
        const double* from = coefficients + 3 * block * k;
        // Turns (x, y, z) points into one run per axis. With c = d = 2 a run has 4 doubles, so y
        // of point 1 moves from input double 4 to output double 5.
        for (size_t n = 0; n < block; ++n)
            for (int axis = 0; axis < 3; ++axis)
                std::memcpy(to + 8 * (axis * block + n), from + 3 * n + axis, sizeof(double));
        patch += 8 * static_cast<size_t>(patch_units_catia(c, d));
    }
}

// Needs native order, as it adds up the stored lengths in front of patch k. k = 0 gives byte 32,
// and k equal to the patch count gives the end of the surface.
int64_t packed_patch_byte_catia(const unsigned char* packed, int k)
{
    int64_t at = 8 * CATIA_SURFACE_HEAD_UNITS;
    for (int n = 0; n < k; ++n)
        at += 8 * static_cast<int64_t>(packed_halfword_catia(packed, static_cast<int>(at)));
    return at;
}

// Asks for the patch after the last one and turns bytes into units: a single 4 x 4 patch ends at
// byte 32 + 424 = 456, which is 57 units.
int64_t packed_surface_length_catia(const unsigned char* packed)
{
    const int patches = packed_halfword_catia(packed, CATIA_SURFACE_A_BYTE) *
                        packed_halfword_catia(packed, CATIA_SURFACE_B_BYTE);
    return packed_patch_byte_catia(packed, patches) / 8;
}

// ---------------------------------------------------------------- display

Catia_Surface_Display catia_surface_display()
{
    const Catia_Visu_Settings& row = catia_write_settings.visu_settings_table[CATIA_VISU_STDSURF];
    const int* o = row.options;
    Catia_Surface_Display d;
    d.boundary_pick = o[CATIA_VISU_BOUNDPK] != 0;
    d.boundary_show = o[CATIA_VISU_BOUNDSHO] != 0;
    d.boundary_type = o[CATIA_VISU_BOUNDTYP];
    d.iso_pick = o[CATIA_VISU_ISOPK] != 0;
    d.iso_show = o[CATIA_VISU_ISOSHO] != 0;
    d.iso_type = o[CATIA_VISU_ISOTYP];
    // The counts keep to what the options allow, whoever set the cells.
    auto count = [](int n) { return n >= 0 && n <= CATIA_MOST_ISOLINES ? n : 1; };
    // A count of 0 stays and means no lines that way; -1 or 100 falls back to 1, not to the
    // nearest limit.
    d.nu = count(o[CATIA_VISU_NU]);
    d.nv = count(o[CATIA_VISU_NV]);
    d.shading = o[CATIA_VISU_DISPMODE] != 0;
    d.shading_sag = row.reals[CATIA_VISU_HSAG];
    d.shading_step = row.reals[CATIA_VISU_HSTEP];
    d.sag = row.reals[CATIA_VISU_SAG];
    d.step = row.reals[CATIA_VISU_STEP];
    d.thickness = catia_write_settings.display_settings.thickness;
    return d;
}

int surface_block_flags_catia(bool pick, bool show)
{
    return CATIA_FLAG_BASE | (pick ? CATIA_FLAG_PICK : 0) | (show ? CATIA_FLAG_SHOW : 0);
}

void build_surface_boundary_block_catia(int a, int b, const Catia_Surface_Display& d,
                                        unsigned char* block)
{
    std::memset(block, 0, 8 * CATIA_BOUNDARY_BLOCK_UNITS);
    put_attributes(block, surface_block_flags_catia(d.boundary_pick, d.boundary_show), d.thickness,
                   d.boundary_type);
    // Far edges first, at parameter 1 of the last patch, then near edges at parameter 0 of patch
    // 1. For a = 3 and b = 2 the first two entries are (0, 3, 1) and (1, 2, 1).
    put_line_entry(block + 8, 0, a, 1.0f);
    put_line_entry(block + 16, 1, b, 1.0f);
    put_line_entry(block + 24, 0, 1, 0.0f);
    put_line_entry(block + 32, 1, 1, 0.0f);
}

void build_surface_isoline_block_catia(int a, int b, const Catia_Surface_Display& d,
                                       unsigned char* block)
{
    std::memset(block, 0, 8 * static_cast<size_t>(1 + d.nu + d.nv));
    put_attributes(block, surface_block_flags_catia(d.iso_pick, d.iso_show), d.thickness,
                   d.iso_type);
    unsigned char* at = block + 8;
    const int lines[2] = {d.nu, d.nv}, patches[2] = {a, b};
    for (int direction = 0; direction < 2; ++direction) {
        const int n = lines[direction];
        // Picks a middle patch and stays within the patch count: 1 gives 1, 2 gives 2 and 5 gives
        // trunc(3.5) = 3.
        const int patch = static_cast<int>(patches[direction] * 0.5 + 1.0);
        // For three lines the step is 0.25 and the parameters are 0.25, 0.5 and 0.75, short of
        // both patch edges.
        const float step = static_cast<float>(1.0 / (n + 1));
        float parameter = 0.0f;
        for (int k = 1; k <= n; ++k, at += LINE_ENTRY_BYTES) {
            // The running sum is part of the result: multiplying k by the step could round to a
            // different single.
            parameter += step;
            put_line_entry(at, direction, patch, parameter);
        }
    }
}

int prep_patch_surface_catia(const unsigned char* packed, Catia_Element_Ident* ident,
                             int64_t* length)
{
    const int status = make_element_ident_catia(CATIA_SURFACES, "*SUR", ident);
    if (status != CATIA_OK) return status;
    *length = packed_surface_length_catia(packed);
    return CATIA_OK;
}

// ---------------------------------------------------------------- byte order and flavour

void swap_patch_surface_values_catia(unsigned char* packed, unsigned char* boundary,
                                     unsigned char* isolines, int iso_count, unsigned char* summary)
{
    auto native = [packed](int byte) { return packed_halfword_catia(packed, byte); };
    walk_surface_fields(packed, native, boundary, isolines, iso_count, summary,
                        [](unsigned char* at, Field_Width width) {
                            if (width == HALFWORD) {
                                std::swap(at[0], at[1]);
                            } else if (width == SINGLE) {
                                swap_word_in_place(at);
                            } else {
                                swap_bytes8(at);
                            }
                        });
}

// Runs after the swap, so counts are read as big-endian. Halfwords are visited but left alone,
// since they have no floating-point form.
void ibm_patch_surface_values_catia(unsigned char* packed, unsigned char* boundary,
                                    unsigned char* isolines, int iso_count, unsigned char* summary)
{
    auto swapped = [packed](int byte) { return big_endian_halfword(packed, byte); };
    walk_surface_fields(packed, swapped, boundary, isolines, iso_count, summary,
                        [](unsigned char* at, Field_Width width) {
                            if (width == SINGLE)
                                ieee_float_to_ibm_inplace(at);
                            else if (width == DOUBLE)
                                ieee_to_ibm_double(at);
                        });
}

// ---------------------------------------------------------------- the element

int wr_patch_surface_catia(unsigned char* packed, int32_t element[2])
{
    if (!usable_counts(packed)) return CATIA_ELEMENT_TOO_SHORT;
    Surface_Parts s;
    int status = prepare_surface_parts(packed, &s);
    Catia_Element_Build build;
    // Started whatever the preparation returned, so that the release at the end has an initialised
    // build on both paths.
    start_element_build_catia(&build);
    if (status == CATIA_OK && ordinary_copy_wanted_catia())
        status = build_surface_copy(&build, s, false);
    if (status == CATIA_OK && solid_copy_wanted_catia())
        status = build_surface_copy(&build, s, true);
    if (status == CATIA_OK) status = append_element_build_catia(&build);
    // Numbers are handed out after a successful append, so a failure leaves element untouched.
    // Parts follow the building order: with both copies the ordinary one is parts[0] and the solid
    // one parts[1]; a solid copy alone is parts[0].
    if (status == CATIA_OK) {
        int part = 0;
        if (ordinary_copy_wanted_catia()) element[0] = build.parts[part++].data_address;
        if (solid_copy_wanted_catia()) element[1] = build.parts[part].data_address;
    }
    free_element_build_catia(&build);
    free_surface_parts(&s);
    return status;
}
