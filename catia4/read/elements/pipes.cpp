// Pipe elements and pipe groups: path curves, pipe primitives, details and dittos.
#include "catia4/read/elements/pipes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/appearance/model_attributes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/element_dispatch.h"
#include "catia4/read/elements/pipe_chains.h"
#include "catia4/read/elements/planes_axes.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/model_reals.h"
#include "catia4/read/model/pipe_values.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "geometry/curves/curve_convert.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Turns the values of a pipe or a pipe group into gco slots. Value 0 starts with the segment
// count, a table with one entry per segment follows, and then come the geometry blocks end to end
// in table order, so a block is found only by adding up the lengths before it. Both readers fill a
// Pipe_Read, pass start_read, convert segments to path curves and build pipe primitives on them.
// read_pipe_cat makes a primitive from each segment's own curve, while read_pipe_group_cat first
// gathers segments by graphic element and chains their curves. New slots are taken through the
// caller's counter behind next.
constexpr int IDENT_BUFFER = 257;
// A pipe's or a group's identifier counts from two characters on.
constexpr int PIPE_IDENT_MINIMUM = 2;
constexpr double PIPE_TOLERANCE = 0.001;
constexpr double RADIUS_DIFFERENCE = 1e-5;
constexpr int ATTR_CODE_PIPELINE = 21104;
constexpr int PATH_CURVE_HE_ID = 1;
// The least length of a bend given by nodes: pipe_bend_to_circle_values reads twelve values and
// writes fifteen back into the same block.
constexpr int BEND_VALUES = 16;

// One entry of the segment table.
struct Segment_Entry {
    // m is the length of the segment's geometry in values of 8 bytes, and graphic is 0 when the
    // segment names no graphic element.
    int kind, colour, m, id, graphic, layer;
    double radius;
};

// What both readers share while they read one pipe.
struct Pipe_Read {
    const unsigned char* values;
    int count;
    int catia_id;
    int layer;
    int colour;
    GCO_Data* slots;
    // Points at the caller's counter of the next free slot, so each advance here is seen by the
    // caller even when the reader ends early.
    int* next;
    int model = 0;
    int n = 0;
    // Segments reported and skipped; they do not stop the loop, but any of them makes the final
    // status -1.
    int errors = 0;
    char ident[IDENT_BUFFER] = "";
    int ident_length = 0;
};

// The 32-bit integer k of the 8-byte value at index value. k may pass 1 and run on into the
// following values: k = 5 reads bytes 20 to 23 from the start of that value.
int word(const unsigned char* values, long long value, int k)
{
    return be_int32_v4(values + 8 * value + 4 * k);
}

Segment_Entry table_entry(const Pipe_Read& r, int i)
{
    // The 1 steps over the value that holds the segment count, so entry 0 starts at value 1.
    const long long v = PIPE_TABLE_VALUES * static_cast<long long>(i) + 1;
    Segment_Entry s{};
    s.kind = word(r.values, v, 0);
    s.colour = word(r.values, v, 1);
    s.m = word(r.values, v, 2);
    s.id = word(r.values, v, 3);
    s.graphic = word(r.values, v, 4);
    s.layer = catia4_driver_settings.pipeline_layer ? r.layer : word(r.values, v, 5);
    double diameter = 0.0;
    // The diameter follows the six 32-bit words (6 x 4 = 24 bytes), so an entry takes up 32 bytes
    // from its start.
    cat_real8_to_host(r.values + 8 * v + 24, &diameter);
    s.radius = diameter / 2.0;
    return s;
}

// The pipe's header: its segment count, checked against the values.
bool start_read(Pipe_Read& r)
{
    get_current_model_v4(&r.model);
    if (r.count < 1 || !r.values) return false;
    r.n = be_int32_v4(r.values);
    // The whole table must fit before an entry is read. The product is made in long long, so that
    // a huge count in the data cannot overflow and pass the test.
    if (r.n < 0 || 1 + PIPE_TABLE_VALUES * static_cast<long long>(r.n) > r.count) return false;
    r.ident_length = element_identifier(r.model, r.catia_id, r.ident, IDENT_BUFFER);
    return true;
}

