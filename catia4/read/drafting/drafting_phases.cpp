// The drafting reader is built later. Until then each of its entry points
// answers as it will where the model holds nothing of its kind, and fails the
// elements of its kind that it cannot read yet: each is reported and sets the
// read status. None reports an element as read.
#include "catia4/read/drafting/drafting_phases.h"

#include <cstdlib>

#include "catia4/read/driver/driver_codes.h"
#include "catia4/read/driver/element_walk.h"
#include "catia4/read/driver/gco_ids.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/draft_records.h"
#include "geometry/vecmath.h"
#include "runtime/settings.h"

namespace {

// The text sub-record's blocks: their length in 8-byte units at byte 2.
constexpr int TEXT_BLOCK_LENGTH = 2;

// The number of 3D texts of an element: the blocks of its sub-record 4.
int count_texts_v4(int catia_id)
{
    if (!valid_catia_id_v4(catia_id)) return 0;
    int length = 0, ier = 0;
    unsigned char* data = get_subrecord_v4((catia_id - 1) * 8, V4_SUB_TEXT, 1, &length, &ier);
    if (!data) return 0;
    int count = 0;
    for (long long at = 0; at + TEXT_BLOCK_LENGTH + 2 <= length;) {
        const int units = (data[at + TEXT_BLOCK_LENGTH] << 8) | data[at + TEXT_BLOCK_LENGTH + 1];
        if (units == 0) break;
        ++count;
        at += 8LL * units;
    }
    std::free(data);
    return count;
}

const int annotation_types[] = {V4_CODE_DIMENSION, V4_CODE_ANNOTATION, V4_CODE_DRAW_TEXT,
                                V4_CODE_ANNOTATION_100, V4_CODE_ANNOTATION_102};

} // namespace

int read_drafts_cat(int model, int, int*, GCO_Block*, int*, int**)
{
    int previous = 0;
    for (int step = 0; step < reader_state_v4.index_count; ++step) {
        int draft = 0, none = 0, ier = 0;
        get_next_draft_v4(&model, &previous, &draft, &none, &ier);
        if (ier != 0 || none != 0 || draft <= 0) break;
        fail_entity(model, draft, V4_CODE_WORKSPACE);
        previous = draft;
    }
    return 0;
}

int read_annotations_cat(int model, int, int* gco_ids, GCO_Block*, int, const int*)
{
    Element_V4 e;
    const int n = static_cast<int>(sizeof annotation_types / sizeof annotation_types[0]);
    for (int step = 0; step < reader_state_v4.index_count; ++step) {
        const int status = next_entity_of(model, annotation_types, n, &e);
        if (status != V4_OK) return status;
        if (e.jent < 0) return 0;
        if (element_wanted(model, gco_ids, &e)) fail_entity(model, e.jent, e.ptype);
    }
    return 0;
}

int RD_dditto_CATIA(int model, int catia_id, int, GCO_Block*, int*, int, int, const int*)
{
    fail_entity(model, catia_id, V4_CODE_DRAW_DITTO);
    return V4_ENTITY_UNSUPPORTED;
}

int RD_dsymbol_CATIA(int model, int catia_id, int*, int, int, GCO_Block*, int*, int, int,
                     const int*)
{
    fail_entity(model, catia_id, V4_CODE_DRAW_SYMBOL);
    return V4_ENTITY_UNSUPPORTED;
}

int dr_cat_dpg(int, int, int, const unsigned char*, int, GCO_Block*, int, const int*)
{
    return V4_ENTITY_UNSUPPORTED;
}

int dr_cat_dlg(int, int, int, const unsigned char*, int, GCO_Block*, int, const int*)
{
    return V4_ENTITY_UNSUPPORTED;
}

int read_text_gco(int model, int catia_id, int, int, int*, GCO_Data*, int type, int, const int*)
{
    if (entity_mask[MASK_TEXT] == 0) return 0;
    if (count_texts_v4(catia_id) > 0) fail_entity(model, catia_id, type);
    return 0;
}

int get_bpln_transform(int, int, Transform4x3* transform)
{
    // The plane's origin and axes come from the drafting reader's plane query.
    *transform = Transform4x3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};
    return V4_NO_DRAWING_PLANE;
}
