<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AdminCheck</name>
    <message>
        <source>Kestrova reads SMART and NVMe health data with raw disk commands, which Linux allows only to root or to a program with the raw-I/O capability. Without them every disk shows its identity and the health &quot;Unknown&quot;.</source>
        <translation>Kestrova 通过原始磁盘命令读取 SMART 和 NVMe 健康数据，Linux 只允许 root 或具有原始 I/O 能力（capability）的程序执行这些命令。没有这些权限时，每块磁盘只显示其身份信息，健康状况为“未知”。</translation>
    </message>
    <message>
        <source>To read SMART data without running this window as root, give the program the capabilities and your user read access to the disks, then log in again:

%1

cap_sys_admin is needed for NVMe health data only.</source>
        <translation>要在不以 root 身份运行此窗口的情况下读取 SMART 数据，请为程序授予这些能力，并让您的用户可以读取磁盘，然后重新登录：

%1

仅 NVMe 健康数据需要 cap_sys_admin。</translation>
    </message>
    <message>
        <source>Or let the Kestrova systemd service (Configuration → Integration) monitor the disks as root in the background. It keeps root&apos;s own settings and history; this window shows its status under Remote monitoring once WebStatus is enabled in those settings.</source>
        <translation>也可以让 Kestrova 的 systemd 服务（配置 → 集成）在后台以 root 身份监控磁盘。它使用 root 自己的设置和历史记录；在这些设置中启用 WebStatus 后，此窗口可在“远程监控”下显示它的状态。</translation>
    </message>
</context>
<context>
    <name>AlertLogDialog</name>
    <message>
        <source>Message Log</source>
        <translation>消息日志</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>磁盘</translation>
    </message>
    <message>
        <source>Severity</source>
        <translation>严重性</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>Double-click a row to mark the message as acknowledged.</source>
        <translation>双击某一行可将该消息标记为已确认。</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Copy All</source>
        <translation>全部复制</translation>
    </message>
    <message>
        <source>Acknowledge All</source>
        <translation>全部确认</translation>
    </message>
    <message>
        <source>Save to File...</source>
        <translation>保存到文件...</translation>
    </message>
    <message>
        <source>Clear Log</source>
        <translation>清空日志</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>Save Message Log</source>
        <translation>保存消息日志</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*.*)</source>
        <translation>文本文件 (*.txt);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Unable to write file.</source>
        <translation>无法写入文件。</translation>
    </message>
    <message>
        <source>Clear Message Log</source>
        <translation>清空消息日志</translation>
    </message>
    <message>
        <source>Delete all stored alert messages? This cannot be undone.</source>
        <translation>删除所有已保存的警报消息？此操作无法撤销。</translation>
    </message>
</context>
<context>
    <name>AlertManager</name>
    <message>
        <source>%1: Critical temperature %2 C.</source>
        <translation>%1：温度达到危险值 %2 C。</translation>
    </message>
    <message>
        <source>%1: High temperature %2 C.</source>
        <translation>%1：温度过高 %2 C。</translation>
    </message>
    <message>
        <source>%1: Health score is critical (%2).</source>
        <translation>%1：健康评分处于危险水平（%2）。</translation>
    </message>
    <message>
        <source>%1: Health score warning (%2).</source>
        <translation>%1：健康评分警告（%2）。</translation>
    </message>
    <message>
        <source>%1: Health score dropped by %2 points (%3 -&gt; %4).</source>
        <translation>%1：健康评分下降了 %2 分（%3 -&gt; %4）。</translation>
    </message>
    <message>
        <source>%1: Reallocated sectors increased (%2 -&gt; %3).</source>
        <translation>%1：重新分配扇区增加（%2 -&gt; %3）。</translation>
    </message>
    <message>
        <source>%1: Pending sectors increased (%2 -&gt; %3).</source>
        <translation>%1：待映射扇区增加（%2 -&gt; %3）。</translation>
    </message>
    <message>
        <source>%1: Uncorrectable sectors increased (%2 -&gt; %3).</source>
        <translation>%1：无法校正的扇区增加（%2 -&gt; %3）。</translation>
    </message>
    <message>
        <source>%1: the drive&apos;s own SMART status predicts imminent failure.</source>
        <translation>%1：硬盘自身的 SMART 状态预测即将发生故障。</translation>
    </message>
</context>
<context>
    <name>Autostart</name>
    <message>
        <source>Cannot update the login autostart entry %1.</source>
        <translation>无法更新登录自启动项 %1。</translation>
    </message>
    <message>
        <source>No autostart entry at %1.
</source>
        <translation>%1 处没有自启动项。
</translation>
    </message>
    <message>
        <source>An autostart entry already exists at %1.
</source>
        <translation>%1 处已有自启动项。
</translation>
    </message>
    <message>
        <source>Cannot write the autostart entry: %1
</source>
        <translation>无法写入自启动项：%1
</translation>
    </message>
    <message>
        <source>Autostart entry written: %1
</source>
        <translation>已写入自启动项：%1
</translation>
    </message>
    <message>
        <source>Autostart entry removed: %1
</source>
        <translation>已删除自启动项：%1
</translation>
    </message>
    <message>
        <source>Cannot remove the autostart entry: %1
</source>
        <translation>无法删除自启动项：%1
</translation>
    </message>
    <message>
        <source>Cannot read %1: %2
</source>
        <translation>无法读取 %1：%2
</translation>
    </message>
</context>
<context>
    <name>BackupJobs</name>
    <message>
        <source>Custom archive command did not finish within %1 minutes.</source>
        <translation>自定义压缩命令未在 %1 分钟内完成。</translation>
    </message>
    <message>
        <source>Custom archive command failed (exit %1).</source>
        <translation>自定义压缩命令失败（退出码 %1）。</translation>
    </message>
    <message>
        <source>Archive command failed (exit %1).</source>
        <translation>压缩命令失败（退出码 %1）。</translation>
    </message>
    <message>
        <source>Backup ZIP (%1 MB) exceeds e-mail limit (%2 MB).</source>
        <translation>备份 ZIP（%1 MB）超过邮件大小上限（%2 MB）。</translation>
    </message>
    <message>
        <source>Backup ZIP is incomplete or damaged; it was not sent.</source>
        <translation>备份 ZIP 不完整或已损坏，未发送。</translation>
    </message>
    <message>
        <source>Copy failed: %1 -&gt; %2</source>
        <translation>复制失败：%1 -&gt; %2</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失败：%1</translation>
    </message>
    <message>
        <source>FTP backup is disabled.</source>
        <translation>FTP 备份已禁用。</translation>
    </message>
    <message>
        <source>FTP connect to %1 failed.</source>
        <translation>连接 FTP 服务器 %1 失败。</translation>
    </message>
    <message>
        <source>No files uploaded to FTP.</source>
        <translation>没有文件上传到 FTP。</translation>
    </message>
    <message>
        <source>FTP upload incomplete: %1 of %2 file(s) not stored.</source>
        <translation>FTP 上传不完整：%2 个文件中有 %1 个未能保存。</translation>
    </message>
    <message>
        <source>No backup paths configured.</source>
        <translation>未配置备份路径。</translation>
    </message>
    <message>
        <source>Skipped (backup destination): %1</source>
        <translation>已跳过（备份目标文件夹）：%1</translation>
    </message>
    <message>
        <source>No paths copied.</source>
        <translation>没有复制任何路径。</translation>
    </message>
    <message>
        <source>Panic backup is disabled or has no paths.</source>
        <translation>紧急备份已禁用或未配置路径。</translation>
    </message>
    <message>
        <source>Cannot create the backup folder %1.</source>
        <translation>无法创建备份文件夹 %1。</translation>
    </message>
</context>
<context>
    <name>DiskPerfSampler</name>
    <message>
        <source>%1: no statistics for disk %2 (found: %3)</source>
        <translation>%1：没有磁盘 %2 的统计数据（找到：%3）</translation>
    </message>
    <message>
        <source>%1 could not be read (%2).</source>
        <translation>无法读取 %1（%2）。</translation>
    </message>
    <message>
        <source>%1: no statistics for %2 (%3).</source>
        <translation>%1：没有 %2 的统计数据（%3）。</translation>
    </message>
    <message>
        <source>%1 could not be read.</source>
        <translation>无法读取 %1。</translation>
    </message>
    <message>
        <source>%1 is not open.</source>
        <translation>%1 未打开。</translation>
    </message>
    <message>
        <source>%1: no statistics for %2.</source>
        <translation>%1：没有 %2 的统计数据。</translation>
    </message>
</context>
<context>
    <name>DiskPerformanceTabWidget</name>
    <message>
        <source>读数据合计:</source>
        <translation>读数据合计:</translation>
    </message>
    <message>
        <source>写数据合计:</source>
        <translation>写数据合计:</translation>
    </message>
    <message>
        <source>当前传输速度:</source>
        <translation>当前传输速度:</translation>
    </message>
    <message>
        <source>平均传输速度:</source>
        <translation>平均传输速度:</translation>
    </message>
    <message>
        <source>最大传输速度:</source>
        <translation>最大传输速度:</translation>
    </message>
    <message>
        <source>当前磁盘活动性:</source>
        <translation>当前磁盘活动性:</translation>
    </message>
    <message>
        <source>平均磁盘活动性:</source>
        <translation>平均磁盘活动性:</translation>
    </message>
    <message>
        <source>选择磁盘，打开「磁盘性能」，等待大约 1 秒开始实时采样。</source>
        <translation>选择磁盘，打开「磁盘性能」，等待大约 1 秒开始实时采样。</translation>
    </message>
    <message>
        <source>磁盘活动性 (%)</source>
        <translation>磁盘活动性 (%)</translation>
    </message>
    <message>
        <source>传输速度 (MB/s)</source>
        <translation>传输速度 (MB/s)</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Select a disk, open Disk Performance, and wait about 1 second for live data.</source>
        <translation>选择磁盘，打开「磁盘性能」，等待大约 1 秒即可看到实时数据。</translation>
    </message>
    <message>
        <source>(none mounted)</source>
        <translation>（未挂载）</translation>
    </message>
    <message>
        <source>%1 (%2). Volumes on this disk: %3. Source: %4, instance: %5.</source>
        <translation>%1（%2）。此磁盘上的卷：%3。来源：%4，实例：%5。</translation>
    </message>
    <message>
        <source>

Note: the root file system (/) is on %1, not on %2. Files copied to it only show up here when you select %1. %2 holds no mounted file system.</source>
        <translation>

注意：根文件系统 (/) 位于 %1，而不是 %2。复制到根文件系统的文件只有在此处选择 %1 时才会显示。%2 上没有已挂载的文件系统。</translation>
    </message>
    <message>
        <source>

Note: the root file system (/) is on %1, not on %2. Files copied to it only show up here when you select %1. %2 covers %3 only.</source>
        <translation>

注意：根文件系统 (/) 位于 %1，而不是 %2。复制到根文件系统的文件只有在此处选择 %1 时才会显示。%2 仅包含 %3。</translation>
    </message>
</context>
<context>
    <name>DiskSecureErase</name>
    <message>
        <source>Device path is unknown.</source>
        <translation>设备路径未知。</translation>
    </message>
    <message>
        <source>Eligible for ATA SECURITY ERASE PREPARE + ERASE UNIT (enhanced).</source>
        <translation>可执行 ATA SECURITY ERASE PREPARE + ERASE UNIT（增强）。</translation>
    </message>
    <message>
        <source>USB bridges often block ATA SECURITY ERASE.</source>
        <translation>USB 桥接器通常会阻止 ATA SECURITY ERASE。</translation>
    </message>
    <message>
        <source>Only direct SATA/ATA drives are supported for hardware secure erase.</source>
        <translation>硬件安全擦除仅支持直连的 SATA/ATA 驱动器。</translation>
    </message>
    <message>
        <source>ATA security command 0x%1 needs its 512-byte data block.</source>
        <translation>ATA 安全命令 0x%1 需要 512 字节的数据块。</translation>
    </message>
    <message>
        <source>The drive refused ATA security command 0x%1 (status 0x%2, error 0x%3).</source>
        <translation>驱动器拒绝了 ATA 安全命令 0x%1（状态 0x%2，错误 0x%3）。</translation>
    </message>
    <message>
        <source>Could not read the drive&apos;s security state (IDENTIFY DEVICE failed).</source>
        <translation>无法读取驱动器的安全状态（IDENTIFY DEVICE 失败）。</translation>
    </message>
    <message>
        <source>The drive does not support the ATA security feature set.</source>
        <translation>该驱动器不支持 ATA 安全功能集。</translation>
    </message>
    <message>
        <source>The drive&apos;s security is frozen (usually by the BIOS at start-up). Suspend and resume the computer or reconnect the drive, then try again.</source>
        <translation>驱动器的安全功能已被冻结（通常由 BIOS 在启动时冻结）。请让计算机睡眠后唤醒，或重新连接驱动器，然后重试。</translation>
    </message>
    <message>
        <source>The drive is locked by a security password; unlock it before erasing.</source>
        <translation>驱动器已被安全密码锁定；请先解锁再擦除。</translation>
    </message>
    <message>
        <source>The drive&apos;s password attempt counter has expired; power-cycle the drive and try again.</source>
        <translation>驱动器的密码尝试次数已用尽；请给驱动器重新上电后重试。</translation>
    </message>
    <message>
        <source>The drive does not offer the enhanced security erase.</source>
        <translation>该驱动器不提供增强型安全擦除。</translation>
    </message>
    <message>
        <source>The temporary erase password must be 1 to 32 bytes long.</source>
        <translation>临时擦除密码长度必须为 1 到 32 字节。</translation>
    </message>
    <message>
        <source>The drive still has the temporary security password set; remove it with that password before the next power cycle locks the drive.</source>
        <translation>驱动器仍设有临时安全密码；请在下次断电重启锁定驱动器之前，用该密码将其移除。</translation>
    </message>
    <message>
        <source>%1 is no longer the disk you confirmed (its serial number differs). Nothing was changed; rescan the disks and try again.</source>
        <translation>%1 已不是您确认的磁盘（序列号不同）。未做任何更改；请重新扫描磁盘后再试。</translation>
    </message>
    <message>
        <source>Refusing to erase a disk that holds the running system or a mounted volume.</source>
        <translation>拒绝擦除承载正在运行的系统或已挂载卷的磁盘。</translation>
    </message>
    <message>
        <source>Could not open %1 for write access (run as root).</source>
        <translation>无法以写入方式打开 %1（请以 root 身份运行）。</translation>
    </message>
    <message>
        <source>ATA security command 0x%1 failed (errno %2).</source>
        <translation>ATA 安全命令 0x%1 失败（errno %2）。</translation>
    </message>
    <message>
        <source>Secure erase covers ATA drives only: NVMe sanitize is not offered (use the vendor tool or nvme-cli&apos;s sanitize command).</source>
        <translation>安全擦除仅支持 ATA 硬盘：不提供 NVMe 净化（请使用厂商工具或 nvme-cli 的 sanitize 命令）。</translation>
    </message>
</context>
<context>
    <name>DiskTempThresholdDialog</name>
    <message>
        <source>Custom Temperature Thresholds</source>
        <translation>自定义温度阈值</translation>
    </message>
    <message>
        <source>Unknown drive</source>
        <translation>未知磁盘</translation>
    </message>
    <message>
        <source>Yellow temperature limit:</source>
        <translation>黄色温度界限：</translation>
    </message>
    <message>
        <source>Red temperature limit:</source>
        <translation>红色温度界限：</translation>
    </message>
    <message>
        <source>Disable custom thresholds for the selected hard disk</source>
        <translation>为所选硬盘禁用自定义阈值</translation>
    </message>
    <message>
        <source>When custom thresholds are enabled, temperature warnings and the temperature page use these limits instead of the global tray/alert values.</source>
        <translation>启用自定义阈值后，温度警告和温度页面将使用这些界限，而不是全局的托盘/警报值。</translation>
    </message>
</context>
<context>
    <name>EmailTemplateBuilder</name>
    <message>
        <source>Critical</source>
        <translation>危险</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Disk health monitoring alert</source>
        <translation>硬盘健康监控警报</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>硬盘</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Disk health alert detected</source>
        <translation>检测到硬盘健康警报</translation>
    </message>
    <message>
        <source>Sent automatically by Kestrova background monitor.</source>
        <translation>由 Kestrova 后台监控自动发送。</translation>
    </message>
    <message>
        <source>Kestrova Alert</source>
        <translation>Kestrova 警报</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Email delivery configured successfully</source>
        <translation>电子邮件发送配置成功</translation>
    </message>
    <message>
        <source>This is a test message from Kestrova email alerts.</source>
        <translation>这是一封来自 Kestrova 邮件警报的测试邮件。</translation>
    </message>
    <message>
        <source>Test email</source>
        <translation>测试邮件</translation>
    </message>
    <message>
        <source>You can safely ignore this message.</source>
        <translation>您可以放心忽略此邮件。</translation>
    </message>
    <message>
        <source>Kestrova Test Email</source>
        <translation>Kestrova 测试邮件</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>健康度</translation>
    </message>
    <message>
        <source>Temp</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>等级</translation>
    </message>
    <message>
        <source>No drives matched the report criteria.</source>
        <translation>没有符合报告条件的硬盘。</translation>
    </message>
    <message>
        <source>Last scan</source>
        <translation>上次扫描</translation>
    </message>
    <message>
        <source>Drives in report</source>
        <translation>报告中的硬盘</translation>
    </message>
    <message>
        <source>Scheduled disk status report</source>
        <translation>定时硬盘状态报告</translation>
    </message>
    <message>
        <source>Sent automatically after background disk detection.</source>
        <translation>在后台硬盘检测后自动发送。</translation>
    </message>
    <message>
        <source>Kestrova Status Report</source>
        <translation>Kestrova 状态报告</translation>
    </message>
</context>
<context>
    <name>HealthScorer</name>
    <message>
        <source>Reallocated sectors: %1</source>
        <translation>重新分配扇区：%1</translation>
    </message>
    <message>
        <source>Pending sectors: %1</source>
        <translation>待映射扇区：%1</translation>
    </message>
    <message>
        <source>Uncorrectable sectors: %1</source>
        <translation>无法校正的扇区：%1</translation>
    </message>
    <message>
        <source>SSD life remaining: %1%</source>
        <translation>SSD 剩余寿命：%1%</translation>
    </message>
    <message>
        <source>Health capped by SSD wear level (SMART): %1%</source>
        <translation>健康度受 SSD 磨损程度限制（SMART）：%1%</translation>
    </message>
    <message>
        <source>NVMe critical warning flags: 0x%1</source>
        <translation>NVMe 严重警告标志：0x%1</translation>
    </message>
    <message>
        <source>NVMe wear level high: %1% used</source>
        <translation>NVMe 磨损程度较高：已使用 %1%</translation>
    </message>
    <message>
        <source>Media &amp; data integrity errors: %1</source>
        <translation>介质与数据完整性错误：%1</translation>
    </message>
    <message>
        <source>Unsafe shutdowns: %1</source>
        <translation>不安全关机次数：%1</translation>
    </message>
    <message>
        <source>High controller busy time</source>
        <translation>控制器繁忙时间过长</translation>
    </message>
    <message>
        <source>Temperature at/above drive threshold (%1 C, threshold %2 C)</source>
        <translation>温度达到或超过硬盘阈值（%1 C，阈值 %2 C）</translation>
    </message>
    <message>
        <source>High temperature: %1 C</source>
        <translation>温度过高：%1 C</translation>
    </message>
    <message>
        <source>Elevated temperature: %1 C</source>
        <translation>温度偏高：%1 C</translation>
    </message>
    <message>
        <source>No critical SMART indicators detected.</source>
        <translation>未检测到严重的 SMART 指标。</translation>
    </message>
    <message>
        <source>No health data could be read: Kestrova needs to run as root to read SMART data.</source>
        <translation>无法读取健康数据：Kestrova 需要以 root 身份运行才能读取 SMART 数据。</translation>
    </message>
    <message>
        <source>No health data could be read from this disk (no SMART data, NVMe health log or failure prediction).</source>
        <translation>无法读取此磁盘的健康数据（没有 SMART 数据、NVMe 健康日志或故障预测）。</translation>
    </message>
    <message>
        <source>The drive&apos;s SMART status predicts imminent failure</source>
        <translation>硬盘的 SMART 状态预测即将发生故障</translation>
    </message>
