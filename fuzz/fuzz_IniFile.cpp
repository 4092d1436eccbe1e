// The INI reader on any text: what it writes reads back to the same document.
#include "FuzzCheck.h"

#include "base/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *Data, std::size_t Size)
{
    const TIniFile Ini = TIniFile::Parse(Fuzz::Input(Data, Size));
    const std::string Written = Ini.ToText();
    const TIniFile Again = TIniFile::Parse(Written);
    Fuzz::Check(Again.ToText() == Written, "writing what was read back gives the same text");
    Fuzz::Check(Again.SectionNames() == Ini.SectionNames(), "the sections read back");
    for (const std::string &Section : Ini.SectionNames()) {
        Fuzz::Check(Again.ReadString(Section, "Language", "?") == Ini.ReadString(Section, "Language", "?"),
                    "a value reads back");
    }
    return 0;
}
