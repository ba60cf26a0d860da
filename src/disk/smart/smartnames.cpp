/*
 * Maps SMART attribute ids to English display names. buildNameTable turns a constant array into a
 * hash, and smartAttributeName keeps that hash for the life of the program and answers lookups
 * from it, with a numbered fallback for ids the array lacks.
 */
#include "disk/smart/atasmart.h"

#include <QHash>

namespace {

QHash<int, QString> buildNameTable()
{
    // Some names stand under several ids, such as Erase Fail Count under 172, 176, 178 and 182, so
    // a name does not identify a row; the id does. fillTemperatureFromAttributes searches row
    // names for the word Temperature, so putting that word into another entry makes its row a
    // temperature candidate.
    static const struct { int id; const char* name; } names[] = {
        {1, "Raw Read Error Rate"}, {2, "Throughput Performance"}, {3, "Spin-Up Time"},
        {4, "Start/Stop Count"}, {5, "Reallocated Sectors Count"}, {6, "Read Channel Margin"},
        {7, "Seek Error Rate"}, {8, "Seek Time Performance"}, {9, "Power-On Hours"},
        {10, "Spin Retry Count"}, {11, "Recalibration Retries"}, {12, "Power Cycle Count"},
        {13, "Soft Read Error Rate"}, {22, "Current Helium Level"}, {171, "Program Fail Count"},
        {172, "Erase Fail Count"}, {173, "Wear Leveling Erase Count"}, {174, "Unexpected Power Loss Count"},
        {175, "Program Fail Count"}, {176, "Erase Fail Count"}, {177, "Wear Leveling Count"},
        {178, "Erase Fail Count"}, {179, "Used Reserved Block Count"}, {180, "Unused Reserved Block Count"},
        {181, "Program Fail Count"}, {182, "Erase Fail Count"}, {183, "Runtime Bad Block Count"},
        {184, "End-to-End Error Count"}, {187, "Reported Uncorrectable Errors"}, {188, "Command Timeout"},
        {189, "High Fly Writes"}, {190, "Airflow Temperature"}, {191, "G-Sense Error Rate"},
        {192, "Power-Off Retract Count"}, {193, "Load Cycle Count"}, {194, "Temperature (Celsius)"},
        {195, "Hardware ECC Recovered"}, {196, "Reallocation Event Count"}, {197, "Current Pending Sector Count"},
        {198, "Uncorrectable Sector Count"}, {199, "UltraDMA CRC Error Count"}, {200, "Multi-Zone Error Rate"},
        {201, "Soft Read Error Rate"}, {202, "Data Address Mark Errors"}, {203, "Run Out Cancel"},
        {204, "Soft ECC Correction"}, {205, "Thermal Asperity Rate"}, {206, "Flying Height"},
        {207, "Spin High Current"}, {208, "Spin Buzz"}, {209, "Offline Seek Performance"},
        {220, "Disk Shift"}, {221, "G-Sense Shock Rate"}, {222, "Loaded Hours"},
        {223, "Load/Unload Retry Count"}, {224, "Load Friction"}, {225, "Load/Unload Cycles"},
        {226, "Load-In Time"}, {227, "Torque Amplification Count"}, {228, "Power-Off Retract Cycles"},
        {231, "SSD Life Remaining"}, {232, "Available Reserved Space"}, {233, "Media Wear Indicator"},
        {234, "Thermal Throttle Status"}, {235, "Head Flying Hours"}, {240, "Head Flying Hours / Transfer Errors"},
        {241, "Total LBAs Written"}, {242, "Total LBAs Read"}, {243, "Total LBAs Written (Expanded)"},
        {244, "Total LBAs Read (Expanded)"}, {249, "NAND Writes (1 GiB)"}, {250, "Read Error Retry Rate"},
        {251, "Total NAND Writes (1 GiB)"},
    };
    QHash<int, QString> table;
    // Inserting an id again replaces the earlier name, so a repeated id in the array would end
    // with the later entry. The names are read as Latin-1; other characters would need another
    // conversion.
    for (const auto& entry : names)
        table.insert(entry.id, QString::fromLatin1(entry.name));
    return table;
}

} // namespace

QString smartAttributeName(int id)
{
    // Built once on first use; static initialisation is thread-safe and the
    // table is only read afterwards, so concurrent scans may share it.
    static const QHash<int, QString> table = buildNameTable();
    // constFind leaves the shared table unchanged on a miss.
    const auto it = table.constFind(id);
    // An id outside the table still gets a readable, non-empty name: 170 becomes Attribute 170.
    return it != table.constEnd() ? *it : QStringLiteral("Attribute %1").arg(id);
}
