/*
 * Reads, adds and overwrites attribute rows that are found in a slot's list by fixed codes. Reads
 * go through list_of and first_row, which turn a missing slot, list or row into null, so a getter
 * needs one test for "not there". Writes overwrite a row in place, merge a one-row list through
 * add_one_row or a named adder, or take a zeroed row from append_row and fill its cells. The
 * slot's list is the only state shared between calls, and adding or deleting may move its rows, so
 * a row pointer must not be kept across such a call.
 */
#include "gco/attributes/named_attributes_more.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/output_prep.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/settings/store_settings.h"
#include "runtime/messages.h"

namespace {

// Null stands for no slots, a negative id, no list and an empty list alike. The upper bound of id
// is not tested, so the caller must pass an id inside the slot array.
const GCO_Attributes* list_of(const GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return nullptr;
    const GCO_Attributes* list = slots[id].attributes;
    return list != nullptr && list->rows != nullptr && list->count > 0 ? list : nullptr;
}

// The first row with the code (and the letter, when one is given).
GCO_Attribute* first_row(const GCO_Attributes* list, int32_t code, char letter = 0)
{
    // A null list skips the loop, so the result of list_of can be passed straight in. Without a
    // letter the first row with the code is returned whatever it holds, and the caller must test
    // value_type before reading a cell.
    for (int i = 0; list != nullptr && i < list->count; ++i) {
        GCO_Attribute& r = list->rows[i];
        if (r.code == code && (letter == 0 || r.value_type == letter)) return &r;
    }
    return nullptr;
}

// -1 stands for a slot without a header, so type tests in the callers refuse such a slot. slots
// and id must have been checked before.
int type_of(const GCO_Data* slots, int id)
{
    return slots[id].header != nullptr ? slots[id].header->entity_type : -1;
}

// One row built as a list of its own and merged into the slot's list.
template <class... Values>
int add_one_row(GCO_Data* slots, int id, int32_t code, char flag, const char* name, char letter,
                int n, Values... values)
{
    // n must equal the number of values passed, and their C++ types must suit the letter: int for
    // 'i', double for 'd'. That is why add_material_property_attribute converts its two values
    // first.
    GCO_Attributes* list =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, code, flag, name, letter, n, values...);
    int result = list != nullptr ? add_attribute_record(slots, id, list) : -1;
    // The list is only a carrier for the merge and is released on success and failure alike.
    free_attributes(&list);
    return result;
}

// A new row at the end of the slot's list (a list of no rows made first), its n cells allocated
// and zero; null when memory runs out or the 16-bit row count is full.
GCO_Attribute* append_row(GCO_Data* slots, int id, int32_t code, char flag, const char* name,
                          char letter, int n)
{
    // The row keeps the pointer that gco_attribute_name returns, not the caller's; a null from it
    // fails the append.
    const char* held = gco_attribute_name(name);
    GCO_Attributes*& list = slots[id].attributes;
    // A list made here stays on the slot even if a later step fails; it then simply has no rows.
    if (list == nullptr) list = create_attributes(GCO_MODE_EMPTY, 0);
    if (held == nullptr || list == nullptr || list->count >= GCO_MAX_INT16_COUNT) return nullptr;
    // The cells are allocated before the row array grows, so either allocation can fail with the
    // existing rows intact. At least one cell is requested even for n of 0, so null can only mean
    // that memory ran out.
    GCO_Value_Cell* cells =
        static_cast<GCO_Value_Cell*>(gco_calloc(n > 0 ? (size_t)n : 1, sizeof(GCO_Value_Cell)));
    if (cells == nullptr) return nullptr;
    GCO_Attribute* rows = static_cast<GCO_Attribute*>(
        gco_realloc(list->rows, ((size_t)list->count + 1) * sizeof(GCO_Attribute)));
    if (rows == nullptr) {
        gco_free(cells);
        return nullptr;
    }
    // The old array may have been moved by the realloc, so pointers to rows taken earlier are
    // invalid from here on.
    list->rows = rows;
    GCO_Attribute& row = rows[list->count];
    std::memset(&row, 0, sizeof row);
    row.unknown = flag;
    row.code = code;
    row.name = held;
    row.value_type = letter;
    row.nvalues = (int16_t)n;
    row.values = cells;
    // The count is raised last, once the row is complete. The row returned is therefore at index
    // count - 1, which add_exploded_attribute relies on to remove it again.
    list->count++;
    return &row;
}

