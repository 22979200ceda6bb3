// The generic body reader: the writer's plans walked field by field, each field read by the
// decoder of its field kind, with the rules of the record families applied by name.
#include "store_ops/neutral_file/body_reader.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "gco/store/attributes.h"
#include "store_ops/neutral_file/neutral_bodies.h"
#include "store_ops/neutral_file/value_cells.h"
#include "gco/store/tables/record_fields.h"
#include "gco/store/record_kinds.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

// ---- the count expressions of the field lists, as text

// Which fields of a record count its owned arrays is read from the lists themselves: a count
// field read from a file must not be negative (the lists' counts would read it as 0 and the
// record would carry a count that disagrees with what it owns).
struct Kvn_Count_Text {
    // The field's name as the list spells it, which counts_by compares with nothing: only the
    // count text decides which fields are counts.
    const char* field;
    const char* count; // the count expression(s); null for a field without one
};

// Takes whatever arguments the field list passes and yields a null text, so field kinds that own
// no counted array still get an entry and the table follows the list one to one.
#define KVN_COUNT_NONE(...)            nullptr
#define KVN_COUNT_TEXT_VAL             KVN_COUNT_NONE
#define KVN_COUNT_TEXT_ID              KVN_COUNT_NONE
#define KVN_COUNT_TEXT_SID             KVN_COUNT_NONE
#define KVN_COUNT_TEXT_LOCAL           KVN_COUNT_NONE
#define KVN_COUNT_TEXT_CID             KVN_COUNT_NONE
#define KVN_COUNT_TEXT_TXT             KVN_COUNT_NONE
#define KVN_COUNT_TEXT_REC             KVN_COUNT_NONE
#define KVN_COUNT_TEXT_VARIANT         KVN_COUNT_NONE
#define KVN_COUNT_TEXT_CHOICE          KVN_COUNT_NONE
#define KVN_COUNT_TEXT_CACHE           KVN_COUNT_NONE
// Stringizing keeps the expression itself instead of its value: a list entry counted by r->n gives
// the text "r->n", which counts_by searches later without having a record at hand.
#define KVN_COUNT_TEXT_IDS(n)          #n
#define KVN_COUNT_TEXT_SIDS(n)         #n
#define KVN_COUNT_TEXT_ARR(n)          #n
#define KVN_COUNT_TEXT_TXTS(n)         #n
#define KVN_COUNT_TEXT_RECS(n)         #n
#define KVN_COUNT_TEXT_ELEMS(n)        #n
// A row field has two expressions, the number of rows and the row length. Joining them with a
// space lets one search find the fields named in either, and stops the last name of the first
// running into the second.
#define KVN_COUNT_TEXT_ROWS(n, length) #n " " #length
#define KVN_COUNT_TEXT_CELLS(n, tag)   #n
#define KVN_COUNT_ENTRY(kind, f, ...)  Kvn_Count_Text{#f, KVN_COUNT_TEXT_##kind(__VA_ARGS__)},

#define KVN_COUNTS_OF(name, Type, FIELDS)                                                          \
    const Kvn_Count_Text kCounts_##name[] = {FIELDS(KVN_COUNT_ENTRY)};
// The role column picks one of these macros by token pasting. Only own passes its argument
// through, so an entity row with another role defines no table here and, by the same switch
// further down, gets no row in kAllCounts.
#define KVN_COUNT_ROW_own(...) __VA_ARGS__
#define KVN_COUNT_ROW_alias(...)
#define KVN_COUNT_ROW_member(...)
#define KVN_COUNT_ROW_hand(...)
#define KVN_COUNT_ROW_pending(...)
#define KVN_COUNT_ROW_none(...)
#define KVN_ENTITY_COUNTS(code, enum_name, name, Record, role, FIELDS, ...)                        \
    KVN_COUNT_ROW_##role(KVN_COUNTS_OF(name, Record, FIELDS))

// These expansions define the kCounts_ arrays that the rows of kAllCounts name and measure with
// std::size, so they have to come first.
GCO_ENTITY_TYPES(KVN_ENTITY_COUNTS)
GCO_MEMBER_RECORDS(KVN_COUNTS_OF)
GCO_ELEMENT_RECORDS(KVN_COUNTS_OF)

