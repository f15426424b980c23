// What the three pages of the button wizard have in common: the white title band with the title
// picture, title and description, the "limitations" link to the help, F1 on the page's help
// contexts, the page position kept in twips, and the user's cancel (Esc, Cancel, the close box)
// told apart from the closes the wizard starts itself.
//
// The pages work on EditingState().gctlActualBaseElement and share the wizard's working state in
// EditingState() (back mark, page position). User-interface thread only.
#pragma once

#include <QDialog>
#include <QLabel>

#include <cstdint>

class QFrame;
class QHBoxLayout;
class QVBoxLayout;

namespace tav::element {

class ctlTAVBaseElement;

// A label that reads like a link and reports a click.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class ButtonWizardPage : public QDialog {
    Q_OBJECT
public:
    // The title picture's designed size, before ScaleTitlePicture stretches it.
    static constexpr int TitlePictureWidthTwips = 1440;
    static constexpr int TitlePictureHeightTwips = 960;
    // The least size of the area between the title band and the buttons.
    static constexpr int BodyMinimumWidthTwips = 8100;
    static constexpr int BodyMinimumHeightTwips = 2850;
    // The topic the "limitations" link opens.
    static constexpr int LimitationsHelpTopic = 1002;
    // The widget property that carries a help context; F1 opens the context of the focused
    // widget or of its nearest parent that carries one.
    static constexpr const char* HelpContextProperty = "helpContext";

    // Writes the page's Top and then its Left, in whole twips, to the values ConfigDialogTop and
    // ConfigDialogLeft of the user's key SOFTWARE\ORVEL\TAVORA\PARAMETERS, from which the key
    // configuration dialog and page 1 take their place. The key is never created: without it
    // nothing is written. Reports nothing.
    void SavePosition() const;

    // The page's position in whole twips (halves to even).
    std::int32_t LeftTwips() const;
    std::int32_t TopTwips() const;

    QFrame* shpBackGround = nullptr;
    QLabel* imgTitlePic = nullptr;
    QLabel* labTitel = nullptr;
    QLabel* labDescription = nullptr;
    LinkLabel* labLimitations = nullptr;
    QFrame* fraDummy = nullptr;

protected:
    // Builds the title band (captions "@<number>", translated later by Translate()) and the
    // link; the page adds its own controls to body() and its buttons to buttonRow().
    ButtonWizardPage(QWidget* owner, const QString& titleCaption,
                     const QString& descriptionCaption);

    QVBoxLayout* body() const { return m_body; }
    QHBoxLayout* buttonRow() const { return m_buttons; }

    // The element the wizard defines; nullptr once it is gone.
    static ctlTAVBaseElement* element();

    // Replaces every "@<number>" caption of the page by its language text, then lays the page
    // out at its natural size, which it keeps.
    void Translate();

    // Stretches the title picture once: its width times the display scale factor, its height
    // times the factor less 30 twips.
    void ScaleTitlePicture();

    // Whole pixels of a length in twips (halves to even), at the screen's resolution.
    static int TwipsToPixels(double twips);

    // Moves the page to a position given in twips.
    void MoveToTwips(double left, double top);
    // Moves the page to the wizard's position (set by page 1's Next).
    void MoveToWizardPosition();

    // The cancel routine of pages 2 and 3: the position kept, the saved definition back into the
    // element, the back mark cleared. 0, or 1 when there was no element to restore.
    int CancelLaterPage();

    // Closes the page without the cancel routine: the wizard goes on (Back) or has ended.
    void CloseByProgram();

    static void SetHelpContext(QWidget* widget, int topic);

private:
    void ShowContextHelp() const;

    QVBoxLayout* m_body = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};

} // namespace tav::element
