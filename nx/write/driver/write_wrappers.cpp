/*
 * Chooses the writer for one slot from the entity type in its header and returns what came of it
 * as a single Nx_Wrapped. dispatch_entity tries the surface and solid types first and then the
 * remaining kinds. A typical wrapper sets the work layer, calls a creator, and packs status, tag
 * and report text. Composite curves go back through process_entity for each member, so the
 * dispatch can be entered again while a wrapper is running. The slots are not read-only here: an
 * rsurface slot is turned into a psurface slot, and counters in nx_write_run are changed.
 */
#include "nx/write/driver/write_wrappers.h"

#include <cstdlib>
#include <strings.h>

#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "nx/write/bodies/solid_writer.h"
#include "nx/write/driver/group_writer.h"
#include "nx/write/driver/pending_writers.h"
#include "nx/write/text/text_notes.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/entities/curve_entity.h"
#include "nx/write/entities/entity_writers.h"
#include "nx/write/facets/fsol_writer.h"
#include "nx/write/features/csg_features.h"
#include "nx/write/features/sketches.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The string kind written as a datum axis; the srev conversion's tolerance.
constexpr const char* CSYS_TYPE_AXIS = "Axis";
constexpr double SREV_CONVERSION_TOLERANCE = 0.0001;

GCO_Data& slot(GCO_Data* slots, int id)
{
    return slots[id];
}

// Needs a slot with a header; neither the index nor the pointer is checked here or in slot().
int layer_of(GCO_Data* slots, int id)
{
    return slots[id].header->layer_number;
}

// The cast is unchecked, so T must match the entity_type in the slot's header. The result is null
// when the slot has no record.
template <typename T>
T* record(GCO_Data* slots, int id)
{
    return static_cast<T*>(slots[id].entity);
}

using Creator = int (*)(GCO_Data*, int, int, tag_t*);

// The work layer, then the creator.
Nx_Wrapped on_layer(GCO_Data* slots, int count, int id, Creator create, const char* text,
                    bool own = false)
{
    Nx_Wrapped w;
    // NX places new objects on the current work layer, so the layer has to be set before the
    // creator runs; setting it afterwards would leave the object on the previous entity's layer.
    set_work_layer_ug(layer_of(slots, id));
    w.result = create(slots, count, id, &w.tag);
    // Just the pointer is stored, so the text must outlive the result; the callers pass string
    // literals.
    w.type_text = text;
    w.owns_appearance = own;
    return w;
}

Nx_Wrapped as_wrapped(int result, tag_t tag, const char* text, bool own = false)
{
    Nx_Wrapped w;
    w.result = result;
    w.tag = tag;
    w.type_text = text;
    w.owns_appearance = own;
    return w;
}

Nx_Wrapped wr_point(GCO_Data* slots, int id)
{
    set_work_layer_ug(layer_of(slots, id));
    tag_t tag = NULL_TAG;
    const int r = create_point_ug(record<GCO_Point>(slots, id), &tag);
    return as_wrapped(r, tag, "point");
}

Nx_Wrapped wr_string(GCO_Data* slots, int count, int id)
{
    // The attribute decides the kind of object: without it the string becomes ordinary curves,
    // with "Axis" in any letter case a datum axis. The returned text belongs to this function and
    // is released at the single exit, so a new branch should not return early.
    char* csys = get_text_attribute(slots, id, NX_ATTR_CSYS_TYPE);
    tag_t tag = NULL_TAG;
    Nx_Wrapped w;
    if (csys == nullptr) {
        set_work_layer_ug(layer_of(slots, id));
        const int r = create_string_ug(record<GCO_String>(slots, id), &tag);
        w = as_wrapped(r, tag, "string");
    } else if (strcasecmp(csys, CSYS_TYPE_AXIS) == 0) {
        const int r = wr_datum_axis_ug(slots, count, id, &tag);
        w = as_wrapped(r, tag, "Datum Axis");
    } else {
        // Another kind of coordinate-system string: nothing NX can be given for it.
        w = as_wrapped(-1, NULL_TAG, "string");
    }
    gco_free(csys);
    return w;
}

