// Feature primitive records: the psol entity (one operand of a CSG solid) and the record of each
// primitive type it points to, with the feature information every primitive carries.
//
// Every dimension of a primitive is a value and the owned text of the expression that produced
// it ("0.0" when there was none): each double field X followed by a char* X_exp forms such a pair.
//
// Creators take their mode first and read it as a 16-bit signed value: GCO_MODE_EMPTY and
// GCO_MODE_DEFAULT give the defaults, GCO_FEATURE_FULL fills the record from the arguments, any
// other mode reports code 2 under the creator's name and gives the defaults. A filled record
// copies everything it is given (templates, arrays, texts); a required pointer that is null
// reports code 7 and gives null, an allocation that fails code 6 and null.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gco/store/contours.h"
#include "gco/store/gco_block.h"
#include "gco/store/tables/create_modes.h"
#include "maths/vecmath.h"

struct GCO_Plane;

// Primitive types of a psol (its prim_type).
enum Psol_Prim_Type {
    PSOL_NONE = 0,
    PSOL_SPHERE = 1,
    PSOL_BOX = 2,
    PSOL_CYLINDER = 3,
    PSOL_CONE = 4,
    PSOL_TORUS = 5,
    PSOL_VASE = 6,
    PSOL_PIPE = 7,
    PSOL_PRISM = 8,
    PSOL_PYRAMID = 9,
    PSOL_PLANE = 10,
    PSOL_CLOSE = 11,
    PSOL_OFFSET = 12,
    PSOL_PROJECT = 13,
    PSOL_VOLUME = 14,
    PSOL_ISOL = 15,
    PSOL_HOLE = 16,
    PSOL_SLOT = 17,
    PSOL_GROOVE = 18,
    PSOL_POCKET = 19,
    PSOL_BOSS = 20,
    PSOL_PAD = 21,
    PSOL_USER = 22,
    PSOL_FILLET = 23,
    PSOL_DRAFT = 24,
    PSOL_CHAMFER = 25,
    PSOL_SHELL = 26,
    PSOL_SWEEP = 27,
    PSOL_INSTANCE = 28,
    PSOL_TRANSFORM = 29,
    PSOL_VAR_FILLET = 30,
    PSOL_THICK = 31,
};
constexpr int PSOL_FIRST_TYPE = PSOL_SPHERE;
constexpr int PSOL_LAST_TYPE = PSOL_THICK;

// Sub-types named by the conversions.
constexpr int PHOLE_SIMPLE = 1;
constexpr int PHOLE_COUNTERSUNK = 2;
constexpr int PHOLE_COUNTERBORE = 3;

// A value and the text of its expression, as the creators take them.
struct Feature_Value {
    double value;
    const char* exp;
};

struct GCO_Feature_Info {
    int32_t info_flag;
    int32_t num_edges;
    int32_t* edge_ids;
    int32_t num_faces;
    int32_t* face_ids;   // parent faces, or datum planes
    int32_t* face_flags; // per face: 1 a datum plane read into the model
    Vec3 location;
    Vec3 x_dir;
    Vec3 y_dir;
    int32_t num_extra_ids;
    int32_t* extra_ids;
    int32_t num_feat_faces;
    int32_t* feat_face_ids;
};

// Sphere, cylinder, cone, torus.
struct GCO_Prot {
    GCO_Feature_Info* feature_info;
    Vec3 point1;
    Vec3 point2;
    double radius1;
    char* radius1_exp;
    double radius2;
    char* radius2_exp;
    double height;
    char* height_exp;
};

struct GCO_Ppipd {
    GCO_Feature_Info* feature_info;
    Vec3 origin;
    Vec3 x_dir;
    Vec3 y_dir;
    Vec3 z_dir;
    double lengths[3];
    char* lengths_exp[3];
    double extra_length;
    char* extra_length_exp;
};

struct GCO_Prswp {
    GCO_Feature_Info* feature_info;
    GCO_Cont_Def* contour;
    Vec3 axis_point;
    Vec3 axis_dir;
    double start_angle;
    char* start_angle_exp;
    double end_angle;
    char* end_angle_exp;
    double offset1;
    char* offset1_exp;
    double offset2;
    char* offset2_exp;
};

struct GCO_Ppipe {
    GCO_Feature_Info* feature_info;
    int32_t num_curves;
    int32_t* curve_ids;
    double outer_radius;
    char* outer_radius_exp;
    double inner_radius;
    char* inner_radius_exp;
    double tolerance;
};