struct Kvn_Kind_Counts {
    // Compared as text with the kind name of a plan, so the name in the type list and the name in
    // the record kind must be spelled alike for a count to be recognised.
    std::string_view name;
    const Kvn_Count_Text* items;
    size_t count;
};

#define KVN_COUNTS_ROW(name, ...) Kvn_Kind_Counts{#name, kCounts_##name, std::size(kCounts_##name)},
#define KVN_ENTITY_COUNTS_ROW(code, enum_name, name, Record, role, ...)                            \
    KVN_COUNT_ROW_##role(KVN_COUNTS_ROW(name))

const Kvn_Kind_Counts kAllCounts[] = {GCO_ENTITY_TYPES(KVN_ENTITY_COUNTS_ROW) GCO_MEMBER_RECORDS(
    KVN_COUNTS_ROW) GCO_ELEMENT_RECORDS(KVN_COUNTS_ROW)};

bool ident_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// True when a count expression of the kind reads the field as r->field.
bool counts_by(std::string_view kind_name, std::string_view field)
{
    // The search goes on through all tables after a miss, and every occurrence of r-> in a text is
    // tried. With the text "r->nu * r->nv" and the field nv, the first name read is nu, which
    // fails, and the next search finds nv.
    for (const Kvn_Kind_Counts& k : kAllCounts) {
        if (k.name != kind_name) continue;
        for (size_t i = 0; i < k.count; ++i) {
            std::string_view text = k.items[i].count != nullptr ? k.items[i].count : "";
            for (size_t at = text.find("r->"); at != std::string_view::npos;
                 at = text.find("r->", at + 3)) {
                size_t end = at + 3;
                while (end < text.size() && ident_char(text[end])) ++end;
                // The whole identifier is compared, not a prefix: a field n is not taken for a
                // count because some expression reads r->npoles.
                if (text.substr(at + 3, end - at - 3) == field) return true;
            }
        }
    }
    return false;
}

// ---- reader plans: the writer's plan with the rules resolved once

struct Reader_Plan;

struct Reader_Step {
    // Points into the step list of the writer's plan, so that plan must stay in place and
    // unchanged for as long as the reader plan exists.
    const Kvn_Step* step = nullptr;
    const Kvn_Field_Rule* rule = nullptr;
    // Plan of the owned record or element, or null when the step has none. It may point back to a
    // plan that is still being filled, so it must not be walked while plans are being built.
    const Reader_Plan* sub = nullptr;
    bool count_field = false; // an integer that counts an owned array of the record
    bool any_flag = false;    // flagged records follow any non-zero flag
};

struct Reader_Plan {
    const Kvn_Plan* plan = nullptr;
    const Kvn_Kind_Rule* rule = nullptr;
    std::vector<Reader_Step> steps;
    int type_code = -1; // the record_type a new record carries; -1 for a kind without one
    // Index of the first step whose failure is reported under the from_field rule. The default is
    // the largest size_t, which no step index reaches, so without a matching field such failures
    // stay silent.
    size_t loud_from = ~size_t{0};
};

// Searches the rule tables of all families in the order listed and takes the first match. The
// address of the rule is kept in the reader plan, so the tables must outlive it.
const Kvn_Field_Rule* field_rule(std::string_view record, std::string_view field)
{
    for (auto rules :
         {kvn_geometry_field_rules(), kvn_facet_field_rules(), kvn_drafting_field_rules(),
          kvn_feature_field_rules(), kvn_structure_field_rules()})
        for (const Kvn_Field_Rule& rule : rules)
            if (rule.record == record && rule.field == field) return &rule;
    return nullptr;
}

const Kvn_Kind_Rule* kind_rule(std::string_view record)
{
    for (auto rules : {kvn_geometry_kind_rules(), kvn_facet_kind_rules(), kvn_drafting_kind_rules(),
                       kvn_feature_kind_rules(), kvn_structure_kind_rules()})
        for (const Kvn_Kind_Rule& rule : rules)
            if (rule.record == record) return &rule;
    return nullptr;
}

// Returns the first entity type whose kind is this very object, compared by address. The test on
// the first field matters because read_new writes the code as an int32 at the start of the record.
int type_code_of(const Gco_Record_Kind* kind)
{
    if (kind->nfields == 0 || std::string_view(kind->fields[0].name) != "record_type") return -1;
    for (int t = 0; t <= GCO_MAX_ENTITY_TYPE; ++t)
        if (gco_record_kind(t) == kind) return t;
    return -1;
}

