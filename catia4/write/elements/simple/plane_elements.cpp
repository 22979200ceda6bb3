/*
 * Writes a plane as an ordinary element, a solid copy without identifier, or both, as the writing
 * mode asks. The copies share one set of converted values and one build, which is appended once at
 * the end, so a failure in either copy means that neither is appended. Named planes can also carry
 * an identifier display and the pending view visibility from catia_pending_views. That block is
 * dropped after an ordinary named plane even if writing it failed.
 */
#include "catia4/write/elements/simple/plane_elements.h"

#include <cstring>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "gco/store/surface_records.h"
#include "maths/vecmath.h"

namespace {

constexpr int ENTRY_UNITS = 5;
constexpr int BARE_FLAGS_SHOWN = 0x41;
constexpr int BARE_THICKNESS = 2;
constexpr double UNIT_SQUARED_MIN = 1e-4;
constexpr double CROSS_TOLERANCE = 1e-6;
constexpr int IDENT_TEXT_UNITS = 6;
constexpr int IDENT_TEXT_HALFWORDS[4] = {1, 5, 0x6700, 0x0210};

struct Plane_Copy {
    bool bare = false; // no identifier
    // Borrowed from the caller, and null for the solid copy; it is read just when bare is false.
    const Catia_Element_Ident* ident = nullptr;
};

unsigned char* build_plane_record(Catia_Element_Build* build, const Plane_Copy& copy,
                                  const double* values)
{
    if (copy.bare) {
        unsigned char* record =
            new_part_record_catia(build, 2 + CATIA_PLANE_VALUES + 1, CATIA_RECORD_FLAG_PLAIN, 1);
        if (record != nullptr)
            put_values_subrecord_catia(record, CATIA_RECORD_HEAD_BYTES, 1, CATIA_SUB_VALUES, values,
                                       CATIA_PLANE_VALUES);
        return record;
    }
    const bool ids = catia_write_settings.plane_ids;
    const std::vector<unsigned char>& views = catia_pending_views.visibility;
    // Cut down to whole 8-byte units: 20 pending bytes give 16, and fewer than 8 give no view
    // subrecord at all.
    const int view_bytes = static_cast<int>(views.size()) / 8 * 8;
    // Must add up to what is put below. An 8-byte identifier without the optional parts takes 2 +
    // 1 + 1 + 9 + 1 = 14 units; the identifier display raises that to 20.
    const int units = 2 + copy.ident->length / 8 + 1 + CATIA_PLANE_VALUES + 1 +
                      (ids ? IDENT_TEXT_UNITS : 0) +
                      (view_bytes > 0 ? (view_bytes + CATIA_SUBRECORD_HEADER_BYTES) / 8 : 0);
    const int subrecords = 2 + (ids ? 1 : 0) + (view_bytes > 0 ? 1 : 0);
    unsigned char* record =
        new_part_record_catia(build, units, CATIA_RECORD_FLAG_PLAIN, subrecords);
    if (record == nullptr) return nullptr;
    // Subrecords are numbered as they are put, so the views get 3 or 4 depending on the identifier
    // display.
    int number = 1;
    int at = put_ident_subrecord_catia(record, CATIA_RECORD_HEAD_BYTES, number++, *copy.ident);
    at = put_values_subrecord_catia(record, at, number++, CATIA_SUB_VALUES, values,
                                    CATIA_PLANE_VALUES);
    if (ids) {
        put_subrecord_header(record, at, number++, CATIA_SUB_TEXT, IDENT_TEXT_UNITS);
        int h = at + CATIA_SUBRECORD_HEADER_BYTES;
        for (int v : IDENT_TEXT_HALFWORDS) {
            put_be16_at(record, h, v);
            h += 2;
        }
        // Values are grouped by coordinate, so entries 0, 3 and 6 are the origin, here as already
        // converted for the model.
        for (int c = 0; c < 3; ++c) std::memcpy(record + h + 8 * c, values + 3 * c, 8);
        at += 8 * IDENT_TEXT_UNITS;
    }
    if (view_bytes > 0)
        put_bytes_subrecord_catia(record, at, number, CATIA_SUB_VIEWS, views.data(), view_bytes);
    return record;
}

int add_plane_entry(Catia_Element_Build* build, bool bare)
{
    const Catia_Output_Model& m = catia_output_model;
    Catia_Entry_Frame frame;
    frame.units = ENTRY_UNITS;
    frame.type = CATIA_PART_PLANE;
    frame.layer = m.current_layer;
    if (bare) {
        frame.subtype = CATIA_PLANE_BARE_SUBTYPE;
        frame.flags =
            m.current_pick == 1 || m.current_show == 1 ? BARE_FLAGS_SHOWN : CATIA_FLAG_BASE;
        frame.thickness_code = BARE_THICKNESS;
        return add_part_entry_catia(build, frame, CATIA_LIST_MASTER_WORK_SPACE);
    }
    const Catia_Display_Bytes display = element_display_bytes_catia(false);
    frame.subtype = catia_write_settings.plane_boundary;
    frame.flags = display.flags;
    frame.colour_byte = display.colour;
    frame.thickness_code = catia_write_settings.display_settings.thickness;
    frame.style_code = display_type_byte_catia(catia_write_settings.plane_boundary_type);
    return add_part_entry_catia(build, frame, CATIA_LIST_SET);
}

int build_plane_copy(Catia_Element_Build* build, const Plane_Copy& copy, const double* values)
{
    if (build_plane_record(build, copy, values) == nullptr) return CATIA_RECORD_NO_MEMORY;
    return add_plane_entry(build, copy.bare);
}

} // namespace

