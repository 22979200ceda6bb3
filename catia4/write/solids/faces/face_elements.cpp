/*
 * Writes a face's Data record and Index entry for each wanted copy and appends them to the T3 and
 * T5 streams. put_face_element_catia gathers what the copies share in a Face_Build, then runs
 * put_face_copy for the ordinary copy and after it for the solid one. A record is sized in
 * doublewords before it is filled, so sizing and filling must follow the same conditions. Counters
 * and the record number live in catia_output_model. The edge elements have to be in both streams
 * beforehand, because their entries are looked up and their use counts rewritten in place.
 */
#include "catia4/write/solids/faces/face_elements.h"

#include <cstdlib>
#include <cstring>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int SUB_LOOPS = 2;
constexpr int SUB_SCAN = 32;
constexpr int SUB_AUTOID = 4;
constexpr int SUB_SHADING = 177;
constexpr int SUB_DISPLAY = 173;
constexpr int SUB_BOX = 180;
// Doublewords with the 8-byte sub-record header included: the display body's 40 bytes make 5, plus
// 1 gives 6. A field that lengthens a body needs its count raised here, since the allocation is
// computed from these numbers.
constexpr int AUTOID_UNITS = 6, SHADING_UNITS = 5, DISPLAY_UNITS = 6, BOX_UNITS = 5;
constexpr int AUTOID_WORDS[4] = {1, 5, 0x6700, 0x0210};
constexpr int DISPLAY_BODY_BYTES = 40;
constexpr double DISPLAY_FLOAT = 0.7;
constexpr int SHADED_WORD = 65, UNSHADED_WORD = 129;
constexpr int SOLID_FACE_COLOUR = 127;
constexpr int FACE_THICKNESS = 2;
constexpr double BOX_MARGIN_MM = 0.02;
constexpr int ENTRY_HEAD_BYTES = 40;
constexpr int USE_COUNT = 32;

const Catia_Visu_Settings& face_row()
{
    return catia_write_settings.visu_settings_table[CATIA_VISU_STDFACE];
}
int face_option(int column)
{
    return face_row().options[column];
}

// What both copies share.
struct Face_Build {
    const Catia_Face_Element_Input* in = nullptr;
    Catia_Element_Ident ident;
    std::vector<unsigned char> loop_table; // L doublewords
    // A copy of the caller's items, so the mainframe conversion can overwrite it in place.
    std::vector<Catia_Scan_Item> scan;     // in the model's flavour
    unsigned char display[DISPLAY_BODY_BYTES] = {};
    int references = 0; // R before rounding
    bool with_scan = false;
};

// The identifier and the loop table.
int make_face_loop_table_catia(Face_Build& b)
{
    const int status = make_element_ident_catia(CATIA_FACES, "*FAC", &b.ident);
    if (status != CATIA_OK) return status;
    const int loops = b.in->loops;
    // One halfword for the count and one per loop, four to a doubleword, rounded up: 3 loops fill
    // 1 doubleword exactly, 4 loops need 5 halfwords and so 2 doublewords.
    const int units = (loops + 1 + 3) / 4;
    b.loop_table.assign(8 * static_cast<size_t>(units), 0);
    put_be16_at(b.loop_table.data(), 0, loops);
    for (int l = 0; l < loops; ++l) {
        put_be16_at(b.loop_table.data(), 2 * (l + 1), b.in->loop_edges[l]);
        b.references += b.in->loop_edges[l];
    }
    return CATIA_OK;
}

// Bytes 36 to 39 are not written and keep the zeros of the initialiser. The reals depend on the
// mainframe flag, so the model's flavour must be settled before this runs.
void build_face_display_body_catia(Face_Build& b)
{
    const bool mf = catia_output_model.mainframe;
    unsigned char* d = b.display;
    put_be32_at(d, 0, 1);
    put_be32_at(d, 4, 1);
    put_double_at(d, 8, face_row().reals[CATIA_VISU_HSAG], mf);
    put_double_at(d, 16, face_row().reals[CATIA_VISU_HSTEP], mf);
    put_be32_at(d, 24, 0xFFFFFFFFu);
    put_single_at(d, 28, DISPLAY_FLOAT, mf);
    put_be32_at(d, 32, b.in->shading ? SHADED_WORD : UNSHADED_WORD);
}

