// NX PMI line welds: the weld's builder (never committed) gives its origin, its lettering, laid
// on the record's texts as a note's is, and its leaders, each drawn with
// build_pmi_leader_graphics from the text point the record's kind and text box give.
#include "nx/read/pmi/curve_pmi/line_welds.h"

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"
#include "nx/read/notes/note_frame.h"
#include "nx/read/pmi/leaders/leader_data.h"
#include "nx/read/pmi/leaders/leader_graphics.h"
#include "nx/read/pmi/leaders/text_box_graphics.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/stroking/text_box_leaders.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

namespace NXA = NXOpen::Annotations;
using Leader = NXA::LeaderData;

// The symbol length build_pmi_leader_graphics takes from the text height.
constexpr double NO_ARROW_SIZE = -1.0;
// Box corners: lower left (x, y), lower right, upper left, upper right.
constexpr int BOX_XMIN = 0, BOX_YMIN = 1, BOX_YMAX = 5;

constexpr Note_Reader_Names WELD_NAMES = {"get_weld_data",
                                          "ERROR : Unknown Exception thrown for Weld PMI Tag "};
constexpr const char* LEADER_NX_ERROR =
    "ERROR : Exception thown in 'get_pmi_leader_data2' for tag ";
constexpr const char* LEADER_UNKNOWN_ERROR = "ERROR : Unknown Exception thown for PMI Leader2 ";

bool has_text_block(const GCO_Dimension2* record)
{
    return record != nullptr && record->ntext > 0 && record->text != nullptr &&
           record->text[0] != nullptr;
}

// What build_pmi_leader_graphics needs to draw a leader at all.
bool has_first_subtext(const GCO_Dimension2* record)
{
    return has_text_block(record) && record->text[0]->nstxt > 0 &&
           record->text[0]->stxt != nullptr && record->text[0]->stxt[0] != nullptr;
}

// An NX exception's line on standard output after its head, then the exception asserted with
// its own code (what that throws stays here: the read already ends).
void report_nx_exception(const std::string& head, const NXOpen::NXException& e)
{
    std::cout << head << " Message : " << e.Message() << " Code : " << e.ErrorCode() << "\n"
              << std::flush;
    try {
        e.AssertErrorCode(e.ErrorCode());
    } catch (...) {}
}

// The weld's origin in the plane of text 0: the transpose of its orient applied, or the origin
// itself without a text block.
Vec3 origin_in_plane(const GCO_Dimension2& record, const double origin[3])
{
    Mat3 t;
    mat3_identity(&t);
    if (has_text_block(&record)) {
        const Mat3& o = record.text[0]->orient;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) t.m[i][j] = o.m[j][i];
    }
    Vec3 pt{};
    mat3_apply(t, {origin[0], origin[1], origin[2]}, &pt);
    return pt;
}

// The record's text box: recomputed from its text strokes (and stored on the slot, which must
// hold the record for that) with calc_dim_extents, else NX's box of the weld. False without one.
bool read_extents(GCO_Dimension2* record, tag_t weld, GCO_Data* slots, int slot,
                  double box[TEXT_BOX_VALUES])
{
    if (addin_options.view.calc_dim_extents == 0)
        return get_annotation_extenst(weld, record, box) == 0;
    slots[slot].entity = record;
    return calc_dim_extents_from_graphics(slots, slot) == 0 &&
           get_dim_extents_attribute(slots[slot].attributes, box) == 1;
}

// What one leader read gathers before it is drawn.
struct Weld_Leader {
    double text_point[3] = {};
    Vec3 arrow{};
    double stub = 0;
    int side = PMI_STUB_LEFT;
    int kind = PMI_LEADER_PLAIN;
    Pmi_Arrowhead head = pmi_arrowhead(-1);
    double arrow_size = NO_ARROW_SIZE;
    std::vector<double> jogs; // 3 per jog, model coordinates
};

// A selection's point (NXException when NX gives no selection).
Vec3 selected_point(NXA::SelectTaggedObject* selection)
{
    if (selection == nullptr) throw NXOpen::NXException::Create(NX_status_null_argument);
    NXOpen::TaggedObject* object = nullptr;
    NXOpen::View* view = nullptr;
    NXOpen::Point3d p;
    selection->GetValue(&object, &view, &p);
    return {p.X, p.Y, p.Z};
}

const char* leader_type_name(int type)
{
    if (type == Leader::LeaderTypePlain) return "Plain";
    if (type == Leader::LeaderTypeAllAround) return "Around";
    return "?";
}

