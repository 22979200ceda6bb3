// The three routers: the action name's system gives the run name, the write leg, the extension or
// file filter and the system codes, and the menu action that runs.
#include "hostaddin/host/routing.h"

#include <cstdlib>
#include <string>

#include "addin/options/addin_settings.h"
#include "hostaddin/host/addin_session.h"
#include "runtime/messages.h"

namespace {

// What the menu action of a row is.
enum Action_Kind : int { KIND_TRANSLATE, KIND_3DPDF, KIND_UPLOAD };

// One row of an export table: the action name, the run name's suffix behind the version word,
// the extension and the output code; the leg is "Write" + suffix unless leg_is_run.
struct Export_Row {
    const char* action;
    const char* suffix;
    const char* extension;
    int output_code;
    Action_Kind kind;
    bool leg_is_run;
};

constexpr Export_Row SAVED_ROWS[] = {
    {"QUILLON_TO_KVN", "_Read", ".kvn", SYSTEM_NEUTRAL, KIND_TRANSLATE, false},
    {"QUILLON_TO_CADDS", "_CADDS", "", SYSTEM_CADDS, KIND_TRANSLATE, false},
    {"QUILLON_TO_CATIA4", "_CATIA", ".model", SYSTEM_CATIA4, KIND_TRANSLATE, false},
    {"QUILLON_TO_CATIA5I", "_Catia5i", ".CATPart", SYSTEM_CATIA5I, KIND_TRANSLATE, false},
    {"QUILLON_TO_3DPDF", "_3DPDF", ".pdf", SYSTEM_3DPDF, KIND_3DPDF, false},
    {"QUILLON_TO_XR", "_Read", ".wqx", SYSTEM_NEUTRAL, KIND_UPLOAD, true},
};

constexpr Export_Row LOADED_ROWS[] = {
    {"QUILLON_TO_LOAD_KVN", "_Read", ".kvn", SYSTEM_NEUTRAL, KIND_TRANSLATE, true},
    {"QUILLON_TO_LOAD_CADDS", "_CADDS", "", SYSTEM_CADDS, KIND_TRANSLATE, false},
    {"QUILLON_TO_LOAD_CATIA4", "_CATIA", ".model", SYSTEM_CATIA4, KIND_TRANSLATE, false},
    {"QUILLON_TO_LOAD_CATIA5I", "_Catia5i", ".CATPart", SYSTEM_CATIA5I, KIND_TRANSLATE, false},
    {"QUILLON_TO_LOAD_3DPDF", "_3DPDF", ".pdf", SYSTEM_3DPDF, KIND_3DPDF, false},
    {"QUILLON_TO_LOAD_XR", "_Read", ".kvn", SYSTEM_NEUTRAL, KIND_UPLOAD, true},
};

// One row of the import table: the run name's prefix before the version word.
struct Import_Row {
    const char* action;
    const char* prefix;
    const char* filter;
    int input_code;
};

constexpr const char* CATIA5_FILTER = "*.CATPart,*.CATProduct,*.cgr,*.CGR";

constexpr Import_Row IMPORT_ROWS[] = {
    {"QUILLON_FROM_KVN", "Write_", "*.kvn", SYSTEM_NEUTRAL},
    {"QUILLON_FROM_CADDS", "CADDS_", "*.*", SYSTEM_CADDS},
    {"QUILLON_FROM_CATIA4", "CATIA_", ".model", SYSTEM_CATIA4},
    {"QUILLON_FROM_CATIA5I", "Catia5i_", CATIA5_FILTER, SYSTEM_CATIA4},
};

// The stems a CATIA V5 release name starts with; the release is the name's last two characters.
constexpr const char* SAVED_RELEASE_STEM = "QUILLON_TO_CATIA5";
constexpr const char* LOADED_RELEASE_STEM = "QUILLON_TO_LOAD_CATIA5";
constexpr const char* IMPORT_RELEASE_STEM = "QUILLON_FROM_CATIA5";
constexpr size_t RELEASE_LENGTH = 2;
constexpr int ROUTE_REFUSED = -1;

// A name taken for a release name: all but its last two characters lead the stem.
bool is_release_name(const std::string& action, const std::string& stem)
{
    if (action.size() < RELEASE_LENGTH) return false;
    const std::string lead = action.substr(0, action.size() - RELEASE_LENGTH);
    return lead.size() <= stem.size() && stem.compare(0, lead.size(), lead) == 0;
}

// 0 when the release's installation is found; else -1 after the box.
int check_release_installation(const std::string& release)
{
    diagnostics("<DEBUG> - V5 Rel is '%s'\n", release.c_str());
    const std::string variable = "CATIAV5R" + release + "_INST";
    const char* value = std::getenv(variable.c_str());
    if (value == nullptr) value = std::getenv(("CATIAV5R" + release + "64_INST").c_str());
    if (value == nullptr) {
        diagnostics("<ERROR> - env '%s' is not set\n", variable.c_str());
        diagnostics("<ERROR> - set this env and restart NX\n");
        show_error_box(
            {"Error: env '" + variable + "' is not set", "      - Set this env and restart NX"});
        return ROUTE_REFUSED;
    }
    if (!exists_on_disk(value)) {
        diagnostics("<ERROR> - env '%s' set to '%s', but this does not exist\n", variable.c_str(),
                    value);
        show_error_box(
            {"Error: env '" + variable + "' set to '" + value + "', but this does not exist",
             "      - Set this env correctly and restart NX"});
        return ROUTE_REFUSED;
    }
    return 0;
}

int refuse_unrecognised(const std::string& action)
{
    diagnostics("<ERROR> - Unrecognised parameter '%s'\n", action.c_str());
    show_error_box({"Error: Unrecognised parameter '" + action + "'"});
    return ROUTE_REFUSED;
}

int after_action(int result)
{
    diagnostics("<DEBUG> - Diagnostics file is '%s'\n", progress_log.progress_path);
    return result;
}

template <size_t N>
const Export_Row* find_export_row(const Export_Row (&rows)[N], const std::string& action)
{
    for (const Export_Row& row : rows)
        if (action == row.action) return &row;
    return nullptr;
}

// The run name and leg of a row; the upload rows set the pipeline mode.
std::string name_row(const Export_Row& row, const std::string& version, int pipeline_mode)
{
    const std::string run = version + row.suffix;
    addin_session.run_name = run;
    if (row.kind == KIND_UPLOAD) addin_options.run.pipeline_mode = pipeline_mode;
    if (row.leg_is_run) addin_session.leg_name = run;
    return run;
}

int run_saved_row(const Menu_Action_Table& actions, const Export_Row& row, const char* part_name,
                  tag_t part_tag, const std::string& version)
{
    const std::string run = name_row(row, version, PIPELINE_SAVED_PART);
    switch (row.kind) {
    case KIND_3DPDF:
        return actions.saved_3dpdf(run.c_str(), SYSTEM_NX, row.output_code, part_name, part_tag);
    case KIND_UPLOAD:
        return actions.saved_upload(run.c_str(), SYSTEM_NX, row.output_code, part_name, part_tag);
    case KIND_TRANSLATE: break;
    }
    return actions.saved(run.c_str(), SYSTEM_NX, row.output_code, part_name, part_tag,
                         row.extension);
}

int run_loaded_row(const Menu_Action_Table& actions, const Export_Row& row, const char* part_name,
                   tag_t part_tag, const std::string& version)
{
    const std::string run = name_row(row, version, PIPELINE_LOADED_PART);
    if (!row.leg_is_run) addin_session.leg_name = std::string("Write") + row.suffix;
    switch (row.kind) {
    case KIND_3DPDF:
        return actions.loaded_3dpdf(run.c_str(), SYSTEM_NX, row.output_code, part_name);
    case KIND_UPLOAD:
        return actions.loaded_upload(run.c_str(), SYSTEM_NX, row.output_code, part_name);
    case KIND_TRANSLATE: break;
    }
    return actions.loaded(run.c_str(), SYSTEM_NX, row.output_code, part_name, part_tag,
                          row.extension);
}

std::string text_of(const char* text)
{
    return text != nullptr ? text : "";
}

} // namespace