// A field of several integers is no count, since integer_at later reads a single value of one of
// these three types.
bool integer_code(const Kvn_Code& code)
{
    return code.count == 1 &&
           (code.scalar == Kvn_Scalar::int16 || code.scalar == Kvn_Scalar::uint16 ||
            code.scalar == Kvn_Scalar::int32);
}

// Owns the reader plans by plain pointer. Rehashing the map moves only the pointers, so the
// addresses held in Reader_Step::sub stay valid while more plans are added.
struct Reader_Plans {
    std::unordered_map<const Kvn_Plan*, Reader_Plan*> by_plan;
    ~Reader_Plans()
    {
        for (auto& entry : by_plan) delete entry.second;
    }
};

Reader_Plans& all_reader_plans()
{
    static Reader_Plans plans;
    return plans;
}

const Reader_Plan* reader_plan_of(const Kvn_Plan* plan);

void fill_reader_steps(Reader_Plan& rp)
{
    std::string_view name = rp.plan->kind->name;
    for (const Kvn_Step& step : rp.plan->steps) {
        Reader_Step s;
        s.step = &step;
        s.rule = field_rule(name, step.field->name);
        s.sub = step.sub != nullptr ? reader_plan_of(step.sub) : nullptr;
        // Resolved once for each plan because counts_by searches text; reading a record then costs
        // one flag test per field.
        s.count_field = step.field->kind == Gco_Field_Kind::value && integer_code(step.code) &&
                        counts_by(name, step.field->name);
        s.any_flag = rp.rule != nullptr && rp.rule->any_flag;
        if (rp.rule != nullptr && rp.rule->when == Kvn_Message_When::from_field &&
            rp.rule->from_field == step.field->name)
            rp.loud_from = rp.steps.size();
        rp.steps.push_back(s);
    }
}

const Reader_Plan* reader_plan_of(const Kvn_Plan* plan)
{
    if (plan == nullptr) return nullptr;
    Reader_Plans& plans = all_reader_plans();
    auto found = plans.by_plan.find(plan);
    if (found != plans.by_plan.end()) return found->second;
    Reader_Plan* rp = new Reader_Plan;
    rp->plan = plan;
    rp->rule = kind_rule(plan->kind->name);
    rp->type_code = type_code_of(plan->kind);
    // A kind that contains itself finds this entry during fill_reader_steps and gets the pointer
    // to the unfinished plan, where it would otherwise recurse without end. The steps are complete
    // once the outermost call returns.
    plans.by_plan[plan] = rp; // before its steps: a kind may contain itself
    fill_reader_steps(*rp);
    return rp;
}

// ---- scalars

// Bytes one scalar takes in the binary form, which bounds the counts of a damaged file.
int file_bytes(Kvn_Scalar s)
{
    switch (s) {
    case Kvn_Scalar::byte: return 1;
    case Kvn_Scalar::float32:
    // A float32 is counted with the eight bytes of a float64, although it takes four in memory.
    case Kvn_Scalar::float64: return 8;
    default: return 4;
    }
}

// A value outside the range ends the read with KVN_READ_END, as if the file had stopped, and is
// not cut to fit. For an int16 field 40000 is refused; a plain cast would have stored -25536.
int read_int_in(GcoFileReader* r, long long low, long long high, int32_t* value)
{
    int result = get_gco_int(r, value);
    if (result != 0) return result;
    return *value >= low && *value <= high ? 0 : KVN_READ_END;
}

