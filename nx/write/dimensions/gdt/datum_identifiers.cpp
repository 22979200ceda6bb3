// Datum feature annotations as NX datum identifiers on the tolerance feature of their faces, and
// multiple datums over them. Each is written once: its tg_id keeps the tag, so the frames that
// name a datum and the last pass of the GD&T writer find it made.
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/write/dimensions/gdt/datum_writers.h"
#include "nx/write/dimensions/gdt/display_instances.h"
#include "nx/write/dimensions/gdt/tolerance_features.h"
#include "nx/write/dimensions/gdt_writers.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_gdt.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The last field of a multiple datum record.
constexpr int NX_MULTIPLE_FIELD_ZERO = 0;
// The separator of a multiple datum's name ("A-B").
constexpr const char* MULTIPLE_NAME_SEPARATOR = "-";

int failed()
{
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

// A failed NX call, or one that answered no object: reported, -1 and the write not complete.
int nx_failed(const char* context, int status, int id)
{
    if (status != 0)
        report_uf_failure(context, status);
    else
        print_error_message("Error : NX made no object for gco id %d\n", id);
    return failed();
}

int already_written(const GCO_Data& slot)
{
    print_info_message("DEBUG - Already got it\n");
    return slot.tg_id;
}

// The NX tag of the entity the annotation's first datum names, NULL_TAG when it names none (or
// one without a tag).
tag_t first_datum_tag(const GCO_Data* slots, int count, const GCO_Dimension2* d)
{
    if (d->ndatum < 1 || d->datum == nullptr || d->datum[0] == nullptr) return NULL_TAG;
    const int entity = d->datum[0]->he_id;
    return entity >= 1 ? slot_nx_tag(slots, count, entity) : NULL_TAG;
}

// The faces of a datum feature: their tags, the first one's surface kind, and the edge a display
// instance falls back to.
struct Datum_Faces {
    std::vector<int> entities; // the toleranced entities, faces or not
    std::vector<tag_t> tags;
    bool first_on_plane = false;
    int attach_edge = -1;
};

// True when the surface slot holds a plane entity.
bool on_plane(const GCO_Data* slots, int count, int surface)
{
    return surface >= 0 && surface < count && slots[surface].header != nullptr &&
           slots[surface].header->entity_type == GCO_PLANE;
}

Datum_Faces collect_faces(GCO_Data* slots, int count, int id, const GCO_Dimension2* d)
{
    Datum_Faces f;
    int all_over = 0;
    f.entities = gdt_toleranced_entities(slots, count, id, &all_over);
    const bool datum_attached = first_datum_tag(slots, count, d) != NULL_TAG;
    for (int e : f.entities) {
        const auto* face = slot_record<GCO_Face>(slots, count, e, GCO_FACE);
        if (face == nullptr) continue;
        if (f.tags.empty()) f.first_on_plane = on_plane(slots, count, face->surfid);
        f.tags.push_back(slot_nx_tag(slots, count, e));
        int edge = -1;
        if (!datum_attached && find_nearest_face_edge(slots, count, e, id, &edge) == 0)
            f.attach_edge = edge;
    }
    return f;
}

// The label characters of the first text line's first sub-text, a byte each.
std::string datum_label(const GCO_Dimension2* d)
{
    std::string label;
    for (int c : dim2_subtext_codes(dim2_subtext_of(dim2_text_at(d, 0), 0)))
        if (c != 0) label.push_back(static_cast<char>(c)); // a NUL would end the label early
    return label;
}

void print_label(const std::string& label, const std::string& tag_text)
{
    if (!label.empty())
        print_info_message("DEBUG - ZID Chars are %d , %c\n", static_cast<unsigned char>(label[0]),
                           label[0]);
    print_info_message("DEBUG - TAG Chars are %s\n", tag_text.c_str());
    print_info_message("DEBUG - DATUM Label is --%s--\n", label.c_str());
}

// The identifier on the feature already over the faces, or on a new one: the NX status, *result
// the tag that carries it.
int write_identifier(GCO_Data* slots, int count, const Datum_Faces& f, std::string label,
                     tag_t* result)
{
    UF_GDT_datum_s datum;
    int status = UF_GDT_init(UF_GDT_DATUM_KIND, &datum);
    if (status != 0) return status;
    datum.label = label.data();
    const tag_t existing = find_tolerance_feature_of_faces_ug(
        slots, count, static_cast<int>(f.entities.size()), f.entities.data());
    if (existing != NULL_TAG) {
        print_info_message("DEBUG - Adding to existing Feature\n");
        status = UF_GDT_add_datum_identifier(existing, &datum);
        if (status == 0) *result = existing;
        return status;
    }
    print_info_message("DEBUG - Adding to New Feature\n");
    Gdt_Feature_Record r;
    status = r.init();
    if (status != 0) return status;
    r.faces = f.tags;
    r.name = label;
    r.feature.feature_type = f.first_on_plane ? UF_GDT_PLANE_FEATURE : UF_GDT_GENERAL_FEATURE;
    r.link();
    print_info_message("DEBUG - Ready to add Datum\n");
    print_info_message("DEBUG - Datum Identifier is %s\n", label.c_str());
    return UF_GDT_create_datum_identifier(&r.feature, &datum, result);
}

void make_display_instance(GCO_Data* slots, int count, int id, const GCO_Dimension2* d,
                           const Datum_Faces& f, const std::string& tag_text, tag_t result)
{
    if (d->sub_type == DIM2_SUB_NO_DISPLAY_INSTANCE) return;
    print_info_message("Found a Display Instance for %s\n", tag_text.c_str());
    tag_t attach = first_datum_tag(slots, count, d);
    if (attach == NULL_TAG) attach = slot_nx_tag(slots, count, f.attach_edge);
    if (attach == NULL_TAG) return;
    const int instance =
        create_gdt_display_instance_ug(slots, count, id, attach, result, UF_GDT_DATUM_INSTANCE);
    print_info_message("Create dim2 display instance returns inst_tag %d\n", instance);
}

} // namespace

