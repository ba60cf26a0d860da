#pragma once

// Alert thresholds and the five alert enable flags handed to the alert rules.
struct AlertConfig {
    int temperatureWarningC = 60;
    int temperatureCriticalC = 70;
    int healthScoreDropWarning = 10;
    bool onTemperature = true;
    bool onPredictFailure = true;
    bool onHealthScore = true;
    bool onHealthDrop = true;
    bool onNewBadSectors = true;
};

// Channel switches of one alert kind.
struct AlertMatrixEntry {
    bool monitor = true;
    bool popup = true;
    bool tray = true;
    bool email = true;
};

// One row per alert kind; the three sector alert kinds share badSectors.
struct AlertMatrix {
    AlertMatrixEntry temperature;
    AlertMatrixEntry predictFailure;
    AlertMatrixEntry healthScore;
    AlertMatrixEntry healthDrop;
    AlertMatrixEntry badSectors;
    AlertMatrixEntry driveConnected;
    AlertMatrixEntry driveDisconnected;
    AlertMatrixEntry windowsDiskEvent;
};

// The five enable flags mirror the monitor switch of the first five matrix rows.
// Matrix -> flags: sets onTemperature .. onNewBadSectors; nothing else changes.
void copyAlertMatrixToFlags(const AlertMatrix& matrix, AlertConfig& config);
// Flags -> matrix: sets the monitor switch of those five rows; nothing else changes.
void copyAlertFlagsToMatrix(const AlertConfig& config, AlertMatrix& matrix);
