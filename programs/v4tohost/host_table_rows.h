// Parts of v4tohost's option table: the rows both batch programs print, with the values of
// this program's homes; the NX writer's rows; the kernel's rows.
#pragma once

void print_host_shared_rows(const char* mask_name);
void print_writer_rows();
void print_kernel_rows();
