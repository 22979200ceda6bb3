// The listing of a section: its rules with their output objects, then its output curves, each
// call's failure reported and the listing going on with what it has.
#include "nx/read/profiles/section_dump.h"

#include <climits>
#include <cmath>

#include "nx/read/profiles/section_calls.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "runtime/messages.h"

namespace {

// Stored as the parent name beside each output object that list_rule collects.
constexpr const char* EXTRUDE_SECTION_PARENT = "Extrude Section";

// A curve structure's data as listed: a caption, then one value or one row of three.
struct Curve_Piece {
    // A null caption ends the list. Aggregate initialisation leaves unlisted pieces null, so the
    // point layout stops after one piece.
    const char* caption;
    const char* label;
    // Index of the first value in the curve data. The label is text only, so the two must be kept
    // in step by hand.
    int first;
    int count; // 1: dump_double, 3: dump_doubles
};
// The arc fills all five places and has no null caption after it; there the array bound ends the
// loop in list_curve.
constexpr int MAX_CURVE_PIECES = 5;
struct Curve_Layout {
    int type;
    const char* title;
    Curve_Piece pieces[MAX_CURVE_PIECES]; // up to the first without a caption
};

// clang-format off
const Curve_Layout CURVE_LAYOUTS[] = {
    {UF_point_type, "Point:\n ", {
        {" Absolute coordinates:", "curve_data", 0, 3}}},
    {UF_line_type, "Line:\n", {
        {" Start coordinates:  ", "&curve_data[3]", 3, 3},
        {" End coordinates:  ", "&curve_data[6]", 6, 3}}},
    {UF_circle_type, "Arc:\n", {
        {" Start angle (radians):  ", "curve_data[3]", 3, 1},
        {" End angle (radians):  ", "curve_data[4]", 4, 1},
        {" Center coordinates:  ", "&curve_data[6]", 6, 3},
        {" X axis of construction plane:  ", "&curve_data[9]", 9, 3},
        {" Y axis of construction plane:  ", "&curve_data[12]", 12, 3}}},
    {UF_conic_type, "Conic:\n", {
        {" Center coordinates:  ", "&curve_data[8]", 8, 3},
        {" axis1:  ", "&curve_data[11]", 11, 3},
        {" axis2:  ", "&curve_data[14]", 14, 3}}},
};
// clang-format on

constexpr int SPLINE_POLES_AT = 3;
constexpr int SPLINE_ORDER_AT = 4;
// The knots start here and the poles follow them directly, so where the poles begin depends on
// both counts.
constexpr int SPLINE_KNOTS_AT = 5;
constexpr int SPLINE_VALUES_PER_POLE = 4;
// More poles than this cannot be a curve the data's arrays hold.
constexpr double SPLINE_POLES_MAX = INT_MAX / (2 * SPLINE_VALUES_PER_POLE);

// Walks a layout over the raw data without checking its length, so a layout must match the curve
// type the data came with.
void list_curve(const Curve_Layout& layout, const double* data)
{
    print_info_message("%s", layout.title);
    for (const Curve_Piece& piece : layout.pieces) {
        if (piece.caption == nullptr) break;
        print_info_message("%s", piece.caption);
        if (piece.count == 1)
            dump_double(piece.label, data[piece.first]);
        else
            dump_doubles(piece.label, data + piece.first, 1, piece.count);
    }
}

// Accepts whole numbers from low to high, both included: with limits 1 and 10, 4.0 passes while
// 4.5, 11.0 and NaN do not. Values that pass can be converted to int exactly if the limits fit
// one.
bool whole_in(double value, double low, double high)
{
    return std::isfinite(value) && value == std::floor(value) && value >= low && value <= high;
}

// The knots and poles are found from the counts the data holds: counts that cannot be a
// spline's are not followed.
void list_spline(const double* data)
{
    // Both counts are printed before they are tested, so the listing shows them even when they are
    // refused.
    print_info_message("Spline:\n");
    print_info_message(" Number of poles:  ");
    dump_double("curve_data[3]", data[SPLINE_POLES_AT]);
    print_info_message(" Order:  ");
    dump_double("curve_data[4]", data[SPLINE_ORDER_AT]);
    const double poles = data[SPLINE_POLES_AT];
    const double order = data[SPLINE_ORDER_AT];
    // The order is tested first because it is the lower limit for the poles: order 4 with 3 poles
    // is refused. The upper limit keeps both the knot count and four times the pole count within
    // int.
    if (!whole_in(order, 1, NX_SPLINE_ORDER_MAX) || !whole_in(poles, order, SPLINE_POLES_MAX)) {
        print_info_message(" Knots and poles not listed: %g poles of order %g\n", poles, order);
        return;
    }
    // With 4 poles of order 4 there are 8 knots, in elements 5 to 12, and the poles take 16 values
    // from element 13 on.
    const int n_knots = static_cast<int>(poles + order);
    print_info_message(" Knots:  ");
    dump_doubles("&curve_data[5]", data + SPLINE_KNOTS_AT, 1, n_knots);
    print_info_message(" Poles:  ");
    dump_doubles("(&curve_data[5])+(int)(curve_data[3]+curve_data[4])",
                 data + SPLINE_KNOTS_AT + n_knots, 1,
                 static_cast<int>(poles) * SPLINE_VALUES_PER_POLE);
}

// Lists one rule and appends its output objects to outputs. The rule's arrays must still be alive,
// so the caller frees its contents afterwards.
void list_rule(UF_MODL_section_rule_s& rule, Section_Outputs* outputs)
{
    dump_rule_inputs(rule.num_rules, rule.rule_types, rule.rules);
    dump_double("sec_rules[ii].chaining_tolerance", rule.chaining_tolerance);
    dump_double("sec_rules[ii].distance_tolerance", rule.distance_tolerance);
    dump_section_object("sec_rules[ii].start_connector", rule.start_connector);
    dump_section_object("sec_rules[ii].end_connector", rule.end_connector);
    dump_doubles("sec_rules[ii].help_point", rule.help_point, 1, 3);
    dump_doubles("sec_rules[ii].intersection_point_1", rule.intersection_point_1, 1, 3);
    dump_doubles("sec_rules[ii].intersection_point_2", rule.intersection_point_2, 1, 3);
    dump_int("sec_rules[ii].n_output_objects", rule.n_output_objects);
    for (int jj = 0; rule.output_objects != nullptr && jj < rule.n_output_objects; ++jj) {
        const UF_MODL_output_object_s& out = rule.output_objects[jj];
        dump_section_object("sec_rules[ii].output_objects[jj].output_object", out.output_object);
        // A tag and its parent name are pushed together, so the same index in both lists belongs
        // to one object.
        outputs->tags.push_back(out.output_object);
        outputs->parents.emplace_back(EXTRUDE_SECTION_PARENT);
        dump_section_object("sec_rules[ii].output_objects[jj].start_connected_object",
                            out.start_connected_object);
        dump_doubles("sec_rules[ii].output_objects[jj].start_point", out.start_point, 1, 3);
        dump_section_object("sec_rules[ii].output_objects[jj].end_connected_object",
                            out.end_connected_object);
        dump_doubles("sec_rules[ii].output_objects[jj].end_point", out.end_point, 1, 3);
    }
}

// Counts what list_rule will append, so the lists can be reserved in one go. Counts of zero or
// less are passed over, since a negative one would turn into a huge size_t.
std::size_t count_outputs(const UF_MODL_section_rule_s* rules, int n_rules)
{
    std::size_t n = 0;
    for (int ii = 0; ii < n_rules; ++ii)
        if (rules[ii].output_objects != nullptr && rules[ii].n_output_objects > 0)
            n += static_cast<std::size_t>(rules[ii].n_output_objects);
    return n;
}

void list_output_curves(tag_t section)
{
    int n_curves = 0;
    int* indices = nullptr;
    UF_CURVE_struct_p_t* curve_structs = nullptr;
    const int status = report_section_call_error(
        SECTION_DUMP_SOURCE, __LINE__, CALL_ASK_OUTPUT_CURVES,
        UF_MODL_ask_output_curves_from_section(section, &n_curves, &indices, &curve_structs));
    // All the conditions are gathered in one flag, so the printed count and the loop agree: after
    // a failed call the listing shows 0 curves.
    const bool listed =
        status == 0 && n_curves > 0 && indices != nullptr && curve_structs != nullptr;
    dump_int("n_curves", listed ? n_curves : 0);
    for (int jj = 0; listed && jj < n_curves; ++jj) {
        dump_int("jj", jj);
        dump_int("indices[jj]", indices[jj]);
        dump_curve_struct(curve_structs[jj]);
    }
    // The structures live in their array's block: freed with it.
    UF_free(indices);
    UF_free(curve_structs);
}

} // namespace

