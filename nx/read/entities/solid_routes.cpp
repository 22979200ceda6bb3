#include "nx/read/entities/entity_read_state.h"

int preprocess_solid_features_ug(Nx_Entity_Read*)
{
    return 0;
}
void read_solid_route_ug(Nx_Entity_Read*, Nx_Entity_Object* object)
{
    object->result = -2;
    object->failed = false;
}
void read_facet_model_route_ug(Nx_Entity_Read*, Nx_Entity_Object* object)
{
    object->result = -2;
    object->failed = false;
}
