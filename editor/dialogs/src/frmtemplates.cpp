/*
 * Handles project templates, which are tvp files in one folder, and the dialog that starts a new
 * project from a target system or from such a template. The free functions fill a list widget,
 * delete templates from it and keep the template option in step with its content; two more serve a
 * tree of hardware units. In the dialog, Load fills the controls, Option_Click enables those of
 * the chosen option, and OK_Click writes the answers into gudtNewProject of the shared editor
 * state. Code that reads the answers has to look at blnFinished first, then at blnFromTemplate.
 */
#include "editordialogs/frmtemplates.h"

#include "clipboard/creationtexts.h"

#include <common/file.h>
#include <editorwindows/sharedroutines.h>
#include <model/clshardwarelib.h>
#include <model/clshwcfileparser.h>
#include <model/clslanguage.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace tav::editordialogs {

namespace {
constexpr int kKeyRole = Qt::UserRole;

// The list's picture of a template: a sheet with a folded corner.
QIcon TemplateIcon() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygon sheet(
        {QPoint(6, 2), QPoint(20, 2), QPoint(27, 9), QPoint(27, 30), QPoint(6, 30)});
    p.setPen(QColor(0x40, 0x50, 0x70));
    p.setBrush(QColor(0xf4, 0xf6, 0xfa));
    p.drawPolygon(sheet);
    p.setBrush(QColor(0xc8, 0xd2, 0xe4));
    p.drawPolygon(QPolygon({QPoint(20, 2), QPoint(20, 9), QPoint(27, 9)}));
    p.setPen(QColor(0x3c, 0x6e, 0xb4));
    // Four text lines, at y = 14, 18, 22 and 26.
    for (int y = 14; y <= 26; y += 4) {
        p.drawLine(10, y, 23, y);
    }
    return QIcon(picture);
}

// Keeps the Delete key of the list for deleting a template.
class DeleteKeyFilter : public QObject {
public:
    DeleteKeyFilter(QObject* parent, std::function<void()> onDelete)
        : QObject(parent), m_onDelete(std::move(onDelete)) {}

protected:
    // Returning true stops the key press here, so the list never handles Delete itself; other
    // events take the normal way through the base class.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            m_onDelete();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onDelete;
};
} // namespace

// An empty root gives an empty path, which FillTemplateList tests for. Nothing is put between root
// and the rest, so root has to end with its own separator.
QString TemplatesFolder() {
    const QString root = common::File().GetSpecialFolder(35);
    return root.isEmpty() ? QString() : root + QStringLiteral("Tavora/Templates/");
}

QString HardwareTvdFolder() {
    const QString root = common::File().GetSpecialFolder(35);
    return root.isEmpty() ? QString() : root + QStringLiteral("Tavora/Hardware/Tvd/");
}

// Rebuilds the list from the folder and returns the number of templates, 0 when the folder is not
// known. The first row becomes current, so a filled list has a template ready for
// SelectedTemplatePath.
int FillTemplateList(QListWidget& list) {
    list.clear();
    const QString folder = TemplatesFolder();
    if (folder.isEmpty()) {
        return 0;
    }
    QDir dir(folder);
    QStringList names;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        // Only the part after the last dot counts: "a.TVP" is taken, "a.tvp.bak" is not.
        if (info.suffix().compare(QLatin1String("tvp"), Qt::CaseInsensitive) == 0) {
            names << info.fileName();
        }
    }
    // The same order on every machine: ASCII case folding, then the exact name.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // "a.tvp" and "A.tvp" fold to the same text, so the exact comparison decides and puts
        // "A.tvp" first. Without it their order would depend on the order in the folder.
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    const QIcon icon = TemplateIcon();
    for (const QString& name : names) {
        // Passing the list as parent both inserts the item and hands its ownership to the list.
        auto* item =
            new QListWidgetItem(icon, common::File().FileNameWithoutExtension(name), &list);
        // The label has lost its extension, so the full file name is kept here; the path for
        // opening or deleting is built from it.
        item->setData(kKeyRole, name);
    }
    if (list.count() > 0) {
        list.setCurrentRow(0);
    }
    return list.count();
}

// Returns an empty string when no item is current, which OK_Click takes as nothing chosen.
QString SelectedTemplatePath(const QListWidget& list) {
    const QListWidgetItem* item = list.currentItem();
    if (item == nullptr) {
        return QString();
    }
    return TemplatesFolder() + item->data(kKeyRole).toString();
}

