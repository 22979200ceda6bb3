// The steps of the session construction file (write_session_iua, assembly_output.h): its base
// path, the placement of a nested ditto and one model block. A placement is four rows of three:
// the rotation rows, then the translation; a point p as a row vector goes to p.R + T.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "maths/vecmath.h"

// Results of write_session_iua.
enum Session_Result { SESSION_WRITTEN = 0, SESSION_FAILED = 1, SESSION_NO_MEMORY = 2 };

// IMODE of a model block: the master (the top-level model) or a detail attached to it.
enum Session_Model_Mode { SESSION_MODE_DETAIL = 1, SESSION_MODE_TOP = 3 };

// A model path of this many characters or more has no block.
constexpr size_t SESSION_MODEL_PATH_LIMIT = 122;
// A TITLE of more characters takes the continued two-line form.
constexpr size_t SESSION_TITLE_LINE_LIMIT = 57;
// What a session folder takes of the output name: the separator and up to 8 characters.
constexpr size_t SESSION_FOLDER_NAME_LIMIT = 8;
// Nested details deeper than this are refused: a model built by hand could nest without end.
constexpr size_t SESSION_NESTING_LIMIT = 256;
// The debug level that prints the placements of nested dittos.
constexpr int SESSION_MATRIX_DEBUG_LEVEL = 25;

// The position of the last '.' after the last separator of the name; -1 when there is none.
int find_extension_dot(const char* name);

// The session base path S (the construction file is S + ".iuaproc") for the output file name
// and the session value (empty when none was given): without a value, the output name without
// its extension; with a value naming an existing file or folder, the value followed by the
// separator and up to 8 characters of the output's base name; with any other value, the value.
std::string session_base_path(const std::string& catia_file_name, const std::string& session_value);

// The placement of a ditto with the transformation `ditto` inside a detail placed by `parent`:
// the rotation D.P with each row of unit length, the translation T_D.P + T_P.
void compose_ditto_matrix(const Transform4x3& parent, const Transform4x3& ditto, Transform4x3* out);

// The construction file being written and its model counter (the next block's number).
struct Session_Block_Writer {
    FILE* file = nullptr;
    int counter = 1;
};

// One model block (IMODE, TITLE, XMAT, the call of KWCSAD, the numbered separator) for the
// model file path. 0; -1 when the path is too long (with its error line; nothing written).
int write_session_model_block(Session_Block_Writer* writer, int imode, const std::string& path,
                              const Transform4x3& placement);
