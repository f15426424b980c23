/*
 * Lets the user pick a hardware description (*.tvd) and the picture and legend files it names,
 * then hands them to the library to be installed. Choosing a valid description comes first: it
 * stores the expected picture names, switches on the matching inputs and empties the other boxes.
 * Each later pick offers only a file of the expected name, and UpdateOKState decides from the
 * boxes whether OK is available. OK_Click checks the files once more before it installs them.
 * After construction Load has to run before the dialog is shown, since it translates the texts and
 * sets the starting state.
 */
#include "editordialogs/frmaddhwcfile.h"

#include "editordialogs/frmimporttargetsystemfile.h"
#include "librarydialogsupport.h"

#include <library/addhardware.h>
#include <library/importtargetsystem.h>
#include <library/libraryfiles.h>
#include <model/clshwcfileparser.h>
#include <model/clslanguage.h>
#include <platform/dialogs.h>

#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav::editordialogs {

using namespace librarydialogs;

namespace {
// Titles the information and question boxes and the report of a failed installation; TextTitle
// heads the messages that refuse a file.
constexpr std::int32_t TextTitleInfo = 6001;
constexpr std::int32_t TextTitle = 6002;
// The legend strips file named in the box is missing.
constexpr std::int32_t TextLegendStripsMissing = 10976;

// A folder does not count, and an empty path is answered without asking the file system.
bool Exists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}
} // namespace

// The texts are only placed here and get translated in Load. openOnlineHelp may be empty, in which
// case the help button does nothing.
frmAddHWCFile::frmAddHWCFile(QWidget* parent, std::function<void(std::int32_t)> openOnlineHelp)
    : QDialog(parent), m_openOnlineHelp(std::move(openOnlineHelp)) {
    setObjectName(QStringLiteral("frmAddHWCFile"));
    setWindowTitle(Caption(10500));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(HeadingBand(this, 10500, 10501));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 4, 10, 0);
    const FileGroup tvd = MakeFileGroup(this, 10502, Caption(10503), Caption(10504),
                                        "txtMainHWCFile", "cmdSelectMainHWCFile");
    txtMainHWCFile = tvd.path;
    cmdSelectMainHWCFile = tvd.browse;
    const FileGroup preview = MakeFileGroup(this, 10507, Caption(10508), Caption(10509),
                                            "txtPreviewpicture", "cmdPreviewpicture");
    fraPreview = preview.frame;
    labPreviewPictureTitle1 = preview.label1;
    txtPreviewpicture = preview.path;
    cmdPreviewpicture = preview.browse;
    const FileGroup background = MakeFileGroup(this, 10512, Caption(10513), Caption(10514),
                                               "txtBackgroundpicture", "cmdBackgroundpicture");
    fraBackground = background.frame;
    labBackgroundpictureTitle1 = background.label1;
    txtBackgroundpicture = background.path;
    cmdBackgroundpicture = background.browse;
    const FileGroup legend = MakeFileGroup(this, 10781, Caption(10782), Caption(10783),
                                           "txtLegendStrips", "cmdLegendStrips");
    fraLegendStrips = legend.frame;
    txtLegendStrips = legend.path;
    cmdLegendStrips = legend.browse;
    for (QGroupBox* frame : {tvd.frame, preview.frame, background.frame, legend.frame}) {
        body->addWidget(frame);
    }
    layout->addLayout(body);

    const ButtonRow row = AddButtonRow(this, layout);
    cmdOK = row.ok;
    cmdCancel = row.cancel;
    cmdHelp = row.help;

    // Only these two boxes are watched for the Enter keys; see eventFilter.
    txtPreviewpicture->installEventFilter(this);
    txtBackgroundpicture->installEventFilter(this);
    connect(cmdSelectMainHWCFile, &QPushButton::clicked, this,
            &frmAddHWCFile::cmdSelectMainHWCFile_Click);
    connect(cmdPreviewpicture, &QPushButton::clicked, this,
            &frmAddHWCFile::cmdPreviewpicture_Click);
    connect(cmdBackgroundpicture, &QPushButton::clicked, this,
            &frmAddHWCFile::cmdBackgroundpicture_Click);
    connect(cmdLegendStrips, &QPushButton::clicked, this, &frmAddHWCFile::cmdLegendStrips_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmAddHWCFile::OK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddHWCFile::Cancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAddHWCFile::Help_Click);
}

// Maps the parser's results 1 to 13 to the text that gives the reason, so 1 gives 10672, 12 gives
// 10842 and 13 gives 10895. Other values give 0, and the caller then shows the general message
// alone. The upper bound must match the table's length.
std::int32_t frmAddHWCFile::ValidationText(std::int32_t result) {
    static constexpr std::int32_t texts[] = {10672, 10673, 10674, 10675, 10676, 10677, 10678,
                                             10679, 10680, 10681, 10682, 10842, 10895};
    return result >= 1 && result <= 13 ? texts[result - 1] : 0;
}

