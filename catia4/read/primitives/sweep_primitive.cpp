// The sweep primitive.
#include "catia4/read/primitives/sweep_primitive.h"

#include <cstdlib>
#include <cstring>

#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/planes_axes.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/primitives/primitive_contours.h"
#include "catia4/read/primitives/primitive_support.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/contour_data.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/records/local_solids.h"
#include "catia4/read/records/primitive_planes.h"
#include "catia4/read/records/solid_record_codes.h"
#include "gco/store/contours.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/surface_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/stack_store.h"

namespace {

// Byte offsets in the sub-record. get_sweep_data_v4 reads each one as a big-endian 16-bit integer,
// and together they give the plane code, the closing flag and the counts that split up the entry's
// pointer list.
enum Sweep_Field {
    SWEEP_IPLAN = 24,
    SWEEP_SKIPPED = 26,
    SWEEP_SPINE = 30,
    SWEEP_SPINE_CLOSED = 40
};
// The profile count is the last field, two bytes at 42, so the sub-record has to be at least 44
// bytes long.
constexpr int SWEEP_PROFILE = 42, SWEEP_BYTES = 44;
// Pointer numbers start at 1. The curve pointers begin at 3, and the count at SWEEP_SKIPPED says
// how many of them come before the spine.
enum Sweep_Pointer { POINTER_REFERENCE = 1, POINTER_AXIS = 2, POINTER_FIRST_CURVE = 3 };
constexpr int END_FACE_REFERENCE = 13;
constexpr int IDENT_BUFFER = 80;
// Bounds the buffer of reference_values: 4096 values of 8 bytes are 32768 bytes.
constexpr int MAX_REFERENCE_VALUES = 4096;

bool feature_debug()
{
    return debug_level == PRIMITIVE_FEATURE_DEBUG;
}

// The element an extra pointer of the entry names; 0 when none.
int pointed_element(int entry, int b)
{
    // entry is a byte offset, while the id is looked up by word, hence the division: a pointer of
    // 400 reads word 100.
    const int e = get_index_extra_pointer_v4(entry, b);
    uint32_t n = 0;
    return e > 0 && entry_catia_id_v4(e / 4, &n) ? static_cast<int>(n) : 0;
}

// Stacks filled here hold plain ints, which take_stack reads back one int at a time.
void push(int* stack, int id)
{
    stack_push(static_cast<int>(sizeof id), stack, &id);
}

// The end face's edge curves on the profile stack.
void profile_from_end_face(int model, int entry, Sweep_Data_V4* data)
{
    // Goes from the primitive's entry to the picked face, from the face's pointers to its edges,
    // and from each edge to its curve. The curves are pushed in pointer order. Nothing is reported
    // when a step fails; the profile stack just receives fewer curves or none.
    int number = 0, status = 0;
    int* picks = get_pick_elements_v4(END_FACE_REFERENCE, 1, entry, &number, &status);
    // Only the first pick is used. It is copied out before the array is freed, and a null or empty
    // array gives face 0, which leaves the loop below with no edges.
    const int face = picks && number > 0 && status == V4_OK ? picks[0] : 0;
    std::free(picks);
    const int w = face > 0 ? element_entry_word_v4(face) : -1;
    const int edges = w >= 0 ? get_index_pointer_count_v4(w * 4) : 0;
    for (int b = 1; b <= edges; ++b) {
        int edge = pointed_element(w * 4, b), curve = 0, kind = 0, ier = 0;
        if (edge <= 0) continue;
        // An edge whose curve cannot be found is passed over, and the others are still pushed.
        cirmnp(&edge, &curve, &kind, &ier);
        if (ier == V4_OK && curve > 0) push(&data->jprof, curve);
    }
    (void)model;
}

} // namespace

