/*
 * Holds the texts, prompts and input checks for reinitializing and securely erasing a disk;
 * nothing here touches the disk or shows a window. The box and prompt functions only fill request
 * structures for the caller to display. What the user types then goes back through
 * confirmationMatches or temporaryErasePasswordProblem. The secure-erase prompt and the text it is
 * checked against depend on the same test of the serial number, so they have to change together.
 */
#include "mainwindow/diskmenu/diskactionrules.h"

#include "disk/displaynames.h"
#include "disk/localizedstrings.h"
#include "mainwindow/overview/overviewtexts.h"
#include "platform/system/processrunner.h"

#include <QCoreApplication>

namespace {

// Gives the free functions below a tr() that looks texts up in the "Kestrova" context.
class KestrovaText {
    Q_DECLARE_TR_FUNCTIONS(Kestrova)
};

// The drive keeps at most 32 bytes of a security password.
constexpr int LongestPasswordBytes = 32;

} // namespace

QString reinitializeDiskScript(const DiskInfo& disk)
{
    // Quoted because the script is pasted into a shell and runs with root rights: a blank or
    // special character in the path must not split the word or start another command.
    const QString device = platform::shellWord(deviceDisplayPath(disk));
    // The single argument replaces both %1 markers, so lsblk lists the very device that wipefs
    // then erases.
    return QStringLiteral("# Kestrova \u2014 destroys all partitions on this disk\nlsblk %1\nsudo wipefs --all %1\n").arg(device);
}

QString secureEraseDiskName(const DiskInfo& disk)
{
    return diskListTitle(disk);
}

QString secureEraseConfirmationText(const DiskInfo& disk)
{
    // A serial of blanks only counts as none. " WX12 " gives "WX12", and the fallback name is
    // trimmed the same way.
    const QString serial = disk.serial.trimmed();
    return serial.isEmpty() ? secureEraseDiskName(disk).trimmed() : serial;
}

bool confirmationMatches(const QString& typed, const QString& expected)
{
    const QString text = typed.trimmed();
    // The empty test comes first because an empty input would otherwise equal an empty expected
    // text and confirm the action. With "WX12" expected, " wx12 " matches.
    return !text.isEmpty() && text.compare(expected.trimmed(), Qt::CaseInsensitive) == 0;
}

QString temporaryErasePasswordProblem(const QString& first, const QString& second)
{
    // The first problem found is the one reported. Once the two entries are known to be equal,
    // checking the length of one is enough.
    if (first.isEmpty())
        return KestrovaText::tr("The temporary password must not be empty.");
    if (first != second)
        return KestrovaText::tr("The two passwords differ.");
    // The limit counts UTF-8 bytes, not characters: 16 letters "é" take 32 bytes and pass, 17 take
    // 34 and are refused.
    if (first.toUtf8().size() > LongestPasswordBytes)
        return KestrovaText::tr("The temporary password may be at most 32 bytes long.");
    return {};
}

MessageBoxRequest reinitializeQuestionBox(const DiskInfo& disk)
{
    MessageBoxRequest box;
    box.icon = QMessageBox::Warning;
    box.title = KestrovaText::tr("Reinitialize disk structure");
    box.text = KestrovaText::tr("This will prepare a wipefs script that removes all partitions on disk %1 (%2).\n\n"
                                "Continue?")
                   .arg(QString::number(disk.index), deviceDisplayPath(disk));
    box.buttons = QMessageBox::Yes | QMessageBox::No;
    // No is the default, so pressing Enter by reflex does not go on.
    box.defaultButton = QMessageBox::No;
    return box;
}

TextInputRequest reinitializeSerialPrompt(const DiskInfo& disk)
{
    TextInputRequest prompt;
    prompt.title = KestrovaText::tr("Reinitialize disk structure");
    // The serial is shown without its outer blanks, which confirmationMatches ignores too.
    prompt.label = KestrovaText::tr("Type the disk serial number to confirm partition removal on disk %1 (%2):\n%3")
                       .arg(QString::number(disk.index), deviceDisplayPath(disk), disk.serial.trimmed());
    return prompt;
}

MessageBoxRequest reinitializeScriptCopiedBox(const QString& script)
{
    MessageBoxRequest box;
    box.icon = QMessageBox::Warning;
    box.title = KestrovaText::tr("Reinitialize disk structure");
    box.text = KestrovaText::tr("A wipefs script was copied to the clipboard.\n\n1. Close programs using this disk and "
                                "unmount its file systems.\n2. Open a terminal.\n3. Paste and run the script (wipefs "
                                "runs through sudo).\n\nKestrova does not wipe the disk itself: nothing is erased until "
                                "you run the script.\n\n%1")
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
                   .arg(LocalizedStrings::diskLabel(disk), serial);
    box.buttons = QMessageBox::Yes | QMessageBox::No;
    // As in the other question, the default button is the one that stops.
    box.defaultButton = QMessageBox::No;
    return box;
}

TextInputRequest secureEraseConfirmationPrompt(const DiskInfo& disk)
{
    TextInputRequest prompt;
    prompt.title = KestrovaText::tr("Secure erase");
    // The same test as in secureEraseConfirmationText, so the prompt asks for the serial exactly
    // when the serial is the expected answer. Otherwise it shows the name to type.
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
    // The warning about a drive left locked belongs to the first prompt, before a password has
    // been chosen; the repeat only asks for the same text.
    prompt.label = repeat ? KestrovaText::tr("Type the temporary password again:")
                          : KestrovaText::tr("The drive needs a temporary security password for the erase; it is "
                                             "removed by the erase itself. Should the erase not complete, the drive "
                                             "stays locked with it until you unlock it.\n\nTemporary password:");
    // The typing is masked, so a slip goes unseen; the second entry and its comparison in
    // temporaryErasePasswordProblem catch it.
    prompt.echoMode = QLineEdit::Password;
    return prompt;
}
