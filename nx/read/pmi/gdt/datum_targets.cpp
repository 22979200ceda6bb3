// A datum identifier with its datum targets: one datum target entity per target of a kind the
// neutral model holds (with its point entities after it), then the datum feature naming the
// targets made and the faces it stands on.
#include <cmath>
#include <string>
#include <vector>

#include "gco/drafting/gdt_builders.h"
#include "gco/drafting/gdt_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/notes/gdt_display_readers.h"
#include "nx/read/pmi/gdt/gdt_readers.h"
#include "nx/read/pmi/gdt/gdt_slots.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int kDatumLayer = 1;
constexpr double kNoSize = -1.0;

// What a target of one NX kind becomes: its display instance subtype and its target code.
struct Target_Kind {
    int nx_type;
    int instance_subtype;
    int code;
    int points; // point entities the target entity brings
};
constexpr Target_Kind kTargetKinds[] = {
    {UF_GDT_DATUM_TARGET_POINT_TYPE, GDT_INSTANCE_POINT_TARGET, TARGET_POINT, 1},
    {UF_GDT_DATUM_TARGET_LINE_TYPE, GDT_INSTANCE_LINE_TARGET, TARGET_LINE, 2},
    {UF_GDT_DATUM_TARGET_DIA_TYPE, GDT_INSTANCE_CIRCLE_TARGET, TARGET_CIRCLE, 1},
    {UF_GDT_DATUM_TARGET_RECT_TYPE, GDT_INSTANCE_RECT_TARGET, TARGET_RECTANGLE, 1},
};

const Target_Kind* target_kind_of(int nx_type)
{
    for (const Target_Kind& k : kTargetKinds)
        if (k.nx_type == nx_type) return &k;
    return nullptr;
}

// One target as read from NX: its number, position(s) and sizes.
struct Target_Parms {
    int number = 0;
    Vec3 p1{}, p2{};
    double sizes[2] = {kNoSize, kNoSize};
};

// The datum being read: its slots, the entity index and what the datum feature will name.
struct Datum_Read {
    tag_t datum;
    GCO_Data* slots;
    int* gco_id;
    std::string label;
    std::vector<int> faces;   // NX tags, made positive
    std::vector<int> targets; // gco ids of the targets made, in NX's order
};

// A view of the slots as far as the reader sized them: the builders never grow the block.
GCO_Block view_of(const Datum_Read& r)
{
    return GCO_Block{r.slots, *r.gco_id, nx_reader_state.initial_capacity, 0, GCO_BLOCK_NX};
}

void data_lost()
{
    run_status.read_status = RUN_STATUS_FAILED;
}

// The first tolerance type NX gives for the target; -1 when it gives none.
int first_type_of(tag_t target)
{
    int count = 0;
    int* types = nullptr;
    const int status = UF_GDT_ask_tolerance_types(target, &count, &types);
    const int type = status == 0 && types != nullptr && count > 0 ? types[0] : -1;
    UF_free(types);
    if (report_uf_failure("UF_GDT_ask_tolerance_types", status) != 0) data_lost();
    return type;
}

// A smart point's coordinates.
bool point_of(tag_t point, Vec3* p)
{
    double xyz[3] = {0, 0, 0};
    if (report_uf_failure("UF_CURVE_ask_point_data", UF_CURVE_ask_point_data(point, xyz)) != 0)
        return false;
    *p = Vec3{xyz[0], xyz[1], xyz[2]};
    return true;
}

bool read_point_target(tag_t target, Target_Parms* t)
{
    UF_GDT_target_point_s* parms = nullptr;
    if (report_uf_failure("UF_GDT_ask_target_point_parms",
                          UF_GDT_ask_target_point_parms(target, &parms)) != 0 ||
        parms == nullptr)
        return false;
    t->number = parms->number;
    t->p1 = Vec3{parms->location[0], parms->location[1], parms->location[2]};
    UF_GDT_free(UF_GDT_TARGET_POINT_KIND, parms);
    return true;
}

