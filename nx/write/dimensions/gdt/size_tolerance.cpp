// The size symbol of a GD&T annotation as an NX size tolerance on its toleranced faces; a
// distance (or the symbol 146) also gets the directed dimension measured from its origin faces.
#include <string>
#include <vector>

#include "gco/drafting/gdt_builders.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/gdt/datum_writers.h"
#include "nx/write/dimensions/gdt/tolerance_features.h"
#include "nx/write/dimensions/gdt_writers.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/prep/nx_model_prep.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_gdt.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/operations/gdt_queries.h"

namespace {

// NX size tolerance types of the symbols; a diameter over more than one face is given as a
// radius, each face being part of the one cylinder.
constexpr int NX_SIZE_DISTANCE = 1;
constexpr int NX_SIZE_RADIUS = 2;
constexpr int NX_SIZE_DIAMETER = 3;
constexpr int NX_SIZE_146 = 5;
// The directed dimension of a distance, and of the other directed symbol.
constexpr int NX_DIRECTED_DISTANCE = 0;
constexpr int NX_DIRECTED_OTHER = 1;
// The values NX's size tolerance record takes in its fixed fields, and the one value of the
// display lists.
constexpr int NX_SIZE_FIELD_ZERO = 0;
constexpr int NX_SIZE_FIELD_FOUR = 4;
constexpr int NX_SIZE_FIELD_SIX = 6;
constexpr int NX_SIZE_DISPLAY_VALUE = 5;

constexpr const char* SIZE_CONTEXT = "calling UF_GDT_create/add_size_tolerance";

// What the annotation gives the size tolerance.
struct Size_Input {
    int code = 0;
    double value = 0, upper = 0, lower = 0;
    std::vector<int> toleranced, origins;
    int all_over = 0;
};

// What goes to NX: the size record, its directed dimension, the faces.
struct Size_Records {
    UF_GDT_size_s size;
    UF_GDT_display_s display;
    std::vector<int> display_values{NX_SIZE_DISPLAY_VALUE};
    bool directed_made = false;
    UF_GDT_directed_s directed;
    std::vector<tag_t> origin_tags;
    std::vector<tag_t> faces;
};

bool is_face(const GCO_Data* slots, int count, int id)
{
    return slot_record<GCO_Face>(slots, count, id, GCO_FACE) != nullptr;
}

// The first face among the ids, -1 for none.
int first_face(const GCO_Data* slots, int count, const std::vector<int>& ids)
{
    for (int e : ids)
        if (is_face(slots, count, e)) return e;
    return -1;
}

// The symbol, values and entities: false, after the error line, when the annotation has no
// values.
bool read_size_input(GCO_Data* slots, int count, int id, Size_Input* in)
{
    in->code = get_gdt_symbol_code(slots, id, 1);
    if (get_dim2_first_value(slots, id, &in->value, &in->upper, &in->lower) != 0) {
        print_error_message("Error : No size value for gco id %d\n", id);
        return false;
    }
    in->toleranced = gdt_toleranced_entities(slots, count, id, &in->all_over);
    in->origins = gdt_origin_faces(slots, count, id);
    return true;
}

int nx_size_type(int code, int fallback)
{
    switch (code) {
    case GDT_SIZE_DISTANCE: return NX_SIZE_DISTANCE;
    case GDT_SIZE_RADIUS: return NX_SIZE_RADIUS;
    case GDT_SIZE_DIAMETER: return NX_SIZE_DIAMETER;
    case GDT_SIZE_LAST: return NX_SIZE_146;
    default: return fallback;
    }
}

bool directed_symbol(int code)
{
    return code == GDT_SIZE_DISTANCE || code == GDT_SIZE_LAST;
}

// The size record and the directed dimension over the origin entities. 0, or the status
// UF_GDT_init answered.
int build_size_records(const GCO_Data* slots, int count, const Size_Input& in, Size_Records* r)
{
    int status = UF_GDT_init(UF_GDT_SIZE_KIND, &r->size);
    if (status == 0) status = UF_GDT_init(UF_GDT_DISPLAY_KIND, &r->display);
    if (status == 0 && !in.origins.empty())
        status = UF_GDT_init(UF_GDT_DIRECTED_KIND, &r->directed);
    if (status != 0) return status;
    UF_GDT_size_s& s = r->size;
    s.type = nx_size_type(in.code, s.type);
    s.nominal = in.value;
    s.field2 = NX_SIZE_FIELD_ZERO;
    s.upper = in.upper;
    s.field4 = NX_SIZE_FIELD_FOUR;
    s.field5 = NX_SIZE_FIELD_ZERO;
    s.lower = -in.lower; // NX takes the lower deviation signed
    s.field7 = NX_SIZE_FIELD_FOUR;
    s.field8 = NX_SIZE_FIELD_SIX;
    r->display.count = static_cast<int>(r->display_values.size());
    r->display.values = r->display_values.data();
    s.display = &r->display;
    s.field10 = NX_SIZE_FIELD_FOUR;
    if (!in.origins.empty()) {
        for (int o : in.origins) r->origin_tags.push_back(slot_nx_tag(slots, count, o));
        r->directed.kind = in.code == GDT_SIZE_DISTANCE ? NX_DIRECTED_DISTANCE : NX_DIRECTED_OTHER;
        r->directed.size = s; // as it stands before a diameter becomes a radius
        r->directed.origin_count = static_cast<int>(r->origin_tags.size());
        r->directed.origins = r->origin_tags.data();
        r->directed_made = true;
    }
    return 0;
}

// The toleranced faces, then the origin faces: their NX tags.
std::vector<tag_t> face_list(const GCO_Data* slots, int count, const Size_Input& in)
{
    std::vector<tag_t> faces;
    for (const std::vector<int>* ids : {&in.toleranced, &in.origins})
        for (int e : *ids)
            if (is_face(slots, count, e)) faces.push_back(slot_nx_tag(slots, count, e));
    return faces;
}

// A diameter over several faces: each face a part of the cylinder, NX takes it as a radius.
void diameter_over_faces(const Size_Input& in, Size_Records* r)
{
    if (r->faces.size() <= 1 || in.code != GDT_SIZE_DIAMETER) return;
    r->size.type = NX_SIZE_RADIUS;
    r->size.nominal /= 2;
    r->size.upper /= 2;
    r->size.lower /= 2;
}

int set_directed(tag_t tag, const Size_Input& in, const Size_Records& r, int status)
{
    if (!directed_symbol(in.code) || !r.directed_made) return status;
    return UF_GDT_set_directed_dimension(tag, &r.directed);
}

// The size tolerance added to the feature already over the faces. The last NX status.
int add_to_feature(tag_t feature, const Size_Input& in, const Size_Records& r)
{
    print_info_message("Add size tolerance feat_tag %d\n", static_cast<int>(feature));
    int status = UF_GDT_add_size_tolerance(feature, &r.size);
    print_info_message("Add size tolerance returns %d\n", status);
    print_info_message("  toltype %d\n", in.code);
    if (status == 0) status = set_directed(feature, in, r, status);
    return status;
}

// A new tolerance feature over the faces (at least one) carrying the size tolerance: *tag,
// NULL_TAG when none was made. The last NX status.
int create_feature(GCO_Data* slots, int count, int id, const Size_Input& in, const Size_Records& r,
                   tag_t* tag)
{
    *tag = NULL_TAG;
    Gdt_Feature_Record f;
    int status = f.init();
    if (status != 0) return status;
    const int first = first_face(slots, count, in.toleranced);
    int zone = 0, type = 0;
    if (first >= 0) {
        f.name = "#" + std::to_string(slots[first].he_id);
        if (ask_tolerance_feature_type_ug(slots, count, first, &zone, &type) == 0)
            f.feature.feature_type = type;
    }
    if (in.all_over) f.feature.option = UF_GDT_ALL_OVER_OPTION;
    f.faces = r.faces;
    f.display_values = {NX_SIZE_DISPLAY_VALUE};
    f.face_set = {r.faces.front()};
    f.with_face_set = true;
    f.link();
    print_info_message("Create size tolerance for gco id %d\n", id);
    status = UF_GDT_create_size_tolerance(&f.feature, &r.size, tag);
    if (status != 0) *tag = NULL_TAG;
    print_info_message("Create size tolerance returns %d, tag %d\n", status,
                       static_cast<int>(*tag));
    print_info_message("  toltype %d\n", in.code);
    if (status == 0 && *tag != NULL_TAG) status = set_directed(*tag, in, r, status);
    return status;
}

// The annotation made a plain one on its faces: the size tolerance is not written as GD&T.
void fall_back(GCO_Data* slots, int count, int id)
{
    convert_gdt_relations_to_datums(slots, count, id);
}

} // namespace

