// The Builder in a started main window with a small mosaic of the sample
// picture: its layers (one per ticked colour, each shown or hidden by its
// check box), the position labels, selecting a brick and picking its new
// colour in the picker, Apply and Undo (one brick, and every like brick with
// "All") written into the layout, the cost and the main window's result
// picture, the layers saved as a Photoshop file, and when the "Builder"
// button can be used.
//
// A Ministeck mosaic made by hand: an L-shape selected from one of its
// cells, recoloured whole and taken back.
//
// With TESSELLORA_LOOK_DIR set, the window is also saved as PNG pictures
// there for a look (the edit panel with the plane and with the grid).

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "../builder/MinisteckMosaic.h"
#include "app/ui/SizePanels.h"
#include "builder/BuilderModel.h"
#include "builder/ui/BuilderEditPanel.h"
#include "builder/ui/BuilderWindow.h"
#include "core/Numbers.h"
#include "gui/BuilderCommands.h"
#include "gui/MainWindow.h"
#include "render/ui/ResultViewer.h"

using tessellora::BrickEdit;
using tessellora::BuilderModel;
using tessellora::BuilderWindow;
using tessellora::LayoutGrid;
using tessellora::gui::MainWindow;

namespace {

constexpr int kGenerousWait = 180000;  // ms; a slow machine still finishes

void SaveLook(QWidget* window, const char* name) {
  const QByteArray dir = qgetenv("TESSELLORA_LOOK_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(dir));
  QVERIFY(window->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name)));
}

// The middle of a cell in the viewer, where a click selects it.
QPoint CellCentre(const BuilderWindow& builder, int x, int y) {
  const tessellora::BuilderLayers& layers = builder.model()->Layers();
  const double z = builder.zoom() / 100.0;
  return QPoint(static_cast<int>((x + 0.5) * tessellora::Round(layers.studPixels * z)),
                static_cast<int>((y + 0.5) * tessellora::Round(layers.rowPixels * z)));
}

// The middle of a cell in the Builder's own pictures.
QPoint PicturePoint(const BuilderWindow& builder, int x, int y) {
  const tessellora::BuilderLayers& layers = builder.model()->Layers();
  return QPoint(x * layers.studPixels + layers.studPixels / 2, y * layers.rowPixels + layers.rowPixels / 2);
}

// A colour other than the brick's that the picker lets the user take.
int OtherPickableColour(const BuilderModel& model) {
  const int colours = model.Target().table.ColourCount;
  for (int c = 0; c < colours; ++c)
    if (c != model.Edit().OldCol && model.CanPick(c)) return c;
  return -1;
}

// The mouse over a point of a widget (the offscreen platform delivers no
// moves of QTest::mouseMove without a button).
void Hover(QWidget* widget, QPoint at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

bool Near(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace

class BuilderWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void layersFollowTheTickedColoursAndTheirBoxes();
  void applyAndUndoChangeTheMosaicAndTheMainPicture();
  void allRecoloursEveryLikeBrickAndOneUndoRevertsThem();
  void layersAreSavedAsAPhotoshopFile();
  void builderButtonAndANewMosaic();
  void ministeckLShapeIsSelectedAppliedAndUndoneWhole();

 private:
  // A started window with a mosaic of the sample picture, 16 studs wide.
  std::unique_ptr<MainWindow> WindowWithMosaic();
  // The Builder opened with the button, its layers built.
  static BuilderWindow* OpenBuilder(MainWindow& window);

  std::unique_ptr<QTemporaryDir> home_;
  QString picture_;
};

void BuilderWindowTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("TESSELLORA_HOME", home_->path().toLocal8Bit());
  // A copy: the automatic save writes beside the picture.
  picture_ = home_->filePath("chelsea.png");
  QVERIFY(QFile::copy(QStringLiteral(TESSELLORA_SAMPLE_PICTURE), picture_));
}

void BuilderWindowTest::cleanup() {
  home_.reset();
  qunsetenv("TESSELLORA_HOME");
}