char* dup_first_text(const GCO_Attribute* row)
{
    // Null means there is no value to copy or the copy failed; a row whose text pointer is null
    // yields an empty string instead. The caller owns the copy.
    if (row == nullptr || row->nvalues < 1 || row->values == nullptr) return nullptr;
    return gco_text_copy(row->values[0].t != nullptr ? row->values[0].t : "");
}

} // namespace

// ---- extents and stroked PMI

int get_frame_extents_attribute(const GCO_Data* slots, int id, double p1[3], double p2[3])
{
    // The search ignores the letter, so if the first row with this code is not of doubles the
    // result is 0, even when a later one is. p1 and p2 are written only when 1 is returned.
    const GCO_Attribute* row = first_row(list_of(slots, id), GCO_ATTR_FRAME_EXTENTS_CODE);
    // The values are read as doubles: a row of another letter holds none.
    if (row == nullptr || row->value_type != 'd' || row->nvalues < 6 || row->values == nullptr)
        return 0;
    for (int k = 0; k < 3; ++k) {
        p1[k] = row->values[k].d;
        p2[k] = row->values[3 + k].d;
    }
    return 1;
}

int get_dim_extents_attribute(const GCO_Attributes* list, double out[8])
{
    if (list == nullptr || list->rows == nullptr) return 0;
    const GCO_Attribute* row = first_row(list, GCO_ATTR_DIM_EXTENTS_CODE, 'd');
    // The count must be exactly 8, unlike the frame extents, where six or more will do.
    if (row == nullptr || row->nvalues != GCO_DIM_EXTENTS_VALUES || row->values == nullptr)
        return 0;
    for (int k = 0; k < GCO_DIM_EXTENTS_VALUES; ++k) out[k] = row->values[k].d;
    return 1;
}

int set_dim_extents_attribute(GCO_Data* slots, int id, const double values[8])
{
    if (slots == nullptr || id < 0) return -1;
    const GCO_Attributes* list = list_of(slots, id);
    // The loop looks for the index, which set_real_attribute_values needs, and matches code and
    // letter as get_dim_extents_attribute does. A row with the code but another letter is left
    // alone and a new row is appended, which the getter then finds.
    for (int i = 0; list != nullptr && i < list->count; ++i)
        if (list->rows[i].code == GCO_ATTR_DIM_EXTENTS_CODE && list->rows[i].value_type == 'd')
            return set_real_attribute_values(slots, id, i, GCO_DIM_EXTENTS_VALUES, values);
    GCO_Attribute* row = append_row(slots, id, GCO_ATTR_DIM_EXTENTS_CODE, ATTR_KNOWN,
                                    GCO_ATTR_DIM_EXTENTS_NAME, 'd', GCO_DIM_EXTENTS_VALUES);
    if (row == nullptr) {
        print_error_message("Error: in malloc/realloc for KW_ATTR_DIM_EXTENTS attr\n");
        return -1;
    }
    for (int k = 0; k < GCO_DIM_EXTENTS_VALUES; ++k) row->values[k].d = values[k];
    return 0;
}

// length and centre are written independently, and 1 does not tell which was found: a slot with
// only the centre row gives 1 and leaves *length as it was. Callers should set both beforehand.
int get_pmi_polyline_attributes(const GCO_Data* slots, int id, double* length, double centre[3])
{
    const GCO_Attributes* list = list_of(slots, id);
    int found = 0;
    // There is no break after a match, which is what makes the last row of each kind win.
    for (int i = 0; list != nullptr && i < list->count; ++i) {
        const GCO_Attribute& r = list->rows[i];
        if (r.value_type != 'd' || r.values == nullptr) continue;
        if (r.code == GCO_ATTR_PMI_POLYLINE_LEN_CODE && r.nvalues >= 1) {
            *length = r.values[0].d;
            found = 1;
        } else if (r.code == GCO_ATTR_PMI_POLYLINE_COG_CODE && r.nvalues >= 3) {
            for (int k = 0; k < 3; ++k) centre[k] = r.values[k].d;
            found = 1;
        }
    }
    return found;
}

