#pragma once

#include "disk/diskinfo.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class HistoryDatabase;

// The screens program renders every registered screen offscreen, in light and dark
// and in English and Simplified Chinese, into <out>/<light|dark>-<en|zh_CN>/<name>.png.
// Each area keeps its screens in its own file here (viewscreens.cpp,
// mainwindowscreens.cpp, settingsscreens.cpp ...) and registers them with
// KESTROVA_SCREEN; nothing else needs editing.
namespace screens {

// What every screen may show: the simulated drives as one scan found them and a
// history database holding a few weeks of generated samples, alerts and benchmarks
// for each of them (the process-wide HistoryDatabase::instance() is that database).
struct ScreenContext {
    QList<DiskInfo> disks;
    HistoryDatabase* history = nullptr;
    bool dark = false;
    QString language; // "en" or "zh_CN"

    // The disk of that drive number (the first disk when there is none).
    const DiskInfo& disk(int driveNumber) const;
};

// Builds the widget to render. It is shown as a top-level window at its own size,
// or at `size` when that is valid; the screens program deletes it afterwards.
using ScreenBuilder = std::function<std::unique_ptr<QWidget>(const ScreenContext&)>;

struct Screen {
    QString name; // the PNG file name, without ".png"
    QSize size;
    ScreenBuilder build;
};

std::vector<Screen>& registry();

struct Registrar {
    Registrar(const char* name, QSize size, ScreenBuilder build);
};

// A plain window holding the widget with a small margin: for widgets that live
// inside a tab or panel of a bigger window.
std::unique_ptr<QWidget> framed(QWidget* content);

} // namespace screens

#define KESTROVA_SCREEN_CONCAT2(a, b) a##b
#define KESTROVA_SCREEN_CONCAT(a, b) KESTROVA_SCREEN_CONCAT2(a, b)
// KESTROVA_SCREEN("views-status-window", QSize(), [](const screens::ScreenContext& c) { ... });
#define KESTROVA_SCREEN(name, size, ...) \
    static const screens::Registrar KESTROVA_SCREEN_CONCAT(screenRegistrar_, __LINE__)(name, size, __VA_ARGS__);
