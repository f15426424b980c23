/*
 * Finds the text catalogue of the installed language, reads its numbered texts and puts them in
 * place of marked numbers in a form. The path is built from two installation settings; load then
 * checks the file and parse accepts it as a whole or not at all. FormTranslator walks over the
 * form's objects and replaces the texts that begin with the marker. The catalogue is read anew on
 * each request, so nothing is shared between calls. The status check and the single text lookup
 * turn failures into a code or an empty text, while translating a form shows a message.
 */
#include "model/clslanguage.h"

#include "model/clsregistry.h"

#include "platform/dialogs.h"
#include "platform/paths.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace tav::model {

namespace {

// Numbers a catalogue may hold: the range of a string table.
constexpr std::int64_t MaxTextId = 65535;
// A catalogue larger than this is not a catalogue.
constexpr qint64 MaxCatalogueBytes = qint64(16) << 20;

// For the language word "English" the file looked for is Language/ORV.TAV.English.lng below the
// setup folder.
const QString LanguageFolder = QStringLiteral("Language");
const QString CataloguePrefix = QStringLiteral("ORV.TAV.");
const QString CatalogueSuffix = QStringLiteral(".lng");
// Shown below the failure's description when a form cannot be translated.
const QString TranslateTitle = QStringLiteral("Translate All Texts");

QString unescape(QStringView raw, bool* ok) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c != QLatin1Char('\\')) {
            out.append(c);
            continue;
        }
        if (++i == raw.size()) {
            *ok = false;
            return {};
        }
        switch (raw[i].unicode()) {
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        case '\\':
            out.append(QLatin1Char('\\'));
            break;
        default:
            *ok = false;
            return {};
        }
    }
    *ok = true;
    return out;
}