// Fills the plain fields first and the two curve stacks last. The caller owns the stacks and has
// to delete them whatever the status.
void get_sweep_data_v4(int model, int primitive, Sweep_Data_V4* data, int* status)
{
    *data = Sweep_Data_V4{};
    int length = 0;
    unsigned char* s =
        valid_catia_id_v4(primitive)
            ? get_subrecord_v4((primitive - 1) * 8, V4_SUB_CHARACTERISTICS, 1, &length, status)
            : nullptr;
    if (!s) {
        // A missing sub-record can come with a good status, so it is turned into an error here; an
        // error already set is kept.
        if (*status == V4_OK) *status = V4_BROKEN_LINK;
        return;
    }
    // Tested before any field is read. The buffer belongs to this function, so each way out from
    // here on frees it.
    if (length < SWEEP_BYTES) {
        std::free(s);
        *status = V4_INVALID_VALUES;
        return;
    }
    const int entry = element_entry_word_v4(primitive) * 4;
    data->jref = pointed_element(entry, POINTER_REFERENCE);
    data->jaxis = pointed_element(entry, POINTER_AXIS);
    data->iplan = be_int16_v4(s + SWEEP_IPLAN);
    const int k = be_int16_v4(s + SWEEP_SKIPPED), spine = be_int16_v4(s + SWEEP_SPINE);
    data->spine_closed = be_int16_v4(s + SWEEP_SPINE_CLOSED);
    const int profile = be_int16_v4(s + SWEEP_PROFILE);
    std::free(s);
    *status = V4_OK;
    // With this setting the profile comes from the edges of the end face, and the curve counts
    // just read are not used.
    if (catia4_driver_environment.end_face_for_sweep) {
        profile_from_end_face(model, entry, data);
        return;
    }
    // The list holds two fixed pointers, then k skipped ones, the spine and the profile. With k =
    // 1, two spine and four profile curves it needs 9 pointers: the spine takes 4 and 5, the
    // profile 6 to 9. Negative counts or a list that is too short leave both stacks unfilled, with
    // status V4_OK.
    if (k < 0 || spine < 0 || profile < 0 ||
        get_index_pointer_count_v4(entry) < profile + k + spine + 2)
        return;
    for (int i = 0; i < spine; ++i)
        push(&data->jspin, pointed_element(entry, k + POINTER_FIRST_CURVE + i));
    for (int i = 0; i < profile; ++i)
        push(&data->jprof, pointed_element(entry, k + POINTER_FIRST_CURVE + spine + i));
}

// Carries the curves in place, all by traspa and then all by trasfc, so an id listed twice would
// be moved twice. A failure part way leaves some curves already moved. The frame is built from
// plane and carried by trasfc alone; with an empty list it is still computed.
int transform_sweep_curves(GCO_Block* block, const std::vector<int>& curves, const double plane[9],
                           const Transform4x3& traspa, const Transform4x3& trasfc, double frame[12])
{
    for (int id : curves)
        if (carry_entity_v4(&block->gco_data[id], traspa) != 0) return -1;
    for (int id : curves)
        if (carry_entity_v4(&block->gco_data[id], trasfc) != 0) return -1;
    double own[12];
    if (plane_frame_from_block(plane, own) != 0) return -1;
    return transform_plane_frame(trasfc, own, frame);
}

