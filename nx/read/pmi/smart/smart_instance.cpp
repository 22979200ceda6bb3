// The smart model instance reader: a product definition note, surface finish symbol, balloon or
// locator designator (NX type 158) into one dimension2 at the current gco id, and the routines
// only it calls.
#include "nx/read/pmi/smart/smart_instance.h"

#include <cstdio>
#include <string_view>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "maths/vecmath.h"
#include "nx/read/notes/pmi_note_readers.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/smart/smart_instance_steps.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

namespace NXA = NXOpen::Annotations;

// The value of pi the turn about a normal is computed with.
constexpr double SMART_PI = 3.14159265;
constexpr const char* SMART_TEST_TEXT = "Smart Dim - Test only";
constexpr const char* COORDINATE_NOTE_TYPE_NAME = "Coordinate Note";
// The product attribute types that have no note reader of their own.
constexpr int PD_ATTRIBUTE_NONE = 0;
// Slot 1 of NOTE_READERS is null and is not consulted: get_pmi_note_data sends this type to
// reader_by_first_value instead.
constexpr int PD_ATTRIBUTE_BY_FIRST_VALUE = 1;
// Its null entry keeps the table's index equal to the type number, so type 15 still finds the
// export control reader at index 15.
constexpr int PD_ATTRIBUTE_NO_READER = 14;

using Note_Reader = int (*)(tag_t, GCO_Data*, int*);

// The readers by product attribute type; null where the type has none of its own.
constexpr Note_Reader NOTE_READERS[PD_KIND_LAST + 1] = {
    nullptr,
    nullptr,
    get_pmi_string_note_data,
    get_pmi_integer_note_data,
    get_pmi_number_note_data,
    get_pmi_enterprise_note_data,
    get_pmi_part_identification_note_data,
    get_pmi_material_specification_note_data,
    get_pmi_process_specification_note_data,
    get_pmi_surface_finish_data,
    get_pmi_generic_note_data,
    get_pmi_specific_note_data,
    get_pmi_balloon_note_data,
    get_pmi_locator_designator_note_data,
    nullptr,
    get_pmi_export_control_note_data,
    get_pmi_government_security_note_data,
    get_pmi_company_proprietary_note_data,
};

// A type 1 attribute's reader, by the type of its first value.
Note_Reader reader_by_first_value(const UF_PD_product_attribute_s& a)
{
    // Both tests come before values[0] is touched. An attribute without values gets no reader,
    // which get_pmi_note_data turns into -1 unless the type name picks the coordinate reader.
    if (a.num_values <= 0 || a.values == nullptr) return nullptr;
    switch (a.values[0].type) {
    case UF_PD_VALUE_INTEGER: return get_pmi_integer_note_data;
    case UF_PD_VALUE_NUMBER: return get_pmi_number_note_data;
    case UF_PD_VALUE_STRING: return get_pmi_string_note_data;
    case UF_PD_VALUE_URL_NOTE: return get_pmi_url_note_data;
    default: return nullptr;
    }
}

// The type name counts only for the three types listed here: a type 2 attribute named "Coordinate
// Note" stays with the string reader. The null test must precede the comparison, since a
// string_view cannot be built from a null pointer.
bool is_coordinate_note(const UF_PD_product_attribute_s& a)
{
    return (a.type == PD_ATTRIBUTE_NONE || a.type == PD_ATTRIBUTE_BY_FIRST_VALUE ||
            a.type == PD_ATTRIBUTE_NO_READER) &&
           a.type_name != nullptr && std::string_view(a.type_name) == COORDINATE_NOTE_TYPE_NAME;
}

// A builder ended on every way out, an exception's too (a failing end has nothing left to give).
struct Builder_Guard {
    NXOpen::Builder* builder = nullptr;
    // A destructor is noexcept by default, so an exception leaving Destroy would end the program;
    // it is swallowed here.
    ~Builder_Guard()
    {
        try {
            if (builder != nullptr) builder->Destroy();
        } catch (...) {}
    }
};

// The display part the reader may change to read a product definition, given back on every way
// out of the call.
struct Display_Part_Restore {
    // Holds a meaningful tag only while changed is true; find_product_definition sets the two
    // together, after NX has accepted the new display part.
    tag_t previous = NULL_TAG;
    bool changed = false;
    Display_Part_Restore() = default;
    // A copy would set the display part back a second time when it was destroyed, hence no
    // copying.
    Display_Part_Restore(const Display_Part_Restore&) = delete;
    Display_Part_Restore& operator=(const Display_Part_Restore&) = delete;
    ~Display_Part_Restore()
    {
        if (changed)
            report_uf_failure("calling UF_PART_set_display_part (back to current)",
                              UF_PART_set_display_part(previous));
    }
};

