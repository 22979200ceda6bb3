// The export header of an export file: the head of the start part's export
// file when a start part is loaded, else the bytes of an export header file.
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/model_close.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "platform/windows/fs.h"
#include "runtime/files.h"
#include "runtime/messages.h"

namespace {

// Where an installation keeps its export header when nothing names one.
const char* const default_export_header = "/opt/quillon/data/catia/export_header";
const char* const install_export_header = "data/catia/export_header";

const char* const created_instead = "         Created model file instead\n\n";

// The export file asked for became a plain model file (no header to put in front).
bool written_as_model = false;

// The lines of a header that cannot be used: on the screen, then in the log
// as warnings (a reason of null: none); and on the info channel where the
// header is looked for, since the run still succeeds.
void warn_lines(const char* first, const char* reason, const std::string& path)
{
    written_as_model = true;
    print_screen_message("%s", first);
    if (reason != nullptr) print_screen_message(reason, path.c_str());
    print_screen_message("%s", created_instead);
    print_warn_message("%s", first);
    if (reason != nullptr) print_warn_message(reason, path.c_str());
    print_warn_message("%s", created_instead);
    print_info_message("Info: no export header - a model file is written in place of the export "
                       "file\n");
    print_info_message("Info: the export header is the start part's, else the file named by "
                       "export_header, KW_CATIA_EXPORT_HEADER, KW_CATIA_EXPORT_HDR, "
                       "$KW_INST/%s or %s\n",
                       install_export_header, default_export_header);
}

void warn_no_header(const char* reason, const std::string& path)
{
    warn_lines("Warning: Unable to create export file because\n", reason, path);
}

// Copies the header's bytes; 801 when they cannot all be copied.
int copy_header(FILE* header, FILE* model_file)
{
    unsigned char buffer[4096];
    for (;;) {
        const size_t n = catia_fread(buffer, 1, sizeof buffer, header);
        if (n > 0 && catia_fwrite(buffer, 1, n, model_file) != n) return CATIA_COPY_WRITE_FAILED;
        if (n < sizeof buffer) return catia_ferror(header) ? CATIA_COPY_WRITE_FAILED : CATIA_OK;
    }
}

} // namespace

std::string export_header_path_catia()
{
    const Catia_Write_Environment& env = catia_output_model.environment;
    if (!catia_write_settings.export_header_text.empty())
        return catia_write_settings.export_header_text;
    if (env.export_header_set) return env.export_header;
    if (env.export_hdr_set) return env.export_hdr;
    if (env.install_dir_set)
        return env.install_dir + PLATFORM_SEPARATOR_TEXT + install_export_header;
    return default_export_header;
}

bool export_written_as_model_catia()
{
    return written_as_model;
}

void forget_export_fallback_catia()
{
    written_as_model = false;
}

int put_start_part_export_header_catia(FILE* model_file)
{
    written_as_model = false;
    const int status = copy_start_part_export_header(model_file);
    if (status == START_PART_EXPORT_NO_OUTPUT) {
        print_screen_message("Error: Unable to create export file\n");
        print_error_message("Error: Unable to create export file\n");
    } else if (status == START_PART_EXPORT_NOT_EXPORT) {
        warn_no_header("         start part isn't an export file\n\n", "");
    } else if (status != START_PART_EXPORT_COPIED) {
        warn_lines("Warning: Unable to create export file\n", nullptr, "");
    }
    return CATIA_OK;
}

int put_export_header_catia(FILE* model_file)
{
    written_as_model = false;
    const std::string path = export_header_path_catia();
    if (!file_exists(path.c_str())) {
        warn_no_header("         CATIA export header %s doesn't exist\n\n", path);
        return CATIA_OK;
    }
    if (!catia_readable(path.c_str())) {
        warn_no_header("         User cannot read CATIA export header %s\n\n", path);
        return CATIA_OK;
    }
    FILE* header = catia_fopen_regular(path.c_str(), "rb");
    if (header == nullptr) {
        warn_no_header("         Unable to open export file header %s\n\n", path);
        return CATIA_OK;
    }
    const int status = copy_header(header, model_file);
    catia_fclose(header);
    return status;
}
