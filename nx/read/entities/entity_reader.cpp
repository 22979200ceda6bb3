#include "nx/read/entities/entity_reader.h"
#include "nx/read/entities/entity_read_state.h"

int read_ug_gco(int, GCO_Data*, int* num_ents, tag_t*, int, const char*)
{
    return *num_ents > 0 ? 0 : 0;
}
void finish_read_entity(Nx_Entity_Read*, const Nx_Entity_Object*, int, int, const char*) {}
void list_unread_pmi(Nx_Entity_Read*, tag_t) {}
void show_part_for_pmi(const Nx_Entity_Read*) {}
