#pragma once

#include <QList>
#include <QString>

// The two bodies of one e-mail; an empty html means a text-only e-mail.
struct EmailBody {
    QString plainText;
    QString html;
};

// A file sent along with an e-mail; an empty fileName shows the file's own name.
struct EmailAttachment {
    QString filePath;
    QString fileName;
};