std::unique_ptr<MainWindow> BuilderWindowTest::WindowWithMosaic() {
  auto window = std::make_unique<MainWindow>();
  window->prompter().SetUnattended(true);
  if (!window->StartUp().ok() || !window->OpenPicture(picture_)) return nullptr;
  window->show();
  window->sizePanel()->widthSpin()->setValue(16);
  if (!window->StartCreate()) return nullptr;
  if (!QTest::qWaitFor([&] { return !window->IsCreating(); }, kGenerousWait)) return nullptr;
  if (!window->lastOutcome().completed) return nullptr;
  return window;
}

BuilderWindow* BuilderWindowTest::OpenBuilder(MainWindow& window) {
  auto* action = window.findChild<QAction*>("Builder");
  if (!action || !action->isEnabled()) return nullptr;
  action->trigger();
  BuilderWindow* builder = window.builderWindow();
  if (!QTest::qWaitFor([&] { return builder->Built() && !window.IsCreating(); }, kGenerousWait))
    return nullptr;
  if (!QTest::qWaitForWindowExposed(builder)) return nullptr;
  return builder;
}

// One layer per colour ticked after the mosaic, in colour order; a check box
// hides its layer, "All colors" all of them; the labels follow the mouse.
void BuilderWindowTest::layersFollowTheTickedColoursAndTheirBoxes() {
  auto main = WindowWithMosaic();
  QVERIFY(main);
  BuilderWindow* builder = OpenBuilder(*main);
  QVERIFY(builder);
  QCOMPARE(builder->windowTitle(), QString("Tessellora Builder"));
  QVERIFY(builder->windowFlags() & Qt::WindowStaysOnTopHint);
  QCOMPARE(main->secondaryWindows()[1], static_cast<QWidget*>(builder));
  const QRect frame = main->geometry();
  QCOMPARE(builder->geometry().size(), frame.size() - QSize(100, 100));
  QCOMPARE(builder->zoomBar()->minimum(), 40);
  QCOMPARE(builder->zoomBar()->maximum(), 200);

  const tessellora::ColourTable& table = main->app().table;
  std::vector<int> ticked;
  for (int c = 0; c < table.ColourCount; ++c)
    if (table.Active[static_cast<size_t>(c)]) ticked.push_back(c);
  QVERIFY(ticked.size() >= 2);
  QCOMPARE(builder->layerCount(), static_cast<int>(ticked.size()));
  for (size_t i = 0; i < ticked.size(); ++i) {
    auto* box = builder->findChild<QCheckBox*>(QString::asprintf("ColorBox_%4.4d", static_cast<int>(i)));
    QVERIFY(box);
    QCOMPARE(box->text(), " " + QString::fromStdString(table.ColourNames[static_cast<size_t>(ticked[i])]));
    QVERIFY(box->isChecked());
  }
  QVERIFY(
      !builder->findChild<QCheckBox*>(QString::asprintf("ColorBox_%4.4d", static_cast<int>(ticked.size()))));

  // A cell of the first layer's colour shows its brick until the box hides it.
  const tessellora::CellBrickMap& cells = main->app().session.Cells;
  QPoint cell(-1, -1);
  for (int x = 0; x < cells.Width() && cell.x() < 0; ++x)
    for (int y = 0; y < cells.Height() && cell.x() < 0; ++y)
      if (cells(x, y).colour == ticked[0]) cell = QPoint(x, y);
  QVERIFY(cell.x() >= 0);
  const QPoint at = PicturePoint(*builder, cell.x(), cell.y());
  const QRgb shown = builder->picture().pixel(at);
  auto* first = builder->findChild<QCheckBox*>("ColorBox_0000");
  first->setChecked(false);
  QVERIFY(builder->picture().pixel(at) != shown);
  QVERIFY(!builder->allColoursBox()->isChecked());
  first->setChecked(true);
  QCOMPARE(builder->picture().pixel(at), shown);
  builder->allColoursBox()->setChecked(true);
  builder->allColoursBox()->setChecked(false);
  for (int i = 0; i < builder->layerCount(); ++i)
    QVERIFY(!builder->findChild<QCheckBox*>(QString::asprintf("ColorBox_%4.4d", i))->isChecked());
  QVERIFY(builder->picture().pixel(at) != shown);
  builder->allColoursBox()->setChecked(true);
  QCOMPARE(builder->picture().pixel(at), shown);

  // The mouse over the first cell: its stud, its brick and the follow-me text.
  Hover(builder->canvas(), CellCentre(*builder, 0, 0));
  QCOMPARE(builder->studPositionLabel()->text(), QString("Stud position: 1 x 1"));
  QVERIFY2(builder->mousePositionLabel()->text().startsWith("Mouse position: "),
           qPrintable(builder->mousePositionLabel()->text()));
  QVERIFY(builder->mousePositionLabel()->text().endsWith(" cm"));
  QCOMPARE(builder->brickPositionLabel()->text(),
           QString("Brick position: %1 x %2").arg(cells(0, 0).anchorX + 1).arg(cells(0, 0).anchorY + 1));
  QVERIFY(builder->followMeLabel()->isVisible());
  QVERIFY(builder->followMeLabel()->text().startsWith("Colour: "));
  SaveLook(builder, "builder-hover.png");
  builder->followMeSwitch()->setChecked(false);
  QVERIFY(!builder->followMeLabel()->isVisible());
}