int read_scalar(GcoFileReader* r, Kvn_Scalar s, char* at)
{
    int32_t v = 0;
    int result = 0;
    switch (s) {
    case Kvn_Scalar::byte:
        result = get_gco_byte(r, &v);
        if (result == 0) *at = (char)v;
        return result;
    case Kvn_Scalar::letter:
        // The range spans both signed and unsigned char, so a letter written either way is
        // accepted. Where char is signed, 200 and -56 store the same byte.
        result = read_int_in(r, CHAR_MIN, UCHAR_MAX, &v);
        if (result == 0) *at = (char)v;
        return result;
    case Kvn_Scalar::int16:
        result = read_int_in(r, INT16_MIN, INT16_MAX, &v);
        if (result == 0) *reinterpret_cast<int16_t*>(at) = (int16_t)v;
        return result;
    case Kvn_Scalar::uint16:
        result = read_int_in(r, 0, UINT16_MAX, &v);
        if (result == 0) *reinterpret_cast<uint16_t*>(at) = (uint16_t)v;
        return result;
    case Kvn_Scalar::int32: return get_gco_int(r, reinterpret_cast<int32_t*>(at));
    case Kvn_Scalar::float32: return get_gco_float(r, reinterpret_cast<float*>(at));
    case Kvn_Scalar::float64: return get_gco_double(r, reinterpret_cast<double*>(at));
    default: return KVN_BODY_REFUSED; // a member type the file has no encoding for
    }
}

// A fixed-size character field: a longer string is cut, a shorter one padded with NULs.
int read_text_field(GcoFileReader* r, char* at, size_t size)
{
    char* text = nullptr;
    int result = get_gco_string(r, &text);
    if (result != 0) return result;
    // With size 8, "abc" gives three characters and five NULs, while a text of ten characters
    // fills all eight bytes and leaves no terminator. Code that uses the field must therefore stop
    // at its size.
    size_t n = std::strlen(text);
    if (n > size) n = size;
    std::memset(at, 0, size);
    std::memcpy(at, text, n);
    std::free(text);
    return 0;
}

// ---- owned parts

void* alloc_zeroed(size_t count, size_t size)
{
    // A count of 0 still asks for one element, so that a null result can be read as a failed
    // allocation and nothing else.
    return gco_calloc(count > 0 ? count : 1, size);
}

int read_step(GcoFileReader* r, const Reader_Step& s, void* record);
int read_new(GcoFileReader* r, const Reader_Plan* rp, bool with_form, void** out);

// The order follows the file: presence flag, then the form number unless the step is bare, then
// the fields. An absent record returns 0 and leaves the slot as it was, which is null in a zeroed
// owner.
int read_owned(GcoFileReader* r, const Reader_Step& s, void** slot)
{
    if (s.step->flagged) {
        bool present = false;
        int result = read_presence_flag(r, s.any_flag, &present);
        if (result != 0 || !present) return result;
    }
    if (s.sub == nullptr) return KVN_BODY_REFUSED;
    int result = read_new(r, s.sub, !s.step->bare, slot);
    // read_new has already set the slot to null in this case, so the owner simply carries no
    // sub-record and its reading goes on.
    return result == KVN_BODY_NONE ? 0 : result; // a sub-record written as missing
}

// The owned array of n elements of the step's field, made zeroed and stored in the record, once
// the rest of the file is seen to hold its items (at least item_bytes each); none for n 0.
int new_owned_array(GcoFileReader* r, const Reader_Step& s, void* record, size_t n, long long items,
                    int item_bytes, void** array)
{
    *array = nullptr;
    // Checked before the allocation, so a damaged count fails here and does not first claim a huge
    // block. Callers pass items apart from n because one element may hold several scalars.
    if (kvn_check_count(r, items, item_bytes) != 0) return KVN_READ_END;
    if (n == 0) return 0;
    *array = alloc_zeroed(n, s.step->field->element_size);
    // The array is stored in the record before any item is read. When a later item fails,
    // release_record can then reach the array and what was already read into it.
    if (*array == nullptr) return KVN_BODY_REFUSED;
    *kvn_member<void*>(record, *s.step->field) = *array;
    return 0;
}

int read_array(GcoFileReader* r, const Reader_Step& s, void* record)
{
    // The count is computed from fields of the record, so those must have been read by an earlier
    // step; in a zeroed record an unread count gives 0 and no array.
    size_t n = s.step->field->count(record);
    size_t scalars = n * s.step->code.count;
    void* array = nullptr;
    // For 4 points of 3 float64 values, n is 4 and scalars is 12, so the file must still hold 12 *
    // 8 = 96 bytes.
    int result = new_owned_array(r, s, record, n, (long long)scalars,
                                 file_bytes(s.step->code.scalar), &array);
    if (result != 0 || array == nullptr) return result;
    return read_scalars(r, s.step->code, array, scalars);
}

