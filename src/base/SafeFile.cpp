#include "base/SafeFile.h"

#include "base/Error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrnoText(int Number)
{
    return std::generic_category().message(Number);
}

// The file a path names: a symbolic link is replaced through, not overwritten, also while
// what it names does not exist yet (a link that a dotfile manager made before its target).
std::string TargetOf(const std::string &Path)
{
    std::filesystem::path Current(Path);
    // As many links as the system follows before it gives up; a longer chain stays a link,
    // which the checks below refuse.
    constexpr int MaxLinks = 40;
    for (int Link = 0; Link < MaxLinks; ++Link) {
        struct stat Status
        {
        };
        if (::lstat(Current.c_str(), &Status) != 0 || !S_ISLNK(Status.st_mode)) {
            break;
        }
        std::error_code Error;
        const std::filesystem::path Next = std::filesystem::read_symlink(Current, Error);
        if (Error) {
            break;
        }
        Current = Next.is_absolute() ? Next : Current.parent_path() / Next;
    }
    return Current.string();
}

std::string FolderOf(const std::string &Path)
{
    const std::string Folder = std::filesystem::path(Path).parent_path().string();
    return Folder.empty() ? "." : Folder;
}

std::string NameOf(const std::string &Path)
{
    return std::filesystem::path(Path).filename().string();
}

mode_t NewFileMode()
{
    // The only way to read the process's file-creation mask is to set it.
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    return 0666 & ~Mask;
}

// Renames can be lost on a crash until the folder itself reaches the disk. Some file
// systems cannot sync a folder; the file is in place either way, so that is no failure.
void SyncFolder(const std::string &Folder)
{
    const int Descriptor = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Descriptor >= 0) {
        ::fsync(Descriptor);
        ::close(Descriptor);
    }
}

// The temporary file's name: the target's name (cut so that the whole stays within the
// system's limit on a name), this program's mark, mkstemp's six letters or digits and a
// fixed ending. No person names a file so, which is what lets a later write tell a file
// that an interrupted write of this program left from a file of the user's.
constexpr std::string_view TemporaryMark = ".hueloft-";
constexpr std::string_view TemporaryRandom = "XXXXXX";
constexpr std::string_view TemporaryEnding = ".tmp";

std::string TemporaryStem(const std::string &Name)
{
    constexpr std::size_t MaxName = 255;
    const std::size_t Room =
        MaxName - 1 - TemporaryMark.size() - TemporaryRandom.size() - TemporaryEnding.size();
    return "." + Name.substr(0, Room) + std::string(TemporaryMark);
}

bool IsTemporaryNameOf(const std::string &Entry, const std::string &Name)
{
    const std::string Stem = TemporaryStem(Name);
    if (Entry.size() != Stem.size() + TemporaryRandom.size() + TemporaryEnding.size() ||
        !Entry.starts_with(Stem) || !Entry.ends_with(TemporaryEnding)) {
        return false;
    }
    for (std::size_t Index = Stem.size(); Index < Stem.size() + TemporaryRandom.size(); ++Index) {
        const char Character = Entry[Index];
        const bool Alphanumeric = (Character >= 'a' && Character <= 'z') ||
                                  (Character >= 'A' && Character <= 'Z') ||
                                  (Character >= '0' && Character <= '9');
        if (!Alphanumeric) {
            return false;
        }
    }
    return true;
}

bool SameFile(const struct stat &One, const struct stat &Other)
{
    return One.st_dev == Other.st_dev && One.st_ino == Other.st_ino;
}

// Temporary files that an interrupted write of the same target left behind (a killed
// program cannot remove its own). Only what carries every mark of one goes: this
// program's name for it, a regular file of this user with no other name, and no lock on
// it (a writer at work holds one on its temporary file).
void RemoveStaleTemporaryFiles(const std::string &Folder, const std::string &Name, const std::string &Own)
{
    std::error_code Error;
    std::filesystem::directory_iterator Entries(Folder, Error);
    if (Error) {
        return;
    }
    for (const std::filesystem::directory_entry &Entry : Entries) {
        const std::string EntryName = Entry.path().filename().string();
        const std::string Path = Folder + "/" + EntryName;
        if (!IsTemporaryNameOf(EntryName, Name) || Path == Own) {
            continue;
        }
        const int Descriptor = ::open(Path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (Descriptor < 0) {
            continue;
        }
        struct stat Opened
        {
        };
        struct stat Named
        {
        };
        // The name must still be the file that was locked: a writer may have renamed it
        // into place, and another may have made a new one under the same name meanwhile.
        if (::fstat(Descriptor, &Opened) == 0 && S_ISREG(Opened.st_mode) && Opened.st_nlink == 1 &&
            Opened.st_uid == ::geteuid() && ::flock(Descriptor, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(Path.c_str(), &Named) == 0 && SameFile(Opened, Named)) {
            ::unlink(Path.c_str());
        }
        ::close(Descriptor);
    }
}

// A new temporary file beside the target, locked for as long as the returned descriptor
// or a copy of it is open, so that no other writer takes it for a stale one. Between its
// creation and the lock another writer may have removed it: then it is made anew.
int MakeLockedTemporary(const TFileWriterCalls &Calls, const std::string &Folder, const std::string &Name,
                        std::string &Temporary)
{
    constexpr int Attempts = 3;
    for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
        Temporary =
            Folder + "/" + TemporaryStem(Name) + std::string(TemporaryRandom) + std::string(TemporaryEnding);
        const int Descriptor =
            Calls.MakeTemporary(Temporary.data(), static_cast<int>(TemporaryEnding.size()));
        if (Descriptor < 0) {
            return Descriptor;
        }
        struct stat Opened
        {
        };
        struct stat Named
        {
        };
        if (::flock(Descriptor, LOCK_EX) == 0 && ::fstat(Descriptor, &Opened) == 0 &&
            ::lstat(Temporary.c_str(), &Named) == 0 && SameFile(Opened, Named)) {
            return Descriptor;
        }
        ::close(Descriptor);
    }
    errno = EEXIST;
    return -1;
}

} // namespace

