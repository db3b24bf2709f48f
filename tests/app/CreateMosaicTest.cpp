// The create-mosaic command end to end on small pictures: results, the
// project round trip, cancel at each stage, walls and DUPLO.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/CreateMosaic.h"
#include "app/OutputCommands.h"
#include "app/PictureIntake.h"
#include "app/ProjectCommands.h"
#include "app/StartUp.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "imaging/Imaging.h"
#include "support/TestSupport.h"

namespace tessellora {
namespace {

struct CreateFixture {
  test::ScratchFolder scratch;
  test::RecordingPrompter prompter;
  ApplicationState app;
  SourcePicture source;

  CreateFixture() {
    setenv("TESSELLORA_HOME", scratch.path().c_str(), 1);
    // An empty settings file: not a first start, so the emergency table.
    scratch.Write("data/Settings/Tessellora.ini", "");
    app.session.folders = {};
    EXPECT_TRUE(RunStartUp(app, prompter).ok());
    // Bands of red, blue and yellow with a white square.
    Image picture(60, 40, DisplayValue(180, 10, 10));
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) {
        if (y >= 20) picture.at(x, y) = DisplayValue(0, 80, 170);
        if (x >= 40) picture.at(x, y) = DisplayValue(245, 205, 30);
        if (x >= 10 && x < 20 && y >= 5 && y < 15) picture.at(x, y) = DisplayValue(255, 255, 255);
      }
    const std::string file = scratch.File("bands.png");
    EXPECT_TRUE(SavePng(picture, file));
    auto loaded = LoadSourcePicture(file, false);
    EXPECT_TRUE(loaded);
    source = std::move(*loaded);
    app.session.SourceFile = file;
    app.settings.Width = 30;
    app.settings.Height = 20;
    app.settings.SizeMultiplier = 8;
    app.settings.ResizeMethod = 1;  // nearest: no blended edge colours
  }
};

TEST(CreateMosaic, MakesACompleteLayoutAndPicture) {
  CreateFixture f;
  Progress progress;
  const CreateOutcome outcome = CreateMosaic(f.app, f.source, f.prompter, progress);
  ASSERT_TRUE(outcome.completed);
  EXPECT_TRUE(outcome.layoutComplete);
  const MosaicSession& s = f.app.session;
  EXPECT_FALSE(s.Creating);
  EXPECT_TRUE(s.MosaicDone);
  EXPECT_EQ(s.Result.width(), 30 * 8);
  EXPECT_EQ(s.Result.height(), 20 * 8);
  EXPECT_EQ(s.ColoursUsed, 4);               // red, blue, yellow, white
  EXPECT_EQ(outcome.coloursSwitchedOff, 4);  // of the eight colours ticked before
  EXPECT_EQ(f.app.table.ActiveCount(), 4);
  long long studs = 0;
  for (int b = 0; b < f.app.table.BrickCount; ++b)
    for (int c = 0; c < f.app.table.ColourCount; ++c)
      studs += static_cast<long long>(f.app.table.BrickUsed(b, c)) * f.app.table.BrickSizes[b].width *
               f.app.table.BrickSizes[b].height;
  EXPECT_EQ(studs, 30 * 20);
  EXPECT_EQ(s.Cells(29, 19).anchorX + s.Cells(29, 19).across - 1, 29);
  EXPECT_EQ(EstimateCost(f.app.table), Round(s.TotalCost / 100.0));
  // The Builder's stud pictures are made when the Builder asks for them.
  EXPECT_FALSE(FileExists(s.folders.TempFolder + "/studs~.bmp"));
}

// Saves the mosaic of `f` as a project and opens it in a fresh application,
// which restores the saved layout instead of fitting anew (answering its
// questions with `answers`). Null when a step failed.
std::unique_ptr<CreateFixture> SavedAndReopened(CreateFixture& f, std::vector<bool> answers = {}) {
  f.prompter.textAnswers = {std::string("project")};
  const Result<std::string> saved = SaveProject(f.app, f.prompter);
  const std::string project = saved ? *saved : std::string();
  auto g = std::make_unique<CreateFixture>();
  if (project.empty() || !ReadProject(g->app, project, g->prompter)) return nullptr;
  g->prompter.answers = std::move(answers);
  Progress progress;
  g->app.session.Restoring = true;
  const bool made = CreateMosaic(g->app, g->source, g->prompter, progress).completed;
  g->app.session.Restoring = false;
  return made ? std::move(g) : nullptr;
}

TEST(CreateMosaic, AProjectReopensToTheSameLayoutAndPicture) {
  CreateFixture f;
  Progress progress;
  ASSERT_TRUE(CreateMosaic(f.app, f.source, f.prompter, progress).completed);
  const LayoutGrid layout = f.app.session.Layout;
  const Image picture = f.app.session.Result;
  const float cost = f.app.session.TotalCost;
  const auto reopened = SavedAndReopened(f);
  ASSERT_TRUE(reopened);
  const CreateFixture& g = *reopened;
  EXPECT_EQ(g.app.session.Layout, layout);
  EXPECT_EQ(g.app.session.Result, picture);
  EXPECT_FLOAT_EQ(g.app.session.TotalCost, cost);
}

TEST(CreateMosaic, ACancelAtAnyStageLeavesAConsistentSession) {
  for (const char* stage :
       {"Finding the best matching colours", "Fitting the bricks", "Drawing the mosaic"}) {
    CreateFixture f;
    Progress progress;
    progress.SetListener([&](const Progress& p) {
      if (p.Label() == stage) const_cast<Progress&>(p).Cancel();
    });
    const CreateOutcome outcome = CreateMosaic(f.app, f.source, f.prompter, progress);
    EXPECT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.completed) << stage;
    EXPECT_FALSE(f.app.session.Creating);
    EXPECT_TRUE(f.app.session.NotCancelled);
    EXPECT_EQ(f.app.table.BrickSizes[0], (BrickSize{1, 16}));  // shapes as read
  }
}

