/*
 * Four independent helpers that share no state: one turns a ruled surface into a psurface, the
 * others look up an attribute, list the fonts of a kind and strip leading blanks. Allocated
 * results pass to the caller, and both the conversion and the font list null their outputs before
 * anything can fail.
 */
#include "catia4/write/conversion/output_helpers.h"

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
    // Reversing curve 1 makes both curves run the same way, so the start-to-end join becomes end
    // to end.
    if (rs->jdir == JOIN_START_TO_END) reverse_pcurve(&first);
    const int code = ruled_psurface_from_pcurves(&first, &second, out);
    if (first != nullptr) free_pcurve(&first);
    if (second != nullptr) free_pcurve(&second);
    // A zero code with no surface counts as failure too, and the message then shows 0.
    if (code == 0 && *out != nullptr) return 0;
    print_error_message("Error in conversion of ruled surface to psurface %d\n", code);
    if (*out != nullptr) free_psurface(out);
    return -1;
}

int has_single_face_skin_attribute(GCO_Data* slots, int id)
{
    int row = -1;
    return find_attribute(slots, id, GCO_ATTR_SINGLE_FACE_SKIN_CODE, &row) == 0 ? 1 : 0;
}

int list_fonts_of_kind_catia(int kind, int** numbers, char*** names)
{
    *numbers = nullptr;
    *names = nullptr;
    if (catia_font_table == nullptr) return -1;
    int count = 0;
    for (const Catia_Font_Entry* e = catia_font_table; e->number != CATIA_FONT_TABLE_END; ++e)
        if (e->kind == kind) ++count;
    if (count == 0) return 0;
    int* nums = static_cast<int*>(std::malloc(sizeof(int) * count));
    char** texts = static_cast<char**>(std::malloc(sizeof(char*) * count));
    if (nums == nullptr || texts == nullptr) {
        std::free(nums);
        std::free(texts);
        return 0;
    }
    int kept = 0;
    for (const Catia_Font_Entry* e = catia_font_table; e->number != CATIA_FONT_TABLE_END; ++e) {
        if (e->kind != kind) continue;
        // A name that fills its field may have no terminator, so the length is bounded by the
        // field and the terminator is added to the copy.
        const size_t length = strnlen(e->name, sizeof e->name);
        char* copy = static_cast<char*>(std::malloc(length + 1));
        // A skipped name leaves no gap, since kept advances only after a copy; the result can then
        // be shorter than count.
        if (copy == nullptr) continue;
        std::memcpy(copy, e->name, length);
        copy[length] = '\0';
        nums[kept] = e->number;
        texts[kept++] = copy;
    }
    if (kept == 0) {
        std::free(nums);
        std::free(texts);
        return 0;
    }
    *numbers = nums;
    *names = texts;
    return kept;
}

void trim_leading_blanks(char* text)
{
    if (text == nullptr) return;
    size_t blanks = 0;
    while (text[blanks] == ' ') ++blanks;
    // The ranges can overlap, hence memmove; for two blanks before AB it moves three bytes,
    // terminator included.
    if (blanks > 0) std::memmove(text, text + blanks, std::strlen(text + blanks) + 1);
}