// Asks NX for the structure's type and data, then lists them by table, as a spline, or as an
// unknown type with its number. The data is freed on each path.
void dump_curve_struct(UF_CURVE_struct_s* curve)
{
    int type = 0;
    double* curve_data = nullptr;
    if (report_section_call_error(SECTION_DUMP_SOURCE, __LINE__, CALL_ASK_CURVE_STRUCT,
                                  UF_CURVE_ask_curve_struct_data(curve, &type, &curve_data)) != 0 ||
        curve_data == nullptr) {
        UF_free(curve_data);
        return;
    }
    // Splines have no row in the table, because the position of their poles varies with the
    // counts; they are handled separately below.
    const Curve_Layout* layout = nullptr;
    for (const Curve_Layout& l : CURVE_LAYOUTS)
        if (l.type == type) layout = &l;
    if (layout != nullptr) {
        list_curve(*layout, curve_data);
    } else if (type == UF_spline_type) {
        list_spline(curve_data);
    } else {
        print_info_message("Unknown curve type ");
        dump_int("type", type);
    }
    UF_free(curve_data);
}

void dump_section_rules(tag_t section, Section_Outputs* outputs)
{
    // Gathered locally and handed over at the end, so the caller's lists are replaced as a whole
    // and anything they held before is dropped.
    Section_Outputs collected;
    int n_rules = 0;
    UF_MODL_section_rule_s* sec_rules = nullptr;
    tag_t starting_object = NULL_TAG;
    double starting_point[3] = {0, 0, 0};
    double direction[3] = {0, 0, 0};
    if (report_section_call_error(SECTION_DUMP_SOURCE, __LINE__, CALL_ASK_SECTION,
                                  UF_MODL_ask_section(section, &n_rules, &sec_rules,
                                                      &starting_object, starting_point,
                                                      direction)) != 0) {
        // A failed query empties the caller's lists, so results of an earlier section cannot pass
        // for this one's.
        if (outputs != nullptr) *outputs = Section_Outputs{};
        return;
    }
    // Without an array there is nothing to index, so both the count and the loop below see no
    // rules.
    if (sec_rules == nullptr) n_rules = 0;
    const std::size_t n_outputs = count_outputs(sec_rules, n_rules);
    collected.tags.reserve(n_outputs);
    collected.parents.reserve(n_outputs);
    for (int ii = 0; ii < n_rules; ++ii) {
        dump_int("ii", ii);
        list_rule(sec_rules[ii], &collected);
        // Frees what this rule holds, after it has been listed. The array of rules itself goes
        // after the loop, since each pass still reads from it.
        report_section_call_error(SECTION_DUMP_SOURCE, __LINE__, CALL_FREE_SECTION_DATA,
                                  UF_MODL_free_section_data(&sec_rules[ii]));
    }
    UF_free(sec_rules);
    dump_section_object("starting_object", starting_object);
    dump_doubles("starting_point", starting_point, 1, 3);
    dump_doubles("direction", direction, 1, 3);
    if (outputs != nullptr) *outputs = std::move(collected);
}

// Lists the rules first and the output curves after them. Failures are reported along the way and
// do not reach the return value, which is 0 in each case; outputs may be null when just the
// listing is wanted.
int dump_section_data(tag_t section, Section_Outputs* outputs)
{
    Section_Outputs collected;
    dump_section_rules(section, &collected);
    list_output_curves(section);
    if (outputs != nullptr) *outputs = std::move(collected);
    return 0;
}
