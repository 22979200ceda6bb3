// Expansion of the field lists (record_fields.h) and of the entity-type list (entity_types.h):
// the generated release, copy, comparison and field descriptors of every described record, the
// checks that each list covers its structure, and the dispatch tables by entity type.
#include "gco/store/record_kinds.h"

#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#include "gco/store/entity_dumps.h"
#include "gco/store/record_fields_impl.h"

namespace {

// ---- helpers of the generated code

constexpr bool gco_id_kind(Gco_Field_Kind kind)
{
    // Kinds that may hold an id by their nature. Records, record arrays and elements are not named
    // here: gco_owning sets their flag from the structure they own.
    return kind == Gco_Field_Kind::id || kind == Gco_Field_Kind::signed_id ||
           kind == Gco_Field_Kind::conditional_id || kind == Gco_Field_Kind::id_array ||
           kind == Gco_Field_Kind::signed_id_array ||
           kind == Gco_Field_Kind::variant || // a variant's record is known only at run time
           kind == Gco_Field_Kind::choice;    // and so is a choice's
}

// Aggregate initializers a member of type T takes: one, or one per element of an array.
template <class T>
constexpr size_t gco_initializers()
{
    // Brace elision makes an array member take one initializer per innermost element, so int[2][3]
    // counts 6, while a structure or a pointer counts 1.
    if constexpr (std::is_array_v<T>)
        return sizeof(T) / sizeof(std::remove_all_extents_t<T>);
    else
        return 1;
}

// Describes a member stored in the record itself. The initializer is positional and must follow
// the member order of Gco_Field; the zeros and nulls say that there is no element size, count, row
// length, owned kind or tag.
template <class T>
constexpr Gco_Field gco_inline_field(const char* name, Gco_Field_Kind kind, size_t offset)
{
    return Gco_Field{name,
                     kind,
                     offset,
                     sizeof(T),
                     alignof(T),
                     0,
                     nullptr,
                     nullptr,
                     nullptr,
                     0,
                     0,
                     gco_initializers<T>(),
                     gco_id_kind(kind),
                     nullptr};
}

// Describes a member that is a pointer to something owned. The size and alignment are those of the
// pointer, as the layout check needs, while element_size is that of what it points to. A null
// count means the member is not a counted array.
template <class P>
constexpr Gco_Field gco_owned_field(const char* name, Gco_Field_Kind kind, size_t offset,
                                    size_t element_size, size_t (*count)(const void*),
                                    const Gco_Record_Kind* (*sub_kind)() = nullptr)
{
    return Gco_Field{name,    kind,     offset, sizeof(P), alignof(P), element_size,      count,
                     nullptr, sub_kind, 0,      0,         1,          gco_id_kind(kind), nullptr};
}

// An inline member whose gco id the record's other fields switch on and off.
template <class T>
constexpr Gco_Field gco_conditional_id_field(const char* name, size_t offset,
                                             bool (*id_present)(const void*))
{
    // The id walk reads an int32_t at the start of the member, so a narrower member would be read
    // past its end.
    static_assert(sizeof(T) >= sizeof(int32_t), "a conditional id starts with a 32-bit id");
    Gco_Field field = gco_inline_field<T>(name, Gco_Field_Kind::conditional_id, offset);
    field.id_present = id_present;
    return field;
}

// An owned member read with the help of another field (a variant's type, a cells' letter) or of
// two counts (a row table).
template <class P>
constexpr Gco_Field gco_tagged_field(const char* name, Gco_Field_Kind kind, size_t offset,
                                     size_t element_size, size_t (*count)(const void*),
                                     size_t (*row_length)(const void*), size_t tag_offset,
                                     size_t tag_size)
{
    // The tag is stored as an offset and a size, so that read_tag can fetch it from a record whose
    // type is not known at run time. Row tables have no tag and pass 0 for both.
    return Gco_Field{
        name,       kind,    offset,     sizeof(P), alignof(P), element_size,      count,
        row_length, nullptr, tag_offset, tag_size,  1,          gco_id_kind(kind), nullptr};
}

// A member whose content the value of another field chooses.
template <class P>
constexpr Gco_Field gco_choice_field(const char* name, size_t offset, size_t tag_offset,
                                     size_t tag_size, Gco_Chooser choose)
{
    Gco_Field field = gco_tagged_field<P>(name, Gco_Field_Kind::choice, offset, 0, nullptr, nullptr,
                                          tag_offset, tag_size);
    // Set after the positional initializer, which has no place for the chooser. The tag only
    // selects; the chooser maps its value to the alternative that knows how to copy, compare and
    // release.
    field.choose = choose;
    return field;
}

// The generated operations of a described structure (specialised with each Gco_Ops_<name>).
template <class T>
struct Gco_Ops_Of;

// True when a record of the described structure T may hold a gco id, itself or in what it owns.
template <class T>
constexpr bool gco_holds_ids()
{
    // Evaluated at compile time over the finished field list of T, so Gco_Ops_Of<T> must be
    // specialised before a list that owns a T is expanded. The answer carries upwards: a record
    // that owns a record with an id holds ids itself.
    for (const Gco_Field& f : Gco_Ops_Of<T>::type::fields)
        if (f.holds_ids) return true;
    return false;
}

// The field of an owned record or structure, which holds ids when its kind may.
template <class Sub>
constexpr Gco_Field gco_owning(Gco_Field field)
{
    // Replaces the answer gco_id_kind gave from the kind alone, so that the id walk can skip a
    // whole owned subtree that has no ids.
    field.holds_ids = gco_holds_ids<Sub>();
    return field;
}

// Stored in descriptors as a function, not as the kind's address, because a kind object is defined
// only after the field list that goes into it. The null argument merely picks the overload by
// type.
template <class T>
const Gco_Record_Kind* gco_sub_kind()
{
    return gco_kind_of(static_cast<const T*>(nullptr));
}

// Every listed field where the previous one ends (after alignment), and the structure ending
// with the last: a field of the structure left out of its list, or listed out of order, fails.
template <class T, size_t N>
constexpr bool gco_fields_cover(const Gco_Field (&fields)[N])
{
    // Replays the compiler's layout: a field ending at 4 followed by one aligned to 8 must sit at
    // (4 + 7) / 8 * 8 = 8.
    size_t end = 0;
    for (size_t i = 0; i < N; ++i) {
        size_t at = (end + fields[i].align - 1) / fields[i].align * fields[i].align;
        if (fields[i].offset != at) return false;
        end = fields[i].offset + fields[i].size;
    }
    // With the last field ending at 12 and an alignment of 8, the size must be 16. An unlisted int
    // at offset 12 would give 16 as well; such members hidden in padding are what the separate
    // count of initializers catches.
    return (end + alignof(T) - 1) / alignof(T) * alignof(T) == sizeof(T);
}

// Converts to any member type: T{Any, Any, ...} tells how many initializers T takes.
struct Gco_Any_Initializer {
    // Declared without a body, since it is used only inside a requires expression, which is never
    // evaluated.
    template <class U>
    constexpr operator U() const;
};

// Adds one more initializer at a time until the braces no longer compile. A structure with an int,
// a pointer and a double[2] accepts four and rejects a fifth, so the result is 4. T must be an
// aggregate for this to count its members.
template <class T, class... Given>
constexpr size_t gco_aggregate_initializers()
{
    if constexpr (requires { T{Given{}..., Gco_Any_Initializer{}}; })
        return gco_aggregate_initializers<T, Given..., Gco_Any_Initializer>();
    else
        return sizeof...(Given);
}

// Compares up to the first dot only. "params" against "params.width" is false, because the first
// name ends without reaching a dot; a shorter second name stops the loop at its terminator.
constexpr bool gco_same_parent(const char* a, const char* b)
{
    // "params.width" and "params.slant" share the parent "params"
    for (; *a != '\0' && *a != '.'; ++a, ++b)
        if (*a != *b) return false;
    return *a == '.' && *b == '.';
}

// A dot in a listed name marks a member of a nested structure, as the macros turn the field
// expression itself into the name.
constexpr bool gco_nested(const char* name)
{
    for (; *name != '\0'; ++name)
        if (*name == '.') return true;
    return false;
}

// Initializers the listed fields account for; the members of one nested structure count once.
template <size_t N>
constexpr size_t gco_listed_initializers(const Gco_Field (&fields)[N])
{
    // The fields id, params.width, params.slant and an int[3] give 1 + 1 + 0 + 3 = 5: the nested
    // structure takes a single initializer, counted at its first member. Members of one nested
    // structure must therefore be listed next to each other.
    size_t n = 0;
    for (size_t i = 0; i < N; ++i) {
        bool continues = i > 0 && gco_nested(fields[i].name) &&
                         gco_same_parent(fields[i - 1].name, fields[i].name);
        if (!continues) n += gco_nested(fields[i].name) ? 1 : fields[i].initializers;
    }
    return n;
}

// Compares bytes, not values: 0.0 and -0.0 differ, and padding inside T counts. A null array
// differs from one that is there, even when n is 0.
template <class T>
bool gco_array_equal(const T* a, const T* b, size_t n)
{
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return n == 0 || std::memcmp(a, b, n * sizeof(T)) == 0;
}

// Copies of owned members into a record whose pointers are still null.
template <class T>
bool gco_copy_array(T** dst, const T* src, size_t n)
{
    // Null stays null, while an array of no elements gets a block of its own. The copy thus keeps
    // the difference that gco_array_equal looks at.
    if (src == nullptr) return true;
    *dst = gco_dup_array(src, n);
    return *dst != nullptr;
}

inline bool gco_copy_text(char** dst, const char* src)
{
    // The check comes first because gco_dup_text turns null into an empty text, which would
    // compare unequal to the source.
    if (src == nullptr) return true;
    *dst = gco_dup_text(src);
    return *dst != nullptr;
}

// Goes through gco_copy_owned, so an owned entity record is copied by its type's own routine where
// there is one, and not simply field by field.
template <class T>
bool gco_copy_record(T** dst, const T* src)
{
    if (src == nullptr) return true;
    *dst = gco_copy_owned(src);
    return *dst != nullptr;
}

template <class T>
bool gco_copy_record_array(T*** dst, T* const* src, size_t n)
{
    // The pointer array starts zeroed. When entry 2 of 5 fails, entries 2 to 4 are still null, and
    // gco_release_record_array can walk all five without knowing how far the copy came.
    if (src == nullptr) return true;
    *dst = static_cast<T**>(gco_calloc(n > 0 ? n : 1, sizeof(T*)));
    if (*dst == nullptr) return false;
    for (size_t i = 0; i < n; ++i)
        if (!gco_copy_record(&(*dst)[i], static_cast<const T*>(src[i]))) return false;
    return true;
}

template <class E>
bool gco_copy_elements(E** dst, const E* src, size_t n)
{
    if (src == nullptr) return true;
    *dst = static_cast<E*>(gco_calloc(n > 0 ? n : 1, sizeof(E)));
    if (*dst == nullptr) return false;
    // The byte copy brings in the element's plain values but also pointers into the source;
    // gco_copy_fields clears those before it copies anything. On failure the current element
    // therefore holds only its own parts, and the later ones are still zero, so all n can be
    // released.
    for (size_t i = 0; i < n; ++i) {
        std::memcpy(&(*dst)[i], &src[i], sizeof(E));
        if (!gco_copy_fields(&(*dst)[i], &src[i])) return false;
    }
    return true;
}

inline bool gco_copy_variant(void** dst, const void* src, int type)
{
    // A type without a copy routine gives null here, the same as running out of memory, and so
    // fails the copy of the whole owning record.
    if (src == nullptr) return true;
    *dst = gco_copy_entity(type, src);
    return *dst != nullptr;
}

// Builds a table of row pointers over one block that holds every value, so a copied table costs
// two allocations whatever its number of rows.
template <class T>
bool gco_copy_rows(T*** dst, T* const* src, size_t nrows, size_t length)
{
    if (src == nullptr) return true;
    *dst = static_cast<T**>(gco_calloc(nrows > 0 ? nrows : 1, sizeof(T*)));
    if (*dst == nullptr) return false;
    T* block = static_cast<T*>(gco_calloc(nrows * length > 0 ? nrows * length : 1, sizeof(T)));
    // Nothing is freed here: the table already hangs on the copy with a null first row, which
    // gco_release_rows accepts.
    if (block == nullptr) return false;
    (*dst)[0] = block;
    // With rows of 4 values, row 2 starts at value 8 of the block. Row 0 is also set before the
    // loop, so that a table of no rows still holds the block where the release looks for it. A
    // null source row becomes a row of zeros.
    for (size_t i = 0; i < nrows; ++i) {
        (*dst)[i] = block + i * length;
        if (src[i] != nullptr && length > 0) std::memcpy((*dst)[i], src[i], length * sizeof(T));
    }
    return true;
}

template <class T>
void gco_release_rows(T*** rows)
{
    // Frees row 0 only, because it is the start of the block all rows share. A table filled in
    // elsewhere must have the same shape: one block, with its start in row 0.
    if (*rows != nullptr) gco_free((*rows)[0]);
    gco_free(*rows);
    *rows = nullptr;
}

// Rows are compared through their pointers, so a table whose rows lie in separate blocks can equal
// one laid out in a single block.
template <class T>
bool gco_rows_equal(T* const* a, T* const* b, size_t nrows, size_t length)
{
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    for (size_t i = 0; i < nrows; ++i)
        if (!gco_array_equal(a[i], b[i], length)) return false;
    return true;
}

// Bytes a value cell of the letter holds; 't' cells hold an owned text.
size_t gco_cell_width(char letter)
{
    // 'i' and 'f' share a width of four bytes. A letter not named here gives 0, which the copy and
    // the comparison take as a cell with no value, leaving it zero or passing it over.
    switch (letter) {
    case 'c': return sizeof(char);
    case 's': return sizeof(int16_t);
    case 'i':
    case 'f': return sizeof(int32_t);
    case 'd': return sizeof(double);
    default: return 0;
    }
}

// The letter applies to all n cells at once. Only the bytes the letter uses are copied into zeroed
// cells, so leftovers in the rest of a source cell do not travel.
bool gco_copy_cells(GCO_Value_Cell** dst, const GCO_Value_Cell* src, size_t n, char letter)
{
    if (src == nullptr) return true;
    *dst = static_cast<GCO_Value_Cell*>(gco_calloc(n > 0 ? n : 1, sizeof(GCO_Value_Cell)));
    if (*dst == nullptr) return false;
    size_t width = gco_cell_width(letter);
    for (size_t i = 0; i < n; ++i) {
        if (letter == 't') {
            // A null text stays null. Stopping at a failed one is enough, as the cells after it
            // are zero and the release passes them over.
            if (src[i].t != nullptr && !gco_copy_text(&(*dst)[i].t, src[i].t)) return false;
        } else if (width > 0) {
            std::memcpy(&(*dst)[i], &src[i], width);
        }
    }
    return true;
}

void gco_release_cells(GCO_Value_Cell** cells, size_t n, char letter)
{
    // Must be called with the letter and count the cells were made with: under any other letter
    // the texts would not be freed, and under 't' plain values would be taken for pointers.
    if (*cells != nullptr && letter == 't')
        for (size_t i = 0; i < n; ++i) gco_free((*cells)[i].t);
    gco_free(*cells);
    *cells = nullptr;
}

bool gco_cells_equal(const GCO_Value_Cell* a, const GCO_Value_Cell* b, size_t n, char letter)
{
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    size_t width = gco_cell_width(letter);
    for (size_t i = 0; i < n; ++i) {
        // Texts are compared by content, other cells only over their width, so a one-byte cell
        // does not differ because of the bytes behind it.
        if (letter == 't') {
            if (!gco_text_equal(a[i].t, b[i].t)) return false;
        } else if (width > 0 && std::memcmp(&a[i], &b[i], width) != 0) {
            return false;
        }
    }
    return true;
}

// Owned text arrays: null entries stay null.
bool gco_copy_texts(char*** dst, char* const* src, size_t n)
{
    // The pointer array is zeroed like those of the other copies, so a text that fails leaves null
    // behind it and gco_release_texts can run over the full count.
    if (src == nullptr) return true;
    *dst = static_cast<char**>(gco_calloc(n > 0 ? n : 1, sizeof(char*)));
    if (*dst == nullptr) return false;
    for (size_t i = 0; i < n; ++i)
        if (!gco_copy_text(&(*dst)[i], src[i])) return false;
    return true;
}

void gco_release_texts(char*** texts, size_t n)
{
    if (*texts == nullptr) return;
    // The count must be the one the array was made with. gco_free passes over null entries, both
    // those null in the source and those a failed copy never reached.
    for (size_t i = 0; i < n; ++i) gco_free((*texts)[i]);
    gco_free(*texts);
    *texts = nullptr;
}

bool gco_texts_equal(char* const* a, char* const* b, size_t n)
{
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    for (size_t i = 0; i < n; ++i)
        if (!gco_text_equal(a[i], b[i])) return false;
    return true;
}

// A choice member holding a record keeps the record's address at its start.
void* gco_choice_pointer(const void* member)
{
    void* p;
    // Copied byte by byte because the member's declared type need not be a pointer; reading it
    // through a void** would break the aliasing rules.
    std::memcpy(&p, member, sizeof p);
    return p;
}

// The byte copy of a member that holds a record (or nothing) must not keep the source's
// pointer; an inline id is kept.
void gco_clear_choice(void* member, size_t size, const Gco_Choice* choice)
{
    // With no alternative chosen the member is zeroed too, since nothing could tell whether its
    // bytes are an address.
    if (choice == nullptr || !choice->inline_id) std::memset(member, 0, size);
}

bool gco_copy_choice(void* member, const void* source_member, const Gco_Choice* choice)
{
    // An inline id came over with the byte copy of the record. For the rest the member is already
    // zero, so a source without a record needs no write.
    if (choice == nullptr || choice->inline_id) return true;
    const void* source = gco_choice_pointer(source_member);
    if (source == nullptr) return true;
    void* copy = choice->copy(source);
    if (copy == nullptr) return false;
    std::memcpy(member, &copy, sizeof copy);
    return true;
}

void gco_release_choice(void* member, const Gco_Choice* choice)
{
    if (choice == nullptr || choice->inline_id) return;
    // The alternative releases the record and nulls the start of the member, so releasing the same
    // member again finds nothing.
    choice->release(static_cast<void**>(member));
}

// A tag that chooses nothing leaves nothing to compare.
bool gco_choices_equal(const void* a, const void* b, const Gco_Choice* choice)
{
    if (choice == nullptr) return true;
    // Only the four bytes of the id count; the remaining bytes of the member may be left from
    // another alternative.
    if (choice->inline_id) return std::memcmp(a, b, sizeof(int32_t)) == 0;
    return choice->equal(gco_choice_pointer(a), gco_choice_pointer(b));
}

// For arrays of pointers: each entry is a record of its own, freed with its parts, and then the
// array goes. Null entries are passed over.
template <class T>
void gco_release_record_array(T*** array, size_t n)
{
    if (*array == nullptr) return;
    for (size_t i = 0; i < n; ++i) gco_free_owned(&(*array)[i]);
    gco_free(*array);
    *array = nullptr;
}

// For arrays of structures stored side by side: the elements are not blocks of their own, so only
// what they own is released one by one, and the array is freed once.
template <class E>
void gco_release_elements(E** elements, size_t n)
{
    if (*elements == nullptr) return;
    for (size_t i = 0; i < n; ++i) gco_release_fields(&(*elements)[i]);
    gco_free(*elements);
    *elements = nullptr;
}

// The record's structure is known only through its type number, so the release goes through the
// table of free routines, which take the address of the holder.
inline void gco_release_variant(void** record, int type)
{
    if (*record == nullptr) return;
    Gco_Free_Routine release = gco_free_routine(type);
    if (release != nullptr) release(record);
}

// Entries are compared in depth, and two null entries at the same place are equal, because
// gco_fields_equal starts with a comparison of the pointers.
template <class T>
bool gco_records_equal_array(T* const* a, T* const* b, size_t n)
{
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    for (size_t i = 0; i < n; ++i)
        if (!gco_fields_equal(a[i], b[i])) return false;
    return true;
}

// The elements are compared field by field rather than with memcmp, so their owned parts count by
// content and padding between fields does not count.
template <class E>
bool gco_elements_equal(const E* a, const E* b, size_t n)
{
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    for (size_t i = 0; i < n; ++i)
        if (!gco_fields_equal(&a[i], &b[i])) return false;
    return true;
}

template <class T>
int gco_tag_value(const T& tag)
{
    // Tags are declared with differing types; the cast gives the choosers and the tables by type a
    // single int to work on.
    return static_cast<int>(tag);
}

} // namespace

