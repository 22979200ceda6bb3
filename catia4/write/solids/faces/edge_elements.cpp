/*
 * Writes a face edge as a Data record with its encoded (u,v) curve and an index entry that links
 * it to neighbouring edges and its surface. wr_edg_catia encodes the curve and ccwedg writes an
 * ordinary and a solid copy, as wanted, from the same bytes. Linking patches entries already in
 * the streams with the address the new entry will take, so curve and surface must be written
 * first, and no other T5 entry may come between linking and writing. The edge slots carry state
 * between calls: a positive value names the mate of the next edge.
 */
#include "catia4/write/solids/faces/edge_elements.h"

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
#include "catia4/write/solids/faces/edge_xmat.h"
#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "geometry/curves/curve_edit.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int DEBUG_EDGES = 6;
constexpr int EDGE_ENTRY_UNITS = 7;
constexpr int EDGE_EXTRA_POINTERS = 3;
constexpr int EDGE_SUBRECORDS = 2;
constexpr int TRIM_SUBRECORD_UNITS = 4;
constexpr int TRIM_BYTES = 24;
constexpr int TRIM_AT = 24; // the trim bytes in the Data record
constexpr int SPANS_HEADER_AT = 48;
constexpr int SPANS_AT = 56;
constexpr int RECORD_EXTRA_UNITS = 4; // head, two sub-record headers and the trim bytes less 24
constexpr int SOLID_EDGE_FLAGS = 103;
constexpr int SOLID_EDGE_COLOUR = 127;
constexpr uint32_t ADDRESS_MASK = 0xFFFFFF;
constexpr int RING_FORWARD = 40, RING_BACKWARD = 44, SURFACE_LINK = 48;
// Offset 48 is the surface link in an edge entry but the first member in a curve's ring entry, so
// the kind of entry must be known before the word is used.
constexpr int RING_FIRST = 48, RING_SECOND = 52; // a curve's ring entry
constexpr int CURVE_RING_LINK = 44;              // a curve entry's link to its ring entry
constexpr int USE_COUNT = 32;
constexpr int TYPE_BYTES = 4;
constexpr int PLANE_TYPE = 4, BARE_PLANE_SUBTYPE = 24;
constexpr uint32_t SUPPORT_KIND = 0x18;

uint32_t link(uint32_t kind, int32_t address)
{
    // The kind fills the top byte and the address the low 24 bits: kind 0x18 and address 0x1234
    // give 0x18001234. The mask keeps a larger address from spilling into the kind.
    return (kind << 24) | (static_cast<uint32_t>(address) & ADDRESS_MASK);
}
uint32_t ring_link(int32_t address)
{
    return link(CATIA_LINK_OWN, address);
}
int32_t address_of(uint32_t word)
{
    return static_cast<int32_t>(word & ADDRESS_MASK);
}

// Word access on the streams by element or entry address and byte.
bool read_t3(int32_t element, uint32_t* value)
{
    // Callers use this first word of a T3 element as the T5 address of its index entry.
    return read_host_word_catia(catia_stream(CATIA_T3), catia_stream_path(CATIA_T3),
                                catia_word_address(element, 0), value) == 0;
}
bool read_t5(int32_t entry, int byte, uint32_t* value)
{
    return read_host_word_catia(catia_stream(CATIA_T5), catia_stream_path(CATIA_T5),
                                catia_word_address(entry, byte), value) == 0;
}
bool write_t5(int32_t entry, int byte, uint32_t value)
{
    return write_host_word_catia(catia_stream(CATIA_T5), catia_stream_path(CATIA_T5),
                                 catia_word_address(entry, byte), value) == 0;
}

