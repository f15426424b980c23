/*
 * Shows the header fields of one key configuration file and writes edited ones back. fill() opens
 * the file, copies each field into its widget and notes which fields could be read; apply() checks
 * the edits of those fields, then reopens the file and writes the ones that differ from what is
 * stored. The file is not kept open in between, so apply() compares with the file's current
 * content. changed_ tells the dialog whether there is something to save, and filling_ keeps the
 * page's own updates from counting as edits.
 */
#include "shellext/propertypage.h"

#include "shellext/lytfile.h"
#include "shellext/systemmessages.h"

#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/lasterror.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <optional>

namespace tav::shellext {
namespace {

constexpr Bilingual kCommon{"Common", "Allgemein"};
constexpr Bilingual kVersion{"&Version:", "&Version:"};
constexpr Bilingual kBuildDate{"Build date:", "Erstellt am:"};
constexpr Bilingual kUserInfo{"&User info:", "&Anwenderinfo:"};
constexpr Bilingual kPanel{"Panel", "Panel"};
constexpr Bilingual kCount{"Count:", "Anzahl:"};
constexpr Bilingual kLockTime{"&Lock time:", "&Sperrzeit:"};
constexpr Bilingual kMs{"ms", "ms"};
constexpr Bilingual kLayerMode{"Layer mode:", "Ebenenmodus:"};
constexpr Bilingual kNote{
    "Changes done here are lost when the key configuration is generated with the Orvel Tavora "
    "again!",
    "Änderungen, die hier durchgeführt werden, gehen verloren, wenn die Tastenkonfiguration mit "
    "dem Orvel Tavora neu erstellt wird!"};

// Limits of the fields as the page checks them.
constexpr qsizetype kVersionPart = 2;
// Two bytes, the dot and two bytes, as in "12.34".
constexpr qsizetype kVersionLength = 5;  // "%s.%s"
// 88 bytes is the longest text accepted. It is counted in file form, where a line break takes two
// bytes.
constexpr qsizetype kUserInfoLimit = 89; // bytes; the text must be shorter
constexpr unsigned kMaxLockTime = 65535;

QString fromAnsi(const QByteArray& bytes) {
    return QString::fromStdU16String(
        tav::cp1252::decode(std::string_view(bytes.data(), bytes.size())));
}

// The text as Windows-1252 bytes; nullopt when a character has no byte there.
std::optional<QByteArray> toAnsi(const QString& text) {
    bool lossless = true;
    const std::string bytes = tav::cp1252::encode(text.toStdU16String(), &lossless);
    if (!lossless) {
        return std::nullopt;
    }
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The edit shows line breaks as the file's CR LF pairs.
QString userInfoForEdit(const QString& stored) {
    QString shown = stored;
    return shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Reverses userInfoForEdit() only if the stored text had no lone LF, because each LF comes back as
// CR LF. apply() therefore reuses the original bytes when the text was not edited.
QString userInfoForFile(const QString& shown) {
    QString stored = shown;
    return stored.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

// The buddy receives the focus when the user presses the label's '&' shortcut.
QLabel* buddyLabel(const Bilingual& text, Language l, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text.in(l), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Only the widgets are made here; the file is not touched before fill().
LytPropertyPage::LytPropertyPage(const QString& path, const QString& title, Language language,
                                 QWidget* parent)
    : QWidget(parent), path_(path), title_(title), language_(language) {
    setWindowTitle(title_);
    build();
}

QString LytPropertyPage::text(int number) const {
    return propTexts().text(number, language_);
}

void LytPropertyPage::build() {
    const Language l = language_;
    grpCommon = new QGroupBox(kCommon.in(l), this);
    edtVersionMajor = new QLineEdit(grpCommon);
    edtVersionMinor = new QLineEdit(grpCommon);
    for (QLineEdit* e : {edtVersionMajor, edtVersionMinor}) {
        e->setAlignment(Qt::AlignCenter);
        e->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1String("MMMM")));
    }
    txtBuildDate = new QLabel(grpCommon);
    edtUserInfo = new QPlainTextEdit(grpCommon);
    // Tab moves on to the next field instead of entering a tab character into the text.
    edtUserInfo->setTabChangesFocus(true);
    edtUserInfo->setFixedHeight(fontMetrics().lineSpacing() * 4 + 12);

    auto* common = new QGridLayout(grpCommon);
    common->addWidget(buddyLabel(kVersion, l, edtVersionMajor, grpCommon), 0, 0);
    auto* version = new QHBoxLayout;
    version->addWidget(edtVersionMajor);
    version->addWidget(new QLabel(QStringLiteral("."), grpCommon));
    version->addWidget(edtVersionMinor);
    version->addStretch();
    common->addLayout(version, 0, 1);
    common->addWidget(new QLabel(kBuildDate.in(l), grpCommon), 1, 0);
    common->addWidget(txtBuildDate, 1, 1);
    common->addWidget(buddyLabel(kUserInfo, l, edtUserInfo, grpCommon), 2, 0, Qt::AlignTop);
    common->addWidget(edtUserInfo, 2, 1);
    common->setColumnStretch(1, 1);

    grpPanel = new QGroupBox(kPanel.in(l), this);
    txtCount = new QLabel(grpPanel);
    edtLockTime = new QLineEdit(grpPanel);
    // Keeps anything but digits from being typed. Empty text and numbers of any length still pass,
    // so apply() checks the range itself.
    edtLockTime->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtLockTime));
    edtLockTime->setFixedWidth(fontMetrics().horizontalAdvance(QLatin1String("0000000000")));
    txtLayerMode = new QLabel(grpPanel);
    auto* panel = new QGridLayout(grpPanel);
    panel->addWidget(new QLabel(kCount.in(l), grpPanel), 0, 0);
    panel->addWidget(txtCount, 0, 1);
    panel->addWidget(buddyLabel(kLockTime, l, edtLockTime, grpPanel), 1, 0);
    auto* lock = new QHBoxLayout;
    lock->addWidget(edtLockTime);
    lock->addWidget(new QLabel(kMs.in(l), grpPanel));
    lock->addStretch();
    panel->addLayout(lock, 1, 1);
    panel->addWidget(new QLabel(kLayerMode.in(l), grpPanel), 2, 0);
    panel->addWidget(txtLayerMode, 2, 1);
    panel->setColumnStretch(1, 1);

    lblNote = new QLabel(kNote.in(l), this);
    lblNote->setWordWrap(true);

    auto* page = new QVBoxLayout(this);
    page->addWidget(grpCommon);
    page->addWidget(grpPanel);
    page->addWidget(lblNote);
    page->addStretch();

    // What's This texts take the place of the original help pop-ups.
    const QString none = text(3006);
    // Every label first gets the general text. The build date, count and layer mode are labels
    // too, so their own texts must be set after this loop.
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setWhatsThis(none);
    }
    grpCommon->setWhatsThis(text(3007));
    grpPanel->setWhatsThis(text(3007));
    edtVersionMajor->setWhatsThis(text(3000));
    edtVersionMinor->setWhatsThis(text(3000));
    txtBuildDate->setWhatsThis(text(3001));
    edtUserInfo->setWhatsThis(text(3002));
    txtCount->setWhatsThis(text(3003));
    edtLockTime->setWhatsThis(text(3004));
    txtLayerMode->setWhatsThis(text(3005));