namespace {

// The texts of the reference plane's and the axis system's reads.
struct Reference_Texts {
    // Formats for shared calls, so both sets need the same arguments in the same order: status and
    // element for type, ident, size and values; a name and two ints for trace; the element alone
    // for parent and primitive.
    const char* type;
    const char* ident;
    const char* trace;
    const char* size;
    const char* values;
    const char* parent;
    const char* primitive;
};
// Filled by position: two texts exchanged here would still compile but would be printed with the
// wrong arguments.
const Reference_Texts plane_texts = {
    "ERROR  %d getting type for reference element %d\n",
    "ERROR  %d - getting reference plane %d ident\n",
    "<FEAT> : sweep data : reference element name = %s type = %d %d \n",
    "ERROR  : %d getting description block size for reference plane %d\n",
    "ERROR  : %d getting description block for reference plane %d\n",
    "ERROR : applying parent transform to plane %d\n",
    "ERROR : applying primitive transform to plane %d\n"};
// Follows the same field order as plane_texts, with the axis wording.
const Reference_Texts axis_texts = {"ERROR  %d getting type for sweep axis %d\n",
                                    "ERROR  %d - getting sweep axis %d ident\n",
                                    "<FEAT> : sweep data : axis element name = %s type = %d %d \n",
                                    "ERROR  : %d getting description block size for axis %d\n",
                                    "ERROR  : %d getting description block for axis %d\n",
                                    "ERROR : applying parent transform to axis %d\n",
                                    "ERROR : applying primitive transform to axis %d\n"};

// The values of a reference element; their count, or -1 (status set).
int reference_values(int model, int n, const Reference_Texts& t, std::vector<unsigned char>* values,
                     int* status)
{
    // Asks for the type, the identifier and the size, then reads the values as raw bytes. The type
    // is only traced: whether the values make a plane or an axis system is left to the caller's
    // conversion. A count of 0 is a valid result, so callers test for a negative one.
    int ptype = 0, stype = 0, reserved = 0;
    cirtps(&model, &n, &ptype, &stype, &reserved, status);
    if (*status != V4_OK) {
        print_error_message(t.type, *status, n);
        return -1;
    }
    char ident[IDENT_BUFFER + 1] = "";
    int length = 0, ier = 0;
    // A failure here is reported under its own ier and does not end the read, because the
    // identifier only serves the trace.
    get_ident_raw_v4(&model, &n, &length, ident, IDENT_BUFFER, &ier);
    if (ier != V4_OK) print_error_message(t.ident, ier, n);
    ident[length > 0 && length <= IDENT_BUFFER ? length : 0] = 0;
    if (feature_debug()) print_debug_message(t.trace, ident, ptype, stype);
    int lmat = 0;
    cirsiz(&model, &n, &lmat, status);
    if (*status != V4_OK) {
        print_error_message(t.size, *status, n);
        return -1;
    }
    // The size is the file's: a reference element of more values is no plane or axis system.
    if (lmat > MAX_REFERENCE_VALUES) {
        *status = V4_INVALID_VALUES;
        print_error_message(t.values, *status, n);
        return -1;
    }
    // Eight bytes for each value, zeroed: 12 values take 96 bytes. A size of zero or less still
    // gets 8, so there is a buffer to pass on.
    values->assign(8 * static_cast<size_t>(lmat > 0 ? lmat : 1), 0);
    read_element_values_v4(&model, &n, &lmat, values->data(), status);
    if (*status != V4_OK) {
        print_error_message(t.values, *status, n);
        return -1;
    }
    return lmat;
}

// A slot made for a reference element carried by traspa then trasfc; the
// failures are reported and the reader goes on.
void place_reference(GCO_Block* block, int id, int n, const Reference_Texts& t,
                     const Transform4x3& traspa, const Transform4x3& trasfc)
{
    // trasfc is tried even when traspa failed, so both messages can appear for one element.
    if (carry_entity_v4(&block->gco_data[id], traspa) != 0) print_error_message(t.parent, n);
    if (carry_entity_v4(&block->gco_data[id], trasfc) != 0) print_error_message(t.primitive, n);
}

// The reference plane's slot (0 when none was made), or -1 to end the reader.
int reference_plane(int model, int n, int layer, const Transform4x3& trasfc,
                    const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                    int* status)
{
    // Ends the reader only when the values cannot be read. Values that make no plane, or a slot
    // that cannot be had, give 0, and the sweep is built without a reference plane.
    std::vector<unsigned char> values;
    const int count = reference_values(model, n, plane_texts, &values, status);
    if (count < 0) return -1;
    GCO_Plane* plane = nullptr;
    if (dr_cat_plane(values.data(), count, &plane) != 0) return 0;
    const int id = new_primitive_slot_v4(block, next, GCO_PLANE, layer, 'g', plane, n);
    // The slot did not take the plane, so it is still owned here and has to be freed.
    if (id < 0) {
        free_plane(&plane);
        return 0;
    }
    block->gco_data[id].tg_id = 0;
    // Records the slot under the element's number, before the plane is carried into place.
    set_gco_id(gco_ids, n, id);
    place_reference(block, id, n, plane_texts, traspa, trasfc);
    return id;
}

// The axis system's slot (0 when none was made), or -1 to end the reader.
int axis_system(int model, int n, int layer, const Transform4x3& trasfc, const Transform4x3& traspa,
                int* gco_ids, GCO_Block* block, int* next, int* status)
{
    std::vector<unsigned char> values;
    const int count = reference_values(model, n, axis_texts, &values, status);
    if (count < 0) return -1;
    // Room is made before the slot's address is taken, since growing the block may move the array.
    if (!primitive_room_v4(block, next, 1)) return 0;
    const int id = *next;
    const int made =
        read_axis_gco(model, n, values.data(), count, layer, 'g', &block->gco_data[id]);
    // next has not been advanced yet, so after a failed read the same slot is free for the next
    // entity. AXIS_DEFAULT_SYSTEM is an expected outcome and gives 0 without a message.
    if (made != 0) {
        if (made != AXIS_DEFAULT_SYSTEM)
            print_error_message("ERROR  : %d reading axis %d for sweep feature\n", made, n);
        return 0;
    }
    // The slot counts as used only from here on, once the axis has been written into it.
    ++*next;
    block->gco_data[id].he_id = n;
    set_gco_id(gco_ids, n, id);
    if (feature_debug()) print_debug_message("<FEAT> : axis espace created = %d \n", id);
    place_reference(block, id, n, axis_texts, traspa, trasfc);
    return id;
}

// The texts of a curve stack's reads.
struct Stack_Texts {
    // The errors take the stack status first. The item texts take a position counted from 1, while
    // listed counts from 0 and adds the gco id and he_id of the curve.
    const char* count_error;
    const char* count_trace;
    const char* item_error;
    const char* item_trace;
    const char* expanded;
    const char* listed;
};
// Filled by position like the reference texts; spine_texts follows the same order.
const Stack_Texts profile_texts = {
    "ERROR  %d getting No. of curves in sweep contour\n",
    "<FEAT> : sweep data : No. of curves in contour = %d \n",
    "ERROR  %d getting curve item %d in sweep contour\n",
    "<FEAT> : sweep data : contour curve %d = %d \n",
    "<FEAT> : sweep data : No. of curves in contour (after CCV expansion) = %d \n",
    "<FEAT> : sweep data : contour curve %d gco id = %d jele = %d\n"};
const Stack_Texts spine_texts = {
    "ERROR  %d getting No. of curves in sweep spine\n",
    "<FEAT> : sweep data : No. of curves in spine = %d \n",
    "ERROR  %d getting curve item %d in sweep spine\n",
    "<FEAT> : sweep data : spine curve %d = %d \n",
    "<FEAT> : sweep data : No. of curves in spine (after CCV expansion) = %d \n",
    "<FEAT> : sweep data : spine curve %d gco id = %d jele = %d\n"};

// The curve elements of a stack, which is deleted. 0 or the stack store's status.
int take_stack(int* stack, const Stack_Texts& t, std::vector<int>* ids)
{
    int length = 0, count = 0;
    int status = stack_ask(*stack, &length, &count);
    // On an error the stack and its handle are left as they are, and Stacks_Guard deletes the
    // stack when the reader returns. The same holds for a failed item below.
    if (status != STACK_OK) {
        print_error_message(t.count_error, status);
        return status;
    }
    if (feature_debug()) print_debug_message(t.count_trace, count);
    // Stack positions run from 1 to count, and the curves keep that order.
    for (int i = 1; i <= count; ++i) {
        int id = 0;
        status = stack_get(*stack, i, &id);
        if (status != STACK_OK) {
            print_error_message(t.item_error, status, i);
            return status;
        }
        if (feature_debug()) print_debug_message(t.item_trace, i, id);
        ids->push_back(id);
    }
    // The handle is set to 0 after the deletion, which keeps Stacks_Guard from deleting the stack
    // a second time.
    stack_delete(*stack);
    *stack = 0;
    return V4_OK;
}

// The curves of a stack read as one domain (gco ids in order). 0 or the status.
int read_stack_curves(int model, int* stack, const Stack_Texts& t, int* gco_ids, GCO_Block* block,
                      int* next, std::vector<int>* curves)
{
    // Empties the stack into a list, then reads that list as a contour with a single domain, so
    // domains[0] is the whole result. It can hold more curves than there were elements, because a
    // composite element is expanded into its parts.
    std::vector<int> elements;
    int status = take_stack(stack, t, &elements);
    if (status != V4_OK) return status;
    std::vector<std::vector<int>> domains;
    status = read_contour_curves_v4(model, {static_cast<int>(elements.size())}, elements, gco_ids,
                                    block, next, &domains);
    if (status != V4_OK) return status;
    *curves = domains[0];
    if (feature_debug()) {
        print_debug_message(t.expanded, static_cast<int>(curves->size()));
        for (size_t k = 0; k < curves->size(); ++k)
            print_debug_message(t.listed, static_cast<int>(k), (*curves)[k],
                                block->gco_data[(*curves)[k]].he_id);
    }
    return V4_OK;
}

// The stacks of one read, deleted whatever way the read ends.
struct Stacks_Guard {
    // A reference, not a copy: the destructor has to see the handles as take_stack left them, 0
    // for a stack already deleted.
    Sweep_Data_V4& data;
    ~Stacks_Guard()
    {
        if (data.jprof) stack_delete(data.jprof);
        if (data.jspin) stack_delete(data.jspin);
    }
};

} // namespace

