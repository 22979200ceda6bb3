#include "nx/read/views/view_visibility.h"

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "gco/attributes/output_prep.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "platform/nx/nx_tokens.h"
#include "runtime/messages.h"

namespace {

constexpr int kBitsPerByte = 8;
constexpr unsigned char kTopBit = 0x80;
// The mask print: 64 bits (eight bytes) a line.
constexpr int kBytesPerPrintLine = 8;
// The top of the colour range the opacity fraction is taken over.
constexpr double kOpacityFull = 255.0;
constexpr int kSectionOriginValues = 3;

// ---- state rows

// The state of the entity's first row for the view: true and *state, or false without one.
bool stored_state(GCO_Data* slots, int id, int view_id, int* state)
{
    int row = -1;
    int32_t v[VIEW_VIS_VALUE_COUNT];
    while (find_next_attribute(slots, id, GCO_ATTR_3D_VIEW_VIS_CODE, &row) == 0)
        if (read_view_vis_row(slots, id, row, v) && v[0] == view_id) {
            *state = v[2];
            return true;
        }
    return false;
}

int add_state_row(GCO_Data* slots, int id, const int32_t values[VIEW_VIS_VALUE_COUNT])
{
    return add_int_arr_attribute_k_u(slots, id, GCO_ATTR_3D_VIEW_VIS_CODE,
                                     GCO_ATTR_3D_VIEW_VIS_NAME, VIEW_VIS_VALUE_COUNT, values,
                                     ATTR_KNOWN);
}

// Everything a cutting plane produces is shown where the symbol is: the symbol's row goes on its
// group and the group's members (appended, a reader takes the first row of a view).
void carry_to_cutting_plane_group(int count, GCO_Data* slots, int id,
                                  const int32_t values[VIEW_VIS_VALUE_COUNT])
{
    const GCO_Detail* group = cutting_plane_group_of(count, slots, id);
    if (group == nullptr) return;
    add_state_row(slots, slots[id].tg_id, values);
    for (int i = 0; i < group->num_ents; ++i)
        if (group->ents[i] >= 0 && group->ents[i] < count)
            add_state_row(slots, group->ents[i], values);
}

// Why a second state for a view is not taken, on the debug channel.
void report_kept_state(int id, int view_id, int stored, int state, bool section_view)
{
    if (stored == state)
        print_debug_message("INFO : attr KW_GCO_OBJ_3D_VIEW_VIS for view %d already exists for "
                            "gco id %d with this state %d\n",
                            view_id, id, state);
    else if (stored == VIEW_VIS_VISIBLE && state == VIEW_VIS_HIDDEN)
        print_debug_message("INFO : attr KW_GCO_OBJ_3D_VIEW_VIS for view %d, gco id %d has state "
                            "%d (no change to %d)\n",
                            view_id, id, stored, state);
    else if (stored == VIEW_VIS_HIDDEN && section_view)
        print_debug_message("INFO : attr KW_GCO_OBJ_3D_VIEW_VIS for view %d  (Section "
                            "ClipSlice), gco id %d has state %d (NO change to %d)\n",
                            view_id, id, stored, state);
}

// ---- slot searches

template <class Matches>
int find_slot(const GCO_Data* slots, int count, int entity_type, int start, int* out,
              Matches matches)
{
    if (out != nullptr) *out = -1;
    if (slots == nullptr) return -1;
    for (int i = start > 0 ? start : 0; i < count; ++i) {
        const GCO_Data& s = slots[i];
        if (s.header == nullptr || s.header->entity_type != entity_type || !matches(s)) continue;
        if (out != nullptr) *out = i;
        return 0;
    }
    return -1;
}

// ---- the mask print

std::string mask_print_line(const View_Bits& bits, int first_byte)
{
    std::string line;
    char cell[32];
    for (int b = first_byte; b < first_byte + kBytesPerPrintLine; ++b) {
        const int first_bit = b * kBitsPerByte;
        if (first_bit >= bits.nbits) break;
        const unsigned v = bits.bytes[b];
        std::snprintf(cell, sizeof cell, "%5d %d%d%d%d%d%d%d%d ", first_bit, (v >> 7) & 1u,
                      (v >> 6) & 1u, (v >> 5) & 1u, (v >> 4) & 1u, (v >> 3) & 1u, (v >> 2) & 1u,
                      (v >> 1) & 1u, v & 1u);
        line += cell;
    }
    return line + "\n";
}

const char* view_name_of(const GCO_Data& view)
{
    if (view.header == nullptr || view.header->entity_type != GCO_VIEW_3D || view.entity == nullptr)
        return "";
    const char* name = static_cast<const GCO_View3d*>(view.entity)->name;
    return name != nullptr ? name : "";
}

} // namespace

