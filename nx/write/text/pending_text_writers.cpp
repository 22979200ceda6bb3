#include "nx/write/text/pending_text_writers.h"

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"

namespace {

int no_object(tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}

} // namespace

int wr_kanji_note_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    return no_object(tag);
}
int wr_chinese_note_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    return no_object(tag);
}
int wr_label_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    return no_object(tag);
}
int wr_label_non_assoc_dim2_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    return no_object(tag);
}
int adjust_prefix_origin(GCO_Dimension2*)
{
    return 0;
}
int make_dim2_text_rows(const Gco_char_block2*, double, double, double*, int*, int*, char***)
{
    return -1;
}

int count_appended_texts(const GCO_Dimension2* dimension)
{
    int n = 0;
    for (int i = 0; dimension != nullptr && i < dimension->ntext; ++i) {
        const Gco_char_block2* t = dimension->text[i];
        if (t == nullptr) continue;
        switch (t->text_type) {
        case TEXT_KIND_PREFIX:
        case TEXT_KIND_SUFFIX:
        case TEXT_KIND_BEFORE:
        case TEXT_KIND_AFTER:
        case TEXT_KIND_ABOVE:
        case TEXT_KIND_BELOW: ++n; break;
        default: break;
        }
    }
    return n;
}
int count_graphics_frames(const GCO_Dimension2*)
{
    return 0;
}
int resolve_dim2_text_frames(const GCO_Dimension2*, GCO_Dimension2** copy, int*, int*, int)
{
    if (copy != nullptr) *copy = nullptr;
    return -1;
}

int make_appended_text_rows(const GCO_Dimension2* dimension, int, int* row_count,
                            int* position_code, char[][NX_APPENDED_ROW_SIZE], double origin[2])
{
    *row_count = 0;
    *position_code = NX_TEXT_POSITION_NONE;
    if (dimension == nullptr || count_appended_texts(dimension) > 0 || dimension->ntext < 1 ||
        dimension->text == nullptr || dimension->text[0] == nullptr ||
        dimension->text[0]->nstxt < 1 || dimension->text[0]->stxt == nullptr ||
        dimension->text[0]->stxt[0] == nullptr)
        return -1;
    // Only an absolute sub-text's origin is a drawing position; any other is placed by its text.
    const Gco_char_block2* t = dimension->text[0];
    const GCO_Dim2_Subtext* s = t->stxt[0];
    const bool absolute = s->origin_in_use == DIM2_ORIGIN_ABSOLUTE;
    origin[0] = absolute ? s->origin.x : t->origin.x;
    origin[1] = absolute ? s->origin.y : t->origin.y;
    return 0;
}
int set_appended_text_ug(tag_t, const GCO_Dimension2*)
{
    return -1;
}
int set_framed_appended_text_ug(tag_t, const GCO_Dimension2*, int, int)
{
    return -1;
}
