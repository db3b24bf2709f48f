#pragma once
// What the window tests share: finding a control by its object name, and a
// main window started as the program starts it, answering no questions.

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "gui/MainWindow.h"

namespace tessellora::test {

// The child of that name; null (with a warning that names it) when none.
template <typename Control>
Control* Find(const QObject* parent, const char* name) {
  auto* control = parent->findChild<Control*>(QString::fromLatin1(name));
  if (!control) qWarning("no control %s", name);
  return control;
}

// Started (the settings, languages and current table read), shown, and
// unattended: questions take their defaults, messages are only recorded.
inline std::unique_ptr<gui::MainWindow> StartedWindow() {
  auto window = std::make_unique<gui::MainWindow>();
  window->prompter().SetUnattended(true);
  const StartUpResult started = window->StartUp();
  if (!started.ok()) qWarning("start-up code %s", started.code.c_str());
  window->show();
  return window;
}

}  // namespace tessellora::test
