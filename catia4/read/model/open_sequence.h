// The model open sequence and the choice of the model of a multi-model file.
#pragma once

// kind is "MODEL   "; title is the caller's buffer of at least 81 bytes.
int open_model_sequence_v4(const char* kind, char* title, const char* path,
                           const int* model_number);

void init_interface_stub();
void logon_stub(const char* a, const char* b, const char* c, const char* d, const char* e,
                int* status);
void allocate_model_stub(const char* kind, const char* path, int* out1, int* out2, int* status);
void open_model_interface_v4(const char* path, int* ignored1, int* ignored2, int* ignored3,
                             int* status);
// title receives 80 characters and a terminator.
void load_model_v4(const int* model_number, const char* path, char* title, int* ignored1,
                   int* ignored2, int* ier);
void read_model_blocks_v4(const int* model_number, const int* mode, const char* path, int* ier);
void get_model_unit_words_v4(const int* model_number, int words[2], int* ier);
