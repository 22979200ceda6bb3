// The function interface of the NX stand-in, continued: labels and GD&T symbols, drafting aids
// of text rows with a leader, and the session's text-above-leader preference. The rules of
// nx_uf.h's opening hold.
//
// A label (UF_drafting_entity_type, UF_draft_label_subtype) or GD&T symbol (UF_draft_gdt_subtype)
// lies where a note lies (nx_uf_notes.h): in the WCS at its creation in modelling display, or on
// the current drawing (drawing coordinates), view dependent as a note is (uc6401 makes it
// independent), with a copy of the drafting preferences in force when it was made. Its rows,
// origin, leader attach type, association, model position (a GD&T symbol's leader type and
// frame corner too) are kept as given, and the text-above-leader value in force is stamped on it.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_notes.h"

constexpr int UF_draft_label_subtype = 2; // of UF_drafting_entity_type
constexpr int UF_draft_gdt_subtype = 4;   // of UF_drafting_entity_type: a GD&T symbol

// Label rows are note rows: NX_NOTE_ROW_SIZE bytes each, read up to their NUL and never past
// NX_NOTE_ROW_SIZE bytes, 1..NX_NOTE_ROWS_MAX of them.
// How the leader is attached: to the association's object, or at a position.
enum Nx_Leader_Attach : int {
    NX_LEADER_ATTACH_OBJECT = 1,
    NX_LEADER_ATTACH_POSITION = 2,
};
// The one leader type and frame corner the writers give a GD&T symbol.
constexpr int NX_GDT_SYMBOL_LEADER_PLAIN = 1;
constexpr int NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT = 0;

// A label of row_count rows at origin, its leader ending at model_position, attached as
// attach_type says; the association is copied (a sheet view in it kept as its drawing).
// NX_LEADER_ATTACH_OBJECT asks an alive object of the work part in it; a view given in it is an
// alive view or drawing of the work part. *label the tag, NULL_TAG when refused (the call
// answers its status): a row count outside 1..NX_NOTE_ROWS_MAX, a row without a NUL in its
// NX_NOTE_ROW_SIZE bytes or with a line break, an attach type of neither kind, a value that is
// not finite, another view or an object of another part (NX_status_bad_value), a dead object
// (NX_status_bad_tag), a null argument (NX_status_null_argument), no work part.
int UF_DRF_create_label(int row_count, const char (*rows)[NX_NOTE_ROW_SIZE], const double origin[3],
                        int attach_type, const UF_DRF_object_s* association,
                        const double model_position[3], tag_t* label);
// The same as a GD&T symbol with its leader type and frame corner.
int UF_DRF_create_gdt_symbol(int row_count, const char (*rows)[NX_NOTE_ROW_SIZE],
                             const double origin[3], int leader_type, int attach_type,
                             const UF_DRF_object_s* association, const double model_position[3],
                             int frame_corner, tag_t* symbol);

// Where a label's text sits against its leader: a session value (0 until set, any value taken,
// never saved), stamped on each label and GD&T symbol made after it is set.
int UF_DRF_set_text_above_leader(int value);
int UF_DRF_ask_text_above_leader(int* value);

// What a label or GD&T symbol was made from (ours, for tests and the reader to come): the rows,
// origin, attach type, association (a drawing's sheet view as the view), model position,
// leader type and frame corner (0 for a label) and the text-above-leader value stamped on it.
// NX_status_wrong_type for another object; nx_ask_drafting_plane answers its plane.
struct Nx_Label_Data {
    int subtype = 0;
    std::vector<std::string> rows;
    double origin[3] = {0, 0, 0};
    int attach_type = 0;
    UF_DRF_object_s association;
    double model_position[3] = {0, 0, 0};
    int leader_type = 0;
    int frame_corner = 0;
    int text_above_leader = 0;
};
int nx_ask_label(tag_t label, Nx_Label_Data* data);