bool pipe_ident_present(const Pipe_Read& r)
{
    return r.ident_length >= PIPE_IDENT_MINIMUM;
}

// SKIPPED leaves the loop running after a reported segment; END stops the whole reader with the
// status that was handed back.
enum class Step { CONVERTED, SKIPPED, END };

void segment_error(Pipe_Read& r, int i, const char* format)
{
    print_error_message(format, i + 1, r.n);
    ++r.errors;
    // Marks the whole run as well as this pipe, since run_status is shared beyond this reader.
    run_status.read_status = 1;
}

// The segment's path curve in the next slot, from its block at position.
Step convert_segment(Pipe_Read& r, const Segment_Entry& s, int i, long long position, int* status)
{
    // Works on a copy, because the bend conversion rewrites its values in place and r.values is
    // const. The caller has already checked that m is not negative and that the block ends within
    // the values.
    std::vector<unsigned char> block(r.values + 8 * position, r.values + 8 * (position + s.m));
    int type = 0;
    switch (s.kind) {
    case PIPE_STRAIGHT: type = V4_CODE_LINE; break;
    case PIPE_ARC: type = V4_CODE_CONIC; break;
    case PIPE_CURVE: type = V4_CODE_CURVE; break;
    case PIPE_ARC_BY_NODES:
        type = V4_CODE_ARC;
        // The length is tested first, so a short block is never handed to the conversion. A bend
        // that cannot be made a circle costs only this segment.
        if (s.m < BEND_VALUES || pipe_bend_to_circle_values(block.data()) != 0) {
            segment_error(r, i, "Error: processing segment %d of pipe with %d sections\n");
            return Step::SKIPPED;
        }
        break;
    default:
        segment_error(
            r, i, "Error: processing segment %d of pipe with %d sections - type unrecognised\n");
        return Step::SKIPPED;
    }
    GCO_Data* slot = &r.slots[*r.next];
    const int result =
        read_element_gco(0, r.catia_id, block.data(), s.m, type, 0, s.layer, 'g', slot);
    if (result != 0) {
        *status = result;
        // A refusal by the element dispatch ends the reader, unlike a bad bend or an unknown kind,
        // and its result becomes the reader's status.
        return Step::END;
    }
    slot->he_id = PATH_CURVE_HE_ID;
    // Advanced only on success, so a segment that fails leaves its slot to the next one. Callers
    // rely on the new curve being at *next - 1.
    ++*r.next;
    return Step::CONVERTED;
}

// A pipe primitive on the curves in the next slot. Its gco id, or -1.
int make_pipe_primitive(Pipe_Read& r, const std::vector<int>& curves, double radius, int layer,
                        int colour)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", radius);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    GCO_Ppipe* ppipe =
        create_ppipe(GCO_FEATURE_FULL, fi, static_cast<int>(curves.size()), curves.data(),
                     Feature_Value{radius, text}, Feature_Value{0.0, "0.0"}, PIPE_TOLERANCE);
    free_feature_info(&fi);
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_PIPE);
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_PSOL, layer, 'm', 'y', 'y', 'n');
    // The three parts are checked together before a slot is taken, so a failure frees them and
    // leaves *next as it was. read_pipe_cat sees a missing primitive by just that.
    if (!ppipe || !psol || !header) {
        free_ppipe(&ppipe);
        free_psol(&psol);
        free_entity_header(&header);
        return -1;
    }
    psol->prim.ppipe = ppipe;
    const int id = (*r.next)++;
    r.slots[id].entity = psol;
    r.slots[id].header = header;
    r.slots[id].he_id = r.catia_id;
    // The colour index is replaced in place by its RGB value, hence the local copy.
    int rgb = colour;
    colour_index_to_rgb_v4(r.model, &rgb);
    add_colour_attribute(r.slots, id, GCO_COLOUR_SOURCE_RGB, rgb);
    return id;
}

