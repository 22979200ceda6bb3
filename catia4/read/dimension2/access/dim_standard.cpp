/*
 * Answers a fixed set of 8-character parameter keys, from constants or from queries on the
 * annotation. util_dim_yrepn allocates the array and hands it to dim_std_parameter_v4, which
 * gathers the annotation's type and note settings into one Lookup. The size code then picks the
 * integer, real or text handler, which compares the key and writes the entries. A handler that
 * returns false, or note settings that could not be read, becomes status 1994, and util_dim_yrepn
 * then frees the array.
 */
#include "catia4/read/dimension2/access/dim_standard.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/description_accessors.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int KEY_LENGTH = 8;
constexpr int DEBUG_PARAMETERS = 20;
constexpr int FOUND = 2;
constexpr double INTERLINE_SPACING = 1.4;
constexpr int DEFAULT_ORIENTATION = 5, DEFAULT_WRITING_RULE = 1;
constexpr int JUSTIFY_ANSI = 3, JUSTIFY_OTHER = 5;
constexpr int DUAL_SHOWN = 2, DUAL_NOT_SHOWN = 1;
constexpr int THREE_LINES = 3;            // the representation of two symbols on one line
constexpr int TEXT_END = PARAM_TEXT - 10; // a text entry ends at its ninth byte

// What the keys of one lookup share.
struct Lookup {
    int position = 0;
    int type = 0;
    int justification = 0, reference = 0, orientation = DEFAULT_ORIENTATION;
    int writing_rule = DEFAULT_WRITING_RULE;
    // Non-zero when the parameters of a note could not be read; the lookup then fails for every
    // key, even one answered from a constant.
    int status = 0;
};

bool key_is(const char* key, const char* name)
{
    // Looking at up to nine bytes makes a longer key unequal instead of matching on its first
    // eight, and bounds the scan of a key that has no terminator. The padding blanks count: UNMSTD
    // without its two trailing spaces does not match.
    return std::string_view(key, strnlen(key, KEY_LENGTH + 1)) == name;
}

void put_int(void* values, int i, int v)
{
    // Copying bytes works whatever the alignment of the caller's array.
    std::memcpy(static_cast<unsigned char*>(values) + 4 * i, &v, sizeof v);
}

void put_real(void* values, int i, double v)
{
    std::memcpy(static_cast<unsigned char*>(values) + 8 * i, &v, sizeof v);
}

int standard_or_iso(int position)
{
    int standard = 0;
    // A standard that cannot be read counts as ISO here, which leads to justification 5, while
    // standard_name answers UNKNOWN for the same failure.
    return annotation_dim_standard_v4(position, &standard) == 0 ? standard : DIM_STD_ISO;
}

const char* standard_name(int position)
{
    int standard = 0;
    if (annotation_dim_standard_v4(position, &standard) != 0) return "UNKNOWN";
    switch (standard) {
    case DIM_STD_ISO: return "ISO";
    case DIM_STD_ANSI: return "ANSI";
    case DIM_STD_DIN: return "DIN";
    case DIM_STD_JIS: return "JIS";
    case DIM_STD_ASME: return "ASME";
    default: return "UNKNOWN";
    }
}

// The chamfer's representation: entry (measure - 1) by its symbols and lines.
bool chamfer_representation(const Lookup& l, int count, void* values)
{
    // Other types succeed with nothing written, so the entries stay as they came in: zero when
    // util_dim_yrepn allocated them.
    if (l.type != ANN_CHAMFER) return true;
    int measure = 0, symbols = 0, lines = 0;
    if (chamfer_measure_type_v4(l.position, &measure) != 0 ||
        annotation_symbol_count_v4(l.position, &symbols) != 0 ||
        dimension_line_count_v4(l.position, &lines) != 0)
        return false;
    int value = 0;
    if (symbols == 1 && (lines == 1 || lines == 2))
        value = lines;
    else if (symbols == 2 && lines == 1)
        value = THREE_LINES;
    else
        return false;
    // The measure type picks the slot, so it has to lie within count. Measure 2 with two symbols
    // on one line puts 3 in entry 1 and leaves the other entries alone.
    if (measure < 1 || measure > count) return false;
    put_int(values, measure - 1, value);
    return true;
}

