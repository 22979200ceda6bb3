/*
 * Writes a conic as two linked elements: a support plane, then a curve whose geometry holds seven
 * values measured in that plane. Slot and bare writers turn a GCO_Conic into
 * Catia_Conic_Parameters, and the records writers derive the values, write the plane, read back
 * its entry address and build the ordinary and solid copies that link to it. The pending view
 * trims are shared state, edited in place, so they must be shifted, brought into range and snapped
 * before the copies are built. The plane's back-reference count is raised last, by the number of
 * copies written.
 */
#include "catia4/write/elements/wireframe/conic_elements.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "catia4/write/elements/wireframe/curve_records.h"
#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/element_parts.h"
#include "catia4/write/elements/wireframe/pcurve_elements.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/record_conversions.h"
#include "runtime/messages.h"

namespace {

const double PI = 4.0 * std::atan(1.0);
constexpr int CONIC_VALUES = 7;
constexpr int PLANE_VALUES = 9;
// Doublewords: two of record head, one of sub-record header and the nine plane values.
constexpr int PLANE_RECORD_UNITS = 12;
constexpr int PLANE_ENTRY_UNITS = 5;
constexpr int PLANE_SUBTYPE = 24;
// Doublewords again: two of record head, one of sub-record header and the seven conic values; a
// trim sub-record comes on top.
constexpr int CONIC_GEOMETRY_UNITS = 10;
constexpr int ARC_SUBTYPE = 3;
constexpr int COUNT_WORD_BYTE = 32; // link word count above the back-reference count
constexpr uint32_t COUNT_LIMIT = 0xFFFF;
constexpr int CONIC_PCURVE_DEGREE = 11;
// In degrees. Without it a start of -1e-9 would floor to turn -1, and an arc from 0 to 90 degrees
// would be written as running from 2 PI to 2.5 PI.
constexpr double ZERO_START_DEGREES = 1e-7;
// The trim limits are in radians. Entries with both ends this close to zero are taken as carrying
// no range and are left alone.
constexpr double TRIM_SHIFTED = 1e-6;
constexpr double TRIM_WHOLE = 1e-5;
constexpr double TRIM_SNAP = 1e-4;
constexpr double EXCHANGED_DEGREES = 90.0;

enum Conic_Kind { ARC, ELLIPSE, PARABOLA, HYPERBOLA };

double to_degrees(double radians)
{
    return radians * 180.0 / PI;
}
double to_radians(double degrees)
{
    return degrees * 2.0 * PI / 360.0;
}

// ---- the seven values and the trims brought into their range

void arc_values(const Catia_Conic_Parameters& c, double* v)
{
    const double start = std::fabs(c.start) < ZERO_START_DEGREES ? 0.0 : c.start;
    // h is the count of whole turns below the start, and floor keeps this right for negative
    // starts too. Start 450, end 540 gives g = 1.25, h = 1 and the range PI/2 to PI. The start
    // lands in one turn from zero, but the end may pass 2 PI: 270 to 450 gives 1.5 PI to 2.5 PI.
    const double g = start / 360.0, h = std::floor(g);
    v[3] = c.hmajor;
    v[5] = 2.0 * PI * (g - h);
    v[6] = 2.0 * PI * (c.end / 360.0 - h);
    // The trims are angles on the same arc, so they lose the same h turns as the range; otherwise
    // they would point outside it. Entries with neither end above zero are passed over.
    for (int k = 0; k < view_trim_entries_catia(); ++k) {
        unsigned char* e = view_trim_entry_catia(k);
        const double s = view_trim_start_catia(e), t = view_trim_end_catia(e);
        if (s > 0.0 || t > 0.0) set_view_trim_range_catia(e, s - 2.0 * PI * h, t - 2.0 * PI * h);
    }
}

// Needs hminor no larger than hmajor, or the root is taken of a negative number; conic_parameters
// exchanges the two for this reason. Half axes 5 and 3 give sqrt(1 - 9/25) = 0.8. The range is
// only converted to radians here, since whole turns were already taken off by conic_parameters.
void ellipse_values(const Catia_Conic_Parameters& c, double* v)
{
    v[0] = std::sqrt(1.0 - (c.hminor * c.hminor) / (c.hmajor * c.hmajor));
    v[3] = c.hmajor;
    v[4] = to_radians(to_degrees(c.theta));
    v[5] = to_radians(c.start);
    v[6] = to_radians(c.end);
    // Trims are cut to the range, not shifted: with a range of 0.5 to 2.0, a trim of 0.2 to 3.0
    // becomes 0.5 to 2.0.
    for (int k = 0; k < view_trim_entries_catia(); ++k) {
        unsigned char* e = view_trim_entry_catia(k);
        const double s = view_trim_start_catia(e), t = view_trim_end_catia(e);
        if (s > 0.0 || t > 0.0)
            set_view_trim_range_catia(e, s < v[5] ? v[5] : s, t > v[6] ? v[6] : t);
    }
}

// The inverse hyperbolic sine written out as a logarithm. It turns the stored angle into the
// hyperbola's own parameter: 45 degrees has tangent 1 and gives ln(1 + sqrt(2)), about 0.8814. The
// angle has to stay inside a quarter turn either side of zero, where the tangent is finite.
double asinh_of_tan(double angle)
{
    const double t = std::tan(angle);
    return std::log(t + std::sqrt(t * t + 1.0));
}

void conic_values(Conic_Kind kind, const Catia_Conic_Parameters& c, double* v)
{
    // Clearing first matters, because the branches set only what differs from zero: the centre
    // stays (0, 0), and an arc keeps eccentricity and theta at zero.
    for (int i = 0; i < CONIC_VALUES; ++i) v[i] = 0.0;
    if (kind == ARC) return arc_values(c, v);
    if (kind == ELLIPSE) return ellipse_values(c, v);
    v[3] = c.hmajor;
    v[4] = to_radians(to_degrees(c.theta));
    if (kind == PARABOLA) {
        v[0] = 1.0;
        // The range is scaled by hmajor, which must not be zero: start 10 with hmajor 4 gives 2.5.
        v[5] = c.start / c.hmajor;
        v[6] = c.end / c.hmajor;
    } else {
        // Half axes 4 and 3 give a ratio of 0.75 and an eccentricity of sqrt(1.5625) = 1.25.
        const double ratio = c.hminor / c.hmajor;
        v[0] = std::sqrt(1.0 + ratio * ratio);
        v[5] = asinh_of_tan(c.start);
        v[6] = asinh_of_tan(c.end);
    }
}

// Trim ends within 1e-4 of the range's ends are put on them.
void snap_view_trims(const double* v)
{
    // Runs after conic_values, because the trims must already be in the same turn as v[5] and v[6]
    // to compare with them.
    for (int k = 0; k < view_trim_entries_catia(); ++k) {
        unsigned char* e = view_trim_entry_catia(k);
        double s = view_trim_start_catia(e), t = view_trim_end_catia(e);
        // Empty or reversed entries, and those with both ends near zero, are not real ranges;
        // snapping one could turn it into a trim nobody set.
        if (!(s < t) || (std::fabs(s) < TRIM_WHOLE && std::fabs(t) < TRIM_WHOLE)) continue;
        // With a range of 0 to 1.570796, a trim of 0.00005 to 1.57075 becomes the full range
        // exactly, so no sliver is left at either end.
        if (std::fabs(s - v[5]) < TRIM_SNAP) s = v[5];
        if (std::fabs(t - v[6]) < TRIM_SNAP) t = v[6];
        set_view_trim_range_catia(e, s, t);
    }
}

} // namespace

