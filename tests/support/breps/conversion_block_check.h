// The consistency check run on every conversion block in the conversion tests: ids in range and
// of the expected types, each edge used by its two faces in opposite senses, vertices at their
// curves' ends, each (u,v) curve mapped through its surface onto its edge's 3D curve, and
// Euler's V - E + F - H = 2 - 2G. Each fault is one line of the result; empty when clean.
#pragma once

#include <string>
#include <vector>

#include "gco/store/gco_block.h"

namespace conversion_check {

struct Counts {
    int faces = 0, edges = 0, vertices = 0, inner_loops = 0;
};

// The brep in slot brep_id of the block; genus the number of through holes. tol: the distance
// allowed between a vertex and its curve's end, and between a mapped (u,v) sample and the 3D
// curve.
std::vector<std::string> check_brep(GCO_Data* slots, int count, int brep_id, int genus = 0,
                                    double tol = 1e-6, Counts* counts = nullptr);

// The check of every brep slot of the block (genus 0 each); the faults of all.
std::vector<std::string> check_all_breps(GCO_Data* slots, int count, double tol = 1e-6);

} // namespace conversion_check
