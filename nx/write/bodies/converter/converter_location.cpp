/*
 * Resolves the paths the converters are started with from the environment snapshot and the run's
 * progress file name. A folder comes from its own variable where it has one, then from a subfolder
 * of KW_INST, then from a fixed host folder. The functions read converter_environment without
 * filling it, so it has to be read before they are called. The two check functions look at the
 * disk and print what is missing; what follows from that is left to the caller.
 */
#include "nx/write/bodies/converter/converter_location.h"

#include <cstdio>
#include <sys/stat.h>

#include "nx/write/bodies/converter/converter_environment.h"
#include "runtime/files.h"
#include "runtime/messages.h"

namespace {

bool ends_with_separator(const std::string& folder)
{
    // The empty test comes first because back() on an empty string is undefined. Both slashes
    // count, so a folder ending in a backslash gets no second separator.
    return !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
}

std::string converter_program_name()
{
    char name[32];
    // The 2 is a minimum width, so 381 is printed with all three digits; the 14 characters and the
    // terminator fit the buffer.
    std::snprintf(name, sizeof name, "hexmend%2d.exe", HEXMEND_VERSION);
    return name;
}

std::string converter_folder()
{
    const Converter_Environment& e = converter_environment;
    // KWC_LOAD_LIB names the program's folder itself and is taken as it stands, while KW_INST
    // names the installation and gets "bin" joined to it.
    if (e.load_lib.set) {
        print_info_message(
            "INFO : Setting HEXMEND executable location to : %s (from KWC_LOAD_LIB) \n",
            e.load_lib.c_str());
        return e.load_lib.value;
    }
    if (e.install.set) {
        const std::string folder = join_folder(e.install.value, "bin");
        print_info_message("INFO : Setting HEXMEND executable location to : %s (from KW_INST) \n",
                           folder.c_str());
        return folder;
    }
    print_warn_message("WARNING : Neither KWC_LOAD_LIB nor KW_INST is set \n");
    print_warn_message("WARNING : Setting HEXMEND executable location to : %s \n",
                       QUILLON_HOST_BIN_DIR);
    return QUILLON_HOST_BIN_DIR;
}

std::string schema_folder()
{
    const Converter_Environment& e = converter_environment;
    if (e.schema.set) {
        print_info_message(
            "INFO : Setting Parasolid schema files location to : %s (from P_SCHEMA) \n",
            e.schema.c_str());
        return e.schema.value;
    }
    if (e.install.set) {
        const std::string folder = join_folder(e.install.value, "ps_schema");
        print_info_message(
            "INFO : Setting Parasolid schema files location to : %s (from KW_INST) \n",
            folder.c_str());
        return folder;
    }
    print_warn_message("WARNING : Neither P_SCHEMA nor KW_INST is set \n");
    print_warn_message("WARNING : Setting Parasolid schema files location to : %s \n",
                       QUILLON_HOST_SCHEMA_DIR);
    return QUILLON_HOST_SCHEMA_DIR;
}

} // namespace

std::string join_folder(const std::string& folder, const char* name)
{
    // An empty folder gives "./name". Otherwise "/x" and "/x/" joined with "bin" both give
    // "/x/bin".
    if (folder.empty()) return std::string("./") + name;
    return ends_with_separator(folder) ? folder + name : folder + "/" + name;
}

std::string locate_solid_converter()
{
    return join_folder(converter_folder(), converter_program_name().c_str());
}

bool solid_converter_found(const std::string& program)
{
    struct stat st;
    // Only existence is tested; whether the file can be run shows when it is started.
    if (stat(program.c_str(), &st) == 0) return true;
    print_screen_message("ERROR : ZID->PS Converter (%s) not found \n", program.c_str());
    print_error_message("ERROR : ZID->PS Converter (%s) not found \n", program.c_str());
    print_error_message("ERROR : The environment variable KWC_LOAD_LIB needs setting to the "
                        "location \n");
    print_error_message("ERROR : of the %s executable, for example  %s \n",
                        converter_program_name().c_str(), QUILLON_HOST_BIN_DIR);
    return false;
}

void check_schema_folder()
{
    const std::string folder = schema_folder();
    // A missing folder brings warnings only. Nothing is returned, so the caller goes on either
    // way.
    if (dir_exists(folder.c_str())) return;
    print_warn_message("WARNING : PARASOLID schema directory %s not found \n", folder.c_str());
    print_warn_message("WARNING : The environment variable P_SCHEMA needs setting to a valid "
                       "Parasolid schema directory\n");
    print_warn_message("WARNING : This may cause HEXMEND to return error code 530 or 970\n");
}

std::string run_progress_file_with(const char* suffix)
{
    const std::string run = progress_log.progress_path;
    // Without a progress file of the run there is nothing to copy into: the converter's goes
    // nowhere rather than into the current folder under a two-letter name.
    if (run.empty()) return NULL_DEVICE;
    // "run.prg" with "a6" gives "run.pa6", and a name of one character is replaced whole. The size
    // test keeps the unsigned subtraction from wrapping. A run file already named "run.pa6" leads
    // to "run.pa6a6" below.
    std::string name = run.substr(0, run.size() >= 2 ? run.size() - 2 : 0) + suffix;
    // A run's progress file that already ends so is never read as the converter's, which would
    // copy the file into itself.
    return name == run ? run + suffix : name;
}

bool converter_progress_file_named()
{
    // These are the two sources solid_converter_progress_file draws on. With neither,
    // run_progress_file_with gives NULL_DEVICE.
    return converter_environment.prog_file.set || progress_log.progress_path[0] != '\0';
}

std::string solid_converter_progress_file()
{
    const Converter_Environment& e = converter_environment;
    if (e.prog_file.set) {
        // The suffix is appended to the variable's value, not put in place of its last two
        // characters: "/tmp/p" gives "/tmp/pa6". The null device is left bare, since with the
        // suffix it would be the name of an ordinary file.
        const std::string name = e.prog_file.value == NULL_DEVICE
                                     ? e.prog_file.value
                                     : e.prog_file.value + SOLID_PROGRESS_SUFFIX;
        print_info_message("INFO : Progress file for ZID->PS converter set to %s\n", name.c_str());
        return name;
    }
    const std::string name = run_progress_file_with(SOLID_PROGRESS_SUFFIX);
    print_info_message("INFO : Progress file for ZID->PS converter assumed to be %s\n",
                       name.c_str());
    return name;
}

Jt_Script_Location locate_jt_script()
{
    const Converter_Environment& e = converter_environment;
    std::string bin = QUILLON_HOST_BIN_DIR;
    std::string etc = QUILLON_HOST_ETC_DIR;
    // KW_INST replaces both folders together, so the script and its configuration come from the
    // same installation.
    if (e.install.set) {
        bin = join_folder(e.install.value, "bin");
        etc = join_folder(e.install.value, "etc");
        print_info_message("INFO : Setting kvn_jt script location to : %s (from KW_INST) \n",
                           bin.c_str());
        print_info_message("INFO : Setting kvn_jt config file location to : %s (from KW_INST) \n",
                           etc.c_str());
    } else {
        print_warn_message("WARNING : KW_INST is NOT set \n");
        print_warn_message("WARNING : Setting kvn_jt script location to : %s \n", bin.c_str());
        print_warn_message("WARNING : Setting kvn_jt config file location to : %s \n", etc.c_str());
    }
    return Jt_Script_Location{join_folder(bin, JT_SCRIPT_NAME), join_folder(etc, JT_CONFIG_NAME)};
}