// Returns true only when the file is gone and its row with it. A missing selection, any answer but
// Yes, or a failed removal leaves the list as it was.
bool DeleteSelectedTemplate(QWidget* owner, QListWidget& list) {
    QListWidgetItem* item = list.currentItem();
    if (item == nullptr) {
        return false;
    }
    if (editor::ShowPlain(owner, dialogs::Icon::Question, QString(), editor::Text(9009),
                          dialogs::Buttons::YesNo) != dialogs::Button::Yes) {
        return false;
    }
    const QString path = TemplatesFolder() + item->data(kKeyRole).toString();
    QFile file(path);
    // The attributes cleared: a read-only template is deleted too.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    if (!file.remove()) {
        editor::ShowText(owner, dialogs::Icon::Critical, editor::kTitle6002, 9010,
                         QStringLiteral("\n") + file.errorString());
        return false;
    }
    // Deleting the item also takes it out of its list, so the count is already right when the
    // caller's callback looks at it.
    delete item;
    return true;
}

// Prepares a list for showing and deleting templates, by the Delete key or the context menu. The
// handlers keep a reference to the list and the owner pointer, so the owner must live as long as
// the list does.
void SetUpTemplateList(QWidget* owner, QListWidget& list, const std::function<void()>& deleted) {
    list.setViewMode(QListView::IconMode);
    list.setResizeMode(QListView::Adjust);
    list.setMovement(QListView::Static);
    list.setIconSize(QSize(32, 32));
    list.setGridSize(QSize(96, 64));
    list.setWordWrap(true);
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    // Shared by key and menu. The callback may be empty, and it runs only after a template was
    // really deleted.
    auto run = [owner, &list, deleted] {
        if (DeleteSelectedTemplate(owner, list) && deleted) {
            deleted();
        }
    };
    // The filter is a child of the list, which frees it; installing it does not transfer
    // ownership.
    list.installEventFilter(new DeleteKeyFilter(&list, run));
    QObject::connect(&list, &QListWidget::customContextMenuRequested, &list,
                     [&list, run](const QPoint& at) {
                         // A right click beside the icons opens no menu, since there is no
                         // template under it.
                         if (list.itemAt(at) == nullptr) {
                             return;
                         }
                         QMenu menu;
                         QAction* remove = menu.addAction(editor::Text(9011));
                         // A menu closed without a choice returns null, which does not equal the
                         // action, so nothing is deleted.
                         if (menu.exec(list.viewport()->mapToGlobal(at)) == remove) {
                             run();
                         }
                     });
}

// options[1] is the template choice and is usable only while the list has entries. If the last
// template disappears while it is chosen, options[0] takes over. The callback is then called by
// hand, because setChecked does not emit the clicked signal that the dialog listens to.
void UpdateTemplateOption(const QListWidget& list, const std::array<QRadioButton*, 2>& options,
                          const std::function<void()>& optionChanged) {
    const bool any = list.count() > 0;
    options[1]->setEnabled(any);
    if (!any && options[1]->isChecked()) {
        options[0]->setChecked(true);
        optionChanged();
    }
}

// Returns true for key presses the tree must not see: those that carry text, such as letters,
// which would start the tree's own search. Arrow keys carry no text and pass; Return and Enter do
// carry text and are therefore let through by name.
bool FilterUnitTreeKey(QEvent* event, const std::function<void()>& select) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return !key->text().isEmpty() && key->key() != Qt::Key_Return &&
               key->key() != Qt::Key_Enter;
    }
    // Selecting waits for the release, because the tree moves its current row on the press.
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return ||
            key == Qt::Key_Enter) {
            select();
        }
    }
    return false;
}

// Looks up the order number in the unit's file, named by the node's tag, and passes it to the
// callback. If none is found, the tag without its last suffix is used instead, so "a.b.tvd" gives
// "a.b".
void OpenUnitWebPage(const QTreeWidgetItem* node,
                     const std::function<void(const QString&)>& openWebPage) {
    if (node == nullptr || !openWebPage) {
        return;
    }
    const QString tag = model::clsHardwareLib::NodeTag(node);
    QString order = model::clsHWCFileParser().Get_Ordernumber(HardwareTvdFolder() + tag);
    if (order.isEmpty()) {
        order = QFileInfo(tag).completeBaseName();
    }
    openWebPage(order);
}

// --- The template dialog ---