// A click selects a brick, the grid picker its new colour; Apply writes it
// into the layout, the counts, the cost, the Builder's picture and the main
// window's; Undo takes all of it back.
void BuilderWindowTest::applyAndUndoChangeTheMosaicAndTheMainPicture() {
  auto main = WindowWithMosaic();
  QVERIFY(main);
  BuilderWindow* builder = OpenBuilder(*main);
  QVERIFY(builder);
  BuilderModel& model = *builder->model();
  tessellora::BuilderEditPanel* panel = builder->editPanel();
  builder->ShowEditPanel(true);
  QCOMPARE(panel->pos(), QPoint(50, 50));

  QTest::mouseClick(builder->canvas(), Qt::LeftButton, {}, CellCentre(*builder, 3, 2));
  QVERIFY(model.Edit().Selected());
  const tessellora::CellBrick brick = main->app().session.Cells(3, 2);
  QCOMPARE(model.Edit().EDx, brick.anchorX);
  QCOMPARE(model.Edit().EDy, brick.anchorY);
  QCOMPARE(model.Edit().OldCol, brick.colour);

  const int colour = OtherPickableColour(model);
  QVERIFY(colour >= 0);
  const int colours = main->app().table.ColourCount;
  // The plane picker, with the figures of the colour under the mouse.
  const tessellora::Rgb rgb = main->app().table.ColourRGB[static_cast<size_t>(colour)];
  const tessellora::PickerPoint onPlane = tessellora::PlanePointOf(rgb);
  Hover(panel->picker(), QPoint(onPlane.x, onPlane.y));
  QVERIFY2(panel->colourInfoLabel()->text().startsWith("Colour: "),
           qPrintable(panel->colourInfoLabel()->text()));
  SaveLook(builder, "builder-plane.png");

  QTest::mouseClick(panel->gridButton(), Qt::LeftButton);
  QVERIFY(panel->gridShown());
  const tessellora::PickerPoint inGrid = tessellora::GridPointOf(colour, colours);
  Hover(panel->picker(), QPoint(inGrid.x, inGrid.y));
  QCOMPARE(panel->colourInfoLabel()->text(),
           "Colour: " + QString::fromStdString(main->app().table.ColourNames[static_cast<size_t>(colour)]));
  QTest::mouseClick(panel->picker(), Qt::LeftButton, {}, QPoint(inGrid.x, inGrid.y));
  QCOMPARE(model.Edit().NewCol, colour);
  SaveLook(builder, "builder-grid.png");

  const BrickEdit edit = model.Edit();
  const tessellora::ApplicationState& app = main->app();
  const LayoutGrid layout = app.session.Layout;
  const float cost = app.session.TotalCost;
  const int usedOld = app.table.BrickUsed(edit.EDs, edit.OldCol);
  const int usedNew = app.table.BrickUsed(edit.EDs, colour);
  const QImage resultBefore = main->resultViewer()->picture().copy();
  const QImage builderBefore = builder->picture().copy();
  const QPoint inResult((edit.EDx * app.session.StudPixels) + app.session.StudPixels / 2,
                        static_cast<int>((edit.EDy + 0.5) * app.session.StudPixels * app.session.CellAspect));
  const QPoint inBuilder = PicturePoint(*builder, edit.EDx, edit.EDy);

  QTest::mouseClick(panel->applyButton(), Qt::LeftButton);
  QCOMPARE(app.session.Layout(edit.EDx, edit.EDy).colour, colour);
  QCOMPARE(app.table.BrickUsed(edit.EDs, edit.OldCol), usedOld - 1);
  QCOMPARE(app.table.BrickUsed(edit.EDs, colour), usedNew + 1);
  const float difference =
      static_cast<float>(app.table.BrickCost(edit.EDs, colour) - app.table.BrickCost(edit.EDs, edit.OldCol));
  QVERIFY2(std::abs(app.session.TotalCost - (cost + difference)) < 0.01f,
           qPrintable(QString("%1 %2 %3").arg(cost).arg(difference).arg(app.session.TotalCost)));
  QVERIFY(app.table.Active[static_cast<size_t>(colour)]);
  // The brick in its new colour, here and in the main window.
  const QRgb newColour = app.table.ColourValues[static_cast<size_t>(colour)];
  QVERIFY(builder->picture().pixel(inBuilder) != builderBefore.pixel(inBuilder));
  QVERIFY(main->resultViewer()->picture().pixel(inResult) != resultBefore.pixel(inResult));
  QVERIFY2(Near(main->resultViewer()->picture().pixel(inResult), newColour, 90),
           qPrintable(QString::number(main->resultViewer()->picture().pixel(inResult), 16)));
  QCOMPARE(model.History().size(), size_t{1});
  // The selection shows the brick's new colour.
  QCOMPARE(model.Edit().OldCol, colour);

  QTest::mouseClick(panel->undoButton(), Qt::LeftButton);
  QVERIFY(app.session.Layout == layout);
  QCOMPARE(app.table.BrickUsed(edit.EDs, edit.OldCol), usedOld);
  QCOMPARE(app.table.BrickUsed(edit.EDs, colour), usedNew);
  QVERIFY(std::abs(app.session.TotalCost - cost) < 0.01f);
  QVERIFY(model.History().empty());
  QVERIFY(Near(builder->picture().pixel(inBuilder), builderBefore.pixel(inBuilder), 12));
  QVERIFY(Near(main->resultViewer()->picture().pixel(inResult), resultBefore.pixel(inResult), 12));
  // Nothing left to undo.
  QVERIFY(!builder->UndoEdit());

  // A key held over the viewer paints the colour picked last with a click.
  QVERIFY(builder->PickColour(colour));
  QTest::keyPress(builder->canvas(), Qt::Key_Shift);
  QTest::mouseClick(builder->canvas(), Qt::LeftButton, {}, CellCentre(*builder, 3, 2));
  QTest::keyRelease(builder->canvas(), Qt::Key_Shift);
  QCOMPARE(app.session.Layout(edit.EDx, edit.EDy).colour, colour);
  QCOMPARE(model.History().size(), size_t{1});
}