int get_pmi_polyline_unicode_attribute(const GCO_Data* slots, int id, char** text)
{
    char* copy =
        dup_first_text(first_row(list_of(slots, id), GCO_ATTR_PMI_POLYLINE_UNICODE_CODE, 't'));
    // *text is left untouched on failure, so it must not be freed then unless the caller had set
    // it.
    if (copy == nullptr) return -1;
    *text = copy;
    return 0;
}

char* dup_csys_type_attribute(const GCO_Data* slots, int id)
{
    return dup_first_text(first_row(list_of(slots, id), GCO_ATTR_CSYS_TYPE_CODE, 't'));
}

// ---- faces and solids

int add_face_split_tag(GCO_Data* slots, int id, int tag)
{
    if (slots == nullptr || id < 0) return -1;
    // Only a missing list counts as "no attributes"; a list with no rows goes on and gets a new
    // row. This is why the search below uses the slot's list directly and not list_of.
    if (slots[id].attributes == nullptr) {
        print_error_message("<ATTR> - Face tag not stored - no facet points\n");
        return 1;
    }
    GCO_Attribute* row = first_row(slots[id].attributes, GCO_ATTR_FACE_SPLIT_LIST_CODE, 'i');
    if (row == nullptr) {
        row = append_row(slots, id, GCO_ATTR_FACE_SPLIT_LIST_CODE, ATTR_KNOWN,
                         GCO_ATTR_FACE_SPLIT_LIST_NAME, 'i', 1);
        if (row == nullptr) {
            print_error_message("Error: in malloc/realloc for face_tag_list attr\n");
            return -1;
        }
        // The first tag creates the row and later ones lengthen it: tags 7 and then 9 give one row
        // holding 7, 9. Tags are not compared, so a repeated tag is stored again.
        row->values[0].i = tag;
    } else if (row->nvalues < 1 || row->values == nullptr) {
        print_error_message(
            "<ATTR> - Error - malloc problem - Zero items in FACE_SPLIT_LIST attr\n");
        return -1;
    } else {
        // The value count is 16-bit: a full list takes no more tags.
        GCO_Value_Cell* cells =
            row->nvalues < GCO_MAX_INT16_COUNT
                ? static_cast<GCO_Value_Cell*>(
                      gco_realloc(row->values, ((size_t)row->nvalues + 1) * sizeof(GCO_Value_Cell)))
                : nullptr;
        // A full list and a failed realloc both end here, and in both cases the row keeps its old
        // cells and count.
        if (cells == nullptr) {
            print_error_message("Error: in malloc/realloc for face_tag_list attr\n");
            return -1;
        }
        row->values = cells;
        // The cell gained by realloc has undefined content, so it is cleared as a whole before the
        // int is written into it.
        row->values[row->nvalues].raw = 0;
        row->values[row->nvalues].i = tag;
        row->nvalues++;
    }
    if (kwl_debug) {
        const GCO_Data& s = slots[id];
        print_error_message("<ATTR> - Face tag (%d) added as attr to gco face %d (he_id %d, tg_id "
                            "%d)\n",
                            tag, id, s.he_id, s.tg_id);
    }
    return 0;
}

int add_facet_point_attribute(GCO_Data* slots, int id, const double point[3], const double uv[2])
{
    // Point and parameters share one row of five doubles, so u is value 3 and v is value 4. No
    // existing row is looked for here.
    if (slots == nullptr || id < 0) return -1;
    return add_one_row(slots, id, GCO_ATTR_FACET_POINT_CODE, ATTR_KNOWN, GCO_ATTR_FACET_POINT_NAME,
                       'd', 5, point[0], point[1], point[2], uv[0], uv[1]);
}

int set_sewing_tolerance_attribute(GCO_Data* slots, int id, double tolerance)
{
    if (slots == nullptr || id < 0) return -1;
    int type = type_of(slots, id);
    // A slot without a header has type -1 and is refused here too.
    if (type != GCO_BREP && type != GCO_OPEN_SOLID) return -1;
    GCO_Attribute* row = first_row(list_of(slots, id), GCO_ATTR_SEWING_TOLERANCE_CODE);
    if (row != nullptr && row->value_type == 'd' && row->nvalues >= 1 && row->values != nullptr) {
        row->values[0].d = tolerance;
        return 0;
    }
    return add_one_row(slots, id, GCO_ATTR_SEWING_TOLERANCE_CODE, ATTR_KNOWN,
                       GCO_ATTR_SEWING_TOLERANCE_NAME, 'd', 1, tolerance);
}

