// Treats its input as a plan of eight bytes followed by a CATIA V4 model file.
// The plan chooses the reader's settings (debug level, options, environment
// switches), a type list for the element search, the order in which models are
// loaded, the arguments of the multi-call queries and the read driver's
// options. Each model is loaded in turn and every element is asked every
// query, the drafting records among them, and its values are handed to the
// element dispatch; every primitive goes through the CSG primitive reader and
// the CSG solid reader reads the model with smart solids on and off, as CSG
// solids and as details and dittos; then the read driver reads every model of the file into a
// fresh block (every mask on, the Curve and Surface masks with their B-spline
// and NURBS bits, drafts and sets read), under a signal recovery point as the
// session and assembly readers read their models, and once more with the
// continuity fit, exploded dittos, the partial degeneracy repair, surface
// check points, mass properties, merged edges and healed degenerate surfaces.
// Bits 6 and 7 of the fourth plan byte set the solids reader's switches
// (faces and solids allowed to fail; solids checked, skins not). After each
// model's walk the smart-solid pass builds the history map of every solid
// (histories taken from the elements' own sub-record 11), resolves every
// relimited edge and runs the picks and feature readers of every feature
// primitive, then divides the features it made; bits 4-7 of the first plan
// byte set its tangency check, kept automatic picks, underlying surfaces
// and the dump level. Last, v4toneutral's run routine reads the first model
// and writes it as a text and as a binary neutral file, with the list of
// entities between.
//
// After each driver read, the block's facet section is built at 0.1 / units
// factor, when it has no more than a few dozen facetted items (a cap that keeps
// the rate).
//
// Inputs of several thousand Index entries are allowed (max_len), so that a
// walk whose cost does not grow like the file shows as a timeout.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "catia4/read/annotations/draw_dittos.h"
#include "catia4/read/dimensions/dimension_reader.h"
#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/drafting/drafting_slots.h"
#include "catia4/read/drafting/drafts.h"
#include "catia4/read/drafting/entity_visibility.h"
#include "catia4/read/drafting/text_records.h"
#include "catia4/read/drafting/texts_3d.h"
#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/element_dispatch.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/open_sequence.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/records/csg_history.h"
#include "catia4/read/records/csg_records.h"
#include "catia4/read/records/csg_state.h"
#include "catia4/read/records/draft_records.h"
#include "catia4/read/records/drafting_state.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/records/local_solids.h"
#include "catia4/read/records/primitive_records.h"
#include "catia4/read/records/solid_record_codes.h"
#include "catia4/read/records/solid_records.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/read/solids/csg/csg_primitive_reader.h"
#include "catia4/read/solids/csg/csg_solid_reader.h"
#include "catia4/read/solids/csg/feature_readers.h"
#include "catia4/read/solids/csg/feature_slots.h"
#include "catia4/read/solids/csg/feature_split.h"
#include "catia4/read/solids/csg/history_map.h"
#include "catia4/read/solids/csg/pick_records.h"
#include "catia4/read/solids/solid_phases.h"
#include "catia4/read/walk/element_walk.h"
#include "catia4/read/walk/entity_count.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/face_prep/facet_settings.h"
#include "maths/vecmath.h"
#include "programs/v4toneutral/neutral_run.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/facet_section.h"
#include "store_ops/neutral_file/neutral_facets.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

constexpr size_t PLAN_BYTES = 8;
constexpr char MAX_LEN[] = "-max_len=262144";

// What the plan bytes choose.
struct Plan {
    int debug_level = 0;
    std::vector<int> types; // the element search's type list
    bool set_mode = false;  // read the members of the first element as a set
    std::vector<int> models;
    int misc_kind = 0;
    int plane_after = 0;
    bool reading_primitives = false;
    bool reading_skin = false;
    uint8_t smart = 0; // the smart-solid pass's switches
};

// The primitive readers' settings from bits 4 to 7 of the third byte: the
// surface redefinition, the contour form kept, and the pipe grouping.
void primitive_options_of(uint8_t p)
{
    Catia4_Driver_Settings& s = catia4_driver_settings;
    s.prim_surf = (p >> 4) & 1;
    s.keep_contour_form = (p >> 5) & 1;
    if (p & 64) s.pipe_grouping = PIPES_GROUPED;
    if (p & 128) {
        s.pipe_grouping = s.pipe_grouping == PIPES_GROUPED ? PIPELINES_GROUPED : PIPES_GROUPED;
        s.pipeline_layer = 1;
    }
}