// An rsurface is written as the psurface it converts to; the model keeps the conversion.
Nx_Wrapped wr_rsurface(GCO_Data* slots, int count, int id)
{
    GCO_Psurface* p = nullptr;
    // Until the conversion has succeeded nothing in the slot is touched, so a failure leaves the
    // rsurface as it was.
    if (rsurface_to_psurface(record<GCO_Rsurface>(slots, id), &p) != 0 || p == nullptr) {
        print_error_message("ERROR - Error converting RSURF to PSURF (gco id %d)\n", id);
        return as_wrapped(-1, NULL_TAG, "surface");
    }
    GCO_Rsurface* r = record<GCO_Rsurface>(slots, id);
    // The old record is released only now that its replacement exists. Pointer and entity_type
    // must then change together, because record() trusts the type; a psurface still marked as an
    // rsurface would be read with the wrong layout. The change stays even if the surface creation
    // below fails, and a later dispatch of this slot goes to wr_psurface.
    free_rsurface(&r);
    slot(slots, id).entity = p;
    slot(slots, id).header->entity_type = GCO_PSURFACE;
    print_write_message("<INFO> - Gco entity %d - RSURF converted to PSURF\n", id);
    set_work_layer_ug(layer_of(slots, id));
    tag_t tag = NULL_TAG;
    const int r2 = create_bsurf_ug(slots, count, id, p, &tag);
    return as_wrapped(r2, tag, "surface");
}

Nx_Wrapped wr_psurface(GCO_Data* slots, int count, int id)
{
    set_work_layer_ug(layer_of(slots, id));
    tag_t tag = NULL_TAG;
    const int r = create_bsurf_ug(slots, count, id, record<GCO_Psurface>(slots, id), &tag);
    return as_wrapped(r, tag, "surface");
}

// GCO_DIMENSION is refused without looking at the record, and the whole run is marked failed.
// GCO_DIMENSION2 is a separate type with a writer of its own.
Nx_Wrapped wr_dimension_kind(int)
{
    print_error_message("Error : DIMENSION entity no longer supported \n");
    run_status.write_status = RUN_STATUS_FAILED;
    return as_wrapped(-1, NULL_TAG, "dimension");
}

Nx_Wrapped wr_espace(GCO_Data* slots, int id)
{
    tag_t tag = NULL_TAG;
    const int r = wr_espace_ug(&slot(slots, id), &tag);
    Nx_Wrapped w = as_wrapped(r, tag, "csys");
    const GCO_Espace* e = record<GCO_Espace>(slots, id);
    // The name is taken over only when a csys was really made and the name is not empty. own_name
    // is a std::string, so it holds a copy that does not depend on the record.
    if (w.result == 0 && w.tag != NULL_TAG && e != nullptr && e->name != nullptr &&
        e->name[0] != '\0') {
        w.has_own_name = true;
        w.own_name = e->name;
    }
    return w;
}

Nx_Wrapped wr_fsol(GCO_Data* slots, int count, int id)
{
    // The setting chooses between two creators, and the appearance flag follows the choice: with
    // the polyhedral one, colour and name are not reported as already given.
    if (nx_write_settings.poly_sol == NX_POLY_SOL_ON)
        return on_layer(slots, count, id, create_fsol_ug, "polyhedral solid");
    return on_layer(slots, count, id, wr_solid_ug, "facetted solid data", true);
}

Nx_Wrapped wr_open_solid(GCO_Data* slots, int count, int id)
{
    // Counted before the writer is called, so open solids whose writing fails are included in the
    // number.
    ++nx_write_run.open_solids_written;
    return on_layer(slots, count, id, wr_open_solid_ug, "open solid", true);
}

Nx_Wrapped wr_brep(GCO_Data* slots, int count, int id)
{
    tag_t tag = NULL_TAG;
    const int r = wr_brep_solid_entity_ug(slots, count, id, &tag);
    return as_wrapped(r, tag, "brep solid", true);
}

Nx_Wrapped wr_csg(const char* part_name, GCO_Data* slots, int count, int id)
{
    tag_t tag = NULL_TAG;
    const int r = wr_csg_solid_entity_ug(part_name, slots, count, id, &tag);
    return as_wrapped(r, tag, "csg solid");
}

bool has_attribute(GCO_Data* slots, int id, int code)
{
    int row = 0;
    // Only the presence of the attribute matters; the row found is dropped.
    return find_attribute(slots, id, code, &row) == 0;
}

// An empty detail that names an outside part is a drawing pattern with drafting on.
bool is_drawing_pattern(GCO_Data* slots, int count, int id)
{
    const GCO_Ditto* d = record<GCO_Ditto>(slots, id);
    // detail_id comes from the record and is used as an index, so it is checked against count
    // before the detail is fetched.
    if (d == nullptr || d->detail_id < 0 || d->detail_id >= count) return false;
    const GCO_Detail* detail = record<GCO_Detail>(slots, d->detail_id);
    const int level = catia4_driver_settings.drafting_level;
    const bool drafting = level == DRAFTING_LISTED || level == DRAFTING_ALL;
    // The null test must stay first, since it guards num_ents. All the conditions have to hold: an
    // empty detail without the outside-part attribute, or one carrying the no-name attribute, is
    // written as an ordinary ditto.
    return detail != nullptr && detail->num_ents == 0 && drafting &&
           !has_attribute(slots, d->detail_id, NX_ATTR_DETAIL_NO_NAME) &&
           has_attribute(slots, d->detail_id, NX_ATTR_EXT_REF_PART);
}

