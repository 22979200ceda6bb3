// The count of a part's objects to read, in the fixed order of types and subtypes that is also
// the reading order, with the estimate of the ZID entities they make.
#pragma once

#include <vector>

#include "nx/read/object_types.h"
#include "platform/nx/nx_tokens.h"

// The estimate, or -1 (the list as far as it got). tags: the objects to read, in order.
int count_ents_ug(std::vector<tag_t>* tags, int* num_ents, int* num_sols);
struct Next_Entity {
    tag_t tag = NULL_TAG;
    int type = 0, subtype = 0, layer = 0;
    int take_it = 0;
    int end = 0; // 1 once the table is exhausted
};
// The next candidate after previous; the cycle position persists between calls.
void next_entity_ug(tag_t previous, Next_Entity* next);
int estimate_body_entities_ug(tag_t body);
int estimate_surface_entities_ug(tag_t object);
// The cycle back at its first table entry (read_ug_part, tests).
void reset_next_entity_cycle();
// The most steps a count takes before it gives up.
constexpr int NX_COUNT_STEP_LIMIT = 5000000;
// count_ents_ug with another step limit (count_ents_ug passes NX_COUNT_STEP_LIMIT).
int count_ents_ug_within(std::vector<tag_t>* tags, int* num_ents, int* num_sols, int step_limit);

// One (NX type, subtype) pair of the object cycle.
struct Nx_Count_Type {
    int type;
    int subtype;
};
// The object cycle's pairs in their order, which is also the reading order of the objects:
// points, lines, arcs, conics, curves, splines, the older surfaces, b-surfaces, planes,
// components, drafting aids, GD&T, dimensions, coordinate systems, smart model instances, facet
// models, drafting regions, datum planes, trace lines, tabular notes, datum axes, bodies last.
// clang-format off
constexpr Nx_Count_Type NX_COUNT_TYPES[] = {
    {2, 0},                                                                  // points
    {3, 0}, {3, 1}, {3, 101},                                                // lines
    {5, 0}, {5, 1},                                                          // arcs
    {6, 0}, {6, 2}, {6, 3}, {6, 4},                                          // conics
    {8, 0},
    {9, 0}, {9, 1}, {9, 101},                                                // splines
    {16, 0}, {17, 0}, {18, 0}, {19, 0}, {20, 0}, {21, 0}, {22, 0}, {23, 0}, {24, 0},
    {43, 0},                                                                 // b-surfaces
    {46, 0}, {46, 1},                                                        // planes
    {63, 1},                                                                 // components
    {25, 1}, {25, 2}, {25, 3}, {25, 4}, {25, 10}, {25, 6}, {25, 7}, {25, 13}, // drafting aids
    {25, 19}, {25, 5}, {25, 14}, {25, 15}, {25, 20}, {25, 21}, {25, 45}, {25, 16},
    {247, 0},
    {251, 1}, {251, 0}, {251, 4},                                            // GD&T
    {26, 1}, {26, 2}, {26, 3}, {26, 4}, {26, 5}, {26, 6}, {26, 7}, {26, 8},  // dimensions
    {26, 9}, {26, 10}, {26, 11}, {26, 12}, {26, 13}, {26, 14}, {26, 15}, {26, 16}, {26, 20},
    {45, 0},                                                                 // coordinate systems
    {155, 0}, {155, 1}, {155, 2}, {155, 3}, {155, 4}, {155, 5}, {155, 6}, {155, 7},
    {158, 0}, {158, 1}, {158, 2},                                            // smart model instances
    {139, 0}, {139, 3},                                                      // facet models
    {151, 0},                                                                // drafting regions
    {197, 1}, {197, 0},                                                      // datum planes
    {164, 0}, {164, 1},                                                      // trace lines
    {165, 0}, {165, 1},                                                      // tabular notes
    {196, 0},                                                                // datum axes
    {70, 0},                                                                 // bodies
};
// clang-format on
