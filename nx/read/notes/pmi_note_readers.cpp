// The plain PMI note readers: each runs the note reading frame with its class's builder, so the
// record takes the lettering's colour and size and the note's leaders. Only the number reader
// adds a step: the typed value, logged.
#include "nx/read/notes/pmi_note_readers.h"

#include "nx/read/notes/note_frame.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"

namespace {

namespace NXA = NXOpen::Annotations;
using Collection = NXA::PmiAttributeCollection;

// Note and Built are deduced together from the member pointer, so a reader states its note class
// nowhere else: &Collection::CreatePmiIntegerBuilder fixes both the integer note class and the
// builder type. Swapping the factory in a reader therefore also changes which objects it accepts,
// with no other line to adjust. A new plain kind needs only its pair of names and a factory that
// takes one note pointer and returns a builder pointer.
template <class Note, class Built>
int read_plain_note(const Note_Reader_Names& names, tag_t tag, GCO_Data* slots, int* counter,
                    Built* (Collection::*factory)(Note*))
{
    // The empty lambda fills the place where the number reader logs its value. Its parameter must
    // stay Built*, the pointer type this factory returns.
    run_note_frame(names, tag, slots, counter, factory, Note_Frame_Options{}, [](Built*) {});
    // A constant, not the outcome of the frame: a note that ended early in an NX exception also
    // answers 0, so callers have to look at the read status to notice it.
    return 0;
}

} // namespace

int get_pmi_specific_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    // Static storage keeps the pair alive for the whole run, so the reference handed down cannot
    // dangle. The function's name comes first, the text for an unknown exception second; both are
    // plain strings, so a swap would still compile.
    static constexpr Note_Reader_Names names = {
        "get_pmi_specific_note_data", "ERROR : Unknown Exception thown for Specific Note PMI Tag "};
    return read_plain_note(names, tag, slots, counter, &Collection::CreateSpecificNoteBuilder);
}

int get_pmi_generic_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    static constexpr Note_Reader_Names names = {
        "get_pmi_generic_note_data", "ERROR : Unknown Exception thown for Generic Note PMI Tag "};
    // NX calls this kind a general note; "generic" is the word used on this side only.
    return read_plain_note(names, tag, slots, counter, &Collection::CreateGeneralNoteBuilder);
}

int get_pmi_enterprise_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    static constexpr Note_Reader_Names names = {
        "get_pmi_enterprise_note_data",
        "ERROR : Unknown Exception thown for Enterprise Note PMI Tag "};
    // The enterprise note is built through NX's identification builder, not through one with
    // "note" in its name.
    return read_plain_note(names, tag, slots, counter,
                           &Collection::CreateEnterpriseIdentificationBuilder);
}

int get_pmi_part_identification_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    static constexpr Note_Reader_Names names = {
        "get_pmi_part_identification_note_data",
        "ERROR : Unknown Exception thown for Part Id Note PMI Tag "};
    return read_plain_note(names, tag, slots, counter,
                           &Collection::CreatePartIdentificationBuilder);
}

int get_pmi_material_specification_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    static constexpr Note_Reader_Names names = {
        "get_pmi_material_specification_note_data",
        "ERROR : Unknown Exception thown for Material Specification PMI Tag "};
    return read_plain_note(names, tag, slots, counter,
                           &Collection::CreateMaterialSpecificationBuilder);
}

int get_pmi_process_specification_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    static constexpr Note_Reader_Names names = {
        "get_pmi_process_specification_note_data",
        "ERROR : Unknown Exception thown for Proess Specification PMI Tag "};
    return read_plain_note(names, tag, slots, counter,
                           &Collection::CreateProcessSpecificationBuilder);
}

int get_pmi_integer_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    static constexpr Note_Reader_Names names = {
        "get_pmi_integer_note_data", "ERROR : Unknown Exception thown for Integer Note PMI Tag "};
    // Nothing here reads the integer itself; the plain path passes an empty step, so the builder's
    // typed value is neither stored nor logged by this reader.
    return read_plain_note(names, tag, slots, counter, &Collection::CreatePmiIntegerBuilder);
}

int get_pmi_string_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    static constexpr Note_Reader_Names names = {
        "get_pmi_string_note_data", "ERROR : Unknown Exception thown for String Note PMI Tag "};
    return read_plain_note(names, tag, slots, counter, &Collection::CreatePmiStringBuilder);
}

int get_pmi_number_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    static constexpr Note_Reader_Names names = {
        "get_pmi_number_note_data", "ERROR : Unknown Exception thown for Number Note PMI Tag "};
    // Calls the frame directly because read_plain_note fixes the last argument to an empty step.
    // Names, options and factory are passed just as that helper would pass them, so a change to
    // its call has to be repeated here.
    run_note_frame(names, tag, slots, counter, &Collection::CreatePmiNumberBuilder,
                   Note_Frame_Options{}, [](NXA::PmiNumberBuilder* builder) {
                       // The value goes to the debug log only and is not put into the record. %f
                       // gives six decimals: 2.5 is logged as 2.500000, and 0.0000001 as 0.000000.
                       print_debug_message("INFO : Number value = %f\n", builder->NumberValue());
                   });
    return 0;
}

// Its exception line has always quoted the name twice at the front; kept as logs are read so.
int get_pmi_url_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    // The doubled quote comes from the apostrophe inside this first string; taking it out would
    // change the logged line.
    static constexpr Note_Reader_Names names = {
        "'get_pmi_url_note_data", "ERROR : Unknown Exception thown for PMI URL Note Tag "};
    return read_plain_note(names, tag, slots, counter, &Collection::CreatePmiUrlNoteBuilder);
}

int get_pmi_export_control_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    static constexpr Note_Reader_Names names = {
        "get_pmi_export_control_note_data",
        "ERROR : Unknown Exception thown for Export Control PMI Tag "};
    return read_plain_note(names, tag, slots, counter, &Collection::CreateExportControlBuilder);
}

int get_pmi_company_proprietary_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    // This text names no note kind, so of the two strings only the function name tells the reader
    // apart.
    static constexpr Note_Reader_Names names = {"get_pmi_company_proprietary_note_data",
                                                "ERROR : Unknown Exception thown for PMI Tag "};
    return read_plain_note(names, tag, slots, counter,
                           &Collection::CreateCompanyProprietaryInformationBuilder);
}

int get_pmi_government_security_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    static constexpr Note_Reader_Names names = {
        "get_pmi_government_security_note_data",
        "ERROR : Unknown Exception thown for Govmt Security PMI Tag "};
    return read_plain_note(names, tag, slots, counter,
                           &Collection::CreateGovernmentSecurityInformationBuilder);
}
