#pragma once

#include <QString>

// The SMTP account; e-mail jobs receive it by itself (a copy).
struct EmailSettings {
    bool enabled = false;
    QString senderName;
    QString senderEmail;
    QString smtpHost;
    int smtpPort = 587;
    QString username;
    QString password;   // clear text in memory; stored only in protected form
    QString recipient;
    QString cc;
    QString bcc;
    bool useSsl = false;
    bool useTls = true;
};