// ---------------------------------------------------------------- support plane

void conic_plane_values_catia(const GCO_Conic& conic, double plane[9])
{
    // The matrix is read as nine consecutive doubles, row after row, so o[3 * i + j] is row i,
    // column j.
    const double* o = &conic.orient.m[0][0];
    const double vertex[3] = {conic.vertex.x, conic.vertex.y, conic.vertex.z};
    for (int i = 0; i < 3; ++i) {
        // Row i of orient times the vertex. For a quarter turn about Z with rows (0, -1, 0), (1,
        // 0, 0), (0, 0, 1) and vertex (2, 0, 5), the centre is (0, 2, 5) and the nine values are
        // 0, 0, -1, 2, 1, 0, 5, 0, 0.
        plane[3 * i] = o[3 * i] * vertex[0] + o[3 * i + 1] * vertex[1] + o[3 * i + 2] * vertex[2];
        plane[3 * i + 1] = o[3 * i];     // X, the first column
        plane[3 * i + 2] = o[3 * i + 1]; // Y, the second
    }
}

int wr_conic_plane_catia(const double plane[9], int32_t* plane_element)
{
    // The caller's plane is const, so model_element_values_catia is given a local copy to work on.
    double values[PLANE_VALUES];
    for (int i = 0; i < PLANE_VALUES; ++i) values[i] = plane[i];
    model_element_values_catia(values, PLANE_VALUES);
    Catia_Element_Build build;
    start_element_build_catia(&build);
    unsigned char* record =
        new_part_record_catia(&build, PLANE_RECORD_UNITS, CATIA_RECORD_FLAG_PLAIN, 1);
    if (record == nullptr) return CATIA_PLANE_RECORD_BASE + CATIA_RECORD_NO_MEMORY;
    put_values_subrecord_catia(record, CATIA_RECORD_HEAD_BYTES, 1, CATIA_SUB_VALUES, values,
                               PLANE_VALUES);
    Catia_Entry_Frame frame;
    frame.units = PLANE_ENTRY_UNITS;
    frame.type = CATIA_PART_PLANE;
    frame.subtype = PLANE_SUBTYPE;
    frame.layer = catia_output_model.current_layer;
    frame.flags = CATIA_FLAG_BASE; // neither shown nor pickable
    frame.colour_byte = 0;
    frame.thickness_code = CATIA_GEOMETRY_THICKNESS;
    // Each step below runs only while status is still CATIA_OK, so the first failure is the one
    // reported, and its base tells which step it was: 2000 and up for the entry or its list, 3000
    // for T3, 4000 for T5.
    int status = add_part_entry_catia(&build, frame, CATIA_LIST_MASTER_WORK_SPACE);
    if (status != CATIA_OK) status += CATIA_PLANE_ENTRY_BASE;
    // Taken after the entry is added, and used only until the build is freed below.
    const Catia_Element_Part& part = build.parts[0];
    if (status == CATIA_OK &&
        put_long_record_catia(catia_stream(CATIA_T3), part.record) != CATIA_OK)
        status = CATIA_PLANE_T3_BASE + CATIA_APPEND_FAILED;
    if (status == CATIA_OK &&
        put_short_record_catia(catia_stream(CATIA_T5), part.entry) != CATIA_OK)
        status = CATIA_PLANE_T5_BASE + CATIA_APPEND_FAILED;
    if (status == CATIA_OK) {
        // The address list is touched only once both the record and the entry are in their
        // streams, so it does not name an entry that failed to be appended.
        const int listed = add_element_address_catia(part.row, part.entry_address);
        if (listed != CATIA_OK) status = CATIA_PLANE_ENTRY_BASE + listed;
    }
    if (status == CATIA_OK) *plane_element = part.data_address;
    free_element_build_catia(&build);
    return status;
}

