// NX parameter expression texts into numbers, matched against the displayed part's expressions
// (asked once per displayed part), and the displayed part's expressions as ZID entities.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_history.h"
#include "runtime/messages.h"

namespace {

// Turns the text of a feature parameter into a number, and copies the displayed part's expressions
// into entity slots. Evaluation goes through expression_cache, one file-wide set of tags and texts
// that is reloaded when the displayed part's tag changes; a text that matches none of them is
// parsed with atof. Values are not cached but asked from NX at each match. The entity side leaves
// the cache alone and asks NX for a fresh tag list: a caller can size its block with
// count_part_expressions, then have read_part_expressions fill it slot by slot.
constexpr int EXPRESSION_REAL = 0;
constexpr double EXPRESSION_LOWER_LIMIT = -1e20;
constexpr double EXPRESSION_UPPER_LIMIT = 1e20;
constexpr char USAGE_NORMAL = 'n';

// The displayed part's expressions as NX gave them; a text NX would not give stays empty and
// its expression is never matched.
struct Expression_Cache {
    // The key of the cache. It starts as NULL_TAG, so while no part is displayed the tags compare
    // equal and nothing is loaded.
    tag_t part = NULL_TAG;
    // The three vectors run in parallel: index k means the same expression in each, so they must
    // be resized together.
    std::vector<tag_t> tags;
    std::vector<std::string> texts;
    std::vector<bool> has_text;
};

Expression_Cache expression_cache;

int tag_int(tag_t tag)
{
    return static_cast<int>(tag);
}

// The part's expression tags (a copy; NX's array is freed). 0 or NX's status.
int part_expression_tags(tag_t part, std::vector<tag_t>* tags)
{
    tags->clear();
    int count = 0;
    tag_t* list = nullptr;
    const int status = UF_MODL_ask_exps_of_part(part, &count, &list);
    // Copied before the array is freed below. On a failing status tags stays empty, which gives
    // count_part_expressions its zero count.
    if (status == 0 && list != nullptr && count > 0) tags->assign(list, list + count);
    UF_free(list);
    return report_uf_failure("Getting expressions of part", status);
}

// The text of one expression (NX's copy freed); false when NX gives none.
bool expression_text(tag_t exp, std::string* text)
{
    char* string = nullptr;
    const int status = UF_MODL_ask_exp_tag_string(exp, &string);
    const bool ok = status == 0 && string != nullptr;
    if (ok) *text = string;
    UF_free(string);
    return ok;
}

void load_expression_cache(tag_t part)
{
    expression_cache = Expression_Cache{};
    // Set before NX is asked, so a failed query is not repeated at every evaluation: the cache
    // then counts as loaded but empty, and texts are parsed as plain numbers until the displayed
    // part changes or the cache is cleared.
    expression_cache.part = part;
    if (part_expression_tags(part, &expression_cache.tags) != 0) return;
    const size_t n = expression_cache.tags.size();
    expression_cache.texts.assign(n, std::string());
    expression_cache.has_text.assign(n, false);
    for (size_t k = 0; k < n; ++k) {
        expression_cache.has_text[k] =
            expression_text(expression_cache.tags[k], &expression_cache.texts[k]);
        if (nx_reader_environment.debug && expression_cache.has_text[k])
            print_debug_message("<FEAT> - exp[%d] string = '%s'\n", static_cast<int>(k),
                                expression_cache.texts[k].c_str());
    }
}

// The text after the last "=", or the whole text without one.
std::string_view right_hand_side(std::string_view text)
{
    const size_t eq = text.rfind('=');
    return eq == std::string_view::npos ? text : text.substr(eq + 1);
}

// The value of the first cached expression the text matches whole, else by its right-hand side.
bool cached_value(std::string_view text, double* value)
{
    const size_t n = expression_cache.tags.size();
    // Two full passes, so a whole match late in the list beats a right-hand side match early in
    // it. With "p1=5" and "p2=5" cached, the text "p2=5" finds p2 in pass 0, while "5" finds p1 in
    // pass 1, the first in NX's order.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t k = 0; k < n; ++k) {
            const tag_t tag = expression_cache.tags[k];
            if (!expression_cache.has_text[k] || tag == NULL_TAG) continue;
            const std::string& own = expression_cache.texts[k];
            const bool whole = pass == 0;
            // The comparison is exact, blanks and case included. An expression without "=" is left
            // out of pass 1, since right_hand_side would return its whole text, which pass 0 has
            // already compared.
            if (whole ? own != text
                      : (own.find('=') == std::string::npos || right_hand_side(own) != text))
                continue;
            // A match whose value NX will not give does not end the search; a later expression may
            // still match.
            if (UF_MODL_ask_exp_tag_value(tag, value) != 0) continue;
            if (!nx_reader_environment.debug) return true;
            if (whole)
                print_debug_message(
                    "<FEAT> - Parameter expression %s matches part expression[%d]\n", own.c_str(),
                    static_cast<int>(k));
            else
                print_debug_message(
                    "<FEAT> - Parameter expression matches rhs of part expression[%d] %s\n",
                    static_cast<int>(k), own.c_str());
            return true;
        }
    }
    return false;
}

} // namespace

