// The start part: an existing CATIA V4 model the writer may take as its
// template. Its reader is not part of this build yet, so no start part is
// ever loaded and every step of the writer takes its built-in road; the steps
// that copy from a start part will ask this first.
#pragma once

// True while a start part is open for the writer.
bool start_part_loaded();
