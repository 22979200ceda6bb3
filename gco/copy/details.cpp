/*
 * Copies what a detail holds into a block of its own. One recursive walk over the detail's members
 * feeds an Id_Sink, which either widens a low/high range or sets marks in a map of that range.
 * copy_detail_block runs it in both modes, range first because it sizes the map, then turns the
 * marks into new ids from 1 on. Slot 0 of the new block stands for the detail itself, without a
 * record. The copies are then filled in two passes, and a failure once the output block is begun
 * frees it and leaves it empty.
 */
#include "gco/copy/details.h"

#include <algorithm>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/output_prep.h"
#include "gco/copy/block_copy_rules.h"
#include "gco/store/record_kinds.h"
#include "gco/store/records.h"
#include "runtime/messages.h"

namespace {

// Where the walk over a detail puts the ids it reaches: marks in a map, or the widening of a
// range. Ids outside the block are never taken.
struct Id_Sink {
    Id_Sink(const GCO_Data* s, int n) : slots(s), num_slots(n) {}
    const GCO_Data* slots;
    int num_slots;
    // marking
    int low = 0;
    // Entry k stands for gco id low + k and becomes 1 when the walk reaches that id; the sink
    // never clears an entry.
    int* map = nullptr;
    int map_size = 0;
    // widening
    int* range_low = nullptr;
    // Set together with range_low. While both are null the sink marks, so map must be set then.
    int* range_high = nullptr;
    // Sum of the results of the solids' range queries. A failing one does not stop the walk, but
    // get_nested_detail_id_range returns the sum, so the caller still learns of it.
    int brep_result = 0;
    std::vector<int> visited; // details walked, so that one reaching itself ends

