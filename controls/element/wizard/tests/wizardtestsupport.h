// Shared pieces of the wizard tests: an installation and user settings of each test's own, a
// panel that answers the LED question, key presses injected into the capture, and scripted
// pages.
#pragma once

#include "element/ctltavbaseelement.h"
#include "element/directinput.h"
#include "element/modconstants.h"
#include "element/zukbaseelementtypes.h"

#include "platform/dialogs.h"
#include "platform/launcher.h"

#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tav::element::test {

// Target systems of the test installation.
inline const QString AllSpecials = QStringLiteral("All Specials");
inline const QString NoSpecials = QStringLiteral("No Specials");
inline const QString HddAndPower = QStringLiteral("HDD And Power");
inline const QString BrokenFlags = QStringLiteral("Broken Flags");

// The display unit an element sits on: answers the LED question from the LED functions of its
// elements (the asking one included) and of the further uses a test lists.
class FakePanel : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE bool CheckIfLedIsAlreadyDefined(int LedType, int Layer);
    // (LED function, layer) pairs used by elements outside the test.
    std::set<std::pair<int, int>> usedElsewhere;
};

// PC keys as Windows reports them: virtual key, set-1 code, extended flag.
inline constexpr PcKey CtrlLeft{0x11, 0x1D, 0};
inline constexpr PcKey ShiftLeft{0x10, 0x2A, 0};
inline constexpr PcKey AltLeft{0x12, 0x38, 0};
inline constexpr PcKey KeyA{0x41, 0x1E, 0};
inline constexpr PcKey KeyC{0x43, 0x2E, 0};
inline constexpr PcKey Insert{0x2D, 0x52, 1};
inline constexpr PcKey Delete{0x2E, 0x53, 1};
inline constexpr PcKey Home{0x24, 0x47, 1};
inline constexpr PcKey End{0x23, 0x4F, 1};

// Presses the keys in order, then releases them in the opposite order.
void Combination(std::initializer_list<PcKey> keys);

// A sequence: `bytes` from index 0, every further byte `fill`, and NextValue.
udtZukBaseElement_ZUK_SCANCODE Sequence(std::initializer_list<int> bytes, int nextValue,
                                        int fill = 0x00);

// "[" + name + marks + "]" with the make mark (make), the break mark (brk) or both.
QString Entry(const QString& name, bool make, bool brk);

// Every test: an installation of its own (the repository's settings and language catalogues,
// the target systems above, help pages), a user hive with the installation's OPTIONS and
// PARAMETERS, an empty editing state, the wizard's hooks, 96 dots per inch, a script that
// answers the pages, and a launcher that records what it opens.
class WizardTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // An empty panel: the elements of earlier cases no longer answer the LED question.
    void ClearPanel();

    // A new element of `type` on the panel, as the panel view creates it: LED functions 13,
    // ManuallyDefined, wizard on, defined mark on, device interface mode as given.
    ctlTAVBaseElement& NewElement(std::int32_t type, bool hpx = true,
                                  const QString& targetSystem = AllSpecials);

    // Queues one page for the script: `action` gets the page as its class and may close it.
    template <typename Page> void OnPage(std::function<void(Page&)> action) {
        script->answerDialog([action](QDialog& dialog) {
            auto* page = qobject_cast<Page*>(&dialog);
            ASSERT_NE(page, nullptr)
                << "a " << dialog.metaObject()->className() << " was shown instead";
            action(*page);
        });
    }

    // Opens the element's editing (the wizard) and counts the events it raises, in order.
    void OpenWizard(ctlTAVBaseElement& element);

    static std::optional<QString> UserParameter(const std::string& name);
    static void SetUserParameter(const std::string& name, const std::string& value);

    std::filesystem::path home;
    std::unique_ptr<FakePanel> panel;
    std::unique_ptr<dialogs::ScriptedDialogs> script;
    std::unique_ptr<launcher::RecordingLauncher> launched;
    // "ProjectModified" and "SendKeyDefinition" as the element raised them.
    std::vector<std::string> events;

private:
    ElementDialogHooks savedHooks;
};

} // namespace tav::element::test
