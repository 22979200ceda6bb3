// Curve elements (a chain of polynomial segments, perhaps with the B-spline
// block they were made from) and NURBS curve elements as pcurves; the
// B-spline block that curve and surface elements share.
#pragma once

#include <vector>

struct GCO_Pcurve;
struct GCO_Data;

// A curve element's values into a pcurve: 0, or -1 (damaged values, a
// pcurve that cannot be made). A model or CATIA id of 0 or below looks for no
// B-spline block. A closed curve gone round past its last segment is cut by
// trim_pcurve, whose result is the result; its -1 frees the pcurve.
int read_curve_cat(int model, int catia_id, const unsigned char* values, int count,
                   GCO_Pcurve** out);
// A NURBS curve element into the slot at *next (advanced on success): 0 or -1.
// Without the Curve mask's plain or B-spline bit nothing is read and the
// result is 0. A failure leaves the slot empty.
int read_nurbs_curve_cat(int model, int catia_id, int element_type, int layer, int colour, int show,
                         int* gco_ids, int* next, GCO_Data* slots);

// ---- the B-spline block

// Copies the B-spline block (sub-record 75) of element n: *length holds its
// length in 8-byte units on entry (block has room for that many) and the
// bytes copied on return, never more than the sub-record holds. A sub-record
// shorter than the length says has its first 16 bytes the other way round:
// they are turned and the length read again. ier 0, or the status of the
// sub-record's read.
void read_bspline_block_v4(int catia_id, int* length, unsigned char* block, int* ier);
// The block of a curve or surface element (model and id above 0), or false.
bool load_bspline_block_v4(int model, int catia_id, std::vector<unsigned char>* block);

// One direction's part of a block.
struct Bspline_Part_V4 {
    int length = 0; // the block's length in 8-byte units (first part only)
    int poles = 0, degree = 0, rational = 0, knot_type = 0;
    double start = 0.0, end = 0.0;
    const unsigned char* knots = nullptr; // poles + degree + 1 model doubles; null when not stored
    int next = 0;                         // the byte after the part
};
// The part at byte `at` of a block of `bytes`: false when its fields or its
// stored knots do not lie inside the block, or its counts are below 1.
bool bspline_block_part_v4(const unsigned char* block, int bytes, int at, Bspline_Part_V4* part);
// The stored knots of a part as host doubles.
std::vector<double> bspline_part_knots_v4(const Bspline_Part_V4& part);

// ---- the NURBS curve element

struct Nurbs_Curve_Sizes_V4 {
    int degree = 0, knots = 0, poles = 0, rational = 0; // knots: the separate knots
};
struct Nurbs_Curve_Data_V4 {
    std::vector<double> poles; // x, y, z per pole
    std::vector<int> multiplicities;
    std::vector<double> knots; // the separate knots
    std::vector<double> weights;
    double start = 0.0, end = 0.0;
};
// The sizes of sub-record 2; ier 0, the status of the read, or 1889 when
// the counts do not fit the sub-record.
void read_nurbs_curve_sizes_v4(int catia_id, Nurbs_Curve_Sizes_V4* sizes, int* ier);
// Poles, multiplicities, separate knots and weights of sub-record 2 and the
// parameters of sub-record 3; the same statuses.
void read_nurbs_curve_data_v4(int catia_id, const Nurbs_Curve_Sizes_V4& sizes,
                              Nurbs_Curve_Data_V4* data, int* ier);
// The full knot vector of separate knots repeated by their multiplicities:
// false unless every multiplicity is at least 1 and they add up to `total`.
bool expand_knots_v4(const std::vector<int>& multiplicities, const std::vector<double>& knots,
                     int total, std::vector<double>* out);

// The slot of a NURBS element: header, record, he_id, map entry, TAG,
// COLOUR and the read line; -1 (slot empty) when the header cannot be made.
int commit_nurbs_slot_v4(int model, int catia_id, int entity_type, int layer, int colour, int show,
                         void* record, const char* kind, int* gco_ids, int* next, GCO_Data* slots);
