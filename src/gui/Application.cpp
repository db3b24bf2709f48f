#include "gui/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPalette>
#include <QSplashScreen>
#include <QStyle>
#include <QStyleFactory>
#include <optional>

#include "app/ApplicationState.h"
#include "app/Settings.h"

namespace tessellora::gui {

namespace {

// Whether QApplication takes this option out of the arguments itself (Qt,
// and its X11 platform, accept one dash or two), and whether a value
// follows it when none is given after "=".
bool IsQtOption(const QString& name, bool& takesValue) {
  static const QStringList withValue =
      QStringLiteral(
          "platform platformpluginpath platformtheme plugin qwindowgeometry qwindowicon "
          "qwindowtitle geometry icon title session style stylesheet display name visual "
          "qmljsdebugger")
          .split(' ');
  static const QStringList switches =
      QStringLiteral("reverse testability widgetcount nograb dograb").split(' ');
  takesValue = withValue.contains(name);
  return takesValue || switches.contains(name);
}

QPalette LightPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
  p.setColor(QPalette::WindowText, Qt::black);
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
  p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
  p.setColor(QPalette::ToolTipText, Qt::black);
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::Button, QColor(0xE8, 0xE8, 0xE8));
  p.setColor(QPalette::ButtonText, Qt::black);
  p.setColor(QPalette::BrightText, Qt::red);
  p.setColor(QPalette::Highlight, QColor(0x30, 0x78, 0xC8));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x90, 0x90, 0x90));
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x90, 0x90, 0x90));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x90, 0x90, 0x90));
  return p;
}

}  // namespace

StyleChoice ChooseStyle(bool settingsFileExists, bool useVisualStyles, const QString& name,
                        const QStringList& available) {
  if (!settingsFileExists || !useVisualStyles || name.compare("windows", Qt::CaseInsensitive) == 0)
    return {"Windows", false, false};
  if (name.compare("Diamond", Qt::CaseInsensitive) == 0) return {"Fusion", true, false};
  for (const QString& key : available)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return {key, false, false};
  return {"Fusion", true, true};
}

void ApplyVisualStyle(ApplicationState& app) {
  const bool fileExists = QFileInfo::exists(QString::fromStdString(app.session.folders.SettingsFile));
  const StyleChoice choice =
      ChooseStyle(fileExists, app.preferences.UseVisualStyles,
                  QString::fromStdString(app.preferences.VisualStyle), QStyleFactory::keys());
  if (QStyle* style = QStyleFactory::create(choice.qtStyle)) QApplication::setStyle(style);
  QApplication::setPalette(choice.lightPalette ? LightPalette() : QApplication::style()->standardPalette());
  if (choice.fellBack) SaveVisualStyle(app, "Diamond");
}

CommandLine ParseCommandLine(const QStringList& arguments) {
  CommandLine line;
  const auto fail = [&line](const QString& error) {
    line.action = CommandLine::Action::Fail;
    line.error = error;
    return line;
  };
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--")) break;  // only file names follow
    if (!argument.startsWith('-') || argument.size() == 1) continue;
    if (argument == QLatin1String("-h") || argument == QLatin1String("-?") ||
        argument == QLatin1String("--help")) {
      line.action = CommandLine::Action::ShowHelp;
      return line;
    }
    if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
      line.action = CommandLine::Action::ShowVersion;
      return line;
    }

    // "--name value", "--name=value", and Qt's options with a single dash.
    const bool doubleDash = argument.startsWith(QLatin1String("--"));
    QString name = argument.mid(doubleDash ? 2 : 1);
    std::optional<QString> value;
    if (const qsizetype equals = name.indexOf('='); equals >= 0) {
      value = name.mid(equals + 1);
      name.truncate(equals);
    }
    const auto takeValue = [&]() -> std::optional<QString> {
      if (value) return value;
      if (i + 1 < arguments.size()) return arguments[++i];
      return std::nullopt;
    };

    if (bool takesValue = false; IsQtOption(name, takesValue)) {
      if (takesValue && !value) ++i;  // QApplication reads it
      continue;
    }
    QString* target = nullptr;
    if (doubleDash && name == QLatin1String("screenshot")) target = &line.screenshot;
    if (doubleDash && name == QLatin1String("picture")) target = &line.picture;
    if (doubleDash && name == QLatin1String("width")) {
      const std::optional<QString> width = takeValue();
      bool number = false;
      line.width = width ? width->toInt(&number) : 0;
      if (!number || line.width <= 0) return fail(QStringLiteral("--width needs a number of studs"));
      continue;
    }
    if (!target) return fail(QStringLiteral("unknown option %1").arg(argument));
    const std::optional<QString> text = takeValue();
    if (!text || text->isEmpty()) return fail(QStringLiteral("%1 needs a file name").arg(argument));
    *target = *text;
  }
  if (!line.screenshot.isEmpty() && line.picture.isEmpty())
    return fail(QStringLiteral("--screenshot needs --picture FILE"));
  return line;
}

QString CommandLineHelp() {
  return QStringLiteral(
      "Usage: tessellora [options]\n"
      "\n"
      "Turns photographs into mosaics of LEGO and DUPLO bricks, Ministeck pieces\n"
      "and ironing beads, with building blueprints, parts lists and costs.\n"
      "\n"
      "Options:\n"
      "  -h, --help              Show this help and exit.\n"
      "  -v, --version           Show the version and exit.\n"
      "  --screenshot OUT.png    Make a mosaic of --picture and save a picture of\n"
      "                          the window, then exit.\n"
      "  --picture FILE          The picture for --screenshot.\n"
      "  --width N               The mosaic's width in studs for --screenshot.\n"
      "\n"
      "Qt's own options, such as -platform NAME or -style NAME, work as well.\n"
      "tessellora-cli makes mosaics and blueprints without windows.\n");
}

QString VersionLine() {
  return QStringLiteral("Tessellora %1").arg(QStringLiteral(TESSELLORA_VERSION));
}

void PaintStudRow(QPainter& painter, const QPointF& at, double studDiameter) {
  const QColor studs[] = {QColor(0xC9, 0x1A, 0x09), QColor(0xF2, 0xCD, 0x37), QColor(0x00, 0x55, 0xBF),
                          QColor(0x23, 0x78, 0x41)};
  const double pitch = studDiameter * 42.0 / 34.0;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    painter.setBrush(studs[i]);
    painter.drawEllipse(QRectF(at.x() + i * pitch, at.y(), studDiameter, studDiameter));
  }
  painter.restore();
}

std::unique_ptr<QSplashScreen> ShowSplash() {
  QPixmap picture(420, 220);
  picture.fill(QColor(0x1F, 0x3A, 0x5F));
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintStudRow(painter, QPointF(130, 40), 34);
    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setPointSize(28);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 90, 420, 60), Qt::AlignCenter, QStringLiteral("Tessellora"));
    QFont small = painter.font();
    small.setPointSize(10);
    small.setBold(false);
    painter.setFont(small);
    painter.drawText(QRect(0, 160, 420, 30), Qt::AlignCenter,
                     QStringLiteral("Version %1").arg(QStringLiteral(TESSELLORA_VERSION)));
  }
  auto splash = std::make_unique<QSplashScreen>(picture);
  splash->show();
  QApplication::processEvents();
  return splash;
}

}  // namespace tessellora::gui
