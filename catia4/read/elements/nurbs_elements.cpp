// NURBS curve and surface elements: poles, weights and knots as stored,
// into a pcurve or psurface of their own slot.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/bspline_curves.h"
#include "catia4/read/elements/bspline_surfaces.h"
#include "catia4/read/elements/curve_segments.h"
#include "catia4/read/elements/free_form_codes.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int IDENT_BUFFER = 257;
constexpr int DUMP_PER_LINE = 8;
constexpr const char* KNOT_FORM =
    "Improved IGES type knot data, extended knotes and cumulated multiple knots";
// The two NURBS sub-records: the description and the parameter range.
enum {
    CURVE_DEGREE_BYTE = 4,
    CURVE_KNOTS_BYTE = 6,
    CURVE_POLES_BYTE = 8,
    CURVE_RATIONAL_BYTE = 14,
    // The poles start here, three doubles each; the multiplicities, the separate knots and then
    // the weights follow without further offsets, so each position depends on the counts before
    // it.
    CURVE_DATA_BYTE = 16
};
enum {
    SURFACE_DEGREE_U_BYTE = 4,
    SURFACE_DEGREE_V_BYTE = 6,
    SURFACE_KNOTS_U_BYTE = 8,
    SURFACE_KNOTS_V_BYTE = 10,
    SURFACE_POLES_U_BYTE = 12,
    SURFACE_POLES_V_BYTE = 14,
    SURFACE_RATIONAL_BYTE = 20,
    SURFACE_DATA_BYTE = 24
};
// From this byte the range holds a start and an end per direction: two doubles for a curve, four
// for a surface.
constexpr int PARAMETER_FIRST_BYTE = 8;

// A sub-record of the element, copied; null with the status.
struct Sub_Copy {
    // Owned by this struct and freed when it goes out of scope, so early returns need no cleanup.
    // Pass it by pointer: a copied struct would free the same block twice.
    unsigned char* data = nullptr;
    int bytes = 0;
    ~Sub_Copy() { std::free(data); }
};

int copy_subrecord(int catia_id, int type, Sub_Copy* s)
{
    if (!valid_catia_id_v4(catia_id)) return V4_BROKEN_LINK;
    int ier = 0;
    // Ids count from 1 and each takes 8 bytes of offset, so id 3 gives offset 16; an id that is
    // not valid must be turned away before this arithmetic.
    s->data = get_subrecord_v4((catia_id - 1) * 8, type, 1, &s->bytes, &ier);
    return s->data ? V4_OK : ier;
}

long long padded(long long bytes)
{
    // Rounds up to a whole 8-byte value: 10 bytes become 16, while 16 stay 16.
    return (bytes + 7) / 8 * 8;
}

// Bytes of a direction's multiplicities and separate knots.
long long knot_bytes(long long knots)
{
    // Multiplicities take two bytes each and are padded before the doubles begin: 5 knots need 16
    // + 40 = 56 bytes.
    return padded(2 * knots) + 8 * knots;
}

// Reads a direction's multiplicities and separate knots at *at.
void take_knots(const unsigned char* data, int count, long long* at, std::vector<int>* mults,
                std::vector<double>* knots)
{
    // Both vectors get the same length, which expand_knots_v4 relies on when it pairs them by
    // index. The caller has already checked that the bytes are there.
    mults->resize(count);
    knots->resize(count);
    for (int i = 0; i < count; ++i) (*mults)[i] = be_int16_v4(data + *at + 2 * i);
    *at += padded(2LL * count);
    for (int i = 0; i < count; ++i) (*knots)[i] = model_double_v4(data + *at + 8 * i);
    *at += 8LL * count;
}

void take_doubles(const unsigned char* data, long long count, long long* at,
                  std::vector<double>* out)
{
    // No length is checked here: the readers compare the whole layout with the sub-record size
    // before the first call. *at then moves on to the next field.
    out->resize(static_cast<size_t>(count));
    for (long long i = 0; i < count; ++i) (*out)[i] = model_double_v4(data + *at + 8 * i);
    *at += 8 * count;
}

