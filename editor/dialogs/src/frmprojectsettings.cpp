/*
 * Edits the project's output file version, user info, notes, key layer mode and panel lock time.
 * The constructor builds the widgets with numbered placeholders as captions; Load has to run next,
 * because it translates them and copies the settings in. The widgets alone hold the edits until
 * OK_Click has checked the lock time, writes everything back, marks the project modified and not
 * compiled, and tells the host through its callbacks. Cancelling leaves the settings as they were.
 * During typing the two text boxes are held to the length their text would have with two-character
 * line breaks.
 */
#include "editordialogs/frmprojectsettings.h"

#include "clipboard/creationtexts.h"

#include <model/clslanguage.h>
#include <model/clstargetsystem.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tav::editordialogs {

namespace {
// Milliseconds put in the box when the project has no lock time, so that switching the lock on
// starts from a value CheckSettings accepts.
constexpr int kDefaultLockTime = 5000;
constexpr int kLockTimeTab = 3;

// Caption(5400) gives "@5400". Load passes the same "@" prefix to TranslateAllTexts, so captions
// made here must be in place before that call.
QString Caption(int id) {
    return QStringLiteral("@%1").arg(id);
}

// The notes as the dialog shows them (LF) and as the project keeps them (CR LF).
QString ToShown(QString stored) {
    // The pair has to go first: with the lone CR replaced first, "a\r\nb" would become "a\n\nb"
    // and gain an empty line.
    stored.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    stored.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return stored;
}
QString ToStored(QString shown) {
    // Expects bare LF, which is what toPlainText delivers. A CR LF already in the text would come
    // out as CR CR LF.
    shown.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return shown;
}
} // namespace

