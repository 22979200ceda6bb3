/*
 * Tests ids and face records before they are used, and walks the entries of a face. block_record
 * builds on block_entity_type and block_face on block_record, so an id is tested against the slots
 * in use, then for its type, then for walkable arrays. The entry functions do not repeat the test
 * for negative counts and should be given a face that came from block_face.
 */
#include "geometry/topology/face_access.h"

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"

int block_entity_type(const GCO_Block* block, int id)
{
    if (!block || !block->gco_data || id < 0 || id >= block->num_ents) return -1;
    const GCO_Data& s = block->gco_data[id];
    if (!s.header || !s.entity) return -1;
    return s.header->entity_type;
}

void* block_record(const GCO_Block* block, int id, int type)
{
    return block_entity_type(block, id) == type ? block->gco_data[id].entity : nullptr;
}

GCO_Face* block_face(const GCO_Block* block, int id)
{
    GCO_Face* f = static_cast<GCO_Face*>(block_record(block, id, GCO_FACE));
    if (!f || f->ndom < 0) return nullptr;
    // A face without domains is accepted with its arrays unchecked, so callers must take their
    // counts from ndom before reading entries.
    if (f->ndom == 0) return f;
    if (!f->nedges) return nullptr;
    long total = 0;
    for (int d = 0; d < f->ndom; ++d) {
        if (f->nedges[d] < 0) return nullptr;
        total += f->nedges[d];
    }
    // The entry arrays may be missing only when no domain has an entry.
    if (total > 0 && (!f->edgeptr || !f->direction)) return nullptr;
    return total > 0x7fffffffL ? nullptr : f;
}

int face_entry_total(const GCO_Face* face)
{
    int total = 0;
    for (int d = 0; face && face->nedges && d < face->ndom; ++d) total += face->nedges[d];
    return total;
}

void free_face_uv_curves(GCO_Face* face)
{
    const int total = face_entry_total(face);
    for (int k = 0; face && face->edgecurve && k < total; ++k)
        if (face->edgecurve[k]) free_pcurve(&face->edgecurve[k]);
}

int face_domain_start(const GCO_Face* face, int domain)
{
    if (!face || !face->nedges || domain < 0 || domain >= face->ndom) return -1;
    int start = 0;
    // Counts 4, 3, 2 put the start of domain 2 at 7.
    for (int d = 0; d < domain; ++d) start += face->nedges[d];
    return start;
}

bool face_entry_domain(const GCO_Face* face, int entry, int* domain, int* position)
{
    if (!face || !face->nedges || entry < 0) return false;
    int start = 0;
    for (int d = 0; d < face->ndom; ++d) {
        // With counts 4 and 3, entry 5 is domain 1, position 1. An empty domain can hold no entry
        // and is passed over.
        if (entry < start + face->nedges[d]) {
            *domain = d;
            *position = entry - start;
            return true;
        }
        start += face->nedges[d];
    }
    return false;
}

bool uv_curve_ends(const GCO_Pcurve* pc, double* start, double* end)
{
    if (!pc || !pc->points || pc->npoints < 1) return false;
    const double* a = pc->points;
    // Points take four numbers each, so with three points the last starts at 8. A single point
    // serves as both ends.
    const double* b = pc->points + 4 * (pc->npoints - 1);
    start[0] = a[0] + pc->origin.x;
    start[1] = a[1] + pc->origin.y;
    end[0] = b[0] + pc->origin.x;
    end[1] = b[1] + pc->origin.y;
    return true;
}
