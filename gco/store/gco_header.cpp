/*
 * Creates, copies and frees entity headers, and tests whether a record is of the expected kind or
 * is empty. Records are passed by holder, the address of the pointer to the record, so that a free
 * can null the caller's pointer and a check can tell a missing record from an empty one. Failures
 * are reported through print_gco_error and then shown in the return value where there is one.
 */
#include "gco/store/gco_header.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/tables/gco_errors.h"
#include "gco/store/record_fields_impl.h"
#include "gco/store/relations.h"
#include "gco/store/structure_records.h"
#include "gco/store/surface_records.h"

// The mode decides which arguments count: GCO_HEADER_TYPE uses just entity_type, and
// GCO_MODE_DEFAULT ignores that too and makes a point. entity_type is stored in one byte, so a
// value above 255 would be cut: 300 becomes 44.
GCO_Header* create_entity_header(int mode, int entity_type, int layer_number, int realm, int status,
                                 int visible, int usage)
{
    GCO_Header* h = static_cast<GCO_Header*>(gco_slab_calloc(1, sizeof(GCO_Header)));
    if (h == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_entity_header");
        return nullptr;
    }
    // This value survives only for an unknown mode, which reports an error yet still returns the
    // header, zero in its other fields. Callers testing for null will not notice that case.
    h->entity_type = GCO_KIND_HEADER;
    switch (static_cast<int16_t>(mode)) {
    case GCO_HEADER_FULL:
        h->entity_type = static_cast<uint8_t>(entity_type);
        h->layer_number = layer_number;
        h->realm = static_cast<char>(realm);
        h->status = static_cast<char>(status);
        h->visible = static_cast<char>(visible);
        h->usage = static_cast<char>(usage);
        h->realm_id = 0;
        break;
    case GCO_HEADER_TYPE:
    case GCO_MODE_DEFAULT:
        h->entity_type = static_cast<int16_t>(mode) == GCO_MODE_DEFAULT
                             ? static_cast<uint8_t>(GCO_POINT)
                             : static_cast<uint8_t>(entity_type);
        h->layer_number = 0;
        h->realm = 'm';
        h->realm_id = 0;
        h->status = 'y';
        h->visible = 'y';
        h->usage = 'n';
        break;
    case GCO_MODE_EMPTY: *h = GCO_Header{}; break;
    default: print_gco_error(GCO_ERR_CREATE_ARG, "create_entity_header"); break;
    }
    return h;
}

GCO_Header* copy_entity_header(GCO_Header* const* holder)
{
    if (check_gco_structure(GCO_KIND_HEADER, holder) != 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "copy_entity_header");
        return nullptr;
    }
    const GCO_Header* src = *holder;
    // A source of type 0 is copied as an empty header, so its layer, realm and flags are not
    // carried over.
    GCO_Header* copy =
        src->entity_type != 0
            ? create_entity_header(GCO_HEADER_FULL, src->entity_type, src->layer_number, src->realm,
                                   src->status, src->visible, src->usage)
            : create_entity_header(0, 0, 0, 0, 0, 0, 0);
    // Neither mode used above takes a realm_id, and both leave it 0, so it is set separately.
    if (copy != nullptr) copy->realm_id = src->realm_id;
    return gco_checked_copy(GCO_KIND_HEADER, copy, "copy_entity_header");
}

// A null holder or an already freed header is reported as an error, not passed over, so a second
// call on the same holder prints a message.
void free_entity_header(GCO_Header** holder)
{
    if (check_gco_structure(GCO_KIND_HEADER, holder) != 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "free_entity_header");
        return;
    }
    gco_free(*holder);
    *holder = nullptr;
}

