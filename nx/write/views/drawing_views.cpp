#include "nx/write/views/drawing_views.h"


int apply_view_settings_ug(const char*) { return -1; }
int import_view_to_drawing_ug(GCO_Data*, int, int) { return -1; }
int move_view_entity_to_sheet_ug(GCO_Block*, int, int, int) { return -1; }
int check_hlrerase_ug(GCO_Block*, int, int, int, int) { return -1; }
