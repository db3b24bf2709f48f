#include "gui/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <filesystem>

#include "app/BricklinkCommands.h"
#include "app/OutputCommands.h"
#include "app/PictureIntake.h"
#include "app/ProjectCommands.h"
#include "app/Settings.h"
#include "app/ui/PreferencesPanel.h"
#include "app/ui/SizePanels.h"
#include "core/Colour.h"
#include "core/ErrorCodes.h"
#include "core/Files.h"
#include "core/Numbers.h"
#include "engine/ResampleAndMatch.h"
#include "engine/ui/ColourPanel.h"
#include "engine/ui/LimitPanel.h"
#include "engine/ui/PreparationPanel.h"
#include "gui/AboutDialog.h"
#include "gui/AddColoursCommands.h"
#include "gui/Application.h"
#include "gui/BeadsCommands.h"
#include "gui/BlueprintCommands.h"
#include "gui/BuilderCommands.h"
#include "gui/CatalogueCommands.h"
#include "gui/EditorCommands.h"
#include "gui/NewTableCommands.h"
#include "gui/PictureCommands.h"
#include "gui/PreparationCommands.h"
#include "gui/ResultPages.h"
#include "gui/SettingsColumn.h"
#include "gui/StatusIndicators.h"
#include "gui/TableToolsCommands.h"
#include "gui/TipForm.h"
#include "lang/Languages.h"
#include "lang/TextKeys.h"
#include "layout/ui/BeadsPage.h"
#include "layout/ui/MinisteckPanel.h"
#include "output/Amounts.h"
#include "output/ui/CostSummaryWindow.h"
#include "output/ui/OutputPanels.h"
#include "render/Renderer.h"
#include "render/ui/RenderPanel.h"
#include "render/ui/ResultViewer.h"
#include "tables/ui/AddColoursPanel.h"
#include "tables/ui/ColourGroupsPanel.h"
#include "tables/ui/NewTablePanel.h"
#include "tables/ui/TableToolsPanel.h"

namespace tessellora::gui {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainWindow");
  prompter_.SetWindow(this);
  prompter_.SetAroundDialog([this] { HideSecondaryWindows(); }, [this] { ShowSecondaryWindows(); });
  BuildActions();
  BuildPanels();
  BuildLayout();
  status_ = new StatusIndicators(statusBar());
  secondary_ = std::make_unique<SecondaryWindows>(this);
  ConnectSecondaryWindows();
  blueprints_ = new BlueprintCommands(app_, prompter_, worker_, *secondary_, this);
  connect(blueprints_, &BlueprintCommands::finished, this, [this](bool saved) {
    ShowState();  // the saved spreadsheet can be opened
    emit outputFinished(saved);
  });
  pictures_ = new PictureCommands(app_, prompter_, worker_, *secondary_, this);
  connect(pictures_, &PictureCommands::pictureSaved, this, &MainWindow::ShowState);
  connect(pictures_, &PictureCommands::statusMessage, this,
          [this](const QString& text) { statusBar()->showMessage(text); });
  catalogue_ = new CatalogueCommands(app_, prompter_, worker_, *secondary_, *pages_, this);
  connect(catalogue_, &CatalogueCommands::tableChanged, this, &MainWindow::ShowNewTable);
  connect(catalogue_, &CatalogueCommands::openTableRequested, this, &MainWindow::OpenColourTableCommand);
  preparationCommands_ = new PreparationCommands(app_, prompter_, worker_, *secondary_, *preparation_, this);
  connect(preparationCommands_, &PreparationCommands::openPictureRequested, this,
          [this](const QString& file) { OpenPicture(file); });
  builder_ = new BuilderCommands(app_, prompter_, worker_, *secondary_, this);
  beads_ = new BeadsCommands(app_, prompter_, *beadsPage_, *pages_);
  connect(beads_, &BeadsCommands::openTableRequested, this, &MainWindow::OpenColourTable);
  connect(beads_, &BeadsCommands::openPictureRequested, this, [this](const QString& file) {
    if (!OpenPicture(file)) app_.log.LogMessage(errors::kGooReturn);
  });
  connect(beads_, &BeadsCommands::stateChanged, this, &MainWindow::ShowState);
  editor_ = new EditorCommands(app_, prompter_, worker_, *secondary_, this);
  connect(editor_, &EditorCommands::stateChanged, this, &MainWindow::ShowState);
  connect(editor_, &EditorCommands::openTableRequested, this, &MainWindow::OpenColourTable);
  toolBar_->addAction(editor_->editBricksAction());
  tableTools_ = new TableToolsCommands(app_, prompter_, *tableToolsPanel_);
  connect(tableTools_, &TableToolsCommands::tableChanged, this, &MainWindow::ShowNewTable);
  connect(tableTools_, &TableToolsCommands::statusText, this,
          [this](const QString& text) { statusBar()->showMessage(text); });
  newTable_ = new NewTableCommands(app_, prompter_, *secondary_, *newTablePanel_, *colourGroupsPanel_, this);
  connect(newTable_, &NewTableCommands::coloursChanged, this, &MainWindow::ShowState);
  connect(newTable_, &NewTableCommands::message, this,
          [this](const QString& text) { statusBar()->showMessage(text); });
  addColours_ = new AddColoursCommands(app_, *addColoursPanel_, this);
  connect(addColours_, &AddColoursCommands::stateChanged, this, &MainWindow::ShowState);
  connect(addColours_, &AddColoursCommands::tableOpened, this, &MainWindow::ShowNewTable);
  connect(addColours_, &AddColoursCommands::statusMessage, this,
          [this](const QString& text) { statusBar()->showMessage(text); });
  connect(builder_, &BuilderCommands::mosaicChanged, this, &MainWindow::ShowBuilderEdits);
  ApplyTexts();