</context>
<context>
    <name>HttpClient</name>
    <message>
        <source>Operation timed out</source>
        <translation>操作超时</translation>
    </message>
    <message>
        <source>Protocol &quot;%1&quot; is unknown</source>
        <translation>未知的协议“%1”</translation>
    </message>
    <message>
        <source>Host %1 not found</source>
        <translation>找不到主机 %1</translation>
    </message>
    <message>
        <source>Response too large</source>
        <translation>响应过大</translation>
    </message>
    <message>
        <source>Response header too large</source>
        <translation>响应头过大</translation>
    </message>
    <message>
        <source>Invalid HTTP response</source>
        <translation>无效的 HTTP 响应</translation>
    </message>
    <message>
        <source>Host requires authentication</source>
        <translation>主机要求身份验证</translation>
    </message>
    <message>
        <source>Error transferring %1 - server replied: %2</source>
        <translation>传输 %1 时出错 - 服务器回复：%2</translation>
    </message>
    <message>
        <source>Too many redirects</source>
        <translation>重定向次数过多</translation>
    </message>
    <message>
        <source>Insecure redirect</source>
        <translation>不安全的重定向</translation>
    </message>
</context>
<context>
    <name>Kestrova</name>
    <message>
        <source>N/A</source>
        <translation>不适用</translation>
    </message>
    <message>
        <source>Rotational (RPM unknown)</source>
        <translation>旋转式（转速未知）</translation>
    </message>
    <message>
        <source>N/A (SSD)</source>
        <translation>不适用（SSD）</translation>
    </message>
    <message>
        <source>Excellent</source>
        <translation>优秀</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>良好</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>危险</translation>
    </message>
    <message>
        <source>%1 B logical / %2 B physical</source>
        <translation>逻辑 %1 B / 物理 %2 B</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 小时</translation>
    </message>
    <message>
        <source>%1 C</source>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>NVMe drive (health log unavailable)</source>
        <translation>NVMe 硬盘（无法读取健康日志）</translation>
    </message>
    <message>
        <source>NVMe health log parsed</source>
        <translation>已解析 NVMe 健康日志</translation>
    </message>
    <message>
        <source>SMART supported and enabled</source>
        <translation>支持并已启用 SMART</translation>
    </message>
    <message>
        <source>SMART supported but disabled</source>
        <translation>支持 SMART 但未启用</translation>
    </message>
    <message>
        <source>SMART not supported or unavailable</source>
        <translation>不支持 SMART 或无法读取</translation>
    </message>
    <message>
        <source>SMART status: %1</source>
        <translation>SMART 状态：%1</translation>
    </message>
    <message>
        <source>Temperature: %1 °C</source>
        <translation>温度：%1 °C</translation>
    </message>
    <message>
        <source>Temperature: N/A</source>
        <translation>温度：不适用</translation>
    </message>
    <message>
        <source>%1 days %2 hours</source>
        <translation>%1 天 %2 小时</translation>
    </message>
    <message>
        <source>Last updated: -</source>
        <translation>最后更新：-</translation>
    </message>
    <message>
        <source>Last updated: %1</source>
        <translation>最后更新：%1</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>字节</source>
        <translation>字节</translation>
    </message>
    <message>
        <source>SATA 版本</source>
        <translation>SATA 版本</translation>
    </message>
    <message>
        <source>卷</source>
        <translation>卷</translation>
    </message>
    <message>
        <source>未检测到</source>
        <translation>未检测到</translation>
    </message>
    <message>
        <source>硬盘摘要</source>
        <translation>硬盘摘要</translation>
    </message>
    <message>
        <source>磁盘号</source>
        <translation>磁盘号</translation>
    </message>
    <message>
        <source>型号</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>序列号</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>固件</source>
        <translation>固件</translation>
    </message>
    <message>
        <source>接口</source>
        <translation>接口</translation>
    </message>
    <message>
        <source>总容量</source>
        <translation>总容量</translation>
    </message>
    <message>
        <source>控制器 / 链路</source>
        <translation>控制器 / 链路</translation>
    </message>
    <message>
        <source>ATA 信息</source>
        <translation>ATA 信息</translation>
    </message>
    <message>
        <source>介质类型</source>
        <translation>介质类型</translation>
    </message>
    <message>
        <source>设备路径</source>
        <translation>设备路径</translation>
    </message>
    <message>
        <source>逻辑扇区大小</source>
        <translation>逻辑扇区大小</translation>
    </message>
    <message>
        <source>物理扇区大小</source>
        <translation>物理扇区大小</translation>
    </message>
    <message>
        <source>SMART 支持</source>
        <translation>SMART 支持</translation>
    </message>
    <message>
        <source>SMART 已启用</source>
        <translation>SMART 已启用</translation>
    </message>
    <message>
        <source>Sanitize 允许 ACS-3 命令</source>
        <translation>Sanitize 允许 ACS-3 命令</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>SATA 功能</source>
        <translation>SATA 功能</translation>
    </message>
    <message>
        <source>NCQ 原生命令队列</source>
        <translation>NCQ 原生命令队列</translation>
    </message>
    <message>
        <source>TRIM / SSD 修剪</source>
        <translation>TRIM / SSD 修剪</translation>
    </message>
    <message>
        <source>Hot-Plug 热插拔</source>
        <translation>Hot-Plug 热插拔</translation>
    </message>
    <message>
        <source>DMA 直接内存访问</source>
        <translation>DMA 直接内存访问</translation>
    </message>
    <message>
        <source>DIPM 设备级电源管理</source>
        <translation>DIPM 设备级电源管理</translation>
    </message>
    <message>
        <source>HIPM 主机级电源管理</source>
        <translation>HIPM 主机级电源管理</translation>
    </message>
    <message>
        <source>Staggered Spin-Up</source>
        <translation>Staggered Spin-Up 交错启动</translation>
    </message>
    <message>
        <source>声音管理配置</source>
        <translation>声音管理配置</translation>
    </message>
    <message>
        <source>支持声音管理</source>
        <translation>支持声音管理</translation>
    </message>
    <message>
        <source>当前级别</source>
        <translation>当前级别</translation>
    </message>
    <message>
        <source>磁盘信息</source>
        <translation>磁盘信息</translation>
    </message>
    <message>
        <source>家族 / 系列</source>
        <translation>家族 / 系列</translation>
    </message>
    <message>
        <source>外形规格</source>
        <translation>外形规格</translation>
    </message>
    <message>
        <source>M.2 / 2.5 英寸</source>
        <translation>M.2 / 2.5 英寸</translation>
    </message>
    <message>
        <source>旋转速度</source>
        <translation>旋转速度</translation>
    </message>
    <message>
        <source>缓存大小</source>
        <translation>缓存大小</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>%1 °C</source>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>监控</translation>
    </message>
    <message>
        <source>Health %1, temperature %2, reallocated sectors %3</source>
        <translation>健康度 %1，温度 %2，重新分配扇区 %3</translation>
    </message>
    <message>
        <source>Disk %1</source>
        <translation>磁盘 %1</translation>
    </message>
    <message>
        <source>Disk ?</source>
        <translation>磁盘 ?</translation>
    </message>
    <message>
        <source>N/A · %1</source>
        <translation>不适用 · %1</translation>
    </message>
    <message>
        <source>Kestrova - Disk Health Monitor</source>
        <translation>Kestrova - 硬盘健康监控</translation>
    </message>
    <message>
        <source>Background monitor mode</source>
        <translation>后台监控模式</translation>
    </message>
    <message>
        <source>Local ops: unattended not ready</source>
        <translation>本机：无人值守未就绪</translation>
    </message>
    <message>
        <source>Local ops: unattended ready · background scan on</source>
        <translation>本机：无人值守已就绪 · 后台扫描已开启</translation>
    </message>
    <message>
        <source>Local ops: background scan off</source>
        <translation>本机：后台扫描已关闭</translation>
    </message>
    <message>
        <source>%1 — %2% · %3</source>
        <translation>%1 — %2% · %3</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>… 另有 %1 个</translation>
    </message>
    <message>
        <source>No disks selected for monitoring.</source>
        <translation>未选择要监控的硬盘。</translation>
    </message>
    <message>
        <source>Remote: %1/%2 online, %3 critical disk(s)</source>
        <translation>远程：%1/%2 在线，%3 个危险硬盘</translation>
    </message>
    <message>
        <source>Remote unattended ready: %1/%2</source>
        <translation>远程无人值守就绪：%1/%2</translation>
    </message>
    <message>
        <source>Background disk scan is disabled. Enable it under Advanced Options for scheduled tasks to run.</source>
        <translation>后台硬盘扫描已关闭。请在“高级选项”中开启，定时任务才能运行。</translation>
    </message>
    <message>
        <source>Integration unattended setup is not ready. Scheduled tasks may not run when the main window is closed.</source>
        <translation>集成中的无人值守设置尚未就绪。关闭主窗口后定时任务可能不会运行。</translation>
    </message>
    <message>
        <source>Integration unattended setup is not ready and background disk scan is off. Scheduled e-mails, backups, and self-tests may not run.</source>
        <translation>集成中的无人值守设置尚未就绪，且后台硬盘扫描已关闭。计划的邮件、备份和自检可能不会运行。</translation>
    </message>
    <message>
        <source>Kestrova Alert</source>
        <translation>Kestrova 警报</translation>
    </message>
    <message>
        <source>Critical Alert</source>
        <translation>严重警报</translation>
    </message>
    <message>
        <source>A critical disk alert was detected. Proceed with the configured power action now?</source>
        <translation>检测到严重的硬盘警报。现在执行已配置的电源操作吗？</translation>
    </message>
    <message>
        <source>Power Action</source>
        <translation>电源操作</translation>
    </message>
    <message>
        <source>Kestrova Panic Backup</source>
        <translation>Kestrova 紧急备份</translation>
    </message>
    <message>
        <source>Copied to %1</source>
        <translation>已复制到 %1</translation>
    </message>
    <message>
        <source>Drive connected: %1</source>
        <translation>硬盘已连接：%1</translation>
    </message>
    <message>
        <source>Drive disconnected: %1</source>
        <translation>硬盘已断开：%1</translation>
    </message>
    <message>
        <source>Database Error</source>
        <translation>数据库错误</translation>
    </message>
    <message>
        <source>Failed to initialize SQLite database. Trend logging disabled.</source>
        <translation>无法初始化 SQLite 数据库。趋势记录已停用。</translation>
    </message>
    <message>
        <source>Background monitor active</source>
        <translation>后台监控已启用</translation>
    </message>
    <message>
        <source>Background monitor disabled</source>
        <translation>后台监控已停用</translation>
    </message>
    <message>
        <source>Disk Performance: select a physical disk in the list.</source>
        <translation>磁盘性能：请在列表中选择一个物理磁盘。</translation>
    </message>
    <message>
        <source>Theme</source>
        <translation>主题</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>浅色</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>深色</translation>
    </message>
    <message>
        <source>Status Window</source>
        <translation>状态窗口</translation>
    </message>
    <message>
        <source>Message Log</source>
        <translation>消息日志</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>警报</translation>
    </message>
    <message>
        <source>Trends</source>
        <translation>趋势</translation>
    </message>
    <message>
        <source>Self-Test</source>
        <translation>自检</translation>
    </message>
    <message>
        <source>Bad Sectors</source>
        <translation>坏扇区</translation>
    </message>
    <message>
        <source>Disk Performance</source>
        <translation>磁盘性能</translation>
    </message>
    <message>
        <source>Storage Analysis</source>
        <translation>存储分析</translation>
    </message>
    <message>
        <source>Vendor / FARM</source>
        <translation>厂商 / FARM</translation>
    </message>
    <message>
        <source>Password required. Use Show Window from the tray menu to unlock.</source>
        <translation>需要密码。请使用托盘菜单中的“显示窗口”解锁。</translation>
    </message>
    <message>
        <source>Background monitor active in the tray. Use Show Window to open the UI.</source>
        <translation>后台监控正在托盘中运行。使用“显示窗口”打开界面。</translation>
    </message>
    <message>
        <source>Running in the system tray. Double-click to restore.</source>
        <translation>正在系统托盘中运行。双击以恢复。</translation>
    </message>
    <message>
        <source>Password Required</source>
        <translation>需要密码</translation>
    </message>
    <message>
        <source>Enter the Kestrova password:</source>
        <translation>请输入 Kestrova 密码：</translation>
    </message>
    <message>
        <source>Incorrect password.</source>
        <translation>密码错误。</translation>
    </message>
    <message>
        <source>HTML email alerts, ONNX AI lifespan</source>
        <translation>HTML 邮件警报、ONNX AI 寿命预测</translation>
    </message>
    <message>
        <source>&lt;br&gt;%1&lt;br&gt;Database: %2</source>
        <translation>&lt;br&gt;%1&lt;br&gt;数据库：%2</translation>
    </message>
    <message>
        <source>About Kestrova</source>
        <translation>关于 Kestrova</translation>
    </message>
    <message>
        <source>Startup Setting</source>
        <translation>启动设置</translation>
    </message>
    <message>
        <source>Scan complete. %1 physical disk(s) scanned, %2 in list (%3 shown). Next auto-scan in %4 min.</source>
        <translation>扫描完成。已扫描 %1 个物理磁盘，列表中 %2 个（显示 %3 个）。%4 分钟后自动扫描。</translation>
    </message>
    <message>
        <source>All detected disks were hidden by Hard Disk Control (USB/RAID) settings.</source>
        <translation>检测到的所有磁盘均已被“硬盘控制”（USB/RAID）设置隐藏。</translation>
    </message>
    <message>
        <source>Scan Failed</source>
        <translation>扫描失败</translation>
    </message>
    <message>
        <source>Tolvane - Disk Health Monitor</source>
        <translation>Tolvane - 磁盘健康监控</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>显示窗口</translation>
    </message>
    <message>
        <source>Refresh Now</source>
        <translation>立即刷新</translation>
    </message>
    <message>
        <source>Configuration...</source>
        <translation>配置...</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Select a disk first.</source>
        <translation>请先选择一个磁盘。</translation>
    </message>
    <message>
        <source>Starting deep large-file scan on %1...</source>
        <translation>正在 %1 上开始深度大文件扫描...</translation>
    </message>
    <message>
        <source>Starting space analysis on %1...</source>
        <translation>正在 %1 上开始空间分析...</translation>
    </message>
    <message>
        <source>Cancelling scan...</source>
        <translation>正在取消扫描...</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Export Report</source>
        <translation>导出报告</translation>
    </message>
    <message>
        <source>Export PDF Report</source>
        <translation>导出 PDF 报告</translation>
    </message>
    <message>
        <source>Export Markdown Report</source>
        <translation>导出 Markdown 报告</translation>
    </message>
    <message>
        <source>Export Complete</source>
        <translation>导出完成</translation>
    </message>
    <message>
        <source>Report saved to:
%1</source>
        <translation>报告已保存到：
%1</translation>
    </message>
    <message>
        <source>Export Failed</source>
        <translation>导出失败</translation>
    </message>
    <message>
        <source>No disks scanned yet.</source>
        <translation>尚未扫描任何磁盘。</translation>
    </message>
    <message>
        <source>Export Batch PDF Report</source>
        <translation>导出批量 PDF 报告</translation>
    </message>
    <message>
        <source>Export Batch Markdown Report</source>
        <translation>导出批量 Markdown 报告</translation>
    </message>
    <message>
        <source>Batch report saved to:
%1</source>
        <translation>批量报告已保存到：
