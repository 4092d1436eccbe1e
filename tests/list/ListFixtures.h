#pragma once

#include "color/ColorModels.h"
#include "list/CommentStore.h"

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

inline std::string Bytes(std::string_view Name)
{
    std::ifstream File(Path(Name), std::ios::binary);
    return {std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
}

inline std::string FileBytes(const std::filesystem::path &File)
{
    std::ifstream Stream(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()};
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
