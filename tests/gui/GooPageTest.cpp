// The Goo page on the offscreen platform: starting on a small board and
// picture, warping with a mouse drag, draw mode with and without a pen, the
// preview window while its button is held, saving and returning.
//
// With TESSELLORA_LOOK_DIR set, the page is also saved as a PNG picture there
// for a look.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ApplicationState.h"
#include "core/Image.h"
#include "core/Prompter.h"
#include "imaging/Imaging.h"
#include "lang/TextKeys.h"
#include "layout/ui/GooPage.h"
#include "support/TestSupport.h"

using tessellora::GooPage;
using tessellora::Image;
using tessellora::PegboardFile;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// A picture with coloured vertical bands: a drag visibly moves them.
Image Bands() {
  Image picture(160, 120, kWhite);
  const uint32_t colours[] = {0xFFC02020u, 0xFF20A040u, 0xFF2040C0u, 0xFFE0C020u};
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) picture.at(x, y) = colours[(x / 10) % 4];
  return picture;
}

// An oval board of 5 mm pegs: 150 x 100 pixels, pegs 6 apart.
Image OvalBoard() {
  Image board(150, 100, kWhite);
  for (int y = 2; y < 100; y += 6)
    for (int x = 3; x < 150; x += 6)
      if ((x - 75) * (x - 75) * 900 + (y - 50) * (y - 50) * 3025 < 900 * 3025) board.at(x, y) = kBlack;
  return board;
}

using ScriptedPrompter = tessellora::test::RecordingPrompter;

void Press(QWidget* widget, QPoint at) {
  QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}
void Move(QWidget* widget, QPoint at) {
  QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}
void Release(QWidget* widget, QPoint at) {
  QMouseEvent event(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

class GooPageTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void startBuildsTheGuideAndTheView();
  void aDragWarpsThePicture();
  void drawModeNeedsAPenColour();
  void previewShowsWhileItsButtonIsHeld();
  void saveAndReturnWriteThePicture();
  void resetAsksFirst();

 private:
  QPushButton* Button(const char* name) { return page_->findChild<QPushButton*>(QString::fromLatin1(name)); }

  std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<tessellora::ApplicationState> app_;
  std::unique_ptr<ScriptedPrompter> prompter_;
  std::unique_ptr<GooPage> page_;
  std::string source_;
  PegboardFile board_;
};

void GooPageTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("TESSELLORA_HOME", home_->path().toLocal8Bit());
  const std::string root = home_->path().toStdString();
  QVERIFY(QDir(home_->path()).mkpath("temp"));
  app_ = std::make_unique<tessellora::ApplicationState>();
  app_->session.folders.TempFolder = root + "/temp";
  prompter_ = std::make_unique<ScriptedPrompter>();

  source_ = root + "/bands.png";
  QVERIFY(tessellora::SavePng(Bands(), source_).ok());
  board_.path = root + "/5oval.png";
  board_.name = "5oval";
  board_.label = "5 mm";
  board_.kind = '5';
  QVERIFY(tessellora::SavePng(OvalBoard(), board_.path).ok());

  page_ = std::make_unique<GooPage>(*app_, *prompter_);
  page_->resize(900, 680);
  page_->show();
  QVERIFY(page_->Start(source_, board_));
}

void GooPageTest::cleanup() {
  page_.reset();
  qunsetenv("TESSELLORA_HOME");
}

void GooPageTest::startBuildsTheGuideAndTheView() {
  // The view has the guide's size: the board's aspect at the view height.
  QCOMPARE(page_->view()->size(), QSize(810, GooPage::kViewHeight));  // 150 / 100 x 540
  QVERIFY(page_->shownPicture());
  QCOMPARE(page_->shownPicture()->width(), 810);
  QVERIFY(QFileInfo::exists(QString::fromStdString(app_->session.folders.TempFolder + "/goo~.bmp")));
  QVERIFY(!page_->InDrawMode());

  // A board that cannot be read: no editor, the reason shown.
  PegboardFile missing = board_;
  missing.path += ".gone";
  QVERIFY(!page_->Start(source_, missing));
  QCOMPARE(prompter_->Count("warn"), 1);

  // With a warp, a painted line and two pen colours, and the preview.
  if (const QByteArray dir = qgetenv("TESSELLORA_LOOK_DIR"); !dir.isEmpty()) {
    QVERIFY(page_->Start(source_, board_));
    Press(page_->view(), QPoint(400, 270));
    for (int x = 410; x <= 480; x += 10) Move(page_->view(), QPoint(x, 270));
    Release(page_->view(), QPoint(480, 270));
    page_->SetPenColour(0xFF000000u);
    page_->SetPenColour(0xFFFF8000u);
    QTest::mouseClick(page_->findChild<QPushButton*>("DrawBtn"), Qt::LeftButton);
    Press(page_->view(), QPoint(200, 400));
    Move(page_->view(), QPoint(300, 450));
    Release(page_->view(), QPoint(300, 450));
    Move(page_->view(), QPoint(600, 200));
    const QString look = QString::fromLocal8Bit(dir);
    QVERIFY(page_->grab().save(look + "/goo_page.png"));
    QTest::mousePress(page_->previewButton(), Qt::LeftButton);
    QVERIFY(page_->previewWindow()->grab().save(look + "/goo_preview.png"));
    QTest::mouseRelease(page_->previewButton(), Qt::LeftButton);
  }
}

