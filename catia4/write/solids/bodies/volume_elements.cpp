/*
 * Gathers the written faces of a solid into a volume element and, while a solid is being written,
 * into one or two body elements over the solid copies of those faces. write_volume_catia makes the
 * identifier and face table, then put_volume and put_body pair an index entry that links the faces
 * with a Data record, append the two and raise the faces' use counts. The solid writing mode
 * decides which elements and optional sub-records appear. Record sizes are summed in eight-byte
 * units before allocation, so a size formula and the code that fills its bytes must change
 * together.
 */
#include "catia4/write/solids/bodies/volume_elements.h"

#include <cstdlib>
#include <cstring>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/solids/bodies/solid_records.h"
#include "catia4/write/write_settings.h"
#include "runtime/settings.h"

// Holds the shape from the latest call that reached the bodies, so it has to be read before
// another solid is written.
Catia_Volume_Kept catia_volume_kept;

namespace {

constexpr int SUB_TABLE = 2, SUB_AUTOID = 4, SUB_DISPLAY = 177, SUB_SHADING = 173;
constexpr int AUTOID_UNITS = 6, DISPLAY_UNITS = 5, SHADING_UNITS = 6;
constexpr int AUTOID_HALVES[4] = {1, 5, 0x6700, 560};
constexpr int BODY_KIND = 91, FACE_ITEM_BYTES = 24, FACE_ITEM_KIND = 65;
constexpr int BODY_COLOUR = 0x7F;
constexpr double SHADING_SAG = 0.2, SHADING_STEP = 100000.0, SHADING_FLOAT = 0.7;
constexpr int SHADED = 65;
// The armed constant is negative while the mode during writing is positive, hence the sign change.
constexpr int MODE_SOLIDE = -CATIA_SOLID_MODE_SOLIDE;

const Catia_Visu_Settings& vol_row()
{
    return catia_write_settings.visu_settings_table[CATIA_VISU_STDVOL];
}
int vol(int column)
{
    return vol_row().options[column];
}

int face_total(const Catia_Volume_Input& in)
{
    int f = 0;
    for (int i = 0; i < in.shells; ++i) f += in.shell_faces[i];
    return f;
}

// Halfword a, the counts and 3 - a mod 4 zeros: whole doublewords.
int counts_halfwords(int shells)
{
    // One shell gives 1 + 1 + 3 - 1 = 4 halfwords and three shells also give 4, while four shells
    // give 8, so whatever follows the counts starts on a doubleword.
    return 1 + shells + 3 - shells % 4;
}

// The stored point is the centre of the box: x limits of 10 and 30 store 20. Like the other put
// functions here it returns the offset of the next sub-record, so the calls chain.
int put_autoid(unsigned char* r, int at, int number, const Box3& box)
{
    put_subrecord_header(r, at, number, SUB_AUTOID, AUTOID_UNITS);
    for (int i = 0; i < 4; ++i) put_be16_at(r, at + 8 + 2 * i, AUTOID_HALVES[i]);
    for (int a = 0; a < 3; ++a)
        put_double_at(r, at + 16 + 8 * a, (box.min[a] + box.max[a]) / 2,
                      catia_output_model.mainframe);
    return at + 8 * AUTOID_UNITS;
}

int put_display(unsigned char* r, int at, int number)
{
    const bool mf = catia_output_model.mainframe;
    put_subrecord_header(r, at, number, SUB_DISPLAY, DISPLAY_UNITS);
    put_be32_at(r, at + 8, 1);
    put_display_group_catia(r, at + 12, vol(CATIA_VISU_ISOPK), vol(CATIA_VISU_ISOSHO),
                            vol(CATIA_VISU_ISOTYP));
    put_double_at(r, at + 16, vol_row().reals[CATIA_VISU_SAG], mf);
    put_double_at(r, at + 24, vol_row().reals[CATIA_VISU_STEP], mf);
    put_display_group_catia(r, at + 36, vol(CATIA_VISU_EDGEPK), vol(CATIA_VISU_EDGESHO),
                            vol(CATIA_VISU_EDGETYP));
    return at + 8 * DISPLAY_UNITS;
}

int put_shading(unsigned char* r, int at, int number)
{
    const bool mf = catia_output_model.mainframe;
    put_subrecord_header(r, at, number, SUB_SHADING, SHADING_UNITS);
    put_be32_at(r, at + 8, 1);
    put_be32_at(r, at + 12, 1);
    // Sag and step are divided by units_factor here, whereas put_display stores its two settings
    // values undivided.
    put_double_at(r, at + 16, SHADING_SAG / units_factor, mf);
    put_double_at(r, at + 24, SHADING_STEP / units_factor, mf);
    put_be16_at(r, at + 32, 0xFFFF);
    put_be16_at(r, at + 34, 0xFFFF);
    put_single_at(r, at + 36, SHADING_FLOAT, mf);
    put_be32_at(r, at + 40, SHADED);
    return at + 8 * SHADING_UNITS;
}

struct Volume_Parts {
    bool autoid, display, shading, views;
};

// The centre point depends on its setting alone; the other three parts also need mode 0. Pending
// views therefore stay pending through a volume written in another mode.
Volume_Parts volume_parts(int mode)
{
    const bool plain = mode == 0;
    return {vol(CATIA_VISU_AUTOID) != 0,
            plain && (vol(CATIA_VISU_ISOSHO) != 0 || vol(CATIA_VISU_EDGESHO) != 0),
            plain && vol(CATIA_VISU_DISPMODE) != 0,
            plain && !catia_pending_views.visibility.empty()};
}

unsigned char* build_volume_data_record_catia(const Catia_Volume_Input& in,
                                              const Catia_Element_Ident& ident,
                                              const std::vector<unsigned char>& table, int mode)
{
    const Volume_Parts p = volume_parts(mode);
    const std::vector<unsigned char>& views = catia_pending_views.visibility;
    // Two units of record head, then identifier and face table with one unit each for their
    // sub-record headers; count starts at 2 for that pair. The identifier length has to be a
    // multiple of eight for the sum to hold. Autoid, display and shading add exactly the units by
    // which their put functions advance.
    int units = 2 + ident.length / 8 + 1 + static_cast<int>(table.size()) / 8 + 1, count = 2;
    if (p.autoid) units += AUTOID_UNITS, ++count;
    if (p.display) units += DISPLAY_UNITS, ++count;
    if (p.shading) units += SHADING_UNITS, ++count;
    if (p.views) units += static_cast<int>(views.size() + 8) / 8, ++count;
    unsigned char* r = new_solid_record_catia(units, CATIA_RECORD_FLAG_PLAIN, count);
    if (r == nullptr) return nullptr;
    int number = 1;
    int at = put_ident_subrecord_catia(r, CATIA_RECORD_HEAD_BYTES, number++, ident);
    at = put_bytes_subrecord_catia(r, at, number++, SUB_TABLE, table.data(),
                                   static_cast<int>(table.size()));
    if (p.autoid) at = put_autoid(r, at, number++, in.box);
    if (p.display) at = put_display(r, at, number++);
    if (p.shading) at = put_shading(r, at, number++);
    if (p.views) {
        put_bytes_subrecord_catia(r, at, number, CATIA_SUB_VIEWS, views.data(),
                                  static_cast<int>(views.size()));
        // The views belong to one volume; left in place they would go into the next one as well.
        catia_pending_views.visibility.clear();
    }
    return r;
}

int put_volume(const Catia_Volume_Input& in, const Catia_Element_Ident& ident,
               const std::vector<unsigned char>& table, int mode, int32_t* element)
{
    const int f = face_total(in);
    Catia_Solid_Entry e;
    e.type = CATIA_VOLUME_ENTRY_TYPE;
    const Catia_Display_Bytes shown = element_display_bytes_catia(mode > 0); // hidden in a solid
    e.flags = shown.flags;
    e.colour = shown.colour;
    std::vector<int32_t> linked;
    // The first F face elements, the ordinary copies, become the members here; put_body takes the
    // second F.
    int status = member_links_catia(in.faces, f, &e.links, &linked);
    if (status != CATIA_OK) return status;
    unsigned char* r = build_volume_data_record_catia(in, ident, table, mode);
    if (r == nullptr) return CATIA_RECORD_NO_MEMORY;
    int32_t address = 0;
    status = append_solid_element_catia(r, e, element, &address);
    // Use counts rise only after the append has succeeded, so a failure does not leave faces
    // counted for an element that was not written.
    return status == CATIA_OK ? raise_use_counts_catia(linked) : status;
}

int body_list_units(int shells, int faces)
{
    // The first term equals counts_halfwords / 4, the second packs one orientation byte per face:
    // 1 shell and 10 faces take 1 + 2 = 3 units.
    return (shells - shells % 4 + 4) / 4 + (faces + 7) / 8;
}

void put_face_items(unsigned char* r, int at, const Catia_Volume_Input& in)
{
    // k runs through all shells without a reset. With shells of 2 and 3 faces, the first face of
    // the second shell has k = 2 and stores shell number 2, then 5, and 3 at byte 16.
    int k = 0;
    for (int s = 0; s < in.shells; ++s)
        for (int j = 0; j < in.shell_faces[s]; ++j, ++k) {
            unsigned char* d = r + at + FACE_ITEM_BYTES * k;
            put_be16_at(d, 0, 3);
            put_be16_at(d, 2, 1);
            const int colour = in.colours != nullptr ? in.colours[k] : 0;
            // Colour index 5 sets the flag and stores 4; index 0 or a null colour array clears the
            // flag and stores 0xFF.
            d[4] = colour > 0 ? CATIA_FLAG_COLOUR : 0;
            d[5] = static_cast<unsigned char>(colour > 0 ? colour - 1 : 0xFF);
            const int halves[5] = {FACE_ITEM_KIND, s + 1, k + 1 + 2, 1, 1};
            for (int i = 0; i < 5; ++i) put_be16_at(d, 6 + 2 * i, halves[i]);
            put_be32_at(d, 16, static_cast<uint32_t>(k + 1));
        }
}

unsigned char* build_body_data_record_catia(const Catia_Volume_Input& in)
{
    const int f = face_total(in);
    const int u = body_list_units(in.shells, f);
    // Head 2 units, first sub-record 3F + 6, list u + 1. One shell of 6 faces has u = 2 and so 29
    // units: the list starts at byte 64 + 144 = 208 and ends at 232.
    unsigned char* r = new_solid_record_catia(9 + 3 * f + u, CATIA_RECORD_MARKED, 2);
    if (r == nullptr) return nullptr;
    put_subrecord_header(r, 16, 1, SUB_TABLE, 3 * f + 6);
    put_be32_at(r, 24, static_cast<uint32_t>(f));
    put_be32_at(r, 28, static_cast<uint32_t>(in.shells));
    put_be16_at(r, 36, BODY_KIND);
    for (int a = 0; a < 3; ++a) { // IEEE in both flavours
        put_single_at(r, 40 + 8 * a, single_value_catia(in.box.min[a]), false);
        put_single_at(r, 44 + 8 * a, single_value_catia(in.box.max[a]), false);
    }
    put_face_items(r, 64, in);
    const int at = 64 + FACE_ITEM_BYTES * f;
    put_subrecord_header(r, at, 2, CATIA_BODY_LIST_KIND, u + 1);
    put_be16_at(r, at + 8, in.shells);
    for (int s = 0; s < in.shells; ++s) put_be16_at(r, at + 10 + 2 * s, in.shell_faces[s]);
    const int bytes = at + 8 + 2 * counts_halfwords(in.shells);
    // Orientation 1 becomes byte 1 and -1 becomes 0, one whole byte per face after the padded
    // counts.
    for (int k = 0; k < f; ++k)
        r[bytes + k] = static_cast<unsigned char>((in.orientations[k] + 1) / 2);
    return r;
}

int put_body(const Catia_Volume_Input& in, int32_t* element)
{
    const int f = face_total(in);
    Catia_Solid_Entry e;
    e.type = CATIA_NODE_ENTRY_TYPE;
    const Catia_Output_Model& m = catia_output_model;
    e.flags = CATIA_FLAG_BASE + m.current_pick * CATIA_FLAG_PICK + m.current_show * CATIA_FLAG_SHOW;
    e.colour = BODY_COLOUR;
    e.use_count = 1;
    e.row = CATIA_LIST_SOLIDE;
    // The entry links twice to its own node, so its address has to be read from the counter before
    // the append.
    const int32_t self = m.t5_counter;
    e.links = {solid_link_catia(CATIA_LINK_NODE, self), solid_link_catia(CATIA_LINK_NODE, self)};
    std::vector<int32_t> linked;
    int status = member_links_catia(in.faces + f, f, &e.links, &linked);
    if (status != CATIA_OK) return status;
    unsigned char* r = build_body_data_record_catia(in);
    int32_t address = 0;
    status = append_solid_element_catia(r, e, element, &address);
    return status == CATIA_OK ? raise_use_counts_catia(linked) : status;
}

// The face counts are copied because in.shell_faces is the caller's array and the kept shape is
// read after this call.
void keep_shape(const Catia_Volume_Input& in)
{
    catia_volume_kept.shells = in.shells;
    catia_volume_kept.faces = face_total(in);
    catia_volume_kept.shell_faces.assign(in.shell_faces, in.shell_faces + in.shells);
}

} // namespace

