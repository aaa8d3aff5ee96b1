#include "ui/platform/QtPlatform.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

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

bool QtPlatform::SelectColor(std::uint32_t& color, const QString& prompt) {
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(color & 0xFFFFFFu), DialogParent(), prompt);
    if (!chosen.isValid())
        return false;
    color = chosen.rgb() & 0xFFFFFFu;
    return true;
}

void InstallQtPlatform() {
    static QtPlatform seam;
    InstallPlatform(&seam);
}

} // namespace ostrel
