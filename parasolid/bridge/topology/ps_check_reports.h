// The kernel body check (CHCKEN) told per ZID entity: the faces, edges and vertices its faults
// concern, with measurements, and the verdict whether the body can be kept all the same.
#pragma once

#include "gco/store/gco_block.h"

struct Ps_Topology;

// What report_body_check_faults answers for a body kept in spite of its faults.
constexpr int PS_CHECK_ACCEPTED = 10;

// A body's check: 10 when it is accepted (only face-to-face faults, 13816 or 13829: "Errors may
// be incorrect - downgraded to warning\n"; or a single inside-out fault, 13801, with a volume of
// 0 or more, or a negative one the kernel could reverse), else 0. The lists are CHCKEN's: fault
// tokens, faulty entities (a list of two faces for a face-to-face fault) and per fault a list of
// three reals that locate it. Faces and edges are found among the topology's tags. Only the
// reversal of an inside-out body changes the body.
int report_body_check_faults(int body, int token_list, int entity_list, int position_list, int n,
                             GCO_Block* block, int brep_id, const Ps_Topology* topology);
// The short form for the faces of an open solid. Returns 0.
int report_face_check_faults(int token_list, int entity_list, int position_list, int n);
// With DEBUG_PRINT_FACE set: each face of the tag told on the debug channel with its edges'
// tolerances and their distances from the fault position (kernel units).
void print_fault_face_debug(int tag, const double position[3], GCO_Block* block, int brep_id,
                            const Ps_Topology* topology);
