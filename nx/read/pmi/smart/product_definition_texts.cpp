// The texts of a smart model instance's product attributes. Every line is built in a growing
// string: NX hands out values, titles and symbol strings of any length, and none is cut.
#include "nx/read/pmi/smart/product_definition_texts.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/notes/note_attribute_strings.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Returned only when the preference query reports a failure; a size that NX does give passes
// through as it is.
constexpr double DEFAULT_TEXT_SIZE = 3.5;
constexpr int SURFACE_FINISH_LINES = 7;
constexpr int LOCATOR_LINES = 3;

// The result is borrowed, either the argument itself or a literal, so it must not be freed. It
// lets a null NX string be printed with %s or added to a std::string, both undefined for null.
const char* text_or_empty(const char* s)
{
    return s != nullptr ? s : "";
}

// Answers -1 so that a builder can report and leave in one statement. Nothing is undone here:
// texts already appended stay with the record.
int no_memory(const char* what)
{
    print_error_message("ERROR : no memory for the %s of a product definition\n", what);
    run_status.read_status = RUN_STATUS_FAILED;
    return -1;
}

// The size of every product definition line: the part's drafting aid text size.
double pd_text_size()
{
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "", diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
    const int status = UF_DRF_ask_preferences(mpi, mpr, radius, diameter);
    if (report_uf_failure("calling UF_DRF_ask_preferences", status) != 0) return DEFAULT_TEXT_SIZE;
    return mpr[NX_NOTE_SIZE_REAL];
}

// --- Texts and lines of the record.

// count empty sub-texts behind the text's; false when memory runs out (nstxt counts those made).
bool append_subtexts(Gco_char_block2* b, int count)
{
    // A null list or a count below 1 is sized as no entries, so the same code serves the first
    // growth and later ones.
    const size_t n = b->stxt != nullptr && b->nstxt > 0 ? static_cast<size_t>(b->nstxt) : 0;
    auto* list = static_cast<GCO_Dim2_Subtext**>(
        gco_realloc(b->stxt, (n + static_cast<size_t>(count)) * sizeof(GCO_Dim2_Subtext*)));
    // b->stxt is replaced only once the new list is known to be there, and before any sub-text is
    // made, because growing may have moved the block.
    if (list == nullptr) return false;
    b->stxt = list;
    for (int i = 0; i < count; ++i) {
        GCO_Dim2_Subtext* s = create_dim2_subtext(GCO_MODE_EMPTY);
        if (s == nullptr) return false;
        // The count rises with each sub-text made. If the fourth of seven fails, nstxt covers the
        // three that exist and the unset pointers behind them are not counted.
        list[b->nstxt++] = s;
    }
    return true;
}

// The next line of the text as a sub-text of its own; false when memory runs out.
bool add_line(Gco_char_block2* b, const std::string& line, double height)
{
    // The sub-text comes first: when it cannot be made, nlines is not raised for a line that does
    // not exist.
    if (!append_subtexts(b, 1)) return false;
    b->nlines += 1;
    GCO_Dim2_Subtext* s = b->stxt[b->nstxt - 1];
    s->nline = b->nlines;
    return fill_attribute_line(s, line, height);
}

// The strings of one value data entry (null entries read as empty).
int string_count(const UF_PD_titled_strings_s& dat)
{
    // A null list or a negative count reads as 0, so the loops over strings need no checks of
    // their own.
    return dat.dat.strings != nullptr && dat.dat.num_strings > 0 ? dat.dat.num_strings : 0;
}
int value_dat_count(const UF_PD_product_attribute_s* a)
{
    return a->value_dats != nullptr && a->num_value_dats > 0 ? a->num_value_dats : 0;
}

// --- Surface finish texts.

