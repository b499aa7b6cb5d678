// Figures from repeated runs: the median, with the fastest and slowest, so that one disturbed run
// (the machine is shared and Wine's 32-bit side is emulated here) neither hides nor fakes a change.
// The variants of one figure run interleaved, so a slow spell of the machine hits them alike.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// At least five runs of everything compared.
const int kInterleavedRuns = 5;

class Samples {
public:
    void Add(double ms) {
        if (ms >= 0)
            m_values.push_back(ms);
    }
    int Count() const { return static_cast<int>(m_values.size()); }
    double Median() const {
        if (m_values.empty())
            return -1;
        std::vector<double> sorted = m_values;
        std::sort(sorted.begin(), sorted.end());
        size_t middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
    double Min() const { return m_values.empty() ? -1 : *std::min_element(m_values.begin(), m_values.end()); }
    double Max() const { return m_values.empty() ? -1 : *std::max_element(m_values.begin(), m_values.end()); }

private:
    std::vector<double> m_values;
};

// "median 12.3 ms (min 11.9, max 14.0, 5 runs)", with the given number of decimals.
inline std::string Describe(const Samples& samples, int decimals = 0) {
    char text[160];
    std::snprintf(text, sizeof text, "median %.*f ms (min %.*f, max %.*f, %d runs)", decimals, samples.Median(),
                  decimals, samples.Min(), decimals, samples.Max(), samples.Count());
    return text;
}

// A ratio of two medians, as printed.
inline double Ratio(double numerator, double denominator) { return denominator > 0 ? numerator / denominator : -1; }

// QV_EXE as Windows sees it: a Linux path becomes a Z: path; empty when unset.
inline std::string ProgramUnderTest() {
    char value[1024] = {};
    DWORD length = ::GetEnvironmentVariableA("QV_EXE", value, sizeof value);
    if (length == 0 || length >= sizeof value)
        return std::string();
    std::string path(value);
    if (path[0] == '/') {
        std::replace(path.begin(), path.end(), '/', '\\');
        path = "Z:" + path;
    }
    return path;
}
