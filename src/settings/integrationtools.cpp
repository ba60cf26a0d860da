/*
 * Turns the Integration page's typed host list into a curl command and moves that list to and from
 * files. probeTargetFromHostList settles scheme, host, port and key, and curlProbeCommand makes
 * the command line from them. The two file functions work on the editor directly and report
 * failures to the user themselves.
 */
#include "settings/integrationtools.h"

#include "platform/system/processrunner.h"
#include "services/remote/remoteagenthosts.h"
#include "views/prompter.h"

#include <QFile>
#include <QHostAddress>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QUrl>

namespace {

const QString loopback = QHostAddress(QHostAddress::LocalHost).toString();

} // namespace

ProbeTarget probeTargetFromHostList(const QPlainTextEdit* remoteHosts, const QSpinBox* webStatusPort,
                                    const QLineEdit* webStatusPassword)
{
    const QList<RemoteAgentHost> hosts = parseRemoteAgentHosts(remoteHosts->toPlainText().split(QLatin1Char('\n')));
    // For an empty list value(0) gives a default entry, whose empty fields lead to the fallbacks
    // below.
    const RemoteAgentHost first = hosts.value(0);
    const QUrl url(first.url.isEmpty() ? QStringLiteral("http://%1:7630").arg(loopback) : first.url);

    ProbeTarget target;
    // The URL parser admits only host-name and address characters: nothing here
    // can leave the command's address.
    target.scheme = url.scheme() == QLatin1String("https") ? QStringLiteral("https") : QStringLiteral("http");
    target.host = url.host(QUrl::FullyDecoded);
    if (target.host.isEmpty())
        target.host = loopback;
    target.port = url.port();
    if (target.port < 0)
        target.port = url.scheme() == QLatin1String("https") ? 443 : webStatusPort->value();
    target.key = first.key.isEmpty() ? webStatusPassword->text() : first.key;
    return target;
}

QString curlProbeCommand(const ProbeTarget& target, const QString& path, bool maskKey)
{
    // Assembling through QUrl puts the brackets around an IPv6 host, so "::1" with port 7630
    // becomes "[::1]:7630".
    QUrl url;
    url.setScheme(target.scheme);
    url.setHost(target.host);
    url.setPort(target.port);
    url.setPath(path);
    QString command = QStringLiteral("curl -fsS ") + platform::shellWord(url.toString());
    // The leading colon leaves the user name empty; the server compares only what follows the
    // first colon. The mask is eight asterisks for a key of any length, so it does not reveal how
    // long the key is.
    if (!target.key.isEmpty())
        command += QStringLiteral(" -u ") + platform::shellWord(QLatin1Char(':') + (maskKey ? QStringLiteral("********") : target.key));
    return command;
}

bool exportHostListFile(QPlainTextEdit* editor, const QString& caption, QWidget* parent)
{
    const QString path = prompts::getSaveFileName(
        parent, caption, QString(),
        QObject::tr("Kestrova host lists (*.kvhosts);;Text files (*.txt);;All files (*)"));
    if (path.isEmpty())
        return false;
    QFile file(path);
    // Host-list files end their lines in CR LF on every system, so a list moves between
    // Windows and Linux machines as it is; the editor holds LF.
    const QByteArray text = editor->toPlainText().toUtf8().replace("\n", "\r\n");
    // The checks run in order, so nothing is written unless the file opened. The flush belongs to
    // the test because write may only fill QFile's buffer, and a full disk can show up when that
    // is emptied.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()
        || !file.flush()) {
        prompts::warning(parent, caption, QObject::tr("Could not write file:\n%1").arg(path));
        return false;
    }
    return true;
}

bool importHostListFile(QPlainTextEdit* editor, QWidget* parent)
{
    const QString title = QObject::tr("Import host list");
    const QString path = prompts::getOpenFileName(parent, title, QString(),
                                                  QObject::tr("Kestrova host lists (*.kvhosts *.txt);;All files (*)"));
    if (path.isEmpty())
        return false;
    QFile file(path);
    // Text mode turns CR LF into LF while reading, which undoes the line ends of an exported list.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        prompts::warning(parent, title, QObject::tr("Could not read file:\n%1").arg(path));
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // The question comes after the read, so an unreadable file never asks for a replacement. No is
    // the default button, and any answer but Yes leaves the editor as it was.
    if (!editor->toPlainText().trimmed().isEmpty()
        && prompts::question(parent, title, QObject::tr("Replace the current list with the imported file?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return false;
    editor->setPlainText(text.trimmed());
    return true;
}
