// File > New: closes the current project, empties the project temp folder, resets the project
// record and lets the user start a project with the new-project wizard or the template dialog
// (the user option UseProjectWizard); then applies the answers: the chosen template is opened as
// a project without a file name, or the editor becomes a new, empty project for the chosen
// target system.
#pragma once

#include "clipboard/creationhost.h"
#include "editorstate/projectstate.h"

namespace tav::editordialogs {

// The New command's procedure; failures end it silently.
void NewProjectCommand(editor::ProjectCreationHost& host,
                       editor::EditorState& state = editor::editorState());
// The two ways of starting; no arguments, no result.
void NewProjectByWizard(editor::ProjectCreationHost& host,
                        editor::EditorState& state = editor::editorState());
void NewProjectFromTemplateDialog(editor::ProjectCreationHost& host,
                                  editor::EditorState& state = editor::editorState());

// The lock panels dialog for the unit with that address on channel `channel` (the active one),
// modal over `owner`: 0 shown, 1 no active channel.
std::int32_t ShowLockPanels(const editor::ProjectCreationHost& host, QWidget* owner,
                            std::int32_t address, std::int32_t channel);
// The project settings dialog, modal over `owner`.
void ShowProjectSettings(const editor::ProjectCreationHost& host, QWidget* owner);

} // namespace tav::editordialogs
