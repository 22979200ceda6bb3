/*
 * Slot tests, removal and surface sharing for the preparation passes, all on the slot array of one
 * block. The live getters rest on live_entity_type, so a negative he_id hides an entity from them
 * at once while its record stays. The counts made by live_faces_by_surface are then used up by
 * give_face_own_surface, face by face.
 */
#include "catia4/write/solids/preparation/prep_support.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "gco/copy/block_copy.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/face_access.h"
#include "runtime/strings.h"

int live_entity_type(const GCO_Block* model, int id)
{
    const int type = block_entity_type(model, id);
    // The type is tested first, so the array is indexed only for an id that gave a type.
    return type >= 0 && model->gco_data[id].he_id >= 0 ? type : -1;
}

void* live_record(const GCO_Block* model, int id, int type)
{
    return live_entity_type(model, id) == type ? model->gco_data[id].entity : nullptr;
}

GCO_Face* live_face(const GCO_Block* model, int id)
{
    return live_entity_type(model, id) == GCO_FACE ? block_face(model, id) : nullptr;
}

GCO_Brep* live_solid(const GCO_Block* model, int id)
{
    return live_entity_type(model, id) >= 0 ? solid_record(model, id) : nullptr;
}

GCO_Brep* solid_record(const GCO_Block* model, int id)
{
    const int type = block_entity_type(model, id);
    if (type != GCO_BREP && type != GCO_OPEN_SOLID) return nullptr;
    GCO_Brep* brep = static_cast<GCO_Brep*>(model->gco_data[id].entity);
    // Shell counts and face ids come from files: a record whose lists cannot be walked is none.
    if (brep->nshells < 0 || (brep->nshells > 0 && (!brep->nfaces || !brep->faceid)))
        return nullptr;
    for (int s = 0; s < brep->nshells; ++s)
        if (brep->nfaces[s] < 0) return nullptr;
    // A brep of no shells gets here even with null lists.
    return brep;
}

// The id must be a slot of the block, as it is not tested here; a second call for the same entity
// counts it again.
void remove_counted(GCO_Block* model, int id, int* failures)
{
    model->gco_data[id].he_id = PREP_REMOVED;
    if (failures) ++*failures;
}

void set_usage(GCO_Block* model, int id, char usage)
{
    if (id < 0 || id >= model->num_ents || !model->gco_data[id].header) return;
    model->gco_data[id].header->usage = usage;
}

std::vector<int> solid_face_ids(const GCO_Brep* brep)
{
    std::vector<int> ids;
    if (!brep || !brep->faceid) return ids;
    const size_t count = brep_face_count(brep);
    ids.assign(brep->faceid, brep->faceid + count);
    return ids;
}

Surface_Users live_faces_by_surface(const GCO_Block* model, bool (*counted)(int surface_type))
{
    Surface_Users users;
    for (int id = 0; id < model->num_ents; ++id)
        if (const GCO_Face* face = live_face(model, id))
            if (counted(block_entity_type(model, face->surfid))) ++users[face->surfid];
    return users;
}

bool give_face_own_surface(GCO_Block* model, int face_id, Surface_Users* users)
{
    const int surface_id = block_face(model, face_id)->surfid;
    const auto found = users->find(surface_id);
    // A surface missing from the map counts as unshared. With three faces on one surface, the
    // first two get copies (3 to 2, 2 to 1) and the third keeps the original.
    if (found == users->end() || found->second <= 1) return true;
    if (model->num_ents >= model->max_ents && expand_gco_block(model, 1) != 0) return false;
    const int copy = model->num_ents;
    if (copy_gco_data(model->gco_data, surface_id, model->gco_data, copy) != 0) return false;
    // Raised only after the copy succeeded, so a failed one adds no slot.
    ++model->num_ents;
    // The face is looked up again because growing the block may have moved the slots.
    block_face(model, face_id)->surfid = copy;
    --found->second;
    return true;
}

void progress_line(const char* format, ...)
{
    FILE* file = progress_log.progress_file;
    if (file == nullptr) return;
    va_list args;
    va_start(args, format);
    const std::string text = format_text_va(format, args);
    va_end(args);
    std::fputs(text.c_str(), file);
    std::fflush(file);
}