// The arrow point, the stub, the leader type and the arrowhead, logged (NX calls: may throw).
void read_leader_values(Leader* leader, Weld_Leader* r)
{
    r->arrow = selected_point(leader->Leader());
    print_debug_message("INFO : Arrow location %f %f %f\n", r->arrow.x, r->arrow.y, r->arrow.z);
    r->stub = leader->StubSize();
    const int arrowhead = static_cast<int>(leader->Arrowhead());
    r->side = static_cast<int>(leader->StubSide());
    const int type = static_cast<int>(leader->TerminatorType());
    print_debug_message("INFO : Stub size = %f ", r->stub);
    print_debug_message("%s\n", weld_stub_shift(r->stub, r->side, r->text_point));
    print_debug_message("INFO : Leader Type = %d (%s)\n", type, leader_type_name(type));
    r->kind = type == Leader::LeaderTypeAllAround ? PMI_LEADER_ALL_AROUND : PMI_LEADER_PLAIN;
    r->head = pmi_arrowhead(arrowhead);
    print_debug_message("INFO : Arrow Type = %d (%s)\n", arrowhead, r->head.name);
}

// The weld's arrow size preference; none when NX cannot give the preferences.
double weld_arrow_size(tag_t weld)
{
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "", diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
    if (UF_DRF_ask_object_preferences(weld, mpi, mpr, radius, diameter) != 0) return NO_ARROW_SIZE;
    return mpr[DRF_R_ARROW_SIZE];
}

// The jog points, none when the list's array does not hold its size of them.
void read_jogs(Leader* leader, Weld_Leader* r)
{
    NXA::SelectTaggedObjectList* list = leader->Jogs();
    const int n = list != nullptr ? list->Size() : 0;
    if (n <= 0) return;
    const std::vector<NXA::SelectTaggedObject*> jogs = list->GetSelectObjectArray();
    bool whole = jogs.size() == static_cast<size_t>(n);
    for (const NXA::SelectTaggedObject* j : jogs) whole = whole && j != nullptr;
    if (!whole) {
        print_error_message("ERROR: leader jog count error (%d %d)\n", n,
                            static_cast<int>(jogs.size()));
        return;
    }
    r->jogs.reserve(3 * jogs.size());
    for (NXA::SelectTaggedObject* j : jogs) {
        const Vec3 p = selected_point(j);
        print_debug_message("INFO : jog pt (%f %f %f)\n", p.x, p.y, p.z);
        r->jogs.insert(r->jogs.end(), {p.x, p.y, p.z});
    }
}

// Reads the leader and draws it (NX calls: may throw).
void read_and_draw(Leader* leader, GCO_Dimension2* record, tag_t weld, const double origin[3],
                   GCO_Data* slots, int slot, int* gco_id)
{
    Weld_Leader r;
    const Vec3 pt = origin_in_plane(*record, origin);
    const double plane_origin[3] = {pt.x, pt.y, pt.z};
    double box[TEXT_BOX_VALUES] = {};
    const bool boxed = read_extents(record, weld, slots, slot, box);
    weld_text_point(record, boxed ? box : nullptr, plane_origin, r.text_point);
    read_leader_values(leader, &r);
    r.arrow_size = weld_arrow_size(weld);
    read_jogs(leader, &r);
    const int jog_count = static_cast<int>(r.jogs.size() / 3);
    const int drawn = build_pmi_leader_graphics(
        record, r.arrow, r.text_point, jog_count, r.jogs.empty() ? nullptr : r.jogs.data(), r.kind,
        r.stub, r.side, r.head.type, r.head.sub_type, r.arrow_size, slots, slot, gco_id);
    if (drawn != 0) run_status.read_status = RUN_STATUS_FAILED;
}

// The weld's origin from its builder's origin selection (the placed point asked first, as NX
// has it, not used).
void weld_origin(NXA::LineWeldBuilder* builder, double origin[3])
{
    NXA::OriginBuilder* o = builder->Origin();
    if (o == nullptr) throw NXOpen::NXException::Create(NX_status_null_argument);
    o->OriginPoint();
    const Vec3 p = selected_point(o->Origin());
    origin[0] = p.x, origin[1] = p.y, origin[2] = p.z;
}

