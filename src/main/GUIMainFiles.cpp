// Opening and saving the colour list: the file dialogs, the choice of reader and writer,
// and what the user is told when a file fails.
#include "main/GUIMain.h"

#include "base/Format.h"
#include "base/SafeFile.h"
#include "lang/GUILang.h"
#include "list/ColorListFiles.h"
#include "list/ColorListModel.h"
#include "list/GUITypes.h"

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>

#include <exception>
#include <utility>

namespace {

QString Utf8(std::string_view Text)
{
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

std::optional<QString> AskForFileToOpen(TfmZozezIruved &Window, const QString &Filter)
{
    if (Window.ListDialogs.ChooseOpenFile)
        return Window.ListDialogs.ChooseOpenFile(Filter);
    const QString Path = QFileDialog::getOpenFileName(&Window, QString(), QString(), Filter);
    if (Path.isEmpty())
        return std::nullopt;
    return Path;
}

std::optional<TfmZozezIruved::TSaveFileChoice>
AskForFileToSave(TfmZozezIruved &Window, const QStringList &Filters, const QString &DefaultSuffix)
{
    if (Window.ListDialogs.ChooseSaveFile)
        return Window.ListDialogs.ChooseSaveFile(Filters, DefaultSuffix);
    // The dialog asks before it overwrites a file unless told otherwise.
    QFileDialog Dialog(&Window);
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    Dialog.setNameFilters(Filters);
    Dialog.setDefaultSuffix(DefaultSuffix);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return TfmZozezIruved::TSaveFileChoice{Dialog.selectedFiles().constFirst(),
                                           static_cast<int>(Filters.indexOf(Dialog.selectedNameFilter()))};
}

void ShowErrorBox(TfmZozezIruved &Window, const std::string &Text)
{
    if (Window.ListDialogs.ShowError) {
        Window.ListDialogs.ShowError(Utf8(Text));
        return;
    }
    QMessageBox Box(QMessageBox::Critical, QString(), Utf8(Text), QMessageBox::Ok, &Window);
    Box.exec();
}

// One entry of a Qt file dialog filter: "Description (*.a *.b)" from patterns that are
// separated by ";".
QString FilterEntry(const std::string &Description, std::string_view Patterns)
{
    return Utf8(Description) + QStringLiteral(" (") +
           Utf8(Patterns).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

void TfmZozezIruved::acOpenExecute()
{
    const std::optional<QString> Path =
        AskForFileToOpen(*this, FilterEntry(Translate("Colour List"), OpenFilterPatterns));
    if (!Path || Path->isEmpty())
        return;
    OpenColorList(Path->toStdString());
}

void TfmZozezIruved::OpenColorList(const std::string &Path)
{
    const QFileInfo File(Utf8(Path));
    if (!File.exists() || File.isDir())
        return;
    // The whole file is read before anything changes, so a file that fails leaves the list
    // and its comments exactly as they were.
    try {
        TColorListData Data = OpenColorListFile(Path);
        FColorList->ReplaceAll(std::move(Data.Colors), std::move(Data.Comments));
    } catch (const std::exception &Error) {
        ShowErrorBox(*this, Format::Format(Translate("%s is not a correct colour list file: %s"),
                                           {Path, Error.what()}));
        return;
    }
}

void TfmZozezIruved::acSaveExecute()
{
    if (FColorList->Count() == 0)
        return;

    QStringList Filters;
    for (const TSaveFilter &Entry : SaveFilters)
        Filters << FilterEntry(
            Entry.Translated ? Translate(Entry.Description) : std::string(Entry.Description), Entry.Pattern);
    const std::optional<TSaveFileChoice> Choice =
        AskForFileToSave(*this, Filters, QString::fromLatin1(DefaultSaveExtension));
    if (!Choice || Choice->Path.isEmpty())
        return;
    // The selected filter entry alone picks the writer, whatever the name's extension.
    const std::size_t FilterIndex =
        Choice->FilterIndex >= 0 && static_cast<std::size_t>(Choice->FilterIndex) < SaveFilters.size()
            ? static_cast<std::size_t>(Choice->FilterIndex)
            : 0;
    const std::string Path = Choice->Path.toStdString();

    TColorTextStyle Style;
    Style.DisplayType = DisplayTypeFromIndex(cmbDisplayType->currentIndex());
    Style.DecimalSeparator = QLocale::system().decimalPoint().toStdString();

    std::string Bytes;
    try {
        Bytes = ColorListFileBytes(SaveFilters[FilterIndex].Format, FColorList->Colors(), *FComments, Style,
                                   Path);
    } catch (const std::exception &Error) {
        // The format cannot hold this list (an ACO file of more than 65535 colours).
        ShowErrorBox(*this, "Cannot write " + Path + ": " + Error.what());
        return;
    }
    try {
        WriteFileSafely(Path, Bytes);
    } catch (const std::exception &Error) {
        // The message names the file and the reason; any earlier file is left as it was.
        ShowErrorBox(*this, Error.what());
    }
}