frmNewProjectfromTemplate::frmNewProjectfromTemplate(editor::EditorState& state, QWidget* parent)
    : QDialog(parent), m_state(state) {
    setObjectName(QStringLiteral("frmNewProjectfromTemplate"));
    setWindowTitle(QStringLiteral("@5001"));
    // Title bar and close button only, with no resizing frame; this goes with the fixed size set
    // below.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* title = new QLabel(QStringLiteral("@9004"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* info = new QLabel(QStringLiteral("@9005"), this);
    info->setWordWrap(true);
    optTemplateOrNot[0] = new QRadioButton(QStringLiteral("@9002"), this);
    optTemplateOrNot[1] = new QRadioButton(QStringLiteral("@9003"), this);
    labTargetSystem = new QLabel(QStringLiteral("@9012"), this);
    cmbTargetSystems = new QComboBox(this);
    cmbTargetSystems->setObjectName(QStringLiteral("cmbTargetSystems"));
    cmbTargetSystems->setIconSize(QSize(24, 24));
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // After a deletion the template option may have to be switched off, which TemplatesChanged
    // takes care of.
    SetUpTemplateList(this, *ListView1, [this] { TemplatesChanged(); });
    cmdOK = new QPushButton(QStringLiteral("@100"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("@101"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(info);
    layout->addSpacing(6);
    layout->addWidget(optTemplateOrNot[0]);
    auto* target = new QHBoxLayout;
    target->addSpacing(20);
    target->addWidget(labTargetSystem);
    target->addWidget(cmbTargetSystems, 1);
    layout->addLayout(target);
    layout->addWidget(optTemplateOrNot[1]);
    auto* templates = new QHBoxLayout;
    templates->addSpacing(20);
    templates->addWidget(ListView1, 1);
    layout->addLayout(templates, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    setFixedSize(480, 400);

    // clicked comes only from the user, not from setChecked, so code that changes an option has to
    // call Option_Click itself.
    for (auto* option : optTemplateOrNot) {
        connect(option, &QRadioButton::clicked, this, &frmNewProjectfromTemplate::Option_Click);
    }
    // The list is enabled only while the template option is chosen, so a double click there always
    // opens a template.
    connect(ListView1, &QListWidget::itemDoubleClicked, this, &frmNewProjectfromTemplate::OK_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmNewProjectfromTemplate::OK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNewProjectfromTemplate::Cancel_Click);
}

// Must run before the dialog is shown, as the constructor sets only "@" placeholders. The list is
// filled before TemplatesChanged reads its count, and Option_Click comes last to match the enabled
// controls to the checked option.
void frmNewProjectfromTemplate::Load() {
    model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));
    editor::FillTargetSystemImageCombo(*cmbTargetSystems, this);
    FillTemplateList(*ListView1);
    optTemplateOrNot[0]->setChecked(true);
    TemplatesChanged();
    Option_Click();
}

void frmNewProjectfromTemplate::TemplatesChanged() {
    UpdateTemplateOption(*ListView1, optTemplateOrNot, [this] { Option_Click(); });
}

void frmNewProjectfromTemplate::Option_Click() {
    const bool newProject = optTemplateOrNot[0]->isChecked();
    ListView1->setEnabled(!newProject);
    cmbTargetSystems->setEnabled(newProject);
    labTargetSystem->setEnabled(newProject);
}

// Stores the answers only when the input is usable; otherwise the dialog stays open and
// gudtNewProject is left untouched.
void frmNewProjectfromTemplate::OK_Click() {
    auto& answers = m_state.gudtNewProject;
    if (optTemplateOrNot[0]->isChecked()) {
        const QString target = cmbTargetSystems->currentText();
        // Text 5499 can stand in the combo in place of a system name, so it is refused like an
        // empty entry.
        if (target.isEmpty() || target == editor::Text(5499)) {
            editor::ShowPlain(this, dialogs::Icon::Information, windowTitle(), editor::Text(9013));
            return;
        }
        answers.blnFinished = editor::kTrue;
        answers.blnFromTemplate = editor::kFalse;
        answers.strTargetSystem = target;
        answers.blnHPXEnabled = editor::kTrue;
        accept();
        return;
    }
    const QString path = SelectedTemplatePath(*ListView1);
    if (path.isEmpty()) {
        return;
    }
    answers.blnFinished = editor::kTrue;
    answers.blnFromTemplate = editor::kTrue;
    // Here strProjectName holds the full path of the template, not the name of a new project. The
    // target system and HPX fields keep their old values in this branch.
    answers.strProjectName = path;
    accept();
}

void frmNewProjectfromTemplate::Cancel_Click() {
    m_state.gudtNewProject.blnFinished = editor::kFalse;
    reject();
}

// Closing by the window's close button does not pass through Cancel_Click, so the answer is
// withdrawn here too.
void frmNewProjectfromTemplate::closeEvent(QCloseEvent* event) {
    m_state.gudtNewProject.blnFinished = editor::kFalse;
    QDialog::closeEvent(event);
}

} // namespace tav::editordialogs