// "All": every brick of the clicked brick's colour and extents, in either
// orientation, takes the new colour; one Undo takes them all back.
void BuilderWindowTest::allRecoloursEveryLikeBrickAndOneUndoRevertsThem() {
  auto main = WindowWithMosaic();
  QVERIFY(main);
  BuilderWindow* builder = OpenBuilder(*main);
  QVERIFY(builder);
  BuilderModel& model = *builder->model();
  const tessellora::ApplicationState& app = main->app();
  const LayoutGrid& layout = app.session.Layout;

  // The most frequent brick of the mosaic: colour and footprint.
  using Kind = std::tuple<int, int, int>;
  auto kindOf = [](const LayoutGrid& grid, int x, int y) {
    const tessellora::LayoutCell& c = grid(x, y);
    return Kind{c.colour, std::min(c.across, c.down), std::max(c.across, c.down)};
  };
  std::map<Kind, std::vector<QPoint>> anchors;
  for (int x = 0; x < layout.Width(); ++x)
    for (int y = 0; y < layout.Height(); ++y)
      if (layout(x, y).across > 0) anchors[kindOf(layout, x, y)].push_back(QPoint(x, y));
  const auto most = std::max_element(anchors.begin(), anchors.end(), [](const auto& a, const auto& b) {
    return a.second.size() < b.second.size();
  });
  QVERIFY(most->second.size() >= 2);
  const QPoint first = most->second.front();
  QVERIFY(builder->SelectCell(first.x(), first.y()));
  const int colour = OtherPickableColour(model);
  QVERIFY(colour >= 0);
  QVERIFY(builder->PickColour(colour));

  const LayoutGrid before = layout;
  builder->editPanel()->allBox()->setChecked(true);
  QVERIFY(builder->ApplyChange());
  for (int x = 0; x < layout.Width(); ++x)
    for (int y = 0; y < layout.Height(); ++y) {
      if (before(x, y).across <= 0) continue;
      const bool like = kindOf(before, x, y) == most->first;
      QCOMPARE(layout(x, y).colour, like ? colour : before(x, y).colour);
    }
  QCOMPARE(model.History().size(), most->second.size());

  QVERIFY(builder->UndoEdit());
  QVERIFY(layout == before);
  QVERIFY(model.History().empty());
}

