// The appended texts of an associative dimension. Not built yet beyond the count and the origin
// of a dimension without appended texts.
#include "nx/write/frames/text_rows.h"

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"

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

int make_appended_text_rows(const GCO_Dimension2* dimension, int, int* row_count,
                            int* position_code, char[][TEXT_ROW_SIZE], double origin[2])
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
