/*
 * Turns a facetted solid into two linked elements of the model, one for the solid and one for its
 * polyhedral body. The solid is first laid out in a work buffer of points and facets; its edges
 * are then numbered in that buffer, each vertex number of a loop giving way to an edge number, and
 * only then are the facets copied as faces into the body. A buffer therefore serves for one build.
 * Sizes are counted in units of 8 bytes, and the size worked out before the allocation must match
 * what the put_ functions write.
 */
#include "catia4/write/solids/bodies/polyhedral_solids.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/solids/bodies/solid_elements.h"
#include "catia4/write/solids/bodies/solid_records.h"
#include "catia4/write/write_settings.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The work buffer holds the number of points as a halfword at byte 0 and of facets at byte 2,
// three doubles a point from byte 8, then the facets, which vary in length and so are reached only
// by walking from one to the next.
constexpr int64_t COUNTS_BYTES = 8, POINT_BYTES = 24, FACET_HEAD_BYTES = 32;
constexpr int EDGE_TABLE_MARK = 4;
constexpr int SHELL_MARK = 64, SHELL_SECOND[4] = {1, 1, 0, 0x8801};
constexpr int COLOUR_BASE = 32767, COLOUR_WRAP = 256, COLOUR_SPLIT = 128;
constexpr int HEADER_BYTES = 24, STAMP_BYTES = 16;
constexpr int HEADER_HALVES[4] = {0, 4, 1, 0x5000}; // the first is the shell count
constexpr int ENTRY_UNITS = 6;                      // 40 bytes and two link words
constexpr double MM_PER_INCH = 25.4, INCH_NEAR = 0.1;
constexpr double INCH_WIDENING = 4e-5, MM_WIDENING = 0.001, RELATIVE_WIDENING = 1e-6;
constexpr char NOT_VISIBLE = 'n';
constexpr int HIDE = 0;

int hw(const unsigned char* b, int64_t at)
{
    return polyhedron_halfword(b, at);
}

// The sign of a loop count only marks the first facet of a shell, so the number of loops is its
// magnitude: -2 means two loops and a new shell.
int magnitude(int v)
{
    return v < 0 ? -v : v;
}

// A facet of the buffer at byte `at`: its loop halfwords from at + 32, padded.
struct Facet_View {
    int64_t at = 0;
    int count = 0;         // the loop count as buffered (signed)
    int64_t halfwords = 0; // loop halfwords, padded to whole units
    // A facet takes as much room in the buffer as its face does in the body. One loop of 4
    // vertices is 5 halfwords, padded to 8, so next() is at + 48 and units() is 6.
    int64_t next() const { return at + FACET_HEAD_BYTES + 2 * halfwords; }
    int64_t units() const { return 1 + 3 + halfwords / 4; }
};

// Walks the loops, each a length halfword followed by that many entries, to find where the facet
// ends. Edge numbering changes the entries but not the lengths, so the result is the same before
// and after it.
Facet_View facet_at(const unsigned char* b, int64_t at)
{
    Facet_View f;
    f.at = at;
    f.count = hw(b, at);
    int64_t h = at + FACET_HEAD_BYTES;
    for (int k = 0; k < magnitude(f.count); ++k) h += 2 * (1 + static_cast<int64_t>(hw(b, h)));
    f.halfwords = ((h - at - FACET_HEAD_BYTES) / 2 + 3) / 4 * 4;
    return f;
}

// With 4 points the first facet starts at 8 + 96 = 104.
int64_t first_facet(const unsigned char* b)
{
    return COUNTS_BYTES + POINT_BYTES * hw(b, 0);
}

// The open edges of the numbering: each kept as its points reversed, found
// by its first point; of two that match, the one earlier in the list.
struct Open_Edges {
    struct Open {
        int first, second, edge, shell;
    };
    std::vector<Open> list;
    // Indices into list, grouped by first point. Point numbers serve directly as subscripts, hence
    // one row more than there are points; a loop may name no point above that count.
    std::vector<std::vector<int>> by_first;

