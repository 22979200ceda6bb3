// NX B-surfaces and planes as the records of their slots, in output units.
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/display_props.h"
#include "nx/read/entities/datum_slots.h"
#include "nx/read/entities/datums.h"
#include "nx/read/surface_records.h"
#include "nx/read/wireframe.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The values a pole holds (x·w, y·w, z·w, w), and the type words of the two surfaces.
constexpr int POLE_VALUES = 4;
constexpr const char* BSURFACE_WORD = "bsurface";
constexpr const char* PLANE_WORD = "plane";

// A B-spline direction of order k needs at least k poles: 4 poles of order 4 pass, 3 poles of
// order 4 do not. Zero and negative counts fail as well.
bool direction_fits(int poles, int order)
{
    return poles >= 1 && poles <= NX_READ_BSURF_POLES_MAX && order >= 1 && order <= poles;
}

// What uf5441 fills, sized by uf5464's checked counts.
struct Bsurface_Buffers {
    std::vector<double> knots_u, knots_v, poles;
    // Only the first two values are used: they go to the record builder, cut to int.
    double values[NX_BSURF_EXTRA_VALUES] = {0, 0, 0, 0, 0, 0};
};

// 0, or -1 when memory runs out (reported).
int size_buffers(int pu, int pv, int ou, int ov, Bsurface_Buffers* b)
{
    try {
        // A knot vector has poles + order entries, so 5 poles of order 4 need 9 knots.
        b->knots_u.assign(static_cast<size_t>(pu) + static_cast<size_t>(ou), 0.0);
        b->knots_v.assign(static_cast<size_t>(pv) + static_cast<size_t>(ov), 0.0);
        // A net of 5 x 4 poles takes 80 doubles. Each count is widened before multiplying, so the
        // product is not formed in int.
        b->poles.assign(static_cast<size_t>(pu) * static_cast<size_t>(pv) * POLE_VALUES, 0.0);
    } catch (const std::bad_alloc&) {
        print_error_message("Error - no memory for the B-surface's poles and knots\n");
        return -1;
    }
    return 0;
}

// The weighted positions (not the weights) of every pole multiplied by the factor.
void scale_poles(std::vector<double>* poles, double factor)
{
    if (factor == 1) return;
    // Scaling x·w, y·w and z·w while w stays scales the point itself: (2, 4, 6, 2) is the point
    // (1, 2, 3), and a factor of 10 makes it (20, 40, 60, 2), the point (10, 20, 30).
    for (size_t i = 0; i + POLE_VALUES <= poles->size(); i += POLE_VALUES)
        for (int c = 0; c < 3; ++c) (*poles)[i + c] *= factor;
}

} // namespace

int check_bsurface_counts_ug(int poles_u, int poles_v, int order_u, int order_v)
{
    if (!direction_fits(poles_u, order_u) || !direction_fits(poles_v, order_v)) return -1;
    const long long total = static_cast<long long>(poles_u) * poles_v;
    return total <= NX_READ_BSURF_TOTAL_POLES_MAX ? 0 : -1;
}

// Returns 0 with the new record in the slot, or -1 with the slot's entity unchanged, since it is
// set only after every step has succeeded.
int read_bsurface_ug(tag_t tag, GCO_Data* slot)
{
    if (slot == nullptr) return -1;
    int pu = 0, pv = 0, ou = 0, ov = 0, status = 0;
    uf5464(&tag, &pu, &pv, &ou, &ov, &status);
    if (report_uf_failure("uf5464", status) != 0) return -1;
    // Must precede the sizing: a negative count cast to size_t would ask for a huge buffer.
    if (check_bsurface_counts_ug(pu, pv, ou, ov) != 0) {
        print_error_message("Error - B-surface (tag %d) of %d x %d poles and orders %d, %d cannot "
                            "be read\n",
                            static_cast<int>(tag), pu, pv, ou, ov);
        return -1;
    }
    Bsurface_Buffers b;
    if (size_buffers(pu, pv, ou, ov, &b) != 0) return -1;
    // Gets bare pointers without lengths, so the buffers must already have their full size.
    uf5441(&tag, b.knots_u.data(), b.knots_v.data(), b.poles.data(), b.values, &status);
    if (report_uf_failure("uf5441", status) != 0) return -1;
    scale_poles(&b.poles, nx_length_factor());
    void* record = nullptr;
    if (build_bsurface_record_ug(pu, pv, ou, ov, static_cast<int>(b.values[0]),
                                 static_cast<int>(b.values[1]), b.knots_u.data(), b.knots_v.data(),
                                 b.poles.data(), &record) != 0)
        return -1;
    slot->entity = record;
    return 0;
}

// type_word needs room for at least 9 characters, "bsurface" and its terminator. The type outputs
// are set before the geometry is read, so they stay filled when that read returns -1; go by the
// return value.
int read_surface_ug(tag_t tag, GCO_Data* slot, int* zid_type, char* type_word, int* nx_type)
{
    if (slot == nullptr || zid_type == nullptr || type_word == nullptr || nx_type == nullptr)
        return -1;
    int subtype = 0, layer = 0, take_it = 0, colour = 0, font = 0, width = 0;
    ask_object_display_props_ug(tag, nx_type, &subtype, &layer, &take_it, &colour, &font, &width);
    // An unsupported type leaves with an empty word and a zero zid_type, while nx_type still tells
    // what was found.
    type_word[0] = '\0';
    *zid_type = 0;
    if (*nx_type == UF_bsurf_type) {
        *zid_type = GCO_PSURFACE;
        std::strcpy(type_word, BSURFACE_WORD);
        return read_bsurface_ug(tag, slot);
    }
    if (*nx_type == UF_plane_type) {
        *zid_type = GCO_PLANE;
        std::strcpy(type_word, PLANE_WORD);
        return ask_plane_data_ug(tag, slot);
    }
    print_error_message("Error - unsupported surface type %d\n", *nx_type);
    return -1;
}
