/*
 * Explodes draw dittos and draw symbols into ordinary slots of the GCO block, moved to where the
 * instance places them. For a ditto, its workspace is made current and walked twice, first to
 * count and reset the elements, then to read them, and the whole range of new slots is transformed
 * at the end; nested dittos recurse through RD_dditto_CATIA. A symbol is one stack of member
 * records, each moved straight after it is read. Both use the same member table and send
 * annotations to read_ann_gco in member mode, which leaves the placement to this code.
 */
#include "catia4/read/annotations/draw_dittos.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catia4/read/annotations/annotations.h"
#include "catia4/read/appearance/colours.h"
#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/drafting/draft_views.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_index.h"
#include "catia4/read/drafting/drafting_slots.h"
#include "catia4/read/drafting/entity_visibility.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/elements/element_dispatch.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/walk/element_walk.h"
#include "catia4/read/walk/workspaces.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "store_ops/transforms/entity_transforms.h"
#include "store_ops/transforms/matrix_transforms.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Limits the counting pass, so that a walk which neither ends nor repeats a tracked id still
// stops.
constexpr int DITTO_COUNT_SEARCHES = 50000;
// Dittos within dittos: deeper than this no real drawing goes.
constexpr int MAX_DITTO_DEPTH = 64;
// Used only to reserve slots ahead of the reading; long long makes its product with a member count
// 64-bit.
constexpr long long SLOTS_PER_MEMBER = 3;

// Chooses the reader of a member. No row of the table uses NONE: an unlisted type shows up as a
// null row instead.
enum class Member { NONE, GEOMETRY, ANNOTATION, NESTED_DITTO };

struct Member_Type {
    int type;
    const char* name;
    Member kind;
};
// A type without a row is not read as a member: ditto and symbol code both pass it over without an
// error. The names go into the log lines as they stand, trailing blanks included.
const Member_Type member_types[] = {
    {V4_CODE_POINT, "point", Member::GEOMETRY},
    {V4_CODE_LINE, "line ", Member::GEOMETRY},
    {V4_CODE_CURVE, "curve", Member::GEOMETRY},
    {V4_CODE_PLANE, "plane", Member::GEOMETRY},
    {V4_CODE_SURFACE, "surface", Member::GEOMETRY},
    {V4_CODE_SOLID, "solid", Member::GEOMETRY},
    {V4_CODE_FACETED_SOLID, "solid", Member::GEOMETRY},
    {V4_CODE_ARC, "arc  ", Member::GEOMETRY},
    {V4_CODE_ELLIPSE, "conic", Member::GEOMETRY},
    {V4_CODE_PARABOLA, "conic", Member::GEOMETRY},
    {V4_CODE_HYPERBOLA, "conic", Member::GEOMETRY},
    {V4_CODE_CONIC, "conic", Member::GEOMETRY},
    {V4_CODE_DRAW_POINT, "draw point ", Member::GEOMETRY},
    {V4_CODE_DRAW_LINE, "draw line ", Member::GEOMETRY},
    {V4_CODE_DRAW_CIRCLE_82, "draw circle", Member::GEOMETRY},
    {V4_CODE_DRAW_CIRCLE, "draw circle", Member::GEOMETRY},
    {V4_CODE_DRAW_ELLIPSE_86, "draw ellipse", Member::GEOMETRY},
    {V4_CODE_DRAW_ELLIPSE, "draw ellipse", Member::GEOMETRY},
    {V4_CODE_DRAW_PARABOLA_87, "draw parabola", Member::GEOMETRY},
    {V4_CODE_DRAW_PARABOLA, "draw parabola", Member::GEOMETRY},
    {V4_CODE_DRAW_HYPERBOLA_88, "draw hyperbola", Member::GEOMETRY},
    {V4_CODE_DRAW_HYPERBOLA, "draw hyperbola", Member::GEOMETRY},
    {V4_CODE_DRAW_CURVE, "draw curve", Member::GEOMETRY},
    {V4_CODE_DIMENSION, "draw v3 dimension ", Member::ANNOTATION},
    {V4_CODE_ANNOTATION, "draw v4 annotation ", Member::ANNOTATION},
    {V4_CODE_DRAW_TEXT, "draw v3 text ", Member::ANNOTATION},
    {V4_CODE_ANNOTATION_100, "draw arrow ", Member::ANNOTATION},
    {V4_CODE_ANNOTATION_102, "draw shape ", Member::ANNOTATION},
    {V4_CODE_DRAW_DITTO, "draw ditto", Member::NESTED_DITTO},
};