TEST(CreateMosaic, RefusedWhileRunningAndForADeclinedWall) {
  CreateFixture f;
  Progress progress;
  f.app.session.Creating = true;
  EXPECT_FALSE(CreateMosaic(f.app, f.source, f.prompter, progress).started);
  f.app.session.Creating = false;
  // Nothing to match against: refused with the reason, not left incomplete.
  std::vector<uint8_t> ticked = f.app.table.Active;
  std::fill(f.app.table.Active.begin(), f.app.table.Active.end(), 0);
  const CreateOutcome noColour = CreateMosaic(f.app, f.source, f.prompter, progress);
  EXPECT_FALSE(noColour.started);
  EXPECT_EQ(noColour.refusal, "The colour table has no active colour: tick at least one colour.");
  f.app.table.Active = ticked;
  f.app.settings.Sideways = true;
  f.prompter.answers = {false};  // widths 1 and 2 in the set: "Do you want to continue?" No
  EXPECT_FALSE(CreateMosaic(f.app, f.source, f.prompter, progress).started);
  f.prompter.answers = {true};
  const CreateOutcome wall = CreateMosaic(f.app, f.source, f.prompter, progress);
  ASSERT_TRUE(wall.completed);
  EXPECT_FLOAT_EQ(f.app.session.CellAspect, 1.2f);
  EXPECT_EQ(f.app.session.Result.height(), 20 * (8 + 2));  // rows of 8 + Round(8 x 0.2)
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      if (f.app.session.Layout(x, y).across > 0) {
        EXPECT_EQ(f.app.session.Layout(x, y).down, 1);
      }
  EXPECT_EQ(f.app.table.BrickSizes[4], (BrickSize{1, 2}));  // turned back after the wall
}

// A wall shows a 1 x 2 brick as one cell and a 2 x 4 as four: the parts are
// told apart by their shape, so the counts and the cost of a reopened
// project are those of the mosaic as made.
TEST(CreateMosaic, AWallReopensWithTheSamePartsAndCost) {
  CreateFixture f;
  f.app.settings.Sideways = true;
  f.prompter.answers = {true};
  Progress progress;
  ASSERT_TRUE(CreateMosaic(f.app, f.source, f.prompter, progress).completed);
  const ShapeColourMatrix<int32_t> used = f.app.table.BrickUsed;
  const float cost = f.app.session.TotalCost;
  int pairsEndOn = 0;  // "3004" (shape 4) in one cell
  for (int y = 0; y < f.app.session.Layout.Height(); ++y)
    for (int x = 0; x < f.app.session.Layout.Width(); ++x) {
      const LayoutCell& cell = f.app.session.Layout(x, y);
      if (cell.across == 1 && cell.down == 1 && cell.shape == 4) ++pairsEndOn;
    }
  EXPECT_GT(pairsEndOn, 0);
  EXPECT_FLOAT_EQ(TotalCost(f.app.session.Layout, f.app.table), cost);
  const auto reopened = SavedAndReopened(f, {true});
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->app.table.BrickUsed, used);
  EXPECT_FLOAT_EQ(reopened->app.session.TotalCost, cost);
}

