#pragma once
// The percentile every benchmark reports, by nearest rank: the p-share percentile of n figures is
// the smallest figure that at least p * n of them are at or below, the ceil(p * n)-th from the
// fastest. It is one of the figures measured, never a blend of two, and never falls short of the
// share it names: the p99 of 1,000 frames is the 990th, of 150 frames the 149th, of 50 frames the
// slowest. p 0 is the smallest figure, p 1 the largest, p 0.5 of an even count the lower middle.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace bench {

// 0 for no figures at all (each benchmark reports how many it had).
inline double percentile(std::vector<double> figures, double p) {
    if (figures.empty()) return 0.0;
    const double n = static_cast<double>(figures.size());
    // the tolerance keeps a share that floating point lands a hair above a whole rank (0.99 * 100)
    // on that rank
    const double rank = std::ceil(p * n - 1e-9);
    const auto index = static_cast<std::size_t>(std::clamp(rank, 1.0, n)) - 1;
    std::nth_element(figures.begin(), figures.begin() + static_cast<std::ptrdiff_t>(index), figures.end());
    return figures[index];
}

} // namespace bench