// Where the strings of a value data position go: a line (none: unrecognised), "/" first or not.
struct Finish_Slot {
    // Any negative line means the strings have no place in the text; the users of a slot test for
    // that before indexing.
    int line = -1;
    bool slash = false;
};
// Positions 0 to 7 have a slot in each layout; place_finish_strings gives later ones NO_SLOT.
constexpr int FINISH_POSITIONS = 8;
struct Finish_Layout {
    std::array<Finish_Slot, FINISH_POSITIONS> slots;
    bool ansi; // its own unrecognised line, and '#' strings by their control code
};
constexpr Finish_Slot NO_SLOT{};
constexpr Finish_Layout JIS_LAYOUT{
    {{{0}, {1}, {4}, {6}, {2}, {5}, {5, true}, {5}}},
    false,
};
constexpr Finish_Layout ANSI_LAYOUT{
    {{{1}, {3}, {4}, {6}, {2}, {4, true}, NO_SLOT, NO_SLOT}},
    true,
};
constexpr Finish_Layout ISO_LAYOUT{
    {{{0}, {1}, {3}, {4}, {6}, {2}, {4, true}, {5}}},
    false,
};

using Finish_Lines = std::array<std::string, SURFACE_FINISH_LINES>;

// The string is left out of the text with this debug line as the only trace; the read status is
// not changed.
void log_unrecognised(const Finish_Layout& layout, const char* s, int position)
{
    if (layout.ansi)
        print_debug_message("INFO : Unrecognised (ANSI) surf finish string '%s' at pos %d\n", s,
                            position);
    else
        print_debug_message("INFO : Unrecognised surf finish string '%s' at pos %d\n", s, position);
}

void place_finish_strings(const UF_PD_titled_strings_s& dat, int position,
                          const Finish_Layout& layout, Finish_Lines* lines)
{
    // The bound is tested before the table is indexed, since NX decides how many value data
    // entries an attribute has.
    const Finish_Slot slot = position < FINISH_POSITIONS ? layout.slots[position] : NO_SLOT;
    for (int i = 0; i < string_count(dat); ++i) {
        const char* s = dat.dat.strings[i];
        // Skipped before the slash is written, so an empty string leaves no lone "/" on its line.
        if (s == nullptr || *s == '\0') continue;
        if (layout.ansi && std::strchr(s, '#') != nullptr) {
            // The returned text belongs to this function and is released with free(). A null
            // result adds nothing, yet the entry still ends here.
            char* literal = get_control_code_text(s);
            if (literal != nullptr) (*lines)[2] += literal;
            std::free(literal);
            return; // the rest of this entry goes with its coded string
        }
        if (slot.line < 0) {
            log_unrecognised(layout, s, position);
            continue;
        }
        // The slash goes before each string of such a position, whether or not the line already
        // holds something: a lone "b" gives "/b".
        if (slot.slash) (*lines)[slot.line] += '/';
        (*lines)[slot.line] += s;
    }
}

// Positions are walked upwards and strings are only ever appended, so strings that share a line
// stand in position order. The layouts rely on this for their "a/b" results.
Finish_Lines finish_lines(const UF_PD_product_attribute_s* a, const Finish_Layout& layout)
{
    Finish_Lines lines;
    for (int p = 0; p < value_dat_count(a); ++p) {
        const UF_PD_titled_strings_s& dat = a->value_dats[p];
        print_info_message("INFO :      Attr value dat %d title = '%s'\n", p,
                           text_or_empty(dat.title));
        place_finish_strings(dat, p, layout, &lines);
    }
    return lines;
}

// The seven lines as sub-texts 0 to 6, the non-empty ones numbered in order.
int put_finish_text(GCO_Dimension2* d, const Finish_Lines& lines, double height)
{
    // All seven sub-texts are made before any is filled, so that index i below is line i. This
    // needs append_simple_text to hand back a text without sub-texts.
    Gco_char_block2* b = append_simple_text(d);
    if (b == nullptr || !append_subtexts(b, SURFACE_FINISH_LINES))
        return no_memory("surface finish text");
    int rank = 0;
    for (int i = 0; i < SURFACE_FINISH_LINES; ++i) {
        GCO_Dim2_Subtext* s = b->stxt[i];
        // An empty line keeps this number and is otherwise left as created.
        s->nline = 1;
        if (lines[i].empty()) continue;
        print_info_message("INFO :      Pos %d, string = '%s'\n", i, lines[i].c_str());
        if (!fill_attribute_line(s, lines[i], height)) return no_memory("surface finish text");
        s->nline = ++rank;
    }
    // At least 1 even when all seven lines are empty, a case that still counts as success.
    b->nlines = rank > 0 ? rank : 1;
    return 0;
}

