#pragma once

#include <QCoreApplication>
#include <QString>

// The texts of the page forms (pages/*.ui) belong to the window's form: uic calls
// this for them (src/mainwindow/CMakeLists.txt), so they keep its translation
// context "KestrovaClass", as lupdate reads them from the forms' class name.
inline QString kestrovaFormText(const char* sourceText, const char* disambiguation)
{
    return QCoreApplication::translate("KestrovaClass", sourceText, disambiguation);
}