bool read_line_target(tag_t target, Target_Parms* t)
{
    UF_GDT_target_line_s* parms = nullptr;
    if (report_uf_failure("UF_GDT_ask_target_line_parms",
                          UF_GDT_ask_target_line_parms(target, &parms)) != 0 ||
        parms == nullptr)
        return false;
    t->number = parms->number;
    const bool read = point_of(parms->point1, &t->p1) && point_of(parms->point2, &t->p2);
    UF_GDT_free(UF_GDT_TARGET_LINE_KIND, parms);
    return read;
}

bool read_circle_target(tag_t target, Target_Parms* t)
{
    UF_GDT_target_dia_s* parms = nullptr;
    if (report_uf_failure("UF_GDT_ask_target_dia_parms",
                          UF_GDT_ask_target_dia_parms(target, &parms)) != 0 ||
        parms == nullptr)
        return false;
    t->number = parms->number;
    t->sizes[0] = parms->diameter;
    t->sizes[1] = parms->second;
    const bool read = point_of(parms->point, &t->p1);
    UF_GDT_free(UF_GDT_TARGET_DIA_KIND, parms);
    return read;
}

bool read_rect_target(tag_t target, Target_Parms* t)
{
    UF_GDT_target_rect_s* parms = nullptr;
    if (report_uf_failure("UF_GDT_ask_target_rect_parms",
                          UF_GDT_ask_target_rect_parms(target, &parms)) != 0 ||
        parms == nullptr)
        return false;
    t->number = parms->number;
    t->sizes[0] = parms->width;
    t->sizes[1] = parms->height;
    const bool read = point_of(parms->point, &t->p1);
    UF_GDT_free(UF_GDT_TARGET_RECT_KIND, parms);
    return read;
}

bool read_target_parms(tag_t target, const Target_Kind& kind, Target_Parms* t)
{
    switch (kind.code) {
    case TARGET_POINT: return read_point_target(target, t);
    case TARGET_LINE: return read_line_target(target, t);
    case TARGET_CIRCLE: return read_circle_target(target, t);
    default: return read_rect_target(target, t);
    }
}

// A record the display instance reader left in the slot without a header is made an entity of
// the block, so that the builders complete it rather than refuse it.
bool adopt_current(GCO_Data& slot)
{
    if (slot.entity == nullptr || slot.header != nullptr) return true;
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, kDatumLayer,
                                       GCO_REALM_MODEL, DRAFT_YES, DRAFT_YES, DRAFT_USAGE_NORMAL);
    return check_alloc(slot.header, "RD_GDT_datum_targets_UG") == 0;
}

// A record the display instance reader left without a header that no entity will take.
void drop_current(GCO_Data* slots, int id)
{
    if (id < 0 || id >= nx_reader_state.initial_capacity) return;
    GCO_Data& s = slots[id];
    if (s.header == nullptr && s.entity != nullptr)
        free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
}

// The target entity with its points at the entity index: its gco id, or -1 with the run told.
int make_target(Datum_Read& r, tag_t target, const Target_Kind& kind, const Target_Parms& t)
{
    const std::string name = r.label + std::to_string(t.number);
    read_gdt_display_instances(target, r.slots, r.gco_id, kind.instance_subtype);
    if (!gdt_slot_in_block(*r.gco_id + kind.points, "datum target", target) ||
        !adopt_current(r.slots[*r.gco_id])) {
        drop_current(r.slots, *r.gco_id);
        data_lost();
        return -1;
    }
    GCO_Block view = view_of(r);
    const int id =
        create_datum_target_dim2(&view, r.gco_id, kind.code, name.c_str(), t.sizes, t.p1, t.p2);
    if (id < 0) {
        print_error_message("ERROR : datum target %s of NX tag %d not stored\n", name.c_str(),
                            static_cast<int>(target));
        data_lost();
    }
    return id;
}

