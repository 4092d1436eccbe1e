#pragma once

#include "color/ColorModels.h"
#include "list/CommentStore.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TColorListHistory;
class TColorListModel;
class TListDialogs;
class TPickLoop;

/// Where the colour list's files are read and written; the program uses the disk, tests
/// put failures in its place. Read runs on a worker thread, one read at a time.
class TListFileStore
{
public:
    virtual ~TListFileStore() = default;
    /// The whole list in the file at Path; throws with the reader's message when it fails,
    /// and TListReadStopped (or nothing at all) once Stop is requested.
    virtual TColorListData Read(const std::string &Path, std::stop_token Stop) = 0;
    /// Writes Bytes to Path whole or not at all; throws with the file and the reason.
    virtual void Write(const std::string &Path, std::string_view Bytes) = 0;
};

/// The files on disk, written through a temporary file and a rename.
class TDiskListFileStore final : public TListFileStore
{
public:
    TColorListData Read(const std::string &Path, std::stop_token Stop) override;
    void Write(const std::string &Path, std::string_view Bytes) override;
};

/// The colour list's commands and files. The list model owns the entries and the
/// selection and shows the comments of the store kept here beside it; every change goes
/// through the model, so views follow its signals, and through the list's history, so it
/// can be undone.
class TColorListController : public QObject
{
    Q_OBJECT

public:
    /// Texts come from PickLoop, which also takes the colour of a clicked entry; Dialogs
    /// answers the commands' questions. Both must outlive the controller.
    TColorListController(TPickLoop &PickLoop, TListDialogs &Dialogs, QObject *Parent = nullptr);
    ~TColorListController() override;

    TColorListModel &Model() { return *FModel; }
    TComments &Comments();
    int SelectedIndex() const;

    /// Replaces the dialogs (tests answer in place of a user); Dialogs must outlive the
    /// controller or be replaced again.
    void SetDialogs(TListDialogs &Dialogs) { FDialogs = &Dialogs; }
    /// The dialogs in use, for the window's own messages (a settings file that cannot be
    /// written), so that tests answer those too.
    TListDialogs &Dialogs() { return *FDialogs; }
    /// Replaces where files are read and written; the controller keeps it.
    void SetFileStore(std::unique_ptr<TListFileStore> Store);

    void AddCurrentColor(TColor Color);
    void lbDrawClick();
    void lbDrawDblClick();
    void lbDrawKeyDown(int Key);
    void lbDrawStartDrag(int Index);
    void lbDrawDragDrop(int TargetIndex);
    void acCopyExecute();
    /// Asks for the selected colour's comment in a dialog titled Caption.
    void acCommentExecute(const QString &Caption);
    void acDeleteExecute();
    void acClearExecute();
    void acOpenExecute();
    void acSaveExecute();
    /// Opens a list file by its extension. The file is read on a worker thread, so the
    /// window keeps answering; the list changes only when the whole file has been read, and
    /// a later open, or the end of the controller, stops an earlier read that is still
    /// running. A missing path or a folder does nothing.
    void OpenColorList(const std::string &Path);
    /// The list beside the program, read at every start like OpenColorList: the entries the
    /// user added while it was read stay on top of it, and it leaves no undo step.
    void OpenStartupColorList(const std::string &Path);
    /// True from the start of a read until its list (or its failure) arrives.
    bool IsReading() const { return FReadingPath.has_value(); }
    /// Every entry's text changed (a new notation).
    void NotifyTextsChanged();

    /// Takes back or does again the latest change of the list's entries or comments.
    void acUndoExecute();
    void acRedoExecute();
    bool CanUndo() const;
    bool CanRedo() const;
    /// Forgets every undo step: the list the program starts with is not a user's change.
    void ForgetUndoSteps();

signals:
    /// A step was recorded, undone, redone or forgotten: what Undo and Redo can do changed.
    void UndoStepsChanged();
    /// A file began to be read, or its read ended in whatever way.
    void ReadingChanged(bool Reading);

private:
    struct TReadResult;
    enum class TReadPurpose
    {
        Open,
        Startup
    };
    void StartReading(const std::string &Path, TReadPurpose Purpose);
    void FinishReading(unsigned Serial, const std::shared_ptr<TReadResult> &Result);
    // Asks the running read, if any, to stop, without waiting for its thread.
    void RetireReader();
    // Stops every read and waits for their threads.
    void StopReading();
    void ShowError(const std::string &Text);
    // Runs Change on the list's history and tells the window what undo can do now.
    void ChangeList(const std::function<void(TColorListHistory &)> &Change);

    TPickLoop &FPickLoop;
    TListDialogs *FDialogs;
    std::unique_ptr<TListFileStore> FFileStore;
    std::unique_ptr<TColorListModel> FModel;
    // Every change of the list goes through it, so each step can be taken back.
    std::unique_ptr<TColorListHistory> FHistory;
    int FDragIndex = 0;
    // The read in progress: its path, and a number that tells its answer from that of a
    // read it replaced. The thread is last, so that it ends before anything it uses.
    std::optional<std::string> FReadingPath;
    unsigned FReadSerial = 0;
    // Reads replaced by a later one: asked to stop, and joined once the later read is done,
    // so that a new Open never waits for an old file on the window's thread.
    std::vector<std::jthread> FRetiredReaders;
    std::jthread FReader;
};
