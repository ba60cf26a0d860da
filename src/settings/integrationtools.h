#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

// Helpers of the Integration page's network actions that need no dialog: the host
// list files, the target of the copied PowerShell probes and their command lines.

// The agent a copied PowerShell command probes.
struct ProbeTarget {
    QString host;
    int port = 7630;
    QString key;
};

// The first entry of the typed remote host list; without one, this computer's
// status server (127.0.0.1, port 7630) with the typed access password. A URL
// without a port gives 443 for https, else the port box's value.
ProbeTarget probeTargetFromHostList(const QPlainTextEdit* remoteHosts, const QSpinBox* webStatusPort,
                                    const QLineEdit* webStatusPassword);

// "<program folder>/scripts/<name>" or "<program folder>/../scripts/<name>",
// whichever is a file (absolute path); else the first candidate unchanged.
QString findStatusJsonScript();
QString findRemoteAgentScript();

// "powershell -NoProfile -ExecutionPolicy Bypass -File \"<script>\" -HostName <host>
// -Port <port>", then " -Action <action>" when one is given, then " -Key '<key>'"
// when there is a key: every ' in the key doubled, so it stays one single-quoted
// PowerShell literal. With maskKey the key is replaced by asterisks (for display).
QString powerShellCommand(const QString& script, const ProbeTarget& target, const QString& action, bool maskKey);

// Saves the editor's text as UTF-8 under a name the user picks, lines ending in
// CR LF on disk. False when cancelled or the file cannot be written (a warning says so).
bool exportHostListFile(QPlainTextEdit* editor, const QString& caption, QWidget* parent);
// Replaces the editor's text by a file's, trimmed, after asking when the editor
// holds anything but blanks. False when cancelled, declined or unreadable.
bool importHostListFile(QPlainTextEdit* editor, QWidget* parent);
