// The outputs of an assembly that keep its structure: the detail models of a
// session or a product structure, the product structure file and the session
// procedure file. They are not built yet: each answers a failure, so that a
// session or ps_assy output is never taken for written.
#pragma once

#include "maths/vecmath.h"

struct GCO_Block;
struct GCO_Data;

// The detail model of one ditto: -1 ("Error - detail models of sessions and
// ps_assy output are not built\n" on the error channel).
int write_detail_model_catia(const char* catia_file_name, char* title, double dimension,
                             int* written, int* errors, GCO_Data* slots, int count, int detail_id,
                             const Mat3& matrix, const Vec3& offset, double scale, int* models);
// The structure file of ps_assy output: -1, with its error line.
int write_product_structure_catia(const char* catia_file_name, GCO_Block* block);
// The session procedure file: -1, with its error line.
int write_session_iua(const char* catia_file_name, GCO_Block* block, int* errors);
