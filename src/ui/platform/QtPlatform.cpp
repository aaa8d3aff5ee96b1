#include "ui/platform/QtPlatform.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStyle>
#include <QUrl>

namespace ostrel {

namespace {
QWidget* DialogParent() {
    return QApplication::activeWindow();
}

// Runs a file dialog with the icons and types that name alone gives.
QString RunFileDialog(QFileDialog& dialog) {
    static PlainFileIconProvider icons;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
} // namespace

QIcon PlainFileIconProvider::icon(IconType type) const {
    const QStyle* style = QApplication::style();
    switch (type) {
    case Folder:
        return style->standardIcon(QStyle::SP_DirIcon);
    case Drive:
        return style->standardIcon(QStyle::SP_DriveHDIcon);
    case Computer:
        return style->standardIcon(QStyle::SP_ComputerIcon);
    case Trashcan:
        return style->standardIcon(QStyle::SP_TrashIcon);
    case Network:
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    case Desktop:
        return style->standardIcon(QStyle::SP_DesktopIcon);
    case File:
        break;
    }
    return style->standardIcon(QStyle::SP_FileIcon);
}

QIcon PlainFileIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot())
        return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString PlainFileIconProvider::type(const QFileInfo& info) const {
    if (info.isRoot())
        return QStringLiteral("Drive");
    if (info.isDir())
        return QStringLiteral("Folder");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
}

QString DialogFilter(const QList<FileType>& types) {
    QStringList names;
    QStringList patterns;
    for (const FileType& type : types) {
        names << type.name;
        for (const QString& ext : type.extensions)
            patterns << QStringLiteral("*.") + ext;
    }
    if (patterns.isEmpty())
        return QString();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

void QtPlatform::MsgBox(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, DialogParent());
    box.exec();
}

bool QtPlatform::YesNo(const QString& question) {
    QMessageBox box(QMessageBox::Question, QString(), question, QMessageBox::Yes | QMessageBox::No,
                    DialogParent());
    return box.exec() == QMessageBox::Yes;
}

Answer QtPlatform::YesNoCancel(const QString& question) {
    QMessageBox box(QMessageBox::Question, QString(), question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, DialogParent());
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

QString QtPlatform::GetSaveFile(const QList<FileType>& types, const QString& defaultName) {
    QFileDialog dialog(DialogParent(), QString(), QString(), DialogFilter(types));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(defaultName);
    return RunFileDialog(dialog);
}

QString QtPlatform::GetOpenFile(const QList<FileType>& types) {
    QFileDialog dialog(DialogParent(), QString(), QString(), DialogFilter(types));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog);
}

QString QtPlatform::SelectFolder(const QString& prompt) {
    QFileDialog dialog(DialogParent(), prompt);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return RunFileDialog(dialog);
}

bool QtPlatform::SelectColor(std::uint32_t& color, const QString& prompt) {
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(color & 0xFFFFFFu), DialogParent(), prompt);
    if (!chosen.isValid())
        return false;
    color = chosen.rgb() & 0xFFFFFFu;
    return true;
}

bool QtPlatform::OpenDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void InstallQtPlatform() {
    static QtPlatform seam;
    InstallPlatform(&seam);
}

} // namespace ostrel
