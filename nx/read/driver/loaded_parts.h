// The part files a structure walk met, handed to the data package's copy (runtime's
// loaded_part_list) and taken back after it.
#pragma once

// loaded_part_list from the structure-only walk's part list, in its order (occurrence tag 0:
// that walk keeps none). 0, or -1 when memory runs out (the list then holds what was made).
int publish_loaded_parts();
// loaded_part_list freed and emptied ("INFO : Part name  '%s', detail id = %d,\n" per entry while
// debugging).
void free_loaded_parts();
