// The project templates of the installation (every *.tvp file of Tavora/Templates/), as the
// new-project wizard's first page and the single template dialog list and delete them, and the
// template dialog frmNewProjectfromTemplate itself.
#pragma once

#include "clipboard/creationhost.h"
#include "editorstate/projectstate.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QEvent;
class QTreeWidgetItem;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tav::editordialogs {

// The templates folder with a trailing '/'; "" when the installation is unknown.
QString TemplatesFolder();
// The hardware library's description folder with a trailing '/'.
QString HardwareTvdFolder();

// Fills the list with one item per template, sorted without regard to case: the file name as
// the item's key (Qt::UserRole), the name without extension as its text, the template icon.
// Returns the number of templates.
int FillTemplateList(QListWidget& list);
// The path of the list's selected template; "" when none is selected.
QString SelectedTemplatePath(const QListWidget& list);
// Asks text 9009 and, on Yes, deletes the selected template and removes its item. A failure
// shows text 9010 with the reason. True when an item was removed.
bool DeleteSelectedTemplate(QWidget* owner, QListWidget& list);
// The list as a template chooser: icon view, a context menu with the delete entry (text 9011)
// and the Delete key, both calling `deleted` after a removal.
void SetUpTemplateList(QWidget* owner, QListWidget& list, const std::function<void()>& deleted);

// Option 1 (a template) offered only while the list has a template: with none, option 0 is
// selected and `optionChanged` runs.
void UpdateTemplateOption(const QListWidget& list, const std::array<QRadioButton*, 2>& options,
                          const std::function<void()>& optionChanged);

// The hardware library trees of the wizard's unit page and the symbol library: typed characters
// are discarded and Up, Down and Enter released select as a click does (`select`). True when
// the event was eaten.
bool FilterUnitTreeKey(QEvent* event, const std::function<void()>& select);
// Opens the web page of the node's unit: its file's order number, else its tag without the
// extension. Nothing without a node or an opener.
void OpenUnitWebPage(const QTreeWidgetItem* node,
                     const std::function<void(const QString&)>& openWebPage);

class frmNewProjectfromTemplate : public QDialog {
    Q_OBJECT
public:
    explicit frmNewProjectfromTemplate(editor::EditorState& state = editor::editorState(),
                                       QWidget* parent = nullptr);

    // Translates, fills the target system list and the templates.
    void Load();
    void Option_Click();
    void OK_Click();
    void Cancel_Click();

    std::array<QRadioButton*, 2> optTemplateOrNot{};
    QLabel* labTargetSystem = nullptr;
    QComboBox* cmbTargetSystems = nullptr;
    QListWidget* ListView1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void TemplatesChanged();
    editor::EditorState& m_state;
};

} // namespace tav::editordialogs