// Cuts a text to the length a caller's buffer takes, never between the halves of a pair.
QString cut(const QString& text) {
    const qsizetype max = LanguageCatalogue::MaxTextLength;
    if (text.size() <= max)
        return text;
    qsizetype n = max;
    // A high surrogate in the last place has its other half beyond the limit, so it is dropped too
    // and the result is one unit shorter than the maximum.
    if (text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

// Raised inside the translation walk; carries the description shown to the user.
struct TranslationFailure {
    // Not derived from std::exception, so it needs a catch clause of its own in TranslateAllTexts.
    QString description;
};

class FormTranslator {
public:
    FormTranslator(const LanguageCatalogue& catalogue, QString marker)
        : m_catalogue(catalogue), m_marker(std::move(marker)) {}

    // The translated text, or nullopt when the text carries no marker.
    std::optional<QString> translate(const QString& text) const {
        // Just the first character of the text is compared, so a marker has to be exactly one
        // character long to match. The test for an empty marker is needed because an empty text
        // would otherwise equal it and fail as a mismatch.
        if (m_marker.isEmpty() || text.left(1) != m_marker)
            return std::nullopt;
        // With the marker "#", "# 120" asks for text 120. Blanks around the number are allowed,
        // but a marker followed by anything else is an error and not ordinary text.
        const QString rest = text.mid(1).trimmed();
        bool digits = !rest.isEmpty();
        qsizetype start =
            (rest.startsWith(QLatin1Char('-')) || rest.startsWith(QLatin1Char('+'))) ? 1 : 0;
        if (start == rest.size())
            digits = false;
        // isDigit also accepts digits of other scripts; the limit of 128 keeps it to ASCII.
        for (qsizetype i = start; digits && i < rest.size(); ++i)
            digits = rest[i].isDigit() && rest[i].unicode() < 128;
        if (!digits)
            throw TranslationFailure{QStringLiteral("Type mismatch: \"%1\"").arg(text)};
        bool ok = false;
        const qlonglong id = rest.toLongLong(&ok);
        // A number such as 3000000000 fits the 64 bit type but not the 32 bit range, and is
        // reported as an overflow.
        if (!ok || id < std::numeric_limits<std::int32_t>::min() ||
            id > std::numeric_limits<std::int32_t>::max())
            throw TranslationFailure{QStringLiteral("Overflow: \"%1\"").arg(text)};
        // A number the catalogue doesn't hold, negative ones included, gives an empty text, which
        // then replaces the marked one.
        return m_catalogue.text(id);
    }

    template <typename Get, typename Set> void apply(Get get, Set set) const {
        // Texts without the marker are not set again. A failure in translate passes through here
        // and ends the whole walk.
        if (auto translated = translate(get()))
            set(*translated);
    }

    void walk(QWidget* form) {
        // The search covers children at all depths, and the list is complete before the first text
        // changes.
        const QList<QObject*> objects = form->findChildren<QObject*>();
        for (QObject* object : objects) {
            if (auto* action = qobject_cast<QAction*>(object))
                handleAction(action);
            else if (auto* widget = qobject_cast<QWidget*>(object))
                handleWidget(widget);
        }
        apply([&] { return form->windowTitle(); },
              [&](const QString& t) { form->setWindowTitle(t); });
    }

private:
    void handleAction(QAction* action) {
        // An action can turn up as a child object and again in the action lists of several
        // widgets. A second visit would look at text that is already translated, and would
        // translate it once more if it happened to begin with the marker.
        if (m_seenActions.contains(action))
            return;
        m_seenActions.insert(action);
        // The text first: an action without a tool tip of its own shows its text as tool tip,
        // which then no longer carries the marker.
        apply([&] { return action->text(); }, [&](const QString& t) { action->setText(t); });
        apply([&] { return action->toolTip(); }, [&](const QString& t) { action->setToolTip(t); });
    }

    void handleHeaders(QAbstractItemModel* model, Qt::Orientation orientation) {
        // A view without a model has no headers to translate.
        if (!model)
            return;
        const int count = orientation == Qt::Horizontal ? model->columnCount() : model->rowCount();
        for (int section = 0; section < count; ++section) {
            const QVariant data = model->headerData(section, orientation, Qt::DisplayRole);
            // Headers that are not strings are left alone, so that a number or an empty value is
            // not turned into text.
            if (data.typeId() != QMetaType::QString)
                continue;
            apply([&] { return data.toString(); },
                  [&](const QString& t) {
                      model->setHeaderData(section, orientation, t, Qt::DisplayRole);
                  });
        }
    }

    void handleWidget(QWidget* widget) {
        // At most one branch applies to a widget, chosen by its class. Tool tip and actions come
        // after the chain because they are common to all widgets.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            apply([&] { return button->text(); }, [&](const QString& t) { button->setText(t); });
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            apply([&] { return label->text(); }, [&](const QString& t) { label->setText(t); });
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            apply([&] { return group->title(); }, [&](const QString& t) { group->setTitle(t); });
        } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                apply([&] { return tabs->tabText(i); },
                      [&](const QString& t) { tabs->setTabText(i, t); });
                apply([&] { return tabs->tabToolTip(i); },
                      [&](const QString& t) { tabs->setTabToolTip(i, t); });
            }
        } else if (auto* tree = qobject_cast<QTreeView*>(widget)) {
            // A tree view has no vertical header, unlike the table view below.
            handleHeaders(tree->model(), Qt::Horizontal);
        } else if (auto* table = qobject_cast<QTableView*>(widget)) {
            handleHeaders(table->model(), Qt::Horizontal);
            handleHeaders(table->model(), Qt::Vertical);
        } else if (qobject_cast<QDockWidget*>(widget) || qobject_cast<QToolBar*>(widget)) {
            apply([&] { return widget->windowTitle(); },
                  [&](const QString& t) { widget->setWindowTitle(t); });
        }
        apply([&] { return widget->toolTip(); }, [&](const QString& t) { widget->setToolTip(t); });
        // Actions that live elsewhere but are shown by this widget (a menu, a tool bar).
        for (QAction* action : widget->actions())
            handleAction(action);
    }

    // Refers to the caller's catalogue without owning it, so the catalogue must outlive the
    // translator.
    const LanguageCatalogue& m_catalogue;
    QString m_marker;
    QSet<QAction*> m_seenActions;
};

} // namespace