std::vector<unsigned char> volume_face_table_catia(const Catia_Volume_Input& in)
{
    const int f = face_total(in);
    const int head = counts_halfwords(in.shells);
    // One shell of three faces has 4 halfwords of counts and 2 of orientations; the 6 are rounded
    // up to 8, a table of 16 bytes.
    const int halves = head + (f + 1) / 2;
    std::vector<unsigned char> t(2 * static_cast<size_t>((halves + 3) / 4 * 4), 0);
    put_be16_at(t.data(), 0, in.shells);
    for (int s = 0; s < in.shells; ++s) put_be16_at(t.data(), 2 + 2 * s, in.shell_faces[s]);
    for (int k = 0; k < f; k += 2) {
        const int d1 = in.orientations[k];
        // The high byte is the first face of the pair and the low byte the second: orientations 1
        // and -1 give 2 * 128 + 0 = 0x0100, two of 1 give 0x0101. An odd last face is paired with
        // -1, which leaves the low byte zero.
        const int d2 = k + 1 < f ? in.orientations[k + 1] : -1;
        put_be16_at(t.data(), 2 * (head + k / 2), (d1 + 1) * 128 + (d2 + 1) / 2);
    }
    return t;
}

int write_volume_catia(const Catia_Volume_Input& in, int32_t element[3])
{
    // Zeroed first, so that an element the mode does not call for, or one not reached after a
    // failure, reads as 0.
    element[0] = element[1] = element[2] = 0;
    const int mode = solid_writing_mode_catia();
    Catia_Element_Ident ident;
    int status = make_element_ident_catia(CATIA_VOLUMES, "*VOL", &ident);
    if (status != CATIA_OK) {
        free_element_ident_catia(&ident);
        return status;
    }
    const std::vector<unsigned char> table = volume_face_table_catia(in);
    if (mode != MODE_SOLIDE) status = put_volume(in, ident, table, mode, &element[0]);
    free_element_ident_catia(&ident);
    // Mode 0 and the negative armed modes end with the volume.
    if (status != CATIA_OK || mode <= 0) return status;
    keep_shape(in);
    status = put_body(in, &element[1]);
    // The second body is built from the same input as the first, so the solid face copies have
    // their use counts raised once for each body.
    if (status == CATIA_OK && mode == MODE_SOLIDE) status = put_body(in, &element[2]);
    return status;
}