    explicit Open_Edges(int points) : by_first(static_cast<size_t>(points) + 1) {}
    int find(int first, int second) const
    {
        int found = -1;
        // Removals leave these indices in no order, so each candidate is compared instead of
        // stopping at the first match.
        for (int i : by_first[static_cast<size_t>(first)])
            if (list[static_cast<size_t>(i)].second == second && (found < 0 || i < found))
                found = i;
        return found;
    }
    void add(int first, int second, int edge, int shell)
    {
        by_first[static_cast<size_t>(first)].push_back(static_cast<int>(list.size()));
        list.push_back({first, second, edge, shell});
    }
    // The last open edge takes the place of the removed one.
    void remove(int i)
    {
        // The index leaves by_first before the list changes, because its first point is read from
        // the entry about to be overwritten. With entries 0 to 4, removing 1 moves entry 4 to
        // place 1 and renames its index from 4 to 1.
        drop(list[static_cast<size_t>(i)].first, i);
        const int last = static_cast<int>(list.size()) - 1;
        if (i != last) {
            list[static_cast<size_t>(i)] = list[static_cast<size_t>(last)];
            for (int& k : by_first[static_cast<size_t>(list[static_cast<size_t>(i)].first)])
                if (k == last) k = i;
        }
        list.pop_back();
    }
    void drop(int first, int i)
    {
        std::vector<int>& v = by_first[static_cast<size_t>(first)];
        for (size_t k = 0; k < v.size(); ++k)
            if (v[k] == i) {
                v[k] = v.back();
                v.pop_back();
                return;
            }
    }
};

// The edge of the directed pair (from, to): an open one met in reverse, or a new one.
int edge_of(Open_Edges& open, std::vector<Catia_Polyhedron_Edge>* edges, int from, int to,
            int shell)
{
    // New edges are stored reversed, so a neighbour's direction is looked up as it stands: edge
    // (1, 2) is kept as (2, 1) and found by a facet that runs from 2 to 1. A facet running from 1
    // to 2 again does not match it and gets a new edge.
    const int i = open.find(from, to);
    if (i >= 0) {
        // Copied, because remove overwrites or pops this entry before the edge number is returned.
        const Open_Edges::Open o = open.list[static_cast<size_t>(i)];
        if (o.shell == shell) (*edges)[static_cast<size_t>(o.edge) - 1].same_shell = 1;
        // The second use closes an edge, so a third facet along the same two points starts a new
        // one.
        open.remove(i);
        return o.edge;
    }
    edges->push_back({from, to, 0});
    const int edge = static_cast<int>(edges->size());
    open.add(to, from, edge, shell);
    return edge;
}

// A byte above 128 counts back from 256: 200 becomes 56 and the field 32823, while 100 gives
// 32867. The bytes are indexed by the facet's place in the buffer, so they must cover each facet
// unless no_facet_colour is set.
int colour_field(int facet)
{
    if (catia_write_settings.no_facet_colour) return 0;
    const int c = catia_facet_colour_bytes[static_cast<size_t>(facet)];
    return (c > COLOUR_SPLIT ? COLOUR_WRAP - c : c) + COLOUR_BASE;
}

// One face of the body at `at` from facet j of the buffer; the byte after it.
int64_t put_face(unsigned char* body, int64_t at, const unsigned char* b, const Facet_View& f,
                 bool mainframe, int j)
{
    const int a = static_cast<int>(at);
    put_be16_at(body, a, static_cast<int>(f.units()));
    put_be16_at(body, a + 2, magnitude(f.count));
    put_be16_at(body, a + 4, colour_field(j));
    put_be16_at(body, a + 6, 1);
    for (int i = 0; i < 3; ++i)
        put_double_at(body, a + 8 + 8 * i, polyhedron_double(b, f.at + 8 + 8 * i), mainframe);
    // Loop lengths, entries and padding are copied as they stand, so number_polyhedron_edges must
    // have run first; otherwise the face would hold vertex numbers where edge numbers belong.
    for (int64_t h = 0; h < f.halfwords; ++h)
        put_be16_at(body, a + 32 + 2 * static_cast<int>(h), hw(b, f.at + FACET_HEAD_BYTES + 2 * h));
    return at + 8 * f.units();
}