// The ring links of the new edge (at address self) on the curve element c.
int link_into_ring(int32_t curve, int32_t self, uint32_t links[2])
{
    // The way to the ring goes from the curve element to its index entry p and from there to the
    // ring entry x. x names the first edge at RING_FIRST and the last at RING_SECOND, and the
    // edges continue the ring through their forward and backward links.
    uint32_t word = 0;
    if (!read_t3(curve, &word)) return CATIA_EDGE_CURVE_ENTRY_UNREAD;
    const int32_t p = static_cast<int32_t>(word);
    if (!read_t5(p, CURVE_RING_LINK, &word)) return CATIA_EDGE_RING_UNREAD;
    const int32_t x = address_of(word);
    uint32_t first = 0, second = 0;
    if (!read_t5(x, RING_FIRST, &first)) return CATIA_EDGE_RING_FORWARD_UNREAD;
    if (!read_t5(x, RING_SECOND, &second)) return CATIA_EDGE_RING_BACKWARD_UNREAD;
    // The two words are equal while the ring holds no edge or one. With two edges they differ, and
    // a third is refused.
    if (first != second) return CATIA_EDGE_RING_FULL;
    const int32_t m = address_of(first);
    // An empty ring points at itself. With x at 100 and the new edge at 200, both words of x
    // become 200 and both links of the edge become 100.
    if (m == x) {
        if (!write_t5(x, RING_SECOND, ring_link(self))) return CATIA_EDGE_LINK_UNWRITTEN;
        if (!write_t5(x, RING_FIRST, ring_link(self))) return CATIA_EDGE_RING_FIRST_UNWRITTEN;
        links[0] = links[1] = ring_link(x);
        return CATIA_OK;
    }
    if (!read_t5(m, TYPE_BYTES, &word)) return CATIA_EDGE_MEMBER_TYPE_UNREAD;
    // The member has to be an edge entry, because bytes 40 and 44 are ring links only there.
    if ((word >> 24) != CATIA_EDGE_ENTRY_TYPE) return CATIA_EDGE_RING_NOT_EDGE;
    // Adding an edge at 300 to that ring: x keeps 200 first and takes 300 second, 300 points
    // forward to 100 and back to 200, and 200 then points forward to 300 and still back to 100.
    if (!write_t5(x, RING_SECOND, ring_link(self))) return CATIA_EDGE_RING_SECOND_UNWRITTEN;
    links[0] = ring_link(x);
    links[1] = ring_link(m);
    uint32_t forward = 0, backward = 0;
    if (!read_t5(m, RING_FORWARD, &forward)) return CATIA_EDGE_MEMBER_FORWARD_UNREAD;
    if (!read_t5(m, RING_BACKWARD, &backward)) return CATIA_EDGE_MEMBER_BACKWARD_UNREAD;
    // A lone member must lead to x both ways, otherwise replacing its forward link would join the
    // new edge to some other ring.
    if (address_of(forward) != x || address_of(backward) != x) return CATIA_EDGE_RING_BROKEN;
    if (!write_t5(m, RING_FORWARD, ring_link(self))) return CATIA_EDGE_MEMBER_UNWRITTEN;
    return CATIA_OK;
}

// The new edge and its mate point at each other.
int link_to_mate(int32_t mate, int32_t self, uint32_t links[2])
{
    uint32_t word = 0;
    if (!read_t3(mate, &word)) return CATIA_EDGE_CURVE_ENTRY_UNREAD;
    const int32_t q = static_cast<int32_t>(word);
    // With no curve element there is no ring entry, so the two edges form the ring by themselves,
    // each with both links set to the other.
    links[0] = links[1] = ring_link(q);
    if (!write_t5(q, RING_FORWARD, ring_link(self)) || !write_t5(q, RING_BACKWARD, ring_link(self)))
        return CATIA_EDGE_LINK_UNWRITTEN;
    return CATIA_OK;
}

// The surface link, and the surface's use count raised by one.
int link_to_surface(int32_t surface, uint32_t* surface_link)
{
    uint32_t word = 0;
    if (!read_t3(surface, &word)) return CATIA_EDGE_SURFACE_ENTRY_UNREAD;
    const int32_t s = static_cast<int32_t>(word);
    if (!read_t5(s, TYPE_BYTES, &word)) return CATIA_EDGE_SURFACE_TYPE_UNREAD;
    // A type word beginning 0x0418 is type 4 with subtype 24 and gives link kind 0x18; other
    // surfaces get kind 0.
    const bool bare_plane =
        (word >> 24) == PLANE_TYPE && ((word >> 16) & 0xFF) == BARE_PLANE_SUBTYPE;
    *surface_link = link(bare_plane ? SUPPORT_KIND : 0, s);
    if (!read_t5(s, USE_COUNT, &word)) return CATIA_EDGE_SURFACE_COUNT_UNREAD;
    if (!write_t5(s, USE_COUNT, word + 1)) return CATIA_EDGE_SURFACE_COUNT_UNWRITTEN;
    return CATIA_OK;
}