// The detail of the primitives and a ditto placing it once, both with the tag.
void make_detail_and_ditto(Pipe_Read& r, const std::vector<int>& members, const char* tag,
                           const char* line)
{
    GCO_Detail* detail =
        create_detail(GCO_DETAIL_MEMBERS, static_cast<int>(members.size()), members.data());
    GCO_Header* header =
        create_entity_header(GCO_HEADER_FULL, GCO_DETAIL, r.layer, 'm', 'y', 'y', 'g');
    if (!detail || !header) {
        free_detail(&detail);
        free_entity_header(&header);
        return;
    }
    const int d = (*r.next)++;
    // The slot is filled as a whole, with its own tg_id carried over, because the aggregate would
    // otherwise reset it.
    r.slots[d] = GCO_Data{r.catia_id, r.slots[d].tg_id, header, nullptr, nullptr, detail};
    if (debug_level != 0) print_debug_message("DEBUG: Created pipeline detail %d\n", d);
    print_info_message(line, d, tag);
    if (tag[0] && strlen(tag) >= PIPE_IDENT_MINIMUM) add_tag_attribute(r.slots, d, tag);
    // The members now belong to the detail, so their usage changes from the 'n' they were made
    // with to 'g'; the ditto below is the entity that places them.
    for (int id : members) r.slots[id].header->usage = 'g';
    // Three unit rows and then three zeros: with the scale 1.0 the ditto leaves the detail where
    // it is.
    static const double identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    GCO_Ditto* ditto = create_ditto(GCO_DITTO_FULL, d, 1.0, identity);
    GCO_Header* dh = create_entity_header(GCO_HEADER_FULL, GCO_DITTO, r.layer, 'm', 'y', 'y', 'n');
    if (!ditto || !dh) {
        free_ditto(&ditto);
        free_entity_header(&dh);
        return;
    }
    const int t = (*r.next)++;
    r.slots[t] = GCO_Data{r.catia_id, r.slots[t].tg_id, dh, nullptr, nullptr, ditto};
    add_tag_attribute(r.slots, t, tag);
}

} // namespace

// The count in the data is capped by the number of table entries that could fit, so a wild count
// cannot ask for endless room. With space for 10 entries, a count of 3 gives 4 x 3 + 2 = 14 slots
// and a count of 1000 gives 4 x 10 + 2 = 42.
long long pipe_slot_bound(const unsigned char* values, int count)
{
    if (!values || count < 1) return 0;
    const long long n = be_int32_v4(values);
    const long long table = (count - 1) / PIPE_TABLE_VALUES;
    // A path curve, a primitive, a detail and a ditto per segment at most.
    return 4 * (n < 0 ? 0 : (n < table ? n : table)) + 2;
}