%1</translation>
    </message>
    <message>
        <source>Extended Self-Test</source>
        <translation>扩展自检</translation>
    </message>
    <message>
        <source>Extended self-tests can take several hours and may reduce disk performance while running. Continue?</source>
        <translation>扩展自检可能需要数小时，运行期间可能降低磁盘性能。是否继续？</translation>
    </message>
    <message>
        <source>SMART Self-Test</source>
        <translation>SMART 自检</translation>
    </message>
    <message>
        <source>Aborting self-test...</source>
        <translation>正在中止自检...</translation>
    </message>
    <message>
        <source>SMART is not supported on the selected drive.</source>
        <translation>所选驱动器不支持 SMART。</translation>
    </message>
    <message>
        <source>Starting %1 on %2...</source>
        <translation>正在 %2 上开始%1...</translation>
    </message>
    <message>
        <source>Self-test aborted.</source>
        <translation>自检已中止。</translation>
    </message>
    <message>
        <source>extended</source>
        <translation>扩展</translation>
    </message>
    <message>
        <source>short</source>
        <translation>简短</translation>
    </message>
    <message>
        <source>Scheduled self-test finished</source>
        <translation>计划自检已完成</translation>
    </message>
    <message>
        <source>Monitored-disk SMART %1 self-test queue completed.</source>
        <translation>受监控磁盘的 SMART %1自检队列已完成。</translation>
    </message>
    <message>
        <source>Monitored-disk SMART %1 self-test queue finished.</source>
        <translation>受监控磁盘的 SMART %1自检队列已结束。</translation>
    </message>
    <message>
        <source>Scheduled SMART %1 self-test started (%2 disk(s)).</source>
        <translation>计划的 SMART %1自检已开始（%2 个磁盘）。</translation>
    </message>
    <message>
        <source>Trigger: scheduled SMART %1 self-test (%2)</source>
        <translation>触发：计划的 SMART %1 自检（%2）</translation>
    </message>
    <message>
        <source>Test report saved: %1</source>
        <translation>测试报告已保存：%1</translation>
    </message>
    <message>
        <source>Test report save failed: %1</source>
        <translation>测试报告保存失败：%1</translation>
    </message>
    <message>
        <source>Test report emailed.</source>
        <translation>测试报告已通过电子邮件发送。</translation>
    </message>
    <message>
        <source>Test report email failed: %1</source>
        <translation>测试报告邮件发送失败：%1</translation>
    </message>
    <message>
        <source>Select a disk to view vendor notes.</source>
        <translation>选择一个磁盘以查看厂商说明。</translation>
    </message>
    <message>
        <source>Save vendor / FARM report…</source>
        <translation>保存厂商 / FARM 报告…</translation>
    </message>
    <message>
        <source>Export raw Seagate FARM log (96 KB)…</source>
        <translation>导出希捷 FARM 原始日志（96 KB）…</translation>
    </message>
    <message>
        <source>Import FARM .bin…</source>
        <translation>导入 FARM .bin…</translation>
    </message>
    <message>
        <source>Export FARM summary JSON…</source>
        <translation>导出 FARM 摘要 JSON…</translation>
    </message>
    <message>
        <source>Nothing to save. Select a disk first.</source>
        <translation>没有可保存的内容。请先选择一个磁盘。</translation>
    </message>
    <message>
        <source>Save Vendor / FARM Report</source>
        <translation>保存厂商 / FARM 报告</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*.*)</source>
        <translation>文本文件 (*.txt);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Vendor report saved: %1</source>
        <translation>厂商报告已保存：%1</translation>
    </message>
    <message>
        <source>Unable to write file.</source>
        <translation>无法写入文件。</translation>
    </message>
    <message>
        <source>Raw FARM export is supported for Seagate ATA drives only.</source>
        <translation>原始 FARM 导出仅支持希捷 ATA 驱动器。</translation>
    </message>
    <message>
        <source>Export Raw FARM Log</source>
        <translation>导出 FARM 原始日志</translation>
    </message>
    <message>
        <source>Binary (*.bin);;All files (*.*)</source>
        <translation>二进制文件 (*.bin);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Reading FARM log (192 sectors)…</source>
        <translation>正在读取 FARM 日志（192 个扇区）…</translation>
    </message>
    <message>
        <source>Raw FARM log saved: %1</source>
        <translation>FARM 原始日志已保存：%1</translation>
    </message>
    <message>
        <source>Import FARM Binary Log</source>
        <translation>导入 FARM 二进制日志</translation>
    </message>
    <message>
        <source>FARM dump (*.bin);;All files (*.*)</source>
        <translation>FARM 转储 (*.bin);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Unable to read file.</source>
        <translation>无法读取文件。</translation>
    </message>
    <message>
        <source>--- Imported FARM file ---</source>
        <translation>--- 导入的 FARM 文件 ---</translation>
    </message>
    <message>
        <source>FARM file decoded (%1 bytes).</source>
        <translation>FARM 文件已解码（%1 字节）。</translation>
    </message>
    <message>
        <source>Could not read FARM summary for JSON export.</source>
        <translation>无法读取用于 JSON 导出的 FARM 摘要。</translation>
    </message>
    <message>
        <source>Export FARM Summary JSON</source>
        <translation>导出 FARM 摘要 JSON</translation>
    </message>
    <message>
        <source>JSON (*.json);;All files (*.*)</source>
        <translation>JSON (*.json);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>FARM JSON saved: %1</source>
        <translation>FARM JSON 已保存：%1</translation>
    </message>
    <message>
        <source>NVMe — vendor log pages (Intel, Samsung, Micron, etc.): partial via health log only.</source>
        <translation>NVMe — 厂商日志页（Intel、Samsung、Micron 等）：仅通过健康日志部分提供。</translation>
    </message>
    <message>
        <source>Serial: %1</source>
        <translation>序列号：%1</translation>
    </message>
    <message>
        <source>Bus: %1 · Media: %2</source>
        <translation>总线：%1 · 介质：%2</translation>
    </message>
    <message>
        <source>Controller / vendor string: %1</source>
        <translation>控制器 / 厂商字符串：%1</translation>
    </message>
    <message>
        <source>SMART attributes often used for vendor / reliability analysis:</source>
        <translation>常用于厂商 / 可靠性分析的 SMART 属性：</translation>
    </message>
    <message>
        <source>  ID %1 %2 — raw %3 — %4</source>
        <translation>  ID %1 %2 — 原始值 %3 — %4</translation>
    </message>
    <message>
        <source>  (no matching attributes on this disk)</source>
        <translation>  （此磁盘上没有匹配的属性）</translation>
    </message>
    <message>
        <source>%1 — N/A · %2</source>
        <translation>%1 — 不适用 · %2</translation>
    </message>
    <message>
        <source>Kestrova Scheduled Backup</source>
        <translation>Kestrova 计划备份</translation>
    </message>
    <message>
        <source>SMART status: -</source>
        <translation>SMART 状态：-</translation>
    </message>
    <message>
        <source>Score: -</source>
        <translation>评分：-</translation>
    </message>
    <message>
        <source>Level: -</source>
        <translation>等级：-</translation>
    </message>
    <message>
        <source>Temperature: -</source>
        <translation>温度：-</translation>
    </message>
    <message>
        <source>Estimated remaining life: -</source>
        <translation>预计剩余寿命：-</translation>
    </message>
    <message>
        <source>Ready.</source>
        <translation>就绪。</translation>
    </message>
    <message>
        <source>Score: %1 / 100</source>
        <translation>评分：%1 / 100</translation>
    </message>
    <message>
        <source>Level: %1</source>
        <translation>等级：%1</translation>
    </message>
    <message>
        <source>Failure risk: %1</source>
        <translation>故障风险：%1</translation>
    </message>
    <message>
        <source>No summary available.</source>
        <translation>暂无摘要。</translation>
    </message>
    <message>
        <source>Select a physical disk</source>
        <translation>请选择一个物理磁盘</translation>
    </message>
    <message>
        <source>Volume: -</source>
        <translation>卷：-</translation>
    </message>
    <message>
        <source>Volume: %1</source>
        <translation>卷：%1</translation>
    </message>
    <message>
        <source>Used vs Free (all volumes)</source>
        <translation>已用与可用（所有卷）</translation>
    </message>
    <message>
        <source>Kestrova</source>
        <translation>Kestrova</translation>
    </message>
    <message>
        <source>Monitoring %1 drive(s).</source>
        <translation>正在监控 %1 个驱动器。</translation>
    </message>
    <message>
        <source>Scheduled tasks</source>
        <translation>定时任务</translation>
    </message>
    <message>
        <source>Message log cleared.</source>
        <translation>消息日志已清空。</translation>
    </message>
    <message>
        <source>All messages marked as acknowledged.</source>
        <translation>所有消息已标记为已确认。</translation>
    </message>
    <message>
        <source>%1 — 近 %2 个采样点</source>
        <translation>%1 — 近 %2 个采样点</translation>
    </message>
    <message>
        <source>%1 — 等待采样…（首次扫描后开始记录趋势）</source>
        <translation>%1 — 等待采样…（首次扫描后开始记录趋势）</translation>
    </message>
    <message>
        <source>The temporary password must not be empty.</source>
        <translation>临时密码不能为空。</translation>
    </message>
    <message>
        <source>The two passwords differ.</source>
        <translation>两次输入的密码不一致。</translation>
    </message>
    <message>
        <source>The temporary password may be at most 32 bytes long.</source>
        <translation>临时密码最长 32 字节。</translation>
    </message>
    <message>
        <source>Reinitialize disk structure</source>
        <translation>重新初始化磁盘结构</translation>
    </message>
    <message>
        <source>Secure erase</source>
        <translation>安全擦除</translation>
    </message>
    <message>
        <source>ATA enhanced secure erase will permanently destroy all data on:

%1
Serial: %2

The operation can take hours and cannot be undone. The disk must not be frozen by BIOS/Opal security.

Continue?</source>
        <translation>ATA 增强型安全擦除将永久销毁以下磁盘上的全部数据：

%1
序列号：%2

此操作可能持续数小时且无法撤销。磁盘不得被 BIOS/Opal 安全功能冻结。

是否继续？</translation>
    </message>
    <message>
        <source>Type the serial number to confirm:</source>
        <translation>请输入序列号以确认：</translation>
    </message>
    <message>
        <source>This disk reports no serial number. Type its name to confirm:
%1</source>
        <translation>此磁盘未报告序列号。请输入其名称以确认：
%1</translation>
    </message>
    <message>
        <source>Type the temporary password again:</source>
        <translation>请再次输入临时密码：</translation>
    </message>
    <message>
        <source>The drive needs a temporary security password for the erase; it is removed by the erase itself. Should the erase not complete, the drive stays locked with it until you unlock it.

Temporary password:</source>
        <translation>擦除需要为驱动器设置一个临时安全密码；擦除本身会将其清除。如果擦除未能完成，驱动器将保持用此密码锁定，直到您解锁为止。

临时密码：</translation>
    </message>
    <message>
        <source>Temperature thresholds for this disk...</source>
        <translation>此磁盘的温度阈值...</translation>
    </message>
    <message>
        <source>SMART raw value calibration...</source>
        <translation>SMART 原始值校准...</translation>
    </message>
    <message>
        <source>Surface test (this disk)</source>
        <translation>表面测试（此磁盘）</translation>
    </message>
    <message>
        <source>Quick scan</source>
        <translation>快速扫描</translation>
    </message>
    <message>
        <source>Deep scan</source>
        <translation>深度扫描</translation>
    </message>
    <message>
        <source>SMART self-test (this disk)</source>
        <translation>SMART 自检（此磁盘）</translation>
    </message>
    <message>
        <source>Short test</source>
        <translation>短时测试</translation>
    </message>
    <message>
        <source>Extended test</source>
        <translation>扩展测试</translation>
    </message>
    <message>
        <source>Reinitialize disk structure...</source>
        <translation>重新初始化磁盘结构...</translation>
    </message>
    <message>
        <source>Secure erase / destroy data...</source>
        <translation>安全擦除 / 销毁数据...</translation>
    </message>
    <message>
        <source>No monitored disks (check Configuration).</source>
        <translation>没有受监控的磁盘（请检查配置）。</translation>
    </message>
    <message>
        <source>No alerts recorded.</source>
        <translation>没有记录的警报。</translation>
    </message>
    <message>
        <source>Last scan: %1</source>
        <translation>上次扫描：%1</translation>
    </message>
    <message>
        <source>Monitored: %1 | Lowest health: %2% | Warning: %3 | Critical: %4</source>
        <translation>受监控：%1 | 最低健康度：%2% | 警告：%3 | 严重：%4</translation>
    </message>
    <message>
        <source>Highest temperature: %1 °C</source>
        <translation>最高温度：%1 °C</translation>
    </message>
    <message>
        <source>Recent alerts</source>
        <translation>最近的警报</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>驱动器</translation>
    </message>
    <message>
        <source>Severity</source>
        <translation>严重程度</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>SMART Calibration</source>
        <translation>SMART 校准</translation>
    </message>
    <message>
        <source>No SMART attributes are available for this disk.</source>
        <translation>此磁盘没有可用的 SMART 属性。</translation>
    </message>
    <message>
        <source>Secure erase failed</source>
        <translation>安全擦除失败</translation>
    </message>
    <message>
        <source>Enhanced secure erase completed (or was accepted by the drive). Rescan disks before reuse.</source>
        <translation>增强型安全擦除已完成（或已被驱动器接受）。重新使用前请重新扫描磁盘。</translation>
    </message>
    <message>
        <source>Scheduled extended self-test</source>
        <translation>计划的扩展自检</translation>
    </message>
    <message>
        <source>Unattended monitoring</source>
        <translation>无人值守监控</translation>
    </message>
    <message>
        <source>monitoring checklist until status shows Ready.</source>
        <translation>监控检查清单，直到状态显示为就绪。</translation>
    </message>
    <message>
        <source>Settings saved. Monitor interval: %1 min.</source>
        <translation>设置已保存。监控间隔：%1 分钟。</translation>
    </message>
    <message>
        <source>Restart Required</source>
        <translation>需要重新启动</translation>
    </message>
    <message>
        <source>Language changed. Restart Kestrova now to apply the new language?</source>
        <translation>语言已更改。现在重新启动 Kestrova 以应用新语言吗？</translation>
    </message>
    <message>
        <source>WebStatus could not start: %1</source>
        <translation>WebStatus 无法启动：%1</translation>
    </message>
    <message>
        <source>WebStatus listening on port %1</source>
        <translation>WebStatus 正在监听端口 %1</translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation>正在检查更新...</translation>
    </message>
    <message>
        <source>Update Check</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>Kestrova %1 is up to date.</source>
        <translation>Kestrova %1 已是最新版本。</translation>
    </message>
    <message>
        <source>Unable to check for updates.
%1</source>
        <translation>无法检查更新。
%1</translation>
    </message>
    <message>
        <source>Backup Database</source>
        <translation>备份数据库</translation>
    </message>
    <message>
        <source>Database is not available.</source>
        <translation>数据库不可用。</translation>
    </message>
    <message>
        <source>SQLite Database (*.db);;All Files (*.*)</source>
        <translation>SQLite 数据库 (*.db);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Backup Complete</source>
        <translation>备份完成</translation>
    </message>
    <message>
        <source>Database backup saved to:
%1</source>
        <translation>数据库备份已保存到：
%1</translation>
    </message>
    <message>
        <source>Backup Failed</source>
        <translation>备份失败</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>截图</translation>
    </message>
    <message>
        <source>Unable to capture the window.</source>
        <translation>无法截取窗口。</translation>
    </message>
    <message>
        <source>Save Screenshot</source>
        <translation>保存截图</translation>
    </message>
    <message>
        <source>PNG Images (*.png)</source>
        <translation>PNG 图像 (*.png)</translation>
    </message>
    <message>
        <source>Screenshot saved to %1</source>
        <translation>截图已保存到 %1</translation>
    </message>
    <message>
        <source>Failed to save screenshot to:
%1</source>
        <translation>无法将截图保存到：
%1</translation>
    </message>
    <message>
        <source>Remote host offline</source>
        <translation>远程主机离线</translation>
    </message>
    <message>
        <source>%1 is not responding.</source>
        <translation>%1 没有响应。</translation>
    </message>
    <message>
        <source>Remote disk critical</source>
        <translation>远程磁盘严重</translation>
    </message>
    <message>
        <source>%1 reports %2 critical disk(s).</source>
        <translation>%1 报告 %2 个严重磁盘。</translation>
    </message>
    <message>
        <source>Remote self-test finished</source>
        <translation>远程自检已完成</translation>
    </message>
    <message>
        <source>%1 completed its SMART self-test queue.</source>
        <translation>%1 已完成其 SMART 自检队列。</translation>
    </message>
    <message>
        <source>A newer version is available.</source>
        <translation>有更新的版本可用。</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>有可用更新</translation>
    </message>
    <message>
        <source>A new version of Kestrova is available.

Current: %1
Latest: %2 (%3)

%4</source>
        <translation>Kestrova 有新版本可用。

当前：%1
最新：%2（%3）

%4</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Skip This Version</source>
        <translation>跳过此版本</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>稍后</translation>
    </message>
    <message>
        <source> | SMART status predicts failure</source>
        <translation> | SMART 状态预测硬盘故障</translation>
    </message>
    <message>
        <source>This disk holds the running system or a mounted volume. Kestrova will not generate destructive scripts for it.</source>
        <translation>此磁盘承载正在运行的系统或已挂载的卷。Kestrova 不会为其生成破坏性脚本。</translation>
    </message>
    <message>
        <source>Run as root to read Seagate FARM log 0xA6.</source>
        <translation>请以 root 身份运行以读取希捷 FARM 日志 0xA6。</translation>
    </message>
    <message>
        <source>Monitored: %1 | Lowest health: - | Warning: %2 | Critical: %3</source>
        <translation>受监控：%1 | 最低健康度：- | 警告：%2 | 严重：%3</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>当前值</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>最差值</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>阈值</translation>
    </message>
    <message>
        <source>%1 alerts since this box opened; the Message Log lists each of them.</source>
        <translation>此窗口打开以来共 %1 条警报；消息日志中列出了每一条。</translation>
    </message>
    <message>
        <source>This will prepare a wipefs script that removes all partitions on disk %1 (%2).

Continue?</source>
        <translation>这将生成一个 wipefs 脚本，删除磁盘 %1（%2）上的所有分区。

是否继续？</translation>
    </message>
    <message>
        <source>Type the disk serial number to confirm partition removal on disk %1 (%2):
%3</source>
        <translation>请输入磁盘序列号以确认删除磁盘 %1（%2）上的分区：
%3</translation>
    </message>
    <message>
        <source>Running with raw disk access (root) | %1</source>
        <translation>正在以原始磁盘访问权限（root）运行 | %1</translation>
    </message>
    <message>
        <source>Warning: not running as root (no raw disk access)</source>
        <translation>警告：未以 root 身份运行（无原始磁盘访问权限）</translation>
    </message>
    <message>
        <source>Root Privileges Required</source>
        <translation>需要 root 权限</translation>
    </message>
    <message>
        <source>Disk Performance: monitoring disk %1 (%2).</source>
        <translation>磁盘性能：正在监视磁盘 %1（%2）。</translation>
    </message>
    <message>
        <source>Disk Performance: failed to bind counters for disk %1 (%2).</source>
        <translation>磁盘性能：无法绑定磁盘 %1（%2）的计数器。</translation>
    </message>
    <message>
        <source>Volume: none mounted</source>
        <translation>卷：未挂载</translation>
    </message>
    <message>
        <source>No mounted volume of this physical disk is accessible.</source>
        <translation>此物理磁盘上没有可访问的已挂载卷。</translation>
    </message>
    <message>
        <source>Extended SMART self-tests can run for several hours per disk and may increase drive activity.

Kestrova will queue one extended test per monitored ATA/SATA disk at the configured hour. Ensure the PC stays on and Kestrova runs as root (or with CAP_SYS_RAWIO).</source>
        <translation>扩展 SMART 自检每块磁盘可能运行数小时，并可能增加驱动器活动。

Kestrova 将在设定的时间为每块受监控的 ATA/SATA 磁盘排队一次扩展测试。请确保电脑保持开机，并以 root 身份（或具有 CAP_SYS_RAWIO 能力）运行 Kestrova。</translation>
    </message>
    <message>
        <source>Not mounted</source>
        <translation>未挂载</translation>
    </message>
    <message>
        <source>Not mounted · %1</source>
        <translation>未挂载 · %1</translation>
    </message>
    <message>
        <source>Not running as root (no raw disk access)</source>
        <translation>未以 root 身份运行（无原始磁盘访问权限）</translation>
    </message>
    <message>
        <source>未挂载</source>
        <translation>未挂载</translation>
    </message>
    <message>
        <source>(not mounted)</source>
        <translation>（未挂载）</translation>
    </message>
    <message>
        <source>%1 — 首个采样点</source>
        <translation>%1 — 首个采样点</translation>
    </message>
    <message>
        <source>分区</source>
        <translation>分区</translation>
    </message>
    <message>
        <source>A wipefs script was copied to the clipboard.

1. Close programs using this disk and unmount its file systems.
2. Open a terminal.
3. Paste and run the script (wipefs runs through sudo).

Kestrova does not wipe the disk itself: nothing is erased until you run the script.

%1</source>
        <translation>wipefs 脚本已复制到剪贴板。

1. 关闭正在使用此磁盘的程序并卸载其文件系统。
2. 打开终端。
3. 粘贴并运行该脚本（wipefs 通过 sudo 运行）。

Kestrova 不会自行擦除磁盘：在您运行脚本之前不会擦除任何内容。

%1</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Disk health monitoring tool for Linux, by Tolvane.&lt;br&gt;&lt;br&gt;Features: SMART &amp; NVMe self-test, enhanced reports, trends, benchmark, storage analysis, auto-update checker, </source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;适用于 Linux 的磁盘健康监控工具，由 Tolvane 出品。&lt;br&gt;&lt;br&gt;功能：SMART 与 NVMe 自检、增强报告、趋势、基准测试、存储分析、自动更新检查、</translation>
    </message>
    <message>
        <source>You enabled scheduled self-tests, status e-mails, backups, and/or auto-saved test reports.

These run on a timer after background disk detection. They need Kestrova running in monitor-only mode (start at login) or the Kestrova systemd service — not only when you open the main window.

Open Configuration → Integration and use &quot;One-click setup&quot; or check the </source>
        <translation>您启用了计划自检、状态邮件、备份和/或自动保存测试报告。

这些任务在后台磁盘检测后按计时器运行。它们需要以仅监控模式运行的 Kestrova（登录时启动）或 Kestrova 的 systemd 服务 —— 而不仅仅是在您打开主窗口时运行。

请打开“配置 → 集成”并使用“一键配置”，或查看</translation>
    </message>
    <message>
        <source>Vendor-specific diagnostics (FARM log and manufacturer pages). Seagate drives: partial FARM log 0xA6 decode when the disk is selected. Other vendors: related SMART summary.</source>
        <translation>厂商专用诊断（FARM 日志与厂商页面）。希捷驱动器：选中磁盘时部分解码 FARM 日志 0xA6。其他厂商：相关 SMART 摘要。</translation>
    </message>
    <message>
        <source>Related SMART attributes (vendor view):</source>
        <translation>相关 SMART 属性（厂商视图）：</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>文件：%1</translation>
    </message>
    <message>
        <source>Reason: %1</source>
        <translation>原因：%1</translation>
    </message>
    <message>
        <source>Score: %1</source>
        <translation>评分：%1</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>%1 - Kestrova</source>
        <translation>%1 - Kestrova</translation>
    </message>
    <message>
        <source>%1 %2%3 - Kestrova</source>
        <translation>%1 %2%3 - Kestrova</translation>
    </message>
