// Interim until the cache store lands.
#include "addin/config/cache_files.h"

int find_cache_dir()
{
    return -1;
}
int read_cache_file(const char*, std::string*)
{
    return -1;
}
int write_cache_file(const char*, const char*)
{
    return -1;
}
void reset_cache_dir() {}