void dump_ints(const char* lead, const std::vector<int>& v)
{
    print_debug_message("%s", lead);
    for (size_t i = 0; i < v.size(); ++i) {
        print_debug_message(" %d", v[i]);
        // A line ends after eight numbers or after the last one, so ten numbers give lines of
        // eight and two, and eight give no blank line.
        if ((i + 1) % DUMP_PER_LINE == 0 || i + 1 == v.size()) print_debug_message("\n");
    }
}

void dump_doubles(const std::vector<double>& v, size_t per_line)
{
    for (size_t i = 0; i < v.size(); ++i) {
        print_debug_message("%10f", v[i]);
        if ((i + 1) % per_line == 0 || i + 1 == v.size()) print_debug_message("\n");
    }
}

bool mask_reads(int kind)
{
    // Either bit is enough to have this kind read; with both clear the element is passed over.
    return (entity_mask[kind] & (MASK_BIT_PLAIN | MASK_BIT_BSPLINE)) != 0;
}

// Control points (pole - origin, weight), origin the first pole.
std::vector<double> weighted_points(const std::vector<double>& poles,
                                    const std::vector<double>& weights, double origin[3])
{
    // Needs at least one pole, which the size checks guarantee. Poles (10,0,0) and (13,4,0) with
    // weights 1 and 2 give origin (10,0,0) and points (0,0,0,1) and (3,4,0,2).
    for (int c = 0; c < 3; ++c) origin[c] = poles[c];
    const size_t n = weights.size();
    std::vector<double> points(4 * n);
    for (size_t i = 0; i < n; ++i) {
        // Coordinates are shifted but not multiplied by the weight, which travels beside them as
        // the fourth number.
        for (int c = 0; c < 3; ++c) points[4 * i + c] = poles[3 * i + c] - origin[c];
        points[4 * i + 3] = weights[i];
    }
    return points;
}

// The inner knots of one direction; false when not clamped or not adding up.
bool inner_knots(int degree, int poles, double start, double end, const std::vector<int>& mults,
                 const std::vector<double>& separate, std::vector<double>* out)
{
    std::vector<double> full;
    // A full vector has poles + degree + 1 knots, and the inner one has room for two fewer: degree
    // 3 with 5 poles expands to 9 and leaves 7.
    if (!expand_knots_v4(mults, separate, poles + degree + 1, &full)) return false;
    out->resize(static_cast<size_t>(poles) + degree - 1);
    return make_inner_knots(degree, poles, start, end, full.data(), out->data()) == 0;
}

} // namespace

bool expand_knots_v4(const std::vector<int>& multiplicities, const std::vector<double>& knots,
                     int total, std::vector<double>* out)
{
    long long sum = 0;
    for (int m : multiplicities) {
        // A negative multiplicity would become a huge repeat count in the insert below, and a zero
        // would drop its knot.
        if (m < 1) return false;
        sum += m;
    }
    // The sum is tested before anything is stored, so multiplicities from the file cannot make the
    // vector longer than the degree and poles call for.
    if (sum != total) return false;
    out->clear();
    out->reserve(total);
    for (size_t i = 0; i < knots.size(); ++i) out->insert(out->end(), multiplicities[i], knots[i]);
    return true;
}

// Takes over the record: it ends up in the slot, or is freed here when no header can be made. The
// caller must have room at slot *next and must not free the record afterwards.
int commit_nurbs_slot_v4(int model, int catia_id, int entity_type, int layer, int colour, int show,
                         void* record, const char* kind, int* gco_ids, int* next, GCO_Data* slots)
{
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, entity_type, layer, 'm', 'y',
                                              show == 1 ? 'y' : 'n', 'n');
    // Nothing has been written to the slots, the id table or *next yet, so a failure here leaves
    // them unchanged.
    if (!header) {
        gco_free_routine(entity_type)(&record);
        return -1;
    }
    // The slot's own index serves as its id in the table, the attributes and the log.
    const int id = *next;
    GCO_Data& slot = slots[id];
    slot.entity = record;
    slot.header = header;
    slot.he_id = catia_id;
    slot.tg_id = 0;
    set_gco_id(gco_ids, catia_id, id);
    char ident[IDENT_BUFFER];
    // The tag is added only when an identifier of some length was found.
    if (element_identifier(model, catia_id, ident, IDENT_BUFFER) > 0)
        add_tag_attribute(slots, id, ident);
    // The conversion works in place, so it is given a copy that starts as the colour index and
    // ends as the RGB value.
    int rgb = colour;
    colour_index_to_rgb_v4(model, &rgb);
    add_colour_attribute(slots, id, GCO_COLOUR_SOURCE_RGB, rgb);
    log_processed_entity(model, catia_id, layer, kind, id);
    // Advanced last, once the slot is complete, so that the next element takes the following one.
    ++*next;
    return 0;
}

