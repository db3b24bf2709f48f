#include "app/ui/PreferencesPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

#include "app/ApplicationState.h"
#include "lang/TextKeys.h"
#include "output/Currencies.h"

namespace tessellora {

PreferencesPanel::PreferencesPanel(QWidget* parent)
    : PanelGroup("PrefsGroup", intf::Preferences, info::PrefsSaveGroup, parent) {
  languageLabel_ = new QLabel;
  language_ = new QComboBox;
  language_->setObjectName("LangCombo");
  saveAtExit_ = new QCheckBox;
  saveAtExit_->setObjectName("SWSaveAtExit");
  saveAtExit_->setChecked(true);
  currencyLabel_ = new QLabel;
  currency_ = new QComboBox;
  currency_->setObjectName("CurCombo");
  for (const std::string& entry : CurrencyList()) currency_->addItem(Q(entry));
  unit_ = new QLineEdit;
  unit_->setObjectName("Coins");
  unit_->setMaximumWidth(70);
  guidelines_ = new QCheckBox;
  guidelines_->setObjectName("SWGuides");

  auto* grid = new QGridLayout(this);
  grid->addWidget(languageLabel_, 0, 0);
  grid->addWidget(language_, 0, 1);
  auto* currency = new QHBoxLayout;
  currency->addWidget(currency_, 1);
  currency->addWidget(new QLabel(QStringLiteral("/")));
  currency->addWidget(unit_);
  grid->addWidget(currencyLabel_, 1, 0, 1, 2);
  grid->addLayout(currency, 2, 0, 1, 2);
  grid->addWidget(guidelines_, 3, 0, 1, 2);
  grid->addWidget(saveAtExit_, 4, 0, 1, 2);
  grid->setColumnStretch(1, 1);

  connect(language_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) emit languageChosen(language_->itemText(index));
  });
  connect(saveAtExit_, &QCheckBox::toggled, this, &PreferencesPanel::saveAtExitToggled);
  connect(currency_, &QComboBox::currentIndexChanged, this, [this] { ReportCurrency(); });
  connect(unit_, &QLineEdit::editingFinished, this, [this] {
    if (unit_->isModified()) ReportCurrency();
    unit_->setModified(false);
  });
  connect(guidelines_, &QCheckBox::toggled, this, &PreferencesPanel::guidelinesToggled);
}

void PreferencesPanel::ApplyPanelTexts(const LanguageTexts& t) {
  languageLabel_->setText(Q(t.Intf(intf::Language)));
  saveAtExit_->setText(Q(t.Intf(intf::SaveAtExit)));
  currencyLabel_->setText(Q(t.Intf(intf::CurrencyPerAmount)));
  guidelines_->setText(Q(t.Intf(intf::ShowGuidelines)));
  saveAtExit_->setToolTip(Q(t.Tips(tips::SaveAtExit)));
  language_->setToolTip(Q(t.Tips(tips::Language)));
}

void PreferencesPanel::Show(const ApplicationState& app) {
  const Preferences& p = app.preferences;
  const QSignalBlocker blockers[] = {QSignalBlocker(language_), QSignalBlocker(currency_),
                                     QSignalBlocker(guidelines_)};
  QStringList languages;
  for (const std::string& name : app.languages) languages.append(Q(name));
  ShowItems(language_, languages);
  language_->setCurrentIndex(language_->findText(Q(app.session.LanguageName)));
  currency_->setCurrentIndex(std::clamp(p.Currency, 0, currency_->count() - 1));
  // Rewriting an unchanged text would move the cursor of someone typing.
  if (unit_->text() != Q(p.Unity)) unit_->setText(Q(p.Unity));
  guidelines_->setChecked(p.ShowGuides);
}

void PreferencesPanel::ReportCurrency() {
  emit currencyEdited(currency_->currentIndex(), currency_->currentText(), unit_->text());
}

}  // namespace tessellora
