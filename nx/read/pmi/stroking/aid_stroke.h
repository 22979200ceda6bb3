// What the stroked drafting aid reader (RD_drafting_aid2_stroke_UG, drafting_aid_stroke.cpp)
// holds while it reads one aid, and its text stage (aid_stroke_texts.cpp), which the two files
// share. Not for other callers.
#pragma once

#include "nx/read/pmi/annotation_origin.h"
#include "nx/read/pmi/pen_graphics.h"
#include "nx/read/pmi/stroking/aid_kind.h"
#include "nx/read/pmi/stroking/aid_reorient.h"
#include "nx/read/pmi/stroking/text_box_leaders.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;
struct UF_DRF_draft_aid_text_info_s;
struct UF_DRF_gdt_symbol_info_s;
struct UF_DRF_label_info_s;
struct UF_DRF_label_leader_s;
struct UF_DRF_label_symbol_s;

struct Aid_Stroke_Read {
    // What the caller gave; slot is *gco_id at entry (the builders move *gco_id on).
    tag_t tag = NULL_TAG;
    int subtype = 0;
    GCO_Data* slots = nullptr;
    int* gco_id = nullptr;
    int slot = 0;
    bool follow_frame = true; // a frame the note names is read (never within that read)
    tag_t part = NULL_TAG;    // the display part every render is given

    int nx_type = 0, nx_subtype = 0; // as NX answers for the aid
    int display_instance = 0;
    int weld = 0;

    // The aid's preferences (defaults when NX cannot give them), the session's held to be set
    // again before every render.
    Nx_Drafting_Preferences prefs;
    Nx_Drafting_Preferences session;
    char session_symbols[2][NX_DRF_SYMBOL_BUFSIZE] = {};
    bool session_held = false;
    int leader_side = 1;
    double stub = 0, arrow_size = -1.0, base_angle = 0, text_height = 0;
    int pen[PEN_TRIPLE_SIZE] = {1, 1, 1};

    double origin[3] = {0, 0, 0};
    double a[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, a_t[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int extents_flag = 0;
    double text_box[TEXT_BOX_VALUES] = {};
    Aid_Reorient_State view; // reorient 0 unless the aid faces a view while it is stroked

    // NX's texts: the GD&T symbol information's, else the aid's own.
    UF_DRF_draft_aid_text_info_s* texts = nullptr;
    int ntexts = 0;
    UF_DRF_gdt_symbol_info_s* gdt = nullptr;
    UF_DRF_label_info_s* label_info = nullptr;
    // The leaders and symbols taken from the label or GD&T information (none: basic leaders or
    // none listed).
    int nleaders = 0;
    const UF_DRF_label_leader_s* leaders = nullptr;
    int nsymbols = 0;
    const UF_DRF_label_symbol_s* symbols = nullptr;

    bool continue_mode = false; // the record is the named frame's, read into the slot
    int frame_graphics = 0;     // its graphics, moved under the note
    const char* text_label = "";
    GCO_Dimension2* record = nullptr;
    Stroked_Aid_Kind kind{};
    bool leaders_drawn = false; // the annotation data held the leaders
    bool arrows_gave_symbols = false;
};

// The text origins: with a view-facing aid moved into its plane, else logged.
void aid_stroke_place_texts(Aid_Stroke_Read* r);
// Every text stroked by NX into one pen record, its strokes added to the record as render text
// in the pen triple; with the PMI attributes setting the texts' literals joined into the slot's
// PMI_POLYLINE_UNICODE after the text label. Nothing without texts.
void aid_stroke_render_texts(Aid_Stroke_Read* r);