unsigned char* build_edge_data_record_catia(const std::vector<unsigned char>& xmat, int units)
{
    // units covers the whole encoded curve, its 24 trim bytes included. For 10 units the record
    // has 14: 2 of head, 4 for the trim sub-record and 8 for the spans, ending at byte 112.
    const int length = units + RECORD_EXTRA_UNITS;
    auto* record = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(length), 8));
    if (record == nullptr) return nullptr;
    Catia_Output_Model& m = catia_output_model;
    // The head carries t5_counter as the address of the index entry still to be written, so the
    // record is built before that entry is put. Each copy uses up a record number.
    put_record_head(record, m.t5_counter, length, CATIA_RECORD_FLAG_PLAIN, EDGE_SUBRECORDS,
                    m.record_number++);
    put_subrecord_header(record, CATIA_RECORD_HEAD_BYTES, 1, CATIA_SUB_LIMITS,
                         TRIM_SUBRECORD_UNITS);
    std::memcpy(record + TRIM_AT, xmat.data(), TRIM_BYTES);
    put_subrecord_header(record, SPANS_HEADER_AT, 2, CATIA_SUB_VALUES, units - 2);
    // The encoded bytes must number at least 24 and at most 8 * units, or this copy would leave
    // its buffers.
    std::memcpy(record + SPANS_AT, xmat.data() + TRIM_BYTES, xmat.size() - TRIM_BYTES);
    return record;
}

// slot works both ways: a positive value on entry is the mate edge, and on success it receives the
// new element. A curve of 0 means the edge has no curve element.
struct Edge_Copy {
    int32_t curve = 0, surface = 0;
    int32_t* slot = nullptr;
    bool solid = false;
};

int build_edge_index_entry_catia(const Edge_Copy& c, int record_bytes, unsigned char** out)
{
    const Catia_Output_Model& m = catia_output_model;
    Catia_Entry_Frame frame;
    frame.units = EDGE_ENTRY_UNITS;
    frame.type = CATIA_EDGE_ENTRY_TYPE;
    frame.layer = m.current_layer;
    // While a solid is being written the ordinary copy gets show 0 whatever the current setting.
    // The solid copy ignores pick, show and colour and takes fixed values.
    const int show = solid_writing_mode_catia() > 0 ? 0 : m.current_show;
    frame.flags = c.solid
                      ? SOLID_EDGE_FLAGS
                      : CATIA_FLAG_BASE + CATIA_FLAG_PICK * m.current_pick + CATIA_FLAG_SHOW * show;
    frame.colour_byte = c.solid ? SOLID_EDGE_COLOUR : m.current_colour;
    frame.thickness_code = CATIA_GEOMETRY_THICKNESS;
    // Zeros reserve the three words; the real links are known only after the neighbours have been
    // read, and are put in below.
    const uint32_t no_links[EDGE_EXTRA_POINTERS] = {};
    frame.extra_count = EDGE_EXTRA_POINTERS;
    frame.extras = no_links;
    unsigned char* entry = new_index_entry_catia(frame, record_bytes);
    // Allocating before linking means that running out of memory here leaves the neighbours in the
    // stream unpatched.
    if (entry == nullptr) return CATIA_ENTRY_NO_MEMORY;
    const int32_t self = m.t5_counter;
    // An edge with neither curve nor mate keeps these links, a ring of one.
    uint32_t links[2] = {ring_link(self), ring_link(self)};
    int status = CATIA_OK;
    if (c.curve != 0)
        status = link_into_ring(c.curve, self, links);
    else if (*c.slot > 0)
        status = link_to_mate(*c.slot, self, links);
    uint32_t surface_link = 0;
    // The surface comes last, so a failed ring or mate link does not raise its use count.
    if (status == CATIA_OK) status = link_to_surface(c.surface, &surface_link);
    if (status != CATIA_OK) {
        std::free(entry);
        return status;
    }
    put_be32_at(entry, RING_FORWARD, links[0]);
    put_be32_at(entry, RING_BACKWARD, links[1]);
    put_be32_at(entry, SURFACE_LINK, surface_link);
    *out = entry;
    return CATIA_OK;
}

