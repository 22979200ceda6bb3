#include "gco/gco_header.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gco/attributes.h"
#include "gco/curve_records.h"
#include "gco/gco_errors.h"
#include "gco/record_fields_impl.h"
#include "gco/relations.h"
#include "gco/structure_records.h"
#include "gco/surface_records.h"

GCO_Header* create_entity_header(int mode, int entity_type, int layer_number, int realm, int status,
                                 int visible, int usage)
{
    GCO_Header* h = static_cast<GCO_Header*>(std::calloc(1, sizeof(GCO_Header)));
    if (h == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_entity_header");
        return nullptr;
    }
    h->entity_type = GCO_KIND_HEADER;
    switch (static_cast<int16_t>(mode)) {
    case 600:
        h->entity_type = static_cast<uint8_t>(entity_type);
        h->layer_number = layer_number;
        h->realm = static_cast<char>(realm);
        h->status = static_cast<char>(status);
        h->visible = static_cast<char>(visible);
        h->usage = static_cast<char>(usage);
        h->realm_id = 0;
        break;
    case 601:
    case -1:
        h->entity_type = static_cast<int16_t>(mode) == -1 ? 1 : static_cast<uint8_t>(entity_type);
        h->layer_number = 0;
        h->realm = 'm';
        h->realm_id = 0;
        h->status = 'y';
        h->visible = 'y';
        h->usage = 'n';
        break;
    case 0: *h = GCO_Header{}; break;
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
    GCO_Header* copy = src->entity_type != 0
                           ? create_entity_header(600, src->entity_type, src->layer_number,
                                                  src->realm, src->status, src->visible, src->usage)
                           : create_entity_header(0, 0, 0, 0, 0, 0, 0);
    if (copy != nullptr) copy->realm_id = src->realm_id;
    return gco_checked_copy(GCO_KIND_HEADER, copy, "copy_entity_header");
}

void free_entity_header(GCO_Header** holder)
{
    if (check_gco_structure(GCO_KIND_HEADER, holder) != 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, "free_entity_header");
        return;
    }
    std::free(*holder);
    *holder = nullptr;
}

int check_gco_structure(int kind, const void* holder)
{
    bool accepted =
        (kind >= 1 && kind <= 10) || (kind >= 12 && kind <= 21) || kind == 46 || kind == 48;
    if (!accepted || holder == nullptr) return -1;
    const void* record = *static_cast<const void* const*>(holder);
    return record != nullptr ? 0 : -1;
}

bool gco_wrong_kind(int kind, const void* holder, const char* routine)
{
    if (holder == nullptr) return false;
    const void* record = *static_cast<const void* const*>(holder);
    if (record == nullptr) return false;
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

int check_null_structure(int kind, const void* holder)
{
    const void* record = holder != nullptr ? *static_cast<const void* const*>(holder) : nullptr;
    auto empty_if = [](bool empty) { return empty ? 0 : -1; };
    switch (kind) {
    case 1: return -1;
    case 2: return empty_if(record == nullptr || static_cast<const GCO_Conic*>(record)->type == 0);
    case 3:
        return empty_if(record == nullptr ||
                        static_cast<const GCO_String*>(record)->nsections == 0);
    case 4: return empty_if(record == nullptr);
    case 5:
    case 13:
    case 14:
    case 15:
    case 16:
    case 46:
    case 48: {
        // The pointer field that follows record_type (a name for design, espace, material).
        if (record == nullptr) return 0;
        struct Named {
            int32_t record_type;
            void* first;
        };
        return empty_if(static_cast<const Named*>(record)->first == nullptr);
    }
    case 6:
        return empty_if(record == nullptr ||
                        static_cast<const GCO_Pcurve*>(record)->points == nullptr);
    case 7:
        return empty_if(record == nullptr ||
                        static_cast<const GCO_Psurface*>(record)->rows == nullptr);
    case 8: {
        const GCO_Tcyl* t = static_cast<const GCO_Tcyl*>(record);
        return empty_if(t == nullptr || t->directrix == nullptr || t->generator == nullptr);
    }
    case 9: {
        const GCO_Srev* s = static_cast<const GCO_Srev*>(record);
        return empty_if(s == nullptr || s->generator == nullptr || s->axis == nullptr);
    }
    case 10: {
        const GCO_Rsurface* s = static_cast<const GCO_Rsurface*>(record);
        return empty_if(s == nullptr || s->corners == nullptr || s->generators == nullptr);
    }
    case 17:
        return empty_if(record == nullptr ||
                        static_cast<const GCO_Header*>(record)->entity_type == 0);
    case 18: {
        const GCO_Relations* r = static_cast<const GCO_Relations*>(record);
        return empty_if(r == nullptr || r->count == 0 || r->entries == nullptr);
    }
    case 19: {
        const GCO_Attributes* a = static_cast<const GCO_Attributes*>(record);
        return empty_if(a == nullptr || a->count == 0 || a->rows == nullptr);
    }
    case 20: {
        const GCO_Generator* g = static_cast<const GCO_Generator*>(record);
        return empty_if(g == nullptr || g->curve_type == 0 || g->curve == nullptr);
    }
    default: print_gco_error(GCO_ERR_BAD_OBJECT, "check_null_structure"); return 0;
    }
}
