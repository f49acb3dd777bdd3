// Levenberg-Marquardt on the Poisson-weighted sum of squares of Gaussians on a straight baseline.
#include "analysis/peak_fit.h"

#include "analysis/dense_solve.h"
#include "analysis/gaussian_shape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace mca {
namespace {

constexpr int kMaxIterations = 100;

double valueAt(std::span<const double> a, long long k) {
    return k >= 0 && k < static_cast<long long>(a.size()) ? a[static_cast<std::size_t>(k)] : 0.0;
}

// Parameters: baseline height at the region's middle, baseline slope, the width scale, then area
// and centroid of each peak.
struct Model {
    double middle = 0;
    std::vector<bool> steps;      // per peak
    std::vector<double> sigma0;   // expected sigma of each peak at its starting centroid
    int peakCount() const { return static_cast<int>(sigma0.size()); }
    static int areaIndex(int i) { return 3 + 2 * i; }
    static int centroidIndex(int i) { return 4 + 2 * i; }

    // The model at channel x, and its derivatives by every parameter into `grad` (when non-null).
    double evaluate(const std::vector<double>& p, double x, std::vector<double>* grad) const {
        double f = p[0] + p[1] * (x - middle);
        if (grad) {
            std::fill(grad->begin(), grad->end(), 0.0);
            (*grad)[0] = 1;
            (*grad)[1] = x - middle;
        }
        for (int i = 0; i < peakCount(); ++i) {
            const double sigma = p[2] * sigma0[static_cast<std::size_t>(i)];
            const double z = (x - p[static_cast<std::size_t>(centroidIndex(i))]) / sigma;
            const double g = gaussianHeight(1.0, sigma) * std::exp(-0.5 * z * z);
            const double area = p[static_cast<std::size_t>(areaIndex(i))];
            if (steps[static_cast<std::size_t>(i)]) {
                f += area * 0.5 * std::erfc(z / std::numbers::sqrt2);
                if (grad) {
                    (*grad)[static_cast<std::size_t>(areaIndex(i))] = 0.5 * std::erfc(z / std::numbers::sqrt2);
                    (*grad)[static_cast<std::size_t>(centroidIndex(i))] = area * g;
                    (*grad)[2] += area * g * z * sigma0[static_cast<std::size_t>(i)];
                }
                continue;
            }
            f += area * g;
            if (grad) {
                (*grad)[static_cast<std::size_t>(areaIndex(i))] = g;
                (*grad)[static_cast<std::size_t>(centroidIndex(i))] = area * g * z / sigma;
                (*grad)[2] += area * g * (z * z - 1) / sigma * sigma0[static_cast<std::size_t>(i)];
            }
        }
        return f;
    }
};

// The weights are held fixed while the minimiser runs, so its sum of squares is one function
// and each accepted step lowers it; weighing by the model as it moves makes the sum jump between
// two fits forever. fitPeaks weighs again by the fitted model between runs.
struct Problem {
    std::span<const double> counts;
    std::span<const double> extra;
    int first = 0;
    int last = 0;
    Model model;
    std::vector<bool> free;      // parameters the fit moves
    std::vector<double> weight;  // 1 / variance of channel first + i

    // By the model p, or without one by the counts averaged over five channels: a channel's own
    // count, low by chance, would weigh it high and pull the fit down.
    void weighBy(const std::vector<double>* p) {
        weight.resize(static_cast<std::size_t>(last - first + 1));
        for (int k = first; k <= last; ++k) {
            const double expected = p ? model.evaluate(*p, k, nullptr) : localMean(k);
            weight[static_cast<std::size_t>(k - first)] = 1.0 / (std::max(expected, 1.0) + valueAt(extra, k));
        }
    }

    double localMean(int k) const {
        double sum = 0;
        for (int j = k - 2; j <= k + 2; ++j) sum += valueAt(counts, j);
        return sum / 5;
    }

    double chiSquare(const std::vector<double>& p) const {
        double chi = 0;
        for (int k = first; k <= last; ++k) {
            const double r = valueAt(counts, k) - model.evaluate(p, k, nullptr);
            chi += r * r * weight[static_cast<std::size_t>(k - first)];
        }
        return chi;
    }

