/*
 * Builds the data record of a skin element and appends it with links to the faces it covers. The
 * links are resolved first, then the identifier is made, the record is built from it, and the
 * entry is appended; the use counts of the linked faces go up last. What the record contains
 * depends on the standard skin row of the visualisation settings and on any pending view bytes.
 * The skin's centre arrives through the face writer's shared state and not as an argument.
 */
#include "catia4/write/solids/bodies/skin_elements.h"

#include <cstdlib>
#include <vector>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/solids/faces/face_writer.h"
#include "catia4/write/solids/bodies/solid_records.h"
#include "catia4/write/write_settings.h"

namespace {

constexpr int SUB_AUTOID = 4, SUB_ORIENTATIONS = 31, SUB_DISPLAY = 177, SUB_SHADING = 173;
constexpr int AUTOID_UNITS = 6, DISPLAY_UNITS = 5, SHADING_UNITS = 6;
constexpr int AUTOID_HALVES[4] = {1, 5, 0x6700, 528};
constexpr double SHADING_FLOAT = 0.7;
constexpr int SHADED = 65;

const Catia_Visu_Settings& skin_row()
{
    return catia_write_settings.visu_settings_table[CATIA_VISU_STDSKIN];
}
int skin(int column)
{
    return skin_row().options[column];
}

// One header unit, one unit with two zero floats, then two orientations to a unit. Three
// orientations give (3 + 1) / 2 + 2 = 4 units.
int orientation_units(int n)
{
    return (n + 1) / 2 + 2;
}

int put_autoid(unsigned char* r, int at, int number)
{
    put_subrecord_header(r, at, number, SUB_AUTOID, AUTOID_UNITS);
    for (int i = 0; i < 4; ++i) put_be16_at(r, at + 8 + 2 * i, AUTOID_HALVES[i]);
    // The centre is written just as it stands in the shared state, so it must already be a mean
    // when the skin is written.
    for (int a = 0; a < 3; ++a)
        put_double_at(r, at + 16 + 8 * a, catia_face_writer_state.centre_sum[a],
                      catia_output_model.mainframe);
    return at + 8 * AUTOID_UNITS;
}

int put_orientations(unsigned char* r, int at, int number, int n, const int* orientations)
{
    const bool mf = catia_output_model.mainframe;
    put_subrecord_header(r, at, number, SUB_ORIENTATIONS, orientation_units(n));
    put_single_at(r, at + 8, 0.0, mf);
    put_single_at(r, at + 12, 0.0, mf);
    // Orientations are stored as floats of four bytes. With an odd n the last four bytes of the
    // sub-record are not written here.
    for (int k = 0; k < n; ++k) put_single_at(r, at + 16 + 4 * k, orientations[k], mf);
    return at + 8 * orientation_units(n);
}

int put_display(unsigned char* r, int at, int number)
{
    const bool mf = catia_output_model.mainframe;
    put_subrecord_header(r, at, number, SUB_DISPLAY, DISPLAY_UNITS);
    const int b = at + 8;
    put_be32_at(r, b, 1);
    put_display_group_catia(r, b + 4, skin(CATIA_VISU_ISOPK), skin(CATIA_VISU_ISOSHO),
                            skin(CATIA_VISU_ISOTYP));
    put_double_at(r, b + 8, skin_row().reals[CATIA_VISU_SAG], mf);
    put_double_at(r, b + 16, skin_row().reals[CATIA_VISU_STEP], mf);
    put_display_group_catia(r, b + 24, skin(CATIA_VISU_BOUNDPK), skin(CATIA_VISU_BOUNDSHO),
                            skin(CATIA_VISU_BOUNDTYP));
    put_display_group_catia(r, b + 28, skin(CATIA_VISU_EDGEPK), skin(CATIA_VISU_EDGESHO),
                            skin(CATIA_VISU_EDGETYP));
    return at + 8 * DISPLAY_UNITS;
}

int put_shading(unsigned char* r, int at, int number)
{
    const bool mf = catia_output_model.mainframe;
    put_subrecord_header(r, at, number, SUB_SHADING, SHADING_UNITS);
    put_be32_at(r, at + 8, 1);
    put_be32_at(r, at + 12, 1);
    put_double_at(r, at + 16, skin_row().reals[CATIA_VISU_HSAG], mf);
    put_double_at(r, at + 24, skin_row().reals[CATIA_VISU_HSTEP], mf);
    put_be16_at(r, at + 32, 0xFFFF);
    put_be16_at(r, at + 34, 0xFFFF);
    put_single_at(r, at + 36, SHADING_FLOAT, mf);
    put_be32_at(r, at + 40, SHADED);
    return at + 8 * SHADING_UNITS;
}

unsigned char* build_skin_data_record_catia(const Catia_Element_Ident& ident, int n,
                                            const int* orientations)
{
    // These three flags steer both the size and count below and the writing further down. A new
    // optional part needs the same condition in both places, or the record's length and its
    // contents disagree.
    const bool autoid = skin(CATIA_VISU_AUTOID) != 0;
    const bool display = skin(CATIA_VISU_BOUNDSHO) != 0 || skin(CATIA_VISU_EDGESHO) != 0 ||
                         skin(CATIA_VISU_ISOSHO) != 0;
    const bool shading = skin(CATIA_VISU_DISPMODE) != 0;
    const std::vector<unsigned char>& views = catia_pending_views.visibility;
    // Two units for the record head, one for the identifier's sub-record header plus its text,
    // then the orientations. The count starts at 2 for those two sub-records, which are present in
    // each skin.
    int units = 2 + ident.length / 8 + 1 + orientation_units(n), count = 2;
    if (autoid) units += AUTOID_UNITS, ++count;
    if (display) units += DISPLAY_UNITS, ++count;
    if (shading) units += SHADING_UNITS, ++count;
    // One header unit plus the view bytes: 16 bytes give (16 + 8) / 8 = 3 units.
    if (!views.empty()) units += static_cast<int>(views.size() + 8) / 8, ++count;
    unsigned char* r = new_solid_record_catia(units, CATIA_RECORD_FLAG_PLAIN, count);
    if (r == nullptr) return nullptr;
    int number = 1;
    // Numbers are handed out as sub-records are written, so an option that is off leaves no gap:
    // without the identifier display the orientations are number 2, with it number 3.
    int at = put_ident_subrecord_catia(r, CATIA_RECORD_HEAD_BYTES, number++, ident);
    if (autoid) at = put_autoid(r, at, number++);
    at = put_orientations(r, at, number++, n, orientations);
    if (display) at = put_display(r, at, number++);
    if (shading) at = put_shading(r, at, number++);
    if (!views.empty()) {
        put_bytes_subrecord_catia(r, at, number, CATIA_SUB_VIEWS, views.data(),
                                  static_cast<int>(views.size()));
        // The views belong to one element, so they are dropped once they are in its record. This
        // must follow the write because `views` refers to the same vector. When no record could be
        // made they stay pending.
        catia_pending_views.visibility.clear();
    }
    return r;
}

} // namespace

