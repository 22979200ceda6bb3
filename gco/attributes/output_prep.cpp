/*
 * Reads, writes and rescales attribute rows in the slots of a gco block, and composes two 4x3
 * transforms. The material getter and setter both find their property in one constant table, so
 * they agree on the row's code and value letter. The block walks start from slot ids, and a record
 * is cast only after its slot's type has matched. Apart from that table no state is kept here:
 * results go into the caller's block, a result pointer or the error messages.
 */
#include "gco/attributes/output_prep.h"
#include "gco/attributes/output_prep_slots.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// ---- material properties

namespace {

// One row per property, its code being the base plus its number, so shininess has number 5 and
// code 99991005. The letter decides which member of a value cell is read and written. Lookups hand
// out pointers into this table, so it has to stay constant and static.
const Gco_Material_Property_Row kProperties[] = {
    {GCO_AMBIENT_COLOUR, GCO_MATERIAL_PROPERTY_BASE + GCO_AMBIENT_COLOUR, "AMBIENT_COLOUR", 'i'},
    {GCO_DIFFUSE_COLOUR, GCO_MATERIAL_PROPERTY_BASE + GCO_DIFFUSE_COLOUR, "DIFFUSE_COLOUR", 'i'},
    {GCO_SPECULAR_COLOUR, GCO_MATERIAL_PROPERTY_BASE + GCO_SPECULAR_COLOUR, "SPECULAR_COLOUR", 'i'},
    {GCO_EMISSIVE_COLOUR, GCO_MATERIAL_PROPERTY_BASE + GCO_EMISSIVE_COLOUR, "EMISSIVE_COLOUR", 'i'},
    {GCO_SHININESS, GCO_MATERIAL_PROPERTY_BASE + GCO_SHININESS, "SHININESS", 'd'},
    {GCO_OPACITY, GCO_MATERIAL_PROPERTY_BASE + GCO_OPACITY, "OPACITY", 'd'},
    {GCO_AMBIENT_COEFF, GCO_MATERIAL_PROPERTY_BASE + GCO_AMBIENT_COEFF, "AMBIENT_COEFF", 'd'},
    {GCO_DIFFUSE_COEFF, GCO_MATERIAL_PROPERTY_BASE + GCO_DIFFUSE_COEFF, "DIFFUSE_COEFF", 'd'},
    {GCO_SPECULAR_COEFF, GCO_MATERIAL_PROPERTY_BASE + GCO_SPECULAR_COEFF, "SPECULAR_COEFF", 'd'},
    {GCO_TRANSPARENCY_COLOUR, GCO_MATERIAL_PROPERTY_BASE + GCO_TRANSPARENCY_COLOUR,
     "TRANSPARENCY_COLOUR", 'i'},
    {GCO_BUMP_INTENSITY, GCO_MATERIAL_PROPERTY_BASE + GCO_BUMP_INTENSITY, "BUMP_INTENSITY", 'd'},
    {GCO_BUMP_SOFTNESS, GCO_MATERIAL_PROPERTY_BASE + GCO_BUMP_SOFTNESS, "BUMP_SOFTNESS", 'd'},
    {GCO_REFLECTION, GCO_MATERIAL_PROPERTY_BASE + GCO_REFLECTION, "REFLECTION", 'd'},
    {GCO_REFRACTION_VALUE, GCO_MATERIAL_PROPERTY_BASE + GCO_REFRACTION_VALUE, "REFRACTION_VALUE",
     'd'},
    {GCO_EMISSIVE_COEFF, GCO_MATERIAL_PROPERTY_BASE + GCO_EMISSIVE_COEFF, "EMISSIVE_COEFF", 'd'},
};

// Gives the slot's list only when it has rows to walk, so an empty list and a missing one look the
// same to callers. A slot array carries no length, so the caller must keep the id below the number
// of slots.
GCO_Attributes* valid_list(const GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return nullptr;
    GCO_Attributes* list = slots[id].attributes;
    return list != nullptr && list->count > 0 && list->rows != nullptr ? list : nullptr;
}

// The row's two cells, of the property's letter; a row of another letter or fewer cells is
// given two new cells (releasing what it held).
bool make_pair_row(GCO_Attribute* row, char letter)
{
    // A row with more than two cells also passes as it is; its further cells stay untouched.
    if (row->value_type == letter && row->nvalues >= 2 && row->values != nullptr) return true;
    // The new cells are obtained before the old ones are released, so a row keeps its former
    // contents when memory runs out.
    GCO_Value_Cell* cells = static_cast<GCO_Value_Cell*>(std::calloc(2, sizeof(GCO_Value_Cell)));
    if (cells == nullptr) return false;
    free_attribute(row);
    row->value_type = letter;
    row->nvalues = 2;
    row->values = cells;
    return true;
}

int add_property_row(GCO_Data* slots, int id, const Gco_Material_Property_Row& p, int first,
                     double value)
{
    // This list of one row only carries the values to add_attribute_record and is freed here
    // whether or not the adding succeeded.
    GCO_Attributes* list = nullptr;
    if (p.value_type == 'i') {
        // The cast cuts towards zero, so 254.9 is stored as 254; the value has to fit an int32.
        const int32_t values[2] = {first, (int32_t)value};
        list =
            create_attributes(GCO_ATTRIBUTES_ARRAYS, 1, p.code, ATTR_KNOWN, p.name, 'i', 2, values);
    } else {
        const double values[2] = {(double)first, value};
        list =
            create_attributes(GCO_ATTRIBUTES_ARRAYS, 1, p.code, ATTR_KNOWN, p.name, 'd', 2, values);
    }
    // A row that could not be made is no record to free.
    if (list == nullptr) return -1;
    int result = add_attribute_record(slots, id, list);
    free_attributes(&list);
    return result;
}

} // namespace

