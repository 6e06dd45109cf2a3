#pragma once

// The statistics of an odds table, in our own code: intervals for proportions and means, and
// the chi-square test of equal chances with its p-value from the regularized incomplete gamma
// function.

#include <cstdint>
#include <vector>

namespace engine::watch {

struct Interval {
  double low = 0, high = 0;
};

inline constexpr double kZ95 = 1.959963984540054;  // the normal distribution's 97.5% point

// Wilson score interval at 95% for k successes in n trials (0..1); n = 0 gives [0, 1].
Interval wilson(std::int64_t k, std::int64_t n);

// Mean and its 95% interval by Student's t with n - 1 degrees of freedom; fewer than two
// values give an interval of the mean alone.
struct MeanInterval {
  double mean = 0;
  Interval ci;
};
MeanInterval meanInterval(const std::vector<double>& values);
// The same from n values' sum and sum of squares.
MeanInterval meanInterval(std::int64_t n, double sum, double squares);

// Regularized gamma functions P(a, x) and Q(a, x) = 1 - P(a, x), a > 0, x >= 0.
double gammaP(double a, double x);
double gammaQ(double a, double x);
// Regularized incomplete beta I_x(a, b), 0 <= x <= 1.
double betaI(double a, double b, double x);
// Student's t: P(T <= t) with v degrees of freedom, and the quantile for a probability in (0, 1).
double studentCdf(double t, double v);
double studentQuantile(double p, double v);

// Pearson's chi-square test that every category is equally likely: observed counts, the
// statistic, the degrees of freedom (categories - 1) and the p-value.
struct ChiSquare {
  double statistic = 0;
  int degrees = 0;
  double p = 1;
};
ChiSquare chiSquareUniform(const std::vector<std::int64_t>& observed);

}  // namespace engine::watch
