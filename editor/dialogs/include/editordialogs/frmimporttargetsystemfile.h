// The import of a target system file with its device pictures into the installation. Opened
// modally by the main window's import command (with the check of built-in panels) and by the
// add-hardware dialog (without it). The installation changes only on OK.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tav::editordialogs {

class frmImportTargetSystemFile : public QDialog {
    Q_OBJECT
public:
    static constexpr std::int32_t kHelpTopic = 8102;

    explicit frmImportTargetSystemFile(QWidget* parent = nullptr,
                                       std::function<void(std::int32_t)> openOnlineHelp = {});

    // Also demand that every built-in panel the file names is in the hardware library. Set
    // before the dialog is shown.
    bool CheckTSYForTVDFile = true;

    // Translates the captions; OK and the picture group start disabled.
    void Load();

    void cmdSelectTSYFile_Click();
    void cmdTSYPreview_Click();
    void OK_Click();
    void Cancel_Click();
    void Help_Click();

    QLineEdit* txtTSYFile = nullptr;
    QLineEdit* txtTSYPreview = nullptr;
    QPushButton* cmdSelectTSYFile = nullptr;
    QPushButton* cmdTSYPreview = nullptr;
    QGroupBox* fraTSYPreview = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

private:
    std::function<void(std::int32_t)> m_openOnlineHelp;
};

} // namespace tav::editordialogs
