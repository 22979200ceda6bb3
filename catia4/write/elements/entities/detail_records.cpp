/*
 * Writes the opening records of a detail, namely DET, *SET, *AXS and a view, and prepares the
 * names and the view that go into them. Each record and its entry go straight to the streams,
 * without an element build, so the links from DET to the later entries are computed in advance
 * from fixed entry lengths. This makes the order of the four writes part of the format. The view
 * scale and centre pass through a global, so compute_detail_view_catia has to run before
 * wr_detail_records_catia for them to fit the detail.
 */
#include "catia4/write/elements/entities/detail_records.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/element_parts.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/slot_attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "geometry/analysis/entity_extents.h"
#include "geometry/splines/curve_extents.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// Set by compute_detail_view_catia and read when the DET and view records are filled.
Catia_Detail_View catia_detail_view;

namespace {

constexpr int DET_ENTRY_UNITS = 7;
constexpr int SET_ENTRY_UNITS = 6;
constexpr int AXS_ENTRY_UNITS = 5;
constexpr int VIEW_ENTRY_UNITS = 5;
// The offsets are sums of the entry lengths above, 7 for DET and 7 + 6 = 13 with *SET, and have to
// change together with them.
constexpr int SET_OFFSET = 7;  // the *SET entry follows the DET entry
constexpr int AXS_OFFSET = 13; // and the *AXS entry the *SET entry
// Made up of the 16-byte head, the 96-byte view sub-record and the 40-byte zoom sub-record.
constexpr int VIEW_RECORD_BYTES = 152;
// The sum of all that det_record lays out except the identifier text: 16 head, 8 identifier
// header, 16 count, 56 blanks, 96 view, 40 zoom and 16 end. A change to any sub-record there must
// be carried over here, or the record length is wrong.
constexpr int DET_FIXED_BYTES = 248;
constexpr int SET_FIXED_BYTES = 24;
// The sum of 16 for the head, 8 for the identifier header, 8 for the values header and 12 doubles
// of 8 bytes.
constexpr int AXS_FIXED_BYTES = 128;
constexpr int SUB_COUNT = 108;
constexpr int SUB_BLANKS = 56;
constexpr int SUB_VIEW = 107;
constexpr int SUB_ZOOM = 122;
constexpr int SUB_DETAIL_END = 39;
constexpr uint32_t COUNT_PLACEHOLDER = 5000;
constexpr int BLANK_BYTES = 48;
constexpr int VIEW_HALFWORDS[10] = {256, 0, 0, 0, 257, 263, 2561, 0, 0, 0};
// The isometric view, as fixed single-precision bit patterns.
constexpr uint32_t ISOMETRIC[9] = {0xBF3504FF, 0x3F3504FF, 0x00000000, 0xBED105FE, 0xBED105FE,
                                   0x3F5105EF, 0x3F13CD37, 0x3F13CD37, 0x3F13CD37};
constexpr double VIEW_ZOOM_FACTOR = 1.28;
constexpr int AXS_VALUES = 12;
constexpr double IDENTITY_AXES[AXS_VALUES] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
constexpr int DET_TYPE = 0, DET_SUBTYPE = 37;
constexpr int SET_TYPE = 0, SET_SUBTYPE = 128;
constexpr int AXS_TYPE = 8, AXS_SUBTYPE = 131;
constexpr int VIEW_TYPE = 201, VIEW_SUBTYPE = 65;
constexpr int DETAIL_END_WORD = 3;
constexpr int LINK_SELF = 0x54;
constexpr int DETAIL_FLAGS = 0x67;
constexpr int DETAIL_THICKNESS = 2;
constexpr int VIEW_ENTRY_NO_MEMORY = 1;

bool mainframe()
{
    return catia_output_model.mainframe;
}

// The byte count must be a multiple of 8, since the head takes it in doublewords. The head also
// takes the live T5 counter as the address of the entry to come, so the record and its entry must
// be appended before any other entry.
unsigned char* new_record(int bytes, int flag, int subrecords)
{
    auto* record = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(bytes), 1));
    if (record == nullptr) return nullptr;
    put_record_head(record, catia_output_model.t5_counter, bytes / 8, flag, subrecords,
                    catia_output_model.record_number++);
    return record;
}