  connect(&worker_, &WorkerThread::busyChanged, this, &MainWindow::SetBusy);
  connect(&worker_, &WorkerThread::progressed, column_, &SettingsColumn::ShowProgress);
  app_.log.SetListener([this](const std::string& line) {
    QMetaObject::invokeMethod(
        pages_, [this, text = Q(line)] { pages_->AddLogLine(text); }, Qt::AutoConnection);
  });
}

MainWindow::~MainWindow() {
  prompter_.SetClosing();
  CancelCreate();
  worker_.Wait();
  app_.log.SetListener(nullptr);
}

// --- start-up ---------------------------------------------------------------

StartUpResult MainWindow::StartUp() {
  StartUpHooks hooks;
  hooks.dataset = WithCatalogueHooks(app_, prompter_);
  hooks.LoadSource = [this] {
    const std::string& file = app_.session.SourceFile;
    if (file.empty() || !FileExists(file)) return true;  // nothing to load is no failure
    return static_cast<bool>(LoadPicture(app_, Inputs(false)));
  };
  const StartUpResult result = RunStartUp(app_, prompter_, hooks);
  if (result.terminate) return result;

  ApplyVisualStyle(app_);
  RefreshRecentMenu();
  beads_->ShowBoards();
  addColoursPanel_->ShowPalettes(tableTools_->ListPalettes());
  ShowState();  // the languages, colours and baseplates the start-up has read

  // The first activation.
  ActivationHooks activation;
  activation.ApplyTexts = [this] {
    ApplyTexts();
    ShowState();  // labels with figures in them
    return true;
  };
  activation.Catalogue = [this] {
    if (app_.catalogue.empty()) ReadBricklinkCatalogue(app_);
    catalogue_->ShowCatalogue();
    return true;
  };
  activation.SizeChange = [this] {
    ApplyBoardSize();
    RunSizeChange(false);
    return true;
  };
  activation.WallAndGuides = [this] {
    KeepWallPossible();
    RunSizeChange(false);
    return true;
  };
  activation.StartTimers = [this] {
    status_->Start();
    return true;
  };
  const StartUpResult activated = RunFirstActivation(app_, prompter_, activation);
  print_->SetStudsPerPage(limits_.printWidth);
  ShowState();
  ShowNewPicture();
  if (activated.terminate) return activated;
  return result;
}

// --- building the window ----------------------------------------------------

void MainWindow::BuildActions() {
  using When = EnabledWhen;
  using M = MainWindow;
  static constexpr Menu kFile = Menu::File;
  static constexpr Menu kMosaic = Menu::Mosaic;
  static constexpr Menu kBlueprints = Menu::Blueprints;
  static constexpr Menu kHelp = Menu::Help;
  static constexpr ActionEntry kActions[] = {
      Command(kFile, "OpenPicture", intf::OpenPicture, "Ctrl+O", &M::OpenPictureCommand, kToolBar,
              When::Idle),
      RecentPicturesMenu("RecentPictures", intf::RecentPictures),
      Separator(kFile),
      Command(kFile, "OpenColourTable", intf::OpenColourTable, "Ctrl+T", &M::OpenColourTableCommand,
              kMenuOnly, When::Idle),
      Command(kFile, "EditColourTable", intf::EditColourTable, "", &M::EditColourTableCommand, kMenuOnly,
              When::Idle),
      Command(kFile, "BricklinkColorTable", "Bricklink color table", &M::ShowBricklinkWindowCommand,
              When::Always),
      Command(kFile, "ShowBricklinkData", "Show Bricklink data", &M::ShowBricklinkDataCommand, When::Always),
      Command(kFile, "OpenProject", intf::OpenProject, "Ctrl+Shift+O", &M::OpenProjectCommand, kToolBar,
              When::Idle),
      Command(kFile, "SaveProject", intf::SaveProject, "Ctrl+S", &M::SaveProjectCommand, kToolBar,
              When::Idle),
      Separator(kFile),
      Command(kFile, "Exit", intf::Exit, "Ctrl+Q", &M::ExitCommand, kMenuOnly, When::Always),
      Command(kMosaic, "CreateMosaic", intf::CreateMosaic, "F9", &M::CreateOrCancelCommand, kToolBar,
              When::Always),
      Separator(kMosaic),
      Command(kMosaic, "AmountCostBtn", intf::Amounts, "", &M::ShowCostSummary, kToolBar, When::MosaicReady),
      Command(kMosaic, "Builder", intf::Builder, "", &M::ShowBuilderCommand, kToolBar, When::BuilderOffered),
      Separator(kMosaic),
      Command(kMosaic, "Savemosaic1", intf::SaveMosaic, "Ctrl+Shift+S", &M::SaveMosaicCommand, kMenuOnly,
              When::MosaicReady),
      Command(kMosaic, "Showmosaic1", intf::ShowSavedMosaic, "", &M::ShowSavedMosaicCommand, kMenuOnly,
              When::PictureSaved),
      Command(kMosaic, "Printmosaic1", intf::PrintMosaic, "", &M::PrintMosaicCommand, kMenuOnly,
              When::MosaicReady),
      Command(kBlueprints, "SavePDF", intf::SavePdf, "Ctrl+P", &M::SavePdfCommand, kToolBar,
              When::MosaicReady),
      Command(kBlueprints, "SaveXLSX", intf::SaveXlsx, "Ctrl+E", &M::SaveXlsxCommand, kToolBar,
              When::SpreadsheetPossible),
      Command(kBlueprints, "OpenPDF1", intf::OpenSavedPdf, "", &M::OpenSavedPdfCommand, kMenuOnly, When::Idle),
      Command(kBlueprints, "Openxls1", intf::OpenSavedSpreadsheet, "", &M::OpenSavedSpreadsheetCommand,
              kMenuOnly, When::SpreadsheetSaved),
      Separator(kBlueprints),
      Command(kBlueprints, "ExpBrickBtn", "Export Bricklink wanted list", &M::ExportWantedListCommand,
              When::MosaicReady),
      Command(kHelp, "MainHelp", intf::HelpOnMainWindow, "F1", &M::HelpCommand, kMenuOnly, When::Always),
      Command(kHelp, "About", intf::AboutTessellora, "", &M::AboutCommand, kMenuOnly, When::Always),
  };
  auto menuOf = [this](Menu menu) {
    for (auto& [which, qmenu] : menus_)
      if (which == menu) return qmenu;
    QMenu* created = menuBar()->addMenu(QString());
    menus_.emplace_back(menu, created);
    return created;
  };
  fileMenu_ = menuOf(Menu::File);
  toolBar_ = addToolBar(QString());
  toolBar_->setObjectName("ToolBar");
  toolBar_->setMovable(false);
  toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const ActionEntry& entry : kActions) {
    QMenu* menu = menuOf(entry.menu);
    switch (entry.row) {
      case Row::Separator:
        menu->addSeparator();
        break;
      case Row::RecentPicturesMenu:
        recentMenu_ = menu->addMenu(QString());
        recentMenu_->setObjectName(entry.id);
        actions_.emplace_back(&entry, recentMenu_->menuAction());
        break;
      case Row::Command: {
        auto* action = new QAction(this);
        action->setObjectName(entry.id);
        if (*entry.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        connect(action, &QAction::triggered, this, entry.handler);
        menu->addAction(action);
        if (entry.onToolBar) toolBar_->addAction(action);
        actions_.emplace_back(&entry, action);
        break;
      }
    }
  }
}

