// Numbered store errors, reported on standard output only.
#pragma once

enum Gco_Error_Code {
    GCO_ERR_NONE = 0,
    GCO_ERR_BAD_OBJECT = 1,
    GCO_ERR_CREATE_ARG = 2,
    GCO_ERR_MODIFY_ARG = 3,
    GCO_ERR_COPY_ARG = 4,
    GCO_ERR_BAD_POINTER = 5,
    GCO_ERR_ALLOC = 6,
    GCO_ERR_NULL_POINTER = 7,
};

// Text of a store error code; "" outside 0..7.
const char* gco_error_text(int code);

// "\n%GCO_ERR% <code> in Function [<routine>]\n [<text>]\n" on standard output.
void print_gco_error(int code, const char* routine);
