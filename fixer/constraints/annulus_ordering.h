// The annulus ordering: a chain of srev and tcyl faces joined edge to edge
// (mostly along parallel circles), which flat faces may close off, is
// collected from a srev face together with the faces equivalent to its
// members (the same surface, or the same profile about the same axis), and
// ordered: each ring member after the single flat face that closes it,
// neighbouring members against each other, the equivalent faces after the
// member they repeat; relations found for a member are carried over to its
// equivalent faces. Relations go through set_face_after (a refused one is
// skipped); traces through the debug channel.
#pragma once

#include <vector>

#include "fixer/constraints/surface_constraints.h"
#include "gco/store/gco_block.h"

// The lists of one annulus analysis (face rows).
struct Annulus {
    std::vector<int> members, links;               // A with each member's link count
    std::vector<int> equivalents, representatives; // E with each one's member (R)
};

// -1 when f's surface is not a srev, else 0. n: the group's size.
int order_annulus_constraints(GCO_Block* block, surface_constraints* records, int f, int n);

// Grow the lists from face f; i: the member whose link count grows. 0.
int collect_annulus(GCO_Block* block, surface_constraints* records, int f, int i, Annulus* a);
int collect_equivalent_faces(GCO_Block* block, surface_constraints* records, int f, Annulus* a);
// The neighbours of f's face constraints in neither list, in constraint order.
std::vector<int> annulus_outside_neighbours(const surface_constraints* records, int f,
                                            const Annulus& a);
// Carries the relation "y after x" over to the classes of x and y.
void order_equivalent_neighbours(surface_constraints* records, int x, int y, const Annulus& a);

// Whether f's face constraint c is an annulus link (a type 4 entry of a srev
// face gets iso type 1 on the way) or an equivalence link.
bool is_annulus_link(GCO_Block* block, const surface_constraints* records, int f,
                     constraint_item* c);
bool is_equivalent_link(GCO_Block* block, const surface_constraints* records, int f,
                        const constraint_item& c);
