#include "base/SafeFile.h"

#include "base/Error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ErrnoText(int Number)
{
    return std::generic_category().message(Number);
}

// The file a path names: a symbolic link is replaced through, not overwritten.
std::string TargetOf(const std::string &Path)
{
    struct stat Status
    {
    };
    if (::lstat(Path.c_str(), &Status) != 0 || !S_ISLNK(Status.st_mode)) {
        return Path;
    }
    std::error_code Error;
    const std::filesystem::path Resolved = std::filesystem::weakly_canonical(Path, Error);
    return Error ? Path : Resolved.string();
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

} // namespace

const TFileWriterCalls &SystemFileWriterCalls()
{
    static const TFileWriterCalls Calls{::mkstemp, ::write, ::fsync, ::rename};
    return Calls;
}

void WriteFileSafely(const std::string &Path, std::string_view Bytes, TMissingFolder MissingFolder,
                     const TFileWriterCalls &Calls)
{
    const auto Fail = [&](const std::string &Reason) {
        throw THueloftError("Cannot write " + Path + ": " + Reason);
    };

    const std::string Target = TargetOf(Path);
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

    std::string Temporary = Folder + "/." + NameOf(Target) + ".XXXXXX";
    const int Descriptor = Calls.MakeTemporary(Temporary.data());
    if (Descriptor < 0) {
        Fail("cannot create a temporary file in the folder " + Folder + ": " + ErrnoText(errno));
    }
    const auto Abandon = [&](int Number) {
        ::close(Descriptor);
        ::unlink(Temporary.c_str());
        Fail(ErrnoText(Number));
    };

    if (Old) {
        // Only a privileged program may give a file away; others keep their own ownership
        // (and the group, where they belong to it). The mode comes last, since a change of
        // owner clears the set-user-ID bits.
        if (::fchown(Descriptor, Old->st_uid, Old->st_gid) != 0) {
            [[maybe_unused]] const int Ignored = ::fchown(Descriptor, static_cast<uid_t>(-1), Old->st_gid);
        }
        ::fchmod(Descriptor, Old->st_mode & 07777);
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
        Fail(ErrnoText(Number));
    }
    if (Calls.Rename(Temporary.c_str(), Target.c_str()) != 0) {
        const int Number = errno;
        ::unlink(Temporary.c_str());
        Fail(ErrnoText(Number));
    }
    SyncFolder(Folder);
}
