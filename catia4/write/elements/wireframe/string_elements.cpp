/*
 * Turns a string into CATIA elements section by section: two points give a line element, anything
 * else goes through a pcurve to the curve writer. wr_string_lines_catia chooses between the two
 * helpers and stops at the first status that is not CATIA_OK. Both helpers write into the same
 * element pair, so after a string of several sections the caller holds the last result.
 */
#include "catia4/write/elements/wireframe/string_elements.h"

#include <cmath>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/wireframe/pcurve_elements.h"
#include "catia4/write/elements/wireframe/point_line_elements.h"
#include "catia4/write/model/writer_codes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_convert.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int32_t NO_ELEMENT_YET = -3;
constexpr double SHORTEST_LINE = 1e-7; // of the model dimension
constexpr int STRING_DEBUG_LEVEL = 4;

int write_line_section(const GCO_String_Section& section, int32_t element[2])
{
    const double* p = section.points;
    const double d[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The test is negated so that a length that is not a number is refused as well. With a model
    // dimension of 10000 the limit is 0.001.
    if (!(length >= SHORTEST_LINE * catia_output_model.model_dimension)) {
        print_error_message("Error - line length too small - %f\n", length);
        return CATIA_ELEMENT_TOO_SHORT;
    }
    if (debug_level == STRING_DEBUG_LEVEL)
        print_debug_message("DEBUG string data %f %f %f\n", p[0], p[1], p[2]);
    return wr_line_element_catia(p, p + 3, element);
}

int write_curve_section(bool nurbs_allowed, const GCO_String_Section& section, int32_t element[2])
{
    // A string of this section alone: the converter reads the first section.
    GCO_String_Section alone = section;
    GCO_String one{GCO_STRING, 1, &alone};
    GCO_Pcurve* pcurve = nullptr;
    // A conversion that reports success but gives no curve counts as a failure too, so the writer
    // below has a curve to work on.
    if (string_to_pcurve(&one, &pcurve) != 0 || pcurve == nullptr) {
        print_error_message("Error - string section of %d points not written\n", section.npts);
        return CATIA_ELEMENT_TOO_SHORT;
    }
    // The status is kept so that the pcurve, owned here, is freed whether or not the write
    // succeeded.
    const int status = wr_pcurve_element_catia(pcurve, nurbs_allowed, element);
    free_pcurve(&pcurve);
    return status;
}

} // namespace

int wr_string_lines_catia(bool nurbs_allowed, const GCO_String* string, int32_t element[2])
{
    element[0] = NO_ELEMENT_YET;
    if (string == nullptr) return CATIA_ELEMENT_TOO_SHORT;
    int status = CATIA_OK;
    for (int s = 0; s < string->nsections && status == CATIA_OK; ++s) {
        const GCO_String_Section& section = string->sections[s];
        // A two-point section without a point array must not reach the line writer, which reads
        // six doubles at once.
        if (section.npts == 2 && section.points != nullptr)
            status = write_line_section(section, element);
        else
            status = write_curve_section(nurbs_allowed, section, element);
    }
    return status;
}
