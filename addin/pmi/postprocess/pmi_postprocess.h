// The PMI post-processing of a neutral model read in the add-in, as pmi_stroke_settings select:
// the preprocessing pass (line states reset, multi-line texts split by frame class, the
// consistency check of every dimension2) and the stroking pass (fonts loaded, every model-realm
// dimension2 drawn as lines), each optionally leaving a binary neutral-file snapshot of the
// model. The debug channel follows the stroke debug switch while the passes run.
#pragma once

struct GCO_Block;

// Runs the passes the switches select; with a name, "<name>.pp" after the preprocessing and
// "<name>.stroked" after the stroking are written (binary), a null name writes none. The debug
// channel is as it was afterwards.
void postprocess_pmi_block(GCO_Block* model, const char* name);

// Every dimension2 with a gco id of 0 or more that is not rendered yet (dim_type 23, 24;
// sub_type 99, -2) reset, split and checked. The total of the reports.
int preprocess_dim2_entities(GCO_Block* model);

// Fonts loaded, every model-realm dimension2 stroked (rendered ones too with the stroke all
// switch), and every font table released again (the map path stays). 1 when the model held a
// model-realm dimension2, else 0.
int run_stroke_engine(GCO_Block* model);