// ---------------------------------------------------------------- records

namespace {

unsigned char* build_conic_geometry(Catia_Element_Build* build, const double* values,
                                    bool solid_copy, const std::vector<unsigned char>& trim)
{
    const int trim_bytes = static_cast<int>(trim.size());
    // The division drops any remainder, so the trim bytes plus the header must make whole
    // doublewords, or the record would be too short for them.
    const int units = CONIC_GEOMETRY_UNITS +
                      (trim_bytes > 0 ? (trim_bytes + CATIA_SUBRECORD_HEADER_BYTES) / 8 : 0);
    // The sub-record count given here has to agree with what is put below: two when there are
    // trims, otherwise one.
    unsigned char* record = new_part_record_catia(
        build, units, solid_copy ? CATIA_RECORD_GEOMETRY : CATIA_RECORD_MARKED,
        trim_bytes > 0 ? 2 : 1);
    if (record == nullptr) return nullptr;
    // The returned offset is the first byte after the values, which is where the trims sub-record
    // starts.
    const int at = put_values_subrecord_catia(record, CATIA_RECORD_HEAD_BYTES, 1, CATIA_SUB_VALUES,
                                              values, CONIC_VALUES);
    if (trim_bytes > 0)
        put_bytes_subrecord_catia(record, at, 2, CATIA_SUB_VIEWS, trim.data(), trim_bytes);
    return record;
}

// Arcs, parabolas and hyperbolas show their geometry entries as any curve;
// an ellipse's carries the element's own display bytes (never hidden).
Catia_Display_Bytes conic_geometry_display(Conic_Kind kind, bool solid_copy)
{
    if (kind != ELLIPSE) return geometry_display_bytes_catia(solid_copy);
    return solid_copy ? solid_copy_display_bytes_catia() : element_display_bytes_catia(false);
}

// Borrowed pointers shared by both copies. write_conic_records owns the identifier and the values
// and frees them after the last copy is built.
struct Conic_Copy_Data {
    Conic_Kind kind;
    const Catia_Element_Ident* ident;
    const double* values;
    int32_t plane_entry;
};

int build_conic_copy(Catia_Element_Build* build, const Conic_Copy_Data& d, bool solid_copy,
                     const std::vector<unsigned char>& trim)
{
    Catia_Geometry_Entry geometry;
    geometry.type = CATIA_PART_CONIC_GEOMETRY;
    geometry.subtype = d.kind == ARC ? ARC_SUBTYPE : 0;
    // Every copy links to the same plane entry, which is why the plane's count rises by the number
    // of copies and not by one.
    geometry.support_plane = d.plane_entry;
    geometry.display = conic_geometry_display(d.kind, solid_copy);
    // The geometry record is passed as a callable, so build_two_part_copy_catia decides when it
    // joins the build.
    return build_two_part_copy_catia(
        build, CATIA_PART_CURVE, *d.ident, catia_write_settings.display_settings.curve_type,
        solid_copy, [&] { return build_conic_geometry(build, d.values, solid_copy, trim); },
        geometry);
}

// Prepare: identifier and values; then the support plane and its link.
int prepare_conic(Conic_Kind kind, const Catia_Conic_Parameters& c, Catia_Element_Ident* ident,
                  double** values, Catia_Plane_Link* link)
{
    int status = make_element_ident_catia(CATIA_CURVES, "*CRV", ident);
    if (status != CATIA_OK) return status;
    *values = new_element_values_catia(CONIC_VALUES);
    // On this and later failures nothing is freed here; the caller releases the values and the
    // identifier on every path.
    if (*values == nullptr) return CATIA_IDENT_NO_MEMORY;
    conic_values(kind, c, *values);
    snap_view_trims(*values);
    int32_t plane = 0;
    // The plane goes out before the curve because the curve's geometry entry needs the address of
    // the plane's entry, known only once it is written.
    status = wr_conic_plane_catia(c.plane, &plane);
    if (status == CATIA_OK) status = read_conic_plane_link_catia(plane, link);
    // Comes after the snapping, which compares the trims with the values as ordinary doubles.
    if (status == CATIA_OK) model_element_values_catia(*values, CONIC_VALUES);
    return status;
}

int write_conic_records(Conic_Kind kind, const Catia_Conic_Parameters& c, int32_t element[2])
{
    Catia_Element_Ident ident;
    double* values = nullptr;
    Catia_Plane_Link link;
    int status = prepare_conic(kind, c, &ident, &values, &link);
    // Zero, one or two, matching the copies the solid-writing mode asks for. Room in the count is
    // tested before the first copy is written, so a full count stops the curve instead of leaving
    // links the plane does not count.
    const int copies = (ordinary_copy_wanted_catia() ? 1 : 0) + (solid_copy_wanted_catia() ? 1 : 0);
    if (status == CATIA_OK && !conic_plane_count_has_room_catia(link, copies))
        status = CATIA_PLANE_COUNT_UNWRITTEN;
    const Conic_Copy_Data data{kind, &ident, values, link.entry};
    if (status == CATIA_OK)
        status =
            write_element_copies_catia(element, [&](Catia_Element_Build* build, bool solid_copy,
                                                    const std::vector<unsigned char>& trim) {
                return build_conic_copy(build, data, solid_copy, trim);
            });
    // Raised only when the copies succeeded, so a failed curve adds no references.
    if (status == CATIA_OK) status = add_conic_plane_references_catia(link, copies);
    std::free(values);
    free_element_ident_catia(&ident);
    return status;
}

} // namespace