</context>
<context>
    <name>KestrovaClass</name>
    <message>
        <source>Kestrova - Disk Health Monitor</source>
        <translation>Kestrova - 磁盘健康监控</translation>
    </message>
    <message>
        <source>Physical Disks</source>
        <translation>物理磁盘</translation>
    </message>
    <message>
        <source>Logical Volumes</source>
        <translation>逻辑卷</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Drive Information</source>
        <translation>驱动器信息</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>固件</translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>接口</translation>
    </message>
    <message>
        <source>Media Type</source>
        <translation>介质类型</translation>
    </message>
    <message>
        <source>Rotation Rate</source>
        <translation>转速</translation>
    </message>
    <message>
        <source>Sector Size</source>
        <translation>扇区大小</translation>
    </message>
    <message>
        <source>Cache</source>
        <translation>缓存</translation>
    </message>
    <message>
        <source>Transfer Mode</source>
        <translation>传输模式</translation>
    </message>
    <message>
        <source>Power-On Hours</source>
        <translation>通电时间</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Device Path</source>
        <translation>设备路径</translation>
    </message>
    <message>
        <source>SMART</source>
        <translation>SMART</translation>
    </message>
    <message>
        <source>SMART status: -</source>
        <translation>SMART 状态：-</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Threshold</source>
        <translation>阈值</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>当前值</translation>
    </message>
    <message>
        <source>Worst</source>
        <translation>最差值</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>原始值</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>偏移</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>概要</translation>
    </message>
    <message>
        <source>Status Summary</source>
        <translation>状态概要</translation>
    </message>
    <message>
        <source>Performance</source>
        <translation>性能</translation>
    </message>
    <message>
        <source>%v%</source>
        <translation>%v%</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>健康度</translation>
    </message>
    <message>
        <source>Score: -</source>
        <translation>评分：-</translation>
    </message>
    <message>
        <source>Level: -</source>
        <translation>等级：-</translation>
    </message>
    <message>
        <source>Temperature: -</source>
        <translation>温度：-</translation>
    </message>
    <message>
        <source>Estimated remaining life: -</source>
        <translation>预计剩余寿命：-</translation>
    </message>
    <message>
        <source>Drive Statistics</source>
        <translation>驱动器统计</translation>
    </message>
    <message>
        <source>Power-on time</source>
        <translation>通电时间</translation>
    </message>
    <message>
        <source>Estimated remaining life</source>
        <translation>预计剩余寿命</translation>
    </message>
    <message>
        <source>Lifetime writes</source>
        <translation>累计写入</translation>
    </message>
    <message>
        <source>Power cycle count</source>
        <translation>通电次数</translation>
    </message>
    <message>
        <source>Self-Test</source>
        <translation>自检</translation>
    </message>
    <message>
        <source>Short Self-Test</source>
        <translation>短自检</translation>
    </message>
    <message>
        <source>Extended Self-Test</source>
        <translation>扩展自检</translation>
    </message>
    <message>
        <source>Abort Self-Test</source>
        <translation>中止自检</translation>
    </message>
    <message>
        <source>Refresh Status</source>
        <translation>刷新状态</translation>
    </message>
    <message>
        <source>Ready.</source>
        <translation>就绪。</translation>
    </message>
    <message>
        <source>Trends</source>
        <translation>趋势</translation>
    </message>
    <message>
        <source>Bad Sectors</source>
        <translation>坏扇区</translation>
    </message>
    <message>
        <source>Quick scan samples sectors across the disk. Deep scan is HDD-only and may take a long time on large drives.</source>
        <translation>快速扫描在整个磁盘上抽样检查扇区。深度扫描仅适用于机械硬盘，在大容量驱动器上可能耗时很长。</translation>
    </message>
    <message>
        <source>Quick Scan</source>
        <translation>快速扫描</translation>
    </message>
    <message>
        <source>Deep Scan (HDD)</source>
        <translation>深度扫描（机械硬盘）</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>LBA</source>
        <translation>LBA</translation>
    </message>
    <message>
        <source>Latency (ms)</source>
        <translation>延迟（毫秒）</translation>
    </message>
    <message>
        <source>Disk Performance</source>
        <translation>磁盘性能</translation>
    </message>
    <message>
        <source>Benchmark Test</source>
        <translation>基准测试</translation>
    </message>
    <message>
        <source>Tests sequential and 4K random read/write using a temporary file on the selected disk volume.</source>
        <translation>在所选磁盘卷上使用临时文件测试顺序和 4K 随机读写。</translation>
    </message>
    <message>
        <source>Test size (MB):</source>
        <translation>测试大小（MB）：</translation>
    </message>
    <message>
        <source>Start Benchmark</source>
        <translation>开始基准测试</translation>
    </message>
    <message>
        <source>Latest Result</source>
        <translation>最新结果</translation>
    </message>
    <message>
        <source>Sequential Read</source>
        <translation>顺序读取</translation>
    </message>
    <message>
        <source>Sequential Write</source>
        <translation>顺序写入</translation>
    </message>
    <message>
        <source>4K QD1 Read</source>
        <translation>4K QD1 读取</translation>
    </message>
    <message>
        <source>4K QD1 Write</source>
        <translation>4K QD1 写入</translation>
    </message>
    <message>
        <source>4K QD32 Read</source>
        <translation>4K QD32 读取</translation>
    </message>
    <message>
        <source>4K QD32 Write</source>
        <translation>4K QD32 写入</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Seq Read</source>
        <translation>顺序读取</translation>
    </message>
    <message>
        <source>Seq Write</source>
        <translation>顺序写入</translation>
    </message>
    <message>
        <source>4K QD32 Read IOPS</source>
        <translation>4K QD32 读取 IOPS</translation>
    </message>
    <message>
        <source>4K QD32 Write IOPS</source>
        <translation>4K QD32 写入 IOPS</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>存储</translation>
    </message>
    <message>
        <source>Volume Information</source>
        <translation>卷信息</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>卷标</translation>
    </message>
    <message>
        <source>File System</source>
        <translation>文件系统</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>分区形式</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>活动</translation>
    </message>
    <message>
        <source>Alignment</source>
        <translation>对齐</translation>
    </message>
    <message>
        <source>Start Offset</source>
        <translation>起始偏移</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>长度</translation>
    </message>
    <message>
        <source>Analyze top-level folders or run a deep scan for large files on the selected volume.</source>
        <translation>分析所选卷的顶层文件夹，或深度扫描其中的大文件。</translation>
    </message>
    <message>
        <source>Volume: -</source>
        <translation>卷：-</translation>
    </message>
    <message>
        <source>Scan mode:</source>
        <translation>扫描模式：</translation>
    </message>
    <message>
        <source>Top-level folders</source>
        <translation>顶层文件夹</translation>
    </message>
    <message>
        <source>Large files (deep scan)</source>
        <translation>大文件（深度扫描）</translation>
    </message>
    <message>
        <source>Min size (MB):</source>
        <translation>最小大小（MB）：</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source>Top entries:</source>
        <translation>条目数：</translation>
    </message>
    <message>
        <source>Scan Space Usage</source>
        <translation>扫描空间占用</translation>
    </message>
    <message>
        <source>Volume Summary</source>
        <translation>卷概要</translation>
    </message>
    <message>
        <source>Total capacity:</source>
        <translation>总容量：</translation>
    </message>
    <message>
        <source>Used space:</source>
        <translation>已用空间：</translation>
    </message>
    <message>
        <source>Free space:</source>
        <translation>可用空间：</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>Monitor samples and alert events for the selected disk (newest first).</source>
        <translation>所选磁盘的监控样本和警报事件（最新的在前）。</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>类别</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>警报</translation>
    </message>
    <message>
        <source>Recent alert history for selected disk</source>
        <translation>所选磁盘的近期警报记录</translation>
    </message>
    <message>
        <source>Severity</source>
        <translation>严重程度</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>消息</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>磁盘</translation>
    </message>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>报告</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Save Screenshot...</source>
        <translation>保存截图...</translation>
    </message>
    <message>
        <source>Save a screenshot of the window</source>
        <translation>保存窗口截图</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Export Markdown Report...</source>
        <translation>导出 Markdown 报告...</translation>
    </message>
    <message>
        <source>Export PDF Report...</source>
        <translation>导出 PDF 报告...</translation>
    </message>
    <message>
        <source>Export All Disk Reports...</source>
        <translation>导出所有磁盘报告...</translation>
    </message>
    <message>
        <source>Export All Disk PDF...</source>
        <translation>导出所有磁盘 PDF...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>设置...</translation>
    </message>
    <message>
        <source>Backup Database...</source>
        <translation>备份数据库...</translation>
    </message>
    <message>
        <source>Dark Theme</source>
        <translation>深色主题</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Check for Updates...</source>
        <translation>检查更新...</translation>
    </message>
    <message>
        <source>Run SMART short or extended self-tests on the selected drive. Requires SMART support and root privileges.</source>
        <translation>对所选驱动器运行 SMART 短时或扩展自检。需要 SMART 支持和 root 权限。</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>登录时启动</translation>
    </message>
    <message>
        <source>Mount point</source>
        <translation>挂载点</translation>
    </message>
    <message>
        <source>All volumes/partitions of this physical disk, including those not mounted (EFI, recovery, OEM).</source>
        <translation>此物理磁盘上的所有卷/分区，包括未挂载的分区（EFI、恢复、OEM）。</translation>
    </message>
</context>
<context>
    <name>LifespanEstimator</name>
    <message>
        <source>Wear data available, but power-on hours are limited.</source>
        <translation>有磨损数据，但通电时间较短。</translation>
    </message>
    <message>
        <source>Based on reported SSD/NVMe wear and power-on hours.</source>
        <translation>基于 SSD/NVMe 报告的磨损程度和通电时间。</translation>
    </message>
    <message>
        <source>Heuristic estimate from health score, SMART indicators, and runtime age.</source>
        <translation>根据健康评分、SMART 指标和运行时长的经验估算。</translation>
    </message>
    <message>
        <source>Estimated remaining life: ~%1 months (%2)</source>
        <translation>预计剩余寿命：约 %1 个月（%2）</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>危险</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>中</translation>
    </message>
    <message>
        <source>high confidence</source>
        <translation>高可信度</translation>
    </message>
    <message>
        <source>medium confidence</source>
        <translation>中等可信度</translation>
    </message>
    <message>
        <source>low confidence</source>
        <translation>低可信度</translation>
    </message>
    <message>
        <source>Estimated remaining life: unknown</source>
        <translation>预计剩余寿命：未知</translation>
    </message>
    <message>
        <source>No health data was read from this disk, so there is nothing to estimate from.</source>
        <translation>未能从此磁盘读取任何健康数据，因此无从估算。</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>LiveSparklineWidget</name>
    <message>
        <source>0-%1% scale</source>
        <translation>0-%1% 刻度</translation>
    </message>
    <message>
        <source>Waiting for samples…</source>
        <translation>等待采样…</translation>
    </message>
</context>
<context>
    <name>LocalizedStrings</name>
    <message>
        <source>Critical</source>
        <translation>危险</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Predicted Failure</source>
        <translation>预测故障</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Health Score</source>
        <translation>健康评分</translation>
    </message>
    <message>
        <source>Health Drop</source>
        <translation>健康度下降</translation>
    </message>
    <message>
        <source>Reallocated Sectors</source>
        <translation>重新分配扇区</translation>
    </message>
    <message>
        <source>Pending Sectors</source>
        <translation>待映射扇区</translation>
    </message>
    <message>
        <source>Uncorrectable Sectors</source>
        <translation>无法校正的扇区</translation>
    </message>
    <message>
        <source>Drive Connected</source>
        <translation>硬盘已连接</translation>
    </message>
    <message>
        <source>Drive Disconnected</source>
        <translation>硬盘已断开</translation>
    </message>
    <message>
        <source>Raw Read Error Rate</source>
        <translation>底层数据读取错误率</translation>
    </message>
    <message>
        <source>Reallocated Sectors Count</source>
        <translation>重新分配扇区计数</translation>
    </message>
    <message>
        <source>Power-On Hours</source>
        <translation>通电时间</translation>
    </message>
    <message>
        <source>Power Cycle Count</source>
        <translation>通电次数</translation>
    </message>
    <message>
        <source>Wear Leveling Count</source>
        <translation>磨损均衡计数</translation>
    </message>
    <message>
        <source>Reported Uncorrectable Errors</source>
        <translation>报告的无法校正错误</translation>
    </message>
    <message>
        <source>Command Timeout</source>
        <translation>命令超时</translation>
    </message>
    <message>
        <source>Temperature (Celsius)</source>
        <translation>温度（摄氏度）</translation>
    </message>
    <message>
        <source>Reallocation Event Count</source>
        <translation>重新分配事件计数</translation>
    </message>
    <message>
        <source>Current Pending Sector Count</source>
        <translation>当前待映射扇区计数</translation>
    </message>
    <message>
        <source>Uncorrectable Sector Count</source>
        <translation>无法校正的扇区计数</translation>
    </message>
    <message>
        <source>UltraDMA CRC Error Count</source>
        <translation>UltraDMA CRC 错误计数</translation>
    </message>
    <message>
        <source>SSD Life Remaining</source>
        <translation>SSD 剩余寿命</translation>
    </message>
    <message>
        <source>Total LBAs Written</source>
        <translation>累计写入 LBA 数</translation>
    </message>
    <message>
        <source>Total LBAs Read</source>
        <translation>累计读取 LBA 数</translation>
    </message>
    <message>
        <source>Composite Temperature (C)</source>
        <translation>综合温度（C）</translation>
    </message>
    <message>
        <source>Percentage Used</source>
        <translation>已用寿命百分比</translation>
    </message>
    <message>
        <source>Available Spare (%)</source>
        <translation>可用备用空间（%）</translation>
    </message>
    <message>
        <source>Power Cycles</source>
        <translation>通电次数</translation>
    </message>
    <message>
        <source>Critical Warning Flags</source>
        <translation>严重警告标志</translation>
    </message>
    <message>
        <source>Attribute %1</source>
        <translation>属性 %1</translation>
    </message>
    <message>
        <source>SATA</source>
        <translation>SATA</translation>
    </message>
    <message>
        <source>NVMe</source>
        <translation>NVMe</translation>
    </message>
    <message>
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>RAID</source>
        <translation>RAID</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>HDD</source>
        <translation>机械硬盘</translation>
    </message>
    <message>
        <source>SSD</source>
        <translation>固态硬盘</translation>
    </message>
    <message>
        <source>Excellent</source>
        <translation>优秀</translation>
    </message>
    <message>
        <source>Good</source>
        <translation>良好</translation>
    </message>
    <message>
        <source>Kernel Disk Event</source>
        <translation>内核磁盘事件</translation>
    </message>
    <message>
        <source>Disk %1</source>
        <translation>磁盘 %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
</context>
<context>
    <name>NasClient</name>
    <message>
        <source>Missing snapshot output.</source>
        <translation>缺少快照输出。</translation>
    </message>
    <message>
        <source>Only http and https NAS URLs are supported.</source>
        <translation>仅支持 http 和 https 的 NAS 地址。</translation>
    </message>
    <message>
        <source>HTTP timeout.</source>
        <translation>HTTP 超时。</translation>
    </message>
    <message>
        <source>disk_list: %1 disk(s), %2 with warning/fail status</source>
        <translation>disk_list：%1 块磁盘，%2 块处于警告/故障状态</translation>
    </message>
    <message>
        <source>QNAP login failed (check URL, user, and HTTPS).</source>
        <translation>QNAP 登录失败（请检查地址、用户名和 HTTPS）。</translation>
    </message>
    <message>
        <source>Failed to send SNMP datagram.</source>
        <translation>发送 SNMP 数据报失败。</translation>
    </message>
    <message>
        <source>SNMP timeout (UDP/161).</source>
        <translation>SNMP 超时（UDP/161）。</translation>
    </message>
    <message>
        <source>SNMP response did not contain sysDescr.</source>
        <translation>SNMP 响应中没有 sysDescr。</translation>
    </message>
    <message>
        <source>Synology login returned non-JSON.</source>
        <translation>Synology 登录返回的不是 JSON。</translation>
    </message>
    <message>
        <source>Synology error %1</source>
        <translation>Synology 错误 %1</translation>
    </message>
    <message>
        <source>Synology login missing session id.</source>
        <translation>Synology 登录未返回会话 ID。</translation>
    </message>
    <message>
        <source>Synology Storage API failed.</source>
        <translation>Synology 存储接口调用失败。</translation>
    </message>
    <message>
        <source>Storage load_info: %1 disk(s), %2 non-normal</source>
        <translation>存储 load_info：%1 块磁盘，%2 块状态异常</translation>
    </message>
    <message>
        <source>HTTP response too large.</source>
        <translation>HTTP 响应过大。</translation>
    </message>
    <message>
        <source>Login OK; this firmware offers no disk_list API, so there are no per-disk details.</source>
        <translation>登录成功；此固件不提供 disk_list 接口，因此没有各磁盘的详细信息。</translation>
    </message>
</context>
<context>
    <name>OnnxLifespanPredictor</name>
    <message>
        <source>AI model: not bundled</source>
        <translation>AI 模型：未附带</translation>
    </message>
    <message>
        <source>AI model: kestrova_lifespan.onnx</source>
        <translation>AI 模型：kestrova_lifespan.onnx</translation>
    </message>
    <message>
        <source>AI model v%1 (%2, validation MAE %3 months)</source>
        <translation>AI 模型 v%1（%2，验证平均绝对误差 %3 个月）</translation>
    </message>
    <message>
        <source>AI model v%1 (%2)</source>
        <translation>AI 模型 v%1（%2）</translation>
    </message>
    <message>
        <source>AI estimated remaining life: ~%1 months (%2)</source>
        <translation>AI 预计剩余寿命：约 %1 个月（%2）</translation>
    </message>
    <message>
        <source>AI prediction</source>
        <translation>AI 预测</translation>
    </message>
    <message>
        <source>ONNX model prediction from SMART wear, temperature, runtime, and sector indicators.</source>
        <translation>基于 SMART 磨损、温度、运行时长和扇区指标的 ONNX 模型预测。</translation>
    </message>
</context>
<context>
    <name>ProgramFileDialog</name>
    <message>
        <source>Programs (*)</source>
        <translation>程序 (*)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>%1 °C</source>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>每天</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>星期一</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>星期二</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>星期三</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>星期四</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>星期五</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>星期六</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>星期日</translation>
    </message>
    <message>
        <source>Could not write file:
%1</source>
        <translation>无法写入文件：
%1</translation>
    </message>
    <message>
        <source>Import host list</source>
        <translation>导入主机列表</translation>
    </message>
    <message>
        <source>Could not read file:
%1</source>
        <translation>无法读取文件：
%1</translation>
    </message>
    <message>
        <source>Replace the current list with the imported file?</source>
        <translation>用导入的文件替换当前列表？</translation>
    </message>
    <message>
        <source>%1
Temperature: %2
Health: %3</source>
        <translation>%1
