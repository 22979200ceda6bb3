// What the GD&T writers share: the tolerance feature type of a face, the NX characteristic of a
// neutral one, the NX material modifier of a condition, the datum references of a frame, the
// tolerance feature already over a set of faces, and an FCF's appended texts.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_gdt.h"

struct GCO_Data;
struct GCO_Dimension2;

// Zone shapes of a tolerance, by the face it lies on.
constexpr int NX_GDT_ZONE_WIDTH = 0;    // a plane; also circularity and circular runout
constexpr int NX_GDT_ZONE_DIAMETER = 1; // a cylinder, torus or other surface of revolution
constexpr int NX_GDT_ZONE_SPHERICAL = 2;

// NX characteristics whose zone lies in a plane across the feature, whatever its shape.
constexpr int NX_GDT_CIRCULARITY = 2;
constexpr int NX_GDT_CIRCULAR_RUNOUT = 12;

// NX material modifiers, of a tolerance and of a datum reference alike (none:
// NX_GDT_MODIFIER_NONE).
constexpr int NX_MATERIAL_MODIFIER_MAXIMUM = 0;    // (M)
constexpr int NX_MATERIAL_MODIFIER_LEAST = 1;      // (L)
constexpr int NX_MATERIAL_MODIFIER_REGARDLESS = 2; // (S)

// The zone shape and NX feature type of a face (its NX face): 0, or -1 after the error line.
int ask_tolerance_feature_type_ug(GCO_Data* slots, int count, int face, int* zone_shape,
                                  int* feature_type);
// The same from the neutral surface alone: 0 when a type was found, else -1 (both outputs -1).
int tolerance_feature_type_from_surface(GCO_Data* slots, int count, int face, int* zone_shape,
                                        int* feature_type);
// The NX characteristic of a neutral one (5001-5014), -1 for any other code.
int map_gdt_characteristic_ug(int code);
// The NX material modifier of a neutral condition (5101-5103); NX_GDT_MODIFIER_NONE for 5100 and
// any other code.
int map_material_condition_ug(int condition);
// The reference of a frame to the datum of datum_id in the compartment (5201-5203) of the
// annotation's text line: 0, or -1 when the datum could not be written (*reference then empty).
// *reference's modifier list (one entry, or null) is allocated: std::free it.
struct UF_GDT_datum_ref_s;
int make_datum_reference_ug(GCO_Data* slots, int count, int datum_id, int compartment,
                            int text_line, int annotation, UF_GDT_datum_ref_s* reference);
// The tag of the tolerance feature whose faces are exactly those of the gco ids, 0 none.
tag_t find_tolerance_feature_of_faces_ug(GCO_Data* slots, int count, int face_count,
                                         const int* faces);
// The annotation's text lines away from its frame line as appended texts of the FCF: 0; -1 when
// it has no frame line, memory runs out, or a line could not be converted or set (error line,
// write status: that line is not appended).
int append_fcf_texts_ug(const GCO_Dimension2* annotation, tag_t fcf);
