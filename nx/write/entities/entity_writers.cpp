/*
 * Adapts the dispatch's slot, count and id arguments to the creators that work on a single record.
 * Apart from the B-surface writer, each function checks the slot through record_of, which clears
 * the tag and fails the write on a mismatch, and then calls the overload of its own name that
 * takes the record. The creator's result is passed on unchanged.
 */
#include "nx/write/entities/entity_writers.h"

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "nx/write/entities/entity_report.h"

namespace {

// The slot's record when the slot holds one of the type; else null, with the write failed.
template <typename T>
T* record_of(GCO_Data* slots, int count, int id, int type, tag_t* tag)
{
    *tag = NULL_TAG;
    // The order matters: the id is tested against the block before the slot is indexed, and the
    // header before its type is read. The cast relies on entity_type telling the truth about the
    // record behind entity.
    if (slots != nullptr && id >= 0 && id < count && slots[id].header != nullptr &&
        slots[id].header->entity_type == type && slots[id].entity != nullptr)
        return static_cast<T*>(slots[id].entity);
    fail_entity_write();
    return nullptr;
}

using Conic_Creator = int (*)(GCO_Conic*, tag_t*);

int conic_of_slot(GCO_Data* slots, int count, int id, tag_t* tag, Conic_Creator create)
{
    GCO_Conic* c = record_of<GCO_Conic>(slots, count, id, GCO_CONIC, tag);
    return c != nullptr ? create(c, tag) : -1;
}

} // namespace

int create_arc_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    // create_arc_ug is overloaded; the Conic_Creator parameter picks the version that takes a
    // GCO_Conic, so this does not call itself.
    return conic_of_slot(slots, count, id, tag, create_arc_ug);
}

int create_ellipse_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    return conic_of_slot(slots, count, id, tag, create_ellipse_ug);
}

int create_hyperbola_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    return conic_of_slot(slots, count, id, tag, create_hyperbola_ug);
}

int create_parabola_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    return conic_of_slot(slots, count, id, tag, create_parabola_ug);
}

int create_spline_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    GCO_Pcurve* pc = record_of<GCO_Pcurve>(slots, count, id, GCO_PCURVE, tag);
    if (pc == nullptr) return -1;
    const int r = create_spline_ug(&pc, tag);
    // The creator receives the address of the pointer and may leave another pcurve in it. It is
    // stored back whatever the result, since the slot could otherwise keep a pointer to a record
    // that was replaced.
    slots[id].entity = pc;
    return r;
}

int create_bsurf_ug(GCO_Data*, int, int, const GCO_Psurface* surface, tag_t* tag)
{
    // The surface comes from the caller and the slot arguments are ignored, so record_of is not
    // involved; a null surface is refused by the creator itself.
    return create_bsurf_ug(surface, tag);
}

int create_tcyl_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    GCO_Tcyl* t = record_of<GCO_Tcyl>(slots, count, id, GCO_TCYLINDER, tag);
    return t != nullptr ? create_tcyl_ug(t, tag) : -1;
}

int create_srev_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    GCO_Srev* s = record_of<GCO_Srev>(slots, count, id, GCO_SREVOLUTION, tag);
    return s != nullptr ? create_srev_ug(s, tag) : -1;
}

int create_plane_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    const GCO_Plane* p = record_of<const GCO_Plane>(slots, count, id, GCO_PLANE, tag);
    return p != nullptr ? create_plane_ug(p, tag) : -1;
}