int add_surface_finish_text(GCO_Dimension2* d, const UF_PD_product_attribute_s* a,
                            const Finish_Layout& layout)
{
    // A null argument answers -1 without a message and without touching the read status, unlike
    // running out of memory.
    if (d == nullptr || a == nullptr) return -1;
    const double height = pd_text_size();
    return put_finish_text(d, finish_lines(a, layout), height);
}

// --- Locator designators.

// Where the strings of a value data position go (position 0 and beyond 6: nowhere).
struct Locator_Slot {
    int line = -1;
    bool spaced = false; // followed by two spaces
};
constexpr Locator_Slot LOCATOR_SLOTS[] = {{}, {0}, {1, true}, {2, true}, {1, true}, {2, true}, {2}};
// Taken from the table, so the loop in locator_lines follows when a row is added.
constexpr int LOCATOR_POSITIONS = sizeof(LOCATOR_SLOTS) / sizeof(LOCATOR_SLOTS[0]);

using Locator_Lines = std::array<std::string, LOCATOR_LINES>;

Locator_Lines locator_lines(const UF_PD_product_attribute_s* a)
{
    Locator_Lines lines;
    for (int p = 0; p < value_dat_count(a) && p < LOCATOR_POSITIONS; ++p) {
        const Locator_Slot slot = LOCATOR_SLOTS[p];
        if (slot.line < 0) continue;
        const UF_PD_titled_strings_s& dat = a->value_dats[p];
        for (int i = 0; i < string_count(dat); ++i) {
            // A null string adds no characters, but in a spaced slot its two spaces still follow,
            // and a line of spaces alone no longer counts as empty.
            lines[slot.line] += text_or_empty(dat.dat.strings[i]);
            if (slot.spaced) lines[slot.line] += "  ";
        }
    }
    return lines;
}

// --- Attribute values.

struct Value_Text {
    std::string type_name;
    std::string text;
};

