// The four NX primitive features into ZID feature primitives: cylinder, sphere and cone as prot
// records, the block as a ppipd record, each keeping its sizes as numbers and NX's texts.
#include <cstdlib>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "maths/vecmath.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/primitive_features.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_history.h"
#include "runtime/messages.h"

namespace {

// Turns an NX cylinder, sphere, cone or block into one primitive in the slot array. Each reader
// first checks its placement and the free slot, then asks NX for the size texts and evaluates them
// to numbers. Number and text travel side by side into the record, which place_primitive wraps in
// a psol and puts at *next_id; the three round shapes get there through place_prot. The checks
// must come first, because later steps dereference next_id without testing it. The texts are freed
// only after placing, since the sizes merely point at them.
constexpr const char* NO_TEXT = "0.0";
constexpr double RADIUS_OF_DIAMETER = 0.5;
// A cone's top diameter below this is a point: the top radius is exactly 0.
constexpr double CONE_POINT_DIAMETER = 1e-7;

Vec3 vec(const double p[3])
{
    return Vec3{p[0], p[1], p[2]};
}

// Room for one primitive at *next_id; else an error line (always) and false.
bool room_for_primitive(const char* kind, tag_t feature, int capacity, const int* next_id,
                        GCO_Data* slots)
{
    // The pointers are tested before *next_id is read. With a capacity of 100, id 99 still passes
    // and id 100 is refused.
    if (slots != nullptr && next_id != nullptr && *next_id >= 0 && *next_id < capacity) return true;
    print_error_message("<FEAT> - Error - no room for the %s primitive of feature %d\n", kind,
                        static_cast<int>(feature));
    return false;
}

// The psol of the kind holding record at *next_id, with its header and he_id the feature; the
// next free gco id advanced. False when memory runs out (the record freed, the slot untouched).
bool place_primitive(int kind, void* record, tag_t feature, int layer, GCO_Data* slots,
                     int* next_id)
{
    // Both parts are made before either is tested, so one branch below can clean up whatever
    // exists, including the case of a null record from the caller.
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, kind);
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_PSOL, layer, GCO_REALM_MODEL,
                                              DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (psol == nullptr || header == nullptr || record == nullptr) {
        // This function owns the record from the call on. If the psol exists, it takes the record
        // and free_psol releases both; otherwise the record is freed here by its own type. The
        // kind must therefore match the record: PSOL_BOX means a ppipd, and the other kinds mean a
        // prot.
        if (psol != nullptr)
            psol->prim.record = record;
        else if (kind == PSOL_BOX) {
            auto* ppipd = static_cast<GCO_Ppipd*>(record);
            free_ppipd(&ppipd);
        } else {
            auto* prot = static_cast<GCO_Prot*>(record);
            free_prot(&prot);
        }
        free_psol(&psol);
        free_entity_header(&header);
        print_error_message("<FEAT> - Error - no memory for the primitive of feature %d\n",
                            static_cast<int>(feature));
        return false;
    }
    // Nothing can fail from here on, so the slot is never left half filled.
    psol->prim.record = record;
    GCO_Data& slot = slots[*next_id];
    slot.entity = psol;
    slot.header = header;
    slot.relations = nullptr;
    slot.attributes = nullptr;
    slot.he_id = static_cast<int>(feature);
    // The id moves on last; after a failure the caller still holds the same free id.
    ++*next_id;
    return true;
}

// A rotational primitive (sphere, cylinder, cone) from its axis and sizes.
struct Prot_Sizes {
    Vec3 origin;
    Vec3 end;
    // What the two radii mean depends on the kind. Cylinder and sphere put 0 in radius1 and their
    // real radius in radius2; a cone has its base in radius1 and its top in radius2. Each value
    // pairs a number with a text that is only borrowed.
    Feature_Value radius1;
    Feature_Value radius2;
    Feature_Value length;
};

