/*
 * Views are written as pairs of a data record for T3 and an index entry for T5, built in memory
 * from the counters of the shared catia_output_model and then appended together. Creating a view
 * runs in a fixed order: view element, axis element on the same plane, switch of the current view,
 * registration, plane table entry. The order matters because the new plane number comes from the
 * views registered so far and the identifier from the view counter. Modifying a view builds
 * nothing and overwrites single words of a record already in T3.
 */
#include "catia4/write/drafting/view_elements.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catia4/write/drafting/current_view.h"
#include "catia4/write/drafting/draft_element.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "maths/vecmath.h"
#include "runtime/byte_order.h"

namespace {

// Stays in force after use: making an identifier does not reset it, so each further view takes the
// same name until clear_pending_view_name_catia is called.
std::string pending_view_name;
bool pending_view_set = false;

constexpr double BOX_GIVEN = 1e-5;
constexpr double SCALE_GIVEN = 1e-5;
// Record head 16, identifier header 8, parameter sub-record 64 and layer sub-record 40 bytes; the
// identifier text comes on top.
constexpr int VIEW_FIXED_BYTES = 128;
// Record head 16, six doubles behind a header 56, link sub-record 16 bytes.
constexpr int VIEW_AXIS_BYTES = 88;
// Eight bytes that begin with the plane number, then nine doubles of the frame. Lengths in the
// record are counted in doublewords, hence the 10 units.
constexpr int PLANE_ENTRY_BYTES = 80;
constexpr int PLANE_ENTRY_UNITS = PLANE_ENTRY_BYTES / 8;
constexpr int SHORT_IDENT_COUNTER = 10000;
// View Index entry constants.
constexpr int VIEW_ENTRY_UNITS = 6;
constexpr int VIEW_ENTRY_LAYER = 1;
constexpr int VIEW_ENTRY_FLAGS = 69;
constexpr int VIEW_ENTRY_THICKNESS = 130;
constexpr int VIEW_ENTRY_STYLE = 32;
constexpr uint32_t VIEW_EXTRA_POINTER = (20480u << 16) | 11u;
// View axis entry flags: shown (103) or hidden but pickable (35).
constexpr int AXIS_SHOWN_FLAGS = 103;
constexpr int AXIS_HIDDEN_FLAGS = 35;
constexpr int AXIS_LINK_FIRST = 14;
constexpr int AXIS_LINK_SECOND = 28;
constexpr int STAMP_FAILED = -3;

unsigned char* new_record(int bytes)
{
    return static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(bytes), 1));
}

bool mainframe()
{
    return catia_output_model.mainframe;
}