int create_size_tolerance_ug(GCO_Data* slots, int count, int* ids, int index)
{
    if (slots == nullptr || ids == nullptr || index < 0) return 0;
    const int id = ids[index];
    if (slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2) == nullptr) {
        print_error_message("Error : gco id %d is no size annotation\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
        return 0;
    }
    Size_Input in;
    Size_Records r;
    if (!read_size_input(slots, count, id, &in)) {
        run_status.write_status = RUN_STATUS_FAILED;
        fall_back(slots, count, id);
        return 0;
    }
    // Without a face no feature can carry the size (none can exist over them either).
    r.faces = face_list(slots, count, in);
    if (r.faces.empty()) {
        print_error_message("Error : Failure to identify tolerance feature for gco id %d\n", id);
        fall_back(slots, count, id);
        return 0;
    }
    int status = build_size_records(slots, count, in, &r);
    if (status != 0) {
        report_uf_failure(SIZE_CONTEXT, status);
        run_status.write_status = RUN_STATUS_FAILED;
        fall_back(slots, count, id);
        return 0;
    }
    diameter_over_faces(in, &r);
    const tag_t existing = find_tolerance_feature_of_faces_ug(
        slots, count, static_cast<int>(in.toleranced.size()), in.toleranced.data());
    if (existing != NULL_TAG) {
        status = add_to_feature(existing, in, r);
    } else {
        tag_t made = NULL_TAG;
        status = create_feature(slots, count, id, in, r, &made);
        if (made == NULL_TAG) fall_back(slots, count, id);
    }
    if (status != 0) {
        report_uf_failure(SIZE_CONTEXT, status);
        run_status.write_status = RUN_STATUS_FAILED;
    }
    return 0;
}
