// The question before a transfer to a connected target system that is not the project's: shows
// both systems and lets the user abort (the default) or go on. The answer is
// gblnContinueTransfer: cleared when the dialog loads, true only after OK with "go on" chosen.
#pragma once

#include "editorstate/projectstate.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tav::editordialogs {

class frmTargetSystemConnectedSystem : public QDialog {
    Q_OBJECT
public:
    explicit frmTargetSystemConnectedSystem(editor::EditorState& state = editor::editorState());

    // Loads the dialog and runs it modally (through the dialog seam); gives gblnContinueTransfer.
    static bool Ask(editor::EditorState& state = editor::editorState());

    QLabel* picture = nullptr;
    QLabel* labDescription = nullptr;
    QGroupBox* fraSystems = nullptr;
    QLabel* labTargetSystem = nullptr;
    QLabel* labConnectedSystem = nullptr;
    QGroupBox* fraErrorHandling = nullptr;
    // 0: abort the transfer (selected at start); 1: go on.
    std::array<QRadioButton*, 2> optErrorHandling{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Load();

private:
    void OK_Click();

    editor::EditorState& m_state;
};

} // namespace tav::editordialogs
