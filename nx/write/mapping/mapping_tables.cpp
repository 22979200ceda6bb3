// The driver's steps over the mapping tables: reading them before NX starts, freeing them at the
// clean-up.
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

void reset_nx_mapping_tables()
{
    Nx_Mapping_Tables& t = nx_mapping_tables;
    for (int i = 0; i < NX_LAYER_TABLE_SIZE; ++i) {
        // Every layer maps to itself, 0 and 256 included, so a lookup gives back the layer it was
        // asked for until a file changes the entry.
        t.layer_map[i] = i;
        t.layer_width[i] = NX_LAYER_TABLE_NONE;
        t.layer_font[i] = NX_LAYER_TABLE_NONE;
    }
    // read_layer_mapping_files assigns a flag only when its variable is set, so a flag left on by
    // an earlier write would stay on without this line.
    t.layer_map_on = t.layer_width_on = t.layer_font_on = false;
    t.font_aspects.clear();
    clear_nx_attribute_tables();
}

void clear_nx_attribute_tables()
{
    Nx_Mapping_Tables& t = nx_mapping_tables;
    t.font_maps.clear();
    t.valid_attrs.clear();
    t.valid_attrs_read = false;
    t.autoann_map.clear();
    t.attr_map.clear();
}

int read_layer_mapping_files(int qex)
{
    Nx_Mapping_Tables& t = nx_mapping_tables;
    Nx_Write_Environment& e = nx_write_environment;
    if (e.lay_map_file.set) {
        read_layer_map_file(t.layer_map);
        // Taken from the variable again after the read, not from the reader's result, so a reader
        // that withdraws the variable also keeps its table off.
        t.layer_map_on = e.lay_map_file.set;
    }
    if (e.lay_thick_map_file.set) {
        read_layer_width_map_file(t.layer_width);
        t.layer_width_on = e.lay_thick_map_file.set;
    }
    // Without qex the line-font and aspect tables keep what they held; nothing here empties them.
    if (qex == 0) return 0;
    if (e.lay_lfont_map_file.set) {
        read_layer_font_map_file(t.layer_font);
        t.layer_font_on = e.lay_lfont_map_file.set;
    }
    if (e.fontid_aspect_map.set)
        read_fontid_aspect_map_file(e.fontid_aspect_map.c_str(), &t.font_aspects);
    return 0;
}

namespace {

void read_font_maps(GCO_Block* block)
{
    Nx_Mapping_Tables& t = nx_mapping_tables;
    const Nx_Write_Environment& e = nx_write_environment;
    if (e.font_map_name.set && e.font_char_map_file.set) {
        int count = 0;
        // The maps reach the block's texts only when the read returned 0.
        if (read_font_char_map_files(&t.font_maps, &count) == 0)
            apply_font_char_maps(block, t.font_maps, count);
    }
    if (e.attr_line_font.set && e.debug)
        print_debug_message(
            "<ATTR> - Entities with '%s' attribute will be created with this font\n",
            e.attr_line_font.c_str());
}

void read_attribute_tables()
{
    Nx_Mapping_Tables& t = nx_mapping_tables;
    Nx_Write_Environment& e = nx_write_environment;
    if (read_data_property_file(e.data_property_file.c_str(), &t.valid_attrs) != 0) {
        // After a failed read the variable counts as not set for later code too, valid_attrs_read
        // stays false, and neither attribute mapping table is read.
        e.data_property_file.set = false;
        t.valid_attrs.clear();
        return;
    }
    t.valid_attrs_read = true;
    if (e.autoann_attr_map.set) {
        print_debug_message("<ATTR> - AUTOANN attr mapping table '%s'\n",
                            e.autoann_attr_map.c_str());
        read_attr_map_file(e.autoann_attr_map.c_str(), &t.autoann_map);
    }
    if (e.attr_map.set) {
        print_debug_message("<ATTR> - ATTRIBUTE mapping table '%s'\n", e.attr_map.c_str());
        read_attr_map_file(e.attr_map.c_str(), &t.attr_map);
    }
}

} // namespace

int read_attribute_mapping_files(GCO_Block* block, int qex)
{
    // Comes before the qex test, so tables from an earlier write are emptied even when nothing is
    // read now.
    clear_nx_attribute_tables();
    if (qex == 0) return 0;
    read_font_maps(block);
    if (nx_write_environment.data_property_file.set) read_attribute_tables();
    return 0;
}

void free_mapping_tables(int qex)
{
    Nx_Mapping_Tables& t = nx_mapping_tables;
    // With the flag false there is nothing to free here: the two mapping tables are read only
    // after it is set, and a failed list is cleared at once.
    if (t.valid_attrs_read) {
        t.valid_attrs.clear();
        t.autoann_map.clear();
        t.attr_map.clear();
        t.valid_attrs_read = false;
    }
    if (qex == 0) return;
    t.font_maps.clear();
    t.font_aspects.clear();
}
