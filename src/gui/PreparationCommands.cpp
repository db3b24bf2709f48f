#include "gui/PreparationCommands.h"

#include <QColorDialog>

#include "app/ApplicationState.h"
#include "core/Colour.h"
#include "core/Files.h"
#include "engine/SourcePreparation.h"
#include "engine/ui/PreparationPanel.h"
#include "gui/GuiPrompter.h"
#include "gui/SecondaryWindows.h"
#include "gui/WorkerThread.h"
#include "imaging/Imaging.h"

namespace tessellora::gui {

PreparationCommands::PreparationCommands(ApplicationState& app, GuiPrompter& prompter, WorkerThread& worker,
                                         SecondaryWindows& secondary, PreparationPanel& page, QWidget* window)
    : QObject(window), app_(app), prompter_(prompter), worker_(worker), secondary_(secondary), page_(page),
      window_(window) {
  connect(&page_, &PreparationPanel::adjustmentsChosen, this,
          [this](int red, int green, int blue, int contrast, int saturation) {
            MosaicSettings& s = app_.settings;
            s.RedWeight = red;
            s.GreenWeight = green;
            s.BlueWeight = blue;
            s.Contrast = contrast;
            s.Saturation = saturation;
            Changed();
          });
  connect(&page_, &PreparationPanel::filterChosen, this, [this](bool apply, int effect, int transparency) {
    MosaicSettings& s = app_.settings;
    s.ApplyFilter = apply;
    s.FilterEffect = effect;
    s.FilterTransparency = transparency;
    Changed();
  });
  connect(&page_, &PreparationPanel::filterColourClicked, this, &PreparationCommands::ChooseFilterColour);
  connect(&page_, &PreparationPanel::transparencyToggled, this, [this](bool on) {
    // Off is off, also for a picture with an alpha channel of its own.
    app_.session.ApplyTransparency = on;
    Changed();
  });
  connect(&page_, &PreparationPanel::keyChosen, this, [this](int colour, int tolerance, int feather) {
    MosaicSettings& s = app_.settings;
    s.KeyColour = colour;
    s.KeyTolerance = tolerance;
    s.KeyFeather = feather;
    Changed();
  });
  connect(&page_, &PreparationPanel::testPatchClicked, this, &PreparationCommands::MakeColourTestPatch);
}

void PreparationCommands::ChooseFilterColour() {
  if (worker_.Busy()) return;
  secondary_.HideForDialog();
  const QColor chosen = QColorDialog::getColor(
      QColor::fromRgb(PackedToDisplay(static_cast<uint32_t>(app_.settings.FilterColor))), window_);
  secondary_.ShowAfterDialog();
  if (!chosen.isValid()) return;
  app_.settings.FilterColor = static_cast<int>(PackColour(chosen.red(), chosen.green(), chosen.blue()));
  Changed();
}

void PreparationCommands::Changed() {
  app_.session.SourcePrepared = false;
  page_.Show(app_);
}

void PreparationCommands::MakeColourTestPatch() {
  if (worker_.Busy()) return;
  const Result<Image> patch = ColourTestPatch(app_.table);
  const std::string file = JoinPath(app_.session.folders.PicturesFolder, "ColourPatches.bmp");
  Status saved = patch ? EnsureDirectory(app_.session.folders.PicturesFolder) : Status(Error{patch.error()});
  if (saved) saved = SaveBmp(*patch, file);
  if (!saved) {
    // The language files have no text for this failure yet.
    app_.log.LogMessage(saved.error());
    prompter_.Warn("The colour test patch could not be made.\n" + saved.error());
    return;
  }
  emit openPictureRequested(QString::fromStdString(file));
}

}  // namespace tessellora::gui
