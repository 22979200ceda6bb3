/*
 * Creates, copies and frees the design, espace, detail, ditto, text and material records, and
 * keeps the size of a detail's member list as an attribute on its slot. The creators pick a branch
 * by mode and read the variable arguments in the order that mode fixes. Running out of memory
 * part-way releases what was built and returns null, whereas an unknown mode is reported and still
 * yields a record, so a non-null result does not prove that the arguments were used. Copies and
 * frees take the address of the caller's pointer and pass it to helpers shared with the other
 * records.
 */
#include "gco/store/structure_records.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "gco/store/tables/gco_errors.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_fields_impl.h"

namespace {

// The width doubles as the stride of packed values: two 'd' values fill 16 bytes and the second
// starts at byte 8. A format outside the list gives 0, which makes fill_parameter copy no values.
size_t format_width(char format)
{
    switch (format) {
    case 'c': return 1;
    case 's': return 2;
    case 'i':
    case 'f': return 4;
    case 'd': return 8;
    case 't': return sizeof(char*);
    default: return 0;
    }
}

} // namespace

// ---- design

GCO_Design* create_design(int mode, ...)
{
    GCO_Design* d = gco_alloc_record<GCO_Design>(GCO_DESIGN, "create_design");
    if (d == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    if (m == GCO_MODE_EMPTY) return d;
    const char* name = nullptr;
    if (m == GCO_MODE_DEFAULT) {
        name = "GCODESIGN";
        int32_t now = static_cast<int32_t>(std::time(nullptr));
        d->creation_date = now;
        d->last_modification_date = now;
        d->units = 1.0;
    } else if (m == GCO_DESIGN_FULL) {
        va_list ap;
        va_start(ap, mode);
        name = va_arg(ap, const char*);
        // A char passes through variable arguments as an int, so it has to be read as int and
        // narrowed; reading it as char is undefined behaviour.
        d->read_leg_code = static_cast<char>(va_arg(ap, int));
        d->creation_date = va_arg(ap, int);
        d->last_modification_date = va_arg(ap, int);
        d->units = va_arg(ap, double);
        va_end(ap);
    } else {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_design");
        return d;
    }
    // The default text and the caller's name are both duplicated, so the record owns its name and
    // the caller keeps its own. Until this succeeds d owns nothing else, which is why the failure
    // path frees just the record.
    d->name = gco_dup_text(name);
    if (d->name == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_design");
        gco_free(d);
        return nullptr;
    }
    return d;
}

GCO_Design* copy_design(GCO_Design* const* holder)
{
    return gco_copy_or_empty(GCO_DESIGN, holder, "copy_design", [] { return create_design(0); });
}

void free_design(GCO_Design** holder)
{
    gco_free_record(GCO_DESIGN, holder, "free_design", Gco_Guard::structure);
}

// ---- espace

GCO_Espace* create_espace(int mode, ...)
{
    GCO_Espace* e = gco_alloc_record<GCO_Espace>(GCO_ESPACE, "create_espace");
    if (e == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    // The identity goes in before the mode is looked at, so an empty espace and a full one given a
    // null mapping both keep it. The unknown-mode branch clears it again.
    mat3_identity(&e->mapping);
    if (m == GCO_MODE_EMPTY) return e;
    const char* name = nullptr;
    if (m == GCO_MODE_DEFAULT) {
        name = "GCOESPACE";
        e->scale = Vec3{1, 1, 1};
    } else if (m == GCO_ESPACE_FULL) {
        va_list ap;
        va_start(ap, mode);
        name = va_arg(ap, const char*);
        e->offset.x = va_arg(ap, double);
        e->offset.y = va_arg(ap, double);
        e->offset.z = va_arg(ap, double);
        e->scale.x = va_arg(ap, double);
        e->scale.y = va_arg(ap, double);
        e->scale.z = va_arg(ap, double);
        const double* mapping = va_arg(ap, const double*);
        va_end(ap);
        // The nine values lie row by row: mapping[5] goes to m[1][2], as 5 / 3 is 1 and 5 % 3 is
        // 2.
        if (mapping != nullptr)
            for (int i = 0; i < 9; ++i) e->mapping.m[i / 3][i % 3] = mapping[i];
    } else {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_espace");
        e->mapping = Mat3{};
        return e;
    }
    e->name = gco_dup_text(name);
    if (e->name == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_espace");
        gco_free(e);
        return nullptr;
    }
    return e;
}

GCO_Espace* copy_espace(GCO_Espace* const* holder)
{
    return gco_copy_or_empty(GCO_ESPACE, holder, "copy_espace", [] { return create_espace(0); });
}

void free_espace(GCO_Espace** holder)
{
    gco_free_record(GCO_ESPACE, holder, "free_espace", Gco_Guard::structure);
}

// ---- detail and ditto

GCO_Detail* create_detail(int mode, ...)
{
    GCO_Detail* d = gco_alloc_record<GCO_Detail>(GCO_DETAIL, "create_detail");
    if (d == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    if (m == GCO_MODE_EMPTY || m == GCO_MODE_DEFAULT) return d;
    if (m == GCO_GROUP_EMPTY || m == GCO_GROUP_DEFAULT) {
        d->record_type = GCO_GROUP;
        return d;
    }
    if (m != GCO_DETAIL_MEMBERS && m != GCO_GROUP_MEMBERS) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_detail");
        return d;
    }
    if (m == GCO_GROUP_MEMBERS) d->record_type = GCO_GROUP;
    va_list ap;
    va_start(ap, mode);
    int n = va_arg(ap, int);
    const int32_t* ids = va_arg(ap, const int32_t*);
    va_end(ap);
    d->num_ents = n > 0 ? n : 0;
    if (d->num_ents > 0) {
        // The ids are copied, so the caller keeps its array. The zeroed block matters when ids is
        // null: three members then start as three zeros.
        d->ents = static_cast<int32_t*>(gco_calloc((size_t)d->num_ents, sizeof(int32_t)));
        if (d->ents == nullptr) {
            print_gco_error(GCO_ERR_ALLOC, "create_detail");
            gco_free(d);
            return nullptr;
        }
        if (ids != nullptr) std::memcpy(d->ents, ids, (size_t)d->num_ents * sizeof(int32_t));
    }
    return d;
}

GCO_Detail* copy_detail(GCO_Detail* const* holder)
{
    GCO_Detail* copy =
        gco_guarded_deep_copy(GCO_DETAIL, holder, "copy_detail", Gco_Guard::report_null);
    // A group is copied as a detail; its own copy goes through create_detail_for_slot.
    if (copy != nullptr) copy->record_type = GCO_DETAIL;
    return copy;
}

void free_detail(GCO_Detail** holder)
{
    gco_free_record(GCO_DETAIL, holder, "free_detail", Gco_Guard::quiet_null);
}

GCO_Ditto* create_ditto(int mode, ...)
{
    GCO_Ditto* d = gco_alloc_record<GCO_Ditto>(GCO_DITTO, "create_ditto");
    if (d == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    mat3_identity(&d->matrix);
    if (m == GCO_MODE_EMPTY || m == GCO_MODE_DEFAULT) return d;
    if (m != GCO_DITTO_FULL) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_ditto");
        d->matrix = Mat3{};
        return d;
    }
    va_list ap;
    va_start(ap, mode);
    d->detail_id = va_arg(ap, int);
    d->scale = va_arg(ap, double);
    const double* v = va_arg(ap, const double*);
    va_end(ap);
    // v holds twelve doubles: 0 to 8 fill the matrix row by row, 9 to 11 the offset. A null v
    // leaves the identity set above, while detail_id and scale are still taken from the arguments.
    if (v != nullptr) {
        for (int i = 0; i < 9; ++i) d->matrix.m[i / 3][i % 3] = v[i];
        d->offset = Vec3{v[9], v[10], v[11]};
    }
    return d;
}

GCO_Ditto* copy_ditto(GCO_Ditto* const* holder)
{
    return gco_guarded_deep_copy(GCO_DITTO, holder, "copy_ditto", Gco_Guard::report_null);
}

void free_ditto(GCO_Ditto** holder)
{
    gco_free_record(GCO_DITTO, holder, "free_ditto", Gco_Guard::quiet_null);
}

// Applies a further transform after the ditto's own. The offset takes t, but the matrix takes only
// r and the scale only s, so the caller has to pass an r and s that belong to t. Returns -1 with
// nothing changed when there is no ditto to work on, else 0.
int transform_ditto(GCO_Ditto** holder, const Transform4x3& t, const Mat3& r, double s)
{
    if (holder == nullptr || *holder == nullptr || (*holder)->record_type != GCO_DITTO) return -1;
    GCO_Ditto* d = *holder;
    d->scale *= s;
    // The offset is multiplied as a row vector first, and row 3 of t is added after. With an
    // identity 3x3 part and row 3 equal to (5, 0, 0), an offset of (1, 0, 0) becomes (6, 0, 0).
    Vec3 off = d->offset;
    vec_mat3_multiply(&off, transform_mat3(t));
    d->offset = Vec3{t.m[3][0] + off.x, t.m[3][1] + off.y, t.m[3][2] + off.z};
    // r stands on the right because it acts after the old matrix. The product overwrites its own
    // first operand, which mat3_multiply has to allow for.
    mat3_multiply(d->matrix, r, &d->matrix);
    return 0;
}

// ---- text

GCO_Text* create_text(int mode, ...)
{
    GCO_Text* t = gco_alloc_record<GCO_Text>(GCO_TEXT, "create_text");
    if (t == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    if (m == GCO_MODE_EMPTY) return t;
    if (m == GCO_MODE_DEFAULT) {
        // The initialiser is positional and so depends on the field order of GCO_Text_Params:
        // height 4.0, thickness 1.0, slant 0.0, width 2.5, and so on. Swapping two doubles in the
        // struct would silently swap their defaults.
        t->params = GCO_Text_Params{'l', 'b', 0, 'n', 4.0, 1.0, 0.0, 2.5, 0.0, 1.5, 0.0};
        mat3_identity(&t->orient);
        return t;
    }
    if (m != GCO_TEXT_FULL) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_text");
        return t;
    }
    va_list ap;
    va_start(ap, mode);
    t->nlines = va_arg(ap, int);
    t->origin.x = va_arg(ap, double);
    t->origin.y = va_arg(ap, double);
    t->origin.z = va_arg(ap, double);
    GCO_Text_Params& p = t->params;
    p.justification = static_cast<char>(va_arg(ap, int));
    p.vjustification = static_cast<char>(va_arg(ap, int));
    p.proportional = static_cast<char>(va_arg(ap, int));
    p.mirror = static_cast<char>(va_arg(ap, int));
    p.height = va_arg(ap, double);
    p.thickness = va_arg(ap, double);
    p.slant = va_arg(ap, double);
    p.width = va_arg(ap, double);
    p.base_angle = va_arg(ap, double);
    p.line_spacing = va_arg(ap, double);
    p.inter_char_spacing = va_arg(ap, double);
    t->font_id = va_arg(ap, int);
    const char* font = va_arg(ap, const char*);
    va_end(ap);
    mat3_identity(&t->orient);
    // At most 19 characters are copied, so a name of 25 loses its last 6. strncpy adds no
    // terminator then; the twentieth byte is not written here and has to be zero already from the
    // allocation.
    if (font != nullptr) std::strncpy(t->font_name, font, GCO_FONT_NAME_SIZE - 1);
    return t;
}

void free_text(GCO_Text** holder)
{
    gco_free_record(GCO_TEXT, holder, "free_text", Gco_Guard::quiet_null);
}

// ---- material

namespace {

// What a new parameter takes: the arguments of mode 3601 or the parameter of mode 3602.
struct Parameter_Source {
    // The starting values are what the empty and default modes produce, and mode 3602 with a null
    // parameter too. The pointers are borrowed; fill_parameter duplicates what the new parameter
    // must own.
    char unknown = 'u';
    int type = 0;
    const char* ctype = "";
    char format = 'c';
    int numitems = 0;
    const void* values = nullptr;                 // 3601: values packed at their natural size
    const GCO_Material_parameter* copy = nullptr; // 3602
};

// False for a mode outside the table.
bool read_parameter_source(int16_t m, va_list* ap, Parameter_Source* src)
{
    if (m == GCO_PARAMETER_VALUES) {
        src->unknown = static_cast<char>(va_arg(*ap, int));
        src->type = va_arg(*ap, int);
        src->ctype = va_arg(*ap, const char*);
        src->format = static_cast<char>(va_arg(*ap, int));
        src->numitems = va_arg(*ap, int);
        src->values = va_arg(*ap, const void*);
    } else if (m == GCO_PARAMETER_COPY) {
        src->copy = va_arg(*ap, const GCO_Material_parameter*);
        if (src->copy != nullptr) {
            src->unknown = src->copy->unknown;
            src->type = src->copy->type;
            src->ctype = src->copy->ctype;
            src->format = src->copy->format;
            src->numitems = src->copy->numitems;
        }
    } else if (m != GCO_MODE_EMPTY && m != GCO_MODE_DEFAULT) {
        return false;
    }
    return true;
}

// Value i from the source into its cell: texts duplicated, the other formats copied at their
// width. False when a text cannot be copied.
bool take_parameter_value(GCO_Value_Cell* cell, const Parameter_Source& src, int i, size_t width)
{
    if (src.copy != nullptr) {
        *cell = src.copy->item[i];
        // The cell just copied still points at the source's text. Overwriting t with the
        // duplicate, even when that is null, keeps the failure path from freeing a text that
        // belongs to the source parameter.
        if (src.format != 't') return true;
        cell->t = gco_dup_text(src.copy->item[i].t);
        return cell->t != nullptr;
    }
    // Values lie back to back, so value i starts i * width bytes in: for format 'i', value 3 is at
    // byte 12. memcpy spares the caller's block from having to be aligned for the type.
    const char* at = static_cast<const char*>(src.values) + (size_t)i * width;
    if (src.format != 't') {
        std::memcpy(cell, at, width);
        return true;
    }
    const char* text;
    std::memcpy(&text, at, sizeof text);
    cell->t = gco_dup_text(text);
    return cell->t != nullptr;
}

// Name and values of a new parameter; false when memory runs out.
bool fill_parameter(GCO_Material_parameter* p, const Parameter_Source& src)
{
    p->unknown = src.unknown;
    p->type = src.type;
    p->format = src.format;
    p->numitems = static_cast<int16_t>(src.numitems);
    p->ctype = gco_dup_text(src.ctype);
    if (p->ctype == nullptr) return false;
    if (src.numitems <= 0) return true;
    // Zeroed cells matter twice. If a text fails part-way, the cells after it hold null and the
    // parameter can be released as it stands; and when no values are given or the width is 0, the
    // items still exist with zero contents.
    p->item =
        static_cast<GCO_Value_Cell*>(gco_calloc((size_t)src.numitems, sizeof(GCO_Value_Cell)));
    if (p->item == nullptr) return false;
    size_t width = format_width(src.format);
    bool given = src.copy != nullptr ? src.copy->item != nullptr : src.values != nullptr;
    for (int i = 0; given && width > 0 && i < src.numitems; ++i)
        if (!take_parameter_value(&p->item[i], src, i, width)) return false;
    return true;
}

} // namespace

GCO_Material_parameter* create_material_parameter(int mode, ...)
{
    GCO_Material_parameter* p =
        static_cast<GCO_Material_parameter*>(gco_calloc(1, sizeof(GCO_Material_parameter)));
    if (p == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_material_parameter");
        return nullptr;
    }
    Parameter_Source src;
    va_list ap;
    va_start(ap, mode);
    bool known = read_parameter_source(static_cast<int16_t>(mode), &ap, &src);
    va_end(ap);
    if (!known) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_material_parameter");
        return p;
    }
    // The range is checked before fill_parameter narrows the count to int16_t and before anything
    // is attached to p, so freeing the bare record is enough. After a failed fill p may already
    // own ctype and items, hence the full release there.
    if (src.numitems < 0 || src.numitems > GCO_MAX_INT16_COUNT) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_material_parameter");
        gco_free(p);
        return nullptr;
    }
    if (!fill_parameter(p, src)) {
        print_gco_error(GCO_ERR_ALLOC, "create_material_parameter");
        free_material_parameter(&p);
        return nullptr;
    }
    return p;
}

