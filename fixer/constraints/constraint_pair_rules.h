// The relation tables of the constraint identification, one per kind of the
// face's surface: how a tangent edge towards a neighbour surface becomes the
// type and values of the face's entry. Used by constraint_identification.cpp
// only.
#pragma once

#include "fixer/constraints/surface_constraints.h"
#include "gco/store/gco_block.h"
#include "fixer/core/tolerance_tables.h"

// One tangent edge as the face sees it.
struct Edge_Pair {
    GCO_Block* block;
    int face_id; // gco id of the face
    int surface; // the face's surface S
    int other;   // the neighbour's surface N
    const Edge_Data* edge;
    const Vertex_Data* vertex_data;
    int k;        // the edge's place among the face's real edges
    int own_form; // the edge's form on S
    int other_form;
    double own_iso, other_iso;
    double x; // the raised tolerance
};

// Fill the entry (surf_gco_id set, type 0, every other field zero).
void srev_pair_rule(const Edge_Pair& p, constraint_item* item);
void tcyl_pair_rule(const Edge_Pair& p, constraint_item* item);
void plane_pair_rule(const Edge_Pair& p, constraint_item* item);
void psurf_pair_rule(const Edge_Pair& p, constraint_item* item);

// The iso type of an edge form on a srev or tcyl: ISO_CONSTANT_U for the u
// sides and interior u lines, ISO_CONSTANT_V for the v ones, else ISO_NONE.
int iso_of_form(int form);