const Member_Type* member_type(int type)
{
    for (const Member_Type& m : member_types)
        if (m.type == type) return &m;
    return nullptr;
}

bool trace()
{
    return debug_level == DRAFT_DEBUG_STEPS;
}

void trace_placement(const char* format, const double p[6], int ier)
{
    print_debug_message(format, p[0], p[1], p[2], p[3], p[4], p[5], ier);
}

// Gives back the slots from `first` on.
void give_back(GCO_Block* block, int first)
{
    // The slots are emptied before num_ents drops, because the old count is the end of the range.
    empty_slots(block->gco_data, first, block->num_ents);
    block->num_ents = first;
}

std::vector<int> block_drawings(const GCO_Block* block)
{
    return drawings_gco(block->gco_data, block->num_ents);
}

} // namespace

// The six numbers are the images of the x axis (a, b) and the y axis (c, d), then the shift. The z
// factor is the plane determinant over the length of the x axis, so a uniform scale also holds in
// depth: 2, 0, 0, 2 gives 4 / 2 = 2. A mirror 1, 0, 0, -1 gives z = -1, which keeps the 3D
// determinant positive and makes the mirror a half turn about x. An x axis of zero length gives z
// = 0 instead of a division by zero.
Transform4x3 instance_transform(const double p[6])
{
    const double a = p[0], b = p[1], c = p[2], d = p[3];
    const double length = std::sqrt(a * a + b * b);
    const double z = length > 0.0 ? (a * d - b * c) / length : 0.0;
    return Transform4x3{{{a, b, 0}, {c, d, 0}, {0, 0, z}, {p[4], p[5], 0}}};
}

// ---------------------------------------------------------------- draw dittos

