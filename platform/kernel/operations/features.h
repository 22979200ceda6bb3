// What the feature calls share: their edge and face lists read as one body's shapes, the
// lengths they test, and the body replaced by the engine's result through its history.
#pragma once

#include "platform/kernel/topology/shapes.h"

#include <TopoDS_Shape.hxx>

#include <vector>

namespace kernel {

// The entities of a list given to a feature call, with the body they belong to.
struct Feature_Input {
    int body = 0;
    TopoDS_Shape shape;              // the body's shape
    std::vector<int> tags;           // as given
    std::vector<TopoDS_Shape> parts; // their shapes, in that order
};

// n tags of the class (KI_class_edge or KI_class_face), each once, all of one body. 0, or
// KI_bad_argument (n below 1 or too large), KI_bad_tag, KI_wrong_class, KI_duplicate_item,
// KI_not_in_same_body, KI_missing_geom.
int read_feature_list(int n, const int* tags, int cls, Feature_Input* input);
// A body alone (no list), its shape.
int read_feature_body(int body, Feature_Input* input);

// A length that must be above 0: 0, or zero_code at 0 and KI_bad_argument below or not finite.
int positive_length(double value, int zero_code);

// The body replaced by the result, which must be one valid solid (refusal otherwise), each part
// taking the tag and attributes of what it came from. The engine's history (engine) is taken
// where it names parts of the result; a face, edge or vertex it loses (rebuilt alike, or called
// deleted though it is still there) is found where it lies: a vertex at its point, an edge or
// face that lies on it. The parts consumed (edges rounded, faces removed) come from nothing.
// new_faces (may be null): the faces whose tags the body's faces did not have before.
int take_feature_result(const Feature_Input& input, const TopoDS_Shape& result,
                        const Shape_Trace& engine, const std::vector<TopoDS_Shape>& consumed,
                        int refusal, std::vector<int>* new_faces);

// The engine's offsets are tuned for parts some hundred units across: on a body in metres a
// shell of a cylinder comes out with its walls unjoined. They work on the body scaled up by
// engine_scale, their lengths likewise, and the result is scaled back.
constexpr double engine_scale = 1000;
struct Scaled_Input {
    TopoDS_Shape shape;              // the body's shape scaled up
    std::vector<TopoDS_Shape> parts; // the input's parts in it
    Shape_Trace up;                  // from the body's parts to the scaled ones
};
int scale_up(const Feature_Input& input, Scaled_Input* scaled);
// The scaled result brought back, and the trace from the body's parts through the scaling, the
// engine's history between and the scaling back.
int scale_back(const Scaled_Input& scaled, const TopoDS_Shape& result, const Shape_Trace& engine,
               TopoDS_Shape* back, Shape_Trace* trace);

// False when moving the face by the distance along its outward normal (against it below 0)
// would carry some point through its centre of curvature: the engine may then give a solid that
// passes its checks but is not the offset (a tube r 5 thickened 6 inward comes out a tube from
// r 1 to r 7). The face's curvature is sampled on a grid of its parameters.
bool offset_reachable(const TopoDS_Shape& face, double distance);

// One trace after another: what the first made, followed through the second.
Shape_Trace then(const Shape_Trace& first, const Shape_Trace& second);

// How many entries of a caller's list its journal line shows: all of a count the call can take,
// none of one it refuses (a count beyond any list is not read).
long journal_count(int n);

// The tolerance the engine's offsets and blends work to (kernel units).
constexpr double feature_tolerance = 1e-7;

} // namespace kernel