int add_single_face_skin_attribute(GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0 || type_of(slots, id) != GCO_OPEN_SOLID) return -1;
    // The presence of the row is the information, its value being a constant 0, so a row with the
    // code counts whatever its letter. The type is tested first: a slot of another type gives -1
    // even if it has the row.
    if (first_row(list_of(slots, id), GCO_ATTR_SINGLE_FACE_SKIN_CODE) != nullptr) return -2;
    return add_one_row(slots, id, GCO_ATTR_SINGLE_FACE_SKIN_CODE, ATTR_KNOWN,
                       GCO_ATTR_SINGLE_FACE_SKIN_NAME, 'i', 1, 0);
}

// ---- exploded dittos

int add_exploded_attribute(GCO_Data* slots, int id, const double values[12], const char* text)
{
    if (slots == nullptr || id < 0) return -1;
    int type = type_of(slots, id);
    if (type != GCO_DITTO) {
        print_error_message("ERROR: Exploded attr only applicable to DITTOs ");
        if (slots[id].header != nullptr) print_message_continuation("(not type %d)", type);
        print_message_continuation("\n");
        return -1;
    }
    // The row is appended with null texts and filled below. No earlier exploded row is looked for,
    // so a second call appends a second row.
    GCO_Attribute* row = append_row(slots, id, GCO_ATTR_EXPLODED_CODE, ATTR_KNOWN,
                                    GCO_ATTR_EXPLODED_NAME, 't', GCO_EXPLODED_VALUES);
    bool made = row != nullptr;
    for (int k = 0; made && k < GCO_EXPLODED_VALUES; ++k) {
        // Cell 0 takes the view name and cell k takes values[k - 1], so the last, cell 12, holds
        // values[11]. "%f" keeps six decimals: 0.12345678 is stored as "0.123457". The largest
        // double needs a little over 300 characters in this form, so 400 are enough.
        char number[400];
        if (k > 0) std::snprintf(number, sizeof number, "%f", values[k - 1]);
        row->values[k].t = gco_text_copy(k == 0 ? (text != nullptr ? text : "") : number);
        made = row->values[k].t != nullptr;
    }
    if (!made) {
        // The row appended last goes again, with the texts it holds.
        if (row != nullptr) delete_attribute(slots, id, slots[id].attributes->count - 1);
        print_error_message("Error: in malloc/realloc for KW_ATTR_EXPLODED attr\n");
        return -1;
    }
    return 0;
}

// ---- mass and render properties

int set_mass_property_attribute(GCO_Data* slots, int id, const double* values, int n)
{
    if (slots == nullptr || id < 0 || n < 0) return -1;
    const GCO_Attributes* list = list_of(slots, id);
    for (int i = 0; list != nullptr && i < list->count; ++i) {
        const GCO_Attribute& r = list->rows[i];
        if (r.code != GCO_ATTR_MPROPS_CODE) continue;
        // Only the first row with the code is considered; one above the capacity is neither
        // changed nor replaced.
        if (r.nvalues > GCO_MPROPS_CAPACITY) return -1;
        if (r.value_type == 'd' && r.nvalues >= n)
            return set_real_attribute_values(slots, id, i, n, values);
        // Reached for a row that is too short or not of doubles. With a row of 10 doubles, n of 8
        // is handled in place above, while n of 12 deletes the row and adds a new one.
        if (delete_attribute(slots, id, i) != 0) return -1;
        // The loop must end here: r and the index refer to the list as it was before the deletion.
        break;
    }
    return add_named_double_array_attribute(slots, id, GCO_ATTR_MPROPS_CODE, GCO_ATTR_MPROPS_NAME,
                                            n, values);
}