// A 4-byte real as a stream word.
uint32_t single_word(double value)
{
    unsigned char bytes[4];
    put_single_at(bytes, 0, value, mainframe());
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// The position of the plane table in the held master record, found once.
int plane_table_position()
{
    Catia_Output_Model& m = catia_output_model;
    if (m.master_work_space == nullptr) return -1;
    if (m.view_list_position <= 0) {
        const int at =
            walk_subrecords(m.master_work_space, m.master_work_space_bytes, -1, [&](int s, int) {
                return subrecord_type_at(m.master_work_space, s) == CATIA_SUB_PLANE_TABLE;
            });
        m.view_list_position = at > 0 ? at : 0;
    }
    return m.view_list_position > 0 ? m.view_list_position : -1;
}

// Gives 0 when no view is registered, so the first new plane is 1, the lowest number the plane
// table accepts.
int largest_plane()
{
    const Catia_Output_Model& m = catia_output_model;
    int largest = 0;
    for (int i = 0; i < m.view_pairs; ++i)
        if (m.view_table[i].view_number > largest) largest = m.view_table[i].view_number;
    return largest;
}

// Any show value other than 1 gives a hidden view. The box is a square around the origin: a model
// dimension of 1000 gives -10000 to 10000 in both directions.
void new_view_parameters(const int* show, const double axis[CATIA_VIEW_AXIS_VALUES],
                         Catia_View_Parameters* p)
{
    const double ten_m = 10.0 * catia_output_model.model_dimension;
    p->show = *show == 1 ? CATIA_VIEW_SHOWN : 0;
    // r2 = |u|, r3 = v.û, r4 = u.v̂, r5 = |v|, r8 the scale, r10..r13 the box.
    const double r[CATIA_VIEW_PARAMETERS] = {0, axis[0], axis[2], axis[1], axis[3], 0,    0,
                                             1, 0,       -ten_m,  ten_m,   -ten_m,  ten_m};
    std::memcpy(p->r, r, sizeof r);
}

// The identifier, view record and view entry with a new plane, appended.
int append_new_view(const Catia_View_Parameters& p, int* plane, int32_t* view)
{
    int length = 0;
    char ident[CATIA_PENDING_NAME_BYTES + 1] = {};
    // The identifier must be made before the data record, because building that record raises the
    // view counter the identifier is numbered from.
    if (make_view_ident_catia(&length, ident) != 0) return CATIA_DRAFTING_RECORD_FAILED;
    unsigned char *record = nullptr, *entry = nullptr;
    int bytes = 0;
    if (build_view_data_record_catia(length, ident, p, &record, &bytes) != 0) {
        std::free(record);
        return CATIA_DRAFTING_RECORD_FAILED;
    }
    *plane = 0;
    // Request 0 asks for a new plane and leaves the view unregistered; create_view_catia registers
    // it after the axis element is written. A failure here can come after the entry was allocated,
    // so both buffers are freed.
    if (build_view_index_entry_catia(bytes, plane, view, &entry) != 0) {
        std::free(record);
        std::free(entry);
        return CATIA_DRAFTING_RECORD_FAILED;
    }
    return append_drafting_element_catia(record, entry);
}

int append_view_axis(const double axis[CATIA_VIEW_AXIS_VALUES], int plane, int32_t* element)
{
    unsigned char *record = nullptr, *entry = nullptr;
    int bytes = 0;
    // The data record has to be built first, since it sets the byte count that the index entry
    // takes.
    if (build_view_axis_data_record_catia(axis, &record, &bytes) != 0 ||
        build_view_axis_index_entry_catia(plane, bytes, element, &entry) != 0) {
        std::free(record);
        std::free(entry);
        return CATIA_DRAFTING_RECORD_FAILED;
    }
    return append_drafting_element_catia(record, entry);
}

} // namespace

void set_pending_view_name_catia(const char* name)
{
    pending_view_name = name != nullptr ? name : "";
    pending_view_set = true;
}

void clear_pending_view_name_catia()
{
    pending_view_name.clear();
    pending_view_set = false;
}

// Takes ownership of both buffers whatever the result, so callers must not touch them afterwards.
// If the T3 append fails, nothing is written to T5; if the T5 append fails, the T3 record is not
// taken back.
int append_drafting_element_catia(unsigned char* record, unsigned char* entry)
{
    int status = CATIA_DRAFTING_OK;
    if (record == nullptr || entry == nullptr ||
        put_long_record_catia(catia_stream(CATIA_T3), record) != 0 ||
        put_short_record_catia(catia_stream(CATIA_T5), entry) != 0)
        status = CATIA_DRAFTING_RECORD_FAILED;
    std::free(record);
    std::free(entry);
    return status;
}

int make_view_ident_catia(int* length, char* text)
{
    // A null name also sets the flag, so the counter identifier is then not used.
    if (pending_view_set) {
        const int n = static_cast<int>(
            std::min<size_t>(pending_view_name.size(), static_cast<size_t>(CATIA_VIEW_IDENT_MAX)));
        *length = (n + 7) / 8 * 8;
        std::memset(text, ' ', static_cast<size_t>(*length));
        std::memcpy(text, pending_view_name.data(), static_cast<size_t>(n));
        text[*length] = '\0';
        return 0;
    }
    const int counter = catia_output_model.kind_counters[CATIA_VIEWS];
    *length = counter < SHORT_IDENT_COUNTER ? 8 : 16;
    if (make_ident_catia("*VU ", counter + 1, text, *length) != 0) return -2;
    return 0;
}

