// The About box names the program, its version and the libraries and fonts
// it is built with together with their licences; its captions follow the
// language.

#include <QLabel>
#include <QTextBrowser>
#include <QtTest>

#include "gui/AboutDialog.h"
#include "lang/LanguageTexts.h"
#include "lang/TextKeys.h"

using tessellora::LanguageTexts;
using tessellora::TextSection;
using tessellora::gui::AboutDialog;

class AboutDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void listsTheLibrariesWithTheirLicences();
  void captionsFollowTheLanguage();
};

void AboutDialogTest::listsTheLibrariesWithTheirLicences() {
  AboutDialog about(LanguageTexts::BuiltinEnglish());
  const QString list = about.libraryList()->toPlainText();
  const char* const expected[] = {
      "Qt 6",
      "LGPL v3",
      "libpng",
      "libpng licence",
      "libjpeg",
      "IJG licence",
      "zlib",
      "zlib licence",
      "pugixml",
      "MIT",
      "cairo",
      "LGPL 2.1 or MPL 1.1",
      "libxlsxwriter",
      "BSD 2-clause",
      "libimagequant",
      "GPL v3",
      "fontconfig",
      "CLI11",
      "BSD 3-clause",
      "nlohmann-json",
      "Carlito",
      "Liberation",
      "SIL Open Font Licence",
  };
  for (const char* text : expected) QVERIFY2(list.contains(QString::fromUtf8(text)), text);
  QCOMPARE(about.windowTitle(), QString("About Tessellora"));
  QCOMPARE(about.findChild<QLabel*>("Version")->text(), QString("Version " TESSELLORA_VERSION));
  // For a look at the box: TESSELLORA_LOOK_DIR=folder.
  const QString look = qEnvironmentVariable("TESSELLORA_LOOK_DIR");
  if (!look.isEmpty()) about.grab().save(look + "/about.png");
}

void AboutDialogTest::captionsFollowTheLanguage() {
  LanguageTexts dutch;
  dutch.Set(TextSection::Interface, tessellora::intf::AboutTessellora, "Over Tessellora");
  dutch.Set(TextSection::Interface, tessellora::intf::Version, "Versie");
  dutch.Set(TextSection::Interface, tessellora::intf::Licence, "Licentie");
  const AboutDialog about(dutch);
  QCOMPARE(about.windowTitle(), QString("Over Tessellora"));
  QCOMPARE(about.findChild<QLabel*>("Version")->text(), QString("Versie " TESSELLORA_VERSION));
  QVERIFY(about.libraryList()->toPlainText().contains("Licentie"));
}

QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