// "Save layers as PSD" writes the layers; a file that cannot be written logs
// E008 and says so.
void BuilderWindowTest::layersAreSavedAsAPhotoshopFile() {
  auto main = WindowWithMosaic();
  QVERIFY(main);
  QVERIFY(OpenBuilder(*main));
  tessellora::gui::BuilderCommands* commands = main->builderCommands();
  const QStringList& said = main->prompter().said();

  const QString file = home_->filePath("layers.psd");
  QVERIFY(commands->SaveLayersTo(file));
  QFile saved(file);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QCOMPARE(saved.read(4), QByteArray("8BPS"));
  QVERIFY2(said.back().contains("The layers of the Builder have successfully been saved as:") &&
               said.back().contains(file),
           qPrintable(said.back()));

  QVERIFY(!commands->SaveLayersTo(home_->filePath("no such folder/layers.psd")));
  QVERIFY2(said.back().contains("no such folder"), qPrintable(said.back()));
  QVERIFY(!main->logbook()->findItems("Error E008", Qt::MatchContains).isEmpty());
}

// The button waits for a mosaic whose layers stay within BuilderMax; a new
// mosaic starts the Builder over, and a rebuild keeps the edits but not
// their history.
void BuilderWindowTest::builderButtonAndANewMosaic() {
  auto main = WindowWithMosaic();
  QVERIFY(main);
  auto* button = main->findChild<QAction*>("Builder");
  QVERIFY(button);
  QVERIFY(button->isEnabled());
  SaveLook(main.get(), "main-window.png");

  const struct {
    int builderMax;
    bool enabled;
  } budgets[] = {{1, false}, {1200, true}};
  for (const auto& [builderMax, enabled] : budgets) {
    main->app().preferences.BuilderMax = builderMax;
    QVERIFY(main->StartCreate());
    QVERIFY(!button->isEnabled());
    QVERIFY(!main->ShowBuilder());  // ignored while creating
    QTRY_VERIFY_WITH_TIMEOUT(!main->IsCreating(), kGenerousWait);
    QCOMPARE(button->isEnabled(), enabled);
  }

  BuilderWindow* builder = OpenBuilder(*main);
  QVERIFY(builder);
  QVERIFY(builder->SelectCell(0, 0));
  const int colour = OtherPickableColour(*builder->model());
  QVERIFY(builder->PickColour(colour));
  QVERIFY(builder->ApplyChange());
  const int anchorX = builder->model()->Edit().EDx;
  const int anchorY = builder->model()->Edit().EDy;

  // A rebuild (the question answered Yes): the edit stays, its history goes.
  QTest::mouseClick(builder->rebuildButton(), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(builder->Built() && !main->IsCreating(), kGenerousWait);
  QVERIFY(builder->model()->History().empty());
  QCOMPARE(main->app().session.Layout(anchorX, anchorY).colour, colour);

  // A new mosaic: the Builder is not built until it is opened again.
  QVERIFY(main->StartCreate());
  QVERIFY(!builder->Built());
  QVERIFY(!builder->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(!main->IsCreating(), kGenerousWait);
  QVERIFY(OpenBuilder(*main));
  QVERIFY(builder->model()->History().empty());
}

void BuilderWindowTest::ministeckLShapeIsSelectedAppliedAndUndoneWhole() {
  using namespace tessellora::ministeck_test;
  MinisteckMosaic m;
  auto model = std::make_unique<BuilderModel>(m.Target());
  tessellora::Progress progress;
  tessellora::Result<tessellora::BuilderLayers> layers = CreateMinisteckLayers(model->Target(), progress);
  QVERIFY(layers.ok());
  model->SetLayers(std::move(*layers));
  BuilderWindow builder(nullptr);
  builder.resize(700, 500);
  builder.Open(std::move(model), true, true);
  builder.show();
  QVERIFY(QTest::qWaitForWindowExposed(&builder));
  QSignalSpy changed(&builder, &BuilderWindow::mosaicChanged);

  // The mouse over the L's cell right of its corner names the L.
  Hover(builder.canvas(), CellCentre(builder, 1, 1));
  QCOMPARE(builder.sizeLabel()->text(), QString("Size: 2 x 2 L-shape"));
  QCOMPARE(builder.followMeLabel()->text(), QString("Colour: Red at 2 x 2 (2x2  L-shape)"));

  // A click there selects the whole L by its corner.
  QTest::mouseClick(builder.canvas(), Qt::LeftButton, {}, CellCentre(builder, 1, 1));
  BuilderModel& selected = *builder.model();
  QCOMPARE(selected.Edit(), (BrickEdit{0, 1, kL, kRed, kRed, 1, 1, 0, 0}));
  builder.ShowEditPanel(false);  // the look shows the mosaic, not the panel over it
  SaveLook(&builder, "builder-ministeck-selected.png");
  builder.ShowEditPanel(true);

  const QImage before = builder.picture().copy();
  const LayoutGrid layoutBefore = m.layout;
  QVERIFY(builder.PickColour(kGreen));
  QTest::mouseClick(builder.editPanel()->applyButton(), Qt::LeftButton);
  QCOMPARE(changed.count(), 1);
  for (const auto& [x, y] : {std::pair{0, 1}, {1, 1}, {0, 0}}) {
    QCOMPARE(m.layout(x, y).colour, kGreen);
    QVERIFY(builder.picture().pixel(PicturePoint(builder, x, y)) !=
            before.pixel(PicturePoint(builder, x, y)));
  }
  QCOMPARE(builder.picture().pixel(PicturePoint(builder, 1, 0)), before.pixel(PicturePoint(builder, 1, 0)));
  builder.ShowEditPanel(false);
  SaveLook(&builder, "builder-ministeck-applied.png");
  builder.ShowEditPanel(true);

  QTest::mouseClick(builder.editPanel()->undoButton(), Qt::LeftButton);
  QCOMPARE(changed.count(), 2);
  QVERIFY(m.layout == layoutBefore);
  QVERIFY(builder.picture() == before);
}

QTEST_MAIN(BuilderWindowTest)
#include "BuilderWindowTest.moc"