int view_plane_frame_catia(const double origin[3], const double u[3], const double v[3],
                           double axis[CATIA_VIEW_AXIS_VALUES],
                           double frame[CATIA_PLANE_FRAME_VALUES])
{
    const Vec3 o{origin[0], origin[1], origin[2]}, uu{u[0], u[1], u[2]}, vv{v[0], v[1], v[2]};
    Vec3 uh = uu, vh = vv;
    vec_normalise(&uh);
    vec_normalise(&vh);
    for (int i = 0; i < 3; ++i) {
        frame[3 * i] = o[i];
        frame[3 * i + 1] = uh[i];
        frame[3 * i + 2] = vh[i];
    }
    // The products use u and v at full length. With u = (2,0,0), v = (3,4,0) and o = (5,7,0), v̂
    // is (0.6,0.8,0) and the six values are 2, 1.2, 3, 5, 10, 43. The view record stores the
    // middle pair swapped, so r2..r5 become 2, 3, 1.2, 5.
    vec_dot(uu, uh, &axis[0]);
    vec_dot(uu, vh, &axis[1]);
    vec_dot(vv, uh, &axis[2]);
    vec_dot(vv, vh, &axis[3]);
    vec_dot(uu, o, &axis[4]);
    vec_dot(vv, o, &axis[5]);
    return 0;
}

int build_view_data_record_catia(int ident_length, const char* ident,
                                 const Catia_View_Parameters& p, unsigned char** record, int* bytes)
{
    Catia_Output_Model& m = catia_output_model;
    const int a = ident_length / 8;
    *bytes = 8 * a + VIEW_FIXED_BYTES;
    unsigned char* r = *record = new_record(*bytes);
    if (r == nullptr) return -1;
    // Must precede the record head, whose last argument moves the record number on.
    m.last_view_number = m.record_number;
    put_record_head(r, m.t5_counter, a + 16, CATIA_RECORD_FLAG_PLAIN, 3, m.record_number++);
    put_subrecord_header(r, 16, 1, CATIA_SUB_IDENT, a + 1);
    put_text_at(r, 24, ident, 8 * a, mainframe());
    // Start of the parameter sub-record: 32 for an 8-byte identifier, which puts r1 at byte 44 and
    // r6 at byte 64. modify_view_catia finds r6 from the same layout, so a change here must be
    // made there too.
    const int b = 24 + 8 * a;
    put_subrecord_header(r, b, 2, CATIA_SUB_VIEW_PARAMETERS, 8);
    put_be16_at(r, b + 8, p.show);
    for (int i = 0; i < CATIA_VIEW_PARAMETERS; ++i)
        put_single_at(r, b + 12 + 4 * i, p.r[i], mainframe());
    put_subrecord_header(r, b + 64, 3, CATIA_SUB_VIEW_LAYERS, 5);
    std::memset(r + b + 72, 0xFF, 32);
    // Moves the numbering on, so the next identifier made from the counter differs from this one.
    ++m.kind_counters[CATIA_VIEWS];
    return 0;
}

int build_view_index_entry_catia(int record_bytes, int* plane_request, int32_t* view,
                                 unsigned char** entry)
{
    Catia_Output_Model& m = catia_output_model;
    Catia_Entry_Frame f;
    f.units = VIEW_ENTRY_UNITS;
    f.type = CATIA_TYPE_VIEW;
    f.layer = VIEW_ENTRY_LAYER;
    f.flags = VIEW_ENTRY_FLAGS;
    f.thickness_code = VIEW_ENTRY_THICKNESS;
    f.style_code = VIEW_ENTRY_STYLE;
    f.extra_count = 1;
    f.extras = &VIEW_EXTRA_POINTER;
    // Must be taken before the request is overwritten with the plane number chosen, as the subtype
    // and the registration below still depend on it.
    const bool current = *plane_request != 0;
    if (!current)
        *plane_request = largest_plane() + 1;
    else if (*plane_request < 0)
        *plane_request = m.view_pairs > 0 ? m.view_table[0].view_number : 1;
    f.number = *plane_request;
    f.subtype = current ? CATIA_SUBTYPE_VIEW_CURRENT : CATIA_SUBTYPE_VIEW_NEW_PLANE;
    *entry = new_index_entry_catia(f, record_bytes);
    if (*entry == nullptr) return -1;
    *view = m.t3_counter;
    if (current) {
        if (add_view_pair_catia(m.t3_counter, f.number) != 0) return CATIA_APPEND_FAILED;
        m.current_view_element = m.t3_counter;
        m.current_view_number = f.number;
        m.current_view_entry = m.t5_counter;
    }
    const int status = add_element_address_catia(CATIA_LIST_DRAFTS, m.t5_counter);
    if (status != 0) return status;
    return stamp_latest_draft_catia(latest_draft_catia()) == 0 ? 0 : STAMP_FAILED;
}

