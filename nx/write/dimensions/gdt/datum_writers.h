// The multiple datums, datum targets and smart points the datum identifier writer
// (create_datum_identifier_ug, ../gdt_writers.h) and the frame writer call, and what the size
// tolerance and datum writers share: the NX tag of a slot, its TAG text and a tolerance feature
// record with the storage its pointers name.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_gdt.h"

struct GCO_Data;
struct GCO_Dimension2;

// The sub_type of a datum feature annotation that gets no display instance.
constexpr int DIM2_SUB_NO_DISPLAY_INSTANCE = 11111;
// The most digits a datum target number may have; the number must also fit an int.
constexpr int GDT_TARGET_DIGITS_MAX = 19;

// The multiple datum of the detail of gco id (written once: its tg_id keeps the tag): the tag,
// or -1 (also, after an error line, for a detail of no member or more than UF_GDT_MULTIPLE_MAX,
// or a member whose datum could not be written).
int create_datum_multiple_ug(GCO_Data* slots, int count, int id);
// Every datum target of the datum feature, on the datum's tag; a target that cannot be made is
// skipped. 0.
int create_datum_targets_ug(GCO_Data* slots, int count, int datum, tag_t datum_tag);
// A smart point at the point entity's coordinates, in the context of the datum's first
// toleranced entity: its tag, NULL_TAG when it failed.
tag_t create_smart_point_ug(GCO_Data* slots, int count, int datum, int point);
// The number of a datum target annotation: the decimal digits of its first text line's first
// sub-text, in order, read as one number ("A12": 12; none: 0). 0 with *number; -1 when the
// digits are more than GDT_TARGET_DIGITS_MAX or the number does not fit an int.
int datum_target_number(const GCO_Dimension2* target, int* number);

// The entities a GD&T annotation applies to (its toleranced faces, or what its datums reach),
// in order; *all_over set when it applies all over.
std::vector<int> gdt_toleranced_entities(GCO_Data* slots, int count, int id, int* all_over);
// The origin faces of a size annotation's directed dimension (1026), in order.
std::vector<int> gdt_origin_faces(GCO_Data* slots, int count, int id);
// The annotation's datum targets (1027), in order.
std::vector<int> gdt_datum_targets(GCO_Data* slots, int count, int id);

// The NX tag a slot keeps (tg_id above 0), or NULL_TAG for none or an id outside the block.
tag_t slot_nx_tag(const GCO_Data* slots, int count, int id);
// The slot's TAG text, "" without one.
std::string slot_tag_text(const GCO_Data* slots, int count, int id);

// A tolerance feature record and what its pointers name: fill faces, name and the display list,
// then init() (UF_GDT_init of every record) and link() before handing feature to NX. Neither
// copyable nor movable: feature points into it.
struct Gdt_Feature_Record {
    std::vector<tag_t> faces;
    std::string name;
    std::string description = " ";
    std::vector<int> display_values;
    // The face set, when the record has one: its faces.
    std::vector<tag_t> face_set;
    bool with_face_set = false;

    UF_GDT_name_s name_record;
    UF_GDT_display_s display;
    UF_GDT_face_set_s set_record;
    UF_GDT_feature_s feature;

    Gdt_Feature_Record() = default;
    Gdt_Feature_Record(const Gdt_Feature_Record&) = delete;
    Gdt_Feature_Record& operator=(const Gdt_Feature_Record&) = delete;

    // 0, or the first status UF_GDT_init answered (the records then keep what it left).
    int init();
    // Points the records at the storage above; what init() set is kept otherwise.
    void link();
};