int write_edge_copy(const std::vector<unsigned char>& xmat, int units, const Edge_Copy& c)
{
    unsigned char* record = build_edge_data_record_catia(xmat, units);
    if (record == nullptr) return CATIA_RECORD_NO_MEMORY;
    unsigned char* entry = nullptr;
    int status = build_edge_index_entry_catia(c, 8 * (units + RECORD_EXTRA_UNITS), &entry);
    // Both counters are read before the puts, because they name the places the two records are
    // about to fill.
    const int32_t element = catia_output_model.t3_counter;
    const int32_t address = catia_output_model.t5_counter;
    if (status == CATIA_OK) status = put_long_record_catia(catia_stream(CATIA_T3), record);
    if (status == CATIA_OK) status = put_short_record_catia(catia_stream(CATIA_T5), entry);
    if (status == CATIA_OK)
        status = add_element_address_catia(c.solid ? CATIA_LIST_SOLIDE : CATIA_LIST_SET, address);
    // Set only when every step has succeeded; otherwise the next edge would take an unwritten
    // element for its mate.
    if (status == CATIA_OK) *c.slot = element;
    std::free(record);
    std::free(entry);
    return status;
}

} // namespace

int ccwedg(const Catia_Edge_Xmat& xmat, const int32_t surface[2], const int32_t curve[2],
           int32_t edge[2])
{
    const int units = edge_xmat_units_catia(xmat);
    const std::vector<unsigned char> bytes =
        edge_xmat_bytes_catia(xmat, catia_output_model.mainframe);
    int status = CATIA_OK;
    // Index 0 of surface, curve and edge serves the ordinary copy and index 1 the solid copy, so
    // each copy is linked only within its own set.
    if (ordinary_copy_wanted_catia())
        status = write_edge_copy(bytes, units, {curve[0], surface[0], &edge[0], false});
    if (status == CATIA_OK && solid_writing_mode_catia() > 0)
        status = write_edge_copy(bytes, units, {curve[1], surface[1], &edge[1], true});
    // The edge counts once, however many copies were written.
    if (status == CATIA_OK) ++catia_output_model.kind_counters[CATIA_EDGES];
    return status;
}

int wr_edg_catia(int model, const int32_t surface[2], GCO_Pcurve* pcurve, int direction,
                 int32_t edge[2], const int32_t curve[2], int patches_u, int patches_v)
{
    // A reversed edge is encoded from a reversed copy: reversing the face's
    // own curve twice would leave its knots shifted to start at 0.
    Catia_Edge_Xmat xmat;
    GCO_Pcurve* reversed = direction < 0 && pcurve != nullptr ? copy_pcurve(&pcurve) : nullptr;
    // Without this test a failed copy would fall through to encoding the curve in the wrong sense.
    if (direction < 0 && pcurve != nullptr && reversed == nullptr) return CATIA_RECORD_NO_MEMORY;
    if (reversed != nullptr) reverse_pcurve(&reversed);
    const int encoded = encode_edge_uv_curve_catia(reversed != nullptr ? reversed : pcurve,
                                                   patches_u, patches_v, &xmat);
    if (reversed != nullptr) free_pcurve(&reversed);
    // The dump shows the caller's curve, not the reversed copy, and appears even when the encoding
    // failed.
    if (debug_level == DEBUG_EDGES) {
        print_debug_message("DEBUG wr_edg_catia pcurve:\n");
        if (pcurve != nullptr) print_pcurve(pcurve);
        print_debug_message("DEBUG wr_edg_catia xmat:\n");
        dump_edge_xmat(xmat);
        print_debug_message("mnum %d jsrf %d jcrv %d ier %d\n", model, surface[0], curve[0], 0);
    }
    // Nothing has been written up to here, so an encoding failure leaves the streams and the edge
    // slots as they were.
    if (encoded != CATIA_EDGE_XMAT_OK) return encoded;
    const int status = ccwedg(xmat, surface, curve, edge);
    if (debug_level == DEBUG_EDGES)
        print_debug_message("DEBUG wr_edg_catia ccwedg ier = %d\n", status);
    return status;
}