int read_texts(GcoFileReader* r, const Reader_Step& s, void* record)
{
    size_t n = s.step->field->count(record);
    void* array = nullptr;
    // Four bytes is the least one text takes, the integer that gives its length.
    int result = new_owned_array(r, s, record, n, (long long)n, 4, &array);
    char** texts = static_cast<char**>(array);
    for (size_t i = 0; result == 0 && texts != nullptr && i < n; ++i)
        result = get_gco_string(r, &texts[i]);
    return result;
}

int read_records(GcoFileReader* r, const Reader_Step& s, void* record)
{
    size_t n = s.step->field->count(record);
    void* array = nullptr;
    int result = new_owned_array(r, s, record, n, (long long)n, 4, &array);
    void** records = static_cast<void**>(array);
    // The loop stops at the first failure. The remaining slots stay null from the zeroed
    // allocation, and an array that was never made is skipped by the null test.
    for (size_t i = 0; result == 0 && records != nullptr && i < n; ++i)
        result = read_owned(r, s, &records[i]);
    return result;
}

int read_elements(GcoFileReader* r, const Reader_Step& s, void* record)
{
    size_t n = s.step->field->count(record);
    // Refused before anything is allocated, since s.sub is dereferenced in the loop. A count of 0
    // needs no plan and passes.
    if (n > 0 && s.sub == nullptr) return KVN_BODY_REFUSED;
    void* array = nullptr;
    int result = new_owned_array(r, s, record, n, (long long)n, 4, &array);
    char* elements = static_cast<char*>(array);
    size_t size = s.step->field->element_size;
    // Elements lie inline, one element_size apart, so each is read in place through
    // read_record_fields and not through read_new: no allocation for each element and no finish
    // rule.
    for (size_t i = 0; result == 0 && elements != nullptr && i < n; ++i)
        result = read_record_fields(r, s.sub->plan, elements + i * size, true);
    return result;
}

int read_rows(GcoFileReader* r, const Reader_Step& s, void* record)
{
    const Gco_Field& f = *s.step->field;
    size_t nrows = f.count(record);
    size_t length = f.row_length(record) * s.step->code.count;
    size_t scalar = kvn_scalar_size(s.step->code.scalar);
    // Tests the product by division before it is formed, because an overflowed product would pass
    // the count check below with a small value. The test for length also keeps the divisor from
    // being 0.
    if (length > 0 && nrows > (size_t)LLONG_MAX / length) return KVN_READ_END;
    if (kvn_check_count(r, (long long)(nrows * length), file_bytes(s.step->code.scalar)) != 0)
        return KVN_READ_END;
    if (nrows == 0) return 0;
    char** rows = static_cast<char**>(alloc_zeroed(nrows, sizeof(char*)));
    if (rows == nullptr) return KVN_BODY_REFUSED;
    *kvn_member<char**>(record, f) = rows;
    char* block = static_cast<char*>(alloc_zeroed(nrows * length, scalar));
    if (block == nullptr) return KVN_BODY_REFUSED;
    // All rows share one block. With 3 rows of 4 float64 values, a row takes 32 bytes and the
    // pointers stand at offsets 0, 32 and 64, which is why the values can be read in one run.
    for (size_t i = 0; i < nrows; ++i) rows[i] = block + i * length * scalar;
    return read_scalars(r, s.step->code, block, nrows * length);
}

int read_cells(GcoFileReader* r, const Reader_Step& s, void* record)
{
    const Gco_Field& f = *s.step->field;
    size_t n = f.count(record);
    // The tag letter is a field of the same record and decides how the cells are stored, so its
    // step must come before this one.
    char letter = *(static_cast<const char*>(record) + f.tag_offset);
    int bytes = value_cell_file_bytes(letter);
    // When the letter takes no bytes in the file, the length of the file cannot bound n. The
    // memory the cells would need is then what gets checked, before it is allocated.
    int bounded = bytes > 0 ? kvn_check_count(r, (long long)n, bytes)
                            : kvn_take_unbacked(r, (long long)(n * sizeof(GCO_Value_Cell)));
    if (bounded != 0) return KVN_READ_END;
    if (n == 0) return 0;
    GCO_Value_Cell* cells = static_cast<GCO_Value_Cell*>(alloc_zeroed(n, sizeof(GCO_Value_Cell)));
    if (cells == nullptr) return KVN_BODY_REFUSED;
    *kvn_member<GCO_Value_Cell*>(record, f) = cells;
    return read_value_cells(r, cells, (int)n, letter);
}