// ---- the bit mask

View_Bits view_bits_of_row(const GCO_Attribute& row)
{
    if (row.code != GCO_ATTR_MASK_CODE || row.nvalues < 2 || row.values == nullptr) return {};
    if (row.values[0].i < 0 || row.values[1].bytes == nullptr) return {};
    return View_Bits{row.values[0].i, row.values[1].bytes};
}

View_Bits find_view_bits(const GCO_Data* slots, int view_id)
{
    if (slots == nullptr || view_id < 0 || slots[view_id].attributes == nullptr) return {};
    const GCO_Attributes& list = *slots[view_id].attributes;
    for (int i = 0; list.rows != nullptr && i < list.count; ++i)
        if (list.rows[i].code == GCO_ATTR_MASK_CODE) return view_bits_of_row(list.rows[i]);
    return {};
}

bool view_bit_is_set(const View_Bits& bits, int id)
{
    if (bits.bytes == nullptr || id < 0 || id >= bits.nbits) return false;
    return (bits.bytes[id / kBitsPerByte] & (kTopBit >> (id % kBitsPerByte))) != 0;
}

bool set_view_bit(const View_Bits& bits, int id)
{
    // The buffer holds nbits bits and the spare bit: an id past them has no bit to write.
    if (bits.bytes == nullptr || id < 0 || id >= bits.nbits) return false;
    bits.bytes[id / kBitsPerByte] |= static_cast<unsigned char>(kTopBit >> (id % kBitsPerByte));
    return true;
}

bool view_3d_layer_flags(GCO_Data* slots, int view_id, std::vector<int>* flags)
{
    int row = -1;
    int code = 0, nvalues = 0;
    char type = 0;
    flags->clear();
    if (find_attribute(slots, view_id, KW_GCO_VIEW_3D_LAYMASK, &row) == 0 &&
        get_attribute_info(slots, view_id, row, &code, &type, &nvalues) == 0 && nvalues > 0) {
        std::vector<int32_t> values(static_cast<size_t>(nvalues));
        int n = nvalues;
        if (get_int_attribute_values(slots, view_id, row, &n, values.data()) == 0 && n > 0) {
            flags->assign(values.begin(), values.begin() + n);
            return true;
        }
    }
    flags->assign(NX_LAYER_MAX, 1);
    return false;
}

// ---- the rows and the slots they name

bool read_view_vis_row(GCO_Data* slots, int id, int row, int32_t values[VIEW_VIS_VALUE_COUNT])
{
    int code = 0, nvalues = 0;
    char type = 0;
    if (get_attribute_info(slots, id, row, &code, &type, &nvalues) != 0 ||
        code != GCO_ATTR_3D_VIEW_VIS_CODE)
        return false;
    int n = VIEW_VIS_VALUE_COUNT;
    return get_int_attribute_values(slots, id, row, &n, values) == 0 && n == VIEW_VIS_VALUE_COUNT;
}

const GCO_Detail* cutting_plane_group_of(int count, const GCO_Data* slots, int id)
{
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2 || s.entity == nullptr)
        return nullptr;
    if (static_cast<const GCO_Dimension2*>(s.entity)->dim_type != DIM2_CUTTING_PLANE)
        return nullptr;
    const int group = s.tg_id;
    if (group < 0 || group >= count) return nullptr;
    const GCO_Data& g = slots[group];
    if (g.header == nullptr || g.header->entity_type != GCO_GROUP || g.entity == nullptr)
        return nullptr;
    const auto* detail = static_cast<const GCO_Detail*>(g.entity);
    return detail->num_ents >= 1 && detail->ents != nullptr ? detail : nullptr;
}

// ---- the operations