// Red, blue, yellow and white DUPLO 2 x 2 bricks, and a red 2 x 4 cheaper
// per stud.
std::string DuploTable(const CreateFixture& f) {
  return f.scratch.Write(
      "duplo.xml",
      "<dataset><unity>100</unity><library>Lego</library><folder/><set>"
      "<color number=\"5\"><name>Red</name><red>180</red><green>10</green><blue>10</blue></color>"
      "<color number=\"7\"><name>Blue</name><red>0</red><green>80</green><blue>170</blue></color>"
      "<color number=\"3\"><name>Yellow</name><red>245</red><green>205</green><blue>30</blue></color>"
      "<color "
      "number=\"1\"><name>White</name><red>255</red><green>255</green><blue>255</blue></color></set><bricks>"
      "<stone ID=\"3437\"><color "
      "number=\"5\"><name>Red</name><width>2</width><height>2</height><cost>50</cost>"
      "<amount>0</amount><file>No file</file></color><color number=\"7\"><name>Blue</name><width>2</width>"
      "<height>2</height><cost>50</cost><amount>0</amount><file>No file</file></color><color number=\"3\">"
      "<name>Yellow</name><width>2</width><height>2</height><cost>50</cost><amount>0</amount><file>No "
      "file</file>"
      "</color><color number=\"1\"><name>White</name><width>2</width><height>2</height><cost>50</cost>"
      "<amount>0</amount><file>No file</file></color></stone>"
      "<stone ID=\"3011\"><color "
      "number=\"5\"><name>Red</name><width>2</width><height>4</height><cost>80</cost>"
      "<amount>0</amount><file>No file</file></color></stone></bricks></dataset>");
}

CreateHooks DuploHooks() {
  CreateHooks hooks;
  hooks.Categories = [](const std::string&) { return std::string("Duplo"); };
  return hooks;
}

TEST(CreateMosaic, DuploSetsAreMadeAtHalfSizeAndDoubledBack) {
  CreateFixture f;
  ASSERT_TRUE(OpenTable(f.app, DuploTable(f), f.prompter));
  const CreateHooks hooks = DuploHooks();
  Progress progress;
  const CreateOutcome outcome = CreateMosaic(f.app, f.source, f.prompter, progress, hooks);
  ASSERT_TRUE(outcome.completed);
  EXPECT_TRUE(f.app.session.Kind.IsDuplo);
  EXPECT_EQ(f.app.session.MosaicWidth, 30);   // 15 at half size, doubled
  EXPECT_EQ(f.app.session.MosaicHeight, 20);  // 10 at half size
  EXPECT_EQ(f.app.table.BrickSizes[0], (BrickSize{2, 2}));
  EXPECT_EQ(f.app.table.BrickSizes[1], (BrickSize{2, 4}));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const LayoutCell& cell = f.app.session.Layout(x, y);
      if (cell.across == 0) continue;
      EXPECT_EQ(x % 2, 0);
      EXPECT_EQ(y % 2, 0);
      EXPECT_EQ(cell.across % 2, 0);
    }
  EXPECT_TRUE(outcome.layoutComplete);
}