int add_material_property_attribute(GCO_Data* slots, int id, int first, double value, int property,
                                    char flag)
{
    // The table row supplies code, name and letter, so a property outside it has nothing to be
    // stored under.
    const Gco_Material_Property_Row* p = gco_material_property(property);
    if (p == nullptr || slots == nullptr || id < 0) return -1;
    char f = flag == ATTR_UNKNOWN ? ATTR_UNKNOWN : ATTR_KNOWN;
    // The check runs before the lookup, so it also happens when the row exists and the value is
    // then not stored.
    check_shininess_value(property, value);
    GCO_Attribute* row = first_row(list_of(slots, id), p->code);
    // An existing row keeps its value; a caller that wants to change the value cannot do it
    // through this function.
    if (row != nullptr) {
        row->unknown = f;
        return 0;
    }
    // Both cells share the row's letter. For 'i' the value is cut toward zero, so 0.7 is stored as
    // 0; for 'd' the leading integer is stored as a double.
    int added = p->value_type == 'i'
                    ? add_one_row(slots, id, p->code, f, p->name, 'i', 2, first, (int)value)
                    : add_one_row(slots, id, p->code, f, p->name, 'd', 2, (double)first, value);
    // add_one_row reports success as 0, which here already means "row was there", so it is mapped
    // to 1.
    return added == 0 ? 1 : -1;
}

int inherit_instance_appearance(const GCO_Data* source, int source_id, GCO_Block* target,
                                int target_id)
{
    // The target id is tested against the block's entity count; source comes without a count, so
    // its id must be valid already.
    if (source == nullptr || source_id < 0 || target == nullptr || target->gco_data == nullptr ||
        target_id < 0 || target_id >= target->num_ents)
        return -1;
    GCO_Data* slots = target->gco_data;
    int result = 0;
    int first = 0, colour = 0;
    // A source without a colour leaves the target's colour as it is.
    if (get_colour_attribute(source, source_id, &first, &colour) == 0) {
        result = set_colour_attribute(slots, target_id, first, colour);
        int type = type_of(slots, target_id);
        if (type == GCO_BREP || type == GCO_OPEN_SOLID)
            propagate_brep_colour(target, target_id, first, colour);
    }
    // In this order; transparency and the bump, reflection and refraction values stay behind.
    static const int kPassed[] = {GCO_SHININESS,      GCO_OPACITY,         GCO_AMBIENT_COEFF,
                                  GCO_DIFFUSE_COEFF,  GCO_SPECULAR_COEFF,  GCO_AMBIENT_COLOUR,
                                  GCO_DIFFUSE_COLOUR, GCO_SPECULAR_COLOUR, GCO_EMISSIVE_COLOUR};
    // Properties the source lacks are skipped, and the target keeps its own. Each step that runs
    // overwrites result, so a failed colour followed by a stored opacity returns the opacity's 0.
    for (int property : kPassed) {
        double value = 0.0;
        if (get_material_attribute(source, source_id, &value, property) == 0)
            result =
                set_material_attribute(slots, target_id, GCO_MATERIAL_FIRST_VALUE, value, property);
    }
    const GCO_Attributes* list = list_of(source, source_id);
    for (int i = 0; list != nullptr && i < list->count; ++i) {
        const GCO_Attribute& r = list->rows[i];
        // The row is matched by name because its code may differ; the copy takes over the source
        // row's code. The first row with the name ends the search even if it holds no text, and
        // the outcome of this step does not enter result.
        if (std::strcmp(r.name, GCO_ATTR_MATERIAL_NAME) != 0) continue;
        if (r.value_type == 't' && r.nvalues >= 1 && r.values != nullptr)
            add_text_attribute_k_u(slots, target_id, r.code, GCO_ATTR_MATERIAL_NAME, r.values[0].t,
                                   ATTR_UNKNOWN);
        break;
    }
    return result;
}

void sort_ints(int* values, int n)
{
    // Bubble sort: after each pass the largest remaining value is in its final place, so the next
    // pass is one shorter, and a pass without a swap ends the work. {3, 1, 2} becomes {1, 2, 3} in
    // the first pass, and the second finds nothing to swap. Null, or n below 2, does nothing. The
    // time grows with the square of n, so it suits short arrays.
    for (int pass = 0; values != nullptr && pass + 1 < n; ++pass) {
        bool swapped = false;
        for (int i = 0; i + 1 < n - pass; ++i) {
            if (values[i] <= values[i + 1]) continue;
            int t = values[i];
            values[i] = values[i + 1];
            values[i + 1] = t;
            swapped = true;
        }
        if (!swapped) return;
    }
}

