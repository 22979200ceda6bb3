// The progress file: its name, opening, run header, XML skeleton and the
// writer of one XML element.
#pragma once

#include <cstdio>

void set_progress_file_name();
int open_progress_log();
// Closes the progress file (if open).
void close_progress_log();
void print_system_information();
void print_translator_header(const char* source_name, const char* source_release,
                             const char* target_name, const char* target_release,
                             const char* version, int argument_count,
                             const char* const* argument_labels,
                             const char* const* argument_values);
void begin_read_leg(const char* name, const char* version);
void end_read_leg();
void begin_write_leg(const char* name, const char* version);
void end_write_leg();
void end_progress_file();
// Size of the progress file's block buffer: per-entity lines reach the file a block at a time.
constexpr int PROGRESS_BUFFER_SIZE = 1 << 16;
// What the progress file's buffer still holds (in XML form its whole lines), written with
// write(2) alone, once: for the fatal-signal path, where no stdio call is safe.
void write_pending_progress_from_signal();
// The buffer's pending lines, then the closing markup the XML progress file still owes (the
// open section's end and the root's), written with write(2) alone: for the fatal-signal path,
// where the stream's buffer may be in any state.
void end_progress_file_from_signal();
// Writes one element kw_<kind>; text is changed in place.
void write_progress_element(const char* kind, char* text);
// New text (caller frees), or null for a null text.
char* latin1_to_utf8(const char* text);
// 1 when the text is well-formed UTF-8 (also for null), else 0.
int is_valid_utf8(const char* text);
// Writes text into the open progress file escaped for XML (attribute values
// and element text): & < > ' " as entities, control bytes and the UTF-8 forms
// of U+FFFE and U+FFFF blanked, bytes of 128 or more converted from Latin-1
// unless the text is valid UTF-8.
void write_xml_escaped(const char* text);
// Writes the entity of an XML special (& < > ' ") and returns true; false for any other byte.
bool write_xml_entity(FILE* file, unsigned char c);
