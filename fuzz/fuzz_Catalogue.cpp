// The catalogue reader on any text, with a language chosen and keys looked up.
#include "FuzzCheck.h"

#include "lang/GUILang.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *Data, std::size_t Size)
{
    const std::string_view Text = Fuzz::Input(Data, Size);
    TLanguage Language(Text);
    try {
        Language.SetLanguage(Text.substr(0, Text.find('\n')));
    } catch (const THueloftError &) {
        // an unknown language is refused with a message, as it should be
    }
    for (const char *Key : {"Version", "Licence", "Colour List", ""}) {
        Language.Translate(Key);
    }
    return 0;
}