struct GCO_Plswp {
    GCO_Feature_Info* feature_info;
    GCO_Cont_Def* contour;
    Vec3 direction;
    int32_t parallel_limits;
    double start_dist;
    char* start_dist_exp;
    double end_dist;
    char* end_dist_exp;
    Plane_Frame start_plane;
    Plane_Frame end_plane;
    double offset1;
    char* offset1_exp;
    double offset2;
    char* offset2_exp;
    double taper_angle;
    char* taper_angle_exp;
    int32_t sweep_flag;
};

struct GCO_Pprmd {
    GCO_Feature_Info* feature_info;
    int32_t num_curves;
    int32_t* curve_ids;
    Plane_Frame base_plane;
    Vec3 apex;
};

struct GCO_Pclos {
    GCO_Feature_Info* feature_info;
    int32_t ref_id;
};

struct GCO_Pofst {
    GCO_Feature_Info* feature_info;
    int32_t ref_id;
    double offset1;
    char* offset1_exp;
    double offset2;
    char* offset2_exp;
};

struct GCO_Pproj {
    GCO_Feature_Info* feature_info;
    int32_t ref_id;
    Vec3 proj_dir;
    Plane_Frame proj_plane;
};

struct GCO_Phole {
    GCO_Feature_Info* feature_info;
    int32_t phole_type; // PHOLE_*
    double diameter;
    char* diameter_exp;
    double depth;
    char* depth_exp;
    double tip_angle;
    char* tip_angle_exp;
    int32_t through_flag;
    double csunk_diameter;
    char* csunk_diameter_exp;
    double cbore_diameter;
    char* cbore_diameter_exp;
    double cbore_depth;
    char* cbore_depth_exp;
    double csunk_angle;
    char* csunk_angle_exp;
};

struct GCO_Pslot {
    GCO_Feature_Info* feature_info;
    int32_t slot_type;
    double width;
    char* width_exp;
    double depth;
    char* depth_exp;
    double distance;
    char* distance_exp;
    int32_t through_flag;
    double bottom_width;
    char* bottom_width_exp;
    double bottom_depth;
    char* bottom_depth_exp;
    double radius;
    char* radius_exp;
    double angle;
    char* angle_exp;
};

struct GCO_Pgrve {
    GCO_Feature_Info* feature_info;
    int32_t groove_type;
    double diameter;
    char* diameter_exp;
    double width;
    char* width_exp;
    double radius;
    char* radius_exp;
};

struct GCO_Ppock {
    GCO_Feature_Info* feature_info;
    int32_t pocket_type;
    double diameter;
    char* diameter_exp;
    double length;
    char* length_exp;
    double width;
    char* width_exp;
    double depth;
    char* depth_exp;
    double floor_radius;
    char* floor_radius_exp;
    double corner_radius;
    char* corner_radius_exp;
    double taper_angle;
    char* taper_angle_exp;
};

struct GCO_Pboss {
    GCO_Feature_Info* feature_info;
    double diameter;
    char* diameter_exp;
    double height;
    char* height_exp;
    double taper_angle;
    char* taper_angle_exp;
};

struct GCO_Ppad {
    GCO_Feature_Info* feature_info;
    int32_t pad_type;
    double length;
    char* length_exp;
    double width;
    char* width_exp;
    double height;
    char* height_exp;
    double corner_radius;
    char* corner_radius_exp;
    double taper_angle;
    char* taper_angle_exp;
};

struct GCO_Puser {
    GCO_Feature_Info* feature_info;
    int32_t ref_id; // carried unchanged; not a gco id
};

struct GCO_Pfill {
    GCO_Feature_Info* feature_info;
    double radius;
    char* radius_exp;
};

struct GCO_Pdrft {
    GCO_Feature_Info* feature_info;
    double taper_angle;
    char* taper_angle_exp;
};

struct GCO_Pchmf {
    GCO_Feature_Info* feature_info;
    int32_t chamfer_type;
    double offset1;
    char* offset1_exp;
    double offset2;
    char* offset2_exp;
    double angle;
    char* angle_exp;
};

// Thick, and the member record of a shell: one offset per face of its own feature information.
struct GCO_Pthck {
    GCO_Feature_Info* feature_info;
    double* offsets;
    char** offsets_exp;
};

