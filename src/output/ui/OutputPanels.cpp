#include "output/ui/OutputPanels.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include "app/ApplicationState.h"
#include "app/OutputCommands.h"
#include "lang/TextKeys.h"
#include "output/PdfCanvas.h"

namespace tessellora {

namespace {

void PaintSwatch(QToolButton* button, uint32_t rgb) {
  const QColor colour = QColor::fromRgb(rgb | 0xFF000000u);
  button->setStyleSheet(
      QStringLiteral("QToolButton { background: %1; border: 1px solid #808080; }").arg(colour.name()));
}

}  // namespace

PrintSpecialPanel::PrintSpecialPanel(QWidget* parent)
    : PanelGroup("PrintGroup", intf::PrintSpecial, info::PrintHelp, parent) {
  paperLabel_ = new QLabel;
  paper_ = new QComboBox;
  paper_->setObjectName("PDFSizeBox");
  for (const char* name : kPaperNames) paper_->addItem(QString::fromLatin1(name));
  orientationLabel_ = new QLabel;
  orientation_ = new QComboBox;
  orientation_->setObjectName("PDFOrientBox");
  orientation_->addItems({QString(), QString()});
  studsLabel_ = new QLabel;
  studs_ = new QSpinBox;
  studs_->setObjectName("PrintHor");
  studs_->setRange(8, 69);
  studs_->setSingleStep(2);
  studs_->setValue(32);
  pagesCaption_ = new QLabel;
  pages_ = new QLabel;
  pages_->setObjectName("PagesLbl");
  largeFont_ = new QCheckBox;
  largeFont_->setObjectName("SWLargePDF");
  newPage_ = new QCheckBox;
  newPage_->setObjectName("SWPagePDF");
  autoOpen_ = new QCheckBox;
  autoOpen_->setObjectName("CBAutoOpenPDF");
  save_ = new QPushButton;
  save_->setObjectName("SavePDFBtn");

  auto* grid = new QGridLayout(this);
  int row = 0;
  grid->addWidget(paperLabel_, row, 0);
  grid->addWidget(paper_, row++, 1);
  grid->addWidget(orientationLabel_, row, 0);
  grid->addWidget(orientation_, row++, 1);
  grid->addWidget(studsLabel_, row, 0);
  grid->addWidget(studs_, row++, 1);
  grid->addWidget(pagesCaption_, row, 0);
  grid->addWidget(pages_, row++, 1);
  grid->addWidget(largeFont_, row++, 0, 1, 2);
  grid->addWidget(newPage_, row++, 0, 1, 2);
  grid->addWidget(autoOpen_, row++, 0, 1, 2);
  grid->addWidget(save_, row++, 0, 1, 2);
  grid->setColumnStretch(1, 1);

  connect(studs_, &QSpinBox::valueChanged, this, [this] { CalculateMultiplePages(); });
  connect(save_, &QPushButton::clicked, this, &PrintSpecialPanel::savePdfClicked);
  auto reportSwitches = [this] { emit switchesChanged(largeFont_->isChecked(), newPage_->isChecked()); };
  connect(largeFont_, &QCheckBox::toggled, this, reportSwitches);
  connect(newPage_, &QCheckBox::toggled, this, reportSwitches);
  CalculateMultiplePages();
}

void PrintSpecialPanel::ApplyPanelTexts(const LanguageTexts& t) {
  paperLabel_->setText(Q(t.Intf(intf::Paper)));
  orientationLabel_->setText(Q(t.Intf(intf::Orientation)));
  orientation_->setItemText(0, Q(t.Intf(intf::Portrait)));
  orientation_->setItemText(1, Q(t.Intf(intf::Landscape)));
  studsLabel_->setText(Q(t.Intf(intf::StudsPerPage)));
  pagesCaption_->setText(Q(t.Intf(intf::AmountOfPages)));
  largeFont_->setText(Q(t.Intf(intf::LargePdfFont)));
  newPage_->setText(Q(t.Intf(intf::ColoursOnNewPage)));
  autoOpen_->setText(Q(t.Intf(intf::OpenPdfAfterSaving)));
  save_->setText(Q(t.Intf(intf::SavePdf)));
}

void PrintSpecialPanel::Show(const ApplicationState& app) {
  const QSignalBlocker blockLarge(largeFont_);
  const QSignalBlocker blockNewPage(newPage_);
  largeFont_->setChecked(app.preferences.PDFLargeFont);
  newPage_->setChecked(app.preferences.PDFExtraPage);
  width_ = app.session.Layout.Width();
  height_ = app.session.Layout.Height();
  CalculateMultiplePages();
  save_->setEnabled(MosaicReady(app));
}

void PrintSpecialPanel::SetStudsPerPage(int studs) {
  studs_->setValue(studs);
}

void PrintSpecialPanel::CalculateMultiplePages() {
  if (width_ <= 0 || height_ <= 0) {
    pages_->setText(QStringLiteral("-"));
    return;
  }
  pages_->setText(Q(PagesLabel(tessellora::CalculateMultiplePages(width_, height_, studs_->value()))));
}

PdfOptions PrintSpecialPanel::Options() const {
  PdfOptions options;
  options.Paper = paper_->currentIndex();
  options.Landscape = orientation_->currentIndex() == 1;
  options.StudsPerPage = studs_->value();
  options.LargeFont = largeFont_->isChecked();
  options.ColoursOnNewPage = newPage_->isChecked();
  options.OpenAfterSaving = autoOpen_->isChecked();
  return options;
}

SaveOptionsPanel::SaveOptionsPanel(QWidget* parent)
    : PanelGroup("SaveOptionsGroup", intf::SaveOptions, kNoHelp, parent) {
  outputLabel_ = new QLabel;
  sequence_ = new QRadioButton;
  sequence_->setObjectName("CBUseSeq");
  code_ = new QRadioButton;
  code_->setObjectName("CBUseCode");
  name_ = new QRadioButton;
  name_->setObjectName("CBUseName");
  auto* group = new QButtonGroup(this);
  group->addButton(sequence_, static_cast<int>(XlsxLabel::Sequence));
  group->addButton(code_, static_cast<int>(XlsxLabel::Code));
  group->addButton(name_, static_cast<int>(XlsxLabel::Name));
  sequence_->setChecked(true);
  lineLabel_ = new QLabel;
  lineSwatch_ = new QToolButton;
  lineSwatch_->setObjectName("Xbox");
  lineSwatch_->setFixedSize(28, 20);
  defaultSwatch_ = new QToolButton;
  defaultSwatch_->setObjectName("YBox");
  defaultSwatch_->setFixedSize(28, 20);
  PaintSwatch(lineSwatch_, lineColour_);
  PaintSwatch(defaultSwatch_, kDefaultXlsxLineColour);

  auto* grid = new QGridLayout(this);
  auto* radios = new QHBoxLayout;
  radios->addWidget(sequence_);
  radios->addWidget(code_);
  radios->addWidget(name_);
  radios->addStretch(1);
  auto* swatches = new QHBoxLayout;
  swatches->addWidget(lineSwatch_);
  swatches->addWidget(defaultSwatch_);
  swatches->addStretch(1);
  grid->addWidget(outputLabel_, 0, 0, 1, 2);
  grid->addLayout(radios, 1, 0, 1, 2);
  grid->addWidget(lineLabel_, 2, 0);
  grid->addLayout(swatches, 2, 1);
  grid->setColumnStretch(1, 1);

  connect(group, &QButtonGroup::idClicked, this,
          [this](int id) { emit labelChanged(static_cast<XlsxLabel>(id)); });
  connect(lineSwatch_, &QToolButton::clicked, this, &SaveOptionsPanel::lineColourClicked);
  connect(defaultSwatch_, &QToolButton::clicked, this, &SaveOptionsPanel::defaultColourClicked);
}

void SaveOptionsPanel::ApplyPanelTexts(const LanguageTexts& t) {
  outputLabel_->setText(Q(t.Intf(intf::ExcelOutput)));
  sequence_->setText(Q(t.Intf(intf::UseSequence)));
  code_->setText(Q(t.Intf(intf::UseCode)));
  name_->setText(Q(t.Intf(intf::UseName)));
  lineLabel_->setText(Q(t.Intf(intf::ExcelLineColour)));
  defaultSwatch_->setToolTip(Q(t.Intf(intf::DefaultLineColour)));
}

void SaveOptionsPanel::Show(const ApplicationState& app) {
  const XlsxOptions options = XlsxOptionsOf(app);
  (options.Label == XlsxLabel::Name   ? name_
   : options.Label == XlsxLabel::Code ? code_
                                      : sequence_)
      ->setChecked(true);
  ShowLineColour(options.LineColour);
}

XlsxLabel SaveOptionsPanel::Label() const {
  return name_->isChecked() ? XlsxLabel::Name : code_->isChecked() ? XlsxLabel::Code : XlsxLabel::Sequence;
}

void SaveOptionsPanel::ShowLineColour(uint32_t rgb) {
  if ((rgb & 0xFFFFFFu) == lineColour_) return;
  lineColour_ = rgb & 0xFFFFFFu;
  PaintSwatch(lineSwatch_, lineColour_);
}

}  // namespace tessellora
