#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <tuple>

#include "core/Logbook.h"
#include "engine/ResampleAndMatch.h"
#include "imaging/Imaging.h"
#include "layout/BrickFitting.h"

namespace tessellora::bench {

const Image& SamplePhoto() {
  static const Image photo = [] {
    auto loaded = LoadPicture(std::string(TESSELLORA_SAMPLES) + "/hubble_deep_field.jpg");
    if (!loaded) {
      std::cerr << "cannot load the sample photo: " << loaded.error() << "\n";
      std::exit(1);
    }
    return Resample(loaded->image, 1296, 1130, ResampleFilter::Bicubic);
  }();
  return photo;
}

ColourTable ReadTable(const std::string& file) {
  auto table = test::ReadTableFile(file);
  if (!table) {
    std::fprintf(stderr, "cannot read the colour table %s\n", file.c_str());
    std::exit(1);
  }
  return *std::move(table);
}

const ColourTable& BuiltinTable() {
  static const ColourTable table = [] {
    auto emergency = test::EmergencyTable();
    if (!emergency) {
      std::fprintf(stderr, "cannot write and read the emergency table\n");
      std::exit(1);
    }
    return *std::move(emergency);
  }();
  return table;
}

const ColourTable& WideTable() {
  static const ColourTable table = MakeWideTable(150);
  return table;
}

const Image& CatPhoto() {
  static const Image photo = [] {
    auto loaded = LoadPicture(std::string(TESSELLORA_RESOURCES) + "/samples/chelsea.png");
    if (!loaded) {
      std::cerr << "cannot load the cat picture: " << loaded.error() << "\n";
      std::exit(1);
    }
    return loaded->image;
  }();
  return photo;
}

const Image& Matched(const Image& photo, int width, int height) {
  return Matched(photo, BuiltinTable(), width, height);
}

const Image& Matched(const Image& photo, const ColourTable& table, int width, int height) {
  static std::map<std::tuple<const Image*, const ColourTable*, int, int>, Image> cache;
  const auto key = std::make_tuple(&photo, &table, width, height);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  MosaicSettings settings;
  MatchRequest request;
  request.width = width;
  request.height = height;
  request.settings = &settings;
  Progress progress;
  Logbook log;
  MatchResult result = ResampleAndMatch(photo, table, request, progress, log);
  return cache.emplace(key, std::move(result.matched)).first->second;
}

const FittedMosaic& Fitted(const Image& photo, int width, int height) {
  static std::map<std::tuple<const Image*, int, int>, FittedMosaic> cache;
  const auto key = std::make_tuple(&photo, width, height);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  FittedMosaic m;
  m.table = BuiltinTable();
  const Image& matched = Matched(photo, width, height);
  Progress progress;
  const auto cells = CountCellsPerColour(matched, m.table, progress);
  m.totalCost = FitLegoBricks(matched, cells, m.table, m.layout, FitOptions{}, progress).TotalCost;
  return cache.emplace(key, std::move(m)).first->second;
}

}  // namespace tessellora::bench
