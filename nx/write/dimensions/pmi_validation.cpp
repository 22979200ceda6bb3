/*
 * Checks a written annotation by reading it back, and separately copies PMI polyline attributes
 * onto it. The check has the registered reader fill a one-slot scratch block, measures its
 * graphics and logs the result beside the source's values; the slot is emptied whether or not the
 * reading worked. The copy walks the source's attribute rows, keeps those of three codes and hands
 * each to a copier chosen by its value type letter. The copiers share one result rule: the number
 * of attributes assigned, or -1, which stops the walk.
 */
#include "nx/write/dimensions/pmi_validation.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

Created_Pmi_Reader created_pmi_reader = nullptr;

namespace {

constexpr const char* PMI_RULE =
    "####################################################################\n";

// The title suffixes of the centre's values; values beyond the third take the last.
constexpr const char* PMI_COG_SUFFIXES[] = {"_X", "_Y", "_Z"};
constexpr int PMI_COG_SUFFIX_COUNT = 3;
// Room for an attribute's name and a suffix.
constexpr int PMI_TITLE_SIZE = GCO_ATTR_NAME_SIZE + 4;

// ---- the read-back

// Slot 0 of the scratch block read from the annotation: 0, or -1 after the two failure lines.
int read_back(tag_t tag, GCO_Data* scratch)
{
    int index = 0;
    // The read-back is a check of the write: a reader that marks the run's read status on
    // failure must not make a write leg end as a failed read (the two lines below report it).
    const int read_status = run_status.read_status;
    // The order of the tests matters: the reader is called only when the slot has a header and a
    // reader is registered. The index it sets is not looked at, because the measurement takes slot
    // 0.
    const bool read =
        scratch[0].header != nullptr && created_pmi_reader != nullptr &&
        created_pmi_reader(tag, UF_draft_assorted_parts_subtype, scratch, &index) == 0;
    run_status.read_status = read_status;
    if (read) return 0;
    print_error_message("ERROR: reading created PMI ent (%d)\n", static_cast<int>(tag));
    print_error_message("     : Unable to compare PMI graphics\n");
    return -1;
}

void log_length(double source, double created)
{
    // The allowance scales with the source: for a length of 250 it is 0.25, so 250.25 still passes
    // and 250.3 is reported. A source length of 0 allows no difference at all.
    if (std::fabs(source - created) > source / PMI_LENGTH_TOLERANCE_DIVISOR) {
        print_error_message("ERROR: Original PMI graphics length differs from newly created\n");
        print_info_message("     : PMI graphics length, Original (%f), New (%f)\n", source,
                           created);
        return;
    }
    print_info_message("INFO : PMI total graphics length\n");
    print_info_message("INFO : Original (%f)\n", source);
    print_info_message("INFO :      New (%f)\n", created);
}

// The measurement of the slot beside the source's: 0 when it was measured.
int log_measurement(GCO_Data* scratch, double source_length, const double source_centre[3])
{
    double length = 0.0;
    Vec3 centre{0.0, 0.0, 0.0};
    // Measured before the banner is printed, so anything the measurement itself logs comes ahead
    // of the block and not inside it.
    const int measured = get_dim2_total_graphics_length(scratch, 0, &length, &centre);
    print_info_message("\n");
    print_info_message("%s", PMI_RULE);
    print_info_message("\n");
    print_info_message("PMI Validation Properties\n");
    if (measured != 0) {
        print_error_message("Error - getting PMI graphics data\n");
    } else {
        log_length(source_length, length);
        const double none[3] = {0.0, 0.0, 0.0};
        // A null source centre is logged as 0 0 0, which looks the same in the log as a real
        // centre at the origin.
        const double* c0 = source_centre != nullptr ? source_centre : none;
        print_info_message("INFO : PMI graphics CofG\n");
        print_info_message("INFO : Original (%f %f %f)\n", c0[0], c0[1], c0[2]);
        print_info_message("INFO :      New (%f %f %f)\n", centre.x, centre.y, centre.z);
    }
    print_info_message("\n");
    print_info_message("%s", PMI_RULE);
    print_info_message("\n");
    // Only a failed measurement counts; a length reported as different still gives 0.
    return measured != 0 ? -1 : 0;
}

// ---- the attributes

bool is_pmi_polyline_code(int code)
{
    return code == GCO_ATTR_PMI_POLYLINE_LEN_CODE || code == GCO_ATTR_PMI_POLYLINE_COG_CODE ||
           code == GCO_ATTR_PMI_POLYLINE_UNICODE_CODE;
}

// One row being copied.
struct Pmi_Row {
    GCO_Data* slots;
    int id;
    int row;
    int code;
    int count; // its values
    const char* title;
    tag_t tag;
};

// 1 when NX took the value, 0 when it refused it (reported).
int assign(const Pmi_Row& r, const char* title, const char* context, const UF_ATTR_value_t& v)
{
    // The status goes through the report call either way, and its 0 becomes a 1 here, so that the
    // copiers can simply add up the results.
    return report_uf_failure(context, UF_ATTR_assign(r.tag, title, v)) == 0 ? 1 : 0;
}

// The title to assign value k under. Only a centre row writes to the buffer, which must hold
// PMI_TITLE_SIZE characters and is overwritten by the next call; for other rows the row's own
// title comes back and the buffer stays untouched.
const char* value_title(const Pmi_Row& r, int k, char* buffer)
{
    if (r.code != GCO_ATTR_PMI_POLYLINE_COG_CODE) return r.title;
    // Values 0, 1 and 2 take _X, _Y and _Z; a value 5 is held at index 2 and takes _Z again, so
    // the suffix table is never read past its end.
    const int s = k < PMI_COG_SUFFIX_COUNT ? k : PMI_COG_SUFFIX_COUNT - 1;
    std::snprintf(buffer, PMI_TITLE_SIZE, "%s%s", r.title, PMI_COG_SUFFIXES[s]);
    return buffer;
}

int copy_doubles(const Pmi_Row& r)
{
    const bool debug = nx_write_environment.debug;
    // Room for at least one value, so a row of count 0 does not ask for zero bytes, where a null
    // answer could be mistaken for memory running out.
    auto* values = static_cast<double*>(gco_malloc(sizeof(double) * (r.count > 0 ? r.count : 1)));
    if (values == nullptr) return -1;
    int n = r.count;
    // Values that cannot be read count as none: the row gives 0 and the walk over the other rows
    // goes on, whereas -1 would end it.
    if (get_double_attribute_values(r.slots, r.id, r.row, &n, values) != 0) n = 0;
    if (debug) print_debug_message("<ATTR> - <Double> - %d values returned\n", n);
    int assigned = 0;
    char title[PMI_TITLE_SIZE];
    for (int k = 0; k < n; ++k) {
        if (debug) print_debug_message("<ATTR> '%s' - val %d = %f\n", r.title, k, values[k]);
        UF_ATTR_value_t v;
        v.type = UF_ATTR_real;
        v.value.real = values[k];
        const int ok = assign(r, value_title(r, k, title), "UF_ATTR_assign for double ", v);
        if (ok != 0 && debug)
            print_debug_message("<ATTR> - double attr '%f' successfully assigned\n", values[k]);
        // A refused value adds 0 and the loop carries on, so three values with one refused give 2.
        assigned += ok;
    }
    gco_free(values);
    return assigned;
}

int copy_integers(const Pmi_Row& r)
{
    const bool debug = nx_write_environment.debug;
    auto* values = static_cast<int32_t*>(gco_malloc(sizeof(int32_t) * (r.count > 0 ? r.count : 1)));
    if (values == nullptr) return -1;
    int n = r.count;
    // As for doubles, a failed read leaves the row with no values instead of ending the whole
    // copy.
    if (get_int_attribute_values(r.slots, r.id, r.row, &n, values) != 0) n = 0;
    if (debug) print_debug_message("<ATTR> - <Integer> - %d values returned\n", n);
    int assigned = 0;
    for (int k = 0; k < n; ++k) {
        if (debug) print_debug_message("<ATTR> '%s' - val %d = %d\n", r.title, k, values[k]);
        UF_ATTR_value_t v;
        v.type = UF_ATTR_integer;
        v.value.integer = values[k];
        // Each value of the row is assigned under the same title; only a centre's doubles get
        // suffixes.
        const int ok = assign(r, r.title, "UF_ATTR_assign for integer ", v);
        if (ok != 0 && debug)
            print_debug_message("<ATTR> - integer attr '%d' successfully assigned\n", values[k]);
        assigned += ok;
    }
    gco_free(values);
    return assigned;
}

// A null attribute has no value to fetch, so one assignment is made whatever the row's count says.
int copy_null(const Pmi_Row& r)
{
    const bool debug = nx_write_environment.debug;
    if (debug) {
        print_debug_message("<ATTR> - <NULL>\n");
        print_debug_message("<ATTR> name '%s'\n", r.title);
    }
    UF_ATTR_value_t v;
    v.type = UF_ATTR_null;
    const int ok = assign(r, r.title, "UF_ATTR_assign for null ", v);
    if (ok != 0 && debug) print_debug_message("<ATTR> - null attr successfully assigned\n");
    return ok;
}

void free_texts(char** texts, int n)
{
    for (int k = 0; k < n; ++k) gco_free(texts[k]);
    gco_free(texts);
}

int copy_texts(const Pmi_Row& r)
{
    const bool debug = nx_write_environment.debug;
    const int room = r.count > 0 ? r.count : 1;
    // Zeroed, because free_texts goes over all the room and not just the texts returned: after a
    // failed or short read the unfilled entries are null, not stray pointers.
    auto** texts = static_cast<char**>(gco_calloc(room, sizeof(char*)));
    if (texts == nullptr) return -1;
    int n = r.count;
    // The row's letter and count are those asked for: only a copy of a text can fail here.
    if (get_text_attribute_values(r.slots, r.id, r.row, &n, texts) != 0) {
        free_texts(texts, room);
        return -1;
    }
    if (debug) print_debug_message("<ATTR> - <Text> - %d values returned\n", n);
    for (int k = 0; debug && k < n; ++k)
        print_debug_message("<ATTR> '%s' - val %d = %s\n", r.title, k, texts[k]);
    int assigned = 0;
    if (n > 0) {
        UF_ATTR_value_t v;
        v.type = UF_ATTR_string;
        // NX is handed the row's own copy of the text, so the texts may be freed only after the
        // assignment and the debug line that prints it.
        v.value.string = texts[0];
        assigned = assign(r, r.title, "UF_ATTR_assign for string ", v);
        if (assigned != 0 && debug)
            print_debug_message("<ATTR> - string attr '%s' successfully assigned\n", texts[0]);
    }
    free_texts(texts, room);
    return assigned;
}

// The NX attributes made from one row, or -1 when memory runs out.
int copy_row(const Pmi_Row& r, char value_type)
{
    switch (value_type) {
    case 'd': return copy_doubles(r);
    case 'i': return copy_integers(r);
    case 'n': return copy_null(r);
    case 't': return copy_texts(r);
    default:
        // An unknown value type gives 0 and not -1, so the rows after it are still copied.
        if (nx_write_environment.debug)
            print_debug_message("<ATTR> '%s' - format %d currently not read\n", r.title,
                                static_cast<int>(value_type));
        return 0;
    }
}

} // namespace

