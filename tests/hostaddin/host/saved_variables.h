// Environment variables a test sets or takes away, each put back as it was when the test ends
// (the add-in reads them from the one process environment).
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

class Saved_Variables {
public:
    Saved_Variables() = default;
    Saved_Variables(const Saved_Variables&) = delete;
    Saved_Variables& operator=(const Saved_Variables&) = delete;
    ~Saved_Variables() { restore(); }

    void set(const char* name, const char* value)
    {
        save(name);
        setenv(name, value, 1);
    }
    void unset(const char* name)
    {
        save(name);
        unsetenv(name);
    }
    // Every variable touched back to its first value.
    void restore()
    {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        saved_.clear();
    }

private:
    void save(const char* name)
    {
        if (saved_.count(name) != 0) return;
        const char* value = std::getenv(name);
        saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> saved_;
};
