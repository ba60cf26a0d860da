#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

// Helpers of the Integration page's network actions that need no dialog: the host
// list files, the target of the copied probe commands and their command lines.

// The agent a copied probe command asks.
struct ProbeTarget {
    QString scheme = QStringLiteral("http");
    QString host;
    int port = 7630;
    QString key;
};

// The first entry of the typed remote host list; without one, this computer's
// status server (127.0.0.1, port 7630) with the typed access password. A URL
// without a port gives 443 for https, else the port box's value.
ProbeTarget probeTargetFromHostList(const QPlainTextEdit* remoteHosts, const QSpinBox* webStatusPort,
                                    const QLineEdit* webStatusPassword);

// "curl -fsS '<scheme>://<host>:<port><path>'", then " -u ':<key>'" when there is a
// key (the status server's Basic authentication, any user name): each a single
// shell word whatever the key holds. With maskKey the key is replaced by asterisks
// (for display).
QString curlProbeCommand(const ProbeTarget& target, const QString& path, bool maskKey);

// Saves the editor's text as UTF-8 under a name the user picks, lines ending in
// CR LF on disk. False when cancelled or the file cannot be written (a warning says so).
bool exportHostListFile(QPlainTextEdit* editor, const QString& caption, QWidget* parent);
// Replaces the editor's text by a file's, trimmed, after asking when the editor
// holds anything but blanks. False when cancelled, declined or unreadable.
bool importHostListFile(QPlainTextEdit* editor, QWidget* parent);
