// The element dispatch: type code to converter, entity type and message.
#include "catia4/read/elements/element_dispatch.h"

#include "catia4/read/appearance/model_attributes.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/elements/bspline_curves.h"
#include "catia4/read/elements/bspline_surfaces.h"
#include "catia4/read/elements/composite_curves.h"
#include "catia4/read/elements/draw_elements.h"
#include "catia4/read/elements/planes_axes.h"
#include "catia4/read/elements/wireframe.h"
#include "catia4/read/reader_codes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "runtime/messages.h"

namespace {

// What a converter gets: the element and its values.
struct Converter_Input {
    // The converters that read from values alone ignore both numbers; curves, surfaces and faceted
    // solids pass on the model, and the first two the element's id as well.
    int model, catia_id;
    unsigned char* values;
    int count, stype;
};
using Converter = int (*)(const Converter_Input& in, void** record);

// Makes a table entry from a converter that needs only the values. The converter is a template
// argument, so each use is a function of its own whose address fits Converter.
template <typename Record, int (*convert)(const unsigned char*, int, Record**)>
int plain(const Converter_Input& in, void** record)
{
    // The converter writes to a pointer of its real type, and only then is it handed on as void*.
    // Passing the void** itself under a cast would break the aliasing rules.
    Record* r = nullptr;
    const int result = convert(in.values, in.count, &r);
    // On a negative result *record is left alone, so the caller's null stays in place.
    if (result >= 0) *record = r;
    return result;
}

// Curves and surfaces of secondary type 1 read nothing beyond their values.
int curve(const Converter_Input& in, void** record)
{
    GCO_Pcurve* r = nullptr;
    const int model = in.stype == V4_STYPE_PLAIN ? 0 : in.model;
    const int result = read_curve_cat(model, in.catia_id, in.values, in.count, &r);
    if (result >= 0) *record = r;
    return result;
}

// Works as curve does, including model 0 for the plain secondary type, but makes a psurface, which
// read_element_gco then examines for partial degeneracy.
int surface(const Converter_Input& in, void** record)
{
    GCO_Psurface* r = nullptr;
    const int model = in.stype == V4_STYPE_PLAIN ? 0 : in.model;
    const int result = read_surface_cat(model, in.catia_id, in.values, in.count, &r);
    if (result >= 0) *record = r;
    return result;
}

// Serves V4_CODE_SOLID, while the faceted solid and faceted primitive codes go to faceted_edges.
// Both give a GCO_Fsol, so the rows share an entity type and differ only in the converter.
int faceted(const Converter_Input& in, void** record)
{
    GCO_Fsol* r = nullptr;
    const int result = dr_cat_fsol(in.model, in.values, in.count, &r);
    if (result >= 0) *record = r;
    return result;
}

int faceted_edges(const Converter_Input& in, void** record)
{
    GCO_Fsol* r = nullptr;
    const int result = dr_cat_fsol_edges(in.model, in.values, in.count, &r);
    if (result >= 0) *record = r;
    return result;
}

// One type code with all that reading it needs. entity_type must name the very record that convert
// makes: the header, the free routine and the cast to a psurface all rely on it, and the compiler
// cannot check it behind the void*.
struct Dispatch_Row {
    int type;
    Converter convert; // null: the type is refused with the message
    int entity_type;
    const char* message;
};

// Edge curves are pcurves: their slot is typed as the record it holds.
const Dispatch_Row rows[] = {
    {V4_CODE_POINT, plain<GCO_Point, dr_cat_point>, GCO_POINT, "Error: in reading point data\n"},
    {V4_CODE_LINE, plain<GCO_String, dr_cat_line>, GCO_STRING, "Error: in reading line data\n"},
    {V4_CODE_LINE_PRIMITIVE, plain<GCO_String, dr_cat_line>, GCO_STRING,
     "Error: in reading line data\n"},
    {V4_CODE_PIPE_SEGMENT, plain<GCO_String, dr_cat_line>, GCO_STRING,
     "Error: in reading line data\n"},
    {V4_CODE_CURVE, curve, GCO_PCURVE, "Error: in reading curve data\n"},
    {V4_CODE_CURVE_PRIMITIVE, curve, GCO_PCURVE, "Error: in reading curve data\n"},
    {V4_CODE_PLANE, plain<GCO_Plane, dr_cat_plane>, GCO_PLANE, "Error: in reading plane data\n"},
    {V4_CODE_SURFACE, surface, GCO_PSURFACE, "Error: in reading surface data\n"},
    {V4_CODE_FACE, nullptr, GCO_EMPTY, "Error: cannot read CATIA face via dr_cat_ent\n"},
    {V4_CODE_EDGE, plain<GCO_Pcurve, read_edge_curve_cat>, GCO_PCURVE,
     "Error: in reading edge data\n"},
    {V4_CODE_CONSTRAINT, plain<GCO_Cst, dr_cat_cst>, GCO_CST,
     "Error: in reading constraint data\n"},
    {V4_CODE_SOLID, faceted, GCO_FSOL, "Error: in reading fsol data\n"},
    {V4_CODE_ARC, plain<GCO_Conic, dr_cat_arc>, GCO_CONIC, "Error: in reading circle data\n"},
    {V4_CODE_ELLIPSE, plain<GCO_Conic, dr_cat_ellipse>, GCO_CONIC,
     "Error: in reading ellipse data\n"},
    {V4_CODE_PARABOLA, plain<GCO_Conic, dr_cat_parabola>, GCO_CONIC,
     "Error: in reading parabola data\n"},
    {V4_CODE_HYPERBOLA, plain<GCO_Conic, dr_cat_hyperbola>, GCO_CONIC,
     "Error: in reading hyperbola data\n"},
    {V4_CODE_DRAW_POINT, plain<GCO_Point, dr_cat_dpoint>, GCO_POINT,
     "Error: in reading draw point data\n"},
    {V4_CODE_DRAW_LINE, plain<GCO_String, dr_cat_dline>, GCO_STRING,
     "Error: in reading draw line data\n"},
    {V4_CODE_DRAW_CIRCLE_82, plain<GCO_Conic, dr_cat_dcircle>, GCO_CONIC,
     "Error: in reading draw circle data\n"},
    {V4_CODE_DRAW_CIRCLE, plain<GCO_Conic, dr_cat_dcircle>, GCO_CONIC,
     "Error: in reading draw circle data\n"},
    {V4_CODE_DRAW_ELLIPSE_86, plain<GCO_Conic, dr_cat_dellipse>, GCO_CONIC,
     "Error: in reading draw ellipse data\n"},
    {V4_CODE_DRAW_ELLIPSE, plain<GCO_Conic, dr_cat_dellipse>, GCO_CONIC,
     "Error: in reading draw ellipse data\n"},
    {V4_CODE_DRAW_PARABOLA_87, plain<GCO_Conic, dr_cat_dparabola>, GCO_CONIC,
     "Error: in reading parabola data\n"},
    {V4_CODE_DRAW_PARABOLA, plain<GCO_Conic, dr_cat_dparabola>, GCO_CONIC,
     "Error: in reading parabola data\n"},
    {V4_CODE_DRAW_HYPERBOLA_88, plain<GCO_Conic, dr_cat_dhyperbola>, GCO_CONIC,
     "Error: in reading hyperbola data\n"},
    {V4_CODE_DRAW_HYPERBOLA, plain<GCO_Conic, dr_cat_dhyperbola>, GCO_CONIC,
     "Error: in reading hyperbola data\n"},
    {V4_CODE_DRAW_CURVE, plain<GCO_Pcurve, dr_cat_dcrv>, GCO_PCURVE,
     "Error: in reading draw curve data\n"},
    {V4_CODE_CONIC, plain<GCO_Conic, dr_cat_conic>, GCO_CONIC, "Error: in reading conic data\n"},
    {V4_CODE_CONIC_PRIMITIVE, plain<GCO_Conic, dr_cat_conic>, GCO_CONIC,
     "Error: in reading conic data\n"},
    {V4_CODE_FACETED_SOLID, faceted_edges, GCO_FSOL, "Error: in reading fsol data\n"},
    {V4_CODE_FACETED_PRIMITIVE, faceted_edges, GCO_FSOL, "Error: in reading fsol data\n"},
};

// A linear search in which the first row with the code wins, so a second row for the same code
// would never be reached. The pointer is into a constant table and stays valid.
const Dispatch_Row* row_of(int type)
{
    for (const Dispatch_Row& r : rows)
        if (r.type == type) return &r;
    return nullptr;
}

// A psurface flagged as partly degenerate gets the PDEGEN attribute once and
// loses the flag.
void note_partial_degeneracy(GCO_Data* slot)
{
    // The cast holds only for a slot whose record is a psurface; the caller tests the row's entity
    // type first.
    GCO_Psurface* s = static_cast<GCO_Psurface*>(slot->entity);
    if (s == nullptr ||
        (s->partial_degeneracy != GCO_PDEGEN_SPAN && s->partial_degeneracy != GCO_PDEGEN_PARTIAL))
        return;
    int row = 0;
    // A nonzero result means the slot has no such attribute yet, so an existing one is neither
    // doubled nor changed.
    if (find_attribute(slot, 0, GCO_ATTR_PDEGEN_CODE, &row) != 0)
        add_int_attribute_k_u(slot, 0, GCO_ATTR_PDEGEN_CODE, "PDEGEN", s->partial_degeneracy,
                              ATTR_UNKNOWN);
    // Cleared whether or not the attribute was added just now, since from here on the attribute
    // carries the information.
    s->partial_degeneracy = 0;
}

} // namespace

