// Body writers of the neutral file. Each record kind gets a plan once: its record form and, per
// field of its field list, the encoding its member type calls for (expanded below from the same
// lists as the store's copies and frees), with the few file rules that differ from the record
// applied by name. The writers walk the plans; the hand-written parts are at the end.
#include "store_ops/neutral_file/neutral_bodies.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "store_ops/neutral_file/kvn_plan.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "gco/store/tables/record_fields.h"
#include "gco/store/record_kinds.h"
#include "gco/store/records.h"
#include "runtime/messages.h"

namespace {

// ---- encodings derived from member types

// Structures that are plain rows of doubles.
template <class T>
constexpr uint32_t kvn_doubles_in = 0;
template <>
constexpr uint32_t kvn_doubles_in<Vec3> = 3;
template <>
constexpr uint32_t kvn_doubles_in<Mat3> = 9;
template <>
constexpr uint32_t kvn_doubles_in<Cst_Vector> = 3;
template <>
constexpr uint32_t kvn_doubles_in<Vec2> = 2;
template <>
constexpr uint32_t kvn_doubles_in<Draft_Extents> = 4;
template <>
constexpr uint32_t kvn_doubles_in<Plane_Frame> = 9;

template <class T>
constexpr Kvn_Code kvn_scalar_code()
{
    if constexpr (std::is_same_v<T, double>) {
        return {Kvn_Scalar::float64, 1};
    } else if constexpr (std::is_same_v<T, float>) {
        return {Kvn_Scalar::float32, 1};
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        if constexpr (sizeof(T) == 1) return {Kvn_Scalar::byte, 1};
        if constexpr (sizeof(T) == 2)
            return {std::is_signed_v<T> ? Kvn_Scalar::int16 : Kvn_Scalar::uint16, 1};
        if constexpr (sizeof(T) == 4) return {Kvn_Scalar::int32, 1};
        return {Kvn_Scalar::none, 0};
    } else if constexpr (kvn_doubles_in<T> > 0) {
        return {Kvn_Scalar::float64, kvn_doubles_in<T>};
    } else {
        return {Kvn_Scalar::none, 0};
    }
}

// The code of a member: inline values, fixed arrays (a character array is a text field), or the
// elements an owned pointer (or a table of row pointers) leads to.
template <class M>
constexpr Kvn_Code kvn_code_of()
{
    using T = std::remove_cv_t<M>;
    if constexpr (std::is_pointer_v<T>) {
        return kvn_code_of<std::remove_pointer_t<T>>();
    } else if constexpr (std::is_array_v<T>) {
        using E = std::remove_cv_t<std::remove_all_extents_t<T>>;
        constexpr uint32_t n = sizeof(T) / sizeof(E);
        if constexpr (std::is_same_v<E, char>) return {Kvn_Scalar::text, n};
        constexpr Kvn_Code e = kvn_scalar_code<E>();
        return {e.scalar, e.count * n};
    } else {
        return kvn_scalar_code<T>();
    }
}

#define KVN_MEMBER_TYPE(f)           std::remove_reference_t<decltype(std::declval<Rec&>().f)>
#define KVN_FIELD_CODE(kind, f, ...) kvn_code_of<KVN_MEMBER_TYPE(f)>(),

struct Kvn_Codes {
    std::string_view name; // the record kind's name
    const Kvn_Code* codes;
    size_t count;
};

#define KVN_CODES_OF(name, Type, FIELDS)                                                           \
    struct Kvn_Codes_##name {                                                                      \
        using Rec = Type;                                                                          \
        static constexpr Kvn_Code codes[] = {FIELDS(KVN_FIELD_CODE)};                              \
    };
#define KVN_ROW_own(...) __VA_ARGS__
#define KVN_ROW_alias(...)
#define KVN_ROW_member(...)
#define KVN_ROW_hand(...)
#define KVN_ROW_pending(...)
#define KVN_ROW_none(...)
#define KVN_ENTITY_CODES(code, enum_name, name, Record, role, FIELDS, ...)                         \
    KVN_ROW_##role(KVN_CODES_OF(name, Record, FIELDS))

GCO_ENTITY_TYPES(KVN_ENTITY_CODES)
GCO_MEMBER_RECORDS(KVN_CODES_OF)
GCO_ELEMENT_RECORDS(KVN_CODES_OF)