// ---- the per-field macros: F(kind, field, ...) dispatches to <OP>_<kind>(field, ...)

// The member's type, in the scope of a generated Gco_Ops_<name> whose Rec is the record.
#define GCO_MEMBER_TYPE(f) std::remove_reference_t<decltype(std::declval<Rec&>().f)>
// For a member declared T* this is T; for an array of pointers, T**, it is T*, which is why some
// macros below strip a second pointer.
#define GCO_POINTEE(f)     std::remove_pointer_t<GCO_MEMBER_TYPE(f)>
// The count expression of a list refers to the record as r, and every place that expands it must
// have an r in scope. Here a lambda supplies it; it captures nothing and so converts to a plain
// function pointer. A negative count becomes 0: for example, r->n - 1 with n at 0.
#define GCO_COUNT_FN(n)                                                                            \
    [](const void* p) -> size_t {                                                                  \
        const Rec* r = static_cast<const Rec*>(p);                                                 \
        (void)r;                                                                                   \
        return gco_count((long long)(n));                                                          \
    }

// Field descriptors.
#define GCO_DESC(kind, ...)      GCO_DESC_##kind(__VA_ARGS__)
// Each descriptor macro ends in a comma, so that a whole field list expands to the initializer of
// the fields array.
#define GCO_DESC_INLINE(f, kind) gco_inline_field<GCO_MEMBER_TYPE(f)>(#f, kind, offsetof(Rec, f)),
#define GCO_DESC_VAL(f)          GCO_DESC_INLINE(f, Gco_Field_Kind::value)
#define GCO_DESC_ID(f)           GCO_DESC_INLINE(f, Gco_Field_Kind::id)
#define GCO_DESC_SID(f)          GCO_DESC_INLINE(f, Gco_Field_Kind::signed_id)
#define GCO_DESC_LOCAL(f)        GCO_DESC_INLINE(f, Gco_Field_Kind::local)
// The condition is an expression on r, kept as a function of the record. It is evaluated on each
// walk, so the id appears and vanishes with the fields it depends on.
#define GCO_DESC_CID(f, when)                                                                      \
    gco_conditional_id_field<GCO_MEMBER_TYPE(f)>(#f, offsetof(Rec, f), [](const void* p) -> bool { \
        const Rec* r = static_cast<const Rec*>(p);                                                 \
        (void)r;                                                                                   \
        return (when);                                                                             \
    }),
