/*
 * Runs the new project wizard as a chain of modal pages that share their answers through
 * m_state.gudtNewProject. Each page stores its answers, creates the next page on the stack and
 * runs it inside ShowNext, so the earlier pages wait beneath the current one. When a page closes,
 * gblnWizardBack tells the waiting page whether to stay or to close as well, and that is how
 * Finish and Cancel unwind the whole chain. A caller reads the outcome from blnFinished, not from
 * the dialog result. A template choice ends on the first page; an empty project goes on to the
 * summary, which fills gudtProject.Data and adds the main display unit.
 */
#include "editordialogs/frmnewprojectwizard.h"

#include "clipboard/creationtexts.h"
#include "editordialogs/frmtemplates.h"

#include <common/file.h>
#include <editorwindows/sharedroutines.h>
#include <model/clshardwarelib.h>
#include <model/clshwcfileparser.h>
#include <model/clslanguage.h>
#include <model/clsregistry.h>
#include <model/clstargetsystem.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace tav::editordialogs {

namespace {
constexpr int kPageWidth = 580;
constexpr int kPageHeight = 400;
constexpr int kPictureWidth = 128;

// Gives a placeholder such as "@5001", which WizardPage::Load later has translated. Texts needed
// after that point come from editor::Text instead.
QString Caption(int id) {
    return QStringLiteral("@%1").arg(id);
}

// The pages' title picture: a panel front with a few keys, drawn at the display's scale.
QPixmap TitlePicture(int height) {
    const double factor = editor::GetFontDPIScaleFactor();
    // Only the width is scaled here: a factor of 1.5 turns 128 into 192. The height is used as the
    // caller passes it.
    const int width = static_cast<int>(kPictureWidth * factor);
    QPixmap picture(width, height);
    QPainter p(&picture);
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0, QColor(0x1e, 0x3c, 0x6e));
    shade.setColorAt(1, QColor(0x5a, 0x8c, 0xc8));
    p.fillRect(picture.rect(), shade);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect front(width / 6, height / 5, width * 2 / 3, height / 3);
    p.setPen(QColor(0xdc, 0xe6, 0xf0));
    p.setBrush(QColor(0x2a, 0x2e, 0x36));
    p.drawRoundedRect(front, 6, 6);
    p.setBrush(QColor(0x78, 0xb4, 0xe6));
    p.drawRect(front.adjusted(8, 8, -8, -front.height() / 2));
    p.setBrush(QColor(0xe6, 0xe6, 0xe6));
    const int keyTop = front.top() + front.height() / 2 + 6;
    // The front's inner width, less 8 pixels at each side and three gaps of 6, is shared by four
    // keys. At scale 1 the front is 85 wide, so a key is (85 - 16 - 18) / 4 = 12 wide and the keys
    // start 18 apart.
    const int keySize = (front.width() - 16 - 3 * 6) / 4;
    for (int i = 0; i < 4; ++i) {
        p.drawRoundedRect(front.left() + 8 + i * (keySize + 6), keyTop, keySize,
                          std::max(6, front.bottom() - keyTop - 8), 2, 2);
    }
    return picture;
}

// Reads whichever option is passed in; the pages use it for enumFixProjectFolder and
// enumShowPanelsWithNoKeys.
bool StandAloneOption(model::enumZukOption option) {
    return model::clsRegistry().LoadTavoraUserSpecificOption(option);
}

// Counts the nodes at every depth, not just the top level. The iterator takes a non-const tree,
// hence the cast; nothing is changed through it.
int CountNodes(const QTreeWidget& tree) {
    int count = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it) {
        ++count;
    }
    return count;
}
} // namespace

// --- The page frame ---