const Gco_Material_Property_Row* gco_material_property(int property)
{
    // Both forms reduce to the number: 99991005 becomes 5, and 5 stays 5. The base itself is not
    // above the base, so it stays 99991000 and matches no row.
    int number =
        property > GCO_MATERIAL_PROPERTY_BASE ? property - GCO_MATERIAL_PROPERTY_BASE : property;
    for (const Gco_Material_Property_Row& p : kProperties)
        if (p.number == number) return &p;
    return nullptr;
}

void check_shininess_value(int property, double value)
{
    // Going through the table lets the check recognise shininess by number or by code. The limits
    // 0.0 and 1.0 themselves pass without a message.
    const Gco_Material_Property_Row* p = gco_material_property(property);
    if (p != nullptr && p->number == GCO_SHININESS && (value < 0.0 || value > 1.0))
        print_error_message("Shininess value %g outside ZID range 0.0 - 1.0\n", value);
}

int get_material_attribute(const GCO_Data* slots, int id, double* result, int property)
{
    const Gco_Material_Property_Row* p = gco_material_property(property);
    const GCO_Attributes* list = valid_list(slots, id);
    if (p == nullptr || list == nullptr || result == nullptr) return -1;
    int found = -1;
    // The loop runs on after a match, which is how a later row overrides an earlier one. Until a
    // row matches, *result is not written, so the caller's value survives a -1.
    for (int i = 0; i < list->count; ++i) {
        const GCO_Attribute& row = list->rows[i];
        if (row.code != p->code || row.nvalues < 2 || row.values == nullptr) continue;
        // A double is accepted for every property, even a colour; an int row counts only where the
        // table's letter is 'i'.
        if (row.value_type == 'd') {
            *result = row.values[1].d;
            found = 0;
        } else if (row.value_type == 'i' && p->value_type == 'i') {
            *result = row.values[1].i;
            found = 0;
        }
    }
    return found;
}

int set_material_attribute(GCO_Data* slots, int id, int first, double value, int property)
{
    const Gco_Material_Property_Row* p = gco_material_property(property);
    if (p == nullptr || slots == nullptr || id < 0) return -1;
    check_shininess_value(property, value);
    GCO_Attributes* list = valid_list(slots, id);
    // A slot without a usable list skips the loop and goes straight to adding a row.
    for (int i = 0; list != nullptr && i < list->count; ++i) {
        GCO_Attribute& row = list->rows[i];
        if (row.code != p->code) continue;
        // The row must have the table's letter before its cells are written, because the letter
        // tells readers whether to take the int or the double.
        if (!make_pair_row(&row, p->value_type)) return -1;
        if (p->value_type == 'i') {
            row.values[0].i = first;
            row.values[1].i = (int32_t)value;
        } else {
            row.values[0].d = first;
            row.values[1].d = value;
        }
        return 0;
    }
    if (add_property_row(slots, id, *p, first, value) != 0) {
        print_error_message("Failed to add attribute to ZID Entity\n");
        return -1;
    }
    return 1;
}

// ---- block walks

