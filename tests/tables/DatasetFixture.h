#pragma once
// A place to read dataset files: a scratch folder with the emergency table in
// its temporary folder, a recording prompter and the session parts a project
// restores.

#include <string>

#include "core/Logbook.h"
#include "lang/LanguageTexts.h"
#include "support/TestSupport.h"
#include "tables/Dataset.h"

namespace tessellora::test {

struct DatasetFixture {
  ScratchFolder scratch;
  RecordingPrompter prompter;
  Logbook log{[] { return ClockTime{10, 0, 0}; }};
  ColourTable table;
  MosaicSettings settings;
  std::string sourceFile;
  std::string brickPictureFolder = "/pictures/bricks";
  int mosaicWidth = 0;
  int mosaicHeight = 0;
  LayoutGrid savedLayout;
  LayoutGrid layout;
  DatasetFiles files;

  DatasetFixture() {
    files.TempFolder = scratch.File("tmp");
    files.CatalogueVersion = "2.2.2.5";
    (void)WriteEmergencySet(files.TempFolder);
  }

  DatasetServices Services() { return {prompter, log, LanguageTexts::BuiltinEnglish()}; }

  // Reads a table file's text as Open table does.
  DatasetReadOutcome ReadTable(const std::string& xml, const std::string& name = "table.xml") {
    files.OldDataFile = files.DataFile;
    files.DataFile = scratch.Write(name, xml);
    files.Restoring = false;
    return Read();
  }

  // Reads a project file's text as Open project does.
  DatasetReadOutcome ReadProject(const std::string& xml, const std::string& name = "project.xml") {
    files.ProjectFile = scratch.Write(name, xml);
    if (files.DataFile.empty()) files.DataFile = EmergencyTablePath(files.TempFolder);
    files.Restoring = true;
    DatasetReadOutcome outcome = Read();
    files.Restoring = false;
    return outcome;
  }

  DatasetReadOutcome Read() {
    ProjectTarget target{settings,    sourceFile, brickPictureFolder, mosaicWidth, mosaicHeight,
                         savedLayout, layout};
    return ReadDataset(files, table, target, Services());
  }
};

// A dataset document around the given colour set and bricks elements.
inline std::string Dataset(const std::string& set, const std::string& bricks,
                           const std::string& head = "<unity>100</unity><library>Lego</library><folder/>",
                           const std::string& tail = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dataset>" + head + set + bricks + tail + "</dataset>";
}

inline std::string Colour(int number, const std::string& name, int r, int g, int b) {
  return "<color number=\"" + std::to_string(number) + "\"><name>" + name + "</name><red>" +
         std::to_string(r) + "</red><green>" + std::to_string(g) + "</green><blue>" + std::to_string(b) +
         "</blue></color>";
}

inline std::string Entry(int number, int width, int height, int cost, int amount = 0,
                         const std::string& file = "No file") {
  return "<color number=\"" + std::to_string(number) + "\"><name>x</name><width>" + std::to_string(width) +
         "</width><height>" + std::to_string(height) + "</height><cost>" + std::to_string(cost) +
         "</cost><amount>" + std::to_string(amount) + "</amount><file>" + file + "</file></color>";
}

inline std::string Stone(const std::string& id, const std::string& entries) {
  return "<stone ID=\"" + id + "\">" + entries + "</stone>";
}

}  // namespace tessellora::test