// ---------------------------------------------------------------- NURBS curves

void read_nurbs_curve_sizes_v4(int catia_id, Nurbs_Curve_Sizes_V4* s, int* ier)
{
    Sub_Copy sub;
    *ier = copy_subrecord(catia_id, V4_SUB_GEOMETRY, &sub);
    if (*ier != V4_OK) return;
    // The fixed fields must be present before they are read; the length of what follows them can
    // be tested only once the counts are known.
    if (sub.bytes < CURVE_DATA_BYTE) {
        *ier = V4_INVALID_VALUES;
        return;
    }
    // These fields are filled even when the status turns out bad, so use them only after checking
    // *ier.
    s->degree = be_int16_v4(sub.data + CURVE_DEGREE_BYTE);
    s->knots = be_int16_v4(sub.data + CURVE_KNOTS_BYTE);
    s->poles = be_int16_v4(sub.data + CURVE_POLES_BYTE);
    s->rational = be_int16_v4(sub.data + CURVE_RATIONAL_BYTE);
    // The counts come from the file: they must describe a curve and fit the sub-record.
    const long long need =
        CURVE_DATA_BYTE + 24LL * s->poles + knot_bytes(s->knots) + 8LL * s->poles;
    // Two separate knots are the least, a start and an end. Degree 3 with 4 poles and 2 knots
    // needs 16 + 96 + 24 + 32 = 168 bytes. Negative pole counts fail the test against the degree.
    if (s->degree < 1 || s->degree > kBsplineMaxDegree || s->poles < s->degree + 1 ||
        s->knots < 2 || need > sub.bytes)
        *ier = V4_INVALID_VALUES;
}

void read_nurbs_curve_data_v4(int catia_id, const Nurbs_Curve_Sizes_V4& s, Nurbs_Curve_Data_V4* d,
                              int* ier)
{
    Sub_Copy sub, range;
    *ier = copy_subrecord(catia_id, V4_SUB_GEOMETRY, &sub);
    if (*ier == V4_OK) *ier = copy_subrecord(catia_id, V4_SUB_LIMITS, &range);
    if (*ier != V4_OK) return;
    // The sub-record is fetched afresh and the sizes come from the caller, so the fit is tested
    // again before any array is read.
    const long long need = CURVE_DATA_BYTE + 24LL * s.poles + knot_bytes(s.knots) + 8LL * s.poles;
    if (need > sub.bytes || range.bytes < PARAMETER_FIRST_BYTE + 16) {
        *ier = V4_INVALID_VALUES;
        return;
    }
    // One running offset passes through the three reads, so their order must stay that of the
    // stored data.
    long long at = CURVE_DATA_BYTE;
    take_doubles(sub.data, 3LL * s.poles, &at, &d->poles);
    take_knots(sub.data, s.knots, &at, &d->multiplicities, &d->knots);
    // Weights are read whatever the rational index says; here that index changes only the text of
    // the dump.
    take_doubles(sub.data, s.poles, &at, &d->weights);
    d->start = model_double_v4(range.data + PARAMETER_FIRST_BYTE);
    d->end = model_double_v4(range.data + PARAMETER_FIRST_BYTE + 8);
}