int build_view_axis_data_record_catia(const double axis[CATIA_VIEW_AXIS_VALUES],
                                      unsigned char** record, int* bytes)
{
    Catia_Output_Model& m = catia_output_model;
    *bytes = VIEW_AXIS_BYTES;
    unsigned char* r = *record = new_record(*bytes);
    if (r == nullptr) return -1;
    put_record_head(r, m.t5_counter, VIEW_AXIS_BYTES / 8, CATIA_RECORD_FLAG_PLAIN, 2,
                    m.record_number++);
    put_subrecord_header(r, 16, 1, CATIA_SUB_VALUES, 7);
    for (int i = 0; i < CATIA_VIEW_AXIS_VALUES; ++i)
        put_double_at(r, 24 + 8 * i, axis[i], mainframe());
    put_subrecord_header(r, 72, 2, CATIA_SUB_AXIS_LINK, 2);
    put_be16_at(r, 80, AXIS_LINK_FIRST);
    put_be16_at(r, 82, AXIS_LINK_SECOND);
    return 0;
}

int build_view_axis_index_entry_catia(int plane, int record_bytes, int32_t* axis,
                                      unsigned char** entry)
{
    static const char* const axis_prefixes[2] = {"DAX", "*AXD"};
    Catia_Entry_Frame f;
    f.type = CATIA_TYPE_VIEW_AXIS;
    f.subtype = CATIA_SUBTYPE_VIEW_AXIS;
    // The same plane number as in the view's entry ties the axis to its view.
    f.number = plane;
    f.layer = VIEW_ENTRY_LAYER;
    f.flags = catia_noshow_value(axis_prefixes, 2) == CATIA_NOSHOW_OFF ? AXIS_HIDDEN_FLAGS
                                                                       : AXIS_SHOWN_FLAGS;
    *entry = new_index_entry_catia(f, record_bytes);
    if (*entry == nullptr) return -1;
    *axis = catia_output_model.t3_counter;
    // The axis goes into the master work space list, whereas the view itself goes into the drafts
    // list.
    return add_element_address_catia(CATIA_LIST_MASTER_WORK_SPACE, catia_output_model.t5_counter);
}

int add_master_plane_entry_catia(int plane, const double frame[CATIA_PLANE_FRAME_VALUES])
{
    Catia_Output_Model& m = catia_output_model;
    const int table = plane_table_position();
    if (table < 0 || plane < 1) return -1;
    const int old_bytes = m.master_work_space_bytes;
    // Room for one more entry is taken before it is known whether the slot exists; when it is
    // merely overwritten, the recorded size stays as it was. If memory runs out, the old record
    // remains in place.
    void* grown =
        catia_realloc(m.master_work_space, static_cast<size_t>(old_bytes) + PLANE_ENTRY_BYTES);
    if (grown == nullptr) return -1;
    unsigned char* r = m.master_work_space = static_cast<unsigned char*>(grown);
    const int table_bytes = static_cast<int>(subrecord_bytes_at(r, table));
    // Planes count from 1: plane 3 starts 160 bytes after the table's header. The 64-bit product
    // keeps a large plane number from overflowing before the bounds test.
    int64_t slot = table + CATIA_SUBRECORD_HEADER_BYTES + int64_t(PLANE_ENTRY_BYTES) * (plane - 1);
    if (slot + PLANE_ENTRY_BYTES > table + table_bytes) {
        // Appended at the table's end: what follows the table moves up.
        slot = table + table_bytes;
        std::memmove(r + slot + PLANE_ENTRY_BYTES, r + slot, static_cast<size_t>(old_bytes - slot));
        // Both the record's and the table's length must grow by the 10 units, or a walk over the
        // sub-records would lose its place after the table.
        put_be32_at(r, 4, be32_at(r, 4) + PLANE_ENTRY_UNITS);
        put_be32_at(r, table + 4, be32_at(r, table + 4) + PLANE_ENTRY_UNITS);
        m.master_work_space_bytes = old_bytes + PLANE_ENTRY_BYTES;
    }
    const int at = static_cast<int>(slot);
    // The slot still holds the old entry or bytes of what followed the table, so the part around
    // the plane halfword is cleared.
    std::memset(r + at, 0, 8);
    put_be16_at(r, at, plane);
    for (int i = 0; i < CATIA_PLANE_FRAME_VALUES; ++i)
        put_double_at(r, at + 8 + 8 * i, frame[i], mainframe());
    return 0;
}