const TFileWriterCalls &SystemFileWriterCalls()
{
    static const TFileWriterCalls Calls{::mkstemps, ::write, ::fsync, ::rename};
    return Calls;
}

void WriteFileSafely(const std::string &Path, std::string_view Bytes, TMissingFolder MissingFolder,
                     const TFileWriterCalls &Calls)
{
    const auto Fail = [&](const std::string &Reason) {
        throw THueloftError("Cannot write " + Path + ": " + Reason);
    };

    const std::string Target = TargetOf(Path);
    // A link's target is written where it points, but no folder is made for it there.
    if (Target != Path) {
        MissingFolder = TMissingFolder::Refuse;
    }
    const std::string Folder = FolderOf(Target);
    if (NameOf(Target).empty()) {
        Fail("not a file name");
    }
    struct stat FolderStatus
    {
    };
    if (::stat(Folder.c_str(), &FolderStatus) != 0) {
        const int Number = errno;
        if (Number != ENOENT || MissingFolder == TMissingFolder::Refuse) {
            Fail(Number == ENOENT ? "the folder " + Folder + " does not exist"
                                  : "the folder " + Folder + ": " + ErrnoText(Number));
        }
        std::error_code Error;
        std::filesystem::create_directories(Folder, Error);
        if (Error) {
            Fail(Error.message());
        }
    } else if (!S_ISDIR(FolderStatus.st_mode)) {
        Fail(ErrnoText(ENOTDIR));
    }

    std::optional<struct stat> Old;
    struct stat Status
    {
    };
    if (::stat(Target.c_str(), &Status) == 0) {
        if (S_ISDIR(Status.st_mode)) {
            Fail(ErrnoText(EISDIR));
        }
        // A device or a pipe must never become a regular file (think of /dev/null).
        if (!S_ISREG(Status.st_mode)) {
            Fail("not a regular file");
        }
        Old = Status;
    } else if (errno != ENOENT) {
        Fail(ErrnoText(errno));
    }

    std::string Temporary;
    const int Descriptor = MakeLockedTemporary(Calls, Folder, NameOf(Target), Temporary);
    if (Descriptor < 0) {
        Fail("cannot create a temporary file in the folder " + Folder + ": " + ErrnoText(errno));
    }
    // Holds the lock from the close that reports the last write errors until the rename.
    const int LockHolder = ::dup(Descriptor);
    const auto Abandon = [&](int Number) {
        ::close(Descriptor);
        ::unlink(Temporary.c_str());
        if (LockHolder >= 0) {
            ::close(LockHolder);
        }
        Fail(ErrnoText(Number));
    };
    if (LockHolder < 0) {
        Abandon(errno);
    }
    RemoveStaleTemporaryFiles(Folder, NameOf(Target), Temporary);

    if (Old) {
        // Only a privileged program may give a file away; others keep their own ownership
        // (and the group, where they belong to it). The set-user-ID and set-group-ID bits
        // are not carried over: new content must never run with the old file's rights.
        if (::fchown(Descriptor, Old->st_uid, Old->st_gid) != 0) {
            [[maybe_unused]] const int Ignored = ::fchown(Descriptor, static_cast<uid_t>(-1), Old->st_gid);
        }
        ::fchmod(Descriptor, Old->st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID));
    } else {
        ::fchmod(Descriptor, NewFileMode());
    }

    std::size_t Written = 0;
    while (Written < Bytes.size()) {
        const ssize_t Count = Calls.Write(Descriptor, Bytes.data() + Written, Bytes.size() - Written);
        if (Count < 0 && errno == EINTR) {
            continue;
        }
        if (Count <= 0) {
            Abandon(Count < 0 ? errno : EIO);
        }
        Written += static_cast<std::size_t>(Count);
    }
    if (Calls.Sync(Descriptor) != 0) {
        Abandon(errno);
    }
    if (::close(Descriptor) != 0) {
        const int Number = errno;
        ::unlink(Temporary.c_str());
        ::close(LockHolder);
        Fail(ErrnoText(Number));
    }
    if (Calls.Rename(Temporary.c_str(), Target.c_str()) != 0) {
        const int Number = errno;
        ::unlink(Temporary.c_str());
        ::close(LockHolder);
        Fail(ErrnoText(Number));
    }
    ::close(LockHolder);
    SyncFolder(Folder);
}
