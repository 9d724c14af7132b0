#pragma once
// A small dense matrix of the colour computations (camera matrices, white
// adaptation, working-space conversions; later the texture grid and the LUT
// editor's nodes). Sizes are a handful of rows and columns, so everything
// is a plain loop. Size mismatches and singular matrices throw MatrixError
// with a fixed English text; results are new objects, so a failure changes
// nothing.

#include "storage/Geometry.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace Orvik {

class MatrixError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T> class MatrixBase {
public:
    virtual ~MatrixBase() = default;

    int cols = 0;
    int rows = 0;
    // Row by row: element (r, c) is data[r * cols + c]; null when empty.
    T* data = nullptr;

protected:
    MatrixBase() = default;
    MatrixBase(const MatrixBase&) = default;
    MatrixBase& operator=(const MatrixBase&) = default;
};

template <class T> class MatrixDynamic : public MatrixBase<T> {
public:
    MatrixDynamic() = default;
    // Width (columns) by height (rows), all zero.
    MatrixDynamic(int width, int height) { resize(width, height); }
    MatrixDynamic(const MatrixDynamic& o) : MatrixBase<T>(), m_Elements(o.m_Elements)
    {
        this->cols = o.cols;
        this->rows = o.rows;
        point();
    }
    MatrixDynamic& operator=(const MatrixDynamic& o)
    {
        if (this != &o) {
            m_Elements = o.m_Elements;
            this->cols = o.cols;
            this->rows = o.rows;
            point();
        }
        return *this;
    }

    // No bounds check.
    T* operator[](int row) { return this->data + std::ptrdiff_t(row) * this->cols; }
    const T* operator[](int row) const { return this->data + std::ptrdiff_t(row) * this->cols; }
    // Element (r, 0); no bounds check.
    T* row(int r) { return (*this)[r]; }
    const T* row(int r) const { return (*this)[r]; }

    // Elements keep their linear order (not re-laid out by rows); new ones are 0.
    void resize(int width, int height)
    {
        if (width < 0 || height < 0)
            throw MatrixError("Matrix resize error");
        this->cols = width;
        this->rows = height;
        m_Elements.resize(std::size_t(width) * std::size_t(height));
        point();
    }
    // Nothing unless square.
    void setIdentity(int width, int height)
    {
        if (width != height)
            return;
        if (this->cols != width || this->rows != height)
            resize(width, height);
        for (T& e : m_Elements)
            e = T(0);
        for (int i = 0; i < width; ++i)
            (*this)[i][i] = T(1);
    }

private:
    void point() { this->data = m_Elements.empty() ? nullptr : m_Elements.data(); }

    std::vector<T> m_Elements;
};

template <class T> MatrixDynamic<T> operator*(T s, const MatrixDynamic<T>& m)
{
    MatrixDynamic<T> r(m.cols, m.rows);
    const std::size_t n = std::size_t(m.cols) * std::size_t(m.rows);
    for (std::size_t i = 0; i < n; ++i)
        r.data[i] = s * m.data[i];
    return r;
}

template <class T> MatrixDynamic<T> operator+(const MatrixDynamic<T>& a, const MatrixDynamic<T>& b)
{
    if (a.rows != b.rows || a.cols != b.cols)
        throw MatrixError("Matrix operator+ error");
    MatrixDynamic<T> r(a.cols, a.rows);
    const std::size_t n = std::size_t(a.cols) * std::size_t(a.rows);
    for (std::size_t i = 0; i < n; ++i)
        r.data[i] = a.data[i] + b.data[i];
    return r;
}

template <class T> MatrixDynamic<T> operator*(const MatrixDynamic<T>& a, const MatrixDynamic<T>& b)
{
    if (a.cols != b.rows)
        throw MatrixError("Matrix operator* error");
    MatrixDynamic<T> r(b.cols, a.rows);
    for (int i = 0; i < a.rows; ++i)
        for (int j = 0; j < b.cols; ++j) {
            T sum = T(0);
            for (int k = 0; k < a.cols; ++k)
                sum += a[i][k] * b[k][j];
            r[i][j] = sum;
        }
    return r;
}

