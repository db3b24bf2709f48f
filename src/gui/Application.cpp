#include "gui/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPalette>
#include <QSplashScreen>
#include <QStyle>
#include <QStyleFactory>

#include "app/ApplicationState.h"
#include "app/Settings.h"

namespace tessellora::gui {

namespace {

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

std::unique_ptr<QSplashScreen> ShowSplash() {
  QPixmap picture(420, 220);
  picture.fill(QColor(0x1F, 0x3A, 0x5F));
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A row of studs as the product's mark.
    const QColor studs[] = {QColor(0xC9, 0x1A, 0x09), QColor(0xF2, 0xCD, 0x37), QColor(0x00, 0x55, 0xBF),
                            QColor(0x23, 0x78, 0x41)};
    for (int i = 0; i < 4; ++i) {
      painter.setBrush(studs[i]);
      painter.setPen(Qt::NoPen);
      painter.drawEllipse(QRectF(130 + i * 42, 40, 34, 34));
    }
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
