// What the feature readers ask of form features, face operations, transforms, patches and
// instance sets: their parameters as the "name=formula" texts of the feature's expressions
// (edit flag 1; texts allocated, UF_free them). A feature of another kind, or a dead tag,
// answers non-zero and gives nothing. The rules of nx_uf.h's opening hold (journalled,
// injectable). Fixture calls (nx_*) set what the stand-in's creators do not make.
#pragma once

#include "platform/nx/nx_tokens.h"

// --- Face operations: taper, offset, hollow, thicken sheet, subdivide face.
// A made taper's angle, face offset's offset and hollow's thickness (UF_MODL_create_face_taper,
// _hollow, _face_offset) as their expressions read now; edit must be NX_PARMS_EDIT
// (NX_status_bad_value otherwise). An injected answer (nx_session.h) succeeds without the texts
// (null), as the thickened sheet's call does.
int UF_MODL_ask_taper_parms(tag_t feature, int edit, char** angle);
int UF_MODL_ask_offset_parms(tag_t feature, int edit, char** offset);
int UF_MODL_ask_hollow_parms(tag_t feature, int edit, char** thickness);
// A hollow's data: its tolerance and thickness text, the faces it removed (its pierced face
// reference parents, consumed ones too), and the boundary and offset faces its fixture gave,
// one thickness text per offset face. Arrays and texts from the one allocator (UF_free the
// arrays and the thickness, UF_free_string_array the offset texts); null for none.
struct UF_MODL_hollow_data_s {
    double tolerance = 0;
    char* thickness = nullptr;
    int pierced_count = 0;
    tag_t* pierced_faces = nullptr;
    int boundary_count = 0;
    tag_t* boundary_faces = nullptr;
    int offset_count = 0;
    tag_t* offset_faces = nullptr;
    char** offset_thicknesses = nullptr;
};
int UF_MODL_ask_hollow_data(tag_t feature, UF_MODL_hollow_data_s* data);
// A made thickened sheet's (UF_MODL_create_thicken_sheet) sheet as given and its two offset
// texts.
int UF_MODL_ask_thicken_sheet_parms(tag_t feature, tag_t* sheet, char** offset1, char** offset2);
// A SUBDIVIDE_FACE feature's (as data) face, its curves (a new array, UF_free it; null for
// none), the projection type and vector its fixture gave; NX_status_not_found before.
int UF_MODL_ask_subdiv_face_parms(tag_t feature, tag_t* face, tag_t** curves, int* curve_count,
                                  int* projection_type, double projection[3]);
// Ours, for tests: a made hollow's tolerance (finite) and its boundary and offset faces (faces
// of its part, alive or consumed; each once in its list) with one thickness text an offset face
// (at most NX_EXPRESSION_TEXT_MAX characters); saved with the hollow. NX_status_wrong_type for
// another kind or a hollow as data, NX_status_bad_value for what is outside these bounds.
int nx_set_hollow_data(tag_t hollow, double tolerance, const tag_t* boundary, int boundary_count,
                       const tag_t* offset_faces, const char* const* offset_thicknesses,
                       int offset_count);
// Ours, for tests: a SUBDIVIDE_FACE feature as data's face (a face of its part, alive or
// consumed), curves (alive curves of its part, each once), projection type (0 or more) and
// finite vector; saved with the feature. NX_status_wrong_type for another kind.
int nx_set_subdiv_face_data(tag_t feature, tag_t face, const tag_t* curves, int curve_count,
                            int projection_type, const double projection[3]);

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
// A trimmed sheet (NX's kind, made only as a feature as data: nx_create_feature) makes its body
// whole: UF_MODL_ask_feat_faces gives every face of its body.
constexpr const char* NX_FEATURE_TRIM_SHEET = "TRIM_SHT";
// A made patch's (NX_FEATURE_PATCH) target body, tool sheet body (the tag it was made with,
// consumed by the patch while it is active; NULL_TAG in a reopened part for a sheet no feature
// made, which the part file does not keep) and reverse flag (NX_PATCH_KEEP_*). A patch as data
// answers NX_status_not_found; another feature NX_status_wrong_type, a dead tag NX_status_bad_tag.
int UF_MODL_ask_patch_body_parms(tag_t feature, tag_t* target, tag_t* tool_sheet, int* reverse);
// A plane's (UF_plane_type) origin and unit normal; NX_status_wrong_type for another object.
int UF_MODL_ask_plane(tag_t plane, double origin[3], double normal[3]);