    // The normal matrix J^T W J and the gradient J^T W r over the free parameters.
    void normalEquations(const std::vector<double>& p, SquareMatrix& m, std::vector<double>& g) const {
        const int n = static_cast<int>(p.size());
        m = SquareMatrix(n);
        g.assign(static_cast<std::size_t>(n), 0.0);
        std::vector<double> grad(static_cast<std::size_t>(n));
        for (int k = first; k <= last; ++k) {
            const double f = model.evaluate(p, k, &grad);
            const double w = weight[static_cast<std::size_t>(k - first)];
            const double r = valueAt(counts, k) - f;
            for (int a = 0; a < n; ++a) {
                if (!free[static_cast<std::size_t>(a)]) continue;
                g[static_cast<std::size_t>(a)] += w * r * grad[static_cast<std::size_t>(a)];
                for (int b = 0; b <= a; ++b) {
                    if (free[static_cast<std::size_t>(b)])
                        m.at(a, b) += w * grad[static_cast<std::size_t>(a)] * grad[static_cast<std::size_t>(b)];
                }
            }
        }
        for (int a = 0; a < n; ++a) {
            for (int b = 0; b < a; ++b) m.at(b, a) = m.at(a, b);
            if (!free[static_cast<std::size_t>(a)]) m.at(a, a) = 1;   // held: a unit row, zero step
        }
    }
};

std::vector<double> startingParameters(std::span<const double> counts, const PeakFitRequest& r, Model& model) {
    const int n = 3 + 2 * static_cast<int>(r.centroids.size());
    std::vector<double> p(static_cast<std::size_t>(n), 0.0);
    auto edgeMean = [&](int from) {
        double s = 0;
        for (int k = from; k < from + 3; ++k) s += valueAt(counts, k);
        return s / 3;
    };
    const double left = edgeMean(r.firstChannel);
    const double right = edgeMean(r.lastChannel - 2);
    model.middle = 0.5 * (r.firstChannel + r.lastChannel);
    model.steps.assign(r.centroids.size(), false);
    std::copy_n(r.steps.begin(), std::min(r.steps.size(), r.centroids.size()), model.steps.begin());
    const double span = std::max(1, r.lastChannel - r.firstChannel - 2);
    p[1] = (right - left) / span;
    p[0] = 0.5 * (left + right);
    p[2] = r.widthScale;
    for (std::size_t i = 0; i < r.centroids.size(); ++i) {
        const double c = r.centroids[i];
        const double known = i < r.fwhms.size() ? r.fwhms[i] : 0.0;
        const double sigma = std::max(known > 0 ? known : r.expectedFwhm(c), 0.5) / kFwhmPerSigma;
        model.sigma0.push_back(sigma);
        const double base = p[0] + p[1] * (c - model.middle);
        const double height = valueAt(counts, std::lround(c)) - base;
        p[static_cast<std::size_t>(Model::areaIndex(static_cast<int>(i)))] =
            model.steps[i] ? std::max(left - right, 1.0) : std::max(height, 1.0) * r.widthScale * sigma * std::sqrt(2 * std::numbers::pi);
        p[static_cast<std::size_t>(Model::centroidIndex(static_cast<int>(i)))] = c;
    }
    return p;
}

// Two components that slide onto one another trade area without limit (one large and positive,
// the other large and negative). Each stays at least one sigma above the one before it.
void keepPeaksApart(const Model& model, std::vector<double>& p) {
    for (int i = 1; i < model.peakCount(); ++i) {
        const auto here = static_cast<std::size_t>(i);
        const auto c = static_cast<std::size_t>(Model::centroidIndex(i));
        const auto before = static_cast<std::size_t>(Model::centroidIndex(i - 1));
        const double gap = p[2] * std::max(model.sigma0[here], model.sigma0[here - 1]);
        p[c] = std::max(p[c], p[before] + gap);
    }
}

// Keeps a step inside what the model can mean: a width scale between 0.4 and 3, centroids inside
// the region and moving at most one expected sigma per step.
void limitStep(const Problem& problem, const std::vector<double>& p, std::vector<double>& next) {
    next[2] = std::clamp(next[2], 0.4, 3.0);
    for (int i = 0; i < problem.model.peakCount(); ++i) {
        const auto c = static_cast<std::size_t>(Model::centroidIndex(i));
        const double reach = problem.model.sigma0[static_cast<std::size_t>(i)] * p[2];
        next[c] = std::clamp(next[c], p[c] - reach, p[c] + reach);
        next[c] = std::clamp(next[c], double(problem.first), double(problem.last));
    }
    // Held centroids are the caller's to place.
    if (problem.model.peakCount() > 0 && problem.free[static_cast<std::size_t>(Model::centroidIndex(0))])
        keepPeaksApart(problem.model, next);
}

// Levenberg-Marquardt from p; leaves the minimum in p and its sum of squares in chi. False when
// it ran out of iterations or the normal matrix could not be solved even heavily damped.
bool minimise(const Problem& problem, std::vector<double>& p, double& chi) {
    const int n = static_cast<int>(p.size());
    double lambda = 1e-3;
    SquareMatrix m;
    std::vector<double> g;
    chi = problem.chiSquare(p);
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        problem.normalEquations(p, m, g);
        SquareMatrix damped = m;
        for (int a = 0; a < n; ++a) damped.at(a, a) *= 1 + lambda;
        std::vector<double> step = g;
        if (!solveSymmetric(damped, step)) {
            lambda *= 10;
            if (lambda > 1e6) return false;
            continue;
        }
        std::vector<double> next = p;
        for (int a = 0; a < n; ++a) next[static_cast<std::size_t>(a)] += step[static_cast<std::size_t>(a)];
        limitStep(problem, p, next);
        const double nextChi = problem.chiSquare(next);
        if (nextChi <= chi) {
            const double gain = chi - nextChi;
            p = std::move(next);
            chi = nextChi;
            lambda = std::max(lambda / 10, 1e-7);
            if (gain < 1e-4 * std::max(chi, 1.0)) return true;
        } else {
            lambda *= 10;
            // No step lowers the sum: p is the minimum within reach.
            if (lambda > 1e6) return true;
        }
    }
    return false;
}

