// The properties of one key configuration file: version, build date, user info, panel count,
// lock time and layer mode, of which the version, the user info and the lock time can be changed.
// The page opens the file for each fill and each apply and closes it before returning; viewing
// never writes the file.
#pragma once

#include "shellext/texts.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tav::shellext {

class LytPropertyPage : public QWidget {
    Q_OBJECT
public:
    // `title` is the tab's title and the caption of the page's message boxes.
    LytPropertyPage(const QString& path, const QString& title, Language language,
                    QWidget* parent = nullptr);

    const QString& path() const { return path_; }
    const QString& title() const { return title_; }

    // Reads the file into the controls; a read that fails shows "Fail" and locks its edit.
    void fill();
    bool isFilled() const { return filled_; }

    // True after the user changed the version, the user info or the lock time.
    bool isChanged() const { return changed_; }

    // Checks the edits and writes the fields that differ from the file's; true on success (the
    // page is unchanged afterwards), false after a message box (the page stays changed).
    bool apply();

    // The controls, named after what they show.
    QGroupBox* grpCommon = nullptr;
    QLineEdit* edtVersionMajor = nullptr;
    QLineEdit* edtVersionMinor = nullptr;
    QLabel* txtBuildDate = nullptr;
    QPlainTextEdit* edtUserInfo = nullptr;
    QGroupBox* grpPanel = nullptr;
    QLabel* txtCount = nullptr;
    QLineEdit* edtLockTime = nullptr;
    QLabel* txtLayerMode = nullptr;
    QLabel* lblNote = nullptr;

signals:
    void changed();

private:
    void build();
    void markChanged();
    bool fail(int textNumber, const QStringList& arguments = {});
    QString text(int number) const;

    QString path_;
    QString title_;
    Language language_;
    bool filled_ = false;
    bool changed_ = false;
    bool filling_ = false;
    // What the fill read: a field that could not be read is neither checked nor written.
    bool versionRead_ = false;
    bool userInfoRead_ = false;
    bool lockTimeRead_ = false;
    // The user info as read and as shown, so that an untouched edit gives back the same bytes.
    QByteArray userInfoBytes_;
    QString userInfoShown_;
};

} // namespace tav::shellext
