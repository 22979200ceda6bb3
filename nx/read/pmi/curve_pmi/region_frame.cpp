// The region readers' shared frame: the region and its builder, the logged lists, the record's
// slot, the set name and the exception lines.
#include "nx/read/pmi/curve_pmi/region_frame.h"

#include <cstdio>
#include <iostream>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/pmi/curve_pmi/region_readers.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

namespace NXA = NXOpen::Annotations;

// The layer a record takes when neither NX nor the slot before it gives one.
constexpr int REGION_LAYER_UNKNOWN = 0;
// Room for a set name: its longest prefix and any int.
constexpr int REGION_SET_NAME_SIZE = 64;
// The tolerance of the line, arc and plane tests in millimetres.
constexpr double REGION_TOLERANCE_MM = 0.01;

// The object's type and subtype; 0 and 0 when NX cannot give them (reported).
Region_Curve ask_object_type(tag_t tag)
{
    Region_Curve c;
    c.tag = tag;
    // A null tag is answered without asking NX, so it causes no failure report; type and subtype
    // keep their defaults of 0.
    if (tag == NULL_TAG) return c;
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype ",
                          UF_OBJ_ask_type_and_subtype(tag, &c.type, &c.subtype)) != 0)
        c.type = c.subtype = 0;
    return c;
}

} // namespace

Region_Open::~Region_Open()
{
    // The builder is null when the object was no region or when an exception came before the
    // builder was made.
    if (builder == nullptr) return;
    // A destructor may run while another exception is on its way, and one that escapes from it
    // ends the program, so whatever Destroy throws stops here.
    try {
        builder->Destroy();
    } catch (...) {
        // Ending the builder may not end the reader's answer.
    }
}

// The result goes into the caller's Region_Open and not into a local, so the builder lives as long
// as the caller reads the region and is destroyed in the false case too.
bool open_region_of_kind(tag_t tag, const Region_Reader_Texts& texts, bool (*accepts)(int kind),
                         Region_Open* open)
{
    NXOpen::Session* session = NXOpen::Session::GetSession();
    NXOpen::Part* part = session->Parts()->Display();
    // Having no displayed part is thrown as an NX exception, so it takes the same way to
    // run_region_read's report as NX's own failures.
    if (part == nullptr) throw NXOpen::NXException::Create(NX_status_not_part);
    // The cast gives null for an object of another class, which then gets the same message as a
    // region of the wrong kind.
    open->region = dynamic_cast<NXA::Region*>(NXOpen::NXObjectManager::Get(tag));
    if (open->region != nullptr) {
        // Stored before its type is asked, so that an exception from Type() still leaves the
        // destructor a builder to destroy.
        open->builder = part->PmiManager()->PmiRegions()->CreateRegionBuilder(open->region);
        open->type = open->builder->Type();
        if (accepts(open->type)) return true;
    }
    print_error_message("%s", texts.other_kind);
    return false;
}

void log_region_associated_objects(NXA::Region* region)
{
    NXA::AssociatedObject* associated = region->GetAssociatedObject();
    // A region without an associated object yields an empty list, so a count of 0 is logged and
    // the loop does not run.
    const std::vector<NXOpen::NXObject*> objects =
        associated != nullptr ? associated->GetObjects() : std::vector<NXOpen::NXObject*>{};
    print_debug_message("INFO : there are %d associated objects \n",
                        static_cast<int>(objects.size()));
    for (NXOpen::NXObject* o : objects) {
        const tag_t tag = o != nullptr ? o->Tag() : NULL_TAG;
        ask_object_type(tag);
        print_debug_message("INFO : assoc obj Tag %d \n", static_cast<int>(tag));
    }
}

std::vector<NXOpen::Curve*> region_curves(NXA::Region* region, Region_List list)
{
    const bool hatch = list == Region_List::hatch;
    std::vector<NXOpen::Curve*> curves =
        hatch ? region->GetHatchCurves() : region->GetBoundaryCurves();
    print_debug_message(hatch ? "INFO : there are %d hatch curves\n"
                              : "INFO : there are %d boundary curves\n",
                        static_cast<int>(curves.size()));
    return curves;
}

// A null curve is not skipped: it is logged with tag 0 and handed to the step as NULL_TAG, so the
// step must cope with it. The index in the log thus matches the place in the list.
bool walk_region_curves(const std::vector<NXOpen::Curve*>& curves, Region_List list,
                        const Region_Curve_Step& step)
{
    const char* line = list == Region_List::hatch
                           ? "INFO : Hatch curve %d Tag %d (type %d, stype %d)\n"
                           : "INFO : Boundary curve %d Tag %d (type %d, stype %d)\n";
    for (size_t k = 0; k < curves.size(); ++k) {
        const Region_Curve c = ask_object_type(curves[k] != nullptr ? curves[k]->Tag() : NULL_TAG);
        print_debug_message(line, static_cast<int>(k), static_cast<int>(c.tag), c.type, c.subtype);
        // The curve that stopped the walk has already been logged; those after it are neither
        // asked for their type nor logged.
        if (!step(c)) return false;
    }
    return true;
}

