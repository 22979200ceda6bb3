// The transmit files the converter left for a solid: the user's post-processor run on them when
// KWC_GE_PROC names one, the files chosen, and their import into a new NX list. The converter
// writes base.xmt_txt, or split files base-01.xmt_txt, base-02.xmt_txt ... ; every split file
// is processed and imported, up to the first missing number.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"

struct Transmit_Files {
    bool post_processor_ran = false; // its outputs are to be deleted
    bool processed = false;          // it succeeded on every file: its outputs are imported
};

// The post-processor, as a program with the input and the output as its two arguments (never
// through a shell), on base.xmt_txt or on each split file.
void post_process_transmit_files(const std::string& base, const char* kind_word,
                                 Transmit_Files* files);
// The files to import, each logged; false after "ERROR : locating split PS file (%s) to import
// into NX\n" (the write status set) when the converter left none.
bool choose_import_files(const std::string& base, const Transmit_Files& files,
                         std::vector<std::string>* names);
// The files imported into a new list (*list, also on failure when it was made) and its body
// count. 0, or the failure code after its line; a failure leaves no imported body in the part.
int import_transmit_files(const std::vector<std::string>& names, const char* kind_word,
                          uf_list_p_t* list, int* count);