int put_ident(unsigned char* record, int at, const char* text, int n)
{
    put_subrecord_header(record, at, 1, CATIA_SUB_IDENT, n / 8 + 1);
    put_text_at(record, at + 8, text, n, mainframe());
    return at + 8 + n;
}

// The view sub-record (kind 107) that the DET and view records share.
int put_view_subrecord(unsigned char* record, int at, int number)
{
    // The 12 doublewords make 96 bytes. The header, ten halfwords, scale, nine matrix values and
    // centre fill the first 80 when the centre has three values; the rest keeps the zeros of the
    // new record.
    put_subrecord_header(record, at, number, SUB_VIEW, 12);
    int b = at + 8;
    for (int h : VIEW_HALFWORDS) {
        put_be16_at(record, b, h);
        b += 2;
    }
    const Catia_Detail_View& v = catia_detail_view;
    put_single_at(record, b, v.scale, mainframe());
    b += 4;
    for (uint32_t bits : ISOMETRIC) {
        // The matrix is given as bit patterns, so it takes the bits routine instead of
        // put_single_at, which takes a value.
        put_single_bits_at(record, b, bits, mainframe());
        b += 4;
    }
    for (double c : v.centre) {
        put_single_at(record, b, c, mainframe());
        b += 4;
    }
    return at + 96;
}

int put_zoom_subrecord(unsigned char* record, int at, int number, double zoom)
{
    put_subrecord_header(record, at, number, SUB_ZOOM, 5);
    // The zoom sits in the last of the five doublewords; the three between it and the header stay
    // zero.
    put_double_at(record, at + 32, zoom, mainframe());
    return at + 40;
}

unsigned char* det_record(const char* ident, int n)
{
    // The 6 must match the sub-records numbered 1 to 6 below.
    unsigned char* r = new_record(DET_FIXED_BYTES + n, CATIA_RECORD_FLAG_MASTER, 6);
    if (r == nullptr) return nullptr;
    int at = put_ident(r, CATIA_RECORD_HEAD_BYTES, ident, n);
    put_subrecord_header(r, at, 2, SUB_COUNT, 2);
    put_be32_at(r, at + 8, COUNT_PLACEHOLDER);
    at += 16;
    put_subrecord_header(r, at, 3, SUB_BLANKS, 7);
    put_text_at(r, at + 8, "", BLANK_BYTES, mainframe());
    // The 56 steps over the blanks sub-record: 8 bytes of header and 48 of text.
    at = put_view_subrecord(r, at + 56, 4);
    at = put_zoom_subrecord(r, at, 5, catia_detail_view.scale);
    put_subrecord_header(r, at, 6, SUB_DETAIL_END, 2);
    put_be32_at(r, at + 8, DETAIL_END_WORD);
    return r;
}

Catia_Entry_Frame detail_frame(int units, int type, int subtype)
{
    // Back, forward and the extra links keep the frame's defaults here; each caller sets those its
    // entry needs.
    Catia_Entry_Frame f;
    f.units = units;
    f.type = type;
    f.subtype = subtype;
    f.flags = DETAIL_FLAGS;
    f.thickness_code = DETAIL_THICKNESS;
    return f;
}