int create_datum_identifier_ug(GCO_Data* slots, int count, int id)
{
    const auto* d = slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
    if (d == nullptr) {
        print_error_message("Error : gco id %d is no datum feature annotation\n", id);
        return failed();
    }
    if (slots[id].tg_id > 0) return already_written(slots[id]);
    const Datum_Faces faces = collect_faces(slots, count, id, d);
    if (faces.tags.empty()) {
        print_error_message("Error : Failure to identify tolerance feature for gco id %d\n", id);
        return failed();
    }
    const std::string label = datum_label(d);
    const std::string tag_text = slot_tag_text(slots, count, id);
    print_label(label, tag_text);
    tag_t result = NULL_TAG;
    const int status = write_identifier(slots, count, faces, label, &result);
    if (status != 0 || result == NULL_TAG)
        return nx_failed("calling UF_GDT_create_datum_identifier", status, id);
    make_display_instance(slots, count, id, d, faces, tag_text, result);
    create_datum_targets_ug(slots, count, id, result);
    slots[id].tg_id = static_cast<int>(result);
    return slots[id].tg_id;
}

int create_datum_multiple_ug(GCO_Data* slots, int count, int id)
{
    const auto* m = slot_record<GCO_Detail>(slots, count, id, GCO_GROUP);
    if (m == nullptr) {
        print_error_message("Error : gco id %d is no multiple datum\n", id);
        return failed();
    }
    if (slots[id].tg_id > 0) return already_written(slots[id]);
    // The record holds UF_GDT_MULTIPLE_MAX datums: more would be lost, none would name nothing.
    if (m->ents == nullptr || m->num_ents < 1 || m->num_ents > UF_GDT_MULTIPLE_MAX) {
        print_error_message("Error : Multiple datum gco id %d has %d members, 1 to %d can be "
                            "written\n",
                            id, m->num_ents, UF_GDT_MULTIPLE_MAX);
        return failed();
    }
    UF_GDT_multiple_s multiple;
    Gdt_Feature_Record r;
    int status = UF_GDT_init(UF_GDT_MULTIPLE_KIND, &multiple);
    if (status == 0) status = r.init();
    for (int k = 0; status == 0 && k < m->num_ents; ++k) {
        const int member = create_datum_identifier_ug(slots, count, m->ents[k]);
        if (member <= 0) {
            print_error_message("Error : Datum %d of multiple datum gco id %d not written\n",
                                m->ents[k], id);
            return failed();
        }
        multiple.datums[k] = static_cast<tag_t>(member);
        if (k > 0) r.name += MULTIPLE_NAME_SEPARATOR;
        r.name += slot_tag_text(slots, count, m->ents[k]);
    }
    multiple.count = m->num_ents;
    multiple.field2 = NX_MULTIPLE_FIELD_ZERO;
    r.feature.feature_type = UF_GDT_PLANE_FEATURE;
    r.link();
    tag_t tag = NULL_TAG;
    if (status == 0) {
        print_info_message("DEBUG - Ready to add Multiple Datum\n");
        print_info_message("DEBUG - Datum Identifier is %s\n", r.name.c_str());
        status = UF_GDT_create_datum_multiple(&r.feature, &multiple, &tag);
    }
    if (status != 0 || tag == NULL_TAG)
        return nx_failed("calling UF_GDT_create_datum_multiple", status, id);
    slots[id].tg_id = static_cast<int>(tag);
    return slots[id].tg_id;
}