// Tells what record a type would give without reading it. An unknown code gives 0; the face code
// has a row, so it gives GCO_EMPTY even though reading it is refused.
int element_entity_type(int type)
{
    const Dispatch_Row* r = row_of(type);
    return r ? r->entity_type : 0;
}

// Finds the row, converts the values, makes the header, and only when both exist fills the slot
// and adds attributes. It returns 0 on success and -1 otherwise, and each -1 leaves the slot
// unchanged.
int read_element_gco(int model, int catia_id, unsigned char* values, int count, int type, int stype,
                     int layer, int usage, GCO_Data* slot)
{
    const Dispatch_Row* r = row_of(type);
    // An unknown code fails without a message, as there is no row to take one from; a refused or
    // failed type prints its row's text.
    if (r == nullptr) return -1;
    if (r->convert == nullptr) {
        print_error_message("%s", r->message);
        return -1;
    }
    void* record = nullptr;
    // The braces fill Converter_Input by position, so their order must follow its fields. A result
    // of 0 or more with no record also counts as failure, which keeps a null entity out of the
    // slot.
    if (r->convert({model, catia_id, values, count, stype}, &record) < 0 || record == nullptr) {
        print_error_message("%s", r->message);
        return -1;
    }
    // Made after the record, so a failed conversion has no header to give back.
    GCO_Header* header =
        create_entity_header(GCO_HEADER_FULL, r->entity_type, layer, 'm', 'y', 'y', usage);
    if (header == nullptr) {
        // The record goes with the slot it was made for.
        gco_free_routine(r->entity_type)(&record);
        return -1;
    }
    // From here the slot holds the record and header. Its old pointers are overwritten without
    // being freed, so it must come in with nothing of its own.
    slot->entity = record;
    slot->header = header;
    // Both steps below work on the slot, so they must follow the two assignments above. The
    // degeneracy flag becomes an attribute before the model's own attributes are read.
    if (r->entity_type == GCO_PSURFACE) note_partial_degeneracy(slot);
    read_model_attributes(model, catia_id, r->entity_type, slot);
    return 0;
}