void read_target(Datum_Read& r, tag_t target)
{
    const int type = first_type_of(target);
    const int n = *r.gco_id;
    const Target_Kind* kind = target_kind_of(type);
    Target_Parms t;
    if (kind != nullptr && read_target_parms(target, *kind, &t)) {
        const int id = make_target(r, target, *kind, t);
        if (id >= 0) r.targets.push_back(id);
    } else if (kind != nullptr) {
        data_lost(); // NX could not give what the target is made of
    }
    // A target's first slot keeps the source id a reader gave it; a fresh one takes the target's.
    if (n < *r.gco_id && r.slots[n].header != nullptr && r.slots[n].he_id < 0)
        r.slots[n].he_id = static_cast<int>(target);
}

// The datum's label and faces; false when NX cannot give the label.
bool read_datum(Datum_Read& r)
{
    char* label = nullptr;
    if (report_uf_failure("UF_GDT_ask_label_of_datum",
                          UF_GDT_ask_label_of_datum(r.datum, &label)) != 0)
        return false;
    r.label = label != nullptr ? label : "";
    UF_free(label);
    UF_GDT_feature_s* parms = nullptr;
    if (report_uf_failure("UF_GDT_ask_feature_parms", UF_GDT_ask_feature_parms(r.datum, &parms)) !=
            0 ||
        parms == nullptr) {
        data_lost(); // the datum still names its targets, but not the faces it stands on
        return true;
    }
    for (int i = 0; parms->faces != nullptr && i < parms->face_count; ++i)
        r.faces.push_back(std::abs(static_cast<int>(parms->faces[i])));
    UF_GDT_free(UF_GDT_FEATURE_KIND, parms);
    return true;
}

void read_targets(Datum_Read& r)
{
    int count = 0;
    tag_t* targets = nullptr;
    if (report_uf_failure("UF_GDT_ask_targets_of_datum",
                          UF_GDT_ask_targets_of_datum(r.datum, &count, &targets)) != 0) {
        data_lost();
        return;
    }
    for (int k = 0; targets != nullptr && k < count; ++k) read_target(r, targets[k]);
    UF_free(targets);
}

// The datum feature at the entity index, over what its display instance left there.
int make_datum(Datum_Read& r)
{
    read_gdt_display_instances(r.datum, r.slots, r.gco_id, GDT_INSTANCE_DATUM);
    if (!gdt_slot_in_block(*r.gco_id, "datum feature", r.datum)) return -1;
    GCO_Data& slot = r.slots[*r.gco_id];
    GCO_Dimension2* shown = slot.header == nullptr ? static_cast<GCO_Dimension2*>(slot.entity)
                                                   : gdt_dimension2_at(r.slots, *r.gco_id);
    if (shown != nullptr) shown->dim_type = DIM2_DATUM_FEATURE;
    if (!adopt_current(slot)) {
        drop_current(r.slots, *r.gco_id);
        return -1;
    }
    GCO_Block view = view_of(r);
    const int id = create_datum_feature_dim2(&view, r.gco_id, r.faces.data(),
                                             static_cast<int>(r.faces.size()), r.label.c_str(),
                                             static_cast<int>(r.targets.size()), r.targets.data());
    if (id < 0) {
        print_error_message("ERROR : datum %s of NX tag %d not stored\n", r.label.c_str(),
                            static_cast<int>(r.datum));
        return -1;
    }
    r.slots[id].he_id = static_cast<int>(r.datum);
    return id;
}

} // namespace

int RD_GDT_datum_targets_UG(tag_t tag, GCO_Data* slots, int* gco_id)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_info_message("DEBG : Begin RD_GDT_datum_targets_UG\n");
    int id = -1;
    Datum_Read r{tag, slots, gco_id, {}, {}, {}};
    if (slots != nullptr && gco_id != nullptr && read_datum(r)) {
        read_targets(r);
        id = make_datum(r);
    }
    if (id < 0) data_lost();
    if (tracing) print_info_message("DEBG : End RD_GDT_datum_targets_UG [%d]\n", id < 0 ? -1 : 0);
    return id;
}