WizardPage::WizardPage(const char* name, editor::ProjectCreationHost& host,
                       editor::EditorState& state, bool picture)
    : QDialog(host.Window ? host.Window() : nullptr), m_host(host), m_state(state) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(Caption(5001));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kPageWidth, kPageHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 12, 0);
    if (picture) {
        imgTitle = new QLabel(this);
        // The 52 pixels taken off the page height leave room for the separator line and the button
        // row below the picture.
        imgTitle->setPixmap(TitlePicture(kPageHeight - 52));
        imgTitle->setAlignment(Qt::AlignTop);
        top->addWidget(imgTitle);
    } else {
        top->addSpacing(12);
    }
    body = new QVBoxLayout;
    body->setContentsMargins(8, 12, 0, 0);
    labTitle = new QLabel(this);
    QFont bold = labTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    labTitle->setFont(bold);
    body->addWidget(labTitle);
    labDescription = new QLabel(this);
    labDescription->setWordWrap(true);
    body->addWidget(labDescription);
    body->addSpacing(8);
    top->addLayout(body, 1);
    outer->addLayout(top, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);
    buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(12, 0, 12, 0);
    buttonRow->addStretch();
    cmdBack = new QPushButton(Caption(112), this);
    cmdForward = new QPushButton(Caption(111), this);
    cmdForward->setDefault(true);
    cmdCancel = new QPushButton(Caption(101), this);
    buttonRow->addWidget(cmdBack);
    buttonRow->addWidget(cmdForward);
    buttonRow->addSpacing(8);
    buttonRow->addWidget(cmdCancel);
    outer->addLayout(buttonRow);
    connect(cmdBack, &QPushButton::clicked, this, &WizardPage::Back_Click);
    // CancelWizard has to come first: it clears the back flag that the waiting page examines once
    // this one has closed.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        CancelWizard();
        Unload();
    });
}

// Replaces the "@" placeholders set by the constructors. Derived pages call this before they fill
// in their own values, so that those are set after the translation has run.
void WizardPage::Load() {
    model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));
}

// Marks the wizard as not finished and gives the main window its commands back. Clearing
// gblnWizardBack makes the waiting pages close too instead of reappearing. The host callbacks are
// optional and are tested before use.
void WizardPage::CancelWizard() {
    m_state.gudtNewProject.blnFinished = editor::kFalse;
    if (m_host.SetGUIState) {
        m_host.SetGUIState(0, -1, -1);
    }
    if (m_host.EnableFileCommands) {
        m_host.EnableFileCommands();
    }
    m_state.gblnWizardBack = editor::kFalse;
}

// Only raises the flag and closes; ShowNext of the page beneath sees it and returns to that page.
void WizardPage::Back_Click() {
    m_state.gblnWizardBack = editor::kTrue;
    Unload();
}

// Blocks until the next page, and whatever pages it opened, have closed. On Back the flag is reset
// at once, so that it takes the user back one page and not further, and the result is true.
// Otherwise this page closes as well and the result is false. Going back from page 3 therefore
// leaves page 2 open, while cancelling on page 3 closes pages 3, 2 and 1 in turn.
bool WizardPage::ShowNext(WizardPage& next) {
    next.Load();
    dialogs::execDialog(next);
    if (m_state.gblnWizardBack == editor::kTrue) {
        m_state.gblnWizardBack = editor::kFalse;
        BackOnPage();
        return true;
    }
    Unload();
    return false;
}

// Closes the page from code. While m_unloading is set, closeEvent and reject do not treat the
// closing as a cancel by the user, which would clear blnFinished or the back flag. The result is
// Rejected even after Finish, so it says nothing about success.
void WizardPage::Unload() {
    m_unloading = true;
    done(QDialog::Rejected);
    m_unloading = false;
}

void WizardPage::closeEvent(QCloseEvent* event) {
    // A close that did not start in Unload comes from the user or the system and counts as Cancel.
    if (!m_unloading) {
        CancelWizard();
        Unload();
    }
    event->accept();
}

void WizardPage::reject() {
    // Escape and the close box end the wizard as Cancel does.
    if (!m_unloading) {
        CancelWizard();
    }
    Unload();
}

// --- Page 1: empty project or template ---