frmProjectSettings::frmProjectSettings(editor::ProjectCreationHost host, editor::EditorState& state,
                                       QWidget* parent)
    : QDialog(parent), m_host(std::move(host)), m_state(state) {
    setObjectName(QStringLiteral("frmProjectSettings"));
    setWindowTitle(Caption(5400));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    SSTab1 = new QTabWidget(this);

    // Tab 0: output file version and user info.
    auto* tab0 = new QWidget;
    auto* tab0Layout = new QVBoxLayout(tab0);
    fraVersion = new QGroupBox(Caption(10656), tab0);
    auto* versionGrid = new QGridLayout(fraVersion);
    versionGrid->addWidget(new QLabel(Caption(10657), fraVersion), 0, 0, 1, 3);
    versionGrid->addWidget(new QLabel(Caption(10658), fraVersion), 1, 1);
    versionGrid->addWidget(new QLabel(Caption(10659), fraVersion), 1, 2);
    versionGrid->addWidget(new QLabel(Caption(10660), fraVersion), 2, 0);
    txtMajorVersion = new QLineEdit(fraVersion);
    // The version parts are handled as text throughout, so a leading zero such as "05" survives
    // loading and saving.
    txtMajorVersion->setMaxLength(2);
    txtMajorVersion->setFixedWidth(48);
    txtMinorVersion = new QLineEdit(fraVersion);
    txtMinorVersion->setMaxLength(2);
    txtMinorVersion->setFixedWidth(48);
    versionGrid->addWidget(txtMajorVersion, 2, 1);
    versionGrid->addWidget(txtMinorVersion, 2, 2);
    versionGrid->setColumnStretch(3, 1);
    tab0Layout->addWidget(fraVersion);
    fraUserInfo = new QGroupBox(Caption(10661), tab0);
    auto* userInfoLayout = new QVBoxLayout(fraUserInfo);
    auto* userInfoLabel = new QLabel(Caption(10662), fraUserInfo);
    userInfoLabel->setWordWrap(true);
    userInfoLayout->addWidget(userInfoLabel);
    txtUserInfo = new QPlainTextEdit(fraUserInfo);
    txtUserInfo->setObjectName(QStringLiteral("txtUserInfo"));
    txtUserInfo->setFixedHeight(60);
    userInfoLayout->addWidget(txtUserInfo);
    tab0Layout->addWidget(fraUserInfo);
    tab0Layout->addStretch();
    SSTab1->addTab(tab0, Caption(10656));

    // Tab 1: notes.
    auto* tab1 = new QWidget;
    auto* tab1Layout = new QVBoxLayout(tab1);
    txtNotes = new QPlainTextEdit(tab1);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    tab1Layout->addWidget(txtNotes);
    labFreeChars = new QLabel(tab1);
    tab1Layout->addWidget(labFreeChars);
    SSTab1->addTab(tab1, Caption(5305));

    // Tab 2: key layer mode.
    auto* tab2 = new QWidget;
    auto* tab2Layout = new QVBoxLayout(tab2);
    auto* fraLayer = new QGroupBox(Caption(5401), tab2);
    auto* layerLayout = new QVBoxLayout(fraLayer);
    // The index is the layer mode itself: button 0 has text 5402, button 2 has text 5404, and
    // OK_Click stores the index of the checked one. The shared parent makes the buttons exclude
    // each other.
    for (int i = 0; i < 3; ++i) {
        optLayerMode[static_cast<std::size_t>(i)] = new QRadioButton(Caption(5402 + i), fraLayer);
        layerLayout->addWidget(optLayerMode[static_cast<std::size_t>(i)]);
    }
    tab2Layout->addWidget(fraLayer);
    tab2Layout->addStretch();
    SSTab1->addTab(tab2, Caption(5401));

    // Tab 3: panel lock time.
    tabLockTime = new QWidget;
    auto* tab3Layout = new QVBoxLayout(tabLockTime);
    auto* fraLock = new QGroupBox(Caption(5419), tabLockTime);
    auto* lockGrid = new QGridLayout(fraLock);
    auto* lockIntro = new QLabel(Caption(10797), fraLock);
    lockIntro->setWordWrap(true);
    lockGrid->addWidget(lockIntro, 0, 0, 1, 4);
    chkPanelLock = new QCheckBox(Caption(10799), fraLock);
    lockGrid->addWidget(chkPanelLock, 1, 0, 1, 4);
    labLockTime = new QLabel(Caption(10798), fraLock);
    txtLockTime = new QLineEdit(fraLock);
    txtLockTime->setFixedWidth(80);
    labLockUnit = new QLabel(QStringLiteral("ms"), fraLock);
    lockGrid->addWidget(labLockTime, 2, 0);
    lockGrid->addWidget(txtLockTime, 2, 1);
    lockGrid->addWidget(labLockUnit, 2, 2);
    lockGrid->setColumnStretch(3, 1);
    labLockDescription = new QLabel(Caption(10800), fraLock);
    labLockDescription->setWordWrap(true);
    lockGrid->addWidget(labLockDescription, 3, 0, 1, 4);
    tab3Layout->addWidget(fraLock);
    tab3Layout->addStretch();
    SSTab1->addTab(tabLockTime, Caption(5419));

    cmdOK = new QPushButton(Caption(100), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(Caption(101), this);
    cmdHelp = new QPushButton(Caption(103), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(buttons);
    setFixedSize(480, 380);

    // An event filter sees a key press before the box does, which lets eventFilter drop it.
    txtNotes->installEventFilter(this);
    txtUserInfo->installEventFilter(this);
    // The cut comes before the count, so the label shows the room left in the shortened text and
    // does not fall below zero.
    connect(txtNotes, &QPlainTextEdit::textChanged, this, [this] {
        LimitText(txtNotes, kMaxNotes);
        UpdateFreeChars();
    });
    connect(txtUserInfo, &QPlainTextEdit::textChanged, this,
            [this] { LimitText(txtUserInfo, kMaxUserInfo); });
    // clicked fires for the user's clicks and not for setChecked, which is why Load calls the
    // handler itself.
    connect(chkPanelLock, &QCheckBox::clicked, this, &frmProjectSettings::chkPanelLock_Click);
    connect(SSTab1, &QTabWidget::tabBarClicked, this, &frmProjectSettings::Tab_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmProjectSettings::OK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmProjectSettings::Cancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmProjectSettings::Help_Click);
}

void frmProjectSettings::Load() {
    // Translation goes first, so on the first call it meets the constructor's captions and not yet
    // the project's own text, which might contain an "@" too.
    model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));
    const auto& settings = m_state.gudtProject.Settings;
    SSTab1->setCurrentIndex(0);
    const int mode = settings.lngLayerMode;
    // A mode outside 0 to 2 leaves the three buttons unchecked. OK_Click then finds no checked
    // button and keeps the stored mode, unless the user picks one.
    if (mode >= 0 && mode <= 2) {
        optLayerMode[static_cast<std::size_t>(mode)]->setChecked(true);
    }
    // Setting the text fires textChanged, so stored notes that exceed kMaxNotes are cut to the
    // limit right here.
    txtNotes->setPlainText(ToShown(settings.strProjectNotes));
    txtMajorVersion->setText(settings.strOutputFileMajorVersion);
    txtMinorVersion->setText(settings.strOutputFileMinorVersion);
    txtUserInfo->setPlainText(settings.strOutputFileUserInfo);
    // Zero or less means no lock. The default then sits in a disabled field and is not saved,
    // since OK_Click writes 0 while the check box is clear.
    if (settings.lngPanelLockTime <= 0) {
        chkPanelLock->setChecked(false);
        txtLockTime->setText(QString::number(kDefaultLockTime));
    } else {
        chkPanelLock->setChecked(true);
        txtLockTime->setText(QString::number(settings.lngPanelLockTime));
    }
    chkPanelLock_Click();
    fraVersion->setEnabled(true);
    fraUserInfo->setEnabled(true);
    // The lock page is offered when the target system supports more than one panel and
    // lngHPXEnabled is 1; both are needed.
    const bool lockTab = model::clsTargetSystem().MultiPanelSupport(settings.strTargetSystem) > 1 &&
                         settings.lngHPXEnabled == 1;
    // Testing the current position keeps the page from being added twice. removeTab takes the page
    // out without deleting it, so CheckSettings and OK_Click can still read its widgets while it
    // is hidden.
    const int at = SSTab1->indexOf(tabLockTime);
    if (lockTab && at < 0) {
        // This runs after the translation pass, so the title is loaded directly; a placeholder
        // would stay visible.
        SSTab1->addTab(tabLockTime, model::clsLanguage().LoadLanguageStringX(5419));
    } else if (!lockTab && at >= 0) {
        SSTab1->removeTab(at);
    }
    UpdateFreeChars();
}

