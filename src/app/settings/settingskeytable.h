#pragma once

#include "app/settings/appsettings.h"

#include <array>
#include <variant>
#include <vector>

// The one description of the settings keys: every keyed scalar field of
// AppSettings with its key and load/save rule. Load and save, the configuration
// export and the tests all walk this table instead of listing keys by hand.
namespace settingskeys {

enum class Rule {
    Plain,
    ClampOnLoad,         // min..max on load
    ClampOnLoadAndSave,  // min..max on load and before writing
    NonNegativeOnLoad,   // a negative value becomes 0 on load
    Language,            // anything but exactly "zh_CN" loads as "en"
    Paths,               // string list joined with ";" (always written)
    Time,                // ISO 8601 text; an invalid time removes the key
    Secret,              // protected form, always written
    SecretRemovedWhenEmpty,
    HostList,            // lines joined with LF, protected; an empty list removes the key
    WebhookText,         // trimmed; removed with the URL when the URL is blank
    WebhookSecret,       // protected, untrimmed; removed when the URL is blank
    RemovedWhenBlank,    // written untrimmed unless blank after trimming
};

using BoolField = bool& (*)(AppSettings&);
using IntField = int& (*)(AppSettings&);
using StringField = QString& (*)(AppSettings&);
using ListField = QStringList& (*)(AppSettings&);
using TimeField = QDateTime& (*)(AppSettings&);
using Field = std::variant<BoolField, IntField, StringField, ListField, TimeField>;

struct KeyEntry {
    const char* key;
    Field field;
    Rule rule = Rule::Plain;
    int min = 0;
    int max = 0;
};

// The keyed scalar fields (everything except the 32 alert-matrix keys).
const std::vector<KeyEntry>& keyTable();

struct MatrixRow {
    const char* prefix;
    AlertMatrixEntry AlertMatrix::*row;
};
// The eight alert-matrix rows in their order.
const std::array<MatrixRow, 8>& matrixRows();
// The four column suffixes of a matrix row.
const std::array<const char*, 4>& matrixColumns();

// Every key of the configuration record (153): the table and the matrix keys.
QStringList allSettingsKeys();

bool isSecretRule(Rule rule);

// Builds one visitor for std::visit over a Field from a lambda per alternative.
template <class... Handlers>
struct Overload : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overload(Handlers...) -> Overload<Handlers...>;


} // namespace settingskeys