int read_master_plane_entry_catia(int plane, double frame[CATIA_PLANE_FRAME_VALUES])
{
    const Catia_Output_Model& m = catia_output_model;
    const int table = plane_table_position();
    if (table < 0 || plane < 1) return -1;
    const unsigned char* r = m.master_work_space;
    const int64_t slot =
        table + CATIA_SUBRECORD_HEADER_BYTES + int64_t(PLANE_ENTRY_BYTES) * (plane - 1);
    // The slot must lie wholly inside the table, otherwise the bytes of the next sub-record would
    // be read as a frame.
    if (slot + PLANE_ENTRY_BYTES > table + subrecord_bytes_at(r, table)) return -1;
    for (int i = 0; i < CATIA_PLANE_FRAME_VALUES; ++i) {
        const unsigned char* field = r + slot + 8 + 8 * i;
        frame[i] = mainframe() ? ibm_to_ieee_double(field) : read_be_double(field);
    }
    return 0;
}

void create_view_catia(const double origin[3], const double u[3], const double v[3],
                       const int* show, int* plane, int32_t* view, int32_t* axis, int* status)
{
    double axis_values[CATIA_VIEW_AXIS_VALUES], frame[CATIA_PLANE_FRAME_VALUES];
    view_plane_frame_catia(origin, u, v, axis_values, frame);
    Catia_View_Parameters p;
    new_view_parameters(show, axis_values, &p);
    *status = append_new_view(p, plane, view);
    // Later steps need the plane and element set by the earlier ones, so the first failure ends
    // the work. Elements already appended stay in the streams.
    if (*status != 0) return;
    *status = append_view_axis(axis_values, *plane, axis);
    if (*status != 0) return;
    Catia_Output_Model& m = catia_output_model;
    int32_t entry = 0;
    // Needs the previous current view, so the model's current view fields are replaced only after
    // this call. It also supplies the entry address stored below.
    if (switch_current_view_catia(m.current_view_element, *view, &entry) != 0 ||
        add_view_pair_catia(*view, *plane) != 0) {
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    m.current_view_element = *view;
    m.current_view_number = *plane;
    m.current_view_entry = entry;
    if (add_master_plane_entry_catia(*plane, frame) != 0) *status = CATIA_DRAFTING_RECORD_FAILED;
}

// The two angles and the show value are accepted but not written. Each word is written on its own,
// so a failure part way leaves the earlier ones changed.
void modify_view_catia(const int32_t* view, const double* scale, double, double,
                       const double translation[2], const double box[4], int, int* status)
{
    *status = CATIA_DRAFTING_OK;
    bool box_given = false;
    // An all-zero box counts as not given and leaves r10..r13 as they are.
    for (int i = 0; i < 4; ++i) box_given = box_given || box[i] > BOX_GIVEN;
    FILE* t3 = catia_stream(CATIA_T3);
    const char* path = catia_stream_path(CATIA_T3);
    const int64_t d = *view;
    uint32_t length = 0;
    // Byte 20 holds the length of the identifier sub-record in doublewords, header included. It
    // varies with the name, and so does the place of the parameters behind it.
    if (read_host_word_catia(t3, path, catia_word_address(d, 20), &length) != 0) {
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    // Word address of r6. An 8-byte identifier gives length 2 and so 2d + 15; each further
    // doubleword of name moves it by two words.
    const int64_t r6 = 2 * d + 2 * int64_t(length) + 11;
    struct Word {
        int64_t at;
        double value;
    } words[7];
    int n = 0;
    words[n++] = {r6, translation[0]};
    words[n++] = {r6 + 1, translation[1]};
    if (*scale > SCALE_GIVEN) words[n++] = {r6 + 2, *scale};
    if (box_given) {
        // r10..r13: min x, max x, min y, max y.
        const double ordered[4] = {box[0], box[1], box[3], box[2]};
        // r9 lies between the scale and the box and is left alone, hence the offset of 4.
        for (int i = 0; i < 4; ++i) words[n++] = {r6 + 4 + i, ordered[i]};
    }
    for (int i = 0; i < n; ++i)
        if (write_word_catia(t3, path, words[i].at, single_word(words[i].value)) != 0) {
            *status = CATIA_DRAFTING_RECORD_FAILED;
            return;
        }
}

void read_view_description_stub(int32_t, double values[CATIA_VIEW_PARAMETERS], int* status)
{
    for (int i = 0; i < CATIA_VIEW_PARAMETERS; ++i) values[i] = 0.0;
    *status = 0;
}
