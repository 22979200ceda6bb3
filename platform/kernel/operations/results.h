// The common end of every algorithm: its result replaces its input bodies in
// the graph, each new face, edge and vertex taking the tag and attributes of
// what it came from through the algorithm's history.
#pragma once

#include "platform/kernel/topology/shapes.h"

#include <BRepBuilderAPI_MakeShape.hxx>
#include <BRepTools_History.hxx>

#include <vector>

namespace kernel {

// Trace of an algorithm that keeps a history record.
Shape_Trace trace_of(const Handle(BRepTools_History) & history);
// Trace of an algorithm of the engine's make-shape kind (modified or deleted).
Shape_Trace trace_of(BRepBuilderAPI_MakeShape& maker);

// The input bodies' parts and attributes are captured, the inputs deleted (the
// first keeps its tag and record for the first result body), and the result
// imported: one body per solid (or shell). Gives the result bodies.
int replace_bodies(const std::vector<int>& inputs, const TopoDS_Shape& result,
                   Import_Sources* sources, std::vector<int>* bodies);

// The same with the whole result imported as one body (its solids its regions,
// or its shells), in the first input's tag.
int replace_bodies_as_one(const std::vector<int>& inputs, const TopoDS_Shape& result,
                          Import_Sources* sources, int* body);

// The tags that shapes of the result were given (by the body's cache).
std::vector<int> tags_of_shapes(int body, const std::vector<TopoDS_Shape>& shapes);

// A body's shape, or the failure.
int shape_of_body(int body, TopoDS_Shape* shape);

} // namespace kernel