    bool widening() const { return range_low != nullptr; }
    bool in_block(long id) const { return id >= 0 && id < num_slots; }
    void id(long id)
    {
        // Records may hold -1 or stale ids, so the check is made here once and the closures below
        // can pass on what they read.
        if (!in_block(id)) return;
        if (widening())
            widen_id_range((int)id, range_low, range_high);
        else if (id - low >= 0 && id - low < map_size)
            map[id - low] = 1;
    }
    // What a brep or open solid uses: its range, or its marks.
    void brep(int id)
    {
        GCO_Data* s = const_cast<GCO_Data*>(slots);
        if (!widening()) {
            mark_brep_ids(s, id, low, map, num_slots, map_size);
            return;
        }
        // Separate variables, because the query writes a range for this one solid; passing its two
        // ends through id() merges it into the range of the whole walk and drops an end outside
        // the block.
        int lo = id, hi = id;
        brep_result += get_brep_id_range(s, id, &lo, &hi, num_slots);
        this->id(lo);
        this->id(hi);
    }
};

// The type is -1 unless the slot has both a header and a record, so a caller that gets a type of 0
// or more may read the record without further checks.
int type_at(const Id_Sink& s, long id)
{
    if (!s.in_block(id) || s.slots[id].header == nullptr || s.slots[id].entity == nullptr)
        return -1;
    return s.slots[id].header->entity_type;
}

template <class T>
const T* record_at(const Id_Sink& s, long id, int type)
{
    return type_at(s, id) == type ? static_cast<const T*>(s.slots[id].entity) : nullptr;
}

bool is_solid(int type)
{
    return type == GCO_BREP || type == GCO_OPEN_SOLID;
}

// Details and groups share the GCO_Detail record, so both can be walked the same way.
const GCO_Detail* detail_at(const Id_Sink& s, long id)
{
    int type = type_at(s, id);
    return type == GCO_DETAIL || type == GCO_GROUP
               ? static_cast<const GCO_Detail*>(s.slots[id].entity)
               : nullptr;
}

// The integer values of the slot's rows of the code.
template <class Each>
void attribute_ids(const GCO_Data& slot, int32_t code, Each each)
{
    const GCO_Attributes* list = slot.attributes;
    for (int r = 0; list != nullptr && list->rows != nullptr && r < list->count; ++r) {
        const GCO_Attribute& row = list->rows[r];
        if (row.code != code || row.value_type != 'i' || row.values == nullptr) continue;
        for (int k = 0; k < row.nvalues; ++k) each(row.values[k].i);
    }
}

template <class Each>
void record_ids(int type, const void* record, Each each)
{
    // The visitor wants a writable record, hence the cast; the callbacks given here only read
    // through it. References that hold no id are dropped before each() sees them.
    gco_visit_ids(type, const_cast<void*>(record), [&](const Gco_Id_Ref& ref) {
        int id = gco_id_of(ref);
        if (id >= 0) each(id, ref);
    });
}

// ---- closures

void edge_ids(Id_Sink& s, int e)
{
    // Taken before the record is looked at, so an id whose slot holds no edge is still collected,
    // only without a curve or vertices.
    s.id(e);
    const GCO_Edge* edge = record_at<GCO_Edge>(s, e, GCO_EDGE);
    if (edge == nullptr) return;
    s.id(edge->curvid);
    s.id(edge->vertid[0]);
    s.id(edge->vertid[1]);
}

void face_ids(Id_Sink& s, int f)
{
    s.id(f);
    const GCO_Face* face = record_at<GCO_Face>(s, f, GCO_FACE);
    if (face == nullptr) return;
    s.id(face->surfid);
    const size_t n =
        face->nedges != nullptr && face->edgeptr != nullptr ? face_entry_count(face) : 0;
    for (size_t k = 0; k < n; ++k) {
        // The sign tells the kind of entry: 7 is edge 7 and brings its curve and both vertices, -7
        // is a vertex loop at vertex 7 and brings that vertex alone, 0 names nothing. INT32_MIN is
        // left out because its negation does not fit an int.
        const int e = face->edgeptr[k];
        if (e > 0)
            edge_ids(s, e);
        else if (e < 0 && e != INT32_MIN)
            s.id(-e);
    }
}

void feature_info_ids(Id_Sink& s, const GCO_Feature_Info* fi)
{
    if (fi == nullptr) return;
    // Edge lists and the extra ids count only when positive, while 0 in the face lists below is an
    // ordinary gco id.
    for (int k = 0; fi->edge_ids != nullptr && k < fi->num_edges; ++k)
        if (fi->edge_ids[k] > 0) edge_ids(s, fi->edge_ids[k]);
    for (int k = 0; fi->face_ids != nullptr && k < fi->num_faces; ++k) face_ids(s, fi->face_ids[k]);
    for (int k = 0; fi->extra_ids != nullptr && k < fi->num_extra_ids; ++k)
        if (fi->extra_ids[k] > 0) edge_ids(s, fi->extra_ids[k]);
    for (int k = 0; fi->feat_face_ids != nullptr && k < fi->num_feat_faces; ++k)
        face_ids(s, fi->feat_face_ids[k]);
}

// The feature information's lists, then what the kind holds: a closed, offset or projected
// face with what it uses, a volume's solid with its parts.
void psol_ids(Id_Sink& s, const GCO_Psol* psol)
{
    feature_info_ids(s, psol_feature_info(psol));
    record_ids(GCO_PSOL, psol, [&](int id, const Gco_Id_Ref& ref) {
        // The feature information's ids were followed above with their edges and faces. This also
        // drops a plane or axis id of 0, which would otherwise pull in entity 0.
        if (!psol_kind_reference(ref)) return;
        s.id(id);
        const int kind = psol->prim_type;
        // For the other kinds a referenced face is collected by its own id only, without its
        // surface and edges.
        const bool on_face = kind == PSOL_CLOSE || kind == PSOL_OFFSET || kind == PSOL_PROJECT;
        if (on_face && type_at(s, id) == GCO_FACE) face_ids(s, id);
        if (kind == PSOL_VOLUME && is_solid(type_at(s, id))) s.brep(id);
    });
}

void csol_ids(Id_Sink& s, const GCO_Csol* csol)
{
    for (int k = 0; csol->ops != nullptr && k < csol->num_ops; ++k)
        for (int operand : {csol->ops[k].left, csol->ops[k].right}) {
            // An operand is an id only while positive.
            if (operand <= 0) continue;
            s.id(operand);
            // A solid operand brings its parts and a primitive what it refers to; an operand of
            // another type brings only itself.
            const int type = type_at(s, operand);
            if (is_solid(type)) s.brep(operand);
            if (type == GCO_PSOL)
                psol_ids(s, static_cast<const GCO_Psol*>(s.slots[operand].entity));
        }
    for (int k = 0; csol->brep_ids != nullptr && k < csol->num_breps; ++k) s.id(csol->brep_ids[k]);
}

void dim2_graphics_ids(Id_Sink& s, const GCO_Dimension2* d)
{
    for (int k = 0; d->graphics != nullptr && k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = d->graphics[k];
        // The sub type decides whether dim_conic holds a gco id at all, so it has to be tested
        // before the value is used.
        if (g != nullptr && dim2_geometry_is_entity(g->sub_type)) s.id(g->dim_graphics.dim_conic);
    }
}

// The member must be a dimension2 with a record, which member_ids has established through type_at.
void dim2_ids(Id_Sink& s, int member)
{
    dim2_graphics_ids(s, static_cast<const GCO_Dimension2*>(s.slots[member].entity));
    attribute_ids(s.slots[member], GCO_ATTR_LINKED_DIM2_CODE, [&](int32_t v) {
        s.id(v);
        // A linked dimension brings its graphics but its own links are not followed, so two
        // dimensions linked to each other cannot loop.
        if (const GCO_Dimension2* linked = record_at<GCO_Dimension2>(s, v, GCO_DIMENSION2))
            dim2_graphics_ids(s, linked);
    });
    // The range also covers the visible-PMI values, so that those the copy carries are rewritten.
    if (s.widening())
        attribute_ids(s.slots[member], GCO_ATTR_VIEW_VISIBLE_PMI_CODE, [&](int32_t v) { s.id(v); });
}

void sketch_ids(Id_Sink& s, const GCO_Sketch* sketch)
{
    record_ids(GCO_SKETCH, sketch, [&](int id, const Gco_Id_Ref&) { s.id(id); });
    for (int k = 0; sketch->dim2_ids != nullptr && k < sketch->no_of_dim2s; ++k) {
        const GCO_Dimension2* d = record_at<GCO_Dimension2>(s, sketch->dim2_ids[k], GCO_DIMENSION2);
        // The datum entities are reached from the sketch because the record walk above yields only
        // the dimension's id, not what the dimension refers to.
        for (int j = 0; d != nullptr && d->datum != nullptr && j < d->ndatum; ++j)
            if (d->datum[j] != nullptr) s.id(d->datum[j]->he_id);
    }
    // What the constraints refer to only widens the range. An id inside the range without a mark
    // gets no copy, and its map entry becomes -1.
    if (!s.widening()) return;
    for (int k = 0; sketch->con_ids != nullptr && k < sketch->no_of_cons; ++k) {
        const int con = sketch->con_ids[k];
        if (const GCO_Constraint* c = record_at<GCO_Constraint>(s, con, GCO_CONSTRAINT))
            record_ids(GCO_CONSTRAINT, c, [&](int id, const Gco_Id_Ref&) { s.id(id); });
    }
}

void detail_ids(Id_Sink& s, int detail_id);

// What one member uses, by its type.
void member_ids(Id_Sink& s, int m)
{
    // A slot with a header but no record gives -1 and falls to the default case; its attributes
    // are still followed below.
    const int type = type_at(s, m);
    const void* record = type >= 0 ? s.slots[m].entity : nullptr;
    switch (type) {
    case GCO_BREP:
    case GCO_OPEN_SOLID: s.brep(m); break;
    case GCO_PSOL: psol_ids(s, static_cast<const GCO_Psol*>(record)); break;
    case GCO_CSOL: csol_ids(s, static_cast<const GCO_Csol*>(record)); break;
    case GCO_DIMENSION2: dim2_ids(s, m); break;
    case GCO_SKETCH: sketch_ids(s, static_cast<const GCO_Sketch*>(record)); break;
    case GCO_CONSTRAINT:
    case GCO_COMP_CRV:
        record_ids(type, record, [&](int id, const Gco_Id_Ref&) { s.id(id); });
        break;
    case GCO_GROUP: detail_ids(s, m); break;
    default: break;
    }
    attribute_ids(s.slots[m], GCO_ATTR_ID_REFERENCE_CODE, [&](int32_t v) { s.id(v); });
}

void detail_ids(Id_Sink& s, int detail_id)
{
    // Groups can contain each other, so each detail is walked once per sink. Skipping a repeat
    // loses nothing, since its ids have been collected already.
    if (std::find(s.visited.begin(), s.visited.end(), detail_id) != s.visited.end()) return;
    s.visited.push_back(detail_id);
    const GCO_Detail* d = detail_at(s, detail_id);
    for (int k = 0; d != nullptr && d->ents != nullptr && k < d->num_ents; ++k) {
        const int m = d->ents[k];
        // A member without a header is not even marked, so it gets no slot in a copy.
        if (!s.in_block(m) || s.slots[m].header == nullptr) continue; // not followed
        s.id(m);
        member_ids(s, m);
    }
}

Id_Sink marking_sink(const GCO_Data* slots, int num_slots, int low, int* map, int map_size)
{
    Id_Sink s(slots, num_slots);
    s.low = low;
    s.map = map;
    s.map_size = map_size;
    return s;
}

} // namespace

