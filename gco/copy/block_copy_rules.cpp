#include "gco/copy/block_copy_rules.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/output_prep.h"
#include "gco/store/feature_records.h"
#include "gco/store/record_kinds.h"
#include "gco/store/records.h"

namespace {

// ---- the rules by entity type

// Operations that carry a type.
constexpr unsigned kData = 1u << 0;
constexpr unsigned kBlock = 1u << 1; // copy and move
constexpr unsigned kBrep = 1u << 2;
constexpr unsigned kDetail = 1u << 3;
constexpr unsigned kPlain = kData | kBlock | kDetail; // carried whole wherever supported
constexpr unsigned kGeometry = kPlain | kBrep;        // also what a brep solid uses

// Rules of a type on top of the walk.
enum Rule_Flag : unsigned {
    RULE_DEEP_COPY = 1u << 0,       // no copy routine: the generated deep copy
    RULE_REDUCE_EDGELIST = 1u << 1, // vertex: block and brep copies keep the edges the map covers
    RULE_NFACE_LIMIT = 1u << 2,     // edge: only the first nface face ids are references
    RULE_COMPACT_MEMBERS = 1u << 3, // details: the block copy keeps its carried members only
    RULE_NUM_ALLOC = 1u << 4,       // group: NUM_ALLOC follows the member count (copy, move)
    RULE_PENDING_DATUMS = 1u << 5,  // dimension2: datum he_ids wait for the sketches
    RULE_SKETCH_DIM2 = 1u << 6,     // sketch: its dimension2s go to the pending list
    RULE_SEMANTIC_PMI = 1u << 7,    // attribute 30311 holds a gco id
    RULE_VISIBLE_PMI = 1u << 8,     // attribute 30301 values hold gco ids
    RULE_SOLID_ZERO = 1u << 9,      // vertex, face: a brep copy's solid is 0
    RULE_SELF_USED = 1u << 10,      // detail copy: the copy itself gets usage 'g'
    RULE_PROFILES_USED = 1u << 11,  // psol: copy and move mark the copies of a sweep's own
                                    // references 'g' (kinds 6, 8, 27)
};

constexpr const char* kAllFields = "*";

struct Type_Rule {
    int type;
    unsigned ops;
    unsigned flags;
    const char* used_field; // detail copy: references whose copies get usage 'g' (* all)
};

// clang-format off
constexpr Type_Rule kRules[] = {
    {GCO_POINT,       kPlain,    0,                                               nullptr},
    {GCO_CONIC,       kGeometry, 0,                                               nullptr},
    {GCO_STRING,      kGeometry, 0,                                               nullptr},
    {GCO_TEXT,        kPlain,    0,                                               nullptr},
    {GCO_PCURVE,      kGeometry, 0,                                               nullptr},
    {GCO_PSURFACE,    kGeometry, 0,                                               nullptr},
    {GCO_TCYLINDER,   kGeometry, 0,                                               nullptr},
    {GCO_SREVOLUTION, kGeometry, 0,                                               nullptr},
    {GCO_RSURFACE,    kGeometry, 0,                                               nullptr},
    {GCO_DESIGN,      kPlain,    0,                                               nullptr},
    {GCO_DRAWING,     kBlock | kDetail, 0,                                        nullptr},
    {GCO_VIEW,        kBlock | kDetail, 0,                                        nullptr},
    {GCO_ESPACE,      kPlain,    0,                                               nullptr},
    {GCO_PLANE,       kGeometry, 0,                                               nullptr},
    {GCO_VERTEX,      kGeometry, RULE_REDUCE_EDGELIST | RULE_SOLID_ZERO | RULE_SELF_USED, nullptr},
    {GCO_EDGE,        kGeometry, RULE_NFACE_LIMIT | RULE_SELF_USED,               "curvid"},
    {GCO_FACE,        kGeometry, RULE_SOLID_ZERO,                                 "surfid"},
    {GCO_BREP,        kBlock | kDetail, RULE_DEEP_COPY,                           "faceid"},
    {GCO_OPEN_SOLID,  kBlock | kDetail, RULE_DEEP_COPY,                           "faceid"},
    {GCO_FSOL,        kPlain,    0,                                               nullptr},
    {GCO_PSOL,        kPlain,    RULE_PROFILES_USED,                              kAllFields},
    {GCO_CSOL,        kBlock | kDetail, 0,                                        kAllFields},
    {GCO_CYLINDER,    kGeometry, 0,                                               nullptr},
    {GCO_CONE,        kGeometry, 0,                                               nullptr},
    {GCO_SPHERE,      kGeometry, 0,                                               nullptr},
    {GCO_TORUS,       kGeometry, 0,                                               nullptr},
    {GCO_DETAIL,      kData | kBlock, RULE_COMPACT_MEMBERS,                       nullptr},
    {GCO_DITTO,       kPlain,    0,                                               nullptr},
    {GCO_DIMENSION2,  kPlain,    RULE_PENDING_DATUMS | RULE_SEMANTIC_PMI | RULE_VISIBLE_PMI, "dim_graphics"},
    {GCO_XHATCH,      kData | kBlock, 0,                                          nullptr},
    {GCO_CST,         kPlain,    0,                                               nullptr},
    {GCO_CONSTRAINT,  kPlain,    0,                                               nullptr},
    {GCO_SKETCH,      kPlain,    RULE_SKETCH_DIM2,                                nullptr},
    {GCO_EXPRESSION,  kPlain,    0,                                               nullptr},
    {GCO_COMP_CRV,    kPlain,    0,                                               kAllFields},
    {GCO_GROUP,       kPlain,    RULE_DEEP_COPY | RULE_COMPACT_MEMBERS | RULE_NUM_ALLOC, kAllFields},
    {GCO_VIEW_3D,     kPlain,    RULE_VISIBLE_PMI,                                nullptr},
    {GCO_FSOL2,       kPlain,    0,                                               nullptr},
    {GCO_MATERIAL,    kPlain,    0,                                               nullptr},
};
// clang-format on

// Fields in which 0 names nothing although 0 is a gco id elsewhere: a sweep's reference plane
// and axis.
struct Zero_Means_None {
    int type;
    const char* field;
};
constexpr Zero_Means_None kZeroMeansNone[] = {{GCO_PSOL, "ref_plane_id"}, {GCO_PSOL, "axis_id"}};

// Psol kinds whose own references (beyond the feature information) are profile curves.
constexpr int kProfileKinds[] = {PSOL_VASE, PSOL_PRISM, PSOL_SWEEP};

constexpr const char* kDatumIdField = "he_id";
constexpr const char* kSketchDim2Field = "dim2_ids";
constexpr const char* kEdgeFacesField = "faceid";

constexpr Type_Rule kUnsupported = {GCO_EMPTY, 0u, 0u, nullptr};

std::array<Type_Rule, GCO_MAX_ENTITY_TYPE + 1> rules_by_type()
{
    std::array<Type_Rule, GCO_MAX_ENTITY_TYPE + 1> table{};
    table.fill(kUnsupported);
    for (const Type_Rule& r : kRules) table[r.type] = r;
    return table;
}

const Type_Rule& rule_of(int type)
{
    static const std::array<Type_Rule, GCO_MAX_ENTITY_TYPE + 1> table = rules_by_type();
    return type >= 0 && type <= GCO_MAX_ENTITY_TYPE ? table[type] : kUnsupported;
}

unsigned op_bit(Block_Op op)
{
    switch (op) {
    case Block_Op::copy_data: return kData;
    case Block_Op::copy:
    case Block_Op::move: return kBlock;
    case Block_Op::brep: return kBrep;
    default: return kDetail;
    }
}

bool named(const Gco_Id_Ref& ref, const char* name)
{
    return ref.field != nullptr && std::strcmp(ref.field->name, name) == 0;
}

// The fields of a primitive's feature information (the four reference lists and the rest).
const Gco_Record_Kind* feature_info_kind()
{
    static const Gco_Record_Kind* kind = [] {
        const Gco_Record_Kind* sweep = psol_prim_choice(PSOL_VASE)->kind();
        for (size_t i = 0; i < sweep->nfields; ++i)
            if (std::strcmp(sweep->fields[i].name, "feature_info") == 0)
                return sweep->fields[i].sub_kind();
        return static_cast<const Gco_Record_Kind*>(nullptr);
    }();
    return kind;
}

bool in_feature_info(const Gco_Field* field)
{
    const Gco_Record_Kind* fi = feature_info_kind();
    return fi != nullptr && field >= fi->fields && field < fi->fields + fi->nfields;
}

void set_used(GCO_Data* target, int id)
{
    if (id >= 0 && target[id].header != nullptr) target[id].header->usage = GCO_USAGE_USED;
}

} // namespace

