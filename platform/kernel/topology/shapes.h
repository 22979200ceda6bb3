// Bodies as Open CASCADE shapes. body_shape() turns a body's graph into a shape
// when an algorithm needs one (kept until the body changes); import_shape()
// turns an algorithm's result back into the graph, giving each new face, edge
// and vertex the tag and attributes of what it came from.
#pragma once

#include "platform/kernel/core/store.h"

#include <Standard_Transient.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>
#include <memory>
#include <vector>

namespace kernel {

// The body's shape and the sub-shape of each entity (faces without a surface
// are left out). 0, or KI_missing_geom when an edge or face lacks what its
// shape needs, or KI_kernel_failure.
int body_shape(int body, std::shared_ptr<const Shape_Cache>* shape);
// One face made alone, as the body's shape would hold it (its edges and vertices its own): for
// work on one face of a body whose shape is not made, without making all of it. 0, or the
// codes of body_shape (KI_missing_geom also for a face without a surface).
int face_alone_shape(int face, TopoDS_Shape* shape);
// The sub-shape of one entity of a body (null shape when it has none).
TopoDS_Shape part_shape(const Shape_Cache& cache, int tag);

// What an old sub-shape became in an algorithm's result: the new shapes it was
// modified into, or the shape itself when it was kept; nothing when deleted.
using Shape_Trace = std::function<void(const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out)>;

// The entities an algorithm started from: their tags and shapes, captured with
// their identifiers and attributes before the algorithm's inputs are deleted.
struct Import_Sources {
    std::vector<std::pair<int, TopoDS_Shape>> parts; // tag -> old sub-shape
    Shape_Trace trace;
    struct Saved {
        int identifier = 0;
        std::vector<std::shared_ptr<const Entity>> attributes;
    };
    std::map<int, Saved> saved; // filled by capture_sources()
    // Engine handles that already have a geometry record (the caller's own).
    std::map<const Standard_Transient*, int> known;
};

// Records the bodies' entities (their shapes from the cache) and saves their
// attributes; call before the algorithm's inputs are deleted.
int capture_sources(const std::vector<int>& bodies, Import_Sources* sources);

// Makes a body of the shape (a solid, one or more shells, wires or a vertex).
// body: the tag the body keeps (its contents must have been deleted), or 0 for
// a new one. Gives the body's tag.
int import_shape(const TopoDS_Shape& shape, int body, Import_Sources* sources, int* body_out);

// Removes everything a body holds but keeps the body record itself.
void clear_body(int body);

// A result as the shapes of its bodies, every part kept: each solid, then each shell and face
// outside a solid, then the edges and vertices outside a face as one; a result of edges and
// vertices alone is the shape itself.
std::vector<TopoDS_Shape> split_result(const TopoDS_Shape& shape);

} // namespace kernel
