// The entity-type list of the store: one row per entity type code 0 to 48. Every dispatch on an
// entity type comes from it: the Gco_Entity_Type enum (gco_header.h), the free table of the slot
// free, the copy, compare and dump dispatch, the record kinds that the field walks use
// (record_kinds.h) and the type families of the record checks and dumps.
//
// Columns of a row:
//   code    the entity type code, as stored in GCO_Header::entity_type
//   enum    the name of the code in Gco_Entity_Type
//   name    the short name of the type (the <name> of name_equal for an `own` row)
//   record  the record structure the slot's entity pointer holds (void when none)
//   role    own      the row describes the record: its field list follows
//           alias    the record of an earlier row (brep for the open solid, detail for the group)
//           member   a record described in GCO_MEMBER_RECORDS (record_fields.h)
//           hand     a record whose copy, compare and free are written by hand (header, lists)
//           pending  a drafting or feature record not described yet: only its free is known
//           none     no record
//   fields  the field list of an `own` row (record_fields.h); GCO_NO_FIELDS otherwise
//   free    the free routine the slot free calls (nullptr: the record is left alone)
//   copy    the copy routine of the type (nullptr: none; the generated deep copy still exists for
//           every described record)
//   dump    the record dump the slot dump prints; it takes the record, or the slot (fsol)
//   flags   GCO_TYPE_* below
//
// How to add a record kind (a drafting or feature record, say):
//   1. Write its structure in the header of its family, every field in order.
//   2. Write its field list GCO_<KIND>_FIELDS(F) in record_fields.h, one F(...) per field, with
//      the field kind that says what the field holds (a gco id, an owned array, a sub-record...).
//      Owned records or structures it points to get their own list and a line in
//      GCO_MEMBER_RECORDS or GCO_ELEMENT_RECORDS.
//   3. Change its row below to role `own` with its field list, and name its free, copy and dump
//      routines. Written by hand only where a mode, a default or a text is fixed for the kind:
//      create_<kind>, a copy_<kind> that re-creates through a mode, and print_<kind>. Its free
//      is one line over gco_free_record; its deep copy, compare, release and id walk come from
//      the list.
//   The build fails when the list and the structure disagree (record_kinds.cpp checks that the
//   listed fields cover the structure in order, with nothing left out).
#pragma once

// Type families: what the record checks accept, and which dumps show the record.
constexpr unsigned GCO_TYPE_CHECKED = 1u;      // check_gco_structure accepts the kind
constexpr unsigned GCO_TYPE_CURVE = 2u;        // print_curve dumps it
constexpr unsigned GCO_TYPE_SURFACE = 4u;      // print_surface dumps it
constexpr unsigned GCO_TYPE_NO_SLOT_DUMP = 8u; // the slot dump prints no record for it

#define GCO_NO_FIELDS(F)

