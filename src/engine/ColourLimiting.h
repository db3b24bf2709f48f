#pragma once
// Which colours and shapes a result uses, and the reduction of a mosaic to
// fewer colours: shape-colour pairs used too little are excluded, then whole
// colours, the least used first, re-matching after each round.

#include <functional>

#include "core/MosaicSettings.h"
#include "tables/ColourTable.h"

namespace tessellora {

// From BrickUsed: ColourUsed, BrickShapeUsed, and the active marks become
// exactly the colours the result uses. Returns the number of colours used.
int UsageStatistics(ColourTable& table);

// The steps of a mosaic that limiting repeats.
struct LimitSteps {
  // Counts the cells per colour of the current matched picture and fits
  // bricks (filling BrickUsed).
  std::function<void()> CountAndFit;
  // Matches the picture again with the table's current active marks.
  std::function<void()> Rematch;
  // Shows the number of colours in use.
  std::function<void(int used)> ShowUsed;
};

// The number of colours removed in one round after the first: the k + 1 of
// max(0, Round((colourCount - N - i + 1) / (12 - S))), with i the first
// position (from 1) of a used colour in the ascending totals.
int ColoursPerRound(int colourCount, int limit, int firstUsed, int speed);

// Limits the colours (minimum amount A = settings.UseLimit, limit N =
// settings.MaxColours when SetLimit is on, speed S = IterationSpeed).
// `iterating` is true while the rounds run. Writes BrickExcluded, BrickUsed
// and the active marks. Does nothing when A is 0 and the limit is off.
void LimitColours(ColourTable& table, const MosaicSettings& settings, bool& iterating,
                  const LimitSteps& steps);

}  // namespace tessellora