template <class T> std::vector<T> operator*(const MatrixDynamic<T>& m, const std::vector<T>& v)
{
    if (std::size_t(m.cols) != v.size())
        throw MatrixError("Matrix operator* error");
    std::vector<T> r(std::size_t(m.rows), T(0));
    for (int i = 0; i < m.rows; ++i) {
        T sum = T(0);
        for (int k = 0; k < m.cols; ++k)
            sum += m[i][k] * v[std::size_t(k)];
        r[std::size_t(i)] = sum;
    }
    return r;
}

// A 2 x 2 (or taller two-column) matrix times the column vector (x, y); the
// first two rows are used. Other shapes have no such product.
template <class T> DPoint operator*(const MatrixDynamic<T>& m, const DPoint& v)
{
    if (m.cols != 2 || m.rows < 2)
        throw MatrixError("Matrix operator* error");
    return DPoint{double(m[0][0] * v.x + m[0][1] * v.y), double(m[1][0] * v.x + m[1][1] * v.y)};
}

template <class T> MatrixDynamic<T> DiagonalMatrix(const std::vector<T>& v)
{
    const int n = int(v.size());
    MatrixDynamic<T> r(n, n);
    for (int i = 0; i < n; ++i)
        r[i][i] = v[std::size_t(i)];
    return r;
}

template <class T> MatrixDynamic<T> Invert3by3(const MatrixDynamic<T>& m)
{
    const T m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
    const T m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
    const T m20 = m[2][0], m21 = m[2][1], m22 = m[2][2];
    MatrixDynamic<T> a(3, 3);
    a[0][0] = m11 * m22 - m12 * m21;
    a[0][1] = m21 * m02 - m22 * m01;
    a[0][2] = m01 * m12 - m02 * m11;
    a[1][0] = m12 * m20 - m10 * m22;
    a[1][1] = m00 * m22 - m02 * m20;
    a[1][2] = m02 * m10 - m00 * m12;
    a[2][0] = m10 * m21 - m11 * m20;
    a[2][1] = m20 * m01 - m00 * m21;
    a[2][2] = m00 * m11 - m01 * m10;
    const T det = m00 * a[0][0] + m01 * a[1][0] + m02 * a[2][0];
    // A NaN determinant is as unusable as a tiny one.
    if (!(std::abs(det) >= T(1e-16)))
        throw MatrixError("Matrix Invert3by3 error");
    for (int i = 0; i < 9; ++i)
        a.data[i] /= det;
    return a;
}

// Gauss-Jordan without pivoting: a zero leading pivot is reported as
// singular even where exchanging rows would have helped.
template <class T> MatrixDynamic<T> InvertNbyN(const MatrixDynamic<T>& m)
{
    const int n = m.rows;
    const int w = 2 * n;
    MatrixDynamic<T> t(w, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            t[i][j] = m[i][j];
        t[i][n + i] = T(1);
    }
    for (int i = 0; i < n; ++i) {
        const T p = t[i][i];
        if (!(std::abs(p) >= T(1e-16)))
            throw MatrixError("Matrix InvertNbyN error");
        for (int j = 0; j < w; ++j)
            t[i][j] /= p;
        for (int k = 0; k < n; ++k) {
            if (k == i)
                continue;
            const T f = t[k][i];
            for (int j = 0; j < w; ++j)
                t[k][j] -= f * t[i][j];
        }
    }
    MatrixDynamic<T> r(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            r[i][j] = t[i][n + j];
    return r;
}

// The inverse of a square matrix, the left pseudo-inverse (aT a)^-1 aT of
// a taller one.
template <class T> MatrixDynamic<T> Invert(const MatrixDynamic<T>& a)
{
    if (a.rows < 2 || a.cols < 2)
        throw MatrixError("Matrix Invert error");
    if (a.rows == a.cols)
        return a.rows == 3 ? Invert3by3(a) : InvertNbyN(a);
    MatrixDynamic<T> b(a.rows, a.cols);
    for (int i = 0; i < a.cols; ++i)
        for (int j = 0; j < a.rows; ++j)
            b[i][j] = a[j][i];
    return Invert(b * a) * b;
}

} // namespace Orvik
