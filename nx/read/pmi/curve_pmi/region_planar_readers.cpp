// The region readers of the planar form: a dimension2 of pattern kind in the region's annotation
// plane, its graphics the region's lines, arcs and splines; and the arbitrary region, planar when
// every curve is a line or an arc in one plane, else its curves as plain entities.
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/copy/block_copy.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/curves/curve_convert.h"
#include "nx/read/curve_entities.h"
#include "nx/read/pmi/annotation_origin.h"
#include "nx/read/pmi/curve_pmi/dim2_curve_graphics.h"
#include "nx/read/pmi/curve_pmi/region_frame.h"
#include "nx/read/pmi/curve_pmi/region_readers.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

namespace NXA = NXOpen::Annotations;

// The tolerance the line test takes again before a curve counts as free-form.
constexpr double REGION_WIDER_LINE_TOLERANCE = 10.0;

const Region_Reader_Texts PLANAR_TEXTS = {
    "get_planar_region_data", "ERROR: Non planar region\n",
    "ERROR : Exception thrown in 'get_planar_region_data' for tag ",
    "ERROR : Unknown Exception thrown for Planar Region PMI Tag ", true};
const Region_Reader_Texts ARBITRARY_TEXTS = {
    "get_arbitrary_region_data", "ERROR: Non Arbitrary region\n",
    "ERROR : Exception thown in 'get_arbitrary_region_data' for tag ",
    "ERROR : Unknown Exception thown for Arbitrary Region PMI Tag ", false};
constexpr const char* ARBITRARY_SET_NAME = "ARBITRARY_REGION_%d";

bool planar(int kind)
{
    return kind != NXA::RegionBuilder::TypesCylindrical &&
           kind != NXA::RegionBuilder::TypesArbitrary;
}
bool arbitrary(int kind)
{
    return kind == NXA::RegionBuilder::TypesArbitrary;
}

// --- the planar form

struct Planar_Read {
    tag_t tag;
    GCO_Data* slots;
    int* gco_id;
    GCO_Dimension2* record = nullptr; // owned until registered
    int result = 0;
};

// The text's orient the plane's orientation transposed (its rows X, Y, Z the columns), its
// origin the orientation times p; the plane's type logged.
void place_in_plane(GCO_Dimension2* record, NXOpen::Xform* plane, const NXOpen::Point3d& p)
{
    int type = 0, subtype = 0;
    if (plane->Tag() != NULL_TAG)
        report_uf_failure("UF_OBJ_ask_type_and_subtype ",
                          UF_OBJ_ask_type_and_subtype(plane->Tag(), &type, &subtype));
    print_debug_message("INFO : plane tag is type %d, stype %d\n", type, subtype);
    const NXOpen::Matrix3x3 o = plane->Orientation();
    const double m[3][3] = {{o.Xx, o.Xy, o.Xz}, {o.Yx, o.Yy, o.Yz}, {o.Zx, o.Zy, o.Zz}};
    if (record->ntext < 1 || record->text == nullptr || record->text[0] == nullptr) return;
    Gco_char_block2* b = record->text[0];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) b->orient.m[i][j] = m[j][i];
    b->origin.x = m[0][0] * p.X + m[0][1] * p.Y + m[0][2] * p.Z;
    b->origin.y = m[1][0] * p.X + m[1][1] * p.Y + m[1][2] * p.Z;
    b->origin.z = m[2][0] * p.X + m[2][1] * p.Y + m[2][2] * p.Z;
}

// The record into the model when it draws anything (and there is room for it).
void register_planar_record(Planar_Read& r)
{
    if (r.record->ngraphics < 1) return;
    if (!curve_pmi_slot_in_block(*r.gco_id, PLANAR_TEXTS.routine)) return;
    const int id = *r.gco_id;
    if (!register_region_record(r.tag, r.record, r.slots, r.gco_id, &r.result)) return;
    GCO_Dimension2* record = r.record;
    r.record = nullptr;
    print_info_message("INFO : PMI Planar Region NX id %d processed - gco id %d\n",
                       static_cast<int>(r.tag), id);
    if (addin_options.run.rddim_diags != 0) print_dimension2(record);
}

void read_planar_region(Planar_Read& r)
{
    Region_Open open;
    if (!open_region_of_kind(r.tag, PLANAR_TEXTS, planar, &open)) {
        r.result = -1;
        return;
    }
    NXOpen::Point3d p;
    NXOpen::Point* origin = open.builder->Origin();
    if (origin != nullptr) p = origin->Coordinates();
    log_region_associated_objects(open.region);
    if (origin == nullptr) p = open.region->AnnotationOrigin();
    // A region without a model plane keeps the placement its plane origin gave the text.
    if (NXOpen::Xform* plane = open.region->AnnotationPlane()) place_in_plane(r.record, plane, p);
    walk_boundary_then_hatch(open.region, [&r](const Region_Curve& c) {
        r.result = add_curve_to_dim2(r.record, c.tag, c.type, c.subtype);
        return true;
    });
    register_planar_record(r);
}

// --- the arbitrary region

// The region's curve entities before they reach the model: every slot empty at the start and
// every entity removed at the end, whichever way the read ends.
struct Temporary_Curves {
    explicit Temporary_Curves(size_t n)
        : slots(n, GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr})
    {}
    Temporary_Curves(const Temporary_Curves&) = delete;
    Temporary_Curves& operator=(const Temporary_Curves&) = delete;
    ~Temporary_Curves()
    {
        for (int k = 0; k < count; ++k) remove_gco_entity(slots.data(), k);
    }
    std::vector<GCO_Data> slots;
    int count = 0; // entities read into slots
};

