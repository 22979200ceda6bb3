// The drafting writer's driver: the two passes the model writer runs around
// the 3D entities of a model. put_drafts_catia, before them, makes every
// drawing's draft and views and keeps its view table in the draft list;
// put_draft_contents_catia, after them, writes every drawing's contents into
// its views: symbols of named entities, 2D geometry, dimensions (as drafting
// elements or symbols, by the drafting symbol mode) and cross hatch.
//
// Both passes take the drawings in gco-id order: a slot with a he_id of 0 or
// more, a usage other than 'g', passing the entity and layer masks, of type
// 14. The i-th drawing of the second pass gets the i-th entry of the list.
#pragma once

#include <cstdint>
#include <vector>

#include "catia4/write/drafting/view_table.h"

struct GCO_Block;

// One drawing of the draft list: its view table (count entries), or none
// (count 0) when the drawing failed before its table existed.
struct Catia_Draft_Entry {
    int32_t count = 0;
    std::vector<Drawing_View_Entry> table;
};
using Catia_Draft_List = std::vector<Catia_Draft_Entry>;

// Appends one entry per drawing. The result of the last put_drawing_catia,
// 0 without drawings. The written count is not changed here.
int put_drafts_catia(int mnum, GCO_Block* block, uint32_t* written, Catia_Draft_List* drafts);

// Writes the contents of every drawing that has its table; each table is
// released after its drawing. The result of the last drawing's contents, 0
// when there is none. *written grows by one for nearly every slot of each
// drawing's walk (not for the 2D geometry it routes).
int put_draft_contents_catia(int mnum, GCO_Block* block, uint32_t* written,
                             Catia_Draft_List* drafts);

// One drawing's contents: 0, the status of the last view switch, or 10001
// (no drawing), 10007 (the views' display failed), 10008 (the draft view
// cannot be made current), 10009 (the draft's main view cannot). The view
// table is released in every case.
int put_drawing_contents_catia(int mnum, int drawing_id, GCO_Block* block, uint32_t* written,
                               Catia_Draft_Entry* entry);