// Adds marks to those already in the map. The detail itself is marked only if something inside it
// refers back to it.
int mark_detail_ids(const GCO_Data* slots, int num_slots, int detail_id, int low, int* map,
                    int map_size)
{
    if (slots == nullptr || map == nullptr) return 0;
    Id_Sink s = marking_sink(slots, num_slots, low, map, map_size);
    detail_ids(s, detail_id);
    return 0;
}

void mark_psol_ids(const GCO_Data* slots, int num_slots, const GCO_Feature_Info* lists, int low,
                   int* map, int map_size)
{
    if (slots == nullptr || map == nullptr) return;
    Id_Sink s = marking_sink(slots, num_slots, low, map, map_size);
    feature_info_ids(s, lists);
}

void mark_face_ids(const GCO_Data* slots, int num_slots, int face_id, int low, int* map,
                   int map_size)
{
    if (slots == nullptr || map == nullptr) return;
    Id_Sink s = marking_sink(slots, num_slots, low, map, map_size);
    face_ids(s, face_id);
}

// Widens the range already in low and high, so the caller must set both first. The result is -1
// when the slot holds no detail or group, and nonzero when a solid's range could not be had.
int get_nested_detail_id_range(const GCO_Data* slots, int num_slots, int detail_id, int* low,
                               int* high)
{
    if (slots == nullptr) return -1;
    Id_Sink s(slots, num_slots);
    s.range_low = low;
    s.range_high = high;
    if (detail_at(s, detail_id) == nullptr) return -1;
    detail_ids(s, detail_id);
    return s.brep_result;
}