int read_variant(GcoFileReader* r, const Reader_Step& s, void* record)
{
    const Gco_Field& f = *s.step->field;
    // Read as unsigned so that type codes above 127 stay positive: the byte 0xC8 is type 200, not
    // -56.
    int type = (unsigned char)*(static_cast<const char*>(record) + f.tag_offset);
    const Kvn_Plan* plan = kvn_plan_of_type(type);
    if (plan == nullptr) return KVN_BODY_REFUSED;
    return read_new(r, reader_plan_of(plan), true, kvn_member<void*>(record, f));
}

// What the tag chose: an inline gco id, or a record written without its form.
int read_choice(GcoFileReader* r, const Reader_Step& s, void* record)
{
    const Gco_Field& f = *s.step->field;
    const Gco_Choice* choice = gco_chosen(f, record);
    // A tag that selects nothing has no data in the file, and the field keeps its zero.
    if (choice == nullptr) return 0;
    if (choice->inline_id) return get_gco_int(r, kvn_member<int32_t>(record, f));
    void* chosen = nullptr;
    int result = read_new(r, reader_plan_of(kvn_plan_of_kind(choice->kind())), false, &chosen);
    // The pointer is copied byte by byte because the same storage holds an int32 id for other
    // tags. It is null if read_new failed, so releasing the owner meets no stale pointer.
    std::memcpy(kvn_member<void*>(record, f), &chosen, sizeof chosen);
    return result == KVN_BODY_NONE ? 0 : result;
}

int read_step(GcoFileReader* r, const Reader_Step& s, void* record)
{
    const Gco_Field& f = *s.step->field;
    switch (f.kind) {
    case Gco_Field_Kind::value:
    case Gco_Field_Kind::id:
    case Gco_Field_Kind::signed_id:
    case Gco_Field_Kind::conditional_id:
    case Gco_Field_Kind::local:
        return read_scalars(r, s.step->code, kvn_member<char>(record, f), s.step->code.count);
    case Gco_Field_Kind::array:
    case Gco_Field_Kind::id_array:
    case Gco_Field_Kind::signed_id_array: return read_array(r, s, record);
    case Gco_Field_Kind::text: return get_gco_string(r, kvn_member<char*>(record, f));
    case Gco_Field_Kind::text_array: return read_texts(r, s, record);
    case Gco_Field_Kind::record: return read_owned(r, s, kvn_member<void*>(record, f));
    case Gco_Field_Kind::choice: return read_choice(r, s, record);
    case Gco_Field_Kind::record_array: return read_records(r, s, record);
    case Gco_Field_Kind::elements: return read_elements(r, s, record);
    case Gco_Field_Kind::variant: return read_variant(r, s, record);
    case Gco_Field_Kind::rows: return read_rows(r, s, record);
    case Gco_Field_Kind::cells: return read_cells(r, s, record);
    // Field kinds not listed above take nothing from the file and keep the value the record
    // already has.
    default: return 0;
    }
}

// ---- records

int32_t integer_at(const void* record, const Reader_Step& s)
{
    // Widens to int32 by the declared type, so an int16 of -1 stays -1 and is caught by the
    // caller's sign test, while a uint16 can never come out negative.
    const char* at = static_cast<const char*>(record) + s.step->field->offset;
    switch (s.step->code.scalar) {
    case Kvn_Scalar::int16: return *reinterpret_cast<const int16_t*>(at);
    case Kvn_Scalar::uint16: return *reinterpret_cast<const uint16_t*>(at);
    default: return *reinterpret_cast<const int32_t*>(at);
    }
}

bool is_nurbs(const Kvn_Plan* plan, const void* record)
{
    return *(static_cast<const char*>(record) + plan->letter_offset) == 'n';
}

