// Inside the semantic display instance reader: the text entries of one drafting object in one
// form whichever query gave them, the text block built from them, a GD&T symbol's leaders, and
// the frame's lines and arcs as graphics of the record.
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Dimension2;
struct Gco_char_block2;
struct UF_DRF_label_leader_s;
struct UF_DRF_gdt_symbol_info_s;
struct UF_DRF_draft_aid_text_info_s;
struct UF_DRF_dimension_info_s;

// The slant of the entries, the preference text angle and the parser's base angle are degrees.
struct Gdt_Text_Entry {
    int font = 0;
    double size = 0;
    double angle_degrees = 0;
    double origin[3] = {0, 0, 0};
    double aspect_ratio = 0;
    double gap = 0;
    double line_spacing = 0;
    const char* string = nullptr; // the first line, whole (NX's data: valid until it is freed)
    int count = 0;
};

// What NX gave for one drafting object (freed by free_gdt_object_texts) and its entries, which
// point into it.
struct Gdt_Object_Texts {
    UF_DRF_gdt_symbol_info_s* symbol = nullptr;
    UF_DRF_draft_aid_text_info_s* aid = nullptr;
    int aid_count = 0;
    UF_DRF_dimension_info_s* dimension = nullptr;
    std::vector<Gdt_Text_Entry> entries;
};
// A dimension's text entries (dimension true), a GD&T symbol's (subtype UF_draft_gdt_subtype),
// else a drafting aid's. False when NX cannot give them (reported with the query's name).
bool read_gdt_object_texts(tag_t object, int subtype, bool dimension, Gdt_Object_Texts* texts);
void free_gdt_object_texts(Gdt_Object_Texts* texts);

// Entries ordered by origin x ascending: for each position the smallest x among it and the ones
// after it (the first met on equal values) exchanged into it.
void order_gdt_text_entries(std::vector<Gdt_Text_Entry>* entries);

// The font table's name for the font as a record keeps it: "kanji" as "KANJ", a name beyond the
// record's room cut to what it holds (NUL-ended), "" when the table or NX gives none.
void gdt_font_name(tag_t font_table, int font, char* name, int room);
// The same from the name NX gave (null: none).
void gdt_record_font_name(const char* asked, char* name, int room);

// The block's orient from the plane of the instance (any object with a matrix): its rows as the
// orient's columns; the identity, with a warning, when it has none.
void gdt_block_orient(tag_t instance, Gco_char_block2* block);

// The drafting object's text block into the record (appended after those it has) with its
// graphics, arrows and, for a GD&T symbol, its leaders. instance gives the block's plane.
enum class Gdt_Block_Result {
    built,     // a block appended
    no_text,   // graphics read, no block: NX gave no entries (or failed to, and said so)
    stop,      // the object's type cannot be read or is not one of ours: no more texts
    no_memory, // reported: the record keeps what it had
};
Gdt_Block_Result read_gdt_text_block(tag_t object, tag_t instance, tag_t font_table,
                                     GCO_Dimension2* record);

// A leader entry (role leader, solid, normal, width -1.0) for each segment, start to end in x and
// y; the leader's positive associated object tags that are no datum of the record yet appended
// as point datums (record associative). The count of graphics entries appended; -1 when memory
// runs out (what was appended stays).
int util_gdt_add_leaders(GCO_Dimension2* record, const UF_DRF_label_leader_s& leader);

// A frame line or arc of the display instance as a graphics entry of the record (role unknown, in
// the curve's colour, font and width), scaled into the output's units and turned into the plane
// of the record's first text block. 0; -1 when NX cannot give the curve (or the arc's matrix) or
// memory runs out: an error, the read status failed, nothing appended.
int util_gdt_fcf_line(tag_t line, GCO_Dimension2* record);
int util_gdt_fcf_arc(tag_t arc, GCO_Dimension2* record);
