// The command line a fuzzed option parser reads: the program's own leading words, then the
// keyword words of the input; argv ends with a null as a main routine's does.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct Fuzz_Command_Line {
    std::vector<std::string> words;
    std::vector<char*> argv;

    Fuzz_Command_Line(std::vector<std::string> leading,
                      std::vector<std::string>::const_iterator first,
                      std::vector<std::string>::const_iterator last)
        : words(std::move(leading))
    {
        words.insert(words.end(), first, last);
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words.size()); }
    Fuzz_Command_Line(const Fuzz_Command_Line&) = delete;
    Fuzz_Command_Line& operator=(const Fuzz_Command_Line&) = delete;
};