// Expects one number, a tab and the text per line; empty lines and lines starting with # are
// skipped. The first bad line rejects the whole catalogue, and its number, counted from 1, goes
// into the error.
std::optional<LanguageCatalogue> LanguageCatalogue::parse(const QByteArray& utf8, QString* error) {
    auto fail = [&](int line, const QString& why) -> std::optional<LanguageCatalogue> {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return std::nullopt;
    };
    LanguageCatalogue catalogue;
    const QList<QByteArray> lines = utf8.split('\n');
    for (int index = 0; index < lines.size(); ++index) {
        const int lineNumber = index + 1;
        QByteArray line = lines[index];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.contains('\r'))
            return fail(lineNumber, QStringLiteral("carriage return inside a line"));
        const qsizetype tab = line.indexOf('\t');
        // Covers a missing tab and a tab in first place, which would leave no number. Nothing
        // behind the tab is allowed and gives an empty text; further tabs belong to the text.
        if (tab <= 0)
            return fail(lineNumber, QStringLiteral("expected <number><TAB><text>"));
        const QByteArray number = line.left(tab);
        // Checked separately because toLongLong would also accept a sign or leading blanks.
        bool numeric =
            std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
        bool ok = false;
        const qlonglong id = numeric ? number.toLongLong(&ok) : -1;
        if (!numeric || !ok || id < 0 || id > MaxTextId)
            return fail(lineNumber, QStringLiteral("\"%1\" is not a text number from 0 to %2")
                                        .arg(QString::fromUtf8(number))
                                        .arg(MaxTextId));
        const QByteArray raw = line.mid(tab + 1);
        const QString decoded = QString::fromUtf8(raw);
        // Invalid bytes are replaced during decoding, so encoding the text again gives other bytes
        // than those read, and that reveals them.
        if (decoded.toUtf8() != raw)
            return fail(lineNumber, QStringLiteral("the text is not valid UTF-8"));
        bool escapesOk = false;
        QString text = unescape(decoded, &escapesOk);
        if (!escapesOk)
            return fail(lineNumber, QStringLiteral("unknown escape (use \\n \\r \\t or \\\\)"));
        // Numbers are compared by value: "7" and "007" are the same number and the second is
        // rejected.
        if (catalogue.m_texts.contains(static_cast<int>(id)))
            return fail(lineNumber, QStringLiteral("text number %1 given twice").arg(id));
        catalogue.m_texts.insert(static_cast<int>(id), std::move(text));
    }
    return catalogue;
}

