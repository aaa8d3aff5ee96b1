#include "ui/platform/QtPlatform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace ostrel {

namespace {
QWidget* DialogParent() {
    return QApplication::activeWindow();
}
} // namespace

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
    return QFileDialog::getSaveFileName(DialogParent(), QString(), defaultName, DialogFilter(types));
}

QString QtPlatform::GetOpenFile(const QList<FileType>& types) {
    return QFileDialog::getOpenFileName(DialogParent(), QString(), QString(), DialogFilter(types));
}

QString QtPlatform::SelectFolder(const QString& prompt) {
    return QFileDialog::getExistingDirectory(DialogParent(), prompt);
}

bool QtPlatform::OpenDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void InstallQtPlatform() {
    static QtPlatform seam;
    InstallPlatform(&seam);
}

} // namespace ostrel