// The product definition, asked again in the owning part made the display part when NX gives
// none from another.
bool find_product_definition(Smart_Read* s, Display_Part_Restore* display)
{
    int status = UF_PD_ask_product_definition_from_instance(s->tag, &s->product_definition);
    // Only a successful call that gave no definition is worth a second try; an error status goes
    // straight to the message below.
    if (status == 0 && s->product_definition == NULL_TAG) {
        tag_t owner = NULL_TAG;
        const tag_t current = UF_PART_ask_display_part();
        // When the owner is already the display part, asking again would change nothing, so the
        // display is left alone.
        if (UF_OBJ_ask_owning_part(s->tag, &owner) == 0 && owner != NULL_TAG && owner != current) {
            const int set = UF_PART_set_display_part(owner);
            report_uf_failure("calling UF_PART_set_display_part", set);
            if (set == 0) {
                // The note is made in the caller's object, so the owning part stays displayed
                // after this returns, while the definition, placement and note are read.
                display->previous = current;
                display->changed = true;
                status = UF_PD_ask_product_definition_from_instance(s->tag, &s->product_definition);
            }
        }
    }
    if (status != 0 || s->product_definition == NULL_TAG) {
        print_info_message("Error %d for pd from instance %d\n", status, static_cast<int>(s->tag));
        return false;
    }
    return true;
}

// The slot the record goes to lies inside the block the reader sized: nothing is written past it.
bool room_for_record(const Smart_Read& s)
{
    // With an initial_capacity of 100, gco ids 0 to 99 pass, and -1 and 100 are refused before the
    // slot is touched.
    if (s.g >= 0 && s.g < nx_reader_state.initial_capacity) return true;
    print_error_message("ERROR : no room in the gco block for smart pmi tag %d (gco id %d)\n",
                        static_cast<int>(s.tag), s.g);
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}

// Everything NX fills in here is discarded apart from the logged cycle; the status alone decides
// whether complete_entity keeps the record.
bool ann_data_readable(tag_t tag)
{
    int mask[NX_ANN_MASK_SIZE] = {1, 1, 1, 1};
    int cycle = 0, data[NX_ANN_DATA_SIZE] = {}, type = 0, form = 0, segments = 0;
    double origin[3] = {0, 0, 0}, radius_angle = 0;
    const int status = UF_DRF_ask_ann_data(&tag, mask, &cycle, data, &type, &form, &segments,
                                           origin, &radius_angle);
    if (report_uf_failure("calling UF_DRF_ask_ann_data", status) != 0) return false;
    print_debug_message("UF_DRF_ask_ann_data returns 0 : cycle %d\n", cycle);
    return true;
}

// What yielding nothing leaves: slot g empty as it came, the record freed.
void drop_record(Smart_Read* s)
{
    GCO_Data& slot = s->slots[s->g];
    auto* record = static_cast<GCO_Dimension2*>(slot.entity);
    // The slot lets go of the record before it is freed, so it does not point at released memory
    // at any moment.
    slot.entity = nullptr;
    if (record != nullptr) free_dimension2(&record);
    if (slot.attributes != nullptr) free_attributes(&slot.attributes);
    // smart_read_note_and_leader has put the tag here by the time a note reader fails, so the
    // value saved at entry is put back.
    slot.he_id = s->he_id;
    s->record = nullptr;
}

// The entity completed in slot g, the gco id moved past it; else the record dropped.
void complete_entity(Smart_Read* s, int* counter)
{
    // Asked even when nothing was produced, so a failure is reported in that case too, but it
    // marks the run failed only if a record is lost by it.
    const bool readable = ann_data_readable(s->tag);
    GCO_Data& slot = s->slots[s->g];
    if (!s->produced || !readable || slot.entity == nullptr) {
        // A note read whole but for NX's annotation data is lost: the run says so.
        if (s->produced && !readable) run_status.read_status = RUN_STATUS_FAILED;
        drop_record(s);
        return;
    }
    // A header already in the slot is released first, as the assignment below would otherwise leak
    // it.
    if (slot.header != nullptr) free_entity_header(&slot.header);
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, s->layer, GCO_REALM_MODEL,
                                       DRAFT_YES, DRAFT_YES, DRAFT_USAGE_NORMAL);
    if (slot.header == nullptr) {
        print_error_message("ERROR : no memory for the header of smart pmi tag %d\n",
                            static_cast<int>(s->tag));
        run_status.read_status = RUN_STATUS_FAILED;
        drop_record(s);
        return;
    }
    // Without a known text box the whole attribute list goes, not just the box. This has to come
    // before the pmi_attr step, whose attributes would otherwise be thrown away with it.
    if (!s->box_known && slot.attributes != nullptr) free_attributes(&slot.attributes);
    slot.relations = nullptr;
    slot.he_id = static_cast<int32_t>(s->tag);
    if (addin_options.view.pmi_attr) {
        append_pmi_unicode_attribute(s->slots, s->g, SMART_TEST_TEXT);
        add_pmi_polyline_attributes(0, s->slots, s->g);
    }
    if (addin_options.run.rddim_diags)
        print_dimension2(static_cast<const GCO_Dimension2*>(slot.entity));
    // The drops above return before this point, so after them the counter is not advanced here and
    // slot g can take the next object.
    ++*counter;
}

// last_attribute points into the attributes block and is cleared along with it. The data pointer
// is tested because the definition may not have been found.
void free_definition(Smart_Read* s)
{
    if (s->data != nullptr) UF_PD_free_product_definition_data(&s->data);
    UF_free(s->attributes);
    s->attributes = nullptr;
    s->last_attribute = nullptr;
}

} // namespace