namespace {

void dump_nurbs_curve(const Nurbs_Curve_Sizes_V4& s, const Nurbs_Curve_Data_V4& d)
{
    print_debug_message(" %s\n", KNOT_FORM);
    print_debug_message(" Number of control points %d\n", s.poles);
    for (int i = 0; i < s.poles; ++i)
        print_debug_message("     pol %d %f %f %f\n", i, d.poles[3 * i], d.poles[3 * i + 1],
                            d.poles[3 * i + 2]);
    print_debug_message(" Rational index %s\n",
                        s.rational == NURBS_RATIONAL ? "Rational" : "Polynomial");
    print_debug_message(" Weights\n");
    dump_doubles(d.weights, DUMP_PER_LINE);
    print_debug_message(" Polynomial degree %d\n", s.degree);
    print_debug_message(" Number of separate knots %d\n", s.knots);
    // Fixed text, not a value taken from the element.
    print_debug_message(" Uniformity index %s\n", "Not PDES-uniform");
    dump_ints(" Multiple knots  ", d.multiplicities);
    print_debug_message(" Single knot vector %d\n", s.knots);
    dump_doubles(d.knots, DUMP_PER_LINE);
    print_debug_message(" Initial parameter %f\n", d.start);
    print_debug_message(" Final parameter %f\n", d.end);
}

} // namespace

int read_nurbs_curve_cat(int model, int catia_id, int, int layer, int colour, int show,
                         int* gco_ids, int* next, GCO_Data* slots)
{
    // A masked-out curve returns 0 as a filled slot does; only *next shows whether a slot was
    // used.
    if (!mask_reads(MASK_CURVE)) return 0;
    Nurbs_Curve_Sizes_V4 s;
    Nurbs_Curve_Data_V4 d;
    int ier = 0;
    read_nurbs_curve_sizes_v4(catia_id, &s, &ier);
    // The sizes must have passed their checks first, since the data read takes its array lengths
    // from them.
    if (ier == V4_OK) read_nurbs_curve_data_v4(catia_id, s, &d, &ier);
    if (ier != V4_OK) return -1;
    // Matches this one level exactly; a higher debug level does not print the dump.
    if (debug_level == V4_DEBUG_BSPLINE_DUMP) dump_nurbs_curve(s, d);
    std::vector<double> knots;
    // Also fails when the multiplicities do not add up to poles + degree + 1, so the message
    // covers that case too.
    if (!inner_knots(s.degree, s.poles, d.start, d.end, d.multiplicities, d.knots, &knots)) {
        print_error_message("Error: Non standard knot sequence found for NURBS curve\n");
        return -1;
    }
    double origin[3];
    const std::vector<double> points = weighted_points(d.poles, d.weights, origin);
    const double extents[2] = {d.start, d.end};
    // Points are relative to the origin passed beside them, so the two must go together.
    GCO_Pcurve* pcurve = create_pcurve(GCO_PCURVE_NURBS, s.degree, s.poles, points.data(),
                                       knots.data(), origin, 1, extents, 0, 1, 0, 0, 0);
    if (!pcurve) return -1;
    if (debug_level == V4_DEBUG_BSPLINE_DUMP) print_pcurve(pcurve);
    // The pcurve belongs to the commit from here on, which frees it on failure, so its result can
    // be returned directly.
    return commit_nurbs_slot_v4(model, catia_id, GCO_PCURVE, layer, colour, show, pcurve,
                                "nurbs curve", gco_ids, next, slots);
}

// ---------------------------------------------------------------- NURBS surfaces

namespace {

long long surface_bytes(const Nurbs_Surface_Sizes_V4& s)
{
    // Multiplied as 64-bit numbers. A 4 by 4 net with 2 separate knots each way needs 24 + 384 +
    // 24 + 24 + 128 = 584 bytes.
    const long long n = static_cast<long long>(s.poles_u) * s.poles_v;
    return SURFACE_DATA_BYTE + 24 * n + knot_bytes(s.knots_u) + knot_bytes(s.knots_v) + 8 * n;
}

bool direction_fits(int degree, int poles, int knots)
{
    // The lower bound of the degree is left to the caller, which reports it with a status of its
    // own. Unlike a curve, a direction also has an upper limit on its poles.
    return degree <= kBsplineMaxDegree && poles >= degree + 1 && poles <= MAX_PCURVE_POLES_V4 &&
           knots >= 2;
}

} // namespace