void GooPageTest::aDragWarpsThePicture() {
  const Image before = *page_->shownPicture();
  QWidget* view = page_->view();
  Press(view, QPoint(300, 270));
  Move(view, QPoint(320, 270));
  Move(view, QPoint(340, 275));
  QTest::qWait(120);  // the held button keeps warping
  Release(view, QPoint(340, 275));
  const Image after = *page_->shownPicture();
  QVERIFY(after != before);
  // Only around the brush (side 100): the far corner is as it was.
  QCOMPARE(after.at(10, 10), before.at(10, 10));
}

void GooPageTest::drawModeNeedsAPenColour() {
  auto* brush = page_->findChild<QSpinBox*>("GooBrushSize");
  QVERIFY(brush);
  QCOMPARE(brush->value(), 100);
  QTest::mouseClick(Button("DrawBtn"), Qt::LeftButton);
  QVERIFY(page_->InDrawMode());
  QCOMPARE(brush->value(), 10);
  QCOMPARE(brush->maximum(), 50);

  const Image before = *page_->shownPicture();
  Press(page_->view(), QPoint(200, 200));
  Release(page_->view(), QPoint(200, 200));
  QCOMPARE(prompter_->Texts("inform"),
           std::vector<std::string>{app_->texts.Iact(tessellora::iact::SelectPenFirst)});
  QVERIFY(*page_->shownPicture() == before);

  page_->SetPenColour(0xFF102030u);
  Press(page_->view(), QPoint(200, 200));
  Move(page_->view(), QPoint(260, 200));
  Release(page_->view(), QPoint(260, 200));
  QCOMPARE(page_->shownPicture()->at(200, 200), 0xFF102030u);
  QCOMPARE(page_->shownPicture()->at(230, 200), 0xFF102030u);
  QVERIFY(page_->findChild<QWidget*>("PaletteImg")->isVisible());

  // Back to goo: the brush is 100 again and the paint stays.
  QTest::mouseClick(Button("GooBtn"), Qt::LeftButton);
  QVERIFY(!page_->InDrawMode());
  QCOMPARE(brush->value(), 100);
  QCOMPARE(page_->shownPicture()->at(230, 200), 0xFF102030u);
}

void GooPageTest::previewShowsWhileItsButtonIsHeld() {
  QPushButton* button = page_->previewButton();
  QVERIFY(!page_->previewWindow()->isVisible());
  QTest::mousePress(button, Qt::LeftButton);
  QVERIFY(page_->previewWindow()->isVisible());
  // Sized to the board's aspect (150 x 100).
  const QSize size = page_->previewWindow()->size();
  QCOMPARE(size.width() * 100, size.height() * 150);
  QTest::mouseRelease(button, Qt::LeftButton);
  QVERIFY(!page_->previewWindow()->isVisible());
}

void GooPageTest::saveAndReturnWriteThePicture() {
  QTest::mouseClick(Button("GooSaveBtn"), Qt::LeftButton);
  const std::string saved = home_->path().toStdString() + "/bands_peg.jpg";
  QVERIFY(QFileInfo::exists(QString::fromStdString(saved)));
  QCOMPARE(app_->session.SourceFile, saved);
  QCOMPARE(prompter_->Texts("inform").size(), size_t{1});
  QVERIFY(prompter_->Texts("inform")[0].find("\"" + saved + "\"") != std::string::npos);

  QSignalSpy finished(page_.get(), &GooPage::Finished);
  QTest::mouseClick(Button("GooReturnBtn"), Qt::LeftButton);
  QCOMPARE(finished.count(), 1);
  QCOMPARE(finished[0][0].toBool(), true);
  const QString file = finished[0][1].toString();
  QVERIFY(file.endsWith("/pegbrd~.jpg"));
  QVERIFY(QFileInfo::exists(file));
  const auto loaded = tessellora::LoadPicture(file.toStdString());
  QVERIFY(loaded.ok());
  QCOMPARE(loaded.value().image.width(), 810);
  QVERIFY(!page_->shownPicture());  // the editor is freed

  QVERIFY(page_->Start(source_, board_));
  QTest::mouseClick(Button("GooCancelBtn"), Qt::LeftButton);
  QCOMPARE(finished.count(), 2);
  QCOMPARE(finished[1][0].toBool(), false);
  QVERIFY(finished[1][1].toString().isEmpty());
}

void GooPageTest::resetAsksFirst() {
  QWidget* view = page_->view();
  Press(view, QPoint(300, 270));
  Move(view, QPoint(330, 270));
  Release(view, QPoint(330, 270));
  const Image warped = *page_->shownPicture();

  // No keeps the picture; Yes starts over from the source.
  prompter_->answers = {false, true};
  QTest::mouseClick(Button("GooResetBtn"), Qt::LeftButton);
  QVERIFY(*page_->shownPicture() == warped);
  QTest::mouseClick(Button("GooResetBtn"), Qt::LeftButton);
  QVERIFY(*page_->shownPicture() != warped);
  const auto& texts = app_->texts;
  const std::string question =
      texts.Iact(tessellora::iact::ResetKeepsPens) + "\n" + texts.Iact(tessellora::iact::ContinueQuestion);
  QCOMPARE(prompter_->Texts("ask"), (std::vector<std::string>{question, question}));

  // A hard reset forgets the pens.
  page_->SetPenColour(0xFF102030u);
  prompter_->answers = {true};
  QTest::mouseClick(Button("GooHardResetBtn"), Qt::LeftButton);
  QVERIFY(!page_->findChild<QWidget*>("PaletteImg")->isVisible());
  QTest::mouseClick(Button("DrawBtn"), Qt::LeftButton);
  Press(view, QPoint(100, 100));
  QCOMPARE(prompter_->Count("inform"), 1);  // asked to choose a pen first
}

QTEST_MAIN(GooPageTest)
#include "GooPageTest.moc"