// Fills one Smart_Read phase by phase and answers 0 even when the instance yields no record; the
// caller tells the two apart by whether *counter moved. -1 means a null argument or a slot outside
// the block.
int RD_smart_model_instance_UG(tag_t tag, int, GCO_Data* slots, int* counter, int layer,
                               int top_part)
{
    if (nx_read_tracing()) print_debug_message("DEBG : Begin RD_smart_model_instance_UG\n");
    if (slots == nullptr || counter == nullptr) return -1;
    Smart_Read s;
    s.tag = tag;
    s.layer = layer;
    s.top_part = top_part;
    s.slots = slots;
    // The slot is fixed here and the phases write through s.g, while *counter is moved on at the
    // end by complete_entity.
    s.g = *counter;
    if (!room_for_record(s)) return -1;
    s.he_id = slots[s.g].he_id;
    // The pointer is overwritten, not freed, so the slot must not own a record when it is handed
    // in.
    slots[s.g].entity = nullptr;
    smart_log_relatives(s);
    smart_read_preferences(&s, false);
    {
        // This block sets how long a changed display part lasts: the destructor puts the old one
        // back after complete_entity, once the last NX question about the instance has been asked.
        Display_Part_Restore display;
        if (find_product_definition(&s, &display)) s.produced = smart_read_definition(&s);
        if (s.produced) smart_read_placement(&s);
        // Relies on the matrix and box size left by smart_read_placement, and must run before the
        // note and leader step, which compares the leader point with the text's origin.
        smart_set_text_origin(&s);
        smart_read_preferences(&s, true);
        if (s.produced) smart_read_note_and_leader(&s, counter);
        // Cannot move up: the note reader is chosen through last_attribute, which lies in the
        // memory released here.
        free_definition(&s);
        complete_entity(&s, counter);
    }
    if (nx_read_tracing()) print_debug_message("DEBG : End RD_smart_model_instance_UG [0]\n");
    return 0;
}

int get_pmi_note_data(tag_t tag, const UF_PD_product_attribute_s* attribute, GCO_Data* slots,
                      int* counter)
{
    if (attribute == nullptr) return -1;
    const int type = attribute->type;
    // Keeps the index within NOTE_READERS, which has PD_KIND_LAST + 1 entries, 0 to 17.
    if (type < 0 || type > PD_KIND_LAST) return -1;
    const Note_Reader reader = type == PD_ATTRIBUTE_BY_FIRST_VALUE
                                   ? reader_by_first_value(*attribute)
                                   : NOTE_READERS[type];
    int result = reader != nullptr ? reader(tag, slots, counter) : -1;
    // Runs after the ordinary reader on the same slot and replaces its answer. A type 1 attribute
    // with a string first value and this name goes through the string reader, then the coordinate
    // reader.
    if (is_coordinate_note(*attribute)) result = get_pmi_coordinate_note_data(tag, slots, counter);
    return result;
}

// The builder is opened just to read the angle and is destroyed without a commit, so the symbol is
// not edited.
int get_pmi_surface_finish_symbol_angle(tag_t tag, double* angle)
{
    try {
        NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
        // The cast gives null for other kinds of object, which lets read_text_box call this for
        // whatever annotation it has, with its angle preset to 0.
        auto* symbol = dynamic_cast<NXA::SurfaceFinish*>(NXOpen::NXObjectManager::Get(tag));
        if (part == nullptr || symbol == nullptr) return 0;
        NXA::SurfaceFinishBuilder* finish =
            part->PmiManager()->PmiAttributes()->CreateSurfaceFinishBuilder(symbol);
        // Declared straight after the builder is created, so that an exception from Angle() still
        // ends it.
        const Builder_Guard guard{finish};
        const double degrees = finish->Angle();
        if (angle != nullptr) *angle = degrees;
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thown in 'get_pmi_surface_finish_symbol_angle' for tag %d "
                    "Message : %s Code : %d\n",
                    static_cast<int>(tag), e.Message().c_str(), e.ErrorCode());
        // Answered like success: the caller keeps its preset angle, and the text box stays
        // unturned.
        return 0;
    } catch (...) {
        std::printf("ERROR : Unknown Exception thown for Surface Finish PMI Tag %d\n",
                    static_cast<int>(tag));
        return -1;
    }
    return 0;
}

// Degrees become radians before the rotation is made: 90 gives 90 * 3.14159265 / 180 =
// 1.570796325.
int rotation_about_normal_degrees(const double axis[3], double angle_degrees, double matrix[9])
{
    Mat3 r;
    if (axis == nullptr || matrix == nullptr ||
        rotation_matrix_axis_angle(angle_degrees * SMART_PI / 180.0,
                                   Vec3{axis[0], axis[1], axis[2]}, &r) != 0)
        return -1;
    // Reached only once the rotation exists, so a refused axis leaves the caller's matrix as it
    // was. Row 1, column 2 lands in matrix[5].
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) matrix[3 * i + j] = r.m[i][j];
    return 0;
}