void free_material_parameter(GCO_Material_parameter** holder)
{
    if (holder != nullptr) gco_free_owned(holder);
}

// GCO_MATERIAL_COPIES duplicates the parameters, while GCO_MATERIAL_TAKES puts the caller's
// pointers straight into the material, which owns them from then on. The pointer arrays are new in
// both modes, so the caller's arrays stay with the caller.
GCO_Material* create_material(int mode, ...)
{
    GCO_Material* mat = gco_alloc_record<GCO_Material>(GCO_MATERIAL, "create_material");
    if (mat == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    const char *name = "", *family = "";
    int na = 0, nr = 0;
    GCO_Material_parameter* const* analysis = nullptr;
    GCO_Material_parameter* const* render = nullptr;
    va_list ap;
    va_start(ap, mode);
    if (m == GCO_MATERIAL_COPIES || m == GCO_MATERIAL_TAKES) {
        name = va_arg(ap, const char*);
        family = va_arg(ap, const char*);
        mat->type = static_cast<int16_t>(va_arg(ap, int));
        na = va_arg(ap, int);
        analysis = va_arg(ap, GCO_Material_parameter* const*);
        nr = va_arg(ap, int);
        render = va_arg(ap, GCO_Material_parameter* const*);
    } else if (m != GCO_MODE_EMPTY && m != GCO_MODE_DEFAULT) {
        va_end(ap);
        print_gco_error(GCO_ERR_CREATE_ARG, "create_material");
        return mat;
    }
    va_end(ap);
    mat->name = gco_dup_text(name);
    mat->family = gco_dup_text(family);
    bool ok = mat->name != nullptr && mat->family != nullptr;
    // ok is captured by reference and shared by both calls, so after a failed name, family or
    // analysis list the render list is not started. The count is stored once the array exists, so
    // a null array never goes with a positive count.
    auto take = [&](int n, GCO_Material_parameter* const* src, GCO_Material_parameter*** dst,
                    int32_t* count) {
        if (!ok || n <= 0 || src == nullptr) return;
        *dst = static_cast<GCO_Material_parameter**>(
            gco_calloc((size_t)n, sizeof(GCO_Material_parameter*)));
        if (*dst == nullptr) {
            ok = false;
            return;
        }
        *count = n;
        for (int i = 0; i < n; ++i) {
            // A null entry is no failure: for A, null, B the count is 3 and slot 1 stays null.
            // Without the skip, the copying mode would turn it into a default parameter.
            if (src[i] == nullptr) continue;
            (*dst)[i] = m == GCO_MATERIAL_TAKES
                            ? src[i]
                            : create_material_parameter(GCO_PARAMETER_COPY, src[i]);
            if ((*dst)[i] == nullptr) ok = false;
        }
    };
    take(na, analysis, &mat->analysis, &mat->num_analysis_parameters);
    take(nr, render, &mat->render, &mat->num_render_parameters);
    if (!ok) {
        print_gco_error(GCO_ERR_ALLOC, "create_material");
        free_material(&mat);
        return nullptr;
    }
    return mat;
}

GCO_Material* copy_material(GCO_Material* const* holder)
{
    return gco_copy_or_empty(GCO_MATERIAL, holder, "copy_material",
                             [] { return create_material(0); });
}

void free_material(GCO_Material** holder)
{
    gco_free_record(GCO_MATERIAL, holder, "free_material", Gco_Guard::quiet_null);
}

// ---- NUM_ALLOC and detail slots

int get_num_alloc_attribute(GCO_Data* slots, int slot, int* out)
{
    *out = 0;
    // The return is 0 on each path, so *out is the answer, and 0 there means no usable NUM_ALLOC
    // row or one that holds 0. The array's length is not passed in, so slot must lie inside it.
    if (slots == nullptr || slot < 0 || slots[slot].attributes == nullptr) return 0;
    const GCO_Attributes* list = slots[slot].attributes;
    for (int i = 0; i < list->count; ++i)
        if (list->rows[i].code == GCO_ATTR_NUM_ALLOC && list->rows[i].nvalues >= 1 &&
            list->rows[i].values != nullptr) {
            *out = list->rows[i].values[0].i;
            return 0;
        }
    return 0;
}

int set_num_alloc_attribute(GCO_Data* slots, int slot, int value)
{
    if (slots == nullptr || slot < 0) return 0;
    GCO_Attributes* list = slots[slot].attributes;
    if (list != nullptr)
        for (int i = 0; i < list->count; ++i)
            if (list->rows[i].code == GCO_ATTR_NUM_ALLOC && list->rows[i].nvalues >= 1 &&
                list->rows[i].values != nullptr) {
                list->rows[i].values[0].i = value;
                return 0;
            }
    // With no row to change, a one-row list is built and applied: 'c' for a slot that has
    // attributes, '=' for one that has none. The temporary list stays owned here and is freed
    // after either call.
    GCO_Attributes* one = create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_NUM_ALLOC, 'k',
                                            "NUM_ALLOC", 'i', 1, value);
    if (one == nullptr) return 0;
    if (slots[slot].attributes != nullptr)
        modify_attributes(&slots[slot].attributes, 'c', &one);
    else
        modify_attributes(&slots[slot].attributes, '=', &one);
    free_attributes(&one);
    return 0;
}

// Puts a group made from the detail's ids into the slot, with record_type 45 even when the source
// has 35. The group is built before the slot is touched, so a failed build leaves the slot as it
// was.
int create_detail_for_slot(GCO_Data* slots, int slot, GCO_Detail* const* holder)
{
    if (slots == nullptr || slot < 0 || holder == nullptr || *holder == nullptr) return -1;
    GCO_Detail* d = create_detail(GCO_GROUP_MEMBERS, (*holder)->num_ents, (*holder)->ents);
    if (d == nullptr) return -1;
    // The old entity pointer is overwritten without a release, so the slot must not come in with
    // an entity that is still owed one.
    slots[slot].entity = d;
    // NUM_ALLOC equals num_ents because create_detail allocates exactly that many ids.
    set_num_alloc_attribute(slots, slot, d->num_ents);
    return 0;
}
