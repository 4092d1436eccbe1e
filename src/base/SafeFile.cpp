#include "base/SafeFile.h"

#include "base/Error.h"

#include <QSaveFile>
#include <QString>

#include <filesystem>
#include <system_error>

void WriteFileSafely(const std::string &Path, std::string_view Bytes)
{
    const auto Fail = [&](const std::string &Reason) {
        throw THueloftError("Cannot write " + Path + ": " + Reason);
    };

    const std::filesystem::path Folder = std::filesystem::path(Path).parent_path();
    if (!Folder.empty()) {
        std::error_code Error;
        std::filesystem::create_directories(Folder, Error);
        if (Error) {
            Fail(Error.message());
        }
    }

    QSaveFile File(QString::fromUtf8(Path.data(), static_cast<qsizetype>(Path.size())));
    // Where no temporary file can be made beside the target (a folder the user may not
    // write into, holding a file the user may write), write the file in place instead.
    File.setDirectWriteFallback(true);
    if (!File.open(QIODevice::WriteOnly)) {
        Fail(File.errorString().toStdString());
    }
    const auto Size = static_cast<qint64>(Bytes.size());
    if (File.write(Bytes.data(), Size) != Size) {
        const std::string Reason = File.errorString().toStdString();
        File.cancelWriting();
        Fail(Reason);
    }
    if (!File.commit()) {
        Fail(File.errorString().toStdString());
    }
}
