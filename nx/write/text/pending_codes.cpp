// Not built yet: the character codes, text preferences and fonts answer failure.
#include "nx/write/text/font_table.h"
#include "nx/write/text/text_codes.h"

int map_gco_char_ug(int, char text[NX_CHAR_TEXT_SIZE])
{
    // Leaves a valid empty string, so a caller that appends the text without looking at the result
    // adds nothing.
    text[0] = '\0';
    return -1;
}
void build_text_param_codes_ug(const GCO_Dim2_Subtext*, int, char codes[TEXT_PARAM_CODES_SIZE])
{
    codes[0] = '\0';
}
int set_text_drafting_params_ug(const GCO_Text*, int, int)
{
    return -1;
}
int nx_density_of(int, double)
{
    // One fixed density, whatever the record or the width says.
    return 1;
}
void read_font_mapping_lines(FILE*, const char*, int, Font_Map_Table*) {}
int map_text_font_ug(int, char*, char nx_name[NX_FONT_NAME_SIZE], int)
{
    nx_name[0] = '\0';
    return -1;
}
const Font_Map_Table& font_map_table()
{
    // Static because a reference is returned: the empty table must outlive the call.
    static const Font_Map_Table none{};
    return none;
}
void reset_font_mapping() {}
