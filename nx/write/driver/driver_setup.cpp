// The driver's steps before NX starts: switches, the environment's defaults, the qex drafting
// set-up, text scaling, layer range, mapping files and the model's preparation; and the three
// dimension colours once the part is open.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gco/attributes/transform_settings.h"
#include "gco/drafting/drafting_visibility.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/bodies/surface_check.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/driver/driver_steps.h"
#include "nx/write/driver/pending_writers.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/prep/nx_model_prep.h"
#include "nx/write/session/nx_part_setup.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/operations/drawing_fitting.h"

namespace {

// KW_DEF_PROJ_ANGLE's values.
constexpr int PROJ_ANGLE_FIRST = 1, PROJ_ANGLE_THIRD = 3;
// Both coordinates of the draw origin must exceed this in absolute value before the frames are
// adjusted; an origin of (10, 0) leaves them alone.
constexpr double DRAW_ORIGIN_MIN = 0.01;
constexpr int DEFAULT_LEAF_GEOM_LOOPS = 1;

const Nx_Write_Environment& env()
{
    return nx_write_environment;
}

// The reset of the run record comes first, so that the source system and the loop count set
// further down stand on top of it. Settings derived from the environment, such as the projection
// and the substitute character, are filled in later by the callers.
void reset_write_state(const GCO_Block* block)
{
    reset_nx_write_run();
    // The surface check's options box and tolerance are settled again by this write's first body.
    reset_surface_check_run();
    // Ordinate origins of an earlier part are not this part's objects.
    reset_ordinate_origins();
    nx_write_run.gco_source_system = block->block_mode;
    nx_write_run.leaf_geom_max_loops = DEFAULT_LEAF_GEOM_LOOPS;
    // A write status the option parser already set (a seed or reference set named without its
    // value) is a failure of this run too: it is kept, not cleared.
}

// An unset variable means third angle, but a set one with an unknown value does not: "2" gives no
// projection, and so does "abc", which atoi reads as 0.
int projection_code()
{
    if (!env().def_proj_angle.set) return NX_PROJECTION_THIRD_ANGLE;
    const int v = std::atoi(env().def_proj_angle.c_str());
    if (v == PROJ_ANGLE_FIRST) return NX_PROJECTION_FIRST_ANGLE;
    if (v == PROJ_ANGLE_THIRD) return NX_PROJECTION_THIRD_ANGLE;
    return NX_PROJECTION_NONE;
}

// An empty text also counts as all digits, so the caller tests the length first. The cast to
// unsigned char is needed because isdigit is undefined for negative char values.
bool all_digits(const std::string& s)
{
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Two or more digits: the character of that code; a longer text: its first character; a single
// character: read as a decimal number, as the variable always was.
char invalid_char_substitute()
{
    // By example, "65" gives 'A', "ab" gives 'a', and the single character "7" gives the character
    // of code 7, not the digit. A single character that is no digit reads as 0 and gives the null
    // character.
    if (!env().default_char.set) return NX_DEFAULT_INVALID_CHAR;
    const std::string& v = env().default_char.value;
    char c = '\0';
    if (v.size() >= 2 && all_digits(v))
        c = static_cast<char>(std::atoi(v.c_str()));
    else if (v.size() >= 2)
        c = v[0];
    else
        c = static_cast<char>(std::atoi(v.c_str()));
    if (env().debug)
        print_debug_message("<INFO> - Any invalid char is mapped to '%c' '%d'\n", c,
                            static_cast<int>(c));
    return c;
}

void dump_drafting(const GCO_Block* block)
{
    for (int i = 0; i < block->num_ents; ++i) {
        const GCO_Data& s = block->gco_data[i];
        if (slot_is(s, GCO_DRAWING)) print_drawing(static_cast<const GCO_Drawing*>(s.entity));
        if (slot_is(s, GCO_VIEW)) print_view(static_cast<const GCO_View*>(s.entity));
    }
}

// Moves only the maximum corner of each drawing's extents, by the factor times the origin. With a
// factor of 2 and an origin of (10, 5) the corner goes up by 20 in x and 10 in y. Both variables
// must be set.
void adjust_drawing_frames(GCO_Block* block, double x, double y)
{
    if (!env().set_draw_origin.set || !env().adjust_draw_frame.set) return;
    if (!(std::abs(x) > DRAW_ORIGIN_MIN && std::abs(y) > DRAW_ORIGIN_MIN)) return;
    const double f = std::atof(env().adjust_draw_frame.c_str());
    for (int i = 0; i < block->num_ents; ++i) {
        GCO_Data& s = block->gco_data[i];
        if (!slot_is(s, GCO_DRAWING) || s.entity == nullptr) continue;
        GCO_Drawing* d = static_cast<GCO_Drawing*>(s.entity);
        d->extents.max_extent.x += f * x;
        d->extents.max_extent.y += f * y;
    }
}

// Step 9: the customer's drafting set-up.
void set_up_qex_drafting(GCO_Block* block)
{
    if (env().debug) dump_drafting(block);
    double x = 0.0, y = 0.0;
    int n = 0;
    if (env().set_draw_origin.set) {
        // A text with one number still fills x before the scan stops, so anything but two values
        // puts both back to zero. An empty text makes sscanf return a negative count, which the
        // message below prints as 0.
        n = std::sscanf(env().set_draw_origin.c_str(), "%lf %lf", &x, &y);
        if (n != 2) x = y = 0.0;
    }
    if (env().debug)
        print_debug_message("<INFO> - %d draw origin set (%f, %f)\n", n < 0 ? 0 : n, x, y);
    // Called even when no origin is given, then with (0, 0); the variable chooses the origin, not
    // whether the step runs.
    reset_drawing_origins(block, x, y);
    adjust_drawing_frames(block, x, y);
    if (env().set_draw_origin.set && env().debug) dump_drafting(block);
}

void set_leaf_geometry_loops()
{
    // With leaf geometry off, the loop count stays at the default that reset_write_state stored.
    if (nx_write_settings.leaf_geom == 0) return;
    if (env().leaf_geom_max_loop.set)
        nx_write_run.leaf_geom_max_loops = std::atoi(env().leaf_geom_max_loop.c_str());
    print_info_message("Max loops for leaf geom processing set to %d\n",
                       nx_write_run.leaf_geom_max_loops);
}

// Steps 10 to 20 over the model.
void prepare_model(GCO_Block* block)
{
    const int qex = nx_write_settings.qex;
    if (env().scale_dim_text.set)
        scale_dimension_text(block, std::atof(env().scale_dim_text.c_str()));
    // A failure here is reported and the preparation goes on; it does not end the write.
    if (map_layers_into_range(block->gco_data, block->num_ents, NX_LAYER_MIN, NX_LAYER_MAX) != 0)
        print_error_message("<INFO> - Error - attempting to map out-of-range layers\n");
    // The mapping tables are reset before the layer files are read, and the attribute tables are
    // cleared before the attribute files are read. Swapping either pair would throw away what was
    // just read.
    reset_nx_mapping_tables();
    read_layer_mapping_files(qex);
    nx_write_run.invalid_char = invalid_char_substitute();
    set_leaf_geometry_loops();
    clear_nx_attribute_tables();
    read_attribute_mapping_files(block, qex);
    prepare_model_for_nx(block);
}

} // namespace

// Returns false only for tessellated output, and *result is written only then; after true the
// caller must not read it. The state is reset before that branch, so both kinds of write start
// from a fresh run record.
bool set_up_before_nx(Driver_Run& run, int* result)
{
    GCO_Block* block = run.block;
    // A surface check overrides whatever associativity setting was asked for, and the override
    // stays in the global settings after this call.
    if (surf_check != 0) nx_write_settings.non_assoc = NX_ASSOC;
    reset_write_state(block);
    if (nx_write_settings.tess_output != 0) {
        *result = write_gco_for_jt(run.part_name, block);
        return false;
    }
    open_feature_audit_file();
    nx_write_run.default_projection = projection_code();
    if (nx_write_settings.qex != 0) set_up_qex_drafting(block);
    prepare_model(block);
    return true;
}

namespace {

// One row describes one colour: the variable that may replace it, the default as fractions from 0
// to 1, and the NX colour number to use when no closest colour can be found.
struct Dimension_Colour {
    const Nx_Env_Text* variable;
    const char* name;
    double rgb[3];
    int fallback;
    const char* default_name;
    // The name and the number are both passed to the message, in that order; the text for assorted
    // parts uses only the name.
    const char* info; // with the colour's name and number
    // With retain_dim_colour set, apply_dimension_colours gives associative dimensions the colour
    // read from the model instead of this one, so announcing this one would mislead. Assorted
    // parts keep their own colour either way, hence false for them.
    bool retained_silent;
};

void set_one_colour(const Dimension_Colour& d, int* target)
{
    double rgb[3] = {d.rgb[0], d.rgb[1], d.rgb[2]};
    if (d.variable->set) {
        double v[3] = {0, 0, 0};
        const int n = std::sscanf(d.variable->c_str(), "%lf %lf %lf", &v[0], &v[1], &v[2]);
        // The values are scanned into a separate array, so an incomplete text such as "255 0"
        // leaves the default colour whole and only prints the errors. A full "255 255 0" becomes
        // (1, 1, 0).
        if (n == 3) {
            for (int i = 0; i < 3; ++i) rgb[i] = v[i] / 255.0;
        } else {
            print_error_message("<ERROR> - env '%s' requires 3 integers (0-255)\n", d.name);
            print_error_message("<ERROR> -  only %d supplied (%s)\n", n < 0 ? 0 : n,
                                d.default_name);
        }
    }
    int colour = d.fallback;
    std::string name;
    // If the lookup fails, the fallback number is stored and no information line is printed.
    if (ask_closest_colour_ug(rgb, &colour, &name) != 0) {
        *target = d.fallback;
        return;
    }
    *target = colour;
    if (d.retained_silent && env().retain_dim_colour) return;
    print_info_message(d.info, name.c_str(), colour);
}

} // namespace

void set_dimension_colours()
{
    Nx_Write_Run& r = nx_write_run;
    const Dimension_Colour assorted{&env().dim_assort_rgb,
                                    "KWL_DIM_ASSORT_RGBCOL",
                                    {0, 1, 0},
                                    NX_DIM_ASSORTED_COLOUR_DEFAULT,
                                    "Assorted Part dims will be coloured green",
                                    "<INFO> - Assorted Part dims will be coloured '%s'\n",
                                    false};
    const Dimension_Colour assoc{&env().dim_assoc_rgb,
                                 "KWL_DIM_ASSOC_RGBCOL",
                                 {1, 1, 0},
                                 NX_DIM_ASSOC_COLOUR_DEFAULT,
                                 "Assoc dims will be coloured yellow",
                                 "<INFO> - Associative dim colour is '%s', id %d\n",
                                 true};
    // The default is 255, 192, 203 divided by 255, in the same 0 to 1 scale as the converted
    // variable.
    const Dimension_Colour pt_assoc{&env().dim_pt_assoc_rgb,
                                    "KWL_DIM_PT_ASSOC_RGBCOL",
                                    {1, 0.752941, 0.796078},
                                    NX_DIM_PT_ASSOC_COLOUR_DEFAULT,
                                    "Assoc dims will be coloured pink",
                                    "<INFO> - Pt Associative dim colour is '%s', id %d\n",
                                    true};
    set_one_colour(assorted, &r.dim_assorted_colour);
    set_one_colour(assoc, &r.dim_assoc_colour);
    set_one_colour(pt_assoc, &r.dim_pt_assoc_colour);
}