// The fitted peaks with their uncertainties (scaled up by the reduced chi-square when it exceeds
// 1) and the baseline at the region's ends.
PeakFitResult resultOf(const Problem& problem, const PeakFitRequest& request, const std::vector<double>& p,
                       double chi, bool converged) {
    PeakFitResult result;
    SquareMatrix m;
    std::vector<double> g;
    problem.normalEquations(p, m, g);
    const int points = request.lastChannel - request.firstChannel + 1;
    const int dof = points - static_cast<int>(std::count(problem.free.begin(), problem.free.end(), true));
    result.reducedChiSquare = chi / std::max(dof, 1);
    result.chiSquare = chi;
    result.converged = converged && invertSymmetric(m);
    const double scale = std::max(1.0, result.reducedChiSquare);
    auto sigmaOf = [&](int a) { return std::sqrt(std::max(m.at(a, a), 0.0) * scale); };

    result.widthScale = p[2];
    result.widthScaleSigma = request.fitWidth ? sigmaOf(2) : 0.0;
    result.baselineAtFirst = p[0] + p[1] * (request.firstChannel - problem.model.middle);
    result.baselineAtLast = p[0] + p[1] * (request.lastChannel - problem.model.middle);
    for (int i = 0; i < problem.model.peakCount(); ++i) {
        FittedPeak peak;
        peak.area = p[static_cast<std::size_t>(Model::areaIndex(i))];
        peak.areaSigma = sigmaOf(Model::areaIndex(i));
        peak.centroid = p[static_cast<std::size_t>(Model::centroidIndex(i))];
        peak.centroidSigma = sigmaOf(Model::centroidIndex(i));
        peak.fwhm = p[2] * problem.model.sigma0[static_cast<std::size_t>(i)] * kFwhmPerSigma;
        result.peaks.push_back(peak);
    }
    return result;
}

}  // namespace

double baselineBetween(int first, double atFirst, int last, double atLast, double channel) {
    if (last == first) return atFirst;
    return atFirst + (atLast - atFirst) * (channel - first) / (last - first);
}

double PeakFitResult::baselineAt(double channel, int first, int last) const {
    return baselineBetween(first, baselineAtFirst, last, baselineAtLast, channel);
}

PeakFitResult fitPeaks(std::span<const double> counts, const PeakFitRequest& request,
                       std::span<const double> extraVariance) {
    Problem problem{counts, extraVariance, request.firstChannel, request.lastChannel, {}, {}, {}};
    std::vector<double> p = startingParameters(counts, request, problem.model);
    problem.free.assign(p.size(), true);
    problem.free[2] = request.fitWidth;
    for (std::size_t i = 0; i < request.centroids.size(); ++i)
        problem.free[static_cast<std::size_t>(Model::centroidIndex(static_cast<int>(i)))] = request.fitCentroids;
    if (request.lastChannel - request.firstChannel + 1 <= static_cast<int>(p.size())) return {};
    // Weighed first by the counts, then by the fitted model: the counts' own noise in the weights
    // would pull areas low.
    double chi = 0;
    bool converged = false;
    for (int pass = 0; pass < std::max(request.weighings, 1); ++pass) {
        problem.weighBy(pass == 0 ? nullptr : &p);
        converged = minimise(problem, p, chi);
        if (!converged) break;
    }
    return resultOf(problem, request, p, chi, converged);
}

}  // namespace mca
