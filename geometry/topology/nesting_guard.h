// Walks that follow gco ids into groups, details, dittos, composite curves and primitives stop
// at a fixed depth: a model read from a file may name a group inside itself, and following it
// would never end.
#pragma once

constexpr int GCO_MAX_NESTING = 64;

// Counts one level of a walk for as long as it lives; ok() is false beyond GCO_MAX_NESTING.
class Nesting_Guard {
public:
    explicit Nesting_Guard(int& depth) : depth_(depth) { ++depth_; }
    ~Nesting_Guard() { --depth_; }
    Nesting_Guard(const Nesting_Guard&) = delete;
    Nesting_Guard& operator=(const Nesting_Guard&) = delete;
    bool ok() const { return depth_ <= GCO_MAX_NESTING; }

private:
    int& depth_;
};
