#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "Percentile.hpp"

namespace {

// The figures 1..n in a shuffled order, so the p-th percentile by nearest rank is its rank.
std::vector<double> shuffledRanks(int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 1.0);
    std::shuffle(v.begin(), v.end(), std::mt19937(static_cast<unsigned>(n)));
    return v;
}

TEST(Percentile, IsTheFigureAtTheNearestRankNeverOneBelowIt) {
    struct Case {
        int n;
        double p;
        double rank;
    };
    const Case cases[] = {
        {1000, 0.99, 990},                   // a share landing on a whole rank keeps it
        {100, 0.55, 55},                     // even where floating point lands a hair above it (55.00000000000001)
        {100, 0.99, 99},   {150, 0.99, 149}, // a share between two ranks takes the one above
        {50, 0.99, 50},    {10, 0.5, 5},     {9, 0.5, 5}, {7, 0.0, 1}, {7, 1.0, 7}, {1, 0.99, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bench::percentile(shuffledRanks(c.n), c.p), c.rank) << "p" << c.p * 100 << " of " << c.n;
}

TEST(Percentile, OfNoFiguresIsZero) { EXPECT_EQ(bench::percentile({}, 0.5), 0.0); }

} // namespace
