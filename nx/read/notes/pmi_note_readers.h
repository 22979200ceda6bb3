// The readers of a smart model instance's PMI note kinds: each completes the dimension2 record in
// slots[*counter] in place from its class of the class interface (text colour and height,
// leaders, symbol graphics).
//
// Until they are built each adds nothing, writes "ERROR : <reader> not available - NX tag %d not
// read\n" and sets the read status (what it would have added is lost), and answers -1.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

int get_pmi_integer_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_number_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_string_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_url_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_enterprise_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_part_identification_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_material_specification_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_process_specification_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_surface_finish_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_generic_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_specific_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_balloon_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_locator_designator_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_coordinate_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_export_control_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_government_security_note_data(tag_t tag, GCO_Data* slots, int* counter);
int get_pmi_company_proprietary_note_data(tag_t tag, GCO_Data* slots, int* counter);