// --- Placed form features: bosses, pads, pockets, slots, grooves, holes; datum csys.
// Each answers the texts of a placed feature (nx_uf_forms.h's creators) in the order below, a
// text the feature has none for null (a feature as data given its texts by
// nx_set_placed_feature_parms), and the through flags as 1 when the feature runs through a face (a
// hole's through face, a slot's end faces), else 0. NX_status_wrong_type for a feature of another
// kind or one as data never given texts, NX_status_bad_value for an edit other than NX_PARMS_EDIT.
int UF_MODL_ask_boss_parms(tag_t feature, int edit, char** diameter, char** height,
                           char** taper_angle);
// sizes: length, width, height.
int UF_MODL_ask_rect_pad_parms(tag_t feature, int edit, char* sizes[3], char** corner_radius,
                               char** taper_angle);
int UF_MODL_ask_cyl_pocket_parms(tag_t feature, int edit, char** diameter, char** depth,
                                 char** floor_radius, char** taper_angle);
// sizes: length, width, depth.
int UF_MODL_ask_rect_pocket_parms(tag_t feature, int edit, char* sizes[3], char** corner_radius,
                                  char** floor_radius, char** taper_angle);
// distance: the slot's length.
int UF_MODL_ask_rect_slot_parms(tag_t feature, int edit, char** width, char** depth,
                                char** distance, int* through_flag);
int UF_MODL_ask_ball_slot_parms(tag_t feature, int edit, char** width, char** depth,
                                char** distance, int* through_flag);
int UF_MODL_ask_u_slot_parms(tag_t feature, int edit, char** width, char** depth, char** radius,
                             char** distance, int* through_flag);
// top: the neck from the placement face; bottom: the wide part below it.
int UF_MODL_ask_t_slot_parms(tag_t feature, int edit, char** top_width, char** top_depth,
                             char** bottom_width, char** bottom_depth, char** distance,
                             int* through_flag);
int UF_MODL_ask_dovetail_slot_parms(tag_t feature, int edit, char** width, char** depth,
                                    char** angle, char** distance, int* through_flag);
// width: a ball groove's ball diameter.
int UF_MODL_ask_rect_groove_parms(tag_t feature, int edit, char** diameter, char** width);
int UF_MODL_ask_ball_groove_parms(tag_t feature, int edit, char** diameter, char** width);
int UF_MODL_ask_u_groove_parms(tag_t feature, int edit, char** diameter, char** width,
                               char** radius);
int UF_MODL_ask_simple_hole_parms(tag_t feature, int edit, char** diameter, char** depth,
                                  char** tip_angle, int* through_flag);
int UF_MODL_ask_c_bore_hole_parms(tag_t feature, int edit, char** cbore_diameter, char** diameter,
                                  char** cbore_depth, char** depth, char** tip_angle,
                                  int* through_flag);
int UF_MODL_ask_c_sunk_hole_parms(tag_t feature, int edit, char** csunk_diameter, char** diameter,
                                  char** depth, char** csunk_angle, char** tip_angle,
                                  int* through_flag);
// Ours, for tests: the texts (count of them, in the ask call's order; null: none) and through
// flag (0 or 1) a feature as data (nx_create_feature) of a placed kind answers, saved with its
// part. NX_status_wrong_type for a made feature or another kind; NX_status_bad_value for a count
// other than the kind's, a flag other than 0 or 1 (or 1 for a kind without one), a text longer
// than NX_EXPRESSION_TEXT_MAX or holding a line end.
int nx_set_placed_feature_parms(tag_t feature, const char* const* texts, int count,
                                int through_flag);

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