namespace {

// The segment's tag, and its association line with the pipe group it names.
void tag_segment(Pipe_Read& r, const Segment_Entry& s, int primitive)
{
    char segment_ident[IDENT_BUFFER] = "";
    const int length =
        s.id != r.catia_id ? element_identifier(r.model, s.id, segment_ident, IDENT_BUFFER) : 0;
    // Room for two full identifiers with a blank between them and a terminator: 256 + 1 + 256 + 1
    // = 514 characters.
    char tag[2 * IDENT_BUFFER];
    // A segment without an identifier of its own, or whose id is the pipe's, takes the pipe's.
    // Otherwise, for pipe P1 and segment S2, the tag is "S2" when pipes are grouped and "P1 S2"
    // when they are not.
    if (length < 1)
        std::snprintf(tag, sizeof tag, "%s", r.ident);
    else if (catia4_driver_settings.pipe_grouping != PIPES_UNGROUPED)
        std::snprintf(tag, sizeof tag, "%s", segment_ident);
    else
        std::snprintf(tag, sizeof tag, "%s %s", r.ident, segment_ident);
    char graphic_ident[IDENT_BUFFER];
    if (s.graphic != 0 && element_identifier(r.model, s.graphic, graphic_ident, IDENT_BUFFER) > 0)
        print_read_message("pipe segment %d %s associated to pipe group %d %s\n", s.id, tag,
                           s.graphic, graphic_ident);
    add_tag_attribute(r.slots, primitive, tag);
    if (s.id != r.catia_id)
        add_named_text_attribute(r.slots, primitive, ATTR_CODE_PIPELINE, "PIPELINE", r.ident);
}

// The pipe primitive of one segment's path curve, with its attributes.
void segment_primitive(Pipe_Read& r, const Segment_Entry& s, int i, int curve)
{
    int colour = s.colour;
    // A positive colour of the pipe element overrides the colour in the table entry.
    if (r.colour > 0) {
        print_info_message("Colour %d %d\n", s.colour, r.colour);
        colour = r.colour;
    }
    const int id = make_pipe_primitive(r, {curve}, s.radius, s.layer, colour);
    if (id < 0) return;
    // The attributes of the pipe element go on the primitive only when it stands for the whole
    // pipe.
    if (r.n == 1) read_model_attributes(r.model, r.catia_id, GCO_PSOL, &r.slots[id]);
    if (pipe_ident_present(r)) tag_segment(r, s, id);
    char name[40];
    std::snprintf(name, sizeof name, "pipe segment %d", i + 1);
    log_processed_entity(r.model, s.id, s.layer, name, id);
}

} // namespace

void read_pipe_cat(const unsigned char* values, int count, int catia_id, int layer, int colour,
                   GCO_Data* slots, int* next, int* status)
{
    Pipe_Read r{values, count, catia_id, layer, colour, slots, next};
    *status = 0;
    if (!start_read(r)) {
        *status = -1;
        return;
    }
    if (r.ident_length > 0)
        print_read_message("pipe line catia id %d ident %s\n", catia_id, r.ident);
    std::vector<int> primitives;
    long long position = 1 + PIPE_TABLE_VALUES * static_cast<long long>(r.n);
    for (int i = 0; i < r.n && position < count; ++i) {
        const Segment_Entry s = table_entry(r, i);
        // With a length that does not fit, the start of every later block is unknown too, so the
        // reader gives up here instead of skipping one segment.
        if (s.m < 0 || position + s.m > count) {
            *status = -1;
            return;
        }
        const Step step = convert_segment(r, s, i, position, status);
        if (step == Step::END) return;
        // Moves on before the skip test, so a skipped segment's block is still stepped over and
        // the next entry meets its own geometry.
        position += s.m;
        if (step == Step::SKIPPED) continue;
        const int before = *next;
        segment_primitive(r, s, i, *next - 1);
        // segment_primitive takes one slot or none, so a moved counter means that the primitive is
        // in the last slot taken.
        if (*next > before) primitives.push_back(*next - 1);
    }
    if (catia4_driver_settings.pipe_grouping != PIPES_UNGROUPED && r.n > 1 && !primitives.empty()) {
        // The detail takes the identifier only when present; the ditto takes it as read.
        make_detail_and_ditto(r, primitives, r.ident_length > 0 ? r.ident : "",
                              "Add pipeline detail id %d %s\n");
        print_info_message("   containing %d entities\n", static_cast<int>(primitives.size()));
        print_info_message("\n");
    }
    *status = r.errors == 0 ? 0 : -1;
}

