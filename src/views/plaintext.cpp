#include "views/plaintext.h"

#include <QLabel>
#include <QTextDocument>

void showLabelsAsPlainText(QWidget* root)
{
    if (!root)
        return;
    QList<QLabel*> labels = root->findChildren<QLabel*>();
    if (auto* label = qobject_cast<QLabel*>(root))
        labels.append(label);
    for (QLabel* label : labels) {
        if (label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    }
}

QString plainToolTip(const QString& text)
{
    // A tool tip is markup when it looks like markup: such a text goes as escaped markup.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
