// CSG solids written as NX feature history: the solid writer, the operation runner and the
// body-on-body operations (Booleans, splits, sews), with the modelling tolerances widened for
// one solid. Operand references: > 0 a gco id of the block, -n the result of operation n
// (counting from 1), 0 none.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf.h"

struct GCO_Data;
struct Csg_Outcome;

// The caller-owned buffers of an operand's label and of an NX feature name (with the end).
constexpr int CSG_LABEL_SIZE = 133;
constexpr int CSG_FEATURE_NAME_SIZE = 256;

// The size of the operation name table: codes 0 .. CSG_OPERATION_CODES - 1.
constexpr int CSG_OPERATION_CODES = 108;
// Statuses of an operation that leave the history going: a failed form feature, and a failed
// draft, shell or thick feature (going only when the solid has no back-up B-rep solids).
constexpr int CSG_FORM_FEATURE_FAILED = -9999;
constexpr int CSG_SHAPE_FEATURE_FAILED = -9998;
// The modelling angle tolerance (degrees) the features of a CSG solid are made with at least.
constexpr double CSG_FEATURE_ANGLE_TOLERANCE = 0.5;
// How far (mm) a psurface that splits is widened on its open sides.
constexpr double CSG_SPLIT_SURFACE_EXTENSION_MM = 0.02;

// One operation of a solid's history while the solid is written: the code (a sphere or torus
// operand of a split turns 4 into 5 and back), the two operand references, the NX body list of
// each operand (null: no operand) and the NX feature list of each (made by the primitive and
// instance writers; null at the start).
struct Csg_Operation_Record {
    int operation = 0;
    int operands[2] = {0, 0};
    uf_list_p_t body_lists[2] = {nullptr, nullptr};
    uf_list_p_t feature_lists[2] = {nullptr, nullptr};
};

// The CSG solid at gco id `id` as features of the work part. *count and *tags: the bodies of
// the last result reached (the array malloc'd, the caller's). 0 when written as features (also
// a partial result kept by `filefail`); else the failing operand's or operation's status, -1
// when the solid has no operations.
int wr_csg_solid_ug(const char* part_name, GCO_Data* slots, int entity_count, int id, int* count,
                    tag_t** tags);

// The modelling distance tolerance raised to the part's and the angle tolerance to 0.5 for the
// length of one solid; the old values into the two out arguments, and set back by the reset.
// 0, or the NX status of the last setting that failed.
int set_feature_tolerances_ug(double* distance, double* angle);
int reset_feature_tolerances_ug(double distance, double angle);

// Operation i (from 0) of a history: reads its operands' bodies, prints the operation line and
// runs the handler of its code. Fills results_count[i] and results[i] (malloc'd). 0; -9999 a
// form feature failed (bodies unchanged, history goes on); -9998 a draft, shell or thick failed;
// -1 or an NX status otherwise.
int wr_csg_operation_ug(int i, Csg_Operation_Record* record, GCO_Data* slots, int entity_count,
                        Csg_Outcome* summary, int* results_count, tag_t** results);

// The name of an operation code in messages: "UNKNOWN" for any code without one.
const char* csg_operation_name(int code);

// Union (1), intersection (2) or subtraction (3) of every clashing pair of the two lists; the
// lists change in place during a union. A body that takes part in later pairs goes to a pair as
// NX's copy of it (uf6511); -1 when NX gives none. The result malloc'd. 0, or the first failing
// status.
int wr_boolean_ug(int code, int count1, tag_t* tags1, int count2, tag_t* tags2, int* count,
                  tag_t** result);
// The target (a body or a feature) with each tool in turn. 0, -1 for an object of the wrong
// kind, or the failing NX status.
int boolean_bodies_ug(int code, tag_t target, int tool_count, const tag_t* tools, int* count,
                      tag_t** result);
// Trims (split codes 4, 5) or patches (sew codes 18, 19) each target by the tool; the result
// holds the targets' tags. feature_name: the caller's buffer of CSG_FEATURE_NAME_SIZE bytes.
// 0, -1, or the last failing NX status.
int wr_split_ug(int code, tag_t tool, int count2, const tag_t* targets, char* feature_name,
                int* count, tag_t** result);
int wr_sew_ug(int code, tag_t tool, int count2, const tag_t* targets, char* feature_name,
              int* count, tag_t** result);