int read_conic_plane_link_catia(int32_t plane_element, Catia_Plane_Link* link)
{
    uint32_t word0 = 0;
    if (read_host_word_catia(catia_stream(CATIA_T3), catia_stream_path(CATIA_T3),
                             catia_word_address(plane_element, 0), &word0) != 0)
        return CATIA_PLANE_ADDRESS_UNREAD;
    // The low 24 bits of word 0 are the entry's address and the top byte is masked off: 0x05001234
    // gives 0x001234.
    link->entry = static_cast<int32_t>(word0 & 0xFFFFFFu);
    link->count_word_address = catia_word_address(link->entry, COUNT_WORD_BYTE);
    if (read_host_word_catia(catia_stream(CATIA_T5), catia_stream_path(CATIA_T5),
                             link->count_word_address, &link->count_word) != 0)
        return CATIA_PLANE_COUNT_UNREAD;
    return CATIA_OK;
}

bool conic_plane_count_has_room_catia(const Catia_Plane_Link& link, int added)
{
    // Only the low halfword is counted: 0x0001FFFE has room for one more reference, but two would
    // make 0x10000 and are refused.
    return (link.count_word & COUNT_LIMIT) + static_cast<uint32_t>(added) <= COUNT_LIMIT;
}

int add_conic_plane_references_catia(const Catia_Plane_Link& link, int added)
{
    // The count grows in its own halfword: a carry must never reach the link
    // word count above it, so a full count is refused.
    if (!conic_plane_count_has_room_catia(link, added)) return CATIA_PLANE_COUNT_UNWRITTEN;
    // Count word 0x00020003 with two added becomes 0x00020005. The link itself is const and keeps
    // the old word, so adding again needs a fresh read_conic_plane_link_catia, or the same total
    // is written twice.
    const uint32_t count = (link.count_word & COUNT_LIMIT) + static_cast<uint32_t>(added);
    const uint32_t word = (link.count_word & ~COUNT_LIMIT) | count;
    if (write_host_word_catia(catia_stream(CATIA_T5), catia_stream_path(CATIA_T5),
                              link.count_word_address, word) != 0)
        return CATIA_PLANE_COUNT_UNWRITTEN;
    return CATIA_OK;
}