namespace {

// What the reading of one ditto's workspace shares.
struct Ditto_Read {
    int model, workspace, colour, bpln;
    GCO_Block* block;
    int* gco_ids;
    // One buffer serves all geometry of the ditto and is grown before each load when an element
    // needs it.
    Value_Buffer_V4 xmat;
    // Listed once, before the members are read.
    std::vector<int> drawings;
};

void trace_member(const Element_V4& e, int i, int ichk)
{
    if (trace())
        print_debug_message("Debug: i %d jent %d type %d lay %d sho %d ichk %d\n", i, e.jent,
                            e.ptype, e.lay, e.sho, ichk);
}

// Reads one annotation with the ditto's plane as its realm plane, not its own. A dimension makes
// its own plane current during the read, so the plane found on entry is saved first and set again
// at the end, even when the masks refuse the element.
void read_ditto_annotation(Ditto_Read& r, Element_V4& e, int i, int colour)
{
    const int ichk = gcheck_mask_cat(e.ptype, e.stype, &e.lay, e.sho);
    trace_member(e, i, ichk);
    int plane = 0;
    get_background_plane_v4(&plane);
    if (e.ptype == V4_CODE_DIMENSION) {
        int own = 0, ier = 0;
        entity_bpln(r.model, e.jent, e.ptype, 0, &own);
        cicbpl(&r.model, &own, &ier);
    }
    // Member mode leaves the coordinates as the detail has them, and dr_cat_dditto moves them
    // later. The result is not needed, since a failing read has reported itself.
    if (ichk != 0)
        read_ann_gco(r.model, e.jent, e.ptype, e.stype, nullptr, e.lmat, e.lay, e.sho, colour,
                     r.bpln, 0, r.gco_ids, r.block, DIM_REALM_MEMBER, 0);
    // The ditto's workspace plane holds again for the next element.
    int ier = 0;
    cicbpl(&r.model, &plane, &ier);
}

// Works in the first free slot and raises num_ents as its last step, so an early return leaves the
// count as it was and the next element takes the same slot.
void read_ditto_geometry(Ditto_Read& r, Element_V4& e, int i, int colour, const char* name)
{
    const int ichk = gcheck_mask_cat(e.ptype, e.stype, &e.lay, e.sho);
    trace_member(e, i, ichk);
    if (ichk == 0) return;
    if (trace()) print_debug_message("Debug: lmat %d curlmat %d\n", e.lmat, r.xmat.capacity);
    // Room is made before the slot array is fetched below, so no pointer from before a growth is
    // used.
    if (!grow_values(&r.xmat, e.lmat) || !ensure_slots(r.block, r.block->num_ents + 1LL)) {
        fail_entity(r.model, e.jent, e.ptype);
        return;
    }
    if (trace()) print_debug_message("Debug: before dr_cat_data ier %d\n", 0);
    const int ier = dr_cat_data(r.model, e.jent, e.lmat, &r.xmat);
    if (trace()) print_debug_message("Debug: after dr_cat_data ier %d\n", ier);
    if (ier != 0) {
        fail_entity(r.model, e.jent, e.ptype);
        return;
    }
    if (debug_level == DRAFT_DEBUG_INNER)
        print_debug_message("Debug: in dr_cat_dditto dr_cat_ent passed bpln %d\n", r.bpln);
    const int id = r.block->num_ents;
    GCO_Data* s = r.block->gco_data;
    if (read_element_gco(r.model, e.jent, r.xmat.data, e.lmat, e.ptype, e.stype, e.lay,
                         DRAFT_USAGE_NORMAL, &s[id]) != 0) {
        fail_entity(r.model, e.jent, e.ptype);
        return;
    }
    s[id].he_id = e.jent;
    add_colour_attribute(s, id, DRAFT_COLOUR_SOURCE, colour);
    s[id].header->realm_id = r.bpln;
    // The view realm needs a plane other than 0 that has no drawing among the slots before id;
    // otherwise the element goes to the model realm.
    s[id].header->realm =
        r.bpln != 0 && drawing_exists_gco(s, id, r.bpln) == 0 ? GCO_REALM_VIEW : GCO_REALM_MODEL;
    // A failure here is only printed: the element itself stays and is counted.
    if (read_entity_subparts_v4(r.model, s, id, id, e.jent, r.xmat.data, e.lmat, e.ptype,
                                static_cast<int>(r.drawings.size()),
                                r.drawings.empty() ? nullptr : r.drawings.data()) != 0)
        print_error_message("Error: reading visibility attributes.\n");
    log_processed_entity(r.model, e.jent, e.lay, name, id);
    ++r.block->num_ents;
}

void read_ditto_member(Ditto_Read& r, Element_V4& e, int i)
{
    int colour = r.colour;
    // An element's own colour is used only when it is neither defaulted nor 0. Otherwise it
    // inherits the ditto's colour, which is already RGB and is handed down to nested dittos in the
    // same way.
    if (e.colour_defaulted == 0 && e.col != 0) {
        colour = e.col;
        colour_index_to_rgb_v4(r.model, &colour);
    }
    if (trace()) print_debug_message("Debug: processing type %d jent %d\n", e.ptype, e.jent);
    const Member_Type* m = member_type(e.ptype);
    if (m != nullptr && m->kind == Member::NESTED_DITTO) {
        // Nested members are moved by their own placement within this call, and again with the
        // outer ditto's range. With an inner shift of (10, 0) and an outer one of (0, 5), a point
        // at (1, 1) goes to (11, 1) and then to (11, 6).
        const int status =
            RD_dditto_CATIA(r.model, e.jent, r.workspace, colour, r.block, r.gco_ids, r.bpln);
        // A nested ditto that fails marks the read as failed, but the outer one goes on with its
        // next element.
        if (status != 0) {
            print_error_message("Error: processing nested draw ditto - %d\n", status);
            run_status.read_status = 1;
        }
    } else if (m != nullptr && m->kind == Member::ANNOTATION) {
        read_ditto_annotation(r, e, i, colour);
    } else if (e.jent > 0 && gco_id_of(r.gco_ids, e.jent) < 0 && m != nullptr) {
        // Only geometry is tested against gco_ids; annotations and nested dittos are read without
        // that test.
        read_ditto_geometry(r, e, i, colour, m->name);
    }
}

// The elements of the workspace, each reset to be read afresh; their number.
int count_ditto_elements(int model, int* gco_ids)
{
    Element_V4 e;
    // The flags are sized from gco_ids[0], negated: -200 gives 201 flags. Without the table only
    // id 0 is tracked, and the search limit ends a walk that goes round.
    std::vector<bool> met(gco_ids ? static_cast<size_t>(-static_cast<long long>(gco_ids[0])) + 1
                                  : 1);
    int count = 0;
    for (int calls = 0; calls < DITTO_COUNT_SEARCHES; ++calls) {
        // An error just ends the count; only the reading pass reports search errors.
        if (next_entity(model, &e) != V4_OK || e.jent < 0) break;
        // A ring that delivers an element again has turned back on itself.
        if (e.jent < static_cast<int>(met.size())) {
            if (met[e.jent]) break;
            met[e.jent] = true;
        }
        ++count;
        // The same workspace can be placed many times. Without this reset, geometry that still has
        // a slot number from an earlier placement would be skipped in this one.
        set_gco_id(gco_ids, e.jent, -1);
    }
    return count;
}

// The reading pass: 0, or -1 after a failed element search.
int read_ditto_elements(Ditto_Read& r, int count)
{
    Element_V4 e;
    // Bounded by the count of the first pass, which stopped at the first repeated element, so this
    // loop needs no flags of its own.
    for (int i = 0; i < count && e.jent >= 0; ++i) {
        const int status = next_entity(r.model, &e);
        if (status != V4_OK) {
            print_error_message("Error: next entity error %d\n", status);
            run_status.read_status = 1;
            return -1;
        }
        if (e.jent < 0) break;
        read_ditto_member(r, e, i);
    }
    return 0;
}

} // namespace

