// The solid and facet routes of read_ug_gco while the readers of bodies, facets and mass
// properties are not built: the feature pre-pass queues nothing, and every body, body read as
// faces and facet model is skipped (-2, the failure flag cleared), so that no slot claims a body
// it does not hold. The read still says what it left out and ends with read status 1: a part
// read without its bodies is not a complete read. The work that builds those readers replaces
// this file.
#include "nx/read/entities/entity_read_state.h"

#include "addin/options/addin_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

void skip(Nx_Entity_Object* object)
{
    print_error_message("ERROR : the %s reader is not available - NX tag %d not read\n",
                        object->kind, static_cast<int>(object->tag));
    run_status.read_status = 1;
    object->result = ENTITY_SKIPPED;
    object->failed = false;
}

} // namespace

int preprocess_solid_features_ug(Nx_Entity_Read*)
{
    return 0;
}
void read_solid_route_ug(Nx_Entity_Read*, Nx_Entity_Object* object)
{
    skip(object);
}
void read_solid_faces_route_ug(Nx_Entity_Read*, Nx_Entity_Object* object)
{
    skip(object);
}
void read_facet_model_route_ug(Nx_Entity_Read* read, Nx_Entity_Object* object)
{
    // Facet models neither read nor made are left out by choice, not for want of a reader.
    const Nx_Entity_Settings& s = read->settings;
    if (s.read_facet == READ_FACET_NONE && s.create_facet == CREATE_FACET_NONE) {
        object->result = ENTITY_SKIPPED;
        object->failed = false;
        return;
    }
    skip(object);
}