// The read driver's options from the plan's last byte: the colour
// visualisation mode, the DRAW realm, exploded dittos, the face repair, the
// structure-only read, user attributes and the continuity fit; from bits 2
// and 3 of the seventh byte the layer filter request, from its bits 4 to 6
// the equivalent view, a draft list and point associativity, from its bit 7
// smart solids. Drafts and sets are always read.
void driver_options_of(uint8_t p, uint8_t filter)
{
    static const int modes[4] = {CVM_MODEL, CVM_SET, CVM_LAYER, CVM_VIEW};
    reset_catia4_driver_settings();
    reset_catia4_drafting_settings();
    Catia4_Driver_Settings& s = catia4_driver_settings;
    s.colour_mode = modes[p & 3];
    s.drafting_level = 2;
    if (p & 4) catia4_drafting_settings.dim_realm = DIM_DRAW_REALM;
    if (filter & 16) catia4_drafting_settings.equivalent_view = true;
    if (filter & 64) catia4_drafting_settings.pt_assoc = true;
    if (filter & 32) {
        s.drafting_level = 1;
        add_draft_mask_entry("SHEET%", 1);
    }
    if (p & 8) s.ditto_structure = 0;
    if (p & 16) s.pdegen = 1;
    if (p & 32) s.struct_read = 1;
    if (p & 64) s.read_attributes = 1;
    if (p & 128) s.cont = 1;
    if (filter & 128) s.smart = 1;
    entity_mask[MASK_CURVE] = entity_mask[MASK_SURFACE] =
        MASK_BIT_PLAIN | MASK_BIT_BSPLINE | MASK_BIT_NURBS;
    s.set_read = 1;
    if (filter & 4) {
        std::memcpy(layer_filter_request.name, "FRONT", 5);
        layer_filter_request.state = FILTER_OFF;
    } else if (filter & 8) {
        std::memcpy(layer_filter_request.name, "CURRENT_LAYER_FILTER", 20);
        layer_filter_request.state = FILTER_ONLY;
    }
}

// The solids reader's environment switches from bits 6 and 7 of the fourth plan byte (its low
// three bits choose the model order).
void solid_switches_of(uint8_t p)
{
    reset_catia4_solid_settings();
    Catia4_Solid_Environment& env = catia4_solid_environment;
    env.allow_face_failure = env.face_failure_read_face = (p >> 6) & 1;
    env.allow_solide_failure = (p >> 6) & 1;
    env.check_solid = env.eval_solid = (p >> 7) & 1;
    env.dont_check_skins = (p >> 7) & 1;
    env.max_facets = (p >> 7) & 1 ? 10 : 0;
}

Plan plan_of(const uint8_t* p)
{
    static const int levels[16] = {0, 4, 5, 9, 20, 21, 8, 19, 25, 10, 0, 4, 5, 9, 20, 21};
    static const std::vector<int> type_lists[8] = {
        {},
        {3},
        {20, 21, 22, 23},
        {21, 103},
        {1, 2, 4, 5, 6},
        {163, 164, 165, 18},
        {117, 317, 17},
        {80, 81, 83, 89, 90, 182, 91, 95, 98, 99, 100, 102}};
    // Model orders: on, back to an earlier one, and past the 200 recorded starts.
    static const std::vector<int> orders[8] = {{1, 2, 3}, {2, 1, 2},          {3, 1},
                                               {1},       {203, 202, 1, 203}, {202, 201, 200, 1},
                                               {4, 2},    {1, 3, 2}};
    Plan plan;
    plan.debug_level = levels[p[0] & 15];
    plan.smart = static_cast<uint8_t>(p[0] >> 4);
    noshow_option = p[1] & 1;
    facet_colour_option = (p[1] >> 1) & 1;
    csg_entity = (p[1] & 0x80) ? ((p[1] & 0x40) ? -1 : 1) : 0;
    Catia4_Read_Environment& env = catia4_read_environment;
    env.full_dra = (p[1] >> 2) & 1;
    env.allow_polyhedral = (p[1] >> 3) & 1;
    env.catia5_faces = (p[1] >> 4) & 1;
    env.catia5_colour = (p[1] >> 5) & 1;
    plan.types = type_lists[p[2] & 7];
    plan.set_mode = (p[2] >> 3) & 1;
    plan.models = orders[p[3] & 7];
    plan.misc_kind = p[4];
    plan.plane_after = static_cast<int8_t>(p[5]);
    plan.reading_primitives = p[6] & 1;
    plan.reading_skin = (p[6] >> 1) & 1;
    driver_options_of(p[7], p[6]);
    primitive_options_of(p[2]);
    solid_switches_of(p[3]);
    return plan;
}

// Output buffers of exactly the size handed to the readers: an overrun of
// one byte meets the sanitizer's red zone.
template <typename T>
std::vector<T> exact(size_t n)
{
    return std::vector<T>(n);
}