#define KVN_CODES_ROW(name, ...)                                                                   \
    Kvn_Codes{#name, Kvn_Codes_##name::codes, std::size(Kvn_Codes_##name::codes)},
#define KVN_ENTITY_CODES_ROW(code, enum_name, name, Record, role, ...)                             \
    KVN_ROW_##role(KVN_CODES_ROW(name))

const Kvn_Codes kAllCodes[] = {GCO_ENTITY_TYPES(KVN_ENTITY_CODES_ROW) GCO_MEMBER_RECORDS(
    KVN_CODES_ROW) GCO_ELEMENT_RECORDS(KVN_CODES_ROW)};

// ---- the kinds the file carries

struct Kvn_Body_Row {
    int type;
    int form;
    Kvn_Missing missing;
};

// Types 5, 12, 17 to 21, 43 and every code above the list have no body.
const Kvn_Body_Row kBodyRows[] = {
    {GCO_POINT, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_CONIC, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_STRING, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_TEXT, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_PCURVE, KVN_FORM_V1, Kvn_Missing::fail},
    {GCO_PSURFACE, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_TCYLINDER, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_SREVOLUTION, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_RSURFACE, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_DESIGN, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_ESPACE, KVN_FORM_V3, Kvn_Missing::fail},
    {GCO_PLANE, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_VERTEX, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_EDGE, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_FACE, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_BREP, KVN_FORM_BREP, Kvn_Missing::omit},
    {GCO_OPEN_SOLID, KVN_FORM_BREP, Kvn_Missing::omit},
    {GCO_FSOL, KVN_FORM_FACETTED, Kvn_Missing::omit},
    {GCO_CYLINDER, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_CONE, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_SPHERE, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_TORUS, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_DETAIL, KVN_FORM_V3, Kvn_Missing::no_members},
    {GCO_DITTO, KVN_FORM_V3, Kvn_Missing::no_record},
    {GCO_CST, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_COMP_CRV, KVN_FORM_V9, Kvn_Missing::fail},
    {GCO_GROUP, KVN_FORM_V3, Kvn_Missing::no_members},
    {GCO_FSOL2, KVN_FORM_FACETTED, Kvn_Missing::omit},
    {GCO_MATERIAL, KVN_FORM_V4, Kvn_Missing::no_record},
    {GCO_DIMENSION, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_DRAWING, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_VIEW, KVN_FORM_V3, Kvn_Missing::omit},
    {GCO_PSOL, KVN_FORM_V8, Kvn_Missing::omit},
    {GCO_CSOL, KVN_FORM_V4, Kvn_Missing::fail},
    {GCO_DIMENSION2, KVN_FORM_V8, Kvn_Missing::omit},
    {GCO_XHATCH, KVN_FORM_V1, Kvn_Missing::omit},
    {GCO_CONSTRAINT, KVN_FORM_V8, Kvn_Missing::fail},
    {GCO_SKETCH, KVN_FORM_V8, Kvn_Missing::fail},
    {GCO_EXPRESSION, KVN_FORM_V8, Kvn_Missing::fail},
    {GCO_VIEW_3D, KVN_FORM_V4, Kvn_Missing::no_record},
};

// ---- plans

// The file rules that differ from the record, by record kind and field name.
enum class Kvn_Rule : uint8_t {
    letter,     // a character written as the int of its value
    write_work, // a work field that the file carries
    skip,       // not in the file
    nurbs_tail, // this field and those after it only for a NURBS record
    by_hand,    // a Kvn_Field_Writer
    new_lines,  // text form: line breaks inside the field
    flagged,    // an owned record, or each of an array: 1 and its body, or 0 when missing
    bare,       // owned records written without their form
};

struct Kvn_Override {
    std::string_view record;
    std::string_view field;
    Kvn_Rule rule;
    Kvn_Field_Writer writer = nullptr;
    uint32_t line_every = 0;
};

void put_face_entries(GcoFileWriter* w, const void* record, int* status);
void put_face_edge_curves(GcoFileWriter* w, const void* record, int* status);
void put_fsol_facets(GcoFileWriter* w, const void* record, int* status);
void put_cst_body(GcoFileWriter* w, const Kvn_Plan& plan, const void* record, int* status);
void put_drawing_body(GcoFileWriter* w, const Kvn_Plan& plan, const void* record, int* status);
void put_view_layer_mask(GcoFileWriter* w, const void* record, int* status);
void put_view_entity_mask(GcoFileWriter* w, const void* record, int* status);
void put_dim2_values(GcoFileWriter* w, const void* record, int* status);
void put_dimension_tolerances(GcoFileWriter* w, const void* record, int* status);
void put_dim2_geometry(GcoFileWriter* w, const void* record, int* status);
void put_dim2_block_params(GcoFileWriter* w, const void* record, int* status);
void put_dim2_subtext_params(GcoFileWriter* w, const void* record, int* status);

const Kvn_Override kOverrides[] = {
    {"conic", "type", Kvn_Rule::letter},
    {"pcurve", "kind", Kvn_Rule::letter},
    {"pcurve", "knots", Kvn_Rule::nurbs_tail},
    {"psurface", "kind", Kvn_Rule::letter},
    {"psurface", "uknots", Kvn_Rule::nurbs_tail},
    {"psurface", "degenerate_code", Kvn_Rule::skip},
    {"psurface", "spare_flag", Kvn_Rule::skip},
    {"psurface", "partial_degeneracy", Kvn_Rule::skip},
    {"generator", "curve_type", Kvn_Rule::letter},
    {"edge", "catia_edge", Kvn_Rule::write_work},
    {"edge", "catia_curve", Kvn_Rule::write_work},
    // The record keeps at least one domain count and one entry; the file as many as there are.
    {"face", "nedges", Kvn_Rule::by_hand, put_face_entries},
    {"face", "edgeptr", Kvn_Rule::skip},
    {"face", "direction", Kvn_Rule::skip},
    {"face", "edgecurve", Kvn_Rule::by_hand, put_face_edge_curves},
    {"fsol", "points", Kvn_Rule::new_lines, nullptr, 3},
    // the file puts a facet's loop count before its normal
    {"fsol", "facets", Kvn_Rule::by_hand, put_fsol_facets},
    {"fsol2", "points", Kvn_Rule::new_lines, nullptr, 3},
    {"fsol2", "normals", Kvn_Rule::new_lines, nullptr, 3},
    {"fsol2", "facets", Kvn_Rule::new_lines, nullptr, 1},
    {"fsol2", "ffac", Kvn_Rule::new_lines, nullptr, 1},
    // Mask words as the file packs them; a view's layer count may be negative.
    {"view", "layer_mask", Kvn_Rule::by_hand, put_view_layer_mask},
    {"view", "entity_mask", Kvn_Rule::by_hand, put_view_entity_mask},
    // The old dimension writes the upper tolerances before the lower ones.
    {"dimension", "lower_tol_value", Kvn_Rule::by_hand, put_dimension_tolerances},
    {"dimension", "upper_tol_value", Kvn_Rule::skip},
    {"dimension", "value_text", Kvn_Rule::flagged},
    {"dimension", "value_text", Kvn_Rule::bare},
    {"dimension", "upper_tol_text", Kvn_Rule::flagged},
    {"dimension", "upper_tol_text", Kvn_Rule::bare},
    {"dimension", "lower_tol_text", Kvn_Rule::flagged},
    {"dimension", "lower_tol_text", Kvn_Rule::bare},
    {"dimension", "prefix", Kvn_Rule::flagged},
    {"dimension", "prefix", Kvn_Rule::bare},
    {"dimension", "suffix", Kvn_Rule::flagged},
    {"dimension", "suffix", Kvn_Rule::bare},
    {"dimension", "text", Kvn_Rule::flagged},
    {"dimension", "text", Kvn_Rule::bare},
    // A dimension2 writes its values value by value, the dual tolerances only with a dual value.
    {"dimension2", "appearance", Kvn_Rule::flagged},
    {"dimension2", "value", Kvn_Rule::by_hand, put_dim2_values},
    {"dimension2", "lower_tol_value", Kvn_Rule::skip},
    {"dimension2", "upper_tol_value", Kvn_Rule::skip},
    {"dimension2", "dual_lower_tol_value", Kvn_Rule::skip},
    {"dimension2", "dual_upper_tol_value", Kvn_Rule::skip},
    {"dim2_appearance", "first_value", Kvn_Rule::flagged},
    {"dim2_appearance", "dual_value", Kvn_Rule::flagged},
    {"dim2_text", "params", Kvn_Rule::by_hand, put_dim2_block_params},
    {"dim2_text", "frame", Kvn_Rule::flagged},
    {"dim2_text", "score", Kvn_Rule::flagged},
    {"dim2_subtext", "string", Kvn_Rule::flagged},
    {"dim2_subtext", "params", Kvn_Rule::by_hand, put_dim2_subtext_params},
    {"dim2_subtext", "frame", Kvn_Rule::flagged},
    {"dim2_subtext", "score", Kvn_Rule::flagged},
    // A line from start to end is written start.x, start.y, end.y, end.x.
    {"dim2_graphics", "dim_graphics", Kvn_Rule::by_hand, put_dim2_geometry},
    // The cross hatch writes its type code after its form.
    {"xhatch", "record_type", Kvn_Rule::write_work},
};

// Kinds whose body is laid out by hand: the cst writes its point blocks in another order than
// the record holds them, with counts told by their constraint codes.
struct Kvn_Hand_Body {
    std::string_view record;
    Kvn_Body_Writer writer;
};
const Kvn_Hand_Body kHandBodies[] = {{"cst", put_cst_body}, {"drawing", put_drawing_body}};

// A record as its creator makes it by default, and its release.
} // namespace