int route_export_saved(const Menu_Action_Table& actions, const char* part_name, tag_t part_tag,
                       const char* action, const char* version_word)
{
    const std::string name = text_of(action), version = text_of(version_word);
    if (const Export_Row* row = find_export_row(SAVED_ROWS, name))
        return after_action(run_saved_row(actions, *row, part_name, part_tag, version));
    if (!is_release_name(name, SAVED_RELEASE_STEM)) return refuse_unrecognised(name);
    const std::string release = name.substr(name.size() - RELEASE_LENGTH);
    if (check_release_installation(release) != 0) return ROUTE_REFUSED;
    const std::string run = version + "_CATIA5" + release;
    addin_session.run_name = run;
    return after_action(
        actions.saved(run.c_str(), SYSTEM_NX, SYSTEM_CATIA5, part_name, part_tag, ".CATPart"));
}

int route_export_loaded(const Menu_Action_Table& actions, const char* part_name, tag_t part_tag,
                        const char* action, const char* version_word)
{
    const std::string name = text_of(action), version = text_of(version_word);
    if (const Export_Row* row = find_export_row(LOADED_ROWS, name))
        return after_action(run_loaded_row(actions, *row, part_name, part_tag, version));
    if (!is_release_name(name, LOADED_RELEASE_STEM) || name.find("CATIA5") == std::string::npos)
        return refuse_unrecognised(name);
    const std::string release = name.substr(name.size() - RELEASE_LENGTH);
    if (check_release_installation(release) != 0) return ROUTE_REFUSED;
    const std::string run = version + "_CATIA5" + release;
    addin_session.run_name = run;
    addin_session.leg_name = "Write_CATIA5" + release;
    return after_action(
        actions.loaded(run.c_str(), SYSTEM_NX, SYSTEM_CATIA5, part_name, part_tag, ".CATPart"));
}

