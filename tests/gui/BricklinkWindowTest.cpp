// The BrickLink colour table window, the catalogue pages and the wanted-list
// "Export" page in a started main window, with a small catalogue of three
// parts and three colours written into the catalogue folder: the matrix and
// its marks, the statistics line, auto-fill, tables built from the selection
// that become the current table, a failed catalogue import, and the wanted
// list of a mosaic edited and written.
//
// With TESSELLORA_LOOK_DIR set, the windows are also saved as PNG pictures
// there for a look.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/Folders.h"
#include "app/ui/SizePanels.h"
#include "bricklink/ui/BricklinkWindow.h"
#include "bricklink/ui/CatalogueDataPages.h"
#include "bricklink/ui/WantedListPage.h"
#include "engine/ui/ColourPanel.h"
#include "gui/CatalogueCommands.h"
#include "GuiTestSupport.h"
#include "gui/MainWindow.h"

using tessellora::BricklinkWindow;
using tessellora::CatalogueDataPages;
using tessellora::SelectionMark;
using tessellora::WantedListPage;
using tessellora::gui::MainWindow;
using tessellora::test::Find;
using tessellora::test::StartedWindow;

namespace {

constexpr int kGenerousWait = 180000;  // ms; a slow machine still finishes

// Parts 3001 (brick), 3024 (plate), 3437 (DUPLO); colours Black 11, Red 5 and
// Green 6, which no part comes in. 3437 in Red has the price "0".
constexpr const char* kParts = R"(<CATALOG>
  <ITEM number="3001"><category>Brick</category><description>Brick 2 x 4</description><width>2</width><length>4</length></ITEM>
  <ITEM number="3024"><category>Plate</category><description>Plate 1 x 1</description><width>1</width><length>1</length></ITEM>
  <ITEM number="3437"><category>Duplo, Brick</category><description>Duplo Brick 2 x 2</description><width>2</width><length>2</length></ITEM>
</CATALOG>)";
constexpr const char* kColours = R"(<colours>
  <colour number="11"><name>Black</name><hex>212121</hex><red>33</red><green>33</green><blue>33</blue></colour>
  <colour number="5"><name>Red</name><hex>B30006</hex><red>179</red><green>0</green><blue>6</blue></colour>
  <colour number="6"><name>Green</name><hex>00852B</hex><red>0</red><green>133</green><blue>43</blue></colour>
</colours>)";
constexpr const char* kPartColours = R"(<parts>
  <part id="3001"><color>11</color><offered>40</offered></part>
  <part id="3001"><color>5</color><offered>30</offered></part>
  <part id="3024"><color>11</color><offered>90</offered></part>
  <part id="3024"><color>5</color><offered>80</offered></part>
  <part id="3437"><color>5</color><offered>1</offered></part>
</parts>)";
constexpr const char* kPrices = R"(<prices origin="estimated">
  <price part="3001"><color>11</color><usedlots>4</usedlots><usedqty>100</usedqty><usedmin>0.05</usedmin><usedavg>0.10</usedavg><usedqtyavg>0.09</usedqtyavg><usedmax>0.20</usedmax><newqty>40</newqty><newavg>0.25</newavg></price>
  <price part="3001"><color>5</color><usedlots>3</usedlots><usedqty>50</usedqty><usedavg>0.12</usedavg><newqty>20</newqty><newavg>0.30</newavg></price>
  <price part="3024"><color>11</color><usedlots>9</usedlots><usedqty>500</usedqty><usedmin>0.01</usedmin><usedavg>0.03</usedavg><usedqtyavg>0.02</usedqtyavg><usedmax>0.08</usedmax><newqty>900</newqty><newavg>0.05</newavg></price>
  <price part="3024"><color>5</color><usedlots>8</usedlots><usedqty>300</usedqty><usedmin>0.01</usedmin><usedavg>0.02</usedavg><usedqtyavg>0.02</usedqtyavg><usedmax>0.06</usedmax><newqty>700</newqty><newavg>0.04</newavg></price>
  <price part="3437"><color>5</color><usedlots>1</usedlots><usedqty>2</usedqty><usedavg>0</usedavg></price>
