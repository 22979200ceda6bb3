// The text builders of a product definition's attribute strings and the control-code text of a
// surface finish string. Lines, titles and side texts grow as long as NX hands them out: nothing
// is cut to a fixed room.
#include "nx/read/notes/note_attribute_strings.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/create_modes.h"
#include "nx/read/pmi/annotation_text.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double DEFAULT_TEXT_HEIGHT = 3.5;

// The value data positions the builders single out.
constexpr int POS_PART_ID_LAST = 4;    // part identification: 0 to 4 composed, later ones skipped
constexpr int POS_ENTERPRISE_LAST = 3; // enterprise identification: 0 to 3, one line each
constexpr int POS_NOTE_LINES = 3;      // general and specific notes: their lines
constexpr int POS_BALLOON_TEXT = 4;    // balloon note: its one text
constexpr int POS_SPEC_LAST = 3;       // material and process: 2 and 3, one line each
constexpr int POS_SPEC_LINES_FIRST = 2;
constexpr int POS_SIDE_TEXT = 1; // notices: the side text's strings (0 is the line)

const char* text_or_empty(const char* s)
{
    return s != nullptr ? s : "";
}

// The strings of a value data entry and the entries of an attribute (null lists read as none).
int value_dat_count(const UF_PD_product_attribute_s* a)
{
    return a->value_dats != nullptr && a->num_value_dats > 0 ? a->num_value_dats : 0;
}
int string_count(const UF_PD_titled_strings_s& dat)
{
    return dat.dat.strings != nullptr && dat.dat.num_strings > 0 ? dat.dat.num_strings : 0;
}
const char* string_at(const UF_PD_titled_strings_s& dat, int i)
{
    return text_or_empty(dat.dat.strings[i]);
}

// The part's note text size; 3.5 when NX will not give its preferences.
double attribute_text_height()
{
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "", diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
    const int status = UF_DRF_ask_preferences(mpi, mpr, radius, diameter);
    if (report_uf_failure("calling UF_DRF_ask_preferences", status) != 0)
        return DEFAULT_TEXT_HEIGHT;
    return mpr[NX_NOTE_SIZE_REAL];
}

// Memory ran out: what was not built is lost to the output, and the run must say so.
int no_memory()
{
    print_error_message("ERROR : no memory for the text of a product attribute\n");
    run_status.read_status = RUN_STATUS_FAILED;
    return -1;
}

// --- The text record and its lines.

// One empty sub-text behind the text's; nstxt counts only those made (null: memory ran out).
GCO_Dim2_Subtext* append_subtext(Gco_char_block2* b)
{
    const size_t n = b->stxt != nullptr && b->nstxt > 0 ? static_cast<size_t>(b->nstxt) : 0;
    auto* list =
        static_cast<GCO_Dim2_Subtext**>(gco_realloc(b->stxt, (n + 1) * sizeof(GCO_Dim2_Subtext*)));
    if (list == nullptr) return nullptr;
    b->stxt = list;
    GCO_Dim2_Subtext* s = create_dim2_subtext(GCO_MODE_EMPTY);
    if (s == nullptr) return nullptr;
    list[n] = s;
    b->nstxt = static_cast<int32_t>(n + 1);
    return s;
}

// The text that one builder call makes, and whether memory held out while it was made.
struct Attr_Text {
    Gco_char_block2* block = nullptr;
    double height = DEFAULT_TEXT_HEIGHT;
    bool lost = false;
};

// The next line of the text as a sub-text of its own, numbered after the last.
void add_line(Attr_Text* t, std::string_view line)
{
    if (t->lost) return;
    GCO_Dim2_Subtext* s = append_subtext(t->block);
    if (s == nullptr) {
        t->lost = true;
        return;
    }
    t->block->nlines += 1;
    s->nline = t->block->nlines;
    if (!fill_attribute_line(s, line, t->height)) t->lost = true;
}

// The height asked, then the new text appended: every builder's start.
Attr_Text begin_text(GCO_Dimension2* d)
{
    Attr_Text t;
    t.height = attribute_text_height();
    t.block = append_simple_text(d);
    t.lost = t.block == nullptr;
    return t;
}

int end_text(const Attr_Text& t)
{
    return t.lost ? no_memory() : 0;
}

// A composed line, as long as it came out, and the count its strings and joins added up to.
void add_composed_line(Attr_Text* t, const std::string& line, size_t count)
{
    if (count == 0) return;
    print_debug_message("INFO : Adding str '%s' to dimension2\n", line.c_str());
    if (count != line.size())
        print_debug_message("INFO : (Mis-match) len = %zu, attr_str_len = %zu\n", line.size(),
                            count);
    add_line(t, line);
}

