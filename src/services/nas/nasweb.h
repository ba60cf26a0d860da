#pragma once

#include "services/nas/nashosts.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// Synology DSM: login ("SYNO.API.Auth"), then the storage summary ("SYNO.Storage.CGI").
bool synologyLogin(const QUrl& base, const QString& user, const QString& password, QString* sessionId,
                   QString* error = nullptr);
bool pollSynology(const QUrl& base, const QString& user, const QString& password, NasSnapshot* snapshot,
                  QString* error = nullptr);
// The two answers read apart from the requests: the login's session id, and the
// storage summary into the snapshot (its disks, counts, summary and online flag).
bool parseSynologyLogin(const QByteArray& body, QString* sessionId, QString* error = nullptr);
bool parseSynologyStorage(const QByteArray& body, NasSnapshot* snapshot, QString* error = nullptr);

// QNAP QTS: login ("cgi-bin/authLogin.cgi"), then a disk list where the firmware has one.
bool pollQnap(const QUrl& base, const QString& user, const QString& password, NasSnapshot* snapshot,
              QString* error = nullptr);
// The session id of a login answer (XML element or JSON member authSid); empty when none.
QString extractQnapAuthSid(const QString& loginReply);
// Whether a login answer says the login passed (its authPassed value is 1).
bool qnapLoginPassed(const QString& loginReply);
// Tries both disk-list paths; true with the counts and rows of the first usable answer.
bool fetchQnapDiskList(const QUrl& base, const QString& sessionId, int* diskCount, int* problemCount,
                       QString* summary, QList<NasDiskEntry>* disks);
bool parseQnapDiskList(const QByteArray& reply, int* diskCount, int* problemCount, QString* summary,
                       QList<NasDiskEntry>* disks = nullptr);