bool psol_kind_reference(const Gco_Id_Ref& ref)
{
    if (in_feature_info(ref.field)) return false;
    for (const Zero_Means_None& z : kZeroMeansNone)
        if (z.type == GCO_PSOL && *ref.value == 0 && named(ref, z.field)) return false;
    return true;
}

bool block_op_supports(Block_Op op, int entity_type)
{
    return (rule_of(entity_type).ops & op_bit(op)) != 0;
}

int Id_Map::number(int first)
{
    int next = first;
    for (int32_t& entry : to) entry = entry > 0 ? next++ : -1;
    return next - first;
}

namespace {

// ---- the walk over one record's gco ids

struct Walk {
    const Carry_Context& cx;
    const Type_Rule& rule;
    void* record;
    bool profile_kind; // a psol whose own references are profiles
};

// An id with no new id: -1, except where -1 would name something else. A face entry of 0 names
// nothing (a vertex loop of vertex 1 is -1); an operand or edge id that is an id only while
// positive becomes 0, its value for none, not -1 (an earlier result).
void write_unmapped(const Gco_Id_Ref& ref)
{
    switch (ref.field->kind) {
    case Gco_Field_Kind::signed_id:
    case Gco_Field_Kind::signed_id_array: *ref.value = 0; return;
    case Gco_Field_Kind::conditional_id: {
        *ref.value = GCO_ID_NONE;
        const void* owner = reinterpret_cast<const char*>(ref.value) - ref.field->offset;
        if (!ref.field->id_present(owner)) *ref.value = 0;
        return;
    }
    default: *ref.value = GCO_ID_NONE; return;
    }
}

void write_id(const Gco_Id_Ref& ref, int to)
{
    if (to >= 0)
        gco_set_id(ref, to);
    else
        write_unmapped(ref);
}

bool skipped(const Walk& w, const Gco_Id_Ref& ref, int type)
{
    if ((w.rule.flags & RULE_PENDING_DATUMS) && named(ref, kDatumIdField)) return true;
    if ((w.rule.flags & RULE_NFACE_LIMIT) && named(ref, kEdgeFacesField) &&
        (long)ref.index >= static_cast<const GCO_Edge*>(w.record)->nface)
        return true;
    for (const Zero_Means_None& z : kZeroMeansNone)
        if (z.type == type && *ref.value == 0 && named(ref, z.field)) return true;
    return false;
}

bool marks_used(const Walk& w, const Gco_Id_Ref& ref)
{
    switch (w.cx.op) {
    case Block_Op::detail:
        return w.rule.used_field != nullptr &&
               (std::strcmp(w.rule.used_field, kAllFields) == 0 || named(ref, w.rule.used_field));
    case Block_Op::copy:
    case Block_Op::move: return w.profile_kind && !in_feature_info(ref.field);
    default: return false;
    }
}

void rewrite_ids(const Carry_Context& cx, int type, void* record)
{
    const Type_Rule& rule = rule_of(type);
    bool profile_kind = false;
    if (type == GCO_PSOL) {
        const int kind = static_cast<const GCO_Psol*>(record)->prim_type;
        profile_kind = (rule.flags & RULE_PROFILES_USED) &&
                       std::find(std::begin(kProfileKinds), std::end(kProfileKinds), kind) !=
                           std::end(kProfileKinds);
    }
    const Walk w{cx, rule, record, profile_kind};
    gco_visit_ids(type, record, [&](const Gco_Id_Ref& ref) {
        int id = gco_id_of(ref);
        if (id < 0 || skipped(w, ref, type)) return;
        int to = (*cx.map)[id];
        write_id(ref, to);
        if (to < 0) return;
        if (marks_used(w, ref)) set_used(cx.target, to);
        if ((rule.flags & RULE_SKETCH_DIM2) && cx.pending_dim2 != nullptr &&
            named(ref, kSketchDim2Field))
            cx.pending_dim2->push_back(to);
    });
}

// ---- hooks before and after the walk

// Entries of an owned id list kept where keep(id) holds, in order.
template <class Keep>
void keep_ids(int32_t* ids, int32_t* count, Keep keep)
{
    int32_t kept = 0;
    for (int32_t i = 0; ids != nullptr && i < *count; ++i)
        if (keep(ids[i])) ids[kept++] = ids[i];
    *count = kept;
}

void before_walk(const Carry_Context& cx, int type, void* record)
{
    const unsigned flags = rule_of(type).flags;
    if ((flags & RULE_REDUCE_EDGELIST) && (cx.op == Block_Op::copy || cx.op == Block_Op::brep)) {
        GCO_Vertex* v = static_cast<GCO_Vertex*>(record);
        keep_ids(v->edgelist, &v->ncurves, [&](int32_t id) { return cx.map->covers(id); });
    }
    if ((flags & RULE_COMPACT_MEMBERS) && cx.op == Block_Op::copy) {
        GCO_Detail* d = static_cast<GCO_Detail*>(record);
        keep_ids(d->ents, &d->num_ents, [&](int32_t id) { return (*cx.map)[id] >= 0; });
    }
}

void after_walk(const Carry_Context& cx, int type, void* record, int new_id)
{
    const unsigned flags = rule_of(type).flags;
    if ((flags & RULE_SOLID_ZERO) && cx.op == Block_Op::brep) {
        if (type == GCO_VERTEX) static_cast<GCO_Vertex*>(record)->solid = 0;
        if (type == GCO_FACE) static_cast<GCO_Face*>(record)->solid = 0;
    }
    if ((flags & RULE_NUM_ALLOC) && (cx.op == Block_Op::copy || cx.op == Block_Op::move)) {
        int allocated = 0;
        get_num_alloc_attribute(cx.target, new_id, &allocated);
        if (allocated > 0)
            set_num_alloc_attribute(cx.target, new_id, static_cast<GCO_Detail*>(record)->num_ents);
    }
    if ((flags & RULE_SELF_USED) && cx.op == Block_Op::detail) set_used(cx.target, new_id);
}

// ---- attributes that hold gco ids

// Every integer value of the rows of the code that the map covers: the new id of a carried
// entity; for one not carried -1, or the value kept when keep_uncarried. Values outside the
// map stay.
void rewrite_attribute(const Carry_Context& cx, GCO_Attributes* list, int32_t code,
                       bool keep_uncarried, bool mark_used)
{
    for (int r = 0; list != nullptr && list->rows != nullptr && r < list->count; ++r) {
        GCO_Attribute& row = list->rows[r];
        if (row.code != code || row.value_type != 'i' || row.values == nullptr) continue;
        for (int k = 0; k < row.nvalues; ++k) {
            int32_t& v = row.values[k].i;
            if (!cx.map->covers(v)) continue;
            int to = (*cx.map)[v];
            if (to >= 0) {
                v = to;
                if (mark_used) set_used(cx.target, to);
            } else if (!keep_uncarried) {
                v = GCO_ID_NONE;
            }
        }
    }
}

void rewrite_attributes(const Carry_Context& cx, int type, int new_id)
{
    GCO_Attributes* list = cx.target[new_id].attributes;
    if (list == nullptr) return;
    const unsigned flags = rule_of(type).flags;
    rewrite_attribute(cx, list, GCO_ATTR_ID_REFERENCE_CODE, false, false);
    if (flags & RULE_SEMANTIC_PMI)
        rewrite_attribute(cx, list, GCO_ATTR_LINKED_DIM2_CODE, false, cx.op == Block_Op::detail);
    // A copy keeps a visible-PMI value whose entity stays behind; a move compacts one block.
    if (flags & RULE_VISIBLE_PMI)
        rewrite_attribute(cx, list, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, cx.op != Block_Op::move, false);
}

void* copy_record(int type, const void* record)
{
    if (rule_of(type).flags & RULE_DEEP_COPY) return gco_deep_copy_entity(type, record);
    return gco_copy_entity(type, record);
}

template <class T>
T* take(T** holder)
{
    T* taken = *holder;
    *holder = nullptr;
    return taken;
}

} // namespace

