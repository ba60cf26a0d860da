#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One logical volume of the machine. Plain value record kept in lists.
struct VolumeInfo {
    QString root;            // drive letter with ":\" or the first mount path (ends with a separator); empty without one
    QString volumeGuidPath;  // the name the volume walk gives; empty for entries found only through their root
    QString label;
    QString fileSystem;      // "-" for a root-only entry whose file system could not be read
    QString driveTypeText;   // "Removable", "Fixed", "CD-ROM", "RAMDisk" or "Unknown"
    QString partitionStyle;  // "MBR", "GPT", "Unknown"; empty when the partition was not looked up
    QString diskKind;        // "Basic", or "-" without a root
    QString alignmentText;   // alignment text; "N/A" no partition matched; "-" disk not opened; empty not looked up
    QString bootIndicator;   // "Yes"/"No" on MBR, "-" otherwise; empty when not looked up
    quint64 totalBytes = 0;
    quint64 freeBytes = 0;   // available to the calling user
    quint64 partitionOffset = 0;
    quint64 partitionLength = 0;
    qint32 diskNumber = -1;
    bool valid = false;
};

Q_DECLARE_METATYPE(VolumeInfo)

// Display texts (fixed English).
QString driveTypeName(int driveTypeCode);
// A root as people read a mount point: without the trailing "/" the volume walk
// gives it ("/home/" → "/home"); "/" itself and drive roots ("C:\\", "C:/") stay.
QString mountPointText(const QString& root);
QString partitionStyleText(quint32 style);
QString partitionAlignmentText(quint64 offset);
