// Drafts and views: every selected draft of the current workspace becomes a
// drawing followed by one view per view of the draft, each view with the
// transform that maps model space onto the sheet; the planes views lie on.
#pragma once

#include <vector>

struct GCO_Block;
struct GCO_Data;
struct Vec3;

// Every draft of the current workspace that set_draft selects, each through
// RD_draft_CATIA; the drawings made are appended to drawing_list (gco ids).
// A failing draft sets the read status. Returns 0.
int read_drafts_gco(int model, GCO_Block* block, std::vector<int>* drawing_list);

// One draft (its CATIA id): 0 when read or not selected, -1 when it failed.
// A draft that fails leaves nothing behind: its slots are emptied and its
// drawing is not listed.
int RD_draft_CATIA(int model, int jdrf, GCO_Block* block, std::vector<int>* drawing_list);

// The origin and axes of background plane npl of the current workspace (its
// sub-record 9; the first plane's group when npl has none). ier 0, 1994 when
// the sub-record cannot be read, 1998 without memory.
void ccrbpl(int model, int npl, Vec3* pt, Vec3* v1, Vec3* v2, int* ier);

// The drawing's equivalent view: the view whose box holds every other view's,
// which shows no model space and whose scale is 1. Its gco id in *view, -1
// when there is none. count bounds the slots looked at. Returns 0.
int get_draw_equiv_view(const GCO_Data* slots, int count, int drawing, int* view);

// The drawing takes the equivalent view's number; the view leaves its list
// (its slot stays, he_id -1) and the other views move by -tr. Returns 0.
int merge_view_draw(GCO_Data* slots, int count, int drawing, int view, const double tr[2]);
