// The PMI readers the entity reading driver hands PMI objects to, the coordinate system reader,
// the failed-object report and the PMI naming hook. The PMI readers are called through a table so
// that the driver's routes can be tried with readers of a test's own.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// The kind names the entity reading driver logs and reports PMI objects under.
constexpr const char* NX_PMI_KIND_DRAFTING_AID = "drafting aid2";
constexpr const char* NX_PMI_KIND_DIMENSION = "dimension";
constexpr const char* NX_PMI_KIND_SMART = "smart pmi";
constexpr const char* NX_PMI_KIND_GDT = "GD+T Information";
// The only tabular note subtype read (stroked); subtype 0 notes are passed over unlisted.
constexpr int NX_READ_TABULAR_NOTE_SUBTYPE = 1;
// The only drafting region subtype read.
constexpr int NX_READ_DRAFTING_REGION_SUBTYPE = 0;

// A PMI reader: the object into a dimension2 (type 37) and its members at *counter, advancing it
// over what it stored; 0 when read.
using Nx_Pmi_Reader = int (*)(tag_t tag, int subtype, GCO_Data* slots, int* counter);
using Nx_Pmi_Dimension_Reader = int (*)(tag_t tag, GCO_Data* slots, int* counter);
using Nx_Pmi_Smart_Reader = int (*)(tag_t tag, int subtype, GCO_Data* slots, int* counter,
                                    int layer, int top_part);
struct Nx_Pmi_Readers {
    Nx_Pmi_Reader drafting_aid2;        // RD_drafting_aid2_UG
    Nx_Pmi_Reader drafting_aid2_stroke; // RD_drafting_aid2_stroke_UG
    Nx_Pmi_Dimension_Reader dimension2; // RD_dimension2_UG
    Nx_Pmi_Reader dimension2_stroke;    // RD_dimension2_stroke_UG
    Nx_Pmi_Reader tabular_note_stroke;  // RD_tabular_note_stroke_UG
    Nx_Pmi_Reader gdt_info;             // RD_GDT_info_UG
    Nx_Pmi_Reader gdt_stroke_info;      // RD_GDT_stroke_info_UG
    Nx_Pmi_Reader drafting_region;      // RD_drafting_region_UG
    Nx_Pmi_Smart_Reader smart_instance; // RD_smart_model_instance_UG
};
// The readers the driver calls; the process's own unless a test put others in.
extern Nx_Pmi_Readers nx_pmi_readers;
// The process's own readers.
Nx_Pmi_Readers default_pmi_readers();