// The shells from byte `at` of the body: each a header, then its faces
// while the next facet does not start a shell.
int64_t put_shells(unsigned char* body, int64_t at, const unsigned char* b, bool mainframe)
{
    const int facets = hw(b, 2);
    int64_t src = first_facet(b);
    int j = 0;
    while (j < facets) {
        // The header's 16 bytes are skipped here and filled after the faces, when their number and
        // size are known. The unit count starts at 2 to include the header itself.
        const int head = static_cast<int>(at);
        at += 16;
        int faces = 0, colour = 0;
        int64_t units = 2;
        do {
            const Facet_View f = facet_at(b, src);
            at = put_face(body, at, b, f, mainframe, j);
            units += f.units();
            // Replaced by each facet in turn, so the header ends up with the colour of the shell's
            // last one.
            colour = colour_field(j);
            src = f.next();
            // Advanced before the loop test, which looks at j first so that no count is read
            // beyond the last facet.
            ++j, ++faces;
        } while (j < facets && hw(b, src) > 0);
        const int first[4] = {static_cast<int>(units), faces, colour, SHELL_MARK};
        for (int i = 0; i < 4; ++i) put_be16_at(body, head + 2 * i, first[i]);
        for (int i = 0; i < 4; ++i) put_be16_at(body, head + 8 + 2 * i, SHELL_SECOND[i]);
    }
    return at;
}

// Counts, edge-table unit, box and points at the head of the body.
int64_t put_body_head(unsigned char* body, const unsigned char* b, int shells, int edges,
                      int64_t edge_unit, bool mainframe)
{
    // The fixed part takes 40 bytes, with the box from byte 16 and the points after it.
    // build_polyhedron_body_catia counts this as 5 units plus 3 a point, and both must change
    // together.
    const int points = hw(b, 0);
    const int counts[4] = {points, shells, edges, 1};
    for (int i = 0; i < 4; ++i) put_be16_at(body, 2 * i, counts[i]);
    put_be32_at(body, 8, static_cast<uint32_t>(edge_unit));
    put_be16_at(body, 12, EDGE_TABLE_MARK);
    double box[6];
    polyhedron_box(b, box);
    for (int i = 0; i < 6; ++i) put_single_at(body, 16 + 4 * i, box[i], mainframe);
    for (int i = 0; i < 3 * points; ++i)
        put_double_at(body, 40 + 8 * i, polyhedron_double(b, COUNTS_BYTES + 8 * i), mainframe);
    return 40 + POINT_BYTES * points;
}

// The edges go out in numbering order, because a face names an edge by its 1-based place in this
// table.
void put_edge_table(unsigned char* body, int64_t at,
                    const std::vector<Catia_Polyhedron_Edge>& edges)
{
    for (const Catia_Polyhedron_Edge& e : edges) {
        put_be16_at(body, static_cast<int>(at), e.start);
        put_be16_at(body, static_cast<int>(at + 2), e.end);
        put_be16_at(body, static_cast<int>(at + 4), e.same_shell);
        at += 6;
    }
}

} // namespace

// Counts the facets with a negative loop count; a buffer without one is taken as a single shell.
int count_polyhedron_shells(const unsigned char* buffer)
{
    int shells = 0;
    int64_t at = first_facet(buffer);
    for (int j = 0; j < hw(buffer, 2); ++j) {
        const Facet_View f = facet_at(buffer, at);
        if (f.count < 0) ++shells;
        at = f.next();
    }
    return shells > 0 ? shells : 1;
}

