#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

/// What the writer does when the target's folder does not exist. Only the settings file
/// creates its folder; a list saved into a folder that is not there is a mistake to report.
enum class TMissingFolder
{
    Refuse,
    Create
};

/// The system calls the writer makes, so that tests can force any of them to fail (a full
/// disk, a folder that allows no new file) without depending on permissions.
struct TFileWriterCalls
{
    int (*MakeTemporary)(char *Template, int SuffixLength); // as mkstemps
    ssize_t (*Write)(int Descriptor, const void *Bytes, size_t Count);
    int (*Sync)(int Descriptor);
    int (*Rename)(const char *From, const char *To);
};

/// The real system calls.
const TFileWriterCalls &SystemFileWriterCalls();

/// Writes a file whole or not at all. The bytes go to a new file beside the target, which
/// is synced and then renamed over the target, and the folder is synced after the rename; a
/// replaced file keeps its mode but for the set-user-ID and set-group-ID bits, and its owner
/// and group where the program may set them. A symbolic link is followed, so the link stays
/// and its target is replaced, or made when it does not exist yet (its folder must exist then). The path is
/// used by its bytes, whatever they are. Only a regular file or a missing one is replaced. The temporary file
/// is named
/// ".NAME.hueloft-XXXXXX.tmp" (NAME cut to fit) and locked (flock) while in use; such files
/// of the same target that are regular, this user's, have one name and that nobody locks are
/// what interrupted writes left, and go. Nothing else beside the target is touched.
/// Throws THueloftError "Cannot write PATH: REASON" on failure, leaving any earlier file as
/// it was and no temporary file behind; where no temporary file can be made, the reason
/// names the folder and the system's reason.
void WriteFileSafely(const std::string &Path, std::string_view Bytes,
                     TMissingFolder MissingFolder = TMissingFolder::Refuse,
                     const TFileWriterCalls &Calls = SystemFileWriterCalls());
