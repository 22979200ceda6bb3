// Treats its input as four plan bytes followed by a file read as a CATIA V4
// start part. The plan chooses the output flavour (which the start part must
// match), drawings, draw symbols, override colours, export mode, the debug
// levels that trace the visualisation options and the colour table, the
// DIM STD copy switch, a model dimension option and an RGB colour to map.
// When the start part opens, a model is written with it in a scratch folder
// (master records and rings copied, colour table loaded, DIM STD found, the
// header cards and export head copied at the close) and removed; the export
// head is also copied on its own. A damaged start part must give its code or
// a record counted absent: never a crash, a hang or a read outside a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "catia4/write/model/colour_table.h"
#include "catia4/write/model/model_close.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/start_part.h"
#include "catia4/write/model/temp_streams.h"
#include "catia4/write/write_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

constexpr size_t PLAN_BYTES = 4;
char scratch[64] = "/tmp/quillon_start_part_fuzz_XXXXXX";

void apply_plan(const uint8_t* p)
{
    reset_catia_write_settings();
    reset_colour_table_catia();
    Catia_Write_Settings& s = catia_write_settings;
    mainframe_model = (p[0] & 1) != 0;
    s.drafting_mode = (p[0] >> 1) & 1;
    s.draw_symbols = (p[0] >> 2) & 3;
    s.override_colours = (p[0] & 16) != 0;
    if (p[0] & 32) s.catia_file_type = CATIA_FILE_EXPORT;
    debug_level = (p[0] & 64) ? 19 : (p[0] & 128) ? 20 : 0;
    s.dreva_options = (p[1] & 2) != 0;
    s.draw_nfigs = (p[1] & 4) != 0;
    if (p[1] & 1)
        setenv("KW_DONT_COPY_DIM_STD", "1", 1);
    else
        unsetenv("KW_DONT_COPY_DIM_STD");
}

// The driver's open, the colour of one element, and the close; whatever
// fails is cleaned up as the driver would.
void write_model(const uint8_t* p)
{
    Catia_Write_Settings& s = catia_write_settings;
    if (p[1] & 8)
        s.model_dimension = {double(1 + p[2]), CATIA_DIMENSION_MM, CATIA_DIMENSION_FROM_OPTION};
    const std::string model = std::string(scratch) + "/out.model";
    Catia_Output_Model& m = catia_output_model;
    m.model_file = std::fopen(model.c_str(), "wb");
    std::memcpy(m.user_name, "catia   ", 8);
    m.view_zoom = 0.5;
    const double u = s.model_dimension.unit == CATIA_DIMENSION_INCH ? 25.4 : 1.0;
    const double d = s.model_dimension.value > 0 && s.model_dimension.value < 1e9
                         ? s.model_dimension.value
                         : 1000.0;
    int status = init_model_catia(u, d);
    if (status == 0) status = open_model_streams_catia();
    if (status == 0) {
        int colour = (p[2] << 16) | (p[3] << 8) | p[1];
        map_colour_to_catia(CATIA_COLOUR_RGB, &colour);
        std::string title = "FUZZ";
        title.resize(CATIA_TITLE_BYTES, ' ');
        status = close_model_catia(title.c_str());
    }
    if (status != 0) {
        close_temp_streams_catia();
        remove_model_temp_files_catia();
        if (m.model_file != nullptr) std::fclose(m.model_file);
        m.model_file = nullptr;
        free_model_state_catia();
    }
    std::remove(model.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The header check lines and the visualisation traces go to the standard output.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    if (mkdtemp(scratch) == nullptr) std::abort();
    setenv("KWC_TEMP_DIR", scratch, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < PLAN_BYTES) return 0;
    static FILE* sink = std::fopen("/dev/null", "w");
    Fuzz_Temp_File file("start_part_fuzz", data + PLAN_BYTES, size - PLAN_BYTES);
    if (!file.ok) return 0;
    progress_log.progress_file = sink;
    progress_log.screen_on = 1;
    progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 1;
    progress_log.debug_on = 1;
    apply_plan(data);
    const int status = read_start_part(file.path);
    if (status == START_PART_OK) {
        FILE* head = std::fopen("/dev/null", "wb");
        copy_start_part_export_header(head);
        if (head != nullptr) std::fclose(head);
        write_model(data);
    }
    close_start_part();
    reset_catia_write_settings();
    reset_colour_table_catia();
    progress_log.progress_file = nullptr;
    return 0;
}