namespace {

// The groups of the table in the order met: the key (the graphic element, or
// the lone segment) and the table indexes of its segments.
struct Pipe_Group {
    int key;
    bool lone;
    std::vector<int> members;
};

std::vector<Pipe_Group> form_groups(const Pipe_Read& r)
{
    std::vector<Pipe_Group> groups;
    std::unordered_map<int, size_t> group_of_graphic;
    for (int i = 0; i < r.n; ++i) {
        const Segment_Entry s = table_entry(r, i);
        const auto found =
            s.graphic != 0 ? group_of_graphic.find(s.graphic) : group_of_graphic.end();
        // An index equal to groups.size() means that no group was found. Segments with graphic 0
        // always come out so and are never entered in the map, so each gets its own group:
        // graphics 7, 0, 7 give the groups {0, 2} and {1}.
        size_t g = found != group_of_graphic.end() ? found->second : groups.size();
        if (g == groups.size()) {
            groups.push_back(Pipe_Group{s.graphic != 0 ? s.graphic : s.id, s.graphic == 0, {}});
            if (s.graphic != 0) group_of_graphic[s.graphic] = g;
        }
        groups[g].members.push_back(i);
    }
    return groups;
}

// What the segment loop of one group made: its path curves, and where it ended.
struct Group_Read {
    std::vector<int> curves;
    double radius = 0.0;
    int colour = 0;
    int layer = 0;
    int last = 0; // the segment counter where the loop stopped
};

// A path curve that is a conic becomes a pcurve, so that the chains can turn it.
void conic_path_to_pcurve(GCO_Data* slot)
{
    if (!slot->header || slot->header->entity_type != GCO_CONIC) return;
    GCO_Pcurve* pc = nullptr;
    // When the conversion fails the conic stays in the slot, with its header still matching it.
    if (conic_to_pcurve_tol(static_cast<GCO_Conic*>(slot->entity), PIPE_TOLERANCE, &pc) != 0)
        return;
    // The conic is freed while the slot still points at it; entity and entity_type then change
    // together, because the type decides how the untyped entity pointer is cast.
    free_conic(reinterpret_cast<GCO_Conic**>(&slot->entity));
    slot->entity = pc;
    slot->header->entity_type = GCO_PCURVE;
}

void after_group_curve(Pipe_Read& r, const Pipe_Group& g, const char* group_ident,
                       const Segment_Entry& s, int curve)
{
    char ident[IDENT_BUFFER];
    if (element_identifier(r.model, s.id, ident, IDENT_BUFFER) > 0) {
        print_info_message("pipe group catia id %d %s has segment %d %s \n", g.key, group_ident,
                           s.id, ident);
        add_tag_attribute(r.slots, curve, ident);
    }
    conic_path_to_pcurve(&r.slots[curve]);
}

// Where each entry's geometry starts as the segment loop steps through the
// table: the loop stops before entry `stop`, `invalid` when it stops at an
// entry whose geometry does not fit. Found once for every group.
struct Table_Walk {
    std::vector<long long> position;
    int stop = 0;
    bool invalid = false;
};

Table_Walk walk_table(const Pipe_Read& r)
{
    Table_Walk w;
    long long position = 1 + PIPE_TABLE_VALUES * static_cast<long long>(r.n);
    for (int i = 0; i < r.n && position < r.count; ++i) {
        const Segment_Entry s = table_entry(r, i);
        if (s.m < 0 || position + s.m > r.count) {
            w.invalid = true;
            break;
        }
        w.position.push_back(position);
        position += s.m;
    }
    w.stop = static_cast<int>(w.position.size());
    return w;
}

// The segment loop over the table for one group: its members converted in
// table order, the loop ending at a lone segment's own entry or where the
// table walk stops. 0, or the status that ends the reader.
int read_group_segments(Pipe_Read& r, const Table_Walk& w, const Pipe_Group& g, const char* ident,
                        Group_Read* out)
{
    for (int i : g.members) {
        // Members are in rising table order, so once one lies at or past the stop all later ones
        // do too, and w.position has no entry for them.
        if (i >= w.stop) break;
        const Segment_Entry s = table_entry(r, i);
        out->last = i;
        out->layer = s.layer;
        int status = 0;
        const Step step = convert_segment(r, s, i, w.position[static_cast<size_t>(i)], &status);
        if (step == Step::END) return status;
        if (step == Step::CONVERTED) {
            if (out->curves.empty()) {
                // The first member that converts sets the radius and colour for all primitives of
                // the group.
                out->radius = s.radius;
                out->colour = s.colour;
                if (r.colour > 0) {
                    print_info_message("Colour %d %d\n", s.colour, r.colour);
                    out->colour = r.colour;
                }
            } else if (std::fabs(s.radius - out->radius) > RADIUS_DIFFERENCE) {
                print_warn_message("Warning radius if different $g $g\n");
            }
            out->curves.push_back(*r.next - 1);
            after_group_curve(r, g, ident, s, *r.next - 1);
        }
        // A lone segment ends here with 0, whatever the walk met further on in the table.
        if (g.lone) return 0;
    }
    // The loop went on through the rest of the table to where it stopped.
    if (w.stop > 0) {
        // For a group that is not lone, last and layer come from the last entry the walk reached,
        // not from its own last member: members 0 and 2 with stop 5 give last = 4.
        out->last = w.stop - 1;
        out->layer = table_entry(r, w.stop - 1).layer;
    }
    return w.invalid ? -1 : 0;
}

// The pipe primitives of one group: one per chain of its path curves.
std::vector<int> group_primitives(Pipe_Read& r, const Group_Read& g, const char* ident,
                                  bool ident_present)
{
    std::vector<std::vector<int>> chains;
    // One curve needs no chaining. When chaining fails, assign drops whatever chains were begun
    // and puts all curves into one, in table order.
    if (g.curves.size() == 1)
        chains.push_back(g.curves);
    else if (chain_pipe_curves(r.slots, g.curves, &chains) != 0)
        chains.assign(1, g.curves);
    std::vector<int> primitives;
    for (size_t c = 0; c < chains.size(); ++c) {
        const int id = make_pipe_primitive(r, chains[c], g.radius, g.layer, g.colour);
        if (id < 0) continue;
        primitives.push_back(id);
        // The first chain has the plain identifier and later ones a number: for P1 the tags are
        // P1, P1_1, P1_2. The number is the chain's index, so a primitive that could not be made
        // leaves a gap.
        char tag[IDENT_BUFFER + 16];
        if (c == 0)
            std::snprintf(tag, sizeof tag, "%s", ident);
        else
            std::snprintf(tag, sizeof tag, "%s_%-d", ident, static_cast<int>(c));
        if (ident_present) add_tag_attribute(r.slots, id, tag);
        char name[40];
        std::snprintf(name, sizeof name, "pipe segment %d", g.last + 1);
        log_processed_entity(r.model, r.catia_id, g.layer, name, id);
    }
    return primitives;
}

} // namespace