// Reads the contour data, the sweep data, the two reference elements, the profile and the spine,
// then builds the pswgd and its psol. Missing contour data or a missing reference is tolerated,
// whereas a curve that cannot be read or placed ends the sweep with an error status.
void read_sweep_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                         const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                         int* status)
{
    const int layer = element_layer_v4(model, solid);
    int nbct = 0, closed = 1, nbdom = 1;
    double plane[9] = {};
    get_contour_data_v4(model, primitive, &nbct, plane, &closed, &nbdom, status);
    if (*status != V4_OK) {
        // Not fatal: the sweep goes on as one closed domain with a zero plane, and status is set
        // again by the next read.
        print_error_message("ERROR  : reading sweep contour data - solid %d\n", solid);
        nbct = 0;
        closed = nbdom = 1;
        for (double& v : plane) v = 0.0;
    }
    if (feature_debug())
        print_debug_message("<FEAT> : sweep contour data : nbct = %d iclos = %d nbdom = %d\n", nbct,
                            closed, nbdom);
    if (nbdom < 1) {
        print_warn_message("<WARNING> : nbdom = %d - changed to 1\n", nbdom);
        nbdom = 1;
    }
    Sweep_Data_V4 data;
    get_sweep_data_v4(model, primitive, &data, status);
    // Set up before the status is tested, so stacks already filled are deleted on the early
    // returns as well.
    Stacks_Guard guard{data};
    if (*status != V4_OK) {
        print_error_message("ERROR  : reading sweep data - solid %d\n", solid);
        return;
    }
    if (feature_debug()) {
        print_debug_message("<FEAT> : sweep data : jprof = %d jspin = %d iplan = %d\n", data.jprof,
                            data.jspin, data.iplan);
        print_debug_message("<FEAT> : sweep data : iclos = %d jref = %d jaxis = %d\n",
                            data.spine_closed, data.jref, data.jaxis);
    }
    const int ref =
        reference_plane(model, data.jref, layer, trasfc, traspa, gco_ids, block, next, status);
    // Status was set by the failed read. A result of 0 goes on and is passed to create_pswgd as it
    // stands.
    if (ref < 0) return;
    const int axis =
        axis_system(model, data.jaxis, layer, trasfc, traspa, gco_ids, block, next, status);
    if (axis < 0) return;
    std::vector<int> profile, spine;
    double frame[12], spine_frame[12];
    *status = read_stack_curves(model, &data.jprof, profile_texts, gco_ids, block, next, &profile);
    if (*status != V4_OK) return;
    *status = PRIMITIVE_FAILED;
    // The transform returns no status of its own, so PRIMITIVE_FAILED is set beforehand and stands
    // if it fails.
    if (transform_sweep_curves(block, profile, plane, traspa, trasfc, frame) != 0) return;
    *status = read_stack_curves(model, &data.jspin, spine_texts, gco_ids, block, next, &spine);
    if (*status != V4_OK) return;
    *status = PRIMITIVE_FAILED;
    // The spine is carried like the profile. The call also fills spine_frame, but the contour
    // below uses the profile's frame.
    if (transform_sweep_curves(block, spine, plane, traspa, trasfc, spine_frame) != 0) return;
    // The profile is the contour's one domain, whatever nbdom said.
    GCO_Cont_Def* contour = contour_definition({profile}, closed, frame);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    const Feature_Value zero{0.0, "0.0"};
    // Without a contour no pswgd is made. The spine goes in as slot ids with their count, next to
    // the slots of the plane and the axis.
    GCO_Pswgd* pswgd = contour
                           ? create_pswgd(GCO_FEATURE_FULL, fi, contour, zero, zero, zero,
                                          static_cast<int>(spine.size()), spine.data(), ref, axis)
                           : nullptr;
    // The feature info and the contour are released here whether or not the pswgd was made.
    free_feature_info(&fi);
    free_cont_def(&contour);
    GCO_Psol* psol = psol_holding_v4(PSOL_SWEEP, pswgd);
    // Once a psol holds the pswgd it is no longer freed here; without one it has to be.
    if (!psol) free_pswgd(&pswgd);
    // Status is still PRIMITIVE_FAILED from before the spine was carried, and it turns to V4_OK
    // only when the psol gets a slot.
    if (new_psol_slot_v4(block, next, psol, layer, solid) >= 0) *status = V4_OK;
}
