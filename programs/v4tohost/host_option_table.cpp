/*
 * Prints the whole option table between one opening and one closing call. The shared rows come
 * first, then the reader's rows and masks, and last the writer and kernel rows.
 */
#include "programs/v4tohost/host_option_table.h"

#include "catia4/read/masks/mask_file.h"
#include "programs/common/v4_reader_rows.h"
#include "programs/v4tohost/host_options.h"
#include "programs/v4tohost/host_table_rows.h"
#include "runtime/mask_table.h"
#include "runtime/messages.h"

void print_options_table(const char* mask_name)
{
    open_option_table();
    print_host_shared_rows(mask_name);
    print_v4_reader_rows({host_options.show_info, host_options.fea_analysis});
    print_v4_reader_file_rows();
    print_set_mask_rows();
    print_ent_tag_mask_rows();
    print_writer_rows();
    print_kernel_rows();
    close_option_table();
}