bool place_prot(int kind, const Prot_Sizes& sizes, tag_t feature, int layer, GCO_Data* slots,
                int* next_id)
{
    GCO_Feature_Info* info = create_feature_info(GCO_MODE_DEFAULT);
    // A missing info gives a null prot, which place_primitive reports and cleans up like any other
    // lack of memory, so there is no second error path here.
    GCO_Prot* prot = info == nullptr
                         ? nullptr
                         : create_prot(GCO_FEATURE_FULL, info, &sizes.origin, &sizes.end,
                                       sizes.radius1, sizes.radius2, sizes.length);
    // The info is needed only during create_prot and is freed whether or not the prot was made.
    free_feature_info(&info);
    return place_primitive(kind, prot, feature, layer, slots, next_id);
}

// The axis end point: location + height x direction, written over the direction.
void axis_end_point(const double location[3], double height, double x_dir[3])
{
    for (int k = 0; k < 3; ++k) {
        // Each component reads its own old value just before overwriting it. Location (1, 2, 3),
        // height 10 and direction (0, 0, 1) give (1, 2, 13). The direction is not normalised here,
        // so the end lies at the given height only for a unit vector.
        x_dir[k] = location[k] + height * x_dir[k];
        if (nx_reader_environment.debug)
            print_debug_message("<FEAT> -   dir_x[%d] = %f\n", k, x_dir[k]);
    }
}

void trace_creating(const char* kind, const int* next_id)
{
    // Call this before placing: afterwards *next_id is already the id of the following slot.
    if (nx_reader_environment.debug)
        print_debug_message("<FEAT> -    creating %s prim at gco id %d\n", kind, *next_id);
}

// A radius text: the diameter's text multiplied by 0.5 (null only when memory runs out).
char* radius_text(const char* diameter_text, double diameter)
{
    // The result comes from another allocator than NX's texts: callers release it with std::free,
    // and the diameter text with UF_free.
    return multiply_expression(diameter_text, diameter, RADIUS_OF_DIAMETER,
                               nx_reader_environment.debug);
}

const char* or_no_text(const char* text)
{
    // Keeps a null pointer away from the %s formats and the records. When a radius text is
    // missing, its number is still the computed one and only the text falls back.
    return text != nullptr ? text : NO_TEXT;
}

bool placement_given(const double* a, const double* b)
{
    // Tests two pointers at a time. The sphere passes its one location twice, and the block calls
    // this twice to cover its three arrays.
    if (a != nullptr && b != nullptr) return true;
    print_error_message("<FEAT> - Error - primitive feature without its placement\n");
    return false;
}

} // namespace

int read_cylinder_feature(tag_t feature, int layer, int, Feat_struc*, int, double x_dir[3],
                          const double location[3], GCO_Data* slots, int capacity, int* next_id)
{
    // The order matters for the error line: a missing placement is reported first, and the room
    // check is then not run.
    if (!placement_given(x_dir, location) ||
        !room_for_primitive("cylinder", feature, capacity, next_id, slots))
        return FEATURE_READ_FAILED;
    char* diameter_text = nullptr;
    char* height_text = nullptr;
    if (UF_MODL_ask_cylinder_parms(feature, NX_PARMS_EDIT, &diameter_text, &height_text) != 0) {
        UF_free(diameter_text);
        UF_free(height_text);
        print_debug_message("<FEAT> - Error obtaining CYLINDER parameters for entity %d\n",
                            static_cast<int>(feature));
        return FEATURE_READ_FAILED;
    }
    // Parameters: the numbers the texts stand for.
    const double diameter = evaluate_parameter_expression(diameter_text);
    const double height = evaluate_parameter_expression(height_text);
    if (nx_reader_environment.debug) {
        print_debug_message("<FEAT> -   Cylinder Diameter = %s Value = %f\n",
                            or_no_text(diameter_text), diameter);
        print_debug_message("<FEAT> -            Height = %s Value = %f\n", or_no_text(height_text),
                            height);
    }
    // The prot: a solid cylinder (no bore) along the axis.
    char* radius = radius_text(diameter_text, diameter);
    // This must come before sizes is built, which reads x_dir as the end point. It also comes
    // before placing, so x_dir is no longer a direction even when place_prot fails.
    axis_end_point(location, height, x_dir);
    trace_creating("cylinder", next_id);
    // A diameter of 20 and a height of 50 from (0, 0, 0) along Z give the end (0, 0, 50), radii 0
    // and 10, and length 50.
    const Prot_Sizes sizes{vec(location),
                           vec(x_dir),
                           {0.0, NO_TEXT},
                           {diameter * RADIUS_OF_DIAMETER, or_no_text(radius)},
                           {height, or_no_text(height_text)}};
    const bool placed = place_prot(PSOL_CYLINDER, sizes, feature, layer, slots, next_id);
    std::free(radius);
    UF_free(diameter_text);
    UF_free(height_text);
    return placed ? FEATURE_READ : FEATURE_READ_FAILED;
}