// Every scan item's fraction but the header's in the IBM form.
void convert_face_scan_mvs(std::vector<Catia_Scan_Item>& scan)
{
    // Item 0 is skipped because its bytes 4 to 7 are display flags, not a single. The conversion
    // overwrites the bits it reads, so a second pass over the same items would corrupt them.
    for (size_t i = 1; i < scan.size(); ++i)
        put_single_bits_at(scan[i].data(), 4, be32_at(scan[i].data(), 4), true);
}

bool scan_wanted(const Face_Build& b)
{
    if (b.scan.empty()) return false;
    if (!catia_write_run_environment.dont_include_sr32) return true;
    print_screen_message("DEBUG: Haven't includes type 32 face subrecord\n");
    print_debug_message("DEBUG: Haven't includes type 32 face subrecord\n");
    return false;
}

// Asked while the record is sized and again while it is filled, as is shading_wanted; if the
// options changed in between, the allocation would no longer fit.
bool autoid_wanted()
{
    return face_option(CATIA_VISU_AUTOID) != 0;
}
bool shading_wanted()
{
    return face_option(CATIA_VISU_DISPMODE) != 0 &&
           (face_option(CATIA_VISU_BOUNDSHO) != 0 || face_option(CATIA_VISU_ISOSHO) != 0);
}

// Returns the offset just past the sub-record, which is where the next one starts: 10 items at
// offset 40 take 88 bytes and give 128.
int put_scan(unsigned char* r, int at, int number, const Face_Build& b)
{
    const int c = static_cast<int>(b.scan.size());
    put_subrecord_header(r, at, number, SUB_SCAN, c + 1);
    for (int i = 0; i < c; ++i)
        std::memcpy(r + at + CATIA_SUBRECORD_HEADER_BYTES + 8 * i, b.scan[i].data(), 8);
    return at + 8 * (c + 1);
}

int put_autoid(unsigned char* r, int at, int number, const Face_Build& b)
{
    put_subrecord_header(r, at, number, SUB_AUTOID, AUTOID_UNITS);
    int p = at + CATIA_SUBRECORD_HEADER_BYTES;
    for (int w : AUTOID_WORDS) {
        put_be16_at(r, p, w);
        p += 2;
    }
    for (double c : b.in->centre) {
        put_double_at(r, p, c, catia_output_model.mainframe);
        p += 8;
    }
    return at + 8 * AUTOID_UNITS;
}

int put_shading(unsigned char* r, int at, int number)
{
    const Catia_Visu_Settings& f = face_row();
    const bool mf = catia_output_model.mainframe;
    put_subrecord_header(r, at, number, SUB_SHADING, SHADING_UNITS);
    put_be32_at(r, at + 8, 1);
    // The pick and show bits are added by multiplication, which relies on both options being 0 or
    // 1.
    r[at + 12] = static_cast<unsigned char>(1 + CATIA_FLAG_PICK * f.options[CATIA_VISU_ISOPK] +
                                            CATIA_FLAG_SHOW * f.options[CATIA_VISU_ISOSHO]);
    r[at + 14] = FACE_THICKNESS;
    r[at + 15] = static_cast<unsigned char>(16 * f.options[CATIA_VISU_ISOTYP]);
    put_double_at(r, at + 16, f.reals[CATIA_VISU_SAG], mf);
    put_double_at(r, at + 24, f.reals[CATIA_VISU_STEP], mf);
    r[at + 32] = static_cast<unsigned char>(1 + CATIA_FLAG_PICK * f.options[CATIA_VISU_BOUNDPK] +
                                            CATIA_FLAG_SHOW * f.options[CATIA_VISU_BOUNDSHO]);
    r[at + 34] = FACE_THICKNESS;
    r[at + 35] = static_cast<unsigned char>(16 * f.options[CATIA_VISU_BOUNDTYP]);
    return at + 8 * SHADING_UNITS;
}

int put_box(unsigned char* r, int at, int number, const Box3& box)
{
    // The margin is in millimetres, so it is brought to the model's unit before it widens the box.
    // The singles stay IEEE even for a mainframe model.
    const double d = BOX_MARGIN_MM / units_factor;
    put_subrecord_header(r, at, number, SUB_BOX, BOX_UNITS);
    put_be32_at(r, at + 8, 1);
    for (int a = 0; a < 3; ++a) {
        put_single_at(r, at + 16 + 8 * a, box.min[a] - d, false);
        put_single_at(r, at + 20 + 8 * a, box.max[a] + d, false);
    }
    return at + 8 * BOX_UNITS;
}

