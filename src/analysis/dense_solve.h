// The small symmetric positive-definite systems of the peak fits (a handful of parameters): solve
// and invert by Cholesky decomposition, in place, without allocating beyond the given matrix.
#pragma once

#include <vector>

namespace mca {

// A square matrix of n x n entries, row by row.
struct SquareMatrix {
    int n = 0;
    std::vector<double> a;

    explicit SquareMatrix(int size = 0) : n(size), a(static_cast<std::size_t>(size) * size, 0.0) {}
    double& at(int r, int c) { return a[static_cast<std::size_t>(r) * n + c]; }
    double at(int r, int c) const { return a[static_cast<std::size_t>(r) * n + c]; }
};

// Solves m x = b for a symmetric positive-definite m; false (and b unchanged) when m is not.
bool solveSymmetric(const SquareMatrix& m, std::vector<double>& b);

// The inverse of a symmetric positive-definite m; false (m unchanged) when m is not.
bool invertSymmetric(SquareMatrix& m);

}  // namespace mca