struct GCO_Pshll {
    GCO_Feature_Info* feature_info;
    double offset1;
    char* offset1_exp;
    double offset2;
    char* offset2_exp;
    int32_t num_thick;
    GCO_Pthck** thick;
};

struct GCO_Pswgd {
    GCO_Feature_Info* feature_info;
    GCO_Cont_Def* contour;
    double offset1;
    char* offset1_exp;
    double offset2;
    char* offset2_exp;
    double extra_value;
    char* extra_value_exp;
    int32_t num_guides;
    int32_t* guide_ids;
    int32_t ref_plane_id; // -1: none
    int32_t axis_id;      // -1: none
};

// inst_type of an instance primitive; transf_type of a transformation primitive.
enum Pinst_Type : int { PINST_LINEAR = 1, PINST_CIRCULAR = 2 };
enum Ptransf_Type : int {
    PTRANSF_ROTATION = 1,
    PTRANSF_TRANSLATION = 2,
    PTRANSF_SCALE = 3,
    PTRANSF_MIRROR = 4,
};

struct GCO_Pinst {
    GCO_Feature_Info* feature_info;
    int32_t inst_type; // 1 linear, 2 circular
    int32_t count;
    char* count_exp;
    int32_t count_x;
    char* count_x_exp;
    int32_t count_y;
    char* count_y_exp;
    double radius;
    char* radius_exp;
    double angle;
    char* angle_exp;
    double offset_x;
    char* offset_x_exp;
    double offset_y;
    char* offset_y_exp;
};

struct GCO_Ptransf {
    GCO_Feature_Info* feature_info;
    int32_t transf_type; // 1 rotation, 2 translation, 3 scale, 4 mirror
    int32_t number;
    char* number_exp;
    double scale;
    char* scale_exp;
    double matrix[12];
};

struct GCO_Fillet_Point {
    double radius;
    char* radius_exp;
    double parameter;
    int32_t tangency_type;
    double tangency;
};

struct GCO_Fillet_Edge {
    int32_t constraint_type;
    int32_t edge_flag;
    int32_t edge_id; // 0 from CATIA V4
    double edge_value1;
    char* edge_value1_exp;
    double edge_value2;
    char* edge_value2_exp;
    int32_t num_points;
    GCO_Fillet_Point** points;
};

constexpr int PVFLL_BLEND_FLAGS = 5;

struct GCO_Pvfll {
    GCO_Feature_Info* feature_info;
    int32_t blend_flags[PVFLL_BLEND_FLAGS];
    double tolerance;
    int32_t num_fillet_edges;
    GCO_Fillet_Edge** fillet_edges;
};

// The primitive record of a psol, chosen by its prim_type; types 14 and 15 hold the gco id of
// their solid in place of a record.
union GCO_Psol_Prim {
    void* record;
    int32_t solid_id;
    GCO_Prot* prot;
    GCO_Ppipd* ppipd;
    GCO_Prswp* prswp;
    GCO_Ppipe* ppipe;
    GCO_Plswp* plswp;
    GCO_Pprmd* pprmd;
    GCO_Plane* plane;
    GCO_Pclos* pclos;
    GCO_Pofst* pofst;
    GCO_Pproj* pproj;
    GCO_Phole* phole;
    GCO_Pslot* pslot;
    GCO_Pgrve* pgrve;
    GCO_Ppock* ppock;
    GCO_Pboss* pboss;
    GCO_Ppad* ppad;
    GCO_Puser* puser;
    GCO_Pfill* pfill;
    GCO_Pdrft* pdrft;
    GCO_Pchmf* pchmf;
    GCO_Pshll* pshll;
    GCO_Pswgd* pswgd;
    GCO_Pinst* pinst;
    GCO_Ptransf* ptransf;
    GCO_Pvfll* pvfll;
    GCO_Pthck* pthck;
};

struct GCO_Psol {
    int32_t record_type; // 29
    int32_t prim_type;   // Psol_Prim_Type
    GCO_Psol_Prim prim;
};

// What the prim member of a psol holds for a primitive type (the store's field walks).
struct Gco_Choice;
const Gco_Choice* psol_prim_choice(int prim_type);

// The feature information of the psol's primitive record (every kind's first member); null for
// a plane, a volume, an isol, an unknown type or a missing record.
GCO_Feature_Info* psol_feature_info(const GCO_Psol* psol);

