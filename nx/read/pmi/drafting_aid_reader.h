// The semantic reader of an NX drafting aid (RD_drafting_aid2_UG, declared with the other PMI
// readers in pmi_readers.h): kind by NX's subtype, a label's attached objects, texts, lines, arcs
// and arrows of the annotation walk with their display, ID and user-defined symbols, the feature
// control frame a note or label names, the builder data of PMI objects and the associated
// geometry; and the merge of that named frame into the note's record.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// NX's drafting aid subtypes (of UF_drafting_entity_type) that the stand-in's headers do not
// name.
constexpr int NX_DRAFT_CENTERLINE = 5;
constexpr int NX_DRAFT_INTERSECTION = 8;
constexpr int NX_DRAFT_TARGET_POINT = 9;
constexpr int NX_DRAFT_AREA_FILL = 11;
constexpr int NX_DRAFT_SOLID_FILL = 12;
constexpr int NX_DRAFT_LINEAR_CENTERLINE = 13;
constexpr int NX_DRAFT_FULL_CIRCULAR_CENTERLINE = 14;
constexpr int NX_DRAFT_PARTIAL_CIRCULAR_CENTERLINE = 15;
constexpr int NX_DRAFT_FULL_BOLT_CIRCLE = 16;
constexpr int NX_DRAFT_PARTIAL_BOLT_CIRCLE = 17;
constexpr int NX_DRAFT_OFFSET_CENTER_POINT = 18;
constexpr int NX_DRAFT_CYLINDRICAL_CENTERLINE = 19;
constexpr int NX_DRAFT_SYMMETRICAL_CENTERLINE = 20;
constexpr int NX_DRAFT_2D_CENTERLINE = 21; // drawn as a symmetrical one
constexpr int NX_DRAFT_POINT = 37;
constexpr int NX_DRAFT_CUTTING_PLANE_SYMBOL = 45;

// The control text that opens a note's or label's only text when it shows a feature control
// frame by its NX tag ("<!FCF=" tag ">"). Only a text longer than NX_FCF_REFERENCE_SHORTEST
// characters is examined, and only its first NX_FCF_REFERENCE_READ characters are read.
constexpr const char* NX_FCF_REFERENCE = "<!FCF=";
constexpr int NX_FCF_REFERENCE_SHORTEST = 10;
constexpr int NX_FCF_REFERENCE_READ = 20;

// The frame's record F, the entity of slots[g], merged into the label's record L (one text):
// F's first text takes L's orient and L's origin, lowered by F's extra lines (each its height
// plus the line gap: height x (spacing - 1) for a spacing above 1, else height / 2; twice the gap
// under a composite frame) and raised by a sixth of its height, and L's sub-texts after the first
// behind its own; L takes F's texts in place of its own, keeps its kind, graphics, symbols and
// datums. F's graphics and symbols are warned of and freed with it; slots[g] is left without an
// entity: 0. When F's sub-text list cannot grow: L as it was stored back in slots[g] with he_id
// tag, F freed, -1. F without a sub-text to measure: F freed, L as it was, 0. A null record, slot
// array or entity: -1, nothing changed.
int merge_fcf_record(GCO_Dimension2* label, GCO_Data* slots, int g, tag_t tag);