// Replaces the loops' vertex numbers by edge numbers from 1. Loops 1 2 3 and 2 1 4 become 1 2 3
// and 4 2 5: the first opens (3, 1), (1, 2) and (2, 3); in the second, (4, 2) is new, (2, 1)
// closes edge 2 and (1, 4) is new. When the limit is passed it stops at once, leaving the buffer
// partly renumbered.
int number_polyhedron_edges(unsigned char* buffer, std::vector<Catia_Polyhedron_Edge>* edges)
{
    edges->clear();
    Open_Edges open(hw(buffer, 0));
    int shell = 0;
    int64_t at = first_facet(buffer);
    for (int j = 0; j < hw(buffer, 2); ++j) {
        const Facet_View f = facet_at(buffer, at);
        if (f.count < 0) ++shell;
        int64_t h = at + FACET_HEAD_BYTES;
        for (int k = 0; k < magnitude(f.count); ++k) {
            const int n = hw(buffer, h);
            // Read before any entry of the loop is replaced. Inside the loop each vertex is
            // likewise read before its place is overwritten, and carried on in from.
            int from = hw(buffer, h + 2 * n); // the last vertex leads to the first
            for (int v = 1; v <= n; ++v) {
                const int to = hw(buffer, h + 2 * v);
                put_polyhedron_halfword(buffer, h + 2 * v, edge_of(open, edges, from, to, shell));
                from = to;
                if (edges->size() > size_t(CATIA_POLYHEDRON_LIMIT)) return CATIA_POLYHEDRON_TOO_BIG;
            }
            h += 2 * (1 + static_cast<int64_t>(n));
        }
        at = f.next();
    }
    return 0;
}

// Stores a lowest and highest value for each axis, moved outward by the larger of a fixed margin
// and a millionth of the value. With units_factor 1 the margin is 0.001, so a highest value of 100
// becomes 100.001 and one of 5000 becomes 5000.005. The first point is read whatever the count
// says, so the buffer must hold at least one.
void polyhedron_box(const unsigned char* buffer, double box[6])
{
    const double u = units_factor;
    const double t = std::fabs(u - MM_PER_INCH) < INCH_NEAR ? INCH_WIDENING : MM_WIDENING / u;
    for (int a = 0; a < 3; ++a) {
        double lo = polyhedron_double(buffer, COUNTS_BYTES + 8 * a), hi = lo;
        for (int i = 1; i < hw(buffer, 0); ++i) {
            const double v = polyhedron_double(buffer, COUNTS_BYTES + POINT_BYTES * i + 8 * a);
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
        box[2 * a] = lo - std::fmax(t, RELATIVE_WIDENING * std::fabs(lo));
        box[2 * a + 1] = hi + std::fmax(t, RELATIVE_WIDENING * std::fabs(hi));
    }
}

// On success the caller owns *body and frees it; on failure it stays null with *units 0. The
// buffer's loops are renumbered here, so the same buffer must not be passed in twice.
int build_polyhedron_body_catia(unsigned char* buffer, unsigned char** body, int* units)
{
    *body = nullptr;
    *units = 0;
    const int shells = count_polyhedron_shells(buffer);
    std::vector<Catia_Polyhedron_Edge> edges;
    if (number_polyhedron_edges(buffer, &edges) != 0) return CATIA_POLYHEDRON_TOO_BIG;
    const int e = static_cast<int>(edges.size());
    int64_t face_units = 0;
    int64_t at = first_facet(buffer);
    for (int j = 0; j < hw(buffer, 2); ++j) {
        const Facet_View f = facet_at(buffer, at);
        face_units += f.units();
        at = f.next();
    }
    // Three halfwords an edge, rounded up to whole units: 6 edges are 18 halfwords and take 5
    // units.
    const int64_t edge_units = (3 * int64_t(e) + 3) / 4;
    const int64_t head_units = 5 + 3 * int64_t(hw(buffer, 0));
    // For a tetrahedron, 17 units of head, 2 of shell header, 4 faces of 5, 5 of edge table and 2
    // that stay unwritten at the end make 46. The table's 1-based unit is then 46 - 2 - 5 + 1 =
    // 40, just after the 39 units before it.
    const int64_t total = head_units + 2 * shells + face_units + edge_units + 2;
    // Keeps byte positions within an int, to which the put_ functions cast them, with some room
    // for the units the record adds to the body.
    if (total > INT_MAX / 8 - 8) return CATIA_POLYHEDRON_NO_MEMORY;
    auto* b = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(total), 8));
    if (b == nullptr) return CATIA_POLYHEDRON_NO_MEMORY;
    const bool mainframe = catia_output_model.mainframe;
    const int64_t edge_unit = total - 2 - edge_units + 1;
    at = put_body_head(b, buffer, shells, e, edge_unit, mainframe);
    at = put_shells(b, at, buffer, mainframe);
    put_edge_table(b, at, edges);
    *body = b;
    *units = static_cast<int>(total);
    return 0;
}