frmNewProjectWizard::frmNewProjectWizard(editor::ProjectCreationHost& host,
                                         editor::EditorState& state)
    : WizardPage("frmNewProjectWizard", host, state, true) {
    labTitle->setText(Caption(5002));
    labDescription->setText(Caption(5003));
    auto* label = new QLabel(Caption(5028), this);
    label->setWordWrap(true);
    body->addWidget(label);
    optTypeOfProject[0] = new QRadioButton(Caption(9002), this);
    optTypeOfProject[1] = new QRadioButton(Caption(9003), this);
    body->addWidget(optTypeOfProject[0]);
    body->addWidget(optTypeOfProject[1]);
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The list can change while the page is open; the callback then brings the two options back in
    // line with it.
    SetUpTemplateList(this, *ListView1, [this] { TemplatesChanged(); });
    body->addWidget(ListView1, 1);
    // The first page has nothing to go back to.
    cmdBack->hide();
    for (auto* option : optTypeOfProject) {
        connect(option, &QRadioButton::clicked, this, &frmNewProjectWizard::Option_Click);
    }
    connect(ListView1, &QListWidget::itemDoubleClicked, this, &frmNewProjectWizard::Forward_Click);
    connect(cmdForward, &QPushButton::clicked, this, &frmNewProjectWizard::Forward_Click);
}

// The order matters: the list is filled and the empty project preselected before TemplatesChanged
// adjusts the options to the list. Option_Click is called directly because setChecked does not
// emit clicked.
void frmNewProjectWizard::Load() {
    WizardPage::Load();
    FillTemplateList(*ListView1);
    optTypeOfProject[0]->setChecked(true);
    TemplatesChanged();
    Option_Click();
    m_state.gblnWizardBack = editor::kFalse;
}

void frmNewProjectWizard::TemplatesChanged() {
    UpdateTemplateOption(*ListView1, optTypeOfProject, [this] { Option_Click(); });
}

// The template list can be used only while the template option is chosen.
void frmNewProjectWizard::Option_Click() {
    ListView1->setEnabled(optTypeOfProject[1]->isChecked());
}

// For an empty project the earlier name, folder and display are cleared, so page 2 starts without
// them even if the user had gone back from it. For a template the wizard ends here and the
// template's path travels in strProjectName; blnFromTemplate tells the caller how to read that
// field.
void frmNewProjectWizard::Forward_Click() {
    auto& answers = m_state.gudtNewProject;
    if (optTypeOfProject[0]->isChecked()) {
        answers.strProjectName.clear();
        answers.strProjectFolder.clear();
        answers.strMainDisplayName.clear();
        answers.blnFromTemplate = editor::kFalse;
        cmdForward->setEnabled(false);
        frmNewProject next(m_host, m_state);
        cmdForward->setEnabled(true);
        ShowNext(next);
        return;
    }
    const QString path = SelectedTemplatePath(*ListView1);
    // Without a selected template the page just stays open.
    if (path.isEmpty()) {
        return;
    }
    answers.blnFinished = editor::kTrue;
    answers.blnFromTemplate = editor::kTrue;
    answers.strProjectName = path;
    Unload();
}

// --- Page 2: name and folder ---

frmNewProject::frmNewProject(editor::ProjectCreationHost& host, editor::EditorState& state)
    : WizardPage("frmNewProject", host, state, true) {
    labTitle->setText(Caption(5002));
    labDescription->setText(Caption(5027));
    body->addWidget(new QLabel(Caption(5004), this));
    txtProjectName = new QLineEdit(this);
    txtProjectName->setObjectName(QStringLiteral("txtProjectName"));
    body->addWidget(txtProjectName);
    body->addSpacing(6);
    body->addWidget(new QLabel(Caption(5005), this));
    auto* folderRow = new QHBoxLayout;
    txtPath2Project = new QLineEdit(this);
    txtPath2Project->setObjectName(QStringLiteral("txtPath2Project"));
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse->setFixedWidth(32);
    folderRow->addWidget(txtPath2Project, 1);
    folderRow->addWidget(cmdBrowse);
    body->addLayout(folderRow);
    body->addSpacing(10);
    auto* info = new QLabel(Caption(5008), this);
    info->setWordWrap(true);
    body->addWidget(info);
    body->addStretch();
    connect(cmdBrowse, &QPushButton::clicked, this, &frmNewProject::Browse_Click);
    connect(cmdForward, &QPushButton::clicked, this, &frmNewProject::Forward_Click);
}

