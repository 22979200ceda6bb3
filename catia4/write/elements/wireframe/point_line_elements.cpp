/*
 * Turns a point or a pair of end points into element records, gathers the parts in a build and
 * appends them to the output model. Each writer first makes an identifier and a heap buffer of
 * values, then fills the buffer, builds the records from it, and frees everything at one common
 * exit. A status carried from step to step makes the later steps fall through after the first
 * failure. The line path also edits the pending view trim entries in place, first mirroring them
 * and then scaling them, so those two steps must each run once per line and in that order.
 */
#include "catia4/write/elements/wireframe/point_line_elements.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/element_parts.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"

namespace {

constexpr int POINT_VALUES = 3;
constexpr int LINE_VALUES = 8;
constexpr int LINE_LIMIT_VALUES = 2; // 0.0 and the length, in the limits sub-record
constexpr int POINT_ENTRY_UNITS = 5;
constexpr int POINT_THICKNESS = 2;
// Units are 8 bytes, as the offsets below advance by 8 times a unit count. This figure covers the
// record without a trim block and includes the LINE_LIMITS_UNITS of its first sub-record, so a
// change to the layout must change both.
constexpr int LINE_GEOMETRY_UNITS = 13;
constexpr int LINE_LIMITS_UNITS = 4;
constexpr double TRIM_RANGED = 1e-7; // a trim entry whose ends are nearer 0 covers the whole line

// The identifier display of a point: a text of no characters at the point.
constexpr int IDENT_TEXT_UNITS = 6;
constexpr int IDENT_TEXT_HALFWORDS[4] = {1, 5, 0x6700, 0x0210};

// The size has to be known before the record is allocated, so each optional block counted here
// must be matched by the one build_point_record_catia writes under the same condition.
int point_record_units(const Catia_Element_Ident& ident, bool ids, int views)
{
    int units = 2 + ident.length / 8 + 1 + POINT_VALUES + 1;
    if (ids) units += IDENT_TEXT_UNITS;
    if (views > 0) units += (views + CATIA_SUBRECORD_HEADER_BYTES) / 8;
    return units;
}

} // namespace

unsigned char* build_point_record_catia(Catia_Element_Build* build,
                                        const Catia_Element_Ident& ident, const double* values)
{
    const bool ids = catia_write_settings.display_settings.point_ids;
    const std::vector<unsigned char>& views = catia_pending_views.visibility;
    // Rounded down to whole 8-byte units: 20 pending bytes give 16, and fewer than 8 give 0, which
    // drops the sub-record from the size, the count and the output alike.
    const int view_bytes = static_cast<int>(views.size()) / 8 * 8;
    const int subrecords = 2 + (ids ? 1 : 0) + (view_bytes > 0 ? 1 : 0);
    unsigned char* record = new_part_record_catia(build, point_record_units(ident, ids, view_bytes),
                                                  CATIA_RECORD_FLAG_PLAIN, subrecords);
    if (record == nullptr) return nullptr;
    // Sub-records are numbered in the order written, so the view block gets 4 when the identifier
    // display is present and 3 when it is not.
    int number = 1;
    int at = put_ident_subrecord_catia(record, CATIA_RECORD_HEAD_BYTES, number++, ident);
    at = put_values_subrecord_catia(record, at, number++, CATIA_SUB_VALUES, values, POINT_VALUES);
    if (ids) {
        put_subrecord_header(record, at, number++, CATIA_SUB_TEXT, IDENT_TEXT_UNITS);
        int h = at + CATIA_SUBRECORD_HEADER_BYTES;
        for (int v : IDENT_TEXT_HALFWORDS) {
            put_be16_at(record, h, v);
            h += 2;
        }
        // The point's values go in a second time, right after the four halfwords, as the position
        // of the text.
        std::memcpy(record + h, values, 8 * POINT_VALUES);
        at += 8 * IDENT_TEXT_UNITS;
    }
    if (view_bytes > 0)
        put_bytes_subrecord_catia(record, at, number, CATIA_SUB_VIEWS, views.data(), view_bytes);
    return record;
}