namespace {

// Halfwords S, 4, 1, 0x5000 and the date stamp (EBCDIC in the mainframe flavour).
void build_polyhedron_header_catia(int shells, unsigned char header[HEADER_BYTES])
{
    std::memset(header, 0, HEADER_BYTES);
    for (int i = 0; i < 4; ++i) put_be16_at(header, 2 * i, i == 0 ? shells : HEADER_HALVES[i]);
    char stamp[STAMP_BYTES + 1];
    date_stamp_catia(stamp);
    std::memcpy(header + 8, stamp, STAMP_BYTES);
    // Only the stamp is text; the four halfwords before it are numbers and stay unconverted.
    if (catia_output_model.mainframe) convert_ebcdic_ascii(header + 8, STAMP_BYTES, 1);
}

// The frame is given the pointer links, so the caller's array must last until the entry has been
// added.
Catia_Entry_Frame entry_frame(int type, const uint32_t links[2])
{
    Catia_Entry_Frame f;
    f.units = ENTRY_UNITS;
    f.type = type;
    f.layer = catia_output_model.current_layer;
    f.extra_count = 2;
    f.extras = links;
    return f;
}

// The solid element and the body element, built whole, then appended.
int append_polyhedron(const Catia_Element_Ident& ident, const unsigned char* header,
                      const unsigned char* body, int units, int32_t* element)
{
    Catia_Element_Build build;
    start_element_build_catia(&build);
    const int32_t solid_entry = part_entry_address_catia(build);
    int status = CATIA_RECORD_NO_MEMORY;
    unsigned char* r =
        new_part_record_catia(&build, (56 + ident.length) / 8, CATIA_RECORD_MARKED, 2);
    // The links are worked out before either entry exists, on the rule that the body's entry
    // follows the solid's by ENTRY_UNITS. The solid must therefore be added first, with an entry
    // of exactly that size.
    const uint32_t solid_links[2] = {solid_link_catia(CATIA_LINK_NODE, solid_entry + ENTRY_UNITS),
                                     solid_link_catia(CATIA_LINK_NODE, solid_entry + ENTRY_UNITS)};
    const uint32_t body_links[2] = {solid_link_catia(CATIA_LINK_NODE, solid_entry),
                                    solid_link_catia(CATIA_LINK_NODE, solid_entry)};
    if (r != nullptr) {
        const int at = put_ident_subrecord_catia(r, CATIA_RECORD_HEAD_BYTES, 1, ident);
        put_bytes_subrecord_catia(r, at, 2, CATIA_SUB_VALUES, header, HEADER_BYTES);
        Catia_Entry_Frame f = entry_frame(CATIA_SOLID_ENTRY_TYPE, solid_links);
        const Catia_Display_Bytes shown = element_display_bytes_catia(false);
        f.flags = shown.flags;
        f.colour_byte = shown.colour;
        status = add_part_entry_catia(&build, f, CATIA_LIST_SET);
    }
    // Skipped when the solid part failed, in which case status already holds the cause; a null
    // record with a good status means memory ran out.
    unsigned char* b = status == CATIA_OK
                           ? new_part_record_catia(&build, units + 3, CATIA_RECORD_FLAG_PLAIN, 1)
                           : nullptr;
    if (b != nullptr) {
        put_bytes_subrecord_catia(b, CATIA_RECORD_HEAD_BYTES, 1, CATIA_SUB_VALUES, body, 8 * units);
        Catia_Entry_Frame f = entry_frame(CATIA_NODE_ENTRY_TYPE, body_links);
        // The body's entry does not take the current layer or the display bytes; those go on the
        // solid's entry alone.
        f.layer = 0;
        f.flags = CATIA_FIXED_FLAGS;
        status = add_part_entry_catia(&build, f, CATIA_LIST_SET);
    } else if (status == CATIA_OK) {
        status = CATIA_RECORD_NO_MEMORY;
    }
    if (status == CATIA_OK) status = append_element_build_catia(&build);
    // Part 0 is the solid, because its record was begun first; *element is left alone on failure.
    if (status == CATIA_OK) *element = build.parts[0].data_address;
    free_element_build_catia(&build);
    return status;
}

} // namespace