// Appends the pair and frees both. 0, the missing part's code or 4.
int append_pair(unsigned char* record, unsigned char* entry, int entry_code)
{
    int status = CATIA_OK;
    // Both pointers are tested before either append, so a record whose entry could not be made
    // never reaches T3. The callers pass a null entry when the record is null, and the record's
    // code then wins.
    if (record == nullptr)
        status = CATIA_DETAIL_NO_MEMORY;
    else if (entry == nullptr)
        status = entry_code;
    if (status == CATIA_OK) status = put_long_record_catia(catia_stream(CATIA_T3), record);
    if (status == CATIA_OK) status = put_short_record_catia(catia_stream(CATIA_T5), entry);
    std::free(record);
    std::free(entry);
    return status;
}

// A generated identifier of the kind (the kept name never applies here).
int generated_ident(Catia_Element_Kind kind, const char* prefix, Catia_Element_Ident* ident)
{
    Catia_Output_Model& m = catia_output_model;
    const int kept = m.pending_name_length;
    // With a pending length of 0, make_element_ident_catia sizes the identifier from the kind's
    // counter. The kept length is put back before the status is looked at, so it survives a
    // failure as well.
    m.pending_name_length = 0;
    const int status = make_element_ident_catia(kind, prefix, ident);
    m.pending_name_length = kept;
    if (status == CATIA_IDENT_NO_MEMORY) return CATIA_DETAIL_NO_MEMORY;
    if (status != CATIA_OK) return CATIA_DETAIL_NO_IDENT;
    return CATIA_OK;
}

int write_det(char* name, int room, Catia_Detail_Addresses* out)
{
    Catia_Element_Ident ident;
    // The identifier is made even when the caller's name will be used, so the details counter
    // advances for every DET.
    int status = generated_ident(CATIA_DETAILS, "DET ", &ident);
    if (status != CATIA_OK) {
        free_element_ident_catia(&ident);
        return status;
    }
    const int length = static_cast<int>(std::strlen(name));
    std::string text(ident.text, static_cast<size_t>(ident.length));
    if (length >= 1 && length <= CATIA_DETAIL_NAME_MAX) {
        text.assign(name);
        // Names are filled with blanks to 8 or 16 characters: one of 5 becomes 8 long and one of
        // 12 becomes 16, which keeps the identifier in whole doublewords.
        text.resize(length <= 8 ? 8 : 16, ' ');
    } else {
        // An empty or overlong name is replaced, and the caller's buffer gets the generated one,
        // cut to fit the room given.
        std::snprintf(name, static_cast<size_t>(room), "%s", text.c_str());
        print_info_message("Naming detail %s\n", text.c_str());
    }
    free_element_ident_catia(&ident);
    const int n = static_cast<int>(text.size());
    // The counter is read before the append moves it. It is the address of this DET entry, and the
    // links below are all offsets from it.
    const int32_t a = catia_output_model.t5_counter;
    out->det = a;
    // Byte position of the count word in T3, whose addresses count doublewords from 1. The word
    // lies 32 + n bytes into the record: 16 head, 8 + n identifier and 8 count header. With the
    // counter at 101 and n = 8 this gives 800 + 40 = 840.
    out->count_position = 8 * int64_t(catia_output_model.t3_counter - 1) + 32 + n;
    unsigned char* record = det_record(text.c_str(), n);
    Catia_Entry_Frame f = detail_frame(DET_ENTRY_UNITS, DET_TYPE, DET_SUBTYPE);
    // Both directions lead to the *AXS entry, which is not written yet. The address holds only if
    // *SET and then *AXS are the next two entries appended to T5.
    f.back = static_cast<uint32_t>(a + AXS_OFFSET);
    f.forward = static_cast<uint32_t>(a + AXS_OFFSET);
    const uint32_t links[3] = {link_word_catia(CATIA_LINK_HEADER, a + SET_OFFSET),
                               link_word_catia(CATIA_LINK_HEADER, a + SET_OFFSET),
                               link_word_catia(LINK_SELF, a)};
    f.extra_count = 3;
    f.extras = links;
    unsigned char* entry =
        record != nullptr ? new_index_entry_catia(f, DET_FIXED_BYTES + n) : nullptr;
    return append_pair(record, entry, CATIA_ENTRY_NO_MEMORY);
}

