/*
 * Writes a solid element on top of bodies that already exist, as a small group of linked entries:
 * one or two nodes, a primitive, and the solid itself. An entry can be linked to only when its
 * address is known, so the nodes are appended first with provisional links, and these are
 * overwritten as the later entries get their addresses. The writing mode decides between a volume
 * primitive with one node and an exact primitive with two. Element numbers and index addresses are
 * different things here, and links are built from addresses. The end of the code supplies the time
 * for the identifier's date stamp, which can be fixed so that output is repeatable.
 */
#include "catia4/write/solids/bodies/solid_elements.h"

#include "catia4/write/solids/bodies/solid_records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "runtime/settings.h"

namespace {

constexpr int ENTRY_HEAD_BYTES = CATIA_ENTRY_LINKS_BYTE;
constexpr int VOLUME_PRIMITIVE = 16, EXACT_PRIMITIVE = 46;
constexpr int SUB_NODE = 11, SUB_AXES = 2, SUB_SHELLS = 14, SUB_AXES_COPY = 34, SUB_BOX = 3;
constexpr int SUB_SCALE = 172, SUB_FACES = 196, SUB_FACE_COUNT = 224, SUB_SOLID_DISPLAY = 173;
constexpr int AXES_UNITS = 13, BOX_UNITS = 8, SCALE_UNITS = 3, FACE_COUNT_UNITS = 2;
constexpr int SOLIDV_KIND = 91, SOLIDE_KIND = 130;
constexpr int STAMP_MARK = 0x3C00;
constexpr int IDENT_BODY_BYTES = 80;
constexpr double DISPLAY_SAG = 0.2, DISPLAY_STEP = 100000.0, DISPLAY_FLOAT = 0.7;
constexpr double SCALE_SMALL = 30.0, SCALE_LARGE = 1000.0;

// Process-wide, so a fixed time holds for each later stamp until it is reset.
bool clock_fixed = false;
std::tm fixed_time{};

// Carries the results of each step to the next one. A node2 of 0 means there is no second node,
// which put_first_node uses to choose its link and to skip the back link.
struct Solid_Build {
    const Catia_Solid_Element_Input* in = nullptr;
    int mode = 0;
    int32_t node1 = 0, node2 = 0, primitive = 0; // Index addresses
    int32_t node1_element = 0, node2_element = 0, prim_element = 0;
};

// Two units are the bare record head; the second node adds one sub-record of two units.
int node_record_units(bool second)
{
    return second ? 4 : 2;
}

// Mode 3: the node over the second body.
int put_second_node(Solid_Build& s)
{
    // The body's address is looked up before anything is made, so a body that cannot be found
    // leaves no node behind.
    int32_t body = 0;
    int status = element_entry_address_catia(s.in->body2, &body);
    if (status != CATIA_OK) return status;
    unsigned char* r = new_solid_record_catia(node_record_units(true), CATIA_RECORD_FLAG_PLAIN, 1);
    if (r != nullptr) {
        put_subrecord_header(r, CATIA_RECORD_HEAD_BYTES, 1, SUB_NODE, 2);
        put_be16_at(r, 24, 2);
        put_be16_at(r, 26, 1);
    }
    // Read before the append to fill the first two links for now. Both are overwritten later: the
    // first by put_first_node with the first node, the second by put_solid with the solid.
    const int32_t self = catia_output_model.t5_counter;
    Catia_Solid_Entry e;
    e.type = CATIA_NODE_ENTRY_TYPE;
    e.subtype = 2;
    e.links = {solid_link_catia(CATIA_LINK_NODE, self), solid_link_catia(CATIA_LINK_NODE, self),
               solid_link_catia(CATIA_LINK_BODY, body)};
    return append_solid_element_catia(r, e, &s.node2_element, &s.node2);
}

int put_first_node(Solid_Build& s)
{
    int32_t body = 0;
    int status = element_entry_address_catia(s.in->body1, &body);
    if (status != CATIA_OK) return status;
    unsigned char* r = new_solid_record_catia(node_record_units(false), CATIA_RECORD_FLAG_PLAIN, 0);
    const int32_t self = catia_output_model.t5_counter;
    Catia_Solid_Entry e;
    e.type = CATIA_NODE_ENTRY_TYPE;
    e.subtype = 1;
    // With two nodes this link leads to the second node and stays. With one node it is
    // provisional, and put_solid replaces it.
    const int32_t second = s.node2 != 0 ? s.node2 : self;
    e.links = {solid_link_catia(CATIA_LINK_NODE, self), solid_link_catia(CATIA_LINK_NODE, second),
               solid_link_catia(CATIA_LINK_BODY, body)};
    status = append_solid_element_catia(r, e, &s.node1_element, &s.node1);
    // The second node was appended earlier and could not know this address, so its first link is
    // patched now.
    if (status == CATIA_OK && s.node2 != 0)
        status = put_link_word_catia(s.node2, ENTRY_HEAD_BYTES,
                                     solid_link_catia(CATIA_LINK_NODE, s.node1));
    return status;
}

// The fixed part takes 34 bytes and each shell 4 more. One shell makes 38 bytes, so 5 units; two
// make 42 and three make 46, so 6 units. The value b does this rounding for even and odd counts.
int shell_table_units(int shells)
{
    const int b = shells % 2 == 1 ? 1 : 2;
    return (shells + b) / 2 + 4;
}

int put_axes(unsigned char* r, int at, int number, int kind)
{
    // The first nine values are an identity matrix and the last three are zero. With the header
    // unit the twelve doubles make up the 13 units.
    static const double axes[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    put_subrecord_header(r, at, number, kind, AXES_UNITS);
    for (int i = 0; i < 12; ++i)
        put_double_at(r, at + 8 + 8 * i, axes[i], catia_output_model.mainframe);
    return at + 8 * AXES_UNITS;
}

int put_shell_table(unsigned char* r, int at, int number, const Catia_Solid_Shape& sh)
{
    const int units = shell_table_units(sh.shells);
    put_subrecord_header(r, at, number, SUB_SHELLS, units);
    int p = at + 8;
    for (int h : {91, 1, 0, 65}) put_be16_at(r, p, h), p += 2;
    put_be32_at(r, p, 0), p += 4;
    put_be32_at(r, p, 65), p += 4;
    put_be16_at(r, p, 0), p += 2;
    put_be16_at(r, p, 4), p += 2;
    put_be32_at(r, p, 0), p += 4;
    put_be16_at(r, p, sh.shells), p += 2;
    // Each shell has a slot of four bytes but fills just the first halfword with its face count.
    for (int i = 0; i < sh.shells; ++i) put_be16_at(r, p, sh.shell_faces[i]), p += 4;
    return at + 8 * units;
}

void put_float(unsigned char* r, int at, double value)
{
    put_single_at(r, at, single_value_catia(value), catia_output_model.mainframe);
}

int put_box(unsigned char* r, int at, int number, const Box3& box)
{
    put_subrecord_header(r, at, number, SUB_BOX, BOX_UNITS);
    for (int i = 0; i < 4; ++i) put_be16_at(r, at + 8 + 2 * i, i == 3 ? 3 : 1);
    // The box is stored as its minimum corner and three edge vectors. Minimum (1, 2, 3) and
    // maximum (5, 8, 13) give 1 2 3, then 4 0 0, 0 6 0 and 0 0 10, so the lengths fall at
    // positions 3, 7 and 11.
    double values[12] = {};
    for (int a = 0; a < 3; ++a) {
        values[a] = box.min[a];
        values[3 + 4 * a] = box.max[a] - box.min[a];
    }
    for (int i = 0; i < 12; ++i) put_float(r, at + 16 + 4 * i, values[i]);
    return at + 8 * BOX_UNITS;
}

int put_scale(unsigned char* r, int at, int number)
{
    put_subrecord_header(r, at, number, SUB_SCALE, SCALE_UNITS);
    const int halves[4] = {1, 259, 0, 7};
    for (int i = 0; i < 4; ++i) put_be16_at(r, at + 8 + 2 * i, halves[i]);
    // Dividing by the unit factor expresses both lengths in model units: at 25.4 the 30 becomes
    // about 1.18 and the 1000 about 39.37. The factor must not be zero.
    put_float(r, at + 16, SCALE_SMALL / units_factor);
    put_float(r, at + 20, SCALE_LARGE / units_factor);
    return at + 8 * SCALE_UNITS;
}

int face_numbering_units(const Catia_Solid_Shape& sh)
{
    // The header and four leading words take 3 units, each shell's six words 3, and each face's
    // two words 1. One shell of six faces needs 6 + 3 + 3 = 12. The total face count must equal
    // the sum over the shells, or the reserved size and the words written differ.
    return sh.faces + 3 * sh.shells + 3;
}

int put_face_numbering(unsigned char* r, int at, int number, const Catia_Solid_Shape& sh)
{
    put_subrecord_header(r, at, number, SUB_FACES, face_numbering_units(sh));
    int p = at + 8;
    auto word = [&](uint32_t w) { put_be32_at(r, p, w), p += 4; };
    for (int w : {sh.faces + 2, sh.faces, sh.shells, 1}) word(static_cast<uint32_t>(w));
    for (int i = 0; i < sh.shells; ++i) {
        const int c = sh.shell_faces[i];
        for (uint32_t w : {uint32_t(c), uint32_t(2 * c), 0x10000u, 0u, 10u, 0u}) word(w);
        // Both numbers start afresh in each shell: two faces give the pairs 3, 1 and 4, 2.
        for (int j = 0; j < c; ++j) word(static_cast<uint32_t>(3 + j)), word(j + 1u);
    }
    return at + 8 * face_numbering_units(sh);
}

int put_volume_primitive(Solid_Build& s)
{
    const Catia_Solid_Shape& sh = s.in->shape;
    // The sum must match the five sub-records written below: two axes blocks, the shell table, the
    // box and the scale, after a head of two units.
    const int units = 2 + 2 * AXES_UNITS + shell_table_units(sh.shells) + BOX_UNITS + SCALE_UNITS;
    int32_t volume = 0;
    int status = element_entry_address_catia(s.in->volume, &volume);
    if (status != CATIA_OK) return status;
    unsigned char* r = new_solid_record_catia(units, CATIA_RECORD_MARKED, 5);
    if (r != nullptr) {
        int at = put_axes(r, CATIA_RECORD_HEAD_BYTES, 1, SUB_AXES);
        at = put_shell_table(r, at, 2, sh);
        at = put_axes(r, at, 3, SUB_AXES_COPY);
        at = put_box(r, at, 4, sh.box);
        put_scale(r, at, 5);
    }
    Catia_Solid_Entry e;
    e.type = CATIA_PRIMITIVE_ENTRY_TYPE;
    e.subtype = VOLUME_PRIMITIVE;
    e.links = {solid_link_catia(CATIA_LINK_NONE, volume)};
    status = append_solid_element_catia(r, e, &s.prim_element, &s.primitive);
    // The primitive now refers to the volume, so the volume's use count goes up, but not if the
    // append failed.
    return status == CATIA_OK ? raise_use_count_catia(volume) : status;
}

int put_exact_primitive(Solid_Build& s)
{
    const Catia_Solid_Shape& sh = s.in->shape;
    // As for the volume primitive, this has to follow the sub-records below: there is one axes
    // block here, and the face numbering and face count are added.
    const int units = 2 + AXES_UNITS + shell_table_units(sh.shells) + BOX_UNITS + SCALE_UNITS +
                      face_numbering_units(sh) + FACE_COUNT_UNITS;
    unsigned char* r = new_solid_record_catia(units, CATIA_RECORD_MARKED, 6);
    if (r != nullptr) {
        int at = put_axes(r, CATIA_RECORD_HEAD_BYTES, 1, SUB_AXES);
        at = put_shell_table(r, at, 2, sh);
        at = put_box(r, at, 3, sh.box);
        at = put_scale(r, at, 4);
        at = put_face_numbering(r, at, 5, sh);
        put_subrecord_header(r, at, 6, SUB_FACE_COUNT, FACE_COUNT_UNITS);
        put_be32_at(r, at + 8, 1);
        put_be16_at(r, at + 12, sh.faces);
    }
    Catia_Solid_Entry e;
    e.type = CATIA_PRIMITIVE_ENTRY_TYPE;
    e.subtype = EXACT_PRIMITIVE;
    // No links are set for this kind: the bodies are reached through the two nodes.
    return append_solid_element_catia(r, e, &s.prim_element, &s.primitive);
}

constexpr int MODE_SOLIDE = -CATIA_SOLID_MODE_SOLIDE;

// The *SOL identifier and the bodies of sub-records 2 to 4.
int make_solid_ident_catia(int mode, Catia_Element_Ident* ident,
                           unsigned char body[IDENT_BODY_BYTES])
{
    const int status = make_element_ident_catia(CATIA_SOLIDS, "*SOL", ident);
    if (status != CATIA_OK) return status;
    const bool mf = catia_output_model.mainframe;
    // The 80 bytes are three blocks laid end to end, of 16, 24 and 40 bytes, which solid_record
    // cuts apart at offsets 16 and 40. The last 8 bytes are not set below and keep these zeros.
    std::memset(body, 0, IDENT_BODY_BYTES);
    const int node[8] = {2, 1, 0, 0, mode == MODE_SOLIDE ? SOLIDE_KIND : SOLIDV_KIND, 0, 0, 0};
    for (int i = 0; i < 8; ++i) put_be16_at(body, 2 * i, node[i]);
    const int mark[4] = {0, SOLIDV_KIND, 1, STAMP_MARK};
    for (int i = 0; i < 4; ++i) put_be16_at(body, 16 + 2 * i, mark[i]);
    char stamp[17];
    date_stamp_catia(stamp);
    std::memcpy(body + 24, stamp, 16); // ASCII in both flavours
    put_be32_at(body, 40, 1);
    put_be32_at(body, 44, 1);
    put_double_at(body, 48, DISPLAY_SAG / units_factor, mf);
    put_double_at(body, 56, DISPLAY_STEP / units_factor, mf);
    put_be16_at(body, 64, 0xFFFF);
    put_be16_at(body, 66, 0xFFFF);
    put_single_at(body, 68, DISPLAY_FLOAT, mf);
    return CATIA_OK;
}

unsigned char* solid_record(const Catia_Element_Ident& ident, const unsigned char* body)
{
    const std::vector<unsigned char>& views = catia_pending_views.visibility;
    const int view_units = views.empty() ? 0 : static_cast<int>(views.size() + 8) / 8;
    // The 128 bytes are the record head (16), the identifier's header (8) and the three fixed
    // sub-records with their headers (24 + 32 + 48). Changing the size of one of those blocks
    // means changing this number.
    const int units = (128 + ident.length) / 8 + view_units;
    unsigned char* r = new_solid_record_catia(units, CATIA_RECORD_MARKED, views.empty() ? 4 : 5);
    if (r == nullptr) return nullptr;
    int at = put_ident_subrecord_catia(r, CATIA_RECORD_HEAD_BYTES, 1, ident);
    at = put_bytes_subrecord_catia(r, at, 2, SUB_NODE, body, 16);
    at = put_bytes_subrecord_catia(r, at, 3, SUB_AXES, body + 16, 24);
    at = put_bytes_subrecord_catia(r, at, 4, SUB_SOLID_DISPLAY, body + 40, 40);
    if (!views.empty())
        put_bytes_subrecord_catia(r, at, 5, CATIA_SUB_VIEWS, views.data(),
                                  static_cast<int>(views.size()));
    return r;
}

int put_solid(Solid_Build& s, const Catia_Element_Ident& ident, const unsigned char* body,
              int32_t* solid)
{
    unsigned char* r = solid_record(ident, body);
    // Noted before the append, after the record has been built from the views. They are then
    // cleared whether or not the append succeeds, so the next element does not take them over.
    const bool had_views = !catia_pending_views.visibility.empty();
    const Catia_Display_Bytes shown = element_display_bytes_catia(false);
    Catia_Solid_Entry e;
    e.type = CATIA_SOLID_ENTRY_TYPE;
    e.subtype = 0;
    e.flags = shown.flags;
    e.colour = shown.colour;
    // The solid's first link is the second node when there are two, and the single node otherwise;
    // its second link is the first node in both cases.
    const int32_t first = s.mode == MODE_SOLIDE ? s.node2 : s.node1;
    e.links = {solid_link_catia(CATIA_LINK_NODE, first), solid_link_catia(CATIA_LINK_NODE, s.node1),
               solid_link_catia(CATIA_LINK_PRIMITIVE, s.primitive)};
    int32_t address = 0;
    int status = append_solid_element_catia(r, e, solid, &address);
    if (had_views) catia_pending_views.visibility.clear();
    if (status == CATIA_OK) status = raise_use_count_catia(s.primitive);
    // Closes the ring now that the solid has an address. With two nodes, the second one links to
    // the first node and the solid, and the first one to the solid and the second node. With one
    // node, both of its links lead to the solid.
    const uint32_t back = solid_link_catia(CATIA_LINK_NODE, address);
    if (status == CATIA_OK && s.mode == MODE_SOLIDE)
        status = put_link_word_catia(s.node2, ENTRY_HEAD_BYTES + 4, back);
    if (status == CATIA_OK) status = put_link_word_catia(s.node1, ENTRY_HEAD_BYTES, back);
    if (status == CATIA_OK && s.mode != MODE_SOLIDE)
        status = put_link_word_catia(s.node1, ENTRY_HEAD_BYTES + 4, back);
    return status;
}

} // namespace

int write_solid_element_catia(const Catia_Solid_Element_Input& in, int32_t* solid)
{
    *solid = 0;
    Solid_Build s;
    s.in = &in;
    s.mode = solid_writing_mode_catia();
    // A failed second node does not keep the first from being tried, but no primitive or solid
    // follows once either has failed.
    bool failed = false;
    if (s.mode == MODE_SOLIDE) failed = put_second_node(s) != CATIA_OK;
    if (put_first_node(s) != CATIA_OK) failed = true;
    if (!failed) {
        const int status = s.mode == MODE_SOLIDE ? put_exact_primitive(s) : put_volume_primitive(s);
        failed = status != CATIA_OK;
    }
    if (failed) return CATIA_SOLID_ELEMENT_FAILED;
    Catia_Element_Ident ident;
    unsigned char body[IDENT_BODY_BYTES];
    int status = make_solid_ident_catia(s.mode, &ident, body);
    // A failed identifier keeps its own status for the caller, while a failure in the solid's
    // entry or its links becomes the general one.
    if (status == CATIA_OK && put_solid(s, ident, body, solid) != CATIA_OK)
        status = CATIA_SOLID_ELEMENT_FAILED;
    // Runs after a failed identifier as well, so both outcomes release it.
    free_element_ident_catia(&ident);
    return status;
}

void set_local_time_catia(const std::tm* fixed)
{
    clock_fixed = fixed != nullptr;
    // The time is copied, so the caller's structure need not outlive the call. A null pointer goes
    // back to the system clock.
    if (fixed != nullptr) fixed_time = *fixed;
}

void local_time_catia(std::tm* out)
{
    if (clock_fixed) {
        *out = fixed_time;
        return;
    }
    const std::time_t now = std::time(nullptr);
    // The result goes into the caller's structure, not into the static buffer that localtime
    // shares between calls.
    localtime_r(&now, out);
}

void date_stamp_catia(char stamp[17])
{
    std::tm t{};
    local_time_catia(&t);
    char text[64];
    // tm_yday counts from 0, hence the + 1. The day of the year and the hour stand together
    // without a point: year 2000, tm_yday 63, 14:07:09 gives 2000.06414.07.09, which is exactly 16
    // characters.
    std::snprintf(text, sizeof text, "%4d.%03d%02d.%02d.%02d", t.tm_year + 1900, t.tm_yday + 1,
                  t.tm_hour, t.tm_min, t.tm_sec);
    // Copies a fixed 16 characters, which relies on a year of four digits; the terminator is added
    // separately as the 17th.
    std::memcpy(stamp, text, 16);
    stamp[16] = '\0';
}
