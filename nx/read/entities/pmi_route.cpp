#include "nx/read/entities/entity_read_state.h"

void read_pmi_route_ug(Nx_Entity_Read*, Nx_Entity_Object* object)
{
    object->result = -2;
    object->failed = false;
}
