// The displayed part of the session and the NX Manager names of a part.
#include "hostaddin/host/display_part.h"

#include <cstdio>
#include <cstdlib>

#include "hostaddin/host/addin_session.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"

namespace {

// A manager name candidate: its text and whether its part is loaded and its file on disk.
struct Candidate {
    std::string name;
    bool found = false; // the manager gave it
    int loaded = 0;
    bool exists = false;
    bool usable() const { return found && loaded == 1 && exists; }
};

void note_candidate(Candidate* candidate, const char* name)
{
    candidate->name = name;
    candidate->found = true;
    candidate->loaded = UF_PART_is_loaded(name) == 1 ? 1 : 0;
    candidate->exists = exists_on_disk(candidate->name);
}

// What the manager says of one encoded name.
struct Manager_Names {
    Candidate cli, number, described;
    std::string decoded_file; // the part file name of the decoding
    tag_t database_tag = NULL_TAG;
    int status = 0; // the last NX status received
};

int checked(const char* routine, int status, int* last)
{
    *last = print_uf_failure(routine, status, addin_session.diagnostics_log);
    return status;
}

void ask_cli_name(const std::string& name, Manager_Names* names)
{
    // Its status is reported but is not the one the caller gets back.
    char cli[MAX_FSPEC_BUFSIZE] = "";
    if (print_uf_failure("UF_UGMGR_convert_name_to_cli",
                         UF_UGMGR_convert_name_to_cli(name.c_str(), cli),
                         addin_session.diagnostics_log) != 0)
        return;
    note_candidate(&names->cli, cli);
    diagnostics("<INFO> - UG Manager command line name = '%s', load_status = %d, access = %d\n",
                cli, names->cli.loaded, names->cli.exists ? 0 : -1);
}

// 0 and the database part's file into *name when it exists on disk; else 1.
int ask_decoded_names(const std::string& name, Manager_Names* names, std::string* found_file)
{
    char number[MAX_FSPEC_BUFSIZE] = "", revision[MAX_FSPEC_BUFSIZE] = "";
    char file_type[MAX_FSPEC_BUFSIZE] = "", file_name[MAX_FSPEC_BUFSIZE] = "";
    if (checked("UF_UGMGR_decode_part_filename",
                UF_UGMGR_decode_part_filename(name.c_str(), number, revision, file_type, file_name),
                &names->status) != 0)
        return 1;
    note_candidate(&names->number, number);
    names->decoded_file = file_name;
    const int file_loaded = UF_PART_is_loaded(file_name) == 1 ? 1 : 0;
    diagnostics("<INFO> - UG Manager decoded values are:\n");
    diagnostics("<INFO> - part_number = '%s',load_status = %d, access = %d\n", number,
                names->number.loaded, names->number.exists ? 0 : -1);
    diagnostics("<INFO> - part_rev   = '%s'\n", revision);
    diagnostics("<INFO> - part_ftype = '%s'\n", file_type);
    diagnostics("<INFO> - part_name  = '%s', load_status = %d, access = %d\n", file_name,
                file_loaded, exists_on_disk(file_name) ? 0 : -1);
    UF_UGMGR_tag_t database_tag = NULL_TAG;
    if (checked("UF_UGMGR_ask_part_tag", UF_UGMGR_ask_part_tag(number, &database_tag),
                &names->status) == 0 &&
        database_tag != NULL_TAG) {
        diagnostics("<INFO> - db_tag from 'UF_UGMGR_ask_part_tag' = %d\n", database_tag);
        char full_name[MAX_FSPEC_BUFSIZE] = "";
        if (UF_PART_ask_part_name(database_tag, full_name) == 0) {
            diagnostics("<INFO> - UF_PART_ask_part_name for tag %d gives '%s'\n", database_tag,
                        full_name);
            if (exists_on_disk(full_name)) {
                *found_file = full_name;
                return 0;
            }
        }
        names->database_tag = database_tag;
    } else {
        names->database_tag = UF_PART_ask_display_part();
    }
    return 1;
}

void ask_described_name(Manager_Names* names)
{
    char part_name[MAX_FSPEC_BUFSIZE] = "", description[MAX_FSPEC_BUFSIZE] = "";
    if (checked("UF_UGMGR_ask_part_name_desc",
                UF_UGMGR_ask_part_name_desc(names->database_tag, part_name, description),
                &names->status) != 0)
        return;
    note_candidate(&names->described, part_name);
    diagnostics("INFO : UF_UGMGR_ask_part_name_desc gives part_name = '%s', part_desc = '%s'\n",
                part_name, description);
    diagnostics("INFO : load_status of %s = %d, access = %d\n", part_name, names->described.loaded,
                names->described.exists ? 0 : -1);
}

// The displayed part's own file when it is another part than the one asked about.
bool other_displayed_file(tag_t display_tag, std::string* name)
{
    const tag_t displayed = UF_PART_ask_display_part();
    if (displayed == NULL_TAG || displayed == display_tag) return false;
    char full_name[MAX_FSPEC_BUFSIZE] = "";
    if (UF_PART_ask_part_name(displayed, full_name) != 0 || !exists_on_disk(full_name))
        return false;
    diagnostics("<INFO> - UF_PART_ask_part_name for tag %d gives '%s'\n", displayed, full_name);
    *name = full_name;
    return true;
}

// What is loaded wins; then the preference (0: the KW_USE_* variables), among the names the
// manager gave: one it could not give would leave the part without a name.
void choose_name(const Manager_Names& names, int preference, std::string* name, int* kind)
{
    if (names.cli.usable()) {
        *name = names.cli.name, *kind = MANAGER_NAME_CLI_LOADED;
    } else if (names.number.usable()) {
        *name = names.number.name, *kind = MANAGER_NAME_NUMBER_LOADED;
    } else if (names.described.usable()) {
        *name = names.decoded_file, *kind = MANAGER_NAME_DECODED_FILE;
    } else if (names.cli.found && ((preference == 0 && std::getenv("KW_USE_CLI_NAME") != nullptr) ||
                                   preference == MANAGER_NAME_CLI)) {
        *name = names.cli.name, *kind = MANAGER_NAME_CLI;
    } else if (names.described.found &&
               ((preference == 0 && std::getenv("KW_USE_UGM_NAME") != nullptr) ||
                preference == MANAGER_NAME_DESCRIBED)) {
        *name = names.described.name, *kind = MANAGER_NAME_DESCRIBED;
    } else if (names.number.found &&
               ((preference == 0 && std::getenv("KW_USE_UGM_NUM") != nullptr) ||
                preference == MANAGER_NAME_NUMBER)) {
        *name = names.number.name, *kind = MANAGER_NAME_NUMBER;
    }
}

} // namespace

