// Reads its input as each of the NX writer's mapping files in turn: layer map, layer width and
// line-font tables, font-id aspect table, font character map (three maps on the one file), data
// property file and attribute mapping table; then applies the character maps to a small model.
// A damaged file must give its message and leave its table empty or at its default, never
// crash, hang or read outside a line; what is read keeps its lists in step and its layers in
// range. Every message channel is on, so that each line is formatted too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "gco/store/records.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

void check_layer_tables(const int map[NX_LAYER_TABLE_SIZE])
{
    for (int i = 0; i < NX_LAYER_TABLE_SIZE; ++i)
        check(map[i] >= 0 && map[i] < NX_LAYER_TABLE_SIZE);
}

void check_attr_table(const Nx_Attr_Map_Table& t, int result)
{
    check(t.to.size() == t.from.size() && t.max_len.size() == t.from.size() &&
          t.is_date.size() == t.from.size());
    check(result == 0 ? t.count() > 0 : t.count() == 0);
}

void read_all(const char* path)
{
    Nx_Mapping_Tables& t = nx_mapping_tables;
    for (const char* name :
         {"KW_LAY_MAP_FILE", "KW_LAY_THICK_MAP_FILE", "KW_LAY_LFONT_MAP_FILE",
          "KW_FONT_CHAR_MAP_FILE", "KW_FONT_CHAR_MAP_FILE_2", "KW_FONT_CHAR_MAP_FILE_3"})
        setenv(name, path, 1);
    read_nx_write_environment();
    read_layer_map_file(t.layer_map);
    check_layer_tables(t.layer_map);
    read_layer_width_map_file(t.layer_width);
    read_layer_font_map_file(t.layer_font);
    read_fontid_aspect_map_file(path, &t.font_aspects);
    int count = 0;
    const int maps = read_font_char_map_files(&t.font_maps, &count);
    check(maps == 0 ? count == static_cast<int>(t.font_maps.size()) : t.font_maps.empty());
    for (const Nx_Font_Char_Map& m : t.font_maps) check(m.from.size() == m.to.size());
    const int props = read_data_property_file(path, &t.valid_attrs);
    check(props == 0 ? !t.valid_attrs.empty() : t.valid_attrs.empty());
    check_attr_table(t.attr_map, read_attr_map_file(path, &t.attr_map));
}

// One dimension2 with a sub-text in font 7, the font of the character maps.
void apply_to_a_model()
{
    GCO_Block block{nullptr, 0, 0, -1};
    if (expand_gco_block(&block, 1) != 0) return;
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* text = create_dim2_text(0);
    GCO_Dim2_Subtext* sub = create_dim2_subtext(0);
    if (d != nullptr && text != nullptr && sub != nullptr) {
        sub->params.font_id = 7;
        sub->string->nchars = 4;
        sub->string->gco_chars = static_cast<int32_t*>(std::calloc(4, sizeof(int32_t)));
        for (int i = 0; i < 4; ++i) sub->string->gco_chars[i] = 48 + i;
        text->stxt = static_cast<GCO_Dim2_Subtext**>(std::calloc(1, sizeof(void*)));
        text->stxt[0] = sub;
        text->nstxt = 1;
        d->text = static_cast<Gco_char_block2**>(std::calloc(1, sizeof(void*)));
        d->text[0] = text;
        d->ntext = 1;
        block.gco_data[0].header =
            create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, 1, 'm', 'y', 'y', 'n');
        block.gco_data[0].entity = d;
        block.gco_data[0].he_id = 0;
        block.num_ents = 1;
        apply_font_char_maps(&block, nx_mapping_tables.font_maps,
                             static_cast<int>(nx_mapping_tables.font_maps.size()));
    }
    free_gco_block(&block);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    setenv("KWL_DEBUG", "1", 1);
    setenv("KW_FONT_MAP_NUM", "3", 1);
    setenv("KW_FONT_MAP_NAME", "7", 1);
    setenv("KW_FONT_MAP_NAME_2", "7", 1);
    setenv("KW_FONT_MAP_NAME_3", "8", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = std::fopen("/dev/null", "w");
    Fuzz_Temp_File file("nx_mapping_files", data, size);
    if (!file.ok) return 0;
    progress_log.progress_file = sink;
    progress_log.screen_on = 1;
    progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 1;
    progress_log.debug_on = 1;
    reset_nx_mapping_tables();
    read_all(file.path);
    apply_to_a_model();
    reset_nx_mapping_tables();
    progress_log.progress_file = nullptr;
    return 0;
}
