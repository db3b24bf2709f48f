// The five stud pictures of the overlay, drawn here: 50 x 50 pixels in light
// greys (150..255) so that multiplying them into a brick colour only darkens
// it. Light comes from the top left. Every pixel is the mean of 4 x 4 samples,
// which smooths the edges.

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/Numbers.h"
#include "render/Drawing.h"
#include "render/Renderer.h"

namespace tessellora {

namespace {

constexpr int kSize = 50;
constexpr double kCentre = kSize / 2.0;

struct Vec3 {
  double x, y, z;
};

Vec3 Normalised(Vec3 v) {
  const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / n, v.y / n, v.z / n};
}

double Dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Towards the light: up and to the left, above the picture plane (y grows
// downwards).
const Vec3 kLight = Normalised({-1.0, -1.0, 1.4});
// Half-way between the light and the viewer, for highlights.
const Vec3 kHalfway = Normalised({kLight.x, kLight.y, kLight.z + 1.0});

double SmoothStep(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

double Distance(double x, double y, double cx, double cy) {
  return std::hypot(x - cx, y - cy);
}

// A sample point seen from the picture's centre: how far away it is and the
// unit direction towards it (nx, ny).
struct FromCentre {
  double distance;
  double nx;
  double ny;
};

FromCentre SeenFromCentre(double x, double y) {
  const double d = Distance(x, y, kCentre, kCentre);
  return {d, (x - kCentre) / std::max(d, 1e-9), (y - kCentre) / std::max(d, 1e-9)};
}

// 1 inside a disc of the radius, 0 outside, with a soft edge of `blur` on each side.
double SoftDisc(double distance, double radius, double blur) {
  return 1.0 - SmoothStep(radius - blur, radius + blur, distance);
}

// How much an edge at direction (nx, ny) from the centre faces the light:
// 1 towards the top left, -1 towards the bottom right.
double Facing(double nx, double ny) {
  return -(nx + ny) / std::sqrt(2.0);
}

// Ground with the soft shadow of a round object of the radius, cast down
// and to the right.
double GroundWithShadow(double x, double y, double ground, double radius, double offset, double depth) {
  const double d = Distance(x, y, kCentre + offset, kCentre + offset);
  return ground - depth * SoftDisc(d, radius, 4.0);
}

// Shading of a surface with the given normal: ambient plus diffuse, and a
// highlight of the given strength and sharpness.
double Shade(const Vec3& normal, double base, double diffuse, double highlight, double sharpness) {
  const double lambert = std::max(0.0, Dot(normal, kLight));
  const double specular = std::pow(std::max(0.0, Dot(normal, kHalfway)), sharpness);
  return base + diffuse * lambert + highlight * specular;
}

Image Paint(const std::function<double(double, double)>& grey) {
  constexpr int kSamples = 4;
  Image picture(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      double sum = 0.0;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          sum += grey(x + (i + 0.5) / kSamples, y + (j + 0.5) / kSamples);
        }
      }
      picture.at(x, y) = render::Grey(std::clamp(Round(sum / (kSamples * kSamples)), 150, 255));
    }
  }
  return picture;
}

// A LEGO stud from above: a flat round top with a bevelled rim, lit on the
// top left and dark on the bottom right, and its shadow on near-white ground.
double BrickStud(double x, double y) {
  constexpr double kRadius = 15.0;
  constexpr double kRim = 2.5;
  const auto [d, nx, ny] = SeenFromCentre(x, y);
  if (d >= kRadius) return GroundWithShadow(x, y, 247.0, kRadius, 2.5, 60.0);
  if (d > kRadius - kRim) return 218.0 + 37.0 * Facing(nx, ny);
  // The top: a faint gradient and the shallow ring of the embossed logo.
  const double top = 239.0 + 5.0 * Facing(x - kCentre, y - kCentre) / kRadius;
  const double ring = SmoothStep(7.0, 8.0, d) * (1.0 - SmoothStep(8.5, 9.5, d));
  return top - 4.0 * ring * (1.0 - Facing(nx, ny)) + 3.0 * ring * Facing(nx, ny);
}

