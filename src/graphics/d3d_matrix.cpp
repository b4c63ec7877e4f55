/*
 * Builds transform, view and projection matrices, multiplies them and carries points through them.
 * The builders compute in double and hand sixteen values, row by row, to Rows, which narrows them
 * to the stored floats. Every function is pure, so the order of calls matters only where the
 * caller multiplies the results.
 */
#include "graphics/d3d_matrix.h"

#include <cmath>

namespace ludora {
namespace {

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// A zero vector comes back unchanged instead of as NaN, which lets MatrixRotationAxis recognise
// it.
Vec3 Normalized(Vec3 a) {
  const double n = std::sqrt(Dot(a, a));
  return n > 0 ? Vec3{a.x / n, a.y / n, a.z / n} : a;
}

Matrix4 Rows(std::array<double, 16> v) {
  Matrix4 out;
  for (size_t i = 0; i < 16; ++i) out.m[i] = static_cast<float>(v[i]);
  return out;
}

}  // namespace

Matrix4 MatrixIdentity() { return Matrix4{}; }

Matrix4 MatrixTranslation(double x, double y, double z) {
  return Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
}

Matrix4 MatrixScaling(double x, double y, double z) {
  return Rows({x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1});
}

// A quarter turn takes +y to +z; about y it takes +z to +x, and about z +x to +y. Swapping the
// signs of s would reverse the turn.
Matrix4 MatrixRotationX(double a) {
  const double c = std::cos(a), s = std::sin(a);
  return Rows({1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
}

Matrix4 MatrixRotationY(double a) {
  const double c = std::cos(a), s = std::sin(a);
  return Rows({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
}

Matrix4 MatrixRotationZ(double a) {
  const double c = std::cos(a), s = std::sin(a);
  return Rows({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

// The general axis-angle formula; with the axis (0, 0, 1) it reduces to MatrixRotationZ.
Matrix4 MatrixRotationAxis(Vec3 axis, double a) {
  const Vec3 v = Normalized(axis);
  // Without this test a zero axis would leave cos(a) on the diagonal, scaling the model instead of
  // turning it.
  if (Dot(v, v) == 0) return MatrixIdentity();
  const double c = std::cos(a), s = std::sin(a), t = 1 - c;
  return Rows({t * v.x * v.x + c, t * v.x * v.y + s * v.z, t * v.x * v.z - s * v.y, 0,
               t * v.x * v.y - s * v.z, t * v.y * v.y + c, t * v.y * v.z + s * v.x, 0,
               t * v.x * v.z + s * v.y, t * v.y * v.z - s * v.x, t * v.z * v.z + c, 0,
               0, 0, 0, 1});
}

Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b) {
  Matrix4 out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += double(a.At(r, k)) * b.At(k, c);
      out.At(r, c) = static_cast<float>(sum);
    }
  return out;
}

// The camera's right, up and forward axes become the columns, and the last row moves the eye to
// the origin. The order of the cross products makes the system left-handed; y needs no
// normalising, being the product of two perpendicular unit vectors. The up vector must not be
// parallel to the view direction, or x and y vanish.
Matrix4 MatrixLookAtLH(Vec3 eye, Vec3 at, Vec3 up) {
  const Vec3 z = Normalized(Sub(at, eye));
  const Vec3 x = Normalized(Cross(up, z));
  const Vec3 y = Cross(z, x);
  return Rows({x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0,
               -Dot(x, eye), -Dot(y, eye), -Dot(z, eye), 1});
}

Matrix4 MatrixPerspectiveLH(double w, double h, double zn, double zf) {
  // Maps depth to 0 at zn and 1 at zf after the division by w, which the 1 in the third row sets
  // to z. With zn = 1 and zf = 2, q is 2: z = 1 gives (2 - 2) / 1 = 0 and z = 2 gives (4 - 2) / 2
  // = 1. The two distances must differ.
  const double q = zf / (zf - zn);
  return Rows({2 * zn / w, 0, 0, 0, 0, 2 * zn / h, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0});
}

Matrix4 MatrixPerspectiveFovLH(double fovy, double aspect, double zn, double zf) {
  // The angle is the full vertical one: 90 degrees gives yscale 1. The aspect is width over
  // height, so 4:3 makes xscale 0.75.
  const double yscale = 1 / std::tan(fovy / 2), xscale = yscale / aspect;
  const double q = zf / (zf - zn);
  return Rows({xscale, 0, 0, 0, 0, yscale, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0});
}

Matrix4 MatrixOrthoLH(double w, double h, double zn, double zf) {
  // Here w stays 1, so size does not change with distance and depth runs linearly from 0 at zn to
  // 1 at zf.
  const double q = 1 / (zf - zn);
  return Rows({2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, q, 0, 0, 0, -zn * q, 1});
}

// Keeps normals perpendicular to surfaces that are stretched unevenly: scaling x by 2 scales the
// normal's x by 0.5. The translation row plays no part.
Matrix4 NormalMatrix(const Matrix4& w) {
  const double a = w.At(0, 0), b = w.At(0, 1), c = w.At(0, 2);
  const double d = w.At(1, 0), e = w.At(1, 1), f = w.At(1, 2);
  const double g = w.At(2, 0), h = w.At(2, 1), i = w.At(2, 2);
  const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  if (det == 0 || !std::isfinite(det)) return MatrixIdentity();
  // The cofactor matrix divided by the determinant is the inverse transposed.
  return Rows({(e * i - f * h) / det, -(d * i - f * g) / det, (d * h - e * g) / det, 0,
               -(b * i - c * h) / det, (a * i - c * g) / det, -(a * h - b * g) / det, 0,
               (b * f - c * e) / det, -(a * f - c * d) / det, (a * e - b * d) / det, 0,
               0, 0, 0, 1});
}

Vec3 TransformPoint(const Matrix4& m, Vec3 p) {
  double out[4];
  for (int c = 0; c < 4; ++c) out[c] = p.x * m.At(0, c) + p.y * m.At(1, c) + p.z * m.At(2, c) + m.At(3, c);
  if (out[3] == 0) return {out[0], out[1], out[2]};
  return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

}  // namespace ludora
