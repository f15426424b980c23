// The element properties box: a read-only window that shows the hardware numbers of
// EditingState().gctlActualBaseElement (its button number on the display unit, its LED number,
// the key numbers of a key switch's positions) under an image and a title of the element's kind.
// It changes nothing; the user closes it with its close box.
#pragma once

#include <QDialog>
#include <QHash>
#include <QPixmap>

#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QTabWidget;

namespace tav::element {

class frmPropertiesButton : public QDialog {
    Q_OBJECT
public:
    static constexpr int LineCount = 8;

    // Loads the box for EditingState().gctlActualBaseElement; without an element it shows no
    // image, title or line.
    explicit frmPropertiesButton(QWidget* owner = nullptr);

    // The LED number as the box shows it: the stored number halved, halves to the even neighbour
    // (7 shows 4, 5 shows 2, -1 shows 0).
    static std::int32_t ShownLedNumber(std::int32_t hardwareNumberLed);

    // The key of the image shown ("BUTTON", "KEYSWITCH", "LED"); "" when none is.
    QString ImageKey() const { return m_imageKey; }

    QLabel* imgProperty = nullptr;
    // The images of the element kinds by key.
    QHash<QString, QPixmap> ilsImageList;
    QLabel* labTitel = nullptr;
    QTabWidget* SSTab1 = nullptr;
    std::array<QLabel*, LineCount> labNumberDescription{};
    std::array<QLabel*, LineCount> labHardwareNumber{};
    QFrame* fraDummy = nullptr;

private:
    void load();
    void ShowNumberLine(int line, const QString& description, std::int32_t value);
    void ShowImage(const QString& key);

    QString m_imageKey;
};

} // namespace tav::element
