// The steps the component bodies and the transform operation share: the WAVE set-up, the work
// part, the ditto's placement, the component lookup, the solid census, adding a component and
// linking its solids, and handing the bodies over.
#pragma once

#include <string>
#include <vector>

#include "maths/vecmath.h"
#include "platform/nx/nx_uf.h"

struct GCO_Data;
struct GCO_Ditto;

// The handedness of a placement: a mirrored one's matrix has a negative triple product.
constexpr int COMPONENT_MIRRORED = -1;
constexpr int COMPONENT_UNMIRRORED = 1;
// The layer components are added on.
constexpr int COMPONENT_LAYER = 0;

// The assembly options the WAVE links need (members 9, 10, 14 and 15).
constexpr int WAVE_LOAD_COMPONENTS = 1;
constexpr int WAVE_LOAD_FULLY = 1;
constexpr int WAVE_OPTION_14 = 1;
constexpr int WAVE_OPTION_15 = 2;

// One call's state: its inputs and the status of the last failing step.
struct Component_Call {
    const char* part_name = nullptr;
    GCO_Data* slots = nullptr;
    int entity_count = 0;
    int ditto_id = -1;
    const GCO_Ditto* ditto = nullptr;
    tag_t part = NULL_TAG;
    int status = 0;
};

// The ditto's placement: the matrix (rows) then the translation, the mirror sign and the
// determinant of the matrix it was made from.
struct Component_Placement {
    double matrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    int sign = COMPONENT_UNMIRRORED;
    double det = 1;
};

// The part file written for the ditto and the ditto's instance name in it.
struct Component_Entry {
    std::string file;
    std::string node;
};

bool feature_diags();
// The status into the call when it failed; the status back.
int keep_failure(Component_Call* call, int status);

// The ditto record of call->ditto_id; false (said on the error channel) when the slot holds none.
bool take_ditto(Component_Call* call);
// Asks the assembly options and stores them only when a WAVE member differs.
void set_wave_options(Component_Call* call);
// Finds the work part and displays it: false (said) when it is not loaded or cannot be shown.
bool open_work_part(Component_Call* call);
// The ditto's 12 values as the ditto record holds them.
void ditto_transform(const GCO_Ditto& ditto, double out[12]);
// The triple product of the 3x3 part of a 12-value transform.
double transform_determinant(const double m[12]);
// The first record of the component part list placing the ditto at the scale (within the ratio
// tolerance) and sign: false (said) when none does.
bool find_component(int ditto_id, double scale, int sign, Component_Entry* entry);

// The solid bodies of the part in cycling order; shown_only also drops blanked ones.
std::vector<tag_t> solid_census(tag_t part, bool shown_only);
// The solids of after that are not in before, in after's order.
std::vector<tag_t> new_solids(const std::vector<tag_t>& before, const std::vector<tag_t>& after);
// The component at origin with the X and Y axes: NX's status (said on failure), *instance.
int add_component(Component_Call* call, const Component_Entry& entry, const double origin[3],
                  const double axes[6], tag_t* instance);
// The assembly-context transform of the instance's occurrence (NULL_TAG when NX gives none).
tag_t component_context(Component_Call* call, tag_t instance);
// Links the solid occurrence by the context transform, blanks it and appends the linked body to
// bodies: false when the linked feature's body could not be asked (the linking ends there).
bool link_solid(Component_Call* call, tag_t solid, tag_t xform, std::vector<tag_t>* bodies);
// The bodies as a malloc'd array into *count and *tags: false (both empty) when memory runs out.
bool hand_over(const std::vector<tag_t>& bodies, int* count, tag_t** tags);

// --- The transform operation's steps.
// The transform primitive's kinds.
constexpr int TRANSFORM_ROTATION = 1;
constexpr int TRANSFORM_TRANSLATION = 2;
constexpr int TRANSFORM_SCALE = 3;
constexpr int TRANSFORM_MIRROR = 4;

// The kind's name for the trace: "UNKNOWN" for 0 and for any value outside the table.
const char* transform_kind_name(int kind);

// The frame the transform acts in: axes R (columns) and origin O.
struct Transform_Frame {
    Mat3 axes{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    Vec3 origin{0, 0, 0};
};
// From the first and second directions (made unit) and the location, the third axis reversed for
// a negative repeat count; the identity frame at the origin when either direction has no length.
Transform_Frame transform_frame(const Vec3& location, const Vec3& direction,
                                const Vec3& x_direction, int repeat_count);

// Instance k of a pattern: the transform applied k times in the frame (A, w), and the
// component's axes (columns) and origin that gives in the work part.
struct Instance_Place {
    Mat3 stage_axes;
    Vec3 stage_origin;
    Mat3 axes;
    Vec3 origin;
};
// Instances 1..n of the matrix m and translation t in the frame.
std::vector<Instance_Place> instance_places(const Mat3& m, const Vec3& t,
                                            const Transform_Frame& frame, int n);

// The centre a scaling about the frame with translation t keeps fixed: false when the factor is 1
// (no centre).
bool scale_centre(const Transform_Frame& frame, const Vec3& t, double factor, Vec3* centre);

// The mirror plane of a mirror's values (a point, two directions in the plane): false when the
// directions do not span a plane.
bool mirror_plane(const double values[12], Vec3* point, Vec3* normal);

// The bodies united pairwise in order, each body another has taken dropped: the bodies left, in
// order; *unite_calls counts the unions asked.
std::vector<tag_t> implicit_union(const std::vector<tag_t>& bodies, int* unite_calls);
