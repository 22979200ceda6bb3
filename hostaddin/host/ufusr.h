// The one entry NX calls: the action name of a menu command (for example "QUILLON_TO_CATIA4"), the
// address of a return code (never written) and a length (only logged). The library exports it
// alone.
#pragma once

#include <string>

extern "C" __attribute__((visibility("default"))) void ufusr(char* param, int* retcod,
                                                             int param_len);

// The entry's own steps, for its tests.
// The Action_Mode of an action name: the text behind the eight-character prefix.
int action_mode_of(const char* param);
// Opens addin_session.imported_file (or its ".jt" sibling) in the session after an import that
// gave result; returns the result the summary reports.
int open_imported_file(int result);
// The upload's result when the loaded part's neutral file was not written (the package steps'
// own results are in runtime/data_package.h).
constexpr int UPLOAD_NO_NEUTRAL_FILE = -5;
// The text of the summary box for an action's result ("" for none); the pipeline texts when
// pipeline_mode is not PIPELINE_OFF.
std::string summary_text(int result, int pipeline_mode);