// Every leader of the builder in order, each fetched by its index; none when the record has no
// text to draw them against (they are lost: said, and the read status set).
void add_weld_leaders(NXA::LineWeldBuilder* builder, GCO_Dimension2* record, tag_t tag,
                      const double origin[3], GCO_Data* slots, int slot, int* counter)
{
    NXA::LeaderDataList* list = builder->Leader()->Leaders();
    const int n = list->Length();
    if (n <= 0) return;
    if (!has_first_subtext(record)) {
        print_error_message("WARN : Weld PMI tag %u has no text - its %d leaders are not read\n",
                            static_cast<unsigned>(tag), n);
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    for (int k = 0; k < n; ++k)
        get_pmi_leader_data2(list->FindItem(k), record, tag, origin, slots, slot, counter);
}

// The weld's builder, origin, lettering and leaders; the builder destroyed on every way out
// (NX calls: may throw).
void read_weld(tag_t tag, GCO_Dimension2* record, GCO_Data* slots, int slot, int* counter)
{
    NXOpen::Part* part = note_display_part();
    auto* weld = dynamic_cast<NXA::PmiLineWeld*>(note_object(tag));
    NXA::LineWeldBuilder* builder = part->Annotations()->Welds()->CreatePmiLineWeldBuilder(weld);
    if (builder == nullptr) throw NXOpen::NXException::Create(NX_status_null_argument);
    Note_Builder_End end(builder);
    double origin[3] = {};
    weld_origin(builder, origin);
    const Note_Lettering lettering = read_note_lettering(builder);
    apply_note_lettering(record, lettering, lettering.size);
    add_weld_leaders(builder, record, tag, origin, slots, slot, counter);
    end.destroy();
}

} // namespace

void weld_text_point(const GCO_Dimension2* record, const double* extents,
                     const double origin_in_plane[3], double point[3])
{
    for (int i = 0; i < 3; ++i) point[i] = origin_in_plane[i];
    if (extents == nullptr || !has_text_block(record) || record->dim_type == DIM2_WELD) return;
    const Vec3& o = record->text[0]->origin;
    if (record->dim_type == DIM2_KIND_ROUGHNESS) {
        point[0] = o.x, point[1] = o.y, point[2] = o.z;
        return;
    }
    point[0] = extents[BOX_XMIN];
    point[1] = (extents[BOX_YMIN] + extents[BOX_YMAX]) / 2;
    point[2] = o.z;
}

const char* weld_stub_shift(double stub_size, int stub_side, double point[3])
{
    if (!(stub_size > WELD_STUB_MIN)) return "";
    if (stub_side == NXA::LeaderSideLeft) {
        point[0] -= stub_size;
        return " from LEFT";
    }
    if (stub_side == NXA::LeaderSideRight) {
        point[0] += stub_size;
        return " from RIGHT";
    }
    return "";
}

int get_pmi_leader_data2(NXA::LeaderData* leader, GCO_Dimension2* record, tag_t weld,
                         const double origin[3], GCO_Data* slots, int record_slot, int* gco_id)
{
    print_debug_message("INFO : in get_pmi_leader_data2()\n");
    if (leader == nullptr || record == nullptr || slots == nullptr || origin == nullptr ||
        record_slot < 0) {
        print_error_message("ERROR : get_pmi_leader_data2 - no leader, record or slots for weld "
                            "tag %u\n",
                            static_cast<unsigned>(weld));
        run_status.read_status = RUN_STATUS_FAILED;
        return -1;
    }
    try {
        read_and_draw(leader, record, weld, origin, slots, record_slot, gco_id);
    } catch (const NXOpen::NXException& e) {
        std::ostringstream head;
        head << LEADER_NX_ERROR << static_cast<const void*>(leader);
        report_nx_exception(head.str(), e);
        run_status.read_status = RUN_STATUS_FAILED;
    } catch (...) {
        std::cout << LEADER_UNKNOWN_ERROR << std::flush;
        run_status.read_status = RUN_STATUS_FAILED;
    }
    return 0;
}

int get_weld_data(tag_t tag, GCO_Dimension2* record, GCO_Data* slots, int* counter)
{
    int slot = 0;
    if (!note_frame_entry(WELD_NAMES, tag, counter, &slot)) return 0;
    if (record == nullptr || slots == nullptr) {
        print_error_message("ERROR : get_weld_data: no record - NX tag %u not read\n",
                            static_cast<unsigned>(tag));
        run_status.read_status = RUN_STATUS_FAILED;
        return 0;
    }
    try {
        read_weld(tag, record, slots, slot, counter);
    } catch (const NXOpen::NXException& e) {
        report_nx_exception("ERROR : Exception thrown in 'get_weld_data' for tag " +
                                std::to_string(static_cast<unsigned>(tag)),
                            e);
        run_status.read_status = RUN_STATUS_FAILED;
    } catch (...) {
        report_note_unknown_exception(WELD_NAMES.unknown_message, tag);
        run_status.read_status = RUN_STATUS_FAILED;
    }
    return 0;
}
