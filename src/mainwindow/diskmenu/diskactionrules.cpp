#include "mainwindow/diskmenu/diskactionrules.h"

#include <QCoreApplication>

namespace {

class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};

// The drive keeps at most 32 bytes of a security password.
constexpr int LongestPasswordBytes = 32;

} // namespace

QString reinitializeDiskScript(int driveIndex)
{
    return QStringLiteral("rem Kestrova \u2014 destroys all partitions on this disk\r\ndiskpart\r\nselect disk %1\r\n"
                          "detail disk\r\nclean\r\nexit\r\n")
        .arg(driveIndex);
}

QString secureEraseDiskName(const DiskInfo& disk)
{
    return disk.model.isEmpty() ? KestrovaText::tr("PhysicalDrive %1").arg(disk.index) : disk.model;
}

QString secureEraseConfirmationText(const DiskInfo& disk)
{
    const QString serial = disk.serial.trimmed();
    return serial.isEmpty() ? secureEraseDiskName(disk).trimmed() : serial;
}

bool confirmationMatches(const QString& typed, const QString& expected)
{
    const QString text = typed.trimmed();
    return !text.isEmpty() && text.compare(expected.trimmed(), Qt::CaseInsensitive) == 0;
}

QString temporaryErasePasswordProblem(const QString& first, const QString& second)
{
    if (first.isEmpty())
        return KestrovaText::tr("The temporary password must not be empty.");
    if (first != second)
        return KestrovaText::tr("The two passwords differ.");
    if (first.toUtf8().size() > LongestPasswordBytes)
        return KestrovaText::tr("The temporary password may be at most 32 bytes long.");
    return {};
}

MessageBoxRequest reinitializeQuestionBox(const DiskInfo& disk)
{
    MessageBoxRequest box;
    box.icon = QMessageBox::Warning;
    box.title = KestrovaText::tr("Reinitialize disk structure");
    box.text = KestrovaText::tr("This will prepare a diskpart script that runs CLEAN on disk %1 and removes all "
                                "partitions.\n\nContinue?")
                   .arg(disk.index);
    box.buttons = QMessageBox::Yes | QMessageBox::No;
    box.defaultButton = QMessageBox::No;
    return box;
}

TextInputRequest reinitializeSerialPrompt(const DiskInfo& disk)
{
    TextInputRequest prompt;
    prompt.title = KestrovaText::tr("Reinitialize disk structure");
    prompt.label = KestrovaText::tr("Type the disk serial number to confirm partition removal on PhysicalDrive %1:\n%2")
                       .arg(QString::number(disk.index), disk.serial.trimmed());
    return prompt;
}

MessageBoxRequest reinitializeScriptCopiedBox(const QString& script)
{
    MessageBoxRequest box;
    box.icon = QMessageBox::Warning;
    box.title = KestrovaText::tr("Reinitialize disk structure");
    box.text = KestrovaText::tr("A diskpart script was copied to the clipboard.\n\n1. Close programs using this disk.\n"
                                "2. Open an elevated Command Prompt.\n3. Paste and run the script, or save it as .txt "
                                "and run: diskpart /s script.txt\n\nKestrova does not run CLEAN automatically — "
                                "same safety model as Orq destructive operations.\n\n%1")
                   .arg(script);
    return box;
}

MessageBoxRequest secureEraseQuestionBox(const DiskInfo& disk)
{
    MessageBoxRequest box;
    box.icon = QMessageBox::Critical;
    box.title = KestrovaText::tr("Secure erase");
    const QString serial = disk.serial.isEmpty() ? QStringLiteral("N/A") : disk.serial;
    box.text = KestrovaText::tr("ATA enhanced secure erase will permanently destroy all data on:\n\n%1\nSerial: %2\n\n"
                                "The operation can take hours and cannot be undone. The disk must not be frozen by "
                                "BIOS/Opal security.\n\nContinue?")
                   .arg(secureEraseDiskName(disk), serial);
    box.buttons = QMessageBox::Yes | QMessageBox::No;
    box.defaultButton = QMessageBox::No;
    return box;
}

TextInputRequest secureEraseConfirmationPrompt(const DiskInfo& disk)
{
    TextInputRequest prompt;
    prompt.title = KestrovaText::tr("Secure erase");
    if (!disk.serial.trimmed().isEmpty())
        prompt.label = KestrovaText::tr("Type the serial number to confirm:");
    else
        prompt.label = KestrovaText::tr("This disk reports no serial number. Type its name to confirm:\n%1")
                           .arg(secureEraseConfirmationText(disk));
    return prompt;
}

TextInputRequest secureErasePasswordPrompt(bool repeat)
{
    TextInputRequest prompt;
    prompt.title = KestrovaText::tr("Secure erase");
    prompt.label = repeat ? KestrovaText::tr("Type the temporary password again:")
                          : KestrovaText::tr("The drive needs a temporary security password for the erase; it is "
                                             "removed by the erase itself. Should the erase not complete, the drive "
                                             "stays locked with it until you unlock it.\n\nTemporary password:");
    prompt.echoMode = QLineEdit::Password;
    return prompt;
}