// An NX dimension (type 26) read semantically into a dimension2 stored as the entity of
// slots[*counter] (dimension_reader.cpp; *counter unchanged): 0; NX's status, nothing stored and
// the read status set, when NX cannot give its dimension information; -1 for missing slots or
// when memory runs out.
int RD_dimension2_UG(tag_t tag, GCO_Data* slots, int* counter);
// An NX drafting aid (type 25) of the subtype read semantically into a dimension2 stored as the
// entity of slots[*counter] with he_id the tag (drafting_aid_reader.cpp; the builder data and
// associativity readers may take the slots after it and advance *counter): 0, also when NX
// queries fail on the way; -1 for missing slots, when memory runs out, or when the feature
// control frame its text names cannot be merged into it (its own record then stored).
int RD_drafting_aid2_UG(tag_t tag, int subtype, GCO_Data* slots, int* counter);
// An NX drafting aid read as NX draws it (stroking/drafting_aid_stroke.cpp): a dimension2 of
// sub_type 99 whose graphics are its annotation data's lines and arcs, its arrows, its leaders
// and their symbols, its texts stroked by NX as render text and a basic leader when it has no
// leader, facing the view that shows it flipped while it is read (its own matrix given back on
// every way out), stored in slots[*counter] (the builders may take the slots after it and
// advance *counter). 0 when stored; -2, the slot emptied (he_id -1, no attributes), when it gave
// nothing but the parameters-only text; the semantic reader's answer for a note or label opening
// with "#"; -1 for missing slots or when memory runs out. The first aid with text becomes the
// default text tag; a cutting plane symbol's slot joins the cutting plane list.
int RD_drafting_aid2_stroke_UG(tag_t tag, int subtype, GCO_Data* slots, int* counter);
// An NX tabular note (type 165, subtype 1) stroked into a dimension2 (text, rendered) stored as
// the entity of slots[*counter] with he_id its first section (stroking/tabular_note.cpp;
// *counter unchanged): its grid lines and each cell's text as NX renders it through the text
// default (nx_reader_state.default_text_tag), whose matrix and preferences are given back; every
// row of the note drawn from the first section's corner (a note shown in several sections is
// drawn whole, as one table). 0; -1
// with an error and nothing stored without a text default, a section or the text default's text,
// or when memory runs out; -1 with a warning and the slot emptied (he_id -1, attributes freed)
// when the table draws nothing.
int RD_tabular_note_stroke_UG(tag_t tag, int subtype, GCO_Data* slots, int* counter);
// An NX dimension (type 26) of the subtype read as NX draws it
// (dimension_stroking/dimension_stroke.cpp): a dimension2 of sub_type 99, its picture number the
// kind NX's type maps to (dim_type x 100 + variant), whose graphics are its annotation data's
// lines and arcs, its arrows, a hole callout and every text stroked by NX as render text in the
// dimension text colour and density (a reference dimension's value in parentheses), facing the
// view that shows it flipped while it is read (its own matrix given back on every way out), stored
// in slots[*counter] (the annotation component check may take the slots after it and advance
// *counter). Its alignment position is written back as top left. 0 when stored; 1, nothing
// stored, when its texts cannot be read or nothing at all is drawn; NX's status when it cannot
// give the dimension information of a dimension not drawn from loose pieces; -1 for missing
// slots or when memory runs out.
int RD_dimension2_stroke_UG(tag_t tag, int subtype, GCO_Data* slots, int* counter);
// An NX smart model instance (type 158: a product definition note, surface finish symbol,
// balloon or locator designator) read into one dimension2 in slots[*counter]
// (smart/smart_instance.cpp): its kind and texts from the product definition, face and edge
// datums from its references, its text box (KW_ATTR_DIM_EXTENTS), orient and origin from the
// annotation (turned to the first view showing it when that one disagrees and the orient PMI to
// view setting is on), its note reader's additions and a leader when none was drawn; header
// (layer given, usage 'n'), he_id the tag, *counter advanced by one. An object that yields
// nothing leaves slot *counter empty and *counter unchanged. The display part it may change to
// read the product definition is given back on every way out. 0; -1, nothing written, for
// missing slots or a counter outside the block the reader sized (nx_reader_state
// .initial_capacity: an error, the read status set).
int RD_smart_model_instance_UG(tag_t tag, int subtype, GCO_Data* slots, int* counter, int layer,
                               int top_part);
// An NX GD&T object (type 251) read semantically (gdt/gdt_info.cpp): its datum identifier as a
// datum feature (one already read is not read again); a size tolerance or directed dimension
// without a geometric tolerance as one GD&T feature record of one entry; else a record per frame
// tag, the size tolerance the first entry of the first, then one entry per frame with its value
// and datum references (datums not read yet read now); each record's graphics and texts merged
// from the display instance. Entities from slots[*counter] on, *counter past them; never past the
// block's capacity (an error, the read status set). 0.
int RD_GDT_info_UG(tag_t tag, int subtype, GCO_Data* slots, int* counter);
// An NX GD&T object (type 251) as NX draws it (gdt/gdt_stroke.cpp): each tolerance type's
// display instances rendered into dimension2 entities from slots[*counter] on, those in one
// plane merged into the first, each render conic an entity of its own after them; *counter left
// past them. A record the instance reader leaves unrendered (PMI read modes other than 1) is
// freed, the slot emptied. Nothing is made for an object whose types NX cannot give. 0.
int RD_GDT_stroke_info_UG(tag_t tag, int subtype, GCO_Data* slots, int* counter);
// An NX drafting region (type 151) of subtype 0 handed to the reader of its kind
// (walks/drafting_regions.cpp: get_pmi_region_data), which adds complete entities from
// slots[*counter] on and advances *counter; the slot's record pointer cleared first; the first
// added dimension2 dumped with rddim_diags when the reader succeeded. 0 whatever the reader
// answers; -1, nothing added, for another subtype ("INFO : UF_drafting_region_subtype supported
// only (this type = %d) - contact Veltrano\n" on the error channel) or missing slots.
int RD_drafting_region_UG(tag_t tag, int subtype, GCO_Data* slots, int* counter);