int read_sphere_feature(tag_t feature, int layer, int, Feat_struc*, int, const double location[3],
                        GCO_Data* slots, int capacity, int* next_id)
{
    if (!placement_given(location, location) ||
        !room_for_primitive("sphere", feature, capacity, next_id, slots))
        return FEATURE_READ_FAILED;
    char* diameter_text = nullptr;
    if (UF_MODL_ask_sphere_parms(feature, NX_PARMS_EDIT, &diameter_text) != 0) {
        UF_free(diameter_text);
        print_debug_message("<FEAT> - Error obtaining SPHERE parameters for entity %d\n",
                            static_cast<int>(feature));
        return FEATURE_READ_FAILED;
    }
    const double diameter = evaluate_parameter_expression(diameter_text);
    if (nx_reader_environment.debug)
        print_debug_message("<FEAT> -   Sphere Diameter = %s Value %f \n",
                            or_no_text(diameter_text), diameter);
    // The prot: the centre at both ends, no length.
    char* radius = radius_text(diameter_text, diameter);
    trace_creating("sphere", next_id);
    // The location serves as both origin and end, so no direction is needed and the caller's array
    // stays unchanged. A diameter of 10 gives radius2 = 5.
    const Prot_Sizes sizes{vec(location),
                           vec(location),
                           {0.0, NO_TEXT},
                           {diameter / 2.0, or_no_text(radius)},
                           {0.0, NO_TEXT}};
    const bool placed = place_prot(PSOL_SPHERE, sizes, feature, layer, slots, next_id);
    std::free(radius);
    UF_free(diameter_text);
    return placed ? FEATURE_READ : FEATURE_READ_FAILED;
}

namespace {

// A cone's four texts as NX gives them and what they stand for.
struct Cone_Parms {
    // Both arrays and the TRACES in evaluate_cone share this index order. The destructor frees the
    // texts on every return of the reader, so the struct is handed on by pointer: a copy would
    // free the same texts twice.
    char* texts[4] = {nullptr, nullptr, nullptr, nullptr}; // base, top, height, half angle
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    ~Cone_Parms()
    {
        for (char* t : texts) UF_free(t);
    }
};

void evaluate_cone(Cone_Parms* p)
{
    static constexpr const char* TRACES[4] = {
        "<FEAT> -   Cone  Base Diameter = %s Value %f\n",
        "<FEAT> -         Top  Diameter = %s Value %f\n",
        "<FEAT> -         Height        = %s Value %f\n",
        "<FEAT> -         Half angle    = %s Value %f\n",
    };
    for (int k = 0; k < 4; ++k) p->values[k] = evaluate_parameter_expression(p->texts[k]);
    // Done before the trace and before the reader takes the radii, so they all see the same value.
    // A top diameter of 0.00000001 becomes 0, and so does a negative one.
    if (p->values[1] < CONE_POINT_DIAMETER) p->values[1] = 0.0;
    for (int k = 0; k < 4; ++k)
        if (nx_reader_environment.debug && p->texts[k] != nullptr)
            print_debug_message(TRACES[k], p->texts[k], p->values[k]);
}

} // namespace