// "%f" without the zeros that end its decimals (nor a point only zeros followed).
std::string number_text(double x)
{
    // The first call only measures. "%f" writes large values out in full, over 300 digits for
    // 1e300, so a fixed buffer could not hold every double.
    const int n = std::snprintf(nullptr, 0, "%f", x);
    if (n <= 0) return {};
    std::string s(static_cast<size_t>(n), '\0');
    std::snprintf(s.data(), s.size() + 1, "%f", x);
    // "inf" and "nan" have no point and are returned as they are. With a point present the zero
    // loop stops there at the latest, so zeros of the whole part survive: "12.500000" gives
    // "12.5", and "10.000000" gives "10." and then "10".
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

Value_Text value_text(const UF_PD_attribute_value_s& v)
{
    switch (v.type) {
    case UF_PD_VALUE_INTEGER: return {"Integer", std::to_string(v.integer_value)};
    case UF_PD_VALUE_NUMBER: return {"Number", number_text(v.number_value)};
    case UF_PD_VALUE_STRING: return {"String", text_or_empty(v.string_value)};
    case UF_PD_VALUE_LIST: return {"List", text_or_empty(v.string_value)};
    case UF_PD_VALUE_URL_NOTE: return {"URL Note", text_or_empty(v.string_value)};
    // An unknown type still yields a placeholder, so the value gets its two lines and the
    // attribute does not fail because of it.
    default:
        print_error_message("ERROR: Unrecognised attr value type %d\n", v.type);
        return {"?", "?????"};
    }
}

// One value's text: its type name line (when it has one) and its "title: value" line.
bool add_value_text(GCO_Dimension2* d, const UF_PD_attribute_value_s& v, int index, double height)
{
    Gco_char_block2* b = append_simple_text(d);
    if (b == nullptr) return false;
    const Value_Text t = value_text(v);
    print_debug_message("INFO :      Attr value %d type %d value = '%s'\n", index, v.type,
                        t.type_name.c_str());
    if (!t.type_name.empty() && !add_line(b, t.type_name, height)) return false;
    // A value titled "Mass" holding the number 2.5 gives the lines "Number" and "Mass: 2.5". A
    // null title leaves the line starting with ": ".
    const std::string line = std::string(text_or_empty(v.title)) + ": " + t.text;
    print_debug_message("INFO :      Attr value %d type %d value = '%s'\n", index, v.type,
                        line.c_str());
    return add_line(b, line, height);
}

// --- Builders by product definition kind.

using Text_Builder = int (*)(GCO_Dimension2*, const UF_PD_product_attribute_s*);
using Notice_Builder = int (*)(GCO_Dimension2*, const UF_PD_product_attribute_s*, char**);
// One of the two pointers must be set in each row: build_kind_text calls notice without a check
// when text is null.
struct Kind_Builder {
    int kind;
    Text_Builder text;     // or
    Notice_Builder notice; // a builder that also gives the notice text
};
// Kinds without a row, surface finish among them, get the general builder at the end of
// build_kind_text.
constexpr Kind_Builder KIND_BUILDERS[] = {
    {PD_KIND_ENTERPRISE_IDENTIFICATION, add_pos0_3_attr_lines_to_dim2, nullptr},
    {PD_KIND_PART_IDENTIFICATION, add_composed_attr_string_to_dim2, nullptr},
    {PD_KIND_MATERIAL_SPECIFICATION, add_attribute_strings_to_dim2, nullptr},
    {PD_KIND_PROCESS_SPECIFICATION, add_attribute_strings_to_dim2, nullptr},
    {PD_KIND_GENERAL_NOTE, add_pos3_attr_lines_to_dim2, nullptr},
    {PD_KIND_SPECIFIC_NOTE, add_coded_attr_lines_to_dim2, nullptr},
    {PD_KIND_BALLOON_NOTE, add_balloon_note_text_to_dim2, nullptr},
    {PD_KIND_LOCATOR_DESIGNATOR, add_locator_designator_text_to_dim2, nullptr},
    {PD_KIND_EXPORT_CONTROL, nullptr, add_product_def_attr_strings},
    {PD_KIND_GOVERNMENT_SECURITY, nullptr, add_product_def_attr_strings},
    {PD_KIND_COMPANY_PROPRIETARY, nullptr, add_product_def_attr_strings},
};

int build_kind_text(GCO_Dimension2* d, const UF_PD_product_attribute_s* a, int t, char** notice)
{
    for (const Kind_Builder& k : KIND_BUILDERS) {
        if (k.kind != t) continue;
        if (k.text != nullptr) return k.text(d, a);
        // Starts as null so that a builder which gives no notice leaves a value that can be passed
        // on or freed.
        char* side = nullptr;
        const int rc = k.notice(d, a, &side);
        // Ownership of the notice moves to the caller; when the caller wants none it is freed
        // here, or it would leak.
        if (notice != nullptr)
            *notice = side;
        else
            std::free(side);
        return rc;
    }
    return add_all_attr_lines_to_dim2(d, a);
}

// --- The notice text attribute.

int notice_not_kept(int gco_id)
{
    print_error_message("ERROR : the notice text could not be kept on gco id %d\n", gco_id);
    run_status.read_status = RUN_STATUS_FAILED;
    return -1;
}

// The found notice row's text followed by a blank line and the new text.
int append_notice(GCO_Data* slots, int gco_id, int row, const char* text)
{
    char* current = nullptr;
    int n = 1;
    if (get_text_attribute_values(slots, gco_id, row, &n, &current) != 0)
        return notice_not_kept(gco_id);
    // Copied before the store's string is freed. When the row holds no value the old text is
    // empty, and the result starts with the blank line.
    const std::string old = n >= 1 ? text_or_empty(current) : "";
    gco_free(current);
    print_debug_message("INFO : Current Copyright text '%s'\n", old.c_str());
    // "A" followed by "B" is stored as one value, "A\n\nB". Texts are not compared, so the same
    // notice added twice appears twice.
    const std::string joined = old + "\n\n" + text;
    const char* value = joined.c_str();
    if (set_text_attribute_values(slots, gco_id, row, 1, &value) != 0)
        return notice_not_kept(gco_id);
    return 0;
}

} // namespace