int set_3d_view_vis_attribute(int count, GCO_Data* slots, int id, int view_id, int view_tag,
                              int state)
{
    if (slots == nullptr || id < 0 || id >= count || view_id < 0 || view_id >= count) {
        print_error_message("ERROR : no view visibility for gco id %d in view %d: not among the "
                            "%d slots in use\n",
                            id, view_id, count);
        return -1;
    }
    int stored = VIEW_VIS_NO_STATE;
    if (stored_state(slots, id, view_id, &stored)) {
        report_kept_state(id, view_id, stored, state,
                          slots[view_id].tg_id == VIEW_3D_SECTION_TG_ID);
        return 1;
    }
    const int32_t values[VIEW_VIS_VALUE_COUNT] = {view_id, view_tag, state};
    if (add_state_row(slots, id, values) != 0) {
        print_error_message("ERROR : could not record the visibility of gco id %d in view %d\n", id,
                            view_id);
        return -1;
    }
    carry_to_cutting_plane_group(count, slots, id, values);
    return 0;
}

int get_3d_view_vis_state(GCO_Data* slots, int id, int view_id)
{
    int state = VIEW_VIS_NO_STATE;
    return stored_state(slots, id, view_id, &state) ? state : VIEW_VIS_NO_STATE;
}

int find_slot_by_he_id(int ident, const GCO_Data* slots, int count, int entity_type, int start,
                       int* out)
{
    return find_slot(slots, count, entity_type, start, out,
                     [ident](const GCO_Data& s) { return s.he_id > 0 && s.he_id == ident; });
}

int find_slot_by_tg_id(int ident, const GCO_Data* slots, int count, int entity_type, int start,
                       int* out)
{
    // Through 64 bits, so that the magnitude of the lowest int is had.
    return find_slot(slots, count, entity_type, start, out, [ident](const GCO_Data& s) {
        const int64_t tg = s.tg_id < 0 ? -static_cast<int64_t>(s.tg_id) : s.tg_id;
        return tg > 0 && tg == ident;
    });
}

int get_section_plane_origin(GCO_Data* slots, int id, double origin[3])
{
    if (slots == nullptr || id < 0 ||
        check_gco_structure(GCO_KIND_ATTRIBUTES, &slots[id].attributes) != 0)
        return 0;
    int row = -1;
    while (find_next_attribute(slots, id, GCO_ATTR_SECTION_PLANE_ORIGIN_CODE, &row) == 0) {
        double values[kSectionOriginValues];
        int n = kSectionOriginValues;
        if (get_double_attribute_values(slots, id, row, &n, values) != 0 ||
            n != kSectionOriginValues)
            continue;
        for (int k = 0; k < kSectionOriginValues; ++k) origin[k] = values[k];
        return 1;
    }
    return 0;
}

int add_section_plane_text_attribute(GCO_Data* slots, int id, const char* text)
{
    if (slots == nullptr || id < 0) return -1;
    if (check_attribute_absent(slots, id, GCO_ATTR_SECTION_PLANE_TEXT_CODE) != 0) return -2;
    return add_text_attribute_k_u(slots, id, GCO_ATTR_SECTION_PLANE_TEXT_CODE,
                                  GCO_ATTR_SECTION_PLANE_TEXT_NAME, text, ATTR_KNOWN);
}

int add_opacity_attribute(GCO_Data* slots, int id, int value)
{
    if (slots == nullptr || id < 0) return -1;
    const Gco_Material_Property_Row* opacity = gco_material_property(GCO_OPACITY);
    double fraction = value / kOpacityFull;
    if (fraction > 1.0) fraction = 1.0;
    if (fraction < 0.0) fraction = 0.0;
    const double values[] = {GCO_MATERIAL_FIRST_VALUE, fraction};
    return add_named_double_array_attribute(slots, id, opacity->code, opacity->name,
                                            static_cast<int>(std::size(values)), values);
}

int print_view_visibility_bits_ug(GCO_Data* slots, int view_id)
{
    if (slots == nullptr || view_id < 0 || slots[view_id].attributes == nullptr) return 0;
    const GCO_Attributes& list = *slots[view_id].attributes;
    for (int i = 0; list.rows != nullptr && i < list.count; ++i) {
        const GCO_Attribute& row = list.rows[i];
        if (row.code != GCO_ATTR_MASK_CODE) continue;
        const View_Bits bits = view_bits_of_row(row);
        const int nbits = row.nvalues >= 1 && row.values != nullptr ? row.values[0].i : 0;
        print_info_message("View ent vis bitmask (nbits = %d) for view %d '%s'\n", nbits, view_id,
                           view_name_of(slots[view_id]));
        for (int byte = 0; byte * kBitsPerByte < bits.nbits; byte += kBytesPerPrintLine)
            print_info_message("%s", mask_print_line(bits, byte).c_str());
    }
    return 0;
}