// Number of offsets of a thick: the faces of its feature information.
size_t pthck_offset_count(const GCO_Pthck* r);

// A shell member template: the member's feature information, offsets and texts.
struct Pthck_Template {
    const GCO_Feature_Info* feature_info;
    const double* offsets;
    const char* const* offsets_exp;
};

// ---- creators (mode first; see the header comment)

GCO_Psol* create_psol(int mode, int prim_type = PSOL_NONE);
// Copies the template's arrays element by element for their counts (at least 1) and its points.
GCO_Feature_Info* create_feature_info(int mode, const GCO_Feature_Info* from = nullptr);
GCO_Prot* create_prot(int mode, const GCO_Feature_Info* fi = nullptr, const Vec3* point1 = nullptr,
                      const Vec3* point2 = nullptr, Feature_Value radius1 = {},
                      Feature_Value radius2 = {}, Feature_Value height = {});
GCO_Ppipd* create_ppipd(int mode, const GCO_Feature_Info* fi = nullptr,
                        const Vec3* origin = nullptr, const Vec3* x_dir = nullptr,
                        const Vec3* y_dir = nullptr, const Vec3* z_dir = nullptr,
                        const double* lengths = nullptr, const char* const* lengths_exp = nullptr,
                        Feature_Value extra_length = {});
// The axis direction is made unit length (a zero one stays zero).
GCO_Prswp* create_prswp(int mode, const GCO_Feature_Info* fi = nullptr,
                        const GCO_Cont_Def* contour = nullptr, const Vec3* axis_point = nullptr,
                        const Vec3* axis_dir = nullptr, Feature_Value start_angle = {},
                        Feature_Value end_angle = {}, Feature_Value offset1 = {},
                        Feature_Value offset2 = {});
GCO_Ppipe* create_ppipe(int mode, const GCO_Feature_Info* fi = nullptr, int num_curves = 0,
                        const int32_t* curve_ids = nullptr, Feature_Value outer_radius = {},
                        Feature_Value inner_radius = {}, double tolerance = 0.0);
// The sweep direction is made unit length (a zero one stays zero).
struct Plswp_Limits {
    int parallel_limits;
    Feature_Value start_dist;
    Feature_Value end_dist;
    const Plane_Frame* start_plane;
    const Plane_Frame* end_plane;
};
GCO_Plswp* create_plswp(int mode, const GCO_Feature_Info* fi = nullptr,
                        const GCO_Cont_Def* contour = nullptr, const Vec3* direction = nullptr,
                        const Plswp_Limits* limits = nullptr, Feature_Value offset1 = {},
                        Feature_Value offset2 = {}, Feature_Value taper_angle = {},
                        int sweep_flag = 0);
GCO_Pprmd* create_prmd(int mode, const GCO_Feature_Info* fi = nullptr, int num_curves = 0,
                       const int32_t* curve_ids = nullptr, const Vec3* apex = nullptr,
                       const Plane_Frame* base_plane = nullptr);
GCO_Pclos* create_pclos(int mode, const GCO_Feature_Info* fi = nullptr, int ref_id = 0);
GCO_Pofst* create_pofst(int mode, const GCO_Feature_Info* fi = nullptr, int ref_id = 0,
                        Feature_Value offset1 = {}, Feature_Value offset2 = {});
GCO_Pproj* create_pproj(int mode, const GCO_Feature_Info* fi = nullptr, int ref_id = 0,
                        const Vec3* proj_dir = nullptr, const Plane_Frame* proj_plane = nullptr);
GCO_Phole* create_phole(int mode, const GCO_Feature_Info* fi = nullptr, int phole_type = 0,
                        Feature_Value diameter = {}, Feature_Value depth = {},
                        Feature_Value tip_angle = {}, int through_flag = 0,
                        Feature_Value csunk_diameter = {}, Feature_Value cbore_diameter = {},
                        Feature_Value cbore_depth = {}, Feature_Value csunk_angle = {});
GCO_Pslot* create_pslot(int mode, const GCO_Feature_Info* fi = nullptr, int slot_type = 0,
                        Feature_Value width = {}, Feature_Value depth = {},
                        Feature_Value distance = {}, int through_flag = 0,
                        Feature_Value bottom_width = {}, Feature_Value bottom_depth = {},
                        Feature_Value radius = {}, Feature_Value angle = {});