// The *SET (axes false) or *AXS record and entry.
int write_set_or_axes(bool axes, int32_t det)
{
    Catia_Element_Ident ident;
    int status = axes ? generated_ident(CATIA_AXIS, "*AXS", &ident)
                      : generated_ident(CATIA_SETS, "*SET", &ident);
    if (status != CATIA_OK) {
        free_element_ident_catia(&ident);
        return status;
    }
    const int n = ident.length;
    // With an 8-byte identifier *SET takes 32 bytes and *AXS 136.
    const int bytes = (axes ? AXS_FIXED_BYTES : SET_FIXED_BYTES) + n;
    unsigned char* record = new_record(bytes, CATIA_RECORD_FLAG_PLAIN, axes ? 2 : 1);
    if (record != nullptr) {
        const int at = put_ident(record, CATIA_RECORD_HEAD_BYTES, ident.text, n);
        if (axes) {
            put_subrecord_header(record, at, 2, CATIA_SUB_VALUES, AXS_VALUES + 1);
            for (int i = 0; i < AXS_VALUES; ++i)
                put_double_at(record, at + 8 + 8 * i, IDENTITY_AXES[i], mainframe());
        }
    }
    // The text is already in the record, so the identifier can go before the entry is made.
    free_element_ident_catia(&ident);
    Catia_Entry_Frame f = axes ? detail_frame(AXS_ENTRY_UNITS, AXS_TYPE, AXS_SUBTYPE)
                               : detail_frame(SET_ENTRY_UNITS, SET_TYPE, SET_SUBTYPE);
    const uint32_t links[2] = {link_word_catia(CATIA_LINK_HEADER, det),
                               link_word_catia(CATIA_LINK_HEADER, det)};
    // *AXS points back and forward to DET, which closes the chain of two that write_det began.
    // *SET refers to DET by its two link words instead.
    if (axes) {
        f.back = static_cast<uint32_t>(det);
        f.forward = static_cast<uint32_t>(det);
    } else {
        f.extra_count = 2;
        f.extras = links;
    }
    unsigned char* entry = record != nullptr ? new_index_entry_catia(f, bytes) : nullptr;
    return append_pair(record, entry, CATIA_ENTRY_NO_MEMORY);
}

int write_detail_view()
{
    unsigned char* record = new_record(VIEW_RECORD_BYTES, CATIA_RECORD_FLAG_MASTER, 2);
    if (record != nullptr) {
        const int at = put_view_subrecord(record, CATIA_RECORD_HEAD_BYTES, 1);
        // The zoom here is 1.28 times the scale, while the DET record holds the scale itself: a
        // scale of 2.5 gives 3.2.
        put_zoom_subrecord(record, at, 2, VIEW_ZOOM_FACTOR * catia_detail_view.scale);
    }
    // Read before the append, which moves the counter; the root list needs the address of the view
    // entry itself.
    const int32_t own = catia_output_model.t5_counter;
    unsigned char* entry =
        record != nullptr
            ? new_index_entry_catia(detail_frame(VIEW_ENTRY_UNITS, VIEW_TYPE, VIEW_SUBTYPE),
                                    VIEW_RECORD_BYTES)
            : nullptr;
    const int status = append_pair(record, entry, VIEW_ENTRY_NO_MEMORY);
    if (status != CATIA_OK) return status;
    return add_element_address_catia(CATIA_LIST_ROOT, own);
}

} // namespace

int wr_detail_records_catia(char* name, int room, Catia_Detail_Addresses* out)
{
    // Each step runs only if the one before it succeeded, and the set and axs addresses are noted
    // just before their entries are appended. After a failure the addresses of the steps not
    // reached are left as they were.
    int status = write_det(name, room, out);
    if (status == CATIA_OK) {
        out->set = catia_output_model.t5_counter;
        status = write_set_or_axes(false, out->det);
    }
    if (status == CATIA_OK) {
        out->axs = catia_output_model.t5_counter;
        status = write_set_or_axes(true, out->det);
    }
    if (status == CATIA_OK) status = write_detail_view();
    // The offset keeps the cause readable: the step's own status is the result less
    // CATIA_DETAIL_FAILED.
    return status == CATIA_OK ? CATIA_OK : CATIA_DETAIL_FAILED + status;
}

