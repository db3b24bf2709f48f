#pragma once
// Colour adjustments of a source picture before matching, and the chroma key
// that makes a picked colour see-through. Each works in place on the
// picture's RGB and leaves alpha as it is (the key writes alpha only).
//
// Colour weight w (-10..10) of a channel: c := clamp(Round(c x (w x 3 + 100)
// / 100), 0, 255), that is factors 0.70 to 1.30.
//
// Contrast k (a percentage, -100..100; the window's -20..20 is used as it
// is): the common contrast-correction factor on 0..255 values,
//   C = k x 2.55,  F = 259 x (C + 255) / (255 x (259 - C)),
//   c := clamp(Round(F x (c - 128) + 128), 0, 255),
// so 0 keeps the picture and positive values spread the channels away from
// the middle grey.
//
// Saturation s (a percentage, -100..100; the window applies its -20..20
// doubled): every channel moved away from (or towards) the pixel's luma
// Y = 0.299 R + 0.587 G + 0.114 B by the factor 1 + s / 100,
//   c := clamp(Round(Y + (c - Y) x (1 + s / 100)), 0, 255),
// so greys stay grey and -100 makes the picture grey.

#include <cstdint>

#include "core/Image.h"

namespace tessellora {

// Colour weights per channel, -10..10 each.
void ApplyColourWeights(Image& picture, int red, int green, int blue);
void AdjustContrast(Image& picture, int percent);
void AdjustSaturation(Image& picture, int percent);

// The chroma key. A pixel whose largest channel difference to the key
// colour, as a fraction of 255, is at most `tolerance` (0..1) becomes fully
// see-through (alpha 0). `feather` (0..5) softens the edge of what stays:
// a pixel at most `feather` pixels (counted as king moves) from a keyed one
// keeps alpha x d / (feather + 1), rounded down, d its distance, so the
// key's own pixels are exactly those within the tolerance. The key is an opaque
// display value 0xFFRRGGBB (its alpha is ignored).
void RemoveKeyColour(Image& picture, uint32_t key, double tolerance, int feather);

}  // namespace tessellora