int create_group_copy(GCO_Data* slots, int id, GCO_Detail* group)
{
    if (create_detail_for_slot(slots, id, &group) != 0) return -1;
    // The store records the count without saying whether it could: a group without it would
    // pass for one of no allocated members.
    int allocated = 0;
    get_num_alloc_attribute(slots, id, &allocated);
    return allocated == static_cast<const GCO_Detail*>(slots[id].entity)->num_ents ? 0 : -1;
}

int carry_slot_parts(const Carry_Context& cx, int source_id, int new_id)
{
    GCO_Data& from = cx.source[source_id];
    GCO_Data& to = cx.target[new_id];
    const bool move = cx.op == Block_Op::move;
    bool lost = false;
    if (from.header != nullptr) {
        to.header = move ? take(&from.header) : copy_entity_header(&from.header);
        lost = to.header == nullptr;
    }
    if (to.header != nullptr && cx.op == Block_Op::detail) to.header->usage = GCO_USAGE_STANDALONE;
    if (check_gco_structure(GCO_KIND_RELATIONS, &from.relations) == 0) {
        to.relations = move ? take(&from.relations) : copy_relations(&from.relations);
        lost = lost || to.relations == nullptr;
    }
    if (check_gco_structure(GCO_KIND_ATTRIBUTES, &from.attributes) == 0) {
        to.attributes = move ? take(&from.attributes) : copy_attributes(&from.attributes);
        lost = lost || to.attributes == nullptr;
    }
    return lost ? -1 : 0;
}

