#include "nx/read/pmi/pmi_readers.h"

int RD_drafting_aid2_UG(tag_t, int, GCO_Data*, int*)
{
    return -1;
}
int RD_drafting_aid2_stroke_UG(tag_t, int, GCO_Data*, int*)
{
    return -1;
}
int RD_dimension2_UG(tag_t, GCO_Data*, int*)
{
    return -1;
}
int RD_dimension2_stroke_UG(tag_t, int, GCO_Data*, int*)
{
    return -1;
}
int RD_tabular_note_stroke_UG(tag_t, int, GCO_Data*, int*)
{
    return -1;
}
int RD_GDT_info_UG(tag_t, int, GCO_Data*, int*)
{
    return -1;
}
int RD_GDT_stroke_info_UG(tag_t, int, GCO_Data*, int*)
{
    return -1;
}
int RD_drafting_region_UG(tag_t, int, GCO_Data*, int*)
{
    return -1;
}
int RD_smart_model_instance_UG(tag_t, int, GCO_Data*, int*, int, int)
{
    return -1;
}
Nx_Pmi_Readers default_pmi_readers()
{
    return {RD_drafting_aid2_UG,     RD_drafting_aid2_stroke_UG, RD_dimension2_UG,
            RD_dimension2_stroke_UG, RD_tabular_note_stroke_UG,  RD_GDT_info_UG,
            RD_GDT_stroke_info_UG,   RD_drafting_region_UG,      RD_smart_model_instance_UG};
}
Nx_Pmi_Readers nx_pmi_readers = default_pmi_readers();
int get_annotation_extenst(tag_t, const GCO_Dimension2*, double*)
{
    return -1;
}
int get_pmi_instance_names(GCO_Data*, int, const int*, int)
{
    return -1;
}
int RD_csys_UG(tag_t, GCO_Data*)
{
    return -1;
}
void report_object_read_error_ug(tag_t, const char*) {}
