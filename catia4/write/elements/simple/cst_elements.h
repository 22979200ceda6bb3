// CST elements (*CST): a sequence of points, each with optional vector
// constraints and a curve constraint value, in a packed array of halfword
// headers and doubles.
#pragma once

#include <cstdint>
#include <vector>

struct GCO_Cst;

// The points of a cst split by field, as the element is built from them.
struct Catia_Cst_Points {
    int inv_dir = 0;
    std::vector<double> coords; // 3 per point
    std::vector<double> first;  // 3 per point: the first vector
    std::vector<double> second; // 3 per point: the second vector
    std::vector<double> curve;  // 1 per point
    std::vector<unsigned char> has_first, has_second, has_curve;
    std::vector<int> lock; // pt_lock_con
    int count() const { return static_cast<int>(lock.size()); }
};

// The packed array of the points in host order (halfwords and doubles as the
// host keeps them), its length in 8-byte units.
std::vector<unsigned char> pack_cst_values_catia(const Catia_Cst_Points& points, int* units);
// Every halfword and double of a packed array made big-endian.
void swap_cst_values_catia(unsigned char* values);
// After the swap: every double into the IBM form.
void ibm_cst_values_catia(unsigned char* values);

// The element of the points; its number in *element. 0 or the frame's status.
int wr_cst_element_catia(const Catia_Cst_Points& points, int32_t* element);
// A cst record: split and written. 0, -1 (arrays) or the element's status.
int wr_cst_catia(const GCO_Cst* cst, int32_t* element);
