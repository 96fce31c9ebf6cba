// Times taken frame by frame, printed as their mean, median, 90th percentile and most (for the
// tools that time the gentle pass's parts on a capture's frames).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace vesk::bench {

struct FrameTimes {
    std::vector<double> ms;

    void print(const char* name) {
        std::sort(ms.begin(), ms.end());
        double sum = 0;
        for (const double t : ms) sum += t;
        std::printf("%-14s mean %.3f ms  median %.3f  p90 %.3f  most %.3f\n", name, sum / ms.size(), ms[ms.size() / 2],
                    ms[ms.size() * 9 / 10], ms.back());
    }
};

inline double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vesk::bench
