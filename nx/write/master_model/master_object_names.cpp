/*
 * Both queries let NX fill fixed local buffers and return the texts as std::string, so callers
 * have nothing to free.
 */
#include "nx/write/master_model/master_object_names.h"

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"

std::string object_name_ug(tag_t object)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    return UF_OBJ_ask_name(object, name) == 0 ? std::string(name) : std::string();
}

int ask_pattern_data_ug(tag_t pattern, Nx_Pattern_Answer* data)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    char archive[MAX_FSPEC_BUFSIZE] = "";
    double parameters[NX_PATTERN_PARAMETER_COUNT] = {};
    *data = Nx_Pattern_Answer{};
    const int s = uc5822(pattern, name, archive, &data->view_dependent, &data->layer,
                         &data->retrieve_status, parameters);
    // On failure name and archive stay empty, but the three integers were passed directly and may
    // have been written.
    if (s != 0) return s;
    data->name = name;
    data->archive = archive;
    return 0;
}
