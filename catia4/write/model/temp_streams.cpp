#include "catia4/write/model/temp_streams.h"

#include <climits>

#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/held_streams.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"

namespace {

const char* const stream_prefixes[CATIA_STREAM_NAMES] = {"T1", "T2", "T3", "T4", "T5", "T6"};

// Creates stream s of the state; false when it cannot be created.
bool create_stream(int s, FILE** stream)
{
    Catia_Output_Model& m = catia_output_model;
    char path[PATH_MAX];
    if (catia_create_stream(m.temp_dir.c_str(), stream_prefixes[s], path, sizeof path, stream) != 0)
        return false;
    m.stream_paths[s] = path;
    return true;
}

} // namespace

int open_temp_streams_catia()
{
    Catia_Output_Model& m = catia_output_model;
    // Streams a model left open are closed first, their holds with them.
    close_temp_streams_catia();
    for (int s = CATIA_T1; s < CATIA_STREAMS; ++s) {
        if (!create_stream(s, &m.streams[s])) return CATIA_STREAM_OPEN_BASE + s + 1;
        std::setvbuf(m.streams[s], nullptr, _IONBF, 0);
        // Held in memory blocks while the model is written; a stream that
        // cannot be held is written through its file, as slowly but as well.
        hold_stream_catia(m.streams[s]);
    }
    return CATIA_OK;
}

int close_temp_streams_catia()
{
    Catia_Output_Model& m = catia_output_model;
    int status = CATIA_OK;
    for (FILE*& stream : m.streams) {
        if (stream == nullptr) continue;
        if (catia_fclose(stream) != 0) status = CATIA_CLOSE_FAILED;
        stream = nullptr;
    }
    return status;
}

int reopen_temp_streams_catia()
{
    Catia_Output_Model& m = catia_output_model;
    for (int s = CATIA_T1; s < CATIA_STREAMS; ++s) {
        m.streams[s] = catia_fopen(m.stream_paths[s].c_str(), "rb");
        if (m.streams[s] == nullptr) return CATIA_REOPEN_BASE + s + 1;
    }
    return CATIA_OK;
}

int remove_model_temp_files_catia()
{
    if (catia_write_settings.tmp_files) return CATIA_OK;
    int status = CATIA_OK;
    for (int s = CATIA_T1; s < CATIA_STREAMS; ++s) {
        const std::string& path = catia_output_model.stream_paths[s];
        if (path.empty()) continue;
        if (catia_remove(path.c_str()) != 0) status = CATIA_REMOVE_FAILED;
    }
    return status;
}

int open_scratch_stream_catia(FILE** stream)
{
    return create_stream(CATIA_T6, stream)
               ? CATIA_OK
               : CATIA_STREAM_OPEN_BASE + static_cast<int>(CATIA_T6) + 1;
}
