#include "catia4/write/driver/detail_file_names.h"

#include "runtime/messages.h"

void free_detail_file_list(Detail_File_Entry** head)
{
    while (*head != nullptr) {
        Detail_File_Entry* next = (*head)->next;
        delete *head;
        *head = next;
    }
}

int build_detail_file_name(const char*, GCO_Block*, int, int, double, Detail_File_Entry**,
                           std::string*)
{
    print_error_message("Error - detail model file names are not built\n");
    return DETAIL_NAME_FAILED;
}
