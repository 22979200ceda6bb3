// Choices of the user remembered from one command and one NX session to the next: one value a file
// in the per-user cache folder "<APPDATA>/quillon", written without a line end.
#pragma once

#include <string>

// The cache files.
constexpr const char* CACHE_OUTPUT_DIR = "nx_outDir.txt";
constexpr const char* CACHE_EXPORT_CONFIG = "nx_exportConf.txt";
constexpr const char* CACHE_IMPORT_CONFIG = "nx_importConf.txt";
constexpr const char* CACHE_3DPDF_CONFIG = "hosttopdfConf.txt";
constexpr const char* CACHE_PIPELINE_CONFIG = "nx_zmrConf.txt";
constexpr const char* CACHE_PIPELINE_PROJECT = "nx_zmrProj.txt";
constexpr const char* CACHE_PIPELINE_LOG_DIR = "nx_zmrLogDir.txt";

// What the cache calls answer.
enum Cache_Result : int { CACHE_OK = 0, CACHE_FAILED = -1 };

// 0 when the cache folder exists (found once a process and created when needed), else -1.
int find_cache_dir();
// 0 with the first line of the cache file (its line end removed), else -1 (*value untouched).
int read_cache_file(const char* name, std::string* value);
// 0 when written; -1 for a null or empty value (nothing written) or a file that cannot be made.
int write_cache_file(const char* name, const char* value);
// Forgets the cache folder (tests: as at library load).
void reset_cache_dir();
