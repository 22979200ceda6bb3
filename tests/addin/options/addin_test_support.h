// Calling the add-in's option sets as the add-in does: a command-line shaped
// word array, the caller's mask buffer, and what a call prints.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include "addin/options/option_sets.h"
#include "platform/windows/fs.h"

namespace addin_test {

// An argument array that owns its texts.
struct Words {
    std::vector<std::string> text;
    std::vector<char*> pointers;

    explicit Words(std::vector<std::string> words) : text(std::move(words))
    {
        for (std::string& w : text) pointers.push_back(w.data());
    }
    // The pointers point into text: moving keeps them (the strings stay put), copying would not.
    Words(Words&&) = default;
    Words(const Words&) = delete;
    Words& operator=(const Words&) = delete;
    int count() const { return static_cast<int>(text.size()); }
    char** data() { return pointers.data(); }
};

// "hosttoX part.prt out.file" followed by the option words.
inline Words command(std::initializer_list<std::string> options)
{
    std::vector<std::string> words = {"hosttoX", "part.prt", "out.file"};
    words.insert(words.end(), options.begin(), options.end());
    return Words(words);
}

using Parser = int (*)(int, char**, Mask_Path_Buffer&);

// The caller's mask buffer (large: kept out of the stack).
inline Mask_Path_Buffer& mask_buffer()
{
    static Mask_Path_Buffer buffer;
    return buffer;
}

struct Parse_Result {
    int result;
    std::string out; // the standard output
};

inline Parse_Result parse(Parser parser, Words&& words)
{
    testing::internal::CaptureStdout();
    const int result = parser(words.count(), words.data(), mask_buffer());
    return {result, testing::internal::GetCapturedStdout()};
}

inline Parse_Result parse(Parser parser, std::initializer_list<std::string> options)
{
    return parse(parser, command(options));
}

// Sets (or with null unsets) an environment variable for the life of the object.
class Scoped_Env {
public:
    Scoped_Env(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Scoped_Env()
    {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    Scoped_Env(const Scoped_Env&) = delete;
    Scoped_Env& operator=(const Scoped_Env&) = delete;

private:
    std::string name_, old_;
    bool had_ = false;
};

// A fresh folder under /tmp, removed with its files; optionally the current folder meanwhile.
class Temp_Dir {
public:
    explicit Temp_Dir(bool enter = false)
    {
        char name[] = "/tmp/quillon_addin_XXXXXX";
        path_ = mkdtemp(name) != nullptr ? name : "/tmp";
        if (enter) {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd) != nullptr) previous_ = cwd;
            if (chdir(path_.c_str()) != 0) previous_.clear();
        }
    }
    ~Temp_Dir()
    {
        if (!previous_.empty()) (void)!chdir(previous_.c_str());
        if (path_ != "/tmp") platform_remove_tree(path_.c_str());
    }
    Temp_Dir(const Temp_Dir&) = delete;
    Temp_Dir& operator=(const Temp_Dir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_, previous_;
};

} // namespace addin_test