Nx_Wrapped wr_ditto(const char* part_name, GCO_Data* slots, int count, int id, double scale,
                    const double* transform)
{
    set_work_layer_ug(layer_of(slots, id));
    tag_t tag = NULL_TAG;
    if (is_drawing_pattern(slots, count, id)) {
        const int r = wr_drawing_pattern_ug(slots, count, id, scale, transform, &tag);
        return as_wrapped(r, tag, "drawing pattern");
    }
    // Taken before the call so that the count can be put back to exactly this value on failure.
    // Errors counted during a ditto that still returns 0 are kept.
    const int counted = nx_write_run.error_count;
    const int r = wr_ditto_ug(part_name, slots, count, id, scale, transform, &tag);
    // The ditto writer counts the write errors it reports, and the entity passes count a failed
    // result once more: its own count is taken back so that a refused component costs one error.
    if (r != 0 && nx_write_run.error_count > counted) nx_write_run.error_count = counted;
    return as_wrapped(r, tag, "ditto");
}

// Each member through process_entity; a generator member is written as a normal one for the call.
Nx_Wrapped wr_comp_crv(const char* part_name, GCO_Data* slots, int count, int id, double scale,
                       const double* transform)
{
    const GCO_Comp_crv* c = record<GCO_Comp_crv>(slots, id);
    // The result is the sum of the member statuses, and no tag is given because the members become
    // separate NX objects. With three members of which one has an index out of range and two
    // return 0, the result is -1. A missing record gives 0.
    int sum = 0;
    for (int i = 0; c != nullptr && i < c->ncurves; ++i) {
        const int m = c->curve_ids[i];
        // A bad member costs -1 and the loop goes on, so the remaining curves are still written.
        if (m < 0 || m >= count || slots[m].header == nullptr) {
            sum += -1;
            continue;
        }
        // A reference into the member's own header, so process_entity sees the changed usage
        // through slots. It has to be set back after the call, or later readers would take the
        // generator for a normal entity.
        char& usage = slots[m].header->usage;
        const bool generator = usage == GCO_USAGE_GENERATOR;
        if (generator) usage = GCO_USAGE_NORMAL;
        sum += process_entity(part_name, slots, count, m, scale, transform);
        if (generator) usage = GCO_USAGE_GENERATOR;
    }
    return as_wrapped(sum, NULL_TAG, "comp_crv");
}

Nx_Wrapped wr_group(const char* part_name, GCO_Data* slots, int count, int id)
{
    tag_t tag = NULL_TAG;
    const int r = wr_group_ug(part_name, slots, count, id, &tag);
    return as_wrapped(r, tag, "group", true);
}

Nx_Wrapped dispatch_surfaces_and_solids(const char* part_name, GCO_Data* slots, int count, int id,
                                        int type, bool* handled)
{
    *handled = true;
    // A separate flag is needed because an empty Nx_Wrapped cannot tell "not my type" from a
    // result of 0 without a tag. A type added here must not be expected in the second switch as
    // well, which is reached only when handled is false.
    switch (type) {
    case GCO_PSURFACE: return wr_psurface(slots, count, id);
    case GCO_TCYLINDER: return on_layer(slots, count, id, create_tcyl_ug, "tcyl", true);
    case GCO_SREVOLUTION: return on_layer(slots, count, id, wr_srev_ug, "srev", true);
    case GCO_RSURFACE: return wr_rsurface(slots, count, id);
    case GCO_PLANE: return on_layer(slots, count, id, create_plane_ug, "plane");
    case GCO_FACE: return on_layer(slots, count, id, create_trimmed_face_ug, "trimmed surface");
    case GCO_BREP: return wr_brep(slots, count, id);
    case GCO_OPEN_SOLID: return wr_open_solid(slots, count, id);
    case GCO_FSOL: return wr_fsol(slots, count, id);
    case GCO_PSOL: return on_layer(slots, count, id, wr_solid_ug, "primitive solid", true);
    case GCO_CSOL: return wr_csg(part_name, slots, count, id);
    case GCO_FSOL2: return on_layer(slots, count, id, create_fsol2_ug, "polyhedral solid");
    default: *handled = false; return Nx_Wrapped{};
    }
}

} // namespace