GCO_Pgrve* create_pgrve(int mode, const GCO_Feature_Info* fi = nullptr, int groove_type = 0,
                        Feature_Value diameter = {}, Feature_Value width = {},
                        Feature_Value radius = {});
GCO_Ppock* create_ppock(int mode, const GCO_Feature_Info* fi = nullptr, int pocket_type = 0,
                        Feature_Value diameter = {}, Feature_Value length = {},
                        Feature_Value width = {}, Feature_Value depth = {},
                        Feature_Value floor_radius = {}, Feature_Value corner_radius = {},
                        Feature_Value taper_angle = {});
GCO_Pboss* create_pboss(int mode, const GCO_Feature_Info* fi = nullptr, Feature_Value diameter = {},
                        Feature_Value height = {}, Feature_Value taper_angle = {});
GCO_Ppad* create_ppad(int mode, const GCO_Feature_Info* fi = nullptr, int pad_type = 0,
                      Feature_Value length = {}, Feature_Value width = {},
                      Feature_Value height = {}, Feature_Value corner_radius = {},
                      Feature_Value taper_angle = {});
GCO_Puser* create_puser(int mode, const GCO_Feature_Info* fi = nullptr, int ref_id = 0);
GCO_Pfill* create_pfill(int mode, const GCO_Feature_Info* fi = nullptr, Feature_Value radius = {});
GCO_Pdrft* create_pdrft(int mode, const GCO_Feature_Info* fi = nullptr,
                        Feature_Value taper_angle = {});
GCO_Pchmf* create_pchmf(int mode, const GCO_Feature_Info* fi = nullptr, int chamfer_type = 0,
                        Feature_Value offset1 = {}, Feature_Value offset2 = {},
                        Feature_Value angle = {});
GCO_Pshll* create_pshll(int mode, const GCO_Feature_Info* fi = nullptr, Feature_Value offset1 = {},
                        Feature_Value offset2 = {}, int num_thick = 0,
                        const Pthck_Template* thick = nullptr);
// As many offsets and texts as the template has faces; none (null arrays) below one face.
GCO_Pthck* create_pthck(int mode, const GCO_Feature_Info* fi = nullptr,
                        const double* offsets = nullptr, const char* const* offsets_exp = nullptr);
GCO_Pswgd* create_pswgd(int mode, const GCO_Feature_Info* fi = nullptr,
                        const GCO_Cont_Def* contour = nullptr, Feature_Value offset1 = {},
                        Feature_Value offset2 = {}, Feature_Value extra_value = {},
                        int num_guides = 0, const int32_t* guide_ids = nullptr,
                        int ref_plane_id = -1, int axis_id = -1);
struct Pinst_Counts {
    int count;
    const char* count_exp;
    int count_x;
    const char* count_x_exp;
    int count_y;
    const char* count_y_exp;
};
GCO_Pinst* create_pinst(int mode, const GCO_Feature_Info* fi = nullptr, int inst_type = 0,
                        const Pinst_Counts* counts = nullptr, Feature_Value radius = {},
                        Feature_Value angle = {}, Feature_Value offset_x = {},
                        Feature_Value offset_y = {});
GCO_Ptransf* create_ptransf(int mode, const GCO_Feature_Info* fi = nullptr, int transf_type = 0,
                            int number = 0, const char* number_exp = nullptr,
                            Feature_Value scale = {}, const double* matrix = nullptr);
GCO_Pvfll* create_pvfll(int mode, const GCO_Feature_Info* fi = nullptr,
                        const int32_t* blend_flags = nullptr, double tolerance = 0.0,
                        int num_fillet_edges = 0, const GCO_Fillet_Edge* const* edges = nullptr);
GCO_Fillet_Edge* create_fillet_edge(int mode, int constraint_type = 0, int edge_flag = 0,
                                    int edge_id = 0, Feature_Value edge_value1 = {},
                                    Feature_Value edge_value2 = {}, int num_points = 0,
                                    const GCO_Fillet_Point* const* points = nullptr);
GCO_Fillet_Point* create_fillet_point(int mode, double radius = 0.0,
                                      const char* radius_exp = nullptr, double parameter = 0.0,
                                      int tangency_type = 0, double tangency = 0.0);

// ---- copies: null reports code 1 under the copy's name; a record without its content (feature
// information; the contour of a vase or prism, the count of a pipe or pyramid, the offsets of a
// thick) copies as the empty record of mode 0.

