#include "nx/read/pmi/stroking/component_check.h"

#include <cstdio>

#include "gco/attributes/colour_attributes.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/curves/curve_intersect.h"
#include "maths/vecmath.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/wireframe.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"

namespace {

constexpr int COMPONENT_LAYER = 0;
constexpr int PCURVE_CONVERTED = 1;

struct Pmi_Plane {
    Vec3 point;
    Vec3 normal;
    int colour = 0;
};

// The plane and colour of the record's first text; false when it has no text or sub-text.
bool plane_of(const GCO_Dimension2* d, Pmi_Plane* out)
{
    if (d == nullptr || d->ntext <= 0 || d->text == nullptr || d->text[0] == nullptr) return false;
    const Gco_char_block2& t = *d->text[0];
    if (t.nstxt <= 0 || t.stxt == nullptr || t.stxt[0] == nullptr) return false;
    // orient holds the annotation's axes as columns: the third is its Z axis.
    out->normal = {t.orient.m[0][2], t.orient.m[1][2], t.orient.m[2][2]};
    mat3_apply(t.orient, t.origin, &out->point);
    out->colour = t.stxt[0]->params.colour;
    return true;
}

// Whether the point lies more than the limit off the plane, projected along its normal;
// *status -1 when the normal is too short to project along.
bool off_plane(const Pmi_Plane& plane, const Vec3& p, int* status)
{
    const double at[3] = {p.x, p.y, p.z};
    const double n[3] = {plane.normal.x, plane.normal.y, plane.normal.z};
    const double q[3] = {plane.point.x, plane.point.y, plane.point.z};
    double foot[3] = {0, 0, 0};
    *status = intersect_line_plane(at, n, q, n, foot);
    if (*status != 0) return false;
    return vec_length(Vec3{p.x - foot[0], p.y - foot[1], p.z - foot[2]}) > PMI_COMPONENT_OFF_PLANE;
}

struct Component_Run {
    tag_t annotation = NULL_TAG;
    GCO_Dimension2* record = nullptr;
    GCO_Data* slots = nullptr;
    int* cur_id = nullptr;
    Pmi_Plane plane;
    int status = 0;
    int kept = 0;
    bool full = false;
};

// The next gco id is free below the capacity the block was given: it is never grown here.
bool next_slot_free(const Component_Run& r)
{
    const int id = *r.cur_id + 1;
    if (id < 0 || id >= nx_reader_state.initial_capacity) return false;
    return r.slots[id].entity == nullptr && r.slots[id].header == nullptr;
}

// Everything a half-made line left in its slot, the id given back.
void give_back(Component_Run& r, int id)
{
    GCO_Data& s = r.slots[id];
    free_gco_entity(r.slots, id);
    if (s.attributes != nullptr) free_attributes(&s.attributes);
    if (s.header != nullptr) free_entity_header(&s.header);
    s.entity = nullptr;
    s.he_id = GCO_ID_NONE;
    *r.cur_id = id - 1;
}

// The line as a pcurve entity at the next gco id with its graphic; false (slot given back) when
// any piece of it cannot be had.
bool make_kept_line(Component_Run& r, const Vec3& start, const Vec3& end)
{
    const int id = ++*r.cur_id;
    const double s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
    GCO_Data& slot = r.slots[id];
    if (dr_ug_line(s, e, &slot.entity) != 0) {
        give_back(r, id);
        return false;
    }
    slot.he_id = static_cast<int32_t>(r.annotation);
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_STRING, COMPONENT_LAYER,
                                       GCO_REALM_MODEL, DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (slot.header == nullptr ||
        add_colour_attribute(r.slots, id, GCO_COLOUR_SOURCE_RGB, r.plane.colour) != 0) {
        give_back(r, id);
        return false;
    }
    r.status = convert_curve_to_pcurve(r.slots, id);
    Dim2_Graphic_Style style;
    style.colour = r.plane.colour;
    GCO_Dim2_Graphics* g =
        r.status == PCURVE_CONVERTED
            ? append_dim2_graphic(r.record, DIM2_ROLE_UNKNOWN, DIM2_GEOM_PCURVE, style)
            : nullptr;
    if (g == nullptr) {
        give_back(r, id);
        return false;
    }
    g->dim_graphics.dim_pcurve = id;
    ++r.kept;
    return true;
}

void check_component(Component_Run& r, int k, NXOpen::Annotations::LineComponent* c)
{
    if (c == nullptr) return;
    const NXOpen::Point3d s = c->StartPoint(), e = c->EndPoint();
    print_debug_message("INFO : LineComp %d start (%f %f %f) End (%f %f %f)\n", k, s.X, s.Y, s.Z,
                        e.X, e.Y, e.Z);
    const Vec3 start{s.X, s.Y, s.Z}, end{e.X, e.Y, e.Z};
    bool keep = off_plane(r.plane, start, &r.status);
    if (r.status != 0) return;
    if (keep) {
        print_debug_message("INFO : LineComp Start point is not in plane of PMI\n");
    } else {
        keep = off_plane(r.plane, end, &r.status);
        if (r.status != 0) return;
        if (keep) print_debug_message("INFO : LineComp End point is not in plane of PMI\n");
    }
    if (!keep) return;
    if (!next_slot_free(r)) {
        print_error_message("ERROR : no free gco id after %d for lineComp %d - block full\n",
                            *r.cur_id, k);
        r.status = -1;
        r.full = true;
        return;
    }
    if (!make_kept_line(r, start, end)) {
        print_error_message("Error creating line for dim2 lineComp %d\n", k);
        r.status = -1;
    }
}

// NX's line components in order, each checked; NX's exceptions reach the caller.
void check_components(Component_Run& r)
{
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
    auto* annotation =
        dynamic_cast<NXOpen::Annotations::Annotation*>(NXOpen::NXObjectManager::Get(r.annotation));
    if (part == nullptr || annotation == nullptr) return;
    // Component data belong to the session: nothing to release.
    NXOpen::Annotations::ComponentData* data = part->Annotations()->CreateComponentData(annotation);
    if (data == nullptr) return;
    int k = 0;
    for (NXOpen::Annotations::LineComponent* c : data->GetLineComponents()) {
        check_component(r, k++, c);
        if (r.full) return;
    }
}

} // namespace

int check_annotation_component_data(tag_t annotation, GCO_Dimension2* dimension2, int gco_id,
                                    GCO_Data* gco_data, int* cur_id)
{
    Component_Run r;
    r.annotation = annotation;
    r.record = dimension2;
    r.slots = gco_data;
    r.cur_id = cur_id;
    if (gco_data == nullptr || cur_id == nullptr || gco_id < 0 || !plane_of(dimension2, &r.plane))
        return -1;
    if (nx_read_tracing()) print_debug_message("DEBG : Begin check_annotation_component_data\n");
    try {
        check_components(r);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thown in 'check_annotation_component_data' for tag %d "
                    "Message : %s Code : %d\n",
                    static_cast<int>(annotation), e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for Annotation ComponentData PMI Tag %d\n",
                    static_cast<int>(annotation));
        std::fflush(stdout);
    }
    // Lines made before an exception stay, so their graphics' record is stored all the same.
    if (r.kept > 0) gco_data[gco_id].entity = dimension2;
    if (nx_read_tracing())
        print_debug_message("DEBG : End check_annotation_component_data [%d]\n", r.status);
    return r.status;
}
