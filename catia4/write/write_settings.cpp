/*
 * Holds the writer's one global settings object, builds its defaults and derives a few values from
 * it. The same builder fills the object at program start and again on each reset, so both give the
 * same state. Lengths start in millimetres and are divided by units_factor, the millimetres per
 * model unit, either in place for the visualisation table or on each query for the tolerance and
 * the model dimension. The queries therefore need units_factor set and not zero.
 */
#include "catia4/write/write_settings.h"

#include <cmath>
#include <cstdio>

#include "runtime/settings.h"

namespace {

// Declared ahead of its body because the global below takes its first value from it.
Catia_Write_Settings default_settings();

} // namespace

Catia_Write_Settings catia_write_settings = default_settings();

namespace {

constexpr double MM_PER_INCH = 25.4;
constexpr double INCH_MODEL_NEAR = 0.5; // how near 25.4 a unit factor makes an inch model
constexpr double SAME_UNIT_NEAR = 1e-7;
constexpr double INCH_MODEL_DIMENSION = 400.0;
constexpr double MM_MODEL_DIMENSION = 10000.0;
constexpr double SMART_INCH_MODEL_DIMENSION = 100.0; // smart solids
constexpr double SMART_MM_MODEL_DIMENSION = 2540.0;
constexpr double SURFOPT_DEFAULT_MM = 0.001;

// The surface row's defaults.
constexpr int SURFACE_ISO_TYPE = 2; // dashed
constexpr double SURFACE_SHADING_SAG_MM = 0.2;
constexpr double SURFACE_SHADING_STEP_MM = 100000.0;
constexpr double SOLID_DISPLAY_SAG_MM = 30.0;
constexpr double SOLID_DISPLAY_STEP_MM = 1000.0;
// The rows whose lengths are millimetres until the write starts.
constexpr int LENGTH_ROWS[] = {CATIA_VISU_STDFACE, CATIA_VISU_STDSKIN, CATIA_VISU_STDSURF,
                               CATIA_VISU_STDVOL};

Catia_Write_Settings default_settings()
{
    // Options and lengths not named below stay 0 through the member initialisers, so the rows
    // STDCPT and STDSOL remain all zero.
    Catia_Write_Settings s;
    Catia_Visu_Settings& surface = s.visu_settings_table[CATIA_VISU_STDSURF];
    surface.options[CATIA_VISU_BOUNDSHO] = 1;
    surface.options[CATIA_VISU_ISOPK] = 1;
    surface.options[CATIA_VISU_ISOSHO] = 1;
    surface.options[CATIA_VISU_ISOTYP] = SURFACE_ISO_TYPE;
    surface.options[CATIA_VISU_NU] = 1;
    surface.options[CATIA_VISU_NV] = 1;
    surface.reals[CATIA_VISU_HSAG] = SURFACE_SHADING_SAG_MM;
    surface.reals[CATIA_VISU_HSTEP] = SURFACE_SHADING_STEP_MM;
    // Faces: boundaries shown, iso-lines shown and pickable (type 1), one
    // iso-line each way, surfaces masked, the same shading lengths.
    Catia_Visu_Settings& face = s.visu_settings_table[CATIA_VISU_STDFACE];
    face.options[CATIA_VISU_BOUNDSHO] = 1;
    face.options[CATIA_VISU_ISOPK] = 1;
    face.options[CATIA_VISU_ISOSHO] = 1;
    face.options[CATIA_VISU_ISOTYP] = 1;
    face.options[CATIA_VISU_MASK] = 1;
    face.options[CATIA_VISU_NU] = 1;
    face.options[CATIA_VISU_NV] = 1;
    face.reals[CATIA_VISU_HSAG] = SURFACE_SHADING_SAG_MM;
    face.reals[CATIA_VISU_HSTEP] = SURFACE_SHADING_STEP_MM;
    // Volumes and skins: shaded and masked, boundaries shown, one iso-line
    // each way, the display and shading lengths.
    for (int row : {CATIA_VISU_STDVOL, CATIA_VISU_STDSKIN}) {
        Catia_Visu_Settings& r = s.visu_settings_table[row];
        r.options[CATIA_VISU_BOUNDSHO] = 1;
        r.options[CATIA_VISU_DISPMODE] = 1;
        r.options[CATIA_VISU_ISOTYP] = 1;
        r.options[CATIA_VISU_MASK] = 1;
        r.options[CATIA_VISU_NU] = 1;
        r.options[CATIA_VISU_NV] = 1;
        r.reals[CATIA_VISU_SAG] = SOLID_DISPLAY_SAG_MM;
        r.reals[CATIA_VISU_STEP] = SOLID_DISPLAY_STEP_MM;
        r.reals[CATIA_VISU_HSAG] = SURFACE_SHADING_SAG_MM;
        r.reals[CATIA_VISU_HSTEP] = SURFACE_SHADING_STEP_MM;
    }
    // Volumes: edges shown and pickable, iso-lines hidden.
    Catia_Visu_Settings& volume = s.visu_settings_table[CATIA_VISU_STDVOL];
    volume.options[CATIA_VISU_EDGEPK] = 1;
    volume.options[CATIA_VISU_EDGESHO] = 1;
    // Skins: the identifier shown, edges hidden, iso-lines shown, pickable and solid.
    Catia_Visu_Settings& skin = s.visu_settings_table[CATIA_VISU_STDSKIN];
    skin.options[CATIA_VISU_AUTOID] = 1;
    skin.options[CATIA_VISU_ISOPK] = 1;
    skin.options[CATIA_VISU_ISOSHO] = 1;
    // Replaces the 1 that the shared loop gave this row, so the skin block has to stay after the
    // loop.
    skin.options[CATIA_VISU_ISOTYP] = 0;
    return s;
}

} // namespace

