/*
 * Maps an NX object type to a ZID entity type through a single switch that changes no state; the
 * answer for a faceted model also depends on the add-in's options at the time of the call.
 */
#include "nx/read/object_types.h"

#include "addin/options/addin_settings.h"
#include "gco/store/gco_header.h"
#include "nx/read/display_props.h"
#include "platform/nx/nx_tokens.h"

int gco_type_of_ug_type(int nx_type)
{
    // The mapping cannot be run backwards: GCO_STRING, for example, may stand for a line or a
    // datum axis.
    switch (nx_type) {
    case UF_point_type: return GCO_POINT;
    case UF_line_type:
    case UF_datum_axis_type: return GCO_STRING;
    case UF_circle_type:
    case UF_conic_type: return GCO_CONIC;
    case UF_spline_type: return GCO_PCURVE;
    case UF_drafting_entity_type:
    case UF_dimension_type:
    case NX_READ_DRAFTING_REGION_TYPE:
    case UF_smart_object_type: return GCO_DIMENSION2;
    case UF_coordinate_system_type: return GCO_ESPACE;
    case UF_plane_type:
    case UF_datum_plane_type: return GCO_PLANE;
    case UF_component_type: return GCO_DITTO;
    case UF_solid_type: return GCO_BREP;
    case UF_faceted_model_type: return addin_options.body.fsol2 != 0 ? GCO_FSOL2 : GCO_FSOL;
    default: return -1;
    }
}