void query_identifiers(int n, int w)
{
    std::vector<char> ident = exact<char>(257);
    int length = 0, ier = 0;
    get_ident(nullptr, &n, &length, ident.data(), static_cast<int>(ident.size()), &ier);
    const int p = w / 2 + 1;
    get_entry_ident_v4(nullptr, &p, &length, ident.data(), static_cast<int>(ident.size()), &ier);
    std::vector<char> raw = exact<char>(16);
    get_ident_raw_v4(nullptr, &n, &length, raw.data(), static_cast<int>(raw.size()), &ier);
}

void query_entry(int n, int w)
{
    int t = 0, s = 0, plane = 0;
    get_index_types_v4(w * 4, &t, &s, &plane);
    get_index_pointer_count_v4(w * 4);
    get_index_extra_pointer_v4(w * 4, 1);
    find_nth_link_v4(w * 4, 122, 2);
    find_typed_link_v4(w, 0, 1);
    get_ring_next_v4(w * 4);
    get_link6_v4(w * 4);
    const int r = (n - 1) * 8;
    int off = 0, len = 0;
    for (int type : {1, 2, 3, 41, 59, 75, 194}) find_subrecord_v4(r, type, 1, &off, &len);
    int length = 0, ier = 0;
    free(get_subrecord_v4(r, 2, 2, &length, &ier));
    std::vector<unsigned char> sub = exact<unsigned char>(24);
    read_subrecord_v4(r, 2, sub.data(), static_cast<int>(sub.size()), &ier);
    read_entity_subrecord_bytes_v4(r, static_cast<int>(sub.size()), sub.data());
    get_geometry_subrecord_len_v4(r);
}

void query_values(int model, int n, std::vector<unsigned char>& values)
{
    int count = 0, ier = 0;
    cirsiz(&model, &n, &count, &ier);
    if (ier == 0 && count > 0 && count <= (1 << 20)) {
        values.assign(static_cast<size_t>(count) * 8, 0);
        int capacity = count;
        read_element_values_v4(&model, &n, &capacity, values.data(), &ier);
        // The dispatch is given what was read, as the driver gives it.
        if (ier != 0)
            values.clear();
        else if (capacity >= 0 && capacity < count)
            values.resize(static_cast<size_t>(capacity) * 8);
        free_facet_colour_table_v4();
        unsigned char* buffer = nullptr;
        int room = 0;
        read_element_buffer_v4(&model, &n, count, &buffer, &room);
        free(buffer);
    }
    std::vector<char> text = exact<char>(80);
    unsigned char point[24];
    int length = 0, code = 0, flag = 0, reserved = 0;
    read_text_subrecord_v4(&model, &n, &reserved, &length, text.data(),
                           static_cast<int>(text.size()), point, &code, &flag, &ier);
}

void query_structure(int model, int n)
{
    int ier = 0, count = 0, member = 0, end = 0;
    const int none = 0;
    next_member_v4(&n, &none, &member, &end, &ier);
    if (ier == 0 && end == 0) next_member_v4(&n, &member, &member, &end, &ier);
    get_member_count_v4(&model, &n, &count, &ier);
    int surface = 0, kind = 0;
    get_face_base_surface_v4(&n, &surface, &kind, &ier);
    cirmnp(&n, &surface, &kind, &ier);
    count_pipe_segments_v4(&model, &n, &count, &ier);
    int previous = 0, segment = 0, graphic = 0;
    for (int i = 0; i < 4; ++i) {
        next_pipe_segment_v4(&model, &n, &previous, &segment, &graphic, &kind, &end, &ier);
        if (ier != 0 || end != 0) break;
        previous = segment;
    }
    int ws = 0;
    unsigned char matrix[96];
    get_ditto_workspace_v4(&model, &n, &ws, matrix, &ier);
    double transform[6];
    get_draw_ditto_v4(&model, &n, &ws, transform, &ier);
    int value = 0;
    double box[6];
    int* table = nullptr;
    read_volume_shells_v4(nullptr, &n, &value, &count, box, &table, &ier);
    free(table);
    const int capacity = 16;
    std::vector<int> per_shell = exact<int>(capacity), members = exact<int>(capacity),
                     orientations = exact<int>(capacity);
    int shells = 0;
    read_volume_faces_v4(nullptr, &n, &shells, per_shell.data(), members.data(),
                         orientations.data(), capacity, &ier);
}