int add_jis_surface_finish_text_to_dim2(GCO_Dimension2* record,
                                        const UF_PD_product_attribute_s* attribute)
{
    return add_surface_finish_text(record, attribute, JIS_LAYOUT);
}

int add_ansi_surface_finish_text_to_dim2(GCO_Dimension2* record,
                                         const UF_PD_product_attribute_s* attribute)
{
    return add_surface_finish_text(record, attribute, ANSI_LAYOUT);
}

int add_iso_surface_finish_text_to_dim2(GCO_Dimension2* record,
                                        const UF_PD_product_attribute_s* attribute)
{
    return add_surface_finish_text(record, attribute, ISO_LAYOUT);
}

int add_locator_designator_text_to_dim2(GCO_Dimension2* record,
                                        const UF_PD_product_attribute_s* attribute)
{
    if (record == nullptr || attribute == nullptr) return -1;
    const double height = pd_text_size();
    // The lines are gathered after the null checks, since locator_lines reads the attribute
    // without testing it.
    const Locator_Lines lines = locator_lines(attribute);
    Gco_char_block2* b = append_simple_text(record);
    if (b == nullptr || !append_subtexts(b, LOCATOR_LINES))
        return no_memory("locator designator text");
    for (int i = 0; i < LOCATOR_LINES; ++i) {
        if (lines[i].empty()) continue;
        print_debug_message("INFO :      Pos %d, string = '%s'\n", i, lines[i].c_str());
        // Unlike the surface finish text, a line keeps its own place: if only the last one has
        // text it is numbered 3, not 1.
        b->stxt[i]->nline = i + 1;
        if (!fill_attribute_line(b->stxt[i], lines[i], height))
            return no_memory("locator designator text");
        // Set only once a line has text; with all three empty, nlines stays as append_simple_text
        // left it.
        b->nlines = LOCATOR_LINES;
    }
    return 0;
}

int add_product_def_text_to_dim2(GCO_Dimension2* record, const UF_PD_product_attribute_s* attribute,
                                 int t, char** notice)
{
    if (nx_read_tracing()) print_debug_message("DEBG : Begin add_product_def_text_to_dim2\n");
    // Cleared before a builder runs, so the caller may free *notice after any kind and any result.
    if (notice != nullptr) *notice = nullptr;
    const int rc = build_kind_text(record, attribute, t, notice);
    if (nx_read_tracing())
        print_debug_message("DEBG : End add_product_def_text_to_dim2 [%d]\n", rc);
    return rc;
}

int add_attribute_values_to_dim2(GCO_Dimension2* record, const UF_PD_product_attribute_s* attribute)
{
    if (record == nullptr || attribute == nullptr) return -1;
    const double height = pd_text_size();
    const int n =
        attribute->values != nullptr && attribute->num_values > 0 ? attribute->num_values : 0;
    // Stops at the first value that fails; the texts of the values before it stay in the record.
    // An attribute without values adds nothing and answers 0.
    for (int i = 0; i < n; ++i)
        if (!add_value_text(record, attribute->values[i], i, height))
            return no_memory("attribute value text");
    return 0;
}

int add_notice_text_attribute(GCO_Data* slots, int gco_id, const char* text)
{
    if (text == nullptr || *text == '\0') {
        print_debug_message("INFO : No Copyright text  set!!\n");
        return -1;
    }
    int row = -1;
    // A result of 0 means the row exists. Only then is the text joined to an old one; a first
    // notice is stored unchanged, without leading blank lines.
    if (find_attribute(slots, gco_id, PD_NOTICE_ATTR_CODE, &row) == 0)
        return append_notice(slots, gco_id, row, text);
    if (add_text_attribute_k_u(slots, gco_id, PD_NOTICE_ATTR_CODE, PD_NOTICE_ATTR_NAME, text,
                               ATTR_KNOWN) != 0)
        return notice_not_kept(gco_id);
    return 0;
}
