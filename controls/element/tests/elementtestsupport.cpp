/*
 * Isolates the element tests from one another and lets them drive dialog code without real
 * dialogs. The fixture puts the shared editing state, the dialog hooks and the screen DPI into
 * known values before a test and reverts them afterwards. Each fake builds a small shown window
 * and enters itself in EditingState(), so a test only has to construct one for the code under test
 * to find it. The fakes must therefore be created after SetUp has reset that state, and they
 * withdraw when destroyed.
 */
#include "elementtestsupport.h"

#include "controlstesthome.h"
#include "element/helpscale.h"

#include "model/clsregistry.h"
#include "platform/registry.h"

#include <QVBoxLayout>

#include <cstdlib>
#include <fstream>

namespace tav::element::test {

namespace fs = std::filesystem;

void ElementTest::SetUp() {
    // A fatal failure inside the called function would return only from that function; the macro
    // makes SetUp stop as well.
    ASSERT_NO_FATAL_FAILURE(PrepareTestHome("element-home", home));
    ResetEditingState();
    // Installing empty hooks hands back the previous ones, which TearDown puts back.
    savedHooks = SetElementDialogHooks({});
    OverrideScreenDpi(96);
    SetApplicationHelpFile(QString());
}

void ElementTest::TearDown() {
    ResetEditingState();
    SetElementDialogHooks(savedHooks);
    OverrideScreenDpi(std::nullopt);
}

void ElementTest::setUserOption(const std::string& name, const std::string& value) {
    SetUserOption(name, value);
}

void ElementTest::setUserParameter(const std::string& name, const std::string& value) {
    SetUserParameter(name, value);
}

// Every call rewrites the same HKLM.reg, so a test can switch settings midway. The temporary
// stream closes at the end of its statement, before TAVORA_ROOT points at the folder. Binary mode
// keeps line ends as given, so the body brings its own CR LF.
void ElementTest::useMachineHive(const std::string& body) {
    const fs::path root = home / "install";
    fs::create_directories(root / "Registry");
    std::ofstream(root / "Registry" / "HKLM.reg", std::ios::binary) << "REGEDIT4\r\n" << body;
    setenv("TAVORA_ROOT", root.c_str(), 1);
}

// nextValue is stored unchecked so that tests can build damaged sequences, such as -3 or 500. The
// byte list must fit the array, because operator[] does not check the index.
udtZukBaseElement_ZUK_SCANCODE Sequence(std::initializer_list<int> bytes, int nextValue, int fill) {
    udtZukBaseElement_ZUK_SCANCODE sequence;
    sequence.Value.fill(static_cast<std::uint8_t>(fill));
    std::size_t i = 0;
    for (const int byte : bytes) {
        sequence.Value[i++] = static_cast<std::uint8_t>(byte);
    }
    sequence.NextValue = nextValue;
    return sequence;
}

std::vector<int> UpToNextValue(const udtZukBaseElement_ZUK_SCANCODE& sequence) {
    std::vector<int> bytes;
    // The second bound stops a NextValue of 500 at the array's end; a negative one gives an empty
    // list.
    for (int i = 0; i <= sequence.NextValue && i < udtZukBaseElement_ZUK_SCANCODE::ValueCount;
         ++i) {
        bytes.push_back(sequence.Value[static_cast<std::size_t>(i)]);
    }
    return bytes;
}

FakeConfigurationDialog::FakeConfigurationDialog() : window(std::make_unique<QWidget>()) {
    auto* layout = new QVBoxLayout(window.get());
    grid = new QWidget(window.get());
    grid->setFocusPolicy(Qt::StrongFocus);
    catcher = new QPushButton(QStringLiteral("FocusCatcher"), window.get());
    catcher->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(grid);
    layout->addWidget(catcher);
    window->resize(200, 100);
    window->show();
    window->activateWindow();
    EditingState().frmConfigurationDialog = this;
}

FakeConfigurationDialog::~FakeConfigurationDialog() {
    // A fake created later may have taken the place, and its registration must survive this
    // destructor.
    if (EditingState().frmConfigurationDialog == this) {
        EditingState().frmConfigurationDialog = nullptr;
    }
}

void FakeConfigurationDialog::FocusAfterCapture() {
    ++focusAfterCaptureCount;
    grid->setFocus();
}

QString FakeConfigurationDialog::CellText(int r, int c) const {
    if (r < 0 || r >= 5 || c < 0 || c >= 3) {
        return QString();
    }
    return cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

void FakeConfigurationDialog::SetCellText(int r, int c, const QString& text) {
    if (r < 0 || r >= 5 || c < 0 || c >= 3) {
        return;
    }
    // Once a text cell is written while the grid is disabled, the flag stays false. Column 0 holds
    // the row label and does not count.
    if (c != 0) {
        gridEnabledWhileWritingText = gridEnabledWhileWritingText && gridEnabled;
    }
    cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = text;
}

void FakeConfigurationDialog::SetCellForeColor(int r, int c, std::int32_t colour) {
    // Unlike SetCellText, which ignores a bad position, at() throws on one.
    foreColors.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c)) = colour;
}

void FakeConfigurationDialog::SetCellBackColor(int r, int c, std::int32_t colour) {
    backColors.at(static_cast<std::size_t>(r)).at(static_cast<std::size_t>(c)) = colour;
}

void FakeConfigurationDialog::SetGridEnabled(bool enabled) {
    gridEnabled = enabled;
    gridDisabledCount += enabled ? 0 : 1;
}

enumLedType FakeConfigurationDialog::ShownLedFunction(int list) const {
    return leds.at(static_cast<std::size_t>(list));
}

FakeWizardPage1::FakeWizardPage1() : window(std::make_unique<QWidget>()) {
    catcher = new QPushButton(QStringLiteral("FocusCatcher"), window.get());
    catcher->setFocusPolicy(Qt::NoFocus);
    window->resize(200, 100);
    window->show();
    window->activateWindow();
    EditingState().frmButtonWizardPage1 = this;
}

FakeWizardPage1::~FakeWizardPage1() {
    if (EditingState().frmButtonWizardPage1 == this) {
        EditingState().frmButtonWizardPage1 = nullptr;
    }
}

QString FakeWizardPage1::KeyInputText(int kind) const {
    switch (kind) {
    case 0:
    case 1:
        return scanCodesText;
    case 2:
        return specialFunctionText;
    // Kind 3 and an unselected kind of -1 both end here.
    default:
        return shortcutText;
    }
}

} // namespace tav::element::test
