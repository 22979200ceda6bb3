/*
 * Reduces a srev or tcyl to the numbers its encoder takes and returns the encoder's status. Both
 * entry points go through start_swept, which first hands the generator curve to the writer for its
 * type and then takes two points from the axis or directrix. From these wr_srev_element_catia
 * derives a direction, and wr_tcyl_element_catia a unit direction with its limits along it. An
 * unsupported generator, axis or directrix ends the work early with a screen message and CATIA_OK.
 */
#include "catia4/write/elements/surfaces/swept_surfaces.h"

#include <cmath>

#include "catia4/write/elements/wireframe/conic_elements.h"
#include "catia4/write/elements/wireframe/pcurve_elements.h"
#include "catia4/write/elements/wireframe/string_elements.h"
#include "catia4/write/model/writer_codes.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "runtime/messages.h"

namespace {

enum Generator_Type { GENERATOR_CONIC = 2, GENERATOR_STRING = 3, GENERATOR_PCURVE = 6 };
constexpr int SWEPT_NOT_WRITTEN = -1; // the answer of the swept encoders
constexpr double SHORTEST_DIRECTRIX = 1e-4;

// The generator written by its type: 0 with its element number, a writer's
// status, or 1 (nothing written) for a type no writer takes.
enum Generator_Result { GENERATOR_WRITTEN = 0, GENERATOR_UNSUPPORTED = 1 };
// Gives two answers: the return value says whether a writer took the curve, and status how that
// writer fared, so GENERATOR_WRITTEN can come with a failing status. The type tag selects the
// cast, so it must match the object behind curve. A null curve is unsupported whatever its type.
int write_generator(const GCO_Generator* g, int32_t* generator, int* status)
{
    int32_t element[2] = {0, 0};
    *status = CATIA_OK;
    const int type = g != nullptr ? g->curve_type : 0;
    if (g == nullptr || g->curve == nullptr) return GENERATOR_UNSUPPORTED;
    if (type == GENERATOR_CONIC)
        *status = wr_conic_curve_catia(*static_cast<const GCO_Conic*>(g->curve), element);
    else if (type == GENERATOR_STRING)
        *status = wr_string_lines_catia(false, static_cast<const GCO_String*>(g->curve), element);
    else if (type == GENERATOR_PCURVE)
        *status = wr_pcurve_element_catia(static_cast<GCO_Pcurve*>(g->curve), false, element);
    else
        return GENERATOR_UNSUPPORTED;
    *generator = element[0];
    return GENERATOR_WRITTEN;
}

int generator_type(const GCO_Generator* g)
{
    return g != nullptr ? g->curve_type : 0;
}

// One section of exactly two points: its two points.
bool two_point_string(const GCO_String* s, const double** first, const double** second)
{
    // The tests run left to right, so a pointer is checked for null before it is followed. Points
    // lie as x, y, z triples, which puts the second one 3 doubles on.
    if (s == nullptr || s->nsections != 1 || s->sections == nullptr || s->sections[0].npts != 2 ||
        s->sections[0].points == nullptr)
        return false;
    *first = s->sections[0].points;
    *second = s->sections[0].points + 3;
    return true;
}

void counts_of(const GCO_String* s, int* sections, int* points)
{
    *sections = s != nullptr ? s->nsections : 0;
    *points = s != nullptr && s->nsections > 0 && s->sections != nullptr ? s->sections[0].npts : 0;
}

// The generator written and the two points of the axis or directrix; false
// when the surface goes no further: status 0 after the message of what is
// unsupported, or the generator writer's failing status.
enum Swept_Kind { SREV, TCYL };
struct Swept_Start {
    int32_t generator = 0;
    const double* first = nullptr;
    const double* second = nullptr;
};
bool start_swept(Swept_Kind kind, const GCO_Generator* g, const GCO_String* line, Swept_Start* s,
                 int* status)
{
    // The generator goes to its writer before the line is looked at, so an unsuitable axis or
    // directrix is found only after that.
    if (write_generator(g, &s->generator, status) == GENERATOR_UNSUPPORTED) {
        if (kind == SREV)
            print_screen_message("Srev unsupported generator type %d\n", generator_type(g));
        else
            print_screen_message("Tcyl unsupported generator type %d\n", generator_type(g));
        return false;
    }
    if (*status != CATIA_OK) return false;
    // The two pointers lead into the line's own points; nothing is copied, so the line must
    // outlive the Swept_Start.
    if (two_point_string(line, &s->first, &s->second)) return true;
    int sections, points;
    counts_of(line, &sections, &points);
    if (kind == SREV)
        print_screen_message("Srev unsupported axis definition nsegs %d nlocs %d\n", sections,
                             points);
    else
        print_screen_message("Tcyl unsupported directrix definition nsegs %d nlocs %d\n", sections,
                             points);
    return false;
}

// A missing directrix or one of another curve type gives null, which two_point_string rejects; the
// message then shows 0 and 0.
const GCO_String* directrix_string(const GCO_Tcyl* t)
{
    const GCO_Generator* d = t->directrix;
    return d != nullptr && d->curve_type == GENERATOR_STRING
               ? static_cast<const GCO_String*>(d->curve)
               : nullptr;
}

} // namespace

void put_srev_element_catia(int32_t, const double*, const double*, double, double, int32_t*,
                            int* status)
{
    *status = SWEPT_NOT_WRITTEN;
}

void put_tcyl_element_catia(int32_t, const double*, const double*, const double*, double, double,
                            int32_t*, int* status)
{
    *status = SWEPT_NOT_WRITTEN;
}

int wr_srev_element_catia(const GCO_Srev* srev, int32_t* element)
{
    Swept_Start start;
    int status = CATIA_OK;
    *element = 0;
    if (!start_swept(SREV, srev->generator, srev->axis, &start, &status)) return status;
    const double* first = start.first;
    const double direction[3] = {start.second[0] - first[0], start.second[1] - first[1],
                                 start.second[2] - first[2]};
    // Four times atan(1) is pi, so an angle of pi / 2 becomes 90.
    const double to_degrees = 180.0 / (4.0 * std::atan(1.0));
    int32_t swept = 0;
    put_srev_element_catia(start.generator, first, direction, srev->start_angle * to_degrees,
                           srev->end_angle * to_degrees, &swept, &status);
    return status;
}

int wr_tcyl_element_catia(const GCO_Tcyl* tcyl, int32_t* element)
{
    Swept_Start start;
    int status = CATIA_OK;
    *element = 0;
    if (!start_swept(TCYL, tcyl->generator, directrix_string(tcyl), &start, &status)) return status;
    const double *first = start.first, *second = start.second;
    double direction[3] = {second[0] - first[0], second[1] - first[1], second[2] - first[2]};
    const double length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                    direction[2] * direction[2]);
    // Leaves before the division below, which a zero length would spoil.
    if (length < SHORTEST_DIRECTRIX) return SWEPT_NOT_WRITTEN;
    double low = 0.0, high = 0.0;
    for (int a = 0; a < 3; ++a) {
        direction[a] /= length;
        // Projects both points on the unit direction, so high - low equals the length up to
        // rounding. From (1, 0, 0) to (4, 0, 4) the length is 5, the direction (0.6, 0, 0.8), low
        // 0.6 and high 5.6.
        low += direction[a] * first[a];
        high += direction[a] * second[a];
    }
    int32_t swept = 0;
    put_tcyl_element_catia(start.generator, direction, first, second, low, high, &swept, &status);
    return status;
}
