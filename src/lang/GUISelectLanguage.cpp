/*
 * Lets the user pick a language and applies the choice. SelectLanguage fills the dialog with the
 * catalogue's sorted section names, runs it modally, and on acceptance switches the catalogue,
 * then Qt's translator, then notifies the top-level windows. That order matters: windows that
 * fetch their texts again on the event must already find the new language in place.
 */
#include "lang/GUISelectLanguage.h"

#include "base/DesignScale.h"
#include "lang/GUILang.h"
#include "lang/QtTranslations.h"

#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <algorithm>

TfmSelectLanguage::TfmSelectLanguage(QWidget *Owner) : QDialog(Owner)
{
    setWindowTitle(QStringLiteral("Language"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    cmbLanguage = new QComboBox(this);
    cmbLanguage->setEditable(false);
    cmbLanguage->setMaxVisibleItems(20);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setMinimumWidth(DesignScale(*this, 100));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *Row = new QHBoxLayout(this);
    Row->addWidget(cmbLanguage, 1);
    Row->addWidget(btnOK);
    setFixedSize(DesignScale(*this, 414), DesignScale(*this, 88));
}

// Names is taken by value, so the caller's order is untouched. The stable sort keeps names that
// the collator finds equal in their incoming order.
std::vector<std::string> SortedLanguageNames(std::vector<std::string> Names, const QLocale &Locale)
{
    QCollator Collator(Locale);
    Collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(Names.begin(), Names.end(), [&](const std::string &Left, const std::string &Right) {
        return Collator.compare(QString::fromStdString(Left), QString::fromStdString(Right)) < 0;
    });
    return Names;
}

bool SelectLanguage(TLanguage &Catalogue, QWidget *Owner)
{
    // The owner may close while the dialog runs (an orderly end rejects it then); a guarded
    // pointer frees the dialog in either case.
    QPointer<TfmSelectLanguage> Dialog = new TfmSelectLanguage(Owner);
    for (const std::string &Name : SortedLanguageNames(Catalogue.SectionNames(), QLocale())) {
        Dialog->cmbLanguage->addItem(QString::fromStdString(Name));
    }
    // MatchFixedString ignores case, so a current language kept as "german" still selects
    // "German". With no match the index is -1 and the box shows no selection; OK then yields an
    // empty text and counts as no choice.
    Dialog->cmbLanguage->setCurrentIndex(Dialog->cmbLanguage->findText(
        QString::fromStdString(Catalogue.CurrentLanguage()), Qt::MatchFixedString));

    // exec() runs before the pointer is tested, which is what makes the test useful: Dialog turns
    // null if the owner destroyed it meanwhile.
    const bool Accepted = Dialog->exec() == QDialog::Accepted && Dialog;
    // The text is copied out before the dialog is deleted; deleting a null pointer does nothing.
    const std::string Chosen = Dialog ? Dialog->cmbLanguage->currentText().toStdString() : std::string();
    delete Dialog.data();
    if (!Accepted || Chosen.empty()) {
        return false;
    }
    // SetLanguage comes first because it can throw, in which case neither the translator nor any
    // window has been touched.
    Catalogue.SetLanguage(Chosen);
    LoadQtTranslations(Catalogue.CurrentLanguage());
    for (QWidget *Window : QApplication::topLevelWidgets()) {
        QEvent Change(QEvent::LanguageChange);
        QApplication::sendEvent(Window, &Change);
    }
    return true;
}
