#include "runtime/data_package.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/windows/fs.h"
#include "runtime/containers.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/processes.h"
#include "runtime/settings.h"
#include "runtime/strings.h"

Loaded_Part* loaded_part_list = nullptr;

namespace {

const char SEP = PLATFORM_SEPARATOR;

char* dup_text(const std::string& text)
{
    char* copy = static_cast<char*>(malloc(text.size() + 1));
    if (copy != nullptr) memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

std::string text_or_empty(const char* text)
{
    return text != nullptr ? text : "";
}

// Reads a KW_INTERNAL_* value and removes it, so that no child inherits it.
std::string take_internal(const char* name)
{
    std::string value = text_or_empty(getenv(name));
    platform_unset_env(name);
    return value;
}

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

bool add_copied(Wqx_Copy_Job* job, const std::string& path)
{
    char** grown = static_cast<char**>(
        realloc(job->copied_files, sizeof(char*) * static_cast<size_t>(job->copied_count + 1)));
    if (grown == nullptr) return false;
    job->copied_files = grown;
    char* copy = dup_text(path);
    if (copy == nullptr) return false;
    job->copied_files[job->copied_count++] = copy;
    return true;
}

// The part path from its last separator on (separator included).
std::string tail_from_separator(const std::string& path)
{
    size_t cut = path.rfind(SEP);
    return cut == std::string::npos ? std::string() : path.substr(cut);
}

std::vector<const char*> pointers_of(const std::vector<std::string>& arguments)
{
    std::vector<const char*> pointers;
    for (const std::string& a : arguments) pointers.push_back(a.c_str());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

int read_wqx_settings(Wqx_Upload_Settings* settings)
{
    if (settings == nullptr) return 1;
    memset(settings, 0, sizeof *settings);
    std::string url = take_internal("KW_INTERNAL_SERVER_URL");
    if (url.empty()) url = text_or_empty(getenv("KW_WQX_ServerUrl"));
    settings->server_url = dup_text(url);
    settings->user_email = dup_text(take_internal("KW_INTERNAL_USER_EMAIL"));
    settings->password = dup_text(take_internal("KW_INTERNAL_USER_PASSWORD"));
    take_internal("KW_INTERNAL_LOG_DIR");
    const char* folder = getenv("KW_WQX_Folder");
    settings->folder = dup_text(folder != nullptr ? folder : "Self");
    settings->project_name = dup_text(take_internal("KW_INTERNAL_PROJECT_NAME"));
    settings->project_id = dup_text(take_internal("KW_INTERNAL_PROJECT_ID"));
    settings->config_name = dup_text(take_internal("KW_INTERNAL_CONFIG_NAME"));
    settings->only_top_level = atoi(take_internal("KW_INTERNAL_ONLY_TOP_LEVEL").c_str());
    std::string formats = take_internal("KW_INTERNAL_OUTPUT_FORMATS");
    if (!formats.empty()) {
        Generic_Char_Linked_List pieces;
        split_at_char_append_raw(formats.c_str(), &pieces, ';');
        int32_t n = pieces.getCount();
        settings->output_formats =
            static_cast<char**>(calloc(static_cast<size_t>(n), sizeof(char*)));
        if (settings->output_formats != nullptr) {
            for (int32_t i = 0; i < n; ++i) {
                settings->output_formats[i] = dup_text(pieces.getAt(static_cast<uint32_t>(i)));
                if (settings->output_formats[i] != nullptr)
                    settings->output_format_count = i + 1;
                else
                    break;
            }
        }
    }
    return 0;
}

int prepare_wqx_directories(const char* part_path, const char* output_folder, Wqx_Copy_Job* job,
                            int* result)
{
    if (job == nullptr || result == nullptr) return 1;
    if (part_path == nullptr || part_path[0] == '\0') {
        print_info_message("INFO : Invalid top level part '%s' - no files copied\n",
                           part_path != nullptr ? part_path : "");
        *result = WQX_UNUSABLE_FOLDERS;
        return 1;
    }
    if (output_folder == nullptr || output_folder[0] == '\0') {
        print_info_message("INFO : Output file name not given - no files copied\n");
        *result = WQX_UNUSABLE_FOLDERS;
        return 1;
    }
    std::string part = part_path;
    size_t cut = part.rfind(SEP);
    std::string input_dir = cut == std::string::npos ? std::string() : part.substr(0, cut);
    std::string output_dir = output_folder;
    while (output_dir.size() > 1 && output_dir.back() == SEP) output_dir.pop_back();
    std::string files_dir =
        output_dir + SEP + "files_" + std::to_string(static_cast<long long>(time(nullptr)));
    free(job->input_dir);
    free(job->output_dir);
    free(job->files_dir);
    job->input_dir = dup_text(input_dir);
    job->output_dir = dup_text(output_dir);
    job->files_dir = dup_text(files_dir);

    if (input_dir == output_dir) {
        print_info_message("ERROR: WQX File Copy Failed\n");
        print_info_message("     : Input directory is same as output directory - Can't copy files "
                           "to same location\n");
        *result = WQX_UNUSABLE_FOLDERS;
        return 1;
    }
    struct Folder {
        const std::string& path;
        const char* missing;
    } folders[] = {{output_dir, "INFO : Output directory '%s' does not exist\n"},
                   {files_dir, "INFO : Output Files directory '%s' does not exist\n"}};
    for (const Folder& f : folders) {
        if (dir_exists(f.path.c_str())) continue;
        print_info_message(f.missing, f.path.c_str());
        kw_create_dir(f.path.c_str());
        if (!dir_exists(f.path.c_str())) {
            print_info_message("INFO : Failed to create directory\n");
            print_info_message("INFO : WQX file not copied\n");
            *result = WQX_UNUSABLE_FOLDERS;
            return 1;
        }
        print_info_message("INFO : Directory has been created\n");
    }
    print_info_message("INFO : Output File directory '%s' specified for WQX file copy\n",
                       files_dir.c_str());
    *result = WQX_OK;
    return 0;
}

int copy_wqx_files(const char* part_path, Wqx_Copy_Job* job, int only_top_level, int* copied,
                   int* failed)
{
    int copies = 0, failures = 0;
    if (copied != nullptr) *copied = 0;
    if (failed != nullptr) *failed = 0;
    if (part_path == nullptr || job == nullptr || job->files_dir == nullptr) return 1;
    std::string files_dir = job->files_dir;

    if (only_top_level == 0) {
        for (const Loaded_Part* p = loaded_part_list; p != nullptr; p = p->next) {
            print_debug_message("INFO : Part name '%s', detail id = %d, occ_tag = %d\n",
                                p->path != nullptr ? p->path : "", p->detail_id, p->occurrence_tag);
            if (p->path == nullptr || p->path[0] == '\0' || strcmp(p->path, part_path) == 0)
                continue;
            std::string tail = tail_from_separator(p->path);
            if (tail.empty()) continue;
            std::string destination = files_dir + tail;
            if (file_exists(destination.c_str())) continue;
            print_info_message("INFO : Copying '%s' to '%s'\n", p->path, destination.c_str());
            if (kw_copy_file(p->path, destination.c_str()) != 0 || !add_copied(job, destination)) {
                print_info_message("INFO : Failed to Copy file \n");
                ++failures;
            } else {
                print_info_message("INFO : Copy File OK\n");
                ++copies;
            }
        }
    }
    if (copied != nullptr) *copied = copies;
    if (failed != nullptr) *failed = failures;

    std::string part = part_path;
    std::string tail = tail_from_separator(part);
    std::string file_name = tail.empty() ? std::string() : tail.substr(1);
    std::string wqx_name = "nameList";
    if (!file_name.empty()) {
        wqx_name = file_name;
        for (char& c : wqx_name)
            if (c == '.') c = '_';
        wqx_name += ".wqx";
    }
    free(job->wqx_name);
    job->wqx_name = dup_text(wqx_name);
    if (tail.empty()) {
        // No folder in the path: the part cannot be located for the copy.
        print_info_message("INFO : Failed to Copy Root file \n");
        return 1;
    }
    std::string destination = files_dir + tail;
    free(job->root_copy);
    job->root_copy = dup_text(destination);
    print_info_message("INFO : Copying '%s' to '%s'\n", part_path, destination.c_str());
    if (kw_copy_file(part_path, destination.c_str()) != 0 || !add_copied(job, destination)) {
        print_info_message("INFO : Failed to Copy Root file \n");
        return 1;
    }
    print_info_message("INFO : Copy Root File OK\n");
    return 0;
}

namespace {

// The upload tool, "<KW_INST>bin/Corvalink.exe"; empty when it is not there.
std::string find_upload_tool()
{
    const char* inst = getenv("KW_INST");
    std::string tool = std::string(inst != nullptr ? inst : "") + "bin" + SEP + "Corvalink.exe";
    if (inst == nullptr || inst[0] == '\0' || !file_exists(tool.c_str())) {
        print_debug_message("<ERROR> - uploadWQX '%s' does not exist\n", tool.c_str());
        return std::string();
    }
    return tool;
}

// Packs the copied files into the package; false when no package was made.
bool create_package(const std::string& tool, const std::string& package, const Wqx_Copy_Job& job)
{
    std::vector<std::string> create = {quoted(tool),       "createwqx",
                                       quoted(package),    quoted(text_or_empty(job.files_dir)),
                                       "rootfile",         quoted(text_or_empty(job.root_copy)),
                                       "deleterootfolder", "deleterootfile"};
    print_info_message("INFO : Creating .wqx\n");
    for (const std::string& a : create) print_info_message("     : %s\n", a.c_str());
    std::vector<const char*> create_args = pointers_of(create);
    int code =
        progress_log.debug_on ? run_process(create_args.data()) : run_converter(create_args.data());
    report_run_script_exit_code(code);
    if (code == 0) return true;
    if (!file_exists(package.c_str())) return false;
    print_debug_message("INFO : Error from 'createwqx' process, but WQX file created - continue\n");
    return true;
}

// The copies are in the package now (or of no use without one).
void delete_copied_files(const Wqx_Copy_Job& job)
{
    for (int32_t i = 0; i < job.copied_count; ++i) {
        const char* path = job.copied_files[i];
        if (path == nullptr || !file_exists(path)) continue;
        print_debug_message("INFO : deleting '%s'\n", path);
        if (remove(path) != 0)
            print_debug_message("INFO : Failed to delete '%s', errno = %d\n", path, errno);
    }
}

// Position of the password in the upload command, where "-" stands for it.
enum { UPLOAD_PASSWORD_ARGUMENT = 5 };

// The upload command. With a user and password the password argument is "-"
// and the password goes to the tool's standard input.
std::vector<std::string> upload_command(const std::string& tool, const std::string& package,
                                        const Wqx_Upload_Settings& settings, bool with_password)
{
    std::vector<std::string> upload = {quoted(tool), "uploadwqx", quoted(package),
                                       text_or_empty(settings.server_url)};
    if (with_password) {
        print_info_message("INFO : Uploading WQX - User ID + Password supplied\n");
        upload.insert(upload.end(), {text_or_empty(settings.user_email), WQX_PASSWORD_FROM_INPUT});
        std::string project = text_or_empty(settings.project_name);
        if (project == "Common" || project == "Self")
            upload.push_back(project);
        else if (!project.empty())
            upload.push_back("Project" + text_or_empty(settings.project_id));
        else
            upload.push_back(text_or_empty(settings.folder));
    } else {
        print_info_message("INFO : Uploading WQX - Using Windows Credentials\n");
        upload.push_back(text_or_empty(settings.folder));
    }
    if (getenv("KW_WQX_KEEP") == nullptr) upload.push_back("deletewqx");
    if (settings.config_name != nullptr && settings.config_name[0] != '\0') {
        upload.push_back("/Config");
        upload.push_back(settings.config_name);
    }
    for (int32_t i = 0; i < settings.output_format_count; ++i) {
        const char* format = settings.output_formats[i];
        if (format != nullptr && format[0] != '\0') {
            upload.push_back("/Output");
            upload.push_back(format);
        }
    }
    return upload;
}

// Logs the command (the password argument masked) and starts it in the
// background; true when it started.
bool start_upload(const std::vector<std::string>& upload, const std::string& password,
                  bool with_password)
{
    for (size_t i = 0; i < upload.size(); ++i) {
        if (with_password && i == UPLOAD_PASSWORD_ARGUMENT)
            print_info_message("     : ******\n");
        else
            print_info_message("     : %s\n", upload[i].c_str());
    }
    std::vector<const char*> upload_args = pointers_of(upload);
    std::string input = password + "\n";
    return run_process_async(upload_args.data(), with_password ? input.c_str() : nullptr) == 1;
}

} // namespace

int create_and_upload_wqx(const Wqx_Upload_Settings* settings, Wqx_Copy_Job* job, int* result)
{
    if (settings == nullptr || job == nullptr || result == nullptr || job->output_dir == nullptr)
        return 1;
    std::string output_dir = job->output_dir;
    if (output_dir.empty() || output_dir.back() != SEP) output_dir += SEP;
    free(job->output_dir);
    job->output_dir = dup_text(output_dir);

    std::string tool = find_upload_tool();
    if (tool.empty()) {
        *result = WQX_TOOL_MISSING;
        return 1;
    }
    std::string package = output_dir + text_or_empty(job->wqx_name);
    if (!create_package(tool, package, *job)) {
        *result = WQX_NO_PACKAGE;
        return 1;
    }
    delete_copied_files(*job);
    if (!file_exists(package.c_str())) {
        print_info_message("<ERROR> - uploadWQX file '%s' not created\n", quoted(package).c_str());
        *result = WQX_NO_PACKAGE;
        return 1;
    }
    if (text_or_empty(settings->server_url).empty()) {
        print_debug_message("<ERROR> - Env 'KW_WQX_ServerUrl' not set\n");
        *result = WQX_UPLOAD_NOT_STARTED;
        return 1;
    }
    std::string password = text_or_empty(settings->password);
    bool with_password = !text_or_empty(settings->user_email).empty() && !password.empty();
    if (!start_upload(upload_command(tool, package, *settings, with_password), password,
                      with_password)) {
        *result = WQX_UPLOAD_NOT_STARTED;
        return 1;
    }
    *result = WQX_OK;
    return 0;
}

void free_wqx_settings(Wqx_Upload_Settings* settings)
{
    if (settings == nullptr) return;
    free(settings->server_url);
    free(settings->user_email);
    if (settings->password != nullptr) {
        memset(settings->password, 0, strlen(settings->password));
        free(settings->password);
    }
    free(settings->folder);
    free(settings->project_name);
    free(settings->project_id);
    free(settings->config_name);
    for (int32_t i = 0; i < settings->output_format_count; ++i) free(settings->output_formats[i]);
    free(settings->output_formats);
    memset(settings, 0, sizeof *settings);
}

void free_wqx_job(Wqx_Copy_Job* job)
{
    if (job == nullptr) return;
    free(job->input_dir);
    free(job->output_dir);
    free(job->files_dir);
    for (int32_t i = 0; i < job->copied_count; ++i) free(job->copied_files[i]);
    free(job->copied_files);
    free(job->wqx_name);
    free(job->root_copy);
    memset(job, 0, sizeof *job);
}

int make_wqx_package(const char* part_path, const char* output_folder)
{
    Wqx_Upload_Settings settings;
    read_wqx_settings(&settings);
    Wqx_Copy_Job job;
    memset(&job, 0, sizeof job);
    int result = WQX_OK;
    if (prepare_wqx_directories(part_path, output_folder, &job, &result) != 0) {
        free_wqx_settings(&settings);
        free_wqx_job(&job);
        return result;
    }
    int copied = 0, failed = 0;
    if (copy_wqx_files(part_path, &job, settings.only_top_level, &copied, &failed) != 0) {
        // Without the top-level part there is nothing to pack.
        free_wqx_settings(&settings);
        free_wqx_job(&job);
        return failed + 1;
    }
    if (failed > 0) {
        if (copied == 0 || getenv("KW_IGNORE_DR_COPY_ERRORS") != nullptr) {
            print_info_message("ERROR: copy errors, upload aborted\n");
            free_wqx_settings(&settings);
            free_wqx_job(&job);
            return failed;
        }
        run_status.read_status = failed;
    }
    create_and_upload_wqx(&settings, &job, &result);
    free_wqx_settings(&settings);
    free_wqx_job(&job);
    return result;
}