bool gco_wrong_kind(int kind, const void* holder, const char* routine)
{
    if (holder == nullptr) return false;
    const void* record = *static_cast<const void* const*>(holder);
    if (record == nullptr) return false;
    // The kind is not known yet, so the leading four bytes are copied out rather than read through
    // a typed pointer. The record must start with a 32-bit type; a GCO_Header, which starts with a
    // one-byte type, does not qualify.
    int32_t type;
    std::memcpy(&type, record, sizeof type);
    if (type == 0 || type == kind) return false;
    if ((kind == GCO_BREP || kind == GCO_OPEN_SOLID) &&
        (type == GCO_BREP || type == GCO_OPEN_SOLID))
        return false;
    if ((kind == GCO_DETAIL || kind == GCO_GROUP) && (type == GCO_DETAIL || type == GCO_GROUP))
        return false;
    print_gco_error(GCO_ERR_BAD_OBJECT, routine);
    return true;
}

namespace {

// The pointer field that follows record_type (a name for design, espace, material).
bool first_pointer_null(const void* record)
{
    // Mirrors the start of those records: a 32-bit type, then a pointer after any padding. A kind
    // sent here must keep that pointer as its second field, or the test reads something else.
    struct Named {
        int32_t record_type;
        void* first;
    };
    return record == nullptr || static_cast<const Named*>(record)->first == nullptr;
}

template <class T>
const T* as(const void* record)
{
    return static_cast<const T*>(record);
}

// -1 when the record of the kind holds content, 0 when it is empty, 1 for a kind without a rule.
int null_structure_rule(int kind, const void* record)
{
    auto empty_if = [](bool empty) { return empty ? 0 : -1; };
    switch (kind) {
    // A point counts as filled even when its record is null; the other kinds listed here test for
    // null before reading a field.
    case GCO_POINT: return -1;
    case GCO_CONIC: return empty_if(record == nullptr || as<GCO_Conic>(record)->type == 0);
    case GCO_STRING: return empty_if(record == nullptr || as<GCO_String>(record)->nsections == 0);
    case GCO_TEXT: return empty_if(record == nullptr);
    case GCO_DESIGN_INSTANCE:
    case GCO_DESIGN:
    case GCO_DRAWING:
    case GCO_VIEW:
    case GCO_ESPACE:
    case GCO_VIEW_3D:
    case GCO_MATERIAL: return empty_if(first_pointer_null(record));
    case GCO_PCURVE:
        return empty_if(record == nullptr || as<GCO_Pcurve>(record)->points == nullptr);
    case GCO_PSURFACE:
        return empty_if(record == nullptr || as<GCO_Psurface>(record)->rows == nullptr);
    case GCO_TCYLINDER: {
        const GCO_Tcyl* t = as<GCO_Tcyl>(record);
        return empty_if(t == nullptr || t->directrix == nullptr || t->generator == nullptr);
    }
    case GCO_SREVOLUTION: {
        const GCO_Srev* s = as<GCO_Srev>(record);
        return empty_if(s == nullptr || s->generator == nullptr || s->axis == nullptr);
    }
    case GCO_RSURFACE: {
        const GCO_Rsurface* s = as<GCO_Rsurface>(record);
        return empty_if(s == nullptr || s->corners == nullptr || s->generators == nullptr);
    }
    case GCO_KIND_HEADER:
        return empty_if(record == nullptr || as<GCO_Header>(record)->entity_type == 0);
    case GCO_KIND_RELATIONS: {
        const GCO_Relations* r = as<GCO_Relations>(record);
        return empty_if(r == nullptr || r->count == 0 || r->entries == nullptr);
    }
    case GCO_KIND_ATTRIBUTES: {
        const GCO_Attributes* a = as<GCO_Attributes>(record);
        return empty_if(a == nullptr || a->count == 0 || a->rows == nullptr);
    }
    case GCO_KIND_GENERATOR: {
        const GCO_Generator* g = as<GCO_Generator>(record);
        return empty_if(g == nullptr || g->curve_type == 0 || g->curve == nullptr);
    }
    default: return 1;
    }
}

} // namespace

int check_null_structure(int kind, const void* holder)
{
    const void* record = holder != nullptr ? *static_cast<const void* const*>(holder) : nullptr;
    int rule = null_structure_rule(kind, record);
    // A kind without a rule is reported and then gives 0, the same answer as an empty record, so
    // the return value alone does not tell the two apart.
    if (rule == 1) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "check_null_structure");
        return 0;
    }
    return rule;
}