int carry_record(const Carry_Context& cx, int source_id, int new_id)
{
    GCO_Data& from = cx.source[source_id];
    GCO_Data& to = cx.target[new_id];
    const int type = to.header != nullptr
                         ? to.header->entity_type
                         : (from.header != nullptr ? from.header->entity_type : -1);
    // A detail copy leaves its dittos without a record.
    const bool wanted = from.entity != nullptr && !(cx.op == Block_Op::detail && type == GCO_DITTO);
    // Phase 1: the record, copied or handed over.
    if (cx.op == Block_Op::move) {
        to.entity = take(&from.entity);
    } else if (!wanted) {
        to.entity = nullptr;
    } else if (cx.op == Block_Op::detail && type == GCO_GROUP) {
        if (create_group_copy(cx.target, new_id, static_cast<GCO_Detail*>(from.entity)) != 0)
            return -1;
    } else {
        to.entity = copy_record(type, from.entity);
    }
    // A header without its record would pass for an entity that lost its data.
    if (wanted && to.entity == nullptr) return -1;
    // Phase 2: its gco ids, then the attributes that hold some.
    if (to.entity != nullptr) {
        before_walk(cx, type, to.entity);
        rewrite_ids(cx, type, to.entity);
        after_walk(cx, type, to.entity, new_id);
    }
    if (to.entity != nullptr || cx.op != Block_Op::detail) rewrite_attributes(cx, type, new_id);
    return 0;
}

void rewrite_pending_datums(const Carry_Context& cx, std::vector<int32_t>* pending)
{
    std::sort(pending->begin(), pending->end());
    pending->erase(std::unique(pending->begin(), pending->end()), pending->end());
    for (int32_t id : *pending) {
        GCO_Data& slot = cx.target[id];
        if (slot.header == nullptr || slot.header->entity_type != GCO_DIMENSION2 ||
            slot.entity == nullptr)
            continue;
        gco_visit_ids(GCO_DIMENSION2, slot.entity, [&](const Gco_Id_Ref& ref) {
            int from = gco_id_of(ref);
            if (from >= 0 && named(ref, kDatumIdField)) write_id(ref, (*cx.map)[from]);
        });
    }
}