template <typename Panel>
Panel* MainWindow::AddPanel(Panel* panel) {
  panels_.push_back(panel);
  connect(panel, &PanelGroup::helpRequested, this, [this, panel] { ShowGroupHelp(*panel); });
  return panel;
}

void MainWindow::BuildPanels() {
  // The panels of the settings column, top to bottom. A panel is added here
  // with the intents the window applies for it.
  source_ = AddPanel(new SourcePanel);
  connect(source_, &SourcePanel::selectionDrawn, this, &MainWindow::ApplySelection);

  sizes_ = AddPanel(new SizePanel);
  connect(sizes_, &SizePanel::sizeEdited, this, &MainWindow::ApplySizeFields);
  connect(sizes_, &SizePanel::automaticCropToggled, this, [this](bool on) {
    app_.settings.AutoCrop = on;
    ShowState();
  });
  connect(sizes_, &SizePanel::rotateToggled, this, &MainWindow::ApplyRotation);
  connect(sizes_, &SizePanel::wallToggled, this, &MainWindow::ApplyWall);
  connect(sizes_, &SizePanel::baseplateChosen, this, &MainWindow::ApplyBaseplate);

  colours_ = AddPanel(new ColourPanel);
  connect(colours_, &ColourPanel::resizeMethodChosen, this,
          [this](int method) { app_.settings.ResizeMethod = method; });
  connect(colours_, &ColourPanel::colourModeChosen, this, [this](int mode) {
    app_.settings.ColourMode = mode;
    ShowState();  // the dither mix belongs to one mode
  });
  connect(colours_, &ColourPanel::ditherMixChosen, this,
          [this](int percent) { app_.settings.DitherMix = percent; });
  connect(colours_, &ColourPanel::hueToggled, this, [this](bool on) { app_.settings.UseHue = on; });
  connect(colours_, &ColourPanel::metricChosen, this, [this](int metric) {
    app_.settings.Metric = static_cast<ColourMetric>(metric);
    ShowState();  // the hue term belongs to the RGB distance
  });
  connect(colours_, &ColourPanel::cartoonToggled, this, [this](bool on) {
    app_.settings.UseCartoon = on;
    ShowState();
  });
  connect(colours_, &ColourPanel::cartoonColoursChosen, this,
          [this](int colours) { app_.settings.CartoonColours = colours; });
  connect(colours_, &ColourPanel::colourSwitched, this, [this](int index, bool active) {
    // In the Goo editor's draw mode a colour clicked becomes the pen, ticked.
    if (beads_->TakePenColour(index)) active = true;
    if (static_cast<size_t>(index) < app_.table.Active.size())
      app_.table.Active[static_cast<size_t>(index)] = active ? 1 : 0;
    ShowState();  // whether any colour is left to tick again
  });
  connect(colours_, &ColourPanel::resetColoursClicked, this, [this] {
    if (IsCreating()) return;
    ResetColours(app_);
    statusBar()->clearMessage();  // the colours it counted are back
    ShowState();
  });
  connect(colours_, &ColourPanel::amountsClicked, this, &MainWindow::ShowCostSummary);

  tableToolsPanel_ = AddPanel(new TableToolsPanel);  // its intents go through TableToolsCommands
  // Their intents go through NewTableCommands.
  newTablePanel_ = AddPanel(new NewTablePanel);
  colourGroupsPanel_ = AddPanel(new ColourGroupsPanel);
  addColoursPanel_ = AddPanel(new AddColoursPanel);  // its intents go through AddColoursCommands

  limiting_ = AddPanel(new LimitPanel);
  connect(limiting_, &LimitPanel::limitToggled, this, [this](bool on) {
    app_.settings.SetLimit = on;
    ShowState();
  });
  connect(limiting_, &LimitPanel::limitChosen, this,
          [this](int colours) { app_.settings.MaxColours = colours; });
  connect(limiting_, &LimitPanel::iterateToggled, this, [this](bool on) {
    app_.settings.Iterate = on;
    ShowState();
  });
  connect(limiting_, &LimitPanel::speedChosen, this,
          [this](int speed) { app_.settings.IterationSpeed = speed; });
  // The minimum amount in pieces and as a percentage of the mosaic's studs:
  // the one edited sets the other (shown under signal blockers, so the other
  // field does not answer back).
  connect(limiting_, &LimitPanel::minimumEdited, this, [this](int pieces) {
    app_.settings.UseLimit = pieces;
    app_.settings.LimitPercent =
        PercentFromMinimum(pieces, app_.session.MosaicWidth, app_.session.MosaicHeight);
    ShowState();
  });
  connect(limiting_, &LimitPanel::percentEdited, this, [this](double percent) {
    app_.settings.LimitPercent = percent;
    app_.settings.UseLimit = MinimumFromPercent(percent, app_.session.MosaicWidth, app_.session.MosaicHeight);
    ShowState();
  });

  rendering_ = AddPanel(new RenderPanel);
  connect(rendering_, &RenderPanel::show3DToggled, this, [this](bool on) { app_.settings.Show3D = on; });
  connect(rendering_, &RenderPanel::displayChosen, this,
          [this](StudDisplay display) { app_.settings.Display = display; });
  // The light and dark edges of every colour follow the two depths.
  const auto computeShades = [this] {
    ComputeColourShades(app_.table, Round(app_.settings.BrickDepth), Round(app_.settings.ShadeDepth));
  };
  connect(rendering_, &RenderPanel::depthChosen, this, [this, computeShades](int intensity) {
    app_.settings.BrickDepth = intensity;
    computeShades();
  });
  connect(rendering_, &RenderPanel::shadeDepthChosen, this, [this, computeShades](int depth) {
    app_.settings.ShadeDepth = depth;
    computeShades();
  });

  // Shown while a Ministeck table is loaded; its choices are read when a
  // layout starts.
  auto* ministeck = AddPanel(new MinisteckPanel);
  MosaicSettings& s = app_.settings;
  connect(ministeck, &MinisteckPanel::minimiseToggled, this, [&s](bool on) { s.Use1x1 = on; });
  connect(ministeck, &MinisteckPanel::optimiseToggled, this, [&s](bool on) { s.OptimizeMini = on; });
  connect(ministeck, &MinisteckPanel::lShapesToggled, this, [&s](bool on) { s.UseLShape = on; });
  connect(ministeck, &MinisteckPanel::setPriceEdited, this,
          [&s](const std::string& text) { s.SetPrice = text; });
  connect(ministeck, &MinisteckPanel::stripPriceEdited, this,
          [&s](const std::string& text) { s.StripPrice = text; });
  connect(ministeck, &MinisteckPanel::seedChosen, this, [&s](uint64_t seed) { s.MinisteckSeed = seed; });
  // Its intents are applied by the beads commands.
  beadsPage_ = AddPanel(new BeadsPage);

  print_ = AddPanel(new PrintSpecialPanel);
  connect(print_, &PrintSpecialPanel::savePdfClicked, this, &MainWindow::SavePdfCommand);
  connect(print_, &PrintSpecialPanel::switchesChanged, this, [this](bool largeFont, bool coloursOnNewPage) {
    app_.preferences.PDFLargeFont = largeFont;
    app_.preferences.PDFExtraPage = coloursOnNewPage;
  });

  saveOptions_ = AddPanel(new SaveOptionsPanel);
  connect(saveOptions_, &SaveOptionsPanel::labelChanged, this, [this](XlsxLabel label) {
    app_.preferences.UseSequence = label == XlsxLabel::Sequence;
    app_.preferences.UseCode = label == XlsxLabel::Code;
    app_.preferences.UseName = label == XlsxLabel::Name;
  });
  connect(saveOptions_, &SaveOptionsPanel::lineColourClicked, this, &MainWindow::ChooseLineColour);
  connect(saveOptions_, &SaveOptionsPanel::defaultColourClicked, this, &MainWindow::ResetLineColour);

  preferences_ = AddPanel(new PreferencesPanel);
  connect(preferences_, &PreferencesPanel::languageChosen, this, &MainWindow::ChangeLanguage);
  connect(preferences_, &PreferencesPanel::saveAtExitToggled, this, [this](bool on) { saveAtExit_ = on; });
  connect(preferences_, &PreferencesPanel::currencyEdited, this, &MainWindow::ApplyCurrency);
  connect(preferences_, &PreferencesPanel::guidelinesToggled, this, [this](bool on) {
    app_.preferences.ShowGuides = on;
    costWindow()->SetGuidelines(on);
  });
}