bool frmProjectSettings::LockTimeTabShown() const {
    return SSTab1->indexOf(tabLockTime) >= 0;
}

// Length after ToStored, where each LF grows to CR LF: "ab\ncd" has 5 characters and counts as 6.
std::int32_t frmProjectSettings::StoredLength(const QString& text) {
    return static_cast<std::int32_t>(text.size() + text.count(QLatin1Char('\n')));
}

// Runs on the whole text after each change, so typing, pasting and loading are all covered. With a
// limit of 4, "ab\ncd" keeps "ab\n" (1 + 1 + 2) and stops at "c", which would make 5.
void frmProjectSettings::LimitText(QPlainTextEdit* box, int maxStored) {
    const QString text = box->toPlainText();
    if (StoredLength(text) <= maxStored) {
        return;
    }
    // Keep the longest beginning that fits, so a paste never leaves more than the box holds.
    QString cut;
    int stored = 0;
    for (const QChar c : text) {
        const int add = c == QLatin1Char('\n') ? 2 : 1;
        if (stored + add > maxStored) {
            break;
        }
        stored += add;
        cut += c;
    }
    // Without the blocker, setPlainText would fire textChanged and call this method again from
    // inside itself.
    const QSignalBlocker block(box);
    box->setPlainText(cut);
    // setPlainText puts the cursor at the start, so further typing would land before the text.
    box->moveCursor(QTextCursor::End);
}

// Counts in stored characters, so pressing Enter lowers the number by two.
void frmProjectSettings::UpdateFreeChars() {
    labFreeChars->setText(model::clsLanguage().LoadLanguageStringX(2109) +
                          QString::number(kMaxNotes - StoredLength(txtNotes->toPlainText())));
}