void log_title(const UF_PD_titled_strings_s& dat, int position)
{
    print_debug_message("INFO :      Attr value dat %d title = '%s'\n", position,
                        text_or_empty(dat.title));
}

void log_skipped(const char* s, int position)
{
    print_debug_message("INFO : skipping attr string '%s' at pos %d\n", s, position);
}

// --- One line per string.

// Which positions give lines, and whether their control codes are turned into literals.
struct Line_Rule {
    int first = 0;
    int last = -1; // negative: every position from first on
    bool coded = false;
};

constexpr Line_Rule ENTERPRISE_LINES{0, POS_ENTERPRISE_LAST, false};
constexpr Line_Rule NOTE_LINES{POS_NOTE_LINES, POS_NOTE_LINES, false};
constexpr Line_Rule CODED_NOTE_LINES{POS_NOTE_LINES, POS_NOTE_LINES, true};
constexpr Line_Rule ALL_LINES{0, -1, false};
constexpr Line_Rule SPEC_LINES{POS_SPEC_LINES_FIRST, POS_SPEC_LAST, false};

bool takes(const Line_Rule& rule, int position)
{
    return position >= rule.first && (rule.last < 0 || position <= rule.last);
}

// A string with both '<' and '>' through NX's control-code reading, as a text of one line and
// an empty key; any other string as it is. False when no line is left (an empty literal).
bool coded_line(const char* s, std::string* line, bool* lost)
{
    if (std::strchr(s, '<') == nullptr || std::strchr(s, '>') == nullptr) {
        *line = s;
        return true;
    }
    char* lines[] = {const_cast<char*>(s)};
    char empty_key[] = "";
    char* keys[] = {empty_key};
    char* literal = nullptr;
    if (text_to_literal(lines, 1, keys, 0, 1, &literal) != 0) {
        *lost = true;
        return false;
    }
    *line = literal;
    std::free(literal);
    return !line->empty();
}

// Walks the value data from position from on, each string the rule takes a line of its own.
void add_string_lines(Attr_Text* t, const UF_PD_product_attribute_s* a, int from,
                      const Line_Rule& rule)
{
    for (int p = from; p < value_dat_count(a); ++p) {
        const UF_PD_titled_strings_s& dat = a->value_dats[p];
        log_title(dat, p);
        for (int i = 0; i < string_count(dat); ++i) {
            const char* s = string_at(dat, i);
            if (*s == '\0') continue;
            if (!takes(rule, p)) {
                log_skipped(s, p);
                continue;
            }
            std::string line;
            if (!rule.coded)
                line = s;
            else if (!coded_line(s, &line, &t->lost))
                continue;
            add_line(t, line);
        }
    }
}

int build_string_lines(GCO_Dimension2* d, const UF_PD_product_attribute_s* a, const Line_Rule& rule)
{
    if (d == nullptr || a == nullptr) return -1;
    Attr_Text t = begin_text(d);
    if (t.block != nullptr) add_string_lines(&t, a, 0, rule);
    return end_text(t);
}

// --- Composed lines.

// What goes before and after each string of a position in the part identification line.
struct Joins {
    const char* before;
    const char* after;
};
constexpr Joins PART_ID_JOINS[POS_PART_ID_LAST + 1] = {
    {"", ""}, {" (", ")"}, {" ", ","}, {" ", ""}, {" - ", ""}};
constexpr Joins SPEC_JOINS[] = {{"", ""}, {" (", ")"}};
constexpr int SPEC_COMPOSED = sizeof(SPEC_JOINS) / sizeof(SPEC_JOINS[0]);

// A line composed from the strings of a few positions, and the count of what was met on the way
// (it differs from the line's length where strings were met that the line does not take).
struct Composed {
    std::string line;
    size_t count = 0;
};

void compose_string(Composed* c, const Joins& j, const char* s)
{
    c->line += j.before;
    c->line += s;
    c->line += j.after;
    c->count += std::strlen(j.before) + std::strlen(s) + std::strlen(j.after);
}

Composed compose_part_id(const UF_PD_product_attribute_s* a)
{
    Composed c;
    for (int p = 0; p < value_dat_count(a); ++p) {
        const UF_PD_titled_strings_s& dat = a->value_dats[p];
        log_title(dat, p);
        for (int i = 0; i < string_count(dat); ++i) {
            const char* s = string_at(dat, i);
            if (*s == '\0') continue;
            if (p <= POS_PART_ID_LAST) {
                compose_string(&c, PART_ID_JOINS[p], s);
                continue;
            }
            c.count += std::strlen(s); // counted, though not in the line
            log_skipped(s, p);
        }
    }
    return c;
}