</prices>)";

enum Part { k3001, k3024, k3437 };
enum Colour { kBlack, kRed, kGreen };

void WriteFile(const QString& file, const char* text) {
  QFile out(file);
  QVERIFY(out.open(QIODevice::WriteOnly));
  out.write(text);
}

void SaveLook(QWidget* window, const char* name) {
  const QByteArray dir = qgetenv("TESSELLORA_LOOK_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(dir));
  QVERIFY(window->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name)));
}

// A click on a part's header or on a colour's row header.
void ClickPart(BricklinkWindow* window, int part) {
  QHeaderView* header = window->matrixView()->horizontalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(part) + 10, header->height() - 6));
}
void ClickColour(BricklinkWindow* window, int colour) {
  QHeaderView* header = window->matrixView()->verticalHeader();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(10, header->sectionViewportPosition(colour) + header->sectionSize(colour) / 2));
}

QString Cell(const BricklinkWindow* window, int colour, int part) {
  const QAbstractItemModel* model = window->matrixView()->model();
  return model->data(model->index(colour, part)).toString();
}

std::vector<SelectionMark> Marks(std::initializer_list<SelectionMark> marks) {
  return marks;
}

constexpr SelectionMark kOn = SelectionMark::Selected;
constexpr SelectionMark kOff = SelectionMark::None;
constexpr SelectionMark kNone = SelectionMark::NotAvailable;

}  // namespace

class BricklinkWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void matrixHeadersAndMarksFollowTheClicks();
  void shippedCatalogueFillsTheWindow();
  void autoFillAndReset();
  void tablesOfTheSelectionBecomeCurrent();
  void catalogueDataPages();
  void failedImportAndUpdateLeaveTheCatalogue();
  void wantedListOfAMosaicIsEditedAndWritten();

 private:
  BricklinkWindow* OpenBricklinkWindow(MainWindow& window);

  std::unique_ptr<QTemporaryDir> home_;
  QString catalogueFolder_;
};

