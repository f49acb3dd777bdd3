// Cholesky solve and inverse for the peak fits' normal equations.
#include "analysis/dense_solve.h"

#include <cmath>

namespace mca {
namespace {

// Lower factor l with l l^T = m; false when a pivot is not positive (m not positive definite).
bool cholesky(const SquareMatrix& m, SquareMatrix& l) {
    // Column by column: the diagonal is the square root of m(j,j) less the squares already in row
    // j, and each entry below it is m(i,j) less the products of rows i and j, divided by that
    // diagonal; only m's lower triangle is read. For m = [[4,2],[2,5]]: l00 = 2, l10 = 2/2 = 1,
    // l11 = sqrt(5 - 1) = 2.
    const int n = m.n;
    l = SquareMatrix(n);
    for (int j = 0; j < n; ++j) {
        double d = m.at(j, j);
        for (int k = 0; k < j; ++k) d -= l.at(j, k) * l.at(j, k);
        // !(d > 0) also rejects NaN, which compares false.
        if (!(d > 0) || !std::isfinite(d)) return false;
        l.at(j, j) = std::sqrt(d);
        for (int i = j + 1; i < n; ++i) {
            double s = m.at(i, j);
            for (int k = 0; k < j; ++k) s -= l.at(i, k) * l.at(j, k);
            l.at(i, j) = s / l.at(j, j);
        }
    }
    return true;
}

// Solves l y = x forward, then l^T z = y backward, both in x's storage; the back pass reads
// l.at(k, i) as the transpose of l.
void substitute(const SquareMatrix& l, std::vector<double>& x) {
    const int n = l.n;
    for (int i = 0; i < n; ++i) {
        double s = x[i];
        for (int k = 0; k < i; ++k) s -= l.at(i, k) * x[k];
        x[i] = s / l.at(i, i);
    }
    for (int i = n - 1; i >= 0; --i) {
        double s = x[i];
        for (int k = i + 1; k < n; ++k) s -= l.at(k, i) * x[k];
        x[i] = s / l.at(i, i);
    }
}

}  // namespace

bool solveSymmetric(const SquareMatrix& m, std::vector<double>& b) {
    SquareMatrix l;
    if (!cholesky(m, l)) return false;
    substitute(l, b);
    return true;
}

bool invertSymmetric(SquareMatrix& m) {
    SquareMatrix l;
    if (!cholesky(m, l)) return false;
    const int n = m.n;
    std::vector<double> column(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
        for (int r = 0; r < n; ++r) column[r] = r == c ? 1.0 : 0.0;
        substitute(l, column);
        for (int r = 0; r < n; ++r) m.at(r, c) = column[r];
    }
    return true;
}

}  // namespace mca
