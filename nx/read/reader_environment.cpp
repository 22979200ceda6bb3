#include "nx/read/reader_environment.h"

#include "store_ops/reports/entity_summary.h"

#include <cmath>
#include <cstdlib>

#include "addin/options/addin_settings.h"
#include "runtime/messages.h"

Nx_Reader_Environment nx_reader_environment;

namespace {

// KWL_DEBUG's value that also switches the routine traces on.
constexpr long NX_READ_TRACE_LEVEL = 2;

bool is_set(const char* name)
{
    return std::getenv(name) != nullptr;
}

// Whether the variable is set, and its text.
bool take_text(const char* name, std::string* text)
{
    const char* v = std::getenv(name);
    *text = v != nullptr ? v : "";
    return v != nullptr;
}

// The value as a number, atoi-like (0 for a text that does not start with one).
long number_of(const char* name)
{
    const char* v = std::getenv(name);
    return v != nullptr ? std::strtol(v, nullptr, 10) : 0;
}

// The PMI strokers' variables: the view flip tolerance as atof reads it, the arrow fill factor as
// atoi does (a text that is not a number gives 0 for either); unset ones keep their defaults.
void read_pmi_stroke_variables(Nx_Reader_Environment* e)
{
    std::string text;
    if (take_text("KW_VIEW_MATRIX_TOL", &text)) e->view_matrix_tol = std::atof(text.c_str());
    if (is_set("KWL_ARROW_FILL_FAC"))
        e->arrow_fill_fac = static_cast<int>(number_of("KWL_ARROW_FILL_FAC"));
}

// KWL_SET_SIZE counts only when it is all digits (and fits an int).
void read_set_size(Nx_Reader_Environment* e)
{
    std::string text;
    if (!take_text("KWL_SET_SIZE", &text) || text.empty() || text.size() > 9) return;
    for (char c : text)
        if (c < '0' || c > '9') return;
    e->set_size = static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// A factor of 0 or more, the whole text a finite number; false leaves *factor as it was.
bool read_factor(const char* name, double* factor)
{
    std::string text;
    if (!take_text(name, &text) || text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v < 0) return false;
    *factor = v;
    return true;
}

void read_assembly_variables(Nx_Reader_Environment* e)
{
    read_set_size(e);
    take_text("KW_CATIA5_OUTCHARS", &e->outchars);
    std::string text;
    if (take_text("KW_CATIA5_REPCHAR", &text)) e->repchar = text;
    if (take_text("KW_CATIA5_CASE", &text) && (text[0] == 'U' || text[0] == 'L'))
        e->name_case = text[0];
    take_text("KW_CATIA5_NAME_PREFIX", &e->name_prefix);
    if (is_set("KW_CATIA5_MAX_NAME_LEN"))
        e->max_name_len = static_cast<int>(number_of("KW_CATIA5_MAX_NAME_LEN"));
    e->patdir_set = take_text("UGII_PATDIR", &e->patdir);
}

} // namespace

void read_nx_reader_environment()
{
    Nx_Reader_Environment& e = nx_reader_environment;
    e = Nx_Reader_Environment{};
    e.debug = is_set("KWL_DEBUG");
    e.debug_level = e.debug ? static_cast<int>(number_of("KWL_DEBUG")) : 0;
    e.routine_tracing = e.debug && e.debug_level == NX_READ_TRACE_LEVEL;
    e.off_extract_body = is_set("KWL_OFF_EXTRACT_BODY");
    e.code_debug = is_set("KWL_CODE_DEBUG");
    e.list_all_types = is_set("KWL_LIST_ALL_TYPES");
    e.no_ref_set_trans = is_set("KW_UG_NO_REF_SET_TRANS");
    e.no_model_view_ents = is_set("KW_NO_MODEL_VIEW_ENTS");
    e.only_work_view_ents = is_set("KW_ONLY_WORK_VIEW_ENTS");
    e.xsec_gco_fac_set = is_set("KW_XSEC_GCO_FAC");
    if (e.xsec_gco_fac_set) e.xsec_gco_fac = static_cast<int>(number_of("KW_XSEC_GCO_FAC"));
    e.load_options_set = take_text("UGII_LOAD_OPTIONS", &e.load_options);
    e.parent_type_file_set = take_text("KWL_PARENT_TYPE_FILE", &e.parent_type_file);
    e.no_extra_logic = is_set("KWL_NO_EXTRA_LOGIC");
    e.ug_var_blend = is_set("KW_UG_VAR_BLEND");
    read_assembly_variables(&e);
    e.cutting_plane_x_fac_set = read_factor("KW_PMI_CUTTING_PLANE_X_FAC", &e.cutting_plane_x_fac);
    e.cutting_plane_y_fac_set = read_factor("KW_PMI_CUTTING_PLANE_Y_FAC", &e.cutting_plane_y_fac);
    e.step_gap_fix = is_set("KW_UG_STEP_GAP_FIX");
    e.text_size_debug = is_set("KW_TEXT_SIZE_DEBUG");
    e.body_try_trim = is_set("KW_BODY_TRY_TRIM");
    read_pmi_stroke_variables(&e);
    std::string listing;
    e.list_entities =
        take_text("LIST_ENTITIES", &listing) && list_entities_level(listing.c_str()) > 0;
}

bool nx_read_debugging()
{
    return progress_log.debug_on != 0;
}

bool nx_read_tracing()
{
    return addin_options.run.print_routine != 0 || nx_reader_environment.routine_tracing;
}