void MainWindow::BuildLayout() {
  column_ = new SettingsColumn(panels_);
  connect(column_, &SettingsColumn::createClicked, this, &MainWindow::CreateOrCancelCommand);
  pages_ = new ResultPages;  // the result viewer and the logbook
  BuildPreparationPage();

  auto* splitter = new QSplitter;
  splitter->addWidget(column_);
  splitter->addWidget(pages_);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({380, 820});
  setCentralWidget(splitter);
  resize(1280, 860);
}

void MainWindow::BuildPreparationPage() {
  // A page, not a panel of the column: its previews want the room.
  preparation_ = AddPanel(new PreparationPanel);
  pages_->addTab(preparation_, QString());
}

void MainWindow::ConnectSecondaryWindows() {
  CostSummaryWindow* costs = costWindow();
  connect(costs, &CostSummaryWindow::logMessage, this,
          [this](const QString& line) { app_.log.LogMessage(line.toStdString()); });
  connect(costs, &CostSummaryWindow::helpRequested, this, [this, costs](int key, const QString& topic) {
    const LanguageTexts& t = app_.texts;
    tipForm()->ShowInformation(Q(t.Iact(iact::InformationOn)) + " " + topic, Q(t.Info(key)), costs, this);
  });
}

// --- texts and the state ----------------------------------------------------

