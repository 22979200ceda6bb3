// The date stamps of the solid records read a clock that tests set: 9:05:07
// on day 352 of 2026 (stamp "2026.35209.05.07") while a Fixed_Clock lives.
#pragma once

#include <ctime>

#include "catia4/write/solids/bodies/solid_elements.h"

struct Fixed_Clock {
    std::tm time{};
    Fixed_Clock()
    {
        time.tm_year = 126;
        time.tm_yday = 351;
        time.tm_hour = 9;
        time.tm_min = 5;
        time.tm_sec = 7;
        set_local_time_catia(&time);
    }
    ~Fixed_Clock() { set_local_time_catia(nullptr); }
    Fixed_Clock(const Fixed_Clock&) = delete;
    Fixed_Clock& operator=(const Fixed_Clock&) = delete;
};
