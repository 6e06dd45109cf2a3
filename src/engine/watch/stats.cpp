/*
 * Turns counts and samples into 95% intervals and p-values. Two special functions carry the work:
 * the incomplete gamma function gives the chi-square p-value, and the incomplete beta function
 * gives Student's t distribution, which is inverted by bisection to size a mean's interval. The
 * local helpers expect arguments in the range where they converge, so callers go through gammaP,
 * gammaQ and betaI, which choose the branch. Nothing is kept between calls.
 */
#include "engine/watch/stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::watch {

namespace {

// An expansion that has not settled after this many terms returns what it has so far.
constexpr int kMaxIterations = 500;
constexpr double kEpsilon = 1e-15;
// Takes the place of a denominator that comes out as zero, so the next division gives a huge but
// finite number.
constexpr double kTiny = 1e-300;

// P(a, x) by its series, good for x < a + 1.
double gammaSeries(double a, double x) {
  double term = 1 / a, sum = term;
  for (int n = 1; n < kMaxIterations; ++n) {
    // With x < a + 1 this ratio is below 1 from the first step, so the terms shrink and the sum
    // settles.
    term *= x / (a + n);
    sum += term;
    if (std::fabs(term) < std::fabs(sum) * kEpsilon) break;
  }
  // The power and the gamma function are joined as logarithms, since either alone can overflow for
  // a large a.
  return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by its continued fraction (modified Lentz), good for x >= a + 1.
double gammaFraction(double a, double x) {
  double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
  for (int i = 1; i < kMaxIterations; ++i) {
    const double an = -i * (i - a);
    b += 2;
    d = an * d + b;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < kEpsilon) break;
  }
  return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

// The continued fraction of the incomplete beta function (modified Lentz).
double betaFraction(double a, double b, double x) {
  const double qab = a + b, qap = a + 1, qam = a - 1;
  double c = 1, d = 1 - qab * x / qap;
  if (std::fabs(d) < kTiny) d = kTiny;
  d = 1 / d;
  double h = d;
  for (int m = 1; m < kMaxIterations; ++m) {
    // Each pass takes two terms of the fraction, one per aa, and convergence is tested only after
    // the second.
    const int m2 = 2 * m;
    double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
    d = 1 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    h *= d * c;
    aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
    d = 1 + aa * d;
    if (std::fabs(d) < kTiny) d = kTiny;
    c = 1 + aa / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1) < kEpsilon) break;
  }
  return h;
}

// The mean and its interval from the sum of squared deviations from it.
MeanInterval meanFromDeviations(std::size_t n, double mean, double deviations) {
  MeanInterval out{mean, {mean, mean}};
  if (n < 2) return out;
  const double sd = std::sqrt(deviations / double(n - 1));
  // 0.975 leaves 2.5% beyond each end. The values 1 and 3 have mean 2, deviations 2 and sd 1.414,
  // so half is about 12.71.
  const double half = studentQuantile(0.975, double(n - 1)) * sd / std::sqrt(double(n));
  out.ci = {mean - half, mean + half};
  return out;
}

}  // namespace

Interval wilson(std::int64_t k, std::int64_t n) {
  if (n <= 0) return {0, 1};
  const double nn = double(n), p = double(k) / nn, z2 = kZ95 * kZ95;
  const double denominator = 1 + z2 / nn;
  const double centre = (p + z2 / (2 * nn)) / denominator;
  // For k = 0 and n = 10 both centre and half are about 0.139, giving 0 to 0.278 rather than a
  // single point at 0.
  const double half = kZ95 * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn)) / denominator;
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

MeanInterval meanInterval(const std::vector<double>& values) {
  const std::size_t n = values.size();
  if (n == 0) return {};
  const double mean = std::accumulate(values.begin(), values.end(), 0.0) / double(n);
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  return meanFromDeviations(n, mean, squares);
}

MeanInterval meanInterval(std::int64_t n, double sum, double squares) {
  if (n <= 0) return {};
  const double mean = sum / double(n);
  // The squared deviations add up to squares - sum * mean: for 1 and 3, 10 - 4 * 2 = 2. Rounding
  // can push nearly equal values just below zero, which would make the square root NaN.
  return meanFromDeviations(std::size_t(n), mean, std::max(0.0, squares - sum * mean));
}

double gammaP(double a, double x) {
  if (!(x > 0)) return 0;
  return x < a + 1 ? gammaSeries(a, x) : 1 - gammaFraction(a, x);
}

double gammaQ(double a, double x) {
  if (!(x > 0)) return 1;
  return x < a + 1 ? 1 - gammaSeries(a, x) : gammaFraction(a, x);
}

double betaI(double a, double b, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  // Both logarithms are finite here because the returns above leave only 0 < x < 1.
  const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) +
                                b * std::log(1 - x));
  // The fraction converges fast on one side of the mean; the symmetry gives the other side.
  if (x < (a + 1) / (a + b + 2)) return front * betaFraction(a, b, x) / a;
  return 1 - front * betaFraction(b, a, 1 - x) / b;
}

double studentCdf(double t, double v) {
  // betaI gives the chance of lying beyond t on either side, so half of it is one tail; at t = 0
  // that is 0.5.
  const double tail = 0.5 * betaI(v / 2, 0.5, v / (v + t * t));
  return t >= 0 ? 1 - tail : tail;
}

// Bisection: the cdf rises steadily, and 200 halvings pin any quantile to a double's precision.
double studentQuantile(double p, double v) {
  double low = -1e6, high = 1e6;
  for (int i = 0; i < 200 && high - low > 1e-12 * std::max(1.0, std::fabs(high)); ++i) {
    const double mid = (low + high) / 2;
    (studentCdf(mid, v) < p ? low : high) = mid;
  }
  return (low + high) / 2;
}

ChiSquare chiSquareUniform(const std::vector<std::int64_t>& observed) {
  ChiSquare out;
  const std::size_t k = observed.size();
  const std::int64_t total = std::accumulate(observed.begin(), observed.end(), std::int64_t{0});
  // This also keeps expected above zero for the division below.
  if (k < 2 || total == 0) return out;
  const double expected = double(total) / double(k);
  for (std::int64_t o : observed) out.statistic += (double(o) - expected) * (double(o) - expected) / expected;
  out.degrees = static_cast<int>(k - 1);
  // Counts 10 and 20 expect 15 each, so the statistic is 3.33 with 1 degree of freedom and p is
  // about 0.068.
  out.p = gammaQ(out.degrees / 2.0, out.statistic / 2);
  return out;
}

}  // namespace engine::watch
