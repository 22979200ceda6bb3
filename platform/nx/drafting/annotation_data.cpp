// The annotation data of drafting objects: the items a search mask selects, cycled, and the text
// of an item's segment. A note's items are its texts, one each, its lines the segments.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstring>

using namespace nx;

namespace {

// What an item's data block holds (ours): the object, the item's place in it, its type.
constexpr int ANN_DATA_OBJECT = 0;
constexpr int ANN_DATA_ITEM = 1;
constexpr int ANN_DATA_TYPE = 2;

const Object* drafting_object(tag_t tag, int* status)
{
    return alive_of_type(tag, UF_drafting_entity_type, status);
}

bool valid_mask(const int mask[NX_ANN_MASK_SIZE])
{
    return std::all_of(mask, mask + NX_ANN_MASK_SIZE, [](int m) { return m == 0 || m == 1; });
}

// The texts of a note, when the mask selects texts; other drafting objects have no items yet.
size_t item_count(const Object& o, const int mask[NX_ANN_MASK_SIZE])
{
    if (mask[NX_ANN_MASK_TEXTS] == 0 || o.subtype != UF_draft_note_subtype) return 0;
    return o.texts.size();
}

// The text of the data block's item, or null with the status.
const Note_Text* item_text(const int data[NX_ANN_DATA_SIZE], int* status)
{
    const Object* o = drafting_object(static_cast<tag_t>(data[ANN_DATA_OBJECT]), status);
    if (o == nullptr) return nullptr;
    const int item = data[ANN_DATA_ITEM];
    if (data[ANN_DATA_TYPE] != NX_ANN_TYPE_TEXT || o->subtype != UF_draft_note_subtype ||
        item < 0 || static_cast<size_t>(item) >= o->texts.size()) {
        *status = NX_status_bad_value;
        return nullptr;
    }
    return &o->texts[static_cast<size_t>(item)];
}

} // namespace

int UF_DRF_ask_ann_data(const tag_t* object, const int mask[NX_ANN_MASK_SIZE], int* cycle_flag,
                        int ann_data[NX_ANN_DATA_SIZE], int* data_type, int* data_form,
                        int* segments, double origin[3], double* radius_angle)
{
    Call c("UF_DRF_ask_ann_data");
    if (object != nullptr) c.in_tag("object", *object);
    if (mask != nullptr) c.in("mask", mask, NX_ANN_MASK_SIZE);
    if (cycle_flag != nullptr) c.in("cycle_flag", *cycle_flag);
    const int given_flag = cycle_flag != nullptr ? *cycle_flag : 0;
    // A refused call ends the cycle.
    if (cycle_flag != nullptr) *cycle_flag = 0;
    if (!c.proceed()) return c.status();
    if (object == nullptr || mask == nullptr || cycle_flag == nullptr || ann_data == nullptr ||
        data_type == nullptr || data_form == nullptr || segments == nullptr || origin == nullptr ||
        radius_angle == nullptr)
        return c.finish(NX_status_null_argument);
    if (!valid_mask(mask) || given_flag < 0) return c.finish(NX_status_bad_value);
    int status = 0;
    const Object* o = drafting_object(*object, &status);
    if (o == nullptr) return c.finish(status);
    // The flag tells the place of the item last given (1 the first), so the cycle needs no state.
    const size_t next = static_cast<size_t>(given_flag);
    if (next >= item_count(*o, mask)) {
        c.out("cycle_flag", 0);
        return c.finish(0);
    }
    const Note_Text& t = o->texts[next];
    std::fill_n(ann_data, NX_ANN_DATA_SIZE, 0);
    ann_data[ANN_DATA_OBJECT] = static_cast<int>(*object);
    ann_data[ANN_DATA_ITEM] = static_cast<int>(next);
    ann_data[ANN_DATA_TYPE] = NX_ANN_TYPE_TEXT;
    *cycle_flag = static_cast<int>(next) + 1;
    *data_type = NX_ANN_TYPE_TEXT;
    *data_form = NX_ANN_FORM_NOTE_TEXT;
    *segments = static_cast<int>(t.lines.size());
    std::copy_n(t.origin, 3, origin);
    *radius_angle = t.angle;
    c.out("cycle_flag", *cycle_flag).out("type", *data_type).out("form", *data_form);
    c.out("segments", *segments).out("origin", origin, 3).out("radius_angle", *radius_angle);
    return c.finish(0);
}

int uc5574(int segment, const int ann_data[NX_ANN_DATA_SIZE], char text[NX_ANN_TEXT_BUFSIZE],
           int* length)
{
    Call c("uc5574");
    c.in("segment", segment);
    if (ann_data != nullptr) c.in("ann_data", ann_data, NX_ANN_DATA_SIZE);
    // A refused call gives an empty text.
    if (text != nullptr) text[0] = '\0';
    if (length != nullptr) *length = 0;
    if (!c.proceed()) return c.status();
    if (ann_data == nullptr || text == nullptr || length == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    const Note_Text* t = item_text(ann_data, &status);
    if (t == nullptr) return c.finish(status);
    if (segment < 1 || static_cast<size_t>(segment) > t->lines.size())
        return c.finish(NX_status_bad_index);
    const std::string& line = t->lines[static_cast<size_t>(segment) - 1];
    const size_t count = std::min(line.size(), static_cast<size_t>(NX_ANN_TEXT_MAX));
    std::memcpy(text, line.data(), count);
    text[count] = '\0';
    *length = static_cast<int>(count);
    c.out_text("text", text).out("length", *length);
    return c.finish(0);
}