bool frmProjectSettings::eventFilter(QObject* watched, QEvent* event) {
    // Compares the character the key produces, not its key code, so the test holds on any keyboard
    // layout. Returning true swallows the key press.
    if ((watched == txtNotes || watched == txtUserInfo) && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->text() == QLatin1String("=")) {
        // "=" separates key and value in the project file.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmProjectSettings::chkPanelLock_Click() {
    const bool on = chkPanelLock->isChecked();
    labLockTime->setEnabled(on);
    txtLockTime->setEnabled(on);
    labLockUnit->setEnabled(on);
    labLockDescription->setEnabled(on);
}

// Moves the focus to the clicked page's main input. Pages are compared by widget because the lock
// page may be absent. The last branch serves the layer page and focuses the checked button, if
// there is one.
void frmProjectSettings::Tab_Click(int index) {
    QWidget* const page = SSTab1->widget(index);
    if (page == SSTab1->widget(0)) {
        txtMajorVersion->setFocus();
    } else if (page == txtNotes->parentWidget()) {
        txtNotes->setFocus();
    } else if (page == tabLockTime) {
        txtLockTime->setFocus();
    } else {
        for (auto* option : optLayerMode) {
            if (option->isChecked()) {
                option->setFocus();
            }
        }
    }
}

// Returns 0 for a whole number from 1 to 65535, 1 for text that is not a number and 2 for one out
// of range; both failures show text 10715. The field is checked even when the lock is off, and the
// default from Load lets an untouched field pass.
std::int32_t frmProjectSettings::CheckSettings() {
    bool number = false;
    // Read as 64 bits, so 3000000000 still parses and is reported as out of range; a 32-bit parse
    // would call it no number.
    const qlonglong value = txtLockTime->text().trimmed().toLongLong(&number);
    std::int32_t result = 0;
    if (!number) {
        result = 1;
    } else if (value < 1 || value > 65535) {
        result = 2;
    }
    if (result != 0) {
        editor::ShowText(this, dialogs::Icon::Critical, editor::kTitle6002, 10715);
    }
    return result;
}

// A failed check returns before anything is written, leaving the dialog open and the project
// unchanged.
void frmProjectSettings::OK_Click() {
    if (CheckSettings() != 0) {
        return;
    }
    cmdOK->setEnabled(false);
    auto& settings = m_state.gudtProject.Settings;
    for (int i = 0; i < 3; ++i) {
        if (optLayerMode[static_cast<std::size_t>(i)]->isChecked()) {
            settings.lngLayerMode = i;
        }
    }
    settings.strProjectNotes = ToStored(txtNotes->toPlainText());
    // CheckSettings has already limited the number to 65535, so toInt fits. The 0 written for a
    // cleared box is what Load reads as no lock.
    settings.lngPanelLockTime =
        chkPanelLock->isChecked() ? txtLockTime->text().trimmed().toInt() : 0;
    settings.strOutputFileMajorVersion = txtMajorVersion->text();
    settings.strOutputFileMinorVersion = txtMinorVersion->text();
    settings.strOutputFileUserInfo = txtUserInfo->toPlainText().left(kMaxUserInfo);
    // Host callbacks may be unset, so each is tested before the call. The settings are written by
    // now, so the host refreshes from the new values.
    if (m_host.RefreshAllSystemCreators) {
        m_host.RefreshAllSystemCreators();
    }
    // Set on every OK, even if nothing was edited, and before the host updates its caption and
    // status bar.
    m_state.gudtProject.Data.blnModified = editor::kTrue;
    m_state.gudtProject.Data.blnCompiled = editor::kFalse;
    if (m_host.UpdateProjectNameInCaption) {
        m_host.UpdateProjectNameInCaption();
    }
    if (m_host.UpdateStatusBar) {
        m_host.UpdateStatusBar();
    }
    if (m_host.SetGUIState) {
        m_host.SetGUIState(-1, -1, -1);
    }
    cmdOK->setEnabled(true);
    accept();
}

void frmProjectSettings::Cancel_Click() {
    reject();
}

void frmProjectSettings::Help_Click() {
    if (m_host.OpenOnlineHelp) {
        m_host.OpenOnlineHelp(kHelpTopic);
    }
}

} // namespace tav::editordialogs
