// The PMI note readers of the smart model instance reader, not built yet: each says so and marks
// the read as incomplete, since what it would have added to the note is lost.
#include "nx/read/notes/pmi_note_readers.h"

#include "nx/read/pmi/pmi_readers.h"

int get_pmi_integer_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_integer_note_data", tag);
}
int get_pmi_number_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_number_note_data", tag);
}
int get_pmi_string_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_string_note_data", tag);
}
int get_pmi_url_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_url_note_data", tag);
}
int get_pmi_enterprise_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_enterprise_note_data", tag);
}
int get_pmi_part_identification_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_part_identification_note_data", tag);
}
int get_pmi_material_specification_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_material_specification_note_data", tag);
}
int get_pmi_process_specification_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_process_specification_note_data", tag);
}
int get_pmi_generic_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_generic_note_data", tag);
}
int get_pmi_specific_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_specific_note_data", tag);
}
int get_pmi_balloon_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_balloon_note_data", tag);
}
int get_pmi_locator_designator_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_locator_designator_note_data", tag);
}
int get_pmi_coordinate_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_coordinate_note_data", tag);
}
int get_pmi_export_control_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_export_control_note_data", tag);
}
int get_pmi_government_security_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_government_security_note_data", tag);
}
int get_pmi_company_proprietary_note_data(tag_t tag, GCO_Data*, int*)
{
    return pmi_reader_not_available("get_pmi_company_proprietary_note_data", tag);
}
