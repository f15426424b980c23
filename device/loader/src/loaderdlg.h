// The loader's main dialog, shown when it is started without a file: update the controller from
// a file (download), save the controller's configuration into a file (upload), the usage text.
#pragma once

#include "deviceinterface.h"
#include "settings.h"
#include "transferdlg.h"

#include <QDialog>
#include <QString>

class QPushButton;

namespace tav::loader {

// The file name the save dialog proposes for the device's info text: the text without path
// separators, wildcards, quotes, angle brackets, bars and control characters, and ".lyt"; "" when
// nothing remains.
QString proposedSaveName(const QString& infoText);

class CLoaderDlg : public QDialog {
    Q_OBJECT
public:
    CLoaderDlg(const HpxRoutines& hpx, const LoaderSettings& settings, TransferHooks hooks = {},
               QWidget* parent = nullptr);

    // The buttons' commands.
    void OnUpdate();
    void OnSave();
    void OnHelp();

    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdOk = nullptr;

private:
    HpxRoutines hpx_;
    LoaderSettings settings_;
    TransferHooks hooks_;
};

} // namespace tav::loader