// A folder already entered in this run comes before the one remembered in the registry, so going
// forward again after Back from page 3 does not lose it.
void frmNewProject::Load() {
    WizardPage::Load();
    auto& answers = m_state.gudtNewProject;
    answers.blnFinished = editor::kFalse;
    txtPath2Project->setText(answers.strProjectFolder.isEmpty()
                                 ? model::clsRegistry().LoadTavoraUserSpecificParameters(
                                       model::enumZukWinEditProjectFolder)
                                 : answers.strProjectFolder);
    txtProjectName->setText(answers.strProjectName);
}

void frmNewProject::Browse_Click() {
    const QString folder = dialogs::pickFolder(this, editor::Text(5009), txtPath2Project->text());
    // An empty result means no folder was picked, and the typed path stays.
    if (!folder.isEmpty()) {
        txtPath2Project->setText(folder);
    }
}

bool frmNewProject::ProjectNameAllowed(const QString& name) {
    if (name.isEmpty()) {
        return false;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f ||
            QStringLiteral("\\/:*?\"<>|").contains(c)) {
            return false;
        }
    }
    return true;
}

// The button is disabled during the checks, so a second click cannot start them again while a
// message box is open. Forward enables it itself before the next page opens, so this method
// restores it only on failure.
void frmNewProject::Forward_Click() {
    cmdForward->setEnabled(false);
    if (!Forward()) {
        cmdForward->setEnabled(true);
    }
}

