// Shared pieces of the element tests: private settings per test, stand-ins for the open key
// configuration dialog and the first wizard page, and byte sequences written out as in the
// tables they come from.
#pragma once

#include "element/modconstants.h"
#include "element/zukbaseelementtypes.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tav::element::test {

// Every test gets an empty editing state, no dialog hooks, the repository's installation and a
// user hive of its own with the installation's OPTIONS and PARAMETERS copied in.
class ElementTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void setUserOption(const std::string& name, const std::string& value);
    static void setUserParameter(const std::string& name, const std::string& value);
    // Points the installation at a folder of the test's own with this machine hive body.
    void useMachineHive(const std::string& body);

    std::filesystem::path home;

private:
    ElementDialogHooks savedHooks;
};

// A sequence: `bytes` from index 0, every further byte `fill`, and NextValue.
udtZukBaseElement_ZUK_SCANCODE Sequence(std::initializer_list<int> bytes, int nextValue,
                                        int fill = 0xFF);

// The bytes of a sequence from index 0 up to NextValue (inclusive), for readable failures.
std::vector<int> UpToNextValue(const udtZukBaseElement_ZUK_SCANCODE& sequence);

// The key configuration dialog as the buffer operations and the capture see it: a shown window
// with a focus catcher and a grid widget, and a 5 x 3 grid of texts and colours. Registers
// itself in the editing state while it lives.
class FakeConfigurationDialog : public ConfigurationDialogAccess {
public:
    FakeConfigurationDialog();
    ~FakeConfigurationDialog() override;

    QWidget* CaptureWindow() const override { return window.get(); }
    QWidget* FocusCatcher() const override { return catcher; }
    void FocusAfterCapture() override;
    int GridRow() const override { return row; }
    int GridColumn() const override { return column; }
    int GridRows() const override { return 5; }
    int GridColumns() const override { return 3; }
    QString CellText(int r, int c) const override;
    void SetCellText(int r, int c, const QString& text) override;
    void SetCellForeColor(int r, int c, std::int32_t colour) override;
    void SetCellBackColor(int r, int c, std::int32_t colour) override;
    void SetGridEnabled(bool enabled) override;
    int SelectedCodeType() const override { return codeType; }
    QString NoteText() const override { return note; }
    enumLedType ShownLedFunction(int list) const override;

    std::unique_ptr<QWidget> window;
    QPushButton* catcher = nullptr;
    QWidget* grid = nullptr;
    std::array<std::array<QString, 3>, 5> cells;
    std::array<std::array<std::int32_t, 3>, 5> foreColors{};
    std::array<std::array<std::int32_t, 3>, 5> backColors{};
    int row = 1;
    int column = 1;
    int codeType = 0;
    QString note;
    std::array<enumLedType, 4> leds{LedNotEnabled, LedNotEnabled, LedNotEnabled, LedNotEnabled};
    bool gridEnabled = true;
    int gridDisabledCount = 0;
    bool gridEnabledWhileWritingText = true;
    int focusAfterCaptureCount = 0;
};

// The first page of the button wizard as the buffer operations and the capture see it.
class FakeWizardPage1 : public WizardPage1Access {
public:
    FakeWizardPage1();
    ~FakeWizardPage1() override;

    QWidget* CaptureWindow() const override { return window.get(); }
    QWidget* FocusCatcher() const override { return catcher; }
    void FocusAfterCapture() override { ++focusAfterCaptureCount; }
    int SelectedKeyType() const override { return keyType; }
    QString KeyInputText(int kind) const override;
    void SetScanCodesText(const QString& text) override { scanCodesText = text; }

    std::unique_ptr<QWidget> window;
    QPushButton* catcher = nullptr;
    int keyType = -1;
    QString scanCodesText;
    QString specialFunctionText;
    QString shortcutText;
    int focusAfterCaptureCount = 0;
};

} // namespace tav::element::test