void clear_parameter_expression_cache()
{
    expression_cache = Expression_Cache{};
}

double evaluate_parameter_expression(const char* text)
{
    if (text == nullptr || *text == '\0') {
        if (nx_reader_environment.debug)
            print_debug_message(
                "<FEAT> - NULL or zero length parameter expression evaluated to 0.0\n");
        return 0.0;
    }
    const tag_t displayed = UF_PART_ask_display_part();
    // Only a change of part reloads. Expressions edited in the same part keep their old texts here
    // until clear_parameter_expression_cache is called.
    if (displayed != expression_cache.part) load_expression_cache(displayed);
    double value = 0.0;
    if (!cached_value(text, &value)) {
        const char* eq = std::strrchr(text, '=');
        if (eq != nullptr) {
            // atof reads the leading number only: "p3=2*4" gives 2.0, and "p3=p1" gives 0.0
            // because the right-hand side does not begin with a number.
            value = std::atof(eq + 1);
            if (nx_reader_environment.debug)
                print_debug_message("<FEAT> - Parameter expression %s evaluated from rhs %s\n",
                                    text, eq + 1);
        } else {
            value = std::atof(text);
            if (nx_reader_environment.debug)
                print_debug_message("<FEAT> - Parameter expression %s evaluated as number\n", text);
        }
    }
    if (nx_reader_environment.debug)
        print_debug_message("<FEAT> - Parameter expression %s evaluated to %f\n", text, value);
    return value;
}

namespace {

// One expression entity at slot id: the record, its header, he_id the expression's tag. False
// when memory runs out (the slot left empty).
bool place_expression(GCO_Data* slots, int id, tag_t exp, const char* text, double value)
{
    GCO_Expression* record = create_expression(GCO_EXPRESSION_FULL, EXPRESSION_REAL, text, value,
                                               EXPRESSION_LOWER_LIMIT, EXPRESSION_UPPER_LIMIT);
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_EXPRESSION, 0, GCO_REALM_MODEL,
                                              'y', 'y', USAGE_NORMAL);
    // Both are created before either is checked, so one may exist without the other; both are
    // released and the slot has not been touched yet.
    if (record == nullptr || header == nullptr) {
        free_expression(&record);
        free_entity_header(&header);
        return false;
    }
    if (nx_reader_environment.debug) print_expression(record);
    GCO_Data& slot = slots[id];
    slot.entity = record;
    slot.header = header;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    slot.he_id = tag_int(exp);
    slot.tg_id = 0;
    return true;
}

// One expression of the part read into the next free slot. 0, or NX's status.
int read_one_expression(tag_t exp, GCO_Data* slots, int* next_id)
{
    char* text = nullptr;
    int status =
        report_uf_failure("Getting expression tag string", UF_MODL_ask_exp_tag_string(exp, &text));
    double value = 0.0;
    // The value is asked only once the text has been had, so status holds the first failure.
    if (status == 0)
        status =
            report_uf_failure("Getting expression value", UF_MODL_ask_exp_tag_value(exp, &value));
    if (status != 0) {
        UF_free(text);
        return status;
    }
    // NX may report success and still leave the text null; the entity then gets an empty text
    // instead of the expression being dropped.
    const char* shown = text != nullptr ? text : "";
    if (nx_reader_environment.debug)
        print_debug_message("<FEAT> EXPRESSION : tag = %d string = '%s' value = %f\n", tag_int(exp),
                            shown, value);
    const bool placed = place_expression(slots, *next_id, exp, shown, value);
    // Freed only now, because shown points into this text and place_expression reads it.
    UF_free(text);
    if (!placed) {
        print_error_message("ERROR : no memory for expression NX id %d\n", tag_int(exp));
        return PART_EXPRESSIONS_NO_ROOM;
    }
    print_read_message("expression NX id %d processed - gco id %d\n", tag_int(exp), *next_id);
    // Advanced only after the slot is filled, so after a failure *next_id still names the first
    // unfilled slot.
    ++*next_id;
    return 0;
}

} // namespace

int count_part_expressions(int* count)
{
    std::vector<tag_t> tags;
    const int status = part_expression_tags(UF_PART_ask_display_part(), &tags);
    *count = static_cast<int>(tags.size());
    return status;
}

int read_part_expressions(GCO_Data* slots, int capacity, int* next_id)
{
    if (slots == nullptr || next_id == nullptr) return PART_EXPRESSIONS_NO_ROOM;
    std::vector<tag_t> tags;
    const int status = part_expression_tags(UF_PART_ask_display_part(), &tags);
    if (status != 0) return status;
    for (const tag_t exp : tags) {
        // Checked per expression, so a full block is no error when the part has no expressions.
        // With capacity 10, *next_id 8 and three expressions, slots 8 and 9 are filled and the
        // third returns PART_EXPRESSIONS_NO_ROOM with *next_id at 10.
        if (*next_id < 0 || *next_id >= capacity) {
            print_error_message("ERROR : no room for expression NX id %d - gco id %d\n",
                                tag_int(exp), *next_id);
            return PART_EXPRESSIONS_NO_ROOM;
        }
        const int one = read_one_expression(exp, slots, next_id);
        if (one != 0) return one;
    }
    return 0;
}