int validate_created_pmi_ug(tag_t tag, double length, const double centre[3])
{
    GCO_Data scratch[1] = {GCO_Data{static_cast<int32_t>(tag), PMI_READBACK_TG_ID, nullptr, nullptr,
                                    nullptr, nullptr}};
    scratch[0].header =
        create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, PMI_READBACK_LAYER, GCO_REALM_MODEL,
                             PMI_READBACK_STATUS, PMI_READBACK_VISIBLE, PMI_READBACK_USAGE);
    int status = read_back(tag, scratch);
    if (status == 0) status = log_measurement(scratch, length, centre);
    // Reached on failure too, so the header made above is released on every way out.
    remove_gco_entity(scratch, 0);
    return status;
}

int copy_pmi_attributes_ug(GCO_Data* slots, int id, tag_t tag)
{
    if (slots == nullptr || id < 0) return 0;
    const GCO_Attributes* list = slots[id].attributes;
    if (list == nullptr || list->rows == nullptr) return 0;
    const bool debug = nx_write_environment.debug;
    int assigned = 0;
    for (int row = 0; row < list->count; ++row) {
        int code = 0, count = 0;
        char value_type = 0;
        // A row whose details cannot be read is passed over without ending the copy.
        if (get_attribute_info(slots, id, row, &code, &value_type, &count) != 0) continue;
        if (!is_pmi_polyline_code(code)) continue;
        const char* name = list->rows[row].name;
        // The title points into the attribute list and is not copied, so the list's names must
        // stay in place while the row is handled. A row without a name gets an empty title, as the
        // copiers print and format it without a test for null.
        const Pmi_Row r{slots, id, row, code, count, name != nullptr ? name : "", tag};
        if (debug) {
            print_debug_message("<ATTR> - valid attr name = '%s'\n", r.title);
            print_debug_message("<ATTR> - attr %d (of %d), type %d, format %d, size %d\n", row,
                                static_cast<int>(list->count), code, static_cast<int>(value_type),
                                count);
        }
        const int made = copy_row(r, value_type);
        if (made < 0) return -1;
        // Counts NX attributes, not rows: a length row with one value and a centre row with three
        // give 4 when NX takes them all.
        assigned += made;
    }
    return assigned;
}
