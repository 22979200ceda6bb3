// The one type table.
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"

#include <cstring>

namespace {

constexpr Nx_Type_Entry type_table[] = {
    {NX_part_type, NX_subtype_none, "part", false, Nx_Class::part, true, false},
    {UF_point_type, NX_subtype_none, "UF_point_type", true, Nx_Class::point, false, true},
    {UF_line_type, NX_subtype_none, "UF_line_type", true, Nx_Class::line, false, true},
    {UF_line_type, UF_infinite_line_subtype, "UF_line_type", true, Nx_Class::infinite_line, false,
     true},
    {UF_circle_type, -1, "UF_circle_type", true, Nx_Class::arc, false, true},
    {UF_conic_type, UF_conic_ellipse_subtype, "UF_conic_type", true, Nx_Class::ellipse, false,
     true},
    {UF_conic_type, UF_conic_parabola_subtype, "UF_conic_type", true, Nx_Class::parabola, false,
     true},
    {UF_conic_type, UF_conic_hyperbola_subtype, "UF_conic_type", true, Nx_Class::hyperbola, false,
     true},
    {UF_conic_type, -1, "UF_conic_type", true, Nx_Class::object, false, true},
    {UF_spline_type, -1, "UF_spline_type", true, Nx_Class::spline, false, true},
    {UF_pattern_type, -1, "UF_pattern_type", true, Nx_Class::object, false, true},
    {UF_layer_category_type, -1, "UF_layer_category_type", false, Nx_Class::object, false, false},
    {UF_group_type, -1, "UF_group_type", true, Nx_Class::group, false, true},
    // A GD&T symbol displaying a PMI of a feature control frame or datum is of its class.
    {UF_drafting_entity_type, UF_draft_gdt_subtype, "UF_drafting_entity_type", true, Nx_Class::fcf,
     false, true, NX_PMI_KIND_FCF},
    {UF_drafting_entity_type, UF_draft_gdt_subtype, "UF_drafting_entity_type", true,
     Nx_Class::datum, false, true, NX_PMI_KIND_DATUM},
    {UF_drafting_entity_type, -1, "UF_drafting_entity_type", true, Nx_Class::annotation, false,
     true},
    {UF_dimension_type, -1, "UF_dimension_type", true, Nx_Class::dimension, false, true},
    {NX_ordinate_margin_type, NX_ordinate_margin_subtype, "ordinate margin", false,
     Nx_Class::object, true, true},
    {UF_font_table_type, -1, "UF_font_table_type", false, Nx_Class::object, false, false},
    {UF_bsurf_type, NX_subtype_none, "UF_bsurf_type", true, Nx_Class::object, false, true},
    {UF_coordinate_system_type, NX_subtype_none, "UF_coordinate_system_type", true,
     Nx_Class::coordinate_system, false, true},
    {UF_plane_type, -1, "UF_plane_type", true, Nx_Class::object, false, true},
    {NX_matrix_type, NX_subtype_none, "matrix", false, Nx_Class::matrix, true, false},
    {UF_camera_type, -1, "UF_camera_type", false, Nx_Class::camera, false, false},
    {UF_view_type, -1, "UF_view_type", false, Nx_Class::modeling_view, false, true},
    {NX_layout_type, NX_layout_subtype, "layout", false, Nx_Class::layout, true, false},
    {NX_lightweight_section_type, NX_lightweight_section_subtype, "lightweight section", false,
     Nx_Class::lightweight_section, true, false},
    {NX_section_type, NX_section_subtype, "section", false, Nx_Class::object, true, false},
    {NX_instance_type, -1, "instance", false, Nx_Class::object, true, false},
    {NX_explosion_type, -1, "explosion", false, Nx_Class::object, true, false},
    {NX_arrangement_type, -1, "arrangement", false, Nx_Class::object, true, false},
    {UF_drawing_type, -1, "UF_drawing_type", false, Nx_Class::object, false, true},
    {UF_component_type, UF_part_occurrence_subtype, "UF_component_type", true, Nx_Class::component,
     false, false},
    {UF_component_type, -1, "UF_component_type", true, Nx_Class::object, false, false},
    {UF_reference_set_type, -1, "UF_reference_set_type", false, Nx_Class::object, false, false},
    {UF_solid_type, UF_solid_body_subtype, "UF_solid_type", true, Nx_Class::body, false, true},
    {UF_solid_type, -1, "UF_solid_type", true, Nx_Class::object, false, true},
    {UF_sketch_type, -1, "UF_sketch_type", true, Nx_Class::object, false, false},
    {UF_faceted_model_type, -1, "UF_faceted_model_type", true, Nx_Class::facet_model, false, true},
    // Smart model instances are annotations of the class interface; other smart objects are not.
    {UF_smart_object_type, 0, "UF_smart_object_type", true, Nx_Class::annotation, false, false},
    {UF_smart_object_type, 1, "UF_smart_object_type", true, Nx_Class::annotation, false, false},
    {UF_smart_object_type, NX_SMART_INSTANCE_SUBTYPE_MAX, "UF_smart_object_type", true,
     Nx_Class::annotation, false, false},
    {UF_smart_object_type, -1, "UF_smart_object_type", false, Nx_Class::object, false, false},
    {UF_smart_container_type, -1, "UF_smart_container_type", false, Nx_Class::object, false, false},
    // A tabular note is never exported: its sections, rows, columns and cells are its own.
    {UF_tabular_note_type, UF_tabular_note_section_subtype, "UF_tabular_note_type", true,
     Nx_Class::table_section, false, false},
    {UF_tabular_note_type, -1, "UF_tabular_note_type", true, Nx_Class::object, false, false},
    {UF_datum_axis_type, -1, "UF_datum_axis_type", true, Nx_Class::object, false, true},
    {UF_datum_plane_type, -1, "UF_datum_plane_type", true, Nx_Class::datum_plane, false, true},
    {UF_traceline_type, -1, "UF_traceline_type", true, Nx_Class::traceline, false, true},
    {UF_drafting_region_type, -1, "UF_drafting_region_type", true, Nx_Class::region, false, true},
    // GD&T objects with data hang on faces and objects of their own part: never exported.
    {UF_gdt_type, NX_gdt_feature_subtype, "UF_gdt_type", true, Nx_Class::object, false, false},
    {UF_gdt_type, NX_gdt_fcf_subtype, "UF_gdt_type", true, Nx_Class::object, false, false},
    {UF_gdt_type, NX_gdt_target_subtype, "UF_gdt_type", true, Nx_Class::object, false, false},
    {UF_gdt_type, -1, "UF_gdt_type", true, Nx_Class::object, false, true},
    {UF_gdt_instance_type, NX_GDT_INSTANCE_FCF_SUBTYPE, "UF_gdt_instance_type", true, Nx_Class::fcf,
     false, false},
    {UF_gdt_instance_type, NX_GDT_INSTANCE_DATUM_SUBTYPE, "UF_gdt_instance_type", true,
     Nx_Class::datum, false, false},
    {UF_gdt_instance_type, -1, "UF_gdt_instance_type", true, Nx_Class::annotation, false, false},
    // Section lines and kanji notes hang on their drawing's views: never exported.
    {UF_section_line_type, -1, "UF_section_line_type", true, Nx_Class::object, false, false},
    {NX_section_segment_type, -1, "section segment", false, Nx_Class::object, true, false},
    {UF_kanji_note_type, -1, "UF_kanji_note_type", true, Nx_Class::object, false, false},
    {UF_feature_type, -1, "UF_feature_type", false, Nx_Class::feature, false, false},
    {NX_expression_type, NX_expression_subtype, "expression", false, Nx_Class::expression, true,
     false},
    {NX_pmi_type, NX_pmi_subtype, "pmi", false, Nx_Class::pmi, true, false},
    // A smart model instance's product definition and attributes go only with it.
    {NX_product_definition_type, -1, "product definition", false, Nx_Class::object, true, false},
    {NX_product_attribute_type, -1, "product attribute", false, Nx_Class::object, true, false},
};

using C = Nx_Class;
constexpr Nx_Instance_Class_Entry instance_classes[] = {
    {C::dimension, "Dimension", true},
    {C::pmi_cylindrical_dimension, "PmiCylindricalDimension", true},
    {C::base_horizontal_dimension, "BaseHorizontalDimension", true},
    {C::base_angular_dimension, "BaseAngularDimension", true},
    {C::minor_angular_dimension, "MinorAngularDimension", true},
    {C::major_angular_dimension, "MajorAngularDimension", true},
    {C::pmi_minor_angular_dimension, "PmiMinorAngularDimension", true},
    {C::pmi_major_angular_dimension, "PmiMajorAngularDimension", true},
    {C::base_hole_dimension, "BaseHoleDimension", true},
    {C::hole_dimension, "HoleDimension", true},
    {C::pmi_hole_dimension, "PmiHoleDimension", true},
    {C::base_perpendicular_dimension, "BasePerpendicularDimension", true},
    {C::perpendicular_dimension, "PerpendicularDimension", true},
    {C::pmi_perpendicular_dimension, "PmiPerpendicularDimension", true},
    {C::base_parallel_dimension, "BaseParallelDimension", true},
    {C::parallel_dimension, "ParallelDimension", true},
    {C::base_arc_length_dimension, "BaseArcLengthDimension", true},
    {C::arc_length_dimension, "ArcLengthDimension", true},
    {C::base_radius_dimension, "BaseRadiusDimension", true},
    {C::radius_dimension, "RadiusDimension", true},
    {C::pmi_radius_dimension, "PmiRadiusDimension", true},
    {C::base_diameter_dimension, "BaseDiameterDimension", true},
    {C::diameter_dimension, "DiameterDimension", true},
    {C::pmi_diameter_dimension, "PmiDiameterDimension", true},
    {C::base_vertical_dimension, "BaseVerticalDimension", true},
    {C::vertical_dimension, "VerticalDimension", true},
    {C::base_concentric_circle_dimension, "BaseConcentricCircleDimension", true},
    {C::concentric_circle_dimension, "ConcentricCircleDimension", true},
    {C::base_folded_radius_dimension, "BaseFoldedRadiusDimension", true},
    {C::folded_radius_dimension, "FoldedRadiusDimension", true},
    {C::surface_finish, "SurfaceFinish", false},
    {C::datum_reference, "DatumReference", false},
    {C::label, "Label", false},
    {C::note, "Note", false},
    {C::pmi_note, "PmiNote", false},
    {C::balloon_note, "BalloonNote", false},
    {C::specific_note, "SpecificNote", false},
    {C::pmi_url_note, "PmiUrlNote", false},
    {C::pmi_user_defined, "PmiUserDefined", false},
    {C::annotation_custom_symbol, "CustomSymbol", false},
    {C::company_proprietary_information, "CompanyProprietaryInformation", false},
    {C::government_security_information, "GovernmentSecurityInformation", false},
    {C::export_control, "ExportControl", false},
    {C::base_center_mark, "BaseCenterMark", false},
    {C::center_mark, "CenterMark", false},
    {C::base_centerline_3d, "BaseCenterline3d", false},
    {C::pmi_centerline_3d, "PmiCenterline3d", false},
    {C::coordinate_note, "CoordinateNote", false},
    {C::cutting_plane_symbol, "CuttingPlaneSymbol", false},
    {C::bolt_circle_centerline, "BoltCircleCenterline", false},
    {C::general_note, "GeneralNote", false},
    {C::enterprise_identification, "EnterpriseIdentification", false},
    {C::part_identification, "PartIdentification", false},
    {C::material_specification, "MaterialSpecification", false},
    {C::process_specification, "ProcessSpecification", false},
    {C::pmi_integer, "PmiInteger", false},
    {C::pmi_string, "PmiString", false},
    {C::pmi_number, "PmiNumber", false},
    {C::locator_designator, "LocatorDesignator", false},
    {C::datum, "Datum", false},
    {C::fcf, "Fcf", false},
    {C::datum_target, "DatumTarget", false},
    {C::pmi_line_weld, "PmiLineWeld", false},
    {C::custom_symbol, "PmiCustomSymbol", false},
};

} // namespace