std::optional<LanguageCatalogue> LanguageCatalogue::load(const QString& path, QString* error) {
    // The type first: opening a FIFO would wait for a writer, and a folder opens as if empty.
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("%1: not a language catalogue file").arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Checked before readAll so that an oversized file is not read into memory; the limit is
    // 16777216 bytes.
    if (file.size() > MaxCatalogueBytes) {
        if (error)
            *error = QStringLiteral("%1: the file is too large for a language catalogue").arg(path);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    QString why;
    auto catalogue = parse(bytes, &why);
    if (!catalogue && error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return catalogue;
}

QString LanguageCatalogue::text(std::int64_t id) const {
    // The range is tested before the cast, since a number such as 4294967297 could otherwise
    // shrink to 1 and return the wrong text. An unknown number gives an empty text as well;
    // contains() tells it from an entry that is empty.
    if (id < 0 || id > MaxTextId)
        return {};
    return cut(m_texts.value(static_cast<int>(id)));
}

bool LanguageCatalogue::contains(std::int64_t id) const {
    return id >= 0 && id <= MaxTextId && m_texts.contains(static_cast<int>(id));
}

QList<int> LanguageCatalogue::ids() const {
    QList<int> list = m_texts.keys();
    std::sort(list.begin(), list.end());
    return list;
}

bool clsLanguage::IsPlainLanguageName(const QString& language) {
    // The word becomes part of a file name. Without dots, slashes and blanks it can't lead out of
    // the language folder.
    if (language.isEmpty() || language.size() > 64)
        return false;
    return std::all_of(language.begin(), language.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
               u == '_' || u == '-';
    });
}

std::optional<QString> clsLanguage::CataloguePath(QString* error) {
    auto fail = [&](const QString& why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const clsRegistry registry;
    const auto language =
        registry.ReadValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(clsRegistry::KeyGeneral),
                           QStringLiteral("Language"));
    if (!language)
        return fail(QStringLiteral("The installation setting Language is missing."));
    const auto setup =
        registry.ReadValue(HKEY_LOCAL_MACHINE, QString::fromLatin1(clsRegistry::KeyGeneral),
                           QStringLiteral("SetupPath"));
    if (!setup)
        return fail(QStringLiteral("The installation setting SetupPath is missing."));
    // Both are read up to their first zero character, as every reader of these values does.
    const QString languageWord = language->section(QChar(0), 0, 0);
    const QString setupPath = setup->section(QChar(0), 0, 0);
    if (!IsPlainLanguageName(languageWord))
        return fail(QStringLiteral("The installation setting Language (\"%1\") is not a plain "
                                   "language name.")
                        .arg(languageWord));
    const std::string folder =
        tav::paths::join(setupPath.toStdString(), LanguageFolder.toStdString());
    const QString fileName = CataloguePrefix + languageWord + CatalogueSuffix;
    // Exactly first, then without regard to case: installations made on Windows may spell the
    // language word differently from the file.
    if (const auto found =
            tav::paths::findInFolder(folder, fileName.toStdString(), tav::paths::EntryKind::Files))
        return QString::fromStdString(found->string());
    // With no file found, the expected path is returned all the same; load then fails and its
    // message names the file that is missing.
    return QString::fromStdString(tav::paths::join(folder, fileName.toStdString()));
}

std::int32_t clsLanguage::CheckIfLanguageDLLIsInstalled() const {
    try {
        const auto path = CataloguePath();
        if (!path)
            return 1;
        // Loads the catalogue completely, so a file with a bad line counts as not installed. 0
        // means usable, 1 no path or no loadable file, 2 an exception.
        return LanguageCatalogue::load(*path) ? 0 : 1;
    } catch (...) {
        return 2;
    }
}

QString clsLanguage::LoadLanguageStringX(std::int32_t lngID) const {
    try {
        const auto path = CataloguePath();
        if (!path)
            return {};
        const auto catalogue = LanguageCatalogue::load(*path);
        return catalogue ? catalogue->text(lngID) : QString();
    } catch (...) {
        return {};
    }
}

void clsLanguage::TranslateAllTexts(QWidget* objForm2Translate, const QString& strNominator) const {
    if (!objForm2Translate)
        return;
    QString description;
    try {
        // Filled by whichever of the two steps fails, so the message can give the actual cause.
        QString error;
        const auto path = CataloguePath(&error);
        std::optional<LanguageCatalogue> catalogue;
        if (path)
            catalogue = LanguageCatalogue::load(*path, &error);
        if (!catalogue)
            throw TranslationFailure{
                QStringLiteral("The language catalogue cannot be loaded. %1").arg(error)};
        FormTranslator translator(*catalogue, strNominator);
        // Texts are changed one by one, so after a failure the ones already reached stay
        // translated and the rest keep their markers.
        translator.walk(objForm2Translate);
        return;
    } catch (const TranslationFailure& failure) {
        description = failure.description;
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    }
    tav::dialogs::MessageRequest request;
    request.text = description + QLatin1Char('\n') + TranslateTitle;
    request.buttons = tav::dialogs::Buttons::Ok;
    tav::dialogs::messageBox(objForm2Translate, request);
}

} // namespace tav::model