// The copy's Data record, or null (1).
unsigned char* build_face_data_record_catia(const Face_Build& b, bool solid, bool with_scan)
{
    // Each sub-record costs its body plus one header doubleword, and the 2 below is the record
    // head. A solid copy with a one-doubleword loop table and 10 scan items takes 2 + 2 + 11 + 5 =
    // 20 doublewords in 3 sub-records.
    const int loop_units = static_cast<int>(b.loop_table.size() / 8) + 1;
    const int scan_units = with_scan ? static_cast<int>(b.scan.size()) + 1 : 0;
    const std::vector<unsigned char>& views = catia_pending_views.visibility;
    int units = 2 + loop_units + scan_units, count = 1 + (with_scan ? 1 : 0);
    if (solid) {
        units += BOX_UNITS;
        count += 1;
    } else {
        units += b.ident.length / 8 + 1 + DISPLAY_UNITS;
        count += 2;
        if (autoid_wanted()) units += AUTOID_UNITS, ++count;
        if (shading_wanted()) units += SHADING_UNITS, ++count;
        if (!views.empty()) units += static_cast<int>(views.size() / 8) + 1, ++count;
    }
    // Zeroed memory is needed because the put functions leave their padding bytes unwritten.
    auto* r = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(units), 8));
    if (r == nullptr) return nullptr;
    Catia_Output_Model& m = catia_output_model;
    // The head carries the T5 counter, the same value put_face_copy lists as this copy's address,
    // so no other entry may be appended to T5 in between. The record number is used up even if a
    // later step fails.
    put_record_head(r, m.t5_counter, units, CATIA_RECORD_FLAG_PLAIN, count, m.record_number++);
    int at = CATIA_RECORD_HEAD_BYTES, number = 1;
    if (!solid) at = put_ident_subrecord_catia(r, at, number++, b.ident);
    at = put_bytes_subrecord_catia(r, at, number++, SUB_LOOPS, b.loop_table.data(),
                                   static_cast<int>(b.loop_table.size()));
    if (solid) at = put_box(r, at, number++, b.in->box);
    if (with_scan) at = put_scan(r, at, number++, b);
    if (solid) return r;
    if (autoid_wanted()) at = put_autoid(r, at, number++, b);
    if (shading_wanted()) at = put_shading(r, at, number++);
    at = put_bytes_subrecord_catia(r, at, number++, SUB_DISPLAY, b.display, DISPLAY_BODY_BYTES);
    if (!views.empty())
        put_bytes_subrecord_catia(r, at, number, CATIA_SUB_VIEWS, views.data(),
                                  static_cast<int>(views.size()));
    return r;
}

// The Index addresses of the referenced edges, their use counts raised.
int reference_edges(const int32_t* edges, int count, std::vector<uint32_t>* addresses)
{
    FILE* t3 = catia_stream(CATIA_T3);
    FILE* t5 = catia_stream(CATIA_T5);
    // Two steps per edge: the first word of its T3 record gives the address of its T5 entry, then
    // the word at byte 32 there is read, raised and written back. An edge referenced twice is
    // counted twice. After a failure the counts raised so far stay raised.
    for (int j = 0; j < count; ++j) {
        uint32_t address = 0, use = 0;
        if (read_host_word_catia(t3, catia_stream_path(CATIA_T3), catia_word_address(edges[j], 0),
                                 &address) != 0)
            return CATIA_FACE_EDGE_ENTRY_UNREAD;
        addresses->push_back(address);
        const int64_t word = catia_word_address(static_cast<int32_t>(address), USE_COUNT);
        if (read_host_word_catia(t5, catia_stream_path(CATIA_T5), word, &use) != 0)
            return CATIA_FACE_EDGE_COUNT_UNREAD;
        if (write_host_word_catia(t5, catia_stream_path(CATIA_T5), word, use + 1) != 0)
            return CATIA_FACE_EDGE_COUNT_UNWRITTEN;
    }
    return CATIA_OK;
}