// Applies the rule around the plain read in a fixed order: presence, read, check, sign of a count.
// An absent field runs only its absent handler and skips the check and the sign test.
int read_one(GcoFileReader* r, const Reader_Step& s, void* record)
{
    const Kvn_Field_Rule* rule = s.rule;
    if (rule != nullptr && rule->present != nullptr && !rule->present(r))
        return rule->absent != nullptr ? rule->absent(record) : 0;
    int result = rule != nullptr && rule->read != nullptr ? rule->read(r, *s.step, record)
                                                          : read_step(r, s, record);
    if (result == 0 && rule != nullptr && rule->check != nullptr) result = rule->check(r, record);
    bool signed_ok = rule != nullptr && rule->any_sign;
    // A negative count is stopped here, before a later step sizes an array with it. The any_sign
    // rule exempts fields in which a negative value has a meaning.
    if (result == 0 && s.count_field && !signed_ok && integer_at(record, s) < 0)
        result = KVN_READ_END;
    return result;
}

// The fields of the record; *failed_at the step that failed (-1 for the form).
int read_fields(GcoFileReader* r, const Reader_Plan* rp, void* record, bool with_form,
                long* failed_at)
{
    const Kvn_Plan* plan = rp->plan;
    // The form is shared state in the reader. It is restored at the end, whether or not the read
    // succeeded, so that the owner's remaining fields are read under the owner's form. A record
    // without a form of its own sees that of its owner.
    int outer_form = r->body_form;
    int result = 0;
    *failed_at = -1;
    if (with_form && plan->form != kNoForm) {
        int32_t form = 0;
        result = get_gco_int(r, &form);
        r->body_form = form;
    }
    // A body rule replaces the whole step list. Its failure leaves failed_at at -1, which
    // message_due does not count as reaching the loud field.
    if (result == 0 && rp->rule != nullptr && rp->rule->body != nullptr) {
        result = rp->rule->body(r, record);
    } else {
        for (size_t i = 0; result == 0 && i < rp->steps.size(); ++i) {
            // From the gate on, the fields exist only for records whose letter is 'n'. Leaving the
            // loop keeps result at 0, so another letter gives a complete record with those fields
            // still zero.
            if (i == plan->nurbs_gate && !is_nurbs(plan, record)) break;
            result = read_one(r, rp->steps[i], record);
            if (result != 0) *failed_at = (long)i;
        }
    }
    r->body_form = outer_form;
    return result;
}

// A missing record is no failure and prints nothing. Under from_field with loud_from 2, a file
// that ends in step 1 is silent and one that ends in step 2 is reported; a refusal is reported
// wherever it happens.
bool message_due(const Reader_Plan* rp, int result, long failed_at)
{
    if (result == 0 || result == KVN_BODY_NONE || rp->rule == nullptr ||
        rp->rule->message == nullptr)
        return false;
    switch (rp->rule->when) {
    case Kvn_Message_When::always: return true;
    case Kvn_Message_When::from_field:
        return result == KVN_BODY_REFUSED || (failed_at >= 0 && (size_t)failed_at >= rp->loud_from);
    default: return result == KVN_BODY_REFUSED;
    }
}

int read_new(GcoFileReader* r, const Reader_Plan* rp, bool with_form, void** out)
{
    *out = nullptr;
    const Gco_Record_Kind* kind = rp->plan->kind;
    // Zeroed so that after a failure at any step the unread pointers and counts are null and 0,
    // which release_record depends on.
    void* record = gco_calloc(1, kind->size);
    int result = KVN_BODY_REFUSED;
    long failed_at = -1;
    if (record != nullptr) {
        if (rp->type_code >= 0) *static_cast<int32_t*>(record) = rp->type_code;
        result = read_fields(r, rp, record, with_form, &failed_at);
        // Receives the address of the pointer and may put another record in its place, so the code
        // below must use record as it stands after this call.
        if (result == 0 && rp->rule != nullptr && rp->rule->finish != nullptr)
            result = rp->rule->finish(r, &record);
    }
    if (message_due(rp, result, failed_at)) print_error_message("%s", rp->rule->message);
    if (result != 0) {
        release_record(kind, record);
        // A part that failed is a failed field of its owner, whose own message follows.
        return result == KVN_BODY_REFUSED ? KVN_READ_END : result;
    }
    *out = record;
    return 0;
}

} // namespace

// For a text field n is not used: the code's count is the size of the field and exactly one string
// is read.
int read_scalars(GcoFileReader* r, const Kvn_Code& code, void* at, size_t n)
{
    char* p = static_cast<char*>(at);
    if (code.scalar == Kvn_Scalar::text) return read_text_field(r, p, code.count);
    size_t size = kvn_scalar_size(code.scalar);
    for (size_t i = 0; i < n; ++i) {
        int result = read_scalar(r, code.scalar, p + i * size);
        if (result != 0) return result;
    }
    return 0;
}

