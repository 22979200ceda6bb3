#include "catia4/write/driver/assembly_output.h"

#include "runtime/messages.h"

int write_session_iua(const char*, GCO_Block*, Detail_File_Entry**, int*)
{
    print_error_message("Error - the session procedure file is not built\n");
    return -1;
}
