// The stroking of dimension2 annotations: every model-realm dimension2 of a block replaced in its
// slot by a rendered dimension2 (sub_type 99) whose texts, frames, leaders and termination symbols
// are plain line graphics; framed texts are fitted into the frames the reader recorded
// (frame_fitting.h), roughness symbols are drawn by sfinish_stroking.h. The fonts are prepared
// first (gather_char_stroke_data). Traces on the debug channel; a dimension that cannot be stroked
// keeps its record and gives "INFO : Error stroking dim2 id %d\n" on the info channel.
#pragma once

struct GCO_Block;

// What the caller decides: already rendered dimensions are stroked too with stroke_all
// (run_stroke_engine fills it from pmi_stroke_settings.stroke_all).
struct Dim2_Stroke_Options {
    bool stroke_all = false;
};

// Strokes every dimension2 of the block that is in the model realm, has a gco id of 0 or more
// and is not rendered yet (unless stroke_all). 0.
int stroke_dim2_entities(GCO_Block* block, const Dim2_Stroke_Options& options);

// The slot's dimension2 replaced by its rendered form. 0; -1 when the slot holds no dimension2
// (reported) or memory runs out (the slot keeps its record).
int stroke_dim2(GCO_Block* block, int id);

// The tolerance texts of every unrendered roughness dimension of the model realm. 0.
int prepare_all_sfinish_texts(GCO_Block* block);