int wr_arc_records_catia(const Catia_Conic_Parameters& c, int32_t element[2])
{
    return write_conic_records(ARC, c, element);
}
int wr_ellipse_records_catia(const Catia_Conic_Parameters& c, int32_t element[2])
{
    return write_conic_records(ELLIPSE, c, element);
}
int wr_parabola_records_catia(const Catia_Conic_Parameters& c, int32_t element[2])
{
    return write_conic_records(PARABOLA, c, element);
}
int wr_hyperbola_records_catia(const Catia_Conic_Parameters& c, int32_t element[2])
{
    return write_conic_records(HYPERBOLA, c, element);
}

// ---------------------------------------------------------------- slot and bare writers

namespace {

// The parameters of a conic; *turns the whole turns taken off an arc's or
// ellipse's range.
Catia_Conic_Parameters conic_parameters(const GCO_Conic& conic, int* turns)
{
    Catia_Conic_Parameters c;
    conic_plane_values_catia(conic, c.plane);
    c.hmajor = conic.hmajor;
    c.hminor = conic.hminor;
    c.theta = conic.theta;
    c.start = conic.start_angle;
    c.end = conic.end_angle;
    *turns = 0;
    // Parabolas and hyperbolas keep their stored range; turns and degrees apply only to the two
    // closed kinds.
    if (conic.type != 'a' && conic.type != 'e') return c;
    const double s = conic.start_angle, turn = 2.0 * PI;
    // Rounds down for negative starts while staying at zero for a start a hair below it. A start
    // of -PI/2 gives -1.24999999, cut to -1, so it becomes 270 degrees; exactly -2 PI also gives
    // -1 and becomes 0, where subtracting a full 1.0 would give -2 and 360.
    int k = 0;
    if (s > turn)
        k = static_cast<int>(s / turn);
    else if (s < 0.0)
        k = static_cast<int>(s / turn - 0.99999999);
    // Both ends lose the same turns, so the swept angle is kept: 450 to 540 with k = 1 becomes 90
    // to 180.
    c.start = to_degrees(conic.start_angle) - 360.0 * k;
    c.end = to_degrees(conic.end_angle) - 360.0 * k;
    *turns = k;
    if (conic.type == 'e' && conic.hminor > conic.hmajor) {
        // The major axis becomes the frame's second axis: with the range
        // turned on by a quarter, the axis angle turns back by one, or the
        // ellipse written would be the original turned through 90 degrees.
        c.hmajor = conic.hminor;
        // Both axes are read from the untouched conic, so the exchange needs no temporary. Half
        // axes 3 and 5 with theta 0 and range 0 to 90 become 5 and 3, theta -PI/2, range 90 to
        // 180.
        c.hminor = conic.hmajor;
        c.start += EXCHANGED_DEGREES;
        c.end += EXCHANGED_DEGREES;
        c.theta -= PI / 2.0;
    }
    return c;
}

void shift_view_trims(int turns)
{
    if (turns == 0) return;
    const double shift = 2.0 * PI * turns;
    for (int k = 0; k < view_trim_entries_catia(); ++k) {
        unsigned char* e = view_trim_entry_catia(k);
        const double s = view_trim_start_catia(e), t = view_trim_end_catia(e);
        if (std::fabs(s) > TRIM_SHIFTED || std::fabs(t) > TRIM_SHIFTED)
            set_view_trim_range_catia(e, s - shift, t - shift);
    }
}

struct Conic_Writer {
    char type;
    int (*records)(const Catia_Conic_Parameters&, int32_t*);
    const char* noshow_warning;
};
const Conic_Writer conic_writers[] = {
    {'a', wr_arc_records_catia, "Warning failed to noshow arc\n"},
    {'e', wr_ellipse_records_catia, "Warning failed to noshow ellipse\n"},
    {'p', wr_parabola_records_catia, "Warning failed to noshow parabola\n"},
    {'h', wr_hyperbola_records_catia, "Warning failed to noshow hyperbola\n"},
};

// Gives null for a letter outside the table. Both callers dereference the result unchecked, so
// they may pass only the four letters listed.
const Conic_Writer* writer_of(char type)
{
    for (const Conic_Writer& w : conic_writers)
        if (w.type == type) return &w;
    return nullptr;
}

// A slot's conic written by the writer of `type` (the slot writers name
// theirs; a conic of another letter in the slot is written as its own).
int write_conic_slot(char type, GCO_Data* slot, int32_t element[2])
{
    if (slot == nullptr || slot->entity == nullptr || slot->header == nullptr)
        return CATIA_CONIC_NOT_CONVERTED;
    const GCO_Conic& conic = *static_cast<const GCO_Conic*>(slot->entity);
    const Conic_Writer& writer = *writer_of(type);
    int turns = 0;
    const Catia_Conic_Parameters c = conic_parameters(conic, &turns);
    // Must come before the records writer, which fits the trims to the range already freed of its
    // turns.
    shift_view_trims(turns);
    int status = CATIA_OK;
    // Set ahead of the records because the plane's entry takes its layer from the output model's
    // current layer.
    set_layer_catia(slot->header->layer_number, &status);
    if (status != CATIA_OK) return status;
    status = writer.records(c, element);
    if (status != CATIA_OK || slot->header->visible != 'n') return status;
    // Only the ordinary copy is hidden. If that fails the element is already written, yet the
    // failing status is still returned.
    put_show_flag_catia(element[0], 0, &status);
    if (status != CATIA_OK) print_warn_message("%s", writer.noshow_warning);
    return status;
}

int write_conic_bare(char type, const GCO_Conic& conic, int32_t element[2])
{
    int turns = 0;
    return writer_of(type)->records(conic_parameters(conic, &turns), element);
}

} // namespace

