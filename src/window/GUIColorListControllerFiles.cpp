// Opening and saving the colour list: the file dialogs, the choice of reader and writer,
// and what the user is told when a file fails.
#include "window/GUIColorListController.h"

#include "base/Format.h"
#include "base/UserLocale.h"
#include "lang/GUILang.h"
#include "list/ColorListFiles.h"
#include "list/ColorListHistory.h"
#include "list/ColorListModel.h"
#include "window/GUIListDialogs.h"
#include "window/GUIPickLoop.h"

#include <QFileInfo>
#include <QMetaObject>

#include <exception>
#include <utility>
#include <vector>

namespace {

QString Utf8(std::string_view Text)
{
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

// One entry of a Qt file dialog filter: "Description (*.a *.b)" from patterns that are
// separated by ";".
QString FilterEntry(const std::string &Description, std::string_view Patterns)
{
    return Utf8(Description) + QStringLiteral(" (") +
           Utf8(Patterns).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

void TColorListController::ShowError(const std::string &Text)
{
    FDialogs->ShowError(Utf8(Text));
}

void TColorListController::acOpenExecute()
{
    const std::optional<QString> Path =
        FDialogs->ChooseOpenFile(FilterEntry(Translate("Colour List"), OpenFilterPatterns));
    if (!Path || Path->isEmpty())
        return;
    OpenColorList(Path->toStdString());
}

// What a worker's read gives the window: a list, or the reason it has none.
struct TColorListController::TReadResult
{
    TReadPurpose Purpose;
    std::string Path;
    std::optional<TColorListData> Data;
    std::string Error;
};

void TColorListController::OpenColorList(const std::string &Path)
{
    StartReading(Path, TReadPurpose::Open);
}

void TColorListController::OpenStartupColorList(const std::string &Path)
{
    StartReading(Path, TReadPurpose::Startup);
}

void TColorListController::StartReading(const std::string &Path, TReadPurpose Purpose)
{
    const QFileInfo File(Utf8(Path));
    if (!File.exists() || File.isDir())
        return;
    RetireReader();
    const unsigned Serial = ++FReadSerial;
    auto Result = std::make_shared<TReadResult>();
    Result->Purpose = Purpose;
    Result->Path = Path;
    FReadingPath = Path;
    // The worker uses nothing of the window but the store, which is not replaced while it
    // runs, and hands its result over through the event loop. The translated message is
    // made on the window's thread, when the result arrives.
    FReader = std::jthread([this, Store = FFileStore.get(), Serial, Result](std::stop_token Stop) {
        try {
            Result->Data = Store->Read(Result->Path, Stop);
        } catch (const TListReadStopped &) {
            return;
        } catch (const std::exception &Error) {
            Result->Error = Error.what();
        }
        if (Stop.stop_requested())
            return;
        QMetaObject::invokeMethod(
            this, [this, Serial, Result] { FinishReading(Serial, Result); }, Qt::QueuedConnection);
    });
    emit ReadingChanged(true);
}

void TColorListController::RetireReader()
{
    if (FReader.joinable()) {
        FReader.request_stop();
        FRetiredReaders.push_back(std::move(FReader));
    }
    FReadingPath.reset();
}

void TColorListController::StopReading()
{
    const bool WasReading = IsReading();
    RetireReader();
    // Each stops at its next step, within the time its reader takes for one file at most.
    FRetiredReaders.clear();
    if (WasReading)
        emit ReadingChanged(false);
}

void TColorListController::FinishReading(unsigned Serial, const std::shared_ptr<TReadResult> &Result)
{
    if (Serial != FReadSerial || !FReadingPath)
        return;
    if (FReader.joinable())
        FReader.join();
    FRetiredReaders.clear();
    FReadingPath.reset();
    emit ReadingChanged(false);
    // The whole file is read before anything changes, so a file that fails leaves the list
    // and its comments exactly as they were.
    if (!Result->Data) {
        ShowError(Format::Format(Translate("%s is not a correct colour list file: %s"),
                                 {Result->Path, Result->Error}));
        return;
    }
    TColorListData &Data = *Result->Data;
    if (Result->Purpose == TReadPurpose::Startup) {
        // Colours captured while the file was read are newer than it: they stay on top, with
        // any comment the user gave them.
        const std::vector<TColor> &Added = FModel->Colors();
        for (const TColor Color : Added) {
            const std::string &Comment = FModel->Comments().GetComment(Color);
            if (!Comment.empty())
                Data.Comments.SetComment(Color, Comment, false);
        }
        Data.Colors.insert(Data.Colors.begin(), Added.begin(), Added.end());
    }
    ChangeList([&](TColorListHistory &History) {
        History.ReplaceAll(std::move(Data.Colors), std::move(Data.Comments));
    });
    if (Result->Purpose == TReadPurpose::Startup)
        ForgetUndoSteps();
}

void TColorListController::acSaveExecute()
{
    if (FModel->Count() == 0)
        return;

    QStringList Filters;
    for (const TSaveFilter &Entry : SaveFilters)
        Filters << FilterEntry(
            Entry.Translated ? Translate(Entry.Description) : std::string(Entry.Description), Entry.Pattern);
    const std::optional<TSaveFileChoice> Choice =
        FDialogs->ChooseSaveFile(Filters, QString::fromLatin1(DefaultSaveExtension));
    if (!Choice || Choice->Path.isEmpty())
        return;
    // A typed extension that names a format picks its writer: a file called list.aco must
    // open again as one. The filter entry decides for any other name (the dialog has
    // added its extension to a name typed without one).
    const std::size_t FilterIndex =
        Choice->FilterIndex >= 0 && static_cast<std::size_t>(Choice->FilterIndex) < SaveFilters.size()
            ? static_cast<std::size_t>(Choice->FilterIndex)
            : 0;
    const std::string Path = Choice->Path.toStdString();
    const TListFileFormat Format = WriterFormatForPath(Path).value_or(SaveFilters[FilterIndex].Format);

    TColorTextStyle Style;
    Style.DisplayType = FPickLoop.DisplayType();
    Style.DecimalSeparator = UserDecimalSeparator();

    std::string Bytes;
    try {
        Bytes = ColorListFileBytes(Format, FModel->Colors(), FModel->Comments(), Style, Path);
    } catch (const std::exception &Error) {
        // The format cannot hold this list (an ACO file of more than 65535 colours).
        ShowError("Cannot write " + Path + ": " + Error.what());
        return;
    }
    try {
        FFileStore->Write(Path, Bytes);
    } catch (const std::exception &Error) {
        // The message names the file and the reason; any earlier file is left as it was.
        ShowError(Error.what());
    }
}