// Checks name, folder and an existing project file in that order, creates the folder if needed and
// stores the answers only when everything has passed. Each refusal returns false and keeps the
// page open. A true result means the next page has already been run and closed.
bool frmNewProject::Forward() {
    const QString name = txtProjectName->text();
    if (!ProjectNameAllowed(name)) {
        editor::ShowPlain(this, dialogs::Icon::Information, windowTitle(), editor::Text(3033));
        txtProjectName->setFocus();
        return false;
    }
    QString folder = txtPath2Project->text();
    if (folder.isEmpty()) {
        editor::ShowPlain(this, dialogs::Icon::Information, windowTitle(), editor::Text(3034));
        txtPath2Project->setFocus();
        return false;
    }
    // One trailing slash is removed so that joining with the name does not double it:
    // "/work/line/" becomes "/work/line".
    if (folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    // The root itself is no project folder (its trailing "/" is all it has).
    if (folder.isEmpty()) {
        editor::ShowPlain(this, dialogs::Icon::Information, windowTitle(), editor::Text(3034));
        txtPath2Project->setFocus();
        return false;
    }
    const QString projectFile = folder + QLatin1Char('/') + name + QStringLiteral(".tvp");
    // Asks before an existing project file is accepted as the target. No is the default button,
    // and any answer but Yes returns to the name field.
    if (QFileInfo::exists(projectFile) &&
        editor::ShowText(this, dialogs::Icon::Question, editor::kTitle6002, 10896, QString(),
                         dialogs::Buttons::YesNo, dialogs::Button::No) != dialogs::Button::Yes) {
        txtProjectName->setFocus();
        return false;
    }
    const QFileInfo folderInfo(folder);
    // Looks at the last part of the path only: "/work/.cache" is refused, "/work/.cache/line" is
    // not.
    if (folderInfo.isDir() && folderInfo.fileName().startsWith(QLatin1Char('.'))) {
        editor::ShowText(this, dialogs::Icon::Information, editor::kTitle6002, 10904);
        return false;
    }
    if (!folderInfo.isDir()) {
        if (editor::ShowPlain(this, dialogs::Icon::Question, windowTitle(), editor::Text(3035),
                              dialogs::Buttons::YesNo) != dialogs::Button::Yes) {
            return false;
        }
        // mkdir creates a single level, so the parent folder must exist already; if it does not,
        // the user gets message 3036 and stays on the page.
        if (!QDir().mkdir(folder)) {
            editor::ShowPlain(this, dialogs::Icon::Critical, windowTitle(), editor::Text(3036));
            return false;
        }
    }
    // With enumFixProjectFolder on, the remembered folder stays as it is and the new one applies
    // to this project alone.
    if (!StandAloneOption(model::enumFixProjectFolder)) {
        model::clsRegistry().SaveTavoraUserSpecificParameters(model::enumZukWinEditProjectFolder,
                                                              folder);
    }
    auto& answers = m_state.gudtNewProject;
    answers.strProjectName = name;
    answers.strProjectFolder = folder;
    cmdForward->setEnabled(true);
    frmNewProjectTargetSystem next(m_host, m_state);
    ShowNext(next);
    return true;
}

// --- Page 3: target system ---

frmNewProjectTargetSystem::frmNewProjectTargetSystem(editor::ProjectCreationHost& host,
                                                     editor::EditorState& state)
    : WizardPage("frmNewProjectTargetSystem", host, state, true) {
    labTitle->setText(Caption(5020));
    labDescription->setText(Caption(5021));
    body->addWidget(new QLabel(Caption(5022), this));
    cmbTargetSystems = new QComboBox(this);
    cmbTargetSystems->setObjectName(QStringLiteral("cmbTargetSystems"));
    cmbTargetSystems->setIconSize(QSize(24, 24));
    // Key presses reach eventFilter before the combo box can act on them.
    cmbTargetSystems->installEventFilter(this);
    body->addWidget(cmbTargetSystems);
    body->addStretch();
    connect(cmbTargetSystems, &QComboBox::activated, this,
            &frmNewProjectTargetSystem::Target_Click);
    connect(cmdForward, &QPushButton::clicked, this, &frmNewProjectTargetSystem::Forward_Click);
}

void frmNewProjectTargetSystem::Load() {
    WizardPage::Load();
    editor::FillTargetSystemImageCombo(*cmbTargetSystems, this);
    // Restores the system chosen earlier in this run. If it is not in the list, the selection made
    // while filling remains.
    const QString chosen = m_state.gudtNewProject.strTargetSystem;
    if (!chosen.isEmpty()) {
        for (int i = 0; i < cmbTargetSystems->count(); ++i) {
            if (cmbTargetSystems->itemText(i) == chosen) {
                cmbTargetSystems->setCurrentIndex(i);
                break;
            }
        }
    }
    // setCurrentIndex does not emit activated, so the shown entry is copied into the answers here.
    // Otherwise pressing Forward without touching the list would leave the old value or none.
    Target_Click();
}

void frmNewProjectTargetSystem::Target_Click() {
    m_state.gudtNewProject.strTargetSystem = cmbTargetSystems->currentText();
}

bool frmNewProjectTargetSystem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmbTargetSystems && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Typing would pick a system by its first letter; only the arrows and Enter count.
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Return &&
            key != Qt::Key_Enter) {
            return true;
        }
    }
    return WizardPage::eventFilter(watched, event);
}

void frmNewProjectTargetSystem::Forward_Click() {
    cmdForward->setEnabled(false);
    auto& answers = m_state.gudtNewProject;
    answers.blnHPXEnabled = editor::kTrue;
    // A main display is asked for only when MultiPanelSupport returns 0 for the chosen system; in
    // the other case the unit page is skipped and the summary follows directly.
    answers.blnInsertMainDisplay =
        editor::toFlag(model::clsTargetSystem().MultiPanelSupport(answers.strTargetSystem) == 0);
    cmdForward->setEnabled(true);
    if (answers.blnInsertMainDisplay == editor::kTrue) {
        frmNewProjectInsertMainDisplay next(m_host, m_state);
        ShowNext(next);
    } else {
        frmNewProjectSummary next(m_host, m_state);
        ShowNext(next);
    }
}

// --- Page 4: main display unit ---

