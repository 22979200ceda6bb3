// The counters and the report lines of the model analysis (model_analysis.h):
// per-solid counts with their bands, part totals, and the summary blocks.
#pragma once

#include "gco/store/gco_block.h"

// Four bands of a count: lengths and widths below t x 0.001, 0.01, 0.1 and
// above; angles below 0.005, 0.05, 0.5 and 5 degrees.
enum { ANALYSIS_BANDS = 4 };

struct Solid_Counts {
    int edge_gaps = 0, vertex_gaps = 0;
    int small_edges = 0, edge_bands[ANALYSIS_BANDS] = {};
    int slivers = 0, sliver_bands[ANALYSIS_BANDS] = {};
    int pinched = 0, self_intersecting = 0, spikes = 0, connectivity = 0;
    int small_angles = 0, angle_bands[ANALYSIS_BANDS] = {};
    int double_edges = 0, wrong_orientation = 0;
    int size_total() const
    {
        return small_edges + slivers + pinched + self_intersecting + spikes + connectivity +
               small_angles;
    }
};

struct Part_Totals {
    int small_edges = 0, slivers = 0, pinched = 0, self_intersecting = 0, spikes = 0,
        connectivity = 0, small_angles = 0;
    int edge_gaps = 0, vertex_gaps = 0, wrong_orientation = 0;
    int topology_bodies = 0, rebuildable = 0;
    int size_total() const
    {
        return small_edges + slivers + pinched + self_intersecting + spikes + connectivity +
               small_angles;
    }
};

int size_band(double value, double t);
int angle_band(double degrees);

// How an attribute read went: none on the entity, one that cannot be read as
// reals (or has too few), or read.
enum Attribute_Read { ATTRIBUTE_ABSENT, ATTRIBUTE_UNREADABLE, ATTRIBUTE_READ };
Attribute_Read read_real(GCO_Block* block, int id, int code, double* value);
Attribute_Read read_reals(GCO_Block* block, int id, int code, int n, double* values);

void print_units_line();
// The lines that tell how an edge lies on its faces.
void print_edge_form(int edge_id, int value, int face0, int face1);
// The entity size block of a solid (step 7), adding its counts to the part.
void print_size_block(int id, const Solid_Counts& c, double t, Part_Totals* part);
// The gap summary, double edges, orientation and shells of a solid.
void print_solid_tail(GCO_Block* block, int id, const Solid_Counts& c, double t, Part_Totals* part);
void print_part_summaries(const Part_Totals& part, double t);
// Pcurves of the whole block whose control polygon turns back at an end.
void report_hooked_pcurves(GCO_Block* block);
// Analyses one brep or open solid.
void analyse_solid(GCO_Block* block, int id, double t, Part_Totals* part);