void read_pipe_group_cat(const unsigned char* values, int count, int catia_id, int layer,
                         int colour, GCO_Data* slots, int* next, int* status)
{
    Pipe_Read r{values, count, catia_id, layer, colour, slots, next};
    *status = 0;
    if (!start_read(r)) {
        *status = -1;
        return;
    }
    const Table_Walk walk = walk_table(r);
    for (const Pipe_Group& g : form_groups(r)) {
        char ident[IDENT_BUFFER];
        const int length = element_identifier(r.model, g.key, ident, IDENT_BUFFER);
        if (length > 0)
            print_info_message("pipe group catia id %d ident %s has %d entities\n", g.key, ident,
                               static_cast<int>(g.members.size()));
        Group_Read read;
        const int ended = read_group_segments(r, walk, g, ident, &read);
        // Ends the reader before this group gets primitives; slots filled for it and for earlier
        // groups stay counted in *next.
        if (ended != 0) {
            *status = ended;
            return;
        }
        // Without a converted member there is nothing to build on. Members that were skipped have
        // already been counted in r.errors.
        if (read.curves.empty()) continue;
        const bool present = length >= PIPE_IDENT_MINIMUM;
        const std::vector<int> primitives = group_primitives(r, read, ident, present);
        // One primitive is enough for a detail here and pipe_grouping is not asked, while
        // read_pipe_cat needs grouping switched on and more than one segment.
        if (!primitives.empty())
            make_detail_and_ditto(r, primitives, length > 0 ? ident : "",
                                  "Add pipegroup detail id %d %s\n");
    }
    *status = r.errors == 0 ? 0 : -1;
}