Composed compose_spec_first_line(const UF_PD_product_attribute_s* a)
{
    Composed c;
    for (int p = 0; p < value_dat_count(a) && p < SPEC_COMPOSED; ++p) {
        const UF_PD_titled_strings_s& dat = a->value_dats[p];
        log_title(dat, p);
        for (int i = 0; i < string_count(dat); ++i) {
            const char* s = string_at(dat, i);
            if (*s != '\0') compose_string(&c, SPEC_JOINS[p], s);
        }
    }
    return c;
}

// --- Notices: the line of position 0 and the side text of position 1.

struct Notice {
    std::string line;
    std::string side;
    bool has_side = false;
    size_t count = 0; // the length of the last string met
};

void notice_strings(Notice* n, const UF_PD_titled_strings_s& dat, int position)
{
    const char* title = text_or_empty(dat.title);
    print_debug_message("INFO : attr_title [%d] = '%s'\n", position, title);
    for (int i = 0; i < string_count(dat); ++i) {
        const char* s = string_at(dat, i);
        if (*s == '\0') continue;
        print_debug_message("INFO : attr_data.value_dats[%d].dat.strings[%d] = '%s'\n", position, i,
                            s);
        n->count = std::strlen(s);
        if (position < POS_SIDE_TEXT) {
            n->line += s;
            continue;
        }
        print_debug_message("INFO : skipping attr title '%s' string '%s' at pos %d\n", title, s,
                            position);
        n->side += '\n';
        n->side += s;
        n->has_side = true;
    }
}

// The side text as a new text the caller frees with free(); false when memory runs out.
bool hand_side_text(const Notice& n, char** side_text)
{
    if (!n.has_side) return true;
    char* out = static_cast<char*>(std::malloc(n.side.size() + 1));
    if (out == nullptr) return false;
    std::memcpy(out, n.side.c_str(), n.side.size() + 1);
    if (side_text != nullptr)
        *side_text = out;
    else
        std::free(out);
    return true;
}

// --- The balloon note's one line.

std::string balloon_line(const UF_PD_product_attribute_s* a)
{
    std::string line;
    for (int p = 0; p < value_dat_count(a); ++p) {
        const UF_PD_titled_strings_s& dat = a->value_dats[p];
        log_title(dat, p);
        for (int i = 0; i < string_count(dat); ++i) {
            const char* s = string_at(dat, i);
            if (*s == '\0' || p < POS_BALLOON_TEXT) continue;
            if (p == POS_BALLOON_TEXT)
                line += s;
            else
                print_debug_message("INFO : Unrecognised attr string '%s' at pos %d\n", s, p);
        }
    }
    return line;
}

// The one sub-text, empty (line 0) when position 4 held nothing.
int put_balloon_line(GCO_Dimension2* d, const UF_PD_product_attribute_s* a)
{
    Attr_Text t = begin_text(d);
    if (t.block == nullptr) return no_memory();
    GCO_Dim2_Subtext* s = append_subtext(t.block);
    if (s == nullptr) return no_memory();
    t.block->nlines = 1;
    const std::string line = balloon_line(a);
    if (line.empty()) return 0;
    print_debug_message("INFO :      Pos %d, string = '%s'\n", POS_BALLOON_TEXT, line.c_str());
    s->nline = 1;
    return fill_attribute_line(s, line, t.height) ? 0 : no_memory();
}

// The characters of the control code's literal, as a view into text (empty: none).
std::string_view control_code_literal(std::string_view text)
{
    if (text.find("<#a") == std::string_view::npos && text.find("<#A") == std::string_view::npos)
        return {};
    const size_t open = text.find('<');
    if (open != 0) return text.substr(0, open);
    const size_t hash = text.find('#');
    const size_t close = text.find('>');
    // A '>' before the '#' closes nothing after it: there is no literal.
    if (close != std::string_view::npos && close < hash) return {};
    const size_t end = close == std::string_view::npos ? text.size() : close;
    return text.substr(hash + 1, end - hash - 1);
}

} // namespace

int add_pos0_3_attr_lines_to_dim2(GCO_Dimension2* record,
                                  const UF_PD_product_attribute_s* attribute)
{
    return build_string_lines(record, attribute, ENTERPRISE_LINES);
}

int add_composed_attr_string_to_dim2(GCO_Dimension2* record,
                                     const UF_PD_product_attribute_s* attribute)
{
    if (record == nullptr || attribute == nullptr) return -1;
    Attr_Text t = begin_text(record);
    if (t.block == nullptr) return no_memory();
    const Composed c = compose_part_id(attribute);
    add_composed_line(&t, c.line, c.count);
    return end_text(t);
}