int add_point_entry_catia(Catia_Element_Build* build)
{
    const Catia_Display_Bytes display = element_display_bytes_catia(false);
    Catia_Entry_Frame frame;
    frame.units = POINT_ENTRY_UNITS;
    frame.type = CATIA_PART_POINT;
    frame.layer = catia_output_model.current_layer;
    frame.flags = display.flags;
    frame.colour_byte = display.colour;
    frame.thickness_code = POINT_THICKNESS;
    frame.style_code = display_type_byte_catia(catia_write_settings.display_settings.point_type);
    return add_part_entry_catia(build, frame, CATIA_LIST_SET);
}

int wr_point_element_catia(const double point[3], int32_t* element)
{
    Catia_Element_Ident ident;
    int status = make_element_ident_catia(CATIA_POINTS, "*PT ", &ident);
    double* values = status == CATIA_OK ? new_element_values_catia(POINT_VALUES) : nullptr;
    if (status == CATIA_OK && values == nullptr) status = CATIA_IDENT_NO_MEMORY;
    Catia_Element_Build build;
    // Started before any status test, because the common exit frees the build even when nothing
    // was put in it.
    start_element_build_catia(&build);
    if (status == CATIA_OK) {
        std::memcpy(values, point, sizeof(double) * POINT_VALUES);
        // Works on the copy in the buffer; the caller's point is const and keeps its coordinates.
        model_element_values_catia(values, POINT_VALUES);
        if (build_point_record_catia(&build, ident, values) == nullptr)
            status = CATIA_RECORD_NO_MEMORY;
        else
            status = add_point_entry_catia(&build);
    }
    if (status == CATIA_OK) status = append_element_build_catia(&build);
    // Read only after the append has succeeded; on any failure the caller's number stays as it
    // was.
    if (status == CATIA_OK) *element = build.parts[0].data_address;
    free_element_build_catia(&build);
    std::free(values);
    free_element_ident_catia(&ident);
    return status;
}

// ---------------------------------------------------------------- lines

namespace {

// An entry of (0, 0) means no range, while (0, 0.5) is ranged because one end beyond the tolerance
// is enough. Both passes over the entries must skip unranged ones: mirroring (0, 0) would give (1,
// 1) and lose its whole-line meaning.
bool trim_entry_ranged(const unsigned char* entry)
{
    return std::fabs(view_trim_start_catia(entry)) > TRIM_RANGED ||
           std::fabs(view_trim_end_catia(entry)) > TRIM_RANGED;
}

// Trim entries from [0, 1] onto the line's parameter range [0, length].
void scale_view_trims(double length)
{
    for (int k = 0; k < view_trim_entries_catia(); ++k) {
        unsigned char* entry = view_trim_entry_catia(k);
        if (!trim_entry_ranged(entry)) continue;
        set_view_trim_range_catia(entry, view_trim_start_catia(entry) * length,
                                  view_trim_end_catia(entry) * length);
    }
}

// The geometry record: the limits (0.0 and the length), the direction and
// origin, and the view trim block when one is given.
unsigned char* build_line_geometry(Catia_Element_Build* build, const double* values,
                                   bool solid_copy, const std::vector<unsigned char>& trim)
{
    const int trim_bytes = static_cast<int>(trim.size());
    const int units = LINE_GEOMETRY_UNITS +
                      (trim_bytes > 0 ? (trim_bytes + CATIA_SUBRECORD_HEADER_BYTES) / 8 : 0);
    unsigned char* record = new_part_record_catia(
        build, units, solid_copy ? CATIA_RECORD_MARKED : CATIA_RECORD_GEOMETRY,
        trim_bytes > 0 ? 3 : 2);
    if (record == nullptr) return nullptr;
    int at = CATIA_RECORD_HEAD_BYTES;
    put_subrecord_header(record, at, 1, CATIA_SUB_LIMITS, LINE_LIMITS_UNITS);
    // The buffer is split in two: values 0 and 1 go here as limits, and values 2 to 7, direction
    // then origin, go to the next sub-record.
    std::memcpy(record + at + CATIA_SUBRECORD_HEADER_BYTES, values, 8 * LINE_LIMIT_VALUES);
    at += 8 * LINE_LIMITS_UNITS;
    at = put_values_subrecord_catia(record, at, 2, CATIA_SUB_VALUES, values + LINE_LIMIT_VALUES,
                                    LINE_VALUES - LINE_LIMIT_VALUES);
    if (trim_bytes > 0)
        put_bytes_subrecord_catia(record, at, 3, CATIA_SUB_VIEWS, trim.data(), trim_bytes);
    return record;
}

// One copy of the line: its header part and its geometry part.
int build_line_copy(Catia_Element_Build* build, const Catia_Element_Ident& ident,
                    const double* values, bool solid_copy, const std::vector<unsigned char>& trim)
{
    Catia_Geometry_Entry geometry;
    geometry.type = CATIA_PART_LINE_GEOMETRY;
    geometry.display = geometry_display_bytes_catia(solid_copy);
    // The geometry record is handed over as a callback, so it is made inside
    // build_two_part_copy_catia, at the point where that function wants it.
    return build_two_part_copy_catia(
        build, CATIA_PART_LINE, ident, catia_write_settings.display_settings.line_type, solid_copy,
        [&] { return build_line_geometry(build, values, solid_copy, trim); }, geometry);
}

} // namespace

