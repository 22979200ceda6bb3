// The per-view display of a model entity in the drawings written with it:
// the pending view blocks the element encoders copy into their view
// visibility sub-record. Whole elements (points, surfaces, planes, solids,
// texts) get a visibility entry per view they are erased in; curves (conics,
// strings, pcurves) get trim entries: erased, cut away by the view's depth
// clip, partly erased by view edits, or drawn in another line type.
#pragma once

#include <cstdint>
#include <vector>

struct Box3;
struct GCO_Block;
struct GCO_Conic;
struct GCO_Data;
struct GCO_Pcurve;

// One entry of a drawing view list: entry 0 is the drawing, then its views.
struct Catia_Drawing_View {
    int32_t gco_id = 0;
    int32_t number = 0; // the view's number
    int32_t bpln = 0;   // its background plane number
    int32_t element = 0;
};
using Catia_Drawing_View_List = std::vector<Catia_Drawing_View>;
using Catia_Drawing_View_Lists = std::vector<Catia_Drawing_View_List>;

// Trim block entries (the entity kind is its gco type: 2, 3 or 6). A range
// whose start is above its end is refused.
void add_view_trim_entry_catia(int kind, int bpln, bool hidden, double start, double end);
void add_view_erased_entry_catia(int bpln);
void add_view_font_entry_catia(int bpln, int line_type);
void add_view_hidden_entry_catia(int bpln);

// The pending visibility block of an entity: one hidden entry per view it is
// erased in.
void build_view_visibility_block_catia(GCO_Block* block, int gco_id,
                                       const Catia_Drawing_View_Lists& lists);
// The pending trim block of a conic, string or pcurve.
void build_view_trim_block_catia(GCO_Block* block, int count, int gco_id,
                                 const Catia_Drawing_View_Lists& lists);
// The pending trim ranges from the conic's angles to the parameters of the
// pcurve it is written as.
void adjust_view_trims_to_pcurve_catia(const GCO_Conic* conic, GCO_Pcurve* pcurve);

// Boxes of the depth clip: conics, strings and pcurves (sampled); any other
// kind sets min 1, max -1.
void zclip_extents_catia(GCO_Data* slot, Box3* box);
void pcurve_sampled_extents(GCO_Pcurve* pcurve, Box3* box);