// A psol and its primitive; an unknown primitive type is reported ("ERROR: Primitive not
// set\n") and the copy keeps no primitive.
GCO_Psol* copy_psol(GCO_Psol* const* holder);
GCO_Feature_Info* copy_feature_info(GCO_Feature_Info* const* holder);
GCO_Prot* copy_prot(GCO_Prot* const* holder);
GCO_Ppipd* copy_ppipd(GCO_Ppipd* const* holder);
GCO_Prswp* copy_prswp(GCO_Prswp* const* holder);
GCO_Ppipe* copy_ppipe(GCO_Ppipe* const* holder);
GCO_Plswp* copy_plswp(GCO_Plswp* const* holder);
GCO_Pprmd* copy_pprmd(GCO_Pprmd* const* holder);
GCO_Pclos* copy_pclos(GCO_Pclos* const* holder);
GCO_Pofst* copy_pofst(GCO_Pofst* const* holder);
GCO_Pproj* copy_pproj(GCO_Pproj* const* holder);
GCO_Phole* copy_phole(GCO_Phole* const* holder);
GCO_Pslot* copy_pslot(GCO_Pslot* const* holder);
GCO_Pgrve* copy_pgrve(GCO_Pgrve* const* holder);
GCO_Ppock* copy_ppock(GCO_Ppock* const* holder);
GCO_Pboss* copy_pboss(GCO_Pboss* const* holder);
GCO_Ppad* copy_ppad(GCO_Ppad* const* holder);
GCO_Puser* copy_puser(GCO_Puser* const* holder);
GCO_Pfill* copy_pfill(GCO_Pfill* const* holder);
GCO_Pdrft* copy_pdrft(GCO_Pdrft* const* holder);
GCO_Pchmf* copy_pchmf(GCO_Pchmf* const* holder);
GCO_Pshll* copy_pshll(GCO_Pshll* const* holder);
GCO_Pswgd* copy_pswgd(GCO_Pswgd* const* holder);
GCO_Pinst* copy_pinst(GCO_Pinst* const* holder);
GCO_Ptransf* copy_ptransf(GCO_Ptransf* const* holder);
GCO_Pvfll* copy_pvfll(GCO_Pvfll* const* holder);
GCO_Pthck* copy_pthck(GCO_Pthck* const* holder);

// ---- frees: the record and everything it owns; the holder is nulled; null is left alone.

void free_psol(GCO_Psol** holder);
void free_feature_info(GCO_Feature_Info** holder);
void free_prot(GCO_Prot** holder);
void free_ppipd(GCO_Ppipd** holder);
void free_prswp(GCO_Prswp** holder);
void free_ppipe(GCO_Ppipe** holder);
void free_plswp(GCO_Plswp** holder);
void free_pprmd(GCO_Pprmd** holder);
void free_pclos(GCO_Pclos** holder);
void free_pofst(GCO_Pofst** holder);
void free_pproj(GCO_Pproj** holder);
void free_phole(GCO_Phole** holder);
void free_pslot(GCO_Pslot** holder);
void free_pgrve(GCO_Pgrve** holder);
void free_ppock(GCO_Ppock** holder);
void free_pboss(GCO_Pboss** holder);
void free_ppad(GCO_Ppad** holder);
void free_puser(GCO_Puser** holder);
void free_pfill(GCO_Pfill** holder);
void free_pdrft(GCO_Pdrft** holder);
void free_pchmf(GCO_Pchmf** holder);
void free_pshll(GCO_Pshll** holder);
void free_pshll_member(GCO_Pthck** holder);
void free_pswgd(GCO_Pswgd** holder);
void free_pinst(GCO_Pinst** holder);
void free_ptransf(GCO_Ptransf** holder);
void free_pvfll(GCO_Pvfll** holder);
void free_pthck(GCO_Pthck** holder);
void free_fillet_edge(GCO_Fillet_Edge** holder);
void free_fillet_point(GCO_Fillet_Point** holder);

// Deep comparisons (null equals null).
bool psol_equal(const GCO_Psol* a, const GCO_Psol* b);
bool feature_info_equal(const GCO_Feature_Info* a, const GCO_Feature_Info* b);

// The words of a primitive type: the model report's ("Sphere" ... "Isol", "" from 16 on) and the
// CSG dump's ("sphere" ... "thick"; "unknown" outside 1..31 and for the plane).
const char* psol_report_word(int prim_type);
const char* psol_dump_word(int prim_type);