// ---------------------------------------------------------------- names

namespace {

void capitals(char* name)
{
    // Only the letters a to z change, whatever the locale; other bytes stay as they are.
    for (char* p = name; *p != '\0'; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
}

} // namespace

void shorten_detail_name_catia(char* name)
{
    capitals(name);
    shorten_name_catia(name, CATIA_DETAIL_NAME_MAX);
}

void shorten_ditto_name_catia(char* name)
{
    capitals(name);
    shorten_name_catia(name, CATIA_DITTO_NAME_MAX);
}

// ---------------------------------------------------------------- detail view

namespace {

constexpr double BOX_START = 100000.0;
constexpr double EMPTY_HALF = 10.0;
constexpr double NEAR_ORIGIN = 1000.0;
constexpr double ISO_WIDTH = 0.866;
constexpr double WIDTH_MIN = 10.0;
constexpr double VIEW_SIZE = 250.0;

void add_member(GCO_Block* block, int id, Box3* box)
{
    // Members with an id out of range or without a header or entity are passed over, as are kinds
    // not listed in the switch, so they do not affect the view.
    if (id < 0 || id >= block->num_ents) return;
    GCO_Data* slot = &block->gco_data[id];
    if (slot->header == nullptr || slot->entity == nullptr) return;
    switch (slot->header->entity_type) {
    case GCO_POINT: point_extents(slot, box); break;
    case GCO_CONIC: conic_extents(slot, box); break;
    case GCO_STRING: string_extents(slot, box); break;
    case GCO_PCURVE: pcurve_extents(slot, box); break;
    case GCO_PSURFACE: psurface_extents(slot, box); break;
    case GCO_BREP:
    case GCO_OPEN_SOLID: brep_extents(block, id, box); break;
    case GCO_FSOL: fsol_extents(slot, box); break;
    case GCO_DITTO: get_entity_extents(block, id, box); break;
    default: break;
    }
}

} // namespace

void compute_detail_view_catia(GCO_Block* block, int detail_id)
{
    // The box starts inside out, so the first point added replaces both ends. A box nothing was
    // added to is recognised below by its minimum still lying above its maximum.
    Box3 box{{BOX_START, BOX_START, BOX_START}, {-BOX_START, -BOX_START, -BOX_START}};
    const GCO_Data* slot =
        detail_id >= 0 && detail_id < block->num_ents ? &block->gco_data[detail_id] : nullptr;
    if (slot != nullptr && slot->header != nullptr && slot->header->entity_type == GCO_DETAIL &&
        slot->entity != nullptr) {
        const auto* d = static_cast<const GCO_Detail*>(slot->entity);
        for (int i = 0; i < d->num_ents && d->ents != nullptr; ++i)
            add_member(block, d->ents[i], &box);
    }
    // A missing, wrong or empty detail ends up here and gets a cube from -10 to 10, so the view
    // still has a size.
    if (box.min[0] > box.max[0])
        for (int c = 0; c < 3; ++c) box.min[c] = -EMPTY_HALF, box.max[c] = EMPTY_HALF;
    const double f = units_factor;
    // The limit of 1000 is divided by the units factor to compare with model coordinates: a factor
    // of 25.4 makes it about 39.4. A single coordinate beyond it switches off the step below for
    // the whole box.
    bool near = true;
    for (int c = 0; c < 3; ++c)
        if (std::fabs(box.min[c]) > NEAR_ORIGIN / f || std::fabs(box.max[c]) > NEAR_ORIGIN / f)
            near = false;
    // A box close to the origin is stretched to take it in: 5 to 20 becomes 0 to 20, and -20 to -5
    // becomes -20 to 0.
    if (near)
        for (int c = 0; c < 3; ++c) {
            if (box.min[c] > 0.0) box.min[c] = 0.0;
            if (box.max[c] < 0.0) box.max[c] = 0.0;
        }
    // Width of the box in an isometric view, where the horizontal position is 0.866 (y - x). The
    // largest y - x comes from the greatest y and least x, the smallest from the opposite corner.
    double w = ISO_WIDTH * ((box.max[1] - box.min[0]) - (box.min[1] - box.max[0]));
    // The floor keeps the divisor of the scale above zero when the box is a single point.
    if (w < WIDTH_MIN) w = WIDTH_MIN;
    // Height in the same view, where the vertical position is z - (x + y) / 2. The cube from -10
    // to 10 gives a width of 34.64 and a height of 40, hence a scale of 250 / 40 = 6.25 at a units
    // factor of 1.
    const double h = (box.max[2] - 0.5 * (box.min[0] + box.min[1])) -
                     (box.min[2] - 0.5 * (box.max[0] + box.max[1]));
    catia_detail_view.scale = VIEW_SIZE / ((w > h ? w : h) * f);
    for (int c = 0; c < 3; ++c) catia_detail_view.centre[c] = 0.5 * (box.min[c] + box.max[c]);
}

// ---------------------------------------------------------------- ditto names

namespace {

constexpr int DITTO_ATTEMPTS = 9;
constexpr int TAG_BYTES = 4096;

// One attempt's change of a clashing name: "-1" on the first, the last
// digit k + 1 later; too long a name becomes empty.
void rename_clash(std::string* name, int k)
{
    // The first change adds two characters and later ones overwrite the last, so the two cases
    // have separate limits.
    const size_t limit = k == 0 ? CATIA_DITTO_NAME_MAX : CATIA_DITTO_NAME_BYTES;
    if (name->size() >= limit) {
        name->clear();
        return;
    }
    // BOLT becomes BOLT-1 at k = 0, and BOLT-1 becomes BOLT-2 at k = 1. Nine attempts end at k = 8
    // with the digit 9, so the number never needs a second digit.
    if (k == 0)
        *name += "-1";
    else
        name->back() = static_cast<char>('0' + k + 1);
}

} // namespace

void make_ditto_names_unique_catia(GCO_Block* block, int count)
{
    // Holds one name for each ditto met so far, with an empty one for a ditto without a tag. An
    // empty name never counts as a clash, but it does raise the number of attempts.
    std::vector<std::string> earlier;
    for (int id = 0; id < count && id < block->num_ents; ++id) {
        const GCO_Data& slot = block->gco_data[id];
        if (slot.header == nullptr || slot.header->entity_type != GCO_DITTO) continue;
        char tag[TAG_BYTES];
        if (get_tag_attribute(block->gco_data, id, tag, sizeof tag) != 0) {
            earlier.emplace_back();
            continue;
        }
        char shortened[TAG_BYTES];
        std::snprintf(shortened, sizeof shortened, "%s", tag);
        shorten_ditto_name_catia(shortened);
        std::string name = shortened;
        const int n = static_cast<int>(earlier.size());
        // A changed name is compared with the rest of the list in the same pass. With A and A-1
        // already taken, a third A becomes A-1 and then A-1-1, both at k = 0, as long as the limit
        // allows.
        for (int k = 0; k < n && k < DITTO_ATTEMPTS; ++k)
            for (const std::string& other : earlier)
                if (!name.empty() && name == other) rename_clash(&name, k);
        // The comparison is with the original tag, so a name changed only by capitals or
        // shortening is stored as well.
        if (name != tag) set_tag_attribute(block->gco_data, id, name.c_str());
        earlier.push_back(name);
    }
}
