// The Self-Test tab: a short, extended or abort job on the selected disk (or on an
// entry of the self-test queue), the status read, and Abort of a followed test.
#include "mainwindow/kestrova.h"

#include "app/shell/admincheck.h"
#include "disk/localizedstrings.h"
#include "disk/selftest/smartselftestworker.h"
#include "services/jobs/jobcontrols.h"
#include "services/jobs/selftestqueue.h"
#include "views/prompter.h"

void Kestrova::onShortSelfTest()
{
    startSelfTest(SmartSelfTestShort, nullptr, false);
}

// Asked even while a self-test runs; the start then refuses silently.
void Kestrova::onExtendedSelfTest()
{
    if (prompts::question(this, tr("Extended Self-Test"),
                          tr("Extended self-tests can take several hours and may reduce disk performance while "
                             "running. Continue?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes)
        startSelfTest(SmartSelfTestExtended, nullptr, false);
}

// Without a followed test this is the abort job on the selected disk; while the
// program follows a test it stops that test on its own disk.
void Kestrova::onAbortSelfTest()
{
    if (selfTestRunning && selfTestMode != SmartSelfTestAbort) {
        abortFollowedSelfTest();
        return;
    }
    startSelfTest(SmartSelfTestAbort, nullptr, false);
}

// The abort command goes to the disk under test at once; the job then stops
// following it at its next poll and ends through its finish slot.
void Kestrova::abortFollowedSelfTest()
{
    if (selfTestAbortSent)
        return;
    QString error;
    if (!SmartSelfTest::startTest(selfTestDisk, SmartSelfTestAbort, &error)) {
        prompts::warning(this, tr("SMART Self-Test"), error);
        return;
    }
    selfTestAbortSent = true;
    selfTestJob.requestCancel();
    ui.btnAbortSelfTest->setEnabled(false);
    ui.selfTestStatus->setText(tr("Aborting self-test..."));
}

void Kestrova::startSelfTest(SmartSelfTestMode mode, const DiskInfo* disk, bool fromQueue)
{
    if (selfTestRunning || selfTestJob.isActive())
        return;
    DiskInfo target;
    if (disk) {
        target = *disk;
    } else if (const std::optional<DiskInfo> selected = selectedDisk()) {
        target = *selected;
    } else {
        prompts::information(this, tr("SMART Self-Test"), tr("Select a disk first."));
        return;
    }
    if (!adminElevated) {
        if (!fromQueue)
            prompts::warning(this, tr("SMART Self-Test"), AdminCheck::requirementMessage());
        return;
    }
    if (!isSelfTestCapable(target)) {
        if (fromQueue) {
            ++selfTestQueueCompleted;
            advanceSelfTestQueue();
        } else {
            prompts::warning(this, tr("SMART Self-Test"), tr("SMART is not supported on the selected drive."));
        }
        return;
    }

    ui.selfTestTab->build(); // a test from the menu, the agent or the schedule reports on its page
    selfTestRunning = true;
    statusChanged();
    selfTestDisk = target;
    selfTestMode = mode;
    selfTestAbortSent = false;
    applySelfTestControls();
    ui.selfTestProgress->setValue(0);
    ui.selfTestStatus->setText(
        tr("Starting %1 on %2...")
            .arg(SmartSelfTest::jobName(mode), target.model.isEmpty() ? LocalizedStrings::diskName(target) : target.model));

    auto* worker = new SmartSelfTestWorker;
    connect(worker, &SmartSelfTestWorker::testProgress, this, &Kestrova::onSelfTestProgress);
    connect(worker, &SmartSelfTestWorker::testFinished, this, &Kestrova::onSelfTestFinished);
    worker->setCancelFlag(selfTestJob.cancelFlag());
    selfTestJob.start(worker, [target, mode](SmartSelfTestWorker* test, const std::atomic_bool*) {
        test->startTest(target, mode);
    });
}

void Kestrova::onSelfTestFinished(const SmartSelfTestResult& result)
{
    ui.selfTestTab->build();
    const QString message = selfTestAbortSent && result.cancelled ? tr("Self-test aborted.") : result.message;
    ui.selfTestProgress->setValue(result.status.percentComplete > 0 ? result.status.percentComplete : 100);
    ui.selfTestStatus->setText(message);
    statusBar()->showMessage(message, 8000);
    selfTestRunning = false;
    selfTestAbortSent = false;
    statusChanged();
    applySelfTestControls();
    selfTestJob.finish();
    if (selfTestQueueActive) {
        ++selfTestQueueCompleted;
        advanceSelfTestQueue();
    }
    refreshStatusWindow();
}

void Kestrova::applySelfTestControls()
{
    ui.selfTestTab->build();
    const SelfTestControls controls = selfTestControls(selfTestRunning, selfTestMode);
    ui.btnShortSelfTest->setEnabled(controls.shortTest);
    ui.btnExtendedSelfTest->setEnabled(controls.extendedTest);
    ui.btnAbortSelfTest->setEnabled(controls.abort);
    ui.btnRefreshSelfTest->setEnabled(controls.refresh);
}

// A synchronous read of the drive on the GUI thread; not while a job follows a test.
void Kestrova::onRefreshSelfTestStatus()
{
    if (selfTestRunning)
        return;
    ui.selfTestTab->build();
    const std::optional<DiskInfo> disk = selectedDisk();
    if (!disk) {
        ui.selfTestProgress->setValue(0);
        ui.selfTestStatus->setText(tr("Select a disk first."));
        return;
    }
    const SelfTestStatus status = SmartSelfTest::queryStatus(*disk);
    ui.selfTestProgress->setValue(status.percentComplete);
    ui.selfTestStatus->setText(status.text);
}