// The DUPLO path matches and fits at half size and nothing else: a wall's
// 2 x 4 is not turned into a one-stud brick, no colour limiting runs, the
// see-through part of a picture gets no brick, and the result is saved with
// the path's own quality and log line.
TEST(CreateMosaic, TheDuploPathNeitherTurnsNorLimitsButKeepsTransparency) {
  CreateFixture f;
  ASSERT_TRUE(OpenTable(f.app, DuploTable(f), f.prompter));
  const CreateHooks hooks = DuploHooks();
  Progress progress;

  f.app.settings.Sideways = true;
  f.app.settings.UseLimit = 100000;  // would exclude every pair if limiting ran
  ASSERT_TRUE(CreateMosaic(f.app, f.source, f.prompter, progress, hooks).completed);
  EXPECT_EQ(f.app.session.ColoursUsed, 4);
  bool longBrick = false;
  for (int y = 0; y < f.app.session.Layout.Height(); ++y)
    for (int x = 0; x < f.app.session.Layout.Width(); ++x)
      longBrick |= f.app.session.Layout(x, y).across == 4;
  EXPECT_TRUE(longBrick);  // the red 2 x 4 along the wall

  f.app.settings.Sideways = false;
  f.app.settings.UseLimit = 0;
  Image picture(40, 20, DisplayValue(180, 10, 10));
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) picture.at(x, y) = 0x00000000u;
  const std::string file = f.scratch.File("half.png");
  ASSERT_TRUE(SavePng(picture, file, /*withAlpha=*/true));
  f.app.session.SourceFile = f.scratch.File("no/such/folder/half.png");
  auto loaded = LoadSourcePicture(file, false);
  ASSERT_TRUE(loaded);
  f.app.session.Source = std::move(*loaded);
  f.app.session.ApplyTransparency = true;
  f.app.settings.Width = 20;
  f.app.settings.Height = 10;
  f.app.settings.AutomaticSave = true;
  ASSERT_TRUE(CreateMosaic(f.app, f.app.session.Source, f.prompter, progress, hooks).completed);
  EXPECT_EQ(f.app.session.Layout(15, 5).colour, -1);
  EXPECT_EQ(f.app.session.Layout(14, 4).colour, -1);
  EXPECT_GT(f.app.session.Layout(0, 0).across, 0);
  EXPECT_TRUE(f.app.log.Contains("Error E017"));
  EXPECT_FALSE(f.app.log.Contains("Error E036"));
}

TEST(PixelsPerStud, SmallMosaicsKeepTheirChoiceLargeOnesShrink) {
  EXPECT_EQ(PixelsPerStud(256, 256, 20), 20);
  EXPECT_EQ(PixelsPerStud(100, 50, 90), 60);
  EXPECT_EQ(PixelsPerStud(300, 200, 20), 24);
  EXPECT_EQ(PixelsPerStud(1296, 1130, 20), 6);
}

}  // namespace
}  // namespace tessellora