// clang-format off
#define GCO_ENTITY_TYPES(X)                                                                                                                                           \
/*  code enum                  name             record          role     fields                free              copy              dump              flags */                   \
    X(0,  GCO_EMPTY,           empty,           void,           none,    GCO_NO_FIELDS,        nullptr,          nullptr,          nullptr,          0u)                        \
    X(1,  GCO_POINT,           point,           GCO_Point,      own,     GCO_POINT_FIELDS,     free_point,       kw_copy_point,    print_point,      GCO_TYPE_CHECKED)          \
    X(2,  GCO_CONIC,           conic,           GCO_Conic,      own,     GCO_CONIC_FIELDS,     free_conic,       copy_conic,       print_conic,      GCO_TYPE_CHECKED | GCO_TYPE_CURVE) \
    X(3,  GCO_STRING,          string,          GCO_String,     own,     GCO_STRING_FIELDS,    free_string,      copy_string,      print_string,     GCO_TYPE_CHECKED | GCO_TYPE_CURVE) \
    X(4,  GCO_TEXT,            text,            GCO_Text,       own,     GCO_TEXT_FIELDS,      free_text,        copy_text,        print_text,       GCO_TYPE_CHECKED)          \
    X(5,  GCO_DESIGN_INSTANCE, design_instance, void,           none,    GCO_NO_FIELDS,        nullptr,          nullptr,          nullptr,          GCO_TYPE_CHECKED)          \
    X(6,  GCO_PCURVE,          pcurve,          GCO_Pcurve,     own,     GCO_PCURVE_FIELDS,    free_pcurve,      copy_pcurve,      print_pcurve,     GCO_TYPE_CHECKED | GCO_TYPE_CURVE) \
    X(7,  GCO_PSURFACE,        psurface,        GCO_Psurface,   own,     GCO_PSURFACE_FIELDS,  free_psurface,    copy_psurface,    print_psurface,   GCO_TYPE_CHECKED | GCO_TYPE_SURFACE) \
    X(8,  GCO_TCYLINDER,       tcylinder,       GCO_Tcyl,       own,     GCO_TCYL_FIELDS,      free_tcylinder,   copy_tcylinder,   print_tcylinder,  GCO_TYPE_CHECKED | GCO_TYPE_SURFACE) \
    X(9,  GCO_SREVOLUTION,     srevolution,     GCO_Srev,       own,     GCO_SREV_FIELDS,      free_srevolution, copy_srevolution, print_srevolution, GCO_TYPE_CHECKED | GCO_TYPE_SURFACE) \
    X(10, GCO_RSURFACE,        rsurface,        GCO_Rsurface,   own,     GCO_RSURFACE_FIELDS,  free_rsurface,    copy_rsurface,    print_rsurface,   GCO_TYPE_CHECKED | GCO_TYPE_SURFACE | GCO_TYPE_NO_SLOT_DUMP) \
    X(11, GCO_DIMENSION,       dimension,       GCO_Dimension,  own,     GCO_DIMENSION_FIELDS, free_dimension,   nullptr,          print_dimension,  0u)                        \
    X(12, GCO_COMPLEX,         complex,         void,           none,    GCO_NO_FIELDS,        nullptr,          nullptr,          nullptr,          GCO_TYPE_CHECKED)          \
    X(13, GCO_DESIGN,          design,          GCO_Design,     own,     GCO_DESIGN_FIELDS,    free_design,      copy_design,      nullptr,          GCO_TYPE_CHECKED)          \
    X(14, GCO_DRAWING,         drawing,         GCO_Drawing,    own,     GCO_DRAWING_FIELDS,   free_drawing,     copy_drawing,     print_drawing,    GCO_TYPE_CHECKED)          \
    X(15, GCO_VIEW,            view,            GCO_View,       own,     GCO_VIEW_FIELDS,      free_view,        copy_view,        print_view,       GCO_TYPE_CHECKED)          \
    X(16, GCO_ESPACE,          espace,          GCO_Espace,     own,     GCO_ESPACE_FIELDS,    free_espace,      copy_espace,      print_espace,     GCO_TYPE_CHECKED)          \
    X(17, GCO_KIND_HEADER,     header,          GCO_Header,     hand,    GCO_NO_FIELDS,        nullptr,          nullptr,          nullptr,          GCO_TYPE_CHECKED)          \
    X(18, GCO_KIND_RELATIONS,  relations,       GCO_Relations,  hand,    GCO_NO_FIELDS,        nullptr,          nullptr,          nullptr,          GCO_TYPE_CHECKED)          \
    X(19, GCO_KIND_ATTRIBUTES, attributes,      GCO_Attributes, hand,    GCO_NO_FIELDS,        nullptr,          nullptr,          nullptr,          GCO_TYPE_CHECKED)          \
    X(20, GCO_KIND_GENERATOR,  generator,       GCO_Generator,  member,  GCO_NO_FIELDS,        nullptr,          nullptr,          nullptr,          GCO_TYPE_CHECKED)          \
    X(21, GCO_KIND_21,         kind_21,         void,           none,    GCO_NO_FIELDS,        nullptr,          nullptr,          nullptr,          GCO_TYPE_CHECKED)          \
    X(22, GCO_PLANE,           plane,           GCO_Plane,      own,     GCO_PLANE_FIELDS,     free_plane,       copy_plane,       print_plane,      GCO_TYPE_SURFACE)          \
    X(23, GCO_VERTEX,          vertex,          GCO_Vertex,     own,     GCO_VERTEX_FIELDS,    free_vertex,      copy_vertex,      print_vertex,     0u)                        \
    X(24, GCO_EDGE,            edge,            GCO_Edge,       own,     GCO_EDGE_FIELDS,      free_edge,        copy_edge,        print_edge,       0u)                        \
    X(25, GCO_FACE,            face,            GCO_Face,       own,     GCO_FACE_FIELDS,      free_face,        copy_face,        print_face,       0u)                        \
    X(26, GCO_BREP,            brep,            GCO_Brep,       own,     GCO_BREP_FIELDS,      free_brep,        nullptr,          print_brep,       0u)                        \
    X(27, GCO_OPEN_SOLID,      open_solid,      GCO_Brep,       alias,   GCO_NO_FIELDS,        free_brep,        nullptr,          print_brep,       0u)                        \
    X(28, GCO_FSOL,            fsol,            GCO_Fsol,       own,     GCO_FSOL_FIELDS,      free_fsol,        copy_fsol,        print_fsol,       0u)                        \
    X(29, GCO_PSOL,            psol,            GCO_Psol,       own,     GCO_PSOL_FIELDS,      free_psol,        copy_psol,        nullptr,          0u)                        \
    X(30, GCO_CSOL,            csol,            GCO_Csol,       own,     GCO_CSOL_FIELDS,      free_csol,        copy_csol,        nullptr,          0u)                        \
    X(31, GCO_CYLINDER,        cylinder,        GCO_Cylinder,   own,     GCO_CYLINDER_FIELDS,  free_cylinder,    copy_cylinder,    print_cylinder,   GCO_TYPE_SURFACE)          \
    X(32, GCO_CONE,            cone,            GCO_Cone,       own,     GCO_CONE_FIELDS,      free_cone,        copy_cone,        print_cone,       GCO_TYPE_SURFACE)          \
    X(33, GCO_SPHERE,          sphere,          GCO_Sphere,     own,     GCO_SPHERE_FIELDS,    free_sphere,      copy_sphere,      print_sphere,     GCO_TYPE_SURFACE)          \
    X(34, GCO_TORUS,           torus,           GCO_Torus,      own,     GCO_TORUS_FIELDS,     free_torus,       copy_torus,       print_torus,      GCO_TYPE_SURFACE)          \
    X(35, GCO_DETAIL,          detail,          GCO_Detail,     own,     GCO_DETAIL_FIELDS,    free_detail,      copy_detail,      print_detail,     0u)                        \
    X(36, GCO_DITTO,           ditto,           GCO_Ditto,      own,     GCO_DITTO_FIELDS,     free_ditto,       copy_ditto,       print_ditto,      0u)                        \
    X(37, GCO_DIMENSION2,      dimension2,      GCO_Dimension2, own,     GCO_DIMENSION2_FIELDS,free_dimension2,  copy_dimension2,  print_dimension2, 0u)                        \
    X(38, GCO_XHATCH,          xhatch,          GCO_Xhatch,     own,     GCO_XHATCH_FIELDS,    free_xhatch,      copy_xhatch,      print_xhatch,     0u)                        \
    X(39, GCO_CST,             cst,             GCO_Cst,        own,     GCO_CST_FIELDS,       free_cst,         copy_cst,         print_cst,        0u)                        \
    X(40, GCO_CONSTRAINT,      constraint,      GCO_Constraint, own,     GCO_CONSTRAINT_FIELDS, free_constraint, copy_constraint,  print_constraint, GCO_TYPE_NO_SLOT_DUMP)                        \
    X(41, GCO_SKETCH,          sketch,          GCO_Sketch,     own,     GCO_SKETCH_FIELDS,    free_sketch,      copy_sketch,      print_sketch,     GCO_TYPE_NO_SLOT_DUMP)                        \
    X(42, GCO_EXPRESSION,      expression,      GCO_Expression, own,     GCO_EXPRESSION_FIELDS, free_expression, copy_expression,  print_expression, GCO_TYPE_NO_SLOT_DUMP)                        \
    X(43, GCO_ANALYSIS,        analysis,        void,           none,    GCO_NO_FIELDS,        nullptr,          nullptr,          nullptr,          0u)                        \
    X(44, GCO_COMP_CRV,        comp_crv,        GCO_Comp_crv,   own,     GCO_COMP_CRV_FIELDS,  free_comp_crv,    copy_comp_crv,    print_comp_crv,   0u)                        \
    X(45, GCO_GROUP,           group,           GCO_Detail,     alias,   GCO_NO_FIELDS,        free_detail,      nullptr,          print_detail,     0u)                        \
    X(46, GCO_VIEW_3D,         view_3d,         GCO_View3d,     own,     GCO_VIEW_3D_FIELDS,   free_view_3d,     copy_view_3d,     print_view_3d,    GCO_TYPE_CHECKED)          \
    X(47, GCO_FSOL2,           fsol2,           GCO_Fsol2,      own,     GCO_FSOL2_FIELDS,     free_fsol2,       copy_fsol2,       print_fsol2,      0u)                        \
    X(48, GCO_MATERIAL,        material,        GCO_Material,   own,     GCO_MATERIAL_FIELDS,  free_material,    copy_material,    print_material,   GCO_TYPE_CHECKED)
// clang-format on
