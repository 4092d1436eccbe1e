#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLocale;
class QPushButton;
class TLanguage;

/// The language dialog: a list of the catalogue's languages and an OK button. Its texts stay
/// in English, so that a user who cannot read the current language can still find their own.
class TfmSelectLanguage : public QDialog
{
    Q_OBJECT

public:
    explicit TfmSelectLanguage(QWidget *Owner = nullptr);

    QComboBox *cmbLanguage = nullptr;
    QPushButton *btnOK = nullptr;
};

/// Names sorted the way the user's language sorts text, ignoring case.
std::vector<std::string> SortedLanguageNames(std::vector<std::string> Names, const QLocale &Locale);

/// Shows the language dialog over Owner with Catalogue's languages, the current one selected.
/// On OK the selected language becomes current, Qt's own dialogs follow it, and every open
/// window receives a QEvent::LanguageChange so that it sets its texts again; the result is
/// then true. Any other way of closing changes nothing and gives false.
bool SelectLanguage(TLanguage &Catalogue, QWidget *Owner);