// The readers of the kinds NX keeps as curves, into the record of a drafting aid whose slot is
// slots[*counter] (nx/read/pmi/curve_pmi/). Each answers 0, also after an NX exception (written on
// standard output).
// A PMI centre line: text 0 at the origin with the identity orient, its first sub-text in the
// centre line's colour, and, when NX's information listing gives both end points, a pcurve entity
// from start to end after the record (*counter left one past it) with a pcurve graphic (type -1).
// The listing goes into a file made exclusively in the temporary folder, deleted on every way
// out; outside an interactive session (internal_mode off) standard output is silenced while NX
// lists, then given back its own descriptor. Without both points "ERROR: getting centerline
// START/end points\n" (or "start/END") on the error channel, no graphic, *counter as it came. An
// NX exception: "ERROR : Exception thrown in 'get_centerline_data' for tag %u Message : %s Code :
// %d\n" on standard output (any other: "ERROR : Unknown Exception thrown for CenterLine PMI Tag
// %u", no line end), the builder destroyed, the read status set. 0 always.
int get_centerline_data(tag_t tag, GCO_Dimension2* record, GCO_Data* slots, int* counter);
// A custom symbol of the displayed part smashed under an undo mark ("Custom"), its smash read
// and the part given back on every way out, an NX exception's too (the mark undone and deleted,
// both builders destroyed: no smashed object is left): its lettering colour on every sub-text
// (when text 0 has one); its lines, arcs and sketch lines as graphics in the record's plane, its
// drafting aids stroked (with the orient PMI to view setting, one whose matrix strays more than
// 0.2 in an element from the plane's has its own strokes moved into it); other objects logged as
// not supported. A tag that names no custom symbol reads nothing and sets no mark. 0 always; the
// read status is set when data are lost: a smash NX calls invalid ("INFO : Custom symbol (Tag %d)
// cannot be smashed (invalid)\n"), an object NX cannot type, an exception (written on standard
// output as "ERROR : Exception thrown in 'get_custom_data' for tag ..."), no record.
int get_custom_data(tag_t tag, GCO_Dimension2* record, GCO_Data* slots, int* counter);
// As get_custom_data, of the work part under the mark "Smash Custom Symbol": its lines, arcs,
// conics and sketch curves as pcurve entities after the record (*counter left naming the last
// slot in use, one past it when that holds an entity), and, after a valid or an invalid smash,
// its leaders drawn against slots[*counter] as it was on entry, whose entity becomes the record.
// Nothing read, the read status set, without slots or with a counter outside the block.
int get_custom_data_pcurves(tag_t tag, GCO_Dimension2* record, GCO_Data* slots, int* counter);
// A line weld, its record in slots[*counter]: its lettering colour on every sub-text, its size on
// those more than 0.0001 off it, and its leaders drawn (get_pmi_leader_data2,
// nx/read/pmi/curve_pmi/line_welds.h; a record without text gets none, said, the read status
// set). Its builder is never committed and is destroyed on every way out; an exception is
// written on standard output and sets the read status, what was laid kept.
int get_weld_data(tag_t tag, GCO_Dimension2* record, GCO_Data* slots, int* counter);

// The entity cycle's hook after its objects: the PMI tree names of the dimension2 entities read
// (read_pmi_tree_names, nx/read/pmi/walks/pmi_tree_names.h, which defines it), passing over the
// unread tags; its answer.
int get_pmi_instance_names(GCO_Data* slots, int count, const int* unread, int num_unread);

// A coordinate system (NX type 45) as an espace record (mode 1800) in the slot: 0, or -1 when NX
// cannot give its data or its matrix (no record stored).
int RD_csys_UG(tag_t tag, GCO_Data* slot);
// "Error for UG id %d ident %s type %s\n", or without ident for an object without a name, on the
// error channel.
void report_object_read_error_ug(tag_t tag, const char* type_name);