void frmAddHWCFile::Load() {
    model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));
    for (QLineEdit* box :
         {txtMainHWCFile, txtPreviewpicture, txtBackgroundpicture, txtLegendStrips}) {
        box->clear();
    }
    EnableInputs(false, QString());
}

// The name is read from the description on each call, unlike the two picture names, which are kept
// as members.
QString frmAddHWCFile::LegendStripsName() const {
    return model::clsHWCFileParser().Get_LegendStrips(txtMainHWCFile->text());
}

// The preview and legend groups open only if the description names such a file, while the
// background group follows the switch alone. The tests run left to right, so the parser is not
// asked when the inputs are switched off or the path is empty. The description's own group is not
// touched, which leaves the user free to choose another.
void frmAddHWCFile::EnableInputs(bool on, const QString& tvdFile) {
    const model::clsHWCFileParser parser;
    const bool names = !tvdFile.isEmpty();
    fraPreview->setEnabled(on && names && !parser.Get_PreviewPicture(tvdFile).isEmpty());
    fraBackground->setEnabled(on);
    fraLegendStrips->setEnabled(on && names && !parser.Get_LegendStrips(tvdFile).isEmpty());
    cmdOK->setEnabled(on);
}

void frmAddHWCFile::UpdateOKState() {
    const model::clsHWCFileParser parser;
    const QString tvd = txtMainHWCFile->text();
    // Description and background must exist as files. Preview and legend strips are needed only if
    // the description names them, and here a filled box is enough, as OK_Click tests the files.
    // With no preview named, an empty preview box does not hold OK back.
    const bool ok =
        Exists(tvd) && Exists(txtBackgroundpicture->text()) &&
        (!txtLegendStrips->text().isEmpty() || parser.Get_LegendStrips(tvd).isEmpty()) &&
        (!txtPreviewpicture->text().isEmpty() || parser.Get_PreviewPicture(tvd).isEmpty());
    cmdOK->setEnabled(ok);
}

bool frmAddHWCFile::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            UpdateOKState();
            // Reporting the key as handled keeps it from the dialog, where Enter would press the
            // default button. It only refreshes the OK state instead.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAddHWCFile::cmdSelectMainHWCFile_Click() {
    dialogs::FileRequest request;
    request.title = Text(10505);
    request.filter = Text(10506) + QStringLiteral("|*.tvd");
    const QString chosen = dialogs::pickFile(this, request);
    if (chosen.isEmpty()) {
        return;
    }
    const model::clsHWCFileParser parser;
    // The box and the stored names change only for a valid file; a refused one is reported and not
    // entered.
    const std::int32_t result = parser.IsValidHWCFile(chosen);
    if (result == model::clsHWCFileParser::ValidFile) {
        txtMainHWCFile->setText(chosen);
        strPreviewPicture = parser.Get_PreviewPicture(chosen);
        // Reduced to the bare file name because it later serves as the file filter and as the name
        // handed over for installation.
        strBackgroundPicture = library::BareName(parser.Get_Bitmap(chosen));
        labPreviewPictureTitle1->setText(Text(10508) + QLatin1Char(' ') + strPreviewPicture);
        labBackgroundpictureTitle1->setText(Text(10513) + QLatin1Char(' ') + strBackgroundPicture);
        EnableInputs(true, chosen);
        // The files chosen so far belong to the previous description, so they are dropped.
        txtPreviewpicture->clear();
        txtBackgroundpicture->clear();
        txtLegendStrips->clear();
        // Must come after EnableInputs, which has just switched OK on. The background box is empty
        // at this point, so this switches it off again until the files are chosen.
        UpdateOKState();
        return;
    }
    if (result == model::clsHWCFileParser::NotABuiltInDisplay) {
        // This result has its own way out: instead of a plain refusal the user is offered the
        // import of a target system file. That dialog gets its check flag and its Load before it
        // is shown.
        if (dialogs::information(this, Text(TextTitleInfo), Text(10900) + Text(10901),
                                 dialogs::Buttons::YesNo) == dialogs::Button::Yes) {
            frmImportTargetSystemFile import(this, m_openOnlineHelp);
            import.CheckTSYForTVDFile = false;
            import.Load();
            dialogs::execDialog(import);
        }
    } else if (const std::int32_t text = ValidationText(result); text != 0) {
        dialogs::information(this, Text(TextTitleInfo),
                             Text(10519) + QLatin1Char(' ') + Text(text));
    } else {
        dialogs::information(this, Text(TextTitleInfo), Text(10519));
    }
    EnableInputs(false, chosen);
    UpdateOKState();
}

// Shared by the three picks of named files. The file dialog opens at the current choice if there
// is one, and cancelled is set exactly when the returned path is empty.
QString frmAddHWCFile::PickNamed(const QString& title, const QString& name, const QString& current,
                                 bool* cancelled) {
    dialogs::FileRequest request;
    request.title = title;
    request.fileName = library::BareName(current);
    request.folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    // Only a file of exactly the name the description gives is offered.
    request.filter = name + QStringLiteral("|") + name;
    const QString chosen = dialogs::pickFile(this, request);
    *cancelled = chosen.isEmpty();
    return chosen;
}

