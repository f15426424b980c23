// Adding a display unit of the user's own to the hardware library: the description file (.tvd)
// with the panel bitmap, the preview picture and the legend strips file it names. The dialog
// checks the description and the pictures; only OK copies into the library.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tav::editordialogs {

class frmAddHWCFile : public QDialog {
    Q_OBJECT
public:
    static constexpr std::int32_t kHelpTopic = 8101;

    explicit frmAddHWCFile(QWidget* parent = nullptr,
                           std::function<void(std::int32_t)> openOnlineHelp = {});

    // The text shown after text 10519 for a result of IsValidHWCFile (1 to 13); 0 for a result
    // that has no text of its own.
    static std::int32_t ValidationText(std::int32_t result);

    // Translates the captions, empties the boxes and disables the inputs.
    void Load();
    // Switches the preview group (when the description names a preview picture), the bitmap
    // group, the legend strips group (when it names legend strips) and OK.
    void EnableInputs(bool on, const QString& tvdFile);
    // OK is enabled exactly when the description file exists, the bitmap is given and exists,
    // and the preview and legend strips are given where the description names them.
    void UpdateOKState();

    void cmdSelectMainHWCFile_Click();
    void cmdPreviewpicture_Click();
    void cmdBackgroundpicture_Click();
    void cmdLegendStrips_Click();
    void OK_Click();
    void Cancel_Click();
    void Help_Click();

    QLineEdit* txtMainHWCFile = nullptr;
    QLineEdit* txtPreviewpicture = nullptr;
    QLineEdit* txtBackgroundpicture = nullptr;
    QLineEdit* txtLegendStrips = nullptr;
    QPushButton* cmdSelectMainHWCFile = nullptr;
    QPushButton* cmdPreviewpicture = nullptr;
    QPushButton* cmdBackgroundpicture = nullptr;
    QPushButton* cmdLegendStrips = nullptr;
    QGroupBox* fraPreview = nullptr;
    QGroupBox* fraBackground = nullptr;
    QGroupBox* fraLegendStrips = nullptr;
    QLabel* labPreviewPictureTitle1 = nullptr;
    QLabel* labBackgroundpictureTitle1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // What the chosen description file names.
    QString strPreviewPicture;
    QString strBackgroundPicture;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString LegendStripsName() const;
    // A picture picked for the name the description gives; "" cancelled, else the path.
    QString PickNamed(const QString& title, const QString& name, const QString& current,
                      bool* cancelled);

    std::function<void(std::int32_t)> m_openOnlineHelp;
};

} // namespace tav::editordialogs
