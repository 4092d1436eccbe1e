#pragma once

#include "color/ColorModels.h"
#include "list/CommentStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace ListFixtures {

inline std::string Path(std::string_view Name)
{
    return std::string(HUELOFT_FIXTURES_DIR) + "/list/" + std::string(Name);
}

/// The whole content of File. A file that cannot be opened fails the test: an empty
/// string would pass every row that expects an empty list.
inline std::string FileBytes(const std::filesystem::path &File)
{
    std::ifstream Stream(File, std::ios::binary);
    if (!Stream) {
        ADD_FAILURE() << "cannot open " << File.string();
        return {};
    }
    return {std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()};
}

/// The bytes of the list fixture Name; a missing fixture fails the test.
inline std::string Bytes(std::string_view Name)
{
    return FileBytes(Path(Name));
}

constexpr TColor Red = 0x0000FF;
constexpr TColor Green = 0x00FF00;
constexpr TColor Blue = 0xFF0000;
constexpr TColor Orange = 0x0080FF;
constexpr TColor White = 0xFFFFFF;
constexpr TColor Black = 0x000000;

/// A fresh, empty folder, removed with everything in it at the end of the scope.
class TTemporaryFolder
{
public:
    TTemporaryFolder()
    {
        std::random_device Random;
        FPath = std::filesystem::temp_directory_path() / ("hueloft-list-" + std::to_string(Random()));
        std::filesystem::create_directories(FPath);
    }
    ~TTemporaryFolder()
    {
        std::error_code Ignored;
        std::filesystem::remove_all(FPath, Ignored);
    }
    TTemporaryFolder(const TTemporaryFolder &) = delete;
    TTemporaryFolder &operator=(const TTemporaryFolder &) = delete;

    std::filesystem::path File(std::string_view Name) const { return FPath / std::string(Name); }

private:
    std::filesystem::path FPath;
};

} // namespace ListFixtures