Nx_Wrapped dispatch_entity(const char* part_name, GCO_Data* slots, int count, int id, double scale,
                           const double transform[12])
{
    // Read once, before any wrapper runs, because wr_rsurface changes the header's type while it
    // works.
    const int type = slots[id].header->entity_type;
    bool handled = false;
    Nx_Wrapped w = dispatch_surfaces_and_solids(part_name, slots, count, id, type, &handled);
    if (handled) return w;
    switch (type) {
    case GCO_POINT: return wr_point(slots, id);
    case GCO_CONIC: return on_layer(slots, count, id, wr_conic_ug, "conic");
    case GCO_STRING: return wr_string(slots, count, id);
    case GCO_TEXT: return on_layer(slots, count, id, wr_text_ug, "text", true);
    case GCO_PCURVE: return on_layer(slots, count, id, create_spline_ug, "curve");
    case GCO_DIMENSION: return wr_dimension_kind(id);
    case GCO_DRAWING: return on_layer(slots, count, id, wr_drawing_ug, "drawing", true);
    case GCO_VIEW: return on_layer(slots, count, id, wr_view_ug, "view", true);
    case GCO_ESPACE: return wr_espace(slots, id);
    case GCO_DITTO: return wr_ditto(part_name, slots, count, id, scale, transform);
    case GCO_DIMENSION2: return on_layer(slots, count, id, wr_dimension_ug, "dimension2");
    case GCO_XHATCH: return on_layer(slots, count, id, wr_xhatch_ug, "cross hatch");
    case GCO_COMP_CRV: return wr_comp_crv(part_name, slots, count, id, scale, transform);
    case GCO_GROUP: return wr_group(part_name, slots, count, id);
    default: return Nx_Wrapped{};
    }
}

int wr_conic_ug(GCO_Data* slots, int, int id, tag_t* tag)
{
    // Sets the layer itself although on_layer has done so for the dispatch, since this function
    // can also be called directly through the header. wr_srev_ug does the same.
    set_work_layer_ug(layer_of(slots, id));
    return wr_curve_entity_ug(slot(slots, id), tag);
}

int wr_datum_axis_ug(GCO_Data* slots, int, int id, tag_t* tag)
{
    *tag = NULL_TAG;
    set_work_layer_ug(layer_of(slots, id));
    const GCO_String* s = record<GCO_String>(slots, id);
    // Two points of three coordinates each are read below, so the first section needs at least
    // two. Further points and sections have no effect on the axis.
    if (s == nullptr || s->nsections < 1 || s->sections == nullptr || s->sections[0].npts < 2 ||
        s->sections[0].points == nullptr)
        return -1;
    const double* start = s->sections[0].points;
    const double* end = start + 3;
    // Success is judged by the tag, not by a status. When no axis comes back, a fixed datum axis
    // through the same two points is tried, and its status becomes the result.
    create_datum_axis(start, end, tag);
    if (*tag != NULL_TAG) return 0;
    return UF_MODL_create_fixed_daxis(start, end, tag);
}

int wr_srev_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    set_work_layer_ug(layer_of(slots, id));
    const int r = create_srev_ug(slots, count, id, tag);
    // This one status means that the revolution has to go through a psurface; any other, success
    // or failure, is final.
    if (r != NX_SREV_PCURVE_GENERATOR) return r;
    GCO_Psurface* p = nullptr;
    // The tolerance is scaled by the unit factor: with units_factor 2 it would be 0.00005.
    if (srev_to_psurface(record<GCO_Srev>(slots, id), SREV_CONVERSION_TOLERANCE / units_factor,
                         &p) != 0 ||
        p == nullptr) {
        print_error_message("srev conversion error - %s %d\n", source_id_label, slots[id].he_id);
        return NX_SREV_PCURVE_GENERATOR;
    }
    print_write_message("*** srevolution converted to psurface\n");
    const int w = create_bsurf_ug(slots, count, id, p, tag);
    // Unlike wr_rsurface, the psurface is temporary here: the slot keeps its srev record, so the
    // converted surface is released whether or not NX accepted it.
    free_psurface(&p);
    return w;
}

int wr_csg_solid_entity_ug(const char* part_name, GCO_Data* slots, int count, int id, tag_t* tag)
{
    *tag = NULL_TAG;
    set_work_layer_ug(layer_of(slots, id));
    // With smart off the CSG solid is written by the same writer as a primitive solid, and no
    // feature list is involved.
    if (catia4_driver_settings.smart == 0) return wr_solid_ug(slots, count, id, tag);
    int n = 0;
    tag_t* tags = nullptr;
    // The CSG writer hands over an array of tags that must be freed here. Only the first tag is
    // passed on, and it is read before the array goes.
    const int r = wr_csg_solid_ug(part_name, slots, count, id, &n, &tags);
    *tag = n > 0 && tags != nullptr ? tags[0] : NULL_TAG;
    std::free(tags);
    return r;
}

int wr_sketch_entity_ug(GCO_Data* slots, int count, int id)
{
    set_work_layer_ug(layer_of(slots, id));
    return wr_sketch_ug(slots, count, id);
}