frmNewProjectInsertMainDisplay::frmNewProjectInsertMainDisplay(editor::ProjectCreationHost& host,
                                                               editor::EditorState& state)
    : WizardPage("frmNewProjectInsertMainDisplay", host, state, false) {
    labTitle->setText(Caption(5017));
    labDescription->setText(Caption(5018));
    auto* row = new QHBoxLayout;
    trvHWCFileTreeView = new QTreeWidget(this);
    trvHWCFileTreeView->setObjectName(QStringLiteral("trvHWCFileTreeView"));
    trvHWCFileTreeView->setHeaderHidden(true);
    // Keyboard moves do not emit itemClicked, so eventFilter has to refresh the details for them.
    trvHWCFileTreeView->installEventFilter(this);
    row->addWidget(trvHWCFileTreeView, 1);
    auto* pane = new QVBoxLayout;
    labOrderNumber = new QLabel(this);
    QFont bold = labOrderNumber->font();
    bold.setBold(true);
    labOrderNumber->setFont(bold);
    pane->addWidget(labOrderNumber);
    labDescriptionCaption = new QLabel(Caption(10812), this);
    pane->addWidget(labDescriptionCaption);
    labUnitDescription = new QLabel(this);
    labUnitDescription->setWordWrap(true);
    labUnitDescription->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    pane->addWidget(labUnitDescription);
    imgPreview = new model::clsPictureBox(this);
    imgPreview->setFixedSize(200, 120);
    pane->addWidget(imgPreview);
    imgInfo = new QLabel(this);
    imgInfo->setPixmap(style()
                           ->standardIcon(QStyle::SP_MessageBoxInformation)
                           .pixmap(static_cast<int>(48 * editor::GetFontDPIScaleFactor())));
    imgInfo->setAlignment(Qt::AlignCenter);
    pane->addWidget(imgInfo);
    labLink = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(Caption(10813)), this);
    pane->addWidget(labLink);
    pane->addStretch();
    row->addLayout(pane);
    body->addLayout(row, 1);
    chkImpDefKeyConfig = new QCheckBox(Caption(10817), this);
    chkImpDefKeyConfig->setEnabled(false);
    body->addWidget(chkImpDefKeyConfig);
    connect(trvHWCFileTreeView, &QTreeWidget::itemClicked, this,
            &frmNewProjectInsertMainDisplay::Tree_Click);
    connect(labLink, &QLabel::linkActivated, this, &frmNewProjectInsertMainDisplay::Link_Click);
    connect(cmdForward, &QPushButton::clicked, this, &frmNewProjectInsertMainDisplay::Next_Click);
}

void frmNewProjectInsertMainDisplay::Load() {
    WizardPage::Load();
    // The link keeps its anchor around the translated text.
    labLink->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(editor::Text(10813)));
    Activate();
}

void frmNewProjectInsertMainDisplay::ShowDetails(bool shown) {
    labDescriptionCaption->setVisible(shown);
    labLink->setVisible(shown);
    imgInfo->setVisible(!shown);
}

// Fills the unit tree from the hardware library and restores the earlier choice. The buttons and
// the tree are disabled meanwhile, so the user cannot leave the page or pick a unit before the
// tree is complete.
void frmNewProjectInsertMainDisplay::Activate() {
    cmdCancel->setEnabled(false);
    cmdBack->setEnabled(false);
    cmdForward->setEnabled(false);
    trvHWCFileTreeView->setEnabled(false);
    labDescriptionCaption->hide();
    labLink->hide();
    if (m_host.SetHourglass) {
        m_host.SetHourglass(true);
    }
    const auto& answers = m_state.gudtNewProject;
    model::clsHardwareLib().HardwareLibCheckHWCFiles(
        trvHWCFileTreeView, answers.strTargetSystem, QString(), -1, 0, 0, false,
        m_host.DebugTextBox ? m_host.DebugTextBox() : nullptr, true,
        StandAloneOption(model::enumShowPanelsWithNoKeys), QString());
    // One node or none means the tree has no unit below its root, so the user is told instead of
    // facing an empty list.
    if (CountNodes(*trvHWCFileTreeView) <= 1) {
        editor::ShowText(this, dialogs::Icon::Information, editor::kTitle6002, 10938,
                         QStringLiteral("\n\n") + editor::Text(10940));
    }
    cmdCancel->setEnabled(true);
    cmdBack->setEnabled(true);
    cmdForward->setEnabled(true);
    trvHWCFileTreeView->setEnabled(true);
    if (m_host.SetHourglass) {
        m_host.SetHourglass(false);
    }
    if (!answers.strMainDisplayName.isEmpty()) {
        for (QTreeWidgetItemIterator it(trvHWCFileTreeView); *it; ++it) {
            if ((*it)->text(0) == answers.strMainDisplayName) {
                trvHWCFileTreeView->setCurrentItem(*it);
                trvHWCFileTreeView->scrollToItem(*it);
            }
        }
        // setCurrentItem does not emit itemClicked, so the details have to be filled by a direct
        // call.
        Tree_Click();
    }
    // This comes after Tree_Click because SelectItem is handed the same check box; the stored
    // answer is applied last.
    chkImpDefKeyConfig->setChecked(answers.lngImportStandardKeyConfiguration == 1);
}

