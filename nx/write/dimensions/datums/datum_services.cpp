// What the datum creators share to read a dimension's datums and the drawing they lie on: the
// object array's next entry, the smallest of several views, a datum's drawing position or
// parameter, the drawing's own view and the slot of a datum entity.
#include <bit>
#include <cctype>
#include <cmath>
#include <string>

#include "gco/store/records.h"
#include "nx/write/dimensions/datums/created_datums.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// dim_point or picture of a datum without an entity, read as integers: these small values are
// the datum markers (whole entity, ends, origin), never the bits of a drawing position.
constexpr int DWG_POS_MARKER_LOW = -1;
constexpr int DWG_POS_MARKER_HIGH = 2;

bool kwl_debug()
{
    return nx_write_environment.debug;
}

const char* text_or_empty(const char* text)
{
    return text != nullptr ? text : "";
}

bool is_marker(int32_t bits)
{
    return bits >= DWG_POS_MARKER_LOW && bits <= DWG_POS_MARKER_HIGH;
}

float float_of_bits(int32_t bits)
{
    return std::bit_cast<float>(bits);
}

double diagonal_of(const GCO_View& v)
{
    const double dx = v.extents.max_extent.x - v.extents.min_extent.x;
    const double dy = v.extents.max_extent.y - v.extents.min_extent.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The view of a candidate id; null for VIEW_MAP_NONE and any slot that holds no view. The map
// only holds ids of the block, so a non-negative id is a slot of it.
const GCO_View* candidate_view(const GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return nullptr;
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.header->entity_type != GCO_VIEW) return nullptr;
    return static_cast<const GCO_View*>(s.entity);
}

std::string sheet_view_name(const GCO_Drawing& drawing)
{
    std::string name(text_or_empty(drawing.name));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name + NX_SHEET_VIEW_SUFFIX;
}

} // namespace

UF_DRF_object_s* next_datum_object(Created_Datums& c)
{
    if (c.objects == nullptr || c.object_count == nullptr) {
        print_error_message("<DIM_INFO> - Error - No datum object array to fill\n");
        return nullptr;
    }
    const int used = *c.object_count;
    if (used < 0 || used >= CREATED_DATUMS_MAX) {
        print_error_message("<DIM_INFO> - Error - Datum object %d refused, the array holds %d\n",
                            used + 1, CREATED_DATUMS_MAX);
        return nullptr;
    }
    return &c.objects[used];
}

int select_smallest_view(GCO_Data* slots, const int* candidates, int count)
{
    int best = -1;
    double shortest = 0;
    for (int k = 0; candidates != nullptr && k < count; ++k) {
        const GCO_View* v = candidate_view(slots, candidates[k]);
        if (v == nullptr) continue;
        const double d = diagonal_of(*v);
        // Strictly shorter: of equal views the first listed stays.
        if (best < 0 || d < shortest) {
            best = candidates[k];
            shortest = d;
        }
    }
    if (best >= 0 && kwl_debug())
        print_debug_message("<DIAGS> - selected datum view gco id %d, view name '%s'\n", best,
                            text_or_empty(candidate_view(slots, best)->name));
    return best;
}

int datum_dwg_pos_unset(const GCO_Dim2_Datum* datum)
{
    if (datum == nullptr) return 1;
    if (datum->he_id != GCO_ID_NONE) return 0;
    if (is_marker(datum->dim_point) || is_marker(datum->picture)) return 1;
    // Bits of an infinity or a NaN are no position a point could be made at.
    return std::isfinite(float_of_bits(datum->dim_point)) &&
                   std::isfinite(float_of_bits(datum->picture))
               ? 0
               : 1;
}

void datum_dwg_pos(const GCO_Dim2_Datum* datum, double position[2])
{
    if (datum == nullptr) {
        position[0] = position[1] = 0;
        return;
    }
    position[0] = float_of_bits(datum->dim_point);
    position[1] = float_of_bits(datum->picture);
}

double datum_param_from_bits(int dim_point)
{
    return float_of_bits(dim_point);
}

int ask_drawing_view_tag_ug(const GCO_Drawing* drawing, tag_t* view)
{
    if (view == nullptr) return -1;
    *view = NULL_TAG;
    if (drawing == nullptr) return -1;
    const std::string name = sheet_view_name(*drawing);
    const int status = UF_VIEW_ask_tag_of_view_name(name.c_str(), view);
    if (status != 0) {
        print_error_message("Error in getting view tag for drawing view %s\n", name.c_str());
        print_error_message("Error code %d, %s\n", status, nx_fail_text_or_unknown(status).c_str());
        *view = NULL_TAG;
        return status;
    }
    tag_t work = NULL_TAG;
    if (report_uf_failure("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&work)) == 0 &&
        kwl_debug())
        print_write_message("Drawing '%s', tag %d, current work view %d\n",
                            text_or_empty(drawing->name), static_cast<int>(*view),
                            static_cast<int>(work));
    return 0;
}

int find_datum_entity(GCO_Data* slots, int count, const GCO_Dim2_Datum* datum, char* realm)
{
    if (slots == nullptr || datum == nullptr || datum->he_id == GCO_ID_NONE) return -1;
    for (int id = 0; id < count; ++id) {
        const GCO_Data& s = slots[id];
        // A slot without a header or record is a removed entity: no datum lies on it.
        if (s.he_id != datum->he_id || s.header == nullptr || s.entity == nullptr) continue;
        if (realm != nullptr) *realm = s.header->realm;
        if (kwl_debug())
            print_debug_message("<DIM_INFO> - Datum heid '%d is gco id '%d', realm '%c'\n",
                                datum->he_id, id, s.header->realm);
        return id;
    }
    return -1;
}