bool integer_key(const Lookup& l, const char* key, int count, void* values)
{
    const bool note = annotation_is_note(l.type);
    const int standard = standard_or_iso(l.position);
    if (key_is(key, "SPTACT  ")) {
        const int other = standard == DIM_STD_ANSI ? JUSTIFY_ANSI : JUSTIFY_OTHER;
        // Only a simple text uses its own justification; a text with leader takes the value of the
        // standard, as the dimensions do.
        put_int(values, 0, l.type == ANN_SIMPLE_TEXT ? l.justification : other);
    } else if (key_is(key, "SRFDI6  ")) {
        put_int(values, 0, note ? l.reference : 0);
    } else if (key_is(key, "SMODO6  ")) {
        put_int(values, 0, note ? l.orientation : DEFAULT_ORIENTATION);
    } else if (key_is(key, "SECRIT  ")) {
        put_int(values, 0, note ? l.writing_rule : DEFAULT_WRITING_RULE);
    } else if (key_is(key, "UFDUAL  ")) {
        int dual = 0;
        // A dual query that fails is answered as not shown, not as an error.
        const bool shown = annotation_dual_mode_v4(l.position, &dual) == 0 && dual == 1;
        put_int(values, 0, shown ? DUAL_SHOWN : DUAL_NOT_SHOWN);
    } else if (key_is(key, "SMECHA  ")) {
        int measure = 0;
        if (l.type == ANN_CHAMFER && chamfer_measure_type_v4(l.position, &measure) != 0)
            return false;
        put_int(values, 0, l.type == ANN_CHAMFER ? measure : 0);
    } else if (key_is(key, "SMESRE  ")) {
        return chamfer_representation(l, count, values);
    } else {
        return false;
    }
    return true;
}

bool real_key(const Lookup& l, const char* key, int count, void* values)
{
    if (key_is(key, "UPACLN  ")) {
        put_real(values, 0, INTERLINE_SPACING);
        return true;
    }
    const bool length = key_is(key, "SSYLO1  ");
    if (!length && !key_is(key, "SECHE5  ")) return false;
    Symbol_Params_V4 p;
    if (symbol_params_v4(l.position, &p) != 0) return false;
    if (!length) {
        put_real(values, 0, p.scale);
        return true;
    }
    // A positive first code repeats the length in all count entries; otherwise only entry 0 is
    // written.
    const int filled = p.codes[0] > 0 ? count : 1;
    for (int i = 0; i < filled; ++i) put_real(values, i, p.length);
    return true;
}

bool text_key(const Lookup& l, const char* key, void* values)
{
    if (!key_is(key, "UNMSTD  ")) return false;
    // Only entry 0 receives the name, and strncpy fills the rest of its first 15 bytes with zeros.
    std::strncpy(static_cast<char*>(values), standard_name(l.position), PARAM_ENTRY_BYTES - 1);
    return true;
}

} // namespace

void dim_std_parameter_v4(int entity, const char* key, int size, int count, void* values,
                          int* second, int* status)
{
    Lookup l;
    // Entity numbers count from 1 in steps of 8, so entity 3 gives position 16.
    l.position = (entity - 1) * 8;
    int sub_type = 0;
    // An unreadable type is not fatal: the keys then get the answers of an annotation that is
    // neither a note nor a chamfer.
    if (annotation_type_v4(l.position, &l.type, &sub_type) != 0) l.type = ANN_UNSUPPORTED;
    if (annotation_is_note(l.type)) {
        Note_Params_V4 p;
        if (text_annotation_params_v4(l.position, l.type, &p) == 0) {
            l.justification = p.justification;
            l.reference = p.reference;
            l.orientation = p.orientation;
            l.writing_rule = p.writing_rule;
        } else {
            l.status = ANN_FAILED;
        }
    }
    bool answered = false;
    if (count > 0 && key != nullptr && values != nullptr) {
        if (size == PARAM_INT) answered = integer_key(l, key, count, values);
        if (size == PARAM_REAL) answered = real_key(l, key, count, values);
        if (size == PARAM_TEXT) answered = text_key(l, key, values);
    }
    *status = answered && l.status == 0 ? ANN_OK : ANN_FAILED;
    // The second output is written on success only, so callers must test the status before using
    // it.
    if (*status == 0) *second = FOUND;
}

void* util_dim_yrepn(int, int entity, const char* key, int size, int count, const char* description,
                     int* second, int* status)
{
    *status = 0;
    const bool trace = debug_level == DEBUG_PARAMETERS;
    // Asking for at least one entry lets a count of 0 or less reach the lookup, which refuses it
    // with 1994, instead of depending on what calloc returns for no bytes. The zero fill matters
    // because handlers can succeed without writing all the entries.
    void* values = std::calloc(count > 0 ? static_cast<size_t>(count) : 1, PARAM_ENTRY_BYTES);
    if (values == nullptr) {
        if (trace) print_warn_message("Warning: mallocing memory in util_dim_yrepn\n");
        *status = ANN_NO_MEMORY;
        return nullptr;
    }
    dim_std_parameter_v4(entity, key, size, count, values, second, status);
    if (*status == 0) {
        // Each text entry ends at its ninth byte.
        if (size == PARAM_TEXT)
            for (int i = 0; i < count; ++i)
                static_cast<char*>(values)[PARAM_ENTRY_BYTES * i + TEXT_END] = 0;
        return values;
    }
    std::free(values);
    if (trace)
        print_warn_message("Warning: %d getting %s parameter for %s\n", *status, key ? key : "",
                           description ? description : "");
    return nullptr;
}