// Both labels are emptied before the lookup, so the previous unit's order number cannot linger;
// Next_Click takes an empty one to mean that no unit is selected. A negative result from
// SelectItem brings back the information icon in place of the details.
void frmNewProjectInsertMainDisplay::Tree_Click() {
    imgInfo->hide();
    imgPreview->show();
    labOrderNumber->clear();
    labUnitDescription->clear();
    const std::int32_t shown =
        model::clsHardwareLib().SelectItem(trvHWCFileTreeView, labOrderNumber, labUnitDescription,
                                           imgPreview, chkImpDefKeyConfig, QString());
    ShowDetails(shown >= 0);
}

bool frmNewProjectInsertMainDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == trvHWCFileTreeView && FilterUnitTreeKey(event, [this] { Tree_Click(); })) {
        return true;
    }
    return WizardPage::eventFilter(watched, event);
}

void frmNewProjectInsertMainDisplay::Link_Click() {
    OpenUnitWebPage(trvHWCFileTreeView->currentItem(), m_host.OpenORVWebPage);
}

// Accepts a node only if it has an order number and is not the first top-level node; otherwise
// message 3037 appears and the page stays.
void frmNewProjectInsertMainDisplay::Next_Click() {
    const QTreeWidgetItem* node = trvHWCFileTreeView->currentItem();
    if (labOrderNumber->text().isEmpty() || node == nullptr ||
        node == trvHWCFileTreeView->topLevelItem(0)) {
        editor::ShowPlain(this, dialogs::Icon::Information, windowTitle(), editor::Text(3037));
        return;
    }
    auto& answers = m_state.gudtNewProject;
    answers.strMainDisplayName = node->text(0);
    answers.strMainDisplayHWCFile = model::clsHardwareLib::NodeTag(node);
    // A box that is ticked but disabled counts as 0, since the option is not on offer for that
    // unit.
    answers.lngImportStandardKeyConfiguration =
        chkImpDefKeyConfig->isChecked() && chkImpDefKeyConfig->isEnabled() ? 1 : 0;
    frmNewProjectSummary next(m_host, m_state);
    ShowNext(next);
}

// --- Page 5: summary ---

frmNewProjectSummary::frmNewProjectSummary(editor::ProjectCreationHost& host,
                                           editor::EditorState& state)
    : WizardPage("frmNewProjectSummary", host, state, true) {
    labTitle->setText(Caption(5002));
    labDescription->setText(Caption(5010));
    // Adds a caption with a read-only field below it. The optional last argument hands the caption
    // label back, so that Load can hide it together with its field.
    auto addBox = [this](int caption, QLineEdit*& box, QLabel** label = nullptr) {
        auto* l = new QLabel(Caption(caption), this);
        body->addWidget(l);
        box = new QLineEdit(this);
        box->setReadOnly(true);
        body->addWidget(box);
        if (label != nullptr) {
            *label = l;
        }
    };
    addBox(5011, txtProjectFile);
    addBox(5023, txtTargetSystem);
    labDeviceInterface = new QLabel(this);
    body->addWidget(labDeviceInterface);
    addBox(5012, txtMainDisplay, &labMainDisplay);
    body->addSpacing(8);
    auto* info = new QLabel(Caption(5016), this);
    info->setWordWrap(true);
    body->addWidget(info);
    body->addStretch();
    cmdForward->setText(Caption(100));
    connect(cmdForward, &QPushButton::clicked, this, &frmNewProjectSummary::Finish_Click);
}

