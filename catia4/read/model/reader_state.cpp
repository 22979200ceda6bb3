// The reader state, its accessors and its resets.
#include "catia4/read/model/reader_state.h"

#include <cstring>

#include "catia4/read/model/model_file.h"

// Holds the reader's two global objects, one reset with the model state and one that lives across
// models, and gives other code access to their fields. Getters and setters copy single values
// without touching the model blocks. Dropping the tables clears what was built from one model but
// keeps the header values, while the full reset also closes the file, frees the blocks and clears
// both objects.
Reader_State_V4 reader_state_v4;
Read_Run_State_V4 read_run_state_v4;

namespace {

Reader_State_V4& state = reader_state_v4;
// Kept outside the state so that no reset loses it. The null is set before any run-time
// initialiser, so a routine registered during program start is not overwritten.
Model_Tables_Drop_V4 appearance_tables_drop = nullptr;

} // namespace

Model_Tables_Drop_V4 set_appearance_tables_drop_v4(Model_Tables_Drop_V4 drop)
{
    const Model_Tables_Drop_V4 replaced = appearance_tables_drop;
    appearance_tables_drop = drop;
    return replaced;
}

void reset_reader_state_v4()
{
    state = Reader_State_V4{};
}

void drop_model_tables_v4()
{
    // Only the pointer to the annotation buffer is forgotten here; its memory belongs to the
    // drafting reader.
    state.annotation = Annotation_Cache_V4{};
    state.drafts = Draft_Table_V4{};
    state.planes = Plane_Table_V4{};
    state.facet_colours = std::vector<unsigned char>{};
    state.drafting = Drafting_State_V4{};
    state.dimension2 = Dimension2_State_V4{};
    // Colours and fonts are cleared only through this routine, so with none registered they stay
    // until the whole state is reset.
    if (appearance_tables_drop != nullptr) appearance_tables_drop();
}

void reset_catia4_reader_v4()
{
    close_model_file_v4();
    for (int k = 1; k <= 3; ++k) free_block_v4(k);
    drop_model_tables_v4();
    reset_reader_state_v4();
    read_run_state_v4 = Read_Run_State_V4{};
}

// The field name is pasted into both names: index_count gives get_index_count_v4 and
// set_index_count_v4. Values are stored unchecked.
#define READER_STATE_ACCESSORS(field)                                                              \
    void get_##field##_v4(int* value)                                                              \
    {                                                                                              \
        *value = state.field;                                                                      \
    }                                                                                              \
    void set_##field##_v4(const int* value)                                                        \
    {                                                                                              \
        state.field = *value;                                                                      \
    }

READER_STATE_ACCESSORS(data_free_pointer)
READER_STATE_ACCESSORS(index_free_pointer)
READER_STATE_ACCESSORS(index_count)
READER_STATE_ACCESSORS(workspace_entry)
READER_STATE_ACCESSORS(current_model)
READER_STATE_ACCESSORS(record_position)
READER_STATE_ACCESSORS(background_plane)
READER_STATE_ACCESSORS(current_layer)
READER_STATE_ACCESSORS(last_search_entry)
#undef READER_STATE_ACCESSORS

void get_model_title_v4(char* title)
{
    // Copies the whole array whatever the title's length, so the caller needs room for 81 bytes.
    std::memcpy(title, state.model_title, sizeof state.model_title);
}

void set_model_title_v4(const char* title)
{
    if (!title || !*title) {
        std::strcpy(state.model_title, " ");
        return;
    }
    size_t n = strnlen(title, MODEL_RECORD_BYTES_V4);
    // The terminator goes to position n, so MODEL_RECORD_BYTES_V4 must not exceed 80.
    std::memcpy(state.model_title, title, n);
    state.model_title[n] = 0;
}

void get_unit_words_v4(int index, int* value)
{
    // An index other than 0 or 1 leaves the caller's value unchanged, with no status.
    if (index >= 0 && index <= 1) *value = state.unit_words[index];
}

void set_unit_words_v4(int index, const int* value)
{
    if (index >= 0 && index <= 1) state.unit_words[index] = *value;
}

void get_model_start_record_v4(int index, int* value)
{
    if (index >= 0 && index < MODEL_START_SLOTS_V4) *value = state.model_start_records[index];
}

void set_model_start_record_v4(int index, const int* value)
{
    if (index >= 0 && index < MODEL_START_SLOTS_V4) state.model_start_records[index] = *value;
}

double model_curve_tolerance_v4()
{
    return state.curve_tolerance;
}

double model_point_tolerance_v4()
{
    return state.point_tolerance;
}

double model_dimension_v4()
{
    return state.dimension;
}

const char* catia_model_path()
{
    // The pointer lasts only until model_path is next changed or the run state is reset.
    return read_run_state_v4.model_path.c_str();
}