int add_attribute_strings_to_dim2(GCO_Dimension2* record,
                                  const UF_PD_product_attribute_s* attribute)
{
    if (record == nullptr || attribute == nullptr) return -1;
    Attr_Text t = begin_text(record);
    if (t.block == nullptr) return no_memory();
    const Composed c = compose_spec_first_line(attribute);
    add_composed_line(&t, c.line, c.count);
    // With a single entry its strings are walked again, and skipped, after the first line.
    const int from = value_dat_count(attribute) < SPEC_COMPOSED ? 0 : POS_SPEC_LINES_FIRST;
    add_string_lines(&t, attribute, from, SPEC_LINES);
    return end_text(t);
}

int add_pos3_attr_lines_to_dim2(GCO_Dimension2* record, const UF_PD_product_attribute_s* attribute)
{
    return build_string_lines(record, attribute, NOTE_LINES);
}

int add_coded_attr_lines_to_dim2(GCO_Dimension2* record, const UF_PD_product_attribute_s* attribute)
{
    return build_string_lines(record, attribute, CODED_NOTE_LINES);
}

int add_balloon_note_text_to_dim2(GCO_Dimension2* record,
                                  const UF_PD_product_attribute_s* attribute)
{
    if (record == nullptr || attribute == nullptr) return -1;
    if (nx_read_tracing()) print_debug_message("DEBG : Begin add_balloon_note_text_to_dim2\n");
    const int rc = put_balloon_line(record, attribute);
    if (nx_read_tracing())
        print_debug_message("DEBG : End add_balloon_note_text_to_dim2 [%d]\n", rc);
    return rc;
}

int add_product_def_attr_strings(GCO_Dimension2* record, const UF_PD_product_attribute_s* attribute,
                                 char** side_text)
{
    if (side_text != nullptr) *side_text = nullptr;
    if (record == nullptr || attribute == nullptr) return -1;
    Attr_Text t = begin_text(record);
    if (t.block == nullptr) return no_memory();
    Notice n;
    for (int p = 0; p < value_dat_count(attribute) && p <= POS_SIDE_TEXT; ++p)
        notice_strings(&n, attribute->value_dats[p], p);
    add_composed_line(&t, n.line, n.count);
    if (!hand_side_text(n, side_text)) t.lost = true;
    return end_text(t);
}

int add_all_attr_lines_to_dim2(GCO_Dimension2* record, const UF_PD_product_attribute_s* attribute)
{
    return build_string_lines(record, attribute, ALL_LINES);
}

char* get_control_code_text(const char* text)
{
    if (text == nullptr) return nullptr;
    const std::string_view literal = control_code_literal(text);
    if (literal.empty()) return nullptr;
    char* out = static_cast<char*>(std::malloc(literal.size() + 2));
    if (out == nullptr) return nullptr;
    std::memcpy(out, literal.data(), literal.size());
    out[literal.size()] = 'X';
    out[literal.size() + 1] = '\0';
    return out;
}

Gco_char_block2* append_simple_text(GCO_Dimension2* d)
{
    const size_t n = d->text != nullptr && d->ntext > 0 ? static_cast<size_t>(d->ntext) : 0;
    auto* list =
        static_cast<Gco_char_block2**>(gco_realloc(d->text, (n + 1) * sizeof(Gco_char_block2*)));
    if (list == nullptr) return nullptr;
    d->text = list;
    Gco_char_block2* b = create_dim2_text(GCO_MODE_EMPTY);
    if (b == nullptr) return nullptr;
    b->text_type = TEXT_KIND_SIMPLE;
    b->nlines = 0;
    b->nstxt = 0;
    list[n] = b;
    d->ntext = static_cast<int32_t>(n + 1);
    return b;
}

bool fill_attribute_line(GCO_Dim2_Subtext* s, std::string_view line, double height)
{
    auto* codes = static_cast<int32_t*>(gco_calloc(line.size() + 1, sizeof(int32_t)));
    if (codes == nullptr) return false;
    for (size_t i = 0; i < line.size(); ++i) codes[i] = static_cast<signed char>(line[i]);
    gco_free(s->string->gco_chars);
    s->string->gco_chars = codes;
    s->string->nchars = static_cast<int32_t>(line.size());
    s->params.height = height;
    s->params.width = height;
    s->params.line_spacing = 1.0;
    s->params.inter_char_spacing = 1.0;
    return true;
}