void MainWindow::ApplyTexts() {
  const LanguageTexts& t = app_.texts;
  auto text = [&](int key) { return Q(t.Intf(key)); };
  static constexpr std::pair<Menu, int> kMenuTitles[] = {{Menu::File, intf::FileMenu},
                                                         {Menu::Mosaic, intf::MosaicMenu},
                                                         {Menu::Blueprints, intf::BlueprintsMenu},
                                                         {Menu::Help, intf::HelpMenu}};
  for (auto& [menu, qmenu] : menus_)
    for (const auto& [which, key] : kMenuTitles)
      if (which == menu) qmenu->setTitle(text(key));
  RefreshTitle();
  for (auto& [entry, action] : actions_)
    action->setText(entry->text ? QString::fromUtf8(entry->text) : text(entry->textKey));
  toolBar_->setWindowTitle(text(intf::ToolBar));
  for (PanelGroup* panel : panels_) panel->ApplyTexts(t);

  column_->ApplyTexts(t, IsCreating());
  pages_->ApplyTexts(t);
  pages_->setTabText(pages_->indexOf(preparation_), preparation_->title());
  if (beads_ != nullptr) beads_->ApplyTexts();
  if (editor_ != nullptr) editor_->ApplyTexts();
  if (newTable_ != nullptr) newTable_->ApplyTexts();
  secondary_->ApplyTexts(t);
}

void MainWindow::ShowState() {
  for (PanelGroup* panel : panels_) panel->Show(app_);
  RefreshActions();
  RefreshTitle();
}

void MainWindow::RefreshTitle() {
  const std::string& shown = !projectFile_.empty() ? projectFile_ : app_.session.SourceFile;
  setWindowTitle(shown.empty() ? QStringLiteral("Tessellora")
                               : QStringLiteral("Tessellora - ") + Q(FileNameOf(shown)));
}

void MainWindow::ShowFailure(int iactKey, const std::string& reason) {
  app_.log.LogMessage(reason);
  prompter_.Warn(app_.texts.Iact(iactKey) + "\n" + reason);
}

bool MainWindow::Enabled(EnabledWhen when) const {
  if (when == EnabledWhen::Always) return true;
  if (IsCreating()) return false;
  switch (when) {
    case EnabledWhen::MosaicReady:
      return tessellora::MosaicReady(app_);
    case EnabledWhen::SpreadsheetSaved:
      return blueprints_->SpreadsheetSaved();
    case EnabledWhen::PictureSaved:
      return pictures_->PictureSaved();
    case EnabledWhen::RecentPictures:
      return !app_.recent.MenuEntries.empty();
    case EnabledWhen::BuilderOffered:
      // The outcome says whether the layers stay within the budget; a
      // pegboard mosaic never offers the Builder.
      return tessellora::MosaicReady(app_) && outcome_.builderOffered && !InPegboardMode(app_);
    case EnabledWhen::SpreadsheetPossible:
      return tessellora::MosaicReady(app_) && !InPegboardMode(app_);
    default:
      return true;
  }
}

void MainWindow::RefreshActions() {
  for (auto& [entry, action] : actions_) {
    const bool enabled = Enabled(entry->enabledWhen);
    if (entry->row == Row::RecentPicturesMenu)
      recentMenu_->setEnabled(enabled);
    else
      action->setEnabled(enabled);
  }
}

void MainWindow::RefreshRecentMenu() {
  recentMenu_->clear();
  const RecentFiles& recent = app_.recent;
  for (int i = 0; i < static_cast<int>(recent.MenuEntries.size()); ++i) {
    QAction* entry = recentMenu_->addAction(Q(recent.MenuEntries[static_cast<size_t>(i)]));
    entry->setCheckable(true);
    entry->setChecked(recent.RecentIndex == i + 1);
    connect(entry, &QAction::triggered, this, [this, i] { OpenRecentPicture(i + 1); });
  }
}

// --- language and help ------------------------------------------------------

void MainWindow::RefreshLanguageList() {
  MosaicSession& s = app_.session;
  app_.languages = ListLanguages(s.folders.LanguageFolder, s.LanguageName, app_.log);
  ShowState();
}

void MainWindow::ChangeLanguage(const QString& name) {
  if (name.isEmpty()) return;
  MosaicSession& s = app_.session;
  s.LanguageName = name.toStdString();
  if (const Status read = ReadLanguage(s.folders.LanguageFolder, s.LanguageName, app_.texts); !read)
    app_.log.LogMessage(read.error());
  ApplyTexts();
  RunSizeChange(false);  // shows the state: the size labels and the baseplates' names are texts too
  if (tipForm()->isVisible()) tipForm()->hide();
  centralWidget()->updateGeometry();
}

