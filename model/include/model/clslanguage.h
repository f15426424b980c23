// User-interface texts by number, and the translation of a form's "@<number>" captions.
//
// The texts of one language live in a catalogue file of the installation:
//     <SetupPath>/Language/ORV.TAV.<Language>.lng
// where SetupPath and Language are values of the machine key SOFTWARE\ORVEL\TAVORA\GENERAL.
// Language must be a plain name (letters, digits, '_' or '-'); anything else is refused, so the
// value can never lead outside the Language folder. The file is found exactly first, then without
// regard to case. It is data only: it is read, never loaded as code.
//
// Catalogue format (UTF-8, lines end with LF or CR LF):
//     # comment                  lines starting with '#' and empty lines are ignored
//     <number><TAB><text>        one text; number 0 to 65535, each number at most once
// In a text, "\n" stands for a line feed, "\r" for a carriage return, "\t" for a tab and "\\" for
// a backslash; any other backslash sequence is an error. A catalogue with an error in any line
// does not load at all (the installation is then broken, which start-up reports).
//
// The class keeps no state: every call reads the catalogue anew, so a changed file is seen by the
// next call.
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace tav::model {

// One parsed catalogue.
class LanguageCatalogue {
public:
    // Longest text handed out, in UTF-16 units; longer texts are cut (never inside a surrogate
    // pair).
    static constexpr int MaxTextLength = 255;

    // Parses catalogue bytes. nullopt with `error` set to "line N: ..." when any line is
    // malformed, a number is out of range or given twice.
    static std::optional<LanguageCatalogue> parse(const QByteArray& utf8, QString* error = nullptr);

    // Reads and parses a catalogue file; nullopt with `error` (naming the file) on failure, and
    // at once for a path that is not a regular file (a FIFO, a folder).
    static std::optional<LanguageCatalogue> load(const QString& path, QString* error = nullptr);

    // The text with that number, cut to MaxTextLength; "" when the number is not in the
    // catalogue.
    QString text(std::int64_t id) const;
    bool contains(std::int64_t id) const;
    // Every number in the catalogue, ascending.
    QList<int> ids() const;

private:
    QHash<int, QString> m_texts;
};

class clsLanguage {
public:
    // 0 when the catalogue named by the installation's settings loads; 1 when it cannot be loaded
    // (also when Language or SetupPath cannot be read, or Language is not a plain name); 2 on any
    // other failure.
    std::int32_t CheckIfLanguageDLLIsInstalled() const;

    // The text with that number, at most 255 characters; "" when the catalogue or the number is
    // missing. Never throws.
    QString LoadLanguageStringX(std::int32_t lngID) const;

    // Translates the form in place: every text that begins with `strNominator` followed by a
    // number is replaced by the text of that number ("" when the number is missing). Walks the
    // form's children depth-first in creation order and handles, for each:
    //   buttons, check boxes, radio buttons, labels: the text; group boxes: the title;
    //   tab widgets: every tab text and tab tool tip; tree and table views: header texts;
    //   dock widgets and tool bars: the title; actions (menus, menu bar and tool bar entries,
    //   menu titles): the text and tool tip; every widget: its tool tip;
    // then the form's window title. A marked text whose rest is not a number (or a marker
    // alone), or a catalogue that cannot be loaded, stops the walk: a message box (through the
    // platform dialog seam) shows the failure, a line break and "Translate All Texts", and the
    // remaining texts and the window title stay as they are. The form stays owned by the caller.
    void TranslateAllTexts(QWidget* objForm2Translate, const QString& strNominator) const;

    // The catalogue file the installation's settings name; nullopt (with `error` set) when
    // Language or SetupPath cannot be read or Language is not a plain name. The file need not
    // exist.
    static std::optional<QString> CataloguePath(QString* error = nullptr);

    // True for a Language value that may name a catalogue file.
    static bool IsPlainLanguageName(const QString& language);
};

} // namespace tav::model
