/*
 * Answers the colour list's questions with modal Qt dialogs on top of the parent window. Each
 * asking method blocks until the user decides and returns nothing on cancel, so callers can tell a
 * cancelled dialog from an answer.
 */
#include "main/GUIListDialogs.h"

#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <cstdint>

namespace {

QColor ToQColor(TColor Color)
{
    const TRGB RGB = SplitColor(Color);
    return QColor(RGB.R, RGB.G, RGB.B);
}

// The colour is converted to RGB first because a QColor may hold another model, such as HSV.
TColor FromQColor(const QColor &Color)
{
    const QColor RGB = Color.toRgb();
    return JoinColor(MakeRGB(static_cast<std::uint8_t>(RGB.red()), static_cast<std::uint8_t>(RGB.green()),
                             static_cast<std::uint8_t>(RGB.blue())));
}

} // namespace

std::optional<TColor> TQtListDialogs::ChooseColor(TColor Initial)
{
    const QColor Chosen = QColorDialog::getColor(ToQColor(Initial), &FParent);
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!Chosen.isValid())
        return std::nullopt;
    return FromQColor(Chosen);
}

std::optional<QString> TQtListDialogs::InputText(const QString &Caption, const QString &Text)
{
    // The flag is needed because an empty text is a valid answer and looks the same as a cancelled
    // dialog.
    bool Confirmed = false;
    const QString Answer =
        QInputDialog::getText(&FParent, Caption, QString(), QLineEdit::Normal, Text, &Confirmed);
    if (!Confirmed)
        return std::nullopt;
    return Answer;
}

std::optional<QString> TQtListDialogs::ChooseOpenFile(const QString &Filter)
{
    const QString Path = QFileDialog::getOpenFileName(&FParent, QString(), QString(), Filter);
    if (Path.isEmpty())
        return std::nullopt;
    return Path;
}

std::optional<TSaveFileChoice> TQtListDialogs::ChooseSaveFile(const QStringList &Filters,
                                                              const QString &DefaultSuffix)
{
    // The dialog asks before it overwrites a file unless told otherwise.
    QFileDialog Dialog(&FParent);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    Dialog.setNameFilters(Filters);
    // Added only when the typed file name has no suffix of its own.
    Dialog.setDefaultSuffix(DefaultSuffix);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The filter is returned as its position in Filters, counted from 0; it is -1 if the selected
    // filter is not among them, and the first position if a filter is listed twice.
    return TSaveFileChoice{Dialog.selectedFiles().constFirst(),
                           static_cast<int>(Filters.indexOf(Dialog.selectedNameFilter()))};
}

void TQtListDialogs::ShowError(const QString &Text)
{
    QMessageBox Box(QMessageBox::Critical, QString(), Text, QMessageBox::Ok, &FParent);
    Box.exec();
}