void MainWindow::ShowGroupHelp(const PanelGroup& group) {
  const LanguageTexts& t = app_.texts;
  const QString caption = Q(t.Iact(iact::InformationOn)) + " " + group.title().trimmed();
  tipForm()->ShowInformation(caption, Q(t.Info(group.helpKey())), &group, this);
}

// --- the panels' intents ----------------------------------------------------

void MainWindow::ShowNewPicture() {
  source_->ShowNewPicture(app_);
  preparation_->ShowNewPicture(app_);
}

SizeInputs MainWindow::Inputs(bool widthChanged) const {
  SizeInputs inputs;
  inputs.widthChanged = widthChanged;
  inputs.metric = app_.preferences.Metric;
  inputs.limits = limits_;
  return inputs;
}

void MainWindow::ApplySizeFields(const SizeFields& fields, bool widthChanged) {
  if (IsCreating()) return;
  MosaicSettings& s = app_.settings;
  s.Width = fields.width;
  s.Height = fields.height;
  s.SizeMultiplier = fields.pixelsPerStud;
  s.AutoVerSize = fields.automaticHeight;
  RunSizeChange(widthChanged);
}

void MainWindow::ApplyRotation(bool on) {
  app_.settings.Rotate = on;
  if (!app_.session.SourceFile.empty()) {
    if (const Status loaded = LoadPicture(app_, Inputs(false)); !loaded) app_.log.LogMessage(loaded.error());
  }
  RunSizeChange(false);
  ShowNewPicture();
}

void MainWindow::ApplyWall(bool on) {
  if (IsCreating()) return;
  SetSidewaysMosaic(app_, on);
  // The automatic height follows the wall's cell proportions.
  RunSizeChange(true);
}

void MainWindow::ApplyBaseplate(int index, bool apply) {
  if (IsCreating()) return;
  app_.settings.BasePlate = index;
  app_.settings.ApplyPlateSize = apply;
  ApplyBoardSize();
  RunSizeChange(true);
  // The blueprint's pages follow the baseplates.
  print_->SetStudsPerPage(limits_.printWidth);
}

void MainWindow::ApplySelection(int x1, int y1, int x2, int y2) {
  if (IsCreating()) return;
  SaveSelection(app_.session.Selection, x1, y1, x2, y2, app_.session.MosaicWidth, app_.session.MosaicHeight);
  ShowState();
}

void MainWindow::ApplyCurrency(int index, const QString& entry, const QString& unit) {
  bool tableChanged = false;
  int unity = app_.table.Unity;
  SelectCurrency(entry.toStdString(), unit.toStdString(), app_.session.CurrencyCode, unity, tableChanged,
                 prompter_, app_.texts);
  app_.table.Unity = unity;
  app_.preferences.Currency = index;
  app_.preferences.Unity = std::to_string(unity);
  ShowState();  // the price unit as it was taken
  if (app_.session.MosaicDone) colours_->ShowEstimatedCost(Q(EstimatedCostLabelOf(app_)));
}

void MainWindow::ChooseLineColour() {
  HideSecondaryWindows();
  const QColor chosen = QColorDialog::getColor(QColor::fromRgb(XlsxOptionsOf(app_).LineColour | 0xFF000000u),
                                               this, Q(app_.texts.Intf(intf::ExcelLineColour)));
  ShowSecondaryWindows();
  if (!chosen.isValid()) return;
  app_.preferences.ExcelEdges = static_cast<int>(PackColour(chosen.red(), chosen.green(), chosen.blue()));
  ShowState();
}

void MainWindow::ResetLineColour() {
  if (!prompter_.Ask(app_.texts.Iact(iact::ResetLineColour))) return;
  app_.preferences.ExcelEdges = kExcelEdgeColour;
  ShowState();
}

void MainWindow::ApplyBoardSize() {
  limits_ = SetBoardSize(app_.settings, BoardGroupOf(app_.table), app_.settings.BasePlate,
                         app_.settings.ApplyPlateSize);
}

void MainWindow::KeepWallPossible() {
  // Walls are built of LEGO bricks; beads and Ministeck lie flat.
  if (!IsBrickTable(app_.table) && app_.settings.Sideways) SetSidewaysMosaic(app_, false);
}

void MainWindow::RunSizeChange(bool widthChanged) {
  const double height = app_.settings.Height;
  sizeState_ = SizeChange(app_.settings, app_.session, app_.table, Inputs(widthChanged), app_.texts);
  // The automatic height changed the height field: that is a size change of
  // its own (the crop's proportions follow it).
  if (app_.settings.Height != height)
    sizeState_ = SizeChange(app_.settings, app_.session, app_.table, Inputs(false), app_.texts);
  sizes_->ShowSizes(limits_, sizeState_);
  source_->SetCropAspect(sizeState_.cropAspect);
  ShowState();
}

// --- file commands ----------------------------------------------------------

bool MainWindow::OpenPicture(const QString& file) {
  if (IsCreating()) return false;
  // A picture that cannot be loaded leaves the current one, and the recent
  // list, as they were.
  const std::string previous = app_.session.SourceFile;
  app_.session.SourceFile = file.toStdString();
  ResetColours(app_);
  const Status loaded = LoadPicture(app_, Inputs(false));
  if (loaded) {
    AddRecent(app_, app_.session.SourceFile);
    projectFile_.clear();
  } else {
    app_.session.SourceFile = previous;
    ShowFailure(iact::PictureNotOpened, loaded.error());
  }
  RefreshRecentMenu();
  RunSizeChange(false);
  if (loaded) ShowNewPicture();
  return static_cast<bool>(loaded);
}

