#include "gui/GuiPrompter.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>
#include <QWidget>

namespace tessellora::gui {

GuiPrompter::GuiPrompter(QObject* parent) : QObject(parent) {}

void GuiPrompter::SetUnattended(bool answer) {
  unattended_ = true;
  answer_ = answer;
}

template <typename Show>
void GuiPrompter::OnGuiThread(Show&& show) {
  if (QThread::currentThread() == thread()) {
    show();
  } else {
    QMetaObject::invokeMethod(this, std::forward<Show>(show), Qt::BlockingQueuedConnection);
  }
}

template <typename Dialog>
auto GuiPrompter::Around(Dialog&& dialog) {
  if (beforeDialog_) beforeDialog_();
  auto answer = dialog();
  if (afterDialog_) afterDialog_();
  return answer;
}

// Records the message; true when no dialog is to be shown. Runs on the GUI
// thread only.
bool GuiPrompter::Quiet(const char* kind, const std::string& text) {
  said_.append(QString::fromLatin1(kind) + ": " + QString::fromStdString(text));
  return unattended_ || closing_.load();
}

void GuiPrompter::Warn(const std::string& text) {
  OnGuiThread([&] {
    if (!Quiet("warn", text))
      Around([&] {
        return QMessageBox::warning(window_, QCoreApplication::applicationName(),
                                    QString::fromStdString(text));
      });
  });
}

void GuiPrompter::Inform(const std::string& text) {
  OnGuiThread([&] {
    if (!Quiet("inform", text))
      Around([&] {
        return QMessageBox::information(window_, QCoreApplication::applicationName(),
                                        QString::fromStdString(text));
      });
  });
}

void GuiPrompter::Fatal(const std::string& text) {
  OnGuiThread([&] {
    if (!Quiet("fatal", text))
      Around([&] {
        return QMessageBox::critical(window_, QCoreApplication::applicationName(),
                                     QString::fromStdString(text));
      });
  });
}

bool GuiPrompter::Ask(const std::string& text) {
  bool yes = false;
  OnGuiThread([&] {
    if (Quiet("ask", text)) {
      yes = answer_;
      return;
    }
    yes = Around([&] {
            return QMessageBox::question(window_, QCoreApplication::applicationName(),
                                         QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No);
          }) == QMessageBox::Yes;
  });
  return yes;
}

std::optional<std::string> GuiPrompter::AskText(const std::string& caption, const std::string& prompt,
                                                const std::string& proposed) {
  std::optional<std::string> answer;
  OnGuiThread([&] {
    if (Quiet("asktext", caption + "|" + prompt)) {
      answer = proposed;
      return;
    }
    bool ok = false;
    const QString text = Around([&] {
      return QInputDialog::getText(window_, QString::fromStdString(caption), QString::fromStdString(prompt),
                                   QLineEdit::Normal, QString::fromStdString(proposed), &ok);
    });
    if (ok) answer = text.toStdString();
  });
  return answer;
}

}  // namespace tessellora::gui
