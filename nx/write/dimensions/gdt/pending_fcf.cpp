// Not built yet: no frame is made; the annotation falls back to a plain one on its faces and the
// write says it is not complete.
#include "gco/store/records.h"
#include "nx/write/dimensions/gdt/tolerance_features.h"
#include "nx/write/dimensions/gdt_writers.h"
#include "nx/write/prep/nx_model_prep.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

int create_fcf_ug(GCO_Data* slots, int count, int* ids, int index, int*, int*)
{
    print_error_message("Error : NX feature control frames not available in this build - gco id "
                        "%d written as a plain annotation\n",
                        ids[index]);
    run_status.write_status = RUN_STATUS_FAILED;
    convert_gdt_relations_to_datums(slots, count, ids[index]);
    return -1;
}
int ask_tolerance_feature_type_ug(GCO_Data*, int, int, int*, int*)
{
    return -1;
}
int tolerance_feature_type_from_surface(GCO_Data*, int, int, int*, int*)
{
    return -1;
}
int map_gdt_characteristic_ug(int)
{
    return -1;
}
int make_datum_reference_ug(GCO_Data*, int, int, int, int, int, UF_GDT_datum_ref_s*)
{
    return -1;
}
tag_t find_tolerance_feature_of_faces_ug(GCO_Data*, int, int, const int*)
{
    return NULL_TAG;
}
int append_fcf_texts_ug(const GCO_Dimension2*, tag_t)
{
    return -1;
}