bool MainWindow::OpenRecentPicture(int index) {
  if (IsCreating() || index < 1 || index > app_.recent.RecentCount) return false;
  app_.session.SourceFile = app_.recent.Slots[static_cast<size_t>(index)];
  PromoteRecent(app_, index);
  ResetColours(app_);
  const Status loaded = LoadPicture(app_, Inputs(false));
  if (loaded) {
    projectFile_.clear();
  } else {
    ShowFailure(iact::PictureNotOpened, loaded.error());
  }
  RefreshRecentMenu();
  RunSizeChange(false);
  if (loaded) ShowNewPicture();
  return static_cast<bool>(loaded);
}

bool MainWindow::OpenColourTable(const QString& file) {
  if (IsCreating()) return false;
  const Status opened = OpenTable(app_, file.toStdString(), prompter_, WithCatalogueHooks(app_, prompter_));
  if (!opened) app_.log.LogMessage(opened.error());
  ShowNewTable();
  return static_cast<bool>(opened);
}

void MainWindow::ShowNewTable() {
  // The Builder's layers and indices belong to the table it was built with.
  builder_->Recreate();
  editor_->TableReplaced();
  KeepWallPossible();
  ApplyBoardSize();
  RunSizeChange(false);
}

bool MainWindow::OpenProjectFile(const QString& file) {
  if (IsCreating()) return false;
  const std::string path = file.toStdString();
  projectFile_ = path;
  builder_->Recreate();  // the Builder starts over with the project's mosaic
  RunOnWorker([this, path, hooks = CatalogueCreateHooks()] {
    return OpenProject(app_, path, prompter_, worker_.progress(), hooks);
  });
  editor_->TableReplaced();  // the project brings a table of its own
  return true;
}

QString MainWindow::AskOpenFile(int titleKey, const std::string& folder, int filterKey,
                                const char* patterns) {
  HideSecondaryWindows();
  const QString file = QFileDialog::getOpenFileName(
      this, Q(app_.texts.Intf(titleKey)), Q(folder),
      Q(app_.texts.Intf(filterKey)) + " (" + QString::fromLatin1(patterns) + ")");
  ShowSecondaryWindows();
  return file;
}

void MainWindow::OpenPictureCommand() {
  if (IsCreating()) return;
  const QString file = AskOpenFile(intf::OpenPictureTitle, app_.session.folders.SourceFolder, intf::Pictures,
                                   "*.png *.jpg *.jpeg *.bmp");
  if (!file.isEmpty()) OpenPicture(file);
}

void MainWindow::OpenColourTableCommand() {
  if (IsCreating()) return;
  const QString file =
      AskOpenFile(intf::OpenColourTable, app_.session.folders.ColourTableFolder, intf::ColourTables, "*.xml");
  if (!file.isEmpty()) OpenColourTable(file);
}

void MainWindow::EditColourTableCommand() {
  if (!IsCreating()) editor_->Open();
}

void MainWindow::OpenProjectCommand() {
  if (IsCreating()) return;
  const QString file =
      AskOpenFile(intf::OpenProject, app_.session.folders.ProjectFolder, intf::Projects, "*.xml");
  if (!file.isEmpty()) OpenProjectFile(file);
}

void MainWindow::SaveProjectCommand() {
  if (IsCreating()) return;
  const Result<std::string> saved = SaveProject(app_, prompter_);
  if (!saved) {
    ShowFailure(iact::ProjectNotSaved, saved.error());
  } else if (!saved->empty()) {
    projectFile_ = *saved;
    RefreshTitle();
    statusBar()->showMessage(Q(app_.texts.Iact(iact::ProjectSaved) + ": " + *saved), 5000);
  }
}

void MainWindow::HelpCommand() {
  const LanguageTexts& t = app_.texts;
  tipForm()->ShowInformation(Q(t.Iact(iact::InformationOn) + " " + t.Iact(iact::MainInterface)),
                             Q(t.Info(info::MainHelp)), this, this);
}

void MainWindow::AboutCommand() {
  ShowAbout(this, app_.texts);
}

void MainWindow::ShowBricklinkWindowCommand() {
  catalogue_->ShowBricklinkWindow();
}

void MainWindow::ShowBricklinkDataCommand() {
  catalogue_->ShowCatalogueData();
}

void MainWindow::ExportWantedListCommand() {
  catalogue_->ExportWantedList();
}

void MainWindow::ExitCommand() {
  // Exit always keeps the settings, whatever the save-at-exit switch says.
  SaveSettings(app_);
  close();
}

// --- creating the mosaic ----------------------------------------------------

bool MainWindow::StartCreate() {
  if (IsCreating() || app_.session.Source.picture.empty()) return false;
  CreateHooks hooks = CatalogueCreateHooks();
  hooks.TableRead = WithCatalogueHooks(app_, prompter_);  // a table of added colours opened
  hooks.ShowColoursUsed = [this](int used) {
    QMetaObject::invokeMethod(
        this, [this, used] { colours_->ShowColoursUsed(app_.texts, used); }, Qt::QueuedConnection);
  };
  // A new mosaic recreates the Builder: not built, its history empty.
  builder_->Recreate();
  RunOnWorker([this, hooks] {
    return CreateMosaic(app_, app_.session.Source, prompter_, worker_.progress(), hooks);
  });
  return true;
}