// Accepts only a readable bitmap of exactly the preview size. An unsuitable file empties the box,
// so an earlier choice is lost too, whereas cancelling leaves it as it was.
void frmAddHWCFile::cmdPreviewpicture_Click() {
    bool cancelled = false;
    const QString chosen = PickNamed(Text(10510) + strPreviewPicture, strPreviewPicture,
                                     txtPreviewpicture->text(), &cancelled);
    if (!cancelled) {
        std::int32_t width = 0, height = 0;
        // The dimensions are compared only once reading has succeeded; until then they are just
        // the zeros set above.
        if (library::SizeBMP(chosen, width, height) == library::kSizeRead &&
            width == library::kPreviewWidth && height == library::kPreviewHeight) {
            txtPreviewpicture->setText(chosen);
        } else {
            dialogs::critical(this, Text(TextTitle), Text(10759));
            txtPreviewpicture->clear();
        }
    }
    UpdateOKState();
}

// Works like the preview pick, except that a readable bitmap of whatever size is accepted.
void frmAddHWCFile::cmdBackgroundpicture_Click() {
    bool cancelled = false;
    const QString chosen = PickNamed(Text(10515) + strBackgroundPicture, strBackgroundPicture,
                                     txtBackgroundpicture->text(), &cancelled);
    if (!cancelled) {
        std::int32_t width = 0, height = 0;
        if (library::SizeBMP(chosen, width, height) == library::kSizeRead) {
            txtBackgroundpicture->setText(chosen);
        } else {
            dialogs::critical(this, Text(TextTitle), Text(10760));
            txtBackgroundpicture->clear();
        }
    }
    UpdateOKState();
}

// The content is not examined here, only the name is fixed by the filter. Cancelling changes no
// box, so the OK state needs no update.
void frmAddHWCFile::cmdLegendStrips_Click() {
    const QString name = LegendStripsName();
    bool cancelled = false;
    const QString chosen =
        PickNamed(Text(10784) + QLatin1Char(' ') + name, name, txtLegendStrips->text(), &cancelled);
    if (cancelled) {
        return;
    }
    txtLegendStrips->setText(chosen);
    UpdateOKState();
}

// The files are tested again because they may have gone since they were chosen. An empty preview
// or legend box passes, but the background is required. Each refusal leaves the dialog open with
// its entries.
void frmAddHWCFile::OK_Click() {
    const QString tvd = txtMainHWCFile->text();
    const QString preview = txtPreviewpicture->text();
    const QString bitmap = txtBackgroundpicture->text();
    const QString legend = txtLegendStrips->text();
    const auto refuse = [this](std::int32_t text) {
        dialogs::critical(this, Text(TextTitle), Text(text));
    };
    if (!Exists(tvd)) {
        return refuse(10786);
    }
    if (!preview.isEmpty() && !Exists(preview)) {
        return refuse(10787);
    }
    if (!Exists(bitmap)) {
        return refuse(10788);
    }
    if (!legend.isEmpty() && !Exists(legend)) {
        return refuse(TextLegendStripsMissing);
    }
    const model::clsHWCFileParser parser;
    const QString installed = library::FindInFolder(
        library::LibraryFolder(QStringLiteral("Hardware/Tvd")), library::BareName(tvd));
    // A description of the same file name is already installed. The question sets the installed
    // revision against the new one, and an answer other than Yes stops before anything is handed
    // over.
    if (!installed.isEmpty()) {
        const QString question = QStringList{Text(10520), parser.Get_Revision(installed),
                                             Text(10791), parser.Get_Ordernumber(tvd),
                                             Text(10792), parser.Get_Revision(tvd),
                                             Text(10793)}
                                     .join(QLatin1Char(' '));
        if (dialogs::question(this, Text(TextTitleInfo), question) != dialogs::Button::Yes) {
            return;
        }
    }
    // Each path travels with the name the description uses for it.
    library::HardwareFiles files;
    files.tvd = tvd;
    files.preview = preview;
    files.previewName = strPreviewPicture;
    files.bitmap = bitmap;
    files.bitmapName = strBackgroundPicture;
    files.legendStrips = legend;
    files.legendStripsName = LegendStripsName();
    const library::AddHardwareResult result = library::AddHardwareFiles(files);
    // A failure keeps the dialog open for another try, and missing permission gets its own text.
    if (!result.ok) {
        dialogs::critical(this, Text(TextTitleInfo), Text(result.permissionDenied ? 10897 : 10518));
        return;
    }
    dialogs::information(this, Text(TextTitleInfo), Text(10517));
    accept();
}

void frmAddHWCFile::Cancel_Click() {
    reject();
}

void frmAddHWCFile::Help_Click() {
    // Calling an empty std::function would throw.
    if (m_openOnlineHelp) {
        m_openOnlineHelp(kHelpTopic);
    }
}

} // namespace tav::editordialogs