int get_detail_id_range(const GCO_Data* slots, int num_slots, int detail_id, int* low, int* high)
{
    *low = *high = detail_id;
    return get_nested_detail_id_range(slots, num_slots, detail_id, low, high);
}

namespace {

// ---- copy_detail_block

// False when a part of the detail's slot could not be copied.
bool placeholder_slot(const GCO_Data& detail, GCO_Data* slot)
{
    *slot = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    // The parts are copied and the record stays null. On failure the parts already made remain in
    // the slot, and fail_copy frees them with the block.
    if (detail.header != nullptr) {
        slot->header = copy_entity_header(&detail.header);
        if (slot->header == nullptr) return false;
        slot->header->usage = GCO_USAGE_USED;
    }
    if (detail.relations != nullptr) slot->relations = copy_relations(&detail.relations);
    if (detail.attributes != nullptr) slot->attributes = copy_attributes(&detail.attributes);
    return (detail.relations == nullptr || slot->relations != nullptr) &&
           (detail.attributes == nullptr || slot->attributes != nullptr);
}

// The first marked entity with a header of a type the copy does not carry; -1 when none.
int first_unsupported(const GCO_Data* slots, const Id_Map& map)
{
    for (size_t k = 0; k < map.to.size(); ++k) {
        const GCO_Data& s = slots[map.low + (long)k];
        // A plain detail nested in this one is among the refused types, as the rule table gives it
        // no detail copy, whereas a group is carried. Marked slots without a header pass.
        if (map.to[k] > 0 && s.header != nullptr &&
            !block_op_supports(Block_Op::detail, s.header->entity_type))
            return s.header->entity_type;
    }
    return -1;
}

// Both passes over the marked entities: ids and header parts, then records. -1 when a part
// cannot be copied (the store has reported it), or after the message of a copy without a record.
int carry_members(const Carry_Context& cx)
{
    const Id_Map& map = *cx.map;
    // All headers must exist before any record is carried: carrying a record sets usage 'g' on the
    // copies it refers to, and a header made later would lack that mark and reset it to 'n'.
    for (size_t k = 0; k < map.to.size(); ++k) {
        if (map.to[k] < 0) continue;
        const GCO_Data& from = cx.source[map.low + (long)k];
        GCO_Data& to = cx.target[map.to[k]];
        // A negative he_id becomes 0 in the copy, so a marked entity does not end up looking like
        // an empty slot.
        to.he_id = from.he_id < 0 ? 0 : from.he_id;
        to.tg_id = from.tg_id;
        if (from.header != nullptr && carry_slot_parts(cx, map.low + (int)k, map.to[k]) != 0)
            return -1;
    }
    for (size_t k = 0; k < map.to.size(); ++k) {
        const int source_id = map.low + (int)k, new_id = map.to[k];
        if (new_id < 0 || cx.source[source_id].header == nullptr) continue;
        const int type = cx.target[new_id].header->entity_type;
        // A group that cannot be created has said nothing; a record copy that gives nothing
        // gets the message.
        if (carry_record(cx, source_id, new_id) != 0 && type == GCO_GROUP) return -1;
        // Also reached when the source slot has a header but no record: carry_record then succeeds
        // with nothing made, and the whole copy fails here. Dittos are meant to have no record.
        if (cx.target[new_id].entity == nullptr && type != GCO_DITTO) {
            print_error_message("Error in copy detail block - gco_id %d to %d\n", source_id,
                                new_id);
            return -1;
        }
    }
    // Runs last because a sketch may precede its dimensions, whose records must exist by now. The
    // record walk left their datum ids as source ids, so they go through the map exactly once,
    // here.
    rewrite_pending_datums(cx, cx.pending_dim2);
    return 0;
}

int fail_copy(GCO_Block* out)
{
    free_gco_block(out);
    *out = GCO_Block{nullptr, 0, 0, GCO_ID_NONE};
    return -1;
}

} // namespace

