#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QSettings;

// Settings an imported file may carry that would let the file run programs with
// this program's rights (the critical-alert program, the archive command), open
// the status server to the network without a password, or move the whole store to
// another folder at the next start (whose store may hold any of these). They are
// applied only after the user confirms the listed keys; everything else is applied
// regardless. Secrets in clear text are stored protected.
using ImportConfirmation = std::function<bool(const QStringList& keys)>;

using ImportedValues = QList<QPair<QString, QVariant>>; // in writing order

// The keys of `incoming` that need a confirmation against the current store.
QStringList keysNeedingConfirmation(const QSettings& store, const ImportedValues& incoming);

// Writes the values into the store, skipping the keys that need a confirmation
// unless `confirm` accepts them; the skipped keys go to *heldBack.
void applyImportedValues(QSettings& store, const ImportedValues& incoming, const ImportConfirmation& confirm,
                         QStringList* heldBack);

// "Not applied without confirmation: a, b" (empty when nothing was held back).
QString heldBackNotice(const QStringList& heldBack);