int read_text_or_missing(GcoFileReader* r, char** text)
{
    int32_t length = 0;
    int result = get_gco_int(r, &length);
    if (result != 0) return result;
    // The marker stands where the length would be, so it has to be tested before the length is
    // used. The text pointer is left untouched in this case.
    if (length == KVN_NO_RECORD) return KVN_BODY_NONE;
    return get_gco_string_chars(r, length, text);
}

int read_presence_flag(GcoFileReader* r, bool any_flag, bool* present)
{
    int32_t flag = 0;
    int result = get_gco_int(r, &flag);
    // Without any_flag, a value other than KVN_PRESENT counts as absent and is no error; with it,
    // everything except KVN_ABSENT means that a record follows.
    if (result != 0) return result;
    *present = flag == KVN_PRESENT || (any_flag && flag != KVN_ABSENT);
    return 0;
}

int read_plain_step(GcoFileReader* r, const Kvn_Step& step, void* record)
{
    // The step is built without a rule and goes straight to read_step, so a rule's own read
    // function can call this for its field without being entered again. No presence rule, check or
    // count sign test applies.
    Reader_Step s;
    s.step = &step;
    s.sub = step.sub != nullptr ? reader_plan_of(step.sub) : nullptr;
    return read_step(r, s, record);
}

// Fills memory the caller owns: on failure nothing is released here, and neither the type code nor
// the finish rule is applied. Those belong to read_new.
int read_record_fields(GcoFileReader* r, const Kvn_Plan* plan, void* record, bool with_form)
{
    const Reader_Plan* rp = reader_plan_of(plan);
    if (rp == nullptr) return KVN_BODY_REFUSED;
    long failed_at = -1;
    int result = read_fields(r, rp, record, with_form, &failed_at);
    if (message_due(rp, result, failed_at)) print_error_message("%s", rp->rule->message);
    return result == KVN_BODY_REFUSED ? KVN_READ_END : result;
}

int read_new_record(GcoFileReader* r, const Kvn_Plan* plan, bool with_form, void** record)
{
    const Reader_Plan* rp = reader_plan_of(plan);
    if (rp == nullptr) {
        *record = nullptr;
        // Only a kind without a plan comes back as KVN_BODY_REFUSED; refusals inside read_new have
        // been turned into KVN_READ_END by then.
        return KVN_BODY_REFUSED;
    }
    return read_new(r, rp, with_form, record);
}

int read_entity_body(GcoFileReader* r, int entity_type, void** record)
{
    return read_new_record(r, kvn_plan_of_type(entity_type), true, record);
}

void release_record(const Gco_Record_Kind* kind, void* record)
{
    if (record == nullptr) return;
    // The fields go first, since the owned parts are reached through the pointers and counts in
    // the record.
    gco_release_kind_fields(kind, record);
    std::free(record);
}

namespace {

bool covers(const Reader_Plan* rp, std::vector<const Reader_Plan*>& seen)
{
    // A plan already met counts as covered here, which ends the walk for kinds that contain
    // themselves. If it does lack something, the visit that first met it returns false and that
    // fails the whole result.
    for (const Reader_Plan* p : seen)
        if (p == rp) return true;
    seen.push_back(rp);
    bool by_hand = rp->rule != nullptr && rp->rule->body != nullptr;
    // A kind with custom handling needs either a body rule or by_list, which says that its field
    // list is enough. In the same way a custom step below needs a rule with its own read function.
    if (rp->plan->custom != nullptr && !by_hand && (rp->rule == nullptr || !rp->rule->by_list))
        return false;
    if (by_hand) return true;
    for (const Reader_Step& s : rp->steps) {
        if (s.step->custom != nullptr && (s.rule == nullptr || s.rule->read == nullptr))
            return false;
        if (s.sub != nullptr && !covers(s.sub, seen)) return false;
    }
    return true;
}

} // namespace

bool kvn_reader_covers(const Kvn_Plan* plan)
{
    const Reader_Plan* rp = reader_plan_of(plan);
    std::vector<const Reader_Plan*> seen;
    // A null plan is not covered, and the test must come first because covers dereferences its
    // argument.
    return rp != nullptr && covers(rp, seen);
}