void read_nurbs_surface_sizes_v4(int catia_id, Nurbs_Surface_Sizes_V4* s, int* ier)
{
    Sub_Copy sub;
    *ier = copy_subrecord(catia_id, V4_SUB_GEOMETRY, &sub);
    if (*ier != V4_OK) return;
    if (sub.bytes < SURFACE_DATA_BYTE) {
        *ier = V4_INVALID_VALUES;
        return;
    }
    const unsigned char* p = sub.data;
    s->degree_u = be_int16_v4(p + SURFACE_DEGREE_U_BYTE);
    s->degree_v = be_int16_v4(p + SURFACE_DEGREE_V_BYTE);
    s->knots_u = be_int16_v4(p + SURFACE_KNOTS_U_BYTE);
    s->knots_v = be_int16_v4(p + SURFACE_KNOTS_V_BYTE);
    s->poles_u = be_int16_v4(p + SURFACE_POLES_U_BYTE);
    s->poles_v = be_int16_v4(p + SURFACE_POLES_V_BYTE);
    s->rational = be_int16_v4(p + SURFACE_RATIONAL_BYTE);
    // A surface without a degree in a direction describes no surface.
    if (s->degree_u < 1 || s->degree_v < 1) {
        *ier = V4_INVALID_DESCRIPTION;
        return;
    }
    // Both directions are tested before the size, because two negative pole counts would multiply
    // to a positive number of poles.
    if (!direction_fits(s->degree_u, s->poles_u, s->knots_u) ||
        !direction_fits(s->degree_v, s->poles_v, s->knots_v) || surface_bytes(*s) > sub.bytes)
        *ier = V4_INVALID_VALUES;
}

void read_nurbs_surface_data_v4(int catia_id, const Nurbs_Surface_Sizes_V4& s,
                                Nurbs_Surface_Data_V4* d, int* ier)
{
    Sub_Copy sub, range;
    *ier = copy_subrecord(catia_id, V4_SUB_GEOMETRY, &sub);
    if (*ier == V4_OK) *ier = copy_subrecord(catia_id, V4_SUB_LIMITS, &range);
    if (*ier != V4_OK) return;
    // Four doubles after the first 8 bytes make 40 bytes the least for the range.
    if (surface_bytes(s) > sub.bytes || range.bytes < PARAMETER_FIRST_BYTE + 32) {
        *ier = V4_INVALID_VALUES;
        return;
    }
    const long long n = static_cast<long long>(s.poles_u) * s.poles_v;
    long long at = SURFACE_DATA_BYTE;
    // The net is stored with V running fastest, and all poles come before the knots of U, the
    // knots of V and the weights.
    take_doubles(sub.data, 3 * n, &at, &d->poles);
    take_knots(sub.data, s.knots_u, &at, &d->multiplicities_u, &d->knots_u);
    take_knots(sub.data, s.knots_v, &at, &d->multiplicities_v, &d->knots_v);
    take_doubles(sub.data, n, &at, &d->weights);
    const unsigned char* r = range.data + PARAMETER_FIRST_BYTE;
    // U comes first, its start and end, then V in the same order.
    d->start_u = model_double_v4(r);
    d->end_u = model_double_v4(r + 8);
    d->start_v = model_double_v4(r + 16);
    d->end_v = model_double_v4(r + 24);
}

