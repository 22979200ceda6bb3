// Composite curves, member by member through the element dispatch.
#include "catia4/read/elements/composite_curves.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/element_dispatch.h"
#include "catia4/read/elements/slot_reset.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/composite_members.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "runtime/messages.h"

namespace {

// Counted in values of 8 bytes, so the first allocation in read_members is 500 * 8 = 4000 bytes.
constexpr int MEMBER_VALUES = 500;
constexpr int IDENT_BUFFER = 257;
// Members that are composite curves themselves are read depth first; a
// chain of them deeper than this is taken as damaged.
constexpr int MAX_NESTING = 8;

// The composite curve whose members are read: what every member slot gets.
struct Ccv_Owner {
    // catia_id and name change when a nested composite is entered, while layer, colour and usage
    // stay those of the outermost one.
    int model, catia_id, layer, colour, usage;
    char name[IDENT_BUFFER];
    bool named;
};

// The value buffer of the members, grown as they need.
struct Member_Values {
    // Must come from malloc, since the destructor calls free. Pass the struct by pointer only: a
    // copy would free the same block twice.
    unsigned char* data = nullptr;
    int capacity = 0;
    ~Member_Values() { std::free(data); }
};

// The text goes into the progress message only and decides nothing about how the member is read.
const char* member_label(int type, int stype)
{
    switch (type) {
    case V4_CODE_LINE: return "line of ccv";
    case V4_CODE_CURVE: return stype == V4_STYPE_BSPLINE ? "bspline curve of ccv" : "curve of ccv";
    case V4_CODE_ARC: return "arc of ccv";
    case V4_CODE_ELLIPSE:
    case V4_CODE_PARABOLA:
    case V4_CODE_HYPERBOLA:
    case V4_CODE_CONIC: return "conic of ccv";
    default: return "unknown type";
    }
}

void report_member(const char* line, int status, int member)
{
    print_error_message(line, status);
    print_message_continuation("  curve %d\n", member);
}

// The member's he_id, TAG and COLOUR: those of the composite curve.
void commit_member(const Ccv_Owner& o, int position, GCO_Data* slots, int id)
{
    // position is the index in the composite's id list, skipped ids included, so tags can have
    // gaps: ids {40, -1, 42} give "name" and "name#2".
    slots[id].he_id = o.catia_id;
    if (o.named) {
        if (position == 0) {
            add_tag_attribute(slots, id, o.name);
        } else {
            // The 16 extra bytes hold the '#', up to ten digits of a non-negative int and the
            // terminator after the longest name.
            char tag[IDENT_BUFFER + 16];
            std::snprintf(tag, sizeof tag, "%s#%d", o.name, position);
            add_tag_attribute(slots, id, tag);
        }
    }
    // rgb goes in as the colour index and is converted in place.
    int rgb = o.colour;
    colour_index_to_rgb_v4(o.model, &rgb);
    add_colour_attribute(slots, id, GCO_COLOUR_SOURCE_RGB, rgb);
}

// Declared ahead because read_member and read_members call each other for nested composites.
int read_members(const Ccv_Owner& o, int* next, GCO_Data* slots, int slot_end, int depth);

// One member into the slot at *cursor (or, for a composite member, its
// members from there): 0 with *cursor advanced, or -1.
int read_member(const Ccv_Owner& o, int position, int member, Member_Values* buffer, int* cursor,
                GCO_Data* slots, int slot_end, int depth)
{
    int type = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, coldef = 0;
    const int info = entity_info(o.model, member, &type, &stype, &lmat, &lay, &sho, &col, &coldef);
    // V4_ANOTHER_PLANE is accepted like V4_OK; any other status fails the whole composite.
    if (info != V4_OK && info != V4_ANOTHER_PLANE) {
        report_member("Error: in composite curve processing %d", info, member);
        return -1;
    }
    // Tested before the slot limit, since a nested composite takes no slot of its own. Its members
    // get its id and name, are numbered from 0 again, and stay untagged if it has no name.
    if (type == V4_CODE_COMPOSITE_CURVE || type == V4_CODE_PRIMITIVE_212) {
        Ccv_Owner inner = o;
        inner.catia_id = member;
        inner.named = element_identifier(o.model, member, inner.name, IDENT_BUFFER) > 0;
        return read_members(inner, cursor, slots, slot_end, depth + 1);
    }
    // slot_end is exclusive, so a full range fails here before the member's values are read.
    if (*cursor >= slot_end) return -1;
    const int status =
        read_element_buffer_v4(&o.model, &member, lmat, &buffer->data, &buffer->capacity);
    if (status != V4_OK) {
        report_member("Error: in composite curve access %d", status, member);
        return -1;
    }
    // Taken before stype may be lowered below, so the message still names a B-spline member as
    // one.
    const char* label = member_label(type, stype);
    // Without the mask's B-spline bit the member is still read, but as a plain curve.
    if (type == V4_CODE_CURVE && stype == V4_STYPE_BSPLINE &&
        (gcheck_mask_cat(type, stype, &lay, sho) & MASK_BIT_BSPLINE) == 0)
        stype = V4_STYPE_PLAIN;
    if (read_element_gco(o.model, member, buffer->data, lmat, type, stype, o.layer, o.usage,
                         &slots[*cursor]) != 0) {
        print_error_message("Error: in curve read - catia id %d type %d\n", member, type);
        return -1;
    }
    if (catia4_driver_settings.entity_messages)
        print_read_message("%s catia id %d layer %d processed - gco id %d\n", label, member,
                           o.layer, *cursor);
    // Attributes are added only once the element has been read into the slot, and the cursor moves
    // on last, so a failed member leaves it unchanged.
    commit_member(o, position, slots, *cursor);
    ++*cursor;
    return 0;
}

int read_members(const Ccv_Owner& o, int* next, GCO_Data* slots, int slot_end, int depth)
{
    // The outermost composite has depth 0, so depths 0 to 8 are read and 9 fails. This also ends
    // the recursion when a composite contains itself.
    if (depth > MAX_NESTING) return -1;
    int count = 0, ier = 0;
    std::vector<int> ids;
    read_ccv_members_v4(&o.model, &o.catia_id, &count, &ids, &ier);
    if (ier != V4_OK) {
        print_error_message("Error: Processing contour curve\n");
        return -1;
    }
    Member_Values buffer;
    // Each nesting level has its own buffer. If malloc fails, capacity is 0 to match the null
    // pointer.
    buffer.data = static_cast<unsigned char*>(std::malloc(MEMBER_VALUES * 8));
    buffer.capacity = buffer.data ? MEMBER_VALUES : 0;
    // Work goes on a local cursor; *next is written only on success, so on failure it still marks
    // the first slot to empty.
    int cursor = *next;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] < 0) continue;
        if (read_member(o, static_cast<int>(i), ids[i], &buffer, &cursor, slots, slot_end, depth) !=
            0) {
            // What the members made goes with the composite curve that failed.
            empty_slots_v4(slots, *next, cursor);
            return -1;
        }
    }
    *next = cursor;
    // A list that is empty or holds only negative ids also ends here, with *next unchanged.
    return 0;
}

} // namespace

int read_ccv_gco(int model, int catia_id, int layer, int colour, int usage, int* next,
                 GCO_Data* slots, int slot_end)
{
    Ccv_Owner o{model, catia_id, layer, colour, usage, {}, false};
    o.named = element_identifier(model, catia_id, o.name, IDENT_BUFFER) > 0;
    return read_members(o, next, slots, slot_end, 0);
}
