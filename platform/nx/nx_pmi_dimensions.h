// The function interface of the NX stand-in, continued: what the class interface says of a PMI
// dimension (NXOpen::Annotations::Dimension and its PMI classes, their builders, the hole
// callout settings of their style) and hole features as data (NXOpen::Features::HolePackage),
// with the calls of ours that give them (cpp/dimension_classes.cpp). The rules of nx_uf.h's
// opening hold.
#pragma once

#include "platform/nx/nx_tokens.h"

#include <string>
#include <vector>

// The class NXObjectManager::Get gives the dimension.
enum Nx_Pmi_Dimension_Class : int {
    NX_PMI_DIMENSION_PLAIN = 0, // Dimension
    NX_PMI_DIMENSION_HOLE = 1,  // PmiHoleDimension
    NX_PMI_DIMENSION_DIAMETER = 2,
    NX_PMI_DIMENSION_RADIUS = 3,
    NX_PMI_DIMENSION_CYLINDRICAL = 4,
};
constexpr int NX_PMI_DIMENSION_CLASS_MAX = NX_PMI_DIMENSION_CYLINDRICAL;
// The measurement method of a dimension measured as a hole callout, and the tolerance type that
// makes a dimension a reference dimension as the flag does.
constexpr int NX_MEASUREMENT_METHOD_HOLE_CALLOUT = 9;
constexpr int NX_TOLERANCE_TYPE_REFERENCE = 13;
// One parameter of a hole callout's feature type: its Parametertype, whether it is displayed,
// its prefixes, value text and suffixes (UTF-8), its style's upper tolerance (metric).
struct Nx_Hole_Callout_Parameter {
    int type = 0;
    bool display = true;
    std::vector<std::string> prefixes;
    std::string value;
    std::vector<std::string> suffixes;
    double upper_tolerance_metric = 0;
};
// One feature type (Featuretype) of a hole callout's settings and its parameters in order.
struct Nx_Hole_Callout_Feature {
    int type = 0;
    std::vector<Nx_Hole_Callout_Parameter> parameters;
};
// The most feature types and parameters per feature type a callout keeps (ours).
constexpr int NX_HOLE_CALLOUT_FEATURES_MAX = 16;
constexpr int NX_HOLE_CALLOUT_PARAMETERS_MAX = 64;
struct Nx_Pmi_Dimension_Data {
    int dimension_class = NX_PMI_DIMENSION_PLAIN;
    bool reference = false;  // Dimension::ReferenceDimensionFlag
    int tolerance_type = 0;  // Dimension::ToleranceType
    int measurement_method = 0;
    bool hole_style = false; // a radial builder's IsHoleStyle
    std::vector<tag_t> associated_objects; // the builders' associated objects, in order
    std::vector<Nx_Hole_Callout_Feature> callout; // the builders' style's hole callout settings
};
// Ours, for tests and the part file: a dimension's PMI data (replacing those set before). The
// associated objects alive objects of the dimension's part, each once. NX_status_bad_tag for a
// dead dimension or object, NX_status_wrong_type for another object, NX_status_bad_value for a
// class outside 0..NX_PMI_DIMENSION_CLASS_MAX, an object of another part or given twice, more
// feature types or parameters than kept, a tolerance not finite. Nothing changes on a refusal.
int nx_set_pmi_dimension_data(tag_t dimension, const Nx_Pmi_Dimension_Data& data);

// A hole feature as data (ours, for tests and the part file): a feature of the work part of
// kind NX_HOLE_PACKAGE_FEATURE ("<kind>(<id>)" its name unless a name is given) that
// NXObjectManager::Get gives as a Features::HolePackage, with what its builder answers: its
// HolePackageBuilder type, depth limit option, the depth expressions (expressions of the part,
// NULL_TAG none) and the thread size text. NX_status_bad_tag for a dead expression,
// NX_status_wrong_type for another object, NX_status_bad_value for one of another part, a name
// too long, no work part; *feature NULL_TAG then.
constexpr const char* NX_HOLE_PACKAGE_FEATURE = "HOLE PACKAGE";
constexpr int NX_HOLE_DEPTH_LIMIT_THROUGH_ALL = 3;
struct Nx_Hole_Package_Spec {
    int type = 0;
    int depth_limit_option = 0;
    tag_t threaded_hole_depth = NULL_TAG;
    tag_t thread_depth = NULL_TAG;
    tag_t drill_size_hole_depth = NULL_TAG;
    std::string thread_size;
    std::string name; // "" : the kind and id
};
int nx_create_hole_package(const Nx_Hole_Package_Spec& spec, tag_t* feature);
// Ours, for tests and the part file: the type an expression's class interface answers
// ("Number" until set; a text of 1..NX_EXPRESSION_TYPE_MAX characters, else NX_status_bad_value).
constexpr int NX_EXPRESSION_TYPE_MAX = 32;
int nx_set_expression_type(tag_t expression, const std::string& type);
