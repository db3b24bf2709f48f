// The result viewer as a desktop user handles it: the mouse wheel zooms
// around the mouse and moves the zoom bar, and Fit shows the whole picture
// without a scroll bar, a wall's taller picture too.

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>
#include <QtTest>

#include "render/ui/ResultViewer.h"

using tessellora::ResultPicture;
using tessellora::ResultViewer;

namespace {

ResultPicture Picture(QSize size, double cellAspect) {
  ResultPicture result;
  result.image = tessellora::Image(size.width(), size.height(), 0xFF3060A0u);
  result.studPixels = 20;
  result.cellAspect = cellAspect;
  return result;
}

// A turn of the wheel at `at` (in the window), delivered as the window
// system delivers it: to the widget under the mouse.
void TurnWheel(QWidget* window, QPoint at, int angleDelta) {
  QWheelEvent wheel(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), QPoint(0, angleDelta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(window->windowHandle(), &wheel);
}

struct Viewer {
  ResultViewer widget;
  QScrollArea* scroll = nullptr;

  Viewer() {
    widget.resize(700, 500);
    widget.show();
    scroll = widget.findChild<QScrollArea*>();
  }
  QWidget* viewport() const { return scroll->viewport(); }
  // The picture pixel under a point of the view.
  QPointF PicturePoint(QPoint inView) const {
    return QPointF(scroll->widget()->mapFrom(viewport(), inView)) * (100.0 / widget.zoom());
  }
  // Once the scroll area has laid itself out again.
  bool ScrollBarShown() const {
    QApplication::processEvents();
    return scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible();
  }
};

}  // namespace

class ResultViewerTest : public QObject {
  Q_OBJECT

 private slots:
  void fitShowsTheWholePictureWithoutScrollBars();
  void wheelZoomsAroundTheMouse();
  void wheelBesideASmallPictureZoomsToo();
};

void ResultViewerTest::fitShowsTheWholePictureWithoutScrollBars() {
  Viewer viewer;
  QVERIFY(QTest::qWaitForWindowExposed(&viewer.widget));
  viewer.widget.SetResult(Picture(QSize(10, 10), 1.0));  // shows the zoom controls
  const QSize view = viewer.scroll->maximumViewportSize();

  const struct {
    const char* name;
    QSize picture;
    double cellAspect;
  } cases[] = {
      {"mosaic of 48 x 32 studs", QSize(48 * 20, 32 * 20), 1.0},
      {"wall of 40 x 40 studs, rows 24 pixels high", QSize(40 * 20, 40 * 24), 1.2},
      // The rounded zoom of these would draw the picture a pixel too large.
      {"twice the view's width and a pixel", QSize(2 * view.width() + 1, view.height()), 1.0},
      {"wall twice the view's height and a pixel", QSize(view.width() / 3, 2 * view.height() + 1), 1.2},
      {"smaller than the view", QSize(120, 90), 1.0},
  };
  for (const auto& c : cases) {
    viewer.widget.SetResult(Picture(c.picture, c.cellAspect));
    QVERIFY2(!viewer.ScrollBarShown(), c.name);
    // Fit again once "100 %" has shown the scroll bars: the fit is the same.
    const int fit = viewer.widget.zoom();
    viewer.widget.findChild<QPushButton*>("FullSizeBtn")->click();
    QCOMPARE(viewer.ScrollBarShown(), c.picture.width() > view.width() || c.picture.height() > view.height());
    viewer.widget.findChild<QPushButton*>("FitBtn")->click();
    QCOMPARE(viewer.widget.zoom(), fit);
    QVERIFY2(!viewer.ScrollBarShown(), c.name);
    QCOMPARE(viewer.scroll->maximumViewportSize(), view);
    QCOMPARE(viewer.widget.zoom(), viewer.widget.fitZoom());
    QCOMPARE(viewer.widget.zoomBar()->value(),
             std::min(viewer.widget.fitZoom(), viewer.widget.zoomBar()->maximum()));
    const QRect canvas = viewer.scroll->widget()->geometry();
    QVERIFY2(viewer.viewport()->rect().contains(canvas), c.name);
    // The picture fills the view in one direction, to within one percent.
    const bool fills = canvas.width() + c.picture.width() / 100 + 1 >= view.width() ||
                       canvas.height() + c.picture.height() / 100 + 1 >= view.height();
    QVERIFY2(fills, c.name);
  }
}

void ResultViewerTest::wheelZoomsAroundTheMouse() {
  Viewer viewer;
  QVERIFY(QTest::qWaitForWindowExposed(&viewer.widget));
  viewer.widget.SetResult(Picture(QSize(1600, 1200), 1.0));
  viewer.widget.findChild<QPushButton*>("FullSizeBtn")->click();
  viewer.scroll->horizontalScrollBar()->setValue(300);
  viewer.scroll->verticalScrollBar()->setValue(250);

  const struct {
    QPoint inView;
    int angleDelta;
    int zoom;
  } turns[] = {
      {QPoint(100, 80), 120, 120},    // away from the user: larger
      {QPoint(100, 80), 120, 144},    //
      {QPoint(420, 300), -120, 120},  // towards the user: smaller
      {QPoint(250, 60), -240, 83},    // two notches at once
      {QPoint(30, 350), 120, 100},
  };
  for (const auto& turn : turns) {
    const QPointF before = viewer.PicturePoint(turn.inView);
    TurnWheel(&viewer.widget, viewer.viewport()->mapTo(&viewer.widget, turn.inView), turn.angleDelta);
    QCOMPARE(viewer.widget.zoom(), turn.zoom);
    QCOMPARE(viewer.widget.zoomBar()->value(), turn.zoom);
    // The same picture point is under the mouse, to within a displayed pixel.
    const QPointF moved = (viewer.PicturePoint(turn.inView) - before) * (turn.zoom / 100.0);
    QVERIFY2(std::abs(moved.x()) <= 1.0 && std::abs(moved.y()) <= 1.0,
             qPrintable(QString("moved by %1, %2 at zoom %3").arg(moved.x()).arg(moved.y()).arg(turn.zoom)));
  }

  // At the bar's maximum the wheel goes no further.
  viewer.widget.zoomBar()->setValue(200);
  TurnWheel(&viewer.widget, viewer.viewport()->mapTo(&viewer.widget, QPoint(100, 100)), 120);
  QCOMPARE(viewer.widget.zoom(), 200);
}

void ResultViewerTest::wheelBesideASmallPictureZoomsToo() {
  Viewer viewer;
  QVERIFY(QTest::qWaitForWindowExposed(&viewer.widget));
  viewer.widget.SetResult(Picture(QSize(200, 150), 1.0));
  viewer.widget.findChild<QPushButton*>("FullSizeBtn")->click();
  const QRect canvas = viewer.scroll->widget()->geometry();
  QVERIFY(canvas.left() > 10 && canvas.top() > 10);  // centred with a margin
  TurnWheel(&viewer.widget, viewer.viewport()->mapTo(&viewer.widget, QPoint(5, 5)), 120);
  QCOMPARE(viewer.widget.zoom(), 120);
}

QTEST_MAIN(ResultViewerTest)
#include "ResultViewerTest.moc"
