// The one type table of the NX stand-in: every object type and subtype the store knows, whether
// objects of it are displayable, and the class the class interface gives for it.
#pragma once

#include "platform/nx/nx_tokens.h"

enum class Nx_Class {
    object,
    part,
    point,
    line,
    matrix,
    coordinate_system,
    // Curves, features, groups and facet models.
    infinite_line,
    arc,
    ellipse,
    hyperbola,
    parabola,
    spline,
    feature,
    group,
    facet_model,
    // Views, layouts, bodies and components.
    modeling_view,
    layout,
    body,
    component,
    // Datum planes, trace lines and expressions.
    datum_plane,
    traceline,
    expression,
    // Cameras of model views and lightweight sections.
    camera,
    lightweight_section,
    // Annotations (drafting aids, dimensions, GD&T display instances) and PMIs.
    annotation,
    dimension,
    datum,
    fcf,
    pmi,
    // Drafting aids by their builder bag (nx_uf_labels.h): the class interface refines an
    // annotation entry of a drafting aid into these.
    simple_drafting_aid,
    datum_target,
    custom_symbol,
    // A label marked as a weld symbol (nx_set_weld_symbol), refined likewise; a tabular note's
    // section.
    pmi_line_weld,
    table_section,
    // A dimension refined by the class its PMI data name (nx_set_pmi_dimension_data), and a
    // feature of NX_HOLE_PACKAGE_FEATURE's kind.
    pmi_hole_dimension,
    pmi_diameter_dimension,
    pmi_radius_dimension,
    pmi_cylindrical_dimension,
    hole_package,
    // A PMI region (UF_drafting_region_type), and the classes nx_set_instance_class refines an
    // annotation into (nx_open.h): dimensions' first, then notes', symbols' and centre lines'.
    region,
    base_horizontal_dimension,
    base_angular_dimension,
    minor_angular_dimension,
    major_angular_dimension,
    pmi_minor_angular_dimension,
    pmi_major_angular_dimension,
    base_hole_dimension,
    hole_dimension,
    base_perpendicular_dimension,
    perpendicular_dimension,
    pmi_perpendicular_dimension,
    base_parallel_dimension,
    parallel_dimension,
    base_arc_length_dimension,
    arc_length_dimension,
    base_radius_dimension,
    radius_dimension,
    base_diameter_dimension,
    diameter_dimension,
    base_vertical_dimension,
    vertical_dimension,
    base_concentric_circle_dimension,
    concentric_circle_dimension,
    base_folded_radius_dimension,
    folded_radius_dimension,
    surface_finish,
    datum_reference,
    label,
    note,
    pmi_note,
    balloon_note,
    specific_note,
    pmi_url_note,
    pmi_user_defined,
    annotation_custom_symbol,
    company_proprietary_information,
    government_security_information,
    export_control,
    base_center_mark,
    center_mark,
    base_centerline_3d,
    pmi_centerline_3d,
    coordinate_note,
    cutting_plane_symbol,
    bolt_circle_centerline,
    // The product definition notes and typed values a smart model instance goes by (its
    // product definition's attribute), and locator designators.
    general_note,
    enterprise_identification,
    part_identification,
    material_specification,
    process_specification,
    pmi_integer,
    pmi_string,
    pmi_number,
    locator_designator
};

// Ours: a part's layouts (the views shown together, one of them the work view), and the
// subtypes of model views and layouts.
constexpr int NX_layout_type = 229;
constexpr int NX_layout_subtype = 0;
constexpr int NX_view_subtype = NX_subtype_none;
// Ours: a lightweight section (its plane, the bodies it cuts and the model view that shows it),
// and the subtype of cameras.
constexpr int NX_lightweight_section_type = 230;
constexpr int NX_lightweight_section_subtype = 0;
constexpr int NX_camera_subtype = NX_subtype_none;
// Ours: a PMI (the class interface's Annotations::Pmi): what it is (NX_PMI_KIND_*), the
// annotations that display it and the objects it is associated with (core/gdt_data.h). An
// annotation a PMI displays takes its class from the PMI's kind as well as its type and subtype.
constexpr int NX_pmi_type = 233;
constexpr int NX_pmi_subtype = 0;
constexpr int NX_PMI_KIND_ANY = -1; // a type table entry for any kind (and no PMI)
constexpr int NX_PMI_KIND_OTHER = 0;
constexpr int NX_PMI_KIND_FCF = 1;   // a feature control frame
constexpr int NX_PMI_KIND_DATUM = 2; // a datum feature symbol (its label the PMI's)
constexpr int NX_PMI_KIND_MAX = NX_PMI_KIND_DATUM;

