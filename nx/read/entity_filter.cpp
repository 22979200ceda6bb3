// The one test of whether an NX object is read: its type's entity mask flag, blanked objects
// only with NOSHOW, the body type of bodies and the layer mask.
#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf.h"

namespace {

constexpr int MASK_ALWAYS = -1; // read whatever the mask says
constexpr int MASK_NEVER = -2;  // never read
constexpr int MASK_BODY = -3;   // the body rule decides

struct Type_Mask {
    int nx_type;
    int mask; // a Catia4_Mask_Kind entry of entity_mask, or one of the three above
};

// The mask flag each NX object type is read under; a type not listed is never read.
constexpr Type_Mask TYPE_MASKS[] = {
    {UF_point_type, MASK_POINT},
    {UF_line_type, MASK_LINE},
    {UF_circle_type, MASK_ARC},
    {UF_conic_type, MASK_CONIC},
    {NX_READ_CURVE_TYPE, MASK_CURVE},
    {UF_spline_type, MASK_CURVE},
    {NX_READ_TEXT_TYPE, MASK_TEXT},
    {UF_drafting_entity_type, MASK_TEXT},
    {NX_READ_DRAFTING_REGION_TYPE, MASK_TEXT},
    {UF_tabular_note_type, MASK_TEXT},
    {NX_READ_FACE_TYPE, MASK_FACE},
    {UF_dimension_type, MASK_DIMENSION},
    {UF_coordinate_system_type, MASK_AXIS},
    {UF_datum_axis_type, MASK_AXIS},
    {UF_datum_plane_type, MASK_AXIS},
    {UF_plane_type, MASK_SURFACE},
    // The entity reader and the count take B-surfaces, and the NX writer makes them: a B-surface
    // is read under the Surface flag as a plane is, not dropped unread.
    {UF_bsurf_type, MASK_SURFACE},
    {UF_pattern_type, MASK_ALWAYS},
    {UF_component_type, MASK_ALWAYS},
    {UF_faceted_model_type, MASK_ALWAYS},
    {UF_smart_object_type, MASK_ALWAYS},
    {NX_READ_TRACE_LINE_TYPE, MASK_ALWAYS},
    {UF_section_line_type, MASK_ALWAYS},
    {NX_READ_GDT_TYPE, MASK_ALWAYS},
    {UF_solid_type, MASK_BODY},
};

int mask_of_type(int nx_type)
{
    for (const Type_Mask& row : TYPE_MASKS)
        if (row.nx_type == nx_type) return row.mask;
    return MASK_NEVER;
}

int flag_on(int kind)
{
    return entity_mask[kind] != 0 ? 1 : 0;
}

// A body NX cannot tell the type of is read as a solid, else as faces (then of the face body
// type); a solid or sheet body only under its own flag.
int body_rule(tag_t body, int* type)
{
    int body_type = 0;
    if (UF_MODL_ask_body_type(body, &body_type) != 0) {
        if (flag_on(MASK_SOLID)) return 1;
        if (!flag_on(MASK_FACE)) return 0;
        *type = NX_READ_FACE_BODY_TYPE;
        return 1;
    }
    if (body_type == NX_BODY_TYPE_SOLID && !flag_on(MASK_SOLID)) return 0;
    if (body_type == NX_BODY_TYPE_SHEET && !flag_on(MASK_SURFACE)) return 0;
    return 1;
}

// Layer 0 and layers above the mask are not subject to it; a layer hidden in the part but shown
// in a 3D view (2) is read.
int layer_rule(int layer)
{
    if (layer < 1 || layer >= LAYER_MASK_ENTRIES) return 1;
    return layer_mask[layer] != NX_LAYER_SKIPPED ? 1 : 0;
}

} // namespace

int is_entity_required_ug(tag_t tag, int* type, int layer, int shown)
{
    if (type == nullptr) return 0;
    if (noshow_option == 0 && shown == 0 && *type != NX_READ_GDT_TYPE) return 0;
    if (*type == UF_datum_axis_type && addin_options.view.read_datum_axis == 0) return 0;
    const int mask = mask_of_type(*type);
    int result = 0;
    if (mask == MASK_ALWAYS)
        result = 1;
    else if (mask == MASK_BODY)
        result = body_rule(tag, type);
    else if (mask != MASK_NEVER)
        result = flag_on(mask);
    if (result == 1) result = layer_rule(layer);
    return result;
}
