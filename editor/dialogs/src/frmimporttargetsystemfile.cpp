/*
 * Imports a target system file (*.tsy) together with a folder holding its preview pictures. The
 * order is fixed: a valid file opens the folder group, and a folder that passes its check enables
 * OK, which passes both to the library. CheckTSYForTVDFile controls the file check both at the
 * choice and at the import, so the caller sets it before the user chooses a file. Load has to run
 * before the dialog is shown.
 */
#include "editordialogs/frmimporttargetsystemfile.h"

#include "librarydialogsupport.h"

#include <library/importtargetsystem.h>
#include <library/libraryfiles.h>
#include <model/clslanguage.h>
#include <platform/dialogs.h>

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav::editordialogs {

using namespace librarydialogs;

namespace {
constexpr std::int32_t TextTitleInfo = 6001;
constexpr std::int32_t TextTitle = 6002;
} // namespace

frmImportTargetSystemFile::frmImportTargetSystemFile(
    QWidget* parent, std::function<void(std::int32_t)> openOnlineHelp)
    : QDialog(parent), m_openOnlineHelp(std::move(openOnlineHelp)) {
    setObjectName(QStringLiteral("frmImportTargetSystemFile"));
    setWindowTitle(Caption(10622));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(HeadingBand(this, 10622, 10623));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    const FileGroup file =
        MakeFileGroup(this, 10624, Caption(10625), QString(), "txtTSYFile", "cmdSelectTSYFile");
    // The shared group builder supplies two labels, but these groups need just one.
    file.label2->hide();
    txtTSYFile = file.path;
    cmdSelectTSYFile = file.browse;
    const FileGroup pictures =
        MakeFileGroup(this, 10770, Caption(10771), QString(), "txtTSYPreview", "cmdTSYPreview");
    pictures.label2->hide();
    fraTSYPreview = pictures.frame;
    txtTSYPreview = pictures.path;
    cmdTSYPreview = pictures.browse;
    body->addWidget(file.frame);
    body->addWidget(pictures.frame);
    layout->addLayout(body);

    const ButtonRow row = AddButtonRow(this, layout);
    cmdOK = row.ok;
    cmdCancel = row.cancel;
    cmdHelp = row.help;

    connect(cmdSelectTSYFile, &QPushButton::clicked, this,
            &frmImportTargetSystemFile::cmdSelectTSYFile_Click);
    connect(cmdTSYPreview, &QPushButton::clicked, this,
            &frmImportTargetSystemFile::cmdTSYPreview_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmImportTargetSystemFile::OK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportTargetSystemFile::Cancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmImportTargetSystemFile::Help_Click);
}

void frmImportTargetSystemFile::Load() {
    model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));
    // Nothing is chosen yet, so OK and the folder group start switched off.
    cmdOK->setEnabled(false);
    fraTSYPreview->setEnabled(false);
}

void frmImportTargetSystemFile::cmdSelectTSYFile_Click() {
    dialogs::FileRequest request;
    request.title = Text(10627);
    request.filter = Text(10628) + QStringLiteral("|*.tsy");
    request.folder = QFileInfo(txtTSYFile->text()).absolutePath();
    const QString chosen = dialogs::pickFile(this, request);
    if (chosen.isEmpty()) {
        return;
    }
    // A file that fails is reported and leaves the box and the folder group as they were.
    const std::int32_t result = library::ValidateTSYFile(chosen, CheckTSYForTVDFile);
    if (result == library::kTsyValid) {
        txtTSYFile->setText(chosen);
        fraTSYPreview->setEnabled(true);
        return;
    }
    // Two results have a text of their own, and the others share the general one.
    const std::int32_t text = result == library::kTsyBuiltInPanelMissing ? 10903
                              : result == library::kTsyHpxSupportOne     ? 10963
                                                                         : 10699;
    dialogs::information(this, Text(TextTitleInfo), Text(text));
}

void frmImportTargetSystemFile::cmdTSYPreview_Click() {
    QString folder =
        dialogs::pickFolder(this, Text(10772), QFileInfo(txtTSYFile->text()).absolutePath());
    // Trailing slashes are removed, so "/a/b//" becomes "/a/b". The length test keeps the root "/"
    // from being chopped to nothing, which would look like a cancelled choice.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    if (folder.isEmpty()) {
        return;
    }
    QString missing;
    // The folder is checked against the chosen file, which is why the file has to come first. Both
    // refusals switch OK off, even if an earlier folder had passed, and leave the text in the box
    // alone. When a picture is missing, its name comes back in missing and ends the message.
    switch (library::CheckPreviewFolder(txtTSYFile->text(), folder, &missing)) {
    case library::kFolderIsInstallations:
        dialogs::information(this, Text(TextTitle), Text(10902));
        cmdOK->setEnabled(false);
        return;
    case library::kFolderPictureMissing:
        dialogs::critical(this, Text(TextTitle), Text(10773) + missing);
        cmdOK->setEnabled(false);
        return;
    default:
        txtTSYPreview->setText(folder);
        cmdOK->setEnabled(true);
    }
}

void frmImportTargetSystemFile::OK_Click() {
    const QString file = txtTSYFile->text();
    const QString installed = library::FindInFolder(
        library::LibraryFolder(QStringLiteral("Targetsystems")), library::BareName(file));
    // The question appears only if a file of the same name is installed, and an answer other than
    // Yes ends the import before anything is handed over.
    if (!installed.isEmpty() &&
        dialogs::question(this, Text(TextTitleInfo), Text(10702)) != dialogs::Button::Yes) {
        return;
    }
    // The file and the folder are checked again: either may have changed since they were chosen.
    const library::ImportResult result =
        library::ImportTargetSystemFile(file, txtTSYPreview->text(), CheckTSYForTVDFile);
    // After a failure the dialog stays open with its entries, so the user can choose again.
    if (!result.ok) {
        dialogs::critical(this, Text(TextTitleInfo), Text(10701));
        return;
    }
    dialogs::information(this, Text(TextTitleInfo), Text(10700));
    accept();
}

void frmImportTargetSystemFile::Cancel_Click() {
    reject();
}

void frmImportTargetSystemFile::Help_Click() {
    // The help function is optional, and an empty one must not be called.
    if (m_openOnlineHelp) {
        m_openOnlineHelp(kHelpTopic);
    }
}

} // namespace tav::editordialogs
