// A label's fallback that keeps its frames as NX text frames: the symbols and graphics as the
// assorted parts writer takes them (frames left out), the texts as the frame split's rows.
#include "nx/write/dimensions/framed_assorted_dimension.h"

#include "addin/pmi/pmi_codes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/assorted_dimension.h"
#include "nx/write/dimensions/assorted_sets.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/drafting/text_preprocess.h"
#include "nx/write/frames/frame_text.h"
#include "nx/write/frames/labels.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"
#include "runtime/text_rows.h"

namespace {

// The text preferences come from the slot's own record, for no value, arc or appended site.
constexpr int TEXT_VALUE_INDEX = 0;
constexpr int TEXT_NO_ARC = 0;
constexpr int TEXT_NO_SITE = 0;
constexpr const char* BLANK_ROW = " ";
constexpr bool LEAVE_OUT_FRAMES = true;

bool kwl_debug()
{
    return nx_write_environment.debug;
}

// No object. The write status is left to the caller's own assorted parts writer, which retries
// and reports a loss when it fails too: a text it makes whole must not fail the run.
int failed(tag_t* tag)
{
    *tag = NULL_TAG;
    print_error_message("Error creating non-associative UG dimension \n");
    return -1;
}

// The rows of one split with their origins, freed when it ends.
struct Frame_Rows {
    char* rows[TEXT_TABLE_ROWS] = {};
    double origins[TEXT_TABLE_ROWS][3] = {};
    int last = -1;
    Frame_Rows() = default;
    Frame_Rows(const Frame_Rows&) = delete;
    Frame_Rows& operator=(const Frame_Rows&) = delete;
    ~Frame_Rows() { free_text_rows(rows, TEXT_TABLE_ROWS); }
};

// The texts split into rows with frame codes: false (an error line) when the split failed.
bool split_texts(const GCO_Dimension2* d, char letter, int frame_kind, int frame_line_count,
                 Frame_Rows& r)
{
    if (process_frame_text2_ug(d, letter, frame_kind, frame_line_count, r.rows, &r.last,
                               r.origins) != 0) {
        print_error_message("Error processing text and frames - retry with frame graphics\n");
        return false;
    }
    // The split answers a row of its tables; a damaged answer must not reach past them.
    if (r.last >= TEXT_TABLE_ROWS) r.last = TEXT_TABLE_ROWS - 1;
    if (!kwl_debug()) return true;
    print_info_message("process_frame_text2_ug returns %d lines of text\n", r.last + 1);
    for (int k = 0; k <= r.last; ++k)
        print_info_message("<DEBUG> - text_str[%d] = '%s', origin (%f %f %f)\n", k,
                           r.rows[k] != nullptr ? r.rows[k] : "", r.origins[k][0], r.origins[k][1],
                           r.origins[k][2]);
    return true;
}

// Rows 0 to the last as the dimension's strings, a row without text as a blank.
void add_rows(const Frame_Rows& r, Vec2 corner, Assorted_Sets& sets)
{
    for (int k = 0; k <= r.last; ++k) {
        if (r.rows[k] == nullptr && kwl_debug())
            print_debug_message("<DEBUG> - NULL stxt at text_str[%d]\n", k);
        sets.texts.emplace_back(r.rows[k] != nullptr ? r.rows[k] : BLANK_ROW);
        sets.text_origins.push_back(r.origins[k][0] - corner.x);
        sets.text_origins.push_back(r.origins[k][1] - corner.y);
    }
    if (!kwl_debug()) return;
    print_info_message("<DEBUG> - tot_ntext = %d\n", static_cast<int>(sets.texts.size()));
    for (size_t k = 0; k < sets.texts.size(); ++k)
        print_info_message("<DEBUG> - all_text[%d] = '%s', origin_xy = %f %f\n",
                           static_cast<int>(k), sets.texts[k].c_str(), sets.text_origins[2 * k],
                           sets.text_origins[2 * k + 1]);
}

// The record's preparation: dumped, its prefix origin adjusted, non-associative, its text
// preferences set.
void prepare(GCO_Data* slots, int count, int id, GCO_Dimension2* d)
{
    if (kwl_debug()) {
        print_debug_message("<DEBUG> - Dim in 'create_non_assoc_dim2_with_frame_ug'\n");
        print_dimension2(d);
    }
    if (nx_write_settings.qex) adjust_prefix_origin(d);
    d->associative = DRAFT_NO;
    set_dimension2_text_ug(slots, count, id, TEXT_VALUE_INDEX, TEXT_NO_ARC, TEXT_NO_SITE, nullptr);
}

int make_framed_assorted(const Label_Plan& p, tag_t* tag)
{
    return create_non_assoc_dim2_with_frame_ug(p.slots, p.count, p.id, p.drawing, p.dimension,
                                               p.letter, p.frame_kind, p.frame_line_count, tag);
}

} // namespace

int create_non_assoc_dim2_with_frame_ug(GCO_Data* slots, int count, int id, int drawing,
                                        GCO_Dimension2* dimension, char letter, int frame_kind,
                                        int frame_line_count, tag_t* tag)
{
    if (tag == nullptr) return -1;
    *tag = NULL_TAG;
    GCO_Dimension2* d = dimension != nullptr
                            ? dimension
                            : slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
    if (d == nullptr) {
        print_error_message("Error - Dimension %d is not a dimension2 entity\n", id);
        return failed(tag);
    }
    Vec2 corner{0, 0};
    if (drawing >= 0) {
        const auto* sheet = slot_record<const GCO_Drawing>(slots, count, drawing, GCO_DRAWING);
        if (sheet == nullptr) {
            print_error_message("Error - Drawing %d of dimension %d is not a drawing entity\n",
                                drawing, id);
            return failed(tag);
        }
        corner = sheet->extents.min_extent;
    }
    prepare(slots, count, id, d);

    Assorted_Sets sets;
    add_dim2_arrows_and_graphics(d, id, corner, LEAVE_OUT_FRAMES, sets);
    if (d->ntext <= 0) return failed(tag);
    Frame_Rows rows;
    if (!split_texts(d, letter, frame_kind, frame_line_count, rows)) return failed(tag);
    add_rows(rows, corner, sets);
    const int status = create_assorted_object(sets, Assorted_Kind::dimension, tag);
    if (status != 0) report_uf_failure("UF_DRF_create_assortpart_dim", status);
    if (*tag == NULL_TAG) return failed(tag);
    return 0;
}

int wr_label_non_assoc_dim2_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag)
{
    Label_Write_Options options;
    options.refusals = false;
    options.require_text = false;
    options.map_colour = false;
    return write_label_plan(slots, count, id, drawing, options, make_framed_assorted, tag);
}