CreateHooks MainWindow::CatalogueCreateHooks() const {
  CreateHooks hooks;
  // DUPLO tables are told apart by the catalogue's categories of their parts.
  hooks.Categories = CategoryLookup(app_.catalogue);
  hooks.BuilderMax = app_.preferences.BuilderMax;
  return hooks;
}

void MainWindow::CancelCreate() {
  worker_.Cancel();
}

void MainWindow::CreateOrCancelCommand() {
  if (IsCreating()) {
    CancelCreate();
  } else if (app_.session.Source.picture.empty()) {
    prompter_.Inform(app_.texts.Iact(iact::OpenPictureFirst));
  } else {
    StartCreate();
  }
}

void MainWindow::RunOnWorker(std::function<CreateOutcome()> work) {
  worker_.Run([this, work = std::move(work)] { outcome_ = work(); }, [this] { FinishCreate(); });
}

void MainWindow::FinishCreate() {
  // A cancelled result makes no outputs: the viewer takes its picture over.
  const bool cancelled = outcome_.started && !outcome_.completed;
  if (cancelled)
    pages_->ShowCancelledResult(app_, std::move(app_.session.Result));
  else
    pages_->ShowResult(app_);
  ApplyBoardSize();
  KeepWallPossible();
  RunSizeChange(false);
  ShowNewPicture();  // an opened project may bring its own picture
  colours_->ShowEstimatedCost(Q(outcome_.costLabel));
  // "Add colours on the fly" wrote a table instead of a mosaic.
  if (addColours_->Finished(outcome_)) {
    if (!outcome_.refusal.empty()) prompter_.Warn(outcome_.refusal);
    emit creationFinished(false);
    return;
  }
  // The status line keeps what the user must know of this result until the
  // next command: a cancel, studs without a brick, or colours switched off.
  if (!outcome_.refusal.empty()) prompter_.Warn(outcome_.refusal);
  if (cancelled)
    statusBar()->showMessage(Q(app_.texts.Iact(iact::MosaicCancelled)));
  else if (outcome_.completed && !outcome_.layoutComplete)
    statusBar()->showMessage(Q(app_.texts.Iact(iact::MosaicIncomplete)));
  else if (outcome_.coloursSwitchedOff > 0)
    statusBar()->showMessage(ColoursSwitchedOffMessage(app_.texts, outcome_.coloursSwitchedOff));
  else
    statusBar()->clearMessage();
  emit creationFinished(outcome_.completed);
}

void MainWindow::SetBusy(bool busy) {
  column_->SetBusy(busy, app_.texts);
  // The button cancels what runs, and says so for work other than a mosaic.
  if (busy && !worker_.Task().isEmpty())
    column_->createButton()->setText(Q(app_.texts.Intf(intf::Cancel)) + ": " + worker_.Task());
  pages_->SetBusy(busy);
  preparation_->setEnabled(!busy);  // the creation reads its settings
  ShowState();                      // the actions follow the worker
}

// --- outputs ----------------------------------------------------------------

void MainWindow::ShowCostSummary() {
  if (IsCreating() || !app_.session.MosaicDone) return;
  costWindow()->ShowSummary(app_.table, app_.texts, app_.session.CurrencyCode, app_.table.Unity,
                            app_.preferences.ShowGuides, centralWidget()->size());
}

bool MainWindow::ShowBuilder() {
  return builder_->ShowBuilder();
}

void MainWindow::ShowBuilderCommand() {
  ShowBuilder();
}

void MainWindow::ShowBuilderEdits() {
  ResultViewer* viewer = resultViewer();
  const int zoom = viewer->zoom();
  pages_->ShowResult(app_);
  viewer->ZoomTo(zoom);
  {
    const QSignalBlocker block(viewer->zoomBar());
    viewer->zoomBar()->setValue(zoom);
  }
  ShowState();  // the colour the edit ticked
  colours_->ShowEstimatedCost(Q(EstimatedCostLabelOf(app_)));
}

void MainWindow::SavePdfCommand() {
  blueprints_->AskAndSavePdf(print_->Options());
}

void MainWindow::SavePdfTo(const QString& file, PdfOptions options) {
  blueprints_->SavePdfTo(file, std::move(options));
}

void MainWindow::SaveXlsxCommand() {
  blueprints_->AskAndSaveXlsx();
}

void MainWindow::SaveXlsxTo(const QString& file) {
  blueprints_->SaveXlsxTo(file);
}

void MainWindow::OpenSavedSpreadsheetCommand() {
  blueprints_->OpenSavedSpreadsheet();
}

void MainWindow::SaveMosaicCommand() {
  pictures_->AskAndSaveMosaic();
}

void MainWindow::ShowSavedMosaicCommand() {
  pictures_->ShowSavedMosaic();
}

void MainWindow::OpenSavedPdfCommand() {
  pictures_->OpenSavedPdf(blueprints_->LastPdf());
}

void MainWindow::PrintMosaicCommand() {
  pictures_->PrintMosaic();
}

// --- closing ----------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
  if (IsCreating()) {
    prompter_.SetClosing();
    CancelCreate();
    worker_.Wait();
  }
  HideSecondaryWindows();
  status_->Stop();
  if (saveAtExit_) SaveSettings(app_);
  std::error_code ignored;
  std::filesystem::remove(JoinPath(app_.session.folders.TempFolder, "Custom.pbx"), ignored);
  event->accept();
}

}  // namespace tessellora::gui