bool walk_boundary_then_hatch(NXA::Region* region, const Region_Curve_Step& step)
{
    // A stop among the boundary curves returns at once, so the hatch curves are then not even
    // fetched from the region.
    if (!walk_region_curves(region_curves(region, Region_List::boundary), Region_List::boundary,
                            step))
        return false;
    return walk_region_curves(region_curves(region, Region_List::hatch), Region_List::hatch, step);
}

int region_record_sub_type()
{
    const int mode = addin_options.view.read_pmi;
    return mode == PMI_READ_RENDERED || mode == PMI_READ_LINKED ? DIM2_SUB_RENDERED
                                                                : DIM2_SUB_CROSS_HATCHING;
}

double region_tolerance()
{
    // The test guards the division: a factor of 0 or less leaves the plain 0.01. A factor of 1000,
    // for a model in metres, gives 0.00001.
    return units_factor > 0 ? REGION_TOLERANCE_MM / units_factor : REGION_TOLERANCE_MM;
}

// The true or false answer and *status are separate: when NX refuses the display properties but
// the header is made, the record is stored and true returned with a nonzero status.
bool register_region_record(tag_t region, GCO_Dimension2* record, GCO_Data* slots, int* gco_id,
                            int* status)
{
    const int id = *gco_id;
    UF_OBJ_disp_props_t props;
    *status = report_uf_failure("UF_OBJ_ask_display_properties",
                                UF_OBJ_ask_display_properties(region, &props));
    int layer = REGION_LAYER_UNKNOWN;
    // The layer from NX comes first. Otherwise the slot before is used, which needs id > 0 since
    // id 0 has none before it; failing both, the layer stays 0.
    if (*status == 0)
        layer = props.layer;
    else if (id > 0 && slots[id - 1].header != nullptr)
        layer = slots[id - 1].header->layer_number;
    // The header is made before the slot is touched, so a failure leaves the slot and *gco_id
    // unchanged and the caller still has to free the record.
    GCO_Header* header =
        create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, layer, GCO_REALM_MODEL, DRAFT_YES,
                             DRAFT_YES, DRAFT_USAGE_NORMAL);
    if (header == nullptr) {
        // Without a header the slot could be neither written nor freed: the record is lost.
        print_error_message("ERROR : No memory for the record of region %d (gco id %d)\n",
                            static_cast<int>(region), id);
        run_status.read_status = RUN_STATUS_FAILED;
        *status = -1;
        return false;
    }
    GCO_Data& s = slots[id];
    s.entity = record;
    s.header = header;
    s.he_id = static_cast<int32_t>(region);
    // From here the slot owns the record, and the caller must drop its own pointer or it would be
    // freed twice.
    ++*gco_id;
    return true;
}

// The range leaves out end, and one name built from first is shared by all. With first 12, end 15
// and the format "ARBITRARY_REGION_%d", entities 12, 13 and 14 get ARBITRARY_REGION_12; equal
// bounds name nothing. The format must take exactly one int.
void add_region_set_name(GCO_Data* slots, int first, int end, const char* format)
{
    char name[REGION_SET_NAME_SIZE];
    std::snprintf(name, sizeof name, format, first);
    for (int id = first; id < end; ++id)
        add_named_text_attribute(slots, id, ATTR_SET_NAME_CODE, ATTR_SET_NAME, name);
}

void report_region_nx_exception(const Region_Reader_Texts& texts, tag_t tag,
                                const NXOpen::NXException& e)
{
    std::cout << texts.nx_exception << tag << " Message : " << e.Message()
              << " Code : " << e.ErrorCode() << "\n"
              << std::flush;
    // Set before the assertion below, which may throw, so the failed read is recorded in either
    // case.
    run_status.read_status = RUN_STATUS_FAILED;
    try {
        e.AssertErrorCode(e.ErrorCode());
    } catch (...) {
        // Asserting its own code passes; anything it throws still ends only this region.
    }
}

// Called from a catch-all, where no exception object is at hand, so the tag is the only detail it
// can write. Whether a line end follows is the reader's choice: the planar texts ask for one, the
// arbitrary texts do not.
void report_region_other_exception(const Region_Reader_Texts& texts, tag_t tag)
{
    std::cout << texts.other_exception << tag << (texts.other_exception_ends_line ? "\n" : "")
              << std::flush;
    run_status.read_status = RUN_STATUS_FAILED;
}
