// The build's dialogs as the compiler drives them: frmBuild while it works, frmBuildReady at the
// end. One object per main window; the progress dialog lives from ShowBuild to UnloadBuild.
#pragma once

#include "compiler/compilerinterfaces.h"
#include "editorstate/projectstate.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace tav::editordialogs {

class frmBuild;
class frmBuildReady;

class BuildDialogs : public compiler::CompilerDialogs {
public:
    // `mainWindow` owns the dialogs; `transfer` is what the ready dialog's Transfer button runs.
    BuildDialogs(QWidget* mainWindow, std::function<void()> transfer,
                 editor::EditorState& state = editor::editorState());
    ~BuildDialogs() override;

    void ShowBuild() override;
    void SetBuildProgressMaximum(int maximum) override;
    void SetBuildProgressValue(int value) override;
    void UnloadBuild() override;
    void ShowBuildReady(std::int32_t warnings) override;

    // The progress dialog while it is loaded, else null.
    frmBuild* Build() const { return m_build.get(); }
    // The ready dialog while it is open, else null.
    frmBuildReady* Ready() const;

private:
    QPointer<QWidget> m_mainWindow;
    std::function<void()> m_transfer;
    editor::EditorState& m_state;
    std::unique_ptr<frmBuild> m_build;
    QPointer<frmBuildReady> m_ready;
};

} // namespace tav::editordialogs