struct Kvn_Default {
    void* (*make)();
    void (*release)(void* record);
};

namespace {
void* default_view_parms();
void* default_dim2_text();
void release_dim2_text(void* record);
void* default_dim2_subtext();
void release_dim2_subtext(void* record);
const Kvn_Default kPlainDefault = {nullptr, nullptr}; // the record all zero
const Kvn_Default kViewParms = {default_view_parms, std::free};
const Kvn_Default kDim2Text = {default_dim2_text, release_dim2_text};
const Kvn_Default kDim2Subtext = {default_dim2_subtext, release_dim2_subtext};

// Sub-records that are no entity: the generator has a form of its own, a material parameter
// writes -1 when missing, the drafting sub-records their defaults; any other missing sub-record
// fails the file.
struct Kvn_Member_Row {
    std::string_view record;
    int form;
    Kvn_Missing missing;
    const Kvn_Default* fallback = nullptr;
};
const Kvn_Member_Row kMemberRows[] = {
    {"generator", KVN_FORM_V1, Kvn_Missing::fail},
    {"material_parameter", kNoForm, Kvn_Missing::minus_one},
    {"view_parms", kNoForm, Kvn_Missing::defaults, &kViewParms},
    {"dim2_text", kNoForm, Kvn_Missing::defaults, &kDim2Text},
    {"dim2_subtext", kNoForm, Kvn_Missing::defaults, &kDim2Subtext},
    {"dim2_graphics", kNoForm, Kvn_Missing::defaults, &kPlainDefault},
    {"dim2_term_symbol", kNoForm, Kvn_Missing::defaults, &kPlainDefault},
    {"dim2_datum", kNoForm, Kvn_Missing::defaults, &kPlainDefault},
    {"dim_appearance", kNoForm, Kvn_Missing::defaults, &kPlainDefault},
    {"dim_line", kNoForm, Kvn_Missing::defaults, &kPlainDefault},
    {"dim_arc", kNoForm, Kvn_Missing::defaults, &kPlainDefault},
    {"xhatch_line", kNoForm, Kvn_Missing::defaults, &kPlainDefault},
};

struct Kvn_Plans {
    std::vector<Kvn_Plan*> by_kind; // every plan made (owned)
    const Kvn_Plan* by_type[GCO_MAX_ENTITY_TYPE + 1] = {};
    ~Kvn_Plans()
    {
        for (Kvn_Plan* p : by_kind) delete p;
    }
};

const Kvn_Codes* codes_named(std::string_view name)
{
    for (const Kvn_Codes& c : kAllCodes)
        if (c.name == name) return &c;
    return nullptr;
}

const Kvn_Plan* plan_of_kind(Kvn_Plans& plans, const Gco_Record_Kind* kind);

void apply_overrides(Kvn_Plan& plan, Kvn_Step& step, size_t index, bool* skip)
{
    for (const Kvn_Override& o : kOverrides) {
        if (o.record != plan.kind->name || o.field != step.field->name) continue;
        switch (o.rule) {
        case Kvn_Rule::letter: step.code.scalar = Kvn_Scalar::letter; break;
        case Kvn_Rule::write_work: *skip = false; break;
        case Kvn_Rule::skip: *skip = true; break;
        case Kvn_Rule::nurbs_tail: plan.nurbs_gate = index; break;
        case Kvn_Rule::by_hand: step.custom = o.writer; break;
        case Kvn_Rule::new_lines: step.line_every = o.line_every; break;
        case Kvn_Rule::flagged: step.flagged = true; break;
        case Kvn_Rule::bare: step.bare = true; break;
        }
    }
}

bool written_by_default(const Gco_Field& f)
{
    return f.kind != Gco_Field_Kind::cache && f.kind != Gco_Field_Kind::local &&
           std::string_view(f.name) != "record_type"; // the form takes its place
}

// Fields written through the encoding of their member type.
bool needs_code(const Gco_Field& f)
{
    switch (f.kind) {
    case Gco_Field_Kind::value:
    case Gco_Field_Kind::id:
    case Gco_Field_Kind::signed_id:
    case Gco_Field_Kind::conditional_id:
    case Gco_Field_Kind::local:
    case Gco_Field_Kind::array:
    case Gco_Field_Kind::id_array:
    case Gco_Field_Kind::signed_id_array:
    case Gco_Field_Kind::rows: return true;
    default: return false;
    }
}

void fill_steps(Kvn_Plans& plans, Kvn_Plan& plan, const Kvn_Codes* codes)
{
    for (size_t i = 0; i < plan.kind->nfields; ++i) {
        const Gco_Field& f = plan.kind->fields[i];
        Kvn_Step step;
        step.field = &f;
        step.code = codes != nullptr && i < codes->count ? codes->codes[i] : Kvn_Code{};
        bool skip = !written_by_default(f);
        if (std::string_view(f.name) == "kind") plan.letter_offset = f.offset;
        apply_overrides(plan, step, plan.steps.size(), &skip);
        if (skip) continue;
        if (f.sub_kind != nullptr) step.sub = plan_of_kind(plans, f.sub_kind());
        if (needs_code(f) && step.custom == nullptr && step.code.scalar == Kvn_Scalar::none)
            plan.complete = false;
        plan.steps.push_back(step);
    }
}

void set_form(Kvn_Plan& plan)
{
    for (const Kvn_Body_Row& row : kBodyRows) {
        if (gco_record_kind(row.type) != plan.kind) continue;
        plan.form = row.form;
        plan.missing = row.missing;
        return;
    }
    for (const Kvn_Member_Row& row : kMemberRows) {
        if (row.record != plan.kind->name) continue;
        plan.form = row.form;
        plan.missing = row.missing;
        plan.fallback = row.fallback;
    }
}

const Kvn_Plan* plan_of_kind(Kvn_Plans& plans, const Gco_Record_Kind* kind)
{
    if (kind == nullptr) return nullptr;
    for (Kvn_Plan* p : plans.by_kind)
        if (p->kind == kind) return p;
    Kvn_Plan* plan = new Kvn_Plan;
    plan->kind = kind;
    plans.by_kind.push_back(plan); // before its steps: a kind may contain itself
    set_form(*plan);
    for (const Kvn_Hand_Body& h : kHandBodies)
        if (h.record == kind->name) plan->custom = h.writer;
    fill_steps(plans, *plan, codes_named(kind->name));
    return plan;
}

// Plans of the entity types, made once; plans of the records a choice holds (feature
// primitives) are added when first met.
Kvn_Plans& all_plans()
{
    static Kvn_Plans plans = [] {
        Kvn_Plans p;
        for (const Kvn_Body_Row& row : kBodyRows)
            p.by_type[row.type] = plan_of_kind(p, gco_record_kind(row.type));
        return p;
    }();
    return plans;
}

const Kvn_Plan* plan_of_type(int entity_type)
{
    if (entity_type < 0 || entity_type > GCO_MAX_ENTITY_TYPE) return nullptr;
    return all_plans().by_type[entity_type];
}

// ---- writing by plan

template <class T>
const T* member_at(const void* record, const Gco_Field& f)
{
    return reinterpret_cast<const T*>(static_cast<const char*>(record) + f.offset);
}

int read_tag(const void* record, const Gco_Field& f)
{
    const char* at = static_cast<const char*>(record) + f.tag_offset;
    switch (f.tag_size) {
    case sizeof(int8_t): return *reinterpret_cast<const int8_t*>(at);
    case sizeof(int16_t): return *reinterpret_cast<const int16_t*>(at);
    default: return *reinterpret_cast<const int32_t*>(at);
    }
}

void put_scalar(GcoFileWriter* w, int* status, const char* at, Kvn_Scalar s)
{
    switch (s) {
    case Kvn_Scalar::byte: put_byte(w, status, *at); break;
    case Kvn_Scalar::letter: put_int(w, status, *at); break;
    case Kvn_Scalar::int16: put_int(w, status, *reinterpret_cast<const int16_t*>(at)); break;
    case Kvn_Scalar::uint16: put_int(w, status, *reinterpret_cast<const uint16_t*>(at)); break;
    case Kvn_Scalar::int32: put_int(w, status, *reinterpret_cast<const int32_t*>(at)); break;
    case Kvn_Scalar::float32: put_double(w, status, *reinterpret_cast<const float*>(at)); break;
    case Kvn_Scalar::float64: put_double(w, status, *reinterpret_cast<const double*>(at)); break;
    default: break;
    }
}

// n scalars from `at`; an array that is missing writes zeros, so that its items still match the
// count before them.
void put_scalars(GcoFileWriter* w, int* status, const void* at, const Kvn_Code& code, size_t n,
                 uint32_t line_every)
{
    if (code.scalar == Kvn_Scalar::text) {
        put_text_field(w, status, static_cast<const char*>(at), (int)code.count);
        return;
    }
    static const char zero[8] = {};
    size_t size = kvn_scalar_size(code.scalar);
    const char* p = static_cast<const char*>(at);
    if (code.scalar == Kvn_Scalar::float64 && p != nullptr && line_every == 0) {
        put_doubles(w, status, reinterpret_cast<const double*>(p), (long long)n);
        return;
    }
    for (size_t i = 0; i < n && *status == KVN_STATUS_OK; ++i) {
        if (line_every > 0 && i % line_every == 0) put_new_line(w, status);
        put_scalar(w, status, p != nullptr ? p + i * size : zero, code.scalar);
    }
}

void put_by_plan(GcoFileWriter* w, const Kvn_Plan* plan, const void* record, int* status,
                 bool with_form = true);

// A missing drafting sub-record is written as its creator makes it by default.
void put_default(GcoFileWriter* w, const Kvn_Plan* plan, int* status)
{
    const Kvn_Default& d = *plan->fallback;
    void* record = d.make != nullptr ? d.make() : std::calloc(1, plan->kind->size);
    if (record == nullptr) {
        *status = KVN_STATUS_FAILED;
        return;
    }
    put_by_plan(w, plan, record, status);
    if (d.release != nullptr)
        d.release(record);
    else
        std::free(record);
}

// A record owned by another: its body (after its presence flag for a flagged step), or what its
// kind writes when it is missing.
void put_owned(GcoFileWriter* w, const Kvn_Step& step, const void* record, int* status)
{
    const Kvn_Plan* plan = step.sub;
    if (step.flagged) put_int(w, status, record != nullptr ? KVN_PRESENT : KVN_ABSENT);
    if (plan == nullptr) {
        *status = KVN_STATUS_FAILED;
    } else if (record != nullptr) {
        put_by_plan(w, plan, record, status, !step.bare);
    } else if (step.flagged) {
        return;
    } else if (plan->missing == Kvn_Missing::minus_one) {
        put_int(w, status, KVN_NO_RECORD);
    } else if (plan->missing == Kvn_Missing::defaults && plan->fallback != nullptr) {
        put_default(w, plan, status);
    } else {
        *status = KVN_STATUS_FAILED;
    }
}

// A generator holds a point, conic, string, pcurve or psurface; any other kind ends the file.
bool generator_curve_type(int type)
{
    return type == GCO_POINT || type == GCO_CONIC || type == GCO_STRING || type == GCO_PCURVE ||
           type == GCO_PSURFACE;
}

void put_variant(GcoFileWriter* w, const Kvn_Step& step, const void* record, int* status)
{
    if (*status != KVN_STATUS_OK) return;
    int type = read_tag(record, *step.field);
    if (!generator_curve_type(type)) {
        *status = KVN_STATUS_BAD_GENERATOR;
        return;
    }
    const void* curve = *member_at<void*>(record, *step.field);
    if (curve == nullptr) {
        *status = KVN_STATUS_FAILED;
        return;
    }
    put_by_plan(w, plan_of_type(type), curve, status);
}

void put_elements(GcoFileWriter* w, const Kvn_Step& step, const void* record, int* status)
{
    const char* base = *member_at<char*>(record, *step.field);
    size_t n = step.field->count(record);
    static const char zero[256] = {};
    if (base == nullptr && step.field->element_size > sizeof zero) n = 0;
    for (size_t i = 0; i < n && *status == KVN_STATUS_OK; ++i) {
        if (step.line_every > 0) put_new_line(w, status);
        put_by_plan(w, step.sub, base != nullptr ? base + i * step.field->element_size : zero,
                    status);
    }
}

void put_records(GcoFileWriter* w, const Kvn_Step& step, const void* record, int* status)
{
    void* const* array = *member_at<void**>(record, *step.field);
    size_t n = step.field->count(record);
    for (size_t i = 0; i < n && *status == KVN_STATUS_OK; ++i) {
        if (step.line_every > 0) put_new_line(w, status);
        put_owned(w, step, array != nullptr ? array[i] : nullptr, status);
    }
}

void put_rows(GcoFileWriter* w, const Kvn_Step& step, const void* record, int* status)
{
    const char* const* rows = *member_at<char**>(record, *step.field);
    size_t nrows = step.field->count(record);
    size_t length = step.field->row_length(record) * step.code.count;
    for (size_t r = 0; r < nrows && *status == KVN_STATUS_OK; ++r)
        put_scalars(w, status, rows != nullptr ? rows[r] : nullptr, step.code, length, 0);
}

void put_texts(GcoFileWriter* w, const Kvn_Step& step, const void* record, int* status)
{
    char* const* texts = *member_at<char**>(record, *step.field);
    size_t n = step.field->count(record);
    for (size_t i = 0; i < n && *status == KVN_STATUS_OK; ++i)
        put_string(w, status, texts != nullptr ? texts[i] : nullptr);
}

// What the tag chooses: an inline gco id, or a record (a feature primitive, written without a
// form, which a plane also leaves out); nothing for a tag that chooses nothing.
void put_choice(GcoFileWriter* w, const Kvn_Step& step, const void* record, int* status)
{
    const Gco_Choice* choice = gco_chosen(*step.field, record);
    if (choice == nullptr || *status != KVN_STATUS_OK) return;
    if (choice->inline_id) {
        put_int(w, status, *member_at<int32_t>(record, *step.field));
        return;
    }
    const void* chosen = *member_at<void*>(record, *step.field);
    if (chosen == nullptr) {
        *status = KVN_STATUS_FAILED;
        return;
    }
    put_by_plan(w, plan_of_kind(all_plans(), choice->kind()), chosen, status, false);
}

void put_step(GcoFileWriter* w, const Kvn_Step& step, const void* record, int* status)
{
    const Gco_Field& f = *step.field;
    if (step.custom != nullptr) {
        step.custom(w, record, status);
        return;
    }
    switch (f.kind) {
    case Gco_Field_Kind::value:
    case Gco_Field_Kind::id:
    case Gco_Field_Kind::signed_id:
    case Gco_Field_Kind::conditional_id:
    case Gco_Field_Kind::local:
        put_scalars(w, status, member_at<char>(record, f), step.code, step.code.count,
                    step.line_every);
        break;
    case Gco_Field_Kind::array:
    case Gco_Field_Kind::id_array:
    case Gco_Field_Kind::signed_id_array:
        put_scalars(w, status, *member_at<void*>(record, f), step.code,
                    f.count(record) * step.code.count, step.line_every);
        break;
    case Gco_Field_Kind::text: put_string(w, status, *member_at<char*>(record, f)); break;
    case Gco_Field_Kind::text_array: put_texts(w, step, record, status); break;
    case Gco_Field_Kind::record: put_owned(w, step, *member_at<void*>(record, f), status); break;
    case Gco_Field_Kind::choice: put_choice(w, step, record, status); break;
    case Gco_Field_Kind::record_array: put_records(w, step, record, status); break;
    case Gco_Field_Kind::elements: put_elements(w, step, record, status); break;
    case Gco_Field_Kind::variant: put_variant(w, step, record, status); break;
    case Gco_Field_Kind::rows: put_rows(w, step, record, status); break;
    case Gco_Field_Kind::cells:
        put_value_cells(w, status, *member_at<void*>(record, f), (long long)f.count(record),
                        (char)read_tag(record, f));
        break;
    default: break;
    }
}

bool is_nurbs(const Kvn_Plan* plan, const void* record)
{
    return *(static_cast<const char*>(record) + plan->letter_offset) == 'n';
}

void put_by_plan(GcoFileWriter* w, const Kvn_Plan* plan, const void* record, int* status,
                 bool with_form)
{
    if (plan == nullptr) {
        *status = KVN_STATUS_FAILED;
        return;
    }
    if (plan->custom != nullptr) {
        plan->custom(w, *plan, record, status);
        return;
    }
    // A field whose member type has no encoding would be left out unseen.
    if (!plan->complete) *status = KVN_STATUS_FAILED;
    if (with_form && plan->form != kNoForm) put_int(w, status, plan->form);
    for (size_t i = 0; i < plan->steps.size() && *status == KVN_STATUS_OK; ++i) {
        if (i == plan->nurbs_gate && !is_nurbs(plan, record)) break;
        put_step(w, plan->steps[i], record, status);
    }
}

// ---- the parts laid out by hand

// Entries of a face as a reader counts them: its domain counts added up. -1 when a count is
// missing or negative, since no reader could then tell the entries apart.
long face_file_entries(const GCO_Face* face)
{
    if (face->ndom <= 0) return 0;
    if (face->nedges == nullptr) return -1;
    long total = 0;
    for (int i = 0; i < face->ndom; ++i) {
        if (face->nedges[i] < 0) return -1;
        total += face->nedges[i];
    }
    return total;
}

// The domain counts, the edge ids and their directions.
void put_face_entries(GcoFileWriter* w, const void* record, int* status)
{
    const GCO_Face* face = static_cast<const GCO_Face*>(record);
    long n = face_file_entries(face);
    if (n < 0) {
        *status = KVN_STATUS_FAILED;
        return;
    }
    put_ints(w, status, face->nedges, face->ndom > 0 ? face->ndom : 0);
    put_ints(w, status, face->edgeptr, n);
    put_ints(w, status, face->direction, n);
}

// 0 when the face has no edge entries or any entry lacks its (u,v) curve; else 1 and a pcurve
// body per entry.
void put_face_edge_curves(GcoFileWriter* w, const void* record, int* status)
{
    const GCO_Face* face = static_cast<const GCO_Face*>(record);
    long n = face_file_entries(face);
    bool all = n > 0 && face->edgecurve != nullptr;
    for (long i = 0; all && i < n; ++i) all = face->edgecurve[i] != nullptr;
    put_int(w, status, all ? KVN_PRESENT : KVN_ABSENT);
    for (long i = 0; all && i < n && *status == KVN_STATUS_OK; ++i)
        put_gco_record_body(w, GCO_PCURVE, face->edgecurve[i], status);
}

void put_fsol_facets(GcoFileWriter* w, const void* record, int* status)
{
    const GCO_Fsol* fsol = static_cast<const GCO_Fsol*>(record);
    for (int i = 0; i < fsol->nfac && *status == KVN_STATUS_OK; ++i) {
        static const Fsol_Facet none{};
        const Fsol_Facet& f = fsol->facets != nullptr ? fsol->facets[i] : none;
        put_new_line(w, status);
        put_int(w, status, f.nloops);
        put_doubles(w, status, &f.normal.x, 3);
        if (f.nloops >= 1)
            put_ints(w, status, f.loops, (long long)facet_loop_size(f.loops, f.nloops));
        put_int(w, status, f.colour);
    }
}

// Per point block: the point, its lock, its constraint code, then the vectors and the curve
// value that the code announces.
void put_cst_body(GcoFileWriter* w, const Kvn_Plan& plan, const void* record, int* status)
{
    const GCO_Cst* cst = static_cast<const GCO_Cst*>(record);
    put_int(w, status, plan.form);
    put_int(w, status, cst->num_points);
    put_int(w, status, cst->inv_dir);
    for (int i = 0; i < cst->num_points && *status == KVN_STATUS_OK; ++i) {
        static const Cst_Point_Block none{};
        const Cst_Point_Block& b = cst->cst_pt_blk != nullptr ? cst->cst_pt_blk[i] : none;
        put_doubles(w, status, b.cst_pt, 3);
        put_int(w, status, b.pt_lock_con);
        put_int(w, status, b.constraints);
        int vectors = cst_vector_count(b.constraints);
        for (int v = 0; v < vectors; ++v) {
            const Cst_Vector* c = b.cst_vec != nullptr ? &b.cst_vec[v] : nullptr;
            put_doubles(w, status, c != nullptr ? &c->i : nullptr, 3);
        }
        if (cst_has_curve_value(b.constraints))
            put_double(w, status, b.cst_crv != nullptr ? b.cst_crv[0] : 0.0);
    }
}

// ---- drafting parts laid out by hand

// Bit mask words of a drawing or view: each carries two bytes of the mask, the first in bits 8 to
// 15. `bits` counts the mask's bits (its magnitude where a view keeps it negative).
void put_mask_words(GcoFileWriter* w, int* status, const uint16_t* mask, long long bits)
{
    long long words = draft_mask_words(bits);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(mask);
    for (long long i = 0; i < words && *status == KVN_STATUS_OK; ++i) {
        unsigned hi = bytes != nullptr ? bytes[2 * i] : 0,
                 lo = bytes != nullptr ? bytes[2 * i + 1] : 0;
        put_int(w, status, (int)((hi << 8) | lo));
    }
}

void put_view_layer_mask(GcoFileWriter* w, const void* record, int* status)
{
    const GCO_View* v = static_cast<const GCO_View*>(record);
    if (v->layer_mask_count != 0) put_mask_words(w, status, v->layer_mask, v->layer_mask_count);
}

void put_view_entity_mask(GcoFileWriter* w, const void* record, int* status)
{
    const GCO_View* v = static_cast<const GCO_View*>(record);
    if (v->entity_mask_count > 0) put_mask_words(w, status, v->entity_mask, v->entity_mask_count);
}

// The drawing's items, each traced on the debug channel when the writer's debug level is set.
void put_drawing_body(GcoFileWriter* w, const Kvn_Plan& plan, const void* record, int* status)
{
    const GCO_Drawing* d = static_cast<const GCO_Drawing*>(record);
    bool trace = put_gco_debug_level != 0;
    auto traced = [&](const char* item) {
        if (trace) print_debug_message("DEBUG %s\n", item);
    };
    traced("in put_drawing");
    put_int(w, status, plan.form);
    traced("version");
    if (trace) print_debug_message("DEBUG name is %s\n", d->name != nullptr ? d->name : "");
    put_string(w, status, d->name);
    traced("name");
    put_int(w, status, d->number);
    traced("number");
    put_double(w, status, d->units);
    traced("units");
    put_doubles(w, status, &d->extents.min_extent.x, 4);
    traced("extents");
    put_double(w, status, d->scale);
    traced("scale");
    put_int(w, status, d->view_count);
    traced("view_count");
    put_ints(w, status, d->view_ids, d->view_count > 0 ? d->view_count : 0);
    traced("view_ids");
    put_int(w, status, d->layer_mask_count);
    traced("layer_mask_count");
    if (d->layer_mask_count > 0) {
        put_mask_words(w, status, d->layer_mask, d->layer_mask_count);
        traced("layer_mask");
    }
    put_int(w, status, d->entity_mask_count);
    traced("entity_mask_count");
    if (d->entity_mask_count > 0) {
        put_mask_words(w, status, d->entity_mask, d->entity_mask_count);
        traced("entity_mask");
    }
    put_int(w, status, d->creation_date);
    traced("creation_date");
    put_int(w, status, d->last_modification_date);
    traced("last_modification_date");
}

double value_at(const double* values, int i)
{
    return values != nullptr ? values[i] : 0.0;
}

void put_dim2_values(GcoFileWriter* w, const void* record, int* status)
{
    const GCO_Dimension2* d = static_cast<const GCO_Dimension2*>(record);
    bool dual = d->appearance != nullptr && d->appearance->dual_value != nullptr;
    for (int i = 0; i < d->nvals && *status == KVN_STATUS_OK; ++i) {
        put_double(w, status, value_at(d->value, i));
        put_double(w, status, value_at(d->lower_tol_value, i));
        put_double(w, status, value_at(d->upper_tol_value, i));
        if (!dual) continue;
        put_double(w, status, value_at(d->dual_lower_tol_value, i));
        put_double(w, status, value_at(d->dual_upper_tol_value, i));
    }
}

void put_dimension_tolerances(GcoFileWriter* w, const void* record, int* status)
{
    const GCO_Dimension* d = static_cast<const GCO_Dimension*>(record);
    long long n = d->nvals > 0 ? d->nvals : 0;
    put_doubles(w, status, d->upper_tol_value, n);
    put_doubles(w, status, d->lower_tol_value, n);
}

// The geometry of a graphics entry by its sub_type: a line, an arc, or the gco id of the entity
// that carries it.
void put_dim2_geometry(GcoFileWriter* w, const void* record, int* status)
{
    const GCO_Dim2_Graphics* g = static_cast<const GCO_Dim2_Graphics*>(record);
    const Dim2_Graphics_Geometry& geometry = g->dim_graphics;
    if (g->sub_type == DIM2_GEOM_LINE) {
        const Dim2_Line& l = geometry.dim_line;
        const double items[4] = {l.start.x, l.start.y, l.end.y, l.end.x};
        put_doubles(w, status, items, 4);
    } else if (g->sub_type == DIM2_GEOM_ARC) {
        const Dim2_Arc& a = geometry.dim_arc;
        const double items[5] = {a.origin.x, a.origin.y, a.radius, a.start_angle, a.end_angle};
        put_doubles(w, status, items, 5);
    } else if (dim2_geometry_is_entity(g->sub_type)) {
        put_int(w, status, geometry.dim_conic);
    }
}

void put_dim2_block_params(GcoFileWriter* w, const void* record, int* status)
{
    const GCO_Dim2_Block_Params& p = static_cast<const Gco_char_block2*>(record)->params;
    for (char c :
         {p.justification, p.vjustification, p.horiz_just, p.proportional, p.mirror, p.direction})
        put_byte(w, status, c);
    put_double(w, status, p.base_angle);
}

void put_dim2_subtext_params(GcoFileWriter* w, const void* record, int* status)
{
    const GCO_Dim2_Subtext_Params& p = static_cast<const GCO_Dim2_Subtext*>(record)->params;
    const double sizes[5] = {p.height, p.slant, p.width, p.line_spacing, p.inter_char_spacing};
    put_doubles(w, status, sizes, 5);
    put_int(w, status, p.colour);
    put_int(w, status, p.font_id);
    put_text_field(w, status, p.font_name, DIM2_FONT_NAME_SIZE);
    put_int(w, status, p.text_density);
    put_double(w, status, p.text_width);
}

// ---- defaults of missing drafting sub-records

// Display parameters as a placed view (mode 1601) is made with them.
void* default_view_parms()
{
    GCO_View* v = create_view(GCO_VIEW_PLACED, "", 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
                              0.0, 0.0, nullptr, 0, nullptr, 0, nullptr, 0, 0.0, 0.0, 0.0);
    if (v == nullptr) return nullptr;
    GCO_View_Parms* parms = v->parms;
    v->parms = nullptr;
    free_view(&v);
    return parms;
}

void* default_dim2_text()
{
    return create_dim2_text(GCO_MODE_EMPTY);
}

void release_dim2_text(void* record)
{
    Gco_char_block2* b = static_cast<Gco_char_block2*>(record);
    free_dimension2_text(&b);
}

void* default_dim2_subtext()
{
    return create_dim2_subtext(GCO_MODE_EMPTY);
}

void release_dim2_subtext(void* record)
{
    GCO_Dim2_Subtext* s = static_cast<GCO_Dim2_Subtext*>(record);
    free_dim2_subtext(&s);
}

// ---- what a missing record writes

const Kvn_Body_Row* body_row(int entity_type)
{
    for (const Kvn_Body_Row& row : kBodyRows)
        if (row.type == entity_type) return &row;
    return nullptr;
}

// A ditto that names no detail is written as one without its record.
bool written_as_missing(int entity_type, const void* record)
{
    if (record == nullptr) return true;
    return entity_type == GCO_DITTO && static_cast<const GCO_Ditto*>(record)->detail_id < 0;
}

} // namespace

