#include "nx/read/reader_environment.h"

#include "store_ops/reports/entity_summary.h"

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
