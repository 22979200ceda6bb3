// Where the outside programs and their files are: the B-rep converter and its schema folder, the
// JT conversion script and its configuration, and the progress files they write. Each choice is
// logged as it is made. Without the variables that name them, the installation's folders on
// this host are used.
#pragma once

#include <string>

// The installation's folders on this host (the Windows installation's "C:\quillon\..." ones).
constexpr const char* QUILLON_HOST_BIN_DIR = "/opt/quillon/bin";
constexpr const char* QUILLON_HOST_SCHEMA_DIR = "/opt/quillon/ps_schema";
constexpr const char* QUILLON_HOST_ETC_DIR = "/opt/quillon/etc";

// The converter's version: its program name and its "psver" argument.
constexpr int HEXMEND_VERSION = 381;
constexpr const char* JT_SCRIPT_NAME = "kvn_jt.cmd";
constexpr const char* JT_CONFIG_NAME = "meshcfgNX.config";

// The last two characters of the run's progress file name become these in the converters'.
constexpr const char* SOLID_PROGRESS_SUFFIX = "a6";
constexpr const char* JT_PROGRESS_SUFFIX = "ai";
// A converter progress file named so is taken as it is.
constexpr const char* NULL_DEVICE = "/dev/null";

// The folder and the name joined by one separator. A name alone is never returned, so that no
// program is looked up on PATH instead of in its folder.
std::string join_folder(const std::string& folder, const char* name);

// "hexmend381.exe" in its folder: KWC_LOAD_LIB, KW_INST's bin, or the host's bin folder.
std::string locate_solid_converter();
// True when the program file exists; otherwise the lines that say where it should be.
bool solid_converter_found(const std::string& program);
// The schema folder the converter inherits through the environment, and the warnings when it
// does not exist.
void check_schema_folder();
// The converter's progress file: KWC_PROG_FILE with "a6", or the run's progress file's name
// with "a6" for its last two characters.
std::string solid_converter_progress_file();
// The run's progress file's name with its last two characters replaced by the suffix (appended
// when the name already ends with it).
std::string run_progress_file_with(const char* suffix);
// False when the converters' progress file would be named from no name at all (a run without a
// progress file and without KWC_PROG_FILE): what stands under that bare name is not removed.
bool converter_progress_file_named();

struct Jt_Script_Location {
    std::string script; // the script's path
    std::string config; // the configuration file's path
};
// KW_INST's bin and etc folders, or the host's.
Jt_Script_Location locate_jt_script();
