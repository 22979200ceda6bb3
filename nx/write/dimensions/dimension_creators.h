// The writers and creators the dimension writer chooses between, called through one table so
// that every road of the decision can be tried with creators of a test's own. The process's own
// are the functions of nx/write/text, dim2_graphics.h, assorted_dimension.h, dimension_3d.h and
// associative_dimensions.h; their contracts are there.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "nx/write/text/dimension_notes.h"

struct GCO_Data;
struct GCO_Dimension2;
struct Dim2_Frame_Adjustment;

// A note, label or assorted parts writer: slots, count, gco id, drawing gco id (-1 none), out tag.
using Dim2_Object_Writer = int (*)(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);
using Dim2_Font_File_Writer = int (*)(GCO_Data* slots, int count, int id);
using Dim2_Record_Edit = int (*)(GCO_Dimension2* dimension);
using Dim2_Graphics_Count = int (*)(const GCO_Dimension2* dimension, int* leaders, int* frames,
                                    int* dimension_lines, int* others);
using Dim2_Leader_Stub = int (*)(GCO_Data* slots, int id);
using Dim2_3d_Writer = int (*)(GCO_Data* slots, int count, int id, int flag, tag_t* tag);
using Dim2_Assoc_Writer = int (*)(GCO_Data* slots, int count, int id, int drawing, tag_t* tag,
                                  GCO_Dimension2** working_copy, Dim2_Frame_Adjustment* adjustment);
using Dim2_Copy_Preparation = int (*)(GCO_Data* slots, int count, int id,
                                      GCO_Dimension2** working_copy);

struct Dimension_Creators {
    Dim2_Font_File_Writer abc_font_file;    // create_abc_font_file
    Dim2_Record_Edit merge_text_frames;     // merge_dim2_text_frames
    Dim2_Graphics_Count count_graphics;     // count_dim2_graphics
    Dim2_Leader_Stub leader_stub;           // set_leader_stub_ug
    Dim2_Object_Writer note;                // wr_dim2_note_ug
    Dim2_Object_Writer kanji_note;          // wr_kanji_note_ug
    Dim2_Object_Writer chinese_note;        // wr_chinese_note_ug
    Dim2_Object_Writer label;               // wr_label_ug
    Dim2_Object_Writer framed_label;        // wr_label_non_assoc_dim2_ug
    Dim2_Object_Writer assorted;            // create_non_associative_dimension2_ug
    Dim2_3d_Writer assorted_3d;             // create_3d_non_associative_dimension2_ug (view flag)
    Dim2_3d_Writer associative_3d;          // create_3d_associative_dimension2_ug (drawing)
    Dim2_Assoc_Writer associative_2d;       // create_associative_dimension2_ug
    Dim2_Copy_Preparation prepare_pt_assoc; // prepare_pt_assoc_dimension2
    Dim2_Assoc_Writer on_created_datums;    // create_dimension2_with_created_datums_ug
};

// The creators wr_dimension_ug calls; the process's own unless a test put others in.
extern Dimension_Creators dimension_creators;
// The process's own creators.
Dimension_Creators default_dimension_creators();
