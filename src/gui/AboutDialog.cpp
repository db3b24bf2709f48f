#include "gui/AboutDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui/Application.h"
#include "lang/LanguageTexts.h"
#include "lang/TextKeys.h"

namespace tessellora::gui {

namespace {

struct UsedLibrary {
  const char* name;
  const char* licence;
};

// The libraries linked into the programs, as the copyright files of the
// Debian packages we build with name their licences.
constexpr UsedLibrary kLibraries[] = {
    {"Qt 6", "GNU LGPL v3 (or GPL v2)"},
    {"libpng", "libpng licence"},
    {"libjpeg (libjpeg-turbo)", "IJG licence; parts BSD 3-clause and zlib licence"},
    {"zlib", "zlib licence"},
    {"pugixml", "MIT (Expat)"},
    {"cairo", "GNU LGPL 2.1 or MPL 1.1"},
    {"libxlsxwriter", "BSD 2-clause"},
    {"libimagequant", "GNU GPL v3 or later"},
    {"fontconfig", "fontconfig licence (MIT style)"},
    {"CLI11", "BSD 3-clause"},
    {"nlohmann-json", "MIT (Expat)"},
    {"Carlito font", "SIL Open Font Licence 1.1"},
    {"Liberation fonts", "SIL Open Font Licence 1.1"},
};

QString Text(const LanguageTexts& texts, int key) {
  return QString::fromStdString(texts.Intf(key));
}

QString LibraryTable(const LanguageTexts& texts) {
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">");
  html += QStringLiteral("<tr><th align=\"left\">%1</th><th align=\"left\">%2</th></tr>")
              .arg(Text(texts, intf::Library).toHtmlEscaped(), Text(texts, intf::Licence).toHtmlEscaped());
  for (const UsedLibrary& library : kLibraries)
    html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                .arg(QString::fromUtf8(library.name).toHtmlEscaped(),
                     QString::fromUtf8(library.licence).toHtmlEscaped());
  return html + QStringLiteral("</table>");
}

QPixmap Mark() {
  QPixmap mark(80, 20);
  mark.fill(Qt::transparent);
  QPainter painter(&mark);
  PaintStudRow(painter, QPointF(1, 2), 16);
  return mark;
}

}  // namespace

AboutDialog::AboutDialog(const LanguageTexts& texts, QWidget* parent) : QDialog(parent) {
  setObjectName("AboutDialog");
  setWindowTitle(Text(texts, intf::AboutTessellora));

  auto* mark = new QLabel;
  mark->setPixmap(Mark());
  mark->setAlignment(Qt::AlignTop);
  auto* name = new QLabel(QStringLiteral("Tessellora"));
  QFont large = name->font();
  large.setPointSizeF(large.pointSizeF() * 1.6);
  large.setBold(true);
  name->setFont(large);
  auto* version =
      new QLabel(Text(texts, intf::Version) + QLatin1Char(' ') + QStringLiteral(TESSELLORA_VERSION));
  version->setObjectName("Version");
  version->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* purpose = new QLabel(Text(texts, intf::ProgramPurpose));
  purpose->setWordWrap(true);

  auto* heading = new QVBoxLayout;
  heading->addWidget(name);
  heading->addWidget(version);
  heading->addSpacing(6);
  heading->addWidget(purpose);
  auto* top = new QHBoxLayout;
  top->addWidget(mark, 0, Qt::AlignTop);
  top->addSpacing(8);
  top->addLayout(heading, 1);

  auto* listCaption = new QLabel(Text(texts, intf::LibrariesUsed));
  listCaption->setWordWrap(true);
  libraries_ = new QTextBrowser;
  libraries_->setObjectName("LibraryList");
  libraries_->setHtml(LibraryTable(texts));
  libraries_->setMinimumHeight(260);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  buttons->button(QDialogButtonBox::Close)->setText(Text(texts, intf::Close));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addWidget(listCaption);
  layout->addWidget(libraries_, 1);
  layout->addWidget(buttons);
  resize(480, 520);
}

void ShowAbout(QWidget* parent, const LanguageTexts& texts) {
  AboutDialog dialog(texts, parent);
  dialog.exec();
}

}  // namespace tessellora::gui