namespace tessellora {
namespace {

TEST(PictureIntake, LoadingSetsTheHeightUnlessRestoring) {
  CreateFixture f;
  f.app.settings.Width = 30;
  f.app.settings.Height = 8;
  ASSERT_TRUE(LoadPicture(f.app, SizeInputs{}));
  EXPECT_EQ(f.app.session.SourceWidth, 60);
  EXPECT_EQ(f.app.settings.Height, 20);  // 40 / 60 x 30
  EXPECT_TRUE(f.app.settings.AutoVerSize);
  EXPECT_EQ(f.app.session.Thumbnail.width(), 300);
  f.app.settings.Height = 9;
  f.app.session.Restoring = true;
  ASSERT_TRUE(LoadPicture(f.app, SizeInputs{}));
  EXPECT_EQ(f.app.settings.Height, 9);
  f.app.session.SourceFile = f.scratch.File("gone.png");
  const Status missing = LoadPicture(f.app, SizeInputs{});
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("does not exist"), std::string::npos);
  EXPECT_EQ(f.app.session.SourceWidth, 60);  // the current picture stays
}

TEST(PictureIntake, ResetColoursAndWalls) {
  CreateFixture f;
  f.app.table.Active.assign(8, 0);
  f.app.table.ColourKept[2] = 0;
  ResetColours(f.app);
  EXPECT_EQ(f.app.table.ActiveCount(), 7);
  // A wall's cells are taller than wide; its picture is never cropped, and
  // the crop setting is the user's, kept for when the wall is switched off.
  f.app.settings.AutoCrop = false;
  SetSidewaysMosaic(f.app, true);
  EXPECT_FLOAT_EQ(f.app.session.CellAspect, 1.2f);
  EXPECT_TRUE(f.app.settings.AutoVerSize);
  SetSidewaysMosaic(f.app, false);
  EXPECT_FLOAT_EQ(f.app.session.CellAspect, 1.0f);
  EXPECT_FALSE(f.app.settings.AutoCrop);
  SetSidewaysMosaic(f.app, true, [](const std::string&) { return std::string("Plate"); });
  EXPECT_FLOAT_EQ(f.app.session.CellAspect, 0.4f);
}

TEST(CreateMosaic, FinishingSavesResultsBesideThePicture) {
  CreateFixture f;
  f.app.settings.AutomaticSave = true;
  f.app.settings.SaveAsJPG = true;
  f.app.settings.SaveAsPNG = true;
  Progress progress;
  const CreateOutcome outcome = CreateMosaic(f.app, f.source, f.prompter, progress);
  ASSERT_TRUE(outcome.completed);
  const std::string base = f.scratch.File("bands_Result");
  EXPECT_EQ(outcome.savedFiles, (std::vector<std::string>{base + ".jpg", base + ".png"}));
  EXPECT_TRUE(FileExists(base + ".jpg"));
  EXPECT_TRUE(outcome.builderOffered);
  EXPECT_EQ(outcome.costLabel, "Est. Cost: " + std::to_string(EstimateCost(f.app.table)) + " EUR");
  // A result that cannot be saved is logged and the mosaic stands.
  f.app.session.SourceFile = f.scratch.File("no/such/folder/bands.png");
  const CreateOutcome failed = CreateMosaic(f.app, f.source, f.prompter, progress);
  EXPECT_TRUE(failed.completed);
  EXPECT_TRUE(f.app.log.Contains("Error E036"));
  EXPECT_EQ(failed.failures, std::vector<std::string>(2, "Error E036"));
}

// "Save mosaic": the filter chooses the format, the chosen name becomes the
// base of later automatic saves until another picture is the source.
TEST(CreateMosaic, SavedByHandUnderTheChosenName) {
  CreateFixture f;
  Progress progress;
  ASSERT_TRUE(CreateMosaic(f.app, f.source, f.prompter, progress).completed);
  MosaicSession& s = f.app.session;
  EXPECT_EQ(ResultBaseNameOf(s), f.scratch.File("bands_Result"));

  const Result<std::string> saved = SaveFinalMosaic(s, f.scratch.File("mine.png"), 1);  // "All"
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(*saved, f.scratch.File("mine.jpg"));
  EXPECT_EQ(test::ReadFile(*saved).rfind("\xFF\xD8", 0), 0u);  // a JPEG, whatever was typed
  EXPECT_FALSE(FileExists(f.scratch.File("mine.png")));
  EXPECT_EQ(s.SavedPicture, *saved);
  ASSERT_TRUE(SaveFinalMosaic(s, f.scratch.File("mine.jpg"), 4));
  EXPECT_TRUE(FileExists(f.scratch.File("mine.png")));
  EXPECT_FALSE(FileExists(f.scratch.File("mine.jpg.png")));

  f.app.settings.AutomaticSave = true;
  f.app.settings.SaveAsPNG = false;
  f.app.settings.SaveAsBMP = true;
  const CreateOutcome again = CreateMosaic(f.app, f.source, f.prompter, progress);
  EXPECT_EQ(again.savedFiles, std::vector<std::string>{f.scratch.File("mine.bmp")});
  EXPECT_EQ(s.SavedPicture, f.scratch.File("mine.bmp"));

  // A failed save names the file and keeps the name chosen before.
  const Result<std::string> failed = SaveFinalMosaic(s, f.scratch.File("no/such/x.bmp"), 3);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find(f.scratch.File("no/such/x.bmp")), std::string::npos) << failed.error();
  EXPECT_EQ(ResultBaseNameOf(s), f.scratch.File("mine"));
  // Another source picture saves under its own name again.
  s.SourceFile = f.scratch.File("other.png");
  EXPECT_EQ(ResultBaseNameOf(s), f.scratch.File("other_Result"));
}

}  // namespace
}  // namespace tessellora

namespace tessellora {
namespace {

TEST(CreateMosaic, SeeThroughCellsGetNoBrick) {
  CreateFixture f;
  Image picture(40, 20, DisplayValue(180, 10, 10));
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) picture.at(x, y) = 0x00000000u;  // right half transparent
  const std::string file = f.scratch.File("half.png");
  ASSERT_TRUE(SavePng(picture, file, /*withAlpha=*/true));
  f.app.session.SourceFile = file;
  f.app.settings.Width = 20;
  ASSERT_TRUE(LoadPicture(f.app, SizeInputs{}));
  EXPECT_TRUE(f.app.session.ApplyTransparency);
  Progress progress;
  const CreateOutcome outcome = CreateMosaic(f.app, f.app.session.Source, f.prompter, progress);
  ASSERT_TRUE(outcome.completed);
  EXPECT_FALSE(outcome.layoutComplete);
  EXPECT_TRUE(f.prompter.Texts("warn").empty());  // no completion warning for see-through cells
  EXPECT_EQ(f.app.session.Layout(15, 5), (LayoutCell{-1, 0, 0}));
  EXPECT_GT(f.app.session.Layout(0, 0).across, 0);
}

}  // namespace
}  // namespace tessellora