const Kvn_Plan* kvn_plan_of_type(int entity_type)
{
    return plan_of_type(entity_type);
}

const Kvn_Plan* kvn_plan_of_kind(const Gco_Record_Kind* kind)
{
    return plan_of_kind(all_plans(), kind);
}

bool kvn_type_has_body(int entity_type)
{
    return body_row(entity_type) != nullptr;
}

const char* kvn_type_name(int entity_type)
{
    return gco_entity_type_name(entity_type);
}

bool kvn_record_missing(const GCO_Data* slot)
{
    if (slot == nullptr || slot->header == nullptr) return false;
    const Kvn_Body_Row* row = body_row(slot->header->entity_type);
    return row != nullptr && row->missing == Kvn_Missing::omit && slot->entity == nullptr;
}

void put_gco_record_body(GcoFileWriter* w, int entity_type, const void* record, int* status)
{
    if (*status != KVN_STATUS_OK) return;
    const Kvn_Body_Row* row = body_row(entity_type);
    if (row == nullptr) return;
    if (!written_as_missing(entity_type, record)) {
        put_by_plan(w, plan_of_type(entity_type), record, status);
        return;
    }
    switch (row->missing) {
    case Kvn_Missing::no_record:
        put_int(w, status, row->form);
        put_int(w, status, KVN_NO_RECORD);
        break;
    case Kvn_Missing::no_members:
        put_int(w, status, row->form);
        put_int(w, status, KVN_NO_MEMBERS);
        break;
    case Kvn_Missing::omit: break; // put_gco wrote the slot as type 0
    default: *status = KVN_STATUS_FAILED; break;
    }
}

void put_gco_body(GcoFileWriter* w, const GCO_Data* slot, int* status)
{
    if (slot == nullptr || slot->header == nullptr) return;
    put_gco_record_body(w, slot->header->entity_type, slot->entity, status);
}
