#include "app/Sizes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/CreateMosaic.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "lang/TextKeys.h"

namespace tessellora {

namespace {

std::string Format(const char* format, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}
}  // namespace

BoardGroup BoardGroupOf(const ColourTable& table) {
  if (table.IsBeads) return BoardGroup::Beads;
  if (table.LibraryName == Library::Lego) return BoardGroup::Lego;
  return BoardGroup::Ministeck;
}

std::vector<std::string> FillBaseplateList(BoardGroup group, bool metric, const LanguageTexts& texts) {
  std::vector<std::string> entries;
  const int first = static_cast<int>(group);
  const int last = group == BoardGroup::Lego ? 2 : group == BoardGroup::Ministeck ? 6 : 12;
  for (int i = first; i <= last; ++i) {
    const BoardSize b = kBoardSizes[i];
    switch (group) {
      case BoardGroup::Lego:
        entries.push_back(metric ? Format("%d x %d (%2.0f x %2.0f cm)", b.width, b.height,
                                          b.width * 25.4 / 32, b.height * 25.4 / 32)
                                 : Format("%d x %d (%2.0f x %2.0f inch)", b.width, b.height,
                                          b.width * 10.0 / 32, b.height * 10.0 / 32));
        break;
      case BoardGroup::Beads:
        entries.push_back(Format("%d x %d %s", b.width, b.height, texts.Iact(iact::Pegs).c_str()));
        break;
      case BoardGroup::Ministeck:
        entries.push_back(metric ? Format("%d x %d (%3.1f x %3.1f cm)", b.width, b.height,
                                          b.width * 6.667 / 16, b.height * 6.667 / 16)
                                 : Format("%d x %d (%3.1f x %3.1f inch)", b.width, b.height,
                                          b.width * 2.624803 / 16, b.height * 2.624803 / 16));
        break;
    }
  }
  return entries;
}

SizeLimits SetBoardSize(MosaicSettings& s, BoardGroup group, int selected, bool apply) {
  SizeLimits limits;
  if (!apply) return limits;
  const int index = std::clamp(static_cast<int>(group) + selected, 0, 12);
  const BoardSize b = kBoardSizes[index];
  limits = {b.width, b.height, b.width, b.height, b.width};
  s.Width = std::max(b.width, static_cast<int>(s.Width) / b.width * b.width);
  s.Height = std::max(b.height, static_cast<int>(s.Height) / b.height * b.height);
  return limits;
}

float ImageMB(int width, int height, int studPixels) {
  return static_cast<float>(static_cast<double>(width) * height * studPixels * studPixels / 1024000.0 * 3.0);
}

void SetAutomaticSize(MosaicSettings& settings, MosaicSession& session) {
  session.MosaicWidth = Round(settings.Width);
  if (session.SourceWidth <= 0) return;
  session.MosaicHeight = std::clamp(Round(static_cast<double>(session.SourceHeight) / session.SourceWidth *
                                          session.MosaicWidth / session.CellAspect),
                                    1, kMaxMosaicSide);
  settings.Height = session.MosaicHeight;
}

std::string SizeLabel(const MosaicSession& session, const ColourTable& table, bool metric, int pegSize,
                      float imageMB, const LanguageTexts& texts) {
  const bool lego = table.LibraryName == Library::Lego;
  const double pitch = table.IsBeads          ? kPegPitch[std::clamp(pegSize, 0, 2)]
                       : session.Kind.IsDuplo ? 1.6
                                              : 0.8;
  double across = lego ? session.MosaicWidth * pitch : session.MosaicWidth * 0.3;
  double down = lego ? session.MosaicHeight * pitch * session.CellAspect : session.MosaicHeight * 0.3;
  const std::string& size = texts.Iact(iact::Size);
  std::string label;
  if (metric) {
    label = Format("%s: %3.1f x %3.1f cm", size.c_str(), across, down);
  } else {
    across /= 2.54;
    down /= 2.54;
    label = Format("%s: %3.1f x %3.1f inch", size.c_str(), across, down);
  }
  label += Format(" (%3.2f MB)", static_cast<double>(imageMB));
  return label;
}

SizeState SizeChange(MosaicSettings& s, MosaicSession& session, const ColourTable& table,
                     const SizeInputs& in, const LanguageTexts& texts) {
  SizeState state;
  session.SourcePrepared = false;
  s.Width = std::clamp(s.Width, static_cast<double>(in.limits.minWidth), static_cast<double>(kMaxMosaicSide));
  s.Height = std::clamp(s.Height, static_cast<double>(in.limits.minHeight), static_cast<double>(kMaxMosaicSide));
  if (in.limits.widthStep > 1) s.Width = std::floor(s.Width / in.limits.widthStep) * in.limits.widthStep;
  state.cropAspect = s.Height / s.Width;
  session.MosaicWidth = Round(s.Width);
  session.MosaicHeight = Round(s.Height);

  const int side = std::max(session.MosaicWidth, session.MosaicHeight);
  if (side >= 257) {
    state.pixelsPerStudMax = PixelsPerStud(session.MosaicWidth, session.MosaicHeight, s.SizeMultiplier);
    s.SizeMultiplier = state.pixelsPerStudMax;
  } else {
    s.SizeMultiplier = std::min(s.SizeMultiplier, 60.0);
  }
  session.StudPixels = Round(s.SizeMultiplier);
  state.ImageMB = ImageMB(session.MosaicWidth, session.MosaicHeight, session.StudPixels);

  if (in.widthChanged && s.AutoVerSize) SetAutomaticSize(s, session);

  state.sizeLabel = SizeLabel(session, table, in.metric, in.pegSize, state.ImageMB, texts);

  const double needed = session.SourceWidth > 0 ? static_cast<double>(session.SourceHeight) /
                                                      session.SourceWidth * s.Width / session.CellAspect
                                                : 0.0;
  state.heightLabel =
      kMaxMosaicSide < needed ? texts.Iact(iact::MaximumSizeExceeded) : texts.Intf(intf::VerticalStuds);
  return state;
}

SettledSizes SettleSizes(MosaicSettings& settings, MosaicSession& session, const ColourTable& table,
                         SizeInputs inputs, const LanguageTexts& texts) {
  SettledSizes settled;
  settled.limits = SetBoardSize(settings, BoardGroupOf(table), settings.BasePlate, settings.ApplyPlateSize);
  inputs.limits = settled.limits;
  inputs.widthChanged = true;
  const double height = settings.Height;
  settled.state = SizeChange(settings, session, table, inputs, texts);
  // The automatic height changed the height: the crop's proportions follow.
  if (settings.Height != height) {
    inputs.widthChanged = false;
    settled.state = SizeChange(settings, session, table, inputs, texts);
  }
  return settled;
}

double PercentFromMinimum(int minimum, int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<double>(minimum) / (static_cast<double>(width) * height) * 100.0;
}

int MinimumFromPercent(double percent, int width, int height) {
  return Round(percent / 100.0 * width * height);
}

std::string ResultBaseName(const std::string& sourceFile) {
  const std::string name = FileNameOf(sourceFile);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return sourceFile + "_Result";
  const std::string folder = sourceFile.substr(0, sourceFile.size() - name.size());
  return folder + name.substr(0, dot) + "_Result";
}

bool BuilderOffered(int builderMax, float imageMB, int coloursUsed) {
  return static_cast<float>(builderMax) > imageMB * static_cast<float>(coloursUsed);
}

std::string ColoursUsedLabel(const LanguageTexts& texts, int used) {
  return Format("%s: %d", texts.Intf(intf::AmountOfColoursUsed).c_str(), used);
}

std::string EstimatedCostLabel(const LanguageTexts& texts, int64_t cost, const std::string& currencyCode) {
  return Format("%s: %lld %s", texts.Iact(iact::EstimatedCost).c_str(), static_cast<long long>(cost),
                currencyCode.c_str());
}

std::string MinisteckCostLabel(const LanguageTexts& texts, float cost, const std::string& currencyCode) {
  return Format("%s: %3.2f %s", texts.Iact(iact::EstimatedCost).c_str(), static_cast<double>(cost),
                currencyCode.c_str());
}

}  // namespace tessellora
