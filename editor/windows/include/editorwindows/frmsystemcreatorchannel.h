// A channel window: the document window of one link channel (1 to 3), hosting the channel's
// system view control `ctlZukWinSystemCreator1` over its whole area. It routes the control's
// events into the main window, answers the control's LED question for the whole project, and
// handles Insert and Delete before its controls see them.
//
// The window finds its main window as the window it is shown in (frmMain); outside one it routes
// nothing and answers the LED question false. User-interface thread only.
#pragma once

#include "editorwindows/channelhooks.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace tav::systemview {
class ctlTAVSystemCreator;
}

namespace tav::editor {

class DocumentWindow;
class frmMain;

class frmSystemCreatorChannel : public QWidget {
    Q_OBJECT
public:
    // `hooks` may be shared by the three windows; nullptr routes to no hooked member.
    explicit frmSystemCreatorChannel(int channel,
                                     std::shared_ptr<const ChannelWindowHooks> hooks = nullptr,
                                     QWidget* parent = nullptr);
    ~frmSystemCreatorChannel() override;

    // 1, 2 or 3.
    int channel() const { return m_channel; }
    // The hosted control, owned by this window.
    tav::systemview::ctlTAVSystemCreator* ctlZukWinSystemCreator1() const { return m_control; }
    // The hooks the window routes to; an empty set when none were given.
    const ChannelWindowHooks& hooks() const;

    // The project's LED question: true when the system view of any channel 1 to
    // lngLinkConnectors (at most 3) has that LED function in that layer; all are asked. False
    // after any failure (a channel without a system view, no main window), also when an
    // earlier channel answered true. Asked by name by the hosted control.
    Q_INVOKABLE bool CheckIfLedIsAlreadyDefined(int LedType, int Layer);

    // The main window this window is shown in; nullptr outside one.
    frmMain* mainWindow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachToDocument();
    void attachToMainWindow();
    void onKeyPress(int key);

    // The control's events.
    void onProjectModified();
    void onSendKeyDefinition(const QString& l1Press, const QString& l1Release,
                             const QString& l2Press, const QString& l2Release,
                             const QString& l3Press, const QString& l3Release,
                             const QString& l4Press, const QString& l4Release, int led1, int led2,
                             int led3, int led4);
    void onZoomLevelChanged(short zoom);
    void onCopy();
    void onMagnifierModeDeActivated();
    void onShowHardwareLibrary(int extensionConnector);
    void onPanelClicked(int deviceAddress, int deviceType);
    void onButtonClicked(int deviceAddress);
    // The docking events of this window's document.
    void onDocumentActivated(DocumentWindow* document);
    void onDocumentHiding(DocumentWindow* document, bool* cancel);

    bool hardwareTreeShown() const;

    int m_channel;
    std::shared_ptr<const ChannelWindowHooks> m_hooks;
    tav::systemview::ctlTAVSystemCreator* m_control;
    QPointer<DocumentWindow> m_document;
    QPointer<frmMain> m_main;
    bool m_documentActive = false;
};

} // namespace tav::editor
