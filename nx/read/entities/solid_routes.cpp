// The solid and facet routes of read_ug_gco while the readers of bodies, facets and mass
// properties are not built: the feature pre-pass queues nothing, and every body, body read as
// faces and facet model is skipped (-2, the failure flag cleared), so that no slot claims a body
// it does not hold. The work that builds those readers replaces this file.
#include "nx/read/entities/entity_read_state.h"

namespace {

void skip(Nx_Entity_Object* object)
{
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
void read_facet_model_route_ug(Nx_Entity_Read*, Nx_Entity_Object* object)
{
    skip(object);
}
