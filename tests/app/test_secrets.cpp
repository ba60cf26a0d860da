/*
 * Checks how secrets are protected with a key file and how AppSettings keeps them in the settings
 * store. Values go in through protect, protectSecretValue or AppSettings::save and come back
 * through unprotect, readSecretValue or AppSettings::load. Some tests also look at the raw store,
 * because a good round trip alone would not show that clear text stayed out of it. The tests share
 * only temp, rebuilt for each of them, and its useKeyFile call changes the key that later loads
 * and saves work with.
 */
#include "app/settings/appsettings.h"
#include "platform/security/dataprotection.h"
#include "support/tempsettingsstore.h"
#include "support/testregistry.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

using platform::KeyFileDataProtection;

class SecretsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TempStore> temp;

private Q_SLOTS:
    void init() { temp = std::make_unique<testsupport::TempStore>(); }
    // Without this reset, init would build the next TempStore while the old one still exists,
    // because the assignment there destroys the old store last.
    void cleanup() { temp.reset(); }

    void keyFileProtectionRoundTrips()
    {
        KeyFileDataProtection protection(temp->dir.filePath("sub/key"));
        QString error;
        // Has to run before the first protect call, which creates the key file; after it, the
        // check for a missing file would prove nothing.
        QVERIFY(!protection.unprotect(QByteArray("KVP1") + QByteArray(40, 'x'), &error));
        QVERIFY2(!QFile::exists(protection.keyFilePath()), "reading must not create a key");

        const QByteArray clear = QByteArray("pässwörd ") + QByteArray(300, 'z');
        const auto stored = protection.protect(clear, &error);
        QVERIFY2(stored, qPrintable(error));
        QVERIFY(!stored->contains("pässwörd"));
        const QFile::Permissions mode = QFileInfo(protection.keyFilePath()).permissions();
        QVERIFY(mode.testFlags(QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(!(mode & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther)));
        QCOMPARE(protection.protect(clear).value() == *stored, false); // fresh nonce each time

        // A second object reads the same key file.
        KeyFileDataProtection again(protection.keyFilePath());
        QCOMPARE(again.unprotect(*stored).value_or(QByteArray()), clear);

        // Another key, a flipped bit or a cut value are all refused.
        KeyFileDataProtection other(temp->dir.filePath("other-key"));
        // Protecting something first gives this object a key of its own, so the refusal below
        // comes from a wrong key and not from a missing key file.
        QVERIFY(other.protect("x"));
        QVERIFY(!other.unprotect(*stored, &error));
        QByteArray tampered = *stored;
        // Flips the lowest bit of one byte and keeps the length, so this tests the content; the
        // cut value below tests the length.
        tampered[20] = char(tampered[20] ^ 1);
        QVERIFY(!again.unprotect(tampered));
        QVERIFY(!again.unprotect(stored->left(stored->size() - 1)));
    }

    void damagedOrLooseKeyFile()
    {
        const QString path = temp->dir.filePath("damaged");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("short");
        }
        QString error;
        // A key file of five bytes must be reported, not replaced: a new key would make values
        // protected with the old one unreadable.
        QVERIFY(!KeyFileDataProtection(path).protect("x", &error));
        QVERIFY(error.contains("damaged"));

        KeyFileDataProtection protection(temp->dir.filePath("loose"));
        const auto stored = protection.protect("secret");
        QVERIFY(stored);
        QFile::setPermissions(protection.keyFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        // A new object has to take the key from the file that others may now read. It must accept
        // the key and also remove that permission again.
        QVERIFY(KeyFileDataProtection(protection.keyFilePath()).unprotect(*stored));
        QVERIFY(!(QFileInfo(protection.keyFilePath()).permissions() & QFile::ReadOther));
    }

    void storageFormOfSecrets()
    {
        // The stored type carries the meaning: an empty secret stays a QString, any other becomes
        // a QByteArray. On reading, a QString is taken as clear text and a QByteArray has to be
        // decrypted.
        QCOMPARE(protectSecretValue(QString()).toString(), QString());
        QCOMPARE(protectSecretValue(QString()).typeId(), QMetaType::QString);
        const QVariant stored = protectSecretValue("hunter2");
        QCOMPARE(stored.typeId(), QMetaType::QByteArray);
        QCOMPARE(readSecretValue(stored), "hunter2");
        QCOMPARE(readSecretValue(QVariant("plain text")), "plain text");
        bool decrypted = false;
        QCOMPARE(readSecretValue(QVariant(QByteArray("garbage")), &decrypted), QString());
        QVERIFY(!decrypted);
    }

    void clearTextIsReadAndSavedProtected()
    {
        {
            QSettings store;
            store.setValue("email/password", "clear-pass");
            store.setValue("security/startupPassword", "open sesame");
        }
        AppSettings record = AppSettings::load();
        QCOMPARE(record.email.password, "clear-pass");
        QCOMPARE(record.startupPassword, "open sesame");
        record.save();
        QSettings store;
        QCOMPARE(store.value("email/password").typeId(), QMetaType::QByteArray);
        QFile file(temp->settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(!content.contains("clear-pass"));
        QVERIFY(!content.contains("open sesame"));
        QCOMPARE(AppSettings::load().email.password, "clear-pass");
    }

    void emptySecretsFollowTheirRule()
    {
        // Empty secrets follow two rules: the startup and web status passwords lose their key,
        // while the mail and FTP passwords keep theirs.
        AppSettings record;
        record.save();
        QSettings store;
        QVERIFY(!store.contains("security/startupPassword"));
        QVERIFY(!store.contains("webstatus/password"));
        QVERIFY(store.contains("email/password"));
        QVERIFY(store.contains("backup/ftpPassword"));
    }

    // A secret from another account or machine reads empty but is not wiped by the next save.
    void undecryptableSecretSurvivesSave()
    {
        AppSettings original;
        original.email.password = "mail-pass";
        original.startupPassword = "start";
        original.remoteHosts = {"Lab|http://a|agentkey"};
        original.save();
        QByteArray storedMail;
        {
            QSettings store;
            storedMail = store.value("email/password").toByteArray();
        }

        temp->useKeyFile("key-b");
        // Qt Test fails a test when a message announced with ignoreMessage does not arrive, so
        // these lines are checks too: one load under key-b must warn once for each of the three
        // secrets saved above.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("email/password.*cannot be decrypted"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("security/startupPassword.*cannot be decrypted"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("remote/hosts.*cannot be decrypted"));
        AppSettings foreign = AppSettings::load();
        QCOMPARE(foreign.email.password, QString());
        QVERIFY(foreign.remoteHosts.isEmpty());
        QVERIFY(foreign.hasUndecryptableSecret("email/password"));
        foreign.darkTheme = true;
        // This secret is new and gets protected with key-b, so it is the one that cannot be read
        // after the switch back to key-a.
        foreign.webStatusPassword = "new web";
        foreign.save();
        {
            QSettings store;
            QCOMPARE(store.value("email/password").toByteArray(), storedMail);
            QVERIFY(store.contains("security/startupPassword"));
            QVERIFY(store.contains("remote/hosts"));
        }

        // Back with the right key everything is still there, plus the new secret.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("webstatus/password.*cannot be decrypted"));
        temp->useKeyFile("key-a");
        const AppSettings restored = AppSettings::load();
        QCOMPARE(restored.email.password, "mail-pass");
        QCOMPARE(restored.startupPassword, "start");
        QCOMPARE(restored.remoteHosts, original.remoteHosts);
        QCOMPARE(restored.darkTheme, true);

        // A value typed in replaces the undecryptable one; forgetting it lets it be cleared.
        temp->useKeyFile("key-b");
        // Three warnings, not four: the web status password was saved under key-b and is readable
        // again, while the other three secrets still belong to key-a.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be decrypted"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be decrypted"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be decrypted"));
        AppSettings replaced = AppSettings::load();
        replaced.email.password = "typed again";
        replaced.forgetUndecryptableSecret("security/startupPassword");
        replaced.save();
        // Only the hosts still warn: the mail password is now protected with key-b and the startup
        // password is gone.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("remote/hosts.*cannot be decrypted"));
        QCOMPARE(AppSettings::load().email.password, "typed again");
        QSettings store;
        QVERIFY(!store.contains("security/startupPassword"));
    }

    void unavailableProtectionNeverWritesClearText()
    {
        {
            QSettings store;
            store.setValue("backup/ftpPassword", protectSecretValue("old-ftp"));
        }
        // A regular file in the place of a folder: nothing can be created below it, so no key file
        // can be made and protecting must fail.
        QFile blocker(temp->dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        temp->keyFile = blocker.fileName() + "/key"; // a folder that cannot exist
        platform::installDataProtection(std::make_shared<KeyFileDataProtection>(temp->keyFile));

        AppSettings record;
        record.ftpPassword = "new-ftp";
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot protect a secret"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("backup/ftpPassword not saved"));
        record.save();
        QFile file(temp->settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("new-ftp"));
        temp->useKeyFile("key-a");
        // The failed save must leave the earlier value under its key, neither cleared nor
        // replaced.
        QCOMPARE(AppSettings::load().ftpPassword, "old-ftp");
    }
};

KESTROVA_TEST_CLASS(SecretsTest)
#include "test_secrets.moc"