int copy_detail_block(const GCO_Block* source, int detail_id, GCO_Block* out)
{
    if (source == nullptr || source->gco_data == nullptr || out == nullptr) return -1;
    GCO_Data* slots = source->gco_data;
    const int n = source->num_ents;
    // Phase 1: range and marks.
    int low = 0, high = 0;
    // Up to the expansion below out is untouched, so these early returns need no cleanup. The
    // range starts at detail_id, which keeps detail_id - low a valid index into the map.
    if (get_detail_id_range(slots, n, detail_id, &low, &high) != 0) return -1;
    Id_Map map;
    map.low = low;
    map.to.assign((size_t)high - low + 1, 0);
    mark_detail_ids(slots, n, detail_id, low, map.to.data(), (int)map.to.size());
    // The detail is represented by slot 0 and must not be copied a second time if a member refers
    // to it. With detail 4, range 4 to 9 and marks on 5, 7 and 9, the new ids are 1, 2 and 3 and
    // four slots are used.
    map.to[detail_id - low] = 0;
    const int bad = first_unsupported(slots, map);
    if (bad >= 0) {
        print_error_message("Error in copy detail block - unsupported type %d\n", bad);
        return -1;
    }
    // Phase 2: the output block, slot 0 standing for the detail.
    const int used = 1 + map.number(1);
    *out = GCO_Block{nullptr, 0, 0, GCO_ID_NONE};
    if (expand_gco_block(out, used) != 0) {
        print_error_message("Error - Out of Memory for detail processing - Aborting\n");
        return fail_copy(out);
    }
    out->num_ents = used;
    if (!placeholder_slot(slots[detail_id], &out->gco_data[0])) return fail_copy(out);
    // Phase 3: the copies.
    std::vector<int32_t> pending;
    // The source is writable here only because a move shares this context; a detail copy takes
    // nothing out of it.
    const Carry_Context cx{Block_Op::detail, slots, out->gco_data, &map, &pending};
    if (carry_members(cx) != 0) return fail_copy(out);
    return 0;
}