// The element's values through the element dispatch (the solids reader's
// road to faceted solids, edges and the converters of curves and surfaces);
// whatever it makes is freed again.
void convert_values(int model, int n, int ptype, int stype, std::vector<unsigned char>& values)
{
    if (values.empty()) return;
    GCO_Data slot{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    const int count = static_cast<int>(values.size() / 8);
    if (read_element_gco(model, n, values.data(), count, ptype, stype, 0, 'n', &slot) != 0) return;
    free_gco_entity(&slot, 0);
    gco_free(slot.header);
    if (slot.attributes) free_attributes(&slot.attributes);
}

// The drafting records of any element: as a draw text, a note, a symbol, a
// 3D text carrier and a visibility holder, on its own plane.
void query_drafting(int model, int n, int plane)
{
    int ier = 0;
    cicbpl(&model, &plane, &ier);
    Draw_Text_General g;
    cirdtg(model, n, &g, &ier);
    for (int l = 1; l <= 3; ++l) {
        Draw_Subtext s;
        cirdts(model, n, l, &s, &ier);
    }
    Note_Geometry note;
    read_note_geometry_v4(model, n, 2.0, &note, &ier);
    int jsym = 0;
    double placement[6];
    get_bpln_axes_v4(model, n, &jsym, placement, &ier);
    std::vector<int> members;
    get_symbol_members_v4(model, n, &members, &ier);
    const int texts = count_texts_v4(model, n, &ier);
    for (int j = 1; j <= texts && j <= 4; ++j) {
        Text_3d_V4 t;
        read_text_v4(model, n, j, &t);
    }
    int previous = 0, number = 0, end = 0, isho = 0, pick = 0;
    for (int k = 0; k < 8; ++k) {
        next_vis_subpart_v4(n, previous, &number, &end, &ier);
        if (ier != 0 || end != 0) break;
        int a0 = 0, a1 = 0, icol = 0, flag4 = 0, ithk = 0, iltp = 0;
        double p0 = 0, p1 = 0;
        vis_subpart_range_v4(n, &a0, &p0, &a1, &p1);
        vis_subpart_attributes_v4(n, &isho, &pick, &icol, &flag4, &ithk, &iltp);
        previous = number;
    }
    element_vis_flags_v4(n, &isho, &pick);
    Vec3 pt{}, v1{}, v2{};
    ccrbpl(model, plane, &pt, &v1, &v2, &ier);
}

// The solid-level records of the element, whatever it is.
void query_solid_records(int model, int n)
{
    double props[11];
    int ier = 0, flag = 0, count = 0, size = 0;
    get_mass_properties_v4(&model, &n, props, &ier);
    get_solid_subrecord_value_v4(&model, &n, &flag, &ier);
    count_solide_bodies_v4(&n, &count);
    if (count > 0 && count < 1000) {
        std::vector<int> ids = exact<int>(static_cast<size_t>(count));
        list_solide_bodies_v4(&n, &count, ids.data());
    }
    count_isol_bodies_v4(&model, &n, &count, &ier);
    const int k = 1;
    get_isol_body_sizes_v4(&model, &n, &k, &size, &ier);
    if (ier == 0 && size > 0 && size < (1 << 20)) {
        std::vector<unsigned char> body = exact<unsigned char>(8 * static_cast<size_t>(size));
        int room = size;
        get_isol_body_data_v4(&model, &n, &k, &room, body.data(), &ier);
    }
    count_ents_csg(model, n, 0);
}

// A dimension read on its own plane into a block of its own, besides the
// annotation pass that reads it with its draft.
void read_dimension(int model, int n, int plane)
{
    GCO_Block block{};
    if (!ensure_slots(&block, 2)) return;
    dr_cat_dimension(model, n, 1, 'n', plane, 0, &block.num_ents, block.gco_data);
    free_gco_block(&block);
}

void read_element(int model, int n, std::vector<unsigned char>& values)
{
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, coldef = 0;
    entity_info(model, n, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef);
    const int w = element_entry_word_v4(n);
    query_entry(n, w);
    query_identifiers(n, w);
    values.clear();
    query_values(model, n, values);
    convert_values(model, n, ptype, stype, values);
    query_structure(model, n);
    query_solid_records(model, n);
    unsigned char flags[256];
    int cls = 0, ier = 0, plane = 0;
    circfi(&model, &n, &cls, flags, &ier);
    entity_bpln(model, n, ptype, stype, &plane);
    int jsht, jwsp, ityp, npl, jaxs, isym, ishow;
    double scale, ang, tr[2], clip[4];
    cirvie(&model, &n, &jsht, &jwsp, &ityp, &npl, &jaxs, &scale, &isym, &ang, tr, clip, &ishow,
           &ier);
    query_drafting(model, n, plane);
    if (ptype == V4_CODE_DIMENSION) read_dimension(model, n, plane);
}

// The elements of the list along the workspace rings; the first one found.
int walk_elements(int model, const Plan& plan)
{
    std::vector<unsigned char> values;
    const int bound = reader_state_v4.index_count;
    const int length = static_cast<int>(plan.types.size());
    int after = 0, found = 0, end = 0, ier = 0, first = 0;
    // A ring may lead back to elements already returned: the walk is bounded by the entry count.
    for (int i = 0; i <= bound + 1; ++i) {
        gisetl(&model, &length, plan.types.data(), nullptr, &after, &found, &end, &ier);
        if (ier != 0 || end != 0 || found <= 0) break;
        if (first == 0) first = found;
        read_element(model, found, values);
        after = found;
    }
    return first;
}

void walk_set(int model, int set, int bound)
{
    reader_state_v4.set_read_element = set;
    reader_state_v4.set_member_counter = 1;
    const int none = 0, after = 0;
    int found = 0, end = 0, ier = 0;
    for (int i = 0; i <= bound + 1 && end == 0; ++i)
        gisetl(&model, &none, nullptr, nullptr, &after, &found, &end, &ier);
    reader_state_v4.set_read_element = 0;
    reader_state_v4.set_member_counter = 0;
}

void walk_drafts(int model, int bound)
{
    int previous = 0, draft = 0, nothing = 0, ier = 0;
    for (int i = 0; i <= bound + 1; ++i) {
        get_next_draft_v4(&model, &previous, &draft, &nothing, &ier);
        if (ier != 0 || nothing) break;
        const int any = 0;
        int jadp = 0, jadf = 0, iend = 0;
        for (int k = 0; k <= bound + 1; ++k) {
            cisvi1(&model, &any, &draft, &jadp, &jadf, &iend, &ier);
            if (ier != 0 || iend) break;
            jadp = jadf;
        }
        previous = draft;
    }
    int workspace, flag1, search, plane, flag2, layer, status;
    get_draft_settings_v4(&model, &workspace, &flag1, &search, &plane, &flag2, &layer, &status);
    draft_current_layer_v4(&model);
}

// The multi-call forms: planes after planes, layer filters after filters, misc records.
void walk_lists(int model, const Plan& plan, int bound)
{
    int plane = 0, end = 0, ier = 0;
    cisbpl(&model, &plan.plane_after, &plane, &end, &ier);
    int after = 0;
    for (int i = 0; i <= bound + 1; ++i) {
        cisbpl(&model, &after, &plane, &end, &ier);
        if (end != 0) break;
        cicbpl(&model, &plane, &ier);
        after = plane;
    }
    int previous = 0, next = 0;
    for (int i = 0; i <= bound + 1; ++i) {
        next_layer_filter_v4(&model, &previous, &next, &end, &ier);
        if (ier != 0 || end != 0) break;
        previous = next;
    }
    unsigned char flags[256];
    const int whole_model = 0;
    int cls = 0;
    circfi(&model, &whole_model, &cls, flags, &ier);
    int position = 0, length = 0;
    for (int kind : {0, 1, 2, plan.misc_kind}) {
        find_misc1_v4(kind, &position);
        free(get_misc1_subrecord_v4(kind, 2, 1, &length, &ier));
    }
    int mode = 0;
    get_colour_mode_v4(nullptr, &mode, nullptr);
    reset_workspace_v4(nullptr, &ier);
}

// A block whose next gco id is 1 and the element-to-slot table of the loaded model.
struct Csg_Scratch {
    std::vector<int> gco_ids;
    GCO_Block block{};
    Csg_Scratch()
    {
        // The free pointer of the file is untrusted: the driver reads a negative one as 0.
        const int data_size = std::max(reader_state_v4.data_free_pointer, 0);
        gco_ids.assign(static_cast<size_t>(data_size) + 2, -1);
        gco_ids[0] = -(data_size + 1);
        expand_gco_block(&block, 16);
        block.num_ents = 1;
    }
    ~Csg_Scratch() { free_gco_block(&block); }
};

void read_primitive(int model, int solid, int primitive, Csg_Scratch& s, bool smart)
{
    catia4_driver_settings.smart = smart ? 1 : 0;
    int kind = 0, gco_id = 0, status = 0;
    read_csg_primitive_cat(model, solid, primitive, 0, entity_mask, s.gco_ids.data(), &s.block,
                           &s.block.num_ents, &kind, &gco_id, &status);
    catia4_driver_settings.smart = 0;
}

// The primitive reader on every primitive of a kind in the table, and on the
// operands of every CSG solid's history, into a fresh block.
void play_primitives(int model, const Plan& plan)
{
    std::vector<int> types;
    for (int stype = 0; stype < 256; ++stype)
        if (primitive_kind_of_stype_v4(stype))
            types.push_back(V4_CODE_PRIMITIVE_BASE + static_cast<int8_t>(stype));
    types.push_back(V4_CODE_CSG_SOLID);
    types.push_back(V4_CODE_FACETED_SOLID);
    const int bound = reader_state_v4.index_count;
    Csg_Scratch scratch;
    const int length = static_cast<int>(types.size());
    int after = 0, found = 0, end = 0, ier = 0;
    for (int i = 0; i <= bound + 1; ++i) {
        gisetl(&model, &length, types.data(), nullptr, &after, &found, &end, &ier);
        if (ier != 0 || end != 0 || found <= 0) break;
        int size = 0, sier = 0;
        get_history_size_v4(&model, &found, &size, &sier);
        if (size > 0 && size < 4096) {
            std::vector<int> table = exact<int>(3 * static_cast<size_t>(size));
            const int ids[2] = {found, 0};
            get_history_table_v4(&model, ids, &size, table.data(), &sier);
            for (int j = 0; sier == 0 && j < size; ++j)
                for (int k = 1; k <= 2; ++k)
                    if (table[3 * j] < HISTORY_PRIMITIVE_OPERATIONS && table[3 * j + k] > 0)
                        read_primitive(model, found, table[3 * j + k], scratch,
                                       plan.reading_primitives);
        } else {
            read_primitive(model, found, found, scratch, !plan.reading_primitives);
        }
        after = found;
    }
}

// The CSG solid reader over the model with smart solids on and off, as CSG
// solids and in the tree form, each into a fresh block.
void read_csg_solids(int model)
{
    const int bound = reader_state_v4.index_count;
    const int saved_entity = csg_entity;
    for (int smart = 0; smart <= 1; ++smart)
        for (int form : {0, -1}) {
            Csg_Scratch scratch;
            catia4_driver_settings.smart = smart;
            csg_entity = form;
            read_csg_gco(model, bound, 0, entity_mask, scratch.gco_ids.data(), &scratch.block,
                         &scratch.block.num_ents);
        }
    catia4_driver_settings.smart = 0;
    csg_entity = saved_entity;
}

// ---- the smart-solid pass

// A history from the element's sub-record 11: a count, then the steps as
// 16-bit words; the count bounded by the sub-record.
int fuzz_history(int id, int, std::vector<int>* table)
{
    table->clear();
    Csg_Subrecord_V4 s;
    read_csg_subrecord_v4(id, 11, 1, &s);
    const int n = s.i16(0);
    for (int k = 0; k < n && s.holds(2 + 6LL * k, 6); ++k)
        for (int j = 0; j < 3; ++j) table->push_back(s.i16(2 + 6LL * k + 2 * j));
    return 0;
}

const std::vector<int>& fuzz_steps(int solid)
{
    static std::vector<int> h;
    fuzz_history(solid, 0, &h);
    return h;
}

int fuzz_kind(int, int, int primitive)
{
    return entity_stype_at_v4(element_entry_v4(primitive));
}

constexpr int FEATURE_PRIMITIVE = -1, RELIMITED = 36;
constexpr int SMART_PASS_BOUND = 4096; // elements examined per model

// Every feature primitive read by the readers of its secondary type (and as
// a transform); each psol made becomes an operation of one CSG solid, which
// is then divided.
void read_features(int model, const std::vector<int>& primitives)
{
    GCO_Block block{};
    if (expand_gco_block(&block, 64) != 0) return;
    block.num_ents = 1;
    const int M = reader_state_v4.data_free_pointer;
    std::vector<int> map(static_cast<size_t>(M > 0 ? M : 0) + 1, -1);
    map[0] = -M;
    std::vector<Csg_Operation> ops;
    for (int n : primitives) {
        Feature_Read r;
        r.model = model;
        r.solid = 1;
        r.primitive = n;
        r.trasfc.m[0][0] = r.trasfc.m[1][1] = r.trasfc.m[2][2] = 1;
        r.traspa = r.trasfc;
        r.gco_ids = map.data();
        r.block = &block;
        int count = 0, status = 0, id = -1;
        get_edge_picks_v4(n, (n & 1) != 0, &count, &status);
        get_face_picks_v4(n, &count, &status);
        const int before = block.num_ents;
        switch (entity_stype_at_v4(element_entry_v4(n))) {
        case 26:
            read_var_fillet_feature_cat(r, &id, &status);
            read_fillet_feature_cat(r, &id, &status);
            break;
        case 28: read_draft_feature_cat(r, &id, &status); break;
        case 30: read_chamfer_feature_cat(r, &id, &status); break;
        case 32: read_shell_feature_cat(r, &id, &status); break;
        case 36: read_until_parent_faces_cat(r, before - 1, &status); break;
        case 40: read_thickness_feature_cat(r, &id, &status); break;
        default: read_transform_feature_cat(r, &id, &status); break;
        }
        if (block.num_ents > before && slot_psol(&block, before)) {
            const GCO_Psol* p = slot_psol(&block, before);
            const int code = p->prim_type == PSOL_FILLET    ? 11
                             : p->prim_type == PSOL_CHAMFER ? 13
                             : p->prim_type == PSOL_THICK   ? 28
                                                            : 1;
            ops.push_back({code, ops.empty() ? 0 : -static_cast<int>(ops.size()), before});
        }
    }
    if (!ops.empty()) {
        const std::vector<int32_t> values(ops.size(), 0);
        const int id = block.num_ents;
        if (expand_gco_block(&block, 1) == 0) {
            block.gco_data[id].entity =
                create_csol(GCO_CSOL_FULL, static_cast<int>(ops.size()), ops.data(), values.data());
            block.gco_data[id].header =
                create_entity_header(GCO_HEADER_FULL, GCO_CSOL, 1, 'm', 'y', 'y', 'n');
            block.num_ents = id + 1;
            int status = 0;
            split_fillet_chamfer_operations(&block, id, &status);
            split_thickness_operations(&block, id, &status);
        }
    }
    free_gco_block(&block);
}

void read_smart_solids(int model, const Plan& plan)
{
    reset_csg_read_state_v4();
    const int bound = std::min(reader_state_v4.data_free_pointer, SMART_PASS_BOUND);
    std::vector<int> solids, primitives;
    for (int n = 1; n <= bound; ++n) {
        const int e = element_entry_v4(n);
        if (e < 0 || entry_element_v4(e) != n) continue;
        const int type = entity_ptype_at_v4(e);
        if (type == RELIMITED) {
            int t = 0, pos = 0, referenced = -1, status = 0, count = 0, surface = 0, kind = 0;
            get_relimited_edge_v4(e, &t, &pos, &referenced, &status);
            if (status == 0) get_local_solid_faces_v4(t, pos, referenced, &count, &status);
            eval_functional_surface_v4(model, n, &surface, &count, &kind, &status);
        } else if (type == FEATURE_PRIMITIVE) {
            primitives.push_back(n);
        } else if (type == -2 || type == 7 || type == 13) {
            solids.push_back(n);
        }
    }
    // One map at a time; a few solids suffice.
    if (solids.empty()) solids.push_back(0);
    if (solids.size() > 8) solids.resize(8);
    for (int solid : solids) {
        reset_csg_read_state_v4();
        int* slots = nullptr;
        int updated = 0, status = 0;
        build_history_map(model, solid, &slots, &updated, &status, fuzz_history);
        Csg_Environment_V4& env = csg_read_state_v4.environment;
        env.check_tangency = plan.smart & 1;
        env.tangency_threshold = 0.001;
        env.keep_single_auto_picks = (plan.smart >> 1) & 1;
        env.use_underlying_surface = (plan.smart >> 2) & 1;
        History_Map_Entry& m = csg_read_state_v4.history_map.back();
        // As the history walk does: an operand that is an earlier step's
        // result stands for that step's local solid.
        const std::vector<int>& h = fuzz_steps(solid);
        for (int k = 0; k < m.steps; ++k)
            for (int j = 1; j <= 2; ++j) {
                const int op = 3 * k + j < static_cast<int>(h.size()) ? h[3 * k + j] : 0;
                if (op < 0 && -op <= m.steps && m.slots[3 * k + j] == 0)
                    m.slots[3 * k + j] = m.slots[3 * (-op - 1)];
            }
        const int n = static_cast<int>(h.size() / 3);
        if (n > 0)
            print_history_table(model, solid, n, h.data(), n == m.steps ? slots : nullptr,
                                fuzz_kind);
        csg_read_state_v4.history_step_base = 3 * (n > 1 ? 1 : 0);
        csg_read_state_v4.history_operand_number = 2;
        const int saved = debug_level;
        if (plan.smart & 8) debug_level = 22;
        read_features(model, primitives);
        debug_level = saved;
        free_history_map();
    }
    reset_csg_read_state_v4();
}

void read_model(int model, const Plan& plan)
{
    const int bound = reader_state_v4.index_count;
    reader_state_v4.reading_csg_primitives = plan.reading_primitives;
    reader_state_v4.reading_skin = plan.reading_skin;
    const int first = walk_elements(model, plan);
    if (plan.set_mode && first > 0) walk_set(model, first, bound);
    walk_drafts(model, bound);
    walk_lists(model, plan, bound);
    play_primitives(model, plan);
    read_csg_solids(model);
    read_smart_solids(model, plan);
}

// The read driver on every model of the file: open, read into a fresh block,
// free, close; the first model that does not open ends it.
constexpr int DRIVER_MODELS = 4;
constexpr int FACET_ITEM_CAP = 48;

// The facet section of the block read, as kvn_prep asks for it.
void build_facet_section(GCO_Block* block)
{
    for (int i = 0; block->gco_data && i < block->num_ents; ++i) block->gco_data[i].tg_id = -1;
    if (count_ogl_fsurfs(block) > FACET_ITEM_CAP) return;
    const double tol = surf_facet_tol;
    surf_facet_tol = 0.1 / units_factor;
    OGL_Fsurf** fsurfs = nullptr;
    const int n = build_ogl_fsurf_section(block, &fsurfs);
    if (n > 0) free_ogl_fsurf_section(&fsurfs, n);
    surf_facet_tol = tol;
}

void read_models_with_driver(const char* path)
{
    for (int model = 1; model <= DRIVER_MODELS; ++model) {
        catia_model_number = model;
        char title[81] = "";
        if (open_cat_model(title, path, 0, 1) != 0) break;
        print_cat_title(title);
        GCO_Block block{};
        get_cat_gco(&block);
        build_facet_section(&block);
        free_gco_block(&block);
        close_cat_model(0);
    }
    catia_model_number = 1;
}

void read_with_driver(const char* path)
{
    read_models_with_driver(path);
    Catia4_Driver_Settings& s = catia4_driver_settings;
    s.cont = 1;
    s.ditto_structure = 0;
    s.pdegen = 1;
    surf_check = 1;
    Catia4_Solid_Settings& solids = catia4_solid_settings;
    solids.mprops = solids.merge_edges = solids.heal_degen_surf = solids.face_feat_attr = 1;
    solids.face_colours = 0;
    read_models_with_driver(path);
}

// The program's run: read, list, write the neutral file in both forms.
void run_program_routine(const char* path)
{
    char out[] = "/tmp/quillon_catia4_fuzz_kvn_XXXXXX";
    const int fd = mkstemp(out);
    if (fd < 0) return;
    close(fd);
    for (int form : {KVN_FORM_TEXT, KVN_FORM_BINARY}) {
        neutral_file_form = form;
        char title[81] = "";
        const bool opened = open_cat_model(title, path, 0, 1) == 0;
        run_cat_to_neutral(opened ? title : nullptr, out, -1, NEUTRAL_VERSION);
    }
    neutral_file_form = KVN_FORM_BINARY;
    unlink(out);
}

void read_file(const char* path, const Plan& plan)
{
    char title[81] = "FUZZ";
    const int first = plan.models.front();
    if (open_model_sequence_v4("MODEL   ", title, path, &first) != 0) return;
    for (int model : plan.models) {
        int ier = 0;
        load_model_v4(&model, path, title, nullptr, nullptr, &ier);
        if (ier != 0) continue;
        read_model(model, plan);
    }
}

} // namespace

