// Shared helpers of the call implementations: entity lookups that answer the
// right failure code, and the making of lists and geometry records.
#pragma once

#include "platform/kernel/core/session.h"

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>

#include <string>
#include <vector>

namespace kernel {

// 0 when tag names an entity of class cls (any class for 0), else KI_bad_tag
// or KI_wrong_class.
int check_tag(int tag, int cls);
// 0 when tag names a body, face, edge, vertex, ... (any topology).
int check_topology(int tag);
// The entity, or null with *code set as check_tag does.
const Entity* need(int tag, int cls, int* code);

int make_list(int type);
int make_int_list(const std::vector<int>& values);
int make_tag_list(const std::vector<int>& tags);
int make_real_list(const std::vector<double>& values);
int make_string_list(const std::vector<std::string>& values);
const List* find_list(int tag);
// The list when tag names one of the type; else KI_bad_tag or KI_wrong_class.
int need_list(int tag, int type, const List** list);

// Type tokens of Open CASCADE geometry.
int curve_type(const Handle(Geom_Curve) & curve);
int surface_type(const Handle(Geom_Surface) & surface);

int add_point(const gp_Pnt& point);
int add_curve(const Handle(Geom_Curve) & curve);
int add_surface(const Handle(Geom_Surface) & surface);
int add_spcurve(int surface_tag, const Handle(Geom2d_Curve) & curve);
int add_transform(const gp_Trsf& trsf);

// The geometry of a tag of that class, or null with *code set.
const Geometry* need_curve(int tag, int* code);
const Geometry* need_surface(int tag, int* code);
const Geometry* need_point(int tag, int* code);

// Every finite number of an array (inputs from callers and files).
bool all_finite(const double* values, long count);
// Within the model space (the cube of +-500 about the origin).
bool in_model_space(const double point[3]);

// Lengths below this are nothing (the session precision, kernel units).
constexpr double precision = 1e-8;
// The largest list or array a call accepts (guards sizes given by callers).
constexpr long max_items = 50000000;

} // namespace kernel