int write_polyhedron_catia(unsigned char* buffer, int32_t* element)
{
    unsigned char* body = nullptr;
    int units = 0;
    int status = build_polyhedron_body_catia(buffer, &body, &units);
    if (status != 0) return status;
    Catia_Element_Ident ident;
    status = make_element_ident_catia(CATIA_SOLIDS, "*SOL", &ident);
    if (status == CATIA_OK) {
        unsigned char header[HEADER_BYTES];
        // The shell count is read back from the body's second halfword, so header and body agree.
        build_polyhedron_header_catia(be16_at(body, 2), header);
        status = append_polyhedron(ident, header, body, units, element);
    }
    free_element_ident_catia(&ident);
    std::free(body);
    return status;
}

int write_polyhedral_solid_catia(int, const GCO_Fsol& fsol, int32_t* element)
{
    // Checked before the size is worked out and the buffer filled, both of which read the same
    // record.
    int status = check_polyhedron_fsol_catia(fsol);
    if (status != 0) return status;
    const int64_t size = polyhedron_buffer_size(fsol);
    auto* buffer = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(size), 1));
    if (buffer == nullptr) return CATIA_POLYHEDRON_NO_MEMORY;
    fill_polyhedron_buffer(fsol, buffer);
    status = write_polyhedron_catia(buffer, element);
    if (status == CATIA_POLYHEDRON_TOO_BIG)
        print_error_message("Error - limit on number of edges reached - model too big\n");
    std::free(buffer);
    return status;
}

int write_fsol_catia(int context, GCO_Data* slot, int32_t* element)
{
    if (slot == nullptr || slot->header == nullptr || slot->entity == nullptr ||
        slot->header->entity_type != GCO_FSOL) {
        print_error_message("Error - facetted solid without its record - solid not written\n");
        return CATIA_POLYHEDRON_INVALID;
    }
    // The layer is set before writing because entry_frame takes the current layer from the output
    // model; the result is not looked at, so a refused layer does not stop the solid.
    int ignored = 0;
    set_layer_catia(slot->header->layer_number, &ignored);
    int32_t solid = 0;
    const int status =
        write_polyhedral_solid_catia(context, *static_cast<const GCO_Fsol*>(slot->entity), &solid);
    if (status != 0) return status;
    *element = solid;
    // The flag is changed on the solid already written, which is why its address is needed. A
    // refusal gives only a warning, and the solid still counts as written.
    if (slot->header->visible == NOT_VISIBLE) {
        int hidden = 0;
        put_show_flag_catia(solid, HIDE, &hidden);
        if (hidden != 0) print_warn_message("Warning failed to noshow solid\n");
    }
    return 0;
}