const Nx_Instance_Class_Entry* nx_find_instance_class(Nx_Class cls)
{
    for (const Nx_Instance_Class_Entry& entry : instance_classes)
        if (entry.cls == cls) return &entry;
    return nullptr;
}

const Nx_Instance_Class_Entry* nx_find_instance_class(const char* name)
{
    if (name == nullptr) return nullptr;
    for (const Nx_Instance_Class_Entry& entry : instance_classes)
        if (std::strcmp(entry.name, name) == 0) return &entry;
    return nullptr;
}

const Nx_Type_Entry* nx_find_type(int type, int subtype)
{
    return nx_find_type(type, subtype, NX_PMI_KIND_ANY);
}

const Nx_Type_Entry* nx_find_type(int type, int subtype, int pmi_kind)
{
    for (const Nx_Type_Entry& entry : type_table)
        if (entry.type == type && (entry.subtype == -1 || entry.subtype == subtype) &&
            (entry.pmi_kind == NX_PMI_KIND_ANY || entry.pmi_kind == pmi_kind))
            return &entry;
    return nullptr;
}

const Nx_Type_Entry* nx_find_type(int type)
{
    for (const Nx_Type_Entry& entry : type_table)
        if (entry.type == type && entry.pmi_kind == NX_PMI_KIND_ANY) return &entry;
    return nullptr;
}
