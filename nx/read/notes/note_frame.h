// The frame every PMI note reader runs: the note opened as its class from the displayed part, its
// builder made, the lettering's colour and size laid on the record's sub-texts, the leaders added,
// the builder destroyed (never committed), and an NX or other exception reported on standard
// output. The note readers of pmi_note_readers.h, the coordinate note, balloon, surface finish and
// locator designator readers are built from these steps.
#pragma once

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// The gco colour of an NX colour (each component 0..1): R * 65536 + G * 256 + B, each the
// component times 255 truncated toward zero. (1.0, 0.5, 0.0) -> 255, 127, 0. A component outside
// 0..1 (or not a number) is taken as its nearest bound, so the value stays a 24-bit colour.
int pack_note_colour(const double rgb[3]);

// The lettering of a note's builder (or of any PMI builder over a bag: a weld's): its packed text colour (logged "INFO : RGB text colour (%f %f
// %f), gco_colour = %d)\n" on the debug channel) and general text size. NX exceptions pass on.
struct Note_Lettering {
    int colour = 0;
    double size = 0;
};
Note_Lettering read_note_lettering(NXOpen::Annotations::PmiBagBuilder* builder);

// The lettering laid on the record when it has a text block whose first block has a sub-text:
// every sub-text of every block takes the colour, and a sub-text whose height differs from
// lettering.size by more than 0.0001 takes new_height as height and width (the first sub-text of
// the first block logging "INFO : adjusting text height from %f to %f\n" with its old height and
// new_height). A plain note passes new_height = lettering.size; a balloon its own height. Null
// blocks and sub-texts are passed over.
void apply_note_lettering(GCO_Dimension2* record, const Note_Lettering& lettering,
                          double new_height);

// The builder's leaders (their count read once, each fetched afresh by index) handed in order to
// get_pmi_leader_data against the record of slot gco_id, *counter passed on. A record without a
// text block has nothing to place them against: none is added, and when there are some, "WARN :
// PMI note tag %u has no text - its %d leaders are not read\n" on the error channel and the read
// status set (they are lost). NX exceptions pass on.
void add_note_leaders(NXOpen::Annotations::PmiAttributeBuilder* builder, GCO_Data* slots,
                      int gco_id, int* counter, tag_t tag);

// The exception lines on standard output: "ERROR : Exception thown in '<reader>' for tag <tag>
// Message : <message> Code : <code>\n" (the exception then asserted with its own code; quoted as
// the caller gives reader, so the URL reader passes "'get_pmi_url_note_data"), and for any other
// exception the caller's message followed by the tag, no line end.
void report_note_nx_exception(const char* reader, tag_t tag, const NXOpen::NXException& e);
void report_note_unknown_exception(const char* message, tag_t tag);

// The dimension2 of slot gco_id, or null for a slot without one.
GCO_Dimension2* note_record(GCO_Data* slots, int gco_id);

// The session's displayed part (NXException NX_status_no_work_part without one), and the object
// of the tag from NX's object manager: the frame's steps before the builder is made.
NXOpen::Part* note_display_part();
NXOpen::TaggedObject* note_object(tag_t tag);

// What a read learnt of its note: set when the tag's object is not of the reader's class (the
// typed reader a coordinate note is first handed to, say), so that the exception that follows
// loses nothing of the note and leaves the read status alone.
struct Note_Read_State {
    bool other_class = false;
};

// The builder of the note of the tag from the displayed part's PMI attribute collection: the
// object downcast to the reader's class (an object of another class passed as none, which the
// factory refuses with an NXException; state, when given, says so); a factory that gives none
// throws NX_status_null_argument.
template <class Note, class Built>
Built* create_note_builder(tag_t tag,
                           Built* (NXOpen::Annotations::PmiAttributeCollection::*factory)(Note*),
                           Note_Read_State* state = nullptr)
{
    NXOpen::Part* part = note_display_part();
    Note* note = dynamic_cast<Note*>(note_object(tag));
    if (note == nullptr && state != nullptr) state->other_class = true;
    Built* builder = (part->PmiManager()->PmiAttributes()->*factory)(note);
    if (builder == nullptr) throw NXOpen::NXException::Create(NX_status_null_argument);
    return builder;
}

// Holds a note's builder until the read ends: destroy() ends it at once (its NX exception passes
// on); a builder still held when the holder goes (an exception left the read) is destroyed then,
// quietly. Never committed, so the part is unchanged.
class Note_Builder_End {
public:
    explicit Note_Builder_End(NXOpen::Builder* builder) : builder_(builder) {}
    ~Note_Builder_End();
    Note_Builder_End(const Note_Builder_End&) = delete;
    Note_Builder_End& operator=(const Note_Builder_End&) = delete;
    void destroy();

private:
    NXOpen::Builder* builder_;
};

// A reader's names: its own (for the NX exception line, quoted as report_note_nx_exception takes
// it) and its line for any other exception.
struct Note_Reader_Names {
    const char* reader;
    const char* unknown_message;
};

// The body run with the reader's exception lines: true when it ran to its end, false after an
// exception was reported. What the exception kept from the record is lost, so the read status is
// set then, unless state says the object was not of the reader's class.
void note_read_lost(const Note_Read_State* state);
template <class Body>
bool run_note_reader(const Note_Reader_Names& names, tag_t tag, Body&& body,
                     const Note_Read_State* state = nullptr)
{
    try {
        body();
        return true;
    } catch (const NXOpen::NXException& e) {
        report_note_nx_exception(names.reader, tag, e);
    } catch (...) {
        report_note_unknown_exception(names.unknown_message, tag);
    }
    note_read_lost(state);
    return false;
}

// The whole frame of a note whose lettering height is height_scale times the general text size
// (1 for plain notes): the record of *counter, the builder, the lettering, the leaders, the
// builder destroyed; after_create(builder) runs once the builder is made. Exceptions reported as
// names say, the read status set as run_note_reader says. True when the frame ran to its end. A null counter reads nothing: "ERROR : <reader>:
// no entity index - NX tag %u not read\n", the read status set.
struct Note_Frame_Options {
    double height_scale = 1.0;
};
bool note_frame_entry(const Note_Reader_Names& names, tag_t tag, const int* counter, int* gco_id);
template <class Note, class Built, class After>
bool run_note_frame(const Note_Reader_Names& names, tag_t tag, GCO_Data* slots, int* counter,
                    Built* (NXOpen::Annotations::PmiAttributeCollection::*factory)(Note*),
                    const Note_Frame_Options& options, After&& after_create)
{
    int gco_id = 0;
    if (!note_frame_entry(names, tag, counter, &gco_id)) return false;
    GCO_Dimension2* record = note_record(slots, gco_id);
    Note_Read_State state;
    return run_note_reader(
        names, tag,
        [&] {
            Built* builder = create_note_builder(tag, factory, &state);
            Note_Builder_End end(builder);
            after_create(builder);
            const Note_Lettering lettering = read_note_lettering(builder);
            apply_note_lettering(record, lettering, options.height_scale * lettering.size);
            add_note_leaders(builder, slots, gco_id, counter, tag);
            end.destroy();
        },
        &state);
}
