#include "nx/read/pmi/text_orientation.h"

#include <algorithm>
#include <numbers>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// Where the text stands by NX's text orientation preference (any other: the first).
struct Text_Orientation {
    int preference;
    int relative_to;
    int text_orientation;
    bool at_distance; // text_to_dim_line_dist from the preference
};
constexpr Text_Orientation TEXT_ORIENTATIONS[] = {
    {DRF_TEXT_HORIZONTAL, DIM2_ORIENT_SCREEN, DIM2_TEXT_ALONG, false},
    {DRF_TEXT_ALIGNED, DIM2_ORIENT_DIM_LINE, DIM2_TEXT_ALONG, false},
    {DRF_TEXT_OVER_DIM_LINE, DIM2_ORIENT_DIM_LINE, DIM2_TEXT_ALONG, true},
    {DRF_TEXT_BY_ANGLE, DIM2_ORIENT_SCREEN, DIM2_TEXT_AT_ANGLE, false},
    {DRF_TEXT_PERPENDICULAR, DIM2_ORIENT_DIM_LINE, DIM2_TEXT_ACROSS, false},
};

constexpr struct {
    int preference;
    char justification;
} HORIZONTAL_JUSTIFICATIONS[] = {{DRF_JUSTIFY_LEFT, DIM2_JUSTIFY_LEFT},
                                 {DRF_JUSTIFY_CENTRE, DIM2_JUSTIFY_CENTRE},
                                 {DRF_JUSTIFY_RIGHT, DIM2_JUSTIFY_RIGHT}};

constexpr char TEXT_LEFT_TO_RIGHT = 'l';

void warn_with_fail_text(const char* warning, tag_t tag, int status)
{
    print_warn_message(warning, tag);
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(status, text);
    print_message_continuation("%s\n", text);
}

} // namespace

void dr_ug_annotation_matrix(tag_t tag, double m[NX_MATRIX_VALUES], bool warn)
{
    static const double identity[NX_MATRIX_VALUES] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy_n(identity, NX_MATRIX_VALUES, m);
    tag_t matrix = NULL_TAG;
    int status = UF_CSYS_ask_matrix_of_object(tag, &matrix);
    if (status != 0 || matrix == NULL_TAG) {
        if (warn)
            warn_with_fail_text(
                "Warning - Failure to obtain 3D drafting object matrix tag for tag %d\n", tag,
                status);
        return;
    }
    double values[NX_MATRIX_VALUES];
    status = UF_CSYS_ask_matrix_values(matrix, values);
    if (status == 0) {
        std::copy_n(values, NX_MATRIX_VALUES, m);
    } else if (warn) {
        warn_with_fail_text("Warning - Failure to obtain 3D drafting object matrix for tag %d\n",
                            tag, status);
    }
}

void dr_ug_text_orient(Gco_char_block2* block, tag_t tag)
{
    double m[NX_MATRIX_VALUES];
    dr_ug_annotation_matrix(tag, m, false);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) block->orient.m[j][i] = m[3 * i + j];
}

void dr_ug_text_orientation(Gco_char_block2* block, const int* mpi, const double* mpr)
{
    const Text_Orientation* found = &TEXT_ORIENTATIONS[0];
    for (const Text_Orientation& o : TEXT_ORIENTATIONS)
        if (o.preference == mpi[DRF_I_TEXT_ORIENTATION]) found = &o;
    block->orientation_relative_to = found->relative_to;
    block->text_orientation = found->text_orientation;
    block->text_to_dim_line_dist = found->at_distance ? mpr[DRF_R_TEXT_TO_DIM_LINE] : 0.0;
}

char dr_ug_horizontal_justification(int preference)
{
    for (const auto& h : HORIZONTAL_JUSTIFICATIONS)
        if (h.preference == preference) return h.justification;
    return DIM2_JUSTIFY_LEFT;
}

void dr_ug_text_block_params(Gco_char_block2* block, const int* mpi, const double* mpr)
{
    GCO_Dim2_Block_Params& q = block->params;
    q.justification = DIM2_JUSTIFY_LEFT;
    q.vjustification = DIM2_JUSTIFY_BOTTOM;
    q.horiz_just = dr_ug_horizontal_justification(mpi[DRF_I_HORIZONTAL_JUSTIFICATION]);
    q.proportional = DRAFT_NO;
    q.mirror = DRAFT_NO;
    q.direction = TEXT_LEFT_TO_RIGHT;
    q.base_angle = mpr[DRF_R_TEXT_ANGLE] * std::numbers::pi / 180.0;
}

bool append_dim2_text(GCO_Dimension2* dimension2, Gco_char_block2* block)
{
    auto* grown = static_cast<Gco_char_block2**>(gco_realloc(
        dimension2->text, static_cast<size_t>(dimension2->ntext + 1) * sizeof(Gco_char_block2*)));
    if (grown == nullptr) return false;
    dimension2->text = grown;
    dimension2->text[dimension2->ntext++] = block;
    return true;
}
