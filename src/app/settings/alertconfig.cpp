/*
 * Copies the monitor switches between the alert matrix and the flat enable flags, one function for
 * each direction; both must pair the same fields, or a switch would change its meaning on the way
 * back.
 */
#include "app/settings/alertconfig.h"

void copyAlertMatrixToFlags(const AlertMatrix& matrix, AlertConfig& config)
{
    config.onTemperature = matrix.temperature.monitor;
    config.onPredictFailure = matrix.predictFailure.monitor;
    config.onHealthScore = matrix.healthScore.monitor;
    config.onHealthDrop = matrix.healthDrop.monitor;
    config.onNewBadSectors = matrix.badSectors.monitor;
}

void copyAlertFlagsToMatrix(const AlertConfig& config, AlertMatrix& matrix)
{
    matrix.temperature.monitor = config.onTemperature;
    matrix.predictFailure.monitor = config.onPredictFailure;
    matrix.healthScore.monitor = config.onHealthScore;
    matrix.healthDrop.monitor = config.onHealthDrop;
    matrix.badSectors.monitor = config.onNewBadSectors;
}
