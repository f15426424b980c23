// The file-manager extensions carry their own texts in English and German (not the editor's
// language catalogues): each extension has a table of numbered texts, and the language follows
// the system's locale.
#pragma once

#include <QString>

#include <span>

namespace tav::shellext {

enum class Language { English, German };

// German when the system's locale is German (any country), else English.
Language systemLanguage();

// A text in both languages (UTF-8 literals).
struct Bilingual {
    const char* english;
    const char* german;
    QString in(Language language) const;
};

struct TextEntry {
    int number;
    Bilingual text;
};

// One extension's numbered texts.
class TextTable {
public:
    constexpr explicit TextTable(std::span<const TextEntry> entries) : entries_(entries) {}
    // The text of that number; "" for a number the table does not hold.
    QString text(int number, Language language) const;
    bool contains(int number) const;
    std::span<const TextEntry> entries() const { return entries_; }

private:
    std::span<const TextEntry> entries_;
};

// "%1", "%2" ... replaced in one pass, so that a replacement holding "%2" stays as it is.
QString formatText(const QString& text, const QStringList& arguments);

// The texts of the download command, the properties dialog and the info tip.
const TextTable& menuTexts();
const TextTable& propTexts();
const TextTable& infoTexts();

} // namespace tav::shellext
