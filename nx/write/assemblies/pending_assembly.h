// The answer of an assembly writer this build does not have yet: said once per call, the write
// status set, -1. Goes when the last of them is built.
#pragma once

int pending_assembly_pass(const char* what);