struct Nx_Type_Entry {
    int type = 0;
    int subtype = 0; // -1: any subtype of the type
    const char* name = "";
    bool displayable = false;
    Nx_Class cls = Nx_Class::object;
    bool ours = false; // a number of our own, not one callers name
    // Whether UF_PART_export_with_options copies objects of the type into another part: not the
    // part itself, its assembly structure (components, occurrences, reference sets,
    // arrangements, explosions), its history (features, sketches, expressions, smart objects)
    // or what belongs to the part as a whole (layouts, cameras, sections, font tables, layer
    // categories; a matrix goes with the object that uses it).
    bool transferable = true;
    // The kind of PMI an annotation of the entry displays (NX_PMI_KIND_ANY: any, or none).
    int pmi_kind = NX_PMI_KIND_ANY;
};

// The entry of a type and subtype (an entry of subtype -1 matches any), or null; entries of one
// PMI kind only are passed over.
const Nx_Type_Entry* nx_find_type(int type, int subtype);
// The same for an annotation that displays a PMI of the kind (NX_PMI_KIND_ANY: none).
const Nx_Type_Entry* nx_find_type(int type, int subtype, int pmi_kind);
// The first entry of a type, or null for a type the table does not hold.
const Nx_Type_Entry* nx_find_type(int type);

// The classes an annotation may be refined into (nx_set_instance_class): the name a part file
// keeps it by, and whether it is a dimension's (for a dimension only) or a drafting aid's or
// smart model instance's.
struct Nx_Instance_Class_Entry {
    Nx_Class cls = Nx_Class::annotation;
    const char* name = "";
    bool dimension = false;
};
// The entry of the class or of the name, or null for a class no annotation is refined into.
const Nx_Instance_Class_Entry* nx_find_instance_class(Nx_Class cls);
const Nx_Instance_Class_Entry* nx_find_instance_class(const char* name);

// A smart model instance whose product definition's attribute record is of this type is a
// surface finish symbol; its standards (the class interface's SurfaceFinishBuilder::Standards).
constexpr int NX_PD_SURFACE_FINISH_TYPE = 9;
// The class a smart model instance goes by (NXObjectManager::Get) by the type of its product
// definition's first product attribute (a refinement given wins; a surface finish record first):
// a typed value's by its first value's type, a "Coordinate Note" of the untyped, typed value or
// other type a CoordinateNote.
constexpr int NX_PD_UNTYPED_TYPE = 0;
constexpr int NX_PD_TYPED_VALUE_TYPE = 1;
constexpr int NX_PD_STRING_TYPE = 2;
constexpr int NX_PD_INTEGER_TYPE = 3;
constexpr int NX_PD_NUMBER_TYPE = 4;
constexpr int NX_PD_ENTERPRISE_IDENTIFICATION_TYPE = 5;
constexpr int NX_PD_PART_IDENTIFICATION_TYPE = 6;
constexpr int NX_PD_MATERIAL_SPECIFICATION_TYPE = 7;
constexpr int NX_PD_PROCESS_SPECIFICATION_TYPE = 8;
constexpr int NX_PD_GENERAL_NOTE_TYPE = 10;
constexpr int NX_PD_SPECIFIC_NOTE_TYPE = 11;
constexpr int NX_PD_BALLOON_NOTE_TYPE = 12;
constexpr int NX_PD_LOCATOR_DESIGNATOR_TYPE = 13;
constexpr int NX_PD_OTHER_TYPE = 14;
constexpr int NX_PD_EXPORT_CONTROL_TYPE = 15;
constexpr int NX_PD_GOVERNMENT_SECURITY_TYPE = 16;
constexpr int NX_PD_COMPANY_PROPRIETARY_TYPE = 17;
constexpr const char* NX_PD_COORDINATE_NOTE_TYPE_NAME = "Coordinate Note";
constexpr int NX_SURFACE_FINISH_STANDARD_ISO = 1;
constexpr int NX_SURFACE_FINISH_STANDARD_MAX = 5;
