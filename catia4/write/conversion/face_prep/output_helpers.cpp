/*
 * Supports the writer with three independent helpers that share no state: an exact conversion of a
 * ruled surface by way of its two generator curves, an attribute lookup turned into a yes or no,
 * and an in-place text trim.
 */
#include "catia4/write/conversion/face_prep/output_helpers.h"

#include <cstdlib>
#include <cstring>

#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/generator_curves.h"
#include "runtime/messages.h"

namespace {

constexpr int GENERATOR_EXACT_MODE = 11;
constexpr int32_t JOIN_START_TO_END = 1; // jdir: start of curve 1 joined to the end of curve 2

} // namespace

int rsurface_to_psurface_catia(const GCO_Rsurface* rs, GCO_Psurface** out)
{
    *out = nullptr;
    if (rs == nullptr || rs->generators == nullptr) return -1;
    GCO_Pcurve *second = nullptr, *first = nullptr;
    if (generator_to_pcurve_exact(rs->generators[1], GENERATOR_EXACT_MODE, &second) != 0) return -1;
    if (generator_to_pcurve_exact(rs->generators[0], GENERATOR_EXACT_MODE, &first) != 0) {
        free_pcurve(&second);
        return -1;
    }
    if (rs->jdir == JOIN_START_TO_END) reverse_pcurve(&first);
    // Both curves go in by address and may come back null, hence the tests before freeing.
    const int code = ruled_psurface_from_pcurves(&first, &second, out);
    if (first != nullptr) free_pcurve(&first);
    if (second != nullptr) free_pcurve(&second);
    if (code == 0 && *out != nullptr) return 0;
    print_error_message("Error in conversion of ruled surface to psurface %d\n", code);
    if (*out != nullptr) free_psurface(out);
    return -1;
}

int has_single_face_skin_attribute(GCO_Data* slots, int id)
{
    int row = -1;
    // find_attribute reports a hit as 0, so the result is inverted here.
    return find_attribute(slots, id, GCO_ATTR_SINGLE_FACE_SKIN_CODE, &row) == 0 ? 1 : 0;
}

void trim_leading_blanks(char* text)
{
    if (text == nullptr) return;
    size_t blanks = 0;
    while (text[blanks] == ' ') ++blanks;
    // Source and target overlap, which memmove permits. The extra byte carries the terminator: two
    // blanks before "AB" move 3 bytes.
    if (blanks > 0) std::memmove(text, text + blanks, std::strlen(text + blanks) + 1);
}
