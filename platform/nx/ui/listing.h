// The session's listing window: where its text goes (the window or a file) and the window's own
// text, kept for the session that wrote them.
#pragma once

#include <optional>
#include <string>

namespace nx::listing {

// 0 and the device selected, or NX_status_file_write when the file cannot be made (the device
// stays as it was).
int select_device(int device, const std::string& file);
int device();
// Appends the line and a new line to the device's text.
int write_line(const std::string& line);
std::string window_text();
// The environment variable's value for the session (none when unset), read once a session.
const std::optional<std::string>& session_variable(const std::string& name);
// The temporary folder of the session: UGII_TMP_DIR, else the process's temporary folder.
std::string temporary_folder();

} // namespace nx::listing
