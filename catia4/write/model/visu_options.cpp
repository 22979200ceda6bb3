// The visualisation options sub-record (type 10384) of a standard's member,
// read into the run's visualisation settings table. From the sub-record's
// start: the number of options at 36, where the option list starts (in words
// from the integer area) at 40, the byte area's size at 44, the number of
// reals at 60; the byte area from 72 (its size rounded up to 8 bytes), then
// the reals, then the integer area. An option is an 8-character name and a
// count of sub-options (12 bytes), each sub-option an 8-character name, a
// 1-based index into the area of its kind and 4 reserved bytes (16 bytes).
// Every field and value is taken only from inside the sub-record.
#include <cstring>

#include "catia4/write/model/chain_copies.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/write_settings.h"
#include "runtime/settings.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"

namespace {

constexpr int SUB_VISU_OPTIONS = 10384;
enum {
    OPTION_COUNT_BYTE = 36,
    OPTION_LIST_BYTE = 40,
    BYTE_AREA_SIZE_BYTE = 44,
    REAL_COUNT_BYTE = 60,
    BYTE_AREA_START = 72,
    NAME_BYTES = 8,
    OPTION_BYTES = 12,
    SUB_OPTION_BYTES = 16,
};
constexpr int VISU_TRACE_LEVEL = 19;
constexpr int EBCDIC_TO_ASCII = 0;

struct Option_Row {
    const char* name;
    int row;
};
const Option_Row option_rows[] = {
    {"STDCPT  ", CATIA_VISU_STDCPT},  {"STDFACE ", CATIA_VISU_STDFACE},
    {"STDSKIN ", CATIA_VISU_STDSKIN}, {"STDSOL  ", CATIA_VISU_STDSOL},
    {"STDSURF ", CATIA_VISU_STDSURF}, {"STDVOL  ", CATIA_VISU_STDVOL}};

enum Value_Kind { VALUE_BYTE, VALUE_INTEGER, VALUE_REAL };
struct Sub_Option {
    const char* name;
    Value_Kind kind;
    int column; // integer column, or real column for a real
};
const Sub_Option sub_options[] = {{"AUTOID  ", VALUE_BYTE, CATIA_VISU_AUTOID},
                                  {"BOUNDPK ", VALUE_BYTE, CATIA_VISU_BOUNDPK},
                                  {"BOUNDSHO", VALUE_BYTE, CATIA_VISU_BOUNDSHO},
                                  {"BOUNDTYP", VALUE_INTEGER, CATIA_VISU_BOUNDTYP},
                                  {"CPT     ", VALUE_BYTE, CATIA_VISU_CPT},
                                  {"DISPMODE", VALUE_BYTE, CATIA_VISU_DISPMODE},
                                  {"EDGEPK  ", VALUE_BYTE, CATIA_VISU_EDGEPK},
                                  {"EDGESHO ", VALUE_BYTE, CATIA_VISU_EDGESHO},
                                  {"EDGETYP ", VALUE_INTEGER, CATIA_VISU_EDGETYP},
                                  {"ISOPK   ", VALUE_BYTE, CATIA_VISU_ISOPK},
                                  {"ISOSHO  ", VALUE_BYTE, CATIA_VISU_ISOSHO},
                                  {"ISOSW   ", VALUE_BYTE, CATIA_VISU_ISOSW},
                                  {"ISOTYP  ", VALUE_INTEGER, CATIA_VISU_ISOTYP},
                                  {"MASK    ", VALUE_BYTE, CATIA_VISU_MASK},
                                  {"HSAG    ", VALUE_REAL, CATIA_VISU_HSAG},
                                  {"HSTEP   ", VALUE_REAL, CATIA_VISU_HSTEP},
                                  {"SAG     ", VALUE_REAL, CATIA_VISU_SAG},
                                  {"NSAG    ", VALUE_REAL, CATIA_VISU_SAG},
                                  {"STEP    ", VALUE_REAL, CATIA_VISU_STEP},
                                  {"NSTEP   ", VALUE_REAL, CATIA_VISU_STEP}};

// A name of the record as text: 8 characters, from EBCDIC in the mainframe
// flavour (the table's names are ASCII).
struct Name {
    char text[NAME_BYTES + 1] = {};
    explicit Name(const unsigned char* bytes)
    {
        std::memcpy(text, bytes, NAME_BYTES);
        if (start_part_mainframe())
            convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(text), NAME_BYTES,
                                 EBCDIC_TO_ASCII);
    }
    bool is(const char* name) const { return std::memcmp(text, name, NAME_BYTES) == 0; }
};

// The areas of the sub-record, as byte ranges of the record.
struct Areas {
    int64_t bytes = 0, bytes_end = 0;
    int64_t reals = 0, reals_end = 0;
    int64_t integers = 0, end = 0; // the integer area runs to the sub-record's end
};

