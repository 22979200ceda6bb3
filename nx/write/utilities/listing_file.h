// Values NX gives only in an information listing: the temporary listing file's path, the listing
// of objects sent into such a file with the process's standard output kept quiet, and one keyed
// value read back from it. The NX reader and writer share them.
#pragma once

#include <string>
#include <vector>

namespace NXOpen {
class NXObject;
}

// The longest piece of a listing line read at a time.
constexpr int LISTING_LINE_CHUNK = 395;

// The temporary listing file's path for the NX file type; "" when NX cannot give one.
void listing_file_path_ug(std::string* path, int file_type);
// 1 and the value of the first line holding the key: the text one character past the key, its
// leading blanks skipped and its line end dropped ("" when the line ends at or just after the
// key; nothing past the line is read). 0 when none or the file cannot be opened.
int find_listing_value(const char* path, const char* key, std::string* value);

// A listing file of our own: made empty and exclusively in the folder (a folder ending with its
// separator, then the prefix and a unique ending; readable and writable by its owner alone), so
// that no other file can be taken for it between the name's choice and NX's writing; deleted when
// the holder goes, on every way out. path() is empty when no file could be made.
class Exclusive_Listing_File {
public:
    Exclusive_Listing_File(const std::string& folder, const char* prefix);
    ~Exclusive_Listing_File();
    Exclusive_Listing_File(const Exclusive_Listing_File&) = delete;
    Exclusive_Listing_File& operator=(const Exclusive_Listing_File&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// While it lives the process's standard output goes to the null device; its own descriptor is
// kept and given back when the holder goes, on every way out. When the descriptor cannot be kept,
// output is left alone.
class Silenced_Stdout {
public:
    Silenced_Stdout();
    ~Silenced_Stdout();
    Silenced_Stdout(const Silenced_Stdout&) = delete;
    Silenced_Stdout& operator=(const Silenced_Stdout&) = delete;

private:
    int saved_ = -1;
};

// How NX lists into the file: outside an interactive session NX writes a progress line on the
// process's standard output for every listing, which the batch programs keep quiet.
struct Listing_Options {
    bool silence_stdout = true;
};
// The information listing of the objects written into the file at path: the session's listing
// window sent to the file for the one listing and pointed back at the window on every way out
// (an NX exception of the listing passes on once it is; one of pointing it back on the way out
// of another is dropped). Standard output silenced while NX lists when the options say so.
void list_objects_into_file(const std::vector<NXOpen::NXObject*>& objects, const std::string& path,
                            const Listing_Options& options);