struct Arbitrary_Read {
    tag_t tag;
    GCO_Data* slots;
    int* gco_id;
    int first = 0;
    double tolerance = 0;
    bool free_form = false;
    int result = 0;
};

// Whether the pcurve is a line within the tolerance or ten times it, or an arc within it.
bool straight_or_circular(GCO_Pcurve* pcurve, double tolerance)
{
    GCO_String* line = nullptr;
    if (pcurve_to_line(pcurve, tolerance, &line) == 0 ||
        pcurve_to_line(pcurve, REGION_WIDER_LINE_TOLERANCE * tolerance, &line) == 0) {
        free_string(&line);
        return true;
    }
    GCO_Conic* arc = nullptr;
    if (pcurve_to_arc(pcurve, tolerance, &arc) != 0) return false;
    free_conic(&arc);
    return true;
}

void read_arbitrary_curve(Arbitrary_Read& r, Temporary_Curves& t, const Region_Curve& c)
{
    const int at = t.count;
    r.result = add_ug_curve_entity(c.tag, t.slots.data(), &t.count);
    if (t.count == at) return;
    const GCO_Data& s = t.slots[at];
    if (s.header->entity_type == GCO_PCURVE &&
        !straight_or_circular(static_cast<GCO_Pcurve*>(s.entity), r.tolerance))
        r.free_form = true;
}

// The region's curves copied into the model as plain entities with the set name.
void copy_arbitrary_curves(Arbitrary_Read& r, Temporary_Curves& t)
{
    for (int k = 0; k < t.count; ++k) {
        if (!curve_pmi_slot_in_block(*r.gco_id, ARBITRARY_TEXTS.routine)) break;
        const int id = *r.gco_id;
        if (copy_gco_data(t.slots.data(), k, r.slots, id) == 0) {
            ++*r.gco_id;
            continue;
        }
        // Whatever the failed copy left goes; the curve is lost and the run says so.
        remove_gco_entity(r.slots, id);
        r.slots[id].he_id = r.slots[id].tg_id = GCO_ID_NONE;
        run_status.read_status = RUN_STATUS_FAILED;
    }
    add_region_set_name(r.slots, r.first, *r.gco_id, ARBITRARY_SET_NAME);
    print_info_message(
        "INFO : PMI Planar Region UG id %d processed as graphic lines - gco id (%d - %d)\n",
        static_cast<int>(r.tag), r.first, *r.gco_id - 1);
}

void finish_arbitrary_region(Arbitrary_Read& r, Temporary_Curves& t)
{
    if (t.count > 0 && !curve_pmi_slot_in_block(*r.gco_id, ARBITRARY_TEXTS.routine)) return;
    GCO_Dimension2* record = nullptr;
    if (t.count > 0 && !r.free_form)
        r.result = make_planar_dim2_from_curves(r.tag, t.slots.data(), t.count, &record, r.slots,
                                                r.gco_id);
    if (record == nullptr && t.count > 0)
        copy_arbitrary_curves(r, t);
    else
        print_info_message("INFO : PMI Arbitrary Region UG id %d processed - gco id %d\n",
                           static_cast<int>(r.tag), r.first);
}

void read_arbitrary_region(Arbitrary_Read& r)
{
    Region_Open open;
    if (!open_region_of_kind(r.tag, ARBITRARY_TEXTS, arbitrary, &open)) {
        r.result = -1;
        return;
    }
    log_region_associated_objects(open.region);
    const auto boundary = region_curves(open.region, Region_List::boundary);
    const auto hatch = region_curves(open.region, Region_List::hatch);
    Temporary_Curves t(boundary.size() + hatch.size());
    const Region_Curve_Step step = [&r, &t](const Region_Curve& c) {
        read_arbitrary_curve(r, t, c);
        return true;
    };
    walk_region_curves(boundary, Region_List::boundary, step);
    walk_region_curves(hatch, Region_List::hatch, step);
    finish_arbitrary_region(r, t);
}

} // namespace

int get_planar_region_data(tag_t tag, GCO_Data* slots, int* gco_id)
{
    if (!region_arguments_usable(slots, gco_id)) return -1;
    Planar_Read r{tag, slots, gco_id};
    r.record = create_dimension2(GCO_DIM2_BLANK_STYLED);
    if (r.record == nullptr) {
        print_error_message("ERROR : No memory for the record of region %d (gco id %d)\n",
                            static_cast<int>(tag), *gco_id);
        run_status.read_status = RUN_STATUS_FAILED;
        return -1;
    }
    r.record->dim_type = DIM2_KIND_PATTERN;
    r.record->sub_type = region_record_sub_type();
    r.result = dr_ug_dim2_plane_origin(tag, r.record);
    run_region_read(PLANAR_TEXTS, tag, [&r] { read_planar_region(r); });
    // A record that was not registered goes with the read.
    if (r.record != nullptr) free_dimension2(&r.record);
    return r.result;
}

int get_arbitrary_region_data(tag_t tag, GCO_Data* slots, int* gco_id)
{
    if (!region_arguments_usable(slots, gco_id)) return -1;
    Arbitrary_Read r{tag, slots, gco_id};
    r.first = *gco_id;
    r.tolerance = region_tolerance();
    run_region_read(ARBITRARY_TEXTS, tag, [&r] { read_arbitrary_region(r); });
    return r.result;
}
