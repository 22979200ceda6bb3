// The one entry NX calls: the action name of a menu command (for example "QUILLON_TO_CATIA4"), the
// address of a return code (never written) and a length (only logged). The library exports it
// alone.
#pragma once

extern "C" __attribute__((visibility("default"))) void ufusr(char* param, int* retcod,
                                                             int param_len);
