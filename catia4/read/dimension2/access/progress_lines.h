// Plain lines some dimension2 readers write straight into the run's progress
// file, outside the message channels. In an XML progress file such a line
// (which may carry model text) becomes an escaped element of its own, so the
// file stays well formed.
#pragma once

void progress_line_v4(const char* format, ...) __attribute__((format(printf, 1, 2)));
