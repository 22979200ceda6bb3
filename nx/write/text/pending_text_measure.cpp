// Not built yet: no text is measured and no font file read.
#include "nx/write/text/abc_font_widths.h"
#include "nx/write/text/text_measure.h"
#include "platform/nx/nx_uf_notes.h"

int get_ug_text_width(tag_t, double*)
{
    // Returns without writing the width, so the caller's variable keeps the value it had.
    return 0;
}
const UF_DRF_render_callbacks_s& writer_pen_callbacks()
{
    // Static, so the returned reference stays valid after the call.
    static const UF_DRF_render_callbacks_s none;
    return none;
}
// A minimum above the maximum (1 and 0) is a range that holds nothing.
void pen_data_x_extent(const Pen_Data*, double* minimum, double* maximum)
{
    *minimum = 1;
    *maximum = 0;
}
void read_abc_font_file(const char*, Abc_Font_Table* table)
{
    *table = Abc_Font_Table{};
}
bool read_abc_font_lines(FILE*, Abc_Font_Table*)
{
    return false;
}
void builtin_abc_font_table(const char*, Abc_Font_Table* table)
{
    *table = Abc_Font_Table{};
}