// Expects the workspace to be current already, since the walk itself names none. A failed search
// or placement gives back every slot of the ditto, while a single member that cannot be read is
// reported and left out.
int dr_cat_dditto(int model, int workspace, const double placement[6], int colour, GCO_Block* block,
                  int* gco_ids, int bpln)
{
    const int start = block->num_ents;
    if (trace()) print_debug_message("Debug: in dr_cat_dditto bpln = %d \n", bpln);
    const int count = count_ditto_elements(model, gco_ids);
    if (trace()) print_debug_message("Debug: in dr_cat_dditto count = %d\n", count);
    // With 10 slots in use and 20 elements this asks for 70. It is only a reservation, and its
    // result can be ignored because each reader ensures its own slot before writing.
    ensure_slots(block, start + SLOTS_PER_MEMBER * count);
    Ditto_Read r{model, workspace, colour, bpln, block, gco_ids, {}, block_drawings(block)};
    if (!start_values(&r.xmat)) {
        print_error_message("Error: no malloc of xmat\n");
        return -1;
    }
    print_error_message(" \n");
    int status = read_ditto_elements(r, count);
    free_values(&r.xmat);
    if (debug_level == DRAFT_DEBUG_INNER)
        print_debug_message("Debug: in dr_dditto_cat tra=%f,%f,%f %f,%f,%f\n", placement[0],
                            placement[1], placement[2], placement[3], placement[4], placement[5]);
    const Transform4x3 t = instance_transform(placement);
    // Nested members lie in the same range, so they are moved here too. A ditto that yielded no
    // slot skips the move and still succeeds.
    if (status == 0 && block->num_ents > start &&
        transform_dditto(block, start, block->num_ents, t) != 0) {
        // Members left where the detail has them would lie in the wrong place.
        print_error_message("Error: moving draw ditto members to their placement\n");
        run_status.read_status = 1;
        status = -1;
    }
    if (status != 0) give_back(block, start);
    return status;
}