温度：%2
健康：%3</translation>
    </message>
    <message>
        <source>Kestrova host lists (*.kvhosts);;Text files (*.txt);;All files (*)</source>
        <translation>Kestrova 主机列表 (*.kvhosts);;文本文件 (*.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Kestrova host lists (*.kvhosts *.txt);;All files (*)</source>
        <translation>Kestrova 主机列表 (*.kvhosts *.txt);;所有文件 (*)</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>全部保存</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>是(&amp;Y)</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>全部是(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>否(&amp;N)</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>全部否(&amp;O)</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>中止</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>重试</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重置</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>恢复默认值</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>健康:</source>
        <translation>健康:</translation>
    </message>
    <message>
        <source>温度:</source>
        <translation>温度:</translation>
    </message>
    <message>
        <source>%1  ·  硬盘: %2</source>
        <translation>%1  ·  硬盘: %2</translation>
    </message>
    <message>
        <source>Used %1</source>
        <translation>已用 %1</translation>
    </message>
    <message>
        <source>Free %1</source>
        <translation>可用 %1</translation>
    </message>
</context>
<context>
    <name>RefusedFolders</name>
    <message>
        <source>Unsafe Folder</source>
        <translation>不安全的文件夹</translation>
    </message>
    <message>
        <source>Kestrova does not use the folder %1: it belongs to another user (owner: user id %2). Nothing is read or written there until it is removed or given back to you.</source>
        <translation>Kestrova 不使用文件夹 %1：它属于另一个用户（所有者：用户 ID %2）。在该文件夹被删除或归还给您之前，不会在其中读取或写入任何内容。</translation>
    </message>
    <message>
        <source>Kestrova does not use the folder %1: other users can change it (mode %2), and it cannot be made private. Nothing is read or written there until only you can change it.</source>
        <translation>Kestrova 不使用文件夹 %1：其他用户可以更改它（权限 %2），且无法将其设为私有。在只有您能更改它之前，不会在其中读取或写入任何内容。</translation>
    </message>
    <message>
        <source>Kestrova does not use %1: it is a symbolic link where Kestrova keeps a file or folder of its own. Nothing is read or written through it until it is removed.</source>
        <translation>Kestrova 不使用 %1：它是一个符号链接，位于 Kestrova 存放自身文件或文件夹的位置。在它被删除之前，不会通过它读取或写入任何内容。</translation>
    </message>
</context>
<context>
    <name>RemoteAgentClient</name>
    <message>
        <source>Another remote agent request is still running.</source>
        <translation>另一个远程 Agent 请求仍在进行中。</translation>
    </message>
    <message>
        <source>Only http and https agent URLs are supported.</source>
        <translation>仅支持 http 和 https 的 Agent URL。</translation>
    </message>
    <message>
        <source>Request timed out.</source>
        <translation>请求超时。</translation>
    </message>
    <message>
        <source>Empty host URL.</source>
        <translation>主机 URL 为空。</translation>
    </message>
    <message>
        <source>Missing snapshot output.</source>
        <translation>缺少快照输出。</translation>
    </message>
    <message>
        <source>Host did not identify as Kestrova Agent v1.</source>
        <translation>主机未表明自己是 Kestrova Agent v1。</translation>
    </message>
    <message>
        <source>Invalid status.json from remote host.</source>
        <translation>远程主机返回的 status.json 无效。</translation>
    </message>
    <message>
        <source>Response from remote host too large.</source>
        <translation>远程主机的响应过大。</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Hard Disk Drives</source>
        <translation>硬盘驱动器</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>首选项</translation>
    </message>
    <message>
        <source>Thresholds / Tray Icon</source>
        <translation>阈值 / 托盘图标</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>警报</translation>
    </message>
    <message>
        <source>Message Settings</source>
        <translation>消息设置</translation>
    </message>
    <message>
        <source>E-mail Configuration</source>
        <translation>电子邮件配置</translation>
    </message>
    <message>
        <source>Webhook</source>
        <translation>Webhook</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Advanced Options</source>
        <translation>高级选项</translation>
    </message>
    <message>
        <source>Hard Disk Control</source>
        <translation>硬盘控制</translation>
    </message>
    <message>
        <source>Hot Keys</source>
        <translation>热键</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Integration</source>
        <translation>集成</translation>
    </message>
    <message>
        <source>Send Test Report</source>
        <translation>发送测试报告</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>配置</translation>
    </message>
    <message>
        <source> min</source>
        <translation> 分钟</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source> min (default)</source>
        <translation> 分钟（默认）</translation>
    </message>
    <message>
        <source>Never checked</source>
        <translation>从未检查</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Predict failure</source>
        <translation>预测故障</translation>
    </message>
    <message>
        <source>Health score</source>
        <translation>健康评分</translation>
    </message>
    <message>
        <source>Health score drop</source>
        <translation>健康评分下降</translation>
    </message>
    <message>
        <source>Bad / reallocated sectors</source>
        <translation>坏扇区 / 重新分配扇区</translation>
    </message>
    <message>
        <source>Drive connected</source>
        <translation>驱动器已连接</translation>
    </message>
    <message>
        <source>Drive disconnected</source>
        <translation>驱动器已断开</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>监控</translation>
    </message>
    <message>
        <source>Popup</source>
        <translation>弹窗</translation>
    </message>
    <message>
        <source>Tray</source>
        <translation>托盘</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>电子邮件</translation>
    </message>
    <message>
        <source>Health score drop warning:</source>
        <translation>健康评分下降警告：</translation>
    </message>
    <message>
        <source>Name (size)</source>
        <translation>名称（容量）</translation>
    </message>
    <message>
        <source>Tray icon</source>
        <translation>托盘图标</translation>
    </message>
    <message>
        <source>Unknown drive</source>
        <translation>未知驱动器</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>Send scheduled status report after each background detection</source>
        <translation>每次后台检测后发送定时状态报告</translation>
    </message>
    <message>
        <source>Requires SMTP configured below, and background monitoring enabled. Runs after each background detection when unattended monitoring is ready (Integration).</source>
        <translation>需要在下方配置 SMTP 并启用后台监控。无人值守监控就绪时（集成），每次后台检测后运行。</translation>
    </message>
    <message>
        <source> h</source>
        <translation> 小时</translation>
    </message>
    <message>
        <source>0 = send after every background detection (at the detection frequency set under Advanced Options). Otherwise at least this many hours between status e-mails.</source>
        <translation>0 = 每次后台检测后都发送（按“高级选项”中设置的检测频率）。否则两封状态邮件之间至少间隔这么多小时。</translation>
    </message>
    <message>
        <source>Send status report now</source>
        <translation>立即发送状态报告</translation>
    </message>
    <message>
        <source>E-mail test</source>
        <translation>测试邮件</translation>
    </message>
    <message>
        <source>Use SSL</source>
        <translation>使用 SSL</translation>
    </message>
    <message>
        <source>Use TLS (STARTTLS)</source>
        <translation>使用 TLS (STARTTLS)</translation>
    </message>
    <message>
        <source>Minimum interval between status e-mails:</source>
        <translation>状态邮件最小间隔：</translation>
    </message>
    <message>
        <source>Scheduled reports run after background detection. Report type is set under Message Settings. Monitored drives only; optional &quot;problematic drives&quot; filter applies.</source>
        <translation>定时报告在后台检测后运行。报告类型在“消息设置”中设置。仅包含受监控的驱动器；可选“问题驱动器”筛选。</translation>
    </message>
    <message>
        <source>Sender name:</source>
        <translation>发件人名称：</translation>
    </message>
    <message>
        <source>Sender e-mail:</source>
        <translation>发件人邮箱：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>SMTP server:</source>
        <translation>SMTP 服务器：</translation>
    </message>
    <message>
        <source>Recipient e-mail:</source>
        <translation>收件人邮箱：</translation>
    </message>
    <message>
        <source>CC:</source>
        <translation>抄送：</translation>
    </message>
    <message>
        <source>BCC:</source>
        <translation>密送：</translation>
    </message>
    <message>
        <source>Authentication (leave blank if not required)</source>
        <translation>身份验证（不需要时留空）</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>用户名：</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码：</translation>
    </message>
    <message>
        <source>Test Email</source>
        <translation>测试邮件</translation>
    </message>
    <message>
        <source>Test email sent successfully.</source>
        <translation>测试邮件发送成功。</translation>
    </message>
    <message>
        <source>Test Email Failed</source>
        <translation>测试邮件发送失败</translation>
    </message>
    <message>
        <source>E-mail Disabled</source>
        <translation>电子邮件已禁用</translation>
    </message>
    <message>
        <source>Enable e-mail alerts and configure SMTP settings first.</source>
        <translation>请先启用电子邮件警报并配置 SMTP 设置。</translation>
    </message>
    <message>
        <source>Status Report</source>
        <translation>状态报告</translation>
    </message>
    <message>
        <source>No problematic monitored drives to include in the report.</source>
        <translation>没有可纳入报告的受监控问题驱动器。</translation>
    </message>
    <message>
        <source>Status report e-mail sent.</source>
        <translation>状态报告邮件已发送。</translation>
    </message>
    <message>
        <source>Status Report Failed</source>
        <translation>状态报告发送失败</translation>
    </message>
    <message>
        <source>Send e-mail alerts</source>
        <translation>发送电子邮件警报</translation>
    </message>
    <message>
        <source>Plain text report</source>
        <translation>纯文本报告</translation>
    </message>
    <message>
        <source>Detailed HTML report</source>
        <translation>详细 HTML 报告</translation>
    </message>
    <message>
        <source>Alert only for problematic drives</source>
        <translation>仅针对有问题的驱动器发送警报</translation>
    </message>
    <message>
        <source>Show tray balloons for warning-level alerts</source>
        <translation>为警告级警报显示托盘气泡</translation>
    </message>
    <message>
        <source>Show desktop popup dialogs for warning-level alerts</source>
        <translation>为警告级警报显示桌面弹窗</translation>
    </message>
    <message>
        <source>Play system sound on critical alerts</source>
        <translation>严重警报时播放系统声音</translation>
    </message>
    <message>
        <source>Play system sound on warning alerts</source>
        <translation>警告警报时播放系统声音</translation>
    </message>
    <message>
        <source>Suppress desktop popups when another application is full screen</source>
        <translation>其他应用程序全屏时不显示桌面弹窗</translation>
    </message>
    <message>
        <source>Alert when a drive is connected</source>
        <translation>驱动器连接时发出警报</translation>
    </message>
    <message>
        <source>Alert when a drive is disconnected</source>
        <translation>驱动器断开时发出警报</translation>
    </message>
    <message>
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>Optional .wav for critical alerts (empty = system sound)</source>
        <translation>严重警报的可选 .wav 文件（留空 = 系统声音）</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>Optional .wav for warning alerts (empty = system sound)</source>
        <translation>警告警报的可选 .wav 文件（留空 = 系统声音）</translation>
    </message>
    <message>
        <source>Report type:</source>
        <translation>报告类型：</translation>
    </message>
    <message>
        <source>Critical alert sound:</source>
        <translation>严重警报声音：</translation>
    </message>
    <message>
        <source>Warning alert sound:</source>
        <translation>警告警报声音：</translation>
    </message>
    <message>
        <source>Critical alerts always use tray notifications when tray alerts are enabled under Thresholds / Tray Icon.</source>
        <translation>启用托盘警报（阈值 / 托盘图标）时，严重警报始终使用托盘通知。</translation>
    </message>
    <message>
        <source>Select Critical Alert Sound</source>
        <translation>选择严重警报声音</translation>
    </message>
    <message>
        <source>Select Warning Alert Sound</source>
        <translation>选择警告警报声音</translation>
    </message>
    <message>
        <source>Select External Program</source>
        <translation>选择外部程序</translation>
    </message>
    <message>
        <source>Dark theme</source>
        <translation>深色主题</translation>
    </message>
    <message>
        <source>Recommended for scheduled e-mails, backups, and SMART self-tests when the main window is closed. Same as Integration one-click setup.</source>
        <translation>主窗口关闭时运行定时邮件、备份和 SMART 自检时推荐使用。与“集成”中的一键配置相同。</translation>
    </message>
    <message>
        <source>Minimize to tray on close</source>
        <translation>关闭时最小化到托盘</translation>
    </message>
    <message>
        <source>Start minimized to tray</source>
        <translation>启动时最小化到托盘</translation>
    </message>
    <message>
        <source>Leave empty to disable startup password</source>
        <translation>留空则不使用启动密码</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>语言：</translation>
    </message>
    <message>
        <source>Startup password:</source>
        <translation>启动密码：</translation>
    </message>
    <message>
        <source>When set, the main window and Configuration require this password once per session.</source>
        <translation>设置后，每次会话打开主窗口和配置时需要输入一次此密码。</translation>
    </message>
    <message>
        <source>Automatically save test report to folder</source>
        <translation>自动将测试报告保存到文件夹</translation>
    </message>
    <message>
        <source>Save after scheduled SMART short self-test</source>
        <translation>计划的 SMART 短自检后保存</translation>
    </message>
    <message>
        <source>After the monitored-disk SMART queue finishes (scheduled or remote Agent batch). Requires background detection and Integration unattended setup.</source>
        <translation>受监控磁盘的 SMART 队列完成后（定时执行或远程 Agent 批处理）。需要后台检测和“集成”中的无人值守配置。</translation>
    </message>
    <message>
        <source>Email test report after automatic save (uses E-mail settings)</source>
        <translation>自动保存后通过电子邮件发送测试报告（使用电子邮件设置）</translation>
    </message>
    <message>
        <source>Default: Documents/Kestrova/Reports</source>
        <translation>默认：Documents/Kestrova/Reports</translation>
    </message>
    <message>
        <source>Browse…</source>
        <translation>浏览…</translation>
    </message>
    <message>
        <source>Update test report</source>
        <translation>更新测试报告</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Email report</source>
        <translation>通过邮件发送报告</translation>
    </message>
    <message>
        <source>Report folder:</source>
        <translation>报告文件夹：</translation>
    </message>
    <message>
        <source>Save Test Report</source>
        <translation>保存测试报告</translation>
    </message>
    <message>
        <source>Unable to write file.</source>
        <translation>无法写入文件。</translation>
    </message>
    <message>
        <source>Report saved to:
%1</source>
        <translation>报告已保存到：
%1</translation>
    </message>
    <message>
        <source>Enable and configure E-mail settings first.</source>
        <translation>请先启用并配置电子邮件设置。</translation>
    </message>
    <message>
        <source>Test report is empty.</source>
        <translation>测试报告为空。</translation>
    </message>
    <message>
        <source>Test report sent by e-mail.</source>
        <translation>测试报告已通过电子邮件发送。</translation>
    </message>
    <message>
        <source>Test report folder</source>
        <translation>测试报告文件夹</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Foreground</source>
        <translation>前景</translation>
    </message>
    <message>
        <source>Show tray notifications</source>
        <translation>显示托盘通知</translation>
    </message>
    <message>
        <source>Single-click tray icon to open status window</source>
        <translation>单击托盘图标打开状态窗口</translation>
    </message>
    <message>
        <source>Double-click tray icon toggles main window show/hide</source>
        <translation>双击托盘图标显示/隐藏主窗口</translation>
    </message>
    <message>
        <source>Middle-click tray icon to open status window</source>
        <translation>中键单击托盘图标打开状态窗口</translation>
    </message>
    <message>
        <source>Show tray balloon after the first disk scan</source>
        <translation>首次磁盘扫描后显示托盘气泡</translation>
    </message>
    <message>
        <source> °C</source>
        <translation> °C</translation>
    </message>
    <message>
        <source>Condition</source>
        <translation>条件</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>示例</translation>
    </message>
    <message>
        <source>Below %1 °C</source>
        <translation>低于 %1 °C</translation>
    </message>
    <message>
        <source>Between %1 °C and %2 °C</source>
        <translation>介于 %1 °C 和 %2 °C 之间</translation>
    </message>
    <message>
        <source>Above %1 °C</source>
        <translation>高于 %1 °C</translation>
    </message>
    <message>
        <source>Temperature in tray icon</source>
        <translation>托盘图标中的温度</translation>
    </message>
    <message>
        <source>Tray icon actions</source>
        <translation>托盘图标操作</translation>
    </message>
    <message>
        <source>Temperature alert thresholds</source>
        <translation>温度警报阈值</translation>
    </message>
    <message>
        <source>Warning temperature:</source>
        <translation>警告温度：</translation>
    </message>
    <message>
        <source>Critical temperature:</source>
        <translation>严重温度：</translation>
    </message>
    <message>
        <source>Enable webhook delivery for alerts</source>
        <translation>启用 Webhook 警报推送</translation>
    </message>
    <message>
        <source>Generic (JSON)</source>
        <translation>通用 (JSON)</translation>
    </message>
    <message>
        <source>Slack</source>
        <translation>Slack</translation>
    </message>
    <message>
        <source>Microsoft Teams</source>
        <translation>Microsoft Teams</translation>
    </message>
    <message>
        <source>DingTalk</source>
        <translation>钉钉</translation>
    </message>
    <message>
        <source>Lark / Feishu</source>
        <translation>飞书 / Lark</translation>
    </message>
    <message>
        <source>Optional sender / bot name</source>
        <translation>可选的发送者 / 机器人名称</translation>
    </message>
    <message>
        <source>Signing secret (DingTalk / Lark only, optional)</source>
        <translation>签名密钥（仅钉钉 / 飞书，可选）</translation>
    </message>
    <message>
        <source>Send test webhook</source>
        <translation>发送测试 Webhook</translation>
    </message>
    <message>
        <source>Webhook URL:</source>
        <translation>Webhook URL：</translation>
    </message>
    <message>
        <source>Provider:</source>
        <translation>提供方：</translation>
    </message>
    <message>
        <source>Bot / sender name:</source>
        <translation>机器人 / 发送者名称：</translation>
    </message>
    <message>
        <source>Signing secret:</source>
        <translation>签名密钥：</translation>
    </message>
    <message>
        <source>Delivers all alerts (notifications, tray, email run alongside). Fire-and-forget — non-2xx responses are logged but never block the main window. DingTalk / Lark require a custom-bot webhook URL; the optional signing secret is not yet enforced.</source>
        <translation>推送所有警报（通知、托盘、邮件同时进行）。发出即不管 — 非 2xx 响应只会记录日志，绝不阻塞主窗口。钉钉 / 飞书需要自定义机器人的 Webhook URL；可选的签名密钥目前尚未启用。</translation>
    </message>
    <message>
        <source>Test Webhook</source>
        <translation>测试 Webhook</translation>
    </message>
    <message>
        <source>Enter a webhook URL before sending a test.</source>
        <translation>发送测试前请输入 Webhook URL。</translation>
    </message>
    <message>
        <source>The webhook URL is not valid.</source>
        <translation>Webhook URL 无效。</translation>
    </message>
    <message>
        <source>Webhook delivered successfully (HTTP 2xx).</source>
        <translation>Webhook 推送成功 (HTTP 2xx)。</translation>
    </message>
    <message>
        <source>Test Webhook Failed</source>
        <translation>测试 Webhook 失败</translation>
    </message>
    <message>
        <source>Enable periodic disk scan</source>
        <translation>启用定期磁盘扫描</translation>
    </message>
    <message>
        <source>Periodic background disk scans trigger scheduled status e-mails, backups, SMART self-tests, and auto-saved test reports. Requires unattended monitoring (Integration) when the main window is closed.</source>
        <translation>定期后台磁盘扫描会触发定时状态邮件、备份、SMART 自检和自动保存的测试报告。主窗口关闭时需要无人值守监控（集成）。</translation>
    </message>
    <message>
        <source>Synchronize clock via NTP on startup</source>
        <translation>启动时通过 NTP 同步时钟</translation>
    </message>
    <message>
        <source>Leave empty for default user settings location</source>
        <translation>留空则使用默认的用户设置位置</translation>
    </message>
    <message>
        <source>Run scheduled SMART self-test (hour below)</source>
        <translation>运行计划 SMART 自检（下方的小时）</translation>
    </message>
    <message>
        <source>Extended tests take much longer than short tests and increase drive activity. Use for periodic deep checks, not daily on large fleets.</source>
        <translation>扩展自检比简短自检耗时长得多，并会增加磁盘活动。适合定期深度检查，不宜在大量磁盘上每天运行。</translation>
    </message>
    <message>
        <source>Detection frequency:</source>
        <translation>检测频率：</translation>
    </message>
    <message>
        <source>NTP server:</source>
        <translation>NTP 服务器：</translation>
    </message>
    <message>
        <source>Portable data folder:</source>
        <translation>便携数据文件夹：</translation>
    </message>
    <message>
        <source>Self-test hour (0-23):</source>
        <translation>自检小时 (0-23)：</translation>
    </message>
    <message>
        <source>Self-test weekday:</source>
        <translation>自检星期：</translation>
    </message>
    <message>
        <source>The file also changes settings that can start programs on this computer or open the status server to the network:

%1

Apply these settings too?</source>
        <translation>该文件还会更改可在本机启动程序或将状态服务器开放到网络的设置：

%1

是否也应用这些设置？</translation>
    </message>
    <message>
        <source>Not applied without your confirmation: %1</source>
        <translation>未经你确认而未应用：%1</translation>
    </message>
    <message>
        <source>Backup Configuration</source>
        <translation>备份配置</translation>
    </message>
    <message>
        <source>Configuration saved to:
%1</source>
        <translation>配置已保存到：
%1</translation>
    </message>
    <message>
        <source>Restore Configuration</source>
        <translation>恢复配置</translation>
    </message>
    <message>
        <source>Imported settings will replace your current configuration. Restart Tolvane after confirming the dialog with OK.

Continue?</source>
        <translation>导入的设置将替换当前配置。在对话框中点击“确定”后请重新启动 Tolvane。

是否继续？</translation>
    </message>
    <message>
        <source>Configuration imported. Click OK to close this dialog, then restart Tolvane to apply all settings.</source>
        <translation>配置已导入。点击“确定”关闭此对话框，然后重新启动 Tolvane 以应用所有设置。</translation>
    </message>
    <message>
        <source>Export .ebk Project</source>
        <translation>导出 .ebk 项目</translation>
    </message>
    <message>
        <source>Kestrova project (*.ebk)</source>
        <translation>Kestrova 项目 (*.ebk)</translation>
    </message>
    <message>
        <source>Export .ebk</source>
        <translation>导出 .ebk</translation>
    </message>
    <message>
        <source>Project saved to:
%1</source>
        <translation>项目已保存到：
%1</translation>
    </message>
    <message>
        <source>Import .ebk</source>
        <translation>导入 .ebk</translation>
    </message>
    <message>
        <source>Import .ebk Project</source>
        <translation>导入 .ebk 项目</translation>
    </message>
    <message>
        <source>Project imported. The pages now show the imported settings; restart Kestrova to apply all of them.</source>
        <translation>项目已导入。各页面现在显示导入的设置；重新启动 Kestrova 以全部应用。</translation>
    </message>
    <message>
        <source>Scheduled Backup</source>
        <translation>计划备份</translation>
    </message>
    <message>
        <source>Add at least one backup path.</source>
        <translation>请至少添加一个备份路径。</translation>
    </message>
    <message>
        <source>Backup failed.</source>
        <translation>备份失败。</translation>
    </message>
    <message>
        <source>Backup copied to:
%1</source>
        <translation>备份已复制到：
%1</translation>
    </message>
    <message>
        <source>Detect and monitor USB / removable drives</source>
        <translation>检测并监控 USB / 可移动驱动器</translation>
    </message>
    <message>
        <source>Detect and monitor RAID / virtual RAID volumes</source>
        <translation>检测并监控 RAID / 虚拟 RAID 卷</translation>
    </message>
    <message>
        <source>Show health and temperature in tray icon tooltip</source>
        <translation>在托盘图标提示中显示健康度和温度</translation>
    </message>
    <message>
        <source>Spin down monitored HDDs after each background detection pass</source>
        <translation>每次后台检测后让受监控的机械硬盘停转</translation>
    </message>
    <message>
        <source>Do not spin down USB / removable HDDs</source>
        <translation>不让 USB / 可移动机械硬盘停转</translation>
    </message>
    <message>
        <source>Spin down eligible HDDs now</source>
        <translation>立即让符合条件的机械硬盘停转</translation>
    </message>
    <message>
        <source>Spin down if idle for:</source>
        <translation>空闲多久后停转：</translation>
    </message>
    <message>
        <source>Acoustic level (0-255):</source>
        <translation>噪音级别 (0-255)：</translation>
    </message>
    <message>
        <source>Global hotkey: Ctrl+Alt+H to show / hide main window</source>
        <translation>全局热键：Ctrl+Alt+H 显示 / 隐藏主窗口</translation>
    </message>
    <message>
        <source>Global hotkey: Ctrl+Alt+R to refresh disk detection</source>
        <translation>全局热键：Ctrl+Alt+R 刷新磁盘检测</translation>
    </message>
    <message>
        <source>Global hotkey: Ctrl+Alt+S to open status window</source>
        <translation>全局热键：Ctrl+Alt+S 打开状态窗口</translation>
    </message>
    <message>
        <source>Global hotkey: Ctrl+Alt+L to open message log</source>
        <translation>全局热键：Ctrl+Alt+L 打开消息日志</translation>
    </message>
    <message>
        <source>Show status window automatically after the first disk scan</source>
        <translation>首次磁盘扫描后自动显示状态窗口</translation>
    </message>
    <message>
        <source>Hotkeys work while Kestrova is running. The main window must have been shown at least once.</source>
        <translation>热键在 Kestrova 运行时有效。主窗口必须至少显示过一次。</translation>
    </message>
    <message>
        <source>Enable local WebStatus (HTTP)</source>
        <translation>启用本地 WebStatus (HTTP)</translation>
    </message>
    <message>
        <source>Allow connections from localhost only (recommended)</source>
        <translation>仅允许来自本机的连接（推荐）</translation>
    </message>
    <message>
        <source>Leave empty for no password</source>
        <translation>留空表示无密码</translation>
    </message>
    <message>
        <source>Poll remote Kestrova instances (Agent v1 over HTTP)</source>
        <translation>轮询远程 Kestrova 实例（Agent v1，HTTP）</translation>
    </message>
    <message>
        <source>Tray notification when a remote host goes offline or reports new critical disks</source>
        <translation>远程主机离线或报告新的严重磁盘时显示托盘通知</translation>
    </message>
    <message>
        <source>One host per line:
Office-PC|http://192.168.1.20:7630|optionalWebStatusPassword
# lines starting with # are ignored</source>
        <translation>每行一个主机：
Office-PC|http://192.168.1.20:7630|optionalWebStatusPassword
# 以 # 开头的行会被忽略</translation>
    </message>
    <message>
        <source>Poll NAS / appliances via SNMP v2c (sysDescr probe)</source>
        <translation>通过 SNMP v2c 轮询 NAS / 设备（sysDescr 探测）</translation>
    </message>
    <message>
        <source>SNMP: Storage-1|192.168.1.30|public
Synology: DS-Office|synology|http://192.168.1.31:5000|user|password
QNAP: TS-Backup|qnap|https://192.168.1.32:8080|user|password</source>
        <translation>SNMP：Storage-1|192.168.1.30|public
Synology：DS-Office|synology|http://192.168.1.31:5000|user|password
QNAP：TS-Backup|qnap|https://192.168.1.32:8080|user|password</translation>
    </message>
    <message>
        <source>Refresh status</source>
        <translation>刷新状态</translation>
    </message>
    <message>
        <source>TCP port:</source>
        <translation>TCP 端口：</translation>
    </message>
    <message>
        <source>Access password:</source>
        <translation>访问密码：</translation>
    </message>
    <message>
        <source>Open WebStatus in browser</source>
        <translation>在浏览器中打开 WebStatus</translation>
    </message>
    <message>
        <source>Open API help in browser</source>
        <translation>在浏览器中打开 API 帮助</translation>
    </message>
    <message>
        <source>Poll interval:</source>
        <translation>轮询间隔：</translation>
    </message>
    <message>
        <source>Export host list…</source>
        <translation>导出主机列表…</translation>
    </message>
    <message>
        <source>Import host list…</source>
        <translation>导入主机列表…</translation>
    </message>
    <message>
        <source>Copy remote Agent invoke command</source>
        <translation>复制远程 Agent 调用命令</translation>
    </message>
    <message>
        <source>Test first remote host now</source>
        <translation>立即测试第一个远程主机</translation>
    </message>
    <message>
        <source>Request refresh on first remote host</source>
        <translation>请求第一个远程主机刷新</translation>
    </message>
    <message>
        <source>Request SMART short self-test on first remote host</source>
        <translation>请求第一个远程主机执行 SMART 简短自检</translation>
    </message>
    <message>
        <source>Request SMART extended self-test on first remote host</source>
        <translation>请求第一个远程主机执行 SMART 扩展自检</translation>
    </message>
    <message>
        <source>Apply acoustic level on first remote host (Hard Disk Control level)</source>
        <translation>在第一个远程主机上应用噪音级别（硬盘控制中的级别）</translation>
    </message>
    <message>
        <source>Query self-test status on first remote host</source>
        <translation>查询第一个远程主机的自检状态</translation>
    </message>
    <message>
        <source>NAS / SNMP (preview)</source>
        <translation>NAS / SNMP（预览）</translation>
    </message>
    <message>
        <source>Export NAS list…</source>
        <translation>导出 NAS 列表…</translation>
    </message>
    <message>
        <source>Import NAS list…</source>
        <translation>导入 NAS 列表…</translation>
    </message>
    <message>
        <source>Test first NAS SNMP host</source>
        <translation>测试第一个 NAS SNMP 主机</translation>
    </message>
    <message>
        <source>SNMP sysDescr, Synology/QTS per-disk summary, or QNAP disk_list when available. Uses the same poll interval as remote monitoring.</source>
        <translation>SNMP sysDescr、Synology/QTS 逐盘摘要，或在可用时使用 QNAP disk_list。与远程监控使用相同的轮询间隔。</translation>
    </message>
    <message>
        <source>Monitoring checklist (draft until you click OK)</source>
        <translation>监控检查清单（点击“确定”前为草稿）</translation>
    </message>
    <message>
        <source>For scheduled self-tests and auto-saved reports, unattended status above should be Ready. Remote polling needs WebStatus on each agent PC. JSON field &lt;code&gt;host&lt;/code&gt; in /status.json mirrors these flags for scripts.</source>
        <translation>对于计划自检和自动保存的报告，上方的无人值守状态应为“就绪”。远程轮询需要每台代理电脑启用 WebStatus。/status.json 中的 JSON 字段 &lt;code&gt;host&lt;/code&gt; 为脚本提供这些标志。</translation>
    </message>
    <message>
        <source>Copy background monitor command</source>
        <translation>复制后台监控命令</translation>
    </message>
    <message>
        <source>Copy sc create KestrovaService command</source>
        <translation>复制 sc create KestrovaService 命令</translation>
    </message>
    <message>
        <source>WebStatus: HTML at http://127.0.0.1:%1/ — JSON at http://127.0.0.1:%1/status.json — API help at http://127.0.0.1:%1/help.html while Kestrova is running.</source>
        <translation>WebStatus：HTML 位于 http://127.0.0.1:%1/ —— JSON 位于 http://127.0.0.1:%1/status.json —— API 帮助位于 http://127.0.0.1:%1/help.html（Kestrova 运行时）。</translation>
    </message>
    <message>
        <source>Export remote host list</source>
        <translation>导出远程主机列表</translation>
    </message>
    <message>
        <source>Host list saved.</source>
        <translation>主机列表已保存。</translation>
    </message>
    <message>
        <source>Import remote host list</source>
        <translation>导入远程主机列表</translation>
    </message>
    <message>
        <source>Host list imported.</source>
        <translation>主机列表已导入。</translation>
    </message>
    <message>
        <source>Export NAS host list</source>
        <translation>导出 NAS 主机列表</translation>
    </message>
    <message>
        <source>NAS list saved.</source>
        <translation>NAS 列表已保存。</translation>
    </message>
    <message>
        <source>Import NAS host list</source>
        <translation>导入 NAS 主机列表</translation>
    </message>
    <message>
        <source>NAS list imported.</source>
        <translation>NAS 列表已导入。</translation>
    </message>
    <message>
        <source>Monitoring probe</source>
        <translation>监控探测</translation>
    </message>
    <message>
        <source>Remote Agent</source>
        <translation>远程 Agent</translation>
    </message>
    <message>
        <source>Remote Monitoring</source>
        <translation>远程监控</translation>
    </message>
    <message>
        <source>Add at least one remote Kestrova host line.</source>
        <translation>请至少添加一行远程 Kestrova 主机。</translation>
    </message>
    <message>
        <source>Host &quot;%1&quot; replied:
%2</source>
        <translation>主机“%1”回复：
%2</translation>
    </message>
    <message>
        <source>Add at least one host line (Label|URL|optional password).</source>
        <translation>请至少添加一行主机（标签|URL|可选密码）。</translation>
    </message>
    <message>
        <source>Background scan (remote): %1</source>
        <translation>后台扫描（远程）：%1</translation>
    </message>
    <message>
        <source>on</source>
        <translation>开</translation>
    </message>
    <message>
        <source>off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Unattended (host block): %1</source>
        <translation>无人值守（主机信息）：%1</translation>
    </message>
    <message>
        <source>ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>not ready</source>
        <translation>未就绪</translation>
    </message>
    <message>
        <source>Unattended: unknown (upgrade remote Kestrova)</source>
        <translation>无人值守：未知（请升级远程 Kestrova）</translation>
    </message>
    <message>
        <source>Remote Refresh</source>
        <translation>远程刷新</translation>
    </message>
    <message>
        <source>Remote Self-Test</source>
        <translation>远程自检</translation>
    </message>
    <message>
        <source>Remote SMART Self-Test</source>
        <translation>远程 SMART 自检</translation>
    </message>
    <message>
        <source>Start SMART short self-test on all monitored disks at &quot;%1&quot;?
Tests run on the remote PC and may take several minutes per disk.</source>
        <translation>在“%1”的所有受监控磁盘上开始 SMART 简短自检？
测试在远程电脑上运行，每块磁盘可能需要几分钟。</translation>
    </message>
    <message>
        <source>Remote SMART Extended Self-Test</source>
        <translation>远程 SMART 扩展自检</translation>
    </message>
    <message>
        <source>Start SMART extended self-test on all monitored disks at &quot;%1&quot;?

This can take several hours per disk and reduces performance while running.</source>
        <translation>在“%1”的所有受监控磁盘上开始 SMART 扩展自检？

每块磁盘可能需要数小时，运行期间会降低性能。</translation>
    </message>
    <message>
        <source>Remote Acoustic</source>
        <translation>远程噪音管理</translation>
    </message>
    <message>
        <source>Remote Self-Test Status</source>
        <translation>远程自检状态</translation>
    </message>
    <message>
        <source>NAS SNMP</source>
        <translation>NAS SNMP</translation>
    </message>
    <message>
        <source>Add at least one line: Label|IP|community</source>
        <translation>请至少添加一行：标签|IP|团体名</translation>
    </message>
    <message>
        <source>%1
Disks: %2 (non-normal: %3)</source>
        <translation>%1
磁盘：%2（非正常：%3）</translation>
    </message>
    <message>
        <source>Host &quot;%1&quot; [%2]:
%3</source>
        <translation>主机“%1” [%2]：
%3</translation>
    </message>
    <message>
        <source>Run external program on critical alerts</source>
        <translation>严重警报时运行外部程序</translation>
    </message>
    <message>
        <source>Optional arguments: %MESSAGE% %DISKKEY% %SEVERITY%</source>
        <translation>可选参数：%MESSAGE% %DISKKEY% %SEVERITY%</translation>
    </message>
    <message>
        <source>No action</source>
        <translation>不执行操作</translation>
    </message>
    <message>
        <source>Shut down computer</source>
        <translation>关闭计算机</translation>
    </message>
    <message>
        <source>Restart computer</source>
        <translation>重新启动计算机</translation>
    </message>
    <message>
        <source>Standby / sleep</source>
        <translation>待机 / 睡眠</translation>
    </message>
    <message>
        <source>Hibernate computer</source>
        <translation>休眠计算机</translation>
    </message>
    <message>
        <source>Ask for confirmation before power action</source>
        <translation>执行电源操作前请求确认</translation>
    </message>
    <message>
        <source>Program:</source>
        <translation>程序：</translation>
    </message>
    <message>
        <source>Arguments:</source>
        <translation>参数：</translation>
    </message>
    <message>
        <source>On critical alert:</source>
        <translation>严重警报时：</translation>
    </message>
    <message>
        <source>✓ Background detection (every %1 min)</source>
        <translation>✓ 后台检测（每 %1 分钟）</translation>
    </message>
    <message>
        <source>✗ Background detection off — timed tasks will not run</source>
        <translation>✗ 后台检测已关闭——定时任务不会运行</translation>
    </message>
    <message>
        <source>✓ WebStatus enabled (password set)</source>
        <translation>✓ WebStatus 已启用（已设置密码）</translation>
    </message>
    <message>
        <source>⚠ WebStatus enabled — set access password for LAN/remote</source>
        <translation>⚠ WebStatus 已启用——请为局域网/远程访问设置密码</translation>
    </message>
    <message>
        <source>✗ WebStatus disabled</source>
        <translation>✗ WebStatus 已禁用</translation>
    </message>
    <message>
        <source>✓ Scheduled SMART self-test (%1) at hour %2</source>
        <translation>✓ 计划 SMART 自检（%1），时间 %2 点</translation>
    </message>
    <message>
        <source>extended</source>
        <translation>扩展</translation>
    </message>
    <message>
        <source>short</source>
        <translation>简短</translation>
    </message>
    <message>
        <source>○ Scheduled self-test off</source>
        <translation>○ 计划自检已关闭</translation>
    </message>
    <message>
        <source>✓ Scheduled status e-mail</source>
        <translation>✓ 定时状态邮件</translation>
    </message>
    <message>
        <source>○ Scheduled status e-mail off</source>
        <translation>○ 定时状态邮件已关闭</translation>
    </message>
    <message>
        <source>✓ Scheduled backup project enabled</source>
        <translation>✓ 计划备份项目已启用</translation>
    </message>
    <message>
        <source>○ Scheduled backup off</source>
        <translation>○ 计划备份已关闭</translation>
    </message>
    <message>
        <source>⚠ Auto-save reports on — choose a folder (Send Test Report page)</source>
        <translation>⚠ 自动保存报告已开启——请选择文件夹（发送测试报告页面）</translation>
    </message>
    <message>
        <source>✓ Auto-save test reports after scheduled queue</source>
        <translation>✓ 计划队列后自动保存测试报告</translation>
    </message>
    <message>
        <source>✓ E-mail report after auto-save (needs SMTP on E-mail page)</source>
        <translation>✓ 自动保存后通过邮件发送报告（需在电子邮件页面配置 SMTP）</translation>
    </message>
    <message>
        <source>○ Auto-save test reports off</source>
        <translation>○ 自动保存测试报告已关闭</translation>
    </message>
    <message>
        <source>✓ Remote monitoring (%1 host line(s))</source>
        <translation>✓ 远程监控（%1 行主机）</translation>
    </message>
    <message>
        <source>⚠ Remote monitoring on — add at least one host line</source>
        <translation>⚠ 远程监控已开启——请至少添加一行主机</translation>
    </message>
    <message>
        <source>○ Remote monitoring off</source>
        <translation>○ 远程监控已关闭</translation>
    </message>
    <message>
        <source>Background disk detection is off — scheduled status e-mails, backups, SMART self-tests, and auto-saved test reports will not run until you enable &quot;Enable periodic disk scan&quot; above.</source>
        <translation>后台磁盘检测已关闭——在启用上方的“启用定期磁盘扫描”之前，定时状态邮件、备份、SMART 自检和自动保存的测试报告都不会运行。</translation>
    </message>
    <message>
        <source>Unattended monitoring is ready — scheduled status e-mails, self-tests, and backups can run while the main window is closed (tray / service).</source>
        <translation>无人值守监控已就绪——主窗口关闭时（托盘 / 服务），定时状态邮件、自检和备份可以运行。</translation>
    </message>
    <message>
        <source>Enable &quot;background monitor mode&quot; above or Integration → one-click setup for scheduled tasks.</source>
        <translation>请启用上方的“后台监控模式”，或使用“集成 → 一键配置”以运行定时任务。</translation>
    </message>
    <message>
        <source>Unattended monitoring</source>
        <translation>无人值守监控</translation>
    </message>
    <message>
        <source>Setup completed.

%1</source>
        <translation>配置完成。

%1</translation>
    </message>
    <message>
        <source>Launch command copied to clipboard:

%1</source>
        <translation>启动命令已复制到剪贴板：

%1</translation>
    </message>
    <message>
        <source>Background Monitor</source>
        <translation>后台监控</translation>
    </message>
    <message>
        <source>Check for new version on startup</source>
        <translation>启动时检查新版本</translation>
    </message>
    <message>
        <source>Check for new version now</source>
        <translation>立即检查新版本</translation>
    </message>
    <message>
        <source>One folder path per line to copy on critical alert</source>
        <translation>每行一个在严重警报时复制的文件夹路径</translation>
    </message>
    <message>
        <source>Upload panic backup to FTP</source>
        <translation>将紧急备份上传到 FTP</translation>
    </message>
    <message>
        <source>One folder or file path per line (copied on schedule)</source>
        <translation>每行一个文件夹或文件路径（按计划复制）</translation>
    </message>
    <message>
        <source>Run scheduled backup only when a monitored disk has warnings</source>
        <translation>仅当受监控磁盘有警告时才运行计划备份</translation>
    </message>
    <message>
        <source>Upload scheduled backup to FTP (uses FTP host above)</source>
        <translation>将计划备份上传到 FTP（使用上方的 FTP 主机）</translation>
    </message>
    <message>
        <source>Create ZIP archive after panic / scheduled folder backup</source>
        <translation>紧急 / 计划文件夹备份后创建 ZIP 压缩包</translation>
    </message>
    <message>
        <source>E-mail backup ZIP to configured SMTP recipient</source>
        <translation>通过邮件将备份 ZIP 发送给已配置的 SMTP 收件人</translation>
    </message>
    <message>
        <source> MB</source>
        <translation> MB</translation>
    </message>
    <message>
        <source>Software updates</source>
        <translation>软件更新</translation>
    </message>
    <message>
        <source>Last check date:</source>
        <translation>上次检查日期：</translation>
    </message>
    <message>
        <source>Backup configuration</source>
        <translation>备份配置</translation>
    </message>
    <message>
        <source>Restore configuration</source>
        <translation>恢复配置</translation>
    </message>
    <message>
        <source>Backup / restore current configuration</source>
        <translation>备份 / 恢复当前配置</translation>
    </message>
    <message>
        <source>Export .ebk project</source>
        <translation>导出 .ebk 项目</translation>
    </message>
    <message>
        <source>Import .ebk project</source>
        <translation>导入 .ebk 项目</translation>
    </message>
    <message>
        <source>Panic backup paths</source>
        <translation>紧急备份路径</translation>
    </message>
    <message>
        <source>Destination folder (optional):</source>
        <translation>目标文件夹（可选）：</translation>
    </message>
    <message>
        <source>FTP host:</source>
        <translation>FTP 主机：</translation>
    </message>
    <message>
        <source>Scheduled backup project</source>
        <translation>计划备份项目</translation>
    </message>
    <message>
        <source>Run at hour (0–23):</source>
        <translation>运行小时 (0–23)：</translation>
    </message>
    <message>
        <source>Min interval:</source>
        <translation>最小间隔：</translation>
    </message>
    <message>
        <source>Run on weekday:</source>
        <translation>运行星期：</translation>
    </message>
    <message>
        <source>Max attachment size:</source>
        <translation>附件大小上限：</translation>
    </message>
    <message>
        <source>Run scheduled backup now</source>
        <translation>立即运行计划备份</translation>
    </message>
    <message>
        <source>Update Check</source>
        <translation>更新检查</translation>
    </message>
    <message>
        <source>Unable to check for updates.
%1</source>
        <translation>无法检查更新。
%1</translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation>有可用更新</translation>
    </message>
    <message>
        <source>A newer version is available: %1
Release notes: %2</source>
        <translation>有更新的版本可用：%1
发行说明：%2</translation>
    </message>
    <message>
        <source>Tolvane %1 is up to date.</source>
        <translation>Tolvane %1 已是最新版本。</translation>
    </message>
    <message>
        <source>Host &quot;%1&quot; responded.
Monitored disks: %2
Lowest health: %3
Warnings/Critical: %4 / %5</source>
        <translation>主机“%1”已响应。
受监控磁盘：%2
最低健康度：%3
警告/严重：%4 / %5</translation>
    </message>
    <message>
        <source>Queues SMART self-tests on monitored disks once per day at the chosen hour. Requires root (or CAP_SYS_RAWIO) and an active Kestrova process (tray/monitor-only counts).</source>
        <translation>每天在所选小时对受监控磁盘排队执行 SMART 自检。需要 root 权限（或 CAP_SYS_RAWIO）和正在运行的 Kestrova 进程（托盘/仅监控模式也算）。</translation>
    </message>
    <message>
        <source>Kernel disk event</source>
        <translation>内核磁盘事件</translation>
    </message>
    <message>
        <source>Configuration (*.ini);;All files (*)</source>
        <translation>配置文件 (*.ini);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Show drive health status icons in the file manager</source>
        <translation>在文件管理器中显示驱动器健康状态图标</translation>
    </message>
    <message>
        <source>No counterpart on Linux: its file managers show no per-drive icons. The setting is kept as stored.</source>
        <translation>在 Linux 上没有对应功能：其文件管理器不显示按驱动器区分的图标。此设置按原样保留。</translation>
    </message>
    <message>
        <source>Sends ATA STANDBY IMMEDIATE to internal SATA HDDs after scheduled background scans (not manual refresh). Requires root (or CAP_SYS_RAWIO). SSD and NVMe drives are skipped. Use with care on multi-user systems.</source>
        <translation>在计划后台扫描后（手动刷新除外）向内部 SATA 机械硬盘发送 ATA STANDBY IMMEDIATE。需要 root 权限（或 CAP_SYS_RAWIO）。SSD 和 NVMe 驱动器会被跳过。在多用户系统上请谨慎使用。</translation>
    </message>
    <message>
        <source>WebStatus is plain HTTP. For HTTPS on the LAN, terminate TLS with a reverse proxy (nginx, Caddy) and forward to this port. Remote clients keep using the same access password via Basic auth or ?key=.</source>
        <translation>WebStatus 使用明文 HTTP。如需在局域网中使用 HTTPS，请用反向代理（nginx、Caddy）终止 TLS 并转发到此端口。远程客户端仍通过 Basic 认证或 ?key= 使用同一访问密码。</translation>
    </message>
    <message>
        <source>Copy curl JSON probe command</source>
        <translation>复制 curl JSON 探测命令</translation>
    </message>
    <message>
        <source>Copy launch command</source>
        <translation>复制启动命令</translation>
    </message>
    <message>
        <source>Copy autostart entry command (on login)</source>
        <translation>复制自启动项命令（登录时）</translation>
    </message>
    <message>
        <source>Copy autostart entry query command</source>
        <translation>复制自启动项查询命令</translation>
    </message>
    <message>
        <source>No counterpart on Linux: the sc service runs through a separate wrapper program; the systemd service below runs Kestrova itself.</source>
        <translation>在 Linux 上没有对应功能：sc 服务需要通过单独的包装程序运行；下方的 systemd 服务直接运行 Kestrova。</translation>
    </message>
    <message>
        <source>Copy systemd service install commands</source>
        <translation>复制 systemd 服务安装命令</translation>
    </message>
    <message>
        <source>Copy systemd service remove commands</source>
        <translation>复制 systemd 服务删除命令</translation>
    </message>
    <message>
        <source>Monitor disk-related kernel log entries</source>
        <translation>监控内核日志中与磁盘相关的条目</translation>
    </message>
    <message>
        <source>No counterpart on Linux: Kestrova cannot tell here whether another application is full screen, so popups are always shown. The setting is kept as stored.</source>
        <translation>在 Linux 上没有对应功能：Kestrova 在此无法判断其他应用程序是否处于全屏状态，因此总会显示弹出窗口。此设置按原样保留。</translation>
    </message>
    <message>
        <source>Kernel log poll interval:</source>
        <translation>内核日志轮询间隔：</translation>
    </message>
    <message>
        <source>Wave files (*.wav);;All files (*)</source>
        <translation>Wave 文件 (*.wav);;所有文件 (*)</translation>
    </message>
    <message>
        <source>curl command copied (PRTG/Zabbix/Nagios can run the same command):

%1</source>
        <translation>curl 命令已复制（PRTG/Zabbix/Nagios 可运行同一命令）：

%1</translation>
    </message>
    <message>
        <source>curl command copied. Replace ping with refresh, selftest/short, selftest/extended, selftest/status or acoustic?level=128 for the other agent commands:

%1</source>
        <translation>curl 命令已复制。如需其他代理命令，请将 ping 替换为 refresh、selftest/short、selftest/extended、selftest/status 或 acoustic?level=128：

%1</translation>
    </message>
    <message>
        <source>Power actions run once per alert batch when at least one critical alert is delivered. They are requested from logind, which must allow them without asking (polkit).</source>
        <translation>当至少有一条严重警报送达时，每批警报只执行一次电源操作。这些操作向 logind 请求，logind 必须无需询问即允许（polkit）。</translation>
    </message>
    <message>
        <source>Start automatically at login</source>
        <translation>登录时自动启动</translation>
    </message>
    <message>
        <source>When starting at login, use background monitor mode (--monitor-only)</source>
        <translation>登录时启动时使用后台监控模式 (--monitor-only)</translation>
    </message>
    <message>
        <source>✓ Start at login (monitor-only draft)</source>
        <translation>✓ 登录时启动（仅监控草稿）</translation>
    </message>
    <message>
        <source>⚠ Start at login — enable monitor-only for unattended ops</source>
        <translation>⚠ 登录时启动——请启用仅监控模式以便无人值守运行</translation>
    </message>
    <message>
        <source>○ Start at login off</source>
        <translation>○ 登录时启动已关闭</translation>
    </message>
    <message>
        <source>Unattended monitoring is not ready — timed tasks need Integration → one-click setup or the Kestrova systemd service. Opening Kestrova only sometimes is not enough.</source>
        <translation>无人值守监控未就绪——定时任务需要“集成 → 一键配置”或 Kestrova 的 systemd 服务。仅偶尔打开 Kestrova 是不够的。</translation>
    </message>
    <message>
        <source>Draft (after OK): the login autostart entry will include --monitor-only.</source>
        <translation>草稿（确定后）：登录自启动项将包含 --monitor-only。</translation>
    </message>
    <message>
        <source>Export Autostart Entry</source>
        <translation>导出自启动项</translation>
    </message>
    <message>
        <source>Desktop entries (*.desktop);;All files (*)</source>
        <translation>桌面项 (*.desktop);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Autostart entry saved to:
%1</source>
        <translation>自启动项已保存到：
%1</translation>
    </message>
    <message>
        <source>Launch command</source>
        <translation>启动命令</translation>
    </message>
    <message>
        <source>Background monitor command copied (run it at login, for example from your desktop&apos;s autostart settings):

%1

Kestrova stays in the tray and keeps detecting disks; open the UI from the tray when needed.</source>
        <translation>后台监控命令已复制（请在登录时运行，例如通过桌面的自启动设置）：

%1

Kestrova 会驻留在托盘中并持续检测磁盘；需要时可从托盘打开界面。</translation>
    </message>
    <message>
        <source>Query command copied:

%1</source>
        <translation>查询命令已复制：

%1</translation>
    </message>
    <message>
        <source>systemd service</source>
        <translation>systemd 服务</translation>
    </message>
    <message>
        <source>Install commands copied. Run them in a terminal (they use sudo):

%1</source>
        <translation>安装命令已复制。请在终端中运行（需使用 sudo）：

%1</translation>
    </message>
    <message>
        <source>Remove commands copied:

%1</source>
        <translation>删除命令已复制：

%1</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>文本文件 (*.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Optional: custom shell command with {dest} and {archive} (default: built-in ZIP)</source>
        <translation>可选：使用 {dest} 和 {archive} 的自定义 shell 命令（默认：内置 ZIP）</translation>
    </message>
    <message>
        <source>Use extended self-test (takes hours per disk)</source>
        <translation>使用扩展自检（每块磁盘需数小时）</translation>
    </message>
    <message>
        <source>Configure which events are monitored and how they are delivered below. Log/history entries are created whenever an event is monitored.</source>
        <translation>在下方配置要监控哪些事件以及如何通知。事件被监控时始终会生成日志/历史记录。</translation>
    </message>
    <message>
        <source>Enable acoustic management (ATA hard disks)</source>
        <translation>启用噪音管理（ATA 硬盘）</translation>
    </message>
    <message>
        <source>Select the disks to show in the main window. Monitoring applies to checked disks.
Enable Tray icon to show a separate system tray icon with live temperature for that disk.
Double-click a row here or in the main window disk list to set custom temperature limits.</source>
        <translation>选择要在主窗口中显示的磁盘。监控仅适用于已勾选的磁盘。
启用“托盘图标”可为该磁盘单独显示一个带实时温度的系统托盘图标。
在此处或主窗口磁盘列表中双击某一行，可设置自定义温度限值。</translation>
    </message>
    <message>
        <source>Unattended monitoring (background monitor)</source>
        <translation>无人值守监控（后台监控）</translation>
    </message>
    <message>
        <source>One-click setup (start at login, monitor-only)</source>
        <translation>一键配置（登录时启动，仅监控）</translation>
    </message>
    <message>
        <source>Uses --monitor-only (tray, no main window). Scheduled SMART self-tests, status e-mails, and backup projects run only while such a Kestrova process is running, whether or not its main window is open.</source>
        <translation>使用 --monitor-only（托盘，无主窗口）。计划 SMART 自检、状态邮件和备份项目只在这样的 Kestrova 进程运行时执行，与主窗口是否打开无关。</translation>
    </message>
    <message>
        <source>Remote monitoring (other Kestrova computers)</source>
        <translation>远程监控（其他运行 Kestrova 的电脑）</translation>
    </message>
    <message>
        <source>Each remote PC must run Kestrova with WebStatus enabled (Integration). Uncheck &quot;localhost only&quot; on the remote side if you poll from another machine. This client uses /agent/v1/ping and /status.json of Kestrova&apos;s own status server.</source>
        <translation>每台远程电脑都必须运行 Kestrova 并启用 WebStatus（集成）。如从另一台机器轮询，请在远程端取消“仅本机”。本客户端使用 Kestrova 自身状态服务器的 /agent/v1/ping 和 /status.json。</translation>
    </message>
    <message>
        <source>Write autostart entry</source>
        <translation>写入自启动项</translation>
    </message>
    <message>
        <source>Remove autostart entry</source>
        <translation>删除自启动项</translation>
    </message>
    <message>
        <source>Export autostart entry…</source>
        <translation>导出自启动项…</translation>
    </message>
    <message>
        <source>Background detection uses the interval under Advanced Options. Scheduled status e-mails are configured under E-mail Configuration. Use Update → Export .ebk project to save the configuration as a project file (Kestrova format v1).</source>
        <translation>后台检测使用“高级选项”中的间隔。定时状态邮件在“电子邮件配置”中设置。使用“更新 → 导出 .ebk 项目”可将配置保存为项目文件（Kestrova 格式 v1）。</translation>
    </message>
    <message>
        <source>The autostart entry %1 is in place.</source>
        <translation>自启动项 %1 已存在。</translation>
    </message>
    <message>
        <source>There is no autostart entry (%1).</source>
        <translation>没有自启动项（%1）。</translation>
    </message>
    <message>
        <source>&quot;Write autostart entry&quot; uses Preferences → &quot;background monitor mode&quot; when checked; otherwise --minimized.</source>
        <translation>勾选“首选项 → 后台监控模式”时，“写入自启动项”使用该模式；否则使用 --minimized。</translation>
    </message>
    <message>
        <source>Kestrova starts at login with: %1</source>
        <translation>Kestrova 登录时以此命令启动：%1</translation>
    </message>
    <message>
        <source>Start at login is off. Turn it on under Preferences, in the View menu or with &quot;Write autostart entry&quot; above.</source>
        <translation>登录时启动已关闭。可在“首选项”、“视图”菜单中或使用上方的“写入自启动项”开启。</translation>
    </message>
    <message>
        <source>Turn on &quot;Start at login&quot; in background monitor mode (--monitor-only)?

This writes the autostart entry %1.</source>
        <translation>以后台监控模式 (--monitor-only) 开启“登录时启动”？

这将写入自启动项 %1。</translation>
    </message>
    <message>
        <source>Setup failed.

%1</source>
        <translation>配置失败。

%1</translation>
    </message>
    <message>
        <source>Autostart entry</source>
        <translation>自启动项</translation>
    </message>
    <message>
        <source>Kestrova now starts at login.

%1</source>
        <translation>Kestrova 现在会在登录时启动。

%1</translation>
    </message>
    <message>
        <source>Kestrova no longer starts at login.

%1</source>
        <translation>Kestrova 不再在登录时启动。

%1</translation>
    </message>
    <message>
        <source>Autostart command copied (run it in a terminal if writing the entry fails):

%1</source>
        <translation>自启动命令已复制（如果写入自启动项失败，请在终端中运行）：

%1</translation>
    </message>
    <message>
        <source>Panic backup on critical alert</source>
        <translation>严重警报时紧急备份</translation>
    </message>
    <message>
        <source>Enable scheduled backup project</source>
        <translation>启用计划备份项目</translation>
    </message>
    <message>
        <source>Copies configured folders on schedule after background detection. Requires unattended monitoring (Integration): start at login in monitor-only mode, or the Kestrova systemd service.</source>
        <translation>后台检测后按计划复制所配置的文件夹。需要无人值守监控（集成）：以仅监控模式登录时启动，或 Kestrova 的 systemd 服务。</translation>
    </message>
    <message>
        <source>Emergency backup project (.ebk)</source>
        <translation>应急备份项目 (.ebk)</translation>
    </message>
    <message>
        <source>Requires background detection. Runs once per scheduled hour when Kestrova is running (the main window may be closed).</source>
        <translation>需要后台检测。Kestrova 运行时每个计划小时运行一次（主窗口可以关闭）。</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>磁盘</translation>
    </message>
</context>
<context>
    <name>SmartCalibrationDialog</name>
    <message>
        <source>SMART Raw Value Calibration</source>
        <translation>SMART 原始值校准</translation>
    </message>
    <message>
        <source>Unknown drive</source>
        <translation>未知磁盘</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>原始值</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>偏移量</translation>
    </message>
    <message>
        <source>%1 — %2
Adjust display offsets for SMART raw values. This does not change hardware data; it only affects how raw values are shown.</source>
        <translation>%1 — %2
调整 SMART 原始值的显示偏移量。这不会更改硬件数据，只影响原始值的显示方式。</translation>
    </message>
</context>
<context>
    <name>SmartSelfTest</name>
    <message>
        <source>Extended self-test</source>
        <translation>扩展自检</translation>
    </message>
    <message>
        <source>Abort self-test</source>
        <translation>中止自检</translation>
    </message>
    <message>
        <source>Short self-test</source>
        <translation>简短自检</translation>
    </message>
    <message>
        <source>NVMe self-test command failed (error %1).</source>
        <translation>NVMe 自检命令失败（错误 %1）。</translation>
    </message>
    <message>
        <source>NVMe self-test rejected by driver (status %1).</source>
        <translation>NVMe 自检被驱动程序拒绝（状态 %1）。</translation>
    </message>
    <message>
        <source>Failed to read NVMe log page 0x%1.</source>
        <translation>读取 NVMe 日志页 0x%1 失败。</translation>
    </message>
    <message>
        <source>NVMe log page 0x%1 response was too short.</source>
        <translation>NVMe 日志页 0x%1 的响应过短。</translation>
    </message>
    <message>
        <source>Self-test status unavailable.</source>
        <translation>无法获取自检状态。</translation>
    </message>
    <message>
        <source>Self-test completed without error.</source>
        <translation>自检已完成，未发现错误。</translation>
    </message>
    <message>
        <source>Self-test in progress (%1% remaining)...</source>
        <translation>自检进行中（剩余 %1%）...</translation>
    </message>
    <message>
        <source>Self-test failed (status code 0x%1).</source>
        <translation>自检失败（状态码 0x%1）。</translation>
    </message>
    <message>
        <source>NVMe %1 self-test in progress (%2%)...</source>
        <translation>NVMe %1自检进行中（%2%）...</translation>
    </message>
    <message>
        <source>short</source>
        <translation>简短</translation>
    </message>
    <message>
        <source>extended</source>
        <translation>扩展</translation>
    </message>
    <message>
        <source>No NVMe self-test results recorded yet.</source>
        <translation>尚无 NVMe 自检结果记录。</translation>
    </message>
    <message>
        <source>NVMe self-test completed without error.</source>
        <translation>NVMe 自检已完成，未发现错误。</translation>
    </message>
    <message>
        <source>NVMe self-test failed (result code 0x%1).</source>
        <translation>NVMe 自检失败（结果码 0x%1）。</translation>
    </message>
    <message>
        <source>SMART is not supported on this drive.</source>
        <translation>此驱动器不支持 SMART。</translation>
    </message>
</context>
<context>
    <name>SmartSelfTestWorker</name>
    <message>
        <source>Self-test monitoring cancelled.</source>
        <translation>已取消自检监视。</translation>
    </message>
    <message>
        <source>Self-test monitoring timed out. The drive may still be running the test.</source>
        <translation>自检监视已超时。驱动器可能仍在执行自检。</translation>
    </message>
</context>
<context>
    <name>SmartStatus</name>
    <message>
        <source>OK</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>SntpClient</name>
    <message>
        <source>Failed to send NTP request to %1.</source>
        <translation>向 %1 发送 NTP 请求失败。</translation>
    </message>
    <message>
        <source>Invalid NTP response from %1.</source>
        <translation>来自 %1 的 NTP 响应无效。</translation>
    </message>
    <message>
        <source>NTP server %1 did not respond.</source>
        <translation>NTP 服务器 %1 没有响应。</translation>
    </message>
    <message>
        <source>clock_settime failed (root or CAP_SYS_TIME required): errno %1</source>
        <translation>clock_settime 失败（需要 root 权限或 CAP_SYS_TIME）：errno %1</translation>
    </message>
</context>
<context>
    <name>SpaceScan</name>
    <message>
        <source>Volume path not accessible.</source>
        <translation>无法访问卷路径。</translation>
    </message>
    <message>
        <source>Scanning %1...</source>
        <translation>正在扫描 %1…</translation>
    </message>
    <message>
        <source>Scanned %1 files, found %2 large files...</source>
        <translation>已扫描 %1 个文件，找到 %2 个大文件…</translation>
    </message>
    <message>
        <source>Scanned %1 top-level items on %2 (%3 used / %4 total).</source>
        <translation>已扫描 %2 上的 %1 个顶层项目（已用 %3 / 共 %4）。</translation>
    </message>
    <message>
        <source>Scanned %1 top-level items on %2 (%3 used / %4 total). Scan cancelled.</source>
        <translation>已扫描 %2 上的 %1 个顶层项目（已用 %3 / 共 %4）。扫描已取消。</translation>
    </message>
    <message>
        <source>Deep scan on %1: %2 files scanned, %3 large files (&gt;=%4) listed (%5 used / %6 total).</source>
        <translation>%1 深度扫描：已扫描 %2 个文件，列出 %3 个大文件（&gt;=%4）（已用 %5 / 共 %6）。</translation>
    </message>
    <message>
        <source>Deep scan on %1: %2 files scanned, %3 large files (&gt;=%4) listed (%5 used / %6 total). Scan cancelled.</source>
        <translation>%1 深度扫描：已扫描 %2 个文件，列出 %3 个大文件（&gt;=%4）（已用 %5 / 共 %6）。扫描已取消。</translation>
    </message>
</context>
<context>
    <name>StatusWindowDialog</name>
    <message>
        <source>Kestrova Status</source>
        <translation>Kestrova 状态</translation>
    </message>
    <message>
        <source>Hard disk health overview (monitored drives only)</source>
        <translation>硬盘健康概览（仅限受监控的磁盘）</translation>
    </message>
    <message>
        <source>Last scan: -</source>
        <translation>上次扫描：-</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Health</source>
        <translation>健康</translation>
    </message>
    <message>
        <source>Temp</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>等级</translation>
    </message>
    <message>
        <source>Remote computers (Kestrova Agent)</source>
        <translation>远程计算机（Kestrova 代理）</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>主机</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Unattended</source>
        <translation>无人值守</translation>
    </message>
    <message>
        <source>Disks</source>
        <translation>磁盘数</translation>
    </message>
    <message>
        <source>Lowest %</source>
        <translation>最低 %</translation>
    </message>
    <message>
        <source>Warn/Crit</source>
        <translation>警告/严重</translation>
    </message>
    <message>
        <source>NAS / SNMP / DSM / QTS</source>
        <translation>NAS / SNMP / DSM / QTS</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Slot</source>
        <translation>插槽</translation>
    </message>
    <message>
        <source>Keep status window on top</source>
        <translation>状态窗口保持置顶</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Unattended: ready</source>
        <translation>无人值守：就绪</translation>
    </message>
    <message>
        <source>Unattended: not ready</source>
        <translation>无人值守：未就绪</translation>
    </message>
    <message>
        <source>Background scan: %1 min</source>
        <translation>后台扫描：%1 分钟</translation>
    </message>
    <message>
        <source>Background scan: off</source>
        <translation>后台扫描：关闭</translation>
    </message>
    <message>
        <source>This session: monitor-only</source>
        <translation>本会话：仅监控</translation>
    </message>
    <message>
        <source>running</source>
        <translation>运行中</translation>
    </message>
    <message>
        <source>Local SMART self-test: %1 — %2 of %3 disk(s) remaining in queue.</source>
        <translation>本地 SMART 自检：%1 — 队列中还剩 %2 / %3 个磁盘。</translation>
    </message>
    <message>
        <source>Last scan: %1</source>
        <translation>上次扫描：%1</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>%1 °C</source>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>Offline</source>
        <translation>离线</translation>
    </message>
    <message>
        <source>Online</source>
        <translation>在线</translation>
    </message>
    <message>
        <source>short</source>
        <translation>短</translation>
    </message>
    <message>
        <source> · self-test %1 (%2 left)</source>
        <translation> · 自检 %1（剩余 %2）</translation>
    </message>
    <message>
        <source>N/A (old agent)</source>
        <translation>N/A（旧版代理）</translation>
    </message>
    <message>
        <source>Scan off</source>
        <translation>扫描关闭</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>就绪</translation>
    </message>
    <message>
        <source>Not ready</source>
        <translation>未就绪</translation>
    </message>
    <message>
        <source>%1 · %2 disk(s)</source>
        <translation>%1 · %2 个磁盘</translation>
    </message>
    <message>
        <source> · %1 alert</source>
        <translation> · %1 个警报</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>失败</translation>
    </message>
    <message>
        <source>Raw disk access: no</source>
        <translation>原始磁盘访问：无</translation>
    </message>
    <message>
        <source>Disk</source>
        <translation>磁盘</translation>
    </message>
</context>
<context>
    <name>SummaryHealthChartWidget</name>
    <message>
        <source>Health (%)</source>
        <translation>健康 (%)</translation>
    </message>
    <message>
        <source>Health (%) — no samples yet</source>
        <translation>健康 (%) — 尚无采样</translation>
    </message>
</context>
<context>
    <name>SurfaceScan</name>
    <message>
        <source>Starting %1...</source>
        <translation>正在启动%1...</translation>
    </message>
    <message>
        <source>Cancelling scan...</source>
        <translation>正在取消扫描...</translation>
    </message>
    <message>
        <source>Unable to determine disk size.</source>
        <translation>无法确定磁盘容量。</translation>
    </message>
    <message>
        <source>Scanning LBA %1 / %2 (%3%)</source>
        <translation>正在扫描 LBA %1 / %2（%3%）</translation>
    </message>
    <message>
        <source>Quick Scan</source>
        <translation>快速扫描</translation>
    </message>
    <message>
        <source>Deep Scan</source>
        <translation>深度扫描</translation>
    </message>
    <message>
        <source>Read Error</source>
        <translation>读取错误</translation>
    </message>
    <message>
        <source>Slow Sector</source>
        <translation>慢速扇区</translation>
    </message>
    <message>
        <source>Slow Block</source>
        <translation>慢速块</translation>
    </message>
    <message>
        <source>Failed to open device. Run as root.</source>
        <translation>无法打开设备。请以 root 身份运行。</translation>
    </message>
    <message numerus="yes">
        <source>%n read error(s)</source>
        <translation>
            <numerusform>%n 个读取错误</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n slow sector(s)</source>
        <translation>
            <numerusform>%n 个慢速扇区</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sector(s)</source>
        <translation>
            <numerusform>%n 个扇区</numerusform>
        </translation>
    </message>
    <message>
        <source>Scan cancelled. Checked %1 (%2%), %3, %4 slow.</source>
        <translation>扫描已取消。已检查 %1（%2%），%3，%4 个慢速。</translation>
    </message>
    <message numerus="yes">
        <source>%n error(s)</source>
        <translation>
            <numerusform>%n 个错误</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 stopped recording after %2; %3, %4 in %5.</source>
        <translation>%1在记录 %2后停止记录；共检查 %5，%3，%4。</translation>
    </message>
    <message numerus="yes">
        <source>%n issue(s)</source>
        <translation>
            <numerusform>%n 个问题</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 found %2 and %3 in %4.</source>
        <translation>%1发现 %2和 %3（共检查 %4）。</translation>
    </message>
    <message>
        <source>%1 completed: %2 checked, no issues found.</source>
        <translation>%1完成：已检查 %2，未发现问题。</translation>
    </message>
    <message>
        <source>%1 stopped: the device refused a read request (error %2) after %3 checked; %4, %5.</source>
        <translation>%1已停止：检查 %3后设备拒绝了读取请求（错误 %2）；%4，%5。</translation>
    </message>
</context>
<context>
    <name>TemperatureTabWidget</name>
    <message>
        <source>无法获取此磁盘的温度数据。</source>
        <translation>无法获取此磁盘的温度数据。</translation>
    </message>
    <message>
        <source>⚠ 当前温度已达到或超过警戒值（%1 °C）。建议检查散热与负载。</source>
        <translation>⚠ 当前温度已达到或超过警戒值（%1 °C）。建议检查散热与负载。</translation>
    </message>
    <message>
        <source>今日峰值温度已达预警水平，建议持续关注。</source>
        <translation>今日峰值温度已达预警水平，建议持续关注。</translation>
    </message>
    <message>
        <source>✔ 温度状态良好。建议在 S.M.A.R.T. 页校正温度偏移量以获得更准确读数。</source>
        <translation>✔ 温度状态良好。建议在 S.M.A.R.T. 页校正温度偏移量以获得更准确读数。</translation>
    </message>
    <message>
        <source>当前温度:</source>
        <translation>当前温度:</translation>
    </message>
    <message>
        <source>平均温度 (今日):</source>
        <translation>平均温度 (今日):</translation>
    </message>
    <message>
        <source>最高温度 (今日):</source>
        <translation>最高温度 (今日):</translation>
    </message>
    <message>
        <source>最高温度 (整个生命周期间):</source>
        <translation>最高温度 (整个生命周期间):</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
</context>
<context>
    <name>TrendChartWidget</name>
    <message>
        <source>趋势图：每次扫描（手动或后台）时自动记录，切换磁盘自动刷新。</source>
        <translation>趋势图：每次扫描（手动或后台）时自动记录，切换磁盘自动刷新。</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>健康评分</source>
        <translation>健康评分</translation>
    </message>
    <message>
        <source>重映射扇区</source>
        <translation>重映射扇区</translation>
    </message>
    <message>
        <source>（等待采样…扫描磁盘后开始记录趋势）</source>
        <translation>（等待采样…扫描磁盘后开始记录趋势）</translation>
    </message>
    <message>
        <source>温度历史 (°C)</source>
        <translation>温度历史 (°C)</translation>
    </message>
    <message>
        <source>健康评分历史 (%)</source>
        <translation>健康评分历史 (%)</translation>
    </message>
    <message>
        <source>重映射扇区历史</source>
        <translation>重映射扇区历史</translation>
    </message>
</context>
<context>
    <name>UnattendedMonitoring</name>
    <message>
        <source>Ready: %1. Scheduled self-tests, status e-mails and backups run while the Kestrova monitor process is running.</source>
        <translation>就绪：%1。计划自测、定时邮件与备份在 Kestrova 监控进程运行时会执行。</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
    <message>
        <source>start at login (--monitor-only)</source>
        <translation>登录时启动 (--monitor-only)</translation>
    </message>
    <message>
        <source>systemd service (--service)</source>
        <translation>systemd 服务 (--service)</translation>
    </message>
    <message>
        <source>start at login off</source>
        <translation>未启用登录时启动</translation>
    </message>
    <message>
        <source>no Kestrova systemd service (--service) installed</source>
        <translation>未安装 Kestrova 的 systemd 服务 (--service)</translation>
    </message>
    <message>
        <source>登录时启动：已写入自启动项 %1 (--monitor-only)</source>
        <translation>登录时启动：已写入自启动项 %1 (--monitor-only)</translation>
    </message>
    <message>
        <source>登录时启动：失败 — %1</source>
        <translation>登录时启动：失败 — %1</translation>
    </message>
    <message>
        <source>start at login without --monitor-only</source>
        <translation>登录时启动未使用 --monitor-only</translation>
    </message>
    <message>
        <source>Not ready: %1. Use &quot;One-click setup&quot; on the Integration page.</source>
        <translation>未就绪：%1。请使用“集成”页面上的「一键配置」。</translation>
    </message>
    <message>
        <source>Started with --service, Kestrova keeps a --monitor-only monitor running without a window and restarts it when it ends. As a systemd system service it runs as root, which SMART data needs, but it shows no tray icon or boxes. For tray monitoring in your own session, prefer &quot;Start at login&quot;.</source>
        <translation>以 --service 启动时，Kestrova 会保持一个无窗口的 --monitor-only 监控进程运行，并在其结束时重新启动。作为 systemd 系统服务，它以 root 身份运行（读取 SMART 数据需要此权限），但不会显示托盘图标或对话框。如需在您自己的会话中进行托盘监控，请优先使用“登录时启动”。</translation>
    </message>
</context>
<context>
    <name>UpdateCheck</name>
    <message>
        <source>Invalid update manifest JSON.</source>
        <translation>更新清单 JSON 无效。</translation>
    </message>
    <message>
        <source>Internal update parser error.</source>
        <translation>更新解析器内部错误。</translation>
    </message>
    <message>
        <source>Update manifest is missing version.</source>
        <translation>更新清单缺少版本号。</translation>
    </message>
    <message>
        <source>Failed to start update request.</source>
        <translation>无法发起更新请求。</translation>
    </message>
    <message>
        <source>Update server unreachable.</source>
        <translation>无法连接更新服务器。</translation>
    </message>
    <message>
        <source>Failed to read local update manifest.</source>
        <translation>无法读取本地更新清单。</translation>
    </message>
</context>
<context>
    <name>VendorReliabilitySummary</name>
    <message>
        <source>  ID %1 %2 — current %3, worst %4, raw %5</source>
        <translation>  ID %1 %2 — 当前 %3，最差 %4，原始值 %5</translation>
    </message>
    <message>
        <source>(unnamed)</source>
        <translation>（未命名）</translation>
    </message>
    <message>
        <source>, threshold %1</source>
        <translation>，阈值 %1</translation>
    </message>
    <message>
        <source>Western Digital — SMART reliability summary (read-only, not WD Data Lifeguard):</source>
        <translation>西部数据 — SMART 可靠性摘要（只读，非 WD Data Lifeguard）：</translation>
    </message>
    <message>
        <source>  No SMART attributes cached. Run a disk scan.</source>
        <translation>  没有缓存的 SMART 属性。请运行磁盘扫描。</translation>
    </message>
    <message>
        <source>  SSD / flash hints:</source>
        <translation>  SSD / 闪存提示：</translation>
    </message>
    <message>
        <source>  Reported life remaining: %1%</source>
        <translation>  报告的剩余寿命：%1%</translation>
    </message>
    <message>
        <source>  Classic defect / error counters:</source>
        <translation>  传统缺陷 / 错误计数：</translation>
    </message>
    <message>
        <source>  Power-on hours (summary): %1 h</source>
        <translation>  通电时间（摘要）：%1 小时</translation>
    </message>
    <message>
        <source>  Aggregated: reallocated %1, pending %2, uncorrectable %3</source>
        <translation>  汇总：重新分配 %1，待处理 %2，不可纠正 %3</translation>
    </message>
    <message>
        <source>  For full WD tools use official Data Lifeguard / Dashboard; Kestrova does not send vendor-proprietary commands.</source>
        <translation>  如需完整的 WD 工具，请使用官方 Data Lifeguard / Dashboard；Kestrova 不发送厂商专有命令。</translation>
    </message>
    <message>
        <source>Toshiba — SMART reliability summary (read-only, not Storage Diagnostic Tool):</source>
        <translation>东芝 — SMART 可靠性摘要（只读，非 Storage Diagnostic Tool）：</translation>
    </message>
    <message>
        <source>  Shock / defect / error counters:</source>
        <translation>  冲击 / 缺陷 / 错误计数：</translation>
    </message>
    <message>
        <source>  SSD wear:</source>
        <translation>  SSD 磨损：</translation>
    </message>
    <message>
        <source>  Use Toshiba Storage Diagnostic Tool for vendor tests; Kestrova stays on standard SMART only.</source>
        <translation>  厂商测试请使用东芝 Storage Diagnostic Tool；Kestrova 仅使用标准 SMART。</translation>
    </message>
</context>
<context>
    <name>Volumes</name>
    <message>
        <source>Removable</source>
        <translation>可移动磁盘</translation>
    </message>
    <message>
        <source>RAMDisk</source>
        <translation>内存盘</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>Basic</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>N/A (whole disk)</source>
        <translation>不适用（整个磁盘）</translation>
    </message>
    <message>
        <source>1 MiB aligned</source>
        <translation>1 MiB 对齐</translation>
    </message>
    <message>
        <source>4 KiB aligned</source>
        <translation>4 KiB 对齐</translation>
    </message>
    <message>
        <source>Not aligned (%1 B)</source>
        <translation>未对齐（%1 B）</translation>
    </message>
    <message>
        <source>Internal</source>
        <translation>内置磁盘</translation>
    </message>
</context>
<context>
    <name>WindowsDiskEventMonitor</name>
    <message>
        <source>Kernel log: %1 reported a problem (record %2)</source>
        <translation>内核日志：%1 报告了问题（记录 %2）</translation>
    </message>
    <message>
        <source>Kernel log: %1</source>
        <translation>内核日志：%1</translation>
    </message>
</context>
</TS>
