// What a GD&T object, smart scalar or point and display instance keeps (nx_uf_gdt.h): the
// records it was made with, copied field for field, and the objects it hangs on by tag. Saved
// with its part (the gdt records of part/qprt_format.h).
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_labels.h"

#include <cstddef>
#include <string>
#include <vector>

namespace nx {

// A display record's two count-and-list pairs.
struct Gdt_Display {
    std::vector<int> values, last_values;
};

// A datum reference of a frame; absent when its record pointer was null.
struct Gdt_Datum_Ref {
    bool present = false;
    tag_t datum = NULL_TAG;
    std::vector<int> modifiers;
};

struct Gdt_Frame {
    int zone_shape = 0, field1 = 0, field2 = 0;
    double value = 0;
    int field4 = 0, material_modifier = 0;
    Gdt_Datum_Ref refs[3]; // primary, secondary, tertiary
    Gdt_Display display;
};

struct Gdt_Size {
    int type = 0;
    double nominal = 0;
    int field2 = 0;
    double upper = 0;
    int field4 = 0, field5 = 0;
    double lower = 0;
    int field7 = 0, field8 = 0;
    Gdt_Display display;
    int field10 = 0;
};

struct Gdt_Directed {
    int kind = 0;
    Gdt_Size size;
    std::vector<tag_t> origins;
};

// A datum target: what the read-back gives (nx_uf_gdt.h), kept as it is asked.
using Gdt_Target = Nx_Gdt_Target_Data;

// A display instance: its type as asked, the object it shows, view, attach object, origin and
// attach point (model coordinates), and the WCS it was made in (matrix rows, origin).
struct Gdt_Instance {
    int instance_type = 0;
    tag_t object = NULL_TAG, view = NULL_TAG, attach = NULL_TAG;
    double origin[3] = {0, 0, 0}, attach_point[3] = {0, 0, 0};
    double wcs_matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double wcs_origin[3] = {0, 0, 0};
};

// A PMI (NX_pmi_type, nx_types.h): its kind, the annotations that display it (drafting aids,
// dimensions or GD&T display instances of its part, each once, each displaying no other PMI),
// the objects it is associated with (each once, in order: objects of its part, and occurrences
// of its assembly kept by key, so that they are found again however often the occurrences are
// built) and a datum's label (at most NX_GDT_TEXT_MAX characters).
// An occurrence among them: its place in the list, the instance path of its part occurrence and
// its prototype's handle ("" for the part occurrence itself).
struct Pmi_Occurrence {
    std::size_t place = 0;
    std::vector<int> path;
    std::string handle;
};
struct Pmi_Kept {
    int kind = 0;
    int number = 0; // 1, 2, ... in its part's creation order
    std::vector<tag_t> instances;
    std::vector<tag_t> objects;              // of its part
    std::vector<Pmi_Occurrence> occurrences; // places ascending
    std::string label;
};

// An annotation's associative origin (ours keeps it as given): its type and alignment position
// (0..NX_ORIGIN_TYPE_MAX, 0..NX_ORIGIN_ALIGNMENT_MAX), the other annotation it is placed against
// (NULL_TAG: none; an annotation of its part) and the origin (finite).
constexpr int NX_ORIGIN_TYPE_MAX = 8;
constexpr int NX_ORIGIN_ALIGNMENT_MAX = 9;
struct Associative_Origin {
    bool set = false;
    int type = 0;
    int alignment = 0;
    tag_t annotation = NULL_TAG;
    double origin[3] = {0, 0, 0};
};

// Whether an object of the type may display a PMI or be the other annotation of an origin.
inline bool pmi_annotation_type(int type)
{
    return type == UF_drafting_entity_type || type == UF_dimension_type ||
           type == UF_gdt_instance_type;
}

// A smart model instance: its product definition (NULL_TAG: none). A product definition: its
// attribute record (when has_record), geometry references and product attributes in order. A
// product attribute: its data. Both are members of the instance (table.members).
struct Product_Definition_Kept {
    tag_t product_definition = NULL_TAG;
    bool has_record = false;
    Nx_Pd_Record_Spec record;
    std::vector<tag_t> references;
    std::vector<tag_t> attributes;
    Nx_Pd_Attribute_Spec attribute;
};

// A smart model instance as an annotation (beside its origin, plane and preferences, kept as a
// drafting object's): made by its fixture or loaded as one (a bare PMI object of its type is
// none), whether it is a display instance, and the lines it shows.
struct Smart_Instance_Kept {
    bool made = false;
    bool display_instance = false;
    std::vector<std::string> lines;
};

struct Gdt_Data {
    // A tolerance feature: its faces, name, feature type, option, display and face sets; what it
    // carries in creation order (tolerance types), its FCFs, size tolerance, directed dimension,
    // datum label, a multiple datum's members, a datum's targets and its display instances.
    std::vector<tag_t> faces;
    std::string name, description;
    int feature_type = 0, option = 0;
    Gdt_Display display;
    std::vector<std::vector<tag_t>> face_sets;
    std::vector<int> tolerance_types;
    std::vector<tag_t> fcfs;
    bool has_size = false;
    Gdt_Size size;
    bool has_directed = false;
    Gdt_Directed directed;
    bool has_label = false;
    std::string label;
    std::vector<tag_t> members;
    int multiple_field2 = 0;
    std::vector<tag_t> targets;
    std::vector<tag_t> instances;
    // An FCF: its feature, characteristic, frames and appended lines (above, below).
    tag_t feature = NULL_TAG;
    int characteristic = 0;
    std::vector<Gdt_Frame> frames;
    std::vector<std::string> appended[2];
    Gdt_Target target;
    // A target's or target area cross hatch's hatch distance and angle (degrees), as a readers'
    // test set it (not saved).
    bool has_xhatch = false;
    double xhatch_distance = 0, xhatch_angle = 0;
    Gdt_Instance instance;
    // What a display instance or FCF draws, as a readers' test set it (not saved).
    std::vector<tag_t> drawn_curves, drawn_texts;
    // A smart scalar's or point's context and update option (a point: values its coordinates,
    // links its three scalars).
    tag_t context = NULL_TAG;
    int update_option = 0;
    // A PMI's data; an annotation's associative origin.
    Pmi_Kept pmi;
    Associative_Origin associative_origin;
    // A smart model instance's, product definition's or product attribute's data.
    Product_Definition_Kept product;
    Smart_Instance_Kept smart;
};

} // namespace nx