namespace {

void dump_direction(const char* d, int degree, int knots, const std::vector<int>& mults,
                    const std::vector<double>& separate, double start, double end)
{
    print_debug_message(" Polynomial degree %s %d\n", d, degree);
    print_debug_message(" Number of separate knots %s %d\n", d, knots);
    // The index 0 and its text are constants, the same for every surface.
    print_debug_message(" Uniformity index %s %d %s\n", d, 0, "Not PDES-uniform");
    const std::string lead = std::string(" Multiple knots ") + d + " ";
    dump_ints(lead.c_str(), mults);
    print_debug_message(" Single knot vector %s %d\n", d, knots);
    dump_doubles(separate, DUMP_PER_LINE);
    print_debug_message(" Initial parameter %s %f\n", d, start);
    print_debug_message(" Final parameter %s %f\n", d, end);
}

void dump_nurbs_surface(const Nurbs_Surface_Sizes_V4& s, const Nurbs_Surface_Data_V4& d)
{
    print_debug_message(" %s\n", KNOT_FORM);
    print_debug_message(" %s\n", KNOT_FORM);
    print_debug_message(" Rational index %s\n",
                        s.rational == NURBS_RATIONAL ? "Rational" : "Polynomial");
    print_debug_message(" Number of control points U %d\n", s.poles_u);
    print_debug_message(" Number of control points V %d\n", s.poles_v);
    const size_t n = d.weights.size();
    // Splits the flat index back into U and V: with 4 poles in V, k = 6 is pole [1,2].
    for (size_t k = 0; k < n; ++k)
        print_debug_message("     pol[%d,%d] %f %f %f\n", static_cast<int>(k) / s.poles_v,
                            static_cast<int>(k) % s.poles_v, d.poles[3 * k], d.poles[3 * k + 1],
                            d.poles[3 * k + 2]);
    print_debug_message(" Weights %d %d \n", s.poles_u, s.poles_v);
    // One line per U row. The line length is used as a divisor, and the size checks have already
    // ruled out zero.
    dump_doubles(d.weights, static_cast<size_t>(s.poles_v));
    dump_direction("U", s.degree_u, s.knots_u, d.multiplicities_u, d.knots_u, d.start_u, d.end_u);
    dump_direction("V", s.degree_v, s.knots_v, d.multiplicities_v, d.knots_v, d.start_v, d.end_v);
}

} // namespace

int read_nurbs_surface_cat(int model, int catia_id, int, int layer, int colour, int show,
                           int* gco_ids, int* next, GCO_Data* slots)
{
    if (!mask_reads(MASK_SURFACE)) return 0;
    Nurbs_Surface_Sizes_V4 s;
    Nurbs_Surface_Data_V4 d;
    int ier = 0;
    read_nurbs_surface_sizes_v4(catia_id, &s, &ier);
    // This status alone gets a message here; the other read failures return -1 without one.
    if (ier == V4_INVALID_DESCRIPTION)
        print_error_message("Error: Invalid mathematical description\n");
    if (ier == V4_OK) read_nurbs_surface_data_v4(catia_id, s, &d, &ier);
    if (ier != V4_OK) return -1;
    if (debug_level == V4_DEBUG_BSPLINE_DUMP) dump_nurbs_surface(s, d);
    std::vector<double> knots_u, knots_v;
    // U is tested before V, so when both are bad only U is reported. Nothing has been created yet,
    // so returning needs no cleanup.
    if (!inner_knots(s.degree_u, s.poles_u, d.start_u, d.end_u, d.multiplicities_u, d.knots_u,
                     &knots_u)) {
        print_error_message("Error: Non standard knot sequence found for U NURB\n");
        return -1;
    }
    if (!inner_knots(s.degree_v, s.poles_v, d.start_v, d.end_v, d.multiplicities_v, d.knots_v,
                     &knots_v)) {
        print_error_message("Error: Non standard knot sequence found for V NURB\n");
        return -1;
    }
    double origin[3];
    const std::vector<double> points = weighted_points(d.poles, d.weights, origin);
    // No separate extents are passed, unlike for the curve: the start and end values have done
    // their work in inner_knots.
    GCO_Psurface* psurface = create_psurface(GCO_PSURFACE_NURBS, s.degree_u, s.degree_v, s.poles_u,
                                             s.poles_v, points.data(), 0.0, knots_u.data(),
                                             knots_v.data(), origin, 0, 0, 1, 0, 0, 0, 0);
    if (!psurface) return -1;
    // Ownership passes to the commit just as for a curve, and *next moves only if it succeeds.
    return commit_nurbs_slot_v4(model, catia_id, GCO_PSURFACE, layer, colour, show, psurface,
                                "nurbs surface", gco_ids, next, slots);
}
