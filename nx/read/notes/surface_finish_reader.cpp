// The surface finish symbol's note reader: the note reading frame with the symbol's value and
// tolerances read once its builder is made, then, unless PMI is stroked, the symbol drawn.
#include "nx/read/notes/pmi_note_readers.h"

#include "addin/pmi/stroke_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/notes/note_frame.h"
#include "nx/read/notes/surface_finish_graphics.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

namespace NXA = NXOpen::Annotations;

constexpr Note_Reader_Names SURFACE_FINISH_NAMES = {
    "get_pmi_surface_finish_data", "ERROR : Unknown Exception thown for Surface Finish PMI Tag "};

// What the builder gives a material modifier's symbol.
struct Finish_Value {
    double value = 0;
    double upper = 0, lower = 0;
    int precision = 0;
    int nx_tolerance_type = SURFACE_FINISH_NO_TOLERANCE;
};

// The value format the record shows its value with, made when the record has none.
GCO_Dim2_Value_Format* first_value_format(GCO_Dimension2* d)
{
    if (d->appearance == nullptr)
        d->appearance =
            static_cast<GCO_Dim2_Appearance*>(gco_calloc(1, sizeof(GCO_Dim2_Appearance)));
    if (d->appearance == nullptr) return nullptr;
    if (d->appearance->first_value == nullptr)
        d->appearance->first_value =
            static_cast<GCO_Dim2_Value_Format*>(gco_calloc(1, sizeof(GCO_Dim2_Value_Format)));
    return d->appearance->first_value;
}

double* one_value(double v)
{
    auto* p = static_cast<double*>(gco_calloc(1, sizeof(double)));
    if (p != nullptr) *p = v;
    return p;
}

// One value with its tolerances in place of what the record held; false, the record's values
// unchanged, when memory runs out.
bool set_one_value(GCO_Dimension2* d, const Finish_Value& v)
{
    double* value = one_value(v.value);
    double* upper = one_value(v.upper);
    double* lower = one_value(v.lower);
    if (value == nullptr || upper == nullptr || lower == nullptr) {
        gco_free(value), gco_free(upper), gco_free(lower);
        return false;
    }
    gco_free(d->value), gco_free(d->upper_tol_value), gco_free(d->lower_tol_value);
    // Dual tolerances sized for no value at all cannot hold the one value now there.
    if (d->nvals < 1) {
        gco_free(d->dual_lower_tol_value), gco_free(d->dual_upper_tol_value);
        d->dual_lower_tol_value = d->dual_upper_tol_value = nullptr;
    }
    d->value = value, d->upper_tol_value = upper, d->lower_tol_value = lower;
    d->nvals = 1;
    return true;
}

void set_value_format(GCO_Dim2_Value_Format* f, const Finish_Value& v)
{
    f->toler_precision = v.precision;
    f->tolerance_site = DIM2_TOLERANCE_SITE_AFTER;
    const int type = surface_finish_tolerance_type(v.nx_tolerance_type);
    if (type < 0) {
        f->value_show = DIM2_VALUE_SHOW_NONE;
        f->tolerance_show = DRAFT_NO;
        print_info_message("INFO : This Tolerance type for Material Modifier surface finish "
                           "types currently not supported\n");
        return;
    }
    f->value_show = DIM2_VALUE_SHOW_DECIMAL;
    f->tolerance_show = DRAFT_YES;
    f->tolerance_type = type;
}

void store_finish_value(GCO_Dimension2* d, tag_t tag, const Finish_Value& v)
{
    if (d == nullptr) return; // the slot holds no record: the graphics step reports it
    GCO_Dim2_Value_Format* f = first_value_format(d);
    if (f == nullptr || !set_one_value(d, v)) {
        print_error_message("ERROR : No memory for the value of surface finish tag %u\n",
                            static_cast<unsigned>(tag));
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    set_value_format(f, v);
}

// The tolerances and finish type, and for a material modifier with an E text and a tolerance
// type, the value the record then shows.
void read_finish_value(NXA::SurfaceFinishBuilder* b, GCO_Dimension2* d, tag_t tag)
{
    Finish_Value v;
    v.upper = b->Tolerance();
    v.lower = b->LowerTolerance();
    const int finish = b->Finish();
    if (finish < SURFACE_FINISH_MODIFIER_FIRST || finish > SURFACE_FINISH_MODIFIER_LAST) return;
    const NXOpen::NXString e = b->E();
    const char* text = e.GetLocaleText();
    if (text == nullptr || *text == '\0') return;
    v.nx_tolerance_type = b->ToleranceType();
    if (v.nx_tolerance_type == SURFACE_FINISH_NO_TOLERANCE) return;
    v.value = surface_finish_e_value(text);
    v.precision = b->Style()->DimensionStyle()->ToleranceValuePrecision();
    store_finish_value(d, tag, v);
}

} // namespace

int get_pmi_surface_finish_data(tag_t tag, GCO_Data* slots, int* counter)
{
    const bool tracing = nx_read_tracing();
    if (tracing) print_debug_message("DEBG : Begin get_pmi_surface_finish_data\n");
    // The frame uses the gco id it starts with, whatever the leaders do to the index.
    const int gco_id = counter != nullptr ? *counter : -1;
    GCO_Dimension2* record = note_record(slots, gco_id);
    const bool read = run_note_frame(
        SURFACE_FINISH_NAMES, tag, slots, counter,
        &NXA::PmiAttributeCollection::CreateSurfaceFinishBuilder, Note_Frame_Options{},
        [&](NXA::SurfaceFinishBuilder* b) { read_finish_value(b, record, tag); });
    if (read && pmi_stroke_settings.stroke == 0) get_surface_finish_graphics(slots, gco_id);
    if (tracing) print_debug_message("DEBG : End get_pmi_surface_finish_data [0]\n");
    return 0;
}
