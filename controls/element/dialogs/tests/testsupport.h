// A small installation for the dialogs' tests (settings, language catalogues, help pages, target
// systems, the non-standard code file) in the test's build folder, and a key element on a stand-in
// panel view that answers the element's LED question.
#pragma once

#include "element/ctltavbaseelement.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>
#include <stdexcept>
#include <utility>

namespace dialogs_test {

// The test installation's root (TAVORA_ROOT points here for the whole test program).
QString InstallationRoot();

// A folder of this test process for the test's own files, created when missing.
QString ScratchFolder(const QString& name);

// Writes a target system file "<name>.tsy" with `lines` joined by CR LF.
void WriteTargetSystem(const QString& name, const QStringList& lines);
// Writes the installation's NonStandardScancodes.cfg (CR LF lines); an empty list removes it.
void WriteNonStandardFile(const QStringList& lines);
// Puts the shipped NonStandardScancodes.cfg back.
void RestoreNonStandardFile();

// The user's settings as a fresh installation copies them from the machine defaults.
void ResetUserSettings();
// A value under the user's key SOFTWARE\ORVEL\TAVORA\<key>; "" writes an empty value.
void SetUserValue(const QString& key, const QString& name, const QString& value);
void RemoveUserValue(const QString& key, const QString& name);
QString UserValue(const QString& key, const QString& name);

// Stands in for the panel view that hosts key elements: answers CheckIfLedIsAlreadyDefined from
// the (LED function, layer) pairs that other elements of the unit use.
class FakePanelView : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE bool CheckIfLedIsAlreadyDefined(int LEDType, int Layer) const {
        if (fails)
            throw std::runtime_error("the panel view could not answer");
        if (failsWithNothing)
            throw 5;
        return used.contains({LEDType, Layer});
    }
    QSet<std::pair<int, int>> used;
    // The question fails inside the panel view, with a description or with nothing.
    bool fails = false;
    bool failsWithNothing = false;
};

// A key element of `type` on a fresh panel view, as the panel view creates it: no wizard, the
// target system and device interface mode given, LED functions "none".
struct Element {
    std::unique_ptr<FakePanelView> panel;
    tav::element::ctlTAVBaseElement* element = nullptr;
};
Element MakeElement(int type, bool hpx, const QString& targetSystem);

} // namespace dialogs_test
