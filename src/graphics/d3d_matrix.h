// Left-handed 4 × 4 matrices for row vectors: a point p is transformed as
// p × M, so m[3] holds the translation and A × B applies A first. Stored
// row after row, which is the layout GL reads as the transposed (column
// vector) matrix: uploads need no transposition.
#pragma once

#include <array>
#include <cstddef>

namespace ludora {

struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& At(int row, int col) { return m[std::size_t(row * 4 + col)]; }
  float At(int row, int col) const { return m[std::size_t(row * 4 + col)]; }
  bool operator==(const Matrix4&) const = default;
};

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

// Angles are radians; rotations turn clockwise when looking along the axis
// towards the origin, as left-handed rotations do.
Matrix4 MatrixIdentity();
Matrix4 MatrixTranslation(double x, double y, double z);
Matrix4 MatrixScaling(double x, double y, double z);
Matrix4 MatrixRotationX(double angle);
Matrix4 MatrixRotationY(double angle);
Matrix4 MatrixRotationZ(double angle);
// About the axis vector (normalised here); a zero axis gives the identity.
Matrix4 MatrixRotationAxis(Vec3 axis, double angle);
// a × b: a is applied first.
Matrix4 MatrixMultiply(const Matrix4& a, const Matrix4& b);
Matrix4 MatrixLookAtLH(Vec3 eye, Vec3 at, Vec3 up);
// The view volume's width and height at the near plane.
Matrix4 MatrixPerspectiveLH(double width, double height, double znear, double zfar);
Matrix4 MatrixPerspectiveFovLH(double fovy, double aspect, double znear, double zfar);
Matrix4 MatrixOrthoLH(double width, double height, double znear, double zfar);
// The inverse of the upper 3 × 3 part, transposed (normals of a world
// transform); the identity when it is singular.
Matrix4 NormalMatrix(const Matrix4& world);
// p × M with the division by w (w = 1 in, nothing divided when w is 0).
Vec3 TransformPoint(const Matrix4& m, Vec3 p);

}  // namespace ludora