Areas areas_of(const unsigned char* r, int at, int size)
{
    Areas a;
    a.end = at + static_cast<int64_t>(size);
    const int64_t byte_size = static_cast<int32_t>(be32_at(r, at + BYTE_AREA_SIZE_BYTE));
    const int64_t real_count = static_cast<int32_t>(be32_at(r, at + REAL_COUNT_BYTE));
    a.bytes = at + BYTE_AREA_START;
    a.bytes_end = a.bytes + (byte_size > 0 ? byte_size : 0);
    a.reals = a.bytes + (byte_size > 0 ? (byte_size + 7) / 8 * 8 : 0);
    a.reals_end = a.reals + 8 * (real_count > 0 ? real_count : 0);
    a.integers = a.reals_end;
    return a;
}

// The value's place when it lies inside its area and the sub-record; -1 else.
int64_t value_at(const Areas& a, Value_Kind kind, int64_t index)
{
    const int width = kind == VALUE_BYTE ? 1 : kind == VALUE_INTEGER ? 4 : 8;
    const int64_t start = kind == VALUE_BYTE      ? a.bytes
                          : kind == VALUE_INTEGER ? a.integers
                                                  : a.reals;
    const int64_t limit = kind == VALUE_BYTE      ? a.bytes_end
                          : kind == VALUE_INTEGER ? a.end
                                                  : a.reals_end;
    if (index < 1) return -1;
    const int64_t at = start + (index - 1) * width;
    return at + width <= limit && at + width <= a.end ? at : -1;
}

const Sub_Option* sub_option_named(const Name& name)
{
    for (const Sub_Option& s : sub_options)
        if (name.is(s.name)) return &s;
    return nullptr;
}

// One sub-option entry at e: its value stored in the row (-1: not stored).
void read_sub_option(const unsigned char* r, int64_t e, const Areas& a, const Name& option, int row)
{
    const Name name(r + e);
    if (debug_level == VISU_TRACE_LEVEL)
        print_screen_message("Std option %8s sub option %8s\n", option.text, name.text);
    const Sub_Option* s = sub_option_named(name);
    if (s == nullptr) {
        print_screen_message("Unrecognised visu sub_option %8s for option %8s\n", name.text,
                             option.text);
        return;
    }
    const int64_t at =
        value_at(a, s->kind, static_cast<int32_t>(be32_at(r, static_cast<int>(e) + NAME_BYTES)));
    if (row < 0 || at < 0) return;
    Catia_Visu_Settings& cells = catia_write_settings.visu_settings_table[row];
    const unsigned char* v = r + at;
    if (s->kind == VALUE_BYTE)
        cells.options[s->column] = *v;
    else if (s->kind == VALUE_INTEGER)
        cells.options[s->column] = static_cast<int32_t>(be32_at(v, 0));
    else
        cells.reals[s->column] = start_part_mainframe() ? ibm_to_ieee_double(v) : read_be_double(v);
}

int row_named(const Name& name)
{
    for (const Option_Row& o : option_rows)
        if (name.is(o.name)) return o.row;
    print_screen_message("Unrecognised visu option %8s\n", name.text);
    return -1;
}

void read_options(const unsigned char* r, int at, int size)
{
    const Areas a = areas_of(r, at, size);
    const int64_t count = static_cast<int32_t>(be32_at(r, at + OPTION_COUNT_BYTE));
    const int64_t list = static_cast<int32_t>(be32_at(r, at + OPTION_LIST_BYTE));
    int64_t e = a.integers + 4 * list;
    for (int64_t k = 0; k < count && e >= a.integers && e + OPTION_BYTES <= a.end; ++k) {
        const Name option(r + e);
        const int row = row_named(option);
        const int64_t subs = static_cast<int32_t>(be32_at(r, static_cast<int>(e) + NAME_BYTES));
        e += OPTION_BYTES;
        for (int64_t j = 0; j < subs && e + SUB_OPTION_BYTES <= a.end; ++j, e += SUB_OPTION_BYTES)
            read_sub_option(r, e, a, option, row);
    }
}

} // namespace

int read_visu_options_catia(const unsigned char* record, int bytes)
{
    // The fields up to the byte area must lie inside the sub-record.
    const int at = walk_subrecords(record, bytes, -1, [&](int s, int n) {
        return subrecord_type_at(record, s) == SUB_VISU_OPTIONS && n >= BYTE_AREA_START;
    });
    if (at < 0) return 0;
    for (int row : {CATIA_VISU_STDFACE, CATIA_VISU_STDSKIN, CATIA_VISU_STDVOL})
        catia_write_settings.visu_settings_table[row].options[CATIA_VISU_DISPMODE] = 0;
    read_options(record, at, static_cast<int>(subrecord_bytes_at(record, at)));
    return 1;
}