void wr_plane_element_catia(const double origin[3], const double u[3], const double v[3],
                            int32_t element[2], int* status)
{
    // Read before anything is written, because element[0] is both request and result. A caller
    // reusing the array for another named plane must first set it back to 0.
    const bool bare = element[0] != 0;
    Catia_Element_Ident ident;
    *status = bare ? CATIA_OK : make_element_ident_catia(CATIA_PLANES, "*PLN", &ident);
    double values[CATIA_PLANE_VALUES];
    // Stored by coordinate, not by vector: origin (1,2,3), u (1,0,0) and v (0,1,0) become 1,1,0,
    // 2,0,1, 3,0,0.
    for (int c = 0; c < 3; ++c) {
        values[3 * c] = origin[c];
        values[3 * c + 1] = u[c];
        values[3 * c + 2] = v[c];
    }
    model_element_values_catia(values, CATIA_PLANE_VALUES);
    Catia_Element_Build build;
    start_element_build_catia(&build);
    const bool ordinary = ordinary_copy_wanted_catia();
    if (*status == CATIA_OK && ordinary)
        *status = build_plane_copy(&build, Plane_Copy{bare, &ident}, values);
    if (*status == CATIA_OK && solid_copy_wanted_catia())
        *status = build_plane_copy(&build, Plane_Copy{true, nullptr}, values);
    if (*status == CATIA_OK) *status = append_element_build_catia(&build);
    if (*status == CATIA_OK) {
        // The ordinary plane, when wanted, was built first and is part 0. Without it the solid
        // copy is part 0, yet its number still goes to element[1].
        int k = 0;
        if (ordinary) element[0] = build.parts[k++].data_address;
        if (k < build.count) element[1] = build.parts[k].data_address;
    }
    // An ordinary plane consumes the pending visibility block.
    if (ordinary && !bare) catia_pending_views.visibility.clear();
    free_element_build_catia(&build);
    free_element_ident_catia(&ident);
}

int wr_plane_from_gco_catia(const GCO_Plane* plane, int32_t element[2])
{
    Vec3 u = plane->uvec;
    Vec3 v = plane->vvec;
    double length;
    // The dot product is the squared length, hence the limit 1e-4 for a length of 1e-2. A shorter
    // vector keeps its length here.
    vec_dot(u, u, &length);
    if (length > UNIT_SQUARED_MIN) vec_normalise(&u);
    vec_dot(v, v, &length);
    if (length > UNIT_SQUARED_MIN) vec_normalise(&v);
    Vec3 n;
    // Crossing the normal with u, in this order, gives the perpendicular on v's side: u (1,0,0)
    // and v (0.6,0.8,0) have normal (0,0,1), and v becomes (0,1,0). The reverse order would flip
    // it.
    if (vec_cross_unit(u, v, &n, CROSS_TOLERANCE) == 0) {
        Vec3 square;
        if (vec_cross_unit(n, u, &square, CROSS_TOLERANCE) == 0) v = square;
    }
    int status = CATIA_OK;
    wr_plane_element_catia(&plane->org.x, &u.x, &v.x, element, &status);
    return status;
}