// An error of get_draw_ditto_v4 is returned as it is, and later failures as -1. The parent is the
// workspace to return to, with 0 for the master workspace.
int RD_dditto_CATIA(int model, int ditto, int parent, int colour, GCO_Block* block, int* gco_ids,
                    int bpln)
{
    int workspace = 0, ier = 0;
    double placement[6] = {0, 0, 0, 0, 0, 0};
    get_draw_ditto_v4(&model, &ditto, &workspace, placement, &ier);
    if (debug_level == DRAFT_DEBUG_INNER) {
        print_debug_message("Debug: in RD_dditto_CATIA DRAW ditto %d workspace %d \n", ditto,
                            workspace);
        trace_placement("Debug: dditto transform tra[]=%f,%f,%f,%f,%f,%f ier %d\n", placement, ier);
        print_debug_message("Debug: draw ditto %d  wsp %d  ier %d\n", ditto, workspace, ier);
        if (parent != 0)
            print_debug_message("Debug: nested ditto inside wsp %d\n", parent);
        else
            print_debug_message("Debug: ditto referenced from master wsp \n");
    }
    // This return and the one below come before the workspace is changed, so they have nothing to
    // restore.
    if (ier != 0) return ier;
    // The workspaces now being exploded, outermost first, held in the reader state so that nested
    // calls see them. Push and pop must stay paired: a workspace left behind would be refused at
    // its next placement.
    std::vector<int>& reading = reader_state_v4.drafting.ditto_workspaces;
    // A workspace that places itself, directly or through other dittos, would
    // be exploded without end.
    if (std::find(reading.begin(), reading.end(), workspace) != reading.end() ||
        static_cast<int>(reading.size()) >= MAX_DITTO_DEPTH) {
        // Also reached by depth alone: with 64 workspaces open, the next one is refused even if it
        // is new.
        print_error_message("Error: draw ditto %d places workspace %d within itself\n", ditto,
                            workspace);
        run_status.read_status = 1;
        return -1;
    }
    make_workspace_current_v4(model, workspace, &ier);
    if (debug_level == DRAFT_DEBUG_INNER)
        print_debug_message("Debug: in RD_dditto_CATIA changed to workspace %d, ier %d\n",
                            workspace, ier);
    reading.push_back(workspace);
    const int status = dr_cat_dditto(model, workspace, placement, colour, block, gco_ids, bpln);
    reading.pop_back();
    // Done whatever the status, because the caller goes on walking its own workspace after this
    // returns.
    if (parent != 0)
        make_workspace_current_v4(model, parent, &ier);
    else
        reset_workspace_v4(nullptr, &ier);
    return status != 0 ? -1 : 0;
}

// ---------------------------------------------------------------- draw symbols