// Allows inputs of several thousand Index entries unless -max_len is given.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return 0;
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, const_cast<char*>(MAX_LEN));
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < PLAN_BYTES) return 0;
    static FILE* sink = std::fopen("/dev/null", "w");
    reset_catia4_reader_v4();
    reset_catia4_read_settings();
    const Plan plan = plan_of(data);
    Fuzz_Temp_File file("catia4_fuzz", data + PLAN_BYTES, size - PLAN_BYTES);
    if (!file.ok) return 0;
    // Every channel on, into nothing: the messages are formatted as in a run.
    progress_log.progress_file = sink;
    progress_log.screen_on = 0;
    progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 1;
    progress_log.debug_on = 1;
    debug_level = plan.debug_level;
    mainframe_model = 0;
    // The sessions and assemblies read each model under a recovery point. A
    // fault inside it must still reach the sanitizers: the fuzz run sets
    // allow_user_segv_handler=0; without it a recovered signal aborts here.
    push_signal_recovery();
    if (sigsetjmp(recovery_top->context, 1) != 0) std::abort();
    read_file(file.path, plan);
    read_with_driver(file.path);
    reset_catia4_driver_settings();
    run_program_routine(file.path);
    pop_signal_recovery();
    int status = 0;
    release_model_tables_v4(&status);
    reset_catia4_reader_v4();
    reset_catia4_read_settings();
    reset_catia4_driver_settings();
    reset_catia4_drafting_settings();
    reset_catia4_solid_settings();
    surf_check = 0;
    run_status = Run_Status{0, 0};
    units_factor = 1.0;
    progress_log.progress_file = nullptr;
    debug_level = 0;
    return 0;
}