// Shows the collected answers. The project path is put together here, for instance "/work/line"
// and "Press" give "/work/line/Press.tvp", and Finish_Click reads it back from the field, so the
// field's text must remain a plain path.
void frmNewProjectSummary::Load() {
    WizardPage::Load();
    const auto& answers = m_state.gudtNewProject;
    txtMainDisplay->setText(answers.strMainDisplayName);
    txtProjectFile->setText(answers.strProjectFolder + QLatin1Char('/') + answers.strProjectName +
                            QStringLiteral(".tvp"));
    const bool unit = answers.blnInsertMainDisplay == editor::kTrue;
    // The unit's name can be left over from an earlier choice, so visibility follows
    // blnInsertMainDisplay and not whether the name is empty.
    txtMainDisplay->setVisible(unit);
    labMainDisplay->setVisible(unit);
    labDeviceInterface->setText(editor::Text(answers.blnHPXEnabled == editor::kTrue ? 5029 : 5030));
    txtTargetSystem->setText(answers.strTargetSystem.isEmpty() ? editor::Text(5499)
                                                               : answers.strTargetSystem);
}

void frmNewProjectSummary::Finish_Click() {
    cmdForward->setEnabled(false);
    if (m_host.SetHourglass) {
        m_host.SetHourglass(true);
    }
    auto& answers = m_state.gudtNewProject;
    auto& data = m_state.gudtProject.Data;
    const QString path = txtProjectFile->text();
    // The stored name keeps its extension: "/work/line/Press.tvp" gives "Press.tvp". The output
    // path below keeps everything up to and including the last dot, so with blnHPXEnabled set it
    // becomes "/work/line/Press.lyt".
    data.strProjectName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    data.strProjectPath = path;
    data.strOutputFilePath =
        path.left(path.lastIndexOf(QLatin1Char('.')) + 1) +
        (answers.blnHPXEnabled == editor::kTrue ? QStringLiteral("lyt") : QStringLiteral("cod"));
    if (answers.blnInsertMainDisplay == editor::kTrue) {
        editor::SystemViewAccess* channel1 = m_host.Channel ? m_host.Channel(1) : nullptr;
        std::int32_t address = 0;
        const std::int32_t family =
            model::clsTargetSystem().DeviceFamilySupport(answers.strTargetSystem);
        // A missing channel 1 is given code 4, so it is reported in the same way as a refusal by
        // AddPanel itself. Zero means the unit was added. A refusal does not stop the wizard; the
        // project is still finished, without the unit.
        const std::int32_t added =
            channel1 == nullptr
                ? 4
                : channel1->AddPanel(HardwareTvdFolder() + answers.strMainDisplayHWCFile,
                                     m_state.gintZoomFactor, -1, -1, address,
                                     family != 9 && family != 10, 1, 0, 0, 0, 0, 0, 0, 0,
                                     answers.lngImportStandardKeyConfiguration, false, QString());
        if (added != 0) {
            // Without this the project would silently lack its unit.
            editor::ShowAddPanelRefusal(this, added, true, m_host.OpenOnlineHelp);
        }
    }
    if (m_host.SetChannelWindow1Caption) {
        m_host.SetChannelWindow1Caption(data.strProjectName);
    }
    // blnFinished must be set and the back flag cleared before Unload, because the waiting pages
    // then close one after another and the caller reads the result.
    answers.blnFinished = editor::kTrue;
    if (m_host.SetHourglass) {
        m_host.SetHourglass(false);
    }
    m_state.gblnWizardBack = editor::kFalse;
    data.blnModified = editor::kTrue;
    Unload();
}

} // namespace tav::editordialogs
