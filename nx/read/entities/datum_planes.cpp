// Datum planes as planes, with four border lines when PMI is read rendered and borders are asked.
#include <climits>
#include <cstdio>
#include <optional>
#include <string>

#include "addin/options/addin_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/display_props.h"
#include "nx/read/entities/datum_slots.h"
#include "nx/read/entities/datums.h"
#include "nx/read/reader_environment.h"
#include "nx/read/surface_records.h"
#include "nx/read/wireframe.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// One datum plane read: where its slots go and what its lines take from it.
struct Plane_Read {
    tag_t tag = NULL_TAG;
    GCO_Data* slots = nullptr;
    int* count = nullptr;
    int capacity = INT_MAX;
    const NXOpen::DatumPlane* plane = nullptr;
    int layer = 0;
    char visible = 'y';
    bool plane_made = false;
};

// Whether the plane is skipped as part of another feature's axis system (with its debug lines).
bool subordinate_plane(tag_t tag)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    get_object_name_ug(&tag, &length, name);
    Datum_Feature f;
    if (ask_datum_feature(tag, &f) != 0 || f.feature == NULL_TAG) return false;
    print_debug_message(
        "INFO : Datum Plane (Type %s) Tag %d has name '%s' and feature tag %d '%s'\n",
        f.type.c_str(), static_cast<int>(tag), name, static_cast<int>(f.feature), f.name.c_str());
    if (f.type.find("DATUM_PLANE") != std::string::npos ||
        addin_options.view.create_datum_plane_border)
        return false;
    print_debug_message("INFO : Datum plane is subordinate to other axis system\n");
    return true;
}

// The plane record and header in the next free slot: 0, or -1 (nothing added).
int store_plane(Plane_Read* r)
{
    const NXOpen::DatumPlane& p = *r->plane;
    r->layer = p.Layer();
    const NXOpen::Vector3d n = p.Normal();
    const NXOpen::Point3d o = p.Origin();
    if (p.IsBlanked()) r->visible = 'n';
    double origin[3] = {o.X, o.Y, o.Z};
    const double normal[3] = {n.X, n.Y, n.Z};
    scale_datum_point(origin, nx_length_factor());
    if (*r->count >= r->capacity) return -1;
    GCO_Data& slot = r->slots[*r->count];
    if (build_plane_record_ug(origin, normal, &slot.entity) != 0) return -1;
    if (give_datum_header(&slot, GCO_PLANE, r->layer, r->visible) != 0) return -1;
    ++*r->count;
    r->plane_made = true;
    return 0;
}

// Border line k (1..4) from a to b: 0, or -1 when it cannot be made (nothing added).
int store_border_line(Plane_Read* r, int k, const double a[3], const double b[3], int rgb,
                      const std::optional<std::string>& colour_name)
{
    if (*r->count >= r->capacity) return -1;
    const int id = *r->count;
    GCO_Data& slot = r->slots[id];
    if (dr_ug_line(a, b, &slot.entity) != 0) return -1;
    if (give_datum_header(&slot, GCO_STRING, r->layer, r->visible) != 0) return -1;
    slot.he_id = static_cast<int32_t>(r->tag);
    ++*r->count;
    if (rgb >= 0) {
        add_colour_attribute_k_u(r->slots, id, GCO_COLOUR_SOURCE_RGB, rgb, 'k');
        if (colour_name) add_material_name_attribute(r->slots, id, colour_name->c_str(), 0);
    }
    char name[64];
    std::snprintf(name, sizeof name, NX_READ_BORDER_LINE_TAG, static_cast<int>(r->tag), k);
    add_tag_attribute(r->slots, id, name);
    return 0;
}

// The four lines round the plane's corners: 0 when all four were made, else -1 (reported).
int store_border(Plane_Read* r)
{
    NXOpen::Point3d c[NX_READ_DATUM_PLANE_BORDER_LINES];
    r->plane->GetCornerPoints(&c[0], &c[1], &c[2], &c[3]);
    const double factor = nx_length_factor();
    double corner[NX_READ_DATUM_PLANE_BORDER_LINES][3];
    for (int i = 0; i < NX_READ_DATUM_PLANE_BORDER_LINES; ++i) {
        corner[i][0] = c[i].X;
        corner[i][1] = c[i].Y;
        corner[i][2] = c[i].Z;
        scale_datum_point(corner[i], factor);
    }
    const int colour = r->plane->Color();
    const int rgb = ug_colour_to_rgb(colour);
    const std::optional<std::string> colour_name =
        rgb >= 0 ? ask_colour_name_ug(colour) : std::nullopt;
    for (int k = 0; k < NX_READ_DATUM_PLANE_BORDER_LINES; ++k) {
        const double* to = corner[(k + 1) % NX_READ_DATUM_PLANE_BORDER_LINES];
        if (store_border_line(r, k + 1, corner[k], to, rgb, colour_name) != 0) {
            print_error_message("Error creating line %d for datum plane cornerpoints\n", k + 1);
            return -1;
        }
    }
    return 0;
}

// The steps that may throw. The answer, and whether the end trace is written.
int read_datum_plane(Plane_Read* r, bool* end_trace)
{
    if (subordinate_plane(r->tag)) return 0;
    r->plane = dynamic_cast<NXOpen::DatumPlane*>(NXOpen::NXObjectManager::Get(r->tag));
    if (r->plane == nullptr || store_plane(r) != 0) {
        print_error_message("Error : reading datum plane (tag %d)\n", static_cast<int>(r->tag));
        return -1;
    }
    if (!(addin_options.view.read_pmi == PMI_READ_RENDERED &&
          addin_options.view.create_datum_plane_border)) {
        // The plane alone: it names its NX object. With borders the lines do, and the plane's
        // he_id stays as the empty slot had it.
        r->slots[*r->count - 1].he_id = static_cast<int32_t>(r->tag);
        *end_trace = false;
        return 0;
    }
    if (store_border(r) == 0) print_debug_message("\n");
    return 0;
}

} // namespace

int read_datum_plane_ug(tag_t tag, int, GCO_Data* slots, int* count)
{
    return get_datum_plane_data(tag, slots, count);
}

int get_datum_plane_data(tag_t tag, GCO_Data* slots, int* count)
{
    return get_datum_plane_data_within(tag, slots, count, INT_MAX);
}

int get_datum_plane_data_within(tag_t tag, GCO_Data* slots, int* count, int capacity)
{
    if (slots == nullptr || count == nullptr || *count < 0) return -1;
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin get_datum_plane_data\n");
    Plane_Read r;
    r.tag = tag;
    r.slots = slots;
    r.count = count;
    r.capacity = capacity;
    bool end_trace = true;
    int result = -1;
    try {
        result = read_datum_plane(&r, &end_trace);
    } catch (const NXOpen::NXException& e) {
        write_datum_exception("ERROR : Exception thrown in 'get_datum_plane_data' for tag ", tag,
                              e.Message().c_str(), e.ErrorCode());
        // A plane made before the exception stands, with the lines made so far.
        result = r.plane_made ? 0 : -1;
    } catch (...) {
        write_datum_unknown_exception("ERROR : Unknown Exception thrown for Datum Plane Tag ", tag);
        result = r.plane_made ? 0 : -1;
    }
    if (tracing && end_trace) print_info_message("DEBG : End get_datum_plane_data [%d]\n", result);
    return result;
}