void prep_line_element_catia(const double p[3], const double q[3], double values[8])
{
    const double np = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    const double nq = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
    // On equal distances p stays the origin and no entry is mirrored. For p = (3, 4, 0) and q =
    // (0, 0, 0) the distances are 5 and 0, so q becomes the origin, the length is 5 and the
    // direction (0.6, 0.8, 0).
    const double* origin = np <= nq ? p : q;
    const double* end = np <= nq ? q : p;
    if (np > nq) {
        for (int k = 0; k < view_trim_entries_catia(); ++k) {
            unsigned char* entry = view_trim_entry_catia(k);
            if (!trim_entry_ranged(entry)) continue;
            const double start = view_trim_start_catia(entry);
            // Reversing the line swaps the roles of the ends, so start stays below end: [0.2, 0.5]
            // becomes [0.5, 0.8].
            set_view_trim_range_catia(entry, 1.0 - view_trim_end_catia(entry), 1.0 - start);
        }
    }
    const double d[3] = {end[0] - origin[0], end[1] - origin[1], end[2] - origin[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    values[0] = 0.0;
    values[1] = length;
    for (int i = 0; i < 3; ++i) {
        // Avoids dividing by zero; coincident ends give a zero direction, and
        // wr_line_element_catia turns such a line away by its length.
        values[2 + i] = length > 0.0 ? d[i] / length : 0.0;
        values[5 + i] = origin[i];
    }
}

int wr_line_element_catia(const double p[3], const double q[3], int32_t element[2])
{
    Catia_Element_Ident ident;
    int status = make_element_ident_catia(CATIA_LINES, "*LN ", &ident);
    double* values = status == CATIA_OK ? new_element_values_catia(LINE_VALUES) : nullptr;
    if (status == CATIA_OK && values == nullptr) status = CATIA_IDENT_NO_MEMORY;
    if (status == CATIA_OK) {
        // Must come first, since it supplies the length tested next. The negated comparison there
        // also rejects a NaN length, which a plain test for zero or less would let through.
        prep_line_element_catia(p, q, values);
        // A line of no length has no direction: nothing is written for it.
        if (!(values[1] > 0.0) || !std::isfinite(values[1])) status = CATIA_ELEMENT_TOO_SHORT;
    }
    if (status == CATIA_OK) {
        // Uses the length just computed, before the values are passed on for model conversion.
        // With length 10, a mirrored range [0.5, 0.8] becomes [5, 8].
        scale_view_trims(values[1]);
        model_element_values_catia(values, LINE_VALUES);
        // The callback holds ident and values by reference and may run for more than one copy, so
        // both are freed only after this call returns.
        status =
            write_element_copies_catia(element, [&](Catia_Element_Build* build, bool solid_copy,
                                                    const std::vector<unsigned char>& trim) {
                return build_line_copy(build, ident, values, solid_copy, trim);
            });
    }
    std::free(values);
    free_element_ident_catia(&ident);
    return status;
}
