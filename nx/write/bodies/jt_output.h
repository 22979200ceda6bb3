// JT output: the whole model as a neutral file, turned into a JT file by the outside script.
#pragma once

struct GCO_Block;

// 0, or -1 with the write status set.
int write_gco_for_jt(const char* part_name, GCO_Block* block);
// 0 when the script ran and exited with 0, else -1.
int run_kvn_jt_converter(const char* neutral_file, const char* jt_file);
