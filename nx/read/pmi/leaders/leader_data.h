// One NX Open leader of a PMI annotation read into leader graphics of the annotation's dimension2:
// where the leader meets the text (the attach point, from the slot's text box), the stub's side,
// the leader kind and the termination symbol NX's types map to, and the jog points; the graphics
// themselves are drawn by build_pmi_leader_graphics.
#pragma once

struct GCO_Data;

namespace NXOpen::Annotations {
class LeaderData;
}

// NX's arrowhead type as the name the leader readers log and the termination symbol's type and
// sub-type build_pmi_leader_graphics takes; {"?", arrow, open} for a type NX does not name. A
// dot arrow comes across as an open arrow.
struct Pmi_Arrowhead {
    const char* name;
    int type;
    int sub_type;
};
Pmi_Arrowhead pmi_arrowhead(int arrowhead);

// The leader of the annotation whose dimension2 is the entity of slot gco_id (its he_id the
// annotation's NX tag), drawn with its datum feature line. The box is the slot's text box
// (recomputed from the record's text strokes first with the calc_dim_extents setting); with one
// the leader meets its left edge's middle, the right one for a stub on the right (the stub side
// put by the arrow's side with check_stub); a roughness record, or one without a box, meets its
// first text's origin. An NX exception is written to standard output and ends the read, what was
// drawn kept. 0; -1, nothing drawn, for a null leader or a slot without a dimension2 text.
int get_pmi_leader_data(NXOpen::Annotations::LeaderData* leader, GCO_Data* gco_data, int gco_id,
                        int* cur_id);

// As get_pmi_leader_data, for a datum target's leader: a datum target's or balloon's box is first
// the last render-text arc of the record wider than the text; the stub side is always the arrow's
// side of the box's left edge; no datum kind; the stub longer by a quarter of id_symbol_size (not
// for a leader without stub); no arrowhead drawn as a cross with draw_x; no datum feature line.
int get_pmi_leader_data3(NXOpen::Annotations::LeaderData* leader, GCO_Data* gco_data, int gco_id,
                         int* cur_id, bool draw_x, double id_symbol_size);