void BricklinkWindowTest::init() {
  home_ = std::make_unique<QTemporaryDir>();
  QVERIFY(home_->isValid());
  qputenv("TESSELLORA_HOME", home_->path().toLocal8Bit());
  catalogueFolder_ = QString::fromStdString(tessellora::ResolveFolders().CatalogueFolder);
  QVERIFY(QDir().mkpath(catalogueFolder_));
  const QDir folder(catalogueFolder_);
  WriteFile(folder.filePath("Bricklink_Catalogue.xml"), kParts);
  WriteFile(folder.filePath("Bricklink_Colours.xml"), kColours);
  WriteFile(folder.filePath("Bricklink_Parts.xml"), kPartColours);
  WriteFile(folder.filePath("Bricklink_Prices.xml"), kPrices);
  QImage picture(80, 40, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QVERIFY(picture.save(folder.filePath("3001.jpg"), "JPG"));
}

void BricklinkWindowTest::cleanup() {
  home_.reset();
  qunsetenv("TESSELLORA_HOME");
}

BricklinkWindow* BricklinkWindowTest::OpenBricklinkWindow(MainWindow& window) {
  auto* action = Find<QAction>(&window, "BricklinkColorTable");
  if (!action) return nullptr;
  action->trigger();
  BricklinkWindow* bricklink = window.bricklinkWindow();
  if (!QTest::qWaitForWindowExposed(bricklink)) return nullptr;
  return bricklink;
}

void BricklinkWindowTest::matrixHeadersAndMarksFollowTheClicks() {
  auto main = StartedWindow();
  BricklinkWindow* window = OpenBricklinkWindow(*main);
  QVERIFY(window);
  QCOMPARE(window->windowTitle(), QString("Tessellora - Bricklink Data"));
  QCOMPARE(main->secondaryWindows()[2], static_cast<QWidget*>(window));

  // Colours are rows, parts columns; the headers name them.
  const QAbstractItemModel* model = window->matrixView()->model();
  QCOMPARE(model->rowCount(), 3);
  QCOMPARE(model->columnCount(), 3);
  QCOMPARE(model->headerData(k3001, Qt::Horizontal).toString(), QString("2x4\n3001\nBrick\n\u2713"));
  QCOMPARE(model->headerData(k3437, Qt::Horizontal).toString(), QString("2x2\n3437\nDuplo, Brick\n"));
  QCOMPARE(model->headerData(kGreen, Qt::Vertical).toString(), QString("\u2717 3 6 Green 00852B"));
  QCOMPARE(Cell(window, kBlack, k3001), QString("0.10"));
  QCOMPARE(Cell(window, kGreen, k3001), QString());
  QCOMPARE(window->priceKindBox()->currentText(), QString("Used Average"));
  QVERIFY(window->estimatedLabel()->isVisible());  // the catalogue's prices are estimates

  // The first part and colour are selected, the colour without parts is not
  // available.
  QCOMPARE(window->matrix().PartMarks, Marks({kOn, kOff, kOff}));
  QCOMPARE(window->matrix().ColourMarks, Marks({kOn, kOff, kNone}));
  const QString statistics = "Amount of parts-colour combinations: %1  (%2 bricks in %3 colours)";
  QCOMPARE(window->statisticsLabel()->text(), statistics.arg(1).arg(1).arg(1));
  SaveLook(window, "bricklink-window.png");

  // Clicks on the headers toggle the marks; the statistics follow.
  ClickPart(window, k3024);
  QCOMPARE(window->statisticsLabel()->text(), statistics.arg(2).arg(2).arg(1));
  ClickColour(window, kRed);
  QCOMPARE(window->statisticsLabel()->text(), statistics.arg(4).arg(2).arg(2));
  ClickPart(window, k3001);
  QCOMPARE(window->matrix().PartMarks, Marks({kOff, kOn, kOff}));
  QCOMPARE(window->statisticsLabel()->text(), statistics.arg(2).arg(1).arg(2));
  // A cross is cleared by a click, not turned into a check mark.
  ClickColour(window, kGreen);
  QCOMPARE(window->matrix().ColourMarks, Marks({kOn, kOn, kOff}));

  // The last part clicked shows its picture when there is one.
  QCOMPARE(window->shownPart(), int(k3001));
  QVERIFY(!window->pictureLabel()->pixmap().isNull());
  ClickPart(window, k3024);
  QVERIFY(window->pictureLabel()->pixmap().isNull());

  // Another price kind, then the quantities; the marks stay.
  window->priceKindBox()->setCurrentIndex(5);  // New Average
  QCOMPARE(Cell(window, kBlack, k3001), QString("0.25"));
  QTest::mouseClick(window->amountButton(), Qt::LeftButton, {},
                    QPoint(8, window->amountButton()->height() / 2));
  QCOMPARE(Cell(window, kBlack, k3001), QString("40"));
  QCOMPARE(window->matrix().ColourMarks, Marks({kOn, kOn, kOff}));
  SaveLook(window, "bricklink-window-amounts.png");

  // Exit hides the window and keeps the marks.
  Find<QAction>(window, "ExitForm")->trigger();
  QVERIFY(!window->isVisible());
  OpenBricklinkWindow(*main);
  QCOMPARE(window->matrix().ColourMarks, Marks({kOn, kOn, kOff}));
}

// Without a catalogue of the user's, the one shipped is installed at start-up
// and shown.
void BricklinkWindowTest::shippedCatalogueFillsTheWindow() {
  QVERIFY(QDir(catalogueFolder_).removeRecursively());
  auto main = StartedWindow();
  BricklinkWindow* window = OpenBricklinkWindow(*main);
  QVERIFY(window);
  const tessellora::Catalogue& catalogue = main->app().catalogue;
  QVERIFY(catalogue.Parts.size() > 10);
  QCOMPARE(window->matrixView()->model()->columnCount(), int(catalogue.Parts.size()));
  QCOMPARE(window->matrixView()->model()->rowCount(), int(catalogue.Colours.size()));
  QCOMPARE(window->estimatedLabel()->isVisible(), catalogue.EstimatedPrices);
  Find<QAction>(window, "AutoFillColours")->trigger();
  Find<QAction>(window, "AutoFillBricks")->trigger();
  SaveLook(window, "bricklink-window-shipped.png");
}

void BricklinkWindowTest::autoFillAndReset() {
  auto main = StartedWindow();
  BricklinkWindow* window = OpenBricklinkWindow(*main);
  QVERIFY(window);
  // 3001 selected: the colours it has a price in.
  Find<QAction>(window, "AutoFillColours")->trigger();
  QCOMPARE(window->matrix().ColourMarks, Marks({kOn, kOn, kOff}));
  // Black and Red: the parts with a price in them, but not 3437 whose only
  // price is "0".
  Find<QAction>(window, "AutoFillBricks")->trigger();
  QCOMPARE(window->matrix().PartMarks, Marks({kOn, kOn, kOff}));
  QVERIFY(window->statisticsLabel()->text().startsWith("Amount of parts-colour combinations: 4 "));
  Find<QAction>(window, "ResetTable")->trigger();
  QCOMPARE(window->matrix().PartMarks, Marks({kOn, kOff, kOff}));
  QCOMPARE(window->matrix().ColourMarks, Marks({kOn, kOff, kOff}));
}

void BricklinkWindowTest::tablesOfTheSelectionBecomeCurrent() {
  auto main = StartedWindow();
  BricklinkWindow* window = OpenBricklinkWindow(*main);
  QVERIFY(window);
  tessellora::ApplicationState& app = main->app();
  ClickPart(window, k3024);
  ClickColour(window, kRed);

  // The name is asked for (the unattended answer is the proposed name), the
  // table written to the colour table folder and read as the current one.
  Find<QPushButton>(window, "CreateTableBtn")->click();
  QVERIFY(main->prompter().said().contains("asktext: Save new LEGO table|Table name:"));
  const QString file =
      QDir(QString::fromStdString(app.session.folders.ColourTableFolder)).filePath("Bricklink table.xml");
  QVERIFY(QFile::exists(file));
  QCOMPARE(QString::fromStdString(app.session.DataFile), file);
  QVERIFY(app.table.BricklinkTable);
  QCOMPARE(app.table.BrickIDs, (std::vector<std::string>{"3001", "3024"}));
  QCOMPARE(app.table.ColourCount, 2);
  // The main window shows the new table's colours.
  QCOMPARE(main->colourPanel()->colourList()->count(), 2);

  // A second table proposes a name that replaces nothing.
  Find<QAction>(window, "CreateColorTable")->trigger();
  QVERIFY(QFile::exists(
      QDir(QString::fromStdString(app.session.folders.ColourTableFolder)).filePath("Bricklink table 2.xml")));

  // Copy to current: the temporary set.
  ClickPart(window, k3001);
  Find<QPushButton>(window, "CopyToCurrentBtn")->click();
  QVERIFY(QString::fromStdString(app.session.DataFile).endsWith("/TempSet.xml"));
  QCOMPARE(app.table.BrickIDs, (std::vector<std::string>{"3024"}));

  // Copy from current marks exactly the loaded table's parts and colours.
  Find<QAction>(window, "ResetTable")->trigger();
  QCOMPARE(window->matrix().ColourMarks, Marks({kOn, kOff, kOff}));
  Find<QPushButton>(window, "CopyFromCurrentBtn")->click();
  QCOMPARE(window->matrix().PartMarks, Marks({kOff, kOn, kOff}));
  QCOMPARE(window->matrix().ColourMarks, Marks({kOn, kOn, kOff}));
}

void BricklinkWindowTest::catalogueDataPages() {
  auto main = StartedWindow();
  Find<QAction>(main.get(), "ShowBricklinkData")->trigger();
  CatalogueDataPages* pages = main->catalogueCommands()->dataPages();
  auto* tabs = qobject_cast<QTabWidget*>(pages->parent());
  QVERIFY(tabs);
  QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(pages->grid(CatalogueDataPages::kPartsList)));
  const struct {
    CatalogueDataPages::Page page;
    const char* title;
    int rows;
    QStringList firstRow;
  } cases[] = {
      {CatalogueDataPages::kPartsList, " Partslist ", 5, {"1", "3001", "11", "40"}},
      {CatalogueDataPages::kColours, " Colours ", 3, {"1", "11", "Black", "212121", "33", "33", "33"}},
      {CatalogueDataPages::kUsedPrices,
       " Bricklink used prices ",
       5,
       {"1", "3001", "11", "4", "100", "0.05", "0.10", "0.09", "0.20"}},
      {CatalogueDataPages::kNewPrices,
       " Bricklink new prices ",
       5,
       {"1", "3001", "11", "", "40", "", "0.25", "", ""}},
  };
  for (const auto& c : cases) {
    QTableView* grid = pages->grid(c.page);
    QVERIFY(grid);
    QCOMPARE(tabs->tabText(tabs->indexOf(grid)), QString(c.title));
    const QAbstractItemModel* model = grid->model();
    QCOMPARE(model->rowCount(), c.rows);
    QStringList first;
    for (int column = 0; column < model->columnCount(); ++column)
      first.append(model->data(model->index(0, column)).toString());
    QCOMPARE(first, c.firstRow);
  }
  // The colour names are painted in their colour, in ink that reads on it.
  const QAbstractItemModel* colours = pages->grid(CatalogueDataPages::kColours)->model();
  QCOMPARE(colours->data(colours->index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(179, 0, 6));
  QCOMPARE(colours->data(colours->index(1, 2), Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
  tabs->setCurrentWidget(pages->grid(CatalogueDataPages::kColours));
  SaveLook(tabs, "catalogue-colours-page.png");
  // Opening them again adds nothing.
  const int count = tabs->count();
  Find<QAction>(main.get(), "ShowBricklinkData")->trigger();
  QCOMPARE(tabs->count(), count);
}

void BricklinkWindowTest::failedImportAndUpdateLeaveTheCatalogue() {
  auto main = StartedWindow();
  BricklinkWindow* window = OpenBricklinkWindow(*main);
  QVERIFY(window);
  const QString broken = home_->filePath("broken.zip");
  WriteFile(broken, "not a zip");
  QVERIFY(main->catalogueCommands()->ImportZip(broken));
  QTRY_VERIFY_WITH_TIMEOUT(!main->IsCreating(), kGenerousWait);
  QVERIFY(main->prompter().said().back().startsWith("warn: The catalogue could not be imported"));
  QCOMPARE(main->app().catalogue.Parts.size(), size_t{3});
  QCOMPARE(window->matrixView()->model()->columnCount(), 3);
  QVERIFY(!window->progressBar()->isVisible());

  // Without an update source the check says why, and nothing is offered.
  QVERIFY(main->catalogueCommands()->RunCatalogueUpdate(true));
  QTRY_VERIFY_WITH_TIMEOUT(!main->IsCreating(), kGenerousWait);
  QVERIFY(window->statusLabel()->isVisible());
  QVERIFY(!window->statusLabel()->text().isEmpty());
  QVERIFY(!window->updateButton()->isEnabled());
  QCOMPARE(main->app().catalogue.Parts.size(), size_t{3});
}

void BricklinkWindowTest::wantedListOfAMosaicIsEditedAndWritten() {
  auto main = StartedWindow();
  BricklinkWindow* window = OpenBricklinkWindow(*main);
  QVERIFY(window);
  // A table of 1 x 1 plates in black and red.
  ClickPart(window, k3001);
  ClickPart(window, k3024);
  ClickColour(window, kRed);
  QVERIFY(main->catalogueCommands()->CreateColourTable("Plates"));
  window->hide();

  auto* exportAction = Find<QAction>(main.get(), "ExpBrickBtn");
  QVERIFY(!exportAction->isEnabled());  // no mosaic yet
  // A copy: the automatic save writes beside the picture.
  const QString picture = home_->filePath("chelsea.png");
  QVERIFY(QFile::copy(QStringLiteral(TESSELLORA_SAMPLE_PICTURE), picture));
  QVERIFY(main->OpenPicture(picture));
  main->sizePanel()->widthSpin()->setValue(16);
  QVERIFY(main->StartCreate());
  QTRY_VERIFY_WITH_TIMEOUT(!main->IsCreating(), kGenerousWait);
  QVERIFY(main->app().session.MosaicDone);
  QVERIFY(exportAction->isEnabled());
  exportAction->trigger();

  WantedListPage* page = main->catalogueCommands()->exportPage();
  QVERIFY(page);
  auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
  QCOMPARE(tabs->currentWidget(), static_cast<QWidget*>(page));
  QCOMPARE(tabs->tabText(tabs->currentIndex()), QString("Export"));
  QTableWidget* grid = page->grid();
  QCOMPARE(grid->columnCount(), 15);
  QCOMPARE(grid->horizontalHeaderItem(12)->text(), QString("Cond'n"));
  QVERIFY(grid->rowCount() >= 1 && grid->rowCount() <= 2);
  int pieces = 0;
  for (int r = 0; r < grid->rowCount(); ++r) {
    QCOMPARE(grid->item(r, 1)->text(), QString("3024"));
    const bool black = grid->item(r, 2)->text() == "11";
    QCOMPARE(grid->item(r, 10)->text(), QString(black ? "0.03" : "0.02"));  // the used average
    QCOMPARE(grid->item(r, 11)->text(), grid->item(r, 3)->text());
    pieces += grid->item(r, 3)->text().toInt();
  }
  QCOMPARE(pieces, main->app().session.MosaicWidth * main->app().session.MosaicHeight);
  // Painting: the colour cell in its colour, the figures grey and read-only,
  // the user's values editable on the base colour.
  const QTableWidgetItem* colour = grid->item(0, 2);
  QCOMPARE(colour->background().color(), colour->text() == "11" ? QColor(33, 33, 33) : QColor(179, 0, 6));
  QCOMPARE(colour->foreground().color(), QColor(Qt::white));
  QCOMPARE(grid->item(0, 0)->background().color(), page->palette().color(QPalette::Button));
  QCOMPARE(grid->item(0, 12)->background().color(), page->palette().color(QPalette::Base));
  for (int c = 0; c < 15; ++c)
    QVERIFY2(bool(grid->item(0, c)->flags() & Qt::ItemIsEditable) == (c >= 10),
             qPrintable(QString::number(c)));
  SaveLook(main.get(), "export-page.png");

  // The edits reach the file; the amount is not written.
  grid->item(0, 11)->setText("7");
  grid->item(0, 13)->setText("a <remark> & more");
  const QString file = home_->filePath("wanted.xml");
  QVERIFY(main->catalogueCommands()->SaveWantedListTo(file));
  QCOMPARE(main->prompter().said().back(),
           "inform: \xE2\x80\x9C"
           "Bricklink\xE2\x80\x9D wanted list successfully saved as:\n" +
               file);
  QFile written(file);
  QVERIFY(written.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(written.readAll());
  QCOMPARE(xml.count("<ITEM>"), grid->rowCount());
  QVERIFY(xml.contains("<ITEMID>3024</ITEMID>"));
  QVERIFY(xml.contains("<MINQTY>7</MINQTY>"));
  QVERIFY(xml.contains("<CONDITION>N</CONDITION>"));
  QVERIFY(xml.contains("<REMARKS>a &lt;remark&gt; &amp; more</REMARKS>"));

  // A file that cannot be written is named in a warning, with no success message.
  const QString unwritable = home_->filePath("missing/folder/wanted.xml");
  QVERIFY(!main->catalogueCommands()->SaveWantedListTo(unwritable));
  QVERIFY(main->prompter().said().back().startsWith("warn: "));
  QVERIFY(main->prompter().said().back().contains(unwritable));

  // The CSV forms of the same list.
  const QString csv = home_->filePath("parts.csv");
  QVERIFY(main->catalogueCommands()->SavePartsListTo(csv));
  QFile parts(csv);
  QVERIFY(parts.open(QIODevice::ReadOnly));
  QVERIFY(QString::fromUtf8(parts.readAll()).startsWith("PartID,ColorID,Colour,Quantity"));
}

QTEST_MAIN(BricklinkWindowTest)
#include "BricklinkWindowTest.moc"
