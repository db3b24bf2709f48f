#pragma once
// Application-wide pieces of the desktop program: the visual style and the
// splash window.

#include <QString>
#include <QStringList>
#include <memory>

class QSplashScreen;

namespace tessellora {
struct ApplicationState;
}

namespace tessellora::gui {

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

}  // namespace tessellora::gui
