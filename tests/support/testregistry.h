#pragma once

#include <QObject>
#include <QtTest>
#include <functional>
#include <vector>

// Lets one test executable per area hold several QtTest classes:
// each test .cpp ends with KESTROVA_TEST_CLASS(MyTest) and links support/testmain.cpp.
namespace testsupport {

using TestFactory = std::function<QObject*()>;

inline std::vector<std::pair<const char*, TestFactory>>& registry()
{
    static std::vector<std::pair<const char*, TestFactory>> tests;
    return tests;
}

struct Registrar {
    Registrar(const char* name, TestFactory factory) { registry().emplace_back(name, std::move(factory)); }
};

} // namespace testsupport

#define KESTROVA_TEST_CLASS(Class) \
    static const testsupport::Registrar registrar_##Class(#Class, [] { return static_cast<QObject*>(new Class); });