// The name and the offset come from the same token, so a descriptor cannot name one member and
// point at another. Every kind of counted array without a structure of its own shares this form.
#define GCO_DESC_OWNED(f, kind, n)                                                                 \
    gco_owned_field<GCO_MEMBER_TYPE(f)>(#f, kind, offsetof(Rec, f), sizeof(GCO_POINTEE(f)),        \
                                        GCO_COUNT_FN(n)),
#define GCO_DESC_IDS(f, n)  GCO_DESC_OWNED(f, Gco_Field_Kind::id_array, n)
#define GCO_DESC_SIDS(f, n) GCO_DESC_OWNED(f, Gco_Field_Kind::signed_id_array, n)
#define GCO_DESC_ARR(f, n)  GCO_DESC_OWNED(f, Gco_Field_Kind::array, n)
// A text has no count: its length is found from its terminator, and gco_visit_fields reports 1 for
// it.
#define GCO_DESC_TXT(f)                                                                            \
    gco_owned_field<char*>(#f, Gco_Field_Kind::text, offsetof(Rec, f), 1, nullptr),
#define GCO_DESC_TXTS(f, n)                                                                        \
    gco_owned_field<GCO_MEMBER_TYPE(f)>(#f, Gco_Field_Kind::text_array, offsetof(Rec, f),          \
                                        sizeof(char*), GCO_COUNT_FN(n)),
// Stores where the tag lies as well as how wide it is, so the tag may be a char, a short or an
// int.
#define GCO_DESC_CHOICE(f, tag, choose)                                                            \
    gco_choice_field<GCO_MEMBER_TYPE(f)>(#f, offsetof(Rec, f), offsetof(Rec, tag),                 \
                                         sizeof(GCO_MEMBER_TYPE(tag)), choose),
// gco_owning asks the owned structure's list whether it holds ids, so that list has to be expanded
// before this one.
#define GCO_DESC_REC(f)                                                                            \
    gco_owning<GCO_POINTEE(f)>(gco_owned_field<GCO_MEMBER_TYPE(f)>(                                \
        #f, Gco_Field_Kind::record, offsetof(Rec, f), sizeof(GCO_POINTEE(f)), nullptr,             \
        gco_sub_kind<GCO_POINTEE(f)>)),
// The member is a T**, so an element of the array is a pointer and the owned structure lies one
// pointer further down. Element size and kind therefore come from different types.
#define GCO_DESC_RECS(f, n)                                                                        \
    gco_owning<std::remove_pointer_t<GCO_POINTEE(f)>>(gco_owned_field<GCO_MEMBER_TYPE(f)>(         \
        #f, Gco_Field_Kind::record_array, offsetof(Rec, f), sizeof(GCO_POINTEE(f)),                \
        GCO_COUNT_FN(n), gco_sub_kind<std::remove_pointer_t<GCO_POINTEE(f)>>)),
// The element size is that of the whole structure; the id walk uses it as its stride, knowing
// nothing else of the type.
#define GCO_DESC_ELEMS(f, n)                                                                       \
    gco_owning<GCO_POINTEE(f)>(gco_owned_field<GCO_MEMBER_TYPE(f)>(                                \
        #f, Gco_Field_Kind::elements, offsetof(Rec, f), sizeof(GCO_POINTEE(f)), GCO_COUNT_FN(n),   \
        gco_sub_kind<GCO_POINTEE(f)>)),
// Neither kind nor size of the record can be given here, as the type number in the tag decides
// both at run time.
#define GCO_DESC_VARIANT(f, tag)                                                                   \
    gco_tagged_field<GCO_MEMBER_TYPE(f)>(#f, Gco_Field_Kind::variant, offsetof(Rec, f), 0,         \
                                         nullptr, nullptr, offsetof(Rec, tag),                     \
                                         sizeof(GCO_MEMBER_TYPE(tag))),
#define GCO_DESC_ROWS(f, nrows, length)                                                            \
    gco_tagged_field<GCO_MEMBER_TYPE(f)>(#f, Gco_Field_Kind::rows, offsetof(Rec, f),               \
                                         sizeof(std::remove_pointer_t<GCO_POINTEE(f)>),            \
                                         GCO_COUNT_FN(nrows), GCO_COUNT_FN(length), 0, 0),
#define GCO_DESC_CELLS(f, n, letter)                                                               \
    gco_tagged_field<GCO_MEMBER_TYPE(f)>(#f, Gco_Field_Kind::cells, offsetof(Rec, f),              \
                                         sizeof(GCO_Value_Cell), GCO_COUNT_FN(n), nullptr,         \
                                         offsetof(Rec, letter), sizeof(GCO_MEMBER_TYPE(letter))),
// Only the place of a cache is described. Its release routine appears in the release pass alone,
// and the walks see neither a count nor an element kind.
#define GCO_DESC_CACHE(f, release)                                                                 \
    gco_owned_field<GCO_MEMBER_TYPE(f)>(#f, Gco_Field_Kind::cache, offsetof(Rec, f), 0, nullptr),

// Release, in three passes: the text arrays first (their counts may read an owned record, as a
// thick's read its feature information), then what is freed element by element (its counts may
// read the plain arrays of the record), then the plain arrays and texts. r is the record.
#define GCO_REL0(kind, ...) GCO_REL0_##kind(__VA_ARGS__)
// The count is evaluated while all the record's other parts still stand. In a later pass it could
// read a record that has already been freed.
#define GCO_REL0_TXTS(f, n) gco_release_texts(&r->f, gco_count((long long)(n)));
// A list is expanded with every operation, so each field kind needs a macro in each family, an
// empty one where there is nothing to do. Without it, a list that uses the kind would not compile.
#define GCO_REL0_VAL(f)
#define GCO_REL0_ID(f)
#define GCO_REL0_SID(f)
#define GCO_REL0_CID(f, when)
#define GCO_REL0_LOCAL(f)
#define GCO_REL0_IDS(f, n)
#define GCO_REL0_SIDS(f, n)
#define GCO_REL0_ARR(f, n)
#define GCO_REL0_TXT(f)
#define GCO_REL0_ROWS(f, nrows, length)
#define GCO_REL0_REC(f)
#define GCO_REL0_RECS(f, n)
#define GCO_REL0_ELEMS(f, n)
#define GCO_REL0_VARIANT(f, tag)
#define GCO_REL0_CHOICE(f, tag, choose)
#define GCO_REL0_CELLS(f, n, letter)
#define GCO_REL0_CACHE(f, release)

#define GCO_REL1(kind, ...) GCO_REL1_##kind(__VA_ARGS__)
#define GCO_REL1_VAL(f)
#define GCO_REL1_ID(f)
#define GCO_REL1_SID(f)
#define GCO_REL1_CID(f, when)
#define GCO_REL1_LOCAL(f)
#define GCO_REL1_IDS(f, n)
#define GCO_REL1_SIDS(f, n)
#define GCO_REL1_ARR(f, n)
#define GCO_REL1_TXT(f)
#define GCO_REL1_ROWS(f, nrows, length)
#define GCO_REL1_TXTS(f, n)
// The tag picks the release, so it must still describe what the member holds. Changing a tag
// without first releasing the member would release the old record as another type.
#define GCO_REL1_CHOICE(f, tag, choose) gco_release_choice(&r->f, choose(gco_tag_value(r->tag)));
#define GCO_REL1_REC(f)                 gco_free_owned(&r->f);
#define GCO_REL1_RECS(f, n)             gco_release_record_array(&r->f, gco_count((long long)(n)));
#define GCO_REL1_ELEMS(f, n)            gco_release_elements(&r->f, gco_count((long long)(n)));
#define GCO_REL1_VARIANT(f, tag)        gco_release_variant(&r->f, gco_tag_value(r->tag));
// The letter is read from the record, which is still whole here: release frees parts and nulls
// pointers but leaves the plain values alone.
#define GCO_REL1_CELLS(f, n, letter)    gco_release_cells(&r->f, gco_count((long long)(n)), r->letter);
// A cache has its own release routine, named in the list, which is called with the address of the
// member.
#define GCO_REL1_CACHE(f, release)      release(&r->f);

#define GCO_REL2(kind, ...) GCO_REL2_##kind(__VA_ARGS__)
// Nulling after the free makes the release repeatable, and leaves a record that can be released
// again or filled anew.
#define GCO_REL2_FREE(f)                                                                           \
    gco_free(r->f);                                                                                \
    r->f = nullptr;
#define GCO_REL2_VAL(f)
#define GCO_REL2_ID(f)
#define GCO_REL2_SID(f)
#define GCO_REL2_CID(f, when)
#define GCO_REL2_LOCAL(f)
#define GCO_REL2_IDS(f, n)              GCO_REL2_FREE(f)
#define GCO_REL2_SIDS(f, n)             GCO_REL2_FREE(f)
#define GCO_REL2_ARR(f, n)              GCO_REL2_FREE(f)
#define GCO_REL2_TXT(f)                 GCO_REL2_FREE(f)
// Row tables can wait for the last pass because freeing them needs neither the row count nor the
// length.
#define GCO_REL2_ROWS(f, nrows, length) gco_release_rows(&r->f);
#define GCO_REL2_TXTS(f, n)
#define GCO_REL2_CHOICE(f, tag, choose)
#define GCO_REL2_REC(f)
#define GCO_REL2_RECS(f, n)
#define GCO_REL2_ELEMS(f, n)
#define GCO_REL2_VARIANT(f, tag)
#define GCO_REL2_CELLS(f, n, letter)
#define GCO_REL2_CACHE(f, release)

// Copy: c holds a byte copy of s. First every owned pointer of c is cleared (it still points
// into s) and every work value zeroed; then each owned member is copied, reading its count from
// s through r. The first part that cannot be copied ends the copy.
#define GCO_CLEAR(kind, ...) GCO_CLEAR_##kind(__VA_ARGS__)
// All pointers are cleared before the first copy starts. If the clearing were done member by
// member, a failure halfway would leave later pointers of c aimed at the parts of s, and
// discarding c would free them.
#define GCO_CLEAR_PTR(f)     c->f = nullptr;
#define GCO_CLEAR_VAL(f)
#define GCO_CLEAR_ID(f)
#define GCO_CLEAR_SID(f)
#define GCO_CLEAR_CID(f, when)
// A work value belongs to the record it was computed in, so the copy starts with zeros, and the
// comparison ignores it.
#define GCO_CLEAR_LOCAL(f)               std::memset(&c->f, 0, sizeof c->f);
#define GCO_CLEAR_IDS(f, n)              GCO_CLEAR_PTR(f)
#define GCO_CLEAR_SIDS(f, n)             GCO_CLEAR_PTR(f)
#define GCO_CLEAR_ARR(f, n)              GCO_CLEAR_PTR(f)
#define GCO_CLEAR_TXT(f)                 GCO_CLEAR_PTR(f)
#define GCO_CLEAR_ROWS(f, nrows, length) GCO_CLEAR_PTR(f)
#define GCO_CLEAR_TXTS(f, n)             GCO_CLEAR_PTR(f)
// Reads the tag from c, which equals that of s after the byte copy. Tags are plain values and are
// not changed by the clearing.
#define GCO_CLEAR_CHOICE(f, tag, choose)                                                           \
    gco_clear_choice(&c->f, sizeof c->f, choose(gco_tag_value(c->tag)));
#define GCO_CLEAR_REC(f)              GCO_CLEAR_PTR(f)
#define GCO_CLEAR_RECS(f, n)          GCO_CLEAR_PTR(f)
#define GCO_CLEAR_ELEMS(f, n)         GCO_CLEAR_PTR(f)
#define GCO_CLEAR_VARIANT(f, tag)     GCO_CLEAR_PTR(f)
#define GCO_CLEAR_CELLS(f, n, letter) GCO_CLEAR_PTR(f)
// Cleared here and given no copy below: the copy starts without a cache instead of sharing one
// that the source will release.
#define GCO_CLEAR_CACHE(f, release)   GCO_CLEAR_PTR(f)

#define GCO_COPY(kind, ...) GCO_COPY_##kind(__VA_ARGS__)
// Plain values and ids need no step of their own, as the byte copy made before this pass has
// already brought them over.
#define GCO_COPY_VAL(f)
#define GCO_COPY_ID(f)
#define GCO_COPY_SID(f)
#define GCO_COPY_CID(f, when)
#define GCO_COPY_LOCAL(f)
#define GCO_COPY_CACHE(f, release)
// Returning false leaves c partly built but consistent: each owned pointer is null or belongs to
// c. The caller has to release c; gco_deep_copy does so through gco_discard.
#define GCO_COPY_ARR(f, n)                                                                         \
    if (!gco_copy_array(&c->f, s->f, gco_count((long long)(n)))) return false;
#define GCO_COPY_IDS(f, n)  GCO_COPY_ARR(f, n)
#define GCO_COPY_SIDS(f, n) GCO_COPY_ARR(f, n)
#define GCO_COPY_TXT(f)                                                                            \
    if (!gco_copy_text(&c->f, s->f)) return false;
#define GCO_COPY_TXTS(f, n)                                                                        \
    if (!gco_copy_texts(&c->f, s->f, gco_count((long long)(n)))) return false;
// Clearing and copying must choose by the same tag value, or a member kept as an inline id could
// be overwritten with an address.
#define GCO_COPY_CHOICE(f, tag, choose)                                                            \
    if (!gco_copy_choice(&c->f, &s->f, choose(gco_tag_value(s->tag)))) return false;
// The cast states the pointee type explicitly, so that the template deduces one type from both
// arguments when the source is seen through a const record.
#define GCO_COPY_REC(f)                                                                            \
    if (!gco_copy_record(&c->f, static_cast<const GCO_POINTEE(f)*>(s->f))) return false;
#define GCO_COPY_RECS(f, n)                                                                        \
    if (!gco_copy_record_array(&c->f, s->f, gco_count((long long)(n)))) return false;
#define GCO_COPY_ELEMS(f, n)                                                                       \
    if (!gco_copy_elements(&c->f, s->f, gco_count((long long)(n)))) return false;
// The variant goes by its type number to the type's copy routine, so it can hold only types that
// have one if the owning record is to be copied.
#define GCO_COPY_VARIANT(f, tag)                                                                   \
    if (!gco_copy_variant(&c->f, s->f, gco_tag_value(s->tag))) return false;
// Both counts come from the source. They size the single block, of nrows times length values, as
// well as the table of rows.
#define GCO_COPY_ROWS(f, nrows, length)                                                            \
    if (!gco_copy_rows(&c->f, s->f, gco_count((long long)(nrows)),                                 \
                       gco_count((long long)(length))))                                            \
        return false;
#define GCO_COPY_CELLS(f, n, letter)                                                               \
    if (!gco_copy_cells(&c->f, s->f, gco_count((long long)(n)), s->letter)) return false;

// Comparison: a and b are the records, r (= a) is what the count expressions read.
#define GCO_EQ(kind, ...) GCO_EQ_##kind(__VA_ARGS__)
// A member is compared as raw bytes, so two floating-point values equal as numbers but different
// in their bits make the records unequal.
#define GCO_EQ_BYTES(f)                                                                            \
    if (std::memcmp(&a->f, &b->f, sizeof(a->f)) != 0) return false;
#define GCO_EQ_VAL(f)       GCO_EQ_BYTES(f)
#define GCO_EQ_ID(f)        GCO_EQ_BYTES(f)
#define GCO_EQ_SID(f)       GCO_EQ_BYTES(f)
// The four bytes or more are compared whether or not the condition holds, so an id that is
// switched off still counts.
#define GCO_EQ_CID(f, when) GCO_EQ_BYTES(f)
// Work values and caches are left out, because they can differ between a record and its copy
// without a difference in content.
#define GCO_EQ_LOCAL(f)
#define GCO_EQ_CACHE(f, release)
#define GCO_EQ_ARR(f, n)                                                                           \
    if (!gco_array_equal(a->f, b->f, gco_count((long long)(n)))) return false;
#define GCO_EQ_IDS(f, n)  GCO_EQ_ARR(f, n)
#define GCO_EQ_SIDS(f, n) GCO_EQ_ARR(f, n)
// Two null texts are equal, but a null text and an empty one are not.
#define GCO_EQ_TXT(f)                                                                              \
    if (!gco_text_equal(a->f, b->f)) return false;
#define GCO_EQ_TXTS(f, n)                                                                          \
    if (!gco_texts_equal(a->f, b->f, gco_count((long long)(n)))) return false;
#define GCO_EQ_CHOICE(f, tag, choose)                                                              \
    if (!gco_choices_equal(&a->f, &b->f, choose(gco_tag_value(a->tag)))) return false;
// Goes down into the owned records through their own lists, so the comparison covers everything
// owned at any depth, not the addresses.
#define GCO_EQ_REC(f)                                                                              \
    if (!gco_fields_equal(static_cast<const GCO_POINTEE(f)*>(a->f),                                \
                          static_cast<const GCO_POINTEE(f)*>(b->f)))                               \
        return false;
#define GCO_EQ_RECS(f, n)                                                                          \
    if (!gco_records_equal_array(a->f, b->f, gco_count((long long)(n)))) return false;
#define GCO_EQ_ELEMS(f, n)                                                                         \
    if (!gco_elements_equal(a->f, b->f, gco_count((long long)(n)))) return false;
// Compared through the table of the type's comparisons; for a type without one, only the same
// address counts as equal.
#define GCO_EQ_VARIANT(f, tag)                                                                     \
    if (!gco_entity_equal(gco_tag_value(a->tag), a->f, b->f)) return false;
#define GCO_EQ_ROWS(f, nrows, length)                                                              \
    if (!gco_rows_equal(a->f, b->f, gco_count((long long)(nrows)),                                 \
                        gco_count((long long)(length))))                                           \
        return false;
#define GCO_EQ_CELLS(f, n, letter)                                                                 \
    if (!gco_cells_equal(a->f, b->f, gco_count((long long)(n)), a->letter)) return false;

// Everything one record's list generates.
#define GCO_DEFINE_FIELD_OPS(name, Type, FIELDS)                                                   \
    namespace {                                                                                    \
    struct Gco_Ops_##name {                                                                        \
        using Rec = Type;                                                                          \
        static constexpr Gco_Field fields[] = {FIELDS(GCO_DESC)};                                  \
        static void release(Rec* r) { FIELDS(GCO_REL0) FIELDS(GCO_REL1) FIELDS(GCO_REL2) }         \
        static bool copy(Rec* c, const Rec* s)                                                     \
        {                                                                                          \
            FIELDS(GCO_CLEAR)                                                                      \
            const Rec* r = s;                                                                      \
            (void)r;                                                                               \
            FIELDS(GCO_COPY)                                                                       \
            return true;                                                                           \
        }                                                                                          \
        static bool equal(const Rec* a, const Rec* b)                                              \
        {                                                                                          \
            const Rec* r = a;                                                                      \
            (void)r;                                                                               \
            FIELDS(GCO_EQ)                                                                         \
            return true;                                                                           \
        }                                                                                          \
    };                                                                                             \
    template <>                                                                                    \
    struct Gco_Ops_Of<Type> {                                                                      \
        using type = Gco_Ops_##name;                                                               \
    };                                                                                             \
    static_assert(gco_fields_cover<Type>(Gco_Ops_##name::fields),                                  \
                  #Type ": its field list does not name every field of the structure in order");   \
    static_assert(gco_listed_initializers(Gco_Ops_##name::fields) ==                               \
                      gco_aggregate_initializers<Type>(),                                          \
                  #Type ": its structure has a member its field list does not name");              \
    const Gco_Record_Kind kKind_##name = {#name, sizeof(Type), Gco_Ops_##name::fields,             \
                                          std::size(Gco_Ops_##name::fields)};                      \
    }                                                                                              \
    void gco_release_fields(Type* r)                                                               \
    {                                                                                              \
        if (r != nullptr) Gco_Ops_##name::release(r);                                              \
    }                                                                                              \
    bool gco_copy_fields(Type* c, const Type* s)                                                   \
    {                                                                                              \
        return Gco_Ops_##name::copy(c, s);                                                         \
    }                                                                                              \
    bool gco_fields_equal(const Type* a, const Type* b)                                            \
    {                                                                                              \
        if (a == b) return true;                                                                   \
        if (a == nullptr || b == nullptr) return false;                                            \
        return Gco_Ops_##name::equal(a, b);                                                        \
    }                                                                                              \
    Type* gco_deep_copy(const Type* s)                                                             \
    {                                                                                              \
        if (s == nullptr) return nullptr;                                                          \
        Type* c = static_cast<Type*>(gco_malloc(sizeof(Type)));                                    \
        if (c == nullptr) return nullptr;                                                          \
        std::memcpy(static_cast<void*>(c), s, sizeof(Type));                                       \
        if (!Gco_Ops_##name::copy(c, s)) return gco_discard(c);                                    \
        return c;                                                                                  \
    }                                                                                              \
    const Gco_Record_Kind* gco_kind_of(const Type*)                                                \
    {                                                                                              \
        return &kKind_##name;                                                                      \
    }

// The public comparison name_equal of a record held by pointer.
#define GCO_DEFINE_NAMED_EQUAL(name, Type)                                                         \
    bool name##_equal(const Type* a, const Type* b)                                                \
    {                                                                                              \
        return gco_fields_equal(a, b);                                                             \
    }

namespace {

// The copy an owner makes of an entity record: the type's copy routine when it has one.
template <class T, auto Copy>
T* gco_copy_as_entity(const T* s)
{
    // The list gives nullptr where a type has no copy routine. The test is made at compile time,
    // so the call below is not even compiled for such a type.
    if constexpr (std::is_same_v<decltype(Copy), std::nullptr_t>) {
        return gco_deep_copy(s);
    } else {
        // Copy routines take the address of a holder that is not const. A local holder satisfies
        // them and keeps the caller's own pointer out of their reach.
        T* held = const_cast<T*>(s);
        return Copy(&held);
    }
}

} // namespace

// Only rows with the role own generate anything. Several rows may name the same structure, and
// defining its operations for an alias as well would define the same functions twice.
#define GCO_DEFINE_ENTITY_OPS(code, enum_name, name, Record, role, FIELDS, free_fn, copy_fn, ...)  \
    GCO_IF_DESCRIBES_##role(GCO_DEFINE_FIELD_OPS(name, Record, FIELDS) GCO_DEFINE_NAMED_EQUAL(     \
        name, Record) Record* gco_copy_owned(const Record* s) {                                    \
        return gco_copy_as_entity<Record, copy_fn>(s);                                             \
    })
// A member record has no copy routine of its own, so the copy its owner makes is the generated
// deep copy.
#define GCO_DEFINE_MEMBER_OPS(name, Type, FIELDS)                                                  \
    GCO_DEFINE_FIELD_OPS(name, Type, FIELDS)                                                       \
    GCO_DEFINE_NAMED_EQUAL(name, Type)                                                             \
    Type* gco_copy_owned(const Type* s)                                                            \
    {                                                                                              \
        return gco_deep_copy(s);                                                                   \
    }

// The order matters: descriptors ask at compile time whether an owned structure holds ids, so
// elements come before the member records that use them, and both before the entities. Within one
// list, an owned structure must stand before its owner for the same reason.
GCO_ELEMENT_RECORDS(GCO_DEFINE_FIELD_OPS)
GCO_MEMBER_RECORDS(GCO_DEFINE_MEMBER_OPS)
GCO_ENTITY_TYPES(GCO_DEFINE_ENTITY_OPS)

// ---- dispatch tables by entity type

namespace {

// Gives free routines with differing parameter types one common signature, so that they fit in one
// table. The routine gets the caller's holder itself, not a copy of it.
template <class T, auto Free>
void gco_free_as(void** holder)
{
    Free(reinterpret_cast<T**>(holder));
}

template <class T, auto Free>
constexpr Gco_Free_Routine gco_free_entry()
{
    // A type without a free routine gets a null entry, which callers have to test before they
    // call.
    if constexpr (std::is_same_v<decltype(Free), std::nullptr_t>)
        return nullptr;
    else
        return &gco_free_as<T, Free>;
}

// The copy and comparison tables are used only inside this file, so their types are declared here;
// they hide the record type behind void pointers, and the type number alone guarantees the right
// cast.
typedef void* (*Gco_Copy_Routine)(const void* record);
typedef bool (*Gco_Equal_Routine)(const void* a, const void* b);

template <class T, auto Copy>
void* gco_copy_as(const void* record)
{
    // The const is cast away only to match the routine's parameter; the holder is local, so a
    // routine that changes it does not affect the caller.
    T* held = const_cast<T*>(static_cast<const T*>(record));
    return Copy(&held);
}

template <class T, auto Copy>
constexpr Gco_Copy_Routine gco_copy_entry()
{
    if constexpr (std::is_same_v<decltype(Copy), std::nullptr_t>)
        return nullptr;
    else
        return &gco_copy_as<T, Copy>;
}

// The generated copy, which bypasses the type's copy routine and any checks that routine makes.
template <class T>
void* gco_deep_copy_as(const void* record)
{
    return gco_deep_copy(static_cast<const T*>(record));
}

// Restores the type by which the overload of gco_fields_equal is found.
template <class T>
bool gco_equal_as(const void* a, const void* b)
{
    return gco_fields_equal(static_cast<const T*>(a), static_cast<const T*>(b));
}

template <class T, auto Dump>
void gco_dump_as(const GCO_Data* slot)
{
    // Dump routines come in two forms: one takes the whole slot, the other only its record. The
    // form is read from the routine's type at compile time, so the list needs no flag for it.
    if constexpr (std::is_invocable_v<decltype(Dump), const GCO_Data*>)
        Dump(slot);
    else
        Dump(static_cast<const T*>(slot->entity));
}

template <class T, auto Dump>
constexpr Gco_Dump_Routine gco_dump_entry()
{
    if constexpr (std::is_same_v<decltype(Dump), std::nullptr_t>)
        return nullptr;
    else
        return &gco_dump_as<T, Dump>;
}

// What a row names by its role: a described record (own, alias, member) has a kind, a deep copy
// and a comparison.
#define GCO_HAS_KIND_own(x)     x
// Aliases and members name a structure whose operations another row or list generates, so they can
// refer to them. For the last three roles the argument is dropped unread, and with it any mention
// of operations that do not exist.
#define GCO_HAS_KIND_alias(x)   x
#define GCO_HAS_KIND_member(x)  x
#define GCO_HAS_KIND_hand(x)    nullptr
#define GCO_HAS_KIND_pending(x) nullptr
#define GCO_HAS_KIND_none(x)    nullptr

// Each row macro picks one column and ends in a comma, so that one pass over the entity list fills
// one table. All tables have the same length and order and can share an index.
#define GCO_ROW_CODE(code, ...)                  code,
#define GCO_ROW_NAME(code, enum_name, name, ...) #name,
#define GCO_ROW_KIND(code, enum_name, name, Record, role, ...)                                     \
    GCO_HAS_KIND_##role(gco_sub_kind<Record>()),
#define GCO_ROW_FREE(code, enum_name, name, Record, role, fields, free_fn, ...)                    \
    gco_free_entry<Record, free_fn>(),
#define GCO_ROW_COPY(code, enum_name, name, Record, role, fields, free_fn, copy_fn, ...)           \
    gco_copy_entry<Record, copy_fn>(),
#define GCO_ROW_DEEP_COPY(code, enum_name, name, Record, role, ...)                                \
    GCO_HAS_KIND_##role(&gco_deep_copy_as<Record>),
#define GCO_ROW_EQUAL(code, enum_name, name, Record, role, ...)                                    \
    GCO_HAS_KIND_##role(&gco_equal_as<Record>),
#define GCO_ROW_DUMP(code, enum_name, name, Record, role, fields, free_fn, copy_fn, dump_fn, ...)  \
    gco_dump_entry<Record, dump_fn>(),

constexpr int kTypeCodes[] = {GCO_ENTITY_TYPES(GCO_ROW_CODE)};
constexpr size_t kTypeCount = std::size(kTypeCodes);

// The tables are indexed directly by type code, so a gap or two swapped rows would pair a type
// with another's routines. This stops the build instead.
constexpr bool codes_in_order()
{
    for (size_t i = 0; i < kTypeCount; ++i)
        if (kTypeCodes[i] != static_cast<int>(i)) return false;
    return true;
}
static_assert(codes_in_order(), "the entity-type list names the codes 0, 1, 2 ... in order");
// The codes start at 0, so the last type needs a table one longer than its number.
static_assert(kTypeCount == GCO_MAX_ENTITY_TYPE + 1, "the entity-type list ends at the last type");

const char* const kTypeNames[] = {GCO_ENTITY_TYPES(GCO_ROW_NAME)};
// Filled by calls that are not constexpr, so the table may be set up only during static
// initialisation. Code that runs earlier, from a static object of another source file, could still
// read nulls.
const Gco_Record_Kind* const kRecordKinds[] = {GCO_ENTITY_TYPES(GCO_ROW_KIND)};
const Gco_Free_Routine kFreeRoutines[] = {GCO_ENTITY_TYPES(GCO_ROW_FREE)};
const Gco_Copy_Routine kCopyRoutines[] = {GCO_ENTITY_TYPES(GCO_ROW_COPY)};
// Kept apart from the copy routines, because a type may have one and not the other: a described
// record can lack a copy routine, and a type with role hand has no generated copy.
const Gco_Copy_Routine kDeepCopyRoutines[] = {GCO_ENTITY_TYPES(GCO_ROW_DEEP_COPY)};
const Gco_Equal_Routine kEqualRoutines[] = {GCO_ENTITY_TYPES(GCO_ROW_EQUAL)};
const Gco_Dump_Routine kDumpRoutines[] = {GCO_ENTITY_TYPES(GCO_ROW_DUMP)};

bool in_list(int entity_type)
{
    // The sign is tested first; converted to size_t, a negative number would become a very large
    // one.
    return entity_type >= 0 && static_cast<size_t>(entity_type) < kTypeCount;
}

} // namespace

// Null both for a number outside the list and for a type without a free routine.
Gco_Free_Routine gco_free_routine(int entity_type)
{
    return in_list(entity_type) ? kFreeRoutines[entity_type] : nullptr;
}

// Null for types whose fields are not described. gco_visit_kind_ids answers that with -1, so
// unknown types need no test before a walk.
const Gco_Record_Kind* gco_record_kind(int entity_type)
{
    return in_list(entity_type) ? kRecordKinds[entity_type] : nullptr;
}

const char* gco_entity_type_name(int entity_type)
{
    // An unknown type gives an empty text, so the result can be printed without a test.
    return in_list(entity_type) ? kTypeNames[entity_type] : "";
}

// Null does not tell a type without a copy routine from a copy that failed; both mean that no copy
// was made.
void* gco_copy_entity(int entity_type, const void* record)
{
    if (!in_list(entity_type) || kCopyRoutines[entity_type] == nullptr) return nullptr;
    return kCopyRoutines[entity_type](record);
}

// Differs from gco_copy_entity in going by the field lists alone, so it also serves described
// types that have no copy routine.
void* gco_deep_copy_entity(int entity_type, const void* record)
{
    if (!in_list(entity_type) || kDeepCopyRoutines[entity_type] == nullptr) return nullptr;
    return kDeepCopyRoutines[entity_type](record);
}

bool gco_entity_equal(int entity_type, const void* a, const void* b)
{
    // Without a generated comparison nothing is known of the content, so two records are equal
    // only when they are the same one; a copy then differs from its source.
    if (!in_list(entity_type) || kEqualRoutines[entity_type] == nullptr) return a == b;
    return kEqualRoutines[entity_type](a, b);
}

Gco_Dump_Routine gco_dump_routine(int entity_type)
{
    // The range test comes first and keeps the flags from being asked for a number outside the
    // list.
    if (!in_list(entity_type) || (gco_entity_type_flags(entity_type) & GCO_TYPE_NO_SLOT_DUMP) != 0)
        return nullptr;
    return kDumpRoutines[entity_type];
}

// Ignores the flag that gco_dump_routine obeys, for callers that want a type's dump whatever the
// rule for slots.
Gco_Dump_Routine gco_record_dump_routine(int entity_type)
{
    return in_list(entity_type) ? kDumpRoutines[entity_type] : nullptr;
}

// ---- walks

namespace {

int read_tag(const void* record, const Gco_Field& field)
{
    const char* at = static_cast<const char*>(record) + field.tag_offset;
    // Reads exactly as many bytes as the tag has; a wider read would mix in the neighbouring
    // field. One- and two-byte tags are extended with their sign, and any other size is read as
    // four bytes.
    switch (field.tag_size) {
    case sizeof(int8_t): return *reinterpret_cast<const int8_t*>(at);
    case sizeof(int16_t): return *reinterpret_cast<const int16_t*>(at);
    default: return *reinterpret_cast<const int32_t*>(at);
    }
}

// T is the type of the member itself. For an owned array of ids it is int32_t*, so the caller gets
// the address of the pointer and dereferences once more.
template <class T>
T* member_as(void* record, const Gco_Field& field)
{
    return reinterpret_cast<T*>(static_cast<char*>(record) + field.offset);
}

void visit_id_run(int32_t* ids, size_t n, Gco_Field_Kind kind, const Gco_Field& field,
                  Gco_Id_Visitor visit, void* context)
{
    // The visitor receives the address of each id, not its value, and can renumber it in place
    // with gco_set_id. The index tells it the position within the field, and a null array visits
    // nothing.
    for (size_t i = 0; ids != nullptr && i < n; ++i) visit(context, {&ids[i], kind, &field, i});
}

// The ids of one field, and of the records and structures it owns.
void visit_field_ids(void* record, const Gco_Field& field, Gco_Id_Visitor visit, void* context)
{
    if (!field.holds_ids) return; // nothing it holds or owns can be a gco id
    switch (field.kind) {
    case Gco_Field_Kind::id:
    case Gco_Field_Kind::signed_id:
        // An inline member may be an array: an int32_t[4] has 16 bytes and is visited as 4 ids.
        visit_id_run(member_as<int32_t>(record, field), field.size / sizeof(int32_t), field.kind,
                     field, visit, context);
        break;
    case Gco_Field_Kind::conditional_id:
        // While the condition is false the bytes mean something else, so they are not shown at
        // all. When shown, the id is reported as a plain one, and the visitor need not know about
        // conditions.
        if (field.id_present(record))
            visit_id_run(member_as<int32_t>(record, field), 1, Gco_Field_Kind::id, field, visit,
                         context);
        break;
    case Gco_Field_Kind::id_array:
    case Gco_Field_Kind::signed_id_array:
        visit_id_run(*member_as<int32_t*>(record, field), field.count(record), field.kind, field,
                     visit, context);
        break;
    case Gco_Field_Kind::record:
        // The result is ignored: an absent record gives -1, which here only means there is nothing
        // to visit.
        gco_visit_kind_ids(field.sub_kind(), *member_as<void*>(record, field), visit, context);
        break;
    case Gco_Field_Kind::record_array: {
        void** owned = *member_as<void**>(record, field);
        // The count is read once before the loop, so a visitor that changes ids does not move the
        // end of the walk.
        for (size_t i = 0, n = field.count(record); owned != nullptr && i < n; ++i)
            gco_visit_kind_ids(field.sub_kind(), owned[i], visit, context);
        break;
    }
    case Gco_Field_Kind::elements: {
        char* owned = *member_as<char*>(record, field);
        // The structures lie side by side, so with an element size of 24 the third one starts 48
        // bytes in.
        for (size_t i = 0, n = field.count(record); owned != nullptr && i < n; ++i)
            gco_visit_kind_ids(field.sub_kind(), owned + i * field.element_size, visit, context);
        break;
    }
    case Gco_Field_Kind::variant:
        // A tag outside the type list, or of a type without descriptors, gives a null kind and the
        // walk passes the record over.
        gco_visit_kind_ids(gco_record_kind(read_tag(record, field)),
                           *member_as<void*>(record, field), visit, context);
        break;
    case Gco_Field_Kind::choice: {
        // The tag decides on each walk whether the member is an id, a record to go into, or
        // nothing. Taking one for the other would treat an address as an id.
        const Gco_Choice* choice = gco_chosen(field, record);
        if (choice == nullptr) break;
        if (choice->inline_id)
            visit_id_run(member_as<int32_t>(record, field), 1, Gco_Field_Kind::id, field, visit,
                         context);
        else
            gco_visit_kind_ids(choice->kind(), *member_as<void*>(record, field), visit, context);
        break;
    }
    default: break;
    }
}

} // namespace

namespace {

// Pairs a kind with the release of its structure, for callers that hold only a descriptor. The
// kind is kept as a function and compared by the address it returns.
struct Gco_Kind_Release {
    const Gco_Record_Kind* (*kind)();
    void (*release)(void* record);
};

// Restores the type the descriptor stands for; a record of another kind would be released by the
// wrong field list.
template <class T>
void gco_release_as(void* record)
{
    gco_release_fields(static_cast<T*>(record));
}

#define GCO_RELEASE_ROW(name, Type, ...) Gco_Kind_Release{gco_sub_kind<Type>, &gco_release_as<Type>},
// Restricted to the role own, so a structure that several entity types share enters the table
// once.
#define GCO_RELEASE_ENTITY_ROW(code, enum_name, name, Record, role, ...)                            \
    GCO_IF_DESCRIBES_##role(GCO_RELEASE_ROW(name, Record))

const Gco_Kind_Release kKindReleases[] = {GCO_ENTITY_TYPES(GCO_RELEASE_ENTITY_ROW)
                                              GCO_MEMBER_RECORDS(GCO_RELEASE_ROW)
                                                  GCO_ELEMENT_RECORDS(GCO_RELEASE_ROW)};

} // namespace

void gco_release_kind_fields(const Gco_Record_Kind* kind, void* record)
{
    if (kind == nullptr || record == nullptr) return;
    // A search through the whole table, as a kind carries no link to its release. It frees what
    // the record owns but not the record, whose memory stays with the caller; a kind not in the
    // table changes nothing.
    for (const Gco_Kind_Release& k : kKindReleases)
        if (k.kind() == kind) {
            k.release(record);
            return;
        }
}

const Gco_Choice* gco_chosen(const Gco_Field& field, const void* record)
{
    // Also null for a field of another kind, so it can be asked about any field. The last line may
    // give null as well, when the tag chooses nothing.
    if (field.kind != Gco_Field_Kind::choice || field.choose == nullptr || record == nullptr)
        return nullptr;
    return field.choose(read_tag(record, field));
}

int gco_id_of(const Gco_Id_Ref& ref)
{
    int32_t v = *ref.value;
    bool is_signed =
        ref.kind == Gco_Field_Kind::signed_id || ref.kind == Gco_Field_Kind::signed_id_array;
    // In a signed field the sign is extra information and the id is the magnitude: -7 gives 7.
    // Zero cannot carry a sign and means no id, and INT32_MIN has no positive counterpart in 32
    // bits.
    if (is_signed) return v == 0 || v == INT32_MIN ? -1 : (v > 0 ? v : -v);
    // In a plain field 0 is a valid id, and any negative value means there is none.
    return v >= 0 ? v : -1;
}

void gco_set_id(const Gco_Id_Ref& ref, int id)
{
    // A reference that holds no id is left as it is, so renumbering cannot turn an empty entry
    // into a reference. Otherwise the sign survives: -7 set to 12 becomes -12. A new id of 0 in a
    // signed field would read back as none.
    if (gco_id_of(ref) < 0) return;
    *ref.value = *ref.value < 0 ? -id : id;
}

int gco_visit_kind_ids(const Gco_Record_Kind* kind, void* record, Gco_Id_Visitor visit,
                       void* context)
{
    // Returns -1 when there is nothing to walk and 0 after a walk, even one that found no ids.
    if (kind == nullptr || record == nullptr || visit == nullptr) return -1;
    // Goes through the fields in list order and, through visit_field_ids, comes back here for
    // every owned record, so nested records are visited depth first at the place of the field that
    // owns them.
    for (size_t i = 0; i < kind->nfields; ++i)
        visit_field_ids(record, kind->fields[i], visit, context);
    return 0;
}

// Finds the kind from the type number; a type that is unknown or not described gives -1 and no
// visits.
int gco_visit_ids(int entity_type, void* record, Gco_Id_Visitor visit, void* context)
{
    return gco_visit_kind_ids(gco_record_kind(entity_type), record, visit, context);
}

// Shows only the fields of this record and does not go into what it owns; a visitor that wants
// more can follow the kind in the field's descriptor.
int gco_visit_fields(const Gco_Record_Kind* kind, void* record, Gco_Field_Visitor visit,
                     void* context)
{
    if (kind == nullptr || record == nullptr || visit == nullptr) return -1;
    for (size_t i = 0; i < kind->nfields; ++i) {
        const Gco_Field& field = kind->fields[i];
        // Computed just before each visit, so a visitor that alters a count field changes the
        // counts reported after it. Fields without a count report 1, even an owned pointer that is
        // null.
        size_t count = field.count != nullptr ? field.count(record) : 1;
        // The address given is that of the member inside the record. For an owned array this is
        // where its pointer lies, not its first element.
        visit(context, {&field, member_as<void>(record, field), count});
    }
    return 0;
}
