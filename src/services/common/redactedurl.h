#pragma once

#include <QString>

// Masks the secrets that URLs quoted in a text may carry: every query value of
// every http(s)/ftp-style URL in the text becomes "***" (names kept, so
// "https://h/x?access_token=abc&v=2" reads "https://h/x?access_token=***&v=***"),
// a query item without "=" becomes "***", and a password in the user-info part
// ("user:pw@") becomes "user:***@". The rest of the text is left as it is.
// Apply it to every network error text before it is shown, returned or logged.
QString redactUrlQueryValues(const QString &text);
