// One analysis of a body's shape (Open CASCADE's BRepCheck), its signed volume and its faces'
// signed areas, made once per shape and shared by the face and shell repairs and the checker,
// which ask the same questions of the same shape one after the other. The last body's analysis
// is kept until the body changes (its shape is made again) or another body is analysed.
#pragma once

#include "platform/kernel/core/store.h"
#include "platform/kernel/kernel_tokens.h"

#include <BRepCheck_Analyzer.hxx>
#include <TopoDS_Shape.hxx>

#include <map>
#include <memory>

namespace kernel {

struct Shape_Analysis {
    std::shared_ptr<const Shape_Cache> cache; // the shape analysed
    std::unique_ptr<BRepCheck_Analyzer> analyzer;
    bool valid = false; // the analyzer finds the whole shape valid
    bool has_volume = false;
    double volume = 0;                // signed
    std::map<int, double> face_areas; // face tag -> signed area, as asked
};

// The analysis of the body's shape now: made when the shape is new. 0, or body_shape's code.
int body_analysis(int body, Shape_Analysis** analysis);
// The analysis already made of the body's shape now, or null.
Shape_Analysis* current_analysis(int body);
// The kept analysis dropped when it is of this body (its shape is about to change in place).
void forget_analysis(int body);
// The signed volume (VolumeProperties) and a face's signed area (SurfaceProperties), each
// measured once per shape.
double analysed_volume(Shape_Analysis* analysis);
double analysed_face_area(Shape_Analysis* analysis, int face, const TopoDS_Shape& shape);
// The signed area of a face's shape, measured afresh.
double face_area(const TopoDS_Shape& face);

} // namespace kernel