// ---- brep and facet twins

namespace {

// Labels for the debug message of put_body_facet_association_attr. They point to string literals
// and are not to be freed.
struct Association_Names {
    const char* own;
    const char* partner;
};

// Names of the slot and its partner by the slot's type; false for a type that has no twin.
bool association_names(int own_type, int partner_type, Association_Names* names)
{
    // Only a brep or open solid looks at partner_type, and any partner other than GCO_FSOL2 is
    // called "FCETSOL". For the facet types the partner is "BREPSOL" whatever was passed. *names
    // is not written when the result is false.
    switch (own_type) {
    case GCO_BREP:
    case GCO_OPEN_SOLID:
        *names = {"BREPSOL", partner_type == GCO_FSOL2 ? "FCETSOL2" : "FCETSOL"};
        return true;
    case GCO_FSOL: *names = {"FCETSOL", "BREPSOL"}; return true;
    case GCO_FSOL2: *names = {"FCETSOL2", "BREPSOL"}; return true;
    default: return false;
    }
}

// The slot's names, from its header, or without one from the type given. False after the
// messages of an invalid type.
bool names_of_slot(const GCO_Data* slots, int id, int own_type, int partner_type,
                   Association_Names* names)
{
    // The header takes precedence: own_type is not looked at, even if it differs.
    if (slots[id].header != nullptr) {
        int type = slots[id].header->entity_type;
        if (association_names(type, partner_type, names)) return true;
        print_error_message("ERROR: invalid type (%d) for 'put_body_facet_association_attr'\n",
                            type);
        return false;
    }
    print_debug_message("INFO : calling 'put_body_facet_association_attr', but no header\n");
    // An open solid is accepted through its header only; given as own_type for a slot without one,
    // it is refused.
    if (own_type != GCO_OPEN_SOLID && association_names(own_type, partner_type, names)) return true;
    print_error_message(
        "ERROR: invalid input ent_type (%d) for 'put_body_facet_association_attr'\n", own_type);
    print_error_message("     : ent_type should be BREPSOL or FCETSOL or FCETSOL2\n");
    return false;
}

} // namespace

int get_body_facet_association(const GCO_Data* slots, int id, int* tag)
{
    const GCO_Attribute* row = first_row(list_of(slots, id), GCO_ATTR_FACET_ASSOCIATION_CODE);
    // *tag is written on both paths, so callers need not preset it. The return value decides, not
    // the tag, since a stored tag could itself be -1.
    if (row == nullptr || row->value_type != 'i' || row->nvalues < 1 || row->values == nullptr) {
        *tag = -1;
        return 0;
    }
    *tag = row->values[0].i;
    return 1;
}

int put_body_facet_association_attr(GCO_Data* slots, int id, int own_type, int partner_type,
                                    int tag)
{
    if (slots == nullptr || id < 0) return -1;
    Association_Names names;
    // The type is validated before the list is read or changed, so an invalid type leaves the slot
    // as it was.
    if (!names_of_slot(slots, id, own_type, partner_type, &names)) return -1;
    int existing = -1;
    if (get_body_facet_association(slots, id, &existing) == 1) {
        // The same tag again is no error: 1 is returned and no second row is made, so the call can
        // be repeated.
        if (existing == tag) {
            print_info_message("INFO : KW_BODY_FACET_ASSOCIATION already exists\n");
            return 1;
        }
        print_error_message(
            "ERROR: KW_BODY_FACET_ASSOCIATION already exists (%d), but is different (%d)\n",
            existing, tag);
    }
    print_debug_message("INFO : Adding attr (KW_BODY_FACET_ASSOCIATION) ent type %s (tag %d) to "
                        "gco entity type %s (gco id %d)\n",
                        names.partner, tag, names.own, id);
    GCO_Attribute* row = append_row(slots, id, GCO_ATTR_FACET_ASSOCIATION_CODE, ATTR_KNOWN,
                                    GCO_ATTR_FACET_ASSOCIATION_NAME, 'i', 1);
    if (row == nullptr) {
        print_error_message("Error: in malloc/realloc for KW_BODY_FACET_ASSOCIATION attr\n");
        return -1;
    }
    row->values[0].i = tag;
    return 0;
}