int route_import(const Menu_Action_Table& actions, const char* part_name, const char* action,
                 const char* version_word)
{
    const std::string name = text_of(action), version = text_of(version_word);
    const Import_Row* found = nullptr;
    for (const Import_Row& row : IMPORT_ROWS)
        if (name == row.action) found = &row;
    std::string run, filter = CATIA5_FILTER;
    int input_code = SYSTEM_CATIA5;
    if (found != nullptr) {
        run = found->prefix + version;
        filter = found->filter;
        input_code = found->input_code;
    } else {
        if (!is_release_name(name, IMPORT_RELEASE_STEM)) return refuse_unrecognised(name);
        const std::string release = name.substr(name.size() - RELEASE_LENGTH);
        if (check_release_installation(release) != 0) return ROUTE_REFUSED;
        run = "CATIA5" + release + "_" + version;
    }
    addin_session.run_name = run;
    return after_action(
        actions.import(run.c_str(), input_code, SYSTEM_NX, part_name, filter.c_str()));
}

int route_export_saved(const char* part_name, tag_t part_tag, const char* action,
                       const char* version_word)
{
    return route_export_saved(Menu_Action_Table{}, part_name, part_tag, action, version_word);
}

int route_export_loaded(const char* part_name, tag_t part_tag, const char* action,
                        const char* version_word)
{
    return route_export_loaded(Menu_Action_Table{}, part_name, part_tag, action, version_word);
}

int route_import(const char* part_name, const char* action, const char* version_word)
{
    return route_import(Menu_Action_Table{}, part_name, action, version_word);
}