int write_skin_catia(int n, const int32_t* faces, const int* orientations, int32_t* skin)
{
    *skin = 0;
    // Every face's first word is read before anything is built or counted,
    // so a failed face (element 0) leaves nothing appended.
    Catia_Solid_Entry e;
    std::vector<int32_t> linked;
    // `linked` is kept beside the entry's links because the use counts are raised from it after
    // the append.
    int status = member_links_catia(faces, n, &e.links, &linked);
    if (status != CATIA_OK) return status;
    Catia_Element_Ident ident;
    status = make_element_ident_catia(CATIA_SKIN, "*SKI", &ident);
    if (status != CATIA_OK) {
        // The identifier is released on the failure path too, so whatever it holds by then does
        // not leak.
        free_element_ident_catia(&ident);
        return status;
    }
    unsigned char* r = build_skin_data_record_catia(ident, n, orientations);
    // The record no longer needs the identifier, and freeing it before the null test covers both
    // outcomes.
    free_element_ident_catia(&ident);
    if (r == nullptr) return CATIA_RECORD_NO_MEMORY;
    e.type = CATIA_SKIN_ENTRY_TYPE;
    const Catia_Display_Bytes shown = element_display_bytes_catia(false);
    e.flags = shown.flags;
    e.colour = shown.colour;
    int32_t address = 0;
    status = append_solid_element_catia(r, e, skin, &address);
    // The counts go up only after a successful append, so a skin that was not added leaves its
    // faces' counts unchanged.
    return status == CATIA_OK ? raise_use_counts_catia(linked) : status;
}
