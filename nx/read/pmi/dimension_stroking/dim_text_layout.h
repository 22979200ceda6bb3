// The texts of a stroked dimension laid out again once it faces its view: grouped into rows and
// ordered along them (from the texts NX gives in the annotation's own orientation), then placed
// from the top-left corner of its extents (the texts read again after the view-facing matrix),
// the basic tolerance box and dual brackets moved onto them. Both phases use NX's text indices.
#pragma once

#include "nx/read/pmi/dimension_stroking/tolerance_frames.h"

#include <vector>

struct GCO_Dimension2;
struct UF_DRF_draft_aid_text_info_s;

// Bubble sort of values[0 .. n - 1] into descending order, indices permuted alongside; stops
// after a pass without a swap, equal values keep their order.
void sort_desc_with_index(double* values, int* indices, int n);

// The ordering: per text (NX's order) and the counters the placement needs.
struct Dim_Text_Order {
    int ntexts = 0;
    std::vector<int> x_order;       // texts, rows left to right
    std::vector<int> link;          // per x-order position: the first position of its row, -1
    std::vector<int> line_number;   // per text: its row, 1 at the top
    std::vector<double> box_offset; // per text: |origin x - corner x| in annotation 2D space
    std::vector<int> y_order;       // texts by origin y, highest first
    int row_count = 1;
    int same_row_dual = 0; // pairs less than h / 2 apart in y, one of them a dual text
    int row_gap_dual = 0;  // y-order neighbours more than h apart, one of them a dual text
    // The last text of each kind met along the x order, -1 for none.
    int value_text = -1;    // type 1
    int dual_text = -1;     // type 2
    int prefix_text = -1;   // type 5
    int appended_text = -1; // type 6 or 7
};
// The ordering phase of texts[0 .. ntexts - 1] read in the annotation's orientation, corner the
// reader's first text box corner in annotation 2D space, h the text height: *order filled (its
// arrays empty for no text). 0; -1 for null arguments.
int order_dim_texts(const UF_DRF_draft_aid_text_info_s* texts, int ntexts, const double corner[3],
                    double h, Dim_Text_Order* order);

// What the placement takes from the reorientation and the reader.
struct Dim_Text_Placement {
    double h = 0;
    bool extents_set = false; // the view extents were measured
    double extents[TOL_FRAME_BOX_VALUES] = {};
    double box_vector_z = 0;
    int x_flip = 0, y_flip = 0;
    double box_length = 0, box_height = 0; // the text box last read
    // The basic tolerance and dual bracket lines the reader found (count 0, null: none).
    int basic_count = 0;
    const int* basic_list = nullptr;
    int dual_count = 0;
    const int* dual_list = nullptr;
    // For the logs: the annotation's held transpose and the view-facing matrix.
    double a_t[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double v[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};
// The placement phase: the origins of texts[0 .. ntexts - 1] (read again, the order's indices)
// set in memory, their z the dimension2's text record's plus the box vector z, then the basic
// tolerance lines and dual brackets moved (a frame that cannot be moved logs why and stays; the
// placement still returns 0). Without extents the texts keep NX's origins and the frames stay.
// 0; -1, nothing changed, for null arguments, an order of another count of texts or whose
// indices fall outside them, or texts without the dimension2's text record.
int place_reoriented_dim_texts(GCO_Dimension2* dimension2, UF_DRF_draft_aid_text_info_s* texts,
                               int ntexts, const Dim_Text_Order& order,
                               const Dim_Text_Placement& place);
