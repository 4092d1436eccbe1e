#include "lang/GUILang.h"

#include "base/Error.h"
#include "base/Format.h"

#include <QFile>

// Q_INIT_RESOURCE declares the resource's initialiser at block scope, which names a function
// of the enclosing namespace; it must therefore be called from the global namespace, not from
// the anonymous one. A static library's resources are registered only through this call.
static void RegisterCatalogueResource()
{
    Q_INIT_RESOURCE(Lang);
}

namespace {

// A comment line can open no section and hold no key, so no lookup may ever find one.
bool NamesNothing(std::string_view Name)
{
    return Name.empty() || Name.front() == ';';
}

} // namespace

TLanguage::TLanguage() : TLanguage(EmbeddedCatalogue()) {}

TLanguage::TLanguage(std::string_view CatalogueText) : TIniFile(TIniFile::Parse(CatalogueText)) {}

std::string TLanguage::EmbeddedCatalogue()
{
    RegisterCatalogueResource();
    QFile Catalogue(QStringLiteral(":/lang/Catalogue.lng"));
    if (!Catalogue.open(QIODevice::ReadOnly)) {
        return {};
    }
    return Catalogue.readAll().toStdString();
}

std::string TLanguage::Translate(std::string_view Key) const
{
    if (NamesNothing(FCurrentLanguage) || NamesNothing(Key)) {
        return std::string(Key);
    }
    return ReadString(FCurrentLanguage, Key, Key);
}

void TLanguage::SetLanguage(std::string_view Name)
{
    if (Name.empty()) {
        FCurrentLanguage = "English";
        return;
    }
    if (Name == FCurrentLanguage) {
        return;
    }
    // A header alone, or one followed only by comments, is not a language.
    if (NamesNothing(Name) || KeyNames(Name).empty()) {
        throw THueloftError(Format::Format("No such language: %s", {Name}));
    }
    FCurrentLanguage = Name;
}

TLanguage &Language()
{
    static TLanguage Catalogue;
    return Catalogue;
}

std::string Translate(std::string_view Key)
{
    return Language().Translate(Key);
}

QString TranslatedText(std::string_view Key)
{
    return QString::fromStdString(Translate(Key));
}