void get_symbol_members_v4(int, int jele, std::vector<int>* members, int* ier)
{
    members->clear();
    *ier = V4_NO_DRAFT_DATA;
    // Checked before the id is turned into an offset: element 3 gives 16, while 0 would give a
    // negative one.
    if (!valid_catia_id_v4(jele)) return;
    int length = 0;
    unsigned char* data = get_subrecord_v4((jele - 1) * 8, DRAFT_SUB_SUPPRESSED, 1, &length, ier);
    if (data == nullptr) return;
    // The first four bytes hold the count, big-endian, and the 16-bit member numbers start at byte
    // 8. Data shorter than the count field gives an empty list.
    const long long count = length >= 4 ? be_int32_v4(data) : 0;
    // No more numbers than the sub-record holds.
    const long long room = length > 8 ? (length - 8) / 2 : 0;
    // A length of 14 has room for (14 - 8) / 2 = 3 numbers, so a count of 10 still yields only 3.
    for (long long i = 0; i < count && i < room; ++i)
        members->push_back(be_int16_v4(data + 8 + 2 * i));
    std::free(data);
}

namespace {

// What the reading of one symbol instance shares.
struct Symbol_Read {
    int model, jele, jsym, layer, show, bpln;
    GCO_Block* block;
    int* gco_ids;
    // Left empty when the symbol has no identifier, and add_dsym then adds no attribute.
    std::string ident;
    Transform4x3 transform;
};

// Bytes of a member record's header: its colour is stored as the index plus 127.
enum { MEMBER_TYPE = 2, MEMBER_STYPE = 3, MEMBER_COLOUR = 5, MEMBER_COLOUR_OFFSET = 127 };

// One member record of the stack.
struct Symbol_Member {
    int k;        // its number, from 1
    long long at; // byte offset in the stack
    int words;    // L - 1 values
    int type, stype, colour;
    // Points into the stack buffer, so it holds only until that buffer is freed or grown.
    const unsigned char* values;
};

// Reads the record at *at and steps past it; at the end it returns false and leaves *at and *m
// unchanged. The length counts 8-byte words with the header word included: 5 means 4 words of
// values and a step of 40 bytes. A colour byte of 130 gives index 3.
bool next_member(const Value_Buffer_V4& stack, int words, long long* at, Symbol_Member* m)
{
    // The header word must lie wholly inside the stack before its bytes are read.
    if (*at + 8 > 8LL * words) return false;
    const unsigned char* p = stack.data + *at;
    const int length = be_int16_v4(p);
    // A member length below 1, or past the stack, ends the stack.
    if (length < 1 || *at + 8LL * length > 8LL * words) return false;
    m->at = *at;
    m->words = length - 1;
    m->type = static_cast<signed char>(p[MEMBER_TYPE]);
    m->stype = static_cast<signed char>(p[MEMBER_STYPE]);
    m->colour = p[MEMBER_COLOUR] - MEMBER_COLOUR_OFFSET;
    m->values = p + 8;
    *at += 8LL * length;
    return true;
}

void add_dsym(const Symbol_Read& r, int id)
{
    if (!r.ident.empty())
        add_named_text_attribute(r.block->gco_data, id, ATTR_CODE_DSYM, "DSYM", r.ident.c_str());
}

// A geometry member into the free slot: its slot count (1), or -1.
int read_symbol_geometry(Symbol_Read& r, const Symbol_Member& m, int colour, const char* name)
{
    if (!ensure_slots(r.block, r.block->num_ents + 1LL)) return -1;
    // The element readers may work on the values in place: a copy of them.
    std::vector<unsigned char> values(m.values, m.values + 8LL * m.words);
    // num_ents is raised only at the end, so a failed read leaves the block's count alone and
    // needs no giving back.
    const int id = r.block->num_ents;
    GCO_Data* s = r.block->gco_data;
    if (read_element_gco(r.model, r.jsym, values.data(), m.words, m.type, m.stype, r.layer,
                         DRAFT_USAGE_NORMAL, &s[id]) != 0)
        return -1;
    s[id].he_id = r.jsym;
    s[id].header->realm_id = r.bpln;
    // Plane 0 keeps the member in model space; otherwise the choice depends on a drawing for the
    // plane among the slots before this one.
    s[id].header->realm = r.bpln == 0                         ? GCO_REALM_MODEL
                          : drawing_exists_gco(s, id, r.bpln) ? GCO_REALM_DRAWING
                                                              : GCO_REALM_VIEW;
    add_dsym(r, id);
    log_processed_entity(r.model, r.jsym, r.layer, name, id);
    add_colour_attribute(s, id, DRAFT_COLOUR_SOURCE, colour);
    ++r.block->num_ents;
    return 1;
}

int read_symbol_annotation(Symbol_Read& r, const Symbol_Member& m, int colour, const char* name)
{
    int ier = 0;
    cicbpl(&r.model, &r.bpln, &ier);
    const int first = r.block->num_ents;
    // The values come from the stack record, so they are handed over with the call, and
    // read_ann_gco caches them under jele. It is told to be quiet because the log line below names
    // jsym instead. A read that returns 0 but adds no slot counts as a failure too.
    if (read_ann_gco(r.model, r.jele, m.type, m.stype, m.values, m.words, r.layer, r.show, colour,
                     r.bpln, m.k, r.gco_ids, r.block, DIM_REALM_MEMBER, 1) != 0 ||
        r.block->num_ents <= first)
        return -1;
    const int last = r.block->num_ents - 1;
    // Gives the annotation the same he_id as the geometry members of the symbol.
    r.block->gco_data[last].he_id = r.jsym;
    add_dsym(r, last);
    log_processed_entity(r.model, r.jsym, r.layer, name, last);
    return r.block->num_ents - first;
}

// Moves the member's slots by the instance placement; false (given back) when
// they cannot be moved.
bool place_member(Symbol_Read& r, int first)
{
    GCO_Data* s = r.block->gco_data;
    const bool dumps = debug_level == DRAFT_DEBUG_DETAIL;
    if (dumps) {
        print_debug_message("Debug: Before instance translation\n");
        print_gco_data(&s[r.block->num_ents - 1]);
    }
    for (int id = first; id < r.block->num_ents; ++id) {
        if (transform_entity(&s[id], r.transform) != 0) {
            // Takes back only this member, slots already moved included; members placed before it
            // stay.
            give_back(r.block, first);
            return false;
        }
        if (dumps) {
            print_debug_message("Debug: After instance translation\n");
            print_gco_data(&s[id]);
        }
    }
    return true;
}

// One member: 0 read, the reader's failure, or 1 passed over (status unchanged).
int read_symbol_member(Symbol_Read& r, const Symbol_Member& m)
{
    // The layer is copied because the mask check takes its address, and the next member must find
    // r.layer unchanged. The colour comes from the member's own record, not from the instance.
    int colour = m.colour, layer = r.layer;
    colour_index_to_rgb_v4(r.model, &colour);
    const int ichk = gcheck_mask_cat(m.type, m.stype, &layer, r.show);
    if (trace())
        print_debug_message("ent %d i %d type %d stype %d lay %d sho %d ichk %d\n", m.k,
                            static_cast<int>(m.at / 8), m.type, m.stype, layer, r.show, ichk);
    const Member_Type* t = ichk != 0 ? member_type(m.type) : nullptr;
    // Masked-out members, unlisted types and dittos inside a symbol all end here, without an
    // error.
    if (t == nullptr || t->kind == Member::NESTED_DITTO) return 1;
    const int first = r.block->num_ents;
    const int made = t->kind == Member::GEOMETRY ? read_symbol_geometry(r, m, colour, t->name)
                                                 : read_symbol_annotation(r, m, colour, t->name);
    // After a failed read the test stops before place_member, which expects at least one new slot.
    if (made < 0 || !place_member(r, first)) {
        report_entity_error(r.model, r.jsym, m.type);
        run_status.read_status = 1;
        return -1;
    }
    return 0;
}

} // namespace