int find_display_part(std::string* name, tag_t* tag, int* version, int mode)
{
    if (!start_nx_open()) return -1;
    *version = ADDIN_NX_VERSION;
    if (diagnostics_on()) {
        NXOpen::NXString release = NXOpen::Session::GetSession()->ReleaseNumber();
        diagnostics("<DEBUG> - NX release %s, ugver = %d\n",
                    release.GetText() != nullptr ? release.GetText() : "", *version);
    }
    const tag_t displayed = UF_PART_ask_display_part();
    if (displayed == NULL_TAG) {
        if (mode == ACTION_EXPORT_SAVED) diagnostics("<ERROR> - No part currently loaded\n");
        return -1;
    }
    diagnostics("<DEBUG> - getting name for current part (tag %d)\n", displayed);
    char part_name[MAX_FSPEC_BUFSIZE] = "";
    if (log_uf_failure("UF_PART_ask_part_name", UF_PART_ask_part_name(displayed, part_name)) != 0) {
        diagnostics("<ERROR> - asking part name\n");
        return -1;
    }
    diagnostics("<DEBUG> - name for tag %d = %s\n", displayed, part_name);
    *name = part_name;
    *tag = displayed;
    return 0;
}

int resolve_manager_part_name(std::string* name, tag_t display_tag, int* kind, int preference)
{
    Manager_Names names;
    logical active = 0;
    checked("UF_is_ugmanager_active", UF_is_ugmanager_active(&active), &names.status);
    diagnostics("<INFO> - UG manager active status = %d\n", active);
    if (name->empty() || (*name)[0] != '%') return names.status;
    if (!active) {
        std::fprintf(stderr,
                     "<WARNING> - suspicious looking filename (%s) and UG Manager not active\n",
                     name->c_str());
        diagnostics("<WARNING> - suspicious looking filename (%s) and UG Manager not active\n",
                    name->c_str());
    }
    ask_cli_name(*name, &names);
    std::string database_file;
    if (ask_decoded_names(*name, &names, &database_file) == 0) {
        *name = database_file;
        *kind = MANAGER_NAME_DATABASE_FILE;
        return 0;
    }
    ask_described_name(&names);
    if (other_displayed_file(display_tag, name)) return 0;
    choose_name(names, preference, name, kind);
    if (diagnostics_on()) {
        diagnostics("INFO : file_spec = '%s', <new?> tag = %d\n", name->c_str(),
                    UF_PART_ask_part_tag(name->c_str()));
        diagnostics("<INFO> - UF_PART_ask_part_tag for name '%s' gives tag %d\n", name->c_str(),
                    UF_PART_ask_part_tag(name->c_str()));
    }
    return names.status;
}