int build_face_index_entry_catia(const Face_Build& b, bool solid, int record_bytes,
                                 unsigned char** entry)
{
    const int count = b.references;
    const int32_t* edges = b.in->edges + (solid ? count : 0);
    std::vector<uint32_t> addresses;
    const int status = reference_edges(edges, count, &addresses);
    if (status != CATIA_OK) return status;
    const Catia_Output_Model& m = catia_output_model;
    // An even number of 4-byte addresses ends the entry on a doubleword: 5 references round to 6,
    // so 40 + 24 = 64 bytes or 8 units, while extra_count keeps the 5.
    const int rounded = count + count % 2;
    Catia_Entry_Frame frame;
    frame.units = (ENTRY_HEAD_BYTES + 4 * rounded) / 8;
    frame.type = CATIA_FACE_ENTRY_TYPE;
    frame.subtype = solid ? 0 : 1;
    frame.layer = m.current_layer;
    // When solid copies are written too, the ordinary copy gets the show flag whatever the model's
    // current setting is; the solid copy follows that setting.
    const int show = !solid && solid_writing_mode_catia() > 0 ? 1 : m.current_show;
    frame.flags = CATIA_FLAG_BASE + CATIA_FLAG_PICK * m.current_pick + CATIA_FLAG_SHOW * show;
    if (solid) {
        frame.colour_byte = SOLID_FACE_COLOUR;
    } else if (m.current_colour > 0) {
        // Model colours count from 1 and the entry's byte from 0, so colour 1 is stored as 0 and
        // the flag tells it from no colour.
        frame.flags |= CATIA_FLAG_COLOUR;
        frame.colour_byte = m.current_colour - 1;
    }
    frame.thickness_code = FACE_THICKNESS;
    frame.extra_count = count;
    frame.extras = addresses.data();
    *entry = new_index_entry_catia(frame, record_bytes);
    return *entry == nullptr ? CATIA_ENTRY_NO_MEMORY : CATIA_OK;
}

// One copy built and appended; its element number in *element.
int put_face_copy(const Face_Build& b, bool solid, int32_t* element)
{
    const bool with_scan = b.with_scan && scan_wanted(b);
    unsigned char* record = build_face_data_record_catia(b, solid, with_scan);
    if (record == nullptr) return CATIA_RECORD_NO_MEMORY;
    unsigned char* entry = nullptr;
    // The record's length is read back from the doubleword count in its head. This call already
    // raises the edges' use counts, before either append is tried.
    int status =
        build_face_index_entry_catia(b, solid, 8 * static_cast<int>(be32_at(record, 4)), &entry);
    // Both counters are read before the appends, while they still give the places this record and
    // entry will take.
    const int32_t number = catia_output_model.t3_counter;
    const int32_t address = catia_output_model.t5_counter;
    if (status == CATIA_OK) status = put_long_record_catia(catia_stream(CATIA_T3), record);
    if (status == CATIA_OK) status = put_short_record_catia(catia_stream(CATIA_T5), entry);
    if (status == CATIA_OK)
        status = add_element_address_catia(solid ? CATIA_LIST_SOLIDE : CATIA_LIST_SET, address);
    if (status == CATIA_OK) *element = number;
    std::free(record);
    std::free(entry);
    return status;
}

} // namespace

// A failure in the ordinary copy stops the solid one. A failure in the solid copy leaves
// element[0] set, because the ordinary copy is already in the streams.
int put_face_element_catia(const Catia_Face_Element_Input& in, int32_t element[2])
{
    element[0] = element[1] = 0;
    if (in.loops <= 0 || in.loop_edges == nullptr || in.loop_edges[0] <= 0)
        return CATIA_FACE_NO_EDGES;
    Face_Build b;
    b.in = &in;
    int status = make_face_loop_table_catia(b);
    if (status == CATIA_OK) {
        if (in.scan != nullptr) b.scan = *in.scan;
        b.with_scan = !b.scan.empty();
        build_face_display_body_catia(b);
        if (catia_output_model.mainframe) convert_face_scan_mvs(b.scan);
        if (ordinary_copy_wanted_catia()) status = put_face_copy(b, false, &element[0]);
        if (status == CATIA_OK && solid_writing_mode_catia() > 0)
            status = put_face_copy(b, true, &element[1]);
    }
    free_element_ident_catia(&b.ident);
    return status;
}