int wr_arc_element_catia(GCO_Data* slot, int32_t element[2])
{
    return write_conic_slot('a', slot, element);
}
int wr_ellipse_element_catia(GCO_Data* slot, int32_t element[2])
{
    return write_conic_slot('e', slot, element);
}
int wr_parabola_element_catia(GCO_Data* slot, int32_t element[2])
{
    return write_conic_slot('p', slot, element);
}
int wr_hyperbola_element_catia(GCO_Data* slot, int32_t element[2])
{
    return write_conic_slot('h', slot, element);
}

int wr_arc_curve_catia(const GCO_Conic& conic, int32_t element[2])
{
    const int status = write_conic_bare('a', conic, element);
    if (status != CATIA_OK) std::printf("circle error %d\n", status);
    return status;
}
int wr_ellipse_curve_catia(const GCO_Conic& conic, int32_t element[2])
{
    return write_conic_bare('e', conic, element);
}
int wr_parabola_curve_catia(const GCO_Conic& conic, int32_t element[2])
{
    return write_conic_bare('p', conic, element);
}
int wr_hyperbola_curve_catia(const GCO_Conic& conic, int32_t element[2])
{
    return write_conic_bare('h', conic, element);
}

int wr_conic_curve_catia(const GCO_Conic& conic, int32_t element[2])
{
    // A coordinate equal to the limit is still accepted; only one beyond it in either direction
    // sends the conic to the pcurve writer.
    const double limit = catia_output_model.model_dimension;
    if (std::fabs(conic.vertex.x) > limit || std::fabs(conic.vertex.y) > limit ||
        std::fabs(conic.vertex.z) > limit) {
        print_warn_message("Warn: Found conic on invalid plane converting to pcurve\n");
        GCO_Pcurve* pcurve = nullptr;
        if (conic_to_pcurve(&conic, CONIC_PCURVE_DEGREE, &pcurve) != 0 || pcurve == nullptr) {
            print_error_message("Error failed to convert conic to pcurve\n");
            return CATIA_CONIC_NOT_CONVERTED;
        }
        // The pcurve belongs to this function, so the status is held until it has been freed.
        const int status = wr_pcurve_element_catia(pcurve, false, element);
        free_pcurve(&pcurve);
        return status;
    }
    switch (conic.type) {
    case 'a': return wr_arc_curve_catia(conic, element);
    case 'e': return wr_ellipse_curve_catia(conic, element);
    case 'p': return wr_parabola_curve_catia(conic, element);
    case 'h': return wr_hyperbola_curve_catia(conic, element);
    default:
        // Not written, and not counted as an error: the caller goes on.
        print_warn_message("Warn: conic of unknown type %d not written\n", conic.type);
        return CATIA_OK;
    }
}