// Loads the whole stack and goes over it twice with next_member: once to count the records for the
// slot reservation, once to read them. The buffer must last until the second pass ends, since the
// members point into it.
int dr_cat_dsymbol(int model, int jele, int jsym, int layer, int show, int,
                   const double placement[6], GCO_Block* block, int* gco_ids, int bpln)
{
    if (debug_level == DRAFT_DEBUG_INNER)
        print_debug_message("Debug: in dr_cat_dsymbol bpln = %d \n", bpln);
    Value_Buffer_V4 stack;
    if (!start_values(&stack)) {
        print_debug_message("no malloc of xmat\n");
        return -1;
    }
    int words = 0, ier = 0;
    cirsiz(&model, &jsym, &words, &ier);
    // Each step runs only if the one before succeeded, so ier holds the first failure, and the
    // single exit below frees the buffer.
    if (ier == 0 && !grow_values(&stack, words)) ier = DRAFT_FAILED;
    if (ier == 0) ier = dr_cat_data(model, jsym, words, &stack);
    if (ier != 0) {
        free_values(&stack);
        return ier;
    }
    Symbol_Read r{model,
                  jele,
                  jsym,
                  layer,
                  show,
                  bpln,
                  block,
                  gco_ids,
                  trimmed_identifier(model, jsym),
                  instance_transform(placement)};
    // An identifier that is one blank counts as none.
    if (r.ident == " ") r.ident.clear();
    std::vector<int> suppressed;
    int status = 0;
    get_symbol_members_v4(model, jele, &suppressed, &status);
    if (debug_level == DRAFT_DEBUG_INNER)
        trace_placement("Debug: in dr_dsymbol_cat tra=%f, %f, %f, %f, %f, %f\n", placement, 0);
    long long at = 0;
    Symbol_Member m{};
    int count = 0;
    while (next_member(stack, words, &at, &m)) ++count;
    ensure_slots(block, block->num_ents + SLOTS_PER_MEMBER * count);
    if (debug_level == DRAFT_DEBUG_INNER)
        print_debug_message("Debug: in dr_cat_dsymbol count = %d\n", count);
    // Records are numbered from 1, with suppressed and masked ones counted, so k matches the
    // suppressed list. The cursor only moves forward, which needs that list in ascending order.
    // With 2 and 5 in it, member 2 is skipped, the cursor moves on to 5 at member 3, and member 5
    // is skipped.
    size_t cursor = 0;
    at = 0;
    for (int k = 1; next_member(stack, words, &at, &m); ++k) {
        m.k = k;
        while (cursor < suppressed.size() && suppressed[cursor] < k) ++cursor;
        if (cursor < suppressed.size() && suppressed[cursor] == k) continue;
        const int member_status = read_symbol_member(r, m);
        if (member_status != 1) status = member_status;
    }
    free_values(&stack);
    return status;
}

// Looks up which symbol the instance refers to and its six placement numbers, then explodes it. If
// the lookup fails, its error is returned and the block is left as it was.
int RD_dsymbol_CATIA(int model, int jele, int layer, int show, int, int colour, GCO_Block* block,
                     int* gco_ids, int bpln)
{
    print_info_message("Info: Exploding symbol ");
    int jsym = 0, ier = 0;
    double placement[6] = {0, 0, 0, 0, 0, 0};
    get_bpln_axes_v4(model, jele, &jsym, placement, &ier);
    print_message_continuation(" on bpln %d\n", bpln);
    if (trace()) {
        print_debug_message("Debug: in RD_dsymbol_CATIA DRAW symbol %d %d \n", jele, jsym);
        trace_placement("Debug: dsymbol transform tra[]=%f,%f,%f,%f,%f,%f ier %d\n", placement,
                        ier);
    }
    if (ier != 0) {
        // A symbol whose placement cannot be read is not exploded: the read says so.
        fail_entity(model, jele, V4_CODE_DRAW_SYMBOL);
        return ier;
    }
    return dr_cat_dsymbol(model, jele, jsym, layer, show, colour, placement, block, gco_ids, bpln);
}
