// The analysis tables the solid fixer owns for one call: the solid's faces,
// edges and vertices with their gaps (fixer/core/tolerance_tables.h).
#pragma once

#include "fixer/core/tolerance_tables.h"

struct Fixer_Tables {
    int nfaces = 0;
    int nedges = 0;
    int nvertices = 0;
    int* edge_list = nullptr;   // edge gco ids, one per edge_data entry
    int* vertex_list = nullptr; // vertex gco ids, one per vertex_data entry
    Face_Edge_Map* face_data = nullptr;
    Edge_Data* edge_data = nullptr;
    Vertex_Data* vertex_data = nullptr;
};

// Builds the tables of the solid (unmeasured). 0, or -1 (nothing held).
int build_fixer_tables(GCO_Block* block, int solid_id, Fixer_Tables* t);
void free_fixer_tables(Fixer_Tables* t);