    // textChanged also fires when a program sets the text, which is why markChanged() has to look
    // at filling_.
    connect(edtVersionMajor, &QLineEdit::textChanged, this, &LytPropertyPage::markChanged);
    connect(edtVersionMinor, &QLineEdit::textChanged, this, &LytPropertyPage::markChanged);
    connect(edtUserInfo, &QPlainTextEdit::textChanged, this, &LytPropertyPage::markChanged);
    connect(edtLockTime, &QLineEdit::textChanged, this, &LytPropertyPage::markChanged);
}

// Signals only the step from unchanged to changed; further edits stay silent until fill() or a
// successful apply() clears the flag.
void LytPropertyPage::markChanged() {
    if (filling_ || changed_) {
        return;
    }
    changed_ = true;
    emit changed();
}

// Reads the file into the widgets. Each field stands alone: one that cannot be read shows the
// failure text or stays empty and is locked, while the others remain usable. If the file does not
// open, this happens to all of them.
void LytPropertyPage::fill() {
    // Must be set before the first widget changes and cleared after the last one, or filling would
    // mark the page as changed.
    filling_ = true;
    const QString failText = text(1002);
    LytFile file(path_);
    // When the read-only state cannot be found out, the file counts as writable here, and a write
    // that fails is reported by apply().
    const bool readOnly = file.isOpen() && file.readOnly().value_or(false);

    const std::optional<QByteArray> version = file.isOpen() ? file.version() : std::nullopt;
    versionRead_ = version.has_value();
    // The failure text takes the same path as a real version. "12.34" is split into "12" and "34",
    // while "1.234" has its dot in the wrong place and leaves both edits empty. A version that was
    // read but has another form must be typed in full before apply() accepts the page.
    const QByteArray shown = version.value_or(failText.toLatin1());
    // Shown only as two parts of two characters around a '.'.
    if (shown.size() == kVersionLength && shown[kVersionPart] == '.') {
        edtVersionMajor->setText(fromAnsi(shown.left(kVersionPart)));
        edtVersionMinor->setText(fromAnsi(shown.mid(kVersionPart + 1)));
    } else {
        edtVersionMajor->clear();
        edtVersionMinor->clear();
    }

    const std::optional<QByteArray> date = file.isOpen() ? file.buildDate() : std::nullopt;
    txtBuildDate->setText(date ? fromAnsi(*date) : failText);

    const std::optional<QByteArray> info = file.isOpen() ? file.userInfo() : std::nullopt;
    userInfoRead_ = info.has_value();
    // The raw bytes are kept together with the text made from them, so that apply() can tell
    // untouched text and hand back exactly these bytes.
    userInfoBytes_ = info.value_or(QByteArray());
    userInfoShown_ = info ? userInfoForEdit(fromAnsi(*info)) : failText;
    edtUserInfo->setPlainText(userInfoShown_);

    const std::optional<std::uint8_t> count = file.isOpen() ? file.panelCount() : std::nullopt;
    txtCount->setText(count ? QString::number(*count) : failText);

    const std::optional<std::uint32_t> lock = file.isOpen() ? file.lockTime() : std::nullopt;
    lockTimeRead_ = lock.has_value();
    // setText() is not subject to the validator, so the failure text can appear in this
    // digits-only edit.
    edtLockTime->setText(lock ? QString::number(*lock) : failText);

    const std::optional<std::uint8_t> mode = file.isOpen() ? file.layerMode() : std::nullopt;
    int modeText = 1002;
    if (mode) {
        // Modes 0, 1 and 2 have texts of their own, any other value shares 1006, and 1002 remains
        // for a mode that could not be read.
        modeText = *mode == 0 ? 1003 : *mode == 1 ? 1004 : *mode == 2 ? 1005 : 1006;
    }
    txtLayerMode->setText(text(modeText));

    // Viewing never saves, not even a file of an older revision brought up to date in memory.
    file.close(false);

    // An edit is locked when the file is read-only or its own field could not be read. apply()
    // skips unread fields by the same flags, so the failure text never reaches the file.
    edtVersionMajor->setReadOnly(readOnly || !versionRead_);
    edtVersionMinor->setReadOnly(readOnly || !versionRead_);
    edtUserInfo->setReadOnly(readOnly || !userInfoRead_);
    edtLockTime->setReadOnly(readOnly || !lockTimeRead_);
    filled_ = true;
    changed_ = false;
    filling_ = false;
}

// Returns false in every case, so that a check in apply() can show its message and leave in one
// statement.
bool LytPropertyPage::fail(int textNumber, const QStringList& arguments) {
    tav::dialogs::critical(this, title_, formatText(text(textNumber), arguments));
    return false;
}

// Works in three stages: check all edits, write the differing fields with the file open, and
// report after it is closed. A failed check leaves the file unopened. On any failure changed_
// stays set, so the user can correct the edit and apply again.
bool LytPropertyPage::apply() {
    // Check every edit before the file is opened.
    QByteArray newVersion;
    if (versionRead_) {
        const std::optional<QByteArray> major = toAnsi(edtVersionMajor->text());
        const std::optional<QByteArray> minor = toAnsi(edtVersionMinor->text());
        // A character without a Windows-1252 byte is refused, not replaced by another one.
        if (!major || !minor) {
            return fail(2010);
        }
        newVersion = *major + '.' + *minor;
        // Both tests are needed: "123" and "4" give the right total of five bytes and fail only on
        // the part length, while "1" and "23" have allowed parts but give only four bytes.
        if (major->size() > kVersionPart || minor->size() > kVersionPart ||
            newVersion.size() != kVersionLength) {
            return fail(2002);
        }
    }
    QByteArray newUserInfo;
    if (userInfoRead_) {
        const QString shown = edtUserInfo->toPlainText();
        // Untouched text goes back as the original bytes. They then equal the stored ones and are
        // not written, even if converting the text again would give different line breaks.
        if (shown == userInfoShown_) {
            newUserInfo = userInfoBytes_;
        } else {
            const std::optional<QByteArray> bytes = toAnsi(userInfoForFile(shown));
            if (!bytes) {
                return fail(2010);
            }
            newUserInfo = *bytes;
        }
        // Applies to untouched text as well: 88 bytes pass, 89 do not.
        if (newUserInfo.size() >= kUserInfoLimit) {
            return fail(2005, {QString::number(kUserInfoLimit)});
        }
    }
    std::uint32_t newLockTime = 0;
    if (lockTimeRead_) {
        bool ok = false;
        const qulonglong value = edtLockTime->text().toULongLong(&ok);
        // ok is false for empty text, for the failure text and for numbers too large for 64 bits.
        // 65535 is the last value accepted.
        if (!ok || value > kMaxLockTime) {
            return fail(2008);
        }
        newLockTime = static_cast<std::uint32_t>(value);
    }

    // The message of a failure, shown once the file is closed and the lock released.
    struct Outcome {
        int text = 0;
        QStringList arguments;
    };
    // The lambda bounds the life of the LytFile. fail() runs a message box with its own event
    // loop, and if the process-wide lock were still held then, another LytFile opened on this
    // thread would block.
    const Outcome outcome = [&]() -> Outcome {
        LytFile file(path_);
        if (!file.isOpen()) {
            return {2000, {path_, systemMessage(file.openError(), language_)}};
        }
        // Steps in order, each writing its field when the stored value can be read and differs;
        // the first failure ends the apply, and the fields written before it are still saved.
        bool written = false;
        int failedText = 0;
        std::uint32_t writeError = 0;
        // The stored value is read while the arguments are built, so it is fetched from the open
        // file even after an earlier step has failed. A field that cannot be read now is passed
        // over without an error.
        auto step = [&](int text, bool wanted, const auto& stored, const auto& value, auto write) {
            if (failedText != 0 || !wanted || !stored || *stored == value) {
                return;
            }
            if (write() == 0) {
                // Fetched at once, before a later library call can replace the number.
                writeError = GetLastError();
                failedText = text;
            } else {
                written = true;
            }
        };
        // Valid only until file.close() below, so all steps must come before it.
        const LytFileHandle h = file.handle();
        step(2003, versionRead_, file.version(), newVersion, [&] {
            return LytWriteFileVersionA(h, newVersion.constData(), int(newVersion.size()));
        });
        step(2006, userInfoRead_, file.userInfo(), newUserInfo, [&] {
            return LytWriteUserInfoA(h, newUserInfo.constData(), int(newUserInfo.size()));
        });
        step(2009, lockTimeRead_, file.lockTime(), newLockTime,
             [&] { return LytWritePanelLockTime(h, newLockTime); });
        // Saved only when a field was written: applying nothing leaves the file untouched.
        const std::uint32_t saveError = file.close(written);
        // A failed write is reported ahead of a failed save, since only one message is shown.
        // Fields written before it have already been saved by the close above, and the next apply
        // finds them equal and skips them.
        if (failedText != 0) {
            return {failedText, {systemMessage(writeError, language_)}};
        }
        if (saveError != 0) {
            return {2011, {path_, systemMessage(saveError, language_)}};
        }
        return {};
    }();
    if (outcome.text != 0) {
        return fail(outcome.text, outcome.arguments);
    }
    // userInfoBytes_ and userInfoShown_ keep the values from fill(). They remain a matching pair,
    // so typing the old text again restores the old bytes.
    changed_ = false;
    return true;
}

} // namespace tav::shellext
