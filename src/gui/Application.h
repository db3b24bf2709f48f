#pragma once
// Application-wide pieces of the desktop program: its command line, the
// visual style, the splash window and the program's mark.

#include <QString>
#include <QStringList>
#include <memory>

class QPainter;
class QPointF;
class QSplashScreen;

namespace tessellora {
struct ApplicationState;
}

namespace tessellora::gui {

// What the command line asks of the desktop program. It is read before the
// application object exists, so that --help and --version work without a
// display. Qt's own options (-platform, -style, ...) pass through for
// QApplication to take; arguments that are no option are ignored, as before.
struct CommandLine {
  enum class Action { Run, ShowHelp, ShowVersion, Fail };
  Action action = Action::Run;
  QString error;       // why the line was refused (Fail)
  QString screenshot;  // --screenshot OUT.png: make a mosaic and save a picture of the window
  QString picture;     // --picture FILE: the picture for --screenshot
  int width = 0;       // --width N: the mosaic's width in studs for --screenshot; 0 keeps the settings'
};

// `arguments` without the program's name.
CommandLine ParseCommandLine(const QStringList& arguments);
// The usage and the options, as --help prints them.
QString CommandLineHelp();
// "Tessellora 8.0.0", as --version prints it.
QString VersionLine();

struct StyleChoice {
  QString qtStyle;  // key for QStyleFactory
  bool lightPalette = false;
  bool fellBack = false;  // the named style is unknown: "Diamond" instead
};

// The style for the settings: no settings file or visual styles switched
// off give the plain "Windows" look, as does the name "windows" in any case;
// "Diamond" is Fusion with a light palette; another name is used when Qt has
// a style of that name, otherwise Diamond stands in.
StyleChoice ChooseStyle(bool settingsFileExists, bool useVisualStyles, const QString& name,
                        const QStringList& available);

// Applies the settings' style to the application; an unknown name is
// replaced by "Diamond" in the settings file.
void ApplyVisualStyle(ApplicationState& app);

// The splash window: a plain painted title.
std::unique_ptr<QSplashScreen> ShowSplash();

// The program's mark, a row of four studs in the classic brick colours, with
// its top-left corner at `at`; the row is about 4.6 studs wide.
void PaintStudRow(QPainter& painter, const QPointF& at, double studDiameter);

}  // namespace tessellora::gui