int read_cone_feature(tag_t feature, int layer, int, Feat_struc*, int, double x_dir[3],
                      const double location[3], GCO_Data* slots, int capacity, int* next_id)
{
    if (!placement_given(x_dir, location) ||
        !room_for_primitive("cone", feature, capacity, next_id, slots))
        return FEATURE_READ_FAILED;
    Cone_Parms p;
    // NX fills the texts in the order base, top, height, half angle. The destructor of p covers
    // the failure return too, which is why nothing is freed by hand there.
    if (UF_MODL_ask_cone_parms(feature, NX_PARMS_EDIT, &p.texts[0], &p.texts[1], &p.texts[2],
                               &p.texts[3]) != 0) {
        print_debug_message("<FEAT> - Error obtaining CONE parameters for entity %d\n",
                            static_cast<int>(feature));
        return FEATURE_READ_FAILED;
    }
    evaluate_cone(&p);
    // The prot: both radii from the diameters; the half angle follows from them.
    char* base_radius = radius_text(p.texts[0], p.values[0]);
    // The number passed is the one evaluate_cone may have set to 0, while the text is still NX's
    // own.
    char* top_radius = radius_text(p.texts[1], p.values[1]);
    axis_end_point(location, p.values[2], x_dir);
    trace_creating("cone", next_id);
    // The half angle goes into the trace only. Base 20, top 10 and height 10 give radii 10 and 5
    // over length 10, which already fixes the slope.
    const Prot_Sizes sizes{vec(location),
                           vec(x_dir),
                           {p.values[0] * RADIUS_OF_DIAMETER, or_no_text(base_radius)},
                           {p.values[1] * RADIUS_OF_DIAMETER, or_no_text(top_radius)},
                           {p.values[2], or_no_text(p.texts[2])}};
    const bool placed = place_prot(PSOL_CONE, sizes, feature, layer, slots, next_id);
    std::free(base_radius);
    std::free(top_radius);
    return placed ? FEATURE_READ : FEATURE_READ_FAILED;
}

int read_block_feature(tag_t feature, int layer, int, Feat_struc*, int, const double x_dir[3],
                       const double y_dir[3], const double location[3], GCO_Data* slots,
                       int capacity, int* next_id)
{
    if (!placement_given(x_dir, y_dir) || !placement_given(location, location) ||
        !room_for_primitive("block", feature, capacity, next_id, slots))
        return FEATURE_READ_FAILED;
    char* texts[3] = {nullptr, nullptr, nullptr};
    // The texts are captured by reference, so the lambda frees what NX has put there by the time
    // it runs. Both returns after the NX call have to go through it.
    const auto free_texts = [&texts] {
        for (char* t : texts) UF_free(t);
    };
    if (UF_MODL_ask_block_parms(feature, NX_PARMS_EDIT, texts) != 0) {
        free_texts();
        print_debug_message("<FEAT> - Error obtaining BLOCK parameters for entity %d\n",
                            static_cast<int>(feature));
        return FEATURE_READ_FAILED;
    }
    double sizes[3];
    const char* shown[3];
    for (int k = 0; k < 3; ++k) {
        sizes[k] = evaluate_parameter_expression(texts[k]);
        // These point into texts or at NO_TEXT, so free_texts has to wait until the ppipd is made.
        shown[k] = or_no_text(texts[k]);
    }
    if (nx_reader_environment.debug)
        print_debug_message(
            "<FEAT> -   Block size : Length = %s (%f) Width = %s (%f) Height = %s (%f)\n", shown[0],
            sizes[0], shown[1], sizes[1], shown[2], sizes[2]);
    // The ppipd: the block's frame from its X and Y directions.
    const Vec3 origin = vec(location), x = vec(x_dir), y = vec(y_dir);
    Vec3 z{};
    // NX gives only two directions. The third is derived from X and Y in this order; swapping them
    // would turn it the other way.
    cross_vectors(x, y, &z);
    trace_creating("block", next_id);
    GCO_Feature_Info* info = create_feature_info(GCO_MODE_DEFAULT);
    GCO_Ppipd* ppipd = info == nullptr ? nullptr
                                       : create_ppipd(GCO_FEATURE_FULL, info, &origin, &x, &y, &z,
                                                      sizes, shown, {0.0, NO_TEXT});
    free_feature_info(&info);
    // PSOL_BOX tells place_primitive that the untyped record is a ppipd, which it needs to free
    // the record correctly on failure.
    const bool placed = place_primitive(PSOL_BOX, ppipd, feature, layer, slots, next_id);
    free_texts();
    return placed ? FEATURE_READ : FEATURE_READ_FAILED;
}