// A bead seen from above: a rounded tube wall around a hole through which
// the shaded ground shows.
double Bead(double x, double y) {
  constexpr double kOuter = 22.0;
  constexpr double kHole = 8.5;
  const auto [d, nx, ny] = SeenFromCentre(x, y);
  if (d >= kOuter) return GroundWithShadow(x, y, 248.0, kOuter, 2.0, 40.0);
  if (d <= kHole) {
    // Inside the hole: the ground, in the wall's shadow on the top left.
    const double lit = SoftDisc(Distance(x, y, kCentre + 3.0, kCentre + 3.0), kHole, 1.5);
    return 172.0 + 28.0 * lit;
  }
  // The wall's cross-section is a half circle: its height rises from the
  // hole and falls to the outer edge, tilting the normal inwards near the
  // hole and outwards near the outer edge.
  const double t = (d - kHole) / (kOuter - kHole);
  const double slope = std::cos(t * 3.14159265358979) * 1.6;  // height change outwards
  const Vec3 normal = Normalised({-nx * slope, -ny * slope, 1.0});
  return Shade(normal, 160.0, 95.0, 25.0, 30.0);
}

// A pearl: a shiny sphere with a bright highlight, on near-white ground.
double Pearl(double x, double y) {
  constexpr double kRadius = 22.0;
  const double d = Distance(x, y, kCentre, kCentre);
  if (d >= kRadius) return GroundWithShadow(x, y, 248.0, kRadius, 3.0, 45.0);
  const double nx = (x - kCentre) / kRadius;
  const double ny = (y - kCentre) / kRadius;
  const Vec3 normal{nx, ny, std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny))};
  return Shade(normal, 165.0, 80.0, 70.0, 40.0);
}

// A DUPLO stud: a wide ring with bevelled outer and inner edges around a
// hollow whose floor lies partly in the rim's shadow.
double Dup(double x, double y) {
  constexpr double kRadius = 16.0;
  constexpr double kHollow = 10.0;
  constexpr double kBevel = 1.8;
  const auto [d, nx, ny] = SeenFromCentre(x, y);
  if (d >= kRadius) return GroundWithShadow(x, y, 247.0, kRadius, 2.5, 50.0);
  if (d > kRadius - kBevel) return 222.0 + 33.0 * Facing(nx, ny);
  if (d > kHollow + kBevel) return 240.0 + 4.0 * Facing(x - kCentre, y - kCentre) / kRadius;
  // The inner wall faces the centre: lit on the bottom right.
  if (d > kHollow) return 218.0 - 30.0 * Facing(nx, ny);
  const double lit = SoftDisc(Distance(x, y, kCentre + 3.5, kCentre + 3.5), kHollow, 1.5);
  return 180.0 + 30.0 * lit;
}

// A pegboard peg: a small, softly shaded dome with a blurred outline.
double Peg2(double x, double y) {
  constexpr double kRadius = 9.0;
  const double d = Distance(x, y, kCentre, kCentre);
  const double ground = GroundWithShadow(x, y, 246.0, kRadius, 2.0, 22.0);
  const double nx = (x - kCentre) / kRadius;
  const double ny = (y - kCentre) / kRadius;
  const double rr = std::min(1.0, nx * nx + ny * ny);
  const Vec3 normal = Normalised({nx, ny, 1.6 * std::sqrt(1.0 - rr)});
  const double dome = Shade(normal, 195.0, 55.0, 10.0, 12.0);
  const double cover = SoftDisc(d, kRadius, 1.5);
  return cover * dome + (1.0 - cover) * ground;
}

// An ironing bead on a pegboard from above, filling its square: a rounded
// tube wall around a small hole, the ground showing only in the corners.
double Peg1(double x, double y) {
  constexpr double kOuter = 24.5;
  constexpr double kHole = 7.0;
  const auto [d, nx, ny] = SeenFromCentre(x, y);
  if (d >= kOuter) return 250.0;
  if (d <= kHole) {
    const double lit = SoftDisc(Distance(x, y, kCentre + 2.5, kCentre + 2.5), kHole, 1.5);
    return 178.0 + 26.0 * lit;
  }
  const double t = (d - kHole) / (kOuter - kHole);
  const double slope = std::cos(t * 3.14159265358979) * 1.4;
  const Vec3 normal = Normalised({-nx * slope, -ny * slope, 1.0});
  return Shade(normal, 170.0, 85.0, 22.0, 28.0);
}

}  // namespace

const Image& StudPictureOf(StudPicture which) {
  static const Image pictures[] = {Paint(BrickStud), Paint(Bead), Paint(Pearl),
                                   Paint(Dup),       Paint(Peg2), Paint(Peg1)};
  return pictures[static_cast<int>(which)];
}

}  // namespace tessellora
