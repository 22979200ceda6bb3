// The one type table.
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"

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
    {UF_spline_type, -1, "UF_spline_type", true, Nx_Class::object, false, true},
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
    {UF_smart_object_type, -1, "UF_smart_object_type", false, Nx_Class::object, false, false},
    {UF_smart_container_type, -1, "UF_smart_container_type", false, Nx_Class::object, false, false},
    // A tabular note is never exported: its sections, rows, columns and cells are its own.
    {UF_tabular_note_type, UF_tabular_note_section_subtype, "UF_tabular_note_type", true,
     Nx_Class::table_section, false, false},
    {UF_tabular_note_type, -1, "UF_tabular_note_type", true, Nx_Class::object, false, false},
    {UF_datum_axis_type, -1, "UF_datum_axis_type", true, Nx_Class::object, false, true},
    {UF_datum_plane_type, -1, "UF_datum_plane_type", true, Nx_Class::datum_plane, false, true},
    {UF_traceline_type, -1, "UF_traceline_type", true, Nx_Class::traceline, false, true},
    {UF_drafting_region_type, -1, "UF_drafting_region_type", true, Nx_Class::object, false, true},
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
    {UF_section_line_type, -1, "UF_section_line_type", true, Nx_Class::object, false, true},
    {UF_feature_type, -1, "UF_feature_type", false, Nx_Class::feature, false, false},
    {NX_expression_type, NX_expression_subtype, "expression", false, Nx_Class::expression, true,
     false},
    {NX_pmi_type, NX_pmi_subtype, "pmi", false, Nx_Class::pmi, true, false},
    // A smart model instance's product definition and attributes go only with it.
    {NX_product_definition_type, -1, "product definition", false, Nx_Class::object, true, false},
    {NX_product_attribute_type, -1, "product attribute", false, Nx_Class::object, true, false},
};

} // namespace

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
