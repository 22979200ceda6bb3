// The readers of a smart model instance's PMI note kinds: each completes the dimension2 record in
// slots[*counter] in place from its class of the class interface, and answers 0 in every case.
// The plain notes (integer ... company proprietary) take the lettering's colour on every
// sub-text and its size as height and width where a height differs from it by more than 0.0001,
// and the note's leaders (note_frame.h); the number reader also logs "INFO : Number value =
// %f\n". The coordinate note reader writes its text lines itself (coordinate_notes.h), the
// balloon reader sizes its texts by the stroked font map setting and rings a lone text in a
// circle, the locator designator reader draws its circle and line (locator_designators.h).
// NX exceptions are written to standard output and end only that note, what was laid on the
// record kept, and set the read status unless the object is not of the reader's class (a typed
// reader handed a coordinate note); the builder is destroyed, never committed.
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
