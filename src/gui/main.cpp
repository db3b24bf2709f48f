// tessellora: the desktop application.
//
// For the documentation's pictures the program can also make one mosaic and
// save a picture of its window:
//   tessellora --screenshot OUT.png --picture FILE [--width N]
// --help and --version answer before any window system is needed.

#include <QApplication>
#include <QPixmap>
#include <QSpinBox>
#include <QSplashScreen>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "app/ui/SizePanels.h"
#include "gui/Application.h"
#include "gui/MainWindow.h"

namespace {

// Opens the picture, makes the mosaic and saves the window once it is done.
// Gives up after ten minutes.
void ScheduleScreenshot(tessellora::gui::MainWindow& window, const QString& out, const QString& picture,
                        int width) {
  window.app().settings.AutomaticSave = false;  // nothing is written beside the picture
  QObject::connect(&window, &tessellora::gui::MainWindow::creationFinished, &window, [&window, out] {
    // Let the viewer lay out the new picture before grabbing.
    QTimer::singleShot(300, &window, [&window, out] {
      const bool saved = window.grab().save(out);
      std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "could not write",
                   out.toLocal8Bit().constData());
      QApplication::exit(saved ? 0 : 1);
    });
  });
  QTimer::singleShot(200, &window, [&window, picture, width] {
    if (!window.OpenPicture(picture)) {
      std::fprintf(stderr, "cannot open %s\n", picture.toLocal8Bit().constData());
      QApplication::exit(1);
      return;
    }
    if (width > 0) window.sizePanel()->widthSpin()->setValue(width);
    if (!window.StartCreate()) QApplication::exit(1);
  });
  QTimer::singleShot(600000, &window, [] { QApplication::exit(2); });
}

}  // namespace

int main(int argc, char* argv[]) {
  using tessellora::gui::CommandLine;
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLine line = tessellora::gui::ParseCommandLine(arguments);
  switch (line.action) {
    case CommandLine::Action::ShowHelp:
      std::fputs(tessellora::gui::CommandLineHelp().toLocal8Bit().constData(), stdout);
      return 0;
    case CommandLine::Action::ShowVersion:
      std::printf("%s\n", tessellora::gui::VersionLine().toLocal8Bit().constData());
      return 0;
    case CommandLine::Action::Fail:
      std::fprintf(stderr, "tessellora: %s\n\n%s", line.error.toLocal8Bit().constData(),
                   tessellora::gui::CommandLineHelp().toLocal8Bit().constData());
      return 2;
    case CommandLine::Action::Run:
      break;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessellora"));
  QApplication::setApplicationVersion(QStringLiteral(TESSELLORA_VERSION));

  const bool screenshot = !line.screenshot.isEmpty();
  std::unique_ptr<QSplashScreen> splash = tessellora::gui::ShowSplash();
  tessellora::gui::MainWindow window;
  if (screenshot) window.prompter().SetUnattended(true);
  const tessellora::StartUpResult started = window.StartUp();
  if (started.terminate) return 1;
  window.show();
  splash->finish(&window);
  splash.reset();

  if (screenshot) ScheduleScreenshot(window, line.screenshot, line.picture, line.width);
  return QApplication::exec();
}