namespace {

using output_prep::is_brep;
using output_prep::slot_of;
using output_prep::type_of;

template <class T>
T* record_of(GCO_Block* block, int id, int type)
{
    // An absent slot has type -1, so s is dereferenced only once a header with the wanted type was
    // found. T must be the record type that belongs to the type constant. The result is still null
    // for a slot with a header but no record.
    GCO_Data* s = slot_of(block, id);
    return type_of(s) == type ? static_cast<T*>(s->entity) : nullptr;
}

// Calls visit(face id, face) for every face of the solid that the block holds.
template <class Visit>
void for_each_face(GCO_Block* block, const GCO_Brep* brep, Visit visit)
{
    size_t n = brep_face_count(brep);
    for (size_t k = 0; brep->faceid != nullptr && k < n; ++k) {
        GCO_Face* face = record_of<GCO_Face>(block, brep->faceid[k], GCO_FACE);
        if (face != nullptr) visit(brep->faceid[k], face);
    }
}

// Calls visit(edge id, edge) for every edge entry (id above 0) of the face.
template <class Visit>
void for_each_edge(GCO_Block* block, const GCO_Face* face, Visit visit)
{
    // Entries are counted only for a face with at least one domain. An edge listed twice, or
    // shared by two faces, is visited once per entry, so a visitor must bear repetition: setting a
    // colour does, multiplying a value would not.
    size_t n = face->ndom > 0 ? face_entry_count(face) : 0;
    for (size_t k = 0; face->edgeptr != nullptr && k < n; ++k) {
        int id = face->edgeptr[k];
        GCO_Edge* edge = id > 0 ? record_of<GCO_Edge>(block, id, GCO_EDGE) : nullptr;
        if (edge != nullptr) visit(id, edge);
    }
}

} // namespace

int scale_facet_point_attributes(GCO_Block* block, double factor)
{
    // Going by slot rather than through the solids reaches each face once, so a point is not
    // scaled twice in one call. The factor is applied in place, so two calls with 2 scale by 4.
    for (int id = 0; block != nullptr && id < block->num_ents; ++id) {
        if (type_of(slot_of(block, id)) != GCO_FACE) continue;
        GCO_Attributes* list = valid_list(block->gco_data, id);
        for (int i = 0; list != nullptr && i < list->count; ++i) {
            GCO_Attribute& row = list->rows[i];
            if (row.code != GCO_ATTR_FACET_POINT_CODE || row.value_type != 'd' || row.nvalues < 3 ||
                row.values == nullptr)
                continue;
            // Values after the third, such as a surface point's u and v, keep their size.
            for (int k = 0; k < 3; ++k) row.values[k].d *= factor;
        }
    }
    return 0;
}

void propagate_brep_colour(GCO_Block* block, int brep_id, int first, int colour)
{
    GCO_Data* solid = slot_of(block, brep_id);
    // Passing this test also proves that the block, its slots and the solid's record exist, which
    // the lines below rely on.
    if (!is_brep(solid)) return;
    GCO_Data* slots = block->gco_data;
    for_each_face(block, static_cast<GCO_Brep*>(solid->entity), [&](int face_id, GCO_Face* face) {
        set_colour_attribute(slots, face_id, first, colour);
        // The colour call gets only the slot array, without its length, so the surface id is
        // checked against the block first. Face and edge ids were already checked by the walks.
        if (slot_of(block, face->surfid) != nullptr)
            set_colour_attribute(slots, face->surfid, first, colour);
        for_each_edge(block, face, [&](int edge_id, GCO_Edge* edge) {
            set_colour_attribute(slots, edge_id, first, colour);
            if (slot_of(block, edge->curvid) != nullptr)
                set_colour_attribute(slots, edge->curvid, first, colour);
        });
    });
}

int compose_transform_matrix(const Transform4x3& second, const Transform4x3& first,
                             Transform4x3* result)
{
    // The sums add onto r, so it starts at zero. It is kept apart from *result, which may be one
    // of the inputs still being read.
    Transform4x3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) r.m[i][j] += first.m[i][k] * second.m[k][j];
    // Points are rows multiplied from the left, so the first offset passes through the second 3x3
    // part. With a first offset of 1 in x, then a scale by 2 and an offset of 5, the combined
    // offset is 1 x 2 + 5 = 7.
    for (int j = 0; j < 3; ++j) {
        r.m[3][j] = second.m[3][j];
        for (int k = 0; k < 3; ++k) r.m[3][j] += first.m[3][k] * second.m[k][j];
    }
    *result = r;
    return 0;
}
