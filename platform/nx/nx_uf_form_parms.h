// What the feature readers ask of form features, face operations, transforms, patches and
// instance sets: their parameters as the "name=formula" texts of the feature's expressions
// (edit flag 1; texts allocated, UF_free them). A feature of another kind, or a dead tag,
// answers non-zero and gives nothing. The rules of nx_uf.h's opening hold (journalled,
// injectable). Fixture calls (nx_*) set what the stand-in's creators do not make.
#pragma once

#include "platform/nx/nx_tokens.h"

// --- Face operations: taper, offset, hollow, thicken sheet, subdivide face.

// --- Scale and mirror.
// A SCALE feature's type, scale point, direction and CSYS (NULL_TAG where it has none) and its
// three factor texts, each into a buffer of NX_SCALE_FACTOR_SIZE characters ("" for none). A
// made uniform scale (UF_MODL_create_uniform_scale, nx_uf_wave.h): NX_SCALE_UNIFORM, its point a
// point object (UF_point_type) at the WCS origin it was made about (made when first asked, of its
// part but never cycled or saved), no direction or CSYS, factor 0 the "name=formula" of the
// expression it names as that reads now (a plain formula as given). A scale as data: what
// nx_set_scale_data kept, NX_status_not_found before. A MIRROR (UF_MODL_create_mirror_body)
// names its datum plane among its reference parents ("Mirror Plane for ...").
enum Nx_Scale_Type : int {
    NX_SCALE_UNIFORM = 0,
    NX_SCALE_AXISYMMETRIC = 1,
    NX_SCALE_GENERAL = 2,
};
constexpr int NX_SCALE_FACTOR_COUNT = 3;
constexpr int NX_SCALE_FACTOR_SIZE = 256; // its end included
int UF_MODL_ask_scale(tag_t feature, int* type, tag_t* point, tag_t* direction, tag_t* csys,
                      char factors[NX_SCALE_FACTOR_COUNT][NX_SCALE_FACTOR_SIZE]);
// Ours, for tests: the data of a SCALE feature as data (nx_create_feature; a made one
// NX_status_wrong_type), saved with its part: a type of Nx_Scale_Type (else NX_status_bad_value),
// point, direction and CSYS each an alive object of its part or NULL_TAG (a dead tag
// NX_status_bad_tag, another part's NX_status_wrong_type), three factors each shorter than
// NX_SCALE_FACTOR_SIZE (NX_status_bad_value; a null one NX_status_null_argument).
int nx_set_scale_data(tag_t feature, int type, tag_t point, tag_t direction, tag_t csys,
                      const char* const factors[NX_SCALE_FACTOR_COUNT]);

// --- Trim body, patch and planes.

// --- Placed form features: bosses, pads, pockets, slots, grooves, holes; datum csys.

// A DATUM_CSYS feature's coordinate system, origin point, three datum axes and three datum
// planes: the first of each kind among the objects it made, in order (NULL_TAG for those it did
// not make); NX_status_wrong_type for another kind.
int UF_MODL_ask_datum_csys_components(tag_t feature, tag_t* csys, tag_t* origin, tag_t axes[3],
                                      tag_t planes[3]);

// --- Instance sets.
// A circular set's radius, number and angle texts; a linear set's X count, Y count, X offset and
// Y offset texts (each allocated: UF_free it; null for a text it has none for). edit must be
// NX_PARMS_EDIT (NX_status_bad_value otherwise). A made set (nx_uf_forms.h): its texts as the
// "name=formula" of the expressions they name as they read now (a plain formula as given); a
// made circular set has no radius (null). A set as data: what its fixture kept,
// NX_status_not_found before.
int UF_MODL_ask_circular_iset_parms(tag_t feature, int edit, char** radius, char** number,
                                    char** angle);
int UF_MODL_ask_linear_iset_parms(tag_t feature, int edit, char** number_x, char** number_y,
                                  char** offset_x, char** offset_y);
// Ours, for tests: the texts of a CIRCULAR_ISET or LINEAR_ISET feature as data (nx_create_feature
// of that kind; a made one or another kind NX_status_wrong_type), kept as given and saved with
// its part; a null text is kept missing, one longer than NX_EXPRESSION_TEXT_MAX is
// NX_status_bad_value. Its members are INSTANCE features as data whose first input is the set
// (nx_set_instance_master gives each its master).
int nx_set_circular_iset_data(tag_t feature, const char* radius, const char* number,
                              const char* angle);
int nx_set_linear_iset_data(tag_t feature, const char* number_x, const char* number_y,
                            const char* offset_x, const char* offset_y);