void reset_catia_write_settings()
{
    // The assignment below overwrites the pointer with null, so the file has to be closed first or
    // its handle would leak. The other two FILE pointers are not owned and are only dropped.
    if (catia_write_settings.c4x_data != nullptr) std::fclose(catia_write_settings.c4x_data);
    catia_write_settings = default_settings();
}

void catia_visual_lengths_to_model_units()
{
    // The division is done in place, so a second call would scale the lengths again. In an inch
    // model the display sag goes from 30 to 30 / 25.4, about 1.18.
    for (int row : LENGTH_ROWS)
        for (double& length : catia_write_settings.visu_settings_table[row].reals)
            length /= units_factor;
}

int catia_noshow_value(const char* const* prefixes, int count)
{
    // The caller's prefixes form the outer loop, so their order decides which one wins, not the
    // order of the table. Where the table repeats a prefix, its first entry counts.
    for (int i = 0; i < count; ++i)
        for (const Catia_Noshow_Entry& entry : catia_write_settings.noshow_table)
            if (entry.prefix == prefixes[i]) return entry.value;
    return CATIA_NOSHOW_NOT_NAMED;
}

double catia_surfopt_tolerance()
{
    const double given = catia_write_settings.surface_opt_tolerance;
    // The positive default 0.00001 is returned as it stands, in model units; zero or a negative
    // value gives 0.001 mm, about 0.0000394 in an inch model.
    return given > 0.0 ? given : SURFOPT_DEFAULT_MM / units_factor;
}

double catia_model_dimension_setting()
{
    const Catia_Model_Dimension& d = catia_write_settings.model_dimension;
    const double u = units_factor;
    // A value from a start part passes this test as well as one from the option. A value of zero
    // or below falls through to the defaults.
    if (d.marker != CATIA_DIMENSION_NOT_GIVEN && d.value > 0.0) {
        // With 1000 mm given, an inch model gets 1000 / 25.4, about 39.37.
        if (d.unit == CATIA_DIMENSION_MM)
            return std::fabs(u - 1.0) < SAME_UNIT_NEAR ? d.value : d.value / u;
        // With 10 inches given, a millimetre model gets 10 x 25.4 / 1 = 254.
        if (d.unit == CATIA_DIMENSION_INCH)
            return std::fabs(u - MM_PER_INCH) < SAME_UNIT_NEAR ? d.value
                                                               : d.value * MM_PER_INCH / u;
        return d.value;
    }
    const bool smart = catia_write_settings.smart_solids;
    // A factor of 25.0 is only 0.4 away and still gives the inch default, while 24.8 is 0.6 away
    // and takes the division below. A model in metres, factor 1000, gets 10000 / 1000 = 10.
    if (std::fabs(u - MM_PER_INCH) < INCH_MODEL_NEAR)
        return smart ? SMART_INCH_MODEL_DIMENSION : INCH_MODEL_DIMENSION;
    return (smart ? SMART_MM_MODEL_DIMENSION : MM_MODEL_DIMENSION) / u;
}

bool catia_view_visibility_on()
{
    const Catia_Write_Settings& s = catia_write_settings;
    return s.draw_lines != CATIA_DRAW_LINES_OFF && catia_drafting_on() &&
           s.masks.entity[CATIA_MASK_DRAW] != 0 && s.catia_v3_model == 0;
}
